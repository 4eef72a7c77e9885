// Track changes: the mode, the display mode (the text rewritten with undo when what it hides
// changes), leaving track changes, the change authors and their colours, and the revision
// locations the annotations pane accepts and rejects.

#include "controller/TQKavritDocumentModel.h"

#include "layout/TQNewPageModel.h"

#include "model/strings/TQModificationScope.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTrackChangesPasses.h"

#include "model/content/TQAuthorColor.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQTextBox.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include "base/TQTriggersDisabled.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

namespace {

// The break characters a whole-text pass may meet.
constexpr std::uint32_t kAllPossibleBreakCharacters = 7;
// The author name while the debug switch is on.
const QString kFakeUserName = QStringLiteral("Test User");

// Makes a pass descend into autotitles, hooters and floating text boxes as well. Both whole-text
// passes below use it, so nested text is treated the same way in each. The options hold the setup
// pointer as given, so they must not outlive the setup.
TQTrackChangesDigOptions digEverywhere(const TQAutotitleSetup* setup) {
    return {.autotitleSetup = setup, .digInAutotitles = true, .digInHooters = true, .digInFloatingTextBoxes = true};
}

// Tests the location alone; the length of the range plays no part.
bool isPlain(const TQDocumentTextRange& range) { return TQTextLocationIsPlainLocation(range.location()); }

}  // namespace

// Registers an action that does nothing if the model is gone by the time undo runs. Actions call
// the model's own setters, which register the opposite change in turn, and that is how redo comes
// about.
void TQKavritDocumentModel::registerModelUndo(std::function<void(TQKavritDocumentModel&)> action) {
    // Captured weakly in place of this, since the undo manager may hold the action longer than the
    // model lives.
    const std::weak_ptr<TQKavritDocumentModel*> life = life_;
    undoManager_->willChange()->registerUndoWithTarget(this, [life, action = std::move(action)] {
        // The first dereference yields the model pointer, the second the model. Holding self keeps
        // the pointer's holder alive, not the model.
        if (const auto self = life.lock()) action(**self);
    });
}

// ---- Modes

void TQKavritDocumentModel::setTrackChangesMode(std::int32_t mode) {
    // Leaving early keeps an unchanged mode from adding an undo step and a report.
    if (mode == trackChangesMode_) return;
    const std::int32_t old = trackChangesMode_;
    registerModelUndo([old](TQKavritDocumentModel& self) { self.setTrackChangesMode(old); });
    trackChangesMode_ = mode;
    // Applies when tracking is switched on or off, so 0 to 1 and 1 to 0 qualify, but a change
    // between two non-zero modes does not. The pane is then hidden if it would have nothing to
    // list.
    if ((mode == 0 || old == 0) && viewSettings_.annotationsPaneVisible && !hasAnnotations())
        setAnnotationsPaneVisible(false);
    report(TQDocumentModelChangeTrackChangesMode);
}

const TQTrackChangesDisplayMode* TQKavritDocumentModel::trackChangesDisplayMode() const {
    return trackChangesDisplayMode_;
}

// Changes the field with undo and a report but leaves the text alone. Undo has to come back here
// and not to setTrackChangesDisplayMode: the text rewrite registers its own undo, and the full
// setter would rewrite the text a second time.
void TQKavritDocumentModel::setTrackChangesDisplayModeField(const TQTrackChangesDisplayMode* mode) {
    const TQTrackChangesDisplayMode* old = trackChangesDisplayMode_;
    registerModelUndo([old](TQKavritDocumentModel& self) { self.setTrackChangesDisplayModeField(old); });
    trackChangesDisplayMode_ = mode;
    report(TQDocumentModelChangeTrackChangesDisplayMode);
}

void TQKavritDocumentModel::setTrackChangesDisplayMode(const TQTrackChangesDisplayMode* mode) {
    if (mode == trackChangesDisplayMode_) {
        refreshDocumentRendering();
        return;
    }
    // Done first, so that the selection, the proxy and the text read below reflect what the flush
    // leaves behind.
    editor_->flushDocumentPartOverride(true);
    // Value 1 leaves the selection where it is. Value 0 asks to move it out of insertions (true);
    // null and the other values pass false.
    if (!mode || mode->value() != 1) ensureSelectionForTrackChangesOperation(mode && mode->value() == 0);
    undoManager_->willChange();
    // Fetched before the rewrite. The pass records its length changes in it, and the editor gets
    // them back once the new string is in place.
    TQLengthChangeProxy proxy = editor_->getLengthChangeProxy();
    const TQTrackChangesDisplayMode* old = trackChangesDisplayMode_;
    Ref<const AttributedString> adjusted;
    // The text is rewritten only between two existing modes that differ in what they hide. Going
    // from null to a mode, or from a mode to null, changes the field alone.
    if (old && mode &&
        (old->shouldHideDeletions() != mode->shouldHideDeletions() ||
         old->shouldHideInsertions() != mode->shouldHideInsertions())) {
        const Ref<const AttributedString> text = textWrapper().text();
        adjusted = attributedStringByAdjustingToTrackChangesDisplayMode(
            text, *mode, &proxy, TQTextLocationMakePlain(0), kAllPossibleBreakCharacters,
            TQDocumentPart::mainColumnPart(), digEverywhere(autotitleSetup()));
        // Getting the same string back means there was nothing to adjust. Clearing the result
        // avoids replacing the text, with an undo step, for no change.
        if (adjusted == text) adjusted = nullptr;
    }
    setTrackChangesDisplayModeField(mode);
    if (adjusted) {
        // The guard covers both the new string and the editor's adjustment to it, and ends with
        // this block, before the rendering is refreshed.
        TQTriggersDisabled triggers(*this);
        textWrapper().setStringWithUndo(*adjusted);
        editor_->applyLengthChangeProxy(proxy);
    }
    refreshDocumentRendering();
}

// True means nothing had to be done. False means the display mode has just gone from 0 to 1, which
// may have rewritten the text, so a caller must not reuse positions it worked out before the call.
bool TQKavritDocumentModel::ensureCorrectTrackChangesMode() {
    if (trackChangesMode_ == 0 || !trackChangesDisplayMode_ || trackChangesDisplayMode_->value() != 0) return true;
    setTrackChangesDisplayMode(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
    return false;
}

void TQKavritDocumentModel::ensureSelectionForTrackChangesOperation(bool exitInsertions) {
    const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
    if (!current) return;
    const Ref<const TQDocumentTextRange> moved =
        convertLocationByExitingInsertions(textWrapper().text(), current, exitInsertions);
    // Selecting again only when the range really moved avoids a needless selection change and
    // scroll.
    if (moved && !moved->isEqualToDocumentTextRange(current.get()))
        selectDocumentTextRange(moved.get(), kTQScrollWhenHidden, true);
}

void TQKavritDocumentModel::exitTrackChangesByAcceptingOrRejectingAllRevisions(bool accept) {
    // Rejecting takes inserted text away, so the selection has to leave insertions first: accept
    // false passes true, accept true passes false.
    ensureSelectionForTrackChangesOperation(!accept);
    undoManager_->willChange();
    TQLengthChangeProxy proxy = editor_->getLengthChangeProxy();
    const Ref<const AttributedString> text = textWrapper().text();
    // The whole text is processed, so its offsets count from zero.
    const Ref<const TQDocumentTextRange> base = TQDocumentTextRange::zeroRange();
    const Ref<const AttributedString> result = attributedStringByAcceptingOrRejectingAllRevisions(
        text, accept, kAllPossibleBreakCharacters, base.get(), &proxy, textModel_->styleSet().get(),
        digEverywhere(autotitleSetup()));
    if (result && result != text) {
        TQTriggersDisabled triggers(*this);
        textWrapper().setStringWithUndo(*result);
        editor_->applyLengthChangeProxy(proxy);
    }
    // Comes after the rewrite. With null as the new mode no further text adjustment takes place,
    // so the accepted or rejected text stays as it is.
    setTrackChangesDisplayMode(nullptr);
    // Last, so that hasAnnotations is asked about a text whose revisions are already resolved when
    // deciding whether to hide the pane.
    setTrackChangesMode(0);
}

bool TQKavritDocumentModel::containsTrackedChanges() const {
    // The namespace is spelled out because the member function of the same name hides the free
    // function inside this class.
    return kavrit::containsTrackedChanges(textModel_->text(), true, true);
}

// ---- Authors

Ref<const TQChangeAuthor> TQKavritDocumentModel::changeAuthor() const {
    // Mode 1 alone yields an author; another non-zero mode gives null just as 0 does. Asking in
    // mode 1 may create the author.
    return trackChangesMode_ == 1 ? currentChangeAuthor() : nullptr;
}

Ref<const TQChangeAuthor> TQKavritDocumentModel::currentChangeAuthor() const {
    // Once found, the author is kept, and a later change of the owner's default name reaches it
    // through adjustToNewAuthorNameOrColorDefault.
    if (currentChangeAuthor_) return currentChangeAuthor_;
    auto* self = const_cast<TQKavritDocumentModel*>(this);
    const QString name = fakeUserOn_ ? kFakeUserName
                         : owner_    ? owner_->defaultAuthorNameForDocumentModel(*self)
                                     : QString();
    // Someone already listed continues under the same ID and colour, without a report.
    for (const Ref<const TQChangeAuthor>& author : changeAuthors_)
        if (author->name() == name) return currentChangeAuthor_ = author;
    const TQAuthorColor* color = owner_ ? owner_->defaultAuthorColorForDocumentModel(*self) : nullptr;
    const std::vector<const TQAuthorColor*> colors = TQAuthorColor::allInstances();
    // Relies on the list of colours having at least one entry.
    if (!color) color = colors.front();
    if (changeAuthorColorIsUsed(color)) {
        // The first colour is the fallback when all are taken, in which case two authors share it.
        // Otherwise the first free one wins: with the first two of five in use, the third is
        // chosen.
        color = colors.front();
        for (const TQAuthorColor* candidate : colors)
            if (!changeAuthorColorIsUsed(candidate)) {
                color = candidate;
                break;
            }
    }
    // IDs count from 1: with two authors listed, the new one gets 3. This presumes that no listed
    // ID is larger than the size of the list.
    currentChangeAuthor_ = makeRef<TQChangeAuthor>(name, color, changeAuthors_.size() + 1, true);
    changeAuthors_.push_back(currentChangeAuthor_);
    // Lifts a filter on a single author, which could otherwise hide the newcomer's own changes.
    // The report follows once list and visibility are both settled.
    self->makeAllChangeAuthorsVisible();
    self->report(TQDocumentModelChangeChangeAuthorAdded);
    return currentChangeAuthor_;
}

Ref<const TQChangeAuthor> TQKavritDocumentModel::changeAuthorForID(std::uint64_t authorID) const {
    for (const Ref<const TQChangeAuthor>& author : changeAuthors_)
        if (author->authorID() == authorID) return author;
    return nullptr;
}

const std::vector<Ref<const TQChangeAuthor>>& TQKavritDocumentModel::changeAuthorsList(bool resolve) const {
    // Called for its side effect: in mode 1 it makes sure the current author is in the list before
    // the list is returned. The result is a reference to the member, so do not iterate over it
    // while an author may be added.
    if (resolve) changeAuthor();
    return changeAuthors_;
}

// Null shows everyone. Authors are compared by pointer, so one that is not in the list hides all
// markup.
void TQKavritDocumentModel::setMarkupVisibleForAuthor(const TQChangeAuthor* author) {
    for (const Ref<const TQChangeAuthor>& each : changeAuthors_)
        each->setMarkupVisible(!author || each.get() == author);
    report(TQDocumentModelChangeChangeAuthors);
}

// Sends no report; the caller does that.
void TQKavritDocumentModel::makeAllChangeAuthorsVisible() {
    for (const Ref<const TQChangeAuthor>& author : changeAuthors_) author->setMarkupVisible(true);
}

Ref<const TQChangeAuthor> TQKavritDocumentModel::visibleChangeAuthor() const {
    Ref<const TQChangeAuthor> visible;
    for (const Ref<const TQChangeAuthor>& author : changeAuthors_) {
        if (!author->markupVisible()) continue;
        // A second visible author makes the answer ambiguous, so the result is null, as it is when
        // none is visible.
        if (visible) return nullptr;
        visible = author;
    }
    return visible;
}

bool TQKavritDocumentModel::changeAuthorColorIsUsed(const TQAuthorColor* color) const {
    for (const Ref<const TQChangeAuthor>& author : changeAuthors_)
        if (author->color() == color) return true;
    return false;
}

void TQKavritDocumentModel::adjustToNewAuthorNameOrColorDefault() {
    // Without a current author there is nothing to adjust, as currentChangeAuthor will ask the
    // owner for the defaults when it is first needed.
    if (!currentChangeAuthor_ || !owner_) return;
    const QString name = owner_->defaultAuthorNameForDocumentModel(*this);
    if (currentChangeAuthor_->name() != name) currentChangeAuthor_->setName(name);
    const TQAuthorColor* color = owner_->defaultAuthorColorForDocumentModel(*this);
    if (color && currentChangeAuthor_->color() != color) {
        currentChangeAuthor_->setColor(color);
        report(TQDocumentModelChangeChangeAuthors);
    }
}

std::vector<Ref<const TQChangeAuthor>> TQKavritDocumentModel::trackChangesAuthorTable() const {
    // Mode 0 gives an empty table even when the model still holds authors from earlier tracking.
    return trackChangesMode_ != 0 ? changeAuthors_ : std::vector<Ref<const TQChangeAuthor>>{};
}

// The colour pointer may be null when the caller just wants the yes or no. On false the colour is
// reset, so no stale value is left in it.
bool TQKavritDocumentModel::getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const {
    // Author colours apply in display modes 1 and 3; in the others the lookup is skipped and the
    // answer is false.
    const bool markup =
        trackChangesDisplayMode_ && (trackChangesDisplayMode_->value() == 1 || trackChangesDisplayMode_->value() == 3);
    const Ref<const TQChangeAuthor> author = markup ? changeAuthorForID(authorID) : nullptr;
    if (!author || !author->markupVisible() || !author->color()) {
        if (color) *color = {};
        return false;
    }
    if (color) {
        const TQRGBAColor c = author->color()->cannonicColor();
        *color = {c.Red, c.Green, c.Blue};
    }
    return true;
}

// ---- Revision marks and annotation locations

TQRevisionMarkRangeArray
TQKavritDocumentModel::revisionMarksRangesForDocumentTextRange(const TQDocumentTextRange& range) {
    // A location inside an inline is a caller's mistake and raises, whereas a floating element or
    // a part without text gives an empty array.
    if (!isPlain(range))
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("revisionMarksRangesForDocumentTextRange not plain locaiton"));
    if (range.documentPart()->type() == kDP_FloatingElement) return {};
    const Ref<const AttributedString> s = editor_->stringForDocumentPart(*range.documentPart());
    if (!s) return {};
    return collectRevisionMarkRangesInRange(s, range.fineRange(), autotitleSetup());
}

// Accepts two kinds of range: a plain one within a document part, and one inside a text box of the
// floating element part. Anything else raises.
TQAnnotationLocationArray
TQKavritDocumentModel::collectAnnotationLocationsForDocumentTextRange(const TQDocumentTextRange& range) {
    const Ref<const TQDocumentPart>& part = range.documentPart();
    if (isPlain(range)) {
        if (part->type() == kDP_FloatingElement) return {};
        if (part->isHooterType()) {
            const Ref<TQPlannedPage> plan =
                part->pageIndex() < plannedPages_.size() ? plannedPages_[std::size_t(part->pageIndex())] : nullptr;
            // A header or footer shows on several pages, so its annotations are listed for the
            // first of them only. If one header runs over pages 0 to 4, asking for page 3 returns
            // nothing.
            if (!plan || !plan->pageModel() || !plan->pageModel()->isFirstPageShowingHooter(part->type() == kDP_Header))
                return {};
        }
        const Ref<const AttributedString> s = editor_->stringForDocumentPart(*part);
        if (!s) return {};
        return collectAnnotationLocationsInRange(s, range.fineRange(), part, autotitleSetup());
    }
    if (part->type() == kDP_FloatingElement && range.inlineType() == TQInlineLocationType::TextBox) {
        const auto* box = dynamic_cast<const TQTextBox*>(documentAccessor().inlineAtLocation(range).get());
        if (!box || !box->text()) return {};
        // Collects over the whole box, whatever length the range has, with offsets counted from
        // the start of the box's text.
        TQAnnotationLocationArray locations =
            collectAnnotationLocationsInRange(box->text(), {0, box->text()->length()}, part, nullptr);
        for (Ref<const TQAnnotationLocation>& location : locations) {
            const Ref<const TQDocumentTextRange>& inner = location->documentTextRange();
            // Turns an offset in the box into a document location: an annotation at 12 with length
            // 3 becomes the box's location with inline offset 12 and length 3.
            const Ref<const TQDocumentTextRange> moved =
                range.locationBySettingInlineOffset(inner->fineOffset())->locationBySettingRangeLength(inner->length());
            location = location->annotationLocationWithNewLocation(moved);
        }
        return locations;
    }
    // TQRaise has to leave by exception, since no return value follows.
    TQRaise(kInternalInconsistencyException,
            QStringLiteral("collectAnnotationLocationsForDocumentTextRange not plain locaiton"));
}

void TQKavritDocumentModel::acceptAnnotationLocation(const TQAnnotationLocation& location) {
    if (location.locationType() != 1) return;  // accepting a comment keeps it
    const Ref<const TQDocumentTextRange>& range = location.documentTextRange();
    // Accepting type 1 removes the text it marks, so the selection must leave that text first. In
    // rejectAnnotationLocation the same holds for type 0.
    if (range->length() != 0 && location.revisionType() == 1) ensureSelectionForRemovalOfRange(*range);
    // An empty revision range is widened to cover the character at its location: position 40 with
    // length 0 becomes length 1.
    Ref<const TQDocumentTextRange> target = range->length() == 0 ? range->locationBySettingRangeLength(1) : range;
    if (target->documentPart()->type() == kDP_FloatingElement && target->inlineType() == TQInlineLocationType::TextBox)
        target = target->locationBySteppingOutOfInline()->locationBySettingFineRange(target->fineRange());
    const Ref<TQString> s = editor_->textWrapperForDocumentPart(*target->documentPart());
    if (!s) return;
    // Placed after the early returns, so the owner hears of no trigger nesting when there is
    // nothing to do.
    TQTriggersDisabled triggers(*this);
    s->acceptOrRejectRevisionAtDocumentTextRange(target.get(), location.revisionType(), true, autotitleSetup(),
                                                 editor_.get(), textModel_->styleSet().get());
}

// Type 0 is a comment and is deleted, type 1 is a revision and is undone, and other types are
// ignored.
void TQKavritDocumentModel::rejectAnnotationLocation(const TQAnnotationLocation& location) {
    const Ref<const TQDocumentTextRange>& range = location.documentTextRange();
    if (location.locationType() == 0) {
        editor_->flushDocumentPartOverride(false);
        const Ref<TQString> s = editor_->textWrapperForDocumentPart(*range->documentPart());
        if (!s) return;
        // Read before the deletion, because the test below needs to know where the selection stood
        // while the annotation still existed.
        const Ref<const TQDocumentTextRange> selection = editor_->currentDocumentTextRange();
        TQTriggersDisabled triggers(*this);
        deleteAnnotationWithIDAtTextLocationRange(*s, location.annotationUniqueID(), range->range());
        if (selection && selection->inlineType() == TQInlineLocationType::Annotation &&
            selection->annotationID() == location.annotationUniqueID())
            selectDocumentTextRange(selection->locationBySteppingOutOfInline().get(), kTQScrollWhenHidden, false);
        return;
    }
    if (location.locationType() != 1) return;
    if (range->length() != 0 && location.revisionType() == 0) ensureSelectionForRemovalOfRange(*range);
    Ref<const TQDocumentTextRange> target = range->length() == 0 ? range->locationBySettingRangeLength(1) : range;
    if (target->documentPart()->type() == kDP_FloatingElement && target->inlineType() == TQInlineLocationType::TextBox)
        target = target->locationBySteppingOutOfInline()->locationBySettingFineRange(target->fineRange());
    const Ref<TQString> s = editor_->textWrapperForDocumentPart(*target->documentPart());
    if (!s) return;
    TQTriggersDisabled triggers(*this);
    s->acceptOrRejectRevisionAtDocumentTextRange(target.get(), location.revisionType(), false, autotitleSetup(),
                                                 editor_.get(), textModel_->styleSet().get());
}

// Moves the selection out of text about to disappear, including a note or hooter whose anchor lies
// in that text. A selection elsewhere stays put.
void TQKavritDocumentModel::ensureSelectionForRemovalOfRange(const TQDocumentTextRange& range) {
    const Ref<const TQDocumentTextRange> selection = editor_->currentDocumentTextRange();
    if (!selection) return;
    const TQDocumentPart& removedPart = *range.documentPart();
    const TQDocumentPart& selectedPart = *selection->documentPart();
    const Range removed = range.fineRange();
    // Sets an empty selection in the main column, where the removed text begins. It serves the two
    // cases in which the selection is in another part.
    const auto toStartOfRemoval = [&] {
        selectTextLocationRange(TQTextLocationRangeMake(0, range.location()), TQDocumentPart::mainColumnPart(),
                                kTQScrollWhenHidden, true);
    };
    if (removedPart.isMainColumn() && selectedPart.type() == kDP_Note) {
        const TQTextLocation anchor = findNoteTextLocationWithDocumentPart(textModel_->text(), selectedPart);
        // Removing the anchor takes the note with it, so the selection cannot stay in the note.
        if (!TQTextLocationNotFound(anchor) && LocationInRange(anchor.rootOffset, removed)) {
            toStartOfRemoval();
            return;
        }
    }
    // The start is stored one higher than the character it refers to, with 0 excluded before
    // subtracting. A start of 101 tests character 100, which a removal of 90 to 109 contains, so
    // the selection moves.
    if (removedPart.isMainColumn() && selectedPart.isHooterType() && selectedPart.pageRangeStart() != 0 &&
        LocationInRange(selectedPart.pageRangeStart() - 1, removed)) {
        toStartOfRemoval();
        return;
    }
    // Within the same part the selection goes to the start of the removal in that part, which may
    // be a note or a header, not the main column.
    if (selectedPart.isEqual(removedPart) && range.containsLocation(*selection))
        selectTextLocationRange(TQTextLocationRangeMake(0, range.location()), range.documentPart(), kTQScrollWhenHidden,
                                true);
}

}  // namespace kavrit
