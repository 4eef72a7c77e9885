// fuzz-libs: startup interchange_opml interchange_text
// OPML read into model text, then written as plain text and as OPML: any input either fails with
// an error or gives a text that ends with the end-of-text character, and the OPML written of it
// reads back without an error.
#include "startup/KavritStartUp.h"

#include "interchange/opml/TQOPMLExport.h"
#include "interchange/opml/TQOPMLImport.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

namespace {

struct Setting {
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("fuzz"));
    Ref<TQAutotitleSetup> setup = makeRef<TQAutotitleSetup>(styleSet.get());
    Ref<const Dictionary> attributes = TQStyleModelServices::emptyModelText(styleSet->getDefaultCharacterStyle(true),
                                                                            styleSet->getDefaultParagraphStyle(true))
                                           ->attributesAtIndex(0);
};

Setting& setting() {
    static Setting s;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    setting();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    Setting& s = setting();
    TQOPMLDocumentBuilder builder(s.styleSet, s.setup, *s.attributes);
    TQOPMLParser parser(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), builder);
    if (!parser.parseOPML()) {
        if (!parser.error().isSet()) std::abort();
        return 0;
    }
    const AttributedString& text = *builder.documentText();
    if (text.length() == 0 || text.string().back() != QChar(TQEndOfTextCharacter)) std::abort();
    TQPlainTextExporter plain(text, s.setup.get(), nullptr, nullptr, nullptr, {});
    (void)plain.producePlainText(nullptr, nullptr, 20, 2, TQPlainTextLastCharacter::drop);
    TQOPMLExporter exporter(QStringLiteral("fuzz"), text, s.setup.get(), nullptr, nullptr, nullptr, nullptr, {});
    const QByteArray opml = exporter.produceOpmlWithProgressIndicator(nullptr);
    TQOPMLDocumentBuilder again(s.styleSet, s.setup, *s.attributes);
    TQOPMLParser reader(opml, again);
    if (!reader.parseOPML()) std::abort();
    return 0;
}

}  // namespace kavrit
