// The story pane: the subpane switch, the shared sorting popup and the shown subpane.

#include "app/story/TQStoryPaneViewController.h"

#include "app/controls/TQFlatPopupButton.h"
#include "app/controls/TQSegmentedControl.h"
#include "app/services/TQInterfaceImage.h"
#include "app/story/StoryTr.h"
#include "app/story/TQStoryElementPaneViewController.h"
#include "app/story/TQStoryPointsPaneViewController.h"

#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <mutex>

namespace kavrit {

namespace {

// Keeps one subpane controller at a time and shows its view in a container under the header with
// the switch and the sorting popup. A click on the switch, an undo step or code outside ends in
// setSelectedSubpane, which replaces the controller, attaches the new view and brings the switch
// into line. A choice may come before makeView has run; the controller then waits without a place
// for its view until makeView attaches it. Refresh, purge and flush go straight to the shown
// controller and do nothing when there is none.
struct SubpaneRow {
    QString identifier;
    const char* title;
    const char* icon;
};

// The segments in order. The characters and locations subpanes join when they are written.
const std::vector<SubpaneRow>& subpaneTable() {
    static const std::vector<SubpaneRow> rows = {
        {kTQStorySubpanePoints, QT_TRANSLATE_NOOP("kavrit::StoryTr", "Points"), "story_default_story_point_icon"},
        {kTQStorySubpaneCharacters, QT_TRANSLATE_NOOP("kavrit::StoryTr", "Characters"), "story_default_character_icon"},
        {kTQStorySubpaneLocations, QT_TRANSLATE_NOOP("kavrit::StoryTr", "Locations"), "story_default_location_icon"},
    };
    return rows;
}

// The container gives the shown subpane's view its whole area.
class SubpaneContainer final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    // The container has no layout, so this is what makes a child view follow a size change.
    // Children that are not widgets are passed over.
    void resizeEvent(QResizeEvent* event) override {
        for (QObject* child : children())
            if (auto* view = qobject_cast<QWidget*>(child)) view->setGeometry(rect());
        QWidget::resizeEvent(event);
    }
};

}  // namespace

TQStoryPaneViewController::TQStoryPaneViewController()
    : TQSidePaneController(kTQSidePaneStory, QStringLiteral("aux_header_story"), StoryTr::tr("Story")) {
    registerDefaults();
}

TQStoryPaneViewController::~TQStoryPaneViewController() {
    // The subpane's view lives in the container; the subpane deletes it.
    selectedSubpaneController_.reset();
}

// The flag lets each entry point call this freely, as the registration runs once per process. It
// reaches the standard defaults alone, not a UserDefaults object that a caller passes in.
void TQStoryPaneViewController::registerDefaults() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto defaults = Dictionary::make();
        defaults->setObjectForKey(Number::withBool(true), kTQLimitStoryElementImageSizesKey);
        UserDefaults::standardUserDefaults().registerDefaults(*defaults);
    });
}

bool TQStoryPaneViewController::limitStoryElementsImageSizes(const UserDefaults* defaults) {
    registerDefaults();
    const UserDefaults& d = defaults ? *defaults : UserDefaults::standardUserDefaults();
    // Defaults passed by the caller have not had the registration, so a key without a stored value
    // is answered with true here instead of being read.
    return d.hasStoredValueForKey(kTQLimitStoryElementImageSizesKey) ? d.boolForKey(kTQLimitStoryElementImageSizesKey)
                                                                     : true;
}

void TQStoryPaneViewController::setLimitStoryElementsImageSizes(bool limit, UserDefaults* defaults) {
    registerDefaults();
    (defaults ? *defaults : UserDefaults::standardUserDefaults())
        .setBoolForKey(limit, kTQLimitStoryElementImageSizesKey);
}

// Builds the header first and the container last, then attaches a subpane. Because
// attachSelectedSubpaneView does nothing without a container, the pane asks a subpane for its view
// only after sortingPopup_ is set, and sortingPopupButton() can hand it out.
QWidget* TQStoryPaneViewController::makeView() {
    auto* view = new QWidget;
    view_ = view;
    view->setObjectName(QStringLiteral("StoryPaneView"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Active, QPalette::Window, QColor(236, 236, 236));
    palette.setColor(QPalette::Inactive, QPalette::Window, QColor(236, 236, 236, 128));
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(view);
    header->setObjectName(QStringLiteral("storyPaneHeader"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 2, 4, 2);
    selector_ = new TQSegmentedControl(header);
    selector_->setObjectName(QStringLiteral("storySubpaneSelector"));
    for (const SubpaneRow& row : subpaneTable()) {
        const QImage* icon = TQInterfaceImage::named(QString::fromLatin1(row.icon)).bestRepresentation(1);
        selector_->addItem(row.identifier, StoryTr::tr(row.title), icon ? *icon : QImage());
    }
    // The view is the context object, so the connection ends when the view is destroyed.
    QObject::connect(selector_, &TQSegmentedControl::selectionChanged, view,
                     [this] { setSelectedSubpane(selector_->selectedItemIdentification()); });
    sortingPopup_ = new TQFlatPopupButton(header);
    sortingPopup_->setObjectName(QStringLiteral("storySortingPopup"));
    headerLayout->addWidget(selector_, 1);
    headerLayout->addWidget(sortingPopup_);
    layout->addWidget(header);
    container_ = new SubpaneContainer(view);
    container_->setObjectName(QStringLiteral("storySubpaneContainer"));
    layout->addWidget(container_, 1);
    // A subpane chosen earlier already has its controller, and setSelectedSubpane would return at
    // once for the same identifier, so its view is attached directly.
    if (hasSelection_) {
        attachSelectedSubpaneView();
        selector_->selectItemWithIdentification(selectedSubpaneID_);
    } else {
        setSelectedSubpane(kTQStorySubpanePoints);
    }
    return view;
}

// Passes this pane to the new subpane as its owner. Characters and locations share one class and
// differ in the configuration given to it. An unknown identifier gives null, which the callers
// accept.
std::unique_ptr<TQStorySubpaneController>
TQStoryPaneViewController::newSubpaneControllerWithID(const QString& identifier) {
    if (identifier == kTQStorySubpanePoints) return std::make_unique<TQStoryPointsPaneViewController>(this);
    if (identifier == kTQStorySubpaneCharacters)
        return std::make_unique<TQStoryElementPaneViewController>(this, TQStoryElementPaneViewController::characters());
    if (identifier == kTQStorySubpaneLocations)
        return std::make_unique<TQStoryElementPaneViewController>(this, TQStoryElementPaneViewController::locations());
    return nullptr;
}

// Called from both makeView and setSelectedSubpane, so the view is attached by whichever of them
// completes the pair of container and controller.
void TQStoryPaneViewController::attachSelectedSubpaneView() {
    if (!container_ || !selectedSubpaneController_) return;
    QWidget* subview = selectedSubpaneController_->subpaneView();
    subview->setParent(container_);
    // The container's resizeEvent covers later changes only, so the first geometry is set by hand.
    // Qt hides a widget when its parent changes, hence the show() that follows.
    subview->setGeometry(container_->rect());
    subview->show();
}

void TQStoryPaneViewController::setSelectedSubpane(const QString& identifier) {
    // None (also the empty identifier of a document that stored none) is the points.
    const QString id = identifier.isEmpty() ? kTQStorySubpanePoints : identifier;
    if (hasSelection_ && id == selectedSubpaneID_) return;
    // The new controller is made while the old one still exists, and the members are switched
    // before the view is attached. An identifier without a subpane is stored too, with a null
    // controller.
    std::unique_ptr<TQStorySubpaneController> made = newSubpaneControllerWithID(id);
    std::unique_ptr<TQStorySubpaneController> previous = std::move(selectedSubpaneController_);
    selectedSubpaneController_ = std::move(made);
    selectedSubpaneID_ = id;
    hasSelection_ = true;
    attachSelectedSubpaneView();
    // The old subpane goes last, so anything it calls on the pane while being destroyed already
    // meets the new selection.
    previous.reset();
    // By now selectedSubpaneID_ equals id, so a selectionChanged signal raised by this call ends
    // at the early return above.
    if (selector_) selector_->selectItemWithIdentification(id);
}

unsigned TQStoryPaneViewController::minWidthForView() const {
    return selectedSubpaneController_ ? unsigned(selectedSubpaneController_->minWidthForView()) : 0;
}

void TQStoryPaneViewController::refreshStoryPoints() {
    if (selectedSubpaneController_) selectedSubpaneController_->reloadStoryPoints();
}

void TQStoryPaneViewController::purgeModel() {
    if (selectedSubpaneController_) selectedSubpaneController_->purgeSubpaneModel();
}

void TQStoryPaneViewController::flushChanges() {
    if (selectedSubpaneController_) selectedSubpaneController_->flushSubpaneChanges();
}

// The points subpane adds no state of its own, so subpaneSelectionState stays null for it.
TQStoryPaneViewControllerSelectionState TQStoryPaneViewController::currentSelectionState() const {
    TQStoryPaneViewControllerSelectionState state{.subpaneID = selectedSubpaneID_};
    const bool keepsOne =
        selectedSubpaneID_ == kTQStorySubpaneCharacters || selectedSubpaneID_ == kTQStorySubpaneLocations;
    if (keepsOne && selectedSubpaneController_)
        state.subpaneSelectionState = selectedSubpaneController_->currentSelectionState();
    return state;
}

void TQStoryPaneViewController::applySelectionState(const TQStoryPaneViewControllerSelectionState& state) {
    // The switch comes first, because the nested state is meant for the controller of that subpane
    // and not for the one shown before.
    setSelectedSubpane(state.subpaneID);
    const bool keepsOne =
        selectedSubpaneID_ == kTQStorySubpaneCharacters || selectedSubpaneID_ == kTQStorySubpaneLocations;
    if (keepsOne && selectedSubpaneController_)
        selectedSubpaneController_->applySelectionState(state.subpaneSelectionState);
}

void TQStoryPaneViewController::takeSnapshot(UndoManager* undoManager) { ensureState(undoManager, nullptr); }

// With a null state this only records the present one, which is all takeSnapshot needs. Example: a
// snapshot is taken on points and the user moves to characters. Undo calls this with points,
// records characters as the opposite step and shows points; redo does the reverse. The action
// keeps plain pointers to the pane and the manager, so it must not run after either is gone.
void TQStoryPaneViewController::ensureState(UndoManager* undoManager,
                                            const TQStoryPaneViewControllerSelectionState* state) {
    if (!undoManager) return;
    // The present state goes on the manager first, so that undo and redo keep swapping.
    undoManager->registerUndoWithTarget(
        this, [this, undoManager, present = currentSelectionState()] { ensureState(undoManager, &present); });
    if (state) applySelectionState(*state);
}

}  // namespace kavrit

#include "TQStoryPaneViewController.moc"
