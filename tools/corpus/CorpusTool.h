#pragma once
// The generated long document: paragraphs of English, Arabic and Hebrew words from the Hunspell
// word lists (/usr/share/hunspell: en_US, ar, he_IL), about 2,800 characters a page, with headings
// every 40 paragraphs, mixed-script runs, list paragraphs, tabbed lines and soft hyphens, all
// justified on A4 with 72-point margins; and the command that writes it as a document package
// (kavrit-corpus PAGES OUT [--seed N] [--wrapped-objects] [--sections] [--notes] [--note-streams] [--references] [--index]);
// with the first option, also wrapped pictures every 20 pages and small tables every 10; with the
// second, the page structure of a real book (sections, page ranges, breaks, keep rules, headers and
// footers); with the third, footnotes, bottom notes and endnotes; with the fourth, numbered
// headings and cross references to them.
//
// The same options and word lists give the same document and the same package bytes: every
// choice comes from one seeded generator and every identifier is derived from the seed. A missing
// word list is an error naming the file and its Debian package. The functions keep no state.

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kavrit {

struct TQCorpusOptions {
    // 0: an empty document (one empty paragraph) in the same styles.
    int pages = 500;
    std::uint64_t seed = 1;
    // The folder of the word lists.
    QString wordListFolder = QStringLiteral("/usr/share/hunspell");
    // A picture the text wraps around every 20 pages (wrap-around types 1 to 4 in turn, at the
    // start of a paragraph) and a table of 2 by 2 cells every 10; off: none.
    bool wrappedObjects = false;
    // Each chapter (a heading every 40 paragraphs) a section of 1 to 3 columns (balanced when more
    // than one) starting on the same, the next, the next even or the next odd page; every fourth
    // chapter a page range of its own after a page-style break, the two page styles in turn, each
    // with its own header and footer showing the page number and the total pages, some ranges
    // starting on an odd page and some restarting their numbers at 2; column breaks now and then
    // in columned sections; headings kept with the next paragraph and together, some paragraphs
    // keeping their first and last 2 lines, a few kept whole. Off: one section and page range
    // without header or footer.
    bool sections = false;
    // About two footnotes a page, in two streams (one numbered again on every page, with a tab
    // after the symbol and a rule above; one serial whose notes may be separated from their
    // reference), a chapter whose notes are bottom notes (below the text) and an endnote every
    // five pages in two endnote streams in turn; some notes of two paragraphs. Off: no notes.
    bool notes = false;
    // Without notes: a footnote stream "Footnote" (shortcut N) and an endnote stream "Endnote"
    // (shortcut E), with their note styles, and no notes in the text. Off: no streams of its own
    // (a document then gets the one "Footnote" stream of a document without streams).
    bool noteStreams = false;
    // Headings as numbered autotitles (chapters "2 Chapter ...", and a section "2.1 Section ..."
    // every 10 paragraphs of a chapter) and, after an English prose paragraph at least 7
    // paragraphs after the last one, a reference to a heading: in turn "section 2.1 on page 7" to an earlier one, and "above" or "below" to the
    // previous or next one. Off: headings are plain text.
    bool references = false;
    // Every level of heading shows its numbers and title ("2.1 Title"); off, new flows' formats.
    bool numberedHeadings = false;
    // Two document indexes ("Index" and "Places") of Latin, Hebrew and Arabic records with
    // sub-records, an alias, see and see-also references, manual locators and an excluded record,
    // and an index mark at the start of every seventh paragraph that begins with a letter, for the
    // records in turn, its scope a word, 1 to 3 paragraphs, the section, the page range or the
    // heading's section in turn, now and then of the main type. Off: no indexes.
    bool index = false;
};

// What a document holds, counted as it was made.
struct TQCorpusStatistics {
    std::uint64_t paragraphs = 0;
    std::uint64_t characters = 0;
    std::uint64_t headings = 0;
    std::uint64_t listParagraphs = 0;
    std::uint64_t wrappedPictures = 0;
    std::uint64_t tables = 0;
    // With sections: section, page-style and column breaks.
    std::uint64_t sectionBreaks = 0;
    std::uint64_t pageStyleBreaks = 0;
    std::uint64_t columnBreaks = 0;
    // With notes.
    std::uint64_t footnotes = 0;
    std::uint64_t bottomNotes = 0;
    std::uint64_t endnotes = 0;
    // With references.
    std::uint64_t references = 0;
    // With index: the records of both indexes and the marks in the text.
    std::uint64_t indexRecords = 0;
    std::uint64_t indexMarks = 0;
};

// The document dictionary (text model, document setup, print info); null with the reason in error
// when a word list cannot be read.
Ref<Dictionary> makeCorpusDocument(const TQCorpusOptions& options, TQCorpusStatistics* statistics, Error* error);

// Runs the command with its arguments (program name excluded): 0 written, 1 failed (the reason on
// err), 2 bad arguments (usage on err).
int runKavritCorpus(const QStringList& arguments, QString& out, QString& err);

}  // namespace kavrit
