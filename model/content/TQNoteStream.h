#pragma once
// A note stream: a named series of notes with one look and one numbering (the footnotes, the
// endnotes, any stream the user adds). It holds a note style under kNoteStyleKey and overrides of
// the style's settings under the note attribute keys; every setting is answered by the override
// when there is one, else by the note style (value 0, 0.0 or null without a style).
//
// Unlike most model objects a stream is mutable and shared: notes hold the stream itself, so a
// change reaches every note of it at once. Each change raises the change count, which the cached
// settings here and the layout's note caches compare against. Streams are changed on the main
// thread; the cached settings are guarded, so copies of a text read on other threads may ask them.
//
// Its container (TQNoteStreamContainer) is a link the container sets and clears: a stream is
// never left pointing at a container that is gone. Equality is identity; isEqualToNoteStream
// compares the settings.
//
// Pooled in the archive ("note-stream", references "nsm-<n>"): "name", "unique-id", "shortcut",
// "start-at" (attribute "value"), and "attributes" holding each entry under the note key's XML
// name ("note-text-attributes" with the character names; after "note-symbol-suffix" also
// "note-symbol-tab", yes unless the suffix is none, for older readers). Reading takes
// "note-symbol-tab" only when there is no suffix (yes: tab, no: none) and drops it; a stream read
// without "start-at" starts at 1. While a note stream context is set (pasting), a stream read is
// replaced by the one the context answers for it.

#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQNoteSymbolAttributes.h"

#include "base/archive/TQColorValue.h"
#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <mutex>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQNote;
class TQNoteStream;
class TQNoteStreamContainer;
class TQParagraphDirection;
class TQStyleSet;
class TQTextLanguage;
class TQUndoManager;

// What decoding asks while foreign text comes into a document: the document's own stream to use
// for a stream read, or null to keep the stream read.
class TQNoteStreamContext {
public:
    virtual ~TQNoteStreamContext() = default;
    virtual Ref<TQNoteStream> matchAndRegisterNoteStreamForceMatch(const TQNoteStream& stream, bool forceMatch) = 0;
};

class TQNoteStream final : public Object, public TQXMLPooledObjectCoding {
public:
    // "NS-" and a new UUID.
    static QString uniqueIdentification();

    // The designated initializer: the entries of the attributes (may be null) in a new dictionary,
    // change count 1, no container.
    TQNoteStream(QString name, QString identification, const Dictionary* attributes, QString shortcut,
                 std::int64_t startingIndex);
    // The same name, identification, attributes, shortcut and starting index; no container.
    TQNoteStream(const TQNoteStream& other);
    // A new stream with a new identification, the style set's default note style, no shortcut and
    // starting index 1.
    static Ref<TQNoteStream> noteStreamWithNameStyleSet(const QString& name, const TQStyleSet& styleSet);
    ~TQNoteStream() override;
    TQNoteStream& operator=(const TQNoteStream&) = delete;

    const QString& name() const { return name_; }
    const QString& identification() const { return identification_; }
    const Ref<const Dictionary>& attributes() const { return attributes_; }
    const QString& shortcut() const { return shortcut_; }
    std::int64_t startingIndex() const { return startingIndex_; }
    std::uint64_t changeCount() const;
    TQNoteStreamContainer* container() const { return container_; }
    // The container's undo manager; null without a container.
    TQUndoManager* undoManager() const;
    // The index in the container's list; kNotFound without a container or when not listed.
    std::int64_t streamIndex() const;
    // The note style under kNoteStyleKey; null when there is none.
    Ref<TQNoteStyle> noteStyle() const;

    // The same object, or equal names, identifications, shortcuts, attributes and starting indexes.
    bool isEqualToNoteStream(const TQNoteStream& other) const;
    // The same comparison with the attributes compared deeply.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;

    // ---- Effective settings: the override, else the note style's value.
    Ref<const TQNoteSymbolAttributes> referenceSymbolAttributes() const;
    Ref<const TQNoteSymbolAttributes> noteSymbolAttributes() const;
    // The integer value of the TQNoteSymbolSuffix.
    std::int32_t noteSymbolSuffix() const;
    Ref<const Dictionary> noteTextAttributes() const;
    // Cached: the integer values of TQNotePosition, TQNoteSplittingPermission, TQNoteIndexingType.
    std::int32_t notePosition() const;
    std::int32_t noteSplittingPermission() const;
    std::int32_t indexingType() const;
    bool maySeparate() const;
    double spaceAboveSeperator() const;
    double spaceBelowSeperator() const;
    std::int32_t seperatorPlacment() const;
    // The integer value of the TQStrokeType.
    std::int32_t seperatorLineType() const;
    Ref<const TQColorValue> seperatorColor() const;
    double seperatorLineWidth() const;
    double seperatorCoverage() const;
    // spaceAboveSeperator plus spaceBelowSeperator.
    double dividerHeight() const;

    // The drawing attributes of the reference symbol over the surroundings (may be null).
    Ref<Dictionary> referenceSymbolAttributesWithSurroundingAttributes(const Dictionary* surroundings) const;
    // The reference symbol of the note with that index (from 0): the number index + startingIndex,
    // always dressed by the format.
    Ref<AttributedString> generateReferenceSymbolStringWithIndex(std::uint64_t index,
                                                                 const Dictionary* baseAttributes) const;
    // The note symbol of that index, without surroundings, dressed when applyFormat is set.
    Ref<AttributedString> generateNoteSymbolStringWithIndex(std::uint64_t index, bool applyFormat) const;
    // The text a new note of the stream starts with: one end-of-text character with the note text
    // attributes less the paragraph overrides that do not change how text looks, the style set's
    // default paragraph and character styles where there are none, the language when given and
    // the direction.
    Ref<AttributedString> initialNoteStringWithDirectionStyleSetLanguage(const TQParagraphDirection* direction,
                                                                         const TQStyleSet& styleSet,
                                                                         const TQTextLanguage* language) const;

    // ---- Changes. Each raises the change count first, which drops the cached settings and the
    // cached divider. The plain setters are not undoable and tell no one.
    void setName(const QString& name);
    void setShortcut(const QString& shortcut);
    // Replaces all entries (null: none).
    void setAttributes(const Dictionary* attributes);
    void setStartingIndex(std::int64_t startingIndex);
    // Sets one entry (null removes it); a new note style first removes every override, so the new
    // style starts without any.
    void setAttributeForKey(const ObjectRef& value, const QString& key);
    // The undoable edit of the four settings: registers the inverse with the container's undo
    // manager (nothing without one), applies the four and tells the container.
    void setNoteStreamNameShortcutAttributesStartingIndex(const QString& name, const QString& shortcut,
                                                          const Dictionary* attributes, std::int64_t startingIndex);
    // Undoable replacement of all attributes; tells no one.
    void setAttributesWithUndo(const Dictionary* attributes);
    // Passes a changed note on to the container, which tells its owner.
    void noteChanged(const TQNote& note);

    // The divider the layout made for a frame width (the layout draws it from the separator
    // settings); a change drops it.
    ObjectRef cachedDivider() const;
    double cachedDividerFrameWidth() const;
    void setCachedDividerForFrameWidth(ObjectRef divider, double frameWidth) const;

    // ---- Coding
    static QString pooledObjectTag() { return QStringLiteral("note-stream"); }
    static QString pooledObjectPrefix() { return QStringLiteral("nsm"); }
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Writes the pooled reference.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    static ObjectRef withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // Reads a pooled reference.
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // Legacy archives: name, identification, attributes, shortcut and starting index ("i"); a
    // stored tab flag becomes the symbol suffix.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

    // The note stream context of the calling thread; null when none is set.
    static TQNoteStreamContext* noteStreamContext();
    // Sets the context of the calling thread while it lives and puts the previous one back when it
    // ends, also when decoding throws. The context is not retained.
    class ContextScope {
    public:
        explicit ContextScope(TQNoteStreamContext* context);
        ~ContextScope();
        ContextScope(const ContextScope&) = delete;
        ContextScope& operator=(const ContextScope&) = delete;

    private:
        TQNoteStreamContext* previous_;
    };

private:
    friend class TQNoteStreamContainer;
    // Links the stream to a container (null unlinks); the container calls it.
    void setContainer(TQNoteStreamContainer* container);
    void streamChanged();

    // A cached integer setting and the change count it was taken at.
    struct CachedValue {
        std::int32_t value = 0;
        std::uint64_t changeCount = 0;
    };
    template <class Lookup>
    std::int32_t cached(CachedValue& cache, Lookup&& lookup) const;

    const Object* overrideForKey(const QString& key) const;
    // A setting: the override under the key when it is of the setting's type, else the note
    // style's value (null, 0 or 0.0 without a style).
    template <class T, class Getter>
    Ref<const T> objectSetting(const QString& key, Getter fromStyle) const;
    template <class E, class Getter>
    std::int32_t enumSetting(const QString& key, Getter fromStyle) const;
    template <class Getter>
    double floatSetting(const QString& key, Getter fromStyle) const;

    TQNoteStreamContainer* container_ = nullptr;  // not retained; set and cleared by the container
    QString name_;
    QString identification_;
    Ref<const Dictionary> attributes_;
    QString shortcut_;
    std::int64_t startingIndex_;

    mutable std::mutex cacheLock_;
    std::uint64_t changeCount_ = 1;
    mutable CachedValue indexingTypeCache_;
    mutable CachedValue notePositionCache_;
    mutable CachedValue splittingPermissionCache_;
    mutable CachedValue maySeparateCache_;
    mutable ObjectRef cachedDivider_;
    mutable double cachedDividerFrameWidth_ = 0;
};

// The mutable stream behind a value held in an immutable container (an attribute dictionary, a
// decoded array), when it is a stream.
Ref<TQNoteStream> TQNoteStreamCast(const Object* object);

}  // namespace kavrit
