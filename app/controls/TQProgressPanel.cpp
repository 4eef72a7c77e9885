/*
 * Counts nested operations and keeps their title, phase text and progress in fields, with or
 * without a window. The setters copy a change to the widgets only while the window shows, and
 * showWindow fills the widgets from the fields when it appears. No timer runs: the delay is tested
 * only when a phase or progress report arrives, so an operation that reports nothing stays
 * invisible.
 */
#include "app/controls/TQProgressPanel.h"

#include "base/Log.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace kavrit {

void TQHiddenableProgressIndicator::setTQIsVisible(bool visible) {
    if (hidden_ == !visible) return;
    hidden_ = !visible;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void TQHiddenableProgressIndicator::paintEvent(QPaintEvent* event) {
    if (!hidden_) QProgressBar::paintEvent(event);
}

TQProgressPanel& TQProgressPanel::sharedPanel() {
    // Never deleted, so its widgets are not destroyed during static destruction, when the
    // application object may be gone.
    static TQProgressPanel* panel = new TQProgressPanel([] {
        // Starts at the first reading, which is therefore about 0; only differences between
        // readings are used.
        static QElapsedTimer timer = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        return timer.nsecsElapsed() / 1e9;
    });
    return *panel;
}

TQProgressPanel::TQProgressPanel(Clock clock) : clock_(std::move(clock)) {}

TQProgressPanel::~TQProgressPanel() = default;

bool TQProgressPanel::nestingIsBad(const char* what) const {
    if (nesting_ >= 1) return false;
    TQLogMessage(1, QStringLiteral("TQProgressPanel:%1 bad operation nesting").arg(QLatin1String(what)));
    return true;
}

void TQProgressPanel::operationDidStart(const QString& text) {
    // A nested operation only raises the count; its text is dropped and the start time stays that
    // of the outermost one.
    if (nesting_ == 0) {
        operationStart_ = clock_();
        setOperationDescription(text);
        setPhaseDescription(QString());
        setPhaseProgress(0);
    }
    ++nesting_;
}

void TQProgressPanel::operationDidFinish() {
    // An unmatched finish leaves the count at 0 instead of taking it below, so the next start is
    // still seen as outermost.
    if (nesting_ < 1) {
        TQLogMessage(1, QStringLiteral("TQProgressPanel bad operation nesting"));
        hideWindow();
        return;
    }
    if (nesting_ == 1) {
        // Hidden first, so that the setters below find showing_ false and do not blank the texts
        // on screen.
        hideWindow();
        setOperationDescription(QString());
        setPhaseDescription(QString());
        operationStart_.reset();
    }
    --nesting_;
}

void TQProgressPanel::phaseDidStart(const QString& text) {
    if (nestingIsBad("phaseDidStart")) return;
    setPhaseDescription(text);
    showIfNeeded();
}

void TQProgressPanel::phaseDidFinish() {
    if (nestingIsBad("phaseDidFinish")) return;
    updatePhaseProgress(100);
}

void TQProgressPanel::updatePhaseProgress(double percent) {
    if (nestingIsBad("updatePhaseProgress")) return;
    setPhaseProgress(percent);
    showIfNeeded();
}

void TQProgressPanel::updatePhaseDescription(const QString& text) {
    setPhaseDescription(text);
    showIfNeeded();
}

void TQProgressPanel::setOperationDescription(const QString& text) {
    operationDescription_ = text;
    if (showing_) panel_->setWindowTitle(text);
}

void TQProgressPanel::setPhaseDescription(const QString& text) {
    phaseDescription_ = text;
    if (!showing_) return;
    statusField_->setText(text);
    // Draws at once; update() would wait for an event loop that the running work is blocking.
    statusField_->repaint();
}

void TQProgressPanel::setPhaseProgress(double percent) {
    if (percent == phaseProgress_) return;
    phaseProgress_ = percent;
    if (!showing_) return;
    // The bar takes whole numbers, while the field keeps the exact value: 41.5 is stored and shown
    // as 42.
    progressBar_->setValue(static_cast<int>(std::lround(percent)));
    progressBar_->repaint();
}

void TQProgressPanel::showIfNeeded() {
    if (showing_) return;
    // Strictly more than the delay: an operation started at 10.0 is not shown by a report at 12.0,
    // but is by one at 12.1. Outside an operation there is no start time and nothing shows.
    if (operationStart_ && clock_() - *operationStart_ > kTQProgressPanelDelaySeconds) showWindow();
}

void TQProgressPanel::loadPanel() {
    panel_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowTitleHint);
    // Keeps the active window active when the panel appears.
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(panel_.get());
    // The label and the bar are children of the panel, which deletes them; the raw pointers are
    // valid as long as panel_ is.
    statusField_ = new QLabel(panel_.get());
    statusField_->setMinimumWidth(320);
    progressBar_ = new TQHiddenableProgressIndicator(panel_.get());
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    layout->addWidget(statusField_);
    layout->addWidget(progressBar_);
    panel_->adjustSize();
}

void TQProgressPanel::showWindow() {
    if (showing_) return;
    if (!panel_) loadPanel();
    if (!operationDescription_.isEmpty()) panel_->setWindowTitle(operationDescription_);
    if (!phaseDescription_.isEmpty()) statusField_->setText(phaseDescription_);
    progressBar_->setValue(static_cast<int>(std::lround(phaseProgress_)));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        panel_->move(screen->availableGeometry().center() - panel_->rect().center());
    panel_->show();
    panel_->raise();
    showing_ = true;
}

void TQProgressPanel::hideWindow() {
    if (!showing_) return;
    panel_->hide();
    showing_ = false;
}

}  // namespace kavrit
