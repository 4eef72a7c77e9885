#pragma once
// The content kinds the model-text format writes and reads: the inline elements of model text,
// the pooled kinds of model data, tables, floating elements, tracked-change records and custom
// inlines. Every inline element kind of the content model, its tables (TQTable), floating
// elements (TQFloatingElementsContainer) and insertion and deletion records
// (TQCharacterInsertionDeletion) are known from the start; the pooled kinds' builders are their
// classes' (TQKavritXMLArchiver). A registration adds a kind (custom inlines) or takes the place
// of the built-in one. Outside input never chooses a class: an element is read only by a
// registered builder, a custom inline only under a registered name.
//
// Registrations are made while the program starts; the tables are read from any thread. A test
// registers its doubles inside a TQKavritXMLContentKinds::Scope, which undoes them when it ends.

#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kavrit {

// One inline element of model text: its placeholder character, the key of its object, its
// element name and how many characters one element stands for.
struct TQKavritXMLInlineElement {
    char16_t character;
    const QString* key;
    const char* elementName;
    // A run of the character carrying the same object (else one character).
    bool variableLength;
    // The name in the writer's error texts ("hyperink" keeps its spelling).
    const char* errorName;
};
// The elements of the format in writing order of the table; "image" and "text-box" share U+FFFC.
std::span<const TQKavritXMLInlineElement> TQKavritXMLInlineElements();
const TQKavritXMLInlineElement* TQKavritXMLInlineElementNamed(const QString& elementName);

// What the format needs of an inline element kind.
struct TQKavritXMLInlineKind {
    // Reads the element (the object's own coding); the object must provide its run
    // (TQModelStringProviding) and write itself (TQXMLCoding).
    Ref<TQXMLObjectBuilding> builder;
    // Whether an object found under the key is of this kind; null takes any object.
    std::function<bool(const Object&)> isKindOf;
    // The object read, adapted to the run it is placed in (autotitles, citations); null keeps it.
    std::function<ObjectRef(const ObjectRef& object, const Dictionary& runAttributes)> adaptToRunAttributes;
};

// A custom inline kind, registered under the name its element carries.
struct TQKavritXMLCustomInlineKind {
    Ref<TQXMLObjectBuilding> builder;
    // Which objects are written under this name.
    std::function<bool(const Object&)> isKindOf;
};

// What the format needs of the table kind: a table is a run of table characters, each carrying
// one row group; the row groups of one table share its identification.
class TQKavritXMLTableKind {
public:
    struct RowGroup {
        std::int64_t identification = 0;
        bool isRTL = false;
        double leadingSpace = 0;
        double leadingBleed = 0;
        double trailingBleed = 0;
        std::vector<double> columnWidths;
        std::vector<double> rowHeights;
        // Each written with its own coding as "cell".
        std::vector<ObjectRef> cells;
        // Read back: the table made of the row group before, in the same table (null for the
        // first), whose grid an equal one may share.
        const Object* previous = nullptr;
    };
    virtual ~TQKavritXMLTableKind() = default;
    // The row group of a table object; nothing when the object is not a table of this kind.
    virtual std::optional<RowGroup> rowGroupOfTable(const Object& table) const = 0;
    virtual Ref<TQXMLObjectBuilding> cellXMLBuilder() const = 0;
    // The table of a row group read back (cells as the cell builder made them); null when none.
    virtual ObjectRef tableWithRowGroup(const RowGroup& rowGroup) const = 0;
    // A new identification, for tables pasted where unique objects are wanted.
    virtual std::int64_t uniqueIdentification() const = 0;
};

// What the format needs of tracked-change records.
class TQKavritXMLTrackedChanges {
public:
    virtual ~TQKavritXMLTrackedChanges() = default;
    // The record's text is hidden (packed into one U+F40E while the text is shown).
    virtual bool isHidden(const Object& record) const = 0;
    // A copy with every packed insertion or deletion expanded back into text.
    virtual Ref<const AttributedString> stringByExpandingAllInsertionsDeletions(const AttributedString& text) const = 0;
    // Packs the range of the record under the key into one U+F40E carrying it; the breaks the
    // range may hold: 1 paragraph, 2 section, 4 page-range breaks.
    virtual void packInsertionDeletionAtRange(AttributedString& text, Range range, const QString& key,
                                              std::uint32_t possibleBreakCharacters) const = 0;
};

class TQKavritXMLContentKinds {
public:
    // Registration; false (logged) when refused: an element name the format does not have, a tag
    // that is not a pooled kind of model data, a custom-inline name that is not an XML name.
    static bool registerInlineElement(const QString& elementName, TQKavritXMLInlineKind kind);
    // A pooled builder registered for a tag is used instead of the class's.
    static bool registerPooledBuilder(const QString& tag, Ref<TQXMLObjectBuilding> builder);
    static bool registerCustomInline(const QString& name, TQKavritXMLCustomInlineKind kind);
    static void registerTableKind(std::shared_ptr<const TQKavritXMLTableKind> kind);
    // Reads the content of "floating-elements"; an empty container reads as null.
    static void registerFloatingElementsBuilder(Ref<TQXMLObjectBuilding> builder);
    static void registerTrackedChanges(std::shared_ptr<const TQKavritXMLTrackedChanges> trackedChanges);

    // Look-ups; nothing when not registered.
    static std::optional<TQKavritXMLInlineKind> inlineKind(const QString& elementName);
    static Ref<TQXMLObjectBuilding> pooledBuilder(const QString& tag);
    static std::optional<TQKavritXMLCustomInlineKind> customInline(const QString& name);
    // The registered name of a custom inline object; a null string when none takes it.
    static QString customInlineNameForObject(const Object& object);
    static std::shared_ptr<const TQKavritXMLTableKind> tableKind();
    static Ref<TQXMLObjectBuilding> floatingElementsBuilder();
    static std::shared_ptr<const TQKavritXMLTrackedChanges> trackedChanges();

    // Undoes the registrations made while it lives (tests).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<const void> saved_;
    };
};

}  // namespace kavrit
