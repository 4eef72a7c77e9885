#pragma once
// The one find sets window: the action library and the user's find sets in the left column, the
// actions of the chosen entry in the middle with the header "n of m selected", the run log on the
// right, the run button and the progress display in the toolbar. The run button runs the selected
// actions, or the whole set (or library) with none selected, on the front client; a second press
// stops the run. While a run is under way the other windows take no input and the client is
// locked; its text comes back as one undoable change. A client that goes away stops the run.
//
// Clients register through TQFindSetClients without making the window. Main thread only.

#include "findsets/TQFindSetRunContext.h"

#include "platform/foundation/NotificationCenter.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMimeData;
class QTemporaryDir;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace kavrit {

class TQFindActionManager;
class TQFindSetManager;
class TQFindSetOptionsPopup;
class TQFindSetProgressDisplay;
class TQStyleSet;
class TQFindAction;
class TQFindActionEditor;

// A document that find sets run on.
class TQFindSetWindowClient {
public:
    virtual ~TQFindSetWindowClient() = default;
    virtual QString findSetClientName() const = 0;
    // Before the run: the pending typing closed, the selection emptied, editing blocked, triggers
    // deferred.
    virtual void willRunFindSet() = 0;
    // After it, stopped or not: the block and the triggers as they were before.
    virtual void didRunFindSet() = 0;
    // The copy of the text the run works on and where its actions' styles resolve.
    virtual TQFindSetRunInput findSetRunInput() = 0;
    virtual TQFindActionStyleScope findSetStyleScope() = 0;
    // A completed run that replaced something: its text as one undoable change.
    virtual void applyFindSetResult(const TQFindSetRunResult& result) = 0;
    // The window that shows the client; its end ends the client.
    virtual QWidget* findSetClientWindow() = 0;
    // Brought to the front with the action in its find strip, as the saved action of that
    // identifier (and set, when not empty).
    virtual void openFindActionInFindStrip(const TQFindAction& action, const QString& actionID,
                                           const QString& setID) = 0;
};

// The questions the window asks; tests replace them.
class TQFindSetWindowQuestions {
public:
    enum class SaveAnswer { Save, DontSave, Cancel };
    virtual ~TQFindSetWindowQuestions() = default;
    // "Save Changes to "<name>"?"
    virtual SaveAnswer askSaveChanges(const QString& actionName, QWidget* window);
    // A warning with "Delete" and "Cancel": true for "Delete".
    virtual bool confirmDelete(const QString& message, const QString& informative, QWidget* window);
    // A warning with "OK".
    virtual void alert(const QString& message, const QString& informative, QWidget* window);
};

// The registered clients, the one whose window was active last first.
class TQFindSetClients {
public:
    static void registerClient(TQFindSetWindowClient* client);
    static void unregisterClient(TQFindSetWindowClient* client);
    static void clientBecameKey(TQFindSetWindowClient* client);
    static TQFindSetWindowClient* frontClient();
    static const std::vector<TQFindSetWindowClient*>& clients();
};

class TQFindSetWindow final : public QMainWindow {
    Q_OBJECT
public:
    enum class LogType : std::uint32_t { Started = 0, Done = 1, Stopped = 2, Action = 3, Missing = 4 };
    struct LogLine {
        LogType type;
        QString name;
        std::uint64_t count;
        QDateTime date;
    };

    TQFindSetWindow(TQFindActionManager& actions, TQFindSetManager& sets, QWidget* parent = nullptr);
    ~TQFindSetWindow() override;
    // Over the shared stores; made on first use.
    static TQFindSetWindow& sharedWindow();
    void showWindow();

    // Row 1 is "All Actions", find sets from row 3.
    QListWidget& setList() const { return *setList_; }
    QListWidget& actionList() const { return *actionList_; }
    QString currentFindSetID() const;
    std::vector<QString> currentFindSetUnfilteredList();
    void selectSetRow(int row);
    QString headerText() const;
    TQFindSetProgressDisplay& progressDisplay() const { return *progressDisplay_; }
    QAction& runAction() const { return *runAction_; }
    const std::vector<LogLine>& logLines() const { return logLines_; }
    bool running() const { return static_cast<bool>(context_); }

    QLineEdit& actionFilterField() const { return *filter_; }
    void setQuestions(std::unique_ptr<TQFindSetWindowQuestions> questions);

    // ---- The action editor
    TQFindActionEditor& actionEditor() const { return *editor_; }
    // Empty while the editor shows the one selected stored action, else "No Action Selected",
    // "Action Not Found" or "Multiple Selection".
    QString editorPlaceholderText() const;
    QPushButton& saveActionButton() const { return *saveAction_; }
    QPushButton& revertActionButton() const { return *revertAction_; }
    QPushButton& openActionButton() const { return *openAction_; }
    QString editedActionName() const;
    bool haveModificationToCurrentAction() const;
    // Loads the one selected stored action into the editor, dropping its edits.
    void adjustToSelectedAction();
    void saveChangesToCurrentAction();
    // The edited action, unsaved edits included, in the front document's find strip.
    void openCurrentActionInDocument();
    // With unsaved edits, the question; false when the move must not go on.
    bool askSaveChangesToCurrentAction();
    // Rows of the middle column: the current entry's actions whose name, comment, find or replace
    // text holds the filter, ignoring case; the mapping gives each row's index in the unfiltered list.
    const std::vector<QString>& actionListItems() const { return actionItems_; }
    const std::vector<std::size_t>& actionListItemsMapping() const { return actionMapping_; }
    void setActionFilter(const QString& filter);

    // The commands of the bottom bar and the set options popup.
    void addFindSet();
    // A new action ("untitled Find Action"), or a copy of the given one named "<name> copy", stored
    // and, in a find set, appended to it; its row is selected and its name edited.
    void addFindAction(const TQFindAction* action = nullptr, const QString& originalName = {});
    void duplicateSelectedAction();
    // In the library the actions go from the store after a question; in a set only the set's entries
    // go. Beeps with nothing selected.
    void deleteSelectedActions();
    void duplicateSelectedSet();
    void deleteSelectedFindSet(bool deleteActions);
    // The current set with its stored actions as a packed find set file; a set without one alerts
    // "Find Set empty", a failed write alerts and keeps the file that was there.
    bool exportCurrentFindSetToFile(const QString& path);
    // Each readable ".pfs" file with at least one action becomes a set named after the file (made
    // unique), stored from the index on (none: at the end); the last one is selected. Answers how
    // many were stored.
    int importFindSetsFromFiles(const QStringList& paths, std::optional<std::size_t> index = std::nullopt);
    // A new set "untitled Find Set" of the actions at the place in the list (none: at the end),
    // selected with its name edited.
    void addFindSetWithActions(std::vector<QString> actionIDs, std::optional<std::size_t> index = std::nullopt);

    // ---- Drag and drop. Drags carry the window's token; another window's are refused.
    static inline const QString kSetRowDragType = QStringLiteral("application/x-kavrit-find-set-row");
    static inline const QString kActionIDsDragType = QStringLiteral("application/x-kavrit-find-action-ids");
    // One find set row: its identifier, and the set packed as "NAME.pfs" in a folder of the
    // window's, offered as a file (none when no listed action is stored). Null for other rows.
    QMimeData* mimeDataForSetRow(int row);
    // The identifiers of the rows, in row order.
    QMimeData* mimeDataForActionRows(std::vector<int> rows) const;
    // What a drop at the row (between rows, or onto it) would do; Qt::IgnoreAction when refused:
    // ".pfs" files imported, a set moved or a new set of the actions between sets; actions added to
    // a set dropped onto that is not the current entry.
    Qt::DropAction setListDropAction(const QMimeData* data, int row, bool onto) const;
    bool dropOnSetList(const QMimeData* data, int row, bool onto);
    // Actions reordered in the shown set, between rows only, without a filter.
    Qt::DropAction actionListDropAction(const QMimeData* data, int row, bool onto) const;
    bool dropOnActionList(const QMimeData* data, int row, bool onto);

    // Starts a run, or stops the one under way.
    void playCurrentSetOrActions();
    void clearLog();
    // Caption, header and run button from the lists and the front client.
    void adjustControlView();

    // Where a divider proposed at `proposed` goes: within 10 of `best` it snaps there; never below
    // 150, nor so far that the rest is narrower than `restMinimum` plus the handle.
    static int constrainSplitPosition(int proposed, int best, int total, int restMinimum, int handle);

signals:
    // A queued save question was answered.
    void selectionValidated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInterface();
    void askDeleteSelectedSet();
    void selectActionRow(int row);
    void constrainSplitter(QSplitter* split, int restMinimum, int best);
    int optimalSetListWidth() const;
    int optimalActionListWidth() const;
    bool actionPassesFilter(const QString& identifier) const;
    void adjustActionOptions();
    std::vector<QString> selectedIdentifiers() const;
    void selectIdentifiers(const std::vector<QString>& identifiers);
    void actionSelectionChanged();
    void setRowChanged();
    void refreshSetList();
    void reloadActionList();
    // A stored action or set changed, here or elsewhere: the names and the current list follow.
    void findActionChanged();
    void findSetChanged(const QString& identifier);
    void setOptionChosen();
    void addLogLine(LogType type, const QString& name, std::uint64_t count);
    void finishRun(const TQFindSetRunResult& result);
    void blockOtherWindows(bool block);
    QString actionDisplayName(const QString& identifier);

    TQFindActionManager& actions_;
    TQFindSetManager& sets_;
    QListWidget* setList_ = nullptr;
    QListWidget* actionList_ = nullptr;
    QLabel* header_ = nullptr;
    QTableWidget* log_ = nullptr;
    QToolButton* setAddButton_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QToolButton* actionAddButton_ = nullptr;
    QToolButton* actionDuplicateButton_ = nullptr;
    QSplitter* split_ = nullptr;
    TQFindActionEditor* editor_ = nullptr;
    QStackedWidget* editorStack_ = nullptr;
    QLabel* placeholder_ = nullptr;
    QLabel* actionName_ = nullptr;
    QPushButton* saveAction_ = nullptr;
    QPushButton* revertAction_ = nullptr;
    QPushButton* openAction_ = nullptr;
    std::unique_ptr<TQFindSetWindowQuestions> questions_;
    // The selection the editor shows, and the entry; a move away asks first.
    std::vector<QString> shownSelection_;
    int shownSetRow_ = 1;
    bool validating_ = false;
    QString actionFilter_;
    std::vector<std::size_t> actionMapping_;
    TQFindSetOptionsPopup* setOptions_ = nullptr;
    TQFindSetProgressDisplay* progressDisplay_ = nullptr;
    QAction* runAction_ = nullptr;
    std::vector<QString> actionItems_;
    std::vector<LogLine> logLines_;
    bool refreshing_ = false;

    // The run under way and its client.
    TQFindSetRunContext* context_ = nullptr;
    TQFindSetWindowClient* runClient_ = nullptr;
    QPointer<QWidget> runClientWindow_;
    ObserverToken observers_;
    // What a drag names: this window's token, the identifiers carried.
    QString dragToken_;
    std::unique_ptr<QTemporaryDir> dragFolder_;
    std::optional<std::vector<QString>> draggedActions(const QMimeData* data) const;
    QString draggedSet(const QMimeData* data) const;
    static QStringList packedFindSetFiles(const QMimeData* data);
};

}  // namespace kavrit
