// The style preview field in a window under the offscreen platform: its end mark, Tab, the
// pasteboard and input-method marked text, with keys and clicks as a user gives them.
#include "app/views/TQKavritPreviewView.h"

#include "app/services/tests/ManualMouseClock.h"
#include "app/views/tests/DocumentViewTestSupport.h"

#include "editing/TQPasteboard.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace kavrit {
namespace {

using viewtest::postMouse;

// Sets the preview field and a line edit below it in a real window, so that focus, Tab and the
// mouse work as they do for a user. Each test fills the field with setText, places the selection,
// sends keys, clicks or input-method events and compares getText, which leaves out the end mark
// that text() still holds. The fixture shows and activates the window before a test starts,
// because keys and focus changes depend on it.
class PreviewField : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        preview = new TQKavritPreviewView;
        // The fixed size keeps the click points of the tests, such as {290, 30} and {12, 48},
        // inside the field whatever the layout would choose.
        preview->setFixedSize(300, 60);
        preview->setMouseLoopClock(std::make_shared<ManualMouseClock>());
        next = new QLineEdit;
        // Adding the fields to the layout makes the window their parent, so the window deletes
        // them and the raw pointers stay valid for the whole test.
        layout->addWidget(preview);
        layout->addWidget(next);
        window.show();
        // The window has to be active before the field can hold the focus. The events processed at
        // the end let the show and focus changes arrive before the first key.
        QApplication::setActiveWindow(&window);
        preview->setFocus();
        QCoreApplication::processEvents();
    }
    void click(Point at) {
        const QPointF p = preview->convertPointToWidget(at);
        // The release is queued before the press is sent. mousePress delivers at once, so a
        // tracking loop entered by the press finds the release waiting and ends; in the other
        // order it would have nothing to end it.
        postMouse(preview, QEvent::MouseButtonRelease, p);
        QTest::mousePress(preview, Qt::LeftButton, {}, p.toPoint());
        QCoreApplication::processEvents();
    }

    QWidget window;
    TQKavritPreviewView* preview = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(PreviewField, EmptyTextKeepsTheEndMarkAndTheCaretNeverPassesIt) {
    preview->setText(QString());
    // An empty text is stored as the end mark alone, and getText takes the mark off again.
    EXPECT_EQ(preview->text().string(), QString(QChar(kTQPreviewEndOfText)));
    EXPECT_EQ(preview->getText(), QString());
    preview->setText(QStringLiteral("ab"));
    struct Case {
        TQCharacterEdge edge, quantized;
    };
    // With "ab" the mark sits at offset 2, so offset 3 lies behind it. Both edges at 3 are brought
    // back to the leading edge of 2, just before the mark, while the edges at 2 and 1 are already
    // allowed and come back unchanged.
    const Case cases[] = {
        {{3, false}, {2, true}}, {{3, true}, {2, true}}, {{2, false}, {2, false}}, {{1, true}, {1, true}}};
    for (const Case& c : cases) {
        const TQCharacterEdge q = preview->quantizeCharacterEdgeDontTrailParagraphEnd(c.edge, false);
        EXPECT_EQ(q.fOffset, c.quantized.fOffset) << c.edge.fOffset;
        EXPECT_EQ(q.fLeadingEdge, c.quantized.fLeadingEdge) << c.edge.fOffset;
    }
    // A click far past the text puts the caret before the end mark; typing goes in front of it.
    click({290, 30});
    EXPECT_LE(preview->selection().anchore(), 2u);
    QTest::keyClicks(preview, QStringLiteral("c"));
    EXPECT_TRUE(preview->text().string().endsWith(QChar(kTQPreviewEndOfText)));
    // Three characters are "a", "b" and the typed "c"; the mark is not counted.
    EXPECT_EQ(preview->getText().size(), 3);
}

TEST_F(PreviewField, TabMovesToTheNextFieldUnlessTold) {
    preview->setText(QStringLiteral("ab"));
    QTest::keyClick(preview, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(preview->getText(), QStringLiteral("ab"));
    // The first Tab gave the focus to the line edit, so it is taken back before the second one.
    // With the caret set behind "b", that Tab lands at the end of the text.
    preview->setFocus();
    preview->setShouldTabToNextField(false);
    preview->selection().setAnchoreEndLeadingEdgeSmart(2, 2, true, false);
    QTest::keyClick(preview, Qt::Key_Tab);
    EXPECT_EQ(preview->getText(), QStringLiteral("ab\t"));
}

TEST_F(PreviewField, CopiedTextPastesBackAsPlainTextAndFunctionKeysPassUp) {
    preview->setText(QStringLiteral("ab"));
    QTest::keyClick(preview, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(preview, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
    // Select All left both letters selected. The selection is collapsed behind "b" so that the
    // paste adds to the text instead of replacing it.
    preview->selection().setAnchoreEndLeadingEdgeSmart(2, 2, true, false);
    QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(preview->getText(), QStringLiteral("abab"));
    // The event is built by hand so that its accepted flag can be read afterwards. Qt offers an
    // ignored key to the parent widgets in turn, so a false flag means that neither the field nor
    // the window kept it.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(preview, &f1);
    EXPECT_FALSE(f1.isAccepted());
    EXPECT_EQ(preview->getText(), QStringLiteral("abab"));
}

TEST_F(PreviewField, CopyWritesModelTextRTFAndPlainTextAndEachPastesOnlyItsPlainText) {
    preview->setText(QStringLiteral("ab"));
    QTest::keyClick(preview, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(preview, Qt::Key_C, Qt::ControlModifier);
    TQPasteboard& pasteboard = TQPasteboard::generalPasteboard();
    const QString types[] = {kTQKavritAttributedStringPasteboardType, kTQRTFPasteboardType, kTQStringPasteboardType};
    // The bytes of each type are taken out first, because every case below writes to the same
    // pasteboard.
    std::map<QString, QByteArray> copied;
    for (const QString& type : types) {
        ASSERT_TRUE(pasteboard.hasType(type)) << type.toStdString();
        copied[type] = pasteboard.dataForType(type);
    }
    // Every case starts from "ab" with the caret behind it, so "abab" means that the paste came
    // through and "ab" that nothing was inserted. RTF with empty data is such a case: the type is
    // set, but there is nothing to read.
    const struct {
        const char* name;
        QString type;
        QByteArray data;
        QString text;
    } cases[] = {
        {"model text", kTQKavritAttributedStringPasteboardType, copied[kTQKavritAttributedStringPasteboardType],
         QStringLiteral("abab")},
        {"RTF", kTQRTFPasteboardType, copied[kTQRTFPasteboardType], QStringLiteral("abab")},
        {"plain text", kTQStringPasteboardType, QByteArrayLiteral("ab"), QStringLiteral("abab")},
        {"RTF without its data", kTQRTFPasteboardType, QByteArray(), QStringLiteral("ab")},
        {"none of the three", kTQKavritImagePasteboardType, QByteArrayLiteral("x"), QStringLiteral("ab")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preview->setText(QStringLiteral("ab"));
        preview->selection().setAnchoreEndLeadingEdgeSmart(2, 2, true, false);
        if (c.type == kTQStringPasteboardType)
            pasteboard.setStringForType(QString::fromUtf8(c.data), c.type);
        else
            pasteboard.setDataForType(c.data, c.type);
        QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(preview->getText(), c.text);
    }
}

TEST_F(PreviewField, MarkedTextIsCommittedOrDroppedByAClickOutsideIt) {
    preview->setText(QStringLiteral("xy"));
    preview->selection().setAnchoreEndLeadingEdgeSmart(2, 2, true, false);
    // The first argument is the uncommitted text. It enters the field at the caret, so the marked
    // range starts at 2, behind "xy", and getText already includes it.
    QInputMethodEvent preedit(QStringLiteral("ka"), {});
    QCoreApplication::sendEvent(preview, &preedit);
    ASSERT_TRUE(preview->markedRange());
    EXPECT_EQ(preview->markedRange()->location, 2u);
    EXPECT_EQ(preview->getText(), QStringLiteral("xyka"));
    // This event has no uncommitted text of its own, so "K" takes the place of "ka" and the marked
    // range ends.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("K"));
    QCoreApplication::sendEvent(preview, &commit);
    EXPECT_FALSE(preview->markedRange());
    EXPECT_EQ(preview->getText(), QStringLiteral("xyK"));

    // Only the end of the marking is checked after the click, not the resulting text, so both
    // committing and dropping "ka" would pass.
    QInputMethodEvent again(QStringLiteral("ka"), {});
    QCoreApplication::sendEvent(preview, &again);
    ASSERT_TRUE(preview->markedRange());
    click({12, 48});  // before the first character, outside the marked text
    EXPECT_FALSE(preview->markedRange());
}

}  // namespace
}  // namespace kavrit
