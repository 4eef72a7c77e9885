// The page picture's placement, its hit routing, its values and its empty page.
#include "app/pagesetup/tests/PageWidgetTestSupport.h"

#include "app/pagesetup/TQPageWidgetGeometry.h"

#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QImage>
#include <QMimeData>

namespace kavrit::pagewidgettest {
namespace {

// Checks the pure placement functions with plain numbers first, then the same rules through a live
// picture and its recording owner. The first tests call TQPlacePageWidget, TQPickHitElement and
// TQHooterHeightCap without any widget. The fixture tests hand values to the picture with show or
// setPageSize, then read back element frames, measure values and whatever reached the owner. The
// fixture's owner just records here, since handBack stays false, so an edit sent by an element
// does not change what the picture shows.
TEST(PageWidgetGeometry, PlacesThePageAndItsStrips) {
    struct Case {
        const char* name;
        Size bounds;
        bool landscape = false;
        bool innerLeft = false;
        bool reduced = false;
        Rect page;
    } cases[] = {
        {.name = "portrait", .bounds = {400, 300}, .innerLeft = true, .page = {{113, 18}, {174, 246}}},
        {.name = "landscape",
         .bounds = {400, 300},
         .landscape = true,
         .innerLeft = true,
         .page = {{66, 47}, {268, 189}}},
        {.name = "reduced, inner left",
         .bounds = {250, 300},
         .innerLeft = true,
         .reduced = true,
         .page = {{10, 18}, {174, 246}}},
        {.name = "reduced, inner right", .bounds = {250, 300}, .reduced = true, .page = {{66, 18}, {174, 246}}},
    };
    // Portrait in 400 x 300: a page 174 wide is centred between side strips of 66, so x is 66 +
    // (268 - 174) / 2 = 113. The reduced picture keeps one strip of 66 and a rim of 10: 10 + 174 +
    // 66 fills the 250, and the inner side decides which of the two comes first.
    for (const Case& c : cases) {
        const TQPageWidgetPlacement p = TQPlacePageWidget(
            c.bounds, TQDisplayedPageSize(MakeSize(595, 842), c.landscape), c.innerLeft, c.reduced, MakeSize(18, 18));
        EXPECT_EQ(p.page, c.page) << c.name;
    }
    const TQPageWidgetPlacement p =
        TQPlacePageWidget(MakeSize(400, 300), MakeSize(595, 842), true, false, MakeSize(18, 18));
    EXPECT_EQ(p.horizontalMeasures, MakeRect(113, 272, 174, 12));
    // Offsets count from the page's right edge, 113 + 174 = 287: the first strip starts 11 beyond
    // it, the second 38. The well sits 3 points in from the page's corner.
    EXPECT_EQ(p.topBottomMeasure.origin.x, 298);
    EXPECT_EQ(p.effectiveHeightMeasure.origin.x, 325);
    EXPECT_EQ(p.colorWellOrigin, MakePoint(116, 21));
    // The inner side on the right: the well in the right corner, the strips on the left.
    const TQPageWidgetPlacement right =
        TQPlacePageWidget(MakeSize(400, 300), MakeSize(595, 842), false, false, MakeSize(18, 18));
    EXPECT_EQ(right.colorWellOrigin, MakePoint(113 + 174 - 21, 21));
    EXPECT_EQ(right.topBottomMeasure.origin.x, 93);
    EXPECT_EQ(right.effectiveHeightMeasure.origin.x, 66);
}

TEST(PageWidgetGeometry, BoundsTooSmallKeepAPositiveScaleAndNoPage) {
    // The first two bounds fail on one axis each, 131 in width and 53 in height, so either axis
    // alone must be enough to empty the page. The scale has to stay above zero even then, because
    // lengths are divided by it.
    for (const Size bounds : {MakeSize(131, 300), MakeSize(400, 53), MakeSize(0, 0)}) {
        const TQPageWidgetPlacement p = TQPlacePageWidget(bounds, MakeSize(595, 842), true, false, MakeSize(18, 18));
        EXPECT_GT(p.scale, 0) << bounds.width << " x " << bounds.height;
        EXPECT_TRUE(p.page.isEmpty()) << bounds.width << " x " << bounds.height;
    }
    // A paper without size gives the same empty page, though the bounds have ample room.
    EXPECT_TRUE(TQPlacePageWidget(MakeSize(400, 300), MakeSize(0, 0), true, false, {}).page.isEmpty());
}

TEST(PageWidgetGeometry, TheSmallestHitWinsTheEarlierOnEqualAreas) {
    struct Case {
        std::vector<double> areas;
        int winner;
    } cases[] = {{{0, 0, 0}, -1}, {{40, 0, 10}, 2}, {{10, 10, 20}, 0}, {{-5, 30, 30}, 1}, {{55, 55}, 0}};
    // An area of zero or less means no hit, so -5 loses to 30 rather than counting as smallest,
    // and -1 is the answer when nothing was hit.
    for (const Case& c : cases) EXPECT_EQ(TQPickHitElement(c.areas), c.winner);
}

TEST(PageWidgetGeometry, TheHooterCapIsAThirdOfTheContentHeight) {
    const TQPageMargins m{.top = 72, .bottom = 72};
    // Upright the content is 842 - 144 = 698 high, and a third, 232.67, is floored to 232. Turned,
    // 595 - 144 = 451 gives 150.
    EXPECT_EQ(TQHooterHeightCap(TQDisplayedPageSize(MakeSize(595, 842), false), m), 232);
    EXPECT_EQ(TQHooterHeightCap(TQDisplayedPageSize(MakeSize(595, 842), true), m), 150);
}

using PageWidget = PageWidgetTest;

TEST_F(PageWidget, UnsetItShowsA4PortraitAndTheSameSizeMovesNothing) {
    // A second picture is needed because SetUp has already given the fixture's own one a page
    // size.
    TQPageWidgetImp fresh(owner);
    fresh.pageView().resize(400, 300);
    fresh.pageView().show();
    EXPECT_EQ(fresh.displayedPageSize(), MakeSize(595, 842));
    EXPECT_EQ(fresh.placement().page, MakeRect(113, 18, 174, 246));

    const Rect well = picture->colorWell().frame();
    const Rect measure = picture->topBottomMarginMeasure().frame();
    picture->setPageSize({.paperSize = MakeSize(595, 842)});
    EXPECT_EQ(picture->colorWell().frame(), well);
    EXPECT_EQ(picture->topBottomMarginMeasure().frame(), measure);
    // A turned page gives the horizontal measures the paper's height as their length.
    picture->setPageSize({.paperSize = MakeSize(595, 842), .landscape = true});
    EXPECT_EQ(picture->placement().page, MakeRect(66, 47, 268, 189));
    EXPECT_EQ(picture->leftMarginMeasure().frame(), MakeRect(66, 244, 268, 12));
    // Each axis has its own scale, drawn length over paper length. The page frame is rounded to
    // whole points, so 268 / 842 and 189 / 595 differ slightly and one shared scale would miss the
    // page's edge.
    EXPECT_DOUBLE_EQ(picture->leftMarginMeasure().scale(), 268.0 / 842);
    EXPECT_DOUBLE_EQ(picture->topBottomMarginMeasure().scale(), 189.0 / 595);
    EXPECT_NE(picture->colorWell().frame(), well);
}

TEST_F(PageWidget, ValuesGoToTheElementsAndTheHooterMeasureFollowsTheSwitches) {
    // The header's height of 300 is chosen above the cap of 232 and the footer's 20 below it, so
    // the limit shows on the header alone.
    const auto part = [](bool header, bool footer) {
        return makeRef<TQSpreadPartAttributes>(nullptr, TQBool::boolWithValue(header), TQBool::boolWithValue(footer),
                                               nullptr, nullptr, TQFloat::floatWithNumber(300),
                                               TQFloat::floatWithNumber(20), nullptr, nullptr, nullptr);
    };
    struct Case {
        bool header, footer;
        TQPageWidgetMeasureType type;
    } cases[] = {{true, true, TQPageWidgetMeasureType::StartMiddleEnd},
                 {true, false, TQPageWidgetMeasureType::MiddleEnd},
                 {false, true, TQPageWidgetMeasureType::StartMiddle},
                 {false, false, TQPageWidgetMeasureType::Middle}};
    // One picture takes the cases in turn, so a switch turned off must also clear the length left
    // by the case before. The strip runs upwards: the footer is the start and first length, the
    // header the end and second.
    for (const Case& c : cases) {
        show({.top = 72, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54}, part(c.header, c.footer));
        TQPageWidgetMeasure& hooter = picture->effectiveHeightMeasure();
        EXPECT_EQ(hooter.type(), c.type);
        EXPECT_EQ(hooter.firstMeasure(), c.footer ? 20 : 0);
        EXPECT_EQ(hooter.secondMeasure(), c.header ? 300 : 0);
        if (c.type != TQPageWidgetMeasureType::StartMiddleEnd) continue;
        // The header drawn at the cap, labelled with its height.
        const TQMeasureBar& header = hooter.bar(TQPageWidgetMeasure::endBar);
        EXPECT_EQ(header.range().length, 232);
        EXPECT_EQ(header.value(), 300);
    }
    EXPECT_EQ(picture->leftMarginMeasure().firstMeasure(), 90);
    EXPECT_EQ(picture->rightMarginMeasure().firstMeasure(), 54);
    // No new attributes are handed over here: turning the inner side must swap the values the
    // picture already holds, 90 and 54.
    picture->setPageSize({.paperSize = MakeSize(595, 842), .innerSideOnLeft = false});
    EXPECT_EQ(picture->leftMarginMeasure().firstMeasure(), 54);
    EXPECT_EQ(picture->rightMarginMeasure().firstMeasure(), 90);
}

TEST_F(PageWidget, AHooterHeightEditedGoesToItsOwnKeysOnly) {
    show({.top = 72, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54},
         makeRef<TQSpreadPartAttributes>(nullptr, TQBool::yes(), TQBool::yes(), nullptr, nullptr,
                                         TQFloat::floatWithNumber(30), TQFloat::floatWithNumber(20), nullptr, nullptr,
                                         nullptr));
    // This page type moves the edit to the even keys; the height goes first, then the automatic
    // flag.
    picture->setPageType(2);
    TQPageWidgetMeasure& hooter = picture->effectiveHeightMeasure();
    hooter.sendValueChangeOfBar(hooter.bar(TQPageWidgetMeasure::endBar), 44);
    ASSERT_EQ(owner.attributes.size(), 2u);
    EXPECT_EQ(owner.attributes[0].first, QStringLiteral("evenHeaderHeightOverride"));
    const auto* height = dynamic_cast<const TQFloat*>(owner.attributes[0].second.get());
    ASSERT_TRUE(height);
    EXPECT_EQ(height->number(), 44);
    EXPECT_EQ(owner.attributes[1].first, QStringLiteral("evenAutoHeaderHeightOverride"));
    // Compared by address, as TQBool::no() stands for one shared object. Typing a height has to
    // switch the automatic height off, or the typed value would not count.
    EXPECT_EQ(owner.attributes[1].second.get(), TQBool::no());
    EXPECT_TRUE(owner.margins.empty());
}

TEST_F(PageWidget, AClickBesideEverythingResetsTheElementsAndTellsTheOwner) {
    show({.top = 72, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54});
    picture->contentFrame().selectBorder(&picture->contentFrame().border(TQPageWidgetContentFrame::top));
    // With the inner side on the left the strips lie right of the page, which itself starts at x
    // 113, so x 20 hits no element.
    click(MakePoint(20, 150));
    EXPECT_EQ(picture->contentFrame().selectedBorder(), nullptr);
    EXPECT_EQ(owner.deselects, 1);
    EXPECT_TRUE(owner.margins.empty());
}

TEST_F(PageWidget, AnEmptyPageTakesNoClickKeyOrDrop) {
    show({.top = 72, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54});
    // Qt holds a resize to the widget's minimum size, so that is lifted first; otherwise the view
    // might not become small enough to empty the page.
    view().setMinimumSize(0, 0);
    view().resize(100, 40);
    QCoreApplication::processEvents();
    ASSERT_TRUE(picture->placement().page.isEmpty());
    // A border is selected on purpose, so that the arrow key would have something to move if the
    // empty page let it through.
    picture->contentFrame().selectBorder(&picture->contentFrame().border(TQPageWidgetContentFrame::top));
    key(Qt::Key_Up);
    click(MakePoint(5, 5));
    QMimeData mime;
    mime.setImageData(QImage(8, 8, QImage::Format_RGB32));
    EXPECT_FALSE(picture->dragEntered(mime));
    EXPECT_FALSE(picture->drop(mime));
    EXPECT_TRUE(owner.margins.empty());
    EXPECT_TRUE(owner.attributes.empty());
    // The same kind of click beside a page that is shown does reach the owner, so zero here proves
    // that the empty page drops the click itself.
    EXPECT_EQ(owner.deselects, 0);
}

}  // namespace
}  // namespace kavrit::pagewidgettest
