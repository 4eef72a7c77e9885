#pragma once
// How much of a file or package from outside is read into memory: one file of a package folder,
// one zip entry and one gzip expansion at most kMaxReadFileSize bytes; all files of one package
// or all entries of one zip archive together at most kMaxReadPackageSize. A file read on its own
// (a zipped package is one file) may be as large as a whole package. These are the only numbers;
// every reader of outside input takes its limits from here.

#include <cstdint>

namespace kavrit {

inline constexpr std::int64_t kMaxReadFileSize = std::int64_t(256) << 20;
inline constexpr std::int64_t kMaxReadPackageSize = std::int64_t(1) << 30;

struct ReadLimits {
    std::int64_t perFile = kMaxReadFileSize;
    std::int64_t total = kMaxReadPackageSize;
};

}  // namespace kavrit
