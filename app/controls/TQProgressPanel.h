#pragma once
// The one progress window of the program, for long operations that run on the main thread. Only
// the outermost of nested operations owns it: it shows once that operation has run for more than
// 2 seconds and reports a phase or a progress, titled by that operation, with the current phase's
// text and progress, and hides when it finishes. The work never returns to the event loop while
// the window shows, so each change is drawn at once. Main thread only.
#include "model/strings/TQOperationProgressNotifier.h"

#include <QProgressBar>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace kavrit {

// A progress bar that can draw nothing while keeping its place in the layout.
class TQHiddenableProgressIndicator final : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;
    bool tqIsVisible() const { return !hidden_; }
    void setTQIsVisible(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hidden_ = false;
};

inline constexpr double kTQProgressPanelDelaySeconds = 2.0;

class TQProgressPanel final : public TQOperationProgressNotifier {
public:
    // Seconds on a steady clock.
    using Clock = std::function<double()>;

    static TQProgressPanel& sharedPanel();
    explicit TQProgressPanel(Clock clock);
    ~TQProgressPanel() override;

    void operationDidStart(const QString& text) override;
    void operationDidFinish() override;
    void phaseDidStart(const QString& text) override;
    void phaseDidFinish() override;
    void updatePhaseProgress(double percent) override;
    void updatePhaseDescription(const QString& text) override;

    long long operationNesting() const { return nesting_; }
    bool isShowingPanel() const { return showing_; }
    // Null until first shown.
    QWidget* panel() const { return panel_.get(); }
    QProgressBar* progressBar() const { return progressBar_; }
    QLabel* statusField() const { return statusField_; }

private:
    bool nestingIsBad(const char* what) const;
    void setOperationDescription(const QString& text);
    void setPhaseDescription(const QString& text);
    void setPhaseProgress(double percent);
    void showIfNeeded();
    void showWindow();
    void hideWindow();
    void loadPanel();

    Clock clock_;
    std::unique_ptr<QWidget> panel_;
    TQHiddenableProgressIndicator* progressBar_ = nullptr;
    QLabel* statusField_ = nullptr;
    bool showing_ = false;
    long long nesting_ = 0;
    std::optional<double> operationStart_;
    QString operationDescription_;
    QString phaseDescription_;
    double phaseProgress_ = 0;
};

}  // namespace kavrit
