/*
 * Turns the fields and hyperlinks of DOCX text into model text. TQDXIInlineForFieldInstruction
 * maps an instruction to a page number, a page count, a citation or the bibliography placeholder,
 * and both kinds of field end there: a complex one through TQDXIFieldMarkers::end, a simple one
 * through its reader's makeObject. Each of the two readers lets one run reader append to its own
 * output and marker stack, so a complex field may span several runs. attachToParser starts that
 * state afresh, and makeObject belongs after the last run, since it drops the fields still open.
 */
#include "interchange/docx/TQDXIFieldReaders.h"

#include "interchange/docx/TQDXITextReaders.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include "base/xml/TQXMLGenericXML.h"
#include "base/xml/TQXMLGenericXMLExtractor.h"
#include "base/xml/TQXMLParserImp.h"

#include <QCoreApplication>

#include <algorithm>

namespace kavrit {

namespace {

// Both markers lie in Unicode's private use area, where ordinary text has no characters. They are
// found again by the offsets on the stack, not by searching for them.
constexpr char16_t kFieldBeginMarker = 0xF40D;
constexpr char16_t kFieldSeparatorMarker = 0xF40C;

QString localized(const char* text) { return QCoreApplication::translate("TQDXIImporter", text); }

// The attributes go in twice: on the temporary text the citation is made from, and on the model
// string that stands for it in the output.
Ref<AttributedString> citation(const QString& text, const Dictionary& attributes) {
    const auto temporary = makeRef<AttributedString>(text, makeRef<Dictionary>(attributes));
    const auto made =
        makeRef<TQExternalCitation>(temporary, AttributedString::make(), QString(), TQExternalCitation::Flags{}, 0);
    return made->modelString(attributes);
}

// The words of an instruction, split at white space.
QStringList words(const QString& instruction) { return instruction.split(u' ', Qt::SkipEmptyParts); }

// Every step that fails (XML that does not parse, no EndNote or Cite element, no author) falls
// through to the localized "unknown", so a citation is made in any case. Author "Smith" and year
// "2004" give "Smith, 2004". The two-argument arg() fills both places in one pass, so a "%2"
// inside an author's name stays as it is.
Ref<AttributedString> endNoteCitation(const QString& xml, const Dictionary& attributes) {
    Error error;
    QString author, year;
    if (const Ref<Dictionary> root =
            TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(xml.toUtf8(), &error))
        if (const Dictionary* endNote = subelementNamed(*root, QStringLiteral("EndNote")))
            if (const Dictionary* cite = subelementNamed(*endNote, QStringLiteral("Cite"))) {
                if (subelementNamed(*cite, QStringLiteral("Author")))
                    author = textSubelementNamed(*cite, QStringLiteral("Author")).value_or(QString()).trimmed();
                if (subelementNamed(*cite, QStringLiteral("Year")))
                    year = textSubelementNamed(*cite, QStringLiteral("Year")).value_or(QString()).trimmed();
            }
    if (author.isEmpty()) author = localized("unknown");
    // A citation without a year shows none.
    return citation(year.isEmpty() ? author : QStringLiteral("%1, %2").arg(author, year), attributes);
}

}  // namespace

// Reads the instruction from left to right with a view that each matched literal shortens.
// HYPERLINK \l "_ENREF_5" \o "Smith, 2004 #12" gives "Smith, 2004": the anchor before \o must
// contain _ENREF_, the tooltip ends at its closing quote, and the text from "#" on is cut off.
std::optional<QString> TQDXIParseHyperlinkInstruction(const QString& instruction) {
    QStringView s = QStringView(instruction).trimmed();
    // Skips white space and then consumes the word, or leaves the word in place and answers false.
    // The match is case-sensitive.
    const auto literal = [&s](QStringView word) {
        s = s.trimmed();
        if (!s.startsWith(word)) return false;
        s = s.mid(word.size());
        return true;
    };
    if (!literal(u"HYPERLINK") || !literal(u"\\l")) return std::nullopt;
    const qsizetype tooltipSwitch = s.indexOf(u"\\o");
    const QStringView anchor = tooltipSwitch < 0 ? s : s.left(tooltipSwitch);
    if (!anchor.contains(u"_ENREF_") || tooltipSwitch < 0) return std::nullopt;
    s = s.mid(tooltipSwitch);
    if (!literal(u"\\o") || !literal(u"\"")) return std::nullopt;
    const qsizetype quote = s.indexOf(u'"');
    if (quote < 0) return std::nullopt;
    QStringView tooltip = s.left(quote);
    if (const qsizetype hash = tooltip.indexOf(u'#'); hash >= 0) tooltip = tooltip.left(hash);
    return tooltip.trimmed().toString();
}

// The rules are tried in order and compare whole words, so "PAGEREF" does not match "PAGE". Null
// tells the caller to keep the field's last result, which is why an instruction no rule knows is
// only logged.
Ref<AttributedString> TQDXIInlineForFieldInstruction(const QString& instruction, const Dictionary& attributes) {
    const QStringList w = words(instruction);
    const QString first = w.value(0), second = w.value(1);
    const auto one = [&](char16_t c) {
        return makeRef<AttributedString>(QString(QChar(c)), makeRef<Dictionary>(attributes));
    };
    if (first == u"NUMPAGES") return one(TQTotalPagesCharacter);
    if (first == u"PAGE") return one(TQPageNumberCharacter);
    if (first == u"ADDIN" && second.startsWith(u"BEC")) {
        // The citation is the text between the first "{" and the first "}". In "ADDIN BEC{Smith
        // 2004}" they stand at 9 and 20, so 10 characters from 10 on are taken. Without such a
        // pair the field keeps its result.
        const qsizetype open = instruction.indexOf(u'{');
        const qsizetype close = instruction.indexOf(u'}');
        if (open < 0 || close < open) return nullptr;
        return citation(instruction.mid(open + 1, close - open - 1), attributes);
    }
    if (first == u"ADDIN" && second.startsWith(u"BB")) {
        auto tagged = makeRef<Dictionary>(attributes);
        tagged->setObjectForKey(String::with(QStringLiteral("bibliography")), kSectionTagKey);
        const QString breakString{QChar(TQSectionBreakCharacter)};
        auto bibliography =
            makeRef<AttributedString>(localized("%1<bibliography>%2").arg(breakString).arg(breakString), tagged);
        // The first break ends the section before: the tag is the bibliography's section's alone.
        if (bibliography->length() > 0) bibliography->removeAttributeRange(kSectionTagKey, Range{0, 1});
        return bibliography;
    }
    if (first == u"ADDIN" && second == u"EN.CITE") {
        // 7 is the length of "EN.CITE"; the search cannot fail, as the second word was just found
        // equal to it. The rest of the instruction is the XML.
        const qsizetype at = instruction.indexOf(QStringLiteral("EN.CITE")) + 7;
        return endNoteCitation(instruction.mid(at).trimmed(), attributes);
    }
    if (const std::optional<QString> text = TQDXIParseHyperlinkInstruction(instruction))
        return citation(*text, attributes);
    TQLog_imp(3, QStringLiteral("unhandled field code: \"%1\""), instruction);
    return nullptr;
}

// ---- TQDXIFieldMarkers

void TQDXIFieldMarkers::begin(AttributedString& output) {
    open_.push_back({output.length(), std::nullopt});
    output.appendAttributedString(AttributedString(QString(QChar(kFieldBeginMarker))));
}

// A separator belongs to the innermost open field; one outside any field is ignored and leaves no
// marker.
void TQDXIFieldMarkers::separate(AttributedString& output) {
    if (open_.empty()) return;
    open_.back().separator = output.length();
    output.appendAttributedString(AttributedString(QString(QChar(kFieldSeparatorMarker))));
}

// With "ab", a begin marker at 2, "PAGE" at 3 to 6, a separator at 7 and "5" at 8, the length is
// 9: the instruction is the 4 characters from 3, and the 7 characters from 2 on are replaced. Only
// text after the begin marker changes, so the offsets of the enclosing fields stay right, and a
// nested field's element or result becomes part of the outer one's text.
std::optional<std::uint64_t> TQDXIFieldMarkers::end(AttributedString& output) {
    if (open_.empty()) return std::nullopt;
    const Open field = open_.back();
    open_.pop_back();
    const std::uint64_t length = output.length();
    if (field.begin >= length) return std::nullopt;
    const std::uint64_t instructionEnd = field.separator ? *field.separator : length;
    const QString instruction =
        output.substringFromRange(Range{field.begin + 1, std::min(instructionEnd, length) - field.begin - 1});
    // The instruction's first character gives the attributes (the marker's when it has none).
    const std::uint64_t source = field.begin + 1 < instructionEnd ? field.begin + 1 : field.begin;
    Ref<AttributedString> result = TQDXIInlineForFieldInstruction(instruction, *output.attributesAtIndex(source));
    // Without an element the text after the separator takes the field's place. A field with
    // neither is deleted whole, instruction included.
    if (!result && field.separator && *field.separator + 1 < length)
        result = output.attributedSubstringFromRange(Range{*field.separator + 1, length - *field.separator - 1});
    const Range replaced{field.begin, length - field.begin};
    if (result)
        output.replaceCharactersInRangeWithAttributedString(replaced, *result);
    else
        output.deleteCharactersInRange(replaced);
    return field.begin;
}

void TQDXIFieldMarkers::removeUnclosed(AttributedString& output) {
    // Innermost first, so that earlier offsets stay valid.
    while (!open_.empty()) {
        const Open field = open_.back();
        open_.pop_back();
        if (field.begin >= output.length()) continue;
        // With a separator the instruction goes too and the result stays; without one only the
        // begin marker goes, and what follows it remains as text.
        const std::uint64_t to =
            field.separator && *field.separator < output.length() ? *field.separator + 1 : field.begin + 1;
        output.deleteCharactersInRange(Range{field.begin, to - field.begin});
    }
}

// ---- TQDXISimpleFieldReader

TQDXISimpleFieldReader::~TQDXISimpleFieldReader() = default;

// The reader can serve one field after another: output, open fields and instruction start anew,
// while the run reader and the character style are kept.
void TQDXISimpleFieldReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) {
    output_ = AttributedString::make();
    fields_.clear();
    fieldCode_ = TQDXIAttribute(attributes, QStringLiteral("w:instr")).value_or(QString());
    parser.setDelegate(this);
}

bool TQDXISimpleFieldReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                                const TQXMLAttributeList&) {
    if (TQDXIIsName(name, u"w:r")) {
        if (!runReader_) runReader_ = std::make_unique<TQDXIRunReader>(context_);
        runReader_->attachToParser(parser, *output_, fields_);
    } else {
        TQDXIDummyReader::shared().attachToParser(parser);
    }
    return true;
}

bool TQDXISimpleFieldReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (TQDXIIsName(name, u"w:r") && runReader_) runReader_->finish(characterStyle_);
    return true;
}

// The element takes the attributes of the first result character, so a page number looks like the
// number it replaces. A field without result text uses the default attributes with the paragraph's
// character style; the dictionary is made anew by each call, so it may be changed here.
ObjectRef TQDXISimpleFieldReader::makeObject() {
    fields_.removeUnclosed(*output_);
    Ref<Dictionary> attributes;
    if (output_->length() > 0) {
        attributes = makeRef<Dictionary>(*output_->attributesAtIndex(0));
    } else {
        attributes = context_.defaultCharacterAttributes();
        if (characterStyle_) attributes->setObjectForKey(characterStyle_, kCharacterStyleKey);
    }
    if (Ref<AttributedString> element = TQDXIInlineForFieldInstruction(fieldCode_, *attributes)) return element;
    if (output_->length() == 0) return nullptr;
    return makeRef<AttributedString>(*output_);
}

// ---- TQDXIHyperlinkReader

TQDXIHyperlinkReader::~TQDXIHyperlinkReader() = default;

void TQDXIHyperlinkReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) {
    output_ = AttributedString::make();
    fields_.clear();
    linkID_ = TQDXIAttribute(attributes, QStringLiteral("r:id"));
    parser.setDelegate(this);
}

bool TQDXIHyperlinkReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                              const TQXMLAttributeList&) {
    if (TQDXIIsName(name, u"w:r")) {
        if (!runReader_) runReader_ = std::make_unique<TQDXIRunReader>(context_);
        runReader_->attachToParser(parser, *output_, fields_);
    } else if (!TQDXIParagraphReader::isRunWrapper(name)) {
        TQDXIDummyReader::shared().attachToParser(parser);
    }
    return true;
}

bool TQDXIHyperlinkReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (TQDXIIsName(name, u"w:r") && runReader_) runReader_->finish(characterStyle_);
    return true;
}

ObjectRef TQDXIHyperlinkReader::makeObject() {
    fields_.removeUnclosed(*output_);
    if (output_->length() == 0) return nullptr;
    // An internal anchor ("w:anchor") or a missing or unsafe address leaves the text.
    const std::optional<TQDXIHyperlinkTarget> target =
        linkID_ ? context_.hyperlinkTargetWithID(*linkID_) : std::optional<TQDXIHyperlinkTarget>();
    if (!target || !target->linkable) return makeRef<AttributedString>(*output_);
    const auto link = makeRef<TQHyperlink>(output_.get(), target->address, false, 0);
    Dictionary attributes;
    // Only the character style of the first character goes to the link's model string; the full
    // text with its attributes is in the hyperlink itself.
    if (ObjectRef style = output_->attributesAtIndex(0)->objectForKey(kCharacterStyleKey))
        attributes.setObjectForKey(std::move(style), kCharacterStyleKey);
    return link->modelString(attributes);
}

}  // namespace kavrit
