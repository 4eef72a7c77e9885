/*
 * Parses Liang pattern files into letters and gap digits, compiles them into a pattern trie and an
 * exception table, and wraps both in a property list. The path function at the end drives the
 * rest: read the bytes, merge repeated letter strings, route a pattern to one of the two tables,
 * serialise. The plain word pass and the compiler share an index from letters to vector position,
 * which must come from the same vector it is used with. Digits must hold one entry more than
 * letters throughout; the reader builds them that way. Output pointers are written on success
 * alone.
 */
#include "layout/hyphenation/TQLiangPatterns.h"

#include "layout/hyphenation/TQExceptionTableCompiler.h"

#include "base/xml/TQPropertyList.h"

#include "platform/foundation/FileWrapper.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <algorithm>
#include <unordered_map>

namespace kavrit {

namespace {

// Equal to the trie compiler's own limit, so the reader leaves out an overlong pattern by itself;
// one such string would make the whole table fail to compile.
constexpr std::size_t kMaximumPatternLetters = TQUnicharStateTable::kMaximumStringLength;

struct U16Hash {
    std::size_t operator()(const std::u16string& s) const noexcept { return std::hash<std::u16string>{}(s); }
};
using PatternIndex = std::unordered_map<std::u16string, std::size_t, U16Hash>;

// emplace keeps the first of equal strings, so duplicates must be merged beforehand or the digits
// of the later ones are not found.
PatternIndex indexOf(const std::vector<TQLiangPattern>& patterns) {
    PatternIndex index;
    index.reserve(patterns.size());
    for (std::size_t i = 0; i < patterns.size(); ++i) index.emplace(patterns[i].letters, i);
    return index;
}

// Bounds the substring lengths tried at a start position. It is 0 for an empty set, and the word
// pass then yields zeros.
std::size_t longestPattern(const std::vector<TQLiangPattern>& patterns) {
    std::size_t longest = 0;
    for (const TQLiangPattern& p : patterns) longest = std::max(longest, p.letters.size());
    return longest;
}

// Tries the substrings of the dotted word up to the longest pattern and keeps the largest digit
// per gap. For "ab" the text is ".ab." with 5 gaps, 0 to 4; the result is gaps 1 to 3, since those
// outside the dots belong to no position in the word.
std::vector<std::uint8_t> digitsWithIndex(const std::vector<TQLiangPattern>& patterns, const PatternIndex& index,
                                          std::size_t longest, std::u16string_view word) {
    std::u16string dotted = u".";
    dotted += word;
    dotted += u'.';
    std::vector<std::uint8_t> digits(dotted.size() + 1, 0);
    std::u16string key;
    for (std::size_t i = 0; i < dotted.size(); ++i) {
        for (std::size_t length = 1; length <= longest && i + length <= dotted.size(); ++length) {
            key.assign(dotted, i, length);
            const auto found = index.find(key);
            if (found == index.end()) continue;
            const std::vector<std::uint8_t>& d = patterns[found->second].digits;
            // A match of n letters brings n + 1 digits, so i + j reaches dotted.size() at most;
            // the extra entry in digits is there for that last gap.
            for (std::size_t j = 0; j < d.size(); ++j) digits[i + j] = std::max(digits[i + j], d[j]);
        }
    }
    // Gaps of the word: the one before its first unit (after the leading dot) to the one after its last.
    return std::vector<std::uint8_t>(digits.begin() + 1, digits.begin() + 2 + static_cast<std::ptrdiff_t>(word.size()));
}

// Needs a dot at both ends with at least one unit between them, and nonzero digits that are all 8
// or 9. A pattern with zeros alone stays an ordinary trie pattern.
bool isExceptionPattern(const TQLiangPattern& p) {
    if (p.letters.size() < 3 || p.letters.front() != u'.' || p.letters.back() != u'.') return false;
    bool any = false;
    for (const std::uint8_t d : p.digits) {
        if (d == 0) continue;
        if (d != 8 && d != 9) return false;
        any = true;
    }
    return any;
}

// The trie client of patterns: letters sorted, each leaf its digits packed 8 to a record.
class PatternClient final : public TQStateTableCompilerClient {
public:
    explicit PatternClient(std::vector<TQLiangPattern> patterns) : patterns_(std::move(patterns)) {
        // The table compiler groups neighbours by their next unit, so strings with a common start
        // must be adjacent and a string must come before its extensions. Ordering by code unit
        // gives both.
        std::sort(patterns_.begin(), patterns_.end(),
                  [](const auto& a, const auto& b) { return a.letters < b.letters; });
    }
    std::size_t patternCount() const override { return patterns_.size(); }
    std::u16string_view patternAtIndex(std::size_t i) const override { return patterns_[i].letters; }
    void outputPatternForCompiler(std::size_t i, TQUnicharStateTable& table) const override {
        std::vector<std::uint8_t> digits = patterns_[i].digits;
        while (!digits.empty() && digits.back() == 0) digits.pop_back();
        const auto count = static_cast<std::uint16_t>(digits.size());
        if (digits.empty()) {
            // The trie has already reserved this position as the target of an edge or an
            // alternative, so a pattern without nonzero digits must still append one record, here
            // with count 0.
            table.appendNode({0, kTQStateNodeLeaf, 0});
            return;
        }
        for (std::size_t at = 0; at < digits.size(); at += kTQPatternDigitsPerRecord) {
            std::uint32_t packed = 0;
            // The first digit goes into the top 4 bits. ".a2ch4" has the digits 0 0 2 0 4, which
            // pack to 0x00204000 with count 5.
            for (std::size_t k = 0; k < kTQPatternDigitsPerRecord && at + k < digits.size(); ++k)
                packed |= std::uint32_t(digits[at + k] & 0xF) << (28 - 4 * k);
            // The records of a leaf must be adjacent, and the first must carry the count of the
            // whole leaf, because that is where the value reader takes it from.
            table.appendNode({count, kTQStateNodeLeaf, packed});
        }
    }

private:
    std::vector<TQLiangPattern> patterns_;
};

// Returns whether the line is this setting, not whether its number is good: an unparsable number
// leaves the earlier value in place. A null value means the setting is recognised and ignored.
bool parseSetting(const QString& line, const char* name, std::int64_t* value) {
    const QString prefix = QString::fromLatin1(name);
    // The name must end the line or be followed by white space, so a longer word that merely
    // begins with it is not taken for the setting.
    if (!line.startsWith(prefix) || (line.size() > prefix.size() && !line[prefix.size()].isSpace())) return false;
    bool ok = false;
    const std::int64_t n = line.mid(prefix.size()).trimmed().toLongLong(&ok);
    if (ok && value) *value = n;
    return true;
}

}  // namespace

// Works on a local result and moves it out at the end, so a failure halfway leaves the caller's
// file untouched.
bool TQReadLiangPatternFile(const QByteArray& bytes, TQLiangPatternFile* file, QString* reason) {
    auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    if (static_cast<std::size_t>(bytes.size()) > kMaximumPatternFileSize) return fail(QStringLiteral("file too large"));
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty()) return fail(QStringLiteral("empty file"));
    const QByteArray charset = lines.front().trimmed().toUpper();
    const bool latin1 = charset == "ISO8859-1" || charset == "ISO-8859-1";
    if (!latin1 && charset != "UTF-8")
        return fail(QStringLiteral("unknown character set %1").arg(QString::fromLatin1(charset)));
    TQLiangPatternFile result;
    std::unordered_map<std::u16string, std::size_t, U16Hash> seen;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        // Splitting into lines before decoding is sound because a line feed byte never occurs
        // inside a longer UTF-8 sequence. Trimming also removes the carriage return of CRLF files.
        const QString line = (latin1 ? QString::fromLatin1(lines[n]) : QString::fromUtf8(lines[n])).trimmed();
        if (line.isEmpty() || line.startsWith(u'%') || line.startsWith(u'#')) continue;
        // Settings must be tested before the pattern parse, which would accept their names as
        // letters. Passing over NEXTLEVEL is what merges the levels into one set.
        if (parseSetting(line, "LEFTHYPHENMIN", &result.leftHyphenMin) ||
            parseSetting(line, "RIGHTHYPHENMIN", &result.rightHyphenMin) ||
            parseSetting(line, "COMPOUNDLEFTHYPHENMIN", nullptr) ||
            parseSetting(line, "COMPOUNDRIGHTHYPHENMIN", nullptr) || parseSetting(line, "NOHYPHEN", nullptr) ||
            line == u"NEXTLEVEL")
            continue;
        QString pattern = line.section(u' ', 0, 0);
        if (pattern.contains(u'/')) {
            ++result.skippedPatterns;
            continue;
        }
        TQLiangPattern p;
        // Starts with the gap before the first letter. A letter opens a new gap and a digit raises
        // the latest one, which keeps digits one longer than letters: "a2ch4" gives "ach" with 0 2
        // 0 4.
        p.digits.push_back(0);
        for (const QChar c : pattern) {
            if (c >= u'0' && c <= u'9') {
                p.digits.back() = std::max<std::uint8_t>(p.digits.back(), std::uint8_t(c.unicode() - u'0'));
            } else {
                p.letters.push_back(c.unicode());
                p.digits.push_back(0);
            }
        }
        if (p.letters.empty()) return fail(QStringLiteral("line %1 is no pattern").arg(n + 1));
        if (p.letters.size() > kMaximumPatternLetters) {
            ++result.skippedPatterns;
            continue;
        }
        // The position is taken before the push below, so it is the index the new pattern will
        // get.
        const auto [at, added] = seen.emplace(p.letters, result.patterns.size());
        if (added) {
            result.patterns.push_back(std::move(p));
        } else {
            std::vector<std::uint8_t>& digits = result.patterns[at->second].digits;
            // Equal letters imply equally many gaps, so j is valid in both vectors.
            for (std::size_t j = 0; j < digits.size(); ++j) digits[j] = std::max(digits[j], p.digits[j]);
        }
    }
    if (file) *file = std::move(result);
    return true;
}

// Builds the index anew on each call, at a cost that grows with the whole set; the compiler builds
// it once and calls the inner function instead.
std::vector<std::uint8_t> TQLiangDigitsForWord(const std::vector<TQLiangPattern>& patterns, std::u16string_view word) {
    return digitsWithIndex(patterns, indexOf(patterns), longestPattern(patterns), word);
}

bool TQCompileLiangPatterns(const std::vector<TQLiangPattern>& patterns, const TQLiangCompileOptions& options,
                            TQCompiledHyphenationTables* tables, QString* reason) {
    const PatternIndex index = indexOf(patterns);
    const std::size_t longest = longestPattern(patterns);
    std::vector<TQLiangPattern> trie;
    std::vector<QString> exceptions;
    trie.reserve(patterns.size());
    for (const TQLiangPattern& p : patterns) {
        if (options.splitExceptions && isExceptionPattern(p)) {
            const std::u16string_view word = std::u16string_view(p.letters).substr(1, p.letters.size() - 2);
            // Uses the full pattern set, not just this pattern's digits, so a larger digit from
            // another pattern still decides a gap.
            const std::vector<std::uint8_t> digits = digitsWithIndex(patterns, index, longest, word);
            QString hyphenated;
            for (std::size_t k = 0; k < word.size(); ++k) {
                // An odd digit allows a break and an even one forbids it; the gap before the first
                // unit is never a break. ".a9b8c." alone gives the gaps 0 9 8 0 and so "a-bc".
                if (k > 0 && digits[k] % 2 == 1) hyphenated += u'-';
                hyphenated += QChar(word[k]);
            }
            exceptions.push_back(hyphenated);
            continue;
        }
        TQLiangPattern folded = p;
        if (options.foldPrefixes) {
            std::u16string prefix;
            // A prefix starts at the same gap as the pattern, so its digits line up without an
            // offset. With "ab" as 0 1 0 and "abc" as 0 0 2 0, the leaf of "abc" becomes 0 1 2 0.
            // Digits are read from the unfolded input, so the order of the patterns does not
            // matter.
            for (std::size_t length = 1; length < p.letters.size(); ++length) {
                prefix.assign(p.letters, 0, length);
                const auto found = index.find(prefix);
                if (found == index.end()) continue;
                const std::vector<std::uint8_t>& d = patterns[found->second].digits;
                for (std::size_t j = 0; j < d.size(); ++j) folded.digits[j] = std::max(folded.digits[j], d[j]);
            }
        }
        trie.push_back(std::move(folded));
    }
    TQCompiledHyphenationTables result;
    auto patternTable = std::make_shared<TQUnicharStateTable>();
    // The client is a temporary that lives until compile() returns, which suffices because the
    // table copies units and digits into its nodes.
    if (!patternTable->compile(PatternClient(std::move(trie)))) {
        if (reason) *reason = QStringLiteral("the pattern table is too large");
        return false;
    }
    result.patterns = std::move(patternTable);
    TQExceptionTableCompiler compiler;
    compiler.setStrings(exceptions);
    result.exceptionCount = compiler.exceptions().size();
    result.exceptions = compiler.compile();
    if (tables) *tables = std::move(result);
    return true;
}

// HLPatterns is written even without a table, as empty data, while HLExceptions is left out
// entirely. Callers recognise failure by an empty result.
QByteArray TQHyphenationDictionaryFileData(const TQHyphenationDictionaryMetadata& metadata,
                                           const TQCompiledHyphenationTables& tables, Error* error) {
    auto d = Dictionary::make();
    d->setObjectForKey(String::with(metadata.title), QStringLiteral("HLTitle"));
    d->setObjectForKey(String::with(metadata.version), QStringLiteral("HLVersion"));
    d->setObjectForKey(String::with(metadata.description), QStringLiteral("HLDescription"));
    d->setObjectForKey(String::with(metadata.credit), QStringLiteral("HLCredit"));
    d->setObjectForKey(Data::with(tables.patterns ? tables.patterns->dataRepresentation() : QByteArray()),
                       QStringLiteral("HLPatterns"));
    if (tables.exceptions)
        d->setObjectForKey(Data::with(tables.exceptions->dataRepresentation()), QStringLiteral("HLExceptions"));
    d->setObjectForKey(Number::withInt(metadata.wordLengthMinimum), QStringLiteral("HLWordLengthMinimum"));
    d->setObjectForKey(Number::withInt(metadata.preHyphenMinimum), QStringLiteral("HLPreHyphenMinimum"));
    d->setObjectForKey(Number::withInt(metadata.postHyphenMinimum), QStringLiteral("HLPostHyphenMinimum"));
    return TQPropertyListXMLData(*d, error);
}

bool TQCompileLiangPatternFileToDictionaryData(const QString& dicPath, const QString& title, QByteArray* data,
                                               QString* reason) {
    // A pipe or device is refused at once, never waited on.
    Error readError;
    const std::optional<QByteArray> read =
        FileWrapper::contentsOfRegularFile(dicPath, std::int64_t(kMaximumPatternFileSize), &readError);
    if (!read) {
        if (reason) *reason = QStringLiteral("cannot read %1: %2").arg(dicPath, readError.text());
        return false;
    }
    const QByteArray& bytes = *read;
    TQLiangPatternFile file;
    TQCompiledHyphenationTables tables;
    // The short circuit keeps the reason of whichever step failed first. The empty options leave
    // both prefix folding and exception splitting on.
    if (!TQReadLiangPatternFile(bytes, &file, reason) || !TQCompileLiangPatterns(file.patterns, {}, &tables, reason))
        return false;
    const QString name = QFileInfo(dicPath).fileName();
    TQHyphenationDictionaryMetadata metadata{
        .title = title,
        .version = QStringLiteral("1"),
        .description = QStringLiteral("Liang patterns compiled from %1").arg(name),
        .credit = QStringLiteral("The authors of %1").arg(name),
        .wordLengthMinimum = file.leftHyphenMin + file.rightHyphenMin,
        .preHyphenMinimum = file.leftHyphenMin,
        .postHyphenMinimum = file.rightHyphenMin,
    };
    Error error;
    QByteArray out = TQHyphenationDictionaryFileData(metadata, tables, &error);
    if (out.isEmpty()) {
        if (reason) *reason = error.text();
        return false;
    }
    if (data) *data = std::move(out);
    return true;
}

}  // namespace kavrit
