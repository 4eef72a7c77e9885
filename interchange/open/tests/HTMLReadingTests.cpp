// HTML read as rich text: the text a browser shows, with its paragraphs, and the look of its runs.

#include "interchange/open/TQHTMLReading.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

QString textOf(const TQRichText& runs) {
    QString text;
    for (const TQRichTextRun& run : runs) text += run.text;
    return text;
}

TEST(HTMLReading, TheTextABrowserShowsWithItsParagraphs) {
    struct Case {
        const char* what;
        QByteArray html;
        QString text;
    };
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
        {"entities", "<p>&lt;&amp;&gt; &quot;&#65;&#x42;&eacute;&hellip;&nbsp;&unknown; &</p>",
         QStringLiteral(u"<&> \"AB\u00E9\u2026\u00A0&unknown; &")},
        {"a lone less-than sign", "<p>1 < 2</p>", QStringLiteral("1 < 2")},
        {"UTF-8", "<p>\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</p>", QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD")},
        {"Windows Latin 1 when not UTF-8", "<p>caf\xE9</p>", QStringLiteral(u"caf\u00E9")},
        {"nothing", "", QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(textOf(richTextOfHTML(c.html)), c.text) << c.what;
}

TEST(HTMLReading, RunsKeepTheirLook) {
    const TQRichText runs = richTextOfHTML(
        "<p>plain <b>bold <i>both</i></b> <u>under</u> <font face=\"DejaVu Sans, sans\" size=5 color=#ff0000>font"
        "</font> <span style=\"font-weight: 700; font-size: 16px; color: rgb(0, 0, 255); font-family: 'Noto "
        "Serif'\">styled</span> x<sup>2</sup><sub>i</sub></p>");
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
    const TQRichTextRun& font = run(QStringLiteral("font"));
    EXPECT_EQ(font.postScriptName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pointSize, 18);
    ASSERT_TRUE(font.foregroundColor);
    EXPECT_EQ(font.foregroundColor->rgba().Red, 1);
    const TQRichTextRun& styled = run(QStringLiteral("styled"));
    EXPECT_EQ(styled.traits, std::uint32_t(kTQRichTextBoldTrait));
    EXPECT_EQ(styled.pointSize, 12);
    EXPECT_EQ(styled.postScriptName, QStringLiteral("Noto Serif"));
    ASSERT_TRUE(styled.foregroundColor);
    EXPECT_EQ(styled.foregroundColor->rgba().Blue, 1);
    EXPECT_EQ(run(QStringLiteral("2")).superscript, 1);
    EXPECT_EQ(run(QStringLiteral("i")).superscript, -1);
}

TEST(HTMLReading, DeepNestingKeepsNoLookPerElement) {
    // Unclosed tags far past the elements whose look is kept apart, the text kept.
    QByteArray html;
    for (int i = 0; i < 20000; ++i) html += "<b>";
    html += "deep";
    const TQRichText runs = richTextOfHTML(html);
    EXPECT_EQ(textOf(runs), QStringLiteral("deep"));
}

}  // namespace
}  // namespace kavrit
