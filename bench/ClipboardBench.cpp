// Copy and paste through the text editor, without layout, on the generated book (tools/corpus,
// 50 pages, seed 1):
//   BM_CopyWholeText/50: the main text selected and copied to a pasteboard in memory (model text,
//     RTF, plain text); counters "ms", "xml bytes", "rtf bytes" and "text bytes".
//   BM_PasteWholeText/50/TYPE: what that copy wrote under one type (0 model text, 1 RTF, 2 plain
//     text, 3 HTML made of the plain text's paragraphs) pasted into an empty text; counters "ms"
//     and "bytes".

#include "editing/TQRecordingTextEditorOwner.h"
#include "editing/TQTextEditor.h"

#include "tools/corpus/CorpusTool.h"

#include "document/TQEditableTextModel.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace kavrit {

namespace {

using Clock = std::chrono::steady_clock;

// Pasted HTML is read by the desktop's editing platform, whose QTextDocument needs a
// QGuiApplication.
void ensureGuiApplication() {
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
    // static. The name is a writable array because argv takes char*, not const char*.
    static int argc = 1;
    static char name[] = "ClipboardBench";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object in a process, so an existing one is used; this also makes
    // later calls return here. The platform variable must be set before the constructor, which
    // reads it, and a value already in the environment is kept.
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

Ref<TQEditableTextModel> book(int pages) {
    Error error;
    const Ref<Dictionary> d = makeCorpusDocument({.pages = pages, .seed = 1}, nullptr, &error);
    if (!d) {
        std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
        std::abort();
    }
    return TQEditableTextModel::withTextModel(*TQTextModelCast(d->rawObjectForKey(kDocumentDictTextModelKey)));
}

// An editor over a string, with its owner.
struct Editing {
    // The owner comes first because the undo manager and the editor are built with its address; it
    // learns of them only here, once they exist. The members hold pointers to one another, so an
    // Editing has to stay where it was built.
    explicit Editing(TQEditableTextModel& model)
        : owner(model.styleEnvironment().get(), model.autotitleSetup().get()), editor(&owner) {
        owner.setUndoManager(&undo);
        owner.setEditor(&editor);
    }
    // The editor gets a plain pointer, so the caller keeps the string alive while the editor works
    // on it. The string is set before the work starts.
    void edit(TQStringModelProvider* string) {
        editor.setStringModelProvider(
            string, {.allowNormalInlines = true, .allowParagraphs = true, .pageAndSectionAttributes = true});
        editor.startWorking();
    }
    TQRecordingTextEditorOwner owner;
    TQUndoManager undo{&owner, false};
    TQTextEditor editor;
};

void copyWholeText(Editing& editing, TQEditableTextModel& model, TQMemoryPasteboard& pasteboard) {
    editing.edit(&model.textWrapper());
    // The range stops one short of the length and so leaves out the text's last character, the
    // place where the paste target below has its end-of-text character. The text must therefore
    // hold at least one character.
    editing.editor.setSelectedRange({0, model.textWrapper().length() - 1});
    editing.editor.copyToPasteboard(pasteboard);
}

void BM_CopyWholeText(benchmark::State& state) {
    const Ref<TQEditableTextModel> model = book(int(state.range(0)));
    Editing editing(*model);
    TQMemoryPasteboard pasteboard;
    // Overwritten by each pass, so the counter shows the last one, while the benchmark's own time
    // is the average of all passes.
    double ms = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        copyWholeText(editing, *model, pasteboard);
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    state.counters["ms"] = ms;
    state.counters["xml bytes"] = double(pasteboard.dataForType(kTQKavritAttributedStringPasteboardType).size());
    state.counters["rtf bytes"] = double(pasteboard.dataForType(kTQRTFPasteboardType).size());
    state.counters["text bytes"] = double(pasteboard.dataForType(kTQStringPasteboardType).size());
}
BENCHMARK(BM_CopyWholeText)->Arg(50)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PasteWholeText(benchmark::State& state) {
    ensureGuiApplication();
    const Ref<TQEditableTextModel> model = book(int(state.range(0)));
    TQMemoryPasteboard copied;
    {
        // The inner scope ends the copying editor before any paste begins; only the pasteboard is
        // kept.
        Editing editing(*model);
        copyWholeText(editing, *model, copied);
    }
    TQMemoryPasteboard one;
    // The pasteboard gets a single type, so the paste cannot fall back on a richer form of the
    // same text.
    switch (state.range(1)) {
    case 0:
        one.setDataForType(copied.dataForType(kTQKavritAttributedStringPasteboardType),
                           kTQKavritAttributedStringPasteboardType);
        break;
    case 1: one.setDataForType(copied.dataForType(kTQRTFPasteboardType), kTQRTFPasteboardType); break;
    case 2: one.setStringForType(copied.plainString(), kTQStringPasteboardType); break;
    default: {
        QString html = QStringLiteral("<html><body>");
        // The text is cut at U+2029 and at carriage returns, and each piece becomes a paragraph:
        // "a", a return and "b<c" give "<p>a</p><p>b&lt;c</p>". Without the escaping, a < or & in
        // the text would be read as markup. An empty piece gives an empty paragraph.
        for (const QString& paragraph : copied.plainString().split(QChar(0x2029)))
            for (const QString& line : paragraph.split(u'\r'))
                html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
        html += QStringLiteral("</body></html>");
        one.setStringForType(html, kTQHTMLPasteboardType);
    }
    }
    // Every branch above stores one entry, so there is a front one; its type is kept to look up
    // the size for the counter after the loop.
    const QString type = one.items().front().type;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new editor, undo manager and target for each pass, so neither pasted text nor undo
        // records pile up from one pass to the next.
        Editing editing(*model);
        // An empty text is not of length 0 here: it holds the end-of-text character, which takes
        // the attributes of the book's first character.
        const Ref<TQString> target = TQString::withTextString(
            AttributedString(QString(QChar(TQEndOfTextCharacter)), model->text().attributesAtIndex(0)), &editing.undo,
            true, false);
        editing.edit(target.get());
        state.ResumeTiming();
        const auto start = Clock::now();
        if (!editing.editor.pasteFromPasteboard(one, false)) state.SkipWithError("nothing was pasted");
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // The target is declared after the editing object and so is released before it; stopping
        // here ends the editor's work while the string still exists. This call is outside "ms" but
        // inside the benchmark's own time.
        editing.editor.stopWorking();
    }
    state.counters["ms"] = ms;
    state.counters["bytes"] = double(one.dataForType(type).size());
}
BENCHMARK(BM_PasteWholeText)
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({50, 2})
    ->Args({50, 3})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
