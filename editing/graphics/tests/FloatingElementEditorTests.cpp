// The floating element editor over an editable text model of two page ranges (pages 0 to 5 start
// at offset 0, pages 6 to 8 at offset 4) and an owner that answers a rendered page for each.

#include "editing/graphics/TQFloatingElementEditor.h"
#include "editing/graphics/tests/GraphicEditorTestSupport.h"

#include "document/TQEditableTextModel.h"

#include "strikes/TQRenderedPage.h"

#include "model/content/TQFloatingElement.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"
#include "base/unicode/TQUDB.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace graphics_test;

// Every notification is ignored, so a model can be given a controller without any layout running
// in response.
class QuietController final : public TQTextModelController {
public:
    void noteStreamContainerChanged() override {}
    void numberingSchemeChanged() override {}
    void textNeedsReflow() override {}
    void styleSetChanged() override {}
    void documentIndexesChanged() override {}
};

// Stands in for the document view: it finds pages through the model's stored elements and its own
// page list. Tests set an entry of pages to null to imitate a page that is not rendered.
class FloatingOwner final : public TQFloatingElementEditorOwner {
public:
    TQEditableTextModel* model = nullptr;
    std::vector<Ref<TQRenderedPage>> pages;  // by absolute index; null: not rendered
    int deletes = 0;

    FloatingOwner() {
        for (std::uint64_t i = 0; i < 9; ++i) {
            TQRenderedPageSpec spec;
            spec.pageBounds = MakeRect(0, 0, 600, 800);
            spec.contentBounds = MakeRect(50, 50, 500, 700);
            spec.pageIndex = i;
            // Page 7, for example, gets index 1 in the range that starts at offset 4, because that
            // range begins with page 6.
            spec.indexInPageRange = i < 6 ? i : i - 6;
            spec.pageRangeStart = i < 6 ? 0 : 4;
            pages.push_back(makeRef<TQRenderedPage>(std::move(spec)));
        }
    }
    // The lookup goes through the stored element, not the override of a running session, so the
    // answer stays on the element's old page while it is dragged. An unknown range, an unknown
    // identification and a page set to null all give null.
    Ref<TQRenderedPage> pageRenderingForFloatingElementIDPageRangeStart(const QString& id,
                                                                        std::uint64_t start) override {
        const auto container = model->getfloatingElementContainerForPageRangeStart(start);
        const auto element = container ? container->floatingElementWithIdentification(id) : nullptr;
        if (!element) return nullptr;
        for (const auto& page : pages)
            if (page && page->pageRangeStart() == start && page->indexInPageRange() == element->indexInPageRange())
                return page;
        return nullptr;
    }
    Ref<TQRenderedPage> pageRenderingForPageIndex(std::uint64_t index) override {
        return index < pages.size() ? pages[index] : nullptr;
    }
    void adjustToEditorStatus(TQCurrentEditor&) override {}
    void deleteFloatingElementForEditor(TQCurrentEditor&) override { ++deletes; }
    TQEditableTextModel* textModel() override { return model; }
    void editFloatingElementForEditor(TQCurrentEditor&) override {}
    void insertImageForEditor(TQCurrentEditor&) override {}
    void navigateToReferenceToTargetForFloatingElementEditor(const QString&, TQCurrentEditor&) override {}
    // Null entries still count, so there are 9 pages even when one of them is not rendered.
    std::uint64_t pageCountForFloatingElementEditor(TQCurrentEditor&) override { return pages.size(); }
};

class FloatingElementEditor : public ::testing::Test {
protected:
    FloatingElementEditor() {
        TQUDB_Initialize();
        // The break is the character at offset 3, which makes the second page range start at
        // offset 4, the value FloatingOwner gives pages 6 to 8.
        const QString text = QStringLiteral("abc") + QChar(TQPageStyleBreakCharacter) + QStringLiteral("def") +
                             QChar(TQEndOfTextCharacter);
        model = makeRef<TQEditableTextModel>(AttributedString(text), nullptr, nullptr, nullptr, nullptr, nullptr,
                                             TQIndexList{}, nullptr, 0);
        model->setControllerUndoManager(&controller, &undo);
        owner.model = model.get();
    }
    // The model was given plain pointers to the controller and undo manager, so they are taken
    // back before those members are destroyed.
    ~FloatingElementEditor() override { model->setControllerUndoManager(nullptr, nullptr); }

    // Elements on page 2 of the first range, back to front; the editor names the first.
    void place(std::initializer_list<const char*> ids) {
        // All elements get the same page, size and origin, so only the order of insertion tells
        // them apart. The list must not be empty, since its first entry is read below.
        for (const char* id : ids)
            model->addFloatingElement(
                makeRef<TQFloatingElement>(picture({100, 80}, 0), QString::fromUtf8(id), 2, Point{50, 60}), 0, nullptr);
        editor.setPageRangeStartFloatingElementID(0, QString::fromUtf8(*ids.begin()));
        // Forgets the insertions, so that canUndo reports only what the test itself does
        // afterwards.
        undo.reset();
    }
    // Reads the committed state, which a running session leaves alone; null when the range has no
    // container or the container lacks the element.
    Ref<const TQFloatingElement> stored(std::uint64_t start, const char* id) const {
        const auto container = model->getfloatingElementContainerForPageRangeStart(start);
        return container ? container->floatingElementWithIdentification(QString::fromUtf8(id)) : nullptr;
    }
    bool canUndo() const { return undo.undoManager()->canUndo(); }

    Delegate delegate;
    // Declared after the delegate it points to, so the hook is released first on destruction. The
    // constructor body builds the model once all members exist, hence with the delegate already
    // installed.
    const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    QuietController controller;
    NoSnapshots snapshots;
    TQUndoManager undo{&snapshots, false};
    Ref<TQEditableTextModel> model;
    FloatingOwner owner;
    // Needs the owner, so it comes after it. owner.model is still null at this point and is filled
    // in by the constructor body.
    TQFloatingElementEditor editor{owner};
};

// The drag names the page and origin the element already has, so ending the session must drop the
// override without writing to the model.
TEST_F(FloatingElementEditor, AClickWithoutAMoveChangesNothingAndMakesNoUndoStep) {
    place({"F1"});
    editor.beginDirectManipulationSession();
    ASSERT_TRUE(model->getFloatingElementOverride());
    EXPECT_EQ(model->getFloatingElementOverride()->indexInPageRange(), 2u) << "the absolute page during the session";
    editor.dragElementToPageIndexOrigin(2, {50, 60});
    editor.endDirectManipulationSession();
    EXPECT_FALSE(model->getFloatingElementOverride());
    EXPECT_FALSE(canUndo());
    EXPECT_EQ(stored(0, "F1")->origin(), (Point{50, 60}));
}

// Two drags lead to one commit: the last position wins, and a single undo brings back page 2 and
// leaves nothing more to undo.
TEST_F(FloatingElementEditor, ADragWithinThePageRangeIsOneReplacementOnTheLaterPage) {
    place({"F1"});
    editor.beginDirectManipulationSession();
    editor.dragElementToPageIndexOrigin(3, {70, 80});
    editor.dragElementToPageIndexOrigin(4, {10, 20});
    EXPECT_EQ(stored(0, "F1")->indexInPageRange(), 2u) << "only the override changes while dragging";
    editor.endDirectManipulationSession();

    EXPECT_FALSE(model->getFloatingElementOverride());
    EXPECT_EQ(stored(0, "F1")->indexInPageRange(), 4u);
    EXPECT_EQ(stored(0, "F1")->origin(), (Point{10, 20}));
    EXPECT_EQ(editor.pageRangeStart(), 0u);
    undo.undo();
    EXPECT_EQ(stored(0, "F1")->indexInPageRange(), 2u) << "one undo step";
    EXPECT_FALSE(canUndo());
}

// Absolute page 7 becomes index 7 - 6 = 1 in the range at offset 4. The element leaves its old
// container, and the editor has to follow it to the new range, or storedElement would look in the
// old one.
TEST_F(FloatingElementEditor, ADragOntoTheNextPageRangeMovesTheElementThere) {
    place({"F1"});
    editor.beginDirectManipulationSession();
    editor.dragElementToPageIndexOrigin(7, {10, 20});
    editor.endDirectManipulationSession();
    EXPECT_FALSE(stored(0, "F1"));
    ASSERT_TRUE(stored(4, "F1"));
    EXPECT_EQ(stored(4, "F1")->indexInPageRange(), 1u);
    EXPECT_EQ(editor.pageRangeStart(), 4u);
    EXPECT_EQ(editor.storedElement()->identification(), QStringLiteral("F1"));
}

// The last page is 8, so 9 is brought down to 8 and the origin passed with it is ignored in favour
// of the previous (50, 60). On commit page 8 becomes index 8 - 6 = 2 of the second range.
TEST_F(FloatingElementEditor, PastTheLastPageTheElementStaysWhereItWasOnTheLastPage) {
    place({"F1"});
    editor.beginDirectManipulationSession();
    editor.dragElementToPageIndexOrigin(9, {10, 20});
    EXPECT_EQ(model->getFloatingElementOverride()->indexInPageRange(), 8u);
    EXPECT_EQ(model->getFloatingElementOverride()->origin(), (Point{50, 60}));
    editor.endDirectManipulationSession();
    EXPECT_EQ(stored(4, "F1")->indexInPageRange(), 2u);
}

TEST_F(FloatingElementEditor, AChangedSessionOnAPageNoLongerRenderedIsDiscarded) {
    place({"F1"});
    editor.beginDirectManipulationSession();
    editor.dragElementToPageIndexOrigin(4, {10, 20});
    // The page vanishes after the drag, so the session has a change to commit but no rendered page
    // to place it on; the stored element must stay on page 2 with no undo step.
    owner.pages[4] = nullptr;
    const LogCapture log;
    editor.endDirectManipulationSession();
    EXPECT_FALSE(model->getFloatingElementOverride());
    EXPECT_EQ(stored(0, "F1")->indexInPageRange(), 2u);
    EXPECT_FALSE(canUndo());
}

TEST_F(FloatingElementEditor, ASessionNeedsTheElementsRenderedPageAndIsNotRestarted) {
    place({"F1"});
    // Keeps the page alive while its slot is null, so the second half of the test can put the same
    // page back.
    const Ref<TQRenderedPage> shown = std::exchange(owner.pages[2], nullptr);
    const LogCapture log;
    editor.beginDirectManipulationSession();
    EXPECT_FALSE(editor.inDirectManipulationSession());
    EXPECT_FALSE(model->getFloatingElementOverride());
    // With no session running, dragging and ending must both leave the model as it is.
    editor.dragElementToPageIndexOrigin(4, {10, 20});
    editor.endDirectManipulationSession();
    EXPECT_EQ(stored(0, "F1")->indexInPageRange(), 2u);

    owner.pages[2] = shown;
    editor.beginDirectManipulationSession();
    editor.dragElementToPageIndexOrigin(3, {1, 1});
    // A restart would rebuild the override from the stored element and put it back on page 2; the
    // override staying on page 3 shows that the second call did nothing.
    editor.beginDirectManipulationSession();
    EXPECT_EQ(model->getFloatingElementOverride()->indexInPageRange(), 3u) << "the running session is kept";
    editor.endDirectManipulationSession();
}

TEST_F(FloatingElementEditor, ResizingChangesTheOverrideFrameUntilTheCommit) {
    place({"F1"});
    editor.beginDirectManipulationSession();
    // The origin equals the stored one, so only the size differs, and that alone must count as a
    // change to commit.
    editor.setElementFrameInRootContainer(MakeRect(50, 60, 40, 30));
    EXPECT_EQ(stored(0, "F1")->frame().size, (Size{100, 80}));
    editor.endDirectManipulationSession();
    EXPECT_EQ(stored(0, "F1")->frame(), MakeRect(50, 60, 40, 30));
    EXPECT_EQ(stored(0, "F1")->indexInPageRange(), 2u) << "back to the index within the range";
}

// Elements run from back to front, so in A, B, C the first can only move forward, the last only
// backward, and the middle one both ways. A lone element can't move at all.
TEST_F(FloatingElementEditor, StackingActionsFollowThePlaceOnThePage) {
    using R = TQFloatingElementRearrangement;
    struct Case {
        std::initializer_list<const char*> elements;
        const char* named;
        bool forward, front, backward, back;
    };
    for (const Case& c :
         {Case{{"A"}, "A", false, false, false, false}, Case{{"A", "B", "C"}, "A", true, true, false, false},
          Case{{"A", "B", "C"}, "C", false, false, true, true}, Case{{"A", "B", "C"}, "B", true, true, true, true}}) {
        // Each case gets a fresh model, because place adds to whatever the model already holds.
        // The old one is detached before it is replaced, and owner.model must be renewed since it
        // is a plain pointer.
        model->setControllerUndoManager(nullptr, nullptr);
        model = makeRef<TQEditableTextModel>(AttributedString(QStringLiteral("abc\u0003")), nullptr, nullptr, nullptr,
                                             nullptr, nullptr, TQIndexList{}, nullptr, 0);
        model->setControllerUndoManager(&controller, &undo);
        owner.model = model.get();
        place(c.elements);
        editor.setPageRangeStartFloatingElementID(0, QString::fromUtf8(c.named));
        EXPECT_EQ(editor.validateRearrangement(R::TQBringForward), c.forward) << c.named;
        EXPECT_EQ(editor.validateRearrangement(R::TQBringToFront), c.front) << c.named;
        EXPECT_EQ(editor.validateRearrangement(R::TQSendBackward), c.backward) << c.named;
        EXPECT_EQ(editor.validateRearrangement(R::TQSendToBack), c.back) << c.named;
    }
    // Continues from the last case, in which B is named among A, B, C: moving it to the front
    // gives A, C, B.
    editor.rearrange(TQBringToFront);
    std::vector<QString> order;
    for (const auto& element :
         model->getfloatingElementContainerForPageRangeStart(0)->floatingElementsForPageIndexInPageRange(2))
        order.push_back(element->identification());
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}));
}

// Page space has y up, so the top edge is 60 + 300 = 360. Shrinking the height must raise the
// origin to keep it there: a height of 40 would need an origin y of 320.
TEST_F(FloatingElementEditor, FittingATextBoxKeepsItsWidthAndTopEdge) {
    model->addFloatingElement(makeRef<TQFloatingElement>(textBox({120, 300}), QStringLiteral("T"), 2, Point{50, 60}), 0,
                              nullptr);
    editor.setPageRangeStartFloatingElementID(0, QStringLiteral("T"));
    std::vector<Ref<TQContextualActionItem>> items = editor.overlayContextActions();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3]->action(), TQCommandId::FitHeight);
    editor.performContextualAction(*items[3]->action(), *items[3]);
    const Rect frame = model->floatingElementWithIDPageRangeStart(QStringLiteral("T"), 0)->frame();
    EXPECT_EQ(frame.size.width, 120);
    EXPECT_LT(frame.size.height, 300);
    EXPECT_EQ(frame.maxY(), 360);

    std::vector<Ref<TQContextualActionItem>> contextual;
    editor.addItemsForContextualActions(contextual);
    ASSERT_GE(contextual.size(), 2u);
    EXPECT_EQ(contextual[0]->action(), TQCommandId::EditImage) << "a text box too";
}

TEST_F(FloatingElementEditor, ExtraEnablesAreLoggedAndClampedAtZero) {
    const LogCapture log;
    // No disable came before, so the level must stay at 0. The next disable confirms it by giving
    // 1, where a level that had dropped to -1 would give 0.
    editor.enableEditorTriggers();
    EXPECT_EQ(editor.triggerLevel(), 0);
    editor.disableEditorTriggers();
    EXPECT_EQ(editor.triggerLevel(), 1);
    editor.enableEditorTriggers();
    EXPECT_EQ(editor.triggerLevel(), 0);
}

}  // namespace
}  // namespace kavrit
