// Keys into the document view: batches interpreted under disabled triggers (one text flow),
// flushing by pause, age, arrows and function keys; input-method composition; the caret
// rectangle for the input method; the input-language switches.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "app/services/TQInputLanguageSwitch.h"

#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::viewtest {
namespace {

// Reopens the document before each test with the single paragraph Body. The tests move the
// batching time on by hand through keys->advance, so whether a key is still queued depends on the
// numbers given.
class KeyBatching : public DocumentViewTest {
public:
    void SetUp() override {
        DocumentViewTest::SetUp();
        // A skip raised in the base SetUp returns from that function only, so without this check
        // reopen would still run.
        if (IsSkipped()) return;
        reopen();
    }
    void reopen() {
        close();
        add(QStringLiteral("Body\r"));
        open();
    }
    // Sends a press and no release, straight to the view without passing through the event queue,
    // so it has been handled on return. The clock does not move, so keys sent back to back can
    // share a batch.
    void key(Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text, repeat);
        QCoreApplication::sendEvent(view, &press);
    }
};

// A key after a pause shows at once (with the keys already queued behind it); the keys that follow
// it under the wait are one batch and one flow.
TEST_F(KeyBatching, AKeyAfterAPauseShowsAtOnceAndABurstIsOneFlow) {
    const QString hebrew = QStringLiteral("שלום עולם");
    key(Qt::Key_unknown, QString(hebrew.front()));
    keys->advance(0);
    EXPECT_EQ(document.flows, 1) << "the first key waits for no further key";
    for (const QChar c : hebrew.mid(1)) {
        // Eight letters follow at gaps of 0.005, half the wait of 0.01, so no gap flushes the
        // queue: 0.04 seconds pass and all eight still count as queued.
        keys->advance(0.005);
        key(Qt::Key_unknown, QString(c));
    }
    EXPECT_EQ(view->queuedKeyCount(), std::size_t(hebrew.size() - 1));
    EXPECT_EQ(document.flows, 1);
    keys->advance(0.01);
    EXPECT_EQ(view->queuedKeyCount(), 0u);
    EXPECT_EQ(document.flows, 2);
    EXPECT_EQ(mainText(), hebrew + QStringLiteral("Body\r"));
}

TEST_F(KeyBatching, QTestKeyClicksTypeAsOneBatch) {
    QTest::keyClicks(view, QStringLiteral("Hello"));
    // No time has passed since the first press, so even that one is still queued; the advance then
    // takes all five letters in one flow.
    EXPECT_EQ(document.flows, 0);
    keys->advance(0.02);
    EXPECT_EQ(document.flows, 1);
    EXPECT_TRUE(mainText().startsWith(QStringLiteral("HelloBody")));
}

TEST_F(KeyBatching, APauseTheBatchAgeAndNavigationKeysFlush) {
    struct Case {
        const char* name;
        std::function<void(KeyBatching&)> keys;
        int flows;
        QString text;
        std::uint64_t caret;
    } cases[] = {
        {"a pause longer than the wait",
         [](KeyBatching& t) {
             t.key(Qt::Key_A, QStringLiteral("a"));
             t.keys->advance(0.02);
             t.key(Qt::Key_B, QStringLiteral("b"));
             t.keys->advance(0.02);
         },
         2, QStringLiteral("abBody\r"), 2},
        {"a batch a second old",
         [](KeyBatching& t) {
             for (int i = 0; i < 110; ++i) {
                 // 110 keys at gaps of 0.0095 span 1.045 seconds. Each gap is shorter than the
                 // wait of 0.01, so a flush in the middle can come only from the age of the batch.
                 t.key(Qt::Key_X, QStringLiteral("x"));
                 t.keys->advance(0.0095);
             }
             t.keys->advance(0.02);
         },
         3, QString(110, u'x') + QStringLiteral("Body\r"), 110},  // the first key, a second's batch, the rest
        {"an arrow moves after the typing",
         [](KeyBatching& t) {
             t.key(Qt::Key_A, QStringLiteral("a"));
             t.key(Qt::Key_B, QStringLiteral("b"));
             // The caret ends at 1 because the queued letters go in first, taking it to 2, and the
             // arrow then steps back over b. Handled ahead of them, the arrow would have left it
             // at 2.
             t.key(Qt::Key_Left);
             t.keys->advance(0.02);
         },
         1, QStringLiteral("abBody\r"), 1},
        {"F3 is the owner's and is not typed",
         [](KeyBatching& t) {
             t.key(Qt::Key_A, QStringLiteral("a"));
             // No advance follows here, so it is F3 itself that flushes the a; the empty queue is
             // checked after the lambda returns.
             t.key(Qt::Key_F3);
             EXPECT_EQ(t.document.functionKeys, std::vector<unsigned>{2});
         },
         1, QStringLiteral("aBody\r"), 1},
        {"a repeated Backspace joining a batch waits longer",
         [](KeyBatching& t) {
             // Offset 4 is the end of Body, before its carriage return. Three Backspaces take y, d
             // and o in one flow and leave the caret at 1.
             ASSERT_TRUE(t.editor().selectDocumentTextRange(t.main(4).get(), kTQScrollNone));
             t.key(Qt::Key_Backspace, {}, {}, true);
             t.key(Qt::Key_Backspace, {}, {}, true);
             t.keys->advance(0.05);  // beyond 0.01, within 0.1: still waiting
             EXPECT_EQ(t.view->queuedKeyCount(), 2u);
             t.key(Qt::Key_Backspace, {}, {}, true);
             t.keys->advance(0.2);
         },
         1, QStringLiteral("B\r"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        c.keys(*this);
        EXPECT_EQ(view->queuedKeyCount(), 0u);
        EXPECT_EQ(document.flows, c.flows);
        EXPECT_EQ(mainText(), c.text);
        EXPECT_EQ(textEditor().selectedRange().location, c.caret);
    }
}

TEST_F(KeyBatching, FunctionKeysGoToTheOwner) {
    key(Qt::Key_F3);
    key(Qt::Key_F8);
    EXPECT_EQ(document.functionKeys, (std::vector<unsigned>{2, 7}));
    EXPECT_EQ(mainText(), QStringLiteral("Body\r"));
}

TEST_F(KeyBatching, APreeditThenACommitLeavesTheCommittedTextUnmarked) {
    QInputMethodEvent preedit(QStringLiteral("ك"), {});
    // The composed letter stands in the document at once as marked text, with no advance of the
    // clock; the commit then replaces it, so it does not appear twice.
    QCoreApplication::sendEvent(view, &preedit);
    EXPECT_TRUE(textEditor().hasMarkedText());
    EXPECT_EQ(mainText(), QStringLiteral("كBody\r"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("كتب"));
    QCoreApplication::sendEvent(view, &commit);
    EXPECT_FALSE(textEditor().hasMarkedText());
    EXPECT_EQ(mainText(), QStringLiteral("كتبBody\r"));
    EXPECT_EQ(textEditor().selectedRange(), (Range{3, 0}));
}

TEST_F(KeyBatching, MarkedTextEndsWhenTheSelectionLeavesIt) {
    QInputMethodEvent preedit(QStringLiteral("ك"), {});
    QCoreApplication::sendEvent(view, &preedit);
    ASSERT_TRUE(textEditor().hasMarkedText());
    // Moving onto the marked text keeps it; away from it ends it.
    ASSERT_TRUE(editor().selectDocumentTextRange(main(0, 1).get(), kTQScrollNone));
    EXPECT_TRUE(textEditor().hasMarkedText());
    // The marked letter covers offsets 0 to 1, so a caret at 3 is away from it. Only the mark
    // goes; the letter stays in the text.
    ASSERT_TRUE(editor().selectDocumentTextRange(main(3).get(), kTQScrollNone));
    EXPECT_FALSE(textEditor().hasMarkedText());
    EXPECT_EQ(mainText(), QStringLiteral("كBody\r"));
}

TEST_F(KeyBatching, TheInputMethodsCursorRectangleIsTheCaret) {
    ASSERT_TRUE(editor().selectDocumentTextRange(main(2).get(), kTQScrollNone));
    const QRectF caret = view->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const Rect expected = view->firstRectForCharacterRange({2, 0});
    EXPECT_FALSE(caret.isNull());
    EXPECT_EQ(caret, QRectF(expected.minX(), expected.minY(), expected.width(), expected.height()));
    // On the first page, at the height of the first line.
    const QRect page = view->pageViews()[0]->geometry();
    EXPECT_TRUE(page.contains(caret.center().toPoint()));
    EXPECT_LT(caret.center().y() - page.top(), 120);
    const Point moved = viewPointOfOffset(4);
    EXPECT_GT(moved.x, caret.center().x());
}

// The input method reads the paragraph around the caret, and the caret's and the anchor's places
// in it.
TEST_F(KeyBatching, TheInputMethodReadsTheParagraphAroundTheCaret) {
    close();
    add(QStringLiteral("First\rSecond one\rThird\r"));
    open();
    // "Second one" starts at 6 and its carriage return is at 16. A caret at 9 is therefore 3 into
    // it, and one at 16, in front of the return, still belongs to it, at 10. For {1, 3} the cursor
    // is the end of the selection, 4, and the anchor its start, 1. The return is left out of the
    // text handed over.
    const struct {
        Range selected;
        const char* surrounding;
        int cursor, anchor;
    } cases[] = {
        {{9, 0}, "Second one", 3, 3}, {{6, 0}, "Second one", 0, 0}, {{16, 0}, "Second one", 10, 10},
        {{1, 3}, "First", 4, 1},      {{0, 0}, "First", 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(
            editor().selectDocumentTextRange(main(c.selected.location, c.selected.length).get(), kTQScrollNone));
        EXPECT_EQ(view->inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf8(c.surrounding))
            << c.selected.location;
        EXPECT_EQ(view->inputMethodQuery(Qt::ImCursorPosition).toInt(), c.cursor) << c.selected.location;
        EXPECT_EQ(view->inputMethodQuery(Qt::ImAnchorPosition).toInt(), c.anchor) << c.selected.location;
    }
}

class LanguageSwitch final : public TQInputLanguageSwitch {
public:
    TQTextLanguage* currentInputLanguage(bool) override { return nullptr; }
    void toggleInputLanguage() override { log << QStringLiteral("toggle"); }
    void cycleInputLanguage() override { log << QStringLiteral("cycle"); }
    QStringList log;
};

TEST_F(KeyBatching, CtrlLTogglesAndCtrlShiftLCyclesTheInputLanguage) {
    LanguageSwitch languages;
    // Declared after languages, so it is destroyed first, while the object it points to still
    // exists.
    const ScopedHook<TQInputLanguageSwitch*> bound{TQInputLanguageSwitch::sharedHook(), &languages};
    key(Qt::Key_A, QStringLiteral("a"));
    // Ctrl+L carries the control character 0x0C as its text, which must not land in the document.
    // The clock is not advanced, so the shortcut itself has to flush the a.
    key(Qt::Key_L, QStringLiteral("\x0c"), Qt::ControlModifier);
    key(Qt::Key_L, QStringLiteral("\x0c"), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(languages.log, (QStringList{QStringLiteral("toggle"), QStringLiteral("cycle")}));
    // The pending key went in first, and L was not typed.
    EXPECT_EQ(mainText(), QStringLiteral("aBody\r"));
}

}  // namespace
}  // namespace kavrit::viewtest
