// Track changes: the mode, the display mode (the text rewritten with undo when what it hides
// changes), leaving track changes, the change authors and their colours, and the revision
// locations the annotations pane accepts and rejects.

#include "controller/TQDocumentTrackChanges.h"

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

// Shared by the display mode change and by accepting or rejecting everything, so both passes reach
// the same nested text.
TQTrackChangesDigOptions digEverywhere(const TQAutotitleSetup* setup) {
    return {.autotitleSetup = setup, .digInAutotitles = true, .digInHooters = true, .digInFloatingTextBoxes = true};
}

// Tells a position directly in a part's text from one inside an inline object; the two collecting
// methods below treat these differently.
bool isPlain(const TQDocumentTextRange& range) { return TQTextLocationIsPlainLocation(range.location()); }

}  // namespace

// Starts with display value 1, the same fallback that takeLoadedState uses when no mode was
// loaded.
TQDocumentTrackChanges::TQDocumentTrackChanges(TQKavritDocumentModel& model)
    : model_(model), trackChangesDisplayMode_(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1)) {}

TQDocumentTrackChanges::~TQDocumentTrackChanges() = default;

// Replaces the state without undo and without a report, unlike the setters below.
void TQDocumentTrackChanges::takeLoadedState(std::int32_t mode, std::vector<Ref<const TQChangeAuthor>> authors,
                                             const TQTrackChangesDisplayMode* displayMode) {
    trackChangesMode_ = mode;
    changeAuthors_ = std::move(authors);
    // The cached author may not be in the new list. Once cleared, the next request looks the name
    // up among the loaded authors.
    currentChangeAuthor_ = nullptr;
    trackChangesDisplayMode_ =
        displayMode ? displayMode : TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1);
}

// ---- Modes

void TQDocumentTrackChanges::setTrackChangesMode(std::int32_t mode) {
    // Setting the present mode again must not leave an empty undo step.
    if (mode == trackChangesMode_) return;
    const std::int32_t old = trackChangesMode_;
    // Undo calls this same setter, which registers the opposite step, and so redo works. The old
    // value is captured by copy and the model is handed in when the step runs.
    model_.registerModelUndo([old](TQKavritDocumentModel& self) { self.trackChanges().setTrackChangesMode(old); });
    trackChangesMode_ = mode;
    // The pane closes only when track changes goes on or off, meaning one side is 0, and no
    // annotations are left to show. A change from 1 to 2 leaves it open.
    if ((mode == 0 || old == 0) && model_.viewSettings().annotationsPaneVisible && !model_.hasAnnotations())
        model_.setAnnotationsPaneVisible(false);
    model_.report(TQDocumentModelChangeTrackChangesMode);
}

// Changes the field alone. The text rewrite in setTrackChangesDisplayMode records its own undo, so
// undoing this step does not run the text pass again.
void TQDocumentTrackChanges::setTrackChangesDisplayModeField(const TQTrackChangesDisplayMode* mode) {
    const TQTrackChangesDisplayMode* old = trackChangesDisplayMode_;
    model_.registerModelUndo(
        [old](TQKavritDocumentModel& self) { self.trackChanges().setTrackChangesDisplayModeField(old); });
    trackChangesDisplayMode_ = mode;
    model_.report(TQDocumentModelChangeTrackChangesDisplayMode);
}

void TQDocumentTrackChanges::setTrackChangesDisplayMode(const TQTrackChangesDisplayMode* mode) {
    // Modes are compared by pointer. An unchanged mode still refreshes the rendering but records
    // nothing.
    if (mode == trackChangesDisplayMode_) {
        model_.refreshDocumentRendering();
        return;
    }
    // Pending work on a document part is written back before the text is read for the pass below.
    model_.editor().flushDocumentPartOverride(true);
    // Value 1 leaves the selection alone. Other modes and null may move it, and only value 0 also
    // takes it out of insertions, for null passes false.
    if (!mode || mode->value() != 1) ensureSelectionForTrackChangesOperation(mode && mode->value() == 0);
    model_.undoManager().willChange();
    // Collects the length changes during the pass. It is applied only after the new string is set,
    // so that the editor's positions then fit the text.
    TQLengthChangeProxy proxy = model_.editor().getLengthChangeProxy();
    const TQTrackChangesDisplayMode* old = trackChangesDisplayMode_;
    Ref<const AttributedString> adjusted;
    // The text is rewritten only if deletions or insertions change between hidden and shown. If
    // either mode is null, just the field changes, which
    // exitTrackChangesByAcceptingOrRejectingAllRevisions relies on.
    if (old && mode &&
        (old->shouldHideDeletions() != mode->shouldHideDeletions() ||
         old->shouldHideInsertions() != mode->shouldHideInsertions())) {
        const Ref<const AttributedString> text = model_.textWrapper().text();
        adjusted = attributedStringByAdjustingToTrackChangesDisplayMode(
            text, *mode, &proxy, TQTextLocationMakePlain(0), kAllPossibleBreakCharacters,
            TQDocumentPart::mainColumnPart(), digEverywhere(model_.autotitleSetup()));
        // Getting the same object back means there was nothing to adjust, so no string replacement
        // is recorded for undo.
        if (adjusted == text) adjusted = nullptr;
    }
    setTrackChangesDisplayModeField(mode);
    if (adjusted) {
        TQTriggersDisabled triggers(model_);
        model_.textWrapper().setStringWithUndo(*adjusted);
        model_.editor().applyLengthChangeProxy(proxy);
    }
    model_.refreshDocumentRendering();
}

// True means the caller may edit. With track changes on and display value 0, the display switches
// to value 1 and the call returns false: the text may just have been rewritten, so the caller's
// offsets can be stale. The next call returns true.
bool TQDocumentTrackChanges::ensureCorrectTrackChangesMode() {
    if (trackChangesMode_ == 0 || !trackChangesDisplayMode_ || trackChangesDisplayMode_->value() != 0) return true;
    setTrackChangesDisplayMode(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
    return false;
}

void TQDocumentTrackChanges::ensureSelectionForTrackChangesOperation(bool exitInsertions) {
    const Ref<const TQDocumentTextRange> current = model_.editor().currentDocumentTextRange();
    if (!current) return;
    const Ref<const TQDocumentTextRange> moved =
        convertLocationByExitingInsertions(model_.textWrapper().text(), current, exitInsertions);
    // An unchanged location is not selected again, which would scroll and take the focus for
    // nothing.
    if (moved && !moved->isEqualToDocumentTextRange(current.get()))
        model_.selectDocumentTextRange(moved.get(), kTQScrollWhenHidden, true);
}

void TQDocumentTrackChanges::exitTrackChangesByAcceptingOrRejectingAllRevisions(bool accept) {
    // Rejecting removes insertions, so the selection has to leave them while they are still in the
    // text; accepting keeps them and passes false.
    ensureSelectionForTrackChangesOperation(!accept);
    model_.undoManager().willChange();
    TQLengthChangeProxy proxy = model_.editor().getLengthChangeProxy();
    const Ref<const AttributedString> text = model_.textWrapper().text();
    const Ref<const TQDocumentTextRange> base = TQDocumentTextRange::zeroRange();
    const Ref<const AttributedString> result = attributedStringByAcceptingOrRejectingAllRevisions(
        text, accept, kAllPossibleBreakCharacters, base.get(), &proxy, model_.textModel().styleSet().get(),
        digEverywhere(model_.autotitleSetup()));
    // Both a null result and the same object mean that no text has to be replaced.
    if (result && result != text) {
        TQTriggersDisabled triggers(model_);
        model_.textWrapper().setStringWithUndo(*result);
        model_.editor().applyLengthChangeProxy(proxy);
    }
    // Runs after the revisions are resolved. Null makes the display setter skip its own text pass,
    // and the tracking mode goes to 0 last.
    setTrackChangesDisplayMode(nullptr);
    setTrackChangesMode(0);
}

bool TQDocumentTrackChanges::containsTrackedChanges() const {
    // The qualification is needed because this method has the same name and hides the free
    // function inside the class.
    return kavrit::containsTrackedChanges(model_.textModel().text(), true, true);
}

// ---- Authors

Ref<const TQChangeAuthor> TQDocumentTrackChanges::changeAuthor() const {
    // Edits get an author only in mode 1. In other nonzero modes the author table is still handed
    // out, but new changes are not attributed.
    return trackChangesMode_ == 1 ? currentChangeAuthor() : nullptr;
}

// Finds the author on first use and caches it: first by name in the list, otherwise by adding a
// new one. Although const, a call can therefore extend the author list and report a change.
Ref<const TQChangeAuthor> TQDocumentTrackChanges::currentChangeAuthor() const {
    if (currentChangeAuthor_) return currentChangeAuthor_;
    auto* self = const_cast<TQDocumentTrackChanges*>(this);
    // The debug switch wins over the owner's name, and without an owner the name is empty.
    const QString name = fakeUserOn_      ? kFakeUserName
                         : model_.owner() ? model_.owner()->defaultAuthorNameForDocumentModel(model_)
                                          : QString();
    // A known name takes over the existing entry, with its identifier and colour, instead of
    // adding a second author.
    for (const Ref<const TQChangeAuthor>& author : changeAuthors_)
        if (author->name() == name) return currentChangeAuthor_ = author;
    const TQAuthorColor* color = model_.owner() ? model_.owner()->defaultAuthorColorForDocumentModel(model_) : nullptr;
    const std::vector<const TQAuthorColor*> colors = TQAuthorColor::allInstances();
    if (!color) color = colors.front();
    // The default colour is kept if it is free. Otherwise the first unused colour is taken, and if
    // there is none the search leaves the first colour, which is then shared.
    if (changeAuthorColorIsUsed(color)) {
        color = colors.front();
        for (const TQAuthorColor* candidate : colors)
            if (!changeAuthorColorIsUsed(candidate)) {
                color = candidate;
                break;
            }
    }
    // Identifiers follow the list's size: with two authors present the new one gets 3. Changes
    // find their author again through changeAuthorForID with this number.
    currentChangeAuthor_ = makeRef<TQChangeAuthor>(name, color, changeAuthors_.size() + 1, true);
    changeAuthors_.push_back(currentChangeAuthor_);
    // Comes after the push, so the new author is included, and it lifts a filter that showed a
    // single author's markup.
    self->makeAllChangeAuthorsVisible();
    model_.report(TQDocumentModelChangeChangeAuthorAdded);
    return currentChangeAuthor_;
}

Ref<const TQChangeAuthor> TQDocumentTrackChanges::changeAuthorForID(std::uint64_t authorID) const {
    for (const Ref<const TQChangeAuthor>& author : changeAuthors_)
        if (author->authorID() == authorID) return author;
    return nullptr;
}

const std::vector<Ref<const TQChangeAuthor>>& TQDocumentTrackChanges::changeAuthorsList(bool resolve) const {
    // Called for its effect: in mode 1 it adds the current author if missing, so the returned list
    // contains it.
    if (resolve) changeAuthor();
    return changeAuthors_;
}

// Null shows all authors. An author who is not in the list matches nobody and hides the markup of
// all.
void TQDocumentTrackChanges::setMarkupVisibleForAuthor(const TQChangeAuthor* author) {
    for (const Ref<const TQChangeAuthor>& each : changeAuthors_)
        each->setMarkupVisible(!author || each.get() == author);
    model_.report(TQDocumentModelChangeChangeAuthors);
}

void TQDocumentTrackChanges::makeAllChangeAuthorsVisible() {
    for (const Ref<const TQChangeAuthor>& author : changeAuthors_) author->setMarkupVisible(true);
}

// Gives the author that the markup is limited to. The result is null with nobody visible as well
// as with two or more, so it alone does not tell these cases apart.
Ref<const TQChangeAuthor> TQDocumentTrackChanges::visibleChangeAuthor() const {
    Ref<const TQChangeAuthor> visible;
    for (const Ref<const TQChangeAuthor>& author : changeAuthors_) {
        if (!author->markupVisible()) continue;
        if (visible) return nullptr;
        visible = author;
    }
    return visible;
}

bool TQDocumentTrackChanges::changeAuthorColorIsUsed(const TQAuthorColor* color) const {
    for (const Ref<const TQChangeAuthor>& author : changeAuthors_)
        if (author->color() == color) return true;
    return false;
}

void TQDocumentTrackChanges::adjustToNewAuthorNameOrColorDefault() {
    // Before the current author is resolved there is nothing to adjust, as currentChangeAuthor
    // will ask the owner for the defaults itself.
    if (!currentChangeAuthor_ || !model_.owner()) return;
    const QString name = model_.owner()->defaultAuthorNameForDocumentModel(model_);
    // The existing author is renamed in place, so earlier changes under the same identifier show
    // the new name too.
    if (currentChangeAuthor_->name() != name) currentChangeAuthor_->setName(name);
    const TQAuthorColor* color = model_.owner()->defaultAuthorColorForDocumentModel(model_);
    if (color && currentChangeAuthor_->color() != color) {
        currentChangeAuthor_->setColor(color);
        model_.report(TQDocumentModelChangeChangeAuthors);
    }
}

std::vector<Ref<const TQChangeAuthor>> TQDocumentTrackChanges::trackChangesAuthorTable() const {
    return trackChangesMode_ != 0 ? changeAuthors_ : std::vector<Ref<const TQChangeAuthor>>{};
}

bool TQDocumentTrackChanges::getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const {
    // Colours are given out only for display values 1 and 3; under the others each author is
    // reported as having none.
    const bool markup =
        trackChangesDisplayMode_ && (trackChangesDisplayMode_->value() == 1 || trackChangesDisplayMode_->value() == 3);
    const Ref<const TQChangeAuthor> author = markup ? changeAuthorForID(authorID) : nullptr;
    if (!author || !author->markupVisible() || !author->color()) {
        // The output is reset on failure so the caller does not go on with an old colour. The
        // pointer may be null when only the answer matters.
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
TQDocumentTrackChanges::revisionMarksRangesForDocumentTextRange(const TQDocumentTextRange& range) {
    // A location inside an inline object is an error of the caller and raises, whereas a floating
    // element or a part without text just gives an empty result.
    if (!isPlain(range))
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("revisionMarksRangesForDocumentTextRange not plain locaiton"));
    if (range.documentPart()->type() == kDP_FloatingElement) return {};
    const Ref<const AttributedString> s = model_.editor().stringForDocumentPart(*range.documentPart());
    if (!s) return {};
    return collectRevisionMarkRangesInRange(s, range.fineRange(), model_.autotitleSetup());
}

TQAnnotationLocationArray
TQDocumentTrackChanges::collectAnnotationLocationsForDocumentTextRange(const TQDocumentTextRange& range) {
    const Ref<const TQDocumentPart>& part = range.documentPart();
    if (isPlain(range)) {
        if (part->type() == kDP_FloatingElement) return {};
        // Pages can share one header or footer, so only the first page showing it reports its
        // annotations; otherwise the same ones would be listed once per page. A page index beyond
        // the planned pages counts as no plan and gives nothing.
        if (part->isHooterType()) {
            const Ref<TQPlannedPage> plan = part->pageIndex() < model_.plannedPages().size()
                                                ? model_.plannedPages()[std::size_t(part->pageIndex())]
                                                : nullptr;
            if (!plan || !plan->pageModel() || !plan->pageModel()->isFirstPageShowingHooter(part->type() == kDP_Header))
                return {};
        }
        const Ref<const AttributedString> s = model_.editor().stringForDocumentPart(*part);
        if (!s) return {};
        return collectAnnotationLocationsInRange(s, range.fineRange(), part, model_.autotitleSetup());
    }
    if (part->type() == kDP_FloatingElement && range.inlineType() == TQInlineLocationType::TextBox) {
        const auto* box = dynamic_cast<const TQTextBox*>(model_.documentAccessor().inlineAtLocation(range).get());
        if (!box || !box->text()) return {};
        // The box's text is searched on its own, so the locations found are relative to that text
        // and are converted in the loop.
        TQAnnotationLocationArray locations =
            collectAnnotationLocationsInRange(box->text(), {0, box->text()->length()}, part, nullptr);
        for (Ref<const TQAnnotationLocation>& location : locations) {
            const Ref<const TQDocumentTextRange>& inner = location->documentTextRange();
            // Puts a found location back inside the box: offset 4 with length 3 in its text
            // becomes inline offset 4 with length 3 on the range passed in. decideRevision undoes
            // this conversion.
            const Ref<const TQDocumentTextRange> moved =
                range.locationBySettingInlineOffset(inner->fineOffset())->locationBySettingRangeLength(inner->length());
            location = location->annotationLocationWithNewLocation(moved);
        }
        return locations;
    }
    TQRaise(kInternalInconsistencyException,
            QStringLiteral("collectAnnotationLocationsForDocumentTextRange not plain locaiton"));
}

void TQDocumentTrackChanges::acceptAnnotationLocation(const TQAnnotationLocation& location) {
    if (location.locationType() != 1) return;  // accepting a comment keeps it
    decideRevision(location, true);
}

void TQDocumentTrackChanges::rejectAnnotationLocation(const TQAnnotationLocation& location) {
    const Ref<const TQDocumentTextRange>& range = location.documentTextRange();
    // Rejecting a comment deletes it. This path needs no revision handling and returns before the
    // check for revisions below.
    if (location.locationType() == 0) {
        model_.editor().flushDocumentPartOverride(false);
        const Ref<TQString> s = model_.editor().textWrapperForDocumentPart(*range->documentPart());
        if (!s) return;
        // Taken before the deletion, since afterwards the annotation it may lie in no longer
        // exists. The selection steps out only if it was in this very annotation.
        const Ref<const TQDocumentTextRange> selection = model_.editor().currentDocumentTextRange();
        TQTriggersDisabled triggers(model_);
        deleteAnnotationWithIDAtTextLocationRange(*s, location.annotationUniqueID(), range->range());
        if (selection && selection->inlineType() == TQInlineLocationType::Annotation &&
            selection->annotationID() == location.annotationUniqueID())
            model_.selectDocumentTextRange(selection->locationBySteppingOutOfInline().get(), kTQScrollWhenHidden,
                                           false);
        return;
    }
    if (location.locationType() == 1) decideRevision(location, false);
}

void TQDocumentTrackChanges::decideRevision(const TQAnnotationLocation& location, bool accept) {
    const Ref<const TQDocumentTextRange>& range = location.documentTextRange();
    // Accepting a deletion or rejecting an insertion removes text: the selection leaves it first.
    if (range->length() != 0 && location.revisionType() == (accept ? 1 : 0)) ensureSelectionForRemovalOfRange(*range);
    // A location without length is widened to one character, {12, 0} to {12, 1}, so that the range
    // to decide is not empty.
    Ref<const TQDocumentTextRange> target = range->length() == 0 ? range->locationBySettingRangeLength(1) : range;
    // For a floating text box the string fetched below is the box's own text. The inline location
    // therefore becomes a plain one, with the offsets within the box kept.
    if (target->documentPart()->type() == kDP_FloatingElement && target->inlineType() == TQInlineLocationType::TextBox)
        target = target->locationBySteppingOutOfInline()->locationBySettingFineRange(target->fineRange());
    const Ref<TQString> s = model_.editor().textWrapperForDocumentPart(*target->documentPart());
    if (!s) return;
    TQTriggersDisabled triggers(model_);
    // The editor and the style set go along because deciding a revision can change the text's
    // length and its styles.
    s->acceptOrRejectRevisionAtDocumentTextRange(target.get(), location.revisionType(), accept, model_.autotitleSetup(),
                                                 &model_.editor(), model_.textModel().styleSet().get());
}

// Moves the selection if the removal would take the text it is in: a note whose mark is removed, a
// header or footer tied to the removed text, or a place within the removed range itself. Any other
// selection stays.
void TQDocumentTrackChanges::ensureSelectionForRemovalOfRange(const TQDocumentTextRange& range) {
    const Ref<const TQDocumentTextRange> selection = model_.editor().currentDocumentTextRange();
    if (!selection) return;
    const TQDocumentPart& removedPart = *range.documentPart();
    const TQDocumentPart& selectedPart = *selection->documentPart();
    const Range removed = range.fineRange();
    // Selects in the main column, so it is used only where the removed part is known to be the
    // main column.
    const auto toStartOfRemoval = [&] {
        model_.selectTextLocationRange(TQTextLocationRangeMake(0, range.location()), TQDocumentPart::mainColumnPart(),
                                       kTQScrollWhenHidden, true);
    };
    if (removedPart.isMainColumn() && selectedPart.type() == kDP_Note) {
        // The note's text is a part of its own, so its mark is looked up in the main text to see
        // whether the removal covers it.
        const TQTextLocation anchor = findNoteTextLocationWithDocumentPart(model_.textModel().text(), selectedPart);
        if (!TQTextLocationNotFound(anchor) && LocationInRange(anchor.rootOffset, removed)) {
            toStartOfRemoval();
            return;
        }
    }
    // Tests the character just before the start of the selected part's page range: with a start of
    // 200, removing {190, 10} covers 199 and moves the selection. A start of 0 has no such
    // character, and subtracting 1 would wrap.
    if (removedPart.isMainColumn() && selectedPart.isHooterType() && selectedPart.pageRangeStart() != 0 &&
        LocationInRange(selectedPart.pageRangeStart() - 1, removed)) {
        toStartOfRemoval();
        return;
    }
    // Within the same part the caret goes to the start of the range in that part, which may be a
    // note or a text box as well as the main column.
    if (selectedPart.isEqual(removedPart) && range.containsLocation(*selection))
        model_.selectTextLocationRange(TQTextLocationRangeMake(0, range.location()), range.documentPart(),
                                       kTQScrollWhenHidden, true);
}

}  // namespace kavrit
