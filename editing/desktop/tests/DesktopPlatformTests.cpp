// The editing platform of programs with windows: the system clipboard under the program's MIME
// types, the general pasteboard once it is bound, and pasted HTML.

#include "editing/desktop/EditingDesktop.h"
#include "editing/desktop/TQClipboardPasteboard.h"
#include "editing/desktop/TQPastedHTML.h"

#include "editing/TQEditingPlatform.h"

#include "editing/tests/EditingTestSupport.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"
#include "model/styles/TQCharacterFont.h"
#include "model/vocabulary/TQEnum.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

namespace kavrit::editing_test {
namespace {

// The clipboard needs a QGuiApplication; the test programs start without one.
void guiApplication() {
    static int argc = 1;
    static char name[] = "editing_desktop_tests";
    static char* argv[] = {name, nullptr};
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) new QGuiApplication(argc, argv);
}

TEST(ClipboardPasteboard, CarriesTheProgramsTypesUnderMimeTypes) {
    guiApplication();
    TQClipboardPasteboard clipboard;
    clipboard.startAdd();
    clipboard.addData("xml", kTQKavritAttributedStringPasteboardType);
    clipboard.addData({}, kTQSmartPastePasteboardType);
    clipboard.addString(QStringLiteral("שלום abc"), kTQStringPasteboardType);
    clipboard.endAdd();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(QStringLiteral("application/x-kavrit-attributed-string-xml")), "xml");
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-kavrit-smart-paste")));
    EXPECT_EQ(data->text(), QStringLiteral("שלום abc"));
    EXPECT_TRUE(clipboard.hasType(kTQSmartPastePasteboardType)) << "empty data is still there";

    // Another program's RTF under its other MIME name reads as RTF.
    auto other = std::make_unique<QMimeData>();
    other->setData(QStringLiteral("application/rtf"), "{\\rtf1 x}");
    QGuiApplication::clipboard()->setMimeData(other.release());
    EXPECT_EQ(clipboard.availableTypeFromArray({kTQKavritAttributedStringPasteboardType, kTQRTFPasteboardType}),
              kTQRTFPasteboardType);
    EXPECT_EQ(clipboard.dataForType(kTQRTFPasteboardType), "{\\rtf1 x}");
    clipboard.clear();
    EXPECT_TRUE(clipboard.availableTypeFromArray({kTQRTFPasteboardType, kTQStringPasteboardType}).isEmpty());
}

TEST(PastedHTML, LoadsNothingAndDropsActiveContent) {
    guiApplication();
    const QByteArray rtf = TQRTFDataWithPastedHTML(QStringLiteral(
        "<html><head><link rel=stylesheet href=\"file:///etc/passwd\"><script>alert('x')</script></head><body>"
        "<p>kept<img src=\"https://example.invalid/a.png\"><img src=\"file:///etc/hostname\"></p>"
        "<iframe src=\"https://example.invalid\">frame</iframe><object data=\"x.swf\">object</object>"
        "<form action=\"https://example.invalid\"><input value=\"input\"><textarea>area</textarea>form text</form>"
        "</body></html>"));
    EXPECT_TRUE(rtf.contains("kept"));
    EXPECT_TRUE(rtf.contains("form text")) << "a form's text stays, its controls go";
    for (const char* dropped : {"alert", "frame", "object", "input", "area", "passwd", "\\u-4"})
        EXPECT_FALSE(rtf.contains(dropped)) << dropped;
}

// Active elements that are not closed take the rest of the text with them, as in a browser; names
// that only begin like one are kept. 100,000 unclosed scripts (a search to the end for each held
// the main thread for minutes) read in one pass: bench/BombBench.
TEST(PastedHTML, UnclosedActiveElementsTakeTheRest) {
    guiApplication();
    struct Case {
        const char* html;
        const char* kept;
        const char* dropped;
    };
    const Case cases[] = {
        {"<p>before</p><script>var hidden = 1;<p>after</p>", "before", "hidden"},
        {"<p>before<STYLE type=text/css>p { color: red }</p><p>after", "before", "color"},
        {"<p>a<script>x</scriptx>still script</script>b</p>", "ab", "still"},
        {"<p>one<scripts>two</scripts></p>", "onetwo", "scripts"},
        {"<p>kept</p><script", "kept", "script"},
    };
    for (const Case& c : cases) {
        const QByteArray rtf = TQRTFDataWithPastedHTML(QString::fromLatin1(c.html));
        EXPECT_TRUE(rtf.contains(c.kept)) << c.html << " -> " << rtf.constData();
        EXPECT_FALSE(rtf.contains(c.dropped)) << c.html << " -> " << rtf.constData();
    }
    const QByteArray many =
        TQRTFDataWithPastedHTML(QStringLiteral("<p>start</p>") + QStringLiteral("<script>x").repeated(100'000));
    EXPECT_TRUE(many.contains("start"));
    EXPECT_FALSE(many.contains("x}"));
}

class DesktopPaste : public EditorFixture {
protected:
    DesktopPaste() { guiApplication(); }
    const ScopedHook<const TQEditingPlatform*> platform{TQEditingPlatformHook(), &TQDesktopEditingPlatform()};

    int directionAt(std::uint64_t offset) const {
        const auto* e = string->attributesAtIndex(offset)->valueForKey<TQEnum>(xml_direction);
        return e ? e->value() : -1;
    }
    bool isBoldAt(std::uint64_t offset) const {
        const auto* font = string->attributesAtIndex(offset)->valueForKey<TQCharacterFont>(kCharacterMainFontKey);
        return font && TQCharacterFont::faceNameToGenericFaceName(font->face().value_or(QString())).contains(u"Bold");
    }
};

TEST_F(DesktopPaste, CopyAndPasteGoThroughTheSystemClipboard) {
    setText(QStringLiteral("alpha beta"));
    editor.setSelectedRange({0, 5});
    editor.copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-kavrit-attributed-string-xml")));
    EXPECT_EQ(data->text(), u"alpha");

    auto other = std::make_unique<QMimeData>();
    other->setText(QStringLiteral("gamma "));
    QGuiApplication::clipboard()->setMimeData(other.release());
    editor.setSelectedRange({6, 0});
    EXPECT_TRUE(editor.paste());
    EXPECT_EQ(plain(), u"alpha gamma beta");
}

// Other programs read plain text with LF line ends; the program's own type keeps the model's CR.
// Their text pastes as paragraphs whichever line end it has.
TEST_F(DesktopPaste, PlainTextEndsParagraphsWithLFAndAnyLineEndPastesAsParagraphs) {
    setText(QStringLiteral("one\rtwo\rthree"));
    editor.setSelectedRange({0, 13});
    editor.copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), u"one\ntwo\nthree");
    EXPECT_EQ(data->data(QStringLiteral("text/plain")), "one\ntwo\nthree");
    const Ref<const AttributedString> native =
        TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(
            data->data(QStringLiteral("application/x-kavrit-attributed-string-xml")), nullptr, true);
    ASSERT_TRUE(native);
    EXPECT_TRUE(native->string().startsWith(u"one\rtwo\rthree")) << native->string().toStdString();

    for (const char* text : {"a\nb\n", "a\r\nb\r\n", "a\rb\r"}) {
        auto other = std::make_unique<QMimeData>();
        other->setText(QString::fromLatin1(text));
        QGuiApplication::clipboard()->setMimeData(other.release());
        setText(QString());
        EXPECT_TRUE(editor.paste()) << text;
        EXPECT_EQ(plain(), u"a\rb\r") << QByteArray(text).toPercentEncoding().constData();
    }
}

// Tables nested past the reader's depth are read as lines of their cells, so that 10,000 of them
// (half a minute in the document's HTML reader) paste in time linear in the text
// (bench/BombBench): no cell's text is lost.
TEST_F(DesktopPaste, DeeplyNestedTablesPasteEveryCellsText) {
    const auto nested = [](int depth, const QString& inner) {
        return QStringLiteral("<table><tr><td>a</td><td>").repeated(depth) + inner +
               QStringLiteral("</td></tr></table>").repeated(depth);
    };
    const struct {
        int depth;
        QString inner;
    } cases[] = {{3, QStringLiteral("inner")},
                 {100, QStringLiteral("<table><tr><td>x</td><td>y</td></tr><tr><td>z</td></tr></table>")},
                 {10'000, QStringLiteral("inner")}};
    for (const auto& c : cases) {
        auto html = std::make_unique<QMimeData>();
        html->setHtml(nested(c.depth, c.inner));
        QGuiApplication::clipboard()->setMimeData(html.release());
        setText(QString());
        ASSERT_TRUE(editor.paste()) << c.depth;
        const QString text = plain();
        EXPECT_EQ(text.count(u'a'), c.depth) << c.depth;
        // A line for each row, none for a table's end.
        EXPECT_LE(text.count(QChar(0x2028)), c.depth + 1) << c.depth;
        if (c.depth == 100) {
            // The innermost rows, past the depth, are lines of their cells.
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("x\\s+y\u2028\\s*z"))))
                << text.right(40).toStdString();
        } else {
            EXPECT_TRUE(text.contains(QStringLiteral("inner")));
        }
    }
}

TEST_F(DesktopPaste, HTMLKeepsDirectionEmphasisListsAndTableRows) {
    const QString hebrew = QStringLiteral("שלום");
    auto html = std::make_unique<QMimeData>();
    html->setHtml(QStringLiteral("<html><body><p dir=\"rtl\">") + hebrew +
                  QStringLiteral("</p><p><b>bold</b> text</p><ul><li>item</li></ul>"
                                 "<table><tr><td>a</td><td>b</td></tr></table></body></html>"));
    html->setText(QStringLiteral("plain"));
    QGuiApplication::clipboard()->setMimeData(html.release());
    setText(QString());
    EXPECT_TRUE(editor.paste());
    EXPECT_EQ(plain(), hebrew + QStringLiteral("\rbold text\r\u2022\titem\ra\tb"));
    EXPECT_EQ(directionAt(0), 1);
    EXPECT_NE(directionAt(5), 1);
    EXPECT_TRUE(isBoldAt(5));
    EXPECT_FALSE(isBoldAt(10));
}

}  // namespace
}  // namespace kavrit::editing_test
