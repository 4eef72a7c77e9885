#pragma once
// One page of a page range as layout plans it, independent of its content: the page bounds, the
// margins after limiting (10 points of content are always left), which side of a spread it is,
// its number and the strings made from it, its kind (0 first page of its range, 1 odd, 2 even),
// the spread-part attributes of that kind (with the header or footer being edited in place
// laid over the odd-page keys), the floating elements placed on it, and its header and footer,
// which it lays out on demand with the single-frame engine and caches. A cached header or footer
// is laid out again when its text shows the page total and the total changed, or when it mentions
// autotitles and the autotitle map no longer approves the headings it was made with. Header and
// footer heights are at most a third of the content height.
//
// Page models are made by page ranges (TQPageMap.h) and kept across layout runs while their range
// stays; a page with an override is a private copy (initWithNewPageModel). Geometry: page models
// work in unflipped page coordinates (origin bottom left). A page model is used by one thread at
// a time (the layout's, then the one that renders the plan).

#include "layout/TQEffectiveSectionAttributesConcrete.h"
#include "layout/TQWrappableInlines.h"

#include "strikes/TQHooterColumn.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQLayoutProcessOwner;

using TQPlannedFloatingElements = std::vector<Ref<TQPlannedFloatingElement>>;

// Page kinds (pageType).
enum TQPageTypeValue : int { kTQPageTypeFirst = 0, kTQPageTypeOdd = 1, kTQPageTypeEven = 2 };

// What laying out a header or footer needs: the document as variable provider and layout owner,
// its page total, and the autotitle map (the same object answers both autotitle interfaces;
// either may be null).
struct TQHooterGenerationContext {
    const TQTextVariableProvider* variableProvider = nullptr;
    const TQLayoutProcessOwner* layoutOwner = nullptr;
    std::uint64_t totalNumberOfPages = 0;
    TQAutotitleResolver* autotitleResolver = nullptr;
    TQAutotitleHooterResolver* autotitleHooterResolver = nullptr;
};

// The header and footer space of a page (getHasHeader:adjustedHeaderHeight:...).
struct TQHooterSpace {
    bool hasHeader = false;
    double headerHeight = 0;
    bool hasFooter = false;
    double footerHeight = 0;
};

// What each page model counts; tests and benchmarks read it.
struct TQPageModelCounters {
    std::uint64_t hootersLaidOut = 0;
};

class TQNewPageModel final : public Object, public TQPageInfoProvider {
public:
    // The first margin' = round(first / (first + second) x limit) - 5 (not below 0, at most
    // limit - 10), the second the rest, so that exactly 10 points remain.
    static void limitMarginsWithLimit(double limit, double& first, double& second);
    // The least width and height of a page's text area.
    static constexpr double kLeastContentExtent = 10;
    // A negative margin becomes 0; each pair limited when the page is narrower (lower) than the
    // pair + kLeastContentExtent.
    static TQPageMargins limitPageMargins(TQPageMargins margins, Size pageSize);

    // initWithPageBounds:margins:rtlBinding:attributes:plannedFloatingElements:indexInPageRange:
    // isFirstPageInRange:
    TQNewPageModel(Rect pageBounds, TQPageMargins margins, bool rtlBinding,
                   Ref<const TQEffectivePageAttributesConcrete> attributes,
                   TQPlannedFloatingElements plannedFloatingElements, std::uint64_t indexInPageRange,
                   bool isFirstPageInRange);
    // initWithNewPageModel: the same page with its number, index and range start; no end
    // offset, total, override or caches.
    explicit TQNewPageModel(const TQNewPageModel& other);

    const Rect& pageBounds() const { return pageBounds_; }
    const TQPageMargins& margins() const { return margins_; }
    bool rtlBinding() const { return rtlBinding_; }
    const Ref<const TQEffectivePageAttributesConcrete>& attributes() const { return attributes_; }
    const TQPlannedFloatingElements& plannedFloatingElements() const { return plannedFloatingElements_; }
    void setPlannedFloatingElements(TQPlannedFloatingElements elements) {
        plannedFloatingElements_ = std::move(elements);
    }
    Size contentBoundsSize() const { return contentBoundsSize_; }
    std::uint64_t pageIndex() const { return pageIndex_; }
    void setPageIndex(std::uint64_t index) { pageIndex_ = index; }
    std::uint64_t indexInPageRange() const { return indexInPageRange_; }
    void setIndexInPageRange(std::uint64_t index) { indexInPageRange_ = index; }
    std::int64_t pageNumber() const { return pageNumber_; }
    // A new number clears the header and footer caches, the number string and the spread part.
    void setPageNumber(std::int64_t number);
    std::uint64_t pageRangeStart() const { return pageRangeStart_; }
    void setPageRangeStart(std::uint64_t start) { pageRangeStart_ = start; }
    bool isFirstPageInRange() const { return isFirstPageInRange_; }
    std::uint64_t nextPageLogicalOffset() const { return nextPageLogicalOffset_; }
    void setNextPageLogicalOffset(std::uint64_t offset) { nextPageLogicalOffset_ = offset; }
    std::uint64_t pageTotal() const { return pageTotal_; }
    std::int32_t numberType() const { return attributes_ ? attributes_->numberType() : 0; }
    bool isLandscape() const;
    bool hasHeaderOverride() const { return hooterOverride_ && hooterIsHeader_; }
    bool hasFooterOverride() const { return hooterOverride_ && !hooterIsHeader_; }
    const Ref<const AttributedString>& hooterOverride() const { return hooterOverride_; }

    // ---- the page
    // Unflipped: x the outer margin on a left-hand page of facing pages, else the inner (left)
    // one; y the bottom margin; both rounded. Left-hand: an even number with left binding, an odd
    // one with right binding.
    Rect calcContentBounds() const;
    int pageType() const;
    bool isOddPage() const { return (pageNumber_ & 1) != 0; }
    // Null without attributes.
    Ref<const TQSpreadPartAttributes> spreadPartAttributes() const;
    QString getPageNumberString() const override;
    QString getTotalPageNumberString() const override { return getTotalPageNumberStringWithTotal(pageTotal_); }
    // The number of the document's last page if numbering runs on from here.
    QString getTotalPageNumberStringWithTotal(std::uint64_t total) const;
    TQHooterSpace getHooterSpace() const;

    // The header (footer) frame laid out at the content width, from the cache when it still
    // holds; null without attributes. The frame is shared with every rendered page made from it.
    Ref<TQHooterColumn> generateHeader(const TQHooterGenerationContext& context);
    Ref<TQHooterColumn> generateFooter(const TQHooterGenerationContext& context);
    // Clears both caches and the spread part; the text is kept (null: no override).
    void setHooterOverride(Ref<const AttributedString> text, bool hooterIsHeader, double hooterHeight);
    // An override of the kind, else NO past index 1 of the range, else the spread part's flag
    // (indexes 0 and 1 both count).
    bool isFirstPageShowingHooter(bool header) const;
    void clearHeaderAndFooterCache();

    const TQPageModelCounters& counters() const { return counters_; }
    QString className() const override { return QStringLiteral("TQNewPageModel"); }
    QString description() const override;

private:
    struct HooterCache {
        Ref<TQHooterColumn> column;
        bool containsPageTotal = false;
        std::uint64_t lastPageTotal = 0;
        bool containsAutotitles = false;
        TQAutotitleHooterHeadings headings;
    };
    Ref<TQHooterColumn> generateHooter(const TQHooterGenerationContext& context, bool footer);

    Rect pageBounds_;
    TQPageMargins margins_;
    bool rtlBinding_;
    TQPlannedFloatingElements plannedFloatingElements_;
    Ref<const TQEffectivePageAttributesConcrete> attributes_;
    std::int64_t pageNumber_ = 0;
    std::uint64_t pageTotal_ = 0;
    std::uint64_t pageIndex_ = 0;
    std::uint64_t indexInPageRange_;
    std::uint64_t pageRangeStart_ = 0;
    bool isFirstPageInRange_;
    std::uint64_t nextPageLogicalOffset_ = 0;
    Ref<const AttributedString> hooterOverride_;
    bool hooterIsHeader_ = false;
    double hooterHeight_ = 0;
    Size contentBoundsSize_;
    HooterCache header_, footer_;
    mutable QString cachePageNumberString_;
    mutable bool cachePageNumberStringValid_ = false;
    mutable Ref<const TQSpreadPartAttributes> cacheSpreadPartAttributes_;
    TQPageModelCounters counters_;
};

}  // namespace kavrit
