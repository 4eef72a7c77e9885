/*
 * Does the arithmetic and text conversion for small values that are mostly taken and returned by
 * copy. Selections become ranges through one order-independent maker, the distance to a rectangle
 * is found by crossing line segments, and hexadecimal colours and code points share one digit
 * reader. Bad input tends to give a fallback value, such as NaN coordinates, 0:0 or opaque black,
 * and sometimes a log entry. The state kept between calls is the beep hook and a per-thread
 * hexadecimal buffer.
 */
#include "base/TQValueTypes.h"

#include "base/Log.h"
#include "base/TQStringValues.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kavrit {

// ---- Character edges and selection specs ------------------------------------------------------

TQCharacterEdge TQCharacterEdgeGoToOtherEdge(TQCharacterEdge e, std::uint64_t limit) {
    // Trailing 5 becomes leading 4, and leading 4 becomes trailing 5 again if limit is above 4. At
    // the limit no character follows, so the edge stays leading, and an offset beyond the limit is
    // pulled back to it.
    if (!e.fLeadingEdge) return TQCharacterEdgeMake(e.fOffset > 0 ? e.fOffset - 1 : 0, true);
    if (e.fOffset < limit) return TQCharacterEdgeMake(e.fOffset + 1, false);
    return TQCharacterEdgeMake(limit, true);
}

Range TQCharacterEdgesMakeRange(TQCharacterEdge a, TQCharacterEdge b) {
    return NSMakeRangeWithOffsets(a.fOffset, b.fOffset);
}

Range TQAnchoredSelectionSpecGetRange(TQAnchoredSelectionSpec s) { return NSMakeRangeWithOffsets(s.anchor, s.end); }

TQCharacterEdge TQAnchoredSelectionSpecGetStartCharacterEdge(TQAnchoredSelectionSpec s) {
    // A real range starts with a leading edge whatever the spec says; only a caret keeps its
    // stored side.
    return TQCharacterEdgeMake(std::min(s.anchor, s.end), s.anchor == s.end ? s.leadingEdge : true);
}

// ---- Ranges and clamping ----------------------------------------------------------------------

Range NSMakeRangeWithOffsets(std::uint64_t a, std::uint64_t b) { return a <= b ? Range{a, b - a} : Range{b, a - b}; }

Range FitCharacterRange(Range range, Range container) {
    const std::uint64_t lo = container.location, hi = container.end();
    // Clamping both ends separately turns a range outside the container into an empty one at the
    // nearer end. With container {10, 20}, {5, 10} gives {0, 5} and {40, 5} gives {20, 0}.
    const std::uint64_t start = std::clamp(range.location, lo, hi);
    const std::uint64_t end = std::clamp(range.end(), lo, hi);
    return Range{start - lo, end - start};
}

std::uint64_t LimitCharacterOffset(std::uint64_t offset, std::uint64_t lower, std::uint64_t upper) {
    if (offset < lower) offset = lower;
    // Tested last, so upper wins if the bounds are crossed; limit_value lets the minimum win
    // instead.
    if (offset > upper) offset = upper;
    return offset;
}

Hook<TQSystemBeepFunction>& TQSystemBeepHook() {
    // Built on first use, so the hook can be bound during static initialisation of other code.
    static Hook<TQSystemBeepFunction> hook("TQSystemBeepHook");
    return hook;
}

void TQSystemBeep() {
    if (const TQSystemBeepFunction beep = TQSystemBeepHook().get()) beep();
}

namespace {

template <class T>
T limit_value(T value, T minimum, T maximum, bool beep) {
    // A NaN fails both comparisons and comes back unchanged, without a beep.
    T result = value;
    if (value < minimum)
        result = minimum;
    else if (value > maximum)
        result = maximum;
    else
        return value;
    if (beep) TQSystemBeep();
    return result;
}

}  // namespace

std::int64_t TQLimitInteger(std::int64_t value, std::int64_t minimum, std::int64_t maximum, bool beep) {
    return limit_value(value, minimum, maximum, beep);
}

double TQLimitFloat(double value, double minimum, double maximum, bool beep) {
    return limit_value(value, minimum, maximum, beep);
}

// Shifts, keeps or proportionally resizes the range. When the two overlap, delta is shared out by
// how much of the changed range lies before, inside and after the range. For {10, 10}, delta -4
// and changed {5, 10}, before is 0.5 and after is 0, so part is 4 and move is 2, giving {8, 8}.
Range NSRangeAdjustForChangeInRange(Range range, std::int64_t delta, Range changed) {
    const std::uint64_t end = range.end();
    const std::uint64_t changedEnd = changed.end();
    // Text inserted exactly at the range's start lands here and pushes the range along instead of
    // growing it. The subtraction from zero below takes the magnitude of delta in unsigned
    // arithmetic, which also holds for the lowest 64-bit value.
    if (range.location >= changedEnd) {
        // A deletion never moves a location below 0, even when the input does not add up.
        if (delta >= 0)
            range.location += static_cast<std::uint64_t>(delta);
        else
            range.location -=
                std::min(static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(delta), range.location);
        return range;
    }
    // A change starting at the range's end leaves it alone. This return also keeps after below 1,
    // which the division by 1 - after relies on.
    if (changed.location >= end) return range;

    // Overlap. A changed range of length 0 lies strictly inside, so before and after stay 0.
    const double e = static_cast<double>(changed.length);
    const double before =
        changed.location < range.location ? static_cast<double>(range.location - changed.location) / e : 0;
    const double after = end < changedEnd ? static_cast<double>(changedEnd - end) / e : 0;
    const double size = std::fabs(static_cast<double>(delta));
    // The share of delta that falls behind the range is dropped, as it affects neither location
    // nor length.
    const double part = std::round(size - after * size);
    // part no longer contains the share behind the range, so before is rescaled to what remains.
    // The length then gets part - move, which keeps the two rounded changes adding up to part.
    const double move = std::round(part * before / (1 - after));
    const auto locationChange = static_cast<std::uint64_t>(move);
    const auto lengthChange = static_cast<std::uint64_t>(std::max(0.0, part - move));
    if (delta >= 0) {
        range.location += locationChange;
        range.length += lengthChange;
    } else {
        // Both subtractions are capped because the fields are unsigned and would wrap below 0.
        range.location -= std::min(locationChange, range.location);
        range.length -= std::min(lengthChange, range.length);
    }
    return range;
}

// ---- Geometry ---------------------------------------------------------------------------------

tqfloat_t CGDeltaPoints(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// For a rotation with uniform scaling this is the scale factor: a = 3 and c = 4 give 5. b and d
// are not looked at, so a different scale in the other direction goes unnoticed.
double CGAffineTransformExtractScaling(const AffineTransform& t) { return std::sqrt(t.a * t.a + t.c * t.c); }

Size TQLimitSize(Size size, Size maximum) {
    // A side is divided only when it exceeds its maximum, so a zero side is not a divisor as long
    // as the maxima are not negative. 400 x 100 limited to 200 x 100 gives ratios 0.5 and 1, hence
    // 200 x 50.
    const double rw = maximum.width < size.width ? maximum.width / size.width : 1;
    const double rh = maximum.height < size.height ? maximum.height / size.height : 1;
    if (rw == 1 && rh == 1) return size;
    const double r = std::min(rw, rh);
    return Size{size.width * r, size.height * r};
}

Size TQScaleSizeToFit(Size size, Size bounds) {
    // The smaller ratio makes both sides fit: 100 x 50 in 300 x 100 has ratios 3 and 2 and becomes
    // 200 x 100.
    const double r = std::min(bounds.width / size.width, bounds.height / size.height);
    return Size{size.width * r, size.height * r};
}

// Measures along the straight line from the point to the rectangle's centre, up to the edge it
// crosses, which can be longer than the shortest way to an edge.
tqfloat_t CGDeltaPointToRect(Point p, Rect r) {
    if (r.containsPoint(p)) return 0;
    const Point centre = CGRectGetMidPoint(r);
    const TQPolygonLineSegment toCentre = TQPolygonLineSegmentMake(p.x, p.y, centre.x, centre.y);
    const TQPolygonLineSegment edges[] = {
        TQPolygonLineSegmentMake(r.minX(), r.maxY(), r.maxX(), r.maxY()),
        TQPolygonLineSegmentMake(r.minX(), r.minY(), r.maxX(), r.minY()),
        TQPolygonLineSegmentMake(r.minX(), r.minY(), r.minX(), r.maxY()),
        TQPolygonLineSegmentMake(r.maxX(), r.minY(), r.maxX(), r.maxY()),
    };
    // Coming from outside, the line enters the rectangle through one edge, so the first crossing
    // found is the answer.
    for (const TQPolygonLineSegment& edge : edges) {
        const Point crossing = TQPolygonLineSegmentIntersectionPoint(toCentre, edge);
        if (!std::isnan(crossing.x)) return CGDeltaPoints(p, crossing);
    }
    // Reached when no edge has a crossing strictly inside it, for example when the line runs
    // exactly through a corner; the distance to the centre is then returned.
    TQLog_imp(1, QStringLiteral("%1 no intersection found"), "tqfloat_t CGDeltaPointToRect(CGPoint, CGRect)");
    return CGDeltaPoints(p, centre);
}

TQPolygonLineSegment TQPolygonLineSegmentMake(double x1, double y1, double x2, double y2) {
    TQPolygonLineSegment s;
    // Equal x values would divide by zero in the slope, so NaN marks a vertical segment and the
    // extent switches to y. Two identical points also land here, with minimum equal to maximum, so
    // that nothing counts as inside.
    if (x1 == x2) {
        s.slope = std::numeric_limits<double>::quiet_NaN();
        s.intercept = x1;
        s.minimum = std::min(y1, y2);
        s.maximum = std::max(y1, y2);
        s.ascending = y1 < y2;
    } else {
        s.slope = (y2 - y1) / (x2 - x1);
        s.intercept = y1 - s.slope * x1;
        s.minimum = std::min(x1, x2);
        s.maximum = std::max(x1, x2);
        s.ascending = x1 < x2;
    }
    return s;
}

namespace {

bool strictly_inside(double v, const TQPolygonLineSegment& s) { return v > s.minimum && v < s.maximum; }

}  // namespace

Point TQPolygonLineSegmentIntersectionPoint(const TQPolygonLineSegment& s1, const TQPolygonLineSegment& s2) {
    const Point none{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    const bool v1 = std::isnan(s1.slope), v2 = std::isnan(s2.slope);
    if (v1 && v2) return none;
    if (v1 || v2) {
        const TQPolygonLineSegment& vertical = v1 ? s1 : s2;
        const TQPolygonLineSegment& other = v1 ? s2 : s1;
        const double x = vertical.intercept;
        // The vertical segment fixes x, so the other line is evaluated there. y is checked against
        // the vertical's extent, which is in y, and x against the other's, which is in x.
        const double y = other.slope * x + other.intercept;
        if (strictly_inside(y, vertical) && strictly_inside(x, other)) return Point{x, y};
        return none;
    }
    // Parallel segments yield no point, even when they lie on the same line and overlap.
    if (s1.slope == s2.slope) return none;
    // Sets the two line equations equal. For y = x and y = -x + 4 this is (4 - 0) / (1 + 1) = 2,
    // giving the point (2, 2).
    const double x = (s2.intercept - s1.intercept) / (s1.slope - s2.slope);
    if (!strictly_inside(x, s1) || !strictly_inside(x, s2)) return none;
    return Point{x, s1.intercept + s1.slope * x};
}

bool TQPolygonLineSegmentIntersectsWithLineSegment(const TQPolygonLineSegment& s1, const TQPolygonLineSegment& s2) {
    return !std::isnan(TQPolygonLineSegmentIntersectionPoint(s1, s2).x);
}

void SwapFloats(double* a, double* b) { std::swap(*a, *b); }

// ---- Insets -----------------------------------------------------------------------------------

namespace {

QString fixed6(double v) {
    return QString::number(v, 'f', 6);  // always the C locale
}

}  // namespace

QString TQInsetToString(TQInset i) {
    return QStringLiteral("top=%1, bottom=%2, leading=%3, trailing=%4")
        .arg(fixed6(i.top), fixed6(i.bottom), fixed6(i.leading), fixed6(i.trailing));
}

// ---- Grid geometry ----------------------------------------------------------------------------

TQGridRect TQGridRectUnion(TQGridRect a, TQGridRect b) {
    // Empty rectangles get no special treatment: a zero-sized one at 0, 0 joined with a 2 x 2 one
    // at 5, 5 gives 7 x 7 at 0, 0.
    const std::int64_t x = std::min(a.origin.x, b.origin.x);
    const std::int64_t y = std::min(a.origin.y, b.origin.y);
    const std::int64_t maxX = std::max(TQGridRectMaxX(a), TQGridRectMaxX(b));
    const std::int64_t maxY = std::max(TQGridRectMaxY(a), TQGridRectMaxY(b));
    return TQGridRectMake(x, y, maxX - x, maxY - y);
}

QString describeGridPoint(TQGridPoint p) { return QStringLiteral("x: %1, y:%2").arg(p.x).arg(p.y); }

QString describeGridSize(TQGridSize s) { return QStringLiteral("width: %1, height:%2").arg(s.width).arg(s.height); }

QString describeGridRect(TQGridRect r) {
    return QStringLiteral("origin: %1, size:%2").arg(describeGridPoint(r.origin), describeGridSize(r.size));
}

// ---- RGB colours ------------------------------------------------------------------------------

double ExtractOriginalComponantWithAlpha(double component, double alpha) {
    // Solves shown = original * alpha + (1 - alpha) for the original. With alpha 0.5, 0.75 gives
    // 0.5, while 0.25 gives -0.5 and is raised to 0. alpha should not be 0: a component of 1 would
    // then give NaN.
    const double v = (component - 1 + alpha) / alpha;
    return v < 0 ? 0 : v;
}

TQRGBColor TQRGBColorExtractOriginalRGBWithAlpha(TQRGBColor c, double alpha) {
    return TQRGBColorMake(ExtractOriginalComponantWithAlpha(c.Red, alpha),
                          ExtractOriginalComponantWithAlpha(c.Green, alpha),
                          ExtractOriginalComponantWithAlpha(c.Blue, alpha));
}

TQRGBAColor TQColorFromHexColorString(const QString& s) {
    if (s.size() != 6) return TQRGBAColorMake(0, 0, 0, 1);
    auto pair = [&](int i) {
        // Only the length is checked, so characters that are not digits still go into the value.
        // "FF8000" gives 255, 128 and 0.
        const int v = hexToInt(s[i].unicode()) * 16 + hexToInt(s[i + 1].unicode());
        // The division is done in single precision, so the result can differ slightly from
        // TQRGBColorMakeInteger's for the same bytes; this matters because colours compare
        // exactly.
        return static_cast<double>(static_cast<float>(v) / 255.0f);
    };
    return TQRGBAColorMake(pair(0), pair(2), pair(4), 1);
}

void TQRGBColorSetFillColor(TQGraphicsContext* context, TQRGBColor color, double alpha) {
    if (context) context->setFillColor({color.Red, color.Green, color.Blue, alpha});
}

void TQRGBAColorSetFillColor(TQGraphicsContext* context, TQRGBAColor color) {
    if (context) context->setFillColor({color.Red, color.Green, color.Blue, color.Alpha});
}

void TQRGBColorSetStrokeColor(TQGraphicsContext* context, TQRGBColor color) {
    if (context) context->setStrokeColor({color.Red, color.Green, color.Blue, 1});
}

// ---- Autotitle flow specs ---------------------------------------------------------------------

QString TQAutotitleFlowSpecToString(TQAutotitleFlowSpec s) { return QStringLiteral("%1:%2").arg(s.level).arg(s.index); }

TQAutotitleFlowSpec TQAutotitleFlowSpecFromString(const QString& s) {
    // Empty parts are kept, so ":" passes the count check, while an empty string gives one part
    // and is rejected.
    const QList<QStringView> parts = QStringView(s).split(QLatin1Char(':'));
    if (parts.size() != 2) {
        TQLog_imp(1, QStringLiteral("%1 illegal string: %2"),
                  "TQAutotitleFlowSpec TQAutotitleFlowSpecFromString(NSString *)", s);
        return TQAutotitleFlowSpecsMake(0, 0);
    }
    return TQAutotitleFlowSpecsMake(TQStringIntegerValue(parts[0]), TQStringIntegerValue(parts[1]));
}

Ref<const Number> numberWithAutotitleStreamSpec(TQAutotitleFlowSpec s) {
    // The mask stops the sign bits of a negative index from overwriting the level. Level 1 with
    // index 2 packs to 4294967298.
    const std::uint64_t v =
        (static_cast<std::uint64_t>(s.level) << 32) | (static_cast<std::uint64_t>(s.index) & 0xFFFFFFFFu);
    return Number::withUInt(v);
}

TQAutotitleFlowSpec autotitleFlowSpecValue(const Number& n) {
    const std::uint64_t v = n.unsignedValue();
    // Narrowing to 32 bits before the signed cast restores negative values, so a spec survives the
    // round trip if both fields fit in signed 32 bits.
    return TQAutotitleFlowSpecsMake(static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 32)),
                                    static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

// ---- UUIDs ------------------------------------------------------------------------------------

QString generateUUID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(); }

QString generateUUIDWithFormat(const QString& format) { return format.arg(generateUUID()); }

// ---- Surrogates, hexadecimal, byte order ------------------------------------------------------

bool TQConvertUnicodeScalarToSurrogatePair(std::uint32_t scalar, char16_t units[2]) {
    // Lone surrogate values also pass through here unchanged. units[1] is left untouched whenever
    // the answer is false.
    if (scalar <= 0xFFFF) {
        units[0] = static_cast<char16_t>(scalar);
        return false;
    }
    if (scalar > 0x10FFFF) {
        units[0] = 0xFFFD;
        return false;
    }
    // U+1F600 minus 0x10000 is 0xF600, whose upper bits give 0x3D and so 0xD83D. The low ten bits
    // are unaffected by the subtraction, so the next line takes them from the scalar itself: 0x200
    // gives 0xDE00.
    units[0] = static_cast<char16_t>(((scalar - 0x10000) >> 10) + 0xD800);
    units[1] = static_cast<char16_t>((scalar & 0x3FF) | 0xDC00);
    return true;
}

const char* byteToHex(std::uint8_t byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Two results used in one expression share this buffer, so copy the first before calling
    // again.
    thread_local char buffer[3];
    buffer[0] = digits[byte >> 4];
    buffer[1] = digits[byte & 0xF];
    buffer[2] = 0;
    return buffer;
}

int hexToInt(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    // No character is refused; a space (32) gives -23, so callers needing real digits must check
    // beforehand.
    return static_cast<int>(c) - 55;
}

std::uint32_t hexStringToUnilong(const QString& s) {
    if (s.isEmpty() || s.size() > 8) return 0;
    std::uint32_t value = 0, weight = 1;
    // Works from the last digit up: "1F" is 15 * 1 + 1 * 16 = 31. After an eighth digit weight
    // wraps to 0, but the length limit means it is not used again.
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        value += static_cast<std::uint32_t>(hexToInt(s[i].unicode())) * weight;
        weight *= 16;
    }
    return value;
}

QString unilongToHexString(std::uint32_t codePoint) {
    // 0x41 gives "0041" and 0x1F600 gives "0001F600".
    return QStringLiteral("%1").arg(codePoint, codePoint < 0x10000 ? 4 : 8, 16, QLatin1Char('0')).toUpper();
}

// Swaps in place, so a second call restores the data. count is in elements, not bytes; 0x1234
// becomes 0x3412.
void Buffer16FlipEndianess(std::uint16_t* buffer, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i)
        buffer[i] = static_cast<std::uint16_t>((buffer[i] >> 8) | (buffer[i] << 8));
}

void Buffer32FlipEndianess(std::uint32_t* buffer, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint32_t v = buffer[i];
        // Each byte moves to its mirrored place: 0x11223344 becomes 0x44332211.
        buffer[i] = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    }
}

}  // namespace kavrit
