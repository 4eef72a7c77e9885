/*
 * Lets the user edit character, paragraph or section attributes in a popover, with a row for
 * choosing, saving, copying and deleting styles. The shared state is the working dictionary
 * attributes_: controls change it through addAttributes or setAttributesApply, which redraw with
 * adjust() and then emit applied. The base class runs the style row and the popover, while each
 * subclass supplies its style key and kind, its controls and its test for overrides, and acts as
 * target editor of its UI controller. Widgets are built on the first loadSurface; until then
 * adjust() does nothing, so attributes may be set beforehand.
 */
#include "app/styleui/TQAttributesPopovers.h"

#include "app/styleui/StyleUITr.h"
#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/TQStyleManagers.h"

#include "app/controls/TQPopover.h"
#include "app/controls/TQStyleNameCombo.h"
#include "app/controls/TQStylePopups.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQCharacterPalette.h"
#include "app/palettes/TQPaletteSurface.h"
#include "app/palettes/TQParagraphAttributesUIController.h"
#include "app/palettes/TQParagraphPalette.h"
#include "app/services/TQLanguagePopups.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"

#include "editing/TQAttributesEditor.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQTextMetricsServices.h"
#include "model/styles/TQAppliedCharacterAttributes.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kavrit {

// ---- Base

TQAttributesPopoverBase::TQAttributesPopoverBase(Kind kind) : kind_(std::move(kind)) {}

// Members, ownedPopover_ among them, are destroyed after this body. Cutting the hidden signal
// first keeps a popover that hides while being destroyed from emitting completed on a
// half-destroyed object.
TQAttributesPopoverBase::~TQAttributesPopoverBase() {
    if (popover_) QObject::disconnect(popover_.data(), &TQPopover::hidden, nullptr, nullptr);
}

// Hands out a copy, so a dictionary fetched earlier does not change with later edits.
Ref<const Dictionary> TQAttributesPopoverBase::attributes() const { return makeRef<Dictionary>(attributes_); }

// Replaces the whole dictionary, so keys absent from the new one are gone. With apply false the
// controls are redrawn but nothing is emitted, which lets attributes be loaded without counting as
// an edit.
void TQAttributesPopoverBase::setAttributesApply(const Dictionary& attributes, bool apply) {
    attributes_ = attributes;
    adjust();
    if (apply) emit applied();
}

// Merges instead of replacing: given keys overwrite, other keys keep their values. The redraw
// comes before the signal, so a receiver finds the controls already up to date.
void TQAttributesPopoverBase::addAttributes(const Dictionary& attributes) {
    attributes_.addEntriesFromDictionary(attributes);
    adjust();
    emit applied();
}

void TQAttributesPopoverBase::showLockedStyleSetAlert() const {
    // The alert is an optional hook; if none is installed, a refusal passes without a message.
    if (TQStyleUIServices::shared().showLockedStyleSetAlert) TQStyleUIServices::shared().showLockedStyleSetAlert();
}

// True means the caller must stop, and the alert has already been requested. A style outside the
// set is not refused, even when the set is locked.
bool TQAttributesPopoverBase::refusedForLockedStyle(const TQStyle& style) const {
    if (!styleSet_ || !styleSet_->isLocked() || !styleSet_->containsStyle(style)) return false;
    showLockedStyleSetAlert();
    return true;
}

// Later calls return the same surface. The order matters: the subclass pane and the style row must
// exist before setupSurface measures them, and awakeFromNib comes last because subclasses there
// use the controls made in buildAttributesPane.
QWidget* TQAttributesPopoverBase::loadSurface() {
    if (surface_) return surface_;
    ownedSurface_ = std::make_unique<QWidget>();
    surface_ = ownedSurface_.get();
    surface_->setObjectName(QStringLiteral("attributesPopoverSurface"));

    attributesPane_ = new QWidget(surface_);
    attributesPane_->setObjectName(QStringLiteral("attributesPane"));
    buildAttributesPane(*attributesPane_);

    stylePane_ = new QWidget(surface_);
    stylePane_->setObjectName(QStringLiteral("stylePane"));
    auto* row = new QHBoxLayout(stylePane_);
    combo_ = TQNamedControl(new TQStyleNameCombo(stylePane_), "styleNameCombo");
    combo_->setMinimumWidth(120);
    row->addWidget(combo_, 1);
    save_ = TQNamedControl(new QPushButton(StyleUITr::tr("Save"), stylePane_), "saveStyleButton");
    new_ = TQNamedControl(new QPushButton(StyleUITr::tr("New"), stylePane_), "newStyleButton");
    delete_ = TQNamedControl(new QPushButton(StyleUITr::tr("Delete"), stylePane_), "deleteStyleButton");
    for (QPushButton* button : {save_, new_, delete_}) {
        // In a dialog, Qt makes push buttons auto-default, and pressing Return in a field could
        // then click Save, New or Delete.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    // The surface is the context object of these connections, so they end when it is destroyed.
    QObject::connect(save_, &QPushButton::clicked, surface_, [this] { saveStyleButtonAction(); });
    QObject::connect(new_, &QPushButton::clicked, surface_, [this] { newStyleButtonAction(); });
    QObject::connect(delete_, &QPushButton::clicked, surface_, [this] { deleteStyleButtonAction(); });
    QObject::connect(combo_, &TQStyleNameCombo::styleChosen, surface_, [this] {
        const TQShownStyle& shown = combo_->selectedStyle();
        // The row for no style is passed on as the Null object, an explicit value under the style
        // key, which differs from having no key at all.
        applyStyle(shown.isNullStyle ? ObjectRef(Null::null()) : ObjectRef(shown.style));
    });

    setupSurface();
    combo_->setSupportsNullAttributes(supportsNullAttributes_ || supportsNullStyle_);
    combo_->setNullStyleName(nullStyleName_);
    awakeFromNib();
    return surface_;
}

// Stacks the two panes and fixes the surface to their joint size. With an attributes pane of 300
// by 200, a style pane of 260 by 40 and a lowering of L, the surface is 300 wide and 240 - L high,
// and the attributes pane starts at y = 40. Without a style pane it is simply 300 by 200.
void TQAttributesPopoverBase::setupSurface() {
    attributesPane_->adjustSize();
    stylePane_->adjustSize();
    const int width = std::max(attributesPane_->width(), noStyle_ ? 0 : stylePane_->width());
    int attributesHeight = attributesPane_->height();
    if (!noStyle_) attributesHeight -= kTQAttributesPopoverStylePaneLowering;
    const int styleHeight = noStyle_ ? 0 : stylePane_->height();
    surface_->setFixedSize(width, attributesHeight + styleHeight);
    // The style pane above the attributes pane.
    stylePane_->setVisible(!noStyle_);
    stylePane_->setGeometry(0, 0, width, styleHeight);
    attributesPane_->setGeometry(0, styleHeight, width, attributesHeight);
}

void TQAttributesPopoverBase::showInParent(QWidget* parent, const QRectF& rectInParent) {
    // While the popover exists, a second request is ignored, so the surface is not handed over
    // twice.
    if (popover_) return;
    loadSurface();
    ownedPopover_ = std::make_unique<TQPopover>();
    popover_ = ownedPopover_.get();
    popover_->setAllowOverPalettes(true);
    // release() gives up ownership at the hand-over, so ownedSurface_ no longer deletes the
    // widget. From here on surface_ is just a way to reach it.
    popover_->setContentView(ownedSurface_.release());
    popover_->setParentView(parent);
    popover_->setRectInParent(rectInParent);
    connect(popover_.data(), &TQPopover::hidden, this, &TQAttributesPopover::completed);
    // The controls are filled before show(), so the popover does not appear with stale values.
    adjust();
    popover_->show();
}

// Gives null when the key is missing, when it holds Null and when it holds a style of another
// kind. The const is cast away because the dictionary hands out const objects, while saving edits
// the style in place.
TQStyle* TQAttributesPopoverBase::chosenStyle() const {
    auto* style = dynamic_cast<const TQStyle*>(attributes_.rawObjectForKey(kind_.styleKey));
    return style && style->styleKind() == kind_.styleKind ? const_cast<TQStyle*>(style) : nullptr;
}

// Needed beside chosenStyle(), whose null result cannot tell an explicit choice of no style from a
// missing key.
bool TQAttributesPopoverBase::chosenIsNullStyle() const { return isNull(attributes_.rawObjectForKey(kind_.styleKey)); }

// With null attributes supported, just the style key changes and other entries stay. Otherwise the
// overrides go first: style A with a font override becomes plain style B. The edit is made on a
// copy and set in one go, so there is one redraw and one applied signal.
void TQAttributesPopoverBase::chooseStyle(const ObjectRef& style, void (*removeOverrides)(Dictionary&)) {
    if (supportsNullAttributes_) {
        addAttributes(Dictionary{{kind_.styleKey, style}});
        return;
    }
    Dictionary chosen = attributes_;
    removeOverrides(chosen);
    chosen.setObjectForKey(style, kind_.styleKey);
    setAttributesApply(chosen, true);
}

void TQAttributesPopoverBase::adjustStylePane(bool overridesMark) {
    // loadSurface sets surface_ before it creates the combo, so having a surface does not prove
    // that there is a combo.
    if (!combo_) return;
    if (noStyle_) {
        combo_->setEnabled(false);
        combo_->setStyleList({});
        combo_->setSelectedStyleHasOverrides(TQShownStyle(), false);
        for (QPushButton* button : {save_, new_, delete_}) button->setEnabled(false);
        return;
    }
    combo_->setEnabled(true);
    // Without a style set the list is empty, but the chosen style is still passed to the combo
    // below.
    combo_->setStyleList(styleSet_ ? styleSet_->stylesOfKind(kind_.styleKind) : TQStyleArray());
    TQStyle* style = chosenStyle();
    const TQShownStyle shown = chosenIsNullStyle() ? TQShownStyle::nullStyle() : TQShownStyle(Ref<TQStyle>(style));
    combo_->setSelectedStyleHasOverrides(shown, overridesMark);
    const bool hasStyle = style != nullptr;
    // Save needs a style and something to save into it, whereas New needs just a style to copy.
    // Delete also requires that the style belongs to the set and is not the last of its kind
    // there.
    save_->setEnabled(hasStyle && overridesMark);
    new_->setEnabled(hasStyle);
    delete_->setEnabled(hasStyle && styleSet_ && styleSet_->containsStyle(*style) &&
                        styleSet_->stylesOfKind(kind_.styleKind).size() > 1);
}

// Virtual, so that saving and copying share it: the character popover replaces it to pass the
// variation along.
void TQAttributesPopoverBase::applyOverridesToStyle(TQStyle& style) const {
    style.applyOverridesFromDictionary(attributes_);
}

void TQAttributesPopoverBase::saveStyleButtonAction() {
    if (!hasOverrides(attributes_)) return;
    TQStyle* style = chosenStyle();
    if (!style || refusedForLockedStyle(*style)) return;
    TQModifyStyle(this, *style, [&] {
        applyOverridesToStyle(*style);
        return true;
    });
    // Choosing the same style again drops the overrides that have just become part of it, so the
    // mark goes away and Save is disabled. With null attributes supported, the entries stay.
    applyStyle(ObjectRef(Ref<TQStyle>(style)));
}

void TQAttributesPopoverBase::newStyleButtonAction() {
    // Taking the focus away makes a field with a half-typed value commit it, as QLineEdit does
    // with editingFinished. This has to come before anything reads attributes_, or the new style
    // would miss that value.
    if (QWidget* focused = QApplication::focusWidget(); focused && surface_ && surface_->isAncestorOf(focused))
        focused->clearFocus();
    TQStyle* base = chosenStyle();
    if (!base || !styleSet_) return;
    // Adding changes the set itself, so its lock alone decides. refusedForLockedStyle would let a
    // base style from outside the set through.
    if (styleSet_->isLocked()) {
        showLockedStyleSetAlert();
        return;
    }
    Ref<TQStyle> copy = base->copyStyle(true);
    // A base named "Title" gives "Title copy".
    copy->setName(StyleUITr::tr("%1 copy").arg(base->name()));
    // The shortcut is cleared so that the copy and its base do not both claim the same keys.
    if (auto* character = dynamic_cast<TQCharacterStyle*>(copy.get())) character->setShortcut(QString());
    if (auto* paragraph = dynamic_cast<TQParagraphStyle*>(copy.get())) paragraph->setShortcut(QString());
    // The overrides go into the copy; the base style stays as it was.
    applyOverridesToStyle(*copy);
    {
        // The braces end the modification before applyStyle redraws the style list and emits
        // applied.
        const TQModificationScope modification(*styleSet_);
        styleSet_->addStyle(copy);
    }
    applyStyle(ObjectRef(copy));
    // Comes last, because the combo shows the new style as selected only after applyStyle has run.
    if (combo_) combo_->editName();
}

void TQAttributesPopoverBase::deleteStyleButtonAction() {
    // Checks again what enables the button, so a direct call cannot remove the last style of a
    // kind either.
    if (!styleSet_ || styleSet_->stylesOfKind(kind_.styleKind).size() < 2) return;
    TQStyle* style = chosenStyle();
    if (!style || !styleSet_->containsStyle(*style)) return;
    if (styleSet_->isLocked()) {
        showLockedStyleSetAlert();
        return;
    }
    const TQStyleArray& styles = styleSet_->stylesOfKind(kind_.styleKind);
    // Looks for the very object, not an equal one, because the set deletes by position within the
    // kind.
    const auto it = std::ranges::find_if(styles, [&](const Ref<TQStyle>& s) { return s.get() == style; });
    if (it == styles.end()) return;
    const std::size_t index = std::size_t(it - styles.begin());
    {
        const TQModificationScope modification(*styleSet_);
        styleSet_->deleteStyleOfKindAtIndex(kind_.styleKind, index);
    }
    // attributes_ still holds the deleted style and no applied is emitted. The redraw takes the
    // style out of the list and, as it is no longer in the set, disables Delete; New can still
    // copy it.
    adjust();
}

// ---- Paragraph

TQParagraphAttributesPopover::TQParagraphAttributesPopover()
    : TQAttributesPopoverBase({.styleKey = xml_paragraph_style, .styleKind = TQStyleKind::Paragraph}) {}

// This object is the controller's target editor, so the link is cut before its members go. There
// is no controller if the surface was never built.
TQParagraphAttributesPopover::~TQParagraphAttributesPopover() {
    if (controller_) controller_->setTargetEditor(nullptr);
}

// Creates the controller and gives it its controls, but not yet its target. That waits for
// awakeFromNib, when the style row exists too.
void TQParagraphAttributesPopover::buildAttributesPane(QWidget& pane) {
    auto* grid = new QGridLayout(&pane);
    controller_ = std::make_unique<TQParagraphAttributesUIController>();
    const TQParagraphAttributesOutlets outlets = TQBuildParagraphAttributesControls(pane, *grid);
    TQFitPaletteControls(pane);
    controller_->awakeFromNib(outlets);
}

void TQParagraphAttributesPopover::awakeFromNib() { controller_->setTargetEditor(this); }

bool TQParagraphAttributesPopover::hasOverrides(const Dictionary& attributes) const {
    return hasParagraphStyleOverrides(attributes);
}

// The controller is created along with the surface, so the check for a surface also guards the
// call through controller_.
void TQParagraphAttributesPopover::adjust() {
    if (!surface()) return;
    controller_->adjust();
    adjustStylePane(hasOverrides(attributes_));
}

void TQParagraphAttributesPopover::applyStyle(const ObjectRef& style) { chooseStyle(style, &removeParagraphOverrides); }

AttributedString::Attributes TQParagraphAttributesPopover::paragraphAttributes() {
    return makeRef<Dictionary>(attributes_);
}

// Edits from the controller arrive here, are merged into attributes_ and go out as applied.
void TQParagraphAttributesPopover::setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) {
    addAttributes(Dictionary{{key, value}});
}

double TQParagraphAttributesPopover::getAverageTextHeight() {
    const TQTextRunMetricsProvider& measure = TQTextRunMetricsProviderHook().get();
    if (!measure) return 0;
    ObjectRef associated;
    // The resolved value is a wrapper that may hold no object. In that case associated stays null
    // and the check below falls back to the system character style.
    if (const ObjectRef resolved = resolveParagraphAttribute(attributes_, xml_x_associated_character_style))
        if (const auto* optional = dynamic_cast<const TQOptional*>(resolved.get())) associated = optional->object();
    if (!dynamic_cast<const TQCharacterStyle*>(associated.get()))
        associated = ObjectRef(TQCharacterStyle::systemCharacterStyle());
    const TQTextRunMetrics metrics = measure(Dictionary{{kCharacterStyleKey, associated}}, 1.0);
    return metrics.ascent + metrics.descent + metrics.leading;
}

// ---- Section

TQSectionAttributesPopover::TQSectionAttributesPopover()
    : TQAttributesPopoverBase({.styleKey = kSectionStyleKey, .styleKind = TQStyleKind::Section}) {}

// Same duty as in the paragraph popover: the controller must not keep a pointer to an editor that
// is going away.
TQSectionAttributesPopover::~TQSectionAttributesPopover() {
    if (controller_) controller_->setTargetEditor(nullptr);
}

void TQSectionAttributesPopover::buildAttributesPane(QWidget& pane) {
    auto* grid = new QGridLayout(&pane);
    controller_ = std::make_unique<TQSectionAttributesUIController>();
    const TQSectionAttributesOutlets outlets = TQBuildSectionAttributesControls(pane, *grid);
    TQFitPaletteControls(pane);
    controller_->awakeFromNib(outlets);
}

void TQSectionAttributesPopover::awakeFromNib() { controller_->setTargetEditor(this); }

bool TQSectionAttributesPopover::hasOverrides(const Dictionary& attributes) const {
    return hasSectionStyleOverrides(attributes);
}

// The controls are refreshed from attributes_ first, then the style row, whose override mark is
// worked out from the same dictionary.
void TQSectionAttributesPopover::adjust() {
    if (!surface()) return;
    controller_->adjust();
    adjustStylePane(hasOverrides(attributes_));
}

void TQSectionAttributesPopover::applyStyle(const ObjectRef& style) { chooseStyle(style, &removeSectionOverrides); }

// Built afresh from attributes_ at each call, so a result kept by the caller does not follow later
// edits.
Ref<const TQEffectiveSectionAttributesConcrete> TQSectionAttributesPopover::getCurrentSectionAttributes() {
    return makeRef<TQEffectiveSectionAttributesConcrete>(attributes_);
}

void TQSectionAttributesPopover::setCurrentSectionAttribute(const QString& key, const ObjectRef& value) {
    addAttributes(Dictionary{{key, value}});
}

// The answer is left to right whatever attributes_ holds.
const TQColumnOrder* TQSectionAttributesPopover::defaultColumnOrder() { return TQColumnOrder::leftToRight(); }

// ---- Character

TQCharacterAttributesPopover::TQCharacterAttributesPopover()
    : TQAttributesPopoverBase({.styleKey = kCharacterStyleKey, .styleKind = TQStyleKind::Character}) {}

TQCharacterAttributesPopover::~TQCharacterAttributesPopover() {
    if (controller_) controller_->setTargetEditor(nullptr);
}

// The variation and language popups stand outside the palette controller. This class therefore
// connects them here and fills them itself in adjust().
void TQCharacterAttributesPopover::buildAttributesPane(QWidget& pane) {
    auto* grid = new QGridLayout(&pane);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(StyleUITr::tr("Variation:"), &pane));
    variationPopup_ = TQNamedControl(new TQCharacterStyleVariationPopup(&pane), "variationPopup");
    top->addWidget(variationPopup_);
    top->addWidget(new QLabel(StyleUITr::tr("Language:"), &pane));
    textLanguagePopup_ = TQNamedControl(new TQTextLanuagePopup(&pane), "textLanguagePopup");
    top->addWidget(textLanguagePopup_, 1);
    auto* controls = new QWidget(&pane);
    auto* controlsGrid = new QGridLayout(controls);
    controlsGrid->setContentsMargins(0, 0, 0, 0);
    controller_ = std::make_unique<TQCharacterAttributesUIController>();
    const TQCharacterAttributesOutlets outlets = TQBuildCharacterAttributesControls(*controls, *controlsGrid);
    // Fits just the palette controls; the two popups belong to the outer pane and keep their own
    // size.
    TQFitPaletteControls(*controls);
    controller_->awakeFromNib(outlets);
    grid->addLayout(top, 0, 0);
    grid->addWidget(controls, 1, 0);
    // activated is sent for a choice by the user and not when code sets the value, so adjust() can
    // set the popups without starting another edit.
    QObject::connect(variationPopup_, &QComboBox::activated, &pane, [this] {
        const TQCharacterStyleVariation* chosen = variationPopup_->characterStyleVariation();
        // With no variation chosen, an unset marker is stored under the key instead of the key
        // being removed.
        variationChosen(chosen ? ObjectRef(chosen) : ObjectRef(TQUnsetAttribute::unset()));
    });
    QObject::connect(textLanguagePopup_, &QComboBox::activated, &pane,
                     [this] { textLanguageChosen(textLanguagePopup_->textLanguage()); });
}

// The popups offer an empty value just when null attributes are supported. This is settled before
// the controller gets its target.
void TQCharacterAttributesPopover::awakeFromNib() {
    variationPopup_->setAllowNilValue(supportsNullAttributes());
    textLanguagePopup_->setAllowNilValue(supportsNullAttributes());
    controller_->setTargetEditor(this);
}

bool TQCharacterAttributesPopover::hasOverrides(const Dictionary& attributes) const {
    return hasCharacterStyleOverrides(attributes);
}

// A missing variation counts as 0, the same base variation that adjust() shows in that case.
int TQCharacterAttributesPopover::variationValue() const {
    const auto* variation = attributes_.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
    return variation ? variation->value() : 0;
}

// Passes the variation value along with the overrides, which the base version does not do. A style
// that is not a character style is left unchanged.
void TQCharacterAttributesPopover::applyOverridesToStyle(TQStyle& style) const {
    if (auto* character = dynamic_cast<TQCharacterStyle*>(&style))
        character->applyCharacterOverridesFromDictionaryVariation(attributes_, variationValue());
}

void TQCharacterAttributesPopover::adjust() {
    if (!surface()) return;
    // With null attributes supported the mark stays off even if overrides exist, and
    // adjustStylePane then keeps Save disabled.
    const bool mark = !noStyle() && !supportsNullAttributes() && hasOverrides(attributes_);
    adjustStylePane(mark);
    const ObjectRef base = ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0));
    if (noStyle()) {
        variationPopup_->setEnabled(false);
        variationPopup_->setCharacterStyleVariation(base);
    } else if (chosenIsNullStyle()) {
        // With no style chosen there is nothing to edit, so the popups show base and none, and the
        // controller gets no attributes.
        for (QPushButton* button : {saveStyleButton(), newStyleButton(), deleteStyleButton()})
            button->setEnabled(false);
        variationPopup_->setEnabled(false);
        variationPopup_->setCharacterStyleVariation(base);
        textLanguagePopup_->setTextLanguage(TQTextLanguage::noneLanguage());
        textLanguagePopup_->setEnabled(false);
        controller_->adjustToAppliedAttributes(nullptr);
        // Leaving here keeps the language popup disabled; the lines after the branches would
        // enable it again.
        return;
    } else {
        variationPopup_->setEnabled(true);
        const ObjectRef variation = attributes_.objectForKey(kCharacterStyleVariationKey);
        // A missing key shows as the base variation, in line with variationValue().
        variationPopup_->setCharacterStyleVariation(variation ? variation : base);
    }
    textLanguagePopup_->setEnabled(true);
    textLanguagePopup_->setTextLanguage(resolveTextLanguage(attributes_));
    controller_->adjustToAppliedAttributes(getCurrentCharacterAttributes());
}

void TQCharacterAttributesPopover::applyStyle(const ObjectRef& style) { chooseStyle(style, &removeCharacterOverrides); }

// Drops the overrides whether or not null attributes are supported, unlike chooseStyle. The
// variation is stored after the removal, so the removal cannot take it away again.
void TQCharacterAttributesPopover::variationChosen(const ObjectRef& variation) {
    Dictionary chosen = attributes_;
    removeCharacterOverrides(chosen);
    chosen.setObjectForKey(variation, kCharacterStyleVariationKey);
    setAttributesApply(chosen, true);
}

// An empty choice is stored as Null, so the key keeps an explicit value.
void TQCharacterAttributesPopover::textLanguageChosen(const ObjectRef& language) {
    setCurrentCharacterAttribute(kTextLanguageKey, language ? language : ObjectRef(Null::null()));
}

void TQCharacterAttributesPopover::saveStyleButtonAction() {
    // Checked before the lock, so a locked style brings up the alert only when there is something
    // to save.
    if (!hasOverrides(attributes_)) return;
    TQStyle* style = chosenStyle();
    if (!style || refusedForLockedStyle(*style)) return;
    TQModifyStyle(this, *style, [&] {
        applyOverridesToStyle(*style);
        return true;
    });
    applyStyle(ObjectRef(Ref<TQStyle>(style)));
}

// Null when no style is chosen, so callers check before use. Otherwise it is a new object made
// from the present attributes_.
Ref<const TQAppliedCharacterAttributes> TQCharacterAttributesPopover::getCurrentCharacterAttributes() {
    if (chosenIsNullStyle()) return nullptr;
    return makeRef<TQAppliedCharacterAttributes>(attributes_, supportsNullAttributes());
}

void TQCharacterAttributesPopover::setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) {
    addAttributes(Dictionary{{key, value}});
}

// Keeps as much of the old face as the new family allows. A null or missing family leaves a font
// with just a generic face, a font with both family and face goes through the full conversion, and
// a family that is not a string gives null, which setFontFamily takes as no change.
Ref<const TQCharacterFont> TQCharacterAttributesPopover::convertOldFontToFamily(const Ref<const TQCharacterFont>& font,
                                                                                const ObjectRef& family) {
    const TQFontName face = font ? font->face() : TQFontName();
    if (isNull(family) || !family) {
        const TQFontName generic = face ? TQFontName(TQCharacterFont::faceNameToGenericFaceName(*face)) : TQFontName();
        return TQCharacterFont::characterFontWithFamilyFace(TQFontName(), generic);
    }
    const auto* name = dynamic_cast<const String*>(family.get());
    if (!name) return nullptr;
    if (font && font->family() && font->face())
        return TQCharacterFont::convertCharacterFontToFamily(font, name->string());
    // A face without a family: its generic face in the new family.
    const TQFontName generic = face ? TQFontName(TQCharacterFont::faceNameToGenericFaceName(*face)) : TQFontName();
    return TQCharacterFont::characterFontWithFamilyFace(name->string(), generic);
}

void TQCharacterAttributesPopover::setFontFamily(const QString& family, const QString& key, bool secondary) {
    const Ref<const TQAppliedCharacterAttributes> current = getCurrentCharacterAttributes();
    if (!current) return;
    const Ref<const TQCharacterFont>& font = secondary ? current->secondaryFont() : current->mainFont();
    // An empty name means no family and becomes Null, which leads to the first branch of the
    // conversion.
    const ObjectRef familyValue = family.isEmpty() ? ObjectRef(Null::null()) : ObjectRef(String::with(family));
    const Ref<const TQCharacterFont> converted = convertOldFontToFamily(font, familyValue);
    // Compares objects, not contents: if the conversion hands back the same font, nothing is
    // stored and no applied is emitted.
    if (converted && converted.get() != font.get()) setCurrentCharacterAttribute(key, converted);
}

void TQCharacterAttributesPopover::setMainFontFamily(const QString& family) {
    setFontFamily(family, kCharacterMainFontKey, false);
}

void TQCharacterAttributesPopover::setSecondaryFontFamily(const QString& family) {
    setFontFamily(family, kCharacterSecondaryFontKey, true);
}

// Converts the main and the secondary font and stores both in one step, so changing two fonts
// gives one redraw and one applied signal.
void TQCharacterAttributesPopover::convertFonts(
    const std::function<Ref<const TQCharacterFont>(const TQCharacterFont&)>& convert) {
    const Ref<const TQAppliedCharacterAttributes> current = getCurrentCharacterAttributes();
    if (!current) return;
    // An unset font stays unset.
    Dictionary changed;
    if (const Ref<const TQCharacterFont>& main = current->mainFont())
        changed.setObjectForKey(convert(*main), kCharacterMainFontKey);
    if (const Ref<const TQCharacterFont>& secondary = current->secondaryFont())
        changed.setObjectForKey(convert(*secondary), kCharacterSecondaryFontKey);
    // With neither font set there is nothing to convert, and no edit is reported.
    if (!changed.isEmpty()) addAttributes(changed);
}

void TQCharacterAttributesPopover::convertCurrentFontFaceToBold(bool bold) {
    convertFonts([bold](const TQCharacterFont& font) { return font.convertMakeBold(bold); });
}

void TQCharacterAttributesPopover::convertCurrentFontFaceToItalic(bool italic) {
    convertFonts([italic](const TQCharacterFont& font) { return font.convertMakeItalic(italic); });
}

void TQCharacterAttributesPopover::setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) {
    const Ref<const TQAppliedCharacterAttributes> current = getCurrentCharacterAttributes();
    if (!current) return;
    const Ref<const TQOpenTypeFeatures> features = TQOpenTypeFeatures::featuresWithValue(current->opentypeFeatures());
    const Ref<const TQOpenTypeFeatures> changed = features->featuresWithBitsMask(bits, mask);
    // If the same features object comes back, nothing has changed and no edit is reported.
    if (changed && changed.get() != features.get()) setCurrentCharacterAttribute(kCharacterOpenTypeFeatureKey, changed);
}

// ---- Makers

std::unique_ptr<TQAttributesPopover> TQMakeCharacterAttributesPopover() {
    return std::make_unique<TQCharacterAttributesPopover>();
}

// The caller gets the interface type. Making a popover builds no widgets yet; that waits for the
// first loadSurface.
std::unique_ptr<TQAttributesPopover> TQMakeParagraphAttributesPopover() {
    return std::make_unique<TQParagraphAttributesPopover>();
}

std::unique_ptr<TQAttributesPopover> TQMakeSectionAttributesPopover() {
    return std::make_unique<TQSectionAttributesPopover>();
}

}  // namespace kavrit
