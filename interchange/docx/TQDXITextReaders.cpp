/*
 * Builds attributed strings of model characters from the paragraphs, runs, tables, fields and
 * sections of WordprocessingML. The readers take turns as the parser's delegate: the document
 * reader hands the body to a string reader, that one hands paragraphs to a paragraph reader, and
 * that one hands runs to a run reader. When an element ends, the reader that started its child
 * collects the child's result. Paragraphs and runs write into one shared output string and
 * remember only the offset where they began, so their attributes are laid over the finished range
 * at the end. The list of open fields is shared in the same way, which lets a field begin in one
 * paragraph and end in a later one. Closing a field can therefore move or shorten text that is
 * already written, and the start offsets are corrected for it.
 */
#include "interchange/docx/TQDXITextReaders.h"

#include "interchange/docx/TQDXIDrawingReaders.h"
#include "interchange/docx/TQDXISectionReaders.h"
#include "interchange/docx/TQDXITableReaders.h"

#include "model/strings/TQAttributeExtraction.h"

#include "shaping/TQFontManager.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQListLevel.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/encoding/TQEncodingNumbers.h"
#include "base/encoding/TQTextEncodingConverters.h"
#include "base/unicode/TQUDB.h"

#include "base/xml/TQXMLParserImp.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace kavrit {

namespace {

// Wrappers of paragraphs and tables in a body, a note or a cell, read as if absent.
bool isTransparentInText(const QString& name) {
    // "w:del" and "w:moveFrom" are not in the set, so the caller skips them with their contents,
    // and deleted or moved-away paragraphs stay out of the text.
    static const QSet<QString> names = {
        QStringLiteral("w:sdt"), QStringLiteral("w:sdtContent"), QStringLiteral("w:customXml"),
        QStringLiteral("w:ins"), QStringLiteral("w:moveTo"),     QStringLiteral("w:smartTag"),
    };
    return names.contains(name);
}

// Code units to which the model gives a meaning of its own. Left in document text, they would be
// taken for structure, such as an object or the end of the text.
bool isModelCharacter(char16_t c) {
    return c == TQEndOfTextCharacter || c == TQAlternateEndOfTextCharacter ||
           c == TQSecondAlternateEndOfTextCharacter || c == TQGraphicObjectCharacter || (c >= 0xF300 && c <= 0xF302) ||
           (c >= 0xF400 && c <= 0xF41F) || (c >= 0xF500 && c <= 0xF503) || (c >= 0xF600 && c <= 0xF8FF);
}

}  // namespace

// ---- TQDXITextElementReader

QString TQDXITextElementReader::sanitizedText(const QString& text) {
    // The first test is a shortcut for ordinary text. It holds only while no model character lies
    // from U+0020 to U+F2FF; one added there must be tested here as well.
    const auto kept = [](char16_t u) {
        // Most characters stand between the controls and the model's own characters.
        if (u >= 0x20 && u < 0xF300) return u != 0x2029;
        // Carriage return and line feed count as not kept so that the search below stops at them;
        // the copying loop then writes spaces in their place.
        return !(u == u'\r' || u == u'\n' || (u < 0x20 && u != u'\t') || isModelCharacter(u));
    };
    // Most texts keep every character: they are shared as they are.
    const auto first = std::find_if_not(text.begin(), text.end(), [&](QChar c) { return kept(c.unicode()); });
    if (first == text.end()) return text;
    QString out;
    out.reserve(text.size());
    out.append(text.constData(), first - text.begin());
    // For "a", line feed, "b", the search stops at index 1, "a" is copied whole, and the loop adds
    // a space and "b". Other unwanted units, such as U+0007, vanish without a space.
    for (auto it = first; it != text.end(); ++it) {
        const char16_t u = it->unicode();
        if (u == u'\r' || u == u'\n' || u == 0x2029)
            out += u' ';
        else if (kept(u))
            out += *it;
    }
    return out;
}

// One reader serves two kinds of target, and each attach clears the other pointer, so a reused
// reader cannot write to the target of an earlier element.
void TQDXITextElementReader::attachToParser(TQXMLParser& parser, AttributedString& output) {
    output_ = &output;
    characters_ = nullptr;
    parser.setDelegate(this);
}

void TQDXITextElementReader::attachToParser(TQXMLParser& parser, QString& characters) {
    output_ = nullptr;
    characters_ = &characters;
    parser.setDelegate(this);
}

bool TQDXITextElementReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString&,
                                                                const TQXMLAttributeList&) {
    TQDXIDummyReader::shared().attachToParser(parser);
    return true;
}

// The characters of one element may arrive in several calls, so each piece is sanitized and
// appended by itself.
bool TQDXITextElementReader::parserFoundCharacters(TQXMLParser&, const QString& string) {
    const QString text = sanitizedText(string);
    if (text.isEmpty()) return true;
    if (characters_)
        characters_->append(text);
    else if (output_)
        output_->appendAttributedString(AttributedString(text));
    return true;
}

// ---- TQDXIRubyBaseReader

// "w:ruby": the text of its base runs ("w:rubyBase"), the guide above them ("w:rt") left out.
class TQDXIRubyBaseReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    // The reader is reused for the rubies of later runs, so the flag must start out false each
    // time.
    void attachToParser(TQXMLParser& parser, AttributedString& output) {
        output_ = &output;
        inBase_ = false;
        parser.setDelegate(this);
    }
    // A "w:r" inside the base attaches nothing, so this reader stays the delegate and receives the
    // run's "w:t". The run's own "w:rPr" is skipped: the base text takes the attributes of the run
    // around the ruby. "w:rt" is skipped as a whole, so its text elements never arrive here.
    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList&) override {
        if (TQDXIIsName(name, u"w:rubyBase")) {
            inBase_ = true;
        } else if (inBase_ && TQDXIIsName(name, u"w:t")) {
            textReader_.attachToParser(parser, *output_);
        } else if (!(inBase_ && TQDXIIsName(name, u"w:r"))) {
            TQDXIDummyReader::shared().attachToParser(parser);
        }
        return true;
    }
    bool parserDidEndElement(TQXMLParser&, const QString& name) override {
        if (TQDXIIsName(name, u"w:rubyBase")) inBase_ = false;
        return true;
    }

private:
    TQDXITextElementReader textReader_{context_};
    AttributedString* output_ = nullptr;
    bool inBase_ = false;
};

// ---- TQDXIRunReader

TQDXIRunReader::TQDXIRunReader(TQDXIBuilderContext& context) : TQDXIReader(context) {}

// Defined here because the ruby reader is a complete type only in this file, and the pointer that
// owns it needs that to destroy it.
TQDXIRunReader::~TQDXIRunReader() = default;

// Characters gather in pending_ and reach the output when something else has to follow them or the
// run ends. The found field start is not cleared here, since the paragraph reader takes it after
// each run.
void TQDXIRunReader::attachToParser(TQXMLParser& parser, AttributedString& output, TQDXIFieldMarkers& fields) {
    output_ = &output;
    fields_ = &fields;
    runStart_ = output.length();
    pending_.clear();
    symbolFonts_.clear();
    if (attributesReader_) attributesReader_->clear();
    parser.setDelegate(this);
}

// Takes the text as it is. Characters from the document must be sanitized before they come here;
// marks made by this reader, such as the page number character, must not be.
void TQDXIRunReader::append(const QString& text) { pending_.append(text); }

// Has to run before anything is written straight to the output, or the waiting characters would
// land behind what followed them. They go in without attributes, which finish() adds over the
// whole run.
void TQDXIRunReader::appendPending() {
    if (pending_.isEmpty()) return;
    output_->appendRuns(pending_, {{nullptr, std::uint64_t(pending_.size())}});
    pending_.clear();
}

// A reference to a note that the context does not know is logged and leaves no mark in the text.
void TQDXIRunReader::appendNote(const TQXMLAttributeList& attributes, bool endnote) {
    const QString identifier = TQDXIAttribute(attributes, QStringLiteral("w:id")).value_or(QString());
    Ref<const AttributedString> text =
        endnote ? context_.endnoteTextForID(identifier) : context_.footnoteTextForID(identifier);
    if (!text) {
        TQLog_imp(1, QStringLiteral("DOCX: no %1 \"%2\""),
                  endnote ? QStringLiteral("endnote") : QStringLiteral("footnote"), identifier);
        return;
    }
    // The space that follows the reference mark in the note (a note of a single space keeps it).
    if (text->length() >= 3 && TQUDBIsWhitespace(text->unitAtIndex(0))) {
        // The text is const here, so the space is deleted from a copy. A space, one letter and the
        // closing character make 3 units and lose the space; a single space and the closing
        // character make 2 and stay.
        auto trimmed = makeRef<AttributedString>(*text);
        trimmed->deleteCharactersInRange(Range{0, 1});
        text = trimmed;
    }
    const Ref<TQNoteStream> stream = endnote ? context_.endnoteStream() : context_.footnoteStream();
    const Ref<TQNote> note = TQNote::noteWithTextStream(*text, stream);
    appendPending();
    output_->appendAttributedString(*note->modelString(*Dictionary::make()));
}

void TQDXIRunReader::appendSymbol(const TQXMLAttributeList& attributes) {
    bool ok = false;
    // A missing attribute becomes an empty string, which fails to parse and ends the call.
    // Surrogates are refused because the code becomes a single UTF-16 unit, and half a pair is no
    // character.
    const uint code = TQDXIAttribute(attributes, QStringLiteral("w:char")).value_or(QString()).toUInt(&ok, 16);
    if (!ok || code == 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
    const QString font = TQDXIAttribute(attributes, QStringLiteral("w:font")).value_or(QString());
    // Symbol's characters are written as their bytes, or their bytes in U+F000 to U+F0FF.
    if (font.compare(u"Symbol", Qt::CaseInsensitive) == 0 && (code <= 0xFF || (code >= 0xF000 && code <= 0xF0FF))) {
        // "F061" gives the byte 0x61, which the Symbol encoding maps to U+03B1, the Greek alpha.
        // The result is an ordinary Unicode character, so no font is recorded for it. If the
        // conversion fails, the code below keeps the original code together with its font.
        const auto byte = static_cast<std::uint8_t>(code & 0xFF);
        char16_t converted = 0;
        if (TQConvertFrom8BitToUnicode(TQEncodingNumber::Symbol, &byte, 1, &converted, 1) == 1 && converted != 0) {
            append(TQDXITextElementReader::sanitizedText(QString(QChar(converted))));
            return;
        }
    }
    const QString text = TQDXITextElementReader::sanitizedText(QString(QChar(char16_t(code))));
    if (text.isEmpty()) return;
    // end() must be read before the append: it is then the offset that the character is about to
    // take.
    if (!font.isEmpty()) symbolFonts_.emplace_back(end(), font);
    append(text);
}

bool TQDXIRunReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                        const TQXMLAttributeList& attributes) {
    if (TQDXIIsName(name, u"w:rPr")) {
        // The properties are only read here. They are resolved in finish(), when the paragraph
        // passes in its character style.
        if (!attributesReader_) attributesReader_ = std::make_unique<TQDXIRunAttributesReader>(context_);
        attributesReader_->attachToParser(parser, attributes);
        return true;
    }
    // An instruction is text of its field while one is open.
    if (TQDXIIsName(name, u"w:t") || (TQDXIIsName(name, u"w:instrText") && !fields_->empty())) {
        if (!textReader_) textReader_ = std::make_unique<TQDXITextElementReader>(context_);
        textReader_->attachToParser(parser, pending_);
        return true;
    }
    if (TQDXIIsName(name, u"w:drawing")) {
        if (!drawingReader_) drawingReader_ = std::make_unique<TQDXIDrawingReader>(context_);
        drawingReader_->attachToParser(parser, attributes);
        return true;
    }
    if (TQDXIIsName(name, u"w:pict")) {
        if (!pictReader_) pictReader_ = std::make_unique<TQDXIPictReader>(context_);
        pictReader_->attachToParser(parser, attributes);
        return true;
    }
    if (TQDXIIsName(name, u"w:ruby")) {
        if (!rubyReader_) rubyReader_ = std::make_unique<TQDXIRubyBaseReader>(context_);
        // The ruby reader writes to the output and not to pending_, so the text before the ruby
        // has to go first.
        appendPending();
        rubyReader_->attachToParser(parser, *output_);
        return true;
    }
    if (TQDXIIsName(name, u"mc:AlternateContent")) {
        if (!alternateContentReader_) alternateContentReader_ = TQDXIAlternateContentReader::drawingReader(context_);
        alternateContentReader_->attachToParser(parser, attributes);
        return true;
    }
    // The elements handled below say all they have to say in their attributes, so the dummy reader
    // can take their contents before the name is examined. Elements unknown here are skipped by
    // the same call.
    TQDXIDummyReader::shared().attachToParser(parser);
    if (TQDXIIsName(name, u"w:fldChar")) {
        // The field markers work on the output itself, so characters still waiting would end up on
        // the wrong side of the marker.
        appendPending();
        const std::optional<QString> type = TQDXIAttribute(attributes, QStringLiteral("w:fldCharType"));
        if (type == QStringLiteral("begin")) {
            fields_->begin(*output_);
        } else if (type == QStringLiteral("separate")) {
            fields_->separate(*output_);
        } else if (type == QStringLiteral("end")) {
            if (const std::optional<std::uint64_t> start = fields_->end(*output_)) {
                // A field begun in an earlier run keeps its element's own attributes; one begun in
                // this run is the run's, as the characters before it are.
                if (*start < runStart_) runStart_ = output_->length();
                // Several fields may end in one run, and the earliest start counts: with starts at
                // 40 and then 12, the paragraph learns of 12.
                fieldStart_ = fieldStart_ ? std::min(*fieldStart_, *start) : *start;
            }
        }
    } else if (TQDXIIsName(name, u"w:tab") || TQDXIIsName(name, u"w:ptab")) {
        // A positional tab (of headers and footers mostly) stands as a tab.
        append(QStringLiteral("\t"));
    } else if (TQDXIIsName(name, u"w:br")) {
        // A break without a type, or with one not named here, becomes a line separator. The form
        // feed of a page break matters later: at the start of a list item, the paragraph reader's
        // finish() splits it off.
        const std::optional<QString> type = TQDXIAttribute(attributes, QStringLiteral("w:type"));
        append(QString(QChar(type == QStringLiteral("column") ? TQColumnBreakCharacter
                             : type == QStringLiteral("page") ? char16_t(0x000C)
                                                              : char16_t(0x2028))));
    } else if (TQDXIIsName(name, u"w:cr")) {
        // A line separator is used because a carriage return ends a paragraph in the model text.
        append(QString(QChar(char16_t(0x2028))));
    } else if (TQDXIIsName(name, u"w:noBreakHyphen")) {
        append(QString(QChar(char16_t(0x2011))));
    } else if (TQDXIIsName(name, u"w:softHyphen")) {
        append(QString(QChar(char16_t(0x00AD))));
    } else if (TQDXIIsName(name, u"w:sym")) {
        appendSymbol(attributes);
    } else if (TQDXIIsName(name, u"w:pgNum")) {
        // The page number of the older headers, as a "PAGE" field gives it.
        append(QString(QChar(TQPageNumberCharacter)));
    } else if (TQDXIIsName(name, u"w:footnoteReference") || TQDXIIsName(name, u"w:endnoteReference")) {
        appendNote(attributes, TQDXIIsName(name, u"w:endnoteReference"));
    }
    return true;
}

// Drawings and pictures are complete only at their end tag, so their objects are fetched here. The
// run is the delegate again by then.
bool TQDXIRunReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (TQDXIIsName(name, u"w:drawing") && drawingReader_)
        appendObject(drawingReader_->makeObject());
    else if (TQDXIIsName(name, u"w:pict") && pictReader_)
        appendObject(pictReader_->makeObject());
    else if (TQDXIIsName(name, u"mc:AlternateContent") && alternateContentReader_)
        appendObject(alternateContentReader_->drawing());
    return true;
}

// An object that is null or not an attributed string adds nothing, so a drawing that could not be
// built leaves no trace in the text.
void TQDXIRunReader::appendObject(const ObjectRef& object) {
    if (const auto* text = objectCast<const AttributedString>(object.get())) {
        appendPending();
        output_->appendAttributedString(*text);
    }
}

// Clears the value as it hands it over; otherwise the next run would report the same field again
// and pull a later paragraph back to it.
std::optional<std::uint64_t> TQDXIRunReader::takeFieldStart() { return std::exchange(fieldStart_, std::nullopt); }

void TQDXIRunReader::finish(const ObjectRef& characterStyle) {
    // A run may be empty at this point even if it had elements: a field begun earlier and closed
    // here moves runStart_ to the end of the output.
    if (!output_ || end() <= runStart_) return;
    const ObjectRef read = attributesReader_ ? attributesReader_->makeObject() : nullptr;
    const auto* readAttributes = objectCast<const Dictionary>(read.get());
    const Ref<const Dictionary> attributes = resolvedAttributes(readAttributes, characterStyle);
    if (output_->length() == runStart_) {
        // Characters alone: appended with the attributes, as adding them over the characters would.
        output_->appendRuns(pending_, {{attributes, std::uint64_t(pending_.size())}});
        pending_.clear();
    } else {
        appendPending();
        // The range covers everything the run wrote, so note marks, drawings and ruby text get the
        // run's attributes too.
        output_->addAttributesRange(*attributes, Range{runStart_, output_->length() - runStart_});
    }
    // Symbol fonts come after the run's attributes because they replace the main font for a single
    // character. The bounds pass over offsets that a field closed in this run has left behind. A
    // font that the manager does not find leaves the character in the run's font.
    for (const auto& [offset, name] : symbolFonts_)
        if (offset >= runStart_ && offset < output_->length())
            if (Ref<const TQCharacterFont> font = TQFontManager::fontManager().getCharacterFontWithDOCXFontName(name))
                output_->addAttributesRange(Dictionary{{kCharacterMainFontKey, font}}, Range{offset, 1});
}

// Keeps the last few results, since neighbouring runs often have equal properties. The read
// properties and the style are compared, the context's defaults are not, so entries hold only
// while those defaults stay the same during this reader's life.
Ref<const Dictionary> TQDXIRunReader::resolvedAttributes(const Dictionary* read, const ObjectRef& characterStyle) {
    const auto same = [&](const Resolved& r) {
        return r.attributes && r.characterStyle == characterStyle &&
               (read ? r.read && read->isEqual(*r.read) : !r.read);
    };
    for (const Resolved& r : resolved_)
        if (same(r)) return r.attributes;
    // The style is written into this dictionary, so the context must give one that the caller may
    // change.
    Ref<Dictionary> base = context_.defaultCharacterAttributes();
    if (characterStyle) base->setObjectForKey(characterStyle, kCharacterStyleKey);
    const Ref<Dictionary> attributes = TQDXIRunAttributesReader::resolveReadAttributes(read, base.get());
    TQDXIRunAttributesReader::applyComplexScriptFont(read, *attributes, context_);
    // The entry keeps the read dictionary itself as its key, so that dictionary must not change
    // afterwards. The slots are filled in a circle, and the oldest entry is overwritten first.
    resolved_[nextResolved_] = {Ref<const Dictionary>(read), characterStyle, attributes};
    nextResolved_ = (nextResolved_ + 1) % resolved_.size();
    return attributes;
}

// ---- TQDXIParagraphReader

TQDXIParagraphReader::TQDXIParagraphReader(TQDXIBuilderContext& context, Sections sections)
    : TQDXIReader(context), sections_(sections) {}

TQDXIParagraphReader::~TQDXIParagraphReader() = default;

// For a wrapper no reader is attached, so the paragraph reader stays the delegate and gets the
// runs inside as its own children. "w:del" is not listed, which keeps deleted runs out of the
// text.
bool TQDXIParagraphReader::isRunWrapper(const QString& name) {
    static const QSet<QString> names = {
        QStringLiteral("w:ins"),        QStringLiteral("w:moveTo"),   QStringLiteral("w:sdt"),
        QStringLiteral("w:sdtContent"), QStringLiteral("w:smartTag"), QStringLiteral("w:customXml"),
        QStringLiteral("w:dir"),        QStringLiteral("w:bdo"),
    };
    return names.contains(name);
}

bool TQDXIParagraphReader::endsSection() const {
    return sections_ == Sections::Read && attributesReader_ && attributesReader_->endsSection();
}

// Makes the reader at its first use. The character style is set at every use, because the same
// reader serves later paragraphs with other styles.
template <class Reader>
Reader& TQDXIParagraphReader::inlineReader(std::unique_ptr<Reader>& slot) {
    if (!slot) slot = std::make_unique<Reader>(context_);
    slot->setCharacterStyle(paragraphAttributesReader().characterStyle());
    return *slot;
}

// The reader is made even for a paragraph without "w:pPr", so finish() can ask it for attributes
// in every case.
TQDXIParagraphAttributesReader& TQDXIParagraphReader::paragraphAttributesReader() {
    if (!attributesReader_)
        attributesReader_ = std::make_unique<TQDXIParagraphAttributesReader>(
            context_, TQDXIParagraphAttributesReader::Base::ContextDefaults);
    return *attributesReader_;
}

// The attributes go back to the defaults here and not at "w:pPr", since a paragraph without that
// element would otherwise inherit those of the one before it.
void TQDXIParagraphReader::attachToParser(TQXMLParser& parser, AttributedString& output, TQDXIFieldMarkers& fields) {
    output_ = &output;
    fields_ = &fields;
    paragraphAttributesReader().clearWithBase(context_.defaultParagraphAttributes().get());
    start_ = output.length();
    parser.setDelegate(this);
}

bool TQDXIParagraphReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                              const TQXMLAttributeList& attributes) {
    if (TQDXIIsName(name, u"w:pPr")) {
        paragraphAttributesReader().attachToParser(parser, attributes);
    } else if (TQDXIIsName(name, u"w:r")) {
        if (!runReader_) runReader_ = std::make_unique<TQDXIRunReader>(context_);
        runReader_->attachToParser(parser, *output_, *fields_);
    } else if (TQDXIIsName(name, u"w:fldSimple")) {
        inlineReader(simpleFieldReader_).attachToParser(parser, attributes);
    } else if (TQDXIIsName(name, u"w:hyperlink")) {
        inlineReader(hyperlinkReader_).attachToParser(parser, attributes);
    } else if (!isRunWrapper(name)) {
        TQDXIDummyReader::shared().attachToParser(parser);
    }
    return true;
}

// The paragraph's own setting wins even when it is false: a paragraph that turns the break off
// stays on the page although its style asks for one.
bool TQDXIParagraphReader::startsPage() {
    TQDXIParagraphAttributesReader& reader = paragraphAttributesReader();
    if (const std::optional<bool> own = reader.pageBreakBefore()) return *own;
    const Object* style = reader.paragraphAttributes()->rawObjectForKey(xml_paragraph_style);
    return style && context_.pageBreakBeforeOfParagraphStyle(*style).value_or(false);
}

bool TQDXIParagraphReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    ObjectRef inserted;
    // The properties come before the runs, so the output still ends at start_ here. The break is
    // appended without moving start_, which lets finish() count it among the breaks that open the
    // paragraph. If the unit before start_ is already a form feed, no second one is added.
    if (TQDXIIsName(name, u"w:pPr") && sections_ == Sections::Read && startsPage()) {
        // A page break opens a paragraph of the body that starts a page, unless it is the first
        // or a page break ends the text before it.
        if (start_ > 0 && start_ == output_->length() && output_->unitAtIndex(start_ - 1) != char16_t(0x000C) &&
            output_->unitAtIndex(start_ - 1) != TQPageStyleBreakCharacter)
            output_->appendAttributedString(
                AttributedString(QString(QChar(char16_t(0x000C))), paragraphAttributesReader().terminatorAttributes()));
    } else if (TQDXIIsName(name, u"w:r") && runReader_) {
        // finish() has to come first: it writes the waiting characters and uses the run's start,
        // after which the field's start can move the paragraph's.
        runReader_->finish(paragraphAttributesReader().characterStyle());
        // A field begun in an earlier paragraph took the breaks since: the paragraph starts there.
        if (const std::optional<std::uint64_t> fieldStart = runReader_->takeFieldStart())
            start_ = std::min(start_, *fieldStart);
    } else if (TQDXIIsName(name, u"w:fldSimple") && simpleFieldReader_) {
        inserted = simpleFieldReader_->makeObject();
    } else if (TQDXIIsName(name, u"w:hyperlink") && hyperlinkReader_) {
        inserted = hyperlinkReader_->makeObject();
    }
    if (const auto* text = objectCast<const AttributedString>(inserted.get())) output_->appendAttributedString(*text);
    return true;
}

void TQDXIParagraphReader::finish(TQDXIListIndexes& indexes) {
    TQDXIParagraphAttributesReader& reader = paragraphAttributesReader();
    // Closing a field can shorten the output to less than the offset noted at the paragraph's
    // start.
    start_ = std::min(start_, output_->length());
    // A paragraph that ends a section closes with the page break character in place of a carriage
    // return. terminateSection() looks for it when the next section goes on in the same page
    // range.
    const char16_t terminator = endsSection() ? TQPageStyleBreakCharacter : u'\r';
    output_->appendAttributedString(AttributedString(QString(QChar(terminator)), reader.terminatorAttributes()));
    Ref<const Dictionary> attributes = reader.paragraphAttributes();
    QString numberingID = reader.numberingID();
    // A paragraph without numbering of its own has its style's.
    if (!reader.hasNumbering())
        if (const Object* style = attributes->rawObjectForKey(xml_paragraph_style))
            if (const std::optional<TQDXIStyleNumbering> numbering = context_.numberingOfParagraphStyle(*style))
                if (Ref<const Dictionary> list = context_.listAttributesForNumberingID(numbering->numberingID)) {
                    // The level is set after the list's entries, so the one from the style's
                    // numbering stands. The numbering's identifier is taken over as well, because
                    // the item's number is looked up with it below.
                    auto withList = makeRef<Dictionary>(*attributes);
                    withList->addEntriesFromDictionary(*list);
                    withList->setObjectForKey(ObjectRef(TQListLevel::listLevelWithValue(numbering->level)), kListLevel);
                    attributes = withList;
                    numberingID = numbering->numberingID;
                }
    // Page breaks that open the paragraph (as before a heading on a page of its own) end
    // paragraphs of their own, which the list item leaves out.
    std::uint64_t breaks = 0;
    // The "+ 1" keeps the last unit, the terminator, out of the count. Two form feeds, "A" and a
    // terminator give 2 breaks; a form feed and a terminator give 1, and the terminator remains
    // for the item.
    while (start_ + breaks + 1 < output_->length() && output_->unitAtIndex(start_ + breaks) == char16_t(0x000C))
        ++breaks;
    if (const auto* level = attributes->valueForKey<TQListLevel>(kListLevel)) {
        // The split-off breaks carry no list attributes, so they interrupt the count just as a
        // paragraph outside a list does.
        if (breaks > 0) indexes.fill(0);
        // The clamp keeps an odd level from reaching outside the counters. An item also restarts
        // the deeper levels: levels 1, 2, 2, 1, 2 get the indexes 0, 0, 1, 1, 0.
        const auto counter = static_cast<std::size_t>(std::clamp<std::int32_t>(level->value(), 0, 9));
        const std::int64_t index = indexes[counter]++;
        std::fill(indexes.begin() + static_cast<std::ptrdiff_t>(counter) + 1, indexes.end(), 0);
        // The layout shows the start plus the index: a list the document goes on counting after
        // other paragraphs, or starts elsewhere than 1, starts its level where the number is.
        if (const std::optional<std::int64_t> number = context_.numberOfListItem(numberingID, level->value());
            number && *number - index != 1) {
            // An item numbered 5 at index 0 stores the start 5, and the next one, 6 at index 1,
            // stores 5 again. Number 3 at index 2 gives 1, the ordinary start, and nothing is
            // stored.
            auto started = makeRef<Dictionary>(*attributes);
            started->setObjectForKey(Number::withInt(*number - index),
                                     allListStartAtKeys()[static_cast<std::size_t>(level->value() - 1)]);
            attributes = started;
        }
    } else {
        // A paragraph outside a list ends the counting on all levels. Its opening breaks stay part
        // of it, so they are not split off below.
        indexes.fill(0);
        breaks = 0;
    }
    if (breaks > 0) {
        // With start_ at 200 and 2 breaks, units 200 and 201 get the attributes without the list
        // keys, and the item itself starts at 202.
        auto unlisted = makeRef<Dictionary>(*attributes);
        for (const QString& key : allListAttributeKeys(true)) unlisted->removeObjectForKey(key);
        output_->addAttributesRange(*unlisted, Range{start_, breaks});
        start_ += breaks;
    }
    output_->addAttributesRange(*attributes, Range{start_, output_->length() - start_});
}

// ---- TQDXIStringReader

TQDXIStringReader::TQDXIStringReader(TQDXIBuilderContext& context, Sections sections)
    : TQDXIObjectReader(context), sections_(sections) {}

TQDXIStringReader::~TQDXIStringReader() = default;

std::unique_ptr<TQDXIStringReader> TQDXIStringReader::stringReader(TQDXIBuilderContext& context) {
    return std::make_unique<TQDXIStringReader>(context, Sections::Ignored);
}

// The reader can be used for one text after another, so open fields, list counts and section marks
// of the previous text have to go.
void TQDXIStringReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList&) {
    output_ = AttributedString::make();
    fields_.clear();
    paragraphCount_ = 0;
    lastSectionEnd_ = 0;
    lastPageAttributes_ = nullptr;
    listIndexes_.fill(0);
    if (bodySectionReader_) bodySectionReader_->clear();
    parser.setDelegate(this);
}

bool TQDXIStringReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                           const TQXMLAttributeList& attributes) {
    if (TQDXIIsName(name, u"w:p")) {
        if (!paragraphReader_)
            paragraphReader_ = std::make_unique<TQDXIParagraphReader>(
                context_, sections_ == Sections::Read ? TQDXIParagraphReader::Sections::Read
                                                      : TQDXIParagraphReader::Sections::Ignored);
        paragraphReader_->attachToParser(parser, *output_, fields_);
        return true;
    }
    if (TQDXIIsName(name, u"w:tbl")) {
        if (!tableReader_) tableReader_ = std::make_unique<TQDXITableReader>(context_);
        tableReader_->attachToParser(parser, *output_);
        return true;
    }
    // A "w:sectPr" that stands directly in the body describes the last section. It is only read
    // here and applied in makeObject(); those inside "w:pPr" go to the paragraph's reader.
    if (TQDXIIsName(name, u"w:sectPr") && sections_ == Sections::Read) {
        if (!bodySectionReader_) bodySectionReader_ = std::make_unique<TQDXISectionAttributesReader>(context_);
        bodySectionReader_->attachToParser(parser);
        return true;
    }
    // Asked after the common elements and before anything is skipped, so it sees only what the
    // tests above did not take.
    if (readOwnChild(parser, name, attributes)) return true;
    if (!isTransparentInText(name)) TQDXIDummyReader::shared().attachToParser(parser);
    return true;
}

bool TQDXIStringReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (TQDXIIsName(name, u"w:p") && paragraphReader_) {
        // finish() writes the terminator, which must be in place before the section is closed,
        // because the section's range runs to the end of the output. The list counts are handed
        // from paragraph to paragraph; a table between two items leaves them as they are.
        paragraphReader_->finish(listIndexes_);
        ++paragraphCount_;
        if (paragraphReader_->endsSection())
            terminateSection(*output_, paragraphReader_->paragraphAttributesReader().sectionReader());
    } else if (TQDXIIsName(name, u"w:tbl") && tableReader_) {
        tableReader_->finish();
    }
    return true;
}

void TQDXIStringReader::terminateSection(AttributedString& text, const TQDXISectionAttributesReader& section) {
    const std::uint64_t length = text.length();
    // A field closed since the last section may have shortened the text to less than the old mark.
    lastSectionEnd_ = std::min(lastSectionEnd_, length);
    Ref<const Dictionary> page;
    if (section.continuesPageRange() && lastSectionEnd_ > 0) {
        // The previous section ends with a section break and its page range goes on.
        const Range breakRange{lastSectionEnd_ - 1, 1};
        // One unit replaces one unit, so the length taken above stays right. If the first section
        // ends at 300 and the second at 450, unit 299 becomes a section break and units 300 to 449
        // get the page attributes found at 299.
        if (text.unitAtIndex(breakRange.location) == TQPageStyleBreakCharacter)
            text.replaceCharactersInRangeWithString(breakRange, QString(QChar(TQSectionBreakCharacter)));
        Ref<Dictionary> extracted = dictionaryByExtractingPageAttributes(*text.attributesAtIndex(breakRange.location));
        if (extracted->count() > 0) page = extracted;
    }
    // Reached when the section starts a page range of its own, when it is the first, or when the
    // previous section's last character carries no page attributes.
    if (!page) page = section.pageAttributes(lastPageAttributes_.get());
    const Range range{lastSectionEnd_, length - lastSectionEnd_};
    // The page's and then the section's attributes, in one pass over the section's runs.
    Dictionary both(*page);
    // Where both hold the same key, the section's value replaces the page's.
    both.addEntriesFromDictionary(*section.sectionAttributes());
    text.addAttributesRange(both, range);
    lastSectionEnd_ = length;
    lastPageAttributes_ = page;
}

// Meant to be called once for each attach: closing the last section moves lastSectionEnd_ to the
// end, so a second call would find an empty section and leave it without attributes.
ObjectRef TQDXIStringReader::makeObject() {
    fields_.removeUnclosed(*output_);
    auto text = makeRef<AttributedString>(*output_);
    if (text->length() > 0) {
        // Paragraphs and tables both end with a terminator, so the last unit is one that the
        // end-of-text character can replace. An empty text gets that character with the default
        // attributes instead.
        text->replaceCharactersInRangeWithString(Range{text->length() - 1, 1}, QString(QChar(TQEndOfTextCharacter)));
    } else {
        Ref<Dictionary> attributes = context_.defaultCharacterAttributes();
        attributes->addEntriesFromDictionary(*context_.defaultParagraphAttributes());
        text->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter)), attributes));
    }
    if (sections_ == Sections::Read) {
        // The body's last section: its own properties, or the defaults.
        if (!bodySectionReader_) bodySectionReader_ = std::make_unique<TQDXISectionAttributesReader>(context_);
        // Done after the end-of-text character is in place, so that this character lies inside the
        // last section too.
        terminateSection(*text, *bodySectionReader_);
        // The bounds are 72 and 14400 points. If either side is outside them, the whole size falls
        // back to 612 by 792 points, which is 8.5 by 11 inches.
        const Size size = bodySectionReader_->pageSize();
        // Pages between an inch and 200 inches a side.
        pageSize_ = size.width >= 72 && size.width <= 14400 && size.height >= 72 && size.height <= 14400
                        ? size
                        : Size{612, 792};
    }
    return text;
}

// ---- TQDXIDocumentReader

TQDXIDocumentReader::~TQDXIDocumentReader() = default;

bool TQDXIDocumentReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                             const TQXMLAttributeList& attributes) {
    if (TQDXIIsName(name, u"w:document")) {
        // Nothing is attached for the root, so this reader also receives its children. A "w:body"
        // that comes without the root before it is skipped.
        inDocument_ = true;
    } else if (TQDXIIsName(name, u"w:body") && inDocument_) {
        stringReader_ = std::make_unique<TQDXIStringReader>(context_, TQDXIStringReader::Sections::Read);
        stringReader_->attachToParser(parser, attributes);
    } else {
        TQDXIDummyReader::shared().attachToParser(parser);
    }
    return true;
}

bool TQDXIDocumentReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (TQDXIIsName(name, u"w:body") && stringReader_) {
        // makeObject() must come before pageSize(), since it works out the page size while closing
        // the last section.
        documentString_ = refCast<const AttributedString>(stringReader_->makeObject());
        pageSize_ = stringReader_->pageSize();
    }
    return true;
}

}  // namespace kavrit
