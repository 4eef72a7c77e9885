/*
 * Finds where the words after a line-break offset may be hyphenated. One pass over the text runs
 * the line-break machine and the word scan side by side and collects words until a break is
 * allowed or the paragraph ends. Each word that is long enough then goes to the dictionary, and
 * the points that respect the minimums are gathered into a result as paragraph offsets. The line
 * setter reads that result forward once, through a single cursor.
 */
#include "layout/hyphenation/TQHyphenator.h"

#include "shaping/TQLineBreakStateMachine.h"

#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

namespace {

constexpr std::uint64_t kNone = ~std::uint64_t(0);

// Columns of the word-scan table: roles 8 to 15 and 18, then every other role.
int roleColumn(std::uint32_t role) {
    // The result indexes the 10 columns of kWordScan: role 8 gives 0, role 15 gives 7, role 18
    // gives 8 and role 2 gives 9.
    if (role >= 8 && role <= 15) return static_cast<int>(role - 8);
    if (role == 18) return 8;
    return 9;
}

// Rows are states, entries the next state. Row 0 never yields 6, so a unit that ended one word can
// be scanned again from the start. Rows 3 to 5 stay on their own script's column and on role 18.
// In "ab1cd" the digit ends "ab" and enters state 1, then "c" leaves it, giving the words "ab" and
// "cd".
constexpr std::uint8_t kWordScan[6][10] = {
    {2, 1, 1, 1, 3, 4, 1, 5, 1, 1},  // 0 start
    {6, 1, 1, 1, 6, 6, 1, 6, 1, 1},  // 1 not in a hyphenatable word
    {2, 6, 6, 6, 6, 6, 6, 6, 6, 6},  // 2 Hebrew
    {6, 6, 6, 6, 3, 6, 6, 6, 3, 6},  // 3 Greek
    {6, 6, 6, 6, 6, 4, 6, 6, 4, 6},  // 4 Cyrillic
    {6, 6, 6, 6, 6, 6, 6, 5, 5, 6},  // 5 Latin
};

// Roles of characters that belong to words: digits, Hebrew, Greek, Cyrillic, Arabic-Indic digits,
// letters, ampersand, ideographs.
bool isWordRole(std::uint32_t role) {
    // Wider than the words the scan collects: a number after a word also means that word is not
    // the paragraph's last.
    switch (role) {
    case 2:
    case 8:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17: return true;
    default: return false;
    }
}

struct Word {
    // An offset in the text passed in, not yet in the paragraph.
    std::uint64_t start;
    std::uint64_t length;
    bool hebrew;
};

}  // namespace

std::uint32_t HyphenationWordScanStateStep(std::uint32_t state, std::uint32_t wordBreakRole) {
    // State 6 fed back in starts a new word.
    if (state > 5) state = 0;
    return kWordScan[state][roleColumn(wordBreakRole)];
}

// Shares its cursor with nextHyphenGlyphOffset: a hyphen taken by one is gone for the other, and
// there is no way back.
std::uint64_t TQHyphenationResult::nextHyphenLogicalOffset() {
    return enumerator_ < hyphens_.size() ? hyphens_[enumerator_++] : kNone;
}

std::uint64_t TQHyphenationResult::nextHyphenGlyphOffset() {
    while (enumerator_ < hyphens_.size()) {
        const std::uint64_t glyph =
            GG_CharacterToGlyphOffsetIgnoringLigatures(paragraphGlyphs_, hyphens_[enumerator_++]);
        if (glyph != kTQNoGlyphIndex) return glyph;
    }
    return kNone;
}

TQHyphenatorImp::TQHyphenatorImp(Ref<const TQHyphenationDictionary> dictionary, const TQHyphenatorSettings& settings)
    : dictionary_(std::move(dictionary)), settings_(settings) {}

std::unique_ptr<TQHyphenationResult>
TQHyphenatorImp::newHyphenationWithLineBreakOffset(std::uint64_t lineBreakOffset, QStringView text,
                                                   const TQGlyphArray* paragraphGlyphs, std::uint64_t paragraphOffset,
                                                   bool mustTry) const {
    const auto length = static_cast<std::uint64_t>(text.size());
    if (!dictionary_ || length == 0) return nullptr;
    const std::uint64_t last = length - 1;
    // At least two units must remain: with 10 units, offset 8 goes on and 9 gives null. The empty
    // text was turned away above, so length - 1 cannot wrap.
    if (lineBreakOffset >= last) return nullptr;
    auto unitAt = [&](std::uint64_t i) {
        return static_cast<std::uint32_t>(text[static_cast<qsizetype>(i)].unicode());
    };

    // 1-2. The words up to the next break opportunity or paragraph break.
    std::vector<Word> words;
    std::uint32_t lineState = 0;
    std::uint32_t scanState = 0;
    std::uint64_t wordStart = lineBreakOffset;
    auto endWord = [&](std::uint64_t at, std::uint32_t stateBefore) {
        // States 0 and 1 hold no hyphenatable word, so their stretch is dropped.
        if (stateBefore != 1 && stateBefore != 0 && at > wordStart)
            words.push_back({wordStart, at - wordStart, stateBefore == 2});
    };
    std::uint64_t i = lineBreakOffset;
    for (; i <= last; ++i) {
        const std::uint32_t c = unitAt(i);
        lineState = LineBreakeStateStep(lineState, TQUDBGetCharacterLineBreakClass(c));
        if (lineState == kTQLineBreakAllowed || TQUDBCharacterIsParagraphBreak(c)) break;
        const std::uint32_t role = TQUDBGetCharacterWordBreakRole(c);
        const std::uint32_t before = scanState;
        scanState = HyphenationWordScanStateStep(scanState, role);
        if (scanState == 6) {
            // scanState is already 6 here, so the state before the step tells which kind of word
            // ended. The same unit is then stepped from state 0, as it may begin the next word.
            endWord(i, before);
            wordStart = i;
            scanState = HyphenationWordScanStateStep(0, role);
        }
    }
    // Closes the word still open. After a break i is the breaking unit, which stays out; otherwise
    // i equals the length, so the final unit is included.
    endWord(i, scanState);

    // 3. The hyphens of each word long enough.
    const bool paragraphEndRule = settings_.minBeforeHyphenParEnd > 0 && settings_.minAfterHyphenParEnd > 0 && !mustTry;
    std::unique_ptr<TQHyphenationResult> result;
    for (const Word& word : words) {
        if (static_cast<std::int64_t>(word.length) < settings_.minWordLength) continue;
        std::int64_t before = settings_.minBeforeHyphen;
        std::int64_t after = settings_.minAfterHyphen;
        if (paragraphEndRule) {
            // The final unit is not examined: in a text of 10 units, a word ending just before
            // unit 9 counts as last.
            bool lastWord = word.start + word.length >= last;
            if (!lastWord) {
                lastWord = true;
                for (std::uint64_t k = word.start + word.length; k < last; ++k) {
                    const std::uint32_t c = unitAt(k);
                    if (TQUDBCharacterIsParagraphBreak(c)) break;
                    if (isWordRole(TQUDBGetCharacterWordBreakRole(c))) {
                        lastWord = false;
                        break;
                    }
                }
            }
            if (lastWord) {
                // With minimums 3 and 3, a last word of 5 units is skipped and one of 6 can break
                // only in the middle.
                if (static_cast<std::int64_t>(word.length) <
                    settings_.minBeforeHyphenParEnd + settings_.minAfterHyphenParEnd)
                    continue;
                before = settings_.minBeforeHyphenParEnd;
                after = settings_.minAfterHyphenParEnd;
            }
        }
        before = std::max<std::int64_t>(before, 1);
        after = std::max<std::int64_t>(after, 1);
        const std::optional<TQHyphenationPoints> points = dictionary_->hyphenationPointsForWord(
            text.mid(static_cast<qsizetype>(word.start), static_cast<qsizetype>(word.length)));
        if (!points) continue;
        // The Hebrew flag comes from the first word for which the dictionary has points, and holds
        // for the whole result.
        if (!result) result = std::make_unique<TQHyphenationResult>(paragraphGlyphs, word.hebrew);
        const auto n = static_cast<std::int64_t>(word.length);
        // k is the number of units before the hyphen: 8 units with minimums 2 and 3 try k = 2 to
        // 5. As in Liang's method, an odd value allows a break and an even one forbids it. A word
        // at 40 with k = 3 and paragraphOffset 30 gives 13.
        for (std::int64_t k = before; k <= n - after; ++k)
            if (static_cast<std::size_t>(k) < points->size() && (*points)[static_cast<std::size_t>(k)] % 2 == 1)
                result->appendLogicalHyphenationPoint(word.start + static_cast<std::uint64_t>(k) - paragraphOffset);
    }
    // Points may exist but all be even or too near the ends, so callers get null and never an
    // empty result.
    if (result && result->hyphens().empty()) return nullptr;
    return result;
}

}  // namespace kavrit
