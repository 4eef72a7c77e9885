// Checking the selection or the whole document, and the spelling panel's Find Next, Change and
// Ignore: the next misspelled word in document order over the main text and its notes (a note's
// words before the main text that follows its reference), never in headers and footers.

#include "app/window/TQDocumentReviewCommands.h"

#include "app/window/TQKavritDocument.h"

#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQNote.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQSpellingMarks.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "spelling/TQSpellChecker.h"

namespace kavrit {

namespace {

// Two parts are compared by value when both exist; when either is null they match only if both
// are, so a remembered null part equals a current null one.
bool sameParts(const TQDocumentPart* a, const TQDocumentPart* b) {
    return a && b ? a->isEqualToDocumentPart(*b) : a == b;
}

}  // namespace

TQSpellChecker& TQDocumentReviewCommands::spellChecker() { return document_.spellChecker(); }

void TQDocumentReviewCommands::setSpellChecker(std::unique_ptr<TQSpellChecker> checker) {
    document_.setSpellChecker(std::move(checker));
}

// Only asks whether an editor currently answers events; it gates all four commands registered at
// the end.
bool TQDocumentReviewCommands::canCheckSpelling() const {
    return model().editor().currentEventResponderEditor() != nullptr;
}

// A marking mode of 0 is raised to 1 first, while any other mode the user has chosen is kept.
void TQDocumentReviewCommands::checkSpellingInSelection() {
    // The marks become visible.
    if (panels_->spellAsYouTypeMode() == 0) panels_->setSpellAsYouTypeMode(1);
    model().editor().checkSpellingInSelection();
}

void TQDocumentReviewCommands::checkSpellingInDocument() {
    if (panels_->spellAsYouTypeMode() == 0) panels_->setSpellAsYouTypeMode(1);
    // The model checks the whole text, then the view is asked to repaint. The responder editor
    // refreshes the marks around its selection separately, and that step is skipped when no editor
    // answers.
    model().checkSpellingInEntireDocument();
    if (TQTextDocumentView* view = document_.documentView()) view->update();
    if (TQTextEditor* editor = model().editor().currentEventResponderEditor())
        editor->updateSpellingMarksAroundSelection();
}

// The three values belong together: checkSpelling takes a new request as a repeat only if the flag
// is set and both the selection and the part are unchanged. Moving the caret therefore makes the
// next scan start from the new place.
void TQDocumentReviewCommands::rememberFailedScan(bool failed, TQTextLocationRange selection,
                                                  Ref<const TQDocumentPart> part) {
    lastScanFailed_ = failed;
    lastFailedSelection_ = selection;
    lastFailedPart_ = std::move(part);
}

// Walks the text in a loop that switches between the main column and one note at a time, with part
// and location as its whole state. Each pass reports a word, moves into a note, returns from one
// or gives up.
void TQDocumentReviewCommands::checkSpelling() {
    TQKavritDocumentModel& model = this->model();
    TQMultipartEditor& editor = model.editor();
    TQTextLocationRange selection = TQTextLocationRangeMakeEmpty();
    Ref<const TQDocumentPart> part = editor.getCurrentEditorDocumentPart(&selection);
    // A second Find Next after a failure, and any from a header or footer, starts at the top.
    const bool repeatOfFailure = lastScanFailed_ && TQTextLocationRangesEqual(selection, lastFailedSelection_) &&
                                 sameParts(part.get(), lastFailedPart_.get());
    // Having no current part is treated like a header or footer: the scan begins at location 0 of
    // the main column with an empty selection.
    if (!part || repeatOfFailure || part->isHooterType()) {
        part = TQDocumentPart::mainColumnPart();
        selection = TQTextLocationRange{TQTextLocationMakePlain(0), 0};
    }
    // Cleared only after the comparison above has used it, so that a scan which finds a word
    // leaves no old failure behind.
    rememberFailedScan(false, TQTextLocationRangeMakeEmpty(), nullptr);

    TQSpellChecker& checker = spellChecker();
    const TQAutotitleSetup* setup = model.autotitleSetup();
    // Starting after the selection is what moves repeated requests forward, because a found word
    // is left selected. With a word selected at offset 10 and length 4, the search goes on from
    // 14.
    TQTextLocation location = TQTextLocationRangeGetLocationAfter(selection);
    for (;;) {
        const Ref<const AttributedString> text = editor.stringForDocumentPart(*part);
        if (!text) break;
        const TQTextLocationRange found =
            checkSpellingStartingAtTextLocationSpellCheckerAutotitleSetup(*text, location, &checker, setup);
        const bool wasFound = !TQTextLocationNotFound(found.location);
        // A note is searched for words but not for further notes. With none found, its reference
        // is looked up in the main text while part still names the note; only then is part
        // switched back.
        if (part->type() == kDP_Note) {
            if (wasFound) return setFoundMisspelledWord(found, part);
            // On in the main text just after the note's reference.
            const TQTextLocation reference =
                findNoteTextLocationWithDocumentPart(model.textWrapper().attributedString(), *part);
            if (TQTextLocationNotFound(reference)) break;
            // Stepping past the reference keeps the loop moving: from the reference itself the
            // search below would meet the same note again and never end.
            location = TQTextLocationStepOneCharacter(reference);
            part = TQDocumentPart::mainColumnPart();
            continue;
        }
        // The word was searched from the same location, so the two results can be compared. A note
        // goes first if it lies before the word or if there is no word. With a word at 50 and a
        // reference at 30, the note is scanned first; if it is clean, the main text resumes at 31
        // and finds the word at 50 again.
        const TQTextLocation note = searchForNextNoteStartingAt(*text, location, nullptr, false);
        if (!TQTextLocationNotFound(note) && (!wasFound || TQTextLocationsCompare(note, found.location) == -1)) {
            const Ref<const Dictionary> attributes = attributesAtTextLocationDeep(*text, note, true);
            const auto* noteObject = attributes ? attributes->valueForKey<TQNote>(kInlineNoteKey) : nullptr;
            // A reference without a note object ends the scan like reaching the end of the text,
            // with the beep.
            if (!noteObject) break;
            part = TQDocumentPart::documentPartWithNoteNoteTextLocationHint(Ref<const TQNote>(noteObject), note);
            location = TQTextLocationMakePlain(0);
            continue;
        }
        if (wasFound) return setFoundMisspelledWord(found, part);
        break;
    }
    // Nothing left: the next Find Next from here starts over.
    TQTextLocationRange now = TQTextLocationRangeMakeEmpty();
    // The selection is read here, not taken from the start, since the scan may have been reset to
    // the top. This is the value the next request is compared with. If that scan from the top
    // fails too, the failure is recorded again and each further request rescans from the top.
    Ref<const TQDocumentPart> nowPart = editor.getCurrentEditorDocumentPart(&now);
    setFoundMisspelledWord(TQTextLocationRangeMakeEmpty(), nullptr);
    rememberFailedScan(true, now, std::move(nowPart));
    panels_->beep();
}

// The range and part are stored before the early return, so an empty result also clears what
// Change could act on and empties the panel's word and guesses.
void TQDocumentReviewCommands::setFoundMisspelledWord(TQTextLocationRange range, Ref<const TQDocumentPart> part) {
    lastMisspelled_ = range;
    lastMisspelledPart_ = part;
    if (TQTextLocationNotFound(range.location) || !part) {
        panels_->updateSpellingPanel(QString(), {}, spellingPanelActions(), window());
        return;
    }
    // The selection made here is what correctSpelling later compares with the stored range.
    model().selectTextLocationRange(range, part, kTQScrollAlways, true);
    QString word;
    // The location's fine offset counts within its segment, so the word is cut from that segment's
    // string: offset 12 and length 5 take characters 12 to 16. Without text or segment the word
    // stays empty.
    if (const Ref<const AttributedString> text = model().editor().stringForDocumentPart(*part)) {
        if (const Ref<const AttributedString> segment = attributedStringAtTextLocation(text, range.location))
            word =
                segment->string().mid(qsizetype(TQTextLocationGetFineOffset(range.location)), qsizetype(range.length));
    }
    panels_->updateSpellingPanel(word, spellChecker().guessesForWordLanguage(word, QString()), spellingPanelActions(),
                                 window());
}

// Replaces only while the selection is still exactly the word last found, in the same part.
// Otherwise the stored word is dropped, so further Change requests just beep until another word is
// found.
void TQDocumentReviewCommands::correctSpelling(const QString& word) {
    if (lastMisspelledPart_ && lastMisspelled_.length != 0) {
        TQTextLocationRange selection = TQTextLocationRangeMakeEmpty();
        const Ref<const TQDocumentPart> part = model().editor().getCurrentEditorDocumentPart(&selection);
        TQTextEditor* editor = model().editor().currentEventResponderEditor();
        if (editor && sameParts(part.get(), lastMisspelledPart_.get()) &&
            TQTextLocationRangesEqual(selection, lastMisspelled_)) {
            editor->replaceSelectionWithString(word);
            return;
        }
        lastMisspelled_ = TQTextLocationRangeMakeEmpty();
        lastMisspelledPart_ = nullptr;
    }
    panels_->beep();
}

void TQDocumentReviewCommands::ignoreSpelling(const QString& word) { spellChecker().ignoreWord(word); }

TQSpellingPanelActions TQDocumentReviewCommands::spellingPanelActions() {
    // The panel outlives documents: its buttons reach this one only while it lives.
    std::weak_ptr<int> alive = life_;
    // The lambdas hold the weak pointer, since a shared one would itself keep the token alive and
    // the test would never fail. The test must come before any use of the captured this.
    return {
        .findNext =
            [this, alive] {
                if (!alive.expired()) checkSpelling();
            },
        .change =
            [this, alive](const QString& word) {
                if (!alive.expired()) correctSpelling(word);
            },
        .ignore =
            [this, alive](const QString& word) {
                if (!alive.expired()) ignoreSpelling(word);
            },
    };
}

void TQDocumentReviewCommands::registerSpellingCommands() {
    const auto can = [this] { return canCheckSpelling(); };
    add(
        TQCommandId::CheckSpellingInSelection, [this] { checkSpellingInSelection(); }, can);
    add(
        TQCommandId::CheckSpellingInDocument, [this] { checkSpellingInDocument(); }, can);
    add(
        TQCommandId::CheckSpelling, [this] { checkSpelling(); }, can);
    add(
        TQCommandId::ShowGuessPanel,
        [this] { panels_->updateSpellingPanel(QString(), {}, spellingPanelActions(), window()); }, can);
}

}  // namespace kavrit
