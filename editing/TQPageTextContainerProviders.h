#pragma once
// The providers of texts shown beside the main text of a page: a header or footer (the page's
// hooter column), a note (its note frames, on however many pages it runs) and a comment (its
// bubble in the annotations pane). They keep no layout results: every answer is read from the
// current pages or bubbles, so a provider stays valid across layouts while its page index, note
// or comment location is current.
//
// Failures: nil (a null container) when the page, frame or bubble is not shown; the one-element
// lists of headers, footers and comments are empty then. Main thread only.

#include "render/TQRenderTreeQueries.h"
#include "render/TQRenderedPageContainer.h"

#include "model/content/TQNote.h"
#include "model/strings/TQDocumentTextRange.h"

#include <cstdint>

namespace kavrit {

// The bubbles of the annotations pane (the document view answers it).
class TQAnnotationBubbleContainer {
public:
    virtual ~TQAnnotationBubbleContainer() = default;
    // The bubble of the comment at the location, while the pane shows it; null otherwise.
    virtual const TQStrikeContainer* bubbleForAnnotationLocation(const TQDocumentTextRange& location) = 0;
};

// The header or footer column of one page, for every offset.
class TQHooterContainerProvider final : public Object, public TQStrikeContainerProvider {
public:
    // The page container is not retained.
    TQHooterContainerProvider(TQRenderedPageContainer* pages, std::uint64_t pageIndex, bool isFooter)
        : pages_(pages), pageIndex_(pageIndex), isFooter_(isFooter) {}

    std::uint64_t pageIndex() const { return pageIndex_; }
    bool isFooter() const { return isFooter_; }

    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override;
    const TQStrikeContainer*
    strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const override {
        return strikeContainerProviderGetContainerForOffset(offset);
    }
    bool isRelevantContainer(const TQStrikeContainer& container) const override;
    std::vector<const TQStrikeContainer*> allContainers() const override;

private:
    TQRenderedPageContainer* pages_;
    std::uint64_t pageIndex_;
    bool isFooter_;
};

// The note frames of one note (compared by identity).
class TQNoteContainerProvider final : public Object, public TQStrikeContainerProvider {
public:
    // The page container is not retained; the note is.
    TQNoteContainerProvider(TQRenderedPageContainer* pages, Ref<const TQNote> note)
        : pages_(pages), note_(std::move(note)) {}

    const Ref<const TQNote>& note() const { return note_; }
    // The edited note was replaced by a changed copy.
    void setNoteObject(Ref<const TQNote> note) { note_ = std::move(note); }

    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override;
    const TQStrikeContainer* strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const override;
    bool isRelevantContainer(const TQStrikeContainer& container) const override;
    // One entry a frame in text order (a frame of no length once for each offset it is asked for);
    // empty for an empty note.
    std::vector<const TQStrikeContainer*> allContainers() const override;

private:
    TQRenderedPageContainer* pages_;
    Ref<const TQNote> note_;
};

// The bubble of one comment.
class TQAnnotationContainerProvider final : public Object, public TQStrikeContainerProvider {
public:
    // The bubble container is not retained (the view that answers it owns the provider's user).
    TQAnnotationContainerProvider(Ref<const TQDocumentTextRange> annotationLocation,
                                  TQAnnotationBubbleContainer* bubbles)
        : annotationLocation_(std::move(annotationLocation)), bubbles_(bubbles) {}

    const Ref<const TQDocumentTextRange>& annotationLocation() const { return annotationLocation_; }

    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override;
    const TQStrikeContainer* strikeContainerProviderGetContainerForWrappableInline(std::uint64_t) const override {
        return nullptr;
    }
    // A bubble of the comment's identifier.
    bool isRelevantContainer(const TQStrikeContainer& container) const override;
    std::vector<const TQStrikeContainer*> allContainers() const override;

private:
    Ref<const TQDocumentTextRange> annotationLocation_;
    TQAnnotationBubbleContainer* bubbles_;
};

}  // namespace kavrit
