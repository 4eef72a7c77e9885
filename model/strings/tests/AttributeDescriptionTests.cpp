/*
 * Checks the readable texts made from attribute dictionaries at character, paragraph, list,
 * section and page level. A describe function follows a key list, turns a key that is present into
 * its name, in many cases with a colon and the value's text, and joins the entries with a
 * separator and a closing terminator. Value texts come from the object itself or from a number
 * format, and the helpers for both are also tested alone. Tables of cases cover the wording of
 * single entries.
 */
#include "model/strings/TQAttributeDescriptions.h"

#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQTextLanguage.h"
#include "model/vocabulary/tests/PrivateDefaults.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit {

namespace {

// Stands for a kind that describes itself (a font, a style).
class DescribedValue final : public Object, public TQStringDescribing {
public:
    explicit DescribedValue(QString text) : text_(std::move(text)) {}
    QString stringDescription() const override { return text_; }
    // Differs from stringDescription, so a result that picked up the debugging text would fail the
    // comparison.
    QString description() const override { return QStringLiteral("<DescribedValue>"); }

private:
    QString text_;
};

ObjectRef described(const QString& text) { return makeRef<DescribedValue>(text); }
ObjectRef number(double v) { return Number::withDouble(v); }
ObjectRef string(const QString& s) { return makeRef<String>(s); }
ObjectRef yes() { return ObjectRef(TQBool::yes()); }

const QString kSep = QStringLiteral(", ");
const QString kEnd = QStringLiteral(".");

TEST(AttributeDescription, CharacterEntriesFollowTheKeyListNotTheDictionary) {
    Dictionary d;
    // The size goes in first, yet the font comes out first. The separator stands between entries,
    // the terminator once after the last.
    d.setObjectForKey(number(12), kCharacterMainSizeKey);
    d.setObjectForKey(described(QStringLiteral("Helvetica Bold")), kCharacterMainFontKey);
    EXPECT_EQ(describeCharacterAttributesWithSeperator(d, kSep, kEnd),
              QStringLiteral("Font: Helvetica Bold, Font size: 12.0 pt."));
    // Neither separator nor terminator.
    EXPECT_EQ(describeCharacterAttributesWithSeperator(d, {}, {}),
              QStringLiteral("Font: Helvetica BoldFont size: 12.0 pt"));
}

TEST(AttributeDescription, EmptyOrHiddenOnlyDictionariesGiveEmptyText) {
    const Dictionary empty;
    // The terminator is passed but must not show up: without an entry the result is really empty
    // and not a lone full stop.
    EXPECT_EQ(describeCharacterAttributesWithSeperator(empty, kSep, kEnd), QString());
    EXPECT_EQ(describeParagraphAttributesWithSeperator(empty, kSep, kEnd), QString());
    EXPECT_EQ(describeListAttributesWithSeperator(empty, kSep, kEnd), QString());
    EXPECT_EQ(describeSectionAttributesWithSeperator(empty, kSep, kEnd), QString());
    EXPECT_EQ(describePageAttributesWithSeperator(empty, kSep, kEnd), QString());

    // These keys are present but left out of the text, so the page counts as having no entry and
    // the terminator is dropped as well.
    Dictionary page;
    page.setObjectForKey(string(QStringLiteral("boxes")), kFloatingElementsKey);
    page.setObjectForKey(number(30), kOddHeaderHeightOverride);
    page.setObjectForKey(number(30), kFirstPageFooterHeightOverride);
    EXPECT_EQ(describePageAttributesWithSeperator(page, kSep, kEnd), QString());

    Dictionary section;
    section.setObjectForKey(string(QStringLiteral("tag")), kSectionTagKey);
    EXPECT_EQ(describeSectionAttributesWithSeperator(section, kSep, kEnd), QString());
}

TEST(AttributeDescription, KeyWithoutNameShowsAsUnknown) {
    Dictionary d;
    d.setObjectForKey(string(QStringLiteral("en")), kCharacterLanguageKey_deprecated);
    EXPECT_EQ(describeCharacterAttributesWithSeperator(d, kSep, {}), QStringLiteral("Unknown: en"));

    // Names and formats are looked up separately. Key b has a format but no name, so 2.5 becomes
    // "Unknown: 2 units", as %d cuts the fraction. Key c is in the dictionary but not in the list,
    // z is in the list but not in the dictionary, and neither leaves a trace.
    const TQAttributeTextTable names{{QStringLiteral("a"), QStringLiteral("A")}};
    const TQAttributeTextTable formats{{QStringLiteral("b"), QStringLiteral("%d units")}};
    Dictionary g;
    g.setObjectForKey(number(2.5), QStringLiteral("b"));
    g.setObjectForKey(string(QStringLiteral("x")), QStringLiteral("a"));
    g.setObjectForKey(string(QStringLiteral("not listed")), QStringLiteral("c"));
    EXPECT_EQ(describeAttributesFromList(g, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("z")}, names,
                                         formats, QStringLiteral("; "), QStringLiteral("!")),
              QStringLiteral("A: x; Unknown: 2 units!"));
}

TEST(AttributeDescription, NumberFormatsNameOnlyKeysAndValueTexts) {
    struct Case {
        const char* label;
        QString (*describe)(const Dictionary&, const QString&, const QString&);
        QString key;
        ObjectRef value;
        QString expected;
    };
    // A name-only key drops its value: yes under kLineNumbering gives just "Line Numbering", while
    // yes under kBalanceColumnOverride gives "Balance columns: On". Numbers take the form that
    // belongs to their key, so 5.9 as a start value is cut to 5 and 80 as a scale becomes 80.0%.
    // The blank at the end of the whitespace limit is part of the expected text; trimming the
    // result would break that row.
    const Case cases[] = {
        {"start at is a whole number", describeSectionAttributesWithSeperator, kLineNumberingStartAt, number(5),
         QStringLiteral("Line Numbering start: 5")},
        {"start at truncates", describeSectionAttributesWithSeperator, kLineNumberingStartAt, number(5.9),
         QStringLiteral("Line Numbering start: 5")},
        {"columns", describeSectionAttributesWithSeperator, kColumnCountOverride, number(2),
         QStringLiteral("Columns: 2")},
        {"line numbering is name only", describeSectionAttributesWithSeperator, kLineNumbering, yes(),
         QStringLiteral("Line Numbering")},
        {"percent", describeCharacterAttributesWithSeperator, kCharacterSecondaryFontScaleKey, number(80),
         QStringLiteral("Secondary font Scale: 80.0%")},
        {"trailing blank kept", describeParagraphAttributesWithSeperator, xml_whitespace_compression_limit, number(50),
         QStringLiteral("Whitespace compression limit: 50.0% ")},
        {"tabs are name only", describeParagraphAttributesWithSeperator, xml_tab_stops, described("Regular 10.0"),
         QStringLiteral("Tabs")},
        {"a text value", describeParagraphAttributesWithSeperator, xml_paragraph_style, described("Body"),
         QStringLiteral("Style: Body")},
        {"list start at", describeListAttributesWithSeperator, kListStartAt_3, number(4),
         QStringLiteral("Level 3 start at: 4")},
        {"list level override", describeListAttributesWithSeperator, kListAttributeOverride_9,
         described("Symbol type: 1"), QStringLiteral("Level 9: Symbol type: 1")},
        {"enum value", describeSectionAttributesWithSeperator, kBalanceColumnOverride, yes(),
         QStringLiteral("Balance columns: On")},
        {"colour", describeCharacterAttributesWithSeperator, kCharacterColorKey, TQColorValue::withRGBA(1, 0, 0),
         QStringLiteral("Fill colour: red")},
        {"restart origin has no unit", describePageAttributesWithSeperator, kPageNumberingRestartOrigin, number(3),
         QStringLiteral("Start at: 3")},
        {"margins and orientation", describePageAttributesWithSeperator, kMarginsAndOrientationOverride, described("x"),
         QStringLiteral("Margins and Orientation")},
        {"first-page background colour", describePageAttributesWithSeperator, kFirstPageBackgroundColor,
         TQColorValue::withWhiteAlpha(1), QStringLiteral("First page background color: white")},
        {"first-page background image", describePageAttributesWithSeperator, kFirstPageBackgroundImage,
         described("image"), QStringLiteral("First page background image")},
        {"first-page footer text", describePageAttributesWithSeperator, kFirstPageFooterTextOverride, described("text"),
         QStringLiteral("First footer text")},
        {"automatic height", describePageAttributesWithSeperator, kEvenFooterAutoHeightOverride, yes(),
         QStringLiteral("Even footer automatic height: On")},
    };
    for (const Case& c : cases) {
        // A new dictionary per row holds one entry, so the separator can't appear, and with an
        // empty terminator the expected text is the bare entry.
        Dictionary d;
        d.setObjectForKey(c.value, c.key);
        EXPECT_EQ(c.describe(d, kSep, {}), c.expected) << c.label;
    }
}

TEST(AttributeDescription, PageAutomaticHeightsAreShownUnderTheirOwnNames) {
    Dictionary d;
    for (const QString& key :
         {kOddHeaderAutoHeightOverride, kOddFooterAutoHeightOverride, kEvenHeaderAutoHeightOverride,
          kFirstPageHeaderAutoHeightOverride, kFirstPageFooterAutoHeightOverride})
        d.setObjectForKey(yes(), key);
    const QString text = describePageAttributesWithSeperator(d, QStringLiteral("|"), {});
    EXPECT_FALSE(text.contains(QStringLiteral("Unknown"))) << text.toStdString();
    // Five keys give five entries and thus four separators; a skipped key would lower the count.
    EXPECT_EQ(text.count(QLatin1Char('|')), 4);
}

TEST(AttributeDescription, ValueTextOfTextsLanguagesAndOtherObjects) {
    EXPECT_EQ(TQAttributeValueStringDescription(String(QStringLiteral("abc"))), QStringLiteral("abc"));
    auto language = makeRef<TQTextLanguage>(QStringLiteral("Deutsch"), QStringLiteral("de"), 0x44455520u,
                                            QStringLiteral("de_DE"), std::nullopt);
    EXPECT_EQ(TQAttributeValueStringDescription(*language), QStringLiteral("Deutsch"));
    EXPECT_EQ(TQAttributeValueStringDescription(*Number::withInt(7)), QStringLiteral("7"));
    // A text is read as a number from its start, so 12.5pt gives 12.5. A DescribedValue gives 0,
    // even though its own text reads 9.
    EXPECT_EQ(TQAttributeValueFloat(String(QStringLiteral("12.5pt"))), 12.5);
    EXPECT_EQ(TQAttributeValueFloat(DescribedValue(QStringLiteral("9"))), 0);
}

TEST(AttributeDescription, StylesAndMarginsShowTheirOwnTextsAndAValueWithoutOneItsNameAlone) {
    Dictionary d;
    d.setObjectForKey(TQParagraphStyle::make(QStringLiteral("Body"), QStringLiteral("PS-body"), QString(), nullptr),
                      xml_paragraph_style);
    d.setObjectForKey(TQParagraphMargins::marginsWithStartEndIndent(36, 0, 18), xml_margins);
    // An empty dictionary offers no text of its own here, so the entry shrinks to its name,
    // without a colon.
    d.setObjectForKey(makeRef<Dictionary>(), xml_space_above_top);
    const QString text = describeParagraphAttributesWithSeperator(d, QStringLiteral("|"), {});
    const QStringList entries = text.split(QLatin1Char('|'));
    // Asserts, because the lines below index three entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(entries.size(), 3) << text.toStdString();
    EXPECT_EQ(entries[0], u"Style: Body");
    EXPECT_TRUE(entries[1].startsWith(u"Margins: Start: 36")) << entries[1].toStdString();
    EXPECT_TRUE(entries[1].contains(u"Indent: 18")) << entries[1].toStdString();
    EXPECT_EQ(entries[2], u"Space above at top") << "no debugging description";
}

TEST(AttributeDescription, FillNumberFormat) {
    struct Case {
        const char* format;
        double number;
        const char* expected;
    };
    // The f formats round, %d cuts toward zero: -2.6 under %.0f gives -3, -5.9 under %d gives -5.
    // 0.125 is an exact tie in binary and must give 0.13, where rounding half to even would give
    // 0.12. The number fills one numeric placeholder; a second %d stays as it is, %% turns into
    // one percent sign, and a lone % at the end is kept.
    const Case cases[] = {
        {"%.1f pt", 12, "12.0 pt"},
        {"%.2f pt", 0.125, "0.13 pt"},
        {"%.0f", -2.6, "-3"},
        {"%.f", 7.5, "8"},
        {"%f", 1, "1.000000"},
        {"%d", -5.9, "-5"},
        {"%ld", 42, "42"},
        {"%.1f%%", 50, "50.0%"},
        {"%d of %d", 3, "3 of %d"},      // one number only
        {"%@ %s %.1f", 1, "%@ %s 1.0"},  // foreign placeholders stay
        {"100%", 1, "100%"},
        {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQAttributeFillNumberFormat(QString::fromUtf8(c.format), c.number), QString::fromUtf8(c.expected))
            << c.format;
    // A plain C++ cast of NaN or 1e300 to an integer is undefined, so both need handling of their
    // own: NaN becomes 0, and a number that is too large becomes the highest signed 64-bit value.
    EXPECT_EQ(TQAttributeFillNumberFormat(QStringLiteral("%d"), std::nan("")), QStringLiteral("0"));
    EXPECT_EQ(TQAttributeFillNumberFormat(QStringLiteral("%d"), 1e300), QStringLiteral("9223372036854775807"));
}

}  // namespace

}  // namespace kavrit
