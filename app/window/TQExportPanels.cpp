/*
 * Builds three sets of Qt controls for export options and carries values between the controls and
 * the place that holds them. The plain text panel works in sessions over the user defaults:
 * startSession fills the controls, the getters read them live, and stopSession writes the same
 * three keys back. The RTF panel has no state beyond its widgets, so its getters and setters go
 * straight to them. The PDF panel keeps public flags: a caller sets them and then calls adjust,
 * while clicks by the user flow back through pickupValuesFromUI.
 */
#include "app/window/TQExportPanels.h"

#include "app/window/WindowTr.h"

#include "app/controls/TQEncodingPopup.h"

#include "model/vocabulary/TQEncoding.h"

#include "base/encoding/TQEncodingNumbers.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// The owner becomes the Qt parent and deletes the box with itself; the layout only places it.
QCheckBox* addCheckbox(QLayout& layout, QWidget& owner, const QString& title) {
    auto* box = new QCheckBox(title, &owner);
    layout.addWidget(box);
    return box;
}

}  // namespace

// ---- Plain text

TQExportOptionsPanel::TQExportOptionsPanel(UserDefaults& defaults) : defaults_(defaults) {
    // Done before anything is read, so the fall-back values are in place by the first
    // startSession.
    registerDefaults(defaults_);
    auto* form = new QFormLayout(this);
    encodingPopup_ = new TQEncodingPopup(this);
    encodingPopup_->setEntries({.showUnicode = true, .showUTF8 = true, .showAutoDetect = false});
    form->addRow(WindowTr::tr("Encoding:"), encodingPopup_);
    missingCharacterOptionPopup_ = new QComboBox(this);
    // Each row carries its tag as item data, and the lookups go by tag, not by row: "Leave out" is
    // row 3 but tag 0. Rows can therefore be reordered without changing what stored settings mean.
    missingCharacterOptionPopup_->addItem(WindowTr::tr("Replace with question mark"), int(kTQNoMappingQuestion));
    missingCharacterOptionPopup_->addItem(WindowTr::tr("Replace with bullet"), int(kTQNoMappingBullet));
    missingCharacterOptionPopup_->addItem(WindowTr::tr("Replace with space"), int(kTQNoMappingSpace));
    missingCharacterOptionPopup_->addItem(WindowTr::tr("Leave out"), int(kTQNoMappingDrop));
    form->addRow(WindowTr::tr("Missing characters:"), missingCharacterOptionPopup_);
    exportNotesCheckbox_ = new QCheckBox(WindowTr::tr("Export notes"), this);
    form->addRow(exportNotesCheckbox_);
    includeURLWithHyperlinksCheckbox_ = new QCheckBox(WindowTr::tr("Include URL with hyperlinks"), this);
    form->addRow(includeURLWithHyperlinksCheckbox_);
    QObject::connect(encodingPopup_, &QComboBox::currentIndexChanged, this, [this] { encodingPopupChanged(); });
    // The entries were filled before the signal was connected, so the first state of the behaviour
    // popup has to be set by hand.
    encodingPopupChanged();
}

void TQExportOptionsPanel::registerDefaults(UserDefaults& defaults) {
    defaults.registerDefaults(Dictionary{{kTQDefaultExportEncodingKey, Number::withInt(TQEncodingNumber::Unicode)},
                                         {kTQDefaultExportNoMappingBehaviourKey, Number::withInt(kTQNoMappingQuestion)},
                                         {kTQDefaultPlainTextExportNotesKey, Number::withBool(true)}});
}

void TQExportOptionsPanel::startSession() {
    encodingPopup_->setEncoding(
        TQEncoding::encodingWithValue(std::int32_t(defaults_.integerForKey(kTQDefaultExportEncodingKey))));
    const int item =
        missingCharacterOptionPopup_->findData(int(defaults_.integerForKey(kTQDefaultExportNoMappingBehaviourKey)));
    // A stored tag without a row gives -1 and leaves the selection alone. Passing -1 on would
    // clear the popup, and its empty data would then read as 0, which is the tag for leaving
    // characters out.
    if (item >= 0) missingCharacterOptionPopup_->setCurrentIndex(item);
    exportNotesCheckbox_->setChecked(defaults_.boolForKey(kTQDefaultPlainTextExportNotesKey));
    // The popup signals only a change of index, so a session that opens with the encoding already
    // selected would otherwise not pass through here.
    encodingPopupChanged();
}

void TQExportOptionsPanel::stopSession(bool save) {
    if (!save) return;
    defaults_.setIntegerForKey(getSelectedEncoding(), kTQDefaultExportEncodingKey);
    // Stored even while its popup is disabled, so exporting once as UTF-8 does not lose an earlier
    // choice of bullet.
    defaults_.setIntegerForKey(getNoMappingBehaviour(), kTQDefaultExportNoMappingBehaviourKey);
    defaults_.setBoolForKey(getExportNotes(), kTQDefaultPlainTextExportNotesKey);
}

// A popup without an encoding counts as Unicode, the same value that is registered as the default;
// encodingPopupChanged then disables the behaviour popup as well.
std::int32_t TQExportOptionsPanel::getSelectedEncoding() const {
    const TQEncoding* encoding = encodingPopup_->encoding();
    return encoding ? encoding->value() : TQEncodingNumber::Unicode;
}

int TQExportOptionsPanel::getNoMappingBehaviour() const { return missingCharacterOptionPopup_->currentData().toInt(); }
bool TQExportOptionsPanel::getExportNotes() const { return exportNotesCheckbox_->isChecked(); }
bool TQExportOptionsPanel::getIncludeURLWithHyperlinks() const {
    return includeURLWithHyperlinksCheckbox_->isChecked();
}

void TQExportOptionsPanel::encodingPopupChanged() {
    const std::int32_t encoding = getSelectedEncoding();
    missingCharacterOptionPopup_->setEnabled(encoding != TQEncodingNumber::Unicode &&
                                             encoding != TQEncodingNumber::UTF8);
}

// ---- RTF and Word format

TQRTFExportOptionsPanel::TQRTFExportOptionsPanel() {
    auto* form = new QFormLayout(this);
    exportMarkingsCheckbox_ = new QCheckBox(WindowTr::tr("Export markings"), this);
    form->addRow(exportMarkingsCheckbox_);
    exportLanguagesCheckbox_ = new QCheckBox(WindowTr::tr("Export languages"), this);
    form->addRow(exportLanguagesCheckbox_);
    imageResolutionField_ = new QSpinBox(this);
    // A spin box stops at 99 unless told otherwise, which would turn 300 dpi into 99.
    imageResolutionField_->setRange(0, 1000000);
    imageResolutionField_->setSuffix(WindowTr::tr(" dpi"));
    form->addRow(WindowTr::tr("Image resolution:"), imageResolutionField_);
}

bool TQRTFExportOptionsPanel::exportMarkings() const { return exportMarkingsCheckbox_->isChecked(); }
void TQRTFExportOptionsPanel::setExportMarkings(bool on) { exportMarkingsCheckbox_->setChecked(on); }
bool TQRTFExportOptionsPanel::exportLanguages() const { return exportLanguagesCheckbox_->isChecked(); }
void TQRTFExportOptionsPanel::setExportLanguages(bool on) { exportLanguagesCheckbox_->setChecked(on); }
std::int64_t TQRTFExportOptionsPanel::imageResolution() const { return imageResolutionField_->value(); }
void TQRTFExportOptionsPanel::setImageResolution(std::int64_t dpi) { imageResolutionField_->setValue(int(dpi)); }

// ---- PDF

TQPDFExportOptionsPanel::TQPDFExportOptionsPanel() {
    auto* column = new QVBoxLayout(this);
    exportOutlineCheckbox_ = addCheckbox(*column, *this, WindowTr::tr("Export outline"));
    includeBookmaksInOulineCheckbox_ = addCheckbox(*column, *this, WindowTr::tr("Include bookmarks in outline"));
    seperateTagStreamsCheckbox_ = addCheckbox(*column, *this, WindowTr::tr("Separate tag streams"));
    exportMarkersCheckbox_ = addCheckbox(*column, *this, WindowTr::tr("Export markers"));
    exportAnnotationsCheckbox_ = addCheckbox(*column, *this, WindowTr::tr("Export comments"));
    // clicked comes from the user's action and not from setChecked, so adjust can set the boxes
    // without calling back in. With toggled, the first box adjust changed would copy the boxes not
    // yet updated over the properties.
    QObject::connect(exportOutlineCheckbox_, &QCheckBox::clicked, this, [this] {
        // The order matters: adjust writes the boxes from the properties, so running it first
        // would undo the click. Ticking the outline box sets exportOutline to true here, and
        // adjust then enables the two boxes that depend on it.
        pickupValuesFromUI();
        adjust();
    });
    for (QCheckBox* box : {includeBookmaksInOulineCheckbox_, seperateTagStreamsCheckbox_, exportMarkersCheckbox_,
                           exportAnnotationsCheckbox_})
        QObject::connect(box, &QCheckBox::clicked, this, [this] { pickupValuesFromUI(); });
    adjust();
}

// Call this after setting properties from code; nothing else brings the boxes into line. Disabling
// a dependent box does not clear it, so includeBookmaksInOuline can stay true while exportOutline
// is false, and whoever reads it must look at both.
void TQPDFExportOptionsPanel::adjust() {
    exportOutlineCheckbox_->setChecked(exportOutline);
    seperateTagStreamsCheckbox_->setChecked(seperateTagStreams);
    includeBookmaksInOulineCheckbox_->setChecked(includeBookmaksInOuline);
    exportMarkersCheckbox_->setChecked(exportMarkers);
    exportAnnotationsCheckbox_->setChecked(exportAnnotations);
    includeBookmaksInOulineCheckbox_->setEnabled(exportOutline);
    seperateTagStreamsCheckbox_->setEnabled(exportOutline);
}

void TQPDFExportOptionsPanel::pickupValuesFromUI() {
    exportOutline = exportOutlineCheckbox_->isChecked();
    seperateTagStreams = seperateTagStreamsCheckbox_->isChecked();
    includeBookmaksInOuline = includeBookmaksInOulineCheckbox_->isChecked();
    exportMarkers = exportMarkersCheckbox_->isChecked();
    exportAnnotations = exportAnnotationsCheckbox_->isChecked();
}

}  // namespace kavrit
