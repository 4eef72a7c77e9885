/*
 * Gives the default searches of a page container, built on its page count and page lookup. Both
 * note searches share one walk over pages, columns and the three kinds of note frames, and differ
 * only in the test they pass to it.
 */
#include "render/TQRenderedPageContainer.h"

#include "strikes/TQRenderedColumn.h"
#include "strikes/TQStrikeBox.h"

namespace kavrit {

Ref<TQRenderedPage> TQRenderedPageContainer::renderedPageAtDocumentLocation(const TQDocumentTextRange& location) {
    const std::uint64_t index = pageIndexAtDocumentLocation(location);
    return index == kNotFound ? nullptr : getRenderedPageWithIndex(index);
}

namespace {

// The first frame of the note, page by page and in column order, that visit accepts.
template <class Visit>
const TQStrikeBox* findNoteFrame(TQRenderedPageContainer& pages, const TQNote& note, Visit visit) {
    // Pages are fetched one at a time and the walk stops at the first match. The page reference
    // ends with its turn of the loop, so the frame returned lasts only as long as something else
    // keeps its page.
    for (std::uint64_t p = 0, count = pages.pageCount(); p < count; ++p) {
        const Ref<TQRenderedPage> page = pages.getRenderedPageWithIndex(p);
        if (!page) continue;
        for (std::uint64_t c = 0, n = page->columnCount(); c < n; ++c) {
            const TQRenderedColumn* column = page->columnAtIndex(c);
            if (!column) continue;
            for (const TQNoteFrames* group :
                 {&column->footnoteFrames(), &column->bottomnoteFrames(), &column->endnoteFrames()})
                for (const Ref<TQStrikeBox>& frame : *group)
                    if (frame && frame->note().get() == &note && visit(*frame)) return frame.get();
        }
    }
    return nullptr;
}

}  // namespace

const TQStrikeContainer* TQRenderedPageContainer::strikeContainerForNoteOffsetInsideNote(const TQNote& note,
                                                                                         std::uint64_t offset) {
    // Two walks, since an offset can end one frame and begin the next: with frames 0 to 12 and 12
    // to 20, offset 12 belongs to the second, and only offset 20 needs the second walk.
    const TQStrikeBox* holding = findNoteFrame(*this, note, [&](const TQStrikeBox& frame) {
        return offset >= frame.logicalOffset() && offset < frame.logicalEnd();
    });
    if (holding) return holding;
    return findNoteFrame(*this, note, [&](const TQStrikeBox& frame) { return frame.logicalEnd() == offset; });
}

const TQStrikeContainer* TQRenderedPageContainer::strikeContainerForNoteOffsetOfWrappableInline(const TQNote& note,
                                                                                                std::uint64_t offset) {
    // The element is looked up in each frame itself, not by the frame's range of text.
    return findNoteFrame(*this, note,
                         [&](const TQStrikeBox& frame) { return frame.wrappableInlineForOffset(offset) != nullptr; });
}

}  // namespace kavrit
