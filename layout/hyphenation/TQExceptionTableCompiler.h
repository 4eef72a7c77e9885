#pragma once
// Hyphenated words ("hy-phen-ation": a "-" at each allowed break) compiled into an exception trie
// (TQUnicharStateTable.h) whose leaves hold the break positions, each the number of units before
// its hyphen. A word is usable when it has 2 to 255 units, hyphens included; others are left out.
// The compiler is used on one thread; the table it answers is immutable.

#include "layout/hyphenation/TQUnicharStateTable.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kavrit {

// A string of 2 to 255 units.
bool VerifyExceptionString(const QString& string);
// The units without hyphens and, for each hyphen, the units before it.
std::u16string copyExceptionString(const QString& string, std::vector<std::uint8_t>* positions);
// Unit by unit as unsigned numbers, a prefix first: -1, 0 or 1.
int compareExceptions(std::u16string_view a, std::u16string_view b);

class TQHyphenationException {
public:
    explicit TQHyphenationException(const QString& string);

    const std::u16string& pattern() const { return pattern_; }
    std::uint64_t length() const { return pattern_.size(); }
    std::uint64_t breakpointsCount() const { return breakpoints_.size(); }
    const std::vector<std::uint8_t>& breakpoints() const { return breakpoints_; }
    int compareWithException(const TQHyphenationException& other) const {
        return compareExceptions(pattern_, other.pattern_);
    }
    QString patternAsString() const { return QString::fromUtf16(pattern_.data(), qsizetype(pattern_.size())); }
    // "<TQHyphenationException>:<pattern>".
    QString description() const;

private:
    std::u16string pattern_;
    std::vector<std::uint8_t> breakpoints_;
};

class TQExceptionTableCompiler final : public TQStateTableCompilerClient {
public:
    // Empties the list, keeps every usable string as an exception, sorts them and removes
    // duplicates (of three or more exceptions, only the last of equal neighbours stays).
    void setStrings(const std::vector<QString>& strings);
    // The table of the exceptions, or null without any.
    std::shared_ptr<const TQUnicharStateTable> compile() const;
    void removeDuplicates();
    const std::vector<TQHyphenationException>& exceptions() const { return exceptions_; }

    std::size_t patternCount() const override { return exceptions_.size(); }
    std::u16string_view patternAtIndex(std::size_t index) const override { return exceptions_[index].pattern(); }
    // {0, leaf, 0} without positions; otherwise one record of {count, leaf, 4 positions} per four.
    void outputPatternForCompiler(std::size_t index, TQUnicharStateTable& table) const override;

private:
    std::vector<TQHyphenationException> exceptions_;
};

}  // namespace kavrit
