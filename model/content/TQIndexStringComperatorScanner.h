#pragma once
// Cuts an index sort text into the slices entries are compared by: runs of letters of one script,
// numbers, parentheses, commas and single other characters. Ignorable punctuation (the quotation
// mark, apostrophe, hyphen-minus, full stop, solidus, colon and semicolon) and white space between
// slices are skipped; letter by letter, spaces and marks inside a run of letters do not end it.
// With escapes, "/" before an ignorable character makes that character an other character.
//
// One scanner serves one text: the text is taken when the first slice is read.

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQIndexStringComperatorScanner {
public:
    enum SliceType : std::int32_t { None = 0, Parenthesis = 1, Comma = 2, Number = 3, Other = 4, Letters = 5 };

    explicit TQIndexStringComperatorScanner(QString string = {}) : string_(std::move(string)) {}

    const QString& string() const { return string_; }
    void setString(QString string) { string_ = std::move(string); }
    bool letterByLetter() const { return letterByLetter_; }
    void setLetterByLetter(bool on) { letterByLetter_ = on; }
    bool allowEscapes() const { return allowEscapes_; }
    void setAllowEscapes(bool on) { allowEscapes_ = on; }

    // The next slice's text (empty with type None at the end) and its type.
    QString nextSlice(std::int32_t* sliceType);

    // ---- The steps of nextSlice ----
    // The next code point (an escaped one with bit 31 set); 0 at the end.
    std::uint32_t nextUnilong();
    // Moves the read position back; past the start raises kInternalInconsistencyException
    // ("%s underflow %ld").
    void stepBack(std::uint64_t count);
    // 0 end, 1 ignorable punctuation, 2 letter, 3 non-spacing mark, 4 digit, 5 comma,
    // 6 parenthesis, 7 white space, 8 escaped or any other.
    static std::int32_t characterTypeForUnilong(std::uint32_t c);
    // Adds the code point, bit 31 cleared, to the slice being collected.
    void appendUnilong(std::uint32_t c);
    // The collected slice, then empties it; a null string when nothing was collected.
    QString flushOutput();

    // Names for debugging: "Null", "Parathesis", "Comma", "Numbers" (3 and 4), "Letter".
    static QString sliceTypeString(std::int32_t sliceType);

private:
    void fillInputBuffer();

    QString string_;
    bool letterByLetter_ = false;
    bool allowEscapes_ = false;
    bool inputRead_ = false;
    std::vector<std::uint32_t> input_;
    std::uint64_t inputPosition_ = 0;
    std::vector<std::uint32_t> output_;
};

}  // namespace kavrit
