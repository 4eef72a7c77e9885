/*
 * Works on minizip archives entry by entry: it writes items out, reads and checks single entries,
 * and unpacks whole archives into a sink. Unpacking first adds up the declared sizes without
 * expanding anything, then takes the entries in order, checking name and mode, claiming the
 * compressed stretch of files with data, and only then calling the sink. These functions share
 * minizip's current entry, so one that opens it must close it, and one that moves it must know
 * where the next call expects it. Limits, ranges and totals last for one unpacking, while the
 * counter of expanded bytes is shared by the whole process.
 */
#include "base/zip/ZipEntries.h"

#include "platform/foundation/UniqueFd.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace kavrit {

namespace {

// Relaxed ordering is enough for this counter, because no other data are published through it.
std::atomic<std::uint64_t> gBytesExpanded{0};

constexpr unsigned kHostUnix = 3;
constexpr unsigned kHostMacOSX = 19;
// These masks are octal st_mode values, compared after the mode is shifted down from the high half
// of the external attributes.
constexpr std::uint32_t kModeTypeMask = 0170000;
constexpr std::uint32_t kModeRegular = 0100000;
constexpr std::uint32_t kModeDirectory = 0040000;

TQZipEntryInfo entryInfoOf(const unz_file_info64& info) {
    return TQZipEntryInfo{std::uint64_t(info.compressed_size), std::uint64_t(info.uncompressed_size),
                          std::uint32_t(info.crc), std::uint16_t(info.version), std::uint32_t(info.external_fa)};
}

// True when the declared sizes of the entries from the current one on stay within the limit
// together; the archive stands at the same entry afterwards.
bool declaredSizesFit(unzFile uf, std::uint64_t limit) {
    // The walk moves the current entry, so its place is kept here and restored at the end; failing
    // to restore it also answers false.
    unz64_file_pos start;
    if (unzGetFilePos64(uf, &start) != UNZ_OK) return false;
    std::uint64_t total = 0;
    bool fits = true;
    for (int step = UNZ_OK; step == UNZ_OK && fits; step = unzGoToNextFile(uf)) {
        unz_file_info64 info;
        // An unreadable entry ends the count without a refusal here, since TQUnzipItems stops at
        // the same entry and reports it with a more exact failure.
        if (unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        // total never passes limit, so the subtraction cannot wrap, while adding a huge declared
        // size could. With limit 100 and total 70, an entry of 40 is compared with 30 and does not
        // fit.
        fits = info.uncompressed_size <= limit - total;
        if (fits) total += info.uncompressed_size;
    }
    return unzGoToFilePos64(uf, &start) == UNZ_OK && fits;
}

// Claims the current entry's compressed data without expanding any of it.
TQZipFailure claimUnread(unzFile uf, const TQZipEntryInfo& info, TQZipDataRanges* ranges) {
    // The start of the compressed data is known only once the entry is open, as the local header
    // before it varies in length.
    if (unzOpenCurrentFile(uf) != UNZ_OK) return TQZipFailure::CannotOpenEntry;
    const bool claimed = ranges->claim(unzGetCurrentFileZStreamPos64(uf), info.compressedSize);
    unzCloseCurrentFile(uf);
    return claimed ? TQZipFailure::None : TQZipFailure::CannotReadEntry;
}

}  // namespace

TQZipFailure TQZipWriteItems(TQZipArchive* zf, const std::vector<TQZipItem>& items, const TQZipFileInfo& date,
                             QString* more, TQZipCompression compression) {
    const int level = compression == TQZipCompression::quickest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    // The zeroed dosDate makes minizip take the date from tmz_date, whose months also count from
    // 0.
    zip_fileinfo info{};
    info.tmz_date.tm_sec = uInt(date.second);
    info.tmz_date.tm_min = uInt(date.minute);
    info.tmz_date.tm_hour = uInt(date.hour);
    info.tmz_date.tm_mday = uInt(date.day);
    info.tmz_date.tm_mon = uInt(date.month);
    info.tmz_date.tm_year = uInt(date.year);
    for (const TQZipItem& item : items) {
        *more = item.path;
        const QByteArray name = item.path.toUtf8();
        // Sizes of 0xFFFFFFFF and up do not fit the classic 32-bit fields, where that value itself
        // marks a zip64 entry, so the choice is made before any data are written.
        const int zip64 = item.size >= 0xFFFFFFFFu ? 1 : 0;
        if (zipOpenNewFileInZip64(zf, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level,
                                  zip64) != ZIP_OK)
            return TQZipFailure::CannotOpenEntry;
        const TQZipFailure written =
            item.path.endsWith(QLatin1Char('/')) || !item.write ? TQZipFailure::None : item.write(zf);
        // The entry is closed even after a failed write, so the archive is not left with an open
        // entry; the write's failure is then reported ahead of the closing one.
        const int closed = zipCloseFileInZip(zf);
        if (written != TQZipFailure::None) return written;
        if (closed != ZIP_OK) return TQZipFailure::CannotCloseEntry;
    }
    return TQZipFailure::None;
}

bool TQUnzipCurrentEntryBytes(TQUnzipArchive* uf, TQZipEntryInfo* entry, QByteArray* name) {
    unz_file_info64 info;
    // The first call gets only the name's length, the second fills the buffer sized from it. The
    // entry information is handed out only when both succeed.
    if (unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // One byte more for the terminating zero minizip writes when there is room.
    const qsizetype length = qsizetype(info.size_filename);
    name->fill('\0', length + 1);
    if (unzGetCurrentFileInfo64(uf, &info, name->data(), uLong(name->size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    name->resize(length);
    *entry = entryInfoOf(info);
    return true;
}

std::optional<QString> TQUnzipCurrentEntry(TQUnzipArchive* uf, TQZipEntryInfo* info) {
    QByteArray raw;
    // A zero byte would end the name early for any C function given it, so the checked name and
    // the used one could differ.
    if (!TQUnzipCurrentEntryBytes(uf, info, &raw) || raw.contains('\0')) return std::nullopt;
    // Stateless makes a sequence cut off at the end of the name an error instead of input kept for
    // a later call. hasError means something only after the conversion below has run.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = decoder(raw);
    if (decoder.hasError()) return std::nullopt;
    return name;
}

bool TQZipEntryNameIsSafe(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
    // One final slash is dropped before splitting, so "a/b/" gives "a" and "b", while "a//" still
    // leaves an empty part and is refused.
    const QString body = name.endsWith(QLatin1Char('/')) ? name.chopped(1) : name;
    if (body.isEmpty()) return false;
    for (QStringView part : QStringView(body).split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
    }
    return true;
}

bool TQZipEntryIsSpecial(const TQZipEntryInfo& info) {
    // The attributes hold a Unix mode only for these hosts; for others the same bits mean
    // something else and are not judged.
    const unsigned host = unsigned(info.versionMadeBy >> 8) & 0xFF;
    if (host != kHostUnix && host != kHostMacOSX) return false;
    // For example, attributes 0xA1FF0000 give mode 0120777 and type 0120000, a symbolic link,
    // which is special. Type 0 means no type was stored and passes.
    const std::uint32_t type = (info.externalAttributes >> 16) & kModeTypeMask;
    return type != 0 && type != kModeRegular && type != kModeDirectory;
}

bool TQZipIsEmptyArchiveData(const QByteArray& data) {
    // End of central directory record: signature, disk numbers, entry counts, directory size and
    // offset, comment length, comment.
    if (data.size() < 22 || !data.startsWith(QByteArray("PK\x05\x06", 4))) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    for (int i = 4; i < 20; ++i)
        if (p[i] != 0) return false;
    // The comment length is little-endian and must account for every byte after the record: bytes
    // 0x2C 0x01 mean 300, so the data must be 322 bytes long.
    return data.size() == 22 + (qsizetype(p[20]) | qsizetype(p[21]) << 8);
}

bool TQZipIsEmptyArchiveFile(const QString& path) {
    struct stat st;
    // The type is checked before opening, because opening a pipe for reading would wait for a
    // writer.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22 || file.size() > 22 + 0xFFFF) return false;
    return TQZipIsEmptyArchiveData(file.read(22 + 0xFFFF));
}

TQUnzipArchive* TQUnzOpenRegularFile(const QByteArray& nativePath) {
    // Opened without waiting for a pipe's writer, its type checked on the descriptor, then
    // opened again for minizip through the descriptor, so the path cannot change in between.
    const UniqueFd fd(::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // This path leads to the file only while fd is open, so unzOpen64 must run before fd goes out
    // of scope.
    const QByteArray same = "/proc/self/fd/" + QByteArray::number(fd.get());
    return static_cast<TQUnzipArchive*>(unzOpen64(same.constData()));
}

// Stretches are half-open and those recorded never overlap, so only the two neighbours of start
// need a look. With 100 to 150 recorded, claim(150, 20) passes, claim(140, 20) fails against the
// one before and claim(90, 20) against the one after. A refused stretch is not recorded.
bool TQZipDataRanges::claim(std::uint64_t start, std::uint64_t length) {
    if (length == 0) return true;
    const std::uint64_t end = start + length;
    // A length that wraps past 64 bits would give a small end and slip through the comparisons
    // below.
    if (end < start) return false;
    // An equal start is skipped by upper_bound and so is caught as the previous stretch.
    auto next = ends_.upper_bound(start);
    if (next != ends_.end() && next->first < end) return false;
    if (next != ends_.begin() && std::prev(next)->second > start) return false;
    ends_.emplace_hint(next, start, end);
    return true;
}

TQUnzipReadResult TQUnzipReadCurrentEntry(TQUnzipArchive* uf, const TQZipEntryInfo& info, QByteArray* out,
                                          std::uint64_t limit, TQZipDataRanges* ranges) {
    out->clear();
    const std::uint64_t size = info.uncompressedSize;
    if (size > limit) return TQUnzipReadResult::ReadFailed;
    if (unzOpenCurrentFile(uf) != UNZ_OK) return TQUnzipReadResult::OpenFailed;
    // Opened, the entry stands at the start of its compressed data.
    if (ranges && !ranges->claim(unzGetCurrentFileZStreamPos64(uf), info.compressedSize)) {
        unzCloseCurrentFile(uf);
        return TQUnzipReadResult::ReadFailed;
    }
    try {
        // The declared size is within the limit: the whole entry goes into one block at once, of
        // that size (a resize from empty would round the block up to the next power of two).
        *out = QByteArray(qsizetype(size), Qt::Uninitialized);
        qsizetype done = 0;
        // Reads go in steps of at most 1 MiB, which keeps want within unsigned for any entry size.
        while (done < out->size()) {
            const unsigned want = unsigned(std::min<qsizetype>(qsizetype(1) << 20, out->size() - done));
            const int n = unzReadCurrentFile(uf, out->data() + done, want);
            // Zero here means the data ended before the declared size, so it is a failure like a
            // negative code.
            if (n <= 0) {
                unzCloseCurrentFile(uf);
                *out = QByteArray();
                return TQUnzipReadResult::ReadFailed;
            }
            TQZipCountExpanded(std::uint64_t(n));
            done += n;
        }
    } catch (const std::bad_alloc&) {
        unzCloseCurrentFile(uf);
        *out = QByteArray();
        return TQUnzipReadResult::ReadFailed;
    }
    // Having read the whole declared size, minizip compares the CRC-32 here.
    if (unzCloseCurrentFile(uf) != UNZ_OK) {
        out->clear();
        return TQUnzipReadResult::CloseFailed;
    }
    return TQUnzipReadResult::Ok;
}

TQZipFailure TQZipFailureOfRead(TQUnzipReadResult result) {
    switch (result) {
    case TQUnzipReadResult::Ok: return TQZipFailure::None;
    case TQUnzipReadResult::OpenFailed: return TQZipFailure::CannotOpenEntry;
    case TQUnzipReadResult::ReadFailed: return TQZipFailure::CannotReadEntry;
    case TQUnzipReadResult::CloseFailed: return TQZipFailure::CannotCloseEntry;
    }
    // Reached only by a value outside the enumeration.
    return TQZipFailure::CannotReadEntry;
}

TQZipFailure TQUnzipItems(TQUnzipArchive* uf, TQUnzipSink& sink, QString* more, const ReadLimits& limits) {
    *more = QStringLiteral("-");
    unz_global_info64 global;
    if (unzGetGlobalInfo64(uf, &global) != UNZ_OK) {
        *more = QStringLiteral("0");
        return TQZipFailure::CannotReadEntryInfo;
    }
    // Without entries there is no current one to read, so the walk below must not start.
    if (global.number_entry == 0) return TQZipFailure::None;
    // A negative limit becomes 0 instead of a huge unsigned number, so only empty files pass it.
    const std::uint64_t perEntry = std::uint64_t(std::max<std::int64_t>(limits.perFile, 0));
    // The document's budget, when there is one, limits the whole archive too.
    const std::int64_t totalLimit = limits.budget ? std::min(limits.total, limits.budget->remaining()) : limits.total;
    const std::uint64_t allowed = std::uint64_t(std::max<std::int64_t>(totalLimit, 0));
    if (!declaredSizesFit(uf, allowed)) {
        *more = QStringLiteral("-");
        return TQZipFailure::TooLarge;
    }
    TQZipDataRanges ranges;
    std::uint64_t total = 0;
    // done counts finished entries: when the third cannot be read, *more is "2".
    for (std::uint64_t done = 0;; ++done) {
        TQZipEntryInfo info;
        const std::optional<QString> name = TQUnzipCurrentEntry(uf, &info);
        if (!name) {
            *more = QString::number(done);
            return TQZipFailure::CannotReadEntryInfo;
        }
        *more = *name;
        const bool folder = name->endsWith(QLatin1Char('/'));
        // Both checks come before any sink call, so a sink never receives a refused path.
        if (!TQZipEntryNameIsSafe(*name) || TQZipEntryIsSpecial(info))
            return folder ? TQZipFailure::CannotCreateFolder : TQZipFailure::CannotCreateFile;
        if (folder) {
            if (!sink.createFolder(name->chopped(1))) return TQZipFailure::CannotCreateFolder;
        } else if (sink.streamsFile(*name)) {
            // This keeps total within allowed, so the next subtraction cannot wrap. With allowed
            // 100 and total 60, an entry of 50 exceeds the remaining 40.
            if (info.uncompressedSize > allowed - total || info.uncompressedSize > perEntry)
                return TQZipFailure::TooLarge;
            const TQZipFailure claimed = claimUnread(uf, info, &ranges);
            if (claimed != TQZipFailure::None) return claimed;
            if (limits.budget && !limits.budget->take(std::int64_t(info.uncompressedSize)))
                return TQZipFailure::TooLarge;
            total += info.uncompressedSize;
            // The claim opened and closed the entry without moving on, so this is still its own
            // directory position, by which it can be found again later.
            unz64_file_pos position;
            if (unzGetFilePos64(uf, &position) != UNZ_OK) return TQZipFailure::CannotOpenEntry;
            if (!sink.createStreamedFile(*name, info, position.pos_in_zip_directory, position.num_of_file))
                return TQZipFailure::CannotCreateFile;
        } else {
            QByteArray data;
            if (info.uncompressedSize > allowed - total || info.uncompressedSize > perEntry)
                return TQZipFailure::TooLarge;
            // Empty files are not opened and claim nothing; the sink gets empty data.
            if (info.uncompressedSize != 0) {
                const TQZipFailure read =
                    TQZipFailureOfRead(TQUnzipReadCurrentEntry(uf, info, &data, perEntry, &ranges));
                if (read != TQZipFailure::None) return read;
                if (limits.budget && !limits.budget->take(data.size())) return TQZipFailure::TooLarge;
            }
            total += info.uncompressedSize;
            if (!sink.createFile(*name, data)) return TQZipFailure::CannotCreateFile;
        }
        // Items already given to the sink stay there when a later entry fails; undoing them is
        // left to the caller.
        const int step = unzGoToNextFile(uf);
        if (step == UNZ_END_OF_LIST_OF_FILE) break;
        if (step != UNZ_OK) {
            *more = QString::number(step);
            return TQZipFailure::CannotStepToNextEntry;
        }
    }
    *more = QStringLiteral("-");
    return TQZipFailure::None;
}

std::uint64_t TQZipBytesExpanded() { return gBytesExpanded.load(std::memory_order_relaxed); }

// Called for each block as it is read, so bytes of an entry that fails later count too.
void TQZipCountExpanded(std::uint64_t bytes) { gBytesExpanded.fetch_add(bytes, std::memory_order_relaxed); }

}  // namespace kavrit
