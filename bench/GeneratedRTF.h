#pragma once
// RTF inputs the benchmarks generate: many sections of a short paragraph each, and a table whose
// rows carry tracked changes.

#include <QByteArray>

#include <cstdint>

namespace kavrit::benchinput {

// A short paragraph a section, "\sect" between them, so every section starts a page.
inline QByteArray sectionsRTF(std::int64_t count) {
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\n");
    rtf.reserve(count * 32 + 128);
    for (std::int64_t i = 0; i < count; ++i) {
        rtf += "Section " + QByteArray::number(i) + " text.\\par\n";
        if (i + 1 < count) rtf += "\\sect\n";
    }
    return rtf + "}\n";
}

// Rows of three cells, each row holding an insertion by one author and a deletion by another,
// with their times.
inline QByteArray trackedTableRTF(int rows) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
                     "{\\*\\revtbl{Unknown;}{Alice;}{Bob;}}\n";
    for (int i = 0; i < rows; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(5, '0');
        rtf += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\n";
        rtf += "\\pard\\intbl R" + n + " {\\revised\\revauth1\\revdttm663976862 inserted " + n + "}\\cell";
        rtf += "\\pard\\intbl kept {\\deleted\\revauthdel2\\revdttmdel663976900 removed " + n + "} text\\cell";
        rtf += "\\pard\\intbl plain " + n + "\\cell\\row\n";
    }
    rtf += "\\pard after\\par}";
    return rtf;
}

}  // namespace kavrit::benchinput
