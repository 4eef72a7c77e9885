/*
 * Turns a tree of file wrappers into zip bytes held in memory, and such bytes back into a tree.
 * Zipping flattens the tree into a list of items whose callbacks read the wrappers' own contents
 * while the archive is written. Unzipping hands a sink to TQUnzipItems, which fills the root
 * folder, except for entries that stay in the archive as a stream or as recorded positions. A
 * recorded position is expanded later against the same zip bytes. Both directions close the
 * archive before they report a failure, and the earliest failure is the one raised.
 */
#include "base/zip/TQFileWrapperAdditions.h"

#include "base/zip/Zip.h"
#include "base/zip/ZipEntries.h"
#include "base/zip/ZipMemoryIO.h"

#include <algorithm>
#include <vector>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace kavrit {

namespace {

// Walks the tree depth first and lists a folder, its path ending in a slash, before its children.
// Unzipping through WrapperSink relies on that order, because add() refuses an entry whose parent
// folder is not there yet. A child that is neither a folder nor a regular file gets no item.
void collectItems(const FileWrapper& folder, const QString& prefix, std::vector<TQZipItem>* items) {
    for (const auto& [name, child] : folder.fileWrappers()) {
        const QString path = prefix + name;
        if (child->isDirectory()) {
            items->push_back({path + QLatin1Char('/'), 0, {}});
            collectItems(*child, path + QLatin1Char('/'), items);
        } else if (child->isRegularFile()) {
            // The callback keeps a pointer to the wrapper's bytes, not a copy, so the tree must
            // stay alive and unchanged until TQZipWriteItems has returned.
            const QByteArray* data = &child->regularFileContents();
            items->push_back({path, std::uint64_t(data->size()), [data](TQZipArchive* zf) {
                                  qsizetype done = 0;
                                  while (done < data->size()) {
                                      // minizip takes the length as unsigned, so large contents go
                                      // in pieces of at most 1 GiB. Empty contents skip the loop
                                      // and leave an entry without data.
                                      const unsigned piece =
                                          unsigned(std::min<qsizetype>(data->size() - done, 1 << 30));
                                      if (zipWriteInFileInZip(zf, data->constData() + done, piece) != ZIP_OK)
                                          return TQZipFailure::CannotWriteEntry;
                                      done += piece;
                                  }
                                  return TQZipFailure::None;
                              }});
        }
    }
}

// Receives the entries of one archive. It holds the zip bytes and the kept folder names by
// reference, so both must outlive it.
class WrapperSink : public TQUnzipSink {
public:
    WrapperSink(Ref<FileWrapper> root, const QByteArray& zip, QString streamedPath, const QStringList& keptFolders)
        : root_(std::move(root)), zip_(zip), streamedPath_(std::move(streamedPath)), keptFolders_(keptFolders) {}
    bool createFolder(const QString& path) override { return add(path, FileWrapper::directoryWithFileWrappers()); }
    bool createFile(const QString& path, const QByteArray& data) override {
        return add(path, FileWrapper::regularFileWithContents(data));
    }
    bool streamsFile(const QString& path) const override {
        return (!streamedPath_.isEmpty() && path == streamedPath_) || isKept(path);
    }
    bool createStreamedFile(const QString& path, const TQZipEntryInfo& info, std::uint64_t directoryOffset,
                            std::uint64_t entryNumber) override {
        const TQZipEntryPosition position{directoryOffset, entryNumber};
        // Kept folders come first: the streamed path, if it lies directly inside one, is listed in
        // kept_ and streamed_ stays null.
        if (isKept(path)) {
            kept_.push_back({path, position, info});
            return true;
        }
        // Only one stream can be handed out, so a second entry with the streamed path is refused.
        if (streamed_) return false;
        streamed_ = std::make_unique<TQZipEntryStream>(zip_, position, info);
        return true;
    }
    std::unique_ptr<TQZipEntryStream> takeStreamed() { return std::move(streamed_); }
    std::vector<TQKeptZipEntry> takeKept() { return std::move(kept_); }

private:
    // For "a/b/c.txt" the loop steps through "a" and "b", which must already be folders, and
    // "c.txt" is then added to "b". A missing parent, a name that is not valid for a child or a
    // name already taken returns false, so a repeated entry never replaces the first.
    bool add(const QString& path, Ref<FileWrapper> item) {
        const QStringList parts = path.split(QLatin1Char('/'));
        FileWrapper* folder = root_.get();
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            Ref<FileWrapper> next = folder->fileWrapperNamed(parts[i]);
            if (!next || !next->isDirectory()) return false;
            folder = next.get();
        }
        const QString& name = parts.last();
        if (!FileWrapper::isValidChildName(name) || folder->fileWrapperNamed(name)) return false;
        item->setPreferredFilename(name);
        folder->addFileWrapper(std::move(item));
        return true;
    }
    // A file directly inside a kept folder.
    bool isKept(const QString& path) const {
        // With "Data" kept, "Data/a.png" has its only slash at 4 and left(4) matches.
        // "Data/x/a.png" fails on its second slash, "Data/" on having nothing after the slash, and
        // "a.png" on having none.
        const qsizetype slash = path.indexOf(QLatin1Char('/'));
        return slash > 0 && slash + 1 < path.size() && path.indexOf(QLatin1Char('/'), slash + 1) < 0 &&
               keptFolders_.contains(path.left(slash));
    }

    Ref<FileWrapper> root_;
    const QByteArray& zip_;
    QString streamedPath_;
    const QStringList& keptFolders_;
    std::unique_ptr<TQZipEntryStream> streamed_;
    std::vector<TQKeptZipEntry> kept_;
};

QString failureDetail(TQZipFailure failure, const QString& more) {
    const QString detail = QStringLiteral("error = %1, more = %2").arg(TQZipFailureNumber(failure)).arg(more);
    if (failure == TQZipFailure::TooLarge)
        return QStringLiteral("it expands to more than a document may hold (%1)").arg(detail);
    return detail;
}

}  // namespace

void addZippingDummy(FileWrapper& wrapper) {
    // Counts direct children only. The caller's own wrapper is changed, and zipping it again adds
    // nothing, since it then has two children.
    if (wrapper.isDirectory() && wrapper.fileWrappers().size() == 1)
        wrapper.addRegularFileWithContents({}, QStringLiteral(".wuntar"));
}

Ref<FileWrapper> fileWrapperByZipping(FileWrapper& wrapper, TQZipCompression compression) {
    if (!wrapper.isDirectory())
        TQRaise(kTQZipGenericException, QStringLiteral("fileWrapperByZipping could not write original package: %1")
                                            .arg(QStringLiteral("not a folder")));
    addZippingDummy(wrapper);
    std::vector<TQZipItem> items;
    collectItems(wrapper, QString(), &items);

    QByteArray bytes;
    TQZipArchive* zf = TQZipOpenMemory(&bytes);
    if (!zf)
        TQRaise(kTQZipGenericException, QStringLiteral("fileWrapperByZipping could not create zip wrapper: %1")
                                            .arg(failureDetail(TQZipFailure::CannotCreateZip, QStringLiteral("-"))));
    TQZipFileInfo info;
    defaultZipFileInfo(&info);
    QString more = QStringLiteral("-");
    TQZipFailure failure = TQZipWriteItems(zf, items, info, &more, compression);
    // The close runs even after a failed write, so the archive handle is released, and its own
    // error counts only when nothing failed before. It also writes the zip's central directory, so
    // bytes is complete only from here on.
    if (zipClose(zf, nullptr) != ZIP_OK && failure == TQZipFailure::None) failure = TQZipFailure::CannotCloseZip;
    if (failure != TQZipFailure::None)
        TQRaise(
            kTQZipGenericException,
            QStringLiteral("fileWrapperByZipping could not create zip wrapper: %1").arg(failureDetail(failure, more)));
    return FileWrapper::regularFileWithContents(std::move(bytes), wrapper.preferredFilename());
}

TQUnzippedPackage unzipPackageStreamingFile(const FileWrapper& wrapper, const QString& streamedPath,
                                            const ReadLimits& limits, const QStringList& keptFolders) {
    if (!wrapper.isRegularFile())
        TQRaise(kTQZipGenericException, QStringLiteral("fileWrapperByUnzipping could not write zip file: %1")
                                            .arg(QStringLiteral("not a regular file")));
    const QByteArray& bytes = wrapper.regularFileContents();
    Ref<FileWrapper> root = FileWrapper::directoryWithFileWrappers();
    root->setPreferredFilename(wrapper.preferredFilename());
    // An archive without entries gives an empty folder, with no stream and nothing kept, and is
    // never opened.
    if (TQZipIsEmptyArchiveData(bytes)) return {root, nullptr, {}};
    TQUnzipArchive* uf = TQUnzOpenMemory(&bytes);
    if (!uf)
        TQRaise(kTQZipGenericException, QStringLiteral("fileWrapperByUnzipping could not create package wrapper: %1")
                                            .arg(failureDetail(TQZipFailure::CannotOpenZip, QStringLiteral("-"))));
    // The sink shares root with this function, so the entries it adds appear in the folder
    // returned below. On failure the exception leaves that partly filled folder behind.
    WrapperSink sink(root, bytes, streamedPath, keptFolders);
    QString more;
    TQZipFailure failure = TQUnzipItems(uf, sink, &more, limits);
    if (unzClose(uf) != UNZ_OK && failure == TQZipFailure::None) failure = TQZipFailure::CannotCloseZip;
    if (failure != TQZipFailure::None)
        TQRaise(kTQZipGenericException, QStringLiteral("fileWrapperByUnzipping could not create package wrapper: %1")
                                            .arg(failureDetail(failure, more)));
    return {root, sink.takeStreamed(), sink.takeKept()};
}

std::optional<QByteArray> expandKeptZipEntry(const QByteArray& zip, const TQKeptZipEntry& entry,
                                             TQZipFailure* failure) {
    TQZipEntryStream stream(zip, entry.position, entry.info);
    // The buffer has the entry's declared size and starts uninitialized, so it is returned only
    // once every byte has been written.
    QByteArray data(qsizetype(entry.info.uncompressedSize), Qt::Uninitialized);
    qsizetype done = 0;
    bool read = stream.rewind();
    while (read) {
        // Once the buffer is full this asks for 0 bytes, and that call must still be made. An
        // entry of size 0 gets there on the first pass.
        const std::int64_t n = stream.read(data.data() + done, data.size() - done);
        if (n < 0) read = false;
        // A negative count is an error, while 0 just ends the loop; data that stopped early is
        // then caught by comparing done with the size.
        if (n <= 0) break;
        done += qsizetype(n);
    }
    // The last read, of nothing, closes the entry and checks its CRC-32.
    if (!read || done != data.size()) {
        // A short entry may leave the stream with no failure of its own, so CannotReadEntry stands
        // in and the caller never gets None along with an empty result.
        if (failure)
            *failure = stream.failure() != TQZipFailure::None ? stream.failure() : TQZipFailure::CannotReadEntry;
        return std::nullopt;
    }
    return data;
}

Ref<FileWrapper> fileWrapperByUnzipping(const FileWrapper& wrapper, const ReadLimits& limits) {
    // With an empty streamed path and no kept folders, streamsFile() is false for every entry, so
    // all the files land in the folder and the other two members can be dropped.
    return unzipPackageStreamingFile(wrapper, QString(), limits).folder;
}

}  // namespace kavrit
