/*
 * Builds a menu of zoom and spread items and keeps their checks, titles and enabled state in step
 * with one front client, which holds the real values. A triggered item calls a setter on the
 * client and nothing more; the menu follows when adjust next runs, as it does through
 * adjustForClient. buildMenu makes bare items and adjust gives them their state, so a rebuild is
 * followed by an adjust. Items are told apart by what they carry: a double as data for a zoom
 * value, a property for a spread mode.
 */
#include "app/controls/TQZoomManager.h"

#include "app/controls/ControlsTr.h"
#include "app/controls/TQModalPanels.h"

#include "app/services/TQCommands.h"

#include "base/TQValueTypes.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QAction>
#include <QMenu>

#include <cmath>

namespace kavrit {
namespace {

// Spread modes are kept here and not in data(), so that isNumberItem does not take them for zoom
// values.
const char* const kSpreadModeProperty = "kavritSpreadMode";

// The cast drops the fraction: 137.9 reads "137%".
QString percentTitle(double value) { return QStringLiteral("%1%").arg(static_cast<int>(value)); }

// The stored type decides, so values must go in as double; adjust would pass over an item holding
// an int.
bool isNumberItem(const QAction* action) { return action->data().typeId() == QMetaType::Double; }

// Null for an action without the property. Validity is tested and not the number, because 0 is a
// spread mode value too.
const TQSpreadMode* spreadModeOf(const QAction* action) {
    const QVariant value = action->property(kSpreadModeProperty);
    return value.isValid() ? TQSpreadMode::spreadModeWithValue(value.toInt()) : nullptr;
}

// The item stands for the command and takes its keys.
void standForCommand(QAction& action, TQCommandId command) {
    TQSetActionCommand(action, command);
    action.setShortcuts(TQCommandShortcuts(command));
}

}  // namespace

TQZoomManager::TQZoomManager()
    : runNumberPanel_(
          [](const TQNumberPanelRequest& request) { return TQModalNumberGetterPanel().runPanel(request); }) {}

TQZoomManager::~TQZoomManager() = default;

// Keep these ascending: the two searches for the next step take the first hit from either end.
// Values must also stay clear of 1 and 2, which mean fit width and fit page.
const std::vector<double>& TQZoomManager::presetZoomValues() {
    static const std::vector<double> presets = {25, 50, 75, 100, 112, 128, 150, 175, 200, 400, 600, 800, 1600};
    return presets;
}

TQZoomManager& TQZoomManager::sharedManager() {
    static TQZoomManager* shared = [] {
        auto* manager = new TQZoomManager;
        // There is no menu yet, so this only records the flag; setMenu builds the items later.
        manager->setHasZoomInAndOutItems(true);
        return manager;
    }();
    return *shared;
}

void TQZoomManager::setMenu(QMenu* menu) {
    menu_ = menu;
    buildMenu();
    adjust();
}

void TQZoomManager::setHasZoomInAndOutItems(bool flag) {
    // A rebuild deletes the menu's actions, so an unchanged flag must not cause one.
    if (flag == hasZoomInAndOut_) return;
    hasZoomInAndOut_ = flag;
    buildMenu();
    adjust();
}

void TQZoomManager::registerFrontClient(TQZoomManagerClient* client) {
    front_ = client;
    adjust();
}

void TQZoomManager::resignFrontClient(TQZoomManagerClient* client) {
    // A client that another has already replaced may resign late; that must not detach the new
    // one.
    if (client != front_) return;
    front_ = nullptr;
    adjust();
}

void TQZoomManager::adjustForClient(TQZoomManagerClient* client) {
    if (client == front_) adjust();
}

QAction* TQZoomManager::addItem(const QString& title) {
    QAction* action = menu_->addAction(title);
    action->setCheckable(true);
    return action;
}

void TQZoomManager::buildMenu() {
    if (!menu_) return;
    menu_->clear();
    // clear() deletes the actions the menu owns, this one among them.
    otherItem_ = nullptr;
    auto zoomItem = [this](const QString& title, double value) {
        QAction* action = addItem(title);
        action->setData(value);
        // The value is read from the action when triggered, not captured, because adjust gives
        // otherItem_ new data later.
        connect(action, &QAction::triggered, this, [this, action] {
            if (front_) front_->setNominalZoomValueForZoomManager(action->data().toDouble(), this);
        });
        return action;
    };
    if (hasZoomInAndOut_) {
        QAction* in = menu_->addAction(TQCommandTitleText(TQCommandId::ZoomIn));
        standForCommand(*in, TQCommandId::ZoomIn);
        connect(in, &QAction::triggered, this, &TQZoomManager::zoomInAction);
        QAction* out = menu_->addAction(TQCommandTitleText(TQCommandId::ZoomOut));
        standForCommand(*out, TQCommandId::ZoomOut);
        connect(out, &QAction::triggered, this, &TQZoomManager::zoomOutAction);
        menu_->addSeparator();
    }
    zoomItem(ControlsTr::tr("Fit Width"), kTQZoomFitWidth)->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
    zoomItem(ControlsTr::tr("Fit Page"), kTQZoomFitPage)->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
    menu_->addSeparator();
    for (double preset : presetZoomValues()) {
        QAction* item = zoomItem(percentTitle(preset), preset);
        // The actual size's key is the menu's with the zoom in and out items.
        if (preset == 100 && hasZoomInAndOut_) standForCommand(*item, TQCommandId::ZoomToActualSize);
    }
    menu_->addSeparator();
    // This starts as a second 100% item. It has to come after the presets, so that searches for
    // the first match find the preset.
    otherItem_ = zoomItem(percentTitle(100), 100);
    QAction* other = menu_->addAction(ControlsTr::tr("Other..."));
    connect(other, &QAction::triggered, this, &TQZoomManager::otherItemAction);
    menu_->addSeparator();
    for (const TQSpreadMode* mode : TQSpreadMode::allInstances()) {
        QAction* action = addItem(mode->stringDescription());
        action->setProperty(kSpreadModeProperty, mode->value());
        connect(action, &QAction::triggered, this, [this, mode] {
            if (front_) front_->setSpreadModeForZoomManager(mode, this);
        });
    }
}

// Without a client the menu shows 100% and spread mode 0, all disabled. The client's getters run
// inside this call, so they must not call adjustForClient, which would recurse.
void TQZoomManager::adjust() {
    if (!menu_) return;
    const double nominal = front_ ? front_->getNominalZoomValueForZoomManager(this) : 100;
    const TQSpreadMode* mode =
        front_ ? front_->getSpreadModeForZoomManager(this) : TQSpreadMode::spreadModeWithValue(0);
    bool numberOn = false;
    for (QAction* action : menu_->actions()) {
        action->setEnabled(front_ != nullptr);
        if (const TQSpreadMode* itemMode = spreadModeOf(action)) {
            // Modes are compared by address, so a client has to answer with the shared instance.
            action->setChecked(itemMode == mode);
        } else if (isNumberItem(action)) {
            // Only the first equal item is checked: at 100 the preset wins over an otherItem_
            // still holding 100. The comparison is exact, so 99.5 matches no preset.
            const bool on = !numberOn && action->data().toDouble() == nominal;
            action->setChecked(on);
            numberOn = numberOn || on;
        }
    }
    // No item has the value, so otherItem_ takes it on: 66.7 is titled "66%" but keeps 66.7 as
    // data, and choosing it sets the exact zoom. Back at a preset, it keeps that title, unchecked.
    if (!numberOn && otherItem_) {
        otherItem_->setText(percentTitle(std::trunc(nominal)));
        otherItem_->setData(nominal);
        otherItem_->setChecked(true);
    }
}

// Finds a value such as 137 only while otherItem_ holds it, that is, after an adjust at that zoom.
QAction* TQZoomManager::itemForNominalZoomValue(double value) const {
    if (!menu_) return nullptr;
    for (QAction* action : menu_->actions())
        if (isNumberItem(action) && action->data().toDouble() == value) return action;
    return nullptr;
}

// Strictly higher: 100 gives 112, 110 also gives 112, and 1600 gives -1.
double TQZoomManager::getNextHigherZoomPercent(double value) {
    for (double preset : presetZoomValues())
        if (preset > value) return preset;
    return -1;
}

// Searches from the top for a strictly lower preset: 128 gives 112, and 25 gives -1.
double TQZoomManager::getNextLowerZoomPercent(double value) {
    const std::vector<double>& presets = presetZoomValues();
    for (auto it = presets.rbegin(); it != presets.rend(); ++it)
        if (*it < value) return *it;
    return -1;
}

void TQZoomManager::zoomInAction() {
    if (!front_) return;
    // Steps start from the actual zoom, since the nominal one may be a fit mode. Fit width showing
    // 83% steps in to 100 and out to 75; from its nominal 1 it would go to 25.
    const double next = getNextHigherZoomPercent(front_->getActualZoomValueForZoomManager(this));
    if (next < 0)
        TQSystemBeep();
    else
        front_->setNominalZoomValueForZoomManager(next, this);
}

void TQZoomManager::zoomOutAction() {
    if (!front_) return;
    const double next = getNextLowerZoomPercent(front_->getActualZoomValueForZoomManager(this));
    if (next < 0)
        TQSystemBeep();
    else
        front_->setNominalZoomValueForZoomManager(next, this);
}

void TQZoomManager::otherItemAction() {
    if (!front_) return;
    // The range asked for leaves out 1 and 2, the fit modes, and -1, the cancelled answer.
    const double result = runNumberPanel_({.initialNumber = front_->getActualZoomValueForZoomManager(this),
                                           .title = ControlsTr::tr("Change Zoom Level"),
                                           .caption = ControlsTr::tr("Zoom Level:"),
                                           .minValue = 10,
                                           .maxValue = 1600});
    // The client may have resigned while the modal panel was open, so front_ is tested again.
    if (result != -1 && front_) front_->setNominalZoomValueForZoomManager(result, this);
}

}  // namespace kavrit
