// fuzz-libs: startup base_zip zip_test_support
// The streamed gzip and zip readers under small limits. The first byte picks the limits and what
// the rest is: gzip or zip data as it stands, or patches (offset, value pairs) to a gzip member of
// zeros or to a zip whose directory lists one entry of zeros eight times. A result never passes
// its limits; a limit fails a read exactly when the same read without it gives more; the
// untouched zip bomb is always refused.
#include "startup/KavritStartUp.h"

#include "base/zip/TQFileWrapperAdditions.h"
#include "base/zip/TQNSDataZip.h"
#include "base/zip/TQZipAccessor.h"

#include "base/zip/tests/ZipTestSupport.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

namespace {

constexpr std::int64_t kWide = std::int64_t(4) << 20;

const QByteArray& gzipTemplate() {
    static const QByteArray bomb = ziptest::gzipOfZeros(256 << 10);
    return bomb;
}

const QByteArray& zipTemplate() {
    static const QByteArray bomb = ziptest::withDirectoryCopies(ziptest::zipOfZeros(64 << 10, "e0000000"), 8);
    return bomb;
}

QByteArray patched(QByteArray bytes, const std::uint8_t* patches, std::size_t size) {
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        const qsizetype at = (qsizetype(patches[i]) << 8 | patches[i + 1]) % bytes.size();
        bytes[at] = char(patches[i + 2]);
    }
    return bytes;
}

std::int64_t totalSize(const FileWrapper& w, const ReadLimits& limits) {
    std::int64_t total = 0;
    for (const auto& [name, child] : w.fileWrappers()) {
        if (child->regularFileContents().size() > limits.perFile) std::abort();
        total += child->regularFileContents().size() + totalSize(*child, limits);
    }
    return total;
}

bool sameTree(const FileWrapper& a, const FileWrapper& b) {
    if (a.kind() != b.kind() || a.regularFileContents() != b.regularFileContents() ||
        a.fileWrappers().size() != b.fileWrappers().size())
        return false;
    for (const auto& [name, child] : a.fileWrappers()) {
        const Ref<FileWrapper> other = b.fileWrapperNamed(name);
        if (!other || !sameTree(*child, *other)) return false;
    }
    return true;
}

void checkGzip(const QByteArray& data, qsizetype limit) {
    TQGzipExpandFailure limited = TQGzipExpandFailure::None, wide = TQGzipExpandFailure::None;
    const std::optional<QByteArray> capped = gzip_expand(data, limit, &limited);
    const std::optional<QByteArray> full = gzip_expand(data, kWide, &wide);
    if (capped) {
        if (capped->size() > limit || full != capped) std::abort();
    } else if (limited == TQGzipExpandFailure::TooLarge) {
        // Without the limit it gives more, or fails further on.
        if (full && full->size() <= limit) std::abort();
    } else if (limited != TQGzipExpandFailure::Damaged || full || wide != TQGzipExpandFailure::Damaged) {
        std::abort();
    }
}

// Answers whether the zip was refused.
bool checkZip(const QByteArray& data, const ReadLimits& limits) {
    const Ref<FileWrapper> file = FileWrapper::regularFileWithContents(data);
    Ref<FileWrapper> unzipped, wide;
    try {
        unzipped = fileWrapperByUnzipping(*file, limits);
    } catch (const Exception&) {}
    try {
        wide = fileWrapperByUnzipping(*file, {kWide, 4 * kWide});
    } catch (const Exception&) {}
    if (unzipped && (totalSize(*unzipped, limits) > limits.total || !wide || !sameTree(*unzipped, *wide))) std::abort();

    Ref<TQZipAccessor> accessor = TQZipAccessor::withZipData(data);
    accessor->setReadLimits(limits);
    std::int64_t kept = 0;
    if (const std::optional<QStringList> names = accessor->fileList(nullptr)) {
        for (const QString& name : *names) {
            const std::optional<QByteArray> entry = accessor->fileWithPath(name, nullptr);
            if (!entry) continue;
            if (entry->size() > limits.perFile) std::abort();
            kept += entry->size();
        }
    }
    if (kept > limits.total) std::abort();
    return !unzipped;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    (void)gzipTemplate();
    (void)zipTemplate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    ReadLimits limits;
    limits.perFile = std::int64_t(1024) << ((choice >> 2) & 7);
    limits.total = limits.perFile * (1 + ((choice >> 5) & 7));
    const std::uint8_t* rest = data + 1;
    const std::size_t restSize = size - 1;
    const QByteArray raw(reinterpret_cast<const char*>(rest), qsizetype(restSize));
    switch (choice & 3) {
    case 0: checkGzip(raw, qsizetype(limits.perFile)); break;
    case 1: (void)checkZip(raw, limits); break;
    case 2: checkGzip(patched(gzipTemplate(), rest, restSize), qsizetype(limits.perFile)); break;
    case 3:
        if (!checkZip(patched(zipTemplate(), rest, restSize), limits) && restSize < 3) std::abort();
        break;
    }
    return 0;
}

}  // namespace kavrit
