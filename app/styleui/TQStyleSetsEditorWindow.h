#pragma once
// The style-sets editor window over a TQStyleSetsSession: the list of the session's sets (the
// global copies, then the documents' own, marked), the current set's name, its lock and its
// message, the set commands (add, duplicate, delete, make global) and Save and Cancel. A locked
// current set disables add, duplicate and delete. Closing the window other than by Save or Cancel
// is Cancel, asked first when something changed. The session starts with the window and ends
// with it, so the managers never stay blocked.
//
// The current set's styles: one table a kind (character and paragraph with their shortcut key,
// Ctrl+1 to 9 and 0, Ctrl+Alt+1 to 7, 9 and 0), names edited in place unless the set is locked,
// and Add, Duplicate, Delete and Edit for the shown kind (a double click edits). Edit runs the
// kind's modal editor on the copy's style, the window its owner: it steps to the previous or next
// style of the kind, asking first whether to save pending changes.
//
// A style row drags, one at a time: into a gap of its own table, which moves it there, or onto
// another global set that is not locked, which adds a duplicate of it there (with the styles it
// refers to that the set lacks). The drag data ("TQ…StyleDragData" a kind) names this window's
// session and the row; data of another session or a row outside the table is refused. Main
// thread only.

#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/TQStyleSetsSession.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace kavrit {

class TQStyleSetsEditorWindow final : public QDialog, public TQStyleEditorOwner {
    Q_OBJECT
public:
    enum class SaveChangesAnswer { save, dontSave, cancel };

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

    // ---- The style tables, in the order of kTQAllStyleKinds
    QTabWidget& styleTabs() const { return *styleTabs_; }
    QTableWidget& styleTable(TQStyleKind kind) const { return *styleTables_[std::size_t(kind)]; }
    TQStyleKind shownStyleKind() const;
    void showStyleKind(TQStyleKind kind);
    QPushButton& addStyleButton() const { return *addStyle_; }
    QPushButton& duplicateStyleButton() const { return *duplicateStyle_; }
    QPushButton& deleteStyleButton() const { return *deleteStyle_; }
    QPushButton& editStyleButton() const { return *editStyle_; }
    void addStyle(TQStyleKind kind);
    void duplicateStyle(TQStyleKind kind);
    void deleteStyle(TQStyleKind kind);
    // Runs the modal editor of the selected style; nothing without a current set or a row.
    void editStyle(TQStyleKind kind);
    // Makes the editors; unset: the program's (TQMakeStyleEditor).
    std::function<std::shared_ptr<TQStyleEditorFrame>(const TQStyleEditorRequest&)> editorFactory;
    // Asked before an editor with changes steps to another style; unset: a question box.
    std::function<SaveChangesAnswer(TQStyleEditorFrame& editor)> askSaveChanges;
    // ---- Drags: the data of a style row, and the drops the tables take (false: refused)
    QMimeData* styleDragData(TQStyleKind kind, int row) const;
    // The kind and row the data names when it is this session's; none otherwise.
    std::optional<std::pair<TQStyleKind, int>> draggedStyle(const QMimeData& data) const;
    bool canDropOnSetRow(const QMimeData& data, int setRow) const;
    bool dropOnSetRow(const QMimeData& data, int setRow);
    bool canDropInStyleTable(TQStyleKind kind, const QMimeData& data) const;
    // dropRow: the gap before that row.
    bool dropInStyleTable(TQStyleKind kind, const QMimeData& data, int dropRow);
    // The editors running now (one while a modal run lasts).
    std::size_t openEditorCount() const { return editors_.size(); }

    // ---- TQStyleEditorOwner
    void styleEditorDidModifyStyle(TQStyleEditor& editor, bool modified) override;
    void styleEditorJumpToAdjacentStyle(TQStyleEditor& editor, bool next) override;
    bool styleEditorCanJumpToAdjacentStyle(TQStyleEditor& editor, bool next) override;
    bool styleEditorShouldSupportJumpToAdjacentStyle(TQStyleEditor&) override { return true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void reload();
    void validate();
    void runCommand(const std::function<void()>& command);
    void renameFromField();
    void reloadStyleTables();
    void reloadStyleTable(TQStyleKind kind, int selectRow);
    void styleCellEdited(TQStyleKind kind, QTableWidgetItem& item);
    void validateStyleButtons();
    TQStyleEditorFrame* editorOf(const TQStyleEditor& editor) const;
    Ref<TQStyle> adjacentStyle(const TQStyleEditor& editor, bool next) const;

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
    QTabWidget* styleTabs_ = nullptr;
    std::array<QTableWidget*, kTQStyleKindCount> styleTables_{};
    QPushButton* addStyle_ = nullptr;
    QPushButton* duplicateStyle_ = nullptr;
    QPushButton* deleteStyle_ = nullptr;
    QPushButton* editStyle_ = nullptr;
    std::vector<std::shared_ptr<TQStyleEditorFrame>> editors_;
    // Names this window's drags.
    quint64 dragToken_ = 0;
    QString renameProblem_;
    bool changed_ = false;
    bool reloading_ = false;
};

}  // namespace kavrit
