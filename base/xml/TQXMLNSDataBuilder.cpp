#include "base/xml/TQXMLNSDataBuilder.h"

#include "base/TQValueTypes.h"

namespace kavrit {

void TQXMLNSDataBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>&) {
    data_.clear();
    hasText_ = false;
    parser.setDelegate(this);
}

bool TQXMLNSDataBuilder::parserFoundCharacters(TQXMLParser&, const QString& string) {
    if (string.size() % 2 != 0) return false;
    hasText_ = true;
    const qsizetype start = data_.size();
    data_.resize(start + string.size() / 2);
    char* out = data_.data() + start;
    for (qsizetype i = 0; i < string.size(); i += 2) {
        const int byte = hexToInt(string[i].unicode()) * 16 + hexToInt(string[i + 1].unicode());
        *out++ = static_cast<char>(static_cast<unsigned char>(byte & 0xFF));
    }
    return true;
}

ObjectRef TQXMLNSDataBuilder::makeObject(TQKavritObjectBuildingParserContext*) {
    if (!hasText_) return nullptr;
    hasText_ = false;
    QByteArray bytes = std::move(data_);
    data_ = QByteArray();
    return Data::with(bytes);
}

}  // namespace kavrit
