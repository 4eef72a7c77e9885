// Positions, the conversions between string representation offsets and positions, and the
// changed copies of an expression by position.

#include "find/TQRegexPosition.h"

#include "find/TQRegex.h"

#include "model/strings/TQStringBoundaries.h"

#include "platform/foundation/Exception.h"

#include <QStringList>

namespace kavrit {

namespace {

// Being noreturn, this lets a bounds check stand as a plain statement, so the code after it may
// index without an else branch.
[[noreturn]] void raise(const char* reason) { TQRaise(kTQRegexError, QString::fromLatin1(reason)); }

// Decides how many positions an element covers. Every conversion below sums these spans, so a
// change here shifts positions throughout the expression. Because only a literal can span more
// than one, a position strictly inside an element proves that the element is a literal.
std::uint64_t spanOf(const TQRegex& element) {
    return element.isLiteral() ? static_cast<const TQRegexLiteral&>(element).characterCount() : 1;
}

// The cast is unchecked. Callers must know the element is a literal, either by asking isLiteral()
// or because a position falls strictly between its start and its end.
const TQRegexLiteral& asLiteral(const TQRegex& element) { return static_cast<const TQRegexLiteral&>(element); }

// A group not shown by name, whose content the editor walks into.
bool isOpenGroup(const TQRegex& element) { return element.isGroup() && !element.isLeafNode(); }

// Copies the half-open span [from, to) of the characters, counted from the start of the literal
// and not from the group. For "abcd", 1 and 3 give "bc"; equal bounds give a literal without
// characters.
Ref<const TQRegexLiteral> literalPart(const TQRegexLiteral& literal, std::uint64_t from, std::uint64_t to) {
    return TQRegexLiteral::literalWithString(
        literal.characters().mid(static_cast<qsizetype>(from), static_cast<qsizetype>(to - from)));
}

}  // namespace

// ---- The position value

std::uint64_t TQRegexPosition::positionAtIndex(std::size_t index) const {
    if (index >= positions_.size()) raise("TQRegexPosition positionAtIndex index out of bounds");
    return positions_[index];
}

// The group methods call this before they look up an element, so an empty path passed where an
// index is required raises here.
std::uint64_t TQRegexPosition::enclosingPosition() const {
    if (positions_.empty()) raise("TQRegexPosition enclosingPosition position empty");
    return positions_[0];
}

// The inverse of regexPositionByRemovingEnclosing. Recursive lookups go down with the first index
// removed and use this on the way back, so an inner result {1} found in the group at 2 becomes {2,
// 1}.
TQRegexPosition TQRegexPosition::regexPositionByEnclosingIn(std::uint64_t index) const {
    std::vector<std::uint64_t> p{index};
    p.insert(p.end(), positions_.begin(), positions_.end());
    return TQRegexPosition(std::move(p));
}

TQRegexPosition TQRegexPosition::regexPositionByAddingPosition(std::uint64_t index) const {
    std::vector<std::uint64_t> p = positions_;
    p.push_back(index);
    return TQRegexPosition(std::move(p));
}

// A negative delta is converted to unsigned and the addition wraps modulo 2^64, which subtracts: 5
// advanced by -2 gives 3. The result is not compared with a group here, since a path does not know
// the expression it applies to.
TQRegexPosition TQRegexPosition::regexPositionByAdvancingLastPositionBy(std::int64_t delta) const {
    if (positions_.empty()) return *this;
    std::vector<std::uint64_t> p = positions_;
    p.back() += static_cast<std::uint64_t>(delta);
    return TQRegexPosition(std::move(p));
}

TQRegexPosition TQRegexPosition::regexPositionByRemovingEnclosing() const {
    if (positions_.empty()) raise("TQRegexPosition regexPositionByRemovingEnclosing nothing to remove");
    return TQRegexPosition(std::vector<std::uint64_t>(positions_.begin() + 1, positions_.end()));
}

// A length at or above the count gives the same path back, so callers need not compare first.
// Length 0 gives the empty path, which is the group the path was applied to.
TQRegexPosition TQRegexPosition::regexPositionByShorteningToLength(std::size_t length) const {
    if (length >= positions_.size()) return *this;
    return TQRegexPosition(
        std::vector<std::uint64_t>(positions_.begin(), positions_.begin() + static_cast<std::ptrdiff_t>(length)));
}

// Finds the first index where the paths differ; the indices before it are the shared path, and the
// two indices at that depth bound the range. {1} and {2, 1} share the empty path and give the
// range from 1 to 3, because the element at 2 is taken whole.
TQRegexPosition TQRegexPosition::commonPositionWithHigherPosition(const TQRegexPosition& higher, Range* range) const {
    // With no index in one of the paths k would stay 0, and stepping it back below would wrap
    // around.
    if (positions_.empty() || higher.positions_.empty())
        raise("TQRegexPosition commonPositionWithHigherPosition empty position");
    const std::size_t shorter = std::min(positions_.size(), higher.positions_.size());
    std::size_t k = 0;
    while (k < shorter && positions_[k] == higher.positions_[k]) ++k;
    // One path is a prefix of the other, or they are equal. Stepping back keeps an index in both
    // paths to build the range from: {2, 3} against itself gives the path {2} and an empty range
    // at 3.
    if (k == shorter) --k;
    const std::uint64_t start = positions_[k];
    std::uint64_t end = higher.positions_[k];
    // The higher path goes on below this depth, so its end lies within the element at this index.
    // Adding one moves the end past that element.
    if (higher.positions_.size() > k + 1) ++end;
    // The length is held at zero when the end lies before the start, as the unsigned subtraction
    // would otherwise wrap to a huge value.
    if (range) *range = MakeRange(start, end >= start ? end - start : 0);
    return regexPositionByShorteningToLength(k);
}

QString TQRegexPosition::description() const {
    QStringList parts;
    for (const std::uint64_t p : positions_) parts << QString::number(p);
    return parts.join(QStringLiteral(", "));
}

// ---- Group positions

std::uint64_t TQRegexGroup::positionTotal() const {
    std::uint64_t total = 0;
    for (const Element& element : elements_) total += spanOf(*element);
    return total;
}

// Walks the elements and adds up their spans until one covers the position. A position at or past
// the total gives the element count, which callers use as the insertion point at the end, so the
// result must be compared with the size before it is used as an index. A literal without
// characters covers no position and is never the answer.
std::size_t TQRegexGroup::elementIndexForPositionIndex(std::uint64_t position) const {
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const std::uint64_t span = spanOf(*elements_[i]);
        if (position < start + span) return i;
        start += span;
    }
    return elements_.size();
}

// Gives the first position of an element. The element count itself is accepted and gives the
// total, so this also answers for the end of the group.
std::uint64_t TQRegexGroup::positionIndexForElementIndex(std::size_t elementIndex) const {
    if (elementIndex > elements_.size()) raise("TQRegexGroup positionIndexForElementIndex elementIndex out of bounds");
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < elementIndex; ++i) start += spanOf(*elements_[i]);
    return start;
}

// Walks the elements with two counters side by side, one in string units and one in positions. An
// external group is the root, written without delimiters; an inner group begins with one opening
// unit, which is skipped before its elements are measured. The offset passed down is relative to
// the start of the element.
TQRegexPosition TQRegexGroup::regexPositionForStringRepresentationOffset(std::uint64_t offset,
                                                                         bool externalGroup) const {
    // A group shown by name has no positions an editor can enter, so the empty path stands for the
    // whole of it.
    if (displayAsName()) return {};
    std::uint64_t stringStart = 0;
    if (!externalGroup) {
        // Before the opening unit the answer is the group itself. The caller encloses this empty
        // path and gets the position of the group in its parent.
        if (offset == 0) return {};
        // Just after the opening unit is the first position inside, even when the group has no
        // elements for the loop to find.
        if (offset == 1) return TQRegexPosition::regexPositionWithSinglePosition(0);
        stringStart = 1;
    }
    std::uint64_t positionIndex = 0;
    for (const Element& element : elements_) {
        const std::uint64_t length = element->stringRepresentationLength(false);
        if (offset >= stringStart && offset < stringStart + length) {
            if (element->isLiteral())
                return TQRegexPosition::regexPositionWithSinglePosition(positionIndex + offset - stringStart);
            if (isOpenGroup(*element))
                return element->regexPositionForStringRepresentationOffset(offset - stringStart, false)
                    .regexPositionByEnclosingIn(positionIndex);
            // A leaf: before it in its first half (a one-unit leaf always), after it otherwise.
            const bool before = offset < stringStart + length / 2 + 1;
            // Worked for a leaf 4 units long: offsets 0 to 2 in it give the position before it,
            // and offset 3 gives the one after.
            return TQRegexPosition::regexPositionWithSinglePosition(before ? positionIndex : positionIndex + 1);
        }
        stringStart += length;
        positionIndex += spanOf(*element);
    }
    // The offset lies behind the last element. In an inner group this is the place before the
    // closing delimiter: in "(ab)" offset 3 gives position 2.
    return TQRegexPosition::regexPositionWithSinglePosition(positionIndex);
}

// The reverse walk, from a position to a string offset, with the same two counters and the same
// rule for the opening unit. Leaves give back only their start, so going from an offset to a
// position and back may move the offset to an edge of a leaf.
std::uint64_t TQRegexGroup::stringRepresentationOffsetForRegexPosition(const TQRegexPosition& position,
                                                                       bool externalGroup) const {
    if (displayAsName() || position.isEmpty()) return 0;
    // Without elements the one place inside is right after the opening unit, or 0 in the root.
    if (elements_.empty()) return externalGroup ? 0 : 1;
    const std::uint64_t enclosing = position.enclosingPosition();
    std::uint64_t stringStart = externalGroup ? 0 : 1;
    std::uint64_t positionIndex = 0;
    for (const Element& element : elements_) {
        const std::uint64_t span = spanOf(*element);
        if (enclosing >= positionIndex && enclosing < positionIndex + span) {
            // For a literal this adds the character offset. For a leaf the difference is zero, as
            // it covers a single position.
            if (!isOpenGroup(*element)) return stringStart + enclosing - positionIndex;
            // When the path ends at this group the rest is empty and the inner call answers 0,
            // which leaves the offset in front of the group.
            return stringStart + element->stringRepresentationOffsetForRegexPosition(
                                     position.regexPositionByRemovingEnclosing(), false);
        }
        stringStart += element->stringRepresentationLength(false);
        positionIndex += span;
    }
    // A position at or past the total ends up behind the last element. In an inner group that is
    // still in front of the closing delimiter.
    return stringStart;
}

// ---- Editing by position

TQRegex::Element
TQRegexGroup::replacingElementAtEnclosingPosition(const TQRegexPosition& position, const char* operation,
                                                  const std::function<Element(const TQRegex&)>& fn) const {
    // The shared step of the nested edits: it picks the element at the first index, lets fn make a
    // changed copy and rebuilds this group around it. Each level does the same on the way back up,
    // so the whole path is rebuilt while untouched elements are shared with the old expression.
    const std::uint64_t enclosing = position.enclosingPosition();
    if (enclosing >= positionTotal())
        TQRaise(kTQRegexError, QStringLiteral("TQRegexGroup %1 position out of bounds").arg(QLatin1String(operation)));
    const std::size_t index = elementIndexForPositionIndex(enclosing);
    // A null result means that nothing is left of the element, so it is dropped from the group.
    // Deleting a whole literal takes this path.
    Element changed = fn(*elements_[index]);
    Elements elements = elements_;
    if (changed)
        elements[index] = std::move(changed);
    else
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index));
    return regexGroupWithNewElements(std::move(elements));
}

// A last index inside a literal gives the whole literal and not one character of it. A longer path
// goes on inside the element, and an empty path raises.
TQRegex::Element TQRegexGroup::regexAtPosition(const TQRegexPosition& position) const {
    const std::uint64_t enclosing = position.enclosingPosition();
    if (enclosing >= positionTotal()) raise("TQRegexGroup regexAtPosition position out of bounds");
    const Element& element = elements_[elementIndexForPositionIndex(enclosing)];
    if (position.count() == 1) return element;
    return element->regexAtPosition(position.regexPositionByRemovingEnclosing());
}

// A nonempty path hands the range down to the group or literal it names. Otherwise the range is in
// positions of this group: elements wholly inside it go, and a literal cut at either end leaves
// its outer part. Deleting positions 1 to 3 from "abcde" keeps "a" and "de".
TQRegex::Element TQRegexGroup::regexByDeletingInPosition(const TQRegexPosition& position, Range range) const {
    if (!position.isEmpty())
        return replacingElementAtEnclosingPosition(position, "regexByDeletingInPosition", [&](const TQRegex& element) {
            return element.regexByDeletingInPosition(position.regexPositionByRemovingEnclosing(), range);
        });
    if (range.end() > positionTotal()) raise("TQRegexGroup regexByDeletingInPosition position out of bounds");
    // s is the element that holds the start of the range and e the one that holds its end. With
    // the end on an element boundary, e is the first element after the range and stays whole.
    const std::size_t s = elementIndexForPositionIndex(range.location);
    std::size_t e = elementIndexForPositionIndex(range.end());
    Elements survivors;
    // The start lies strictly inside the element, which must therefore be a literal; its
    // characters before the range survive.
    if (s < elements_.size() && positionIndexForElementIndex(s) < range.location) {
        const std::uint64_t at = positionIndexForElementIndex(s);
        survivors.push_back(literalPart(asLiteral(*elements_[s]), 0, range.location - at));
    }
    if (e < elements_.size() && positionIndexForElementIndex(e) < range.end()) {
        const TQRegexLiteral& literal = asLiteral(*elements_[e]);
        survivors.push_back(
            literalPart(literal, range.end() - positionIndexForElementIndex(e), literal.characterCount()));
        // The tail of this literal has already been kept, so the copy of the remaining elements
        // must begin after it or the literal would appear twice.
        ++e;
    }
    Elements elements(elements_.begin(), elements_.begin() + static_cast<std::ptrdiff_t>(s));
    elements.insert(elements.end(), survivors.begin(), survivors.end());
    elements.insert(elements.end(), elements_.begin() + static_cast<std::ptrdiff_t>(std::max(e, s)), elements_.end());
    return regexGroupWithNewElements(std::move(elements));
}

// The last index is an insertion point, so it may equal the total, which appends. The earlier
// indices name the groups to descend into.
TQRegex::Element TQRegexGroup::regexByInsertingRegexElements(const Elements& inserted,
                                                             const TQRegexPosition& position) const {
    if (position.count() > 1)
        return replacingElementAtEnclosingPosition(
            position, "regexByInsertingRegexElements", [&](const TQRegex& element) {
                return element.regexByInsertingRegexElements(inserted, position.regexPositionByRemovingEnclosing());
            });
    const std::uint64_t p = position.enclosingPosition();
    if (p > positionTotal()) raise("TQRegexGroup regexByInsertingRegexElements position out of bounds");
    const std::size_t i = elementIndexForPositionIndex(p);
    Elements elements(elements_.begin(), elements_.begin() + static_cast<std::ptrdiff_t>(i));
    std::size_t rest = i;
    if (i < elements_.size() && positionIndexForElementIndex(i) < p) {
        // Inside a literal: split it around the new elements.
        const TQRegexLiteral& literal = asLiteral(*elements_[i]);
        // Turns the group position into a character offset. Inserting at 5 into "abcd" that starts
        // at position 3 splits it at 2, into "ab" and "cd".
        const std::uint64_t at = p - positionIndexForElementIndex(i);
        elements.push_back(literalPart(literal, 0, at));
        elements.insert(elements.end(), inserted.begin(), inserted.end());
        elements.push_back(literalPart(literal, at, literal.characterCount()));
        rest = i + 1;
    } else {
        elements.insert(elements.end(), inserted.begin(), inserted.end());
    }
    elements.insert(elements.end(), elements_.begin() + static_cast<std::ptrdiff_t>(rest), elements_.end());
    return regexGroupWithNewElements(std::move(elements));
}

TQRegex::Element TQRegexGroup::regexByReplacingRegexInPosition(const TQRegexPosition& position,
                                                               const Element& replacement) const {
    const std::uint64_t p = position.enclosingPosition();
    if (p >= positionTotal()) raise("TQRegexGroup regexByReplacingRegexInPosition position out of bounds");
    const std::size_t i = elementIndexForPositionIndex(p);
    // Only whole elements are replaced, so an index in the middle of a literal is refused. The
    // test comes before the descent and so applies at each level of a longer path.
    if (positionIndexForElementIndex(i) != p)
        raise("TQRegexGroup regexByReplacingRegexInPosition position not on element boundery");
    if (position.count() > 1)
        return replacingElementAtEnclosingPosition(position, "regexByReplacingRegexInPosition",
                                                   [&](const TQRegex& element) {
                                                       return element.regexByReplacingRegexInPosition(
                                                           position.regexPositionByRemovingEnclosing(), replacement);
                                                   });
    Elements elements = elements_;
    // The element goes as a whole: a literal of five characters is replaced entirely, although the
    // position names just its first one.
    elements[i] = replacement;
    return regexGroupWithNewElements(std::move(elements));
}

// Puts the range into a new group and cuts literals at its ends. With "abc", a leaf and "def" at
// positions 0, 3 and 4, the range from 1 to 5 gives "a", a group of "bc", the leaf and "d", and
// then "ef".
TQRegex::Element TQRegexGroup::regexByGroupingInPosition(const TQRegexPosition& position, Range range) const {
    if (!position.isEmpty())
        return replacingElementAtEnclosingPosition(position, "regexByGroupingInPosition", [&](const TQRegex& element) {
            return element.regexByGroupingInPosition(position.regexPositionByRemovingEnclosing(), range);
        });
    if (range.end() > positionTotal()) raise("TQRegexGroup regexByGroupingInPosition position out of bounds");
    const std::size_t s = elementIndexForPositionIndex(range.location);
    const std::size_t e = elementIndexForPositionIndex(range.end());
    Elements elements(elements_.begin(), elements_.begin() + static_cast<std::ptrdiff_t>(s));
    // Both ends in one literal need a case of their own, because the general path below cuts the
    // first and the last literal separately and would treat this one as two. A range that ends
    // exactly at the end of the literal has e one further on and takes the general path.
    if (s == e && s < elements_.size() && elements_[s]->isLiteral()) {
        // The range lies inside one literal: cut it in three, the middle grouped.
        const TQRegexLiteral& literal = asLiteral(*elements_[s]);
        const std::uint64_t at = positionIndexForElementIndex(s);
        if (range.location > at) elements.push_back(literalPart(literal, 0, range.location - at));
        elements.push_back(groupWithElements({literalPart(literal, range.location - at, range.end() - at)}));
        if (range.end() - at < literal.characterCount())
            elements.push_back(literalPart(literal, range.end() - at, literal.characterCount()));
        elements.insert(elements.end(), elements_.begin() + static_cast<std::ptrdiff_t>(s + 1), elements_.end());
        return regexGroupWithNewElements(std::move(elements));
    }
    Elements inner;
    // The first element that goes into the group uncut. It moves on by one when the front literal
    // is split, as that one has already been shared out between the two lists.
    std::size_t wholeFrom = s;
    if (s < elements_.size() && positionIndexForElementIndex(s) < range.location) {
        const TQRegexLiteral& literal = asLiteral(*elements_[s]);
        const std::uint64_t cut = range.location - positionIndexForElementIndex(s);
        elements.push_back(literalPart(literal, 0, cut));
        inner.push_back(literalPart(literal, cut, literal.characterCount()));
        wholeFrom = s + 1;
    }
    inner.insert(inner.end(), elements_.begin() + static_cast<std::ptrdiff_t>(wholeFrom),
                 elements_.begin() + static_cast<std::ptrdiff_t>(std::max(e, wholeFrom)));
    // The part of the last literal behind the range. It is held back because it has to follow the
    // new group, which is appended only once its content is complete.
    Element back;
    std::size_t rest = std::max(e, wholeFrom);
    if (e < elements_.size() && positionIndexForElementIndex(e) < range.end()) {
        const TQRegexLiteral& literal = asLiteral(*elements_[e]);
        const std::uint64_t cut = range.end() - positionIndexForElementIndex(e);
        inner.push_back(literalPart(literal, 0, cut));
        back = literalPart(literal, cut, literal.characterCount());
        rest = e + 1;
    }
    elements.push_back(groupWithElements(std::move(inner)));
    if (back) elements.push_back(back);
    elements.insert(elements.end(), elements_.begin() + static_cast<std::ptrdiff_t>(rest), elements_.end());
    return regexGroupWithNewElements(std::move(elements));
}

// Opens the groups in the range by putting their elements in their place, one level deep: groups
// inside them stay groups. Other elements in the range are kept as they are, and an empty range
// changes nothing.
TQRegex::Element TQRegexGroup::regexByUngroupingInPosition(const TQRegexPosition& position, Range range) const {
    if (!position.isEmpty())
        return replacingElementAtEnclosingPosition(
            position, "regexByUngroupingInPosition", [&](const TQRegex& element) {
                return element.regexByUngroupingInPosition(position.regexPositionByRemovingEnclosing(), range);
            });
    if (range.end() > positionTotal()) raise("TQRegexGroup regexByUngroupingInPosition position out of bounds");
    const std::size_t s = elementIndexForPositionIndex(range.location);
    const std::size_t e = elementIndexForPositionIndex(range.end());
    Elements elements;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        // A group covers one position, so it lies either wholly in the range or outside it and
        // never needs cutting. The test is isGroup() and not isOpenGroup(), so a group shown by
        // name is opened too.
        if (i >= s && i < e && elements_[i]->isGroup()) {
            const Elements& inner = static_cast<const TQRegexGroup&>(*elements_[i]).elements();
            elements.insert(elements.end(), inner.begin(), inner.end());
        } else {
            elements.push_back(elements_[i]);
        }
    }
    return regexGroupWithNewElements(std::move(elements));
}

// Answers in two parts: the path of the group that holds the word, and the word as a range of that
// group's positions. In a literal the range is the word around the offset; another element counts
// as a word of its own.
TQRegexPosition TQRegexGroup::wordRangeAtPosition(const TQRegexPosition& position, Range* wordRange) const {
    const std::uint64_t enclosing = position.enclosingPosition();
    const std::uint64_t total = positionTotal();
    if (enclosing > total) {
        // Written before raising, so a caller that catches the error does not read a stale range.
        if (wordRange) *wordRange = NotFoundRange();
        raise("TQRegexGroup regexAtPosition position out of bounds");
    }
    if (position.count() > 1) {
        // The end of the group is a valid place for a cursor but holds no element, so a longer
        // path cannot go on from it.
        if (enclosing == total) raise("TQRegexGroup regexAtPosition position out of bounds");
        const TQRegex& element = *elements_[elementIndexForPositionIndex(enclosing)];
        return element.wordRangeAtPosition(position.regexPositionByRemovingEnclosing(), wordRange)
            .regexPositionByEnclosingIn(enclosing);
    }
    // At the very end there is no element to take a word from, so the range stays empty at the
    // total.
    Range range = MakeRange(total, 0);
    if (enclosing < total) {
        const std::size_t i = elementIndexForPositionIndex(enclosing);
        const std::uint64_t at = positionIndexForElementIndex(i);
        if (elements_[i]->isLiteral()) {
            const Range word = asLiteral(*elements_[i]).getWordRangeAtOffset(enclosing - at);
            // The literal counts from its own start; adding its position turns the word into
            // positions of the group.
            range = MakeRange(word.location + at, word.length);
        } else {
            range = MakeRange(at, 1);
        }
    }
    if (wordRange) *wordRange = range;
    return {};
}

// Counts the capturing groups that open before the position, nested ones included. If the root
// holds a group, a group with another inside it and then "d", all capturing, position {2} gives 3
// and {1, 0} gives 2.
void TQRegexGroup::accumulateGroupIndex(std::int64_t& counter, const TQRegexPosition& position,
                                        bool externalGroup) const {
    // An empty rest means the position is in front of this group, which therefore is not counted
    // yet.
    if (position.isEmpty()) return;
    if (capturing() && !externalGroup) ++counter;
    const std::uint64_t enclosing = position.enclosingPosition();
    std::uint64_t positionIndex = 0;
    for (const Element& element : elements_) {
        // Passing the index without meeting it means that it lies inside a literal, and the
        // elements from here on come after the position.
        if (positionIndex > enclosing) break;
        if (positionIndex == enclosing) {
            element->accumulateGroupIndex(counter, position.regexPositionByRemovingEnclosing(), false);
            break;
        }
        // This group lies wholly before the position. Passing its own total as the position makes
        // the call count it and the groups nested in it.
        if (element->isGroup())
            element->accumulateGroupIndex(counter,
                                          TQRegexPosition::regexPositionWithSinglePosition(
                                              static_cast<const TQRegexGroup&>(*element).positionTotal()),
                                          false);
        positionIndex += spanOf(*element);
    }
}

// ---- Literals

Ref<const TQRegexLiteral> TQRegexLiteral::literalBySplittingAtPosition(const TQRegexPosition& position,
                                                                       Ref<const TQRegexLiteral>* otherHalf) const {
    // Splits at a character offset: the part before it is returned and the rest goes to otherHalf.
    // At either end one side is null and the other is this same literal, not a copy, so callers
    // must expect null on both sides.
    if (position.count() != 1) raise("TQRegexLiteral literalBySplittingAtPosition empty or too big position");
    const std::uint64_t k = position.enclosingPosition();
    if (k > characterCount()) raise("TQRegexLiteral literalBySplittingAtPosition position out of bounds");
    Ref<const TQRegexLiteral> self(this);
    if (k == 0) {
        if (otherHalf) *otherHalf = self;
        return nullptr;
    }
    if (k == characterCount()) {
        if (otherHalf) *otherHalf = nullptr;
        return self;
    }
    if (otherHalf) *otherHalf = literalPart(*this, k, characterCount());
    return literalPart(*this, 0, k);
}

// A literal has nothing nested in it, so the path must be used up on arrival and the range counts
// characters.
TQRegex::Element TQRegexLiteral::regexByDeletingInPosition(const TQRegexPosition& position, Range range) const {
    if (!position.isEmpty() || range.end() > characterCount())
        raise("TQRegexLiteral regexByDeletingInPosition position out of bounds (tried to nest)");
    // Null instead of a literal without characters tells the enclosing group to remove the
    // element.
    if (range.location == 0 && range.length >= characterCount()) return nullptr;
    QString characters = characters_;
    characters.remove(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length));
    return literalWithString(characters);
}

Range TQRegexLiteral::getWordRangeAtOffset(std::uint64_t offset) const {
    // The qualified name is needed: unqualified, the lookup would stop at this member and not
    // reach the free function.
    return kavrit::getWordRangeAtOffset(characters_, offset, false);
}

// ---- Editing operations of every root

TQRegex::Element TQRegex::regexByExtractingInPosition(const TQRegexPosition& position, Range range) const {
    // Grouping leaves the positions in front of the range unchanged, so the new group stands
    // exactly at range.location and can be fetched from there. The result is that group, with
    // literals cut at the ends of the range; this expression is not changed.
    const Element grouped = regexByGroupingInPosition(position, range);
    return grouped->regexAtPosition(position.regexPositionByAddingPosition(range.location));
}

TQRegex::Element TQRegex::regexByInsertingRegex(const Element& element, const TQRegexPosition& position) const {
    return regexByInsertingRegexElements({element}, position);
}

std::int64_t TQRegex::countGroupIndexUpToPosition(const TQRegexPosition& position) const {
    std::int64_t counter = 0;
    // The root is passed as external, so it does not add to the index even when it is a capturing
    // group.
    accumulateGroupIndex(counter, position, true);
    return counter;
}

// Both ends are converted on their own and then brought to the deepest group they share. The
// returned path names that group, and positionRange is in its positions.
TQRegexPosition TQRegex::regexPositionRangeForStringRepresentationRange(Range* positionRange, Range stringRange) const {
    const TQRegexPosition lower = regexPositionForStringRepresentationOffset(stringRange.location, true);
    const TQRegexPosition higher = regexPositionForStringRepresentationOffset(stringRange.end(), true);
    return lower.commonPositionWithHigherPosition(higher, positionRange);
}

// Widens or moves a string range to edges the editor can select, by converting it to positions and
// back. In "ab(cd)" the range from 1 to 4 ends inside the group; the shared range becomes
// positions 1 to 3, and the answer runs from 1 to 6, with the group whole.
Range TQRegex::quantizeStringRepresentationRange(Range stringRange) const {
    Range range;
    const TQRegexPosition common = regexPositionRangeForStringRepresentationRange(&range, stringRange);
    const std::uint64_t from =
        stringRepresentationOffsetForRegexPosition(common.regexPositionByAddingPosition(range.location), true);
    const std::uint64_t to =
        stringRepresentationOffsetForRegexPosition(common.regexPositionByAddingPosition(range.end()), true);
    return MakeRange(from, to >= from ? to - from : 0);
}

Range TQRegex::wordRangeAtStringRepresentationOffset(std::uint64_t offset) const {
    Range range;
    // The range is relative to the group named by the returned path, so both ends are appended to
    // that path before they are converted back to string offsets.
    const TQRegexPosition path = wordRangeAtPosition(regexPositionForStringRepresentationOffset(offset, true), &range);
    const std::uint64_t from =
        stringRepresentationOffsetForRegexPosition(path.regexPositionByAddingPosition(range.location), true);
    const std::uint64_t to =
        stringRepresentationOffsetForRegexPosition(path.regexPositionByAddingPosition(range.end()), true);
    return MakeRange(from, to >= from ? to - from : 0);
}

}  // namespace kavrit
