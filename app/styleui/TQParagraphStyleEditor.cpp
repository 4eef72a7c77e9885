/*
 * Keeps a ruler, a sample view and a set of paragraph controls in step with one edited style. A
 * change comes in through setCurrentParagraphAttribute, which writes it to the style and calls
 * adjustToCurrentStyle, and that shows the new state in the palette, controls, ruler and sample.
 * buildBody makes the widgets that wakeUp uses without a check, so it has to run first. Methods
 * that can be called before then test for the sample view or the loaded window.
 */
#include "app/styleui/TQParagraphStyleEditor.h"

#include "app/styleui/StyleUITr.h"

#include "app/palettes/TQPaletteSurface.h"
#include "app/palettes/TQParagraphAttributesUIController.h"
#include "app/palettes/TQParagraphPalette.h"
#include "app/views/TQKavritPreviewView.h"
#include "app/views/TQMarginRulerView.h"
#include "app/views/TQTabDrawer.h"

#include "model/strings/TQTextMetricsServices.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/foundation/UserDefaults.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// The ruler's height in the document window.
constexpr int kRulerHeight = 24;

const char* const kParagraphSampleText =
    QT_TRANSLATE_NOOP("kavrit::StyleUITr", "The quick brown fox jumps over the lazy dog");

}  // namespace

TQParagraphStyleEditor::TQParagraphStyleEditor(Ref<TQParagraphStyle> style, Ref<TQStyleSet> styleSet,
                                               TQStyleEditorOwner* owner, UserDefaults* defaults)
    : TQStyleEditorFrame(std::move(style), std::move(styleSet), owner, defaults) {
    // The parameter named defaults hides the method of the same name, hence this->. The registered
    // values serve wakeUp until storePreviewSettings has written others.
    this->defaults().registerDefaults(Dictionary{
        {kTQParagraphStylePreviewSampleTextKey, String::with(StyleUITr::tr(kParagraphSampleText))},
        {kTQParagraphStylePreviewDirectionKey, Number::withInt(0)},
    });
}

// The front client is resigned here because a virtual call from the base destructor would no
// longer reach this class. The controls and the ruler hold a pointer to this editor, and the
// ruler, a widget owned by its parent, is not deleted here, so both are detached. The null tests
// cover an editor whose body was never built.
TQParagraphStyleEditor::~TQParagraphStyleEditor() {
    resignFrontClients();
    if (attributeWidgets_) attributeWidgets_->setTargetEditor(nullptr);
    if (ruler_) ruler_->setController(nullptr);
}

QString TQParagraphStyleEditor::titleFormat() const { return StyleUITr::tr("Paragraph style: %1"); }

void TQParagraphStyleEditor::buildBody(QVBoxLayout& body) {
    QWidget* parent = body.parentWidget();
    auto* rulerRow = new QHBoxLayout;
    tabWell_ = new TQTabWell(parent);
    tabWell_->setObjectName(QStringLiteral("tabWell"));
    tabWell_->setFixedSize(int(TQTabWell::kDefaultWidth), int(TQTabWell::kDefaultHeight));
    ruler_ = new TQMarginRulerView(parent);
    ruler_->setObjectName(QStringLiteral("ruler"));
    ruler_->setFixedHeight(kRulerHeight);
    ruler_->setMinimumWidth(420);
    rulerRow->addWidget(tabWell_);
    rulerRow->addWidget(ruler_, 1);
    body.addLayout(rulerRow);

    preview_ = new TQKavritPreviewView(parent);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setMinimumHeight(96);
    body.addWidget(preview_);

    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(260);
    // Made without a parent: setWidget below hands it to the scroll area, which then deletes it.
    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("attributeWidgets"));
    auto* grid = new QGridLayout(controls);
    attributeWidgets_ = std::make_unique<TQParagraphAttributesUIController>();
    const TQParagraphAttributesOutlets outlets = TQBuildParagraphAttributesControls(*controls, *grid);
    TQFitPaletteControls(*controls);
    attributeWidgets_->awakeFromNib(outlets);
    scroll->setWidget(controls);
    body.addWidget(scroll, 1);
}

void TQParagraphStyleEditor::wakeUp() {
    tabWell_->setDelegate(ruler_);
    preview_->setShouldTabToNextField(false);
    const UserDefaults& settings = defaults();
    preview_->setText(settings.stringForKey(kTQParagraphStylePreviewSampleTextKey));
    preview_->setDirection(std::int32_t(settings.integerForKey(kTQParagraphStylePreviewDirectionKey)));
    attributeWidgets_->setTargetEditor(this);
    ruler_->setController(this);
    ruler_->setEnabled(true);
}

void TQParagraphStyleEditor::registerFrontClients() {
    TQParagraphPalette::sharedPalette().registerFrontParagraphAttributesUIClient(this);
}

void TQParagraphStyleEditor::resignFrontClients() {
    TQParagraphPalette::sharedPalette().resignFrontParagraphAttributesUIClient(this);
}

// Without a built body there is no sample to read, and the values stored earlier stay as they are.
void TQParagraphStyleEditor::storePreviewSettings() {
    if (!preview_) return;
    UserDefaults& settings = defaults();
    settings.setStringForKey(preview_->getText(), kTQParagraphStylePreviewSampleTextKey);
    settings.setIntegerForKey(preview_->direction(), kTQParagraphStylePreviewDirectionKey);
}

void TQParagraphStyleEditor::styleReplaced() {
    selectedTab_ = 0;
    dummyCharacterStyle_ = nullptr;
}

Ref<const TQCharacterStyle> TQParagraphStyleEditor::associatedCharacterStyle() {
    const ObjectRef value = editedParagraphStyle().attributeForKey(xml_x_associated_character_style);
    if (const auto* optional = dynamic_cast<const TQOptional*>(value.get()))
        if (auto* character = dynamic_cast<const TQCharacterStyle*>(optional->object().get()))
            return Ref<const TQCharacterStyle>(character);
    if (!dummyCharacterStyle_) dummyCharacterStyle_ = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Dummy"));
    return dummyCharacterStyle_;
}

// Before the window is loaded the views below may still be null, hence the early return.
void TQParagraphStyleEditor::adjustToCurrentStyle() {
    if (!isWindowLoaded()) return;
    TQParagraphPalette::sharedPalette().adjustForParagraphAttributesUIClient(this);
    attributeWidgets_->adjust();
    ruler_->adjust();
    preview_->setParagraphStyle(Ref<TQParagraphStyle>(&editedParagraphStyle()));
    preview_->setCharacterStyleVariation(associatedCharacterStyle(), 0);
    adjustFrame();
}

QWidget* TQParagraphStyleEditor::getRulerOverlayTargetAndRect(QRectF* rect) {
    if (rect) *rect = preview_ ? QRectF(preview_->rect()) : QRectF();
    return preview_;
}

std::optional<Rect> TQParagraphStyleEditor::paragraphContainerRectInView(const QWidget& view) {
    return preview_ ? preview_->paragraphContainerRectInView(view) : std::nullopt;
}

// The direction comes from the sample view, not from the style, and is left out while there is no
// view.
AttributedString::Attributes TQParagraphStyleEditor::paragraphAttributes() {
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(editedStyle_, xml_paragraph_style);
    if (preview_)
        attributes->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithValue(preview_->direction())),
                                    xml_direction);
    return attributes;
}

// Choosing the selected tab again does nothing, which also ends any echo from the views adjusted
// below. A selection made before the window is loaded is remembered without touching them. The
// sample is not refreshed, as the style itself has not changed.
void TQParagraphStyleEditor::setSelectedTab(std::uint64_t tab) {
    if (tab == selectedTab_) return;
    selectedTab_ = tab;
    if (!isWindowLoaded()) return;
    ruler_->adjust();
    TQParagraphPalette::sharedPalette().adjustForParagraphAttributesUIClient(this);
    attributeWidgets_->adjust();
}

void TQParagraphStyleEditor::setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) {
    if (key == xml_direction) {
        // The sample's direction only.
        if (preview_) preview_->setCurrentParagraphAttribute(key, value);
        adjustToCurrentStyle();
        return;
    }
    // The lock is tested before markChanged, so a refused change neither marks the style as
    // changed nor alters it. The direction was handled above and is therefore accepted in a locked
    // set too.
    if (refusedAsLocked()) return;
    markChanged();
    editedParagraphStyle().setAttributeForKey(value, key);
    adjustToCurrentStyle();
}

// Adds ascent, descent and leading of the associated character style: 9, 3 and 1 give 13. The
// result is 0 while no metrics provider is installed.
double TQParagraphStyleEditor::getAverageTextHeight() {
    const TQTextRunMetricsProvider& measure = TQTextRunMetricsProviderHook().get();
    if (!measure) return 0;
    const Dictionary attributes{{kCharacterStyleKey, ObjectRef(associatedCharacterStyle())}};
    const TQTextRunMetrics metrics = measure(attributes, 1.0);
    return metrics.ascent + metrics.descent + metrics.leading;
}

}  // namespace kavrit
