/*
 * Edits and inspects attributed strings for layout, and looks up stored header and footer texts.
 * The functions taking a const string leave it alone: they work on a copy, or hand back the
 * argument itself when nothing has to change. Two functions edit the caller's string in place, one
 * setting character attributes and one rebuilding autotitles. The functions share no state and
 * need no order of calls.
 */
#include "layout/TQLayoutStringAdditions.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"

#include "model/content/TQTable.h"
#include "model/fileformat/TQModelTextUpgrade.h"
#include "model/strings/TQDocumentPart.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"
#include "platform/foundation/CodePointString.h"

#include <vector>

namespace kavrit {

namespace {

constexpr char16_t kLineSeparator = 0x2028;

// A missing variation reads as 0, so callers cannot tell it from a stored 0 and treat both as
// none.
std::int32_t variationOf(const Dictionary& attributes) {
    const auto* variation = attributes.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
    return variation ? variation->value() : 0;
}

}  // namespace

Ref<const AttributedString> attributedStringByStrippingLineBreaks(const Ref<const AttributedString>& s) {
    if (!s || !s->string().contains(QChar(kLineSeparator))) return s;
    // The copy is scanned from its end, so a deletion shifts only characters already visited. In a
    // text with separators at 3 and 7, removing 7 first leaves 3 where it was.
    auto copy = makeRef<AttributedString>(*s);
    for (qsizetype i = copy->string().size() - 1; i >= 0; --i)
        if (copy->string().at(i) == QChar(kLineSeparator))
            copy->deleteCharactersInRange(Range{static_cast<std::uint64_t>(i), 1});
    return copy;
}

// Works in two passes: read every run's variation, then overwrite the runs. The run's other
// attributes are dropped, not merged.
void applyCharacterAttributesAndMapVariations(AttributedString& s, const Dictionary& attributes) {
    const std::int32_t fallback = variationOf(attributes);
    struct Run {
        Range range;
        std::int32_t variation;
    };
    // The runs are collected first because setting attributes during the enumeration would change
    // the very runs being walked.
    std::vector<Run> runs;
    s.enumerateAttributesInRange(Range{0, s.length()}, [&](const AttributedString::Attributes& a, Range range, bool&) {
        runs.push_back({range, a ? variationOf(*a) : 0});
    });
    // The variation is taken out here and put back per run, so a run that ends up with none does
    // not inherit the key from the dictionary.
    auto others = makeRef<Dictionary>(attributes);
    others->removeObjectForKey(kCharacterStyleVariationKey);
    for (const Run& run : runs) {
        auto replaced = makeRef<Dictionary>(*others);
        // With a fallback of 5, a run of variation 3 keeps 3 and a run of variation 0 gets 5. If
        // no variation object exists for the value, the run is left without the key.
        const std::int32_t variation = run.variation != 0 ? run.variation : fallback;
        if (variation != 0)
            if (const auto* value = TQCharacterStyleVariation::characterStyleVariationWithValue(variation))
                replaced->setObjectForKey(ObjectRef(value), kCharacterStyleVariationKey);
        s.setAttributesRange(replaced, run.range);
    }
}

Ref<AttributedString> attributedStringByApplyingCharacterAttributesAndMappingVariations(const AttributedString& s,
                                                                                        const Dictionary& attributes) {
    auto copy = makeRef<AttributedString>(s);
    applyCharacterAttributesAndMapVariations(*copy, attributes);
    return copy;
}

bool containesTotalNumberOfPagesCharacter(const AttributedString& s) {
    // Searched in place: a long text being edited is not made whole.
    if (s.indexOfUnit(TQTotalPagesCharacter) != kNotFound) return true;
    // Each table stands in the text as one character with the table in its attributes. The search
    // resumes at i + 1, since resuming at i would find the same character for ever.
    for (std::uint64_t i = s.indexOfUnit(TQTableCharacter); i != kNotFound;
         i = s.indexOfUnit(TQTableCharacter, i + 1)) {
        const auto* table = objectCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, i).get());
        // A table character without a table attribute has no cells to search, and the scan goes on
        // to the next one.
        if (!table) continue;
        for (const Ref<const TQTableCell>& cell : table->cells())
            if (cell && cell->contents() && cell->contents()->indexOfUnit(TQTotalPagesCharacter) != kNotFound)
                return true;
    }
    return false;
}

Ref<const AttributedString> attributedStringByCapitalizingWithLocale(const Ref<const AttributedString>& s,
                                                                     const QLocale& locale) {
    if (!s || s->length() == 0) return s;
    const QString& text = s->string();
    // The first code point may take two UTF-16 units. Both must be read and later replaced
    // together, or half a surrogate pair would stay behind; an unpaired surrogate counts as one
    // unit.
    char32_t first = text.at(0).unicode();
    qsizetype units = 1;
    if (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()) {
        first = QChar::surrogateToUcs4(text.at(0), text.at(1));
        units = 2;
    }
    QString upper;
    const QString language = QLocale::languageToCode(locale.language());
    // The general mapping takes no locale, so the Turkish i is settled before it is consulted.
    if (first == U'i' && language == QStringLiteral("tr")) {
        upper = QString(QChar(0x0130));
    } else {
        // The mapping is 0 for no upper case, a single code point, or, with the pool bit set, the
        // offset of a zero-terminated sequence. The last form lets one character become several.
        const std::uint32_t mapping = TQUDBGetUppercase(first);
        if (mapping == 0) return s;
        if (mapping & kTQUDBPoolMappingBit) {
            for (const std::uint32_t* c = TQUDBCharacterPoolGetStringAtOffset(mapping & ~kTQUDBPoolMappingBit); *c; ++c)
                upper += TQCodePointString(char32_t(*c));
            if (upper.isEmpty()) return s;
        } else {
            // A character that maps to itself needs no copy.
            if (mapping == first) return s;
            upper = TQCodePointString(char32_t(mapping));
        }
    }
    auto copy = makeRef<AttributedString>(*s);
    // The replaced range is counted in units of the old text. The new text may have another
    // length, which shifts everything after it.
    copy->replaceCharactersInRangeWithAttributedString(Range{0, std::uint64_t(units)},
                                                       AttributedString(upper, s->attributesAtIndex(0)));
    return copy;
}

bool adjustAutotitleModelLengths(AttributedString& s, const TQAutotitleSetup* setup) {
    return TQAdjustAutotitleModelLengths(s, setup);
}

Ref<const AttributedString> resolveHooterStringForHooterDocumentPart(const AttributedString& s,
                                                                     const TQDocumentPart& part, double* height,
                                                                     bool* autoHeight) {
    // The early returns from here to the spread test leave height and autoHeight as the caller set
    // them, so the caller must give them values beforehand.
    if (part.pageRangeStart() >= s.length()) return {};
    const Ref<const Dictionary> attributes = s.attributesAtIndex(part.pageRangeStart());
    if (!attributes) return {};
    const auto page = makeRef<TQEffectivePageAttributesConcrete>(*attributes);
    const TQSpreadPartAttributes* spread = page->spreadPartAttributes(part.pageType());
    if (!spread) return {};
    // Any type other than kDP_Header is answered as a footer.
    const bool header = part.type() == kDP_Header;
    const Ref<const TQFloat>& h = header ? spread->headerHeight() : spread->footerHeight();
    const TQBool* automatic = header ? spread->autoHeaderHeight() : spread->autoFooterHeight();
    // A missing height is reported as 0 and a missing automatic flag as false, even when the text
    // returned is null.
    if (height) *height = h ? h->number() : 0;
    if (autoHeight) *autoHeight = automatic && automatic->boolValue();
    return header ? spread->headerText() : spread->footerText();
}

}  // namespace kavrit
