#pragma once
// What the threaded tests share: running one body on several threads released together, and
// reading the stored test documents of the source tree.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace kavrit {

namespace threadtest {

inline constexpr int kThreads = 8;

// Calls body(index) on each of the threads at once (they start together, so their first steps
// overlap) and waits for all of them. An exception leaving a body fails the test.
inline void runConcurrently(int threads, const std::function<void(int index)>& body) {
    std::latch start(threads);
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&start, &body, i] {
            start.arrive_and_wait();
            try {
                body(i);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "thread " << i << " raised: " << e.what();
            } catch (...) {
                ADD_FAILURE() << "thread " << i << " raised";
            }
        });
    for (std::thread& thread : pool) thread.join();
}

// A file of the source tree, by its path below the top folder; empty (and a failure) when missing.
inline QByteArray sourceFile(const char* path) {
    QFile file(QStringLiteral(KAVRIT_SOURCE_DIR "/") + QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    return file.readAll();
}

}  // namespace threadtest

}  // namespace kavrit
