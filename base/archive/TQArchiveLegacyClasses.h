#pragma once
// The classes the typed-stream reader makes at the level of the object archive: the platform's
// own (platform/archives) with values of sizes and rectangles made as TQGeometryValue and colours
// as TQColorValue, skipped classes logged at level 1.
//
// Colours are read as the platform's older archives hold them: the colour space as one byte
// ("c": 1 calibrated and 2 device RGB, 3 calibrated and 4 device white, 5 device CMYK), then the
// components as floats ("ffff" red, green, blue, alpha; "ff" white, alpha; "fffff" cyan, magenta,
// yellow, black, alpha, converted to RGB). Other spaces (named, pattern) read as black.
//
// The platform's print settings ("NSPrintInfo") give a TQPrintInfo (TQPrintInfo::initWithCoder).

#include "platform/archives/TQTypedStreamUnarchiver.h"

namespace kavrit {

const TQTypedStreamClassRegistry& TQArchiveLegacyClasses();

// The typed-stream decoders of the archive's values, for registries of higher layers.
ObjectRef TQColorValueInitWithCoder(TQTypedStreamUnarchiver& coder);

}  // namespace kavrit
