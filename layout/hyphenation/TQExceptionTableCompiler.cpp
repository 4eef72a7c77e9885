/*
 * Turns hyphenated words into an exception trie. setStrings drops unusable strings, splits each of
 * the others into bare units and break positions, and sorts the list. compile then hands this
 * object to a new table, which fetches the words and their leaf records through the
 * TQStateTableCompilerClient overrides.
 */
#include "layout/hyphenation/TQExceptionTableCompiler.h"

#include <algorithm>

namespace kavrit {

bool VerifyExceptionString(const QString& string) { return string.size() >= 2 && string.size() <= 255; }

std::u16string copyExceptionString(const QString& string, std::vector<std::uint8_t>* positions) {
    std::u16string units;
    units.reserve(static_cast<std::size_t>(string.size()));
    for (const QChar c : string) {
        if (c == u'-') {
            // In "hy-phen-ation" the hyphens follow 2 and 6 units, so the positions are 2 and 6.
            // The cap at 255 keeps the count from wrapping in its byte when a longer string is
            // passed directly.
            if (positions) positions->push_back(static_cast<std::uint8_t>(std::min<std::size_t>(units.size(), 255)));
        } else {
            units.push_back(c.unicode());
        }
    }
    return units;
}

int compareExceptions(std::u16string_view a, std::u16string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

TQHyphenationException::TQHyphenationException(const QString& string) {
    pattern_ = copyExceptionString(string, &breakpoints_);
}

QString TQHyphenationException::description() const {
    return QStringLiteral("<TQHyphenationException>:%1").arg(patternAsString());
}

void TQExceptionTableCompiler::setStrings(const std::vector<QString>& strings) {
    exceptions_.clear();
    for (const QString& s : strings)
        if (VerifyExceptionString(s)) exceptions_.emplace_back(s);
    // Stable, so equal words keep the order they were given in; where removeDuplicates thins equal
    // neighbours, the last one given stays.
    std::stable_sort(exceptions_.begin(), exceptions_.end(),
                     [](const auto& a, const auto& b) { return a.compareWithException(b) < 0; });
    removeDuplicates();
}

void TQExceptionTableCompiler::removeDuplicates() {
    if (exceptions_.size() < 3) return;
    std::vector<TQHyphenationException> kept;
    kept.reserve(exceptions_.size());
    for (std::size_t i = 0; i < exceptions_.size(); ++i) {
        const bool equalToNext =
            i + 1 < exceptions_.size() && exceptions_[i].compareWithException(exceptions_[i + 1]) == 0;
        // The comparison looks only ahead, so an entry moved from here is not read again.
        if (!equalToNext) kept.push_back(std::move(exceptions_[i]));
    }
    exceptions_ = std::move(kept);
}

std::shared_ptr<const TQUnicharStateTable> TQExceptionTableCompiler::compile() const {
    if (exceptions_.empty()) return {};
    auto table = std::make_shared<TQUnicharStateTable>();
    if (!table->compile(*this)) return {};
    return table;
}

void TQExceptionTableCompiler::outputPatternForCompiler(std::size_t index, TQUnicharStateTable& table) const {
    const std::vector<std::uint8_t>& positions = exceptions_[index].breakpoints();
    if (positions.empty()) {
        table.appendNode({0, kTQStateNodeLeaf, 0});
        return;
    }
    const auto count = static_cast<std::uint16_t>(positions.size());
    for (std::size_t i = 0; i < positions.size(); i += kTQExceptionPositionsPerRecord) {
        std::uint32_t packed = 0;
        for (std::size_t k = 0; k < kTQExceptionPositionsPerRecord; ++k) {
            const std::uint32_t p = i + k < positions.size() ? positions[i + k] : 0;
            // Position k goes into byte k from the top: 2 and 6 pack to 0x02060000. count is the
            // word's total, repeated in each record, so five positions give two records that both
            // say 5.
            packed |= p << (24 - 8 * k);
        }
        table.appendNode({count, kTQStateNodeLeaf, packed});
    }
}

}  // namespace kavrit
