#include "interchange/docx/TQDXITextReaders.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/styles/TQListLevel.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include "base/xml/TQXMLParserImp.h"

#include <QSet>

namespace kavrit {

namespace {

// Wrappers of runs inside a paragraph, read as if absent.
bool isTransparentInParagraph(const QString& name) {
    static const QSet<QString> names = {
        QStringLiteral("w:ins"),        QStringLiteral("w:moveTo"),    QStringLiteral("w:sdt"),
        QStringLiteral("w:sdtContent"), QStringLiteral("w:smartTag"),  QStringLiteral("w:customXml"),
        QStringLiteral("w:hyperlink"),  QStringLiteral("w:fldSimple"), QStringLiteral("w:dir"),
        QStringLiteral("w:bdo"),
    };
    return names.contains(name);
}

// Wrappers of paragraphs in a body, a note or a cell, read as if absent (tables among them until
// they are read).
bool isTransparentInText(const QString& name) {
    static const QSet<QString> names = {
        QStringLiteral("w:sdt"), QStringLiteral("w:sdtContent"), QStringLiteral("w:customXml"),
        QStringLiteral("w:ins"), QStringLiteral("w:moveTo"),     QStringLiteral("w:tbl"),
        QStringLiteral("w:tr"),  QStringLiteral("w:tc"),
    };
    return names.contains(name);
}

bool isModelCharacter(char16_t c) {
    return c == TQEndOfTextCharacter || c == TQAlternateEndOfTextCharacter ||
           c == TQSecondAlternateEndOfTextCharacter || c == TQGraphicObjectCharacter || (c >= 0xF300 && c <= 0xF302) ||
           (c >= 0xF400 && c <= 0xF41F) || (c >= 0xF500 && c <= 0xF503) || (c >= 0xF600 && c <= 0xF8FF);
}

}  // namespace

// ---- TQDXITextElementReader

QString TQDXITextElementReader::sanitizedText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == 0x2029)
            out += u' ';
        else if ((u < 0x20 && u != u'\t') || isModelCharacter(u))
            continue;
        else
            out += c;
    }
    return out;
}

void TQDXITextElementReader::attachToParser(TQXMLParser& parser, AttributedString& output) {
    output_ = &output;
    parser.setDelegate(this);
}

bool TQDXITextElementReader::parserDidStartElementAttributes(TQXMLParser& parser, const QString&,
                                                             const Ref<const Dictionary>&) {
    TQDXIDummyReader::shared().attachToParser(parser);
    return true;
}

bool TQDXITextElementReader::parserFoundCharacters(TQXMLParser&, const QString& string) {
    const QString text = sanitizedText(string);
    if (output_ && !text.isEmpty()) output_->appendAttributedString(AttributedString(text));
    return true;
}

// ---- TQDXIRunReader

TQDXIRunReader::~TQDXIRunReader() = default;

void TQDXIRunReader::attachToParser(TQXMLParser& parser, AttributedString& output) {
    output_ = &output;
    runStart_ = output.length();
    if (attributesReader_) attributesReader_->clear();
    parser.setDelegate(this);
}

void TQDXIRunReader::append(const QString& text) { output_->appendAttributedString(AttributedString(text)); }

void TQDXIRunReader::appendNote(const Ref<const Dictionary>& attributes, bool endnote) {
    const QString identifier = TQDXIAttribute(attributes, QStringLiteral("w:id")).value_or(QString());
    Ref<const AttributedString> text =
        endnote ? context_.endnoteTextForID(identifier) : context_.footnoteTextForID(identifier);
    if (!text) {
        TQLog_imp(1, QStringLiteral("DOCX: no %1 \"%2\""),
                  endnote ? QStringLiteral("endnote") : QStringLiteral("footnote"), identifier);
        return;
    }
    // The space that follows the reference mark in the note (a note of a single space keeps it).
    if (text->length() >= 3 && TQUDBIsWhitespace(text->string().at(0).unicode())) {
        auto trimmed = makeRef<AttributedString>(*text);
        trimmed->deleteCharactersInRange(Range{0, 1});
        text = trimmed;
    }
    const Ref<TQNoteStream> stream = endnote ? context_.endnoteStream() : context_.footnoteStream();
    const Ref<TQNote> note = TQNote::noteWithTextStream(*text, stream);
    output_->appendAttributedString(*note->modelString(*Dictionary::make()));
}

bool TQDXIRunReader::parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                                     const Ref<const Dictionary>& attributes) {
    if (name == u"w:rPr") {
        if (!attributesReader_) attributesReader_ = std::make_unique<TQDXIRunAttributesReader>(context_);
        attributesReader_->attachToParser(parser, attributes);
        return true;
    }
    if (name == u"w:t") {
        if (!textReader_) textReader_ = std::make_unique<TQDXITextElementReader>(context_);
        textReader_->attachToParser(parser, *output_);
        return true;
    }
    TQDXIDummyReader::shared().attachToParser(parser);
    if (name == u"w:tab") {
        append(QStringLiteral("\t"));
    } else if (name == u"w:br") {
        const std::optional<QString> type = TQDXIAttribute(attributes, QStringLiteral("w:type"));
        append(QString(QChar(type == QStringLiteral("column") ? TQColumnBreakCharacter
                             : type == QStringLiteral("page") ? char16_t(0x000C)
                                                              : char16_t(0x2028))));
    } else if (name == u"w:cr") {
        append(QString(QChar(char16_t(0x2028))));
    } else if (name == u"w:noBreakHyphen") {
        append(QString(QChar(char16_t(0x2011))));
    } else if (name == u"w:softHyphen") {
        append(QString(QChar(char16_t(0x00AD))));
    } else if (name == u"w:footnoteReference" || name == u"w:endnoteReference") {
        appendNote(attributes, name == u"w:endnoteReference");
    }
    return true;
}

void TQDXIRunReader::finish(const ObjectRef& characterStyle) {
    if (!output_ || output_->length() <= runStart_) return;
    Ref<Dictionary> base = context_.defaultCharacterAttributes();
    if (characterStyle) base->setObjectForKey(characterStyle, kCharacterStyleKey);
    const ObjectRef read = attributesReader_ ? attributesReader_->makeObject() : nullptr;
    const Ref<Dictionary> attributes =
        TQDXIRunAttributesReader::resolveReadAttributes(objectCast<const Dictionary>(read.get()), base.get());
    output_->addAttributesRange(*attributes, Range{runStart_, output_->length() - runStart_});
}

// ---- TQDXIParagraphReader

TQDXIParagraphReader::~TQDXIParagraphReader() = default;

TQDXIParagraphAttributesReader& TQDXIParagraphReader::paragraphAttributesReader() {
    if (!attributesReader_)
        attributesReader_ = std::make_unique<TQDXIParagraphAttributesReader>(
            context_, TQDXIParagraphAttributesReader::Base::ContextDefaults);
    return *attributesReader_;
}

void TQDXIParagraphReader::attachToParser(TQXMLParser& parser, AttributedString& output) {
    output_ = &output;
    paragraphAttributesReader().clearWithBase(context_.defaultParagraphAttributes().get());
    start_ = output.length();
    parser.setDelegate(this);
}

bool TQDXIParagraphReader::parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                                           const Ref<const Dictionary>& attributes) {
    if (name == u"w:pPr") {
        paragraphAttributesReader().attachToParser(parser, attributes);
    } else if (name == u"w:r") {
        if (!runReader_) runReader_ = std::make_unique<TQDXIRunReader>(context_);
        runReader_->attachToParser(parser, *output_);
    } else if (!isTransparentInParagraph(name)) {
        TQDXIDummyReader::shared().attachToParser(parser);
    }
    return true;
}

bool TQDXIParagraphReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (name == u"w:r" && runReader_) runReader_->finish(paragraphAttributesReader().characterStyle());
    return true;
}

void TQDXIParagraphReader::finish() {
    TQDXIParagraphAttributesReader& reader = paragraphAttributesReader();
    output_->appendAttributedString(AttributedString(QStringLiteral("\r"), reader.terminatorAttributes()));
    Ref<const Dictionary> attributes = reader.paragraphAttributes();
    // A paragraph without numbering of its own has its style's.
    if (!reader.hasNumbering())
        if (const Object* style = attributes->rawObjectForKey(xml_paragraph_style))
            if (const std::optional<TQDXIStyleNumbering> numbering = context_.numberingOfParagraphStyle(*style))
                if (Ref<const Dictionary> list = context_.listAttributesForNumberingID(numbering->numberingID)) {
                    auto withList = makeRef<Dictionary>(*attributes);
                    withList->addEntriesFromDictionary(*list);
                    withList->setObjectForKey(ObjectRef(TQListLevel::listLevelWithValue(numbering->level)), kListLevel);
                    attributes = withList;
                }
    output_->addAttributesRange(*attributes, Range{start_, output_->length() - start_});
}

// ---- TQDXIStringReader

TQDXIStringReader::TQDXIStringReader(TQDXIBuilderContext& context, Sections sections)
    : TQDXIObjectReader(context), sections_(sections) {}

TQDXIStringReader::~TQDXIStringReader() = default;

void TQDXIStringReader::attachToParser(TQXMLParser& parser, const Ref<const Dictionary>&) {
    output_ = AttributedString::make();
    paragraphCount_ = 0;
    inSectionProperties_ = false;
    parser.setDelegate(this);
}

bool TQDXIStringReader::parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                                        const Ref<const Dictionary>& attributes) {
    if (inSectionProperties_) {
        // Of the body's last section properties only the page size is read until sections are.
        if (name == u"w:pgSz") {
            const double width = TQDXIAttributeNumber(attributes, QStringLiteral("w:w")) / 20;
            const double height = TQDXIAttributeNumber(attributes, QStringLiteral("w:h")) / 20;
            // Pages between an inch and 200 inches a side.
            if (width >= 72 && width <= 14400 && height >= 72 && height <= 14400) pageSize_ = Size{width, height};
        }
        TQDXIDummyReader::shared().attachToParser(parser);
        return true;
    }
    if (name == u"w:p") {
        if (!paragraphReader_) paragraphReader_ = std::make_unique<TQDXIParagraphReader>(context_);
        paragraphReader_->attachToParser(parser, *output_);
        return true;
    }
    if (name == u"w:sectPr" && sections_ == Sections::Read) {
        pageSize_ = Size{612, 792};
        inSectionProperties_ = true;
        return true;
    }
    if (!isTransparentInText(name)) TQDXIDummyReader::shared().attachToParser(parser);
    return true;
}

bool TQDXIStringReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (name == u"w:sectPr") {
        inSectionProperties_ = false;
    } else if (name == u"w:p" && paragraphReader_ && !inSectionProperties_) {
        paragraphReader_->finish();
        ++paragraphCount_;
    }
    return true;
}

ObjectRef TQDXIStringReader::makeObject() {
    auto text = makeRef<AttributedString>(*output_);
    if (text->length() > 0) {
        text->replaceCharactersInRangeWithString(Range{text->length() - 1, 1}, QString(QChar(TQEndOfTextCharacter)));
    } else {
        Ref<Dictionary> attributes = context_.defaultCharacterAttributes();
        attributes->addEntriesFromDictionary(*context_.defaultParagraphAttributes());
        text->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter)), attributes));
    }
    if (sections_ == Sections::Read) {
        // Until sections are read, the body is one section and page range of the defaults.
        Ref<Dictionary> frame = context_.defaultSectionAttributes();
        frame->addEntriesFromDictionary(*context_.defaultPageAttributes());
        text->addAttributesRange(*frame, Range{0, text->length()});
    }
    return text;
}

// ---- TQDXIDocumentReader

TQDXIDocumentReader::~TQDXIDocumentReader() = default;

bool TQDXIDocumentReader::parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                                          const Ref<const Dictionary>& attributes) {
    if (name == u"w:document") {
        inDocument_ = true;
    } else if (name == u"w:body" && inDocument_) {
        stringReader_ = std::make_unique<TQDXIStringReader>(context_, TQDXIStringReader::Sections::Read);
        stringReader_->attachToParser(parser, attributes);
    } else {
        TQDXIDummyReader::shared().attachToParser(parser);
    }
    return true;
}

bool TQDXIDocumentReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (name == u"w:body" && stringReader_) {
        documentString_ = refCast<const AttributedString>(stringReader_->makeObject());
        pageSize_ = stringReader_->pageSize();
    }
    return true;
}

}  // namespace kavrit
