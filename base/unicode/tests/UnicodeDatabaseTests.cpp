// The character database against the program's member lists, class by class, and where the lists
// leave the data open against the Unicode Character Database files themselves (read at test time
// from /usr/share/unicode).

#include "base/unicode/TQNormalizationFixup.h"
#include "base/unicode/TQUDB.h"
#include "base/unicode/TQUDBTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kavrit {

namespace {

// File names are appended directly, so the final slash is needed. A name may carry a subdirectory,
// as "extracted/DerivedBidiClass.txt" does.
const char* const kUCD = "/usr/share/unicode/";

// Strips blanks at both ends and a carriage return at the end, so lines with either ending read
// alike. For " 05D0 \r" a is 1 and b is 4, and substr(1, 4) gives "05D0". A string of blanks has
// no first character to keep and is answered as empty before a is used as a position.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Calls f with the ';'-separated fields of every data line of a UCD file.
void forEachLine(const std::string& name, const std::function<void(const std::vector<std::string>&)>& f) {
    std::ifstream in(kUCD + name);
    // A fatal assertion leaves this helper, not the test that called it. The caller goes on with
    // no data, which is one reason the tests below also check how many entries they compared.
    ASSERT_TRUE(in) << "missing " << kUCD << name << " (package unicode-data)";
    std::string line;
    std::vector<std::string> fields;
    while (std::getline(in, line)) {
        // Cuts the line at a '#' comment. Without one, find answers npos and the minimum keeps the
        // line's own length. A line that held nothing but a comment becomes empty and is skipped
        // next.
        line.resize(std::min(line.size(), line.find('#')));
        if (trim(line).empty()) continue;
        fields.clear();
        size_t start = 0;
        for (;;) {
            // Splits by hand so that empty fields survive, since callers address fields by
            // position. A line ending in ';' yields a last empty field: "a;b;" gives "a", "b" and
            // "". For the last field the count is npos minus start, which substr cuts to what is
            // left.
            size_t semicolon = line.find(';', start);
            fields.push_back(trim(line.substr(start, semicolon - start)));
            if (semicolon == std::string::npos) break;
            start = semicolon + 1;
        }
        // The vector is cleared and refilled for the next line, so a callback must copy whatever
        // it wants to keep.
        f(fields);
    }
}

// Both ends are inclusive. "0600..0605" gives {0x600, 0x605}; a single "00AD" has no dots, so
// substr takes the whole field and both ends are 0xAD. std::stoul throws on a field that does not
// start with a hexadecimal number.
std::pair<uint32_t, uint32_t> parseRange(const std::string& s) {
    size_t dots = s.find("..");
    uint32_t a = std::stoul(s.substr(0, dots), nullptr, 16);
    uint32_t b = dots == std::string::npos ? a : std::stoul(s.substr(dots + 2), nullptr, 16);
    return {a, b};
}

// Reads hexadecimal numbers separated by blanks, keeping their order: "0053 0053" gives {0x53,
// 0x53}. An empty field gives an empty vector.
std::vector<uint32_t> parseCodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    std::stringstream ss(s);
    std::string h;
    while (ss >> h) out.push_back(std::stoul(h, nullptr, 16));
    return out;
}

// A property file as code point -> value (ranges expanded); "" where the file has no entry.
class Property {
public:
    // Slot 0 of names_ is the empty string and index_ starts out all 0, so a code point that no
    // line mentions reads "". Values are stored as small indexes because there is one slot for
    // each of the 0x110000 code points.
    explicit Property(const std::string& name) : index_(0x110000, 0), names_{""} {
        forEachLine(name, [&](const std::vector<std::string>& f) {
            auto [a, b] = parseRange(f[0]);
            uint16_t v = intern(f[1]);
            // Ranges in the file must stay below 0x110000, the size of index_. Should two lines
            // cover one code point, the later line wins.
            for (uint32_t c = a; c <= b; ++c) index_[c] = v;
        });
    }
    // A code point beyond the table falls back to slot 0 and so reads "" as well. The reference
    // points into names_, which does not change after construction, so it holds as long as the
    // Property does.
    const std::string& operator[](uint32_t c) const { return names_[c < index_.size() ? index_[c] : 0]; }

private:
    // Answers the index of a value, adding it when it is new. The search is linear, but it runs
    // once for a file line and not once for a code point, and a property has few distinct values.
    // The index must fit in 16 bits.
    uint16_t intern(const std::string& value) {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == value) return uint16_t(i);
        }
        names_.push_back(value);
        return uint16_t(names_.size() - 1);
    }
    std::vector<uint16_t> index_;
    std::vector<std::string> names_;
};

// What the tests need from UnicodeData.txt. The maps are ordered by code point, so tests that walk
// category go upwards and stop at the lowest mismatch first; a code point missing from category is
// unassigned.
struct UnicodeData {
    std::map<uint32_t, std::string> category;                 // assigned code points
    std::map<uint32_t, std::vector<uint32_t>> decomposition;  // canonical, one level
    std::map<uint32_t, uint32_t> upper;
};

const UnicodeData& unicodeData() {
    // The file is parsed on first use and the result shared by the tests after that.
    // Initialization happens once, so if the file could not be opened the failure is recorded in
    // the first test that asks, and later callers get the same empty maps.
    static const UnicodeData data = [] {
        UnicodeData d;
        uint32_t first = 0;
        forEachLine("UnicodeData.txt", [&](const std::vector<std::string>& f) {
            uint32_t c = std::stoul(f[0], nullptr, 16);
            // Large blocks are given as two lines whose names end in ", First>" and ", Last>". The
            // first line is also entered below as an ordinary character; the last line then fills
            // in the range from the remembered start.
            if (f[1].find(", First>") != std::string::npos) first = c;
            if (f[1].find(", Last>") != std::string::npos) {
                // The file is in ascending order, so the end of the map is the right hint and
                // insertion stays cheap. The range starts at a code point already entered, and
                // emplacing an existing key changes nothing.
                for (uint32_t x = first; x <= c; ++x) d.category.emplace_hint(d.category.end(), x, f[2]);
                return;
            }
            d.category.emplace_hint(d.category.end(), c, f[2]);
            // Field 5 is the decomposition. A leading '<' is a tag such as <compat>, which marks a
            // compatibility mapping; those are left out so that the map holds canonical ones
            // alone. For U+00C0 the field is "0041 0300".
            if (!f[5].empty() && f[5][0] != '<') d.decomposition[c] = parseCodePoints(f[5]);
            // Field 12 is the simple uppercase mapping, a single code point. Longer results, such
            // as the two letters for sharp s, come from SpecialCasing.txt in the uppercase test.
            if (!f[12].empty()) d.upper[c] = std::stoul(f[12], nullptr, 16);
        });
        return d;
    }();
    return data;
}

// Kept for the whole run, because several tests ask for the script of a great many characters and
// the file should be expanded once.
const Property& scripts() {
    static const Property p("Scripts.txt");
    return p;
}

// "Cn" is Unicode's category for unassigned code points, which have no line in UnicodeData.txt.
// The answer is a copy, since the fallback is not stored in the map.
std::string category(uint32_t c) {
    auto it = unicodeData().category.find(c);
    return it == unicodeData().category.end() ? "Cn" : it->second;
}

// Gives code points without a script entry the name "Unknown", so comparisons with a script name
// simply fail for them.
std::string scriptOf(uint32_t c) {
    const std::string& s = scripts()[c];
    return s.empty() ? "Unknown" : s;
}

// Private-use values that the program's lists give a meaning of their own. The word-break test
// keeps checking them even if the category lookup calls them unassigned. U+F504 is included here
// but not in kPlaceholders, because its direction is 17 and that list feeds direction 18.
bool isPlaceholder(uint32_t c) {
    return (c >= 0xF300 && c <= 0xF302) || c == 0xF400 || (c >= 0xF40E && c <= 0xF410) ||
           (c >= 0xF41A && c <= 0xF41F) || (c >= 0xF500 && c <= 0xF504) || c == 0xF600 ||
           (c >= 0xF6FA && c <= 0xF705) || (c >= 0xF7EC && c <= 0xF800);
}

// A mapping value as the code points it stands for (empty: no mapping).
std::vector<uint32_t> mapping(uint32_t value) {
    // Turns the three forms of a mapping value into one that can be compared with a UCD field: 0
    // becomes an empty vector and a plain code point a vector of one.
    if (value == 0) return {};
    if (!(value & kTQUDBPoolMappingBit)) return {value};
    std::vector<uint32_t> out;
    // The low 31 bits are the pool offset once the marker bit is masked off. The sequence runs to
    // its 0 terminator, so U+0000 cannot be part of a mapping. Sharp s folds through here to {'s',
    // 's'}.
    for (const uint32_t* p = TQUDBCharacterPoolGetStringAtOffset(value & ~kTQUDBPoolMappingBit); *p; ++p)
        out.push_back(*p);
    return out;
}

std::string hex(uint32_t c) {
    char buf[16];
    // The width is a minimum: 0x9 prints as U+0009 and 0x10300 as U+10300. Even eight digits need
    // 11 bytes with the prefix and terminator, so 16 are enough.
    std::snprintf(buf, sizeof buf, "U+%04X", c);
    return buf;
}

// ---------------------------------------------------------------- the member lists

// The program's member lists, class by class. A closed class has exactly its members; any other
// class has them and takes further members from Unicode.
struct Span {
    // Both ends belong to the span.
    uint32_t first, last;
    // Not explicit, so that a list can mix single characters and ranges. The braces decide which
    // is meant: {0x203C, 0x22EF} for script CJK is two characters, while {{0x0400, 0x04FF}} for
    // Cyrillic is one range. Dropping the inner braces would still compile and silently change the
    // list.
    Span(uint32_t c) : first(c), last(c) {}
    Span(uint32_t a, uint32_t b) : first(a), last(b) {}
};

// Groups the lists by property, so that listedFor can collect every code point the program classes
// itself for one of them. Flag covers several separate flags, which are told apart by their
// readers.
enum class Field { Script, Direction, LineBreak, Joining, WordBreak, Justification, Flag };

// One row of the expected data: code points for which read must answer value. For flags the value
// is 1, with the reader negated where the shorter list is that of characters lacking the flag.
struct ListedClass {
    const char* what;
    Field field;
    // Also the key under which EveryListedClassHoldsItsWholeList stores its results, so rows with
    // the same reader share one pass over the code space.
    uint32_t (*read)(uint32_t);
    uint32_t value;
    // When set, a code point outside members that reads the same value is an error too. When
    // clear, the members are a lower bound.
    bool closed;
    std::vector<Span> members;
};

// One past the last code point, so loops use a strict comparison and tables indexed by code point
// have exactly this size.
constexpr uint32_t kCodeSpace = 0x110000;

// These wrappers give the readers one plain signature, so that a ListedClass can store their
// addresses. The bool queries convert to 0 or 1, which is what the value column of the flag lists
// compares with.
uint32_t scriptOfCodePoint(uint32_t c) { return TQUDBGetCharacterScript(c); }
uint32_t directionOf(uint32_t c) { return TQUDBGetCharacaterDirection(c); }
uint32_t lineBreakOf(uint32_t c) { return TQUDBGetCharacterLineBreakClass(c); }
uint32_t joiningOf(uint32_t c) { return TQUDBGetArabicJoiningClass(c); }
uint32_t wordBreakOf(uint32_t c) { return TQUDBGetCharacterWordBreakRole(c); }
uint32_t justificationOf(uint32_t c) { return TQUDBGetJustificationType(c); }
uint32_t isParagraphBreak(uint32_t c) { return TQUDBCharacterIsParagraphBreak(c); }
uint32_t isWhitespace(uint32_t c) { return TQUDBIsWhitespace(c); }
uint32_t canSqueeze(uint32_t c) { return TQUDBCanSqueezeAtLineEnd(c); }
uint32_t opensQuote(uint32_t c) { return TQUDBShouldOpenQuoteAfter(c); }
uint32_t isDigit(uint32_t c) { return TQUDBIsDigit(c); }
// The default record has the letter flag and both smart-paste flags set. Listing the characters
// that have them would mean nearly the whole code space, so this reader and the next two answer 1
// when the flag is clear.
uint32_t isNoLetter(uint32_t c) { return !TQUDBIsLetter(c); }
uint32_t addsNoSpaceAfter(uint32_t c) { return !TQUDBSmartPasteShouldAddSpaceAfterCharacter(c); }
uint32_t addsNoSpaceBefore(uint32_t c) { return !TQUDBSmartPasteShouldAddSpaceBeforeCharacter(c); }

// Shared by two lists: the digit flag and, joined to further ranges, the characters that are not
// letters. A range added here therefore has to satisfy both, having the digit flag set and the
// letter flag clear.
const std::vector<Span>& digitMembers() {
    static const std::vector<Span> digits = [] {
        // The fractions U+00BC to U+00BE carry the digit flag although they are not decimal
        // digits. The loop below adds ten code points for each zero: 0x0966 gives U+0966 to
        // U+096F.
        std::vector<Span> d = {{'0', '9'}, {0xBC, 0xBE}, {0x0660, 0x0669}, {0x06F0, 0x06F9}};
        // Devanagari, Bengali, Gurmukhi, Gujarati, Oriya, Tamil, Telugu, Kannada, Malayalam, Thai,
        // Lao, Tibetan, Myanmar, Khmer, Mongolian, Limbu, New Tai Lue.
        for (uint32_t zero : {0x0966u, 0x09E6u, 0x0A66u, 0x0AE6u, 0x0B66u, 0x0BE6u, 0x0C66u, 0x0CE6u, 0x0D66u, 0x0E50u,
                              0x0ED0u, 0x0F20u, 0x1040u, 0x17E0u, 0x1810u, 0x1946u, 0x19D0u})
            d.push_back({zero, zero + 9});
        // The last range holds the mathematical digits, five styles of ten: 0x1D7FF - 0x1D7CE + 1
        // is 50.
        d.insert(d.end(), {{0xFF10, 0xFF19}, {0x104A0, 0x104A9}, {0x1D7CE, 0x1D7FF}});
        return d;
    }();
    return digits;
}

// The private-use values whose direction is 18, joined there with the control characters. The
// range stops at U+F503 because U+F504 is listed under direction 17, and a code point can have
// just one direction.
const std::vector<Span> kPlaceholders = {{0xF300, 0xF302}, 0xF400, {0xF40E, 0xF410}, {0xF41A, 0xF41F},
                                         {0xF500, 0xF503}, 0xF600, {0xF6FA, 0xF705}, {0xF7EC, 0xF800}};

// The first list is taken by value, so it can be extended without touching the caller's. Overlaps
// are left in; whoever needs a count removes duplicates.
std::vector<Span> join(std::vector<Span> a, const std::vector<Span>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<ListedClass>& listedClasses() {
    using F = Field;
    // Rows that share a reader must not overlap, because a code point reads one value. Direction 4
    // is split for this reason: U+0660 to U+066C go to 10 and 11, and U+06F0 to U+06F9 to 8. The
    // open rows state a minimum, which the tests against the UCD files extend; for the closed rows
    // these lists are the complete definition.
    static const std::vector<ListedClass> classes = {
        // Scripts: whole blocks.
        {"script Hebrew", F::Script, scriptOfCodePoint, 1, false, {{0x0590, 0x05FF}, {0xFB18, 0xFB4F}}},
        {"script roman", F::Script, scriptOfCodePoint, 2, false, {'&', '@'}},
        {"script Greek", F::Script, scriptOfCodePoint, 3, false, {{0x0370, 0x03E1}, {0x1F00, 0x1FFF}}},
        {"script Cyrillic", F::Script, scriptOfCodePoint, 4, false, {{0x0400, 0x04FF}}},
        {"script Arabic",
         F::Script,
         scriptOfCodePoint,
         5,
         false,
         {{0x0600, 0x06FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFE}}},
        {"script CJK", F::Script, scriptOfCodePoint, 6, false, {0x203C, 0x22EF}},
        {"script Syriac", F::Script, scriptOfCodePoint, 7, false, {{0x0700, 0x074F}}},
        {"script Thaana", F::Script, scriptOfCodePoint, 8, false, {{0x0780, 0x07BF}}},
        {"script Ethiopic", F::Script, scriptOfCodePoint, 9, false, {{0x1200, 0x137F}}},
        {"script Georgian", F::Script, scriptOfCodePoint, 10, false, {{0x10A0, 0x10FF}}},
        {"script Thai", F::Script, scriptOfCodePoint, 11, false, {{0x0E00, 0x0E7F}}},
        {"script Lao", F::Script, scriptOfCodePoint, 12, false, {{0x0E80, 0x0EFF}}},
        {"script Coptic", F::Script, scriptOfCodePoint, 13, false, {{0x03E2, 0x03EF}, {0x2C80, 0x2CFF}}},
        // Directions. U+066A, named under 10 and inside 11's range, is a European terminator.
        {"direction 1", F::Direction, directionOf, 1, false, {0x202A}},
        {"direction 2", F::Direction, directionOf, 2, false, {0x202D}},
        {"direction 3", F::Direction, directionOf, 3, false, {0x200F}},
        {"direction 4",
         F::Direction,
         directionOf,
         4,
         false,
         {{0x0600, 0x065F}, {0x066D, 0x06EF}, {0x06FA, 0x06FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFE}}},
        {"direction 5", F::Direction, directionOf, 5, false, {0x202B}},
        {"direction 6", F::Direction, directionOf, 6, false, {0x202E}},
        {"direction 7", F::Direction, directionOf, 7, false, {0x202C}},
        {"direction 8", F::Direction, directionOf, 8, false, {{'0', '9'}, {0x06F0, 0x06F9}}},
        {"direction 9", F::Direction, directionOf, 9, false, {'+', '=', 0xD7, 0x2260}},
        {"direction 10", F::Direction, directionOf, 10, false, {'%', 0xAC, 0xB0, 0xB1, 0x066A, 0x2126}},
        {"direction 11", F::Direction, directionOf, 11, false, {{0x0660, 0x0669}, {0x066B, 0x066C}}},
        {"direction 12", F::Direction, directionOf, 12, false, {',', '.', '/', ':'}},
        {"direction 13", F::Direction, directionOf, 13, false, {{0x0300, 0x036F}}},
        {"direction 14", F::Direction, directionOf, 14, false, {0x200C, 0x200D}},
        {"direction 17",
         F::Direction,
         directionOf,
         17,
         false,
         {0x0000, ' ', 0xA0, 0x2002, 0x2003, {0x2009, 0x200B}, 0x202F, 0x3000, 0xF504, 0xFEFF}},
        {"direction 18", F::Direction, directionOf, 18, false, join({{0x01, 0x1F}}, kPlaceholders)},
        {"direction 19", F::Direction, directionOf, 19, false, {{0x0590, 0x05FF}, {0xFB18, 0xFB4F}}},
        {"direction 20", F::Direction, directionOf, 20, false, {'-'}},
        {"direction 21", F::Direction, directionOf, 21, false, {'(', '<', '[', '{'}},
        {"direction 22", F::Direction, directionOf, 22, false, {')', '>', ']', '}'}},
        // Line-break classes.
        {"line break 1",
         F::LineBreak,
         lineBreakOf,
         1,
         true,
         {'\t', ' ', 0x2002, 0x2003, {0x2009, 0x200B}, 0x3000, 0xF500}},
        {"line break 2",
         F::LineBreak,
         lineBreakOf,
         2,
         true,
         {{'0', '9'}, {0xBC, 0xBE}, {0x0660, 0x066C}, {0x06F0, 0x06F9}}},
        {"line break 3", F::LineBreak, lineBreakOf, 3, false, {'(', '<', '[', '{'}},
        {"line break 4", F::LineBreak, lineBreakOf, 4, false, {')', '>', ']', '}'}},
        {"line break 5", F::LineBreak, lineBreakOf, 5, true, {'!', '?', {0x2047, 0x2049}, 0xFF01, 0xFF1F}},
        {"line break 6", F::LineBreak, lineBreakOf, 6, true, {'-', 0xFF0D}},
        {"line break 7", F::LineBreak, lineBreakOf, 7, true, {{0x2012, 0x2015}, 0xFE31, 0xFE32}},
        {"line break 8", F::LineBreak, lineBreakOf, 8, true, {'/', 0xFF0F, 0xFF3C}},
        {"line break 9", F::LineBreak, lineBreakOf, 9, true, {{0x3400, 0x9FFF}, {0xF900, 0xFAFF}}},
        {"line break 11", F::LineBreak, lineBreakOf, 11, false, {0x203C, 0x301C}},
        {"line break 12",
         F::LineBreak,
         lineBreakOf,
         12,
         false,
         {',', '.', ':', ';', 0xB5, 0xBA, 0x2026, 0x22EF, {0x3001, 0x3003}, 0x3005, 0xF600, 0xFE45, 0xFE46}},
        {"line break 13", F::LineBreak, lineBreakOf, 13, true, {0xA0, 0x202F, 0xF504, 0xFEFF}},
        // Joining classes.
        {"joining 1", F::Joining, joiningOf, 1, true, {}},
        {"joining 3", F::Joining, joiningOf, 3, false, {0x0640, 0x200D}},
        {"joining 5", F::Joining, joiningOf, 5, false, {0xAD, {0x0300, 0x036F}, 0x070F}},
        // Word-break roles ("controls" are Unicode's control characters).
        {"word break 0",
         F::WordBreak,
         wordBreakOf,
         0,
         false,
         {{0x00, 0x1F},
          {0x7F, 0x9F},
          0x200E,
          0x200F,
          0x2028,
          {0x202A, 0x202E},
          {0xF40E, 0xF410},
          0xF41A,
          0xF41B,
          {0xF501, 0xF503},
          0xF600,
          0xF6FB,
          0xF6FC,
          {0xF6FF, 0xF701},
          0xF703,
          {0xF7EC, 0xF800}}},
        {"word break 1",
         F::WordBreak,
         wordBreakOf,
         1,
         false,
         {0x203C,
          0x301C,
          {0x3033, 0x3035},
          0x303B,
          0x303C,
          {0x3040, 0x30FF},
          0xF400,
          0xFE54,
          0xFE55,
          {0xFF65, 0xFF9F},
          {0x10300, 0x1032F}}},
        {"word break 2", F::WordBreak, wordBreakOf, 2, true, {{'0', '9'}, 0xB2, 0xB3, 0xB9, 0x2070, {0x2074, 0x2079}}},
        {"word break 3",
         F::WordBreak,
         wordBreakOf,
         3,
         true,
         {' ', 0xA0, 0x2002, 0x2003, {0x2009, 0x200D}, 0x202F, 0x3000, 0xF500, 0xF504, 0xFEFF}},
        {"word break 4", F::WordBreak, wordBreakOf, 4, false, {0x05BE, {0x2010, 0x2017}, {0x201D, 0x2027}}},
        {"word break 5", F::WordBreak, wordBreakOf, 5, true, {0xAD, 0xF41C, 0xF41D}},
        {"word break 6", F::WordBreak, wordBreakOf, 6, true, {'(', '@', '[', '{', '~', 0xFF20}},
        {"word break 7", F::WordBreak, wordBreakOf, 7, false, {')', ']', '}'}},
        {"word break 9", F::WordBreak, wordBreakOf, 9, true, {'\'', 0x2019, 0xFF07}},
        {"word break 10", F::WordBreak, wordBreakOf, 10, true, {'"', 0xFF02}},
        {"word break 11", F::WordBreak, wordBreakOf, 11, true, {0xAB, 0xBB, 0x2018, {0x201A, 0x201C}, 0x2039, 0x203A}},
        {"word break 14", F::WordBreak, wordBreakOf, 14, true, {{0x0660, 0x0669}, {0x06F0, 0x06F9}}},
        {"word break 16", F::WordBreak, wordBreakOf, 16, true, {'&'}},
        {"word break 18", F::WordBreak, wordBreakOf, 18, true, {{0x0300, 0x036F}}},
        {"word break 19", F::WordBreak, wordBreakOf, 19, true, {0xF6FA, 0xF6FD, 0xF6FE, 0xF702, 0xF704, 0xF705}},
        {"word break 20", F::WordBreak, wordBreakOf, 20, true, {0xFFFC}},
        // Justification types.
        {"justification 1",
         F::Justification,
         justificationOf,
         1,
         true,
         {0x02, 0x03, 0x0C, 0x0D, ' ', 0xA0, 0x2028, {0xF500, 0xF503}}},
        {"justification 3",
         F::Justification,
         justificationOf,
         3,
         true,
         {{0x0600, 0x065F}, {0x066D, 0x06EF}, {0x06FA, 0x074F}, {0x0860, 0x086F}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFE}}},
        {"justification 4", F::Justification, justificationOf, 4, true, {0x2014, 0x2026}},
        // Flags.
        {"paragraph break", F::Flag, isParagraphBreak, 1, true, {0x03, 0x0C, 0x0D, 0xF501, 0xF502, 0xF503}},
        {"white space",
         F::Flag,
         isWhitespace,
         1,
         true,
         {0x03,
          '\t',
          0x0C,
          0x0D,
          ' ',
          0xA0,
          0x2002,
          0x2003,
          {0x2009, 0x200B},
          0x2028,
          0x202F,
          0x3000,
          0xF41B,
          {0xF500, 0xF504},
          0xFEFF}},
        {"squeezable at a line end",
         F::Flag,
         canSqueeze,
         1,
         true,
         {0x02,
          0x03,
          0x0C,
          0x0D,
          ' ',
          0xA0,
          0x2002,
          0x2003,
          0x2009,
          0x200A,
          0x2028,
          0x202F,
          0xF40E,
          0xF40F,
          0xF41B,
          {0xF500, 0xF504}}},
        {"opens a quote after it",
         F::Flag,
         opensQuote,
         1,
         true,
         {'\t',
          0x0C,
          0x0D,
          ' ',
          '(',
          '-',
          '<',
          '[',
          '{',
          0xA0,
          0xAC,
          0x05BE,
          0x2002,
          0x2003,
          {0x2009, 0x200B},
          {0x2010, 0x2015},
          0x2028,
          0x202F,
          0x3000,
          0xF400,
          {0xF500, 0xF504},
          0xF6FA,
          0xF6FD}},
        {"digit", F::Flag, isDigit, 1, true, digitMembers()},
        {"not a letter", F::Flag, isNoLetter, 1, true,
         join({{0x00, 0x40},     {0x5B, 0x60},     {0x7B, 0x7E},     {0xA0, 0xBF},     0xD7,
               0x05BE,           {0x0660, 0x066C}, {0x06F0, 0x06F9}, 0x2002,           0x2003,
               {0x2009, 0x203B}, {0x203D, 0x204D}, 0x20AA,           0x20AC,           0x2122,
               0x2126,           0x212B,           0x2213,           0x2260,           0x22EF,
               0x2985,           0x2986,           0x2997,           0x2998,           {0x3000, 0x3003},
               0x3005,           {0x3008, 0x3011}, {0x3014, 0x301B}, 0xF400,           {0xF40E, 0xF410},
               {0xF41A, 0xF41D}, {0xF500, 0xF504}, 0xF600,           {0xF6FA, 0xF705}, {0xF7EC, 0xF800},
               0xFE31,           0xFE32,           {0xFE35, 0xFE46}, 0xFEFF,           {0xFF01, 0xFF19},
               0xFF1A,           0xFF1B,           0xFF1D,           0xFF1F,           0xFF20,
               {0xFF3B, 0xFF3D}, 0xFF5B,           0xFF5D,           {0xFF5F, 0xFF65}, 0xFFFC},
              digitMembers())},
        {"no smart-paste space after",
         F::Flag,
         addsNoSpaceAfter,
         1,
         true,
         {0x09,
          0x0C,
          0x0D,
          0x20,
          0x22,
          {0x26, 0x28},
          0x2D,
          0x2F,
          0x3C,
          0x3D,
          0x5B,
          0x7B,
          0x7C,
          0xA0,
          0xAD,
          0x05BE,
          0x2002,
          0x2003,
          {0x2009, 0x200D},
          {0x2012, 0x2015},
          0x2028,
          0x202F,
          0x203C,
          0x22EF,
          {0x3000, 0x3003},
          0x3005,
          0x301C,
          {0x3033, 0x3035},
          0x303B,
          0x303C,
          {0x3040, 0x30FF},
          0xF41C,
          0xF41D,
          {0xF500, 0xF504},
          0xFE31,
          0xFE32,
          0xFE45,
          0xFE46,
          0xFE54,
          0xFE55,
          0xFEFF,
          {0xFF01, 0xFF04},
          0xFF06,
          0xFF07,
          {0xFF0A, 0xFF0F},
          0xFF1A,
          0xFF1B,
          0xFF1D,
          0xFF1F,
          0xFF3C,
          0xFF61,
          0xFF64,
          0xFF65,
          {0xFF67, 0xFF70},
          0xFF9E,
          0xFF9F}},
        {"no smart-paste space before",
         F::Flag,
         addsNoSpaceBefore,
         1,
         true,
         {0x03,
          0x09,
          0x0C,
          0x0D,
          {0x20, 0x22},
          0x26,
          0x27,
          0x29,
          {0x2C, 0x2F},
          0x3A,
          0x3B,
          {0x3D, 0x3F},
          0x5D,
          0x7C,
          0x7D,
          0xA0,
          0xAD,
          0xB5,
          0xBA,
          {0x0300, 0x036F},
          0x05BE,
          0x2002,
          0x2003,
          {0x2009, 0x200D},
          {0x2012, 0x2015},
          0x2028,
          0x202F,
          0x203C,
          0x2047,
          0x2048,
          0x22EF,
          0x2985,
          0x2986,
          0x2997,
          0x2998,
          {0x3000, 0x3003},
          0x3005,
          {0x3008, 0x3011},
          {0x3014, 0x301C},
          {0x3033, 0x3035},
          0x303B,
          0x303C,
          {0x3040, 0x30FF},
          {0xF40E, 0xF410},
          {0xF41A, 0xF41D},
          {0xF500, 0xF504},
          0xFE31,
          0xFE32,
          {0xFE35, 0xFE46},
          0xFE54,
          0xFE55,
          0xFEFF,
          {0xFF01, 0xFF04},
          {0xFF06, 0xFF0F},
          0xFF1A,
          0xFF1B,
          0xFF1D,
          0xFF1F,
          {0xFF3B, 0xFF3D},
          0xFF5B,
          0xFF5D,
          {0xFF5F, 0xFF65},
          {0xFF67, 0xFF70},
          0xFF9E,
          0xFF9F}},
    };
    return classes;
}

// Code points a list of the field names (each list's members marked).
std::vector<bool> listedFor(Field field) {
    // One bit for each code point, so a test walking the whole category map can ask in constant
    // time. The directions test uses it to leave out characters that the program classes
    // differently from Unicode.
    std::vector<bool> listed(kCodeSpace);
    for (const ListedClass& k : listedClasses())
        if (k.field == field)
            for (const Span& s : k.members)
                for (uint32_t c = s.first; c <= s.last; ++c) listed[c] = true;
    return listed;
}

// Code points as short ranges, at most 20 of them.
std::string spans(const std::vector<uint32_t>& cs) {
    // Collapses neighbours into ranges to keep failure messages readable: 0x41, 0x42, 0x43, 0x50
    // gives "U+0041-U+0043 U+0050 ". The input must be in ascending order, or neighbours would not
    // be found.
    std::string out;
    int shown = 0;
    // The limit counts ranges, not code points, since i jumps past a whole run at a time. Anything
    // after the twentieth is dropped, so the caller prints the total beside it.
    for (size_t i = 0; i < cs.size() && shown < 20; ++shown) {
        size_t j = i;
        while (j + 1 < cs.size() && cs[j + 1] == cs[j] + 1) ++j;
        out += hex(cs[i]) + (j > i ? "-" + hex(cs[j]) : std::string()) + " ";
        i = j + 1;
    }
    return out;
}

class UnicodeDatabase : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The call does nothing while the tables are
    // constant data, so no test depends on another having run.
    static void SetUpTestSuite() { TQUDB_Initialize(); }
};

// ---------------------------------------------------------------- the lookup table

TEST_F(UnicodeDatabase, EveryCodePointReadsItsRangeRecordOrTheDefault) {
    using namespace TQUDBTables;
    // A cursor into kRanges, a flat array in which every range takes kRangeFields numbers: the
    // start, the end (exclusive) and the record index. Code points and ranges both ascend, so the
    // cursor moves forward only and the test stays linear. This relies on the ranges being sorted
    // and disjoint.
    uint32_t range = 0;
    for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
        while (range < kRangeCount && kRanges[range * kRangeFields + 1] <= c) ++range;
        const TQUDBRecord& got = TQUDBGetRecord(c);
        // The loop above has passed every range ending at or before c, so c is either inside the
        // current range or in the gap before it. A range from 0x30 to 0x3A covers 0x39, and 0x3A
        // moves on to the next.
        if (range < kRangeCount && kRanges[range * kRangeFields] <= c) {
            // Compares addresses, not contents. A lookup that lands on a different record with
            // equal fields is still reported, which checks the block table itself.
            ASSERT_EQ(&got, &TQUDBDetail::kRecordTable[kRanges[range * kRangeFields + 2]]) << hex(c);
        } else {
            ASSERT_EQ(&got, &kTQUDBDefaultRecord) << hex(c);
        }
    }
}

TEST_F(UnicodeDatabase, CodePointsWithoutEntryAnswerTheDefaultRecord) {
    // Covers an unassigned character, both ends of the private-use area, the last code point, and
    // values past it. 0x110000 is the first value the bounds check in TQUDBGetRecord must catch.
    // 0x1000041 ends in the byte of 'A', so a lookup that ignored the high bits would answer the
    // script of 'A', 2, instead of 0.
    for (uint32_t c : {0x0530u, 0xE000u, 0xF8FFu, 0x10FFFFu, 0x110000u, 0xFFFFFFu, 0x1000041u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(hex(c));
        EXPECT_EQ(TQUDBGetCharacterScript(c), 0u);
        EXPECT_EQ(TQUDBGetCharacaterDirection(c), 0u);
        EXPECT_EQ(TQUDBGetCharacterLineBreakClass(c), 0u);
        // The default record is not all zeros: a character without an entry does not join (4), is
        // part of a word (15) and counts as a letter. Callers see such characters as ordinary
        // text.
        EXPECT_EQ(TQUDBGetArabicJoiningClass(c), 4u);
        EXPECT_EQ(TQUDBGetCharacterWordBreakRole(c), 15u);
        EXPECT_EQ(TQUDBGetJustificationType(c), 0u);
        EXPECT_EQ(TQUDBGetCaseFolding(c), 0u);
        EXPECT_TRUE(TQUDBIsLetter(c));
        EXPECT_TRUE(TQUDBSmartPasteShouldAddSpaceAfterCharacter(c));
        EXPECT_TRUE(TQUDBSmartPasteShouldAddSpaceBeforeCharacter(c));
        EXPECT_FALSE(TQUDBIsDigit(c) || TQUDBIsWhitespace(c) || TQUDBCharacterIsParagraphBreak(c));
    }
    EXPECT_GT(TQUDB_MemoryUsed(), 0u);
}

// Each list whole: every member has the class, and in a closed class no other code point has it.
TEST_F(UnicodeDatabase, EveryListedClassHoldsItsWholeList) {
    // Each reader's value of every code point, and how many code points have each value.
    struct Read {
        // Bytes instead of the reader's 32 bits, because a table of the whole code space is kept
        // for each reader until the test ends.
        std::vector<uint8_t> values;
        std::array<size_t, 256> holders{};
    };
    // All readers are evaluated before any list is judged, so that the second loop can look at
    // values and counts without calling the database again.
    std::map<uint32_t (*)(uint32_t), Read> reads;
    for (const ListedClass& k : listedClasses()) {
        Read& r = reads[k.read];
        // An earlier row with the same reader has already filled this table.
        if (!r.values.empty()) continue;
        r.values.resize(kCodeSpace);
        for (uint32_t c = 0; c < kCodeSpace; ++c) {
            const uint32_t value = k.read(c);
            // Checked before the value is narrowed to a byte and used as an index into the 256
            // counters below.
            ASSERT_LT(value, 256u) << hex(c);
            // Stores the byte and counts it in one step: the assignment yields the stored value,
            // which then selects the counter.
            ++r.holders[r.values[c] = uint8_t(value)];
        }
    }
    for (const ListedClass& k : listedClasses()) {
        const std::vector<uint8_t>& v = reads[k.read].values;
        std::vector<uint32_t> members;
        for (const Span& s : k.members)
            for (uint32_t c = s.first; c <= s.last; ++c) members.push_back(c);
        // Sorting and removing duplicates is needed twice over: the closed check compares a count
        // with members.size(), and binary_search needs order. Duplicates do occur, since "not a
        // letter" names U+0660 to U+0669 itself and again through digitMembers().
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        std::vector<uint32_t> wrong;
        for (uint32_t c : members)
            if (v[c] != k.value) wrong.push_back(c);
        // In a closed class the holders should be exactly the members that read correctly. With 10
        // members of which 1 is wrong, 9 holders are expected; a tenth must be an outsider. The
        // full scan for outsiders runs only when the counts disagree. Joining class 1 has no
        // members, so its count must be 0.
        if (k.closed && reads[k.read].holders[k.value] != members.size() - wrong.size()) {
            for (uint32_t c = 0; c < kCodeSpace; ++c)
                if (v[c] == k.value && !std::binary_search(members.begin(), members.end(), c)) wrong.push_back(c);
            // The outsiders were appended after the wrong members, and spans() needs ascending
            // order to form ranges.
            std::sort(wrong.begin(), wrong.end());
        }
        // An expectation, not an assertion, so one run reports all the lists that differ.
        EXPECT_TRUE(wrong.empty()) << k.what << (k.closed ? " (closed)" : "") << ": " << wrong.size()
                                   << " code points differ: " << spans(wrong);
    }
}

// ---------------------------------------------------------------- against the UCD files

TEST_F(UnicodeDatabase, ScriptsFollowScriptsTxt) {
    // Several Unicode scripts can share a value, as Han, Hiragana, Katakana and Bopomofo share 6.
    // The entries with 0 pin down that those scripts have no value of their own.
    const std::map<std::string, uint32_t> program = {
        {"Hebrew", 1},  {"Latin", 2},      {"Greek", 3},     {"Cyrillic", 4}, {"Arabic", 5},
        {"Han", 6},     {"Hiragana", 6},   {"Katakana", 6},  {"Bopomofo", 6}, {"Syriac", 7},
        {"Thaana", 8},  {"Ethiopic", 9},   {"Georgian", 10}, {"Thai", 11},    {"Lao", 12},
        {"Coptic", 13}, {"Devanagari", 0}, {"Armenian", 0},  {"Hangul", 0}};
    std::map<uint32_t, int> checked;
    for (const auto& [c, gc] : unicodeData().category) {
        const std::string& name = scripts()[c];
        auto it = program.find(name);
        // Scripts missing from the map, Common and Inherited among them, are not judged here; a
        // few such characters are checked one by one at the end.
        if (it == program.end()) continue;
        ASSERT_EQ(TQUDBGetCharacterScript(c), it->second) << hex(c) << " " << name;
        ++checked[it->second];
    }
    // Without a minimum the test would pass on an empty category map, because the loop above would
    // compare nothing.
    EXPECT_GT(checked[6], 90000);
    // Common characters of the CJK blocks are CJK; "&" and "@" roman.
    EXPECT_EQ(TQUDBGetCharacterScript(0x3001), 6u);
    EXPECT_EQ(TQUDBGetCharacterScript(0xFF01), 6u);
    EXPECT_EQ(TQUDBGetCharacterScript(0x203C), 6u);
    EXPECT_EQ(TQUDBGetCharacterScript(0x22EF), 6u);
    EXPECT_EQ(TQUDBGetCharacterScript('&'), 2u);
    EXPECT_EQ(TQUDBGetCharacterScript('@'), 2u);
    EXPECT_EQ(TQUDBGetCharacterScript('!'), 0u);
    // A combining accent has script 0 in the table. That is why TQUDBResolveCharacterScript has to
    // remember the script of the text before it.
    EXPECT_EQ(TQUDBGetCharacterScript(0x0301), 0u);
}

// Translates Unicode's bidirectional classes into the program's numbers and compares them for
// assigned characters, then checks by hand the characters that this translation leaves out.
TEST_F(UnicodeDatabase, DirectionsFollowDerivedBidiClass) {
    // The characters the program's lists class; everything else follows Unicode.
    const std::vector<bool> own = listedFor(Field::Direction);
    std::map<std::string, int> checked;
    const Property bidi("extracted/DerivedBidiClass.txt");
    for (const auto& [c, gc] : unicodeData().category) {
        const std::string& cls = bidi[c];
        // Skips private-use characters, surrogates, the C0 controls and everything the direction
        // lists name. For those the program departs from Unicode or goes by its own list, so the
        // derived class says nothing about the expected value.
        if (gc == "Co" || gc == "Cs" || own[c] || c < 0x20) continue;
        uint32_t d = TQUDBGetCharacaterDirection(c);
        std::string sc = scriptOf(c);
        // Most classes map one to one. Two also depend on the script: R is 19 for Hebrew and 3
        // otherwise, so an NKo letter such as U+07CA gets 3, and AL is 4 except for Syriac and
        // Thaana, which get 3.
        uint32_t want;
        if (cls == "L")
            want = 0;
        else if (cls == "R")
            want = sc == "Hebrew" ? 19 : 3;
        else if (cls == "AL")
            want = (sc == "Syriac" || sc == "Thaana") ? 3 : 4;
        else if (cls == "EN")
            want = 8;
        else if (cls == "ES")
            want = 9;
        else if (cls == "ET")
            want = 10;
        else if (cls == "AN")
            want = 11;
        else if (cls == "CS")
            want = 12;
        else if (cls == "NSM")
            want = 13;
        else if (cls == "BN")
            want = 14;
        else if (cls == "WS")
            want = 17;
        else if (cls == "ON")
            want = d == 21 || d == 22 ? d : 18;  // brackets checked below
        else if (cls == "LRE")
            want = 1;
        else if (cls == "LRO")
            want = 2;
        else if (cls == "RLE")
            want = 5;
        else if (cls == "RLO")
            want = 6;
        else if (cls == "PDF")
            want = 7;
        else
            want = 18;  // B, S and the isolates
        ASSERT_EQ(d, want) << hex(c) << " " << cls;
        ++checked[cls];
    }
    EXPECT_GT(checked["AL"], 500);  // outside the listed Arabic ranges
    EXPECT_GT(checked["NSM"], 1500);
    // The loop above accepts 21 or 22 for a neutral character as it finds it. This pass settles
    // which brackets open and which close: field 2 is "o" for an opening bracket, so '(' must read
    // 21 and ')' 22.
    forEachLine("BidiBrackets.txt", [&](const std::vector<std::string>& f) {
        uint32_t c = std::stoul(f[0], nullptr, 16);
        EXPECT_EQ(TQUDBGetCharacaterDirection(c), f[2] == "o" ? 21u : 22u) << hex(c);
    });
    // Spot checks for what the loop skips: controls, placeholders and listed characters. They also
    // show neighbours that differ, such as U+0660 with 11 beside U+06F0 with 8, or U+F504 with 17
    // beside U+F500 with 18.
    const std::vector<std::pair<uint32_t, uint32_t>> listed = {
        {0x00, 17},   {0x09, 18},   {0x0A, 18},   {0x0D, 18},   {0x1F, 18},   {0x20, 17},   {0xA0, 17},   {0x200B, 17},
        {0xFEFF, 17}, {0xF504, 17}, {0x200C, 14}, {0x200D, 14}, {'+', 9},     {0xD7, 9},    {0x2260, 9},  {'%', 10},
        {0xAC, 10},   {0x2126, 10}, {0x066A, 10}, {'-', 20},    {'<', 21},    {'>', 22},    {0x202A, 1},  {0x202D, 2},
        {0x202B, 5},  {0x202E, 6},  {0x202C, 7},  {0x200F, 3},  {0x05D0, 19}, {0x0710, 3},  {0x0780, 3},  {0x07CA, 3},
        {0x0627, 4},  {0x0660, 11}, {0x06F0, 8},  {0xF400, 18}, {0xF500, 18}, {0xF6FD, 18}, {0xF800, 18}, {0xF300, 18}};
    for (auto [c, d] : listed) EXPECT_EQ(TQUDBGetCharacaterDirection(c), d) << hex(c);
}

TEST_F(UnicodeDatabase, JoiningClassesFollowDerivedJoiningType) {
    // Class 1 (joins on the left only) has no members: Unicode's left-joining characters do not join.
    const std::map<std::string, uint32_t> program = {{"R", 0}, {"L", 4}, {"D", 2}, {"C", 3}, {"T", 5}};
    std::set<uint32_t> listed;
    forEachLine("extracted/DerivedJoiningType.txt", [&](const std::vector<std::string>& f) {
        auto [a, b] = parseRange(f[0]);
        for (uint32_t c = a; c <= b; ++c) {
            // Remembered so that the second loop can check the rest: an assigned character that
            // the file does not name must read 4.
            listed.insert(c);
            // map::at throws for a type letter that the map lacks, so an unexpected joining type
            // ends the test with an error and is not taken for a valid class.
            ASSERT_EQ(TQUDBGetArabicJoiningClass(c), program.at(f[1])) << hex(c);
        }
    });
    for (const auto& [c, gc] : unicodeData().category) {
        if (!listed.count(c)) {
            ASSERT_EQ(TQUDBGetArabicJoiningClass(c), 4u) << hex(c);
        }
    }
    EXPECT_EQ(TQUDBGetArabicJoiningClass(0x0640), 3u);
    EXPECT_EQ(TQUDBGetArabicJoiningClass(0x200D), 3u);
    EXPECT_TRUE(TQUDB_ISNonSpacingMark(0x05B8));
    // Soft hyphen is transparent to joining, so it has class 5 and passes for a non-spacing mark,
    // although Unicode's category for it is a format character.
    EXPECT_TRUE(TQUDB_ISNonSpacingMark(0x00AD));
    EXPECT_FALSE(TQUDB_ISNonSpacingMark('a'));
}

TEST_F(UnicodeDatabase, IdeographsKanaAndCJKClassesFollowTheUCD) {
    const Property lineBreak("LineBreak.txt");
    int ideographs = 0, kana = 0;
    for (const auto& [c, gc] : unicodeData().category) {
        std::string sc = scriptOf(c);
        // The category test keeps letters and letter numbers and leaves out Han characters of
        // other kinds. U+3005, a modifier letter, is one of these: its line-break class is 12 by
        // the program's list.
        if (sc == "Han" && (gc == "Lo" || gc == "Nl")) {
            // The ideograph line-break class is the listed blocks; other ideographs are ordinary.
            const bool listed = (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
            // An ideograph of Extension B, such as U+20000, lies outside both blocks and reads 0
            // here. Its word-break role and justification type are still those of an ideograph, so
            // the three properties must not be derived from one another.
            ASSERT_EQ(TQUDBGetCharacterLineBreakClass(c), listed ? 9u : 0u) << hex(c);
            ASSERT_EQ(TQUDBGetCharacterWordBreakRole(c), 17u) << hex(c);
            ASSERT_EQ(TQUDBGetJustificationType(c), 2u) << hex(c);
            ++ideographs;
        } else if ((sc == "Hiragana" || sc == "Katakana") && c != 0x301C) {
            const std::string& lb = lineBreak[c];
            // Kana of other line-break classes get no line-break check and are held to the
            // word-break role alone.
            if (lb == "ID") {
                ASSERT_EQ(TQUDBGetCharacterLineBreakClass(c), 10u) << hex(c);
            }
            // CJ is Unicode's class for small kana and the prolonged sound mark. U+3041 and U+30FC
            // therefore read 11, where the full-size U+3042 reads 10.
            if (lb == "CJ") {
                ASSERT_EQ(TQUDBGetCharacterLineBreakClass(c), 11u) << hex(c);
            }
            ASSERT_EQ(TQUDBGetCharacterWordBreakRole(c), 1u) << hex(c);
            ++kana;
        }
    }
    // Minimums again, so that a missing or unreadable property file cannot make the loop pass
    // without comparing anything.
    EXPECT_GT(ideographs, 90000);
    EXPECT_GT(kana, 300);
    // Opening and closing punctuation of the CJK blocks, by LineBreak.txt.
    for (uint32_t c = 0x3000; c <= 0x303F; ++c) {
        const std::string& lb = lineBreak[c];
        if (lb == "OP") {
            EXPECT_EQ(TQUDBGetCharacterLineBreakClass(c), 3u) << hex(c);
        }
        if (lb == "CL") {
            // Unicode puts the ideographic comma and full stop, U+3001 and U+3002, in the same
            // class as closing brackets. The program keeps them in its own class 12, so only the
            // later ones, such as U+3009, read 4.
            EXPECT_EQ(TQUDBGetCharacterLineBreakClass(c), c <= 0x3002 ? 12u : 4u) << hex(c);
        }
    }
}

TEST_F(UnicodeDatabase, CaseFoldingFollowsCaseFoldingTxt) {
    // Two maps, because a character can have both a simple folding to one code point and a full
    // one to several. The table stores one value for each character, and the full one takes
    // precedence.
    std::map<uint32_t, std::vector<uint32_t>> full, simple;
    forEachLine("CaseFolding.txt", [&](const std::vector<std::string>& f) {
        uint32_t c = std::stoul(f[0], nullptr, 16);
        if (f[1] == "F") full[c] = parseCodePoints(f[2]);
        // Status C is common to both kinds of folding and S is the simple form alone. Lines with
        // status T, the Turkic foldings, match neither test and are ignored.
        if (f[1] == "C" || f[1] == "S") simple[c] = parseCodePoints(f[2]);
    });
    ASSERT_GT(simple.size(), 1400u);
    for (const auto& [c, m] : simple) {
        const auto& want = full.count(c) ? full[c] : m;
        ASSERT_EQ(mapping(TQUDBGetCaseFolding(c)), want) << hex(c);
    }
    // Needed besides the loop above, because some characters have a full folding and no simple
    // one. Sharp s is such a case and would otherwise go unchecked here.
    for (const auto& [c, m] : full) ASSERT_EQ(mapping(TQUDBGetCaseFolding(c)), m) << hex(c);

    uint32_t sharpS = TQUDBGetCaseFolding(0xDF);
    // A folding to two letters does not fit in the value itself, so bit 31 must be set and the
    // rest be a pool offset.
    EXPECT_TRUE(sharpS & kTQUDBPoolMappingBit);
    EXPECT_EQ(mapping(sharpS), (std::vector<uint32_t>{'s', 's'}));
    EXPECT_EQ(TQUDBGetCaseFolding('A'), uint32_t('a'));
    // A character that folds to itself stores 0, so callers must read 0 as "unchanged" and not as
    // U+0000.
    EXPECT_EQ(TQUDBGetCaseFolding('a'), 0u);
}

TEST_F(UnicodeDatabase, UppercaseFollowsUnicodeDataAndSpecialCasing) {
    std::map<uint32_t, std::vector<uint32_t>> special;
    forEachLine("SpecialCasing.txt", [&](const std::vector<std::string>& f) {
        // Field 4 holds the condition, such as a language or a context. An unconditional line
        // still ends in ';' before its comment, which gives an empty fifth field; the size test
        // alone would not tell the two apart.
        if (f.size() > 4 && !f[4].empty()) return;  // conditional mappings are not used
        // The fields after the code point are lowercase, titlecase and uppercase in that order, so
        // 3 is the uppercase sequence.
        special[std::stoul(f[0], nullptr, 16)] = parseCodePoints(f[3]);
    });
    for (const auto& [c, upper] : unicodeData().upper) {
        // A special mapping replaces the simple one. The loop visits characters that have a simple
        // mapping; sharp s has none in UnicodeData.txt and is checked separately below.
        std::vector<uint32_t> want = special.count(c) ? special[c] : std::vector<uint32_t>{upper};
        // The table stores 0 for a character that is its own uppercase, and mapping() turns that
        // into an empty vector, so the expected value is brought to the same form.
        if (want == std::vector<uint32_t>{c}) want.clear();
        ASSERT_EQ(mapping(TQUDBGetUppercase(c)), want) << hex(c);
    }
    EXPECT_EQ(mapping(TQUDBGetUppercase(0xDF)), (std::vector<uint32_t>{'S', 'S'}));
    EXPECT_EQ(TQUDBGetUppercase('A'), 0u);
}

TEST_F(UnicodeDatabase, CanonicalDecompositionIsTheFullDecomposition) {
    const auto& decomposition = unicodeData().decomposition;
    // A std::function because the lambda calls itself by name. UnicodeData.txt gives one step at a
    // time, so the parts are decomposed again until none has an entry: U+01D5 is U+00DC U+0304,
    // and U+00DC is U+0055 U+0308, which makes U+0055 U+0308 U+0304.
    std::function<void(uint32_t, std::vector<uint32_t>&)> decompose = [&](uint32_t c, std::vector<uint32_t>& out) {
        auto it = decomposition.find(c);
        if (it == decomposition.end()) {
            out.push_back(c);
            return;
        }
        for (uint32_t d : it->second) decompose(d, out);
    };
    for (const auto& [c, one] : decomposition) {
        std::vector<uint32_t> want;
        decompose(c, want);
        ASSERT_EQ(mapping(TQUDBGetCanonicalDecomposition(c)), want) << hex(c);
    }
    // Takes two steps: the angstrom sign decomposes to U+00C5, and that to 'A' and the ring. A
    // table holding single steps would fail here.
    EXPECT_EQ(mapping(TQUDBGetCanonicalDecomposition(0x212B)), (std::vector<uint32_t>{'A', 0x030A}));
    EXPECT_EQ(TQUDBGetCanonicalDecomposition(0xFB01), 0u);  // a compatibility decomposition
}

// The digit and white-space flags are their lists alone (EveryListedClassHoldsItsWholeList).
TEST_F(UnicodeDatabase, LettersAndMarksHaveTheLetterFlag) {
    for (const auto& [c, gc] : unicodeData().category) {
        // Letters, except the few the program lists as non-letters (ordinals, micro, ohm, angstrom...).
        static const std::set<uint32_t> listedNonLetters = {0xAA, 0xB5, 0xBA, 0x2126, 0x212B, 0x3005};
        // The first letter of the category covers all its letter kinds, from Lu to Lo. The
        // exceptions must agree with the "not a letter" list, which holds every one of them.
        if (gc[0] == 'L' && !listedNonLetters.count(c)) {
            ASSERT_TRUE(TQUDBIsLetter(c)) << hex(c);
        }
        // Marks have the flag whatever their kind (Mn, Mc or Me), so an accent after a letter does
        // not read as a non-letter.
        if (gc[0] == 'M') {
            ASSERT_TRUE(TQUDBIsLetter(c)) << hex(c);
        }
    }
}

// ---------------------------------------------------------------- the program's own lists

struct Members {
    // An inclusive range with the one value that all of it must read.
    uint32_t first, last, value;
};

TEST_F(UnicodeDatabase, WordBreakRolesOfTheListedMembers) {
    // Samples of both open and closed classes with the expected role as a plain number. U+2004 to
    // U+2008 are here with 15 because these spaces are not in the list of role 3, although their
    // neighbours on both sides are.
    const std::vector<Members> roles = {
        {0x00, 0x1F, 0},       {0x200E, 0x200F, 0},  {0x2028, 0x2028, 0},  {0x202A, 0x202E, 0},  {0xF40E, 0xF410, 0},
        {0xF41A, 0xF41B, 0},   {0xF501, 0xF503, 0},  {0xF600, 0xF600, 0},  {0xF6FB, 0xF6FC, 0},  {0xF6FF, 0xF701, 0},
        {0xF703, 0xF703, 0},   {0xF7EC, 0xF800, 0},  {0x203C, 0x203C, 1},  {0x301C, 0x301C, 1},  {0x3033, 0x3035, 1},
        {0x303B, 0x303C, 1},   {0x3040, 0x30FF, 1},  {0xF400, 0xF400, 1},  {0xFE54, 0xFE55, 1},  {0xFF66, 0xFF9F, 1},
        {0x10300, 0x1032F, 1}, {'0', '9', 2},        {0xB2, 0xB3, 2},      {0xB9, 0xB9, 2},      {0x2074, 0x2079, 2},
        {' ', ' ', 3},         {0xA0, 0xA0, 3},      {0x2002, 0x2003, 3},  {0x2009, 0x200D, 3},  {0x202F, 0x202F, 3},
        {0x3000, 0x3000, 3},   {0xF500, 0xF500, 3},  {0xF504, 0xF504, 3},  {0xFEFF, 0xFEFF, 3},  {0x2004, 0x2008, 15},
        {0x05BE, 0x05BE, 4},   {0x2010, 0x2017, 4},  {0x201D, 0x2027, 4},  {'!', '!', 4},        {0xAD, 0xAD, 5},
        {0xF41C, 0xF41D, 5},   {'(', '(', 6},        {'@', '@', 6},        {'[', '[', 6},        {'{', '{', 6},
        {'~', '~', 6},         {0xFF20, 0xFF20, 6},  {')', ')', 7},        {']', ']', 7},        {'}', '}', 7},
        {0x3008, 0x3011, 7},   {0xFF08, 0xFF09, 7},  {0x05D0, 0x05EA, 8},  {0x05B0, 0x05BC, 8},  {'\'', '\'', 9},
        {0x2019, 0x2019, 9},   {0xFF07, 0xFF07, 9},  {'"', '"', 10},       {0xFF02, 0xFF02, 10}, {0xAB, 0xAB, 11},
        {0xBB, 0xBB, 11},      {0x2018, 0x2018, 11}, {0x201A, 0x201C, 11}, {0x2039, 0x203A, 11}, {0x0391, 0x03A9, 12},
        {0x0410, 0x044F, 13},  {0x0660, 0x0669, 14}, {0x06F0, 0x06F9, 14}, {'a', 'z', 15},       {0x0627, 0x0627, 15},
        {'&', '&', 16},        {0x4E00, 0x4E00, 17}, {0x0300, 0x036F, 18}, {0xF6FA, 0xF6FA, 19}, {0xF6FD, 0xF6FE, 19},
        {0xF702, 0xF702, 19},  {0xF704, 0xF705, 19}, {0xFFFC, 0xFFFC, 20}};
    for (const auto& m : roles) {
        for (uint32_t c = m.first; c <= m.last; ++c) {
            // A range may include unassigned code points, such as U+03A2 between the Greek
            // capitals, and those are passed over. Placeholders stay in whatever their category.
            if (category(c) == "Cn" && !isPlaceholder(c)) continue;
            EXPECT_EQ(TQUDBGetCharacterWordBreakRole(c), m.value) << hex(c);
        }
    }
}

TEST_F(UnicodeDatabase, LineBreakAndJustificationOfTheListedMembers) {
    // The rows with 0 mark characters outside the classes beside them: U+2000 and U+2001 are not
    // break spaces of class 1, and line feed has no class although tab has one.
    const std::vector<Members> lineBreak = {
        {'\t', '\t', 1},      {' ', ' ', 1},        {0x2002, 0x2003, 1},  {0x2009, 0x200B, 1},  {0x3000, 0x3000, 1},
        {0xF500, 0xF500, 1},  {0x2000, 0x2001, 0},  {'0', '9', 2},        {0xBC, 0xBE, 2},      {0x0660, 0x066C, 2},
        {0x06F0, 0x06F9, 2},  {'(', '(', 3},        {'<', '<', 3},        {0x3008, 0x3008, 3},  {0xFE35, 0xFE35, 3},
        {0xFF08, 0xFF08, 3},  {')', ')', 4},        {'>', '>', 4},        {'}', '}', 4},        {0x3009, 0x3009, 4},
        {0xFE36, 0xFE36, 4},  {'!', '!', 5},        {'?', '?', 5},        {0x2047, 0x2049, 5},  {0xFF01, 0xFF01, 5},
        {0xFF1F, 0xFF1F, 5},  {'-', '-', 6},        {0xFF0D, 0xFF0D, 6},  {0x2012, 0x2015, 7},  {0xFE31, 0xFE32, 7},
        {'/', '/', 8},        {0xFF0F, 0xFF0F, 8},  {0xFF3C, 0xFF3C, 8},  {0x3400, 0x4DBF, 9},  {0x4E00, 0x9FFF, 9},
        {0xF900, 0xFA6D, 9},  {0x3042, 0x3042, 10}, {0x30A2, 0x30A2, 10}, {0x3041, 0x3041, 11}, {0x30FC, 0x30FC, 11},
        {0x203C, 0x203C, 11}, {0x301C, 0x301C, 11}, {',', ',', 12},       {'.', '.', 12},       {':', ';', 12},
        {0xB5, 0xB5, 12},     {0xBA, 0xBA, 12},     {0x2026, 0x2026, 12}, {0x22EF, 0x22EF, 12}, {0x3001, 0x3003, 12},
        {0x3005, 0x3005, 12}, {0xF600, 0xF600, 12}, {0xFE45, 0xFE46, 12}, {0xFF0C, 0xFF0C, 12}, {0xFF0E, 0xFF0E, 12},
        {0xFF61, 0xFF61, 12}, {0xA0, 0xA0, 13},     {0x202F, 0x202F, 13}, {0xF504, 0xF504, 13}, {0xFEFF, 0xFEFF, 13},
        {'a', 'z', 0},        {0x0A, 0x0A, 0},      {0xF400, 0xF400, 0}};
    for (const auto& m : lineBreak) {
        // Unlike the roles test, this one does not skip unassigned code points, so a range added
        // to the table must be classed throughout.
        for (uint32_t c = m.first; c <= m.last; ++c) EXPECT_EQ(TQUDBGetCharacterLineBreakClass(c), m.value) << hex(c);
    }
    // Arabic letters read 3, but the digits U+0660 to U+0669 inside the same block read 0. U+F504
    // reads 0 as well, unlike U+F500 to U+F503.
    const std::vector<Members> justification = {
        {0x02, 0x03, 1},     {0x0C, 0x0D, 1},     {' ', ' ', 1},       {0xA0, 0xA0, 1},     {0x2028, 0x2028, 1},
        {0xF500, 0xF503, 1}, {0x4E00, 0x4E00, 2}, {0x3042, 0x3042, 2}, {0x3001, 0x3001, 2}, {0x0627, 0x0627, 3},
        {0x0710, 0x0710, 3}, {0x0860, 0x086A, 3}, {0xFB50, 0xFB50, 3}, {0xFEFC, 0xFEFC, 3}, {0x2014, 0x2014, 4},
        {0x2026, 0x2026, 4}, {'a', 'a', 0},       {0x0A, 0x0A, 0},     {0x0660, 0x0669, 0}, {0xF504, 0xF504, 0}};
    for (const auto& m : justification) {
        for (uint32_t c = m.first; c <= m.last; ++c) EXPECT_EQ(TQUDBGetJustificationType(c), m.value) << hex(c);
    }
}

TEST_F(UnicodeDatabase, FlagsOfTheListedMembers) {
    struct Case {
        uint32_t c;
        // The last two columns are true when smart paste should add a space after or before the
        // character. The initializers below are positional, so the order of these members must
        // match the header row.
        bool paragraph, white, squeeze, openQuote, digit, letter, after, before;
    };
    // Line feed and U+2029 are neither paragraph breaks nor white space here, while carriage
    // return is both. U+00F7, the division sign, counts as a letter because the "not a letter"
    // list does not name it.
    const std::vector<Case> cases = {
        // c        para   white  squeeze quote digit letter after before
        {0x0003, true, true, true, false, false, false, true, false},
        {0x000A, false, false, false, false, false, false, true, true},
        {0x2029, false, false, false, false, false, false, true, true},
        {0x000D, true, true, true, true, false, false, false, false},
        {0x0009, false, true, false, true, false, false, false, false},
        {' ', false, true, true, true, false, false, false, false},
        {0x00A0, false, true, true, true, false, false, false, false},
        {0x2028, false, true, true, true, false, false, false, false},
        {0x3000, false, true, false, true, false, false, false, false},
        {0xF501, true, true, true, true, false, false, false, false},
        {0xF41B, false, true, true, false, false, false, true, false},
        {'(', false, false, false, true, false, false, false, true},
        {')', false, false, false, false, false, false, true, false},
        {'-', false, false, false, true, false, false, false, false},
        {'"', false, false, false, false, false, false, false, false},
        {'5', false, false, false, false, true, false, true, true},
        {0x0665, false, false, false, false, true, false, true, true},
        {0x0966, false, false, false, false, true, false, true, true},
        {0xFF15, false, false, false, false, true, false, true, true},
        {0x1D7CE, false, false, false, false, true, false, true, true},
        {0xBD, false, false, false, false, true, false, true, true},
        {'a', false, false, false, false, false, true, true, true},
        {0x05D0, false, false, false, false, false, true, true, true},
        {0x0301, false, false, false, false, false, true, true, false},
        {0x05BE, false, false, false, true, false, false, false, false},
        {0x2014, false, false, false, true, false, false, false, false},
        {0x3042, false, false, false, false, false, true, false, false},
        {0xF6FD, false, false, false, true, false, false, true, true},
        {0xFFFC, false, false, false, false, false, false, true, true},
        {0x00F7, false, false, false, false, false, true, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(hex(k.c));
        EXPECT_EQ(TQUDBCharacterIsParagraphBreak(k.c), k.paragraph);
        EXPECT_EQ(TQUDBIsWhitespace(k.c), k.white);
        EXPECT_EQ(TQUDBCanSqueezeAtLineEnd(k.c), k.squeeze);
        EXPECT_EQ(TQUDBShouldOpenQuoteAfter(k.c), k.openQuote);
        EXPECT_EQ(TQUDBIsDigit(k.c), k.digit);
        EXPECT_EQ(TQUDBIsLetter(k.c), k.letter);
        // There is no flag of its own for this: the query tests both bits at once and is true when
        // either is set, so it must equal the two columns combined.
        EXPECT_EQ(TQUDBIsAlphanumeric(k.c), k.digit || k.letter);
        EXPECT_EQ(TQUDBSmartPasteShouldAddSpaceAfterCharacter(k.c), k.after);
        EXPECT_EQ(TQUDBSmartPasteShouldAddSpaceBeforeCharacter(k.c), k.before);
    }
}

TEST_F(UnicodeDatabase, FixedBreaksAndEndOfText) {
    // U+0003 is in all three sets. These sets are written into the queries and not read from the
    // table, so a change to the table's flags does not carry over to them.
    EXPECT_TRUE(TQUDB_IsSectionBreak(0x0003) && TQUDB_IsPageStyleBreak(0x0003) && TQUDB_IsEOT(0x0003));
    EXPECT_TRUE(TQUDB_IsSectionBreak(0xF502) && !TQUDB_IsPageStyleBreak(0xF502));
    EXPECT_TRUE(TQUDB_IsSectionBreak(0xF501) && TQUDB_IsPageStyleBreak(0xF501));
    EXPECT_TRUE(TQUDB_IsEOT(0xF41A) && TQUDB_IsEOT(0xF41B) && !TQUDB_IsEOT(0xF41C));
    // U+F503 is a paragraph break by its flag, yet it does not end a section. The two questions
    // need separate calls.
    EXPECT_FALSE(TQUDB_IsSectionBreak(0xF503));
}

TEST_F(UnicodeDatabase, ResolveCharacterScriptCarriesTheScriptOverMarks) {
    // Carried from call to call, so the order of the lines below is part of the test.
    uint32_t last = 0;
    EXPECT_EQ(TQUDBResolveCharacterScript(0x05D0, &last), 1u);  // alef
    // Qamats lies in the Hebrew block and has script 1 itself, so it does not need the remembered
    // value. The accent on the next line has script 0 and does.
    EXPECT_EQ(TQUDBResolveCharacterScript(0x05B8, &last), 1u);  // qamats
    EXPECT_EQ(TQUDBResolveCharacterScript(0x0301, &last), 1u);  // a Latin combining mark
    // A space has script 0 and is not a mark, so it answers 0 without clearing the memory. The
    // next expectation shows that Hebrew is still remembered after it.
    EXPECT_EQ(TQUDBResolveCharacterScript(' ', &last), 0u);
    EXPECT_EQ(last, 1u);
    EXPECT_EQ(TQUDBResolveCharacterScript('a', &last), 2u);
    EXPECT_EQ(last, 2u);
}

TEST_F(UnicodeDatabase, StuffForStats) {
    // Left uninitialized on purpose of the interface: every call writes all three, so no value
    // carries over from the character before.
    bool mark, paragraph, separator;
    EXPECT_EQ(TQUDBGetStuffForStats('a', &mark, &paragraph, &separator), 15u);
    EXPECT_FALSE(mark || paragraph || separator);
    // Comma has direction 12 and plus has direction 9; either one makes a separator. Both have
    // role 4, so the role alone would not distinguish them from other punctuation.
    EXPECT_EQ(TQUDBGetStuffForStats(',', &mark, &paragraph, &separator), 4u);
    EXPECT_TRUE(separator);
    EXPECT_EQ(TQUDBGetStuffForStats('+', &mark, &paragraph, &separator), 4u);
    EXPECT_TRUE(separator);
    EXPECT_EQ(TQUDBGetStuffForStats(0x0301, &mark, &paragraph, &separator), 18u);
    EXPECT_TRUE(mark);
    EXPECT_EQ(TQUDBGetStuffForStats(0x000D, &mark, &paragraph, &separator), 0u);
    EXPECT_TRUE(paragraph && !mark);
}

// ---------------------------------------------------------------- Hebrew fix-up

TEST(HebrewNormalizationFixup, SortsMarkRunsByTheProgramsLevels) {
    struct Case {
        std::u16string in, out;
    };
    // In the second case the marks have levels 4, 2 and 1 and come out as 1, 2, 4. In the third
    // the space ends a run, so the marks of the two letters are sorted apart. Normalization puts
    // sheva before dagesh, and the fix-up moves dagesh back in front.
    const std::vector<Case> cases = {
        {u"\u05D4\u05B8\u05BC", u"\u05D4\u05BC\u05B8"},              // he qamats dagesh
        {u"\u05E9\u05B8\u05BC\u05C1", u"\u05E9\u05C1\u05BC\u05B8"},  // shin: dot, dagesh, qamats
        {u"\u05D1\u05BC\u05B0 \u05D4\u05B8\u05BC", u"\u05D1\u05BC\u05B0 \u05D4\u05BC\u05B8"},
        {u"\u05D0\u05B8\u0591\u05B4", u"\u05D0\u05B4\u05B8\u0591"},  // canonical order, then levels
        {u"abc\u0301", u"ab\u0107"},                                 // composed, no Hebrew marks
    };
    for (const auto& k : cases) {
        QString in = QString::fromStdU16String(k.in);
        // Composition does not merge these letters and points into presentation forms such as
        // U+FB31, because Unicode excludes them from it. The marks are therefore still separate
        // characters when the fix-up sorts them.
        EXPECT_EQ(precomposedStringWithCanonicalMapping_WithAdditionalFixes(in), QString::fromStdU16String(k.out))
            << in.toStdString();
    }
}

TEST(HebrewNormalizationFixup, UnchangedStringIsTheSameObject) {
    // Plain letters have level 0, so no run is ever collected for this string.
    const QString plain = QString::fromStdU16String(u"\u05E9\u05DC\u05D5\u05DD world");
    EXPECT_TRUE(normalization_fixup_doit(plain).isSharedWith(plain));
    // Here there is a run of two, dagesh (2) and qamats (4), already in order. It is sorted in a
    // copy, found equal and not written back, so the data must still be shared.
    const QString sorted = QString::fromStdU16String(u"\u05D4\u05BC\u05B8");
    EXPECT_TRUE(normalization_fixup_doit(sorted).isSharedWith(sorted));
    // Stable: equal levels (qamats, hiriq) keep their order.
    EXPECT_EQ(normalization_fixup_doit(QString::fromStdU16String(u"\u05D0\u05B8\u0591\u05B4")),
              QString::fromStdU16String(u"\u05D0\u05B8\u05B4\u0591"));
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05C1), 1);
    // U+05BE lies inside the tested range but is punctuation without a level, so it ends a run as
    // a letter does. U+05C5 is the first value past the range.
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05BE), 0);
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05C4), 3);
    EXPECT_EQ(normalization_fixup_get_level_for_char(0x05C5), 0);
}

}  // namespace

}  // namespace kavrit
