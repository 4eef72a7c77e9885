#pragma once
// The element readers of the DOCX import and what they ask of the import (TQDXIBuilderContext).
// Each reader knows one WordprocessingML element, or a small group of them. Attached to an element
// of a TQXMLParserImp parse it becomes the parser's delegate, hands each child it knows to a
// sub-reader (which becomes the delegate until that child ends), skips the others through the
// dummy reader and, when the parent asks, yields its result. Readers are long-lived: a parent
// makes each sub-reader once and attaches it for every occurrence, and attaching resets it.
//
// Contract: a reader answers every event with true; failures of outside data are logged and fall
// back (an unknown style or numbering gives none), so a reader never stops a parse. The readers
// of this header read attributes only through the helpers below: a missing attribute reads as
// nothing. Threads: a reader tree serves one parse on one thread; the import runs nested parses,
// each with its own tree.

#include "base/xml/TQEXMParserDelegate.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

namespace kavrit {

class TQImageData;
class TQListStyle;
class TQNoteStream;
class TQStyle;
class TQTextLanguage;

// The numbering a paragraph style gives its paragraphs ("w:numPr" in the style or its bases).
struct TQDXIStyleNumbering {
    QString numberingID;
    std::int32_t level = 1;
};

// The numbers a numbering's paragraphs count from: the definition whose count they go on
// ("w:abstractNumId", shared by its numberings), the start of each level ("w:start", levels 1-9)
// and the levels the numbering starts anew ("w:lvlOverride" "w:startOverride").
struct TQDXINumberingCount {
    QString definition;
    std::array<std::int64_t, 9> starts{};
    std::array<std::optional<std::int64_t>, 9> startOverrides{};
};

// The complex-script font a character style gives its runs ("w:rFonts" "w:cs" and "w:szCs" in the
// style or its bases, points): what draws a run marked complex script ("w:rtl", "w:cs").
struct TQDXIComplexScriptFont {
    std::optional<QString> fontName;
    std::optional<double> size;
};

// A hyperlink relationship's target: the address as written, and whether it may become a link
// (only "http", "https" and "mailto" addresses).
struct TQDXIHyperlinkTarget {
    QString address;
    bool linkable = false;
};

// A header or footer part as a reference finds it.
struct TQDXIHooter {
    enum class Kind { Text, Hidden, Unreadable };
    Kind kind = Kind::Unreadable;
    Ref<const AttributedString> text;  // for Text
};

// What readers ask of the import (the importer answers; tests give doubles).
class TQDXIBuilderContext {
public:
    virtual ~TQDXIBuilderContext() = default;
    // { paragraph style: the default paragraph style, direction: the default direction }.
    virtual Ref<Dictionary> defaultParagraphAttributes() = 0;
    // { character style: the default character style }.
    virtual Ref<Dictionary> defaultCharacterAttributes() = 0;
    // { section style, column order } and { page style } of every section.
    virtual Ref<Dictionary> defaultSectionAttributes() = 0;
    virtual Ref<Dictionary> defaultPageAttributes() = 0;
    // The text of the note with the "w:id", null when the notes part has no such note.
    virtual Ref<const AttributedString> footnoteTextForID(const QString& identifier) = 0;
    virtual Ref<const AttributedString> endnoteTextForID(const QString& identifier) = 0;
    virtual Ref<TQNoteStream> footnoteStream() = 0;
    virtual Ref<TQNoteStream> endnoteStream() = 0;
    // { list style } of the numbering definition with the "w:numId", null when there is none.
    virtual Ref<const Dictionary> listAttributesForNumberingID(const QString& identifier) = 0;
    virtual Ref<TQListStyle> defaultListStyle() = 0;
    // The number of the next paragraph of the numbering with the "w:numId" at the level (1-9), as
    // the document counts its lists: on across other paragraphs and through every numbering of
    // the definition, deeper levels anew after each item; nothing for a numbering without one.
    virtual std::optional<std::int64_t> numberOfListItem(const QString& identifier, std::int32_t level) = 0;
    // The character or paragraph style of the "w:styleId" (or of a reserved identifier), null when
    // the styles part defines none.
    virtual Ref<TQStyle> styleForID(const QString& identifier) = 0;
    // The numbering of a paragraph style of the styles part, nothing when it gives none.
    virtual std::optional<TQDXIStyleNumbering> numberingOfParagraphStyle(const Object& style) = 0;
    // Whether a paragraph style of the styles part (or a base) says right to left ("w:bidi"):
    // paragraph styles of the model hold no direction, so the paragraphs take it.
    virtual std::optional<bool> rightToLeftOfParagraphStyle(const Object& style) = 0;
    // Whether a paragraph style of the styles part (or a base) starts a page ("w:pageBreakBefore").
    virtual std::optional<bool> pageBreakBeforeOfParagraphStyle(const Object& style) = 0;
    // The complex-script font of a character style of the styles part (a paragraph style's own
    // character style included), nothing when neither it nor a base names one.
    virtual TQDXIComplexScriptFont complexScriptFontOfCharacterStyle(const Object& style) = 0;
    // The language of a language tag ("en-US"), null for a tag that names none.
    virtual Ref<TQTextLanguage> languageForTag(const QString& tag) = 0;
    // The header or footer part the current part relates under the identifier: its text (read
    // without sections), hidden for a target of "null", unreadable (recorded) otherwise.
    virtual TQDXIHooter hooterWithID(const QString& identifier) = 0;
    // The image part the current part relates under the identifier; null (recorded) when there is
    // none or its data is no image.
    virtual Ref<const TQImageData> imageDataWithID(const QString& identifier) = 0;
    // The hyperlink relationship of the current part, nothing (recorded) when there is none.
    virtual std::optional<TQDXIHyperlinkTarget> hyperlinkTargetWithID(const QString& identifier) = 0;
};

// The style an import made, as its maker sees it (the dictionaries of the import hold it const).
template <class T>
Ref<T> TQDXIStyleCast(const ObjectRef& object) {
    return Ref<T>(const_cast<T*>(dynamic_cast<const T*>(object.get())));
}

// Whether an element's name (or a word of a value) is the literal: compared by length first, the literal
// never measured.
template <std::size_t N>
bool TQDXIIsName(const QString& name, const char16_t (&literal)[N]) {
    return name.size() == qsizetype(N - 1) && std::memcmp(name.constData(), literal, (N - 1) * sizeof(char16_t)) == 0;
}

// Attribute values of an element event.
std::optional<QString> TQDXIAttribute(const TQXMLAttributeList& attributes, QStringView name);
// The attribute read as a number (C locale, fractions allowed); fallback when missing or not a number.
double TQDXIAttributeNumber(const TQXMLAttributeList& attributes, QStringView name, double fallback = 0);
// The same of attributes kept as a dictionary (which may be null).
std::optional<QString> TQDXIAttribute(const Ref<const Dictionary>& attributes, const QString& name);
double TQDXIAttributeNumber(const Ref<const Dictionary>& attributes, const QString& name, double fallback = 0);
// An on/off value of the format: "true", "1", "on" are on, "false", "0", "off" off; a missing or
// empty value, or any other word, gives the fallback.
bool TQDXIOnOffFromValue(const std::optional<QString>& value, bool fallback);

// The shape every reader shares.
class TQDXIReader : public TQEXMParserDelegate {
public:
    explicit TQDXIReader(TQDXIBuilderContext& context) : context_(context) {}
    TQDXIReader(const TQDXIReader&) = delete;
    TQDXIReader& operator=(const TQDXIReader&) = delete;
    TQDXIBuilderContext& context() const { return context_; }

protected:
    TQDXIBuilderContext& context_;
};

// A reader attached with the element's attributes whose result the parent collects at the end.
class TQDXIObjectReader : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    // Resets the reader and makes it the parser's delegate.
    virtual void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) = 0;
    // The result of the element read last; null for none.
    virtual ObjectRef makeObject() = 0;
};

// Swallows an element with everything inside it. Stateless: one shared instance serves all parses.
class TQDXIDummyReader final : public TQEXMParserDelegate {
public:
    static TQDXIDummyReader& shared();
    void attachToParser(TQXMLParser& parser) { parser.setDelegate(this); }
};

// A dictionary of the children's results under their element names (multi mode), or under the
// value of a key attribute of one kind of child (single mode: notes under their "w:id").
// A later child of the same name or key replaces the earlier one; children without a sub-reader
// are skipped. makeObject gives null until an entry was collected (or, with retained attributes,
// the reader was attached once).
class TQDXIDictionaryReader : public TQDXIObjectReader {
public:
    using Subreaders = std::unordered_map<QString, std::unique_ptr<TQDXIObjectReader>>;
    TQDXIDictionaryReader(TQDXIBuilderContext& context, Subreaders subreaders);
    TQDXIDictionaryReader(TQDXIBuilderContext& context, std::unique_ptr<TQDXIObjectReader> single, QString elementName,
                          QString keyAttribute);

    // The element's own attributes become entries (strings under their qualified names).
    void setRetainAttributes(bool retain) { retainAttributes_ = retain; }
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    ObjectRef makeObject() override;

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    Subreaders subreaders_;
    std::unique_ptr<TQDXIObjectReader> single_;
    QString singleElementName_;
    QString singleKeyAttribute_;
    std::optional<QString> currentKey_;
    Ref<Dictionary> objects_;
    bool retainAttributes_ = false;
};

// Keeps the attributes of its element and ignores what lies inside; makeObject gives them (an
// empty dictionary for an element without attributes).
class TQDXIAttributesRetainerReader : public TQDXIObjectReader {
public:
    using TQDXIObjectReader::TQDXIObjectReader;
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    ObjectRef makeObject() override { return attributes_; }
    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;

protected:
    const Ref<const Dictionary>& attributes() const { return attributes_; }

private:
    Ref<const Dictionary> attributes_;
};

// An on/off property element: a boolean Number of its "w:val" (TQDXIOnOffFromValue, on when missing).
class TQDXIBoolValueReader final : public TQDXIObjectReader {
public:
    using TQDXIObjectReader::TQDXIObjectReader;
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    ObjectRef makeObject() override { return Number::withBool(value_); }

private:
    bool value_ = true;
};

// A property element with a value: a String of its "w:val" (empty when missing).
class TQDXIStringValueReader final : public TQDXIObjectReader {
public:
    using TQDXIObjectReader::TQDXIObjectReader;
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    ObjectRef makeObject() override { return String::with(value_); }

private:
    QString value_;
};

}  // namespace kavrit
