#pragma once
// The note kind of style: how the reference mark and the note symbol look and are numbered, what
// follows the note symbol, the attributes of the note text, where notes go, whether and where a
// note may be split or leave its reference's page, when numbering restarts, and the separator
// line above the notes.
//
// Every content field holds a value: a style built or decoded without one gets the value-0
// instance of its enumeration, a 0 float, black, symbol attributes without character attributes
// in arabic numbers without format, or an empty note text dictionary.
//
// Pooled element "note-style": "name", "unique-id", "reference-symbol-attributes",
// "note-symbol-attributes", "note-symbol-suffix", "note-symbol-tab" (for older readers),
// "note-text-attributes" (keys under their XML names), "note-position",
// "note-splitting-permission", "indexing-type", "may-separate", "space-above-separator",
// "space-below-separator", "separator-placment", "separator-line-type", "separator-color",
// "separator-weight", "separator-coverage".

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include <QString>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQStyleContext;

class TQNoteStyle final : public TQStyle, public TQStyleKindClassSide<TQStyleKind::Note> {
public:
    // The content fields, in declaration order.
    struct Content {
        Ref<const TQNoteSymbolAttributes> referenceSymbolAttributes;
        Ref<const TQNoteSymbolAttributes> noteSymbolAttributes;
        const TQNoteSymbolSuffix* noteSymbolSuffix = nullptr;
        Ref<const Dictionary> noteTextAttributes;
        const TQNotePosition* notePosition = nullptr;
        const TQNoteSplittingPermission* noteSplittingPermission = nullptr;
        const TQNoteIndexingType* indexingType = nullptr;
        const TQBool* maySeparate = nullptr;
        Ref<const TQFloat> spaceAboveSeperator;
        Ref<const TQFloat> spaceBelowSeperator;
        const TQNoteSeperatorPlacement* seperatorPlacment = nullptr;
        const TQStrokeType* seperatorLineType = nullptr;
        Ref<const TQColorValue> seperatorColor;
        Ref<const TQFloat> seperatorLineWidth;
        Ref<const TQFloat> seperatorCoverage;
    };

    // The designated initializer: both symbol attributes and the note text dictionary are
    // copied, the other values held; empty fields are filled as said above.
    TQNoteStyle(const QString& name, const QString& styleID, Content content);
    // initWithNoteStyle:uniqueID: (a new ID when uniqueID).
    TQNoteStyle(const TQNoteStyle& other, bool uniqueID);
    // initWithNoteStyleName:characterStyle:paragraphStyle: the default note style with a new ID.
    static Ref<TQNoteStyle> withNoteStyleNameCharacterStyleParagraphStyle(const QString& name,
                                                                          const Ref<TQCharacterStyle>& characterStyle,
                                                                          const Ref<TQParagraphStyle>& paragraphStyle);

    TQStyleKind styleKind() const override { return TQStyleKind::Note; }

    const Content& content() const { return content_; }
    const Ref<const TQNoteSymbolAttributes>& referenceSymbolAttributes() const {
        return content_.referenceSymbolAttributes;
    }
    const Ref<const TQNoteSymbolAttributes>& noteSymbolAttributes() const { return content_.noteSymbolAttributes; }
    const TQNoteSymbolSuffix* noteSymbolSuffix() const { return content_.noteSymbolSuffix; }
    const Ref<const Dictionary>& noteTextAttributes() const { return content_.noteTextAttributes; }
    const TQNotePosition* notePosition() const { return content_.notePosition; }
    const TQNoteSplittingPermission* noteSplittingPermission() const { return content_.noteSplittingPermission; }
    const TQNoteIndexingType* indexingType() const { return content_.indexingType; }
    const TQBool* maySeparate() const { return content_.maySeparate; }
    const Ref<const TQFloat>& spaceAboveSeperator() const { return content_.spaceAboveSeperator; }
    const Ref<const TQFloat>& spaceBelowSeperator() const { return content_.spaceBelowSeperator; }
    const TQNoteSeperatorPlacement* seperatorPlacment() const { return content_.seperatorPlacment; }
    const TQStrokeType* seperatorLineType() const { return content_.seperatorLineType; }
    const Ref<const TQColorValue>& seperatorColor() const { return content_.seperatorColor; }
    const Ref<const TQFloat>& seperatorLineWidth() const { return content_.seperatorLineWidth; }
    const Ref<const TQFloat>& seperatorCoverage() const { return content_.seperatorCoverage; }

    // Each does nothing for a value equal to the current one (symbol attributes by their
    // equality, the dictionary by dictionary equality, floats by value, the colour by colour
    // equality, enumeration values by identity) or for null; otherwise it holds the new value
    // (copying symbol attributes and dictionary) and marks rendering changed.
    void setReferenceSymbolAttributes(const Ref<const TQNoteSymbolAttributes>& value);
    void setNoteSymbolAttributes(const Ref<const TQNoteSymbolAttributes>& value);
    void setNoteSymbolSuffix(const TQNoteSymbolSuffix* value);
    void setNoteTextAttributes(const Ref<const Dictionary>& value);
    void setNotePosition(const TQNotePosition* value);
    void setNoteSplittingPermission(const TQNoteSplittingPermission* value);
    void setIndexingType(const TQNoteIndexingType* value);
    void setMaySeparate(const TQBool* value);
    void setSpaceAboveSeperator(const Ref<const TQFloat>& value);
    void setSpaceBelowSeperator(const Ref<const TQFloat>& value);
    void setSeperatorPlacment(const TQNoteSeperatorPlacement* value);
    void setSeperatorLineType(const TQStrokeType* value);
    void setSeperatorColor(const Ref<const TQColorValue>& value);
    void setSeperatorLineWidth(const Ref<const TQFloat>& value);
    void setSeperatorCoverage(const Ref<const TQFloat>& value);

    // Calls the setter of each of the 15 note override keys the dictionary holds (no bracket of
    // its own); values of another type are ignored.
    void applyOverridesFromDictionary(const Dictionary& overrides) override;

    bool applyStyle(const TQStyle& other) override;
    Ref<TQStyle> copyStyle(bool uniqueID) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    using TQStyle::isEqualToStyle;
    bool isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const override;
    void reloadInternalsWithEnvironment(TQStyleEnvironment& environment) override;

    QString description() const override;

    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;

    // ---- Class side ----
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);
    static Ref<TQXMLObjectBuilding> xmlBuilder() { return styleReferenceXMLBuilder(); }
    static Ref<TQNoteStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

protected:
    void addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const override;

private:
    // How two contents are compared: by value equality, or deeply with the style IDs left out.
    enum class ContentComparison { Equal, DeepIgnoringStyleIDs };

    static Content filled(Content content);
    bool contentEqual(const Content& other, ContentComparison comparison) const;

    Content content_;
};

}  // namespace kavrit
