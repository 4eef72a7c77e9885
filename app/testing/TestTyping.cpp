/*
 * Enters text into a widget by sending it events. typeKeys cuts the text into Latin-1 runs and
 * single other characters and sends key events, while commitText sends a row of growing preedit
 * strings and then the commit.
 */
#include "app/testing/TestTyping.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QWidget>

namespace kavrit::windowtest {

namespace {

bool isLatin1(QChar c) { return c.unicode() < 0x100; }

bool send(QWidget* widget, QInputMethodEvent& event) { return QApplication::sendEvent(widget, &event); }

}  // namespace

void typeKeys(QWidget* widget, const QString& text) {
    if (!widget) return;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && isLatin1(text[end])) ++end;
        if (end > i) {
            QTest::keyClicks(widget, text.mid(i, end - i));
            i = end;
            continue;
        }
        // A surrogate pair is two QChars but one character, so it is pressed once. An unpaired
        // surrogate goes alone, so the loop always advances.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const char32_t code = character.toUcs4().value(0);
        // A character key's code is its upper-case form (Qt::Key's values are Unicode's).
        const auto key = Qt::Key(QChar::toUpper(code));
        QTest::sendKeyEvent(QTest::Press, widget, key, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, character, Qt::NoModifier);
        i += length;
    }
}

bool commitText(const QString& text, const InputMethodOptions& options) {
    QWidget* widget = options.widget ? options.widget : QApplication::focusWidget();
    if (!widget || !widget->testAttribute(Qt::WA_InputMethodEnabled)) return false;
    if (options.preedit) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        // For "abc" the prefixes are "a", "ab" and "abc"; at the end toNextBoundary gives -1,
        // which stops the loop.
        for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
            const QList<QInputMethodEvent::Attribute> cursor{
                QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(end), 1)};
            QInputMethodEvent composing(text.left(end), cursor);
            if (!send(widget, composing)) return false;
        }
    }
    // This event's own preedit string is empty, so the composition is replaced by the committed
    // text instead of staying beside it.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    return send(widget, commit);
}

}  // namespace kavrit::windowtest
