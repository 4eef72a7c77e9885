// kavrit-shape info FONT | map FONT TEXT | families | substitute FONT TEXT
// FONT is a PostScript name or the path of a font file. "info" prints the font's glyph count,
// units per em, metrics at size 1, OpenType flag, space and kashida glyphs; "map" prints each
// character of the text with its glyph (or special code) and advance; "families" prints the font
// manager's families with their default faces; "substitute" prints each character of the text
// with the font that draws it (the font itself, a substitute, or none).

#include "startup/KavritStartUp.h"

#include "shaping/TQFont.h"
#include "shaping/TQFontManager.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>

namespace {

using namespace kavrit;

int usage() {
    std::fprintf(stderr, "usage: kavrit-shape info FONT\n       kavrit-shape map FONT TEXT\n"
                         "       kavrit-shape families\n       kavrit-shape substitute FONT TEXT\n"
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

void printFamilies() {
    for (const Ref<const Dictionary>& family : TQFontManager::fontManager().systemFontList()) {
        const Dictionary* def = family->valueForKey<Dictionary>(kTQFontDefaultFaceDictionaryKey);
        const Array* members = family->valueForKey<Array>(kTQFontFamilyMembersKey);
        std::printf("%s\t%s\t%zu faces\n", family->stringForKey(kTQFontFamilyNameKey).toUtf8().constData(),
                    def ? def->stringForKey(kTQFontFaceNameKey).toUtf8().constData() : "-",
                    members ? members->count() : std::size_t(0));
    }
}

void printSubstitutes(const TQFont& font, const QString& text) {
    for (char32_t c : text.toUcs4()) {
        const QByteArray name = font.postscriptName().toUtf8();
        if (font.getGlyphID(c) != 0xFFFF) {
            std::printf("U+%04X  %s\n", unsigned(c), name.constData());
        } else if (Ref<TQFont> sub = TQFontManager::fontManager().substituteFontToFontWithCharacter(font, c);
                   sub && sub->getGlyphID(c) != 0xFFFF) {
            std::printf("U+%04X  %s (substitute)\n", unsigned(c), sub->postscriptName().toUtf8().constData());
        } else {
            std::printf("U+%04X  none\n", unsigned(c));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const QString command = QString::fromLocal8Bit(argv[1]);
    if (!((command == QLatin1String("info") && argc == 3) || (command == QLatin1String("map") && argc == 4) ||
          (command == QLatin1String("families") && argc == 2) || (command == QLatin1String("substitute") && argc == 4)))
        return usage();
    kavrit::startUp();
    if (command == QLatin1String("families")) {
        printFamilies();
        return 0;
    }
    const QString fontName = QString::fromLocal8Bit(argv[2]);
    const kavrit::Ref<kavrit::TQFont> font = openFont(fontName);
    if (!font) {
        std::fprintf(stderr, "kavrit-shape: no font %s\n", argv[2]);
        return 1;
    }
    if (command == QLatin1String("info"))
        printInfo(*font);
    else if (command == QLatin1String("map"))
        printMap(*font, QString::fromLocal8Bit(argv[3]));
    else
        printSubstitutes(*font, QString::fromLocal8Bit(argv[3]));
    return 0;
}
