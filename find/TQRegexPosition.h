#pragma once
// A position in a find expression: a path into nested groups. The first index (the enclosing
// position) is a position in the group the path is applied to; when the path goes on, the element
// there is a group and the rest applies inside it. The empty path designates the group itself.
// Inside a group a literal of n UTF-16 units takes n positions and every other element one.
//
// A plain value; misuse (an index past the count, an empty path where an index is needed) raises
// "TQRegexError".

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

struct Range;

class TQRegexPosition {
public:
    TQRegexPosition() = default;
    explicit TQRegexPosition(std::vector<std::uint64_t> positions) : positions_(std::move(positions)) {}

    // The empty path, and a path of one index.
    static TQRegexPosition regexPosition() { return {}; }
    static TQRegexPosition regexPositionWithSinglePosition(std::uint64_t position) {
        return TQRegexPosition({position});
    }

    std::size_t count() const { return positions_.size(); }
    bool isEmpty() const { return positions_.empty(); }
    const std::vector<std::uint64_t>& positions() const { return positions_; }
    std::uint64_t positionAtIndex(std::size_t index) const;
    std::uint64_t enclosingPosition() const;

    TQRegexPosition regexPositionByEnclosingIn(std::uint64_t index) const;
    TQRegexPosition regexPositionByAddingPosition(std::uint64_t index) const;
    // The empty path gives itself.
    TQRegexPosition regexPositionByAdvancingLastPositionBy(std::int64_t delta) const;
    TQRegexPosition regexPositionByRemovingEnclosing() const;
    TQRegexPosition regexPositionByShorteningToLength(std::size_t length) const;

    // Applied to the lower of two positions: the path of the group in which both lie, and in range
    // the span between them in that group's positions (an element that holds the higher end is
    // included whole).
    TQRegexPosition commonPositionWithHigherPosition(const TQRegexPosition& higher, Range* range) const;

    // The indices in decimal separated by ", ".
    QString description() const;

    friend bool operator==(const TQRegexPosition&, const TQRegexPosition&) = default;

private:
    std::vector<std::uint64_t> positions_;
};

}  // namespace kavrit
