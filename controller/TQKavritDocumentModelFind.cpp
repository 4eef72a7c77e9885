// Find over the parts of a document, with the wrap and restart rules, and replace all.

#include "controller/TQDocumentModelScopes.h"
#include "controller/TQKavritDocumentModel.h"

#include "find/TQAttributedSearch.h"
#include "find/TQFindActionRunner.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQDocumentWalk.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

// One text searched: its part, its string and the match location it is searched with.
struct TQKavritDocumentModel::SearchText {
    // A match is returned as a range in this part, so the part must name the place the string was
    // taken from.
    Ref<const TQDocumentPart> part;
    Ref<const AttributedString> text;
    std::uint16_t location = 0;
    // Set for the main text alone; notes, headers and footers are searched with null here.
    const TQAutotitleSetup* autotitleSetup = nullptr;
};

namespace {

// Header and footer texts of a page range by hooter type index, in search order: first, odd,
// even page.
struct HooterKey {
    // Picks the entry in the result of availableHooterTypesAtOffset and is also the type index the
    // part is made with, so both tables must keep one numbering: even for headers, odd for
    // footers.
    int index;
    const QString& key;
};
const HooterKey kHeaderKeys[] = {
    {0, kFirstPageHeaderTextOverride}, {2, kOddHeaderTextOverride}, {4, kEvenHeaderTextOverride}};
const HooterKey kFooterKeys[] = {
    {1, kFirstPageFooterTextOverride}, {3, kOddFooterTextOverride}, {5, kEvenFooterTextOverride}};

// Tells whether two part objects stand for the same text. Notes match by object identity, headers
// and footers by page type and start of their page range, other types by type alone.
bool samePart(const TQDocumentPart& a, const TQDocumentPart& b) {
    if (a.type() != b.type()) return false;
    if (a.type() == kDP_Note || a.type() == kDP_NoteSymbol) return a.note().get() == b.note().get();
    if (a.isHooterType()) return a.pageType() == b.pageType() && a.pageRangeStart() == b.pageRangeStart();
    return true;
}

// Null and empty count as equal, so null against an empty dictionary is true and null against one
// entry is false. isEqual is reached with both pointers set.
bool sameAttributes(const Dictionary* a, const Dictionary* b) {
    if (!a || !b) return (!a || a->isEmpty()) && (!b || b->isEmpty());
    return a->isEqual(*b);
}

}  // namespace

// Builds the list anew from the current document at each call. Its order is the search order, and
// searchTextsFrom relies on the main text being at index 0.
std::vector<TQKavritDocumentModel::SearchText> TQKavritDocumentModel::searchTexts() const {
    std::vector<SearchText> texts;
    const Ref<const AttributedString> main(&textWrapper().attributedString());
    texts.push_back({TQDocumentPart::mainColumnPart(), main, 0, autotitleSetup()});
    // Notes, stream by stream, each stream's notes in reading order.
    if (const auto& container = textModel().noteStreamContainer()) {
        for (const Ref<TQNoteStream>& stream : container->streams()) {
            TQTextLocation at = TQTextLocationMakePlain(0);
            for (;;) {
                at = searchForNextNoteStartingAt(*main, at, stream.get(), false);
                if (TQTextLocationNotFound(at)) break;
                if (const Ref<const TQNote> note = noteAtTextLocation(*main, at))
                    texts.push_back({TQDocumentPart::documentPartWithNoteNoteTextLocationHint(note, at), note->text(),
                                     0, nullptr});
                // Steps past the anchor just found, or the next lookup would return it again. An
                // anchor whose note can't be resolved adds no text, but the walk goes on.
                at = TQTextLocationStepOneCharacter(at);
            }
        }
    }
    // Every header of every page-style range, then every footer; the edited one in its live copy.
    const Ref<const TQDocumentPart> current = editor().getCurrentEditorDocumentPart(nullptr);
    // With the key tables as the outer loop, the page ranges are walked once for headers and once
    // more for footers. An empty main text has no offset to visit and gives neither.
    for (const auto* keys : {&kHeaderKeys, &kFooterKeys}) {
        for (std::uint64_t offset = 0; offset < main->length();) {
            const Range range = extendRangeToPageStyleRangeBounderies(main->string(), MakeRange(offset, 0));
            const auto shown = availableHooterTypesAtOffset(*main, offset);
            const Ref<const Dictionary> attributes = main->attributesAtIndex(offset);
            for (const HooterKey& hooter : *keys) {
                if (!shown[static_cast<std::size_t>(hooter.index)]) continue;
                const Ref<const TQDocumentPart> part =
                    TQDocumentPart::documentPartWithHooterTypeIndex(hooter.index, range.location);
                Ref<const AttributedString> text;
                if (current && samePart(*current, *part))
                    text = editor().stringForDocumentPart(*current);
                else
                    text = Ref<const AttributedString>(dynamic_cast<const AttributedString*>(
                        resolvePageAttribute(*attributes, hooter.key).get()));
                // A missing attribute, or one that isn't an attributed string, leaves the cast
                // null, and that header or footer isn't listed.
                if (text) texts.push_back({part, text, kTQMatchLocationMainText, nullptr});
            }
            // Goes on to the next page range, by at least one unit so that an empty range can't
            // stall the loop: an empty range at 7 leads to 8.
            offset = std::max(range.end(), offset + 1);
        }
    }
    return texts;
}

// Returns the first non-empty match between the start and the end of the list, or null. It doesn't
// wrap: findNextOccurrenceOfRegex does so by calling it again from the top. The match argument may
// be null and is written on success alone.
Ref<const TQDocumentTextRange> TQKavritDocumentModel::searchTextsFrom(const FindRequest& request,
                                                                      const TQDocumentTextRange& start,
                                                                      bool backwards, TQRegexRanges* match) const {
    const std::vector<SearchText> texts = searchTexts();
    const std::uint16_t location = request.location;
    // The location each kind of text is searched with.
    const std::uint16_t noteLocation = (location & kTQMatchLocationNotes)
                                           ? static_cast<std::uint16_t>((location & ~3u) | kTQMatchLocationMainText)
                                           : static_cast<std::uint16_t>(location & ~1u);
    // Zero means that this kind of text is left out of the search. When notes are asked for, a
    // note is searched with the two low bits replaced by the main text flag; otherwise just the
    // lowest bit is cleared.
    const auto locationFor = [&](const SearchText& t) -> std::uint16_t {
        switch (t.part->type()) {
        case kDP_MainColumn: return (location & kTQMatchLocationMainTextPhase) ? location : 0;
        case kDP_Note: return (location & kTQMatchLocationNotesPhase) ? noteLocation : 0;
        default: return (location & kTQMatchLocationHeadersAndFooters) ? kTQMatchLocationMainText : 0;
        }
    };
    std::size_t first = 0;
    // A start part that isn't in the list leaves the index at 0, the main text.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (samePart(*texts[i].part, *start.documentPart())) first = i;
    const TQAttributedSearch search{.regex = request.regex.get(),
                                    .attributes = request.attributes.get(),
                                    .options = request.options,
                                    .backwards = backwards};
    // Here n counts the texts visited, starting with the one that holds the start. Backwards from
    // index 2 it visits 2, 1 and 0, and the check on n ends the loop before the unsigned index
    // could wrap below zero.
    for (std::size_t n = 0; n < texts.size(); ++n) {
        // Backwards from the main text the search stays in it.
        if (backwards && n > first) break;
        const SearchText& t = texts[backwards ? first - n : first + n];
        if (!backwards && first + n >= texts.size()) break;
        const std::uint16_t textLocation = locationFor(t);
        if (!textLocation) continue;
        // Forwards the search starts behind the given range, so a selected match isn't found
        // again; backwards it starts before it. Texts reached later are searched from their own
        // beginning or end.
        TQTextLocation at = n == 0 ? (backwards ? start.location() : TQTextLocationRangeMax(start.range()))
                                   : TQTextLocationMakePlain(backwards ? t.text->length() : 0);
        // The backwards form of the location is used for the whole loop, so a range built from it
        // must be converted back before it is returned.
        if (backwards) at = TQTextLocationAdaptToBackwards(at);
        for (;;) {
            const std::optional<TQRegexRanges> found =
                searchForRegexFromLocation(t.text, search, at, textLocation, t.autotitleSetup);
            if (!found) break;
            const std::uint64_t length = (*found)[0].length;
            // Without the step the same empty match would come back forever. Searching x* forwards
            // in "abx" gives empty matches at 0 and 1, then the x at 2.
            if (length == 0) {
                // An empty match is no match: the search goes on one unit further.
                at = TQTextLocationStepCharacters(backwards ? -1 : 1, at);
                continue;
            }
            TQTextLocationRange range = TQTextLocationRangeMake(length, at);
            if (backwards) range = TQTextLocationRangeAdaptFromBackwards(range);
            if (match) *match = *found;
            return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(t.part, range);
        }
    }
    return nullptr;
}

// Leaves the match location out, because the caller compares it separately. The selection must
// still be where the last search left it, so moving the caret makes the next search a new one. The
// request's regex must not be null.
bool TQKavritDocumentModel::sameSearchAsLast(const FindRequest& request) const {
    const LastSearch& last = lastSearch_;
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    return last.request.regex && current && last.documentTextRange &&
           current->isEqualToDocumentTextRange(last.documentTextRange.get()) &&
           last.request.regex->isEqual(*request.regex) &&
           sameAttributes(last.request.attributes.get(), request.attributes.get()) &&
           last.request.options == request.options;
}

// Repeating a search gives a failure at the end before it wraps. With two matches ahead, the first
// two calls select them, the third returns false and the fourth starts from the top again.
bool TQKavritDocumentModel::findNextOccurrenceOfRegex(const FindRequest& given, bool backwards) {
    if (!given.regex) return false;
    FindRequest request = given;
    // Done before the comparison with the last search, whose stored location went through the same
    // step.
    request.location = request.regex->matchLocationByRemovingConflictingLoations(request.location);
    const bool same = sameSearchAsLast(request);
    bool restart = false;
    if (same && lastSearch_.request.location == request.location)
        restart = lastSearch_.failed;
    else
        restart = (request.options & kTQMatchFromTheBeginning) != 0;
    // For a backwards search the top is the end of the main text, so notes, headers and footers
    // aren't visited from there.
    const auto fromTop = [&] {
        const std::uint64_t end = textWrapper().attributedString().length();
        return TQDocumentTextRange::plainLocation(backwards ? end : 0);
    };
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    TQRegexRanges match{};
    Ref<const TQDocumentTextRange> found =
        searchTextsFrom(request, restart || !current ? *fromTop() : *current, backwards, &match);
    const bool sameLocation = same && lastSearch_.request.location == request.location;
    // A new search, or one with a changed location, wraps at once. An unchanged one reports the
    // failure first, and the stored flag makes the next call restart.
    if (!found && !sameLocation) found = searchTextsFrom(request, *fromTop(), backwards, &match);
    if (found) selectDocumentTextRange(found.get(), kTQScrollAlways, false);
    // Stored after the selection has moved, since sameSearchAsLast compares this range with the
    // selection at the next call.
    lastSearch_ = {request, !found, currentDocumentTextRange(), match};
    return static_cast<bool>(found);
}

// Leaves the selection and the stored last search alone and doesn't wrap, so the caller decides
// where to go on.
Ref<const TQDocumentTextRange> TQKavritDocumentModel::findRegex(const FindRequest& request,
                                                                const TQDocumentTextRange& startFrom, bool backwards) {
    if (!request.regex) return nullptr;
    return searchTextsFrom(request, startFrom, backwards, nullptr);
}

// Replaces in a copy of the main text and writes the result back in a single undoable step. With
// no replacement the document isn't touched.
std::uint64_t TQKavritDocumentModel::replaceAllOccurrencesOfRegex(const FindRequest& request,
                                                                  const TQRegex& replaceRegex,
                                                                  const Dictionary* replaceAttributes) {
    if (!request.regex) return 0;
    TQFindActionRunner runner;
    runner.setDocumentString(makeRef<AttributedString>(textWrapper().attributedString()));
    runner.setAutotitleSetup(autotitleSetup());
    if (trackChangesMode_ == 1) runner.setChangeAuthor(currentChangeAuthor());
    runner.setHideDeletions(trackChangesDisplayMode_ && trackChangesDisplayMode_->shouldHideDeletions());
    const std::uint64_t count = runner.applyFindAction({.regex = request.regex.get(),
                                                        .searchAttributes = request.attributes.get(),
                                                        .matchOptions = request.options,
                                                        .matchLocation = request.location,
                                                        .replaceRegex = &replaceRegex,
                                                        .replaceAttributes = replaceAttributes});
    if (count == 0) return 0;
    {
        // Both scopes close at the end of this block, the modification before the triggers, so the
        // selection below is read after the change is complete.
        TQTriggersDisabled triggers(*this);
        const TQModificationScope modification(*textModel_);
        textWrapper().setStringWithUndo(*runner.documentString());
    }
    // Just the range is refreshed, so a repeated find still counts as the same search although the
    // text has changed.
    lastSearch_.documentTextRange = currentDocumentTextRange();
    return count;
}

}  // namespace kavrit
