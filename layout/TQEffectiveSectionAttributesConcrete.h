#pragma once
// The layout's section and page attributes behind the model's TQEffectiveSectionAttributes and
// TQEffectivePageAttributes (model/strings/TQLayoutServices.h): a section's style or a page range's
// page style resolved with the overrides at its start (the override when present, else the style's
// value, else a fixed default).
//
// Section: adjustAndLimitForFrameWidth fits the columns into a frame in whole points: columns of at
// least 5 points (the gutter shrinks first, then columns are dropped), gutters taking up the
// rounding; a frame narrower than 5 points is logged and gets one column of 5. The column
// geometry and the note dividers are set by the column provider while it lays out the section;
// everything else is immutable.
//
// Page: with different odd and even pages off, the even attributes are the odd attributes object
// itself; without a different first page, so are the first-page attributes. Immutable.

#include "model/strings/TQLayoutServices.h"

#include "model/styles/TQLineNumberingAttributes.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/vocabulary/TQBackgroundColor.h"

#include "base/archive/TQColorValue.h"

#include <cstdint>

namespace kavrit {

class TQEffectiveSectionAttributesConcrete final : public TQEffectiveSectionAttributes {
public:
    static constexpr double kMinimumColumnWidth = 5;

    // initWithTextAttributes:
    explicit TQEffectiveSectionAttributesConcrete(const Dictionary& textAttributes);

    std::uint64_t columnCount() const { return columnCount_; }
    bool balanceColumns() const { return balanceColumns_; }
    double gutterWidth() const { return gutterWidth_; }
    std::int32_t gutterLineType() const { return gutterLineType_; }
    const Ref<const TQColorValue>& gutterLineColor() const { return gutterLineColor_; }
    double gutterLineWidth() const { return gutterLineWidth_; }
    double gutterLineTopDistance() const { return gutterLineTopDistance_; }
    double gutterLineBottomDistance() const { return gutterLineBottomDistance_; }
    const Ref<const TQBackgroundColor>& backgroundColor() const { return backgroundColor_; }
    double spaceAboveColumn() const { return spaceAboveColumn_; }
    const Ref<const TQLineNumberingAttributes>& lineNumberAttributes() const { return lineNumberAttributes_; }
    std::int64_t lineNumberingStartAt() const { return lineNumberingStartAt_; }
    std::int32_t columnOrder() const { return columnOrder_; }
    bool isBibliographySection() const { return isBibliographySection_; }
    std::int32_t sectionStartOn() const { return sectionStartOn_; }
    std::uint64_t calculatedColumnWidth() const { return calculatedColumnWidth_; }

    // The column width for a frame of the width (points), with the column count and gutter set.
    std::uint64_t adjustAndLimitForFrameWidth(double frameWidth);

    // The note dividers (the layout's divider objects), set by the column provider.
    const ObjectRef& footnoteDivider() const { return footnoteDivider_; }
    const ObjectRef& bottomnoteDivider() const { return bottomnoteDivider_; }
    const ObjectRef& endnoteDivider() const { return endnoteDivider_; }
    void setFootnoteDivider(ObjectRef divider) { footnoteDivider_ = std::move(divider); }
    void setBottomnoteDivider(ObjectRef divider) { bottomnoteDivider_ = std::move(divider); }
    void setEndnoteDivider(ObjectRef divider) { endnoteDivider_ = std::move(divider); }

private:
    std::uint64_t columnCount_ = 1;
    bool balanceColumns_ = false;
    double gutterWidth_ = 0;
    std::int32_t gutterLineType_ = 0;
    Ref<const TQColorValue> gutterLineColor_;
    double gutterLineWidth_ = 0;
    double gutterLineTopDistance_ = 0;
    double gutterLineBottomDistance_ = 0;
    Ref<const TQBackgroundColor> backgroundColor_;
    double spaceAboveColumn_ = 0;
    Ref<const TQLineNumberingAttributes> lineNumberAttributes_;
    std::int64_t lineNumberingStartAt_ = 1;
    std::int32_t columnOrder_ = 0;
    bool isBibliographySection_ = false;
    std::int32_t sectionStartOn_ = 0;
    std::uint64_t calculatedColumnWidth_ = 0;
    ObjectRef footnoteDivider_, bottomnoteDivider_, endnoteDivider_;
};

class TQEffectivePageAttributesConcrete final : public TQEffectivePageAttributes {
public:
    // initWithPageAttributes:
    explicit TQEffectivePageAttributesConcrete(const Dictionary& pageAttributes);
    static Ref<const TQEffectivePageAttributesConcrete> effectivePageAttributesWithDictionary(const Dictionary& d) {
        return makeRef<TQEffectivePageAttributesConcrete>(d);
    }

    bool differentFirstPage() const override { return differentFirstPage_; }
    bool differentOddAndEven() const override { return differentOddAndEven_; }
    std::int32_t numberType() const override { return numberType_; }
    const Ref<const TQPageMarginsAndOrientation>& marginsAndOrientation() const { return marginsAndOrientation_; }
    Ref<const TQPageMarginsAndOrientation> marginsAndOrientationValue() const override {
        return marginsAndOrientation_;
    }
    bool pageNumberingRestartOn() const override { return pageNumberingRestartOn_; }
    std::int64_t pageNumberingRestartOrigin() const override { return pageNumberingRestartOrigin_; }
    std::int32_t pageRangeStartsOn() const override { return pageRangeStartsOn_; }
    const Ref<const TQSpreadPartAttributes>& oddAttributes() const { return oddAttributes_; }
    const Ref<const TQSpreadPartAttributes>& evenAttributes() const { return evenAttributes_; }
    const Ref<const TQSpreadPartAttributes>& firstAttributes() const { return firstAttributes_; }
    // 0 first, 1 odd, 2 even; nothing for other values.
    const TQSpreadPartAttributes* spreadPartAttributes(int pageType) const;
    ObjectRef spreadPartAttributesForPageType(int pageType) const override { return spreadPartAttributes(pageType); }

private:
    bool differentFirstPage_ = false;
    bool differentOddAndEven_ = false;
    std::int32_t numberType_ = 0;
    Ref<const TQPageMarginsAndOrientation> marginsAndOrientation_;
    bool pageNumberingRestartOn_ = false;
    std::int64_t pageNumberingRestartOrigin_ = 1;
    std::int32_t pageRangeStartsOn_ = 0;
    Ref<const TQSpreadPartAttributes> oddAttributes_, evenAttributes_, firstAttributes_;
};

}  // namespace kavrit
