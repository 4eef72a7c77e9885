#pragma once
// How much of a file or package from outside is read into memory: one file of a package folder,
// one zip entry and one gzip expansion at most kMaxReadFileSize bytes; all files of one package
// or all entries of one zip archive together at most kMaxReadPackageSize. A file read on its own
// (a zipped package is one file) may be as large as a whole package. These are the only numbers;
// every reader of outside input takes its limits from here.
//
// Beside the limits of each read, one document has one decode budget (DecodeBudget): everything
// decoded for it (files and archive entries read, gzip expansions, the text of its XML, its
// pictures' pixels) is taken from it, so that many items each under their own limit cannot add
// up past it. kDefaultDocumentDecodeBudget bytes unless the setting kDocumentDecodeBudgetKey (a
// number of bytes) says otherwise. A budget is shared by the readers of one document and may be
// taken from on any thread.

#include "platform/foundation/Object.h"

#include <atomic>
#include <cstdint>

namespace kavrit {

inline constexpr std::int64_t kMaxReadFileSize = std::int64_t(256) << 20;
inline constexpr std::int64_t kMaxReadPackageSize = std::int64_t(1) << 30;
inline constexpr std::int64_t kDefaultDocumentDecodeBudget = std::int64_t(256) << 20;
// User default: the decode budget of one document in bytes (values below 1 MiB are raised to it).
inline constexpr const char* kDocumentDecodeBudgetKey = "document-decode-budget";

class DecodeBudget final : public Object {
public:
    explicit DecodeBudget(std::int64_t bytes) : left_(bytes > 0 ? bytes : 0), total_(left_) {}
    // A budget of the setting's size (kDefaultDocumentDecodeBudget when not set).
    static Ref<DecodeBudget> forDocument();

    // Takes the bytes when that many are left; false (nothing taken) when not.
    [[nodiscard]] bool take(std::int64_t bytes) {
        if (bytes < 0) return false;
        std::int64_t left = left_.load(std::memory_order_relaxed);
        do {
            if (bytes > left) return false;
        } while (!left_.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed));
        return true;
    }
    std::int64_t remaining() const { return left_.load(std::memory_order_relaxed); }
    std::int64_t total() const { return total_; }

    QString className() const override { return QStringLiteral("DecodeBudget"); }

private:
    std::atomic<std::int64_t> left_;
    std::int64_t total_;
};

struct ReadLimits {
    std::int64_t perFile = kMaxReadFileSize;
    std::int64_t total = kMaxReadPackageSize;
    // The document's budget that the bytes read are also taken from; none when null. Not owned.
    DecodeBudget* budget = nullptr;
};

}  // namespace kavrit
