#pragma once
// The line-setting command: kavrit-layout lines [--width W] [--align start|centre|end|justified]
// [--hyphenate NAME] [--font PSNAME] (TEXT | --text-file FILE) [--png OUT]. Each paragraph of the
// text (one a line of the file, or of TEXT) is shaped in the font at 12 points, its direction
// taken from its first strong character, and set into lines of width W (default 300) by the line
// setter; per line it prints the text range, flags, advance, slop, height and baseline, and with
// --png draws the lines through their strikes into an image. NAME is a hyphenation dictionary's
// name or a locale of the installed patterns (en_US: /usr/share/hyphen/hyph_en_US.dic).
//
// Stateless; on the calling thread; the program's start-up must have run.

#include <QString>
#include <QStringList>

namespace kavrit {

// kavrit-layout frame --width W (FILE | TEXT) [--png OUT]: the text (a document's main text, or
// TEXT in DejaVu Serif at 12 points) laid into one frame by the single-frame engine; prints the
// frame's height, its lines and its chunks, and draws the frame.
int runFrameCommand(const QStringList& arguments, QString& out, QString& err);

// kavrit-layout plan FILE: the document laid out whole through the text flow; prints its pages
// (number, range start, text range, blank), their flachtas (columns, height, first of section) and
// their columns (lines, first and last line offset, advance and height).
int runPlanCommand(const QStringList& arguments, QString& out, QString& err);

// Runs the command with its arguments (program name excluded): 0 done, 1 failed (the reason on
// err), 2 bad arguments (usage on err).
int runKavritLayout(const QStringList& arguments, QString& out, QString& err);

}  // namespace kavrit
