#pragma once
// Stand-ins the list and note style tests install for the document format: its character and
// paragraph attribute mappings, and an in-memory archive whose writer and reader register the
// style kinds these tests use the way the document format does.

#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQCharacterStyleXMLMappings.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/archive/tests/PooledArchivers.h"
#include "base/xml/TQXMLNSStringBuilder.h"

namespace kavrit {

namespace liststyletest {

class ModelArchiver
    : public archivetest::PooledArchiver<archivetest::Pooled<TQTextLanguage, 1>,
                                         archivetest::Pooled<TQCharacterStyle, 10>,
                                         archivetest::Pooled<TQParagraphStyle, 20>,
                                         archivetest::Pooled<TQListStyle, 20>, archivetest::Pooled<TQNoteStyle, 30>> {
public:
    ModelArchiver() { setCreatorString(QStringLiteral("com.wuntar.kavrit")); }
};

using ModelUnarchiver =
    archivetest::PooledUnarchiver<archivetest::Pooled<TQTextLanguage, 1>, archivetest::Pooled<TQCharacterStyle, 10>,
                                  archivetest::Pooled<TQParagraphStyle, 20>, archivetest::Pooled<TQListStyle, 20>,
                                  archivetest::Pooled<TQNoteStyle, 30>>;

// Writes root into an in-memory package and reads it back with the builder and environment.
inline ObjectRef roundTrip(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                           TQXMLUnarchiverEnvironment* environment = nullptr) {
    const Ref<FileWrapper> wrapper = TQXMLArchiver::archivedFileWrapperWithRootObject<ModelArchiver>(root);
    return TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<ModelUnarchiver>(
        wrapper, rootBuilder, environment);
}

// The "main.xml" a root is written as.
inline QByteArray mainXML(const Object& root) {
    ModelArchiver archiver;
    archiver.encodeRootObject(root);
    return archiver.detachMainBuffer();
}

// The document format's codings as far as these styles use them: the character style attributes
// plus the style and variation run keys; paragraph keys are their own XML names. With the test
// fonts and an archive round trip through the archivers above, installed while it lives.
class Services {
public:
    using Coding = TQStyleModelServices::AttributeCoding;
    Services()
        : characterCoding_(TQStyleModelServices::characterAttributeCodingHook(), codings().first),
          paragraphAndCharacterCoding_(TQStyleModelServices::paragraphAndCharacterAttributeCodingHook(),
                                       codings().second),
          roundTrip_(TQStyleModelServices::archiveRoundTripHook(),
                     [](const Object& root, const Ref<TQXMLObjectBuilding>& builder,
                        TQXMLUnarchiverEnvironment* environment) { return roundTrip(root, builder, environment); }) {}

private:
    static const std::pair<Coding, Coding>& codings() {
        static const std::pair<Coding, Coding> codings = [] {
            Coding character;
            character.internalToXML = TQCharacterStyleAttributeInternalToXMLMapping();
            character.xmlToInternal = TQCharacterStyleAttributeXMLToInternalMapping();
            character.builders = TQCharacterStyleAttributeXMLBuilders();
            const QString styleTag = QStringLiteral("character-style");
            const QString variationTag = QStringLiteral("character-style-variation");
            character.internalToXML.insert(kCharacterStyleKey, styleTag);
            character.internalToXML.insert(kCharacterStyleVariationKey, variationTag);
            character.xmlToInternal.insert(styleTag, kCharacterStyleKey);
            character.xmlToInternal.insert(variationTag, kCharacterStyleVariationKey);
            character.builders.insert(styleTag, TQCharacterStyle::xmlBuilder());
            character.builders.insert(variationTag, TQCharacterStyleVariation::xmlBuilder());
            Coding paragraphAndCharacter = character;
            paragraphAndCharacter.builders.insert(xml_paragraph_style, TQParagraphStyle::xmlBuilder());
            return std::pair(character, paragraphAndCharacter);
        }();
        return codings;
    }

    charstyletest::TestFonts fonts_;
    ScopedHook<Coding> characterCoding_;
    ScopedHook<Coding> paragraphAndCharacterCoding_;
    ScopedHook<TQStyleModelServices::ArchiveRoundTrip> roundTrip_;
};

// A root of styles written by reference (their pooled elements go to the archive's pooled objects).
inline Ref<Array> styleArray(std::initializer_list<Ref<TQStyle>> styles) {
    auto array = Array::make();
    for (const auto& style : styles) array->addObject(style);
    return array;
}

}  // namespace liststyletest

}  // namespace kavrit
