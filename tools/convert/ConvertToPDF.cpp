/*
 * Lays a document out and writes it as a PDF in one pass. The exporter is set up first, then the
 * stream hooks itself into the flow's options, so pages are drawn while flowUntilSettled runs. The
 * outline needs the settled maps and is therefore set between the flow and finish, which completes
 * the file or fails.
 */
#include "tools/convert/ConvertToPDF.h"
#include "tools/convert/ConvertPackage.h"

#include "interchange/pdf/TQKavritPDFExporter.h"
#include "interchange/pdf/TQPDFExportSources.h"
#include "interchange/pdf/TQStreamedPDFPages.h"
#include "interchange/text/TQDocumentVariables.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQPageMap.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentOpening.h"
#include "model/strings/TQEditGlobalDelegate.h"

#include "platform/fonts/TQPlatformFontManager.h"

namespace kavrit {

namespace {

// Draws links in the program's link colour, as the window does.
class ConvertRenderingDelegate final : public TQRenderingDelegate {
public:
    std::optional<TQRGBColor> getHyperlinkColor() const override {
        return TQEditGlobalDelegateManager::hyperlinkColor();
    }
};

}  // namespace

QStringList TQConvertWritePDF(TQOpenedDocument document, const QString& outputPath) {
    Error error;
    TQPageMap pageMap;
    // The paper size is set before the flow is built on this map.
    pageMap.setPaperSize(document.paperSize, false);
    const TQDocumentInfoVariableProvider variables(Ref<const TQKavritDocumentInfo>(
        document.dictionary ? document.dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey)
                            : nullptr));
    TQDocumentFlow flow(*document.textModel, pageMap);
    flow.flowOwner().setVariableProvider(&variables);

    // Pages are drawn as the flow finishes them and then let go.
    const TQTextModelPDFDocument model(*document.textModel);
    TQKavritPDFExporter exporter;
    ConvertRenderingDelegate renderingDelegate;
    exporter.setRenderingDelegate(&renderingDelegate);
    TQStreamedPDFPages stream(exporter, {.path = outputPath});
    exporter.setDocumentModel(&model);
    exporter.setPaperSize(document.paperSize);
    exporter.setVariableProvider(&variables);
    exporter.setOptions({});
    exporter.setDocumentInformation(TQPDFDocumentInformationOf(
        document.dictionary ? document.dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey)
                            : nullptr));
    TQDocumentFlow::Options options;
    // Must come before the flow runs and after the exporter has its model, paper size and
    // variables, since drawing starts during the flow.
    stream.streamFlow(options);
    const TQPlannedPages pages = flow.flowUntilSettled(options);
    // The settled flow's maps, for the outline.
    exporter.setAutotitleMap(&flow.documentAutotitleMap());
    // A flow without a cross reference map gives null, and the exporter then gets no bookmarks.
    exporter.setBookmarksMap(flow.xrefMap() ? &flow.xrefMap()->bookmarksMap() : nullptr);
    if (!stream.finish(pages, &error)) throw TQConvertFailure{QStringLiteral("%1: %2").arg(outputPath, error.text())};
    return stream.linesCut();
}

std::jthread TQConvertListFontsAhead() {
    // A jthread joins when destroyed, so a caller that drops the result at once waits for the
    // whole listing.
    return std::jthread([] { TQPlatformFontManager::sharedManager().listPatternsAhead(); });
}

}  // namespace kavrit
