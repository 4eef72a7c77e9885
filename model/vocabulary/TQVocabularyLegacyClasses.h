#pragma once
// The classes of the model vocabulary that the typed-stream reader makes (legacy files), over
// those of the archive (TQArchiveLegacyClasses): every enumeration class by its name (one "i",
// the shared instance; TQCellBorderType gives the stroke type in its place), TQFloat,
// TQLineSpacing, TQBackgroundColor, TQCellBorder, TQOpenTypeFeatures and TQKavritDocumentInfo.
// Each class's decoder is its `initWithCoder`, defined with the others in
// TQVocabularyLegacyClasses.cpp.

#include "platform/archives/TQTypedStreamUnarchiver.h"

namespace kavrit {

const TQTypedStreamClassRegistry& TQVocabularyLegacyClasses();

}  // namespace kavrit
