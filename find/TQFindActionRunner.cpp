// The replace-all runner: one phase for the main text, the notes, the headers and footers, and the
// floating text boxes.

#include "find/TQFindActionRunner.h"

#include "find/TQAttributedSearch.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQNote.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQAnnotationSearch.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQDocumentWalk.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQSADeepAttributeApplication.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QDateTime>

namespace kavrit {

namespace {

// Wall-clock seconds in millisecond steps, fine enough for the tenth of a second kept between
// progress reports.
double secondsNow() { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

// The header and footer keys by hooter type index, in the order they are replaced: first page,
// even, odd.
struct HooterText {
    // Picks the entry in the array from availableHooterTypesAtOffset and also names the document
    // part in the notices, so the number has to suit both.
    int index;
    const QString& key;
};
const HooterText kHooterTexts[] = {
    {0, kFirstPageHeaderTextOverride}, {1, kFirstPageFooterTextOverride}, {4, kEvenHeaderTextOverride},
    {5, kEvenFooterTextOverride},      {2, kOddHeaderTextOverride},       {3, kOddFooterTextOverride},
};

}  // namespace

// Everything gathered from the old text goes with it: counts, title targets and the comment probe.
// The autotitle setup, author, clients and progress function stay set for the new text.
void TQFindActionRunner::setDocumentString(Ref<const AttributedString> documentString) {
    documentString_ = std::move(documentString);
    mutableDocumentString_ = nullptr;
    replaceCount_ = 0;
    xrefTargets_.clear();
    annotationsReachable_.reset();
}

// Probes on first need and keeps the answer. The probe reads the working copy if there is one, so
// a reset after a run makes the next call look at the replaced text.
bool TQFindActionRunner::annotationsReachable() {
    if (!annotationsReachable_) annotationsReachable_ = probeForAnnotations(*documentString());
    return *annotationsReachable_;
}

Ref<const AttributedString> TQFindActionRunner::documentString() const {
    return mutableDocumentString_ ? Ref<const AttributedString>(mutableDocumentString_) : documentString_;
}

namespace {

// Declared ahead because the two comparisons call each other: attributes can hold texts, and texts
// have attributes.
bool sameContent(const AttributedString& a, const AttributedString& b);

// The same keys, their values equal or deeply so, a text value by content: a note or a header's
// text that a pass changed and the next put back is a new object with the same content.
bool sameAttributes(const Dictionary& a, const Dictionary& b) {
    if (&a == &b) return true;
    // With equal counts, finding every key of a in b proves the key sets equal, so b's keys need
    // no loop of their own. Without this test {x} would pass against {x, y}.
    if (a.count() != b.count()) return false;
    for (const QString& key : a.allKeys()) {
        const Object* mine = a.rawObjectForKey(key);
        const Object* theirs = b.rawObjectForKey(key);
        if (mine == theirs) continue;
        if (!mine || !theirs) return false;
        const auto* text = objectCast<const AttributedString>(mine);
        const auto* other = text ? objectCast<const AttributedString>(theirs) : nullptr;
        // A text value must meet a text with the same content; any other value is left to
        // isDeeplyEqual. The text branch leads back here through sameContent, so texts nested in
        // attributes are compared to their full depth.
        if (text ? !other || !sameContent(*text, *other) : !mine->isDeeplyEqual(*theirs, false)) return false;
    }
    return true;
}

// The same text, the same runs, their attributes the same.
bool sameContent(const AttributedString& a, const AttributedString& b) {
    // A yes settles it. A no does not, since the comparison below also accepts attribute texts
    // that are different objects with the same content.
    if (a.isEqualToAttributedString(b)) return true;
    if (a.length() != b.length()) return false;
    const SplitTextView x = a.textPieces();
    const SplitTextView y = b.textPieces();
    for (qsizetype i = 0; i < x.size(); ++i)
        if (x.at(i) != y.at(i)) return false;
    // Walks both texts run by run, and the runs must have the same borders. One run over 0 to 10
    // differs from two runs over 0 to 4 and 4 to 10, even if their attributes are equal.
    for (std::uint64_t at = 0; at < a.length();) {
        Range mine, theirs;
        const AttributedString::Attributes first = a.attributesAtIndex(at, &mine);
        const AttributedString::Attributes second = b.attributesAtIndex(at, &theirs);
        if (mine.location != theirs.location || mine.length != theirs.length) return false;
        if (!sameAttributes(*first, *second)) return false;
        at = MaxRange(mine);
    }
    return true;
}

}  // namespace

// A working copy alone does not mean a change: replacing a word by itself makes a copy but leaves
// the content the same. Without a copy the answer is false at no cost; a copy without a source
// counts as changed.
bool TQFindActionRunner::documentStringChanged() const {
    if (!mutableDocumentString_) return false;
    return !documentString_ || !sameContent(*mutableDocumentString_, *documentString_);
}

// Callers that only read should use documentString(), because this call makes the copy and turns
// hasWorkingCopy() true. With no source set the copy starts out empty.
const Ref<AttributedString>& TQFindActionRunner::mutableDocumentString() {
    if (!mutableDocumentString_)
        mutableDocumentString_ =
            documentString_ ? makeRef<AttributedString>(*documentString_) : AttributedString::make();
    return mutableDocumentString_;
}

void TQFindActionRunner::notifyClientsAboutChangeInDocumentTextRange(const TQDocumentTextRange& range,
                                                                     std::int64_t delta) const {
    TQElementLengthChangedForClients(lengthChangeClients_, range, delta);
}

// Keeps the order of the replacements, which matters because each notice gives its position in the
// text as the earlier ones left it.
void TQFindActionRunner::send(const std::vector<Notice>& notices) const {
    for (const Notice& notice : notices) notifyClientsAboutChangeInDocumentTextRange(*notice.range, notice.delta);
}

void TQFindActionRunner::progressPhaseStart() { updatePhaseProgress(0, true); }

// Unforced reports are dropped until more than 0.1 s has passed since the last one sent. After a
// report at 10.00 s, one at 10.05 s is dropped and one at 10.12 s goes out. Forced reports restart
// that wait too, and they make sure the 0 and 1 of a phase arrive.
void TQFindActionRunner::updatePhaseProgress(double progress, bool force) {
    if (!progress_) return;
    const double now = secondsNow();
    if (!force && now - lastProgressTime_ <= 0.1) return;
    lastProgressTime_ = now;
    progress_(progress);
}

// The loop shared by all four phases: search from a location, replace there, step past the result,
// search again. It leaves changed null when nothing matched, and it sends no notices itself, so
// the caller decides whether the result is kept and when the clients hear of it.
std::uint64_t TQFindActionRunner::replaceInText(const Ref<const AttributedString>& text, Ref<AttributedString>& changed,
                                                const TQFindActionRequest& action, std::uint16_t location,
                                                const TQAutotitleSetup* autotitleSetup,
                                                const Ref<const TQDocumentPart>& part, bool patchPagesAndSections,
                                                TQXRefTargetInfos* xrefTargets, std::vector<Notice>& notices) {
    const TQReplacement replacement{.replaceRegex = action.replaceRegex,
                                    .replaceAttributes = action.replaceAttributes,
                                    .patchPagesAndSections = patchPagesAndSections,
                                    .autotitleSetup = autotitleSetup,
                                    .changeAuthor = changeAuthor_,
                                    .timeStamp = timeStamp_,
                                    .hideDeletions = hideDeletions_,
                                    .xrefTargets = xrefTargets};
    // The search gets the abort flag as well, so that abort() can be noticed during a long search
    // and not only between matches.
    const TQAttributedSearch search{.regex = action.regex,
                                    .attributes = action.searchAttributes,
                                    .options = action.matchOptions,
                                    .control = {.abort = &aborted_}};
    // One state serves all replacements in this text, so it is made outside the loop and handed to
    // each of them.
    TQReplaceState state;
    std::uint64_t count = 0;
    TQTextLocation at = TQTextLocationMakePlain(0);
    TQSegmentSearchHint hint;
    while (!aborted()) {
        // After the first replacement the search has to read the changed copy, because the
        // location and the hint then count in that copy and no longer in the source text.
        const Ref<const AttributedString> searched = changed ? Ref<const AttributedString>(changed) : text;
        const std::optional<TQRegexRanges> match =
            searchForRegexFromLocation(searched, search, at, location, autotitleSetup, &hint);
        // Tests the abort again after the search, so a match found while the abort came in is not
        // replaced.
        if (!match || aborted()) break;
        const std::uint64_t length = (*match)[0].length;
        if (length == 0) {
            // An empty match replaces nothing; the search goes on one unit further.
            hint.rootLimit = TQTextLocationIsPlainLocation(at) ? hint.segmentEnd : kNotFound;
            // Without this step the same empty match would be found again and the loop would not
            // end. With b* on "abc", the empty match at 0 moves the search to 1, where "b" is
            // found with length 1.
            at = TQTextLocationStepCharacters(1, at);
            continue;
        }
        // Copied only now, so a text without a match costs no copy. If the caller passed in a
        // working copy, the replacements go into that one.
        if (!changed) changed = makeRef<AttributedString>(*text);
        // The delta is the change in length, negative when the text shrinks. It feeds the notice,
        // the hint and the step below.
        const std::int64_t delta = replaceCharactersInLocation(changed, at, *match, replacement, state);
        // The range has the length before the replacement and a position that counts the earlier
        // ones. Replacing "a" by "bb" in "a a" gives a notice at 0 and one at 3, each of length 1
        // with delta 1.
        notices.push_back(
            {TQDocumentTextRange::documentTextRangeWithDocumentPartRange(part, TQTextLocationRangeMake(length, at)),
             delta});
        // The hint describes the text before the replacement, so it is brought up to date before
        // the next search uses it.
        TQSegmentSearchHintReplaced(hint, *changed, at, length, delta);
        // Steps over the new text, so a replacement is not searched again. Turning "cat" into
        // "category" has length 3 and delta 5 and steps 8 units; otherwise the "cat" inside it
        // would match without end.
        at = TQTextLocationStepCharacters(static_cast<std::int64_t>(length) + delta, at);
        ++count;
        // Only the main column reports from here. The other phases measure their progress along
        // the document, and a note or box reporting its own share would make the value jump back
        // and forth.
        if (part->type() == kDP_MainColumn && text->length() > 0)
            updatePhaseProgress(static_cast<double>(at.rootOffset) / static_cast<double>(text->length()), false);
    }
    return count;
}

// The one phase that passes the autotitle setup and patches pages and sections. After an abort the
// replacements already made are kept, counted and sent, unlike those of an interrupted note.
void TQFindActionRunner::replaceInMainText(const TQFindActionRequest& action, std::uint16_t location) {
    progressPhaseStart();
    // Null before the first replacement of the source, else the working copy of an earlier run,
    // which is then edited further.
    Ref<AttributedString> changed = mutableDocumentString_;
    std::vector<Notice> notices;
    const Ref<const AttributedString> text = documentString();
    runCount_ += replaceInText(text, changed, action, location, autotitleSetup_, TQDocumentPart::mainColumnPart(), true,
                               &xrefTargets_, notices);
    // Stays null when nothing matched and there was no copy before. It is stored before the
    // notices go out, so clients that read the document find the new text.
    mutableDocumentString_ = changed;
    send(notices);
    updatePhaseProgress(1, true);
}

// Walks the note references in document order and runs the replacement on each note's own text. A
// changed note becomes a new note object put at the same reference, so the text around it keeps
// its length and the walk stays valid.
void TQFindActionRunner::replaceInNotes(const TQFindActionRequest& action, std::uint16_t location) {
    progressPhaseStart();
    // With the notes bit set, the low two bits give way to the main-text bit, so a note's text is
    // searched as a main text of its own. Otherwise only bit 0 is cleared and the remaining
    // choices apply inside the note.
    const std::uint16_t noteLocation = (location & kTQMatchLocationNotes)
                                           ? static_cast<std::uint16_t>((location & ~3u) | kTQMatchLocationMainText)
                                           : static_cast<std::uint16_t>(location & ~1u);
    TQTextLocation reference = TQTextLocationMakePlain(0);
    while (!aborted()) {
        // Read again in each round, because the first note that changes may have created the
        // working copy.
        const Ref<const AttributedString> text = documentString();
        reference = searchForNextNoteStartingAt(*text, reference, nullptr, false);
        if (TQTextLocationNotFound(reference)) break;
        const Ref<const TQNote> note = noteAtTextLocation(*text, reference);
        if (note) {
            Ref<AttributedString> changed;
            std::vector<Notice> notices;
            // Collected apart from xrefTargets_, so that the targets of an interrupted note can be
            // dropped with its text.
            TQXRefTargetInfos targets;
            const std::uint64_t count =
                replaceInText(note->text(), changed, action, noteLocation, nullptr,
                              TQDocumentPart::documentPartWithNote(note), false, &targets, notices);
            // The replacements of a note an abort interrupted are dropped, and nobody hears of them.
            if (count > 0 && !aborted()) {
                const Ref<TQNote> newNote = TQNote::noteWithTextStream(*changed, Ref<TQNoteStream>(note->stream()));
                TQTextLocationAccessCache cache = TQTextLocationAccessCacheInit();
                // A reference can stand in a table cell. The text to change is then the cell's,
                // and the offset below has to count inside that cell and not from the document's
                // start.
                const Ref<AttributedString> holder =
                    mutableAttributedStringEnclosingTextLocation(mutableDocumentString(), reference, &cache);
                const std::uint64_t offset =
                    reference.inTableCell ? reference.locationInTableCell.offsetInsideCell : reference.rootOffset;
                // The reference is a single character, and only its note attribute is replaced.
                holder->addAttributeValueRange(kInlineNoteKey, newNote, MakeRange(offset, 1));
                runCount_ += count;
                // A later entry for the same identifier takes the place of the earlier one, so the
                // map ends with the newest title.
                for (auto& [id, info] : targets) xrefTargets_[id] = info;
                send(notices);
            }
        }
        // Moves past the reference, or the next search would find the same note again. This also
        // passes over references that give no note.
        reference = TQTextLocationStepOneCharacter(reference);
        if (text->length() > 0)
            updatePhaseProgress(static_cast<double>(reference.rootOffset) / static_cast<double>(text->length()), false);
    }
    updatePhaseProgress(1, true);
}

// Goes through the text one page-style range at a time, since the header and footer texts are
// attributes that hold for a whole range. A text replaced before or during an abort is still
// stored.
void TQFindActionRunner::replaceInHeadersAndFooters(const TQFindActionRequest& action) {
    progressPhaseStart();
    for (std::uint64_t offset = 0; !aborted();) {
        const Ref<const AttributedString> text = documentString();
        if (offset >= text->length()) break;
        const Range range = extendRangeToPageStyleRangeBounderies(*text, MakeRange(offset, 0));
        // Types not shown at this offset are skipped even if they have a text, so nothing hidden
        // is replaced or counted.
        const auto shown = availableHooterTypesAtOffset(*text, offset);
        // Read once for the six texts of the range. Each has its own key, so storing one does not
        // make the attributes read for the next one out of date.
        const Ref<const Dictionary> attributes = text->attributesAtIndex(offset);
        for (const HooterText& hooter : kHooterTexts) {
            if (aborted()) break;
            if (!shown[static_cast<std::size_t>(hooter.index)]) continue;
            const auto hooterText = Ref<const AttributedString>(
                objectCast<const AttributedString>(resolvePageAttribute(*attributes, hooter.key).get()));
            if (!hooterText) continue;
            Ref<AttributedString> changed;
            std::vector<Notice> notices;
            const std::uint64_t count = replaceInText(
                hooterText, changed, action, kTQMatchLocationMainText, nullptr,
                TQDocumentPart::documentPartWithHooterTypeIndex(hooter.index, range.location), false, nullptr, notices);
            // Leaves before anything is written, so a header without a match gets no attribute of
            // its own and makes no working copy.
            if (count == 0) continue;
            // Put back as the page style has it, the text is the style's again, not one of the range's own.
            const auto* style = attributes->valueForKey<TQPageStyle>(kPageStyleKey);
            const ObjectRef styled = style ? style->attributeForKey(hooter.key) : nullptr;
            const auto* styledText = objectCast<const AttributedString>(styled.get());
            if (styledText && sameContent(*changed, *styledText))
                mutableDocumentString()->removeAttributeRange(hooter.key, range);
            else
                mutableDocumentString()->addAttributeValueRange(hooter.key, changed, range);
            runCount_ += count;
            send(notices);
        }
        updatePhaseProgress(static_cast<double>(range.end()) / static_cast<double>(text->length()), false);
        // Moves on by at least one unit even if the range came back empty, so the loop must end.
        offset = std::max(range.end(), offset + 1);
    }
    updatePhaseProgress(1, true);
}

// Takes the element container of each page-style range and builds a new one only if a box in it
// changed. Elements enter the new list in their old order, changed or not, so none is lost or
// moved.
void TQFindActionRunner::replaceInFloatingTextBoxes(const TQFindActionRequest& action) {
    progressPhaseStart();
    for (std::uint64_t offset = 0; !aborted();) {
        const Ref<const AttributedString> text = documentString();
        if (offset >= text->length()) break;
        const Range range = extendRangeToPageStyleRangeBounderies(*text, MakeRange(offset, 0));
        if (const auto* container =
                text->attributesAtIndex(offset)->valueForKey<TQFloatingElementsContainer>(kFloatingElementsKey)) {
            TQFloatingElementArray mapped;
            std::uint64_t count = 0;
            for (const Ref<const TQFloatingElement>& element : container->allElements()) {
                const auto* box = objectCast<const TQTextBox>(element->graphicObject().get());
                // Elements that are not text boxes, boxes without text and everything after an
                // abort are carried over as they are. Leaving the loop at an abort instead would
                // drop the remaining elements from the new container.
                if (!box || !box->text() || aborted()) {
                    mapped.push_back(element);
                    continue;
                }
                const Ref<const TQDocumentPart> part = TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(
                    range.location, element->identification());
                Ref<AttributedString> changed;
                std::vector<Notice> notices;
                const std::uint64_t boxCount = replaceInText(box->text(), changed, action, kTQMatchLocationMainText,
                                                             nullptr, part, false, nullptr, notices);
                if (boxCount == 0) {
                    mapped.push_back(element);
                    continue;
                }
                mapped.push_back(
                    element->floatingElementByReplacingGraphicObject(box->textBoxByReplacingText(*changed)));
                count += boxCount;
                // The clients know the box's text by a text-box location.
                for (Notice& notice : notices) {
                    TQTextLocationRange r = notice.range->range();
                    r.location = TQTextLocationMakeByEnclosingInInline(TQInlineLocationType::TextBox, r.location);
                    notice.range = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(part, r);
                }
                send(notices);
            }
            // One write for the range, however many boxes changed. With no replacement the old
            // container stays.
            if (count > 0) {
                mutableDocumentString()->addAttributeValueRange(
                    kFloatingElementsKey, TQFloatingElementsContainer::withAllElements(mapped), range);
                runCount_ += count;
            }
        }
        updatePhaseProgress(static_cast<double>(range.end()) / static_cast<double>(text->length()), false);
        offset = std::max(range.end(), offset + 1);
    }
    updatePhaseProgress(1, true);
}

// Runs the phases in a fixed order, each on the text the one before left: a note whose reference
// the main-text phase removed is no longer visited. Each phase tests for an abort first, and what
// was replaced until then still counts.
std::uint64_t TQFindActionRunner::applyFindAction(const TQFindActionRequest& action) {
    // An abort() called before this point has no effect on the run; it has to come while the run
    // is going.
    aborted_.store(false);
    runCount_ = 0;
    if (!action.regex || !action.replaceRegex || !documentString_) return 0;
    std::uint16_t location = action.regex->matchLocationByRemovingConflictingLoations(action.matchLocation);
    // Taken once, so all replacements of a run carry the same time.
    timeStamp_ = TQCurrentTimeStamp();
    lastProgressTime_ = 0;
    if ((location & kTQMatchLocationMainTextPhase) && !aborted()) {
        // With no comment to reach, searching for comments is pointless, so the bit is cleared.
        // The notes phase gets the narrowed location too.
        if ((location & kTQMatchLocationAnnotations) && !annotationsReachable())
            location = static_cast<std::uint16_t>(location & ~kTQMatchLocationAnnotations);
        replaceInMainText(action, location);
    }
    // Replacements take their text and attributes from the text around them, so they bring no
    // comment where there was none, unless the replace attributes set comments.
    if (action.replaceAttributes && action.replaceAttributes->objectForKey(kAnnotationsKey))
        annotationsReachable_.reset();
    if ((location & kTQMatchLocationNotesPhase) && !aborted()) replaceInNotes(action, location);
    if ((location & kTQMatchLocationHeadersAndFooters) && !aborted()) replaceInHeadersAndFooters(action);
    if ((location & kTQMatchLocationTextBoxes) && !aborted()) replaceInFloatingTextBoxes(action);
    replaceCount_ += runCount_;
    // The passes read the text in pieces; made whole once here, it is shared by the copies taken
    // of the result (the model's and its undo's) instead of copied by each.
    if (runCount_ > 0 && mutableDocumentString_) (void)mutableDocumentString_->string();
    return runCount_;
}

}  // namespace kavrit
