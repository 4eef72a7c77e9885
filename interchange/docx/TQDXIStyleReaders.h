#pragma once
// The styles part into character and paragraph styles, and the numbering part into list styles.
// The styles reader collects one entry a "w:style" (and the document defaults of "w:docDefaults")
// and then makes every style: a new-identifier copy of its base ("w:basedOn", else the document
// default of its kind, else the built-in default), named by "w:name", with the entry's paragraph
// and run properties applied; a paragraph style gets an associated character style of the same
// name. The numbering reader makes one list style an abstract definition ("w:abstractNum") and
// gives each numbering ("w:num") the list style of the definition it names.
//
// Contract: a "w:basedOn" chain that returns to a style being made ends there (the repeated base
// counts as none); a style with more than kTQDXIMaxStyleBaseDepth bases above it is made on the
// document default instead (logged), so chains of any length cost one step a style; "w:default" is an on/off value; a style without "w:styleId" or of another kind
// (table, numbering) makes nothing; a definition or numbering the part gives incompletely is
// logged and skipped. Threads: as every reader (TQDXIReader.h).

#include "interchange/docx/TQDXIPropertyReaders.h"
#include "interchange/docx/TQDXIReader.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace kavrit {

inline const QString kTQDXIDocumentDefaultCharacterStyleID = QStringLiteral("dxi-document-default-character-style-id");
inline const QString kTQDXIDocumentDefaultParagraphStyleID = QStringLiteral("dxi-document-default-paragraph-style-id");
inline const QString kTQDXIDefaultCharacterStyleID = QStringLiteral("dxi-default-character-style-id");
inline const QString kTQDXIDefaultParagraphStyleID = QStringLiteral("dxi-default-paragraph-style-id");
// The most bases one style takes through "w:basedOn".
inline constexpr std::size_t kTQDXIMaxStyleBaseDepth = 64;

class TQDXIStylesReader final : public TQDXIObjectReader {
public:
    explicit TQDXIStylesReader(TQDXIBuilderContext& context);
    ~TQDXIStylesReader() override;

    void attachToParser(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    // Style identifier to style (a Dictionary), the document defaults and defaults of each kind
    // under the reserved identifiers when the part gives them.
    ObjectRef makeObject() override;
    // Paragraph style identifier to the numbering it gives, through its bases (after makeObject).
    const std::map<QString, TQDXIStyleNumbering>& styleNumberings() const { return numberings_; }
    // Paragraph style identifier to whether it is right to left, through its bases (after makeObject).
    const std::map<QString, bool>& styleDirections() const { return directions_; }
    // The complex-script font of every style made that it or a base (the document default last)
    // names.
    const std::map<QString, TQDXIComplexScriptFont>& styleComplexScriptFonts() const { return complexFonts_; }

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    struct Entry {
        QString type, styleID, name, basedOn;
        bool isDefault = false;
        Ref<const Dictionary> paragraphProperties, runProperties;
        std::optional<TQDXIStyleNumbering> numbering;
        std::optional<bool> rightToLeft;
        const Entry* base = nullptr;  // the entry basedOn names unless missing or cut, linked by makeObject
    };
    static bool makesStyle(const Entry& entry);
    // Makes the style and every base it needs, each once.
    void resolve(const QString& identifier, Dictionary& cache);
    // Makes one style whose base is made (or missing, or refused).
    ObjectRef instantiate(const QString& identifier, Dictionary& cache);
    // The style, or the nearest of its bases, that gives a property; null when none does. known
    // holds the answers found so far for that property: a walk stops at the first style answered
    // and answers every style it passed, so each chain is walked once.
    using KnownGivers = std::unordered_map<const Entry*, const Entry*>;
    static const Entry* entryGiving(const Entry* entry, bool (*gives)(const Entry&), KnownGivers& known);

    std::map<QString, Entry> entries_;
    std::vector<QString> order_;
    std::map<QString, TQDXIStyleNumbering> numberings_;
    std::map<QString, bool> directions_;
    std::map<QString, TQDXIComplexScriptFont> complexFonts_;
    std::map<QString, std::size_t> depths_;  // bases under each style made
    std::set<QString> cutBases_;             // styles whose base is refused (ring, depth)
    std::size_t refusedBases_ = 0;
    Entry current_;
    enum class Place { Styles, Style, DocDefaults } place_ = Place::Styles;
    std::unique_ptr<TQDXIParagraphAttributesReader> paragraphReader_;
    std::unique_ptr<TQDXIRunAttributesReader> runReader_;
    std::unique_ptr<TQDXIStringValueReader> valueReader_;
};

class TQDXINumberingLevelReader;

class TQDXINumberingReader final : public TQDXIObjectReader {
public:
    explicit TQDXINumberingReader(TQDXIBuilderContext& context);
    ~TQDXINumberingReader() override;

    void attachToParser(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    // Numbering identifier to { list style }; null when no numbering was read.
    ObjectRef makeObject() override;

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    enum class Place { Numbering, AbstractNum, Num } place_ = Place::Numbering;
    std::map<QString, ObjectRef> listStyles_;
    Ref<Dictionary> numberings_;
    std::optional<QString> currentAbstractID_, currentNumID_, currentNumAbstractID_;
    std::map<std::int32_t, Ref<const Object>> levels_;
    std::int32_t currentLevel_ = 1;
    std::unique_ptr<TQDXINumberingLevelReader> levelReader_;
};

// "w:numFmt" to a numeric notation type and the rest of "w:lvlText" to a list symbol format.
std::int32_t TQDXISymbolTypeFromNumberFormat(const std::optional<QString>& value);
std::int32_t TQDXISymbolFormatFromLevelText(const std::optional<QString>& value);

}  // namespace kavrit
