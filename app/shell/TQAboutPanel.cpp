/*
 * Runs the panel in a nested event loop inside show(). Background clicks, Escape and the link all
 * end in backgroundClick(), which merely quits that loop; show() then closes the window after the
 * loop returns. The view is therefore never deleted from within its own event handler.
 */
#include "app/shell/TQAboutPanel.h"

#include "app/shell/ShellTr.h"

#include "app/services/TQAnalytics.h"
#include "app/services/TQKavritBorderlessWindow.h"

#include "platform/foundation/UserDefaults.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kavrit {

namespace {

constexpr QSize kPanelSize(420, 300);

// The panel's view: a click on its background or Escape ends the panel.
class AboutView final : public QWidget {
    Q_OBJECT
public:
    explicit AboutView(TQAboutPanel& panel) : panel_(panel) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) panel_.backgroundClick();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) return panel_.backgroundClick();
        QWidget::keyPressEvent(event);
    }

private:
    TQAboutPanel& panel_;
};

// A file that cannot be opened gives an empty string, so the credits are then blank.
QString resourceText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// Created on first use and never deleted, so no widget work runs during static destruction.
TQAboutPanel& TQAboutPanel::sharedPanel() {
    static TQAboutPanel* const panel = new TQAboutPanel;
    return *panel;
}

TQAboutPanel::TQAboutPanel(UserDefaults* defaults)
    : defaults_(defaults ? defaults : &UserDefaults::standardUserDefaults()),
      openInBrowser_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {}

TQAboutPanel::~TQAboutPanel() { closePanel(); }

void TQAboutPanel::show() {
    // The window doubles as the "showing" flag: a second call arriving through the nested loop
    // returns here.
    if (window_) return;
    makeWindow();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window_->size());
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
    // Set before show(), because Qt does not apply a change of modality to a visible window.
    window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
    window_->raise();
    window_->activateWindow();
    // Key presses go to the focused widget, so the view needs the focus to see Escape.
    if (view_) view_->setFocus();
    QEventLoop loop;
    // A guarded pointer: it turns null when the local loop ends its life, so a later
    // backgroundClick() does nothing.
    modal_ = &loop;
    loop.exec();
    closePanel();
}

void TQAboutPanel::makeWindow() {
    auto* view = new AboutView(*this);
    view->resize(kPanelSize);
    auto* layout = new QVBoxLayout(view);
    auto* title = new QLabel(QStringLiteral("<b>Kavrit</b>"), view);
    versionLabel_ = new QLabel(QStringLiteral("v%1b%2").arg(TQAnalyticsEvent::getClientVersion()).arg(1), view);
    creditsTextView_ = new QTextBrowser(view);
    creditsTextView_->setHtml(resourceText(QStringLiteral(":/kavrit/shell/Credits.html")));
    auto* home = new QPushButton(ShellTr::tr("Kavrit on the Web"), view);
    home->setFlat(true);
    QObject::connect(home, &QPushButton::clicked, view, [this] { gotoWuntar(); });
    layout->addWidget(title);
    layout->addWidget(versionLabel_);
    layout->addWidget(creditsTextView_, 1);
    layout->addWidget(home);
    view_ = view;
    window_ = std::make_unique<TQKavritBorderlessWindow>(QRect(QPoint(), view->size()));
    window_->setWindowTitle(ShellTr::tr("About Kavrit"));
    window_->setContentView(view);
    window_->frameView()->setCornerRadius(8);
}

void TQAboutPanel::backgroundClick() {
    if (modal_) modal_->quit();
}

void TQAboutPanel::gotoWuntar() {
    const QUrl home(defaults_->stringForKey(kTQMakerWebAddress));
    // The address needs its scheme: "example" alone parses as a path with no host and is not
    // opened. The panel ends either way.
    if (home.isValid() && !home.host().isEmpty()) openInBrowser_(home);
    backgroundClick();
}

void TQAboutPanel::closePanel() {
    // Runs after the loop and again from the destructor, so the window may already be gone.
    if (window_) window_->hide();
    window_.reset();  // the view goes with the window
}

}  // namespace kavrit

#include "TQAboutPanel.moc"
