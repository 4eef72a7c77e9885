/*
 * Builds the popup menus for search scope, find strip options and find sets, and the dialog that
 * asks a name and a set for a saved search. Entries carry their meaning as a represented object, a
 * property or action data, so a choice is matched by value and not by title or position. The two
 * option popups store the choice in members and then emit optionSelected without arguments, so a
 * listener reads it back from the popup. The managers that supply searches and sets are held by
 * raw pointer or reference, so they must outlive their use here.
 */
#include "app/findui/TQFindStripPopups.h"

#include "app/findui/FindUITr.h"

#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindSetManager.h"

#include "find/TQRegex.h"

#include "platform/foundation/NotificationCenter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace kavrit {

namespace {

struct LocationItem {
    const char* title;
    std::uint32_t value;
};

// QT_TRANSLATE_NOOP leaves the plain literal and marks it for translation; buildMenu translates it
// through FindUITr::tr, so the context named here has to stay the same as that class. Order in the
// table is order in the menu.
const LocationItem kLocationItems[] = {
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Selection"), kTQMatchLocationSelection},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Main Text"), 1},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Footnotes"), 2},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Auto-titles"), kTQMatchLocationAutotitles},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Headers & Footers"), 8},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Comments"), 64},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Citations"), kTQMatchLocationCitations},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Hyperlinks"), kTQMatchLocationHyperlinks},
    {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Text Boxes"), 128},
};

// The represented objects of the options menu: a number for a command, a string for a recent
// search ("" for "No Recent Searches").
const char* const kCommandProperty = "findStripCommand";
const char* const kRecentProperty = "findStripRecentID";

}  // namespace

// ---- TQMatchLocationPopup

TQMatchLocationPopup::TQMatchLocationPopup(QWidget* parent) : TQPopupButton(parent) {
    setObjectName(QStringLiteral("findScopePopup"));
    buildMenu();
}

void TQMatchLocationPopup::buildMenu() {
    removeAllItems();
    addItemWithTitle(FindUITr::tr("Everywhere"), Number::withInt(kTQMatchLocationEverywhere));
    addSeparatorItem();
    for (const LocationItem& item : kLocationItems)
        addItemWithTitle(FindUITr::tr(item.title), Number::withInt(item.value));
}

// Selects the entry whose value equals location exactly; the bits are not matched one by one. A
// combination such as 1 | 2 = 3, if no entry holds it, gets a Custom entry carrying 3, so
// matchLocationOption hands the same bits back. Rebuilding first drops an earlier Custom entry, so
// at most one exists.
void TQMatchLocationPopup::setMatchLocationOption(std::uint32_t location) {
    if (selectItemWithRepresentedObject(Number::withInt(location))) return;
    // Kept as it is: widening it to everywhere would change what a replace reaches.
    buildMenu();
    addSeparatorItem();
    addItemWithTitle(FindUITr::tr("Custom"), Number::withInt(location));
    setCurrentIndex(count() - 1);
}

// With nothing selected, or an object that is not a number, the scope falls back to everywhere.
std::int32_t TQMatchLocationPopup::matchLocationOption() const {
    const auto* number = objectCast<const Number>(selectedRepresentedObject().get());
    return number ? static_cast<std::int32_t>(number->intValue()) : kTQMatchLocationEverywhere;
}

// ---- TQFindStripOptionsPopup

TQFindStripOptionsPopup::TQFindStripOptionsPopup(TQFindActionManager* manager, QWidget* parent)
    : QToolButton(parent), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("findOptionsPopup"));
    setPopupMode(QToolButton::InstantPopup);
    setText(FindUITr::tr("Options"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Clicking the button leaves the keyboard focus where it was, for instance in a find field.
    setFocusPolicy(Qt::NoFocus);
    setMenu(menu_);
    setFindActionManager(manager);
}

// The observer's lambda captures this, so it has to be unregistered before the popup goes away.
TQFindStripOptionsPopup::~TQFindStripOptionsPopup() { NotificationCenter::defaultCenter().removeObserver(this); }

// The old registration is removed first, so switching managers or setting the same one twice
// leaves a single observer. Null is allowed: nothing is observed and the menu shows no recent
// searches.
void TQFindStripOptionsPopup::setFindActionManager(TQFindActionManager* manager) {
    NotificationCenter::defaultCenter().removeObserver(this);
    manager_ = manager;
    if (manager_)
        NotificationCenter::defaultCenter().addObserver(this, kTQFindActionManagerRecentFindActionsChanged, nullptr,
                                                        [this](const Notification&) {
                                                            configureMenu();
                                                            adjustMenu();
                                                        });
    configureMenu();
    adjustMenu();
}

// Rebuilding creates fresh actions, enabled and with default titles, so adjustMenu has to follow
// each configureMenu to restore the saved name and the disabled entries.
void TQFindStripOptionsPopup::setHasSaveOptions(bool flag) {
    hasSaveOptions_ = flag;
    configureMenu();
    adjustMenu();
}

// The name shows in the Save entry alone, so the menu is adjusted in place without a rebuild. An
// empty name brings back the plain title and disables the entry.
void TQFindStripOptionsPopup::setSaveFindActionName(const QString& name) {
    saveName_ = name;
    adjustMenu();
}

// Rebuilds the whole menu. clear() deletes the actions the menu owns, and their connections go
// with them, so no QAction pointer may be kept across this call. Each action added below gets
// either the command property or the recent one, and adjustMenu and chooseAction tell them apart
// by which is valid.
void TQFindStripOptionsPopup::configureMenu() {
    menu_->clear();
    const auto addCommand = [this](std::int32_t code, const QString& title) {
        QAction* action = menu_->addAction(title);
        action->setProperty(kCommandProperty, code);
        connect(action, &QAction::triggered, this, [this, action] { chooseAction(action); });
    };
    if (hasSaveOptions_) {
        addCommand(LoadFindAction, FindUITr::tr("Load Find Action"));
        addCommand(SaveFindAction, FindUITr::tr("Save Find Action"));
        addCommand(SaveFindActionAs, FindUITr::tr("Save Find Action As..."));
        menu_->addSeparator();
    }
    menu_->addSection(FindUITr::tr("Recent Searches"))->setEnabled(false);
    const std::vector<QString> recent = manager_ ? manager_->recentFindActions() : std::vector<QString>();
    const auto addRecent = [this](const QString& identifier, const QString& title) {
        // Indented one level under the section.
        QAction* action = menu_->addAction(QStringLiteral("    ") + title);
        action->setProperty(kRecentProperty, identifier);
        connect(action, &QAction::triggered, this, [this, action] { chooseAction(action); });
    };
    // The empty identifier marks this entry as a placeholder, which adjustMenu then disables.
    if (recent.empty()) addRecent(QString(""), FindUITr::tr("No Recent Searches"));
    // Safe with a null manager_, because recent is then empty and the loop body does not run.
    for (const QString& identifier : recent) addRecent(identifier, manager_->recentFindActionNameWithID(identifier));
}

void TQFindStripOptionsPopup::adjustMenu() {
    for (QAction* action : menu_->actions()) {
        if (action->isSeparator()) {
            action->setEnabled(false);
            continue;
        }
        const QVariant command = action->property(kCommandProperty);
        // A recent search has no command property, and an invalid variant converts to 0, so the
        // validity test keeps it from being taken for a command with code 0.
        if (command.isValid() && command.toInt() == SaveFindAction) {
            // With the name Dates the entry reads Save "Dates"; without a name there is no saved
            // action to write over, and the entry is disabled.
            action->setText(saveName_.isEmpty() ? FindUITr::tr("Save Find Action")
                                                : FindUITr::tr("Save \"%1\"").arg(saveName_));
            action->setEnabled(!saveName_.isEmpty());
            continue;
        }
        // Commands lack this property and are enabled; a recent entry is disabled just when its
        // identifier is empty.
        const QVariant recent = action->property(kRecentProperty);
        action->setEnabled(!(recent.isValid() && recent.toString().isEmpty()));
    }
}

// Stores the choice before emitting, since listeners read it from the popup. The identifier is
// cleared first so that a command does not leave the one of an earlier recent search behind. The
// action must not be used after the signal: a listener that changes the recent searches can cause
// a rebuild that deletes it.
void TQFindStripOptionsPopup::chooseAction(QAction* action) {
    if (!action || !action->isEnabled()) return;
    lastRecentID_.clear();
    const QVariant recent = action->property(kRecentProperty);
    if (recent.isValid()) {
        lastAction_ = RecentSearch;
        lastRecentID_ = recent.toString();
    } else {
        lastAction_ = action->property(kCommandProperty).toInt();
    }
    emit optionSelected();
}

// ---- TQFindSetPopup

TQFindSetPopup::TQFindSetPopup(TQFindSetManager& manager, QWidget* parent) : TQPopupButton(parent), manager_(manager) {
    setObjectName(QStringLiteral("findSetPopup"));
    setupMenu();
}

// Reads the sets once; the popup does not observe the manager, so sets added or renamed later
// appear after another call. None is stored as an empty string.
void TQFindSetPopup::setupMenu() {
    removeAllItems();
    addItemWithTitle(FindUITr::tr("None"), String::with(QString("")));
    addSeparatorItem();
    for (const QString& identifier : manager_.allFindSets())
        addItemWithTitle(manager_.findSetNameForIdentifier(identifier), String::with(identifier));
}

// A null identifier is turned into the empty string that None carries. An identifier without an
// entry clears the selection, so no other set is shown in its place.
void TQFindSetPopup::setFindSetID(const QString& identifier) {
    if (!selectItemWithRepresentedObject(String::with(identifier.isNull() ? QString("") : identifier)))
        setCurrentIndex(-1);
}

// None and no selection both give a null string, so callers cannot tell them apart.
QString TQFindSetPopup::findSetID() const {
    const auto* string = objectCast<const String>(selectedRepresentedObject().get());
    if (!string || string->string().isEmpty()) return {};
    return string->string();
}

// ---- TQSaveFindActionPanel

TQSaveFindActionPanel::TQSaveFindActionPanel(TQFindSetManager& sets, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("saveFindActionPanel"));
    setWindowTitle(FindUITr::tr("Save Find Action"));
    setModal(true);
    auto* form = new QFormLayout(this);
    nameField_ = new QLineEdit(this);
    nameField_->setObjectName(QStringLiteral("findActionName"));
    nameField_->setMinimumWidth(260);
    setPopup_ = new TQFindSetPopup(sets, this);
    form->addRow(FindUITr::tr("Name:"), nameField_);
    form->addRow(FindUITr::tr("Find Set:"), setPopup_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    // Fetched before textChanged is connected, because adjust() dereferences save_.
    save_ = buttons->button(QDialogButtonBox::Save);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(nameField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        name_ = text;
        adjust();
    });
    // Runs for changes made in code as well as by the user, so setID_ follows the popup either
    // way.
    connect(setPopup_, &QComboBox::currentIndexChanged, this, [this] { setID_ = setPopup_->findSetID(); });
    save_->setDefault(true);
    adjust();
}

// setText signals only when the text differs, so name_ is also assigned directly.
void TQSaveFindActionPanel::setFindActionName(const QString& name) {
    name_ = name;
    nameField_->setText(name);
}

// Assigned before the popup moves: if its index changes, the slot connected in the constructor
// overwrites setID_ with what the popup then reports.
void TQSaveFindActionPanel::setFindSetID(const QString& identifier) {
    setID_ = identifier;
    setPopup_->setFindSetID(identifier);
}

void TQSaveFindActionPanel::adjust() { save_->setEnabled(!name_.isEmpty()); }

// Blocks in a nested event loop until the dialog closes. The preset name is selected so that
// typing replaces it. The final test keeps an empty name from being reported as accepted, however
// the dialog was accepted. After false, the fields still hold whatever was edited.
bool TQSaveFindActionPanel::run() {
    nameField_->setFocus();
    nameField_->selectAll();
    adjust();
    return exec() == QDialog::Accepted && !name_.isEmpty();
}

// ---- TQFindSetOptionsPopup

TQFindSetOptionsPopup::TQFindSetOptionsPopup(QWidget* parent) : QToolButton(parent), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("findSetOptionsPopup"));
    setPopupMode(QToolButton::InstantPopup);
    setText(FindUITr::tr("Find Set Options"));
    setMenu(menu_);
    const auto add = [this](std::int32_t code, const QString& title) {
        QAction* action = menu_->addAction(title);
        // The code is kept twice: as data for setActionsEnabled, and captured by the lambda for
        // the choice.
        action->setData(code);
        connect(action, &QAction::triggered, this, [this, code] {
            lastAction_ = code;
            emit optionSelected();
        });
    };
    add(DeleteFindSet, FindUITr::tr("Delete Find Set"));
    add(DeleteFindSetAndActions, FindUITr::tr("Delete Find Set and Actions..."));
    add(DuplicateFindSet, FindUITr::tr("Duplicate Find Set"));
    menu_->addSeparator();
    add(ExportFindSet, FindUITr::tr("Export Find Set to file..."));
    add(ImportFindSet, FindUITr::tr("Import Find Set from file..."));
}

// With flag false, import is the one command left enabled. Separators are skipped and keep their
// state.
void TQFindSetOptionsPopup::setActionsEnabled(bool flag) {
    for (QAction* action : menu_->actions())
        if (!action->isSeparator()) action->setEnabled(flag || action->data().toInt() == ImportFindSet);
}

}  // namespace kavrit
