#pragma once
// Reader of the directory and single entries of a zip archive, on disk or in memory. The
// directory is listed once; every entry read is kept for the accessor's life; the first failure
// is kept for good, and every later request fails with it. Entries are read within the per-file
// limit of the accessor's ReadLimits, all entries kept together within its total limit, and their
// CRC-32 is checked; an entry whose compressed data overlaps that of an entry read before fails
// (CantReadCurrentItem), so no compressed byte is expanded twice.

#include "base/zip/ZipEntries.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/ReadLimits.h"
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
    // Error codes, the codes of the accessor's errors (errorStringFromErrorCode gives their texts).
    enum class ErrorCode : std::int32_t {
        NoError = 0,
        CantOpenArchive = 1,
        CantGetInitialItemInfo = 2,
        CantGetFinalItemInfo = 3,
        CantStepToNextItem = 4,
        CantOpenCurrentItem = 5,
        CantReadCurrentItem = 6,
        CantCloseCurrentItem = 7,
        DirectoryMismatch = 8,
    };
    // User-info key of the failure reason in the accessor's errors.
    static const QString kFailureReasonKey;  // "NSLocalizedFailureReasonErrorKey"

    explicit TQZipAccessor(QString archivePath);
    // An accessor over a zip archive held in memory; archivePath() is empty.
    static Ref<TQZipAccessor> withZipData(QByteArray data);

    const QString& archivePath() const { return archivePath_; }
    const ReadLimits& readLimits() const { return limits_; }
    // Limits for the entries read from now on.
    void setReadLimits(const ReadLimits& limits) { limits_ = limits; }
    // Code of the first failure, or NoError.
    ErrorCode error() const { return error_; }

    // Every entry name, in archive order; nothing and an error on failure.
    [[nodiscard]] std::optional<QStringList> fileList(Error* error);
    // The entry's data. Nothing without an error when there is no such entry, nothing with an
    // error when the archive or the entry cannot be read.
    [[nodiscard]] std::optional<QByteArray> fileWithPath(const QString& name, Error* error);
    // Entry names to their data once read (Data) or Null until then; null once an error is recorded.
    [[nodiscard]] Ref<const Dictionary> directory();

    [[nodiscard]] static std::optional<QStringList> extractFileListFromArchive(const QString& path, ErrorCode* code);
    [[nodiscard]] static std::optional<QByteArray> extractFileAtPathFromArchive(const QString& name,
                                                                                const QString& path, ErrorCode* code);
    static QString errorStringFromErrorCode(ErrorCode code);

    QString className() const override { return QStringLiteral("TQZipAccessor"); }

private:
    struct Position {
        std::uint64_t offset;
        std::uint64_t index;
    };
    [[nodiscard]] bool loadDirectory();
    Error makeError() const;

    QString archivePath_;
    std::optional<QByteArray> data_;
    Ref<Dictionary> directory_;
    std::unordered_map<QString, Position> positions_;
    ErrorCode error_ = ErrorCode::NoError;
    ReadLimits limits_;
    std::uint64_t keptBytes_ = 0;
    TQZipDataRanges readRanges_;
};

}  // namespace kavrit
