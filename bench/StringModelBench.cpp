// The string model on a long document: 20,000 paragraphs in alternating styles, every change
// recorded on an undo manager. Typing a character and taking it back in the middle, and joining
// two paragraphs and splitting them again: the ranging repair copies only the stretch that changes,
// so a keystroke costs about the same on any length of document. Typing also runs on 150,000 and
// 600,000 paragraphs (about 4 M and 16 M units) near the start, in the middle and near the end: the
// text keeps a gap where it is typed into and the run array a pending shift of the blocks after the
// last edit, so what follows the offset is not moved: the figures stay flat in the length.

#include "model/strings/TQString.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kavrit {

namespace {

constexpr int kParagraphs = 20'000;

Ref<AttributedString> document(int paragraphs = kParagraphs) {
    const Ref<const Dictionary> styles[] = {
        makeRef<Dictionary>(Dictionary{{xml_paragraph_style, String::with(QStringLiteral("body"))}}),
        makeRef<Dictionary>(Dictionary{{xml_paragraph_style, String::with(QStringLiteral("quote"))}}),
    };
    auto text = AttributedString::make();
    for (int i = 0; i < paragraphs; ++i)
        text->appendAttributedString(AttributedString(QStringLiteral("A paragraph of some words.\r"), styles[i % 2]));
    text->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter)), styles[0]));
    return text;
}

struct Setup {
    explicit Setup(int paragraphs = kParagraphs) {
        TQUDB_Initialize();
        string = makeRef<TQString>(document(paragraphs), undo.get(), true, false);
    }
    std::unique_ptr<TQUndoManager> undo = std::make_unique<TQUndoManager>(nullptr, false);
    Ref<TQString> string;
};

// Arguments: paragraphs, and where the character goes in hundredths of the length.
void TypingInTheMiddle(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)));
    const std::uint64_t middle = setup.string->length() * static_cast<std::uint64_t>(state.range(1)) / 100;
    for (auto _ : state) {
        setup.string->insertCharactersAtOffset(QStringLiteral("x"), middle);
        setup.string->removeCharactersInRange(MakeRange(middle, 1));
        setup.undo->reset();
    }
}
BENCHMARK(TypingInTheMiddle)
    ->Args({kParagraphs, 50})
    ->ArgsProduct({{150'000, 600'000}, {1, 50, 99}})
    ->ArgNames({"paragraphs", "at%"})
    ->Unit(benchmark::kMicrosecond);

void JoiningAndSplittingParagraphs(benchmark::State& state) {
    Setup setup;
    // The break of a paragraph in the middle.
    const std::uint64_t breakAt = 27 * (kParagraphs / 2) - 1;
    for (auto _ : state) {
        setup.string->removeCharactersInRange(MakeRange(breakAt, 1));
        setup.string->insertCharactersAtOffset(QStringLiteral("\r"), breakAt);
        setup.undo->reset();
    }
}
BENCHMARK(JoiningAndSplittingParagraphs);

}  // namespace

}  // namespace kavrit
