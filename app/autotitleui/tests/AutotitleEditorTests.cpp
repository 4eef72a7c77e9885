/*
 * Drives the autotitle edit popover through its fields and buttons, then checks the autotitle it
 * holds. The fixture's map knows two other IDs, one borne by a bookmark and one merely referred
 * to, so a test can tell a clash from a free target. A typical test changes a field, commits it
 * and reads autotitle() again. The beep and tag counters start at zero for each test, because
 * GoogleTest builds a new fixture every time.
 */
#include "app/autotitleui/TQAutotitleEditController.h"
#include "app/testing/TestBeeps.h"

#include "app/lists/TQTagSetEditor.h"

#include "maps/TQXRefMapConcrete.h"

#include "model/content/TQTagSet.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// A bookmark with a fixed ID and nothing else. It is also an Object, so the fixture can hold it in
// a Ref.
class EditorMapTarget final : public Object, public TQXRefTargetRendering {
public:
    explicit EditorMapTarget(QString id) : id_(std::move(id)) {}
    std::int32_t xRefItemType() const override { return kTQXRefItemBookmark; }
    QString xRefTargetID() const override { return id_; }

private:
    QString id_;
};

// The least document the map can work on: no setup, variables or autotitle map, page "1" for every
// offset, and a text of three characters that gives the bookmark's offset 0 something to stand on.
class EditorMapOwner final : public TQXRefMapOwner {
public:
    const TQAutotitleSetup* autotitleSetup() const override { return nullptr; }
    const TQTextVariableProvider* variableProvider() const override { return nullptr; }
    const TQAutotitleMap* autotitleMap() const override { return nullptr; }
    QString pageNumberStringForOffset(std::uint64_t) const override { return QStringLiteral("1"); }
    const AttributedString* documentAttributedString() const override { return text.get(); }
    void addNoteRefreshRange(const TQNote&, Range) const override {}
    Ref<AttributedString> text = AttributedString::make(QStringLiteral("ab") + QChar(TQEndOfTextCharacter));
};

// A popover's controller over an autotitle "Intro" targeted "intro", in a document whose bookmark
// bears "taken" and where references use the virtual target "later".
struct AutotitleEditorTest : ::testing::Test {
    AutotitleEditorTest() {
        map->setCurrentPageNumberString(QStringLiteral("1"), 0, true);
        map->kambeaInline(*bookmark, 0);
        // The ID enters the map without an item that bears it, which is what makes "later"
        // virtual.
        map->getOrMakeTargetForID(QStringLiteral("later"));
        editor.setAutotitle(TQAutotitle::autotitleWithFlowSpec(
            {0, 0}, AttributedString(QStringLiteral("Intro") + QChar(TQEndOfTextCharacter)), QStringLiteral("intro")));
        editor.setXRefMap(map);
        (void)editor.view();
        editor.readAutotitle();
        // Connected last, so nothing the set-up does is counted in tagPosts.
        QObject::connect(&editor, &TQAutotitleEditController::tagsModified, [this] { ++tagPosts; });
    }
    // Declared before the map, which receives its address: members are destroyed in reverse order,
    // so the owner outlives the map.
    EditorMapOwner owner;
    Ref<TQXRefMapConcrete> map = makeRef<TQXRefMapConcrete>(&owner, 0);
    Ref<EditorMapTarget> bookmark = makeRef<EditorMapTarget>(QStringLiteral("taken"));
    TQAutotitleEditPopover editor;
    windowtest::TestBeeps beeps;
    int tagPosts = 0;
};

TEST_F(AutotitleEditorTest, AWriteWithoutEditsKeepsTheAutotitle) {
    // The autotitle from before the write is held here because the write may put a new object in
    // its place; the two are then compared by content.
    const Ref<const TQAutotitle> opened = editor.autotitle();
    editor.writeAutotitle();
    EXPECT_TRUE(editor.autotitle()->isDeeplyEqual(*opened, false));
    EXPECT_EQ(tagPosts, 0);
}

TEST_F(AutotitleEditorTest, ClearingTheTargetWritesAnEmptyID) {
    editor.xRefTargetID()->clear();
    editor.writeAutotitle();
    // A null and an empty QString compare equal, so this accepts either.
    EXPECT_EQ(editor.autotitle()->xRefTargetID(), QString());
    EXPECT_FALSE(editor.targetIDNotUniqueFlag());
    // Five characters cover "Intro" and leave out the end-of-text character after it.
    EXPECT_EQ(editor.autotitle()->attributedTitle()->string().left(5), QStringLiteral("Intro"));
}

TEST_F(AutotitleEditorTest, AnIDABookmarkBearsIsRefusedWithABeepAndTheWarning) {
    editor.xRefTargetID()->setText(QStringLiteral("taken"));
    // Commits the identifier field alone, without writeAutotitle. The refused text is kept as
    // offendingTargetID while the autotitle stays on "intro".
    editor.identifierReturn();
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(editor.xRefTargetIDUsedWarning()->isHidden());
    EXPECT_EQ(editor.autotitle()->xRefTargetID(), QStringLiteral("intro")) << "the old ID kept";
    EXPECT_TRUE(editor.targetIDNotUniqueFlag());
    EXPECT_EQ(editor.offendingTargetID(), QStringLiteral("taken"));
    // No commit follows, so the change of text alone has to hide the warning.
    editor.xRefTargetID()->setText(QStringLiteral("fresh"));
    EXPECT_TRUE(editor.xRefTargetIDUsedWarning()->isHidden()) << "typing hides it";
}

TEST_F(AutotitleEditorTest, AChosenVirtualTargetFillsTheFieldAndWrites) {
    // "intro" and "taken" must be missing from the list, since both already belong to something.
    ASSERT_EQ(editor.assignVirtualTargetPopup()->targetIDs(), QStringList{"later"});
    editor.assignVirtualTargetPopup()->chooseTarget(QStringLiteral("later"));
    EXPECT_EQ(editor.xRefTargetID()->text(), QStringLiteral("later"));
    // Choosing writes at once, with no writeAutotitle call. "later" was in the map before, yet it
    // is no clash because no item bears it.
    EXPECT_EQ(editor.autotitle()->xRefTargetID(), QStringLiteral("later"));
    EXPECT_FALSE(editor.targetIDNotUniqueFlag());
}

// The count goes 0 after a changed comment, 1 after new tags, and still 1 after a second write
// with the same tags, so the notice depends on a difference and not on the write.
TEST_F(AutotitleEditorTest, OnlyChangedTagsPostTheTagNotice) {
    editor.commentField()->setText(QStringLiteral("a note"));
    editor.writeAutotitle();
    EXPECT_EQ(editor.autotitle()->comment()->content(), QStringLiteral("a note"));
    EXPECT_EQ(tagPosts, 0);
    const auto tags = TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("plot"))});
    editor.tagsField()->setTagSet(tags.get());
    editor.writeAutotitle();
    EXPECT_EQ(tagPosts, 1);
    editor.writeAutotitle();
    EXPECT_EQ(tagPosts, 1);
}

TEST_F(AutotitleEditorTest, DeleteLeavesNoAutotitleAndClosingOnceCompletesOnce) {
    int completions = 0;
    // Starts as a real autotitle, so finding it null at the end proves that the handler ran and
    // was given none.
    Ref<const TQAutotitle> left = editor.autotitle();
    QObject::connect(&editor, &TQAutotitleEditPopover::completed, [&](TQAutotitleEditPopover& done) {
        ++completions;
        left = done.autotitle();
    });
    QWidget parent;
    parent.resize(200, 100);
    editor.showInParent(&parent, QRectF(10, 10, 20, 10));
    editor.deleteButton()->click();
    EXPECT_TRUE(editor.doDelete());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(left);
    // The popover has already completed through the delete button, so aborting it now must not
    // report a second completion.
    editor.abort();
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace kavrit
