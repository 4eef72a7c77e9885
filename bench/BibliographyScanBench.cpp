// A scan through the reference manager on the generated book (tools/corpus, 500 pages, seed 1)
// with 2,000 citations converted from "{Author Year}" at paragraph starts, through the document
// model, against the test reference manager on a private bus:
//   BM_BibliographyScan/2000: a scan job from its start to its result applied (verification and
//     scan answered, the citations resolved and the bibliography written); counter "citations",
//     those the document maps, all 2,000 typed (fewer aborts the run).

#include "bibliography/TQCitationConversion.h"
#include "bibliography/link/TQBibliographyConnection.h"

#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "maps/TQCitationAndStoryPointMaps.h"

#include "tools/corpus/CorpusTool.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace kavrit {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "BibliographyScanBench: %s\n", what);
    std::abort();
}

// Each string ends in a NUL byte before the whole is hex encoded, so the strings of a list stay
// apart: {"APA"} gives 41504100.
QString hexStrings(const QStringList& strings) {
    QByteArray bytes;
    for (const QString& s : strings) bytes += s.toUtf8() + QByteArray(1, '\0');
    return QString::fromLatin1(bytes.toHex());
}

// Eight lower-case hex digits, padded with zeros: 2000 gives 000007d0.
QString hexCount(std::uint32_t n) { return QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')); }

// The connection needs an owner to call back. Nothing here depends on those calls, since the
// benchmark starts its jobs itself and polls the connection's state.
struct Owner final : TQBibliographyConnectionOwner {
    void bibliographyConnectionChanged() override {}
    void bibliographyCite(const TQBibliographyEvent&) override {}
    void bibliographyPaste() override {}
    void bibliographyBeep() override {}
    void bibliographyAlert(const QString&, const QString&) override {}
};

// The document model as the job's client.
struct Client final : TQBibliographyScanJobClient {
    // Not owned. It must be set before a job starts, as the callbacks below use it unchecked.
    TQKavritDocumentModel* model = nullptr;
    bool applied = false;
    void startBlockForBibliographyScanJob(TQBibliographyScanJob&) override {}
    void stopBlockingForBibliographyScanJob(TQBibliographyScanJob&) override {}
    std::vector<Ref<const TQExternalCitation>> bibliographyScanJobCitations(TQBibliographyScanJob&) override {
        return model->citationMap() ? model->citationMap()->citations() : std::vector<Ref<const TQExternalCitation>>{};
    }
    // One empty text for each record of the map. The map is dereferenced without a check, which
    // holds because flow() aborts when the document has none.
    QStringList bibliographyScanJobCitationPreTexts(TQBibliographyScanJob&) override {
        return QStringList(qsizetype(model->citationMap()->recordCount()), QString());
    }
    QString bibliographyScanJobFormatName(TQBibliographyScanJob&) override { return model->bibFormatName(); }
    bool bibliographyScanJobShouldGenerateBibliography(TQBibliographyScanJob&) override { return true; }
    void bibliographyScanJobSetFormatName(TQBibliographyScanJob&, const QString& name) override {
        model->setBibFormatName(name);
    }
    void bibliographyScanJobSetShouldGenerateBibliography(TQBibliographyScanJob&, bool) override {}
    void bibliographyScanJobSetLiveBibliographyOn(TQBibliographyScanJob&, bool) override {}
    // Copies the job's outcome into the model's own result type and applies it. `applied` is set
    // last, so the wait in the benchmark cannot end before the model has taken the result, and
    // that work is part of the time measured.
    void bibliographyScanJobApply(TQBibliographyScanJob&, const TQBibliographyScanApplication& r) override {
        TQBibliographyScanJobResult result;
        result.tempCitations = r.tempCitations;
        result.finalCitations = r.finalCitations;
        result.xmlRecords = r.xmlRecords;
        result.bracketCharacter = r.bracketCharacter;
        result.forceRenderAsFinal = r.forceRenderAsFinal;
        result.applyBibliography = r.applyBibliography;
        result.bibliographyRTFData = r.bibliographyRTFData;
        model->applyBibScan(result);
        applied = true;
    }
};

void BM_BibliographyScan(benchmark::State& state) {
    // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
    // static rather than locals of this call.
    static int argc = 1;
    static char name[] = "BibliographyScanBench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    const int count = int(state.range(0));

    Error error;
    const Ref<Dictionary> book = makeCorpusDocument({.pages = 500, .seed = 1}, nullptr, &error);
    if (!book) fail("no corpus");
    auto model = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                                TQInertPartEditorMakers());
    model->loadDocumentDictionary(*book, nullptr);
    AttributedString typed(model->textWrapper().attributedString());
    std::vector<std::uint64_t> starts;
    // A paragraph starts after each carriage return. Counting from 1 keeps `at - 1` in range and
    // leaves out the start of the text itself.
    for (std::uint64_t at = 1; at < typed.length(); ++at)
        if (typed.unitAtIndex(at - 1) == u'\r') starts.push_back(at);
    // Spreads the citations over the book: 5,000 starts for 2,000 citations give a step of 2. With
    // fewer starts than citations the division gives 0, and the floor of 1 keeps `i % step` below
    // defined; the count check after the loop then aborts.
    const std::size_t step = std::max<std::size_t>(1, starts.size() / std::size_t(count));
    QStringList temps, answers, finals;
    // Goes from the last start to the first, because each insertion moves the text after it and
    // would make the later offsets stale. With 5,000 starts it takes 4998, 4996 and so on, and
    // stops at 1000 with 2,000 made.
    for (std::size_t i = starts.size(); i-- > 0 && temps.size() < count;)
        if (i % step == 0) {
            // The running number keeps every citation distinct, while the years repeat after 120:
            // number 125 is "Author125 1905".
            const QString citation = QStringLiteral("Author%1 %2").arg(temps.size()).arg(1900 + temps.size() % 120);
            typed.insertAttributedStringAtIndex(AttributedString(QLatin1Char('{') + citation + QStringLiteral("} "),
                                                                 typed.attributesAtIndex(starts[i])),
                                                starts[i]);
            temps << citation;
        }
    if (temps.size() != count) fail("fewer paragraphs than citations");
    TQConvertTextToCitations(typed, QStringLiteral("{"), QStringLiteral("}"), true, true);
    // Puts the unresolved citations back and lays the text out again. Each iteration needs this,
    // since the scan before it has applied its result to the model.
    const auto flow = [&] {
        model->textWrapper().setString(typed);
        model->textNeedsReflow();
        model->reflowIfNeeded();
        if (!model->citationMap()) fail("no citation map");
    };
    // This first run is needed for the map read below, before any answer can be composed.
    flow();
    // The manager answers for the citations the document maps, in their order.
    temps.clear();
    for (const Ref<const TQExternalCitation>& citation : model->citationMap()->citations())
        temps << citation->tempCitation()->string();
    // Every typed citation parses: one the map lacks was lost by the conversion or the flow.
    if (temps.size() != count) fail("the document maps fewer citations than were typed");
    // Two strings for each citation go into the verification answer, its text and then a record
    // numbered by its place in the map, but only one into the scan's answer.
    for (qsizetype i = 0; i < temps.size(); ++i) {
        answers << temps[i]
                << QStringLiteral("<xml><records><record><rec-number>%1</rec-number></record></records></xml>").arg(i);
        finals << QStringLiteral("(%1)").arg(temps[i]);
    }
    // The count is of citations, not of strings: 2,000 citations are followed by 4,000 strings.
    const QString verified =
        QStringLiteral("PRSQ=PRSR:0000TTTTTTTT") + hexCount(std::uint32_t(temps.size())) + hexStrings(answers);
    QString bibliography = QStringLiteral("{\\rtf1\\ansi ");
    for (const QString& temp : temps) bibliography += temp + QStringLiteral(". A title.\\par ");
    bibliography += u'}';
    // The bibliography comes last and is hex encoded without the closing NUL that hexStrings gives
    // the other texts.
    const QString scanned = QStringLiteral("SCNQ=SCNR:0000TTTTTTTT000000000000ff00") +
                            hexStrings({QStringLiteral("APA")}) + hexCount(std::uint32_t(temps.size())) +
                            hexStrings(finals) + QString::fromLatin1(bibliography.toUtf8().toHex());

    // The answers are longer than one argument may be: they go through files.
    QTemporaryDir folder;
    // Keeps the answer up to its first colon in the argument and writes the rest to a file, so
    // "PRSQ=PRSR:0000..." becomes "PRSQ=PRSR:@" and the file's path. The file is closed on return,
    // so it is complete before the manager starts. `folder` is declared before the manager's
    // process and so outlasts it.
    const auto answerFile = [&folder](const QString& name, const QString& answer) {
        const qsizetype colon = answer.indexOf(u':');
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) fail("no answer file");
        file.write(answer.mid(colon + 1).toLatin1());
        return answer.left(colon + 1) + u'@' + file.fileName();
    };
    // With --nofork the daemon stays this process's child, so terminate() below reaches it. The
    // address it prints is the first line read.
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000)) fail("no dbus-daemon");
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    QProcess manager;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the manager's environment is changed; the connection below is given the address
    // directly.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    manager.setProcessEnvironment(environment);
    manager.start(QStringLiteral(KAVRIT_BINARY_DIR "/bibliography/link/kavrit-fake-reference-manager"),
                  {QStringLiteral("--on"), QStringLiteral("IMHR=PREF:00000002") + QStringLiteral("00000001"),
                   QStringLiteral("--on"), answerFile(QStringLiteral("verified"), verified), QStringLiteral("--on"),
                   answerFile(QStringLiteral("scanned"), scanned)});
    if (!manager.waitForStarted(5000) || !manager.waitForReadyRead(10000)) fail("no reference manager");
    {
        // The owner is declared before the connection and so outlives it. The block ends the
        // connection before the manager and the bus are stopped.
        Owner owner;
        TQBibliographyConnection connection(TQBibliographyBus(address), QStringLiteral("BERB"), owner);
        // Runs this thread's event loop in turns of at most 5 ms until the condition holds, and
        // aborts the run after two minutes.
        const auto waitFor = [](const auto& condition) {
            const QDeadlineTimer deadline(120000);
            while (!condition()) {
                if (deadline.hasExpired()) fail("no answer in time");
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        };
        // Waits for the manager's preferences before the first job, which keeps this exchange out
        // of the times.
        waitFor([&] { return connection.preferences().markIIProtocol; });
        Client client;
        client.model = model.get();
        for (auto _ : state) {
            // Laying the text out again is not timed. `applied` must be cleared here, or the value
            // left by the last iteration would satisfy half of the wait below.
            state.PauseTiming();
            flow();
            client.applied = false;
            state.ResumeTiming();
            connection.startJob(TQBibliographyScanJobType::Scan, client, {});
            // Also waits until the connection holds no job, so that none is left when the next
            // iteration resets the text.
            waitFor([&] { return client.applied && connection.scanJobCount() == 0; });
        }
    }
    state.counters["citations"] = double(temps.size());
    // The manager is stopped before the bus it is connected to, each given up to five seconds to
    // finish.
    manager.terminate();
    manager.waitForFinished(5000);
    daemon.terminate();
    daemon.waitForFinished(5000);
}
// A fixed iteration count keeps the library from calling the function again to find one, which
// would repeat the costly set-up.
BENCHMARK(BM_BibliographyScan)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
