#pragma once
// CRC-32 and gzip compression of byte arrays. gzip_compress writes one member with the fixed
// header 1F 8B 08 00 00 00 00 00 00 03 (no name, time 0, operating system 3). gzip_expand reads
// any member as RFC 1952 describes it (optional extra field, file name, comment and header CRC)
// and checks the CRC-32 and length of every trailer, so truncated or damaged input is a failure.
// Concatenated members expand to the concatenation of their data. Expansion is a stream that
// stops as soon as the result would pass its limit, so a small member holding gigabytes costs
// no more memory than the limit.

#include "platform/foundation/ReadLimits.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace kavrit {

enum class TQGzipExpandFailure { None, Damaged, TooLarge };

// CRC-32 of the bytes; 0 for no bytes.
std::uint32_t crc32(const QByteArray& data);

// A gzip member holding the data; empty data answers empty data (no header). Nothing when the
// compressor fails.
[[nodiscard]] std::optional<QByteArray> gzip_compress(const QByteArray& data);

// The data of the gzip members; empty data answers empty data. Nothing for anything that is not
// well-formed gzip, when a trailer's CRC-32 or length does not match (Damaged), and when the
// result would pass maxSize or memory runs out (TooLarge); *failure says which.
[[nodiscard]] std::optional<QByteArray> gzip_expand(const QByteArray& data, qsizetype maxSize = kMaxReadFileSize,
                                                    TQGzipExpandFailure* failure = nullptr);

}  // namespace kavrit
