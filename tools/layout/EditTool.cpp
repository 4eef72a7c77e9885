// The edit command of kavrit-layout: a document flowed, edited through the editable text model and
// flowed again over the damage, with the counters and the time of each flow.

#include "tools/layout/LayoutTool.h"

#include "startup/front/ProgramTexts.h"

#include "tools/render/RenderTool.h"

#include "interchange/open/TQDocumentOpening.h"

#include "document/TQTextFlowRunner.h"

#include "model/styles/TQStyleSet.h"

#include "base/archive/TQColorValue.h"

#include <QElapsedTimer>

namespace kavrit {

namespace {

// Each repeat is a further flow and a further output line, so the count is bounded.
constexpr int kMostRepeats = 100000;

QString countersLine(int flow, double ms, const TQTextFlowCounters& c) {
    return QStringLiteral("flow %1 ms=%2 pages=%3 lines-reused=%4 lines-built=%5 paragraphs-shaped=%6 "
                          "notes-laid-out=%7 pages-changed=%8\n")
        .arg(flow)
        .arg(ms, 0, 'f', 2)
        .arg(c.pages)
        .arg(c.linesReused())
        .arg(c.linesBuilt())
        .arg(c.paragraphsShaped())
        .arg(c.notesLaidOut)
        .arg(c.pagesChanged);
}

}  // namespace

TQLayoutEditDelegate::TQLayoutEditDelegate() : styleSet_(makeRef<TQStyleSet>(QStringLiteral("Default"))) {}

Ref<TQTextLanguage> TQLayoutEditDelegate::defaultLanguage() const { return TQTextLanguage::noneLanguage(); }

Ref<const TQColorValue> TQLayoutEditDelegate::defaultHyperlinkColor() const { return TQColorValue::withRGBA(0, 0, 1); }

// The first flow sets the whole text; the later ones follow one insertion each and show what the
// runner could reuse. Returns 0 when done, 1 when the document or the offset fails, 2 for bad
// arguments.
int runEditCommand(const QStringList& a, QString& out, QString& err) {
    QString file, text;
    std::uint64_t offset = 0;
    bool haveInsert = false;
    int repeat = 1;
    for (qsizetype i = 1; i < a.size(); ++i) {
        bool ok = true;
        // The option needs two values after it. With fewer it falls through to the last branch and
        // is refused.
        if (a[i] == QLatin1String("--insert") && i + 2 < a.size()) {
            offset = a[i + 1].toULongLong(&ok);
            text = a[i + 2];
            // An empty text would leave nothing to flow again, so it counts as no insertion and is
            // refused after the loop.
            haveInsert = ok && !text.isEmpty();
            i += 2;
        } else if (a[i] == QLatin1String("--repeat") && i + 1 < a.size()) {
            repeat = a[++i].toInt(&ok);
            ok = ok && repeat >= 1 && repeat <= kMostRepeats;
        } else if (file.isEmpty() && !a[i].startsWith(QLatin1String("--"))) {
            file = a[i];
        } else {
            ok = false;
        }
        if (!ok) return refuseArguments(a[i], kKavritLayoutEditUsage, err);
    }
    if (file.isEmpty() || !haveInsert) return refuseArguments({}, kKavritLayoutEditUsage, err);
    TQOpenedDocument document;
    Error error;
    if (!openKavritDocument(file, {}, &document, &error)) {
        err += QStringLiteral("kavrit-layout: %1\n").arg(error.text());
        return 1;
    }
    const Ref<TQEditableTextModel> model = TQEditableTextModel::withTextModel(*document.textModel);
    // The end-of-text character stays last.
    const std::uint64_t length = model->textWrapper().length();
    // The last offset allowed is the one of the end-of-text character: in a text of length 10,
    // offset 9 inserts just before it and 10 is refused.
    if (length == 0 || offset >= length) {
        err += QStringLiteral("kavrit-layout: offset %1 is not inside the text (0 to %2)\n")
                   .arg(offset)
                   .arg(length == 0 ? 0 : length - 1);
        return 1;
    }
    // The same runner makes the first flow and the later ones, so its counters can tell reused
    // lines from built ones.
    TQTextFlowRunner runner(*model, document.paperSize);
    QElapsedTimer timer;
    timer.start();
    runner.flowText();
    out += countersLine(1, double(timer.nsecsElapsed()) / 1e6, runner.counters());
    for (int r = 0; r < repeat; ++r) {
        // Each insertion goes behind the one before, as in typing: offset 5 with a text of 3 units
        // gives 5, 8 and 11.
        model->textWrapper().insertCharactersAtOffset(text, offset + std::uint64_t(r) * std::uint64_t(text.size()));
        // The clock restarts after the insertion, so the time printed is that of the flow alone.
        timer.restart();
        runner.flowText();
        // Flow 1 was the whole text, so the first repeat, r = 0, is printed as flow 2.
        out += countersLine(r + 2, double(timer.nsecsElapsed()) / 1e6, runner.counters());
    }
    return 0;
}

}  // namespace kavrit
