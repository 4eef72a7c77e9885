/*
 * Keeps a single shared set of hooks through which the style code reaches services installed by
 * other layers, and supplies XML builders that consult those hooks late. Setters bind a hook and
 * getters read it again on each call, with a fallback where nothing is bound. The builders store a
 * function, or a maker with flags, and look up the current coding or coder only when an element
 * starts, so they can be made before start-up has finished binding. For a text container, control
 * then passes from the builder to a text reader and, at the element's end, to the maker.
 */
#include "model/styles/TQStyleModelServices.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/Exception.h"

#include <exception>

namespace kavrit {

namespace {

using S = TQStyleModelServices;

// Each hook carries the name of its ...Hook() accessor without the suffix, so a new service needs
// an entry here with a matching name, plus its accessor, getter and setter below.
struct Services {
    Hook<const TQModelTextCoder*> textCoder{"TQStyleModelServices::modelTextCoder"};
    Hook<S::AttributeCoding> characterCoding{"TQStyleModelServices::characterAttributeCoding"};
    Hook<S::AttributeCoding> paragraphAndCharacterCoding{"TQStyleModelServices::paragraphAndCharacterAttributeCoding"};
    Hook<S::AttributeCoding> listCoding{"TQStyleModelServices::listAttributeCoding"};
    Hook<S::AttributeCoding> sectionCoding{"TQStyleModelServices::sectionAttributeCoding"};
    Hook<S::AttributeCoding> pageCoding{"TQStyleModelServices::pageAttributeCoding"};
    Hook<S::AttributeCoding> noteCoding{"TQStyleModelServices::noteAttributeCoding"};
    Hook<S::ImageDataBuilderMaker> imageDataBuilder{"TQStyleModelServices::imageDataBuilder"};
    Hook<S::StyleProvider> lineNumberingCharacterStyle{"TQStyleModelServices::defaultLineNumberingCharacterStyle"};
    Hook<S::DefaultStyles> defaultStyles{"TQStyleModelServices::defaultStyles"};
    Hook<S::EmptyTextMaker> emptyTextMaker{"TQStyleModelServices::emptyTextMaker"};
    Hook<S::ArchiveRoundTrip> roundTrip{"TQStyleModelServices::archiveRoundTrip"};
};

// The static is constructed on the first call, not at program load, so code that binds a hook
// during the static initialisation of another source file still finds the hooks constructed.
Services& services() {
    static Services shared;
    return shared;
}

// Calling an empty std::function throws std::bad_function_call, so a provider that is not
// installed is turned into a null object here.
ObjectRef call(const std::function<ObjectRef()>& f) { return f ? f() : ObjectRef(); }

// Reads one dictionary element through a dictionary builder made, when the element starts, from
// the coding installed at that time (its reader keeps it).
class CodingDictionaryBuilder final : public TQXMLObjectBuilding {
public:
    // Takes a function and not a coding: a coding captured here would freeze whatever was bound
    // when the builder was made.
    explicit CodingDictionaryBuilder(std::function<S::AttributeCoding()> coding) : coding_(std::move(coding)) {}

    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override {
        // Held by value, so binding another coding while this element is being read cannot change
        // the tables under it. Reading needs just the builders and the XML-to-internal names;
        // internalToXML serves the writing side.
        const S::AttributeCoding coding = coding_();
        return TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(coding.builders, coding.xmlToInternal)
            ->attachToParserAttributes(parser, attributes);
    }

private:
    std::function<S::AttributeCoding()> coding_;
};

// Reads the element's children with a model-text decoder and makes the container at its end.
class ContainerReader final : public TQXMLElementReader {
public:
    // The attributes are kept because the maker needs them at the element's end, long after the
    // start tag that delivered them has been handled.
    ContainerReader(std::unique_ptr<TQXMLElementReader> text, Ref<const Dictionary> attributes,
                    TQModelTextCoder::ContainerMaker maker)
        : text_(std::move(text)), attributes_(std::move(attributes)), maker_(std::move(maker)) {}
    // The text reader has to finish first, since its result is an argument of the maker. The maker
    // is called without a check for an empty function, so it must be set; ModelTextBuilder takes
    // this path only when it has one.
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override {
        // Without a text reader the maker still runs and receives a null text, so the container
        // object can be made from the attributes alone.
        const ObjectRef made = text_ ? text_->makeObject(context) : ObjectRef();
        return maker_(refCast<const AttributedString>(made), attributes_, context);
    }

private:
    std::unique_ptr<TQXMLElementReader> text_;
    Ref<const Dictionary> attributes_;
    TQModelTextCoder::ContainerMaker maker_;
};

// Each element gets its own reader with a copy of the maker, so one builder can serve several
// elements and a reader does not depend on the builder staying alive.
class ContainerBuilder final : public TQXMLObjectBuilding {
public:
    ContainerBuilder(Ref<TQXMLObjectBuilding> text, TQModelTextCoder::ContainerMaker maker)
        : text_(std::move(text)), maker_(std::move(maker)) {}
    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override {
        // The text's reader becomes the parser's delegate; this one only waits for the end.
        return std::make_unique<ContainerReader>(text_->attachToParserAttributes(parser, attributes), attributes,
                                                 maker_);
    }

private:
    Ref<TQXMLObjectBuilding> text_;
    TQModelTextCoder::ContainerMaker maker_;
};

// Without a model-text coder: the element's contents are passed over and the maker, if any, gets
// no text.
class TextlessBuilder final : public TQXMLAttributesBuilding {
public:
    // The maker may be empty here, unlike in ContainerReader: a plain model text has none and then
    // reads as null.
    explicit TextlessBuilder(TQModelTextCoder::ContainerMaker maker) : maker_(std::move(maker)) {}
    // The attributes still reach the maker, so whatever a container stores in them survives
    // reading without a coder; only the text is lost.
    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext* context) const override {
        return maker_ ? maker_(nullptr, attributes, context) : ObjectRef();
    }

private:
    TQModelTextCoder::ContainerMaker maker_;
};

// Reads a model text, or the object its maker makes of one, with the coder installed when the
// element starts.
class ModelTextBuilder final : public TQXMLObjectBuilding {
public:
    // An empty maker means that the text itself is the result, and a set one that the result is
    // the object made from it. The flags are passed on to the coder uninterpreted.
    ModelTextBuilder(TQModelTextCoder::ContainerMaker maker, std::uint32_t flags)
        : maker_(std::move(maker)), flags_(flags) {}
    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override {
        // Asked for at each element and not stored, so two elements read by the same builder may
        // use different coders if the hook was bound in between.
        const TQModelTextCoder* coder = TQStyleModelServices::modelTextCoder();
        // Three cases: no coder gives the textless builder, with or without a maker; a coder and a
        // maker give the container decoder; a coder alone gives the plain text decoder. The first
        // branch is converted explicitly because the conditional operator needs one common type
        // for its branches.
        const Ref<TQXMLObjectBuilding> builder = !coder   ? Ref<TQXMLObjectBuilding>(makeRef<TextlessBuilder>(maker_))
                                                 : maker_ ? coder->decoderWithContainerFlags(maker_, flags_)
                                                          : coder->decoderWithFlags(flags_);
        // The chosen builder is held only by this local reference, so a reader it hands out has to
        // keep for itself whatever it needs until the element ends.
        return builder->attachToParserAttributes(parser, attributes);
    }

private:
    TQModelTextCoder::ContainerMaker maker_;
    std::uint32_t flags_;
};

}  // namespace

// decoderWithFlags is virtual, so a coder that implements just the plain text decoder can read
// containers as well. The maker must not be empty, because ContainerReader calls it unchecked.
Ref<TQXMLObjectBuilding> TQModelTextCoder::decoderWithContainerFlags(ContainerMaker maker, std::uint32_t flags) const {
    return makeRef<ContainerBuilder>(decoderWithFlags(flags), std::move(maker));
}

// The null maker selects the plain text path in ModelTextBuilder.
Ref<TQXMLObjectBuilding> TQStyleModelServices::modelTextBuilder(std::uint32_t flags) {
    return makeRef<ModelTextBuilder>(nullptr, flags);
}

// An empty maker is accepted and makes this the same as modelTextBuilder(flags).
Ref<TQXMLObjectBuilding> TQStyleModelServices::modelTextContainerBuilder(TQModelTextCoder::ContainerMaker maker,
                                                                         std::uint32_t flags) {
    return makeRef<ModelTextBuilder>(std::move(maker), flags);
}

Hook<const TQModelTextCoder*>& TQStyleModelServices::modelTextCoderHook() { return services().textCoder; }
const TQModelTextCoder* TQStyleModelServices::modelTextCoder() { return services().textCoder.get(); }
// Only the pointer is stored, so the coder has to outlive the binding and the readers that were
// started with it.
void TQStyleModelServices::setModelTextCoder(const TQModelTextCoder* coder) { services().textCoder.bind(coder); }

namespace {

// Follows made one step only: the coding it answers is returned as it stands, even if that one has
// made set too. Since a reference is passed on, made has to answer an object that outlives the
// call, such as a function's static.
const S::AttributeCoding& madeIfLazy(const S::AttributeCoding& coding) { return coding.made ? coding.made() : coding; }

}  // namespace

Hook<S::AttributeCoding>& TQStyleModelServices::characterAttributeCodingHook() { return services().characterCoding; }
// The reference may point into the hook itself, so a caller that keeps the coding across a new
// binding should copy it.
const S::AttributeCoding& TQStyleModelServices::characterAttributeCoding() {
    return madeIfLazy(services().characterCoding.get());
}
void TQStyleModelServices::setCharacterAttributeCoding(AttributeCoding coding) {
    services().characterCoding.bind(std::move(coding));
}

Hook<S::AttributeCoding>& TQStyleModelServices::paragraphAndCharacterAttributeCodingHook() {
    return services().paragraphAndCharacterCoding;
}
const S::AttributeCoding& TQStyleModelServices::paragraphAndCharacterAttributeCoding() {
    return madeIfLazy(services().paragraphAndCharacterCoding.get());
}
void TQStyleModelServices::setParagraphAndCharacterAttributeCoding(AttributeCoding coding) {
    services().paragraphAndCharacterCoding.bind(std::move(coding));
}

// Passes the accessor itself and not the coding it answers now. As the accessor goes through
// madeIfLazy, a lazily bound family also builds its tables no earlier than the first element or
// other request that needs them.
Ref<TQXMLObjectBuilding> TQStyleModelServices::characterAttributesDictionaryBuilder() {
    return attributesDictionaryBuilder(&TQStyleModelServices::characterAttributeCoding);
}

Ref<TQXMLObjectBuilding> TQStyleModelServices::paragraphAndCharacterAttributesDictionaryBuilder() {
    return attributesDictionaryBuilder(&TQStyleModelServices::paragraphAndCharacterAttributeCoding);
}

// The function must answer a coding whose tables are filled in: made is not followed on this path,
// only inside the accessors. A family accessor such as &TQStyleModelServices::listAttributeCoding
// therefore fits as it is.
Ref<TQXMLObjectBuilding> TQStyleModelServices::attributesDictionaryBuilder(std::function<AttributeCoding()> coding) {
    return makeRef<CodingDictionaryBuilder>(std::move(coding));
}

// The list, section, page and note families repeat the pattern of the character family: a hook, a
// getter that resolves made, and a setter that binds. They have no dictionary builder of their own
// here; attributesDictionaryBuilder with their accessor gives one.
Hook<S::AttributeCoding>& TQStyleModelServices::listAttributeCodingHook() { return services().listCoding; }
const S::AttributeCoding& TQStyleModelServices::listAttributeCoding() {
    return madeIfLazy(services().listCoding.get());
}
void TQStyleModelServices::setListAttributeCoding(AttributeCoding coding) {
    services().listCoding.bind(std::move(coding));
}

Hook<S::AttributeCoding>& TQStyleModelServices::sectionAttributeCodingHook() { return services().sectionCoding; }
const S::AttributeCoding& TQStyleModelServices::sectionAttributeCoding() {
    return madeIfLazy(services().sectionCoding.get());
}
void TQStyleModelServices::setSectionAttributeCoding(AttributeCoding coding) {
    services().sectionCoding.bind(std::move(coding));
}

Hook<S::AttributeCoding>& TQStyleModelServices::pageAttributeCodingHook() { return services().pageCoding; }
const S::AttributeCoding& TQStyleModelServices::pageAttributeCoding() {
    return madeIfLazy(services().pageCoding.get());
}
void TQStyleModelServices::setPageAttributeCoding(AttributeCoding coding) {
    services().pageCoding.bind(std::move(coding));
}

Hook<S::AttributeCoding>& TQStyleModelServices::noteAttributeCodingHook() { return services().noteCoding; }
const S::AttributeCoding& TQStyleModelServices::noteAttributeCoding() {
    return madeIfLazy(services().noteCoding.get());
}
void TQStyleModelServices::setNoteAttributeCoding(AttributeCoding coding) {
    services().noteCoding.bind(std::move(coding));
}

// The installed round trip replaces both halves together, writing and reading, because the reader
// has to understand what the writer produced.
ObjectRef TQStyleModelServices::archiveRoundTrip(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                                                 TQXMLUnarchiverEnvironment* environment) {
    // The block covers the installed function as well as the base pair, so callers see a null
    // result in both cases. An exception that does not derive from std::exception still passes
    // through.
    try {
        if (const ArchiveRoundTrip& roundTrip = services().roundTrip.get())
            return roundTrip(root, rootBuilder, environment);
        // The archive is written completely before reading begins, so the environment takes part
        // only in the second half.
        const Ref<FileWrapper> wrapper = TQXMLArchiver::archivedFileWrapperWithRootObject(root);
        return TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(wrapper, rootBuilder,
                                                                                          environment);
    } catch (const std::exception& e) {
        TQLog_imp(1, QStringLiteral("archiveRoundTrip: the in-memory archive failed: %1"), QString::fromUtf8(e.what()));
        return nullptr;
    }
}

Hook<S::ArchiveRoundTrip>& TQStyleModelServices::archiveRoundTripHook() { return services().roundTrip; }
void TQStyleModelServices::setArchiveRoundTrip(ArchiveRoundTrip roundTrip) {
    services().roundTrip.bind(std::move(roundTrip));
}

Hook<S::ImageDataBuilderMaker>& TQStyleModelServices::imageDataBuilderHook() { return services().imageDataBuilder; }
// The maker runs on each call, so whether callers share one builder or get separate ones is up to
// the maker. Callers have to expect null when none is installed.
Ref<TQXMLObjectBuilding> TQStyleModelServices::imageDataBuilder() {
    const ImageDataBuilderMaker& maker = services().imageDataBuilder.get();
    return maker ? maker() : nullptr;
}
void TQStyleModelServices::setImageDataBuilder(ImageDataBuilderMaker maker) {
    services().imageDataBuilder.bind(std::move(maker));
}

Hook<S::StyleProvider>& TQStyleModelServices::defaultLineNumberingCharacterStyleHook() {
    return services().lineNumberingCharacterStyle;
}
// The provider is asked on each call and nothing is cached here; a provider that wants one shared
// style has to answer the same object each time.
ObjectRef TQStyleModelServices::defaultLineNumberingCharacterStyle() {
    return call(services().lineNumberingCharacterStyle.get());
}
void TQStyleModelServices::setDefaultLineNumberingCharacterStyle(StyleProvider provider) {
    services().lineNumberingCharacterStyle.bind(std::move(provider));
}

Hook<S::DefaultStyles>& TQStyleModelServices::defaultStylesHook() { return services().defaultStyles; }
ObjectRef TQStyleModelServices::defaultCharacterStyle() { return call(services().defaultStyles.get().characterStyle); }
ObjectRef TQStyleModelServices::defaultParagraphStyle() { return call(services().defaultStyles.get().paragraphStyle); }
// Both providers sit in one hook and are bound together, so one cannot be installed now and the
// other later. Either may be empty, and its getter then answers null.
void TQStyleModelServices::setDefaultStyles(StyleProvider characterStyle, StyleProvider paragraphStyle) {
    services().defaultStyles.bind({std::move(characterStyle), std::move(paragraphStyle)});
}

Hook<S::EmptyTextMaker>& TQStyleModelServices::emptyTextMakerHook() { return services().emptyTextMaker; }
// An installed maker takes over the whole job, including the direction attribute and the treatment
// of null styles. The fallback makes a new dictionary on each call, so its results share no
// attributes.
Ref<const AttributedString> TQStyleModelServices::emptyModelText(const ObjectRef& characterStyle,
                                                                 const ObjectRef& paragraphStyle) {
    if (const EmptyTextMaker& maker = services().emptyTextMaker.get()) return maker(characterStyle, paragraphStyle);
    auto attributes = Dictionary::make();
    // A missing style leaves its key out. With only a paragraph style given, for example, the
    // dictionary ends up with two entries: that style and the direction.
    if (characterStyle) attributes->setObjectForKey(characterStyle, kCharacterStyleKey);
    if (paragraphStyle) attributes->setObjectForKey(paragraphStyle, xml_paragraph_style);
    attributes->setObjectForKey(ObjectRef(TQParagraphDirection::leftToRight()), xml_direction);
    // The text has length one and not zero, because attributes belong to characters and would have
    // nothing to sit on in a string without any.
    return AttributedString::make(QString(QChar(TQEndOfTextCharacter)), attributes);
}
void TQStyleModelServices::setEmptyTextMaker(EmptyTextMaker maker) { services().emptyTextMaker.bind(std::move(maker)); }

// The direction depends on the mapping passed: internalToXML for writing, xmlToInternal for
// reading. With a mapping of a to b, the keys a and c become b and c. If the dictionary held both
// a and b, they would meet on b and a single entry would remain, so a mapping should not lead onto
// another key in use. An empty dictionary gives an empty one, not null.
Ref<const Dictionary> TQTranslatedDictionaryWithMapping(const Dictionary* dictionary, const TQXMLTagMappings& mapping) {
    if (!dictionary) return nullptr;
    auto out = Dictionary::make();
    for (const auto& [key, value] : *dictionary) out->setObjectForKey(value, mapping.value(key, key));
    return out;
}

}  // namespace kavrit
