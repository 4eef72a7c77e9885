// fuzz-libs: startup model_styles base_unicode
// Reads arbitrary bytes as the XML of a style-set archive (text languages and character styles
// pooled, a style set as root) into a document style environment, with the matching method taken
// from the first byte. Every list of a decoded set holds styles of its own kind, the contexts are
// removed afterwards, and no private style survives the reduction by the set's related styles.

#include "startup/KavritStartUp.h"

#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"
#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "base/unicode/TQUDB.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace kavrit {

using namespace charstyletest;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    TQUDB_Initialize();
    // The tests' font kind in place of the concrete one, for the life of the process.
    static const TestFonts fonts;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;

    TQStyleArraysByKind lists;
    lists[0] = {TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"))};
    auto set =
        makeRef<TQStyleSet>(QStringLiteral("Set"), QStringLiteral("TQSS-fuzz"), nullptr, lists, TQStyleIDsByKind{});
    auto environment = makeRef<TQDocumentStyleEnvironment>(set);

    const QByteArray xml(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    auto wrapper = FileWrapper::regularFileWithContents(xml, QStringLiteral("main.xml"));
    environment->installAsContext(data[0] % 10);
    const ObjectRef root =
        TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<CharacterStyleUnarchiver>(
            wrapper, TQStyleSet::xmlBuilder(), nullptr);
    environment->uninstallAsContext();

    for (TQStyleKind kind : kTQAllStyleKinds)
        if (TQStyle::styleContextOverrideForKind(kind)) std::abort();
    if (auto decoded = dynamic_cast<const TQStyleSet*>(root.get())) {
        for (TQStyleKind kind : kTQAllStyleKinds)
            for (const auto& style : decoded->stylesOfKind(kind))
                if (!style || style->styleKind() != kind) std::abort();
        (void)decoded->description();
        environment->subtractWithSet(*decoded->allRelatedStyles());
        for (const auto& style : environment->registeredPrivateStylesOfKind(TQStyleKind::Character))
            if (decoded->containsStyle(*style)) std::abort();
    }
    return 0;
}

}  // namespace kavrit
