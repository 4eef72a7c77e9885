// The inline element editor over a string holding one element at offset 1, with no rendered
// container (frames are zero; sizes, undo and the pasteboard do not need one).

#include "editing/graphics/TQInlineElementEditor.h"
#include "editing/graphics/tests/GraphicEditorTestSupport.h"

#include "model/strings/TQString.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQIdleBeatManager.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace graphics_test;

class InlineOwner final : public TQInlineElementEditorOwner {
public:
    TQUndoManager* undo = nullptr;
    Size limit{1000, 1000};
    int deletes = 0;

    void deleteInlineElementForEditor(TQCurrentEditor&) override { ++deletes; }
    void adjustToEditorStatus(TQCurrentEditor&) override {}
    TQUndoManager* undoManager() override { return undo; }
    void editInlineElementForEditor(TQCurrentEditor&) override {}
    void insertImageForEditor(TQCurrentEditor&) override {}
    bool inlineMayFloatForEditor(TQCurrentEditor&) override { return true; }
    void switchToWrappableInlineForEditor(TQCurrentEditor&) override {}
    void switchToNormalInlineForEditor(TQCurrentEditor&) override {}
    void navigateToReferenceToTargetForInlineElementEditor(const QString&, TQCurrentEditor&) override {}
    Ref<TQRenderedPage> renderedPageForIndexForInlineElementEditor(std::uint64_t, TQCurrentEditor&) override {
        return nullptr;
    }
    Size limitingSizeForInlineObjectForInlineElementEditor(TQCurrentEditor&) override { return limit; }
};

class StringModel final : public TQInlineElementEditorModel {
public:
    Ref<TQString> string;
    // Dereferences the string, so it must be set before the editor asks for it; hold assigns it
    // before it connects the editor to this model.
    TQString& containerStringModel() override { return *string; }
};

// The members are declared in the order they depend on each other: the undo manager takes the
// address of snapshots and the editor a reference to owner. Reordering them would hand out objects
// not yet constructed and destroy them while still in use.
class InlineElementEditor : public ::testing::Test {
protected:
    InlineElementEditor() {
        TQUDB_Initialize();
        owner.undo = &undo;
    }
    // Puts the element behind the object character at offset 1, with its attribute covering just
    // that character, and points the editor at the same offset. The undo manager is reset last, so
    // that undo in a test reaches only the changes the test makes itself.
    void hold(const Ref<const TQGraphicObject>& element) {
        AttributedString text(QStringLiteral("a") + QChar(TQGraphicObjectCharacter) + QStringLiteral("b") +
                              QChar(TQEndOfTextCharacter));
        text.addAttributeValueRange(kInlineElementObjectKey, element, {1, 1});
        model.string = TQString::withTextString(text, &undo, false, false);
        editor.setTextLocationStringModelContainerProvider(TQTextLocationMakePlain(1), &model, nullptr);
        undo.reset();
    }
    Size frameSize() const { return editor.elementModel()->frameSize(); }
    // No event loop runs here, so idle work has to be triggered by hand.
    static void beat() { TQIdleBeatManager::sharedManager()->idleBeat(); }

    NoSnapshots snapshots;
    TQUndoManager undo{&snapshots, false};
    InlineOwner owner;
    StringModel model;
    TQInlineElementEditor editor{owner, false};
};

TEST_F(InlineElementEditor, AResizedFrameLosesTheBleedAndKeepsAPointASide) {
    struct Case {
        Size to, stored;
    };
    // The editor's frame includes a bleed of 4 in each dimension, so 50 by 40 is stored as 46 by
    // 36. For 3 by 3 the subtraction would give -1, and 1 is stored instead. The last case is the
    // original 100 by 80 plus bleed, which comes back unchanged.
    for (const Case& c : {Case{{50, 40}, {46, 36}}, Case{{3, 3}, {1, 1}}, Case{{104, 84}, {100, 80}}}) {
        hold(picture({100, 80}, 4));
        editor.setElementFrameInRootContainer({{7, 9}, c.to});
        EXPECT_EQ(frameSize(), c.stored) << c.to.width;
    }
}

TEST_F(InlineElementEditor, TheStepsOfOneHandleDragUndoTogether) {
    hold(picture({100, 80}, 4));
    editor.beginDirectManipulationSession();
    for (const double w : {60.0, 70.0, 80.0}) {
        editor.setElementFrameSize({w, w});
        // A beat after each step shows that the open session, and not a lack of idle beats, is
        // what joins the three steps into one.
        beat();
    }
    editor.endDirectManipulationSession();
    beat();
    editor.setElementFrameSize({30, 30});
    beat();
    // Takes back the resize to 30 and reveals the drag's last size, 80 - 4 = 76. The next undo
    // skips the sizes from 60 and 70 and returns straight to 100 by 80.
    undo.undo();
    EXPECT_EQ(frameSize(), (Size{76, 76})) << "the later resize is its own step";
    undo.undo();
    EXPECT_EQ(frameSize(), (Size{100, 80})) << "the drag's three steps are one";
}

TEST_F(InlineElementEditor, ProportionsSnappingAndPanningByKind) {
    struct Case {
        const char* what;
        Ref<const TQGraphicObject> element;
        bool constrain, pans;
    };
    for (const Case& c : {Case{"scaled image", picture({100, 80}, 0, 0, 0), true, false},
                          Case{"cropped image", picture({100, 80}, 0, 0, 1), false, true},
                          Case{"text box", textBox({100, 80}), false, false}}) {
        hold(c.element);
        EXPECT_EQ(editor.shouldConstrainProportions(), c.constrain) << c.what;
        EXPECT_EQ(editor.canModifyOffsetFromOrigin(), c.pans) << c.what;
        EXPECT_EQ(editor.snapToSizeForRectPart(kTQRectPartRight), (Size{})) << c.what;
    }
    hold(picture({100, 80}, 0));
    EXPECT_EQ(editor.snapToSizeForRectPart(kTQRectPartBottom), (Size{})) << "an image never snaps to a size";
    editor.setElementOffsetFromOrigin({5, 6});
    EXPECT_EQ(editor.offsetFromOrigin(), (Point{5, 6})) << "a scaled image still takes the offset";
    // An inline element takes its place from the text, so moving it to a page position is an error
    // and not a silent no-op.
    EXPECT_THROW(editor.dragElementToPageIndexOrigin(0, {}), Exception);
}

TEST_F(InlineElementEditor, APastedImageTakesTheTargetsWrapAndLimitOrBeeps) {
    TQMemoryPasteboard pasteboard;
    TQCopyGraphicObjectToPasteboard(*picture({200, 100}, 0, 3), pasteboard);
    // Confirms that the copy worked; otherwise the refusal below could come from an empty
    // pasteboard rather than from the text box.
    ASSERT_TRUE(pasteboard.hasType(kTQKavritImagePasteboardType));

    const BeepCounter beeps;
    // A text box cannot take an image, so the paste must return false, beep once and keep the
    // element as it is.
    hold(textBox({100, 80}));
    EXPECT_FALSE(editor.pasteFromPasteboard(pasteboard));
    EXPECT_EQ(BeepCounter::count(), 1);
    EXPECT_TRUE(dynamic_cast<const TQTextBox*>(editor.elementModel().get()));

    hold(picture({100, 80}, 0, 0));
    // The limit shrinks the 200 by 100 image by the smaller factor, min(50 / 200, 50 / 100) =
    // 0.25, which gives 50 by 25 in proportion. The wrap of 3 it was copied with gives way to the
    // target's 0.
    owner.limit = {50, 50};
    EXPECT_TRUE(editor.pasteFromPasteboard(pasteboard));
    const Ref<const TQGraphicObject> pasted = editor.elementModel();
    EXPECT_EQ(pasted->wrapAroundType()->value(), 0);
    EXPECT_EQ(pasted->frameSize(), (Size{50, 25}));
    // The count is still 1 from the refused paste, so the successful one made no sound.
    EXPECT_EQ(BeepCounter::count(), 1);
}

}  // namespace
}  // namespace kavrit
