// The find interface under the offscreen platform: one keystroke typed into the middle of a
// 300-element expression in the expression editor, which rebuilds its string representation and
// lays out its strike again (the undo step closed and taken back each round, outside the timing).

#include "app/findui/TQRegexEditor.h"

#include "find/TQRegex.h"

#include "base/TQIdleBeatManager.h"

#include <QApplication>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>

namespace kavrit {
namespace {

struct Application {
    Application() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
    }
    int argc = 1;
    char name[24] = "FindInterfaceBench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};

void ensureApplication() { static Application shared; }

// Literals, classes, sets, ranges and nested groups in turn: 300 elements in all.
Ref<const TQRegexGroup> expressionOf300Elements() {
    TQRegex::Elements elements;
    for (int i = 0; elements.size() < 300; ++i) {
        switch (i % 5) {
        case 0: elements.push_back(TQRegexLiteral::literalWithString(QStringLiteral("w"))); break;
        case 1: elements.push_back(TQRegexDigit::make()); break;
        case 2: elements.push_back(TQRegexCharacterSet::characterSetWithString(u"abc")); break;
        case 3: elements.push_back(TQRegexCharacterRange::characterRangeWithStartEnd('a', 'z')); break;
        default:
            elements.push_back(TQRegexGroup::groupWithElements({TQRegexWhitespace::make()}));
            break;
        }
    }
    return TQRegexGroup::groupWithElements(std::move(elements));
}

void BM_RegexEditorKeystroke(benchmark::State& state) {
    ensureApplication();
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

}  // namespace
}  // namespace kavrit
