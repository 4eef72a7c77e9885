#pragma once
// Reader of the directory and single entries of a zip archive, on disk or in memory. The
// directory is listed once; every entry read is kept for the accessor's life; the first failure
// is kept for good, and every later request fails with it. Entries are read within
// kTQZipMaxEntrySize and their CRC-32 is checked.

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace kavrit {

inline const QString kTQZipAccessorErrorDomain = QStringLiteral("TQZipAccessorErrorDomain");

class TQZipAccessor : public Object {
public:
    // Error codes (errorStringFromErrorCode gives their texts).
    enum : std::int32_t {
        kNoError = 0,
        kCantOpenArchive = 1,
        kCantGetInitialItemInfo = 2,
        kCantGetFinalItemInfo = 3,
        kCantStepToNextItem = 4,
        kCantOpenCurrentItem = 5,
        kCantReadCurrentItem = 6,
        kCantCloseCurrentItem = 7,
        kDirectoryMismatch = 8,
    };
    // User-info key of the failure reason in the accessor's errors.
    static const QString kFailureReasonKey;  // "NSLocalizedFailureReasonErrorKey"

    explicit TQZipAccessor(QString archivePath);
    // An accessor over a zip archive held in memory; archivePath() is empty.
    static Ref<TQZipAccessor> withZipData(QByteArray data);

    const QString& archivePath() const { return archivePath_; }
    // Code of the first failure, or 0.
    std::int32_t error() const { return error_; }

    // Every entry name, in archive order; nothing and an error on failure.
    std::optional<QStringList> fileList(Error* error);
    // The entry's data. Nothing without an error when there is no such entry, nothing with an
    // error when the archive or the entry cannot be read.
    std::optional<QByteArray> fileWithPath(const QString& name, Error* error);
    // Entry names to their data once read (Data) or Null until then; null once an error is recorded.
    Ref<const Dictionary> directory();

    static std::optional<QStringList> extractFileListFromArchive(const QString& path, std::int32_t* code);
    static std::optional<QByteArray> extractFileAtPathFromArchive(const QString& name, const QString& path,
                                                                  std::int32_t* code);
    static QString errorStringFromErrorCode(std::int32_t code);

    QString className() const override { return QStringLiteral("TQZipAccessor"); }

private:
    struct Position {
        std::uint64_t offset;
        std::uint64_t index;
    };
    bool loadDirectory();
    Error makeError() const;

    QString archivePath_;
    std::optional<QByteArray> data_;
    Ref<Dictionary> directory_;
    std::unordered_map<QString, Position> positions_;
    std::int32_t error_ = kNoError;
};

}  // namespace kavrit
