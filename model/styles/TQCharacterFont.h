#pragma once
// The model's font value: a family name and a face name, either of which may be left open (the
// null marker, std::nullopt): a null family means this face in any family, a null face any face
// of the family, both null the null font ("no font"). The model never touches platform fonts:
// the program binds at start-up one concrete kind (setConcreteSubclass), which makes every
// font value, holds the platform font behind it and answers the conversions. Without one, values
// are of this base class and its platform operations raise.
//
// Values are immutable (Ref<const TQCharacterFont>); conversions answer new values.

#include "model/vocabulary/TQStringDescribing.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Hook.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQXMLObjectBuilding;
class TQCharacterFont;

using TQFontName = std::optional<QString>;

// Trait bits of fontTraits.
inline constexpr std::uint32_t kTQCharacterFontItalicTrait = 1;
inline constexpr std::uint32_t kTQCharacterFontBoldTrait = 2;

inline const QString kTQCharacterFontXMLFamilyTag = QStringLiteral("font-family");
inline const QString kTQCharacterFontXMLFaceTag = QStringLiteral("font-face");

// The class side of the concrete kind: how it makes values and the conversions that need the
// font manager. Registered once at start-up.
class TQCharacterFontClass {
public:
    virtual ~TQCharacterFontClass() = default;
    // A new value; createFMSubstitute asks for a substitute platform font when the named one is missing.
    virtual Ref<const TQCharacterFont> makeFont(const TQFontName& family, const TQFontName& face,
                                                bool createFMSubstitute) const = 0;
    // The font moved to another family, keeping the nearest face.
    virtual Ref<const TQCharacterFont> convertCharacterFontToFamily(const Ref<const TQCharacterFont>& font,
                                                                    const TQFontName& family) const = 0;
    // The font with another face of its family.
    virtual Ref<const TQCharacterFont> convertCharacterFontToFace(const Ref<const TQCharacterFont>& font,
                                                                  const TQFontName& face) const = 0;
    // A font with the family's default face; null for an unknown family.
    virtual Ref<const TQCharacterFont> characterFontWithDefaultFaceOfFamily(const QString& family) const = 0;
    // The interface font.
    virtual Ref<const TQCharacterFont> systemFont() const = 0;
};

class TQCharacterFont : public Object, public TQXMLCoding, public TQStringDescribing {
public:
    // Binds the concrete kind (the shaping library does, at start-up); a previous one is released.
    using ConcreteClassRef = std::shared_ptr<const TQCharacterFontClass>;
    static void setConcreteSubclass(ConcreteClassRef concreteClass);
    static const TQCharacterFontClass* concreteSubclass();
    static Hook<ConcreteClassRef>& concreteSubclassHook();

    // A new value of the registered kind (of this base class when none is registered).
    static Ref<const TQCharacterFont> make(const TQFontName& family, const TQFontName& face, bool createFMSubstitute);
    // createFMSubstitute false.
    static Ref<const TQCharacterFont> characterFontWithFamilyFace(const TQFontName& family, const TQFontName& face);
    static Ref<const TQCharacterFont> nullFont();
    // "Regular", "Bold", "Italic", "Bold Italic".
    static const std::vector<QString>& namesOfGenericFaces();
    // The generic face name of a face name (case ignored); unknown names are "Regular".
    static QString faceNameToGenericFaceName(const QString& faceName);

    // Forwarded to the registered kind (raising when there is none).
    static Ref<const TQCharacterFont> convertCharacterFontToFamily(const Ref<const TQCharacterFont>& font,
                                                                   const TQFontName& family);
    static Ref<const TQCharacterFont> convertCharacterFontToFace(const Ref<const TQCharacterFont>& font,
                                                                 const TQFontName& face);
    static Ref<const TQCharacterFont> characterFontWithDefaultFaceOfFamily(const QString& family);
    static Ref<const TQCharacterFont> systemFont();
    static Ref<const TQCharacterFont> boldSystemFont();
    static Ref<const TQCharacterFont> italicSystemFont();

    // Reads "font-family" and "font-face"; empty strings become the null marker.
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);
    static Ref<const TQCharacterFont> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // Writes "font-family" then "font-face"; the null marker is written as the empty string.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;

    const TQFontName& family() const { return family_; }
    const TQFontName& face() const { return face_; }
    bool isNullFont() const { return !family_ && !face_; }
    bool isGenericFont() const { return !family_ || !face_; }

    // False for null, true for the same object, else equal family and equal face.
    bool isEqualToCharacterFont(const TQCharacterFont* other) const;
    // Of exactly the same class and equal family and face.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool /*ignoreStyleIDs*/) const override { return isEqual(other); }
    // Whether this font matches a possibly generic font (a null part of other matches anything).
    bool isEqualToGenericFont(const TQCharacterFont& other) const;

    // Generic: "" for the null font, else the face when set, else the family; complete: "family face".
    QString stringDescription() const override;
    QString description() const override;

    // ---- Answered by the concrete kind; the base raises kInternalInconsistencyException ----
    virtual bool isSubstituted() const;
    // kTQCharacterFontItalicTrait | kTQCharacterFontBoldTrait.
    virtual std::uint32_t fontTraits() const;
    virtual Ref<const TQCharacterFont> convertMakeBold(bool bold) const;
    virtual Ref<const TQCharacterFont> convertMakeItalic(bool italic) const;
    virtual Ref<const TQCharacterFont> convertToggleBold() const;
    virtual Ref<const TQCharacterFont> convertToggleItalic() const;
    virtual Ref<const TQCharacterFont> convertByApplyingCharacterFont(const Ref<const TQCharacterFont>& font) const;
    // The platform font object (null for generic fonts).
    virtual ObjectRef effectiveFont() const;

protected:
    // Stores family and face; the base does nothing with the flag.
    TQCharacterFont(const TQFontName& family, const TQFontName& face, bool createFMSubstitute);
    friend Ref<const TQCharacterFont> makeBaseCharacterFont(const TQFontName&, const TQFontName&, bool);

    [[noreturn]] void raiseNotImplemented(const char* operation) const;

private:
    TQFontName family_;
    TQFontName face_;
};

}  // namespace kavrit
