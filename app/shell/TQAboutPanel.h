#pragma once
// The modal about panel: a borderless window with the version ("v<version>b1"), the credits and a
// link to the maker's home page (the setting TQMakerWebAddress; nothing is opened while it is
// empty). A click on the panel's background, Escape or the link ends it. The window exists only
// while the panel shows. Main thread only.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QEventLoop;
class QUrl;
class QLabel;
class QTextBrowser;
class QWidget;

namespace kavrit {

class TQKavritBorderlessWindow;
class UserDefaults;

// The maker's web address ("https://host"), a setting empty by default.
inline const QString kTQMakerWebAddress = QStringLiteral("TQMakerWebAddress");

class TQAboutPanel {
public:
    static TQAboutPanel& sharedPanel();
    // Reads the maker's address from the defaults (the standard ones when null).
    explicit TQAboutPanel(UserDefaults* defaults = nullptr);
    ~TQAboutPanel();

    // Opens a web address in the browser: QDesktopServices by default.
    using BrowserOpener = std::function<void(const QUrl&)>;
    void setBrowserOpener(BrowserOpener opener) { openInBrowser_ = std::move(opener); }

    // Makes the window, centres it on the screen and runs it modally; does nothing while it shows.
    void show();
    void makeWindow();
    void backgroundClick();
    void gotoWuntar();
    void closePanel();

    TQKavritBorderlessWindow* window() const { return window_.get(); }
    QLabel* versionLabel() const { return versionLabel_; }
    QTextBrowser* creditsTextView() const { return creditsTextView_; }

private:
    UserDefaults* defaults_;
    BrowserOpener openInBrowser_;
    std::unique_ptr<TQKavritBorderlessWindow> window_;
    QPointer<QWidget> view_;
    QPointer<QLabel> versionLabel_;
    QPointer<QTextBrowser> creditsTextView_;
    QPointer<QEventLoop> modal_;
};

}  // namespace kavrit
