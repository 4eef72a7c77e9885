/*
 * Pairs each note stream of a container with an editable copy and keeps the pairs, their order and
 * the container settings until they are applied. Edits reach the copies and the lists of the
 * session, while the originals stay as they were. Lookups work on pointer identity, and deletion
 * finds its pair through the copy, not the original. Applying goes the other way: values flow from
 * copy to original, then the originals in session order become the container's list.
 */
#include "document/TQStreamChangeSession.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Exception.h"

#include <algorithm>

namespace kavrit {

// The copy is made from the member, because the parameter has already been moved from; this relies
// on originalStream_ being declared before stream_.
TQNoteStreamProxy::TQNoteStreamProxy(Ref<TQNoteStream> originalStream)
    : originalStream_(std::move(originalStream)), stream_(makeRef<TQNoteStream>(*originalStream_)) {}

TQStreamChangeSession::TQStreamChangeSession(Ref<TQNoteStreamContainer> streamContainer, Ref<const TQStyleSet> styleSet)
    : streamContainer_(std::move(streamContainer)), heightLimit_(streamContainer_->heightLimit()),
      markNotesOnScreen_(streamContainer_->markNotesOnScreen()),
      markNotesOnPrint_(streamContainer_->markNotesOnPrint()), styleSet_(std::move(styleSet)) {
    // Null entries get no proxy, so an index in the session can be lower than the stream's index
    // in the container.
    for (const Ref<TQNoteStream>& stream : streamContainer_->streams())
        if (stream) streamList_.push_back(makeRef<TQNoteStreamProxy>(stream));
}

const Ref<TQNoteStream>& TQStreamChangeSession::streamAtIndex(std::uint64_t index) const {
    if (index >= streamList_.size()) TQRaise(kRangeException, QStringLiteral("streamAtIndex: no stream"));
    return streamList_[index]->stream();
}

const Ref<TQNoteStream>& TQStreamChangeSession::originalStreamAtIndex(std::uint64_t index) const {
    if (index >= streamList_.size()) TQRaise(kRangeException, QStringLiteral("originalStreamAtIndex: no stream"));
    return streamList_[index]->originalStream();
}

std::uint64_t TQStreamChangeSession::indexOfStream(const TQNoteStream* stream) const {
    for (std::size_t i = 0; i < streamList_.size(); ++i)
        if (streamList_[i]->stream().get() == stream) return i;
    return kNotFound;
}

std::uint64_t TQStreamChangeSession::indexOfOriginalStream(const TQNoteStream* stream) const {
    for (std::size_t i = 0; i < streamList_.size(); ++i)
        if (streamList_[i]->originalStream().get() == stream) return i;
    return kNotFound;
}

// The stream passed in becomes the original and a fresh copy becomes the editable one, so
// indexOfStream does not find the passed pointer but indexOfOriginalStream does.
void TQStreamChangeSession::addStream(Ref<TQNoteStream> stream) {
    if (stream) streamList_.push_back(makeRef<TQNoteStreamProxy>(std::move(stream)));
}

void TQStreamChangeSession::deleteStream(const TQNoteStream* stream) {
    const std::uint64_t index = indexOfStream(stream);
    if (index == kNotFound) return;
    deletedStreams_.push_back(streamList_[index]);
    streamList_.erase(streamList_.begin() + static_cast<std::ptrdiff_t>(index));
}

// With A, B, C, moving from 0 to 3 removes A, lowers the target to 2 and gives B, C, A with the
// answer 2. A target equal to from or from + 1 leaves the order as it was.
std::uint64_t TQStreamChangeSession::moveStreamFrom(std::uint64_t from, std::uint64_t to) {
    if (from >= streamList_.size() || to > streamList_.size()) return kNotFound;
    const Ref<TQNoteStreamProxy> proxy = streamList_[from];
    streamList_.erase(streamList_.begin() + static_cast<std::ptrdiff_t>(from));
    if (to > from) --to;
    streamList_.insert(streamList_.begin() + static_cast<std::ptrdiff_t>(to), proxy);
    return to;
}

std::vector<Ref<TQNoteStyle>> TQStreamChangeSession::privateStyles() const {
    std::vector<Ref<TQNoteStyle>> styles;
    const auto consider = [&](const TQNoteStream& stream) {
        const Ref<TQNoteStyle> style = stream.noteStyle();
        // Without a style set, every style that is not null counts as private.
        if (!style || (styleSet_ && styleSet_->containsNoteStyle(*style))) return;
        if (std::find(styles.begin(), styles.end(), style) == styles.end()) styles.push_back(style);
    };
    for (const Ref<TQNoteStreamProxy>& proxy : streamList_) {
        consider(*proxy->stream());
        consider(*proxy->originalStream());
    }
    return styles;
}

TQNoteStreamList TQStreamChangeSession::getActualDeletedStreams() const {
    TQNoteStreamList deleted;
    const TQNoteStreamList& held = streamContainer_->streams();
    // A stream both added and deleted within the session was never in the container, so it is left
    // out here.
    for (const Ref<TQNoteStreamProxy>& proxy : deletedStreams_)
        if (std::find(held.begin(), held.end(), proxy->originalStream()) != held.end())
            deleted.push_back(proxy->originalStream());
    return deleted;
}

TQNoteStreamList TQStreamChangeSession::getUndeletedStreams() const {
    TQNoteStreamList streams;
    for (const Ref<TQNoteStreamProxy>& proxy : streamList_) streams.push_back(proxy->stream());
    return streams;
}

void TQApplyStreamChangesFromSession(const TQStreamChangeSession& session) {
    TQNoteStreamList streams;
    for (const Ref<TQNoteStreamProxy>& proxy : session.streamList()) {
        const TQNoteStream& copy = *proxy->stream();
        proxy->originalStream()->setNoteStreamNameShortcutAttributesStartingIndex(
            copy.name(), copy.shortcut(), copy.attributes().get(), copy.startingIndex());
        // The list takes the original, not the copy, so whatever refers to a stream by identity
        // still matches after the change.
        streams.push_back(proxy->originalStream());
    }
    TQNoteStreamContainer& container = *session.streamContainer();
    container.setStreamsWithUndo(std::move(streams));
    container.setHeightLimitWithUndo(session.heightLimit());
    container.setMarkNotesOnScreenWithUndo(session.markNotesOnScreen());
    container.setMarkNotesOnPrintWithUndo(session.markNotesOnPrint());
}

}  // namespace kavrit
