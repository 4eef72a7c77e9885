#pragma once
// What the style values need from the layers above the model that are not written yet: the
// model-text coder of the document format, its attribute-key mappings and value builders, its
// in-memory archive round trip, the content model's image-data builder and the shared default
// styles. The document format and the style model bind them at start-up; until then each answers a
// neutral fallback (noted below). Each setter binds a set-once hook (its ...Hook() accessor is for
// tests' scoped doubles).

#include "base/archive/TQXMLUnarchiverEnvironment.h"
#include "base/xml/TQKavritObjectBuildingParserContext.h"
#include "base/xml/TQXMLEncoder.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>

namespace kavrit {

// Writes a model text as the content of the open element and gives the builder that reads it
// back (the document format's model-text encoder and decoder).
class TQModelTextCoder {
public:
    virtual ~TQModelTextCoder() = default;
    virtual void encodeString(const AttributedString& text, TQXMLEncoder& coder, std::uint32_t flags) const = 0;
    virtual Ref<TQXMLObjectBuilding> decoderWithFlags(std::uint32_t flags) const = 0;
    // Makes the object of an element whose children are its model text, from that text (null when
    // none was read), the element's attributes (null when it has none) and the reading context.
    using ContainerMaker =
        std::function<ObjectRef(const Ref<const AttributedString>& text, const Ref<const Dictionary>& attributes,
                                TQKavritObjectBuildingParserContext* context)>;
    // The builder of such an element (decoderWithContainerClass:flags:); the default reads the
    // children with decoderWithFlags(flags) and hands the text to the maker at the element's end.
    virtual Ref<TQXMLObjectBuilding> decoderWithContainerFlags(ContainerMaker maker, std::uint32_t flags) const;
    // The upgrade of texts of older files by text kind and version, with the document's autotitle
    // setup for main texts (may be null); the default keeps the text.
    virtual Ref<const AttributedString> compatibilityProcessText(Ref<const AttributedString> text, int /*textKind*/,
                                                                 std::int64_t /*version*/,
                                                                 const Object* /*autotitleSetup*/ = nullptr) const {
        return text;
    }
};

class TQStyleModelServices {
public:
    // Not owned. Without one, model texts are written as empty elements and read as absent.
    static const TQModelTextCoder* modelTextCoder();
    static void setModelTextCoder(const TQModelTextCoder* coder);
    static Hook<const TQModelTextCoder*>& modelTextCoderHook();
    // Builders of a model text, and of an element made from the model text inside it, that take
    // the coder installed when the element starts, so a builder kept across calls reads with the
    // coder of the moment. Without a coder the element's contents are passed over: the text reads
    // as absent and the maker gets none.
    static Ref<TQXMLObjectBuilding> modelTextBuilder(std::uint32_t flags);
    static Ref<TQXMLObjectBuilding> modelTextContainerBuilder(TQModelTextCoder::ContainerMaker maker,
                                                              std::uint32_t flags);

    // One attribute family of the document format: key to XML name, XML name to key, and the
    // builder of each value by XML name. Keys without a mapping are their own XML names. Without
    // them keys are written under their own names and nothing is read back for them.
    // With made set, the coding is the one it answers instead (made when first asked, so that
    // start-up binds the family without building its tables).
    struct AttributeCoding {
        TQXMLTagMappings internalToXML;
        TQXMLTagMappings xmlToInternal;
        TQXMLBuilderMap builders;
        const AttributeCoding& (*made)() = nullptr;
    };
    // Character attributes (character_internalToXMLMapping, character_xmlToInternalMapping,
    // character_attributeXMLBuilders).
    static const AttributeCoding& characterAttributeCoding();
    static void setCharacterAttributeCoding(AttributeCoding coding);
    static Hook<AttributeCoding>& characterAttributeCodingHook();
    // Paragraph and character attributes together (par_char_attributeXMLBuilders; paragraph keys
    // are their own XML names, character keys take the character mapping).
    static const AttributeCoding& paragraphAndCharacterAttributeCoding();
    static void setParagraphAndCharacterAttributeCoding(AttributeCoding coding);
    static Hook<AttributeCoding>& paragraphAndCharacterAttributeCodingHook();
    // Builders of an attribute dictionary element with the coding in the hook when the element is
    // read (so builders made and kept before start-up bound the codings still read right).
    static Ref<TQXMLObjectBuilding> characterAttributesDictionaryBuilder();
    static Ref<TQXMLObjectBuilding> paragraphAndCharacterAttributesDictionaryBuilder();
    // The same with the coding the function answers when the element is read.
    static Ref<TQXMLObjectBuilding> attributesDictionaryBuilder(std::function<AttributeCoding()> coding);

    // List attributes (list_internalToXMLMapping, list_xmlToInternalMapping,
    // list_attributeXMLBuilders), section and page attributes (section_..., page_...): the codings
    // of the tracked-change records, installed by the document format like the others.
    static const AttributeCoding& listAttributeCoding();
    static void setListAttributeCoding(AttributeCoding coding);
    static Hook<AttributeCoding>& listAttributeCodingHook();
    static const AttributeCoding& sectionAttributeCoding();
    static void setSectionAttributeCoding(AttributeCoding coding);
    static Hook<AttributeCoding>& sectionAttributeCodingHook();
    static const AttributeCoding& pageAttributeCoding();
    static void setPageAttributeCoding(AttributeCoding coding);
    static Hook<AttributeCoding>& pageAttributeCodingHook();
    // Note attributes (note_internalToXMLMapping, note_xmlToInternalMapping,
    // note_attributeXMLBuilders): the overrides and the note style of note streams.
    static const AttributeCoding& noteAttributeCoding();
    static void setNoteAttributeCoding(AttributeCoding coding);
    static Hook<AttributeCoding>& noteAttributeCodingHook();

    // Writes root with the model archiver into an in-memory archive and reads it back with the
    // model unarchiver, rootBuilder reading the root's content and the environment (may be null)
    // bracketing the read; styles re-resolve the styles they hold this way. Until the document
    // format installs its pair, the base archiver and unarchiver are used. A trip that fails logs
    // and answers null (styles then keep the values they hold).
    using ArchiveRoundTrip = std::function<ObjectRef(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                                                     TQXMLUnarchiverEnvironment* environment)>;
    static ObjectRef archiveRoundTrip(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                                      TQXMLUnarchiverEnvironment* environment);
    static void setArchiveRoundTrip(ArchiveRoundTrip roundTrip);
    static Hook<ArchiveRoundTrip>& archiveRoundTripHook();

    // Builder of the content model's image data; without one, image data is read as nothing.
    using ImageDataBuilderMaker = std::function<Ref<TQXMLObjectBuilding>()>;
    static Ref<TQXMLObjectBuilding> imageDataBuilder();
    static void setImageDataBuilder(ImageDataBuilderMaker maker);
    static Hook<ImageDataBuilderMaker>& imageDataBuilderHook();

    // The shared default line-numbering character style; null until installed (the start-up
    // installs the built-in one).
    using StyleProvider = std::function<ObjectRef()>;
    static ObjectRef defaultLineNumberingCharacterStyle();
    static void setDefaultLineNumberingCharacterStyle(StyleProvider provider);
    static Hook<StyleProvider>& defaultLineNumberingCharacterStyleHook();
    // The shared default character and paragraph styles; null until installed (the start-up
    // installs the built-in ones).
    struct DefaultStyles {
        StyleProvider characterStyle;
        StyleProvider paragraphStyle;
    };
    static ObjectRef defaultCharacterStyle();
    static ObjectRef defaultParagraphStyle();
    static void setDefaultStyles(StyleProvider characterStyle, StyleProvider paragraphStyle);
    static Hook<DefaultStyles>& defaultStylesHook();

    // An empty model text: one end-of-text character whose attributes carry the character style,
    // the paragraph style and the left-to-right direction (absent styles are left out). The model
    // strings layer may install its own maker.
    using EmptyTextMaker =
        std::function<Ref<const AttributedString>(const ObjectRef& characterStyle, const ObjectRef& paragraphStyle)>;
    static Ref<const AttributedString> emptyModelText(const ObjectRef& characterStyle, const ObjectRef& paragraphStyle);
    static void setEmptyTextMaker(EmptyTextMaker maker);
    static Hook<EmptyTextMaker>& emptyTextMakerHook();
};

// A copy of a dictionary with its keys translated through a mapping (keys without a mapping stay);
// null for null (translatedDictionaryWithMapping).
Ref<const Dictionary> TQTranslatedDictionaryWithMapping(const Dictionary* dictionary, const TQXMLTagMappings& mapping);

}  // namespace kavrit
