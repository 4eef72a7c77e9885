/*
 * Resolves the layout attributes of a section and of a page range from the text's dictionary and
 * the style it names, then fits a section's columns into a frame. Both constructors take an
 * override from the text first and the style's value next, and some values come from the text
 * alone. The section's count and gutter are then only requests: adjustAndLimitForFrameWidth
 * replaces them with whole-point geometry, so it must run before the calculated width means
 * anything. The page constructor builds one attribute set for each kind of page that differs and
 * shares the odd set otherwise.
 */
#include "layout/TQEffectiveSectionAttributesConcrete.h"

#include "layout/TQLayoutAttributeValues.h"

#include "model/strings/TQSABounderies.h"
#include "model/styles/TQLineNumbering.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include <cmath>

namespace kavrit {

using namespace layoutvalues;

namespace {

// The override in the text, else the style's value.
const Object* either(const Dictionary& text, const QString& key, const Object* styleValue) {
    // Presence alone decides: an override that is there hides the style's value whatever its type,
    // because conversion happens only in the caller. The result is a borrowed pointer and may be
    // null.
    const Object* value = text.rawObjectForKey(key);
    return value ? value : styleValue;
}

}  // namespace

TQEffectiveSectionAttributesConcrete::TQEffectiveSectionAttributesConcrete(const Dictionary& text) {
    const auto* style = objectCast<const TQSectionStyle>(text.rawObjectForKey(kSectionStyleKey));
    // Kept as a local copy so that the raw pointers taken from it with get() stay valid until the
    // constructor ends.
    const TQSectionStyle::Attributes styleValues = style ? style->attributes() : TQSectionStyle::defaultAttributes();
    columnOrder_ = static_cast<std::int32_t>(integerOf(text.rawObjectForKey(kColumnOrderKey)));
    // A missing count reads as 1. Clamping must come before the unsigned cast: -3 would otherwise
    // turn into an enormous column count, while here it becomes 1.
    const std::int64_t count = integerOf(either(text, kColumnCountOverride, styleValues.columnCount.get()), 1);
    columnCount_ = static_cast<std::uint64_t>(std::max<std::int64_t>(count, 1));
    balanceColumns_ = boolOf(either(text, kBalanceColumnOverride, styleValues.balanceColumns));
    gutterWidth_ = doubleOf(either(text, kColumnGutterWidthOverride, styleValues.gutterWidth.get()));
    gutterLineType_ =
        static_cast<std::int32_t>(integerOf(either(text, kColumnGutterLineTypeOverride, styleValues.gutterLineType)));
    gutterLineColor_ =
        objectCast<const TQColorValue>(either(text, kColumnGutterLineColorOverride, styleValues.gutterLineColor.get()));
    gutterLineWidth_ = doubleOf(either(text, kColumnGutterLineWidthOverride, styleValues.gutterLineWidth.get()));
    gutterLineTopDistance_ =
        doubleOf(either(text, kColumnGutterLineTopDistanceOverride, styleValues.gutterLineTopDistance.get()));
    gutterLineBottomDistance_ =
        doubleOf(either(text, kColumnGutterLineBottomDistanceOverride, styleValues.gutterLineBottomDistance.get()));
    backgroundColor_ =
        objectCast<const TQBackgroundColor>(either(text, kColumnBackColorOverride, styleValues.backgroundColor.get()));
    spaceAboveColumn_ = doubleOf(either(text, kSpaceAboveColumns, styleValues.spaceAboveColumn.get()));
    isBibliographySection_ = stringOf(text.rawObjectForKey(kSectionTagKey)) == TQBibliographySectionTag;
    // Stays null when neither the text nor the style gives a numbering, so users of
    // lineNumberAttributes() must test it.
    if (const auto* numbering =
            objectCast<const TQLineNumbering>(either(text, kLineNumbering, styleValues.lineNumbering.get())))
        lineNumberAttributes_ = numbering->attributes();
    lineNumberingStartAt_ = integerOf(text.rawObjectForKey(kLineNumberingStartAt), 1);
    sectionStartOn_ = static_cast<std::int32_t>(integerOf(text.rawObjectForKey(kSectionStartOnKey)));
}

// Reads columnCount_ and gutterWidth_ and overwrites them with the fitted values. A second call
// therefore starts from the earlier result: columns dropped for a narrow frame do not come back
// for a wider one.
std::uint64_t TQEffectiveSectionAttributesConcrete::adjustAndLimitForFrameWidth(double frameWidth) {
    // NaN counts as too narrow.
    if (!(frameWidth >= kMinimumColumnWidth)) {
        TQLog_imp(1, QStringLiteral("adjustAndLimitForFrameWidth: frame too narrow"));
        columnCount_ = 1;
        gutterWidth_ = 0;
        calculatedColumnWidth_ = static_cast<std::uint64_t>(kMinimumColumnWidth);
        return calculatedColumnWidth_;
    }
    // Widths beyond any page stay finite in whole points.
    const double width = std::floor(std::min(frameWidth, 1e12));
    // A negative or NaN gutter fails the comparison and counts as 0.
    double gutter = gutterWidth_ > 0 ? gutterWidth_ : 0;
    std::uint64_t n = std::max<std::uint64_t>(columnCount_, 1);
    double columnWidth = width;
    // Captures n and gutter by reference, so each call gives the exact, unrounded column width for
    // their current values.
    auto widthOf = [&] { return (width - double(n - 1) * gutter) / double(n); };
    if (n > 1 && widthOf() < kMinimumColumnWidth) {
        // The loop of the rule (lower the gutter a point at a time, then drop columns) in closed
        // form, so counts and gutters from a file cost nothing: with more columns than 5-point
        // widths fit, the gutter goes to 0 and columns drop to that number; otherwise the gutter
        // drops by whole points until the columns are wide enough.
        if (width < kMinimumColumnWidth * double(n)) {
            // Even without gutters n columns do not fit. For width 12 and 4 columns, 12 < 20 gives
            // gutter 0 and n = floor(12 / 5) = 2, which end up 6 points wide each.
            gutter = 0;
            n = std::max<std::uint64_t>(static_cast<std::uint64_t>(width / kMinimumColumnWidth), 1);
        } else {
            // The largest gutter that still leaves columns of 5 points. For width 100, 3 columns
            // and gutter 50 it is (100 - 15) / 2 = 42.5, and lowering by ceil(7.5) = 8 whole
            // points gives 42, hence columns of 5.33 before rounding.
            const double widest = (width - kMinimumColumnWidth * double(n)) / double(n - 1);
            double lowered = gutter - std::ceil(gutter - widest);
            // A gutter too large for exact steps: from a whole number the steps end at floor(widest).
            if (!(lowered <= widest && lowered > widest - 1)) lowered = std::floor(widest);
            gutter = std::max(lowered, 0.0);
            // Rounding of the closed form: at most a step or two.
            for (int step = 0; step < 4 && gutter > 0 && widthOf() < kMinimumColumnWidth; ++step)
                gutter = std::max(gutter - 1, 0.0);
        }
    }
    if (n == 1) {
        gutter = 0;
    } else if (gutter == 0) {
        // No gutter exists to take up the rounding, so the fraction cut from each column stays
        // unused at the end of the frame.
        columnWidth = std::floor(widthOf());
    } else {
        const double e = widthOf();
        const double up = std::ceil(e);
        // Rounding up needs a fraction above one half and at least a point left for each gutter,
        // or the wider columns would use up the gutters. For width 100, 3 columns and gutter 10, e
        // is 26.67; 27 leaves 19 / 2 = 9.5, so the columns become 27 and the gutter 9, 99 points
        // in all.
        const bool roundUp = e - std::floor(e) > 0.5 && (width - double(n) * up) / double(n - 1) >= 1;
        columnWidth = roundUp ? up : std::floor(e);
        gutter = std::floor((width - double(n) * columnWidth) / double(n - 1));
    }
    if (n == 1) columnWidth = width;
    columnCount_ = n;
    gutterWidth_ = gutter;
    calculatedColumnWidth_ = static_cast<std::uint64_t>(columnWidth);
    return calculatedColumnWidth_;
}

// ---- Page attributes ----------------------------------------------------------------------------

TQEffectivePageAttributesConcrete::TQEffectivePageAttributesConcrete(const Dictionary& text) {
    const auto* style = objectCast<const TQPageStyle>(text.rawObjectForKey(kPageStyleKey));
    if (!style) TQLog_imp(3, QStringLiteral("TQEffectivePageAttributes: no page style; defaults apply"));
    // This flag and the next must be set before the page sets are built below, which read them to
    // choose between a set of their own and the odd one.
    differentFirstPage_ =
        boolOf(either(text, kDifferentFirstPageOverride, style ? style->differentFirstPage() : nullptr));
    differentOddAndEven_ =
        boolOf(either(text, kDifferentOddAndEvenPagesOverride, style ? style->differentOddAndEven() : nullptr));
    numberType_ = static_cast<std::int32_t>(
        integerOf(either(text, kPageNumberTypeOverride, style ? style->numberType() : nullptr)));
    marginsAndOrientation_ = objectCast<const TQPageMarginsAndOrientation>(
        either(text, kMarginsAndOrientationOverride, style ? style->marginsAndOrientation().get() : nullptr));
    // Tests the result of the cast, so an override the cast rejects also ends at the defaults and
    // not at the style's value.
    if (!marginsAndOrientation_) marginsAndOrientation_ = TQPageMarginsAndOrientation::defaultMarginsAndOrientation();

    // The plain attributes are made only for a part the style does not give, once.
    Ref<const TQSpreadPartAttributes> plain;
    // Lays the text's overrides from one key group over the style's part, or over the plain one.
    // Each kind of page passes its own keys, so an override for odd pages does not reach an even
    // set built separately.
    auto part = [&](const Ref<const TQSpreadPartAttributes>& styled, const TQAttributeKeyGroup& keys) {
        if (!styled && !plain) plain = makeRef<TQSpreadPartAttributes>();
        return (styled ? styled : plain)->spreadPartAttributesBySettingAttributesFromDictionary(keys, text);
    };
    // Must come first, since the even and first-page sets may become this same object. In that
    // case their own style parts and overrides are not looked at.
    oddAttributes_ = part(style ? style->oddAttributes() : nullptr, allOddAttributesOverrides());
    evenAttributes_ = differentOddAndEven_
                          ? part(style ? style->evenAttributes() : nullptr, allEvenAttributesOverrides())
                          : oddAttributes_;
    firstAttributes_ = differentFirstPage_
                           ? part(style ? style->firstAttributes() : nullptr, allFirstPageAttributesOverrides())
                           : oddAttributes_;
    pageNumberingRestartOn_ = boolOf(text.rawObjectForKey(kPageNumberingRestartOn));
    pageNumberingRestartOrigin_ = integerOf(text.rawObjectForKey(kPageNumberingRestartOrigin), 1);
    pageRangeStartsOn_ = static_cast<std::int32_t>(integerOf(text.rawObjectForKey(kPageRangeStartOn)));
}

// The pointer is borrowed from this object's references. Different page types can return the same
// pointer when their sets are shared, so it does not identify the type.
const TQSpreadPartAttributes* TQEffectivePageAttributesConcrete::spreadPartAttributes(int pageType) const {
    switch (pageType) {
    case 0: return firstAttributes_.get();
    case 1: return oddAttributes_.get();
    case 2: return evenAttributes_.get();
    default: return nullptr;
    }
}

}  // namespace kavrit
