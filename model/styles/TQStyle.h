#pragma once
// What every style kind shares: name and identifier, the modification bracket that reports
// whether rendering changed, copying and comparing, the related styles a style refers to, the
// pooled archive form and the match against the style context installed for the kind.
//
// Styles are reference objects. A style is created mutable (makeRef<Kind>) and held mutably by
// style sets, environments and editors as Ref<Kind>; model text and other immutable containers
// hold the same object as a const value (ObjectRef). TQStyleCast<Kind>(objectRef) gives the
// mutable reference back (styles are never created const, so this is sound).
//
// A kind derives from TQStyle and from TQStyleKindClassSide<kind> (generateUniqueStyleID,
// setStyleContextOverride, pooledObjectTag, pooledObjectPrefix) and provides, besides the pure
// virtuals below, the rest of the class side:
//   static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder(); // built once and kept
//   static Ref<TQXMLObjectBuilding> xmlBuilder();      // TQStyle::styleReferenceXMLBuilder()
//   static Ref<Kind> withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>&);
//       builds the style and ends with TQStyle::matchInContext(built).

#include "model/vocabulary/TQStringDescribing.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class AttributedString;
class TQStyleContext;
class TQStyleEnvironment;
class TQStyleSet;
class TQXMLObjectBuilding;

// The seven kinds, in the order style sets and environments go through them.
enum class TQStyleKind : int {
    Character = 0,
    Paragraph = 1,
    List = 2,
    Section = 3,
    Page = 4,
    Note = 5,
    Index = 6,
};
inline constexpr int kTQStyleKindCount = 7;
inline constexpr TQStyleKind kTQAllStyleKinds[kTQStyleKindCount] = {
    TQStyleKind::Character, TQStyleKind::Paragraph, TQStyleKind::List,  TQStyleKind::Section,
    TQStyleKind::Page,      TQStyleKind::Note,      TQStyleKind::Index,
};

// ID formats ("%1" is the lower-case UUID).
inline const QString kTQCharacterStyleIDFormat = QStringLiteral("TQCS-%1");
inline const QString kTQParagraphStyleIDFormat = QStringLiteral("TQPS-%1");
inline const QString kTQListStyleIDFormat = QStringLiteral("TQLS-%1");
inline const QString kTQSectionStyleIDFormat = QStringLiteral("TQSS-%1");
inline const QString kTQPageStyleIDFormat = QStringLiteral("TQAS-%1");
inline const QString kTQNoteStyleIDFormat = QStringLiteral("TQNS-%1");
inline const QString kTQIndexStyleIDFormat = QStringLiteral("TQIS-%1");
inline const QString kTQStyleSetIDFormat = QStringLiteral("TQSS-%1");

// Pooled element tags and reference prefixes.
inline const QString kTQCharacterStylePooledTag = QStringLiteral("character-style");
inline const QString kTQParagraphStylePooledTag = QStringLiteral("paragraph-style");
inline const QString kTQListStylePooledTag = QStringLiteral("list-style");
inline const QString kTQSectionStylePooledTag = QStringLiteral("section-style");
inline const QString kTQPageStylePooledTag = QStringLiteral("page-style");
inline const QString kTQNoteStylePooledTag = QStringLiteral("note-style");
inline const QString kTQIndexStylePooledTag = QStringLiteral("index-style");
inline const QString kTQCharacterStylePooledPrefix = QStringLiteral("cs");
inline const QString kTQParagraphStylePooledPrefix = QStringLiteral("ps");
inline const QString kTQListStylePooledPrefix = QStringLiteral("ls");
inline const QString kTQSectionStylePooledPrefix = QStringLiteral("ss");
inline const QString kTQPageStylePooledPrefix = QStringLiteral("pgs");
inline const QString kTQNoteStylePooledPrefix = QStringLiteral("ns");
inline const QString kTQIndexStylePooledPrefix = QStringLiteral("is");

// The first children of every pooled style element.
inline const QString kTQStyleXMLNameTag = QStringLiteral("name");
inline const QString kTQStyleXMLUniqueIDTag = QStringLiteral("unique-id");
inline const QString kTQStyleXMLShortcutTag = QStringLiteral("shortcut");

// What a style comparison leaves out. isEqualToStyle reads the name and the ID; the kinds' own
// comparisons also read the shortcut (character and paragraph styles) or the spread parts' style
// IDs (page styles).
struct TQStyleComparison {
    bool ignoreName = false;
    bool ignoreID = false;
    bool ignoreShortcut = false;
    bool ignoreSpreadPartIDs = false;
};

class TQStyle : public Object, public TQXMLPooledObjectCoding, public TQStringDescribing {
public:
    ~TQStyle() override;

    virtual TQStyleKind styleKind() const = 0;
    // Takes the kind's override keys of the dictionary (paragraph, section and note styles); the
    // other kinds take theirs through their own calls (a character style by variation).
    virtual void applyOverridesFromDictionary(const Dictionary& /*overrides*/) {}

    // ---- Modification bracket ----
    // Opens a bracket. At level 0 the rendering-changed flag is cleared first, unless
    // startClearsRenderingChange() says otherwise (the character style).
    virtual void startModification();
    // Closes a bracket; the outermost close answers and clears the rendering-changed flag, inner
    // closes answer false. Going below level 0 logs "Ilegal modification nesting!" and answers false.
    virtual bool endModification();
    std::int64_t modificationLevel() const { return modificationLevel_; }
    bool renderingChanged() const { return renderingChanged_; }

    // ---- Copying and comparing ----
    // Makes this style equal to other (of the same kind) in every field, name and ID included;
    // false, changing nothing, when they are already equal.
    virtual bool applyStyle(const TQStyle& other) = 0;
    // A new style of the same kind with the same name and content; a new ID when uniqueID.
    virtual Ref<TQStyle> copyStyle(bool uniqueID) const = 0;
    // The name always, the ID unless ignoreStyleIDs, content deeply with the same flag.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override = 0;
    // Of the name and the ID, which deep equality with identifiers always compares.
    std::size_t deepHash() const override;
    // Identical objects are equal; otherwise name unless ignored, ID unless ignored, then content.
    virtual bool isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const = 0;
    // The same with the comparison's ignoreName and ignoreID; each kind decides its own fields here.
    // Kinds that override the above bring this in with a using-declaration.
    bool isEqualToStyle(const TQStyle& other, const TQStyleComparison& comparison) const {
        return isEqualToStyle(other, comparison.ignoreName, comparison.ignoreID);
    }
    // The same object, or equal name and equal ID.
    bool hasMatchingNameAndIDToStyle(const TQStyle& other) const;

    // ---- Name and identifier ----
    const QString& styleID() const { return styleID_; }
    const QString& styleName() const { return name_; }
    const QString& name() const { return name_; }
    // The name.
    QString stringDescription() const override { return name_; }
    // Equal strings change nothing. Neither setter marks rendering changed.
    virtual void setStyleName(const QString& name);
    void setName(const QString& name) { setStyleName(name); }
    void setStyleID(const QString& styleID);
    // The name as menus and palettes show it: the built-in paragraph style's internal name
    // ("systemParStyle") as its translated display name, any other name as it is.
    QString displayName() const;
    // The display name when the set holds this very object; else U+25C6, a space and it.
    QString uiName(const TQStyleSet* styleSet) const;

    // ---- Related styles and environments ----
    // Adds this style to the set (ignored when present), then the styles its content refers to
    // (relatedStylesOfContentToStyleSet).
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const;
    // Re-resolves styles embedded in the content against another environment; the base has none.
    virtual void reloadInternalsWithEnvironment(TQStyleEnvironment& environment);

    // ---- Archiving ----
    // Writes a pooled-object reference under the kind's pooled tag.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Writes the "name" and "unique-id" children (kinds with a shortcut write their own order).
    void encodeNameAndIDWithTQXMLCoder(TQXMLEncoder& coder) const;

    QString description() const override;

    // ---- Class side, by kind ----
    // A new identifier in the kind's format.
    static QString generateUniqueStyleIDForKind(TQStyleKind kind);
    static const QString& styleIDFormatForKind(TQStyleKind kind);
    static const QString& pooledObjectTagForKind(TQStyleKind kind);
    static const QString& pooledObjectPrefixForKind(TQStyleKind kind);
    // "TQCharacterStyle" ... "TQIndexStyle".
    static const QString& classNameForKind(TQStyleKind kind);
    // Installs the context every style of the kind decoded from now on is matched against
    // (held until replaced); null removes it. Installing over an installed one logs at level 1
    // and replaces it.
    static void setStyleContextOverrideForKind(TQStyleKind kind, TQStyleContext* context);
    static TQStyleContext* styleContextOverrideForKind(TQStyleKind kind);
    // The last step of every style decoder: the context installed for the style's kind answers
    // an existing style to use instead, or registers the decoded one (which is answered). A null
    // style (building failed) is answered null without asking the context.
    static Ref<TQStyle> matchInContext(const Ref<TQStyle>& decoded);
    template <class T>
    static Ref<T> matchInContextAs(const Ref<T>& decoded) {
        return refCast<T>(matchInContext(Ref<TQStyle>(decoded)));
    }
    // A new pooled-object reference builder (the kinds' xmlBuilder()).
    static Ref<TQXMLObjectBuilding> styleReferenceXMLBuilder();

protected:
    TQStyle(const QString& name, const QString& styleID);
    TQStyle(const TQStyle& other) = delete;
    TQStyle& operator=(const TQStyle&) = delete;

    // Every setter that changes a rendering-relevant value calls this.
    void markRenderingChanged() { renderingChanged_ = true; }
    // Whether an outermost start clears the rendering-changed flag (all kinds but the character
    // style, whose changes outside a bracket are reported by the next outermost end).
    virtual bool startClearsRenderingChange() const { return true; }
    // The styles the content refers to, added to the set; the base has none. Forward values with
    // TQAddRelatedStylesOfObjectToStyleSet.
    virtual void addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const;

    QString name_;
    QString styleID_;
    std::int64_t modificationLevel_ = 0;
    bool renderingChanged_ = false;
};

// The class side every kind shares, through the per-kind tables of TQStyle.
template <TQStyleKind Kind>
class TQStyleKindClassSide {
public:
    // A new identifier in the kind's format.
    static QString generateUniqueStyleID() { return TQStyle::generateUniqueStyleIDForKind(Kind); }
    static void setStyleContextOverride(TQStyleContext* context) {
        TQStyle::setStyleContextOverrideForKind(Kind, context);
    }
    static QString pooledObjectTag() { return TQStyle::pooledObjectTagForKind(Kind); }
    static QString pooledObjectPrefix() { return TQStyle::pooledObjectPrefixForKind(Kind); }
};

// A model value (not a style) whose content can hold styles adopts this, so that style sets
// collect the styles it refers to.
class TQStyleHolding {
public:
    virtual ~TQStyleHolding() = default;
    virtual void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const = 0;
};

// Sends addRelatedStylesToStyleSet to a style or a TQStyleHolding value, and forwards it to every
// value of a Dictionary and element of an Array; anything else (and null) holds no styles.
void TQAddRelatedStylesOfObjectToStyleSet(const Object* object, TQStyleSet& styleSet);

// Adds every style the string's runs refer to (character, paragraph and list styles, list level
// overrides, and the first of citation, hyperlink, autotitle, table and note) to the set. Pages and
// sections are not visited (asking for them logs and goes on without).
void addRelatedStylesToStyleSetDoPagesAndSections(const AttributedString& s, TQStyleSet* styleSet,
                                                  bool doPagesAndSections);

// The mutable style behind a value held in an immutable container, when it is a T.
template <class T = TQStyle>
Ref<T> TQStyleCast(const ObjectRef& object) {
    return Ref<T>(const_cast<T*>(dynamic_cast<const T*>(object.get())));
}
template <class T = TQStyle>
Ref<T> TQStyleCast(const Object* object) {
    return Ref<T>(const_cast<T*>(dynamic_cast<const T*>(object)));
}

// An ordered list of styles of one kind, held mutably (style sets, environments, style lists).
using TQStyleArray = std::vector<Ref<TQStyle>>;

}  // namespace kavrit
