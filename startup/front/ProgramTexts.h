// The help of every installed program, read by the program itself and by its front
// (ProgramFront.cpp), which answers --help, -h and --version before the program's libraries are
// loaded: both print these texts, so the two never differ. Plain constants, so that the front links
// nothing but the C library. A program prints its usage after an error of its command line; the
// whole help is the entry's of kProgramTexts.

#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kavrit {

// This text is the whole help of its program, so the table points straight at it and nothing is
// joined to it. The front writes a help with std::fputs, which adds no line end: the last literal
// must keep its own "\n", or the shell's prompt would follow on the same line.
inline constexpr char kKavritUsage[] =
    "usage: kavrit [FILE...] | kavrit --set-default KEY=VALUE\n"
    "Opens each Kavrit document FILE in a window of its own; without one, the welcome window (the\n"
    "recent documents; New opens a document from a template).\n"
    "  --set-default KEY=VALUE  stores the preference (an integer, true, false or text) and exits;\n"
    "                           TQAutosaveModeKey=1 saves changed documents 5 s after the last change\n";

// Kept apart from the details so that an error of the command line can print these three lines
// alone. "usage: " is seven characters, hence the seven spaces that put the later forms under the
// first.
inline constexpr char kKavritConvertUsage[] = "usage: kavrit-convert [OPTIONS] IN OUT\n"
                                              "       kavrit-convert [OPTIONS] --to FORMAT [--outdir DIR] IN...\n"
                                              "       kavrit-convert --dump IN\n";

// Starts with "\n" because it is only the second half of a help: the usage before it ends its own
// line, so this one becomes the empty line between the two. The output formats stand twice in it,
// as extensions of OUT and as values of --to, and a format added to one list belongs in the other
// too.
inline constexpr char kKavritConvertDetails[] =
    "\n"
    "Converts documents between Kavrit documents, RTF, DOCX, HTML, plain text, OPML and PDF.\n"
    "IN is any document Kavrit opens, told by its content first and its extension second: a Kavrit\n"
    "document (a zipped package, a package folder or an older single-file document), an RTF file,\n"
    "a DOCX document, an OPML outline, an HTML page or plain text; every IN but a Kavrit document\n"
    "is imported into the factory template, as the window imports it. The output format is told by\n"
    "OUT's extension: .kavrit, .rtf, .txt, .opml or .pdf. With --to, every IN is written to DIR (by\n"
    "default the current folder, made when missing) under its own name with the format's extension;\n"
    "two INs of one name are refused before anything is written. Output is written\n"
    "atomically: when the input cannot be read nothing is written, and an existing folder is never\n"
    "replaced by a file nor a file by a folder.\n"
    "\n"
    "  --to FORMAT          write FORMAT: kavrit, rtf, txt, opml or pdf\n"
    "  --outdir DIR         with --to: the folder the outputs go to (made when missing)\n"
    "  --folder             .kavrit: write the package as a folder (default: one zipped file)\n"
    "  --dump               print what IN reads as: the change authors, then each paragraph's\n"
    "                       attributes followed by its runs (text, font, size, bold, italic,\n"
    "                       underline, colours, language, direction, revisions, the frame size of\n"
    "                       a picture or text box in points, a text box's or note's text, a\n"
    "                       link's address, text and the text's runs with their boldness, a\n"
    "                       table row's cells), then\n"
    "                       each floating text box (its page range, frame size and text); first\n"
    "                       each index and its records with the marks of each, an index mark's\n"
    "                       run as index-mark=RECORD:TYPE:SCOPE:SIZE, a citation's as citation=\"TEXT\",\n"
    "                       a run or record with a marker adds marker=N (1-8); last the\n"
    "                       bibliography setup's mappings that name a character style, as\n"
    "                       bibliography-mapping=ROW style=\"NAME\" variation=N (citation-mapping=\n"
    "                       for citations), and citation-style-mapping=on when it is\n"
    "  --encoding NAME      .txt: the encoding (default UTF-8): Roman-Windows, Hebrew-Mac, Unicode,\n"
    "                       UTF-8, UTF-16LE, CP1252, MacRoman, MacHebrew, ...\n"
    "  --lossy              .txt: write characters the encoding cannot hold as \"?\" (else nothing\n"
    "                       is written and the exit status is 1)\n"
    "  --line-ending E      .txt: LF (default), CR or CRLF\n"
    "  --no-notes           .txt: leave the notes out\n"
    "  --no-content         .opml: the headings only, without the text under them\n"
    "  --urls               .txt, .opml: hyperlinks followed by their URLs\n"
    "  --help               print this help\n"
    "  --version            print the version\n"
    "\n"
    "Exit status: 0 done, 1 an input could not be read or an output not written, 2 a wrong\n"
    "command line (an unknown option, or an output format the tool does not write), 3 a PDF\n"
    "written with lines taller than their page drawn cut (each named).\n";

// The details follow the usage directly in one literal, so a usage error and --help have the same
// text to print. In the range forms, --pages 3-5 means pages 3, 4 and 5, and --pages 3- means page
// 3 to the end.
inline constexpr char kKavritRenderUsage[] =
    "usage: kavrit-render DOCUMENT (--png OUTDIR [--dpi N] | --pdf FILE [--annotations] [--separate-flows]\n"
    "       [--no-outline]) [--pages N|A-B|A-] [--options HEX]\n"
    "Lays out the document (a package folder, a zipped package, a main.xml.gz, or a legacy\n"
    "single-file document) and draws its pages (all, page N, A to B or A to the end, counting from\n"
    "1; a range past the last page is cut there, with a note): one PNG a page\n"
    "(OUTDIR/page-0001.png, ... at N dots an inch, default 100) or one PDF with an outline of its\n"
    "headings and bookmarks (the tag flows in branches of their own with --separate-flows; with\n"
    "--annotations each page beside a pane of its comments and changes). The render options are\n"
    "those of print (PNG 05: backgrounds and glyphs; PDF 105, with revision marks) unless HEX gives\n"
    "others (C7 draws as on screen).\n"
    "Prints the page count and the times of opening, laying out and drawing. Exits 3 when a line\n"
    "taller than its page was drawn cut (each named on stderr).\n";

inline constexpr char kKavritEditUsage[] =
    "usage: kavrit-edit DOCUMENT SCRIPT [-o OUT] [--folder] [--flows]\n"
    "Edits DOCUMENT through its document model, replaying the lines of SCRIPT:\n"
    "  type [--lang TAG] TEXT | key Return|Backspace|Delete|Tab | select A B | click OFFSET [COUNT]\n"
    "  click-page PAGE X Y [COUNT] | save\n"
    "  compose TEXT | commit TEXT | undo | redo | author NAME|off | quotes on|off | print\n"
    "  bold | italic | underline | align start|center|end|justify | list-level +1|-1\n"
    "  paragraph-style NAME | character-style NAME | list-style NAME\n"
    "  track on|off|paused | accept-all | reject-all | bookmark NAME | insert-toc\n"
    "  outline-move FIRST COUNT TO (COUNT headings from FIRST go before heading TO)\n"
    "  find-options [case] [diacritics] [words] [from-top] | find EXPR.xml [back] | replace REPL.xml\n"
    "  replace-all EXPR.xml REPL.xml [selection] (expression files beside SCRIPT)\n"
    "SCRIPT is UTF-8. TEXT may hold \\n, \\t, \\\\ and \\uXXXX. With -o the edited document is\n"
    "written to OUT as a document package (only when every line ran); save writes it then (to OUT,\n"
    "else to DOCUMENT when it is a document package of its own, not a template, an import or an\n"
    "older document), as one zipped file, or a folder with --folder. With --flows each line that\n"
    "flowed the text prints its flows.\n";

inline constexpr char kKavritFindUsage[] =
    "usage: kavrit-find [--ignore-case] [--ignore-diacritics] [--whole-words] EXPRESSION.xml FILE.kavrit\n"
    "                   [--replace REPLACE.xml OUT.kavrit [--folder]]\n"
    "\n"
    "Searches the main text of FILE.kavrit (a package folder or a zipped package) for the find\n"
    "expression of EXPRESSION.xml (a document whose element is \"regex\") and prints one line per\n"
    "match, in text order:\n"
    "\n"
    "  LOCATION LENGTH TEXT\n"
    "\n"
    "LOCATION and LENGTH count UTF-16 units of the text; TEXT is the matched text, with controls,\n"
    "the backslash and the placeholder characters of inline elements written \\uXXXX. A match that\n"
    "covers nothing moves the next search one unit on. With --replace, every match is replaced by\n"
    "what the replace expression makes of it and the document is written to OUT.kavrit (one zipped\n"
    "file; a package folder with --folder); the last line is \"replaced N\".\n"
    "\n"
    "Exit status: 0 when something matched, 1 when nothing did, 2 for an error.\n";

// INDEX takes a name or a number counted from 1, so the text has to say what happens without it as
// well: the first index is taken.
inline constexpr char kKavritIndexUsage[] =
    "usage: kavrit-index DOCUMENT [INDEX]\n"
    "Prints the text of an index of DOCUMENT, generated from the pages of its layout, a line a\n"
    "paragraph. INDEX is the index's name or its number (from 1); the first index without it.\n";

// The option column is lined up with spaces in the literals, so a longer option means moving every
// description. The front prints a help as plain text, not as a printf format, so a percent sign
// added here would need no doubling there.
inline constexpr char kKavritViewUsage[] =
    "usage: kavrit-view DOCUMENT [--zoom N] [--spread M] [--grab OUT.png] [--print-paragraph]\n"
    "                   [--save OUT.kavrit]\n"
    "Shows DOCUMENT in a window to read and edit (nothing is saved unless asked); Ctrl+Z undoes,\n"
    "Ctrl+Shift+Z redoes, Ctrl+X, Ctrl+C and Ctrl+V cut, copy and paste through the clipboard,\n"
    "Ctrl+A selects the whole text, Ctrl+Q quits.\n"
    "  --zoom N           percent (default 100); 1 fits the width, 2 the page\n"
    "  --spread M         0 one page a row, 1 two, 2 four, 3 facing pages\n"
    "  --grab OUT.png     draws the window once into OUT.png and exits\n"
    "  --print-paragraph  prints the paragraph holding the caret on quitting\n"
    "  --save OUT.kavrit  writes the document to OUT.kavrit on quitting\n";

// The first of the four texts that kLayoutHelp joins. Each of them ends in "\n", so the separate
// "\n" put between two of them shows as one empty line; without that last "\n" here the separator
// would merely end the line.
inline constexpr char kKavritLayoutUsage[] =
    "usage: kavrit-layout lines [--width W] [--align start|centre|end|justified] [--hyphenate NAME]\n"
    "                           [--font PSNAME] (TEXT | --text-file FILE) [--png OUT]\n"
    "Sets each paragraph (a line of TEXT or FILE) into lines W points wide (default 300) in the font\n"
    "PSNAME (default DejaVuSerif) at 12 points and prints per line its text range, flags, advance,\n"
    "slop, height and baseline; --png draws the lines into a PNG image. NAME is a hyphenation\n"
    "dictionary's name or a locale of the installed patterns (en_US, en_GB, de_DE, fr).\n";

// A text of its own because the command gives it alone when called without arguments, while the
// tool's help shows it after the general usage. It must stay an array: join reads the length from
// the type, which a const char* no longer has.
inline constexpr char kKavritLayoutFrameUsage[] =
    "usage: kavrit-layout frame --width W (FILE | TEXT) [--png OUT]\n"
    "Lays the main text of the document FILE (a package folder or a zipped package), or TEXT (its\n"
    "lines paragraphs, in DejaVu Serif at 12 points), into one frame W points wide (0: one line a\n"
    "paragraph) and prints the frame's height, each line's range, flags, height and top, and each\n"
    "chunk's lines and height; --png draws the frame into a PNG image.\n";

// Third in the joined help. It starts with "usage:" like the others since it is also printed
// alone, so the word stands four times in the help of the whole tool.
inline constexpr char kKavritLayoutPlanUsage[] =
    "usage: kavrit-layout plan FILE\n"
    "Lays out the document FILE (a package folder, a zipped package, a main.xml.gz or a legacy\n"
    "single-file document) and prints its pages, each page's flachtas and each flachta's columns\n"
    "with their text ranges and line counts, and each column's note frames (footnote, bottom note\n"
    "or endnote, the note's stream, where the frame starts in the note and whether it holds the\n"
    "note's start).\n";

// The last part of the joined help, so its final "\n" also ends the whole text; no separator
// follows it.
inline constexpr char kKavritLayoutEditUsage[] =
    "usage: kavrit-layout edit FILE --insert OFFSET TEXT [--repeat N]\n"
    "Lays out the document FILE, inserts TEXT at OFFSET of its main text through the editable text\n"
    "model and lays it out again over the damage (N times, each insertion after the one before; 1\n"
    "by default), printing for each flow its time and counters: lines reused, lines built,\n"
    "paragraphs shaped, notes laid out and pages changed.\n";

// Neighbouring literals are joined without a break, so only a "\n" ends a printed line. "The words
// come " has none and runs on into "from the Hunspell word lists in": the two print as one line,
// and the space at the end of the first keeps "come" and "from" apart.
inline constexpr char kKavritCorpusUsage[] =
    "usage: kavrit-corpus PAGES OUT [--seed N] [--wrapped-objects] [--sections] [--notes] [--note-streams]\n"
    "                     [--references] [--numbered-headings] [--index] [--folder]\n"
    "Writes a generated document of about PAGES pages (2,800 characters a page) of English, Arabic\n"
    "and Hebrew paragraphs to the document package OUT (one zipped file; a folder with --folder), the\n"
    "same document for the same seed (default 1); PAGES 0 writes an empty document in the same styles. The words come "
    "from the Hunspell word lists in\n"
    "/usr/share/hunspell (Debian's hunspell-en-us, hunspell-ar and hunspell-he). --wrapped-objects adds a picture the\n"
    "text wraps around every 20 pages and a small table every 10. --sections makes each chapter a\n"
    "section of 1 to 3 columns starting on the same, next, even or odd page, every fourth chapter a\n"
    "page range with its own header and footer (page number and total pages), adds column breaks\n"
    "and keep rules. --notes adds two footnotes a page in two streams (one numbered per page), a\n"
    "chapter of bottom notes and an endnote every five pages in two endnote streams. --note-streams\n"
    "(without --notes) gives the document a stream \"Footnote\" and a stream \"Endnote\" and no notes.\n"
    "--references\n"
    "numbers the headings (chapters and sections every 10 paragraphs) and adds references to them\n"
    "(\"section 2.1 on page 7\", \"above\", \"below\"). --numbered-headings shows every level of heading as its\n"
    "numbers and title (\"2.1 Title\"), the factory template's headings. --index adds two indexes (\"Index\",\n"
    "\"Places\") of Latin, Hebrew and Arabic records with sub-records, an alias, references and manual\n"
    "locators, and an index mark of one of five scopes at the start of every seventh paragraph.\n";

// A literal may hold more than one printed line: the first two hold two each, so these four
// literals print six lines. The spaces after an inner "\n" put the command under the one in the
// first line.
inline constexpr char kKavritShapeUsage[] =
    "usage: kavrit-shape info FONT\n       kavrit-shape map FONT TEXT\n"
    "       kavrit-shape families\n       kavrit-shape substitute FONT TEXT\n"
    "       kavrit-shape shape [options] TEXT | --text-file FILE (shape --help for more)\n"
    "FONT is a PostScript name or a font file.\n";

// The two usage lines are set off from the explanations by an empty line, and the explanations of
// "compile" and "word" are indented to one column. The quotes around the hyphen are escaped, as
// they are part of the text.
inline constexpr char kKavritHyphenUsage[] =
    "usage: kavrit-hyphen compile IN.dic OUT.mhyphen [--title TITLE]\n"
    "       kavrit-hyphen word NAME WORD [--minimums BEFORE AFTER]\n"
    "\n"
    "compile: the hyphenation library's pattern file IN.dic as a hyphenation dictionary\n"
    "         (title: OUT's base name unless given).\n"
    "word:    WORD with \"-\" at each allowed break of dictionary NAME (a .mhyphen file, a\n"
    "         dictionary of the support folder or the locale of installed patterns such\n"
    "         as en_US), under its minimums or the given ones; the word itself when it\n"
    "         has none.\n";

// One line, kept apart from its details so that it can be shown alone after an error. It ends in
// "\n", on which the empty first line of the details relies.
inline constexpr char kKavritMDImportUsage[] =
    "usage: kavrit-mdimport [--type IDENTIFIER] [--html] [--plugin LIBRARY] FILE...\n";

// Joined behind the usage, never in front: its leading "\n" makes the empty line between them. The
// exit statuses named here are a promise to scripts, so they have to change together with the
// program's.
inline constexpr char kKavritMDImportDetails[] =
    "\n"
    "Prints, for each Kavrit document FILE, the attributes the metadata importer plug-in gives (its\n"
    "text, title, author, keywords and comment) as one line of JSON; with --html (one FILE) writes\n"
    "the page a Recoll filter reads. --type gives the content type to ask for (by default the one\n"
    "told by the file's content), --plugin the plug-in library (by default the installed one).\n"
    "\n"
    "Exit status: 0 done, 1 a file gave nothing (named on the error output with the reason), 2 a\n"
    "wrong command line or a plug-in that cannot be loaded.\n";

// Two forms with different outputs, a PNG of one page and a PDF of several; --limit belongs to the
// second. The table uses this text directly, as there is no second part to join.
inline constexpr char kKavritThumbnailerUsage[] =
    "usage: kavrit-thumbnailer -s SIZE INPUT OUTPUT.png\n"
    "       kavrit-thumbnailer --preview [--limit N] INPUT OUTPUT.pdf\n"
    "Draws the first page of a Kavrit document fitted to SIZE pixels as a PNG, or its pages (up to\n"
    "N: -1 all, 0 ten; by default the application's setting) as a PDF. INPUT is a path or file URI.\n";

namespace programtexts {

// The texts joined into one, at compile time.
template <std::size_t... Sizes>
constexpr std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> join(const char (&... parts)[Sizes]) {
    // Each size counts the literal's terminating zero, so one is taken off for each part and a
    // single one is added back for the result. For join("ab\n", "\n") the sizes are 4 and 2, which
    // gives 4 + 2 - 2 + 1 = 5: four characters and the zero. The braces set every element to zero,
    // which is where the final terminator comes from.
    std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> joined{};
    // The next free place, shared by all parts: each lambda of the fold below captures it by
    // reference and goes on where the one before stopped. The comma operator runs the lambdas from
    // left to right, so the texts keep the order of the arguments.
    std::size_t at = 0;
    (
        [&] {
            // Stops one short of the size to leave out the part's terminating zero; copied, it
            // would end the joined text after the first part for every reader of C strings. An
            // empty literal has size 1 and adds nothing.
            for (std::size_t i = 0; i + 1 < Sizes; ++i) joined[at++] = parts[i];
        }(),
        ...);
    // With sizes 4 and 2, the position has gone from 0 to 3 and then to 4, the last element, which
    // was never written and still holds the zero. The result can therefore be read as a C string.
    return joined;
}

// A named variable rather than a temporary, because the pointer taken from it further down must
// refer to an object that lives as long as the program. Being inline, it is one object however
// many source files include this header.
inline constexpr auto kConvertHelp = join(kKavritConvertUsage, kKavritConvertDetails);
// The tool's own usage, then each command's as it gives it for a command line without arguments.
inline constexpr auto kLayoutHelp =
    join(kKavritLayoutUsage, "\n", kKavritLayoutFrameUsage, "\n", kKavritLayoutPlanUsage, "\n", kKavritLayoutEditUsage);
// Usage first, then details, as for the converter. The length is part of the type, so auto spares
// a declaration that would change with each edit of the texts.
inline constexpr auto kMDImportHelp = join(kKavritMDImportUsage, kKavritMDImportDetails);

}  // namespace programtexts

// Points at the first character of the joined array. This is a constant expression because the
// array has static storage, and it is what lets the table be constexpr although its helps have
// different lengths.
inline constexpr const char* kKavritConvertHelp = programtexts::kConvertHelp.data();
// The joined arrays differ in type with their lengths; as const char* they fit the same field as
// the plain literals. The length is lost on the way, so readers depend on the terminating zero
// that join leaves.
inline constexpr const char* kKavritLayoutHelp = programtexts::kLayoutHelp.data();
// Defined after the array it points into and before the table that uses it; a constant expression
// can only read constants already initialized above it.
inline constexpr const char* kKavritMDImportHelp = programtexts::kMDImportHelp.data();

// A plain aggregate of two pointers that own nothing: both refer to zero-terminated texts of
// static storage, so an entry may be copied or kept for the whole run.
struct ProgramText {
    // Both the key of the lookup and a text for the user: the front prints it before the version
    // and at the start of its error messages.
    const char* name;
    // What --help, -h and the manual page print.
    const char* help;
};

// Every installed program (the install rules' kavrit_add_program), by its installed name.
inline constexpr ProgramText kProgramTexts[] = {
    {"kavrit", kKavritUsage},
    {"kavrit-convert", kKavritConvertHelp},
    {"kavrit-corpus", kKavritCorpusUsage},
    {"kavrit-edit", kKavritEditUsage},
    {"kavrit-find", kKavritFindUsage},
    {"kavrit-hyphen", kKavritHyphenUsage},
    {"kavrit-index", kKavritIndexUsage},
    {"kavrit-layout", kKavritLayoutHelp},
    {"kavrit-mdimport", kKavritMDImportHelp},
    {"kavrit-render", kKavritRenderUsage},
    {"kavrit-shape", kKavritShapeUsage},
    {"kavrit-thumbnailer", kKavritThumbnailerUsage},
    {"kavrit-view", kKavritViewUsage},
};

// The entry of the program NAME; none for a name the table lacks.
constexpr const ProgramText* programTextNamed(std::string_view name) {
    // The loop variable must stay a reference: the address returned is that of the table's own
    // entry, while a copy's would dangle once the loop ends. Names are compared by content and
    // whole length, so "kavrit" does not match "kavrit-convert". The order of the table plays no
    // part, but of two entries with one name the first would win.
    for (const ProgramText& text : kProgramTexts)
        if (name == text.name) return &text;
    // The front looks up its name at compile time and asserts on the result, so there a missing
    // entry stops the build. A caller that looks a name up at run time has to test for null
    // itself.
    return nullptr;
}

}  // namespace kavrit
