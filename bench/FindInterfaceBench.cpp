// The find interface under the offscreen platform: one keystroke typed into the middle of a
// 300-element expression in the expression editor, which rebuilds its string representation and
// lays out its strike again (the undo step closed and taken back each round, outside the timing);
// the insert menu of a find field built with 200 saved expressions in 10 subfolders.

#include "app/findui/TQKavritRegexField.h"
#include "app/findui/TQRegexEditor.h"

#include "findsets/TQRegexCustomExpressions.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "find/TQRegex.h"

#include "base/TQIdleBeatManager.h"

#include "bench/BenchApplication.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kavrit {
namespace {

// Literals, classes, sets, ranges and nested groups in turn: 300 elements in all.
Ref<const TQRegexGroup> expressionOf300Elements() {
    TQRegex::Elements elements;
    for (int i = 0; elements.size() < 300; ++i) {
        switch (i % 5) {
        case 0: elements.push_back(TQRegexLiteral::literalWithString(QStringLiteral("w"))); break;
        case 1: elements.push_back(TQRegexDigit::make()); break;
        case 2: elements.push_back(TQRegexCharacterSet::characterSetWithString(u"abc")); break;
        case 3: elements.push_back(TQRegexCharacterRange::characterRangeWithStartEnd('a', 'z')); break;
        default: elements.push_back(TQRegexGroup::groupWithElements({TQRegexWhitespace::make()})); break;
        }
    }
    return TQRegexGroup::groupWithElements(std::move(elements));
}

void BM_RegexEditorKeystroke(benchmark::State& state) {
    bench::widgetApplication();
    QScrollArea scroll;
    scroll.resize(600, 200);
    auto* editor = new TQRegexEditor;
    scroll.setWidget(editor);
    editor->adjustFrame();
    editor->setRegex(expressionOf300Elements());
    editor->clearUndoStack();
    const std::uint64_t middle = editor->quantizeEdge({editor->length() / 2, true}).fOffset;
    for (auto _ : state) {
        editor->setCaret({middle, true});
        editor->typeTextAtSelection(QStringLiteral("x"));
        state.PauseTiming();
        TQIdleBeatManager::sharedManager()->idleBeat();
        editor->undo();
        state.ResumeTiming();
    }
    state.counters["characters"] = double(editor->length());
}
BENCHMARK(BM_RegexEditorKeystroke)->Unit(benchmark::kMicrosecond);

void BM_FindFieldInsertMenu(benchmark::State& state) {
    bench::widgetApplication();
    QTemporaryDir root;
    const TQApplicationSupportResourceManager support(root.path());
    TQRegexCustomExpressionsManager store(support);
    for (int folder = 0; folder < 10; ++folder)
        for (int i = 0; i < 20; ++i) {
            const QString name = QStringLiteral("Folder %1/Expression %2").arg(folder).arg(i);
            QDir().mkpath(store.folderPath() + QStringLiteral("/Folder %1").arg(folder));
            QFile file(store.folderPath() + "/" + name + ".findex");
            if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("the support folder is not writable");
            file.write(TQCustomExpressionFileData(*TQRegexGroup::groupWithElements(
                {TQRegexDigit::make(), TQRegexLiteral::literalWithString(name)}, {.name = name})));
        }
    QWidget window;
    auto* field = new TQKavritRegexField(&window);
    field->embed();
    field->setCustomExpressions(&store);
    for (auto _ : state) field->setHasInsertPopup(true);
    state.counters["items"] = double(field->insertMenu()->actions().size());
}
BENCHMARK(BM_FindFieldInsertMenu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavrit
