/*
 * Edits a mutable attributed string in undoable steps and tells the registered clients which
 * stretch has to be laid out again. Most edits copy the affected range, change the copy and put it
 * back through the remove and insert primitives. The larger ones then repair the paragraph,
 * section and page attributes after the junction and bring the end-of-text character into line
 * with the text before it. A primitive opens a modification bracket, registers its inverse and
 * adds to one shared damage record; closing the outermost bracket hands that record to the clients
 * once. Plain setters such as setString, clearString, attach and detach go around both undo and
 * damage.
 */
#include "model/strings/TQString.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQAutotitleLevels.h"
#include "model/strings/TQFlattening.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQModelTrackChangesStringAdditions.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQRangingAttributes.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQSADeepAttributeApplication.h"
#include "model/strings/TQSADeepAttributeCollection.h"
#include "model/strings/TQSAList.h"
#include "model/strings/TQStringBoundaries.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAttributesChange.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQTable.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/ScopeGuard.h"

#include <algorithm>

namespace kavrit {

namespace {

// Used where a repair has to look at paragraphs, sections and page ranges alike. Packing of
// deletions falls back to the paragraph mask alone when the string has no pages and sections.
constexpr std::uint32_t kAllRangingUnits = kTQParagraphBreakMask | kTQSectionBreakMask | kTQPageRangeBreakMask;

char16_t unitAt(const AttributedString& text, std::uint64_t i) { return text.unitAtIndex(i); }

bool isParagraphBreak(char16_t c) { return TQUDBCharacterIsParagraphBreak(c); }

// Builds the one-unit string that replaceEOTStringDoDemage expects, carrying the given attributes.
// The callers strip inline attributes first, so that no note or table ends up on the end-of-text
// character.
AttributedString endOfText(const Ref<Dictionary>& attributes) {
    return AttributedString(QString(QChar(TQEndOfTextCharacter)), attributes);
}

}  // namespace

// The text is held by reference, not copied, so edits show through every other reference to it; a
// null text becomes an empty one. The life token holds this object's address and dies with it,
// which is how undo steps find out that the string is gone.
TQString::TQString(Ref<AttributedString> text, TQUndoManager* undoManager, bool hasPageAndSection, bool insideTable)
    : text_(text ? std::move(text) : AttributedString::make()), hasPageAndSection_(hasPageAndSection),
      insideTable_(insideTable), undoManager_(undoManager), life_(std::make_shared<TQString*>(this)) {}

TQString::~TQString() = default;

// Copies the text first, so edits made here never reach the caller's string. The wrapping and
// attaching factories below share the caller's object instead.
Ref<TQString> TQString::withTextString(const AttributedString& text, TQUndoManager* undoManager, bool hasPageAndSection,
                                       bool insideTable) {
    return makeRef<TQString>(makeRef<AttributedString>(text), undoManager, hasPageAndSection, insideTable);
}

Ref<TQString> TQString::withInsideTable(bool insideTable) {
    return makeRef<TQString>(AttributedString::make(), nullptr, false, insideTable);
}

// Lends a caller's text to this class for editing. The text must not be null, because it is read
// before the constructor could replace it.
Ref<TQString> TQString::byWrappingMutableAttributedString(Ref<AttributedString> text, bool insideTable) {
    const bool append = !hasEOT(*text);
    if (append)
        text->replaceCharactersInRangeWithString(Range{text->length(), 0}, QString(QChar(TQEndOfTextCharacter)));
    Ref<TQString> string = makeRef<TQString>(std::move(text), nullptr, false, insideTable);
    // Remembers whether the end-of-text character was added here. Wrapping "abc" makes a text of
    // four units, and detaching gives "abc" back; a text that already ended with the character
    // keeps it on detaching.
    string->shouldRemoveEOTWhenDetaching_ = append;
    return string;
}

// Takes the text as it stands and adds no end-of-text character. A cell's text may lack one, and
// synchronizeEOTForceDemage checks for that before it touches the last character.
Ref<TQString> TQString::byAttachingMutableAttributedString(Ref<AttributedString> text, bool insideTable) {
    return makeRef<TQString>(std::move(text), nullptr, false, insideTable);
}

// Swaps the text without an undo step and without damage, so no client hears of it. The cached
// counts belong to the old text and have to go.
void TQString::attachMutableAttributedString(Ref<AttributedString> text) {
    text_ = text ? std::move(text) : AttributedString::make();
    invalidateStatisticsCache();
}

Ref<AttributedString> TQString::detachMutableAttributedString() {
    // The last unit is cut only when wrapping added it. The flag is cleared right after, so a
    // second detach does not cut a real character, and an empty text is left behind so that the
    // object never holds a null one.
    if (shouldRemoveEOTWhenDetaching_ && text_->length() > 0)
        text_->deleteCharactersInRange(Range{text_->length() - 1, 1});
    shouldRemoveEOTWhenDetaching_ = false;
    return std::exchange(text_, AttributedString::make());
}

// The dictionary is made at the first cookie, so a string without cookies carries none and
// cookieForKey answers null.
void TQString::setCookieForKey(ObjectRef cookie, const QString& key) {
    if (!cookies_) cookies_ = Dictionary::make();
    cookies_->setObjectForKey(std::move(cookie), key);
}

ObjectRef TQString::cookieForKey(const QString& key) const { return cookies_ ? cookies_->objectForKey(key) : nullptr; }

// Records the inverse of a primitive. The inverse itself runs a primitive, which registers in its
// turn, and so undoing yields the redo step. Without an undo manager nothing is recorded and the
// edit goes ahead all the same.
template <class Action>
void TQString::registerUndo(Action action) {
    if (!undoManager_) return;
    UndoManager* manager = undoManager_->willChange();
    // The step may outlive the string. It therefore captures a weak reference to the life token,
    // not the string itself, and does nothing once the token is gone.
    const std::weak_ptr<TQString*> life = life_;
    manager->registerUndoWithTarget(this, [life, action = std::move(action)] {
        if (const std::shared_ptr<TQString*> alive = life.lock()) action(**alive);
    });
}

// ---- Modification bracket and clients

void TQString::startModification() {
    // Only the outermost bracket starts a fresh damage record. Nested brackets add to the same
    // one, which lets a composite edit made of many primitives be told as a single change.
    if (modificationNestingLevel_ == 0) demage_.clear();
    // Every change of the text opens a modification first: the counts are taken again after it.
    invalidateStatisticsCache();
    ++modificationNestingLevel_;
}

void TQString::endModification() {
    // An end without a start is logged and the level set back to zero, so that the next start
    // counts as outermost again and clears the damage.
    if (modificationNestingLevel_ < 1) {
        TQLog_imp(1, QStringLiteral("Ilegal modification nesting"));
        modificationNestingLevel_ = 0;
        return;
    }
    // The level is lowered before anything else is tested, so every end balances its start even
    // when there is nothing to tell. Clients are reached only at level zero, with damage recorded
    // and at least one client registered.
    if (--modificationNestingLevel_ != 0 || demage_.isClear() || clients_.empty()) return;
    // A copy is taken because a client may edit the string while being told. That would open a new
    // outermost bracket and clear the shared record under the loop.
    const TQTextModelDemage demage = demage_.getDemage();
    // While this count is above zero, unregisterClient only blanks its slot. Erasing would shift
    // later clients under the running loop. The guard sweeps the blank slots once the last of the
    // possibly nested notifications ends, even when a client throws.
    ++notifying_;
    const ScopeExit done([this] {
        if (--notifying_ == 0) std::erase(clients_, nullptr);
    });
    // Clients registered while the damage is told are told from the next one on.
    const std::size_t count = clients_.size();
    // Walks by index, since a client that registers another one may make the vector reallocate and
    // would invalidate iterators. A slot blanked meanwhile is skipped.
    for (std::size_t i = 0; i < count; ++i)
        if (TQStringClient* client = clients_[i]) client->tqStringClientStringChangedDemage(*this, demage);
}

// The pointer is not owned, so a client has to unregister before it is destroyed. Registering the
// same client twice makes it told twice, and each unregistering takes away one entry.
void TQString::registerClient(TQStringClient* client) {
    if (client) clients_.push_back(client);
}

void TQString::unregisterClient(TQStringClient* client) {
    const auto found = std::find(clients_.begin(), clients_.end(), client);
    // The null test matters during a notification, when blanked slots are in the list and a null
    // client would be found among them.
    if (found == clients_.end() || !client) return;
    if (notifying_ > 0)
        *found = nullptr;
    else
        clients_.erase(found);
}

// Passes the flush request to the clients with the same blanking and sweeping of slots as
// endModification. It opens no bracket and records neither damage nor undo.
void TQString::flushChangesWithoutUndo() {
    ++notifying_;
    const ScopeExit done([this] {
        if (--notifying_ == 0) std::erase(clients_, nullptr);
    });
    const std::size_t count = clients_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (TQStringClient* client = clients_[i]) client->tqStringClientflushChangesWithoutUndo(*this);
}

// Asks for a new layout of unchanged text, so it records damage but no undo step. With an empty
// range or an empty text it records the range {0, 0}, the same one noteChanged uses when every
// line is to change.
void TQString::demageRenderingAtRange(Range range) {
    const TQModificationScope<TQString> bracket(*this);
    const std::uint64_t length = text_->length();
    if (range.length == 0 || length == 0) {
        demage_.changeInRange(Range{0, 0});
        return;
    }
    const AttributedString& text = *text_;
    const std::uint64_t start = ::kavrit::getParagraphRangeAtOffset(text, range.location, false).location;
    // Looks at the character just after the range, held back to the last one of the text. A range
    // that ends right behind a paragraph break therefore pulls in the next paragraph as well.
    const Range last = ::kavrit::getParagraphRangeAtOffset(text, std::min(range.end(), length - 1), false);
    // Keeps the end from falling before the start, since the subtraction below is unsigned and
    // would wrap round to a huge length.
    const std::uint64_t end = std::max(last.end(), start);
    demage_.changeInRange(Range{start, end - start});
}

namespace {

// The character of the text whose line lays the note's reference out: the note's own character,
// or the table character of the row whose cell (at any depth) holds it; kNotFound when neither.
std::uint64_t noteReferenceCharacter(const AttributedString& text, const Object* note) {
    // Notes are compared by identity, not by content, because two notes may read alike. A note
    // standing directly in the text is looked for before any table is opened.
    for (std::uint64_t at = text.indexOfUnit(TQNoteCharacter); at != kNotFound;
         at = text.indexOfUnit(TQNoteCharacter, at + 1))
        if (text.attributesAtIndex(at)->rawObjectForKey(kInlineNoteKey) == note) return at;
    // Searches the cells by recursion, so a note in a table within a table is still answered with
    // the character of the outermost table, the one that lies in this text.
    for (std::uint64_t at = text.indexOfUnit(TQTableCharacter); at != kNotFound;
         at = text.indexOfUnit(TQTableCharacter, at + 1))
        if (const auto* table = text.attributesAtIndex(at)->valueForKey<TQTable>(kInlineTableKey))
            for (const Ref<const TQTableCell>& cell : table->cells())
                if (cell->contents() && noteReferenceCharacter(*cell->contents(), note) != kNotFound) return at;
    return kNotFound;
}

}  // namespace

void TQString::noteChanged(const Object* note) {
    const TQModificationScope<TQString> bracket(*this);
    // A footnote or bottom note is laid out with the line of its reference (in a table cell, the
    // row's line): that character is the damage. Endnotes are laid out after the text, so the
    // end-of-text character is. A note found nowhere here changes every line.
    const auto* changed = dynamic_cast<const TQNote*>(note);
    // The empty range stays in place when the object is not a note, has no stream, or is not
    // found. It is the value that stands for a change of every line.
    Range damage{0, 0};
    const std::uint64_t length = text_->length();
    if (changed && changed->stream() && length > 0) {
        const std::uint64_t at = noteReferenceCharacter(*text_, note);
        // In a text of 10 units an endnote damages {9, 1}, the end-of-text character, wherever its
        // reference stands. Another note whose reference is at 4 damages {4, 1}.
        if (at != kNotFound) damage = changed->stream()->notePosition() == 2 ? Range{length - 1, 1} : Range{at, 1};
    }
    demage_.changeInRange(damage);
}

void TQString::demageRange(Range range) {
    const TQModificationScope<TQString> bracket(*this);
    // The step is its own inverse: undoing an edit bracketed with it marks the same range again,
    // and so does redoing.
    registerUndo([range](TQString& s) { s.demageRange(range); });
    demage_.changeInRange(range);
}

// ---- Primitives

void TQString::insertAttributedCharactersInLocationDoDemageExtendOverParagraph(const AttributedString& characters,
                                                                               std::uint64_t offset, bool doDemage,
                                                                               bool extendOverParagraph) {
    const TQModificationScope<TQString> bracket(*this);
    const std::uint64_t n = characters.length();
    // The inverse needs only the place and the length, since the inserted text can be read back
    // from the string when the undo runs. Both flags travel along, so that the redo records damage
    // in the same way.
    registerUndo([offset, n, doDemage, extendOverParagraph](TQString& s) {
        s.removeCharactersInRangeDoDemageExtendOverParagraph(Range{offset, n}, doDemage, extendOverParagraph);
    });
    // Damage is worked out before the text changes, because the ranges are in offsets of the old
    // text and the delta tells how far what follows will move.
    if (doDemage) {
        const AttributedString& text = *text_;
        const bool startsParagraph = offset == 0 || isParagraphBreak(unitAt(text, offset - 1));
        const auto delta = static_cast<std::int64_t>(n);
        // Whole paragraphs inserted at the start of a paragraph leave the existing ones untouched.
        // Inserting three units that end in a break at offset 0 thus damages {0, 0} with delta 3.
        // Any other insertion changes the paragraph it lands in, and that whole paragraph is
        // damaged.
        if (n > 0 && startsParagraph && isParagraphBreak(characters.unitAtIndex(n - 1)))
            demage_.insertInRangeDelta(Range{offset, 0}, delta);
        else
            demage_.insertInRangeDelta(::kavrit::getParagraphRangeAtOffset(text, offset, true), delta);
    }
    text_->insertAttributedStringAtIndex(characters, offset);
}

void TQString::removeCharactersInRangeDoDemageExtendOverParagraph(Range range, bool doDemage,
                                                                  bool extendOverParagraph) {
    const TQModificationScope<TQString> bracket(*this);
    // The removed text is copied out before the deletion, as the undo step needs both its
    // characters and its attributes. Its caches are cleared so that the undo stack does not keep
    // them alive.
    const Ref<const AttributedString> removed = text_->attributedSubstringFromRange(range);
    clearCachesInAttributes(*removed);
    registerUndo([removed, offset = range.location, doDemage, extendOverParagraph](TQString& s) {
        s.insertAttributedCharactersInLocationDoDemageExtendOverParagraph(*removed, offset, doDemage,
                                                                          extendOverParagraph);
    });
    if (doDemage) {
        // The range is widened on the text as it is before the deletion. When the widened range
        // ends where the removed one does, nothing of the paragraph is left behind the cut, and
        // one more unit reaches into the paragraph that follows.
        Range widened = ::kavrit::extendRangeToParagraphBounderies(*text_, range, true);
        // The paragraph that follows joins the shortened one.
        if (extendOverParagraph && widened.end() == range.end() && widened.end() < text_->length()) ++widened.length;
        // The delta is negative and counts only the removed units, not the widened range: removing
        // 2 units out of a paragraph of 9 damages the whole paragraph with delta -2.
        demage_.removeInRangeDelta(widened, -static_cast<std::int64_t>(range.length));
    }
    text_->deleteCharactersInRange(range);
}

void TQString::replaceEOTStringDoDemage(const AttributedString& eot, bool doDemage) {
    // A string of another length is logged but still put in.
    if (eot.length() != 1) TQLog_imp(1, QStringLiteral("Should replace only EOT"));
    const TQModificationScope<TQString> bracket(*this);
    const std::uint64_t length = text_->length();
    // An empty text has no last character to replace, so the range is {0, 0} and the new character
    // is simply inserted.
    const Range last = length > 0 ? Range{length - 1, 1} : Range{0, 0};
    const Ref<const AttributedString> old = text_->attributedSubstringFromRange(last);
    registerUndo([old, doDemage](TQString& s) { s.replaceEOTStringDoDemage(*old, doDemage); });
    if (doDemage) demage_.changeInRange(last);
    text_->replaceCharactersInRangeWithAttributedString(last, eot);
}

void TQString::setStringWithUndoPrimitive(const AttributedString& text) {
    const TQModificationScope<TQString> bracket(*this);
    // The undo step keeps a full copy of the old text, because the object behind text_ stays the
    // same and is overwritten in place.
    const Ref<const AttributedString> old = makeRef<AttributedString>(*text_);
    registerUndo([old](TQString& s) { s.setStringWithUndoPrimitive(*old); });
    const std::uint64_t oldLength = old->length();
    text_->setAttributedString(text);
    // Damage gathered earlier in this bracket refers to offsets of the replaced text, so it is
    // dropped and the whole old text is damaged instead. Going from 5 units to 8 records {0, 5}
    // with delta 3, and from 8 to 5 records {0, 8} with delta -3.
    demage_.clear();
    const auto delta = static_cast<std::int64_t>(text.length()) - static_cast<std::int64_t>(oldLength);
    const Range all{0, oldLength};
    if (delta > 0)
        demage_.insertInRangeDelta(all, delta);
    else if (delta < 0)
        demage_.removeInRangeDelta(all, delta);
    else
        demage_.changeInRange(all);
}

// Replaces the range by the copy, which may be shorter or longer. The bracket joins both
// primitives into one notification. Undo reverses them last one first, so the new text is taken
// out before the old one returns to the same place. Attributes around the range are not repaired
// here; that is left to the callers.
void TQString::putBack(const AttributedString& copy, Range range) {
    const TQModificationScope<TQString> bracket(*this);
    if (range.length > 0) removeCharactersInRangeDoDemageExtendOverParagraph(range, true, false);
    insertAttributedCharactersInLocationDoDemageExtendOverParagraph(copy, range.location, true, false);
}

// ---- Composite steps

void TQString::patchRangingAttributesStartingFromRemoveTrailingFloaters(std::uint64_t offset,
                                                                        bool removeTrailingFloaters) {
    const std::uint64_t length = text_->length();
    // There is no junction at the very start of the text, and at its end there is nothing behind
    // the junction to repair.
    if (offset == 0 || offset >= length) return;
    // Asks how far behind the junction the paragraph, section and page attributes may need repair,
    // so that just this stretch is rewritten and damaged. When floating elements have to go, the
    // stretch grows to the end of the page range that holds the offset.
    std::uint64_t end = rangingAttributesRepairEndAt(*text_, offset, kAllRangingUnits);
    if (removeTrailingFloaters)
        end = std::max(end, ::kavrit::extendRangeToPageStyleRangeBounderies(*text_, Range{offset, 0}).end());
    if (end <= offset) return;
    // The copy starts one character early, so that the repair sees the text before the junction.
    const Ref<AttributedString> copy = text_->attributedSubstringFromRange(Range{offset - 1, end - offset + 1});
    // Leaves out the borrowed first character. For offset 5 and end 9 the copy covers {4, 5}, the
    // changed part is {1, 4} in the copy, and that part goes back to {5, 4}.
    const Range changed{1, copy->length() - 1};
    if (removeTrailingFloaters) removeFloatingElementsFromRange(*copy, changed);
    // Starts at index 1, the junction itself. The character at index 0 serves as context and is
    // neither changed nor put back.
    fixRangingAttributesAtPossibleBreakCharacters(*copy, 1, kAllRangingUnits);
    putBack(*copy->attributedSubstringFromRange(changed), Range{offset, end - offset});
}

// Gives the end-of-text character the attributes that follow from the text before it. It builds
// two dictionaries, the character's own and the one of its predecessor, strips from each what the
// other is to decide, and then merges them.
void TQString::synchronizeEOTForceDemage(bool dropSectionTag, bool forceDemage) {
    const std::uint64_t length = text_->length();
    // A text made of the end-of-text character alone has no predecessor to follow. It is still
    // looked at when a section tag has to be dropped.
    if (length == 0 || (!dropSectionTag && length < 2)) return;
    // A text without its end-of-text character (a cell's text before it is wrapped) keeps its last
    // character.
    if (!TQUDB_IsEOT(unitAt(*text_, length - 1))) return;
    const AttributedString::Attributes current = text_->attributesAtIndex(length - 1);
    const auto eot = makeRef<Dictionary>(*current);
    Ref<Dictionary> previous;
    char16_t before = 0;  // none: not a break
    // Without a predecessor the character is compared with its own attributes less the section
    // tag, so the merge below brings in nothing new.
    if (length < 2) {
        previous = makeRef<Dictionary>(*eot);
        previous->removeObjectForKey(kSectionTagKey);
    } else {
        previous = makeRef<Dictionary>(*text_->attributesAtIndex(length - 2));
        before = unitAt(*text_, length - 2);
    }
    // Inline attributes such as a table or a note belong to the one character that carries them
    // and must not spread to the end-of-text character.
    removeInlineAttributes(*previous, true);

    if (before == 0 || !isParagraphBreak(before)) {
        // The last paragraph has text: the end-of-text character takes its attributes.
        removeParagraphAttributes(*eot);
        removeListAttributes(*eot);
        removeSectionAttributes(*eot);
        removePageAttributes(*eot);
        removeCharacterAttributes(*eot);
    } else {
        // The last paragraph is empty: the end-of-text character keeps its own.
        removeParagraphAttributes(*previous);
        removeCharacterAttributes(*previous);
        // When both have a list level, the empty last paragraph keeps its own level and takes the
        // other list attributes from the paragraph before. Otherwise nothing of the list is handed
        // on.
        if (previous->containsKey(kListLevel) && eot->containsKey(kListLevel)) {
            previous->removeObjectForKey(kListLevel);
            removeAllListAttributesExceptLevel(*eot);
        } else {
            removeListAttributes(*previous);
        }
        // Behind a section break the empty last paragraph opens a section of its own, so it keeps
        // its section attributes. It keeps its page attributes only when that break also starts a
        // new page style range; otherwise it takes those of the text before.
        if (TQUDB_IsSectionBreak(before)) {
            // A tag equal to the one of the section before is taken off, so that the new last
            // section does not pass for a second section with the same tag.
            if (!dropSectionTag &&
                TQObjectsOrNilsEqual(eot->objectForKey(kSectionTagKey), previous->objectForKey(kSectionTagKey)))
                eot->removeObjectForKey(kSectionTagKey);
            removeSectionAttributes(*previous);
            if (before == TQPageStyleBreakCharacter)
                removePageAttributes(*previous);
            else
                removePageAttributes(*eot);
        } else {
            removeSectionAttributes(*eot);
            removePageAttributes(*eot);
        }
    }
    if (dropSectionTag) eot->removeObjectForKey(kSectionTagKey);
    // Entries of the predecessor win over the character's own, which is why every group the
    // character is to keep had to be removed from the predecessor first.
    eot->addEntriesFromDictionary(*previous);
    // An unchanged character is left alone, which spares an undo step and a notification. The unit
    // is compared too, so that another character accepted as end of text is replaced by the usual
    // one.
    if (!forceDemage && unitAt(*text_, length - 1) == TQEndOfTextCharacter && eot->isEqual(*current)) return;
    replaceEOTStringDoDemage(endOfText(eot), forceDemage);
}

// ---- Edits

void TQString::rawInsertAttributedCharactersRange(const AttributedString& characters, Range range) {
    TQRaiseIfRangeOutsideString(*text_, range, "rawInsertAttributedCharacters:range:");
    putBack(characters, range);
}

void TQString::insertCharactersAtOffset(const QString& characters, std::uint64_t offset) {
    TQRaiseIfRangeOutsideString(*text_, Range{offset, 0}, "insertCharacters:atOffset:");
    const std::uint64_t length = text_->length();
    // Plain characters take the character attributes of the character now at the offset, the one
    // they will push back. At the end of the text that is the last character. Paragraph, section,
    // page and inline attributes are stripped and settled by the attributed insertion.
    auto attributes =
        length > 0 ? makeRef<Dictionary>(*text_->attributesAtIndex(std::min(offset, length - 1))) : Dictionary::make();
    removeNonCharacterAttributes(*attributes, false);
    insertAttributedCharactersOffset(AttributedString(characters, attributes), offset);
}

// Fits a text into its new surroundings before inserting it. Pieces of the text that join an
// existing paragraph, section or page range take over its attributes, while units the text brings
// complete may keep their own.
void TQString::insertAttributedCharactersOffset(const AttributedString& characters, std::uint64_t offset,
                                                const TQInsertionOptions& options) {
    TQRaiseIfRangeOutsideString(*text_, Range{offset, 0},
                                "insertAttributedCharacters:offset:respectRangingAttributes:virtualBreakSpec:");
    const std::uint64_t n = characters.length();
    if (n == 0) return;
    // Works on a copy, since the caller's text is const and the fitting below rewrites its
    // attributes.
    const auto inserted = makeRef<AttributedString>(characters);
    const Range whole{0, n};
    if (options.changeAuthor) {
        // The inserted text brings no tracked changes of its own: it is one new insertion.
        deepRemoveAttributes(*inserted, allTrackChangesAttributes(), whole, false,
                             {.digInTables = !insideTable_, .autotitleFlow = options.autotitleSetup});
        inserted->addAttributeValueRange(kCharacterInsertionKey,
                                         makeRef<TQCharacterInsertionDeletion>(TQCharacterInsertion, options.isReplace,
                                                                               options.changeAuthor,
                                                                               TQCurrentTimeStamp()),
                                         whole);
    }
    const std::uint64_t length = text_->length();
    const Ref<const Dictionary> at =
        length > 0 ? text_->attributesAtIndex(std::min(offset, length - 1)) : AttributedString::emptyAttributes();
    // The virtual breaks let a caller have the text treated as though it held breaks of those
    // kinds, even when its characters show none.
    const std::uint16_t breaks = scanForBreaks(*inserted) | options.virtualBreakSpec;
    const bool respect = options.respectRangingAttributes && breaks != 0;
    bool trailingFloaters = false;

    // A text without breaks, or one whose ranging attributes are not to be respected, takes on
    // those of the place it goes to. A page style break still leads into the section and page
    // handling below.
    if (!respect) matchRangingAttributesWithDict(*inserted, *at);
    if (respect || (breaks & kTQBreakPageStyle)) {
        const AttributedString& text = *inserted;
        // The start of the text counts as standing behind a page style break, the strongest kind,
        // so text inserted at offset 0 has no earlier page range to join.
        const char16_t before = offset > 0 ? unitAt(*text_, offset - 1) : TQPageStyleBreakCharacter;
        if (breaks & kTQBreakSection) {
            // The text brings no second bibliography section.
            const Range kept = verifySectionTagUniqueness(*inserted, TQBibliographySectionTag);
            if (!kept.isNotFound() && !rangeOfSectionWithTag(*text_, TQBibliographySectionTag).isNotFound())
                inserted->removeAttributeRange(kSectionTagKey, kept);
        }
        const Ref<Dictionary> page = dictionaryByExtractingPageRangingAttributes(*at);
        if (!(breaks & kTQBreakPageStyle)) {
            matchPageRangingAttributesWithDictRange(*inserted, *page, whole);
        } else {
            // Goes through the page ranges of the inserted text. The first one joins the range it
            // lands in, unless it starts at a page style break. A range closed by its own break is
            // complete and has its floating elements duplicated. An open last range runs into the
            // text behind it and gives its floating elements up.
            for (std::uint64_t start = 0; start < n;) {
                const std::uint64_t end = findPageRangeEnd(text, start);
                const Range range{start, end - start};
                if (start == 0 && before != TQPageStyleBreakCharacter)
                    matchPageRangingAttributesWithDictRange(*inserted, *page, range);
                else if (TQUDB_IsPageStyleBreak(unitAt(text, end - 1)))
                    duplicateFloatingElementsOnRange(*inserted, range);
                else
                    removeFloatingElementsFromRange(*inserted, range);
                start = end;
            }
            // When the text ends with a page style break, what follows it becomes a separate page
            // range, and the repair after the insertion has to take the floating elements off it.
            trailingFloaters = TQUDB_IsPageStyleBreak(unitAt(text, n - 1));
        }
        const Ref<Dictionary> section = dictionaryByExtractingSectionRangingAttributes(*at);
        // Without a section break the whole text belongs to the section around it. With one, just
        // the part up to the first break does, and only when something of that section stands
        // before it.
        if (!(breaks & kTQBreakSection))
            matchSectionRangingAttributesWithDictRange(*inserted, *section, whole);
        else if (!TQUDB_IsSectionBreak(before))
            matchSectionRangingAttributesWithDictRange(*inserted, *section, Range{0, findSectionEnd(text, 0)});
        // Inserting a text such as "x", a break and "y" in the middle of a paragraph gives the
        // first two units that paragraph's attributes. The end of the text and what follows it are
        // settled by the repair from the junction on.
        if (!isParagraphBreak(before))
            matchParagraphRangingAttributesWithDictRange(
                *inserted, *dictionaryByExtractingParagraphRangingAttributes(*at), Range{0, findParagraphEnd(text, 0)});
    }

    const TQModificationScope<TQString> bracket(*this);
    // The order counts: the text goes in first, then its insertion record is merged with those of
    // the neighbours, then the attributes are repaired from the end of the insertion on. The
    // end-of-text character comes last because it follows the repaired text.
    insertAttributedCharactersInLocationDoDemageExtendOverParagraph(*inserted, offset, true, true);
    if (options.changeAuthor)
        patchCharacterInsertionDeletionAroundRangeChangeKey(Range{offset, n}, kCharacterInsertionKey);
    patchRangingAttributesStartingFromRemoveTrailingFloaters(offset + n, trailingFloaters);
    synchronizeEOTForceDemage(false, false);
}

Range TQString::removeCharactersInRange(Range range, const Ref<const TQChangeAuthor>& changeAuthor, bool hideDeletions,
                                        bool isReplace) {
    return removeCharactersInRange(
        range, {.changeAuthor = changeAuthor, .hideDeletions = hideDeletions, .isReplace = isReplace});
}

// Answers where the range lies afterwards: an empty range at its start for a plain removal, or the
// stretch that remains when the removal is tracked as a deletion.
Range TQString::removeCharactersInRange(Range range, const TQRemovalOptions& options) {
    TQRaiseIfRangeOutsideString(*text_, range, "removeCharactersInRange:changeAuthor:hideDeletions:isReplace:");
    const std::uint64_t p = range.location, n = range.length, length = text_->length();
    if (n == 0) return Range{p, 0};
    const AttributedString& text = *text_;
    // The whole content of a tagged last section goes: so does its tag.
    const bool dropSectionTag =
        length >= 2 && p + n == length - 1 && (p == 0 || TQUDB_IsSectionBreak(unitAt(text, p - 1))) &&
        !TQUDB_IsSectionBreak(unitAt(text, p + n - 1)) && text_->attributeAtIndex(kSectionTagKey, length - 1);
    // With an author the text mostly stays and is marked as deleted, so that path does its own
    // bracketing and repair.
    if (options.changeAuthor) return removeTrackedCharactersInRange(range, options, dropSectionTag);
    const TQModificationScope<TQString> bracket(*this);
    // All but the end-of-text character goes. The attributes of the first character are read
    // before the removal, since they are gone afterwards, and the replacement adds no damage
    // because the removal has already recorded it.
    if (p == 0 && n == length - 1) {
        // Emptied: the end-of-text character keeps the first paragraph's attributes.
        auto first = makeRef<Dictionary>(*text_->attributesAtIndex(0));
        removeInlineAttributes(*first, true);
        if (dropSectionTag) first->removeObjectForKey(kSectionTagKey);
        removeCharactersInRangeDoDemageExtendOverParagraph(range, true, true);
        replaceEOTStringDoDemage(endOfText(first), false);
        return Range{0, 0};
    }
    removeCharactersInRangeDoDemageExtendOverParagraph(range, true, true);
    // What followed the removed range now continues the paragraph before it, so attributes are
    // repaired from the cut on before the end-of-text character is compared with its new
    // predecessor.
    patchRangingAttributesStartingFromRemoveTrailingFloaters(p, false);
    synchronizeEOTForceDemage(dropSectionTag, false);
    return Range{p, 0};
}

// Gives the copy an attribute change works on. An empty range stands for typing at the end of the
// text, and the copy is then the end-of-text character itself. An empty range elsewhere is logged
// and answered in the same way.
Ref<AttributedString> TQString::copyEffectedRangeForRange(Range range) const {
    const std::uint64_t length = text_->length();
    if (range.length > 0) return text_->attributedSubstringFromRange(range);
    if (length == 0 || range.location != length - 1)
        TQLog_imp(1, QStringLiteral("copyEffectedRangeForRange: zero range but not on EOT"));
    return text_->attributedSubstringFromRange(length > 0 ? Range{length - 1, 1} : Range{0, 0});
}

// The counterpart of copyEffectedRangeForRange, to be called with the same range. An empty range
// means that the changed copy is an end-of-text character, which replaces the last one.
void TQString::applyEffectedRangeForRangeForceEOTDemage(const AttributedString& changed, Range range,
                                                        bool forceEOTDemage) {
    if (range.length == 0) {
        replaceEOTStringDoDemage(changed, true);
        return;
    }
    TQRaiseIfRangeOutsideString(*text_, range, "applyEffectedRange:forRange:forceEOTDemage:");
    const TQModificationScope<TQString> bracket(*this);
    putBack(changed, range);
    // The range may reach up to the end-of-text character, whose attributes follow those of the
    // character before it, so it is synchronized after every such change.
    synchronizeEOTForceDemage(false, forceEOTDemage);
}

// Sets or, for a null value, removes one attribute over the range without entering the texts held
// in it. It goes through putBack, so it can be undone, but it repairs nothing around the range.
// The merging of change records relies on it.
void TQString::applyAttributeShallowValueRange(const QString& key, const ObjectRef& value, Range range) {
    const Ref<AttributedString> copy = text_->attributedSubstringFromRange(range);
    const Range whole{0, copy->length()};
    if (value)
        copy->addAttributeValueRange(key, value, whole);
    else
        copy->removeAttributeRange(key, whole);
    putBack(*copy, range);
}

// ---- Tracked insertion and deletion

namespace {

// Past the end of the text the answer is null, so callers may ask for the neighbour of the last
// character. The pointer is borrowed from the text and must be kept in a Ref across an edit.
const TQCharacterInsertionDeletion* recordAt(const AttributedString& s, std::uint64_t i, const QString& key) {
    return i < s.length() ? s.attributesAtIndex(i)->valueForKey<TQCharacterInsertionDeletion>(key) : nullptr;
}

// A record without an author matches none, not even another one without an author.
bool sameAuthor(const TQCharacterInsertionDeletion& a, const TQCharacterInsertionDeletion& b) {
    return a.author() && b.author() && a.author()->isEqual(*b.author());
}

// A neighbouring record that merges with the new one.
bool isPartner(const TQCharacterInsertionDeletion* neighbour, const TQCharacterInsertionDeletion* record,
               bool deletion) {
    // Equal records are already one and need no merging. For deletions a replace record on either
    // side prevents the merge, while insertions merge whatever their replace flag.
    if (!neighbour || !record || neighbour->isEqual(*record) || !sameAuthor(*neighbour, *record)) return false;
    return !deletion || (!neighbour->isReplace() && !record->isReplace());
}

// The run of the record at offset grown, backwards or forwards, over the neighbouring runs whose
// records are of the same author; for deletions replace and packed records are not joined, so a
// replace deletion never merges.
Range extendOverAuthorRuns(const AttributedString& s, std::uint64_t offset, const QString& key, bool backwards,
                           bool deletion) {
    const TQCharacterInsertionDeletion* start = recordAt(s, offset, key);
    Range run;
    s.attributesAtIndex(offset, &run);
    if (!start) return run;
    // Only the record decides whether a run joins. A run may differ in fonts or other attributes,
    // so the loops below take one attribute run at a time until a record of another author, or
    // none, is met.
    const auto joins = [&](std::uint64_t i) {
        const TQCharacterInsertionDeletion* r = recordAt(s, i, key);
        return r && sameAuthor(*r, *start) && (!deletion || (!r->isReplace() && !r->isHidden()));
    };
    if (backwards) {
        while (run.location > 0 && joins(run.location - 1)) {
            Range before;
            s.attributesAtIndex(run.location - 1, &before);
            run = Range{before.location, run.end() - before.location};
        }
    } else {
        while (run.end() < s.length() && joins(run.end())) {
            Range after;
            s.attributesAtIndex(run.end(), &after);
            run.length = after.end() - run.location;
        }
    }
    return run;
}

// Always a fresh copy, because the callers append to it and the contents held by a record must
// stay as they are.
Ref<AttributedString> contentsOf(const TQCharacterInsertionDeletion& record) {
    return record.contents() ? makeRef<AttributedString>(*record.contents()) : AttributedString::make();
}

// Appends the contents of the next packed text; the ranging attributes the earlier one kept for the
// text after it go onto the first character of the next.
void appendPacked(AttributedString& joined, const TQCharacterInsertionDeletion& earlier,
                  const TQCharacterInsertionDeletion& next) {
    const std::uint64_t at = joined.length();
    joined.appendAttributedString(*contentsOf(next));
    if (earlier.nextRangingAttributes() && at < joined.length())
        joined.addAttributesRange(*earlier.nextRangingAttributes(), Range{at, 1});
}

}  // namespace

// Merges the record of a freshly changed range with neighbouring records of the same author, so
// that continued typing or deleting shows as one change. The answer is where the range lies
// afterwards, which differs from the argument when packed characters were joined. Keys other than
// insertion and deletion leave everything as it is.
Range TQString::patchCharacterInsertionDeletionAroundRangeChangeKey(Range range, const QString& key) {
    const bool deletion = key == kCharacterDeletionKey;
    if (!deletion && key != kCharacterInsertionKey) return range;
    const std::uint64_t p = range.location, n = range.length, length = text_->length();
    // The four records are held by Ref, since the edits below take out the attributes that own
    // them.
    const Ref<const TQCharacterInsertionDeletion> first(recordAt(*text_, p, key));
    const Ref<const TQCharacterInsertionDeletion> last(n > 0 ? recordAt(*text_, p + n - 1, key) : nullptr);
    const Ref<const TQCharacterInsertionDeletion> before(p > 0 && first ? recordAt(*text_, p - 1, key) : nullptr);
    // The end-of-text character is never a partner: with a length of 10 and a range {5, 4}, the
    // next character at 9 is the last one and is not looked at.
    const Ref<const TQCharacterInsertionDeletion> after(last && p + n + 1 < length ? recordAt(*text_, p + n, key)
                                                                                   : nullptr);
    const bool beforePartner = isPartner(before.get(), first.get(), deletion);
    const bool afterPartner = isPartner(after.get(), last.get(), deletion);
    if (!beforePartner && !afterPartner) return range;

    // The partner before the range, or else the one after it, decides between merging plain
    // records and joining packed texts.
    const TQCharacterInsertionDeletion& deciding = beforePartner ? *before : *after;
    if (!deciding.isHidden()) {
        if (beforePartner) {
            // Normally the earlier runs take over the new record. When the record before is a
            // replace insertion, the new range takes that one instead, so the insertion stays part
            // of the replacement.
            if (!before->isReplace())
                applyAttributeShallowValueRange(key, first, extendOverAuthorRuns(*text_, p - 1, key, true, deletion));
            else
                applyAttributeShallowValueRange(key, before, range);
        }
        if (afterPartner)
            applyAttributeShallowValueRange(key, last, extendOverAuthorRuns(*text_, p + n, key, false, deletion));
        return range;
    }

    // Packed texts: the new one must be packed too, and its neighbours' placeholders are joined.
    const auto packedCharacter = [&](AttributedString& joined, const Dictionary& attributes,
                                     const TQCharacterInsertionDeletion& record, const Ref<const Dictionary>& next) {
        // Makes the single character that stands for the joined text. The attributes within the
        // joined text are repaired first, because its parts come from separate records. The new
        // record also keeps the ranging attributes meant for whatever follows the placeholder.
        if (joined.length() > 0)
            fixRangingAttributesInRangeDoPagesAndSections(joined, Range{0, joined.length()}, hasPageAndSection_);
        auto packedAttributes = makeRef<Dictionary>(attributes);
        packedAttributes->setObjectForKey(record.copyBySettingContentsNextRangingAttributes(&joined, next.get()), key);
        return AttributedString(QString(QChar(TQPackedInsertionDeletionCharacter)), packedAttributes);
    };
    const TQModificationScope<TQString> bracket(*this);
    // One new placeholder between two others turns three characters into one. This case is taken
    // on its own, because joining it with both sides in turn would use the same record twice.
    if (beforePartner && afterPartner && n == 1 && first->isHidden() && after->isHidden()) {
        const Ref<AttributedString> joined = contentsOf(*before);
        appendPacked(*joined, *before, *first);
        appendPacked(*joined, *first, *after);
        const Dictionary attributes(*text_->attributesAtIndex(p - 1));
        putBack(packedCharacter(*joined, attributes, *first, after->nextRangingAttributes()), Range{p - 1, 3});
        return Range{p - 1, 1};
    }
    Range result = range;
    // The join behind the range is made before the one in front. Both shorten the text by one, and
    // working from the back leaves the offsets of the front join valid.
    if (afterPartner && last->isHidden() && after->isHidden()) {
        const Ref<AttributedString> joined = contentsOf(*last);
        appendPacked(*joined, *last, *after);
        const Dictionary attributes(*text_->attributesAtIndex(p + n - 1));
        putBack(packedCharacter(*joined, attributes, *first, after->nextRangingAttributes()), Range{p + n - 1, 2});
    }
    if (beforePartner && first->isHidden() && before->isHidden()) {
        const Ref<AttributedString> joined = contentsOf(*before);
        appendPacked(*joined, *before, *first);
        const Dictionary attributes(*text_->attributesAtIndex(p - 1));
        putBack(packedCharacter(*joined, attributes, *first, first->nextRangingAttributes()), Range{p - 1, 2});
        // The placeholder before the range has swallowed the first character, so the range starts
        // one earlier and keeps its length: {4, 3} becomes {3, 3}.
        result = Range{p - 1, n};
    }
    return result;
}

// Marks a range as deleted instead of removing it. The work is done on a copy in two passes,
// marking and, when deletions are hidden, packing; then the copy goes back in one step.
Range TQString::removeTrackedCharactersInRange(Range range, const TQRemovalOptions& options, bool dropSectionTag) {
    const std::uint64_t p = range.location, n = range.length;
    const Ref<AttributedString> copy = text_->attributedSubstringFromRange(range);
    Ref<const TQCharacterInsertionDeletion> record;
    // The record is made at the first need and then shared, so that all runs of one removal carry
    // the same author and time and count as a single deletion.
    const auto deletionRecord = [&] {
        if (!record)
            record = makeRef<TQCharacterInsertionDeletion>(TQCharacterDeletion, options.isReplace, options.changeAuthor,
                                                           TQCurrentTimeStamp());
        return record;
    };
    for (std::uint64_t offset = 0; offset < copy->length();) {
        Range run;
        const AttributedString::Attributes attributes =
            copy->attributesAtIndexLongestEffectiveRangeInRange(offset, &run, Range{0, copy->length()});
        const auto* insertion = attributes->valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey);
        const auto* deletion = attributes->valueForKey<TQCharacterInsertionDeletion>(kCharacterDeletionKey);
        // The next run slides to the same offset after the deletion, so the loop goes on without
        // advancing. The copy may thus become shorter than the range, or even empty.
        if (insertion && insertion->author() && insertion->author()->isEqual(*options.changeAuthor)) {
            // The author's own insertion goes without a trace.
            copy->deleteCharactersInRange(run);
            continue;
        }
        if (!deletion) {
            copy->addAttributeValueRange(kCharacterDeletionKey, deletionRecord(), run);
        } else if (deletion->isHidden() && unitAt(*copy, offset) == TQPackedInsertionDeletionCharacter) {
            // A packed deletion is opened; its text is looked at again.
            const Ref<const TQCharacterInsertionDeletion> packed(deletion);
            const Ref<AttributedString> contents = contentsOf(*packed);
            copy->replaceCharactersInRangeWithAttributedString(Range{offset, 1}, *contents);
            const std::uint64_t m = contents->length();
            // The opened contents keep the record of the packed deletion, without its contents, so
            // their author and time survive until the text is looked at again.
            if (m > 0)
                copy->addAttributeValueRange(kCharacterDeletionKey, packed->copyByRemovingContents(), Range{offset, m});
            // The attributes the packed record kept for the text behind it go back onto the
            // character that now follows the opened contents.
            if (packed->nextRangingAttributes() && offset + m < copy->length())
                copy->addAttributesRange(*packed->nextRangingAttributes(), Range{offset + m, 1});
            // An earlier plain deletion of the same author is renewed with the new record, so both
            // become one. A deletion by somebody else, and a replace deletion, are left as they
            // are.
            continue;
        } else if (!deletion->isReplace() && deletion->author() && deletion->author()->isEqual(*options.changeAuthor)) {
            copy->addAttributeValueRange(kCharacterDeletionKey, deletionRecord(), run);
        }
        offset = run.end();
    }
    // Own insertions may have vanished together with their breaks, so the ranging attributes of
    // the copy are repaired to fit the text before position p.
    if (copy->length() > 0)
        fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(*copy, Range{0, copy->length()},
                                                                                 hasPageAndSection_, text_.get(), p);

    if (options.hideDeletions && copy->length() > 0) {
        // The character after the range stands in while packing, for the ranging attributes that
        // follow a packed paragraph break.
        const bool follower = p + n < text_->length();
        if (follower) copy->appendAttributedString(*text_->attributedSubstringFromRange(Range{p + n, 1}));
        // The borrowed follower is kept out of the packing range, as it is not deleted.
        const std::uint64_t end = copy->length() - (follower ? 1 : 0);
        bool packed = false;
        std::uint64_t limit = end;
        for (std::uint64_t offset = 0; offset < limit;) {
            Range run;
            const ObjectRef value = copy->attributeAtIndexLongestEffectiveRangeInRange(kCharacterDeletionKey, offset,
                                                                                       &run, Range{0, limit});
            if (!value) {
                offset = run.end();
                continue;
            }
            const std::uint64_t length = packInsertionDeletionAtRangeKeyPossibleBreakCharacters(
                *copy, run, kCharacterDeletionKey, hasPageAndSection_ ? kAllRangingUnits : kTQParagraphBreakMask);
            packed = packed || length != run.length;
            // Packing shortens the copy, and the limit and the next offset must follow. A run of 5
            // units packed into 1 lowers the limit by 4, and the walk goes on right behind the
            // packed character.
            limit -= run.length - length;
            offset = run.location + length;
        }
        // The follower is still in the document behind the range, so it has to leave the copy
        // before the copy is put back; otherwise it would appear twice.
        if (follower) copy->deleteCharactersInRange(Range{copy->length() - 1, 1});
        if (packed && copy->length() > 0)
            fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(
                *copy, Range{0, copy->length()}, hasPageAndSection_, text_.get(), p);
    }

    const TQModificationScope<TQString> bracket(*this);
    putBack(*copy, range);
    const std::uint64_t m = copy->length();
    // The new end is p plus the length of the copy, not the end of the old range: with 10 units
    // removed, 4 of them the author's own insertion and none packed, the copy has 6 and the repair
    // starts at p + 6.
    patchRangingAttributesStartingFromRemoveTrailingFloaters(p + m, false);
    // Merging comes after the copy is in place, as it reads the records of the real neighbours. An
    // empty copy leaves nothing to merge and the result is the caret position.
    const Range result =
        m > 0 ? patchCharacterInsertionDeletionAroundRangeChangeKey(Range{p, m}, kCharacterDeletionKey) : Range{p, 0};
    synchronizeEOTForceDemage(dropSectionTag, false);
    return result;
}

// ---- Attribute application

template <class Change>
void TQString::editCopy(Range range, Change change) {
    // The common path of the attribute edits below: the change sees only a copy with a range that
    // covers all of it, and the result goes back as one undoable replacement. For an empty range
    // the change works on the end-of-text character.
    const Ref<AttributedString> copy = copyEffectedRangeForRange(range);
    change(*copy, Range{0, copy->length()});
    applyEffectedRangeForRangeForceEOTDemage(*copy, range, false);
}

void TQString::removeAttribute(const QString& key, Range range, const TQAutotitleSetup* autotitleFlow,
                               const Ref<const TQChangeAuthor>& changeAuthor) {
    // Tables are entered only when this text does not itself lie in a table. The other attribute
    // edits below build their options by the same rule, and one time stamp serves all runs of the
    // edit.
    const TQDeepApplyOptions options{!insideTable_, autotitleFlow, changeAuthor, TQCurrentTimeStamp()};
    editCopy(range, [&](AttributedString& copy, Range whole) {
        deepRemoveAttributes(copy, {key}, whole, isParagraphAttributeKey(key), options);
    });
}

void TQString::applyCharacterAttribute(const QString& key, const ObjectRef& value, Range range,
                                       const TQAutotitleSetup* autotitleFlow, bool smartCharacterStyleApplication,
                                       const Ref<const TQChangeAuthor>& changeAuthor) {
    const TQDeepApplyOptions options{!insideTable_, autotitleFlow, changeAuthor, TQCurrentTimeStamp()};
    editCopy(range, [&](AttributedString& copy, Range whole) {
        // A style and a style variation need their own handling; every other key is set as a plain
        // value. A null value fails the casts quietly and reaches the deep functions as null.
        if (key == kCharacterStyleKey)
            deepApplyCharacterStyle(copy, refCast<const TQCharacterStyle>(value), whole, smartCharacterStyleApplication,
                                    options);
        else if (key == kCharacterStyleVariationKey)
            deepApplyCharacterStyleVariation(copy, dynamic_cast<const TQCharacterStyleVariation*>(value.get()), whole,
                                             options);
        else
            deepApplyAttribute(copy, key, value, whole, false, options);
        // Without a line its stroke goes too.
        const auto* lineType = dynamic_cast<const TQEnum*>(value.get());
        if (key == kCharacterLineTypeKey && lineType && lineType->value() == 0)
            deepRemoveAttributes(
                copy, {kCharacterLineStrokeTypeKey, kCharacterLineStrokeColorKey, kCharacterLineStrokeWeightKey}, whole,
                false, options);
    });
}

namespace {

// The character style a paragraph style names as its associated one, if any.
Ref<const TQCharacterStyle> associatedCharacterStyle(const Object* paragraphStyle) {
    return refCast<const TQCharacterStyle>(TQAssociatedCharacterStyleOfParagraphStyle(paragraphStyle));
}

}  // namespace

void TQString::applyParagraphAttribute(const QString& key, const ObjectRef& value, Range range,
                                       const TQAutotitleSetup* autotitleFlow, bool applyAssociatedCharacterStyle,
                                       bool smartCharacterStyleApplication,
                                       const Ref<const TQChangeAuthor>& changeAuthor) {
    const TQDeepApplyOptions options{!insideTable_, autotitleFlow, changeAuthor, TQCurrentTimeStamp()};
    editCopy(range, [&](AttributedString& copy, Range whole) {
        // The paragraph style is set first, then its associated character style if one is wanted,
        // and the paragraph overrides are cleared last. Any other key ends after the first step
        // and leaves overrides alone.
        deepApplyAttribute(copy, key, value, whole, true, options);
        if (key != xml_paragraph_style) return;
        if (applyAssociatedCharacterStyle)
            if (const Ref<const TQCharacterStyle> style = associatedCharacterStyle(value.get()))
                deepApplyCharacterStyle(copy, style, whole, smartCharacterStyleApplication, options);
        deepRemoveParagraphOverrides(copy, options);
    });
}

// Sets the attribute on the characters of this text alone, without entering held texts and without
// a change record. A null value removes it.
void TQString::applyInlineAttribute(const QString& key, const ObjectRef& value, Range range) {
    editCopy(range, [&](AttributedString& copy, Range whole) {
        if (value)
            copy.addAttributeValueRange(key, value, whole);
        else
            copy.removeAttributeRange(key, whole);
    });
}

void TQString::replaceAttributesOfGroupClass(const std::vector<QString>& group, const Dictionary& attributes,
                                             Range range, const TQAutotitleSetup* autotitleFlow,
                                             const Ref<const TQChangeAuthor>& changeAuthor) {
    const TQDeepApplyOptions options{!insideTable_, autotitleFlow, changeAuthor, TQCurrentTimeStamp()};
    const auto values = makeRef<Dictionary>(attributes);
    editCopy(range, [&](AttributedString& copy, Range whole) {
        // The first key decides for the whole group, so a group should not mix kinds. Paragraph
        // and character groups are replaced deeply and with tracking; any other group, and an
        // empty one, is replaced in this text only and without a change record.
        if (!group.empty() && isParagraphAttributeKey(group.front()))
            deepReplaceAttributesFromGroup(copy, group, values, whole, true, options);
        else if (!group.empty() && isCharacterAttributeKey(group.front()))
            deepReplaceAttributesFromGroup(copy, group, values, whole, false, options);
        else
            replaceAttributesFromGroupWithAttributesRange(copy, group, attributes, whole);
    });
}

void TQString::replaceCharacterAttributes(const Dictionary& attributes, Range range,
                                          const TQAutotitleSetup* autotitleFlow,
                                          const Ref<const TQChangeAuthor>& changeAuthor) {
    replaceAttributesOfGroupClass(allCharacterAttributeKeys(), attributes, range, autotitleFlow, changeAuthor);
}

void TQString::replaceParagraphAttributes(const Dictionary& attributes, Range range,
                                          const TQAutotitleSetup* autotitleFlow, bool applyAssociatedCharacterStyle,
                                          bool smartCharacterStyleApplication,
                                          const Ref<const TQChangeAuthor>& changeAuthor) {
    // The outer bracket holds the attribute replacement and the character style together, so that
    // clients are told once although each part opens a bracket of its own.
    const TQModificationScope<TQString> bracket(*this);
    replaceAttributesOfGroupClass(allParagraphAttributeKeys(), attributes, range, autotitleFlow, changeAuthor);
    if (!applyAssociatedCharacterStyle) return;
    if (const Ref<const TQCharacterStyle> style =
            associatedCharacterStyle(attributes.rawObjectForKey(xml_paragraph_style)))
        applyCharacterAttribute(kCharacterStyleKey, style, range, autotitleFlow, smartCharacterStyleApplication,
                                changeAuthor);
}

void TQString::applyMainFontFamily(const QString& family, Range range, bool applyByResolving,
                                   const TQAutotitleSetup* autotitleFlow,
                                   const Ref<const TQChangeAuthor>& changeAuthor) {
    const TQDeepApplyOptions options{!insideTable_, autotitleFlow, changeAuthor, TQCurrentTimeStamp()};
    // The font names a family and no face, and deepApplyCharacterFont combines it with what the
    // text has. The secondary font below goes the same way under its own key.
    const Ref<const TQCharacterFont> font = TQCharacterFont::characterFontWithFamilyFace(family, std::nullopt);
    editCopy(range, [&](AttributedString& copy, Range whole) {
        deepApplyCharacterFont(copy, font, kCharacterMainFontKey, whole, applyByResolving, options);
    });
}

void TQString::applySecondaryFontFamily(const QString& family, Range range, bool applyByResolving,
                                        const TQAutotitleSetup* autotitleFlow,
                                        const Ref<const TQChangeAuthor>& changeAuthor) {
    const TQDeepApplyOptions options{!insideTable_, autotitleFlow, changeAuthor, TQCurrentTimeStamp()};
    const Ref<const TQCharacterFont> font = TQCharacterFont::characterFontWithFamilyFace(family, std::nullopt);
    editCopy(range, [&](AttributedString& copy, Range whole) {
        deepApplyCharacterFont(copy, font, kCharacterSecondaryFontKey, whole, applyByResolving, options);
    });
}

void TQString::convertFontFaceToBold(bool bold, Range range, bool applyByResolving,
                                     const TQAutotitleSetup* autotitleFlow,
                                     const Ref<const TQChangeAuthor>& changeAuthor) {
    const TQDeepApplyOptions options{!insideTable_, autotitleFlow, changeAuthor, TQCurrentTimeStamp()};
    editCopy(range, [&](AttributedString& copy, Range whole) {
        deepConvertFontFaceToBold(copy, bold, whole, applyByResolving, options);
    });
}

void TQString::convertFontFaceToItalic(bool italic, Range range, bool applyByResolving,
                                       const TQAutotitleSetup* autotitleFlow,
                                       const Ref<const TQChangeAuthor>& changeAuthor) {
    const TQDeepApplyOptions options{!insideTable_, autotitleFlow, changeAuthor, TQCurrentTimeStamp()};
    editCopy(range, [&](AttributedString& copy, Range whole) {
        deepConvertFontFaceToItalic(copy, italic, whole, applyByResolving, options);
    });
}

void TQString::applyOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask, Range range,
                                        const TQAutotitleSetup* autotitleFlow,
                                        const Ref<const TQChangeAuthor>& changeAuthor) {
    const TQDeepApplyOptions options{!insideTable_, autotitleFlow, changeAuthor, TQCurrentTimeStamp()};
    editCopy(range, [&](AttributedString& copy, Range whole) {
        deepApplyOpentypeFeatureBits(copy, bits, mask, whole, options);
    });
}

namespace {

// A missing value and the Null object mean the same. Undo steps use the Null object to say that
// the attribute was not there before.
bool isNullValue(const ObjectRef& value) { return !value || isNull(value.get()); }

bool groupHolds(const TQAttributeKeyGroup& group, const QString& key) {
    return std::find(group.begin(), group.end(), key) != group.end();
}

}  // namespace

// Changes the attribute on the text in place, not through putBack, so its undo step holds a single
// value. It expects a range that has one value for the key throughout, such as a whole section,
// because the old value is read at the start and the undo writes it over all of the range.
void TQString::applySectionAttributePrimitive(const QString& key, const ObjectRef& value, Range range) {
    const ObjectRef old = range.location < text_->length() ? text_->attributeAtIndex(key, range.location) : nullptr;
    // Values are compared by identity, so an equal but separate object still counts as a change.
    // Missing on both sides counts as none, and then neither undo nor damage is recorded.
    if (old.get() == value.get() || (isNullValue(old) && isNullValue(value))) return;
    const TQModificationScope<TQString> bracket(*this);
    registerUndo([key, old, range](TQString& s) {
        s.applySectionAttributePrimitive(key, old ? old : ObjectRef(Null::null()), range);
    });
    if (isNullValue(value))
        text_->removeAttributeRange(key, range);
    else
        text_->addAttributeValueRange(key, value, range);
    // Keys listed as cosmetic ask for less than a new layout of the section. A key in no list is
    // treated as a full change.
    if (groupHolds(allCosmeticSectionAttributeKeys(), key))
        demage_.cosmeticChangeInRange(range);
    else
        demage_.changeInRange(range);
}

// Works like the section primitive, but the list is the opposite one: here the keys that do need a
// full change are listed, and a key outside the list counts as cosmetic.
void TQString::applyPageAttributePrimitive(const QString& key, const ObjectRef& value, Range range) {
    const ObjectRef old = range.location < text_->length() ? text_->attributeAtIndex(key, range.location) : nullptr;
    if (old.get() == value.get() || (isNullValue(old) && isNullValue(value))) return;
    const TQModificationScope<TQString> bracket(*this);
    registerUndo([key, old, range](TQString& s) {
        s.applyPageAttributePrimitive(key, old ? old : ObjectRef(Null::null()), range);
    });
    if (isNullValue(value))
        text_->removeAttributeRange(key, range);
    else
        text_->addAttributeValueRange(key, value, range);
    if (groupHolds(allNonCosmeticPageAttributeKeys(), key))
        demage_.changeInRange(range);
    else
        demage_.cosmeticChangeInRange(range);
}

// Sets a section or page attribute on every whole unit the range touches, since such an attribute
// must be the same throughout its unit. With units {0, 10} and {10, 10} and a range {12, 3}, the
// walk goes back to 10, changes {10, 10} and stops at 20.
void TQString::applyRangingUnitAttribute(bool section, const QString& key, const ObjectRef& value, Range range,
                                         const Ref<const TQChangeAuthor>& changeAuthor) {
    TQRaiseIfRangeOutsideString(*text_, range,
                                section ? "applySectionAttribute:value:range:changeAuthor:"
                                        : "applyPageAttribute:value:range:changeAuthor:");
    const double timeStamp = changeAuthor ? TQCurrentTimeStamp() : 0;
    const QString& recordKey = section ? kSectionAttributesChange : kPageAttributesChange;
    const QString& styleKey = section ? kSectionStyleKey : kPageStyleKey;
    const TQAttributeKeyGroup& overrides = section ? allSectionOverrideKeys() : allPageOverrideKeys();
    const auto primitive = [&](const QString& k, const ObjectRef& v, Range r) {
        if (section)
            applySectionAttributePrimitive(k, v, r);
        else
            applyPageAttributePrimitive(k, v, r);
    };
    const auto unitEnd = [&](std::uint64_t offset) {
        return section ? findSectionEnd(*text_, offset) : findPageRangeEnd(*text_, offset);
    };
    const std::uint64_t length = text_->length();
    if (length == 0) return;
    const TQModificationScope<TQString> bracket(*this);
    // From the start of the unit holding the range's start.
    std::uint64_t offset = std::min(range.location, length - 1);
    while (offset > 0) {
        const char16_t before = unitAt(*text_, offset - 1);
        if (section ? TQUDB_IsSectionBreak(before) : TQUDB_IsPageStyleBreak(before)) break;
        --offset;
    }
    // The test stands at the end, so an empty range still changes the unit it lies in.
    do {
        // Guarantees at least one unit of progress, so the loop ends whatever the search for the
        // unit's end answers. The offset moves on before the skip below can leave this round.
        const std::uint64_t end = std::max(unitEnd(offset), offset + 1);
        const Range unit{offset, std::min(end, length) - offset};
        offset = end;
        if (changeAuthor) {
            Range deleted;
            const ObjectRef deletion = text_->attributeAtIndexLongestEffectiveRangeInRange(
                kCharacterDeletionKey, unit.location, &deleted, unit);
            // A unit that is wholly marked as deleted gets no tracked change, since it is on its
            // way out. Without an author no unit is skipped.
            if (deletion && deleted.location == unit.location && deleted.length >= unit.length) continue;
            const AttributedString::Attributes attributes = text_->attributesAtIndex(unit.location);
            Ref<const TQAttributesChange> record;
            // An existing record already holds the attributes from before the first tracked
            // change, so just its author and time are renewed. A new record takes the full
            // attributes as they are now, which is why it must be written before the value below.
            if (const auto* held = attributes->valueForKey<TQAttributesChange>(recordKey))
                record = held->copyBySettingAuthorTimeStamp(changeAuthor, timeStamp);
            else if (section)
                record = TQSectionAttributesChange::withOriginalFullAttributes(changeAuthor, timeStamp, *attributes);
            else
                record = TQPageAttributesChange::withOriginalFullAttributes(changeAuthor, timeStamp, *attributes);
            primitive(recordKey, record, unit);
        }
        // A new style is meant to show as it is, so the overrides are taken off first. Each goes
        // through the primitive and can be undone on its own.
        if (key == styleKey)
            for (const QString& overrideKey : overrides) primitive(overrideKey, Null::null(), unit);
        primitive(key, value, unit);
    } while (offset < range.end() && offset < length);
}

void TQString::applySectionAttribute(const QString& key, const ObjectRef& value, Range range,
                                     const Ref<const TQChangeAuthor>& changeAuthor) {
    applyRangingUnitAttribute(true, key, value, range, changeAuthor);
}

void TQString::applyPageAttribute(const QString& key, const ObjectRef& value, Range range,
                                  const Ref<const TQChangeAuthor>& changeAuthor) {
    applyRangingUnitAttribute(false, key, value, range, changeAuthor);
}

// The Null object removes the attribute, and without an author the removal is not tracked.
void TQString::removePageAttribute(const QString& key, Range range) {
    applyPageAttribute(key, Null::null(), range, nullptr);
}

void TQString::applyPageOrientation(bool landscape, const Ref<const TQChangeAuthor>& changeAuthor) {
    const TQModificationScope<TQString> bracket(*this);
    for (std::uint64_t offset = 0; offset < text_->length();) {
        const std::uint64_t end = std::max(findPageRangeEnd(*text_, offset), offset + 1);
        const Range pageRange{offset, end - offset};
        offset = end;
        const AttributedString::Attributes attributes = text_->attributesAtIndex(pageRange.location);
        // The margins that count are those of the override or, failing that, those of the page
        // style. Ranges with neither, and ranges already turned the right way, are passed over.
        // The turned copy is stored as an override, so the page style and other ranges using it
        // stay as they are.
        Ref<const TQPageMarginsAndOrientation> margins =
            refCast<const TQPageMarginsAndOrientation>(attributes->objectForKey(kMarginsAndOrientationOverride));
        if (!margins)
            if (const auto* style = attributes->valueForKey<TQPageStyle>(kPageStyleKey))
                margins = style->marginsAndOrientation();
        if (!margins || margins->landscapeOrientation() == landscape) continue;
        applyPageAttribute(kMarginsAndOrientationOverride,
                           margins->marginsAndOrierntationBySettingLandscapeOrientation(landscape), pageRange,
                           changeAuthor);
    }
}

void TQString::applyCharacterAttributesOnEmptyParagraphAtOffset(const Dictionary& attributes, std::uint64_t offset) {
    const std::uint64_t length = text_->length();
    TQRaiseIfRangeOutsideString(*text_, Range{offset, 1}, "applyCharacterAttributes:onEmptyParagraphAtOffset:");
    // Swaps just the character attributes of the one character, so the paragraph, list, section
    // and page attributes of the empty paragraph stay.
    const auto typing = [&](std::uint64_t at) {
        auto changed = makeRef<Dictionary>(*text_->attributesAtIndex(at));
        ::kavrit::removeCharacterAttributes(*changed);
        changed->addEntriesFromDictionary(attributes);
        return AttributedString(text_->substringFromRange(Range{at, 1}), changed);
    };
    // The end-of-text character goes through its own primitive, which keeps it the last character
    // of the text.
    if (offset == length - 1) {
        const TQModificationScope<TQString> bracket(*this);
        replaceEOTStringDoDemage(endOfText(makeRef<Dictionary>(*typing(offset).attributesAtIndex(0))), true);
        return;
    }
    // An empty paragraph is exactly its break, one unit long. Anything longer is logged and left
    // unchanged.
    if (rangeOfParagraphAtOffset(*text_, offset).length != 1) {
        TQLog_imp(1, QStringLiteral("%1 paragraph not empty"),
                  QStringLiteral("applyCharacterAttributes:onEmptyParagraphAtOffset:"));
        return;
    }
    const Range paragraph = rangeOfParagraphAtOffset(*text_, offset);
    applyEffectedRangeForRangeForceEOTDemage(typing(paragraph.location), paragraph, false);
}

// ---- Lists and comments

template <class Change>
void TQString::changeListAttributes(Range range, Change change) {
    TQRaiseIfRangeOutsideString(*text_, range, "list attributes");
    bool forceEOTDemage = false;
    // The end-of-text character is cut off the range and follows through the forced
    // synchronization. In a text of 6 units the range {2, 4} becomes {2, 3}. The range {5, 1}
    // becomes {5, 0}, which copyEffectedRangeForRange answers with the end-of-text character
    // itself.
    if (range.length > 0 && range.end() == text_->length()) {
        --range.length;
        forceEOTDemage = true;
    }
    const Ref<AttributedString> copy = copyEffectedRangeForRange(range);
    change(*copy, Range{0, copy->length()}, TQCurrentTimeStamp());
    applyEffectedRangeForRangeForceEOTDemage(*copy, range, forceEOTDemage);
}

void TQString::changeListLevelInRange(Range range, std::int64_t step, const Ref<const TQListStyle>& defaultListStyle,
                                      const Ref<const TQChangeAuthor>& changeAuthor) {
    const Ref<AttributedString> copy = copyEffectedRangeForRange(range);
    // The defaults are read from the full text, because the copy does not show the list around the
    // range.
    const Ref<Dictionary> defaults = listAttributesAroundRange(*text_, range, defaultListStyle);
    ::kavrit::changeListLevelInRange(*copy, Range{0, copy->length()}, step, *defaults, changeAuthor,
                                     TQCurrentTimeStamp());
    applyEffectedRangeForRangeForceEOTDemage(*copy, range, false);
}

void TQString::setListOverride(const Ref<const TQListLevelAttributesOverride>& override, const QString& overrideKey,
                               Range range, const Ref<const TQChangeAuthor>& changeAuthor) {
    changeListAttributes(range, [&](AttributedString& copy, Range whole, double time) {
        ::kavrit::setListOverride(copy, override, overrideKey, whole, changeAuthor, time);
    });
}

void TQString::setListAttribute(const ObjectRef& value, const QString& key, Range range,
                                const Ref<const TQChangeAuthor>& changeAuthor) {
    changeListAttributes(range, [&](AttributedString& copy, Range whole, double time) {
        ::kavrit::setListAttribute(copy, value, key, whole, changeAuthor, time);
    });
}

void TQString::replaceListAttributes(const Dictionary& attributes, Range range,
                                     const Ref<const TQChangeAuthor>& changeAuthor) {
    changeListAttributes(range, [&](AttributedString& copy, Range whole, double time) {
        ::kavrit::replaceListAttributes(copy, attributes, whole, changeAuthor, time);
    });
}

void TQString::setListStyle(const Ref<const TQListStyle>& listStyle, Range range,
                            const Ref<const TQChangeAuthor>& changeAuthor) {
    changeListAttributes(range, [&](AttributedString& copy, Range whole, double time) {
        ::kavrit::setListStyle(copy, listStyle, whole, changeAuthor, time);
    });
}

// The one place where comments are added, removed and updated. It works on the text in place and
// registers the inverse before the change, while the old versions can still be read. A null
// annotation does nothing.
void TQString::annotationBottleneck(const Ref<const TQAnnotation>& annotation, int operation, Range range) {
    TQRaiseIfRangeOutsideString(*text_, range, "_annotationBottleneckWithAnnotation:operation:range:");
    if (!annotation) return;
    if (operation == kTQAnnotationOperationAdd) {
        registerUndo([annotation, range](TQString& s) {
            s.annotationBottleneck(annotation, kTQAnnotationOperationRemove, range);
        });
    } else {
        // The version of the comment each run holds, put back where it was.
        std::vector<std::pair<Range, Ref<const TQAnnotation>>> held;
        text_->enumerateAttributeInRange(kAnnotationsKey, range, [&](const ObjectRef& value, Range run, bool&) {
            if (const auto* set = dynamic_cast<const Set*>(value.get()))
                if (Ref<const TQAnnotation> version = annotationWithID(*set, annotation->annotationID()))
                    held.emplace_back(run, std::move(version));
        });
        // Removing is undone by adding the held versions back. Updating is undone by updating to
        // the earlier version, run by run, as the runs may have held different ones.
        const int inverse =
            operation == kTQAnnotationOperationRemove ? kTQAnnotationOperationAdd : kTQAnnotationOperationUpdate;
        registerUndo([held, inverse](TQString& s) {
            // Joins all restored runs into one notification.
            const TQModificationScope<TQString> bracket(s);
            for (const auto& [run, version] : held) s.annotationBottleneck(version, inverse, run);
        });
    }
    const TQModificationScope<TQString> bracket(*this);
    annotationBottleneckWithAnnotationOperationRange(*text_, annotation, operation, range);
    demage_.changeInRange(::kavrit::extendRangeToParagraphBounderies(*text_, range, true));
}

void TQString::addAnnotationToRange(const Ref<const TQAnnotation>& annotation, Range range) {
    annotationBottleneck(annotation, kTQAnnotationOperationAdd, range);
}

void TQString::removeAnnotationFromRange(const Ref<const TQAnnotation>& annotation, Range range) {
    annotationBottleneck(annotation, kTQAnnotationOperationRemove, range);
}

void TQString::applyAnnotationToRange(const Ref<const TQAnnotation>& annotation, Range range) {
    annotationBottleneck(annotation, kTQAnnotationOperationUpdate, range);
}

void TQString::setStringWithUndo(const AttributedString& text) { setStringWithUndoPrimitive(text); }

// Replaces the content without undo, damage or notification, unlike setStringWithUndo. The cached
// counts are dropped by hand, because no bracket is opened that would do it.
void TQString::setString(const AttributedString& text) {
    invalidateStatisticsCache();
    text_->setAttributedString(text);
}

void TQString::clearString() {
    invalidateStatisticsCache();
    // Keeps the last character, which normally is the end-of-text one, together with its
    // attributes. A text of a single character or none is left as it is.
    if (text_->length() >= 2) text_->deleteCharactersInRange(Range{0, text_->length() - 1});
}

// ---- Queries

char16_t TQString::getCharacterAtIndex(std::uint64_t index) const {
    TQRaiseIfRangeOutsideString(*text_, Range{index, 1}, "getCharacterAtIndex:");
    return unitAt(*text_, index);
}

QString TQString::substringWithRange(Range range) const {
    TQRaiseIfRangeOutsideString(*text_, range, "substringWithRange:");
    return text_->substringFromRange(range);
}

Ref<AttributedString> TQString::attributedSubstringFromRange(Range range) const {
    return text_->attributedSubstringFromRange(range);
}

AttributedString::Attributes TQString::attributesAtIndex(std::uint64_t index) const {
    return text_->attributesAtIndex(index);
}

Range TQString::getWordRangeAtOffset(std::uint64_t offset) const {
    return getWordRangeAtOffsetExcludeEOT(*text_, offset, true);
}

Range TQString::getParagraphRangeAtOffset(std::uint64_t offset) const {
    return ::kavrit::getParagraphRangeAtOffset(*text_, offset, false);
}

Range TQString::extendRangeToParagraphBounderies(Range range) const {
    return ::kavrit::extendRangeToParagraphBounderies(*text_, range, false);
}

Range TQString::extendRangeToPageStyleRangeBounderies(Range range) const {
    return ::kavrit::extendRangeToPageStyleRangeBounderies(*text_, range);
}

Range TQString::extendRangeToSectionBounderies(Range range) const {
    return ::kavrit::extendRangeToSectionBounderies(*text_, range);
}

Range TQString::getTableRangeAtOffset(std::uint64_t offset) const {
    return ::kavrit::getTableRangeAtOffset(*text_, offset);
}

Range TQString::getAutotitleRangeAtOffset(std::uint64_t offset) const {
    return ::kavrit::getAutotitleRangeAtOffset(*text_, offset);
}

Range TQString::getQuantizedRangeForOffsetForward(std::uint64_t offset, bool forward) const {
    return ::kavrit::getQuantizedRangeForOffsetForward(*text_, offset, forward);
}

Range TQString::quantizeCharacterOffsetToRange(std::uint64_t offset) const {
    return ::kavrit::quantizeCharacterOffsetToRange(*text_, offset);
}

TQCharacterEdge TQString::quantizeCharacterEdgeDontTrailParagraphEnd(TQCharacterEdge edge,
                                                                     bool dontTrailParagraphEnd) const {
    return ::kavrit::quantizeCharacterEdgeDontTrailParagraphEnd(*text_, edge, dontTrailParagraphEnd);
}

Ref<const TQEffectiveSectionAttributes> TQString::effectiveSectionAttributesAt(std::uint64_t offset) const {
    return ::kavrit::effectiveSectionAttributesAt(*text_, offset);
}

Ref<const TQEffectivePageAttributes> TQString::effectivePageAttributesAt(std::uint64_t offset) const {
    return ::kavrit::effectivePageAttributesAt(*text_, offset);
}

Ref<const TQListLevelAttributes> TQString::listLevelAttributesAt(std::uint64_t offset, bool* isRTL,
                                                                 std::int64_t* startAtIndex) const {
    return ::kavrit::listLevelAttributesAt(*text_, offset, isRTL, startAtIndex);
}

const TQListLevel* TQString::listLevelAt(std::uint64_t offset) const { return ::kavrit::listLevelAt(*text_, offset); }

Range TQString::extendRangeToListBounds(Range range) const { return ::kavrit::extendRangeToListBounds(*text_, range); }

std::vector<Ref<const TQListLevelAttributes>> TQString::resolvedListAttributesAt(std::uint64_t offset) const {
    return ::kavrit::resolvedListAttributesAt(*text_, offset);
}

std::vector<ObjectRef> TQString::collectParagraphStylesInRange(Range range,
                                                               std::vector<ObjectRef>& overridenStyles) const {
    // As with the edits, tables in the range are entered only when this text does not itself lie
    // in a table. The other collecting queries follow the same rule.
    return deepCollectParagraphStylesInRange(*text_, range, overridenStyles, !insideTable_);
}

std::vector<ObjectRef> TQString::collectCharacterStylesInRange(Range range, std::vector<ObjectRef>& overridenStyles,
                                                               std::vector<ObjectRef>& variations,
                                                               bool partialAttributes) const {
    return deepCollectCharacterStylesInRange(*text_, range, overridenStyles, variations, !insideTable_,
                                             partialAttributes);
}

std::vector<ObjectRef> TQString::markersInRange(Range range) const {
    return deepCollectGenericAttribute(*text_, kMarkerKey, range, !insideTable_);
}

}  // namespace kavrit
