#pragma once
// Liang hyphenation patterns as the hyphenation library's ".dic" files give them ("UTF-8" or
// "ISO8859-1" on the first line, then "LEFTHYPHENMIN n"-style settings, "NEXTLEVEL" between
// levels, comments after "%" or "#", and patterns such as ".a2ch4": letters with digits in the
// gaps) and their compilation into the tables of a hyphenation dictionary file (.mhyphen, see
// TQHyphenationDictionary.h).
//
// The levels of a file are merged into one set (a repeated letter string takes the larger digit of
// each gap). Compilation turns whole-word patterns whose digits are all 8 or 9 (".as9s8o9c8i8a8te.")
// into exceptions holding the breaks a full Liang pass gives that word, and the rest into the
// pattern trie, each leaf folded with every shorter pattern that is its prefix, since a lookup takes
// the longest match only. So a lookup through the tables gives what a plain Liang pass over the file
// gives. Patterns with a replacement ("ff1f/f=f,1,2") cannot be expressed and are counted and left
// out. Plain functions over their arguments; any thread.

#include "layout/hyphenation/TQUnicharStateTable.h"

#include "platform/foundation/Exception.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kavrit {

struct TQLiangPattern {
    std::u16string letters;
    std::vector<std::uint8_t> digits;  // letters.size() + 1 gaps, the gap before each letter first
};

struct TQLiangPatternFile {
    std::vector<TQLiangPattern> patterns;
    std::int64_t leftHyphenMin = 2;
    std::int64_t rightHyphenMin = 2;
    std::size_t skippedPatterns = 0;  // with a replacement, or longer than 255 letters
};

// The patterns of a .dic file's bytes; false with the reason for an unknown character set, a file
// above kMaximumPatternFileSize or a line that is no pattern.
inline constexpr std::size_t kMaximumPatternFileSize = std::size_t(16) << 20;
bool TQReadLiangPatternFile(const QByteArray& bytes, TQLiangPatternFile* file, QString* reason);

// A plain Liang pass: the digit of every gap of the word (word.size() + 1 gaps, the gap before the
// first unit first), from every pattern matching anywhere in ".word.".
std::vector<std::uint8_t> TQLiangDigitsForWord(const std::vector<TQLiangPattern>& patterns, std::u16string_view word);

struct TQCompiledHyphenationTables {
    std::shared_ptr<const TQUnicharStateTable> patterns;
    std::shared_ptr<const TQUnicharStateTable> exceptions;  // null without exceptions
    std::size_t exceptionCount = 0;
};

struct TQLiangCompileOptions {
    bool foldPrefixes = true;  // off only to show why folding is needed
    bool splitExceptions = true;
};
// False with the reason when a table cannot be built (too many nodes).
bool TQCompileLiangPatterns(const std::vector<TQLiangPattern>& patterns, const TQLiangCompileOptions& options,
                            TQCompiledHyphenationTables* tables, QString* reason);

struct TQHyphenationDictionaryMetadata {
    QString title;
    QString version = QStringLiteral("1");
    QString description;
    QString credit;
    std::int64_t wordLengthMinimum = 5;
    std::int64_t preHyphenMinimum = 2;
    std::int64_t postHyphenMinimum = 3;
};
// The property list of a dictionary file; empty with the error when it cannot be written.
QByteArray TQHyphenationDictionaryFileData(const TQHyphenationDictionaryMetadata& metadata,
                                           const TQCompiledHyphenationTables& tables, Error* error);
// A .dic file compiled into the bytes of a dictionary file named title; the minimums from the
// file's settings (word length: their sum). False with the reason.
bool TQCompileLiangPatternFileToDictionaryData(const QString& dicPath, const QString& title, QByteArray* data,
                                               QString* reason);

}  // namespace kavrit
