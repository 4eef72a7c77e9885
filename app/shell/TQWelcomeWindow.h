#pragma once
// The welcome window: a borderless window without a title holding the recent documents in an own
// table view, rows of `TQRecentDocumentView`, several selectable, a double click opening the
// selected ones (or "No Recent Documents" in their place), New (the open-template window), Open Another Document (the
// open panel; shown again when no document opened), a close button and the version
// "v<version>b<build>", titled "Welcome to Kavrit" for the window system. It hides when any
// document opens or the open-template window shows; the recent documents are read again at every
// show.
//
// Main thread only.

#include "app/window/TQRecentDocumentView.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;
class QStackedLayout;

namespace kavrit {

class TQKavritBorderlessWindow;
class TQNewTableView;
class TQWelcomeRecentRows;
class TQKavritDocumentController;
class TQOpenTemplateWindow;
class TQRolloverImageButton;

// The pane shown without recent documents: the text in grey, centred.
class TQRecentDocumentsBlocker final : public QWidget {
    Q_OBJECT
public:
    explicit TQRecentDocumentsBlocker(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

struct TQWelcomeWindowOptions {
    // Null: TQDefaultThumbnail.
    TQThumbnailMaker thumbnails;
};

class TQWelcomeWindow final : public QObject {
    Q_OBJECT
public:
    static constexpr double kListWidth = 400;

    explicit TQWelcomeWindow(TQKavritDocumentController& documents, TQWelcomeWindowOptions options = {});
    ~TQWelcomeWindow();

    void show();
    void hide();
    bool isVisible() const;

    // The recent documents, cached until the next show.
    const QStringList& recentURLs();
    void clearRecentURLs();
    bool isRecentTableBlocked() const;
    // Opens each document; each failure is named in an alert with its reason.
    void openURLs(const QStringList& paths);
    // The selected rows' documents in row order (a double click, or Return in the list).
    void openSelectedRows();

    static QString versionString();

    // Null until the first show.
    TQKavritBorderlessWindow* window() const { return window_.get(); }
    TQNewTableView* recentsTable() const { return table_; }
    TQRecentDocumentsBlocker* blocker() const { return blocker_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* openAnotherDocumentButton() const { return openAnother_; }
    TQRolloverImageButton* closeButton() const { return close_; }

    // New shows the open-template window, and its showing hides this window.
    void connectOpenTemplateWindow(TQOpenTemplateWindow& openTemplate);

signals:
    // New: the open-template window is wanted.
    void newRequested();
    // Open Another Document: the open panel is wanted; the window shows again when no document
    // opened by the time the receivers return.
    void openAnotherDocumentRequested();
    // The user closed the window (its close button, Ctrl+W, the window system's close).
    void closed();

protected:
    // Return or Enter in the recent documents list opens the selected rows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeWindow();
    void adjustBlocking();

    TQKavritDocumentController& documents_;
    TQWelcomeWindowOptions options_;
    std::unique_ptr<TQKavritBorderlessWindow> window_;
    std::optional<QStringList> recentURLs_;
    QStackedLayout* pane_ = nullptr;
    TQNewTableView* table_ = nullptr;
    std::unique_ptr<TQWelcomeRecentRows> rows_;
    TQRecentDocumentsBlocker* blocker_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* openAnother_ = nullptr;
    TQRolloverImageButton* close_ = nullptr;
};

}  // namespace kavrit
