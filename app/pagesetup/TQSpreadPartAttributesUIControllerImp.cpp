/*
 * Builds the controls for one page part's header, footer, page colour and background image, shows
 * the current attributes in them and sends the user's changes to the owner. Attributes come in
 * through setSpreadPartAttributes, and reAdjust copies them into the controls. Going the other
 * way, a control's signal is checked, turned into a model value and passed to send under an
 * attribute key. The attributes held here are not edited on the way: they change only when
 * setSpreadPartAttributes is called again. While reAdjust runs, adjusting_ and signal blockers
 * keep the values it sets from being sent back as user edits.
 */
#include "app/pagesetup/TQSpreadPartAttributesUIControllerImp.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/pagesetup/TQPageSetupPanelWindow.h"
#include "app/pagesetup/TQPageWidgetBackground.h"

#include "app/controls/TQEnumPopups.h"
#include "app/palettes/TQCharacterAttributesUIController.h"

#include "model/content/TQImageData.h"
#include "model/styles/TQPageBackgroundImage.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace kavrit {

namespace {

constexpr std::int32_t kCentredPositioning = 4;
// In points, the unit the steppers work in whatever unit the fields show. From 36 one click up
// gives 40; from 498 it stops at 500.
constexpr double kMinimumHeight = 2;
constexpr double kMaximumHeight = 500;
constexpr double kHeightStep = 4;

// The positioning given to a first picture, and the one the popup shows when there is no image or
// the image has no positioning of its own.
const TQBackgroundImagePositioning* centred() {
    return TQBackgroundImagePositioning::backgroundImagePositioningWithValue(kCentredPositioning);
}

// Attached to the whole window rather than to the small view inside it; a null parent gives a box
// with no parent.
void showNoPicture(QWidget* parent, const QString& path) {
    QMessageBox::warning(parent ? parent->window() : nullptr, PageSetupTr::tr("Background Image"),
                         PageSetupTr::tr("“%1” holds no picture that can be shown.").arg(path));
}

}  // namespace

// The order matters: connectActions needs the widgets buildView makes, and the last reAdjust fills
// them from the empty attributes. A change of measure unit alters no attribute but does alter the
// height texts, so it too runs reAdjust.
TQSpreadPartAttributesUIControllerImp::TQSpreadPartAttributesUIControllerImp(
    TQSpreadPartAttributesUIControllerOwner& owner)
    : TQSpreadPartAttributesUIController(owner), attributes_(makeRef<TQSpreadPartAttributes>()),
      chooser_(&TQPageWidgetBackground::chooseImageFile), alert_(&showNoPicture) {
    buildView();
    connectActions();
    observers_.observe(tqmeasureUnitsChanged, nullptr, [this](const Notification&) { reAdjust(); });
    reAdjust();
}

// A view that has a parent is left alone, because Qt deletes children with their parent and the
// widget would otherwise be deleted twice.
TQSpreadPartAttributesUIControllerImp::~TQSpreadPartAttributesUIControllerImp() {
    // A view no tab took is the controller's.
    if (view_ && !view_->parent()) delete view_.data();
}

// Creates the view without a parent and every control as its child, so deleting the view deletes
// them all. It connects no signals and shows no attribute values.
void TQSpreadPartAttributesUIControllerImp::buildView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("spreadPartView"));
    // Returns the widget with its concrete type, so creating, naming and storing it fit in one
    // expression.
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    const auto stepper = [&](const char* name) {
        QDoubleSpinBox* s = named(new QDoubleSpinBox(view), name);
        s->setRange(kMinimumHeight, kMaximumHeight);
        s->setSingleStep(kHeightStep);
        s->setDecimals(1);
        // With tracking off, typed digits don't each send a height; the value goes out when the
        // entry is finished.
        s->setKeyboardTracking(false);
        // Only its arrows show: the field beside it shows the height in the user's unit.
        s->setFixedWidth(18);
        return s;
    };
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    // Only the last widget of a grid line advances row, so those placed with a plain row share its
    // line.
    int row = 0;
    editingCaption_ = named(new QLabel(view), "editingCaption");
    grid->addWidget(editingCaption_, row++, 0, 1, 3);
    headerCheckbox_ = named(new QCheckBox(PageSetupTr::tr("Header"), view), "headerCheckbox");
    headerHeight_ = named(new QLineEdit(view), "headerHeight");
    headerStepper_ = stepper("headerHeightStepper");
    grid->addWidget(headerCheckbox_, row, 0);
    grid->addWidget(headerHeight_, row, 1);
    grid->addWidget(headerStepper_, row++, 2);
    footerCheckbox_ = named(new QCheckBox(PageSetupTr::tr("Footer"), view), "footerCheckbox");
    footerHeight_ = named(new QLineEdit(view), "footerHeight");
    footerStepper_ = stepper("footerHeightStepper");
    grid->addWidget(footerCheckbox_, row, 0);
    grid->addWidget(footerHeight_, row, 1);
    grid->addWidget(footerStepper_, row++, 2);
    colorWell_ = named(new TQColorSwatchButton(view), "backgroundColor");
    grid->addWidget(new QLabel(PageSetupTr::tr("Page colour:"), view), row, 0);
    grid->addWidget(colorWell_, row++, 1);
    imageCheckbox_ = named(new QCheckBox(PageSetupTr::tr("Image"), view), "imageCheckbox");
    imageSelect_ = named(new QPushButton(PageSetupTr::tr("Choose..."), view), "imageSelectButton");
    // In a dialog, Return typed in a field can press an auto-default button, which here would open
    // the file chooser.
    imageSelect_->setAutoDefault(false);
    grid->addWidget(imageCheckbox_, row, 0);
    grid->addWidget(imageSelect_, row++, 1, 1, 2);
    imageName_ = named(new QLabel(view), "imageNameCaption");
    grid->addWidget(imageName_, row++, 0, 1, 3);
    positioning_ = named(new TQBackgroundImagePositioningPopup(view), "imagePositioningPopup");
    grid->addWidget(new QLabel(PageSetupTr::tr("Position:"), view), row, 0);
    grid->addWidget(positioning_, row++, 1, 1, 2);
    alphaSlider_ = named(new QSlider(Qt::Horizontal, view), "imageAlphaSlider");
    alphaSlider_->setRange(0, 100);
    // One change when the slider is let go, not one a step of the drag.
    alphaSlider_->setTracking(false);
    alphaField_ = named(new QLineEdit(view), "imageAlphaField");
    alphaField_->setMaximumWidth(48);
    auto* opacity = new QHBoxLayout;
    opacity->addWidget(alphaSlider_, 1);
    opacity->addWidget(alphaField_);
    opacity->addWidget(new QLabel(QStringLiteral("%"), view));
    grid->addWidget(new QLabel(PageSetupTr::tr("Opacity:"), view), row, 0);
    grid->addLayout(opacity, row++, 1, 1, 2);
    // By now row is the first unused line; giving it the stretch keeps the controls together at
    // the top when the view is taller than they need.
    grid->setRowStretch(row, 1);
    view_ = view;
}

// The view is the context of every connection, so they end when it is deleted. The keys sent are
// the odd-page ones whatever pageType() is. Check boxes use clicked, which setChecked doesn't
// emit, so reAdjust can tick them without sending anything.
void TQSpreadPartAttributesUIControllerImp::connectActions() {
    QWidget* context = view_;
    const auto yes = [](bool on) { return ObjectRef(TQBool::boolWithValue(on ? 1 : 0)); };
    QObject::connect(headerCheckbox_, &QCheckBox::clicked, context,
                     [this, yes](bool on) { send(kOddHeaderVisibleOverride, yes(on)); });
    QObject::connect(footerCheckbox_, &QCheckBox::clicked, context,
                     [this, yes](bool on) { send(kOddFooterVisibleOverride, yes(on)); });
    QObject::connect(headerHeight_, &QLineEdit::editingFinished, context,
                     [this] { heightEntered(headerHeight_, kOddHeaderHeightOverride); });
    QObject::connect(footerHeight_, &QLineEdit::editingFinished, context,
                     [this] { heightEntered(footerHeight_, kOddFooterHeightOverride); });
    // The key is copied into each lambda, since the pairs of this loop are gone by the time a
    // stepper is clicked.
    for (const auto& [stepper, key] :
         {std::pair{headerStepper_, kOddHeaderHeightOverride}, std::pair{footerStepper_, kOddFooterHeightOverride}})
        QObject::connect(stepper, &QDoubleSpinBox::valueChanged, context, [this, k = key](double value) {
            if (!adjusting_) send(k, TQFloat::floatWithNumber(value));
        });
    QObject::connect(colorWell_, &TQColorSwatchButton::colorChosen, context,
                     [this] { send(kOddBackgroundColor, TQPanelColorValueOf(colorWell_->color())); });
    QObject::connect(imageCheckbox_, &QCheckBox::clicked, context, [this](bool on) { imageCheckboxClicked(on); });
    QObject::connect(imageSelect_, &QPushButton::clicked, context, [this] { chooseAnotherImage(); });
    QObject::connect(positioning_, &TQEnumChoicePopupBase::activated, context, [this] {
        const TQPageBackgroundImage* image = realImage();
        const auto* positioning = objectCast<const TQBackgroundImagePositioning>(positioning_->selectedValue().get());
        // Position and opacity have no key of their own: a new image carrying the change is sent
        // whole, and the one held stays as it was.
        if (image && positioning) send(kOddBackgroundImage, image->imageBySettingPositioning(positioning));
    });
    QObject::connect(alphaSlider_, &QSlider::valueChanged, context, [this](int value) {
        if (!adjusting_) alphaChosen(value);
    });
    QObject::connect(alphaField_, &QLineEdit::editingFinished, context, [this] {
        bool ok = false;
        const double percent = QLocale().toDouble(alphaField_->text().trimmed(), &ok);
        // Read with the same locale that reAdjust writes with, so a decimal comma works where the
        // locale uses one. Text that is no number, or lies outside 0 to 100, is replaced by the
        // current opacity.
        if (ok && percent >= 0 && percent <= 100)
            alphaChosen(percent);
        else
            reAdjust();
    });
}

void TQSpreadPartAttributesUIControllerImp::setSpreadPartAttributes(Ref<const TQSpreadPartAttributes> attributes,
                                                                    bool separateOddEven, bool enable) {
    // attributes_ is never left null, as reAdjust, realImage and heightEntered use it untested.
    attributes_ = attributes ? std::move(attributes) : makeRef<TQSpreadPartAttributes>();
    separateOddEven_ = separateOddEven;
    enabled_ = enable;
    reAdjust();
}

// The image if it has a name, else null: an image object without a name counts as no image
// everywhere here. The pointer is borrowed from attributes_, so don't keep it past a send, which
// may lead to new attributes being set.
const TQPageBackgroundImage* TQSpreadPartAttributesUIControllerImp::realImage() const {
    const TQPageBackgroundImage* image = attributes_->backgroundImage().get();
    return image && image->imageName() ? image : nullptr;
}

// Sets every control from attributes_, enabled_ and the page type, and sends nothing. It also
// serves to undo a rejected entry, since whatever the user typed or ticked is overwritten. The
// early return covers a call made before the view is built.
void TQSpreadPartAttributesUIControllerImp::reAdjust() {
    if (!headerCheckbox_) return;
    adjusting_ = true;
    const bool e = enabled_;
    const TQSpreadPartAttributes& a = *attributes_;
    // Type 1 stands for all pages unless odd and even are kept apart. An unlisted type leaves the
    // caption as it was.
    switch (pageType()) {
    case 0: editingCaption_->setText(PageSetupTr::tr("Editing: First Page")); break;
    case 1:
        editingCaption_->setText(separateOddEven_ ? PageSetupTr::tr("Editing: Odd Page")
                                                  : PageSetupTr::tr("Editing: All Pages"));
        break;
    case 2: editingCaption_->setText(PageSetupTr::tr("Editing: Even Page")); break;
    default: break;
    }
    // A missing visibility value counts as off. When off, the field shows zero whatever height is
    // stored, and the stepper, which can't go below its minimum, holds 2. The blockers keep that
    // 2, or a height rounded to one decimal, from being sent as a new height.
    const auto part = [&](QCheckBox* box, QLineEdit* field, QDoubleSpinBox* stepper, const TQBool* shown,
                          const TQFloat* height) {
        const bool on = shown && shown->boolValue();
        const double points = on && height ? height->number() : 0;
        const QSignalBlocker blockBox(box), blockField(field), blockStepper(stepper);
        box->setEnabled(e);
        box->setChecked(on);
        field->setEnabled(on && e);
        stepper->setEnabled(on && e);
        field->setText(formatter_.stringForPointValue(points));
        stepper->setValue(points);
    };
    part(headerCheckbox_, headerHeight_, headerStepper_, a.hasHeader(), a.headerHeight().get());
    part(footerCheckbox_, footerHeight_, footerStepper_, a.hasFooter(), a.footerHeight().get());
    colorWell_->setEnabled(e);
    colorWell_->setColor(TQPanelColorOf(a.backgroundColor().get(), Qt::white));
    const TQPageBackgroundImage* image = realImage();
    const QSignalBlocker blockImage(imageCheckbox_), blockPositioning(positioning_), blockSlider(alphaSlider_);
    imageCheckbox_->setEnabled(e);
    imageCheckbox_->setChecked(image);
    imageSelect_->setEnabled(image && e);
    imageName_->setText(image ? *image->imageName() : PageSetupTr::tr("<no image selected>"));
    imageName_->setEnabled(image);
    positioning_->setEnabled(image && e);
    positioning_->setSelectedValue(ObjectRef(image && image->positioning() ? image->positioning() : centred()));
    const double percent = image ? image->alpha() * 100 : 100;
    alphaField_->setEnabled(image && e);
    alphaField_->setText(QLocale().toString(percent, 'g', 4));
    alphaSlider_->setEnabled(image && e);
    // The slider holds whole percents while the field keeps the fraction: an alpha of 0.336 shows
    // as 33.6 in the field and 34 on the slider. The slider's signal is blocked, so the image
    // keeps 0.336.
    alphaSlider_->setValue(int(std::lround(percent)));
    adjusting_ = false;
}

// Runs whenever editing of a height field finishes, even with nothing changed. Text that gives no
// height is replaced by the current one.
void TQSpreadPartAttributesUIControllerImp::heightEntered(QLineEdit* field, const QString& key) {
    if (adjusting_ || !field->isEnabled()) return;
    const std::optional<double> points = TQPanelFieldPoints(formatter_, *field);
    if (!points) {
        reAdjust();
        return;
    }
    const TQSpreadPartAttributes& a = *attributes_;
    const TQFloat* shown = (key == kOddHeaderHeightOverride ? a.headerHeight() : a.footerHeight()).get();
    // Leaving the field as it was sends nothing.
    if (shown && formatter_.stringForPointValue(shown->number()) == formatter_.stringForPointValue(*points)) return;
    send(key, TQFloat::floatWithNumber(*points));
}

// Shared by the slider and the field; 33 percent becomes an alpha of 0.33. An unchanged value is
// dropped, so finishing the field at 50 when alpha is already 0.5 sends nothing.
void TQSpreadPartAttributesUIControllerImp::alphaChosen(double percent) {
    const TQPageBackgroundImage* image = realImage();
    if (!image) return;
    const double alpha = std::clamp(percent, 0.0, 100.0) / 100;
    if (alpha != image->alpha()) send(kOddBackgroundImage, image->imageBySettingAlpha(alpha));
}

// The box has already changed its tick when this runs. If no picture results from ticking it,
// reAdjust takes the tick away again.
void TQSpreadPartAttributesUIControllerImp::imageCheckboxClicked(bool on) {
    if (!on) {
        send(kOddBackgroundImage, TQPageBackgroundImage::nullImage());
        return;
    }
    if (const Ref<const TQPageBackgroundImage> image = selectBackgroundImage(centred(), 1))
        send(kOddBackgroundImage, image);
    else
        reAdjust();
}

// Replaces the picture and its name but keeps the position and opacity of the present one.
// Cancelling needs no reAdjust, as a push button has no state to restore.
void TQSpreadPartAttributesUIControllerImp::chooseAnotherImage() {
    const TQPageBackgroundImage* image = realImage();
    if (!image) return;
    if (const Ref<const TQPageBackgroundImage> chosen = selectBackgroundImage(image->positioning(), image->alpha()))
        send(kOddBackgroundImage, chosen);
}

Ref<const TQPageBackgroundImage>
TQSpreadPartAttributesUIControllerImp::selectBackgroundImage(const TQBackgroundImagePositioning* positioning,
                                                             double alpha) {
    // An empty path, or no chooser at all, counts as cancelling and stays silent; a file that
    // yields no showable picture raises the alert first. Callers get null in both cases and send
    // nothing.
    const QString path = chooser_ ? chooser_(view_) : QString();
    if (path.isEmpty()) return nullptr;
    const Ref<const TQImageData> data = TQImageData::withFilePath(path);
    if (!data || !data->isShowablePicture()) {
        if (alert_) alert_(view_, path);
        return nullptr;
    }
    // The image is named after the file without its folder and last extension: beach.small.png
    // gives beach.small.
    return makeRef<TQPageBackgroundImage>(QFileInfo(path).completeBaseName(), ObjectRef(data), positioning, alpha);
}

}  // namespace kavrit
