/*
 * Turns a note number into the text of its symbol and gives that text its drawing attributes.
 * generateNoteSymbolStringWithIndex joins the two halves: the text comes from TQNoteSymbolText,
 * which has TQNoteSymbolNumberText write the number before it adds brackets or a mark, and the
 * attributes come from the surroundings merged with the symbol's own. The functions keep no state.
 */
#include "model/content/TQNoteSymbols.h"

#include "model/content/TQInlineRunAttributes.h"

#include "base/TQStringNumerals.h"

namespace kavrit {

Ref<Dictionary> noteSymbolAttributesWithSurroundingAttributes(const TQNoteSymbolAttributes* symbol,
                                                              const Dictionary* surroundings) {
    // Copied, so the merge leaves the caller's dictionary as it was.
    auto attributes = surroundings ? makeRef<Dictionary>(*surroundings) : Dictionary::make();
    if (symbol && symbol->characterAttributes()) attributes->addEntriesFromDictionary(*symbol->characterAttributes());
    // Removal comes after the merge, so that it covers entries from the symbol as well as those
    // from the surroundings.
    removeNonCharacterAttributes(*attributes, true);
    return attributes;
}

QString TQNoteSymbolNumberText(const TQNoteSymbolType* type, std::int64_t number) {
    // A null type counts as 0 and, like a value outside 1 to 11, falls to plain decimal digits.
    switch (type ? type->value() : 0) {
    case 1: return asteriskNumeralsWithInt(number);
    case 2: return smallCapsRomanNumeralsWithInt(number);
    case 3: return capitalRomanNumeralsWithInt(number);
    case 4: return smallCapsLatinNumeralsWithInt(number);
    case 5: return capitalLatinNumeralsWithInt(number);
    case 6: return symbolNumeralsWithInt(number);
    case 7: return hebrewNumeralsWithInt(number);
    case 8: return arabicIndicNumeralsWithInt(number);
    case 9: return persianNumeralsWithInt(number);
    case 10: return greekNumeralsWithInt(number, true);
    case 11: return greekNumeralsWithInt(number, false);
    default: return QString::number(number);
    }
}

QString TQNoteSymbolText(const TQNoteSymbolAttributes* symbol, std::int64_t number, bool applyFormat) {
    const QString text = TQNoteSymbolNumberText(symbol ? symbol->symbolType() : nullptr, number);
    const TQNoteSymbolFormat* format = symbol ? symbol->symbolFormat() : nullptr;
    // With a null type, number 3 gives "3"; format 1 makes it "(3)" and format 4 "3-". An unlisted
    // format value leaves the text bare.
    if (!applyFormat || !format) return text;
    switch (format->value()) {
    case 1: return QLatin1Char('(') + text + QLatin1Char(')');
    case 2: return QLatin1Char('[') + text + QLatin1Char(']');
    case 3: return text + QLatin1Char('.');
    case 4: return text + QLatin1Char('-');
    default: return text;
    }
}

Ref<AttributedString> generateNoteSymbolStringWithIndex(const TQNoteSymbolAttributes* symbol, std::int64_t number,
                                                        const Dictionary* baseAttributes, bool applyFormat) {
    const Ref<const Dictionary> attributes = noteSymbolAttributesWithSurroundingAttributes(symbol, baseAttributes);
    return makeRef<AttributedString>(TQNoteSymbolText(symbol, number, applyFormat), attributes);
}

}  // namespace kavrit
