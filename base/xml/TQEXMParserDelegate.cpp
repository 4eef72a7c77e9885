#include "base/xml/TQEXMParserDelegate.h"

#include <cstdint>
#include <cstring>

namespace kavrit {

namespace {

template <class Word>
Word loadWord(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Whether the n bytes at a and at b are the same, a word at a time: names are a few characters.
bool sameNameBytes(const char* a, const char* b, std::size_t n) {
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (loadWord<std::uint64_t>(a + i) != loadWord<std::uint64_t>(b + i)) return false;
        return loadWord<std::uint64_t>(a + n - 8) == loadWord<std::uint64_t>(b + n - 8);
    }
    if (n >= 4)
        return loadWord<std::uint32_t>(a) == loadWord<std::uint32_t>(b) &&
               loadWord<std::uint32_t>(a + n - 4) == loadWord<std::uint32_t>(b + n - 4);
    return n == 0 || loadWord<std::uint16_t>(a) == loadWord<std::uint16_t>(b);
}

}  // namespace

const QString* TQXMLAttributeList::value(QStringView name) const {
    const qsizetype n = name.size();
    const auto* wanted = reinterpret_cast<const char*>(name.data());
    for (std::size_t i = count_; i-- > 0;) {
        const QString& candidate = attributes_[i].name;
        if (candidate.size() == n &&
            sameNameBytes(reinterpret_cast<const char*>(candidate.constData()), wanted, std::size_t(n) * sizeof(QChar)))
            return &attributes_[i].value;
    }
    return nullptr;
}

const Ref<const Dictionary>& TQXMLAttributeList::dictionary() const {
    if (!dictionary_ && count_ != 0) dictionary_ = makeDictionary();
    return dictionary_;
}

bool TQEXMParserDelegate::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                             const TQXMLAttributeList& attributes) {
    return parserDidStartElementAttributes(parser, name, attributes.dictionary());
}

bool TQEXMParserDelegate::parserDidStartElementAttributes(TQXMLParser&, const QString&, const Ref<const Dictionary>&) {
    return true;
}
bool TQEXMParserDelegate::parserDidEndElement(TQXMLParser&, const QString&) { return true; }
bool TQEXMParserDelegate::parserFoundCharacters(TQXMLParser&, const QString&) { return true; }
bool TQEXMParserDelegate::parserFoundCDATA(TQXMLParser&, const QByteArray&) { return true; }
bool TQEXMParserDelegate::parserFoundComment(TQXMLParser&, const QString&) { return true; }
bool TQEXMParserDelegate::parserFoundProcessingInstructionWithTargetContent(TQXMLParser&, const QString&,
                                                                            const QString&) {
    return true;
}

}  // namespace kavrit
