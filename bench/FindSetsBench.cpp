// The find action store: the index of 1,000 saved actions read by a store made anew (the first
// listing of a session), and one recent search added to a full list of ten (its file and the
// recent index written, the oldest file deleted).

#include "findsets/TQFindActionManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "find/TQRegex.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kavrit {
namespace {

Ref<const TQFindAction> searching(const QString& find) {
    return makeRef<TQFindAction>(
        TQFindActionFields{.findExpression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(find)}),
                           .matchLocation = kTQMatchLocationEverywhere,
                           .matchOptions = kTQMatchIgnoreCase});
}

void BM_SavedIndexOf1000Read(benchmark::State& state) {
    QTemporaryDir root;
    const TQApplicationSupportResourceManager support(root.path());
    {
        TQFindActionManager manager(support);
        const Ref<const TQFindAction> action = searching(QStringLiteral("colour"));
        for (int i = 0; i < 1000; ++i)
            if (!manager.addFindAction(*action, QStringLiteral("FA-%1").arg(i), QStringLiteral("Action %1").arg(i)))
                return state.SkipWithError("the support folder is not writable");
    }
    std::size_t listed = 0;
    for (auto _ : state) {
        TQFindActionManager manager(support);
        listed = manager.allActions().size();
    }
    state.counters["actions"] = double(listed);
}
BENCHMARK(BM_SavedIndexOf1000Read)->Unit(benchmark::kMillisecond);

void BM_RecentSearchAdded(benchmark::State& state) {
    QTemporaryDir root;
    const TQApplicationSupportResourceManager support(root.path());
    TQFindActionManager manager(support);
    int n = 0;
    for (int i = 0; i < 10; ++i) (void)manager.addRecentFindAction(*searching(QStringLiteral("s%1").arg(n++)));
    for (auto _ : state) {
        state.PauseTiming();
        const Ref<const TQFindAction> action = searching(QStringLiteral("s%1").arg(n++));
        state.ResumeTiming();
        if (!manager.addRecentFindAction(*action)) return state.SkipWithError("the support folder is not writable");
    }
    state.counters["recent"] = double(manager.recentFindActions().size());
}
BENCHMARK(BM_RecentSearchAdded)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavrit
