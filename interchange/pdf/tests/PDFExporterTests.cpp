// PDF export: the outline tree in both modes, read back with qpdf, each item landing on its
// heading's line, the media boxes (a missing page gets the paper size) and the annotations pane.
// The same bytes from pages drawn while the flow lays them out (TQStreamedPDFPages).

#include "interchange/pdf/TQKavritPDFExporter.h"
#include "interchange/pdf/TQPDFExportSources.h"
#include "interchange/pdf/TQStreamedPDFPages.h"
#include "interchange/text/TQDocumentVariables.h"

#include "maps/TQDocumentFlow.h"
#include "maps/TQXRefMapConcrete.h"

#include "layout/TQPageMap.h"

#include "strikes/TQRenderOptions.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace kavrit {
namespace {

// Builds small documents in memory, lays them out on A4, exports them as PDFs and reads the files
// back through command-line tools. A list of items becomes a text model and a settled flow; the
// flow's pages and the model then feed an exporter through the container and document sources,
// which must stay alive while it exports. The streaming tests flow the same model a second time
// with the stream as page sink and compare its bytes with those of the whole export. There the
// order matters: stream options first, then the flow, then the settled maps, then finish.
QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    // Only standard output comes back. A tool that does not start or reports an error shows up as
    // an empty or short string in the caller's expectations; a caller that needs the exit code
    // runs its own QProcess.
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Looks the tools up on the PATH, so that a machine without them skips the reading tests rather
// than failing them. The StreamedPDF tests do not ask this: they compare bytes and need no tool.
bool toolsMissing() {
    for (const char* tool : {"qpdf", "pdfinfo", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return true;
    return false;
}

// One item of the document: a heading of a flow spec, a bookmark or a paragraph (in the body's
// font and direction unless it names its own; a link's paragraph is one hyperlink showing the text).
struct Item {
    // The kind decides what the other fields mean. spec is read for headings only; text is a
    // heading's title, a bookmark's target ID, a comment's content, a link's shown text or a
    // paragraph's words; family, rtl and justified are read for paragraphs and links only.
    enum Kind { heading, bookmark, paragraph, comment, link } kind;
    TQAutotitleFlowSpec spec{};
    QString text;
    QString family{};
    bool rtl = false;
    bool justified = false;
};

// The body attributes in the item's font, direction and alignment.
Ref<const Dictionary> paragraphAttributes(const Dictionary& body, const Item& item) {
    // Without a family the body's own attributes are returned, so rtl and justified have no effect
    // unless the item also names a font.
    if (item.family.isEmpty()) return Ref<const Dictionary>(&body);
    auto style = Dictionary::make();
    style->setObjectForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(item.justified ? 3 : 0)), xml_alignment);
    // The body attributes are shared by the other runs of the document, so the item's changes go
    // into a copy. Alignment travels inside the paragraph style, while direction is an attribute
    // of the text itself.
    auto d = makeRef<Dictionary>(body);
    d->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(item.family, QStringLiteral("Regular"), 12,
                                                                         TQColorValue::blackColor()),
                       kCharacterStyleKey);
    d->setObjectForKey(TQParagraphStyle::make(QStringLiteral("own"), QStringLiteral("TQPS-own"), {}, style.get()),
                       xml_paragraph_style);
    d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(item.rtl)), xml_direction);
    return d;
}

// A document of headings, tag-flow headings ("Figures" at level 0, "Tables" at level 1) and
// bookmarks, laid out on A4.
struct Document {
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("PDF"));
    Ref<TQAutotitleSetup> setup;
    // The flow is built from the model and the page map, which are declared before it and so
    // destroyed after it. The streaming tests build further flows over this same model, so a
    // Document has to outlive them.
    Ref<TQTextModel> model;
    TQPageMap pageMap;
    std::unique_ptr<TQDocumentFlow> flow;
    TQPlannedPages pages;
    TQDocumentInfoVariableProvider variables{nullptr};

    explicit Document(const std::vector<Item>& items) {
        // Each level gets its structure flow at index 0; the two tag flows are then added at index
        // 1 of their levels. A spec is therefore {level, index}: {2, 0} is a structure heading of
        // the third level, {0, 1} a heading of "Figures" and {1, 1} one of "Tables".
        std::vector<TQAutotitleFlows> levels;
        for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level)
            levels.push_back({makeRef<TQAutotitleFlow>(QStringLiteral("Level %1").arg(level), styleSet.get(), level)});
        levels[0].push_back(makeRef<TQAutotitleFlow>(QStringLiteral("Figures"), styleSet.get(), 0));
        levels[1].push_back(makeRef<TQAutotitleFlow>(QStringLiteral("Tables"), styleSet.get(), 1));
        setup = makeRef<TQAutotitleSetup>(std::move(levels), QStringLiteral("test"), false);
        auto base = Dictionary::make();
        base->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(QStringLiteral("DejaVu Sans"),
                                                                                QStringLiteral("Book"), 12,
                                                                                TQColorValue::blackColor()),
                              kCharacterStyleKey);
        base->setObjectForKey(TQParagraphStyle::make(QStringLiteral("body"), QStringLiteral("TQPS-body"), {}, nullptr),
                              xml_paragraph_style);
        base->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
        const Ref<const Dictionary> attributes = base;
        AttributedString text;
        for (const Item& item : items) {
            if (item.kind == Item::heading) {
                const Ref<const TQAutotitleFlow> flowOfSpec = setup->autotitleFlowForSpec(item.spec);
                // The title is first compiled in the flow's regular format, then wrapped in an
                // autotitle for the spec, and only the autotitle's model string goes into the
                // text. The flow must therefore exist in the setup before its headings are made.
                const Ref<AttributedString> title = TQAutotitle::compileAttributedTitleWithOptionalInitialString(
                    item.text, flowOfSpec->regularFormat().get(), *attributes);
                const auto autotitle = TQAutotitle::autotitleWithFlowSpec(item.spec, *title);
                text.appendAttributedString(
                    *autotitle->modelStringWithPrefix(*attributes, nullptr, 0, 0, true, nullptr));
            } else if (item.kind == Item::bookmark) {
                // The bookmark is an attribute of a single placeholder character, which gives it
                // one exact location; the "mark" that follows is plain text. The item's text is
                // only the target ID, so "mark-1" is found in the outline but not among the words
                // of the page.
                auto d = makeRef<Dictionary>(*attributes);
                d->setObjectForKey(TQBookmark::bookmarkWithTargetID(item.text), kInlineBookmarkKey);
                text.appendAttributedString(
                    AttributedString(QString(QChar(TQBookmarkCharacter)), Ref<const Dictionary>(d)));
                text.appendAttributedString(AttributedString(QStringLiteral("mark\r"), attributes));
            } else if (item.kind == Item::comment) {
                // A paragraph commented with the item's text.
                const auto author = TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(
                    QStringLiteral("Ann"), nullptr, 7, true);
                // The annotation covers "Commented words" and not the paragraph end, which is
                // appended with the plain attributes. The item's own text lives only in the
                // annotation's content, so it can be read from a page only when the comments are
                // drawn.
                auto d = makeRef<Dictionary>(*attributes);
                d->setObjectForKey(
                    makeRef<Set>(Set{TQAnnotation::annotationWithAuthorTimeStampContent(
                        author, 0, AttributedString(item.text + QChar(TQEndOfTextCharacter), attributes))}),
                    kAnnotationsKey);
                text.appendAttributedString(
                    AttributedString(QStringLiteral("Commented words"), Ref<const Dictionary>(d)));
                text.appendAttributedString(AttributedString(QStringLiteral("\r"), attributes));
            } else if (item.kind == Item::link) {
                // The link's shown text, its model string and the paragraph end after it all take
                // the same attributes, so the whole paragraph is set in one font and direction.
                const Ref<const Dictionary> own = paragraphAttributes(*attributes, item);
                const auto link = TQHyperlink::hyperlinkWithDisplayText(AttributedString(item.text, own),
                                                                        QStringLiteral("https://example.com/"));
                text.appendAttributedString(*link->modelString(*own));
                text.appendAttributedString(AttributedString(QStringLiteral("\r"), own));
            } else {
                text.appendAttributedString(
                    AttributedString(item.text + u'\r', paragraphAttributes(*attributes, item)));
            }
        }
        // One end-of-text character closes the whole text, after the last item; a comment's
        // content above carries one of its own.
        text.appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter)), attributes));
        const auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{}, TQFloat::floatWithNumber(60),
                                                              TQBool::yes(), TQBool::no(), nullptr, nullptr);
        model = makeRef<TQTextModel>(text, container, setup, styleSet, nullptr, nullptr, TQIndexList{}, nullptr, 0);
        // 595 x 842 points is A4 in portrait. The tests rely on these numbers, both for the page
        // sizes they expect and for turning heights measured from the bottom of a page into
        // heights from its top.
        pageMap.setPaperSize({595, 842}, false);
        flow = std::make_unique<TQDocumentFlow>(*model, pageMap);
        flow->flowOwner().setVariableProvider(&variables);
        pages = flow->flowUntilSettled();
    }

    // The exporter is given addresses, so the container, the document source and this Document
    // with its flow's maps must live until the export is over. The paper size differs from the
    // flow's 595 x 842 pages: a 612 x 792 page in the file can then only stand for one the
    // container did not give.
    void configure(TQKavritPDFExporter& exporter, TQRenderedPageContainer& container,
                   const TQPDFExportDocumentModel& document) {
        exporter.setRenderedPageContainer(&container);
        exporter.setDocumentModel(&document);
        exporter.setPaperSize({612, 792});
        exporter.setAutotitleMap(&flow->documentAutotitleMap());
        exporter.setBookmarksMap(&flow->xrefMap()->bookmarksMap());
    }
};

// One run of text without a paragraph end, which the item adds. Each repeat has 8 words and 47
// characters, so filler(400) is a single paragraph of 3200 words, long enough to run over several
// pages.
QString filler(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QStringLiteral("Filler words fill the lines of this paragraph. ");
    return s;
}

// The order of the items fixes the expected outlines, and the two long fillers spread the headings
// over more than one page. Each heading title is one word that no other item uses, because the
// tests find a heading by the last word of its caption.
std::vector<Item> sample() {
    return {
        {Item::heading, {0, 0}, QStringLiteral("Alpha")},
        {Item::comment, {}, QStringLiteral("Zebraquote")},
        {Item::paragraph, {}, filler(80)},
        {Item::heading, {1, 0}, QStringLiteral("Beta")},
        {Item::heading, {0, 1}, QStringLiteral("Figone")},
        {Item::bookmark, {}, QStringLiteral("mark-1")},
        {Item::heading, {2, 0}, QStringLiteral("Gamma")},
        {Item::paragraph, {}, filler(120)},
        {Item::heading, {1, 1}, QStringLiteral("Tabone")},
        {Item::heading, {1, 0}, QStringLiteral("Delta")},
        {Item::bookmark, {}, QStringLiteral("mark-2")},
        {Item::heading, {0, 0}, QStringLiteral("Epsilon")},
        {Item::paragraph, {}, filler(5)},
    };
}

// The outline as text: "title(children)" joined by ", "; the leaves' title words only.
QString shape(const QJsonArray& items) {
    QStringList parts;
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        QString title = o.value(QStringLiteral("title")).toString();
        // A heading's caption carries its number: keep the title word.
        const QStringList words = title.split(u' ', Qt::SkipEmptyParts);
        // The branch titles are kept whole. Any other title is cut to its last word, which drops a
        // heading's number and leaves a bookmark such as "mark-1" as it is, since it has no space.
        if (!words.isEmpty() && !title.startsWith(QStringLiteral("Structure")) &&
            title != QStringLiteral("Bookmarks") && title != QStringLiteral("Figures") &&
            title != QStringLiteral("Tables"))
            title = words.last();
        const QJsonArray kids = o.value(QStringLiteral("kids")).toArray();
        // Children are written in brackets by the same function: an item Beta with the children
        // Figone and mark-1 gives "Beta(Figone, mark-1)".
        parts << (kids.isEmpty() ? title : title + u'(' + shape(kids) + u')');
    }
    return parts.join(QStringLiteral(", "));
}

// Output that cannot be parsed as JSON gives an empty array, the same answer as a PDF without an
// outline. A test that expects no outline needs a second sign of it.
QJsonArray outlines(const QString& pdf) {
    const QJsonDocument json = QJsonDocument::fromJson(
        run(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), pdf}).toUtf8());
    return json.object().value(QStringLiteral("outlines")).toArray();
}

TEST(PDFExport, OutlineHoldsStructureFlowBranchesAndBookmarks) {
    if (toolsMissing()) GTEST_SKIP() << "poppler or qpdf missing";
    Document doc(sample());
    // With separate streams each tag flow and the bookmarks get a branch of their own beside the
    // structure. Without them, tag headings and bookmarks hang under the structure heading they
    // follow: Figone and mark-1 come after Beta, so both become its children before Gamma, and
    // Tabone comes after Gamma, so it lands under Gamma although its own level is 1.
    const struct {
        TQPDFExportOptions options;
        const char* expected;
    } cases[] = {
        {{.seperateTagStreams = true},
         "Structure(Alpha(Beta(Gamma), Delta), Epsilon), Figures(Figone), Tables(Tabone), Bookmarks(mark-1, mark-2)"},
        {{.seperateTagStreams = false},
         "Structure(Alpha(Beta(Figone, mark-1, Gamma(Tabone)), Delta(mark-2)), Epsilon)"},
        {{.includeBookmarks = false, .seperateTagStreams = true},
         "Structure(Alpha(Beta(Gamma), Delta), Epsilon), Figures(Figone), Tables(Tabone)"},
        {{.includeBookmarks = false, .seperateTagStreams = false},
         "Structure(Alpha(Beta(Figone, Gamma(Tabone)), Delta), Epsilon)"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        TQPlannedPagesContainer container(doc.pages);
        TQTextModelPDFDocument document(*doc.model);
        TQKavritPDFExporter exporter;
        doc.configure(exporter, container, document);
        exporter.setOptions(c.options);
        // Every case writes to the same path, so its outline has to be read before the next case
        // replaces the file.
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        Error error;
        ASSERT_TRUE(exporter.exportPDFToPath(pdf, &error)) << error.text().toStdString();
        EXPECT_EQ(shape(outlines(pdf)).toStdString(), c.expected);
    }
}

// Each heading's item leads to the top of the line that shows it: the word's box, as pdftotext
// finds it on the destination's page, starts at most a line below the destination.
TEST(PDFExport, OutlineItemsLandOnTheirHeadingsLines) {
    if (toolsMissing()) GTEST_SKIP() << "poppler or qpdf missing";
    Document doc(sample());
    TQPlannedPagesContainer container(doc.pages);
    TQTextModelPDFDocument document(*doc.model);
    TQKavritPDFExporter exporter;
    doc.configure(exporter, container, document);
    exporter.setOptions({.seperateTagStreams = true});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dest.pdf"));
    ASSERT_TRUE(exporter.exportPDFToPath(pdf));
    // With a single page every destination would lead to the same page, and a wrong page number
    // could go unnoticed.
    ASSERT_GE(doc.pages.size(), 2u) << "headings on more than one page";

    const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Per page (from 1), the top (from the top edge) of each word's box.
    std::vector<std::map<QString, double>> words;
    // The piece before the first "<page " is the head of the output and is dropped, so that entry
    // 0 of words belongs to page 1.
    for (const QString& page : boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        std::map<QString, double>& tops = words.emplace_back();
        static const QRegularExpression word(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>([^<]+)</word>"));
        for (auto m = word.globalMatch(page); m.hasNext();) {
            const auto match = m.next();
            // emplace keeps the first box of a word on its page and ignores later ones. That suits
            // the heading words, which occur once; for the filler's words only the topmost reading
            // is kept.
            tops.emplace(match.captured(2), match.captured(1).toDouble());
        }
    }
    std::uint64_t checked = 0;
    std::function<void(const QJsonArray&)> visit = [&](const QJsonArray& items) {
        for (const QJsonValue& v : items) {
            const QJsonObject o = v.toObject();
            const QString title = o.value(QStringLiteral("title")).toString();
            // value(0) answers an empty string for an empty list, so last() is never called on a
            // title without words.
            const QString last = title.split(u' ', Qt::SkipEmptyParts).value(0).isEmpty()
                                     ? QString()
                                     : title.split(u' ', Qt::SkipEmptyParts).last();
            // An item without this number reads as 0 and is passed over, as is one whose last word
            // is not on the page it leads to. "mark-1" is such a word, since the page shows only
            // "mark".
            const int page = o.value(QStringLiteral("destpageposfrom1")).toInt();
            const QJsonArray dest = o.value(QStringLiteral("dest")).toArray();
            if (page >= 1 && std::size_t(page) <= words.size() && words[std::size_t(page - 1)].count(last) &&
                dest.size() >= 4) {
                // The fourth element of the destination is its top, counted from the bottom of the
                // page as PDF does, while pdftotext counts from the top. A destination at 700 is
                // 842 - 700 = 142 from the top edge; the heading's word must then begin between
                // 141.5 and 172.
                const double top = 842 - dest[3].toDouble();  // the destination from the top edge
                const double wordTop = words[std::size_t(page - 1)].at(last);
                EXPECT_LE(top, wordTop + 0.5) << title.toStdString();
                EXPECT_GE(top, wordTop - 30) << title.toStdString();
                ++checked;
            }
            visit(o.value(QStringLiteral("kids")).toArray());
        }
    };
    visit(outlines(pdf));
    // The sample has seven headings: five of the structure, one figure and one table. Without this
    // count the test would also pass when no item was matched to a word.
    EXPECT_GE(checked, 7u) << "every heading and tag heading";
}

// Hands out no page at the index; the others as the planned pages give them.
class MissingPage final : public TQRenderedPageContainer {
public:
    MissingPage(TQRenderedPageContainer& inner, std::uint64_t missing) : inner_(inner), missing_(missing) {}
    // The count still includes the missing page, so the exporter asks for its index and gets null,
    // and the page after it keeps its number. The inner container is held by reference and must
    // outlive this one.
    std::uint64_t pageCount() const override { return inner_.pageCount(); }
    Ref<TQRenderedPage> getRenderedPageWithIndex(std::uint64_t index) override {
        return index == missing_ ? nullptr : inner_.getRenderedPageWithIndex(index);
    }
    std::uint64_t pageIndexAtDocumentLocation(const TQDocumentTextRange& location) override {
        return inner_.pageIndexAtDocumentLocation(location);
    }
    const TQStrikeContainer* strikeContainerForNoteOffsetInsideNote(const TQNote& note, std::uint64_t offset) override {
        return inner_.strikeContainerForNoteOffsetInsideNote(note, offset);
    }
    const TQStrikeContainer* strikeContainerForNoteOffsetOfWrappableInline(const TQNote& note,
                                                                           std::uint64_t offset) override {
        return inner_.strikeContainerForNoteOffsetOfWrappableInline(note, offset);
    }
    TQStrikeContainerProvider* containerProviderForDocumentPart(const TQDocumentPart& part) override {
        return inner_.containerProviderForDocumentPart(part);
    }
    void refresh() override {}

private:
    TQRenderedPageContainer& inner_;
    std::uint64_t missing_;
};

TEST(PDFExport, MediaBoxesAnnotationsPaneAndFailures) {
    if (toolsMissing()) GTEST_SKIP() << "poppler or qpdf missing";
    Document doc(sample());
    ASSERT_GE(doc.pages.size(), 2u);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("boxes.pdf"));
    {
        TQPlannedPagesContainer planned(doc.pages);
        // Index 1 is the second page, the one expected below in the exporter's paper size; the
        // first keeps the size it was laid out with.
        MissingPage container(planned, 1);
        TQTextModelPDFDocument document(*doc.model);
        TQKavritPDFExporter exporter;
        doc.configure(exporter, container, document);
        ASSERT_TRUE(exporter.exportPDFToPath(pdf));
        // Given a page range, pdfinfo prints a numbered size line for each page; without one it
        // prints a single "Page size" line, which is the form matched in the next block.
        const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("2"), pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595 x 842 pts"))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +612 x 792 pts"))))
            << info.toStdString();
        // Here the exit code is the answer, so the process is run directly instead of through the
        // helper that returns only its output.
        QProcess check;
        check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        check.waitForFinished(60000);
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }
    {
        // With the pane the page keeps its size; the text moves right past the scaled pane.
        TQPlannedPagesContainer container(doc.pages);
        TQTextModelPDFDocument document(*doc.model);
        TQKavritPDFExporter exporter;
        doc.configure(exporter, container, document);
        exporter.setOptions({.exportAnnotations = true});
        ASSERT_TRUE(exporter.exportPDFToPath(pdf));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +595 x 842 pts"))))
            << info.toStdString();
        const QString boxes =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                              QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
        static const QRegularExpression first(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>Alpha</word>"));
        const auto match = first.match(boxes);
        ASSERT_TRUE(match.hasMatch()) << boxes.toStdString();
        // Page and pane side by side are shrunk to the page's old width, and the pane's right edge
        // shrinks with them. For instance, a pane of 105 points would give a scale of 595 / 700 =
        // 0.85 and an edge at 89.25; the heading must begin to the right of that edge and the
        // comment's words to the left of it.
        const double scale = 595.0 / (595.0 + kTQPDFAnnotationsPaneWidth);
        EXPECT_GT(match.captured(1).toDouble(), kTQPDFAnnotationsPaneWidth * scale);
        // The comment's bubble is in the pane.
        static const QRegularExpression bubble(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>Zebraquote</word>"));
        const auto inPane = bubble.match(boxes);
        ASSERT_TRUE(inPane.hasMatch()) << boxes.toStdString();
        EXPECT_LT(inPane.captured(1).toDouble(), kTQPDFAnnotationsPaneWidth * scale);
    }
    {
        TQPlannedPagesContainer container(doc.pages);
        TQKavritPDFExporter exporter;
        exporter.setRenderedPageContainer(&container);
        Error error;
        EXPECT_FALSE(exporter.exportPDFToPath(dir.filePath(QStringLiteral("missing/folder/x.pdf")), &error));
        EXPECT_TRUE(error.isSet());
    }
}

TEST(PDFExport, ADocumentWithoutHeadingsOrBookmarksHasNoOutline) {
    if (toolsMissing()) GTEST_SKIP() << "poppler or qpdf missing";
    Document doc({{Item::paragraph, {}, QStringLiteral("Only text.")}});
    TQPlannedPagesContainer container(doc.pages);
    TQTextModelPDFDocument document(*doc.model);
    TQKavritPDFExporter exporter;
    doc.configure(exporter, container, document);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(exporter.exportPDFToPath(pdf));
    // The exporter's own count is checked beside the file, because the empty array read below
    // would also come from output that could not be parsed.
    EXPECT_EQ(exporter.outlineItemsWritten(), 0u);
    EXPECT_TRUE(outlines(pdf).isEmpty());
}

// The document information's title and author; outline titles without the soft hyphens of
// their headings.
TEST(PDFExport, DocumentInformationAndOutlineTitlesAsAReaderShowsThem) {
    if (toolsMissing()) GTEST_SKIP() << "poppler or qpdf missing";
    Document doc({{Item::heading, {0, 0}, QStringLiteral("Hy\u00ADphen\u00ADated")}, {Item::paragraph, {}, filler(2)}});
    TQPlannedPagesContainer container(doc.pages);
    TQTextModelPDFDocument document(*doc.model);
    TQKavritPDFExporter exporter;
    doc.configure(exporter, container, document);
    exporter.setDocumentInformation({.title = QStringLiteral("שלום, world"), .author = QStringLiteral("Ann Author")});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("info.pdf"));
    ASSERT_TRUE(exporter.exportPDFToPath(pdf));
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("Title:           שלום, world"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Author:          Ann Author"))) << info.toStdString();
    const QJsonArray roots = outlines(pdf);
    // The indexing below needs at least one root. The first root is a branch, and the document's
    // only heading is its first child.
    ASSERT_FALSE(roots.isEmpty());
    const QString heading = roots[0]
                                .toObject()
                                .value(QStringLiteral("kids"))
                                .toArray()[0]
                                .toObject()
                                .value(QStringLiteral("title"))
                                .toString();
    // Only the end is compared, since the caption may begin with the heading's number. The text
    // was given with two soft hyphens, U+00AD, and either one left in the title would break the
    // match.
    EXPECT_TRUE(heading.endsWith(QStringLiteral("Hyphenated"))) << heading.toStdString();
}

// The text of a Latin, a Hebrew and an Arabic paragraph reads back as typed, in logical order:
// ligatures give their characters (lam-alef its two, those of a link's text too), Arabic letters
// their own code points, not the presentation forms the glyphs stand for, and the kashida fill of
// a justified line nothing; a page-total field shows the document's page count.
TEST(PDFExport, TextExtractsAsTyped) {
    if (toolsMissing()) GTEST_SKIP() << "poppler or qpdf missing";
    // An empty answer from fc-list, whether the font is absent or the tool itself is, skips the
    // test: in a substituted font the ligatures and kashidas checked here might not occur.
    for (const char* family : {"Noto Naskh Arabic", "Noto Sans Hebrew"})
        if (run(QStringLiteral("fc-list"), {QStringLiteral(":family=%1").arg(QLatin1String(family))}).isEmpty())
            GTEST_SKIP() << family << " is not installed";
    const QString arabic = QStringLiteral("\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 "
                                          "\u0648\u0631\u062D\u0645\u0629 \u0627\u0644\u0644\u0647 "
                                          "\u0648\u0628\u0631\u0643\u0627\u062A\u0647 ");
    // shown is set only where the page reads differently from what was typed: soft hyphens
    // disappear, and the page-total character becomes a number.
    const struct Case {
        const char* what;
        Item paragraph;
        QString shown{};  // empty: the paragraph's text
    } cases[] = {
        {"Latin with ligatures",
         {Item::paragraph,
          {},
          QStringLiteral("The office staff affirm the final flow of text."),
          QStringLiteral("DejaVu Sans")}},
        {"a link's ligatures",
         {Item::link, {}, QStringLiteral("The field office staff"), QStringLiteral("DejaVu Sans")}},
        {"words broken at their soft hyphens",
         {Item::paragraph, {}, QStringLiteral("hy\u00ADphen\u00ADa\u00ADtion ").repeated(60).trimmed()},
         QStringLiteral("hyphenation ").repeated(60).trimmed()},
        {"a page total",
         {Item::paragraph, {}, QStringLiteral("Pages: ") + QChar(TQTotalPagesCharacter) + u'.'},
         QStringLiteral("Pages: 1.")},
        {"Hebrew",
         {Item::paragraph,
          {},
          QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "
                         "\u05D6\u05D4 \u05D8\u05E7\u05E1\u05D8 \u05D1\u05E2\u05D1\u05E8\u05D9\u05EA"),
          QStringLiteral("Noto Sans Hebrew"),
          true}},
        {"Arabic, justified into kashida",
         {Item::paragraph,
          {},
          (arabic + arabic + arabic + arabic + arabic + arabic).trimmed(),
          QStringLiteral("Noto Naskh Arabic"),
          true,
          true}},
    };
    // All cases share one document, and the page-total case expects "Pages: 1.", so together they
    // must fit on one page. A case that pushes the text onto a second page changes that number.
    std::vector<Item> items;
    for (const Case& c : cases) items.push_back(c.paragraph);
    Document doc(items);
    TQPlannedPagesContainer container(doc.pages);
    TQTextModelPDFDocument document(*doc.model);
    TQKavritPDFExporter exporter;
    doc.configure(exporter, container, document);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("scripts.pdf"));
    ASSERT_TRUE(exporter.exportPDFToPath(pdf));
    // pdftotext marks the direction of its lines with embeddings: they are not the document's.
    const QString simplified =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
            .remove(QRegularExpression(QStringLiteral("[\u202A-\u202E]")))
            .simplified();
    // Line breaks were folded into single spaces above, so a paragraph is found even when it runs
    // over several lines. For the same reason the expected texts are trimmed and have single
    // spaces between words.
    for (const Case& c : cases)
        EXPECT_TRUE(simplified.contains(c.shown.isEmpty() ? c.paragraph.text : c.shown)) << c.what << "\n"
                                                                                         << simplified.toStdString();
    // No presentation forms and no tatweel: the fill is not text.
    QString stray;
    // U+0640 is the tatweel, and the two ranges hold the Arabic presentation forms. A lam-alef
    // drawn as one glyph has to read back as U+0644 U+0627, so a character from these ranges means
    // the shape was written instead of the letters. Latin ligature characters lie outside the
    // ranges; the comparison with the typed text covers them.
    for (const QChar ch : simplified)
        if (ch.unicode() == 0x0640 || (ch.unicode() >= 0xFB50 && ch.unicode() <= 0xFDFF) ||
            (ch.unicode() >= 0xFE70 && ch.unicode() <= 0xFEFF))
            stray += ch;
    EXPECT_TRUE(stray.isEmpty()) << stray.toStdString();
}

// The PDF's bytes without its creation date.
QByteArray pdfWithoutDate(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives empty bytes, and two of those compare equal. Callers
    // therefore also check that the export succeeded or that the bytes are not empty.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    static const QRegularExpression date(QStringLiteral("/CreationDate \\([^)]*\\)"));
    // Latin-1 maps each byte to one character and back, so the compressed parts of the file
    // survive the trip through QString unchanged. A decoding as UTF-8 would alter them.
    return QString::fromLatin1(bytes).remove(date).toLatin1();
}

// The reference the streamed files are compared with: the pages of the Document's own settled
// flow, exported in one go. A streamed run lets go of the lines of its own flow's pages, so these
// keep theirs whichever of the two runs first.
QByteArray wholePDF(Document& doc, const QString& path) {
    TQPlannedPagesContainer container(doc.pages);
    TQTextModelPDFDocument document(*doc.model);
    TQKavritPDFExporter exporter;
    doc.configure(exporter, container, document);
    EXPECT_TRUE(exporter.exportPDFToPath(path));
    return pdfWithoutDate(path);
}

// The document flowed again with its pages drawn as they are finished.
struct Streamed {
    QByteArray pdf;
    TQStreamedPDFCounters counters;
    std::uint64_t passedEarly = 0;
    // These are references to the planned pages, so the pages can still be asked about their lines
    // after the flow that made them is gone.
    TQPlannedPages pages;
    QStringList linesCut;
};

Streamed streamedPDF(Document& doc, const QString& path, TQStreamedPDFSpec spec = {}) {
    TQPageMap pageMap;
    pageMap.setPaperSize({595, 842}, false);
    TQDocumentFlow flow(*doc.model, pageMap);
    // The same variable source as in the Document's own flow, so that fields in the text are
    // answered alike in both files.
    flow.flowOwner().setVariableProvider(&doc.variables);
    TQTextModelPDFDocument document(*doc.model);
    TQKavritPDFExporter exporter;
    spec.path = path;
    // The stream makes itself the exporter's page container, so none is set here. It is declared
    // after the exporter, which it uses until it is destroyed, and before the options, which point
    // to it and must go first.
    TQStreamedPDFPages stream(exporter, spec);
    exporter.setDocumentModel(&document);
    exporter.setPaperSize({612, 792});
    TQDocumentFlow::Options options;
    stream.streamFlow(options);
    Streamed out;
    out.pages = flow.flowUntilSettled(options);
    // The maps are set once the flow has settled and before finish, which draws the outline from
    // them. Pages drawn earlier did not need them, since a page that reads the maps does not stand
    // alone and waits for finish.
    exporter.setAutotitleMap(&flow.documentAutotitleMap());
    exporter.setBookmarksMap(&flow.xrefMap()->bookmarksMap());
    EXPECT_TRUE(stream.finish(out.pages));
    // The file takes this path only when finish succeeds, so it cannot be read any earlier.
    out.pdf = pdfWithoutDate(path);
    out.counters = stream.counters();
    out.passedEarly = flow.counters().pagesPassedEarly;
    out.linesCut = stream.linesCut();
    return out;
}

std::uint64_t pagesHoldingLines(const TQPlannedPages& pages) {
    std::uint64_t n = 0;
    // linesReleased is asked first, so the columns of a page already let go are not looked into.
    // For the others the first column of the first flachta stands for the page.
    for (const Ref<TQPlannedPage>& page : pages)
        if (!page->linesReleased() && page->flachtas().front()->columns().front()->mainFrameLineCount() > 0) ++n;
    return n;
}

TEST(StreamedPDF, DrawsTheBytesOfTheWholeLayoutAndLetsGoOfThePagesBeforeTheFirstThatLooksElsewhere) {
    struct Case {
        const char* what;
        std::vector<Item> items;
        // Pages let go: all, none, or those before the heading.
        enum { all, none, beforeHeading } released;
    };
    // The cases differ in where the first page that does not stand alone lies: nowhere, at the
    // very start, or after some plain pages. Letting go stops at that page, and every page after
    // it keeps its lines too, even one of plain text.
    const Case cases[] = {
        {"plain", {{Item::paragraph, {}, filler(400)}, {Item::paragraph, {}, filler(200)}}, Case::all},
        {"headings, bookmarks and comments from the first page", sample(), Case::none},
        {"a page total in the text",
         {{Item::paragraph, {}, QStringLiteral("Pages: ") + QChar(TQTotalPagesCharacter) + u' ' + filler(400)}},
         Case::none},
        {"a heading after plain pages",
         {{Item::paragraph, {}, filler(400)},
          {Item::heading, {0, 0}, QStringLiteral("Late")},
          {Item::paragraph, {}, filler(100)},
          {Item::bookmark, {}, QStringLiteral("late-mark")}},
         Case::beforeHeading},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        Document doc(c.items);
        const QByteArray whole = wholePDF(doc, dir.filePath(QStringLiteral("whole.pdf")));
        const std::uint64_t total = doc.pages.size();
        const Streamed streamed = streamedPDF(doc, dir.filePath(QStringLiteral("streamed.pdf")));
        // At least three pages, so that the plain case has a page to pass early beside the two
        // that wait for the end.
        ASSERT_GE(total, 3u) << c.what;
        EXPECT_FALSE(whole.isEmpty()) << c.what;
        EXPECT_EQ(streamed.pdf, whole) << c.what;
        ASSERT_EQ(streamed.pages.size(), total) << c.what;
        const std::uint64_t released = streamed.counters.pagesReleased;
        // pagesDrawnEarly adds up over all flows of the cycle, while pagesReleased starts again at
        // 0 with each flow. They agree because a later flow does not draw a page again and because
        // the range begins at page 0, so no page is let go undrawn.
        EXPECT_EQ(streamed.counters.pagesDrawnEarly, released) << c.what;
        EXPECT_EQ(pagesHoldingLines(streamed.pages), total - released) << c.what;
        // A page that has let its lines go must still be able to say how many it had.
        for (std::uint64_t i = 0; i < released; ++i) EXPECT_GT(streamed.pages[i]->countLines(), 0u) << c.what;
        if (c.released == Case::all) {
            EXPECT_EQ(released, total) << c.what;
            // finish sends the last two pages down the same path as the others, so they still
            // count as drawn early and released. For a flow of 6 pages, 4 are passed while laying
            // out, and both stream counters end at 6.
            EXPECT_EQ(streamed.passedEarly, total - 2) << c.what << ": all but the last two while laying out";
        } else if (c.released == Case::none) {
            EXPECT_EQ(released, 0u) << c.what;
        } else {
            EXPECT_GT(released, 0u) << c.what;
            EXPECT_LT(released, total) << c.what;
        }
    }
}

TEST(StreamedPDF, APageRangeDrawsOnlyItsPages) {
    QTemporaryDir dir;
    Document doc({{Item::paragraph, {}, filler(600)}});
    ASSERT_GE(doc.pages.size(), 4u);
    // The end is exclusive, so the pages with index 1 and 2 are drawn. Page 0 and those from index
    // 3 on are let go without being drawn, which is why every page counts as released but only two
    // as drawn.
    const Streamed streamed = streamedPDF(doc, dir.filePath(QStringLiteral("range.pdf")), {.first = 1, .end = 3});
    EXPECT_EQ(streamed.counters.pagesDrawnEarly, 2u);
    EXPECT_EQ(streamed.counters.pagesReleased, doc.pages.size());
    // The whole layout's second and third pages.
    TQPlannedPagesContainer container(TQPlannedPages(doc.pages.begin() + 1, doc.pages.begin() + 3));
    TQTextModelPDFDocument document(*doc.model);
    TQKavritPDFExporter exporter;
    doc.configure(exporter, container, document);
    const QString path = dir.filePath(QStringLiteral("range-whole.pdf"));
    ASSERT_TRUE(exporter.exportPDFToPath(path));
    EXPECT_EQ(streamed.pdf, pdfWithoutDate(path));
}

TEST(StreamedPDF, AFileThatCannotBeMadeFailsAndTheFlowStillRuns) {
    Document doc({{Item::paragraph, {}, filler(200)}});
    // The results are copied out of the lambda, so the stream, the flow and the folder are gone
    // before the counters are checked.
    const Streamed streamed = [&] {
        QTemporaryDir dir;
        TQPageMap pageMap;
        pageMap.setPaperSize({595, 842}, false);
        TQDocumentFlow flow(*doc.model, pageMap);
        TQKavritPDFExporter exporter;
        TQStreamedPDFPages stream(exporter, {.path = dir.filePath(QStringLiteral("missing/folder/x.pdf"))});
        TQDocumentFlow::Options options;
        stream.streamFlow(options);
        Streamed out;
        out.pages = flow.flowUntilSettled(options);
        Error error;
        EXPECT_FALSE(stream.finish(out.pages, &error));
        EXPECT_FALSE(error.text().isEmpty());
        out.counters = stream.counters();
        return out;
    }();
    // Without a file nothing is drawn, yet the pages are still let go one by one, so the layout
    // does not keep the lines of a document that cannot be written.
    EXPECT_EQ(streamed.counters.pagesReleased, streamed.pages.size());
}

TEST(StreamedPDF, AStreamGivenUpLeavesThePathAsItWas) {
    Document doc({{Item::paragraph, {}, filler(400)}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        TQPageMap pageMap;
        pageMap.setPaperSize({595, 842}, false);
        TQDocumentFlow flow(*doc.model, pageMap);
        TQKavritPDFExporter exporter;
        TQStreamedPDFPages stream(exporter, {.path = path});
        TQDocumentFlow::Options options;
        stream.streamFlow(options);
        flow.flowUntilSettled(options);
        // Some pages must have been drawn by now; otherwise the old file would be intact simply
        // because nothing had been written. The stream is destroyed at the end of this block
        // without finish, which removes the file it was drawing.
        EXPECT_GT(stream.counters().pagesDrawnEarly, 0u);
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    // The file being drawn lies in this same folder under a longer name, so a leftover would
    // appear as a second entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
}

// A delegate whose drawing fails behind the nth box it is asked to draw behind.
class FailingDelegate final : public TQRenderingDelegate {
public:
    explicit FailingDelegate(int nth) : left_(nth) {}
    void drawBackgroundForObject(const Object*, TQGraphicsContext*, std::uint32_t) override {
        // The count passes 0 once, so only the nth call throws and later ones go on counting below
        // it. It is atomic, so it holds whichever thread does the drawing.
        if (--left_ == 0) throw std::runtime_error("drawing failed");
    }

private:
    std::atomic<int> left_;
};

TEST(StreamedPDF, AFailureWhileAPageIsDrawnReachesTheCallerAndLeavesNoFile) {
    Document doc({{Item::paragraph, {}, filler(600)}});
    ASSERT_GE(doc.pages.size(), 4u);
    QTemporaryDir dir;
    TQPageMap pageMap;
    pageMap.setPaperSize({595, 842}, false);
    TQDocumentFlow flow(*doc.model, pageMap);
    TQKavritPDFExporter exporter;
    // The first box is let through and the second throws, so the failure comes after drawing has
    // begun.
    FailingDelegate failing(2);
    exporter.setRenderingDelegate(&failing);
    exporter.setOptions({.renderOptions = kTQRenderPrint | kTQRenderEditorOverlays});
    {
        TQStreamedPDFPages stream(exporter, {.path = dir.filePath(QStringLiteral("failed.pdf"))});
        TQDocumentFlow::Options options;
        stream.streamFlow(options);
        // The flow and finish are both inside, because the exception may come out of either: out
        // of the flow when a page is drawn or noted on its thread, or when a later page is handed
        // to the stream's thread after a failure there, and otherwise out of finish.
        EXPECT_THROW(
            {
                const TQPlannedPages pages = flow.flowUntilSettled(options);
                (void)stream.finish(pages);
            },
            std::runtime_error);
    }
    // The stream was destroyed at the end of the block above, so neither the finished name nor the
    // name it was drawn under may be left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

}  // namespace
}  // namespace kavrit
