/*
 * Builds model text from rich-text runs, one attributed piece per non-empty run. A run's
 * underline, italic and bold pick an entry of the mapping table; if that entry holds a character
 * style the run takes it, otherwise the run's look is written as overrides over the default
 * character style. Paragraph style and direction are then laid over the joined text, and line ends
 * and direction controls are cleaned up last, in place.
 */
#include "model/fileformat/TQRichTextConversion.h"

#include "model/fileformat/TQModelTextUpgrade.h"

#include "model/styles/TQCharacterFont.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

namespace kavrit {

namespace {

const QString kDefaultFamily = QStringLiteral("Helvetica Neue");
const QString kDefaultFace = QStringLiteral("Regular");
constexpr std::int32_t kSmallCapsCaseType = 2;

// Family and face of the run's font, the defaults when either is unknown.
std::pair<QString, QString> familyAndFace(const QString& postScriptName) {
    // Family and face are taken or dropped together, so a found family is never paired with the
    // default face. An empty name, an unbound service and a failed look-up all end at the
    // defaults.
    if (!postScriptName.isEmpty())
        if (const auto& lookup = TQModelTextUpgradeServicesHook().get().fontFamilyAndFace)
            if (const auto found = lookup(postScriptName); found && !found->first.isEmpty() && !found->second.isEmpty())
                return *found;
    return {kDefaultFamily, kDefaultFace};
}

// The overrides that reproduce the run's look over the default style.
Ref<Dictionary> overridesOfRun(const TQRichTextRun& run) {
    auto overrides = Dictionary::make();
    const auto [family, face] = familyAndFace(run.postScriptName);
    overrides->setObjectForKey(TQCharacterFont::characterFontWithFamilyFace(family, face), kCharacterMainFontKey);
    // Sizes below 1, including the 0 of a run that sets none, become 12. The value then passes
    // through float, so it carries single precision.
    const double size = run.pointSize < 1 ? 12 : run.pointSize;
    overrides->setObjectForKey(Number::withDouble(static_cast<double>(static_cast<float>(size))),
                               kCharacterMainSizeKey);
    if (run.foregroundColor) overrides->setObjectForKey(run.foregroundColor, kCharacterColorKey);
    // Set for plain runs too, so that an underline in the default style does not show through.
    // Superscript below is written only when non-zero, and only its sign counts.
    overrides->setObjectForKey(ObjectRef(TQLineType::lineTypeWithValue(run.underlineStyle != 0 ? 1 : 0)),
                               kCharacterLineTypeKey);
    if (run.baselineOffset)
        overrides->setObjectForKey(TQFloat::floatWithNumber(*run.baselineOffset), kCharacterBaselineShiftKey);
    if (run.superscript != 0)
        overrides->setObjectForKey(
            ObjectRef(run.superscript > 0 ? TQSupersubType::superscript() : TQSupersubType::subscript()),
            kCharacterSupersubKey);
    return overrides;
}

const Dictionary* mappingAt(const Array* mappings, int index) {
    // A missing table, one shorter than eight entries or an entry that is not a dictionary gives
    // null, which sends the run to the default style.
    if (!mappings || index >= static_cast<int>(mappings->count())) return nullptr;
    return objectCast<const Dictionary>(mappings->objectAtIndex(static_cast<std::size_t>(index)).get());
}

bool isDirectionControl(char16_t c) { return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E); }

}  // namespace

int TQRichTextMappingIndex(const TQRichTextRun& run) {
    // Underlined bold gives 4 + 1 = 5, italic bold 2 + 1 = 3. Small capitals have no part in the
    // index and are handled apart from the mappings.
    return (run.underlineStyle != 0 ? 4 : 0) + ((run.traits & kTQRichTextItalicTrait) ? 2 : 0) +
           ((run.traits & kTQRichTextBoldTrait) ? 1 : 0);
}

Ref<AttributedString> attributedStringByConvertingToKavritWithCharacterStyleMappings(
    const TQRichText& text, const Array* mappings, const Ref<const TQParagraphStyle>& paragraphStyle,
    const Ref<const TQCharacterStyle>& characterStyle, const TQParagraphDirection* paragraphDirection) {
    auto result = AttributedString::make();
    for (const TQRichTextRun& run : text) {
        if (run.text.isEmpty()) continue;
        auto attributes = Dictionary::make();
        const Dictionary* mapping = mappingAt(mappings, TQRichTextMappingIndex(run));
        const ObjectRef mappedStyle = mapping ? mapping->objectForKey(kCharacterStyleKey) : ObjectRef();
        // An entry without a real character style counts as no mapping, and its variation is
        // ignored as well.
        if (mappedStyle && mappedStyle->isKindOf<TQCharacterStyle>()) {
            attributes->setObjectForKey(mappedStyle, kCharacterStyleKey);
            if (const ObjectRef variation = mapping->objectForKey(kCharacterStyleVariationKey))
                attributes->setObjectForKey(variation, kCharacterStyleVariationKey);
        } else {
            if (characterStyle) attributes->setObjectForKey(characterStyle, kCharacterStyleKey);
            Ref<Dictionary> overrides = overridesOfRun(run);
            // Without a default style there is nothing to compare with, and all overrides stay on
            // the run.
            if (characterStyle)
                for (const QString& key : characterStyle->collectRedundentOverrideKeys(*overrides))
                    overrides->removeObjectForKey(key);
            for (const auto& [key, value] : *overrides) attributes->setObjectForKey(value, key);
        }
        // Placed after both branches because a mapped run has lost its other traits to the style
        // but must keep its small capitals.
        if (run.traits & kTQRichTextSmallCapsTrait)
            attributes->setObjectForKey(ObjectRef(TQCaseType::caseTypeWithValue(kSmallCapsCaseType)),
                                        kCharacterCaseTypeKey);
        result->appendAttributedString(AttributedString(run.text, attributes));
    }
    if (result->length() != 0) {
        const Range all{0, result->length()};
        if (paragraphStyle) result->addAttributeValueRange(xml_paragraph_style, paragraphStyle, all);
        if (paragraphDirection) result->addAttributeValueRange(xml_direction, ObjectRef(paragraphDirection), all);
    }
    // Done on the joined text, so a return ending one run and a line feed starting the next are
    // still seen as one line end. The result can become empty here if the runs held only direction
    // controls.
    convertNewlinesAndStripAttributedString(*result);
    return result;
}

void convertNewlinesAndStripAttributedString(AttributedString& s) {
    // Backwards, so the characters before the one looked at are still the original ones.
    for (std::uint64_t i = s.length(); i-- > 0;) {
        const char16_t c = s.string().at(qsizetype(i)).unicode();
        if (c == 0x2029) {
            s.replaceCharactersInRangeWithString({i, 1}, QStringLiteral("\r"));
        } else if (c == u'\n') {
            // A return followed by a line feed loses the line feed and keeps the return. Two line
            // feeds become two returns; going forwards, the first would already be a return and
            // the second would be deleted as its partner.
            if (i > 0 && s.string().at(qsizetype(i - 1)) == QChar(u'\r'))
                s.deleteCharactersInRange({i, 1});
            else
                s.replaceCharactersInRangeWithString({i, 1}, QStringLiteral("\r"));
        } else if (isDirectionControl(c)) {
            s.deleteCharactersInRange({i, 1});
        }
    }
}

}  // namespace kavrit
