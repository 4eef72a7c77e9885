/*
 * Turns HTML bytes into a flat list of paragraphs and styled runs, and writes such a list, or
 * plain rich text, as RTF. The bytes are decoded first; a single forward pass then cuts the text
 * at each "<", and start and end tags change a stack of inherited looks while the words between
 * them become runs in the look on top. Paragraphs open lazily, so list markers, page breaks and
 * spaces are held as pending state until text arrives. The RTF side builds the body first, because
 * fonts and colours get their table numbers as runs are written, and only then puts the tables
 * before it. Malformed markup is not reported: unknown tags, stray end tags and unreadable values
 * leave the reading going with the look as it was.
 */
#include "interchange/open/TQHTMLReading.h"

#include "interchange/text/TQPlainTextImport.h"

#include "model/vocabulary/TQNumeralNotation.h"

#include "base/encoding/TQEncodingNumbers.h"
#include "base/encoding/TQTextEncodingConverters.h"
#include "platform/foundation/CodePointString.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace kavrit {

namespace {

// Whether two colours are the same, channel by channel; no colour is only the same as none.
bool sameColor(const TQColorValue* x, const TQColorValue* y) {
    if (!x || !y) return x == y;
    const TQRGBAColor a = x->rgba(), b = y->rgba();
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}

// The character look of an element and what it holds.
struct Look {
    // Empty when nothing named a font; the RTF writer then takes its default family.
    QString family;
    // In points; 0 means that nothing gave a size. The writer then leaves the size out, and
    // lengths in ems are reckoned from 12 points.
    double pointSize = 0;
    // Bits of the rich text traits (bold, italic, small capitals), set and cleared one at a time
    // so that a nested element changes only its own.
    std::uint32_t traits = 0;
    bool underline = false;
    bool struck = false;
    // 1 for raised, -1 for lowered, 0 for the base line.
    std::int64_t superscript = 0;
    // Of the inline elements: a highlight.
    Ref<const TQColorValue> background;
    Ref<const TQColorValue> color;
    QString link;
    // Paragraph properties, inherited; not part of a run's look.
    bool rightToLeft = false;
    // Inherited like the text looks; a paragraph takes it when it opens and again when its first
    // run is put, since a cell's paragraph opens before the blocks inside the cell are known.
    TQHTMLAlignment alignment = TQHTMLAlignment::natural;
    // The blocks' left margins, added up, and the first line's indent from them, in points.
    double start = 0;
    // Replaced by each "text-indent", whereas the left margins above add up: a block of 20 points
    // inside one of 10 starts at 30.
    double firstLine = 0;

    // Whether a space in this look is drawn otherwise than in that one: struck, highlighted,
    // underlined or linked.
    bool drawsASpaceUnlike(const Look& other) const {
        return struck != other.struck || underline != other.underline || link != other.link ||
               !sameColor(background.get(), other.background.get());
    }

    // Compares only what a run carries. Direction, alignment and indents are left out, so two
    // texts that differ in nothing else still join into one run.
    bool operator==(const Look& other) const {
        return family == other.family && pointSize == other.pointSize && traits == other.traits &&
               underline == other.underline && struck == other.struck && superscript == other.superscript &&
               link == other.link && sameColor(color.get(), other.color.get()) &&
               sameColor(background.get(), other.background.get());
    }
};

// Deeper nesting is read, its elements' looks not kept apart (an unclosed tag repeated a million
// times costs no memory).
constexpr std::size_t kMostOpenElements = 512;

// Exact comparison: names must already be in lower case, as the reader makes them before it asks.
bool oneOf(QStringView name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); });
}

// Dropped with their content (but "xmp", preformatted text); the first ones hold raw text, read
// to their end tag.
bool isRawText(QStringView name) { return oneOf(name, {"script", "style", "title", "textarea", "xmp"}); }
// The raw text elements count as dropped too, but openElement takes them first and skips straight
// to their end tag, so they reach the stack of dropped elements only when written as self-closing,
// where nothing is pushed.
bool isDropped(QStringView name) {
    return isRawText(name) ||
           oneOf(name, {"head", "template", "noscript", "iframe", "frame", "frameset", "object", "applet", "select",
                        "option", "button", "svg", "math", "canvas", "audio", "video", "map"});
}
// Blocks a browser sets further in than the text around them.
bool isQuote(QStringView name) { return oneOf(name, {"blockquote", "dd"}); }
// Elements without content or end tag. They must not go on the stack of open elements, where
// nothing would close them and their look would spread to the text after them.
bool isVoid(QStringView name) {
    return oneOf(name, {"br", "img", "hr", "input", "meta", "link", "area", "base", "col", "embed", "param", "source",
                        "track", "wbr", "keygen"});
}
// Each of these ends the open paragraph at its start and at its end tag. "td" and "th" are not
// among them: their paragraphs are handled by openCell and closeElement, and only for the
// outermost table, so that a table inside a cell stays in that cell's text.
bool isBlock(QStringView name) {
    return oneOf(name, {"p",       "div",        "li",      "ul",       "ol",     "dl",      "dt",         "dd",
                        "tr",      "table",      "thead",   "tbody",    "tfoot",  "caption", "blockquote", "pre",
                        "address", "section",    "article", "aside",    "header", "footer",  "nav",        "main",
                        "figure",  "figcaption", "form",    "fieldset", "legend", "center",  "hr",         "body",
                        "h1",      "h2",         "h3",      "h4",       "h5",     "h6",      "details",    "summary"});
}

// Case matters in the names ("dagger" and "Dagger" differ). The table is built once, at the first
// reference met, and shared afterwards.
const QHash<QString, char32_t>& namedEntities() {
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t{
            {QStringLiteral("amp"), U'&'},      {QStringLiteral("lt"), U'<'},       {QStringLiteral("gt"), U'>'},
            {QStringLiteral("quot"), U'"'},     {QStringLiteral("apos"), U'\''},    {QStringLiteral("ndash"), 0x2013},
            {QStringLiteral("mdash"), 0x2014},  {QStringLiteral("lsquo"), 0x2018},  {QStringLiteral("rsquo"), 0x2019},
            {QStringLiteral("sbquo"), 0x201A},  {QStringLiteral("ldquo"), 0x201C},  {QStringLiteral("rdquo"), 0x201D},
            {QStringLiteral("bdquo"), 0x201E},  {QStringLiteral("dagger"), 0x2020}, {QStringLiteral("Dagger"), 0x2021},
            {QStringLiteral("bull"), 0x2022},   {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("permil"), 0x2030},
            {QStringLiteral("lsaquo"), 0x2039}, {QStringLiteral("rsaquo"), 0x203A}, {QStringLiteral("euro"), 0x20AC},
            {QStringLiteral("trade"), 0x2122},  {QStringLiteral("ensp"), 0x2002},   {QStringLiteral("emsp"), 0x2003},
            {QStringLiteral("thinsp"), 0x2009}, {QStringLiteral("zwnj"), 0x200C},   {QStringLiteral("zwj"), 0x200D},
            {QStringLiteral("lrm"), 0x200E},    {QStringLiteral("rlm"), 0x200F}};
        // Latin 1 from U+00A0, in order.
        static const char* const latin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
            "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
            "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
            "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
            "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
            "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
            "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
            "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        // The place in the list gives the character, so the order must not change and no name may
        // be left out: "copy" at index 9 is U+00A9, "eacute" at 73 is U+00E9.
        for (std::size_t i = 0; i < std::size(latin1); ++i) t.insert(QLatin1String(latin1[i]), char32_t(0xA0 + i));
        // Greek from U+03B1 and its capitals from U+0391, in order (final sigma has no capital).
        static const char* const greek[] = {"alpha",   "beta", "gamma", "delta",  "epsilon", "zeta", "eta",
                                            "theta",   "iota", "kappa", "lambda", "mu",      "nu",   "xi",
                                            "omicron", "pi",   "rho",   "sigmaf", "sigma",   "tau",  "upsilon",
                                            "phi",     "chi",  "psi",   "omega"};
        // Again by place: "sigma" at index 18 is U+03C3 and "Sigma" U+03A3. The final sigma at 17
        // keeps its place in the list so that the letters after it stay in step in both ranges.
        for (std::size_t i = 0; i < std::size(greek); ++i) {
            const QString name = QLatin1String(greek[i]);
            t.insert(name, char32_t(0x3B1 + i));
            if (name != u"sigmaf") t.insert(name.at(0).toUpper() + name.mid(1), char32_t(0x391 + i));
        }
        const std::pair<const char*, char32_t> others[] = {
            {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160},  {"scaron", 0x161},   {"Yuml", 0x178},
            {"fnof", 0x192},    {"circ", 0x2C6},    {"tilde", 0x2DC},   {"thetasym", 0x3D1}, {"upsih", 0x3D2},
            {"piv", 0x3D6},     {"prime", 0x2032},  {"Prime", 0x2033},  {"oline", 0x203E},   {"frasl", 0x2044},
            {"image", 0x2111},  {"weierp", 0x2118}, {"real", 0x211C},   {"alefsym", 0x2135}, {"larr", 0x2190},
            {"uarr", 0x2191},   {"rarr", 0x2192},   {"darr", 0x2193},   {"harr", 0x2194},    {"crarr", 0x21B5},
            {"lArr", 0x21D0},   {"uArr", 0x21D1},   {"rArr", 0x21D2},   {"dArr", 0x21D3},    {"hArr", 0x21D4},
            {"forall", 0x2200}, {"part", 0x2202},   {"exist", 0x2203},  {"empty", 0x2205},   {"nabla", 0x2207},
            {"isin", 0x2208},   {"notin", 0x2209},  {"ni", 0x220B},     {"prod", 0x220F},    {"sum", 0x2211},
            {"minus", 0x2212},  {"lowast", 0x2217}, {"radic", 0x221A},  {"prop", 0x221D},    {"infin", 0x221E},
            {"ang", 0x2220},    {"and", 0x2227},    {"or", 0x2228},     {"cap", 0x2229},     {"cup", 0x222A},
            {"int", 0x222B},    {"there4", 0x2234}, {"sim", 0x223C},    {"cong", 0x2245},    {"asymp", 0x2248},
            {"ne", 0x2260},     {"equiv", 0x2261},  {"le", 0x2264},     {"ge", 0x2265},      {"sub", 0x2282},
            {"sup", 0x2283},    {"nsub", 0x2284},   {"sube", 0x2286},   {"supe", 0x2287},    {"oplus", 0x2295},
            {"otimes", 0x2297}, {"perp", 0x22A5},   {"sdot", 0x22C5},   {"lceil", 0x2308},   {"rceil", 0x2309},
            {"lfloor", 0x230A}, {"rfloor", 0x230B}, {"lang", 0x27E8},   {"rang", 0x27E9},    {"loz", 0x25CA},
            {"spades", 0x2660}, {"clubs", 0x2663},  {"hearts", 0x2665}, {"diams", 0x2666}};
        for (const auto& [name, c] : others) t.insert(QLatin1String(name), c);
        return t;
    }();
    return table;
}

// The text with its character references replaced.
QString decodeEntities(QStringView text) {
    // Most of the work is saved for text without a reference, which is copied as it is.
    if (!text.contains(u'&')) return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        const qsizetype semicolon = c == u'&' ? text.indexOf(u';', i + 1) : -1;
        // No semicolon, or one more than 32 characters on: the ampersand is plain text. Only that
        // one character is passed, so a real reference further on is still found.
        if (semicolon < 0 || semicolon - i > 32) {
            out += c;
            ++i;
            continue;
        }
        // For "&amp;" the semicolon is 4 past the ampersand, which leaves the 3 characters "amp".
        const QStringView name = text.mid(i + 1, semicolon - i - 1);
        std::optional<char32_t> code;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            const uint value = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Zero, surrogates and values past the last code point become the replacement
            // character. Digits that do not parse or overflow leave the code unset, and the
            // reference then stays as written.
            if (ok) code = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
        } else if (const auto found = namedEntities().constFind(name.toString()); found != namedEntities().cend()) {
            code = *found;
        }
        if (!code) {
            out += c;
            ++i;
            continue;
        }
        out += TQCodePointString(char32_t(*code));
        // Goes on after the semicolon and does not look at the output again, so "&amp;lt;" gives
        // the text "&lt;" and not "<".
        i = semicolon + 1;
    }
    return out;
}

// Reads "#rgb", "#rrggbb", "rgb(r, g, b)" with numbers or percentages, and the names listed below;
// null for anything else, which callers take as "keep the colour there was".
Ref<const TQColorValue> colorNamed(QString text) {
    text = text.trimmed().toLower();
    const auto rgb = [](int r, int g, int b) { return TQColorValue::withRGBA(r / 255.0, g / 255.0, b / 255.0); };
    if (text.startsWith(u'#')) {
        bool ok = false;
        const uint value = text.mid(1).toUInt(&ok, 16);
        if (!ok) return nullptr;
        // The length counts the "#". One digit stands for two equal ones, hence times 17: "#f80"
        // gives 15 * 17 = 255, 8 * 17 = 136 and 0.
        if (text.size() == 4)
            return rgb(int((value >> 8) & 0xF) * 17, int((value >> 4) & 0xF) * 17, int(value & 0xF) * 17);
        if (text.size() == 7) return rgb(int(value >> 16), int((value >> 8) & 0xFF), int(value & 0xFF));
        return nullptr;
    }
    if (text.startsWith(QLatin1String("rgb(")) && text.endsWith(u')')) {
        // Drops the 4 characters of "rgb(" and the closing bracket, so the length is 5 less than
        // the whole.
        const QStringList parts = text.mid(4, text.size() - 5).split(u',');
        if (parts.size() != 3) return nullptr;
        std::array<int, 3> channel{};
        for (int k = 0; k < 3; ++k) {
            QString part = parts[k].trimmed();
            const bool percent = part.endsWith(u'%');
            if (percent) part.chop(1);
            bool ok = false;
            // A percentage is scaled to the range of a channel: "50%" becomes 127.5 and is then
            // cut to 127, while a plain 300 is clamped to 255.
            const double v = part.toDouble(&ok) * (percent ? 2.55 : 1.0);
            if (!ok || !std::isfinite(v)) return nullptr;
            // Clamped as a double: a channel past the range of int is no int to clamp.
            channel[std::size_t(k)] = int(std::clamp(v, 0.0, 255.0));
        }
        return rgb(channel[0], channel[1], channel[2]);
    }
    static const std::pair<const char*, std::uint32_t> named[] = {
        {"black", 0x000000},  {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"grey", 0x808080},    {"white", 0xFFFFFF},
        {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080}, {"fuchsia", 0xFF00FF}, {"green", 0x008000},
        {"lime", 0x00FF00},   {"olive", 0x808000},  {"yellow", 0xFFFF00}, {"navy", 0x000080},    {"blue", 0x0000FF},
        {"teal", 0x008080},   {"aqua", 0x00FFFF}};
    for (const auto& [name, value] : named)
        if (text == QLatin1String(name)) return rgb(int(value >> 16), int((value >> 8) & 0xFF), int(value & 0xFF));
    return nullptr;
}

// A length in absolute units, pixels or ems (of the size given) as points, negative ones too;
// nothing for any other or one past the sizes of a page.
std::optional<double> lengthOf(QString text, double em) {
    text = text.trimmed().toLower();
    // The first unit that fits the end wins, so "rem" must stand before "em": otherwise "2rem"
    // would be cut to "2r" and fail. With an em of 12, "1.5em" gives 18 points; "16px" gives 12.
    const std::pair<const char*, double> units[] = {{"rem", 12}, {"em", em},        {"pt", 1},          {"px", 0.75},
                                                    {"in", 72},  {"cm", 72 / 2.54}, {"mm", 7.2 / 2.54}, {"pc", 12}};
    for (const auto& [unit, scale] : units)
        if (text.endsWith(QLatin1String(unit))) {
            text.chop(qsizetype(std::strlen(unit)));
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            // The limit is tested on the scaled value, and the comparison also fails for infinity
            // and for a value that is not a number, both of which the conversion may accept as
            // text.
            if (ok && std::abs(value * scale) < 4000) return value * scale;
            return std::nullopt;
        }
    bool ok = false;
    // Without a unit only zero is a length. A failed conversion also answers 0, so the flag has to
    // be looked at after the call.
    if (text.toDouble(&ok) == 0 && ok) return 0;
    return std::nullopt;
}

// A font size as points: a length in "pt" or "px" above 0; 0 for any other.
double pointsOf(QString text) {
    text = text.trimmed().toLower();
    if (!text.endsWith(QLatin1String("pt")) && !text.endsWith(QLatin1String("px"))) return 0;
    // The em handed over does not matter, as only "pt" and "px" get this far. Sizes in ems,
    // percentages or words give 0, and the caller keeps the inherited size.
    const std::optional<double> points = lengthOf(text, 0);
    return points && *points > 0 ? *points : 0;
}

// Takes the first name of a comma-separated list and strips one pair of matching quotes: "'Times
// New Roman', serif" gives Times New Roman.
QString firstFamily(const QString& list) {
    QString family = list.section(u',', 0, 0).trimmed();
    if (family.size() >= 2 && (family.front() == u'"' || family.front() == u'\'') && family.back() == family.front())
        family = family.mid(1, family.size() - 2);
    return family.trimmed();
}

// Expects the value in lower case. "end" is resolved at once from the direction the look has now,
// so the direction must be set before. Any value not listed leaves the inherited alignment.
void applyAlignment(const QString& value, Look& look) {
    if (value == u"left")
        look.alignment = TQHTMLAlignment::left;
    else if (value == u"center" || value == u"middle")
        look.alignment = TQHTMLAlignment::center;
    else if (value == u"right")
        look.alignment = TQHTMLAlignment::right;
    else if (value == u"justify")
        look.alignment = TQHTMLAlignment::justified;
    else if (value == u"start")
        look.alignment = TQHTMLAlignment::natural;
    else if (value == u"end")
        look.alignment = look.rightToLeft ? TQHTMLAlignment::left : TQHTMLAlignment::right;
}

// The declarations of a "style" attribute: each property in lower case, with its value trimmed.
std::vector<std::pair<QString, QString>> styleDeclarations(const QString& style) {
    std::vector<std::pair<QString, QString>> declarations;
    for (const QString& declaration : style.split(u';')) {
        // Splits at the first colon only, so a value that holds colons itself stays whole. A piece
        // without a colon, such as the empty one after a last semicolon, is passed over.
        const qsizetype colon = declaration.indexOf(u':');
        if (colon >= 0)
            declarations.emplace_back(declaration.left(colon).trimmed().toLower(),
                                      declaration.mid(colon + 1).trimmed());
    }
    return declarations;
}

// A block's declarations: its margins count; an inline element's: its background.
void applyStyleDeclarations(const QString& style, Look& look, bool block) {
    // Applied in the order written, so for most properties a later declaration replaces an earlier
    // one. The look already holds what the parents gave, and a value that cannot be read mostly
    // leaves that in place.
    for (const auto& [property, value] : styleDeclarations(style)) {
        const QString lower = value.toLower();
        if (!block && (property == u"background-color" || property == u"background")) {
            if (lower == u"transparent" || lower == u"none")
                look.background = nullptr;
            else if (Ref<const TQColorValue> color = colorNamed(value))
                look.background = std::move(color);
            continue;
        }
        if (block && (property == u"margin-left" || property == u"margin")) {
            // The shorthand's left is its fourth value, else its second, else its only one.
            const QStringList values = value.simplified().split(u' ');
            // "1em 2em 3em" has no fourth value, so the left margin is the second, 2em; "1em 2em
            // 3em 4em" gives 4em.
            const QString left = property == u"margin-left" ? value
                                 : values.size() >= 4       ? values[3]
                                 : values.size() >= 2       ? values[1]
                                                            : values.value(0);
            if (const std::optional<double> points = lengthOf(left, look.pointSize > 0 ? look.pointSize : 12))
                look.start += *points;
            continue;
        }
        if (property == u"font-family") {
            look.family = firstFamily(value);
        } else if (property == u"font-weight") {
            bool numeric = false;
            const int weight = lower.toInt(&numeric);
            // Numbers from 600 up are bold. Any other weight clears the trait, which is how
            // "normal" inside a heading takes the heading's bold away.
            const bool bold = numeric ? weight >= 600 : (lower == u"bold" || lower == u"bolder");
            look.traits =
                bold ? look.traits | kTQRichTextBoldTrait : look.traits & ~std::uint32_t(kTQRichTextBoldTrait);
        } else if (property == u"font-style") {
            const bool italic = lower == u"italic" || lower == u"oblique";
            look.traits =
                italic ? look.traits | kTQRichTextItalicTrait : look.traits & ~std::uint32_t(kTQRichTextItalicTrait);
        } else if (property == u"font-variant" || property == u"font-variant-caps") {
            const bool smallCaps = lower.contains(QLatin1String("small-caps"));
            look.traits = smallCaps ? look.traits | kTQRichTextSmallCapsTrait
                                    : look.traits & ~std::uint32_t(kTQRichTextSmallCapsTrait);
        } else if (property == u"text-decoration" || property == u"text-decoration-line") {
            // One declaration settles both lines: "none" clears both, and "underline" alone
            // removes an inherited strike.
            look.underline = lower.contains(QLatin1String("underline"));
            look.struck = lower.contains(QLatin1String("line-through"));
        } else if (property == u"color") {
            if (Ref<const TQColorValue> color = colorNamed(value)) look.color = std::move(color);
        } else if (property == u"font-size") {
            if (const double points = pointsOf(value); points > 0) look.pointSize = points;
        } else if (property == u"vertical-align") {
            look.superscript = lower == u"super" ? 1 : lower == u"sub" ? -1 : 0;
        } else if (property == u"direction") {
            if (lower == u"rtl" || lower == u"ltr") look.rightToLeft = lower == u"rtl";
        } else if (property == u"text-align") {
            applyAlignment(lower, look);
        } else if (property == u"text-indent") {
            if (const std::optional<double> points = lengthOf(value, look.pointSize > 0 ? look.pointSize : 12))
                look.firstLine = *points;
        }
    }
}

using Attributes = std::vector<std::pair<QString, QString>>;

// The first of several attributes with the same name wins. The name must be given in lower case,
// as readAttributes stores them; an absent attribute gives an empty string like one without a
// value.
QString attribute(const Attributes& attributes, const char* name) {
    for (const auto& [key, value] : attributes)
        if (key == QLatin1String(name)) return value;
    return {};
}

// The family of fixed-pitch text ("pre", "code"), as word processors name it; its font table entry
// is a fixed-pitch one, which a reader without the family takes its own such font for.
const QString kFixedPitchFamily = QStringLiteral("Courier New");

// The look an element gives what it holds.
void applyElement(QStringView name, const Attributes& attributes, Look& look) {
    // The steps run from weak to strong: first what the element itself means, then its attributes,
    // and the "style" attribute last, so that it overrides the others.
    if (oneOf(name, {"pre", "xmp", "code", "tt", "kbd", "samp", "listing", "plaintext"}))
        look.family = kFixedPitchFamily;
    if (oneOf(name, {"b", "strong"})) look.traits |= kTQRichTextBoldTrait;
    if (oneOf(name, {"i", "em", "cite", "var", "dfn"})) look.traits |= kTQRichTextItalicTrait;
    if (oneOf(name, {"u", "ins"})) look.underline = true;
    if (oneOf(name, {"s", "strike", "del"})) look.struck = true;
    if (name == u"mark") look.background = TQColorValue::withRGBA(1, 1, 0);
    if (name == u"sup") look.superscript = 1;
    if (name == u"sub") look.superscript = -1;
    static constexpr double kHeadingSizes[] = {24, 18, 14, 12, 10, 8};
    if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6') {
        look.traits |= kTQRichTextBoldTrait;
        // The digit picks the size: "h3" gives index 2, 14 points. The name check above keeps the
        // index from 0 to 5.
        look.pointSize = kHeadingSizes[name[1].unicode() - u'1'];
    }
    if (name == u"font") {
        if (const QString face = attribute(attributes, "face"); !face.isEmpty()) look.family = firstFamily(face);
        if (Ref<const TQColorValue> color = colorNamed(attribute(attributes, "color"))) look.color = std::move(color);
        static constexpr double kFontSizes[] = {8, 10, 12, 14, 18, 24, 36};
        bool ok = false;
        const QString size = attribute(attributes, "size").trimmed();
        // Sizes and steps past the seven sizes are the nearest one.
        const int value = std::clamp(size.toInt(&ok), -7, 7);
        if (ok)
            look.pointSize =
                kFontSizes[std::clamp(size.startsWith(u'+') || size.startsWith(u'-') ? 3 + value : value, 1, 7) - 1];
    }
    // An anchor without "href" empties the link, so text in a bare named anchor is not linked.
    if (name == u"a") look.link = attribute(attributes, "href").trimmed();
    if (name == u"center") look.alignment = TQHTMLAlignment::center;
    // The direction comes before the alignment and the style below, because "end" is turned into
    // left or right by the direction known at that moment.
    if (const QString direction = attribute(attributes, "dir").trimmed().toLower();
        direction == u"rtl" || direction == u"ltr")
        look.rightToLeft = direction == u"rtl";
    if (const QString align = attribute(attributes, "align").trimmed().toLower(); !align.isEmpty())
        applyAlignment(align, look);
    if (const QString style = attribute(attributes, "style"); !style.isEmpty())
        applyStyleDeclarations(style, look, isBlock(name));
}

// The bullets of unordered lists by depth, as a browser draws them: disc, circle, square.
constexpr char16_t kBullets[] = {0x2022, 0x25E6, 0x25AA};

// The depth counts from 1; 0 would give an index before the first bullet, so the caller passes at
// least 1. From the third level on the square stays.
QString bulletAtDepth(std::size_t depth) { return QString(QChar(kBullets[std::min<std::size_t>(depth, 3) - 1])); }

// Whether an element's style starts a page before it ("page-break-before", "break-before").
bool breaksPageBefore(const Attributes& attributes) {
    // Looks only at the element's own "style". The caller keeps the answer as a pending break
    // until a paragraph opens.
    for (const auto& [property, declared] : styleDeclarations(attribute(attributes, "style"))) {
        const QString value = declared.toLower();
        if (property == u"page-break-before" && (value == u"always" || value == u"left" || value == u"right"))
            return true;
        if (property == u"break-before" &&
            (value == u"page" || value == u"left" || value == u"right" || value == u"recto" || value == u"verso"))
            return true;
    }
    return false;
}

// How a list marks its items: a notation of numbers (TQNumericNotationType) or a bullet.
struct ListStyle {
    // 0 is plain decimal, written without the notation class. openListItem takes a style whose
    // bullet is empty for a numbered one, whatever the notation.
    std::int32_t notation = 0;
    QString bullet;  // empty: the bullet of the list's depth
};

// A list's style from its "list-style-type" (or the "list-style" shorthand) or its "type"
// attribute; nothing for a list that names none the reader knows.
std::optional<ListStyle> listStyleOf(const Attributes& attributes) {
    const auto keyword = [](const QString& word) -> std::optional<ListStyle> {
        static const std::pair<const char16_t*, std::int32_t> notations[] = {
            {u"decimal", 0},     {u"upper-roman", 1},  {u"lower-roman", 2}, {u"upper-alpha", 4},
            {u"upper-latin", 4}, {u"lower-alpha", 5},  {u"lower-latin", 5}, {u"hebrew", 3},
            {u"lower-greek", 8}, {u"arabic-indic", 6}, {u"persian", 7},
        };
        static const std::pair<const char16_t*, char16_t> bullets[] = {
            {u"disc", kBullets[0]}, {u"circle", kBullets[1]}, {u"square", kBullets[2]}};
        for (const auto& [name, notation] : notations)
            if (word == QStringView(name)) return ListStyle{.notation = notation};
        for (const auto& [name, bullet] : bullets)
            if (word == QStringView(name)) return ListStyle{.bullet = QString(QChar(bullet))};
        return std::nullopt;
    };
    for (const auto& [property, value] : styleDeclarations(attribute(attributes, "style"))) {
        if (property != u"list-style-type" && property != u"list-style") continue;
        // The shorthand may hold other words: in "inside square" the first is unknown and the
        // second decides. The first word known wins, and the style goes before the "type"
        // attribute.
        for (const QString& word : value.toLower().split(u' ', Qt::SkipEmptyParts))
            if (std::optional<ListStyle> style = keyword(word)) return style;
    }
    // The type letters tell case apart: "a" and "A", "i" and "I".
    const QString type = attribute(attributes, "type").trimmed();
    if (type == u"1") return ListStyle{.notation = 0};
    if (type == u"I") return ListStyle{.notation = 1};
    if (type == u"i") return ListStyle{.notation = 2};
    if (type == u"A") return ListStyle{.notation = 4};
    if (type == u"a") return ListStyle{.notation = 5};
    // Words such as "Disc" are matched without regard to case, but only after the single letters,
    // whose case tells the notations apart.
    return keyword(type.toLower());
}

// Lists deeper than this are read as the deepest.
constexpr std::size_t kMostListLevels = 9;

// Holds the whole reading state of one page. It owns the text that the string views point into, so
// that text must not change while reading.
class Reader {
public:
    // The first entry is a root with no name and the default look. It is never removed, so the top
    // of the stack can be read at any time without a check.
    explicit Reader(QString html) : html_(std::move(html)) { open_.push_back({QString(), Look{}}); }

    // Alternates between a stretch of text and the markup at the next "<", which answers where to
    // go on. The page is moved out at the end, so a reader serves for one call only.
    TQHTMLPage read() {
        qsizetype i = 0;
        const qsizetype n = html_.size();
        while (i < n) {
            const qsizetype lt = html_.indexOf(u'<', i);
            const qsizetype textEnd = lt < 0 ? n : lt;
            if (textEnd > i) text(QStringView(html_).mid(i, textEnd - i));
            if (lt < 0) break;
            i = markup(lt);
        }
        closeParagraph(false);
        return std::move(page_);
    }

private:
    struct List {
        bool ordered = false;
        // The number the next item takes. An item's "value" sets it, and the items after it count
        // on from there.
        std::int64_t next = 1;
        std::optional<ListStyle> style;
    };

    // Reads the markup at `at` (a "<"); answers where reading goes on.
    qsizetype markup(qsizetype at) {
        const QStringView rest = QStringView(html_).mid(at);
        // A comment must be tried before the other "<!" forms, since it may hold ">" in its text
        // and ends only at its own mark.
        if (rest.startsWith(u"<!--")) return endAfter(at + 4, u"-->");
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) return endAfter(at + 2, u">");
        const bool closing = rest.size() > 1 && rest[1] == u'/';
        qsizetype i = at + (closing ? 2 : 1);
        const qsizetype nameStart = i;
        while (i < html_.size() && (html_[i].isLetterOrNumber() || html_[i] == u'-' || html_[i] == u':')) ++i;
        // Happens for "a < b". Just the "<" is put as text and reading goes on behind it, so the
        // loop always moves forward.
        if (i == nameStart) {
            // Not a tag: the "<" is text.
            text(QStringView(html_).mid(at, 1));
            return at + 1;
        }
        const QString name = html_.mid(nameStart, i - nameStart).toLower();
        Attributes attributes;
        bool selfClosing = false;
        // The end tag's attributes are read too, although nothing uses them, because this is what
        // finds the ">".
        i = readAttributes(i, &attributes, &selfClosing);
        if (closing)
            closeElement(name);
        else
            openElement(name, attributes, selfClosing, &i);
        return i;
    }

    qsizetype endAfter(qsizetype from, QStringView end) const {
        const qsizetype found = html_.indexOf(end, from);
        // Markup that never ends takes the rest of the page with it.
        return found < 0 ? html_.size() : found + end.size();
    }

    // Reads up to and past the ">" and answers the place after it, or the end of the page. Names
    // are stored in lower case, values with their character references replaced. A ">" inside
    // quotes belongs to the value and does not end the tag.
    qsizetype readAttributes(qsizetype i, Attributes* attributes, bool* selfClosing) const {
        const qsizetype n = html_.size();
        while (i < n) {
            while (i < n && html_[i].isSpace()) ++i;
            if (i >= n) break;
            if (html_[i] == u'>') return i + 1;
            // Only a slash after the last attribute counts, as each attribute read afterwards
            // takes the flag back. A slash within an unquoted value, as in href=a/b, is part of
            // the value and does not get here.
            if (html_[i] == u'/') {
                *selfClosing = true;
                ++i;
                continue;
            }
            const qsizetype nameStart = i;
            while (i < n && !html_[i].isSpace() && html_[i] != u'=' && html_[i] != u'>' && html_[i] != u'/') ++i;
            const QString key = html_.mid(nameStart, i - nameStart).toLower();
            while (i < n && html_[i].isSpace()) ++i;
            QString value;
            if (i < n && html_[i] == u'=') {
                ++i;
                while (i < n && html_[i].isSpace()) ++i;
                if (i < n && (html_[i] == u'"' || html_[i] == u'\'')) {
                    const QChar quote = html_[i];
                    const qsizetype end = html_.indexOf(quote, i + 1);
                    // A quote that is never closed makes the rest of the page the value.
                    const qsizetype stop = end < 0 ? n : end;
                    value = html_.mid(i + 1, stop - i - 1);
                    i = end < 0 ? n : end + 1;
                } else {
                    const qsizetype valueStart = i;
                    while (i < n && !html_[i].isSpace() && html_[i] != u'>') ++i;
                    value = html_.mid(valueStart, i - valueStart);
                }
            }
            // A stray "=" gives an empty name; its value is passed over, but reading still moves
            // on.
            if (!key.isEmpty()) attributes->emplace_back(key, decodeEntities(value));
            *selfClosing = false;
        }
        return n;
    }

    // The page's information from a meta element, wherever it stands.
    void meta(const Attributes& attributes) {
        const QString name = attribute(attributes, "name").trimmed().toLower();
        const QString content = attribute(attributes, "content").simplified();
        TQHTMLInformation& info = page_.information;
        QString* field = name == u"author"        ? &info.author
                         : name == u"description" ? &info.comment
                         : name == u"subject"     ? &info.subject
                         : name == u"keywords"    ? &info.keywords
                                                  : nullptr;
        // The first meta element with content wins; later ones of the same name are ignored.
        if (field && field->isEmpty()) *field = content;
    }

    void openElement(const QString& name, const Attributes& attributes, bool selfClosing, qsizetype* next) {
        // Handled before the check for dropped content, so that the title is read although the
        // head around it is dropped. The end tag is used up here as well, so closeElement does not
        // see it.
        if (isRawText(name) && !selfClosing) {
            // To the end tag, whatever the text holds.
            const qsizetype end = html_.indexOf(QStringLiteral("</") + name, *next, Qt::CaseInsensitive);
            const QStringView raw = QStringView(html_).mid(*next, (end < 0 ? html_.size() : end) - *next);
            if (name == u"title" && page_.information.title.isEmpty())
                page_.information.title = decodeEntities(raw).simplified();
            // Example text is shown as "pre" shows its text, its markup and entities as written.
            if (name == u"xmp" && dropped_.empty()) {
                // Runs the start and the end of "pre" around the raw text, so that attributes,
                // look and paragraph breaks work alike for both. "pre" is not raw text itself, so
                // the call does not come back here or move the reading place.
                openElement(QStringLiteral("pre"), attributes, false, next);
                preformattedText(raw.toString());
                closeElement(QStringLiteral("pre"));
            }
            *next = end < 0 ? html_.size() : endAfter(end, u">");
            return;
        }
        if (name == u"meta") {
            meta(attributes);
            return;
        }
        // The body ends a head left open.
        if (name == u"body") dropped_.clear();
        if (!dropped_.empty()) {
            // Only elements of the same name as the dropped one are counted, so all entries are
            // equal and their number is the nesting depth. Everything else inside is ignored, and
            // an unclosed tag of another name cannot keep the content dropped.
            if (dropped_.back() == name && !selfClosing) dropped_.push_back(name);
            return;
        }
        if (isDropped(name)) {
            if (!selfClosing) dropped_.push_back(name);
            return;
        }
        if (name == u"br") {
            lineBreak();
            return;
        }
        if (name == u"table") openTable();
        if (name == u"tr") openRow();
        const bool cell = oneOf(name, {"td", "th"});
        // The count goes up only inside an inner table, as the depth is tested first. The first
        // cell of a row gets no tab; openRow sets the count back to 0.
        if (cell && tableDepth_ > 1 && innerCellsInRow_++ > 0) {
            // A table in a cell: its cells' text, separated by tabs.
            put(QStringLiteral("\t"));
            pendingSpace_ = false;
        }
        if (isBlock(name)) {
            closeParagraph(false);
            // The block's first paragraph starts a page.
            if (breaksPageBefore(attributes)) pendingPageBreak_ = true;
        }
        if (isVoid(name) || selfClosing) return;
        // The counters for preformatted text, quotations and lists change before the limit on open
        // elements is tested. closeElement lowers them before it looks at the elements not kept,
        // so the two stay in balance beyond the limit.
        if (name == u"pre") ++preformatted_;
        if (isQuote(name)) ++quoteDepth_;
        if (oneOf(name, {"ul", "ol"})) openList(name == u"ol", attributes);
        // Beyond the limit an element is only counted. Its text takes the look on top of the
        // stack, and the next end tags use up the count before anything is taken off the stack.
        if (open_.size() >= kMostOpenElements) {
            ++unkept_;
            return;
        }
        // A copy of the parent's look, changed by the element and pushed. Taking it off the stack
        // is all that is needed to restore the look from before.
        Look look = open_.back().second;
        applyElement(name, attributes, look);
        open_.emplace_back(name, std::move(look));
        // What the element starts takes its own direction and alignment.
        if (name == u"li") openListItem(attributes);
        // Must follow the push, because openCell opens a paragraph at once and reads the look on
        // top. Cells of inner tables open none.
        if (cell && tableDepth_ == 1) openCell();
    }

    void closeElement(const QString& name) {
        if (!dropped_.empty()) {
            // An end tag of any other name inside dropped content has no effect.
            if (dropped_.back() == name) dropped_.pop_back();
            return;
        }
        // A cell ends with its cell, row or table.
        if (oneOf(name, {"td", "th", "tr"}) && tableDepth_ == 1) inCell_ = false;
        if (name == u"table" && tableDepth_ > 0 && --tableDepth_ == 0) inCell_ = false;
        if (isBlock(name) || (oneOf(name, {"td", "th"}) && tableDepth_ == 1)) closeParagraph(false);
        if (oneOf(name, {"ul", "ol"}) && listDepth_ > 0) {
            // Levels past the ninth are counted but have no entry. Leaving level 10 compares 10
            // with 9 entries and takes nothing away; leaving level 9 removes the last.
            if (listDepth_-- <= lists_.size()) lists_.pop_back();
            // The marker of an item without text must not pass to the paragraph after the list.
            pendingMarker_.clear();
        }
        if (name == u"pre" && preformatted_ > 0) --preformatted_;
        if (isQuote(name) && quoteDepth_ > 0) --quoteDepth_;
        if (unkept_ > 0) {
            --unkept_;
            return;
        }
        // Misnested or unclosed elements inside it close with it; an end tag of nothing open is
        // dropped.
        for (std::size_t k = open_.size(); k-- > 1;) {
            if (open_[k].first != name) continue;
            open_.resize(k);
            return;
        }
    }

    void openTable() {
        // A table inside a cell only raises the depth. Row and column stay those of the outer
        // table, and its text goes into the cell.
        if (tableDepth_++ > 0) return;
        closeParagraph(false);
        // Each outermost table gets a number of its own, so that two tables in a row are not taken
        // for one when the RTF is written.
        table_ = tables_++;
        row_ = -1;
        column_ = -1;
        inCell_ = false;
    }

    void openRow() {
        innerCellsInRow_ = 0;
        if (tableDepth_ != 1) return;
        // Covers a cell without its end tag: the new row ends it, and its paragraph, even an empty
        // one, is closed and kept.
        inCell_ = false;
        closeParagraph(false);
        ++row_;
        column_ = -1;
    }

    // A cell has its first paragraph even when it holds nothing.
    void openCell() {
        inCell_ = false;
        closeParagraph(false);
        // A cell that comes without a "tr" begins row 0.
        if (row_ < 0) row_ = 0;
        // The columns of a row count up from 0 without gaps, and each has at least one paragraph.
        // writeTable relies on their rising order.
        ++column_;
        inCell_ = true;
        // Opened at once, unlike other paragraphs, so that an empty cell still takes its place in
        // the row.
        openParagraph();
        page_.paragraphs.back().firstOfCell = true;
    }

    void openList(bool ordered, const Attributes& attributes) {
        ++listDepth_;
        // The depth above keeps counting past the limit, so that the end tags match; items of the
        // deeper lists use the style and the numbers of the ninth.
        if (lists_.size() >= kMostListLevels) return;
        bool ok = false;
        const int start = attribute(attributes, "start").trimmed().toInt(&ok);
        lists_.push_back({ordered, ok ? start : 1, listStyleOf(attributes)});
    }

    void openListItem(const Attributes& attributes) {
        closeParagraph(false);
        QString marker;
        const std::optional<ListStyle> style = lists_.empty() ? std::nullopt : lists_.back().style;
        // A list styled with numbers numbers its items, one styled with bullets marks them.
        const bool numbered = style ? style->bullet.isEmpty() : !lists_.empty() && lists_.back().ordered;
        if (numbered) {
            List& list = lists_.back();
            bool ok = false;
            const int value = attribute(attributes, "value").trimmed().toInt(&ok);
            if (ok) list.next = value;
            const std::int64_t number = list.next++;
            // Notations other than decimal are used for numbers above 0 only; zero and negative
            // ones are written in digits. Each number is followed by a full stop, bullets are not.
            marker = (style && style->notation != 0 && number > 0
                          ? TQNumericNotationType::numericNotationTypeWithValue(style->notation)->stringWithInt(number)
                          : QString::number(number)) +
                     u'.';
        } else {
            marker = style ? style->bullet : bulletAtDepth(std::max<std::size_t>(listDepth_, 1));
        }
        // Kept until a paragraph opens, because the item's text may stand in a block of its own,
        // as in "<li><p>text". The first paragraph takes the marker and later ones of the item
        // have none.
        pendingMarker_ = marker;
    }

    void openParagraph() {
        const Look& look = open_.back().second;
        TQHTMLParagraph paragraph{.rightToLeft = look.rightToLeft, .alignment = look.alignment};
        paragraph.start = look.start;
        paragraph.firstLine = look.firstLine;
        // Taken and cleared in one step, so that the break applies to one paragraph only; the
        // marker below works the same way.
        paragraph.pageBreakBefore = std::exchange(pendingPageBreak_, false);
        paragraph.listLevel =
            int(std::min(std::max<std::size_t>(listDepth_, pendingMarker_.isEmpty() ? 0 : 1), kMostListLevels));
        paragraph.listMarker = std::exchange(pendingMarker_, QString());
        // As deep as lists go.
        paragraph.quoteLevel = std::min(quoteDepth_, int(kMostListLevels));
        if (inCell_) {
            paragraph.table = table_;
            paragraph.row = row_;
            paragraph.column = column_;
        }
        page_.paragraphs.push_back(std::move(paragraph));
        paragraphOpen_ = true;
        hasContent_ = false;
        // No run of this paragraph exists yet, so its first text must not be compared with the
        // look of the one before.
        lastLook_.reset();
    }

    // Ends the open paragraph; one without text is dropped unless kept (an empty line) or the
    // first of a cell.
    void closeParagraph(bool keepEmpty) {
        if (paragraphOpen_) {
            const TQHTMLParagraph& last = page_.paragraphs.back();
            // An empty cell's paragraph stays open for what the cell holds.
            if (last.runs.empty() && !keepEmpty && last.firstOfCell && inCell_) return;
            if (last.runs.empty() && !keepEmpty && !last.firstOfCell) {
                // A page break waits for the paragraph after a dropped one.
                if (last.pageBreakBefore) pendingPageBreak_ = true;
                page_.paragraphs.pop_back();
            }
        }
        paragraphOpen_ = false;
        hasContent_ = false;
        pendingSpace_ = false;
    }

    void lineBreak() {
        // A break with no paragraph open makes an empty one and keeps it: "a<br><br>b" gives "a",
        // an empty paragraph and "b".
        if (!paragraphOpen_) openParagraph();
        closeParagraph(true);
    }

    // Folds white space as a browser does: any number of spaces and line ends becomes one space,
    // none at the start of a paragraph and none before its end. The space is written only when a
    // word follows, and that word may come in a later piece of text, beyond one or more tags.
    void text(QStringView raw) {
        if (!dropped_.empty()) return;
        QString decoded = decodeEntities(raw);
        if (preformatted_ > 0) return preformattedText(std::move(decoded));
        QString words;
        bool spaceHere = false;  // a space of this text, before its first word
        for (const QChar c : decoded) {
            // The no-break space counts as white space for Qt and is excepted here, so that it
            // stays in the text as a character.
            if (c.isSpace() && c != QChar(0xA0)) {
                pendingSpace_ = hasContent_ || !words.isEmpty();
                if (words.isEmpty()) spaceHere = true;
                continue;
            }
            if (pendingSpace_ && (hasContent_ || !words.isEmpty())) {
                // The space belongs to the element it was written in. If this text began with
                // white space, that is the present look; otherwise the space came at the end of an
                // earlier text and its look was stored then.
                if (words.isEmpty()) leadingSpaceLook_ = spaceHere ? open_.back().second : trailingSpaceLook_;
                words += u' ';
            }
            pendingSpace_ = false;
            words += c;
        }
        if (!words.isEmpty()) put(words);
        // A space left pending is in this text's look, which the next text may not share.
        if (pendingSpace_) trailingSpaceLook_ = open_.back().second;
    }

    // Text as written, its lines kept.
    void preformattedText(QString text) {
        // All line ends become one kind; the pair goes first, or it would count as two breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
        const QStringList lines = text.split(u'\r');
        for (qsizetype k = 0; k < lines.size(); ++k) {
            // A break stands between lines, not after the last: "a\nb" gives two paragraphs, the
            // second still open for what follows.
            if (k > 0) lineBreak();
            if (!lines[k].isEmpty()) put(lines[k]);
        }
    }

    void put(QString text) {
        if (!paragraphOpen_) openParagraph();
        TQHTMLParagraph& paragraph = page_.paragraphs.back();
        std::vector<TQHTMLRun>& runs = paragraph.runs;
        const Look& look = open_.back().second;
        if (runs.empty()) {
            // A cell's paragraph opened before the blocks inside the cell.
            paragraph.rightToLeft = look.rightToLeft;
            paragraph.alignment = look.alignment;
        }
        hasContent_ = true;
        // Taken out on every call, so that the look of one space is not used for a later text.
        const std::optional<Look> spaceLook = std::exchange(leadingSpaceLook_, std::nullopt);
        // Text in an unchanged look joins the run before, even across tags: "a<span>b</span>" is a
        // single run.
        if (!runs.empty() && lastLook_ && look == *lastLook_) {
            runs.back().look.text += text;
            return;
        }
        if (!runs.empty() && text.startsWith(u' ') && spaceLook) {
            // In "see <a>this</a>" the space was written in the plain look of "see", so it is
            // added there and the link starts at "this".
            if (lastLook_ && *spaceLook == *lastLook_) {
                // A space written in the look of the run before (outside a link that follows)
                // stays there.
                runs.back().look.text += u' ';
                text.remove(0, 1);
            } else if (spaceLook->drawsASpaceUnlike(look)) {
                // One written between elements is not struck, highlighted, underlined or linked
                // with the run that follows: a run of its own.
                pushRun(QStringLiteral(" "), *spaceLook);
                text.remove(0, 1);
            }
            // Nothing is left when the text was the space alone.
            if (text.isEmpty()) return;
        }
        pushRun(text, look);
    }

    // The run's look takes what rich text can hold; link, strike and background stand beside it in
    // the page's run. richTextOfHTML copies the look alone and so loses those three.
    void pushRun(const QString& text, const Look& look) {
        std::vector<TQHTMLRun>& runs = page_.paragraphs.back().runs;
        runs.push_back({.look = {.text = text,
                                 .postScriptName = look.family,
                                 .pointSize = look.pointSize,
                                 .traits = look.traits,
                                 .underlineStyle = look.underline ? 1 : 0,
                                 .foregroundColor = look.color,
                                 .superscript = look.superscript},
                        .link = look.link,
                        .struck = look.struck,
                        .background = look.background});
        lastLook_ = look;
    }

    QString html_;
    // The open elements, innermost last, each with the full look that holds inside it.
    std::vector<std::pair<QString, Look>> open_;
    // How many elements are open beyond the limit, without names or looks.
    std::size_t unkept_ = 0;
    // The names of the dropped elements open now; while there are any, text and tags have no
    // effect, apart from raw text, "meta" and "body".
    std::vector<QString> dropped_;
    int preformatted_ = 0;
    int quoteDepth_ = 0;
    // The outermost table's place; cells of tables inside its cells counted per row.
    int tableDepth_ = 0;
    int tables_ = 0;
    int table_ = -1;
    int row_ = -1;
    int column_ = -1;
    bool inCell_ = false;
    int innerCellsInRow_ = 0;
    std::size_t listDepth_ = 0;
    std::vector<List> lists_;
    QString pendingMarker_;
    bool pendingPageBreak_ = false;
    bool paragraphOpen_ = false;
    // Whether the open paragraph has text yet; until then white space is left out.
    bool hasContent_ = false;
    bool pendingSpace_ = false;
    // The look of the last run of the open paragraph, empty while it has none.
    std::optional<Look> lastLook_;
    // The looks the space pending after the last text, and the one leading the text put, were
    // written in.
    std::optional<Look> trailingSpaceLook_;
    std::optional<Look> leadingSpaceLook_;
    TQHTMLPage page_;
};

// The text as RTF characters: the specials escaped, any other character past ASCII as its Unicode
// value with "?" for readers that know none.
void appendRTFText(QByteArray& rtf, QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // These three have a meaning in RTF and would break the groups if written bare.
        if (u == u'\\' || u == u'{' || u == u'}') {
            rtf += '\\';
            rtf += char(u);
        } else if (u == u'\t') {
            rtf += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            rtf += char(u);
        } else if (u >= 0x80) {
            rtf += "\\u" + QByteArray::number(std::int16_t(u)) + '?';
        }
    }
}

// The font and colour tables of the RTF written, and the runs' groups.
class RTFWriter {
public:
    // The default family is entry 0 of the font table, the one the header names as the document's
    // default font.
    explicit RTFWriter(const QString& defaultFamily) : families_{defaultFamily} {}

    void run(QByteArray& body, const TQRichTextRun& run, bool struck = false,
             const TQColorValue* background = nullptr) {
        const QString family = run.postScriptName.isEmpty() ? families_.front() : run.postScriptName;
        // The font's place in the list is its number in the RTF, so families are only ever added
        // at the end.
        qsizetype font = families_.indexOf(family);
        if (font < 0) {
            font = families_.size();
            families_ << family;
        }
        // Each run is a group of its own, so its settings end with the brace and nothing has to be
        // switched off for the next one.
        body += "{\\f" + QByteArray::number(font);
        // RTF counts font sizes in half points: 10.5 points is "\fs21".
        if (run.pointSize > 0) body += "\\fs" + QByteArray::number(qRound(run.pointSize * 2));
        if (run.traits & kTQRichTextBoldTrait) body += "\\b";
        if (run.traits & kTQRichTextItalicTrait) body += "\\i";
        if (run.traits & kTQRichTextSmallCapsTrait) body += "\\scaps";
        if (run.underlineStyle != 0) body += "\\ul";
        if (struck) body += "\\strike";
        if (run.superscript != 0) body += run.superscript > 0 ? "\\super" : "\\sub";
        if (run.foregroundColor) body += "\\cf" + QByteArray::number(colorNumber(*run.foregroundColor));
        if (background) body += "\\highlight" + QByteArray::number(colorNumber(*background));
        // The space ends the last control word; without it, the first letters of the text would be
        // read as part of that word.
        body += ' ';
        appendRTFText(body, run.text);
        body += '}';
    }

    // The document with its tables before the body.
    QByteArray document(const QByteArray& information, const QByteArray& body) const {
        QByteArray rtf = "{\\rtf1\\ansi\\deff0\\uc1{\\fonttbl";
        for (qsizetype i = 0; i < families_.size(); ++i) {
            rtf += "{\\f" + QByteArray::number(i) + (families_[i] == kFixedPitchFamily ? "\\fmodern " : "\\fnil ");
            QString name = families_[i];
            // A semicolon ends a font table entry, so none may stand in the name.
            name.remove(u';');
            appendRTFText(rtf, name);
            rtf += ";}";
        }
        rtf += '}';
        if (!colors_.empty()) {
            // The lone semicolon is entry 0, the automatic colour; the colours collected follow
            // from number 1.
            rtf += "{\\colortbl;";
            for (const TQRGBAColor& c : colors_)
                rtf += "\\red" + QByteArray::number(qRound(c.Red * 255)) + "\\green" +
                       QByteArray::number(qRound(c.Green * 255)) + "\\blue" + QByteArray::number(qRound(c.Blue * 255)) +
                       ';';
            rtf += '}';
        }
        return rtf + information + "\n\\pard\\plain " + body + '}';
    }

private:
    // The colour's number in the colour table, added when it is not there.
    qsizetype colorNumber(const TQColorValue& value) {
        const TQRGBAColor color = value.rgba();
        const auto same = [&](const TQRGBAColor& c) {
            // Alpha is not compared, as the colour table has no place for it.
            return c.Red == color.Red && c.Green == color.Green && c.Blue == color.Blue;
        };
        auto found = std::find_if(colors_.begin(), colors_.end(), same);
        if (found == colors_.end()) found = colors_.insert(colors_.end(), color);
        // Plus one for the automatic colour at entry 0.
        return qsizetype(found - colors_.begin()) + 1;
    }

    QStringList families_;
    std::vector<TQRGBAColor> colors_;
};

// Writes only the fields that have text; with none there is no group at all, not an empty one.
QByteArray informationGroup(const TQHTMLInformation& information) {
    QByteArray group;
    for (const auto& [word, text] :
         {std::pair{"title", &information.title}, std::pair{"author", &information.author},
          std::pair{"subject", &information.subject}, std::pair{"keywords", &information.keywords},
          std::pair{"doccomm", &information.comment}}) {
        if (text->isEmpty()) continue;
        group += QByteArray("{\\") + word + ' ';
        appendRTFText(group, *text);
        group += '}';
    }
    return group.isEmpty() ? group : "{\\info" + group + '}';
}

// The paragraph's properties after its "\pard" (and "\intbl" in a table).
QByteArray paragraphProperties(const TQHTMLParagraph& paragraph) {
    QByteArray properties = paragraph.rightToLeft ? "\\rtlpar" : "";
    if (paragraph.pageBreakBefore) properties += "\\pagebb";
    switch (paragraph.alignment) {
    case TQHTMLAlignment::natural: break;
    case TQHTMLAlignment::left: properties += "\\ql"; break;
    case TQHTMLAlignment::center: properties += "\\qc"; break;
    case TQHTMLAlignment::right: properties += "\\qr"; break;
    case TQHTMLAlignment::justified: properties += "\\qj"; break;
    }
    // Each level of a list or a quotation half an inch in past the blocks' margins, a list item's
    // marker in the hanging quarter inch before the text.
    const long long start =
        std::max(0LL, 720LL * (paragraph.listLevel + paragraph.quoteLevel) + std::llround(paragraph.start * 20));
    const QByteArray indent = QByteArray::number(start);
    if (paragraph.listLevel > 0)
        properties += "\\tx" + indent + "\\li" + indent + "\\fi-360";
    else if (start > 0 || paragraph.firstLine != 0)
        properties += "\\li" + indent + "\\fi" + QByteArray::number(std::llround(paragraph.firstLine * 20));
    // The space ends the last control word, be it the "\pard" itself when there are no properties.
    return properties + ' ';
}

// The paragraph's runs, each link's as one hyperlink field, without its end.
void paragraphText(QByteArray& body, RTFWriter& writer, const TQHTMLParagraph& paragraph) {
    // An item without text gets no marker either.
    if (!paragraph.listMarker.isEmpty() && !paragraph.runs.empty()) {
        body += "{\\listtext ";
        appendRTFText(body, paragraph.listMarker);
        body += "\\tab }";
    }
    const std::vector<TQHTMLRun>& runs = paragraph.runs;
    for (std::size_t i = 0; i < runs.size();) {
        if (runs[i].link.isEmpty()) {
            writer.run(body, runs[i].look, runs[i].struck, runs[i].background.get());
            ++i;
            continue;
        }
        QString address = runs[i].link;
        // The address stands in quotes in the field's instruction, so a quote inside it would end
        // it early.
        address.replace(u'"', QStringLiteral("%22"));
        body += "{\\field{\\*\\fldinst{HYPERLINK \"";
        appendRTFText(body, address);
        body += "\"}}{\\fldrslt ";
        const QString& link = runs[i].link;
        // Takes all neighbouring runs with the same address, so a link with a bold word in the
        // middle is one field and not three.
        for (; i < runs.size() && runs[i].link == link; ++i)
            writer.run(body, runs[i].look, runs[i].struck, runs[i].background.get());
        body += "}}";
    }
}

bool sameRow(const TQHTMLParagraph& a, const TQHTMLParagraph& b) {
    // Paragraphs outside tables have a table number below 0 and are in no row, not even each
    // other's.
    return a.table >= 0 && a.table == b.table && a.row == b.row;
}

// The rows of one table from `first`, answering where the paragraphs after it start.
std::size_t writeTable(QByteArray& body, RTFWriter& writer, const std::vector<TQHTMLParagraph>& paragraphs,
                       std::size_t first) {
    // The first paragraph must be in a table; then every round of the loops below takes at least
    // one paragraph.
    const int table = paragraphs[first].table;
    std::size_t end = first;
    int columns = 1;
    while (end < paragraphs.size() && paragraphs[end].table == table)
        columns = std::max(columns, paragraphs[end++].column + 1);
    // The cells share the width of a page's text, 6.5 inches.
    const int width = 9360 / columns;
    for (std::size_t row = first; row < end;) {
        std::size_t rowEnd = row;
        int cells = 0;
        while (rowEnd < end && sameRow(paragraphs[row], paragraphs[rowEnd]))
            cells = std::max(cells, paragraphs[rowEnd++].column + 1);
        body += "\\trowd\\trgaph108\\trleft0";
        if (paragraphs[row].rightToLeft) body += "\\rtlrow";
        // RTF wants all right edges of the row before the first cell's content, so the cells are
        // counted in a pass of their own.
        for (int c = 1; c <= cells; ++c) body += "\\cellx" + QByteArray::number(c * width);
        body += '\n';
        std::size_t at = row;
        for (int column = 0; column < cells; ++column) {
            bool first = true;
            for (; at < rowEnd && paragraphs[at].column == column; ++at) {
                // Paragraphs of one cell are separated, not ended, by "\par": the last one is
                // ended by "\cell".
                if (!first) body += "\\par ";
                body += "\\pard\\intbl" + paragraphProperties(paragraphs[at]);
                paragraphText(body, writer, paragraphs[at]);
                first = false;
            }
            // A column without any paragraph still needs its cell, or the ones after it would move
            // to the left.
            if (first) body += "\\pard\\intbl ";
            body += "\\cell\n";
        }
        body += "\\row\n";
        row = rowEnd;
    }
    return end;
}

}  // namespace

namespace {

// The encoding a page declares in its head ("charset=windows-1255", "shift_jis"): a Windows code
// page or an East Asian encoding; Windows Latin 1 when it declares none of them.
std::int32_t declaredEncoding(const QByteArray& data) {
    namespace N = TQEncodingNumber;
    static const std::pair<const char*, std::int32_t> named[] = {
        {"shift_jis", N::JapaneseWindows},
        {"shift-jis", N::JapaneseWindows},
        {"sjis", N::JapaneseWindows},
        {"x-sjis", N::JapaneseWindows},
        {"windows-31j", N::JapaneseWindows},
        {"euc-jp", N::JapaneseEUC},
        {"gb2312", N::SimplifiedChineseWindows},
        {"gbk", N::SimplifiedChineseWindows},
        {"gb18030", N::ChineseGB18030},
        {"big5", N::TraditionalChineseWindows},
        {"euc-kr", N::KoreanWindows},
        {"ks_c_5601-1987", N::KoreanWindows},
    };
    // Only the first 4096 bytes are searched, in lower case, as the names below are.
    const QByteArray head = data.left(4096).toLower();
    for (qsizetype at = head.indexOf("charset"); at >= 0; at = head.indexOf("charset", at + 7)) {
        // Skips the 7 letters of "charset" and what stands before the name, so both charset="big5"
        // and the form inside a "content" value are read.
        qsizetype p = at + 7;
        while (p < head.size() && (head[p] == ' ' || head[p] == '=' || head[p] == '"' || head[p] == '\'')) ++p;
        qsizetype end = p;
        while (end < head.size() &&
               (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_'))
            ++end;
        const QByteArray name = head.mid(p, end - p);
        // The word may occur without a name after it; the search then goes on. The first one with
        // a name decides, known or not.
        if (name.isEmpty()) continue;
        for (const auto& [known, encoding] : named)
            if (name == known) return encoding;
        // The longer prefixes come first: "cp-1255" tried with "cp" would leave "-1255" as the
        // number.
        for (const char* prefix : {"windows-", "x-cp", "cp-", "cp"})
            if (name.startsWith(prefix)) {
                bool ok = false;
                const int codepage = name.mid(qsizetype(std::strlen(prefix))).toInt(&ok);
                const std::int32_t encoding = ok ? TQConvertANSICodepageToEncodingValue(codepage) : N::ASCII;
                // ASCII stands for "no such code page" here and leads to the default below.
                if (encoding != N::ASCII) return encoding;
                break;
            }
        break;
    }
    return N::RomanWindows;
}

}  // namespace

// The whole data is decoded before any parsing, with the encoding the page declares handed to the
// text import's own choice.
TQHTMLPage htmlPageOfData(const QByteArray& data) {
    const std::int32_t encoding = plainTextEncodingOfData(data, kTQNoImportEncoding, declaredEncoding(data));
    return Reader(stringWithFileDataEncoding(data, encoding)).read();
}

QByteArray rtfDataWithHTMLPage(const TQHTMLPage& page, const QString& defaultFamily) {
    RTFWriter writer(defaultFamily);
    QByteArray body;
    const std::vector<TQHTMLParagraph>& paragraphs = page.paragraphs;
    // Paragraph properties hold until they change: a paragraph like the one before sets none.
    std::optional<QByteArray> last;
    for (std::size_t i = 0; i < paragraphs.size();) {
        if (paragraphs[i].table >= 0) {
            i = writeTable(body, writer, paragraphs, i);
            last.reset();
            continue;
        }
        const QByteArray properties = paragraphProperties(paragraphs[i]);
        // A paragraph that starts a page says so itself (the word holds for its paragraph).
        if (properties != last || paragraphs[i].pageBreakBefore) body += "\\pard" + properties;
        last = properties;
        paragraphText(body, writer, paragraphs[i++]);
        body += "\\par\n";
    }
    return writer.document(informationGroup(page.information), body);
}

// Gives the page as plain styled runs: list markers, indents, alignment and links are not carried
// over.
TQRichText richTextOfHTML(const QByteArray& data) {
    const TQHTMLPage page = htmlPageOfData(data);
    TQRichText runs;
    const TQHTMLParagraph* previous = nullptr;
    for (const TQHTMLParagraph& paragraph : page.paragraphs) {
        // The cells of a row joined by tabs.
        if (previous)
            runs.push_back({.text = sameRow(*previous, paragraph) && paragraph.firstOfCell ? QStringLiteral("\t")
                                                                                           : QStringLiteral("\n")});
        for (const TQHTMLRun& run : paragraph.runs) runs.push_back(run.look);
        previous = &paragraph;
    }
    return runs;
}

QByteArray rtfDataWithRichText(const TQRichText& runs, const QString& defaultFamily) {
    RTFWriter writer(defaultFamily);
    QByteArray body;
    for (const TQRichTextRun& run : runs) {
        // Expects every line end as a run of its own, which is how richTextOfHTML gives them.
        // Inside a longer run it would be dropped with the other control characters.
        if (run.text == u"\n")
            body += "\\par\n";
        else
            writer.run(body, run);
    }
    // The last paragraph has no line end of its own among the runs and is ended here.
    return writer.document({}, body + "\\par");
}

}  // namespace kavrit
