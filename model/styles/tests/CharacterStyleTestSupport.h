#pragma once
// A font kind of the tests' own, standing in for the shaping library's: traits follow the generic
// face name, the family "Missing Family" is substituted when a substitute is asked for, and a
// family change keeps the face. Plus an archiver and unarchiver that pool character styles and
// text languages, with an array of style references as root.

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/archive/tests/PooledArchivers.h"
#include "base/xml/TQXMLNSArrayBuilder.h"

#include "platform/foundation/Hook.h"

#include <memory>

namespace kavrit {

namespace charstyletest {

inline const QString kMissingFamily = QStringLiteral("Missing Family");

class TestFont final : public TQCharacterFont {
public:
    TestFont(const TQFontName& family, const TQFontName& face, bool substituteAsked, bool substituted)
        : TQCharacterFont(family, face, substituted), substituteAsked_(substituteAsked), substituted_(substituted) {}
    // Whether the maker was asked for a substitute, whatever it made.
    bool substituteAsked() const { return substituteAsked_; }
    bool isSubstituted() const override { return substituted_; }
    std::uint32_t fontTraits() const override {
        const QString generic = faceNameToGenericFaceName(face().value_or(QString()));
        if (generic == QStringLiteral("Bold")) return kTQCharacterFontBoldTrait;
        if (generic == QStringLiteral("Italic")) return kTQCharacterFontItalicTrait;
        if (generic == QStringLiteral("Bold Italic")) return kTQCharacterFontBoldTrait | kTQCharacterFontItalicTrait;
        return 0;
    }

private:
    bool substituteAsked_;
    bool substituted_;
};

class TestFontClass final : public TQCharacterFontClass {
public:
    Ref<const TQCharacterFont> makeFont(const TQFontName& family, const TQFontName& face,
                                        bool createFMSubstitute) const override {
        return makeRef<TestFont>(family, face, createFMSubstitute, createFMSubstitute && family == kMissingFamily);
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

// Shadows the font kind the start-up bound with the tests' own while it lives. Every scope
// installs the same class object, so defaults made for it stay right from scope to scope.
class TestFonts {
public:
    TestFonts() : fonts_(TQCharacterFont::concreteSubclassHook(), sharedClass()) {}

private:
    static TQCharacterFont::ConcreteClassRef sharedClass() {
        static const auto fonts = std::make_shared<const TestFontClass>();
        return fonts;
    }
    ScopedHook<TQCharacterFont::ConcreteClassRef> fonts_;
};

inline Ref<const TQCharacterFont> font(const QString& family, const QString& face) {
    return TQCharacterFont::characterFontWithFamilyFace(family, face);
}

using CharacterStyleArchiver =
    archivetest::PooledArchiver<archivetest::Pooled<TQTextLanguage, 1>, archivetest::Pooled<TQCharacterStyle, 10>>;

using CharacterStyleUnarchiver =
    archivetest::PooledUnarchiver<archivetest::Pooled<TQTextLanguage, 1>, archivetest::Pooled<TQCharacterStyle, 10>>;

// Writes the styles as an array of references and reads them back.
inline Ref<FileWrapper> archiveStyles(const std::vector<Ref<TQCharacterStyle>>& styles) {
    auto root = makeRef<Array>();
    for (const auto& style : styles) root->addObject(style);
    return TQXMLArchiver::archivedFileWrapperWithRootObject<CharacterStyleArchiver>(*root);
}

inline std::vector<Ref<TQCharacterStyle>> unarchiveStyles(const Ref<const FileWrapper>& wrapper) {
    const ObjectRef root =
        TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<CharacterStyleUnarchiver>(
            wrapper, TQXMLNSArrayBuilder::builderWithElementBuilder(TQCharacterStyle::xmlBuilder()), nullptr);
    std::vector<Ref<TQCharacterStyle>> styles;
    if (const auto* array = objectCast<const Array>(root.get()))
        for (const ObjectRef& o : *array) styles.push_back(TQStyleCast<TQCharacterStyle>(o));
    return styles;
}

inline QByteArray mainXML(const Ref<const FileWrapper>& wrapper) {
    const Ref<const FileWrapper> main = wrapper->fileWrapperNamed(QStringLiteral("main.xml"));
    return main ? main->regularFileContents() : QByteArray();
}

}  // namespace charstyletest

}  // namespace kavrit
