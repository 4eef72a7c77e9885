// Find over the parts of a document, with the wrap and restart rules, and replace all.

#include "controller/TQDocumentFind.h"

#include "controller/ControllerTr.h"
#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "find/TQAttributedSearch.h"
#include "find/TQFindActionRunner.h"
#include "find/TQReplaceAtLocation.h"

#include "editing/TQKavritDocumentAccessor.h"
#include "editing/TQNoteEditingImp.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "document/TQEditableTextModel.h"

#include "maps/TQReferenceFormatRendering.h"
#include "maps/TQXRefMapConcrete.h"
#include "maps/TQXRefMapItems.h"

#include "layout/TQInlineTextSegmentGlypher.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQReference.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQDocumentWalk.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQOperationProgressNotifier.h"
#include "model/strings/TQSADeepAttributeApplication.h"
#include "model/strings/TQSAXRefAdditions.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/TQTriggersDisabled.h"

namespace kavrit {

// One text searched: its part, its string and the match location it is searched with.
struct TQDocumentFind::SearchText {
    Ref<const TQDocumentPart> part;
    Ref<const AttributedString> text;
    std::uint16_t location = 0;
    // Set for the main text; the other kinds of text are listed with null.
    const TQAutotitleSetup* autotitleSetup = nullptr;
};

namespace {

// Header and footer texts of a page range by hooter type index, in search order: first, odd,
// even page.
struct HooterKey {
    // Headers have the even indices 0, 2 and 4, footers the odd ones 1, 3 and 5. The same number
    // picks the entry in the list of available types and makes the document part.
    int index;
    const QString& key;
};
const HooterKey kHeaderKeys[] = {
    {0, kFirstPageHeaderTextOverride}, {2, kOddHeaderTextOverride}, {4, kEvenHeaderTextOverride}};
const HooterKey kFooterKeys[] = {
    {1, kFirstPageFooterTextOverride}, {3, kOddFooterTextOverride}, {5, kEvenFooterTextOverride}};

// Tells whether two parts mean the same text, which need not be the same object. Notes are
// compared by identity, so a note that an edit has replaced by a new object no longer matches.
// Headers and footers need the same page type and the same start of their page range. Types
// without such a key, like the main column, match by type alone.
bool samePart(const TQDocumentPart& a, const TQDocumentPart& b) {
    if (a.type() != b.type()) return false;
    if (a.type() == kDP_Note || a.type() == kDP_NoteSymbol) return a.note().get() == b.note().get();
    if (a.isHooterType()) return a.pageType() == b.pageType() && a.pageRangeStart() == b.pageRangeStart();
    if (a.type() == kDP_FloatingElement) return a.uniqueID() == b.uniqueID();
    return true;
}

// Null and an empty dictionary both mean no attributes and count as equal.
bool sameAttributes(const Dictionary* a, const Dictionary* b) {
    if (!a || !b) return (!a || a->isEmpty()) && (!b || b->isEmpty());
    return a->isEqual(*b);
}

}  // namespace

TQDocumentFind::TQDocumentFind(TQKavritDocumentModel& model) : model_(model) {}

TQDocumentFind::~TQDocumentFind() = default;

// Builds the list that a search walks: main text, notes, headers, footers, text boxes. Its order
// is the search order, so moving a block here changes which match comes next. The list is built
// anew on each call, so it shows the texts as they are at that moment.
std::vector<TQDocumentFind::SearchText> TQDocumentFind::searchTexts() const {
    ++counters_.searchTextLists;
    std::vector<SearchText> texts;
    const Ref<const AttributedString> main(&model_.textWrapper().attributedString());
    texts.push_back({TQDocumentPart::mainColumnPart(), main, 0, model_.autotitleSetup()});
    // Notes, stream by stream, each stream's notes in reading order.
    if (const auto& container = model_.textModel().noteStreamContainer()) {
        for (const Ref<TQNoteStream>& stream : container->streams()) {
            TQTextLocation at = TQTextLocationMakePlain(0);
            // Follows one stream's notes through the main text until the search finds no more.
            // Streams come one after the other, so a later stream's note comes after an earlier
            // stream's even when its reference stands first in the text.
            for (;;) {
                at = searchForNextNoteStartingAt(*main, at, stream.get(), false);
                if (TQTextLocationNotFound(at)) break;
                if (const Ref<const TQNote> note = noteAtTextLocation(*main, at))
                    texts.push_back(
                        {TQDocumentPart::documentPartWithNoteNoteTextLocationHint(note, at), note->text(), 0, nullptr});
                // Steps past the reference just found; without it the next search would return the
                // same note forever.
                at = TQTextLocationStepOneCharacter(at);
            }
        }
    }
    // Every header of every page-style range, then every footer; the edited one in its live copy.
    const Ref<const TQDocumentPart> current = model_.editor().getCurrentEditorDocumentPart(nullptr);
    // The kind is the outer loop, so the headers of all page ranges come before the first footer.
    for (const auto* keys : {&kHeaderKeys, &kFooterKeys}) {
        for (std::uint64_t offset = 0; offset < main->length();) {
            const Range range = extendRangeToPageStyleRangeBounderies(*main, MakeRange(offset, 0));
            const auto shown = availableHooterTypesAtOffset(*main, offset);
            const Ref<const Dictionary> attributes = main->attributesAtIndex(offset);
            for (const HooterKey& hooter : *keys) {
                // A type that is not available at this offset is left out even if a text is stored
                // for it, so a search does not lead to a header that is not shown.
                if (!shown[static_cast<std::size_t>(hooter.index)]) continue;
                const Ref<const TQDocumentPart> part =
                    TQDocumentPart::documentPartWithHooterTypeIndex(hooter.index, range.location);
                Ref<const AttributedString> text;
                // The header or footer being edited is read from the editor, since the text stored
                // in the attributes can be behind what has been typed.
                if (current && samePart(*current, *part))
                    text = model_.editor().stringForDocumentPart(*current);
                else
                    text = Ref<const AttributedString>(
                        objectCast<const AttributedString>(resolvePageAttribute(*attributes, hooter.key).get()));
                if (text) texts.push_back({part, text, kTQMatchLocationMainText, nullptr});
            }
            // Goes on at the next page-style range. The maximum moves ahead by at least one unit,
            // so an empty range cannot hold the loop in place.
            offset = std::max(range.end(), offset + 1);
        }
    }
    // The text boxes floating on the pages of each page-style range.
    for (std::uint64_t offset = 0; offset < main->length();) {
        const Range range = extendRangeToPageStyleRangeBounderies(*main, MakeRange(offset, 0));
        // The container is read from the attributes at the start of the range. Boxes without a
        // text are not listed.
        if (const auto* container =
                main->attributesAtIndex(offset)->valueForKey<TQFloatingElementsContainer>(kFloatingElementsKey))
            for (const Ref<const TQFloatingElement>& element : container->allTextBoxes())
                if (const auto* box = objectCast<const TQTextBox>(element->graphicObject().get()); box && box->text())
                    texts.push_back({TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(
                                         range.location, element->identification()),
                                     box->text(), kTQMatchLocationMainText, nullptr});
        offset = std::max(range.end(), offset + 1);
    }
    return texts;
}

// The walk behind the document searches. It starts in the text that holds the start, visits the
// matches in order and goes on through the list until the visitor returns false or the texts run
// out. It does not wrap round; callers that want that call again from the top. The visitor must
// leave the texts unchanged, since locations and the hint are carried from one match to the next.
void TQDocumentFind::searchTextsFrom(const std::vector<SearchText>& texts, const FindRequest& request,
                                     const TQDocumentTextRange& start, bool backwards,
                                     const MatchVisitor& visit) const {
    const std::uint16_t location = request.location;
    // The location each kind of text is searched with.
    const std::uint16_t noteLocation = (location & kTQMatchLocationNotes)
                                           ? static_cast<std::uint16_t>((location & ~3u) | kTQMatchLocationMainText)
                                           : static_cast<std::uint16_t>(location & ~1u);
    // Gives the location bits a text is searched with, or 0 when the request leaves out that kind
    // of text. Headers, footers and boxes are each searched as plain main text, since their
    // strings stand alone.
    const auto locationFor = [&](const SearchText& t) -> std::uint16_t {
        switch (t.part->type()) {
        case kDP_MainColumn: return (location & kTQMatchLocationMainTextPhase) ? location : 0;
        case kDP_Note: return (location & kTQMatchLocationNotesPhase) ? noteLocation : 0;
        case kDP_FloatingElement: return (location & kTQMatchLocationTextBoxes) ? kTQMatchLocationMainText : 0;
        default: return (location & kTQMatchLocationHeadersAndFooters) ? kTQMatchLocationMainText : 0;
        }
    };
    // The index of the starting text. It stays 0, the main text, if the start's part is not in the
    // list.
    std::size_t first = 0;
    bool known = false;
    for (std::size_t i = 0; i < texts.size() && !known; ++i)
        if (samePart(*texts[i].part, *start.documentPart())) first = i, known = true;
    // In a floating element that is not a text box: the main text from the middle of its page.
    TQTextLocationRange startRange = start.range();
    // A position in a text box is stored wrapped in an inline location, but the box's text is
    // searched as a string of its own. The wrapping is taken off here and put on again for each
    // match found.
    if (start.documentPart()->type() == kDP_FloatingElement) {
        if (known && start.inlineType() == TQInlineLocationType::TextBox)
            startRange = TQTextLocationRangeMake(start.length(), TQTextLocationMakePlain(start.fineOffset(false)));
        else {
            // The element itself holds no searched text, so its page stands in for it. For a page
            // that starts at 1000 and is 400 long the search begins at 1200; the zero length makes
            // the start the same in both directions.
            const Range page = model_.getPageTextRangeForFloatingElementDocumentPartForMultipartEditor(
                *start.documentPart(), model_.editor());
            first = 0;
            startRange = TQTextLocationRangeMake(0, TQTextLocationMakePlain(page.location + page.length / 2));
        }
    }
    // Holds plain pointers into the request, which must therefore outlive the search.
    const TQAttributedSearch search{.regex = request.regex.get(),
                                    .attributes = request.attributes.get(),
                                    .options = request.options,
                                    .backwards = backwards};
    // n is the distance from the starting text. With five texts and a start in index 2, a forward
    // search takes 2, 3 and 4, a backward one 2, 1 and 0.
    for (std::size_t n = 0; n < texts.size(); ++n) {
        // Backwards from the main text the search stays in it.
        if (backwards && n > first) break;
        const SearchText& t = texts[backwards ? first - n : first + n];
        if (!backwards && first + n >= texts.size()) break;
        const std::uint16_t textLocation = locationFor(t);
        // A text left out still uses up its turn, so the start range applies to the starting text
        // alone and the next text is searched from its top or, backwards, its end.
        if (!textLocation) continue;
        // Forwards the search starts behind the selection, backwards before it, so a selected
        // match is not found again.
        TQTextLocation at = n == 0 ? (backwards ? startRange.location : TQTextLocationRangeMax(startRange))
                                   : TQTextLocationMakePlain(backwards ? t.text->length() : 0);
        if (backwards) at = TQTextLocationAdaptToBackwards(at);
        // Carries the end of the root segment from one match to the next over this text.
        TQSegmentSearchHint hint;
        for (;;) {
            // The search moves at to the place of the match; the range below is made from it.
            const std::optional<TQRegexRanges> found =
                searchForRegexFromLocation(t.text, search, at, textLocation, t.autotitleSetup, &hint);
            if (!found) break;
            const std::uint64_t length = (*found)[0].length;
            // A pattern like "a*" matches nothing at a "b". Searching again from the same place
            // would give the same empty match without end.
            if (length == 0) {
                // An empty match is no match: the search goes on one unit further.
                at = TQTextLocationStepCharacters(backwards ? -1 : 1, at);
                continue;
            }
            TQTextLocationRange inText = TQTextLocationRangeMake(length, at);
            // Backwards the location found is in the form for backward searching and has to be
            // turned into a normal range that starts at its first character.
            if (backwards) inText = TQTextLocationRangeAdaptFromBackwards(inText);
            TQTextLocationRange range = inText;
            // Puts the match back into the box's inline location, the form in which the rest of
            // the program selects it. inText stays unwrapped, as the next search in this string
            // needs it.
            if (t.part->type() == kDP_FloatingElement)
                range.location = TQTextLocationMakeByEnclosingInInline(TQInlineLocationType::TextBox, range.location);
            // A false from the visitor ends the whole walk, not just the search in this text.
            if (!visit(TQDocumentTextRange::documentTextRangeWithDocumentPartRange(t.part, range), *found)) return;
            // The next search starts at the match's end (its start backwards) in the same text,
            // unchanged: the segment it is in ends where the match's did.
            at = backwards ? TQTextLocationAdaptToBackwards(inText.location) : TQTextLocationRangeMax(inText);
            hint.rootLimit = hint.segmentEnd;
        }
    }
}

// The first match only: the visitor keeps it and stops the walk. Without a match the result is
// null and *match is left as it was.
Ref<const TQDocumentTextRange> TQDocumentFind::searchTextsFrom(const FindRequest& request,
                                                               const TQDocumentTextRange& start, bool backwards,
                                                               TQRegexRanges* match) const {
    Ref<const TQDocumentTextRange> first;
    searchTextsFrom(searchTexts(), request, start, backwards,
                    [&](Ref<const TQDocumentTextRange> found, const TQRegexRanges& ranges) {
                        if (match) *match = ranges;
                        first = std::move(found);
                        return false;
                    });
    return first;
}

// Tells whether this request repeats the last one: the same regex, attributes and options, with
// the selection still where the last search left it. The location is not compared, so callers that
// care check it themselves. The first test covers the time before any search.
bool TQDocumentFind::sameSearchAsLast(const FindRequest& request) const {
    const LastSearch& last = lastSearch_;
    const Ref<const TQDocumentTextRange> current = model_.currentDocumentTextRange();
    return last.request.regex && current && last.documentTextRange &&
           current->isEqualToDocumentTextRange(last.documentTextRange.get()) &&
           last.request.regex->isEqual(*request.regex) &&
           sameAttributes(last.request.attributes.get(), request.attributes.get()) &&
           last.request.options == request.options;
}

// Finds and selects the next match. A new search that reaches the end goes on from the top at
// once, but a repeated one fails first and wraps on the next call. With matches at 10 and 50 and
// the caret at 20, the calls give 50, then a failure, then 10.
bool TQDocumentFind::findNextOccurrenceOfRegex(const FindRequest& given, bool backwards) {
    if (!given.regex) return false;
    if (given.location & kTQMatchLocationSelection) {
        const std::optional<TQRegexRanges> match = searchInSelection(given, backwards);
        // Recorded after the search has moved the selection: replaceWithRegex compares this range
        // with the current one to see whether the match is still selected.
        lastSearch_ = {given, !match, model_.currentDocumentTextRange(), match.has_value(),
                       match.value_or(TQRegexRanges{})};
        return match.has_value();
    }
    FindRequest request = given;
    // The reduced location is what gets recorded below, so the comparisons with the last search
    // are between reduced values on both sides.
    request.location = request.regex->matchLocationByRemovingConflictingLoations(request.location);
    const bool same = sameSearchAsLast(request);
    bool restart = false;
    // A repeated search ignores the from-the-beginning option, since obeying it would find the
    // first match again and again. It restarts only after a failure.
    if (same && lastSearch_.request.location == request.location)
        restart = lastSearch_.failed;
    else
        restart = (request.options & kTQMatchFromTheBeginning) != 0;
    // The place where a search starts over: offset 0, or the end of the main text when going
    // backwards.
    const auto fromTop = [&] {
        const std::uint64_t end = model_.textWrapper().attributedString().length();
        return TQDocumentTextRange::plainLocation(backwards ? end : 0);
    };
    const Ref<const TQDocumentTextRange> current = model_.currentDocumentTextRange();
    TQRegexRanges match{};
    Ref<const TQDocumentTextRange> found =
        searchTextsFrom(request, restart || !current ? *fromTop() : *current, backwards, &match);
    // The second try is for a search that is new or has another location. A plain repeat is
    // allowed to fail, so that reaching the end is noticed before the next call restarts.
    const bool sameLocation = same && lastSearch_.request.location == request.location;
    if (!found && !sameLocation) found = searchTextsFrom(request, *fromTop(), backwards, &match);
    if (found) model_.selectDocumentTextRange(found.get(), kTQScrollAlways, false);
    lastSearch_ = {request, !found, model_.currentDocumentTextRange(), static_cast<bool>(found), match};
    return static_cast<bool>(found);
}

// Finds without selecting and without touching the record of the last search, so a repeated find
// by the user is not disturbed.
Ref<const TQDocumentTextRange> TQDocumentFind::findRegex(const FindRequest& request,
                                                         const TQDocumentTextRange& startFrom, bool backwards) {
    if (!request.regex) return nullptr;
    return searchTextsFrom(request, startFrom, backwards, nullptr);
}

// Collects the matches from the start to the end of the list, forwards and without wrapping.
// Matches before startFrom are not included, so a full list needs a start at the top.
std::vector<Ref<const TQDocumentTextRange>> TQDocumentFind::findAllRegex(const FindRequest& request,
                                                                         const TQDocumentTextRange& startFrom) {
    std::vector<Ref<const TQDocumentTextRange>> matches;
    if (!request.regex) return matches;
    searchTextsFrom(searchTexts(), request, startFrom, false,
                    [&](Ref<const TQDocumentTextRange> found, const TQRegexRanges&) {
                        matches.push_back(std::move(found));
                        return true;
                    });
    return matches;
}

// Searches within a selected range over several calls, although each match found replaces the
// selection. The range is remembered by its start and by its distance from the end of the text, so
// it survives replacements inside it. For units 20 to 60 of 100 the distance is 40; when a
// replacement makes the text 103 long, the range ends at 63.
std::optional<TQRegexRanges> TQDocumentFind::searchInSelection(const FindRequest& request, bool backwards) {
    const auto location = request.regex->matchLocationByRemovingConflictingLoations(
        static_cast<std::uint16_t>((request.location & ~kTQMatchLocationSelection) | kTQMatchLocationSelectionParts));
    TQTextLocationRange selection;
    const Ref<const TQDocumentPart> part = model_.editor().getCurrentEditorDocumentPart(&selection);
    if (!part || part->type() == kDP_FloatingElement) return std::nullopt;
    const Ref<const AttributedString> string = model_.editor().stringForDocumentPart(*part);
    if (!string) return std::nullopt;

    // The remembered range, when the text after it is still where it was.
    TQTextLocationRange remembered = TQTextLocationRangeMake(0, selection.location);
    const LastSearch& last = lastSearch_;
    SelectionSearch& memory = selectionSearch_;
    // The memory counts only for the same part. A distance of zero is not restored either: such a
    // range reached the end of the text and has no following character to check.
    if (memory.on && last.documentTextRange && samePart(*last.documentTextRange->documentPart(), *part) &&
        memory.distanceFromEnd != 0) {
        const QString holder = stringAtTextLocation(*string, memory.start);
        const std::uint64_t length = static_cast<std::uint64_t>(holder.size());
        const std::uint64_t startOffset = TQTextLocationGetFineOffset(memory.start);
        // The character behind the range must still be the one noted. If it differs, the text
        // after the range has changed and the distance no longer gives the right end.
        if (startOffset + memory.distanceFromEnd < length &&
            holder.at(static_cast<qsizetype>(length - memory.distanceFromEnd)).unicode() == memory.nextCharacter)
            remembered = TQTextLocationRangeMake(length - memory.distanceFromEnd - startOffset, memory.start);
    }
    // A non-empty selection other than the last search's means that another range was selected in
    // between. A bare caret does not count as a new selection.
    const bool newSelection = selection.length > 0 && last.documentTextRange &&
                              !TQTextLocationRangesEqual(selection, last.documentTextRange->range());
    TQTextLocationRange range = remembered;
    bool fromStart = true;
    if (remembered.length == 0 || !(last.request.location & kTQMatchLocationSelection) || newSelection ||
        !TQTextLocationWithinRange(selection.location, remembered) || !last.request.regex ||
        !last.request.regex->isEqual(*request.regex))
        range = selection;
    else
        // The last search was recorded with the selection bit, so it never counts as the same
        // location: only from-the-beginning restarts.
        fromStart = (request.options & kTQMatchFromTheBeginning) != 0;
    // With nothing to search, the memory is switched off too, so a later call does not return to
    // an old range.
    if (range.length == 0) {
        memory.on = false;
        return std::nullopt;
    }
    const QString holder = stringAtTextLocation(*string, range.location);
    const std::uint64_t end = TQTextLocationGetFineOffset(range.location) + range.length;
    // Noted afresh on each call, so the distance fits the text as it is now, after replacements
    // made since the last search.
    memory = {.on = true,
              .start = range.location,
              .distanceFromEnd = static_cast<std::uint64_t>(holder.size()) - end,
              .nextCharacter = end < static_cast<std::uint64_t>(holder.size())
                                   ? holder.at(static_cast<qsizetype>(end)).unicode()
                                   : char16_t{0}};

    // A new range is searched from its edge; a continued search goes on from the current
    // selection, which is the last match.
    TQTextLocation at = fromStart ? (backwards ? TQTextLocationRangeMax(range) : range.location)
                                  : (backwards ? selection.location : TQTextLocationRangeMax(selection));
    if (backwards) at = TQTextLocationAdaptToBackwards(at);
    // The requested location bits and the autotitle setup apply to the main column; a note, header
    // or footer is searched as plain main text.
    const bool main = part->isMainColumn();
    const std::optional<TQRegexRanges> match = searchForRegexFromLocation(
        string,
        {.regex = request.regex.get(),
         .attributes = request.attributes.get(),
         .options = request.options,
         .backwards = backwards},
        at, main ? location : kTQMatchLocationMainText, main ? model_.autotitleSetup() : nullptr);
    if (!match || (*match)[0].length == 0) return std::nullopt;
    TQTextLocationRange found = TQTextLocationRangeMake((*match)[0].length, at);
    if (backwards) found = TQTextLocationRangeAdaptFromBackwards(found);
    // The search itself knows no end and can run past the range. Where the match starts decides; a
    // match that starts inside may end outside.
    if (!TQTextLocationWithinRange(found.location, range)) return std::nullopt;
    model_.selectTextLocationRange(found, part, kTQScrollAlways, false);
    return match;
}

// Replaces the match of the last find. It returns false without a change unless the selection is
// still exactly that match, because the group ranges recorded with it fit no other text.
bool TQDocumentFind::replaceWithRegex(const TQRegex& replaceRegex, const Dictionary* replaceAttributes) {
    const Ref<const TQDocumentTextRange> current = model_.currentDocumentTextRange();
    if (!lastSearch_.matched || !current || !current->isEqualToDocumentTextRange(lastSearch_.documentTextRange.get()))
        return false;
    TQTextEditor* textEditor = model_.editor().currentEventResponderEditor();
    if (!textEditor) return false;
    Ref<const AttributedString> string = model_.documentAccessor().attributedStringAtLocation(*current);
    if (!string) return false;
    const bool annotation = current->inlineType() == TQInlineLocationType::Annotation;
    // An annotation's text gets the annotation style while the replacement is compiled. The style
    // is taken off the result again below, so it does not end up in the inserted text.
    if (annotation) {
        auto styled = makeRef<AttributedString>(*string);
        styled->addAttributeValueRange(kCharacterStyleKey, TQCharacterStyle::annotationCharacterStyle(),
                                       MakeRange(0, styled->length()));
        string = styled;
    }
    model_.trackChanges().ensureCorrectTrackChangesMode();
    // Stays null unless the found text itself is kept. The same value decides the last argument of
    // the insertion below, so both must come from this one test.
    const Ref<const TQChangeAuthor> author =
        replaceRegex.isReplaceFoundAlone() ? model_.trackChanges().changeAuthor() : nullptr;
    const double timeStamp = TQCurrentTimeStamp();
    // Left empty when there are no attributes to apply, so the replacement is compiled without
    // that step.
    TQRegexReplaceAttributesApplier apply;
    if (replaceAttributes && !replaceAttributes->isEmpty())
        apply = [&](AttributedString& text) {
            applyReplaceAttributes(text, *replaceAttributes, model_.autotitleSetup(), author, timeStamp);
        };
    const Ref<AttributedString> replacement =
        replaceRegex.compileReplacmentWithOriginalString(*string, lastSearch_.match, apply);
    if (annotation) replacement->removeAttributeRange(kCharacterStyleKey, MakeRange(0, replacement->length()));
    textEditor->replaceSelectionWithAttributedString(*replacement, static_cast<bool>(author));
    // The insertion has moved the selection. Recording the new one lets the next find count as a
    // repeat and go on from here, even when the request asks to start from the beginning.
    lastSearch_.documentTextRange = model_.currentDocumentTextRange();
    return true;
}

// Lets the runner replace in a document string of its own and puts the result into the model in
// one undoable step. Returns the number of replacements; at 0 the model's text is not set and no
// undo step is made for it.
std::uint64_t TQDocumentFind::replaceAllOccurrencesOfRegex(const FindRequest& request, const TQRegex& replaceRegex,
                                                           const Dictionary* replaceAttributes,
                                                           TQOperationProgressNotifier* progress) {
    if (!request.regex) return 0;
    if (request.location & kTQMatchLocationSelection)
        return replaceAllInSelection(request, replaceRegex, replaceAttributes, progress);
    model_.trackChanges().ensureCorrectTrackChangesMode();
    model_.acceptHooter();
    // The selection follows the replacements; in a note, so does the note's reference.
    const Ref<TQDocumentTextRange> selection = model_.currentDocumentTextRange()->copy();
    Ref<TQDocumentTextRange> reference;
    // The runner replaces a changed note by a new object, so the old one cannot be used to find it
    // again. The place of its reference in the main text is followed instead.
    if (selection->documentPart()->note())
        reference = TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(
            TQDocumentPart::mainColumnPart(),
            findNoteTextLocationWithDocumentPart(model_.textWrapper().attributedString(), *selection->documentPart()));
    TQFindActionRunner runner;
    runner.setDocumentString(Ref<const AttributedString>(&model_.textWrapper().attributedString()));
    runner.setAutotitleSetup(model_.autotitleSetup());
    runner.setChangeAuthor(model_.trackChanges().changeAuthor());
    runner.setHideDeletions(model_.trackChanges().trackChangesDisplayMode() &&
                            model_.trackChanges().trackChangesDisplayMode()->shouldHideDeletions());
    // The runner adjusts these ranges as lengths change. They are plain pointers, so selection and
    // reference must live until applyFindAction has returned.
    std::vector<TQElementLengthChangeNotificationClient*> clients{selection.get()};
    if (reference) clients.push_back(reference.get());
    runner.setLengthChangeClients(std::move(clients));
    if (progress) {
        progress->phaseDidStart(QStringLiteral("Replace"));
        // The runner reports a fraction, the notifier takes percent: 0.25 becomes 25.
        runner.setProgressFunction([progress](double p) { progress->updatePhaseProgress(p * 100); });
    }
    const std::uint64_t count = runner.applyFindAction({.regex = request.regex.get(),
                                                        .searchAttributes = request.attributes.get(),
                                                        .matchOptions = request.options,
                                                        .matchLocation = request.location,
                                                        .replaceRegex = &replaceRegex,
                                                        .replaceAttributes = replaceAttributes});
    // Each way out after the phase has started goes through this, so a progress display is not
    // left open.
    const auto finish = [progress] {
        if (progress) progress->phaseDidFinish();
    };
    if (count == 0) return finish(), 0;
    {
        // In force to the end of this block, so setting the string, updating the cross-references
        // and restoring the selection happen as one change, before progress is finished.
        TQTriggersDisabled triggers(model_);
        model_.textWrapper().setStringWithUndo(*runner.documentString());
        // Runs after the new string is in the model, since the references to the changed targets
        // are updated there.
        if (!runner.xrefTargets().empty())
            model_.textWrapper().updateXRefLengthsForTargets(runner.xrefTargets(), model_.autotitleSetup(),
                                                             &model_.editor());
        Ref<const TQDocumentTextRange> restored = selection;
        if (reference) {
            // The runner made a new note: the selection goes into the note now at the reference.
            const Ref<const TQNote> note =
                noteAtTextLocation(model_.textWrapper().attributedString(), reference->location());
            if (note)
                restored = selection->locationBySettingDocumentPart(TQDocumentPart::documentPartWithNote(note));
            else {
                // With no note at the followed place there is nothing to put the selection into,
                // so it goes to the zero range and the case is logged.
                TQLog_imp(1, QStringLiteral("%1 can't find note at new (?) locaiton (%2)"),
                          QStringLiteral("replaceAllOccurrencesOfRegex"), reference->description());
                restored = TQDocumentTextRange::zeroRange();
            }
        }
        model_.selectDocumentTextRange(restored.get(), kTQScrollWhenHidden, false);
    }
    finish();
    return count;
}

// Works on the part being edited. A copy is changed match by match and then written back through
// the setter for that kind of part, with undo. The selected range is adjusted along the way, so at
// the end the same passage is selected in its new length.
std::uint64_t TQDocumentFind::replaceAllInSelection(const FindRequest& request, const TQRegex& replaceRegex,
                                                    const Dictionary* replaceAttributes,
                                                    TQOperationProgressNotifier* progress) {
    const auto location = request.regex->matchLocationByRemovingConflictingLoations(
        static_cast<std::uint16_t>((request.location & ~kTQMatchLocationSelection) | kTQMatchLocationSelectionParts));
    // Taken once, so the changes of one call carry the same time.
    const double timeStamp = TQCurrentTimeStamp();
    model_.trackChanges().ensureCorrectTrackChangesMode();
    // The range remembered by searchInSelection describes the text before these replacements and
    // must not be used after them.
    selectionSearch_.on = false;
    TQTextLocationRange range;
    const Ref<const TQDocumentPart> part = model_.editor().getCurrentEditorDocumentPart(&range);
    if (!part || range.length == 0 || part->type() == kDP_FloatingElement) return 0;
    const Ref<const AttributedString> text = model_.editor().stringForDocumentPart(*part);
    if (!text) return 0;
    const bool main = part->isMainColumn();
    const TQAttributedSearch search{
        .regex = request.regex.get(), .attributes = request.attributes.get(), .options = request.options};
    TQReplacement replacement{.replaceRegex = &replaceRegex,
                              .replaceAttributes = replaceAttributes,
                              .patchPagesAndSections = main,
                              .autotitleSetup = model_.autotitleSetup(),
                              .changeAuthor = model_.trackChanges().changeAuthor(),
                              .timeStamp = timeStamp,
                              .hideDeletions = model_.trackChanges().trackChangesDisplayMode() &&
                                               model_.trackChanges().trackChangesDisplayMode()->shouldHideDeletions()};
    // Header and footer texts hold no cross-reference targets.
    TQXRefTargetInfos targets;
    replacement.xrefTargets = part->isHooterType() ? nullptr : &targets;
    // Carried from one replacement to the next, so it must be declared outside the loop.
    TQReplaceState state;
    Ref<AttributedString> changed;
    std::uint64_t count = 0;
    TQTextLocation at = range.location;
    TQSegmentSearchHint hint;
    const std::uint64_t rangeStart = range.location.rootOffset;
    if (progress) progress->phaseDidStart(ControllerTr::tr("Scanning selection"));
    for (;;) {
        // From the first replacement on, the copy is searched, as at and range then count in the
        // changed text.
        const Ref<const AttributedString> searched = changed ? Ref<const AttributedString>(changed) : text;
        const std::optional<TQRegexRanges> match =
            searchForRegexFromLocation(searched, search, at, main ? location : kTQMatchLocationMainText,
                                       main ? model_.autotitleSetup() : nullptr, &hint);
        // Only matches that start inside the selection change.
        if (!match || (*match)[0].length == 0 || !TQTextLocationWithinRange(at, range)) break;
        // Copied at the first match, so a call that finds nothing copies nothing.
        if (!changed) changed = makeRef<AttributedString>(*text);
        const std::uint64_t length = (*match)[0].length;
        // The change in length: a 5-unit match replaced by 3 units gives -2.
        const std::int64_t delta = replaceCharactersInLocation(changed, at, *match, replacement, state);
        range = TQTextLocationRangeAdjustForChangeInRange(delta, range, TQTextLocationRangeMake(length, at));
        // The hint keeps the end of the current segment, which has moved by delta. Without this
        // the next search would use the old end.
        TQSegmentSearchHintReplaced(hint, *changed, at, length, delta);
        // Steps over the new text, 5 - 2 = 3 units in the example above. Replacing "a" by "aa"
        // therefore ends, because inserted text is not searched again.
        at = TQTextLocationStepCharacters(static_cast<std::int64_t>(length) + delta, at);
        ++count;
        if (progress && range.length > 0)
            progress->updatePhaseProgress(100.0 * static_cast<double>(at.rootOffset - rangeStart) /
                                          static_cast<double>(range.length));
    }
    if (progress) progress->phaseDidFinish();
    // Nothing was found, so the part, the selection and the undo history are left as they are.
    if (count == 0) return 0;
    TQTriggersDisabled triggers(model_);
    switch (part->type()) {
    case kDP_Header:
    case kDP_Footer:
        if (const Ref<TQString> wrapper = model_.editor().textWrapperForDocumentPart(*part, false).wrapper)
            wrapper->setStringWithUndo(*changed);
        break;
    case kDP_Note:
    case kDP_NoteSymbol:
        if (auto* note = const_cast<TQNoteEditingImp*>(objectCast<const TQNoteEditingImp>(part->note().get())))
            note->setTextWithUndo(*changed);
        break;
    case kDP_MainColumn: model_.textWrapper().setStringWithUndo(*changed); break;
    default: return count;
    }
    // Comes after the changed text is written back, because the lengths are updated in the
    // document's own text.
    if (!targets.empty())
        model_.textWrapper().updateXRefLengthsForTargets(targets, model_.autotitleSetup(), &model_.editor());
    model_.selectTextLocationRange(range, part, kTQScrollAlways, false);
    return count;
}

// Selects the next reference of the given kind: 0 takes any, 1 those whose target is a virtual
// one, 2 those flagged as possibly wrong whose text is out of date. Another number matches none. A
// search that fails beeps and notes the position; calling again from there starts over.
void TQDocumentFind::findReference(std::int32_t kind, bool backwards) {
    const Ref<const AttributedString> main(&model_.textWrapper().attributedString());
    TQTextLocationRange selection;
    Ref<const TQDocumentPart> part = model_.editor().getCurrentEditorDocumentPart(&selection);
    if (!part) return;
    TQTextLocation start;
    if (lastReferenceSearchPart_ && samePart(*lastReferenceSearchPart_, *part) &&
        TQTextLocationRangesEqual(lastReferenceSearchRange_, selection)) {
        // Nothing moved since the search failed: from the top (the end).
        part = TQDocumentPart::mainColumnPart();
        // Backwards this is the last unit of the main text. An empty text gives 0, since
        // subtracting from a length of zero would wrap round to a huge offset.
        start = TQTextLocationMakePlain(backwards ? (main->length() > 0 ? main->length() - 1 : 0) : 0);
    } else {
        start = backwards ? selection.location : TQTextLocationRangeMax(selection);
    }
    // Cleared at once and set again only on failure, so starting over is limited to a call that
    // directly follows a failed one.
    lastReferenceSearchPart_ = nullptr;
    lastReferenceSearchRange_ = TQTextLocationRangeMakeEmpty();
    // Filled for each reference in the loop below before qualifies is called; kind 2 renders with
    // these attributes.
    Ref<const Dictionary> attributes;
    const auto qualifies = [&](const TQReference& reference) {
        const TQXRefMapConcrete* map = model_.xrefMap().get();
        switch (kind) {
        case 0: return true;
        case 1: {
            // With no map, or no entry for the target, the reference does not qualify.
            const TQXRefMapItem* target = map ? map->itemForKey(reference.xRefTargetID()) : nullptr;
            return target && target->xRefItemType() == kTQXRefItemVirtualTarget;
        }
        case 2: {
            // Flagged, and its text rendered now differs from what it shows.
            const auto* item =
                objectCast<const TQXRefMapReferenceItem>(map ? map->itemForKey(reference.uniqueID()) : nullptr);
            if (!item || !item->isPotentiallyProblematicReference()) return false;
            const auto* shown = objectCast<const AttributedString>(item->originalString().get());
            const Ref<AttributedString> now = TQReferenceGenerateRenderedString(reference, map, *attributes);
            // If either text is absent they cannot be compared, and the reference counts as out of
            // date.
            return !shown || !now || shown->string() != now->string();
        }
        default: return false;
        }
    };
    for (;;) {
        Ref<const TQDocumentPart> foundPart;
        const TQTextLocationRange found = findNextReferenceStartingAt(main, start, *part, &foundPart, backwards);
        if (TQTextLocationNotFound(found.location) || !foundPart) {
            TQTextLocationRange now;
            // The position is read again from the editor, so the next call compares against what
            // is really selected now.
            lastReferenceSearchPart_ = model_.editor().getCurrentEditorDocumentPart(&now);
            lastReferenceSearchRange_ = now;
            TQSystemBeep();
            return;
        }
        // The location counts in the text of the part found: the note's own text for a reference
        // in a note, the main text otherwise.
        const AttributedString& holder = foundPart->note() ? *foundPart->note()->text() : *main;
        attributes = attributesAtTextLocation(holder, found.location);
        const auto* reference = attributes->valueForKey<TQReference>(kInlineReferenceKey);
        if (reference && qualifies(*reference)) {
            model_.selectTextLocationRange(found, foundPart, kTQScrollAlways, true);
            return;
        }
        // This reference is not of the wanted kind. The search goes on in its part, behind it or,
        // backwards, before it, so the same one is not returned again.
        part = foundPart;
        start = backwards ? found.location : TQTextLocationRangeMax(found);
    }
}

}  // namespace kavrit
