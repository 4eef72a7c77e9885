#pragma once
// Reads the XML form of model text back (the writer is TQKavritXMLStringEncoder): the builder of a
// container element, giving the model text, or an object a container class makes from it (notes,
// autotitles, annotations). Styles, languages, change records and override collections are
// pooled references resolved through the parser's context; a reference that names nothing stops
// the parse ("Pooled object not found"), and so does a missing "style" where one is required, a
// marker without its annotation, or a reference to an object of the wrong kind.
//
// Inline objects are read by the builders registered in TQKavritXMLContentKinds; an element
// without one is passed over with everything inside it. Selection sentinels come only from their
// tags and carry the sentinel mark (kSelectionSentinelKey); the same characters in character data
// stay plain characters.
//
// The builder is an immutable description (flags, container class); each element read gets a
// reader of its own, so one builder serves any number of parses at once.

#include "model/fileformat/TQKavritXMLStringEncoder.h"

#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>
#include <functional>

namespace kavrit {

// The decoder a container class makes its object through: the text read, its characters and the
// character data met outside runs; the generic decoding operations answer nothing.
class TQKavritXMLTextDecoder : public TQXMLDecoder {
public:
    virtual Ref<const AttributedString> contentsText() const = 0;
    virtual QString nonSpanText() const = 0;
    virtual std::uint32_t flags() const = 0;
};

class TQKavritXMLStringDecoder : public TQXMLObjectBuilding {
public:
    // Makes the container object from the reader (a TQKavritXMLTextDecoder) and the container
    // element's attributes; null when it cannot.
    using ContainerClass =
        std::function<ObjectRef(TQKavritXMLTextDecoder& decoder, const Ref<const Dictionary>& attributes)>;

    TQKavritXMLStringDecoder(ContainerClass containerClass, std::uint32_t flags);
    // Gives the model text.
    static Ref<TQKavritXMLStringDecoder> decoderWithFlags(std::uint32_t flags);
    static Ref<TQKavritXMLStringDecoder> decoderWithContainerClassFlags(ContainerClass containerClass,
                                                                        std::uint32_t flags);

    // The container's "do-pages-and-sections" and "do-paragrahs-and-lists" attributes set or clear
    // flags 1 and 2 for that element.
    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override;

    std::uint32_t flags() const { return flags_; }
    bool doPagesAndSections() const { return flags_ & kTQXMLStringCodingPagesAndSections; }
    bool doParagraphsAndLists() const { return flags_ & kTQXMLStringCodingParagraphsAndLists; }
    bool terminateWithEOT() const { return flags_ & kTQXMLStringCodingTerminateWithEOT; }

private:
    class Reader;

    ContainerClass containerClass_;
    std::uint32_t flags_;
};

// Reads a "table" element: one table object per row group, all with the table's identification
// (a new one where the reader wants unique objects, as for pasted text); the objects are made by
// the registered table kind.
class TQKavritXMLTableBuilder : public TQXMLObjectBuilding {
public:
    // Null without a registered table kind.
    static Ref<TQKavritXMLTableBuilder> builder();

    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override;

private:
    class Reader;
    Ref<TQXMLObjectBuilding> dictionaryBuilder_;
};

// Reads a "custom-inline" element: its first child names the kind, which must be registered
// (TQKavritXMLContentKinds::registerCustomInline); the kind's builder reads that child. Anything
// else inside is passed over; an unregistered name gives nothing.
class TQKavritXMLCustomInlineBuilder : public TQXMLObjectBuilding {
public:
    static Ref<TQKavritXMLCustomInlineBuilder> builder();

    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override;

private:
    class Reader;
};

}  // namespace kavrit
