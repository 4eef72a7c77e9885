// The document view: rendered pages and the containers that show positions of the text.

#include "app/views/TQTextDocumentView.h"

#include "editing/TQPageTextContainerProviders.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPlannedPage.h"

#include "strikes/TQRenderedColumn.h"
#include "strikes/TQStrikeBox.h"

#include "base/Log.h"

namespace kavrit {

// An index past the last page gives null, so a caller must test the result. The rendering is
// reached through its page view, so the pages here are the ones pageViews_ currently holds.
Ref<TQRenderedPage> TQTextDocumentView::getRenderedPageWithIndex(std::uint64_t index) {
    if (index >= pageViews_.size()) return nullptr;
    return Ref<TQRenderedPage>(&pageViews_[std::size_t(index)]->pageRendering());
}

// Finds who can name the containers of a part's text. The main column is answered by the view
// itself. Header, footer and note providers are made on first request and kept in a map, so
// repeated requests get the same object and the bare pointer returned stays owned by the view.
// Other part types, floating elements among them, give null.
TQStrikeContainerProvider* TQTextDocumentView::containerProviderForDocumentPart(const TQDocumentPart& part) {
    switch (part.type()) {
    case kDP_MainColumn: return this;
    case kDP_Header:
    case kDP_Footer: {
        // The key pairs the page index with a footer flag, so the header and the footer of page 3
        // are two entries, {3, false} and {3, true}. The map stores plain Object references, and
        // the cast below relies on entries under these keys being hooter providers.
        Ref<Object>& provider = hooterProviders_[{part.pageIndex(), part.type() == kDP_Footer}];
        if (!provider) provider = makeRef<TQHooterContainerProvider>(this, part.pageIndex(), part.type() == kDP_Footer);
        return static_cast<TQHooterContainerProvider*>(provider.get());
    }
    case kDP_Note: {
        if (!part.note()) return nullptr;
        Ref<Object>& provider = noteProviders_[part.note().get()];
        if (!provider) provider = makeRef<TQNoteContainerProvider>(this, part.note());
        return static_cast<TQNoteContainerProvider*>(provider.get());
    }
    default: return nullptr;
    }
}

// A plain location is served by its part's provider. A location inside an inline needs the
// inline's own containers, so the lookup is handed the part's text, a way to fetch the inline, and
// the view in its roles as autotitle master and source of pages.
const TQStrikeContainerProvider*
TQTextDocumentView::containerProviderForDocumentTextRange(const TQDocumentTextRange& range) {
    const TQDocumentPart* part = range.documentPart().get();
    if (!part) return nullptr;
    if (TQTextLocationIsPlainLocation(range.location())) return containerProviderForDocumentPart(*part);
    if (!owner_) return nullptr;
    TQMultipartEditor& editor = owner_->multipartEditor();
    // The local reference keeps the string alive while the lookup below uses the bare pointer
    // taken from it. A floating element is passed on without a string.
    const Ref<const AttributedString> text =
        part->type() == kDP_FloatingElement ? nullptr : editor.stringForDocumentPart(*part);
    return TQContainerProviderForRangeInInline(
        range,
        {.partText = text.get(),
         .inlineAtLocation =
             [&editor](const TQDocumentTextRange& at) { return editor.documentAccessor().inlineAtLocation(at); },
         .partProvider = containerProviderForDocumentPart(*part),
         .autotitleMaster = this,
         .pages = this,
         .bubbles = bubbleContainer()},
        madeProviders_);
}

namespace {

// Adapter that lets the lookup of inline containers ask the view for annotation bubbles. It holds
// a plain reference to the view, so it must not be used after the view is gone; the view keeps it
// in bubbleContainer_.
class ViewBubbleContainer final : public Object, public TQAnnotationBubbleContainer {
public:
    explicit ViewBubbleContainer(TQTextDocumentView& view) : view_(view) {}
    const TQStrikeContainer* bubbleForAnnotationLocation(const TQDocumentTextRange& location) override {
        return view_.bubbleForAnnotationLocation(location);
    }

private:
    TQTextDocumentView& view_;
};

}  // namespace

TQAnnotationBubbleContainer* TQTextDocumentView::bubbleContainer() {
    if (!bubbleContainer_) bubbleContainer_ = makeRef<ViewBubbleContainer>(*this);
    return static_cast<ViewBubbleContainer*>(bubbleContainer_.get());
}

// The page is looked up from the plain form of the location, while the page view gets the original
// one, which still says which annotation is meant. The bounds check also turns a page that was not
// found into null.
const TQStrikeContainer* TQTextDocumentView::bubbleForAnnotationLocation(const TQDocumentTextRange& location) {
    const std::uint64_t index = pageIndexAtDocumentLocation(*location.locationByMakingPlain());
    return index < pageViews_.size() ? pageViews_[std::size_t(index)]->annotationBubbleWithLocation(location) : nullptr;
}

// Three ways to a page: text of the main column is searched by offset, a header or footer carries
// its page index in its part, and for the rest the pages are asked in order whether they have a
// point for the location. The first page that has one wins, so this last way costs a pass over the
// pages.
std::uint64_t TQTextDocumentView::pageIndexAtDocumentLocation(const TQDocumentTextRange& location) {
    const TQDocumentPart* part = location.documentPart().get();
    if (part && part->isMainColumn() && location.isTextLocation()) {
        std::uint64_t index = kNotFound;
        return pageViewForOffset(location.rootOffset(), &index) ? index : kNotFound;
    }
    if (part && part->isHooterType()) return part->pageIndex() < pageViews_.size() ? part->pageIndex() : kNotFound;
    for (std::uint64_t i = 0; i < pageViews_.size(); ++i)
        if (pageViews_[std::size_t(i)]->pageRendering().pointForDocumentLocation(nullptr, location)) return i;
    return kNotFound;
}

// A floating element's page rendering comes from the multipart editor, found by element ID and
// start of the page range. Other parts use the base class's search.
Ref<TQRenderedPage> TQTextDocumentView::renderedPageAtDocumentLocation(const TQDocumentTextRange& location) {
    const TQDocumentPart* part = location.documentPart().get();
    if (part && part->type() == kDP_FloatingElement)
        return owner_ ? owner_->multipartEditor().pageRenderingForFloatingElementIDPageRangeStart(
                            part->uniqueID(), part->pageRangeStart())
                      : nullptr;
    return TQRenderedPageContainer::renderedPageAtDocumentLocation(location);
}

// Binary search over the pages' starting offsets, which must not decrease from page to page. With
// at least one page the result is not null: an offset before the first page gives page 0, and one
// beyond the text gives the last page.
TQPageView* TQTextDocumentView::pageViewForOffset(std::uint64_t offset, std::uint64_t* pageIndex) const {
    if (pageViews_.empty()) return nullptr;
    // The first page starting after the offset; the one before it holds it.
    std::size_t lo = 0, hi = pageViews_.size();
    // With pages starting at 0, 100 and 250 and offset 120, mid 1 moves lo to 2, mid 2 moves hi to
    // 2, and the page before it, index 1, is the answer.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (pageViews_[mid]->pagePlan()->logicalOffset() <= offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    std::size_t index = lo > 0 ? lo - 1 : 0;
    // An empty page starting exactly at the offset gives way to the pages after it.
    const TQPlannedPage* plan = pageViews_[index]->pagePlan().get();
    if (plan->logicalOffset() == offset && plan->logicalLength() == 0)
        while (index + 1 < pageViews_.size() && pageViews_[index]->pagePlan()->logicalLength() == 0) ++index;
    if (pageIndex) *pageIndex = index;
    return pageViews_[index];
}

// Finds the page first, then the first column on it whose end lies beyond the offset. The two
// output values are optional and are written only on success, so callers must not read them after
// a null result.
const TQStrikeContainer* TQTextDocumentView::findPageColumnForOffset(std::uint64_t* pageIndex,
                                                                     std::uint64_t* columnIndex,
                                                                     std::uint64_t offset) const {
    std::uint64_t index = 0;
    TQPageView* page = pageViewForOffset(offset, &index);
    if (!page) {
        TQLog_imp(1, QStringLiteral("TQTextDocumentView: findPage:column:forOffset: couldn't find page for offset %1")
                         .arg(offset));
        return nullptr;
    }
    TQRenderedPage& rendering = page->pageRendering();
    const std::uint64_t columns = rendering.columnCount();
    for (std::uint64_t c = 0; c < columns; ++c) {
        const TQRenderedColumn* column = rendering.columnAtIndex(c);
        const TQStrikeBox* frame = column ? column->mainFrame().get() : nullptr;
        // The end is exclusive: with columns ending at 40 and 90, offset 40 belongs to the second
        // one. Starts are not compared, which relies on the columns being in text order.
        if (frame && frame->logicalEnd() > offset) {
            if (pageIndex) *pageIndex = index;
            if (columnIndex) *columnIndex = c;
            return frame;
        }
    }
    // The caret after the last character: the last column of the last page.
    if (index + 1 == pageViews_.size() && columns > 0) {
        const TQRenderedColumn* column = rendering.columnAtIndex(columns - 1);
        if (column && column->mainFrame() && column->mainFrame()->logicalEnd() == offset) {
            if (pageIndex) *pageIndex = index;
            if (columnIndex) *columnIndex = columns - 1;
            return column->mainFrame().get();
        }
    }
    TQLog_imp(1, QStringLiteral("TQTextDocumentView: findPage:column:forOffset: found page, failed to find column for "
                                "offset %1")
                     .arg(offset));
    return nullptr;
}

const TQStrikeContainer* TQTextDocumentView::strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const {
    return findPageColumnForOffset(nullptr, nullptr, offset);
}

// Starts from the column that holds the offset. The inline anchored there may have been laid out
// in a column before it, so a miss leads to a backward search rather than to failure.
const TQStrikeContainer*
TQTextDocumentView::strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const {
    std::uint64_t pageIndex = 0, columnIndex = 0;
    const TQStrikeContainer* container = findPageColumnForOffset(&pageIndex, &columnIndex, offset);
    if (!container) return nullptr;
    if (container->wrappableInlineForOffset(offset)) return container;
    // Laid out in an earlier column: walk back, column by column and page by page.
    for (std::int64_t p = std::int64_t(pageIndex); p >= 0; --p) {
        TQRenderedPage& rendering = pageViews_[std::size_t(p)]->pageRendering();
        const std::uint64_t columns = rendering.columnCount();
        if (columns == 0) continue;
        // On the starting page the search resumes just before the column already tried; on earlier
        // pages it begins at the last column. If the start was column 0, c is -1 and the inner
        // loop is skipped. The counters are signed so that they can pass below zero and end the
        // loops.
        std::int64_t c = p == std::int64_t(pageIndex) ? std::int64_t(columnIndex) - 1 : std::int64_t(columns) - 1;
        for (; c >= 0; --c) {
            const TQRenderedColumn* column = rendering.columnAtIndex(std::uint64_t(c));
            if (column && column->mainFrame() && column->mainFrame()->wrappableInlineForOffset(offset))
                return column->mainFrame().get();
        }
    }
    TQLog_imp(1,
              QStringLiteral("strikeContainerProviderGetContainerForWrappableInline: couldn't find page for offset %1")
                  .arg(offset));
    return nullptr;
}

// Judged by the container's dynamic type: only strike boxes of the main column count here.
bool TQTextDocumentView::isRelevantContainer(const TQStrikeContainer& container) const {
    return dynamic_cast<const TQMainColumnStrikeBox*>(&container) != nullptr;
}

}  // namespace kavrit
