#pragma once
// The style-sets editor window over a TQStyleSetsSession: the list of the session's sets (the
// global copies, then the documents' own, marked), the current set's name, its lock and its
// message, the set commands (add, duplicate, delete, make global) and Save and Cancel. A locked
// current set disables add, duplicate and delete. Closing the window other than by Save or Cancel
// is Cancel, asked first when something changed. The session starts with the window and ends
// with it, so the managers never stay blocked. Main thread only.

#include "app/styleui/TQStyleSetsSession.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kavrit {

class TQStyleSetsEditorWindow final : public QDialog {
    Q_OBJECT
public:
    // document: the front document whose set is selected, or null from the application.
    TQStyleSetsEditorWindow(TQStyleSetManager& manager, TQStyleSetManagerClient* document, QWidget* parent = nullptr);
    ~TQStyleSetsEditorWindow() override;

    TQStyleSetsSession& session() { return session_; }
    // Asked before a close drops changes; true drops them. Unset: a question box.
    std::function<bool()> confirmDiscardChanges;
    bool hasChanges() const { return changed_; }

    QListWidget& setList() const { return *list_; }
    QLineEdit& nameField() const { return *name_; }
    QCheckBox& lockBox() const { return *locked_; }
    QLabel& messageField() const { return *message_; }
    QPushButton& addButton() const { return *add_; }
    QPushButton& duplicateButton() const { return *duplicate_; }
    QPushButton& deleteButton() const { return *delete_; }
    QPushButton& makeGlobalButton() const { return *makeGlobal_; }
    QPushButton& saveButton() const { return *save_; }
    QPushButton& cancelButton() const { return *cancel_; }

    void saveSession();
    void cancelSession();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void reload();
    void validate();
    void runCommand(const std::function<void()>& command);
    void renameFromField();

    TQStyleSetsSession session_;
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QCheckBox* locked_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* duplicate_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* makeGlobal_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QString renameProblem_;
    bool changed_ = false;
    bool reloading_ = false;
};

}  // namespace kavrit
