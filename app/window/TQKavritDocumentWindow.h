#pragma once
// The document window as far as it is built: the document view in its scroll area, titled with
// the document's name, with the save, undo and close commands; and the stand-ins the program
// uses until the application shell brings its own: a host of plain Qt dialogs and the support
// folder's "Backup", and a global edit delegate over the text language manager.
//
// Closing the window runs the document's windowWillClose (mode 1 saves a changed, titled
// document); asking Save, Don't Save or Cancel in the other modes is the shell's.
//
// Main thread only.

#include "app/window/TQKavritDocument.h"

#include "model/strings/TQEditGlobalDelegate.h"

#include <QScrollArea>
#include <QWidget>

#include <memory>

namespace kavrit {

// The editing of the document window in place of the layout's for as long as it lives (the
// program's run): notes made as editable notes, the document view's press handlers of graphic
// elements and tables.
class TQDocumentWindowEditing {
public:
    TQDocumentWindowEditing();
    ~TQDocumentWindowEditing();

private:
    struct Hooks;
    std::unique_ptr<Hooks> hooks_;
};

class TQKavritDocumentWindow final : public QWidget {
public:
    explicit TQKavritDocumentWindow(std::unique_ptr<TQKavritDocument> document, QWidget* parent = nullptr);
    ~TQKavritDocumentWindow() override;

    // Opens the file in a new window (not shown); null with the error (a cancelled open gives the
    // cancelled error, which is not to be shown).
    static std::unique_ptr<TQKavritDocumentWindow> open(const QString& path, TQKavritDocumentHost& host, Error* error,
                                                        TQKavritDocumentOptions options = {});

    TQKavritDocument& document() const { return *document_; }
    TQTextDocumentView& view() const { return *view_; }
    QScrollArea& scrollArea() const { return *scroll_; }
    // The view options of the model (spread, zoom, compact view, annotations pane) given to the
    // view, fitted to the scroll area.
    void syncDocumentViewToViewOptions();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTitle();

    std::unique_ptr<TQKavritDocument> document_;
    QScrollArea* scroll_ = nullptr;
    TQTextDocumentView* view_ = nullptr;
};

// Alerts as message boxes, the save panel as a file dialog, the backups in the support folder,
// the trash of the desktop.
class TQKavritWidgetsDocumentHost final : public TQKavritDocumentHost {
public:
    int runAlert(const TQAlert& alert) override;
    void presentError(const Error& error, const QString& operation) override;
    QString savePathForDocument(TQKavritDocument& document, const QString& suggestedName) override;
    QString backupFolderPath() override;
    bool moveToTrash(const QString& path) override;
};

// The global edit delegate until the shell's: the text language manager's default language and
// RTF codes, a style set of its own, no autotitle setup, blue links.
class TQKavritEditDelegate final : public TQEditGlobalDelegate {
public:
    TQKavritEditDelegate();
    QString learnedWordListFilePath() const override { return {}; }
    Ref<TQTextLanguage> defaultLanguage() const override;
    Ref<TQStyleSet> getDefaultStyleSet() const override { return styleSet_; }
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet&) const override { return nullptr; }
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t code) const override;
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage& language) const override;
    bool resolveRTFFontTable(Object&, bool, bool) const override { return true; }
    Ref<const TQColorValue> defaultHyperlinkColor() const override;

private:
    Ref<TQStyleSet> styleSet_;
};

}  // namespace kavrit
