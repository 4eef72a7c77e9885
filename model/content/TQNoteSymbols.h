#pragma once
// The symbols of a note: the reference symbol where the note character stands and the note
// symbol at the start of the note text, made from a note number and the TQNoteSymbolAttributes
// of the stream (model/styles/TQNoteSymbolAttributes.h, where the note style holds them).
//
// Numbers are written in the symbol type's notation (decimal digits, asterisks, Roman, Latin,
// the symbol numerals, Hebrew, Arabic-Indic, Persian, standard or academy Greek) and dressed by
// the symbol format: "%@", "(%@)", "[%@]", "%@." or "%@-". Symbol attributes that are null or
// lack a type or format behave as decimal digits without dressing.

#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQNoteSymbolAttributes.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// The attributes a symbol is drawn with: the surroundings (may be null) under the symbol's own
// character attributes, without page, section, paragraph, list and inline attributes, tracked
// insertions and deletions and annotations.
Ref<Dictionary> noteSymbolAttributesWithSurroundingAttributes(const TQNoteSymbolAttributes* symbol,
                                                              const Dictionary* surroundings);

// The number in the type's notation (a null type is decimal).
QString TQNoteSymbolNumberText(const TQNoteSymbolType* type, std::int64_t number);
// The number's text dressed by the format when applyFormat is set.
QString TQNoteSymbolText(const TQNoteSymbolAttributes* symbol, std::int64_t number, bool applyFormat);

// The symbol of the number as text drawn with the attributes above. The number is the one shown:
// callers numbering the notes of a stream add its starting index first.
Ref<AttributedString> generateNoteSymbolStringWithIndex(const TQNoteSymbolAttributes* symbol, std::int64_t number,
                                                        const Dictionary* baseAttributes, bool applyFormat);

}  // namespace kavrit
