#include "model/strings/TQModelString.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

const QChar kPageBreak(TQPageStyleBreakCharacter);
const QChar kSectionBreak(TQSectionBreakCharacter);
const QChar kEOT(TQEndOfTextCharacter);

class ModelString : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
};

TEST_F(ModelString, UnitEnds) {
    const QString para = QStringLiteral("a\rb");
    struct Case {
        QString text;
        std::uint64_t offset;
        std::uint64_t paragraphEnd;
        char16_t last;
    };
    const Case cases[] = {
        {QStringLiteral("ab"), 0, 2, TQEndOfTextCharacter},
        {para, 0, 2, u'\r'},
        {para, 1, 2, u'\r'},
        {para, 2, 3, TQEndOfTextCharacter},
        {QStringLiteral("ab") + kSectionBreak + QStringLiteral("c"), 0, 3, TQSectionBreakCharacter},
        {QStringLiteral("a\x0c") + QStringLiteral("b"), 0, 2, 0x0C},
        {QStringLiteral("ab"), 2, 2, TQEndOfTextCharacter},
    };
    for (const Case& c : cases) {
        char16_t last = 0;
        EXPECT_EQ(findParagraphEnd(c.text, c.offset, &last), c.paragraphEnd) << qPrintable(c.text);
        EXPECT_EQ(last, c.last);
    }

    const QString sections =
        QStringLiteral("ab") + kSectionBreak + QStringLiteral("cd") + kPageBreak + QStringLiteral("ef") + kEOT;
    EXPECT_EQ(findSectionEnd(sections, 0), 3u);
    EXPECT_EQ(findSectionEnd(sections, 3), 6u);
    EXPECT_EQ(findSectionEnd(sections, 6), sections.size());
    EXPECT_EQ(findPageRangeEnd(sections, 0), 6u);
    EXPECT_EQ(findPageRangeEnd(sections, 6), sections.size());
}

TEST_F(ModelString, EndOfText) {
    EXPECT_FALSE(hasEOT(QString()));
    EXPECT_FALSE(hasEOT(QStringLiteral("ab")));
    EXPECT_TRUE(hasEOT(QStringLiteral("ab") + kEOT));
    EXPECT_TRUE(hasEOT(QStringLiteral("ab") + QChar(0xF41A)));
    EXPECT_TRUE(hasEOT(QStringLiteral("ab") + QChar(0xF41B)));
}

TEST_F(ModelString, NewTextEndsWithEndOfTextAndCarriesTheDefaultAttributes) {
    FakeStyleSet set;
    const auto s = kavritAttributedStringWithPlainStringStyleSet(QStringLiteral("Hello\rworld"), set,
                                                                 TQParagraphDirection::leftToRight(), nullptr,
                                                                 {.pageAndSection = true, .paragraph = true});
    EXPECT_EQ(s->string(), QStringLiteral("Hello\rworld") + kEOT);
    EXPECT_EQ(s->runCount(), 1u);
    const auto attributes = s->attributesAtIndex(s->length() - 1);
    EXPECT_EQ(attributes->count(), 6u);
    EXPECT_EQ(attributes->rawObjectForKey(kCharacterStyleKey), set.character.get());
    EXPECT_EQ(attributes->rawObjectForKey(kPageStyleKey), set.page.get());

    const auto empty =
        kavritAttributedStringWithPlainStringStyleSet(QString(), set, TQParagraphDirection::leftToRight(), nullptr, {});
    EXPECT_EQ(empty->string(), QString(kEOT));
    EXPECT_EQ(empty->attributesAtIndex(0)->count(), 1u);
}

TEST_F(ModelString, EmptyModelString) {
    const auto cs = style("cs");
    const auto ps = style("ps");
    const auto s = emptyKavritAttributedStringWithCharacterStyleParagraphStyleDirection(
        cs, ps, TQParagraphDirection::rightToLeft());
    EXPECT_EQ(s->string(), QString(kEOT));
    const auto attributes = s->attributesAtIndex(0);
    EXPECT_EQ(attributes->count(), 3u);
    EXPECT_EQ(attributes->rawObjectForKey(xml_paragraph_style), ps.get());
    EXPECT_EQ(attributes->rawObjectForKey(kCharacterStyleKey), cs.get());
    EXPECT_EQ(attributes->rawObjectForKey(xml_direction), TQParagraphDirection::rightToLeft());
}

// "x" then three placeholders of citation A, one of an equal-looking citation B, then "y".
class InlineExtents : public ModelString {
protected:
    void SetUp() override {
        s = AttributedString::make(QStringLiteral("x"));
        const QString three(3, QChar(TQCitationCharacter));
        append(*s, three, attrs({{kInlineExternalCitationKey, a}}));
        append(*s, QString(QChar(TQCitationCharacter)), attrs({{kInlineExternalCitationKey, b}}));
        append(*s, QStringLiteral("y") + kEOT);
    }
    Ref<const TQExternalCitation> a = makeCitation(AttributedString::make(QStringLiteral("abc")));
    Ref<const TQExternalCitation> b = makeCitation(AttributedString::make(QStringLiteral("d")));
    Ref<AttributedString> s;
};

TEST_F(InlineExtents, ExtentCoversTheSameObjectOnly) {
    for (std::uint64_t i = 1; i <= 3; ++i) EXPECT_EQ(getCitationRangeAtOffset(*s, i), MakeRange(1, 3)) << i;
    EXPECT_EQ(getCitationRangeAtOffset(*s, 4), MakeRange(4, 1));
    EXPECT_EQ(rangeOfVariableLengthInlineAtOffset(*s, 2), MakeRange(1, 3));
    EXPECT_EQ(rangeOfVariableLengthInlineAtOffset(*s, 0), MakeRange(0, 0));
    EXPECT_EQ(getHyperlinkRangeAtOffset(*s, 5), MakeRange(5, 0));
}

TEST_F(InlineExtents, EqualButDistinctObjectsAreTwoInlines) {
    auto twin = makeCitation(AttributedString::make(QStringLiteral("d")));
    auto t = AttributedString::make(QString(2, QChar(TQHyperlinkCharacter)));
    const auto link = makeHyperlink(QStringLiteral("ab"));
    const auto other = makeHyperlink(QStringLiteral("ab"));
    t->addAttributeValueRange(kHyperlinkKey, link, MakeRange(0, 1));
    t->addAttributeValueRange(kHyperlinkKey, other, MakeRange(1, 1));
    EXPECT_EQ(getHyperlinkRangeAtOffset(*t, 0), MakeRange(0, 1));
    EXPECT_EQ(getHyperlinkRangeAtOffset(*t, 1), MakeRange(1, 1));
}

TEST_F(ModelString, TrackedInsertionRanges) {
    auto s = AttributedString::make(QStringLiteral("ab"));
    const auto insertion = box("insertion");
    append(*s, QStringLiteral("cd"), attrs({{kCharacterInsertionKey, insertion}, {kMarkerKey, box("m")}}));
    append(*s, QStringLiteral("ef"), attrs({{kCharacterInsertionKey, insertion}}));
    append(*s, QString(kEOT));
    EXPECT_EQ(rangeOfInsertionAtOffset(*s, 3), MakeRange(2, 4));
    EXPECT_EQ(rangeOfInsertionAtOffset(*s, 0), MakeRange(0, 2));
    EXPECT_EQ(rangeOfDeletionAtOffset(*s, 3), MakeRange(0, 7));
}

TEST_F(ModelString, ListBoundaries) {
    auto s = AttributedString::make(QStringLiteral("intro\r"));
    append(*s, QStringLiteral("one\r"), attrs({{kListLevel, boxInt(1)}}));
    append(*s, QStringLiteral("two\r"), attrs({{kListLevel, boxInt(2)}}));
    append(*s, QStringLiteral("after") + kEOT);
    bool isListEnd = true;
    EXPECT_EQ(findListEndOrStart(*s, 2, &isListEnd), 6u);
    EXPECT_FALSE(isListEnd);
    EXPECT_EQ(findListEndOrStart(*s, 7, &isListEnd), 14u);
    EXPECT_TRUE(isListEnd);
    EXPECT_EQ(findListEndOrStart(*s, 15, &isListEnd), s->length());
    EXPECT_FALSE(isListEnd);
    EXPECT_EQ(findListEndOrStart(*s, 99, &isListEnd), 99u);
}

TEST_F(ModelString, RelatedStylesOfAString) {
    const auto cs = style("cs");
    const auto ps = style("ps");
    const auto ls = style("ls");
    const auto levelOverride = style("override");
    const auto unlisted = style("unlisted list style");
    const auto citationStyle = style("citation cs");
    const auto citation =
        makeCitation(AttributedString::make(QStringLiteral("abc"), attrs({{kCharacterStyleKey, citationStyle}})));
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{});
    auto s = AttributedString::make(
        QStringLiteral("a"), attrs({{kCharacterStyleKey, cs}, {xml_paragraph_style, ps}, {kListStyleKey, unlisted}}));
    append(*s, QStringLiteral("b"),
           attrs({{kListLevel, boxInt(1)}, {kListStyleKey, ls}, {kListAttributeOverride_2, levelOverride}}));
    append(*s, QString(3, QChar(TQCitationCharacter)), attrs({{kInlineExternalCitationKey, citation}}));
    append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*s, QString(kEOT));

    LogCapture log;
    StyleRecorder recorder;
    addRelatedStylesToStyleSetDoPagesAndSections(*s, recorder.asStyleSet(), true);
    EXPECT_EQ(recorder.added, (std::vector<const Object*>{cs.get(), ps.get(), ls.get(), levelOverride.get(),
                                                          citationStyle.get(), table.get()}));
    EXPECT_EQ(log.messages(),
              QStringList{QStringLiteral("addRelatedStylesToStyleSet: doPagesAndSections not supported yet")});
}

// The styles of the style model are reached as such, not only values that hold styles.
TEST_F(ModelString, RelatedStylesOfRealStylesGoIntoTheSet) {
    const Ref<TQCharacterStyle> cs = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body text"));
    const Ref<TQParagraphStyle> ps = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
    auto s = AttributedString::make(QStringLiteral("ab") + kEOT,
                                    attrs({{kCharacterStyleKey, ObjectRef(cs)}, {xml_paragraph_style, ObjectRef(ps)}}));
    TQStyleSet set(QStringLiteral("Set"));
    addRelatedStylesToStyleSetDoPagesAndSections(*s, &set, false);
    EXPECT_TRUE(set.containsCharacterStyle(*cs));
    EXPECT_TRUE(set.containsParagraphStyle(*ps));
}

TEST_F(ModelString, ListRemovalOverARangeTakesTheStartAtKeysToo) {
    auto s =
        AttributedString::make(QStringLiteral("ab") + kEOT,
                               attrs({{kListStartAt_3, boxInt(4)}, {kListLevel, boxInt(3)}, {kMarkerKey, box("m")}}));
    removeListAttributesInRangeRemoveLevel(*s, MakeRange(0, 1), false);
    EXPECT_EQ(s->attributesAtIndex(0)->allKeys(), (std::vector<QString>{kListLevel, kMarkerKey}));
    removeListAttributesInRangeRemoveLevel(*s, MakeRange(0, 1), true);
    EXPECT_EQ(s->attributesAtIndex(0)->allKeys(), std::vector<QString>{kMarkerKey});
    EXPECT_EQ(s->attributesAtIndex(1)->count(), 3u);
}

TEST_F(ModelString, InlineRemovalKeepsTrackedChangesAndAnnotations) {
    auto s = AttributedString::make(QStringLiteral("a") + kEOT, attrs({{kHyperlinkKey, box("h")},
                                                                       {kCharacterSpellingKey, box("sp")},
                                                                       {kCharacterInsertionKey, box("i")},
                                                                       {kAnnotationsKey, Set::make()}}));
    removeInlineAttributesInRange(*s, MakeRange(0, 2));
    EXPECT_EQ(s->attributesAtIndex(0)->allKeys(), (std::vector<QString>{kCharacterInsertionKey, kAnnotationsKey}));
}

TEST_F(ModelString, StrippingKeepsOnlyVariations) {
    const auto variation = box("bold");
    auto s = AttributedString::make(QStringLiteral("ab"),
                                    attrs({{kCharacterStyleVariationKey, variation}, {kMarkerKey, box("m")}}));
    append(*s, QStringLiteral("cd"), attrs({{kMarkerKey, box("m")}}));
    append(*s, QString(kEOT), attrs({{kMarkerKey, box("m")}}));
    stripAllAttributesExceptVariationsInRange(*s, MakeRange(0, 4));
    EXPECT_EQ(s->attributesAtIndex(0)->allKeys(), std::vector<QString>{kCharacterStyleVariationKey});
    EXPECT_EQ(s->attributesAtIndex(0)->rawObjectForKey(kCharacterStyleVariationKey), variation.get());
    EXPECT_TRUE(s->attributesAtIndex(2)->isEmpty());
    EXPECT_EQ(s->attributesAtIndex(4)->count(), 1u);
}

TEST_F(ModelString, MatchingRangingAttributesRemovesWhatTheDictionaryLacks) {
    auto s = AttributedString::make(QStringLiteral("ab") + kEOT, attrs({{xml_paragraph_style, box("old")},
                                                                        {xml_alignment, box("centre")},
                                                                        {kListLevel, boxInt(1)},
                                                                        {xml_continuation_level, boxInt(1)},
                                                                        {kSectionStyleKey, box("ss")},
                                                                        {kCharacterStyleKey, box("cs")}}));
    matchParagraphRangingAttributesWithDictRange(*s, Dictionary{{xml_paragraph_style, box("new")}}, MakeRange(0, 3));
    EXPECT_TRUE(s->attributesAtIndex(0)->isEqual(
        Dictionary{{xml_paragraph_style, box("new")}, {kSectionStyleKey, box("ss")}, {kCharacterStyleKey, box("cs")}}));
    matchSectionRangingAttributesWithDictRange(*s, Dictionary{{kSectionTagKey, box("tag")}}, MakeRange(0, 3));
    EXPECT_FALSE(s->attributesAtIndex(0)->containsKey(kSectionStyleKey));
    EXPECT_TRUE(s->attributesAtIndex(0)->containsKey(kSectionTagKey));
}

// Two paragraphs of one page range and section: "ab\r" with A attributes, "cd" + EOT with B.
class FixRangingAt : public ModelString {
protected:
    static Ref<const Dictionary> unit(const char* which) {
        return attrs({{xml_paragraph_style, box(which)},
                      {kSectionStyleKey, box(which)},
                      {kPageStyleKey, box(which)},
                      {kSectionTagKey, box("tag")},
                      {kCharacterStyleKey, box(which)}});
    }
    static Ref<AttributedString> make(const QString& first, const QString& second) {
        auto s = AttributedString::make(first, unit("A"));
        append(*s, second, unit("B"));
        return s;
    }
    static QString valueAt(const AttributedString& s, const QString& key, std::uint64_t i) {
        const auto* v = s.attributesAtIndex(i)->valueForKey<String>(key);
        return v ? v->string() : QStringLiteral("-");
    }
};

TEST_F(FixRangingAt, TheUnitAfterAnEditTakesTheAttributesBefore) {
    struct Case {
        const char* name;
        QString first, second;
        std::uint32_t mask;
        const char *paragraph, *section, *page, *tag;
    };
    const Case cases[] = {
        // No break between the halves: one paragraph, section and page range.
        {"all", "ab", "cd\x03", 7, "A", "A", "A", "tag"},
        {"paragraph only", "ab", "cd\x03", kTQParagraphBreakMask, "A", "B", "B", "tag"},
        {"page only", "ab", "cd\x03", kTQPageRangeBreakMask, "B", "B", "A", "tag"},
        // A paragraph break: sections and pages are still joined.
        {"after a paragraph break", "ab\r", "cd\x03", 7, "B", "A", "A", "tag"},
        // A section break: the section tag does not repeat; the page range goes on.
        {"after a section break", QStringLiteral("ab") + kSectionBreak, "cd\x03", 7, "B", "B", "A", "-"},
        // A page-style break ends everything.
        {"after a page break", QStringLiteral("ab") + kPageBreak, "cd\x03", 7, "B", "B", "B", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = make(c.first, c.second);
        const std::uint64_t offset = c.first.size();
        fixRangingAttributesAtPossibleBreakCharacters(*s, offset, c.mask);
        for (std::uint64_t i = offset; i < s->length(); ++i) {
            EXPECT_EQ(valueAt(*s, xml_paragraph_style, i), QString::fromUtf8(c.paragraph)) << i;
            EXPECT_EQ(valueAt(*s, kSectionStyleKey, i), QString::fromUtf8(c.section)) << i;
            EXPECT_EQ(valueAt(*s, kPageStyleKey, i), QString::fromUtf8(c.page)) << i;
            EXPECT_EQ(valueAt(*s, kSectionTagKey, i), QString::fromUtf8(c.tag)) << i;
            EXPECT_EQ(valueAt(*s, kCharacterStyleKey, i), QStringLiteral("B")) << i;
        }
    }
}

TEST_F(FixRangingAt, OffsetZeroAndTheEndChangeNothing) {
    for (std::uint64_t offset : {std::uint64_t(0), std::uint64_t(5), std::uint64_t(9)}) {
        auto s = make(QStringLiteral("ab"), QStringLiteral("cd") + kEOT);
        const auto before = makeRef<AttributedString>(*s);
        fixRangingAttributesAtPossibleBreakCharacters(*s, offset, 7);
        EXPECT_TRUE(s->isEqualToAttributedString(*before)) << offset;
    }
}

TEST_F(ModelString, FloatingElementsAreDuplicatedOverTheRange) {
    const auto elements = makeRef<FakeFloatingElements>();
    auto s = AttributedString::make(QStringLiteral("abcd") + kEOT, attrs({{kFloatingElementsKey, elements}}));
    duplicateFloatingElementsOnRange(*s, MakeRange(1, 2));
    const auto* copy = s->attributesAtIndex(1)->valueForKey<FakeFloatingElements>(kFloatingElementsKey);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->generation, 1);
    EXPECT_EQ(s->attributesAtIndex(2)->rawObjectForKey(kFloatingElementsKey), copy);
    EXPECT_EQ(s->attributesAtIndex(3)->rawObjectForKey(kFloatingElementsKey), elements.get());

    removeFloatingElementsFromRange(*s, MakeRange(0, 2));
    EXPECT_FALSE(s->attributesAtIndex(1)->containsKey(kFloatingElementsKey));

    auto plain = AttributedString::make(QStringLiteral("ab") + kEOT);
    duplicateFloatingElementsOnRange(*plain, MakeRange(0, 2));
    EXPECT_EQ(plain->runCount(), 1u);
    EXPECT_TRUE(plain->attributesAtIndex(0)->isEmpty());
}

TEST(ModelStringDeepEquality, ObjectsOrNils) {
    const auto a = box("a");
    EXPECT_TRUE(TQObjectsOrNilsDeeplyEqual(nullptr, nullptr, false));
    EXPECT_FALSE(TQObjectsOrNilsDeeplyEqual(nullptr, a.get(), false));
    EXPECT_FALSE(TQObjectsOrNilsDeeplyEqual(a.get(), nullptr, true));
    EXPECT_TRUE(TQObjectsOrNilsDeeplyEqual(a, box("a"), false));
    EXPECT_FALSE(TQObjectsOrNilsDeeplyEqual(a, box("b"), false));
}

}  // namespace

}  // namespace kavrit
