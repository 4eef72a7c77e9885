/*
 * Builds attributed text from the events of an RTF scan. A stack holds one formatting state for
 * each open group above a base state; keywords change the top state, and characters are appended
 * with the attributes that state resolves to. When the scan is over, finishedParsing checks that
 * the groups are balanced, and the build step adds brackets and cleans up the collected output.
 * The last part hands this builder and the temporary citation filter to other code through a hook.
 */
#include "bibliography/TQResolvedCitationRTFBuilder.h"

#include "bibliography/BibliographyHooks.h"
#include "bibliography/TQCitationText.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQOverrideCleanup.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/encoding/TQTextEncodingConverters.h"

#include <cstring>

namespace kavrit {

namespace {

constexpr std::int32_t kMacRomanEncoding = 1;

int variationOf(const Dictionary& attributes) {
    const auto* v = attributes.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
    return v ? v->value() : 0;
}

}  // namespace

// ---- The state

TQResolvedCitationRTFBuilderState::TQResolvedCitationRTFBuilderState(Ref<const Dictionary> baseAttributes,
                                                                     ObjectRef styleMappings)
    : baseAttributes_(std::move(baseAttributes)), styleMappings_(std::move(styleMappings)) {}

// The index of the entry in the style mappings. Superscript, subscript and small caps, in that
// order, win over the rest; otherwise the three flags add up, so bold with italic is 3 and bold
// with underline is 5, while bold superscript is 8.
int TQResolvedCitationRTFBuilderState::styleMappingIndex() const {
    if (supersub == 1) return 8;
    if (supersub == -1) return 9;
    if (smallcaps) return 10;
    return (bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0);
}

// The result is kept until key() differs from the one it was made for, so a run of characters in
// the same formatting shares one dictionary. A mapping that supplies a style or a variation
// replaces direct formatting altogether.
const Ref<const Dictionary>& TQResolvedCitationRTFBuilderState::resolvedAttributes() {
    if (resolved_ && resolvedFor_ == key()) return resolved_;
    auto attributes = makeRef<Dictionary>(*baseAttributes_);
    bool mapped = false;
    if (const auto* mappings = objectCast<const Array>(styleMappings_.get())) {
        const auto index = std::size_t(styleMappingIndex());
        const auto* mapping =
            index < mappings->count() ? objectCast<const Dictionary>(mappings->objectAtIndex(index).get()) : nullptr;
        if (mapping) {
            if (const ObjectRef style = mapping->objectForKey(kCharacterStyleKey)) {
                attributes->setObjectForKey(style, kCharacterStyleKey);
                // Cleared after the style is set and before the variation is, so that clearing
                // cannot take away a variation from the mapping.
                removeCharacterOverrides(*attributes);
                mapped = true;
            }
            if (const ObjectRef variation = mapping->objectForKey(kCharacterStyleVariationKey)) {
                attributes->setObjectForKey(variation, kCharacterStyleVariationKey);
                mapped = true;
            }
        }
    }
    // Reached without mappings, with an index past their end, or with an entry that has neither a
    // style nor a variation. An override in the base attributes then wins over the value of its
    // style.
    if (!mapped) {
        const auto* style = baseAttributes_->valueForKey<TQCharacterStyle>(kCharacterStyleKey);
        const int variation = variationOf(*baseAttributes_);
        Ref<const TQCharacterFont> main(baseAttributes_->valueForKey<TQCharacterFont>(kCharacterMainFontKey));
        if (!main && style) main = style->mainFontInVariation(variation);
        const Object* script = baseAttributes_->rawObjectForKey(kCharacterSecondaryFontScriptKey);
        if (!script && style) script = style->secondaryFontScriptInVariation(variation);
        const auto* scriptValue = objectCast<const TQEnum>(script);
        Ref<const TQCharacterFont> secondary;
        // A script value of 0 or none leaves the secondary font unset, so the base's secondary
        // font entry is not touched.
        if (scriptValue && scriptValue->value() != 0) {
            secondary =
                Ref<const TQCharacterFont>(baseAttributes_->valueForKey<TQCharacterFont>(kCharacterSecondaryFontKey));
            if (!secondary && style) secondary = style->secondaryFontInVariation(variation);
        }
        for (Ref<const TQCharacterFont>* font : {&main, &secondary}) {
            if (!*font) continue;
            // The flags only add: a font that is bold in the base stays bold when the RTF does not
            // ask for it.
            if (bold) *font = (*font)->convertMakeBold(true);
            if (italic) *font = (*font)->convertMakeItalic(true);
        }
        if (main) attributes->setObjectForKey(main, kCharacterMainFontKey);
        if (secondary) attributes->setObjectForKey(secondary, kCharacterSecondaryFontKey);
        // Underline and super- or subscript are written in either case, so values from the base do
        // not show through. Case and size are written only when the RTF set them.
        attributes->setObjectForKey(ObjectRef(TQLineType::lineTypeWithValue(underline ? 1 : 0)), kCharacterLineTypeKey);
        attributes->setObjectForKey(ObjectRef(supersub == 1    ? TQSupersubType::superscript()
                                              : supersub == -1 ? TQSupersubType::subscript()
                                                               : TQSupersubType::none()),
                                    kCharacterSupersubKey);
        if (smallcaps) attributes->setObjectForKey(ObjectRef(TQCaseType::caseTypeWithValue(2)), kCharacterCaseTypeKey);
        if (fontSizeOverride > 0) attributes->setObjectForKey(Number::withInt(fontSizeOverride), kCharacterMainSizeKey);
    }
    resolved_ = attributes;
    resolvedFor_ = key();
    return resolved_;
}

// ---- The builder

TQResolvedCitationRTFBuilderImp::TQResolvedCitationRTFBuilderImp(const Dictionary& baseAttributes,
                                                                 ObjectRef styleMappings, bool suppressSuperscript)
    : output_(makeRef<AttributedString>()), baseAttributes_(makeRef<Dictionary>(baseAttributes)),
      suppressSuperscript_(suppressSuperscript) {
    // The base state, which stays on the stack below the groups, so that top() has a state outside
    // them too.
    stack_.emplace_back(baseAttributes_, std::move(styleMappings));
}

void TQResolvedCitationRTFBuilderImp::pushUnicode(char16_t unit) {
    output_->appendAttributedString(AttributedString(QString(QChar(unit)), top().resolvedAttributes()));
}

void TQResolvedCitationRTFBuilderImp::pushRTFCharacters(const std::uint8_t* bytes, std::uint64_t length) {
    std::uint64_t from = 0;
    // These bytes are the fallback for a character already given by the u keyword: after uc1,
    // u8217 followed by "?" appends the one character and drops the "?". A count larger than this
    // piece carries over to the next.
    while (from < length && remainingCharactersToSkip_ > 0) {
        ++from;
        --remainingCharactersToSkip_;
    }
    if (from >= length) return;
    std::vector<char16_t> units(std::size_t(length - from) * 2 + 2);
    const std::size_t count = TQConvertFrom8BitToUnicode(kMacRomanEncoding, bytes + from, std::size_t(length - from),
                                                         units.data(), units.size());
    for (std::size_t i = 0; i < count; ++i) pushUnicode(units[i]);
}

void TQResolvedCitationRTFBuilderImp::pushGroup() {
    // In RTF a group's brace ends the fallback text, so a count left over must not eat characters
    // beyond it.
    remainingCharactersToSkip_ = 0;
    // The new group starts with a copy of the formatting outside it; changes stay in the copy and
    // vanish when it is popped.
    stack_.push_back(top());
}

void TQResolvedCitationRTFBuilderImp::popGroup() {
    // A size of 1 means that no group is open and only the base state is left.
    if (stack_.size() <= 1) TQRTFRaiseInvalid(QStringLiteral("nestingLevel underflow"));
    remainingCharactersToSkip_ = 0;
    stack_.pop_back();
}

// Toggle words are on without a number or with one other than 0: b and b1 switch bold on, b0 off.
// Font sizes come in half points, so fs24 gives 12. Words not listed change nothing.
void TQResolvedCitationRTFBuilderImp::keywordDispatch(const char* keyword, std::int32_t parameter, bool parameterUsed) {
    TQResolvedCitationRTFBuilderState& state = top();
    const bool on = !parameterUsed || parameter != 0;
    const auto is = [keyword](const char* word) { return std::strcmp(keyword, word) == 0; };
    if (is("b"))
        state.bold = on;
    else if (is("i"))
        state.italic = on;
    else if (is("ul"))
        state.underline = on;
    else if (is("super")) {
        // When superscript is suppressed, the word is ignored whole, even with 0, so a subscript
        // set earlier stays.
        if (!suppressSuperscript_) state.supersub = on ? 1 : 0;
    } else if (is("sub"))
        state.supersub = on ? -1 : 0;
    else if (is("nosupersub"))
        state.supersub = 0;
    else if (is("fs"))
        state.fontSizeOverride = parameter / 2;
    else if (is("scaps"))
        state.smallcaps = on;
    else if (is("u")) {
        // RTF writes values above 32767 as negative numbers, and the cast brings them back: -10179
        // becomes 55357, the first half of a surrogate pair, whose second half comes with its own
        // keyword.
        pushUnicode(char16_t(parameter));
        remainingCharactersToSkip_ = state.skipAfterUnicode;
    } else if (is("uc"))
        state.skipAfterUnicode = parameter;
}

void TQResolvedCitationRTFBuilderImp::finishedParsing() {
    if (stack_.size() > 1) TQRTFRaiseInvalid(QStringLiteral("unmached brace"));
}

// Works on the output in place and returns that same object, so it is meant for one call, after
// the scan: another would add the brackets again.
Ref<AttributedString> TQResolvedCitationRTFBuilderImp::buildResultWithBracketCharacterPartialEncloseSuperscript(
    char bracket, bool partialEnclose, bool superscript) {
    if (bracket == ')') {
        bracket = '(';
        // A closing parenthesis asks for the end alone: with "12" collected, "(" gives "(12)" and
        // ")" gives "12)". A character outside the three kinds adds nothing.
        partialEnclose = true;
    }
    const char* closing = bracket == '(' ? ")" : bracket == '[' ? "]" : bracket == '{' ? "}" : nullptr;
    if (closing) {
        if (!partialEnclose)
            output_->insertAttributedStringAtIndex(AttributedString(QString(QChar(bracket)), baseAttributes_), 0);
        output_->appendAttributedString(AttributedString(QString::fromLatin1(closing), baseAttributes_));
    }
    // Measured after the brackets are in, so they are raised with the rest and lose the citation
    // attribute as well.
    const Range whole{0, output_->length()};
    if (superscript && !suppressSuperscript_)
        output_->addAttributeValueRange(kCharacterSupersubKey, ObjectRef(TQSupersubType::superscript()), whole);
    output_->removeAttributeRange(kInlineExternalCitationKey, whole);
    cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(*output_, true, true,
                                                                                                false, nullptr);
    return output_;
}

// ---- The scan's services

namespace {

class CitationBuilderServices final : public TQCitationBuilderServices {
public:
    Ref<TQResolvedCitationRTFBuilder> makeResolvedCitationRTFBuilder(const Dictionary& baseAttributes,
                                                                     const ObjectRef& styleMappings,
                                                                     bool suppressSuperscript) const override {
        return makeRef<TQResolvedCitationRTFBuilderImp>(baseAttributes, styleMappings, suppressSuperscript);
    }
    QString stringByFilteringForTempCitation(const QString& text) const override {
        return TQFilterForTempCitation(text);
    }
};

}  // namespace

void bindBibliographyHooks() {
    // Static because the hook is given its address; a local object would be gone when this
    // function returns.
    static const CitationBuilderServices services;
    TQCitationBuilderServices::servicesHook().bind(&services);
}

}  // namespace kavrit
