#pragma once
// Small additions to the foundation values used everywhere: number values of numbers and texts,
// dictionary merging, callback-driven scanning and mapping of arrays, readable colour names,
// hexadecimal text of data, boxed sizes and rectangles, and whole days between dates.

#include "base/TQValueTypes.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace kavrit {

// ---- Numbers and strings ----------------------------------------------------------------------

inline double tqfloatValue(const Number& n) { return n.doubleValue(); }
// The number at the start of the text (C locale); 0 when there is none.
double tqfloatValue(const String& s);

// ---- Dictionaries -----------------------------------------------------------------------------

// True as soon as one of the keys has an object; false for no keys.
template <class Keys>
bool hasObjectsForKeys(const Dictionary& d, const Keys& keys) {
    for (const QString& key : keys)
        if (d.containsKey(key)) return true;
    return false;
}
// A copy of d with other's entries added (other's values win).
Ref<Dictionary> dictionaryByAddingEntriesFromDictionary(const Dictionary& d, const Dictionary& other);

// ---- Arrays -----------------------------------------------------------------------------------
// Over any random-access collection (Array, std::vector ...). A block's result counts as nil when
// it is a null pointer or Ref, or an empty optional.

using TQIndexSet = std::set<std::uint64_t>;

namespace tq_detail {

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {};

template <class R>
bool isNil(const R& r) {
    if constexpr (is_optional<R>::value)
        return !r.has_value();
    else if constexpr (std::is_pointer_v<R> || is_ref<R>::value)
        return !r;
    else
        return false;
}

template <class R>
auto unwrap(R&& r) {
    if constexpr (is_optional<std::decay_t<R>>::value)
        return *std::forward<R>(r);
    else
        return std::forward<R>(r);
}

}  // namespace tq_detail

// Binary search: the block answers 0 (found), 2 (look in the lower half) or 1 (the upper half).
// Answers the element found, or null (the block is not called for an empty collection).
template <class C, class F>
auto binaryScanWithBlock(const C& c, F&& block) -> decltype(&*std::begin(c)) {
    auto first = std::begin(c);
    std::ptrdiff_t lo = 0, hi = std::distance(first, std::end(c)) - 1;
    while (lo <= hi) {
        const std::ptrdiff_t mid = lo + (hi - lo) / 2;
        const auto& element = *(first + mid);
        const int verdict = block(element);
        if (verdict == 0) return &element;
        if (verdict == 2)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

// The block's results in order, nil results left out.
template <class C, class F>
auto mapToArrayWithBlock(const C& c, F&& block) {
    using R = std::decay_t<decltype(block(*std::begin(c)))>;
    using V = std::decay_t<decltype(tq_detail::unwrap(std::declval<R>()))>;
    std::vector<V> out;
    for (const auto& element : c) {
        R r = block(element);
        if (!tq_detail::isNil(r)) out.push_back(tq_detail::unwrap(std::move(r)));
    }
    return out;
}

// The same over any collection that can be enumerated.
template <class C, class F>
auto map(const C& c, F&& block) {
    return mapToArrayWithBlock(c, std::forward<F>(block));
}

template <class C, class F>
void applyWithBlock(const C& c, F&& block) {
    for (const auto& element : c) block(element);
}

// Raises a range exception for a range beyond the collection.
template <class C, class F>
void applyOnRangeWithBlock(const C& c, Range range, F&& block) {
    const auto n = static_cast<std::uint64_t>(std::distance(std::begin(c), std::end(c)));
    if (range.location > n || range.length > n - range.location)
        TQRaise(kRangeException, QStringLiteral("applyOnRange:withBlock: range out of bounds"));
    auto it = std::begin(c) + static_cast<std::ptrdiff_t>(range.location);
    for (std::uint64_t i = 0; i < range.length; ++i, ++it) block(*it);
}

// The first non-nil result of the block, or a nil result.
template <class C, class F>
auto scanWithBlock(const C& c, F&& block) {
    using R = std::decay_t<decltype(block(*std::begin(c)))>;
    for (const auto& element : c) {
        R r = block(element);
        if (!tq_detail::isNil(r)) return r;
    }
    return R{};
}

// The indexes of the elements the block accepts.
template <class C, class F>
TQIndexSet mapToIndexSetWithValidationBlock(const C& c, F&& block) {
    TQIndexSet set;
    std::uint64_t i = 0;
    for (const auto& element : c) {
        if (block(element)) set.insert(i);
        ++i;
    }
    return set;
}

// The indexes the block answers; all bits set (-1) is left out.
template <class C, class F>
TQIndexSet mapToIndexSetWithIndexMappingBlock(const C& c, F&& block) {
    TQIndexSet set;
    for (const auto& element : c) {
        const auto index = static_cast<std::uint64_t>(block(element));
        if (index != ~std::uint64_t(0)) set.insert(index);
    }
    return set;
}

// ---- Colours ----------------------------------------------------------------------------------

// A localized description of the components: "red", "green", "blue" for the primaries, "black",
// "white" or "grey 50%" for greys, else "red: 10%, green: 20%, blue: 30%".
QString stringDescription(TQRGBColor color);

// ---- Data -------------------------------------------------------------------------------------

// Two characters of the 16-character alphabet per byte, the high nibble first.
QString sixteenCharAlphabetRepresentationWithAlphabet(const QByteArray& data, const char* alphabet);
QString hexStringRepresentation(const QByteArray& data);

// ---- Boxed sizes and rectangles ---------------------------------------------------------------

class TQGeometryValue final : public Object {
public:
    enum class Kind { Size, Rect };
    static Ref<const TQGeometryValue> withSize(Size s);
    static Ref<const TQGeometryValue> withRect(Rect r);
    Kind kind() const { return kind_; }
    // A size value gives the rectangle at the origin; a rectangle value gives its size.
    Size sizeValue() const { return rect_.size; }
    Rect rectValue() const { return rect_; }
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString description() const override;

    TQGeometryValue(Kind k, Rect r) : kind_(k), rect_(r) {}

private:
    Kind kind_;
    Rect rect_;
};

inline Ref<const TQGeometryValue> tq_valueWithCGSize(Size s) { return TQGeometryValue::withSize(s); }
// A zero size or rectangle for null or another kind of object.
Size tq_CGSizeValue(const Object* value);
Rect tq_CGRectValue(const Object* value);
// "{{x, y}, {width, height}}"
QString NSStringFromCGRect(Rect r);

// ---- Dates ------------------------------------------------------------------------------------

// Whole days from other to date in the local calendar; negative when other is later.
std::int64_t countDaysSinceDate(const QDateTime& date, const QDateTime& other);

}  // namespace kavrit
