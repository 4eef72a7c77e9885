#pragma once
// The small controls of the find strip and the find set lists:
// - TQMatchLocationPopup: the scope of a search ("Everywhere", "Selection", one part). A location
//   the menu lacks (several parts, as stored actions may hold) is kept and shown as "Custom".
// - TQFindStripOptionsPopup: a pull-down of the recent searches, newest first, and with save
//   options "Load Find Action", the save entry (`Save "name"` for a saved action shown, else the
//   disabled "Save Find Action") and "Save Find Action As..."; it follows the store's recent
//   searches and reports a choice by optionSelected() with the command kept in lastActionType().
// - TQFindSetPopup: "None", a separator and the stored find sets by name.
// - TQSaveFindActionPanel: the modal dialog asking a saved action's name and its find set; Save
//   only with a name.
// - TQFindSetOptionsPopup: the commands on the find sets (delete, duplicate, export, import); with
//   the actions disabled only the import can be chosen.
// Main thread only.

#include "app/services/TQPopupButton.h"

#include <QDialog>
#include <QToolButton>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace kavrit {

class TQFindActionManager;
class TQFindSetManager;

class TQMatchLocationPopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQMatchLocationPopup(QWidget* parent = nullptr);
    // Selects the location's item; a location without one gets the "Custom" item, holding it.
    void setMatchLocationOption(std::uint32_t location);
    // The selected item's location; 255 when nothing is selected.
    std::int32_t matchLocationOption() const;

private:
    void buildMenu();
};

class TQFindStripOptionsPopup final : public QToolButton {
    Q_OBJECT
public:
    enum Command { LoadFindAction = 0, SaveFindAction = 1, SaveFindActionAs = 2, RecentSearch = 3 };

    // Lists the recent searches of the store (not owned); none without one.
    explicit TQFindStripOptionsPopup(TQFindActionManager* manager, QWidget* parent = nullptr);
    ~TQFindStripOptionsPopup() override;
    void setFindActionManager(TQFindActionManager* manager);

    void setHasSaveOptions(bool flag);
    bool hasSaveOptions() const { return hasSaveOptions_; }
    // The name of the saved action the strip shows, or empty: names and enables the save entry.
    void setSaveFindActionName(const QString& name);
    std::int32_t lastActionType() const { return lastAction_; }
    const QString& lastSelectedRecentFindActionID() const { return lastRecentID_; }
    QMenu& optionsMenu() const { return *menu_; }
    // Chooses the item as a click would (disabled items do nothing).
    void chooseAction(QAction* action);

signals:
    void optionSelected();

private:
    void configureMenu();
    void adjustMenu();

    TQFindActionManager* manager_ = nullptr;
    QMenu* menu_ = nullptr;
    bool hasSaveOptions_ = false;
    QString saveName_;
    std::int32_t lastAction_ = -1;
    QString lastRecentID_;
};

class TQFindSetPopup final : public TQPopupButton {
    Q_OBJECT
public:
    // Lists the sets of the store (not owned).
    explicit TQFindSetPopup(TQFindSetManager& manager, QWidget* parent = nullptr);
    void setupMenu();
    // Null or empty selects "None"; an identifier no item has leaves none selected.
    void setFindSetID(const QString& identifier);
    // Null for "None".
    QString findSetID() const;

private:
    TQFindSetManager& manager_;
};

class TQSaveFindActionPanel final : public QDialog {
    Q_OBJECT
public:
    explicit TQSaveFindActionPanel(TQFindSetManager& sets, QWidget* parent = nullptr);
    void setFindActionName(const QString& name);
    void setFindSetID(const QString& identifier);
    const QString& findActionName() const { return name_; }
    const QString& findSetID() const { return setID_; }
    // Modal; true when the user saved.
    bool run();

    QLineEdit& nameField() const { return *nameField_; }
    TQFindSetPopup& findSetPopup() const { return *setPopup_; }
    QPushButton& saveButton() const { return *save_; }

private:
    void adjust();

    QString name_;
    QString setID_;
    QLineEdit* nameField_ = nullptr;
    TQFindSetPopup* setPopup_ = nullptr;
    QPushButton* save_ = nullptr;
};

class TQFindSetOptionsPopup final : public QToolButton {
    Q_OBJECT
public:
    enum Command {
        DeleteFindSet = 0,
        DeleteFindSetAndActions = 1,
        DuplicateFindSet = 2,
        ExportFindSet = 3,
        ImportFindSet = 4,
    };
    explicit TQFindSetOptionsPopup(QWidget* parent = nullptr);
    std::int32_t lastActionType() const { return lastAction_; }
    void setActionsEnabled(bool flag);
    QMenu& optionsMenu() const { return *menu_; }

signals:
    // Once a choice.
    void optionSelected();

private:
    QMenu* menu_ = nullptr;
    std::int32_t lastAction_ = -1;
};

}  // namespace kavrit
