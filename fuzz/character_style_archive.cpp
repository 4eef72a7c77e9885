// fuzz-libs: model base foundation
// Reads arbitrary bytes as the single-file XML of an archive whose root is an array of character
// style references. Every style read has a complete base variation; each is read through every
// getter and the summary, and writing what was read, reading it and writing again gives the same
// bytes.

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLNSArrayBuilder.h"

#include "platform/foundation/FileWrapper.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class FuzzFont final : public TQCharacterFont {
public:
    FuzzFont(const TQFontName& family, const TQFontName& face) : TQCharacterFont(family, face, false) {}
    bool isSubstituted() const override { return false; }
    std::uint32_t fontTraits() const override { return face() && face()->contains(QStringLiteral("Bold")) ? 2 : 0; }
};

class FuzzFontClass final : public TQCharacterFontClass {
public:
    Ref<const TQCharacterFont> makeFont(const TQFontName& family, const TQFontName& face, bool) const override {
        return makeRef<FuzzFont>(family, face);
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

class FuzzArchiver : public TQXMLArchiver {
public:
    FuzzArchiver() {
        setWriterVersion(20);
        setCompatibilityVersion(18);
        addPooledClass<TQTextLanguage>(1);
        addPooledClass<TQCharacterStyle>(10);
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

std::vector<Ref<TQCharacterStyle>> read(const Ref<const FileWrapper>& wrapper) {
    const ObjectRef root = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<FuzzUnarchiver>(
        wrapper, TQXMLNSArrayBuilder::builderWithElementBuilder(TQCharacterStyle::xmlBuilder()), nullptr);
    std::vector<Ref<TQCharacterStyle>> styles;
    if (const auto* array = objectCast<const Array>(root.get()))
        for (const ObjectRef& o : *array)
            if (auto style = TQStyleCast<TQCharacterStyle>(o)) styles.push_back(style);
    return styles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    static const bool installed = [] {
        TQCharacterFont::setConcreteSubclass(std::make_shared<const FuzzFontClass>());
        return true;
    }();
    (void)installed;

    const auto wrapper = FileWrapper::regularFileWithContents(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), QStringLiteral("main.xml"));
    const std::vector<Ref<TQCharacterStyle>> styles = read(wrapper);
    for (const Ref<TQCharacterStyle>& style : styles) {
        if (style->variationDictionary(0).count() < 25) std::abort();
        for (int v = 0; v < TQCharacterStyle::kVariationCount; ++v) {
            for (int i = 0; i < TQCharacterStyle::kAttributeCount; ++i) (void)style->attributeAtIndexInVariation(i, v);
            (void)style->summeryForVariation(v);
            (void)style->variationMatchingScore(v);
        }
        (void)style->hasSubstitutedFonts();
    }
    if (styles.empty()) return 0;

    auto write = [](const std::vector<Ref<TQCharacterStyle>>& list) {
        auto root = makeRef<Array>();
        for (const auto& style : list) root->addObject(style);
        return TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<FuzzArchiver>(*root);
    };
    const Ref<FileWrapper> first = write(styles);
    const std::vector<Ref<TQCharacterStyle>> again = read(first);
    if (again.size() != styles.size()) std::abort();
    if (write(again)->regularFileContents() != first->regularFileContents()) std::abort();
    return 0;
}
