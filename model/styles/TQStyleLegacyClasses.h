#pragma once
// The classes of the style model that the typed-stream reader makes (legacy files and the older
// style-set data), over those of the vocabulary (TQVocabularyLegacyClasses): fonts, the seven
// style kinds but the index style (which has no legacy form), their values, style sets, the
// document setup and the pages of the oldest format (TQPageModel, TQColumnModel). Each class's
// decoder is its `initWithCoder`, defined with the others in TQStyleLegacyClasses.cpp; each reads
// the items of the version the stream records for its class name. Decoded styles are matched in
// the installed style context, as from XML.

#include "platform/archives/TQTypedStreamUnarchiver.h"

namespace kavrit {

const TQTypedStreamClassRegistry& TQStyleLegacyClasses();

}  // namespace kavrit
