/*
 * Checks caret movement over laid-out text that mixes right-to-left and left-to-right lines and
 * holds an inline table. Each fixture appends known strings, flows them, and hands out a movement
 * helper made from the flowed text and its attributed string. The tests are tables of cases: a
 * starting edge, a direction and a granularity, with the location, side and stepping-out flag
 * expected back, and one shared routine runs the rows. The rows name absolute character offsets,
 * so a change to a fixture's strings shifts the numbers in its tests.
 */
#include "editing/TQArrowMovementsHelper.h"

#include "editing/tests/EmbeddedTextTestSupport.h"

#include <span>

namespace kavrit {
namespace {

using embedtest::EmbeddedTextDocument;

// Two right-to-left paragraphs, then left-to-right ones, a table of two cells 70 points wide and
// a last line:
//   0 "גד\r"  3 "הו\r"  6 "ab\r"  9 "alpha beta\r"  20 "(gamma) delta\r"  34 table  35 "\r"  36 "end"  39 EOT
class BidiText : public EmbeddedTextDocument {
protected:
    // The strings passed here include their closing \r, so the paragraph's break carries the
    // direction as well as its letters.
    void addRTL(const QString& s) {
        const Ref<Dictionary> d = attributes();
        d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(true)), xml_direction);
        text.appendAttributedString(AttributedString(s, d));
    }
    // Built anew on each call from the text as it stands, so ask for it after flow().
    TQArrowMovementsHelper helper() { return {mainText.get(), wrapper().attributedString()}; }
};

class ArrowMovement : public BidiText {
protected:
    void SetUp() override {
        EmbeddedTextDocument::SetUp();
        // A skip in the base SetUp returns from that function only; without this check the fixture
        // would go on adding text to a document that was not set up.
        if (IsSkipped()) return;
        addRTL(QStringLiteral("גד\r"));
        addRTL(QStringLiteral("הו\r"));
        add(QStringLiteral("ab\ralpha beta\r(gamma) delta\r"));
        // The table takes a single character, at 3 + 3 + 3 + 11 + 14 = 34. The "\r" added next
        // ends the paragraph the table stands in.
        tableAt = addInline(*table({styledText(QStringLiteral("one")), styledText(QStringLiteral("two"))}));
        add(QStringLiteral("\rend"));
        flow();
    }

    std::uint64_t tableAt = 0;
};

// Lines that open with a run of the other direction, and one ended by a line separator:
//   0 "ab גד\r" (right to left)  6 "גד ab\r"  12 "one" 15 U+2028 16 "two\r"  20 EOT
class LineEdgeMovement : public BidiText {
protected:
    void SetUp() override {
        EmbeddedTextDocument::SetUp();
        if (IsSkipped()) return;
        addRTL(QStringLiteral("ab גד\r"));
        // In the second line the Hebrew is at 6 and 7, the Latin at 9 and 10 and the break at 11.
        // U+2028 at 15 ends a line but not the paragraph, so "two" opens a line at 16.
        add(QStringLiteral("גד ab\rone\u2028two\r"));
        flow();
    }
};

// A caret is an offset and a side: {8, false} stands after the character at 7, {8, true} before
// the one at 8. In the cases, granularity 0 moves by a character, or by a line for up and down; 1
// is a word, 2 a line edge, 3 a paragraph and 4 a text edge.
struct MoveCase {
    const char* what;
    TQCharacterEdge from;
    std::int32_t direction;
    std::int32_t granularity;
    TQTextLocation to;
    bool toLeading;
    bool out;
};

// Each case's move from its edge lands where it says, on its side, stepping out or not.
void expectMoves(TQArrowMovementsHelper helper, std::span<const MoveCase> cases) {
    for (const MoveCase& c : cases) {
        // Starts as the opposite of the expected value, so a helper that leaves the flag unwritten
        // fails the case.
        bool out = !c.out;
        const TQTextLocationEdge e = helper.moveCharacterEdge(c.from, c.direction, c.granularity, &out);
        EXPECT_TRUE(TQTextLocationsEqual(e.location, c.to))
            << c.what << ": " << TQTextLocationDescription(e.location).toStdString();
        EXPECT_EQ(e.leadingEdge, c.toLeading) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST_F(ArrowMovement, MovesOverVisualLinesAndIntoTables) {
    // The cases spell out 34 and the offsets around it; if the text no longer puts the table
    // there, the test stops here instead of failing row by row.
    ASSERT_EQ(tableAt, 34u);
    const auto plain = TQTextLocationMakePlain;
    // A word move skips what is not a word: from 26, after "gamma", it passes ")" and the space
    // and ends after "delta" at 33. A paragraph move down halts at the break, at 19 from inside
    // and at 33 when already on 19.
    const MoveCase cases[] = {
        {"right from a line's start", {6, true}, kTQMoveRight, 0, plain(7), false, false},
        {"right inside the line", {7, false}, kTQMoveRight, 0, plain(8), false, false},
        {"right never stops after the break", {8, false}, kTQMoveRight, 0, plain(9), true, false},
        {"right at a right-to-left line's right end: the line before's logical end",
         {3, true},
         kTQMoveRight,
         0,
         plain(2),
         true,
         false},
        {"right at the first line's right end steps out", {0, true}, kTQMoveRight, 0, plain(0), true, true},
        {"left in a right-to-left line goes forward", {0, true}, kTQMoveLeft, 0, plain(1), false, false},
        {"left at a line's start: the line before's end", {9, true}, kTQMoveLeft, 0, plain(8), true, false},
        {"down from the last line: the end-of-text position", {37, true}, kTQMoveDown, 0, plain(39), true, true},
        {"up from the first line", {1, true}, kTQMoveUp, 0, plain(0), true, true},
        {"word right from a line's last word: the next line's first word's end",
         {19, false},
         kTQMoveRight,
         1,
         plain(26),
         false,
         false},
        {"word right skips spaces and punctuation", {26, false}, kTQMoveRight, 1, plain(33), false, false},
        {"word left to the word's start", {18, false}, kTQMoveLeft, 1, plain(15), true, false},
        {"down into a table under the caret's x: the second cell's start",
         {33, true},
         kTQMoveDown,
         0,
         TQTextLocationMakeTableCell(34, 1, 0),
         true,
         false},
        {"down at the left: the first cell's start",
         {20, true},
         kTQMoveDown,
         0,
         TQTextLocationMakeTableCell(34, 0, 0),
         true,
         false},
        {"up into a table: the end of the hit cell",
         {36, true},
         kTQMoveUp,
         0,
         TQTextLocationMakeTableCell(34, 0, 3),
         true,
         false},
        {"right before a table: its first cell",
         {33, true},
         kTQMoveRight,
         0,
         TQTextLocationMakeTableCell(34, 0, 0),
         true,
         false},
        {"paragraph down from inside stops at its break", {10, true}, kTQMoveDown, 3, plain(19), true, false},
        {"paragraph down from the break: the next break", {19, true}, kTQMoveDown, 3, plain(33), true, false},
        {"paragraph up from inside: its start", {12, true}, kTQMoveUp, 3, plain(9), true, false},
        {"paragraph up from a start: the start before", {9, true}, kTQMoveUp, 3, plain(6), true, false},
        {"paragraph down in the last paragraph: the end-of-text position",
         {37, true},
         kTQMoveDown,
         3,
         plain(39),
         true,
         false},
        {"text edge up", {20, true}, kTQMoveUp, 4, plain(0), true, false},
        {"text edge down", {20, true}, kTQMoveDown, 4, plain(39), true, false},
        {"line edge right keeps the closing character", {10, true}, kTQMoveRight, 2, plain(20), false, false},
        {"line edge left", {12, true}, kTQMoveLeft, 2, plain(9), true, false},
        {"a granularity it does not know", {12, true}, kTQMoveLeft, 5, plain(12), true, false},
    };
    expectMoves(helper(), cases);
}

// Home and End (a line edge up and down) go to the line's first character and past its last, in
// reading order, before the break that ends the line.
TEST_F(LineEdgeMovement, HomeAndEndGoToTheLinesStartAndEndInReadingOrder) {
    const auto plain = TQTextLocationMakePlain;
    // End stops on the leading side of the break: 5 for the break at 5, 15 for the separator at
    // 15. A line edge to the right, tested above, goes past the closing character instead.
    const MoveCase cases[] = {
        {"home in a right-to-left line opening with Latin", {4, true}, kTQMoveUp, 2, plain(0), true, false},
        {"end in a right-to-left line opening with Latin", {1, true}, kTQMoveDown, 2, plain(5), true, false},
        {"home in a left-to-right line opening with Hebrew", {9, true}, kTQMoveUp, 2, plain(6), true, false},
        {"end in a left-to-right line opening with Hebrew", {7, true}, kTQMoveDown, 2, plain(11), true, false},
        {"end before a line separator", {13, true}, kTQMoveDown, 2, plain(15), true, false},
        {"home after a line separator", {18, true}, kTQMoveUp, 2, plain(16), true, false},
        {"end after a line separator", {17, true}, kTQMoveDown, 2, plain(19), true, false},
    };
    expectMoves(helper(), cases);
}

}  // namespace
}  // namespace kavrit
