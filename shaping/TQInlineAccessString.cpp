/*
 * Answers reads of a main string with registered ranges replaced by other text, without building
 * the combined string. Entries are kept sorted and disjoint, so a read finds its entry by binary
 * search and fills a window from either that entry or the main string, never from both. With no
 * entries, reads bypass the window. Whatever changes the entries must also empty the window, or
 * later reads could return stale units.
 */
#include "shaping/TQInlineAccessString.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"

#include <algorithm>

namespace kavrit {

TQInlineAccessString::TQInlineAccessString(const QString& mainString)
    : mainString_(mainString), mainStringLength_(static_cast<std::uint64_t>(mainString.size())) {}

// Keeps a pointer to the string, which also selects it as the source, and takes its length once,
// here; all later bounds checks use that length.
TQInlineAccessString::TQInlineAccessString(const AttributedString& mainString)
    : attributedMain_(&mainString), mainStringLength_(mainString.length()) {}

void TQInlineAccessString::copyMain(Range range, char16_t* out) const {
    if (range.length == 0) return;
    if (!attributedMain_) {
        const char16_t* main = reinterpret_cast<const char16_t*>(mainString_.constData());
        std::copy(main + range.location, main + range.end(), out);
        return;
    }
    // Declared outside the call so that it outlives the view, which may point into it.
    QString scratch;
    const QStringView units = attributedMain_->viewOfRange(range, scratch);
    std::copy(units.utf16(), units.utf16() + units.size(), out);
}

void TQInlineAccessString::clear() {
    ranges_.clear();
    // A size of 0 is what empties the window: no index can then fall inside it.
    bufferOffset_ = 0;
    bufferSize_ = 0;
}

void TQInlineAccessString::addInlineWithRange(Range range, const QString& string) {
    // Location is tested first so that the subtraction cannot wrap, and location + length, which
    // could overflow, is never formed. In a string of 10, range 8+3 fails because 3 > 2.
    const bool inString = range.location <= mainStringLength_ && range.length <= mainStringLength_ - range.location;
    // Touching entries are allowed: after one that ends at 5, the next may start at 5.
    const bool inOrder = ranges_.empty() || ranges_.back().range.end() <= range.location;
    if (!inString || !inOrder) {
        TQLog_imp(
            1, QStringLiteral("TQInlineAccessString: inline range %1+%2 refused (string of %3, last entry ends at %4)"),
            range.location, range.length, mainStringLength_, ranges_.empty() ? 0 : ranges_.back().range.end());
        return;
    }
    // Capacity grows 0, 4, 8, 16 when full, and is kept by clear() for the next paragraph.
    if (ranges_.size() == ranges_.capacity()) ranges_.reserve(std::max(ranges_.capacity() * 2, ranges_.capacity() + 4));
    ranges_.push_back({range, string, static_cast<std::uint64_t>(string.size())});
    // The window may hold main string units from the range just covered.
    bufferSize_ = 0;
}

void TQInlineAccessString::checkRange(const char* function, Range range) const {
    if (range.location <= mainStringLength_ && range.length <= mainStringLength_ - range.location) return;
    TQRaise(kRangeException,
            QStringLiteral("-[TQInlineAccessString %1]: range {%2, %3} out of bounds; string length %4")
                .arg(QString::fromLatin1(function))
                .arg(range.location)
                .arg(range.length)
                .arg(mainStringLength_));
}

// Makes the window hold the unit at index, which must be below the main string's length. A new
// window starts at index itself and stops at the next entry border, so it may be shorter than
// kWindowSize.
void TQInlineAccessString::ensureBufferAt(std::uint64_t index) const {
    if (index >= bufferOffset_ && index < bufferOffset_ + bufferSize_) return;
    // The first entry that does not end at or before the index.
    const auto entry = std::partition_point(ranges_.begin(), ranges_.end(),
                                            [&](const InlineEntry& e) { return e.range.end() <= index; });
    bufferOffset_ = index;
    if (entry != ranges_.end() && entry->range.location <= index) {
        const std::uint64_t size = std::min(kWindowSize, entry->range.end() - index);
        const std::uint64_t k = index - entry->range.location;
        const char16_t* display = reinterpret_cast<const char16_t*>(entry->string.constData());
        // Zeros fill the part of the range that the display string does not reach. For entry 10+5
        // showing "ab", a read at 11 has k = 1 and size 4, and stores b, 0, 0, 0.
        for (std::uint64_t n = 0; n < size; ++n) buffer_[n] = k + n < entry->stringLength ? display[k + n] : 0;
        bufferSize_ = size;
        return;
    }
    // Plain text runs up to the next entry or the string's end: at index 10 with an entry at 100,
    // 90 units remain and 64 are taken.
    const std::uint64_t stop = entry != ranges_.end() ? entry->range.location : mainStringLength_;
    const std::uint64_t size = std::min(kWindowSize, stop - index);
    copyMain(Range{index, size}, buffer_);
    bufferSize_ = size;
}

char16_t TQInlineAccessString::characterAtIndex(std::uint64_t index) const {
    if (index >= mainStringLength_)
        TQRaise(kRangeException, QStringLiteral("-[TQInlineAccessString characterAtIndex:]: index %1 beyond bounds %2")
                                     .arg(index)
                                     .arg(mainStringLength_));
    if (ranges_.empty())
        return attributedMain_ ? attributedMain_->unitAtIndex(index)
                               : mainString_.at(static_cast<qsizetype>(index)).unicode();
    ensureBufferAt(index);
    return buffer_[index - bufferOffset_];
}

void TQInlineAccessString::getCharacters(char16_t* buffer, Range range) const {
    checkRange("getCharacters:range:", range);
    if (ranges_.empty()) {
        copyMain(range, buffer);
        return;
    }
    // Each pass copies what one window offers and moves n to its end. The range check keeps n
    // inside the string, so a window has at least one unit and the loop advances. The first window
    // may be left from an earlier read and start before n, hence the offset into buffer_. No
    // terminating zero is written.
    for (std::uint64_t n = range.location; n < range.end();) {
        ensureBufferAt(n);
        const std::uint64_t stop = std::min(bufferOffset_ + bufferSize_, range.end());
        std::copy(buffer_ + (n - bufferOffset_), buffer_ + (stop - bufferOffset_), buffer + (n - range.location));
        n = stop;
    }
}

QString TQInlineAccessString::substringWithRange(Range range) const {
    // Checked before the allocation, so that an out-of-range length is never used as a size;
    // getCharacters checks again.
    checkRange("substringWithRange:", range);
    QString out(static_cast<qsizetype>(range.length), Qt::Uninitialized);
    getCharacters(reinterpret_cast<char16_t*>(out.data()), range);
    return out;
}

}  // namespace kavrit
