// How long a command-line tool of this build takes from its start to its exit, the loading of its
// libraries included, wall clock (posix_spawn to waitpid, 40 runs):
// BM_ToolVersion/tool:0 to 3 (kavrit-render, kavrit-convert, kavrit-edit, kavrit-shape): `--version`,
// which the program's front answers (startup/front); counters "p50 ms" and "p95 ms".
// BM_ShapeTextFile/script:0 (Arabic) and 1 (Hebrew): `kavrit-shape shape --font FILE --direction rtl
// --text-file LINES` over 200 lines of the script with an installed Noto font given by its file,
// against `hb-shape FILE --text-file=LINES --direction=rtl` (the peer shaper, start-up included);
// counters "p50 ms", "p95 ms", "peer p50 ms" and "ratio p50". Skipped without the font or hb-shape.

#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Runs the program with its output and errors discarded; the wall time in ms, or a negative value
// when it could not run or failed.
double runMs(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

using kavrit::bench::percentile;

// The runs' times, or empty after reporting the failure.
std::vector<double> timesOf(benchmark::State& state, const std::vector<std::string>& arguments) {
    std::vector<double> ms;
    for (auto _ : state) {
        const double t = runMs(arguments);
        if (t < 0) {
            state.SkipWithError((arguments[0] + " did not run").c_str());
            return {};
        }
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    return ms;
}

const char* const kTools[] = {"tools/render/kavrit-render", "tools/convert/kavrit-convert", "tools/edit/kavrit-edit",
                              "tools/shape/kavrit-shape"};

void BM_ToolVersion(benchmark::State& state) {
    const std::vector<double> ms =
        timesOf(state, {std::string(KAVRIT_BINARY_DIR) + "/" + kTools[state.range(0)], "--version"});
    if (ms.empty()) return;
    state.counters["p50 ms"] = percentile(ms, 0.5);
    state.counters["p95 ms"] = percentile(ms, 0.95);
}
BENCHMARK(BM_ToolVersion)
    ->ArgName("tool")
    ->DenseRange(0, 3)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

struct ScriptCase {
    const char* font;
    const char* line;
};
const ScriptCase kScripts[] = {
    {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
     "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0647\u0630\u0627 \u0646\u0635 "
     "\u0639\u0631\u0628\u064a \u0644\u0644\u062a\u062c\u0631\u0628\u0629"},
    {"/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
     "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d6\u05d4\u05d5 \u05d8\u05e7\u05e1\u05d8 "
     "\u05e2\u05d1\u05e8\u05d9 \u05dc\u05d1\u05d3\u05d9\u05e7\u05d4"},
};

void BM_ShapeTextFile(benchmark::State& state) {
    const ScriptCase& script = kScripts[state.range(0)];
    if (access(script.font, R_OK) != 0) {
        state.SkipWithError("the Noto font is not installed");
        return;
    }
    char folder[] = "/tmp/kavrit-shape-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string lines = std::string(folder) + "/lines.txt";
    {
        std::ofstream out(lines);
        for (int i = 0; i < 200; ++i) out << script.line << '\n';
    }
    const std::vector<double> ms =
        timesOf(state, {std::string(KAVRIT_BINARY_DIR) + "/tools/shape/kavrit-shape", "shape", "--font", script.font,
                        "--direction", "rtl", "--text-file", lines});
    std::vector<double> peer;
    for (int i = 0; i < 40 && !ms.empty(); ++i) {
        const double t = runMs({"hb-shape", script.font, "--text-file=" + lines, "--direction=rtl"});
        if (t < 0) break;
        peer.push_back(t);
    }
    std::remove(lines.c_str());
    rmdir(folder);
    if (ms.empty()) return;
    state.counters["p50 ms"] = percentile(ms, 0.5);
    state.counters["p95 ms"] = percentile(ms, 0.95);
    if (peer.empty()) return;
    state.counters["peer p50 ms"] = percentile(peer, 0.5);
    state.counters["ratio p50"] = percentile(ms, 0.5) / percentile(peer, 0.5);
}
BENCHMARK(BM_ShapeTextFile)
    ->ArgName("script")
    ->DenseRange(0, 1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
