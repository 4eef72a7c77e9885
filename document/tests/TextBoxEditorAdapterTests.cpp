/*
 * Tests the adapter through which a text box inside a document is edited as a string of its own.
 * Changes to that string go to the document editor as replacements, while a change from elsewhere
 * makes the adapter drop the string and build a new one. The fake editor records replacements and
 * lookups and tells its clients of each change before returning, so the adapter also hears about
 * the changes it caused itself and has to tell the two kinds apart.
 */
#include "document/TQTextBoxEditorAdapter.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kavrit {

using namespace modelstring_test;

namespace {

// A document of one text box: replacements change its text in place and can be undone, and every
// change is told to the clients.
class FakeDocumentEditor final : public TQDocumentEditor {
public:
    explicit FakeDocumentEditor(const QString& text)
        : box(TQTextBox::textBoxWithText(*AttributedString::make(text), MakeSize(50, 20))) {}

    void replaceTextInRangeWithAttributedString(const TQDocumentTextRange& range,
                                                const AttributedString& text) override {
        const Range fine = range.fineRange();
        replaced.push_back({fine, text.string(), range.inlineType()});
        AttributedString& boxText = *box->mutableTextString();
        // The old text has to be saved before the replacement below. The stored range has the new
        // text's length, since that is what an undo must replace: removing {4, 2} stores {4, 0}
        // with the two removed characters.
        undo.push_back({Range{fine.location, text.length()}, boxText.attributedSubstringFromRange(fine)});
        boxText.replaceCharactersInRangeWithAttributedString(fine, text);
        // The lengths are cast to signed first, so that a removal gives a negative delta.
        tell(range, static_cast<std::int64_t>(text.length()) - static_cast<std::int64_t>(fine.length));
    }
    ObjectRef inlineAtLocation(const TQDocumentTextRange& location) const override {
        lookedUp.push_back(location.inlineType());
        return box;
    }
    void registerDocumentEditorClient(TQDocumentEditorClient* client) override { clients.push_back(client); }
    void resignDocumentEditorClient(TQDocumentEditorClient* client) override {
        clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
    }

    void undoLast() {
        // A copy, because pop_back() destroys the stored entry.
        const Undo last = undo.back();
        undo.pop_back();
        box->mutableTextString()->replaceCharactersInRangeWithAttributedString(last.range, *last.text);
        // This notice comes outside any replacement made by the adapter, which is how it looks
        // like a foreign change.
        tell(*TQDocumentTextRange::plainRange(last.range), 0);
    }

    struct Replacement {
        Range range;
        QString text;
        TQInlineLocationType type;
    };
    struct Undo {
        Range range;
        Ref<AttributedString> text;
    };
    Ref<TQTextBox> box;
    std::vector<Replacement> replaced;
    std::vector<Undo> undo;
    std::vector<TQDocumentEditorClient*> clients;
    mutable std::vector<TQInlineLocationType> lookedUp;

private:
    void tell(const TQDocumentTextRange& range, std::int64_t delta) {
        // Iterates over a copy, so that a client may register or resign while it is being told.
        const std::vector<TQDocumentEditorClient*> told = clients;
        for (TQDocumentEditorClient* client : told) client->documentEditorChangedInRangeDelta(*this, range, delta);
    }
};

class TextBoxEditorAdapter : public ::testing::Test {
protected:
    void SetUp() override { initializeCharacterDatabase(); }
    FakeDocumentEditor editor{QStringLiteral("0123456789") + kEOT};
    // Declared after editor and so destroyed before it, which leaves the editor's client list
    // alive when the adapter resigns.
    Ref<TQTextBoxEditorAdapter> adapter =
        makeRef<TQTextBoxEditorAdapter>(TQDocumentTextRange::plainLocation(7), &editor);
};

TEST_F(TextBoxEditorAdapter, WritesTheDamagedRangeBack) {
    TQString* s = adapter->provideStringModelForObject(nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(editor.lookedUp.back(), TQInlineLocationType::TextBox);
    EXPECT_EQ(s->getString(), editor.box->text()->string());
    // The string works on a copy of the box's text, so edits reach the box only through reported
    // damage.
    EXPECT_NE(&s->attributedString(), editor.box->text().get());

    // A removal of two characters at 4.
    s->skankyGetMutableAttributedString().deleteCharactersInRange(Range{4, 2});
    // The damage names the old range 4 to 6 and a delta of -2. The new text is then 2 - 2 = 0
    // long, so {4, 2} is replaced by nothing.
    adapter->tqStringClientStringChangedDemage(*s, TQTextModelDemage{4, 6, -2, false});
    ASSERT_EQ(editor.replaced.size(), 1u);
    EXPECT_EQ(editor.replaced[0].range.location, 4u);
    EXPECT_EQ(editor.replaced[0].range.length, 2u);
    EXPECT_EQ(editor.replaced[0].text, QString());
    EXPECT_EQ(editor.replaced[0].type, TQInlineLocationType::TextBox);

    // An insertion of three at 4.
    s->skankyGetMutableAttributedString().insertAttributedStringAtIndex(*text(QStringLiteral("abc")), 4);
    // Here the old range is empty and the delta is 3, so the three characters from 4 on are
    // written into {4, 0}.
    adapter->tqStringClientStringChangedDemage(*s, TQTextModelDemage{4, 4, 3, false});
    ASSERT_EQ(editor.replaced.size(), 2u);
    EXPECT_EQ(editor.replaced[1].range.location, 4u);
    EXPECT_EQ(editor.replaced[1].range.length, 0u);
    EXPECT_EQ(editor.replaced[1].text, QStringLiteral("abc"));
    EXPECT_EQ(editor.box->text()->string(), s->getString());
    // Its own notices left the string in place.
    EXPECT_EQ(adapter->provideStringModelForObject(nullptr), s);
}

TEST_F(TextBoxEditorAdapter, TypingKeepsTheStringAndAnUndoDropsIt) {
    TQString* s = adapter->textWrapper();
    ASSERT_TRUE(s);
    // Unlike the edits above, this call reports its own damage, so the box is updated without
    // further help.
    s->insertCharactersAtOffset(QStringLiteral("x"), 0);
    EXPECT_EQ(editor.box->text()->string(), QStringLiteral("x0123456789") + kEOT);
    EXPECT_EQ(adapter->textWrapper(), s);

    editor.undoLast();
    TQString* fresh = adapter->textWrapper();
    ASSERT_TRUE(fresh);
    // Only the content is compared: a new string could be given the address of the dropped one.
    EXPECT_EQ(fresh->getString(), QStringLiteral("0123456789") + kEOT);
}

TEST_F(TextBoxEditorAdapter, RegistersForItsLifetime) {
    EXPECT_EQ(editor.clients.size(), 1u);
    // Releasing the only reference destroys the adapter, which must take itself off the client
    // list.
    adapter = nullptr;
    EXPECT_TRUE(editor.clients.empty());
}

}  // namespace

}  // namespace kavrit
