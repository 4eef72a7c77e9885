/*
 * Lists the front client's autotitle flows and turns the user's choices into calls on that client.
 * Nearly everything passes through adjust(), which rebuilds the rows from the client's setup, then
 * the rows in use, the permissions and, once paletteSurface() has made them, the widgets. The
 * state is kept up before a surface exists, so code that touches widgets first tests that they are
 * there. Actions go by what the last refresh cached, such as the permissions and the auto-indent
 * bits, so a client has to report its changes through adjustForClient() or smallAdjustForClient().
 */
#include "app/autotitleui/TQAutotitlePalette.h"

#include "app/autotitleui/AutotitleUITr.h"
#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/palettes/TQListPaletteSurface.h"
#include "app/services/TQInterfaceImage.h"

#include "base/TQValueTypes.h"
#include "model/content/TQAutotitleFlow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kavrit {

namespace {

constexpr const char* kImageProperty = "kavritImageName";

// The name is recorded before the lookup, so the property tells which image was wanted even when
// no pixels are found; the icon is then left as it was.
void setButtonImage(QToolButton& button, const QString& name) {
    button.setProperty(kImageProperty, name);
    const TQInterfaceImage image = TQInterfaceImage::named(name);
    // Picks the pixels for the button's screen scale, so the icon is asked for anew at each call.
    if (const QImage* pixels = image.bestRepresentation(button.devicePixelRatioF()))
        button.setIcon(QIcon(QPixmap::fromImage(*pixels)));
}

}  // namespace

TQAutotitlePalette::TQAutotitlePalette(const TQAutotitleSetupList& setups) : setupList_(setups) {
    connect(&front_, &TQWeakFrontClientHolder::gone, this, [this](TQFrontClient* gone) {
        // Nothing is remembered for a client that is going: it watches no more.
        forgetClient(gone);
        adjust();
    });
    TQNotifyingMenu::addClient(this);
    // The popup lists the stored names, so a change in the store needs a refresh even when the
    // front client is the same.
    connect(&setupList_, &TQAutotitleSetupList::setupsChanged, this, [this] { adjust(); });
}

TQAutotitlePalette::~TQAutotitlePalette() {
    TQNotifyingMenu::removeClient(this);
    // A surface with a parent is deleted by that parent; only a parentless one is deleted here.
    // The QPointer reads as null if the surface was already destroyed.
    if (surface_ && !surface_->parent()) delete surface_.data();
}

TQAutotitlePalette& TQAutotitlePalette::sharedPalette() {
    // Allocated once and never deleted, so the destructor, which deletes a widget, doesn't run
    // during static destruction, when the QApplication may be gone.
    static auto* shared = new TQAutotitlePalette(TQAutotitleSetupList::sharedList());
    return *shared;
}

QString TQAutotitlePalette::paletteTitle() const { return AutotitleUITr::tr("Auto-Title"); }
TQInterfaceImage TQAutotitlePalette::smallIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_autotitles_24"));
}
TQInterfaceImage TQAutotitlePalette::normalIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_autotitles_32"));
}

// ---- front client and the rows remembered for clients

void TQAutotitlePalette::registerFrontClient(TQAutotitlePaletteClient* client) {
    // Registering the same client again changes nothing, so the list keeps its selection.
    if (client == front()) return;
    // The leaving client's row has to be stored before front_ changes and adjust() rebuilds the
    // list for the new one. Without a surface there is no list, and -1, no row, is stored.
    if (front()) storeSelection(list_ ? list_->selectedRow() : -1, front());
    front_.reset(client);
    adjust();
    // Looked up after adjust(), because the row number only has a meaning among the new client's
    // rows. For a null or unknown client this is -1 and nothing is selected.
    const std::int64_t row = selectionForClient(front());
    if (list_ && row >= 0 && list_->setSelectedRow(row, false)) {
        list_->scrollToShowSelection();
        // adjust() judged the Insert button before this row was selected, so it is judged again.
        adjustInsertButton();
    }
}

void TQAutotitlePalette::resignFrontClient(TQAutotitlePaletteClient* client) {
    // A client that is no longer in front may resign late without pushing out the one that took
    // its place.
    if (!client || client != front()) return;
    registerFrontClient(nullptr);
}

void TQAutotitlePalette::adjustForClient(TQAutotitlePaletteClient* client) {
    if (client && client == front()) adjust();
}

// The light refresh: it leaves the rows, the permissions and the setups popup as they are, so it
// is not enough after a change of setup.
void TQAutotitlePalette::smallAdjustForClient(TQAutotitlePaletteClient* client) {
    if (!client || client != front()) return;
    if (autoIndent_) {
        // The bits are asked for only while auto-indent is on, and the buttons are redone only
        // when the bits differ from the cached ones.
        const std::uint32_t status = front()->autoindentStatus();
        if (status != autoindentStatus_) adjustToAutoindentStatus(status);
    }
    adjustSelectedFlows(true);
}

// Looks for the client's own entry, then for the first free one, and gives up another client's
// entry only when all five are taken. An entry that is found again is updated in place and does
// not move to the end.
void TQAutotitlePalette::storeSelection(std::int64_t row, TQFrontClient* client) {
    if (!client) return;
    auto entry = std::find_if(remembered_.begin(), remembered_.end(),
                              [client](const RememberedRow& e) { return e.client == client; });
    if (entry == remembered_.end())
        entry = std::find_if(remembered_.begin(), remembered_.end(), [](const RememberedRow& e) { return !e.client; });
    if (entry == remembered_.end()) {
        // The oldest goes; the others move up one.
        disconnect(remembered_.front().watch);
        // With A B C D E stored, a row for F gives B C D E A after the rotation; the last slot,
        // still A's, is then cleared and becomes F's.
        std::rotate(remembered_.begin(), remembered_.begin() + 1, remembered_.end());
        entry = remembered_.end() - 1;
        *entry = {};
    }
    // Only an entry that was free gets a watch. The client's own entry already has one, and
    // connecting again would lose the handle of the first.
    if (!entry->client)
        entry->watch = connect(client->lifetime(), &TQFrontClientLifetime::gone, this,
                               [this](TQFrontClient* gone) { forgetClient(gone); });
    entry->client = client;
    entry->row = row;
}

// The result -1 covers both a client that is not remembered and one that had no row selected.
std::int64_t TQAutotitlePalette::selectionForClient(const TQFrontClient* client) const {
    if (!client) return -1;
    for (const RememberedRow& entry : remembered_)
        if (entry.client == client) return entry.row;
    return -1;
}

void TQAutotitlePalette::forgetClient(const TQFrontClient* client) {
    for (RememberedRow& entry : remembered_)
        if (entry.client == client) {
            // Clearing the entry would drop the handle but leave the connection alive, so it is
            // disconnected first.
            disconnect(entry.watch);
            entry = {};
        }
}

// ---- the rows

void TQAutotitlePalette::buildRows(const TQAutotitleSetup& setup) {
    // Structure flows without a name get no row, so a row number is not a level. Flows "Chapter",
    // "" and "Section" take rows 0 and 1, the separator row 2, and the first tag flow row 3. The
    // spec kept in the row is what tells the level.
    for (const Ref<TQAutotitleFlow>& flow : setup.structureFlows())
        if (flow && !flow->name().isEmpty()) rows_.push_back({flow, setup.specForAutotitleFlow(flow.get())});
    // The separator is a row with a null flow; it is added even when one of the two groups is
    // empty.
    rows_.push_back({});
    for (const Ref<TQAutotitleFlow>& flow : setup.tagFlows())
        if (flow) rows_.push_back({flow, setup.specForAutotitleFlow(flow.get())});
}

const TQAutotitleFlow* TQAutotitlePalette::flowForRow(std::int64_t row, bool* isTag) const {
    // Set before the checks, so that the caller reads false, not an old value, when no flow is
    // returned.
    if (isTag) *isTag = false;
    if (!front() || row < 0 || row >= std::int64_t(rows_.size()) || !rows_[row].flow) return nullptr;
    // An index above 0 marks a tag flow; a structure flow has index 0. adjust() asks for its
    // permissions with specs of the same form.
    if (isTag) *isTag = rows_[row].spec.index > 0;
    return rows_[row].flow.get();
}

TQAutotitleFlowSpec TQAutotitlePalette::specForRow(std::int64_t row) const {
    if (!flowForRow(row)) return {-1, -1};
    return rows_[row].spec;
}

// Turns the specs of the selected autotitles into row numbers without repeats. Two autotitles at
// {0, 0} and one at {1, 0} give two rows, not three, which matters because cellStateForRow() tells
// checked from mixed by the count.
void TQAutotitlePalette::adjustSelectedFlows(bool reload) {
    rowsInUse_.clear();
    if (front())
        for (const TQAutotitleFlowSpec spec : front()->selectedAutotitleFlows()) {
            const auto row = std::find_if(rows_.begin(), rows_.end(), [spec](const Row& r) {
                return r.flow && r.spec.level == spec.level && r.spec.index == spec.index;
            });
            const std::int64_t index = row - rows_.begin();
            // A spec may have no row, as when its flow is nameless; it is then left out.
            if (row != rows_.end() && std::find(rowsInUse_.begin(), rowsInUse_.end(), index) == rowsInUse_.end())
                rowsInUse_.push_back(index);
        }
    // adjust() passes false because it reloads the list itself, after setting whether it is
    // enabled.
    if (reload && list_) list_->reloadData();
}

std::uint64_t TQAutotitlePalette::numberOfRowsForTQTableView(TQTableView&) { return front() ? rows_.size() : 0; }

TQContextColor TQAutotitlePalette::colorForRow(std::int64_t row, TQTableView&) {
    bool isTag = false;
    // The same blue as the setup editor gives to tag flows. Other rows return a default-made
    // colour.
    if (flowForRow(row, &isTag) && isTag) return {0.1, 0.2, 0.8, 1};
    return {};
}

QString TQAutotitlePalette::stringForRow(std::int64_t row, TQTableView&) {
    const TQAutotitleFlow* flow = flowForRow(row);
    return flow ? flow->name() : QString();
}

TQInterfaceImage TQAutotitlePalette::imageForRow(std::int64_t row, TQTableView&) {
    bool isTag = false;
    if (!flowForRow(row, &isTag)) return {};
    return TQInterfaceImage::named(isTag ? QStringLiteral("autotitle_palette_table_icon_tag")
                                         : QStringLiteral("autotitle_palette_table_icon_structure"));
}

// With only row 2 in use the answer is 1 for row 2; with rows 0 and 2 in use it is -1 for both.
// Rows not in use give 0.
int TQAutotitlePalette::cellStateForRow(std::int64_t row, TQTableView&) {
    if (std::find(rowsInUse_.begin(), rowsInUse_.end(), row) == rowsInUse_.end()) return 0;
    return rowsInUse_.size() == 1 ? 1 : -1;
}

// Selecting asks less than enabling: a flow whose kind can't be inserted may still be selected,
// and only a row without a flow is refused.
bool TQAutotitlePalette::tableViewCanSelectRow(TQTableView&, std::int64_t row) { return flowForRow(row) != nullptr; }

bool TQAutotitlePalette::tableViewRowEnabled(TQTableView&, std::int64_t row) {
    bool isTag = false;
    return flowForRow(row, &isTag) && kindMayBeInserted(isTag);
}

// ---- the surface

QWidget* TQAutotitlePalette::paletteSurface() {
    // Built on the first call and reused. As surface_ is a QPointer, a surface that was destroyed
    // elsewhere is built again.
    if (surface_) return surface_;
    // Above the list: the setups popup, then the auto-indent buttons.
    const auto above = [this](QWidget& surface, QVBoxLayout& column) {
        setups_ = new QComboBox(&surface);
        setups_->setObjectName(QStringLiteral("setupPopup"));
        column.addWidget(setups_);
        // The activated signal comes from the user's choice and not from setCurrentIndex(), so
        // filling the popup does not apply a setup. With the surface as context the connection
        // ends when the surface does.
        QObject::connect(setups_, &QComboBox::activated, &surface, [this](int index) { chooseSetup(index); });

        pane_ = new QWidget(&surface);
        pane_->setObjectName(QStringLiteral("autoIndentPane"));
        auto* paneRow = new QHBoxLayout(pane_);
        paneRow->setContentsMargins(0, 0, 0, 0);
        const auto tool = [&](const char* name, auto action) {
            auto* button = new QToolButton(pane_);
            button->setObjectName(QString::fromLatin1(name));
            paneRow->addWidget(button);
            QObject::connect(button, &QAbstractButton::clicked, &surface, action);
            return button;
        };
        // Left and right go through methods that look at the writing direction, since the same
        // button indents in one direction and outdents in the other.
        left_ = tool("autoIndentLeft", [this] { autoIndentLeft(); });
        right_ = tool("autoIndentRight", [this] { autoIndentRight(); });
        reset_ = tool("autoIndentReset", [this] { applyLevelChange(TQAutotitleLevelChange::reset); });
        keep_ = tool("autoIndentKeepSameLevel", [this] { autoIndentKeepSameLevel(); });
        paneRow->addStretch();
        column.addWidget(pane_);
        // Hidden until adjust() finds a setup with auto-indent on.
        pane_->hide();
    };
    const TQListPaletteSurface made = TQMakeListPaletteSurface(
        *this, {.listObjectName = "listView",
                .leading = {{"editFlowsButton", AutotitleUITr::tr("Edit..."), [this] { editFlows(); }}},
                .trailing = {{"insertButton", AutotitleUITr::tr("Insert"), [this] { insertSelectedFlow(); }}},
                .above = above});
    // The pointers have to be in place before adjust() below, which takes a non-null surface_ as
    // the sign that the widgets exist.
    list_ = made.list;
    edit_ = made.leading[0];
    insert_ = made.trailing[0];
    surface_ = made.surface;
    adjust();
    return surface_;
}

void TQAutotitlePalette::setAutoIndentShown(bool shown) {
    // The menu follows at once, so that the level keys act before the menu was ever opened.
    if (std::exchange(autoIndent_, shown) != shown) emit autoindentMenuWanted(shown);
    // Done even when the value is unchanged: auto-indent may have been switched on before the pane
    // was built, and the pane starts hidden.
    if (pane_) pane_->setVisible(shown);
}

void TQAutotitlePalette::adjust() {
    // Cleared before anything else, so that the early return below leaves no rows of the client
    // before.
    rows_.clear();
    rowsInUse_.clear();
    const TQAutotitleSetup* setup = front() ? front()->autotitleSetup() : nullptr;
    // A client without a setup is treated like no client: there are no rows, and nothing can be
    // inserted or edited.
    if (!front() || !setup) {
        canInsertStructure_ = canInsertTags_ = canEdit_ = false;
        setAutoIndentShown(false);
        if (!surface_) return;
        // The popup is still filled here, because a client without a setup may allow a stored one
        // to be applied.
        adjustSetupPopup();
        insert_->setEnabled(false);
        edit_->setEnabled(false);
        list_->setEnabled(false);
        list_->reloadData();
        return;
    }
    setAutoIndentShown(setup->autoIndent());
    buildRows(*setup);
    // Each kind is asked about once, with {0, 0} for structure and {0, 1} for tags, and the answer
    // then holds for every row of that kind until the next full refresh.
    canInsertStructure_ = front()->canInsertAutotitleWithSpec({0, 0});
    canInsertTags_ = front()->canInsertAutotitleWithSpec({0, 1});
    canEdit_ = front()->canEditAutotitleFlows();
    adjustSelectedFlows(false);
    if (!surface_) return;
    adjustSetupPopup();
    list_->setEnabled(paletteEnabled());
    list_->reloadData();
    // Comes after the permissions and the rows are set, since both decide whether the button is
    // enabled.
    adjustInsertButton();
    edit_->setEnabled(canEdit_ && paletteEnabled());
    if (autoIndent_) adjustToAutoindentStatus(front()->autoindentStatus());
}

void TQAutotitlePalette::adjustInsertButton() {
    // Before the surface is built there is neither a button nor a list. Both are set together, so
    // testing the button is enough for list_ below.
    if (!insert_) return;
    bool isTag = false;
    const std::int64_t row = list_->selectedRow();
    insert_->setEnabled(row >= 0 && flowForRow(row, &isTag) && paletteEnabled() && kindMayBeInserted(isTag));
}

void TQAutotitlePalette::adjustSetupPopup() {
    // While this is set chooseSetup() does nothing. The former value is put back at the end, so a
    // nested fill does not lift the guard of the outer one.
    const bool wasFilling = std::exchange(fillingPopup_, true);
    setups_->clear();
    // The name is stored as the item's data as well, and chooseSetup() reads that. The extra item
    // added below has no data, so choosing it applies nothing.
    for (const QString& name : setupList_.setupNamesArray()) setups_->addItem(name, name);
    if (front() && front()->canApplySetups()) {
        setups_->setEnabled(true);
        const TQAutotitleSetup* setup = front()->autotitleSetup();
        const QString name = setup ? setup->name() : QString();
        const int stored = setups_->findData(name);
        // With A and B stored, an unmodified B selects index 1. A modified B adds a separator at 2
        // and "B (Modified)" at 3 and selects 3; a setup C that isn't stored gets "C (From
        // document)" there.
        if (stored >= 0 && !front()->setupIsModified()) {
            setups_->setCurrentIndex(stored);
        } else {
            setups_->insertSeparator(setups_->count());
            setups_->addItem(stored >= 0 ? AutotitleUITr::tr("%1 (Modified)").arg(name)
                                         : AutotitleUITr::tr("%1 (From document)").arg(name));
            setups_->setCurrentIndex(setups_->count() - 1);
        }
    } else {
        // The first stored name shows in the disabled popup; it is not the client's setup.
        setups_->setCurrentIndex(0);
        setups_->setEnabled(false);
    }
    fillingPopup_ = wasFilling;
}

void TQAutotitlePalette::chooseSetup(int index) {
    if (fillingPopup_) return;
    const QString name = setups_->itemData(index).toString();
    if (front() && !name.isEmpty()) front()->applySetupWithName(name);
    // Run whether or not a name was applied, so the popup goes back to what the client really has.
    adjust();
}

// ---- actions

void TQAutotitlePalette::insertSelectedFlow() {
    if (!front() || !list_) return;
    const std::int64_t row = list_->selectedRow();
    if (row < 0) return;
    bool isTag = false;
    const TQAutotitleFlow* flow = flowForRow(row, &isTag);
    // Decided before the permission is looked at: with auto-indent on, a structure flow sets the
    // paragraph's level and canInsertStructure_ is not asked.
    if (flow && autoIndent_ && !isTag) return front()->applyIndentLevel(rows_[row].spec.level);
    if (flow && kindMayBeInserted(isTag)) return front()->insertAutomaticNumberForFlow(rows_[row].flow);
    // Reached for the separator and for a kind that can't be inserted. With nothing selected the
    // method has returned without a sound.
    TQSystemBeep();
}

void TQAutotitlePalette::editFlows() {
    if (front()) front()->editAutotitleFlows();
}

void TQAutotitlePalette::autoIndentLeft() {
    // With the right-to-left bit set, as in status 3 (1 + 2), the left button increases the level;
    // with status 2 it decreases it. The images and tooltips in adjustToAutoindentStatus() follow
    // the same rule and have to change with it.
    applyLevelChange(autoindentStatus_ & kTQAutoindentRightToLeft ? TQAutotitleLevelChange::increase
                                                                  : TQAutotitleLevelChange::decrease);
}

void TQAutotitlePalette::autoIndentRight() {
    applyLevelChange(autoindentStatus_ & kTQAutoindentRightToLeft ? TQAutotitleLevelChange::decrease
                                                                  : TQAutotitleLevelChange::increase);
}

void TQAutotitlePalette::autoIndentKeepSameLevel() {
    constexpr std::uint32_t own = kTQAutoindentContinuation | kTQAutoindentOwnContinuationIndent;
    // Both bits are needed, 2 + 4 = 6. Status 2 toggles at once; status 6 or 7 opens the menu.
    if ((autoindentStatus_ & own) != own) return applyLevelChange(TQAutotitleLevelChange::toggleContinuation);
    // An earlier menu may still be open, so it is deleted from the event loop and not on the spot.
    // A menu that closed has deleted itself, and the QPointer is then null.
    if (keepMenu_) keepMenu_->deleteLater();
    keepMenu_ = new QMenu(keep_);
    keepMenu_->setAttribute(Qt::WA_DeleteOnClose);
    keepMenu_->addAction(AutotitleUITr::tr("Save Changes to Auto-Title Setup"), [this] {
        // The client is looked up when the item is chosen, as it may have changed or gone while
        // the menu was open.
        if (front()) front()->applyContinuationOverridesOnSetup();
    });
    keepMenu_->addAction(AutotitleUITr::tr("Toggle Continue"),
                         [this] { applyLevelChange(TQAutotitleLevelChange::toggleContinuation); });
    // Centred under the button, 4 points below it.
    const QSize size = keepMenu_->sizeHint();
    // For a button 24 wide and a menu 200 wide x is (24 - 200) / 2 = -88, so the menu starts 88 to
    // the left of the button. popup() returns at once, and the choice arrives through the actions.
    keepMenu_->popup(keep_->mapToGlobal(QPoint((keep_->width() - size.width()) / 2, keep_->height() + 4)));
}

// Increase and decrease here ignore the writing direction, unlike the left and right buttons, and
// keeping the level toggles at once without the two-item menu.
void TQAutotitlePalette::performAutoindentCommand(TQCommandId command) {
    switch (command) {
    case TQCommandId::IncreaseLevel: return applyLevelChange(TQAutotitleLevelChange::increase);
    case TQCommandId::DecreaseLevel: return applyLevelChange(TQAutotitleLevelChange::decrease);
    case TQCommandId::AutoIndentReset: return applyLevelChange(TQAutotitleLevelChange::reset);
    case TQCommandId::AutoIndentKeepSameLevel: return applyLevelChange(TQAutotitleLevelChange::toggleContinuation);
    default: return;
    }
}

void TQAutotitlePalette::adjustToAutoindentStatus(std::uint32_t status) {
    // Stored before the surface is tested, because autoIndentLeft() and autoIndentRight() read it
    // and may be called with no surface built.
    autoindentStatus_ = status;
    if (!surface_) return;
    const bool rtl = status & kTQAutoindentRightToLeft;
    const QString direction = rtl ? QStringLiteral("rtl") : QStringLiteral("ltr");
    constexpr std::uint32_t own = kTQAutoindentContinuation | kTQAutoindentOwnContinuationIndent;
    setButtonImage(*left_, rtl ? QStringLiteral("auto_indent_indent_rtl") : QStringLiteral("auto_indent_outdent_ltr"));
    setButtonImage(*right_, rtl ? QStringLiteral("auto_indent_outdent_rtl") : QStringLiteral("auto_indent_indent_ltr"));
    setButtonImage(*reset_, QStringLiteral("auto_indent_reset_%1").arg(direction));
    // Status 6 gives "auto_indent_stay_same_level_plus_ltr" and status 1 gives
    // "auto_indent_stay_same_level_rtl". The plus stands for the case in which the button opens
    // its menu.
    setButtonImage(*keep_, QStringLiteral("auto_indent_stay_same_level%1_%2")
                               .arg((status & own) == own ? QStringLiteral("_plus") : QString(), direction));
    const QString outdent = AutotitleUITr::tr("Outdent Level");
    const QString indent = AutotitleUITr::tr("Indent Level");
    left_->setToolTip(rtl ? indent : outdent);
    right_->setToolTip(rtl ? outdent : indent);
    // Arrows stand for the images where none is installed.
    left_->setText(QStringLiteral("\u2190"));
    right_->setText(QStringLiteral("\u2192"));
    reset_->setText(QStringLiteral("\u00D7"));
    keep_->setText((status & own) == own ? QStringLiteral("\u2193+") : QStringLiteral("\u2193"));
    reset_->setToolTip(AutotitleUITr::tr("Clear Level"));
    keep_->setToolTip(AutotitleUITr::tr("Toggle Continue"));
}

// Sends the state even when it hasn't changed, unlike setAutoIndentShown(), so a listener that
// missed the last change catches up.
void TQAutotitlePalette::notifyingMenuClientUpdate() { emit autoindentMenuWanted(autoIndent_); }

}  // namespace kavrit
