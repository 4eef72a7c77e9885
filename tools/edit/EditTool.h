#pragma once
// kavrit-edit DOCUMENT SCRIPT [-o OUT] [--flows]: the document edited through its document model
// (TQKavritDocumentModel), the tool its document, replaying SCRIPT line by line in the current
// part's text editor. Each line is one event: the model flows what the line changed, then the idle
// beat runs (so undo groups close as between key presses); with --flows a line that flowed prints
// "LINE: N flows". The document opens at the selection it was saved with. Lines:
//   type [--lang TAG] TEXT     TEXT typed as one typing step (\n, \t, \\ and \uXXXX escapes);
//                              with quotes on, " and ' are the view's quote placeholders
//   key Return|Backspace|Delete|Tab
//   select A B                 the range from offset A to offset B
//   click OFFSET [COUNT]       a click (COUNT 2 a word, 3 a paragraph) at the leading edge of
//                              the main text
//   click-page PAGE X Y [COUNT]    a click on page PAGE (from 1) at X, Y points from its top
//                              left: the main column, a header, a footer or a note under it
//   move right|left|up|down [word|line|paragraph|text] [shift]
//                              an arrow key over the laid-out lines (character when no unit;
//                              shift extends); "LINE: beep" when there is nowhere to go
//   save                       written as the window saves (the header or footer being edited
//                              first), atomically, to OUT, else to DOCUMENT
//   compose TEXT               marked text of an input method, replacing what is marked
//   commit TEXT                the composition ends with TEXT in its place
//   undo | redo
//   author NAME | author off   tracked changes by NAME, or untracked
//   quotes on | quotes off     typographer quotes (“ ” ‘ ’) on or off
//   bold | italic | underline  toggled at the selection (at a caret in the typing attributes),
//                              as Command-B, Command-I and Command-U
//   align start|center|end|justify     the alignment of the selected paragraphs
//   paragraph-style NAME | character-style NAME | list-style NAME
//                              a style of the document's style set at the selection (a list
//                              style also over the lists right before and after it)
//   list-level +1|-1           the list level of the selected paragraphs
//   print                      the current part's text, the part when not the main text, and
//                              the selection
//   find-options [case] [diacritics] [words] [from-top]
//                              the match options of the finds and replacements that follow
//                              (none: 0)
//   find EXPR.xml [back]       find next (previous) of the expression file, beside SCRIPT, over
//                              the document's parts; "LINE: not found" when nothing is
//   replace REPL.xml           the found match replaced; "LINE: nothing replaced" when the
//                              selection is no longer the match
//   replace-all EXPR.xml REPL.xml [selection]
//                              every match (of the selection) replaced as one step of undo,
//                              tracked with an author; prints "LINE: N replaced"
// SCRIPT is UTF-8, line by line: a line that is not stops the script as a bad line does. Blank
// lines and lines starting with # are skipped. With -o the edited document is written as
// a document package, atomically, and only when every line ran; a bad line stops the script
// with "SCRIPT:LINE: reason". The user's defaults are not touched: quote settings live in
// defaults of the run's own.
//
// On the calling thread; the program's start-up must have run and a global edit delegate be set
// (the layout tool's TQLayoutEditDelegate serves).

#include <QString>
#include <QStringList>

namespace kavrit {

// Runs the command with its arguments (program name excluded): 0 done, 1 failed (the reason on
// err), 2 bad arguments (usage on err).
int runKavritEdit(const QStringList& arguments, QString& out, QString& err);

}  // namespace kavrit
