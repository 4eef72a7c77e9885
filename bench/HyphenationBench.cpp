// Hyphenation and paragraph attributes: the break points of every lower-case word of the system's
// American English word list (ns a word), reading and validating the American English dictionary
// file (compiled from the system's patterns beforehand), and resolving one paragraph's effective
// attributes with and without overrides of the style.

#include "layout/TQEffectiveParagraphAttributes.h"
#include "layout/hyphenation/TQHyphenationDictionary.h"
#include "layout/hyphenation/TQLiangPatterns.h"

#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/xml/TQPropertyList.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <vector>

namespace kavrit {

namespace {

// Compiles the hyphenation patterns to dictionary data once per process, on the first call, and
// hands out a reference to that static copy afterwards. readDictionary parses these bytes anew at
// each call, which is what BM_LoadDictionary times, while the word benchmark does it once before
// its loop and then only queries the result. The paragraph attribute benchmark shares none of this
// and builds its own style and text attributes.
const QByteArray& dictionaryFile() {
    static const QByteArray data = [] {
        QByteArray out;
        QString reason;
        if (!TQCompileLiangPatternFileToDictionaryData(QStringLiteral("/usr/share/hyphen/hyph_en_US.dic"),
                                                       QStringLiteral("en_US"), &out, &reason))
            qFatal("cannot compile the American English patterns: %s", qPrintable(reason));
        return out;
    }();
    return data;
}

// The reference cast throws std::bad_cast if the property list's root is some other object than a
// Dictionary. Tables are loaded before returning, so their cost falls inside the time of
// BM_LoadDictionary and outside that of the word lookups.
Ref<TQHyphenationDictionary> readDictionary() {
    const ObjectRef plist = TQPropertyListWithData(dictionaryFile(), nullptr);
    auto d =
        TQHyphenationDictionary::makeWithPropertyList(QStringLiteral("en_US"), dynamic_cast<const Dictionary&>(*plist));
    d->loadTables();
    return d;
}

void BM_HyphenationPointsForWord(benchmark::State& state) {
    const Ref<TQHyphenationDictionary> dictionary = readDictionary();
    std::vector<QString> words;
    QFile list(QStringLiteral("/usr/share/dict/american-english"));
    if (!list.open(QIODevice::ReadOnly)) qFatal("no word list");
    while (!list.atEnd()) {
        const QString w = QString::fromUtf8(list.readLine()).trimmed();
        // Drops blank lines and words holding a capital: "Paris" differs from "paris" and goes,
        // "don't" stays.
        if (!w.isEmpty() && w == w.toLower()) words.push_back(w);
    }
    for (auto _ : state)
        for (const QString& w : words) benchmark::DoNotOptimize(dictionary->hyphenationPointsForWord(w));
    // One iteration runs through the whole list, so the count is iterations times words; the time
    // shown per iteration is for the list, not for a word.
    state.SetItemsProcessed(state.iterations() * std::int64_t(words.size()));
}
BENCHMARK(BM_HyphenationPointsForWord)->Unit(benchmark::kMillisecond);

void BM_LoadDictionary(benchmark::State& state) {
    // Fills the static data ahead of the loop. Without this call, running this benchmark alone
    // would put the pattern compilation into its first timed iteration.
    dictionaryFile();
    for (auto _ : state) benchmark::DoNotOptimize(readDictionary());
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond);

void BM_EffectiveParagraphAttributes(benchmark::State& state) {
    const Dictionary styleAttributes{{xml_margins, TQParagraphMargins::marginsWithStartEndIndent(36, 0, 0)},
                                     {xml_keep_next_lines_count, Number::withInt(2)}};
    const auto style = TQParagraphStyle::make("p", "TQPS-bench", "", &styleAttributes);
    auto text = Dictionary::make();
    text->setObjectForKey(style, xml_paragraph_style);
    text->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithValue(0)), xml_direction);
    // Of the three keys added here only xml_margins is also set by the style (36, 0, 0 there
    // against 12, 12, 24 here); the other two are absent from it. With argument 0 the paragraph
    // carries just its style and direction.
    if (state.range(0)) {
        text->setObjectForKey(TQFloat::floatWithNumber(6), xml_space_above);
        text->setObjectForKey(ObjectRef(TQBool::yes()), xml_keep_lines_together);
        text->setObjectForKey(TQParagraphMargins::marginsWithStartEndIndent(12, 12, 24), xml_margins);
    }
    // Constructs a new object every iteration, so nothing resolved in one pass is kept in that
    // object for the next.
    for (auto _ : state) benchmark::DoNotOptimize(makeRef<TQEffectiveParagraphAttributes>(*text, nullptr));
}
BENCHMARK(BM_EffectiveParagraphAttributes)->ArgName("overrides")->Arg(0)->Arg(1);

}  // namespace

}  // namespace kavrit
