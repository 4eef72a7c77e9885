#pragma once
// The readers of WordprocessingML property elements: "w:pPr" into paragraph attributes (with the
// paragraph mark's run properties, the paragraph style's associated character style and whether
// the paragraph ends a section), "w:tabs" into a tab group, "w:rPr" into read run attributes
// (resolved against base character attributes into the attributes of model text), and "w:numPr"
// into the list attributes of a paragraph. The value mapping functions are the format's words to
// the model's values.
//
// Contract: lengths are twips (divided by 20), automatic line spacing 240ths of a line, sizes
// half-points. Unknown words take the documented default; missing numbers read as 0. A style,
// numbering definition or language the import does not know is logged and left out. A "baseless"
// reader (the styles part) starts from no defaults and ignores "w:numId". Threads: as every
// reader (TQDXIReader.h).

#include "interchange/docx/TQDXIReader.h"

#include "model/styles/TQTabGroup.h"

#include <optional>

namespace kavrit {

class TQCharacterFont;
class TQColorValue;
class TQDXISectionAttributesReader;

std::int32_t TQDXIAlignmentFromValue(const std::optional<QString>& value);
std::int32_t TQDXITabTypeFromValue(const std::optional<QString>& value);
std::int32_t TQDXITabLeaderFromValue(const std::optional<QString>& value);
std::int32_t TQDXILineTypeFromUnderlineValue(const std::optional<QString>& value);
std::int32_t TQDXISupersubFromValue(const std::optional<QString>& value);
// Null for "none" and for names that are not highlight colours.
Ref<const TQColorValue> TQDXIHighlightColorFromValue(const std::optional<QString>& value);
// The fallback for "auto" and missing values; black for anything but six hexadecimal digits.
Ref<const TQColorValue> TQDXIColorFromValue(const std::optional<QString>& value, Ref<const TQColorValue> fallback);

// Keys of read run attributes that are not model keys (resolveReadAttributes turns them into model
// attributes).
inline const QString kTQDXIFontNameKey = QStringLiteral("fontName");
inline const QString kTQDXIBoldKey = QStringLiteral("bold");
inline const QString kTQDXIItalicKey = QStringLiteral("italic");
inline const QString kTQDXISpacingKey = QStringLiteral("spacing");
// The complex-script font ("w:rFonts" "w:cs"), its size in points ("w:szCs") and whether the run
// is complex script ("w:rtl" or "w:cs" on).
inline const QString kTQDXIComplexFontNameKey = QStringLiteral("csFontName");
inline const QString kTQDXIComplexSizeKey = QStringLiteral("csSize");
inline const QString kTQDXIComplexScriptKey = QStringLiteral("complexScript");

class TQDXITabsReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    void attachToParser(TQXMLParser& parser);
    // The tabs read, sorted stably by position: the group made last when the stops are the same
    // (most paragraphs of a document repeat their style's).
    Ref<const TQTabGroup> tabGroup();
    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;

private:
    struct Stop {
        std::int32_t type;
        double position;
        std::int32_t leader;
        bool operator==(const Stop&) const = default;
    };
    // In the order read; made into tabs numbered from 1 in each group (an identification tells
    // tabs apart within their group only, so paragraphs with equal stops hold equal groups), and
    // sorted once asked for: thousands of tabs in falling order stay linear.
    std::vector<Stop> stops_;
    std::vector<Stop> groupStops_;
    Ref<const TQTabGroup> group_;
};

class TQDXIRunAttributesReader final : public TQDXIObjectReader {
public:
    using TQDXIObjectReader::TQDXIObjectReader;
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    void clear();
    // The read run attributes; null while nothing was ever read.
    ObjectRef makeObject() override;
    Ref<const Dictionary> readAttributes() const { return objects_; }

    // The character attributes of model text: the base with the read model keys laid over it, the
    // main font (name, bold, italic), the tracking of "spacing".
    static Ref<Dictionary> resolveReadAttributes(const Dictionary* read, const Dictionary* base);
    // The main font of the read attributes; null when they name no font, bold or italic.
    static Ref<const TQCharacterFont> resolveFontFromReadAttributes(const Dictionary& read, const Dictionary* base);
    // A run marked complex script is drawn in its complex-script font and size: its own, else
    // those its character style gives. Other runs are left as resolved.
    static void applyComplexScriptFont(const Dictionary* read, Dictionary& resolved, TQDXIBuilderContext& context);

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;

private:
    Ref<Dictionary> mutableObjects();
    Ref<Dictionary> objects_;
    // The language words of "w:lang" and whether "w:rtl" is on, turned into the language at the end.
    std::optional<QString> language_, bidiLanguage_;
    bool rtl_ = false;
    // "w:rtl" or "w:cs" met, and whether either is on.
    std::optional<bool> complexScript_;
};

class TQDXIListAttributesReader final : public TQDXIReader {
public:
    TQDXIListAttributesReader(TQDXIBuilderContext& context, bool baseless)
        : TQDXIReader(context), baseless_(baseless) {}
    void attachToParser(TQXMLParser& parser, const Dictionary* lastListAttributes);
    // Empty without a list level; else the attributes with the list style filled in.
    Ref<const Dictionary> listAttributes();
    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    // The "w:numId" read last (also by a baseless reader), empty when none.
    const QString& numberingID() const { return numberingID_; }

private:
    bool baseless_;
    Ref<Dictionary> attributes_ = Dictionary::make();
    QString numberingID_;
};

class TQDXIParagraphAttributesReader final : public TQDXIObjectReader {
public:
    enum class Base { ContextDefaults, None };
    TQDXIParagraphAttributesReader(TQDXIBuilderContext& context, Base base);
    ~TQDXIParagraphAttributesReader() override;

    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    void clearWithBase(const Dictionary* base);
    ObjectRef makeObject() override { return paragraphAttributes(); }
    Ref<const Dictionary> paragraphAttributes() const { return makeRef<Dictionary>(*attributes_); }
    // The associated character style of the paragraph style, null without one.
    const ObjectRef& characterStyle() const { return characterStyle_; }
    // The paragraph mark's character attributes.
    Ref<Dictionary> terminatorAttributes();
    // Whether the "w:pPr" read last held section properties, and what they said.
    bool endsSection() const { return endsSection_; }
    TQDXISectionAttributesReader& sectionReader();
    // Whether the "w:pPr" read last held "w:numPr".
    bool hasNumbering() const { return hasNumbering_; }
    // Whether the "w:pPr" read last puts its paragraph on a new page ("w:pageBreakBefore"),
    // nothing when it does not say.
    std::optional<bool> pageBreakBefore() const { return pageBreakBefore_; }
    // The "w:numId" and "w:ilvl" of the "w:numPr" read last (the styles part keeps them).
    const QString& numberingID() const;
    const ObjectRef& listLevel() const { return listLevel_; }

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    Base base_;
    Ref<Dictionary> attributes_ = Dictionary::make();
    ObjectRef characterStyle_;
    ObjectRef listLevel_;
    bool endsSection_ = false;
    bool hasNumbering_ = false;
    std::optional<bool> pageBreakBefore_;
    std::unique_ptr<TQDXIRunAttributesReader> terminatorReader_;
    std::unique_ptr<TQDXIListAttributesReader> listReader_;
    std::unique_ptr<TQDXITabsReader> tabsReader_;
    std::unique_ptr<TQDXISectionAttributesReader> sectionReader_;
};

}  // namespace kavrit
