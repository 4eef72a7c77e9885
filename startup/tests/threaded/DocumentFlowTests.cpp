// Documents read from RTF (sections, headers, notes, tables, pictures, fields, comments), flowed,
// drawn and written as RTF on several threads at once, each thread its own document.

#include "ThreadedTestSupport.h"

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

#include <vector>

namespace kavrit {

namespace {

struct Drawn {
    std::size_t pages = 0;
    QByteArray imagesDigest;
    // The written RTF read back (its comment numbers differ: identifiers are drawn process-wide).
    QString rtfText;
};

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

Ref<TQTextModel> readDocument(Size* paper) {
    const auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Threaded"));
    auto builder = makeRef<TQRTFDocumentBuilderImp>(TQDocumentStyleEnvironment::styleEnvironmentWithStyleSet(styleSet));
    builder->setBlockFontMatchingPanel(true);
    TQRTFParserImp parser(threadtest::sourceFile("testdata/rtf/libreoffice-full.rtf"), *builder, nullptr, nullptr);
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
        const Ref<TQTextModel> model = readDocument(&paper);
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

}  // namespace kavrit
