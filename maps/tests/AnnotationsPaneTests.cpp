// Annotation bubbles and the annotations pane: bubble geometry, elements and drawing options, the
// push-apart layout of bubble pages, page buttons and selection, and the pane drawn to PNG.

#include "maps/TQAnnotationsPane.h"

#include "render/TQStringDrawing.h"
#include "strikes/TQRenderOptions.h"

#include "model/content/TQAuthorColor.h"
#include "model/strings/TQDocumentTextRange.h"

#include "platform/graphics/tests/TestOutputFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

// Ends the text of each comment made in these tests; a comment without words is this character
// alone.
const QChar kEOT(0x0003);

// The colour value doubles as the author ID, so authors given different colours also differ in ID:
// Ada Lovelace is 1 here, Grace Hopper 2.
Ref<const TQChangeAuthor> author(const QString& name = QStringLiteral("Ada Lovelace"), std::int32_t color = 1) {
    return TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(
        name, TQAuthorColor::authorColorWithValue(color), std::uint64_t(color), true);
}

Ref<const TQDocumentTextRange> range(std::uint64_t location, std::uint64_t length) {
    return TQDocumentTextRange::plainRange(Range{location, length});
}

// The description is the text the bubble shows. Tests that only measure or draw one bubble keep
// the default point and range; the pane tests pass points to place bubbles and ranges to select
// them.
Ref<TQAnnotationLocation> revision(const QString& description, Point at = {}, Range r = {0, 1}) {
    Ref<TQAnnotationLocation> location = TQAnnotationLocation::revisionAnnotaionLocationWithType(
        TQRevisionTypeInsertion, range(r.location, r.length), author(QStringLiteral("Grace Hopper"), 2), 600000000,
        description, false);
    location->setLocationInPageDescentHeight(at, 3);
    return location;
}

// The text gets its end character here, so callers pass the words only. The author is the default
// one, unlike revision(), whose author is Grace Hopper.
Ref<TQAnnotationLocation> comment(const QString& text, Point at = {}, Range r = {0, 1}) {
    Ref<TQAnnotationLocation> location = TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
        range(r.location, r.length), author(), 600000000,
        AttributedString::make(text + kEOT, Ref<Dictionary>(Dictionary::make())), 7);
    location->setLocationInPageDescentHeight(at, 0);
    return location;
}

// The white fill is the baseline of the pixel checks: untouched pixels read 0xFFFFFF and never
// count as dark.
std::unique_ptr<TQGraphicsContext> whiteImage(int width, int height) {
    auto image = TQGraphicsContext::makeImage(width, height);
    image->setFillColor({1, 1, 1, 1});
    image->fillRect(MakeRect(0, 0, width, height));
    return image;
}

// A pixel at y-up coordinates.
std::uint32_t pixel(const TQGraphicsContext& image, int x, int y) {
    // pixelAt counts rows from the top, so the row is flipped: in an image 40 high, y 0 reads row
    // 39. The mask drops the highest byte, leaving three colour bytes to compare with white.
    return image.pixelAt(x, image.pixelHeight() - 1 - y) & 0xFFFFFF;
}

// Counts pixels whose lowest colour byte is below 0x80, which stands in for the amount of ink.
// Pale fills and light borders are not counted.
int darkPixels(const TQGraphicsContext& image, const Rect& area) {
    int count = 0;
    // The bounds are cut to whole pixels and the upper ones are left out, so neighbouring areas
    // with whole-number edges share no pixel. The area must lie inside the image, as nothing is
    // clamped here.
    for (int y = int(area.minY()); y < int(area.maxY()); ++y)
        for (int x = int(area.minX()); x < int(area.maxX()); ++x)
            if ((pixel(image, x, y) & 0xFF) < 0x80) ++count;
    return count;
}

// ---- bubbles

// The height of a line of a revision's description, bold 9-point interface text: 11 points or
// more, as the interface font sets it.
double descriptionLine() { return std::max(11.0, heightInWidth(QStringLiteral("x"), 158, {.size = 9, .bold = true})); }

TEST(AnnotationBubble, RevisionHeightsFollowTheHeaderLines) {
    const double line = descriptionLine();
    // Each header line adds 11 points above the description, and 5 points go to the margins. With
    // a description line of 11 the heights are 20, 27, 27 and 38; the floor of 20 matters only
    // without a header, where 11 + 5 gives 16.
    const struct {
        TQAnnotationBubbleHeader header;
        double height;
    } cases[] = {{{false, false}, std::max(20.0, std::ceil(line + 5))},
                 {{true, false}, std::ceil(11 + line + 5)},
                 {{false, true}, std::ceil(11 + line + 5)},
                 {{true, true}, std::ceil(22 + line + 5)}};
    for (const auto& c : cases) {
        const TQAnnotationBubble bubble(revision(QStringLiteral("Inserted: word")), c.header);
        // The two flags are printed on failure to tell which case of the table went wrong.
        EXPECT_EQ(bubble.frame(), MakeRect(0, 0, 168, c.height)) << c.header.drawUserName << c.header.drawDate;
    }
}

// A description of one or two lines shows each whole, its last line too: the bubble draws as much
// ink as the text drawn unclipped.
TEST(AnnotationBubble, ADescriptionsLastLineIsWhole) {
    for (const char* text : {"Inserted: gyp", "Inserted: a passage that takes a second line, gyp"}) {
        const QString description = QString::fromUtf8(text);
        const double height = heightInWidth(description, 158, {.size = 9, .bold = true});
        // Precondition of the comparison: a text of more than two lines would be clipped by the
        // bubble, and the ink could not match the unclipped drawing.
        ASSERT_LE(height, 2 * descriptionLine()) << text;
        // Both header states are tried because the header lines take room above the description
        // and could squeeze its rectangle.
        for (const TQAnnotationBubbleHeader header :
             {TQAnnotationBubbleHeader{}, TQAnnotationBubbleHeader{true, true}}) {
            const TQAnnotationBubble bubble(revision(description), header);
            const Rect content = bubble.textContentRect();
            EXPECT_GE(content.size.height, height) << text;
            auto drawn = whiteImage(168, 80);
            bubble.renderInRect(MakeRect(0, 0, 168, bubble.frame().size.height), drawn.get(), kTQRenderContent,
                                nullptr);
            auto whole = whiteImage(168, 80);
            // The reference drawing uses the same rectangle, size and weight as the bubble's
            // description, so glyphs land on the same pixels and the counts can be compared
            // exactly.
            drawStringInRect(description, content, whole.get(), {.size = 9, .bold = true});
            // The area ends at the top of the description, which leaves out the header lines that
            // only the bubble draws. It reaches down to 0 and across the full width, so the
            // bubble's fill and border must stay lighter than the dark limit for the counts to
            // match.
            const Rect text = MakeRect(0, 0, 168, content.maxY());
            EXPECT_EQ(darkPixels(*drawn, text), darkPixels(*whole, text))
                << text.size.height << " " << description.toStdString();
        }
    }
}

TEST(AnnotationBubble, LongDescriptionIsClippedToTwoLinesAndShownWholeInItsTooltip) {
    const QString description = QStringLiteral(
        "Inserted: a rather long passage of text that certainly needs three lines of bold interface text "
        "at this small width and then some more words");
    const double line = descriptionLine();
    // Makes sure the text really needs a third line with the interface font in use; otherwise
    // nothing would be clipped and the checks below would prove nothing.
    ASSERT_GT(heightInWidth(description, 158, {.size = 9, .bold = true}), 2 * line);
    const TQAnnotationBubble bubble(revision(description), {});
    // Two lines and the margins: with a line of 11 points this is 27, and the text rectangle below
    // is then 22 high.
    const double h = std::ceil(2 * line + 5);
    EXPECT_EQ(bubble.frame().size.height, h);
    // The width leaves 5 points on each side of 168. Of the 5 points of height taken off, 3 lie
    // below the text and 2 above.
    EXPECT_EQ(bubble.textContentRect(), MakeRect(5, 3, 158, h - 5));
    EXPECT_EQ(bubble.stringForToolTip({}), description);

    TQViewFeatureZoneList zones;
    bubble.addViewFeatureZones(zones, {10, 20}, nullptr);
    // One zone covers the whole bubble, moved by the offset passed in: the frame at the origin
    // becomes a rectangle at 10, 20.
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0]->rect(), MakeRect(10, 20, 168, h));

    auto image = whiteImage(168, 60);
    // Drawn 10 points up so that there is room below for text that escapes the clip. The
    // description starts at 10 + 3 = 13, and a third line would leave ink under that.
    bubble.renderInRect(MakeRect(0, 10, 168, h), image.get(), kTQRenderContent, nullptr);
    EXPECT_GT(darkPixels(*image, MakeRect(0, 13, 168, h - 5)), 0);
    EXPECT_EQ(darkPixels(*image, MakeRect(0, 0, 168, 13)), 0);  // the third line is cut off
}

TEST(AnnotationBubble, ButtonsAreHitWhetherOrNotDrawn) {
    TQAnnotationBubble bubble(comment(QStringLiteral("A remark")), {});
    // Moving the frame off the origin shows that hits and button rectangles follow the frame's top
    // edge.
    bubble.setFrame(MakeRect(0, 100, 168, bubble.frame().size.height));
    const double top = bubble.frame().maxY();
    // The accept button starts 33 points from the right edge and the reject button 16, each 13
    // wide. The points tested are 6 inside: x 141 lies in 135 to 148, x 158 in 152 to 165, and top
    // - 10 lies between top - 16 and top - 3.
    EXPECT_EQ(bubble.hitTestPoint({168 - 33 + 6, top - 10}), kTQAnnotationsPaneAcceptButton);
    EXPECT_EQ(bubble.hitTestPoint({168 - 16 + 6, top - 10}), kTQAnnotationsPaneRejectButton);
    // One point above the bottom edge at 100 is still the body; one point below it is outside.
    EXPECT_EQ(bubble.hitTestPoint({20, 101}), kTQAnnotationsPaneBubbleBody);
    EXPECT_EQ(bubble.hitTestPoint({20, 99}), kTQAnnotationsPaneNothing);
    EXPECT_EQ(bubble.rectForElementType(kTQAnnotationsPaneAcceptButton), MakeRect(135, top - 16, 13, 13));
    // Setting a highlight returns the rectangle of the element that changed and leaves the other
    // button's highlight alone.
    EXPECT_EQ(bubble.setHilightForElementType(true, kTQAnnotationsPaneRejectButton), MakeRect(152, top - 16, 13, 13));
    EXPECT_TRUE(bubble.hilightForElementType(kTQAnnotationsPaneRejectButton));
    EXPECT_FALSE(bubble.hilightForElementType(kTQAnnotationsPaneAcceptButton));
    // The body has no highlight of its own, so there is no rectangle to report.
    EXPECT_EQ(bubble.setHilightForElementType(true, kTQAnnotationsPaneBubbleBody), Rect{});
}

TEST(AnnotationBubble, CommentAuthorIsBoldRevisionAuthorRegular) {
    // The same name in both; only the weight differs.
    Ref<TQAnnotationLocation> c = TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
        range(0, 1), author(QStringLiteral("Grace Hopper"), 2), 0,
        AttributedString::make(QString(kEOT), Ref<Dictionary>(Dictionary::make())), 1);
    const TQAnnotationBubble commentBubble(c, {.drawUserName = true});
    const TQAnnotationBubble revisionBubble(revision(QStringLiteral("x")), {.drawUserName = true});
    // The bubble is drawn from y 0, so its top is at h and the strip of the upper 14 points holds
    // the name line. Only this strip is counted, which keeps the differing descriptions from
    // deciding the result.
    const auto inkOfName = [](const TQAnnotationBubble& bubble) {
        auto image = whiteImage(168, 60);
        const double h = bubble.frame().size.height;
        bubble.renderInRect(MakeRect(0, 0, 168, h), image.get(), kTQRenderContent, nullptr);
        return darkPixels(*image, MakeRect(0, h - 14, 168, 14));
    };
    const int bold = inkOfName(commentBubble), regular = inkOfName(revisionBubble);
    // Without this check a regular name that drew nothing would let the comparison below pass on
    // very little ink.
    EXPECT_GT(regular, 0);
    // The margin keeps small differences in drawing from passing as weight: against 200 dark
    // pixels, 240 passes and 220 does not.
    EXPECT_GT(bold, regular * 1.15);
}

TEST(AnnotationBubble, PrintOptionsDrawBorderAndTextOnly) {
    TQAnnotationBubble bubble(revision(QStringLiteral("Inserted")), {.drawUserName = true});
    // Mouse-over and selection are both on, so the print drawing has to leave out the fill and
    // buttons by its options and not because the bubble is idle.
    bubble.setBubbleMouseOver(true);
    bubble.setSelected(true);
    const double h = bubble.frame().size.height;
    // The bubble's frame is at the origin and it is drawn there too, so this rectangle can be used
    // directly as image coordinates.
    const Rect reject = bubble.rejectButtonRect();
    // Each call draws the same bubble on a fresh image, so the options alone account for
    // differences between the results.
    const auto draw = [&](std::uint32_t options) {
        auto image = whiteImage(168, 40);
        bubble.renderInRect(MakeRect(0, 0, 168, h), image.get(), options, nullptr);
        return image;
    };
    const auto print = draw(kTQRenderPreview);
    EXPECT_EQ(pixel(*print, 100, int(h / 2)), 0xFFFFFFu);                             // no fill
    EXPECT_EQ(pixel(*print, int(reject.minX()) + 2, int(reject.midY())), 0xFFFFFFu);  // no button
    EXPECT_NE(pixel(*print, 0, int(h / 2)), 0xFFFFFFu);                               // border
    EXPECT_GT(darkPixels(*print, MakeRect(0, 0, 168, h)), 10);                        // text
    // The counterpart of the print checks: the same two points are coloured on screen, which shows
    // that they were well chosen and that white in print means left out.
    const auto screen = draw(kTQRenderBackgrounds | kTQRenderContent | kTQRenderOnScreen);
    EXPECT_NE(pixel(*screen, 100, int(h / 2)), 0xFFFFFFu);
    EXPECT_NE(pixel(*screen, int(reject.minX()) + 2, int(reject.midY())), 0xFFFFFFu);
}

// ---- pane

class RecordingOwner final : public TQAnnotationsPaneOwner {
public:
    // Null until a test sets a selection.
    Ref<const TQDocumentTextRange> currentDocumentTextRange() const override { return selection; }
    void refreshRectForAnnotationsPaneRect(const Rect& rect) override { refreshedRects.push_back(rect); }
    void refreshViewForAnnotationPane() override { ++viewRefreshes; }
    // A fixed number that a test reads back through the pane's pageIndex().
    std::uint64_t pageIndexForAnnotaionsPane() const override { return 3; }
    AffineTransform fetchTransformAndViewForAnnotationsPane(TQRenderingView** view) const override {
        // The caller may ask for the transform alone, so the view is written only when a place for
        // it is given.
        if (view) *view = nullptr;
        return {};
    }

    Ref<const TQDocumentTextRange> selection;
    std::vector<Rect> refreshedRects;
    int viewRefreshes = 0;
};

// The lower edges in bubble order, measured within the bubble page, whose own frame starts above
// the strip of page buttons.
std::vector<double> bubbleYs(const TQAnnotationBubblePage& page) {
    std::vector<double> ys;
    for (const auto& bubble : page.bubbles()) ys.push_back(bubble->frame().origin.y);
    return ys;
}

TEST(AnnotationsPane, CloseBubblesPushEachOtherApart) {
    TQAnnotationsPane pane({168, 800}, nullptr, {});
    // The points are 5 apart but the bubbles are 20 high, so they would overlap where they want to
    // be. They end up touching, in the order given, with lower edges exactly 20 apart. The
    // expected numbers need a description line of at most 15 points; a taller one makes the
    // bubbles higher than 20.
    pane.setAnnotationLocations({revision(QStringLiteral("a"), {300, 400}), revision(QStringLiteral("b"), {300, 395}),
                                 revision(QStringLiteral("c"), {300, 390})},
                                0);
    ASSERT_EQ(pane.bubblePages().size(), 1u);
    EXPECT_EQ(bubbleYs(*pane.bubblePages()[0]), (std::vector<double>{388, 368, 348}));
}

TEST(AnnotationsPane, FirstBubbleStopsAtTheTopAndThePusherTakesTheShortfall) {
    TQAnnotationsPane pane({168, 120}, nullptr, {});
    // Of the 120 points, 20 go to the page buttons, so the bubble page is 100 high. The first
    // bubble can rise no further than 80, with its top at 100, and the second takes the rest of
    // the push and lands at 60.
    pane.setAnnotationLocations({revision(QStringLiteral("a"), {0, 105}), revision(QStringLiteral("b"), {0, 103})}, 0);
    ASSERT_EQ(pane.bubblePages().size(), 1u);
    EXPECT_EQ(bubbleYs(*pane.bubblePages()[0]), (std::vector<double>{80, 60}));

    // A first bubble above the page stays there until pushed, then comes down to the top edge.
    TQAnnotationsPane high({168, 120}, nullptr, {});
    high.setAnnotationLocations({revision(QStringLiteral("a"), {0, 130}), revision(QStringLiteral("b"), {0, 125})}, 0);
    EXPECT_EQ(bubbleYs(*high.bubblePages()[0]), (std::vector<double>{80, 60}));
}

TEST(AnnotationsPane, SecondBubblePageWithPageButtons) {
    RecordingOwner owner;
    // A pane 60 high leaves 40 for bubbles, room for two of 20, so the third opens a second bubble
    // page.
    TQAnnotationsPane pane({168, 60}, &owner, {});
    pane.setAnnotationLocations({revision(QStringLiteral("a"), {0, 50}, {0, 1}),
                                 revision(QStringLiteral("b"), {0, 40}, {5, 1}),
                                 revision(QStringLiteral("c"), {0, 30}, {9, 1})},
                                0);
    ASSERT_EQ(pane.bubblePages().size(), 2u);
    EXPECT_EQ(pane.bubblePages()[0]->bubbles().size(), 2u);
    EXPECT_EQ(pane.bubblePages()[0]->frame(), MakeRect(0, 20, 168, 40));
    EXPECT_FALSE(pane.pageUpEnabled());
    EXPECT_TRUE(pane.pageDownEnabled());
    // The buttons share the lowest 20 points, page up in the left half and page down in the right:
    // x 120 falls in 84 to 168.
    EXPECT_EQ(pane.hitTestPoint({120, 10}).elementType, kTQAnnotationsPanePageDown);
    EXPECT_EQ(pane.hitTestPoint({20, 10}).elementType, kTQAnnotationsPaneNothing);  // disabled page up
    EXPECT_EQ(TQAnnotationsPane::buttonRectForPageUp(false, pane.nominalRect()), MakeRect(84, 0, 84, 20));

    pane.setHilightForElement(true, TQAnnotationsPaneElementSpecMake(kTQAnnotationsPanePageDown, 0, 0));
    // Repeating the same highlight changes nothing and must not ask for a second refresh; hence
    // the single rectangle below.
    pane.setHilightForElement(true, TQAnnotationsPaneElementSpecMake(kTQAnnotationsPanePageDown, 0, 0));
    ASSERT_EQ(owner.refreshedRects.size(), 1u);
    // The button's rectangle grown by one point on each side: 84, 0, 84, 20 becomes 83, -1, 86,
    // 22.
    EXPECT_EQ(owner.refreshedRects[0], MakeRect(83, -1, 86, 22));

    pane.pageDown();
    EXPECT_EQ(pane.currentBubblePageIndex(), 1u);
    EXPECT_EQ(owner.viewRefreshes, 1);
    EXPECT_TRUE(pane.pageUpEnabled());
    EXPECT_FALSE(pane.pageDownEnabled());
    // Already on the last bubble page, so the call neither turns the page nor refreshes the view.
    pane.pageDown();
    EXPECT_EQ(owner.viewRefreshes, 1);
    EXPECT_EQ(pane.hitTestPoint({20, 10}).elementType, kTQAnnotationsPanePageUp);
    // Bubble frames are relative to the bubble page while hits are in pane coordinates. The 25 is
    // the 20 points of the button strip plus 5 to get inside the bubble.
    const TQAnnotationsPaneElementSpec body =
        pane.hitTestPoint({20, pane.bubblePages()[1]->bubbles()[0]->frame().origin.y + 25});
    EXPECT_EQ(body, TQAnnotationsPaneElementSpecMake(kTQAnnotationsPaneBubbleBody, 1, 0));
    EXPECT_EQ(pane.getBubble(body.bubbleSpec)->location()->revisionDescription(), QStringLiteral("c"));

    // An index past the end leaves the pane on its last bubble page, here 1.
    pane.setCurrentBubblePageIndex(9);
    EXPECT_EQ(pane.currentBubblePageIndex(), 1u);
    EXPECT_EQ(pane.pageIndex(), 3u);
}

TEST(AnnotationsPane, NoLocationsGiveNoBubblePage) {
    TQAnnotationsPane pane({168, 300}, nullptr, {});
    pane.setAnnotationLocations({}, 0);
    EXPECT_TRUE(pane.bubblePages().empty());
    EXPECT_EQ(pane.currentBubblePage(), nullptr);
    EXPECT_EQ(pane.hitTestPoint({50, 50}), TQAnnotationsPaneElementSpec{});
    // With no bubble page to turn to, the page-down half is disabled and its area hits nothing.
    EXPECT_EQ(pane.hitTestPoint({120, 10}).elementType, kTQAnnotationsPaneNothing);
    pane.setCurrentBubblePageIndex(4);
    EXPECT_EQ(pane.currentBubblePageIndex(), 0u);
    // An element that names a bubble page and bubble that do not exist gets an empty rectangle and
    // no highlight, so a stale element can be asked about.
    EXPECT_EQ(pane.rectForElement(TQAnnotationsPaneElementSpecMake(kTQAnnotationsPaneRejectButton, 2, 0)), Rect{});
    EXPECT_FALSE(pane.hilightForElement(TQAnnotationsPaneElementSpecMake(kTQAnnotationsPaneRejectButton, 2, 0)));
}

TEST(AnnotationsPane, SelectionTurnsToTheOnlySelectedBubblesPage) {
    RecordingOwner owner;
    TQAnnotationsPane pane({168, 60}, &owner, {});
    pane.setAnnotationLocations({revision(QStringLiteral("a"), {0, 50}, {0, 2}),
                                 revision(QStringLiteral("b"), {0, 40}, {5, 2}),
                                 revision(QStringLiteral("c"), {0, 30}, {9, 2})},
                                0);
    ASSERT_EQ(pane.bubblePages().size(), 2u);
    // Location 10 lies only in the third range, which covers 9 and 10, so one bubble is selected
    // and the pane turns to its page.
    owner.selection = range(10, 1);
    pane.refreshSelection();
    EXPECT_EQ(pane.currentBubblePageIndex(), 1u);
    EXPECT_TRUE(pane.bubblePages()[1]->bubbles()[0]->selected());
    // Turning the page and marking the bubble together cost one view refresh.
    EXPECT_EQ(owner.viewRefreshes, 1);

    pane.setCurrentBubblePageIndex(0);
    // Covers locations 1 to 9 and so touches all three ranges, the last just at 9. With selected
    // bubbles on both pages there is no single page to turn to, and the pane stays where it is.
    owner.selection = range(1, 9);  // bubbles on both pages
    pane.refreshSelection();
    EXPECT_EQ(pane.currentBubblePageIndex(), 0u);
    EXPECT_EQ(owner.viewRefreshes, 2);  // the selection states changed
}

// A page with two comments and three revisions, drawn beside a page outline with its lines.
void drawPaneImage(std::uint32_t options, const QString& name, bool compact) {
    RecordingOwner owner;
    TQAnnotationsPane pane({168, 400}, &owner, {.drawUserName = true, .drawDate = true});
    // The ranges ascend while the heights descend. Two pairs lie close together, at 360 and 350
    // and at 250 and 245, so the drawing shows bubbles pushed apart and connection lines that have
    // to bend or slant to reach them.
    pane.setAnnotationLocations({comment(QStringLiteral("Check this figure against the appendix."), {60, 360}, {0, 4}),
                                 revision(QStringLiteral("Inserted: \"carefully\""), {120, 350}, {10, 9}),
                                 revision(QStringLiteral("Deleted: \"very\""), {90, 250}, {30, 4}),
                                 comment(QStringLiteral("Needs a source."), {200, 245}, {50, 3}),
                                 revision(QStringLiteral("Formatted: bold"), {70, 120}, {80, 5})},
                                0);
    // Location 11 lies in the second annotation's range, 10 to 18, so that bubble is drawn
    // selected.
    owner.selection = range(11, 1);
    pane.refreshSelection();
    // The point is in pane coordinates, so the 20 points of the button strip are added to the
    // bubble's middle. The selected bubble is thus also the one under the mouse.
    pane.updateMouseOverForPoint({60, pane.bubblePages()[0]->bubbles()[1]->frame().midY() + 20});
    auto image = whiteImage(168 + 300, 400);
    const Rect page = MakeRect(168, 0, 300, 400);
    image->setStrokeColor({0.6, 0.6, 0.6, 1});
    // The half point puts the middle of the outline on pixel centres, which keeps a thin line
    // sharp.
    image->strokeRect(RectInset(page, 10.5, 10.5));
    pane.drawInContext(image.get(), pane.nominalRect(), options, nullptr);
    // The bubbles fill the left 168 points and the page the 300 to their right, both at scale 1,
    // so the connections run across the shared edge at x 168.
    pane.drawConnectionsInContext(image.get(), {.pageRectInView = page,
                                                .pageScaling = 1,
                                                .bubblePageFrameInView = pane.nominalRect(),
                                                .bubblePageScaling = 1,
                                                .pageLeftMargin = 40,
                                                .compactViewMode = compact});
    const TestOutputFolder output;
    // A failed assertion leaves only this helper; the test that called it goes on to its next
    // drawing.
    ASSERT_TRUE(image->writePNG(output.filePath(name)));
    // Checks only that the pane drew something; how it looks has to be judged from the PNG.
    EXPECT_GT(darkPixels(*image, pane.nominalRect()), 50);
}

TEST(AnnotationsPane, DrawsToPNGOnScreenAndForPrint) {
    drawPaneImage(kTQRenderBackgrounds | kTQRenderEditorOverlays | kTQRenderContent | kTQRenderOnScreen |
                      kTQRenderAnnotationMarkup,
                  QStringLiteral("annotations-pane-screen.png"), false);
    // The same options as the drawing before, with the compact view mode as the one difference, so
    // the two images can be compared side by side.
    drawPaneImage(kTQRenderBackgrounds | kTQRenderEditorOverlays | kTQRenderContent | kTQRenderOnScreen |
                      kTQRenderAnnotationMarkup,
                  QStringLiteral("annotations-pane-compact.png"), true);
    drawPaneImage(kTQRenderPreview, QStringLiteral("annotations-pane-print.png"), false);
}

}  // namespace
}  // namespace kavrit
