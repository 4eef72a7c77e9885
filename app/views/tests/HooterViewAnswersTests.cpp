// The rich-text field's answers in place of a document: page numbers, autotitles, the size inline
// objects are limited to, accessibility and commands reaching the current part editor.

#include "app/views/TQHooterView.h"

#include "editing/TQPasteboard.h"
#include "editing/TQTextEditor.h"

#include "render/TQTextBoxRendering.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/TQSpecialStrings.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollArea>

namespace kavrit::hooteranswerstest {
namespace {

// The owner the fixture gives its field. It has no style environment to offer, and the autotitle
// setup is its one real answer, which a test compares by pointer with what the field returns.
class SetupOwner final : public TQHooterViewOwner {
public:
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    TQAutotitleSetup* autotitleSetupForHooterView(TQHooterView&) override { return setup.get(); }
    Ref<TQAutotitleSetup> setup = makeRef<TQAutotitleSetup>(nullptr);
};

class HooterViewAnswers : public ::testing::Test {
protected:
    // gtest runs this once per suite rather than per test. FieldTextBox inherits it, so a run of
    // the whole file initializes the database twice in one process.
    static void SetUpTestSuite() { TQUDB_Initialize(); }
    // A field of a fixed frame holding the text.
    void make(const QString& text, const TQHooterViewFlags& flags = {}) {
        // The field gets the owner's address, so the owner must outlive it.
        field.setOwner(&owner);
        field.setUsesFixedFrame(true);
        field.resize(300, 40);
        field.setFlags(flags);
        // Callers pass the bare text and the end mark is added here. "abcdef" therefore gives
        // offsets 0 to 5 for the letters and 6 for a caret before the end mark.
        field.setText(*AttributedString::make(text + eotString()));
    }
    // Declared before the field and so destroyed after it, which keeps the field's pointer to it
    // valid to the end.
    SetupOwner owner;
    TQHooterView field;
};

TEST_F(HooterViewAnswers, PageNumbersAndTheirTotalShowTheHashPlaceholder) {
    // Where the caret stands after the two characters, and after none.
    const auto caretsOf = [](const QString& text) {
        TQHooterView f;
        f.setUsesFixedFrame(true);
        f.resize(300, 30);
        // The "x" puts a visible character after the pair, so offset 2 lies inside the line's text
        // and not at its end mark.
        f.setText(*AttributedString::make(text + QStringLiteral("x") + eotString()));
        const auto caretX = [&](std::uint64_t offset) {
            // A range of length 0 asks for a caret, whose left edge is taken from the first
            // rectangle returned.
            return f.strikeBox()
                ->getSelectionRectsForRange({offset, 0}, {.leadingEdge = true, .unifyHeight = true})
                .front()
                .minX();
        };
        return std::pair{caretX(0), caretX(2)};
    };
    const auto [start, afterHashes] = caretsOf(QStringLiteral("##"));
    // Without this check two pairs of zero width would pass the comparison at the end.
    EXPECT_GT(afterHashes, start);
    // Both placeholders are single characters, so offset 2 stands after the pair here just as it
    // does after "##".
    const auto [numbersStart, afterNumbers] =
        caretsOf(QString(QChar(TQPageNumberCharacter)) + QChar(TQTotalPagesCharacter));
    // Widths are compared, not positions, so the result doesn't depend on where the line starts.
    EXPECT_DOUBLE_EQ(afterNumbers - numbersStart, afterHashes - start);
}

TEST_F(HooterViewAnswers, TheOwnersAutotitleSetupCountsOnlyWithAutotitlesAllowed) {
    // The owner has a setup to give even here, so a null answer can come only from the flag.
    make(QString(), {.allowAutotitles = false});
    EXPECT_EQ(field.autotitleSetup(), nullptr);
    // Only the flags change, which shows that the answer follows the current flags and isn't
    // settled when the owner is set.
    field.setFlags({.allowNormalInlines = true, .allowAutotitles = true});
    EXPECT_EQ(field.autotitleSetup(), owner.setup.get());
}

TEST_F(HooterViewAnswers, OnlyAutotitleFlowsOfSpecIndexZeroGoIntoAField) {
    make(QStringLiteral("text"));
    // The accepted spec has the nonzero level and the refused one level 0, so it is the index that
    // decides.
    EXPECT_TRUE(field.canInsertAutotitleWithSpec({.level = 2, .index = 0}));
    EXPECT_FALSE(field.canInsertAutotitleWithSpec({.level = 0, .index = 1}));
}

TEST_F(HooterViewAnswers, InlineObjectsAreLimitedToTheBoxWidthAndTheVisibleHeight) {
    QScrollArea area;
    area.resize(200, 90);
    // Unlike the fixture's field this one has no fixed frame. The scroll area takes ownership of
    // it in setWidget, so it isn't deleted here.
    auto* scrolled = new TQHooterView;
    area.setWidget(scrolled);
    area.show();
    scrolled->setText(*AttributedString::make(QStringLiteral("a") + eotString()));
    const Size limit = scrolled->limitingSizeForInlineObject();
    EXPECT_DOUBLE_EQ(limit.width, scrolled->strikeBox()->getBounds().width);
    // The viewport is measured instead of using the 90 given above, because a scroll area's frame
    // and scroll bars take their part of that height.
    EXPECT_DOUBLE_EQ(limit.height, area.viewport()->height());

    // The fixture's field stands in no scroll area, so its height limit comes from its own box.
    make(QStringLiteral("a"));
    EXPECT_DOUBLE_EQ(field.limitingSizeForInlineObject().height, field.strikeBox()->getBounds().height);
}

TEST_F(HooterViewAnswers, AccessibilityReadsTheCurrentEditorsSelection) {
    make(QStringLiteral("abcdef"));
    // The range is an offset and a length, while accessibility answers with a start and an end:
    // {1, 3} becomes 1 and 1 + 3 = 4, the letters "bcd".
    field.editor().mainFlowEditor().setSelectedRange({1, 3});
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&field);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(text->text(start, end), QStringLiteral("bcd"));
    // The end mark isn't counted: the field holds it after the six letters, but a screen reader
    // mustn't meet it.
    EXPECT_EQ(text->characterCount(), 6);

    // With the table editor current there is no text editor: an empty text, the range (0, 0).
    field.editor().mainFlowEditor().setSelectedRange({6, 0});
    const std::uint64_t table = field.editor().mainFlowEditor().insertTableAtSelection(1, 1, false);
    ASSERT_NE(table, kNotFound);
    field.editor().switchToTableWithACellAtOffset(table);
    // The checks below mean something only in this state, so the test stops if a text editor is
    // still current.
    ASSERT_EQ(field.editor().currentEventResponderEditor(), nullptr);
    // Both variables still hold 1 and 4 from above, so the zeros show that they were written
    // again.
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(text->characterCount(), 0);
    EXPECT_EQ(text->text(0, 3), QString());
}

TEST_F(HooterViewAnswers, CopySentToTheFieldReachesTheCurrentPartEditor) {
    make(QStringLiteral("abcdef"));
    // Offset 2 and length 2 select "cd".
    field.editor().mainFlowEditor().setSelectedRange({2, 2});
    // The command goes to the field itself, which has to pass it on to the editor holding the
    // selection.
    ASSERT_TRUE(field.doCommandBySelector(TQCommandId::Copy));
    EXPECT_EQ(TQPasteboard::generalPasteboard().plainString(), QStringLiteral("cd"));
}

// The field "a[box]b" with the box's text "in", laid out.
class FieldTextBox : public HooterViewAnswers {
protected:
    void SetUp() override {
        // An empty field is made first, because the attributes for the new text are read from it
        // below.
        make(QString());
        box = TQTextBox::textBoxWithText(*AttributedString::make(QStringLiteral("in") + eotString()), {60, 20});
        box->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(0));
        // Index 0 of the empty field is its end mark, whose attributes give "a", the box's string
        // and "b" the same formatting.
        const Ref<const Dictionary> attributes = field.text().attributedString().attributesAtIndex(0, nullptr);
        auto text = AttributedString::make(QStringLiteral("a"), attributes);
        // The box's string goes in after "a", so the box stands at offset 1, the place the
        // locations in these tests rely on.
        text->appendAttributedString(*box->modelString(*attributes));
        text->appendAttributedString(*AttributedString::make(QStringLiteral("b") + eotString(), attributes));
        field.setText(*text);
    }
    // Reads the box out of the field's current text, not from the member below, so it shows what
    // an edit really left in the field. A missing box gives a readable mark in the failure message
    // instead of a null dereference.
    QString boxText() const {
        const Ref<const TQTextBox> inField = textBoxAtTextLocation(field.text().attributedString(), textBoxAt(0));
        return inField ? inField->text()->string().chopped(eotString().size()) : QStringLiteral("<no box>");
    }
    // Builds a location in two levels: offset 1 is the box's place in the field, and offsetInside
    // counts within the box's own text.
    static TQTextLocation textBoxAt(std::uint64_t offsetInside) {
        return TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox, offsetInside,
                                                TQTextLocationMakePlain(1));
    }
    // The box as first built. Tests compare its runtime ID or its address with what the field
    // holds, to see that the same box is still in use.
    Ref<TQTextBox> box;
};

TEST_F(FieldTextBox, TypingInATextBoxWritesItIntoTheFieldAndUndoesThere) {
    field.editor().switchToTextBoxAtTextLocation(TQTextLocationMakePlain(1));
    TQTextEditor& inBox = field.editor().textBoxEditor();
    ASSERT_EQ(field.editor().currentEventResponderEditor(), &inBox);
    // With the caret before "in" the typed letter gives "Xin".
    inBox.setSelectedRange({0, 0});
    inBox.insertStringAtSelection(QStringLiteral("X"));
    EXPECT_EQ(boxText(), QStringLiteral("Xin"));

    // Its caret is drawn in the box's own rendering in the field's line.
    const TQStrikeContainerProvider* provider = field.editor().getContainerProviderForEditor(&inBox);
    ASSERT_TRUE(provider);
    // The cast gives null for another kind of container, so the assertion below also checks the
    // type.
    const auto* rendering =
        dynamic_cast<const TQTextBoxRendering*>(provider->strikeContainerProviderGetContainerForOffset(1));
    ASSERT_TRUE(rendering);
    EXPECT_EQ(rendering->runtimeID(), box->runtimeID());
    EXPECT_TRUE(provider->isRelevantContainer(*rendering));
    // The field's main box must be refused, or the caret of the text box could be drawn in the
    // wrong container.
    EXPECT_FALSE(provider->isRelevantContainer(*field.strikeBox()));

    // Undo is sent to the field, not to the box's editor, yet it has to take back the change made
    // inside the box.
    field.undo();
    EXPECT_EQ(boxText(), QStringLiteral("in"));
}

// Edits the box's text by location through the field, without switching its editor to the box, and
// checks what registered clients are told.
TEST_F(FieldTextBox, ClientsHearEachReplacementInTurnAndOtherRangesAreRefused) {
    struct Client final : TQDocumentEditorClient {
        Client(QStringList& log, QString name) : log(log), name(std::move(name)) {}
        void documentEditorChangedInRangeDelta(TQDocumentEditor&, const TQDocumentTextRange& range,
                                               std::int64_t delta) override {
            // Writes name, offset+length and delta. Replacing one character at offset 1 by "ou"
            // gives "1+1 1", since the text grows by 2 - 1.
            log << QStringLiteral("%1 %2+%3 %4").arg(name).arg(range.fineOffset()).arg(range.length()).arg(delta);
        }
        // The clients share this one list, so it also records the order in which they were told.
        QStringList& log;
        QString name;
    };
    QStringList log;
    Client first(log, QStringLiteral("first")), second(log, QStringLiteral("second")),
        gone(log, QStringLiteral("gone"));
    field.registerDocumentEditorClient(&first);
    // Registered between the other two, so that its removal is seen to leave both neighbours and
    // their order intact.
    field.registerDocumentEditorClient(&gone);
    field.registerDocumentEditorClient(&second);
    field.resignDocumentEditorClient(&gone);

    // One character at offset 1 in the box is the "n" of "in", so the replacement leaves "iou".
    const auto inBox = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(1, textBoxAt(1)));
    field.replaceTextInRangeWithAttributedString(*inBox, *AttributedString::make(QStringLiteral("ou")));
    EXPECT_EQ(boxText(), QStringLiteral("iou"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("first 1+1 1"), QStringLiteral("second 1+1 1")}));
    // The edit changes the box in place: the field still holds the same object, not a copy.
    EXPECT_EQ(field.inlineAtLocation(*inBox).get(), box.get());

    // The same length at a plain location, which lies in the field's own text and not in a box.
    const auto plain = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(1, TQTextLocationMakePlain(0)));
    EXPECT_THROW(field.replaceTextInRangeWithAttributedString(*plain, *AttributedString::make(QStringLiteral("z"))),
                 Exception);
    // A refused replacement tells the clients nothing, so the log keeps its two entries.
    EXPECT_EQ(log.size(), 2);
    // The clients are locals and die before the fixture's field, so they must be taken off while
    // their addresses are still valid.
    field.resignDocumentEditorClient(&first);
    field.resignDocumentEditorClient(&second);
}

}  // namespace
}  // namespace kavrit::hooteranswerstest
