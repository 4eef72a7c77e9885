/*
 * Exercises the short plain-text descriptions that the change-tracking code gives for a range of
 * text and for a character attribute change. The range tests build an attributed string, append
 * inline elements and the closing kEOT, and compare the whole returned text. The attribute tests
 * pair a string holding the present attributes with a record of the earlier ones, so the
 * description can only come from the difference between the two.
 */
#include "model/strings/TQChangeDescriptions.h"

#include "model/strings/tests/TrackChangesTestSupport.h"

#include "model/content/TQAttributesChange.h"

#include "model/styles/TQCharacterFont.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace trackchanges_test;

namespace {

class ChangeDescriptions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
    // Leaves the closing kEOT out of the described range: "ab\r" plus kEOT has length 4, so the
    // range is 0 with length 3. An empty text gets length 0, as there is nothing to subtract one
    // from.
    static QString describe(const AttributedString& s) {
        return substringOfChangeDescriptionWithRange(s, Range{0, plain(s).size() > 0 ? s.length() - 1 : 0});
    }
};

// A break standing alone is spelled out by name, while a paragraph break beside other text becomes
// a pilcrow (U+00B6). Spaces alone are reported as hidden characters, and 3000 letters are cut to
// 2048.
TEST_F(ChangeDescriptions, PlainTextsAndBreaks) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("\r"), QStringLiteral("<Paragraph Break>")},
        {QStringLiteral("ab\r"), QStringLiteral("ab") + QChar(0x00B6)},
        {QStringLiteral("a\rb\r"), QStringLiteral("a") + QChar(0x00B6) + "b" + QChar(0x00B6)},
        {QString(QChar(TQSectionBreakCharacter)), QStringLiteral("<Section Break>")},
        {QString(QChar(TQPageStyleBreakCharacter)), QStringLiteral("<Page Style Break>")},
        {QString(QChar(0x000C)), QStringLiteral("<Page Break>")},
        {QStringLiteral("   "), QStringLiteral("<hidden characters>")},
        {QString(), QString()},
        {QString(3000, QChar('x')), QString(2048, QChar('x'))},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(*text(c.text + kEOT)), c.expected) << c.text.left(8).toStdString();
}

TEST_F(ChangeDescriptions, InlineElementsAreNamedInTextOrder) {
    auto s = text(QStringLiteral("a"));
    append(*s, QString(QChar(TQNoteCharacter)), one(kInlineNoteKey, makeRef<FakeNote>(text(kEOT))));
    append(*s, QStringLiteral("b"));
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{});
    // The table run is two characters long but must yield one "<table>", so naming goes by element
    // and not by character.
    append(*s, QString(2, QChar(TQTableCharacter)), one(kInlineTableKey, table));
    append(*s, QStringLiteral("c") + kEOT);
    EXPECT_EQ(describe(*s), QStringLiteral("a<note>b<table>c"));
}

// A table that reaches past the limit ends the description: nothing after it is added.
TEST_F(ChangeDescriptions, AnElementAcrossTheLimitEndsTheText) {
    // The letters fill places 0 to 2046, so the table run at 2047 and 2048 straddles the limit of
    // 2048. Its name is still added whole, which makes the result 2054 characters long: the limit
    // is on the text taken in, not on the length of the result.
    auto s = text(QString(2047, QChar('a')));
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{});
    append(*s, QString(2, QChar(TQTableCharacter)), one(kInlineTableKey, table));
    append(*s, QStringLiteral("after") + kEOT);
    EXPECT_EQ(describe(*s), QString(2047, QChar('a')) + QStringLiteral("<table>"));
}

TEST_F(ChangeDescriptions, CharacterChangesDescribeWhatDiffers) {
    const auto regular =
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"));
    const auto bold =
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("DejaVu Sans"), QStringLiteral("Bold"));
    const auto serif =
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("DejaVu Serif"), QStringLiteral("Book"));
    const auto ann = author("Ann", 1);
    // The record holds the attributes from before the change; those after it are read from the
    // string at the given offset.
    const auto changeFrom = [&](const Ref<const Dictionary>& before) {
        return TQCharacterAttributesChange::withOriginalFullAttributes(ann, 1, *before);
    };

    const auto faceOnly = text(QStringLiteral("x") + kEOT, one(kCharacterMainFontKey, bold));
    const QString face =
        descriptionForCharacterAttributesChangeAtOffset(*faceOnly, *changeFrom(one(kCharacterMainFontKey, regular)), 0);
    EXPECT_TRUE(face.contains(QStringLiteral("Bold"))) << face.toStdString();
    EXPECT_FALSE(face.contains(QStringLiteral("DejaVu"))) << face.toStdString();

    // Main and secondary font move to the same serif font, and the shared result must be mentioned
    // once, not once per key.
    const auto both =
        text(QStringLiteral("x") + kEOT, attrs({{kCharacterMainFontKey, serif}, {kCharacterSecondaryFontKey, serif}}));
    const QString once = descriptionForCharacterAttributesChangeAtOffset(
        *both, *changeFrom(attrs({{kCharacterMainFontKey, regular}, {kCharacterSecondaryFontKey, regular}})), 0);
    EXPECT_EQ(once.count(QStringLiteral("Serif")), 1) << once.toStdString();

    // The recorded font equals the present one, so nothing differs and the description is empty.
    EXPECT_EQ(
        descriptionForCharacterAttributesChangeAtOffset(*faceOnly, *changeFrom(one(kCharacterMainFontKey, bold)), 0),
        QString());
}

}  // namespace

}  // namespace kavrit
