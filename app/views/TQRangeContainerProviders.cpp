/*
 * Finds the container provider for a position inside an inline or a table cell and keeps it alive
 * until the event loop next turns. The entry point chooses by the range's inline type: a text box
 * comes from the sources' callback, an annotation from the bubbles, the other supported inlines
 * from the part's string, and the remaining types fall to the table cell lookup. What is made goes
 * through the pool, so callers get a bare pointer they do not own. A lookup that finds nothing
 * gives null.
 */
#include "app/views/TQRangeContainerProviders.h"

#include "editing/TQInlineTextContainerProviders.h"
#include "editing/TQPageTextContainerProviders.h"
#include "editing/TQTableCellContainerProvider.h"
#include "editing/TQTextBoxContainerProvider.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQTable.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QTimer>

namespace kavrit {

// The first object of a batch arms one zero timer and later ones join it, so three providers made
// in one handler are released together.
void TQProviderPool::hold(Ref<Object> object) {
    held_.push_back(std::move(object));
    if (releaseScheduled_) return;
    releaseScheduled_ = true;
    // The context object is a member, so the timer's call is dropped if the pool goes first. A
    // nested event loop also runs the timer, so a provider must not be used across one.
    QTimer::singleShot(0, &releaseContext_, [this] {
        releaseScheduled_ = false;
        held_.clear();
    });
}

namespace {

using Type = TQInlineLocationType;

const TQStrikeContainerProvider* textBoxProvider(const TQDocumentTextRange& range,
                                                 const TQRangeContainerSources& sources, TQProviderPool& pool) {
    // Without the callback the object stays null, and the cast below turns that into no provider.
    const ObjectRef object = sources.inlineAtLocation ? sources.inlineAtLocation(range) : nullptr;
    const auto* box = dynamic_cast<const TQTextBox*>(object.get());
    if (!box) return nullptr;
    const TQDocumentPart* part = range.documentPart().get();
    const bool floating = part && part->type() == kDP_FloatingElement;
    // A box without a wrap type, or with value 0, counts as not wrapping; a floating box does so
    // whatever its type.
    const bool wraps = !floating && box->wrapAroundType() && box->wrapAroundType()->value() != 0;
    return pool.keep(makeRef<TQTextBoxContainerProvider>(
        range.locationBySteppingOutOfInline(), box->runtimeID(), wraps,
        TQTextBoxContainerProviderSources{.pages = sources.pages,
                                          .master = floating ? nullptr : sources.partProvider}));
}

// Reads partText unchecked, so the caller must have ruled out null first.
const TQStrikeContainerProvider* cellProvider(const TQDocumentTextRange& range, const TQRangeContainerSources& sources,
                                              TQProviderPool& pool) {
    const TQTextLocation location = range.location();
    if (!location.inTableCell) return nullptr;
    const Ref<const TQTable> table = tableAtTextLocation(*sources.partText, location);
    const std::uint64_t index = location.locationInTableCell.cellIndex;
    if (!table || index >= table->cells().size()) return nullptr;
    return pool.keep(makeRef<TQTableCellContainerProvider>(
        sources.partProvider,
        TQCellSpec::cellSpecWithTableOffset(location.rootOffset, table->cells()[index]->gridRect()), nullptr));
}

}  // namespace

const TQStrikeContainerProvider* TQContainerProviderForRangeInInline(const TQDocumentTextRange& range,
                                                                     const TQRangeContainerSources& sources,
                                                                     TQProviderPool& pool) {
    // Text boxes come before the partText check because they are found through the callback, and a
    // floating one has no part string.
    if (range.inlineType() == Type::TextBox) return textBoxProvider(range, sources, pool);
    if (!sources.partText) return nullptr;
    const TQTextLocation location = range.location();
    switch (range.inlineType()) {
    case Type::Annotation:
        if (!sources.bubbles) return nullptr;
        return pool.keep(
            makeRef<TQAnnotationContainerProvider>(Ref<const TQDocumentTextRange>(&range), sources.bubbles));
    case Type::Autotitle: {
        const Ref<const TQAutotitle> autotitle = autotitleAtTextLocation(*sources.partText, location);
        if (!autotitle) return nullptr;
        return pool.keep(makeRef<TQAutotitleContainerProvider>(
            sources.autotitleMaster, getAutotitleRangeAtOffset(*sources.partText, location.rootOffset),
            autotitle->identification(), nullptr));
    }
    case Type::Citation: {
        const Ref<const TQExternalCitation> citation = citationAtTextLocation(*sources.partText, location);
        if (!citation) return nullptr;
        return pool.keep(makeRef<TQCitationContainerProvider>(TQTextLocationInlineLoation(location),
                                                              sources.partProvider, citation->identification()));
    }
    case Type::Hyperlink: {
        const Ref<const TQHyperlink> link = hyperlinkAtTextLocation(*sources.partText, location);
        if (!link) return nullptr;
        return pool.keep(makeRef<TQHyperlinkContainerProvider>(TQTextLocationInlineLoation(location),
                                                               sources.partProvider, link->identification()));
    }
    case Type::TextBox:
    case Type::CrossReference:
    case Type::Bookmark:
    case Type::IndexMark:
    case Type::StoryPoint:
    case Type::CustomInline:
    case Type::NoteReference:
    case Type::Date: return nullptr;
    // Types not named above land here; outside a table cell that gives null.
    default: return cellProvider(range, sources, pool);
    }
}

}  // namespace kavrit
