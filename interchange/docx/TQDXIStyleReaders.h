#pragma once
// The styles part into character and paragraph styles, and the numbering part into list styles.
// The styles reader collects one entry a "w:style" (and the document defaults of "w:docDefaults"),
// settles every style's base once the part is read, and makes a style when it is first asked for:
// a new-identifier copy of its base ("w:basedOn", else the document default of its kind, else the
// built-in default), named by "w:name", with the entry's paragraph and run properties applied; a
// paragraph style gets an associated character style of the same name. Styles no text names are
// never made. The numbering reader makes one list style an abstract definition ("w:abstractNum")
// and gives each numbering ("w:num") the list style of the definition it names.
//
// Contract: a "w:basedOn" chain that returns to a style already on it ends there (the repeated
// base counts as none, settled in the part's order of styles); a style with more than
// kTQDXIMaxStyleBaseDepth bases above it is made on the document default instead (logged), so
// chains of any length cost one step a style and making a style makes at most that many bases;
// "w:default" is an on/off value; a style without "w:styleId" or of another kind (table,
// numbering) makes nothing; a definition or numbering the part gives incompletely is logged and
// skipped. Threads: as every reader (TQDXIReader.h).

#include "interchange/docx/TQDXIPropertyReaders.h"
#include "interchange/docx/TQDXIReader.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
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

    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    // Settles the bases of every style; answers an empty Dictionary (the styles are made by
    // styleWithIdentifier).
    ObjectRef makeObject() override;
    // The style of the identifier (the reserved identifiers of the document defaults and of the
    // defaults of each kind too), made with its bases on first asking and the same object after;
    // null when the part gives none (after makeObject).
    ObjectRef styleWithIdentifier(const QString& identifier);
    // What a made style takes through its bases (the document default last, for the font): the
    // numbering, direction and page break before of a paragraph style, the complex-script font of
    // a character style (of a paragraph style's associated one).
    std::optional<TQDXIStyleNumbering> numberingOfStyle(const Object& style) const;
    std::optional<bool> directionOfStyle(const Object& style) const;
    std::optional<bool> pageBreakBeforeOfStyle(const Object& style) const;
    TQDXIComplexScriptFont complexScriptFontOfStyle(const Object& style) const;
    // Styles made so far.
    std::size_t madeCount() const { return madeCount_; }

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    struct Entry {
        QString type, styleID, name, basedOn;
        bool isDefault = false;
        Ref<const Dictionary> paragraphProperties, runProperties;
        std::optional<TQDXIStyleNumbering> numbering;
        std::optional<bool> rightToLeft;
        std::optional<bool> pageBreakBefore;
        const Entry* base = nullptr;  // the entry basedOn names unless missing or cut, linked by makeObject
    };
    static bool makesStyle(const Entry& entry);
    // Settles the bases of the style and of every base it needs, each once: walks up to the first
    // one settled (or none) and settles the walked ones from the top.
    void resolve(const QString& identifier);
    // Settles one style whose base is settled (or missing, or refused): its depth, or its base cut.
    void settle(const QString& identifier);
    // Makes one settled style and the bases it takes.
    ObjectRef instantiate(const QString& identifier);
    // The style, or the nearest of its bases, that gives a property; null when none does. known
    // holds the answers found so far for that property: a walk stops at the first style answered
    // and answers every style it passed, so each chain is walked once.
    using KnownGivers = std::unordered_map<const Entry*, const Entry*>;
    static const Entry* entryGiving(const Entry* entry, bool (*gives)(const Entry&), KnownGivers& known);

    std::unordered_map<QString, Entry> entries_;
    std::vector<QString> order_;
    std::map<QString, TQDXIStyleNumbering> numberings_;
    std::map<QString, bool> directions_;
    std::map<QString, bool> pageBreaks_;
    std::map<QString, TQDXIComplexScriptFont> complexFonts_;
    std::unordered_map<QString, std::size_t> depths_;  // bases under each style settled
    std::unordered_set<QString> cutBases_;             // styles whose base is refused (ring, depth)
    QString kindDefaults_[2];                          // the paragraph and character styles marked default first
    Ref<Dictionary> made_;                             // identifier to style made
    std::size_t madeCount_ = 0;
    std::unordered_map<const Object*, QString> madeIdentifiers_;  // style made (and own character style) to identifier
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

    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override;
    // Numbering identifier to { list style }; null when no numbering was read.
    ObjectRef makeObject() override;
    // What each numbering of the part read last counts from, by its identifier.
    std::map<QString, TQDXINumberingCount> takeCounts() { return std::move(counts_); }

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    enum class Place { Numbering, AbstractNum, Num } place_ = Place::Numbering;
    std::map<QString, ObjectRef> listStyles_;
    Ref<Dictionary> numberings_;
    std::optional<QString> currentAbstractID_, currentNumID_, currentNumAbstractID_;
    // A definition that gives a numbering style its levels ("w:styleLink"), by the style's name,
    // and the definitions that take their levels from a numbering style ("w:numStyleLink").
    std::optional<QString> currentStyleLink_, currentNumStyleLink_;
    std::map<QString, QString> abstractOfStyle_, styleOfAbstract_;
    std::map<std::int32_t, Ref<const Object>> levels_;
    std::int32_t currentLevel_ = 1;
    // The starts of the definition read, of every definition, and the overrides of the numbering.
    std::array<std::int64_t, 9> starts_{};
    std::map<QString, std::array<std::int64_t, 9>> startsOfAbstract_;
    std::array<std::optional<std::int64_t>, 9> startOverrides_{};
    std::optional<std::int32_t> overrideLevel_;
    std::map<QString, TQDXINumberingCount> counts_;
    std::unique_ptr<TQDXINumberingLevelReader> levelReader_;
};

// "w:numFmt" to a numeric notation type and the rest of "w:lvlText" to a list symbol format.
std::int32_t TQDXISymbolTypeFromNumberFormat(const std::optional<QString>& value);
std::int32_t TQDXISymbolFormatFromLevelText(const std::optional<QString>& value);
// The "w:lvlText" of a bullet level to the symbol notation that draws it; the plain bullet for a
// text it has none like.
std::int32_t TQDXIBulletSymbolTypeFromLevelText(const std::optional<QString>& value);

}  // namespace kavrit
