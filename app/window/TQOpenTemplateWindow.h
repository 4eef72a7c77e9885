#pragma once
// The open-template window: a borderless panel titled "Open Template" around the template
// browser with Open and Cancel. Open remembers the chosen template (TQLastChosenTemplateID,
// TQLastChosenSubfolderID) and opens its file as a new document; the next show selects it again.
// The window hides when any document opens; showing it tells shown. Closed without a document
// (Cancel, Escape, Ctrl+W, a template that did not open) it tells closed.
//
// Main thread only.

#include "app/window/TQTemplateBrowser.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;

namespace kavrit {

class TQKavritBorderlessWindow;
class TQKavritDocumentController;
class UserDefaults;

inline const QString kTQLastChosenTemplateID = QStringLiteral("TQLastChosenTemplateID");
inline const QString kTQLastChosenSubfolderID = QStringLiteral("TQLastChosenSubfolderID");

struct TQOpenTemplateWindowOptions {
    // Null: the shared template manager and the standard defaults.
    TQTemplateManager* templates = nullptr;
    UserDefaults* defaults = nullptr;
};

class TQOpenTemplateWindow final : public QObject, private TQFileBrowserControllerDelegate {
    Q_OBJECT
public:
    explicit TQOpenTemplateWindow(TQKavritDocumentController& documents, TQOpenTemplateWindowOptions options = {});
    ~TQOpenTemplateWindow() override;

    void show();
    void openButton();
    void cancelButton();

    // Null until the first show.
    TQKavritBorderlessWindow* window() const { return window_.get(); }
    TQFileBrowserController* browserController() const { return browser_.get(); }
    QPushButton* openPushButton() const { return open_; }

signals:
    void shown();
    // The window closed without opening a document.
    void closed();

private:
    void makeWindow();
    void hide();
    void fileBrowserSelectionChanged(TQFileBrowserController& controller) override;
    void fileBrowserDidDoubleClickItem(TQFileBrowserController& controller) override;
    TQTemplateManager& templates() const;
    UserDefaults& defaults() const;

    TQKavritDocumentController& documents_;
    TQOpenTemplateWindowOptions options_;
    std::unique_ptr<TQKavritBorderlessWindow> window_;
    std::unique_ptr<TQFileBrowserController> browser_;
    QPushButton* open_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace kavrit
