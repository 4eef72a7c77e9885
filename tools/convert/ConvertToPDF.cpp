#include "tools/convert/ConvertToPDF.h"
#include "tools/convert/ConvertPackage.h"

#include "interchange/pdf/TQKavritPDFExporter.h"
#include "interchange/pdf/TQPDFExportSources.h"
#include "interchange/text/TQDocumentVariables.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQCutLines.h"
#include "layout/TQPageMap.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentOpening.h"

namespace kavrit {

QStringList TQConvertWritePDF(TQOpenedDocument document, const QString& outputPath) {
    Error error;
    TQPageMap pageMap;
    pageMap.setPaperSize(document.paperSize, false);
    const TQDocumentInfoVariableProvider variables(Ref<const TQKavritDocumentInfo>(
        document.dictionary ? document.dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey)
                            : nullptr));
    TQDocumentFlow flow(*document.textModel, pageMap);
    flow.flowOwner().setVariableProvider(&variables);
    const TQPlannedPages pages = flow.flowUntilSettled();

    TQPlannedPagesContainer container(pages);
    const TQTextModelPDFDocument model(*document.textModel);
    TQKavritPDFExporter exporter;
    exporter.setRenderedPageContainer(&container);
    exporter.setDocumentModel(&model);
    exporter.setPaperSize(document.paperSize);
    exporter.setVariableProvider(&variables);
    exporter.setAutotitleMap(&flow.documentAutotitleMap());
    exporter.setBookmarksMap(flow.xrefMap() ? &flow.xrefMap()->bookmarksMap() : nullptr);
    exporter.setOptions({});
    exporter.setDocumentInformation(TQPDFDocumentInformationOf(
        document.dictionary ? document.dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey)
                            : nullptr));
    if (!exporter.exportPDFToPath(outputPath, &error))
        throw TQConvertFailure{QStringLiteral("%1: %2").arg(outputPath, error.text())};
    return TQLinesCutByTheirColumn(pages, 1, std::int64_t(pages.size()));
}

}  // namespace kavrit
