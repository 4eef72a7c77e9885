/*
 * Answers the save-as-template sheet from the live document and, when the sheet ends with a
 * result, writes the template. The sheet calls the delegate methods for names, information and
 * page previews, then reports its end once, which leads to the write, the news to the template
 * manager and the ended signal. The function at the bottom ties the lifetimes together: the ended
 * signal deletes the sheet, and the sheet's destruction releases the delegate. The document is
 * held by reference and must outlive both.
 */
#include "app/window/TQDocumentTemplateSaving.h"

#include "app/views/TQPageView.h"
#include "app/views/TQTextDocumentView.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQKavritDocumentTypes.h"
#include "app/window/TQTemplateManager.h"
#include "app/window/WindowTr.h"

#include "controller/TQKavritDocumentModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "platform/foundation/ScopeGuard.h"
#include "platform/graphics/TQGraphicsContext.h"
#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace kavrit {

namespace {}  // namespace

TQDocumentTemplateSaving::TQDocumentTemplateSaving(TQKavritDocument& document, TQDocumentTemplateSavingOptions options)
    : document_(document), options_(std::move(options)) {}

// Chosen at each call, so the shared manager is not touched when the options name another.
TQTemplateManager& TQDocumentTemplateSaving::templates() const {
    return options_.templates ? *options_.templates : TQTemplateManager::sharedManager();
}

QString TQDocumentTemplateSaving::saveTemplateSheetOriginalFilePath(TQSaveTemplateSheet&) {
    return document_.originalFilePath();
}

QString TQDocumentTemplateSaving::saveTemplateSheetSuggestedTemplateName(TQSaveTemplateSheet&) {
    if (document_.isUntitled()) return WindowTr::tr("untitled template");
    // Only the last extension is cut off: a file named a.b.c suggests a.b.
    return QFileInfo(document_.filePath()).completeBaseName();
}

Ref<const TQKavritDocumentInfo> TQDocumentTemplateSaving::saveTemplateSheetDocumentInfo(TQSaveTemplateSheet&) {
    return document_.documentModel().documentInfo();
}

int TQDocumentTemplateSaving::saveTemplateSheetPageCount(TQSaveTemplateSheet&) {
    const TQTextDocumentView* view = document_.documentView();
    return view ? int(view->pageViews().size()) : 0;
}

// Draws the page straight into an image, one pixel to a unit. A missing view, an index out of
// range, a page smaller than one unit either way or a failed drawing gives an empty image.
// Fractions of the size are cut off, so a width of 612.5 makes 612 pixels.
QImage TQDocumentTemplateSaving::saveTemplateSheetPreviewForPageAtIndex(TQSaveTemplateSheet&, int page) {
    const TQTextDocumentView* view = document_.documentView();
    if (!view || page < 0 || std::size_t(page) >= view->pageViews().size()) return {};
    TQRenderedPage& rendering = view->pageViews()[std::size_t(page)]->pageRendering();
    const Size size = rendering.pageBounds().size;
    if (size.width < 1 || size.height < 1) return {};
    QImage image(int(size.width), int(size.height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The context writes into the image's own memory, so the image has to outlive it and keep its
    // 32-bit format, which the pointer cast relies on.
    const std::unique_ptr<TQGraphicsContext> context = TQGraphicsContext::makeImageOnPixels(
        {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(), image.bytesPerLine()}, 1);
    {
        // The rendering belongs to the view, so its origin is only borrowed: set to zero so that
        // the page lands in the image, then put back when the block ends, even if drawing throws.
        const Point origin = rendering.pageBounds().origin;
        rendering.setPageBoundsOrigin({0, 0});
        ScopeExit restoreOrigin([&] { rendering.setPageBoundsOrigin(origin); });
        rendering.renderInRect({{0, 0}, size}, context.get(), kTQRenderPreview, &document_.documentModel());
    }
    // Finishing comes before the image is handed out, and its result decides whether there is a
    // preview at all.
    if (!context->finish(nullptr)) return {};
    return image;
}

// The order protects the old template: the folder is made, the document is wrapped and written,
// and only then is the original removed and the default announced. Any earlier failure returns
// false with the original untouched.
bool TQDocumentTemplateSaving::writeTemplate(const TQSaveTemplateResult& result, Error* error) {
    const QString folder = QFileInfo(result.path).absolutePath();
    // Makes missing parent folders too, and succeeds if the folder is already there.
    if (!QDir().mkpath(folder)) {
        TQSetError(error, {QStringLiteral("NSCocoaErrorDomain"), 513,
                           WindowTr::tr("The folder \"%1\" could not be made.").arg(folder)});
        return false;
    }
    Dictionary supplement;
    if (result.documentInfo) supplement.setObjectForKey(result.documentInfo, kDocumentDictDocumentInfoKey);
    const Ref<FileWrapper> wrapper =
        document_.fileWrapperOfType(TQKavritDocumentDocumentType, &supplement, {.forceSaveAsPackage = true}, error);
    if (!wrapper || !wrapper->writeToPath(result.path, true, error)) return false;
    const QString original = document_.originalFilePath();
    // Saving over the original must not delete what was just written, so the two paths are
    // compared as files. A package is a folder and is removed with its contents; a plain file is
    // removed by itself.
    if (result.deleteOriginalTemplate && !original.isEmpty() && QFileInfo(original) != QFileInfo(result.path)) {
        if (QFileInfo(original).isDir())
            QDir(original).removeRecursively();
        else
            QFile::remove(original);
    }
    // The identifier is derived from the path just written, so this follows the write.
    if (result.makeDefault) emit madeDefaultTemplate(templates().templateIDForTemplatePath(result.path));
    return true;
}

void TQDocumentTemplateSaving::saveTemplateSheetEnded(TQSaveTemplateSheet&,
                                                      std::optional<TQSaveTemplateResult> result) {
    // No result means the sheet was cancelled: nothing is written and the manager is not told, but
    // the ended signal below is still sent so that the sheet goes away.
    if (result) {
        Error error;
        if (!writeTemplate(*result, &error))
            document_.host().runAlert({.style = TQAlert::Style::warning,
                                       .message = WindowTr::tr("Could not save document as template."),
                                       .informativeText = error.text(),
                                       .buttons = {WindowTr::tr("OK")}});
        templates().didModifyTemplates();
    }
    emit ended();
}

void TQRunSaveAsTemplateSheet(TQKavritDocument& document, TQKavritDocumentController& documents) {
    QWidget* parent = document.documentView() ? document.documentView()->window() : nullptr;
    // The guarded pointer turns null if the sheet is destroyed by other means, such as with its
    // parent window, so the handler below does not delete it twice.
    auto sheet = std::make_shared<QPointer<TQSaveTemplateSheet>>();
    auto saving = std::make_shared<TQDocumentTemplateSaving>(document);
    // With the controller as the receiver, the connection ends if the controller is destroyed
    // first.
    QObject::connect(saving.get(), &TQDocumentTemplateSaving::madeDefaultTemplate, &documents,
                     [&documents](const QString& id) { documents.setDefaultTemplateID(id); });
    *sheet = new TQSaveTemplateSheet(*saving, parent,
                                     {.defaultTemplateID = [&documents] { return documents.defaultTemplateID(); }});
    // Deletion is deferred because the signal is sent from inside a call on the delegate, which
    // the sheet's destruction releases. Deleting at once would destroy the delegate while its
    // method is still running.
    QObject::connect(saving.get(), &TQDocumentTemplateSaving::ended, *sheet, [sheet] {
        if (*sheet) (*sheet)->deleteLater();
    });
    // The answers live as long as the sheet.
    QObject::connect(*sheet, &QObject::destroyed, [saving] {});
    (*sheet)->runSheet();
}

}  // namespace kavrit
