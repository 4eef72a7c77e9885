// The inline access string: placeholder runs read as their display text, padded with zeros or cut
// at the run's end, window by window.

#include "shaping/TQInlineAccessString.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {

namespace {

// The view read one character at a time, zeros shown as "0".
QString byCharacter(const TQInlineAccessString& s) {
    // Reads through characterAtIndex alone, so this path is checked apart from the range reads of
    // byRange. A zero in the view becomes a visible "0", which lets the expected strings be plain
    // literals.
    QString out;
    for (std::uint64_t i = 0; i < s.length(); ++i) {
        const char16_t c = s.characterAtIndex(i);
        out += c == 0 ? QChar(u'0') : QChar(c);
    }
    return out;
}

QString byRange(const TQInlineAccessString& s, Range range) {
    return s.substringWithRange(range).replace(QChar(u'\0'), QChar(u'0'));
}

}  // namespace

// The view keeps the length of the main string whatever the display texts are. In the second row
// the run covers indexes 1 to 5: "abc" fills 1 to 3, zeros fill 4 and 5, and "y" stays at 6,
// giving "xabc00y". A longer text is cut instead, so "12345678" over five characters shows
// "12345".
TEST(InlineAccessString, ReadsDisplayTextsOverTheirRuns) {
    struct Row {
        const char* name;
        QString main;
        std::vector<std::pair<Range, QString>> inlines;
        QString expected;
    } rows[] = {
        {"no entries: the main string", QStringLiteral("plain text"), {}, QStringLiteral("plain text")},
        {"a run of 5 shown as abc",
         QStringLiteral("x\uF6FD\uF6FD\uF6FD\uF6FD\uF6FDy"),
         {{{1, 5}, QStringLiteral("abc")}},
         QStringLiteral("xabc00y")},
        {"8 display characters over 5",
         QStringLiteral("\uF6FD\uF6FD\uF6FD\uF6FD\uF6FD!"),
         {{{0, 5}, QStringLiteral("12345678")}},
         QStringLiteral("12345!")},
        {"two entries and an empty display text",
         QStringLiteral("a##b#c"),
         {{{1, 2}, QStringLiteral("XY")}, {{4, 1}, QString()}},
         QStringLiteral("aXYb0c")},
    };
    for (const Row& r : rows) {
        TQInlineAccessString s(r.main);
        for (const auto& [range, text] : r.inlines) s.addInlineWithRange(range, text);
        EXPECT_EQ(s.length(), std::uint64_t(r.main.size())) << r.name;
        EXPECT_EQ(byCharacter(s), r.expected) << r.name;
        EXPECT_EQ(byRange(s, {0, s.length()}), r.expected) << r.name;
        s.clear();
        EXPECT_FALSE(s.hasInlines());
        EXPECT_EQ(byCharacter(s), r.main) << r.name << " after clear";
    }
}

TEST(InlineAccessString, LongReadsCrossEntriesWindowByWindow) {
    QString main;
    QString expected;
    for (int i = 0; i < 200; ++i) main += QChar(u'a' + i % 26);
    expected = main;
    const QString first = QString(70, QChar(u'X'));  // longer than a window
    const QString second = QStringLiteral("yz");
    // Each replacement is as long as what it replaces, so both strings stay 200 long and an index
    // means the same place in main and expected. Indexes 10 to 89 show 70 X and 10 zeros; 150 to
    // 152 show "yz0".
    main.replace(10, 80, QString(80, QChar(0xF6FD)));
    expected.replace(10, 80, first + QString(10, QChar(u'0')));
    main.replace(150, 3, QString(3, QChar(0xF6FE)));
    expected.replace(150, 3, second + QStringLiteral("0"));
    // The same text as an attributed string edited at 120, so that it is kept with a gap there.
    AttributedString attributed(main.left(120) + main.mid(122));
    // The string starts without characters 120 and 121, 198 long. These two insertions put them
    // back one at a time, so its text equals main again and both views must read alike.
    attributed.replaceCharactersInRangeWithString({120, 0}, main.mid(120, 1));
    attributed.replaceCharactersInRangeWithString({121, 0}, main.mid(121, 1));
    for (TQInlineAccessString s : {TQInlineAccessString(main), TQInlineAccessString(attributed)}) {
        s.addInlineWithRange({10, 80}, first);
        s.addInlineWithRange({150, 3}, second);
        EXPECT_EQ(byRange(s, {0, 200}), expected);
        // Covers indexes 85 to 154: the last five padding zeros of the first entry, 60 plain
        // characters, all three of the second entry, then two plain ones.
        EXPECT_EQ(byRange(s, {85, 70}), expected.mid(85, 70));
        EXPECT_EQ(byCharacter(s), expected);
        s.clear();
        // With the entries gone this reads main directly, across the place of the edits at 120.
        EXPECT_EQ(byRange(s, {100, 40}), main.mid(100, 40));
    }
}

TEST(InlineAccessString, MisuseIsRefusedOrRaises) {
    LogCapture log;
    TQInlineAccessString s(QStringLiteral("abcdef"));
    s.addInlineWithRange({2, 2}, QStringLiteral("XY"));
    s.addInlineWithRange({1, 2}, QStringLiteral("no"));   // overlaps the entry before
    s.addInlineWithRange({5, 4}, QStringLiteral("far"));  // past the string's end
    // One message for each refused entry. A refusal leaves the view as it was, so only the first
    // entry shows.
    EXPECT_EQ(log.messages().size(), 2);
    EXPECT_EQ(byCharacter(s), QStringLiteral("abXYef"));
    EXPECT_THROW(s.characterAtIndex(6), Exception);
    char16_t buffer[8];
    // The range ends at 7, one past the six characters, while the buffer has room for eight: the
    // range is what raises.
    EXPECT_THROW(s.getCharacters(buffer, {4, 3}), Exception);
}

}  // namespace kavrit
