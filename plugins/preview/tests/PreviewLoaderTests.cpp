// The preview loader: every form of document opens, the flows and their line reuse, the first
// page's size, the page cap, the reduced language manager and the page limit of the settings.

#include "plugins/preview/TQKavritDocumentLoaderAndRenderer.h"
#include "plugins/preview/TQPreviewTextLanguageManager.h"
#include "plugins/preview/TQQuickLookGeneratorPlugIn.h"
#include "plugins/preview/tests/PreviewTestSupport.h"

#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedFlachta.h"
#include "layout/TQPlannedPage.h"
#include "layout/TQTextFlow.h"

#include "model/styles/TQPageModel.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kavrit::preview {
namespace {

using namespace previewtest;

// Writes generated documents into a temporary folder of the test's own, opens them with
// TQKavritDocumentLoaderAndRenderer and judges the result by pages, flow counters and drawings
// recorded as text. Pages are laid out on request, so a test asks for firstPageSize() or
// plannedPages() before it reads the flow counters. Line reuse is checked against a second layout
// of the same text model that builds its lines afresh. PDF page counts come from the pdfinfo
// program, and the last two tests call the language manager and the setting helpers directly,
// without a document.
TEST(PreviewLoader, EveryFormOpensAndAnyOtherTypeIsReadAsLegacy) {
    QTemporaryDir dir;
    const Ref<Dictionary> document = corpusDocument(2);
    ASSERT_TRUE(document);
    struct Case {
        QString path;
        const char* type;
    };
    // Zipped and folder packages share their extensions here: a.kavrit and c.kavrit must give
    // different types, so the name alone cannot decide the type.
    const std::vector<Case> cases = {
        {writePackage(dir, QStringLiteral("a.kavrit"), *document, Form::zipped), kTQKavritZPackageDocumentType},
        {writePackage(dir, QStringLiteral("b.kavtem"), *document, Form::zipped), kTQKavritZPackageTemplateType},
        {writePackage(dir, QStringLiteral("c.kavrit"), *document, Form::folder), kTQKavritPackageDocumentType},
        {writePackage(dir, QStringLiteral("d.kavtem"), *document, Form::folder), kTQKavritPackageTemplateType},
        {writeLegacy(dir, QStringLiteral("e.kavr")), kTQKavritBinaryDocumentType},
        {writeLegacy(dir, QStringLiteral("f.ktem")), kTQKavritBinaryTemplateType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(TQKavritContentTypeOfFile(c.path), QLatin1StringView(c.type));
        // Each file is opened twice, 12 loads in all: under its own type and under public.data,
        // which names none of the six forms. The second must load just as well, with pages and
        // both dates.
        for (const QString& type : {QString::fromLatin1(c.type), QStringLiteral("public.data")}) {
            TQKavritDocumentLoaderAndRenderer loader(c.path, type);
            ASSERT_TRUE(loader.isLoaded()) << loader.error().text().toStdString();
            EXPECT_FALSE(loader.plannedPages().empty());
            EXPECT_TRUE(loader.creationDate().isValid());
            EXPECT_TRUE(loader.openingDate().isValid());
        }
    }
}

TEST(PreviewLoader, UnreadableFilesHaveNoPagesAndAnEmptyPageSize) {
    QTemporaryDir dir;
    // The lambda returns a value, so it checks with EXPECT: a gtest ASSERT returns without one and
    // would not compile here.
    const QByteArray zipped = [&] {
        QFile file(writePackage(dir, QStringLiteral("z.kavrit"), *corpusDocument(1), Form::zipped));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    // All four are opened under the zipped-package type, whatever their names say. The half file
    // lacks the directory that the ZIP format keeps at the end of an archive.
    for (const QString& path :
         {dir.filePath(QStringLiteral("missing.kavrit")), writeBytes(dir, QStringLiteral("junk"), "not a document"),
          writeBytes(dir, QStringLiteral("cut.kavrit"), zipped.left(zipped.size() / 2)),
          writeBytes(dir, QStringLiteral("empty.kavr"), QByteArray())}) {
        SCOPED_TRACE(path.toStdString());
        TQKavritDocumentLoaderAndRenderer loader(path, QString::fromLatin1(kTQKavritZPackageDocumentType));
        EXPECT_FALSE(loader.isLoaded());
        EXPECT_FALSE(loader.error().text().isEmpty());
        EXPECT_TRUE(loader.plannedPages().empty());
        // A document that did not load still answers 100 by 100, so a caller that divides by the
        // page size meets no zero.
        EXPECT_EQ(loader.firstPageSize(), MakeSize(100, 100));
        TQRecordingGraphicsContext context;
        // Having no page to draw counts as success: the failed load shows in isLoaded() and
        // error(), not in this result.
        EXPECT_TRUE(loader.renderToThumbnailContext(context));
        EXPECT_TRUE(context.calls().empty());
    }
}

TEST(PreviewLoader, TheFirstPageHasThePaperSizeOfTheSetup) {
    QTemporaryDir dir;
    for (const bool letter : {false, true}) {
        const QString path = writePackage(dir, letter ? QStringLiteral("l.kavrit") : QStringLiteral("a4.kavrit"),
                                          *corpusDocument(1, letter), Form::zipped);
        TQKavritDocumentLoaderAndRenderer loader(path, TQKavritContentTypeOfFile(path));
        // Sizes are in points, 72 to the inch: Letter is 8.5 x 72 = 612 by 11 x 72 = 792. The A4
        // size is in whole points too, so the comparison can be exact.
        EXPECT_EQ(loader.firstPageSize(), letter ? MakeSize(612, 792) : MakeSize(595, 842));
    }
}

// What each page draws, one description a page.
std::vector<std::string> pageDrawings(TQKavritDocumentLoaderAndRenderer& loader, const TQPlannedPages& pages) {
    std::vector<std::string> drawings;
    for (const Ref<TQPlannedPage>& page : pages) {
        // A fresh context for each page keeps one page's calls out of the next description, so
        // entry i of the result belongs to page i.
        TQRecordingGraphicsContext context;
        EXPECT_TRUE(loader.renderPlannedPages({page}, context, 1, false));
        drawings.push_back(context.describe());
    }
    return drawings;
}

// The first line where the descriptions part, both ways.
std::string firstDifferentLine(const std::string& a, const std::string& b) {
    // The four-iterator mismatch stops at the end of the shorter text, so a description that is
    // only the beginning of the other is handled too. The offset counts from the start of a and
    // holds for b as well, since everything before it is equal.
    const std::size_t at = std::size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const auto line = [&](const std::string& s) {
        // The search for the line's start begins one character before the difference, so a newline
        // standing at the difference itself is not taken for it. For "ab\ncd" against "ab\nce" the
        // offset is 4, the newline is found at 2 and the line starts at 3, giving "cd" against
        // "ce".
        const std::size_t start = s.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
        // On a last line without a newline, find gives npos; the count stays huge after the
        // subtraction and substr stops at the end of the text.
        return s.substr(from, s.find('\n', from) - from);
    };
    return "\"" + line(a) + "\" against \"" + line(b) + "\"";
}

// Changed references make one more flow, never a third; the second takes the lines outside the
// refresh ranges from the first and draws what the whole text laid out again draws.
TEST(PreviewLoader, ChangedReferencesFlowOnceMoreOverTheFirstFlowsLines) {
    QTemporaryDir dir;
    struct Case {
        QString name;
        TQCorpusOptions corpus;
        int flows;
        // False: references still change after the last flow.
        bool settled;
    };
    // Without references the first flow stands. With them a second flow runs, and the last case
    // still has changes after it, so settled() must answer false while the count stays at 2. Page
    // count and seed decide the text, and with it the expected flows.
    const std::vector<Case> cases = {
        {QStringLiteral("plain.kavrit"), {.pages = 2, .seed = 3}, 1, true},
        {QStringLiteral("refs.kavrit"), {.pages = 12, .seed = 2, .references = true}, 2, true},
        {QStringLiteral("unsettled.kavrit"), {.pages = 20, .seed = 4, .sections = true, .references = true}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Error error;
        // The generator is called directly because corpusDocument() has no parameter for
        // references or sections.
        const Ref<Dictionary> document = makeCorpusDocument(c.corpus, nullptr, &error);
        ASSERT_TRUE(document) << error.text().toStdString();
        const QString path = writePackage(dir, c.name, *document, Form::zipped);
        TQKavritDocumentLoaderAndRenderer loader(path, TQKavritContentTypeOfFile(path));
        ASSERT_TRUE(loader.isLoaded());
        // Asking for the pages runs the flows; the counters and the flow object read below
        // describe that work.
        const TQPlannedPages& pages = loader.plannedPages();
        const TQDocumentFlow& flow = *loader.documentFlow();
        EXPECT_EQ(loader.counters().flows, std::uint64_t(c.flows));
        EXPECT_EQ(flow.settled(), c.settled);
        // Comparing two truth values checks both directions: a second flow needs at least one
        // refresh range, and a single flow must have none.
        EXPECT_EQ(loader.counters().refreshRanges > 0, c.flows == 2);
        EXPECT_EQ(loader.lastFlowPageCount(), pages.size());
        EXPECT_FALSE(flow.citationMap());
        // This has to be fatal, since the entry at index 1 is read next.
        ASSERT_EQ(flow.cycleCounters().size(), std::size_t(c.flows));
        if (c.flows == 2) {
            const TQTextFlowCounters& second = flow.cycleCounters()[1];
            EXPECT_TRUE(second.usedLineCache);
            EXPECT_GT(second.linesReused(), 0u);
            // Reuse has to save work: the second flow must build fewer lines than the first, not
            // merely report that it had a cache.
            EXPECT_LT(second.linesBuilt(), flow.cycleCounters()[0].linesBuilt());
        }
        // Asking again flows no more.
        EXPECT_EQ(&loader.plannedPages(), &pages);
        EXPECT_EQ(loader.counters().flows, std::uint64_t(c.flows));

        // The comparison layout takes the same text model and paper size, so that a difference in
        // the drawings points to the reused lines.
        TQPageMap pageMap;
        pageMap.setPaperSize(loader.documentSetup()->paperSize(), false);
        TQDocumentFlow whole(*loader.textModel(), pageMap);
        // The loader supplies the variables here too; another provider could give other values and
        // so other drawings.
        whole.flowOwner().setVariableProvider(&loader);
        // The limit on flows is the loader's own. With a higher one the unsettled case could go on
        // to a third flow and would no longer be comparable.
        const TQPlannedPages wholePages = whole.flowUntilSettled(
            {.mostFlows = kTQPreviewMostFlows, .citationAndStoryPointMaps = false, .reuseLines = false});
        ASSERT_EQ(whole.flowCount(), c.flows);
        EXPECT_EQ(whole.counters().linesReused(), 0u);
        ASSERT_EQ(wholePages.size(), pages.size());
        const std::vector<std::string> drawn = pageDrawings(loader, pages);
        const std::vector<std::string> wholeDrawn = pageDrawings(loader, wholePages);
        // Equal page counts were asserted above, so one index serves both lists. Only the first
        // differing page is reported, and the failure is not fatal, so the remaining cases still
        // run.
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i] != wholeDrawn[i]) {
                ADD_FAILURE() << "page " << i + 1
                              << " draws otherwise: " << firstDifferentLine(drawn[i], wholeDrawn[i]);
                break;
            }
    }
}

TEST(PreviewLoader, AThumbnailLaysOutOnlyItsPage) {
    QTemporaryDir dir;
    const QString path = writePackage(dir, QStringLiteral("t.kavrit"), *corpusDocument(6), Form::zipped);
    TQKavritDocumentLoaderAndRenderer loader(path, TQKavritContentTypeOfFile(path));
    ASSERT_TRUE(loader.isLoaded());
    // Asking for the size is enough to lay out a page, and only one, as the count after it shows.
    const Size size = loader.firstPageSize();
    EXPECT_EQ(loader.lastFlowPageCount(), 1u);
    const std::uint64_t firstLines = loader.documentFlow()->counters().linesBuilt();
    // The image is a quarter of the page in each direction: 595 by 842 becomes 148 by 210 after
    // the cut to whole pixels, and the scale 0.25 matches it.
    auto image = TQGraphicsContext::makeImage(int(size.width / 4), int(size.height / 4), 0.25);
    ASSERT_TRUE(image);
    EXPECT_TRUE(loader.renderToThumbnailContext(*image));
    EXPECT_EQ(loader.lastFlowPageCount(), 1u) << "the page laid out serves the thumbnail";
    // The whole text when every page is asked for: the first page holds the lines it had.
    const auto lineCount = [](const TQPlannedPage& page) {
        std::size_t n = 0;
        for (const Ref<TQPlannedFlachta>& flachta : page.flachtas())
            for (const auto& column : flachta->columns()) n += column->mainFrameLines().size();
        return n;
    };
    // The page is held by its own Ref because the full layout is requested next; the comparison
    // below still needs the page of the one-page layout.
    const Ref<TQPlannedPage> first = loader.plannedPages(1).front();
    const TQPlannedPages& all = loader.plannedPages();
    ASSERT_GT(all.size(), 3u);
    // With more than three pages, the full layout must build over three times the lines of the
    // first page. This shows that the earlier request really stopped early.
    EXPECT_GT(loader.documentFlow()->counters().linesBuilt(), 3 * firstLines);
    EXPECT_EQ(lineCount(*first), lineCount(*all.front()));
}

TEST(PreviewLoader, ThePDFHasOnePageAPageUpToItsLimit) {
    QTemporaryDir dir;
    const QString path = writePackage(dir, QStringLiteral("p.kavrit"), *corpusDocument(4), Form::zipped);
    TQKavritDocumentLoaderAndRenderer loader(path, TQKavritContentTypeOfFile(path));
    const std::size_t pages = loader.plannedPages().size();
    // At least three pages are needed for the limit of 2 to cut something off.
    ASSERT_GE(pages, 3u);
    // 0 means no limit, 2 cuts the document, and 100 lies above its length and must not add pages.
    for (const std::uint64_t limit : {std::uint64_t(0), std::uint64_t(2), std::uint64_t(100)}) {
        std::vector<std::uint8_t> pdf;
        Error error;
        ASSERT_TRUE(loader.renderToPDF(&pdf, limit, &error)) << error.text().toStdString();
        const QString file = writeBytes(dir, QStringLiteral("p%1.pdf").arg(limit),
                                        QByteArray(reinterpret_cast<const char*>(pdf.data()), qsizetype(pdf.size())));
        const std::size_t expected = limit == 2 ? 2 : pages;
        EXPECT_EQ(pdfPageCount(file), expected);
    }
}

TEST(PreviewLoader, TheLegacyConversionPutsTheDefaultPageStyleOverTheText) {
    QTemporaryDir dir;
    TQKavritDocumentLoaderAndRenderer loader(writeLegacy(dir, QStringLiteral("old.kavr")),
                                             QString::fromLatin1(kTQKavritBinaryDocumentType));
    ASSERT_TRUE(loader.isLoaded());
    TQTextModel& model = *loader.textModel();
    // One A4 page model with margins of 72 on all sides: 595 - 144 = 451 wide and 698 = 842 - 144
    // high.
    model.setOldPageModels({makeRef<TQPageModel>(Rect{{0, 0}, {595, 842}}, Rect{{72, 72}, {451, 698}}, 0, false,
                                                 std::vector<Ref<const TQColumnModel>>{}, Dictionary(), false, 1)});
    ASSERT_TRUE(model.needToConvertFrom19());
    // With the page style removed from the whole text, any style found afterwards was put there by
    // the conversion.
    model.text().removeAttributeRange(kPageStyleKey, Range{0, model.text().length()});
    convertFrom19IfNeeded(model);
    Range run;
    // The longest run from index 0 is limited to the text itself, so a run as long as the text
    // proves that one style covers it without a gap.
    const auto style = model.text().attributeAtIndexLongestEffectiveRangeInRange(kPageStyleKey, 0, &run,
                                                                                 Range{0, model.text().length()});
    EXPECT_TRUE(style && style->isEqual(*TQPageStyle::defaultPageStyle()));
    EXPECT_EQ(run.length, model.text().length());
    // The old page models are still set, and the conversion does not clear this answer.
    EXPECT_TRUE(model.needToConvertFrom19());
}

TEST(PreviewLanguages, TheNoneTagHasNoLanguageAndAnUnlistedTagKeepsItsOne) {
    auto& manager = TQTextLanguageManager::sharedManager();
    EXPECT_FALSE(manager.languageForOpenTypeLanguage(0x21212121));
    const Ref<TQTextLanguage> first = manager.languageForOpenTypeLanguage(0x51525354);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), QStringLiteral("unknown"));
    EXPECT_EQ(first->openTypeLanguage(), 0x51525354u);
    // Addresses are compared, not contents: a repeated tag must give the very object made the
    // first time, and the next tag another one.
    EXPECT_EQ(manager.languageForOpenTypeLanguage(0x51525354).get(), first.get());
    EXPECT_NE(manager.languageForOpenTypeLanguage(0x51525355).get(), first.get());
}

TEST(PreviewPageLimit, MinusOneDrawsAllZeroTenOthersThemselves) {
    // The meaning of 0 turns round here: the setting -1 becomes the loader's 0 for every page,
    // while the setting 0 becomes 10.
    EXPECT_EQ(TQPreviewPageLimitForSetting(-1), 0u);
    EXPECT_EQ(TQPreviewPageLimitForSetting(0), 10u);
    EXPECT_EQ(TQPreviewPageLimitForSetting(3), 3u);
    // The path comes back percent-decoded, %20 as a space, ready to be opened as a file name.
    EXPECT_EQ(TQPreviewPathOfURL("file:///tmp/a%20b.kavrit"), QStringLiteral("/tmp/a b.kavrit"));
    EXPECT_EQ(TQPreviewPathOfURL("https://example.com/a.kavrit"), QString());
    EXPECT_EQ(TQPreviewPathOfURL(nullptr), QString());
    // Decoded, %00 would put a NUL into the path, and a C string ends there: the system would be
    // asked for /tmp/a.kavrit, not for the name in the URL.
    EXPECT_EQ(TQPreviewPathOfURL("file:///tmp/a.kavrit%00.png"), QString());
}

}  // namespace
}  // namespace kavrit::preview
