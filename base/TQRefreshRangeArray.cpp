/*
 * Maintains the break points in a malloc'd array and answers whether an offset lies in a marked
 * range. addRefreshRange locates both ends of a new range, moves or inserts points there and drops
 * the points that the union swallows. The state of a range follows from the parity of its index
 * and firstRangeReferesh_, so an edit must keep the parity right for the ranges after it. Queries
 * move currentIndex_ along the points, and a stale cursor is checked against them before use.
 */
#include "base/TQRefreshRangeArray.h"

#include "base/Log.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace kavrit {

namespace {

constexpr std::uint64_t kGrowth = 8;

}  // namespace

TQRefreshRangeArray::TQRefreshRangeArray(std::uint64_t stringLength) {
    physicalSize_ = kGrowth;
    array_ = static_cast<std::uint64_t*>(std::malloc(physicalSize_ * sizeof(std::uint64_t)));
    if (!array_) throw std::bad_alloc();
    array_[0] = 0;
    // The last point holds the string length; addRefreshRange and moveToRangeOfOffset read it back
    // as their upper bound.
    array_[1] = stringLength;
    logicalSize_ = 2;
}

TQRefreshRangeArray::~TQRefreshRangeArray() { std::free(array_); }

// An offset equal to the string length gives the index of the last point, which starts no range.
std::int64_t TQRefreshRangeArray::offsetToPointIndex(std::uint64_t offset) const {
    if (logicalSize_ == 0) return -1;
    std::uint64_t i = 0;
    while (i + 1 < logicalSize_ && array_[i + 1] <= offset) ++i;
    return static_cast<std::int64_t>(i);
}

void TQRefreshRangeArray::insertPointAtIndex(std::uint64_t point, std::uint64_t index) {
    if (logicalSize_ == physicalSize_) {
        const std::uint64_t capacity = physicalSize_ + kGrowth;
        // The result goes to p first, so array_ still owns its block when realloc fails and the
        // exception is thrown.
        void* p = std::realloc(array_, capacity * sizeof(std::uint64_t));
        if (!p) throw std::bad_alloc();
        array_ = static_cast<std::uint64_t*>(p);
        physicalSize_ = capacity;
    }
    std::memmove(array_ + index + 1, array_ + index, (logicalSize_ - index) * sizeof(std::uint64_t));
    array_[index] = point;
    ++logicalSize_;
}

// With points 0 2 4 6 10, first 1 and last 4, the last point moves to index 2 and the size falls
// from 5 to 3, leaving 0 2 10.
void TQRefreshRangeArray::removePointsBetweenAnd(std::uint64_t first, std::uint64_t last) {
    if (last <= first + 1 || last >= logicalSize_) return;
    std::memmove(array_ + first + 1, array_ + last, (logicalSize_ - last) * sizeof(std::uint64_t));
    logicalSize_ -= last - first - 1;
}

void TQRefreshRangeArray::addRefreshRange(Range range) {
    if (range.length == 0 || logicalSize_ < 2) return;
    const std::uint64_t length = array_[logicalSize_ - 1];
    // Points never leave [0, length].
    if (range.location >= length) return;
    const std::uint64_t s = range.location;
    // Comparing the length with the room left means that location plus length is computed only
    // when the sum fits inside the string.
    const std::uint64_t e = range.length > length - s ? length : range.end();

    std::uint64_t b = static_cast<std::uint64_t>(offsetToPointIndex(s));
    std::uint64_t c = static_cast<std::uint64_t>(offsetToPointIndex(e));

    // Both ends fall into one range. From 0 10, adding 2..5 gives 0 2 5 10; adding 5..7 then finds
    // b = c = 2 and moves that point, giving 0 2 7 10.
    if (b == c) {
        if (isRefreshRange(b)) return;
        if (s > array_[b]) {
            // Cut a refresh range out of the keep range.
            insertPointAtIndex(s, b + 1);
            insertPointAtIndex(e, b + 2);
        } else if (b != 0) {
            array_[b] = e;  // the refresh range before grows to e
        } else {
            // No refresh range lies before offset 0 to grow. 0 10 with 0..3 becomes 0 3 10; the
            // flip marks range 0, and the later ranges keep their state because their indexes
            // moved by one.
            insertPointAtIndex(e, 1);
            firstRangeReferesh_ = !firstRangeReferesh_;
        }
        return;
    }

    // The end: c becomes the start of the keep range that follows the union (or the last point).
    if (c + 1 < logicalSize_) {
        // An end that enters or just touches a refresh range takes over the end of that range, so
        // adjacent ranges merge.
        if (isRefreshRange(c))
            ++c;
        else if (array_[c] != e)
            array_[c] = e;
    }

    // The start: b becomes the start of the refresh range that holds s.
    if (!isRefreshRange(b)) {
        // Here s is the end of refresh range b - 1, so stepping back joins the two. With 0 2 4 6 8
        // 10, adding 4..7 sets c to 4 and b to 1, and the removal leaves 0 2 8 10.
        if (s == array_[b]) {
            if (b > 0)
                --b;
            else
                firstRangeReferesh_ = !firstRangeReferesh_;
        } else {
            // At this stage c directly follows a keep range only when it is the last point, so
            // overwriting b + 1 would lose the string length. 0 10 with 7..10 therefore inserts,
            // giving 0 7 10.
            if (c == b + 1) {
                insertPointAtIndex(s, b + 1);
                ++c;
            } else {
                array_[b + 1] = s;
            }
            ++b;
        }
    }

    removePointsBetweenAnd(b, c);
}

void TQRefreshRangeArray::moveToRangeOfOffset(std::uint64_t offset) {
    if (logicalSize_ >= 2 && offset < array_[logicalSize_ - 1]) {
        // Adding ranges can shrink the array, so a cursor past the end is first brought back to
        // the last range.
        std::uint64_t k = currentIndex_ < logicalSize_ - 1 ? currentIndex_ : logicalSize_ - 2;
        while (offset < array_[k] && k > 0) --k;
        while (offset >= array_[k + 1] && k + 2 < logicalSize_) ++k;
        if (array_[k] <= offset && offset < array_[k + 1]) {
            currentIndex_ = k;
            return;
        }
    }
    TQRaise(kInternalInconsistencyException,
            QStringLiteral("TQRefreshRangeArray: moveToRangeOfOffset - couldn't locate range"));
}

bool TQRefreshRangeArray::shouldRefreshLineAtOffset(std::uint64_t offset) {
    const std::uint64_t k = currentIndex_;
    if (!(k + 1 < logicalSize_ && array_[k] <= offset && offset < array_[k + 1])) moveToRangeOfOffset(offset);
    return isRefreshRange(currentIndex_);
}

std::uint64_t TQRefreshRangeArray::count() const {
    if (logicalSize_ < 2) {
        TQLog_imp(1, QStringLiteral("%1 invalid refresh range"), "-[TQRefreshRangeArray count]");
        return 0;
    }
    // An odd number of points means an even number of ranges, half of them marked. Otherwise the
    // first and last range are alike: 0 2 5 10 has three ranges, of which one is marked, or two
    // when the first is.
    if (logicalSize_ % 2 == 1) return (logicalSize_ - 1) / 2;
    return logicalSize_ / 2 - (firstRangeReferesh_ ? 0 : 1);
}

QString TQRefreshRangeArray::description() const {
    QString list;
    if (logicalSize_ == 0) {
        list = QStringLiteral("empty/invalid");
    } else {
        for (std::uint64_t k = 0; k + 1 < logicalSize_; ++k)
            if (isRefreshRange(k))
                list += TQFormat(QStringLiteral("\t(%1, %2)\n"), array_[k], array_[k + 1] - array_[k]);
    }
    return TQFormat(QStringLiteral("%1\n{%2}"), Object::description(), list);
}

QString TQRefreshRangeArray::graphicDescription() const {
    QString s;
    for (std::uint64_t k = 0; k + 1 < logicalSize_; ++k)
        s += QString(static_cast<qsizetype>(array_[k + 1] - array_[k]),
                     isRefreshRange(k) ? QLatin1Char('1') : QLatin1Char('0'));
    return s;
}

bool TQRefreshRangeArray::testImplementationWithStartRanges(const Range* startRanges, std::uint64_t count,
                                                            std::uint64_t stringLength) {
    for (std::uint64_t i = 0; i < stringLength; ++i) {
        for (std::uint64_t j = i + 1; j <= stringLength; ++j) {
            TQRefreshRangeArray array(stringLength);
            std::vector<bool> expected(stringLength, false);
            auto add = [&](Range r) {
                array.addRefreshRange(r);
                for (std::uint64_t k = r.location; k < r.end() && k < stringLength; ++k) expected[k] = true;
            };
            for (std::uint64_t n = 0; n < count; ++n) add(startRanges[n]);
            add(Range{i, j - i});
            for (std::uint64_t k = 0; k < stringLength; ++k)
                if (array.shouldRefreshLineAtOffset(k) != expected[k]) return false;
        }
    }
    return true;
}

}  // namespace kavrit
