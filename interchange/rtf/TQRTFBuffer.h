#pragma once
// The bytes of an RTF file or of a piece of one, with the lexical rules of RTF: groups, control
// words with and without a parameter, the delimiting space after a control word only where the
// next byte would run into it, the escapes of reserved characters, other characters in the
// buffer's code page or as \uN? escapes (skip count one, no \uc written), and picture data as
// lines of 64 bytes in hexadecimal or as \binN. It knows nothing of documents: the writer decides
// what to write and in which order. Nothing fails (allocation failure aside). Parameters are
// written in full 32 bits. The storage grows geometrically; a control word's parameter is
// formatted on the stack, so buffers share nothing and each may be used on its own thread (one
// buffer by one thread at a time).

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kavrit {

class TQRTFBuffer {
public:
    // encoding: a TQEncodingNumber value, used for characters outside ASCII.
    explicit TQRTFBuffer(std::int32_t encoding);

    // Raw bytes after the delimiter rule; the last thing written is then no control word.
    void append(const char* bytes, std::size_t length);
    void appendString(const char* string);
    void openGroup() { append("{", 1); }
    void closeGroup() { append("}", 1); }
    // A backslash and the keyword; a keyword beginning with a letter is a control word (the next
    // bytes may need a delimiter), any other a control symbol.
    void writeTag(const char* keyword);
    void writeTag(const char* keyword, std::int32_t parameter);
    // The other buffer's bytes; a non-empty one that ended with a control word leaves this one so.
    void writeRTFBuffer(const TQRTFBuffer& other);
    // One UTF-16 unit: dropped placeholders, control words of the special characters, ASCII,
    // \'hh of the code page, else \uN? (units from U+8000 negative).
    void writeUnicodeCharacter(char16_t character);
    void writeUnicodeString(QStringView string);
    // A line feed: readers ignore it, it only breaks the file into lines.
    void insertNonTextLinebreak() { append("\n", 1); }
    // A line feed, then 128 lowercase hexadecimal digits a line (64 bytes), each line ended.
    void writeHexData(QByteArrayView data);
    // \binN, one space and the raw bytes; nothing for empty data.
    void writeBinData(QByteArrayView data);

    // A copy of the bytes; a null array when nothing was written.
    QByteArray data() const;
    // The bytes of head, this buffer's joined to them as writeRTFBuffer joins them, then a
    // closing brace: what head.writeRTFBuffer(*this), head.closeGroup(), head.data() answer,
    // made in one array (a document's body, its bulk, is never copied twice).
    QByteArray dataAfterHeadThenClose(const TQRTFBuffer& head) const;
    const std::string& bytes() const { return bytes_; }
    std::size_t length() const { return bytes_.size(); }
    bool isEmpty() const { return bytes_.empty(); }
    bool lastWasTag() const { return lastWasTag_; }
    std::int32_t encoding() const { return encoding_; }

private:
    void appendTag(const char* keyword, std::size_t length, const char* parameter, std::size_t parameterLength);

    std::string bytes_;
    bool lastWasTag_ = false;
    std::int32_t encoding_;
};

}  // namespace kavrit
