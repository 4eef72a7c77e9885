#pragma once
// The character attribute editor: character attributes, font faces, text languages and character
// styles at the owner's selection, or in the owner's typing attributes (the null style) at a
// caret; at a caret in an empty paragraph the paragraph mark takes the typing attributes too.
// Command-B, Command-I and Command-U toggle bold, italic and the single underline.
//
// Configuration: blockStyles (the host offers no character styles), partialAttributes (the host
// edits a partial set, in which TQUnsetAttribute::unset() removes an attribute), an ignored style
// (shown and chosen as the null style) and whether styles may be saved or created.
//
// Main thread only.

#include "editing/TQAttributesEditor.h"
#include "editing/TQAttributesTargets.h"

#include "model/styles/TQAppliedCharacterAttributes.h"
#include "model/styles/TQCharacterStyle.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

class TQCharacterEditorImp final : public TQAttributesEditorImp, public TQCharacterAttributesTarget {
public:
    static Ref<TQCharacterEditorImp> editorWithOwner(TQAttributesEditorOwner* owner) {
        return makeRef<TQCharacterEditorImp>(owner);
    }
    static Ref<TQCharacterEditorImp> blockerEditor() { return makeRef<TQCharacterEditorImp>(nullptr); }
    using TQAttributesEditorImp::TQAttributesEditorImp;
    ~TQCharacterEditorImp() override { resignWhenDestroyed(); }
    QString className() const override { return QStringLiteral("TQCharacterEditorImp"); }

    void setBlockStyles(bool block) { blockStyles_ = block; }
    void setPartialAttributes(bool partial) { partialAttributes_ = partial; }
    void setIgnoredStyle(Ref<const TQCharacterStyle> style, const QString& name) {
        ignoredStyle_ = std::move(style);
        ignoredStyleName_ = name;
    }
    void setCanEditCharacterStyles(bool can) { canEditCharacterStyles_ = can; }

    // ---- Character attributes
    bool supportsNilCharacterAttributes() const override { return partialAttributes_; }
    // The null style at a caret, else the attributes at the selection start; null for a blocker and
    // when their style is the ignored style.
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() override;
    // With partialAttributes, TQUnsetAttribute::unset() removes the attribute.
    void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) override;
    // An empty family clears it. Faces are resolved unless partialAttributes.
    void setMainFontFamily(const QString& family) override;
    void setSecondaryFontFamily(const QString& family) override;
    // The OpenType feature bits under the mask set to the given ones.
    void setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) override;
    double getCurrentViewScale() override { return viewScaleAtSelectionStart(); }
    // The markers of the selection; at a caret the typing attributes' marker, if any.
    std::vector<ObjectRef> getCurrentMarkerTypes() override;
    // Null or unset removes the marker.
    void setCurrentMarkerType(const ObjectRef& marker) override;
    void convertCurrentFontFaceToBold(bool bold) override;
    void convertCurrentFontFaceToItalic(bool italic) override;

    // ---- Character styles
    bool hasCharacterStyles() const { return !blockStyles_; }
    bool canHaveNullCharacterStyle() const { return ignoredStyle_ || partialAttributes_; }
    bool nullStyleMeansNoVariation() const { return bool(ignoredStyle_); }
    QString nullCharacterStyleName() const { return ignoredStyle_ ? ignoredStyleName_ : QString(); }
    bool canEditCharacterStyles() const { return !isBlocker() && !blockStyles_ && canEditCharacterStyles_; }
    // Null chooses the null style, that is the ignored style.
    void setCurrentCharacterStyle(const TQCharacterStyle* style, bool smart) override;
    void setCurrentCharacterStyleVariation(const ObjectRef& variation) {
        setCurrentCharacterAttribute(kCharacterStyleVariationKey, variation);
    }
    // Empty for a blocker; with blockStyles only the variations.
    TQSelectedStyles getSelectedCharacterStyles() override;
    // Null for a blocker and with blockStyles.
    TQStyleArray getPrivateCharacterStyles();
    // Null removes the language.
    void setCurrentTextLanguage(const ObjectRef& language) override;
    // Of the null style at a caret, else of the attributes at the selection start: resolved, or
    // with partialAttributes as set (null when unset).
    Ref<const TQTextLanguage> currentTextLanguage() override;

    // ---- Saving and making character styles (refused for a blocker, with blockStyles and
    // without style editing)
    // The name of the style saving would change; empty when refused or with nothing to save.
    QString getSaveCharacterStyleChangesStyleName();
    void saveCharacterStyleChanges() override;
    // The new style, applied at the selection; null when refused, locked or declined.
    Ref<TQStyle> createNewCharacterStyle() override;

    // ---- TQStyleUIClient
    TQStyleArray styleUIPrivateStyles() override { return getPrivateCharacterStyles(); }
    TQSelectedStyles styleUISelectedStyles() override { return getSelectedCharacterStyles(); }
    QString styleUISaveChangesStyleName() override { return getSaveCharacterStyleChangesStyleName(); }
    bool styleUICanEditStyles() override { return canEditCharacterStyles(); }
    QString styleUINullStyleName() override {
        return canHaveNullCharacterStyle() ? nullCharacterStyleName() : QString();
    }

    // ---- TQAttributesEditor
    bool performKeyEquivalent(const TQKeyEquivalent& key) override;
    TQCharacterAttributesTarget* characterTarget() override { return this; }
    // The character attributes at the selection start.
    void copyRelevantAttributesToPasteboard(TQPasteboard& pasteboard, const QString& key) override;
    // The pasted attributes replace the character attributes of the selection, at a caret those
    // of the typing attributes.
    bool tryToPasteRelevantAttributesFromPasteboard(const TQPasteboard& pasteboard, const QString& key) override;

private:
    Family family() const override {
        return {.managers = &TQAttributesUIManagers::character,
                .styleKind = TQStyleKind::Character,
                .blockerRegisters = true,
                .blockerResigns = true};
    }
    bool stylesBlocked() const override { return blockStyles_; }
    // Hands the selection's text language to the text-language manager.
    void didAdjustStatus() override;
    bool styleEditingRefused() const { return !canEditCharacterStyles(); }
    // The null style at a caret, else the attributes at the selection start, when they override
    // their character style; else null.
    AttributedString::Attributes attributesToSave();
    Dictionary& nullStyle() { return owner()->nullStyleMutableDictionaryForAttributesEditor(*this); }
    void applyAttributeAtSelection(const QString& key, const ObjectRef& value, bool smart);
    void removeAttributeAtSelection(const QString& key);
    // At a caret: the change of the null style reaches an empty paragraph's mark, then the status.
    void didModifyNullStyle();
    // A range edit through the string model, or a change of the null style at a caret; the typing
    // sequence ends either way. False when there was nothing to change.
    template <class OnRange, class OnNullStyle>
    bool change(OnRange onRange, OnNullStyle onNullStyle);

    bool blockStyles_ = false;
    bool partialAttributes_ = false;
    Ref<const TQCharacterStyle> ignoredStyle_;
    QString ignoredStyleName_;
    bool canEditCharacterStyles_ = true;
};

}  // namespace kavrit
