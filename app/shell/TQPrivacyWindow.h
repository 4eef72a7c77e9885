#pragma once
// The privacy window: the privacy statement, a local HTML page shipped with the program, in a
// QTextBrowser (a link to the maker's online page is added when the maker's address is set), and
// the check box that turns usage analytics on and off at once. A link to a place in the page is
// followed in the window; any other link opens in the browser. Made on first use and kept; each
// show reloads the page and the check box. Main thread only.

#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QCheckBox;
class QTextBrowser;
class QWidget;

namespace kavrit {

class UserDefaults;

class TQPrivacyWindow {
public:
    static TQPrivacyWindow& sharedWindow();
    // Reads the maker's address from the defaults (the standard ones when null).
    explicit TQPrivacyWindow(UserDefaults* defaults = nullptr);
    ~TQPrivacyWindow();

    // Opens a web address in the browser: QDesktopServices by default.
    using BrowserOpener = std::function<void(const QUrl&)>;
    void setBrowserOpener(BrowserOpener opener) { openInBrowser_ = std::move(opener); }

    void showWindow();
    // The page shown: the shipped statement.
    static QUrl privacyFileURL();
    // The maker's online page ("<address>/privacy"), empty while the address is not set.
    QUrl onlinePrivacyURL() const;
    void adjust();
    void sendInfoCheckbox();
    // Where a clicked link goes: the page itself stays, others open in the browser.
    void linkClicked(const QUrl& url);

    QWidget* window() const { return window_.get(); }
    QTextBrowser* webview() const { return webview_; }
    QCheckBox* sendInfoCheckboxControl() const { return sendInfoCheckbox_; }

private:
    void makeWindow();

    UserDefaults* defaults_;
    BrowserOpener openInBrowser_;
    std::unique_ptr<QWidget> window_;
    QPointer<QTextBrowser> webview_;
    QPointer<QCheckBox> sendInfoCheckbox_;
};

}  // namespace kavrit
