#pragma once
// The application's document controller: it keeps the open documents' windows, opens files
// (a file already open comes to the front), makes untitled documents from the default template,
// keeps the default and default import template ids, the recent documents (the ten last opened,
// newest first, in the defaults) and the date each was last opened, and asks Save, Don't Save or
// Cancel before an edited document's window closes (in autosave mode 1 a titled document saves
// itself instead). Untitled documents are numbered among the open ones ("Untitled", "Untitled 2",
// the lowest number free), and a new window that would cover another's place moves down and right
// of it.
//
// "New" shows the open-template window the shell binds (setShowOpenTemplateWindow); without one it
// opens a document from the default template.
// Main thread only.

#include "app/window/TQKavritDocumentWindow.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kavrit {

class TQTemplateManager;
class UserDefaults;

inline const QString TQKavritDocumentControllerDefaultTemplateID =
    QStringLiteral("TQKavritDocumentControllerDefaultTemplateID");
inline const QString TQKavritDocumentControllerDefaultImportTemplateID =
    QStringLiteral("TQKavritDocumentControllerDefaultImportTemplateID");
inline const QString kTQLastOpenedDateData = QStringLiteral("last-opned-date-data");
inline const QString kTQRecentDocuments = QStringLiteral("TQRecentDocuments");

// The answers of the question before an edited document closes.
enum class TQReviewChoice { save, dontSave, cancel };

struct TQKavritDocumentControllerOptions {
    // Null: the standard defaults and the shared template manager.
    UserDefaults* defaults = nullptr;
    TQTemplateManager* templates = nullptr;
    // Given to every document made (the defaults above are used when it has none).
    TQKavritDocumentOptions documentOptions;
    std::size_t maximumRecentDocumentCount = 10;
    // Null: the system clock.
    std::function<QDateTime()> now;
};

// How far a new window moves from the window whose place it would take.
inline constexpr int kTQCascadeOffset = 22;

class TQKavritDocumentController final : public QObject, public TQKavritDocumentHost {
    Q_OBJECT
public:
    // The host serves the alerts, panels and folders; the controller adds the closing rules.
    explicit TQKavritDocumentController(TQKavritDocumentHost& host, TQKavritDocumentControllerOptions options = {});
    ~TQKavritDocumentController() override;

    // ---- Templates
    static void registerDefaults(UserDefaults& defaults);
    QString defaultTemplateID() const;
    void setDefaultTemplateID(const QString& templateID);
    QString defaultImportTemplateID() const;
    void setDefaultImportTemplateID(const QString& templateID);
    // The default template's path, "factory:default/default"'s when nothing exists there.
    QString defaultTemplatePath() const;
    // The import template's path when something exists there, else defaultTemplatePath.
    QString defaultImportTemplatePath() const override;

    // ---- Documents
    const std::vector<std::unique_ptr<TQKavritDocumentWindow>>& documents() const { return windows_; }
    // The window of the document at the path (already open: brought to the front), shown when
    // display is set; null with the error.
    TQKavritDocumentWindow* openDocumentWithContentsOfURL(const QString& path, bool display, Error* error);
    // An untitled document read from the default template; null (logged) when it is missing.
    std::unique_ptr<TQKavritDocument> makeUntitledDocumentOfType(Error* error);
    // The untitled document in a window, added and shown; null when none could be made.
    TQKavritDocumentWindow* openNewKavritDocumentFromDefaultTemplate();
    // "New": the open-template window when one is bound (null then), else the default template.
    TQKavritDocumentWindow* openUntitledDocumentAndDisplay(Error* error);
    void setShowOpenTemplateWindow(std::function<void()> show) { showOpenTemplateWindow_ = std::move(show); }
    // The bound open-template window shown; false without one.
    bool showOpenTemplateWindow();
    TQKavritDocumentWindow* addDocument(std::unique_ptr<TQKavritDocument> document, bool display);
    // A file read as the type (an import command's choice), in a new window added and shown;
    // null with the error.
    TQKavritDocumentWindow* importDocumentOfType(const QString& path, const QString& type, Error* error);
    // The front window's document, else the last opened; null without documents.
    TQKavritDocumentWindow* currentDocumentWindow() const;
    bool hasEditedDocuments() const;
    // Asks for each edited document (Save, Don't Save, Cancel); false at the first Cancel or a save
    // that failed or was cancelled.
    bool reviewUnsavedDocuments();
    // Asks the question for one document (the host's alert).
    TQReviewChoice askToSave(TQKavritDocument& document);
    // After a failed save of a document that is closing: Save As, Don't Save or Cancel (save is
    // Save As).
    TQReviewChoice askAfterFailedSave(TQKavritDocument& document, const Error& failure);

    // ---- Recent documents
    QStringList recentDocumentURLs() const;
    void noteNewRecentDocument(const QString& path);
    void clearRecentDocuments();
    // Path to the date last opened, loaded on first use without the entries of paths that left
    // the recent list.
    const QHash<QString, QDateTime>& recentLastOpenedData();
    void diluteRecentLastOpenedData();
    void noteKavritDocumentOpenedWithURL(const QString& path);
    // The recorded date, else the file's modification date, else now.
    QDateTime lastOpenedDateForURL(const QString& path);

    // A file that could not be opened (the user's cancel aside): an alert naming it, with the
    // reason the tools print after its name; the reason also goes to the error output.
    void presentOpenFailure(const QString& path, const Error& error);

    // ---- TQKavritDocumentHost
    int runAlert(const TQAlert& alert) override { return host_.runAlert(alert); }
    void presentError(const Error& error, const QString& operation) override { host_.presentError(error, operation); }
    // The path chosen in the host's save panel becomes a recent document.
    QString savePathForDocument(TQKavritDocument& document, const QString& suggestedName) override;
    QString backupFolderPath() override { return host_.backupFolderPath(); }
    bool moveToTrash(const QString& path) override { return host_.moveToTrash(path); }
    TQCommandResponder* applicationResponder() override { return &applicationCommands_; }
    bool documentShouldClose(TQKavritDocument& document) override;
    void documentDidClose(TQKavritDocument& document) override;

    // The application's commands: New here, the others (Open..., Quit, the palettes) added by the
    // shell.
    TQCommandTable& applicationCommands() { return applicationCommands_; }
    // The documents closed for quitting are not asked again.
    void setTerminating(bool terminating) { terminating_ = terminating; }

signals:
    // Each new window, opened or made, before it shows (the menus of the shell; the welcome and
    // open-template windows hide).
    void windowMade(TQKavritDocumentWindow& window);
    void defaultTemplateChanged();
    void defaultImportTemplateChanged();
    void recentDocumentsChanged();
    // A document's window closed, on the next turn; never while quitting.
    void documentClosed();

private:
    UserDefaults& defaults() const;
    TQTemplateManager& templates() const;
    // A new window before it shows: its untitled number and its place.
    void prepareNewWindow(TQKavritDocumentWindow& window);
    QDateTime now() const;
    TQKavritDocumentOptions documentOptions() const;
    // The options of a document made to read a file into.
    TQKavritDocumentOptions readingOptions() const;

    TQKavritDocumentHost& host_;
    TQKavritDocumentControllerOptions options_;
    std::vector<std::unique_ptr<TQKavritDocumentWindow>> windows_;
    std::vector<std::unique_ptr<TQKavritDocumentWindow>> closed_;
    std::optional<QHash<QString, QDateTime>> lastOpened_;
    TQCommandTable applicationCommands_;
    std::function<void()> showOpenTemplateWindow_;
    bool terminating_ = false;
};

}  // namespace kavrit
