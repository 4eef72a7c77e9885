#pragma once
// File wrappers: an in-memory tree of folders, regular files with their data and symbolic links,
// read from disk at once and written back so that a failed write never damages what was there.
//
// Reading is bounded (ReadLimits.h): a file inside a folder larger than the per-file limit, a
// single file larger than the total limit, or a folder whose files hold more than the total limit
// together fails with kFileReadTooLargeError before any contents are read; so does running out of
// memory while reading.
//
// Reading never follows a symbolic link inside the tree: a link is recorded as a link wrapper
// (its destination text kept, its target never read). A link named as the root path itself is
// followed, since the caller chose that path. Sockets, pipes and device files are skipped.
//
// Writing atomically builds the new item beside the old one (a hidden sibling with a random name)
// and swaps it into place with one rename; a single regular file replaces the target of a link at
// the path, keeping the old file's permissions. Until the swap the old item is untouched, and a
// failure removes the half-written sibling. Failures carry the system's cause (out of space,
// permission denied, read-only volume, ...) in their code.

#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/ReadLimits.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QUrl;

namespace kavrit {

class FileWrapper : public Object {
public:
    enum class Kind { RegularFile, Directory, SymbolicLink };

    // Errors are in kErrorDomain with these codes; user info "NSFilePath" names the path.
    static const QString kErrorDomain;  // "NSCocoaErrorDomain"
    // User info of a write that put the new item in place but left part of the old one behind
    // (NSFilePath then names the leftover): the path written.
    static const QString kWrittenPathKey;  // "TQWrittenPath"
    enum ErrorCode : std::int64_t {
        kFileNoSuchFileError = 4,
        kFileReadUnknownError = 256,
        kFileReadNoPermissionError = 257,
        kFileReadNoSuchFileError = 260,
        kFileReadTooLargeError = 263,
        kFileWriteUnknownError = 512,
        kFileWriteNoPermissionError = 513,
        kFileWriteInvalidFileNameError = 514,
        kFileWriteFileExistsError = 516,
        kFileWriteOutOfSpaceError = 640,
        kFileWriteVolumeReadOnlyError = 642,
    };

    static Ref<FileWrapper> regularFileWithContents(QByteArray contents, QString preferredFilename = {});
    static Ref<FileWrapper> directoryWithFileWrappers(const std::map<QString, Ref<FileWrapper>>& children = {});
    static Ref<FileWrapper> symbolicLinkWithDestination(QString destination);
    // Reads the item at the path with everything below it, within the limits; null and an error
    // when it cannot.
    [[nodiscard]] static Ref<FileWrapper> readFromPath(const QString& path, Error* error,
                                                       const ReadLimits& limits = ReadLimits());
    // The contents of the regular file at the path (a link to one followed), at most limit bytes;
    // nothing with the error for anything else: a FIFO, socket or device is refused at once (never
    // waited on, never read without end), as are a folder, a missing file and a larger one. A path
    // starting with ":" names a resource built into the program.
    [[nodiscard]] static std::optional<QByteArray> contentsOfRegularFile(const QString& path, std::int64_t limit,
                                                                         Error* error);
    // The same for a local file URL; any other URL fails with kFileReadUnknownError.
    [[nodiscard]] static Ref<FileWrapper> readFromURL(const QUrl& url, Error* error,
                                                      const ReadLimits& limits = ReadLimits());

    // True when the name can be a child's key: not empty, not "." or "..", no "/" and no NUL.
    static bool isValidChildName(const QString& name);

    Kind kind() const { return kind_; }
    bool isRegularFile() const { return kind_ == Kind::RegularFile; }
    bool isDirectory() const { return kind_ == Kind::Directory; }
    bool isSymbolicLink() const { return kind_ == Kind::SymbolicLink; }

    const QString& preferredFilename() const { return preferredFilename_; }
    void setPreferredFilename(const QString& name) { preferredFilename_ = name; }
    // The item's name on disk when it was read from disk, else empty.
    const QString& filename() const { return filename_; }

    // Contents of a regular file; empty for the other kinds.
    const QByteArray& regularFileContents() const { return contents_; }
    // Destination text of a link; empty for the other kinds.
    const QString& symbolicLinkDestination() const { return linkDestination_; }

    // Children of a folder by their names (sorted by name); empty for the other kinds.
    const std::map<QString, Ref<FileWrapper>>& fileWrappers() const { return children_; }
    // The child under a name, or null.
    Ref<FileWrapper> fileWrapperNamed(const QString& name) const;
    // Adds a child under its preferred file name, or under "N__name" (N = 1, 2, ...) when that
    // name is taken; answers the name used. Raises kInvalidArgumentException for a child without
    // a valid preferred name, kInternalInconsistencyException when this is not a folder.
    QString addFileWrapper(Ref<FileWrapper> child);
    QString addRegularFileWithContents(QByteArray contents, const QString& preferredFilename);
    // Removes the child (by identity); nothing happens when it is not a child.
    void removeFileWrapper(const FileWrapper* child);
    // The name under which the child is held, or empty.
    QString keyForFileWrapper(const FileWrapper* child) const;

    // Writes the item to the path, replacing what is there. Atomically: the old item stays whole
    // unless the whole new one was written. Not atomically: the old item is removed first and the
    // new one written in place. After an atomic write has put the new item in place, the old one
    // is removed; when part of it cannot be, the answer is false with an error whose NSFilePath
    // names what is left and whose kWrittenPathKey names the path written, so nothing is left
    // behind silently.
    [[nodiscard]] bool writeToPath(const QString& path, bool atomically, Error* error) const;
    // The same, with what was written checked (at a hidden sibling path) before it takes the
    // path's place: a check that answers false (setting the error) leaves the old item as it was
    // and nothing new behind.
    using WrittenCheck = std::function<bool(const QString& writtenPath, Error* error)>;
    [[nodiscard]] bool writeToPath(const QString& path, bool atomically, Error* error, const WrittenCheck& check) const;
    // The same, letting the item go once it is written and before the check runs: when the caller
    // holds no other reference, the item's contents are freed while the check reads the copy.
    [[nodiscard]] static bool writeToPathReleasing(Ref<const FileWrapper> item, const QString& path, bool atomically,
                                                   Error* error, const WrittenCheck& check);

    QString className() const override { return QStringLiteral("FileWrapper"); }
    QString description() const override;

private:
    explicit FileWrapper(Kind kind) : kind_(kind) {}
    friend class FileWrapperIO;

    Kind kind_;
    QString preferredFilename_;
    QString filename_;
    QByteArray contents_;
    QString linkDestination_;
    std::map<QString, Ref<FileWrapper>> children_;
};

// One regular file written whole in place of the one at a path, as FileWrapper writes a file
// atomically: the bytes go to a hidden sibling of the file (of the final target when the path is
// a link), which commit syncs, closes and renames over the old file, keeping its permissions. A
// failed open, write or commit, and a writer dropped before its commit, leave the old file as it
// was and nothing new behind. Failures are in FileWrapper's domain and codes, with the system's
// cause in their text (a full disk, a file-size limit, permission denied, ...); the first one is
// kept, every later write answers false and the commit answers it.
class AtomicFileWriter {
public:
    AtomicFileWriter();
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // The bytes in place of the file at the path, in one call.
    [[nodiscard]] static bool writeWhole(const QString& path, const QByteArray& contents, Error* error);

    // Begins the file that replaces the one at the path (dropping one begun before); false with
    // the error when it cannot be made (no such folder, an old file that may not be written).
    [[nodiscard]] bool open(const QString& path, Error* error);
    // Writes all of the bytes; false once any write of the file has failed.
    bool write(const char* data, std::size_t length);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), std::size_t(bytes.size())); }
    // Puts the file in place; false with the first failure of the file otherwise.
    [[nodiscard]] bool commit(Error* error);
    // Drops the file begun, leaving the old one as it was.
    void cancel();
    // The first failure since the file was begun; not set while none has happened.
    const Error& error() const { return error_; }

private:
    struct Pending;
    std::unique_ptr<Pending> pending_;
    Error error_;
};

}  // namespace kavrit
