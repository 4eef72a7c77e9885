/*
 * Holds a font as an optional family and an optional face, and leaves real font work to a concrete
 * class bound through a hook. Creation goes through make, which uses the bound class when there is
 * one and otherwise yields a plain record of the two names. Conversions and system fonts have no
 * such fallback and raise when they reach the base class. The rest works on the names alone: XML
 * coding, equality, hashing, and matching against generic faces through a fixed table of face
 * names.
 */
#include "model/styles/TQCharacterFont.h"

#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <mutex>

namespace kavrit {

namespace {

// Guards the operations that the base cannot perform. There is no return after the raise, so
// TQRaise must not come back.
const TQCharacterFontClass& requireConcreteClass(const char* operation) {
    if (const TQCharacterFontClass* concrete = TQCharacterFont::concreteSubclass()) return *concrete;
    TQRaise(kInternalInconsistencyException,
            TQFormat(QStringLiteral("TQCharacterFont %1 not implamented "), QString::fromLatin1(operation)));
}

const QHash<QString, QString>& genericFaceTable() {
    // Built on first use and then shared; the language makes the initialisation of a local static
    // thread-safe.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        auto add = [&t](const QString& generic, std::initializer_list<const char*> names) {
            // Keys are lower-cased here and again on lookup, so case never matters. Inserting a
            // name a second time would move it to the later group.
            for (const char* name : names) t.insert(QString::fromLatin1(name).toLower(), generic);
        };
        add(QStringLiteral("Regular"),
            {"regular", "basic", "plain", "normal", "roman", "medium", "book", "w4", "w3", "r (with kozuka)"});
        add(QStringLiteral("Bold"), {"Bold",
                                     "demi",
                                     "DemiBold",
                                     "Demibold Roman",
                                     "Demi Bold",
                                     "SemiBold",
                                     "Semi-Bold",
                                     "Semi Bold",
                                     "ExtraBold",
                                     "Extra-Bold",
                                     "Extra Bold",
                                     "Heavy",
                                     "Black",
                                     "Ultra",
                                     "Fat",
                                     "UltraBlack",
                                     "Ultra-Black",
                                     "Ultra Black",
                                     "ExtraBlack",
                                     "Extra-Black",
                                     "Extra Black",
                                     "W6",
                                     "W8",
                                     "H (with Kozuka)",
                                     "M (with Kozuka)",
                                     "Wide (as with Marker Felt)"});
        add(QStringLiteral("Italic"), {"Italic", "Oblique", "Slanted"});
        add(QStringLiteral("Bold Italic"),
            {"SemiBold Italic", "Bold Italic", "BoldItalic", "Bold-Italic", "Demibold Italic", "MediumItalic",
             "Medium Italic", "Bold Oblique", "BoldOblique"});
        return t;
    }();
    return table;
}

QString nameOrEmpty(const TQFontName& name) { return name.value_or(QString()); }

TQFontName decodedName(TQXMLDecoder& coder, const QString& tag) {
    auto s = dynamic_cast<const String*>(coder.decodeObjectForKey(tag).get());
    // Absent, empty and non-string values all count as a missing name, which undoes the empty
    // string that encoding passes for one.
    if (!s || s->string().isEmpty()) return std::nullopt;
    return s->string();
}

}  // namespace

// The flag has no effect on a base font, as the constructor ignores it; only a concrete class can
// act on it.
Ref<const TQCharacterFont> makeBaseCharacterFont(const TQFontName& family, const TQFontName& face, bool flag) {
    return TQCharacterFont::adoptNew(new TQCharacterFont(family, face, flag));
}

TQCharacterFont::TQCharacterFont(const TQFontName& family, const TQFontName& face, bool /*createFMSubstitute*/)
    : family_(family), face_(face) {}

Hook<TQCharacterFont::ConcreteClassRef>& TQCharacterFont::concreteSubclassHook() {
    // A local static exists from the first call on, so binding does not depend on the order in
    // which source files are initialised.
    static Hook<ConcreteClassRef> hook("TQCharacterFont::concreteSubclass");
    return hook;
}

void TQCharacterFont::setConcreteSubclass(ConcreteClassRef concreteClass) {
    concreteSubclassHook().bind(std::move(concreteClass));
}

const TQCharacterFontClass* TQCharacterFont::concreteSubclass() { return concreteSubclassHook().get().get(); }

// Works with no class bound, so fonts can be created, compared and encoded as plain names before
// or without a binding.
Ref<const TQCharacterFont> TQCharacterFont::make(const TQFontName& family, const TQFontName& face,
                                                 bool createFMSubstitute) {
    if (const TQCharacterFontClass* concrete = concreteSubclass())
        return concrete->makeFont(family, face, createFMSubstitute);
    return makeBaseCharacterFont(family, face, createFMSubstitute);
}

Ref<const TQCharacterFont> TQCharacterFont::characterFontWithFamilyFace(const TQFontName& family,
                                                                        const TQFontName& face) {
    return make(family, face, false);
}

Ref<const TQCharacterFont> TQCharacterFont::nullFont() { return make(std::nullopt, std::nullopt, false); }

// These are also the only results of faceNameToGenericFaceName, so the spellings here and in the
// table must stay identical.
const std::vector<QString>& TQCharacterFont::namesOfGenericFaces() {
    static const std::vector<QString> names = {QStringLiteral("Regular"), QStringLiteral("Bold"),
                                               QStringLiteral("Italic"), QStringLiteral("Bold Italic")};
    return names;
}

// Looks up the whole name and does not take it apart: "Semi-Bold" gives Bold, while "Light Italic"
// is not listed and falls back to Regular.
QString TQCharacterFont::faceNameToGenericFaceName(const QString& faceName) {
    return genericFaceTable().value(faceName.toLower(), QStringLiteral("Regular"));
}

// This and the next three functions only forward to the bound class; the text passed along names
// the operation in the exception raised when none is bound.
Ref<const TQCharacterFont> TQCharacterFont::convertCharacterFontToFamily(const Ref<const TQCharacterFont>& font,
                                                                         const TQFontName& family) {
    return requireConcreteClass("convertCharacterFont:toFamily:").convertCharacterFontToFamily(font, family);
}

Ref<const TQCharacterFont> TQCharacterFont::convertCharacterFontToFace(const Ref<const TQCharacterFont>& font,
                                                                       const TQFontName& face) {
    return requireConcreteClass("convertCharacterFont:toFace:").convertCharacterFontToFace(font, face);
}

Ref<const TQCharacterFont> TQCharacterFont::characterFontWithDefaultFaceOfFamily(const QString& family) {
    return requireConcreteClass("characterFontWithDefaultFaceOfFamily:").characterFontWithDefaultFaceOfFamily(family);
}

Ref<const TQCharacterFont> TQCharacterFont::systemFont() { return requireConcreteClass("systemFont").systemFont(); }

// With no class bound, systemFont raises first, so the conversion is never called on a missing
// font. The same holds for the italic one.
Ref<const TQCharacterFont> TQCharacterFont::boldSystemFont() { return systemFont()->convertMakeBold(true); }

Ref<const TQCharacterFont> TQCharacterFont::italicSystemFont() { return systemFont()->convertMakeItalic(true); }

Ref<TQXMLObjectBuilding> TQCharacterFont::xmlBuilder() {
    // The tags registered here must match those used for encoding and decoding below.
    TQXMLBuilderMap builders;
    builders.insert(kTQCharacterFontXMLFamilyTag, TQXMLNSStringBuilder::builder());
    builders.insert(kTQCharacterFontXMLFaceTag, TQXMLNSStringBuilder::builder());
    return TQXMLObjectBuilder::forClass<TQCharacterFont>(std::move(builders));
}

Ref<const TQCharacterFont> TQCharacterFont::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    // Decoding is the one caller here that passes true for the substitute flag; the other
    // factories pass false.
    return make(decodedName(coder, kTQCharacterFontXMLFamilyTag), decodedName(coder, kTQCharacterFontXMLFaceTag), true);
}

void TQCharacterFont::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // A missing name is passed as an empty string, which decodedName reads back as missing.
    coder.encodeStringWithTag(nameOrEmpty(family_), kTQCharacterFontXMLFamilyTag);
    coder.encodeStringWithTag(nameOrEmpty(face_), kTQCharacterFontXMLFaceTag);
}

bool TQCharacterFont::isEqualToCharacterFont(const TQCharacterFont* other) const {
    if (!other) return false;
    if (other == this) return true;
    // Compares the optionals themselves: two missing names are equal, but a missing name differs
    // from an empty one.
    return family_ == other->family_ && face_ == other->face_;
}

bool TQCharacterFont::isEqual(const Object& other) const {
    if (&other == this) return true;
    // The class check has to precede the cast, which is unchecked.
    if (!isMemberOfClassOf(other)) return false;
    return isEqualToCharacterFont(static_cast<const TQCharacterFont*>(&other));
}

std::size_t TQCharacterFont::hash() const {
    // A missing and an empty name contribute the same text hash, so the added 1 and 2 keep such
    // unequal fonts apart. Equal fonts still get equal hashes, since every term depends only on
    // the two names.
    return qHash(nameOrEmpty(family_)) * 31 + qHash(nameOrEmpty(face_)) + (family_ ? 1 : 0) + (face_ ? 2 : 0);
}

// Here other is the pattern, so the test is not symmetric. A pattern with both names needs full
// equality, and one with neither matches any font. With only a face, this font's face is reduced
// to its generic name first: "Oblique" matches the pattern "Italic". The pattern's own face is
// taken as it stands, so it must be one of the four generic names. With only a family, the face is
// ignored.
bool TQCharacterFont::isEqualToGenericFont(const TQCharacterFont& other) const {
    if (other.family_ && other.face_) return isEqual(other);
    if (other.isNullFont()) return true;
    if (other.face_) return face_ && faceNameToGenericFaceName(*face_) == *other.face_;
    return family_ == other.family_;
}

QString TQCharacterFont::stringDescription() const {
    if (isGenericFont()) {
        if (isNullFont()) return QString("");
        // A generic font shows the one name it has. The null font must be handled before this, or
        // the family would be read while missing.
        return face_ ? *face_ : *family_;
    }
    // Reads both names unchecked, so isGenericFont has to be true whenever either is missing.
    return TQFormat(QStringLiteral("%1 %2"), *family_, *face_);
}

QString TQCharacterFont::description() const {
    return TQFormat(QStringLiteral("%1 %2 %3"), Object::description(), family_.value_or(QStringLiteral("(null)")),
                    face_.value_or(QStringLiteral("(null)")));
}

// The methods below have no return statement of their own, so this must always leave by an
// exception. A concrete class has to override each of them that it wants to support.
void TQCharacterFont::raiseNotImplemented(const char* operation) const {
    TQRaise(kInternalInconsistencyException,
            TQFormat(QStringLiteral("TQCharacterFont %1 not implamented "), QString::fromLatin1(operation)));
}

bool TQCharacterFont::isSubstituted() const { raiseNotImplemented("isSubstituted"); }
std::uint32_t TQCharacterFont::fontTraits() const { raiseNotImplemented("fontTraits"); }
Ref<const TQCharacterFont> TQCharacterFont::convertMakeBold(bool) const { raiseNotImplemented("convertMakeBold:"); }
Ref<const TQCharacterFont> TQCharacterFont::convertMakeItalic(bool) const { raiseNotImplemented("convertMakeItalic:"); }
Ref<const TQCharacterFont> TQCharacterFont::convertToggleBold() const { raiseNotImplemented("convertToggleBold"); }
Ref<const TQCharacterFont> TQCharacterFont::convertToggleItalic() const { raiseNotImplemented("convertToggleItalic"); }
Ref<const TQCharacterFont> TQCharacterFont::convertByApplyingCharacterFont(const Ref<const TQCharacterFont>&) const {
    raiseNotImplemented("convertByApplyingCharacterFont:");
}
ObjectRef TQCharacterFont::effectiveFont() const { raiseNotImplemented("effectiveFont"); }

}  // namespace kavrit
