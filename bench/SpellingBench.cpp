// Spelling as one types and sorting through the text editor, without layout:
//   BM_KeystrokeEndingAParagraph/MODE: a paragraph of 300 English words (every tenth misspelled)
//     in the en_US dictionary; the keystroke that ends it is timed: in mode 1 the space after its
//     last word (that word is checked), in mode 2 the Return (the whole paragraph is checked);
//     counters "p50 us" and "max us" over the iterations.
//   BM_SortParagraphs/10000: 10,000 paragraphs of three words each selected and sorted
//     alphabetically (English collation); counters "ms" and "undo ms".

#include "editing/TQRecordingTextEditorOwner.h"
#include "editing/TQTextEditor.h"

#include "spelling/TQSpellChecker.h"

#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQIdleBeatManager.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

namespace kavrit {

namespace {

using Clock = std::chrono::steady_clock;

// Drives a real text editor through a recording owner and times single edits with a steady clock,
// next to the library's own timing. Both benchmarks make an Editing, fill it with setText and run
// the idle beat before starting the clock, so that preparation stays out of their counters. The
// keystroke run collects one time per iteration and sorts them for the percentiles, while the sort
// run keeps one time for the sort and one for its undo.
const QStringList kWords{"the",   "quick",  "brown",  "fox",   "jumps", "over",  "lazy",   "dog",
                         "house", "garden", "window", "table", "river", "stone", "letter", "morning"};

// The member order matters: the environment is made from the style set, the owner from the
// environment, and the undo manager and editor from the owner's address. Destruction runs the
// other way, so the string and the editor go before the owner they were given.
struct Editing {
    Editing() {
        styleSet->addParagraphStyle(body);
        owner.setUndoManager(&undo);
        owner.setEditor(&editor);
    }
    // Replaces the whole document, so an iteration does not build on the text of the one before.
    // The text gets a closing end-of-text character, so an empty argument still gives a string of
    // length 1. The editor receives a bare pointer, and the string member holds the reference.
    void setText(const QString& plain) {
        const auto attributes = makeRef<Dictionary>(Dictionary{{xml_paragraph_style, body}});
        string = TQString::withTextString(
            AttributedString(plain + QChar(TQEndOfTextCharacter), Ref<const Dictionary>(attributes)), &undo, false,
            false);
        editor.setStringModelProvider(string.get(), {.allowNormalInlines = true, .allowParagraphs = true});
        editor.adaptToNewString();
        editor.startWorking();
    }
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Bench"));
    Ref<TQParagraphStyle> body = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
    Ref<TQDocumentStyleEnvironment> environment = makeRef<TQDocumentStyleEnvironment>(styleSet);
    TQRecordingTextEditorOwner owner{environment.get(), nullptr};
    TQUndoManager undo{&owner, false};
    TQTextEditor editor{&owner};
    Ref<TQString> string;
};

void BM_KeystrokeEndingAParagraph(benchmark::State& state) {
    if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic"))) {
        state.SkipWithError("hunspell-en-us is not installed");
        return;
    }
    const std::int32_t mode = std::int32_t(state.range(0));
    // This default is static and outlives the benchmark, hence the reset to 0 after the loop; the
    // early return above comes before it and has nothing to restore.
    TQTextEditor::setDefaultSpellAsYouTypeMode(mode);
    TQSpellChecker checker(QStringList{QStringLiteral("/usr/share/hunspell")});
    const auto english = makeRef<TQTextLanguage>(QStringLiteral("English"), QStringLiteral("bench-en"), 0,
                                                 QStringLiteral("en_US"), std::nullopt);
    Editing editing;
    editing.owner.setSpellChecker(&checker);
    editing.editor.userDefaultsChanged();
    QString paragraph;
    // Indices 9, 19 and so on to 299 are misspelled, 30 words in all, so the last word is a
    // misspelled one and is what the space ends in mode 1.
    for (int i = 0; i < 300; ++i)
        paragraph += (i % 10 == 9 ? QStringLiteral("mispeled") : kWords[i % kWords.size()]) + u' ';
    // Without the trailing space the last word is still open when the clock starts; left in, it
    // would end that word in the untimed typing.
    paragraph.chop(1);
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        editing.setText(QString());
        editing.editor.typeStringAtSelection(paragraph, english.get());
        TQIdleBeatManager::sharedManager()->idleBeat();
        state.ResumeTiming();
        const auto start = Clock::now();
        editing.editor.typeStringAtSelection(mode == 1 ? QStringLiteral(" ") : QStringLiteral("\r"), english.get());
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    TQTextEditor::setDefaultSpellAsYouTypeMode(0);
    std::sort(times.begin(), times.end());
    // With 50 sorted times this takes index 25, the upper of the two middle values; the test for
    // empty keeps back() off an empty vector.
    state.counters["p50 us"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["max us"] = times.empty() ? 0 : times.back();
}
BENCHMARK(BM_KeystrokeEndingAParagraph)->Arg(1)->Arg(2)->Iterations(50)->Unit(benchmark::kMicrosecond);

void BM_SortParagraphs(benchmark::State& state) {
    std::mt19937 random(1);
    QStringList paragraphs;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        paragraphs << kWords[random() % kWords.size()] + u' ' + kWords[random() % kWords.size()] + u' ' +
                          QString::number(random() % 1000);
    // The breaks stand only between paragraphs, 9,999 for 10,000, and the end-of-text character
    // added by setText closes the last one.
    const QString text = paragraphs.join(u'\r');
    Editing editing;
    double ms = 0, undoMs = 0;
    for (auto _ : state) {
        editing.setText(text);
        editing.editor.setSelectedRange({0, std::uint64_t(text.size())});
        TQIdleBeatManager::sharedManager()->idleBeat();
        auto start = Clock::now();
        editing.editor.sortSelectionWithOptions({.languageIdentifier = QStringLiteral("en")});
        // Assigned, not summed, so with more than one iteration the counter would show the last
        // sort and not a mean.
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        TQIdleBeatManager::sharedManager()->idleBeat();
        start = Clock::now();
        editing.undo.undo();
        undoMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (editing.string->attributedString().string().size() != text.size() + 1)
            state.SkipWithError("undo did not restore the text");
    }
    state.counters["ms"] = ms;
    state.counters["undo ms"] = undoMs;
}
BENCHMARK(BM_SortParagraphs)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
