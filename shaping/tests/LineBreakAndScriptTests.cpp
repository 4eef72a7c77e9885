// Break opportunities from the line-break state machine over the character database's classes,
// and the OpenType script of a code point.

#include "shaping/TQLineBreakStateMachine.h"
#include "shaping/TQOTScriptLookup.h"

#include "shaping/TQGlyphArray.h"

#include "base/unicode/TQUDB.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrit {

namespace {

// "|" before every character a line may break before.
std::u32string marked(const std::u32string& text) {
    // The database is initialized before its first class lookup below.
    TQUDB_Initialize();
    std::u32string out;
    std::uint32_t state = 0;
    for (char32_t c : text) {
        // The step updates state in place and answers for the character just given, so the mark
        // goes out before that character. In "ab cd" the answer is true at "c", after the space
        // has been stepped over. State starts at 0 for each text and must be carried through all
        // its characters in order.
        if (TQLineBreakMarkStep(state, TQUDBGetCharacterLineBreakClass(c))) out += U'|';
        out += c;
    }
    return out;
}

// Takes the four bytes from the highest down, so short tags keep their trailing spaces, as in "lao
// ".
std::string tagText(std::uint32_t tag) { return {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag)}; }

}  // namespace

TEST(LineBreak, Opportunities) {
    struct Row {
        const char* name;
        std::u32string text, expected;
    } rows[] = {
        {"before a word's first letter, not before the space", U"ab cd", U"ab |cd"},
        {"none inside brackets", U"x (a) y", U"x |(a) |y"},
        {"none at a no-break space", U"ab\u00A0cd", U"ab\u00A0cd"},
        {"between two ideographs", U"\u4E00\u4E8C", U"\u4E00|\u4E8C"},
        {"after a hyphen before a letter", U"well-known", U"well-|known"},
        {"not inside a number with separators", U"1,000.5 x", U"1,000.5 |x"},
    };
    for (const Row& r : rows) EXPECT_TRUE(marked(r.text) == r.expected) << r.name;
    // A state or class outside the table steps as from the start.
    EXPECT_EQ(LineBreakeStateStep(40, 0), LineBreakeStateStep(0, 0));
    // Only the class is out of range here, yet the valid state 1 is dropped too: the result is
    // that of state 0 with class 0.
    EXPECT_EQ(LineBreakeStateStep(1, 99), LineBreakeStateStep(0, 0));
}

TEST(OTScript, Lookup) {
    struct Row {
        std::uint32_t codePoint;
        const char* tag;
        std::uint32_t first, last;
    } rows[] = {
        {0x0628, "arab", 0x0600, 0x06FF},    {0x2000, "DFLT", 0, 0},           {0xFB13, "latn", 0xFB13, 0xFB17},
        {0x0041, "latn", 0x0041, 0x005A},    {0x0E81, "lao ", 0x0E80, 0x0EFF}, {0xA000, "yi  ", 0xA000, 0xA48F},
        {0x2F800, "hani", 0x2F800, 0x2FA1F}, {0x0040, "DFLT", 0, 0},           {0x10FFFF, "DFLT", 0, 0},
    };
    for (const Row& r : rows) {
        // Both start at 1, so the rows that expect 0 and 0 pass only if the lookup writes its
        // outputs for "DFLT" as well.
        std::uint32_t first = 1, last = 1;
        EXPECT_EQ(tagText(GetOTScript(r.codePoint, &first, &last)), r.tag) << std::hex << r.codePoint;
        EXPECT_EQ(first, r.first) << std::hex << r.codePoint;
        EXPECT_EQ(last, r.last) << std::hex << r.codePoint;
    }
    // Either output may be null when the caller wants the tag alone.
    EXPECT_EQ(GetOTScript(0x0628, nullptr, nullptr), TQOTTag("arab"));
}

}  // namespace kavrit
