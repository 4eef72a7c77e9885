#pragma once
// The drawing command: kavrit-render DOCUMENT (--png OUTDIR [--dpi N] | --pdf FILE [--annotations]
// [--separate-flows] [--no-outline]) [--pages A-B] [--options HEX]. Opens the document
// (openKavritDocument), lays it out whole through the text flow (layout/TQTextFlow.h), makes each
// planned page of the range (all by default; A-B from 1, inclusive) into its rendered page and
// draws it: one PNG a page (OUTDIR/page-0001.png, ... at N dots an inch, default 100, render
// options 0x05: backgrounds and glyphs) or one PDF through the PDF exporter
// (interchange/pdf/TQKavritPDFExporter.h: pages of the page models' sizes, the outline of the
// headings and bookmarks, optionally the annotations pane; print options 0x105), unless HEX gives
// other render options (0xC7 draws as on screen). It prints the page count and the times of opening, laying out and drawing. An unreadable
// document, a page range outside the document or a failed write: exit 1, the reason on err, and
// no output file left behind. A line taller than its column (a table band of a tall cell or of
// many merged rows, which no page break divides) is drawn cut at the column's foot: the pages are
// written, each such line named on err, and the exit is 3.
//
// Stateless; on the calling thread; the program's start-up must have run.

#include "interchange/open/TQDocumentOpening.h"

#include <QString>
#include <QStringList>

namespace kavrit {

// Runs the command with its arguments (program name excluded): 0 drawn, 1 failed (the reason on
// err), 2 bad arguments (usage on err), 3 drawn with lines cut (named on err).
int runKavritRender(const QStringList& arguments, QString& out, QString& err);

}  // namespace kavrit
