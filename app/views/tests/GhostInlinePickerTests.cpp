// The pointer over a page view: an index mark's indicator highlighted under it, its picker
// scheduled in the active window and cancelled on leaving, shown with the owner's rows from the
// indicator's middle, a chosen row edited by its kind; a press while the picker waits shows it.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "app/views/TQPageView.h"

#include "model/content/TQIndexMark.h"

#include "strikes/TQGhostInlineIndicator.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::viewtest {
namespace {

// The picker is handed over as a unique_ptr, so a test keeps no hold on it; what the picker is
// told is written here and can still be read after it is gone. An empty shownAt means that no
// picker has been shown yet, which is what waitForPopup polls.
struct PickerRecord {
    std::vector<TQGhostInlinePickerItem> items;
    std::optional<Point> shownAt;
    TQGhostInlinePicker::Completion completion;
    int made = 0;
};

// Opens no menu and never calls the completion by itself: a test takes it from the record and
// plays the user's choice. It writes through a reference, so the record has to outlive the picker.
class RecordingPicker final : public TQGhostInlinePicker {
public:
    explicit RecordingPicker(PickerRecord& record) : record_(record) {}
    void setPickerItems(std::vector<TQGhostInlinePickerItem> items) override { record_.items = std::move(items); }
    void setCompletion(Completion completion) override { record_.completion = std::move(completion); }
    void showFromPoint(Point point) override { record_.shownAt = point; }

private:
    PickerRecord& record_;
};

class GhostInlinePicker : public DocumentViewTest {
protected:
    void SetUp() override {
        DocumentViewTest::SetUp();
        // A skip in the base SetUp only returns from the base, so without this check the body
        // would go on without the view it needs.
        if (IsSkipped()) return;
        add(QStringLiteral("Apples"));
        markOffset = addInline(*makeRef<TQIndexMark>(QStringLiteral("record"), std::nullopt, nullptr, nullptr, 0,
                                                     std::nullopt, std::nullopt));
        add(QStringLiteral(" and pears.\r"));
        open();
        page = view->pageViews().at(0);
        // Stops here when the page drew no indicator, since front() on an empty vector is
        // undefined.
        ASSERT_FALSE(page->pageRendering().indexMarkIndicators().empty());
        indicator = page->pageRendering().indexMarkIndicators().front();
        // The indicator's frame is converted to the page's coordinates, its middle to the page
        // widget's, and that to the view's, because moveTo sends its events to the view and not to
        // the page.
        const Rect frame = page->convertGhostInlineIndicatorFrame(indicator->frame());
        onIndicator = page->mapTo(view, page->convertPointToWidget({frame.midX(), frame.midY()}));
        // Both rows stand at the same offset and differ in inline type, so the text of the
        // recorded edit tells which kind of row was followed.
        document.pickerItems = {
            {main(markOffset)->locationByMakingInline(TQInlineLocationType::IndexMark),
             QStringLiteral("Apples"),
             {},
             {}},
            {main(markOffset)->locationByMakingInline(TQInlineLocationType::StoryPoint),
             QStringLiteral("Arrival"),
             {},
             {}},
        };
    }
    void moveTo(QPointF at) {
        // sendEvent delivers before it returns, so highlight and scheduling can be checked right
        // after a call, and the event may live on the stack.
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
    void waitForPopup() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return record.shownAt.has_value(); }));
    }

    PickerRecord record;
    // Declared after record and so destroyed before it: the lambda writes to record for as long as
    // it is installed.
    const ScopedHook<TQGhostInlinePickerMaker> picker{TQGhostInlinePickerMakerHook(), [this](TQView&) {
                                                          ++record.made;
                                                          return std::make_unique<RecordingPicker>(record);
                                                      }};
    std::uint64_t markOffset = 0;
    TQPageView* page = nullptr;
    Ref<TQGhostInlineIndicator> indicator;
    QPointF onIndicator;
};

TEST_F(GhostInlinePicker, RestingOnAnIndicatorPopsUpTheOwnersRowsAndAChosenRowIsEditedByItsKind) {
    moveTo(onIndicator);
    EXPECT_TRUE(indicator->hilight());
    EXPECT_EQ(page->scheduledGhostInlineIndicator(), indicator);
    // Leaving before the picker shows cancels it.
    moveTo(onIndicator + QPointF(40, 0));
    EXPECT_FALSE(indicator->hilight());
    EXPECT_FALSE(page->scheduledGhostInlineIndicator());
    moveTo(onIndicator);
    waitForPopup();
    // Two rests on the indicator but one picker: the rest that was cancelled never got as far as
    // making one.
    EXPECT_EQ(record.made, 1);
    EXPECT_EQ(document.pickerRequests, QStringList{indicator->documentTextRange()->description()});
    const Rect frame = page->convertGhostInlineIndicatorFrame(indicator->frame());
    // The point is compared in the coordinates convertGhostInlineIndicatorFrame returns, without
    // the step to widget coordinates that the mouse position needs.
    EXPECT_EQ(*record.shownAt, (Point{frame.midX(), frame.midY()}));
    ASSERT_EQ(record.items.size(), 2u);
    ASSERT_TRUE(record.completion);
    // A pick may be reported again as none; only the pick acts.
    const TQGhostInlinePickerItem chosen = record.items[1];
    const TQGhostInlinePicker::Completion completion = record.completion;
    completion(&chosen);
    completion(nullptr);
    // The row at index 1 is the story point. A list of exactly one entry also shows that the
    // second call, with null, edited nothing.
    EXPECT_EQ(document.edited, QStringList{QStringLiteral("story point %1").arg(markOffset)});
    EXPECT_FALSE(page->ghostInlinePicker());
}

TEST_F(GhostInlinePicker, ThePointerLeavingTheViewOrAnInactiveWindowSchedulesNothing) {
    moveTo(onIndicator);
    ASSERT_TRUE(page->scheduledGhostInlineIndicator());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_FALSE(indicator->hilight());
    EXPECT_FALSE(page->scheduledGhostInlineIndicator());
    EXPECT_FALSE(page->mouseOverInfo());

    QWidget other;
    other.show();
    other.activateWindow();
    // Activation goes through the window system and is not done when activateWindow returns, so
    // the test waits until the view's window has lost it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->window()->isActiveWindow(); }));
    moveTo(onIndicator);
    // The leave event above had cleared the highlight, so this move must have set it again:
    // highlighting does not depend on the active window, scheduling does.
    EXPECT_TRUE(indicator->hilight()) << "highlighted all the same";
    EXPECT_FALSE(page->scheduledGhostInlineIndicator());
}

TEST_F(GhostInlinePicker, AClickWhileThePickerWaitsShowsItAtOnceAndPlacesNoCaret) {
    moveTo(onIndicator);
    ASSERT_TRUE(page->scheduledGhostInlineIndicator());
    // Taken before the press, to show afterwards that the click did not move the selection.
    const Ref<const TQDocumentTextRange> before = editor().currentDocumentTextRange();
    postMouse(view, QEvent::MouseButtonPress, onIndicator);
    postMouse(view, QEvent::MouseButtonRelease, onIndicator);
    // Only events that are already due are run, with no wait for the popup as in the first test,
    // so the picker has to come from the press.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(record.shownAt.has_value());
    EXPECT_EQ(record.items.size(), 2u);
    EXPECT_TRUE(editor().currentDocumentTextRange()->isEqualToDocumentTextRange(before.get()));
    const TQGhostInlinePickerItem chosen = record.items[0];
    const TQGhostInlinePicker::Completion completion = record.completion;
    completion(&chosen);
    EXPECT_EQ(document.edited, QStringList{QStringLiteral("index mark %1").arg(markOffset)});
}

TEST(GhostInlinePickerStandIn, TheMenuListsTheRowsAndReportsTheChosenOne) {
    TQView parent;
    parent.resize(200, 200);
    parent.show();
    std::unique_ptr<TQGhostInlinePicker> picker = TQMakeGhostInlinePicker(parent);
    // The offsets 3 and 5 differ, so a reported offset identifies its row.
    picker->setPickerItems({{TQDocumentTextRange::plainLocation(3), QStringLiteral("Apples"), {}, {}},
                            {TQDocumentTextRange::plainLocation(5), QStringLiteral("Pears"), {}, {}}});
    std::vector<std::optional<std::uint64_t>> reports;
    // A null item, meaning no choice, is stored as an empty optional, so that choices and
    // dismissals keep their order in one list.
    picker->setCompletion([&](const TQGhostInlinePickerItem* item) {
        reports.push_back(item ? std::optional(item->documentTextRange->rootOffset()) : std::nullopt);
    });
    picker->showFromPoint({10, 10});
    auto* menu = parent.findChild<QMenu*>(QStringLiteral("ghostInlinePicker"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Pears"));
    // trigger() fires the action without closing the menu, so hide() plays the closing. The choice
    // is reported first, then none, and the wait lasts until both have come.
    menu->actions()[1]->trigger();
    menu->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() == 2; }));
    EXPECT_EQ(reports[0], std::optional<std::uint64_t>(5));
    EXPECT_EQ(reports[1], std::nullopt);
    // reports is declared after picker and would be destroyed before it, while the completion
    // still refers to it. Resetting the picker here avoids that, and the events it leaves are run
    // while the parent still exists.
    picker.reset();
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace kavrit::viewtest
