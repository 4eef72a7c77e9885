/*
 * Holds the settings of one flow of autotitles: its name, its formats, how it counts, and how it
 * appears in lists and continuation paragraphs. Each way of making a flow, reading included, ends
 * in the constructor from fields, which first fills in a missing main format, notation and
 * insertion prefix and then derives two tab-free formats for the outline. The setters keep both
 * promises: required fields do not become null, and the derived formats follow their sources.
 * Writing, reading and the table of builders go by the same tags.
 */
#include "model/content/TQAutotitleFlow.h"

#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"
#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kavrit {

namespace {

// Each tag is used in encodeWithTQXMLCoder, in withTQXMLCoder and in xmlBuilder. A new field needs
// its tag in all three, and changing a string here makes older documents read that field as
// missing.
const QString kNameTag = QStringLiteral("name");
const QString kMainFormatTag = QStringLiteral("main-format");
const QString kMentionFormatTag = QStringLiteral("mention-format");
const QString kTOCFormatTag = QStringLiteral("toc-format");
const QString kOutlineFormatTag = QStringLiteral("outline-format");
const QString kReferenceFormatTag = QStringLiteral("reference-format");
const QString kPromptForTitleTag = QStringLiteral("prompt-for-title");
const QString kNumberTypeTag = QStringLiteral("number-type");
const QString kNumberStartAtTag = QStringLiteral("number-start-at");
const QString kNumberIncrementTag = QStringLiteral("number-increment");
const QString kResetNumberingTag = QStringLiteral("reset-numbering-for-parent-level");
const QString kInsertionPrefixTag = QStringLiteral("autotitle-insertion-prefix");
const QString kIncludeInTOCTag = QStringLiteral("include-in-toc");
const QString kListSeparatelyTag = QStringLiteral("xml-list-separately-in-toc");
const QString kIndentTag = QStringLiteral("continuation-paragraph-indent");
const QString kMarginTag = QStringLiteral("continuation-paragraph-margin");

// The step per level for new flows, and also the indent and margin of a flow read without them.
constexpr double kIndentStep = 36;

const TQNumericNotationType* arabic() { return TQNumericNotationType::numericNotationTypeWithValue(0); }
const TQAutotitleInsertionPrefixType* returnPrefix() {
    // Value 1 is the return in TQAutotitle::prefixCharacterForPrefixType, so a new autotitle
    // starts its own paragraph by default.
    return TQAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(1);
}

// Two missing formats are equal, but a missing one differs from one that is set, even if the flow
// would look the same with either.
bool formatsDeeplyEqual(const Ref<const TQAutotitleFormat>& a, const Ref<const TQAutotitleFormat>& b,
                        bool ignoreStyleIDs) {
    if (!a || !b) return !a && !b;
    return a->isDeeplyEqual(*b, ignoreStyleIDs);
}

// Without a style set, or when the set gives no default paragraph style, the format is made with
// empty paragraph attributes.
Ref<const TQAutotitleFormat> defaultRegularFormat(const TQStyleSet* styleSet) {
    Ref<Dictionary> paragraph = Dictionary::make();
    if (styleSet)
        if (Ref<TQStyle> style = styleSet->getDefaultParagraphStyle(true))
            paragraph->setObjectForKey(ObjectRef(style), xml_paragraph_style);
    return TQAutotitleFormat::autotitleFormatWithElements(TQAutotitleFlow::defaultRegularFormatElements(),
                                                          paragraph.get());
}

}  // namespace

TQAutotitleFlow::TQAutotitleFlow(TQAutotitleFlowFields fields) : fields_(std::move(fields)) {
    // Must come before the caches are made, as refreshOutlineCaches uses the main format without a
    // null test.
    normalizeFields();
    refreshOutlineCaches();
}

// The indent and margin grow with the level, which counts from 0: level 0 gives 36, level 2 gives
// 36 * 2 + 36 = 108, and a negative level gives 0. Notation and prefix type are not named here;
// the other constructor fills them in when they are null.
TQAutotitleFlow::TQAutotitleFlow(const QString& name, const TQStyleSet* styleSet, std::int64_t level)
    : TQAutotitleFlow(TQAutotitleFlowFields{
          .name = name,
          .regularFormat = defaultRegularFormat(styleSet),
          .continuationParagraphIndent = level < 0 ? 0 : kIndentStep * static_cast<double>(level) + kIndentStep,
          .continuationParagraphMargin = level < 0 ? 0 : kIndentStep * static_cast<double>(level) + kIndentStep,
      }) {}

TQAutotitleFormatElements TQAutotitleFlow::defaultRegularFormatElements() {
    return {TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral("Number: ")),
            TQAutotitleFormatElement::currentLevelNumberElement(),
            TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral("Title: ")),
            TQAutotitleFormatElement::titleElement()};
}

void TQAutotitleFlow::normalizeFields() {
    // After this the main format, notation and prefix type are set for the life of the flow. The
    // setters hold to it, and fixForLevel and deepHash use the main format unchecked.
    if (!fields_.regularFormat) fields_.regularFormat = defaultRegularFormat(nullptr);
    if (!fields_.numberingNotation) fields_.numberingNotation = arabic();
    if (!fields_.insertionPrefixType) fields_.insertionPrefixType = returnPrefix();
}

void TQAutotitleFlow::refreshOutlineCaches() {
    // outlineFormat() has to give a format even when the flow has none of its own, since it is
    // used here without a test.
    cacheEffectiveOutlineFormat_ = outlineFormat()->autotitleFormatByRemovingTabs();
    cacheEffectiveOutlineEditFormat_ = fields_.regularFormat->autotitleFormatByRemovingTabs();
}

// Null is ignored and the present format stays, because a flow cannot be without a main format.
// Both caches are made anew, as the one for editing comes straight from this format.
void TQAutotitleFlow::setRegularFormat(Ref<const TQAutotitleFormat> format) {
    if (!format) return;
    fields_.regularFormat = std::move(format);
    refreshOutlineCaches();
}

// Unlike the main format this one may be null, which takes away the flow's own outline format.
// Only one cache is renewed, since the other depends on the main format alone.
void TQAutotitleFlow::setOutlineFormat(Ref<const TQAutotitleFormat> format) {
    fields_.outlineFormat = std::move(format);
    cacheEffectiveOutlineFormat_ = outlineFormat()->autotitleFormatByRemovingTabs();
}

void TQAutotitleFlow::setNumberingNotation(const TQNumericNotationType* notation) {
    // Null brings back the default and does not clear the field, just as in normalizeFields.
    fields_.numberingNotation = notation ? notation : arabic();
}

void TQAutotitleFlow::setInsertionPrefixType(const TQAutotitleInsertionPrefixType* type) {
    fields_.insertionPrefixType = type ? type : returnPrefix();
}

void TQAutotitleFlow::fixForLevel(std::int64_t level) {
    // Each kind of format is checked against its own rules, with the flow's level. The format is
    // used without a null test, so the optional ones are tested before each call.
    const auto fixed = [level](const Ref<const TQAutotitleFormat>& format, const TQAutotitleFormatRules& rules) {
        return format->autotitleFormatValidatingForLevel(level, rules);
    };
    // The setter runs only when validation gives another object. Going through it, and not writing
    // the field directly, keeps the outline caches in step.
    if (auto f = fixed(fields_.regularFormat, regularFormatRules()); f != fields_.regularFormat)
        setRegularFormat(std::move(f));
    if (fields_.mentionFormat)
        if (auto f = fixed(fields_.mentionFormat, mentionFormatRules()); f != fields_.mentionFormat)
            setMentionFormat(std::move(f));
    if (fields_.tocFormat)
        if (auto f = fixed(fields_.tocFormat, tocFormatRules()); f != fields_.tocFormat) setTocFormat(std::move(f));
    if (fields_.outlineFormat)
        if (auto f = fixed(fields_.outlineFormat, outlineFormatRules()); f != fields_.outlineFormat)
            setOutlineFormat(std::move(f));
    if (fields_.xRefFormat)
        if (auto f = fixed(fields_.xRefFormat, xRefFormatRules()); f != fields_.xRefFormat) setXRefFormat(std::move(f));
}

bool TQAutotitleFlow::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* o = objectCast<const TQAutotitleFlow>(&other);
    if (!o) return false;
    const TQAutotitleFlowFields& a = fields_;
    const TQAutotitleFlowFields& b = o->fields_;
    // The cached outline formats are not compared, as they follow from the fields. Notation and
    // prefix type are compared as the objects they point to, and indents exactly, without a
    // tolerance.
    return a.name == b.name && formatsDeeplyEqual(a.regularFormat, b.regularFormat, ignoreStyleIDs) &&
           formatsDeeplyEqual(a.mentionFormat, b.mentionFormat, ignoreStyleIDs) &&
           formatsDeeplyEqual(a.tocFormat, b.tocFormat, ignoreStyleIDs) &&
           formatsDeeplyEqual(a.outlineFormat, b.outlineFormat, ignoreStyleIDs) &&
           formatsDeeplyEqual(a.xRefFormat, b.xRefFormat, ignoreStyleIDs) &&
           a.shouldAskForTitle == b.shouldAskForTitle && a.shouldIncludeInTOC == b.shouldIncludeInTOC &&
           a.listSeparatelyInTOC == b.listSeparatelyInTOC && a.numberingNotation == b.numberingNotation &&
           a.firstIndex == b.firstIndex && a.indexIncrementation == b.indexIncrementation &&
           a.resetNumberingForParentLevel == b.resetNumberingForParentLevel &&
           a.insertionPrefixType == b.insertionPrefixType &&
           a.continuationParagraphMargin == b.continuationParagraphMargin &&
           a.continuationParagraphIndent == b.continuationParagraphIndent;
}

std::size_t TQAutotitleFlow::deepHash() const {
    // Name and main format are both part of isDeeplyEqual, so equal flows hash alike. Flows that
    // differ only in numbering share a hash and are told apart there.
    return TQHashCombine(qHash(fields_.name), fields_.regularFormat->deepHash());
}

QString TQAutotitleFlow::description() const {
    return TQFormat(QStringLiteral("%1, name: %2"), Object::description(), fields_.name);
}

void TQAutotitleFlow::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeStringWithTag(fields_.name, kNameTag);
    coder.encodeObjectWithTag(fields_.regularFormat.get(), kMainFormatTag);
    // An optional format is written only when it is set, so that a flow without its own one is
    // still without it after reading. The pairs hold pointers, which spares copying the
    // references.
    for (const auto& [format, tag] :
         {std::pair{&fields_.mentionFormat, &kMentionFormatTag}, std::pair{&fields_.tocFormat, &kTOCFormatTag},
          std::pair{&fields_.outlineFormat, &kOutlineFormatTag}, std::pair{&fields_.xRefFormat, &kReferenceFormatTag}})
        if (*format) coder.encodeObjectWithTag(format->get(), *tag);
    // From here on the values are written even when they equal the defaults, so the defaults used
    // in reading matter only for elements that lack them.
    coder.encodeBoolWithTag(fields_.shouldAskForTitle, kPromptForTitleTag);
    coder.encodeObjectWithTag(fields_.numberingNotation, kNumberTypeTag);
    coder.encodeIntegerWithTag(fields_.firstIndex, kNumberStartAtTag);
    coder.encodeIntegerWithTag(fields_.indexIncrementation, kNumberIncrementTag);
    coder.encodeBoolWithTag(fields_.resetNumberingForParentLevel, kResetNumberingTag);
    coder.encodeObjectWithTag(fields_.insertionPrefixType, kInsertionPrefixTag);
    coder.encodeBoolWithTag(fields_.shouldIncludeInTOC, kIncludeInTOCTag);
    coder.encodeBoolWithTag(fields_.listSeparatelyInTOC, kListSeparatelyTag);
    coder.encodeFloatWithTag(fields_.continuationParagraphIndent, kIndentTag);
    coder.encodeFloatWithTag(fields_.continuationParagraphMargin, kMarginTag);
}

// The element's attributes are not used, because everything about a flow is stored in child
// elements. Missing children do not make the reading fail: each gets a default, either here or in
// the constructor.
Ref<TQAutotitleFlow> TQAutotitleFlow::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    const auto number = [&](const QString& tag) { return refCast<const Number>(coder.decodeObjectForKey(tag)); };
    // The caller gives the value for a missing element, since the defaults are not the same for
    // all flags.
    const auto flag = [&](const QString& tag, bool missing) {
        const auto n = number(tag);
        return n ? n->boolValue() : missing;
    };
    // Kept within an int, so that the numbers counted from them cannot overflow.
    const auto integer = [&](const QString& tag, std::int64_t missing) {
        const auto n = number(tag);
        return n ? std::clamp<std::int64_t>(n->intValue(), std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max())
                 : missing;
    };
    const auto real = [&](const QString& tag, double missing) {
        const auto n = number(tag);
        return n ? n->doubleValue() : missing;
    };
    const auto format = [&](const QString& tag) {
        return refCast<const TQAutotitleFormat>(coder.decodeObjectForKey(tag));
    };

    TQAutotitleFlowFields fields;
    // A flow without a name is still read, so that the autotitles which belong to it keep their
    // flow.
    if (const auto name = refCast<const String>(coder.decodeObjectForKey(kNameTag)))
        fields.name = name->string();
    else
        TQLog_imp(1, QStringLiteral("%1 flow without a name, read with the empty name"),
                  QStringLiteral("-[TQAutotitleFlow initWithTQXMLCoder:attributes:]"));
    // Left null on purpose when missing: the constructor puts in the default format, made without
    // a style set and so without a paragraph style. The message is logged here because the
    // constructor cannot tell a flow being read from a new one.
    fields.regularFormat = format(kMainFormatTag);
    if (!fields.regularFormat)
        TQLog_imp(1, QStringLiteral("%1 flow \"%2\" without a main format, read with the default one"),
                  QStringLiteral("-[TQAutotitleFlow initWithTQXMLCoder:attributes:]"), fields.name);
    fields.mentionFormat = format(kMentionFormatTag);
    fields.tocFormat = format(kTOCFormatTag);
    fields.outlineFormat = format(kOutlineFormatTag);
    fields.xRefFormat = format(kReferenceFormatTag);
    // Missing flags do not all read as false: listing separately and restarting the count under a
    // new parent are on unless the document says otherwise.
    fields.shouldAskForTitle = flag(kPromptForTitleTag, false);
    fields.shouldIncludeInTOC = flag(kIncludeInTOCTag, false);
    fields.listSeparatelyInTOC = flag(kListSeparatelyTag, true);
    fields.resetNumberingForParentLevel = flag(kResetNumberingTag, true);
    // Missing numbering reads as that of a new flow: arabic, from 1 in steps of 1.
    fields.numberingNotation = objectCast<const TQNumericNotationType>(coder.decodeObjectForKey(kNumberTypeTag).get());
    fields.firstIndex = integer(kNumberStartAtTag, 1);
    fields.indexIncrementation = integer(kNumberIncrementTag, 1);
    // Null when missing, which the constructor turns into the return prefix.
    fields.insertionPrefixType =
        objectCast<const TQAutotitleInsertionPrefixType>(coder.decodeObjectForKey(kInsertionPrefixTag).get());
    // The level is not known while reading, so a missing indent or margin gets 36, what a new flow
    // has at level 0.
    fields.continuationParagraphIndent = real(kIndentTag, kIndentStep);
    fields.continuationParagraphMargin = real(kMarginTag, kIndentStep);
    return makeRef<TQAutotitleFlow>(std::move(fields));
}

Ref<TQXMLObjectBuilding> TQAutotitleFlow::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = [] {
        // Formats share one builder and so do numbers. Flags, counts and indents are all read as
        // numbers, and withTQXMLCoder then takes the boolean, integer or floating value it wants.
        const Ref<TQXMLObjectBuilding> format = TQAutotitleFormat::xmlBuilder();
        const Ref<TQXMLObjectBuilding> number = numberXMLBuilder();
        TQXMLBuilderMap builders{
            {kNameTag, stringXMLBuilder()},
            {kNumberTypeTag, TQNumericNotationType::xmlBuilder()},
            {kInsertionPrefixTag, TQAutotitleInsertionPrefixType::xmlBuilder()},
        };
        for (const QString* tag :
             {&kMainFormatTag, &kMentionFormatTag, &kTOCFormatTag, &kOutlineFormatTag, &kReferenceFormatTag})
            builders.insert(*tag, format);
        for (const QString* tag : {&kPromptForTitleTag, &kNumberStartAtTag, &kNumberIncrementTag, &kResetNumberingTag,
                                   &kIncludeInTOCTag, &kListSeparatelyTag, &kIndentTag, &kMarginTag})
            builders.insert(*tag, number);
        // The finished table is moved into the builder and stays with it. Being a local static, it
        // is set up once, at the first call.
        return Ref<TQXMLObjectBuilding>(TQXMLObjectBuilder::forClass<TQAutotitleFlow>(std::move(builders)));
    }();
    return shared;
}

}  // namespace kavrit
