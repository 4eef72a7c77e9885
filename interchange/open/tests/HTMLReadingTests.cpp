// HTML read as rich text: the text a browser shows, with its paragraphs, and the look of its runs.

#include "interchange/open/TQHTMLReading.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Joins the runs with nothing between them, so a line end in an expected text must come from the
// runs themselves.
QString textOf(const TQRichText& runs) {
    QString text;
    for (const TQRichTextRun& run : runs) text += run.text;
    return text;
}

// These cases compare text alone and ignore the look of the runs. Line ends stand between
// paragraphs and not after the last: two paragraphs give "One\nTwo". Empty paragraphs leave
// nothing, while a second br in a row does leave an empty line, as in "a\nb\n\nc".
TEST(HTMLReading, TheTextABrowserShowsWithItsParagraphs) {
    struct Case {
        const char* what;
        QByteArray html;
        QString text;
    };
    // The encoding cases fix an order of choice: bytes that are valid UTF-8 are read as UTF-8 even
    // under another declared charset, so D7 A9 is U+05E9 under cp1256 too. Otherwise the declared
    // charset counts, and with none declared Windows Latin 1, so E9 before "<" is U+00E9. In new
    // cases, mind that a \x escape takes all the hex digits that follow it; here "<" ends the last
    // one.
    const Case cases[] = {
        {"paragraphs", "<html><body><p>One</p><p>Two</p></body></html>", QStringLiteral("One\nTwo")},
        {"white space collapsed and trimmed", "<p>  a \n\t b  </p>\n\n<p> c </p>", QStringLiteral("a b\nc")},
        {"spaces between elements", "<p><b>Bold</b> words <i>and</i> more</p>", QStringLiteral("Bold words and more")},
        {"unclosed paragraphs and items", "<p>one<p>two<ul><li>a<li>b</ul>", QStringLiteral("one\ntwo\na\nb")},
        {"line breaks, an empty line among them", "a<br>b<br><br>c", QStringLiteral("a\nb\n\nc")},
        {"headings and divisions", "<h1>Title</h1><div>Body</div>", QStringLiteral("Title\nBody")},
        {"table cells by tabs, rows by paragraphs",
         "<table><tr><td>1</td><td>2</td></tr><tr><th>3</th><td>4</td></tr></table>", QStringLiteral("1\t2\n3\t4")},
        {"what a browser does not show",
         "<head><title>T</title><style>p{}</style></head><body><script>if (a < b) x();</script>"
         "<!-- note --><p>seen</p><select><option>no</option></select></body>",
         QStringLiteral("seen")},
        {"a head left open", "<html><head><meta charset=utf-8><body>text", QStringLiteral("text")},
        {"preformatted text kept", "<pre>a  b\n  c</pre>", QStringLiteral("a  b\n  c")},
        {"example text kept as preformatted, its markup and entities as written",
         "<p>a</p><xmp><b>x</b>  &amp;\n  y</xmp>b", QStringLiteral("a\n<b>x</b>  &amp;\n  y\nb")},
        {"entities", "<p>&lt;&amp;&gt; &quot;&#65;&#x42;&eacute;&hellip;&nbsp;&#xFEFF;&unknown; &</p>",
         QStringLiteral(u"<&> \"AB\u00E9\u2026\u00A0\uFEFF&unknown; &")},
        {"entities of letters and symbols",
         "<p>&OElig;&Alpha;&Omega;&alpha;&sigmaf;&omega;&rarr;&le;&infin;&hearts;</p>",
         QStringLiteral(u"\u0152\u0391\u03A9\u03B1\u03C2\u03C9\u2192\u2264\u221E\u2665")},
        {"a lone less-than sign", "<p>1 < 2</p>", QStringLiteral("1 < 2")},
        {"UTF-8", "<p>\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</p>", QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD")},
        {"Windows Latin 1 when not UTF-8", "<p>caf\xE9</p>", QStringLiteral(u"caf\u00E9")},
        {"the declared Windows code page when not UTF-8",
         "<head><meta http-equiv=Content-Type content=\"text/html; charset=windows-1255\"></head><p>\xF9\xEC</p>",
         QStringLiteral(u"\u05E9\u05DC")},
        {"a declared East Asian encoding", "<meta charset=Shift_JIS><p>\x82\xA0</p>", QStringLiteral(u"\u3042")},
        {"UTF-8 whatever is declared", "<meta charset='cp1256'><p>\xD7\xA9</p>", QStringLiteral(u"\u05E9")},
        {"nothing", "", QString()},
    };
    // A failed EXPECT lets the loop go on, so one run reports all the failing cases, each under
    // its name.
    for (const Case& c : cases) EXPECT_EQ(textOf(richTextOfHTML(c.html)), c.text) << c.what;
}

TEST(HTMLReading, RunsKeepTheirLook) {
    // Each piece of text that is looked up below is a different word, because the lookup goes by
    // text and takes the first match.
    const TQRichText runs = richTextOfHTML(
        "<p>plain <b>bold <i>both</i></b> <u>under</u> <font face=\"DejaVu Sans, sans\" size=5 color=#ff0000>font"
        "</font> <span style=\"font-weight: 700; font-size: 16px; color: rgb(0, 0, 255); font-family: 'Noto "
        "Serif'\">styled</span> x<sup>2</sup><sub>i</sub> <span style=\"font-variant: small-caps\">caps <span "
        "style=\"font-variant: normal\">normal</span></span> <code>fixed</code></p>");
    // Finds a run by its text without the spaces at its ends, since a space between two elements
    // belongs to one of the runs beside it. A miss records a failure and hands back the first run,
    // so the later checks still have a run to look at. The result refers into runs and is no copy.
    const auto run = [&](const QString& text) -> const TQRichTextRun& {
        for (const TQRichTextRun& r : runs)
            if (r.text.trimmed() == text) return r;
        ADD_FAILURE() << "no run " << text.toStdString();
        return runs.front();
    };
    EXPECT_EQ(run(QStringLiteral("plain")).traits, 0u);
    EXPECT_EQ(run(QStringLiteral("bold")).traits, std::uint32_t(kTQRichTextBoldTrait));
    EXPECT_EQ(run(QStringLiteral("both")).traits, std::uint32_t(kTQRichTextBoldTrait | kTQRichTextItalicTrait));
    EXPECT_EQ(run(QStringLiteral("under")).underlineStyle, 1);
    // The lookup trims, so it would also accept " under". The exact text has to be compared to
    // show that the space stayed out of the underlined run.
    EXPECT_EQ(run(QStringLiteral("under")).text, QStringLiteral("under")) << "the space before it is not underlined";
    const TQRichTextRun& font = run(QStringLiteral("font"));
    // The first family of the list is taken, and the fallback after the comma is dropped.
    EXPECT_EQ(font.postScriptName, QStringLiteral("DejaVu Sans"));
    // Size 5 is a step of HTML's seven sizes and not a length; the table of the next test gives 18
    // points for it too.
    EXPECT_EQ(font.pointSize, 18);
    // An ASSERT, because the next line dereferences the colour.
    ASSERT_TRUE(font.foregroundColor);
    // Components run from 0 to 1, so ff, 255 of 255, is 1.
    EXPECT_EQ(font.foregroundColor->rgba().Red, 1);
    const TQRichTextRun& styled = run(QStringLiteral("styled"));
    // A numeric weight of 700 counts as bold, with the same trait as the b element.
    EXPECT_EQ(styled.traits, std::uint32_t(kTQRichTextBoldTrait));
    // A CSS pixel is 1/96 inch and a point 1/72, so 16px is 16 * 72 / 96 = 12 points.
    EXPECT_EQ(styled.pointSize, 12);
    EXPECT_EQ(styled.postScriptName, QStringLiteral("Noto Serif"));
    ASSERT_TRUE(styled.foregroundColor);
    EXPECT_EQ(styled.foregroundColor->rgba().Blue, 1);
    EXPECT_EQ(run(QStringLiteral("2")).superscript, 1);
    // The sign gives the direction: 1 for raised text, -1 for lowered text.
    EXPECT_EQ(run(QStringLiteral("i")).superscript, -1);
    EXPECT_EQ(run(QStringLiteral("caps")).traits, std::uint32_t(kTQRichTextSmallCapsTrait));
    // The inner span lies inside the small-caps one, so its "normal" must take away an inherited
    // trait and not just add none.
    EXPECT_EQ(run(QStringLiteral("normal")).traits, 0u);
    const QByteArray rtf = rtfDataWithRichText(runs, QStringLiteral("DejaVu Serif"));
    // The two spaces after \scaps differ: the first ends the control word and the second is text,
    // so the run is " caps " with a space at each end. After \f0 in the second group the one space
    // is the delimiter, and the text is "normal ".
    EXPECT_TRUE(rtf.contains("{\\f0\\scaps  caps }{\\f0 normal }")) << rtf.toStdString();
    // Code in the fixed-pitch family, its font table entry a fixed-pitch one.
    EXPECT_EQ(run(QStringLiteral("fixed")).postScriptName, QStringLiteral("Courier New"));
    // The number follows the order in which families turn up: 0 is the default family passed in, 1
    // DejaVu Sans, 2 Noto Serif and 3 Courier New. Another family placed in the page before the
    // code element would shift it.
    EXPECT_TRUE(rtf.contains("{\\f3\\fmodern Courier New;}")) << rtf.toStdString();
    // Example text as preformatted text is.
    EXPECT_EQ(richTextOfHTML("<xmp>example</xmp>").front().postScriptName, QStringLiteral("Courier New"));
}

// A signed size is a step from HTML's base size 3: +1 is size 4, 14 points, and -1 is size 2, 10
// points. Results outside 1 to 7 go to the nearer end, so 0 gives 8 points and 99 gives 36. With
// the largest int as a step, adding the base in int would overflow, yet the answer must still be
// 36.
TEST(HTMLReading, FontSizesAndStepsPastTheSevenSizesAreTheNearest) {
    struct Case {
        const char* size;
        double points;
    };
    const Case cases[] = {
        {"1", 8},   {"5", 18},  {"7", 36},           {"+1", 14},         {"-1", 10},         {"0", 8},
        {"99", 36}, {"-99", 8}, {"+2147483647", 36}, {"2147483647", 36}, {"-2147483648", 8},
    };
    for (const Case& c : cases) {
        // The QByteArray has to come first: two plain C strings cannot be joined with +.
        const TQRichText runs = richTextOfHTML(QByteArray("<font size=") + c.size + ">x</font>");
        // An ASSERT, as front() needs a run; unlike the EXPECT below, it ends the whole test at
        // the first failure.
        ASSERT_EQ(runs.size(), 1u) << c.size;
        EXPECT_EQ(runs.front().pointSize, c.points) << c.size;
    }
}

// The accepted form is a positive number below 4000 with the unit pt or px, in either case and
// with spaces around it. A bare number, a bare unit, zero, a negative size and other units leave
// the size as it was. Margins, tested further down, do take in and em.
TEST(HTMLReading, AStyledFontSizeIsALengthInPointsOrPixels) {
    // The size of unstyled text is read from a page and not written here, so the refused cases
    // hold whatever the default is.
    const double unsized = richTextOfHTML("<span>x</span>").front().pointSize;
    const struct {
        const char* size;
        double points;  // 0: the size is not taken
    } cases[] = {
        {"16px", 12}, {" 15PT ", 15}, {"3999pt", 3999}, {"2em", 0},    {"1in", 0},
        {"12", 0},    {"0pt", 0},     {"-3pt", 0},      {"4000pt", 0}, {"pt", 0},
    };
    for (const auto& c : cases) {
        // The style is quoted, so the spaces of " 15PT " reach the style parser instead of ending
        // the attribute.
        const TQRichText runs = richTextOfHTML(QByteArray("<span style=\"font-size:") + c.size + "\">x</span>");
        ASSERT_EQ(runs.size(), 1u) << c.size;
        EXPECT_EQ(runs.front().pointSize, c.points > 0 ? c.points : unsized) << c.size;
    }
}

// A paragraph of a page in short: its text (links as [text](address), struck runs as ~text~,
// highlighted ones as ==text==),
// then what it is beside a plain left-to-right paragraph: "list N MARKER", "cell TABLE:ROW:COLUMN",
// "rtl", "page", "center", ...
std::string shown(const TQHTMLParagraph& paragraph) {
    QString text;
    for (const TQHTMLRun& run : paragraph.runs) {
        // The marks nest in a fixed order, struck innermost, then highlight, then link: a run with
        // all three is [==~x~==](address).
        QString look = run.struck ? QStringLiteral("~%1~").arg(run.look.text) : run.look.text;
        if (run.background) look = QStringLiteral("==%1==").arg(look);
        text += run.link.isEmpty() ? look : QStringLiteral("[%1](%2)").arg(look, run.link);
    }
    // Level 0 is outside any list. A later paragraph of an item has an empty marker but keeps its
    // level, so it ends in "list 1 " with the trailing space, which expected texts must include.
    if (paragraph.listLevel > 0)
        text += QStringLiteral(" | list %1 %2").arg(paragraph.listLevel).arg(paragraph.listMarker);
    // Table, row and column count from 0, so a negative table means that the paragraph is in no
    // cell.
    if (paragraph.table >= 0)
        text += QStringLiteral(" | cell %1:%2:%3").arg(paragraph.table).arg(paragraph.row).arg(paragraph.column);
    if (paragraph.rightToLeft) text += QStringLiteral(" | rtl");
    if (paragraph.pageBreakBefore) text += QStringLiteral(" | page");
    if (paragraph.quoteLevel > 0) text += QStringLiteral(" | quote %1").arg(paragraph.quoteLevel);
    // Both values are printed when either is set. arg() writes a double with six significant
    // digits, so 1cm, 72 / 2.54 points, shows as 28.3465.
    if (paragraph.start != 0 || paragraph.firstLine != 0)
        text += QStringLiteral(" | in %1 %2").arg(paragraph.start).arg(paragraph.firstLine);
    // Indexed by the value of TQHTMLAlignment, so the order here must match the enum's. The empty
    // first entry holds the place of natural, which is not printed.
    static const char* const alignments[] = {"", "left", "center", "right", "justified"};
    if (paragraph.alignment != TQHTMLAlignment::natural)
        text += QStringLiteral(" | ") + QLatin1String(alignments[int(paragraph.alignment)]);
    return text.toStdString();
}

// One string for each paragraph, so comparing the vectors checks the number and order of
// paragraphs as well as their content.
std::vector<std::string> shownPage(const QByteArray& html) {
    std::vector<std::string> paragraphs;
    for (const TQHTMLParagraph& paragraph : htmlPageOfData(html).paragraphs) paragraphs.push_back(shown(paragraph));
    return paragraphs;
}

// Some results come from several rules at once. A page break asked for by a div lands on the first
// paragraph that is kept: the empty one is dropped, so "c" carries it and "d" does not. A table
// inside a cell adds no cells of its own but becomes text, its columns parted by tabs. An empty
// cell still gives a paragraph, or the columns after it would shift.
TEST(HTMLReading, APageKeepsItsLinksListsTablesAndDirections) {
    struct Case {
        const char* what;
        QByteArray html;
        // Numbering goes on from the last number given: start=3 gives 3, value=7 then gives 7, and
        // the next item 8. The count is wider than int, since 2147483647 is followed by
        // 2147483648. A list style beats the type attribute and even the element, so a ul styled
        // lower-roman shows "i.".
        std::vector<std::string> paragraphs;
    };
    // In the margin case, 1in is 72 points and the inner 24px adds 18, so "b" starts at 90 and
    // inherits the first line's -36. 2em comes to 24, a 10% margin adds nothing, and the margin of
    // an inline span does not count.
    const Case cases[] = {
        {"a link, the spaces around it outside",
         "<p>see <a href=\"https://example.org/a?b=1\">the page</a> now</p>",
         {"see [the page](https://example.org/a?b=1) now"}},
        {"two levels of bullets",
         "<ul><li>one<ul><li>inner</li></ul></li><li>two</li></ul>",
         {"one | list 1 \u2022", "inner | list 2 \u25E6", "two | list 1 \u2022"}},
        {"numbers from start and value",
         "<ol start=3><li>c<li value=7>g<li>h</ol><p>after</p>",
         {"c | list 1 3.", "g | list 1 7.", "h | list 1 8.", "after"}},
        {"numbers past the largest int go on counting",
         "<ol><li value=2147483647>a<li>b</ol>",
         {"a | list 1 2147483647.", "b | list 1 2147483648."}},
        {"list types by attribute, letters and numerals of both cases",
         "<ol type=a><li>x<li>y</ol><ol type=I start=4><li>z</ol><ol type=i><li>w</ol><ul type=square><li>s</ul>",
         {"x | list 1 a.", "y | list 1 b.", "z | list 1 IV.", "w | list 1 i.", "s | list 1 \u25AA"}},
        {"list types by style, over the attribute",
         "<ol type=1 style=\"list-style-type: upper-alpha\"><li>x<li>y</ol>"
         "<ul style=\"list-style: circle inside\"><li>c</ul><ul style=\"list-style-type: lower-roman\"><li>r</ul>",
         {"x | list 1 A.", "y | list 1 B.", "c | list 1 \u25E6", "r | list 1 i."}},
        {"a second paragraph of an item has no marker",
         "<ul><li><p>first</p><p>more</p></li></ul>",
         {"first | list 1 \u2022", "more | list 1 "}},
        {"a 2 x 2 table, an empty cell kept",
         "<table><tr><td>A1<td></tr><tr><th>A2</th><td>B2</td></tr></table>",
         {"A1 | cell 0:0:0", " | cell 0:0:1", "A2 | cell 0:1:0", "B2 | cell 0:1:1"}},
        {"a table in a cell is its text",
         "<table><tr><td><table><tr><td>x</td><td>y</td></tr></table></td></tr></table>",
         {"x\ty | cell 0:0:0"}},
        {"two tables counted apart",
         "<table><tr><td>a</td></tr></table><p>between</p><table><tr><td>b</td></tr></table>",
         {"a | cell 0:0:0", "between", "b | cell 1:0:0"}},
        {"direction by attribute, inherited and by style",
         "<div dir=\"rtl\"><p>\xD7\xA9</p><p dir=\"ltr\">x</p></div><p style=\"direction: rtl\">y</p>",
         {"\xD7\xA9 | rtl", "x", "y | rtl"}},
        {"a block that starts a page, its first paragraph the one kept",
         "<p>a</p><p style=\"page-break-before: always\">b</p><div style=\"break-before: page\"><p></p><p>c</p>"
         "<p>d</p></div><p style=\"page-break-before: auto\">e</p>",
         {"a", "b | page", "c | page", "d", "e"}},
        {"quotations and definitions further in, a list in one further still",
         "<blockquote><p>q</p><blockquote>qq</blockquote><ul><li>i</ul></blockquote><p>out</p>"
         "<dl><dt>term</dt><dd>definition</dd></dl><p>after</p>",
         {"q | quote 1", "qq | quote 2", "i | list 1 \u2022 | quote 1", "out", "term", "definition | quote 1",
          "after"}},
        {"margins of the blocks added up, the first line's indent inherited",
         "<div style=\"margin-left: 1in; text-indent: -0.5in\"><p>a</p><p style=\"margin: 0 0 0 24px\">b</p></div>"
         "<p style=\"margin: 6pt 2em\">c</p><p style=\"margin-left: 10%; text-indent: 1cm\">d</p>"
         "<p><span style=\"margin-left: 1in\">e</span></p>",
         {"a | in 72 -36", "b | in 90 -36", "c | in 24 0", "d | in 0 28.3465", "e"}},
        {"lines through",
         "<p>a <s>b</s>, <del>c</del>, <strike>d</strike>, <span style=\"text-decoration: line-through\">e</span>, "
         "<a href=\"https://example.org\"><del>f</del></a></p>",
         {"a ~b~, ~c~, ~d~, ~e~, [~f~](https://example.org)"}},
        {"a space between elements is not the struck, highlighted or underlined run's after it",
         "<p><i>a</i> <s>b</s> <b>c</b> <mark>d</mark></p>",
         {"a ~b~ c ==d=="}},
        {"highlights of inline elements, not of blocks",
         "<p>a <mark>b</mark>, <span style=\"background-color: #00ff00\">c</span>, <mark><span style=\"background: "
         "transparent\">d</span></mark></p><div style=\"background: red\">e</div>",
         {"a ==b==, ==c==, d", "e"}},
        {"alignment",
         "<p align=center>c</p><p style=\"text-align: justify\">j</p><center>m</center>",
         {"c | center", "j | justified", "m | center"}},
    };
    for (const Case& c : cases) EXPECT_EQ(shownPage(c.html), c.paragraphs) << c.what;
    // Written for the RTF reader, a struck run's group strikes it through, a highlighted one's
    // highlights it.
    EXPECT_TRUE(rtfDataWithHTMLPage(htmlPageOfData("<p><s>x</s></p>"), QStringLiteral("DejaVu Serif"))
                    .contains("{\\f0\\strike x}"));
    // The mark element names no colour here, and yellow is what gets written. The lone semicolon
    // that opens the colour table is entry 0, the automatic colour, so yellow is entry 1 and the
    // run says \highlight1.
    const QByteArray marked =
        rtfDataWithHTMLPage(htmlPageOfData("<p><mark>x</mark></p>"), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(marked.contains("{\\colortbl;\\red255\\green255\\blue0;}") && marked.contains("{\\f0\\highlight1 x}"))
        << marked.toStdString();
}

TEST(HTMLReading, ThePagesInformationFromItsHead) {
    // The title goes through the same clean-up as body text: spaces trimmed and collapsed,
    // entities decoded. "Author" is written with a capital to show that meta names match in either
    // case.
    const TQHTMLPage page =
        htmlPageOfData("<html><head><title> A  &amp; B </title><meta name=\"Author\" content=\"Dana Levi\">"
                       "<meta name=\"keywords\" content=\"x, y\"><meta name=\"description\" content=\"About\">"
                       "<meta name=\"subject\" content=\"Tests\"></head><body><p>text</p></body></html>");
    EXPECT_EQ(page.information.title, QStringLiteral("A & B"));
    EXPECT_EQ(page.information.author, QStringLiteral("Dana Levi"));
    EXPECT_EQ(page.information.keywords, QStringLiteral("x, y"));
    EXPECT_EQ(page.information.comment, QStringLiteral("About"));
    EXPECT_EQ(page.information.subject, QStringLiteral("Tests"));
    // Exactly one paragraph: the title must not turn up as text of the page too.
    ASSERT_EQ(page.paragraphs.size(), 1u);
    // Written as the RTF information group, which the RTF reader skips.
    const QByteArray rtf = rtfDataWithHTMLPage(page, QStringLiteral("DejaVu Serif"));
    // The group has its own order, subject before keywords, whatever the order of the meta
    // elements. The text compared stops after the keywords, so the form of what follows is left
    // open.
    EXPECT_TRUE(rtf.contains("{\\info{\\title A & B}{\\author Dana Levi}{\\subject Tests}{\\keywords x, y}"))
        << rtf.toStdString();
}

// A page names local files and devices for its style sheets and pictures: the text is read and
// nothing they name. 100,000 unclosed scripts take the rest of the page, read in one pass.
TEST(HTMLReading, OutsideResourcesAreNotReadAndUnclosedScriptsEndThePage) {
    // /dev/zero has no end, so a reader that opened it would not come back with a result; that the
    // test finishes is part of what it checks.
    const QByteArray linked = "<html><head><link rel=stylesheet href=\"/dev/zero\">"
                              "<style>@import url(file:///dev/zero); p { background: url(/dev/zero) }</style></head>"
                              "<body><p style=\"background-image: url(/dev/zero)\">kept<img src=\"/dev/zero\">"
                              "<img src=\"file:///etc/passwd\"></p></body></html>";
    EXPECT_EQ(textOf(richTextOfHTML(linked)), QStringLiteral("kept"));
    // Nine bytes repeated 100,000 times make 900,000. Looking for the missing end tag anew from
    // each script would pass over some 45 billion bytes, so a slow reading shows up as a test that
    // seems to hang.
    const QByteArray scripts = "<p>start</p>" + QByteArray("<script>x").repeated(100'000);
    EXPECT_EQ(textOf(richTextOfHTML(scripts)), QStringLiteral("start"));
}

TEST(HTMLReading, DeepNestingKeepsNoLookPerElement) {
    // Unclosed tags far past the elements whose look is kept apart, the text kept.
    QByteArray html;
    // Nothing closes these elements, so all 20,000 are open at once when the text arrives.
    for (int i = 0; i < 20000; ++i) html += "<b>";
    html += "deep";
    const TQRichText runs = richTextOfHTML(html);
    // Only the text is compared: the look at such a depth is not promised.
    EXPECT_EQ(textOf(runs), QStringLiteral("deep"));
}

}  // namespace
}  // namespace kavrit
