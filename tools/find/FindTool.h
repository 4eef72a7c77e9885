#pragma once
// kavrit-find: searches the main text of a document for a find expression stored in its XML form
// and prints each match, or replaces every match and writes the document again. The command line
// is runKavritFind's; every failure (an expression or a document that cannot be read, a replace
// expression that makes no text, a document that cannot be written) ends with exit status 1 and
// its reason, and writes nothing.

#include <QString>
#include <QStringList>

namespace kavrit {

// Runs the command (arguments without the program name); out and err receive what it prints.
// 0 success, 1 a failure, 2 a usage error.
int runKavritFind(const QStringList& arguments, QString& out, QString& err);

}  // namespace kavrit
