/*
 * Composes text canonically, then puts the points on a Hebrew letter into the program's level
 * order. The string is scanned once: a character of level 0 ends a run, so marks are reordered
 * inside their run and do not cross a base letter. Nothing is written unless a run changes.
 */
#include "base/unicode/TQNormalizationFixup.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kavrit {

int normalization_fixup_get_level_for_char(char16_t c) {
    if (c < 0x0591 || c > 0x05C4) return 0;
    if (c <= 0x05AF) return 5;  // accents
    if (c <= 0x05B8) return 4;  // sheva to qamats
    if (c <= 0x05BA) return 3;  // holam
    switch (c) {
    case 0x05BB: return 4;  // qubuts
    case 0x05BC: return 2;  // dagesh
    case 0x05BD: return 5;  // meteg
    case 0x05BF: return 3;  // rafe
    case 0x05C1:
    case 0x05C2: return 1;  // shin and sin dots
    case 0x05C4: return 3;  // upper dot
    default: return 0;
    }
}

QString normalization_fixup_doit(const QString& string) {
    QString result = string;  // shares the data until the first replacement
    std::vector<std::pair<char16_t, int>> run;
    run.reserve(4);
    const qsizetype length = string.size();
    qsizetype i = 0;
    while (i < length) {
        if (normalization_fixup_get_level_for_char(string.at(i).unicode()) == 0) {
            ++i;
            continue;
        }
        qsizetype end = i;
        run.clear();
        while (end < length) {
            char16_t c = string.at(end).unicode();
            int level = normalization_fixup_get_level_for_char(c);
            if (level == 0) break;
            run.emplace_back(c, level);
            ++end;
        }
        if (run.size() > 1) {
            std::vector<std::pair<char16_t, int>> sorted = run;
            // Stability matters where levels tie, as for two vowels. For he, qamats (4), dagesh
            // (2) the order becomes he, dagesh, qamats.
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
            if (sorted != run) {
                // The sort permutes the run, so the indexes from i up to end still hold. The first
                // write detaches result, and the loop goes on reading the unchanged string.
                for (size_t k = 0; k < sorted.size(); ++k) result[i + qsizetype(k)] = QChar(sorted[k].first);
            }
        }
        i = end;
    }
    return result;
}

QString precomposedStringWithCanonicalMapping_WithAdditionalFixes(const QString& string) {
    return normalization_fixup_doit(string.normalized(QString::NormalizationForm_C));
}

}  // namespace kavrit
