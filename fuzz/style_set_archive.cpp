// fuzz-libs: model base foundation
// Reads arbitrary bytes as the XML of a style-set archive (text languages and character styles
// pooled, a style set as root) into a document style environment, with the matching method taken
// from the first byte. Every list of a decoded set holds styles of its own kind, the contexts are
// removed afterwards, and no private style survives the reduction by the set's related styles.

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQXMLUnarchiver.h"
#include "base/unicode/TQUDB.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class FuzzFont final : public TQCharacterFont {
public:
    FuzzFont(const TQFontName& family, const TQFontName& face, bool flag) : TQCharacterFont(family, face, flag) {}
    bool isSubstituted() const override { return false; }
    std::uint32_t fontTraits() const override { return 0; }
};

class FuzzFontClass final : public TQCharacterFontClass {
public:
    Ref<const TQCharacterFont> makeFont(const TQFontName& family, const TQFontName& face, bool flag) const override {
        return makeRef<FuzzFont>(family, face, flag);
    }
    Ref<const TQCharacterFont> convertCharacterFontToFamily(const Ref<const TQCharacterFont>& font,
                                                            const TQFontName& family) const override {
        return makeFont(family, font->face(), false);
    }
    Ref<const TQCharacterFont> convertCharacterFontToFace(const Ref<const TQCharacterFont>& font,
                                                          const TQFontName& face) const override {
        return makeFont(font->family(), face, false);
    }
    Ref<const TQCharacterFont> characterFontWithDefaultFaceOfFamily(const QString& family) const override {
        return makeFont(family, QStringLiteral("Regular"), false);
    }
    Ref<const TQCharacterFont> systemFont() const override {
        return makeFont(QStringLiteral("Helvetica Neue"), QStringLiteral("Regular"), false);
    }
};

class FuzzUnarchiver : public TQXMLUnarchiver {
public:
    std::uint64_t writerVersion() const override { return 20; }

protected:
    void registerBuildersAndFolders() override {
        registerPooledClass<TQTextLanguage>();
        registerPooledClass<TQCharacterStyle>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        TQUDB_Initialize();
        TQCharacterFont::setConcreteSubclass(std::make_shared<FuzzFontClass>());
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;

    TQStyleArraysByKind lists;
    lists[0] = {TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"))};
    auto set = makeRef<TQStyleSet>(QStringLiteral("Set"), QStringLiteral("TQSS-fuzz"), nullptr, lists, TQStyleIDsByKind{});
    auto environment = makeRef<TQDocumentStyleEnvironment>(set);

    const QByteArray xml(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    auto wrapper = FileWrapper::regularFileWithContents(xml, QStringLiteral("main.xml"));
    environment->installAsContext(data[0] % 10);
    const ObjectRef root = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<FuzzUnarchiver>(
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
