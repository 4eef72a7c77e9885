/*
 * Drives the title edit controller between a field, a row that holds the field and a pane that
 * owns the controller. An edit or a loss of focus goes from the field to the controller, which
 * asks the pane to flush; the pane then reads the modified title back. Questions about authors and
 * colours run the other way, from the field through the controller to the pane's provider. Most
 * tests share one fixture with a plain line edit; the last two put a rich-text field and a fake in
 * its place.
 */
#include "app/views/TQNewTableViewCellTitleEditController.h"

#include "app/testing/TestWindows.h"
#include "app/views/TQHooterRichTextField.h"
#include "app/views/TQHooterView.h"
#include "app/views/tests/FakeRichTextField.h"

#include "model/content/TQChangeAuthor.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::titleedittest {
namespace {

// A one-line field whose text is its line edit's, and which reports edits and the end of editing.
class LineField final : public TQRichTextField {
public:
    LineField() {
        // textEdited is emitted for the user's changes but not for setText, so a title the
        // controller puts into the field is not reported back to it as an edit.
        QObject::connect(&edit, &QLineEdit::textEdited, &edit, [this] {
            if (owner_) owner_->fieldTextDidChange(*this);
        });
        // Stands in for the loss of focus; Qt emits editingFinished on Return as well. The owner
        // is checked because the controller clears it when it lets go of the field.
        QObject::connect(&edit, &QLineEdit::editingFinished, &edit, [this] {
            if (owner_) owner_->fieldDidLoseFocus(*this);
        });
    }
    QWidget* widget() override { return &edit; }
    void setOwner(TQRichTextFieldOwner* owner) override { owner_ = owner; }
    void setFieldEnabled(bool enabled) override { edit.setEnabled(enabled); }
    bool isFieldEnabled() const override { return edit.isEnabled(); }
    void setText(const Ref<const AttributedString>& text) override { edit.setText(text->string()); }
    void applyText(const Ref<const AttributedString>& text) override { edit.setText(text->string()); }
    Ref<const AttributedString> getText() const override { return makeRef<AttributedString>(edit.text()); }
    void selectAll() override { edit.selectAll(); }
    void selectTextRange(Range range, bool) override { edit.setSelection(int(range.location), int(range.length)); }
    void setEnclosingFormat(const Ref<const AttributedString>&, std::uint64_t) override {}
    // Two heights are enough to provoke a change: up to 8 characters the text is as tall as the
    // edit, 20 in the fixture, and from 9 on it is 40.
    double textHeightForWidth(double) const override { return edit.text().size() > 8 ? 40 : edit.height(); }
    void setFlags(const TQRichTextFieldFlags&) override {}
    TQRichTextFieldFlags flags() const override { return {}; }

    QLineEdit edit;
    TQRichTextFieldOwner* owner_ = nullptr;
};

class Row final : public TQNewTableViewCellTitleEditControllerContentView {
public:
    QWidget* contentWidget() override { return &field.edit; }
    TQRichTextField& editField() override { return field; }
    // The height depends on the width, so a test can tell that its own width was passed on: 300
    // gives 30.
    double rowHeightForWidth(double width) override { return width / 10; }
    double minWidth() override { return 80; }
    LineField field;
};

// The document's provider: one author, drawn in a known colour.
class Provider final : public TQTrackChangesInfoProvider {
public:
    Ref<const TQChangeAuthor> changeAuthor() const override { return author; }
    Ref<const TQChangeAuthor> annotationsAuthor() const override { return author; }
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override { return nullptr; }
    std::vector<Ref<const TQChangeAuthor>> trackChangesAuthorTable() const override {
        if (!author) return {};
        return {author};
    }
    // The answer is true only for the current author's number, and the colour is written only when
    // the caller passes a place for it. Without an author every number is refused.
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const override {
        if (!author || authorID != author->authorID()) return false;
        if (color) *color = {0.8, 0.1, 0.2};
        return true;
    }
    Ref<const TQChangeAuthor> author;
};

class Pane final : public TQNewTableViewCellTitleEditControllerOwner {
public:
    const TQStyleEnvironment*
    styleEnvironmentForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {
        return nullptr;
    }
    // Records the title as the controller reports it during the call, so the tests see what an
    // owner would store at that moment.
    void flushEditingForCellTitleEditController(TQNewTableViewCellTitleEditController& c) override {
        flushed << c.modifiedTitle()->string();
    }
    void adjustHeightForCellTitleEditController(TQNewTableViewCellTitleEditController&) override { ++heightChanges; }
    TQTrackChangesInfoProvider*
    trackChangesInfoProviderForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {
        return &provider;
    }
    QStringList flushed;
    int heightChanges = 0;
    Provider provider;
};

class TitleEdit : public ::testing::Test {
protected:
    void SetUp() override {
        row.field.edit.setParent(&window);
        row.field.edit.setGeometry(10, 10, 200, 20);
        other.setParent(&window);
        other.setGeometry(10, 40, 200, 20);
        controller.setOwner(&pane);
        controller.setTitle(makeRef<AttributedString>(QStringLiteral("Chapter")));
        controller.setCellContentView(&row);
    }
    // The order of these members matters. They are destroyed from the last to the first: the
    // controller goes while the row and the pane it refers to still exist, and both line edits
    // leave the window before it is destroyed, so it never deletes them as its children.
    QWidget window;
    QLineEdit other;
    Row row;
    Pane pane;
    TQNewTableViewCellTitleEditController controller;
};

TEST_F(TitleEdit, TypedTitlesReachTheOwnerWhenTheFieldLosesTheFocus) {
    // The focus starts in the other edit, so that startEditing has to move it. Flushes recorded up
    // to here are dropped, leaving only those the typing causes.
    ASSERT_TRUE(windowtest::showAndFocus(&other));
    pane.flushed.clear();
    EXPECT_EQ(row.field.edit.text(), QStringLiteral("Chapter"));
    controller.startEditing();
    ASSERT_TRUE(row.field.edit.hasFocus());
    // The result is Intro and not ChapterIntro, so the typing must replace the whole old title:
    // startEditing has to leave it selected.
    QTest::keyClicks(&row.field.edit, QStringLiteral("Intro"));
    other.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(pane.flushed, QStringList{QStringLiteral("Intro")});

    row.field.edit.setFocus();
    // Puts the caret at the end with nothing selected, so that the commit is appended to Intro
    // instead of replacing it.
    row.field.edit.end(false);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u0645\u0642\u062f\u0645\u0629"));
    QApplication::sendEvent(&row.field.edit, &commit);
    other.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(pane.flushed.size(), 2);
    EXPECT_EQ(pane.flushed.back(), QStringLiteral("Intro\u0645\u0642\u062f\u0645\u0629"));
    // Chapter and Intro have 7 and 5 characters and keep the height of 20. The commit adds 5 to
    // make 10, past the limit of 8, so the height goes to 40 once.
    EXPECT_EQ(pane.heightChanges, 1);
}

TEST_F(TitleEdit, UnansweredKeysAreTheFieldsAndTheBlockedAuthorIsNotTracked) {
    // False leaves the command to the field.
    EXPECT_FALSE(controller.fieldDoCommandBySelector(row.field, TQCommandId::InsertNewline));
    const auto author =
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("Ana"), nullptr, 7, true);
    pane.provider.author = author;
    EXPECT_EQ(controller.changeAuthor().get(), author.get());
    controller.setBlockedChangeAuthor(author);
    EXPECT_EQ(controller.changeAuthor(), nullptr);
    // The provider has no display mode to give, so this value comes from the controller itself.
    EXPECT_EQ(controller.trackChangesDisplayMode()->value(), 1);
}

TEST_F(TitleEdit, TheControllerLetsGoOfTheFieldAndItsCell) {
    EXPECT_EQ(row.field.owner_, &controller);
    EXPECT_EQ(controller.rowHeightForWidth(300), 30);
    EXPECT_EQ(controller.cellView()->contentView(), &row.field.edit);
    EXPECT_EQ(controller.cellView()->minContentWidth(), 80);
    {
        // A second controller takes over the same row and is destroyed at the end of the block.
        // Its destructor has to clear the field's owner and disable the field, or the field would
        // go on calling an object that is gone.
        TQNewTableViewCellTitleEditController other;
        other.setCellContentView(&row);
    }
    EXPECT_EQ(row.field.owner_, nullptr);
    EXPECT_FALSE(row.field.isFieldEnabled());
}

TEST_F(TitleEdit, ARealFieldDrawsTheDocumentsAuthorsInTheirColoursButNamesNoCommentsAuthor) {
    // The row's field is a rich-text field behind the panels' interface.
    TQHooterView hooter;
    TQHooterRichTextField field(hooter);
    struct : TQNewTableViewCellTitleEditControllerContentView {
        QWidget* contentWidget() override { return field->widget(); }
        TQRichTextField& editField() override { return *field; }
        double rowHeightForWidth(double) override { return 0; }
        double minWidth() override { return 0; }
        TQRichTextField* field = nullptr;
    } realRow;
    realRow.field = &field;
    controller.setCellContentView(&realRow);
    // The author is set after the field is attached, so the answers below must be fetched from the
    // provider when asked, not copied on attaching.
    pane.provider.author =
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("Ana"), nullptr, 7, true);

    TQRGBColor color{};
    EXPECT_TRUE(hooter.getChangesAuthorColorForID(&color, 7));
    EXPECT_DOUBLE_EQ(color.Red, 0.8);
    EXPECT_FALSE(hooter.getChangesAuthorColorForID(&color, 8));
    const std::vector<Ref<const TQChangeAuthor>> authors = hooter.trackChangesAuthorTable();
    ASSERT_EQ(authors.size(), 1u);
    EXPECT_EQ(authors.front().get(), pane.provider.author.get());
    EXPECT_EQ(hooter.changeAuthor().get(), pane.provider.author.get());
    // The provider does name an annotations author; the null shows that it is held back on the way
    // to the view.
    EXPECT_EQ(hooter.annotationsAuthor(), nullptr);
    EXPECT_EQ(hooter.trackChangesDisplayMode()->value(), 1);
    // The field and its row are local while the controller belongs to the fixture and lives
    // longer, so it must let go of them before they are destroyed.
    controller.setCellContentView(nullptr);
}

TEST(TitleEditCaret, TheTitleEndLiesBeforeTheEndOfTextCharacter) {
    // Title with its closing character is 6 long, and the caret belongs at 5, before that
    // character. The empty title has no such character to step over, so the caret stays at 0.
    for (const QString& title : {QString(), QStringLiteral("Title\u0003")}) {
        fieldtest::FakeRichTextField field;
        struct : TQNewTableViewCellTitleEditControllerContentView {
            QWidget* contentWidget() override { return field->widget(); }
            TQRichTextField& editField() override { return *field; }
            double rowHeightForWidth(double) override { return 0; }
            double minWidth() override { return 0; }
            TQRichTextField* field = nullptr;
        } row;
        row.field = &field;
        // Declared after the field and the row, so it is destroyed before them and can still
        // release the field. No owner is set, so moving the caret has to work without one.
        TQNewTableViewCellTitleEditController controller;
        controller.setTitle(makeRef<AttributedString>(title));
        controller.setCellContentView(&row);
        controller.moveToTitleEnd();
        EXPECT_EQ(field.selection.location, title.isEmpty() ? 0u : 5u);
        EXPECT_EQ(field.selection.length, 0u);
    }
}

}  // namespace
}  // namespace kavrit::titleedittest
