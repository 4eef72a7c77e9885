#pragma once
// kavrit-index DOCUMENT [INDEX]: the document laid out as the window lays it out (its document
// model), the locators of its index marks taken from the pages, and the text of one of its indexes
// generated from them, printed a line a paragraph, page locators as the pages they show. INDEX is
// the index's name or its number among the document's indexes (from 1); the first without it.
//
// On the calling thread; the program's start-up must have run and a global edit delegate be set
// (the layout tool's TQLayoutEditDelegate serves).

#include <QString>
#include <QStringList>

namespace kavrit {

// Runs the command with its arguments (program name excluded): 0 done, 1 failed (the reason on
// err), 2 bad arguments (usage on err).
int runKavritIndex(const QStringList& arguments, QString& out, QString& err);

}  // namespace kavrit
