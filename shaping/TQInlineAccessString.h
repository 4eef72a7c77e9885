#pragma once
// A read-only view of a paragraph's model text in which the placeholder characters of every
// expanded inline element read, position for position, as the element's display text: same length
// and offsets as the model string. Glyph generation clears it for each paragraph and registers each
// element's display string over its placeholder range. A display string shorter than its range
// reads as zeros after its end; a longer one is cut at the range's end.
//
// Reads fill a window of 64 units kept in the view, so one view serves one thread at a time. An
// index or range outside the main string raises a range exception, as the string would. Over an
// attributed string, the view reads its text a range at a time (never made whole); the string
// must outlive the view and not change while it is read.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQInlineAccessString {
public:
    static constexpr std::uint64_t kWindowSize = 64;

    explicit TQInlineAccessString(const QString& mainString);
    explicit TQInlineAccessString(const AttributedString& mainString);

    // Drops the inline entries and the window.
    void clear();
    bool hasInlines() const { return !ranges_.empty(); }
    // Entries are appended in text order and never overlap; one that breaks that order, or lies
    // outside the main string, is refused (logged).
    void addInlineWithRange(Range range, const QString& string);

    std::uint64_t length() const { return mainStringLength_; }
    char16_t characterAtIndex(std::uint64_t index) const;
    void getCharacters(char16_t* buffer, Range range) const;
    // The characters of a range as a string.
    QString substringWithRange(Range range) const;

private:
    struct InlineEntry {
        Range range;
        QString string;
        std::uint64_t stringLength;
    };

    void ensureBufferAt(std::uint64_t index) const;
    void checkRange(const char* function, Range range) const;
    // Copies the main string's units over range to out.
    void copyMain(Range range, char16_t* out) const;

    QString mainString_;
    const AttributedString* attributedMain_ = nullptr;  // read instead of mainString_ when set
    std::uint64_t mainStringLength_;
    std::vector<InlineEntry> ranges_;
    mutable std::uint64_t bufferOffset_ = 0;
    mutable std::uint64_t bufferSize_ = 0;
    mutable char16_t buffer_[kWindowSize] = {};
};

}  // namespace kavrit
