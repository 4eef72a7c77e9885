/*
 * Finds the laid-out containers of header, footer, note and comment text by asking the page or
 * bubble container anew at each call. For headers and footers, the lookup by offset also decides
 * which container is relevant and fills the list. Notes and comments recognise a container by what
 * it holds, the note object or the comment identifier. Only notes can have several containers, so
 * their list is built by walking the text frame by frame.
 */
#include "editing/TQPageTextContainerProviders.h"

#include "maps/TQAnnotationBubble.h"

#include "strikes/TQHooterColumn.h"
#include "strikes/TQStrikeBox.h"

namespace kavrit {

// ---- headers and footers

const TQStrikeContainer* TQHooterContainerProvider::strikeContainerProviderGetContainerForOffset(std::uint64_t) const {
    if (!pages_) return nullptr;
    const Ref<TQRenderedPage> page = pages_->getRenderedPageWithIndex(pageIndex_);
    if (!page) return nullptr;
    return isFooter_ ? page->footerFrame().get() : page->headerFrame().get();
}

bool TQHooterContainerProvider::isRelevantContainer(const TQStrikeContainer& container) const {
    // Compares addresses, so a column object that the page no longer returns does not match.
    // Without a column the lookup gives null, which equals no container.
    return &container == strikeContainerProviderGetContainerForOffset(0);
}

std::vector<const TQStrikeContainer*> TQHooterContainerProvider::allContainers() const {
    const TQStrikeContainer* column = strikeContainerProviderGetContainerForOffset(0);
    if (!column) return {};
    return {column};
}

// ---- notes

const TQStrikeContainer*
TQNoteContainerProvider::strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const {
    return pages_ && note_ ? pages_->strikeContainerForNoteOffsetInsideNote(*note_, offset) : nullptr;
}

const TQStrikeContainer*
TQNoteContainerProvider::strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const {
    return pages_ && note_ ? pages_->strikeContainerForNoteOffsetOfWrappableInline(*note_, offset) : nullptr;
}

bool TQNoteContainerProvider::isRelevantContainer(const TQStrikeContainer& container) const {
    const auto* box = dynamic_cast<const TQStrikeBox*>(&container);
    // After setNoteObject, a frame that still holds the former note object is not relevant, even
    // if its text is the same.
    return box && note_ && box->note().get() == note_.get();
}

std::vector<const TQStrikeContainer*> TQNoteContainerProvider::allContainers() const {
    std::vector<const TQStrikeContainer*> frames;
    if (!note_ || !note_->text()) return frames;
    const std::uint64_t length = note_->text()->length();
    for (std::uint64_t offset = 0; offset < length;) {
        const TQStrikeContainer* frame = strikeContainerProviderGetContainerForOffset(offset);
        // The frames found so far are kept when the rest of the note has none, so the list can
        // cover only the beginning of the note.
        if (!frame) break;
        frames.push_back(frame);
        // Moves to the first offset after the frame: frames of 30 and 20 characters are asked for
        // at 0 and 30, and 50 ends the loop. The minimum of 1 keeps a frame of no length from
        // stalling it.
        offset += std::max<std::uint64_t>(frame->logicalLength(), 1);
    }
    return frames;
}

// ---- comments

const TQStrikeContainer*
TQAnnotationContainerProvider::strikeContainerProviderGetContainerForOffset(std::uint64_t) const {
    return bubbles_ && annotationLocation_ ? bubbles_->bubbleForAnnotationLocation(*annotationLocation_) : nullptr;
}

bool TQAnnotationContainerProvider::isRelevantContainer(const TQStrikeContainer& container) const {
    const auto* bubble = dynamic_cast<const TQAnnotationBubble*>(&container);
    return bubble && bubble->location() && annotationLocation_ &&
           bubble->location()->annotationUniqueID() == annotationLocation_->annotationID();
}

std::vector<const TQStrikeContainer*> TQAnnotationContainerProvider::allContainers() const {
    const TQStrikeContainer* bubble = strikeContainerProviderGetContainerForOffset(0);
    if (!bubble) return {};
    return {bubble};
}

}  // namespace kavrit
