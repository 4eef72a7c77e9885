#pragma once
// The document's rendered pages written as one PDF, with an outline. Every page becomes a PDF page
// of its own size (a page the container cannot give becomes a blank page of the paper size),
// drawn with the print options, or, with annotations, scaled beside an annotations pane of 168
// points so that both fill the page's width, centred vertically. The outline is built from the
// outline map of the autotitle and bookmarks maps: the structure headings nested by level under
// "Structure"; the headings of tag flows and the bookmarks either as children of the structure
// heading in force where they stand, or (separate branches) under one item per flow, named after
// the flow, with "Bookmarks" last. Each item leads to the top of its heading's line (or the
// bookmark's), converted to the top-down coordinates the PDF writer takes; the two roots lead to
// the top of page 1. Everything goes into the file in one pass (the outline is added before the
// file is finished); links and destinations of the pages come from the render tree.
//
// Failures: exportPDFToPath answers false with the error when the file cannot be made or written
// whole (nothing is left behind); an item whose position no page shows leads to the top of page 1.
// Threads: one exporter serves one export, used by one thread at a time, but for the two steps of
// a page: recordPage (which changes nothing of the exporter's) on one thread while
// drawRecordedPage draws the pages noted before on another (a streamed PDF, TQStreamedPDFPages.h);
// the pages and maps must stay unchanged while it runs.

#include "maps/TQAutotitleMap.h"
#include "maps/TQOutlineMap.h"

#include "render/TQRenderedPageContainer.h"

#include "strikes/TQRenderedColumn.h"
#include "strikes/TQRenderedPage.h"

#include "model/content/TQBookmark.h"
#include "model/content/TQNote.h"
#include "model/strings/TQTrackChangesLocations.h"

#include "platform/graphics/TQRecordedDrawing.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kavrit {

class TQGraphicsContext;

// What the export asks of the document model.
class TQPDFExportDocumentModel : public TQRevisionMarksInfoProvider {
public:
    virtual TQAnnotationLocationArray
    collectAnnotationLocationsForDocumentTextRange(const TQDocumentTextRange& range) const = 0;
    // The note whose reference stands at the main-text location; null for none.
    virtual Ref<const TQNote> noteAtMainTextLocation(TQTextLocation location) const = 0;
};

// A node of the outline before it is written: a root (level -1) or an outline-map row.
struct TQPDFOutlineElement {
    std::int64_t level = -1;
    std::uint64_t indexInOutlineMap = 0;
    TQPDFOutlineElement* parent = nullptr;
    std::vector<std::unique_ptr<TQPDFOutlineElement>> children;

    TQPDFOutlineElement* addChildWithLevel(std::int64_t childLevel, std::uint64_t index);
};

// The key of a flow spec, "level,index", and back.
QString TQStringWithAutotitleFlowSpec(TQAutotitleFlowSpec spec);
TQAutotitleFlowSpec TQAutotitleFlowSpecValue(const QString& key);

struct TQPDFExportOptions {
    bool exportOutline = true;
    bool includeBookmarks = true;
    bool seperateTagStreams = false;
    bool exportAnnotations = false;
    bool drawAnnotationsUserName = false;
    bool drawAnnotationsDate = false;
    // The render options of the pages: those of print (with or without the pane) when 0.
    std::uint32_t renderOptions = 0;
};

// The width of the annotations pane beside an exported page.
inline constexpr double kTQPDFAnnotationsPaneWidth = 168;

class TQKavritPDFExporter {
public:
    // Not retained: the container, model, delegate, provider and maps (any but the container may
    // be null).
    void setRenderedPageContainer(TQRenderedPageContainer* container) { pages_ = container; }
    void setDocumentModel(const TQPDFExportDocumentModel* model) { documentModel_ = model; }
    void setRenderingDelegate(TQRenderingDelegate* delegate) { renderingDelegate_ = delegate; }
    void setVariableProvider(const TQTextVariableProvider* provider) { variableProvider_ = provider; }
    void setPaperSize(Size size) { paperSize_ = size; }
    void setAutotitleMap(const TQAutotitleMap* map) { autotitleMap_ = map; }
    void setBookmarksMap(const TQBookmarksMap* map) { bookmarksMap_ = map; }
    void setOptions(TQPDFExportOptions options) { options_ = options; }
    // The title and author written into the PDF's document information.
    void setDocumentInformation(TQPDFDocumentInformation information) { information_ = std::move(information); }
    const TQPDFExportOptions& options() const { return options_; }

    [[nodiscard]] bool exportPDFToPath(const QString& path, Error* error = nullptr);
    // The PDF file context exportPDFToPath draws into, with the document information; null with
    // the error when the file cannot be made.
    std::unique_ptr<TQGraphicsContext> openPDFFile(const QString& path, Error* error = nullptr) const;
    // The same into a PDF file context with no page begun (makePDFFile); the caller finishes it.
    void exportPDFIntoContext(TQGraphicsContext& context);
    // The export in steps, for pages drawn while the rest are laid out: beginPages, drawPagesUpTo
    // as the container's pages [0, end) become final (each drawn once, in order), then
    // finishPages (the outline), which may ask the container for any page again.
    void beginPages();
    void drawPagesUpTo(TQGraphicsContext& context, std::uint64_t end);
    // The next page (pagesWritten) drawn from page (null: a blank page of the paper size), not
    // asked of the container: for a caller that draws on a thread of its own.
    void drawNextPage(TQGraphicsContext& context, TQRenderedPage* page);
    // The same in two steps: the page's drawing noted, on any one thread at a time (it reads the
    // page, which it leaves as it found it, the document model and the options), for a context
    // that keeps glyph text or not; then drawn as the next page, on the context's thread. The
    // PDF is the one drawNextPage makes.
    struct RecordedPage {
        Size size;
        std::unique_ptr<TQRecordedDrawing> drawing;  // null for a blank page
    };
    RecordedPage recordPage(TQRenderedPage* page, bool keepsGlyphText) const;
    void drawRecordedPage(TQGraphicsContext& context, const RecordedPage& page);
    void finishPages(TQGraphicsContext& context);

    // Made on first use from the two maps.
    const TQOutlineMap& outlineMap();
    // The trees the last export built (the structure root and the tag roots by flow-spec key).
    const TQPDFOutlineElement& mainStructureElement() const { return mainStructure_; }
    const std::map<QString, std::unique_ptr<TQPDFOutlineElement>>& tagElements() const { return tagElements_; }
    // The pages drawn by the last export, and their outline items.
    std::uint64_t pagesWritten() const { return pagesWritten_; }
    std::uint64_t outlineItemsWritten() const { return outlineItemsWritten_; }

    TQAnnotationLocationArray annotationLocationsWithRenderedPage(const TQRenderedPage& page) const;

private:
    Size sizeOfPage(const TQRenderedPage* page) const;
    void drawPage(TQGraphicsContext& context, TQRenderedPage& page) const;
    void buildOutlineTree();
    void addOutlineToPDF(TQGraphicsContext& context);
    void addOutlineItems(TQGraphicsContext& context, const TQPDFOutlineElement& element, int parentItem);
    // The page (from 1) and point (page coordinates, y up) an outline-map row leads to.
    bool destinationOfRow(std::uint64_t row, int* page, Point* point);
    QString labelOfRow(std::uint64_t row) const;
    TQPDFOutlineElement* tagParentElementForSpec(TQAutotitleFlowSpec spec);

    TQRenderedPageContainer* pages_ = nullptr;
    const TQPDFExportDocumentModel* documentModel_ = nullptr;
    TQRenderingDelegate* renderingDelegate_ = nullptr;
    TQPDFDocumentInformation information_;
    const TQTextVariableProvider* variableProvider_ = nullptr;
    Size paperSize_{612, 792};
    const TQAutotitleMap* autotitleMap_ = nullptr;
    const TQBookmarksMap* bookmarksMap_ = nullptr;
    TQPDFExportOptions options_;

    Ref<TQOutlineMap> outlineMap_;
    TQPDFOutlineElement mainStructure_;
    std::map<QString, std::unique_ptr<TQPDFOutlineElement>> tagElements_;
    std::vector<double> pageHeights_;
    std::uint64_t pagesWritten_ = 0;
    std::uint64_t outlineItemsWritten_ = 0;
    // A page could not begin: no page after it is drawn.
    bool pagesStopped_ = false;
};

}  // namespace kavrit
