// The in-place editors of a document window (offscreen): a double click on the drawn picture
// opening its popover and a typed width reaching the text; the popover's placement converting the
// picture to a floating element and back; wrap changes reopening on the retyped inline; bookmark
// identifiers kept unique; hyperlink clicks; the document's contextual items.

#include "DocumentTestSupport.h"

#include "app/controls/TQPixelImageConversion.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentInplaceEditors.h"
#include "app/window/TQNoteManager.h"

#include "app/testing/TestBeeps.h"
#include "app/testing/TestWindows.h"

#include "app/views/TQPageView.h"

#include "strikes/TQRenderedPage.h"

#include "app/services/TQTextLanguageManager.h"

#include "editing/TQContextualActionItem.h"
#include "editing/TQTextEditor.h"
#include "editing/TQTracker.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQStoryPoint.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQTextLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace kavrit::documenttest {
namespace {

using Type = TQInlineLocationType;

// 2835 dots per metre is 72 per inch (2835 × 0.0254 ≈ 72.01), so a pixel comes out as one point
// and the 200 by 100 pixels give the frame of 200 by 100 that the tests compare with.
Ref<const TQImageData> pictureData() {
    QImage pixels(200, 100, QImage::Format_RGB32);
    pixels.setDotsPerMeterX(2835);
    pixels.setDotsPerMeterY(2835);
    pixels.fill(Qt::darkGreen);
    return TQImageData::withImage(TQPixelsOfQImage(pixels), QStringLiteral("green.png"));
}

// Queues the event and returns before it is delivered; Qt's queue owns and deletes it. The caller
// has to run the queue afterwards. A release carries no held buttons, as the left one is already
// up, while a press reports it as held.
void postMouse(QWidget* widget, QEvent::Type type, QPoint local) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget, new QMouseEvent(type, QPointF(local), QPointF(widget->mapToGlobal(local)),
                                                        Qt::LeftButton, buttons, Qt::NoModifier));
}

// Gives each test a shown and focused window on a new document that already holds a line of text.
// Tests change the model through the helpers, call settle(), and then look up popovers, locations
// and rects afresh, since an edit can close a popover or replace the stored inline.
class DocumentInplace : public DocumentTest {
protected:
    // The base is set up before newDocument() is called. The fatal assertion keeps the test body
    // from running when the window can't take the focus, which the simulated typing and clicks
    // depend on.
    void SetUp() override {
        DocumentTest::SetUp();
        window = std::make_unique<TQKavritDocumentWindow>(newDocument());
        window->resize(700, 800);
        ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
        // Tests count on this text by offset: the range {0, 6} is "Before", and the offsets 0, 2
        // and 3 are carets in front of or inside that word.
        type(document(), QStringLiteral("Before the picture "));
    }

    TQKavritDocument& document() { return window->document(); }
    TQKavritDocumentModel& model() { return document().documentModel(); }
    TQDocumentInplaceEditors& editors() { return document().inplaceEditors(); }
    // Dereferences the current editor unchecked, so call it only while the selection is in text. A
    // selected picture leaves no such editor, and the selection must go back to text first.
    TQTextEditor& textEditor() { return *model().editor().currentEventResponderEditor(); }

    // The picture at the caret, selected: its location.
    Ref<const TQDocumentTextRange> insertPicture() {
        textEditor().insertInlineImageAtSelectionWithImageData(pictureData(), false);
        settle();
        // The first placeholder from the start is taken, so the returned location is the new
        // picture only if no other graphic stands before it in the main text.
        const qsizetype at = model().textWrapper().getString().indexOf(QChar(TQGraphicObjectCharacter));
        EXPECT_GE(at, 0);
        const Ref<const TQDocumentTextRange> picture = inlineAt(std::uint64_t(at), Type::InlineElement);
        model().selectDocumentTextRange(picture.get(), 0, true);
        settle();
        return picture;
    }
    // An inline of the model string at the end of the main text; its offset.
    std::uint64_t appendInline(const TQInlineElement& element) {
        // The inline goes in front of the string's last character, which therefore stays last.
        // Repeated calls add in document order and leave earlier offsets valid: with a length of
        // 20 the first inline lands at 19, and if it takes one character the next lands at 20.
        TQString& text = model().textWrapper();
        const std::uint64_t at = text.length() - 1;
        // Written straight into the model string, not through an editor, with the attributes of
        // the first character; the string must not be empty. The selection is not set here, so a
        // test that needs one sets it itself.
        text.insertAttributedCharactersOffset(*element.modelString(*text.attributesAtIndex(0)), at);
        settle();
        return at;
    }
    // Brings model, layout and widgets up to date after a change: the idle beat runs first, then
    // any reflow that is due, then the Qt events still queued. Rects and popovers read without it
    // could belong to the state before the change.
    void settle() {
        TQIdleBeatManager::sharedManager()->idleBeat();
        model().reflowIfNeeded();
        QCoreApplication::processEvents();
    }
    // Only builds the location from offset and type; nothing checks that such an inline stands
    // there. A wrong offset shows up later, when the lookup of the inline fails.
    Ref<const TQDocumentTextRange> inlineAt(std::uint64_t offset, Type type) {
        return TQDocumentTextRange::plainLocation(offset)->locationByMakingInline(type);
    }
    // Null when the inline found is not a graphic object. The bare pointer keeps nothing alive, so
    // fetch it again after an edit instead of holding on to it.
    const TQGraphicObject* objectAt(const TQDocumentTextRange& location) {
        return dynamic_cast<const TQGraphicObject*>(model().documentAccessor().inlineAtLocation(location).get());
    }
    // Collects the elements page by page from the container whose page range starts at 0; floating
    // elements of a range starting further on are not counted. Without such a container the result
    // is empty, which the tests read as no floating element left.
    std::vector<Ref<const TQFloatingElement>> floaters() {
        std::vector<Ref<const TQFloatingElement>> all;
        if (const auto container = model().textModel().getfloatingElementContainerForPageRangeStart(0))
            for (const auto& page : container->pageContainers())
                for (const auto& element : page->elements()) all.push_back(element);
        return all;
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
    // Compared with and reset like a number: the bookmark test sets it to 0 before each round and
    // then reads how often the application beeped.
    windowtest::TestBeeps beeps;
};

// Runs the whole way from mouse to model: posted clicks on the drawn picture, the popover they
// open, its move with the scrolled view, and a width typed into its field that has to arrive in
// the stored picture.
TEST_F(DocumentInplace, ADoubleClickOnTheDrawnPictureOpensItsPopoverAndATypedWidthReachesTheText) {
    // The view's own click handlers are put into the hook for the span of this test, so that the
    // posted clicks take the real path to the in-place editors.
    const ScopedHook<TQDocumentViewClickHandlers> handlers{TQTextDocumentView::clickHandlersHook(),
                                                           TQTextDocumentView::clickHandlers()};
    const Ref<const TQDocumentTextRange> picture = insertPicture();
    ASSERT_EQ(picture->inlineType(), Type::InlineElement);
    // Somewhere else first, so that the double click selects the picture itself.
    model().selectDocumentTextRange(TQDocumentTextRange::plainLocation(0).get(), 0, true);
    settle();
    const Rect shown = editors().graphicObjectRectAtLocation(*picture);
    ASSERT_FALSE(shown.isEmpty());
    // A unit rect converted to the widget gives the drawing scale. The picture, 200 points wide,
    // must measure 200 times that, give or take 2: at a scale of 1.5, from 298 to 302.
    EXPECT_NEAR(shown.width(), 200 * window->view().convertRectToWidget(MakeRect(0, 0, 1, 1)).width(), 2);
    const QPoint centre = window->view().convertRectToWidget(shown).center().toPoint();
    // Posted, so that the press handler's wait finds its release; the second click after the first
    // was taken.
    for (int click = 0; click < 2; ++click) {
        // Both clicks are plain presses and no MouseButtonDblClick is posted, so the view itself
        // has to recognise the second press as the second click of a pair.
        postMouse(&window->view(), QEvent::MouseButtonPress, centre);
        postMouse(&window->view(), QEvent::MouseButtonRelease, centre);
        QCoreApplication::sendPostedEvents();
    }
    settle();
    TQGraphicObjectEditPopover* popover = editors().graphicObjectPopover();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(qobject_cast<TQImageEditPopover*>(popover));
    EXPECT_TRUE(popover->popover()->window()->isDisplayed());

    // The popover follows its picture when the view scrolls.
    const QPoint before = popover->popover()->window()->pos();
    QScrollBar* scroll = window->scrollArea().verticalScrollBar();
    const int scrolledFrom = scroll->value();
    scroll->setValue(scrolledFrom + 40);
    settle();
    // QScrollBar::setValue clamps to the bar's range. Checking the value first makes sure that the
    // view really moved by 40, for otherwise the position expected of the popover below would mean
    // nothing.
    ASSERT_EQ(scroll->value(), scrolledFrom + 40);
    ASSERT_TRUE(editors().graphicObjectPopover());
    // Scrolling down by 40 moves the content, and the popover with it, up by 40; the horizontal
    // position must not change.
    EXPECT_EQ(popover->popover()->window()->pos().y(), before.y() - 40);
    EXPECT_EQ(popover->popover()->window()->pos().x(), before.x());

    QLineEdit* width = popover->controls().width;
    width->setFocus();
    // With the old width selected, the typed characters replace it instead of being added to it.
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("50 pt"));
    // Escape does not discard the entry: it closes the popover, and the checks below expect the
    // typed width in the stored picture.
    QTest::keyClick(width, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(editors().graphicObjectPopover());
    // Resizing leaves the picture at its offset, so the location taken before the edit still finds
    // it. The stored object itself is looked up anew.
    const TQGraphicObject* stored = objectAt(*picture);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->frameSize().width, 50);
    // The picture starts at 200 by 100. A width of 50 is a quarter, so the height follows to 25
    // although only the width was typed.
    EXPECT_DOUBLE_EQ(stored->frameSize().height, 25) << "proportions constrained";
    EXPECT_TRUE(document().isDocumentEdited());
}

// Follows one picture through both conversions. Its title is set while inline and its alpha while
// floating, so each has to survive a change of placement, and the final check finds both on the
// returned inline.
TEST_F(DocumentInplace, APictureGoesFloatingAndBackInlineIntact) {
    const Ref<const TQDocumentTextRange> picture = insertPicture();
    editors().editGraphicElementAtLocation(*picture);
    ASSERT_TRUE(editors().graphicObjectPopover());
    // Title, then floating.
    auto* image = qobject_cast<TQImageEditPopover*>(editors().graphicObjectPopover());
    ASSERT_TRUE(image);
    image->imageControls().imageTitleField->setText(QStringLiteral("Green"));
    // QLineEdit::setText does not emit editingFinished as typing and leaving the field would, so
    // the action that stores the title is called directly.
    image->imageTitleAction();
    // In this group button 1 is floating and button 0 is inline. The click converts the picture at
    // once, and the editor reopens on the result.
    image->controls().placementTypeRadio->button(1)->click();
    settle();
    // The popover is fetched again because the conversion moved the picture to another document
    // part; this one must be opened on the floating element, not on the old inline location.
    TQGraphicObjectEditPopover* floating = editors().graphicObjectPopover();
    ASSERT_TRUE(floating);
    EXPECT_TRUE(floating->floating());
    ASSERT_TRUE(floating->location()->documentPart());
    EXPECT_EQ(floating->location()->documentPart()->type(), kDP_FloatingElement);
    // The placeholder must be gone from the main text, or the picture would exist twice, once
    // inline and once floating.
    EXPECT_FALSE(model().textWrapper().getString().contains(QChar(TQGraphicObjectCharacter)));
    ASSERT_EQ(floaters().size(), 1u);
    EXPECT_EQ(floaters()[0]->graphicObject()->frameSize(), MakeSize(200, 100));

    // Two changes in the popover opened on the floating element reach the one stored element.
    floating->alphaAction(50);
    // The second value replaces the first: 50 and then 25 ends at 0.25, not at 0.125. The second
    // call goes through the same popover, so that popover must still lead to the stored element
    // after the first change, without adding another one.
    floating->alphaAction(25);
    ASSERT_EQ(floaters().size(), 1u);
    EXPECT_DOUBLE_EQ(floaters()[0]->graphicObject()->alpha(), 0.25);

    floating->controls().placementTypeRadio->button(0)->click();
    settle();
    TQGraphicObjectEditPopover* back = editors().graphicObjectPopover();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->floating());
    EXPECT_TRUE(floaters().empty());
    EXPECT_EQ(back->location()->inlineType(), Type::InlineElement);
    // The cast to the image type shows that the picture came back as an image with its own
    // properties, not merely as some graphic object.
    const auto* returned = dynamic_cast<const TQInlineImage*>(objectAt(*back->location()));
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->frameSize(), MakeSize(200, 100));
    EXPECT_EQ(returned->imageTitle(), QStringLiteral("Green"));
    EXPECT_DOUBLE_EQ(returned->alpha(), 0.25);
}

// Converting a floating picture to an inline needs a place in the text. With its corner over a
// table cell the place must be in front of the table, not inside the cell, and the table moves one
// character on.
TEST_F(DocumentInplace, AFloatingPictureOverATableCellGoesBeforeTheTable) {
    textEditor().insertNewline();
    // Read before the table goes in, because inserting it moves the caret. The check of the table
    // character below confirms that this is where the table landed.
    const std::uint64_t tableAt = model().currentDocumentTextRange()->fineOffset(false);
    textEditor().insertTableAtSelection(2, 2, false);
    settle();
    ASSERT_EQ(model().textWrapper().getString().at(qsizetype(tableAt)), QChar(TQTableCharacter));
    // A point of the page over a cell.
    TQPageView* page = window->view().getPageViewWithIndex(0);
    ASSERT_TRUE(page);
    const TQRenderedPage& rendering = page->pageRendering();
    std::optional<Point> overCell;
    // Tries points across the page from the greatest y downwards, 2 apart in y and 10 apart in x,
    // until one maps to a table cell. The hit is moved on by 5 and 1, half a step each way, as the
    // first hit may lie on the very edge of the cell. Both loops test overCell, so the first hit
    // ends the two of them.
    for (double y = rendering.pageBounds().maxY(); y > rendering.pageBounds().minY() && !overCell; y -= 2)
        for (double x = rendering.pageBounds().minX(); x < rendering.pageBounds().maxX() && !overCell; x += 10)
            if (const auto at = rendering.documentLocationIgnoringFloatersAtPoint({x, y}); at && at->inTableCell())
                overCell = Point{x + 5, y - 1};
    ASSERT_TRUE(overCell);
    // Its lower-left corner, one point inside, lies there.
    TQGraphicFrameValues frame;
    frame.frameSize = {30, 20};
    // The origin is relative to the page, hence the subtraction of the page's own origin. With a
    // height of 20 and the cell point at y 300 on the page, the origin is at 281 and the frame
    // runs to 301, which leaves the point one inside its edge.
    const Point origin{overCell->x - rendering.pageBounds().origin.x,
                       overCell->y - rendering.pageBounds().origin.y - frame.frameSize.height + 1};
    TQInlineImageValues picture;
    picture.imageData = pictureData();
    editors().addFloatingElement(
        makeRef<TQFloatingElement>(makeRef<TQInlineImage>(picture, frame, 0), QStringLiteral("FE-cell"), 0, origin), 0);
    settle();
    // Adding the element also selects it, so the current range is its location; the part type is
    // checked before the conversion is given that location.
    const Ref<const TQDocumentTextRange> floating = model().currentDocumentTextRange();
    ASSERT_EQ(floating->documentPart()->type(), kDP_FloatingElement);
    const Ref<const TQDocumentTextRange> inlined = editors().convertGraphicElement(*floating, false);
    ASSERT_TRUE(inlined);
    settle();
    EXPECT_FALSE(inlined->inTableCell());
    EXPECT_EQ(inlined->inlineType(), Type::InlineElement);
    // The returned location lies in the inline, so it is stepped out of to get an offset in the
    // main text. The picture takes the table's old offset and the table follows at tableAt + 1.
    EXPECT_EQ(inlined->locationBySteppingOutOfInline()->fineOffset(false), tableAt);
    EXPECT_EQ(model().textWrapper().getString().at(qsizetype(tableAt)), QChar(TQGraphicObjectCharacter));
    EXPECT_EQ(model().textWrapper().getString().at(qsizetype(tableAt + 1)), QChar(TQTableCharacter));
    EXPECT_TRUE(floaters().empty());
}

// Switching the wrap changes the type of the inline, and with it the kind of part editor and the
// popover. The test goes on, back by undo, on by redo and finally off through the checkbox,
// checking each time that the stored wrap or location agrees with the editor kind.
TEST_F(DocumentInplace, AWrapChangeReopensOnTheRetypedInline) {
    const Ref<const TQDocumentTextRange> picture = insertPicture();
    ASSERT_EQ(model().editor().currentEditorKind(), TQPartEditorKind::Inline);
    // Looks the picture up on each call, so it reads the state after the latest change, undo or
    // redo. The location keeps its first inline type, yet must go on finding the picture after the
    // retyping. The picture has to be there, as the result is not checked for null.
    const auto wrapOfPicture = [&] { return objectAt(*picture)->wrapAroundType()->value(); };
    editors().editGraphicElementAtLocation(*picture);
    TQGraphicObjectEditPopover* first = editors().graphicObjectPopover();
    ASSERT_TRUE(first);
    settle();
    first->controls().causesWrapCheckbox->click();
    settle();
    TQGraphicObjectEditPopover* wrapped = editors().graphicObjectPopover();
    ASSERT_TRUE(wrapped);
    // From here on the first popover serves only for this comparison of addresses; further work
    // goes through the one just fetched.
    EXPECT_NE(wrapped, first);
    EXPECT_EQ(wrapped->location()->inlineType(), Type::WrappableInline);
    EXPECT_EQ(wrapOfPicture(), 3);
    EXPECT_EQ(model().editor().currentEditorKind(), TQPartEditorKind::WrappableInline);

    // One step of undo takes the wrap and the editor back; redo brings both again.
    wrapped->dismiss();
    settle();
    document().undo();
    settle();
    EXPECT_EQ(wrapOfPicture(), 0);
    EXPECT_EQ(model().editor().currentEditorKind(), TQPartEditorKind::Inline);
    document().redo();
    settle();
    EXPECT_EQ(wrapOfPicture(), 3);
    EXPECT_EQ(model().editor().currentEditorKind(), TQPartEditorKind::WrappableInline);

    // Uses the current selection instead of the location from the start, so that the popover opens
    // on the inline with the type that redo gave it.
    editors().editGraphicElementAtLocation(*model().currentDocumentTextRange());
    ASSERT_TRUE(editors().graphicObjectPopover());
    editors().graphicObjectPopover()->controls().causesWrapCheckbox->click();
    settle();
    ASSERT_TRUE(editors().graphicObjectPopover());
    EXPECT_EQ(editors().graphicObjectPopover()->location()->inlineType(), Type::InlineElement);
    EXPECT_EQ(model().editor().currentEditorKind(), TQPartEditorKind::Inline);
}

// Takes the way through the menu instead of a click on the mark: the text editor offers the
// command, and performing it must open the popover on the bookmark in the selection.
TEST_F(DocumentInplace, EditBookmarkInTheContextualMenuOpensTheBookmarksPopover) {
    const std::uint64_t at = appendInline(*TQBookmark::bookmarkWithTargetID(QStringLiteral("intro")));
    // The mark is selected as a plain range of one character, as a selection in the text would
    // hold it, and not as an inline location.
    model().selectDocumentTextRange(TQDocumentTextRange::plainRange({at, 1}).get(), 0, true);
    settle();
    std::vector<Ref<TQContextualActionItem>> items;
    textEditor().addItemsForContextualActions(items);
    // The item is found by its command, so the test depends neither on its title nor on its place
    // in the menu.
    const auto edit = std::find_if(items.begin(), items.end(), [](const Ref<TQContextualActionItem>& item) {
        return item->action() == TQCommandId::EditSelectedBookmark;
    });
    ASSERT_NE(edit, items.end());
    ASSERT_TRUE((*edit)->enabled());
    (*edit)->performAction();
    ASSERT_TRUE(editors().bookmarkEditPopover());
    EXPECT_EQ(editors().bookmarkEditPopover()->xRefTargetID()->text(), QStringLiteral("intro"));
    editors().bookmarkEditPopover()->abort();
    settle();
}

// Checks both moments at which an identifier already in use is turned down, on Return and on
// closing, and then the two other ways an edit of the bookmark can end, by scrolling and by
// Delete.
TEST_F(DocumentInplace, BookmarkIdentifiersStayUnique) {
    appendInline(*TQBookmark::bookmarkWithTargetID(QStringLiteral("used")));
    const std::uint64_t at = appendInline(*TQBookmark::bookmarkWithTargetID(QStringLiteral("intro")));
    const Ref<const TQDocumentTextRange> mark = inlineAt(at, Type::Bookmark);
    const auto bookmarkName = [&] {
        const auto* b = dynamic_cast<const TQBookmark*>(model().documentAccessor().inlineAtLocation(*mark).get());
        return b ? b->xRefTargetID() : QStringLiteral("(none)");
    };
    // beeps is what Return must cause, alert what closing the popover must cause, and kept the
    // identifier the bookmark has afterwards.
    struct Case {
        const char* typed;
        const char* kept;
        int beeps;
        bool alert;
    };
    // The order matters, since each round starts from what the last one left. "used" belongs to
    // the other bookmark and is refused, so "intro" stays; "intro" is the mark's own name and no
    // duplicate; "fresh" does rename the mark and therefore comes last.
    for (const Case& c :
         {Case{"used", "intro", 1, true}, Case{"intro", "intro", 0, false}, Case{"fresh", "fresh", 0, false}}) {
        SCOPED_TRACE(c.typed);
        beeps = 0;
        host.alerts.clear();
        // Two clicks without modifiers open the editor; the tests for modified clicks use the same
        // call with a mask as the last argument.
        editors().handleInlineClick(*mark, 2, 0);
        TQBookmarkEditPopover* popover = editors().bookmarkEditPopover();
        ASSERT_TRUE(popover);
        ASSERT_TRUE(popover->xRefTargetID()->hasSelectedText()) << "typing replaces the identifier";
        QTest::keyClicks(popover->xRefTargetID(), QString::fromUtf8(c.typed));
        QTest::keyClick(popover->xRefTargetID(), Qt::Key_Return);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(popover->xRefTargetIDUsedWarning()->isVisibleTo(popover->view()), c.beeps > 0);
        EXPECT_TRUE(popover->popover()->window()->isDisplayed()) << "Return keeps the popover";
        // Despite its name, abort() closes the popover and keeps an acceptable entry: after it
        // "fresh" is stored, while "used" raises the alert and leaves the old identifier.
        popover->abort();
        settle();
        EXPECT_FALSE(editors().bookmarkEditPopover());
        EXPECT_EQ(bookmarkName(), QString::fromUtf8(c.kept));
        ASSERT_EQ(host.alerts.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(host.alerts[0].message, QStringLiteral("Target ID already Used"));
            EXPECT_TRUE(host.alerts[0].informativeText.contains(QStringLiteral("\"used\"")));
        }
    }
    // Scrolling ends the edit, storing what was typed.
    editors().editBookmarkAtLocation(*mark);
    ASSERT_TRUE(editors().bookmarkEditPopover());
    editors().bookmarkEditPopover()->commentField()->setText(QStringLiteral("kept"));
    // Reports the scroll to the editors directly, so no view has to move. Unlike the picture's
    // popover, which moves along, the bookmark's closes.
    editors().documentViewScrolled();
    settle();
    EXPECT_FALSE(editors().bookmarkEditPopover());
    const auto* commented = dynamic_cast<const TQBookmark*>(model().documentAccessor().inlineAtLocation(*mark).get());
    ASSERT_TRUE(commented);
    EXPECT_EQ(commented->comment()->content(), QStringLiteral("kept"));
    // Delete removes it.
    editors().editBookmarkAtLocation(*mark);
    ASSERT_TRUE(editors().bookmarkEditPopover());
    editors().bookmarkEditPopover()->deleteButton()->click();
    settle();
    // Two bookmarks were added, so one must remain: the edited one is gone and the one named
    // "used" is untouched.
    EXPECT_EQ(model().textWrapper().getString().count(QChar(TQBookmarkCharacter)), 1);
}

TEST_F(DocumentInplace, TheStoryPointPopoverWritesItsPointWhenItClosesAndDeletesInOneStep) {
    const std::uint64_t at = appendInline(
        *makeRef<TQStoryPoint>(QStringLiteral("Arrival"), std::nullopt, std::nullopt, 0, 5, nullptr, nullptr, 0));
    const Ref<const TQDocumentTextRange> point = inlineAt(at, Type::StoryPoint);
    const auto name = [&] {
        const auto* p = dynamic_cast<const TQStoryPoint*>(model().documentAccessor().inlineAtLocation(*point).get());
        return p ? p->name() : QString();
    };
    // A story point fills one placeholder for each character of its name and one more. "Arrival"
    // has 7 letters and counts 8, so this number also shows whether a renaming resized the run.
    const auto points = [&] { return model().textWrapper().getString().count(QChar(TQStoryPointCharacter)); };
    ASSERT_EQ(points(), QStringLiteral("Arrival").size() + 1);

    // Opened and closed unchanged, it writes nothing.
    editors().editStoryPointAtLocation(*point);
    ASSERT_TRUE(editors().storyPointEditPopover());
    EXPECT_EQ(editors().storyPointEditPopover()->nameField()->selectedText(), QStringLiteral("Arrival"));
    // Compared before and after instead of with a fixed value, because earlier steps of the test
    // may already have left something to undo.
    const bool couldUndo = model().undoManager().undoManager()->canUndo();
    editors().storyPointEditPopover()->abort();
    settle();
    EXPECT_FALSE(editors().storyPointEditPopover());
    EXPECT_EQ(model().undoManager().undoManager()->canUndo(), couldUndo);

    // Scrolling ends the edit, storing what was typed.
    editors().editStoryPointAtLocation(*point);
    ASSERT_TRUE(editors().storyPointEditPopover());
    editors().storyPointEditPopover()->nameField()->setText(QStringLiteral("Departure"));
    editors().documentViewScrolled();
    settle();
    EXPECT_FALSE(editors().storyPointEditPopover());
    EXPECT_EQ(name(), QStringLiteral("Departure"));

    // Delete removes the inline, and one undo brings it back.
    const Ref<const TQDocumentTextRange> renamed = inlineAt(at, Type::StoryPoint);
    editors().editStoryPointAtLocation(*renamed);
    ASSERT_TRUE(editors().storyPointEditPopover());
    editors().storyPointEditPopover()->deleteButton()->click();
    settle();
    // Deleting must take out the whole run, 10 characters for "Departure", and not just the one at
    // the location. The single undo below must bring back the same 10.
    EXPECT_EQ(points(), 0);
    document().undo();
    settle();
    EXPECT_EQ(points(), QStringLiteral("Departure").size() + 1) << "the renamed run, one more than its name";
}

TEST_F(DocumentInplace, ModifiedDoubleClicksNavigateBetweenTargetsAndReferences) {
    // Each call generates a new unique ID, so the two references share the target "intro" but
    // remain distinct, which going from one to the next requires.
    const auto reference = [] {
        const auto format = TQReferenceFormat::referenceFormatWithElements({}, std::nullopt);
        return TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
            QStringLiteral("intro"), format, TQReference::generateReferenceUniqueID(), 1);
    };
    const std::uint64_t mark = appendInline(*TQBookmark::bookmarkWithTargetID(QStringLiteral("intro")));
    const std::uint64_t first = appendInline(*reference());
    const std::uint64_t second = appendInline(*reference());
    struct Case {
        const char* name;
        std::uint64_t clicked;
        Type type;
        std::uint32_t modifiers;
        std::uint64_t expected;  // where the selection goes
    };
    // The three inlines stand in the order bookmark, first, second. Alt leads from the target to
    // its first reference and from a reference back to the target; Ctrl leads from one reference
    // to the following one.
    const Case cases[] = {
        {"Alt on the bookmark: a reference to it", mark, Type::Bookmark, kTQEventOptionMask, first},
        {"Alt on a reference: its target", second, Type::CrossReference, kTQEventOptionMask, mark},
        {"Ctrl on a reference: the next one", first, Type::CrossReference, kTQEventCommandMask, second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection goes back to the start before each case, so that a place reached in the
        // last case can't pass for the result of this one.
        model().selectDocumentTextRange(TQDocumentTextRange::plainLocation(0).get(), 0, true);
        settle();
        editors().handleInlineClick(*inlineAt(c.clicked, c.type), 2, c.modifiers);
        settle();
        EXPECT_EQ(model().currentDocumentTextRange()->locationBySteppingOutOfInline()->fineOffset(false), c.expected)
            << model().currentDocumentTextRange()->description().toStdString();
        // The same double click without a modifier would open the bookmark's editor; with one it
        // must only navigate.
        EXPECT_FALSE(editors().bookmarkEditPopover());
    }
}

// The hyperlink panel answering the link it is given with another address, or cancelled.
class ReaddressingPanels final : public TQDocumentCommandPanels {
public:
    QStringList offered;
    bool cancel = false;
    Ref<const TQHyperlink> runHyperlinkPanel(const TQHyperlink& hyperlink, const TQPanelTextContext&,
                                             QWidget*) override {
        // The address is noted before the cancel check, so offered counts each run of the panel,
        // cancelled or not. A null answer stands for a cancelled panel.
        offered << hyperlink.urlString();
        if (cancel) return nullptr;
        return TQHyperlink::hyperlinkWithDisplayText(*hyperlink.displayText(), QStringLiteral("https://example.net/"));
    }
};

// Covers the delay between click and opening: the first click only makes the link pending, and
// then a second click turns it into an edit, the wait runs out and opens it, or it is cancelled.
TEST_F(DocumentInplace, HyperlinkClicks) {
    std::vector<QUrl> opened;
    // The addresses are recorded instead of being handed to the system. The vector is declared
    // before the hook and so outlives it, which the capture by reference needs.
    const ScopedHook<TQLinkOpener> opener{TQLinkOpenerHook(), [&](const QUrl& url) {
                                              opened.push_back(url);
                                              return true;
                                          }};
    auto readdressing = std::make_unique<ReaddressingPanels>();
    // The reference is taken before the move, as the commands own the panels from then on and the
    // local pointer is empty.
    ReaddressingPanels& panels = *readdressing;
    document().commands().setPanels(std::move(readdressing));
    const auto link = TQHyperlink::hyperlinkWithDisplayText(AttributedString(QStringLiteral("site")),
                                                            QStringLiteral("https://example.org/"));
    const std::uint64_t at = appendInline(*link);
    const Ref<const TQDocumentTextRange> location = inlineAt(at, Type::Hyperlink);

    // A second click in time edits the link through the panel instead of opening it.
    editors().handleInlineClick(*location, 1, 0);
    EXPECT_TRUE(editors().hyperlinkPending());
    editors().handleInlineClick(*location, 2, 0);
    EXPECT_FALSE(editors().hyperlinkPending());
    EXPECT_EQ(panels.offered, QStringList{QStringLiteral("https://example.org/")});
    const auto* edited = objectCast<const TQHyperlink>(model().documentAccessor().inlineAtLocation(*location).get());
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->urlString(), QStringLiteral("https://example.net/"));
    // Runs the event loop for 400 ms, so that an opening still scheduled after the second click
    // would have the chance to show up in the list.
    QTest::qWait(400);
    EXPECT_TRUE(opened.empty());

    // A single click opens it once its wait is over.
    editors().handleInlineClick(*location, 1, 0);
    // Returns as soon as something was opened; the 5 seconds are only the limit after which the
    // test fails. The address must be the one the panel gave, not the original.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 5000));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.net/")));

    // Cancelling a pending link leaves a pending save alone.
    host.savePath = path(QStringLiteral("Linked.kavrit"));
    // The save is started first and the link is cancelled while the save may still be outstanding.
    // The file must nevertheless appear, and the list must still hold the one earlier address.
    document().saveDocument();
    editors().handleInlineClick(*location, 1, 0);
    editors().cancelFollowingHyperlink();
    EXPECT_FALSE(editors().hyperlinkPending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(host.savePath); }, 5000));
    EXPECT_EQ(opened.size(), 1u);
}

// Repeats the double and the single click with mouse events on the drawn link, so that finding the
// link under the pointer and counting the clicks are tested too, not just the handler.
TEST_F(DocumentInplace, ClicksOnTheDrawnHyperlink) {
    std::vector<QUrl> opened;
    const ScopedHook<TQLinkOpener> opener{TQLinkOpenerHook(), [&](const QUrl& url) {
                                              opened.push_back(url);
                                              return true;
                                          }};
    const auto link = TQHyperlink::hyperlinkWithDisplayText(AttributedString(QStringLiteral("a linked site")),
                                                            QStringLiteral("https://example.org/"));
    const std::uint64_t at = appendInline(*link);
    // The caret was put elsewhere before the click, so the link is not already the selection when
    // the first press arrives.
    model().selectDocumentTextRange(TQDocumentTextRange::plainLocation(0).get(), 0, true);
    settle();
    const Rect shown = editors().rectForInline(*inlineAt(at, Type::Hyperlink));
    ASSERT_FALSE(shown.isEmpty());
    const QPoint centre = window->view().convertRectToWidget(shown).center().toPoint();
    auto cancelling = std::make_unique<ReaddressingPanels>();
    // Set before the panels are handed over. With the panel cancelled the link keeps its address,
    // so the single click later on opens what was inserted.
    cancelling->cancel = true;
    ReaddressingPanels& panels = *cancelling;
    document().commands().setPanels(std::move(cancelling));
    // Press and release are both queued before either is delivered, as in the picture test. Two
    // calls in quick succession must count as a double click.
    const auto click = [&] {
        postMouse(&window->view(), QEvent::MouseButtonPress, centre);
        postMouse(&window->view(), QEvent::MouseButtonRelease, centre);
        QCoreApplication::sendPostedEvents();
    };
    // A double click edits (the panel cancelled here) and opens nothing.
    click();
    EXPECT_TRUE(editors().hyperlinkPending());
    click();
    EXPECT_FALSE(editors().hyperlinkPending());
    EXPECT_EQ(panels.offered.size(), 1);
    QTest::qWait(400);
    EXPECT_TRUE(opened.empty());
    // A single click, away from the link first, opens it after its wait.
    model().selectDocumentTextRange(TQDocumentTextRange::plainLocation(0).get(), 0, true);
    settle();
    // Waiting 50 ms beyond the double-click interval makes the next press a new first click.
    // Sooner, it could be counted with the two before it and would not open the link.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 5000));
    EXPECT_EQ(opened.size(), 1u);
}

// Web and mail addresses are expected to open at once. For other schemes an alert comes first, and
// the link opens only with the second button.
TEST_F(DocumentInplace, OnlyWebAndMailLinksOpenWithoutAsking) {
    std::vector<QUrl> opened;
    const ScopedHook<TQLinkOpener> opener{TQLinkOpenerHook(), [&](const QUrl& url) {
                                              opened.push_back(url);
                                              return true;
                                          }};
    struct Case {
        const char* url;
        int answer;  // the alert's answer; 0: no alert expected
        bool opens;
    };
    // QUrl turns the scheme into lower case, so "HTTPS" has to behave like "https". The file
    // addresses appear with both answers, to show that the answer decides and not the scheme
    // alone.
    const Case cases[] = {
        {"http://example.org", 0, true},
        {"HTTPS://example.org", 0, true},
        {"mailto:someone@example.org", 0, true},
        {"file:///etc/passwd", kTQAlertFirstButtonReturn, false},
        {"file:///tmp/a.txt", kTQAlertSecondButtonReturn, true},
        {"custom-app://run", kTQAlertFirstButtonReturn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        host.alerts.clear();
        // An answer is queued only where an alert is expected, for one that nobody took would be
        // left over for the next case.
        if (c.answer) host.answers.push_back(c.answer);
        editors().doFollowHyperlink(QUrl(QString::fromUtf8(c.url)));
        EXPECT_EQ(host.alerts.size(), c.answer ? 1u : 0u);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
}

TEST_F(DocumentInplace, ContextualItemsFollowTheEditor) {
    // Reduces the items to their titles, with "-" for a separator, so that order and grouping can
    // be compared in one go.
    const auto titles = [](const std::vector<Ref<TQContextualActionItem>>& items) {
        QStringList t;
        for (const auto& item : items) t << (item->isSeperator() ? QStringLiteral("-") : item->title());
        return t;
    };
    const QStringList pasteboard = {QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Copy Special"),
                                    QStringLiteral("Paste"), QStringLiteral("Paste Special")};
    std::vector<Ref<TQContextualActionItem>> items;
    editors().addItemsForContextualActions(items);
    const QStringList withText = titles(items);
    EXPECT_EQ(withText.mid(0, 5), pasteboard);
    EXPECT_EQ(withText.mid(5),
              (QStringList{"-", "Note", "Auto-Title", "Insert table...", "Insert image...", "Insert hyperlink...", "-",
                           "Comment", "-", "Language", "-", "Marker", "-", "Character", "Paragraph"}));
    // The indices follow the list just checked: 2 is Copy Special, 4 is Paste Special, 5 the
    // separator and 6 Note. A new item near the top shifts them.
    EXPECT_EQ(titles(items[2]->subitems()), (QStringList{"Copy Plain Text", "-", "Copy Character Attributes",
                                                         "Copy Paragraph Attributes", "Copy List Attributes"}));
    EXPECT_EQ(items[4]->subitems()[0]->action(), TQCommandId::PastePlainText);
    // The Note submenu lists what the notes menu and the toolbar's note menu list.
    QMenu notes;
    TQNoteManager::buildMenuForClient(notes, &document());
    QStringList noteTitles;
    for (QAction* action : notes.actions())
        noteTitles << (action->isSeparator() ? QStringLiteral("-")
                                             : action->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    EXPECT_EQ(titles(items[6]->subitems()), noteTitles);
    EXPECT_EQ(noteTitles.last(), QStringLiteral("Edit note attributes..."));

    // A selected picture leaves no text editor: the pasteboard items only.
    insertPicture();
    ASSERT_FALSE(model().editor().currentEventResponderEditor());
    items.clear();
    editors().addItemsForContextualActions(items);
    EXPECT_EQ(titles(items), pasteboard);

    // In a comment the comment items come first.
    model().selectDocumentTextRange(TQDocumentTextRange::plainRange({0, 6}).get(), 0, true);
    textEditor().addAnnotation();
    settle();
    // The comment was added to the range {0, 6}, so a caret at 2 lies inside it. No selection is
    // needed for the comment items to appear.
    model().selectDocumentTextRange(TQDocumentTextRange::plainLocation(2).get(), 0, true);
    settle();
    items.clear();
    editors().addItemsForContextualActions(items);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(titles(items).mid(0, 4), (QStringList{"Edit Comment", "Delete Comment", "-", "Cut"}));
    EXPECT_EQ(items[0]->action(), TQCommandId::EditComment);
}

// Cut, Copy, Paste and their special forms are enabled by what they would take or paste, and
// the special ones act on the text.
TEST_F(DocumentInplace, TheClipboardItemsAreEnabledByWhatTheyTakeOrPasteAndTheSpecialOnesAct) {
    // This clipboard is shared beyond the test, so it is emptied at the start, for the first check
    // to find nothing to paste, and again at the end.
    TQPasteboard& clipboard = TQPasteboard::generalPasteboard();
    clipboard.clear();
    // Must stay in the order in which clipboardItems() returns its items, because enabled() pairs
    // name and item by index.
    const std::vector<std::string> names = {
        "Cut", "Copy", "Copy Plain Text", "Paste", "Paste Plain Text", "Paste Character Attributes"};
    // Builds the menu anew on each call, so the items are those for the current selection and
    // clipboard. The caret or selection must be in text, as the indices count on both special
    // submenus being there.
    const auto clipboardItems = [&] {
        std::vector<Ref<TQContextualActionItem>> items;
        editors().addItemsForContextualActions(items);
        return std::vector<Ref<TQContextualActionItem>>{
            items[0], items[1], items[2]->subitems()[0], items[3], items[4]->subitems()[0], items[4]->subitems()[2]};
    };
    // The names of the enabled ones.
    const auto enabled = [&] {
        std::vector<std::string> answers;
        const std::vector<Ref<TQContextualActionItem>> items = clipboardItems();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->enabled()) answers.push_back(names[i]);
        return answers;
    };
    const QString text = model().textWrapper().getString();
    model().selectDocumentTextRange(TQDocumentTextRange::plainLocation(3).get(), 0, true);
    settle();
    EXPECT_EQ(enabled(), std::vector<std::string>{}) << "a caret, nothing copied";

    model().selectDocumentTextRange(TQDocumentTextRange::plainRange({0, 6}).get(), 0, true);
    settle();
    EXPECT_EQ(enabled(), (std::vector<std::string>{"Cut", "Copy", "Copy Plain Text"})) << "a selection";
    // Index 2 is Copy Plain Text. It must put no attributed string on the clipboard, which is also
    // why Paste Character Attributes stays disabled in the next check.
    clipboardItems()[2]->performAction();
    EXPECT_EQ(clipboard.plainString(), QStringLiteral("Before"));
    EXPECT_FALSE(clipboard.hasType(kTQKavritAttributedStringPasteboardType)) << "the plain text alone";

    model().selectDocumentTextRange(TQDocumentTextRange::plainLocation(0).get(), 0, true);
    settle();
    EXPECT_EQ(enabled(), (std::vector<std::string>{"Paste", "Paste Plain Text"})) << "plain text copied";
    // Index 4 is Paste Plain Text. The caret is at 0, so the copied "Before" must stand in front
    // of the unchanged old text.
    clipboardItems()[4]->performAction();
    settle();
    EXPECT_EQ(model().textWrapper().getString(), QStringLiteral("Before") + text);
    clipboard.clear();
}

TEST_F(DocumentInplace, TheNoteSubmenusItemsInsertANoteOfTheirStreamAndALanguageItemSetsItsLanguage) {
    std::vector<Ref<TQContextualActionItem>> items;
    editors().addItemsForContextualActions(items);
    // Searches items as it is at the time of the call, so the later refill is seen without a new
    // lambda. An unknown title gives an empty list, which the checks after each call catch.
    const auto submenu = [&](const QString& title) {
        for (const Ref<TQContextualActionItem>& item : items)
            if (item->title() == title) return item->subitems();
        return std::vector<Ref<TQContextualActionItem>>{};
    };
    const std::vector<Ref<TQContextualActionItem>> notes = submenu(QStringLiteral("Note"));
    const TQNoteStreamList& streams = model().textModel().noteStreamContainer()->streams();
    // With three streams, for example, the submenu has five entries. The streams come first and in
    // their own order, so index 0 belongs to the first stream.
    ASSERT_EQ(notes.size(), streams.size() + 2) << "the streams, a separator, Edit note attributes...";
    EXPECT_EQ(notes[0]->title(), streams[0]->name());
    EXPECT_EQ(notes.back()->action(), TQCommandId::EditNoteStreams);
    EXPECT_TRUE(notes[0]->enabled());
    notes[0]->performAction();
    settle();
    EXPECT_GE(text(document()).indexOf(QChar(TQNoteCharacter)), 0);
    EXPECT_EQ(model().currentDocumentTextRange()->documentPart()->type(), kDP_Note);

    // The language of the item is the one applied.
    model().selectDocumentTextRange(TQDocumentTextRange::plainRange({0, 4}).get(), 0, true);
    settle();
    items.clear();
    editors().addItemsForContextualActions(items);
    const std::vector<Ref<TQContextualActionItem>> languages = submenu(QStringLiteral("Language"));
    // Takes the first language that is not checked and carries an object, so that applying it
    // really changes the text and the comparison below can't succeed by itself.
    const auto chosen = std::find_if(languages.begin(), languages.end(), [](const auto& item) {
        return !item->isSeperator() && item->state() == 0 && item->representedObject();
    });
    ASSERT_NE(chosen, languages.end());
    (*chosen)->performAction();
    settle();
    // Index 1 lies inside the selected range {0, 4}. Pointers are compared: the text must carry
    // the very language object that the item represents.
    EXPECT_EQ(model().textWrapper().attributedString().attributesAtIndex(1)->rawObjectForKey(kTextLanguageKey),
              (*chosen)->representedObject().get());
}

TEST_F(DocumentInplace, TheLanguageSubmenuKeepsTheListsSeparatorsAndChecksTheCurrentOne) {
    const std::vector<Ref<TQTextLanguage>>& list = TQTextLanguageManager::sharedManager().fullLanguageList();
    // A null entry in the list stands for a separator, so the submenu must contain as many
    // separators as the list has null entries.
    const auto separators = std::count_if(list.begin(), list.end(), [](const auto& l) { return !l; });
    const auto firstLanguage = std::find_if(list.begin(), list.end(), [](const auto& l) { return bool(l); });
    ASSERT_NE(firstLanguage, list.end());
    // Runs once with a current language and once with none, which must leave nothing checked. The
    // casts give both entries the same type, as a braced list in a range-for requires.
    for (const TQTextLanguage* current :
         {static_cast<const TQTextLanguage*>(firstLanguage->get()), static_cast<const TQTextLanguage*>(nullptr)}) {
        const auto items = editors().buildLanguageSubmenu(list, current);
        ASSERT_EQ(items.size(), list.size());
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const auto& i) { return i->isSeperator(); }),
                  separators);
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const auto& i) { return i->state() == 1; }),
                  current ? 1 : 0);
        // Item and list entry share an index because separators keep their places; with null
        // entries dropped, the later items would be paired with the wrong language.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]) EXPECT_EQ(items[i]->representedObject().get(), list[i].get());
    }
}

}  // namespace
}  // namespace kavrit::documenttest
