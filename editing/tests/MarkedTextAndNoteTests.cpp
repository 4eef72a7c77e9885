// Marked text of input methods, with and without tracked changes; the editing note's undo.

#include "editing/TQNoteEditingImp.h"
#include "editing/tests/EditingTestSupport.h"

#include "model/content/TQNoteStreamContainer.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"

namespace kavrit::editing_test {
namespace {

using MarkedText = EditorFixture;

// Only the attribute's presence is tested, not its value, so an insertion or deletion by any
// author counts.
bool trackedAs(const TQString& s, std::uint64_t i, const QString& key) {
    return s.attributesAtIndex(i)->rawObjectForKey(key) != nullptr;
}

TEST_F(MarkedText, MarkingOverATrackedWordThenComposingOneCharacter) {
    owner.setChangeAuthor(makeRef<TQChangeAuthor>(QStringLiteral("Ruth"), nullptr, 1, true));
    setText(QStringLiteral("an old word"));
    // Offsets 3 to 5 hold "old". A tracked deletion keeps those characters in the string, so the
    // marked "ne" lands after them at 6 and 7, the marked range is {6, 2} and the caret stands at
    // 8.
    editor.setSelectedRange({3, 3});
    editor.setMarkedText(QStringLiteral("ne"), {2, 0}, {kNotFound, 0}, nullptr);
    EXPECT_EQ(plain(), QStringLiteral("an oldne word"));
    for (std::uint64_t i = 3; i < 6; ++i) EXPECT_TRUE(trackedAs(*string, i, kCharacterDeletionKey)) << i;
    for (std::uint64_t i = 6; i < 8; ++i) EXPECT_TRUE(trackedAs(*string, i, kCharacterInsertionKey)) << i;
    EXPECT_EQ(editor.markedRange(), (Range{6, 2}));
    EXPECT_EQ(editor.selectedRange(), (Range{8, 0}));

    // Replacing the marked text removes "ne" outright instead of keeping it as a tracked deletion,
    // because both letters were themselves tracked insertions. The new character is one UTF-16
    // unit, which makes the marked length 1.
    editor.setMarkedText(QString(QChar(0x00F1)), {1, 0}, {kNotFound, 0}, nullptr);
    EXPECT_EQ(plain(), QStringLiteral("an old\u00F1 word")) << "the two letters went untracked";
    EXPECT_TRUE(trackedAs(*string, 6, kCharacterInsertionKey));
    EXPECT_EQ(editor.markedRange(), (Range{6, 1}));

    // Only the composed character goes. The "old" that the first marking struck out is still in
    // the string, so the plain text reads as it did at the start.
    editor.setMarkedText(QString(), {0, 0}, {kNotFound, 0}, nullptr);
    EXPECT_FALSE(editor.hasMarkedText()) << "empty marked text ends the composition";
    EXPECT_EQ(plain(), QStringLiteral("an old word"));
}

TEST_F(MarkedText, TypingWhileMarkedCommitsTheTypedCharacter) {
    click(3);
    editor.setMarkedText(QStringLiteral("ka"), {2, 0}, {kNotFound, 0}, nullptr);
    EXPECT_EQ(plain(), QStringLiteral("Theka quick brown fox"));
    // The typed character takes the place of the marked "ka" instead of following it, and leaves
    // the caret at 4, where the next composition starts.
    type(QStringLiteral("X"));
    EXPECT_EQ(plain(), QStringLiteral("TheX quick brown fox"));
    EXPECT_FALSE(editor.hasMarkedText());

    editor.setMarkedText(QStringLiteral("z"), {1, 0}, {kNotFound, 0}, nullptr);
    editor.unmarkText();
    EXPECT_EQ(plain(), QStringLiteral("TheXz quick brown fox")) << "unmarking keeps the text";
    // The composition begins at 5, after the "z" that unmarking kept. Aborting removes "q" alone
    // and puts the caret back at 5.
    editor.setMarkedText(QStringLiteral("q"), {1, 0}, {kNotFound, 0}, nullptr);
    editor.abortMarkedText();
    EXPECT_EQ(plain(), QStringLiteral("TheXz quick brown fox")) << "aborting throws it away";
    EXPECT_EQ(editor.selectedRange(), (Range{5, 0}));
}

// ---- the editing note

class NoteEditing : public EditorFixture {
protected:
    // The hook has to be set before a test makes a note, since the factory function it holds
    // decides which class TQNote's creation functions return.
    const ScopedHook<TQNote::ConcreteSubclass> noteClass{TQNote::concreteSubclassHook(), &TQNoteEditingImp::make};
    // Members are initialised in declaration order, so both streams must stand before the
    // container that lists them. The undo manager belongs to the base fixture and exists by then.
    Ref<TQNoteStream> first = stream("Footnote");
    Ref<TQNoteStream> second = stream("Endnote");
    // Both streams in one container with the undo manager.
    Ref<TQNoteStreamContainer> streams = makeRef<TQNoteStreamContainer>(
        TQNoteStreamList{first, second}, TQFloat::floatWithNumber(100), TQBool::no(), TQBool::no(), nullptr, &undo);

    static Ref<TQNoteStream> stream(const char* name) {
        return makeRef<TQNoteStream>(QString::fromUtf8(name), TQNoteStream::uniqueIdentification(), nullptr, QString(),
                                     1);
    }
};

TEST_F(NoteEditing, UndoingAStreamOrTextChangeRestoresIt) {
    const Ref<TQNote> made = TQNote::noteWithTextStream(AttributedString(u"old\u0003"_qs), first);
    // The cast succeeds only if the hooked factory made the note. The assertion after it is fatal
    // because everything below dereferences the result.
    auto* note = dynamic_cast<TQNoteEditingImp*>(made.get());
    ASSERT_TRUE(note) << "the editing class is the note class";

    note->setStreamWithUndo(second);
    EXPECT_EQ(note->stream(), second.get());
    beat();
    undo.undo();
    EXPECT_EQ(note->stream(), first.get());
    undo.redo();
    EXPECT_EQ(note->stream(), second.get());

    note->setStreamWithUndo(first);
    beat();
    struct Client final : TQStringClient {
        void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override { ++told; }
        int told = 0;
    } client;
    // The note is declared before the client and so outlives it. The client must be unregistered
    // before the test ends, or the note would keep the address of a destroyed object.
    note->tqStringWrapper().registerClient(&client);
    note->setTextWithUndo(AttributedString(u"new text\u0003"_qs));
    EXPECT_EQ(note->text()->string(), u"new text\u0003"_qs);
    EXPECT_EQ(client.told, 1) << "the change goes through the string model";
    beat();
    // The undo has to go through the same string model as the edit: the counter moves from 1 to 2,
    // so clients hear of the restored text too.
    undo.undo();
    EXPECT_EQ(note->text()->string(), u"old\u0003"_qs);
    EXPECT_EQ(client.told, 2) << "undoing damages the note again";
    note->tqStringWrapper().unregisterClient(&client);
}

}  // namespace
}  // namespace kavrit::editing_test
