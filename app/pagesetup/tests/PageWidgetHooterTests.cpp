// The header and footer areas of the page picture: their size, prompt, edge, keys, close button
// and the text dialog they run.
#include "app/pagesetup/tests/PageWidgetTestSupport.h"

#include "app/pagesetup/TQPageWidgetHooter.h"
#include "app/views/TQHooterView.h"

#include "render/TQStringDrawing.h"
#include "strikes/TQViewFeatureZone.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit::pagewidgettest {
namespace {

// Drives the header and footer areas with mouse, keys and direct calls, and judges them by the
// attributes that reach the recording owner. A test turns the header on with showHeader, acts on
// it, then reads the newest value sent for a key with last, lastHeight or lastAuto. The text
// dialog is replaced by a runner that counts its runs and saves or cancels according to saveWith.
// Sent values come back to the picture only when a test sets handBack, so otherwise an area keeps
// the height it was shown with.
Ref<const AttributedString> styledText(const QString& text) {
    return kavritAttributedStringWithSystemFont(text, {.size = 12});
}

class PageWidgetHooter : public PageWidgetTest {
protected:
    void SetUp() override {
        PageWidgetTest::SetUp();
        show(margins);
        // The runner reads saveWith when the dialog is run, so a test sets it before the click.
        // Null means cancel; otherwise the text is put into the editor and true reports a save.
        header().setDialogRunner([this](TQHooterTextEditorDialog& dialog) {
            ++dialogs;
            if (!saveWith) return false;
            dialog.editorView().hooterView().setText(*saveWith);
            return true;
        });
    }
    TQPageWidgetHooter& header() { return picture->headerArea(); }
    TQPageWidgetHooter& footer() { return picture->footerArea(); }
    // The header on, with its text, stored height and flag.
    void showHeader(const QString& text, double height, bool autoHeight = false) {
        // Each call returns the attributes with one more value set, so the chain's result must be
        // carried on. show stores it in the owner, and a height handed back later builds on it.
        auto part = makeRef<TQSpreadPartAttributes>()
                        ->spreadPartAttributesBySettingValueForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride)
                        ->spreadPartAttributesBySettingValueForKey(ObjectRef(styledText(text)), kOddHeaderTextOverride)
                        ->spreadPartAttributesBySettingValueForKey(ObjectRef(TQFloat::floatWithNumber(height)),
                                                                   kOddHeaderHeightOverride)
                        ->spreadPartAttributesBySettingValueForKey(ObjectRef(TQBool::boolWithValue(autoHeight)),
                                                                   kOddHeaderAutoHeightOverride);
        show(margins, part);
    }
    // The last value the owner got for the key.
    ObjectRef last(const QString& key) const {
        // Searched from the back, because one action may send several keys and a test may act more
        // than once. Null means the key was not sent.
        for (auto it = owner.attributes.rbegin(); it != owner.attributes.rend(); ++it)
            if (it->first == key) return it->second;
        return nullptr;
    }
    double lastHeight() const {
        // -1 tells "no height sent" apart from 0, which is a height an edge can really send.
        const auto* f = objectCast<const TQFloat>(last(kOddHeaderHeightOverride).get());
        return f ? f->number() : -1;
    }
    // Also false when no flag was sent at all, so a test that expects false should check the
    // height sent as well.
    bool lastAuto() const { return last(kOddHeaderAutoHeightOverride).get() == TQBool::yes(); }

    TQPageMargins margins{.top = 72, .innerOrLeft = 72, .bottom = 72, .outerOrRight = 72};
    int dialogs = 0;
    Ref<const AttributedString> saveWith;
};

TEST_F(PageWidgetHooter, AnAreaThatIsOffIsThirtyViewPointsHighAndOpensTheDialogOnlyWhenReleasedInside) {
    const Rect r = header().effectiveHooterRect();
    EXPECT_NEAR(r.height(), 30, 1);  // widened to whole coordinates
    EXPECT_EQ(r.maxY(), TQIntegralRect(r).maxY());
    EXPECT_FALSE(header().border().enabled());
    const Point inside = MakePoint(r.midX(), r.midY());
    // Pressed inside but released 40 points above the area: the release decides, so no dialog
    // opens and the pressed state is cleared.
    drag({inside, MakePoint(r.midX(), r.maxY() + 40)});
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(header().pressed());
    click(inside);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(owner.attributes.empty());  // cancelled: nothing sent
}

TEST_F(PageWidgetHooter, AStoredHeightAboveAThirdOfTheContentDrawsAtTheFlooredThirdAndStaysStored) {
    showHeader(QStringLiteral("Draft"), 400);
    const Point s = header().scale();
    // 842 less both margins of 72 leaves 698; the floored third, 232, is about 68 view points at
    // this scale. Only the drawing is capped, and the stored 400 is untouched.
    EXPECT_NEAR(header().effectiveHooterRect().height(), std::floor(698.0f / 3) * s.y, 1.0);
    EXPECT_EQ(header().hooterHeight(), 400);
}

TEST_F(PageWidgetHooter, TheEdgeSnapsToTheFittingHeightWithinThreeViewPointsUnlessShiftIsHeld) {
    showHeader(QStringLiteral("Draft"), 60);
    const double fitting = header().fittingHooterHeight();
    ASSERT_GT(fitting, 0);
    const Point s = header().scale();
    // The scale and the area can be read once for all cases, since the owner does not hand the
    // heights back and the header stays at 60.
    const Rect r = header().effectiveHooterRect();
    // The line lies half a point inside the area; a reference point at v view points of height.
    const auto pointFor = [&](double v) { return MakePoint(r.midX(), r.maxY() - v - 0.5); };
    struct Case {
        double viewOffset;
        bool maySnap;
        bool snapped;
    };
    // Exactly 3 view points still snaps and 3.5 does not; the last case lies within reach but has
    // snapping turned off.
    for (const Case c : {Case{2.5, true, true}, Case{3, true, true}, Case{3.5, true, false}, Case{2.5, false, false}}) {
        SCOPED_TRACE(c.viewOffset);
        header().sendValueChangeOfBorder(pointFor(s.y * fitting + c.viewOffset), c.maySnap);
        EXPECT_EQ(lastAuto(), c.snapped);
        // A snap sends the fitting height itself and sets the automatic flag. Without one the
        // pointer's distance is turned back into page points and rounded: 3.5 view points are
        // about 12 page points here.
        if (c.snapped)
            EXPECT_EQ(lastHeight(), fitting);
        else
            EXPECT_EQ(lastHeight(), std::round((s.y * fitting + c.viewOffset) / s.y));
    }
    // Dragged past the far edge: 0, never less.
    header().sendValueChangeOfBorder(MakePoint(r.midX(), r.maxY() + 50), false);
    EXPECT_EQ(lastHeight(), 0);
}

TEST_F(PageWidgetHooter, AHeightHandedBackKeepsTheLaidOutTextAndANewTextLaysItOutAgain) {
    owner.handBack = true;
    showHeader(QStringLiteral("Draft"), 60);
    // Holding a reference keeps the box alive, so a newly laid out box cannot get the same address
    // and pass for the old one.
    const Ref<TQViewContainedStrikeBox> laidOut(header().strikeBox());
    ASSERT_TRUE(laidOut);
    const Rect r = header().effectiveHooterRect();
    header().sendValueChangeOfBorder(MakePoint(r.midX(), r.minY() + 10), false);
    // Proves that the new height did come back to the header; without that the unchanged box would
    // say nothing.
    ASSERT_NE(header().hooterHeight(), 60);
    EXPECT_EQ(header().strikeBox(), laidOut.get());
    showHeader(QStringLiteral("Draft two"), 60);
    EXPECT_NE(header().strikeBox(), laidOut.get());
}

TEST_F(PageWidgetHooter, ADoubleClickOnTheEdgeFitsTheTextAndTurnsAutoHeightOn) {
    showHeader(QStringLiteral("Draft"), 60);
    const Point handle = header().border().referencePoint();
    // Sent straight to the view instead of through the queued steps that drag uses.
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, at(handle).toPoint());
    QCoreApplication::processEvents();
    EXPECT_EQ(lastHeight(), header().fittingHooterHeight());
    EXPECT_TRUE(lastAuto());
}

TEST_F(PageWidgetHooter, ArrowKeysOnASelectedEdgeStepTheHeightTheWayTheLineMoves) {
    showHeader(QStringLiteral("Draft"), 40);
    header().border().setSelected(true);
    key(Qt::Key_Up);
    EXPECT_EQ(lastHeight(), 39);  // a header's line moves up: smaller
    EXPECT_FALSE(lastAuto());
    // The footer is switched on directly, so the header's values stay as they are. Its edge is
    // selected only after the header's is released, so that one edge answers the key.
    picture->footerArea().setHooterOn(true, styledText(QStringLiteral("f")), 40, false, margins);
    header().border().setSelected(false);
    footer().border().setSelected(true);
    key(Qt::Key_Up);
    const auto* f = objectCast<const TQFloat>(last(kOddFooterHeightOverride).get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->number(), 41);  // a footer's line moves up: larger
    footer().border().setSelected(false);
    // The earlier steps have already filled the list, so the test compares counts instead of
    // expecting it to be empty.
    const std::size_t sent = owner.attributes.size();
    key(Qt::Key_Up);  // nothing selected: not the areas' key
    EXPECT_EQ(owner.attributes.size(), sent);
}

TEST_F(PageWidgetHooter, AStepBelowZeroBeepsAndSendsNothing) {
    showHeader(QStringLiteral("Draft"), 0);
    header().border().setSelected(true);
    BeepCounter beeps;
    // One step up from 0 would give -1, which is refused with a beep rather than clamped and sent
    // as 0.
    key(Qt::Key_Up);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_TRUE(owner.attributes.empty());
}

TEST_F(PageWidgetHooter, FieldsReadPlaceholders) {
    EXPECT_EQ(header().getPageNumberString(), QStringLiteral("#"));
    EXPECT_EQ(header().getTotalPageNumberString(), QStringLiteral("#"));
    EXPECT_EQ(header().getVariableStringWithIndex(0), QStringLiteral("<title>"));
    EXPECT_EQ(header().getVariableStringWithIndex(2), QStringLiteral("<author>"));
    // The index counts from zero and the shown number from one, so 3 reads as 4. An index out of
    // range gives a null string.
    EXPECT_EQ(header().getVariableStringWithIndex(3), QStringLiteral("<variable#4>"));
    EXPECT_TRUE(header().getVariableStringWithIndex(40).isNull());
}

TEST_F(PageWidgetHooter, TheCloseButtonWinsOverTheAreasUnderItAndTurnsTheHeaderOff) {
    showHeader(QStringLiteral("Draft"), 60);
    const Rect button = header().closeButton().frame();
    EXPECT_EQ(button.size, MakeSize(11, 11));
    const Point centre = MakePoint(button.midX(), button.midY());
    // The hit value is the button's area, 11 x 11 = 121. Being smaller than the header area around
    // it, it wins the click, which would otherwise open the dialog.
    EXPECT_EQ(header().hitTest(centre), 121);
    click(centre);
    EXPECT_EQ(last(kOddHeaderVisibleOverride).get(), TQBool::no());
    EXPECT_EQ(dialogs, 0);
}

TEST_F(PageWidgetHooter, SavingATextOnAHeaderThatIsOffTurnsItOn) {
    saveWith = styledText(QStringLiteral("Draft"));
    const Rect r = header().effectiveHooterRect();
    click(MakePoint(r.midX(), r.midY()));
    ASSERT_EQ(dialogs, 1);
    const auto* text = objectCast<const AttributedString>(last(kOddHeaderTextOverride).get());
    ASSERT_TRUE(text);
    // Only the beginning is compared, so the saved text may carry more after it.
    EXPECT_TRUE(text->string().startsWith(QStringLiteral("Draft")));
    EXPECT_EQ(last(kOddHeaderVisibleOverride).get(), TQBool::yes());
}

TEST_F(PageWidgetHooter, TheEdgeHasTheVerticalResizeCursor) {
    showHeader(QStringLiteral("Draft"), 60);
    std::vector<Ref<const TQViewFeatureZone>> zones;
    header().addViewFeatureZones(zones);
    // Checked before the first zone is read, as indexing an empty vector is undefined. The zone
    // must match the handle's frame, so the cursor changes just where the edge can be grabbed.
    ASSERT_EQ(zones.size(), 1u);
    const auto& zone = static_cast<const TQCursorRect&>(*zones[0]);
    EXPECT_EQ(zone.cursorType(), kTQCursorRowEdge);
    EXPECT_EQ(zone.rect(), header().border().handleFrame());
}

}  // namespace
}  // namespace kavrit::pagewidgettest
