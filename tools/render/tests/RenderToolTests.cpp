// The whole road on generated documents: the text flow's page plan (columns tiling the text,
// pages numbered and sided as their ranges ask, no spinning), its progress, and kavrit-render's
// PNG and PDF output and failures.

#include "tools/render/RenderTool.h"

#include "tools/corpus/CorpusTool.h"

#include "layout/TQNoteLayout.h"
#include "layout/TQTextFlow.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/strings/TQOperationProgressNotifier.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/FileWrapper.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Builds a generated document and takes its text model out of the document dictionary. A failed
// build is recorded as a test failure but does not end the test, since a function that returns a
// value cannot use ASSERT. The caller then gets null and must assert on the result before using
// it.
Ref<TQTextModel> corpusModel(const TQCorpusOptions& options) {
    Error error;
    const Ref<Dictionary> document = makeCorpusDocument(options, nullptr, &error);
    EXPECT_TRUE(document) << error.text().toStdString();
    return document ? TQTextModelCast(document->rawObjectForKey(kDocumentDictTextModelKey)) : nullptr;
}

// What a test keeps of a layout run: the page plan and the counters, taken out of the flow object,
// which does not outlive flow().
struct Flowed {
    TQPlannedPages pages;
    TQTextFlowCounters counters;
};

// Lays the model out whole on A4 paper (595 x 842 points). The flow works on the map and the owner
// by reference, so both are declared before it and destroyed after it. The counters are read only
// once flowText has returned, so they cover the whole run.
Flowed flow(const TQTextModel& model, TQOperationProgressNotifier* progress = nullptr) {
    TQPageMap map;
    map.setPaperSize(MakeSize(595, 842), false);
    TQTextFlowOwner owner(model);
    TQTextFlow flow(model, map, owner);
    Flowed result;
    result.pages = flow.flowText(progress);
    result.counters = flow.counters();
    return result;
}

// Walks the plan in reading order and chains the columns: each column with lines must start at the
// offset where the one before it ended, and the last must end at the text's length. A skipped
// stretch of text or one laid out twice breaks the chain.
TEST(TextFlow, GeneratedDocumentsTileTheirTextInColumnsWithoutSpinning) {
    for (const TQCorpusOptions& options :
         {TQCorpusOptions{.pages = 40, .seed = 3, .sections = true},
          TQCorpusOptions{.pages = 30, .seed = 5, .wrappedObjects = true, .sections = true},
          TQCorpusOptions{.pages = 12, .seed = 1}}) {
        SCOPED_TRACE(options.seed);
        const Ref<TQTextModel> model = corpusModel(options);
        ASSERT_TRUE(model);
        const Flowed f = flow(*model);
        ASSERT_FALSE(f.pages.empty());
        EXPECT_EQ(f.counters.engine.forcedPlacements, 0u);

        // Where the next column with lines has to start. If a column ends at location 1200, the
        // next one must start there, on the same page or a later one.
        TQLineOffset expected{0, 0};
        // Starting at 0 makes the check for the first page demand the number 1.
        std::int64_t previousNumber = 0;
        std::uint64_t previousRange = 0;
        for (std::size_t p = 0; p < f.pages.size(); ++p) {
            SCOPED_TRACE(p);
            const TQPlannedPage& page = *f.pages[p];
            std::uint64_t lines = 0;
            for (const Ref<TQPlannedFlachta>& flachta : page.flachtas())
                for (const Ref<TQPlannedColumn>& column : flachta->columns()) {
                    // A column without lines is passed over before its offsets are read, so it
                    // neither breaks the chain nor counts as content of its page.
                    if (column->countLines() == 0) continue;
                    lines += column->countLines();
                    EXPECT_EQ(column->startLineOffset(), expected);
                    expected = column->endLineOffset();
                    // For a column of several lines whose last is 20 points high, the overflow
                    // must stay below 0.6 * 20 + 1 = 13 points. A column of one line is exempt,
                    // because there is no earlier line to break after.
                    const TQColumnStatus& status = column->columnStatus();
                    // Only a line taller than its column, or the balancing allowance of 60 % of
                    // the last line, overflows.
                    if (status.fAdvance > status.fHeight + 0.01 && column->countLines() > 1)
                        EXPECT_LT(status.fAdvance - status.fHeight, 0.6 * column->lastLineHeight() + 1);
                }
            // Only blank pages are empty.
            EXPECT_EQ(lines == 0, page.isBlank());
            const TQNewPageModel& pageModel = *page.pageModel();
            // Numbers must rise by one only inside a page range. Where the range changes, the
            // number is not checked, since a new range may restart its numbering. The first page
            // is checked whatever its range.
            if (pageModel.pageRangeStart() == previousRange || p == 0)
                EXPECT_EQ(pageModel.pageNumber(), previousNumber + 1);
            // Updated for blank pages too, so a blank page inside a range has to take a number of
            // its own.
            previousNumber = pageModel.pageNumber();
            previousRange = pageModel.pageRangeStart();
        }
        // Without this check a layout that stopped early would pass, as the chain only shows that
        // there are no gaps up to its end.
        EXPECT_EQ(expected.location, model->text().length());
    }
}

// Finds the first page of each later range by the change of pageRangeStart, and asks that it be an
// odd page where the text at the range's start carries the start-on attribute.
TEST(TextFlow, RangesStartOnTheirSideAndRestartedNumbersKeepTheirParity) {
    const Ref<TQTextModel> model = corpusModel({.pages = 80, .seed = 2, .sections = true});
    ASSERT_TRUE(model);
    const Flowed f = flow(*model);
    std::uint64_t range = 0, blanks = 0, oddStarts = 0;
    for (std::size_t p = 0; p < f.pages.size(); ++p) {
        const TQPlannedPage& page = *f.pages[p];
        if (page.isBlank()) ++blanks;
        const TQNewPageModel& m = *page.pageModel();
        if (p > 0 && m.pageRangeStart() != range) {
            const Dictionary& attributes = *model->text().attributesAtIndex(m.pageRangeStart());
            // Only the presence of the attribute is tested, not its value. Options or a seed that
            // also produced ranges starting on even pages would fail here.
            if (attributes.rawObjectForKey(kPageRangeStartOn)) {
                EXPECT_TRUE(m.isOddPage()) << "page " << p + 1 << " number " << m.pageNumber();
                ++oddStarts;
            }
        }
        range = m.pageRangeStart();
    }
    // Both counts guard against an empty pass: a document with no such range, or one that needed
    // no blank page, would go through the loop without testing anything.
    EXPECT_GT(oddStarts, 0u);
    EXPECT_GT(blanks, 0u);
}

// Records what the flow reports so that a test can compare it afterwards. The calls about the
// whole operation and the phase description are accepted and dropped, as the test looks at phases
// and percentages only.
class CountingProgress final : public TQOperationProgressNotifier {
public:
    void phaseDidStart(const QString& text) override { phases << text; }
    void updatePhaseProgress(double percent) override { updates.push_back(percent); }
    void phaseDidFinish() override { ++finished; }
    void operationDidStart(const QString&) override {}
    void operationDidFinish() override {}
    void updatePhaseDescription(const QString&) override {}
    QStringList phases;
    // In the order of the calls, so that a test can see whether a percentage ever falls back.
    std::vector<double> updates;
    int finished = 0;
};

// Every column of the plan in page order.
template <class Visit>
void forEachColumn(const TQPlannedPages& pages, Visit&& visit) {
    // The visitor gets the page's index from 0; callers add 1 where they name a page in a message.
    // The order matters to them: the notes test relies on it to find the first note of a page and
    // the order of the endnote streams.
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const Ref<TQPlannedFlachta>& f : pages[p]->flachtas())
            for (const Ref<TQPlannedColumn>& c : f->columns()) visit(p, *c);
}

// Goes through the plan once and gathers everything about notes on the way: for each reference in
// the main text, whether its note begins in the same column, and for each endnote frame, its
// stream and whether it is the first of the document. The totals are compared after the walk.
TEST(TextFlowNotes, FootnotesStartInTheirReferenceColumnAndEndnotesFollowTheText) {
    const Ref<TQTextModel> model = corpusModel({.pages = 50, .seed = 2, .notes = true});
    ASSERT_TRUE(model);
    const Flowed f = flow(*model);
    EXPECT_EQ(f.counters.engine.forcedPlacements, 0u);
    // The test addresses streams by their place in this list: 0 is the one numbered per page, 3
    // and 4 are the endnote streams. A generator that orders its streams differently needs these
    // indexes changed.
    const TQNoteStreamList& streams = model->noteStreamContainer()->streams();
    std::uint64_t footnotes = 0, separated = 0, endnoteFrames = 0, firstEndnoteFrames = 0;
    std::vector<const TQNoteStream*> endnoteOrder;
    std::size_t lastPage = 0;
    // One entry a page: the index of the first note of stream 0 referred to there, or -1 where the
    // page shows none. Note indexes start at 0, so 0 cannot stand for "none".
    std::vector<std::int64_t> firstPerPageNumber(f.pages.size(), -1);
    forEachColumn(f.pages, [&](std::size_t page, const TQPlannedColumn& column) {
        if (column.countLines() > 0) lastPage = std::max(lastPage, page);
        for (const Ref<TQLineStrike>& line : column.mainFrameLines())
            for (const Ref<const TQNoteSymbolGlypher>& symbol : line->getLineNotes()) {
                const TQNoteStream* stream = symbol->note()->stream();
                // The test for a negative entry keeps the first symbol of the page; later symbols
                // on the same page have higher indexes and must not overwrite it.
                if (stream == streams[0].get() && firstPerPageNumber[page] < 0)
                    firstPerPageNumber[page] = std::int64_t(symbol->noteIndex());
                // Position 2 is that of endnotes. Their frames are gathered after the text, so
                // none is looked for in the column of the reference.
                if (stream->notePosition() == 2) continue;
                ++footnotes;
                // The frame must belong to this very note and be its first. A frame that continues
                // a note from an earlier column does not count as its start.
                const bool here = std::any_of(column.plannedNoteFrames().begin(), column.plannedNoteFrames().end(),
                                              [&](const Ref<TQPlannedNoteFrame>& frame) {
                                                  return frame->note() == symbol->note() && frame->isFirstFrameInNote();
                                              });
                // Only a stream that may not separate its notes from their references must have
                // the frame here; for the others a later start is accepted.
                if (!stream->maySeparate())
                    EXPECT_TRUE(here) << "page " << page + 1;
                else if (!here)
                    ++separated;
            }
        for (const Ref<TQPlannedNoteFrame>& frame : column.plannedNoteFrames())
            if (frame->notePosition() == 2) {
                EXPECT_GE(page, lastPage);
                ++endnoteFrames;
                if (frame->isFirstEndnoteFrame()) ++firstEndnoteFrames;
                // A stream is added only when it differs from the one before, so all successive
                // frames of a stream make one entry. Streams 3 and 4 in turn give two entries,
                // while 3, 4, 3 would give three and fail the comparison below.
                if (endnoteOrder.empty() || endnoteOrder.back() != frame->note()->stream())
                    endnoteOrder.push_back(frame->note()->stream());
            }
    });
    // The lower bounds make sure that the generated document holds enough notes for the checks
    // inside the walk to mean something.
    EXPECT_GT(footnotes, 80u);
    EXPECT_GE(endnoteFrames, 10u);
    // One for the whole document, not one for each stream: the second endnote stream continues
    // after the first without a new first frame.
    EXPECT_EQ(firstEndnoteFrames, 1u);
    // Stream by stream, in the container's order.
    EXPECT_EQ(endnoteOrder, (std::vector<const TQNoteStream*>{streams[3].get(), streams[4].get()}));
    // The stream numbered per page starts again at 0 on each page that shows one of its notes.
    for (std::size_t p = 0; p < firstPerPageNumber.size(); ++p)
        if (firstPerPageNumber[p] >= 0) EXPECT_EQ(firstPerPageNumber[p], 0) << "page " << p + 1;
    (void)separated;
}

// Puts a note that fits no column into a short document, once as a footnote and once as an
// endnote. The layout has to place each and go on, rather than move it from column to column for
// ever.
TEST(TextFlowNotes, ANoteTallerThanAColumnIsPlacedAndTheLayoutEnds) {
    const Ref<TQTextModel> model = corpusModel({.pages = 3, .seed = 4, .notes = true});
    ASSERT_TRUE(model);
    // The first note reference gets a note of one line of fixed spacing three columns high, the
    // second an endnote of that height.
    AttributedString& text = model->skankyGetMutableAttributedString();
    int replaced = 0;
    // Only attributes change inside the loop, never characters, so the text keeps its length and
    // the index stays valid after each replacement.
    for (std::uint64_t i = 0; i < text.length() && replaced < 2; ++i) {
        if (text.string().at(qsizetype(i)).unicode() != TQNoteCharacter) continue;
        const Ref<const Dictionary> attributes = text.attributesAtIndex(i);
        const TQNote* old = attributes->valueForKey<TQNote>(kInlineNoteKey);
        ASSERT_TRUE(old);
        // The new note starts from a copy of the old note's attributes, so it keeps its font and
        // the rest; only the line spacing is replaced.
        auto noteAttributes = makeRef<Dictionary>(*old->text()->attributesAtIndex(0));
        // 2100 points is about two and a half times the height of the 842-point page, so no column
        // can hold the line whatever the margins are.
        noteAttributes->setObjectForKey(makeRef<TQLineSpacing>(1, 2100), xml_line_spacing);
        // The first note stays in the stream of the note it replaces. The second is moved to
        // stream 3, the first endnote stream in the container's order.
        const Ref<TQNoteStream> stream =
            replaced == 0 ? Ref<TQNoteStream>(old->stream()) : model->noteStreamContainer()->streams()[3];
        // The text is one short word and the end-of-text character, which makes a single line.
        // Nothing in it can be divided to make it fit.
        const Ref<TQNote> tall = TQNote::noteWithTextStream(
            AttributedString(QStringLiteral("Tall") + QChar(char16_t(TQEndOfTextCharacter)), noteAttributes), stream);
        // The reference's other attributes are copied and only the note is exchanged. The result
        // is set on that one character, so neighbouring text that shares the old dictionary is
        // left alone.
        auto changed = makeRef<Dictionary>(*attributes);
        changed->setObjectForKey(tall, kInlineNoteKey);
        text.setAttributesRange(changed, {i, 1});
        ++replaced;
    }
    // Fewer than two references in the generated text would leave the endnote case untested.
    ASSERT_EQ(replaced, 2);
    const Flowed f = flow(*model);
    EXPECT_EQ(f.counters.engine.forcedPlacements, 0u);
    std::uint64_t tallFrames = 0;
    forEachColumn(f.pages, [&](std::size_t, const TQPlannedColumn& column) {
        // An ordinary note stays far below 2000 points, so this counts the two replaced notes
        // alone. Exactly two frames means that each was placed once, neither lost nor repeated.
        for (const Ref<TQPlannedNoteFrame>& frame : column.plannedNoteFrames())
            if (frame->totalHeight() > 2000) ++tallFrames;
    });
    EXPECT_EQ(tallFrames, 2u);
    // The document was asked for at 3 pages. The bound leaves room for the pages the tall notes
    // take, and fails if the layout keeps adding pages.
    EXPECT_LT(f.pages.size(), 12u);
}

// Compares the calls the progress object received with the engine's own iteration count from the
// same run.
TEST(TextFlow, ReportsProgressEvery513IterationsInPercentOfTheText) {
    const Ref<TQTextModel> model = corpusModel({.pages = 20, .seed = 4});
    ASSERT_TRUE(model);
    CountingProgress progress;
    const Flowed f = flow(*model, &progress);
    EXPECT_EQ(progress.phases, QStringList{QStringLiteral("Rendering document...")});
    EXPECT_EQ(progress.finished, 1);
    // Whole-number division: 1300 iterations give 2 updates, at 513 and 1026, and the remaining
    // 274 give none.
    EXPECT_EQ(progress.updates.size(), f.counters.engine.iterations / 513);
    // Has to stop the test here, because front() and back() below are undefined on an empty
    // vector.
    ASSERT_FALSE(progress.updates.empty());
    EXPECT_TRUE(std::is_sorted(progress.updates.begin(), progress.updates.end()));
    EXPECT_GT(progress.updates.front(), 0);
    // No update reports 100: the end of the phase is told by phaseDidFinish alone.
    EXPECT_LT(progress.updates.back(), 100);
}

// The number of pages is known only when the layout has ended, so the provider answers with a
// placeholder. The finished PDF shows the real total, which DrawsPagesAsPNGsAndOnePDF checks in
// the header of the first page.
TEST(ColumnProvider, TheTotalPagesAreUnknownWhileLayingOut) {
    const Ref<TQTextModel> model = corpusModel({.pages = 1, .seed = 1});
    ASSERT_TRUE(model);
    TQPageMap map;
    map.setPaperSize(MakeSize(595, 842), false);
    TQColumnProviderImp provider(*model, map, nullptr);
    EXPECT_EQ(provider.getTotalPageNumberString(), QStringLiteral("#"));
}

// Writes a generated document as a package, which is a folder with main.xml in it. The name is
// fixed, so a test gets one such document for each temporary folder.
QString writeCorpus(const QTemporaryDir& dir, int pages) {
    Error error;
    const Ref<Dictionary> document = makeCorpusDocument({.pages = pages, .seed = 7, .sections = true}, nullptr, &error);
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*document, &error);
    const QString path = dir.filePath(QStringLiteral("doc.kavrit"));
    EXPECT_TRUE(package && package->writeToPath(path, true, &error)) << error.text().toStdString();
    return path;
}

// Standard output of a program as UTF-8. It is empty when the program cannot be started or runs
// longer than a minute. The exit code is not looked at, so a caller that needs it runs its own
// QProcess, as the qpdf check does.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(RenderTool, DrawsPagesAsPNGsAndOnePDF) {
    QTemporaryDir dir;
    const QString document = writeCorpus(dir, 6);
    QString out, err;
    const QString pngs = dir.filePath(QStringLiteral("pngs"));
    ASSERT_EQ(runKavritRender({document, QStringLiteral("--png"), pngs, QStringLiteral("--dpi"), QStringLiteral("30"),
                               QStringLiteral("--pages"), QStringLiteral("2-3")},
                              out, err),
              0)
        << err.toStdString();
    // Files are numbered by the page's place in the document, not in the range drawn: pages 2-3 do
    // not start again at 0001.
    EXPECT_EQ(QDir(pngs).entryList(QDir::Files),
              (QStringList{QStringLiteral("page-0002.png"), QStringLiteral("page-0003.png")}));
    EXPECT_TRUE(out.contains(QStringLiteral("2 drawn"))) << out.toStdString();
    // The generated document has no references: one flow.
    EXPECT_TRUE(out.contains(QStringLiteral("1 flows"))) << out.toStdString();
    // One page by its number; a range past the end cut at the last page, with a note.
    const QRegularExpressionMatch counted = QRegularExpression(QStringLiteral(": (\\d+) pages")).match(out);
    ASSERT_TRUE(counted.hasMatch()) << out.toStdString();
    // The real page count, read from the command's report. The generator's page option is a
    // request, so the ranges below are built from this number instead of 6.
    const int n = counted.captured(1).toInt();
    // The number is padded to four digits: 7 gives page-0007.png.
    const QString last = QStringLiteral("page-%1.png").arg(n, 4, 10, QLatin1Char('0'));
    // With 7 pages the ranges are "2", "7-" and "7-10". The last two both draw page 7 alone, but
    // only the one that names pages past the end is answered with a note.
    const struct {
        QString pages;
        QStringList files;
        bool note;
    } ranges[] = {
        {QStringLiteral("2"), {QStringLiteral("page-0002.png")}, false},
        {QStringLiteral("%1-").arg(n), {last}, false},
        {QStringLiteral("%1-%2").arg(n).arg(n + 3), {last}, true},
    };
    for (const auto& r : ranges) {
        // A folder for each range, so that the list of files holds nothing from an earlier run.
        const QString folder = dir.filePath(QStringLiteral("range-") + r.pages);
        // Emptied so that the search for the note below can only find the text of this run.
        out.clear();
        err.clear();
        ASSERT_EQ(runKavritRender({document, QStringLiteral("--png"), folder, QStringLiteral("--dpi"),
                                   QStringLiteral("10"), QStringLiteral("--pages"), r.pages},
                                  out, err),
                  0)
            << err.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), r.files) << r.pages.toStdString();
        EXPECT_EQ(err.contains(QStringLiteral("drawing %1-%1").arg(n)), r.note) << err.toStdString();
    }

    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    out.clear();
    ASSERT_EQ(
        runKavritRender({document, QStringLiteral("--pdf"), pdf, QStringLiteral("--options"), QStringLiteral("C7")},
                        out, err),
        0)
        << err.toStdString();
    // Cuts the count out of the report, from behind the first colon and space up to the next
    // space: ": 7 pages" gives "7".
    const qsizetype pagesAt = out.indexOf(QStringLiteral(": ")) + 2;
    const QString count = out.mid(pagesAt, out.indexOf(u' ', pagesAt) - pagesAt);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo pads its labels with spaces to line up the values; simplified() reduces them to one,
    // so that "Pages: 7" can be found.
    EXPECT_TRUE(info.simplified().contains(QStringLiteral("Pages: ") + count)) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts"))) << info.toStdString();
    // The header of the first page with its number and the document's total.
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("page 1 of ") + count)) << text.toStdString();
}

// Tries outputs that would land on or inside the document's own package, and checks after each
// that the command refused and that the package is unchanged.
TEST(RenderTool, TheOutputNeverReplacesItsDocument) {
    QTemporaryDir dir;
    const QString document = writeCorpus(dir, 1);
    const QString main = document + QStringLiteral("/main.xml");
    QFile file(main);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // In order: the package itself, its main file, a new file reached by leaving the package and
    // entering it again, the package as the folder of the PNGs, and a new folder inside it. The
    // third shows that comparing the paths as typed is not enough.
    for (const QStringList& output :
         {QStringList{QStringLiteral("--pdf"), document}, QStringList{QStringLiteral("--pdf"), main},
          QStringList{QStringLiteral("--pdf"), document + QStringLiteral("/../doc.kavrit/new.pdf")},
          QStringList{QStringLiteral("--png"), document}, QStringList{QStringLiteral("--png"), document + "/pages"}}) {
        SCOPED_TRACE(output.join(u' ').toStdString());
        QString out, err;
        EXPECT_EQ(runKavritRender(QStringList{document} + output, out, err), 1);
        EXPECT_TRUE(err.contains(QStringLiteral("the output would replace its input"))) << err.toStdString();
        // Shows that no new.pdf and no pages folder was created before the refusal.
        EXPECT_EQ(QDir(document).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"main.xml"});
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
    }
}

// The pages of pdftotext's raw text, without the direction marks it adds around right-to-left runs.
QStringList pdfPageTexts(const QString& pdf) {
    QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    // pdftotext ends every page with a form feed, so two pages split into three pieces, the last
    // one empty. Just one empty piece is dropped, so a blank last page still counts as a page.
    QStringList pages = text.split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Reads the finished PDF back and compares each printed "see section N on page P" with the page on
// which heading N really stands. The same options without references serve as the counter-check.
TEST(RenderTool, ReferencesShowTheNumbersAndPagesOfTheirHeadings) {
    // A missing tool would give empty output and fail the checks for the wrong reason, so the test
    // is skipped instead.
    for (const char* tool : {"pdftotext", "pdfinfo", "qpdf"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " missing";
    QTemporaryDir dir;
    for (const bool references : {false, true}) {
        SCOPED_TRACE(references);
        Error error;
        TQCorpusStatistics statistics;
        const Ref<Dictionary> document =
            makeCorpusDocument({.pages = 12, .seed = 2, .notes = true, .references = references}, &statistics, &error);
        ASSERT_TRUE(document) << error.text().toStdString();
        const Ref<FileWrapper> package =
            TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*document, &error);
        const QString path = dir.filePath(references ? QStringLiteral("refs.kavrit") : QStringLiteral("plain.kavrit"));
        ASSERT_TRUE(package && package->writeToPath(path, true, &error)) << error.text().toStdString();
        const QString pdf = path + QStringLiteral(".pdf");
        QString out, err;
        ASSERT_EQ(runKavritRender({path, QStringLiteral("--pdf"), pdf}, out, err), 0) << err.toStdString();
        // References to headings that change pages flow once more; none, once.
        EXPECT_TRUE(out.contains(references ? QStringLiteral(" 2 flows") : QStringLiteral(" 1 flows")))
            << out.toStdString();

        const qsizetype pagesAt = out.indexOf(QStringLiteral(": ")) + 2;
        const QString count = out.mid(pagesAt, out.indexOf(u' ', pagesAt) - pagesAt);
        EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).simplified().contains(QStringLiteral("Pages: ") + count));
        // Run directly and not through run(), because qpdf --check gives its verdict in the exit
        // code.
        QProcess check;
        check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        ASSERT_TRUE(check.waitForFinished(60000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

        // Where each numbered heading is (page numbers are page indexes from 1 in one page range).
        const QStringList pages = pdfPageTexts(pdf);
        // One piece of text for each page is what makes the index p + 1 below the page number.
        EXPECT_EQ(QString::number(pages.size()), count);
        // Takes "2.1" from a line that begins "2.1 Section ". The multiline option lets the anchor
        // match at the start of each line instead of only at the start of the page.
        static const QRegularExpression headingLine(QStringLiteral("^(\\d+(?:\\.\\d+)?) (?:Chapter|Section) "),
                                                    QRegularExpression::MultilineOption);
        // From "(see section 2.1 on page 7)" it captures "2.1" and "7".
        static const QRegularExpression absolute(QStringLiteral("\\(see section (\\S+) on page (\\S+)\\)"));
        std::map<QString, qsizetype> headingPage;
        std::uint64_t checked = 0, relative = 0;
        // All headings are collected before any reference is checked, because a reference may
        // point forward to a heading on a later page. emplace keeps the first page found for a
        // number.
        for (qsizetype p = 0; p < pages.size(); ++p)
            for (const QRegularExpressionMatch& m : headingLine.globalMatch(pages[p]))
                headingPage.emplace(m.captured(1), p + 1);
        for (const QString& page : pages) {
            // A reference may be broken across two lines; simplified() joins them so that the
            // pattern matches. The headings above need the text with its line breaks, so they are
            // searched in the original.
            const QString text = page.simplified();
            for (const QRegularExpressionMatch& m : absolute.globalMatch(text)) {
                // Asserted before the lookup, since operator[] on the map would insert page 0 for
                // an unknown heading.
                ASSERT_TRUE(headingPage.count(m.captured(1))) << m.captured(0).toStdString();
                EXPECT_EQ(m.captured(2), QString::number(headingPage[m.captured(1)])) << m.captured(0).toStdString();
                ++checked;
            }
            // These references name no page, so they are only counted.
            relative += text.count(QStringLiteral("(see above)")) + text.count(QStringLiteral("(see below)"));
        }
        // Without references the headings carry no numbers either, so neither pattern may match
        // anything. A pattern that matched ordinary text would show up here.
        if (!references) {
            EXPECT_TRUE(headingPage.empty());
            EXPECT_EQ(checked + relative, 0u);
            continue;
        }
        EXPECT_EQ(headingPage.size(), statistics.headings);
        EXPECT_EQ(headingPage.count(QStringLiteral("2.1")), 1u);
        // Every reference shows its target: none is a placeholder.
        EXPECT_EQ(checked + relative, statistics.references);
        EXPECT_GT(checked, 2u);
        EXPECT_GT(relative, 2u);
    }
}

// Gives the first paragraph a fixed line height of 2000 points on a page of 842, and expects the
// PDF to be written all the same, with exit 3 and the line named.
TEST(RenderTool, ALineTallerThanItsPageIsDrawnAndNamedAsCut) {
    QTemporaryDir dir;
    Error error;
    const Ref<Dictionary> document = makeCorpusDocument({.pages = 2, .seed = 7}, nullptr, &error);
    ASSERT_TRUE(document) << error.text().toStdString();
    AttributedString& text =
        TQTextModelCast(document->rawObjectForKey(kDocumentDictTextModelKey))->skankyGetMutableAttributedString();
    // The first paragraph ends at the first carriage return. The range below takes end + 1
    // characters, so the paragraph mark has the same spacing as its text.
    const qsizetype end = text.string().indexOf(u'\r');
    ASSERT_GT(end, 0);
    text.addAttributeValueRange(xml_line_spacing, makeRef<TQLineSpacing>(1, 2000), Range{0, std::uint64_t(end + 1)});
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*document, &error);
    const QString path = dir.filePath(QStringLiteral("tall.kavrit"));
    ASSERT_TRUE(package && package->writeToPath(path, true, &error)) << error.text().toStdString();
    const QString pdf = dir.filePath(QStringLiteral("tall.pdf"));
    QString out, err;
    EXPECT_EQ(runKavritRender({path, QStringLiteral("--pdf"), pdf}, out, err), 3) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("page 1: the line at text offset 0 is 2000 pt tall"))) << err.toStdString();
    // One message only: the paragraphs after the first keep their normal height and must not be
    // named.
    EXPECT_EQ(err.count(QStringLiteral("cut to its column")), 1) << err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST(RenderTool, UnreadableInputAndBadRangesWriteNothing) {
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.kavrit"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no document at all");
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QString out, err;
    EXPECT_EQ(runKavritRender({junk, QStringLiteral("--pdf"), pdf}, out, err), 1);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(runKavritRender({dir.filePath(QStringLiteral("missing")), QStringLiteral("--pdf"), pdf}, out, err), 1);
    const QString document = writeCorpus(dir, 1);
    // A range that begins past the last page fails, whereas one that begins inside the document
    // and ends past it is cut to the last page with a note.
    EXPECT_EQ(runKavritRender(
                  {document, QStringLiteral("--pdf"), pdf, QStringLiteral("--pages"), QStringLiteral("5-9")}, out, err),
              1);
    // Checked after all three failures, which share this output path, and before the calls with
    // bad arguments.
    EXPECT_FALSE(QFile::exists(pdf));
    // No arguments, no output chosen, an option without its value, both kinds of output at once,
    // and a range that runs backwards. Each is a usage error (2), kept apart from a failure to
    // draw (1).
    for (const QStringList& bad :
         {QStringList{}, QStringList{document}, QStringList{document, QStringLiteral("--png")},
          QStringList{document, QStringLiteral("--pdf"), pdf, QStringLiteral("--png"), dir.path()},
          QStringList{document, QStringLiteral("--pdf"), pdf, QStringLiteral("--pages"), QStringLiteral("3-1")}})
        EXPECT_EQ(runKavritRender(bad, out, err), 2);
    err.clear();
    // The other arguments are complete and correct, so only the unknown option can be the reason
    // for the refusal.
    EXPECT_EQ(runKavritRender({document, QStringLiteral("--frobnicate"), QStringLiteral("--pdf"), pdf}, out, err), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("unknown option --frobnicate"))) << err.toStdString();
}

// The PDF of numbered headings with references: its outline "Structure" holds every heading, and
// each link leads, through the document's named destinations, to the top of a heading's line.
TEST(RenderTool, PDFOutlineAndLinksLeadToTheHeadings) {
    for (const char* tool : {"pdftotext", "qpdf"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " missing";
    QTemporaryDir dir;
    Error error;
    TQCorpusStatistics statistics;
    const Ref<Dictionary> document =
        makeCorpusDocument({.pages = 12, .seed = 2, .references = true}, &statistics, &error);
    ASSERT_TRUE(document) << error.text().toStdString();
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*document, &error);
    const QString path = dir.filePath(QStringLiteral("refs.kavrit"));
    ASSERT_TRUE(package && package->writeToPath(path, true, &error)) << error.text().toStdString();
    const QString pdf = dir.filePath(QStringLiteral("refs.pdf"));
    QString out, err;
    ASSERT_EQ(runKavritRender({path, QStringLiteral("--pdf"), pdf}, out, err), 0) << err.toStdString();

    // qpdf writes the document as an array of two: a header, then a map of all objects by their
    // number. The second is what the test works on.
    const QJsonObject objects =
        QJsonDocument::fromJson(run(QStringLiteral("qpdf"), {QStringLiteral("--json"), pdf}).toUtf8())
            .object()
            .value(QStringLiteral("qpdf"))
            .toArray()
            .at(1)
            .toObject();
    // Follows a reference: "12 0 R" is looked up as "obj:12 0 R" and its value returned. An
    // unknown reference gives an undefined value, which reads as an empty object or array further
    // on.
    auto object = [&](const QJsonValue& reference) {
        return objects.value(QStringLiteral("obj:") + reference.toString()).toObject().value(QStringLiteral("value"));
    };
    // The pages in order, and the named destinations of the name tree (one level of kids at most).
    QStringList pages;
    // Walks the page tree depth first, which is the reading order. The references are kept as
    // text, so the position of a page's reference in the list plus 1 is its page number. It is a
    // std::function because the lambda calls itself.
    std::function<void(const QJsonValue&)> collectPages = [&](const QJsonValue& node) {
        const QJsonObject o = object(node).toObject();
        if (o.value(QStringLiteral("/Type")).toString() == QStringLiteral("/Page")) pages << node.toString();
        for (const QJsonValue& kid : o.value(QStringLiteral("/Kids")).toArray()) collectPages(kid);
    };
    QJsonObject catalog;
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it.value().toObject().value(QStringLiteral("value")).toObject().value(QStringLiteral("/Type")).toString() ==
            QStringLiteral("/Catalog"))
            catalog = it.value().toObject().value(QStringLiteral("value")).toObject();
    collectPages(catalog.value(QStringLiteral("/Pages")));
    std::map<QString, QJsonArray> destinations;
    std::function<void(const QJsonObject&)> collectNames = [&](const QJsonObject& node) {
        const QJsonArray names = node.value(QStringLiteral("/Names")).toArray();
        // A name tree's /Names array alternates names and destinations, hence steps of two; the
        // bound keeps i + 1 inside the array.
        for (qsizetype i = 0; i + 1 < names.size(); i += 2) {
            // A destination may be an array, a reference to one, or a dictionary with the array
            // under /D. All three end up as the plain array.
            QJsonValue d = names[i + 1];
            if (d.isString()) d = object(d);
            destinations[names[i].toString()] =
                d.isObject() ? d.toObject().value(QStringLiteral("/D")).toArray() : d.toArray();
        }
        for (const QJsonValue& kid : node.value(QStringLiteral("/Kids")).toArray())
            collectNames(object(kid).toObject());
    };
    collectNames(
        object(object(catalog.value(QStringLiteral("/Names"))).toObject().value(QStringLiteral("/Dests"))).toObject());

    // The tops (from the page's top edge) of the heading lines, per page from 1.
    const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<std::vector<double>> headingTops;
    // The piece before the first "<page " is the head of the HTML and is dropped by mid(1), so
    // index 0 belongs to page 1.
    for (const QString& page : boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        std::vector<double>& tops = headingTops.emplace_back();
        // Matches a word that is exactly "Chapter" or "Section" and takes the top of its box. A
        // lower-case "section" inside a reference does not match.
        static const QRegularExpression word(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>(?:Chapter|Section)</word>"));
        for (const QRegularExpressionMatch& m : word.globalMatch(page)) tops.push_back(m.captured(1).toDouble());
    }
    // The page lookups below are only right if both tools see the same number of pages.
    ASSERT_EQ(headingTops.size(), std::size_t(pages.size()));
    // The top of a line lies somewhat above the box of its words. For a word at 100 points,
    // targets from 70 to 100.5 are accepted. Page 0, which results from a page reference that was
    // not found, is refused.
    auto landsOnAHeading = [&](int page, double top) {
        if (page < 1 || page > int(headingTops.size())) return false;
        return std::any_of(headingTops[std::size_t(page - 1)].begin(), headingTops[std::size_t(page - 1)].end(),
                           [&](double wordTop) { return top <= wordTop + 0.5 && top >= wordTop - 30; });
    };

    std::uint64_t links = 0;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject annotation = it.value().toObject().value(QStringLiteral("value")).toObject();
        // Links that carry an action instead of a destination are left out.
        if (annotation.value(QStringLiteral("/Subtype")).toString() != QStringLiteral("/Link") ||
            !annotation.contains(QStringLiteral("/Dest")))
            continue;
        // The name is compared just as qpdf writes it. Link and name tree come from the same
        // output, so no decoding is needed.
        const QString name = annotation.value(QStringLiteral("/Dest")).toString();
        ASSERT_TRUE(destinations.count(name)) << name.toStdString();
        const QJsonArray d = destinations[name];
        const int page = int(pages.indexOf(d.at(0).toString())) + 1;
        // PDF measures upwards from the bottom of the page, pdftotext downwards from the top. The
        // destination's fourth element is its top edge: 742 on a page 842 high becomes 100.
        const double height = object(d.at(0)).toObject().value(QStringLiteral("/MediaBox")).toArray().at(3).toDouble();
        EXPECT_TRUE(landsOnAHeading(page, height - d.at(3).toDouble())) << name.toStdString() << " page " << page;
        ++links;
    }
    // A lower bound: further links are accepted, as long as each of them lands on a heading too.
    EXPECT_GE(links, statistics.references) << "each reference links to its heading";

    const QJsonArray outline =
        QJsonDocument::fromJson(
            run(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), pdf})
                .toUtf8())
            .object()
            .value(QStringLiteral("outlines"))
            .toArray();
    ASSERT_EQ(outline.size(), 1);
    EXPECT_EQ(outline[0].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Structure"));
    std::uint64_t items = 0;
    // Counts entries at every depth, since sections are nested below their chapters.
    std::function<void(const QJsonArray&)> visit = [&](const QJsonArray& kids) {
        for (const QJsonValue& kid : kids) {
            const QJsonObject o = kid.toObject();
            const QJsonArray d = o.value(QStringLiteral("dest")).toArray();
            // qpdf supplies the page number, from 1 as landsOnAHeading expects; a missing one
            // reads as 0 and fails. 842 is the height of the generated document's A4 pages.
            EXPECT_TRUE(landsOnAHeading(o.value(QStringLiteral("destpageposfrom1")).toInt(), 842 - d.at(3).toDouble()))
                << o.value(QStringLiteral("title")).toString().toStdString();
            ++items;
            visit(o.value(QStringLiteral("kids")).toArray());
        }
    };
    // Starts below "Structure", so that entry itself is not counted and the total can equal the
    // number of headings.
    visit(outline[0].toObject().value(QStringLiteral("kids")).toArray());
    EXPECT_EQ(items, statistics.headings);
}

}  // namespace
}  // namespace kavrit
