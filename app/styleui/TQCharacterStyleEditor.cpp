/*
 * Edits one character style in eight variations, where the controls show and change the values of
 * the variation held in currentVariation_. Input comes from the built-in controls, from the shared
 * character palette through CharacterClient, and from the size field and language popup. Attribute
 * edits meet in setCurrentCharacterAttribute, which stops on a locked set, marks the change,
 * writes into the current variation and redraws everything through adjustToCurrentStyle. The
 * preview is also the client of the shared paragraph palette, so its alignment and direction are
 * kept in the user defaults and not in the style. buildBody has to run before wakeUp and before
 * the first redraw, since both use the widgets it creates.
 */
#include "app/styleui/TQCharacterStyleEditor.h"

#include "app/styleui/StyleUITr.h"

#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQCharacterPalette.h"
#include "app/palettes/TQPaletteSurface.h"
#include "app/palettes/TQParagraphPalette.h"
#include "app/services/TQLanguagePopups.h"
#include "app/views/TQKavritPreviewView.h"

#include "base/TQValueTypes.h"
#include "model/styles/TQCharacterFont.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "platform/foundation/UserDefaults.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// Rows of the variation table and variation values are the same numbers, 0 to 7, so a row is used
// as a variation without any mapping.
constexpr int kVariationCount = 8;

// The macro only marks the text for translation; the lookup happens when registerPreviewDefaults
// passes it to tr.
const char* const kCharacterSampleText =
    QT_TRANSLATE_NOOP("kavrit::StyleUITr", "The quick brown fox jumps over the lazy dog");

// Called from the constructor, so the three preview keys are registered before wakeUp reads them.
void registerPreviewDefaults(UserDefaults& defaults) {
    defaults.registerDefaults(Dictionary{
        {kTQCharacterStylePreviewSampleTextKey, String::with(StyleUITr::tr(kCharacterSampleText))},
        {kTQCharacterStylePreviewAlignmentKey, Number::withInt(0)},
        {kTQCharacterStylePreviewDirectionKey, Number::withInt(0)},
    });
}

}  // namespace

// The editor as the character palette and its built-in controls see it.
class TQCharacterStyleEditor::CharacterClient final : public TQCharacterAttributesUIClient {
public:
    explicit CharacterClient(TQCharacterStyleEditor& editor) : editor_(editor) {}
    bool supportsNilCharacterAttributes() const override { return false; }
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() override {
        return editor_.currentCharacterAttributes();
    }
    void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) override {
        editor_.setCurrentCharacterAttribute(key, value);
    }
    void setMainFontFamily(const QString& family) override { editor_.setMainFontFamily(family); }
    void setSecondaryFontFamily(const QString& family) override { editor_.setSecondaryFontFamily(family); }
    // A style's faces are chosen by name: nothing to convert.
    void convertCurrentFontFaceToBold(bool) override {}
    void convertCurrentFontFaceToItalic(bool) override {}
    void setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) override {
        editor_.setOpentypeFeatureBits(bits, mask);
    }

private:
    // The editor owns this client through characterClient_, so the reference holds for the
    // client's whole life. The constructor of the editor passes itself while still under
    // construction, which works because the client only stores the reference there.
    TQCharacterStyleEditor& editor_;
};

TQCharacterStyleEditor::TQCharacterStyleEditor(Ref<TQCharacterStyle> style, Ref<TQStyleSet> styleSet,
                                               TQStyleEditorOwner* owner, UserDefaults* defaults)
    : TQStyleEditorFrame(std::move(style), std::move(styleSet), owner, defaults),
      characterClient_(std::make_unique<CharacterClient>(*this)) {
    // Written with this-> because the parameter of the same name hides the method, and the
    // parameter is a pointer.
    registerPreviewDefaults(this->defaults());
    editedCharacterStyle().cleanRedundantVariations();
}

// The shared palettes outlive the editor and were given raw pointers to characterClient_ and the
// preview, so both are resigned before the members go away. The controls' controller exists only
// once buildBody has run, hence the test.
TQCharacterStyleEditor::~TQCharacterStyleEditor() {
    resignFrontClients();
    if (attributeWidgets_) attributeWidgets_->setTargetEditor(nullptr);
}

TQCharacterAttributesUIClient& TQCharacterStyleEditor::characterClient() { return *characterClient_; }

QString TQCharacterStyleEditor::titleFormat() const { return StyleUITr::tr("Character style: %1"); }

// The widgets belong to the body's parent widget and are kept here as plain pointers; only
// attributeWidgets_, the controller of the built-in controls, is owned by the editor.
void TQCharacterStyleEditor::buildBody(QVBoxLayout& body) {
    QWidget* parent = body.parentWidget();

    missingFontWarning_ =
        new QLabel(StyleUITr::tr("A font of this style is not installed; another font stands in for it."), parent);
    missingFontWarning_->setObjectName(QStringLiteral("missingFontWarning"));
    missingFontWarning_->setStyleSheet(QStringLiteral("color: #b00000"));
    // Hidden until adjustToCurrentStyle finds a substituted font in the current variation.
    missingFontWarning_->setVisible(false);
    body.addWidget(missingFontWarning_);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(StyleUITr::tr("Size:"), parent));
    sizeField_ = new QLineEdit(parent);
    sizeField_->setObjectName(QStringLiteral("size"));
    sizeRow->addWidget(sizeField_);
    sizeRow->addWidget(new QLabel(StyleUITr::tr("Language:"), parent));
    textLanguagePopup_ = new TQTextLanuagePopup(parent);
    textLanguagePopup_->setObjectName(QStringLiteral("textLanguage"));
    sizeRow->addWidget(textLanguagePopup_, 1);
    body.addLayout(sizeRow);

    auto* middle = new QHBoxLayout;
    auto* variations = new QVBoxLayout;
    variationTable_ = new QListWidget(parent);
    variationTable_->setObjectName(QStringLiteral("variations"));
    variationTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    variationTable_->setMaximumWidth(160);
    variations->addWidget(variationTable_, 1);
    resetOneVariation_ = new QPushButton(StyleUITr::tr("Reset Variation"), parent);
    resetOneVariation_->setObjectName(QStringLiteral("resetOneVariation"));
    resetVariations_ = new QPushButton(StyleUITr::tr("Reset All Variations"), parent);
    resetVariations_->setObjectName(QStringLiteral("resetVariations"));
    for (QPushButton* button : {resetOneVariation_, resetVariations_}) {
        // In a dialog a push button is an auto default, and Return typed in the size field could
        // then press a reset button.
        button->setAutoDefault(false);
        variations->addWidget(button);
    }
    middle->addLayout(variations);

    auto* controls = new QWidget(parent);
    controls->setObjectName(QStringLiteral("attributeWidgets"));
    auto* grid = new QGridLayout(controls);
    grid->setContentsMargins(0, 0, 0, 0);
    attributeWidgets_ = std::make_unique<TQCharacterAttributesUIController>();
    const TQCharacterAttributesOutlets outlets = TQBuildCharacterAttributesControls(*controls, *grid);
    TQFitPaletteControls(*controls);
    // The controller gets its outlets after the controls are built and fitted; its target follows
    // later, in wakeUp.
    attributeWidgets_->awakeFromNib(outlets);
    middle->addWidget(controls, 1);
    body.addLayout(middle, 1);

    preview_ = new TQKavritPreviewView(parent);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setMinimumHeight(64);
    body.addWidget(preview_);

    // The parent is the context object of these connections, so they end when it is destroyed. The
    // comparison drops a signal for the variation already shown.
    QObject::connect(variationTable_, &QListWidget::currentRowChanged, parent, [this](int row) {
        if (row != currentVariation_) variationChosen(row);
    });
    QObject::connect(resetVariations_, &QPushButton::clicked, parent, [this] { resetVariations(); });
    QObject::connect(resetOneVariation_, &QPushButton::clicked, parent, [this] { resetOneVariation(); });
    // activated is sent for a choice by the user only, so setting the popup during a redraw does
    // not write the language back into the style.
    QObject::connect(textLanguagePopup_, &QComboBox::activated, parent, [this] { textLanguageChosen(); });
    // editingFinished comes on Return and also when the field loses focus, even with unchanged
    // text; sizeEntered sorts out those cases.
    QObject::connect(sizeField_, &QLineEdit::editingFinished, parent, [this] { sizeEntered(); });
}

void TQCharacterStyleEditor::wakeUp() {
    attributeWidgets_->setTargetEditor(characterClient_.get());
    const UserDefaults& settings = defaults();
    preview_->setText(settings.stringForKey(kTQCharacterStylePreviewSampleTextKey));
    preview_->setAlignment(std::int32_t(settings.integerForKey(kTQCharacterStylePreviewAlignmentKey)));
    preview_->setDirection(std::int32_t(settings.integerForKey(kTQCharacterStylePreviewDirectionKey)));
}

// The character client exists from construction on, but the preview only after buildBody, so it
// alone is tested. With the preview as its client, the paragraph palette works on the sample text
// and not on the style.
void TQCharacterStyleEditor::registerFrontClients() {
    TQCharacterPalette::sharedPalette().registerFrontCharacterAttributesUIClient(characterClient_.get());
    if (preview_) TQParagraphPalette::sharedPalette().registerFrontParagraphAttributesUIClient(preview_);
}

void TQCharacterStyleEditor::resignFrontClients() {
    TQCharacterPalette::sharedPalette().resignFrontCharacterAttributesUIClient(characterClient_.get());
    if (preview_) TQParagraphPalette::sharedPalette().resignFrontParagraphAttributesUIClient(preview_);
}

// The counterpart of wakeUp, with the same three keys. Before the body is built there is nothing
// to store, and the defaults stay as they are.
void TQCharacterStyleEditor::storePreviewSettings() {
    if (!preview_) return;
    UserDefaults& settings = defaults();
    settings.setStringForKey(preview_->getText(), kTQCharacterStylePreviewSampleTextKey);
    settings.setIntegerForKey(preview_->alignment(), kTQCharacterStylePreviewAlignmentKey);
    settings.setIntegerForKey(preview_->direction(), kTQCharacterStylePreviewDirectionKey);
}

void TQCharacterStyleEditor::styleReplaced() { editedCharacterStyle().cleanRedundantVariations(); }

// Out-of-range values are clamped: 9 gives 7 and -2 gives 0. Before the window is loaded the
// number is only remembered, and the first adjustToCurrentStyle shows it.
void TQCharacterStyleEditor::setVariation(int variation) {
    const int clamped = std::clamp(variation, 0, kVariationCount - 1);
    if (clamped == currentVariation_) return;
    currentVariation_ = clamped;
    if (isWindowLoaded()) adjustToCurrentStyle();
}

// Brings the whole window, both palettes and the preview in line with the style at the current
// variation. Methods that change the style call it last, so it must never write to the style
// itself.
void TQCharacterStyleEditor::adjustToCurrentStyle() {
    if (!isWindowLoaded()) return;
    const TQCharacterStyle& style = editedCharacterStyle();
    const int variation = currentVariation_;

    {
        // Filling the table and selecting a row would otherwise reach the currentRowChanged
        // handler, which could switch the variation in the middle of the update.
        const QSignalBlocker quiet(variationTable_);
        // The eight items are made once and then reused; later redraws change only their text and
        // weight.
        if (variationTable_->count() != kVariationCount) {
            variationTable_->clear();
            for (int row = 0; row < kVariationCount; ++row) variationTable_->addItem(QString());
        }
        for (int row = 0; row < kVariationCount; ++row) {
            QListWidgetItem* item = variationTable_->item(row);
            const TQCharacterStyleVariation* named = TQCharacterStyleVariation::characterStyleVariationWithValue(row);
            item->setText(named ? named->variationName() : QString());
            QFont font = item->font();
            // Row 0 is always bold, the others only where the style has that variation: with
            // variations 2 and 5 present, rows 0, 2 and 5 are bold.
            font.setBold(row == 0 || style.hasVariation(row));
            item->setFont(font);
        }
        variationTable_->setCurrentRow(variation, QItemSelectionModel::ClearAndSelect);
    }

    // Either font may be null, which counts as not substituted for the warning.
    const Ref<const TQCharacterFont> main = style.mainFontInVariation(variation);
    const Ref<const TQCharacterFont> secondary = style.secondaryFontInVariation(variation);
    missingFontWarning_->setVisible((main && main->isSubstituted()) || (secondary && secondary->isSubstituted()));

    resetVariations_->setEnabled(style.hasVariations());
    resetOneVariation_->setEnabled(style.hasVariations() && style.hasVariation(variation));

    const Ref<const Number> size = style.mainFontSizeInVariation(variation);
    const QString sizeText = size ? QString::number(size->doubleValue()) : QString();
    // A field with the focus keeps a nonempty text, so a redraw caused elsewhere does not replace
    // a half-typed size, such as the 1 of 12.
    if (!sizeField_->hasFocus() || sizeField_->text().isEmpty()) sizeField_->setText(sizeText);

    attributeWidgets_->adjustToAppliedAttributes(currentCharacterAttributes());
    textLanguagePopup_->setTextLanguage(style.textLanguageInVariation(variation));
    TQCharacterPalette::sharedPalette().adjustForCharacterAttributesUIClient(characterClient_.get());
    TQParagraphPalette::sharedPalette().adjustForParagraphAttributesUIClient(preview_);
    preview_->setCharacterStyleVariation(Ref<const TQCharacterStyle>(&style), variation);
    adjustFrame();
}

// Holds just the style and the variation, without overrides, so what the controls and the palette
// show comes from the style alone.
Ref<const TQAppliedCharacterAttributes> TQCharacterStyleEditor::currentCharacterAttributes() const {
    const Dictionary attributes{
        {kCharacterStyleKey, ObjectRef(editedStyle_)},
        {kCharacterStyleVariationKey,
         ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(currentVariation_))},
    };
    return TQAppliedCharacterAttributes::appliedAttributesWithAttributes(attributes);
}

void TQCharacterStyleEditor::variationChosen(int row) {
    // Cleaned before the index moves on, so the table's bold rows and the reset buttons are worked
    // out from the cleaned style.
    editedCharacterStyle().cleanRedundantVariations();
    // Keeps the index within 0 to 7: row 3 stays 3, row 9 becomes 7, and no row at all (-1) also
    // selects the last one, 7.
    currentVariation_ = row < 0 ? kVariationCount - 1 : std::min(row, kVariationCount - 1);
    adjustToCurrentStyle();
}

void TQCharacterStyleEditor::resetVariations() {
    // Tested first, so a refusal leaves the style and its changed mark as they were. The other
    // edits keep the same order: refuse, mark, change, redraw.
    if (refusedAsLocked()) return;
    markChanged();
    editedCharacterStyle().clearAllVariations();
    adjustToCurrentStyle();
}

void TQCharacterStyleEditor::resetOneVariation() {
    if (refusedAsLocked()) return;
    markChanged();
    // Clears the current variation only and leaves it selected, so the controls then show what the
    // style gives there without it.
    editedCharacterStyle().clearVariation(currentVariation_);
    adjustToCurrentStyle();
}

void TQCharacterStyleEditor::textLanguageChosen() {
    setCurrentCharacterAttribute(kTextLanguageKey, textLanguagePopup_->textLanguage());
}

void TQCharacterStyleEditor::sizeEntered() {
    bool ok = false;
    const double size = sizeField_->text().trimmed().toDouble(&ok);
    const Ref<const Number> current = editedCharacterStyle().mainFontSizeInVariation(currentVariation_);
    // Zero, negative and unreadable entries beep and the current size returns; an emptied field
    // gets it back silently. Without a current size the field is left empty.
    if (!ok || size <= 0) {
        if (!sizeField_->text().trimmed().isEmpty()) TQSystemBeep();
        sizeField_->setText(current ? QString::number(current->doubleValue()) : QString());
        return;
    }
    // Merely leaving the field must not count as an edit, so an equal size ends here, before the
    // locked test and the changed mark.
    if (current && current->doubleValue() == size) return;
    setCurrentCharacterAttribute(kCharacterMainSizeKey, Number::withDouble(size));
}

void TQCharacterStyleEditor::setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) {
    // The variation key selects what is shown and is not stored as an attribute, so it is handled
    // before the locked test and works on a locked set too. Null or a value of another type
    // selects variation 0.
    if (key == kCharacterStyleVariationKey) {
        const auto* variation = dynamic_cast<const TQCharacterStyleVariation*>(value.get());
        variationChosen(variation ? variation->value() : 0);
        return;
    }
    if (refusedAsLocked()) return;
    markChanged();
    editedCharacterStyle().setAttributeForKeyInVariation(value, key, currentVariation_);
    adjustToCurrentStyle();
}

// The key and the flag have to name the same font, as the two callers below pair them. Without a
// font in this variation there is nothing to convert and the call does nothing.
void TQCharacterStyleEditor::setFontFamily(const QString& family, const QString& key, bool secondary) {
    const TQCharacterStyle& style = editedCharacterStyle();
    const Ref<const TQCharacterFont> font =
        secondary ? style.secondaryFontInVariation(currentVariation_) : style.mainFontInVariation(currentVariation_);
    if (!font) return;
    const Ref<const TQCharacterFont> converted = TQCharacterFont::convertCharacterFontToFamily(font, family);
    // Getting the same object back means the family brought no change, so the style is neither
    // marked nor redrawn.
    if (converted && converted.get() != font.get()) setCurrentCharacterAttribute(key, converted);
}

void TQCharacterStyleEditor::setMainFontFamily(const QString& family) {
    setFontFamily(family, kCharacterMainFontKey, false);
}

void TQCharacterStyleEditor::setSecondaryFontFamily(const QString& family) {
    setFontFamily(family, kCharacterSecondaryFontKey, true);
}

void TQCharacterStyleEditor::setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) {
    const Ref<const TQOpenTypeFeatures> features =
        editedCharacterStyle().opentypeFeaturesInVariation(currentVariation_);
    // A variation without features starts from the value 0, so the bits can be applied in both
    // cases.
    const Ref<const TQOpenTypeFeatures> base = features ? features : TQOpenTypeFeatures::featuresWithValue(0);
    const Ref<const TQOpenTypeFeatures> changed = base->featuresWithBitsMask(bits, mask);
    // Compared with the stored features and not with the base: where none were stored, the result
    // is written even if its value is still 0. Where some were stored, getting the same object
    // back ends the call without an edit.
    if (changed && changed.get() != features.get()) setCurrentCharacterAttribute(kCharacterOpenTypeFeatureKey, changed);
}

}  // namespace kavrit
