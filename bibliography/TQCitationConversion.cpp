/*
 * Rewrites citations inside an attributed text and finds them in reading order. The two rewriting
 * functions walk the text from front to back with one position, replace runs in place and go on
 * after what they put in. At a note or table character they call themselves on a copy of the
 * nested text through two shared helpers, which swap in a new note or table only when that copy
 * changed. The search leaves the text as it is and answers a location that counts within the part
 * it reports, so the two results belong together.
 */
#include "bibliography/TQCitationConversion.h"

#include "bibliography/TQCitationText.h"

#include "model/strings/TQRangingAttributes.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQTable.h"

#include <functional>

#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQModelCharacterSetAdditions.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

namespace kavrit {

namespace {

// The size of the string stands for "none", both for a kind not searched and for one not found, so
// the smallest of several results is the nearest hit.
qsizetype nextOf(const QString& s, QChar c, qsizetype from, bool searched) {
    if (!searched) return s.size();
    const qsizetype at = s.indexOf(c, from);
    return at < 0 ? s.size() : at;
}

// The note at the offset given the text the change makes of a copy of its text; true when it changed.
bool changeNoteAt(AttributedString& text, std::uint64_t offset, const std::function<bool(AttributedString&)>& change) {
    // Holding the dictionary keeps the note behind the raw pointer alive while the attribute in
    // the text is replaced.
    const Ref<const Dictionary> at = text.attributesAtIndex(offset);
    const auto* n = at->valueForKey<TQNote>(kInlineNoteKey);
    if (!n || !n->text()) return false;
    AttributedString copy(*n->text());
    if (!change(copy)) return false;
    // A new note takes the changed text and the old note's stream; the old object keeps its text.
    // Only the attribute on the one placeholder character is exchanged, so offsets in the outer
    // text stay valid.
    const Ref<TQNote> changed = TQNote::noteWithTextStream(copy, Ref<TQNoteStream>(n->stream()));
    text.addAttributeValueRange(kInlineNoteKey, changed, {offset, 1});
    return true;
}

// The table at the offset given a copy of the table whose changed cells take what the change
// made of their contents; true when a cell changed.
bool changeTableAt(AttributedString& text, std::uint64_t offset, const std::function<bool(AttributedString&)>& change) {
    const Ref<const Dictionary> at = text.attributesAtIndex(offset);
    const auto* t = at->valueForKey<TQTable>(kInlineTableKey);
    if (!t) return false;
    // This copies the list, not the cells: unchanged cells end up shared by the old and the new
    // table, and a changed one is copied before its contents are set.
    std::vector<Ref<const TQTableCell>> cells = t->cells();
    bool cellsChanged = false;
    for (Ref<const TQTableCell>& cell : cells) {
        if (!cell || !cell->contents()) continue;
        AttributedString contents(*cell->contents());
        if (!change(contents)) continue;
        const Ref<TQTableCell> copy = cell->copy();
        copy->setContents(contents);
        cell = copy;
        cellsChanged = true;
    }
    if (!cellsChanged) return false;
    const auto changed =
        makeRef<TQTable>(std::move(cells), t->grid(), t->leadingBleed(), t->trailingBleed(), t->identification());
    text.addAttributeValueRange(kInlineTableKey, changed, {offset, 1});
    return true;
}

}  // namespace

bool TQConvertTextToCitations(AttributedString& text, const QString& opening, const QString& closing, bool digInNotes,
                              bool digInTables) {
    // An empty string is found at every position, so an empty delimiter could not mark out a run.
    if (opening.isEmpty() || closing.isEmpty()) return false;
    bool changed = false;
    qsizetype position = 0;
    while (position < qsizetype(text.length())) {
        // Read again on each turn, since a replacement changes the text and its length.
        const QString& s = text.string();
        qsizetype open = s.indexOf(opening, position);
        if (open < 0) open = s.size();
        const qsizetype note = nextOf(s, QChar(TQNoteCharacter), position, digInNotes);
        const qsizetype table = nextOf(s, QChar(TQTableCharacter), position, digInTables);
        const qsizetype first = std::min({open, note, table});
        if (first >= s.size()) break;
        if (first == open) {
            const qsizetype close = s.indexOf(closing, open + opening.size());
            if (close < 0) {
                // Only the opening string is passed, so notes and tables after it are still
                // visited. In "a{b" with "{" and "}", open is 1 and no closing follows; the
                // position becomes 2, nothing more is found and the loop ends.
                position = open + opening.size();
                continue;
            }
            // For "x {Smith 1999} y" with "{" and "}", open is 2 and close is 13, so end is 14 and
            // the range covers 12 characters from 2, delimiters included.
            const qsizetype end = close + closing.size();
            const Range range{std::uint64_t(open), std::uint64_t(end - open)};
            const Ref<const Dictionary> at = text.attributesAtIndex(std::uint64_t(open));
            // The citation's own text gets the character attributes alone, while the string
            // inserted below is asked for with everything set at the opening.
            const Ref<const TQExternalCitation> citation = TQStringToCitation(
                s.mid(open, end - open), *dictionaryByExtractingCharacterAttributes(*at), nullptr, nullptr);
            if (!citation) {
                position = end;
                continue;
            }
            const Ref<AttributedString> model = citation->modelString(*at);
            text.replaceCharactersInRangeWithAttributedString(range, *model);
            // Past the inserted string, whose length can differ from the run's, so that it is not
            // searched for delimiters itself.
            position = open + qsizetype(model->length());
            changed = true;
        } else if (first == note) {
            // With |= the call is made even when something has changed already; || would skip it.
            // Inside a note, notes are no longer entered but tables are, whatever the caller asked
            // for tables; inside a table, tables are no longer entered and the note flag is kept.
            // This bounds the recursion: the longest chain is text, table, note, table.
            changed |= changeNoteAt(text, std::uint64_t(note), [&](AttributedString& t) {
                return TQConvertTextToCitations(t, opening, closing, false, true);
            });
            position = note + 1;
        } else {
            changed |= changeTableAt(text, std::uint64_t(table), [&](AttributedString& t) {
                return TQConvertTextToCitations(t, opening, closing, digInNotes, false);
            });
            position = table + 1;
        }
    }
    // Done once, after the last replacement, over the length the text has by then. In a nested
    // call it runs on the copy, before that goes into its note or cell.
    if (changed) fixRangingAttributesInRangeDoPagesAndSections(text, {0, text.length()}, true);
    return changed;
}

bool TQSwitchCitationsToTempDisplay(AttributedString& text, bool digInNotes, bool digInTables) {
    const TQCharacterSet set = citationScanCharacterSetWithDigInNotesDigInTables(digInNotes, digInTables);
    bool changed = false;
    std::uint64_t position = 0;
    while (position < text.length()) {
        const QString& s = text.string();
        std::uint64_t found = position;
        while (found < text.length() && !set.contains(s.at(qsizetype(found)))) ++found;
        if (found >= text.length()) break;
        const char16_t c = s.at(qsizetype(found)).unicode();
        if (c == TQCitationCharacter) {
            const Ref<const Dictionary> at = text.attributesAtIndex(found);
            const auto* citation = at->valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
            const Range run = getCitationRangeAtOffset(text, found);
            // Without a citation or a run there is no range to skip, so one character is stepped
            // over to keep the loop moving.
            if (!citation || run.length == 0) {
                position = found + 1;
                continue;
            }
            // A citation already showing its temporary text is passed as a whole run and does not
            // count as a change.
            if (!citation->renderAsFinal()) {
                position = run.end();
                continue;
            }
            // The new string replaces the whole run at once, and its length gives the next
            // position: a run of 10 characters at 4 replaced by 15 lets the search go on at 19.
            const Ref<AttributedString> model = citation->citationByRevertingToTemp()->modelString(*at);
            text.replaceCharactersInRangeWithAttributedString(run, *model);
            position = run.location + model->length();
            changed = true;
        } else if (c == TQTableCharacter) {
            changed |= changeTableAt(
                text, found, [&](AttributedString& t) { return TQSwitchCitationsToTempDisplay(t, digInNotes, false); });
            position = found + 1;
        } else if (c == TQNoteCharacter) {
            changed |= changeNoteAt(
                text, found, [&](AttributedString& t) { return TQSwitchCitationsToTempDisplay(t, false, true); });
            position = found + 1;
        } else {
            // A character of the set that is none of the three kinds ends the walk; changes made
            // before it stay and are still reported.
            TQLog_imp(1, QStringLiteral("switchCitationsToTempDisplay: found bad digging place"));
            break;
        }
    }
    return changed;
}

TQTextLocation TQFindNextCitation(const AttributedString& mainText, TQTextLocation start,
                                  const TQDocumentPart* documentPart, Ref<const TQDocumentPart>* foundDocumentPart) {
    // Held: the found part may be where the part came from.
    const Ref<const TQDocumentPart> heldPart(documentPart);
    if (foundDocumentPart) *foundDocumentPart = nullptr;
    // The first citation carrying a citation in the text from the location; notes are entered
    // when asked (a note's own citations come before the text after the note).
    const auto citationAt = [](const AttributedString& s, TQTextLocation location) {
        const Ref<const Dictionary> attributes = attributesAtTextLocationDeep(s, location, true);
        return attributes && attributes->valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
    };
    // The start of the citation's run: back while the character before carries the same citation.
    const auto runStart = [](const AttributedString& s, TQTextLocation location) {
        const auto citationOf = [&s](TQTextLocation l) -> const Object* {
            const Ref<const Dictionary> attributes = attributesAtTextLocationDeep(s, l, true);
            return attributes ? attributes->valueForKey<TQExternalCitation>(kInlineExternalCitationKey) : nullptr;
        };
        const Object* citation = citationOf(location);
        // Needed because a search may begin in the middle of a run. With one citation on offsets 5
        // to 8 and a location at 7, the loop goes to 6 and 5, meets something else at 4 and
        // answers 5.
        for (std::uint64_t fine = TQTextLocationGetFineOffset(location); fine > 0; --fine) {
            const TQTextLocation before = TQTextLocationMakeByChangingFineOffset(fine - 1, location);
            // Objects are compared, not contents, so equal citations side by side stay separate
            // runs when each has its own object.
            if (citationOf(before) != citation) break;
            location = before;
        }
        return location;
    };
    // Each pass looks for both kinds from the same location and takes the nearer. With a note at
    // 10 and a citation at 20, the note is searched first, from its beginning; if it holds a
    // citation, that is the answer, otherwise the location becomes 11 and the next pass reaches
    // 20.
    const auto searchIn = [&](const AttributedString& s, TQTextLocation from, bool enterNotes,
                              Ref<const TQNote>* foundNote) -> TQTextLocation {
        TQTextLocation location = from;
        for (;;) {
            const TQTextLocation citation = searchForNextCitationStartingAt(s, location, false);
            const TQTextLocation note = enterNotes ? searchForNextNoteStartingAt(s, location, nullptr, false)
                                                   : TQTextLocationMakePlain(kNotFound);
            if (TQTextLocationNotFound(citation) && TQTextLocationNotFound(note))
                return TQTextLocationMakePlain(kNotFound);
            const bool citationFirst = !TQTextLocationNotFound(citation) &&
                                       (TQTextLocationNotFound(note) || TQTextLocationsCompare(citation, note) < 0);
            if (citationFirst) {
                if (citationAt(s, citation)) {
                    if (foundNote) *foundNote = nullptr;
                    return runStart(s, citation);
                }
                // A citation character without the attribute is no hit; stepping past it keeps the
                // next pass from finding it again.
                location = TQTextLocationStepOneCharacter(citation);
                continue;
            }
            const Ref<const Dictionary> attributes = attributesAtTextLocationDeep(s, note, true);
            const auto* n = attributes ? attributes->valueForKey<TQNote>(kInlineNoteKey) : nullptr;
            if (n && n->text()) {
                Ref<const TQNote> none;
                const TQTextLocation inNote = [&] {
                    TQTextLocation l = TQTextLocationMakePlain(0);
                    for (;;) {
                        const TQTextLocation c = searchForNextCitationStartingAt(*n->text(), l, false);
                        if (TQTextLocationNotFound(c)) return c;
                        if (citationAt(*n->text(), c)) return runStart(*n->text(), c);
                        l = TQTextLocationStepOneCharacter(c);
                    }
                }();
                if (!TQTextLocationNotFound(inNote)) {
                    if (foundNote) *foundNote = Ref<const TQNote>(n);
                    if (foundDocumentPart)
                        *foundDocumentPart =
                            TQDocumentPart::documentPartWithNoteNoteTextLocationHint(Ref<const TQNote>(n), note);
                    return inNote;
                }
            }
            location = TQTextLocationStepOneCharacter(note);
        }
    };
    TQTextLocation from = TQTextLocationMakePlain(0);
    if (documentPart && documentPart->type() == kDP_Note && documentPart->note() && documentPart->note()->text()) {
        // From the location in the note; then on after the note in the main text.
        const AttributedString& noteText = *documentPart->note()->text();
        TQTextLocation l = start;
        for (;;) {
            const TQTextLocation c = searchForNextCitationStartingAt(noteText, l, false);
            if (TQTextLocationNotFound(c)) break;
            if (citationAt(noteText, c)) {
                if (foundDocumentPart) *foundDocumentPart = Ref<const TQDocumentPart>(documentPart);
                return runStart(noteText, c);
            }
            l = TQTextLocationStepOneCharacter(c);
        }
        const TQTextLocation noteLocation = findNoteTextLocationWithDocumentPart(mainText, *documentPart);
        if (TQTextLocationNotFound(noteLocation)) return TQTextLocationMakePlain(kNotFound);
        // Starting on the note character itself would enter the same note again from its beginning
        // and could answer a citation that lies before the start.
        from = TQTextLocationStepOneCharacter(noteLocation);
    } else if (documentPart && documentPart->type() == kDP_MainColumn) {
        from = start;
    }
    Ref<const TQNote> note;
    const TQTextLocation found = searchIn(mainText, from, true, &note);
    // For a hit inside a note the part is set already; replacing it here would pair a location in
    // the note with the main text.
    if (!TQTextLocationNotFound(found) && !note && foundDocumentPart)
        *foundDocumentPart = TQDocumentPart::mainColumnPart();
    return found;
}

}  // namespace kavrit
