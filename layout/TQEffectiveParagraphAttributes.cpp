/*
 * Works out the paragraph values layout uses from a text run's attributes and its paragraph style,
 * with the text's own value winning. The constructor reads the plain values first, then derives
 * the real margins from either the list level or the continuation level, and last the hyphenator
 * and keep options. Those last two are cached on the style, so paragraphs without overrides of
 * their own share one result.
 */
#include "layout/TQEffectiveParagraphAttributes.h"

#include "layout/TQLayoutAttributeValues.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

using namespace layoutvalues;

namespace {

// The override in the text, else the style's value, else nothing.
const Object* resolved(const Dictionary& attributes, const TQParagraphStyle* style, const QString& key) {
    // An override of an unexpected type still hides the style's value: the caller's cast then
    // fails, and the style is not asked again.
    if (const Object* value = attributes.rawObjectForKey(key)) return value;
    return style ? style->attributes().rawObjectForKey(key) : nullptr;
}

// Presence alone counts, so an override equal to the style's value still keeps the paragraph away
// from the style's caches.
bool overridesAny(const Dictionary& attributes, std::initializer_list<const QString*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const QString* key) { return attributes.containsKey(*key); });
}

// Clamping comes before the narrowing, so a huge or negative count cannot wrap into a plausible
// one.
std::uint32_t limited(std::int64_t value, std::int64_t low, std::int64_t high) {
    return static_cast<std::uint32_t>(std::clamp(value, low, high));
}

}  // namespace

TQEffectiveParagraphAttributes::TQEffectiveParagraphAttributes(const Dictionary& attributes,
                                                               const TQAutotitleSetup* autotitleSetup) {
    const auto* style = objectCast<const TQParagraphStyle>(attributes.rawObjectForKey(xml_paragraph_style));
    const Object* direction = attributes.rawObjectForKey(xml_direction);
    // Only logged: construction goes on, and without a style every value comes from the text's
    // attributes alone.
    if (!style || !direction) TQLog_imp(1, QStringLiteral("No Paragraph style or direction attribute in text!"));
    direction_ = static_cast<std::int32_t>(integerOf(direction));
    alignment_ = static_cast<std::int32_t>(integerOf(resolved(attributes, style, xml_alignment)));
    if (const auto* margins = objectCast<const TQParagraphMargins>(resolved(attributes, style, xml_margins)))
        margins->startEndIndent(&sstartMargin_, &eendMargin_, &iindent_);
    tabs_ = Ref<const TQTabGroup>(objectCast<const TQTabGroup>(resolved(attributes, style, xml_tab_stops)));
    if (const auto* spacing = objectCast<const TQLineSpacing>(resolved(attributes, style, xml_line_spacing)))
        spacing->methodNumber(&lineSpacingMethod_, &lineSpacingNumber_);
    spaceAbove_ = doubleOf(resolved(attributes, style, xml_space_above));
    spaceBelow_ = doubleOf(resolved(attributes, style, xml_space_below));
    spaceAboveAtTop_ = boolOf(resolved(attributes, style, xml_space_above_top));
    whitespaceCompressionLimit_ = doubleOf(resolved(attributes, style, xml_whitespace_compression_limit));
    // The real values start as the paragraph's own and are changed below, while the resolved
    // margins stay as they were read.
    realStartMargin_ = sstartMargin_;
    realIndent_ = iindent_;

    // A list level takes precedence: a continuation level on the same paragraph is then not looked
    // at.
    if (attributes.containsKey(kListLevel)) {
        resolveListMargins(style, attributes);
    } else {
        const std::int64_t continuation = integerOf(attributes.rawObjectForKey(xml_continuation_level));
        // The attribute counts from 1, with 0 for none, while the flow lookup counts from 0: a
        // value of 3 asks for level 2.
        if (continuation > 0) resolveContinuationLevelMarginsForLevel(continuation - 1, attributes, autotitleSetup);
    }
    if (boolOf(resolved(attributes, style, xml_hyphenate))) resolveHyphenatorWithAttributes(attributes, style);
    resolveKeepOptionsWithAttributes(attributes, style);
}

void TQEffectiveParagraphAttributes::resolveListMargins(const TQParagraphStyle*, const Dictionary& attributes) {
    const auto* listStyle = objectCast<const TQListStyle>(attributes.rawObjectForKey(kListStyleKey));
    // A level from a file may lie anywhere; the list style answers levels 1-9 only.
    const auto level = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(integerOf(attributes.rawObjectForKey(kListLevel), 1), 1, TQListStyle::kLevelCount));
    // Leaving before any sum keeps the paragraph's own margin and indent and records no list
    // level.
    if (!listStyle) {
        TQLog_imp(1, QStringLiteral("TQEffectiveParagraphAttributes: list level without a list style"));
        return;
    }
    // The key groups are indexed from 0 and levels from 1, hence the k - 1 here and the level - 1
    // for the start number.
    const TQAttributeKeyGroup& overrideKeys = allListLevelOverrideKeys();
    auto overrideFor = [&](std::int32_t k) {
        return objectCast<const TQListLevelAttributesOverride>(
            attributes.rawObjectForKey(overrideKeys[static_cast<std::size_t>(k - 1)]));
    };
    // Outer levels add their margins to the paragraph's start margin. With a start margin of 10
    // and two outer levels of 18 each, a level 3 paragraph gets a base of 46.
    for (std::int32_t k = 1; k < level; ++k) {
        if (const auto* o = overrideFor(k))
            realStartMargin_ += o->resolvedMarginPositionWithStyle(*listStyle, k);
        else
            realStartMargin_ += listStyle->listLevelAttributesForLevel(k)->marginPosition();
    }
    // The current level needs its whole attributes, not just the margin, so an override is merged
    // with the list style here.
    if (const auto* o = overrideFor(level))
        currListLevelAttributes_ = o->resolveListLevelAttributesWithStyle(*listStyle, level);
    else
        currListLevelAttributes_ = listStyle->listLevelAttributesForLevel(level);
    // The base is held apart because all three positions are measured from it and the start margin
    // is overwritten. From a base of 46, an indent of 0, symbol at 4 and margin of 18 give 46, 50
    // and 64.
    const double base = realStartMargin_;
    listMarginLimit_ = base;
    if (currListLevelAttributes_) {
        realIndent_ = base + currListLevelAttributes_->indentPosition();
        symbolPosition_ = base + currListLevelAttributes_->symbolPosition();
        realStartMargin_ = base + currListLevelAttributes_->marginPosition();
    }
    currListLevel_ = level;
    currListStartAt_ =
        integerOf(attributes.rawObjectForKey(allListStartAtKeys()[static_cast<std::size_t>(level - 1)]), 1);
}

// Takes a level counted from 0. Unlike list levels, which add up, the flow's values replace the
// paragraph's real indent and margin; on either early return those stay unchanged.
void TQEffectiveParagraphAttributes::resolveContinuationLevelMarginsForLevel(std::int64_t level,
                                                                             const Dictionary& attributes,
                                                                             const TQAutotitleSetup* autotitleSetup) {
    if (!autotitleSetup || !autotitleSetup->autoIndent()) return;
    const Ref<const TQAutotitleFlow> flow = autotitleSetup->autotitleFlowForSpec(TQAutotitleFlowSpec{level, 0});
    if (!flow) return;
    const Object* indent = attributes.rawObjectForKey(xml_continuation_indent);
    const Object* margin = attributes.rawObjectForKey(xml_continuation_margin);
    // Indent and margin are overridden independently, so one may come from the text and the other
    // from the flow.
    realIndent_ = indent ? doubleOf(indent) : flow->continuationParagraphIndent();
    realStartMargin_ = margin ? doubleOf(margin) : flow->continuationParagraphMargin();
    continuationLevelPlusOne_ = static_cast<std::uint64_t>(level) + 1;
}

void TQEffectiveParagraphAttributes::resolveHyphenatorWithAttributes(const Dictionary& attributes,
                                                                     const TQParagraphStyle* style) {
    // The hyphenate switch is not among these keys because the constructor has already tested it;
    // these are the values the hyphenator is built from.
    const bool overridden =
        overridesAny(attributes, {&xml_hyphenation_dictionary_name, &xml_use_custom_min_values,
                                  &xml_custom_min_word_length, &xml_custom_min_before_hyphen,
                                  &xml_custom_min_after_hyphen, &xml_hyphenation_zone, &xml_hyphenation_limit});
    if (!overridden && style) {
        if (const auto* cached = objectCast<const TQHyphenator>(style->cachedHyphenator().get())) {
            hyphenator_ = Ref<const TQHyphenator>(cached);
            return;
        }
    }
    const Ref<TQHyphenationDictionary> dictionary = TQHyphenationDictionary::hyphenationDictionaryWithName(
        stringOf(resolved(attributes, style, xml_hyphenation_dictionary_name)));
    // Nothing is cached in this case, so the next paragraph of the style looks the dictionary up
    // again.
    if (!dictionary) return;
    // The dictionary's minimums are the starting point. The limit is clamped before it is narrowed
    // to eight bits: 300 becomes 255 rather than 44.
    TQHyphenatorSettings settings{
        .minWordLength = dictionary->minimumWordLength(),
        .minBeforeHyphen = dictionary->minimumBeforeHyphen(),
        .minAfterHyphen = dictionary->minimumAfterHyphen(),
        .minBeforeHyphenParEnd = dictionary->minimumBeforeHyphenAtParagraphEnd(),
        .minAfterHyphenParEnd = dictionary->minimumAfterHyphenAtParagraphEnd(),
        .zone = doubleOf(resolved(attributes, style, xml_hyphenation_zone)),
        .limit = static_cast<std::uint8_t>(
            std::clamp<std::int64_t>(integerOf(resolved(attributes, style, xml_hyphenation_limit)), 0, 255)),
    };
    // Custom values replace just these three minimums; the two for the paragraph's end still come
    // from the dictionary.
    if (boolOf(resolved(attributes, style, xml_use_custom_min_values))) {
        settings.minWordLength = integerOf(resolved(attributes, style, xml_custom_min_word_length));
        settings.minBeforeHyphen = integerOf(resolved(attributes, style, xml_custom_min_before_hyphen));
        settings.minAfterHyphen = integerOf(resolved(attributes, style, xml_custom_min_after_hyphen));
    }
    hyphenator_ = makeRef<TQHyphenatorImp>(dictionary, settings);
    // Storing a hyphenator built with overrides would hand one paragraph's settings to others of
    // the same style.
    if (!overridden && style) style->setCachedHyphenator(hyphenator_);
}

// Packs the keep options into one number: first lines in the low byte, last lines times 256, next
// lines times 65536. The clamps keep the parts from running into each other, as 50 fits below 256
// and 50 * 256 below 65536. Keeping 2 first, 3 last and 1 next line gives 2 + 768 + 65536 = 66306.
void TQEffectiveParagraphAttributes::resolveKeepOptionsWithAttributes(const Dictionary& attributes,
                                                                      const TQParagraphStyle* style) {
    const bool overridden =
        overridesAny(attributes, {&xml_keep_lines_together, &xml_keep_line_together_type, &xml_keep_first_lines_count,
                                  &xml_keep_last_lines_count, &xml_keep_next_lines_count});
    if (!overridden && style) {
        const std::uint32_t cached = style->cachedKeepOptions();
        if (cached != TQParagraphStyle::kNoCachedKeepOptions) {
            keepOptions_ = cached;
            return;
        }
    }
    std::uint32_t keep = 0;
    if (boolOf(resolved(attributes, style, xml_keep_lines_together))) {
        // Any type other than 1 keeps the whole paragraph together, and the two line counts are
        // then ignored.
        if (integerOf(resolved(attributes, style, xml_keep_line_together_type)) == 1) {
            keep += limited(integerOf(resolved(attributes, style, xml_keep_first_lines_count)), 1, 50);
            keep += 256 * limited(integerOf(resolved(attributes, style, xml_keep_last_lines_count)), 1, 50);
        } else {
            keep = kKeepAllLines;
        }
    }
    // Added whether or not the paragraph's own lines are kept together; 0 is allowed here, while
    // the first and last counts are at least 1.
    keep += 65536 * limited(integerOf(resolved(attributes, style, xml_keep_next_lines_count)), 0, 10);
    keepOptions_ = keep;
    if (!overridden && style) style->setCachedKeepOptions(keep);
}

}  // namespace kavrit
