#pragma once
// The hyphenator of a paragraph: one dictionary bound to the minimums, zone and limit the paragraph's
// attributes chose. For the words after a line-break offset (up to the next break opportunity or
// paragraph break) it answers the allowed hyphens as paragraph offsets (TQHyphenationResult); the
// line setter then walks them, as glyph offsets when it works on glyphs.
//
// Words are found with the line-break state machine and a word scan by the character database's
// word-break roles (Hebrew, Greek, Cyrillic and Latin words; marks stay in their word). The
// paragraph's last word keeps the dictionary's paragraph-end minimums unless must-try is set; a
// last word shorter than their sum is not hyphenated. Minimums below 1 count as 1: a hyphen never
// stands before a word's first letter or after its last.
//
// A hyphenator is immutable and shared (the paragraph style caches it); any thread.

#include "layout/hyphenation/TQHyphenationDictionary.h"

#include "shaping/TQGlyphArray.h"

#include "platform/foundation/Object.h"

#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

class TQHyphenationResult {
public:
    TQHyphenationResult(const TQGlyphArray* paragraphGlyphs, bool isHebrew)
        : paragraphGlyphs_(paragraphGlyphs), isHebrew_(isHebrew) {}

    void appendLogicalHyphenationPoint(std::uint64_t paragraphOffset) { hyphens_.push_back(paragraphOffset); }
    bool isHebrew() const { return isHebrew_; }
    const std::vector<std::uint64_t>& hyphens() const { return hyphens_; }
    // The next paragraph offset, or all bits set when none is left.
    std::uint64_t nextHyphenLogicalOffset();
    // The glyph index of the next hyphen that starts a glyph (hyphens inside a ligature are passed
    // over), or all bits set when none is left.
    std::uint64_t nextHyphenGlyphOffset();

private:
    const TQGlyphArray* paragraphGlyphs_;  // not owned
    bool isHebrew_;
    std::vector<std::uint64_t> hyphens_;
    std::size_t enumerator_ = 0;
};

class TQHyphenator : public Object {
public:
    virtual double hyphenationZone() const = 0;
    virtual std::uint8_t hyphenationLimit() const = 0;
    virtual std::int64_t minimumWordLength() const = 0;
    virtual std::int64_t minimumBeforeHyphen() const = 0;
    virtual std::int64_t minimumAfterHyphen() const = 0;
    // The hyphens of the words from lineBreakOffset on in text (the paragraph's text; its start lies
    // at paragraphOffset in text); null when no word gives one.
    virtual std::unique_ptr<TQHyphenationResult> newHyphenationWithLineBreakOffset(std::uint64_t lineBreakOffset,
                                                                                   QStringView text,
                                                                                   const TQGlyphArray* paragraphGlyphs,
                                                                                   std::uint64_t paragraphOffset,
                                                                                   bool mustTry) const = 0;
};

struct TQHyphenatorSettings {
    std::int64_t minWordLength = 5;
    std::int64_t minBeforeHyphen = 2;
    std::int64_t minAfterHyphen = 2;
    std::int64_t minBeforeHyphenParEnd = TQHyphenationDictionary::kDefaultParagraphEndMinimum;
    std::int64_t minAfterHyphenParEnd = TQHyphenationDictionary::kDefaultParagraphEndMinimum;
    double zone = 0;
    std::uint8_t limit = 3;  // hyphenated lines in a row at most, as the default paragraph style (0: none)
};

class TQHyphenatorImp final : public TQHyphenator {
public:
    // initWithDictionary:minWordLength:minBeforeHyphen:minAfterHyphen:minBeforeHyphenParEnd:
    // minAfterHyphenParEnd:zone:limit:
    TQHyphenatorImp(Ref<const TQHyphenationDictionary> dictionary, const TQHyphenatorSettings& settings);

    const Ref<const TQHyphenationDictionary>& dictionary() const { return dictionary_; }
    const TQHyphenatorSettings& settings() const { return settings_; }
    std::int64_t minimumBeforeHyphenAtParagraphEnd() const { return settings_.minBeforeHyphenParEnd; }
    std::int64_t minimumAfterHyphenAtParagraphEnd() const { return settings_.minAfterHyphenParEnd; }

    double hyphenationZone() const override { return settings_.zone; }
    std::uint8_t hyphenationLimit() const override { return settings_.limit; }
    std::int64_t minimumWordLength() const override { return settings_.minWordLength; }
    std::int64_t minimumBeforeHyphen() const override { return settings_.minBeforeHyphen; }
    std::int64_t minimumAfterHyphen() const override { return settings_.minAfterHyphen; }
    std::unique_ptr<TQHyphenationResult> newHyphenationWithLineBreakOffset(std::uint64_t lineBreakOffset,
                                                                           QStringView text,
                                                                           const TQGlyphArray* paragraphGlyphs,
                                                                           std::uint64_t paragraphOffset,
                                                                           bool mustTry) const override;

private:
    Ref<const TQHyphenationDictionary> dictionary_;
    TQHyphenatorSettings settings_;
};

// Word-scan states: 0 start, 1 not in a hyphenatable word, 2 Hebrew, 3 Greek, 4 Cyrillic, 5 Latin
// word, 6 the word ended; the step by a character's word-break role.
std::uint32_t HyphenationWordScanStateStep(std::uint32_t state, std::uint32_t wordBreakRole);

}  // namespace kavrit
