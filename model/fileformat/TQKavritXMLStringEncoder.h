#pragma once
// Writes model text as XML into the archive writer's current element: page ranges hold sections,
// sections hold lists and paragraphs, lists hold paragraphs, paragraphs hold runs ("c"), and runs
// hold character data, stand-alone tags of special characters, annotation markers and one element
// per inline object. The codec flags choose how much of the tree is written.
//
// One writer per call; the caller opens and closes the container element. The writer never
// fails: a placeholder whose object is missing (or cannot be written) is logged and written as an
// error text, and a TQKavritXMLArchiver counts it (invalidPlaceholderCount).

#include "base/xml/TQXMLEncoder.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>

namespace kavrit {

// TQXMLStringCodingFlags, shared by the writer and the reader.
enum TQXMLStringCodingFlags : std::uint32_t {
    // "page-range" and "section" elements.
    kTQXMLStringCodingPagesAndSections = 1,
    // "p" and "list" elements.
    kTQXMLStringCodingParagraphsAndLists = 2,
    // No "style" attribute is written or expected.
    kTQXMLStringCodingNoStyleReferences = 4,
    // The reader ends the text with U+0003.
    kTQXMLStringCodingTerminateWithEOT = 8,
    // The variation is written whenever present, also the base one; a missing "var" reads as none.
    kTQXMLStringCodingVariationAsStored = 16,
    // The reader skips note elements.
    kTQXMLStringCodingDropNotes = 32,
};

class TQKavritXMLStringEncoder {
public:
    // Writes the whole text under the flags.
    static void encodeStringWithEncoderFlags(const AttributedString& string, TQXMLEncoder& encoder,
                                             std::uint32_t flags);

    TQKavritXMLStringEncoder(const AttributedString& string, TQXMLEncoder& encoder, std::uint32_t flags);
    TQKavritXMLStringEncoder(const TQKavritXMLStringEncoder&) = delete;
    TQKavritXMLStringEncoder& operator=(const TQKavritXMLStringEncoder&) = delete;

    void encode();

private:
    // What decides whether two runs share one "c": the style, variation, language and marker
    // objects, the change records (by equality) and the override collection.
    struct Run {
        const Object* style = nullptr;
        const Object* variation = nullptr;
        const Object* language = nullptr;
        const Object* marker = nullptr;
        ObjectRef attributesChange;
        ObjectRef insertion;
        ObjectRef deletion;
        ObjectRef overrides;  // null when the attributes override nothing
        bool sameElementAs(const Run& other) const;
    };

    // The override collection of the last attributes of one element kind and its pooled
    // reference (made when first written): the page ranges, sections, paragraphs and runs of a
    // text mostly share a few dictionaries, so equal ones in a row are looked through once.
    struct Overrides {
        Ref<const Dictionary> attributes;
        ObjectRef collection;  // null when the attributes override nothing
        QString reference;
    };

    std::uint64_t encodePageRangeStartingAt(std::uint64_t offset);
    std::uint64_t encodeSectionStartingAt(std::uint64_t offset, bool& didEndPageRange);
    std::uint64_t encodeParagraphStartingAt(std::uint64_t offset, const Dictionary& attributes, const Object* listLevel,
                                            bool& didEndPageRange, bool& didEndSection);
    void encodePageAttributes(const Dictionary& attributes);
    void encodeSectionAttributes(const Dictionary& attributes);
    void encodeListAttributes(const Dictionary& attributes);
    void encodeParagraphAttributes(const Dictionary& attributes, const Object* listLevel);
    Run runOf(const Dictionary& attributes);
    void startOrContinueRun(const Dictionary& attributes);
    void endRun();
    void encodeAnnotationMarkers(const Object* annotations);
    std::uint64_t handleSpecialInline(char16_t c, std::uint64_t offset, const Dictionary& attributes);
    std::uint64_t encodeTableAt(std::uint64_t offset, const Dictionary& attributes);
    std::uint64_t encodeCustomInlineAt(std::uint64_t offset, const Dictionary& attributes);
    std::uint64_t encodeInlineObjectAt(char16_t c, std::uint64_t offset, const Dictionary& attributes);
    std::uint64_t writeInvalidPlaceholder(const char* name, bool table, std::uint64_t offset);
    void flush(std::uint64_t start, std::uint64_t end);
    void addReference(const QString& attribute, const Dictionary& attributes, const QString& key,
                      const QString& pooledTag);
    // The style under the key, else builtIn (made once by makeBuiltIn), as the "style" reference.
    void addStyleReference(const Dictionary& attributes, const QString& key, const QString& pooledTag,
                           ObjectRef& builtIn, ObjectRef (*makeBuiltIn)());
    template <class Collection>
    Overrides& overridesOf(Overrides& last, const Dictionary& attributes);
    void addOverrides(Overrides& overrides, const QString& pooledTag);

    Ref<const AttributedString> text_;
    const char16_t* units_;
    std::uint64_t length_;
    TQXMLEncoder& encoder_;
    std::uint32_t flags_;
    bool runOpen_ = false;
    Run openRun_;
    // The run made from the last run attributes (those of characterOverrides_).
    Run lastRun_;
    Overrides pageOverrides_, sectionOverrides_, listOverrides_, paragraphOverrides_, characterOverrides_;
    // The annotation set of the run written last.
    ObjectRef previousAnnotations_;
    ObjectRef defaultCharacterStyle_;  // written for runs without a style
    // Written for page ranges and sections without a style.
    ObjectRef defaultPageStyle_;
    ObjectRef defaultSectionStyle_;
};

}  // namespace kavrit
