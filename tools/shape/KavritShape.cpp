// kavrit-shape info FONT | map FONT TEXT
// FONT is a PostScript name or the path of a font file. "info" prints the font's glyph count,
// units per em, metrics at size 1, OpenType flag, space and kashida glyphs; "map" prints each
// character of the text with its glyph (or special code) and advance.

#include "startup/KavritStartUp.h"

#include "shaping/TQFont.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>

namespace {

using namespace kavrit;

int usage() {
    std::fprintf(stderr, "usage: kavrit-shape info FONT\n       kavrit-shape map FONT TEXT\n"
                         "FONT is a PostScript name or a font file.\n");
    return 2;
}

Ref<TQFont> openFont(const QString& name) {
    if (QFileInfo(name).isFile()) return TQFont::fontWithPlatformFont(TQPlatformFont::fontWithFile(name));
    return TQFont::fontWithPostscriptName(name);
}

QString tagText(std::uint32_t tag) {
    if (tag == 0) return QStringLiteral("none");
    QString s;
    for (int shift = 24; shift >= 0; shift -= 8) s += QChar(char16_t((tag >> shift) & 0xFF));
    return s;
}

void printInfo(const TQFont& font) {
    const TQFontMetrics m = font.metrics();
    std::uint32_t script = 0;
    const bool openType = font.glypherFlags(&script) & kTQGlypherOpenTypeFont;
    const QByteArray name = font.postscriptName().toUtf8();
    const QByteArray file = font.platformFont().filePath().toUtf8();
    std::printf("postscript name: %s\n", name.constData());
    std::printf("file: %s\n", file.isEmpty() ? "-" : file.constData());
    std::printf("glyphs: %u\nunits per em: %u\n", font.numOfGlyphs(), font.getUnitsPerEM());
    std::printf("ascent: %.4f\ndescent: %.4f\nleading: %.4f\n", m.ascent, m.descent, m.leading);
    std::printf("underline position: %.4f\nunderline thickness: %.4f\nx-height: %.4f\n", m.underlinePosition,
                m.underlineThickness, m.xHeight);
    std::printf("opentype: %s\ndefault script: %s\n", openType ? "yes" : "no", tagText(script).toUtf8().constData());
    std::printf("kern table: %s\n", TQKern_Valid(font.kernTable()) ? "yes" : "no");
    std::printf("space glyph: %u\n", font.spaceGlyph());
    if (font.kashidaGlyph())
        std::printf("kashida: glyph %u, advance %.4f\n", font.kashidaGlyph(), font.kashidaAdvance());
    else
        std::printf("kashida: none\n");
}

void printMap(const TQFont& font, const QString& text) {
    for (char32_t c : text.toUcs4()) {
        const std::uint16_t glyph = font.getGlyphID(c);
        const double width = font.getGlyphWidth(glyph);
        if (glyph == 0xFFFF)
            std::printf("U+%04X  none\n", unsigned(c));
        else if (glyph >= 0xFFE3 || glyph >= font.numOfGlyphs())
            std::printf("U+%04X  special 0x%04X  advance %.4f\n", unsigned(c), glyph, width);
        else
            std::printf("U+%04X  glyph %u  advance %.4f  (%u units)\n", unsigned(c), glyph, width,
                        glyph < font.designUnitsWidths().size() ? font.designUnitsWidths()[glyph] : 0u);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const QString command = QString::fromLocal8Bit(argv[1]);
    if (!((command == QLatin1String("info") && argc == 3) || (command == QLatin1String("map") && argc == 4)))
        return usage();
    kavrit::startUp();
    const QString fontName = QString::fromLocal8Bit(argv[2]);
    const kavrit::Ref<kavrit::TQFont> font = openFont(fontName);
    if (!font) {
        std::fprintf(stderr, "kavrit-shape: no font %s\n", argv[2]);
        return 1;
    }
    if (command == QLatin1String("info"))
        printInfo(*font);
    else
        printMap(*font, QString::fromLocal8Bit(argv[3]));
    return 0;
}
