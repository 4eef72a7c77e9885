// When a benchmark's application and widgets are torn down. Objects kept in function-local
// statics are destroyed at exit after Qt's own statics made later (the list the pointing devices
// register in, the drawing's thread storage), so an application destroyed there reaches into
// freed globals. Teardowns registered here run once the benchmarks have run, before main returns,
// the latest registered first.

#pragma once

#include <functional>

namespace kavrit::bench {

// Runs `teardown` once the benchmarks have run (BenchMain.cpp), in reverse order of registration.
void atBenchmarksEnd(std::function<void()> teardown);

// A fixture of type T made on first call and destroyed with the teardowns, before whatever it
// made on its first use (the application among them).
template <typename T>
T& sharedFixture() {
    static T* fixture = [] {
        auto* made = new T();
        atBenchmarksEnd([made] { delete made; });
        return made;
    }();
    return *fixture;
}

}  // namespace kavrit::bench
