#pragma once
// The generated long document: paragraphs of English, Arabic and Hebrew words from the Hunspell
// word lists (/usr/share/hunspell: en_US, ar, he_IL), about 2,800 characters a page, with headings
// every 40 paragraphs, mixed-script runs, list paragraphs, tabbed lines and soft hyphens, all
// justified on A4 with 72-point margins; and the command that writes it as a document package
// (kavrit-corpus PAGES OUT [--seed N] [--wrapped-objects]); with the option, also wrapped pictures
// every 20 pages and small tables every 10.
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
    int pages = 500;
    std::uint64_t seed = 1;
    // The folder of the word lists.
    QString wordListFolder = QStringLiteral("/usr/share/hunspell");
    // A picture the text wraps around every 20 pages (wrap-around types 1 to 4 in turn, at the
    // start of a paragraph) and a table of 2 by 2 cells every 10; off: none.
    bool wrappedObjects = false;
};

// What a document holds, counted as it was made.
struct TQCorpusStatistics {
    std::uint64_t paragraphs = 0;
    std::uint64_t characters = 0;
    std::uint64_t headings = 0;
    std::uint64_t listParagraphs = 0;
    std::uint64_t wrappedPictures = 0;
    std::uint64_t tables = 0;
};

// The document dictionary (text model, document setup, print info); null with the reason in error
// when a word list cannot be read.
Ref<Dictionary> makeCorpusDocument(const TQCorpusOptions& options, TQCorpusStatistics* statistics, Error* error);

// Runs the command with its arguments (program name excluded): 0 written, 1 failed (the reason on
// err), 2 bad arguments (usage on err).
int runKavritCorpus(const QStringList& arguments, QString& out, QString& err);

}  // namespace kavrit
