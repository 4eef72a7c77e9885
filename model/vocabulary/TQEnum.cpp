#include "model/vocabulary/TQEnum.h"

#include "base/Log.h"
#include "base/xml/TQXMLConstants.h"

#include <QCoreApplication>

TQEnumInstanceEntry TQEnumInstancesMake(std::int32_t value, const QString& xmlValue) {
    return {value, nullptr, xmlValue};
}

QString TQEnumLocalizedString(const char* english) {
    return QCoreApplication::translate("Localizable", english);
}

QString TQEnumFillFormat(const QString& format, std::initializer_list<QString> arguments) {
    QString out;
    auto next = arguments.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar n = format[i + 1];
            if (n == QLatin1Char('%')) {
                out += c;
                ++i;
                continue;
            }
            if ((n == QLatin1Char('@') || n == QLatin1Char('d')) && next != arguments.end()) {
                out += *next++;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString TQEnum::tqxmlValue() const {
    std::uint64_t count = 0;
    const TQEnumInstanceEntry* entries = classInstances(&count);
    for (std::uint64_t i = 0; i < count; ++i)
        if (entries[i].instance == this) return entries[i].xmlValue;
    return QString();
}

QString TQEnum::stringDescription() const { return QStringLiteral(""); }

QString TQEnum::imageDescription() const { return QString(); }

bool TQEnum::isDeeplyEqual(const Object& other, bool) const { return &other == this; }

QString TQEnum::description() const {
    return QStringLiteral("%1 value: %2").arg(Object::description()).arg(value_);
}

void TQEnum::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    const QString word = tqxmlValue();
    if (!word.isNull()) coder.addAttributeStringValue(TQXMLValue, word);
}

QString TQEnum::localizedTextIn(std::initializer_list<Text> texts) const {
    for (const Text& text : texts)
        if (text.value == value_) return TQEnumLocalizedString(text.english);
    return QStringLiteral("");
}

QString TQEnum::localizedTextIn(std::span<const TQEnumRow> rows) const {
    for (const TQEnumRow& row : rows)
        if (row.value == value_) return row.text ? TQEnumLocalizedString(row.text) : QStringLiteral("");
    return QStringLiteral("");
}

const TQEnumInstanceEntry* TQEnum::getInstances(std::uint64_t* count) {
    TQLog_imp(1, QStringLiteral("TQEnum:getInstances:Should never get here!"));
    if (count) *count = 0;
    return nullptr;
}

const TQEnum* TQEnum::lookupInstance(std::int32_t value, const TQEnumInstanceEntry* instances, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i)
        if (instances[i].value == value) return instances[i].instance;
    TQLog_imp(1, QStringLiteral("TQEnum:lookupInstance:Can't find instance"));
    return nullptr;
}

QString TQEnum::xmlValueWithInstanceIn(const Object* instance, TQEnumGetInstances theClass) {
    std::uint64_t count = 0;
    const TQEnumInstanceEntry* entries = theClass(&count);
    for (std::uint64_t i = 0; i < count; ++i)
        if (entries[i].instance == instance) return entries[i].xmlValue;
    return QString();
}

const TQEnum* TQEnum::instanceWithXMLValueIn(const std::optional<QString>& xmlValue, TQEnumGetInstances theClass) {
    std::uint64_t count = 0;
    const TQEnumInstanceEntry* entries = theClass(&count);
    if (count == 0) return nullptr;
    if (xmlValue) {
        for (std::uint64_t i = 0; i < count; ++i)
            if (!entries[i].xmlValue.isNull() && entries[i].xmlValue == *xmlValue) return entries[i].instance;
    }
    return entries[0].instance;
}

std::vector<const TQEnum*> TQEnum::allInstancesIn(TQEnumGetInstances theClass) {
    std::uint64_t count = 0;
    const TQEnumInstanceEntry* entries = theClass(&count);
    std::vector<const TQEnum*> out;
    out.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) out.push_back(entries[i].instance);
    return out;
}

void TQEnumBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) {
    std::optional<QString> word;
    if (attributes)
        if (const String* s = attributes->valueForKey<String>(TQXMLValue)) word = s->string();
    result_ = TQEnum::instanceWithXMLValueIn(word, theClass_);
    parser.setDelegate(this);
}

ObjectRef TQEnumBuilder::makeObject(TQKavritObjectBuildingParserContext*) {
    const TQEnum* result = result_;
    result_ = nullptr;
    return ObjectRef(result);
}
