#include "model/strings/TQRangingAttributes.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrit {

using namespace modelstring_test;

namespace {

const QChar kPageBreak(TQPageStyleBreakCharacter);
const QChar kSectionBreak(TQSectionBreakCharacter);
const QChar kEOT(TQEndOfTextCharacter);

// A piece of text with one letter naming each level's attributes: paragraph ("paragraph-style" and
// a list level), section ("sectionStyleKey"), page range ("pageStyleKey") and character.
struct Piece {
    QString text;
    char paragraph, section, page, character;
};

Ref<const Dictionary> attributesOf(const Piece& p) {
    auto d = Dictionary::make();
    const auto letter = [](char c) { return box(QString(QLatin1Char(c))); };
    d->setObjectForKey(letter(p.paragraph), xml_paragraph_style);
    d->setObjectForKey(boxInt(p.paragraph), kListLevel);
    d->setObjectForKey(letter(p.section), kSectionStyleKey);
    d->setObjectForKey(letter(p.page), kPageStyleKey);
    d->setObjectForKey(letter(p.character), kCharacterStyleKey);
    return d;
}

Ref<AttributedString> build(std::initializer_list<Piece> pieces) {
    auto s = AttributedString::make();
    for (const Piece& p : pieces) append(*s, p.text, attributesOf(p));
    return s;
}

// One letter a character for the key's value ('-' when absent).
std::string letters(const AttributedString& s, const QString& key) {
    std::string out;
    for (std::uint64_t i = 0; i < s.length(); ++i) {
        const auto* v = s.attributesAtIndex(i)->valueForKey<String>(key);
        out += v ? v->string().toStdString() : std::string("-");
    }
    return out;
}

class RangingAttributes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
};

TEST_F(RangingAttributes, InsertedParagraphTakesTheSeedUpToItsBreak) {
    // "abcd" in A, with "XY\rZ" in B inserted after "ab".
    auto s = build(
        {{"ab", 'A', 'S', 'P', 'a'}, {"XY\rZ", 'B', 'T', 'Q', 'b'}, {QStringLiteral("cd") + kEOT, 'A', 'S', 'P', 'a'}});
    fixRangingAttributesInRangeDoPagesAndSections(*s, MakeRange(2, 4), false);
    EXPECT_EQ(letters(*s, xml_paragraph_style), "AAAAABBBB");
    // The list level belongs to the paragraph too; character, section and page attributes stay.
    EXPECT_EQ(s->attributesAtIndex(3)->intForKey(kListLevel), 'A');
    EXPECT_EQ(letters(*s, kCharacterStyleKey), "aabbbbaaa");
    EXPECT_EQ(letters(*s, kSectionStyleKey), "SSTTTTSSS");
}

TEST_F(RangingAttributes, ParagraphRepairCases) {
    struct Case {
        const char* name;
        Ref<AttributedString> s;
        Range range;
        const char* paragraphs;
    };
    const Case cases[] = {
        // No seed at offset 0: the inserted text's attributes cover its paragraph.
        {"insert at the start", build({{"XY", 'B', 'S', 'P', 'b'}, {QStringLiteral("abc") + kEOT, 'A', 'S', 'P', 'a'}}),
         MakeRange(0, 2), "BBBBBB"},
        // An empty range repairs its paragraph from the range's start to the paragraph's end.
        {"empty range",
         build(
             {{"a", 'A', 'S', 'P', 'a'}, {"b", 'B', 'S', 'P', 'a'}, {QStringLiteral("c") + kEOT, 'C', 'S', 'P', 'a'}}),
         MakeRange(2, 0), "ABBB"},
        // After a paragraph break there is no seed; each paragraph keeps its first character's.
        {"after a break",
         build({{"a\r", 'A', 'S', 'P', 'a'},
                {"bc", 'B', 'S', 'P', 'a'},
                {QStringLiteral("d") + kEOT, 'C', 'S', 'P', 'a'}}),
         MakeRange(2, 1), "AABBBB"},
        // The paragraph that begins exactly at the range's end is repaired too.
        {"paragraph at the range's end",
         build({{"ab\r", 'A', 'S', 'P', 'a'},
                {"c", 'B', 'S', 'P', 'a'},
                {QStringLiteral("d") + kEOT, 'C', 'S', 'P', 'a'}}),
         MakeRange(1, 2), "AAABBB"},
    };
    for (const Case& c : cases) {
        fixRangingAttributesInRangeDoPagesAndSections(*c.s, c.range, false);
        EXPECT_EQ(letters(*c.s, xml_paragraph_style), c.paragraphs) << c.name;
    }
}

TEST_F(RangingAttributes, ReferenceStringSeedsTheFragment) {
    auto fragment = build({{QStringLiteral("xy\rz") + kEOT, 'B', 'T', 'Q', 'b'}});
    const auto reference = build({{"ab", 'A', 'S', 'P', 'a'}, {QStringLiteral("c") + kEOT, 'C', 'U', 'R', 'c'}});
    fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(*fragment, MakeRange(0, 5), true,
                                                                             reference.get(), 2);
    EXPECT_EQ(letters(*fragment, xml_paragraph_style), "AAABB");
    EXPECT_EQ(letters(*fragment, kSectionStyleKey), "SSSSS");
    EXPECT_EQ(letters(*fragment, kPageStyleKey), "PPPPP");
}

TEST_F(RangingAttributes, SectionAndPageRepair) {
    struct Case {
        const char* name;
        Ref<AttributedString> s;
        Range range;
        bool doPagesAndSections;
        const char *sections, *pages;
    };
    const Case cases[] = {
        // The range ends inside a section whose following text differs: the held section attributes
        // run on to the section break; the next section keeps its own.
        {"tail to the section break",
         build({{"ab\r", 'A', 'S', 'P', 'a'},
                {QStringLiteral("cd") + kSectionBreak, 'B', 'T', 'P', 'a'},
                {QStringLiteral("ef") + kEOT, 'C', 'U', 'P', 'a'}}),
         MakeRange(0, 2), true, "SSSSSSUUU", "PPPPPPPPP"},
        // Without the flag only paragraphs are repaired.
        {"paragraphs only",
         build({{"ab\r", 'A', 'S', 'P', 'a'},
                {QStringLiteral("cd") + kSectionBreak, 'B', 'T', 'Q', 'a'},
                {QStringLiteral("ef") + kEOT, 'C', 'U', 'R', 'a'}}),
         MakeRange(0, 2), false, "SSSTTTUUU", "PPPQQQRRR"},
        // A section break before the range seeds the page attributes only.
        {"after a section break",
         build({{QStringLiteral("a") + kSectionBreak, 'A', 'S', 'P', 'a'},
                {QStringLiteral("b") + kEOT, 'B', 'T', 'Q', 'b'}}),
         MakeRange(2, 1), true, "SSTT", "PPPP"},
        // A page-style break before the range seeds nothing.
        {"after a page break",
         build({{QStringLiteral("a") + kPageBreak, 'A', 'S', 'P', 'a'},
                {QStringLiteral("b") + kEOT, 'B', 'T', 'Q', 'b'}}),
         MakeRange(2, 1), true, "SSTT", "PPQQ"},
        // Inside a page range the text before wins for section and page alike.
        {"joined text",
         build({{"a", 'A', 'S', 'P', 'a'},
                {QStringLiteral("b\r"), 'B', 'T', 'Q', 'b'},
                {QStringLiteral("c") + kEOT, 'C', 'U', 'R', 'c'}}),
         MakeRange(1, 2), true, "SSSSS", "PPPPP"},
        // A page-style break inside the range closes the first page range and section; the next
        // page range takes its own first character's attributes.
        {"page break inside the range",
         build({{"a", 'A', 'S', 'P', 'a'},
                {QStringLiteral("b") + kPageBreak + QStringLiteral("c"), 'B', 'T', 'Q', 'b'},
                {QStringLiteral("d") + kEOT, 'C', 'U', 'R', 'c'}}),
         MakeRange(1, 3), true, "SSSTTT", "PPPQQQ"},
    };
    for (const Case& c : cases) {
        fixRangingAttributesInRangeDoPagesAndSections(*c.s, c.range, c.doPagesAndSections);
        EXPECT_EQ(letters(*c.s, kSectionStyleKey), c.sections) << c.name;
        EXPECT_EQ(letters(*c.s, kPageStyleKey), c.pages) << c.name;
    }
}

TEST_F(RangingAttributes, RangeOutsideTheStringRaises) {
    auto s = build({{QStringLiteral("ab") + kEOT, 'A', 'S', 'P', 'a'}});
    EXPECT_THROW(fixRangingAttributesInRangeDoPagesAndSections(*s, MakeRange(2, 5), true), Exception);
}

TEST_F(RangingAttributes, MatchingTheWholeString) {
    auto s = build({{"ab\r", 'A', 'S', 'P', 'a'}, {QStringLiteral("c") + kEOT, 'B', 'T', 'Q', 'b'}});
    s->addAttributeValueRange(xml_alignment, box("centre"), MakeRange(3, 1));
    const Dictionary d{{xml_paragraph_style, box("Z")}, {kSectionStyleKey, box("Y")}, {kCharacterStyleKey, box("x")}};
    matchRangingAttributesWithDict(*s, d);
    EXPECT_EQ(letters(*s, xml_paragraph_style), "ZZZZZ");
    EXPECT_EQ(letters(*s, kSectionStyleKey), "YYYYY");
    EXPECT_EQ(letters(*s, kPageStyleKey), "-----");
    EXPECT_EQ(letters(*s, xml_alignment), "-----");
    EXPECT_EQ(letters(*s, kCharacterStyleKey), "aaabb");
    EXPECT_FALSE(s->attributesAtIndex(0)->containsKey(kListLevel));
}

TEST_F(RangingAttributes, ReplacingAGroupRemovesTheKeysTheDictionaryLacks) {
    auto s = build({{QStringLiteral("abc") + kEOT, 'A', 'S', 'P', 'a'}});
    replaceAttributesFromGroupWithAttributesRange(*s, {xml_paragraph_style, kListLevel},
                                                  Dictionary{{xml_paragraph_style, box("B")}}, MakeRange(1, 2));
    EXPECT_EQ(letters(*s, xml_paragraph_style), "ABBA");
    EXPECT_TRUE(s->attributesAtIndex(0)->containsKey(kListLevel));
    EXPECT_FALSE(s->attributesAtIndex(1)->containsKey(kListLevel));
    EXPECT_EQ(letters(*s, kSectionStyleKey), "SSSS");
}

class FakeSectionAttributes final : public TQEffectiveSectionAttributes {
public:
    explicit FakeSectionAttributes(QString style) : style(std::move(style)) {}
    const QString style;
};

class FakePageAttributes final : public TQEffectivePageAttributes {
public:
    explicit FakePageAttributes(QString style) : style(std::move(style)) {}
    ObjectRef spreadPartAttributesForPageType(int pageType) const override { return boxInt(pageType); }
    const QString style;
};

class FakeLayoutServices final : public TQLayoutServices {
public:
    Ref<const TQEffectiveSectionAttributes> makeEffectiveSectionAttributes(const Dictionary& a) const override {
        return makeRef<FakeSectionAttributes>(a.stringForKey(kSectionStyleKey));
    }
    Ref<const TQEffectivePageAttributes> makeEffectivePageAttributes(const Dictionary& a) const override {
        return makeRef<FakePageAttributes>(a.stringForKey(kPageStyleKey));
    }
};

TEST_F(RangingAttributes, EffectiveAttributesComeFromTheLayout) {
    auto s = build({{"ab", 'A', 'S', 'P', 'a'}, {QStringLiteral("c") + kEOT, 'B', 'T', 'Q', 'b'}});
    Ref<const TQEffectiveSectionAttributes> section;
    Ref<const TQEffectivePageAttributes> page;
    {
        const ScopedHook noLayout(TQLayoutServices::servicesHook());
        EXPECT_THROW(effectiveSectionAttributesAt(*s, 0), Exception);
    }
    {
        const FakeLayoutServices layout;
        const ScopedHook<const TQLayoutServices*> layoutHook(TQLayoutServices::servicesHook(), &layout);
        section = effectiveSectionAttributesAt(*s, 2);
        page = effectivePageAttributesAt(*s, 1);
    }
    ASSERT_TRUE(section && page);
    EXPECT_EQ(static_cast<const FakeSectionAttributes&>(*section).style, "T");
    EXPECT_EQ(static_cast<const FakePageAttributes&>(*page).style, "P");
}

}  // namespace

}  // namespace kavrit
