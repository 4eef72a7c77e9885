// Cutting index sort texts into slices.

#include "model/content/TQIndexStringComperatorScanner.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavrit {

namespace {

// In the tables below type 1 is a parenthesis, 2 a comma, 3 digits, 4 an escaped character or a
// symbol, 5 letters and 0 the end.
struct Slice {
    QString text;
    std::int32_t type;
    bool operator==(const Slice&) const = default;
};

// The test library finds this by its argument's type; without it a failed comparison would print
// raw bytes.
void PrintTo(const Slice& s, std::ostream* os) { *os << s.text.toStdString() << " [" << s.type << "]"; }

// Every slice up to the end, the end included.
std::vector<Slice> slices(const QString& text, bool letterByLetter, bool escapes = true) {
    TQIndexStringComperatorScanner scanner(text);
    scanner.setLetterByLetter(letterByLetter);
    scanner.setAllowEscapes(escapes);
    std::vector<Slice> out;
    // If the end is never reported, the loop stops after 100 slices. The list then lacks its
    // closing slice and the comparison fails instead of the test hanging.
    for (int guard = 0; guard < 100; ++guard) {
        // No slice has type -1, so a call that leaves the type unset shows.
        std::int32_t type = -1;
        const QString slice = scanner.nextSlice(&type);
        out.push_back({slice, type});
        if (type == TQIndexStringComperatorScanner::None) break;
    }
    return out;
}

// QString compares null and empty as equal, so the tables do not tell the two apart.
const Slice kEnd{QString(""), 0};

}  // namespace

TEST(IndexSortScanner, CutsTextsIntoSlices) {
    // The change of script cuts even letter by letter, where spaces do not.
    const QString hebrew = QStringLiteral("ab\u05D0\u05D1");
    struct Case {
        const char* what;
        QString text;
        bool letterByLetter;
        bool escapes;
        std::vector<Slice> expected;
    };
    // A slash makes the next sign a slice of type 4: A/.B gives A, the full stop and B. With
    // escapes off both signs are dropped and the letters join to AB. Before a letter or at the end
    // the slash has no effect. Word by word, a combining accent stays with its letter but ends the
    // slice.
    const std::vector<Case> cases = {
        {"word by word",
         QStringLiteral("De la Cruz, 12(b)"),
         false,
         true,
         {{"De", 5}, {"la", 5}, {"Cruz", 5}, {",", 2}, {"12", 3}, {"(", 1}, {"b", 5}, {")", 1}, kEnd}},
        {"letter by letter",
         QStringLiteral("De la Cruz, 12(b)"),
         true,
         true,
         {{"DelaCruz", 5}, {",", 2}, {"12", 3}, {"(", 1}, {"b", 5}, {")", 1}, kEnd}},
        {"an escaped full stop", QStringLiteral("A/.B"), false, true, {{"A", 5}, {".", 4}, {"B", 5}, kEnd}},
        {"no escapes", QStringLiteral("A/.B"), false, false, {{"AB", 5}, kEnd}},
        {"empty", QString(), false, true, {kEnd}},
        {"only spaces and hyphens", QStringLiteral(" - -- "), false, true, {kEnd}},
        {"letter then digit", QStringLiteral("x2"), false, true, {{"x", 5}, {"2", 3}, kEnd}},
        {"digit then letter", QStringLiteral("2x"), false, true, {{"2", 3}, {"x", 5}, kEnd}},
        {"apostrophe inside a word", QStringLiteral("O'Hara"), false, true, {{"OHara", 5}, kEnd}},
        {"script change", hebrew, true, true, {{"ab", 5}, {QStringLiteral("\u05D0\u05D1"), 5}, kEnd}},
        {"mark word by word",
         QStringLiteral("e\u0301t"),
         false,
         true,
         {{QStringLiteral("e\u0301"), 5}, {"t", 5}, kEnd}},
        {"mark letter by letter", QStringLiteral("e\u0301t"), true, true, {{QStringLiteral("e\u0301t"), 5}, kEnd}},
        {"slash at the end", QStringLiteral("a/"), false, true, {{"a", 5}, kEnd}},
        {"slash before a letter", QStringLiteral("/b"), false, true, {{"b", 5}, kEnd}},
        {"escaped slash", QStringLiteral("a//b"), false, true, {{"a", 5}, {"/", 4}, {"b", 5}, kEnd}},
        {"a symbol", QStringLiteral("#1"), false, true, {{"#", 4}, {"1", 3}, kEnd}},
        {"astral letters",
         QStringLiteral("\U00010400\U00010428 x"),
         false,
         true,
         {{QStringLiteral("\U00010400\U00010428"), 5}, {"x", 5}, kEnd}},
    };
    for (const Case& c : cases) EXPECT_EQ(slices(c.text, c.letterByLetter, c.escapes), c.expected) << c.what;
}

// setString() after the first slice has no effect: the scanner goes on in its first text, so
// another text needs another scanner.
TEST(IndexSortScanner, OneScannerServesOneText) {
    TQIndexStringComperatorScanner scanner(QStringLiteral("first second"));
    std::int32_t type = -1;
    EXPECT_EQ(scanner.nextSlice(&type), QStringLiteral("first"));
    scanner.setString(QStringLiteral("other"));
    EXPECT_EQ(scanner.nextSlice(&type), QStringLiteral("second"));
    EXPECT_EQ(scanner.nextSlice(&type), QString(""));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(scanner.nextSlice(&type), QString("")) << "the end stays the end";
}

TEST(IndexSortScanner, StepsAndTheirLimits) {
    TQIndexStringComperatorScanner scanner(QStringLiteral("ab"));
    EXPECT_EQ(scanner.nextUnilong(), std::uint32_t('a'));
    scanner.stepBack(1);
    EXPECT_EQ(scanner.nextUnilong(), std::uint32_t('a'));
    // One character has been read at this point, so going back two must raise and not move before
    // the start.
    try {
        scanner.stepBack(2);
        ADD_FAILURE() << "no raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("-[TQIndexStringComperatorScanner stepBack:] underflow 2"));
    }
    // With nothing appended the result is null, not just empty.
    EXPECT_TRUE(scanner.flushOutput().isNull());
    // 0x80000041 is A (0x41) with the top bit set, which must not reach the text.
    for (int i = 0; i < 70; ++i) scanner.appendUnilong(0x80000041u);
    EXPECT_EQ(scanner.flushOutput(), QString(70, QLatin1Char('A'))) << "escape bits cleared, the buffer grows";
    EXPECT_EQ(TQIndexStringComperatorScanner::sliceTypeString(1), QStringLiteral("Parathesis"));
    EXPECT_EQ(TQIndexStringComperatorScanner::sliceTypeString(4), QStringLiteral("Numbers"));
}

}  // namespace kavrit
