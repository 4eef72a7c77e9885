// Document-wide edits that the window, its dialogs and panes make: the style set, inline elements
// a dialog edited, targets given to elements, the header and footer buttons, style replacement
// and the selection as flat text.

#include "controller/TQDocumentOutline.h"
#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "maps/TQXRefKimboaInfoConcrete.h"

#include "model/strings/TQFlattening.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQTextLocationEditing.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"

#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "spelling/TQSpellChecker.h"

#include "base/TQTriggersDisabled.h"

#include "platform/foundation/ScopeGuard.h"

#include <utility>

namespace kavrit {

// Does nothing when there is no owner or the owner has no page container, as with a document that
// is not on screen.
void TQKavritDocumentModel::refreshDocumentRendering() {
    if (TQRenderedPageContainer* pages = owner_ ? owner_->renderedPageContainerForDocumentModel(*this) : nullptr)
        pages->refresh();
}

// Swaps the whole style set with nothing selected and the triggers off, then lets the layout run
// as the scope closes. The value in firstPages applies to that one run; the previous
// firstPagesOnly_ is put back however the method is left.
void TQKavritDocumentModel::setStyleSet(Ref<TQStyleSet> styleSet, int matchingMethod, std::uint64_t firstPages) {
    // The flow runs as the triggers come back on, the first pages only while they are asked for.
    const std::uint64_t outer = std::exchange(firstPagesOnly_, firstPages);
    // The order of the two guards matters. Locals are destroyed in reverse, so triggers goes first
    // and the flow runs while firstPagesOnly_ still holds the new value; only then does this guard
    // restore the old one. Declared the other way round, the flow would run with the old value.
    const ScopeExit restore([this, outer] { firstPagesOnly_ = outer; });
    const TQTriggersDisabled triggers(*this);
    // The editor is told of the edit before the selection is dropped, while it still has it.
    editor_->willPerformEdit();
    selectDocumentTextRange(nullptr, kTQScrollWhenHidden, false);
    textModel_->setStyleSetMatchingMethod(std::move(styleSet), matchingMethod);
    // Asked for again after the deselection, since there may be no current editor by now. It picks
    // its style after the new set is in place, not before.
    if (TQCurrentEditor* current = editor_->currentEditor()) {
        current->pickNullStyleFromCaret();
        current->triggerStatusAdjust();
    }
}

void TQKavritDocumentModel::removeSpellingMarks() { textModel_->removeSpellingMarks(); }

// Needs the owner's spell checker; without an owner or a checker the text is not checked.
void TQKavritDocumentModel::checkSpellingInEntireDocument() {
    if (TQSpellChecker* checker = owner_ ? owner_->spellCheckerForDocumentModel(*this) : nullptr)
        textModel_->checkSpellingInEntireDocument(checker);
}

// ---- Replacing inline elements

std::int64_t TQKavritDocumentModel::replaceInlineAtLocationWith(const TQDocumentTextRange& location,
                                                                const Object* replacement) {
    // Taken before the edit, because the editor is told at the end which old range changed its
    // length, and by then the old inline is gone.
    const Ref<const TQDocumentTextRange> old = documentAccessor().rangeOfTextInlineAtLocation(location);
    // Declared before the modification scope, so that scope closes first and the triggers come
    // back on afterwards. Callers that need more than one change in a single edit, such as
    // replaceBookmarkAtLocation, open their own pair around this call.
    TQTriggersDisabled triggers(*this);
    const TQModificationScope modification(*textModel_);
    std::int64_t delta = 0;
    // The kind of replacement picks the path. Null deletes; an inline element is put in directly,
    // even if it can also provide a string; an object that is neither goes the same direct way.
    // What remains, a provider that is not an inline element, is turned into a run of text.
    const auto* element = objectCast<const TQInlineElement>(replacement);
    const auto* provider = dynamic_cast<const TQModelStringProviding*>(replacement);
    if (!replacement) {
        delta = documentAccessor().deleteInlineAtLocation(location);
    } else if (element || !provider) {
        delta = documentAccessor().replaceInlineAtLocationWithInline(location, *replacement);
    } else if (const Ref<TQString> part = editor_->textWrapperForDocumentPart(*location.documentPart())) {
        // An element wrapped with its marker: the run it makes replaces the old one.
        const Ref<TQString> s = editableTQStringEnclosingTextLocation(*part, location.location(), nullptr);
        // This range is relative to s, the string that directly holds the location.
        const Range r = old->fineRange();
        const std::uint64_t before = s->length();
        // The run is built with the attributes found at the start of the old one, so it fits into
        // the surrounding text.
        const Ref<AttributedString> run = provider->modelString(*s->attributesAtIndex(r.location));
        const Ref<const TQChangeAuthor> author = trackChanges_->changeAuthor();
        // A provider that makes no run changes nothing: the lengths stay equal, delta is 0 and the
        // old inline remains.
        if (!run) {
        } else if (!author) {
            // Without a change author the run takes the place of the range in one step, with no
            // tracking.
            s->rawInsertAttributedCharactersRange(*run, r);
        } else {
            const TQModificationScope inner(*s);
            // With an author, removal and insertion are separate tracked steps. Both carry the
            // same author and the isReplace flag, which marks them as two halves of one
            // replacement. The new run goes in after the range that the removal reports, not at r,
            // since removal may report a different range.
            const Range deleted = s->removeCharactersInRange(r, {.changeAuthor = author, .isReplace = true});
            s->insertAttributedCharactersOffset(
                *run, MaxRange(deleted), {.respectRangingAttributes = true, .changeAuthor = author, .isReplace = true});
        }
        // The difference is measured on the string rather than worked out from the run, so it
        // holds for both branches, whatever a tracked removal leaves standing. A string that goes
        // from 50 to 51 characters gives 1, one that shrinks to 48 gives -2.
        delta = std::int64_t(s->length()) - std::int64_t(before);
    }
    // A replacement of equal length moves nothing after it, so the editor is not told.
    if (delta != 0) editor_->elementLengthChangedAtTextLocationRangeDelta(*old, delta);
    return delta;
}

void TQKavritDocumentModel::replaceCitationAtLocation(const TQDocumentTextRange& location,
                                                      const TQExternalCitation& citation) {
    replaceInlineAtLocationWith(location, &citation);
    // Comes after the replacement, so the owner finds the citation already in the text. It is told
    // even if the length did not change.
    if (owner_) owner_->noteInsertedCitationForDocumentModel(citation, *this);
}

void TQKavritDocumentModel::replaceHyperlinkAtLocation(const TQDocumentTextRange& location,
                                                       const TQHyperlink& hyperlink) {
    replaceInlineAtLocationWith(location, &hyperlink);
}

void TQKavritDocumentModel::replaceReferenceAtLocation(const TQDocumentTextRange& location,
                                                       const TQReference& reference) {
    replaceInlineAtLocationWith(location, &reference);
}

void TQKavritDocumentModel::replaceAnnotationAtLocation(const TQDocumentTextRange& location,
                                                        const TQAnnotation& annotation) {
    replaceInlineAtLocationWith(location, &annotation);
}

// A null replacement is how replaceInlineAtLocationWith is asked to delete.
void TQKavritDocumentModel::deleteAnnotationAtLocation(const TQDocumentTextRange& location) {
    replaceInlineAtLocationWith(location, nullptr);
}

// Replaces or deletes a bookmark and, when its target ID changes, carries the references over to
// the new ID. A null bookmark deletes; a marker, when given, is wrapped around the bookmark.
void TQKavritDocumentModel::replaceBookmarkAtLocation(const TQDocumentTextRange& location,
                                                      Ref<const TQBookmark> bookmark, const TQMarkerType* marker) {
    // The ID is copied out before the replacement, as the old bookmark can no longer be found at
    // this location afterwards.
    const auto* old = objectCast<const TQBookmark>(documentAccessor().inlineAtLocation(location).get());
    const QString oldID = old ? old->xRefTargetID() : QString();
    // Spans both the replacement and the change of references below, so nothing is triggered while
    // references still name an ID that has gone. The modification scope inside the braces closes
    // before the references change.
    TQTriggersDisabled triggers(*this);
    {
        const TQModificationScope modification(*textModel_);
        if (!bookmark)
            replaceInlineAtLocationWith(location, nullptr);
        else if (marker)
            replaceInlineAtLocationWith(location, bookmark->wrapWithMarker(marker).get());
        else
            replaceInlineAtLocationWith(location, bookmark.get());
    }
    // Going from "a" to "b" turns references to "a" into references to "b". A deletion, an old
    // bookmark without an ID or an unchanged ID leaves the references as they are.
    if (bookmark && !oldID.isEmpty() && oldID != bookmark->xRefTargetID())
        textWrapper().changeXRefTargetIDsFrom(oldID, bookmark->xRefTargetID());
}

void TQKavritDocumentModel::replaceIndexMarkAtLocation(const TQDocumentTextRange& location,
                                                       Ref<const TQIndexMark> indexMark) {
    const ObjectRef old = documentAccessor().inlineAtLocation(location);
    // Comparing the pointers covers the case where both are null, and isEqual the case of an equal
    // mark in another object. Returning here keeps an unchanged dialog from making an edit.
    if (old.get() == indexMark.get() || (old && indexMark && old->isEqual(*indexMark))) return;
    replaceInlineAtLocationWith(location, indexMark.get());
}

void TQKavritDocumentModel::replaceStoryPointAtLocation(const TQDocumentTextRange& location,
                                                        Ref<const TQStoryPoint> storyPoint,
                                                        const TQMarkerType* marker) {
    // Filled in by the lookup below, because the marker lies around the story point and is not
    // part of it; comparing the points alone would miss a change of marker.
    const TQMarkerType* oldMarker = nullptr;
    const ObjectRef old = documentAccessor().inlineAtLocationMarker(location, &oldMarker);
    // Markers are compared by value, with null as 0, so no marker and a marker of value 0 count as
    // the same.
    const auto valueOf = [](const TQMarkerType* m) { return m ? m->value() : 0; };
    const bool samePoint = old.get() == storyPoint.get() || (old && storyPoint && old->isEqual(*storyPoint));
    // Both must match for the edit to be skipped. The same point with a marker going from 1 to 2
    // is still replaced.
    if (samePoint && valueOf(oldMarker) == valueOf(marker)) return;
    // The wrapping is done even for a null marker, unlike with bookmarks. The wrapped object is a
    // temporary that lives through the call it is passed to.
    if (!storyPoint)
        replaceInlineAtLocationWith(location, nullptr);
    else
        replaceInlineAtLocationWith(location, storyPoint->wrapWithMarker(marker).get());
}

// Gives a target ID to an element that a dialog chose. Kind 1 means an autotitle; kind 2 a
// floating element or an inline image, told apart by the type of the part. Other kinds, and
// locations where no such element is found, change nothing.
void TQKavritDocumentModel::performExtraAssignment(int kind, const TQDocumentPart& part, TQTextLocation location,
                                                   const QString& targetID) {
    if (kind == 1) {
        const Ref<const AttributedString> s = editor_->stringForDocumentPart(part);
        // Kept from the location as passed in: the outline replaces by root offset, whereas the
        // lookup below needs the inline location.
        const std::uint64_t offset = location.rootOffset;
        const TQMarkerType* marker = nullptr;
        // The dialog names the autotitle's character; the autotitle is the inline there.
        const TQTextLocation inlineLocation =
            location.inlineLocationType == TQInlineLocationType::Plain
                ? TQTextLocationMakeByMakingInline(TQInlineLocationType::Autotitle, 0, location)
                : location;
        const auto at = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            Ref<const TQDocumentPart>(&part), TQTextLocationRangeMake(0, inlineLocation));
        const auto* autotitle =
            objectCast<const TQAutotitle>(documentAccessor().inlineAtLocationMarker(*at, &marker).get());
        if (!s || !autotitle) return;
        // The marker found by the lookup is passed on, so the autotitle keeps it and only its
        // target ID differs.
        outline_->replaceAutotitleAtOffset(offset, autotitle->autotitleByReplacingXRefTargetID(targetID), marker,
                                           false);
        return;
    }
    if (kind != 2) return;
    // A floating element is not held as an inline in the text, so it is found by its ID and the
    // start of its page range, and replaced through the text model. An element that no longer
    // exists ends the call quietly.
    if (part.type() == kDP_FloatingElement) {
        const Ref<const TQFloatingElement> element =
            textModel_->floatingElementWithIDPageRangeStart(part.uniqueID(), part.pageRangeStart());
        if (!element) return;
        TQTriggersDisabled triggers(*this);
        textModel_->replaceFloatingElement(*element, part.pageRangeStart(),
                                           element->floatingElementBySettingXrefTargetID(targetID), editor_.get());
        return;
    }
    const Ref<TQString> partString = editor_->textWrapperForDocumentPart(part);
    if (!partString) return;
    const Ref<const TQDocumentTextRange> at = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        Ref<const TQDocumentPart>(&part), TQTextLocationRangeMake(0, location));
    const auto* image = objectCast<const TQInlineImage>(documentAccessor().inlineAtLocation(*at).get());
    if (!image) return;
    // The image in the text stays as it is; this is another image object with the new ID, which
    // then takes its place.
    const Ref<const TQInlineImage> named = image->indlineImageWithNewXRefTargetID(targetID);
    TQTriggersDisabled triggers(*this);
    const TQModificationScope modification(*textModel_);
    TQTextLocationAccessCache cache = TQTextLocationAccessCacheInit();
    // Fetched inside the outer modification scope, then given a scope of its own, since the image
    // may sit in a string other than the main one.
    const Ref<TQString> s = editableTQStringEnclosingDocumentPart(textWrapper(), part, location, &cache);
    const TQModificationScope inner(*s);
    // The image takes up one character, and just the object attached to it is exchanged. At fine
    // offset 7 the range is {7, 1}, and the length of the text stays the same.
    s->applyInlineAttribute(kInlineElementObjectKey, named, {TQTextLocationGetFineOffset(location), 1});
    // References to this target may now read differently and so change in length. The map holds
    // this single target, which limits the update to it. It happens while the scopes are still
    // open, as part of the same edit, and is left out when no services are installed.
    if (const TQXRefServices* services = TQXRefServices::installed()) {
        TQXRefTargetInfos targets;
        targets.emplace(targetID, services->kimboaInfoWithXRefTarget(*named));
        textWrapper().updateXRefLengthsForTargets(targets, autotitleSetup(), editor_.get());
    }
}

// ---- Header and footer buttons

void TQKavritDocumentModel::acceptHooter() {
    // Leaves the header or footer by putting the caret in the main column at the start of the page
    // it belongs to. When the current editor is not in a header or footer, nothing happens.
    TQTextLocationRange range{};
    const Ref<const TQDocumentPart> part = editor_->getCurrentEditorDocumentPart(&range);
    if (!part || !part->isHooterType()) return;
    // A page starts where the one before it ends, so the offset comes from the preceding planned
    // page: page index 3 asks plannedPages()[2]. Index 0 has no predecessor, and testing for it
    // first keeps the subtraction from wrapping. If the predecessor is not planned, the caret goes
    // to 0.
    std::uint64_t start = 0;
    if (part->pageIndex() > 0 && part->pageIndex() - 1 < plannedPages().size())
        start = plannedPages()[std::size_t(part->pageIndex() - 1)]->pageModel()->nextPageLogicalOffset();
    selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(start)),
                            TQDocumentPart::mainColumnPart(), kTQScrollWhenHidden, false);
}

void TQKavritDocumentModel::continueHooterHeightDrag() {
    // Not the first keystroke of a typing run: the drag keeps its group whatever came before.
    undoManager_->setIgnoreNextLeaveOpen(false);
    // Follows the clearing of the flag, which would otherwise make the undo manager pass over this
    // very call.
    undoManager_->leaveOpen();
}

// Hides the header or footer being edited by an override in the page attributes, not by deleting
// its text.
void TQKavritDocumentModel::rejectHooter() {
    TQTextLocationRange range{};
    const Ref<const TQDocumentPart> part = editor_->getCurrentEditorDocumentPart(&range);
    if (!part || !part->isHooterType()) return;
    // The key depends on the type of page and on header or footer, so turning off one header
    // leaves the footer, and headers under another page type's key, alone.
    const QString& key = hooterVisibilityOverrideKeyForPageTypeHeader(part->pageType(), part->type() == kDP_Header);
    // Editing ends before the header or footer is hidden. The part is held by a Ref of its own, so
    // it can still be read below.
    selectDocumentTextRange(nullptr, kTQScrollWhenHidden, false);
    const TQModificationScope modification(*textModel_);
    // Starts from an empty range at the beginning of the part's page range and widens it to the
    // borders of the page style. The override thus covers that whole stretch, not the single page
    // that was clicked.
    const Range pageStyleRange = textWrapper().extendRangeToPageStyleRangeBounderies({part->pageRangeStart(), 0});
    textWrapper().applyPageAttribute(key, ObjectRef(TQBool::no()), pageStyleRange, trackChanges_->changeAuthor());
}

void TQKavritDocumentModel::replaceCharacterStylesParagraphStyles(const TQAttributeReplaceItemArray* characterItems,
                                                                  const TQAttributeReplaceItemArray* paragraphItems,
                                                                  TQOperationProgressNotifier* progress) {
    // The editor is told before the text changes. Character and paragraph styles go in one call,
    // so both are replaced in a single pass with the same change author.
    editor_->willPerformEdit();
    textWrapper().replaceCharacterStylesParagraphStylesProgressIndicatorChangeAuthor(
        characterItems, paragraphItems, progress, trackChanges_->changeAuthor());
}

// ---- The selection as flat text

Ref<AttributedString> TQKavritDocumentModel::selectionAsFlattenedAttributedString(std::uint64_t maximumLength) {
    const Ref<const TQDocumentTextRange> range = editor_->currentDocumentTextRange();
    // A bare caret counts as no selection and gives null, as does having no current range.
    if (!range || range->length() == 0) return nullptr;
    const Ref<AttributedString> text = attributedSubstringFromDocumentTextRange(textWrapper().text(), *range);
    if (!text) return nullptr;
    // Flattening changes the length, so it must come before the limit is applied: the maximum is
    // meant for the text that the caller receives. Inlines are removed and paragraphs flattened,
    // which leaves plain running text.
    flattenDiggingPlaces(*text, 1023,
                         {.removeNormalInlines = true, .removeCustomInlines = true, .flattenParagraphs = true});
    // A maximum of 0 means no limit.
    if (maximumLength != 0 && text->length() > maximumLength) {
        const Range word = getWordRangeAtOffset(text->string(), maximumLength, true);
        // Cuts at the start of the word at the limit, so no word is split. In "Hello wonderful"
        // with a maximum of 8, a word range of {6, 9} cuts at 6 and leaves "Hello ". If the word
        // starts at 0, that would leave nothing, so the cut goes to its end: a maximum of 3 keeps
        // "Hello", longer than asked for.
        const std::uint64_t cut = word.location == 0 ? MaxRange(word) : word.location;
        // When the first word is the whole text, the cut equals the length and there is nothing to
        // delete.
        if (cut < text->length()) text->deleteCharactersInRange({cut, text->length() - cut});
    }
    return text;
}

// Goes through the attributed form, so the limit and the word rule are the same. No selection
// gives an empty string here, where the attributed form gives null.
QString TQKavritDocumentModel::selectionAsFlattenedString(std::uint64_t maximumLength) {
    const Ref<AttributedString> text = selectionAsFlattenedAttributedString(maximumLength);
    return text ? text->string() : QString();
}

}  // namespace kavrit
