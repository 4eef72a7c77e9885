#pragma once
// Fields and hyperlinks of DOCX text. Complex fields ("w:fldChar" begin, instruction runs,
// separate, result runs, end; nested and across paragraphs) are collected by the run reader with a
// TQDXIFieldMarkers stack; simple fields ("w:fldSimple") and hyperlinks ("w:hyperlink") by the
// readers below. A field whose instruction the import understands becomes a model element (page
// number, page count, a citation of an outside reference manager, the bibliography placeholder);
// any other keeps its last result as text.
//
// Contract: the instruction's first word names the field, exactly ("PAGE", "NUMPAGES"; a page
// reference or "SECTIONPAGES" is no page number and keeps its result). While a complex field is
// open the output holds private markers (U+F40D begin, U+F40C separator) at the offsets the stack
// keeps; an end replaces the field from its begin marker by its element or result, and markers of
// fields never ended are removed when the text is made (removeUnclosed), so they never reach the
// model. A hyperlink becomes a link only to an "http", "https" or "mailto" address of its
// relationship; otherwise (no relationship, an internal anchor, another scheme) its text stays as
// it is. Threads: as every reader (TQDXIReader.h).

#include "interchange/docx/TQDXIReader.h"

#include <memory>
#include <vector>

namespace kavrit {

class TQDXIRunReader;

// The element of a field instruction with the attributes; null when no rule knows it.
Ref<AttributedString> TQDXIInlineForFieldInstruction(const QString& instruction, const Dictionary& attributes);
// The citation text of a reference manager's "HYPERLINK \l "..._ENREF_..." \o "author, year #n"",
// nothing for any other instruction.
std::optional<QString> TQDXIParseHyperlinkInstruction(const QString& instruction);

// The open complex fields of one output, innermost last.
class TQDXIFieldMarkers {
public:
    // "w:fldChar" of the type at the output's end.
    void begin(AttributedString& output);
    void separate(AttributedString& output);
    // Replaces the innermost open field by its element or result; the offset the replacement
    // started at, nothing when no field was open.
    std::optional<std::uint64_t> end(AttributedString& output);
    // Removes the markers (and the instructions before a separator) of the fields still open.
    void removeUnclosed(AttributedString& output);
    void clear() { open_.clear(); }
    bool empty() const { return open_.empty(); }

private:
    struct Open {
        std::uint64_t begin;
        std::optional<std::uint64_t> separator;
    };
    std::vector<Open> open_;
};

// "w:fldSimple": the field of its "w:instr" over the result runs inside.
class TQDXISimpleFieldReader final : public TQDXIObjectReader {
public:
    using TQDXIObjectReader::TQDXIObjectReader;
    ~TQDXISimpleFieldReader() override;
    // The paragraph style's associated character style for the runs inside (null for none).
    void setCharacterStyle(ObjectRef style) { characterStyle_ = std::move(style); }
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    // The element, else the result runs, else null.
    ObjectRef makeObject() override;

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    ObjectRef characterStyle_;
    std::unique_ptr<TQDXIRunReader> runReader_;
    TQDXIFieldMarkers fields_;
    QString fieldCode_;
    Ref<AttributedString> output_ = AttributedString::make();
};

// "w:hyperlink": a hyperlink of the runs inside to its relationship's address.
class TQDXIHyperlinkReader final : public TQDXIObjectReader {
public:
    using TQDXIObjectReader::TQDXIObjectReader;
    ~TQDXIHyperlinkReader() override;
    void setCharacterStyle(ObjectRef style) { characterStyle_ = std::move(style); }
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    // The hyperlink's model text, or the runs' text when it links nowhere; null without runs.
    ObjectRef makeObject() override;

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    ObjectRef characterStyle_;
    std::unique_ptr<TQDXIRunReader> runReader_;
    TQDXIFieldMarkers fields_;
    std::optional<QString> linkID_;
    Ref<AttributedString> output_ = AttributedString::make();
};

}  // namespace kavrit
