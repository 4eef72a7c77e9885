// Navigation: selecting places of the document, jumping from a target to its first reference,
// and the bookmarks and story points that the outline and story panes name by map index.

#include "controller/ControllerTr.h"
#include "controller/TQKavritDocumentModel.h"

#include "model/strings/TQDocumentWalk.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQBookmark.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStory.h"
#include "model/content/TQStoryElement.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTagSet.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQTriggersDisabled.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <optional>

namespace kavrit {

namespace {

// Seconds from 1 January 2001, the story's clock.
double storyTimeNow() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0; }

// The cross-reference target identifier of an inline element or graphic object; empty for none.
QString targetIDOf(const Object* element) {
    // An element of another class gives an empty identifier, which navigateToFirstReference
    // answers with false.
    if (const auto* image = objectCast<const TQInlineImage>(element)) return image->xRefTargetID();
    if (const auto* bookmark = objectCast<const TQBookmark>(element)) return bookmark->xRefTargetID();
    return {};
}

}  // namespace

bool TQKavritDocumentModel::selectTextLocationRange(TQTextLocationRange range, Ref<const TQDocumentPart> part,
                                                    std::int32_t scroll, bool makeFirstResponder) {
    // The focus is requested before the selection is made. Without an owner that step is skipped
    // and the range is still selected.
    if (makeFirstResponder && owner_) owner_->makeDocumentViewFirstResponderForDocumentModel(*this);
    return editor_->selectTextLocationRange(range, std::move(part), scroll);
}

// Splits the range into its part and its location for selectTextLocationRange. A null range
// selects the zero range instead of leaving the selection as it was.
bool TQKavritDocumentModel::selectDocumentTextRange(const TQDocumentTextRange* range, std::int32_t scroll,
                                                    bool makeFirstResponder) {
    const Ref<const TQDocumentTextRange> chosen =
        range ? Ref<const TQDocumentTextRange>(range)
              : Ref<const TQDocumentTextRange>(TQDocumentTextRange::zeroRange());
    return selectTextLocationRange(chosen->range(), chosen->documentPart(), scroll, makeFirstResponder);
}

// ---- From a target to its references

namespace {

// Puts the caret, with a zero-length range, at the first reference in the map's sorted order and
// takes the focus. False means that there was no identifier, map or reference; the result of the
// selection itself isn't reported.
bool navigateToFirstReference(TQKavritDocumentModel& model, const QString& targetID) {
    if (targetID.isEmpty() || !model.xrefMap()) return false;
    const TQXRefMapReferenceItems references = model.xrefMap()->sortedArrayOfReferencesToTarget(targetID);
    if (references.empty()) return false;
    const Ref<TQXRefMapReferenceItem>& first = references.front();
    // A reference stored without a part is taken to be in the main column.
    const Ref<const TQDocumentPart> part =
        first->documentPart() ? first->documentPart() : TQDocumentPart::mainColumnPart();
    model.selectTextLocationRange(TQTextLocationRangeMake(0, first->textLocation()), part, kTQScrollAlways, true);
    return true;
}

}  // namespace

// The location counts within the string of the given part, so the two must belong together. A part
// without a string gives false.
bool TQKavritDocumentModel::navigateToReferenceToTargetInlineInDocumentPart(const TQDocumentPart& part,
                                                                            TQTextLocation location) {
    const Ref<const AttributedString> s = editor_->stringForDocumentPart(part);
    if (!s) return false;
    return navigateToFirstReference(*this, targetIDOf(inlineAtTextLocation(*s, location).get()));
}

// A floating element isn't found by text location but by its identifier together with the start of
// its page range, both read from the part.
bool TQKavritDocumentModel::navigateToReferenceToTargetFloatingInDocumentPart(const TQDocumentPart& part) {
    const Ref<const TQFloatingElement> element =
        textModel_->floatingElementWithIDPageRangeStart(part.uniqueID(), part.pageRangeStart());
    return element && navigateToFirstReference(*this, targetIDOf(element->graphicObject().get()));
}

// Turns a position within one page range into the page index stored in that page's model. If a
// range holds pages 3, 4 and 5, position 1 gives 4 and position 3 gives kNotFound, as does an
// offset without a range.
std::uint64_t TQKavritDocumentModel::pageIndexForIndexInPageRange(std::uint64_t indexInPageRange,
                                                                  std::uint64_t pageRangeStart) const {
    const TQPageRange* range = pageMap_->pageRangeForOffset(pageRangeStart);
    if (!range || indexInPageRange >= range->pageModels().size()) return kNotFound;
    return range->pageModels()[std::size_t(indexInPageRange)]->pageIndex();
}

// ---- Bookmarks

namespace {

// The part of a bookmark or story point: its note's part when in a note.
Ref<const TQDocumentPart> partOfMapItem(const TQKavritDocumentModel& model, bool inNote,
                                        TQTextLocation noteTextLocation, bool withHint) {
    // The note's location is one in the main text, where its anchor stands. If no note is found
    // there, the item falls back to the main column. The hint keeps the anchor's location in the
    // part.
    if (!inNote) return TQDocumentPart::mainColumnPart();
    const Ref<const TQNote> note = noteAtTextLocation(model.textModel().text(), noteTextLocation);
    if (!note) return TQDocumentPart::mainColumnPart();
    return withHint ? TQDocumentPart::documentPartWithNoteNoteTextLocationHint(note, noteTextLocation)
                    : TQDocumentPart::documentPartWithNote(note);
}

}  // namespace

// Places a caret at the bookmark without selecting it, whereas editBookmarkAtMapIndex selects one
// unit. If there is no map or no item for the index, nothing happens.
void TQKavritDocumentModel::navigateToBookmarkWithMapIndex(std::uint64_t index, bool focus) {
    const std::optional<TQBookmarksMapItem> item =
        xrefMap() ? xrefMap()->bookmarksMap().itemAtIndex(index) : std::nullopt;
    if (!item) return;
    selectTextLocationRange(TQTextLocationRangeMake(0, item->textLocation),
                            partOfMapItem(*this, item->inNote, item->noteTextLocation, false), kTQScrollAlways, focus);
}

// The bookmark must be selected before the owner is called, because the owner is asked to edit the
// selected bookmark and gets no index.
void TQKavritDocumentModel::editBookmarkAtMapIndex(std::uint64_t index) {
    const std::optional<TQBookmarksMapItem> item =
        xrefMap() ? xrefMap()->bookmarksMap().itemAtIndex(index) : std::nullopt;
    if (!item) return;
    selectTextLocationRange(TQTextLocationRangeMake(1, item->textLocation),
                            partOfMapItem(*this, item->inNote, item->noteTextLocation, false), kTQScrollAlways, true);
    if (owner_) owner_->editSelectedBookmarkForDocumentModel(*this);
}

// Addresses the bookmark by a range built from the map item, so the selection isn't needed and
// isn't moved here.
void TQKavritDocumentModel::replaceBookmarkAtMapIndex(std::uint64_t index, Ref<const TQBookmark> bookmark,
                                                      const TQMarkerType* marker) {
    const std::optional<TQBookmarksMapItem> item =
        xrefMap() ? xrefMap()->bookmarksMap().itemAtIndex(index) : std::nullopt;
    if (!item) return;
    const Ref<const TQDocumentTextRange> location =
        TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            partOfMapItem(*this, item->inNote, item->noteTextLocation, false),
            TQTextLocationRangeMake(1, item->textLocation))
            ->locationByMakingInline(TQInlineLocationType::Bookmark);
    replaceBookmarkAtLocation(*location, std::move(bookmark), marker);
}

// A model without an owner counts as editable; the editor must agree in either case.
bool TQKavritDocumentModel::canInsertBookmark() {
    return (!owner_ || owner_->editingEnabledForDocumentModel(*this)) && editor_->canInsertBookmark();
}

namespace {

// The text editor inserts the element's run at its selection, reduced to its start first.
bool insertAtSelectionStart(TQKavritDocumentModel& model, const TQModelStringProviding& element) {
    TQTextEditor* text = model.editor().currentEventResponderEditor();
    TQString* s = text ? text->stringModel() : nullptr;
    if (!s) return false;
    // Collapsing to the start keeps the selected text out of the insertion. The caret is read
    // after this, so it is the collapsed one.
    if (text->hasSelection()) {
        const Ref<const TQDocumentTextRange> current = model.editor().currentDocumentTextRange();
        model.selectDocumentTextRange(current->locationBySettingRangeLength(0).get(), kTQScrollWhenHidden, false);
    }
    const std::uint64_t caret = text->selectedRange().location;
    // The new run takes its attributes from an existing character, and a caret at the end has none
    // behind it. With length 10, caret 10 is lowered to 9; an empty string uses 0.
    const std::uint64_t at = s->length() == 0 ? 0 : std::min<std::uint64_t>(caret, s->length() - 1);
    const Ref<AttributedString> run = element.modelString(*s->attributesAtIndex(at));
    if (!run) return false;
    text->insertAttributedCharactersAtSelection(*run, false, {}, false);
    return true;
}

// The variable-length inline that ends at the caret, selected in the current part.
Ref<const TQDocumentTextRange> selectInlineBeforeCaret(TQKavritDocumentModel& model) {
    // Relies on the insertion having left the caret directly behind the new run. At offset 0
    // nothing can precede the caret, and the result is null.
    const Ref<const TQDocumentTextRange> current = model.editor().currentDocumentTextRange();
    TQTextEditor* text = model.editor().currentEventResponderEditor();
    if (!current || !text || !text->stringModel() || current->fineOffset() == 0) return nullptr;
    // The unit before the caret is the last one of the run, and the lookup widens it to the whole
    // run. With the caret at 12 behind a run of 8 units, offset 11 gives the range from 4 to 12.
    const Range r =
        rangeOfVariableLengthInlineAtOffset(text->stringModel()->attributedString(), current->fineOffset() - 1);
    const Ref<const TQDocumentTextRange> inserted = current->locationBySettingFineRange(r);
    model.selectDocumentTextRange(inserted.get(), kTQScrollWhenHidden, false);
    return inserted;
}

}  // namespace

// Inserts the bookmark, selects it and then hands it to the owner for editing. If the insertion
// fails, no editing is started.
void TQKavritDocumentModel::insertBookmarkAtSelection() {
    if (!canInsertBookmark()) return;
    // The name comes from the selected text, so it must be read before insertAtSelectionStart
    // collapses the selection.
    QString name = selectionAsFlattenedString(32).trimmed();
    if (name.isEmpty()) name = ControllerTr::tr("untitled bookmark");
    QString targetID = name;
    const TQXRefMapConcrete* map = xrefMap().get();
    // Tries the plain name first and then numbers it from 1, building each candidate from the name
    // and not from the previous one: if Intro and Intro-1 are taken, the result is Intro-2.
    // Without a map the plain name is used untested.
    for (std::uint64_t n = 1; map && !map->verifyNewTargetIDUniqueness(targetID, QString()); ++n)
        targetID = QStringLiteral("%1-%2").arg(name).arg(n);
    if (!insertAtSelectionStart(*this, *TQBookmark::bookmarkWithTargetID(targetID))) return;
    selectInlineBeforeCaret(*this);
    if (owner_) owner_->editSelectedBookmarkForDocumentModel(*this);
}

// ---- Story points

Ref<const TQDocumentTextRange> TQKavritDocumentModel::locationForStoryPointMapIndex(std::uint64_t index) const {
    // A missing map or an index past its end gives null, which callers take as nothing to do. The
    // result is a zero-length range made inline, with the note's location kept as a hint.
    if (!storyPointsMap_ || index >= storyPointsMap_->records().size()) return nullptr;
    const TQStoryPointMapRecord& record = storyPointsMap_->records()[std::size_t(index)];
    return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
               partOfMapItem(*this, record.inNote, record.noteTextLocation, true),
               TQTextLocationRangeMake(0, record.textLocation))
        ->locationByMakingInline(TQInlineLocationType::StoryPoint);
}

void TQKavritDocumentModel::replaceStoryPointAtIndex(std::uint64_t index, Ref<const TQStoryPoint> storyPoint,
                                                     const TQMarkerType* marker) {
    const Ref<const TQDocumentTextRange> location = locationForStoryPointMapIndex(index);
    if (!location) return;
    // The location is looked up before the scopes open, so an unknown index neither disables
    // triggers nor starts a modification.
    TQTriggersDisabled triggers(*this);
    const TQModificationScope modification(*textModel_);
    replaceStoryPointAtLocation(*location, std::move(storyPoint), marker);
}

// Resolves the map indexes to locations before the first deletion, because they describe the
// document as it stands now. From then on the waiting locations are corrected by hand after each
// deletion.
void TQKavritDocumentModel::deleteStoryPointsAtIndexes(const std::vector<std::uint64_t>& indexes) {
    std::vector<std::uint64_t> sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    std::vector<Ref<TQDocumentTextRange>> waiting;
    for (const std::uint64_t index : sorted)
        if (const Ref<const TQDocumentTextRange> location = locationForStoryPointMapIndex(index))
            waiting.push_back(location->copy());
    if (waiting.empty()) return;
    TQTriggersDisabled triggers(*this);
    const TQModificationScope modification(*textModel_);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        const Ref<TQDocumentTextRange> location = waiting[i];
        // The length has to be read while the story point is still there; afterwards it is needed
        // to correct the locations behind it.
        const std::uint64_t length = documentAccessor().rangeOfTextInlineAtLocation(*location)->length();
        replaceStoryPointAtLocation(*location, nullptr, nullptr);
        const Ref<const TQDocumentTextRange> changed = location->locationBySettingRangeLength(length);
        // Locations already handled need no correction, so just the later ones are shifted. If a
        // run of 5 units at 10 is deleted, a story point waiting at 40 in the same text moves to
        // 35.
        for (std::size_t j = i + 1; j < waiting.size(); ++j)
            waiting[j]->elementLengthChangedAtTextLocationRangeDelta(*changed->locationBySteppingOutOfInline(),
                                                                     -std::int64_t(length));
    }
}

bool TQKavritDocumentModel::canInsertStoryPoint() {
    return (!owner_ || owner_->editingEnabledForDocumentModel(*this)) && editor_->canInsertStoryPoint();
}

// Inserts a story point named after the selected text, without removing that text, and leaves the
// new run selected. Returns a zero-length inline location for it, or null if inserting isn't
// possible or no run can be selected.
Ref<const TQDocumentTextRange> TQKavritDocumentModel::insertStoryPointAtSelection() {
    if (!canInsertStoryPoint()) return nullptr;
    TQTextEditor* text = editor_->currentEventResponderEditor();
    if (text && text->hasSelection() && text->stringModel()) {
        const Range selected = text->selectedRange();
        const AttributedString& s = text->stringModel()->attributedString();
        // If the selection is exactly one existing story point, the caret moves behind it, so the
        // new one follows it. A selected run from 4 to 12 becomes a caret at 12.
        if (s.attributeAtIndex(kInlineStoryPointKey, selected.location) &&
            rangeOfVariableLengthInlineAtOffset(s, selected.location) == selected) {
            const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
            selectDocumentTextRange(current->locationBySettingFineRange({MaxRange(selected), 0}).get(),
                                    kTQScrollWhenHidden, false);
        }
    }
    QString name = selectionAsFlattenedString(0).trimmed();
    if (name.isEmpty()) name = ControllerTr::tr("untitled story point");
    // The character and location lists start as absent, not as empty, and
    // clearReferencesForStoryElements passes over such points. The importance starts at 5 and the
    // runtime identification at 0.
    const auto point = makeRef<TQStoryPoint>(name, std::nullopt, std::nullopt, storyTimeNow(), 5,
                                             TQMetadataComment::comment(), makeRef<TQTagSet>(), 0);
    // Before the selected text, starting a paragraph of its own.
    if (text && text->hasSelection())
        selectDocumentTextRange(editor_->currentDocumentTextRange()->locationBySettingRangeLength(0).get(),
                                kTQScrollWhenHidden, false);
    // The selection may have moved since the editor was first fetched, so it is asked for again
    // and checked before use.
    text = editor_->currentEventResponderEditor();
    if (!text || !text->stringModel()) return nullptr;
    text->insertStoryPointAtSelection(*point);
    const Ref<const TQDocumentTextRange> inserted = selectInlineBeforeCaret(*this);
    return inserted
               ? inserted->locationBySettingRangeLength(0)->locationByMakingInline(TQInlineLocationType::StoryPoint)
               : nullptr;
}

// ---- Story characters and locations

void TQKavritDocumentModel::removeStoryElements(const std::vector<Ref<const TQStoryElement>>& elements,
                                                bool areCharacters) {
    // Both scopes last to the end of the method, so the story's lists, the references in the text
    // and the stored data change within one modification and with triggers disabled.
    TQTriggersDisabled triggers(*this);
    const TQModificationScope modification(*textModel_);
    if (const Ref<const TQStory>& story = textModel_->story()) {
        if (areCharacters) {
            std::vector<Ref<const TQStoryCharacter>> characters;
            for (const auto& e : elements)
                if (const auto c = refCast<const TQStoryCharacter>(e)) characters.push_back(c);
            story->removeCharacters(characters);
        } else {
            std::vector<Ref<const TQStoryLocation>> locations;
            for (const auto& e : elements)
                if (const auto l = refCast<const TQStoryLocation>(e)) locations.push_back(l);
            story->removeLocations(locations);
        }
    }
    clearReferencesForStoryElements(elements, areCharacters);
    // Runs after the references are cleared, so no story point cleared above still lists a key
    // whose storage is gone. It doesn't depend on the story being present.
    if (const Ref<TQSoup>& soup = textModel_->soup())
        for (const auto& e : elements) soup->deleteStorageForKey(e->soupKey());
}

// Rewrites the story points that list a removed key and leaves the others as they are. The flag
// chooses whether their characters or their locations are filtered.
void TQKavritDocumentModel::clearReferencesForStoryElements(const std::vector<Ref<const TQStoryElement>>& elements,
                                                            bool areCharacters) {
    QSet<QString> keys;
    for (const auto& e : elements) keys.insert(e->soupKey());
    // Opened at the first story point that really changes, so a walk without changes starts no
    // modification of the text wrapper here.
    std::optional<TQModificationScope<TQString>> modification;
    TQTextLocationAccessCache cache = TQTextLocationAccessCacheInit();
    Ref<const TQDocumentTextRange> from = TQDocumentTextRange::zeroRange();
    while (const Ref<const TQDocumentTextRange> found = findNextStoryPointStartingAt(textWrapper().text(), *from)) {
        // Moves on before the checks below, since each of them may continue the loop; otherwise a
        // skipped story point would be found again without end.
        from = found->endLocation();
        const auto* point =
            objectCast<const TQStoryPoint>(inlineAtDocumentTextRange(textWrapper().text(), *found).get());
        if (!point) continue;
        const TQStoryPoint::Identifications& listed =
            areCharacters ? point->storyCharacters() : point->storyLocations();
        // An absent list holds no keys to remove and stays absent. A list whose last key is
        // removed becomes empty instead.
        if (!listed) continue;
        std::vector<QString> kept;
        for (const QString& key : *listed)
            if (!keys.contains(key)) kept.push_back(key);
        // Equal sizes mean that no key was dropped. Listing a, b and c with b removed keeps two of
        // three, so that point is replaced.
        if (kept.size() == listed->size()) continue;
        // The point found is const, so a new one is built, with the other list and the remaining
        // fields carried over unchanged.
        const auto changed = makeRef<TQStoryPoint>(
            point->name(), areCharacters ? TQStoryPoint::Identifications(kept) : point->storyCharacters(),
            areCharacters ? point->storyLocations() : TQStoryPoint::Identifications(kept), point->time(),
            point->importance(), point->comment(), point->tags(), point->runtimeIdentification());
        if (!modification) modification.emplace(textWrapper());
        const Ref<const TQDocumentTextRange> run = documentAccessor().rangeOfTextInlineAtLocation(*found);
        // The location found lies inside the inline. Stepping out gives the run's place in the
        // string that encloses it, which is the one to be edited.
        const Ref<const TQDocumentTextRange> at = run->locationBySteppingOutOfInline();
        const Ref<TQString> s =
            editableTQStringEnclosingDocumentPart(textWrapper(), *at->documentPart(), at->location(), &cache);
        const TQModificationScope inner(*s);
        // Sets the new point over the whole run. The characters stay as they are, so the end
        // location saved for the next lookup still fits.
        s->applyInlineAttribute(kInlineStoryPointKey, changed, run->fineRange());
    }
}

}  // namespace kavrit
