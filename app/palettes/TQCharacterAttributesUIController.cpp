/*
 * Runs the character attributes controls of a palette: it shows a snapshot of applied attributes
 * in the popups, fields, wells and boxes, and turns user edits into calls on the current client.
 * awakeFromNib has to run first, since it stores the outlets, builds the OpenType menu and
 * connects the handlers. After that, setTargetEditor picks the client and
 * adjustToAppliedAttributes delivers snapshots, which stay in last_ and which several handlers
 * read again. Edits go out through set, or through the client's own calls for font families and
 * OpenType bits. A nil mode, taken from the client, adds a not-set state to the controls.
 * Programmatic updates must not fire the edit handlers, or showing a snapshot would write it back
 * to the client.
 */
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQPaletteSurface.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQFontPopups.h"
#include "app/controls/TQPopover.h"
#include "app/controls/TQRolloverButtons.h"
#include "app/controls/TQStrokeWeightPopup.h"
#include "app/services/TQStringAdditions.h"

#include "editing/TQAttributesEditor.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Doubles as the value of the "Clear all features" row and as the mask sent for it. It overlaps
// every feature bit, so code that tests bits against a row has to single it out first.
constexpr std::uint32_t kAllFeatures = 0xFFFFFFFFu;

// The OpenType menu's rows; a zero value is a separator.
struct FeatureRow {
    // The menu builder recognises a separator by a null title, not by the value.
    const char* title;
    std::uint32_t value;
};
// Rows whose values lie in 0xF00, and those in 0xF000, form two groups that
// setOpentypeFeatureAction masks together; a new value inside those ranges joins the group. The
// titles are only marked for translation here and are translated when the menu is built.
constexpr FeatureRow kFeatureRows[] = {
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Clear all features"), kAllFeatures},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Discretionary ligatures"), 0x2},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Fractions"), 0x4},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Ordinal"), 0x8},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Swash"), 0x10},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Small Capitals"), 0x80},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Small Capitals From Capitals"), 0x100000},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Titling alternates"), 0x20},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Stylistic alternates"), 0x10000},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Justification alternates"), 0x20000},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Contextual alternates"), 0x40},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Historical forms"), 0x40000},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Historical ligatures"), 0x80000},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Superscript/Superior"), 0x100},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Subscript/Inferior"), 0x200},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Numerator"), 0x400},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Denominator"), 0x800},
    {nullptr, 0},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Tabular lining"), 0x1000},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Proportional lining"), 0x2000},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Proportional old style"), 0x4000},
    {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Tabular old style"), 0x8000},
};

QColor toQColor(const TQColorValue& color) {
    const TQRGBAColor c = color.rgba();
    return QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue), float(c.Alpha));
}

// QColor normally keeps 16 bits a channel, so a colour that has passed through a well may differ
// minutely from the one it started as. Compare such values with that in mind.
Ref<const TQColorValue> fromQColor(const QColor& color) {
    return TQColorValue::withRGBA(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

// Sets the text role for all colour groups of the palette, so the grey of a not-set value looks
// the same whether the field is active, inactive or disabled. A null field is accepted because
// outlets are optional.
void setTextColor(QLineEdit* field, const QColor& color) {
    if (!field) return;
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, color);
    field->setPalette(palette);
}

QString numberText(double value) { return QString::number(value, 'g', 6); }

// Gives no name when the object is null or is not a string, so the null marker of a popup also
// ends up as "no name" rather than as text.
TQFontName fontName(const ObjectRef& name) {
    if (const auto* s = dynamic_cast<const String*>(name.get())) return s->string();
    return std::nullopt;
}

// Shows the value of an enumeration field: the not-set item, the value, or nothing when mixed.
void showEnum(TQEnumChoicePopupBase* popup, const TQAppliedCharacterAttributes& a, const QString& key,
              const Object* value) {
    if (!popup) return;
    // The marker put here is the one enumAction recognises by identity when the user picks it. The
    // key is asked about only without a value, so an actual value wins.
    if (!value && a.isNotSet(key))
        popup->setSelectedValue(TQPopupButton::nullMarker());
    else
        popup->setSelectedValue(ObjectRef(value));
}

}  // namespace

// ---- Colour well

TQColorSwatchButton::TQColorSwatchButton(QWidget* parent) : QPushButton(parent) {
    // With the inset of 2.5 on each side used in paintEvent, this size leaves a swatch of 29 by
    // 15.
    setFixedSize(34, 20);
    // The dialog is reached through a replaceable function, so the click handler below does not
    // depend on it. A cancelled dialog returns an invalid colour, which becomes "nothing chosen".
    chooser_ = [this](const QColor& current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, this, QString(), QColorDialog::ShowAlphaChannel);
        return chosen.isValid() ? std::optional(chosen) : std::nullopt;
    };
    // The colour is stored before the signal goes out because colorWellAction reads it back from
    // the button. The signal follows any confirmed choice, even when the colour is the one already
    // shown.
    connect(this, &QPushButton::clicked, this, [this] {
        const std::optional<QColor> chosen = chooser_ ? chooser_(color_) : std::nullopt;
        if (!chosen) return;
        setColor(*chosen);
        emit colorChosen();
    });
}

// Emits nothing, so showing a snapshot's colour does not look like a user's choice; colorChosen
// comes only from the click handler.
void TQColorSwatchButton::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    update();
}

void TQColorSwatchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF swatch = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    painter.setPen(QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    // An invalid colour is how the controller's setColor says that there is nothing to show. It is
    // distinct from a transparent colour, which is valid and is painted as a plain swatch.
    if (color_.isValid()) {
        painter.setBrush(isEnabled() ? color_ : color_.lighter(150));
        painter.drawRect(swatch);
        return;
    }
    // No colour: an empty swatch crossed out.
    painter.setBrush(Qt::white);
    painter.drawRect(swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(210, 40, 40), 1.5));
    painter.drawLine(swatch.bottomLeft() + QPointF(1, -1), swatch.topRight() + QPointF(-1, 1));
}

// ---- Controller

TQCharacterAttributesUIController::TQCharacterAttributesUIController()
    : popoverViewHolder_(std::make_unique<QWidget>()) {}

TQCharacterAttributesUIController::~TQCharacterAttributesUIController() {
    for (QPointer<TQPopover>* popover : {&strokeAndLinePopover_, &scriptOptionsPopover_})
        if (*popover) {
            // The hidden handler writes to this controller's members and schedules a deletion of
            // the popover. It is cut off first, so a hidden signal sent during the delete cannot
            // run it on a popover that is already being destroyed.
            QObject::disconnect(popover->data(), &TQPopover::hidden, nullptr, nullptr);
            delete popover->data();
        }
}

// Call this once per controller, since a second call would connect the handlers again and send
// each edit twice. Outlets may be null; the setup steps skip the ones that are missing.
void TQCharacterAttributesUIController::awakeFromNib(const TQCharacterAttributesOutlets& outlets) {
    o_ = outlets;
    setupOpentypeMenu();
    // The real size is shown in points, the baseline field takes negative values too.
    if (o_.second_realSize) o_.second_realSize->setReadOnly(true);
    // The ranges are set before connectActions, so a value that has to move into its new range is
    // not sent to the client as an edit.
    if (o_.appear_baselineStepper) {
        o_.appear_baselineStepper->setRange(-2048, 2048);
        o_.appear_baselineStepper->setSingleStep(1);
    }
    if (o_.appear_baseline_any) o_.appear_baseline_any->hide();
    if (o_.appear_trackingStepper) {
        o_.appear_trackingStepper->setRange(-1000, 10000);
        o_.appear_trackingStepper->setSingleStep(1);
    }
    if (o_.appear_tracking_any) o_.appear_tracking_any->hide();
    if (o_.second_size_any) o_.second_size_any->hide();
    // The popover contents are parked, hidden, under a widget that the controller owns.
    // showPopover lends a view to a popover and its hidden handler brings the view back here.
    for (QWidget* view : {o_.stroke_and_line_popover_view, o_.script_options_popover_view})
        if (view) {
            view->setParent(popoverViewHolder_.get());
            view->hide();
        }
    // Comes after the popover views are parked and before the first adjustment. The adjustment
    // already calls setters on connected controls, which is why the show methods block signals
    // where a setter would emit.
    connectActions();
    adjustForAllowNilAttributes();
    if (o_.stroke_and_line_button) setupPopoverButton(o_.stroke_and_line_button, PalettesTr::tr("Stroke"));
    if (o_.script_options_button) setupPopoverButton(o_.script_options_button, PalettesTr::tr("Options"));
}

void TQCharacterAttributesUIController::setTargetEditor(TQCharacterAttributesUIClient* client) {
    target_ = client;
    // The old snapshot described the former client, so it is dropped before anything can act on
    // it. Until the next snapshot the family handlers do nothing and the reference font size falls
    // back to 12.
    last_ = nullptr;
    // Without a client nil attributes count as unsupported. The rebuild below runs only when the
    // answer changes, because it resets the popup menus; otherwise the controls wait for the next
    // adjustToAppliedAttributes.
    const bool allowNil = client && client->supportsNilCharacterAttributes();
    if (allowNil != allowNil_) {
        allowNil_ = allowNil;
        adjustForAllowNilAttributes();
    }
}

void TQCharacterAttributesUIController::adjustToAppliedAttributes(Ref<const TQAppliedCharacterAttributes> attributes) {
    // The snapshot is kept, not just displayed, because later actions need it: stroke weights
    // start from its values, the OpenType marks return to its bits and setEnabled redraws from it.
    // Null means no attributes and disables the controls.
    last_ = std::move(attributes);
    adjustToLastAttributes();
}

void TQCharacterAttributesUIController::setEnabled(bool enabled) {
    // The flag is stored even while no snapshot is present; it then takes effect in showAttributes
    // when one arrives.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    adjustToLastAttributes();
}

double TQCharacterAttributesUIController::referenceFontSize() const {
    // A snapshot without a single main size, such as one of mixed sizes, is treated like no
    // snapshot and also gives 12.
    if (!last_ || !last_->mainFontSize()) return 12.0;
    return last_->mainFontSize()->doubleValue();
}

// Switches the controls between the plain mode and the nil mode, where a value may be not set. It
// runs once at setup and again whenever a new client changes allowNil_.
void TQCharacterAttributesUIController::adjustForAllowNilAttributes() {
    QCheckBox* anyBoxes[] = {o_.second_size_any,
                             o_.appear_baseline_any,
                             o_.appear_tracking_any,
                             o_.background_color_any_checkbox,
                             o_.fill_color_any_checkbox,
                             o_.stroke_color_any_checkbox,
                             o_.line_stroke_color_any_checkbox};
    // The popups first: rebuilding their menus would lose the default style shown below.
    const auto allow = [this](auto*... popups) { ((popups ? popups->setAllowNilValue(allowNil_) : void()), ...); };
    // The popups have unrelated types, so a fold calls setAllowNilValue on each one separately. A
    // popup added to the palette has to be listed here as well, or it keeps its former menu when
    // the mode changes.
    allow(o_.main_font, o_.main_face, o_.main_size, o_.second_script, o_.second_font, o_.second_face,
          o_.appear_direction, o_.appear_supersubType, o_.appear_caseType, o_.appear_line, o_.background_type_popup,
          o_.fill_type_popup, o_.stroke_type_popup, o_.stroke_weight_popup, o_.line_stroke_type_popup,
          o_.line_stroke_weight_popup);
    if (!allowNil_) {
        Dictionary defaults;
        // A dictionary naming just the default character style is enough to make a full snapshot,
        // which gives the controls sensible values before any client has sent one.
        defaults.setObjectForKey(ObjectRef(TQCharacterStyle::defaultCharacterStyle()), kCharacterStyleKey);
        adjustToAppliedAttributes(TQAppliedCharacterAttributes::appliedAttributesWithAttributes(defaults));
        // Removing the snapshot disables the controls but does not touch the popup selections, so
        // the default style's choices stay visible in grey. It also leaves last_ null, so the
        // defaults cannot be mistaken for a client's attributes.
        adjustToAppliedAttributes(nullptr);
        for (QCheckBox* box : anyBoxes)
            if (box) box->hide();
        if (o_.second_realSize) o_.second_realSize->show();
        // showAttributes recolours these fields only in nil mode. A grey left over from a not-set
        // value therefore has to be undone here when that mode ends.
        for (QLineEdit* field : {o_.second_sizeField, o_.appear_baselineField, o_.appear_trackingField})
            setTextColor(field, Qt::black);
    } else {
        for (QCheckBox* box : anyBoxes)
            if (box) box->show();
        if (o_.second_realSize) o_.second_realSize->hide();
    }
}

void TQCharacterAttributesUIController::adjustToLastAttributes() {
    if (!last_)
        disableWithoutAttributes();
    else
        showAttributes(*last_);
}

// Disables the controls and resets those that would otherwise keep a misleading number or mark.
// The popups and wells keep what they show, which adjustForAllowNilAttributes relies on for its
// defaults.
void TQCharacterAttributesUIController::disableWithoutAttributes() {
    for (QWidget* w : std::initializer_list<QWidget*>{o_.main_font,
                                                      o_.main_face,
                                                      o_.main_size,
                                                      o_.second_script,
                                                      o_.second_font,
                                                      o_.second_face,
                                                      o_.second_sizeSlider,
                                                      o_.second_sizeField,
                                                      o_.appear_line,
                                                      o_.background_type_popup,
                                                      o_.fill_type_popup,
                                                      o_.stroke_type_popup,
                                                      o_.line_stroke_type_popup,
                                                      o_.stroke_weight_popup,
                                                      o_.line_stroke_weight_popup,
                                                      o_.background_color_any_checkbox,
                                                      o_.fill_color_any_checkbox,
                                                      o_.stroke_color_any_checkbox,
                                                      o_.line_stroke_color_any_checkbox,
                                                      o_.background_color_well,
                                                      o_.fill_color_well,
                                                      o_.stroke_color_well,
                                                      o_.line_stroke_color_well,
                                                      o_.appear_direction,
                                                      o_.appear_supersubType,
                                                      o_.appear_baselineField,
                                                      o_.appear_baselineStepper,
                                                      o_.appear_trackingField,
                                                      o_.appear_trackingStepper,
                                                      o_.appear_ligatures,
                                                      o_.appear_kashida,
                                                      o_.opentype_popup,
                                                      o_.stroke_and_line_button,
                                                      o_.script_options_button,
                                                      o_.appear_caseType})
        TQEnableControl(w, false);
    if (o_.appear_baselineField) o_.appear_baselineField->setText(QStringLiteral("0"));
    if (o_.appear_trackingField) o_.appear_trackingField->setText(QStringLiteral("0"));
    if (o_.appear_ligatures) o_.appear_ligatures->setChecked(false);
    if (o_.appear_kashida) o_.appear_kashida->setChecked(false);
    adjustOpenTypeFeatures(0);
}

// Fills the controls from one snapshot, in groups where later ones use earlier results: the real
// size needs lastSize_ from the main size, and a face popup needs its family popup adjusted first.
void TQCharacterAttributesUIController::showAttributes(const TQAppliedCharacterAttributes& a) {
    const bool e = enabled_;
    const auto showFont = [&a](TQFamilyPopup* family, TQFacePopup* face, const QString& key,
                               const Ref<const TQCharacterFont>& font) {
        Ref<const Dictionary> faceDict;
        // With a font, the family popup selects it and returns the matching face entry. Without
        // one it selects the not-set item or, for mixed fonts, passes a null object; the face
        // entry then stays null.
        if (family) {
            if (font)
                faceDict = family->adjustToCharacterFont(*font);
            else
                family->selectItemWithRepresentedObject(a.isNotSet(key) ? TQPopupButton::nullMarker() : ObjectRef());
        }
        if (face) {
            // The face list is rebuilt from the family selected just above, and only then can the
            // face be selected in it. Swapping the two steps would select in the previous family's
            // list.
            face->configureForFamily(family ? family->selectedFamilyDict() : nullptr);
            face->selectItemWithRepresentedObject(ObjectRef(faceDict));
        }
    };
    // 1, 2: main font and size.
    for (QWidget* w : std::initializer_list<QWidget*>{o_.main_font, o_.main_face, o_.main_size}) TQEnableControl(w, e);
    showFont(o_.main_font, o_.main_face, kCharacterMainFontKey, a.mainFont());
    // A snapshot without one size stores 0 here. mainSizeAction hands this number to the size
    // popup as the current size for the next choice.
    lastSize_ = a.mainFontSize() ? a.mainFontSize()->doubleValue() : 0;
    if (o_.main_size) o_.main_size->adjustToSize(lastSize_);

    // 3-5: secondary script, font and scale.
    TQEnableControl(o_.second_script, e);
    showEnum(o_.second_script, a, kCharacterSecondaryFontScriptKey, a.secondaryFontScript());
    const double scale = a.secondaryFontScale() ? a.secondaryFontScale()->doubleValue() : 0;
    const auto showScale = [this](double value) {
        if (o_.second_sizeField) o_.second_sizeField->setText(numberText(value));
        if (o_.second_sizeSlider) {
            // setValue emits valueChanged, whose handler sends the scale to the client. Unblocked,
            // showing 87.6 would move the slider to 88 and write 88 back over the real value.
            const QSignalBlocker block(o_.second_sizeSlider);
            o_.second_sizeSlider->setValue(int(std::lround(value)));
        }
    };
    if (!allowNil_) {
        // In plain mode the secondary font controls are usable only with a script chosen; a
        // missing script or the value 0 disables them. In nil mode they do not depend on the
        // script.
        const bool hasScript = a.secondaryFontScript() && a.secondaryFontScript()->value() != 0;
        for (QWidget* w :
             std::initializer_list<QWidget*>{o_.second_font, o_.second_face, o_.second_sizeSlider, o_.second_sizeField})
            TQEnableControl(w, hasScript && e);
        showFont(o_.second_font, o_.second_face, kCharacterSecondaryFontKey, a.secondaryFont());
        showScale(scale);
        // The scale is a percentage of the main size: 80 with a main size of 12 shows 9.6 pt. When
        // the snapshot lacks either number, the result is 0.0 pt.
        if (o_.second_realSize)
            o_.second_realSize->setText(PalettesTr::tr("%1 pt").arg(scale * lastSize_ / 100, 0, 'f', 1));
    } else {
        for (QWidget* w :
             std::initializer_list<QWidget*>{o_.second_font, o_.second_face, o_.second_sizeSlider, o_.second_sizeField})
            TQEnableControl(w, e);
        showFont(o_.second_font, o_.second_face, kCharacterSecondaryFontKey, a.secondaryFont());
        if (o_.second_realSize) o_.second_realSize->clear();
        const bool notSet = a.isNotSet(kCharacterSecondaryFontScaleKey);
        if (o_.second_size_any) o_.second_size_any->setChecked(notSet);
        // A scale that is not set is shown as 100, in grey so that it does not read as a value.
        // Clearing the any box sends the same 100 as an explicit value.
        showScale(notSet ? 100 : scale);
        setTextColor(o_.second_sizeField, notSet ? Qt::gray : Qt::black);
    }

    // 6: line.
    TQEnableControl(o_.appear_line, e);
    showEnum(o_.appear_line, a, kCharacterLineTypeKey, a.lineType());

    // 7: background, glyph fill, outline, line stroke.
    struct Fill {
        TQEnumChoicePopupBase* type;
        TQPopupButton* weight;
        QString typeKey, colorKey, weightKey;
        const TQEnum* typeValue;
        Ref<const TQColorValue> color;
        Ref<const TQAbsorelativeFloat> weightValue;
        TQColorSwatchButton* well;
        QCheckBox* any;
    };
    // One row per fill-like group, so that all four follow the same steps. Background and glyph
    // fill have no weight, so their weight popup and value are null and the weight key is empty.
    const Fill fills[] = {
        {o_.background_type_popup,
         nullptr,
         kCharacterBackgroundTypeKey,
         kCharacterBackgroundColorKey,
         {},
         a.backgroundType(),
         a.backgroundColor(),
         nullptr,
         o_.background_color_well,
         o_.background_color_any_checkbox},
        {o_.fill_type_popup,
         nullptr,
         kCharacterFillTypeKey,
         kCharacterColorKey,
         {},
         a.fillType(),
         a.fillColor(),
         nullptr,
         o_.fill_color_well,
         o_.fill_color_any_checkbox},
        {o_.stroke_type_popup, o_.stroke_weight_popup, kCharacterStrokeTypeKey, kCharacterStrokeColorKey,
         kCharacterStrokeWeightKey, a.strokeType(), a.strokeColor(), a.strokeWeight(), o_.stroke_color_well,
         o_.stroke_color_any_checkbox},
        {o_.line_stroke_type_popup, o_.line_stroke_weight_popup, kCharacterLineStrokeTypeKey,
         kCharacterLineStrokeColorKey, kCharacterLineStrokeWeightKey, a.lineStrokeType(), a.lineStrokeColor(),
         a.lineStrokeWeight(), o_.line_stroke_color_well, o_.line_stroke_color_any_checkbox},
    };
    for (const Fill& f : fills) {
        TQEnableControl(f.type, e);
        TQEnableControl(f.weight, e);
        showEnum(f.type, a, f.typeKey, f.typeValue);
        // The cast gives null for rows without a weight popup, which skips them. A missing weight
        // becomes the marker only when its key is not set; a mixed weight is passed on as null.
        if (auto* weight = qobject_cast<TQStrokeWeightAbsorelativePopup*>(f.weight))
            weight->setStrokeWeight(!f.weightValue && a.isNotSet(f.weightKey) ? TQPopupButton::nullMarker()
                                                                              : ObjectRef(f.weightValue));
        // In plain mode a colour is withheld when the type is missing or 0, so setColor disables
        // the well. In nil mode the colour is shown whatever the type, because it can be set on
        // its own.
        const bool hasType = f.typeValue && f.typeValue->value() != 0;
        setColor(a, f.colorKey, allowNil_ || hasType ? f.color : nullptr, f.well, f.any);
    }

    // 8: direction, super- and subscript.
    TQEnableControl(o_.appear_direction, e);
    showEnum(o_.appear_direction, a, kCharacterDirectionKey, a.direction());
    TQEnableControl(o_.appear_supersubType, e);
    showEnum(o_.appear_supersubType, a, kCharacterSupersubKey, a.supersubType());

    // 9, 10: baseline and tracking.
    const auto showNumber = [this, &a, e](QLineEdit* field, auto* stepper, QCheckBox* any, const QString& key,
                                          double value, bool whole) {
        TQEnableControl(field, e);
        TQEnableControl(stepper, e);
        const bool notSet = allowNil_ && a.isNotSet(key);
        if (allowNil_ && any) any->setChecked(notSet);
        // A value that is not set shows as 0 in grey. Otherwise whole numbers are rounded, so a
        // tracking of 12.6 shows 13 in field and stepper alike, while a baseline of 1.25 stays
        // 1.25.
        const double shown = notSet ? 0 : value;
        if (field) field->setText(whole ? QString::number(std::lround(shown)) : numberText(shown));
        if (stepper) {
            // The steppers send every valueChanged to the client, so without the blocker merely
            // showing a snapshot would set the attribute.
            const QSignalBlocker block(stepper);
            stepper->setValue(whole ? std::lround(shown) : shown);
        }
        if (allowNil_) setTextColor(field, notSet ? Qt::gray : Qt::black);
    };
    showNumber(o_.appear_baselineField, o_.appear_baselineStepper, o_.appear_baseline_any, kCharacterBaselineShiftKey,
               a.baselineShift() ? a.baselineShift()->number() : 0, false);
    showNumber(o_.appear_trackingField, o_.appear_trackingStepper, o_.appear_tracking_any, kCharacterTrackingKey,
               a.tracking() ? a.tracking()->doubleValue() : 0, true);

    // 11, 12: ligatures, kashida, OpenType features.
    for (auto [box, on] : {std::pair{o_.appear_ligatures, a.ligatures()}, std::pair{o_.appear_kashida, a.kashida()}}) {
        if (!box) continue;
        const QSignalBlocker block(box);
        // These two boxes have no display for a value that is not set, so in nil mode they are
        // disabled and unchecked instead of showing a misleading state.
        box->setEnabled(!allowNil_ && e);
        box->setChecked(!allowNil_ && on);
    }
    TQEnableControl(o_.opentype_popup, !allowNil_ && e);
    adjustOpenTypeFeatures(a.opentypeFeatures());

    // 13: popover buttons and case.
    TQEnableControl(o_.stroke_and_line_button, e);
    TQEnableControl(o_.script_options_button, e);
    TQEnableControl(o_.appear_caseType, e);
    showEnum(o_.appear_caseType, a, kCharacterCaseTypeKey, a.caseType());
}

// Shows one colour with its any box. A null colour has two outcomes: not set, which needs nil
// mode, keeps both controls usable so the user can choose a colour; anything else disables them
// and crosses the well out.
void TQCharacterAttributesUIController::setColor(const TQAppliedCharacterAttributes& a, const QString& key,
                                                 const Ref<const TQColorValue>& color, TQColorSwatchButton* well,
                                                 QCheckBox* any) {
    // Mixed (or hidden by the type, None): disabled and no colour; not set: light grey and checked.
    const bool notSet = !color && allowNil_ && a.isNotSet(key);
    const bool present = color || notSet;
    TQEnableControl(well, present);
    TQEnableControl(any, present);
    if (well) well->setColor(color ? toQColor(*color) : notSet ? QColor(Qt::lightGray) : QColor());
    if (any) {
        const QSignalBlocker block(any);
        any->setChecked(notSet);
    }
}

// ---- OpenType features

void TQCharacterAttributesUIController::setupOpentypeMenu() {
    // The menu is made once and kept, since adjustOpenTypeFeatures later finds its rows again
    // through the value stored on each action.
    opentypeMenu_ = std::make_unique<QMenu>();
    QAction* title = opentypeMenu_->addAction(PalettesTr::tr("Features"));
    title->setEnabled(false);
    for (const FeatureRow& row : kFeatureRows) {
        if (!row.title) {
            opentypeMenu_->addSeparator();
            continue;
        }
        QAction* item = opentypeMenu_->addAction(PalettesTr::tr(row.title));
        item->setData(QVariant::fromValue(row.value));
        // Clearing is a command, not a state, so it gets no mark.
        item->setCheckable(row.value != kAllFeatures);
        const std::uint32_t value = row.value;
        // The menu is the context of the connection and also owns the item, so the captured item
        // pointer and the connection end together.
        QObject::connect(item, &QAction::triggered, opentypeMenu_.get(), [this, value, item] {
            // The trigger has already flipped the mark; the choice acts on the mark shown before.
            const bool wasChecked = item->isCheckable() && !item->isChecked();
            setOpentypeFeatureAction(value, wasChecked);
        });
    }
    if (o_.opentype_popup) {
        // The tool button does not take ownership of a menu set on it; opentypeMenu_ has to keep
        // it alive.
        o_.opentype_popup->setMenu(opentypeMenu_.get());
        o_.opentype_popup->setPopupMode(QToolButton::InstantPopup);
        o_.opentype_popup->setText(PalettesTr::tr("Features"));
    }
}

void TQCharacterAttributesUIController::adjustOpenTypeFeatures(std::uint32_t bits) {
    if (!opentypeMenu_) return;
    for (QAction* item : opentypeMenu_->actions()) {
        // The heading and the separators carry no data and read as 0, which matches no bit, so
        // they are never marked.
        const std::uint32_t value = item->data().isValid() ? item->data().value<std::uint32_t>() : 0;
        // The clearing row is excluded because its value overlaps any bits at all. setChecked does
        // not emit triggered, so updating the marks does not start an action.
        item->setChecked(value != kAllFeatures && (bits & value) != 0);
    }
}

void TQCharacterAttributesUIController::setOpentypeFeatureAction(std::uint32_t value, bool checked) {
    // The marks follow the client's next snapshot, not the choice.
    adjustOpenTypeFeatures(last_ ? last_->opentypeFeatures() : 0);
    // The marks are restored even without a client, since the click has already flipped one of
    // them.
    if (!target_) return;
    if (value == kAllFeatures) {
        target_->setOpentypeFeatureBits(0, kAllFeatures);
        return;
    }
    // In the two groups the mask covers all four bits, so choosing one row also speaks for its
    // neighbours. Choosing unmarked 0x2000 sends bits 0x2000 with mask 0xF000; choosing it while
    // marked sends 0 with the same mask. Any other row, such as 0x10, is its own mask and leaves
    // other features alone.
    const std::uint32_t mask = (value & 0xF000u) ? 0xF000u : (value & 0xF00u) ? 0xF00u : value;
    target_->setOpentypeFeatureBits(checked ? 0 : value, mask);
}

// ---- Popover buttons

void TQCharacterAttributesUIController::setupPopoverButton(TQBlockBasedButton* button, const QString& title) {
    button->setDrawBlock([title, button](QPainter& painter, const QRectF& bounds, int state) {
        if (state == 3) return false;
        // The line is 1 point wide at a pixel ratio of 1 and half a point otherwise, which is one
        // device pixel at a ratio of 2. Insetting the path by half the line width keeps the whole
        // stroke inside the bounds.
        const double w = button->devicePixelRatioF() == 1.0 ? 1.0 : 0.5;
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(bounds.adjusted(w / 2, w / 2, -w / 2, -w / 2), 4, 4);
        painter.fillPath(path, state == 1 ? QColor::fromRgbF(0.6f, 0.6f, 0.6f) : QColor(Qt::white));
        painter.setPen(QPen(QColor(177, 177, 177), w));
        painter.drawPath(path);
        QFont font = button->font();
        font.setPointSizeF(11);
        painter.setPen(state == 1 ? Qt::white : Qt::black);
        // The text starts 7 points in and stops 15 before the right edge. The arrow lies between
        // 4.5 and 10.5 points from that edge, so a long title is cut before it reaches the arrow.
        drawInRectAndTruncateIfNeeded(painter, title,
                                      QRectF(bounds.x() + 7, bounds.y(), bounds.width() - 22, bounds.height()), font);
        // The small downward arrow at the right.
        const QPointF c(bounds.right() - 7.5, bounds.center().y());
        QPainterPath arrow;
        arrow.moveTo(c + QPointF(-3, -1.5));
        arrow.lineTo(c + QPointF(3, -1.5));
        arrow.lineTo(c + QPointF(0, 2));
        arrow.closeSubpath();
        painter.fillPath(arrow, state == 1 ? QColor(Qt::white) : QColor(74, 74, 74));
        return true;
    });
}

void TQCharacterAttributesUIController::showPopover(QPointer<TQPopover>& popover, TQBlockBasedButton* button,
                                                    QWidget* view) {
    // A popover that is still open is left as it is, so a second click does not make another one
    // or take the view away from the first.
    if (popover || !button || !view) return;
    auto* made = new TQPopover;
    // The caller's member is set before show, so the controller can find the popover from the
    // moment it appears. The reference is captured by the handler below and must therefore be a
    // member that outlives the popover, not a local variable.
    popover = made;
    made->setAllowOverPalettes(true);
    made->setParentView(button);
    made->setRectInParent(QRectF(button->rect()));
    made->setContentView(view);
    QObject::connect(made, &TQPopover::hidden, made, [this, &popover, view, made] {
        // The view outlives its popover: take it back before the popover's window goes.
        view->hide();
        view->setParent(popoverViewHolder_.get());
        made->setContentView(nullptr);
        // Cleared at once, since deleteLater destroys the popover only when control returns to the
        // event loop. Until then the member would still look occupied and a quick click on the
        // button would do nothing. The comparison protects a popover stored there in the meantime.
        if (popover == made) popover = nullptr;
        // Deletion is deferred because this handler runs inside a signal of the same popover.
        made->deleteLater();
    });
    made->show();
}

// ---- Actions

void TQCharacterAttributesUIController::set(const QString& key, const ObjectRef& value) {
    // Without a client the edit is dropped. The controls are not redrawn here; they follow when
    // the client sends a new snapshot.
    if (target_) target_->setCurrentCharacterAttribute(key, value);
}

// Translates a popup's choice into an attribute. The marker is compared by identity and becomes an
// unset, while no selected value at all, as with mixed attributes, sends nothing.
void TQCharacterAttributesUIController::enumAction(TQEnumChoicePopupBase* popup, const QString& key) {
    const ObjectRef value = popup->selectedValue();
    if (!value) return;
    set(key, value.get() == TQPopupButton::nullMarker().get() ? TQUnsetAttribute::unset() : value);
}

// Sends family and face together as one font value, since a face name means little without its
// family. Changing only the family goes through the client's own family calls instead, with no
// face given.
void TQCharacterAttributesUIController::faceAction(TQFamilyPopup* family, TQFacePopup* face, const QString& key) {
    const TQFontName familyName = family ? fontName(family->selectedFamily()) : std::nullopt;
    set(key, ObjectRef(TQCharacterFont::characterFontWithFamilyFace(familyName, fontName(face->selectedFace()))));
}

void TQCharacterAttributesUIController::mainSizeAction() {
    const double size = o_.main_size->getSizeWithCurrentSize(lastSize_);
    // A negative number means that no size was chosen. NaN needs its own test because it is not
    // less than 0. A size of exactly 0 passes and unsets the attribute.
    if (size < 0 || std::isnan(size)) return;
    // Stored right away, so that another choice made before the client's next snapshot starts from
    // the new size and not from the old one.
    lastSize_ = size;
    set(kCharacterMainSizeKey, size > 0 ? ObjectRef(Number::withDouble(size)) : TQUnsetAttribute::unset());
}

void TQCharacterAttributesUIController::strokeWeightAction(TQStrokeWeightAbsorelativePopup* popup, const QString& key,
                                                           bool line) {
    // The current weight and the reference font size go to the popup so it can work out a choice
    // relative to them. The weight is null without a snapshot or when the snapshot has no single
    // value.
    const Ref<const TQAbsorelativeFloat> current =
        last_ ? (line ? last_->lineStrokeWeight() : last_->strokeWeight()) : nullptr;
    const ObjectRef weight =
        popup->getStrokeWeightWithCurrentValue(current, referenceFontSize(), line ? 0.05 : 1.0 / 72.0);
    if (!weight) return;
    set(key, weight.get() == TQPopupButton::nullMarker().get() ? TQUnsetAttribute::unset() : weight);
}

// Shared by the field and the slider, with the field's text as the one source of the value.
// fromField is false when the slider caused the call, and the slider is then left alone.
void TQCharacterAttributesUIController::secondSizeFieldAction(bool fromField) {
    const double value = o_.second_sizeField->text().toDouble();
    set(kCharacterSecondaryFontScaleKey, ObjectRef(Number::withDouble(value)));
    if (fromField && o_.second_sizeSlider) {
        // The slider holds whole numbers only. For a typed 87.6 the client gets 87.6 and the
        // slider moves to 88; if it could emit, its handler would rewrite the field and send 88.
        const QSignalBlocker block(o_.second_sizeSlider);
        o_.second_sizeSlider->setValue(int(std::lround(value)));
    }
}

// Checking the box unsets the colour. Clearing it has to leave a definite colour behind: white for
// the glyph fill, the one caller that passes true, and black for the others.
void TQCharacterAttributesUIController::colorAnyAction(QCheckBox* box, const QString& key, bool white) {
    set(key, box->isChecked() ? TQUnsetAttribute::unset()
                              : ObjectRef(white ? TQColorValue::withWhiteAlpha(1) : TQColorValue::blackColor()));
}

void TQCharacterAttributesUIController::colorWellAction(TQColorSwatchButton* well, const QString& key) {
    set(key, ObjectRef(fromQColor(well->color())));
}

void TQCharacterAttributesUIController::connectActions() {
    // Qt drops the connections made with this context when the holder is destroyed along with the
    // controller, so those controls may outlive it without calling into it.
    QObject* context = popoverViewHolder_.get();
    const auto onActivated = [context](TQPopupButton* popup, auto action) {
        // activated is emitted for a user's choice and not for a selection made in code, so
        // filling the popups from a snapshot sends nothing back.
        if (popup) QObject::connect(popup, &QComboBox::activated, context, action);
    };
    onActivated(o_.main_font, [this] {
        // Without a snapshot a family choice is ignored. An entry that is no string, such as the
        // not-set item, reaches the client as an empty family name.
        if (last_) {
            const TQFontName family = fontName(o_.main_font->selectedFamily());
            if (target_) target_->setMainFontFamily(family.value_or(QString()));
        }
    });
    onActivated(o_.main_face, [this] { faceAction(o_.main_font, o_.main_face, kCharacterMainFontKey); });
    onActivated(o_.main_size, [this] { mainSizeAction(); });
    onActivated(o_.second_script, [this] { enumAction(o_.second_script, kCharacterSecondaryFontScriptKey); });
    onActivated(o_.second_font, [this] {
        if (last_) {
            const TQFontName family = fontName(o_.second_font->selectedFamily());
            if (target_) target_->setSecondaryFontFamily(family.value_or(QString()));
        }
    });
    onActivated(o_.second_face, [this] { faceAction(o_.second_font, o_.second_face, kCharacterSecondaryFontKey); });
    onActivated(o_.appear_line, [this] { enumAction(o_.appear_line, kCharacterLineTypeKey); });
    onActivated(o_.background_type_popup,
                [this] { enumAction(o_.background_type_popup, kCharacterBackgroundTypeKey); });
    onActivated(o_.fill_type_popup, [this] { enumAction(o_.fill_type_popup, kCharacterFillTypeKey); });
    onActivated(o_.stroke_type_popup, [this] { enumAction(o_.stroke_type_popup, kCharacterStrokeTypeKey); });
    onActivated(o_.line_stroke_type_popup,
                [this] { enumAction(o_.line_stroke_type_popup, kCharacterLineStrokeTypeKey); });
    onActivated(o_.appear_direction, [this] { enumAction(o_.appear_direction, kCharacterDirectionKey); });
    onActivated(o_.appear_supersubType, [this] { enumAction(o_.appear_supersubType, kCharacterSupersubKey); });
    onActivated(o_.appear_caseType, [this] { enumAction(o_.appear_caseType, kCharacterCaseTypeKey); });
    onActivated(o_.stroke_weight_popup,
                [this] { strokeWeightAction(o_.stroke_weight_popup, kCharacterStrokeWeightKey, false); });
    onActivated(o_.line_stroke_weight_popup,
                [this] { strokeWeightAction(o_.line_stroke_weight_popup, kCharacterLineStrokeWeightKey, true); });

    const auto onToggled = [context](QCheckBox* box, auto action) {
        // clicked is used instead of toggled because setChecked does not emit it. By the time it
        // arrives the box already has its new state, so the handlers read isChecked as the user's
        // choice.
        if (box) QObject::connect(box, &QCheckBox::clicked, context, action);
    };
    onToggled(o_.second_size_any, [this] {
        set(kCharacterSecondaryFontScaleKey,
            o_.second_size_any->isChecked() ? TQUnsetAttribute::unset() : ObjectRef(Number::withDouble(100.0)));
    });
    onToggled(o_.background_color_any_checkbox,
              [this] { colorAnyAction(o_.background_color_any_checkbox, kCharacterBackgroundColorKey, false); });
    onToggled(o_.fill_color_any_checkbox,
              [this] { colorAnyAction(o_.fill_color_any_checkbox, kCharacterColorKey, true); });
    onToggled(o_.stroke_color_any_checkbox,
              [this] { colorAnyAction(o_.stroke_color_any_checkbox, kCharacterStrokeColorKey, false); });
    onToggled(o_.line_stroke_color_any_checkbox,
              [this] { colorAnyAction(o_.line_stroke_color_any_checkbox, kCharacterLineStrokeColorKey, false); });
    // Both boxes share one handler, which captures copies of the box and the key because the list
    // is gone after the loop. Any state other than unchecked counts as yes.
    for (const auto& entry :
         {std::pair{o_.appear_ligatures, kCharacterLigaturesKey}, std::pair{o_.appear_kashida, kCharacterKashidaKey}})
        onToggled(entry.first, [this, box = entry.first, key = entry.second] {
            set(key, ObjectRef(box->checkState() == Qt::Unchecked ? TQBool::no() : TQBool::yes()));
        });
    onToggled(o_.appear_baseline_any, [this] {
        set(kCharacterBaselineShiftKey,
            o_.appear_baseline_any->isChecked() ? TQUnsetAttribute::unset() : ObjectRef(TQFloat::floatWithNumber(0)));
    });
    onToggled(o_.appear_tracking_any, [this] {
        set(kCharacterTrackingKey,
            o_.appear_tracking_any->isChecked() ? TQUnsetAttribute::unset() : ObjectRef(Number::withInt(0)));
    });

    for (const auto& entry :
         {std::pair{o_.background_color_well, kCharacterBackgroundColorKey},
          std::pair{o_.fill_color_well, kCharacterColorKey}, std::pair{o_.stroke_color_well, kCharacterStrokeColorKey},
          std::pair{o_.line_stroke_color_well, kCharacterLineStrokeColorKey}})
        if (entry.first)
            QObject::connect(entry.first, &TQColorSwatchButton::colorChosen, entry.first,
                             [this, well = entry.first, key = entry.second] { colorWellAction(well, key); });

    if (o_.second_sizeField)
        QObject::connect(o_.second_sizeField, &QLineEdit::returnPressed, context,
                         [this] { secondSizeFieldAction(true); });
    // Needs both controls, since the handler passes the value through the field. setText does not
    // emit returnPressed, so the field's own handler does not run as well.
    if (o_.second_sizeSlider && o_.second_sizeField)
        QObject::connect(o_.second_sizeSlider, &QSlider::valueChanged, context, [this](int value) {
            o_.second_sizeField->setText(QString::number(value));
            secondSizeFieldAction(false);
        });
    if (o_.appear_baselineField)
        QObject::connect(o_.appear_baselineField, &QLineEdit::returnPressed, context, [this] {
            set(kCharacterBaselineShiftKey,
                ObjectRef(TQFloat::floatWithNumber(o_.appear_baselineField->text().toDouble())));
        });
    if (o_.appear_baselineStepper)
        QObject::connect(o_.appear_baselineStepper, &QDoubleSpinBox::valueChanged, context, [this](double value) {
            set(kCharacterBaselineShiftKey, ObjectRef(TQFloat::floatWithNumber(value)));
        });
    if (o_.appear_trackingField)
        QObject::connect(o_.appear_trackingField, &QLineEdit::returnPressed, context, [this] {
            const double typed = o_.appear_trackingField->text().toDouble();
            // Typed tracking is rounded and held to the stepper's range: 12.6 becomes 13 and 20000
            // becomes 10000. The limits repeat those set in awakeFromNib and have to change with
            // them.
            const auto tracking = std::clamp<std::int64_t>(std::llround(typed), -1000, 10000);
            set(kCharacterTrackingKey, ObjectRef(Number::withInt(tracking)));
        });
    if (o_.appear_trackingStepper)
        QObject::connect(o_.appear_trackingStepper, &QSpinBox::valueChanged, context,
                         [this](int value) { set(kCharacterTrackingKey, ObjectRef(Number::withInt(value))); });

    // Each button has its own popover member, so both popovers may exist at the same time and each
    // returns its own view.
    if (o_.stroke_and_line_button)
        QObject::connect(o_.stroke_and_line_button, &QAbstractButton::clicked, context, [this] {
            showPopover(strokeAndLinePopover_, o_.stroke_and_line_button, o_.stroke_and_line_popover_view);
        });
    if (o_.script_options_button)
        QObject::connect(o_.script_options_button, &QAbstractButton::clicked, context, [this] {
            showPopover(scriptOptionsPopover_, o_.script_options_button, o_.script_options_popover_view);
        });
}

}  // namespace kavrit
