#pragma once
// The one reader of searched text: delivers the text inside the search limits as code points,
// optionally case-folded and with non-spacing marks dropped (also those inside canonical
// decompositions), and answers, at a UTF-16 offset, where that code point's source text ends,
// whether a word, paragraph or text end is there, and whether a bookmark or a whole
// variable-length inline starts there. Offsets are UTF-16 offsets into the whole string;
// normalized reading never leaves the limits, the boundary tests look at the whole string.
//
// The string is read in place, in one piece or two (it must outlive the iterator and stay
// unchanged); nothing is copied. One iterator serves one search attempt on one thread; it is cheap to make.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"

#include <QStringView>

#include <cstdint>

namespace kavrit {

enum class TQVariableLengthInlineType : std::uint32_t;

class TQNormalizingStringIterator {
public:
    // attributedString may be null (then no bookmark or inline test succeeds); when given, its
    // string is the one searched.
    TQNormalizingStringIterator(SplitTextView string, const AttributedString* attributedString, Range limits,
                                bool foldCase, bool stripMarks);

    SplitTextView string() const { return string_; }
    Range limits() const { return limits_; }
    bool foldCase() const { return foldCase_; }
    bool stripMarks() const { return stripMarks_; }

    // Starts reading at the offset with an empty expansion.
    void startIteratingAtOffset(std::uint64_t offset);
    // The next normalized code point, or 0 at the end of the limits.
    std::uint32_t nextUnilong();
    // The offset after the last source character read. endOfExpansion (optional) tells whether the
    // last code point delivered was the last of its character's expansion; when it was, and marks
    // are stripped, the marks that follow inside the limits are passed over first.
    std::uint64_t finishIterating(bool* endOfExpansion);
    // One normalized code point at the offset and its source length (with stripping, the marks
    // after it included); 0 at the end of the limits.
    std::uint32_t quickIterationAtOffset(std::uint64_t offset, std::uint64_t* charactersConsumed);
    // Reads the source character at the offset reached and gives its whole expansion (count 0 for
    // a mark that is stripped, or a character that is only marks); false at the end of the limits.
    // The expansions of the characters from an offset, one after the other, are what nextUnilong
    // delivers from there.
    bool nextCharacterExpansion(const std::uint32_t*& items, std::size_t& count);
    // The offset of the next source character to read.
    std::uint64_t characterOffset() const { return characterOffset_; }

    // The raw code point at (or ending at) the offset, not limited by the range: a surrogate pair
    // counts 2, anything else (a lone surrogate too) 1. 0 at offset 0 for the one before, and at
    // or past the string's end for the one at.
    std::uint32_t quickCharacterAtOffset(std::uint64_t offset, std::uint64_t* charactersConsumed) const;
    std::uint32_t quickCharacterBeforeOffset(std::uint64_t offset, std::uint64_t* charactersConsumed) const;
    // Whether the offset lies between the halves of a surrogate pair inside the limits.
    bool offsetBetweenSurrogates(std::uint64_t offset) const;

    bool offsetIsOnWordBoundary(std::uint64_t offset) const;
    bool offsetIsOnParagraphBoundary(std::uint64_t offset) const;
    bool offsetIsOnTextEnd(std::uint64_t offset) const;
    // A bookmark placeholder carrying a bookmark object is at the offset.
    bool matchBookmarkAtOffset(std::uint64_t offset) const;
    // The units from the offset to the end of the inline of the type that starts there, or 0.
    std::uint64_t matchVariableLengthInlineOfTypeAtOffset(TQVariableLengthInlineType type, std::uint64_t offset) const;

    // A mapping value of the character database (0 none, bit 31 a pool entry, else one code
    // point) as code points ended by 0; a one-code-point value goes through a buffer of the
    // iterator, valid until the next call.
    const std::uint32_t* getUnilongStringForStringRef(std::uint32_t stringRef);

private:
    char16_t unitAt(std::uint64_t offset) const { return string_.at(static_cast<qsizetype>(offset)); }
    std::uint64_t limitsEnd() const { return limits_.location + limits_.length; }
    // Reads one source character at characterOffset_ (a pair joined only inside the limits).
    std::uint32_t readSourceCharacter();
    // Makes the buffer the expansion of one source character.
    void expandCharacter(std::uint32_t c);
    void refill();

    // The expansion of one source character, held in place (no allocation per iterator).
    class Expansion {
    public:
        static constexpr std::size_t kCapacity = 256;
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        void clear() { size_ = 0; }
        std::uint32_t operator[](std::size_t i) const { return items_[i]; }
        const std::uint32_t* data() const { return items_; }
        void push_back(std::uint32_t c) {
            if (size_ < kCapacity) items_[size_++] = c;
        }
        // Replaces the item at i by count items; false (nothing changed) when they would not fit.
        bool replace(std::size_t i, const std::uint32_t* items, std::size_t count);

    private:
        std::uint32_t items_[kCapacity];
        std::size_t size_ = 0;
    };

    SplitTextView string_;
    const AttributedString* attributedString_;
    Range limits_;
    bool foldCase_;
    bool stripMarks_;
    std::uint64_t characterOffset_ = 0;
    Expansion buffer_;
    std::size_t positionInBuffer_ = 0;
    std::uint32_t tempBuffer_[2] = {0, 0};
};

}  // namespace kavrit
