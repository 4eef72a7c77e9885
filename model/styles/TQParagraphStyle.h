#pragma once
// The paragraph kind of the style model: a name, an ID ("TQPS-..."), a keyboard shortcut and one
// dictionary of the 23 paragraph attributes (the keys of allParagraphOverrideKeys), each filled
// from its default when not given. A paragraph's own attributes may override any of them.
//
// Besides the document's styles there are three shared instances (system, annotation, default).
// The layout keeps two caches on a style (its hyphenator and packed keep options); every change
// of an attribute drops them.

#include "model/styles/TQStyle.h"

#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Hook.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQStyleEnvironment;
class TQStyleSet;
class TQTabGroup;
class TQXMLObjectBuilding;

// The paragraph settings importers take from another program's paragraph style (the platform
// text system's alignment, writing direction, indents, tab stops and line heights), for
// TQParagraphStyle::attributesWithNSParagraphStyleIntendedFrameWidth.
struct TQPlatformParagraphStyle {
    enum Alignment : std::int32_t { kLeft = 0, kRight = 1, kCenter = 2, kJustified = 3, kNatural = 4 };
    enum TabStopType : std::int32_t { kLeftTab = 0, kRightTab = 1, kCenterTab = 2, kDecimalTab = 3 };
    struct TabStop {
        std::int32_t type = kLeftTab;
        double location = 0;
    };

    std::int32_t alignment = kNatural;
    bool baseWritingDirectionIsRightToLeft = false;
    double headIndent = 0;
    // Positive: from the leading edge; zero or negative: from the trailing edge.
    double tailIndent = 0;
    double firstLineHeadIndent = 0;
    std::vector<TabStop> tabStops;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
};

class TQParagraphStyle : public TQStyle, public TQStyleKindClassSide<TQStyleKind::Paragraph> {
public:
    static inline const QString kSystemParagraphStyleName = QStringLiteral("systemParStyle");
    // cache_keepOptions when nothing is cached.
    static constexpr std::uint32_t kNoCachedKeepOptions = 0xFF000000u;

    // Writes a dictionary of character attributes ({"character-style": style}) to an in-memory
    // archive with the model archive writer and reads it back through the character attribute
    // builders with the environment installed; null when it cannot. Bound by the document format
    // at start-up.
    using CharacterAttributesReloader =
        std::function<Ref<const Dictionary>(const Dictionary& characterAttributes, TQStyleEnvironment& environment)>;
    static void setCharacterAttributesReloader(CharacterAttributesReloader reloader);
    static Hook<CharacterAttributesReloader>& characterAttributesReloaderHook();

    // Makes the style whenever TQParagraphStyle itself would be made (not a subclass).
    using ConcreteSubclass = std::function<Ref<TQParagraphStyle>(
        const QString& name, const QString& styleID, const QString& shortcut, const Dictionary* attributes)>;
    // No start-up step binds one yet.
    static void setConcreteSubclass(ConcreteSubclass concreteSubclass);
    static Hook<ConcreteSubclass>& concreteSubclassHook();

    // The designated constructor: copies of the strings and of the dictionary (none: empty), the
    // missing keys filled from the defaults, no caches. Prefer make() (it honours the concrete
    // subclass).
    TQParagraphStyle(const QString& name, const QString& styleID, const QString& shortcut,
                     const Dictionary* attributes);
    ~TQParagraphStyle() override;

    static Ref<TQParagraphStyle> make(const QString& name, const QString& styleID, const QString& shortcut,
                                      const Dictionary* attributes);
    // Same name, shortcut and attributes; a new ID when uniqueID, else the same.
    static Ref<TQParagraphStyle> withParagraphStyleUniqueID(const TQParagraphStyle& style, bool uniqueID);
    // The default attributes, a new ID, shortcut "".
    static Ref<TQParagraphStyle> withParagraphStyleName(const QString& name);
    // Named "paragraph style", a new ID, shortcut "", the converted attributes.
    static Ref<TQParagraphStyle> withNSParagraphStyleIntendedFrameWidth(const TQPlatformParagraphStyle& style,
                                                                        double width);

    // ---- Class side ----
    // A new dictionary of the 23 defaults, in the order of allParagraphOverrideKeys.
    static Ref<const Dictionary> defaultAttributes();
    // 40 regular tabs every 30 points (30 ... 1200), identifications 1 to 40; new each time.
    static Ref<const TQTabGroup> defaultTabGroup();
    // Name and ID "systemParStyle", shortcut "", the default attributes; made once.
    static Ref<TQParagraphStyle> systemParagraphStyle();
    // The system style itself.
    static Ref<TQParagraphStyle> annotationParagraphStyle();
    // A copy of the system style with its own "TQPS-" ID; made once.
    static Ref<TQParagraphStyle> defaultParagraphStyle();
    // The 23 attributes converted from another program's paragraph style for a frame of the width.
    static Ref<Dictionary> attributesWithNSParagraphStyleIntendedFrameWidth(const TQPlatformParagraphStyle& style,
                                                                            double width);

    // The builder of the pooled element, built once and kept.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    // The builders of the 23 override values, by key (each key is its own XML name); new each time.
    static TQXMLBuilderMap overrideAttributeXMLBuilders();
    // A new pooled-object reference builder.
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);
    // Reads the pooled element's children and ends with the match in the installed context.
    static Ref<TQParagraphStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

    // ---- Fields ----
    const QString& shortcut() const { return shortcut_; }
    // Stores the string; does not mark rendering changed.
    void setShortcut(const QString& shortcut);
    const Dictionary& attributes() const { return *attributes_; }
    ObjectRef attributeForKey(const QString& key) const { return attributes_->objectForKey(key); }
    // Nothing happens when the value equals the current one (both none, the same object or equal
    // by value); otherwise stores it (none removes the key), marks rendering changed and clears
    // the caches.
    void setAttributeForKey(ObjectRef value, const QString& key);
    // Replaces the dictionary with a copy (no defaults filled), marks rendering changed and clears
    // the caches.
    void setAttributes(const Dictionary& attributes);
    // Fills the keys of the defaults that the dictionary lacks.
    void ensureAttributes();

    // The override keys, in their group's order, whose value in the paragraph's attributes equals
    // this style's (both absent counts as equal); empty when none does.
    std::vector<QString> collectRedundentOverrideKeys(const Dictionary& paragraphAttributes) const;
    // Sets every override key of the dictionary inside one modification bracket; other keys are
    // ignored.
    void applyOverridesFromDictionary(const Dictionary& overrides) override;

    bool isEqualToParagraphStyle(const TQParagraphStyle& other, const TQStyleComparison& comparison) const;
    bool isEqualToParagraphStyle(const TQParagraphStyle& other, bool ignoreName, bool ignoreID,
                                 bool ignoreShortcut) const;

    // ---- Caches of the layout ----
    // Layouts on any thread fill them on a shared style: they are kept under a lock.
    void clearCache();
    ObjectRef cachedHyphenator() const;
    void setCachedHyphenator(ObjectRef hyphenator) const;
    std::uint32_t cachedKeepOptions() const;
    void setCachedKeepOptions(std::uint32_t keepOptions) const;

    // Eleven lines describing the attributes.
    QString summery() const;
    // "<object> Name: <name> ID:<ID>".
    QString description() const override;

    // ---- TQStyle ----
    TQStyleKind styleKind() const override { return TQStyleKind::Paragraph; }
    bool applyStyle(const TQStyle& other) override;
    Ref<TQStyle> copyStyle(bool uniqueID) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    using TQStyle::isEqualToStyle;
    // Shortcuts are left out.
    bool isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const override;
    // Re-reads the associated character style with the environment; nothing without one.
    void reloadInternalsWithEnvironment(TQStyleEnvironment& environment) override;
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;

protected:
    void addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const override;

private:
    static Ref<TQParagraphStyle> allocate(const QString& name, const QString& styleID, const QString& shortcut,
                                          const Dictionary* attributes);
    // The associated character style when the optional holds one.
    Ref<TQStyle> associatedCharacterStyle() const;

    QString shortcut_;
    Ref<Dictionary> attributes_;
    mutable std::mutex cacheLock_;
    mutable ObjectRef cacheHyphenator_;
    mutable std::uint32_t cacheKeepOptions_ = kNoCachedKeepOptions;
};

}  // namespace kavrit
