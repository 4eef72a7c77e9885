// The image and text-box popovers driven through their controls: the size rule, scales,
// proportions, placement and wrap types, the cross-reference identifier, the title kept on
// closing, Return keeping the popover open, a second show.

#include "app/controls/TQPixelImageConversion.h"
#include "app/window/TQGraphicObjectEditPopover.h"

#include "app/controls/TQEnumPopups.h"

#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// A picture of natural size 200 x 100 points, scaled to its size.
Ref<TQInlineImage> picture(bool constrain) {
    QImage pixels(200, 100, QImage::Format_RGB32);
    // 2835 dots a metre are 72 to the inch (2835 × 0.0254 = 72.009), so one pixel is one point and
    // the natural size comes out as 200 x 100.
    pixels.setDotsPerMeterX(2835);
    pixels.setDotsPerMeterY(2835);
    pixels.fill(Qt::blue);
    Ref<TQInlineImage> image =
        TQInlineImage::scalingInlineImage(TQImageData::withImage(TQPixelsOfQImage(pixels)), {200, 100}, 0);
    image->setConstrainProportions(constrain);
    image->setFittingType(TQImageFittingType::scale());
    return image;
}

// Turns the plain numbers in the case tables below into the type objects an image takes.
const TQWrapAroundType* wrap(std::int32_t value) { return TQWrapAroundType::wrapAroundTypeWithValue(value); }

// Goes through key events, because setText would not count as an edit by the user. Selecting
// everything first makes the keys replace the old value, and Return commits the new one.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Holds the widget the popovers appear over and what their signals reported. The counters go on
// counting across popovers, so a test that opens several has to reset them.
class PopoverTest : public ::testing::Test {
protected:
    // The parent is given a size and shown first, since the popovers are placed within it and take
    // key input there.
    void SetUp() override {
        parent.resize(400, 300);
        parent.show();
    }

    // A shown popover over the object, counting its applies and completions.
    template <class Popover>
    void open(Popover& popover, const TQGraphicObject& object, bool floating = false) {
        // Object, placement and permission to float are set before the popover is shown, so that
        // the controls come up with the right values.
        popover.setGraphicObject(object);
        popover.setFloating(floating);
        popover.setIsAllowedToFloat(true);
        // The lambdas capture the fixture, which outlives the popovers: each test holds its
        // popover as a local variable.
        QObject::connect(&popover, &TQGraphicObjectEditPopover::applied, [this](TQGraphicObjectEditPopover& p) {
            ++applies;
            // A copy, so that later edits in the popover do not change what was recorded for this
            // apply.
            applied = p.graphicObject()->copy();
        });
        QObject::connect(&popover, &TQGraphicObjectEditPopover::completed, [this] { ++completions; });
        // ASecondShowChangesNothing compares against this same rectangle.
        popover.showInParent(&parent, QRectF(20, 20, 50, 30));
    }

    QWidget parent;
    int applies = 0;
    int completions = 0;
    // Null until the first apply, so a test checks the count before it looks inside.
    Ref<TQGraphicObject> applied;
};

// The natural size is 200 x 100 in each case, so the expected sizes can be worked out from the
// typed value and the constraint alone.
TEST_F(PopoverTest, TypedSizesAndScalesFollowTheSizeRule) {
    struct Case {
        const char* name;
        bool constrain;
        // Of the two member pointers exactly one is set per case; it picks the field from the
        // common controls or from the image's own.
        QLineEdit* TQGraphicObjectPopoverControls::*sizeField;
        QLineEdit* TQImagePopoverControls::*scaleField;
        const char* typed;
        Size expected;
    };
    // Constrained, a width of 1 would give a height of 0.5; the shorter side is raised to 2 and
    // the longer follows to 4. Free, a width of 0.5 becomes 2 and the height stays 100. A width of
    // 50.26 is rounded to 50.3, with half of that, 25.15, as the height. A y scale of 1 percent
    // would be 1 point and ends as 2.
    const Case cases[] = {
        {"width 1 pt, constrained", true, &TQGraphicObjectPopoverControls::width, nullptr, "1 pt", {4, 2}},
        {"width 0.5 pt, free", false, &TQGraphicObjectPopoverControls::width, nullptr, "0.5 pt", {2, 100}},
        {"height 0.5 pt, constrained", true, &TQGraphicObjectPopoverControls::height, nullptr, "0.5 pt", {4, 2}},
        {"width 50.26 pt, constrained",
         true,
         &TQGraphicObjectPopoverControls::width,
         nullptr,
         "50.26 pt",
         {50.3, 25.15}},
        {"x scale 50, constrained", true, nullptr, &TQImagePopoverControls::xScale, "50", {100, 50}},
        {"x scale 50, free", false, nullptr, &TQImagePopoverControls::xScale, "50", {100, 100}},
        {"y scale 1, free", false, nullptr, &TQImagePopoverControls::yScale, "1", {200, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQImageEditPopover popover;
        open(popover, *picture(c.constrain));
        // The non-null pointer decides which set of controls is asked.
        QLineEdit* field = c.sizeField ? popover.controls().*(c.sizeField) : popover.imageControls().*(c.scaleField);
        typeInto(field, QString::fromUtf8(c.typed));
        // Compared with a tolerance, as values such as 50.3 have no exact binary form.
        EXPECT_NEAR(popover.image().frameSize().width, c.expected.width, 1e-9);
        EXPECT_NEAR(popover.image().frameSize().height, c.expected.height, 1e-9);
        // Stops here if nothing was applied, because the next check reads the recorded object.
        ASSERT_EQ(applies, 1);
        EXPECT_NEAR(applied->frameSize().width, c.expected.width, 1e-9);
        // Return committed the field and the popover stays.
        EXPECT_TRUE(popover.popover()->window()->isDisplayed());
        EXPECT_EQ(completions, 0);
        // Dismissing counts as a completion, so it comes before the counters are reset for the
        // next case.
        popover.dismiss();
        applies = completions = 0;
    }
}

TEST_F(PopoverTest, TurningTheConstraintOnResetsToTheNaturalSize) {
    Ref<TQInlineImage> image = picture(false);
    // Out of proportion on purpose: 50 of 200 is a scale of 25 percent, 80 of 100 one of 80
    // percent.
    image->setFrameSize({50, 80});
    TQImageEditPopover popover;
    open(popover, *image);
    EXPECT_EQ(popover.imageControls().xScale->text(), QStringLiteral("25.0"));
    popover.imageControls().constrainProportionsButton->click();
    EXPECT_TRUE(popover.image().constrainProportions());
    // Neither side is adapted to the other; both return to the natural size, which puts both
    // scales at 100.
    EXPECT_EQ(popover.image().frameSize(), MakeSize(200, 100));
    EXPECT_EQ(popover.imageControls().xScale->text(), QStringLiteral("100.0"));
    EXPECT_EQ(popover.imageControls().yScale->text(), QStringLiteral("100.0"));
    // Turning it off keeps the size.
    popover.imageControls().constrainProportionsButton->click();
    EXPECT_FALSE(popover.image().constrainProportions());
    EXPECT_EQ(popover.image().frameSize(), MakeSize(200, 100));
    // Each click applies once, including the second, which leaves the size alone.
    EXPECT_EQ(applies, 2);
}

// Switching between inline and floating translates wrap types that the new form does not share,
// and leaves the rest as they are.
TEST_F(PopoverTest, PlacementChangesTheWrapTypeForTheNewForm) {
    struct Case {
        bool floatingBefore;
        std::int32_t before;
        std::int32_t after;
    };
    // Going to floating, 6 becomes 2 and 7 becomes 1, while 3 stays. Going inline, 4 becomes 3,
    // while 1 stays. Type 0, no wrapping, survives the switch.
    const Case cases[] = {{false, 6, 2}, {false, 7, 1}, {false, 3, 3}, {true, 4, 3}, {true, 1, 1}, {true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floatingBefore << " " << c.before);
        applies = 0;
        Ref<TQInlineImage> image = picture(true);
        image->setWrapAroundType(wrap(c.before));
        TQImageEditPopover popover;
        open(popover, *image, c.floatingBefore);
        const TQGraphicObjectPopoverControls& controls = popover.controls();
        // Button 0 is inline and 1 floating, so this clicks the placement the object does not have
        // yet.
        controls.placementTypeRadio->button(c.floatingBefore ? 0 : 1)->click();
        EXPECT_EQ(popover.floating(), !c.floatingBefore);
        EXPECT_EQ(popover.image().wrapAroundType()->value(), c.after);
        // Visibility is asked relative to the parent, which leaves the parent's own state out of
        // the answer. Exactly one of the two panes may be showing.
        EXPECT_EQ(controls.wrapAroundFloatingPane->isVisibleTo(&parent), !c.floatingBefore);
        EXPECT_EQ(controls.wrapAroundInlinePane->isVisibleTo(&parent), c.floatingBefore);
        EXPECT_EQ(controls.causesWrapCheckbox->isChecked(), c.after != 0);
        EXPECT_EQ(applies, 1);
    }
}

TEST_F(PopoverTest, WrapButtonsAndTheLineControlsShowThePlacement) {
    struct Case {
        bool floating;
        std::int32_t type;
        int checkedButton;  // index in the shown pane, -1 for none
        bool lineControls;
    };
    // The index is the position in the row of buttons and not the type: inline type 6 is button 3,
    // type 7 button 5, type 5 button 4. The line controls are on in the first case alone, inline
    // without wrapping; floating without wrapping does not have them.
    const Case cases[] = {{false, 0, -1, true}, {false, 6, 3, false}, {false, 7, 5, false}, {false, 5, 4, false},
                          {true, 4, 3, false},  {true, 2, 2, false},  {true, 0, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floating << " " << c.type);
        Ref<TQInlineImage> image = picture(true);
        image->setWrapAroundType(wrap(c.type));
        // Set in all cases, yet the checkbox may show it just where the line controls apply;
        // elsewhere the stored value must not appear as ticked.
        image->setAdjustLineToFit(true);
        image->setVerticalPosition(3);
        TQImageEditPopover popover;
        open(popover, *image, c.floating);
        const TQGraphicObjectPopoverControls& controls = popover.controls();
        const auto& shown = c.floating ? controls.floatingWrapButtons : controls.inlineWrapButtons;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // With -1 no index matches, so the loop then demands that no button is checked.
            EXPECT_EQ(shown[i]->isChecked(), int(i) == c.checkedButton) << i;
            EXPECT_EQ(shown[i]->isEnabled(), c.type != 0) << i;
        }
        EXPECT_EQ(controls.adjustLineToFit->isChecked(), c.lineControls);
        EXPECT_EQ(controls.adjustLineToFit->isEnabled(), c.lineControls);
        EXPECT_EQ(controls.verticalPosition->isEnabled(), c.lineControls);
        EXPECT_EQ(controls.wrapAroundExtraSpaceField->isEnabled(), c.type != 0);
    }
}

// Starts from a picture without wrapping, so the first click on the checkbox turns wrapping on.
TEST_F(PopoverTest, AWrapButtonAndTheCheckboxSetTheType) {
    TQImageEditPopover popover;
    open(popover, *picture(true));
    const TQGraphicObjectPopoverControls& controls = popover.controls();
    controls.causesWrapCheckbox->click();
    // Ticking the box gives type 3 as the starting choice; inline button 5 then changes it to 7,
    // the same pairing as in the table of the test above.
    EXPECT_EQ(popover.image().wrapAroundType()->value(), 3);
    controls.inlineWrapButtons[5]->click();
    EXPECT_EQ(popover.image().wrapAroundType()->value(), 7);
    EXPECT_TRUE(controls.inlineWrapButtons[5]->isChecked());
    EXPECT_FALSE(controls.inlineWrapButtons[1]->isChecked());
    // Unticking goes to type 0 directly, whichever type was chosen before.
    controls.causesWrapCheckbox->click();
    EXPECT_EQ(popover.image().wrapAroundType()->value(), 0);
    EXPECT_EQ(applies, 3);
}

TEST_F(PopoverTest, ATargetIdentifierInUseIsRefusedInPlace) {
    Ref<TQInlineImage> image = picture(true);
    image->setXRefTargetID(QStringLiteral("fig-1"));
    TQImageEditPopover popover;
    // Accepts an empty identifier, the image's own one, and anything but "used". Without the
    // second condition an unchanged identifier could be refused as its own duplicate.
    popover.setXrefVerifier([](const QString& id, const QString& original) {
        return id.isEmpty() || id == original || id != QStringLiteral("used");
    });
    open(popover, *image);
    const TQImagePopoverControls& controls = popover.imageControls();
    // Nothing has been typed yet, so there is nothing to set.
    EXPECT_FALSE(controls.xRefSetButton->isEnabled());
    controls.xRefTargetIDField->setFocus();
    controls.xRefTargetIDField->selectAll();
    QTest::keyClicks(controls.xRefTargetIDField, QStringLiteral("used"));
    EXPECT_TRUE(controls.xRefSetButton->isEnabled());
    QTest::keyClick(controls.xRefTargetIDField, Qt::Key_Return);
    EXPECT_EQ(applies, 0) << "Return only commits the field";
    // A refusal leaves the image as it was, puts the old identifier back into the field, selects
    // it for typing over and shows the caption. No apply may be sent for it.
    controls.xRefSetButton->click();
    EXPECT_EQ(popover.image().xRefTargetID(), QStringLiteral("fig-1"));
    EXPECT_EQ(controls.xRefTargetIDField->text(), QStringLiteral("fig-1"));
    EXPECT_TRUE(controls.xRefNotUniqueCaption->isVisibleTo(&parent));
    EXPECT_TRUE(controls.xRefTargetIDField->hasSelectedText());
    EXPECT_EQ(applies, 0);
    // Typing hides the caption; a free identifier is taken and applied.
    controls.xRefTargetIDField->selectAll();
    QTest::keyClicks(controls.xRefTargetIDField, QStringLiteral("fig-2"));
    EXPECT_FALSE(controls.xRefNotUniqueCaption->isVisibleTo(&parent));
    controls.xRefSetButton->click();
    EXPECT_EQ(popover.image().xRefTargetID(), QStringLiteral("fig-2"));
    EXPECT_EQ(applies, 1);
}

TEST_F(PopoverTest, ClosingStoresAnUncommittedTitleAndCompletesOnce) {
    TQImageEditPopover popover;
    open(popover, *picture(true));
    QLineEdit* title = popover.imageControls().imageTitleField;
    title->setFocus();
    title->selectAll();
    // No Return follows, so the title is still uncommitted when the popover closes.
    QTest::keyClicks(title, QStringLiteral("Harbour"));
    EXPECT_TRUE(popover.didChangeImageTitle());
    popover.dismiss();
    EXPECT_EQ(popover.image().imageTitle(), QStringLiteral("Harbour"));
    // The stored title reaches the document through one apply, sent by the closing itself.
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(completions, 1);
    // A second dismiss finds the popover already closed and must not report completion again.
    popover.dismiss();
    EXPECT_EQ(completions, 1);
}

TEST_F(PopoverTest, ASecondShowChangesNothing) {
    TQImageEditPopover popover;
    open(popover, *picture(true));
    TQPopoverWindow* window = popover.popover()->window();
    // This text is neither committed nor a valid size. If the second show filled the controls
    // anew, it would be gone.
    popover.controls().width->setText(QStringLiteral("typed"));
    // Another rectangle on purpose: the popover has to stay at the first one.
    popover.showInParent(&parent, QRectF(200, 200, 10, 10));
    EXPECT_EQ(popover.popover()->window(), window);
    EXPECT_EQ(popover.popover()->rectInParent(), QRectF(20, 20, 50, 30));
    EXPECT_EQ(popover.controls().width->text(), QStringLiteral("typed"));
    EXPECT_EQ(applies, 0);
}

TEST_F(PopoverTest, TheImagePopoverDrawsItsControls) {
    TQImageEditPopover popover;
    open(popover, *picture(true));
    const QPixmap shot = popover.editorView()->grab();
    ASSERT_FALSE(shot.isNull());
    const QImage pixels = shot.toImage();
    // Something besides the background is drawn.
    const QRgb first = pixels.pixel(0, 0);
    // Looks at every third pixel in both directions and stops at the first one that differs from
    // the corner; a blank picture leaves this false.
    bool varied = false;
    for (int y = 0; y < pixels.height() && !varied; y += 3)
        for (int x = 0; x < pixels.width() && !varied; x += 3) varied = pixels.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

TEST_F(PopoverTest, TheTextBoxPopoverRoundsItsSidesAndKeepsPadding) {
    const Ref<TQTextBox> box = TQTextBox::textBoxWithText(AttributedString(QStringLiteral("Box")), {100, 50});
    TQTextBoxEditPopover popover;
    open(popover, *box);
    // Rounded to a tenth, 0.54 becomes 0.5, and there it stays: a text box is not raised to 2
    // points as an image is. The height keeps its 50, since no proportion is held.
    typeInto(popover.controls().width, QStringLiteral("0.54 pt"));
    EXPECT_NEAR(popover.textbox().frameSize().width, 0.5, 1e-9);
    EXPECT_EQ(popover.textbox().frameSize().height, 50);
    typeInto(popover.paddingField(), QStringLiteral("6 pt"));
    EXPECT_DOUBLE_EQ(popover.textbox().padding(), 6);
    EXPECT_EQ(applies, 2);
    // A wrapped box shows the line controls disabled.
    EXPECT_FALSE(popover.controls().adjustLineToFit->isEnabled());
}

// Constrained, the shorter side is raised to 2 and the other follows the natural ratio: 1 x 0.5 of
// a 2:1 picture becomes 4 x 2, and 0.5 x 1 of a 1:2 picture 2 x 4. Free, just the side below 2
// changes. A size of 2 x 2 passes as it is, although the picture is 2:1: the ratio comes in only
// when a side has to be raised.
TEST(ImageSizeRule, SidesBelowTwoPointsAreRaised) {
    EXPECT_EQ(TQLimitNewImageSize({2, 2}, {200, 100}, true), MakeSize(2, 2));
    EXPECT_EQ(TQLimitNewImageSize({1, 0.5}, {200, 100}, true), MakeSize(4, 2));
    EXPECT_EQ(TQLimitNewImageSize({0.5, 1}, {100, 200}, true), MakeSize(2, 4));
    EXPECT_EQ(TQLimitNewImageSize({0.5, 30}, {200, 100}, false), MakeSize(2, 30));
}

}  // namespace
}  // namespace kavrit
