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

#include "model/strings/TQEditGlobalDelegate.h"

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

// kavrit-layout edit FILE --insert OFFSET TEXT [--repeat N]: the document laid out, TEXT inserted
// at OFFSET through the editable text model (N times, each after the one before) and laid out
// again over the damage after each; prints for every flow its time in ms, its pages and the
// counters (lines reused, lines built, paragraphs shaped, notes laid out, pages changed). Needs
// an edit delegate installed (TQLayoutEditDelegate).
int runEditCommand(const QStringList& arguments, QString& out, QString& err);

// The global edit delegate of the layout tool: the none language, a style set of its own, no
// autotitle setup, no learned words.
class TQLayoutEditDelegate final : public TQEditGlobalDelegate {
public:
    TQLayoutEditDelegate();
    QString learnedWordListFilePath() const override { return {}; }
    Ref<TQTextLanguage> defaultLanguage() const override;
    Ref<TQStyleSet> getDefaultStyleSet() const override { return styleSet_; }
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet&) const override { return nullptr; }
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t) const override { return defaultLanguage(); }
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage&) const override { return 1024; }
    bool resolveRTFFontTable(Object&, bool, bool) const override { return true; }
    Ref<const TQColorValue> defaultHyperlinkColor() const override;

private:
    Ref<TQStyleSet> styleSet_;
};

// A subcommand's bad arguments: names an option it does not know (or one given without its value)
// before the usage, and answers 2.
int refuseArguments(const QString& option, const char* usage, QString& err);

// Runs the command with its arguments (program name excluded): 0 done, 1 failed (the reason on
// err), 2 bad arguments (usage on err).
int runKavritLayout(const QStringList& arguments, QString& out, QString& err);

// The main of a command-line tool over this global edit delegate: sets it, starts up, runs RUN
// with the arguments (program name excluded), writes its out to stdout and its err to stderr,
// answers its status.
int runToolWithLayoutEditDelegate(int argc, char** argv, int (*run)(const QStringList&, QString&, QString&));

}  // namespace kavrit
