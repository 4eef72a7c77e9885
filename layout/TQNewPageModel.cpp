/*
 * Limits a page's margins, derives the content box and page kind from them and the page number,
 * and lays out the header and footer on demand. The page number picks the kind, the kind picks the
 * spread part, and the spread part supplies the header and footer text, flags and heights. Each
 * result is cached, so a setter that changes an input must drop what was derived from it. Page
 * number, page total and next page offset must be set before a header or footer is laid out,
 * because the layout reads them back through this object.
 */
#include "layout/TQNewPageModel.h"

#include "layout/TQLayoutStringAdditions.h"
#include "layout/TQLineProvider.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/strings/TQModelString.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"

#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

// Shares out the limit in the ratio of the two margins, then takes half of the 10 content points
// from the first. With limit 100 and margins 60 and 60, the first is round(50) - 5 = 45 and the
// second 100 - 55 = 45. With 100 and 0, 95 would leave too little, so the first is cut to 90 and
// the second becomes 0.
void TQNewPageModel::limitMarginsWithLimit(double limit, double& first, double& second) {
    const double sum = first + second;
    double f = sum > 0 ? std::round(first / sum * limit) - 5 : 0;
    // Written as a negated comparison so that a NaN, which infinite margins give, also ends as 0.
    if (!(f >= 0)) f = 0;
    if (limit < f + 10) f = limit - 10;
    first = f;
    second = limit - (f + 10);
}

TQPageMargins TQNewPageModel::limitPageMargins(TQPageMargins margins, Size pageSize) {
    // A negative (or unordered) margin would put the content beside the paper: none is less than 0.
    for (double* m : {&margins.top, &margins.innerOrLeft, &margins.bottom, &margins.outerOrRight})
        if (!(*m >= 0)) *m = 0;
    if (pageSize.width < margins.innerOrLeft + margins.outerOrRight + kLeastContentExtent)
        limitMarginsWithLimit(pageSize.width, margins.innerOrLeft, margins.outerOrRight);
    if (pageSize.height < margins.top + margins.bottom + kLeastContentExtent)
        limitMarginsWithLimit(pageSize.height, margins.top, margins.bottom);
    return margins;
}

TQNewPageModel::TQNewPageModel(Rect pageBounds, TQPageMargins margins, bool rtlBinding,
                               Ref<const TQEffectivePageAttributesConcrete> attributes,
                               TQPlannedFloatingElements plannedFloatingElements, std::uint64_t indexInPageRange,
                               bool isFirstPageInRange)
    : pageBounds_(pageBounds), margins_(limitPageMargins(margins, pageBounds.size)), rtlBinding_(rtlBinding),
      plannedFloatingElements_(std::move(plannedFloatingElements)), attributes_(std::move(attributes)),
      indexInPageRange_(indexInPageRange), isFirstPageInRange_(isFirstPageInRange) {
    // Uses the limited margins_, not the constructor argument. Bounds and margins have no setter,
    // so this size stays right for the life of the page.
    contentBoundsSize_ = {std::round(pageBounds_.size.width - (margins_.innerOrLeft + margins_.outerOrRight)),
                          std::round(pageBounds_.size.height - (margins_.top + margins_.bottom))};
}

// End offset, total, override, caches and counters start at their defaults, so an override set on
// the copy leaves the source page as it was. The attributes and floating elements are shared by
// reference.
TQNewPageModel::TQNewPageModel(const TQNewPageModel& other)
    : Object(), TQPageInfoProvider(), pageBounds_(other.pageBounds_), margins_(other.margins_),
      rtlBinding_(other.rtlBinding_), plannedFloatingElements_(other.plannedFloatingElements_),
      attributes_(other.attributes_), pageNumber_(other.pageNumber_), pageIndex_(other.pageIndex_),
      indexInPageRange_(other.indexInPageRange_), pageRangeStart_(other.pageRangeStart_),
      isFirstPageInRange_(other.isFirstPageInRange_), contentBoundsSize_(other.contentBoundsSize_) {}

bool TQNewPageModel::isLandscape() const {
    return attributes_ && attributes_->marginsAndOrientation() &&
           attributes_->marginsAndOrientation()->landscapeOrientation();
}

void TQNewPageModel::setPageNumber(std::int64_t number) {
    // An equal number keeps the laid-out header and footer. A different one can change the page
    // kind, and with it the spread part, as well as the number shown in the text, so everything
    // derived from it goes.
    if (number == pageNumber_) return;
    pageNumber_ = number;
    clearHeaderAndFooterCache();
    cachePageNumberStringValid_ = false;
    cachePageNumberString_.clear();
    cacheSpreadPartAttributes_ = nullptr;
}

Rect TQNewPageModel::calcContentBounds() const {
    const bool even = (pageNumber_ & 1) == 0;
    const bool leftHand = rtlBinding_ ? !even : even;
    // With facing pages and left binding, page 4 is a left-hand page and starts at the outer
    // margin, page 5 at the inner one; right binding swaps them.
    const double x = margins_.facingPages && leftHand ? margins_.outerOrRight : margins_.innerOrLeft;
    return {{std::round(x), std::round(margins_.bottom)}, contentBoundsSize_};
}

int TQNewPageModel::pageType() const {
    if (!attributes_) return kTQPageTypeOdd;
    // The first-page kind wins over parity: page 4 opening its range gives first, not even, if the
    // attributes ask for a different first page. An even page counts as odd unless odd and even
    // differ.
    if (isFirstPageInRange_ && attributes_->differentFirstPage()) return kTQPageTypeFirst;
    if (isOddPage()) return kTQPageTypeOdd;
    return attributes_->differentOddAndEven() ? kTQPageTypeEven : kTQPageTypeOdd;
}

Ref<const TQSpreadPartAttributes> TQNewPageModel::spreadPartAttributes() const {
    if (cacheSpreadPartAttributes_ || !attributes_) return cacheSpreadPartAttributes_;
    Ref<const TQSpreadPartAttributes> part(attributes_->spreadPartAttributes(pageType()));
    // The override is written under the odd-page keys whatever the kind of this page, and goes
    // into a derived part, which is then cached in place of the plain one.
    if (part && hooterOverride_) {
        Dictionary overrides;
        overrides.setObjectForKey(hooterOverride_, hooterIsHeader_ ? kOddHeaderTextOverride : kOddFooterTextOverride);
        overrides.setObjectForKey(TQFloat::floatWithNumber(hooterHeight_),
                                  hooterIsHeader_ ? kOddHeaderHeightOverride : kOddFooterHeightOverride);
        part = part->spreadPartAttributesBySettingAttributesFromDictionary(allOddAttributesOverrides(), overrides);
    }
    cacheSpreadPartAttributes_ = part;
    return part;
}

QString TQNewPageModel::getPageNumberString() const {
    // Validity is a separate flag, so an empty string also counts as cached.
    if (!cachePageNumberStringValid_) {
        cachePageNumberString_ = TQPageNumberType::pageNumberStringWithPageNumber(pageNumber_, numberType());
        cachePageNumberStringValid_ = true;
    }
    return cachePageNumberString_;
}

QString TQNewPageModel::getTotalPageNumberStringWithTotal(std::uint64_t total) const {
    // Page number 5 at index 2 of 10 pages gives 5 + 10 - 2 - 1 = 12. The casts keep the
    // arithmetic signed, so a small total cannot wrap around.
    const std::int64_t last = pageNumber_ + std::int64_t(total) - std::int64_t(pageIndex_) - 1;
    return TQPageNumberType::pageNumberStringWithPageNumber(last, numberType());
}

TQHooterSpace TQNewPageModel::getHooterSpace() const {
    TQHooterSpace space;
    const Ref<const TQSpreadPartAttributes> part = spreadPartAttributes();
    if (!part) return space;
    const double third = contentBoundsSize_.height / 3;
    // A missing height counts as 0; with a content height of 600, no header or footer gets more
    // than 200.
    auto height = [third](const Ref<const TQFloat>& value) { return std::min(value ? value->number() : 0.0, third); };
    if (part->hasHeader() && part->hasHeader()->boolValue()) {
        space.hasHeader = true;
        space.headerHeight = height(part->headerHeight());
    }
    if (part->hasFooter() && part->hasFooter()->boolValue()) {
        space.hasFooter = true;
        space.footerHeight = height(part->footerHeight());
    }
    return space;
}

Ref<TQHooterColumn> TQNewPageModel::generateHeader(const TQHooterGenerationContext& context) {
    return generateHooter(context, false);
}

Ref<TQHooterColumn> TQNewPageModel::generateFooter(const TQHooterGenerationContext& context) {
    return generateHooter(context, true);
}

Ref<TQHooterColumn> TQNewPageModel::generateHooter(const TQHooterGenerationContext& context, bool footer) {
    HooterCache& cache = footer ? footer_ : header_;
    // Stored before the cache is tested, because getTotalPageNumberString reads it, also during
    // the layout below.
    pageTotal_ = context.totalNumberOfPages;
    if (cache.column) {
        // A new total matters only to text that shows it. Autotitles are checked against the
        // current next page offset, and without a resolver the cached column stands.
        if (cache.containsPageTotal && cache.lastPageTotal != context.totalNumberOfPages)
            cache.column = nullptr;
        else if (cache.containsAutotitles && context.autotitleHooterResolver &&
                 !context.autotitleHooterResolver->approveTitlesForOffset(cache.headings, nextPageLogicalOffset_))
            cache.column = nullptr;
        if (cache.column) return cache.column;
    }
    const Ref<const TQSpreadPartAttributes> part = spreadPartAttributes();
    if (!part) return nullptr;
    const Ref<const AttributedString>& stored = footer ? part->footerText() : part->headerText();
    // Works on a copy, because the next step clears caches in the attributes and the stored text
    // belongs to the spread part. Missing text still gives a column, laid out from an empty
    // string.
    auto text = stored ? makeRef<AttributedString>(*stored) : makeRef<AttributedString>();
    clearCachesInAttributes(*text);

    TQAutotitleHooterResolver* titles = context.autotitleHooterResolver;
    // Must be paired with exitReferenceState after the layout, whose result tells whether headings
    // have to be kept for the later approval check.
    if (titles) titles->enterReferenceStateForOffset(nextPageLogicalOffset_, this);
    TQLineProviderImp provider({
        .text = text,
        .layoutOwner = context.layoutOwner,
        .variableProvider = context.variableProvider,
        .autotitleResolver = context.autotitleResolver,
        .doAutotitlesInTables = true,
        .baseTextLocationForLines = TQTextLocationMakePlain(0),
    });
    TQSingleFrameLayoutEngine engine(contentBoundsSize_.width, &provider, this);
    engine.runLayout(nullptr);
    cache.containsAutotitles = titles && titles->exitReferenceState();
    if (cache.containsAutotitles) cache.headings = titles->writeTitlesForOffset(nextPageLogicalOffset_);

    const double height = engine.frameHeight();
    TQWrappableInlines inlines = engine.renderedWrappableInlines();
    Ref<TQStrike> strike = engine.buildFrameStrike();
    cache.column = makeRef<TQHooterColumn>(Rect{{0, 0}, {contentBoundsSize_.width, height}}, std::move(strike),
                                           std::move(inlines), 0);
    cache.column->setIsFooter(footer);
    cache.containsPageTotal = containesTotalNumberOfPagesCharacter(*text);
    cache.lastPageTotal = context.totalNumberOfPages;
    ++counters_.hootersLaidOut;
    return cache.column;
}

void TQNewPageModel::setHooterOverride(Ref<const AttributedString> text, bool hooterIsHeader, double hooterHeight) {
    clearHeaderAndFooterCache();
    hooterOverride_ = std::move(text);
    hooterIsHeader_ = hooterIsHeader;
    hooterHeight_ = hooterHeight;
    // spreadPartAttributes returns its cache first, so without this reset the next layout would
    // still use the previous text and height.
    cacheSpreadPartAttributes_ = nullptr;
}

bool TQNewPageModel::isFirstPageShowingHooter(bool header) const {
    // Tested before the index, so a page with an override answers true wherever it lies in the
    // range. An override of the other kind does not count here.
    if (header ? hasHeaderOverride() : hasFooterOverride()) return true;
    if (indexInPageRange_ > 1) return false;
    const Ref<const TQSpreadPartAttributes> part = spreadPartAttributes();
    if (!part) return false;
    const TQBool* flag = header ? part->hasHeader() : part->hasFooter();
    return flag && flag->boolValue();
}

void TQNewPageModel::clearHeaderAndFooterCache() {
    header_ = {};
    footer_ = {};
}

QString TQNewPageModel::description() const {
    return TQFormat(QStringLiteral("<TQNewPageModel page %1 index %2 (%3 in range at %4) next %5>"), pageNumber_,
                    pageIndex_, indexInPageRange_, pageRangeStart_, nextPageLogicalOffset_);
}

}  // namespace kavrit
