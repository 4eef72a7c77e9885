#include "shaping/TQConcreteCharacterFont.h"

#include "base/Log.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace kavrit {

namespace {

class ConcreteClass final : public TQCharacterFontClass {
public:
    Ref<const TQCharacterFont> makeFont(const TQFontName& family, const TQFontName& face,
                                        bool createFMSubstitute) const override {
        return makeRef<TQCharacterFontConcrete>(family, face, createFMSubstitute);
    }
    Ref<const TQCharacterFont> convertCharacterFontToFamily(const Ref<const TQCharacterFont>& font,
                                                            const TQFontName& family) const override {
        return TQCharacterFontConcrete::convertCharacterFontToFamily(font, family);
    }
    Ref<const TQCharacterFont> convertCharacterFontToFace(const Ref<const TQCharacterFont>& font,
                                                          const TQFontName& face) const override {
        return TQCharacterFontConcrete::convertCharacterFontToFace(font, face);
    }
    Ref<const TQCharacterFont> characterFontWithDefaultFaceOfFamily(const QString& family) const override {
        return TQCharacterFontConcrete::characterFontWithDefaultFaceOfFamily(family);
    }
    Ref<const TQCharacterFont> systemFont() const override { return TQCharacterFontConcrete::systemFont(); }
};

Ref<const TQCharacterFont> makeFont(const TQFontName& family, const TQFontName& face) {
    return makeRef<TQCharacterFontConcrete>(family, face, false);
}

std::uint32_t genericTraits(const QString& genericFace) {
    if (genericFace == QLatin1String("Bold")) return kTQCharacterFontBoldTrait;
    if (genericFace == QLatin1String("Italic")) return kTQCharacterFontItalicTrait;
    if (genericFace == QLatin1String("Bold Italic")) return kTQCharacterFontBoldTrait | kTQCharacterFontItalicTrait;
    return 0;
}

QString genericFaceWithTraits(std::uint32_t traits) {
    switch (traits & (kTQCharacterFontBoldTrait | kTQCharacterFontItalicTrait)) {
    case kTQCharacterFontBoldTrait: return QStringLiteral("Bold");
    case kTQCharacterFontItalicTrait: return QStringLiteral("Italic");
    case kTQCharacterFontBoldTrait | kTQCharacterFontItalicTrait: return QStringLiteral("Bold Italic");
    default: return QStringLiteral("Regular");
    }
}

QString nameText(const TQFontName& name) { return name.value_or(QStringLiteral("(null)")); }

void logUnknownFamily(const TQCharacterFont& font, const QString& family) {
    TQLog_imp(1, QStringLiteral("%1 failed to convert font: %2 %3 to family: %4"),
              QStringLiteral("+[TQCharacterFontConcrete convertCharacterFont:toFamily:]"), nameText(font.family()),
              nameText(font.face()), family);
}

// The installed face a complete font stands for: its own, else the one of its family and face.
std::optional<TQFontFace> installedFace(const TQCharacterFont& font) {
    if (auto concrete = dynamic_cast<const TQCharacterFontConcrete*>(&font); concrete && concrete->fontconfigFont())
        return concrete->fontconfigFont()->face();
    if (font.family() && font.face())
        return TQFontconfigFontManager::shared().faceOfFamily(*font.family(), *font.face());
    return std::nullopt;
}

}  // namespace

TQCharacterFontConcrete::TQCharacterFontConcrete(const TQFontName& family, const TQFontName& face,
                                                 bool createFMSubstitute)
    : TQCharacterFont(family, face, createFMSubstitute) {
    if (!family || !face) return;
    TQFontconfigFontManager& manager = TQFontconfigFontManager::shared();
    if (auto installed = manager.faceOfFamily(*family, *face)) {
        effectiveFont_ = makeRef<TQFontconfigFont>(std::move(*installed));
    } else if (createFMSubstitute) {
        if (auto substitute = manager.substituteForFamilyFace(*family, *face))
            effectiveFont_ = makeRef<TQFontconfigFont>(std::move(*substitute));
        isSubstituted_ = true;
    }
}

void TQCharacterFontConcrete::registerAsConcreteSubclass() {
    TQCharacterFont::setConcreteSubclass(std::make_shared<ConcreteClass>());
}

std::uint32_t TQCharacterFontConcrete::fontTraits() const {
    if (isGenericFont()) return face() ? genericTraits(*face()) : 0;
    if (!effectiveFont_ || effectiveFont_->face().postScriptName.isEmpty()) return 0;
    auto named = TQFontconfigFontManager::shared().fontWithPostScriptName(effectiveFont_->face().postScriptName);
    return named ? named->traits() : 0;
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::convertMakeBold(bool bold) const {
    return convertTrait(kTQCharacterFontBoldTrait, bold);
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::convertMakeItalic(bool italic) const {
    return convertTrait(kTQCharacterFontItalicTrait, italic);
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::convertTrait(std::uint32_t trait, bool set) const {
    const Ref<const TQCharacterFont> self(this);
    TQFontconfigFontManager& manager = TQFontconfigFontManager::shared();
    if (isGenericFont()) {
        const QString current = face() ? faceNameToGenericFaceName(*face()) : QStringLiteral("Regular");
        const std::uint32_t traits = set ? (genericTraits(current) | trait) : (genericTraits(current) & ~trait);
        const QString generic = genericFaceWithTraits(traits);
        if (!family()) return makeFont(std::nullopt, generic);
        if (auto f = manager.faceOfFamilyForGenericFaceName(*family(), generic)) return makeFont(family(), f->face);
        return self;
    }
    const QString postScriptName = effectiveFont_ ? effectiveFont_->face().postScriptName : QString();
    auto named = manager.fontWithPostScriptName(postScriptName);
    if (!named) {
        TQLog_imp(1, QStringLiteral("%1 couldn't match font with postscript name: \"%2\""),
                  trait == kTQCharacterFontBoldTrait ? QStringLiteral("-[TQCharacterFontConcrete convertMakeBold:]")
                                                     : QStringLiteral("-[TQCharacterFontConcrete convertMakeItalic:]"),
                  postScriptName);
        return self;
    }
    if (((named->traits() & trait) != 0) == set) return self;
    const std::uint32_t traits = set ? (named->traits() | trait) : (named->traits() & ~trait);
    const bool bold = traits & kTQCharacterFontBoldTrait;
    const bool italic = traits & kTQCharacterFontItalicTrait;
    int weight = named->weight;
    if (trait == kTQCharacterFontBoldTrait)
        weight = bold ? std::max(named->weight + 100, int(FC_WEIGHT_BOLD)) : FC_WEIGHT_REGULAR;
    if (auto f = manager.faceOfFamilyWithTraits(*family(), bold, italic, weight, named->width))
        return makeFont(family(), f->face);
    return self;
}

Ref<const TQCharacterFont>
TQCharacterFontConcrete::convertByApplyingCharacterFont(const Ref<const TQCharacterFont>& font) const {
    const Ref<const TQCharacterFont> self(this);
    if (!font || font->isNullFont()) return self;
    if (!font->isGenericFont()) return font;
    if (!font->family()) return convertCharacterFontToFace(self, font->face());
    return convertCharacterFontToFamily(self, font->family());
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::convertCharacterFontToFamily(const Ref<const TQCharacterFont>& font,
                                                                                 const TQFontName& familyName) {
    if (!font) return font;
    const TQFontName family = (familyName && familyName->isEmpty()) ? TQFontName() : familyName;
    if (family == font->family()) return font;
    if (!font->face()) return makeFont(family, std::nullopt);
    const QString generic = faceNameToGenericFaceName(*font->face());
    if (!family) return makeFont(std::nullopt, generic);
    TQFontconfigFontManager& manager = TQFontconfigFontManager::shared();
    if (!manager.hasFamily(*family)) {
        logUnknownFamily(*font, *family);
        return font;
    }
    if (!font->family()) {
        if (auto f = manager.faceOfFamilyForGenericFaceName(*family, generic)) return makeFont(family, f->face);
        return font;
    }
    // A complete font keeps its traits, weight and width as nearly as the family allows.
    if (auto source = installedFace(*font)) {
        if (auto f = manager.faceOfFamilyWithTraits(*family, source->isBold(), source->isItalic(), source->weight,
                                                    source->width))
            return makeFont(family, f->face);
    } else if (auto f = manager.faceOfFamilyForGenericFaceName(*family, generic)) {
        return makeFont(family, f->face);
    }
    return makeFont(family, manager.membersOfFamily(*family).front().face);
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::convertCharacterFontToFace(const Ref<const TQCharacterFont>& font,
                                                                               const TQFontName& face) {
    if (!font || face == font->face()) return font;
    if (!font->family() || !face) return makeFont(font->family(), face);
    TQFontconfigFontManager& manager = TQFontconfigFontManager::shared();
    if (auto f = manager.faceOfFamily(*font->family(), *face)) return makeFont(font->family(), f->face);
    if (auto f = manager.faceOfFamilyForGenericFaceName(*font->family(), faceNameToGenericFaceName(*face)))
        return makeFont(font->family(), f->face);
    return font;
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::characterFontWithDefaultFaceOfFamily(const QString& family) {
    if (auto f = TQFontconfigFontManager::shared().defaultFaceOfFamily(family)) return makeFont(family, f->face);
    return nullptr;
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::systemFont() {
    return makeFont(QStringLiteral("Helvetica Neue"), QStringLiteral("Regular"));
}

}  // namespace kavrit
