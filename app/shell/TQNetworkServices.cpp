#include "app/shell/TQNetworkServices.h"

#include "app/controls/TQPlainTextWidgets.h"
#include "app/services/TQAnalytics.h"
#include "app/shell/ShellTr.h"
#include "app/shell/TQMigrationAssistant.h"
#include "app/shell/TQServiceRequest.h"
#include "app/shell/TQSupportDialog.h"
#include "app/shell/TQUpdateDownloader.h"
#include "app/shell/TQUpdateInstall.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// A notice page shows only what it carries: pictures given in the page as data URLs, each of at
// most kTQNoticePictureMostPixels. No picture, style sheet or page of a file or device named in it
// is read: a text document reads local files itself when no one else loads them, and draws a
// picture it has no image for from the path it names, so every picture it asks for gets an image.
class TQNoticePageDocument final : public QTextDocument {
    Q_OBJECT

public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource) return {};
        const QImage carried = TQNoticePagePicture(name);
        if (!carried.isNull()) return carried;
        QImage none(1, 1, QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        return none;
    }
};

void alert(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    TQShowPlainText(box);
    box.exec();
}

}  // namespace

TQNetworkServices::TQNetworkServices(TQNetworkServicesOptions options) : options_(std::move(options)) {
    if (!options_.defaults) options_.defaults = &UserDefaults::standardUserDefaults();
}

TQNetworkServices::~TQNetworkServices() = default;

void TQNetworkServices::openInBrowser(const QUrl& url) const {
    if (options_.openInBrowser)
        options_.openInBrowser(url);
    else
        QDesktopServices::openUrl(url);
}

void TQNetworkServices::addHelpMenuItems(QMenu& help) {
    help.addSeparator();
    help.addAction(ShellTr::tr("Check for Updates..."), [this] { checkForUpdates(true); });
    help.addAction(ShellTr::tr("Feedback and Support..."), [this] { runSupportDialog(); });
    help.addAction(ShellTr::tr("Migrate Older Installation..."),
                   [this] { TQRunMigrationAssistant(*options_.defaults, true, QApplication::activeWindow()); });
}

void TQNetworkServices::applicationDidFinishLaunching() {
    updates_ = std::make_unique<TQKavritUpdateManager>(TQKavritUpdateManagerOptions{
        .defaults = options_.defaults, .network = &network_, .now = {}, .promptIsShowing = [this] {
            return prompt_ && prompt_->isVisible();
        }});
    QObject::connect(updates_.get(), &TQKavritUpdateManager::updateFound, updates_.get(),
                     [this](const TQKavritUpdateInfo& info) { showUpdatePrompt(info); });
    QObject::connect(updates_.get(), &TQKavritUpdateManager::alertWanted, updates_.get(), &alert);
    updates_->startTimer();
    campaigns_ = std::make_unique<TQCampaignManager>(
        TQCampaignManagerOptions{.defaults = options_.defaults,
                                 .network = &network_,
                                 .now = {},
                                 .platform = {{QStringLiteral("linux-platform"), 1},
                                              {QStringLiteral("kavrit-build"), 41101},
                                              {QStringLiteral("week-of-operation"),
                                               static_cast<std::int64_t>(TQAnalyticsEvent::weekOfOperation())}}});
    QObject::connect(campaigns_.get(), &TQCampaignManager::campaignsReady, campaigns_.get(), [this] {
        if (startupAtCampaignStep_)
            if (const TQCampaign* campaign = campaigns_->evaluateCampaigns()) showCampaign(*campaign);
    });
    campaigns_->fetchNewCampaigns();
}

void TQNetworkServices::startupReachedCampaignStep() {
    startupAtCampaignStep_ = true;
    if (campaigns_)
        if (const TQCampaign* campaign = campaigns_->evaluateCampaigns()) showCampaign(*campaign);
}

void TQNetworkServices::checkForUpdates(bool manual) {
    if (updates_) updates_->checkForUpdates(manual);
}

void TQNetworkServices::runSupportDialog() { TQSupportDialog::runSupportDialog(*options_.defaults, &network_); }

void TQNetworkServices::showUpdatePrompt(const TQKavritUpdateInfo& info) {
    if (prompt_) prompt_->close();
    const bool sameRelease = TQBasicVersionNumber(info.fullVersion) == TQBasicVersionNumber(kTQRunningReleaseVersion);
    const auto version = [sameRelease](const QString& v) {
        return sameRelease ? TQLocalizedFullVersionString(v) : TQLocalizedBasicVersionString(v);
    };
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(ShellTr::tr("Software Update"));
    auto* layout = new QVBoxLayout(dialog);
    // The versions and the system's name come from the update information: plain text.
    layout->addWidget(TQPlainTextBoldLabel(ShellTr::tr("Kavrit %1 is available!").arg(version(info.fullVersion))));
    layout->addWidget(
        TQPlainTextLabel(ShellTr::tr("You're currently using Kavrit %1.").arg(version(kTQRunningReleaseVersion))));
    auto* notes = new QLabel;
    notes->setTextFormat(Qt::RichText);
    notes->setOpenExternalLinks(false);
    if (TQNoticeLinkMayOpen(info.infoURL)) {
        notes->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(info.infoURL.toString().toHtmlEscaped(), ShellTr::tr("Release notes")));
        QObject::connect(notes, &QLabel::linkActivated, notes,
                         [this](const QString& link) { openInBrowser(QUrl(link)); });
    }
    layout->addWidget(notes);
    auto* buttons = new QDialogButtonBox;
    QPushButton* install = buttons->addButton(ShellTr::tr("Install Update"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    if (!info.updateCompatibleWithSystem()) {
        layout->addWidget(
            TQPlainTextBoldLabel(ShellTr::tr("Kavrit %1 cannot run on this system").arg(version(info.fullVersion))));
        layout->addWidget(TQPlainTextLabel(
            ShellTr::tr("Your computer runs %1. Kavrit %2 is compatible with %3 or later.")
                .arg(QSysInfo::prettyProductName(), version(info.fullVersion), info.systemVersionString())));
        install->setText(ShellTr::tr("Can't Update"));
        install->setEnabled(false);
    }
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, info] {
        dialog->close();
        downloadUpdate(info);
    });
    prompt_ = dialog;
    dialog->show();
    dialog->raise();
}

void TQNetworkServices::downloadUpdate(const TQKavritUpdateInfo& info) {
    if (downloading_ || (options_.closeAllDocuments && !options_.closeAllDocuments())) return;
    downloading_ = true;
    // A relocatable build downloads beside its own folder, so the swap is a rename.
    const QString program = TQProgramFolder(QCoreApplication::applicationFilePath());
    const QString parent = TQProgramFolderIsReplaceable(program) ? QFileInfo(program).absolutePath() : QString();
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(ShellTr::tr("Downloading Update"));
    auto* layout = new QVBoxLayout(dialog);
    auto* bar = new QProgressBar;
    auto* message = TQPlainTextLabel(QString());
    auto* cancel = new QPushButton(ShellTr::tr("Cancel"));
    layout->addWidget(bar);
    layout->addWidget(message);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    progress_ = dialog;
    downloader_ = std::make_unique<TQUpdateDownloader>(TQUpdateDownloaderOptions{
        .network = &network_, .publicKey = TQUpdatePublicKey(), .temporaryParent = parent, .now = {}});
    QObject::connect(downloader_.get(), &TQUpdateDownloader::changed, dialog, [this, bar, message] {
        if (!downloader_ || !progress_) return;
        const TQUpdateProgressBar state = downloader_->progressBar();
        bar->setRange(0, state.indeterminate ? 0 : 100);
        bar->setValue(static_cast<int>(state.value));
        message->setText(downloader_->statusMessage());
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [this] { downloader_->cancel(); });
    dialog->setModal(true);
    dialog->show();
    downloader_->downloadUpdateWithInfo(info, [this](bool ready) { downloaded(ready); });
}

void TQNetworkServices::downloaded(bool ready) {
    if (progress_) progress_->close();
    downloading_ = false;
    TQUpdateDownloader* downloader = downloader_.get();  // kept until the next download
    if (!ready) {
        if (!downloader->wasCanceled())
            alert(ShellTr::tr("Update download failed"),
                  ShellTr::tr("Update download failed because of the following error: %1. Please try again later.")
                      .arg(downloader->lastError()));
        return;
    }
    const QString folder = TQProgramFolder(QCoreApplication::applicationFilePath());
    downloader->keepWorkFolder();
    if (!TQProgramFolderIsReplaceable(folder)) {
        alert(ShellTr::tr("Update downloaded"), TQPackageInstallationUpdateText(downloader->downloadFilePath()));
        return;
    }
    alert(ShellTr::tr("Ready to Install Update"),
          ShellTr::tr("Kavrit will now replace itself and then will restart itself."));
    pendingSwap_ = downloader->expandedArchiveFolderPath();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [this] { installAfterQuit(); });
    if (options_.quit)
        options_.quit();
    else
        QApplication::quit();
}

void TQNetworkServices::installAfterQuit() {
    const QString folder = TQProgramFolder(QCoreApplication::applicationFilePath());
    const QString relative = QDir(folder).relativeFilePath(QCoreApplication::applicationFilePath());
    if (pendingSwap_.isEmpty()) return;
    const bool swapped = TQSwapInProgramFolder(pendingSwap_, folder);
    // The work folder holds the archive and the emptied unpack folder.
    QDir work(pendingSwap_);
    work.cd(QStringLiteral("../.."));
    if (swapped) {
        work.removeRecursively();
        QProcess::startDetached(QDir(folder).filePath(relative), {});
    }
    pendingSwap_.clear();
}

void TQNetworkServices::showCampaign(const TQCampaign& campaign) {
    const QString server = options_.defaults->stringForKey(kTQUpdateServerAddress);
    if (!campaigns_ || notice_ || !TQNoticePageIsAllowed(campaign.url, server)) return;
    QNetworkReply* reply = network_.get(TQServiceRequest(campaign.url, 60'000));
    TQLimitServiceReply(reply, kTQServiceDocumentLimits);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, campaign] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError || !TQServiceReplyFailure(reply).isEmpty() || notice_)
            return;  // not reachable or refused: skipped and not counted as shown
        auto* dialog = new QDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(dialog);
        auto* page = new QTextBrowser;
        page->setDocument(new TQNoticePageDocument(page));
        page->setOpenLinks(false);
        page->setHtml(QString::fromUtf8(reply->readAll()));
        layout->addWidget(page);
        QCheckBox* dontShow = nullptr;
        if (!campaign.category.isEmpty()) {
            dontShow = new QCheckBox(ShellTr::tr("Don't show this again"));
            layout->addWidget(dontShow);
        } else {
            layout->setContentsMargins(0, 0, 0, 0);
        }
        if (!campaign.windowSize.isEmpty()) dialog->resize(TQNoticeWindowSize(campaign.windowSize, dialog->screen()));
        QObject::connect(page, &QTextBrowser::anchorClicked, dialog, [this, dialog](const QUrl& link) {
            if (TQNoticeLinkMayOpen(link)) openInBrowser(link);
            dialog->close();
        });
        QObject::connect(dialog, &QDialog::finished, dialog, [this, campaign, dontShow] {
            if (dontShow && dontShow->isChecked()) campaign.dontShowAgain(campaigns_->storage());
            campaign.didRun(campaigns_->storage());
        });
        notice_ = dialog;
        dialog->show();
    });
}

}  // namespace kavrit

#include "TQNetworkServices.moc"
