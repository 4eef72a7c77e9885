/*
 * Finds the paragraph, section, page style and word ranges around a position in a text, and
 * reports which kinds of break a range holds. The logic sits in templates that read their text
 * through lengthOf and unitAt, and the public overloads at the end apply them to QString and
 * AttributedString. Offsets and lengths count UTF-16 units: the word functions step by whole
 * characters, while the break scans test one unit at a time. A word lookup first tries the letter
 * and digit rules of alphanumericWordRange, and only when these give an empty range does the role
 * of the character at the offset pick another grouping. Nothing is kept between calls.
 */
#include "model/strings/TQStringBoundaries.h"

#include "model/strings/TQModelString.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include <algorithm>
#include <initializer_list>

namespace kavrit {

namespace {

// Word-break roles the word rules test.
enum : std::uint32_t {
    // These values are compared directly with what TQUDBGetCharacterWordBreakRole returns, so the
    // numbers must stay equal to the ones it uses.
    kRoleControl = 0,
    kRoleKana = 1,
    kRoleDigit = 2,
    kRoleSpace = 3,
    kRolePunctuation = 4,
    kRoleSoftHyphen = 5,
    kRoleOpening = 6,
    kRoleClosing = 7,
    kRoleHebrew = 8,
    kRoleApostrophe = 9,
    kRoleQuotationMark = 10,
    kRoleQuote = 11,
    kRoleGreek = 12,
    kRoleCyrillic = 13,
    kRoleArabicIndicDigit = 14,
    kRoleLetter = 15,
    kRoleAmpersand = 16,
    kRoleIdeograph = 17,
    kRoleCombiningMark = 18,
    kRoleVariableLengthInline = 19,
    kRoleObjectReplacement = 20,
    // A position outside the string: a character of no role.
    kNoRole = 0xFFFFFFFFu,
};

// The templates below read their text s only through lengthOf and unitAt, so one body serves both
// string types. The QString overloads must be declared ahead of the templates, since
// argument-dependent lookup would not find them later. unitAt needs i below lengthOf(s).
std::uint64_t lengthOf(const QString& s) { return static_cast<std::uint64_t>(s.size()); }
char16_t unitAt(const QString& s, std::uint64_t i) { return s[static_cast<qsizetype>(i)].unicode(); }
std::uint64_t lengthOf(const AttributedString& s) { return s.length(); }
char16_t unitAt(const AttributedString& s, std::uint64_t i) { return s.unitAtIndex(i); }

bool isHigh(char16_t c) { return QChar::isHighSurrogate(c); }
bool isLow(char16_t c) { return QChar::isLowSurrogate(c); }

// The first unit of the character the unit at i belongs to (a surrogate pair is one character).
template <class Text>
std::uint64_t characterStart(const Text& s, std::uint64_t i) {
    // Both halves are tested, so an unpaired surrogate counts as a character of its own. The unit
    // at i is read, so i must lie inside the text; i == 0 skips the look at i - 1.
    return i > 0 && isLow(unitAt(s, i)) && isHigh(unitAt(s, i - 1)) ? i - 1 : i;
}
// Just after the character the unit at i belongs to.
template <class Text>
std::uint64_t characterEnd(const Text& s, std::uint64_t i) {
    // Going back to the first unit makes both halves of a pair give the same end: for a pair at 4
    // and 5, i = 4 and i = 5 both return 6.
    const std::uint64_t start = characterStart(s, i);
    return start + 1 < lengthOf(s) && isHigh(unitAt(s, start)) && isLow(unitAt(s, start + 1)) ? start + 2 : start + 1;
}

// The word-break role of the character the unit at i belongs to; kNoRole outside [0, limit).
template <class Text>
std::uint32_t roleAt(const Text& s, std::uint64_t i, std::uint64_t limit) {
    // limit can be below the length, as when a word lookup leaves out the end-of-text character;
    // the length is tested too because the units are read next.
    if (i >= limit || i >= lengthOf(s)) return kNoRole;
    const std::uint64_t start = characterStart(s, i);
    std::uint32_t c = unitAt(s, start);
    // The role belongs to the whole code point, so a pair is combined before the lookup; a lone
    // surrogate is looked up by its own value.
    if (characterEnd(s, i) - start == 2) c = QChar::surrogateToUcs4(unitAt(s, start), unitAt(s, start + 1));
    return TQUDBGetCharacterWordBreakRole(c);
}
template <class Text>
std::uint32_t roleAt(const Text& s, std::uint64_t i) {
    return roleAt(s, i, lengthOf(s));
}
// The role of the character before offset; kNoRole at 0.
template <class Text>
std::uint32_t roleBefore(const Text& s, std::uint64_t offset, std::uint64_t limit) {
    // The test for 0 keeps offset - 1 from wrapping round to a huge index.
    return offset == 0 ? kNoRole : roleAt(s, offset - 1, limit);
}

bool isOneOf(std::uint32_t role, std::initializer_list<std::uint32_t> roles) {
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

template <class Text>
bool isParagraphBreakAt(const Text& s, std::uint64_t i) {
    return TQUDBCharacterIsParagraphBreak(unitAt(s, i));
}

// The character at offset alone.
template <class Text>
Range characterAlone(const Text& s, std::uint64_t offset) {
    const std::uint64_t start = characterStart(s, offset);
    return MakeRange(start, characterEnd(s, offset) - start);
}

// The paragraph scan limit: the last character is left out without includeEOT.
template <class Text>
std::uint64_t paragraphLimit(const Text& s, bool includeEOT) {
    // The last unit is dropped whatever it is, with no test that it is an end-of-text character.
    // An empty text keeps limit 0.
    const std::uint64_t length = lengthOf(s);
    return !includeEOT && length > 0 ? length - 1 : length;
}

// Just after the nearest paragraph break before offset, or 0.
template <class Text>
std::uint64_t paragraphStartBefore(const Text& s, std::uint64_t offset) {
    // Only units before offset are tested, so a break at offset itself belongs to the paragraph it
    // ends. An offset past the end scans from the end.
    for (std::uint64_t i = std::min(offset, lengthOf(s)); i > 0; --i)
        if (isParagraphBreakAt(s, i - 1)) return i;
    return 0;
}

// Just after the first paragraph break in [from, limit), else limit.
template <class Text>
std::uint64_t paragraphEndFrom(const Text& s, std::uint64_t from, std::uint64_t limit) {
    // When from is already at or past limit the result is limit, which can be smaller than from;
    // callers compare it with their start or take the larger end.
    for (std::uint64_t i = from; i < limit; ++i)
        if (isParagraphBreakAt(s, i)) return i + 1;
    return limit;
}

// The range widened to the units ended by the break characters: from just after the last break
// before the range's start (or 0) to just after the first break at or after the range's end,
// the last character (the end-of-text character) never searched, else to the end. A range that
// already ends with a break keeps its end; a range that reaches the end of the text ends there.
template <class Text, class IsBreak, class EndsUnit>
Range extendToUnits(const Text& s, Range range, IsBreak isBreak, EndsUnit endsUnit) {
    const std::uint64_t length = lengthOf(s);
    // Only the backward scan uses the clamped location. With length 8, breaks at 2 and 5 and the
    // range (3, 1), the scan finds the break at 2 and sets start to 3; the forward scan then finds
    // 5, giving (3, 3).
    const std::uint64_t from = std::min(range.location, length);
    std::uint64_t start = 0;
    for (std::uint64_t i = from; i > 0; --i)
        if (isBreak(unitAt(s, i - 1))) {
            start = i;
            break;
        }
    // Comparing with length - range.location avoids adding location and length, which could
    // overflow. The location test comes first so that this subtraction cannot wrap.
    const bool reachesEnd = range.location >= length || range.length >= length - range.location;
    if (reachesEnd) return MakeRange(start, length - start);
    const std::uint64_t rangeEnd = range.end();
    // Without this return, a range that already covers a whole unit with its break would grow into
    // the next one. The length test keeps an empty range from being judged by the unit before it.
    if (range.length > 0 && endsUnit(unitAt(s, rangeEnd - 1))) return MakeRange(start, rangeEnd - start);
    // Leaving out the last unit does not change the result: a break there would end the range at
    // length, as the fallback does.
    for (std::uint64_t i = rangeEnd; i + 1 < length; ++i)
        if (isBreak(unitAt(s, i))) return MakeRange(start, i + 1 - start);
    return MakeRange(start, length - start);
}

// Latin and Hebrew words: forwards from offset over the word's roles and its inner roles,
// backwards over both; inner roles are dropped at the start and one at the end.
template <class Text>
Range scriptWordRange(const Text& s, std::uint64_t offset, std::initializer_list<std::uint32_t> wordRoles,
                      std::initializer_list<std::uint32_t> innerRoles) {
    const std::uint64_t length = lengthOf(s);
    if (offset >= length) return MakeRange(offset, 0);
    // When the character at offset has neither kind of role, the forward loop takes nothing and
    // the backward loop may still collect a run, so the result can be the word that ends just
    // before offset.
    const auto takes = [&](std::uint32_t role) { return isOneOf(role, wordRoles) || isOneOf(role, innerRoles); };
    std::uint64_t end = characterStart(s, offset);
    bool endsWithInner = false;
    while (end < length) {
        const std::uint32_t role = roleAt(s, end);
        if (!takes(role)) break;
        // Remembers whether the last character taken was an inner one, which decides the trim at
        // the end.
        endsWithInner = isOneOf(role, innerRoles);
        end = characterEnd(s, end);
    }
    // The backward loop also takes leading inner characters, which the next loop drops again. With
    // an apostrophe at 0, letters at 1 and 2 and apostrophes at 3 and 4, offset 1 gives start 0
    // and then 1, and end 5 and then 4: the range (1, 3) keeps one closing apostrophe.
    std::uint64_t start = characterStart(s, offset);
    while (start > 0 && takes(roleAt(s, start - 1))) start = characterStart(s, start - 1);
    while (start < end && isOneOf(roleAt(s, start), innerRoles)) start = characterEnd(s, start);
    if (endsWithInner && end > start) --end;
    return MakeRange(start, end > start ? end - start : 0);
}

// Word_Break classes of UAX #29 that join characters into words, from the word-break role and the
// few punctuation characters the rules name; scripts with their own rules (kana, ideographs) and
// everything else are Other here.
enum class WordClass {
    Other,
    Letter,
    HebrewLetter,
    Numeric,
    ExtendNumLet,
    MidLetter,
    MidNum,
    MidNumLet,
    SingleQuote,
    DoubleQuote,
    Extend
};

// The characters whose class the role does not tell (the colon is none: as in ICU, it does not
// join letters).
struct ClassOfCharacter {
    char32_t c;
    WordClass wordClass;
};
constexpr ClassOfCharacter kClassesOfCharacters[] = {
    {u'\'', WordClass::SingleQuote},   {u'"', WordClass::DoubleQuote},    {u'.', WordClass::MidNumLet},
    {0x2018, WordClass::MidNumLet},    {0x2019, WordClass::MidNumLet},    {0x2024, WordClass::MidNumLet},
    {0xFE52, WordClass::MidNumLet},    {0xFF07, WordClass::MidNumLet},    {0xFF0E, WordClass::MidNumLet},
    {0x00B7, WordClass::MidLetter},    {0x0387, WordClass::MidLetter},    {0x055F, WordClass::MidLetter},
    {0x05F4, WordClass::MidLetter},  // gershayim
    {0x2027, WordClass::MidLetter},    {0xFE13, WordClass::MidLetter},    {0xFE55, WordClass::MidLetter},
    {u',', WordClass::MidNum},         {u';', WordClass::MidNum},         {0x037E, WordClass::MidNum},
    {0x0589, WordClass::MidNum},       {0x060C, WordClass::MidNum},  // Arabic comma
    {0x060D, WordClass::MidNum},       {0x066C, WordClass::MidNum},       {0x07F8, WordClass::MidNum},
    {0x2044, WordClass::MidNum},       {0xFE10, WordClass::MidNum},       {0xFE14, WordClass::MidNum},
    {0xFE50, WordClass::MidNum},       {0xFE54, WordClass::MidNum},       {0xFF0C, WordClass::MidNum},
    {0xFF1B, WordClass::MidNum},       {u'_', WordClass::ExtendNumLet},   {0x202F, WordClass::ExtendNumLet},
    {0x203F, WordClass::ExtendNumLet}, {0x2040, WordClass::ExtendNumLet}, {0x2054, WordClass::ExtendNumLet},
    {0xFE33, WordClass::ExtendNumLet}, {0xFE34, WordClass::ExtendNumLet}, {0xFE4D, WordClass::ExtendNumLet},
    {0xFE4E, WordClass::ExtendNumLet}, {0xFE4F, WordClass::ExtendNumLet}, {0xFF3F, WordClass::ExtendNumLet},
    {0x05F3, WordClass::Letter},   // geresh
    {0x066B, WordClass::Numeric},  // Arabic decimal separator
    {0x200C, WordClass::Extend},       {0x200D, WordClass::Extend},
};

WordClass wordClassOf(std::uint32_t c, std::uint32_t role) {
    // The role is asked first and the table only for roles not handled here, so a table entry
    // cannot override a letter, digit, combining mark or soft hyphen role.
    switch (role) {
    case kRoleHebrew: return WordClass::HebrewLetter;
    case kRoleGreek:
    case kRoleCyrillic:
    case kRoleLetter: return WordClass::Letter;
    case kRoleDigit:
    case kRoleArabicIndicDigit: return WordClass::Numeric;
    case kRoleCombiningMark:
    case kRoleSoftHyphen: return WordClass::Extend;
    default: break;
    }
    for (const ClassOfCharacter& known : kClassesOfCharacters)
        if (known.c == c) return known.wordClass;
    return WordClass::Other;
}

template <class Text>
WordClass wordClassAt(const Text& s, std::uint64_t i, std::uint64_t limit) {
    // A position at or past limit is Other, so it ends a run and cannot be the far side that lets
    // a punctuation character join.
    if (i >= limit || i >= lengthOf(s)) return WordClass::Other;
    const std::uint64_t start = characterStart(s, i);
    std::uint32_t c = unitAt(s, start);
    if (characterEnd(s, i) - start == 2) c = QChar::surrogateToUcs4(unitAt(s, start), unitAt(s, start + 1));
    return wordClassOf(c, TQUDBGetCharacterWordBreakRole(c));
}

bool isLetterClass(WordClass c) { return c == WordClass::Letter || c == WordClass::HebrewLetter; }
// A character of these classes can begin a word, and inside one it joins whatever came before
// without further conditions: letters, digits and underscores mix freely.
bool startsWord(WordClass c) { return isLetterClass(c) || c == WordClass::Numeric || c == WordClass::ExtendNumLet; }
// Wider than startsWord: it also passes punctuation that may join and marks, so a run can hold
// several words and characters in none of them.
bool inWordRun(WordClass c) { return c != WordClass::Other; }

// The word of letters and digits at offset by the rules of UAX #29 (WB4-WB13b): letters of any
// script and digits join, a mid-letter character between letters, a mid-number one between
// digits, a quotation mark between Hebrew letters, marks and format characters after the
// character they follow. Empty when the character at offset is in no such word.
template <class Text>
Range alphanumericWordRange(const Text& s, std::uint64_t offset, std::uint64_t limit) {
    // Whether a punctuation character or mark belongs to a word depends on what comes before it,
    // so the walk goes back to the start of the run and finds the words from there. The character
    // at offset is not tested here; if it is Other, the loop below returns an empty range on
    // reaching it.
    std::uint64_t runStart = characterStart(s, offset);
    while (runStart > 0 && inWordRun(wordClassAt(s, runStart - 1, limit))) runStart = characterStart(s, runStart - 1);
    // The character after i, marks and format characters skipped.
    const auto nextPast = [&](std::uint64_t i) {
        // Marks are passed over together with the character before them, so they never stand
        // between a letter and the punctuation that joins it to the next.
        std::uint64_t next = characterEnd(s, i);
        while (next < limit && wordClassAt(s, next, limit) == WordClass::Extend) next = characterEnd(s, next);
        return next;
    };
    std::uint64_t i = runStart;
    // Each pass finds one word of the run or skips one character that starts none. Comparing with
    // offset itself still covers a pair whose second unit is at offset.
    while (i < limit && i <= offset) {
        const WordClass first = wordClassAt(s, i, limit);
        // Joining punctuation or a mark with no word before it is stepped over; if it is the
        // character at offset, the loop ends and the result is empty.
        if (!startsWord(first)) {
            if (!inWordRun(first)) return MakeRange(offset, 0);
            i = characterEnd(s, i);
            continue;
        }
        const std::uint64_t start = i;
        // last holds the class of the latest joined letter, digit or connector, not of a
        // punctuation character or mark, because the joining rules ask what stands on both sides.
        WordClass last = first;
        std::uint64_t end = nextPast(i);
        while (end < limit) {
            const WordClass next = wordClassAt(s, end, limit);
            if (startsWord(next)) {
                last = next;
                end = nextPast(end);
                continue;
            }
            // Looks one character past the candidate, again over marks, since punctuation joins
            // only when both neighbours fit. At the end of the text beyond is Other, so a full
            // stop after the last letter stays out.
            const std::uint64_t after = nextPast(end);
            const WordClass beyond = wordClassAt(s, after, limit);
            // MidNumLet and SingleQuote count for both tests, so a full stop joins two letters as
            // well as two digits, while a comma joins digits only.
            const bool midLetter =
                next == WordClass::MidLetter || next == WordClass::MidNumLet || next == WordClass::SingleQuote;
            const bool midNumber =
                next == WordClass::MidNum || next == WordClass::MidNumLet || next == WordClass::SingleQuote;
            // In "3,5" the comma has a digit on both sides, so last becomes Numeric again and end
            // moves from 1 to 3. In "a,b" no condition holds and the word ends at 1.
            if ((isLetterClass(last) && midLetter && isLetterClass(beyond)) ||
                (last == WordClass::HebrewLetter && next == WordClass::DoubleQuote &&
                 beyond == WordClass::HebrewLetter) ||
                (last == WordClass::Numeric && midNumber && beyond == WordClass::Numeric)) {
                last = beyond;
                end = nextPast(after);
                continue;
            }
            // A single quote after a Hebrew letter stays with the word even when no letter
            // follows, together with any marks on the quote.
            if (last == WordClass::HebrewLetter && next == WordClass::SingleQuote) end = after;
            break;
        }
        // Everything from runStart up to start has been passed, so end alone tells whether this
        // word covers offset. For "ab, c" at offset 2 the first word ends at 2, the comma is then
        // skipped, and the result is empty.
        if (offset < end) return MakeRange(start, end - start);
        // nextPast moves at least one unit on, so end is past start and the loop advances.
        i = end;
    }
    return MakeRange(offset, 0);
}

// The run around offset of characters whose role passes; the character at offset is taken
// whatever its role when includeOffset is set.
template <class Text, class Takes>
Range runAround(const Text& s, std::uint64_t offset, bool includeOffset, Takes takes) {
    // offset must be inside the text, as its unit is read at once. Without includeOffset the
    // character at offset has to pass the test like the others; if it fails, the result is the run
    // that ends just before it, possibly empty.
    const std::uint64_t length = lengthOf(s);
    std::uint64_t end = includeOffset ? characterEnd(s, offset) : characterStart(s, offset);
    while (end < length && takes(roleAt(s, end))) end = characterEnd(s, end);
    std::uint64_t start = characterStart(s, offset);
    while (start > 0 && takes(roleAt(s, start - 1))) start = characterStart(s, start - 1);
    return MakeRange(start, end - start);
}

template <class Text>
Range runOfRole(const Text& s, std::uint32_t role, std::uint64_t offset, bool includeOffset) {
    return runAround(s, offset, includeOffset, [role](std::uint32_t r) { return r == role; });
}

}  // namespace

namespace {

// These templates call one another through the public overloads. For a call such as
// getRomanWordRangeAtOffset(s, offset) on a QString, argument-dependent lookup does not search
// this namespace, so the overload has to be declared before the template.
template <class Text>
std::uint64_t getParagraphStartOf(const Text& s, std::uint64_t offset) {
    return paragraphStartBefore(s, offset);
}

template <class Text>
Range getParagraphRangeAtOffsetOf(const Text& s, std::uint64_t offset, bool includeEOT) {
    // With length 6, breaks at 2 and 5 and offset 3, the start is 3 and the end is 6 with
    // includeEOT, giving (3, 3). Without it the limit is 5 and the range is (3, 2).
    const std::uint64_t limit = paragraphLimit(s, includeEOT);
    const std::uint64_t end = paragraphEndFrom(s, offset, limit);
    const std::uint64_t start = paragraphStartBefore(s, offset);
    // end can fall below start inside the text too: with length 3, a break at 2, offset 3 and no
    // includeEOT, end is 2 and start is 3. Without this test the unsigned subtraction would wrap.
    if (offset > lengthOf(s) || end < start) {
        TQLog_imp(1, QStringLiteral("getParagraphRangeAtOffset: produced bad range"));
        return MakeRange(offset, 0);
    }
    return MakeRange(start, end - start);
}

template <class Text>
Range extendRangeToParagraphBounderiesOf(const Text& s, Range range, bool includeEOT) {
    const std::uint64_t length = lengthOf(s);
    // The location is tested first so that length - range.location cannot wrap; together the tests
    // ensure that range.end() lies inside the text.
    if (range.location > length || range.length > length - range.location) {
        TQLog_imp(1, QStringLiteral("extendRangeToParagraphBounderies: produced bad range"));
        return MakeRange(range.location, 0);
    }
    const std::uint64_t limit = paragraphLimit(s, includeEOT);
    // A range that ends past the limit keeps its end.
    std::uint64_t end = range.end();
    // An empty range searches from its own location. Looking at end - 1 would judge it by the
    // paragraph before, and at location 0 the index would wrap.
    if (range.length == 0)
        end = paragraphEndFrom(s, end, limit);
    else if (!isParagraphBreakAt(s, end - 1))
        end = std::max(end, paragraphEndFrom(s, end, limit));
    const std::uint64_t start = paragraphStartBefore(s, range.location);
    // Reached by an empty range at the very end of a text whose last unit is a break, when
    // includeEOT is not set: the end is then the limit, one less than the start.
    if (end < start) {
        TQLog_imp(1, QStringLiteral("extendRangeToParagraphBounderies: produced bad range"));
        return MakeRange(range.location, 0);
    }
    return MakeRange(start, end - start);
}

template <class Text>
Range extendRangeToPageStyleRangeBounderiesOf(const Text& s, Range range) {
    // A section break alone does not end a page style unit, so one unit can span several sections.
    const auto isPageStyleBreak = [](char16_t c) { return c == TQPageStyleBreakCharacter; };
    return extendToUnits(s, range, isPageStyleBreak, isPageStyleBreak);
}

template <class Text>
Range extendRangeToSectionBounderiesOf(const Text& s, Range range) {
    // The scans stop at a page style break as well as a section break, so a section never runs
    // across a page style. Whether the range already ends its section is asked of
    // TQUDB_IsSectionBreak instead.
    return extendToUnits(
        s, range, [](char16_t c) { return c == TQPageStyleBreakCharacter || c == TQSectionBreakCharacter; },
        [](char16_t c) { return TQUDB_IsSectionBreak(c); });
}

template <class Text>
std::uint64_t getNextParagraphBreakOffsetOf(const Text& s, std::uint64_t offset) {
    // Returns the index of the break itself, not the position after it, and a break at offset
    // counts. An offset at or past the end gives kNotFound.
    for (std::uint64_t i = offset; i < lengthOf(s); ++i)
        if (isParagraphBreakAt(s, i)) return i;
    return kNotFound;
}

template <class Text>
std::uint16_t scanForBreaksInRangeOf(const Text& s, Range range) {
    const std::uint64_t length = lengthOf(s);
    const std::uint64_t from = std::min(range.location, length);
    // The length is clamped to what remains before it is added, so an oversized range stops at the
    // end of the text without overflow: length 10 and range (8, 5) scan 8 and 9.
    const std::uint64_t to = from + std::min(range.length, length - from);
    bool section = false;
    bool paragraph = false;
    for (std::uint64_t i = from; i < to; ++i) {
        const char16_t c = unitAt(s, i);
        // A page style break sets all three flags, so nothing later could add to the result. A
        // section break cannot return early, because a page style break may still follow.
        if (c == TQPageStyleBreakCharacter) return kTQBreakParagraph | kTQBreakSection | kTQBreakPageStyle;
        section = section || c == TQSectionBreakCharacter;
        paragraph = paragraph || TQUDBCharacterIsParagraphBreak(c);
    }
    if (section) return kTQBreakParagraph | kTQBreakSection;
    return paragraph ? kTQBreakParagraph : 0;
}

template <class Text>
std::uint16_t scanForBreaksOf(const Text& s) {
    return scanForBreaksInRange(s, MakeRange(0, lengthOf(s)));
}

template <class Text>
Range getWordRangeAtOffsetOf(const Text& s, std::uint64_t offset, bool excludeEOT) {
    // With a null attributed string, a variable-length inline is grouped by role alone, even when
    // s is itself an AttributedString.
    return getWordRangeAtOffset(s, offset, nullptr, excludeEOT);
}

template <class Text>
Range getWordRangeAtOffsetOf(const Text& s, std::uint64_t offset, const AttributedString* attributedString,
                             bool excludeEOT) {
    std::uint64_t limit = lengthOf(s);
    // The last unit is dropped only when it really is an end-of-text character, unlike in
    // paragraphLimit, which drops it unseen.
    if (excludeEOT && limit > 0 && TQUDB_IsEOT(unitAt(s, limit - 1))) --limit;
    if (limit == 0 || offset >= limit) return MakeRange(offset, 0);

    const Range word = alphanumericWordRange(s, offset, limit);
    // The roles below decide only where the letter and digit rules gave an empty range, for
    // example at a space or at a combining mark with no word before it.
    if (word.length > 0) return word;
    const std::uint32_t role = roleAt(s, offset, limit);
    const std::uint64_t after = characterEnd(s, offset);
    // True when the characters on both sides have the given role. limit is passed on, so an
    // excluded end-of-text character counts as no neighbour.
    const auto between = [&](std::uint32_t neighbourRole) {
        return roleBefore(s, characterStart(s, offset), limit) == neighbourRole &&
               roleAt(s, after, limit) == neighbourRole;
    };
    switch (role) {
    case kRoleControl:
    case kRolePunctuation:
    case kRoleOpening:
    case kRoleClosing:
    case kRoleQuote:
    case kRoleAmpersand:
    case kRoleObjectReplacement: return characterAlone(s, offset);
    case kRoleKana:
    case kRoleDigit:
    case kRoleSpace:
    case kRoleIdeograph: return groupTogetherCharacterAtOffset(s, offset, role);
    case kRoleVariableLengthInline: {
        const char16_t c = unitAt(s, offset);
        const TQVariableLengthInlineType type = TQVariableLengthInlineTypeWithCharacter(c);
        // s and attributedString are separate arguments and may differ, so offset must lie in both
        // and hold the same unit before the inline's range is looked up.
        if (attributedString && type != TQVariableLengthInlineType::None && offset < attributedString->length() &&
            attributedString->unitAtIndex(offset) == c) {
            const Range inline_ = rangeOfVariableLengthInlineOfTypeAtOffset(*attributedString, type, offset);
            // A range that does not cover offset is not used, and the run of inline characters
            // around offset is returned instead.
            if (inline_.contains(offset)) return inline_;
        }
        return getRangeOfWordBreakRole(s, role, offset);
    }
    case kRoleLetter:
    case kRoleCombiningMark: return getRomanWordRangeAtOffset(s, offset);
    // A soft hyphen or apostrophe belongs to a word only with the same script on both sides;
    // otherwise it stands alone.
    case kRoleSoftHyphen:
    case kRoleApostrophe:
        if (offset == 0) return characterAlone(s, offset);
        if (between(kRoleHebrew)) return getHebrewWordRangeAtOffset(s, offset);
        if (between(kRoleLetter)) return getRomanWordRangeAtOffset(s, offset);
        return characterAlone(s, offset);
    case kRoleQuotationMark:
        if (offset > 0 && between(kRoleHebrew)) return getHebrewWordRangeAtOffset(s, offset);
        return characterAlone(s, offset);
    case kRoleHebrew: return getHebrewWordRangeAtOffset(s, offset);
    case kRoleGreek: return getGreekWordRangeAtOffset(s, offset);
    case kRoleCyrillic:
    case kRoleArabicIndicDigit: return getRangeOfWordBreakRole(s, role, offset);
    // A role not listed above is logged and gives (0, 0), not an empty range at offset as
    // elsewhere in this function.
    default: TQLog_imp(1, QStringLiteral("getWordRangeAtOffset:Should never get here!")); return MakeRange(0, 0);
    }
}

template <class Text>
Range getHebrewWordRangeAtOffsetOf(const Text& s, std::uint64_t offset) {
    return scriptWordRange(s, offset, {kRoleHebrew}, {kRoleSoftHyphen, kRoleApostrophe, kRoleQuotationMark});
}

template <class Text>
Range getRomanWordRangeAtOffsetOf(const Text& s, std::uint64_t offset) {
    // Digits are in neither list, so a digit ends this word, whereas getWordRangeAtOffset joins
    // letters and digits.
    return scriptWordRange(s, offset, {kRoleLetter, kRoleCombiningMark}, {kRoleSoftHyphen, kRoleApostrophe});
}

template <class Text>
Range getGreekWordRangeAtOffsetOf(const Text& s, std::uint64_t offset) {
    if (offset >= lengthOf(s)) return MakeRange(offset, 0);
    // There are no inner roles here, so an apostrophe or soft hyphen ends the run; the character
    // at offset itself is taken whatever its role.
    return runAround(s, offset, true,
                     [](std::uint32_t role) { return role == kRoleGreek || role == kRoleCombiningMark; });
}

template <class Text>
Range getRangeOfWordBreakRoleOf(const Text& s, std::uint32_t role, std::uint64_t offset) {
    if (offset >= lengthOf(s)) return MakeRange(offset, 0);
    // The character at offset is taken even if it has another role, so inside the text the range
    // is never empty.
    return runOfRole(s, role, offset, true);
}

template <class Text>
Range groupTogetherCharacterAtOffsetOf(const Text& s, std::uint64_t offset, std::uint32_t role) {
    if (offset > lengthOf(s)) {
        TQLog_imp(1, QStringLiteral("groupTogetherCharacterAtOffset:Produced bad range"));
        return MakeRange(offset, 0);
    }
    // No character stands at the end of the text for runOfRole to read, so this case collects the
    // run of the role that ends there. With two spaces at the end of a text of length 5, offset 5
    // gives (3, 2).
    if (offset == lengthOf(s)) {
        std::uint64_t start = offset;
        while (start > 0 && roleAt(s, start - 1) == role) start = characterStart(s, start - 1);
        return MakeRange(start, offset - start);
    }
    // Unlike getRangeOfWordBreakRole, the character at offset must have the role itself to be
    // included.
    return runOfRole(s, role, offset, false);
}

bool isSpellCheckedWordBreakRole(std::uint32_t role) {
    return role == kRoleHebrew || role == kRoleGreek || role == kRoleCyrillic || role == kRoleArabicIndicDigit ||
           role == kRoleLetter;
}

template <class Text>
bool isSpellCheckedWordOf(const Text& s, Range word) {
    // Only the first character decides, so a word that begins with a kRoleDigit character is not
    // spell checked even if letters follow. The location is tested against the text, the end of
    // the word is not.
    return word.length > 0 && word.location < lengthOf(s) && isSpellCheckedWordBreakRole(roleAt(s, word.location));
}

}  // namespace

std::uint64_t getParagraphStart(const QString& s, std::uint64_t offset) { return getParagraphStartOf(s, offset); }
std::uint64_t getParagraphStart(const AttributedString& s, std::uint64_t offset) {
    return getParagraphStartOf(s, offset);
}
Range getParagraphRangeAtOffset(const QString& s, std::uint64_t offset, bool includeEOT) {
    return getParagraphRangeAtOffsetOf(s, offset, includeEOT);
}
Range getParagraphRangeAtOffset(const AttributedString& s, std::uint64_t offset, bool includeEOT) {
    return getParagraphRangeAtOffsetOf(s, offset, includeEOT);
}
Range extendRangeToParagraphBounderies(const QString& s, Range range, bool includeEOT) {
    return extendRangeToParagraphBounderiesOf(s, range, includeEOT);
}
Range extendRangeToParagraphBounderies(const AttributedString& s, Range range, bool includeEOT) {
    return extendRangeToParagraphBounderiesOf(s, range, includeEOT);
}
Range extendRangeToPageStyleRangeBounderies(const QString& s, Range range) {
    return extendRangeToPageStyleRangeBounderiesOf(s, range);
}
Range extendRangeToPageStyleRangeBounderies(const AttributedString& s, Range range) {
    return extendRangeToPageStyleRangeBounderiesOf(s, range);
}
Range extendRangeToSectionBounderies(const QString& s, Range range) {
    return extendRangeToSectionBounderiesOf(s, range);
}
Range extendRangeToSectionBounderies(const AttributedString& s, Range range) {
    return extendRangeToSectionBounderiesOf(s, range);
}
std::uint64_t getNextParagraphBreakOffset(const QString& s, std::uint64_t offset) {
    return getNextParagraphBreakOffsetOf(s, offset);
}
std::uint64_t getNextParagraphBreakOffset(const AttributedString& s, std::uint64_t offset) {
    return getNextParagraphBreakOffsetOf(s, offset);
}
std::uint16_t scanForBreaksInRange(const QString& s, Range range) { return scanForBreaksInRangeOf(s, range); }
std::uint16_t scanForBreaksInRange(const AttributedString& s, Range range) { return scanForBreaksInRangeOf(s, range); }
std::uint16_t scanForBreaks(const QString& s) { return scanForBreaksOf(s); }
std::uint16_t scanForBreaks(const AttributedString& s) { return scanForBreaksOf(s); }
Range getWordRangeAtOffset(const QString& s, std::uint64_t offset, bool excludeEOT) {
    return getWordRangeAtOffsetOf(s, offset, excludeEOT);
}
// The inlines of s are not looked up here; a caller that wants their full ranges must pass the
// attributed string to the overload below.
Range getWordRangeAtOffset(const AttributedString& s, std::uint64_t offset, bool excludeEOT) {
    return getWordRangeAtOffsetOf(s, offset, excludeEOT);
}
Range getWordRangeAtOffset(const QString& s, std::uint64_t offset, const AttributedString* attributedString,
                           bool excludeEOT) {
    return getWordRangeAtOffsetOf(s, offset, attributedString, excludeEOT);
}
Range getWordRangeAtOffset(const AttributedString& s, std::uint64_t offset, const AttributedString* attributedString,
                           bool excludeEOT) {
    return getWordRangeAtOffsetOf(s, offset, attributedString, excludeEOT);
}
Range getHebrewWordRangeAtOffset(const QString& s, std::uint64_t offset) {
    return getHebrewWordRangeAtOffsetOf(s, offset);
}
Range getHebrewWordRangeAtOffset(const AttributedString& s, std::uint64_t offset) {
    return getHebrewWordRangeAtOffsetOf(s, offset);
}
Range getRomanWordRangeAtOffset(const QString& s, std::uint64_t offset) {
    return getRomanWordRangeAtOffsetOf(s, offset);
}
Range getRomanWordRangeAtOffset(const AttributedString& s, std::uint64_t offset) {
    return getRomanWordRangeAtOffsetOf(s, offset);
}
Range getGreekWordRangeAtOffset(const QString& s, std::uint64_t offset) {
    return getGreekWordRangeAtOffsetOf(s, offset);
}
Range getGreekWordRangeAtOffset(const AttributedString& s, std::uint64_t offset) {
    return getGreekWordRangeAtOffsetOf(s, offset);
}
Range getRangeOfWordBreakRole(const QString& s, std::uint32_t role, std::uint64_t offset) {
    return getRangeOfWordBreakRoleOf(s, role, offset);
}
Range getRangeOfWordBreakRole(const AttributedString& s, std::uint32_t role, std::uint64_t offset) {
    return getRangeOfWordBreakRoleOf(s, role, offset);
}
Range groupTogetherCharacterAtOffset(const QString& s, std::uint64_t offset, std::uint32_t role) {
    return groupTogetherCharacterAtOffsetOf(s, offset, role);
}
Range groupTogetherCharacterAtOffset(const AttributedString& s, std::uint64_t offset, std::uint32_t role) {
    return groupTogetherCharacterAtOffsetOf(s, offset, role);
}
bool isSpellCheckedWord(const QString& s, Range word) { return isSpellCheckedWordOf(s, word); }
bool isSpellCheckedWord(const AttributedString& s, Range word) { return isSpellCheckedWordOf(s, word); }

}  // namespace kavrit
