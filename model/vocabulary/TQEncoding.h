#pragma once
// The text encodings of plain-text and RTF import and export (the values the converters of
// base/encoding take), with the user's default encoding for opening plain-text files. No interface
// texts: the encoding menus title each value themselves.

#include "model/vocabulary/TQEnum.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// User default: the TQEncoding value plain-text files are opened with; registered as 1 (Roman-Mac).
inline const QString defaultEncodingForPlainTextOpening = QStringLiteral("defaultEncodingForPlainTextOpening");

class TQEncoding final : public TQEnumKind<TQEncoding> {
    TQENUM_CLASS(TQEncoding)
public:
    static const TQEncoding* encodingWithValue(std::int32_t value) { return lookup(value); }
    // The instance of the stored default; nothing (logged) when the stored value has no entry.
    static const TQEncoding* defaultForPlainTextOpen();
    // Stores this value as the default.
    void makeDefaultForPlainTextOpen() const;
};

}  // namespace kavrit
