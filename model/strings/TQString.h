#pragma once
// The editable string model: the one object every change of a model text passes through. For
// every change it records the inverse on the document's undo manager, keeps the paragraph,
// section and page ranging attributes uniform, keeps the text ending in one end-of-text character
// whose attributes follow the last paragraph, and accumulates the damage, which it hands to every
// client when the outermost modification ends.
//
// Undo: every primitive asks the undo manager's willChange and registers its exact inverse before
// it changes the text; undoing replays the inverses (each registering its own inverse: the redo).
// Grouping is the undo manager's, not the brackets'. The inverses hold the string weakly: once the
// string is gone they do nothing.
//
// One string and its text belong to one thread (the main thread for a document's strings); a
// background job works on its own copy of the text. The character database must be initialised
// (TQUDB_Initialize).

#include "model/strings/TQTextDemage.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

class TQString;
class TQUndoManager;
class TQEffectiveSectionAttributes;
class TQEffectivePageAttributes;

// Told when a string model's outermost modification ends with damage, and after changes that
// bypass undo and damage (spelling marks). Clients are not retained: a client unregisters before
// it goes, and may do so (or unregister others) while it is being told.
class TQStringClient {
public:
    virtual ~TQStringClient() = default;
    virtual void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) = 0;
    virtual void tqStringClientflushChangesWithoutUndo(TQString& string) { (void)string; }
};

class TQStringModelProvider {
public:
    virtual ~TQStringModelProvider() = default;
    virtual TQString* provideStringModelForObject(const Object* object) = 0;
};

// The plain access that the style preview and the expression editor also offer.
class TQPlainStringModel {
public:
    virtual ~TQPlainStringModel() = default;
    virtual QString getString() const = 0;
    virtual std::uint64_t length() const = 0;
    virtual char16_t getCharacterAtIndex(std::uint64_t index) const = 0;
    virtual Range getWordRangeAtOffset(std::uint64_t offset) const = 0;
    virtual Range getParagraphRangeAtOffset(std::uint64_t offset) const = 0;
    virtual Range extendRangeToParagraphBounderies(Range range) const = 0;
    virtual TQCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(TQCharacterEdge edge,
                                                                       bool dontTrailParagraphEnd) const = 0;
    virtual Range getQuantizedRangeForOffsetForward(std::uint64_t offset, bool forward) const = 0;
    virtual Range quantizeCharacterOffsetToRange(std::uint64_t offset) const = 0;
    virtual QString substringWithRange(Range range) const = 0;
};

// How inserted text takes part in the ranging attributes around it.
struct TQInsertionOptions {
    // Inserted paragraphs, sections and page ranges that the text itself starts keep their own
    // ranging attributes (when the text holds breaks or virtualBreakSpec names some).
    bool respectRangingAttributes = false;
    // Break bits (kTQBreakParagraph, kTQBreakSection, kTQBreakPageStyle) that count as present in
    // the text even when it holds no such character.
    std::uint16_t virtualBreakSpec = 0;
};

class TQString final : public Object, public TQPlainStringModel, public TQStringModelProvider {
public:
    // Keeps the text as it is, without copying or checking it; the undo manager (may be null:
    // nothing is recorded) is not retained.
    TQString(Ref<AttributedString> text, TQUndoManager* undoManager, bool hasPageAndSection, bool insideTable);
    ~TQString() override;
    TQString(const TQString&) = delete;
    TQString& operator=(const TQString&) = delete;

    // Over a copy of the text.
    static Ref<TQString> withTextString(const AttributedString& text, TQUndoManager* undoManager,
                                        bool hasPageAndSection, bool insideTable);
    // An empty text without an end-of-text character.
    static Ref<TQString> withInsideTable(bool insideTable);
    // Keeps the text; appends the end-of-text character (with the attributes of the character
    // before it) when the text does not end with one, and removes it again when detached.
    static Ref<TQString> byWrappingMutableAttributedString(Ref<AttributedString> text, bool insideTable);
    // Keeps the text unchanged.
    static Ref<TQString> byAttachingMutableAttributedString(Ref<AttributedString> text, bool insideTable);
    // Another text in place of this one: no damage, no undo, no notice.
    void attachMutableAttributedString(Ref<AttributedString> text);
    // Gives the text up (without the end-of-text character the wrapping added); the string then
    // has no text until one is attached.
    Ref<AttributedString> detachMutableAttributedString();

    TQUndoManager* undoManager() const { return undoManager_; }
    void setUndoManager(TQUndoManager* undoManager) { undoManager_ = undoManager; }
    bool hasPageAndSection() const { return hasPageAndSection_; }
    bool insideTable() const { return insideTable_; }

    // Objects other parts keep with the string, by key (null removes).
    void setCookieForKey(ObjectRef cookie, const QString& key);
    ObjectRef cookieForKey(const QString& key) const;

    TQString* provideStringModelForObject(const Object*) override { return this; }

    // ---- Modification bracket and clients

    // At level 0 clears the damage; then one level deeper.
    void startModification();
    // One level up; at level 0 the damage, when there is any, goes to every client in order. An
    // end without a start logs "Ilegal modification nesting" and leaves the level at 0.
    void endModification();
    std::int64_t modificationNestingLevel() const { return modificationNestingLevel_; }
    // The damage of the current (or last) outermost modification.
    const TQTextDemage& demage() const { return demage_; }

    // A client registered twice is told twice.
    void registerClient(TQStringClient* client);
    // Removes the first registration of the client; nothing when it has none.
    void unregisterClient(TQStringClient* client);
    void flushChangesWithoutUndo();

    // A change over the whole paragraphs the range touches (the end-of-text character left out);
    // an empty range a change of length 0 at offset 0.
    void demageRenderingAtRange(Range range);
    // A note in the text changed: a change of length 0 at offset 0, so that every client is told.
    void noteChanged(const Object* note);
    // A change over the range, also recorded for undo.
    void demageRange(Range range);

    // ---- Edits

    // Replaces the range by the characters, with damage and without ranging repair, tracking or
    // end-of-text synchronisation (an inline element's run by its new model string).
    void rawInsertAttributedCharactersRange(const AttributedString& characters, Range range);
    // Plain characters with the character attributes at the offset.
    void insertCharactersAtOffset(const QString& characters, std::uint64_t offset);
    // Inserts a copy of the characters: without respect, they take the paragraph, section and page
    // ranging attributes of the insertion point; the paragraph after them takes those of their
    // last paragraph; the end-of-text character follows the last paragraph.
    void insertAttributedCharactersOffset(const AttributedString& characters, std::uint64_t offset,
                                          const TQInsertionOptions& options = {});
    // Removes the range; the joined paragraph (section, page range) takes the attributes of the
    // text before the junction. Answers the empty range at the range's start.
    Range removeCharactersInRange(Range range);

    // The attribute edit path: a copy of the range (of the end-of-text character for an empty range
    // on it; another empty range logs and copies it too), changed by the caller and put back.
    Ref<AttributedString> copyEffectedRangeForRange(Range range) const;
    void applyEffectedRangeForRangeForceEOTDemage(const AttributedString& changed, Range range, bool forceEOTDemage);
    // One attribute over the range without digging (null removes it), with damage and undo.
    void applyAttributeShallowValueRange(const QString& key, const ObjectRef& value, Range range);

    // The whole text replaced, undoably.
    void setStringWithUndo(const AttributedString& text);
    // Raw: without undo, damage or notice; callers restore the end-of-text character.
    void setString(const AttributedString& text);
    // Raw: all but the last character deleted (when there are at least two).
    void clearString();
    // The live text: changes made to it bypass undo, damage and clients.
    AttributedString& skankyGetMutableAttributedString() { return *text_; }
    const AttributedString& attributedString() const { return *text_; }
    const Ref<AttributedString>& text() const { return text_; }

    // ---- Queries

    QString getString() const override { return text_->string(); }
    std::uint64_t length() const override { return text_->length(); }
    char16_t getCharacterAtIndex(std::uint64_t index) const override;
    QString substringWithRange(Range range) const override;
    Ref<AttributedString> attributedSubstringFromRange(Range range) const;
    AttributedString::Attributes attributesAtIndex(std::uint64_t index) const;
    // The end-of-text character left out.
    Range getWordRangeAtOffset(std::uint64_t offset) const override;
    Range getParagraphRangeAtOffset(std::uint64_t offset) const override;
    Range extendRangeToParagraphBounderies(Range range) const override;
    Range extendRangeToPageStyleRangeBounderies(Range range) const;
    Range extendRangeToSectionBounderies(Range range) const;
    Range getTableRangeAtOffset(std::uint64_t offset) const;
    Range getAutotitleRangeAtOffset(std::uint64_t offset) const;
    Range getQuantizedRangeForOffsetForward(std::uint64_t offset, bool forward) const override;
    Range quantizeCharacterOffsetToRange(std::uint64_t offset) const override;
    TQCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(TQCharacterEdge edge,
                                                               bool dontTrailParagraphEnd) const override;
    Ref<const TQEffectiveSectionAttributes> effectiveSectionAttributesAt(std::uint64_t offset) const;
    Ref<const TQEffectivePageAttributes> effectivePageAttributesAt(std::uint64_t offset) const;

private:
    // The undoable primitives; each brackets itself and registers its inverse.
    void insertAttributedCharactersInLocationDoDemageExtendOverParagraph(const AttributedString& characters,
                                                                         std::uint64_t offset, bool doDemage,
                                                                         bool extendOverParagraph);
    void removeCharactersInRangeDoDemageExtendOverParagraph(Range range, bool doDemage, bool extendOverParagraph);
    void replaceEOTStringDoDemage(const AttributedString& eot, bool doDemage);
    void setStringWithUndoPrimitive(const AttributedString& text);

    // After an insertion or removal at the junction: the paragraph, section and page range that
    // continue past it take the values of the text before it.
    void patchRangingAttributesStartingFromRemoveTrailingFloaters(std::uint64_t offset, bool removeTrailingFloaters);
    // The end-of-text character takes the attributes of the last paragraph (or keeps its own when
    // that paragraph is empty); dropSectionTag removes its section tag. Nothing when the text does
    // not end with one.
    void synchronizeEOTForceDemage(bool dropSectionTag, bool forceDemage);
    // Replaces the range by the copy (remove and insert, both damaged, not widened).
    void putBack(const AttributedString& copy, Range range);

    // Registers the inverse on the undo manager, when there is one.
    template <class Action>
    void registerUndo(Action action);

    Ref<AttributedString> text_;
    bool hasPageAndSection_;
    bool insideTable_;
    bool shouldRemoveEOTWhenDetaching_ = false;
    TQTextDemage demage_;
    TQUndoManager* undoManager_;  // not retained
    std::int64_t modificationNestingLevel_ = 0;
    // Null entries are clients unregistered while the clients were being told.
    std::vector<TQStringClient*> clients_;
    int notifying_ = 0;
    Ref<Dictionary> cookies_;
    // What the undo actions hold: expires with the string.
    std::shared_ptr<TQString*> life_;
};

}  // namespace kavrit
