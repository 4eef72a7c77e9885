// The rich-text field under the mouse, offscreen with posted events: clicks, a disabled field,
// the selection dragged out or moved within the field, drags from elsewhere, an inline image.

#include "app/views/TQHooterView.h"

#include "app/services/tests/ManualMouseClock.h"

#include "editing/TQPasteboard.h"
#include "editing/TQTextEditor.h"

#include "model/content/TQGraphicObject.h"
#include "model/content/TQHyperlink.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/TQSpecialStrings.h"
#include "base/unicode/TQUDB.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace kavrit::hootermousetest {
namespace {

using Type = TQInlineLocationType;

// The ruler the owner hands the table trackers: where its marker went.
class RecordingRuler final : public TQTrackingRuler {
public:
    // Assigning a one-element list drops the positions of an earlier track, so front() is where
    // the latest track began and back() is where it has got to.
    void trackingRulerStartTracking(TQTrackingView&, double x) override { positions = {x}; }
    void trackingRulerUpdatePosition(double x) override { positions.push_back(x); }
    void trackingRulerFinishTracking() override { finished = true; }
    std::vector<double> positions;
    bool finished = false;
};

// Stands in for the field's surroundings: it answers each request at once, with no sheet or
// popover on screen, and keeps a record for the tests to read after the mouse loop has returned.
class Owner final : public TQHooterViewOwner {
public:
    // The same ruler is handed out on each request, so a test can read the whole track from it
    // once the drag is over.
    TQTrackingRuler* trackingRulerForHooterView(TQHooterView&) override { return &ruler; }
    RecordingRuler ruler;
    void showGraphicObjectPopoverForHooterView(TQHooterView&, const GraphicPopover& popover) override {
        // A show becomes one string, the number of the inline type and whether the rectangle has
        // an area, as in "show 4 rect". Shows and dismissals go into one list, so comparing it
        // also checks their order.
        popovers << QStringLiteral("show %1 %2")
                        .arg(int(popover.location->inlineType()))
                        .arg(popover.rectInField.isEmpty() ? QStringLiteral("empty") : QStringLiteral("rect"));
        // Holds a reference to the object, which a test can copy and edit later, as the popover's
        // controls would.
        shown = popover.graphicObject;
    }
    void dismissGraphicObjectPopoverForHooterView(TQHooterView&) override { popovers << QStringLiteral("dismiss"); }
    QStringList popovers;
    Ref<const TQGraphicObject> shown;
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    // One row and two columns give three column lines (left, middle and right), the count that the
    // table test asserts before it drags the middle one.
    std::optional<TableChoice> runInsertTableSheetForHooterView(TQHooterView&, bool) override {
        return TableChoice{.rows = 1, .columns = 2};
    }
};

// Posted, not sent: the events wait in the queue for the field's nested mouse loop.
void postMouse(QWidget* widget, QEvent::Type type, QPointF local) {
    // Qt's convention for mouse events: a move names no button as its cause but still reports the
    // left one as held, while a release names the left button and reports none held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The event queue takes ownership of the posted event, so nothing here deletes it. The global
    // position is worked out from the widget's place at posting time, so the window must already
    // be laid out.
    QCoreApplication::postEvent(widget, new QMouseEvent(type, local, widget->mapToGlobal(local), button, buttons, {}));
}

// Each test gets a shown, active window with one enabled field of 300 by 60, a clock moved by hand
// and a list that collects drag requests. Points are computed from the current layout, so a test
// sets its text before it asks for one.
class HooterViewMouse : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TQUDB_Initialize(); }
    void SetUp() override {
        // The layout belongs to the window, and addWidget below makes the field the window's
        // child, so the bare new has an owner.
        auto* layout = new QVBoxLayout(&window);
        field = new TQHooterView;
        field->setOwner(&owner);
        field->setUsesFixedFrame(true);
        field->setFixedSize(300, 60);
        // Whether two presses count as a double click depends on this clock and not on how fast
        // the test runs. Tests that need two single clicks advance it between them.
        field->setMouseLoopClock(clock);
        field->setEnabled(true);
        // Requests are stored instead of starting a system drag, which would run a loop of its own
        // and wait for a drop. No drop follows a stored request, so the text is as it was when the
        // drag began.
        field->setDragStarter([this](TQDragRequest request) { drags.push_back(std::move(request)); });
        layout->addWidget(field);
        window.show();
        // A widget has the keyboard focus in Qt's sense when its window is the active one, and the
        // click test checks hasFocus.
        QApplication::setActiveWindow(&window);
        // Lets the show and layout events through, so that the field has its final place before a
        // test maps points to the screen.
        QCoreApplication::processEvents();
    }
    // The field's text ends in the end-of-text character, which is added here and taken off again
    // in plain(). With "ab" the stored string has length 3 and plain() gives back "ab".
    void setText(const QString& text) { field->setText(*AttributedString::make(text + eotString())); }
    QString plain() const { return field->getText()->string().chopped(eotString().size()); }
    TQTextEditor& text() const { return field->editor().mainFlowEditor(); }
    // The widget point in the middle of the character at the offset.
    QPointF pointOfCharacter(std::uint64_t offset) const {
        // The box is fetched on each call, so the point belongs to the layout of the text as it is
        // now. The offset must name a character of that text, because front() needs at least one
        // rectangle.
        const TQHooterViewStrikeBox* box = field->strikeBox();
        const Rect r = box->transRectToView(
            box->getSelectionRectsForRange({offset, 1}, {.leadingEdge = true, .unifyHeight = true}).front(), field);
        // Text geometry is in the field's view coordinates and mouse events are in widget
        // coordinates, so the point is converted before use.
        return field->convertPointToWidget({r.midX(), r.midY()});
    }
    // A press and release at the point, with moves between them.
    void click(QPointF at, std::vector<QPointF> moves = {}) {
        // The moves and the release are queued before the press. The press is delivered
        // synchronously and the field's mouse loop runs inside it, so events posted afterwards
        // would come too late to end that loop.
        for (const QPointF& p : moves) postMouse(field, QEvent::MouseMove, p);
        // The button goes up where the last move went, or at the press point for a plain click.
        postMouse(field, QEvent::MouseButtonRelease, moves.empty() ? at : moves.back());
        // The press point is rounded to whole pixels while the queued points keep their fractions,
        // so the two can differ by up to half a pixel along each axis.
        QTest::mousePress(field, Qt::LeftButton, {}, at.toPoint());
        // Delivers whatever the press left in the queue. A disabled field, for one, may not run
        // the loop, and its release must not be waiting when the next click starts.
        QCoreApplication::processEvents();
    }

    Owner owner;
    std::shared_ptr<ManualMouseClock> clock = std::make_shared<ManualMouseClock>();
    QWidget window;
    TQHooterView* field = nullptr;
    std::vector<TQDragRequest> drags;
};

TEST_F(HooterViewMouse, AClickPlacesTheCaretUnlessTheFieldIsDisabled) {
    setText(QStringLiteral("abcdef"));
    // The caret starts at the far end, so finding it at 6 afterwards can come from the click
    // alone.
    text().setSelectedRange({0, 0});
    // Character 5 is the "f". Four points right of its middle is in its trailing half, so the
    // caret goes behind it, to offset 6, the end of the text.
    click(pointOfCharacter(5) + QPointF(4, 0));
    EXPECT_EQ(text().selectedRange(), (Range{6, 0}));
    EXPECT_TRUE(field->hasFocus());

    // Disabling has two effects checked below: the click leaves the selection as it was, and the
    // field no longer has the focus it gained from the first click.
    field->setEnabled(false);
    const Range before = text().selectedRange();
    click(pointOfCharacter(3));
    EXPECT_EQ(text().selectedRange(), before);
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(HooterViewMouse, APressInsideTheSelectionThatMovesDragsTheSelectedTextOut) {
    setText(QStringLiteral("alpha beta gamma"));
    // "alpha " takes offsets 0 to 5, so {6, 4} is exactly "beta", and offset 7 below is its "e",
    // well inside the selection.
    text().setSelectedRange({6, 4});
    const QPointF inside = pointOfCharacter(7);
    // The 20-point move is what turns the press into a drag; a press and release on the spot would
    // be a click.
    click(inside, {inside + QPointF(20, 0)});
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags.front().actions, Qt::CopyAction | Qt::MoveAction);
    ASSERT_TRUE(drags.front().data);
    EXPECT_EQ(drags.front().data->text(), QStringLiteral("beta"));
    // Starting a drag takes nothing out of the text. Both actions were merely offered, and no drop
    // was carried out.
    EXPECT_EQ(plain(), QStringLiteral("alpha beta gamma"));
}

TEST_F(HooterViewMouse, SelectedTextDroppedFurtherOnMovesOrCopies) {
    struct Case {
        bool move;
        const char* result;
    };
    // In "alpha beta gamma delta" the selection {6, 5} is "beta " and the drop offset 17 is the
    // start of "delta". For a move the five characters in front of the drop go away, so the text
    // lands at 17 - 5 = 12; for a copy it lands at 17.
    for (const Case& c : {Case{true, "alpha gamma beta delta"}, Case{false, "alpha beta gamma beta delta"}}) {
        SCOPED_TRACE(c.move);
        // The text is set again for each case, because the case before has rearranged it.
        setText(QStringLiteral("alpha beta gamma delta"));
        text().setSelectedRange({6, 5});
        QMimeData data;
        // The dropped data is written by hand to match the selection, so the drop is tested
        // without a drag out of the field before it.
        data.setText(QStringLiteral("beta "));
        TQMimeDataPasteboard pasteboard(&data);
        EXPECT_TRUE(
            field->dropPasteboardAtEdge(pasteboard, TQTextLocationEdgeMake(TQTextLocationMakePlain(17), true), c.move));
        EXPECT_EQ(plain(), QString::fromUtf8(c.result));
    }
}

TEST_F(HooterViewMouse, ADragFromElsewhereIsACopyAndNeverLandsOnTheSelection) {
    setText(QStringLiteral("alpha beta"));
    QMimeData text;
    text.setText(QStringLiteral("x"));
    const QPoint at = pointOfCharacter(2).toPoint();
    // The source offers both move and copy. The field has to settle on copy, since the text does
    // not come from its own selection.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(field, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent over(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(field, &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(over.dropAction(), Qt::CopyAction);
    // The mark of the drop position has an area while the drag hovers over the text, and the drop
    // has to clear it again.
    EXPECT_FALSE(field->dropSpotRect().isEmpty());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(field, &drop);
    // The middle of character 2, the "p", resolves to the position in front of it, giving "al" +
    // "x" + "pha beta".
    EXPECT_EQ(plain(), QStringLiteral("alxpha beta"));
    EXPECT_TRUE(field->dropSpotRect().isEmpty());

    // Nothing the field reads is refused.
    QMimeData nothing;
    // Copy is offered here as before, so the refusal comes from the empty data and not from the
    // actions.
    QDragEnterEvent refused(at, Qt::CopyAction, &nothing, Qt::LeftButton, {});
    QCoreApplication::sendEvent(field, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(HooterViewMouse, AHyperlinkShowsItsAddressAndThePointingHandAndTheZonesFollowTheText) {
    // Even an empty field has its end-of-text character, so index 0 has attributes to read.
    // Reusing them gives the link and the text around it the field's own styles.
    const Ref<const Dictionary> attributes = field->text().attributedString().attributesAtIndex(0, nullptr);
    auto text = AttributedString::make(QStringLiteral("go "), attributes);
    const Ref<const TQHyperlink> link = TQHyperlink::hyperlinkWithDisplayText(
        *AttributedString::make(QStringLiteral("there"), attributes), QStringLiteral("https://example.org/"));
    // The link goes in as its model string, directly after the three characters of "go ", which is
    // why offset 3 is taken as the point on the link.
    text->appendAttributedString(*link->modelString(*attributes));
    text->appendAttributedString(*AttributedString::make(QStringLiteral(" now") + eotString(), attributes));
    field->setText(*text);
    // Tool tips and cursors are looked up by view points, so the widget point is converted back.
    const Point onLink = field->convertPointFromWidget(pointOfCharacter(3));
    const Point onPlain = field->convertPointFromWidget(pointOfCharacter(0));

    EXPECT_EQ(field->toolTipAtPoint(onLink), QStringLiteral("https://example.org/"));
    EXPECT_EQ(field->toolTipAtPoint(onPlain), QString());
    const auto shapeAt = [&](Point p) {
        // A missing cursor becomes -1, which makes the comparison fail with a readable value where
        // following the null pointer would crash.
        const TQCursor* shape = field->cursorAtPoint(p);
        return shape ? shape->cursorType : -1;
    };
    EXPECT_EQ(shapeAt(onLink), kTQCursorPointingHand);
    EXPECT_EQ(shapeAt(onPlain), kTQCursorIBeam);

    // The letters are the same but carry no link, and the old points are used again. A zone left
    // over from the previous layout would still answer with the address and the hand.
    setText(QStringLiteral("go there now"));
    EXPECT_EQ(field->toolTipAtPoint(onLink), QString()) << "a new layout, new zones";
    EXPECT_EQ(shapeAt(onLink), kTQCursorIBeam);
}

TEST_F(HooterViewMouse, AFirstClickSelectsAnInlineImageAndASecondOneDragsIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));
    // In a scroll area the image may take the visible height.
    field->setUsesFixedFrame(false);
    // setFixedSize in SetUp fixed both the minimum and the maximum size. Both are lifted here so
    // that the scroll area can size the field.
    field->setMinimumSize(0, 0);
    field->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QScrollArea area;
    area.resize(300, 160);
    // The area takes the field over from the fixture's window and deletes it at the end of the
    // test.
    area.setWidget(field);
    area.show();
    setText(QStringLiteral("ab"));
    text().setSelectedRange({1, 0});
    field->insertImageAtPath(file);
    // "a", the image's placeholder, "b" and the end-of-text character make four.
    ASSERT_EQ(field->text().length(), 4u);
    // Leaves the inline editor and puts the caret at the start, so that the first click has to
    // select the image by itself.
    field->editor().switchToMainFlow();
    text().setSelectedRange({0, 0});

    // Off the centre and the edges, where the handles are.
    const QPointF onImage = pointOfCharacter(1) - QPointF(25, 15);
    click(onImage);
    EXPECT_EQ(field->editor().currentKind(), TQTextAreaEditor::Kind::Inline);
    EXPECT_TRUE(drags.empty());
    clock->advance(2);  // a second single click, not a double click
    // The image is already selected now, so a press that moves 10 points drags it out. The first
    // click started no drag, so the count goes from none to one.
    click(onImage, {onImage + QPointF(10, 0)});
    EXPECT_EQ(drags.size(), 1u);
}

TEST_F(HooterViewMouse, ASelectedImageShowsItsActionsAboveItUntilTheCaretGoesBackToText) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(file));
    // The extra height leaves free space under the single line of text, where the last click of
    // this test lands.
    field->setFixedSize(300, 120);
    setText(QStringLiteral("ab"));
    text().setSelectedRange({1, 0});
    field->insertImageAtPath(file);
    field->editor().switchToMainFlow();
    text().setSelectedRange({0, 0});
    EXPECT_FALSE(field->graphicObjectOverlay()) << "no graphic selected";

    const QPointF onImage = pointOfCharacter(1);
    click(onImage);
    ASSERT_EQ(field->editor().currentKind(), TQTextAreaEditor::Kind::Inline);
    const TQGraphicObjectOverlay* overlay = field->graphicObjectOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->parentWidget(), &window) << "in the field's parent";
    // The overlay takes its actions from the editor of the selected graphic, so both lists must
    // have the same length.
    EXPECT_EQ(overlay->actions().size(), field->editor().currentGraphicObjectEditor()->overlayContextActions().size());
    // Centred 20 points above the element's top.
    Rect frame;
    // The frame comes back through the pointer, and the returned view is the one whose coordinates
    // it is in. That view is needed for the conversion to the field and then to the widget.
    const TQRenderingView* view = field->editor().currentGraphicObjectEditor()->getElementFrameAndView(&frame);
    ASSERT_TRUE(view);
    const QRectF element = field->convertRectToWidget(field->convertRectFromView(frame, view));
    // The overlay is a child of the window, so its geometry is in window coordinates and has to be
    // mapped into the field before it is compared with the element.
    const QPointF centre = field->mapFrom(&window, QRectF(overlay->geometry()).center());
    // Widget geometry is in whole pixels while the element's frame may have fractions, hence the
    // tolerance of 1.
    EXPECT_NEAR(centre.x(), element.center().x(), 1);
    EXPECT_NEAR(centre.y(), element.top() - 20, 1);

    // Keeps the next press from counting as the second half of a double click.
    clock->advance(2);
    click(QPointF(290, 110));  // past the end of the text
    EXPECT_EQ(field->editor().currentKind(), TQTextAreaEditor::Kind::MainFlow);
    EXPECT_FALSE(field->graphicObjectOverlay());
}

TEST_F(HooterViewMouse, ASelectedImageDeletedLeavesTheCaretWhereItStoodAndUndoBringsItBack) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(file));
    setText(QStringLiteral("ab"));
    text().setSelectedRange({1, 0});
    field->insertImageAtPath(file);
    ASSERT_EQ(plain().size(), 3);
    field->undoManager().closeAllOpenGroups();  // the run loop's idle beat ends the insertion's step
    // The caret is moved back to the start, so its position after the deletion cannot be left over
    // from the insertion.
    field->editor().switchToMainFlow();
    text().setSelectedRange({0, 0});
    click(pointOfCharacter(1));
    ASSERT_EQ(field->editor().currentKind(), TQTextAreaEditor::Kind::Inline);

    QTest::keyClick(field, Qt::Key_Backspace);
    // Ends the deletion's step as well, so that the undo below takes back the deletion and leaves
    // the insertion standing.
    field->undoManager().closeAllOpenGroups();
    EXPECT_EQ(plain(), QStringLiteral("ab"));
    EXPECT_EQ(field->editor().currentKind(), TQTextAreaEditor::Kind::MainFlow);
    // The image stood at offset 1 between "a" and "b", and the caret stays in that gap, though it
    // was at 0 before the image was clicked.
    EXPECT_EQ(text().selectedRange(), (Range{1, 0}));

    field->undo();
    EXPECT_EQ(plain().size(), 3);
    // The length alone would not show what came back; the attribute at index 1 shows that the
    // restored character carries its graphic object again.
    EXPECT_TRUE(field->text().attributedString().attributeAtIndex(kInlineElementObjectKey, 1));
}

// A custom inline with a panel of its own, counting its runs.
class PanelInline final : public Object, public TQCustomInlineEditing {
public:
    PanelInline(bool edits, ObjectRef edited) : edits_(edits), edited_(std::move(edited)) {}
    bool shouldEditOnDoubleClick() const override { return edits_; }
    // A null result stands for a cancelled panel, and anything else is the object that replaces
    // this inline. The run is counted in both cases.
    ObjectRef runEditPanel() override {
        ++runs;
        return edited_;
    }
    int runs = 0;

private:
    bool edits_;
    ObjectRef edited_;
};

TEST_F(HooterViewMouse, ADoubleClickOnACustomInlineThatEditsItselfRunsItsPanel) {
    // One replacement serves all cases, so that the outcome can be checked by identity.
    const ObjectRef edited = makeRef<PanelInline>(false, nullptr);
    const struct {
        const char* name;
        bool allowed;
        bool editsOnDoubleClick;
        bool panelGivesNew;
        int clickCount;
        bool handled;
        int runs;
    } cases[] = {
        {.name = "edited",
         .allowed = true,
         .editsOnDoubleClick = true,
         .panelGivesNew = true,
         .clickCount = 2,
         .handled = true,
         .runs = 1},
        {.name = "panel cancelled",
         .allowed = true,
         .editsOnDoubleClick = true,
         .panelGivesNew = false,
         .clickCount = 2,
         .handled = true,
         .runs = 1},
        {.name = "does not edit itself",
         .allowed = true,
         .editsOnDoubleClick = false,
         .panelGivesNew = true,
         .clickCount = 2,
         .handled = false,
         .runs = 0},
        {.name = "a single click",
         .allowed = true,
         .editsOnDoubleClick = true,
         .panelGivesNew = true,
         .clickCount = 1,
         .handled = false,
         .runs = 0},
        {.name = "custom inlines not allowed",
         .allowed = false,
         .editsOnDoubleClick = true,
         .panelGivesNew = true,
         .clickCount = 2,
         .handled = false,
         .runs = 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Custom inlines are allowed while the text is set, and the case's own flag follows at the
        // end. In the last case the inline is therefore already in the text when it becomes
        // disallowed.
        field->setFlags({.allowCustomInlines = true});
        const auto custom = makeRef<PanelInline>(c.editsOnDoubleClick, c.panelGivesNew ? edited : nullptr);
        const Ref<const Dictionary> plain = field->text().attributedString().attributesAtIndex(0, nullptr);
        auto withInline = Dictionary::make();
        // The attributes taken from the field are const, so the inline's own key goes into a fresh
        // dictionary that repeats their entries.
        for (const auto& [key, value] : plain->entries()) withInline->setObjectForKey(value, key);
        withInline->setObjectForKey(custom, kCustomInlineKey);
        auto s = AttributedString::make(QStringLiteral("a"), plain);
        // An inline is a single placeholder character whose attribute holds the object. With "a"
        // in front of it, it sits at offset 1, the offset used for the location, the click point
        // and the final lookup.
        s->appendAttributedString(*AttributedString::make(QString(QChar(TQCustomInlineCharacter)), withInline));
        s->appendAttributedString(*AttributedString::make(QStringLiteral("b") + eotString(), plain));
        field->setText(*s);
        field->setFlags({.allowCustomInlines = c.allowed});

        const TQTextLocation at =
            TQTextLocationMakeByMakingInline(TQInlineLocationType::CustomInline, 0, TQTextLocationMakePlain(1));
        // The click handler is called directly, so there is no press event, but the release still
        // has to be queued beforehand for a handler that waits for the button to go up. It is
        // posted for double clicks on allowed inlines.
        if (c.allowed && c.clickCount == 2) postMouse(field, QEvent::MouseButtonRelease, pointOfCharacter(1));
        bool wentUp = false;
        EXPECT_EQ(field->handleCustomInlineClick({.clickCount = c.clickCount}, at, &wentUp), c.handled);
        EXPECT_EQ(custom->runs, c.runs);
        const ObjectRef now = field->text().attributedString().attributeAtIndex(kCustomInlineKey, 1);
        // The inline is replaced if the panel both ran and returned an object. After a cancelled
        // panel, or with no panel at all, the first object must still be there.
        EXPECT_EQ(now.get(), c.runs && c.panelGivesNew ? edited.get() : custom.get());
        // Removes a release that the handler did not take, as can happen for the inline that does
        // not edit itself, before the next case begins.
        QCoreApplication::processEvents();
    }
}

TEST_F(HooterViewMouse, AnImagesPopoverAppliesItsEditsAndReopensWhenTheImageStartsWrapping) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(file));
    setText(QStringLiteral("ab"));
    text().setSelectedRange({1, 0});
    field->insertImageAtPath(file);
    // Builds the range for the character at offset 1, seen as an inline of the given type or, with
    // Plain, as ordinary text.
    const auto at = [](Type type) {
        return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(),
            TQTextLocationRangeMake(0, TQTextLocationMakeByMakingInline(type, 0, TQTextLocationMakePlain(1))));
    };
    field->editInlineElementInLocation(*at(Type::InlineElement));
    // 4 is the enum value of the inline element's location type and 5, further down, that of the
    // wrappable one. Renumbering the enum changes these strings.
    ASSERT_EQ(owner.popovers, QStringList{QStringLiteral("show 4 rect")});
    ASSERT_TRUE(owner.shown);
    EXPECT_TRUE(field->hasGraphicObjectPopover());

    // A larger frame, still inline: applied in place.
    Ref<TQGraphicObject> larger = owner.shown->copy();
    // The object shown is const and belongs to the document's text, so the edit is made on a copy
    // and handed back, as a popover would do.
    larger->setFrameSize({50, 25});
    field->applyGraphicObjectPopover(larger);
    const auto objectAtOne = [&] {
        return field->text().attributedString().attributeAtIndex(kInlineElementObjectKey, 1);
    };
    // The comparison is by pointer: the very object that was handed in must now be in the text.
    // The popover list still has one entry, so nothing was reopened.
    EXPECT_EQ(objectAtOne().get(), larger.get());
    EXPECT_EQ(owner.popovers.size(), 1);

    // Wrapping now: dismissed and shown again on the wrappable element.
    Ref<TQGraphicObject> wrapping = larger->copy();
    // The wrap setting changes the kind of location the image is found at, so the popover has to
    // be opened afresh for the new one, although the image stays at offset 1.
    wrapping->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(1));
    field->applyGraphicObjectPopover(wrapping);
    EXPECT_EQ(objectAtOne().get(), wrapping.get());
    EXPECT_EQ(owner.popovers,
              (QStringList{QStringLiteral("show 4 rect"), QStringLiteral("dismiss"), QStringLiteral("show 5 rect")}));

    // Reports the popover as closed first, so that the check after the next call speaks for that
    // call and not for the popover still open from before.
    field->graphicObjectPopoverClosed();
    field->editInlineElementInLocation(*at(Type::Plain));
    EXPECT_FALSE(field->hasGraphicObjectPopover()) << "no graphic at a text location";
}

TEST_F(HooterViewMouse, DraggedRowAndColumnLinesOfATableMoveThem) {
    // With the text empty, the table becomes the character at offset 0, whose selection rectangle
    // is read below as the table's row.
    setText(QString());
    ASSERT_TRUE(field->doCommandBySelector(TQCommandId::InsertTable));
    field->editor().switchToMainFlow();
    // The column lines across the middle of the table's row, as the box hits them.
    const TQHooterViewStrikeBox* box = field->strikeBox();
    const Rect row = box->transRectToView(
        box->getSelectionRectsForRange({0, 1}, {.leadingEdge = true, .unifyHeight = true}).front(), field);
    const auto columnLines = [&] {
        // The middle of each run of points that hit a column edge.
        std::vector<std::pair<double, double>> runs;
        for (double x = row.minX(); x <= row.maxX(); x += 0.5) {
            TQTableHitTestResult hit;
            // The box is fetched afresh here, because this lambda runs again after the drag has
            // changed the layout.
            field->strikeBox()->deepHitTestContainer({x, row.midY()}, &hit, nullptr);
            if (hit.tablePart != kTQTablePartColumnEdge) continue;
            if (runs.empty() || x - runs.back().second > 1)
                runs.emplace_back(x, x);
            else
                runs.back().second = x;
        }
        std::vector<double> lines;
        for (const auto& [from, to] : runs) lines.push_back((from + to) / 2);
        return lines;
    };
    const std::vector<double> before = columnLines();
    ASSERT_EQ(before.size(), 3u);
    const QPointF line = field->convertPointToWidget({before[1], row.midY()});
    // The second move is measured from the press point like the first, so the line travels 20
    // points in all and not 30.
    click(line, {line + QPointF(10, 0), line + QPointF(20, 0)});
    const std::vector<double> after = columnLines();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NEAR(after[1] - before[1], 20, 1);
    // The owner's ruler followed the line.
    ASSERT_GE(owner.ruler.positions.size(), 2u);
    // The distance between the first and last marker is compared, which leaves open where the
    // ruler has its zero.
    EXPECT_NEAR(owner.ruler.positions.back() - owner.ruler.positions.front(), 20, 1);
    EXPECT_TRUE(owner.ruler.finished);

    // The row's bottom line, dragged down, makes the row taller.
    double bottomLine = -1;
    // The scan starts at minY, the row's bottom in view coordinates, and stops at the first row
    // edge. Its x, midX / 2, is about a quarter of the way across, inside the first column and
    // clear of the column lines.
    for (double y = row.minY(); y <= row.midY() && bottomLine < 0; y += 0.5) {
        TQTableHitTestResult hit;
        field->strikeBox()->deepHitTestContainer({row.midX() / 2, y}, &hit, nullptr);
        // Two points further in than the first hit, so that the press falls within the band that
        // counts as the edge and rounding to pixels does not miss it.
        if (hit.tablePart == kTQTablePartRowEdge) bottomLine = y + 2;
    }
    // bottomLine keeps its initial -1 if the scan finds no edge, and the test stops here before it
    // clicks at a meaningless point.
    ASSERT_GT(bottomLine, 0);
    const QPointF bottom = field->convertPointToWidget({row.midX() / 2, bottomLine});
    clock->advance(2);
    // Widget y grows downwards, so adding 20 pulls the bottom line away from the row.
    click(bottom, {bottom + QPointF(0, 10), bottom + QPointF(0, 20)});
    const Rect taller = field->strikeBox()->transRectToView(
        field->strikeBox()->getSelectionRectsForRange({0, 1}, {.leadingEdge = true, .unifyHeight = true}).front(),
        field);
    // The drag is 20 points long, but the check asks for more than 10 and so leaves room for how
    // the new height is worked out.
    EXPECT_GT(taller.height(), row.height() + 10);
}

}  // namespace
}  // namespace kavrit::hootermousetest
