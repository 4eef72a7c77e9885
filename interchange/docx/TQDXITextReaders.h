#pragma once
// The readers that write DOCX text into model text: the document reader ("w:document"), the string
// reader (the content of a body or a note: paragraphs and tables, one model text ending with the
// end-of-text character), the paragraph reader ("w:p": runs, then one terminator, then the
// paragraph attributes over the paragraph), the run reader ("w:r": text, tabs, breaks, note
// references, then the run's resolved attributes over what it appended) and the text reader ("w:t").
//
// Contract: the wrappers of runs and paragraphs ("w:ins", "w:moveTo", "w:sdt" with its content,
// "w:smartTag", "w:customXml", and until fields and hyperlinks are read "w:hyperlink" and
// "w:fldSimple") are read as if absent; deleted text ("w:del", "w:moveFrom"), field instructions
// and properties of wrappers are skipped. Until tables are read, the paragraphs of a table's cells
// are read as paragraphs of the text; until sections are read, a paragraph that ends a section
// ends with a paragraph break and the whole body is one section and page range of the defaults.
// Characters the model keeps for its own elements never come from the data (dropped); line
// breaks inside text read as spaces. A note reference without its note is logged and skipped.
// Threads: as every reader (TQDXIReader.h).

#include "interchange/docx/TQDXIPropertyReaders.h"
#include "interchange/docx/TQDXIReader.h"

#include "platform/foundation/Geometry.h"

#include <memory>

namespace kavrit {

class TQDXITextElementReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    void attachToParser(TQXMLParser& parser, AttributedString& output);
    bool parserFoundCharacters(TQXMLParser& parser, const QString& string) override;
    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;

    // The text with the model's own characters dropped and line breaks as spaces.
    static QString sanitizedText(const QString& text);

private:
    AttributedString* output_ = nullptr;
};

class TQDXIRunReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    ~TQDXIRunReader() override;
    void attachToParser(TQXMLParser& parser, AttributedString& output);
    // Lays the run's attributes (on the default character attributes with the character style, when
    // given) over what the run appended.
    void finish(const ObjectRef& characterStyle);

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;

private:
    void appendNote(const Ref<const Dictionary>& attributes, bool endnote);
    void append(const QString& text);

    std::unique_ptr<TQDXIRunAttributesReader> attributesReader_;
    std::unique_ptr<TQDXITextElementReader> textReader_;
    AttributedString* output_ = nullptr;
    std::uint64_t runStart_ = 0;
};

class TQDXIParagraphReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    ~TQDXIParagraphReader() override;
    void attachToParser(TQXMLParser& parser, AttributedString& output);
    // Appends the terminator with the mark's attributes and adds the paragraph attributes over the
    // paragraph.
    void finish();
    TQDXIParagraphAttributesReader& paragraphAttributesReader();

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    std::unique_ptr<TQDXIParagraphAttributesReader> attributesReader_;
    std::unique_ptr<TQDXIRunReader> runReader_;
    AttributedString* output_ = nullptr;
    std::uint64_t start_ = 0;
};

class TQDXIStringReader final : public TQDXIObjectReader {
public:
    enum class Sections { Ignored, Read };
    TQDXIStringReader(TQDXIBuilderContext& context, Sections sections);
    ~TQDXIStringReader() override;

    void attachToParser(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    // The text read (an AttributedString ending with the end-of-text character).
    ObjectRef makeObject() override;
    // The page size of the body's last section properties (612 x 792 without them).
    Size pageSize() const { return pageSize_; }
    // Paragraphs read so far.
    std::uint64_t paragraphCount() const { return paragraphCount_; }

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    Sections sections_;
    Ref<AttributedString> output_ = AttributedString::make();
    std::unique_ptr<TQDXIParagraphReader> paragraphReader_;
    Size pageSize_{612, 792};
    std::uint64_t paragraphCount_ = 0;
    bool inSectionProperties_ = false;
};

// The delegate of the main document part: the body's text and page size.
class TQDXIDocumentReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    ~TQDXIDocumentReader() override;
    // The body's text, null when the document had no "w:body".
    const Ref<const AttributedString>& documentString() const { return documentString_; }
    Size pageSize() const { return pageSize_; }
    std::uint64_t paragraphCount() const { return stringReader_ ? stringReader_->paragraphCount() : 0; }

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    std::unique_ptr<TQDXIStringReader> stringReader_;
    Ref<const AttributedString> documentString_;
    Size pageSize_{612, 792};
    bool inDocument_ = false;
};

}  // namespace kavrit
