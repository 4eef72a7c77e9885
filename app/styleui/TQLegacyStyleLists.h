#pragma once
// The global style lists of the oldest versions, one list of each kind archived in a typed stream
// under a class name of its own ("TQStyleManager", "TQCharacterStyleManager",
// "TQParagraphStyleManager", "TQPageStyleManager", "TQNoteStyleManager", "TQListStyleManager"):
// each decodes into a plain style list (TQStyleList) of the styles of the archived array. A
// character list of class version 1 holds one more object after its array, read and dropped.
// Nothing is written in these forms. Any thread (the registry is built once and then only read).

#include "platform/archives/TQTypedStreamUnarchiver.h"

namespace kavrit {

// The style model's classes (TQStyleLegacyClasses) and the six list classes: what a style-set
// file's typed stream may make.
const TQTypedStreamClassRegistry& TQLegacyStyleListClasses();

}  // namespace kavrit
