/*
 * Turns a document model's text into OPML bytes: one function gathers the text, its settings and
 * the caller's two options into an exporter, then runs it against the shared progress panel and
 * returns what it produces.
 */
#include "app/window/TQDocumentExportsSupport.h"
#include "app/window/WindowTr.h"

#include "app/controls/TQProgressPanel.h"

#include "controller/TQDocumentTrackChanges.h"

#include "interchange/opml/TQOPMLExport.h"

#include "controller/TQKavritDocumentModel.h"

#include "document/TQEditableTextModel.h"

#include "maps/TQXRefMapConcrete.h"

#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"

namespace kavrit {

QByteArray TQOPMLDataOfDocumentModel(TQKavritDocumentModel& model, const QString& title, bool exportContent,
                                     bool includeURLWithHyperlinks) {
    const TQTextModel& text = model.textModel();
    TQOPMLExporter exporter(
        title, text.text(), text.autotitleSetup().get(), model.trackChanges().displayMode(), model.xrefMap().get(),
        text.noteStreamContainer().get(), &model,
        {.exportContent = exportContent,
         .includeURLWithHyperlinks = includeURLWithHyperlinks,
         .expandStoryPointsInline = model.expandStoryPointsInlineForMultipartEditor(model.editor())});
    // Named so that it lives until the return expression has run; an unnamed temporary would end
    // the operation before the export began.
    const TQExportProgressOperation progress(WindowTr::tr("OPML export"));
    return exporter.produceOpmlWithProgressIndicator(&TQProgressPanel::sharedPanel());
}

}  // namespace kavrit
