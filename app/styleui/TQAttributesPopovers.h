#pragma once
// The attributes popovers the attribute buttons open: a style pane (the style name combo with
// Save, New and Delete) above an attributes pane with the controls of one kind, on a surface shown
// in a TQPopover. Each popover edits its own dictionary of attributes under the model's keys (the
// style under the kind's key, its overrides, for characters the variation and language); every
// change tells applied once, so the button and its owner follow live. Save writes the
// overrides into the style and posts TQStylesHasBeenModifiedNotification; New adds a copy named
// "NAME copy" with the overrides and starts renaming it; Delete removes the chosen style, never
// the last of its kind. Save and New refuse a locked set with the locked-style-set alert, and so
// does Delete. With a style pane the attributes pane is 16 points lower.
//
// The paragraph and section popovers are their controls' clients; the character popover adds the
// variation and text-language popups, and font-family, bold and italic conversions of both fonts
// in one change. Main thread only.

#include "app/styleui/TQSectionAttributesUIController.h"

#include "app/controls/TQPopover.h"
#include "app/palettes/TQAttributesButton.h"
#include "app/services/TQCharacterAttributesUIClient.h"
#include "app/services/TQParagraphAttributesUIClient.h"

#include "model/styles/TQStyle.h"
#include "model/styles/TQStyleSet.h"

#include <QPointer>

#include <functional>
#include <memory>

class QPushButton;
class QWidget;

namespace kavrit {

class TQCharacterAttributesUIController;
class TQCharacterFont;
class TQCharacterStyleVariationPopup;
class TQParagraphAttributesUIController;
class TQStyleNameCombo;
class TQTextLanuagePopup;

inline constexpr int kTQAttributesPopoverStylePaneLowering = 16;

class TQAttributesPopoverBase : public TQAttributesPopover {
    Q_OBJECT
public:
    ~TQAttributesPopoverBase() override;

    // ---- TQAttributesPopover
    void setStyleSet(TQStyleSet* styleSet) override { styleSet_ = Ref<TQStyleSet>(styleSet); }
    void setAttributes(const Dictionary& attributes) override { setAttributesApply(attributes, false); }
    Ref<const Dictionary> attributes() const override;
    void setNoStyle(bool noStyle) override { noStyle_ = noStyle; }
    void setSupportsNullStyle(bool supports) override { supportsNullStyle_ = supports; }
    void setSupportsNullAttributes(bool supports) override { supportsNullAttributes_ = supports; }
    void setNullStyleName(const QString& name) override { nullStyleName_ = name; }
    void showInParent(QWidget* parent, const QRectF& rectInParent) override;

    // Replaces the whole content; applies when told.
    void setAttributesApply(const Dictionary& attributes, bool apply);
    // Adds the entries (replacing present keys) and applies.
    void addAttributes(const Dictionary& attributes);
    const Dictionary& attributeDictionary() const { return attributes_; }
    const Ref<TQStyleSet>& styleSet() const { return styleSet_; }
    bool noStyle() const { return noStyle_; }
    bool supportsNullAttributes() const { return supportsNullAttributes_; }

    // The panes built (on the first show, or here); null before.
    QWidget* loadSurface();
    QWidget* surface() const { return surface_; }
    QWidget* attributesPane() const { return attributesPane_; }
    QWidget* stylePane() const { return stylePane_; }
    TQStyleNameCombo* styleNameCombo() const { return combo_; }
    QPushButton* saveStyleButton() const { return save_; }
    QPushButton* newStyleButton() const { return new_; }
    QPushButton* deleteStyleButton() const { return delete_; }
    TQPopover* popover() const { return popover_; }

    virtual void adjust() = 0;
    // The style chosen (the null value for no style).
    virtual void applyStyle(const ObjectRef& style) = 0;
    // The overrides saved into the chosen style (unless its set is locked), then it is applied.
    virtual void saveStyleButtonAction();
    virtual void newStyleButtonAction();
    virtual void deleteStyleButtonAction();

protected:
    struct Kind {
        QString styleKey;
        TQStyleKind styleKind;
    };
    explicit TQAttributesPopoverBase(Kind kind);
    // The kind's controls on the pane.
    virtual void buildAttributesPane(QWidget& pane) = 0;
    // After the panes are built.
    virtual void awakeFromNib() {}
    virtual bool hasOverrides(const Dictionary& attributes) const = 0;
    // The overrides written into the style (a new copy or the chosen one).
    // The overrides of the attributes into the style (the kind's own keys).
    virtual void applyOverridesToStyle(TQStyle& style) const;

    // The style under the kind's key: a style of the kind, or null (also for the null value).
    TQStyle* chosenStyle() const;
    bool chosenIsNullStyle() const;
    // Chosen without null attributes: the kind's overrides removed; with them only the style set.
    void chooseStyle(const ObjectRef& style, void (*removeOverrides)(Dictionary&));
    // The combo's list, selection and mark, and Save, New and Delete as the kind shows them.
    void adjustStylePane(bool overridesMark);
    void showLockedStyleSetAlert() const;
    // Saves with the overrides: the alert on a locked set containing the style; true when saved.
    bool refusedForLockedStyle(const TQStyle& style) const;

    Kind kind_;
    Dictionary attributes_;

private:
    void setupSurface();

    Ref<TQStyleSet> styleSet_;
    bool noStyle_ = false;
    bool supportsNullStyle_ = false;
    bool supportsNullAttributes_ = false;
    QString nullStyleName_;
    // Owned until a shown popover's window takes it over.
    QPointer<QWidget> surface_;
    std::unique_ptr<QWidget> ownedSurface_;
    QWidget* attributesPane_ = nullptr;
    QWidget* stylePane_ = nullptr;
    TQStyleNameCombo* combo_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPointer<TQPopover> popover_;
    std::unique_ptr<TQPopover> ownedPopover_;
};

class TQParagraphAttributesPopover final : public TQAttributesPopoverBase, public TQParagraphAttributesUIClient {
    Q_OBJECT
public:
    TQParagraphAttributesPopover();
    ~TQParagraphAttributesPopover() override;
    TQParagraphAttributesUIController* attributesController() const { return controller_.get(); }

    void adjust() override;
    void applyStyle(const ObjectRef& style) override;

    // ---- TQParagraphAttributesUIClient
    std::optional<Rect> paragraphContainerRectInView(const QWidget&) override { return std::nullopt; }
    AttributedString::Attributes paragraphAttributes() override;
    std::uint64_t getSelectedTab() override { return 0; }
    void setSelectedTab(std::uint64_t) override {}
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) override;
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    double getAverageTextHeight() override;
    Ref<const TQStyleSet> styleSet() override { return TQAttributesPopoverBase::styleSet(); }

protected:
    void buildAttributesPane(QWidget& pane) override;
    void awakeFromNib() override;
    bool hasOverrides(const Dictionary& attributes) const override;

private:
    std::unique_ptr<TQParagraphAttributesUIController> controller_;
};

class TQSectionAttributesPopover final : public TQAttributesPopoverBase, public TQSectionAttributesUIClient {
    Q_OBJECT
public:
    TQSectionAttributesPopover();
    ~TQSectionAttributesPopover() override;
    TQSectionAttributesUIController* attributesController() const { return controller_.get(); }

    void adjust() override;
    void applyStyle(const ObjectRef& style) override;

    // ---- TQSectionAttributesUIClient
    Ref<const TQEffectiveSectionAttributesConcrete> getCurrentSectionAttributes() override;
    void setCurrentSectionAttribute(const QString& key, const ObjectRef& value) override;
    bool canModifyStartAt() override { return false; }
    const TQColumnOrder* defaultColumnOrder() override;
    bool canEditLineNumberingAttributes() override { return false; }

protected:
    void buildAttributesPane(QWidget& pane) override;
    void awakeFromNib() override;
    bool hasOverrides(const Dictionary& attributes) const override;

private:
    std::unique_ptr<TQSectionAttributesUIController> controller_;
};

class TQCharacterAttributesPopover final : public TQAttributesPopoverBase, public TQCharacterAttributesUIClient {
    Q_OBJECT
public:
    TQCharacterAttributesPopover();
    ~TQCharacterAttributesPopover() override;
    TQCharacterAttributesUIController* characterAttributesController() const { return controller_.get(); }
    TQCharacterStyleVariationPopup* variationPopup() const { return variationPopup_; }
    TQTextLanuagePopup* textLanguagePopup() const { return textLanguagePopup_; }

    void adjust() override;
    void applyStyle(const ObjectRef& style) override;
    void saveStyleButtonAction() override;
    void variationChosen(const ObjectRef& variation);
    void textLanguageChosen(const ObjectRef& language);

    // The font moved to the family (the null value: any family, the face kept generic).
    static Ref<const TQCharacterFont> convertOldFontToFamily(const Ref<const TQCharacterFont>& font,
                                                             const ObjectRef& family);

    // ---- TQCharacterAttributesUIClient
    bool supportsNilCharacterAttributes() const override { return supportsNullAttributes(); }
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() override;
    void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) override;
    void setMainFontFamily(const QString& family) override;
    void setSecondaryFontFamily(const QString& family) override;
    void convertCurrentFontFaceToBold(bool bold) override;
    void convertCurrentFontFaceToItalic(bool italic) override;
    void setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) override;

protected:
    void buildAttributesPane(QWidget& pane) override;
    void awakeFromNib() override;
    bool hasOverrides(const Dictionary& attributes) const override;
    void applyOverridesToStyle(TQStyle& style) const override;

private:
    int variationValue() const;
    void setFontFamily(const QString& family, const QString& key, bool secondary);
    // Both fonts converted by the function, set in one change.
    void convertFonts(const std::function<Ref<const TQCharacterFont>(const TQCharacterFont&)>& convert);

    std::unique_ptr<TQCharacterAttributesUIController> controller_;
    TQCharacterStyleVariationPopup* variationPopup_ = nullptr;
    TQTextLanuagePopup* textLanguagePopup_ = nullptr;
};

// The makers of the attribute buttons' popovers.
std::unique_ptr<TQAttributesPopover> TQMakeCharacterAttributesPopover();
std::unique_ptr<TQAttributesPopover> TQMakeParagraphAttributesPopover();
std::unique_ptr<TQAttributesPopover> TQMakeSectionAttributesPopover();

}  // namespace kavrit
