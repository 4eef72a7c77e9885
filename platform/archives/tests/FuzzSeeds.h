#pragma once
// Writes streams a test made as the seed corpus of a fuzz target: build/fuzz/corpus/<target>
// beside the fuzz build, never kept in the sources. KAVRIT_SOURCE_DIR is the including target's.

#include <QDir>
#include <QFile>
#include <QString>

#include <utility>
#include <vector>

namespace kavrit::fuzzseeds {

inline void writeSeeds(const QString& sourceDir, const char* target,
                       const std::vector<std::pair<const char*, QByteArray>>& seeds) {
    const QString folder = sourceDir + QStringLiteral("/build/fuzz/corpus/") + QString::fromLatin1(target);
    if (!QDir().mkpath(folder)) return;
    for (const auto& [name, bytes] : seeds) {
        QFile f(folder + QLatin1Char('/') + QString::fromLatin1(name));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
}

}  // namespace kavrit::fuzzseeds
