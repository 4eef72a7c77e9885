// Documents read from RTF (sections, headers, notes, tables, pictures, fields, comments), flowed,
// drawn and written as RTF on several threads at once, each thread its own document; a document
// drawn as a PDF as it is laid out, each page drawn and written out by the stream's own thread
// meanwhile.

#include "ThreadedTestSupport.h"

#include "interchange/pdf/TQPDFExportSources.h"
#include "interchange/pdf/TQStreamedPDFPages.h"
#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFExporter.h"
#include "interchange/rtf/TQRTFParser.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQPageMap.h"

#include "strikes/TQRenderedPage.h"

#include "shaping/TQGlypher.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace kavrit {

namespace {

struct Drawn {
    std::size_t pages = 0;
    QByteArray imagesDigest;
    // The written RTF read back (its comment numbers differ: identifiers are drawn process-wide).
    QString rtfText;
};

// Links in a colour of their own, as the conversion draws them.
class LinkColouring final : public TQRenderingDelegate {
public:
    std::optional<TQRGBColor> getHyperlinkColor() const override { return TQRGBColor{0, 0, 0.8}; }
};

struct StreamedPDF {
    qint64 size = -1;
    std::uint64_t pages = 0;
    std::uint64_t drawnEarly = 0;
};

// The PDF drawn while the flow lays the pages out, as kavrit-convert draws one.
StreamedPDF streamedPDF(const TQTextModel& model, Size paper) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawn.pdf"));
    TQPageMap pageMap;
    pageMap.setPaperSize(paper, false);
    TQDocumentFlow flow(model, pageMap);
    const TQTextModelPDFDocument document(model);
    TQKavritPDFExporter exporter;
    LinkColouring links;
    exporter.setRenderingDelegate(&links);
    TQStreamedPDFPages stream(exporter, {.path = path});
    exporter.setDocumentModel(&document);
    exporter.setPaperSize(paper);
    TQDocumentFlow::Options options;
    stream.streamFlow(options);
    const TQPlannedPages pages = flow.flowUntilSettled(options);
    exporter.setAutotitleMap(&flow.documentAutotitleMap());
    exporter.setBookmarksMap(flow.xrefMap() ? &flow.xrefMap()->bookmarksMap() : nullptr);
    Error error;
    if (!stream.finish(pages, &error)) ADD_FAILURE() << error.text().toStdString();
    return {.size = QFile(path).size(), .pages = pages.size(), .drawnEarly = stream.counters().pagesDrawnEarly};
}

Drawn flowDrawAndWrite(const TQTextModel& model, Size paper) {
    TQPageMap pageMap;
    pageMap.setPaperSize(paper, false);
    TQDocumentFlow flow(model, pageMap);
    const TQPlannedPages pages = flow.flowUntilSettled();
    Drawn drawn;
    drawn.pages = pages.size();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const Ref<TQPlannedPage>& planned : pages) {
        const Ref<TQRenderedPage> page = planned->makeRenderedPage();
        const Size size = page->pageBounds().size;
        const int width = int(size.width / 2), height = int(size.height / 2);
        std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0xffffffffu);
        const TQGraphicsPixelTarget target{pixels.data(), width, height, std::ptrdiff_t(width) * 4};
        {
            auto image = TQGraphicsContext::makeImageOnPixels(target, 0.5);
            if (!image) {
                ADD_FAILURE() << "no image";
                return drawn;
            }
            page->renderInRect(page->pageBounds(), image.get(), 0, nullptr);
        }
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(pixels.data()),
                                      qsizetype(pixels.size() * sizeof(std::uint32_t))));
    }
    drawn.imagesDigest = digest.result();
    auto setup = TQKavritDocumentSetup::defaultDocumentSetup();
    setup->setPaperSize(paper);
    TQRTFExporter exporter(Ref<const AttributedString>(&model.text()), model.autotitleSetup(), {},
                           model.noteStreamContainer(), setup, {}, TQRTFExporterOptions{});
    const QByteArray rtf = exporter.produceRTF(flow.variableProvider(), flow.xrefMap().get(), nullptr);
    auto reader = makeRef<TQRTFDocumentBuilderImp>(nullptr);
    reader->setBlockFontMatchingPanel(true);
    TQRTFParserImp(rtf, *reader, nullptr, nullptr).parseRTF();
    drawn.rtfText = reader->text()->string();
    return drawn;
}

Ref<TQTextModel> readDocument(const QByteArray& rtf, Size* paper) {
    const auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Threaded"));
    auto builder = makeRef<TQRTFDocumentBuilderImp>(TQDocumentStyleEnvironment::styleEnvironmentWithStyleSet(styleSet));
    builder->setBlockFontMatchingPanel(true);
    TQRTFParserImp parser(rtf, *builder, nullptr, nullptr);
    parser.parseRTF();
    builder->buildStyles(nullptr);
    TQNoteStreamList streams;
    for (const Ref<TQNoteStream>& stream : builder->noteStreams()) streams.push_back(stream);
    const auto notes = makeRef<TQNoteStreamContainer>(std::move(streams), TQFloat::floatWithNumber(60), TQBool::yes(),
                                                      TQBool::no(), nullptr, nullptr);
    const auto model = makeRef<TQTextModel>(*builder->text(), notes, makeRef<TQAutotitleSetup>(styleSet.get()),
                                            styleSet, nullptr, nullptr, TQIndexList{}, nullptr, 0);
    *paper = MakeSize(builder->pageWidth(), builder->pageHeight());
    return model;
}

}  // namespace

TEST(ThreadedDocuments, EachThreadReadsFlowsDrawsAndWritesItsOwnDocument) {
    constexpr int kThreads = 4;
    std::vector<Drawn> drawn(kThreads);
    threadtest::runConcurrently(kThreads, [&](int i) {
        Size paper;
        const Ref<TQTextModel> model =
            readDocument(threadtest::sourceFile("testdata/rtf/libreoffice-full.rtf"), &paper);
        drawn[std::size_t(i)] = flowDrawAndWrite(*model, paper);
    });

    ASSERT_GT(drawn[0].pages, 1u);
    EXPECT_GT(drawn[0].rtfText.size(), 100);
    for (const Drawn& d : drawn) {
        EXPECT_EQ(d.pages, drawn[0].pages);
        EXPECT_EQ(d.imagesDigest, drawn[0].imagesDigest);
        EXPECT_EQ(d.rtfText, drawn[0].rtfText);
    }
}

// Pages drawn and written out on the stream's thread while this one lays out the next ones, as
// the conversion draws them. (PDF contexts on several threads at once share Cairo's pools of
// freed objects, which it hands on with atomic operations the sanitizer does not see: one PDF at
// a time here.)
TEST(ThreadedDocuments, APDFDrawnWhileItsNextPagesAreLaidOut) {
    QByteArray forty = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ";
    for (int page = 1; page <= 40; ++page) {
        forty += QByteArray("\\sectd\\sbkpage Page ") + QByteArray::number(page) +
                 " of forty, \\u1513?\\u1500?\\u1493?\\u1501? \\u1587?\\u1604?\\u1575?\\u1605?."
                 "{\\super\\chftn{\\footnote\\chftn A note.}}\\par\\sect ";
    }
    forty += "}";
    // A header, a table, a link and a comment on every page.
    QByteArray headed = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24{\\header\\pard Running head\\par}";
    for (int page = 1; page <= 30; ++page) {
        headed += "\\pard Row before the table\\par"
                  "\\trowd\\cellx3000\\cellx6000\\pard\\intbl A\\cell B\\cell\\row"
                  "\\pard A {\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt link}} and "
                  "{\\*\\atnid R}{\\*\\atnauthor Reader}\\chatn{\\*\\annotation A comment.} a comment."
                  "\\par\\page ";
    }
    headed += "}";
    struct Case {
        const char* what;
        QByteArray rtf;
    };
    const Case cases[] = {{"sections and notes in three scripts", forty}, {"headers, tables, links, comments", headed}};
    for (const Case& c : cases) {
        Size paper;
        const Ref<TQTextModel> model = readDocument(c.rtf, &paper);
        const StreamedPDF pdf = streamedPDF(*model, paper);
        EXPECT_GT(pdf.size, 10000) << c.what;
        EXPECT_GT(pdf.pages, 1u) << c.what;
        EXPECT_GT(pdf.drawnEarly, pdf.pages / 2) << c.what;
    }
}

}  // namespace kavrit
