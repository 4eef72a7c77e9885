#pragma once
// The placeholder character sets that scans over model text search for. Sets returned by
// reference are built once and shared; they are safe to read from any thread.

#include "model/vocabulary/TQCharacterSet.h"
#include "model/vocabulary/TQDigOptions.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <cstdint>

namespace kavrit {

// The page-style break and the section break.
const TQCharacterSet& sectionBreaksCharacterSet();
// The citation character, plus the note character when digging into notes and the table character
// when digging into tables.
TQCharacterSet citationScanCharacterSetWithDigInNotesDigInTables(bool digInNotes, bool digInTables);
// The same, with the notes and tables of the options (the other places have no character here).
TQCharacterSet citationScanCharacterSet(const TQDigOptions& options);
// The characters of the TQDiggingPlaceType flags set in the mask; bits above the ten flags name no
// place and are ignored.
const TQCharacterSet& diggingPlacesCharacterSetWithDiggingPlaceType(std::uint32_t mask);
// The index-mark character.
const TQCharacterSet& indexMarkCharacterSet();

}  // namespace kavrit
