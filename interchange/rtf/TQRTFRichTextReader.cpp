/*
 * Collects the formatted text of RTF data as runs while a tokenizer calls back into one receiver.
 * Groups form a stack: an opening brace copies the current state and a closing one drops the copy,
 * so changes of formatting and destination end with their group. Control words change the top
 * state, fill the font and colour tables or add a character, and bytes of text are decoded with
 * the current font's encoding. Fonts and colours are looked up when a character is added, so a
 * table has to be read before the text that refers to it.
 */
#include "interchange/rtf/TQRTFRichTextReader.h"

#include "interchange/rtf/TQRTFParser.h"

#include "base/encoding/TQTextEncodingConverters.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace kavrit {
namespace {

constexpr std::int32_t kWindowsLatin1 = 1252;
// RTF's default font size: 12 points, in half points.
constexpr std::int32_t kDefaultHalfPoints = 24;

// Destinations whose content is not text of the runs.
bool isSkippedDestination(std::string_view keyword) {
    // Words are compared whole, not by prefix. A destination that is absent here and not starred
    // would leave its text in the runs.
    static constexpr std::string_view skipped[] = {"stylesheet",
                                                   "info",
                                                   "pict",
                                                   "object",
                                                   "header",
                                                   "headerl",
                                                   "headerr",
                                                   "headerf",
                                                   "footer",
                                                   "footerl",
                                                   "footerr",
                                                   "footerf",
                                                   "footnote",
                                                   "annotation",
                                                   "listtable",
                                                   "listoverridetable",
                                                   "rsidtbl",
                                                   "themedata",
                                                   "colorschememapping",
                                                   "latentstyles",
                                                   "datastore",
                                                   "xmlnstbl",
                                                   "generator",
                                                   "filetbl",
                                                   "revtbl",
                                                   "nonshppict",
                                                   "txe",
                                                   "xe",
                                                   "tc",
                                                   "atnid",
                                                   "atnauthor"};
    for (std::string_view s : skipped)
        if (s == keyword) return true;
    return false;
}

enum class Destination { Text, FontTable, ColorTable, Skipped };

// Formatting as RTF states it, in table numbers and half points; runFor turns it into names,
// colours and points.
struct CharacterLook {
    // Negative while no font is chosen: fontOf then answers the default font, so a \deff read
    // later still counts.
    std::int32_t font = -1;
    std::int32_t halfPoints = kDefaultHalfPoints;
    std::uint32_t traits = 0;
    std::int64_t underline = 0;
    // An index into the colour table; 0 and indexes past its end leave the run without a colour.
    std::int32_t color = 0;
    std::int32_t baselineHalfPoints = 0;
    std::int64_t superscript = 0;
};

struct GroupState {
    Destination destination = Destination::Text;
    CharacterLook look;
    std::int32_t unicodeSkip = 1;
    // A group opened by "\*": skipped unless its first control word is read.
    bool starred = false;
    // True until the group's first text or control word; \* sets it again so that the word after
    // it still counts as the first.
    bool atGroupStart = true;
};

struct FontEntry {
    QString name;
    std::int32_t charset = -1;
};

class RichTextReceiver final : public TQRTFParserOutput {
public:
    TQRichText takeRuns() { return std::move(runs_); }

    void pushRTFCharacters(const std::uint8_t* bytes, std::uint64_t length) override {
        GroupState& g = state();
        g.atGroupStart = false;
        if (g.destination == Destination::Skipped) return;
        while (length > 0 && skip_ > 0) ++bytes, --length, --skip_;
        if (length == 0) return;
        // Only the semicolons matter here: each closes an entry whose components came before it as
        // control words.
        if (g.destination == Destination::ColorTable) {
            for (std::uint64_t i = 0; i < length; ++i)
                if (bytes[i] == ';') endColor();
            return;
        }
        const std::int32_t encoding = encodingFor(g);
        // The first call has no buffer and only counts the units, the second fills the vector.
        std::vector<char16_t> units(TQConvertFrom8BitToUnicode(encoding, bytes, length, nullptr, 0));
        units.resize(TQConvertFrom8BitToUnicode(encoding, bytes, length, units.data(), units.size()));
        if (g.destination == Destination::FontTable) {
            for (const char16_t u : units) {
                // A name may arrive in pieces, so it is gathered up to its semicolon and then
                // stored under the number the last \f gave.
                if (u == u';') {
                    fonts_[fontNumber_].name = pendingFontName_.trimmed();
                    pendingFontName_.clear();
                } else {
                    pendingFontName_.append(QChar(u));
                }
            }
            return;
        }
        for (const char16_t u : units) pushUnit(u);
    }

    void pushGroup() override {
        // Copied before push_back, which may move the vector's storage and leave a reference into
        // it dangling.
        GroupState inner = state();
        inner.starred = false;
        inner.atGroupStart = true;
        stack_.push_back(inner);
    }
    void popGroup() override {
        // The bottom state stays, so state() has an element even when closing braces outnumber the
        // opening ones.
        if (stack_.size() > 1) stack_.pop_back();
        skip_ = 0;
    }

    void keywordDispatch(const char* keyword, std::int32_t parameter, bool used) override {
        GroupState& g = state();
        const std::string_view k(keyword);
        const bool first = g.atGroupStart;
        g.atGroupStart = false;
        if (k == "*") {
            g.starred = true;
            g.atGroupStart = true;
            return;
        }
        // Whatever word follows \*, the group is skipped, and groups inside it inherit that with
        // the copied state.
        if (g.starred && first) {
            g.destination = Destination::Skipped;
            return;
        }
        // Tested before the table words, so that a table inside a skipped group does not make it
        // active again.
        if (g.destination == Destination::Skipped) return;
        if (k == "fonttbl") return void(g.destination = Destination::FontTable);
        if (k == "colortbl") {
            g.destination = Destination::ColorTable;
            // A second colour table replaces the first, so \cf indexes count from the new table's
            // start.
            colors_.clear();
            pendingColor_ = {};
            return;
        }
        if (isSkippedDestination(k)) return void(g.destination = Destination::Skipped);
        if (g.destination == Destination::FontTable) return fontTableKeyword(k, parameter);
        if (g.destination == Destination::ColorTable) return colorTableKeyword(k, parameter);
        textKeyword(k, parameter, used);
    }

    void finishedParsing() override {}
    void setBinaryBuffer(const std::uint8_t*, std::uint64_t) override {}
    bool ignoringInput() const override { return stack_.back().destination == Destination::Skipped; }

private:
    GroupState& state() { return stack_.back(); }
    std::int32_t fontOf(const CharacterLook& look) const { return look.font < 0 ? defaultFont_ : look.font; }

    // In the font table the font being defined decides, so its name is read in its own character
    // set; in text it is the font of the look. A font that is not in the table or has no charset
    // falls back on the document's code page.
    std::int32_t encodingFor(const GroupState& g) const {
        const std::int32_t document = TQConvertANSICodepageToEncodingValue(codePage_);
        const auto font = fonts_.find(g.destination == Destination::FontTable ? fontNumber_ : fontOf(g.look));
        if (font != fonts_.end() && font->second.charset >= 0)
            return TQConvertCharsetToEncodingValue(font->second.charset, document);
        return document;
    }

    void fontTableKeyword(std::string_view k, std::int32_t parameter) {
        // In an entry \f has to come before \fcharset and the name, as both are stored under the
        // number it sets.
        if (k == "f") {
            fontNumber_ = parameter;
            pendingFontName_.clear();
        } else if (k == "fcharset") {
            fonts_[fontNumber_].charset = parameter;
        }
    }

    void colorTableKeyword(std::string_view k, std::int32_t parameter) {
        const double value = std::clamp(parameter, 0, 255) / 255.0;
        if (k == "red") pendingColor_.red = value, pendingColor_.set = true;
        if (k == "green") pendingColor_.green = value, pendingColor_.set = true;
        if (k == "blue") pendingColor_.blue = value, pendingColor_.set = true;
    }
    void endColor() {
        // An entry without components is stored as null to keep the later indexes right:
        // \colortbl;\red255\green0\blue0; gives null as entry 0 and red as entry 1, the one \cf1
        // means.
        colors_.push_back(pendingColor_.set
                              ? TQColorValue::withRGBA(pendingColor_.red, pendingColor_.green, pendingColor_.blue)
                              : Ref<const TQColorValue>());
        pendingColor_ = {};
    }

    void textKeyword(std::string_view k, std::int32_t parameter, bool used) {
        CharacterLook& look = state().look;
        // A missing parameter counts as on: \b and \b1 switch bold on, \b0 switches it off.
        const bool on = !used || parameter != 0;
        const auto trait = [&](std::uint32_t bit) { look.traits = on ? (look.traits | bit) : (look.traits & ~bit); };
        if (k == "ansicpg")
            codePage_ = parameter;
        else if (k == "deff")
            defaultFont_ = parameter;
        else if (k == "uc")
            state().unicodeSkip = std::max(0, parameter);
        else if (k == "u") {
            // RTF writes the unit as a signed 16-bit number, so -3913 stands for 61623.
            pushUnit(static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter));
            skip_ = state().unicodeSkip;
        } else if (k == "plain")
            look = CharacterLook{.font = defaultFont_};
        else if (k == "f")
            look.font = parameter;
        else if (k == "fs")
            look.halfPoints = used && parameter > 0 ? parameter : kDefaultHalfPoints;
        else if (k == "b")
            trait(kTQRichTextBoldTrait);
        else if (k == "i")
            trait(kTQRichTextItalicTrait);
        else if (k == "scaps")
            trait(kTQRichTextSmallCapsTrait);
        else if (k == "ulnone")
            look.underline = 0;
        else if (k.starts_with("ul") && !k.starts_with("ulc"))
            look.underline = on ? 1 : 0;
        else if (k == "cf")
            look.color = parameter;
        else if (k == "up")
            look.baselineHalfPoints = used ? parameter : 6;
        else if (k == "dn")
            look.baselineHalfPoints = -(used ? parameter : 6);
        else if (k == "super")
            look.superscript = 1;
        else if (k == "sub")
            look.superscript = -1;
        else if (k == "nosupersub")
            look.superscript = 0;
        else if (k == "par" || k == "line" || k == "sect" || k == "page")
            pushUnit(u'\n');
        else if (k == "tab")
            pushUnit(u'\t');
        else if (const char16_t symbol = symbolCharacter(k))
            pushUnit(symbol);
    }

    // Zero marks a word that is not a symbol; textKeyword then ignores it.
    static char16_t symbolCharacter(std::string_view k) {
        static const std::map<std::string_view, char16_t> symbols = {
            {"emdash", 0x2014},    {"endash", 0x2013},    {"lquote", 0x2018}, {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022}, {"~", 0x00A0},
            {"_", 0x2011},         {"{", u'{'},           {"}", u'}'},        {"\\", u'\\'}};
        const auto found = symbols.find(k);
        return found == symbols.end() ? 0 : found->second;
    }

    TQRichTextRun runFor(const CharacterLook& look) const {
        TQRichTextRun run;
        if (const auto font = fonts_.find(fontOf(look)); font != fonts_.end()) run.postScriptName = font->second.name;
        run.pointSize = look.halfPoints / 2.0;
        run.traits = look.traits;
        run.underlineStyle = look.underline;
        if (look.color > 0 && std::size_t(look.color) < colors_.size()) run.foregroundColor = colors_[look.color];
        if (look.baselineHalfPoints != 0) run.baselineOffset = look.baselineHalfPoints / 2.0;
        run.superscript = look.superscript;
        return run;
    }

    // Colours are compared by object, not by value, so two table entries of one colour still split
    // a run.
    static bool sameLook(const TQRichTextRun& a, const TQRichTextRun& b) {
        return a.postScriptName == b.postScriptName && a.pointSize == b.pointSize && a.traits == b.traits &&
               a.underlineStyle == b.underlineStyle && a.foregroundColor.get() == b.foregroundColor.get() &&
               a.baselineOffset == b.baselineOffset && a.superscript == b.superscript;
    }

    void pushUnit(char16_t unit) {
        if (state().destination != Destination::Text) return;
        // A run is built for each unit but kept only when its look differs from the last run's;
        // otherwise the unit joins that run, even across group borders.
        TQRichTextRun run = runFor(state().look);
        if (runs_.empty() || !sameLook(runs_.back(), run)) runs_.push_back(std::move(run));
        runs_.back().text.append(QChar(unit));
    }

    struct PendingColor {
        double red = 0, green = 0, blue = 0;
        bool set = false;
    };

    std::vector<GroupState> stack_{GroupState{}};
    std::map<std::int32_t, FontEntry> fonts_;
    std::int32_t fontNumber_ = 0;
    QString pendingFontName_;
    std::vector<Ref<const TQColorValue>> colors_;
    PendingColor pendingColor_;
    std::int32_t codePage_ = kWindowsLatin1;
    std::int32_t defaultFont_ = 0;
    std::int32_t skip_ = 0;
    TQRichText runs_;
};

}  // namespace

TQRichText TQRichTextWithRTFData(const QByteArray& data) {
    // Declared before the parser, which is built on it and so is destroyed first. If parseRTF
    // raises, the runs read so far are lost with the receiver.
    RichTextReceiver receiver;
    TQRTFParserImp parser(data, receiver, nullptr, nullptr);
    parser.parseRTF();
    return receiver.takeRuns();
}

}  // namespace kavrit
