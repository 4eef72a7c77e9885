#include "shaping/TQShapedParagraphCache.h"

#include <limits>

#include "shaping/TQGlyphGeneration.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace kavrit {

namespace {

// A 128-bit digest of the record fields the key does not hold exactly: multiply-xorshift mixing
// in two families of four lanes. A record's words go to the lanes in turn, so the four chains
// of each family run side by side instead of one long chain of multiplications.
struct Digest {
    static constexpr unsigned kLanes = 4;
    std::uint64_t a[kLanes] = {0x243F6A8885A308D3ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull,
                               0x452821E638D01377ull};
    std::uint64_t b[kLanes] = {0x13198A2E03707344ull, 0xBE5466CF34E90C6Cull, 0xC0AC29B7C97C50DDull,
                               0x3F84D5B5B5470917ull};
    void add(unsigned lane, std::uint64_t w) {
        std::uint64_t& x = a[lane];
        x = (x ^ w) * 0x9E3779B97F4A7C15ull;
        x ^= x >> 29;
        b[lane] = std::rotl(b[lane] + w * 0xC2B2AE3D27D4EB4Full, 31) * 0x165667B19E3779F9ull;
    }
    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The lanes of one family folded in order, each through a full mix.
    static std::uint64_t fold(const std::uint64_t (&lanes)[kLanes], std::uint64_t seed) {
        std::uint64_t z = seed;
        for (const std::uint64_t lane : lanes) z = mix(z ^ lane) * 0x9E3779B97F4A7C15ull;
        return mix(z);
    }
    std::uint64_t finalA() const { return fold(a, fold(b, 0x6A09E667F3BCC908ull)); }
    std::uint64_t finalB() const { return fold(b, 0xBB67AE8584CAA73Bull); }
};

// The record's fields after its offset up to the flags' byte, in words, and that byte.
constexpr std::size_t kFlagsByte = offsetof(TQGlyphRecord, fGlyphGID) + sizeof(std::uint16_t);
constexpr std::size_t kRecordWords = (kFlagsByte - sizeof(std::uint64_t)) / sizeof(std::uint64_t);
static_assert((kFlagsByte - sizeof(std::uint64_t)) % sizeof(std::uint64_t) == 0,
              "the record's fields before its flags fill whole words");
static_assert(offsetof(TQGlyphRecord, fGlyphGlypher) == sizeof(std::uint64_t), "the offset comes first");

struct Key {
    std::uint64_t hashA = 0;
    std::uint64_t hashB = 0;
    std::uint64_t count = 0;
    // Shared by the entries whose tables are equal (most paragraphs of a style have one).
    std::shared_ptr<const TQShapedRunTable> runs;
    std::vector<Ref<const TQGlypher>> glyphers;
    std::vector<Ref<const Dictionary>> inlineDictionaries;
    std::uint64_t lastTableRun = UINT64_MAX;
    bool hasRunTable = false;
    std::int32_t baseDirection = 0;
    std::int32_t pushedDirection = 0;
    bool breakBeforeNextCharacter = false;
    bool hasAnnotations = false;
    bool scriptsResolved = false;
    bool positionAsRTL = false;

    // Every field but the code points, which the entry proves apart (Entry::showsCodePointsOf).
    bool operator==(const Key& o) const {
        return hashA == o.hashA && hashB == o.hashB && count == o.count && baseDirection == o.baseDirection &&
               pushedDirection == o.pushedDirection && breakBeforeNextCharacter == o.breakBeforeNextCharacter &&
               hasAnnotations == o.hasAnnotations && scriptsResolved == o.scriptsResolved &&
               positionAsRTL == o.positionAsRTL && hasRunTable == o.hasRunTable && lastTableRun == o.lastTableRun &&
               sameRuns(o) && glyphers == o.glyphers;
    }
    bool sameRuns(const Key& o) const { return runs == o.runs || (runs && o.runs && *runs == *o.runs); }
};

std::uint64_t bitsOf(double v) { return v == 0 ? 0 : std::bit_cast<std::uint64_t>(v); }

// Of fields that tell most tables apart, consistent with the tables' equality.
std::uint64_t hashOfRuns(const TQShapedRunTable& runs) {
    Digest digest;
    digest.add(0, runs.size());
    for (const TQGlyphRunAttributes& r : runs) {
        digest.add(1, bitsOf(r.fontMetrics.ascent) ^ bitsOf(r.fontMetrics.xHeight));
        digest.add(2, bitsOf(r.fillColor.Red) ^ std::rotl(bitsOf(r.fillColor.Green), 21) ^
                          std::rotl(bitsOf(r.fillColor.Blue), 42));
        digest.add(3, std::uint64_t(std::uint32_t(r.fillType)) << 32 | std::uint32_t(r.lineType));
        digest.add(0, std::uint64_t(r.opentypeFeatures) << 32 | r.openTypeLanguage);
        digest.add(1, std::uint64_t(std::uint32_t(r.direction)) << 32 | std::uint32_t(r.supersubType));
        digest.add(2, reinterpret_cast<std::uintptr_t>(r.inlineDictionary) ^ r.inlineStartOffset);
        digest.add(3, bitsOf(r.baselineShift) ^ std::uint64_t(r.tracking));
    }
    return digest.finalA();
}

Key keyOf(const TQGlyphArray& glyphs, std::uint64_t paragraphStart) {
    Key key;
    Digest digest;
    key.count = glyphs.fCount;
    digest.add(0, glyphs.fCount);
    for (std::uint64_t i = 0; i < glyphs.fCount; ++i) {
        const TQGlyphRecord& g = glyphs.fGlyphs[i];
        if (g.fGlyphGlypher && (key.glyphers.empty() || key.glyphers.back().get() != g.fGlyphGlypher)) {
            bool known = false;
            for (const Ref<const TQGlypher>& r : key.glyphers) known = known || r.get() == g.fGlyphGlypher;
            if (!known) key.glyphers.emplace_back(g.fGlyphGlypher);
        }
        digest.add(0, g.fGlyphOffset - paragraphStart);
        // Every field after the offset, the code point too, as words: they are packed without
        // padding up to the flags' byte, whose two spare bits are masked.
        std::uint64_t words[kRecordWords];
        std::memcpy(words, reinterpret_cast<const char*>(&g) + sizeof(g.fGlyphOffset), sizeof(words));
        for (unsigned w = 0; w < kRecordWords; ++w) digest.add((w + 1) % Digest::kLanes, words[w]);
        unsigned char flags = 0;
        std::memcpy(&flags, reinterpret_cast<const char*>(&g) + kFlagsByte, 1);
        digest.add((kRecordWords + 1) % Digest::kLanes, std::uint64_t(flags & 0x3F));
    }
    if (const TQGlyphRunAttributesTable* table = glyphs.fRunAttributes) {
        if (table->fCount)
            key.runs = std::make_shared<const TQShapedRunTable>(table->fRuns, table->fRuns + table->fCount);
        key.inlineDictionaries = table->fInlineDictionaries;
        key.lastTableRun = table->fLastTableRun;
        key.hasRunTable = true;
    }
    key.baseDirection = glyphs.fBaseDirection;
    key.pushedDirection = glyphs.fPushedDirection;
    key.breakBeforeNextCharacter = glyphs.fBreakBeforeNextCharacter;
    key.hasAnnotations = glyphs.fHasAnnotations;
    key.scriptsResolved = glyphs.fScriptsResolved;
    key.positionAsRTL = glyphs.fPositionAsRTL;
    key.hashA = digest.finalA();
    key.hashB = digest.finalB();
    return key;
}

// The shaped records kept small, each as the words in which it differs from what the records
// before it predict. A record starts with a byte of which two bits tell how its code word differs
// (in its low byte alone, that byte follows; else as any word), five whether the words most often
// differing do, and the last whether a second byte follows with a bit for each other word; each
// word that differs is then a mask of its bytes that differ and those bytes. The word of the code
// point and script is predicted by the record before; the words that count along the paragraph
// (the offset, the base glyph index) by the step the record before took; every other word by the
// last record of the same code point and script, or by the record before when there is none. So a
// letter of a run shaped before takes two bytes or three.
constexpr std::size_t kPackedWords = sizeof(TQGlyphRecord) / sizeof(std::uint64_t);
static_assert(sizeof(TQGlyphRecord) % sizeof(std::uint64_t) == 0, "a record is whole words");
static_assert(std::is_trivially_copyable_v<TQGlyphRecord>, "records are copied as bytes");
constexpr std::size_t kCodeWord = offsetof(TQGlyphRecord, fGlyphUnicode) / sizeof(std::uint64_t);
constexpr std::size_t kOffsetWord = offsetof(TQGlyphRecord, fGlyphOffset) / sizeof(std::uint64_t);
constexpr std::size_t kBaseIndexWord = offsetof(TQGlyphRecord, fBaseIndex) / sizeof(std::uint64_t);
static_assert(offsetof(TQGlyphRecord, fGlyphScript) / sizeof(std::uint64_t) == kCodeWord, "one word");
static_assert(kCodeWord != kBaseIndexWord && kCodeWord != kOffsetWord, "three words");
// The word of the flags' byte: of its bytes only the flags' six bits hold anything (the rest is
// padding, whatever the copies of the record left there), so they alone are kept.
constexpr std::size_t kFlagsWord = kFlagsByte / sizeof(std::uint64_t);
static_assert(kFlagsWord == kPackedWords - 1, "the flags' byte is in the last word");
constexpr std::uint64_t kFlagsWordBits = [] {
    std::uint8_t bytes[sizeof(std::uint64_t)] = {};
    bytes[kFlagsByte % sizeof(std::uint64_t)] = 0x3F;
    return std::bit_cast<std::uint64_t>(bytes);
}();
// A kept glyph takes at least its first byte.
constexpr std::uint64_t kLeastBytesPerGlyph = 1;

using RecordWords = std::array<std::uint64_t, kPackedWords>;

// The first byte's bits: the code word differs in its low byte alone or otherwise; the words most
// often differing (the advance, the glyph with its form, the flags, the definition with the
// character count, the run index) from bit 2; a second byte follows.
constexpr unsigned kCodeLowByte = 0x01;
constexpr unsigned kCodeOtherwise = 0x02;
constexpr unsigned kFrequentShift = 2;
constexpr unsigned kSecondByte = 0x80;
constexpr std::array<std::size_t, 5> kFrequentWords = {
    offsetof(TQGlyphRecord, fGlyphX) / sizeof(std::uint64_t),
    offsetof(TQGlyphRecord, fGlyphGID) / sizeof(std::uint64_t),
    kFlagsWord,
    offsetof(TQGlyphRecord, fGlyphDefinition) / sizeof(std::uint64_t),
    offsetof(TQGlyphRecord, fGlyphRunIndex) / sizeof(std::uint64_t),
};
// The words of the second byte's bits: the rest but the code word.
constexpr std::size_t kOtherWordCount = kPackedWords - 1 - kFrequentWords.size();
constexpr std::array<std::size_t, kOtherWordCount> kOtherWords = [] {
    std::array<std::size_t, kOtherWordCount> others{};
    std::size_t at = 0;
    for (std::size_t w = 0; w < kPackedWords; ++w) {
        bool frequent = w == kCodeWord;
        for (const std::size_t f : kFrequentWords) frequent = frequent || f == w;
        if (!frequent) others[at++] = w;
    }
    return others;
}();
static_assert(kOtherWordCount <= 8, "the second byte has a bit for each other word");
static_assert(kFrequentShift + kFrequentWords.size() <= 7, "the first byte's bits below the second byte's");

// The prediction both directions keep, record by record. The last record of each code word is
// kept in a slot chosen by the code word (a later one of the same slot takes it over).
class RecordPredictor {
public:
    RecordPredictor() : slots_(kSlots) {}
    // The prediction of the record whose code word is code.
    RecordWords predict(std::uint64_t code) const {
        const Slot& slot = slots_[slotOf(code)];
        RecordWords p = slot.used && slot.words[kCodeWord] == code ? slot.words : prev_;
        p[kCodeWord] = prev_[kCodeWord];
        p[kOffsetWord] = prev_[kOffsetWord] + steps_[0];
        p[kBaseIndexWord] = prev_[kBaseIndexWord] + steps_[1];
        return p;
    }
    void took(const RecordWords& words) {
        steps_[0] = words[kOffsetWord] - prev_[kOffsetWord];
        steps_[1] = words[kBaseIndexWord] - prev_[kBaseIndexWord];
        prev_ = words;
        Slot& slot = slots_[slotOf(words[kCodeWord])];
        slot.words = words;
        slot.used = true;
    }
    std::uint64_t previousCode() const { return prev_[kCodeWord]; }

private:
    static constexpr std::size_t kSlots = 256;
    struct Slot {
        RecordWords words{};
        bool used = false;
    };
    static std::size_t slotOf(std::uint64_t code) { return std::size_t((code * 0x9E3779B97F4A7C15ull) >> 56); }

    RecordWords prev_{};
    std::uint64_t steps_[2] = {};
    std::vector<Slot> slots_;
};

// The mask of the bytes of x that are not 0, bit b for byte b.
unsigned nonZeroBytes(std::uint64_t x) {
    x |= x >> 4;
    x |= x >> 2;
    x |= x >> 1;
    x &= 0x0101010101010101ull;
    return unsigned((x * 0x0102040810204080ull) >> 56);
}

// Writes the word's mask of the bytes that differ and those bytes at p; answers the end.
std::uint8_t* appendWord(std::uint8_t* p, std::uint64_t diff) {
    unsigned mask = nonZeroBytes(diff);
    *p++ = std::uint8_t(mask);
    for (; mask; mask &= mask - 1) *p++ = std::uint8_t(diff >> (8 * std::countr_zero(mask)));
    return p;
}

std::uint64_t readWord(const std::uint8_t*& p) {
    std::uint64_t diff = 0;
    for (unsigned mask = *p++; mask; mask &= mask - 1) diff |= std::uint64_t(*p++) << (8 * std::countr_zero(mask));
    return diff;
}

std::vector<std::uint8_t> packRecords(const TQGlyphRecord* records, std::uint64_t count, std::uint64_t offsetBase) {
    // The most a record takes: its two bytes, and a byte mask and eight bytes a word.
    constexpr std::size_t kMostBytes = 2 + kPackedWords * (1 + sizeof(std::uint64_t));
    thread_local std::vector<std::uint8_t> scratch;
    if (scratch.size() < count * kMostBytes) scratch.resize(count * kMostBytes);
    std::uint8_t* p = scratch.data();
    RecordPredictor predictor;
    for (std::uint64_t i = 0; i < count; ++i) {
        RecordWords words;
        std::memcpy(words.data(), &records[i], sizeof(TQGlyphRecord));
        words[kFlagsWord] &= kFlagsWordBits;
        words[kOffsetWord] -= offsetBase;
        const RecordWords predicted = predictor.predict(words[kCodeWord]);
        const std::uint64_t code = words[kCodeWord] ^ predicted[kCodeWord];
        unsigned first = code == 0 ? 0 : code <= 0xFF ? kCodeLowByte : kCodeOtherwise;
        for (std::size_t k = 0; k < kFrequentWords.size(); ++k)
            if (words[kFrequentWords[k]] != predicted[kFrequentWords[k]]) first |= 1u << (kFrequentShift + k);
        unsigned second = 0;
        for (std::size_t k = 0; k < kOtherWords.size(); ++k)
            if (words[kOtherWords[k]] != predicted[kOtherWords[k]]) second |= 1u << k;
        if (second) first |= kSecondByte;
        *p++ = std::uint8_t(first);
        if (second) *p++ = std::uint8_t(second);
        if (first & kCodeLowByte)
            *p++ = std::uint8_t(code);
        else if (first & kCodeOtherwise)
            p = appendWord(p, code);
        for (std::size_t k = 0; k < kFrequentWords.size(); ++k)
            if (first & (1u << (kFrequentShift + k)))
                p = appendWord(p, words[kFrequentWords[k]] ^ predicted[kFrequentWords[k]]);
        for (std::size_t k = 0; k < kOtherWords.size(); ++k)
            if (second & (1u << k)) p = appendWord(p, words[kOtherWords[k]] ^ predicted[kOtherWords[k]]);
        predictor.took(words);
    }
    std::vector<std::uint8_t> out(scratch.data(), p);
    // A long paragraph's scratch is let go rather than held by the thread.
    if (scratch.size() > (std::size_t(1) << 20)) std::vector<std::uint8_t>().swap(scratch);
    return out;
}

// A packed record's first bytes; reads the code word's difference, answers the first byte and
// sets second.
unsigned readRecordStart(const std::uint8_t*& p, unsigned& second, std::uint64_t& code) {
    const unsigned first = *p++;
    second = (first & kSecondByte) ? *p++ : 0;
    if (first & kCodeLowByte)
        code ^= *p++;
    else if (first & kCodeOtherwise)
        code ^= readWord(p);
    return first;
}

// The records packRecords packed, offsets moved to offsetBase.
void unpackRecords(const std::vector<std::uint8_t>& packed, std::uint64_t count, std::uint64_t offsetBase,
                   TQGlyphRecord* records) {
    const std::uint8_t* p = packed.data();
    RecordPredictor predictor;
    for (std::uint64_t i = 0; i < count; ++i) {
        unsigned second = 0;
        std::uint64_t code = predictor.previousCode();
        const unsigned first = readRecordStart(p, second, code);
        RecordWords words = predictor.predict(code);
        words[kCodeWord] = code;
        for (std::size_t k = 0; k < kFrequentWords.size(); ++k)
            if (first & (1u << (kFrequentShift + k))) words[kFrequentWords[k]] ^= readWord(p);
        for (std::size_t k = 0; k < kOtherWords.size(); ++k)
            if (second & (1u << k)) words[kOtherWords[k]] ^= readWord(p);
        predictor.took(words);
        std::memcpy(&records[i], words.data(), sizeof(TQGlyphRecord));
        records[i].fGlyphOffset += offsetBase;
    }
}

// The code point of a record's code word.
std::uint32_t codePointOf(std::uint64_t codeWord) {
    std::uint32_t codePoint = 0;
    std::memcpy(&codePoint,
                reinterpret_cast<const char*>(&codeWord) + offsetof(TQGlyphRecord, fGlyphUnicode) -
                    kCodeWord * sizeof(std::uint64_t),
                sizeof(codePoint));
    return codePoint;
}

// The code points of the records packRecords packed, in order, read from their code words alone
// (each other word passed over by its byte mask).
class PackedCodePoints {
public:
    PackedCodePoints(const std::vector<std::uint8_t>& packed, std::uint64_t count) : p_(packed.data()), left_(count) {}
    bool atEnd() const { return left_ == 0; }
    std::uint32_t next() {
        --left_;
        // Most records of a run shaped before: the code word's low byte alone differs.
        if (*p_ == kCodeLowByte) {
            code_ ^= p_[1];
            p_ += 2;
            return codePointOf(code_);
        }
        unsigned second = 0;
        const unsigned first = readRecordStart(p_, second, code_);
        for (int words = std::popcount(first & ~(kCodeLowByte | kCodeOtherwise | kSecondByte)) + std::popcount(second);
             words; --words)
            p_ += 1 + std::popcount(unsigned(*p_));
        return codePointOf(code_);
    }

private:
    const std::uint8_t* p_;
    std::uint64_t left_;
    std::uint64_t code_ = 0;  // the prediction of the first record is all zeros
};

// The pushed code points of a paragraph whose shaping changed some (an Arabic ligature takes two
// letters into one, a soft hyphen is drawn as another character), as steps from the shaped code
// points: each step's three counts, the shaped code points taken as they are, those passed over
// and the pushed ones given, which follow. The shaped code points after the last step are taken.
using CodePointEdits = std::vector<std::uint32_t>;

CodePointEdits codePointEdits(const std::vector<std::uint32_t>& shaped, const std::vector<std::uint32_t>& pushed) {
    // The changes are a character or two wide: the lists meet again within a few code points,
    // where this many are equal (or both end).
    constexpr std::size_t kMostApart = 16;
    constexpr std::size_t kMeeting = 3;
    const std::size_t n = shaped.size(), m = pushed.size();
    const auto meet = [&](std::size_t i, std::size_t j) {
        if (i > n || j > m) return false;
        const std::size_t equal = std::min({kMeeting, n - i, m - j});
        if (equal < kMeeting && (n - i != equal || m - j != equal)) return false;
        return std::equal(shaped.begin() + i, shaped.begin() + i + equal, pushed.begin() + j);
    };
    CodePointEdits edits;
    std::size_t i = 0, j = 0;
    while (true) {
        std::size_t taken = 0;
        for (; i < n && j < m && shaped[i] == pushed[j]; ++i, ++j) ++taken;
        if (i == n && j == m) break;
        // Else the rest differs.
        std::size_t passed = n - i, given = m - j;
        bool met = false;
        for (std::size_t apart = 1; apart <= 2 * kMostApart && !met; ++apart)
            for (std::size_t g = 0; g <= apart && !met; ++g)
                if (meet(i + apart - g, j + g)) {
                    passed = apart - g;
                    given = g;
                    met = true;
                }
        edits.push_back(std::uint32_t(taken));
        edits.push_back(std::uint32_t(passed));
        edits.push_back(std::uint32_t(given));
        edits.insert(edits.end(), pushed.begin() + std::ptrdiff_t(j), pushed.begin() + std::ptrdiff_t(j + given));
        i += passed;
        j += given;
    }
    return edits;
}

// Whether the pushed code points the packed records and the edits give are the glyphs'.
bool showsCodePoints(const std::vector<std::uint8_t>& packed, std::uint64_t count, const CodePointEdits& edits,
                     const TQGlyphRecord* glyphs, std::uint64_t glyphCount) {
    PackedCodePoints shaped(packed, count);
    std::uint64_t j = 0;
    const auto take = [&](std::uint64_t n) {
        for (; n; --n)
            if (shaped.atEnd() || j == glyphCount || shaped.next() != glyphs[j++].fGlyphUnicode) return false;
        return true;
    };
    for (std::size_t at = 0; at < edits.size();) {
        const std::uint32_t taken = edits[at], passed = edits[at + 1], given = edits[at + 2];
        at += 3;
        if (!take(taken)) return false;
        for (std::uint32_t k = 0; k < passed; ++k) {
            if (shaped.atEnd()) return false;
            shaped.next();
        }
        for (std::uint32_t k = 0; k < given; ++k, ++at)
            if (j == glyphCount || edits[at] != glyphs[j++].fGlyphUnicode) return false;
    }
    while (!shaped.atEnd())
        if (!take(1)) return false;
    return j == glyphCount;
}

}  // namespace

// Whether the shaped glyphs' run table is the one they were pushed with (the key's).
bool runsAsPushed(const TQGlyphArray& shaped, const Key& key) {
    const TQGlyphRunAttributesTable* table = shaped.fRunAttributes;
    if (!key.hasRunTable) return !table;
    const std::size_t count = key.runs ? key.runs->size() : 0;
    return table && table->fCount == count &&
           (!count || std::equal(key.runs->begin(), key.runs->end(), table->fRuns)) &&
           table->fInlineDictionaries == key.inlineDictionaries && table->fLastTableRun == key.lastTableRun;
}

// The state shaping leaves in a glyph array besides its records, its glyphers and its run table.
struct ShapedState {
    std::int64_t runAdvance = 0;
    std::int64_t runRise = 0;
    std::uint64_t positionStart = 0;
    std::uint64_t positionEnd = 0;
    std::uint64_t adjustedThrough = 0;
    std::int64_t pendingXAdjustment = 0;
    std::int64_t pendingYAdjustment = 0;
    std::int64_t growthAllowance = kTQUnlimitedGlyphGrowth;
    std::int32_t baseDirection = 0;
    std::int32_t pushedDirection = 0;
    bool breakBeforeNextCharacter = false;
    bool hasAnnotations = false;
    bool scriptsResolved = false;
    bool positionAsRTL = false;

    static ShapedState of(const TQGlyphArray& a) {
        return {a.fRunAdvance,
                a.fRunRise,
                a.fPositionStart,
                a.fPositionEnd,
                a.fAdjustedThrough,
                a.fPendingXAdjustment,
                a.fPendingYAdjustment,
                a.fGrowthAllowance,
                a.fBaseDirection,
                a.fPushedDirection,
                a.fBreakBeforeNextCharacter,
                a.fHasAnnotations,
                a.fScriptsResolved,
                a.fPositionAsRTL};
    }
    void into(TQGlyphArray& a) const {
        a.fRunAdvance = runAdvance;
        a.fRunRise = runRise;
        a.fPositionStart = positionStart;
        a.fPositionEnd = positionEnd;
        a.fAdjustedThrough = adjustedThrough;
        a.fPendingXAdjustment = pendingXAdjustment;
        a.fPendingYAdjustment = pendingYAdjustment;
        a.fGrowthAllowance = growthAllowance;
        a.fBaseDirection = baseDirection;
        a.fPushedDirection = pushedDirection;
        a.fBreakBeforeNextCharacter = breakBeforeNextCharacter;
        a.fHasAnnotations = hasAnnotations;
        a.fScriptsResolved = scriptsResolved;
        a.fPositionAsRTL = positionAsRTL;
    }
};

struct TQShapedParagraphCache::Entry {
    // What few shapings have: a run table shaping changed, glyphers the array retains, pushed
    // code points other than the shaped ones.
    struct Rare {
        // The shaping's run table when shaping changed the one pushed (a hit keeps the asking
        // array's, equal to the key's, otherwise).
        TQGlyphRunAttributesTable* runs = nullptr;
        // The glyphers the shaping's array retains (those of fields and hidden text; the key
        // retains the fonts of the records).
        std::vector<Ref<const TQGlypher>> glyphers;
        // The pushed code points, from those of the records where shaping changed them.
        CodePointEdits codePointEdits;
        ~Rare() { GRA_Dispose(runs); }
    };

    Key key;
    // Its records (packRecords), offsets from the paragraph's start.
    std::vector<std::uint8_t> records;
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
    ShapedState state;
    std::unique_ptr<Rare> rare;

    const std::vector<Ref<const TQGlypher>>& glyphers() const {
        static const std::vector<Ref<const TQGlypher>> none;
        return rare ? rare->glyphers : none;
    }
    // Whether glyphs, pushed with an equal key, are pushed from the same code points: the key's
    // digest holds them, this proves them.
    bool showsCodePointsOf(const TQGlyphArray& glyphs) const {
        static const CodePointEdits none;
        return showsCodePoints(records, count, rare ? rare->codePointEdits : none, glyphs.fGlyphs, glyphs.fCount);
    }
    // Glyphs, pushed with an equal key, take the shaping: its state, run table, glyphers and records.
    void shapeInto(TQGlyphArray* glyphs, std::uint64_t paragraphStart) const {
        TQGlyphArray source;  // the state alone, borrowing the run table
        state.into(source);
        source.fRunAttributes = rare ? rare->runs : nullptr;
        TQGlyphRecord* out = GG_AssignStateWithAttributes(glyphs, &source, count);
        glyphs->fGlyphers = glyphers();
        unpackRecords(records, count, paragraphStart, out);
    }
    Rare& rareFields() {
        if (!rare) rare = std::make_unique<Rare>();
        return *rare;
    }
};

TQShapedParagraphCache::TQShapedParagraphCache(std::uint64_t budgetBytes) : budgetBytes_(budgetBytes) {}

TQShapedParagraphCache::~TQShapedParagraphCache() = default;

bool TQShapedParagraphCache::shape(TQGlyphArray* glyphs, std::uint64_t paragraphStart, const AttributedString* string,
                                   const TQTextProviders& providers) {
    if (!glyphs) return false;
    // The steps of shaping that read the text and the providers.
    const std::uint32_t needs = GG_ScanForShapingNeeds(glyphs);
    const bool readsText = string && ((providers.variableProvider && (needs & kTQNeedsVariables)) ||
                                      (needs & (kTQNeedsGraphicObjects | kTQNeedsCustomInlines)));
    if (readsText || budgetBytes() == 0) {
        GG_ShapeGlyphs(glyphs, string, providers);
        std::lock_guard lock(mutex_);
        ++counters_.uncacheable;
        return false;
    }
    Key key = keyOf(*glyphs, paragraphStart);
    std::shared_ptr<const Entry> found;
    bool declined = false;
    {
        std::lock_guard lock(mutex_);
        if (const auto at = index_.find(key.hashA); at != index_.end() && at->second->entry->key == key) {
            // Taken as a hit; the code points are proved outside the lock.
            found = at->second->entry;
            at->second->run = run_;
            entries_.splice(entries_.begin(), entries_, at->second);
            ++counters_.hits;
        } else {
            declined = declines(glyphs->fCount);
        }
    }
    if (found) {
        // Entries are immutable once stored, and the pointer keeps this one while another thread
        // may drop it.
        if (found->showsCodePointsOf(*glyphs)) {
            found->shapeInto(glyphs, paragraphStart);
            return true;
        }
        // Other code points of the same digest: a miss after all.
        std::lock_guard lock(mutex_);
        --counters_.hits;
        declined = declines(glyphs->fCount);
    }

    if (declined) {
        GG_ShapeGlyphs(glyphs, string, providers);
        return false;
    }
    thread_local std::vector<std::uint32_t> pushed, shaped;
    pushed.resize(glyphs->fCount);
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) pushed[i] = glyphs->fGlyphs[i].fGlyphUnicode;
    GG_ShapeGlyphs(glyphs, string, providers);
    auto entry = std::make_shared<Entry>();
    if (glyphs->fCount != key.count ||
        !std::equal(pushed.begin(), pushed.end(), glyphs->fGlyphs,
                    [](std::uint32_t u, const TQGlyphRecord& g) { return u == g.fGlyphUnicode; })) {
        shaped.resize(glyphs->fCount);
        for (std::uint64_t i = 0; i < glyphs->fCount; ++i) shaped[i] = glyphs->fGlyphs[i].fGlyphUnicode;
        CodePointEdits& edits = entry->rareFields().codePointEdits;
        edits = codePointEdits(shaped, pushed);
        edits.shrink_to_fit();
    }
    for (std::vector<std::uint32_t>* scratch : {&pushed, &shaped})
        if (scratch->size() > (std::size_t(1) << 18)) std::vector<std::uint32_t>().swap(*scratch);
    entry->state = ShapedState::of(*glyphs);
    if (!runsAsPushed(*glyphs, key)) {
        // A table of the shaping's runs, of their number (none where it has no table: a hit then
        // holds no runs).
        TQGlyphArray table;
        table.fExactBuffer = true;
        if (glyphs->fRunAttributes) GG_AssignStateWithAttributes(&table, glyphs, 0);
        entry->rareFields().runs = table.fRunAttributes ? table.fRunAttributes : GRA_Alloc(1);
    }
    if (!glyphs->fGlyphers.empty()) entry->rareFields().glyphers = glyphs->fGlyphers;
    key.glyphers.shrink_to_fit();
    entry->records = packRecords(glyphs->fGlyphs, glyphs->fCount, paragraphStart);
    entry->count = glyphs->fCount;
    const TQGlyphRunAttributesTable* runs = entry->rare ? entry->rare->runs : nullptr;
    entry->bytes = sizeof(Entry) + entry->records.capacity() +
                   (runs ? runs->fCapacity * sizeof(TQGlyphRunAttributes) : 0) +
                   (entry->rare ? sizeof(Entry::Rare) + entry->rare->codePointEdits.capacity() * sizeof(std::uint32_t) +
                                      entry->rare->glyphers.capacity() * sizeof(Ref<const TQGlypher>)
                                : 0);
    entry->key = std::move(key);
    std::lock_guard lock(mutex_);
    ++counters_.misses;
    // The run table counts once, with the entry that keeps it first.
    if (entry->key.runs && !shareRuns(entry->key.runs))
        entry->bytes += entry->key.runs->size() * sizeof(TQGlyphRunAttributes);
    if (entry->bytes > budgetBytes()) return false;
    if (const auto at = index_.find(entry->key.hashA); at != index_.end()) {
        counters_.bytes -= at->second->entry->bytes;
        entries_.erase(at->second);
        index_.erase(at);
    }
    // Room is made from entries neither this run nor the one before used; when there are no more
    // (their paragraphs take more than the budget), the new entry is dropped rather than one the
    // next run is as likely to ask for.
    evictOverBudget(entry->bytes, keptRun());
    if (counters_.bytes + entry->bytes > budgetBytes()) {
        ++counters_.declined;
        counters_.entries = entries_.size();
        return false;
    }
    counters_.bytes += entry->bytes;
    const std::uint64_t hash = entry->key.hashA;
    entries_.push_front(Slot{std::move(entry), run_});
    index_.emplace(hash, entries_.begin());
    counters_.entries = entries_.size();
    return false;
}

bool TQShapedParagraphCache::declines(std::uint64_t glyphCount) {
    // Every entry is kept for this run and the glyphs alone do not fit: not worth packing.
    if (entries_.empty() || entries_.back().run < keptRun() ||
        counters_.bytes + glyphCount * kLeastBytesPerGlyph <= budgetBytes())
        return false;
    ++counters_.misses;
    ++counters_.declined;
    return true;
}

void TQShapedParagraphCache::evictOverBudget(std::uint64_t incoming, std::uint64_t keptRun) {
    while (counters_.bytes + incoming > budgetBytes() && !entries_.empty() && entries_.back().run < keptRun) {
        const Slot& last = entries_.back();
        counters_.bytes -= last.entry->bytes;
        index_.erase(last.entry->key.hashA);
        entries_.pop_back();
        ++counters_.evicted;
    }
}

bool TQShapedParagraphCache::shareRuns(std::shared_ptr<const TQShapedRunTable>& runs) {
    const std::uint64_t hash = hashOfRuns(*runs);
    auto [at, end] = runTables_.equal_range(hash);
    while (at != end) {
        if (std::shared_ptr<const TQShapedRunTable> kept = at->second.lock()) {
            if (*kept == *runs) {
                runs = std::move(kept);
                return true;
            }
            ++at;
        } else {
            at = runTables_.erase(at);
        }
    }
    // The tables of entries let go are forgotten once they outnumber the entries.
    if (runTables_.size() > 2 * entries_.size() + 64)
        std::erase_if(runTables_, [](const auto& table) { return table.second.expired(); });
    runTables_.emplace(hash, runs);
    return false;
}

void TQShapedParagraphCache::startRun() {
    std::lock_guard lock(mutex_);
    ++run_;
}

void TQShapedParagraphCache::setBudgetBytes(std::uint64_t budgetBytes) {
    std::lock_guard lock(mutex_);
    budgetBytes_.store(budgetBytes, std::memory_order_relaxed);
    evictOverBudget(0, std::numeric_limits<std::uint64_t>::max());
    counters_.entries = entries_.size();
}

void TQShapedParagraphCache::clear() {
    std::lock_guard lock(mutex_);
    index_.clear();
    entries_.clear();
    runTables_.clear();
    counters_.bytes = 0;
    counters_.entries = 0;
}

TQShapedParagraphCacheCounters TQShapedParagraphCache::counters() const {
    std::lock_guard lock(mutex_);
    TQShapedParagraphCacheCounters c = counters_;
    c.entries = entries_.size();
    return c;
}

}  // namespace kavrit
