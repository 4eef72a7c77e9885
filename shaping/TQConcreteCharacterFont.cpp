/*
 * Resolves a family and face name to a font, and derives other fonts by changing weight, slant,
 * family or face. A conversion asks TQFontManager or the platform for a match, turns a PostScript
 * name back into family and face where needed, and builds a new object; without a match it mostly
 * hands back the font it was given. Fonts lacking a family or face have no effective font and are
 * converted by generic face names such as "Bold Italic". The base class reaches all this through
 * the ConcreteClass that registerAsConcreteSubclass installs.
 */
#include "shaping/TQConcreteCharacterFont.h"

#include "shaping/TQFontManager.h"

#include "base/Log.h"

#include "platform/fonts/TQPlatformFontManager.h"

namespace kavrit {

namespace {

// Holds no state; it only passes the base class's requests on to the static functions of
// TQCharacterFontConcrete.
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

// Conversions build their results here with createFMSubstitute false, so the constructor does not
// ask the manager to make a substitute for them.
Ref<const TQCharacterFont> makeFont(const TQFontName& family, const TQFontName& face) {
    return makeRef<TQCharacterFontConcrete>(family, face, false);
}

// The comparison is exact; "Regular" and names outside this list have no traits.
std::uint32_t genericTraits(const QString& genericFace) {
    if (genericFace == QLatin1String("Bold")) return kTQCharacterFontBoldTrait;
    if (genericFace == QLatin1String("Italic")) return kTQCharacterFontItalicTrait;
    if (genericFace == QLatin1String("Bold Italic")) return kTQCharacterFontBoldTrait | kTQCharacterFontItalicTrait;
    return 0;
}

QString nameText(const TQFontName& name) { return name.value_or(QStringLiteral("(null)")); }

// The family and face of a PostScript name: the member of the preferred family when it has the
// name (a face may be listed under several family names), else the manager's.
bool familyFaceOfName(const QString& postscriptName, const QString& preferredFamily, QString* family, QString* face) {
    // The preferred family is searched first so that a conversion stays in the family the caller
    // has, even when the manager would list the same PostScript name under another.
    TQFontManager& manager = TQFontManager::fontManager();
    if (auto d = manager.getFamilyDictionary(preferredFamily)) {
        if (const Array* members = d->valueForKey<Array>(kTQFontFamilyMembersKey)) {
            for (const ObjectRef& m : *members) {
                const auto* member = objectCast<const Dictionary>(m.get());
                if (!member || member->stringForKey(kTQFontPostscriptNameKey) != postscriptName) continue;
                *family = preferredFamily;
                *face = member->stringForKey(kTQFontFaceNameKey);
                return true;
            }
        }
    }
    return manager.getFontFamilyFaceWithPostscriptName(family, face, postscriptName);
}

// The generic face after a trait is added or removed, for a generic font without a family;
// nothing for a face the table has no entry for.
TQFontName genericFaceWithTrait(const QString& face, bool set, bool italic) {
    // set tells adding from removing, and italic tells which trait is meant. Adding italic to
    // "Bold" gives "Bold Italic"; adding bold to "Bold" finds no row, and the caller keeps its
    // font.
    struct Row {
        bool set, italic;
        const char *from, *to;
    };
    static constexpr Row rows[] = {
        {true, true, "Regular", "Italic"},  {true, true, "Bold", "Bold Italic"},
        {true, false, "Regular", "Bold"},   {true, false, "Italic", "Bold Italic"},
        {false, true, "Italic", "Regular"}, {false, true, "Bold Italic", "Bold"},
        {false, false, "Bold", "Regular"},  {false, false, "Bold Italic", "Italic"},
    };
    for (const Row& r : rows)
        if (r.set == set && r.italic == italic && face == QLatin1String(r.from)) return QString::fromLatin1(r.to);
    return std::nullopt;
}

}  // namespace

TQCharacterFontConcrete::TQCharacterFontConcrete(const TQFontName& family, const TQFontName& face,
                                                 bool createFMSubstitute)
    : TQCharacterFont(family, face, createFMSubstitute) {
    // Without both names there is nothing to look up, and effectiveFont_ stays empty; the other
    // methods have to allow for that.
    if (!family || !face) return;
    TQFontManager& manager = TQFontManager::fontManager();
    effectiveFont_ = manager.getFontWithFamilyFace(family, face, &isSubstituted_);
    // A substitute is made only when the lookup found nothing and the caller asked for one. The
    // lookup can also report a substitution of its own through isSubstituted_.
    if (!effectiveFont_ && createFMSubstitute) {
        effectiveFont_ = manager.makeSubstituteForFamilyFace(*family, *face);
        isSubstituted_ = true;
    }
}

void TQCharacterFontConcrete::registerAsConcreteSubclass() {
    TQCharacterFont::setConcreteSubclass(std::make_shared<ConcreteClass>());
}

Ref<TQFont> TQCharacterFontConcrete::effectiveFontOf(const TQCharacterFont* font) {
    // dynamic_cast gives null for a null font and for another subclass, so both answer null.
    auto concrete = dynamic_cast<const TQCharacterFontConcrete*>(font);
    return concrete ? concrete->font() : nullptr;
}

std::uint32_t TQCharacterFontConcrete::fontTraits() const {
    // A generic font is judged by its face name, others by what the platform says of the resolved
    // font. A font that did not resolve reports no traits.
    if (isGenericFont()) return face() ? genericTraits(*face()) : 0;
    if (!effectiveFont_) return 0;
    return TQPlatformFontManager::sharedManager().traitsOfFontWithName(effectiveFont_->postscriptName());
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::convertMakeBold(bool bold) const {
    return convertToHaveTrait(bold, false);
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::convertMakeItalic(bool italic) const {
    return convertToHaveTrait(italic, true);
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::convertToHaveTrait(bool set, bool italic) const {
    // Returned wherever nothing changes, so a caller can compare pointers to see whether the
    // conversion took effect.
    const Ref<const TQCharacterFont> self(this);
    if (!family()) {
        // A missing face counts as "Regular": making a font with neither name bold gives the
        // generic face "Bold".
        const TQFontName face = genericFaceWithTrait(this->face().value_or(QStringLiteral("Regular")), set, italic);
        return face ? makeFont(std::nullopt, face) : self;
    }
    TQFontManager& manager = TQFontManager::fontManager();
    if (!face()) {
        // With a family but no face, removing either trait asks for "Regular". The generic name is
        // then translated to the family's own face name.
        const QString generic = !set     ? QStringLiteral("Regular")
                                : italic ? QStringLiteral("Italic")
                                         : QStringLiteral("Bold");
        const TQFontName converted = manager.convertGenericFaceNameToFaceNameInFamily(generic, *family());
        return converted ? makeFont(family(), converted) : self;
    }
    const std::uint32_t trait = italic ? kTQPlatformItalicTrait : kTQPlatformBoldTrait;
    // Also ends the removal of a trait from a font that did not resolve, since its traits read as
    // 0.
    if (((fontTraits() & trait) != 0) == set) return self;
    TQPlatformFontManager& platform = TQPlatformFontManager::sharedManager();
    const QString name = effectiveFont_ ? effectiveFont_->postscriptName() : QString();
    const QString converted = set ? platform.convertFontWithNameToHaveTrait(name, trait)
                                  : platform.convertFontWithNameToNotHaveTrait(name, trait);
    // An empty or unchanged name means the platform found no such variant.
    if (converted.isEmpty() || converted == name) return self;
    QString newFamily, newFace;
    // The family may change here, if the current one does not list the converted name but the
    // manager knows it elsewhere.
    if (familyFaceOfName(converted, *family(), &newFamily, &newFace)) return makeFont(newFamily, newFace);
    TQLog_imp(1, QStringLiteral("%1 couldn't match font with postscript name: \"%2\""),
              QStringLiteral("-[TQCharacterFontConcrete convertToHaveTrait:italic:]"), converted);
    return self;
}

Ref<const TQCharacterFont>
TQCharacterFontConcrete::convertByApplyingCharacterFont(const Ref<const TQCharacterFont>& font) const {
    const Ref<const TQCharacterFont> self(this);
    // A full font replaces this one outright. A generic one changes a single part: its family if
    // it has one, otherwise its face.
    if (!font || font->isNullFont()) return self;
    if (!font->isGenericFont()) return font;
    if (!font->family()) return convertCharacterFontToFace(self, font->face());
    return convertCharacterFontToFamily(self, font->family());
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::convertCharacterFontToFamily(const Ref<const TQCharacterFont>& font,
                                                                                 const TQFontName& familyName) {
    if (!font) return font;
    // An empty name is treated as no family, so it compares equal to a font that has none.
    const TQFontName family = (familyName && familyName->isEmpty()) ? TQFontName() : familyName;
    if (family == font->family()) return font;
    // With no face to carry over, the family is taken as given, without checking that it exists.
    if (!font->face()) return makeFont(family, std::nullopt);
    // Dropping the family leaves a generic face, because a family's own face name would mean
    // nothing without it.
    if (!family) return makeFont(std::nullopt, faceNameToGenericFaceName(*font->face()));
    TQFontManager& manager = TQFontManager::fontManager();
    if (!font->family()) {
        // The face is generic here and has to be translated to a face the family has; if there is
        // none, the font stays as it was.
        const TQFontName face =
            manager.convertGenericFaceNameToFaceNameInFamily(faceNameToGenericFaceName(*font->face()), *family);
        return face ? makeFont(family, face) : font;
    }
    // The platform looks for the nearest member of the new family from the resolved font. An
    // unchanged name counts as failure, and the code falls through to the family's default face.
    if (Ref<TQFont> effective = effectiveFontOf(font.get())) {
        const QString converted =
            TQPlatformFontManager::sharedManager().convertFontWithNameToFamily(effective->postscriptName(), *family);
        QString newFamily, newFace;
        if (!converted.isEmpty() && converted != effective->postscriptName() &&
            familyFaceOfName(converted, *family, &newFamily, &newFace))
            return makeFont(newFamily, newFace);
    }
    // Without this check an unknown family would produce a font that cannot resolve; keeping the
    // old one leaves the text with a usable font.
    if (!manager.getFamilyDictionary(*family)) {
        TQLog_imp(1, QStringLiteral("%1 failed to convert font: %2 %3 to family: %4"),
                  QStringLiteral("+[TQCharacterFontConcrete convertCharacterFont:toFamily:]"), nameText(font->family()),
                  nameText(font->face()), *family);
        return font;
    }
    // The default face rather than the first: families list their lighter faces first.
    return makeFont(family, manager.defaultFaceNameOfFamily(*family));
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::convertCharacterFontToFace(const Ref<const TQCharacterFont>& font,
                                                                               const TQFontName& face) {
    if (!font || face == font->face()) return font;
    // With either name missing, the result is a generic font and no lookup is needed.
    if (!font->family() || !face) return makeFont(font->family(), face);
    TQFontManager& manager = TQFontManager::fontManager();
    // An exact face of the family is taken as it is; translating it first could lose a face that
    // has no generic equivalent.
    if (!manager.getPostscriptNameWithFamilyFace(*font->family(), *face).isNull())
        return makeFont(font->family(), face);
    if (!manager.getFamilyDictionary(*font->family())) return font;
    // The face may be named after another family's style, so it is reduced to a generic name and
    // matched to this family's. The font is unchanged if that fails.
    const TQFontName converted =
        manager.convertGenericFaceNameToFaceNameInFamily(faceNameToGenericFaceName(*face), *font->family());
    return converted ? makeFont(font->family(), converted) : font;
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::characterFontWithDefaultFaceOfFamily(const QString& family) {
    // The null answer for a family without a default face differs from the conversions, which fall
    // back to a font, so callers have to test for it.
    if (const TQFontName face = TQFontManager::fontManager().defaultFaceNameOfFamily(family))
        return makeFont(family, face);
    return nullptr;
}

Ref<const TQCharacterFont> TQCharacterFontConcrete::systemFont() {
    // Makes a new object on each call, so two system fonts are not the same pointer.
    return makeFont(kTQSystemFontFamilyName, QStringLiteral("Regular"));
}

}  // namespace kavrit
