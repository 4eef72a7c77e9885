#pragma once
// Spelling marks of model text: kCharacterSpellingKey holds the shared TQBool yes over each
// misspelled stretch (layout draws the marks from it; the attribute is never archived). The
// passes put marks into a string and into the texts it holds (table cells, notes, text boxes and
// the texts of autotitles, citations and hyperlinks), take them out again, find marked stretches,
// and find the first misspelled word from a text location across the texts of a document.
//
// Words are those of getWordRangeAtOffset; only words that start with a checked word-break role
// (isSpellCheckedWordBreakRole) are checked, each alone, in the spelling language of the text
// language at its first character (resolveTextLanguage; "any" for the none language). A word
// whose language has an empty spelling language is skipped.
//
// Inline elements are immutable: an autotitle, citation or hyperlink whose text was checked or
// cleaned is replaced over its range by a changed copy. The texts of cells, notes and text boxes
// are changed in place.
//
// A range outside the string raises kRangeException. A null spell checker checks nothing.

#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQSpellCheckerService.h"

#include "model/vocabulary/TQDigOptions.h"
#include "model/vocabulary/TQTextLanguage.h"
#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

namespace kavrit {

// Re-marks the words of the range (only when it is at least 2 characters long: the marks over
// the range are removed, then each misspelled word is marked) and, when the range is not empty,
// as the options ask, the texts it holds:
// - tables or inlines: walking the range's digging places (autotitles, citations, hyperlinks and
//   graphic objects, tables too when digInTables is set; a place at or past the range's end is
//   still visited once): a text box's text, an autotitle's title, a citation's shown text (less
//   its end character), a hyperlink's display text (citations and hyperlinks only when at least
//   2 characters long) without digging further; every cell of a table (less its end character),
//   digging into inlines, clearing the cell's cache first and the table's after;
// - notes: the text of every note in the range (less its end character), digging into tables and
//   inlines, flushing the note's caches;
// - floating text boxes: the text of every text box among the floating elements of the page
//   ranges the range touches, without digging.
void checkSpellingInRange(AttributedString& s, Range range, TQSpellCheckerService* spellChecker,
                          const TQDigOptions& options);
void checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlines(
    AttributedString& s, Range range, TQSpellCheckerService* spellChecker, bool digInNotes, bool digInFloatingTextBoxes,
    bool digInTables, bool digInInlines);

// True when the range held a mark; the marks over the whole range are then removed. False (and
// nothing changes) otherwise.
bool removeSpellingMarksInRange(AttributedString& s, Range range);

// Removes every mark from the string and, as the options ask, from the texts it holds (the same
// places as checking: cells digging into inlines, dropping the cell's cached mark rendering;
// notes digging into tables and inlines; inline texts and text boxes without digging). Always
// true.
bool removeSpellingAttributes(AttributedString& s, const TQDigOptions& options);
bool removeSpellingAttributesDigInTablesDigInInlinesDigInFloatingTextBoxes(AttributedString& s, bool digInNotes,
                                                                           bool digInTables, bool digInInlines,
                                                                           bool digInFloatingTextBoxes);

// The first marked stretch of the range (the mark's longest effective range cut to the range);
// {kNotFound, 0} when there is none.
Range getNextMispelledRangeInRange(const AttributedString& s, Range range);

// A copy without marks (all four kinds of texts cleaned). The receiver's own runs and its
// inline elements keep their marks; cells, notes and text boxes are shared objects whose texts
// are cleaned in place for both.
Ref<AttributedString> attributedStringByRemovingSpellingMarks(const AttributedString& s);

// From the range's start, the stretch over which the resolved text language is the same
// instance, ending at the first run with another language or at the range's end; the language
// (never null) is given through language. An empty range at the string's end answers the none
// language.
Range getLanguageRangeInRangeLanguage(const AttributedString& s, Range range, Ref<const TQTextLanguage>* language);

// The first misspelled word at or after the location, searching forward through the text
// segments of the document (cells and the texts of annotations, autotitles, citations, hyperlinks
// and text boxes); the location of the word in its segment and its length, or the empty range
// when there is none. Marks nothing.
TQTextLocationRange
checkSpellingStartingAtTextLocationSpellCheckerAutotitleSetup(const AttributedString& s, TQTextLocation location,
                                                              TQSpellCheckerService* spellChecker,
                                                              const TQAutotitleSetup* autotitleSetup);

}  // namespace kavrit
