/*
 * Lists and reads zip entries through minizip, opening the archive anew for each listing or read
 * and closing it before returning. The static functions and the accessor's methods share
 * listEntries and extractEntry, which take a Source and report an ErrorCode. The accessor lists
 * once, keeping names in directory_ and their places in positions_, and later jumps to a recorded
 * place instead of walking. Bytes read replace the Null placeholder in directory_, so a repeated
 * request does not touch the archive.
 */
#include "base/zip/TQZipAccessor.h"

#include "base/zip/ZipEntries.h"
#include "base/zip/ZipMemoryIO.h"

#include "platform/foundation/Exception.h"

#include <QFile>

#include <algorithm>

#include <minizip/unzip.h>

namespace kavrit {

const QString TQZipAccessor::kFailureReasonKey = kLocalizedFailureReasonErrorKey;

namespace {

using Code = TQZipAccessor::ErrorCode;

// Where the archive is: a path, or bytes in memory.
struct Source {
    // Callers set exactly one of the two pointers; path is dereferenced only when data is null.
    // Both are borrowed, so a Source must not outlive what it points to.
    const QString* path = nullptr;
    const QByteArray* data = nullptr;
    TQUnzipArchive* open() const {
        return data ? TQUnzOpenMemory(data) : TQUnzOpenRegularFile(QFile::encodeName(*path));
    }
    bool isEmptyArchive() const { return data ? TQZipIsEmptyArchiveData(*data) : TQZipIsEmptyArchiveFile(*path); }
};

struct Listed {
    QString name;
    unz64_file_pos position;
};

std::optional<std::vector<Listed>> listEntries(const Source& source, Code* code) {
    *code = Code::NoError;
    TQUnzipArchive* uf = source.open();
    if (!uf) {
        // An archive without entries can fail to open, so a failed open does not by itself prove a
        // bad archive; an empty one lists as no names and no error.
        if (source.isEmptyArchive()) return std::vector<Listed>();
        *code = Code::CantOpenArchive;
        return std::nullopt;
    }
    std::vector<Listed> entries;
    unz_global_info64 global;
    // The order of the tests matters: global is filled only when the first call succeeds, and the
    // move to the first entry is skipped when there is none.
    if (unzGetGlobalInfo64(uf, &global) != UNZ_OK || (global.number_entry > 0 && unzGoToFirstFile(uf) != UNZ_OK)) {
        *code = Code::CantGetInitialItemInfo;
    } else if (global.number_entry > 0) {
        for (;;) {
            TQZipEntryInfo info;
            const std::optional<QString> name = TQUnzipCurrentEntry(uf, &info);
            unz64_file_pos pos;
            if (!name || unzGetFilePos64(uf, &pos) != UNZ_OK) {
                *code = Code::CantGetFinalItemInfo;
                break;
            }
            entries.push_back({*name, pos});
            const int step = unzGoToNextFile(uf);
            if (step == UNZ_END_OF_LIST_OF_FILE) break;
            if (step != UNZ_OK) {
                *code = Code::CantStepToNextItem;
                break;
            }
        }
    }
    unzClose(uf);
    // One unreadable entry fails the whole listing: three good names followed by a bad fourth give
    // nothing, not three names.
    if (*code != Code::NoError) return std::nullopt;
    return entries;
}

// How an entry is read: at most limit bytes, its data claimed in ranges (when given).
struct EntryRead {
    std::uint64_t limit;
    TQZipDataRanges* ranges;
};

// Reads the current entry; the code on failure.
std::optional<QByteArray> readCurrent(TQUnzipArchive* uf, const TQZipEntryInfo& info, const EntryRead& how,
                                      Code* code) {
    QByteArray data;
    // An empty entry is answered without being opened, so neither the limit nor the claimed ranges
    // play a part; it succeeds even when the limit is 0.
    if (info.uncompressedSize == 0) return data;
    switch (TQUnzipReadCurrentEntry(uf, info, &data, how.limit, how.ranges)) {
    case TQUnzipReadResult::Ok: return data;
    case TQUnzipReadResult::OpenFailed: *code = Code::CantOpenCurrentItem; break;
    case TQUnzipReadResult::ReadFailed: *code = Code::CantReadCurrentItem; break;
    case TQUnzipReadResult::CloseFailed: *code = Code::CantCloseCurrentItem; break;
    }
    return std::nullopt;
}

// The first entry of that name, found from `start` when given, else by walking the archive.
std::optional<QByteArray> extractEntry(const Source& source, const QString& name, const unz64_file_pos* start,
                                       const EntryRead& how, Code* code) {
    *code = Code::NoError;
    TQUnzipArchive* uf = source.open();
    if (!uf) {
        // For an empty archive the code stays NoError, which tells the caller that the entry is
        // absent and not that reading failed.
        if (!source.isEmptyArchive()) *code = Code::CantOpenArchive;
        return std::nullopt;
    }
    std::optional<QByteArray> result;
    unz_global_info64 global;
    const bool hasInfo = unzGetGlobalInfo64(uf, &global) == UNZ_OK;
    // With a start, a count of zero is not answered as "no such entry": the place was recorded
    // from an earlier listing, so the jump is still tried and its result decides.
    if (hasInfo && global.number_entry == 0 && !start) {
        // An empty archive has no such entry.
    } else if (!hasInfo || (start ? unzGoToFilePos64(uf, start) : unzGoToFirstFile(uf)) != UNZ_OK) {
        *code = Code::CantGetInitialItemInfo;
    } else {
        for (;;) {
            TQZipEntryInfo info;
            const std::optional<QString> current = TQUnzipCurrentEntry(uf, &info);
            if (!current) {
                *code = Code::CantGetFinalItemInfo;
                break;
            }
            if (*current == name) {
                result = readCurrent(uf, info, how, code);
                break;
            }
            if (start) break;  // the recorded entry is another one: the archive changed
            const int step = unzGoToNextFile(uf);
            if (step == UNZ_END_OF_LIST_OF_FILE) break;
            if (step != UNZ_OK) {
                *code = Code::CantStepToNextItem;
                break;
            }
        }
    }
    unzClose(uf);
    return result;
}

}  // namespace

TQZipAccessor::TQZipAccessor(QString archivePath) : archivePath_(std::move(archivePath)) {}

Ref<TQZipAccessor> TQZipAccessor::withZipData(QByteArray data) {
    // The presence of data_, not its length or the empty path, is what makes later calls read from
    // memory, so even an empty array counts as the archive.
    Ref<TQZipAccessor> accessor = makeRef<TQZipAccessor>(QString());
    accessor->data_ = std::move(data);
    return accessor;
}

QString TQZipAccessor::errorStringFromErrorCode(Code code) {
    switch (code) {
    case Code::NoError: return QStringLiteral("No Error");
    case Code::CantOpenArchive: return QStringLiteral("Can't open zip archive");
    case Code::CantGetInitialItemInfo: return QStringLiteral("Can't get initial zip item info");
    case Code::CantGetFinalItemInfo: return QStringLiteral("Can't get final zip item info");
    case Code::CantStepToNextItem: return QStringLiteral("Can't step to next zip item");
    case Code::CantOpenCurrentItem: return QStringLiteral("Can't open current zip item");
    case Code::CantReadCurrentItem: return QStringLiteral("Can't read current zip item");
    case Code::CantCloseCurrentItem: return QStringLiteral("Cant close current zip item");
    case Code::DirectoryMismatch: return QStringLiteral("Zip directory mismatch");
    default: return {};
    }
}

std::optional<QStringList> TQZipAccessor::extractFileListFromArchive(const QString& path, Code* code) {
    // The helpers write their code without testing the pointer, while the caller's may be null;
    // hence the local.
    Code local = Code::NoError;
    const std::optional<std::vector<Listed>> entries = listEntries(Source{&path, nullptr}, &local);
    if (code) *code = local;
    if (!entries) return std::nullopt;
    QStringList names;
    for (const Listed& e : *entries) names << e.name;
    return names;
}

std::optional<QByteArray> TQZipAccessor::extractFileAtPathFromArchive(const QString& name, const QString& path,
                                                                      Code* code) {
    Code local = Code::NoError;
    // No ranges are passed, since a single read has no earlier entry to overlap with. The limit is
    // the general kMaxReadFileSize, as no accessor's ReadLimits exist here.
    std::optional<QByteArray> data = extractEntry(Source{&path, nullptr}, name, nullptr,
                                                  EntryRead{std::uint64_t(kMaxReadFileSize), nullptr}, &local);
    if (code) *code = local;
    return data;
}

Error TQZipAccessor::makeError() const {
    const QString text = errorStringFromErrorCode(error_);
    auto info = Dictionary::make();
    info->setObjectForKey(box(text), kFailureReasonKey);
    return Error(kTQZipAccessorErrorDomain, static_cast<std::int64_t>(error_), text, info);
}

bool TQZipAccessor::loadDirectory() {
    // This test must stand ahead of the one for directory_: after a failed entry read directory_
    // is still filled and would otherwise go on answering.
    if (error_ != Code::NoError) return false;
    if (directory_) return true;
    Code code = Code::NoError;
    const std::optional<std::vector<Listed>> entries =
        listEntries(data_ ? Source{nullptr, &*data_} : Source{&archivePath_, nullptr}, &code);
    if (!entries) {
        error_ = code;
        return false;
    }
    // Made only after a complete listing, so a non-null directory_ means that listing succeeded,
    // also for an archive with no entries.
    directory_ = Dictionary::make();
    for (const Listed& e : *entries) {
        // The first of several entries with one name wins, the same one that a walk in
        // extractEntry finds. For a, b, a the last place is dropped and directory_ holds two
        // names.
        if (directory_->containsKey(e.name)) continue;
        directory_->setObjectForKey(Null::null(), e.name);
        positions_.emplace(e.name, Position{e.position.pos_in_zip_directory, e.position.num_of_file});
    }
    return true;
}

Ref<const Dictionary> TQZipAccessor::directory() {
    return loadDirectory() ? Ref<const Dictionary>(directory_) : nullptr;
}

std::optional<QStringList> TQZipAccessor::fileList(Error* error) {
    if (!loadDirectory()) {
        TQSetError(error, makeError());
        return std::nullopt;
    }
    QStringList names;
    for (const auto& entry : *directory_) names << entry.first;
    return names;
}

std::optional<QByteArray> TQZipAccessor::fileWithPath(const QString& name, Error* error) {
    if (!loadDirectory()) {
        TQSetError(error, makeError());
        return std::nullopt;
    }
    // A null pointer means the name is not in the archive, which records no error and leaves the
    // accessor usable. Otherwise the value is either the kept Data or the Null placeholder of an
    // entry not read yet.
    const Object* known = directory_->rawObjectForKey(name);
    if (!known) return std::nullopt;
    if (const auto* data = objectCast<const Data>(known)) return data->bytes();

    // The lookup cannot miss, because loadDirectory() fills positions_ with the same names as
    // directory_.
    const Position& p = positions_.at(name);
    const unz64_file_pos start{p.offset, p.index};
    // What is kept stays within the total limit.
    const std::uint64_t total = std::uint64_t(std::max<std::int64_t>(limits_.total, 0));
    // setReadLimits() can lower the total below what is already kept, and the unsigned subtraction
    // would then wrap. With total 100, 70 kept and perFile 50, the next entry may take 30 bytes;
    // with the total lowered to 60 it may take 0.
    const std::uint64_t left = total > keptBytes_ ? total - keptBytes_ : 0;
    const EntryRead how{std::min(std::uint64_t(std::max<std::int64_t>(limits_.perFile, 0)), left), &readRanges_};
    Code code = Code::NoError;
    std::optional<QByteArray> data =
        extractEntry(data_ ? Source{nullptr, &*data_} : Source{&archivePath_, nullptr}, name, &start, how, &code);
    if (!data) {
        // No data with NoError means that the recorded place now holds another name or the archive
        // has become empty. As the name was listed before, this counts as a failure and not as a
        // missing entry.
        error_ = code != Code::NoError ? code : Code::DirectoryMismatch;
        TQSetError(error, makeError());
        return std::nullopt;
    }
    keptBytes_ += std::uint64_t(data->size());
    directory_->setObjectForKey(Data::with(*data), name);
    return data;
}

}  // namespace kavrit
