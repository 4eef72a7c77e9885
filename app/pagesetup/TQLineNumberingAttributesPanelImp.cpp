/*
 * Shows the current line numbering in a panel and passes the user's changes to the owner. The
 * panel holds no settings of its own: adjust reads the numbering from owner_ and fills the
 * controls, and an action builds a new numbering from the owner's current one and hands it back.
 * The window is made by the first showPanel and reused after that. While the controls are being
 * filled, adjusting_ and signal blockers keep those updates from being taken for user input.
 */
#include "app/pagesetup/TQLineNumberingAttributesPanelImp.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/pagesetup/TQPageSetupPanelWindow.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQLineThicknessCombo.h"
#include "app/palettes/TQAttributesButton.h"
#include "app/palettes/TQCharacterAttributesUIController.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQLineNumbering.h"
#include "model/styles/TQLineNumberingAttributes.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <climits>

namespace kavrit {

namespace {

const QString kLineNumberingFrameName = QStringLiteral("LineNumberingAttributes");

template <class Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Attributes may be unset. A missing number reads as the caller's fallback, which is 1 for the
// increment and for the display interval.
std::int64_t settingInteger(const Number* number, std::int64_t fallback) {
    return number ? number->intValue() : fallback;
}

// An unset distance or weight shows as 0 points.
double settingPoints(const TQFloat* value) { return value ? value->number() : 0; }

bool settingOn(const TQBool* value) { return value && value->boolValue(); }

}  // namespace

TQLineNumberingAttributesPanelImp::TQLineNumberingAttributesPanelImp(TQLineNumberingAttributesPanelOwner& owner)
    : TQLineNumberingAttributesPanelImp(owner, UserDefaults::standardUserDefaults()) {}

TQLineNumberingAttributesPanelImp::TQLineNumberingAttributesPanelImp(TQLineNumberingAttributesPanelOwner& owner,
                                                                     UserDefaults& defaults)
    : owner_(owner), defaults_(defaults) {}

// The window is created without a parent, so it is deleted here; if it was never shown there is
// nothing to delete. Its child controls go with it, and so do their connections, whose lambdas
// hold this.
TQLineNumberingAttributesPanelImp::~TQLineNumberingAttributesPanelImp() { delete panel_.data(); }

// Creates the controls, lays them out and connects them last, so that setting ranges and captions
// here cannot reach the owner. The values come later, from adjust.
void TQLineNumberingAttributesPanelImp::loadPanel() {
    auto* p = new TQPageSetupPanelWindow(kLineNumberingFrameName, PageSetupTr::tr("Line Numbering"), defaults_);
    const auto integerField = [p](const char* name, int minimum) {
        QSpinBox* field = named(new QSpinBox(p), name);
        field->setRange(minimum, INT_MAX);
        // Without keyboard tracking valueChanged waits for Enter, a step or the loss of focus, so
        // typing 12 sends the owner 12 and not first 1.
        field->setKeyboardTracking(false);
        return field;
    };
    // Points, one decimal, never negative.
    const auto distanceField = [p](const char* name) {
        QDoubleSpinBox* field = named(new QDoubleSpinBox(p), name);
        field->setRange(0, 1000);
        field->setDecimals(1);
        field->setSuffix(QStringLiteral(" pt"));
        field->setKeyboardTracking(false);
        return field;
    };
    const auto enumPopup = [p](const char* name, TQEnumGetInstances instances) {
        TQEnumPopup* popup = named(new TQEnumPopup(p), name);
        popup->setupWithEnumClass(instances);
        return popup;
    };
    restartMode_ = named(new TQEnumPopup(p), "restartModePopup");
    // The extra "None" item has no enum value. restartModeChosen takes that null as the wish to
    // switch line numbering off.
    restartMode_->setupWithEnumClass(&TQLineNumberingRestartMode::getInstances,
                                     {.nilItem = PageSetupTr::tr("None"), .separateNilItem = true});
    startAt_ = integerField("startAtField", INT_MIN);
    // Kept in a member, unlike the captions made by line() below, because adjustToAttributes hides
    // it together with the field.
    startAtCaption_ = named(new QLabel(PageSetupTr::tr("Start at:"), p), "startAtCaption");
    increment_ = integerField("incrementField", 1);
    numberingType_ = named(new TQNumericNotationTypePopup(p), "numberingTypePopup");
    channel_ = enumPopup("numberingChannelPopup", &TQLineNumberingChannel::getInstances);
    numberWhat_ = enumPopup("numberWhatPopup", &TQLineNumberingWhat::getInstances);
    displayEvery_ = integerField("displayEveryField", 1);
    // Starts without text: adjustToAttributes sets "Lines" or "Paragraphs" according to what is
    // counted.
    displayEveryCaption_ = named(new QLabel(p), "displayEveryCaption");
    alwaysFirst_ =
        named(new QCheckBox(PageSetupTr::tr("Always number the first line"), p), "alwaysDisplayFirstCheckbox");
    alwaysLast_ = named(new QCheckBox(PageSetupTr::tr("Always number the last line"), p), "alwaysDisplayLastCheckbox");
    onlyCountNumbered_ =
        named(new QCheckBox(PageSetupTr::tr("Count only numbered lines"), p), "onlyCountNumberedCheckbox");
    ignoreEmptyLines_ = named(new QCheckBox(PageSetupTr::tr("Ignore empty lines"), p), "ignoreEmptyLinesCheckbox");
    position_ = enumPopup("numberingPositionPopup", &TQLineNumberingPosition::getInstances);
    numberingDistance_ = distanceField("numberingDistanceFromLineField");
    alignment_ = enumPopup("numberingAlignmentPopup", &TQLineNumberingAlignment::getInstances);
    lineType_ = named(new TQStrokeTypePopup(p), "seperatorLineTypePopup");
    lineType_->setShowsNoneItem(true);
    weight_ = named(new TQLineThicknessCombo(p), "seperatorWeightCombo");
    color_ = named(new TQColorSwatchButton(p), "seperatorColorWell");
    seperatorDistance_ = distanceField("seperatorDistanceFromLineField");
    characterAttributes_ = named(new TQCharacterAttributesButton(p), "characterAttributesButton");
    characterAttributes_->setOptions({.noStyle = true});
    characterAttributes_->setMinimumHeight(24);

    auto* grid = new QGridLayout(p);
    int row = 0;
    // Adds one row of the four-column grid and moves on to the next. The caption takes column 0
    // and the controls fill columns 1 to 3: one control spans 3 columns, two span 1 and 2, three
    // take one each, so the rows end at the same edge.
    const auto line = [&](const QString& caption, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        if (!caption.isEmpty()) grid->addWidget(new QLabel(caption, p), row, 0);
        grid->addWidget(a, row, 1, 1, b ? 1 : 3);
        if (b) grid->addWidget(b, row, 2, 1, c ? 1 : 2);
        if (c) grid->addWidget(c, row, 3);
        ++row;
    };
    line(PageSetupTr::tr("Restart:"), restartMode_);
    // The caption goes into the row that the following line() call fills; that call gets no
    // caption of its own and then advances row, so the order of the two matters.
    grid->addWidget(startAtCaption_, row, 0);
    line({}, startAt_);
    line(PageSetupTr::tr("Increment:"), increment_);
    line(PageSetupTr::tr("Notation:"), numberingType_);
    line(PageSetupTr::tr("Counter:"), channel_);
    line(PageSetupTr::tr("Count:"), numberWhat_);
    line(PageSetupTr::tr("Show every:"), displayEvery_, displayEveryCaption_);
    line({}, alwaysFirst_);
    line({}, alwaysLast_);
    line({}, onlyCountNumbered_);
    line({}, ignoreEmptyLines_);
    line(PageSetupTr::tr("Position:"), position_, numberingDistance_);
    line(PageSetupTr::tr("Alignment:"), alignment_);
    line(PageSetupTr::tr("Separator:"), lineType_, weight_, color_);
    line(PageSetupTr::tr("Separator gap:"), seperatorDistance_);
    line(PageSetupTr::tr("Numbers:"), characterAttributes_);
    // row is now one past the last control row. This empty row takes up spare height and keeps the
    // controls together at the top.
    grid->setRowStretch(row, 1);
    // connectActions takes its context object from panel_, so this must be set before the call.
    panel_ = p;
    connectActions();
}

// The slots run long after this function has returned, so they hold copies of action and setter
// and capture this, not the local helpers. The lambdas given to change() may capture by reference,
// because change() runs them before it returns.
void TQLineNumberingAttributesPanelImp::connectActions() {
    QWidget* p = panel_;
    using A = TQLineNumberingAttributes;
    const auto onActivated = [&](QComboBox* popup, auto action) {
        QObject::connect(popup, &QComboBox::activated, p, [this, action] {
            if (!adjusting_) action();
        });
    };
    const auto onInteger = [&](QSpinBox* field, auto action) {
        QObject::connect(field, &QSpinBox::valueChanged, p, [this, action](int value) {
            if (!adjusting_) action(value);
        });
    };
    const auto onPoints = [&](QDoubleSpinBox* field, auto setter) {
        QObject::connect(field, &QDoubleSpinBox::valueChanged, p, [this, setter](double points) {
            if (adjusting_) return;
            change([&](const A& a) { return (a.*setter)(TQFloat::floatWithNumber(points)); });
        });
    };
    // clicked comes from the user and not from setChecked, so filling the boxes needs no check of
    // adjusting_ here.
    const auto onBox = [&](QCheckBox* box, auto setter) {
        QObject::connect(box, &QCheckBox::clicked, p, [this, setter](bool on) {
            change([&](const A& a) { return (a.*setter)(TQBool::boolWithValue(on ? 1 : 0)); });
        });
    };
    // Value is deduced from the setter's parameter, which ties a popup to the enum class its
    // setter accepts. When the cast yields null, nothing is changed.
    const auto onEnum = [&]<class Value>(TQEnumPopup* popup, Ref<const A> (A::*setter)(const Value*) const) {
        onActivated(popup, [this, popup, setter] {
            if (const auto* value = objectCast<const Value>(popup->enumValue()))
                change([&](const A& a) { return (a.*setter)(value); });
        });
    };

    onActivated(restartMode_, [this] { restartModeChosen(); });
    // The start number is not among the attributes: it goes to the owner by a call of its own, and
    // adjustToAttributes reads it back the same way.
    onInteger(startAt_, [this](int value) { owner_.setCurrentLineNumberingStartAt(value); });
    onInteger(increment_, [this](int value) {
        change([&](const A& a) { return a.lineNumberingAttributesBySettingIncrement(Number::withInt(value)); });
    });
    onActivated(numberingType_, [this] {
        // The cast relies on loadPanel having made this popup as a TQNumericNotationTypePopup; it
        // must change if that line does.
        if (const auto* type = static_cast<TQNumericNotationTypePopup*>(numberingType_)->value())
            change([&](const A& a) { return a.lineNumberingAttributesBySettingNumberingType(type); });
    });
    onEnum(channel_, &A::lineNumberingAttributesBySettingNumberingChannel);
    onEnum(numberWhat_, &A::lineNumberingAttributesBySettingNumberWhat);
    onInteger(displayEvery_, [this](int value) {
        change([&](const A& a) { return a.lineNumberingAttributesBySettingDisplayEvery(Number::withInt(value)); });
    });
    onBox(alwaysFirst_, &A::lineNumberingAttributesBySettingAlwaysDisplayFirst);
    onBox(alwaysLast_, &A::lineNumberingAttributesBySettingAlwaysDisplayLast);
    onBox(onlyCountNumbered_, &A::lineNumberingAttributesBySettingOnlyCountNumbered);
    onBox(ignoreEmptyLines_, &A::lineNumberingAttributesBySettingIgnoreEmptyLines);
    onEnum(position_, &A::lineNumberingAttributesBySettingNumberingPosition);
    onPoints(numberingDistance_, &A::lineNumberingAttributesBySettingNumberingDistanceFromLine);
    onEnum(alignment_, &A::lineNumberingAttributesBySettingNumberingAlignment);
    onActivated(lineType_, [this] {
        if (const TQStrokeType* type = lineType_->strokeType())
            change([&](const A& a) { return a.lineNumberingAttributesBySettingSeperatorLineType(type); });
    });
    // The weight combo is not among the controls whose signals adjustToAttributes blocks, so the
    // flag alone stands between filling it and a write to the owner.
    QObject::connect(weight_, &TQLineThicknessCombo::lineThicknessChosen, weight_, [this] {
        if (adjusting_) return;
        const double weight = weight_->lineThickness();
        change([&](const A& a) {
            return a.lineNumberingAttributesBySettingSeperatorWeight(TQFloat::floatWithNumber(weight));
        });
    });
    QObject::connect(color_, &TQColorSwatchButton::colorChosen, color_, [this] {
        const Ref<const TQColorValue> color = TQPanelColorValueOf(color_->color());
        change([&](const A& a) { return a.lineNumberingAttributesBySettingSeperatorColor(color); });
    });
    onPoints(seperatorDistance_, &A::lineNumberingAttributesBySettingSeperatorDistanceFromLine);
    QObject::connect(characterAttributes_, &TQAttributesButton::attributesChosen, p,
                     [this] { characterAttributesChosen(); });
}

// The controls are filled before the window comes to the front, so it does not appear with old
// values.
void TQLineNumberingAttributesPanelImp::showPanel() {
    if (!panel_) loadPanel();
    adjust(true);
    panel_->showInFront();
}

// Does nothing until the panel has been made, so it can be called at any time. With no numbering,
// the restart popup still follows enable, as choosing a mode there is the way to switch numbering
// on; the other controls show the defaults, disabled.
void TQLineNumberingAttributesPanelImp::adjust(bool enable) {
    if (!panel_) return;
    adjusting_ = true;
    const Ref<const TQLineNumbering> numbering = owner_.getCurrentLineNumbering();
    const TQLineNumberingAttributes* a = numbering ? numbering->attributes().get() : nullptr;
    restartMode_->setEnabled(enable);
    restartMode_->setEnumValue(a ? a->restartMode() : nullptr);
    // adjusting_ is a plain flag, not a counter: adjustToAttributes sets it again for its own work
    // and clears it at the end.
    adjusting_ = false;
    if (a)
        adjustToAttributes(*a, enable);
    else
        adjustToAttributes(*TQLineNumberingAttributes::defaultLineNumberingAttributes(), false);
}

void TQLineNumberingAttributesPanelImp::adjustToAttributes(const TQLineNumberingAttributes& a, bool enable) {
    adjusting_ = true;
    // setValue emits valueChanged for values set by code too. If that got through, merely showing
    // 2.26 pt in a field with one decimal would write 2.3 back to the owner.
    const QSignalBlocker blockStart(startAt_), blockIncrement(increment_), blockEvery(displayEvery_),
        blockDistance(numberingDistance_), blockSeparator(seperatorDistance_);
    // The owner decides whether a start number can be set. If not, field and caption are hidden
    // and the number is not asked for.
    const bool startAt = owner_.canModifyStartAt();
    for (QWidget* control : {static_cast<QWidget*>(startAt_), static_cast<QWidget*>(startAtCaption_)})
        control->setVisible(startAt);
    if (startAt) {
        startAt_->setEnabled(enable);
        startAt_->setValue(int(owner_.lineNumberingStartAt()));
    }
    increment_->setEnabled(enable);
    // The field's minimum is 1, so a smaller stored increment is shown as 1.
    increment_->setValue(int(settingInteger(a.increment().get(), 1)));
    numberingType_->setEnabled(enable);
    numberingType_->setSelectedValue(ObjectRef(a.numberingType()));
    channel_->setEnabled(enable);
    channel_->setEnumValue(a.numberingChannel());
    numberWhat_->setEnabled(enable);
    numberWhat_->setEnumValue(a.numberWhat());
    const std::int64_t every = settingInteger(a.displayEvery().get(), 1);
    displayEvery_->setEnabled(enable);
    displayEvery_->setValue(int(every));
    displayEveryCaption_->setText(a.numberWhat() && a.numberWhat()->value() != 0 ? PageSetupTr::tr("Paragraphs")
                                                                                 : PageSetupTr::tr("Lines"));
    // Which lines always show a number matters only when not every line does.
    const std::pair<QCheckBox*, const TQBool*> picks[] = {{alwaysFirst_, a.alwaysDisplayFirst()},
                                                          {alwaysLast_, a.alwaysDisplayLast()},
                                                          {onlyCountNumbered_, a.onlyCountNumbered()}};
    // With an interval of 1 the three boxes are cleared and disabled, even if the setting behind
    // them is on. That setting stays untouched, since setChecked does not emit clicked; with an
    // interval of 5 a stored "on" shows as checked.
    for (const auto& [box, value] : picks) {
        box->setEnabled(every >= 2 && enable);
        box->setChecked(every >= 2 && settingOn(value));
    }
    ignoreEmptyLines_->setEnabled(enable);
    ignoreEmptyLines_->setChecked(settingOn(a.ignoreEmptyLines()));
    position_->setEnabled(enable);
    position_->setEnumValue(a.numberingPosition());
    numberingDistance_->setEnabled(enable);
    numberingDistance_->setValue(settingPoints(a.numberingDistanceFromLine().get()));
    alignment_->setEnabled(enable);
    alignment_->setEnumValue(a.numberingAlignment());
    lineType_->setEnabled(enable);
    lineType_->setStrokeType(a.seperatorLineType());
    // Weight, colour and gap of the separator can be edited only when there is one: an unset line
    // type or one of value 0 disables them, though they still show their values.
    const bool rule = enable && a.seperatorLineType() && a.seperatorLineType()->value() != 0;
    weight_->setEnabled(rule);
    weight_->setLineThickness(settingPoints(a.seperatorWeight().get()));
    color_->setEnabled(rule);
    color_->setColor(TQPanelColorOf(a.seperatorColor().get(), Qt::black));
    seperatorDistance_->setEnabled(rule);
    seperatorDistance_->setValue(settingPoints(a.seperatorDistanceFromLine().get()));
    characterAttributes_->setEnabled(enable);
    // Without resolved attributes the button keeps what it showed before.
    if (const Ref<const Dictionary> resolved = a.resolvedCharacterAttributes())
        characterAttributes_->setAttributes(*resolved);
    adjusting_ = false;
}

// Asks the owner for the numbering anew on each call, so one edit builds on the one before it.
// make gets the present attributes and returns changed ones; the rest of the numbering is carried
// over by lineNumberingBySettingAttributes. With no numbering or no attributes the edit is
// dropped.
void TQLineNumberingAttributesPanelImp::change(const Change& make) {
    const Ref<const TQLineNumbering> numbering = owner_.getCurrentLineNumbering();
    if (!numbering || !numbering->attributes()) return;
    owner_.setCurrentLineNumbering(numbering->lineNumberingBySettingAttributes(make(*numbering->attributes())));
}

// Does not go through change(), which gives up when there are no attributes: choosing a mode must
// also work from "None", and then starts from the default attributes. If there are attributes
// already, they are kept apart from the restart mode.
void TQLineNumberingAttributesPanelImp::restartModeChosen() {
    const auto* mode = objectCast<const TQLineNumberingRestartMode>(restartMode_->enumValue());
    if (!mode) {
        owner_.setCurrentLineNumbering(TQLineNumbering::noLineNumbering());
        return;
    }
    const Ref<const TQLineNumbering> numbering = owner_.getCurrentLineNumbering();
    Ref<const TQLineNumberingAttributes> current = numbering ? numbering->attributes() : nullptr;
    if (!current) current = TQLineNumberingAttributes::defaultLineNumberingAttributes();
    owner_.setCurrentLineNumbering(
        TQLineNumbering::lineNumberingWithAttributes(current->lineNumberingAttributesBySettingRestartMode(mode)));
}

void TQLineNumberingAttributesPanelImp::characterAttributesChosen() {
    if (adjusting_) return;
    // Works on a copy, so taking keys out below leaves the button's own attributes alone.
    auto attributes = makeRef<Dictionary>(characterAttributes_->attributes());
    // Only what differs from the numbers' style is kept.
    if (const auto* style = attributes->valueForKey<TQCharacterStyle>(kCharacterStyleKey))
        for (const QString& key : style->collectRedundentOverrideKeys(*attributes)) attributes->removeObjectForKey(key);
    // The style must go last: the loop above looks it up in this dictionary and compares the other
    // keys with it. What is stored is overrides without a style.
    attributes->removeObjectForKey(kCharacterStyleKey);
    const Ref<const Dictionary> kept = attributes;
    change([&](const TQLineNumberingAttributes& a) {
        return a.lineNumberingAttributesBySettingNumberingCharacterAttributes(kept);
    });
}

}  // namespace kavrit
