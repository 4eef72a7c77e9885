#pragma once
// The autotitle palette "autotitle": the named structure flows of the front client's setup, a
// separator, then its tag flows; Insert (or a double click) inserts an autotitle of the chosen flow,
// or, with auto-indent on and a structure flow, makes the paragraph a heading of that flow's level.
// Rows used by the selection's autotitles are checked, mixed when there are several. The setups
// popup applies a stored setup; the auto-indent buttons raise, lower, clear or continue the level,
// the one pointing in the paragraph's writing direction indenting. The list row selected for each
// of the last five clients comes back when the client does; clients are held by weak reference,
// so a gone client's row goes with it. Main thread only.
#include "app/palettes/TQSingleSurfacePalette.h"
#include "app/palettes/TQTableView.h"
#include "app/services/TQCommands.h"
#include "app/services/TQFrontClient.h"
#include "app/services/TQNotifyingMenu.h"

#include "model/content/TQAutotitleSetup.h"

#include <QPointer>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QMenu;
class QToolButton;

namespace kavrit {

class TQAutotitleSetupList;

// Bits of autoindentStatus.
inline constexpr std::uint32_t kTQAutoindentRightToLeft = 1;
inline constexpr std::uint32_t kTQAutoindentContinuation = 2;
inline constexpr std::uint32_t kTQAutoindentOwnContinuationIndent = 4;

// Level changes the client applies.
enum class TQAutotitleLevelChange : std::int32_t { increase = 1, decrease = 2, reset = 3, toggleContinuation = 4 };

class TQAutotitlePaletteClient : public TQFrontClient {
public:
    virtual const TQAutotitleSetup* autotitleSetup() = 0;
    // The setup differs from the stored setup of its name.
    virtual bool setupIsModified() = 0;
    virtual bool canEditAutotitleFlows() = 0;
    virtual bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) = 0;
    virtual bool canApplySetups() = 0;
    virtual void editAutotitleFlows() = 0;
    virtual void applySetupWithName(const QString& name) = 0;
    virtual void insertAutomaticNumberForFlow(const Ref<TQAutotitleFlow>& flow) = 0;
    virtual void applyAutotitleLevelManipulation(TQAutotitleLevelChange change) = 0;
    // kTQAutoindent* bits of the paragraph at the selection.
    virtual std::uint32_t autoindentStatus() = 0;
    // The flows of the autotitles in the selection.
    virtual std::vector<TQAutotitleFlowSpec> selectedAutotitleFlows() = 0;
    virtual void applyContinuationOverridesOnSetup() = 0;
    // Makes the paragraph at the selection a heading of the structure level.
    virtual void applyIndentLevel(std::int64_t level) = 0;
};

class TQAutotitlePalette final : public QObject,
                                 public TQSingleSurfacePalette,
                                 public TQTableViewDataSource,
                                 public TQNotifyingMenuClient {
    Q_OBJECT
public:
    // Over the store of named setups.
    explicit TQAutotitlePalette(const TQAutotitleSetupList& setups);
    ~TQAutotitlePalette() override;
    TQAutotitlePalette(const TQAutotitlePalette&) = delete;
    TQAutotitlePalette& operator=(const TQAutotitlePalette&) = delete;
    static TQAutotitlePalette& sharedPalette();

    // ---- front client (not owned; dropped when it goes away)
    void registerFrontClient(TQAutotitlePaletteClient* client);
    void resignFrontClient(TQAutotitlePaletteClient* client);
    // A full refresh for the front client (its setup changed).
    void adjustForClient(TQAutotitlePaletteClient* client);
    // The front client's selection changed: the auto-indent buttons and the rows in use.
    void smallAdjustForClient(TQAutotitlePaletteClient* client);
    TQAutotitlePaletteClient* frontClient() const { return front_.get(); }

    // ---- the rows: a row's flow (null for the separator and past the end) and spec ({-1, -1})
    const TQAutotitleFlow* flowForRow(std::int64_t row, bool* isTag = nullptr) const;
    TQAutotitleFlowSpec specForRow(std::int64_t row) const;

    // ---- actions
    void insertSelectedFlow();
    void editFlows();
    void applyLevelChange(TQAutotitleLevelChange change) {
        if (TQAutotitlePaletteClient* client = frontClient()) client->applyAutotitleLevelManipulation(change);
    }
    // The left and right buttons: the one pointing in the writing direction indents.
    void autoIndentLeft();
    void autoIndentRight();
    // Toggles continuation at once, or, for a paragraph with its own continuation indent, offers
    // saving it to the setup or toggling.
    void autoIndentKeepSameLevel();
    // The Format menu's Auto Indent items.
    void performAutoindentCommand(TQCommandId command);
    void notifyingMenuClientUpdate() override;

    // ---- the palette
    QString paletteIdentification() const override { return QStringLiteral("autotitle"); }
    QString paletteTitle() const override;
    TQInterfaceImage smallIcon() const override;
    TQInterfaceImage normalIcon() const override;
    QWidget* paletteSurface() override;

    TQTableView* flowsList() { return (void)paletteSurface(), list_; }
    QAbstractButton* insertButton() { return (void)paletteSurface(), insert_; }
    QAbstractButton* editFlowsButton() { return (void)paletteSurface(), edit_; }
    QComboBox* setupPopup() { return (void)paletteSurface(), setups_; }
    // Shown while the client's setup has auto-indent on.
    QWidget* autoIndentPane() { return (void)paletteSurface(), pane_; }
    QToolButton* autoIndentLeftButton() { return (void)paletteSurface(), left_; }
    QToolButton* autoIndentRightButton() { return (void)paletteSurface(), right_; }
    QToolButton* autoIndentResetButton() { return (void)paletteSurface(), reset_; }
    QToolButton* autoIndentKeepSameLevelButton() { return (void)paletteSurface(), keep_; }
    // The two-item menu of the keep-same-level button, while it is open.
    QMenu* keepSameLevelMenu() const { return keepMenu_; }
    // Replaced by tests.

    // ---- the list's data source
    std::uint64_t numberOfRowsForTQTableView(TQTableView& view) override;
    TQContextColor colorForRow(std::int64_t row, TQTableView& view) override;
    QString stringForRow(std::int64_t row, TQTableView& view) override;
    TQInterfaceImage imageForRow(std::int64_t row, TQTableView& view) override;
    int cellStateForRow(std::int64_t row, TQTableView& view) override;
    void tableViewDoubleClickInRowIndex(TQTableView&, std::int64_t) override { insertSelectedFlow(); }
    void tableViewWriteToDragPasteboard(TQTableView&, QMimeData&, std::int64_t) override {}
    bool tableViewCanDragItems(TQTableView&) override { return false; }
    void tableViewSelectedRowIndex(TQTableView&, std::int64_t) override { adjustInsertButton(); }
    bool tableViewCanSelectRow(TQTableView&, std::int64_t row) override;
    bool tableViewRowEnabled(TQTableView&, std::int64_t row) override;

    void adjust() override;

signals:
    // Whether the Auto Indent menu is wanted (the front client's setup has auto-indent on): when it
    // changes and before a notifying menu updates.
    void autoindentMenuWanted(bool on);

private:
    struct Row {
        Ref<TQAutotitleFlow> flow;  // null: the separator
        TQAutotitleFlowSpec spec{-1, -1};
    };
    struct RememberedRow {
        TQFrontClient* client = nullptr;
        std::int64_t row = -1;
        QMetaObject::Connection watch;  // of the client's going away
    };
    TQAutotitlePaletteClient* front() const { return front_.get(); }
    bool kindMayBeInserted(bool isTag) const { return isTag ? canInsertTags_ : canInsertStructure_; }
    void buildRows(const TQAutotitleSetup& setup);
    void adjustSelectedFlows(bool reload);
    void adjustSetupPopup();
    void chooseSetup(int index);
    void adjustInsertButton();
    void adjustToAutoindentStatus(std::uint32_t status);
    void setAutoIndentShown(bool shown);
    void storeSelection(std::int64_t row, TQFrontClient* client);
    std::int64_t selectionForClient(const TQFrontClient* client) const;
    void forgetClient(const TQFrontClient* client);

    const TQAutotitleSetupList& setupList_;
    TQWeakFrontClient<TQAutotitlePaletteClient> front_;
    std::vector<Row> rows_;
    std::vector<std::int64_t> rowsInUse_;
    bool canInsertStructure_ = false;
    bool canInsertTags_ = false;
    bool canEdit_ = false;
    bool autoIndent_ = false;
    std::uint32_t autoindentStatus_ = 0;
    std::array<RememberedRow, 5> remembered_{};
    QPointer<QWidget> surface_;
    TQTableView* list_ = nullptr;
    QAbstractButton* insert_ = nullptr;
    QAbstractButton* edit_ = nullptr;
    QComboBox* setups_ = nullptr;
    QWidget* pane_ = nullptr;
    QToolButton* left_ = nullptr;
    QToolButton* right_ = nullptr;
    QToolButton* reset_ = nullptr;
    QToolButton* keep_ = nullptr;
    QPointer<QMenu> keepMenu_;
    bool fillingPopup_ = false;
};

}  // namespace kavrit
