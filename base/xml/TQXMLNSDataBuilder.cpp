#include "base/xml/TQXMLNSDataBuilder.h"

#include "base/TQValueTypes.h"

#include <QByteArray>

namespace kavrit {

namespace {

class HexReader final : public TQXMLElementReader {
public:
    bool parserFoundCharacters(TQXMLParser&, const QString& string) override {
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
    ObjectRef makeObject(TQKavritObjectBuildingParserContext*) override {
        return hasText_ ? ObjectRef(Data::with(data_)) : ObjectRef();
    }

private:
    QByteArray data_;
    bool hasText_ = false;
};

}  // namespace

std::unique_ptr<TQXMLElementReader> TQXMLNSDataBuilder::attachToParserAttributes(TQXMLParser& parser,
                                                                                 const Ref<const Dictionary>&) const {
    return attach(parser, std::make_unique<HexReader>());
}

}  // namespace kavrit
