#pragma once
// What the character and paragraph palettes change through an attribute editor, whatever text it
// edits: the character and paragraph editors of a selection of text, and the editors of a table
// selection that change every selected cell in one edit. An attribute editor answers its target
// through TQAttributesEditor::characterTarget and paragraphTarget.
//
// Main thread only.

#include "editing/TQAttributesEditor.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQAppliedCharacterAttributes;
class TQCharacterStyle;
class TQParagraphStyle;
class TQStrikeContainer;
class TQStyle;
class TQStyleSet;
class TQTextLanguage;

class TQCharacterAttributesTarget {
public:
    virtual ~TQCharacterAttributesTarget() = default;
    // True when the attributes may be partial: not set is a state of its own.
    virtual bool supportsNilCharacterAttributes() const = 0;
    // Null when there is nothing to show.
    virtual Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() = 0;
    virtual void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) = 0;
    virtual void setMainFontFamily(const QString& family) = 0;
    virtual void setSecondaryFontFamily(const QString& family) = 0;
    virtual void convertCurrentFontFaceToBold(bool bold) = 0;
    virtual void convertCurrentFontFaceToItalic(bool italic) = 0;
    // The current features with the bits under the mask replaced.
    virtual void setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) = 0;
    virtual double getCurrentViewScale() = 0;
    virtual std::vector<ObjectRef> getCurrentMarkerTypes() = 0;
    // Null removes the marker.
    virtual void setCurrentMarkerType(const ObjectRef& marker) = 0;
    // Null removes the language.
    virtual void setCurrentTextLanguage(const ObjectRef& language) = 0;
    virtual Ref<const TQTextLanguage> currentTextLanguage() = 0;

    // Character styles: the one chosen (null the null style), those of the selection, saving the
    // selection's overrides into its style and a new style made from them.
    virtual void setCurrentCharacterStyle(const TQCharacterStyle* style, bool smart) = 0;
    virtual TQSelectedStyles getSelectedCharacterStyles() = 0;
    virtual void saveCharacterStyleChanges() = 0;
    virtual Ref<TQStyle> createNewCharacterStyle() = 0;
};

class TQParagraphAttributesTarget {
public:
    virtual ~TQParagraphAttributesTarget() = default;
    // Null when there is nothing to show.
    virtual AttributedString::Attributes paragraphAttributes() = 0;
    virtual void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) = 0;
    // Around a drag: the changes in between are undone in one step.
    virtual void startContinuesChanges() = 0;
    virtual void finishContinuesChanges() = 0;
    virtual std::uint64_t getSelectedTab() const = 0;
    virtual void setSelectedTab(std::uint64_t identification) = 0;
    // The rendered container of the paragraph shown; null for none.
    virtual const TQStrikeContainer* getParagraphContainer() = 0;
    virtual double getAverageTextHeight() = 0;
    virtual double getCurrentViewScale() = 0;
    // Null for none.
    virtual TQStyleSet* targetStyleSet() = 0;

    // Paragraph styles, as the character styles above.
    virtual void setCurrentParagraphStyle(const TQParagraphStyle* style, bool smart) = 0;
    virtual TQSelectedStyles getSelectedParagraphStyles() = 0;
    virtual void saveParagraphStyleChanges() = 0;
    virtual Ref<TQStyle> createNewParagraphStyle() = 0;
};

}  // namespace kavrit
