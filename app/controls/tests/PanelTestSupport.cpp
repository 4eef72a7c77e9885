/*
 * Runs queued steps against modal panels from inside their event loops, using zero timers that
 * wait until a dialog is up.
 */
#include "app/controls/tests/PanelTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace kavrit::paneltest {

namespace {

// The shared list keeps the steps alive between timers, after whenModal has returned.
void runNext(std::shared_ptr<std::vector<std::function<void(QDialog&)>>> steps, std::size_t at) {
    if (at >= steps->size()) return;
    QTimer::singleShot(0, [steps, at] {
        auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!panel) {
            runNext(steps, at);  // not up yet
            return;
        }
        // The next step is queued before this one runs, so it can still fire if this step enters a
        // modal loop of its own.
        runNext(steps, at + 1);
        (*steps)[at](*panel);
    });
}

}  // namespace

void whenModal(std::vector<std::function<void(QDialog&)>> steps) {
    runNext(std::make_shared<std::vector<std::function<void(QDialog&)>>>(std::move(steps)), 0);
}

void typeIntoField(QDialog& panel, const QString& text) {
    panel.findChild<QLineEdit*>(QStringLiteral("field"))->setText(text);
}

void press(QDialog& panel, const char* buttonName) {
    panel.findChild<QAbstractButton*>(QString::fromLatin1(buttonName))->click();
}

}  // namespace kavrit::paneltest
