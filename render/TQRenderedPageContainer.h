#pragma once
// The pages a document shows (the document view; the planned pages of a flow without a window,
// interchange/pdf's TQPlannedPagesContainer), as the PDF export and the providers of embedded
// texts read them: the rendered page of an index, the note frame that shows an offset of a note,
// the provider of a document part, the page of a location.
//
// A note's frames are found page by page, unless a container with a note index of its own says
// otherwise. Threads: the thread that owns the pages.

#include "render/TQRenderTreeQueries.h"

#include "strikes/TQRenderedPage.h"

#include "model/content/TQNote.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"

#include <cstdint>

namespace kavrit {

class TQRenderedPageContainer {
public:
    virtual ~TQRenderedPageContainer() = default;
    // Null when the page cannot be made.
    virtual Ref<TQRenderedPage> getRenderedPageWithIndex(std::uint64_t index) = 0;
    virtual std::uint64_t pageCount() const = 0;
    // The note frame that holds the offset of the note's text (the note compared by identity),
    // else the frame of the note that ends at the offset (the caret after its last character);
    // null for none. By default searched page by page.
    virtual const TQStrikeContainer* strikeContainerForNoteOffsetInsideNote(const TQNote& note, std::uint64_t offset);
    // The note frame of the page on which the wrappable inline element at the offset was laid out;
    // null for none. By default searched page by page.
    virtual const TQStrikeContainer* strikeContainerForNoteOffsetOfWrappableInline(const TQNote& note,
                                                                                   std::uint64_t offset);
    // The provider of the part's text; null when the container has none for it.
    virtual TQStrikeContainerProvider* containerProviderForDocumentPart(const TQDocumentPart& part) = 0;
    // Redraws what it shows.
    virtual void refresh() = 0;
    // The index of the page that shows the location; kNotFound when none does.
    virtual std::uint64_t pageIndexAtDocumentLocation(const TQDocumentTextRange& location) = 0;
    // The page of pageIndexAtDocumentLocation; null when none shows it.
    virtual Ref<TQRenderedPage> renderedPageAtDocumentLocation(const TQDocumentTextRange& location);
};

}  // namespace kavrit
