#pragma once
// The drawing command: kavrit-render DOCUMENT (--png OUTDIR [--dpi N] | --pdf FILE) [--pages A-B]
// [--options HEX]. Opens the document (openKavritDocument), lays it out whole through the text
// flow (layout/TQTextFlow.h), makes each planned page of the range (all by default; A-B from 1,
// inclusive) into its rendered page and draws it: one PNG a page (OUTDIR/page-0001.png, ... at N
// dots an inch, default 100) or one PDF whose pages have the page models' sizes, with the render
// options of print (0x05: backgrounds and glyphs) unless HEX gives others (0xC7 draws as on
// screen). It prints the page count and the times of opening, laying out and drawing. An unreadable
// document, a page range outside the document or a failed write: exit 1, the reason on err, and
// no output file left behind.
//
// Stateless; on the calling thread; the program's start-up must have run.

#include "model/content/TQTextModel.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QString>
#include <QStringList>

namespace kavrit {

// A document read for layout: its dictionary, its text model and its paper size (the print
// settings', else A4).
struct TQOpenedDocument {
    Ref<Dictionary> dictionary;
    Ref<TQTextModel> textModel;
    Size paperSize{595, 842};
};

// Reads a document package (a folder, a zipped package, or a lone "main.xml.gz" or "main.xml"
// file) or a legacy single-file document. False with the reason in error when the path cannot be
// read, is none of these or holds no text model.
[[nodiscard]] bool openKavritDocument(const QString& path, TQOpenedDocument* document, Error* error);

// Runs the command with its arguments (program name excluded): 0 drawn, 1 failed (the reason on
// err), 2 bad arguments (usage on err).
int runKavritRender(const QStringList& arguments, QString& out, QString& err);

}  // namespace kavrit
