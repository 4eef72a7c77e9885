/*
 * Gathers, in one pass after layout, where targets and references landed, and answers lookups from
 * that. The page, note, table, text box and floating element calls set the current place; the
 * kambea methods read it to build a location, part and record, so the place must be set before an
 * item in it is reported. Targets and references live in separate tables, each with a list of
 * identifiers in the order first met. Items whose rendering reports a changed record go to the
 * changed list, from which the refresh ranges or the problematic flags are made once the pass is
 * over.
 */
#include "maps/TQXRefMapConcrete.h"

#include "maps/TQAutotitleMap.h"

#include "layout/TQInlineMarkRenderings.h"
#include "layout/TQInlineTextSegmentGlypher.h"
#include "layout/TQWrappableInlines.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQStringBoundaries.h"

#include "model/content/TQBookmark.h"
#include "model/content/TQNote.h"
#include "model/content/TQReference.h"
#include "model/content/TQTable.h"

#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include <algorithm>
#include <optional>

namespace kavrit {

namespace {

// The string model's questions, answered by the map.
class ModelMapView final : public TQXRefMap {
public:
    // The map owns this view, so the bare pointer lives as long as it is needed. The constructor
    // just stores it, because the map is still being built at that point.
    explicit ModelMapView(const TQXRefMapConcrete& map) : map_(&map) {}
    ObjectRef xRefItemForKey(const QString& key) const override { return ObjectRef(map_->itemForKey(key)); }
    bool xRefItemIDIsUnique(const QString& identifier) const override { return map_->xRefItemIDIsUnique(identifier); }

private:
    const TQXRefMapConcrete* map_;
};

}  // namespace

// A count of 0 means there is no earlier map to size the bookmarks by, and TQBookmarksMap::kGrowth
// is used in its place.
TQXRefMapConcrete::TQXRefMapConcrete(const TQXRefMapOwner* owner, std::uint64_t lastBookmarkCount)
    : owner_(owner),
      bookmarksMap_(makeRef<TQBookmarksMap>(lastBookmarkCount ? lastBookmarkCount : TQBookmarksMap::kGrowth)),
      modelMap_(std::make_unique<ModelMapView>(*this)) {}

TQXRefMapConcrete::~TQXRefMapConcrete() = default;

// ---- the pass

void TQXRefMapConcrete::setCurrentPageNumberString(const QString& pageNumber, std::uint64_t pageIndex, bool isOdd) {
    currentPageNumberString_ = pageNumber;
    currentPageIndex_ = pageIndex;
    currentPageIsOdd_ = isOdd;
}

void TQXRefMapConcrete::setCurrentNote(const TQXRefCurrentNote* note) {
    // A current note without a note object counts as being outside notes. The reset on the next
    // line then drops the last note's symbol, spec and location, so they can't leak into main text
    // records.
    inNote_ = note && note->note;
    currentNote_ = inNote_ ? *note : TQXRefCurrentNote{};
}

// One table is tracked at a time, not a stack of them. The cell index is not set here, so
// enterCellAtIndex must come before the items of the cell.
void TQXRefMapConcrete::enterTableAtOffset(std::uint64_t offset) {
    if (inTable_) TQLogMessage(1, QStringLiteral("TQXRefMap:enterTableAtOffset called while in table"));
    inTable_ = true;
    tableOffset_ = offset;
}

void TQXRefMapConcrete::enterCellAtIndex(std::uint64_t index) {
    if (!inTable_) TQLogMessage(1, QStringLiteral("TQXRefMap:enterCellAtIndex called while not in table"));
    cellIndex_ = index;
}

void TQXRefMapConcrete::exitTable() {
    if (!inTable_) TQLogMessage(1, QStringLiteral("TQXRefMap:exitTable called while not in table"));
    inTable_ = false;
    // All bits set stands for no cell, so an old index is not carried into the next table.
    cellIndex_ = ~std::uint64_t(0);
}

void TQXRefMapConcrete::enterTextBoxAtOffset(std::uint64_t offset) {
    // The outermost box fixes the location for the boxes inside it as well. It is taken before the
    // depth goes up, since from depth 1 on locationAt builds on textBoxLocation_ itself.
    if (textBoxDepth_ == 0)
        textBoxLocation_ = locationAt(offset);
    else
        TQLogMessage(1, QStringLiteral("TQXRefMap:enterTextBoxAtOffset called while in text box"));
    ++textBoxDepth_;
}

void TQXRefMapConcrete::exitTextBox() {
    if (textBoxDepth_ == 0) {
        TQLogMessage(1, QStringLiteral("TQXRefMap:exitTextBox called while not in text box"));
        // Returning here keeps an unmatched exit from taking the depth below zero.
        return;
    }
    --textBoxDepth_;
}

void TQXRefMapConcrete::enterFloatingElement(const TQDocumentPart& part) {
    if (floatingPart_) TQLogMessage(1, QStringLiteral("TQXRefMap:enterFloatingElement called while in one"));
    floatingPart_ = Ref<const TQDocumentPart>(&part);
}

void TQXRefMapConcrete::exitFloatingElement() {
    if (!floatingPart_) TQLogMessage(1, QStringLiteral("TQXRefMap:exitFloatingElement called while not in one"));
    floatingPart_ = {};
}

TQTextLocation TQXRefMapConcrete::locationAt(std::uint64_t offset) const {
    // The box is asked first because its own location already holds the table cell around it. With
    // a table at offset 40, cell 3 and a box at offset 7 of the cell, the box stands at cell
    // location (40, 3, 7), and an item at offset 2 of the box becomes inline offset 2 on top of
    // that.
    if (textBoxDepth_ > 0)
        return TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox, offset, textBoxLocation_);
    return inTable_ ? TQTextLocationMakeTableCell(tableOffset_, cellIndex_, offset) : TQTextLocationMakePlain(offset);
}

Ref<const TQDocumentPart> TQXRefMapConcrete::currentDocumentPart() {
    // A floating element takes precedence over the note and the main column, whichever the pass is
    // in.
    if (floatingPart_) return floatingPart_;
    if (!inNote_) {
        if (!mainColumnPart_) mainColumnPart_ = TQDocumentPart::mainColumnPart();
        return mainColumnPart_;
    }
    // The part is made again just when the note changes, so items reported one after another from
    // one note share a part object. sortedArrayOfReferencesToTarget can then match them by pointer
    // before it compares parts in full.
    if (!notePart_ || notePart_->note().get() != currentNote_.note.get())
        notePart_ = TQDocumentPart::documentPartWithNote(currentNote_.note);
    return notePart_;
}

Ref<const TQXRefKimboaInfoConcrete>
TQXRefMapConcrete::currentKimboaInfo(Ref<const TQAutotitleRenderingInfo> renderingInfo, const QString& imageTitle,
                                     TQTextLocation location) const {
    // Stays null unless there is a rendering info and the owner has an autotitle map, so records
    // of references, bookmarks and images have no range end.
    QString rangeEnd;
    if (renderingInfo && owner_)
        if (const TQAutotitleMap* autotitles = owner_->autotitleMap()) {
            // A heading in a text box is filed at the box's offset.
            const std::uint64_t at = TQTextLocationInlineType(location) == TQInlineLocationType::TextBox
                                         ? TQTextLocationRootOffset(location)
                                         : TQTextLocationGetFineOffset(location);
            // The autotitle map gives the offset where the heading's range ends, and the owner
            // turns that offset into a page number string.
            rangeEnd = owner_->pageNumberStringForOffset(autotitles->autotitleRangeEndOffsetForAutotitleAtOffset(at));
        }
    return makeRef<TQXRefKimboaInfoConcrete>(TQXRefKimboaInfoFields{
        .noteNumberString = inNote_ ? currentNote_.noteSymbol : QString(),
        .pageNumberString = currentPageNumberString_,
        .autotitleRangeEndString = rangeEnd,
        .autotitleRenderingInfo = std::move(renderingInfo),
        .imageTitle = imageTitle,
        .pageIndex = currentPageIndex_,
        .isOnOddPage = currentPageIsOdd_,
        .textLocation = location,
        .inNote = inNote_,
        .noteSpec = inNote_ ? TQXRefNoteSpec{currentNote_.noteSpec.streamIndex, currentNote_.noteSpec.noteIndex}
                            : TQXRefNoteSpec{},
    });
}

// Called for targets and for references that name them, in whichever order the pass meets them. A
// reference met first makes an item without a rendering, which recordTarget fills when the target
// itself lands; if it doesn't land, the item stays a virtual target.
TQXRefMapTargetItem& TQXRefMapConcrete::getOrMakeTargetForID(const QString& targetID) {
    if (const auto found = targets_.constFind(targetID); found != targets_.constEnd()) return **found;
    // Kept apart from the reference: a crafted file must not stop the layout.
    if (references_.contains(targetID))
        TQLog_imp(1, QStringLiteral("TQXRefMap: getOrMakeTargetForID id:%1 already used for reference"), targetID);
    auto item = makeRef<TQXRefMapTargetItem>();
    // Taken before the move below empties item. The table holds a Ref, so the object stays where
    // it is when the table grows, and the returned reference remains good.
    TQXRefMapTargetItem& answer = *item;
    targets_.insert(targetID, std::move(item));
    targetOrder_.push_back(targetID);
    return answer;
}

void TQXRefMapConcrete::addReference(Ref<TQXRefMapReferenceItem> item) {
    const TQReference* reference = item->referenceObject();
    const QString key = reference ? reference->uniqueID() : QString();
    if (targets_.contains(key))
        TQLog_imp(1, QStringLiteral("TQXRefMap: reference id:%1 already used for a target"), key);
    // Must be tested before the insert. When an identifier comes up again, the later item replaces
    // the earlier one in the table but the key is listed once; the earlier item can still be
    // reached through its target's references.
    if (!references_.contains(key)) referenceOrder_.push_back(key);
    references_.insert(key, std::move(item));
}

void TQXRefMapConcrete::recordTarget(TQXRefMapTargetItem& item, const TQXRefTargetRendering& rendering,
                                     TQTextLocation location, Ref<const TQDocumentPart> part,
                                     Ref<const TQXRefKimboaInfoConcrete> info) {
    // When an identifier lands twice in a pass, the later rendering, location and part overwrite
    // the earlier ones, while the references gathered so far stay.
    item.setRendering(rendering);
    item.setTextLocation(location);
    item.setDocumentPart(std::move(part));
    // The map answers this pass's record (present location); the rendering keeps the one it holds
    // when only the location moved.
    item.setPassKimboaInfo(info);
    // info is moved away here, so the item had to take its copy first. A true answer means the
    // rendering took the new record as a change, and buildRefreshList will then bring in the
    // references of this target.
    if (rendering.setKimboaInfo(std::move(info))) addItemToChangedList(Ref<TQXRefMapItem>(&item));
}

void TQXRefMapConcrete::kambeaReferenceRendering(const TQReferenceRendering& rendering, std::uint64_t offset) {
    const TQReference* reference = rendering.referenceObject();
    if (!reference) return;
    const TQTextLocation location = locationAt(offset);
    // The same item object goes to the target's list and to the reference table, so a flag or
    // record set through one is seen through the other.
    auto item = makeRef<TQXRefMapReferenceItem>(rendering, location, currentDocumentPart());
    // A reference without a target identifier names no target.
    if (!reference->xRefTargetID().isEmpty()) getOrMakeTargetForID(reference->xRefTargetID()).addReference(item);
    addReference(item);
    const Ref<const TQXRefKimboaInfoConcrete> info = currentKimboaInfo(nullptr, QString(), location);
    // With a change, the item takes the new record and joins the changed list; the comparison
    // below is for references that kept their record.
    if (rendering.setKimboaInfo(info)) {
        item->setPassKimboaInfo(info);
        addItemToChangedList(item);
        return;
    }
    // The record the rendering keeps (the last map's) answers for this pass too when it shows the
    // same at the same location: a reference that did not move has one record in both maps.
    const Ref<const TQXRefKimboaInfo> held = rendering.kimboaInfo();
    // The location is compared too: a reference that shows the same text but has moved gets the
    // new record, or the map would answer with its old place. The cast keeps the base record from
    // being taken for a real one.
    const bool same =
        objectCast<const TQXRefKimboaInfoConcrete>(held.get()) && held->isEqualToKimboaInfo(info.get(), true);
    item->setPassKimboaInfo(same ? held : info);
}

void TQXRefMapConcrete::kambeaBookmark(const TQGlypher& glypher, std::uint64_t offset) {
    const auto* rendering = dynamic_cast<const TQBookmarkRendering*>(&glypher);
    // Glyphers of other kinds are passed over, so the caller need not sort them.
    if (!rendering) return;
    const QString targetID = rendering->xRefTargetID();
    // Empty identifiers would all collide under one target.
    if (targetID.isEmpty()) return;
    const TQTextLocation location = locationAt(offset);
    recordTarget(getOrMakeTargetForID(targetID), *rendering, location, currentDocumentPart(),
                 currentKimboaInfo(nullptr, QString(), location));
    const TQMarkerType* marker = rendering->marker();
    // A bookmark is filed twice: as a target under its identifier, and here in the bookmarks map
    // with its note's text location and its marker value, 0 standing for no marker.
    bookmarksMap_->addBookmark(ObjectRef(rendering), Ref<const TQBookmark>(rendering->bookmarkObject()), location,
                               inNote_, currentNote_.noteTextLocation, marker ? marker->value() : 0);
}

void TQXRefMapConcrete::kambeaAutotitle(const TQAutotitleStrikeContainer& autotitle, std::uint64_t offset) {
    const QString targetID = autotitle.xRefTargetID();
    if (targetID.isEmpty()) return;
    const TQTextLocation location = locationAt(offset);
    // A rendering info of another type becomes null, and the record then has neither numbers nor a
    // range end.
    Ref<const TQAutotitleRenderingInfo> info(
        objectCast<const TQAutotitleRenderingInfo>(autotitle.renderingInfo().get()));
    recordTarget(getOrMakeTargetForID(targetID), autotitle, location, currentDocumentPart(),
                 currentKimboaInfo(std::move(info), QString(), location));
}

void TQXRefMapConcrete::kambeaInline(const TQXRefTargetRendering& target, std::uint64_t offset) {
    const QString targetID = target.xRefTargetID();
    if (targetID.isEmpty()) return;
    const TQTextLocation location = locationAt(offset);
    // Images differ from bookmarks just in the title passed on to the record.
    recordTarget(getOrMakeTargetForID(targetID), target, location, currentDocumentPart(),
                 currentKimboaInfo(nullptr, target.imageTitle(), location));
}

void TQXRefMapConcrete::kambeaWrappableInline(const TQXRefTargetRendering& target, std::uint64_t offset) {
    kambeaInline(target, offset);
}

void TQXRefMapConcrete::kambeaFloatingElement(const TQPlannedFloatingElement& element, std::uint64_t offset,
                                              const TQDocumentPart& documentPart) {
    const QString targetID = element.xRefTargetID();
    if (targetID.isEmpty()) return;
    // The location is plain, whatever table or text box the pass is in, and the part is the
    // caller's, not the current one. The page and note in the record still come from the current
    // place, so these must be right for the element when this is called.
    const TQTextLocation location = TQTextLocationMakePlain(offset);
    recordTarget(getOrMakeTargetForID(targetID), element, location, Ref<const TQDocumentPart>(&documentPart),
                 currentKimboaInfo(nullptr, element.imageTitle(), location));
}

// ---- after the pass

void TQXRefMapConcrete::markTargetsGoneSince(const TQXRefMapConcrete& previous) {
    for (const QString& id : previous.targetOrder_) {
        const TQXRefMapTargetItem* before = previous.targetItemForID(id);
        TQXRefMapTargetItem* now = targetItemForID(id);
        // Such a target landed in the previous flow and is now known just because references name
        // it. No rendering was there to report a change, so it is added by hand; otherwise its
        // references would go on showing the old place. A target that no reference names any more
        // is not in this map and needs nothing. Call it after the pass, when late targets have
        // their renderings.
        if (before && before->targetRendering() && now && !now->targetRendering())
            addItemToChangedList(Ref<TQXRefMapItem>(now));
    }
}

// A changed reference counts here if it is relative, while a changed target brings in all of its
// references. A relative reference that changed along with its target is therefore listed twice,
// and processChangedItemsWithString has to cope with repeats.
TQXRefMapReferenceItems TQXRefMapConcrete::buildRefreshList() const {
    TQXRefMapReferenceItems list;
    for (const Ref<TQXRefMapItem>& item : changedItems_) {
        if (auto* reference = objectCast<TQXRefMapReferenceItem>(item.get())) {
            if (reference->isRelative()) list.emplace_back(reference);
        } else if (const auto* target = objectCast<TQXRefMapTargetItem>(item.get())) {
            list.insert(list.end(), target->references().begin(), target->references().end());
        }
    }
    return list;
}

namespace {

// The table at a cell location of the text flushes that cell.
void flushCell(const AttributedString& text, TQTextLocation location) {
    // For a cell location the root offset is that of the table in the text, which is where the
    // table attribute is looked up. An offset past the end flushes nothing.
    const std::uint64_t at = TQTextLocationRootOffset(location);
    if (at >= text.length()) return;
    if (const auto* table = objectCast<const TQTable>(text.attributeAtIndex(kInlineTableKey, at).get()))
        table->flushCacheForCellAtIndex(TQTextLocationGetCellIndex(location));
}

Range paragraphAt(const AttributedString& text, std::uint64_t offset) {
    // An offset at or past the end, as in an empty text, gives an empty range, so the paragraph
    // search is not asked about a character that isn't there.
    if (offset >= text.length()) return {0, 0};
    return getParagraphRangeAtOffset(text, offset, true);
}

}  // namespace

// Main text paragraphs go into the returned array, which is sized by this text. Paragraphs of
// notes have offsets into their own texts, so they are handed to the owner and don't appear in the
// result.
Ref<TQRefreshRangeArray> TQXRefMapConcrete::processChangedItemsWithString(const AttributedString& text) const {
    auto ranges = makeRef<TQRefreshRangeArray>(text.length());
    // The main text's paragraph of the last reference: the references of one paragraph find it
    // (and refresh it) once, not a walk of the paragraph each.
    std::optional<Range> lastParagraph;
    for (const Ref<TQXRefMapReferenceItem>& item : buildRefreshList()) {
        const TQDocumentPart* part = item->documentPart().get();
        const TQTextLocation location = item->textLocation();
        const std::uint64_t root = TQTextLocationRootOffset(location);
        const AttributedString* walked = nullptr;
        if (!part || part->isMainColumn()) {
            // With a last paragraph from 100 up to 150, references at 110 and 140 add nothing new,
            // while one at 150 starts the next range. Just the last paragraph is remembered, so a
            // later return to an earlier one adds its range again.
            if (!lastParagraph || root < lastParagraph->location || root >= lastParagraph->end() ||
                lastParagraph->length == 0) {
                lastParagraph = paragraphAt(text, root);
                ranges->addRefreshRange(*lastParagraph);
            }
            walked = &text;
        } else if (const TQNote* note = part->note().get()) {
            const Ref<AttributedString> noteText = note->text();
            if (!noteText) continue;
            // Without an owner the range goes nowhere, but the cell below is still flushed.
            if (owner_) owner_->addNoteRefreshRange(*note, paragraphAt(*noteText, root));
            walked = noteText.get();
        }
        // Done for each reference, even when its paragraph was already added: a whole table sits
        // at one offset of the text, so references in different cells share a paragraph but need
        // their own cells flushed.
        if (walked && TQTextLocationInTableCell(location)) flushCell(*walked, location);
    }
    return ranges;
}

void TQXRefMapConcrete::markChangedReferencesAsPotentiallyProblematic() const {
    // Unlike buildRefreshList, this takes changed references whether or not they are relative. The
    // method is const because the flag is set on the shared items and the map's own tables stay as
    // they are.
    for (const Ref<TQXRefMapItem>& item : changedItems_) {
        if (auto* reference = objectCast<TQXRefMapReferenceItem>(item.get()))
            reference->setIsPotentiallyProblematicReference(true);
        else if (const auto* target = objectCast<TQXRefMapTargetItem>(item.get()))
            for (const Ref<TQXRefMapReferenceItem>& r : target->references())
                r->setIsPotentiallyProblematicReference(true);
    }
}

// ---- queries

TQXRefMapTargetItem* TQXRefMapConcrete::targetItemForID(const QString& targetID) const {
    const auto found = targets_.constFind(targetID);
    return found == targets_.constEnd() ? nullptr : found->get();
}

TQXRefMapReferenceItem* TQXRefMapConcrete::referenceItemForID(const QString& uniqueID) const {
    const auto found = references_.constFind(uniqueID);
    return found == references_.constEnd() ? nullptr : found->get();
}

TQXRefMapItem* TQXRefMapConcrete::itemForKey(const QString& key) const {
    // Targets go first, so an identifier used by both a target and a reference answers with the
    // target, even one that has no rendering.
    if (TQXRefMapTargetItem* target = targetItemForID(key)) return target;
    return referenceItemForID(key);
}

const TQXRefItem* TQXRefMapConcrete::xRefItemForKey(const QString& key) const { return itemForKey(key); }

const TQXRefItem* TQXRefMapConcrete::referenceItemForKey(const QString& uniqueID) const {
    return referenceItemForID(uniqueID);
}

const TQAutotitleSetup* TQXRefMapConcrete::autotitleSetup() const {
    return owner_ ? owner_->autotitleSetup() : nullptr;
}

const TQTextVariableProvider* TQXRefMapConcrete::variableProvider() const {
    return owner_ ? owner_->variableProvider() : nullptr;
}

// Includes the virtual targets, which references name but which did not land.
QStringList TQXRefMapConcrete::allTargetIDs() const { return targetOrder_; }

QStringList TQXRefMapConcrete::allVirtualTargetKeys() const {
    QStringList keys;
    for (const QString& key : targetOrder_)
        if (!targets_.value(key)->targetRendering()) keys.push_back(key);
    return keys;
}

bool TQXRefMapConcrete::xRefItemIDIsUnique(const QString& identifier) const {
    // An identifier held by a reference is taken. One held by a target is taken once that target
    // has a rendering, so a name that references merely point to is still free for a new target.
    if (references_.contains(identifier)) return false;
    const TQXRefMapTargetItem* target = targetItemForID(identifier);
    return !target || !target->targetRendering();
}

bool TQXRefMapConcrete::verifyNewTargetIDUniqueness(const QString& newID, const QString& originalTargetID) const {
    // Keeping the old identifier has to pass before the lookup, which would find the target's own
    // rendering and refuse it.
    if (newID.isEmpty() || newID == originalTargetID) return true;
    return xRefItemIDIsUnique(newID);
}

TQXRefMapReferenceItems TQXRefMapConcrete::sortedArrayOfReferencesToTarget(const QString& targetID) const {
    const TQXRefMapTargetItem* target = targetItemForID(targetID);
    if (!target || target->references().empty()) return {};
    // A copy is sorted, so the target keeps its references in the order the pass met them.
    TQXRefMapReferenceItems sorted = target->references();
    const AttributedString* text = owner_ ? owner_->documentAttributedString() : nullptr;
    // An item in a note stands at its note's place in the main text.
    const auto mainTextLocation = [text](const TQXRefMapItem& item) {
        const TQDocumentPart* part = item.documentPart().get();
        // Without a document text the note's place can't be found, and the item's location inside
        // the note is used instead.
        if (part && part->note() && text) return findNoteTextLocationWithDocumentPart(*text, *part);
        return item.textLocation();
    };
    // Stable, so references that compare equal keep the order in which the pass met them.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
        const TQDocumentPart* pa = a->documentPart().get();
        const TQDocumentPart* pb = b->documentPart().get();
        const bool samePart = pa == pb || (pa && pb && pa->isEqualToDocumentPart(*pb));
        // Within one part the locations compare directly. Two references in the same note must be
        // settled here, since both would map to the note's single place in the main text and come
        // out equal.
        if (samePart) return TQTextLocationsCompare(a->textLocation(), b->textLocation()) < 0;
        return TQTextLocationsCompare(mainTextLocation(*a), mainTextLocation(*b)) < 0;
    });
    return sorted;
}

QString TQXRefMapConcrete::description() const {
    QStringList items;
    // Walking the order lists prints the items in the order first met, so two descriptions of like
    // maps can be compared.
    for (const QString& key : targetOrder_)
        items << QStringLiteral("%1 = %2").arg(key, targets_.value(key)->description());
    for (const QString& key : referenceOrder_)
        items << QStringLiteral("%1 = %2").arg(key, references_.value(key)->description());
    QStringList changed;
    for (const Ref<TQXRefMapItem>& item : changedItems_) changed << item->description();
    return QStringLiteral("%1 items: {%2}\n Changed List: %3")
        .arg(Object::description(), items.join(QStringLiteral("; ")),
             changed.isEmpty() ? QStringLiteral("-") : changed.join(QStringLiteral("; ")));
}

}  // namespace kavrit
