#pragma once
// The font table of an RTF document (TQRTIFFontTable): the receiver fills the current entry's
// number, family type, character set and name while it reads the \fonttbl group and builds one
// entry per name; once the table is closed, the RTF font mapping (TQRTFFontManager) gives every
// entry the character font it stands for. Entries are kept in font-number order. One builder owns
// it, on one thread.

#include "model/styles/TQCharacterFont.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <map>

namespace kavrit {

class TQRTIFFontTable final : public Object {
public:
    // The TQEncoding value of "Symbol".
    static constexpr std::int32_t kSymbolEncoding = 22;
    // The encoding of a symbol font other than Symbol (Wingdings, Webdings): a byte is that
    // font's character of the code, in the private use area as the font maps it (U+F000 + byte).
    static constexpr std::int32_t kOwnSymbolsEncoding = -22;

    struct Entry {
        QString name;
        std::int32_t type = 0;
        std::int32_t encoding = 3;
        // Null until the table is resolved.
        Ref<const TQCharacterFont> characterFont;
    };

    const std::map<std::int32_t, Entry>& fontTable() const { return fontTable_; }

    void setFontName(const QString& name) { currFontName_ = name; }
    void setFontNumber(std::int32_t number) { currFontNumber_ = number; }
    void setFontEncoding(std::int32_t encoding) { currFontEncoding_ = encoding; }
    void setFontType(std::int32_t type) { currFontType_ = type; }
    // Stores the current entry under the current number, replacing an entry of that number; a
    // "Symbol" font of type 6 (ftech) gets the Symbol encoding.
    void buildFont();
    // Null when there is no entry (encoding left alone) or the table is not resolved; otherwise
    // encoding becomes the entry's.
    Ref<const TQCharacterFont> getFontWithNumber(std::int32_t number, std::int32_t* encoding) const;

    // Gives the entry of that number its character font (the font mapping's answer).
    void setCharacterFontForNumber(std::int32_t number, Ref<const TQCharacterFont> font);

private:
    QString currFontName_;
    std::int32_t currFontNumber_ = -1;
    std::int32_t currFontType_ = 0;
    std::int32_t currFontEncoding_ = 3;
    std::map<std::int32_t, Entry> fontTable_;
};

}  // namespace kavrit
