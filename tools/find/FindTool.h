#pragma once
// kavrit-find: searches the main text of a document for a find expression stored in its XML form
// and prints each match, or replaces every match and writes the document again. The command line
// is runKavritFind's. As grep: exit status 0 when something matched, 1 when nothing did, and 2 for
// every failure (an expression or a document that cannot be read, a replace expression that makes
// no text, a document that cannot be written, an unknown option) with its reason; a failure writes
// nothing. The document is written zipped unless --folder is given.

#include <QString>
#include <QStringList>

namespace kavrit {

// Runs the command (arguments without the program name); out and err receive what it prints.
// 0 matched, 1 nothing matched, 2 a failure or a usage error.
int runKavritFind(const QStringList& arguments, QString& out, QString& err);

}  // namespace kavrit
