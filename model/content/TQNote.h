#pragma once
// A note (footnote, bottom note or endnote): one note character U+F600 in model text carrying the
// note under kInlineNoteKey. The note holds its own text (a complete model string ending with the
// end-of-text character) and the note stream it belongs to; where it goes, how it is numbered and
// how its symbols look are the stream's. Shared by reference like every inline element; the model
// never changes a note after it is made, the editing note class changes its stream and text in
// place with undo and tells the stream (TQNoteStream::noteChanged).
//
// Notes are made through the concrete class start-up registers (the editing or the layout note
// class), so that the model needs neither: TQNote::noteWithTextStream makes an instance of it.
// Without a registration the base note is made and that is logged once.
//
// XML (inside the "note" element the model-text writer opens): attribute "stream", the pooled
// reference of the stream ("note-stream", "nsm-<n>"), and the text as the element's children
// through the document format's model-text coder (written with flags 2, read with 42: paragraphs
// and lists, ended with the end-of-text character, notes inside dropped).

#include "model/content/TQInlineElement.h"
#include "model/content/TQNoteStream.h"

#include "model/styles/TQStyle.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Hook.h"

#include <QString>

#include <functional>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQNote : public TQInlineElement, public TQStyleHolding, public TQXMLCoding {
public:
    static constexpr int kClassVersion = 1;

    // Makes the registered concrete class from a text (copied) and a stream (may be null). The
    // layout binds its class as the default; the editing programs' binder replaces it with theirs.
    using ConcreteSubclass = std::function<Ref<TQNote>(const AttributedString& text, const Ref<TQNoteStream>& stream)>;
    static void setDefaultConcreteSubclass(ConcreteSubclass maker);
    static void setConcreteSubclass(ConcreteSubclass maker);
    static Hook<ConcreteSubclass>& concreteSubclassHook();
    // A new note of the registered class (allocation and initWithText:stream:).
    static Ref<TQNote> noteWithTextStream(const AttributedString& text, const Ref<TQNoteStream>& stream);

    // Keeps a mutable copy of the text and retains the stream.
    TQNote(const AttributedString& text, Ref<TQNoteStream> stream);
    ~TQNote() override;

    // The note's own text. Callers read it; skankyGetMutableAttributedString answers the same
    // object for the whole-document passes that rewrite note text in place before it is shared.
    Ref<AttributedString> text() const { return text_; }
    Ref<AttributedString> skankyGetMutableAttributedString() const { return text_; }
    TQNoteStream* stream() const { return stream_.get(); }
    // The stream as the passes that compare streams by identity take it; null when none.
    const Object* noteStream() const;

    // Drops the note's cached layout; the layout note class answers it.
    virtual void flushCaches() const {}

    // One U+F600 with the surroundings less inline elements, tracked insertion and deletion and
    // annotations (the marker stays), and the note under kInlineNoteKey.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;
    // Streams equal by identification alone (both without a stream count as equal) and deeply
    // equal texts.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    // The styles the text uses, pages and sections left out.
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;
    QString description() const override;

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Reads a note element into a note of the registered class; a stream reference that names no
    // stream reads as a note without a stream. Without a model-text coder the text is just the
    // end-of-text character.
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // Legacy archives: the text, upgraded as a note text of the class version, and the stream.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

protected:
    // For subclasses that keep the text they are given (not copied).
    struct AdoptText {};
    TQNote(AdoptText, Ref<AttributedString> text, Ref<TQNoteStream> stream);
    // For the editing note class, which changes the note in place with undo.
    void setStream(Ref<TQNoteStream> stream);
    void setText(Ref<AttributedString> text);

private:
    Ref<AttributedString> text_;
    Ref<TQNoteStream> stream_;
};

}  // namespace kavrit
