/*
 * Turns the element events of a DOCX parse into dictionaries, strings, booleans and numbers.
 * Attaching a reader resets what it collected and makes it the parser's delegate. When a child
 * element starts, the dictionary reader passes the parser on to a sub-reader, or to the shared
 * dummy for a child it does not know; when the child ends, it takes the sub-reader's result and
 * files it under a key. A result therefore has to be collected before the same sub-reader is
 * attached again, since the sub-readers are reused.
 */
#include "interchange/docx/TQDXIReader.h"

#include "base/xml/TQXMLParserImp.h"

#include <charconv>
#include <cmath>

namespace kavrit {

namespace {

double numberFromText(QStringView text, double fallback) {
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace())) text = text.trimmed();
    // Most numbers are a few digits, with a sign at most: read at once, as exactly as below.
    if (!text.isEmpty() && text.size() <= 15) {
        // At most 15 digits stay below 2^53, so the integer neither overflows nor loses digits as
        // a double. "-240" starts at index 1, gathers 240 and returns -240.
        const bool negative = text.front() == u'-';
        const qsizetype first = negative || text.front() == u'+' ? 1 : 0;
        std::int64_t whole = 0;
        qsizetype i = first;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            whole = whole * 10 + (text[i].unicode() - u'0');
        // Negating after the conversion keeps the sign of "-0". "12.5" stops at the point and a
        // lone "+" has no digit, so both go on to the general path.
        if (i == text.size() && i > first) return negative ? -double(whole) : double(whole);
    }
    // As Latin-1 (any other character a '?'), in place for the short texts numbers are.
    char shortBytes[64];
    QByteArray longBytes;
    const char* bytes = shortBytes;
    if (text.size() <= qsizetype(sizeof shortBytes)) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // One byte per UTF-16 unit keeps the byte count equal to text.size(), which the end
            // pointer below relies on.
            shortBytes[i] = c < 0x100 ? char(c) : '?';
        }
    } else {
        longBytes = text.toLatin1();
        bytes = longBytes.constData();
    }
    const char* begin = bytes;
    const char* const stop = bytes + text.size();
    // std::from_chars accepts a leading minus but no plus.
    if (begin != stop && *begin == '+') ++begin;
    double value = 0;
    const auto [end, ec] = std::from_chars(begin, stop, value);
    // Only a leading number is required: "12pt" gives 12. Empty text, a value out of range, "inf"
    // and "nan" give the fallback.
    if (ec != std::errc() || end == begin || !std::isfinite(value)) return fallback;
    return value;
}

}  // namespace

std::optional<QString> TQDXIAttribute(const TQXMLAttributeList& attributes, QStringView name) {
    if (const QString* value = attributes.value(name)) return *value;
    return std::nullopt;
}

double TQDXIAttributeNumber(const TQXMLAttributeList& attributes, QStringView name, double fallback) {
    const QString* value = attributes.value(name);
    return value ? numberFromText(*value, fallback) : fallback;
}

std::optional<QString> TQDXIAttribute(const Ref<const Dictionary>& attributes, const QString& name) {
    const auto* value = attributes ? attributes->valueForKey<String>(name) : nullptr;
    if (!value) return std::nullopt;
    return value->string();
}

double TQDXIAttributeNumber(const Ref<const Dictionary>& attributes, const QString& name, double fallback) {
    const auto* string = attributes ? attributes->valueForKey<String>(name) : nullptr;
    return string ? numberFromText(string->string(), fallback) : fallback;
}

// The comparison is case-sensitive, so "True" gives the fallback.
bool TQDXIOnOffFromValue(const std::optional<QString>& value, bool fallback) {
    if (!value || value->isEmpty()) return fallback;
    if (*value == u"true" || *value == u"1" || *value == u"on") return true;
    if (*value == u"false" || *value == u"0" || *value == u"off") return false;
    return fallback;
}

// ---- TQDXIDummyReader

TQDXIDummyReader& TQDXIDummyReader::shared() {
    static TQDXIDummyReader reader;
    return reader;
}

// ---- TQDXIDictionaryReader

TQDXIDictionaryReader::TQDXIDictionaryReader(TQDXIBuilderContext& context, Subreaders subreaders)
    : TQDXIObjectReader(context), subreaders_(std::move(subreaders)) {}

// A non-null single reader is what selects single mode in both event handlers.
TQDXIDictionaryReader::TQDXIDictionaryReader(TQDXIBuilderContext& context, std::unique_ptr<TQDXIObjectReader> single,
                                             QString elementName, QString keyAttribute)
    : TQDXIObjectReader(context), single_(std::move(single)), singleElementName_(std::move(elementName)),
      singleKeyAttribute_(std::move(keyAttribute)) {}

void TQDXIDictionaryReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) {
    objects_ = nullptr;
    currentKey_.reset();
    // The dictionary is made even when the element has no attributes, so makeObject then gives an
    // empty one, not null.
    if (retainAttributes_) {
        objects_ = Dictionary::make();
        if (const Ref<const Dictionary>& kept = attributes.dictionary())
            for (const auto& [key, value] : *kept) objects_->setObjectForKey(value, key);
    }
    parser.setDelegate(this);
}

ObjectRef TQDXIDictionaryReader::makeObject() {
    if (!objects_) return nullptr;
    // A copy, so entries collected later do not appear in a dictionary already handed out.
    return makeRef<Dictionary>(*objects_);
}

bool TQDXIDictionaryReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                               const TQXMLAttributeList& attributes) {
    if (single_) {
        if (name == singleElementName_) {
            // The end event carries no attributes, so the key is kept from here until then.
            // Without the key attribute the child is still read, but its result is dropped.
            currentKey_ = TQDXIAttribute(attributes, singleKeyAttribute_);
            single_->attachToParser(parser, attributes);
        } else {
            // Without the dummy, elements nested in an unknown child would arrive here and be
            // taken for direct children.
            TQDXIDummyReader::shared().attachToParser(parser);
        }
        return true;
    }
    const auto found = subreaders_.find(name);
    if (found != subreaders_.end())
        found->second->attachToParser(parser, attributes);
    else
        TQDXIDummyReader::shared().attachToParser(parser);
    return true;
}

bool TQDXIDictionaryReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    ObjectRef result;
    QString key;
    if (single_) {
        if (!currentKey_ || name != singleElementName_) return true;
        key = *currentKey_;
        // Cleared so that a later end event cannot file a result under this key again.
        currentKey_.reset();
        result = single_->makeObject();
    } else {
        const auto found = subreaders_.find(name);
        if (found == subreaders_.end()) return true;
        key = name;
        result = found->second->makeObject();
    }
    // A child that yields null leaves an earlier entry of the same key in place.
    if (!result) return true;
    if (!objects_) objects_ = Dictionary::make();
    objects_->setObjectForKey(std::move(result), key);
    return true;
}

// ---- TQDXIAttributesRetainerReader

void TQDXIAttributesRetainerReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) {
    const Ref<const Dictionary>& kept = attributes.dictionary();
    attributes_ = kept ? makeRef<Dictionary>(*kept) : Dictionary::make();
    parser.setDelegate(this);
}

bool TQDXIAttributesRetainerReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString&,
                                                                       const TQXMLAttributeList&) {
    TQDXIDummyReader::shared().attachToParser(parser);
    return true;
}

// ---- Value readers

void TQDXIBoolValueReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) {
    // An element without "w:val" is on, as is one with an unknown word; "0" turns it off.
    value_ = TQDXIOnOffFromValue(TQDXIAttribute(attributes, QStringLiteral("w:val")), true);
    parser.setDelegate(this);
}

void TQDXIStringValueReader::attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) {
    value_ = TQDXIAttribute(attributes, QStringLiteral("w:val")).value_or(QString());
    parser.setDelegate(this);
}

}  // namespace kavrit
