// Page models (margins, content bounds, kinds, headers and their caches), page ranges, the page
// map across edits and the page provider's private copies.

#include "layout/TQNewPageModel.h"
#include "layout/TQPageMap.h"

#include "shaping/TQFontManager.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTextModel.h"
#include "model/content/tests/GraphicsTestSupport.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Page attributes: the default page style with the overrides given.
Ref<Dictionary> pageAttributes(std::initializer_list<std::pair<QString, ObjectRef>> overrides = {}) {
    // The default page style goes in before the overrides, so the lookups always have a style
    // beneath them and a test names just the entries it is about.
    auto d = Dictionary::make();
    d->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
    for (const auto& [key, value] : overrides) d->setObjectForKey(value, key);
    return d;
}

// The arguments run top, bottom, outer, inner, while the brace lists for TQPageMargins in these
// tests run facing, top, inner, bottom, outer. Values copied from one form to the other have to be
// reordered.
ObjectRef margins(bool facing, bool landscape, double top, double bottom, double outer, double inner) {
    return makeRef<TQPageMarginsAndOrientation>(facing, landscape, top, bottom, outer, inner);
}

Ref<const TQEffectivePageAttributesConcrete> effective(const Dictionary& d) {
    return makeRef<TQEffectivePageAttributesConcrete>(d);
}

// The paper is always 612 by 792 at the origin, so expected numbers below can be worked out from
// the margins alone. An index in the range of 0 also sets the constructor's last flag. Number and
// index are independent here: a test that wants the third page of a plain range has to pass both 3
// and 2.
Ref<TQNewPageModel> page(const Dictionary& attributes, TQPageMargins m, bool rtl = false, std::int64_t number = 1,
                         std::uint64_t indexInRange = 0) {
    auto p = makeRef<TQNewPageModel>(Rect{{0, 0}, {612, 792}}, m, rtl, effective(attributes),
                                     TQPlannedFloatingElements{}, indexInRange, indexInRange == 0);
    // The constructor takes no page number, so it is set before the page is handed out; left or
    // right side, page kind and number string are all checked against it.
    p->setPageNumber(number);
    return p;
}

TEST(PageModel, MarginsLeaveTenPointsOfContent) {
    // In each row that gets limited the two results and the width differ by exactly ten: 612 - 345
    // - 257 = 10 and 100 - 90 - 0 = 10. The 8 point page keeps the rule by letting the first
    // margin go below zero, 8 - (-2) - 0 = 10, so a limited margin may be negative. Margins that
    // already leave ten points or more come back as they were, apart from negative ones, which
    // become 0.
    struct Case {
        const char* name;
        double width, first, second, limitedFirst, limitedSecond;
    } cases[] = {
        {"400 and 300 on 612", 612, 400, 300, 345, 257},        {"fitting margins stay", 612, 72, 72, 72, 72},
        {"one margin wider than the page", 100, 500, 0, 90, 0}, {"both zero on a tiny page", 8, 0, 0, -2, 0},
        {"negative margins become 0", 612, -1000, -20, 0, 0},
    };
    for (const Case& c : cases) {
        const TQPageMargins m = TQNewPageModel::limitPageMargins({false, 10, c.first, 10, c.second}, {c.width, 792});
        EXPECT_EQ(m.innerOrLeft, c.limitedFirst) << c.name;
        EXPECT_EQ(m.outerOrRight, c.limitedSecond) << c.name;
    }
    // The same 400 and 300 given to a page are limited on the way: the content starts at x = 345,
    // not 400, and is 10 wide. The height is 792 - 90 - 90 = 612.
    const Ref<TQNewPageModel> p = page(*pageAttributes(), {false, 90, 400, 90, 300});
    EXPECT_EQ(p->contentBoundsSize().width, 10);
    EXPECT_EQ(p->calcContentBounds(), (Rect{{345, 90}, {10, 612}}));
}

TEST(PageModel, HeaderHeightIsAtMostAThirdAndShowsOnTheFirstTwoPages) {
    // Just the odd entries are set. Without the different-first-page and odd-and-even overrides
    // every page is of kind 1, so these entries also serve the page numbered 2 below.
    const Ref<Dictionary> a = pageAttributes({{kOddHeaderVisibleOverride, ObjectRef(TQBool::yes())},
                                              {kOddHeaderHeightOverride, TQFloat::floatWithNumber(500)},
                                              {kOddFooterVisibleOverride, ObjectRef(TQBool::yes())},
                                              {kOddFooterHeightOverride, TQFloat::floatWithNumber(30)}});
    const Ref<TQNewPageModel> p = page(*a, {false, 90, 72, 90, 72});
    const TQHooterSpace space = p->getHooterSpace();
    EXPECT_TRUE(space.hasHeader);
    // The 500 asked for is cut to 612 / 3 = 204, while the footer's 30 is under the limit and
    // stays exact.
    EXPECT_DOUBLE_EQ(space.headerHeight, 612.0 / 3);
    EXPECT_TRUE(space.hasFooter);
    EXPECT_EQ(space.footerHeight, 30);
    EXPECT_TRUE(p->isFirstPageShowingHooter(true));
    EXPECT_TRUE(page(*a, {}, false, 2, 1)->isFirstPageShowingHooter(true)) << "index 1 counts as the first page";
    EXPECT_FALSE(page(*a, {}, false, 3, 2)->isFirstPageShowingHooter(true));
    // This page has neither header nor footer visible, so being the first page of its range is not
    // enough.
    EXPECT_FALSE(page(*pageAttributes(), {})->isFirstPageShowingHooter(false));
}

TEST(PageModel, FacingPagesPutTheLeftHandPageAtTheOuterMargin) {
    const TQPageMargins m{true, 90, 100, 90, 50};  // inner 100, outer 50
    struct Case {
        bool rtl;
        std::int64_t number;
        // Left to right, even numbers are left-hand pages: page 2 starts at the outer margin, 50,
        // and page 3 at the inner one, 100. Right to left swaps the two. The page number decides
        // the side, since the index in the range is 0 in all four cases.
        double x;
    } cases[] = {{false, 2, 50}, {false, 3, 100}, {true, 3, 50}, {true, 2, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(page(*pageAttributes(), m, c.rtl, c.number)->calcContentBounds().origin.x, c.x)
            << "rtl " << c.rtl << " page " << c.number;
    // With the facing flag off, the same margins on the same even page give 100, the inner-or-left
    // value.
    EXPECT_EQ(page(*pageAttributes(), {false, 90, 100, 90, 50}, false, 2)->calcContentBounds().origin.x, 100)
        << "single-sided pages keep the left margin";
}

TEST(PageModel, PageTypesAndNumberStrings) {
    const Ref<Dictionary> plain = pageAttributes();
    // With neither override set, the first page and the even pages are of kind 1 as well.
    for (std::int64_t n = 1; n <= 4; ++n) EXPECT_EQ(page(*plain, {}, false, n, n - 1)->pageType(), 1) << n;
    // With both overrides on, the first page is kind 0 although its number is odd, so the
    // first-page rule comes before the odd and even one. Page 2 is then kind 2 and page 3 kind 1.
    const Ref<Dictionary> both = pageAttributes({{kDifferentFirstPageOverride, ObjectRef(TQBool::yes())},
                                                 {kDifferentOddAndEvenPagesOverride, ObjectRef(TQBool::yes())}});
    EXPECT_EQ(page(*both, {}, false, 1, 0)->pageType(), 0);
    EXPECT_EQ(page(*both, {}, false, 2, 1)->pageType(), 2);
    EXPECT_EQ(page(*both, {}, false, 3, 2)->pageType(), 1);
    const Ref<TQNewPageModel> p = page(*plain, {}, false, 3, 2);
    // The total is derived from index and number together: index 2 of 10 pages leaves 7 pages
    // after this one, and number 3 plus 7 gives "10".
    p->setPageIndex(2);
    EXPECT_EQ(p->getPageNumberString(), "3");
    EXPECT_EQ(p->getTotalPageNumberStringWithTotal(10), "10") << "numbering runs on to the last page";
    // The string "3" was asked for above and is cached by now, so this call has to invalidate it.
    p->setPageNumber(7);
    EXPECT_EQ(p->getPageNumberString(), "7") << "a new number drops the cached string";
    // Number and index are set after construction, so a copy has to carry them over explicitly;
    // the page provider's private copies depend on that.
    const auto copy = makeRef<TQNewPageModel>(*p);
    EXPECT_EQ(copy->pageNumber(), 7);
    EXPECT_EQ(copy->pageIndex(), 2u);
}

class PageModelHooters : public ::testing::Test {
protected:
    void SetUp() override {
        // Laying out a header needs a real font. The check uses the PostScript name, while the
        // style below asks for the same font by family and face. Skipping in SetUp keeps the test
        // body from running at all.
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")))
            GTEST_SKIP() << "DejaVu Serif is not installed";
    }
    // One attribute dictionary covers the whole string, including the end-of-text character
    // appended to it, so character style, paragraph style and direction are defined at every
    // position that layout reads.
    static Ref<AttributedString> hooterText(const QString& s) {
        auto a = Dictionary::make();
        a->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                               QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 10, TQColorValue::blackColor()),
                           kCharacterStyleKey);
        a->setObjectForKey(TQParagraphStyle::make(QStringLiteral("h"), QStringLiteral("TQPS-h"), {}, nullptr),
                           xml_paragraph_style);
        a->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
        return makeRef<AttributedString>(s + QChar(char16_t(TQEndOfTextCharacter)), a);
    }
    static Ref<TQNewPageModel> pageWithHeader(const QString& s) {
        return page(*pageAttributes({{kOddHeaderVisibleOverride, ObjectRef(TQBool::yes())},
                                     {kOddHeaderHeightOverride, TQFloat::floatWithNumber(40)},
                                     {kOddHeaderTextOverride, hooterText(s)}}),
                    {false, 90, 72, 90, 72});
    }
};

TEST_F(PageModelHooters, AHeaderWithThePageTotalIsLaidOutAgainWhenTheTotalChanges) {
    // The two headers differ in the 0xF6FF character, and that is what ties the first one's layout
    // to the page total.
    const Ref<TQNewPageModel> total = pageWithHeader(QStringLiteral("Page of ") + QChar(char16_t(0xF6FF)));
    const Ref<TQNewPageModel> plain = pageWithHeader(QStringLiteral("Running head"));
    for (const Ref<TQNewPageModel>& p : {total, plain}) {
        const Ref<TQHooterColumn> first = p->generateHeader({.totalNumberOfPages = 5});
        ASSERT_TRUE(first);
        EXPECT_EQ(first->box().size.width, p->contentBoundsSize().width);
        EXPECT_GT(first->box().size.height, 0);
        EXPECT_FALSE(first->isFooter());
        // Equality here compares the references, so a new column with the same contents would
        // fail.
        EXPECT_EQ(p->generateHeader({.totalNumberOfPages = 5}), first) << "the same total reuses the frame";
    }
    EXPECT_NE(total->generateHeader({.totalNumberOfPages = 6}).get(), nullptr);
    // Two layouts for three calls: one for total 5, none for the repeat, one for total 6. The
    // plain header makes the same three calls and stays at one layout.
    EXPECT_EQ(total->counters().hootersLaidOut, 2u);
    plain->generateHeader({.totalNumberOfPages = 6});
    EXPECT_EQ(plain->counters().hootersLaidOut, 1u);
    // The flag says that the text is for the header, and 40 is its height. The total stays at 6
    // for the next call, so the second layout can come from nothing but the override.
    plain->setHooterOverride(hooterText(QStringLiteral("Edited")), true, 40);
    EXPECT_TRUE(plain->hasHeaderOverride());
    // Only six characters are compared because hooterText appends an end-of-text character to the
    // string.
    EXPECT_EQ(plain->spreadPartAttributes()->headerText()->string().left(6), "Edited");
    plain->generateHeader({.totalNumberOfPages = 6});
    EXPECT_EQ(plain->counters().hootersLaidOut, 2u) << "an override drops the cache";
}

// ---- the page map

ObjectRef floaters(std::initializer_list<std::uint64_t> pages) {
    TQFloatingElementArray elements;
    for (std::uint64_t p : pages) {
        const auto data =
            makeRef<TQImageData>(graphicstest::encoded(graphicstest::picture(8, 6), "png"), QStringLiteral("png"));
        elements.push_back(makeRef<TQFloatingElement>(TQInlineImage::scalingInlineImage(data, MakeSize(80, 60), 0),
                                                      QStringLiteral("FE-%1").arg(p), p, MakePoint(10, 20)));
    }
    return TQFloatingElementsContainer::withAllElements(elements);
}

// Runs the map over ranges starting at the offsets with the page counts given.
void run(TQPageMap& map, const std::vector<std::pair<std::uint64_t, int>>& ranges, const Dictionary& attributes,
         std::uint64_t end) {
    // The order of calls matters: start the iteration, start a range before asking for its pages,
    // and stop once at the end. Stopping is what discards pages and ranges left from an earlier
    // run that this one did not reach. A count of 0 starts a range without taking a page from it.
    map.startPageIteration();
    for (const auto& [offset, pages] : ranges) {
        map.startNewPageRangeAt(offset, attributes);
        for (int i = 0; i < pages; ++i) map.getNextPage(nullptr);
    }
    map.stopPageIteration(end);
}

TEST(PageMap, EditsKeepTheRangesTheyDoNotTouch) {
    TQPageMap map;
    map.setPaperSize({612, 792}, false);
    const Ref<Dictionary> a = pageAttributes();
    run(map, {{0, 2}, {100, 3}, {200, 1}}, *a, 300);
    ASSERT_EQ(map.pageCount(), 6u);
    // The raw pointers serve as identities: the checks below want the same range and page objects
    // to survive an edit, not equal ones made anew. They own nothing, so they may be used only
    // while the map still holds the range.
    TQPageRange* first = map.pageRangeForOffset(0);
    const TQNewPageModel* firstPage = first->pageModels()[0].get();
    TQPageRange* second = map.pageRangeForOffset(100);

    // The arguments are the edited span and the change in length. An insertion has an empty span:
    // five characters at 50 move the ranges at 100 and 200 to 105 and 205.
    map.applyDemage(50, 50, 5);  // typing inside the first range
    EXPECT_EQ(map.pageRangeForOffset(0), first);
    EXPECT_EQ(map.pageRangeForOffset(0)->pageModels()[0].get(), firstPage);
    EXPECT_EQ(map.pageRangeForOffset(105), second) << "later ranges shift";
    EXPECT_FALSE(map.pageRangeForOffset(100));

    // An insertion exactly at a range's start counts as inside it. The range stays at 105 and just
    // the later one moves, from 205 to 206.
    map.applyDemage(105, 105, 1);  // typing at a range's start keeps it where it is
    EXPECT_EQ(map.pageRangeForOffset(105), second);
    EXPECT_TRUE(map.pageRangeForOffset(206)) << "the next range moves";
    // The range starting at 105 lies in the deleted span and goes with its 3 pages. The last range
    // moves from 206 to 196, which leaves 2 + 1 = 3 pages. The pointer in second must not be used
    // from here on.
    map.applyDemage(100, 110, -10);  // a deletion over a range's start removes it
    EXPECT_FALSE(map.pageRangeForOffset(105));
    EXPECT_TRUE(map.pageRangeForOffset(196));
    EXPECT_EQ(map.pageCount(), 3u);

    // The width 612.2 rounds to 612, the size the map already has, so pages are not thrown away
    // over a fraction of a point.
    map.setPaperSize({612.2f, 792}, false);
    EXPECT_EQ(map.pageCount(), 3u) << "the same rounded paper keeps every range";
    map.setPaperSize({612, 792}, true);
    EXPECT_EQ(map.pageCount(), 0u) << "a new binding drops all";
    // Each side is raised to at least 10, the same ten points that margin limiting leaves for
    // content.
    EXPECT_EQ(TQPageMap::calculatePageBoundsWithPaperSize({5, 5}), (Rect{{0, 0}, {10, 10}}));
}

TEST(PageMap, NumbersLookupsAndRestarts) {
    TQPageMap map;
    map.setPaperSize({612, 792}, false);
    // The restart is a property of the range's attributes: its first page takes the origin, 10,
    // whatever number came before.
    const Ref<Dictionary> restart = pageAttributes(
        {{kPageNumberingRestartOn, ObjectRef(TQBool::yes())}, {kPageNumberingRestartOrigin, Number::withInt(10)}});
    map.startPageIteration();
    map.startNewPageRangeAt(0, *pageAttributes());
    map.getNextPage(nullptr);
    map.getNextPage(nullptr);
    map.startNewPageRangeAt(100, *restart);
    const Ref<TQNewPageModel> third = map.getNextPage(nullptr);
    map.stopPageIteration(200);
    // Only the number restarts. The page index goes on over the whole map and is 2, while the
    // index in the range begins again at 0.
    EXPECT_EQ(third->pageNumber(), 10);
    EXPECT_EQ(third->pageIndex(), 2u);
    EXPECT_EQ(third->indexInPageRange(), 0u);
    EXPECT_EQ(third->pageRangeStart(), 100u);
    EXPECT_EQ(map.pageRangeIndexForPageIndex(1), 0u);
    EXPECT_EQ(map.pageRangeIndexForPageIndex(2), 1u);
    EXPECT_EQ(map.pageRangeIndexForPageIndex(3), kNotFound) << "the page count is past the last page";
    EXPECT_EQ(map.pageModelForPageIndex(2), third);
    EXPECT_FALSE(map.pageModelForPageIndex(3));
    EXPECT_EQ(map.pageRangeStartForPageIndex(2), 100u);
    // An index past the last page gives 0, which is also the first range's real start, so the
    // result alone does not tell whether the page exists.
    EXPECT_EQ(map.pageRangeStartForPageIndex(9), 0u);
    EXPECT_EQ(map.pageIndexRangeForPageIndex(1), (Range{0, 2}));
    // A page covers the text from the previous page's end to its own: the first gets 0 to 50 and
    // the second 50 to 100, so offset 60 is on the second. The end is exclusive, and offset 100
    // would belong to the third page, which has no end set and is therefore not found.
    map.pageModelForPageIndex(0)->setNextPageLogicalOffset(50);
    map.pageModelForPageIndex(1)->setNextPageLogicalOffset(100);
    EXPECT_EQ(map.pageModelForOffset(60), map.pageModelForPageIndex(1));
    EXPECT_FALSE(map.pageModelForOffset(100)) << "the third page's end is not known";

    // A run that reaches fewer pages drops the rest.
    run(map, {{0, 1}, {100, 1}}, *pageAttributes(), 200);
    // The range at 0 gives up its second page and the one at 100 keeps its single page, hence 2
    // instead of 3.
    EXPECT_EQ(map.pageCount(), 2u);
}

// Every page index looked up against the ranges' own page lists, during and after runs that
// change the counts (a range without pages among them), so that no lookup answers from before a
// change.
TEST(PageMap, PageIndexLookupsFollowEveryRun) {
    TQPageMap map;
    map.setPaperSize({612, 792}, false);
    const Ref<Dictionary> a = pageAttributes();
    // The runs make 6, 7 and 3 pages. Between them ranges grow, shrink, become empty or are not
    // visited again, so each run shifts the page indexes of the ranges after a change.
    const std::vector<std::vector<std::pair<std::uint64_t, int>>> runs = {
        {{0, 2}, {100, 0}, {200, 3}, {300, 1}}, {{0, 1}, {100, 4}, {200, 0}, {300, 2}}, {{0, 3}}};
    for (const auto& ranges : runs) {
        map.startPageIteration();
        std::uint64_t made = 0;
        for (const auto& [offset, pages] : ranges) {
            map.startNewPageRangeAt(offset, *a);
            for (int i = 0; i < pages; ++i) {
                const Ref<TQNewPageModel> page = map.getNextPage(nullptr);
                // Looking up in the middle of a run also makes any cached index get built early,
                // so the next page has to be found although the lookup came before it.
                EXPECT_EQ(map.pageModelForPageIndex(made++), page);
            }
        }
        // The third run visits just the range at 0, so ranges of the second run may still be
        // counted here. Exact counts hold only after the iteration is stopped.
        EXPECT_GE(map.pageCount(), made) << "the previous run's later ranges are still there";
        map.stopPageIteration(400);
        // Expected values come from walking the ranges' own page lists with a running count,
        // without using the lookups under test. After the first run, index 3 is the second page of
        // the range at 200, so its span is {3 - 1, 3} = {2, 3}.
        std::uint64_t pageIndex = 0;
        for (std::uint64_t r = 0; r < map.pageRanges().count(); ++r) {
            const TQPageRange* range = map.pageRanges().objectAtIndex(r);
            for (std::uint64_t p = 0; p < range->pageModels().size(); ++p, ++pageIndex) {
                SCOPED_TRACE(pageIndex);
                EXPECT_EQ(map.pageRangeIndexForPageIndex(pageIndex), r);
                EXPECT_EQ(map.pageModelForPageIndex(pageIndex), range->pageModels()[p]);
                EXPECT_EQ(map.pageIndexRangeForPageIndex(pageIndex),
                          (Range{pageIndex - p, range->pageModels().size()}));
            }
        }
        EXPECT_EQ(map.pageCount(), pageIndex);
        EXPECT_EQ(map.pageRangeIndexForPageIndex(pageIndex), kNotFound);
    }
}

// A run resumed at a page hands out the earlier pages again a range at a time: only while the
// range still holds them, numbered and indexed as they were.
TEST(PageMap, PassingThroughARangeHandsOutWhatItStillHolds) {
    TQPageMap map;
    map.setPaperSize({612, 792}, false);
    const Ref<Dictionary> a = pageAttributes();
    // Holding references keeps dropped pages alive, so a page made later cannot take the address
    // of an old one and pass for it in the comparisons below.
    std::vector<Ref<TQNewPageModel>> pages;
    map.startPageIteration();
    map.startNewPageRangeAt(0, *a);
    for (int i = 0; i < 4; ++i) pages.push_back(map.getNextPage(nullptr));
    map.startNewPageRangeAt(100, *a);
    for (int i = 0; i < 2; ++i) pages.push_back(map.getNextPage(nullptr));
    map.stopPageIteration(200);

    map.startPageIteration();
    map.startNewPageRangeAt(0, *a);
    // A refused call leaves the iteration where it was, which is why the next call can still start
    // at the range's first page.
    EXPECT_FALSE(map.passThrough(*pages[1], *pages[3])) << "not the range's first page";
    ASSERT_TRUE(map.passThrough(*pages[0], *pages[3]));
    map.startNewPageRangeAt(100, *a);
    EXPECT_FALSE(map.passThrough(*pages[0], *pages[3])) << "another range's pages";
    // First and last may be the same page. Passing page number 5 leaves the current number at 6,
    // and the walk goes on with the page already made for that place.
    ASSERT_TRUE(map.passThrough(*pages[4], *pages[4]));
    EXPECT_EQ(map.currPageNumber(), 6);
    EXPECT_EQ(map.getNextPage(nullptr), pages[5]) << "the next page as a walk would hand it out";
    map.stopPageIteration(200);

    // A run that stops in the first range drops its last page; the page made again in its place
    // is another, so the earlier run's last page is no longer passed through.
    run(map, {{0, 3}}, *a, 200);
    // The run before this one kept 3 pages, so the fourth is made anew. The first three are still
    // the original objects, so passing through up to pages[2] works while up to pages[3] is
    // refused.
    run(map, {{0, 4}}, *a, 200);
    map.startPageIteration();
    map.startNewPageRangeAt(0, *a);
    EXPECT_FALSE(map.passThrough(*pages[0], *pages[3]));
    EXPECT_TRUE(map.passThrough(*pages[0], *pages[2]));
}

TEST(PageMap, RangesTurnBoundsAndPlaceFloatingElements) {
    const auto range =
        makeRef<TQPageRange>(Rect{{0, 0}, {612, 792}}, false,
                             *pageAttributes({{kMarginsAndOrientationOverride, margins(false, true, 10, 10, 10, 10)},
                                              {kFloatingElementsKey, floaters({0, 3})}}));
    EXPECT_EQ(range->pageBounds().size, (Size{792, 612})) << "landscape on portrait paper";
    range->startPageIteration();
    // Elements are handed to pages by index in the range: the first page gets the element of index
    // 0, and the second has none.
    EXPECT_EQ(range->getNextPage(nullptr)->plannedFloatingElements().size(), 1u);
    EXPECT_EQ(range->getNextPage(nullptr)->plannedFloatingElements().size(), 0u);
    range->stopPageIteration();
    EXPECT_TRUE(range->hasOutOfRangeFloaters()) << "the element of page 3 has no page";
    // The same range is walked again, this time as far as index 3, so the element left over before
    // now finds its page.
    range->startPageIteration();
    for (int i = 0; i < 4; ++i) range->getNextPage(nullptr);
    EXPECT_FALSE(range->hasOutOfRangeFloaters());
    EXPECT_EQ(range->pageModels()[3]->plannedFloatingElements().size(), 1u);
}

// A text model with an edit in progress: the element FE-0 moved from page 0 to page 1 of the
// range at 0.
class MovingModel final : public TQTextModel {
public:
    MovingModel(const AttributedString& text, Ref<const TQFloatingElement> moved)
        : TQTextModel(text, nullptr, nullptr, nullptr, nullptr, nullptr, {}, nullptr, 7), moved_(std::move(moved)) {}
    Ref<const TQFloatingElement>
    getOverridingFloatingElementOverridenIndexInPageRangeOverridenPageRangeStart(std::uint64_t* index,
                                                                                 std::uint64_t* start) const override {
        // The index and start reported are the place the element is leaving, page 0 of the range
        // at 0; its new page index, 1, is in the element itself. Either pointer may be null when
        // the caller does not want that value.
        if (index) *index = 0;
        if (start) *start = 0;
        return moved_;
    }

private:
    Ref<const TQFloatingElement> moved_;
};

TEST(PageProvider, EditedPagesArePrivateCopies) {
    // The same attributes cover the whole text, so all three pages asked for below belong to the
    // range at 0.
    const Ref<Dictionary> a = pageAttributes({{kFloatingElementsKey, floaters({0})}});
    const auto text = makeRef<AttributedString>(QStringLiteral("page one\fpage two\fthree"), a);
    const auto stored = objectCast<const TQFloatingElementsContainer>(a->objectForKey(kFloatingElementsKey).get());
    // The moved element keeps the stored one's identification and graphic, and differs in page
    // index and position. The stored element is left unchanged.
    const Ref<const TQFloatingElement> moved =
        makeRef<TQFloatingElement>(stored->floatingElementWithIdentification(QStringLiteral("FE-0"))->graphicObject(),
                                   QStringLiteral("FE-0"), 1, MakePoint(30, 40));
    MovingModel model(*text, moved);
    TQPageMap map;
    map.setPaperSize({612, 792}, false);
    // Without anything edited the map's own pages come out.
    {
        TQTextModel plainModel(*text, nullptr, nullptr, nullptr, nullptr, nullptr, {}, nullptr, 7);
        // This provider works on the same map as the one below and is ended before that one
        // starts, so the two iterations do not overlap.
        TQPageProvider provider(plainModel, map, nullptr);
        provider.pageProviderStart();
        const Ref<TQNewPageModel> p = provider.getNextPageModel();
        EXPECT_EQ(p, map.pageRangeForOffset(0)->pageModels()[0]);
        provider.pageProviderEnd();
    }
    TQPageProvider provider(model, map, nullptr,
                            {.text = makeRef<AttributedString>(QStringLiteral("edited")), .pageIndex = 2});
    provider.pageProviderStart();
    const Ref<TQNewPageModel> p0 = provider.getNextPageModel();
    const Ref<TQNewPageModel> p1 = provider.getNextPageModel();
    const Ref<TQNewPageModel> p2 = provider.getNextPageModel();
    provider.pageProviderEnd();
    // The map's own pages are read after the provider has ended, to show that the edits reached
    // the copies alone: page 0 still has its element and page 2 has no header override.
    const TQPageModels& own = map.pageRangeForOffset(0)->pageModels();
    ASSERT_EQ(own.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NE(own[i], (std::vector{p0, p1, p2})[i]) << "page " << i << " is a copy";
    EXPECT_TRUE(p0->plannedFloatingElements().empty()) << "the element left its page";
    ASSERT_EQ(p1->plannedFloatingElements().size(), 1u) << "and went to index 1 of its range";
    EXPECT_EQ(p1->plannedFloatingElements()[0]->elementModel().frame().origin, MakePoint(30, 40));
    EXPECT_TRUE(p2->hasHeaderOverride());
    EXPECT_FALSE(own[2]->hasHeaderOverride()) << "the map keeps its own page";
    EXPECT_EQ(own[0]->plannedFloatingElements().size(), 1u);
}

}  // namespace
}  // namespace kavrit
