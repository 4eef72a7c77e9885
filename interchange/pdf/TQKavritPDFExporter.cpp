/*
 * Draws rendered pages one after another into a PDF context, noting each page's height, then turns
 * the outline map into a tree of nodes and writes that as outline items. A page is drawn straight
 * away or recorded first and replayed later; both ways run the same drawing routine and advance
 * the same counters. The outline has to come last, because destinations are checked against the
 * heights of the pages begun. Tree nodes carry only row numbers of the outline map, from which
 * titles and destinations are looked up at writing time. A page that cannot begin stops the
 * drawing until beginPages resets the state.
 */
#include "interchange/pdf/TQKavritPDFExporter.h"

#include "maps/TQAnnotationsPane.h"

#include "strikes/TQRenderOptions.h"

#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQNote.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/ScopeGuard.h"
#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include "base/Log.h"

#include <QCoreApplication>

#include <algorithm>

namespace kavrit {

namespace {

// What the annotations pane draws of itself: backgrounds and glyphs.
constexpr std::uint32_t kTQRenderAnnotationsPaneExport = kTQRenderBackgrounds | kTQRenderContent;

QString yesNo(bool value) { return value ? QStringLiteral("YES") : QStringLiteral("NO"); }

}  // namespace

// The returned pointer stays valid while more children are added: the vector holds unique_ptrs, so
// its growth moves the pointers and not the nodes. buildOutlineTree relies on this for its cursor
// and for the parent links.
TQPDFOutlineElement* TQPDFOutlineElement::addChildWithLevel(std::int64_t childLevel, std::uint64_t index) {
    auto child = std::make_unique<TQPDFOutlineElement>();
    child->level = childLevel;
    child->indexInOutlineMap = index;
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

QString TQStringWithAutotitleFlowSpec(TQAutotitleFlowSpec spec) {
    return QStringLiteral("%1,%2").arg(spec.level).arg(spec.index);
}

// A missing or non-numeric piece reads as 0, so "2,1" gives level 2, index 1, and "7" gives level
// 7, index 0.
TQAutotitleFlowSpec TQAutotitleFlowSpecValue(const QString& key) {
    const QStringList parts = key.split(u',');
    return {parts.value(0).toLongLong(), parts.value(1).toLongLong()};
}

// The map is made once and then kept, even across exports, so both source maps have to be set
// before the first call. labelOfRow and destinationOfRow read outlineMap_ directly and need this
// to have run.
const TQOutlineMap& TQKavritPDFExporter::outlineMap() {
    if (!outlineMap_) {
        outlineMap_ = makeRef<TQOutlineMap>();
        outlineMap_->updateWithAutotitleMap(autotitleMap_, bookmarksMap_, true);
    }
    return *outlineMap_;
}

// The outline goes in before finish, which closes the export and whose answer becomes the result.
bool TQKavritPDFExporter::exportPDFToPath(const QString& path, Error* error) {
    std::unique_ptr<TQGraphicsContext> context = openPDFFile(path, error);
    if (!context) return false;
    exportPDFIntoContext(*context);
    return context->finish(error);
}

std::unique_ptr<TQGraphicsContext> TQKavritPDFExporter::openPDFFile(const QString& path, Error* error) const {
    if (TQDiagnosticLoggingOn)
        TQLog_imp(3,
                  QStringLiteral("-[TQKavritPDFExporter exportPDFToURL:] start: url = %1, exportOutline = %2, "
                                 "includeBookmarks = %3, seperateTagStreams = %4, exportAnnotations = %5, "
                                 "drawAnnotationsUserName = %6, drawAnnotationsDate = %7"),
                  path, yesNo(options_.exportOutline), yesNo(options_.includeBookmarks),
                  yesNo(options_.seperateTagStreams), yesNo(options_.exportAnnotations),
                  yesNo(options_.drawAnnotationsUserName), yesNo(options_.drawAnnotationsDate));
    std::unique_ptr<TQGraphicsContext> context = TQGraphicsContext::makePDFFile(path, error);
    if (context) context->setDocumentInformation(information_);
    return context;
}

void TQKavritPDFExporter::exportPDFIntoContext(TQGraphicsContext& context) {
    beginPages();
    drawPagesUpTo(context, pages_ ? pages_->pageCount() : 0);
    finishPages(context);
}

// Without this reset a second export would start at the old pagesWritten_ and skip its first
// pages. The outline map and the trees of the previous export are left alone here.
void TQKavritPDFExporter::beginPages() {
    pageHeights_.clear();
    pagesWritten_ = 0;
    outlineItemsWritten_ = 0;
    pagesStopped_ = false;
}

// Starts at pagesWritten_, so calls with a growing end carry on where the last one stopped: an end
// of 3 draws pages 0 to 2, a following end of 5 draws 3 and 4. An end already reached draws
// nothing.
void TQKavritPDFExporter::drawPagesUpTo(TQGraphicsContext& context, std::uint64_t end) {
    for (std::uint64_t index = pagesWritten_; index < end && !pagesStopped_; ++index)
        drawNextPage(context, pages_->getRenderedPageWithIndex(index).get());
}

// Bounds with a zero or negative width or height count as no size, like a null page, and give the
// paper size.
Size TQKavritPDFExporter::sizeOfPage(const TQRenderedPage* page) const {
    return page && page->pageBounds().size.width > 0 && page->pageBounds().size.height > 0 ? page->pageBounds().size
                                                                                           : paperSize_;
}

void TQKavritPDFExporter::drawNextPage(TQGraphicsContext& context, TQRenderedPage* page) {
    if (pagesStopped_) return;
    const Size size = sizeOfPage(page);
    // The height is noted only once the page has begun, so entry i of pageHeights_ belongs to page
    // i of the file. After a refusal nothing more is drawn, which keeps later pages from moving up
    // into the wrong number.
    if (!context.beginPage(size)) {
        pagesStopped_ = true;
        return;
    }
    pageHeights_.push_back(size.height);
    if (page) drawPage(context, *page);
    // Written out while the next page is laid out.
    context.endPage();
    ++pagesWritten_;
}

// The recording stands in for the context, so drawPage runs unchanged. Heights and counters are
// left to drawRecordedPage, since only there is the page's place in the file settled.
TQKavritPDFExporter::RecordedPage TQKavritPDFExporter::recordPage(TQRenderedPage* page, bool keepsGlyphText) const {
    RecordedPage recorded{sizeOfPage(page), nullptr};
    if (!page) return recorded;
    recorded.drawing = std::make_unique<TQRecordedDrawing>(keepsGlyphText);
    drawPage(*recorded.drawing, *page);
    return recorded;
}

void TQKavritPDFExporter::drawRecordedPage(TQGraphicsContext& context, const RecordedPage& page) {
    if (pagesStopped_) return;
    if (!context.beginPage(page.size)) {
        pagesStopped_ = true;
        return;
    }
    pageHeights_.push_back(page.size.height);
    if (page.drawing) page.drawing->drawInto(context);
    context.endPage();
    ++pagesWritten_;
}

// The check for written pages also guards the outline code, which takes pageHeights_.front() as
// its fallback target and needs at least one height.
void TQKavritPDFExporter::finishPages(TQGraphicsContext& context) {
    if (options_.exportOutline && pagesWritten_ > 0) {
        if (TQDiagnosticLoggingOn) TQLog_imp(3, QStringLiteral("will add outline"));
        addOutlineToPDF(context);
    }
}

// The page is moved to the origin while it is drawn and put back on every way out. During that
// time its bounds are changed, so nobody else may use the same page.
void TQKavritPDFExporter::drawPage(TQGraphicsContext& context, TQRenderedPage& page) const {
    const Point origin = page.pageBounds().origin;
    page.setPageBoundsOrigin({0, 0});
    ScopeExit restoreOrigin([&] { page.setPageBoundsOrigin(origin); });
    const double w = page.pageBounds().size.width, h = page.pageBounds().size.height;
    const Rect pageRect{{0, 0}, {w, h}};
    // Without a pane the page fills its own rectangle unscaled. Revision marks are prepared on
    // this path only, and only with a document model.
    if (!options_.exportAnnotations) {
        if (documentModel_) page.renderRevisionMarks(*documentModel_);
        page.renderInRect(pageRect, &context, options_.renderOptions ? options_.renderOptions : kTQRenderPrint,
                          renderingDelegate_);
        return;
    }
    const double paneWidth = kTQPDFAnnotationsPaneWidth;
    const Ref<TQAnnotationsPane> pane = makeRef<TQAnnotationsPane>(
        Size{paneWidth, h}, nullptr,
        TQAnnotationBubbleHeader{options_.drawAnnotationsUserName, options_.drawAnnotationsDate});
    const TQAnnotationLocationArray locations = annotationLocationsWithRenderedPage(page);
    if (!locations.empty()) pane->setAnnotationLocations(locations, 0);
    // One scale serves pane and page so that together they take exactly the old width. For a 612
    // by 792 page s is 612 / 780, about 0.785: the pane gets about 131.8 points, the page 480.2,
    // and both are 621.4 high with about 85.3 left above and below.
    const double s = w / (w + paneWidth);
    const Rect paneRect{{0, (h - s * h) / 2}, {paneWidth * s, s * h}};
    const Rect pageInPane{{paneRect.maxX(), paneRect.minY()}, {s * w, s * h}};
    {
        // The scope undoes the translation and scaling before the pane sets its own; otherwise the
        // two would multiply.
        const TQGraphicsStateScope state(context);
        context.translateCTM(pageInPane.minX(), pageInPane.minY());
        context.scaleCTM(s, s);
        page.renderInRect(pageRect, &context,
                          options_.renderOptions ? options_.renderOptions : kTQRenderPrintWithAnnotationsPane,
                          renderingDelegate_);
    }
    {
        const TQGraphicsStateScope state(context);
        context.translateCTM(paneRect.minX(), paneRect.minY());
        context.scaleCTM(s, s);
        pane->drawInContext(&context, Rect{{0, 0}, {paneWidth, h}}, kTQRenderAnnotationsPaneExport, renderingDelegate_);
    }
    // Drawn after both scopes have closed, in the coordinates of the whole PDF page, because a
    // connection runs from one scaled area to the other. The geometry therefore carries the scaled
    // rectangles along with the scale.
    pane->drawConnectionsInContext(&context,
                                   TQAnnotationConnectionGeometry{.pageRectInView = pageInPane,
                                                                  .pageScaling = s,
                                                                  .bubblePageFrameInView = paneRect,
                                                                  .bubblePageScaling = s,
                                                                  .pageLeftMargin = page.contentBounds().minX(),
                                                                  .compactViewMode = false});
}

// Asks the model for the annotations of each text range on the page and keeps those for which the
// page can give a caret point. Without a model the pane stays empty.
TQAnnotationLocationArray TQKavritPDFExporter::annotationLocationsWithRenderedPage(const TQRenderedPage& page) const {
    TQAnnotationLocationArray placed;
    if (!documentModel_) return placed;
    for (const Ref<TQDocumentTextRange>& range : page.collectTextRanges()) {
        for (const Ref<const TQAnnotationLocation>& location :
             documentModel_->collectAnnotationLocationsForDocumentTextRange(*range)) {
            TQCaretPoint caret;
            if (!location->documentTextRange() ||
                !page.pointForDocumentLocation(&caret, *location->documentTextRange()))
                continue;
            // The position on the page is set on a new location object, as the model hands out
            // const ones.
            Ref<TQAnnotationLocation> copy = location->annotationLocationWithNewLocation(location->documentTextRange());
            copy->setLocationInPageDescentHeight(caret.point, caret.descent);
            placed.push_back(copy);
        }
    }
    return placed;
}

// Gives the root node of one flow's branch, made on first use with the default level of -1. Rows
// with an equal spec share it through the text key.
TQPDFOutlineElement* TQKavritPDFExporter::tagParentElementForSpec(TQAutotitleFlowSpec spec) {
    std::unique_ptr<TQPDFOutlineElement>& element = tagElements_[TQStringWithAutotitleFlowSpec(spec)];
    if (!element) element = std::make_unique<TQPDFOutlineElement>();
    return element.get();
}

// Walks the rows in order with a cursor on the structure heading in force. Each node stores its
// row number i, by which label and destination are found later.
void TQKavritPDFExporter::buildOutlineTree() {
    mainStructure_ = TQPDFOutlineElement{};
    tagElements_.clear();
    const std::vector<TQOutlineMapElement>& rows = outlineMap().elements();
    if (TQDiagnosticLoggingOn) TQLog_imp(3, QStringLiteral("[[self outlineMap] count] == %1"), rows.size());
    TQPDFOutlineElement* cursor = &mainStructure_;
    for (std::uint64_t i = 0; i < rows.size(); ++i) {
        const TQOutlineMapElement& row = rows[i];
        // Flow index 0 marks a structure heading. The cursor climbs past headings of the same or a
        // deeper level, then steps down to the new node: for levels 1, 2, 2, 1 the second 2
        // becomes a sibling of the first, and the last 1 returns to the root. The root has no
        // parent, which ends the climb.
        if (row.fIsAutotitle && row.fSpec.index == 0) {
            while (cursor->parent && row.fSpec.level <= cursor->level) cursor = cursor->parent;
            cursor = cursor->addChildWithLevel(row.fSpec.level, i);
            continue;
        }
        if (!row.fIsAutotitle && !options_.includeBookmarks) continue;
        const TQAutotitleFlowSpec spec = row.fIsAutotitle ? row.fSpec : kTQOutlineBookmarkSpec;
        // The cursor does not move for these rows, so they never take children. In the shared
        // tree, a row before the first heading hangs directly from the structure root.
        if (options_.seperateTagStreams)
            tagParentElementForSpec(spec)->addChildWithLevel(0, i);
        else
            cursor->addChildWithLevel(0, i);
    }
}

// fOriginalIndex counts in the autotitle or bookmarks map the row came from, not in the outline
// map. When that map or the entry is absent the title is empty, yet the item is still written.
QString TQKavritPDFExporter::labelOfRow(std::uint64_t row) const {
    const TQOutlineMapElement& element = outlineMap_->elements()[row];
    if (element.fIsAutotitle) {
        QString caption =
            autotitleMap_ ? autotitleMap_->getOutlineCaptionForMapLocation(element.fOriginalIndex, variableProvider_)
                          : QString();
        while (caption.endsWith(QChar(TQEndOfTextCharacter))) caption.chop(1);
        // A viewer would show a soft hyphen as a hyphen.
        return caption.remove(QChar(0x00AD));
    }
    const std::optional<TQBookmarksMapItem> item =
        bookmarksMap_ ? bookmarksMap_->itemAtIndex(element.fOriginalIndex) : std::nullopt;
    return item && item->bookmark ? QString(item->bookmark->xRefTargetID()).remove(QChar(0x00AD)) : QString();
}

// Writes page and point only when it answers true, so the caller can keep its fallback target on
// false.
bool TQKavritPDFExporter::destinationOfRow(std::uint64_t row, int* page, Point* point) {
    const TQOutlineMapElement& element = outlineMap_->elements()[row];
    Ref<TQDocumentTextRange> location;
    if (element.fIsAutotitle) {
        if (!autotitleMap_) return false;
        const std::uint64_t offset = autotitleMap_->mapLocationToTextOffset(element.fOriginalIndex);
        location = TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(TQDocumentPart::mainColumnPart(),
                                                                                  TQTextLocationMakePlain(offset));
    } else {
        const std::optional<TQBookmarksMapItem> item =
            bookmarksMap_ ? bookmarksMap_->itemAtIndex(element.fOriginalIndex) : std::nullopt;
        if (!item) return false;
        Ref<const TQDocumentPart> part = TQDocumentPart::mainColumnPart();
        // For a bookmark inside a note, noteTextLocation finds the note from the main text, while
        // textLocation counts within the note's own text. The part has to change with it, or the
        // offset would be looked up in the main column.
        if (item->inNote) {
            const Ref<const TQNote> note =
                documentModel_ ? documentModel_->noteAtMainTextLocation(item->noteTextLocation) : nullptr;
            if (!note) return false;
            part = TQDocumentPart::documentPartWithNote(note);
        }
        location = TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(part, item->textLocation);
    }
    const std::uint64_t index = location ? pages_->pageIndexAtDocumentLocation(*location) : kNotFound;
    // The bound is the number of pages begun, not the container's count, so after an early stop no
    // item points past the end of the file.
    if (index >= pageHeights_.size()) return false;
    const Ref<TQRenderedPage> shown = pages_->getRenderedPageWithIndex(index);
    TQCaretPoint caret;
    if (!shown || !shown->pointForDocumentLocation(&caret, *location)) return false;
    *page = int(index) + 1;
    // The top of the line: the caret stands on the line's bottom, y up.
    *point = Point{caret.point.x, caret.point.y + caret.ascent + caret.descent};
    return true;
}

// Writes depth first, because a child needs the id its parent got from the context. An item given
// no positive id is left out together with everything below it.
void TQKavritPDFExporter::addOutlineItems(TQGraphicsContext& context, const TQPDFOutlineElement& element,
                                          int parentItem) {
    for (const std::unique_ptr<TQPDFOutlineElement>& child : element.children) {
        TQPDFOutlineItem item;
        item.parent = parentItem;
        item.title = labelOfRow(child->indexInOutlineMap);
        item.target = {.page = 1, .point = {0, pageHeights_.front()}};
        int page = 0;
        Point point;
        if (destinationOfRow(child->indexInOutlineMap, &page, &point)) item.target = {.page = page, .point = point};
        const int id = context.addOutlineItem(item);
        if (id <= 0) continue;
        ++outlineItemsWritten_;
        addOutlineItems(context, *child, id);
    }
}

void TQKavritPDFExporter::addOutlineToPDF(TQGraphicsContext& context) {
    if (TQDiagnosticLoggingOn) TQLog_imp(3, QStringLiteral("-[TQKavritPDFExporter addOutlineToPDF]"));
    buildOutlineTree();
    // Also keeps an empty document outline from getting a lone root. Below, the structure root is
    // likewise left out when it has no children.
    if (mainStructure_.children.empty() && tagElements_.empty()) return;
    // The roots lead to the top of the first page.
    const TQPDFLinkTarget top{.page = 1, .point = {0, pageHeights_.front()}};
    auto addRoot = [&](const QString& label, const TQPDFOutlineElement& element) {
        const int id = context.addOutlineItem(TQPDFOutlineItem{.parent = 0, .title = label, .target = top});
        if (id <= 0) return;
        ++outlineItemsWritten_;
        addOutlineItems(context, element, id);
    };
    if (!mainStructure_.children.empty())
        addRoot(QCoreApplication::translate("TQKavritPDFExporter", "Structure"), mainStructure_);
    std::vector<std::pair<TQAutotitleFlowSpec, const TQPDFOutlineElement*>> branches;
    for (const auto& [key, element] : tagElements_) branches.emplace_back(TQAutotitleFlowSpecValue(key), element.get());
    // The map orders its keys as text, where "10,1" comes before "2,1"; the parsed numbers restore
    // the order by level, then index. When just one side is the bookmarks branch, the other side
    // sorts first.
    std::sort(branches.begin(), branches.end(), [](const auto& a, const auto& b) {
        const bool aBookmarks = a.first.level == kTQOutlineBookmarkSpec.level;
        const bool bBookmarks = b.first.level == kTQOutlineBookmarkSpec.level;
        if (aBookmarks != bBookmarks) return bBookmarks;
        if (a.first.level != b.first.level) return a.first.level < b.first.level;
        return a.first.index < b.first.index;
    });
    for (const auto& [spec, element] : branches) {
        QString label;
        if (spec.level == kTQOutlineBookmarkSpec.level) {
            label = QCoreApplication::translate("TQKavritPDFExporter", "Bookmarks");
        } else if (autotitleMap_ && autotitleMap_->scheme()) {
            if (const Ref<const TQAutotitleFlow> flow = autotitleMap_->scheme()->autotitleFlowForSpec(spec))
                label = flow->name();
        }
        addRoot(label, *element);
    }
}

}  // namespace kavrit
