/*
 * Keeps one set of character controls showing the attributes of whichever client the registry
 * reports as front. The constructor subscribes to the registry with two callbacks: one for a new
 * front client, which retargets the controller, and one for a request to show the same client
 * again. Both end in showFrontClient, which takes a fresh snapshot and hands it to the inherited
 * controller. Callbacks can arrive before the surface exists, because the widgets are built only
 * when paletteSurface is first called. That build lays out the controls, gives them to the
 * controller and then asks the registry for a full refresh.
 */
#include "app/palettes/TQCharacterPalette.h"
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQPaletteSurface.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQFontPopups.h"
#include "app/controls/TQRolloverButtons.h"
#include "app/controls/TQStrokeWeightPopup.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "model/vocabulary/TQEnum.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace kavrit {

// The palette registers itself as the key of both callbacks, and the destructor disconnects by
// that same key. The cast in the first lambda is unchecked, so it relies on the Character family
// carrying character clients only. The second lambda ignores its argument because showFrontClient
// asks the registry for the front client itself.
TQCharacterPalette::TQCharacterPalette(TQAttributesUIRegistry& registry) : registry_(registry) {
    registry_.connectFamily(
        TQFrontClientFamily::Character, this,
        [this](TQFrontClient* front) { frontClientChanged(static_cast<TQCharacterAttributesUIClient*>(front)); },
        [this](TQFrontClient*) { showFrontClient(); });
}

// Disconnecting comes first, so that no registry callback can reach the palette while it is being
// taken apart. The QPointer is null if the surface was already destroyed elsewhere, for instance
// by a parent widget, and deleting null does nothing.
TQCharacterPalette::~TQCharacterPalette() {
    registry_.disconnect(this);
    delete surface_.data();
}

// Created on the first call and held through a plain pointer, so no static destructor runs for it
// at program exit, when deleting widgets after the application object has gone would be a problem.
TQCharacterPalette& TQCharacterPalette::sharedPalette() {
    static TQCharacterPalette* shared = new TQCharacterPalette(TQAttributesUIRegistry::shared());
    return *shared;
}

void TQCharacterPalette::registerFrontCharacterAttributesUIClient(TQCharacterAttributesUIClient* client) {
    registry_.registerFrontClient(TQFrontClientFamily::Character, client);
}

void TQCharacterPalette::resignFrontCharacterAttributesUIClient(TQCharacterAttributesUIClient* client) {
    registry_.resignFrontClient(TQFrontClientFamily::Character, client);
}

// Only forwards to the registry; the display is updated when the registry calls back into
// showFrontClient.
void TQCharacterPalette::adjustForCharacterAttributesUIClient(TQCharacterAttributesUIClient* client) {
    registry_.adjustForClient(TQFrontClientFamily::Character, client);
}

TQCharacterAttributesUIClient* TQCharacterPalette::frontClient() const {
    // The character stack holds character clients only.
    return static_cast<TQCharacterAttributesUIClient*>(registry_.frontClient(TQFrontClientFamily::Character));
}

// The order matters. Setting the target drops the last snapshot, so the equality test in
// showFrontClient cannot skip the update: two clients with identical attributes still cause a
// redraw when one replaces the other. The signal comes last, so listeners find the palette already
// showing the new client.
void TQCharacterPalette::frontClientChanged(TQCharacterAttributesUIClient* front) {
    setTargetEditor(front);
    showFrontClient();
    emit frontClientDidChange();
}

void TQCharacterPalette::showFrontClient() {
    TQCharacterAttributesUIClient* front = frontClient();
    Ref<const TQAppliedCharacterAttributes> current = front ? front->getCurrentCharacterAttributes() : nullptr;
    // The shortcut needs two snapshots to compare. With no front client, or a client that returns
    // none, the null goes on to the controller, which then has to show the state without
    // attributes.
    if (lastAttributes() && current && lastAttributes()->isEqualToAppliedCharacterAttributes(current.get())) return;
    adjustToAppliedAttributes(std::move(current));
}

// Ownership stays as it was; the caller gets a plain pointer. If the surface has been destroyed in
// the meantime, the QPointer reads null and the next call builds a new one.
QWidget* TQCharacterPalette::paletteSurface() {
    if (!surface_) buildSurface();
    return surface_;
}

// The controls are children of the surface or of one of the two popover views, and Qt deletes them
// with that parent. The returned outlets are therefore plain pointers that own nothing and are
// valid only as long as those parents live.
TQCharacterAttributesOutlets TQBuildCharacterAttributesControls(QWidget& surface, QGridLayout& grid) {
    QWidget* s = &surface;
    int row = 0;
    const auto label = [](const QString& text, QWidget* parent) { return new QLabel(text, parent); };
    // Fills one grid row: the label in column 0, the controls in columns 1 to 3. A single control
    // spans all three columns; with two, the second spans columns 2 and 3; with three, each takes
    // one. Pass c only together with b, or a would span the column where c is placed. An empty
    // text leaves column 0 blank.
    const auto line = [&](const QString& text, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        if (!text.isEmpty()) grid.addWidget(label(text, s), row, 0);
        grid.addWidget(a, row, 1, 1, b ? 1 : 3);
        if (b) grid.addWidget(b, row, 2, 1, c ? 1 : 2);
        if (c) grid.addWidget(c, row, 3);
        ++row;
    };

    TQCharacterAttributesOutlets o;
    o.main_font = TQNamedControl(new TQFamilyPopup(s), "main_font");
    o.main_face = TQNamedControl(new TQFacePopup(s), "main_face");
    o.main_size = TQNamedControl(new TQSizePopup(s), "main_size");
    line(PalettesTr::tr("Font:"), o.main_font);
    line({}, o.main_face, o.main_size);
    o.appear_line = TQNamedControl(new TQLineTypePopup(s), "appear_line");
    o.stroke_and_line_button = TQNamedControl(new TQBlockBasedButton(s), "stroke_and_line_button");
    o.stroke_and_line_button->setMinimumSize(70, 20);
    line(PalettesTr::tr("Line:"), o.appear_line, o.stroke_and_line_button);
    o.background_type_popup = TQNamedControl(new TQFillTypePopup(s), "background_type_popup");
    o.background_color_any_checkbox =
        TQNamedControl(new QCheckBox(PalettesTr::tr("Any"), s), "background_color_any_checkbox");
    o.background_color_well = TQNamedControl(new TQColorSwatchButton(s), "background_color_well");
    line(PalettesTr::tr("Background:"), o.background_type_popup, o.background_color_any_checkbox,
         o.background_color_well);
    o.fill_type_popup = TQNamedControl(new TQFillTypePopup(s), "fill_type_popup");
    o.fill_color_any_checkbox = TQNamedControl(new QCheckBox(PalettesTr::tr("Any"), s), "fill_color_any_checkbox");
    o.fill_color_well = TQNamedControl(new TQColorSwatchButton(s), "fill_color_well");
    line(PalettesTr::tr("Fill:"), o.fill_type_popup, o.fill_color_any_checkbox, o.fill_color_well);
    o.appear_direction = TQNamedControl(new TQCharacterDirectionPopup(s), "appear_direction");
    line(PalettesTr::tr("Direction:"), o.appear_direction);
    o.appear_supersubType = TQNamedControl(new TQSupersubTypePopup(s), "appear_supersubType");
    o.appear_caseType = TQNamedControl(new TQCaseTypePopup(s), "appear_caseType");
    line(PalettesTr::tr("Position:"), o.appear_supersubType, o.appear_caseType);
    o.appear_baselineField = TQNamedControl(new QLineEdit(s), "appear_baselineField");
    // Keeps Qt's default range here; awakeFromNib sets the ranges of both steppers.
    o.appear_baselineStepper = TQNamedControl(new QDoubleSpinBox(s), "appear_baselineStepper");
    o.appear_baseline_any = TQNamedControl(new QCheckBox(PalettesTr::tr("Any"), s), "appear_baseline_any");
    line(PalettesTr::tr("Baseline:"), o.appear_baselineField, o.appear_baselineStepper, o.appear_baseline_any);
    o.appear_trackingField = TQNamedControl(new QLineEdit(s), "appear_trackingField");
    o.appear_trackingStepper = TQNamedControl(new QSpinBox(s), "appear_trackingStepper");
    o.appear_tracking_any = TQNamedControl(new QCheckBox(PalettesTr::tr("Any"), s), "appear_tracking_any");
    line(PalettesTr::tr("Tracking:"), o.appear_trackingField, o.appear_trackingStepper, o.appear_tracking_any);
    o.appear_ligatures = TQNamedControl(new QCheckBox(PalettesTr::tr("Ligatures"), s), "appear_ligatures");
    o.appear_kashida = TQNamedControl(new QCheckBox(PalettesTr::tr("Kashida"), s), "appear_kashida");
    line({}, o.appear_ligatures, o.appear_kashida);
    o.opentype_popup = TQNamedControl(new QToolButton(s), "opentype_popup");
    line(PalettesTr::tr("OpenType:"), o.opentype_popup);
    o.second_script = TQNamedControl(new TQScriptPopup(s), "second_script");
    o.script_options_button = TQNamedControl(new TQBlockBasedButton(s), "script_options_button");
    o.script_options_button->setMinimumSize(70, 20);
    line(PalettesTr::tr("Script:"), o.second_script, o.script_options_button);
    o.second_font = TQNamedControl(new TQFamilyPopup(s), "second_font");
    o.second_face = TQNamedControl(new TQFacePopup(s), "second_face");
    line(PalettesTr::tr("Font:"), o.second_font, o.second_face);
    // After the thirteen rows above, row is 13, an empty row that takes up spare height and keeps
    // the controls packed at the top.
    grid.setRowStretch(row, 1);

    // The outline and the line's stroke open in one popover, the secondary size in the other.
    auto* strokeView = TQNamedControl(new QWidget, "stroke_and_line_popover_view");
    auto* strokeGrid = new QGridLayout(strokeView);
    o.stroke_type_popup = TQNamedControl(new TQStrokeTypePopup(strokeView), "stroke_type_popup");
    o.stroke_weight_popup = TQNamedControl(new TQStrokeWeightAbsorelativePopup(strokeView), "stroke_weight_popup");
    o.stroke_color_any_checkbox =
        TQNamedControl(new QCheckBox(PalettesTr::tr("Any"), strokeView), "stroke_color_any_checkbox");
    o.stroke_color_well = TQNamedControl(new TQColorSwatchButton(strokeView), "stroke_color_well");
    o.line_stroke_type_popup = TQNamedControl(new TQStrokeTypePopup(strokeView), "line_stroke_type_popup");
    o.line_stroke_weight_popup =
        TQNamedControl(new TQStrokeWeightAbsorelativePopup(strokeView), "line_stroke_weight_popup");
    o.line_stroke_color_any_checkbox =
        TQNamedControl(new QCheckBox(PalettesTr::tr("Any"), strokeView), "line_stroke_color_any_checkbox");
    o.line_stroke_color_well = TQNamedControl(new TQColorSwatchButton(strokeView), "line_stroke_color_well");
    strokeGrid->addWidget(label(PalettesTr::tr("Outline:"), strokeView), 0, 0);
    strokeGrid->addWidget(o.stroke_type_popup, 0, 1);
    strokeGrid->addWidget(o.stroke_weight_popup, 0, 2);
    strokeGrid->addWidget(o.stroke_color_any_checkbox, 0, 3);
    strokeGrid->addWidget(o.stroke_color_well, 0, 4);
    strokeGrid->addWidget(label(PalettesTr::tr("Line:"), strokeView), 1, 0);
    strokeGrid->addWidget(o.line_stroke_type_popup, 1, 1);
    strokeGrid->addWidget(o.line_stroke_weight_popup, 1, 2);
    strokeGrid->addWidget(o.line_stroke_color_any_checkbox, 1, 3);
    strokeGrid->addWidget(o.line_stroke_color_well, 1, 4);
    // No outer layout sizes this view, so it takes its size from its own grid once all the
    // controls are in.
    strokeView->adjustSize();
    o.stroke_and_line_popover_view = strokeView;

    auto* scriptView = TQNamedControl(new QWidget, "script_options_popover_view");
    auto* scriptGrid = new QGridLayout(scriptView);
    o.second_sizeSlider = TQNamedControl(new QSlider(Qt::Horizontal, scriptView), "second_sizeSlider");
    // QSlider clamps to its range, so a value of 250 would leave the handle at 200.
    o.second_sizeSlider->setRange(50, 200);
    o.second_sizeField = TQNamedControl(new QLineEdit(scriptView), "second_sizeField");
    o.second_realSize = TQNamedControl(new QLineEdit(scriptView), "second_realSize");
    o.second_size_any = TQNamedControl(new QCheckBox(PalettesTr::tr("Any"), scriptView), "second_size_any");
    scriptGrid->addWidget(label(PalettesTr::tr("Size:"), scriptView), 0, 0);
    scriptGrid->addWidget(o.second_sizeSlider, 0, 1, 1, 3);
    scriptGrid->addWidget(o.second_sizeField, 1, 1);
    scriptGrid->addWidget(label(PalettesTr::tr("%"), scriptView), 1, 2);
    scriptGrid->addWidget(o.second_realSize, 1, 3);
    scriptGrid->addWidget(o.second_size_any, 2, 1);
    scriptView->adjustSize();
    o.script_options_popover_view = scriptView;

    return o;
}

// Runs once for each surface. The outlets must reach the controller through awakeFromNib before
// adjust, or there would be no controls to fill.
void TQCharacterPalette::buildSurface() {
    const TQPaletteSurface made = TQMakePaletteSurface(358);
    surface_ = made.widget;
    const TQCharacterAttributesOutlets o = TQBuildCharacterAttributesControls(*surface_, *made.grid);
    TQFitPaletteControls(*surface_);
    awakeFromNib(o);
    // A snapshot may have been stored while there were no controls. If it equalled the client's
    // current one, showFrontClient would return early and leave the new controls unfilled.
    clearLastAttributes();
    adjust();
}

}  // namespace kavrit
