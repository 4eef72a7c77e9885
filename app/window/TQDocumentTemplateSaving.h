#pragma once
// The document's side of the save-as-template sheet: what the sheet asks of it (the file it was
// read from, a name, its information, its pages and their previews) and the writing of the
// template the sheet chose: always a package folder, the template information in its
// supplement, the old template deleted and the new one made the default when asked, the
// template manager told in every case but a cancel. Main thread only.
#include "app/window/TQTemplateSheets.h"

#include <QObject>

namespace kavrit {

class TQKavritDocument;
class TQKavritDocumentController;
class TQTemplateManager;

struct TQDocumentTemplateSavingOptions {
    // Null: the shared manager.
    TQTemplateManager* templates = nullptr;
};

class TQDocumentTemplateSaving final : public QObject, public TQSaveTemplateSheetDelegate {
    Q_OBJECT
public:
    TQDocumentTemplateSaving(TQKavritDocument& document, TQDocumentTemplateSavingOptions options = {});

    QString saveTemplateSheetOriginalFilePath(TQSaveTemplateSheet& sheet) override;
    // The file name without its extension, "untitled template" without a file.
    QString saveTemplateSheetSuggestedTemplateName(TQSaveTemplateSheet& sheet) override;
    Ref<const TQKavritDocumentInfo> saveTemplateSheetDocumentInfo(TQSaveTemplateSheet& sheet) override;
    // The document view's pages; 0 without a view.
    int saveTemplateSheetPageCount(TQSaveTemplateSheet& sheet) override;
    // The page's rendering on white at its size; empty without one.
    QImage saveTemplateSheetPreviewForPageAtIndex(TQSaveTemplateSheet& sheet, int page) override;
    void saveTemplateSheetEnded(TQSaveTemplateSheet& sheet, std::optional<TQSaveTemplateResult> result) override;

    // Writes the template; false with the error (the sheet's end shows it in an alert).
    bool writeTemplate(const TQSaveTemplateResult& result, Error* error);

signals:
    // The written template is to be the default for new documents (the document controller's).
    void madeDefaultTemplate(const QString& templateID);
    // The sheet has ended and the template is written (or not).
    void ended();

private:
    TQTemplateManager& templates() const;

    TQKavritDocument& document_;
    TQDocumentTemplateSavingOptions options_;
};

// Runs the save-as-template sheet on the document's window; the sheet and the document's answers
// go when it has ended.
void TQRunSaveAsTemplateSheet(TQKavritDocument& document, TQKavritDocumentController& documents);

}  // namespace kavrit
