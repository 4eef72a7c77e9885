#pragma once
// The network services of a run: the support dialog, update checking with its prompt, the update
// download with its progress panel and the install, and the remote notice of the launch in its
// window. Every address is a setting, empty by default, so a fresh installation contacts no
// server. Made by the program's run and handed to the application delegate; main thread only.

#include "app/shell/TQCampaign.h"
#include "app/shell/TQKavritUpdateInfo.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <functional>
#include <memory>

class QDialog;
class QMenu;

namespace kavrit {

class TQUpdateDownloader;
class UserDefaults;

struct TQNetworkServicesOptions {
    UserDefaults* defaults = nullptr;
    // Closes every document, asking to save; false when the user kept one open.
    std::function<bool()> closeAllDocuments;
    // Ends the program after a normal quit (QApplication::quit when unset).
    std::function<void()> quit;
    // Opens a link in the user's browser (QDesktopServices when unset).
    std::function<void(const QUrl&)> openInBrowser;
};

class TQNetworkServices {
public:
    explicit TQNetworkServices(TQNetworkServicesOptions options);
    ~TQNetworkServices();

    // "Check for Updates...", "Feedback and Support..." and "Migrate Older Installation...".
    void addHelpMenuItems(QMenu& help);
    // The launch: the update manager and its timer, the notice counters and the notices fetch.
    void applicationDidFinishLaunching();
    // The start-up sequence reached its notice step; a notice shows now or when it arrives.
    void startupReachedCampaignStep();

    void checkForUpdates(bool manual);
    void runSupportDialog();
    // The prompt's Install: closes the documents, downloads and installs.
    void downloadUpdate(const TQKavritUpdateInfo& info);
    // Fetches the notice's page (only from the update server's host) and shows it; an
    // unreachable page is skipped and not counted as shown.
    void showCampaign(const TQCampaign& campaign);
    void showUpdatePrompt(const TQKavritUpdateInfo& info);

    QDialog* updatePrompt() const { return prompt_; }
    QDialog* noticeWindow() const { return notice_; }
    TQCampaignManager* campaignManager() const { return campaigns_.get(); }

    QNetworkAccessManager& network() { return network_; }

private:
    void openInBrowser(const QUrl& url) const;
    void downloaded(bool ready);
    void installAfterQuit();

    TQNetworkServicesOptions options_;
    QNetworkAccessManager network_;
    std::unique_ptr<TQKavritUpdateManager> updates_;
    std::unique_ptr<TQCampaignManager> campaigns_;
    std::unique_ptr<TQUpdateDownloader> downloader_;
    QPointer<QDialog> prompt_;
    QPointer<QDialog> progress_;
    QPointer<QDialog> notice_;
    bool startupAtCampaignStep_ = false;
    bool downloading_ = false;
    QString pendingSwap_;
};

}  // namespace kavrit
