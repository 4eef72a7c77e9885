/*
 * Keeps an ordered list of note streams, looks them up by name, position or identity, and carries
 * their change messages upward. Data comes in through the constructor, the XML decoder or the
 * setters; the constructor and setStreams drop null entries and then link the streams, so later
 * code dereferences entries without a check. An undoable setter first captures the old value in an
 * undo step and then stores the new one, and undoing calls the same setter again. Owner and undo
 * manager are optional, and without them messages are dropped and changes are simply not undoable.
 */
#include "model/content/TQNoteStreamContainer.h"

#include "model/content/TQNote.h"

#include "base/TQUndoManager.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include <algorithm>

namespace kavrit {

namespace {

// The encoder, the decoder and the XML builder share these names; changing one string would stop
// documents already written from giving back that setting.
const QString kStreamsTag = QStringLiteral("streams");
const QString kStreamTag = QStringLiteral("stream");
const QString kHeightLimitTag = QStringLiteral("height-limit");
const QString kMarkNotesOnScreenTag = QStringLiteral("mark-notes-on-screen");
const QString kMarkNotesOnPrintTag = QStringLiteral("mark-notes-on-print");

// Compared with TQNoteStream::notePosition(), which answers a plain integer, so they have to agree
// with the integer values of TQNotePosition.
constexpr std::int32_t kFootnotePosition = 0;
constexpr std::int32_t kBottomnotePosition = 1;
constexpr std::int32_t kEndnotePosition = 2;

}  // namespace

// Answers null for null or for an object of another type. The const is cast away because values
// read from XML arrive as const references, while the container has to be changed later.
Ref<TQNoteStreamContainer> TQNoteStreamContainerCast(const Object* object) {
    return Ref<TQNoteStreamContainer>(
        const_cast<TQNoteStreamContainer*>(dynamic_cast<const TQNoteStreamContainer*>(object)));
}

TQNoteStreamContainer::TQNoteStreamContainer(TQNoteStreamList streams, Ref<const TQFloat> heightLimit,
                                             const TQBool* markNotesOnScreen, const TQBool* markNotesOnPrint,
                                             TQNoteStreamContainerOwner* owner, TQUndoManager* undoManager)
    : owner_(owner), undoManager_(undoManager), streams_(std::move(streams)), heightLimit_(std::move(heightLimit)),
      markNotesOnScreen_(markNotesOnScreen), markNotesOnPrint_(markNotesOnPrint) {
    std::erase(streams_, nullptr);
    // Runs in the body, when linked_ is already constructed, because linking hands this object to
    // the streams.
    linkAllStreams();
}

TQNoteStreamContainer::~TQNoteStreamContainer() {
    // Clears the field directly, so linked_ stays unchanged while the loop walks it. Going through
    // linked_ and not streams_ also reaches streams that were dropped from the list.
    for (TQNoteStream* stream : linked_) stream->container_ = nullptr;
}

// Only swaps the two pointers: nobody is told, and undo steps registered earlier stay with the
// former manager.
void TQNoteStreamContainer::setOwnerUndoManager(TQNoteStreamContainerOwner* owner, TQUndoManager* undoManager) {
    owner_ = owner;
    undoManager_ = undoManager;
}

Ref<TQNoteStream> TQNoteStreamContainer::streamNamed(const QString& name) const {
    // Qt compares a null string equal to an empty one, so without this test a null name would find
    // a stream whose name is empty.
    if (name.isNull()) return nullptr;
    for (const Ref<TQNoteStream>& stream : streams_)
        if (stream->name() == name) return stream;
    return nullptr;
}

// The position is the effective one, override or note style, and is asked anew at each call, so an
// edited stream is found under its new position. Among several at one position, list order
// decides.
Ref<TQNoteStream> TQNoteStreamContainer::firstStreamAtPosition(std::int32_t position) const {
    for (const Ref<TQNoteStream>& stream : streams_)
        if (stream->notePosition() == position) return stream;
    return nullptr;
}

Ref<TQNoteStream> TQNoteStreamContainer::firstFootnoteStream() const {
    return firstStreamAtPosition(kFootnotePosition);
}

Ref<TQNoteStream> TQNoteStreamContainer::firstBottomnoteStream() const {
    return firstStreamAtPosition(kBottomnotePosition);
}

Ref<TQNoteStream> TQNoteStreamContainer::firstEndnoteStream() const { return firstStreamAtPosition(kEndnotePosition); }

void TQNoteStreamContainer::setStreams(TQNoteStreamList streams) {
    std::erase(streams, nullptr);
    streams_ = std::move(streams);
    linkAllStreams();
}

void TQNoteStreamContainer::setStreamsWithUndo(TQNoteStreamList streams) {
    if (undoManager_) {
        UndoManager* manager = undoManager_->willChange();
        // Registered before the list is replaced, since the step copies streams_ as it is now.
        // Going from A, B to A alone, the copy keeps B alive and undo restores A, B; that undo
        // runs this method again and so registers the way back. The captured self keeps the
        // container alive as long as the step.
        manager->registerUndoWithTarget(
            this, [self = Ref<TQNoteStreamContainer>(this), old = streams_] { self->setStreamsWithUndo(old); });
    }
    setStreams(std::move(streams));
    // Told last, so the owner finds the new list in place and linked; undo reaches it the same
    // way.
    if (owner_) owner_->noteStreamContainerChanged(*this);
}

void TQNoteStreamContainer::setHeightLimitWithUndo(Ref<const TQFloat> heightLimit) {
    if (undoManager_) {
        UndoManager* manager = undoManager_->willChange();
        manager->registerUndoWithTarget(
            this, [self = Ref<TQNoteStreamContainer>(this), old = heightLimit_] { self->setHeightLimitWithUndo(old); });
    }
    heightLimit_ = std::move(heightLimit);
}

void TQNoteStreamContainer::setMarkNotesOnScreenWithUndo(const TQBool* mark) {
    if (undoManager_) {
        UndoManager* manager = undoManager_->willChange();
        manager->registerUndoWithTarget(this, [self = Ref<TQNoteStreamContainer>(this), old = markNotesOnScreen_] {
            self->setMarkNotesOnScreenWithUndo(old);
        });
    }
    markNotesOnScreen_ = mark;
}

void TQNoteStreamContainer::setMarkNotesOnPrintWithUndo(const TQBool* mark) {
    if (undoManager_) {
        UndoManager* manager = undoManager_->willChange();
        manager->registerUndoWithTarget(this, [self = Ref<TQNoteStreamContainer>(this), old = markNotesOnPrint_] {
            self->setMarkNotesOnPrintWithUndo(old);
        });
    }
    markNotesOnPrint_ = mark;
}

Ref<TQNoteStream> TQNoteStreamContainer::matchAndRegisterNoteStreamForceMatch(const TQNoteStream& stream,
                                                                              bool forceMatch) {
    // Held back while the loop goes on, because a stream with the same identification further down
    // the list must win over an earlier one that merely shares the position.
    Ref<TQNoteStream> samePosition;
    const std::int32_t position = stream.notePosition();
    for (const Ref<TQNoteStream>& candidate : streams_) {
        if (candidate->identification() == stream.identification()) return candidate;
        if (!samePosition && candidate->notePosition() == position) samePosition = candidate;
    }
    if (samePosition) return samePosition;
    // With streams at positions 0 and 2, an unknown stream at position 1 gets the first one when
    // forced and null otherwise. An empty list gives null even when forced.
    if (forceMatch && !streams_.empty()) return streams_.front();
    return nullptr;
}

void TQNoteStreamContainer::streamChanged(TQNoteStream& stream) {
    if (owner_) owner_->noteStreamContainerStreamChanged(*this, stream);
}

void TQNoteStreamContainer::noteChanged(const TQNote& note) {
    if (owner_) owner_->noteStreamContainerNoteChanged(*this, note);
}

// Expects a list without null entries, so callers erase them first.
void TQNoteStreamContainer::linkAllStreams() {
    for (const Ref<TQNoteStream>& stream : streams_) stream->setContainer(this);
}

// Compares addresses and does nothing when the stream is not listed. The stream's own container
// pointer is left as it is.
void TQNoteStreamContainer::forget(TQNoteStream& stream) { std::erase(linked_, &stream); }

bool TQNoteStreamContainer::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* o = objectCast<const TQNoteStreamContainer>(&other);
    // Equal sizes are checked first because the loop indexes both lists with one counter. Order
    // counts: A, B differs from B, A unless the two are deeply equal themselves.
    if (!o || o->streams_.size() != streams_.size()) return false;
    for (std::size_t i = 0; i < streams_.size(); ++i)
        if (!streams_[i]->isDeeplyEqual(*o->streams_[i], ignoreStyleIDs)) return false;
    // The flags are compared as pointers, so a missing flag equals only a missing flag.
    return TQObjectsOrNilsDeeplyEqual(heightLimit_, o->heightLimit_, ignoreStyleIDs) &&
           markNotesOnScreen_ == o->markNotesOnScreen_ && markNotesOnPrint_ == o->markNotesOnPrint_;
}

QString TQNoteStreamContainer::description() const {
    QStringList names;
    for (const Ref<TQNoteStream>& stream : streams_) names.append(stream->name());
    return QStringLiteral("TQNoteStreamContainer (%1)").arg(names.join(QStringLiteral(", ")));
}

void TQNoteStreamContainer::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    Array streams;
    for (const Ref<TQNoteStream>& stream : streams_) streams.addObject(stream);
    coder.encodeArrayWithTagElementTags(streams, kStreamsTag, kStreamTag);
    // These three are written only when set, which keeps "no value" distinct from a stored no or
    // zero.
    if (heightLimit_) coder.encodeObjectWithTag(heightLimit_.get(), kHeightLimitTag);
    if (markNotesOnScreen_) coder.encodeObjectWithTag(markNotesOnScreen_, kMarkNotesOnScreenTag);
    if (markNotesOnPrint_) coder.encodeObjectWithTag(markNotesOnPrint_, kMarkNotesOnPrintTag);
}

Ref<const TQNoteStreamContainer> TQNoteStreamContainer::withTQXMLCoder(TQXMLDecoder& coder,
                                                                       const Ref<const Dictionary>&) {
    // Stays empty when the element is missing; entries that are not streams are skipped.
    TQNoteStreamList streams;
    if (const auto* read = objectCast<const Array>(coder.decodeObjectForKey(kStreamsTag).get()))
        for (const ObjectRef& object : *read)
            if (Ref<TQNoteStream> stream = TQNoteStreamCast(object.get())) streams.push_back(std::move(stream));
    return makeRef<TQNoteStreamContainer>(
        std::move(streams), refCast<const TQFloat>(coder.decodeObjectForKey(kHeightLimitTag)),
        objectCast<const TQBool>(coder.decodeObjectForKey(kMarkNotesOnScreenTag).get()),
        objectCast<const TQBool>(coder.decodeObjectForKey(kMarkNotesOnPrintTag).get()), nullptr, nullptr);
}

Ref<TQXMLObjectBuilding> TQNoteStreamContainer::xmlBuilder() {
    // Built once, on the first call, and shared afterwards. Its keys must be the ones
    // withTQXMLCoder asks for.
    static const Ref<TQXMLObjectBuilding> builder = TQXMLObjectBuilder::forClass<TQNoteStreamContainer>({
        {kStreamsTag, TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(TQNoteStream::xmlBuilder(), kStreamTag)},
        {kHeightLimitTag, TQFloat::xmlBuilder()},
        {kMarkNotesOnScreenTag, TQBool::xmlBuilder()},
        {kMarkNotesOnPrintTag, TQBool::xmlBuilder()},
    });
    return builder;
}

}  // namespace kavrit
