#pragma once
// The note streams of a document in the user's order, with the document-wide note settings: the
// largest part of a column note areas may take (percent) and whether notes are marked on screen
// and in print. The text model root holds it; its owner (the editable text model) is told of the
// changes that affect layout. While text is pasted or read into the document the container is the
// note stream context (TQNoteStream::ContextScope), so that streams arriving with the text
// collapse onto the document's own.
//
// Links: the container retains its streams and links each to itself. A stream dropped from the
// list keeps its link (undo may bring it back); when the container is freed it clears the link of
// every stream it linked, and a stream freed first takes itself off. The owner and the undo
// manager are not retained: whoever sets them clears them (setOwnerUndoManager(nullptr, nullptr))
// before they go.
//
// XML (inside the element its holder opens): "streams" with one "stream" per stream holding its
// pooled reference, "height-limit" (TQFloat), "mark-notes-on-screen", "mark-notes-on-print"
// (TQBool). A missing element reads as no value.

#include "model/content/TQNoteStream.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQNote;
class TQNoteStreamContainer;
class TQUndoManager;

// Told of the changes of a container (adopted by the editable text model).
class TQNoteStreamContainerOwner {
public:
    virtual ~TQNoteStreamContainerOwner() = default;
    virtual void noteStreamContainerChanged(TQNoteStreamContainer& container) = 0;
    virtual void noteStreamContainerStreamChanged(TQNoteStreamContainer& container, TQNoteStream& stream) = 0;
    virtual void noteStreamContainerNoteChanged(TQNoteStreamContainer& container, const TQNote& note) = 0;
};

using TQNoteStreamList = std::vector<Ref<TQNoteStream>>;

class TQNoteStreamContainer final : public Object, public TQXMLCoding, public TQNoteStreamContext {
public:
    static constexpr int kClassVersion = 1;

    // Keeps the list, links every stream to the container; owner and undo manager may be null.
    TQNoteStreamContainer(TQNoteStreamList streams, Ref<const TQFloat> heightLimit, const TQBool* markNotesOnScreen,
                          const TQBool* markNotesOnPrint, TQNoteStreamContainerOwner* owner,
                          TQUndoManager* undoManager);
    ~TQNoteStreamContainer() override;
    TQNoteStreamContainer(const TQNoteStreamContainer&) = delete;
    TQNoteStreamContainer& operator=(const TQNoteStreamContainer&) = delete;

    // The editable text model sets both when it takes the container over.
    void setOwnerUndoManager(TQNoteStreamContainerOwner* owner, TQUndoManager* undoManager);
    TQNoteStreamContainerOwner* owner() const { return owner_; }
    TQUndoManager* undoManager() const { return undoManager_; }

    const TQNoteStreamList& streams() const { return streams_; }
    const Ref<const TQFloat>& heightLimit() const { return heightLimit_; }
    const TQBool* markNotesOnScreen() const { return markNotesOnScreen_; }
    const TQBool* markNotesOnPrint() const { return markNotesOnPrint_; }

    // The first stream of that name; null for a null name or when none has it.
    Ref<TQNoteStream> streamNamed(const QString& name) const;
    // The first stream whose position is 0 (footnote), 1 (bottom note) or 2 (endnote); null when
    // none is.
    Ref<TQNoteStream> firstFootnoteStream() const;
    Ref<TQNoteStream> firstBottomnoteStream() const;
    Ref<TQNoteStream> firstEndnoteStream() const;

    // Replaces the list and links the streams; not undoable, tells no one.
    void setStreams(TQNoteStreamList streams);
    // The undoable setters: each registers the inverse with the undo manager (nothing without
    // one) and stores the value; only the stream list tells the owner (noteStreamContainerChanged).
    void setStreamsWithUndo(TQNoteStreamList streams);
    void setHeightLimitWithUndo(Ref<const TQFloat> heightLimit);
    void setMarkNotesOnScreenWithUndo(const TQBool* mark);
    void setMarkNotesOnPrintWithUndo(const TQBool* mark);

    // A stream of the same identification anywhere in the list, else the first of the same
    // position, else with forceMatch the first stream; null otherwise. The list is not changed.
    Ref<TQNoteStream> matchAndRegisterNoteStreamForceMatch(const TQNoteStream& stream, bool forceMatch) override;

    // Passed on to the owner; the streams call them.
    void streamChanged(TQNoteStream& stream);
    void noteChanged(const TQNote& note);

    // Sets every stream's container to the receiver.
    void linkAllStreams();

    // Deeply equal stream lists element by element, deeply equal height limits and the same flags.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    QString description() const override;

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // No owner and no undo manager.
    static Ref<const TQNoteStreamContainer> withTQXMLCoder(TQXMLDecoder& coder,
                                                           const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // Legacy archives: streams and height limit, and from class version 1 the two mark flags (no
    // before); no owner, no undo manager.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    friend class TQNoteStream;
    void link(TQNoteStream& stream);
    // A stream freed or moved to another container.
    void forget(TQNoteStream& stream);
    Ref<TQNoteStream> firstStreamAtPosition(std::int32_t position) const;

    TQNoteStreamContainerOwner* owner_;  // not retained
    TQUndoManager* undoManager_;         // not retained
    TQNoteStreamList streams_;
    Ref<const TQFloat> heightLimit_;
    const TQBool* markNotesOnScreen_;
    const TQBool* markNotesOnPrint_;
    // Every stream linked to the container (not retained; a stream takes itself off when freed).
    std::vector<TQNoteStream*> linked_;
};

// The mutable container behind a value read (an immutable reference).
Ref<TQNoteStreamContainer> TQNoteStreamContainerCast(const Object* object);

}  // namespace kavrit
