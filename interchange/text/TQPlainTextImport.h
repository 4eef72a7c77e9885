#pragma once
// Plain text read from a file: the encoding it is read in, chosen or told by its bytes, and its
// text.
//
// Told by the bytes (no encoding chosen): UTF-16 when the data starts with a byte-order mark of
// either order, UTF-8 when it starts with UTF-8's mark or all of it is well-formed UTF-8 (plain
// ASCII among it), else the fallback (the encoding for opening plain text the user chose,
// TQEncoding::defaultForPlainTextOpen). Stateless; any thread.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kavrit {

// No encoding chosen: the bytes tell it.
inline constexpr std::int32_t kTQNoImportEncoding = 65535;

// The encoding the data is read in: the chosen one unless it is kTQNoImportEncoding, else the
// one the bytes tell (above), else the fallback.
std::int32_t plainTextEncodingOfData(const QByteArray& data, std::int32_t chosen, std::int32_t fallback);

// The text of plain-text file data: UTF-16 with a byte-order mark (either order; the mark
// skipped), else for encoding 0 UTF-16 in the machine's order (kept whole: data without a mark
// loses nothing), else the 8-bit or multibyte encoding (UTF-8's mark skipped) with line ends made
// CR and the Mac Hebrew and Arabic fixes. Fewer than two bytes read as UTF-16 give the empty
// string.
QString stringWithFileDataEncoding(const QByteArray& data, std::int32_t encoding);

}  // namespace kavrit
