/*
 * Marks misspelled words by setting kCharacterSpellingKey on their characters, and clears, finds
 * or strips those marks again. Checking handles the string's own characters first, then, as the
 * options ask, its tables and inline elements, its notes and its floating text boxes. Each nested
 * text goes back through the same entry points with narrower options, which bounds the recursion.
 * Cells, notes and text boxes are edited through their mutable strings, while autotitles,
 * citations and hyperlinks are rebuilt around a changed copy and set again on the receiver. The
 * last function writes no marks: it walks the segments of a constant string and answers where the
 * first misspelled word is.
 */
#include "model/strings/TQSpellingMarks.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQSegmentNavigation.h"
#include "model/strings/TQStringBoundaries.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <algorithm>
#include <functional>

namespace kavrit {

namespace {

// The inline elements whose texts are checked and cleaned; tables are added when asked for.
constexpr std::uint32_t kInlineDiggingPlaces =
    TQDiggingPlaceAutotitle | TQDiggingPlaceCitation | TQDiggingPlaceHyperlink | TQDiggingPlaceGraphicObject;

Range wholeText(const AttributedString& t) { return MakeRange(0, t.length()); }
// A cell's, note's or citation's text less its end-of-text character.
Range textBeforeEnd(const AttributedString& t) { return MakeRange(0, t.length() > 0 ? t.length() - 1 : 0); }

char16_t unitAt(const AttributedString& s, std::uint64_t i) { return s.unitAtIndex(i); }

// Old marks go first, so a word that has since been corrected, or whose language is no longer
// checked, ends up without one. A word gets at most one mark, for the first misspelling the
// checker finds in it.
void markWordsInRange(AttributedString& s, Range range, TQSpellCheckerService& checker) {
    s.removeAttributeRange(kCharacterSpellingKey, range);
    for (std::uint64_t offset = range.location; offset < range.end();) {
        const Range word = getWordRangeAtOffset(s, offset, &s, false);
        // A range that does not reach past offset would hold the loop in place, so the walk steps
        // over one character and asks again.
        if (word.end() <= offset) {
            ++offset;
            continue;
        }
        // The offset moves on before the tests below, so that each continue still makes progress.
        offset = word.end();
        if (!isSpellCheckedWord(s, word)) continue;
        // The language of the word's first character decides for the whole word. An empty spelling
        // language means the word is left unchecked.
        const QString spellingLanguage = resolveTextLanguage(*s.attributesAtIndex(word.location))->spellingLanguage();
        if (spellingLanguage.isEmpty()) continue;
        // The checker sees the word alone, so the range it answers counts from the word's start
        // and not from the string's.
        const Range found =
            checker.checkSpellingOfStringStartingAtLanguage(s.substringFromRange(word), 0, spellingLanguage);
        // A location inside the word also keeps the unsigned subtraction below from wrapping
        // round.
        if (found.location == kNotFound || found.length == 0 || found.location >= word.length) continue;
        // Shifts the answer into the string and cuts it at the word's end. With word {10, 6} and
        // found {2, 9} the mark is {12, 4}.
        const Range mark =
            MakeRange(word.location + found.location, std::min(found.length, word.length - found.location));
        s.addAttributeValueRange(kCharacterSpellingKey, ObjectRef(TQBool::yes()), mark);
    }
}

// What a walk over digging places does with the texts it meets: check them, or clean them.
struct SpellingPass {
    // Null in a removing pass, which never asks a checker.
    TQSpellCheckerService* checker = nullptr;
    bool removing = false;

    // The text of a text box, an autotitle, a citation (less its end) or a hyperlink.
    void inlineText(AttributedString& t, Range range) const {
        // Removing cleans the whole text and ignores range; checking keeps to range. Both pass
        // empty options, so elements nested inside an inline text are not entered.
        if (removing)
            removeSpellingAttributes(t, {});
        else
            checkSpellingInRange(t, range, checker, {});
    }
    // The cell's text is changed in place, so the table need not be set on the string again.
    // Checking drops the cell's cache before the text changes; removing takes just the spelling
    // rendering out of the cache, after the marks are gone.
    void cell(const TQTableCell& cell) const {
        if (!removing) cell.clearCache();
        const Ref<AttributedString> t = cell.tableCellSkankyGetMutableAttributedString();
        if (!t) return;
        if (removing) {
            removeSpellingAttributes(*t, {.digInInlines = true});
            cell.removeSpellingMarkRenderingFromCache();
        } else {
            // Inline elements in the cell are entered, but digInTables stays off, so the walk does
            // not go from one table into another.
            checkSpellingInRange(*t, textBeforeEnd(*t), checker, {.digInInlines = true});
        }
    }
};

// Visits the digging place at offset; answers where the walk goes on.
std::uint64_t visitDiggingPlace(AttributedString& s, std::uint64_t place, const SpellingPass& pass) {
    // The character tells which attribute to look up. When the attribute is missing or of another
    // type, nothing is changed and the walk still goes on past the place.
    switch (unitAt(s, place)) {
    case TQGraphicObjectCharacter:
        if (const auto box = refCast<const TQTextBox>(s.attributeAtIndex(kInlineElementObjectKey, place)))
            if (const Ref<AttributedString> t = box->mutableTextString()) pass.inlineText(*t, wholeText(*t));
        return place + 1;
    case TQAutotitleCharacter: {
        // One autotitle can cover several characters. The changed object is set over the whole
        // extent, so that all of them go on sharing one object.
        const Range extent = getAutotitleRangeAtOffset(s, place);
        if (const auto autotitle = refCast<const TQAutotitle>(s.attributeAtIndex(kInlineAutotitleKey, place)))
            if (const Ref<const AttributedString> title = autotitle->attributedTitle()) {
                // The title is constant, so the marks are put on a copy and a new autotitle is
                // made from it with the same model string length.
                const auto copy = makeRef<AttributedString>(*title);
                pass.inlineText(*copy, wholeText(*copy));
                if (const auto changed = autotitle->autotitleByReplacingAttributedTitleModelStringLength(
                        copy, autotitle->modelStringLength()))
                    s.addAttributeValueRange(kInlineAutotitleKey, changed, extent);
            }
        // The answer must lie past place or the walk would not end: for place 7 and an empty
        // extent {7, 0} it is 8.
        return std::max(extent.end(), place + 1);
    }
    case TQCitationCharacter: {
        const Range extent = getCitationRangeAtOffset(s, place);
        if (const auto citation =
                refCast<const TQExternalCitation>(s.attributeAtIndex(kInlineExternalCitationKey, place))) {
            const Ref<const AttributedString> rendered = citation->renderedString();
            // The last character is the end of the text, so a length of 1 leaves nothing to check.
            if (rendered && rendered->length() >= 2) {
                const auto copy = makeRef<AttributedString>(*rendered);
                pass.inlineText(*copy, textBeforeEnd(*copy));
                if (const auto changed = citation->citationBySettingNewRenderedString(copy))
                    s.addAttributeValueRange(kInlineExternalCitationKey, changed, extent);
            }
        }
        return std::max(extent.end(), place + 1);
    }
    case TQHyperlinkCharacter: {
        const Range extent = getHyperlinkRangeAtOffset(s, place);
        if (const auto hyperlink = refCast<const TQHyperlink>(s.attributeAtIndex(kHyperlinkKey, place))) {
            // A single character is too short to be marked, so such a hyperlink keeps its object.
            if (hyperlink->displayText()->length() >= 2) {
                const auto copy = makeRef<AttributedString>(*hyperlink->displayText());
                pass.inlineText(*copy, wholeText(*copy));
                s.addAttributeValueRange(kHyperlinkKey, hyperlink->hyperlinkBySettingDisplayText(*copy), extent);
            }
        }
        return std::max(extent.end(), place + 1);
    }
    case TQTableCharacter: {
        std::uint64_t next = place + 1;
        const auto table = refCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, place));
        if (!table) return next;
        for (const Ref<const TQTableCell>& cell : table->cells())
            if (cell) pass.cell(*cell);
        // The cells have changed beneath the table, so what it has cached is dropped once they are
        // all checked.
        if (!pass.removing) table->clearCache(false);
        // The table's further characters stand for the same table: it is done.
        while (next < s.length() && unitAt(s, next) == TQTableCharacter &&
               s.attributeAtIndex(kInlineTableKey, next).get() == table.get())
            ++next;
        return next;
    }
    default: return place + 1;
    }
}

// From the range's start to its end; a place found at or past the end is still visited once.
void walkDiggingPlaces(AttributedString& s, Range range, bool digInTables, const SpellingPass& pass) {
    // The search looks for the characters in this mask alone, so without digInTables a table's
    // characters are passed over.
    const std::uint32_t mask = kInlineDiggingPlaces | (digInTables ? TQDiggingPlaceTable : 0u);
    std::uint64_t position = range.location;
    do {
        const std::uint64_t place = searchForNextDigginingPlace(s, mask, position, false);
        if (place == kNotFound || place >= s.length()) return;
        // Each branch of visitDiggingPlace answers an offset past place, which is what makes this
        // loop end.
        position = visitDiggingPlace(s, place, pass);
    } while (position < range.end());
}

// The texts of the text boxes among the floating elements of every page range from the range's
// start while inside the range.
void forEachFloatingTextBox(AttributedString& s, Range range, const std::function<void(AttributedString&)>& fn) {
    for (std::uint64_t position = range.location; position < range.end() && position < s.length();) {
        // The empty range at position grows to the page range around it. That may begin before the
        // caller's range, and the floating elements are read at its first character.
        const Range pageRange = extendRangeToPageStyleRangeBounderies(s, MakeRange(position, 0));
        if (pageRange.location < s.length())
            if (const auto floating = refCast<const TQFloatingElementsContainer>(
                    s.attributeAtIndex(kFloatingElementsKey, pageRange.location)))
                for (const Ref<const TQFloatingElement>& element : floating->allTextBoxes())
                    if (element)
                        if (const auto box = refCast<const TQTextBox>(element->graphicObject()))
                            if (const Ref<AttributedString> t = box->mutableTextString()) fn(*t);
        // Stops when the page range does not reach past position, since the next round would start
        // at the same place.
        if (pageRange.end() <= position) return;
        position = pageRange.end();
    }
}

}  // namespace

// The range is tested before the checker, so a bad range raises even when no checker is bound.
// Without a checker the marks already there are kept.
void checkSpellingInRange(AttributedString& s, Range range, TQSpellCheckerService* spellChecker,
                          const TQDigOptions& options) {
    TQRaiseIfRangeOutsideString(s, range, "checkSpellingInRange");
    if (!spellChecker) return;
    // One character is not checked as a word, but it can still be a digging place: a range of
    // length 1 over a table character leaves the receiver's own marks alone and goes on to the
    // cells.
    if (range.length >= 2) markWordsInRange(s, range, *spellChecker);
    if (range.length == 0) return;

    if (options.digInTables || options.digInInlines)
        walkDiggingPlaces(s, range, options.digInTables, SpellingPass{spellChecker, false});

    if (options.digInNotes) {
        // Checking a note changes only the note's own text, never the receiver.
        TQNewNoteEnumerator notes(s, TQTextLocationMakePlain(range.location), false);
        // The walk starts at the range's first character and ends at the first note outside the
        // range, which relies on notes coming in text order. A note's text is checked with its
        // tables and inline elements, but not for further notes.
        while (const Ref<const TQNote> note = notes.nextNote()) {
            if (!TQTextLocationInRootRange(range, notes.noteLocation())) break;
            if (const Ref<AttributedString> t = note->text())
                checkSpellingInRange(*t, textBeforeEnd(*t), spellChecker, {.digInTables = true, .digInInlines = true});
            // Done after the text is checked, so that nothing cached from before the new marks
            // stays in use.
            note->flushCaches();
        }
    }

    if (options.digInFloatingTextBoxes)
        forEachFloatingTextBox(
            s, range, [spellChecker](AttributedString& t) { checkSpellingInRange(t, wholeText(t), spellChecker, {}); });
}

void checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlines(
    AttributedString& s, Range range, TQSpellCheckerService* spellChecker, bool digInNotes, bool digInFloatingTextBoxes,
    bool digInTables, bool digInInlines) {
    // The flags come here as notes, floating text boxes, tables, inlines; the removing counterpart
    // takes notes, tables, inlines, floating text boxes. As all are bools, a swapped pair would
    // compile unnoticed.
    checkSpellingInRange(s, range, spellChecker,
                         {.digInNotes = digInNotes,
                          .digInTables = digInTables,
                          .digInInlines = digInInlines,
                          .digInFloatingTextBoxes = digInFloatingTextBoxes});
}

// Answers whether the range held a mark. The scan stops at the first one, and a range without
// marks is not written to. Nested texts are not entered.
bool removeSpellingMarksInRange(AttributedString& s, Range range) {
    TQRaiseIfRangeOutsideString(s, range, "removeSpellingMarksInRange");
    bool marked = false;
    s.enumerateAttributeInRange(kCharacterSpellingKey, range, [&](const ObjectRef& value, Range, bool& stop) {
        marked = stop = static_cast<bool>(value);
    });
    if (marked) s.removeAttributeRange(kCharacterSpellingKey, range);
    return marked;
}

// Cleans the whole string and the nested texts asked for. The answer is true whether or not a mark
// was there; use removeSpellingMarksInRange to learn that.
bool removeSpellingAttributes(AttributedString& s, const TQDigOptions& options) {
    const Range whole = wholeText(s);
    s.removeAttributeRange(kCharacterSpellingKey, whole);
    if ((options.digInTables || options.digInInlines) && s.length() > 0)
        walkDiggingPlaces(s, whole, options.digInTables, SpellingPass{nullptr, true});
    if (options.digInNotes) {
        TQNewNoteEnumerator notes(s, TQTextLocationMakePlain(0), false);
        while (const Ref<const TQNote> note = notes.nextNote())
            if (const Ref<AttributedString> t = note->text())
                removeSpellingAttributes(*t, {.digInTables = true, .digInInlines = true});
    }
    if (options.digInFloatingTextBoxes && s.length() > 0)
        forEachFloatingTextBox(s, whole, [](AttributedString& t) { removeSpellingAttributes(t, {}); });
    return true;
}

bool removeSpellingAttributesDigInTablesDigInInlinesDigInFloatingTextBoxes(AttributedString& s, bool digInNotes,
                                                                           bool digInTables, bool digInInlines,
                                                                           bool digInFloatingTextBoxes) {
    return removeSpellingAttributes(s, {.digInNotes = digInNotes,
                                        .digInTables = digInTables,
                                        .digInInlines = digInInlines,
                                        .digInFloatingTextBoxes = digInFloatingTextBoxes});
}

Range getNextMispelledRangeInRange(const AttributedString& s, Range range) {
    TQRaiseIfRangeOutsideString(s, range, "getNextMispelledRangeInRange");
    Range found = NotFoundRange();
    s.enumerateAttributeInRange(kCharacterSpellingKey, range, [&](const ObjectRef& value, Range r, bool& stop) {
        // Runs without the attribute are reported too, with a null value, and are skipped. With no
        // marked run the answer stays NotFoundRange().
        if (!value) return;
        found = r;
        stop = true;
    });
    return found;
}

Ref<AttributedString> attributedStringByRemovingSpellingMarks(const AttributedString& s) {
    auto copy = makeRef<AttributedString>(s);
    removeSpellingAttributes(
        *copy, {.digInNotes = true, .digInTables = true, .digInInlines = true, .digInFloatingTextBoxes = true});
    return copy;
}

// Measures how far the language at the range's start reaches, at most to the range's end. At the
// end of the text it answers an empty range and the none language, so language is set on every
// return.
Range getLanguageRangeInRangeLanguage(const AttributedString& s, Range range, Ref<const TQTextLanguage>* language) {
    TQRaiseIfRangeOutsideString(s, range, "getLanguageRangeInRange");
    if (range.location >= s.length()) {
        if (language) *language = TQTextLanguage::noneLanguage();
        return MakeRange(range.location, 0);
    }
    Range run;
    const Ref<const TQTextLanguage> first = resolveTextLanguage(*s.attributesAtIndex(range.location, &run));
    // Joins attribute runs while their language is the same object; languages are compared by
    // pointer, not by content. For range {3, 10} over runs {0, 5} and {5, 4} in one language and
    // {9, 8} in another, end goes from 5 to 9 and the answer is {3, 6}.
    std::uint64_t end = std::min(run.end(), range.end());
    while (end < range.end()) {
        if (resolveTextLanguage(*s.attributesAtIndex(end, &run)).get() != first.get()) break;
        end = std::min(run.end(), range.end());
    }
    if (language) *language = first;
    return MakeRange(range.location, end - range.location);
}

TQTextLocationRange
checkSpellingStartingAtTextLocationSpellCheckerAutotitleSetup(const AttributedString& s, TQTextLocation location,
                                                              TQSpellCheckerService* spellChecker,
                                                              const TQAutotitleSetup* autotitleSetup) {
    if (!spellChecker) return TQTextLocationRangeMakeEmpty();
    for (;;) {
        Range segmentRange;
        Ref<const AttributedString> holder;
        const AttributedString* segment = nextSegmentWithTextLocation(s, location, segmentRange,
                                                                      {.digInCitations = true,
                                                                       .digInHyperlinks = true,
                                                                       .digInAutotitles = true,
                                                                       .digInAnnotations = true,
                                                                       .digInTextBoxes = true},
                                                                      autotitleSetup, holder);
        // A walk that stops moving is over.
        if (!segment || segmentRange.length == 0) return TQTextLocationRangeMakeEmpty();
        // Both bounds are clamped to the segment's length, so no attribute is read past its end.
        const std::uint64_t segmentEnd = std::min(segmentRange.end(), segment->length());
        for (std::uint64_t position = std::min(segmentRange.location, segmentEnd); position < segmentEnd;) {
            Ref<const TQTextLanguage> language;
            const Range run =
                getLanguageRangeInRangeLanguage(*segment, MakeRange(position, segmentEnd - position), &language);
            const QString spellingLanguage = language->spellingLanguage();
            if (!spellingLanguage.isEmpty()) {
                // The run alone: the checker reads no further, and the text is not made whole.
                const Range word = spellChecker->checkSpellingOfStringStartingAtLanguage(
                    segment->substringFromRange(run), 0, spellingLanguage);
                // An answer reaching past the run is ignored. Otherwise run.location turns it into
                // an offset in the segment's string: run {20, 30} and word {4, 6} give fine offset
                // 24 and length 6. The rest of location still names the cell or nested text the
                // segment came from.
                if (word.location != kNotFound && word.length > 0 && word.end() <= run.length)
                    return TQTextLocationRangeMake(
                        word.length, TQTextLocationMakeByChangingFineOffset(run.location + word.location, location));
            }
            // An empty run would repeat for ever, so the rest of this segment is given up and the
            // walk goes on with the next.
            if (run.end() <= position) break;
            position = run.end();
        }
        // The walk leaves location at the segment's start, so it is moved by the full segment
        // length here; without this the next call would answer the same segment again.
        location = TQTextLocationStepCharacters(static_cast<std::int64_t>(segmentRange.length), location);
    }
}

}  // namespace kavrit
