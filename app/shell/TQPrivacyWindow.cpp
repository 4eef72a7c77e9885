/*
 * Shows one page of HTML and one check box, both refreshed from their sources at each show.
 * showWindow has makeWindow create the widgets once and then runs adjust, which fills the page and
 * sets the box. The user's actions come back through linkClicked, which routes a link, and
 * sendInfoCheckbox, which passes the new state to TQAnalyticsEvent.
 */
#include "app/shell/TQPrivacyWindow.h"

#include "app/services/TQAnalytics.h"
#include "app/shell/ShellTr.h"
#include "app/shell/TQAboutPanel.h"

#include "base/Log.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace kavrit {

namespace {

constexpr QSize kWindowSize(520, 480);
const QString kMoreMarker = QStringLiteral("<!--more-->");

}  // namespace

TQPrivacyWindow& TQPrivacyWindow::sharedWindow() {
    // Allocated and never deleted, so no widget is destroyed during static destruction, when the
    // QApplication may be gone already.
    static TQPrivacyWindow* const window = new TQPrivacyWindow;
    return *window;
}

TQPrivacyWindow::TQPrivacyWindow(UserDefaults* defaults)
    : defaults_(defaults ? defaults : &UserDefaults::standardUserDefaults()),
      openInBrowser_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {}

TQPrivacyWindow::~TQPrivacyWindow() = default;

QUrl TQPrivacyWindow::privacyFileURL() { return QUrl(QStringLiteral("qrc:/kavrit/shell/Privacy.html")); }

QUrl TQPrivacyWindow::onlinePrivacyURL() const {
    QUrl address(defaults_->stringForKey(kTQMakerWebAddress));
    // A setting without a scheme, such as a bare host name, parses as a path with no host and so
    // counts as not set.
    if (!address.isValid() || address.host().isEmpty()) return {};
    // Replaces the path the setting held; nothing is appended to it.
    address.setPath(QStringLiteral("/privacy"));
    return address;
}

void TQPrivacyWindow::showWindow() {
    if (!window_) {
        makeWindow();
        // Centred only when just made, so a later show keeps the place the user gave it.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), window_->size());
            frame.moveCenter(screen->availableGeometry().center());
            window_->move(frame.topLeft());
        }
    }
    adjust();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TQPrivacyWindow::makeWindow() {
    window_ = std::make_unique<QWidget>(nullptr, Qt::Window);
    window_->setWindowTitle(ShellTr::tr("Privacy"));
    window_->resize(kWindowSize);
    auto* layout = new QVBoxLayout(window_.get());
    webview_ = new QTextBrowser(window_.get());
    // With this off the browser only emits anchorClicked, which leaves the choice to linkClicked.
    webview_->setOpenLinks(false);
    QObject::connect(webview_, &QTextBrowser::anchorClicked, window_.get(),
                     [this](const QUrl& url) { linkClicked(url); });
    sendInfoCheckbox_ = new QCheckBox(ShellTr::tr("Send anonymous usage information"), window_.get());
    QObject::connect(sendInfoCheckbox_, &QCheckBox::toggled, window_.get(), [this] { sendInfoCheckbox(); });
    layout->addWidget(webview_, 1);
    layout->addWidget(sendInfoCheckbox_);
}

void TQPrivacyWindow::adjust() {
    // Lets adjust be called before the first showWindow.
    if (!window_) makeWindow();
    QFile page(QStringLiteral(":/kavrit/shell/Privacy.html"));
    QString html = page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
    const QUrl online = onlinePrivacyURL();
    // Without an online address the marker is simply removed. Both values go through one arg call,
    // which substitutes in a single pass; chained calls could take an escape such as %20 in the
    // address for a place marker.
    html.replace(kMoreMarker, online.isEmpty() ? QString()
                                               : QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                                                     .arg(online.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                                          ShellTr::tr("The privacy statement on the Web")));
    webview_->setHtml(html);
    // setChecked would otherwise emit toggled and write the value just read back to the setting.
    const QSignalBlocker quiet(sendInfoCheckbox_);
    sendInfoCheckbox_->setChecked(TQAnalyticsEvent::analyticsEnabled());
}

void TQPrivacyWindow::sendInfoCheckbox() {
    TQAnalyticsEvent::setAnalyticsEnabled(sendInfoCheckbox_ && sendInfoCheckbox_->isChecked());
}

void TQPrivacyWindow::linkClicked(const QUrl& url) {
    if (TQDiagnosticLoggingOn) TQLog_imp(3, QStringLiteral("request = %1"), url.toString());
    if (url.isRelative() && url.path().isEmpty()) {  // a place in the page itself
        webview_->scrollToAnchor(url.fragment());
        return;
    }
    openInBrowser_(url);
}

}  // namespace kavrit
