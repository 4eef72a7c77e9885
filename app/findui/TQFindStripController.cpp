/*
 * Runs the find strip, a bar with a compact view and an expanded view that adds replacing and more
 * options, both showing the state of one TQFindStripSearch. Controls and fields pass the user's
 * edits on through setters; when the search reports a change, adjust() writes its state into the
 * view of the current mode. The adjusting_ flag keeps that writing from coming back as an edit.
 * Both views must be built before the stores are set or a mode is chosen. Loading and saving go
 * through modal panels to the action and set stores.
 */
#include "app/findui/TQFindStripController.h"

#include "app/findui/FindUITr.h"
#include "app/findui/TQFindStripPopups.h"
#include "app/findui/TQLoadFindActionPanel.h"

#include "app/controls/TQKavritDocumentSplit.h"
#include "app/views/TQKavritFieldFrameView.h"

#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindSetManager.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/styles/TQStyleSet.h"

#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavrit {

namespace {

constexpr int kFieldHeight = 22;

QPushButton* makeButton(QWidget* parent, const QString& title, const QString& name) {
    // An ampersand of the title is shown, not taken as a mnemonic.
    auto* button = new QPushButton(QString(title).replace(u'&', QStringLiteral("&&")), parent);
    button->setObjectName(name);
    // A click must not take the keyboard focus from the field being edited; setMode() also relies
    // on finding it there.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A button of a find command: the action's icon text, its enabled state, its trigger.
QToolButton* makeActionButton(QWidget* parent, QAction* action, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button mirrors the action, so enabling or disabling the one action changes the buttons
    // of both views.
    button->setDefaultAction(action);
    return button;
}

QCheckBox* makeCheckbox(QWidget* parent, const QString& title, const QString& name) {
    auto* box = new QCheckBox(title, parent);
    box->setObjectName(name);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace

// Makes a search of its own for the owner, who is kept by reference and has to outlive the strip.
TQFindStripController::TQFindStripController(TQFindStripControllerOwner& owner, QWidget* parent)
    : TQFindStripController(std::make_unique<TQFindStripSearch>(owner), parent) {}

// Takes over the search, which must not be null. As search_ is bound through ownSearch_, the class
// has to declare ownSearch_ first: members are initialized in order of declaration.
TQFindStripController::TQFindStripController(std::unique_ptr<TQFindStripSearch> search, QWidget* parent)
    : QWidget(parent), ownSearch_(std::move(search)), search_(*ownSearch_) {
    build();
}

// Shares a search that belongs to someone else, who must keep it alive as long as the strip.
TQFindStripController::TQFindStripController(TQFindStripSearch& search, QWidget* parent)
    : QWidget(parent), search_(search) {
    build();
}

void TQFindStripController::build() {
    setObjectName(QStringLiteral("findStrip"));
    setAutoFillBackground(true);
    // Compact buttons, so that both rows fit a narrow window; the command buttons, tool buttons,
    // padded to the push buttons' size (a tool button's frame takes more room).
    setStyleSheet(QStringLiteral("QPushButton { padding: 2px 9px; } "
                                 "QToolButton#findPrevious, QToolButton#findNext { padding: 0px 5px 1px 4px; }"));
    resize(700, 32);
    // These two actions serve the buttons until setFindCommandActions() brings others, and again
    // when it is given null.
    ownNext_ = new QAction(FindUITr::tr("Next"), this);
    ownPrevious_ = new QAction(FindUITr::tr("Previous"), this);
    connect(ownNext_, &QAction::triggered, this, [this] { findNext(true); });
    connect(ownPrevious_, &QAction::triggered, this, [this] { findNext(false); });
    // The views come first, since setStores() reaches into the options popups of both and
    // setModeFromDefault() shows one of them.
    buildNormalView();
    buildExpandedView();
    setStores(search_.actionStore(), search_.setStore());
    // Has to precede setModeFromDefault(), which reads the stored mode from these defaults.
    setDefaults(&UserDefaults::standardUserDefaults());
    setModeFromDefault();
    // Connected last, so changes reported while the strip is being built don't reach adjust();
    // setMode() has already filled the view it shows.
    connect(&search_, &TQFindStripSearch::changed, this, [this] { adjust(); });
}

TQFindStripController::~TQFindStripController() {
    // The fields are child widgets, destroyed by the QWidget base after this class's own part is
    // gone. Without the reset they could still call a delegate that no longer exists.
    normal_.find->setDelegate(nullptr);
    expanded_.find->setDelegate(nullptr);
    replaceField_->setDelegate(nullptr);
}

void TQFindStripController::setStores(TQFindActionManager* actions, TQFindSetManager* sets) {
    search_.setStores(actions, sets);
    normal_.options->setFindActionManager(actions);
    expanded_.options->setFindActionManager(actions);
    // With no action store there is nothing to load from or save to, so both popups are disabled.
    expanded_.options->setEnabled(actions != nullptr);
    normal_.options->setEnabled(actions != nullptr);
}

void TQFindStripController::setDefaults(UserDefaults* defaults) {
    defaults_ = defaults;
    // The registered value applies while the user has made no choice, so the strip first opens
    // expanded.
    if (defaults_) defaults_->registerDefaults(Dictionary{{kTQDefaultFindStripExpandedKey, Number::withBool(true)}});
}

TQKavritRegexField* TQFindStripController::makeField(QWidget* parent, const QString& name, bool isReplace) {
    auto* field = new TQKavritRegexField(parent);
    field->setObjectName(name);
    field->setSingleLine(true);
    field->setIsReplace(isReplace);
    field->setDelegate(this);
    field->resize(300, kFieldHeight);
    field->embed();
    field->frameView()->setFixedHeight(kFieldHeight);
    // The field's small button takes its formatting away.
    field->setHasAuxiliaryButton(true);
    QPushButton* clear = field->auxiliaryButton();
    clear->setToolTip(FindUITr::tr("Remove Formatting"));
    // The flag is captured by value because the click comes long after makeField() has returned.
    // The find buffer is written after the clearing, so that it gets the state without formatting.
    connect(clear, &QPushButton::clicked, this, [this, isReplace] {
        if (isReplace)
            clearReplaceFormatting();
        else
            clearFindFormatting();
        search_.writeFindBuffer();
    });
    return field;
}

void TQFindStripController::buildNormalView() {
    NormalView& v = normal_;
    v.view = new QWidget(this);
    v.view->setObjectName(QStringLiteral("findStripNormal"));
    auto* row = new QHBoxLayout(v.view);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    v.options = new TQFindStripOptionsPopup(search_.actionStore(), v.view);
    v.find = makeField(v.view, QStringLiteral("findField"), false);
    v.wholeWords = makeCheckbox(v.view, FindUITr::tr("Whole Words"), QStringLiteral("findWholeWords"));
    v.ignoreCase = makeCheckbox(v.view, FindUITr::tr("Ignore Case"), QStringLiteral("findIgnoreCase"));
    v.expand = new QToolButton(v.view);
    v.expand->setObjectName(QStringLiteral("findExpand"));
    v.expand->setFocusPolicy(Qt::NoFocus);
    v.expand->setToolTip(FindUITr::tr("Show Replace and More Options"));
    v.expand->setArrowType(Qt::DownArrow);
    v.previous = makeActionButton(v.view, ownPrevious_, QStringLiteral("findPrevious"));
    v.next = makeActionButton(v.view, ownNext_, QStringLiteral("findNext"));
    v.done = makeButton(v.view, FindUITr::tr("Done"), QStringLiteral("findDone"));
    row->addWidget(v.options);
    row->addWidget(v.find->frameView(), 1);
    row->addWidget(v.wholeWords);
    row->addWidget(v.ignoreCase);
    row->addWidget(v.expand);
    row->addWidget(v.previous);
    row->addWidget(v.next);
    row->addWidget(v.done);
    // The popup is reached through the member, as the local reference v is gone when the signal
    // arrives.
    connect(v.options, &TQFindStripOptionsPopup::optionSelected, this, [this] { optionChosen(*normal_.options); });
    // The clicked signal comes from the user alone. With toggled, the setChecked() calls of
    // adjust() would come back as edits.
    connect(v.wholeWords, &QCheckBox::clicked, this,
            [this](bool on) { setMatchOptionFlag(kTQMatchWholeWords, on, true); });
    connect(v.ignoreCase, &QCheckBox::clicked, this,
            [this](bool on) { setMatchOptionFlag(kTQMatchIgnoreCase, on, true); });
    connect(v.expand, &QToolButton::clicked, this, [this] { toggleMode(); });
    // The button's action does the finding; this click handler only adds the writing of the find
    // buffer.
    connect(v.next, &QToolButton::clicked, this, [this] { search_.writeFindBuffer(); });
    connect(v.done, &QPushButton::clicked, this, [this] { done(); });
    // Stays hidden until setMode() picks it; at most one of the two views is shown.
    v.view->hide();
}

void TQFindStripController::buildExpandedView() {
    ExpandedView& v = expanded_;
    v.view = new QWidget(this);
    v.view->setObjectName(QStringLiteral("findStripExpanded"));
    auto* grid = new QGridLayout(v.view);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    v.options = new TQFindStripOptionsPopup(search_.actionStore(), v.view);
    // Saving is offered in this view only; the popup of the normal view isn't given the save
    // options.
    v.options->setHasSaveOptions(true);
    v.expand = new QToolButton(v.view);
    v.expand->setObjectName(QStringLiteral("findExpand"));
    v.expand->setFocusPolicy(Qt::NoFocus);
    v.expand->setToolTip(FindUITr::tr("Hide Replace and More Options"));
    v.expand->setArrowType(Qt::UpArrow);
    v.find = makeField(v.view, QStringLiteral("findField"), false);
    v.find->setHasInsertPopup(true);
    // There is a single replace field, kept outside the two view structures, so the delegate
    // methods can tell by its address whether an edit is of the find or the replace side.
    replaceField_ = makeField(v.view, QStringLiteral("replaceField"), true);
    replaceField_->setHasInsertPopup(true);
    scope_ = new TQMatchLocationPopup(v.view);
    scope_->setFocusPolicy(Qt::NoFocus);
    v.fromBeginning = makeCheckbox(v.view, FindUITr::tr("From the Beginning"), QStringLiteral("findFromBeginning"));
    v.wholeWords = makeCheckbox(v.view, FindUITr::tr("Whole Words"), QStringLiteral("findWholeWords"));
    v.ignoreCase = makeCheckbox(v.view, FindUITr::tr("Ignore Case"), QStringLiteral("findIgnoreCase"));
    v.ignoreDiacritics =
        makeCheckbox(v.view, FindUITr::tr("Ignore Diacritics"), QStringLiteral("findIgnoreDiacritics"));
    v.status = new QLabel(v.view);
    v.status->setObjectName(QStringLiteral("findStatus"));
    v.status->setAlignment(Qt::AlignCenter);
    replaceAll_ = makeButton(v.view, FindUITr::tr("Replace All"), QStringLiteral("replaceAll"));
    replaceAndFind_ = makeButton(v.view, FindUITr::tr("Replace & Find"), QStringLiteral("replaceAndFind"));
    replace_ = makeButton(v.view, FindUITr::tr("Replace"), QStringLiteral("replace"));
    v.previous = makeActionButton(v.view, ownPrevious_, QStringLiteral("findPrevious"));
    v.next = makeActionButton(v.view, ownNext_, QStringLiteral("findNext"));
    v.done = makeButton(v.view, FindUITr::tr("Done"), QStringLiteral("findDone"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(v.options);
    buttons->addWidget(v.expand);
    // The stretch gives the status all the spare width, which keeps the command buttons at the
    // right edge.
    buttons->addWidget(v.status, 1);
    // The element type is spelled out because push buttons and tool buttons share only a base
    // class, which the compiler would not deduce from the list.
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{replaceAll_, replaceAndFind_, replace_, v.previous, v.next, v.done})
        buttons->addWidget(button);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(6);
    fields->addWidget(new QLabel(FindUITr::tr("Find:"), v.view));
    fields->addWidget(v.find->frameView(), 1);
    fields->addWidget(new QLabel(FindUITr::tr("Replace:"), v.view));
    fields->addWidget(replaceField_->frameView(), 1);
    auto* options = new QHBoxLayout;
    options->setSpacing(10);
    options->addWidget(scope_);
    for (QCheckBox* box : {v.fromBeginning, v.wholeWords, v.ignoreCase, v.ignoreDiacritics}) options->addWidget(box);
    options->addStretch(1);
    grid->addLayout(buttons, 0, 0);
    grid->addLayout(fields, 1, 0);
    grid->addLayout(options, 2, 0);

    connect(v.options, &TQFindStripOptionsPopup::optionSelected, this, [this] { optionChosen(*expanded_.options); });
    connect(v.expand, &QToolButton::clicked, this, [this] { toggleMode(); });
    // QComboBox sends activated for a choice by the user and not for one set by code, so adjust()
    // can set the scope without a loop.
    connect(scope_, &QComboBox::activated, this,
            [this] { setMatchLocation(static_cast<std::uint32_t>(scope_->matchLocationOption()), true); });
    const std::pair<QCheckBox*, std::uint16_t> flags[] = {{v.fromBeginning, kTQMatchFromTheBeginning},
                                                          {v.wholeWords, kTQMatchWholeWords},
                                                          {v.ignoreCase, kTQMatchIgnoreCase},
                                                          {v.ignoreDiacritics, kTQMatchIgnoreDiacritics}};
    for (const auto& entry : flags) {
        // Copied into the closure, as the array ends with this method while the connection lives
        // on.
        const std::uint16_t flag = entry.second;
        connect(entry.first, &QCheckBox::clicked, this, [this, flag](bool on) { setMatchOptionFlag(flag, on, true); });
    }
    connect(replaceAll_, &QPushButton::clicked, this, [this] { replaceAll(); });
    connect(replaceAndFind_, &QPushButton::clicked, this, [this] { replaceAndFind(); });
    connect(replace_, &QPushButton::clicked, this, [this] { replace(); });
    connect(v.done, &QPushButton::clicked, this, [this] { done(); });
    v.view->hide();
}

// ---- Mode

void TQFindStripController::setMode(Mode mode) {
    // Asking for the current mode changes nothing, neither focus nor geometry.
    if (mode == mode_) return;
    QWidget* focus = QApplication::focusWidget();
    // Must be read before the old view is hidden, because hiding takes the focus away from its
    // field.
    const bool hadFieldFocus = focus && (focus == normal_.find || focus == expanded_.find || focus == replaceField_);
    QWidget* old = mode_ == Normal ? normal_.view : mode_ == Expanded ? expanded_.view : nullptr;
    if (old) old->hide();
    // Set before the geometry changes: the resize event picks the view to stretch by mode_.
    mode_ = mode;
    QWidget* now = mode_ == Normal ? normal_.view : mode_ == Expanded ? expanded_.view : nullptr;
    const int height = now ? now->sizeHint().height() : 0;
    // The container hears the new height before the strip takes it. On the first change from no
    // mode there is no old view, and it isn't told.
    if (old && container_) container_->findStripWillChangeHeight(this, height);
    // The strip keeps its bottom edge on what lies below it.
    const QRect before = geometry();
    // QRect::bottom() is the last row inside, hence the + 1. A visible strip at y 100, 32 high,
    // has its bottom at 131; growing to 90 it moves to 132 - 90 = 42 and still ends at 131. A
    // hidden strip keeps its top.
    setGeometry(before.x(), isVisible() ? before.bottom() + 1 - height : before.y(), before.width(), height);
    if (now) {
        now->setGeometry(0, 0, width(), height);
        // While a view is hidden adjust() leaves its controls alone, so they are brought up to
        // date before it is shown.
        adjust();
        now->show();
    }
    // Focus goes to the find field of the new view, also when it was in the replace field, which
    // the normal view doesn't have.
    if (hadFieldFocus) focusFindField(true);
}

void TQFindStripController::setModeFromDefault() {
    // Without defaults the strip is expanded, the same as the registered value.
    setMode(!defaults_ || defaults_->boolForKey(kTQDefaultFindStripExpandedKey) ? Expanded : Normal);
}

void TQFindStripController::toggleMode() {
    const Mode next = mode_ == Expanded ? Normal : Expanded;
    setMode(next);
    // Only this switch by the user is stored; setMode() called from elsewhere leaves the
    // preference as it was.
    if (defaults_) defaults_->setBoolForKey(next == Expanded, kTQDefaultFindStripExpandedKey);
}

QString TQFindStripController::expandImageName() const {
    // Plain means that the normal view can show all settings in force. Ignore Case with Whole
    // Words is plain; adding Ignore Diacritics, or a scope other than everywhere, gives the plus
    // image.
    const bool plain = search_.matchLocation() == kTQMatchLocationEverywhere &&
                       (search_.matchOptions() & ~(kTQMatchIgnoreCase | kTQMatchWholeWords)) == 0;
    return plain ? QStringLiteral("find_strip_expand_n") : QStringLiteral("find_strip_expand_plus_n");
}

// ---- State

void TQFindStripController::clearFindFormatting() {
    // Formatting is removed by setting a dictionary of null attributes, which adjust() then counts
    // as nothing to clear.
    setFindCharacterAttributes(*nullCharacterAttributesDictionary(true), false);
}

void TQFindStripController::clearReplaceFormatting() {
    setReplaceCharacterAttributes(*nullCharacterAttributesDictionary(true), false);
}

// Reads the label, which adjust() fills in expanded mode only; in normal mode this is the text
// last written there.
QString TQFindStripController::statusText() const { return expanded_.status->text(); }

void TQFindStripController::adjust() {
    // Setting the fields below can call the delegate methods, which also test this flag, and a
    // change reported meanwhile would otherwise enter here again.
    if (adjusting_) return;
    adjusting_ = true;
    const TQFindStripSearch& search = search_;
    const bool hasFind = !search.findRegex()->isEmpty();
    ownNext_->setEnabled(hasFind);
    ownPrevious_->setEnabled(hasFind);
    const Ref<TQStyleSet> styleSet = search.owner().findStripStyleSet();
    const auto showRegex = [&styleSet](TQKavritRegexField& field, const Ref<const TQRegexGroup>& regex,
                                       const Dictionary& attributes) {
        field.setTheStyleSet(styleSet, false);
        // While the user types, the field already holds the search's expression and is left alone,
        // which keeps its undo stack. Only an expression from elsewhere, such as a loaded action,
        // replaces it, and the old undo steps would not fit that one.
        if (!field.regex()->isEqual(*regex)) {
            field.setRegex(regex);
            field.clearUndoStack();
        }
        if (!field.characterAttributes()->isEqual(attributes)) field.setCharacterAttributes(attributes, false);
        // The button that removes formatting is enabled only while there is some to remove.
        if (QPushButton* clear = field.hasAuxiliaryButton() ? field.auxiliaryButton() : nullptr)
            clear->setEnabled(hasNonNullCharacterAttributes(attributes));
    };
    // The plus beside the arrow: settings of the expanded mode are in force.
    const bool plain = expandImageName() == QStringLiteral("find_strip_expand_n");
    if (mode_ == Normal) {
        showRegex(*normal_.find, search.findRegex(), *search.findCharacterAttributes());
        normal_.wholeWords->setChecked(search.matchOptions() & kTQMatchWholeWords);
        normal_.ignoreCase->setChecked(search.matchOptions() & kTQMatchIgnoreCase);
        normal_.expand->setText(plain ? QString() : QStringLiteral("+"));
        normal_.expand->setToolButtonStyle(plain ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        normal_.expand->setProperty("imageName", expandImageName());
    } else if (mode_ == Expanded) {
        showRegex(*expanded_.find, search.findRegex(), *search.findCharacterAttributes());
        showRegex(*replaceField_, search.replaceRegex(), *search.replaceCharacterAttributes());
        scope_->setMatchLocationOption(search.matchLocation());
        const std::uint16_t options = search.matchOptions();
        expanded_.fromBeginning->setChecked(options & kTQMatchFromTheBeginning);
        expanded_.wholeWords->setChecked(options & kTQMatchWholeWords);
        expanded_.ignoreCase->setChecked(options & kTQMatchIgnoreCase);
        expanded_.ignoreDiacritics->setChecked(options & kTQMatchIgnoreDiacritics);
        expanded_.status->setText(search.status());
        expanded_.options->setSaveFindActionName(search.savedActionName());
        for (QPushButton* button : {replace_, replaceAndFind_, replaceAll_}) button->setEnabled(hasFind);
        expanded_.expand->setProperty("imageName", expandImageName());
    }
    // Lowered before the signal, so that a listener who changes the search gets a full adjust()
    // again.
    adjusting_ = false;
    emit searchChanged();
}

void TQFindStripController::setFindCommandActions(QAction* next, QAction* previous) {
    // Null stands for the strip's own action. The enabled state of actions given from outside is
    // left to their owner, as adjust() sets only that of its own two.
    next = next ? next : ownNext_;
    previous = previous ? previous : ownPrevious_;
    // Tool buttons show the icon text, so the short titles are set there and the action's menu
    // text stays as it is.
    next->setIconText(FindUITr::tr("Next"));
    previous->setIconText(FindUITr::tr("Previous"));
    // The action shown before goes: a tool button of two actions is a menu button.
    const auto show = [](QToolButton* button, QAction* action) {
        if (button->defaultAction() == action) return;
        button->removeAction(button->defaultAction());
        button->setDefaultAction(action);
    };
    for (QToolButton* button : {normal_.next, expanded_.next}) show(button, next);
    for (QToolButton* button : {normal_.previous, expanded_.previous}) show(button, previous);
}

// ---- Commands

void TQFindStripController::focusFindField(bool selectAll) {
    // Needed because findEditor() answers with the expanded view's field for every mode but
    // Normal, which would here be a hidden one.
    if (mode_ == NoMode) return;
    TQKavritRegexField& field = findEditor();
    field.adjustFrame();
    field.invalidateRendering();
    field.setFocus(Qt::OtherFocusReason);
    if (selectAll) field.selectAll();
}

void TQFindStripController::done() {
    // Focus inside the strip is given up before the closing, so no field of it goes on taking
    // keys. Focus elsewhere in the window is left alone.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) focus->clearFocus();
    // The container is optional and comes first; the owner is told of the closing in either case.
    if (container_) container_->findStripWantsToClose(this, true);
    search_.owner().findStripDidClose();
}

void TQFindStripController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The views are in no layout of the strip, so the current one is stretched by hand. The other
    // gets its size when setMode() shows it.
    if (QWidget* view = mode_ == Normal ? normal_.view : mode_ == Expanded ? expanded_.view : nullptr)
        view->setGeometry(rect());
}

void TQFindStripController::keyPressEvent(QKeyEvent* event) {
    // Escape closes the strip when the focused child has let the key through; other keys take
    // QWidget's usual way to the parent.
    if (event->key() == Qt::Key_Escape) return done();
    QWidget::keyPressEvent(event);
}

// ---- Loading and saving

void TQFindStripController::loadFindAction(const TQFindAction& action, bool focusOnFindField) {
    search_.loadFindAction(action);
    if (focusOnFindField) focusFindField(true);
}

void TQFindStripController::loadFindAction(const TQFindAction& action, const QString& findActionID,
                                           const QString& findSetID) {
    // The identifiers go along with the action, so that a later plain save writes to the same
    // stored action instead of asking for a name.
    search_.loadFindAction(action, findActionID, findSetID);
    focusFindField(true);
}

void TQFindStripController::alert(const QString& message, const QString& detail) {
    // Modal: the caller goes on only after the user has closed the box. The message serves as both
    // title and text, as some platforms show no title.
    QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::Ok, window());
    box.setObjectName(QStringLiteral("findStripAlert"));
    box.setInformativeText(detail);
    box.exec();
}

// False stands for three outcomes: a store is absent, the user cancelled, or the action could not
// be read. Only the last shows an alert.
bool TQFindStripController::loadFindActionFromPanel() {
    TQFindActionManager* actions = search_.actionStore();
    TQFindSetManager* sets = search_.setStore();
    if (!actions || !sets) return false;
    TQLoadFindActionPanel panel(*actions, *sets, window());
    // The panel opens on the action and set the search was last loaded from or saved to.
    panel.setFindActionID(search_.findActionID());
    panel.setFindSetID(search_.findSetID());
    if (!panel.run()) return false;
    Error error;
    const Ref<const TQFindAction> action = actions->findActionWithID(panel.findActionID(), &error);
    if (!action) {
        alert(FindUITr::tr("Failed to load Find Action"), error.text());
        return false;
    }
    loadFindAction(*action, panel.findActionID(), panel.findSetID());
    return true;
}

bool TQFindStripController::saveFindAction(bool saveAs) {
    TQFindActionManager* actions = search_.actionStore();
    TQFindSetManager* sets = search_.setStore();
    if (!actions || !sets) return false;
    Error error;
    // A plain save of an action that already has an identifier overwrites it without a panel.
    // Without one, a plain save goes on like Save As.
    if (!saveAs && !search_.findActionID().isEmpty()) {
        if (actions->setFindAction(*findAction(), search_.findActionID(), &error)) return true;
        alert(FindUITr::tr("Failed to save Find Action"), error.text());
        return false;
    }
    TQSaveFindActionPanel panel(*sets, window());
    const QString stored = search_.savedActionName();
    // A stored action named "Dates" is proposed as "Dates copy", which tells the new one from its
    // source.
    panel.setFindActionName(stored.isEmpty() ? FindUITr::tr("untitled Find Action")
                                             : FindUITr::tr("%1 copy").arg(stored));
    panel.setFindSetID(search_.findSetID());
    if (!panel.run()) return false;
    const QString identifier = actions->generateUniqueID();
    // The action is stored before a set lists it, so a failure here leaves no set naming an action
    // that doesn't exist.
    if (!actions->addFindAction(*findAction(), identifier, panel.findActionName(), &error)) {
        alert(FindUITr::tr("Failed to save Find Action"), error.text());
        return false;
    }
    const QString setID = panel.findSetID();
    // An empty identifier means no set was chosen; the action is then stored without being listed
    // in one.
    if (!setID.isEmpty()) {
        const Ref<const TQFindSet> set = sets->findSetWithID(setID, &error);
        std::vector<QString> listed = set ? set->findActions() : std::vector<QString>();
        listed.push_back(identifier);
        if (!sets->setFindSet(TQFindSet(std::move(listed)), setID, &error))
            alert(FindUITr::tr("Failed to save Find Action"), error.text());
    }
    // Reached also when listing the action in the set failed: the action itself is stored, so the
    // search takes its identity and the next plain save writes to it.
    search_.setSavedIdentity(identifier, setID);
    return true;
}

void TQFindStripController::optionChosen(TQFindStripOptionsPopup& popup) {
    // Each view has its own popup, so the one that sent the signal is passed in and asked for its
    // last choice.
    switch (popup.lastActionType()) {
    case TQFindStripOptionsPopup::LoadFindAction: loadFindActionFromPanel(); break;
    case TQFindStripOptionsPopup::SaveFindAction: saveFindAction(false); break;
    case TQFindStripOptionsPopup::SaveFindActionAs: saveFindAction(true); break;
    case TQFindStripOptionsPopup::RecentSearch:
        // A recent search that the store can't give any more is passed over in silence, and the
        // strip keeps its state.
        if (TQFindActionManager* actions = search_.actionStore())
            if (const Ref<const TQFindAction> action =
                    actions->recentFindActionWithID(popup.lastSelectedRecentFindActionID()))
                loadFindAction(*action, true);
        break;
    default: break;
    }
}

// ---- Controls

TQKavritRegexField& TQFindStripController::findEditor() const {
    // Any mode but Normal gives the expanded view's control, also when no view is shown. The
    // accessors below follow the same rule.
    return mode_ == Normal ? *normal_.find : *expanded_.find;
}
QToolButton& TQFindStripController::previousButton() const {
    return mode_ == Normal ? *normal_.previous : *expanded_.previous;
}
QToolButton& TQFindStripController::nextButton() const { return mode_ == Normal ? *normal_.next : *expanded_.next; }
QPushButton& TQFindStripController::doneButton() const { return mode_ == Normal ? *normal_.done : *expanded_.done; }
QToolButton& TQFindStripController::expandButton() const {
    return mode_ == Normal ? *normal_.expand : *expanded_.expand;
}
TQFindStripOptionsPopup& TQFindStripController::optionsPopup() const {
    return mode_ == Normal ? *normal_.options : *expanded_.options;
}
QCheckBox& TQFindStripController::ignoreCaseCheckbox() const {
    return mode_ == Normal ? *normal_.ignoreCase : *expanded_.ignoreCase;
}
QCheckBox& TQFindStripController::wholeWordsCheckbox() const {
    return mode_ == Normal ? *normal_.wholeWords : *expanded_.wholeWords;
}

// ---- Field delegate

void TQFindStripController::regexEditorRegexChanged(TQRegexEditor& editor, const Ref<const TQRegexGroup>& regex) {
    // Changes that adjust() itself makes to the field stop here; otherwise they would be set on
    // the search again as edits.
    if (adjusting_) return;
    // The find fields of both views lead to the same expression, so only the replace field has to
    // be told apart.
    if (&editor == replaceField_)
        setReplaceRegex(regex, true);
    else
        setFindRegex(regex, true);
}

void TQFindStripController::regexEditorAttributesChanged(TQRegexEditor& editor, bool) {
    if (adjusting_) return;
    // The attributes are read from the editor, since the call brings only a flag along.
    if (&editor == replaceField_)
        setReplaceCharacterAttributes(*editor.characterAttributes(), true);
    else
        setFindCharacterAttributes(*editor.characterAttributes(), true);
}

bool TQFindStripController::regexEditorInsertNewline(TQRegexEditor&) {
    // Return searches forward from any field, the replace field included, and true reports the key
    // as handled, so that no line break enters the single-line field.
    search_.findNext(true);
    return true;
}

bool TQFindStripController::regexEditorInsertTab(TQRegexEditor& editor) {
    // The normal view has no second field to go to, so the owner decides where the focus goes.
    if (&editor == normal_.find) {
        search_.owner().findStripWantsToPassFocus();
        return true;
    }
    // In the expanded view Tab goes round between two fields: from find to replace, and from
    // replace back to find. The text is selected, so typing replaces it.
    TQKavritRegexField* other = &editor == expanded_.find ? replaceField_ : expanded_.find;
    other->setFocus(Qt::TabFocusReason);
    other->selectAll();
    return true;
}

std::optional<Ref<const TQRegexGroup>>
TQFindStripController::regexEditorFilterPastedRegex(TQRegexEditor& editor, const Ref<const TQRegexGroup>& group,
                                                    std::int64_t offset) {
    // Pasted text is converted to the kind of expression its field holds, so a search expression
    // pasted into the replace field arrives in replace form. The offset matters for that
    // conversion only.
    if (&editor == replaceField_) return group->regexGroupByConvertingToReplaceExpression(offset);
    return group->regexGroupByConvertingToSearchExpression();
}

}  // namespace kavrit
