#pragma once
// kavrit-convert IN OUT.pdf: an opened document (openKavritDocument) laid out whole through the
// document flow and written as one PDF through the PDF exporter: every page, the outline of the
// headings and bookmarks, print's render options. An output that cannot be written raises
// TQConvertFailure; nothing is left then.
// Answers the lines taller than their page, drawn cut (TQLinesCutByTheirColumn); the PDF is
// written all the same.
//
// Stateless; on the calling thread; the program's start-up must have run.

#include <QString>
#include <QStringList>

#include <thread>

namespace kavrit {

struct TQOpenedDocument;

// The document (its text model set) is laid out as it is.
QStringList TQConvertWritePDF(TQOpenedDocument document, const QString& outputPath);

// Lists the fonts' patterns, which drawing a character its font lacks asks for, on a thread of its
// own (TQPlatformFontManager::listPatternsAhead), so that a document bound for PDF is read
// meanwhile; the thread is joined when it is let go.
std::jthread TQConvertListFontsAhead();

}  // namespace kavrit
