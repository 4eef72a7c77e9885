#pragma once
// Plain value types passed by value throughout the program, with the small pure functions that
// make, compare, convert and describe them: caret edges and selection specs, table grid geometry,
// insets, page margins, float ranges, RGB colours, autotitle flow specs, edit damage, polygon line
// segments, range arithmetic for edits, clamping, size fitting, UUID strings, hexadecimal text and
// byte-order flips.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQGraphicsContext;

using tqfloat_t = double;

// ---- Types ------------------------------------------------------------------------------------

// A caret on one side of a character. A leading edge at n lies before character n; a trailing
// edge at n belongs to character n - 1.
struct TQCharacterEdge {
    std::uint64_t fOffset = 0;
    bool fLeadingEdge = true;
};

// A selection as an editor keeps it; leadingEdge tells the caret's side when anchor == end.
struct TQAnchoredSelectionSpec {
    std::uint64_t anchor = 0;
    std::uint64_t end = 0;
    bool leadingEdge = true;
};

struct TQGridPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

struct TQGridSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Max x and max y are exclusive.
struct TQGridRect {
    TQGridPoint origin;
    TQGridSize size;
};

// Leading and trailing follow the writing direction.
struct TQInset {
    double top = 0;
    double bottom = 0;
    double leading = 0;
    double trailing = 0;
};

// Inner and outer apply when pages face each other, left and right otherwise.
struct TQPageMargins {
    bool facingPages = false;
    double top = 0;
    double innerOrLeft = 0;
    double bottom = 0;
    double outerOrRight = 0;
};

// A half-open interval of positions.
struct TQFloatRange {
    double location = 0;
    double length = 0;
};

struct TQRGBColor {
    double Red = 0;
    double Green = 0;
    double Blue = 0;
    friend constexpr bool operator==(const TQRGBColor&, const TQRGBColor&) = default;
};

struct TQRGBAColor {
    double Red = 0;
    double Green = 0;
    double Blue = 0;
    double Alpha = 0;
};

// One numbering flow of the autotitle setup; text form "level:index".
struct TQAutotitleFlowSpec {
    std::int64_t level = 0;
    std::int64_t index = 0;
};

// The damage an edit reports to layout and maps; cosmetic means attributes changed only.
struct TQTextModelDemage {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::int64_t delta = 0;
    bool cosmetic = false;
};

// A straight segment in slope form. A vertical segment has a NaN slope and its x in intercept;
// minimum and maximum are the extent in x (in y when vertical); ascending tells that the first
// end point had the smaller x (y when vertical).
struct TQPolygonLineSegment {
    double slope = 0;
    double intercept = 0;
    double minimum = 0;
    double maximum = 0;
    bool ascending = false;
};

// ---- Makers and comparisons (doubles compare exactly) -----------------------------------------

constexpr TQCharacterEdge TQCharacterEdgeMake(std::uint64_t offset, bool leading) { return {offset, leading}; }
constexpr bool TQCharacterEdgesEqual(TQCharacterEdge a, TQCharacterEdge b) {
    return a.fOffset == b.fOffset && a.fLeadingEdge == b.fLeadingEdge;
}
constexpr TQAnchoredSelectionSpec TQAnchoredSelectionSpecMake(std::uint64_t anchor, std::uint64_t end, bool leading) {
    return {anchor, end, leading};
}
constexpr TQGridPoint TQGridPointMake(std::int64_t x, std::int64_t y) { return {x, y}; }
constexpr TQGridSize TQGridSizeMake(std::int64_t width, std::int64_t height) { return {width, height}; }
constexpr TQGridRect TQGridRectMake(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    return {{x, y}, {width, height}};
}
constexpr bool TQGridPointsEqual(TQGridPoint a, TQGridPoint b) { return a.x == b.x && a.y == b.y; }
constexpr bool TQGridSizesEqual(TQGridSize a, TQGridSize b) { return a.width == b.width && a.height == b.height; }
constexpr bool TQGridRectsEqual(TQGridRect a, TQGridRect b) {
    return TQGridPointsEqual(a.origin, b.origin) && TQGridSizesEqual(a.size, b.size);
}
constexpr TQInset TQInsetZero() { return {}; }
constexpr bool TQInsetEqual(TQInset a, TQInset b) {
    return a.top == b.top && a.bottom == b.bottom && a.leading == b.leading && a.trailing == b.trailing;
}
constexpr TQPageMargins TQPageMarginsMake(bool facingPages, double top, double innerOrLeft, double bottom,
                                          double outerOrRight) {
    return {facingPages, top, innerOrLeft, bottom, outerOrRight};
}
constexpr bool TQPageMarginsEqual(TQPageMargins a, TQPageMargins b) {
    return a.facingPages == b.facingPages && a.top == b.top && a.innerOrLeft == b.innerOrLeft && a.bottom == b.bottom &&
           a.outerOrRight == b.outerOrRight;
}
constexpr TQFloatRange TQFloatRangeMake(double location, double length) { return {location, length}; }
constexpr bool TQFloatRangesEqual(TQFloatRange a, TQFloatRange b) {
    return a.location == b.location && a.length == b.length;
}
constexpr TQRGBColor TQRGBColorMake(double r, double g, double b) { return {r, g, b}; }
constexpr TQRGBAColor TQRGBAColorMake(double r, double g, double b, double a) { return {r, g, b, a}; }
constexpr bool TQGRBColorEqual(TQRGBColor a, TQRGBColor b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}
constexpr TQAutotitleFlowSpec TQAutotitleFlowSpecsMake(std::int64_t level, std::int64_t index) {
    return {level, index};
}
constexpr bool TQAutotitleFlowSpecsEqual(TQAutotitleFlowSpec a, TQAutotitleFlowSpec b) {
    return a.level == b.level && a.index == b.index;
}
constexpr TQTextModelDemage TQTextModelDemageMake(std::uint64_t start, std::uint64_t end, std::int64_t delta,
                                                  bool cosmetic) {
    return {start, end, delta, cosmetic};
}
// TQObjectsOrNilsEqual is declared with Object (platform/foundation/Object.h).

// ---- Character edges and selection specs ------------------------------------------------------

// The offset, minus one for a trailing edge above offset 0.
constexpr std::uint64_t TQCharacterEdgeGetRealOffset(TQCharacterEdge e) {
    return (!e.fLeadingEdge && e.fOffset > 0) ? e.fOffset - 1 : e.fOffset;
}
// The other edge of the same character; a leading edge at or beyond limit gives the leading edge at limit.
TQCharacterEdge TQCharacterEdgeGoToOtherEdge(TQCharacterEdge e, std::uint64_t limit);
// Location <= offset <= end (both ends included); the leading flag is not looked at.
constexpr bool TQCharacterEdgeInRange(TQCharacterEdge e, Range r) {
    return e.fOffset >= r.location && e.fOffset <= r.location + r.length;
}
Range TQCharacterEdgesMakeRange(TQCharacterEdge a, TQCharacterEdge b);
Range TQAnchoredSelectionSpecGetRange(TQAnchoredSelectionSpec s);
TQCharacterEdge TQAnchoredSelectionSpecGetStartCharacterEdge(TQAnchoredSelectionSpec s);
constexpr bool TQAnchoredSelectionSpecIsRange(TQAnchoredSelectionSpec s) { return s.anchor != s.end; }

// ---- Ranges and clamping ----------------------------------------------------------------------

Range NSMakeRangeWithOffsets(std::uint64_t a, std::uint64_t b);
// The range clamped into the container, relative to the container's start.
Range FitCharacterRange(Range range, Range container);
std::uint64_t LimitCharacterOffset(std::uint64_t offset, std::uint64_t lower, std::uint64_t upper);

// Sounds when a clamp asked to beep; default: nothing. Bound by the interface layer.
using TQSystemBeepFunction = void (*)();
Hook<TQSystemBeepFunction>& TQSystemBeepHook();
void TQSystemBeep();

// Clamped to [minimum, maximum] (minimum tested first); beeps once when clamping was needed and beep is set.
std::int64_t TQLimitInteger(std::int64_t value, std::int64_t minimum, std::int64_t maximum, bool beep);
double TQLimitFloat(double value, double minimum, double maximum, bool beep);

// Where a range goes when changedRange is replaced by text whose length differs by delta.
Range NSRangeAdjustForChangeInRange(Range range, std::int64_t delta, Range changedRange);

// ---- Geometry (one type for both the NS and CG spellings) -------------------------------------

constexpr Rect NSToCGRect(Rect r) { return r; }
constexpr Rect CGToNSRect(Rect r) { return r; }
constexpr Size NSToCGSize(Size s) { return s; }
constexpr Size CGToNSSize(Size s) { return s; }
constexpr Point NSToCGPoint(Point p) { return p; }
constexpr Point CGToNSPoint(Point p) { return p; }

constexpr Point CGAddPoints(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
constexpr Point NSAddPoints(Point a, Point b) { return CGAddPoints(a, b); }
constexpr Point CGSubPoints(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
constexpr Point NSSubPoints(Point a, Point b) { return CGSubPoints(a, b); }
// Euclidean distance.
tqfloat_t CGDeltaPoints(Point a, Point b);
inline tqfloat_t NSDeltaPoints(Point a, Point b) { return CGDeltaPoints(a, b); }

constexpr double CGRectArea(Rect r) { return r.size.width * r.size.height; }
constexpr double NSRectArea(Rect r) { return CGRectArea(r); }
constexpr Rect CGRectScale(Rect r, double f) {
    return {{r.origin.x * f, r.origin.y * f}, {r.size.width * f, r.size.height * f}};
}
constexpr Rect NSRectScale(Rect r, double f) { return CGRectScale(r, f); }
constexpr Size CGSizeScale(Size s, double f) { return {s.width * f, s.height * f}; }
constexpr Size NSSizeScale(Size s, double f) { return CGSizeScale(s, f); }
constexpr Size CGScaleSize(Size s, double f) { return CGSizeScale(s, f); }
constexpr Point CGPointScale(Point p, double f) { return {p.x * f, p.y * f}; }

constexpr Point CGRectRatioOfPoint(Point p, Rect r) {
    return {(p.x - r.origin.x) / r.size.width, (p.y - r.origin.y) / r.size.height};
}
constexpr Point CGRectPointORatio(Point ratio, Rect r) {
    return {ratio.x * r.size.width + r.origin.x, ratio.y * r.size.height + r.origin.y};
}
constexpr Point CGRectGetMaxPoint(Rect r) { return {r.maxX(), r.maxY()}; }
constexpr Point CGRectGetMidPoint(Rect r) { return {r.midX(), r.midY()}; }
// sqrt(a * a + c * c).
double CGAffineTransformExtractScaling(const AffineTransform& t);

// y becomes size.height - (y + height).
constexpr Rect TQFlipRectRelativeToSize(Rect r, Size s) {
    return {{r.origin.x, s.height - (r.origin.y + r.size.height)}, r.size};
}
// Shrinks (never grows) the size to fit maximum, keeping its proportions.
Size TQLimitSize(Size size, Size maximum);
// Grows or shrinks the size to fit bounds, keeping its proportions; an empty size gives a non-finite result.
Size TQScaleSizeToFit(Size size, Size bounds);

// Distance from a point to a rectangle; 0 inside.
tqfloat_t CGDeltaPointToRect(Point p, Rect r);
inline tqfloat_t NSDeltaPointToRect(Point p, Rect r) { return CGDeltaPointToRect(p, r); }

TQPolygonLineSegment TQPolygonLineSegmentMake(double x1, double y1, double x2, double y2);
// The crossing strictly inside both segments, or NaN in both coordinates.
Point TQPolygonLineSegmentIntersectionPoint(const TQPolygonLineSegment& s1, const TQPolygonLineSegment& s2);
bool TQPolygonLineSegmentIntersectsWithLineSegment(const TQPolygonLineSegment& s1, const TQPolygonLineSegment& s2);

void SwapFloats(double* a, double* b);

// ---- Insets and float ranges ------------------------------------------------------------------

constexpr double TQInsetTotalWidth(TQInset i) { return i.leading + i.trailing; }
constexpr double TQInsetTotalHeight(TQInset i) { return i.top + i.bottom; }
// "top=%f, bottom=%f, leading=%f, trailing=%f"
QString TQInsetToString(TQInset i);

constexpr double TQFloatRangeMax(TQFloatRange r) { return r.location + r.length; }
constexpr bool TQFloatRangeContainsLocation(TQFloatRange r, double x) {
    return r.location <= x && x < r.location + r.length;
}

// ---- Grid geometry ----------------------------------------------------------------------------

constexpr std::int64_t TQGridRectMaxX(TQGridRect r) { return r.origin.x + r.size.width; }
constexpr std::int64_t TQGridRectMaxY(TQGridRect r) { return r.origin.y + r.size.height; }
constexpr bool TQGridPointInRect(TQGridPoint p, TQGridRect r) {
    return p.x >= r.origin.x && p.x < TQGridRectMaxX(r) && p.y >= r.origin.y && p.y < TQGridRectMaxY(r);
}
// a lies in b; a rectangle of zero width or height at b's origin does not.
constexpr bool TQGridRectInRect(TQGridRect a, TQGridRect b) {
    return TQGridPointInRect(a.origin, b) && TQGridRectMaxX(a) <= TQGridRectMaxX(b) &&
           TQGridRectMaxY(a) <= TQGridRectMaxY(b) && TQGridRectMaxX(a) > b.origin.x && TQGridRectMaxY(a) > b.origin.y;
}
TQGridRect TQGridRectUnion(TQGridRect a, TQGridRect b);

// Texts for logs: "x: 1, y:2", "width: 1, height:2", "origin: ..., size:...".
QString describeGridPoint(TQGridPoint p);
QString describeGridSize(TQGridSize s);
QString describeGridRect(TQGridRect r);

// ---- RGB colours ------------------------------------------------------------------------------

constexpr TQRGBColor TQRGBColorMakeInteger(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
constexpr TQRGBAColor TQRGBAColorMakeInteger(int r, int g, int b, int a) {
    return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}
constexpr TQRGBColor TQRGBColorScale(TQRGBColor c, double f) { return {c.Red * f, c.Green * f, c.Blue * f}; }
// (component - 1 + alpha) / alpha, raised to 0 when negative.
double ExtractOriginalComponantWithAlpha(double component, double alpha);
// The colour that, drawn with alpha over white, shows as the given colour.
TQRGBColor TQRGBColorExtractOriginalRGBWithAlpha(TQRGBColor c, double alpha);
// Exactly six hexadecimal digits give the colour (alpha 1); any other length gives opaque black.
TQRGBAColor TQColorFromHexColorString(const QString& s);
// The fill or stroke colour of a drawing context in the RGB space (stroke with alpha 1); nothing
// for a null context.
void TQRGBColorSetFillColor(TQGraphicsContext* context, TQRGBColor color, double alpha);
void TQRGBAColorSetFillColor(TQGraphicsContext* context, TQRGBAColor color);
void TQRGBColorSetStrokeColor(TQGraphicsContext* context, TQRGBColor color);

// ---- Autotitle flow specs ---------------------------------------------------------------------

constexpr bool TQAutotitleFlowSpecIsStructure(TQAutotitleFlowSpec s) { return s.index == 0 && s.level >= 0; }
QString TQAutotitleFlowSpecToString(TQAutotitleFlowSpec s);
// "level:index"; anything else logs and gives 0:0.
TQAutotitleFlowSpec TQAutotitleFlowSpecFromString(const QString& s);
// Level in the high 32 bits, the low 32 bits of the index in the low 32 bits.
Ref<const Number> numberWithAutotitleStreamSpec(TQAutotitleFlowSpec s);
// Reads both halves back as signed 32-bit values.
TQAutotitleFlowSpec autotitleFlowSpecValue(const Number& n);

// ---- UUIDs ------------------------------------------------------------------------------------

// A new UUID in its 36-character form, lower case.
QString generateUUID();
// The format with its one "%1" replaced by a new UUID ("TQCS-%1").
QString generateUUIDWithFormat(const QString& format);

// ---- Surrogates, hexadecimal, byte order ------------------------------------------------------

// Stores the scalar (or U+FFFD above U+10FFFF) in units[0] and answers false, or the surrogate pair
// of a scalar above U+FFFF and answers true.
bool TQConvertUnicodeScalarToSurrogatePair(std::uint32_t scalar, char16_t units[2]);
// Two upper-case digits in a per-thread three-byte buffer, overwritten by the next call.
const char* byteToHex(std::uint8_t byte);
// '0'-'9' give 0-9, 'a'-'f' 10-15, any other character its code minus 55 ('A'-'F' give 10-15).
int hexToInt(char16_t c);
// 1 to 8 digits; an empty string or one of more than 8 characters gives 0.
std::uint32_t hexStringToUnilong(const QString& s);
// 4 upper-case digits below U+10000, else 8.
QString unilongToHexString(std::uint32_t codePoint);
void Buffer16FlipEndianess(std::uint16_t* buffer, std::uint64_t count);
void Buffer32FlipEndianess(std::uint32_t* buffer, std::uint64_t count);

}  // namespace kavrit
