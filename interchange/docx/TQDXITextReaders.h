#pragma once
// The readers that write DOCX text into model text: the document reader ("w:document"), the string
// reader (the content of a body or a note: paragraphs and tables, one model text ending with the
// end-of-text character), the paragraph reader ("w:p": runs, then one terminator, then the
// paragraph attributes over the paragraph), the run reader ("w:r": text, tabs, breaks, note
// references, then the run's resolved attributes over what it appended) and the text reader ("w:t").
//
// Contract: the wrappers of runs and paragraphs ("w:ins", "w:moveTo", "w:sdt" with its content,
// "w:smartTag", "w:customXml") are read as if absent, in bodies, notes, cells, tables and rows
// alike; deleted text ("w:del", "w:moveFrom") and properties of wrappers are skipped. Fields and
// hyperlinks are read by TQDXIFieldReaders.h, tables by TQDXITableReaders.h, pictures and text
// boxes by TQDXIDrawingReaders.h. With sections read (the body), a paragraph whose properties hold
// "w:sectPr" ends with the page style break (U+F501), or the section break (U+F502) when the next
// section goes on in the same page range, and each section's section and page attributes lie over
// its text (TQDXISectionReaders.h); the body's last section is the body-level "w:sectPr".
// Characters the model keeps for its own elements never come from the data (dropped); line
// breaks inside text read as spaces. A note reference without its note is logged and skipped.
// Threads: as every reader (TQDXIReader.h).

#include "interchange/docx/TQDXIFieldReaders.h"
#include "interchange/docx/TQDXIPropertyReaders.h"
#include "interchange/docx/TQDXIReader.h"

#include "platform/foundation/Geometry.h"

#include <array>
#include <memory>

namespace kavrit {

class TQDXIAlternateContentReader;
class TQDXIDrawingReader;
class TQDXIPictReader;
class TQDXISectionAttributesReader;
class TQDXITableReader;
class TQDXIRubyBaseReader;

class TQDXITextElementReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    void attachToParser(TQXMLParser& parser, AttributedString& output);
    // The text goes on the end of the characters, which have no attributes yet.
    void attachToParser(TQXMLParser& parser, QString& characters);
    bool parserFoundCharacters(TQXMLParser& parser, const QString& string) override;
    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;

    // The text with the model's own characters dropped and line breaks as spaces.
    static QString sanitizedText(const QString& text);

private:
    AttributedString* output_ = nullptr;
    QString* characters_ = nullptr;
};

class TQDXIRunReader final : public TQDXIReader {
public:
    explicit TQDXIRunReader(TQDXIBuilderContext& context);
    ~TQDXIRunReader() override;
    // The complex fields of the output go on through the markers.
    void attachToParser(TQXMLParser& parser, AttributedString& output, TQDXIFieldMarkers& fields);
    // Lays the run's attributes (on the default character attributes with the character style, when
    // given) over what the run appended.
    void finish(const ObjectRef& characterStyle);
    // Where the earliest field the run ended began, once; nothing when it ended none.
    std::optional<std::uint64_t> takeFieldStart();

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    void appendNote(const TQXMLAttributeList& attributes, bool endnote);
    // A "w:sym": a Symbol character as its Unicode one, another font's in that font.
    void appendSymbol(const TQXMLAttributeList& attributes);
    // Characters go to the run's pending text, which the output takes with the run's attributes
    // when the run holds nothing else, else (first) as characters without attributes.
    void append(const QString& text);
    void appendPending();
    // Where the next character of the run goes in the output.
    std::uint64_t end() const { return output_->length() + std::uint64_t(pending_.size()); }
    void appendObject(const ObjectRef& object);
    // What read resolves to over the default character attributes with the style: the same for
    // equal reads, so the last few are kept (most runs repeat one of a few).
    Ref<const Dictionary> resolvedAttributes(const Dictionary* read, const ObjectRef& characterStyle);

    struct Resolved {
        Ref<const Dictionary> read;
        ObjectRef characterStyle;
        Ref<const Dictionary> attributes;
    };
    std::array<Resolved, 4> resolved_;
    std::size_t nextResolved_ = 0;

    std::unique_ptr<TQDXIRunAttributesReader> attributesReader_;
    std::unique_ptr<TQDXITextElementReader> textReader_;
    std::unique_ptr<TQDXIDrawingReader> drawingReader_;
    std::unique_ptr<TQDXIPictReader> pictReader_;
    std::unique_ptr<TQDXIAlternateContentReader> alternateContentReader_;
    std::unique_ptr<TQDXIRubyBaseReader> rubyReader_;
    AttributedString* output_ = nullptr;
    QString pending_;
    TQDXIFieldMarkers* fields_ = nullptr;
    std::uint64_t runStart_ = 0;
    std::optional<std::uint64_t> fieldStart_;
    // The offsets of the run's symbols that keep their own font, with its name.
    std::vector<std::pair<std::uint64_t, QString>> symbolFonts_;
};

// The counters a layout numbers a text's list paragraphs with (TQListStatus): one a level (0 for
// none), stepped by each list paragraph, the deeper ones restarted, all restarted by any other
// paragraph (a table restarts none).
using TQDXIListIndexes = std::array<std::int64_t, 10>;

class TQDXIParagraphReader final : public TQDXIReader {
public:
    enum class Sections { Ignored, Read };
    TQDXIParagraphReader(TQDXIBuilderContext& context, Sections sections);
    ~TQDXIParagraphReader() override;
    void attachToParser(TQXMLParser& parser, AttributedString& output, TQDXIFieldMarkers& fields);
    // Appends the terminator with the mark's attributes and adds the paragraph attributes over the
    // paragraph. A list paragraph the layout would number otherwise than the document starts
    // its level at the document's number.
    void finish(TQDXIListIndexes& indexes);
    TQDXIParagraphAttributesReader& paragraphAttributesReader();
    // Whether the paragraph read last closed a section (its properties held "w:sectPr").
    bool endsSection() const;
    // Wrappers of runs inside a paragraph or a hyperlink, read as if absent.
    static bool isRunWrapper(const QString& name);

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    template <class Reader>
    Reader& inlineReader(std::unique_ptr<Reader>& slot);
    // Whether the paragraph's properties, or else its style, start a page.
    bool startsPage();

    Sections sections_;
    std::unique_ptr<TQDXIParagraphAttributesReader> attributesReader_;
    std::unique_ptr<TQDXIRunReader> runReader_;
    std::unique_ptr<TQDXISimpleFieldReader> simpleFieldReader_;
    std::unique_ptr<TQDXIHyperlinkReader> hyperlinkReader_;
    AttributedString* output_ = nullptr;
    TQDXIFieldMarkers* fields_ = nullptr;
    std::uint64_t start_ = 0;
};

class TQDXIStringReader : public TQDXIObjectReader {
public:
    enum class Sections { Ignored, Read };
    TQDXIStringReader(TQDXIBuilderContext& context, Sections sections);
    ~TQDXIStringReader() override;
    // A string reader without sections (notes, headers, text boxes).
    static std::unique_ptr<TQDXIStringReader> stringReader(TQDXIBuilderContext& context);

    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    // The text read (an AttributedString ending with the end-of-text character).
    ObjectRef makeObject() override;
    // The page size of the body's last section properties (612 x 792 without them).
    Size pageSize() const { return pageSize_; }
    // Paragraphs read so far.
    std::uint64_t paragraphCount() const { return paragraphCount_; }

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

protected:
    // A child of the text that a subclass reads itself (a cell's properties); false for none.
    virtual bool readOwnChild(TQXMLParser&, const QString&, const TQXMLAttributeList&) { return false; }

private:
    // Lays a finished section's attributes over the text since the previous section ended.
    void terminateSection(AttributedString& text, const TQDXISectionAttributesReader& section);

    Sections sections_;
    Ref<AttributedString> output_ = AttributedString::make();
    TQDXIFieldMarkers fields_;
    std::unique_ptr<TQDXIParagraphReader> paragraphReader_;
    std::unique_ptr<TQDXITableReader> tableReader_;
    std::unique_ptr<TQDXISectionAttributesReader> bodySectionReader_;
    Ref<const Dictionary> lastPageAttributes_;
    std::uint64_t lastSectionEnd_ = 0;
    Size pageSize_{612, 792};
    std::uint64_t paragraphCount_ = 0;
    TQDXIListIndexes listIndexes_{};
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

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    std::unique_ptr<TQDXIStringReader> stringReader_;
    Ref<const AttributedString> documentString_;
    Size pageSize_{612, 792};
    bool inDocument_ = false;
};

}  // namespace kavrit
