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

#include <vector>

namespace kavrit {

namespace {

struct Drawn {
    std::size_t pages = 0;
    QByteArray imagesDigest;
    // The written RTF read back (its comment numbers differ: identifiers are drawn process-wide).
    QString rtfText;
};

// The PDF drawn while the flow lays the pages out; its size, or -1.
qint64 streamedPDFSize(const TQTextModel& model, Size paper) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawn.pdf"));
    TQPageMap pageMap;
    pageMap.setPaperSize(paper, false);
    TQDocumentFlow flow(model, pageMap);
    const TQTextModelPDFDocument document(model);
    TQKavritPDFExporter exporter;
    TQStreamedPDFPages stream(exporter, {.path = path});
    exporter.setDocumentModel(&document);
    exporter.setPaperSize(paper);
    TQDocumentFlow::Options options;
    stream.streamFlow(options);
    const TQPlannedPages pages = flow.flowUntilSettled(options);
    Error error;
    if (!stream.finish(pages, &error)) ADD_FAILURE() << error.text().toStdString();
    EXPECT_GT(stream.counters().pagesDrawnEarly, pages.size() / 2);
    return QFile(path).size();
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

// Cairo's page output on the PDF's thread while this one lays out and draws the next page. (PDF
// contexts on several threads at once share Cairo's pools of freed objects, which it hands on with
// atomic operations the sanitizer does not see: one PDF here.)
TEST(ThreadedDocuments, APDFWrittenOutWhileItsNextPagesAreLaidOut) {
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ";
    for (int page = 1; page <= 40; ++page) {
        rtf += QByteArray("\\sectd\\sbkpage Page ") + QByteArray::number(page) +
               " of forty, \\u1513?\\u1500?\\u1493?\\u1501? \\u1587?\\u1604?\\u1575?\\u1605?."
               "{\\super\\chftn{\\footnote\\chftn A note.}}\\par\\sect ";
    }
    rtf += "}";
    Size paper;
    const Ref<TQTextModel> model = readDocument(rtf, &paper);
    EXPECT_GT(streamedPDFSize(*model, paper), 10000);
}

}  // namespace kavrit
