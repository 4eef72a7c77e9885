#pragma once
// An edit of a document's note streams as the note streams window makes it: an editable copy of
// every stream beside its original, the streams added and deleted, their new order and the three
// container settings. Nothing in the document changes until the session is applied
// (TQApplyStreamChangesFromSession, which the editable text model runs in one modification);
// dropping the session cancels it.

#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"

#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kavrit {

// One stream of a session: the document's stream (for a stream added in the session, the new
// stream itself) and the copy the window edits.
class TQNoteStreamProxy final : public Object {
public:
    explicit TQNoteStreamProxy(Ref<TQNoteStream> originalStream);
    const Ref<TQNoteStream>& originalStream() const { return originalStream_; }
    const Ref<TQNoteStream>& stream() const { return stream_; }

private:
    Ref<TQNoteStream> originalStream_;
    Ref<TQNoteStream> stream_;
};

class TQStreamChangeSession final : public Object {
public:
    // One proxy per stream of the container, in order, and the container's settings.
    TQStreamChangeSession(Ref<TQNoteStreamContainer> streamContainer, Ref<const TQStyleSet> styleSet);

    const Ref<TQNoteStreamContainer>& streamContainer() const { return streamContainer_; }
    const std::vector<Ref<TQNoteStreamProxy>>& streamList() const { return streamList_; }
    const Ref<const TQStyleSet>& styleSet() const { return styleSet_; }
    std::uint64_t countStreams() const { return streamList_.size(); }
    // The editable copy (the original) at the index; an index past the list raises kRangeException.
    const Ref<TQNoteStream>& streamAtIndex(std::uint64_t index) const;
    const Ref<TQNoteStream>& originalStreamAtIndex(std::uint64_t index) const;
    // By identity; kNotFound when no proxy holds it.
    std::uint64_t indexOfStream(const TQNoteStream* stream) const;
    std::uint64_t indexOfOriginalStream(const TQNoteStream* stream) const;

    // Appends a proxy of the new stream.
    void addStream(Ref<TQNoteStream> stream);
    // The proxy holding the editable copy goes to the deleted streams; nothing when none holds it.
    void deleteStream(const TQNoteStream* stream);
    // The index to counts positions before the removal; answers the proxy's new index. An index
    // past the list changes nothing and answers kNotFound.
    std::uint64_t moveStreamFrom(std::uint64_t from, std::uint64_t to);

    const Ref<const TQFloat>& heightLimit() const { return heightLimit_; }
    void setHeightLimit(Ref<const TQFloat> heightLimit) { heightLimit_ = std::move(heightLimit); }
    const TQBool* markNotesOnScreen() const { return markNotesOnScreen_; }
    void setMarkNotesOnScreen(const TQBool* mark) { markNotesOnScreen_ = mark; }
    const TQBool* markNotesOnPrint() const { return markNotesOnPrint_; }
    void setMarkNotesOnPrint(const TQBool* mark) { markNotesOnPrint_ = mark; }

    // The note styles of every copy and original, proxy by proxy, that the style set does not hold,
    // each once.
    std::vector<Ref<TQNoteStyle>> privateStyles() const;
    // The originals of deleted proxies that the container still holds, in order of deletion.
    TQNoteStreamList getActualDeletedStreams() const;
    // The editable copies, in order.
    TQNoteStreamList getUndeletedStreams() const;

private:
    Ref<TQNoteStreamContainer> streamContainer_;
    std::vector<Ref<TQNoteStreamProxy>> streamList_;
    std::vector<Ref<TQNoteStreamProxy>> deletedStreams_;
    Ref<const TQFloat> heightLimit_;
    const TQBool* markNotesOnScreen_;
    const TQBool* markNotesOnPrint_;
    Ref<const TQStyleSet> styleSet_;
};

// Puts the session into its container, undoably: each original takes its copy's name, shortcut,
// attributes and starting index, the container takes the new list (deleted streams dropped, added
// ones included) and the three settings.
void TQApplyStreamChangesFromSession(const TQStreamChangeSession& session);

}  // namespace kavrit
