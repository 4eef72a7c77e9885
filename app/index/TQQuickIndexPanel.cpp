/*
 * Lets the user mark the front document's selection, or the matches of an expression, with a
 * record picked from its indexes. The document is reached through the registered client: adjust()
 * pulls selection, matching record and indexes from it and reloads the picker when one of these
 * differs from what was last shown. Picker, scope popup and find field then decide which buttons
 * are enabled, and a button composes a mark from the controls and hands it back to the client. New
 * records come from a separate popover that reports once through its completion. The client is a
 * plain pointer, so it must resign before it goes away.
 */
#include "app/index/TQQuickIndexPanel.h"

#include "app/index/IndexTr.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQPopover.h"
#include "app/findui/TQKavritRegexField.h"
#include "app/services/TQScreenAdditions.h"
#include "app/views/TQKavritFieldFrameView.h"

#include "find/TQRegex.h"
#include "model/content/TQIndexEnums.h"
#include "model/styles/TQStyleSet.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavrit {

namespace {

constexpr qsizetype kShownCharacters = 64;

// Combining marks count as part of the word, so a letter followed by a separate accent is not
// split; the apostrophe keeps "don't" whole.
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('\''); }

}  // namespace

QString TQQuickIndexSelectionString(const QString& selection) {
    QString s = selection;
    // Shortens at a word boundary, counted in UTF-16 units. If a word covers indexes 60 to 68,
    // start walks back from 63 to 60 and the first 60 characters stay. If index 63 is a space,
    // start stays at 63 and 63 characters stay.
    if (s.size() > kShownCharacters) {
        // The word that holds character 64 (index 63).
        qsizetype start = kShownCharacters - 1;
        while (start > 0 && isWordCharacter(s[start - 1]) && isWordCharacter(s[start])) --start;
        // Start reaches 0 when the first 64 characters are one unbroken word. Cutting before it
        // would leave nothing, so the whole word is kept, however long it is.
        if (start == 0) {
            qsizetype end = kShownCharacters - 1;
            while (end < s.size() && isWordCharacter(s[end])) ++end;
            s.truncate(end);
        } else {
            // The word holding index 63 is dropped entirely, even when it ends exactly there.
            s.truncate(start);
        }
    }
    // Trimming comes last, so the space left in front of a dropped word goes too. A selection of
    // nothing but white space becomes empty, which callers treat as no selection.
    return s.trimmed();
}

// ---- The add-record popover

TQQuickIndexAddRecordPopover::TQQuickIndexAddRecordPopover(const QString& recordName,
                                                           std::function<void(std::optional<QString>, bool)> completion)
    : completion_(std::move(completion)), view_(new QWidget) {
    // The view has no parent until showForView hands it to the popover; the destructor deletes it
    // if that never happened.
    QWidget* view = view_.data();
    auto* layout = new QVBoxLayout(view);
    name_ = new QLineEdit(recordName, view);
    name_->setObjectName(QStringLiteral("recordNameField"));
    name_->setMinimumWidth(220);
    layout->addWidget(name_);
    auto* buttons = new QHBoxLayout;
    cancel_ = new QPushButton(IndexTr::tr("Cancel"), view);
    addAndMark_ = new QPushButton(IndexTr::tr("Add and Mark"), view);
    add_ = new QPushButton(IndexTr::tr("Add"), view);
    add_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(addAndMark_);
    buttons->addWidget(add_);
    layout->addLayout(buttons);
    connect(name_, &QLineEdit::textChanged, this, [this] { adjustButtons(); });
    connect(name_, &QLineEdit::returnPressed, this, [this] { addRecord(false); });
    connect(add_, &QPushButton::clicked, this, [this] { addRecord(false); });
    connect(addAndMark_, &QPushButton::clicked, this, [this] { addRecord(true); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
    // The name was set before textChanged was connected, so the buttons need this first adjustment
    // for an empty starting name.
    adjustButtons();
}

TQQuickIndexAddRecordPopover::~TQQuickIndexAddRecordPopover() {
    // Destruction must not report a result: with the completion cleared and the signal
    // disconnected, a popover hiding during teardown cannot call back into this object.
    completion_ = {};
    if (popover_)
        QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
    else
        delete view_.data();  // never shown: no popover window took it
}

void TQQuickIndexAddRecordPopover::showForView(QWidget* anchor) {
    if (popover_) return;
    popover_ = std::make_unique<TQPopover>();
    popover_->setContentView(view_);
    // A dismissal counts as Cancel. Both finishing methods disconnect this before they call the
    // completion, so closing the popover afterwards is not reported a second time.
    QObject::connect(popover_.get(), &TQPopover::hidden, popover_.get(), [this] { cancel(); });
    popover_->setParentView(anchor);
    popover_->setRectInParent(QRectF(anchor->rect()));
    popover_->show();
    name_->selectAll();
    name_->setFocus();
}

void TQQuickIndexAddRecordPopover::adjustButtons() {
    const bool named = !name_->text().isEmpty();
    add_->setEnabled(named);
    addAndMark_->setEnabled(named);
}

void TQQuickIndexAddRecordPopover::addRecord(bool mark) {
    if (name_->text().isEmpty() || finished_) return;
    // Set before the completion runs, so that a second click, the Return key or a late dismissal
    // finds the popover already finished.
    finished_ = true;
    if (popover_) QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
    // The completion releases the popover.
    const auto completion = completion_;
    completion(name_->text(), mark);
}

void TQQuickIndexAddRecordPopover::cancel() {
    if (finished_) return;
    finished_ = true;
    if (popover_) QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
    // A local copy keeps the function alive while it runs, even if running it leads to this object
    // being released and completion_ being cleared.
    const auto completion = completion_;
    completion(std::nullopt, false);
}

// ---- The panel

namespace {
TQQuickIndexPanel* gSharedPanel = nullptr;
}

TQQuickIndexPanel& TQQuickIndexPanel::sharedPanel() {
    if (!gSharedPanel) {
        gSharedPanel = new TQQuickIndexPanel(UserDefaults::standardUserDefaults());
        // The frame is saved at aboutToQuit, while the application object still exists; the
        // deletion below waits for that object's own destruction.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, gSharedPanel, [] { gSharedPanel->saveConfiguration(); });
        // Gone with the application object, while its widgets may still go.
        qAddPostRoutine([] {
            delete gSharedPanel;
            gSharedPanel = nullptr;
        });
    }
    return *gSharedPanel;
}

// Null until sharedPanel() has been called once; unlike that call, this never creates the panel.
TQQuickIndexPanel* TQQuickIndexPanel::existingPanel() { return gSharedPanel; }

TQQuickIndexPanel::TQQuickIndexPanel(UserDefaults& defaults) : QWidget(nullptr, Qt::Tool), defaults_(defaults) {
    setWindowTitle(IndexTr::tr("Quick Index"));
    setObjectName(QStringLiteral("QuickIndexPanel"));
    auto* layout = new QVBoxLayout(this);
    selectedText_ = new QLabel(this);
    selectedText_->setObjectName(QStringLiteral("selectedTextField"));
    selectedText_->setWordWrap(true);
    layout->addWidget(selectedText_);

    auto* findRow = new QHBoxLayout;
    findField_ = new TQKavritRegexField(this);
    findField_->setDelegate(this);
    findField_->setHasInsertPopup(true);
    findField_->setHasAuxiliaryButton(true);
    findField_->setIsReplace(false);
    findField_->setMinimumSize(200, 22);
    findField_->embed();
    findField_->auxiliaryButton()->setText(QStringLiteral("\u2715"));
    findField_->auxiliaryButton()->setToolTip(IndexTr::tr("Remove Formatting"));
    connect(findField_->auxiliaryButton(), &QPushButton::clicked, this, [this] { removeFindAttributes(); });
    findRow->addWidget(findField_->frameView(), 1);
    options_ = new QToolButton(this);
    options_->setObjectName(QStringLiteral("findFieldOptions"));
    options_->setText(QStringLiteral("\u25BE"));
    options_->setPopupMode(QToolButton::InstantPopup);
    auto* optionsMenu = new QMenu(options_);
    // The titles are marked for translation here and translated in the loop. Each action keeps its
    // match bit as data, from which the menu's check marks are set.
    const std::pair<const char*, std::uint16_t> items[] = {
        {QT_TRANSLATE_NOOP("kavrit::IndexTr", "Ignore Case"), kTQMatchIgnoreCase},
        {QT_TRANSLATE_NOOP("kavrit::IndexTr", "Whole Words"), kTQMatchWholeWords},
        {QT_TRANSLATE_NOOP("kavrit::IndexTr", "Ignore Diacritics"), kTQMatchIgnoreDiacritics}};
    for (const auto& [title, bit] : items) {
        QAction* action = optionsMenu->addAction(IndexTr::tr(title));
        action->setCheckable(true);
        action->setData(int(bit));
        connect(action, &QAction::triggered, this, [this, bit = bit] { toggleMatchOption(bit); });
    }
    // matchOptions_ is the authority: the check marks are derived from it each time the menu
    // opens, whatever state the actions were left in.
    connect(optionsMenu, &QMenu::aboutToShow, this, [this, optionsMenu] {
        for (QAction* action : optionsMenu->actions()) action->setChecked(matchOptions_ & action->data().toUInt());
    });
    options_->setMenu(optionsMenu);
    findRow->addWidget(options_);
    layout->addLayout(findRow);

    auto* findButtons = new QHBoxLayout;
    markAll_ = new QPushButton(IndexTr::tr("Mark &All"), this);
    next_ = new QPushButton(IndexTr::tr("&Next"), this);
    // The doubled ampersand shows a literal "&"; a single one, as in "Mark &All", makes the next
    // letter the shortcut.
    markAndNext_ = new QPushButton(IndexTr::tr("Mark && Next"), this);
    mark_ = new QPushButton(IndexTr::tr("Mark"), this);
    for (QPushButton* b : {markAll_, next_, markAndNext_, mark_}) {
        b->setAutoDefault(false);
        findButtons->addWidget(b);
    }
    layout->addLayout(findButtons);

    picker_ = new TQIndexRecordPickerController(this);
    picker_->setOwner(this);
    picker_->setMinimumHeight(200);
    layout->addWidget(picker_, 1);

    auto* markRow = new QGridLayout;
    type_ = new TQEnumPopup(this);
    type_->setupWithEnumClass(&TQIndexMarkType::getInstances);
    type_->setEnumValue(TQIndexMarkType::indexMarkTypeWithValue(0));
    scope_ = new TQEnumPopup(this);
    scope_->setupWithEnumClass(&TQIndexMarkScope::getInstances);
    scope_->setEnumValue(TQIndexMarkScope::indexMarkScopeWithValue(0));
    count_ = new QSpinBox(this);
    // The range includes 0 because that is the value held while the scope takes no count; the
    // valueChanged handler keeps an enabled box at 1 or more.
    count_->setRange(0, 9999);
    addRecord_ = new QPushButton(IndexTr::tr("New &Record..."), this);
    addRecord_->setAutoDefault(false);
    markRow->addWidget(new QLabel(IndexTr::tr("Type:"), this), 0, 0);
    markRow->addWidget(type_, 0, 1, 1, 2);
    markRow->addWidget(new QLabel(IndexTr::tr("Scope:"), this), 1, 0);
    markRow->addWidget(scope_, 1, 1);
    markRow->addWidget(count_, 1, 2);
    markRow->addWidget(addRecord_, 2, 0, 1, 3);
    layout->addLayout(markRow);

    connect(markAll_, &QPushButton::clicked, this, [this] { markAllButton(); });
    connect(next_, &QPushButton::clicked, this, [this] { nextButton(); });
    connect(markAndNext_, &QPushButton::clicked, this, [this] { markAndNextButton(); });
    connect(mark_, &QPushButton::clicked, this, [this] { markButton(); });
    connect(addRecord_, &QPushButton::clicked, this, [this] { addRecordButton(); });
    // The activated signal comes from user choices, not from setting the value in code, hence the
    // direct markScopeChosen() call at the end of the constructor.
    connect(scope_, &QComboBox::activated, this, [this](int) { markScopeChosen(); });
    connect(count_, &QSpinBox::valueChanged, this, [this](int value) {
        // Typing 0 into the enabled box puts it back to 1. The nested signal arrives with 1 and
        // stops there.
        if (count_->isEnabled() && value < 1) count_->setValue(1);
    });
    markScopeChosen();
    adjustActionButtons();
    adjustMarkPopups();
}

TQQuickIndexPanel::~TQQuickIndexPanel() {
    // The field and the picker are children, destroyed by the QWidget base after this class's
    // members are gone. Detaching them here keeps their callbacks from reaching a half destroyed
    // panel.
    findField_->setDelegate(nullptr);
    picker_->setOwner(nullptr);
}

void TQQuickIndexPanel::showPanel() {
    // The position is restored or centred at the first showing; later showings leave the panel
    // where the user put it.
    if (!placed_) {
        placed_ = true;
        adjustSize();
        const Ref<const Dictionary> frames = defaults_.dictionaryForKey(kTQQuickIndexConfigurationKey);
        const std::optional<QRect> frame =
            frames ? TQWindowFrameFromString(frames->stringForKey(currentScreenConfigurationKey())) : std::nullopt;
        if (frame) {
            setGeometry(*frame);
        } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Centring uses the size just set by adjustSize(), so that call has to come first.
            QRect centred(QPoint(), size());
            centred.moveCenter(screen->availableGeometry().center());
            move(centred.topLeft());
        }
    }
    // The panel must be visible before adjust() is called below, since adjust() does nothing while
    // it is hidden.
    show();
    raise();
    activateWindow();
    findField_->setFocus();
    adjust();
}

void TQQuickIndexPanel::saveConfiguration() {
    // A panel that was never shown has no position worth keeping, and saving would overwrite the
    // stored one.
    if (!placed_) return;
    const Ref<const Dictionary> stored = defaults_.dictionaryForKey(kTQQuickIndexConfigurationKey);
    // Works on a copy of the stored dictionary, so frames saved under other screen configuration
    // keys survive.
    auto frames = stored ? makeRef<Dictionary>(*stored) : makeRef<Dictionary>();
    frames->setObjectForKey(String::with(TQWindowFrameString(geometry())), currentScreenConfigurationKey());
    defaults_.setObjectForKey(frames, kTQQuickIndexConfigurationKey);
}

void TQQuickIndexPanel::registerFrontClient(TQQuickIndexPanelClient* client) {
    if (client == client_) return;
    client_ = client;
    // Hidden, the panel is not adjusted: it lets go of the last document's indexes now, as that
    // document may close before the panel shows again.
    if (!isVisible()) forgetShownClient();
    adjustForClient(client);
}

void TQQuickIndexPanel::resignFrontClient(TQQuickIndexPanelClient* client) {
    // A resignation from a client that is no longer in front is ignored. If B registers before A
    // resigns, A's call leaves B in place.
    if (client == client_) registerFrontClient(nullptr);
}

void TQQuickIndexPanel::adjustForClient(TQQuickIndexPanelClient* client) {
    if (client == client_) adjust();
}

void TQQuickIndexPanel::adjust() {
    if (!isVisible()) return;
    const QString selection =
        client_ ? TQQuickIndexSelectionString(client_->selectionStringForQuickIndexPanel()) : QString();
    selectedText_->setText(selection.isEmpty() ? IndexTr::tr("<nothing selected>") : selection);
    // An empty selection is never looked up, so it gives no target record.
    const Ref<const TQIndexRecord> matching =
        client_ && !selection.isEmpty() ? client_->matchingIndexRecordForString(selection) : nullptr;
    std::optional<TQIndexList> indexes;
    if (client_) {
        if (const Ref<TQStyleSet> set = client_->styleSetForQuickIndexPanel()) findField_->setTheStyleSet(set, false);
        indexes = client_->documentIndexesForQuickIndexPanel();
    }
    // The same text, record and indexes again keep the record the user picked meanwhile.
    const QString matchingKey = matching ? matching->soupKey() : QString();
    // The record is compared by its key and a missing one counts as an empty key, so fetching an
    // equal record again does not force a reload.
    const bool same = shownClient_ == client_ && shownSelection_ == selection && shownMatching_ == matchingKey &&
                      shownIndexes_ == indexes;
    if (!same) {
        shownClient_ = client_;
        shownSelection_ = selection;
        shownMatching_ = matchingKey;
        shownIndexes_ = indexes;
        // Indexes and target are both set before the single reload, so the picker rebuilds once
        // from a matching pair.
        picker_->setDocumentIndexes(indexes);
        picker_->setTargetRecord(matching);
        picker_->reload();
    }
    // Runs even when nothing was reloaded.
    adjustActionButtons();
    adjustMarkPopups();
}

void TQQuickIndexPanel::forgetShownClient() {
    // With no client and no indexes shown there is nothing to let go of, and the picker is spared
    // a reload.
    if (!shownClient_ && !shownIndexes_) return;
    shownClient_ = nullptr;
    shownSelection_.clear();
    shownMatching_.clear();
    shownIndexes_.reset();
    picker_->setDocumentIndexes(std::nullopt);
    picker_->setTargetRecord(nullptr);
    picker_->reload();
    adjustActionButtons();
    adjustMarkPopups();
}

// Exclusive or: the first choice of an option sets its bit, the second clears it, and the other
// options stay as they are.
void TQQuickIndexPanel::toggleMatchOption(std::uint16_t bit) { matchOptions_ ^= bit; }

bool TQQuickIndexPanel::hasExpression() const {
    const Ref<const TQRegexGroup>& regex = findField_->regex();
    return regex && !regex->isEmpty();
}

// Marking needs a picked record, finding needs an expression, and the combined actions need both.
// The client is not considered here, so each action checks for it again.
void TQQuickIndexPanel::adjustActionButtons() {
    findField_->auxiliaryButton()->setEnabled(findField_->hasFormatting());
    const bool record = picker_->pickedIndexRecord() != nullptr;
    const bool expression = hasExpression();
    mark_->setEnabled(record);
    markAndNext_->setEnabled(record && expression);
    markAll_->setEnabled(record && expression);
    next_->setEnabled(expression);
}

void TQQuickIndexPanel::adjustMarkPopups() {
    const bool record = picker_->pickedIndexRecord() != nullptr;
    type_->setEnabled(record);
    scope_->setEnabled(record);
    const TQEnum* scope = scope_->enumValue();
    // Scope value 1 is the one that uses the count; the box also needs a picked record, like the
    // popups.
    const bool paragraph = record && scope && scope->value() == 1;
    count_->setEnabled(paragraph);
}

void TQQuickIndexPanel::markScopeChosen() {
    const TQEnum* scope = scope_->enumValue();
    const bool paragraph = scope && scope->value() == 1;
    // The box is disabled before its value changes because the valueChanged handler raises 0 to 1
    // in an enabled box. When leaving scope 1 with a count of 5, setting 0 on the enabled box
    // would end at 1, and composeIndexMark would pass on that count.
    count_->setEnabled(false);
    count_->setValue(paragraph ? 1 : 0);
    adjustMarkPopups();
}

void TQQuickIndexPanel::removeFindAttributes() {
    findField_->setCharacterAttributes(Dictionary(), true);
    adjustActionButtons();
}

void TQQuickIndexPanel::adjustForIndexRecordPicker(TQIndexRecordPickerController&) {
    adjustActionButtons();
    adjustMarkPopups();
}

Ref<const TQIndexMark> TQQuickIndexPanel::composeIndexMark() const {
    const Ref<const TQIndexRecord> record = picker_->pickedIndexRecord();
    // Null stands for "nothing to mark" and is tested by both marking actions.
    if (!record) return nullptr;
    const auto* type = static_cast<const TQIndexMarkType*>(type_->enumValue());
    const auto* scope = static_cast<const TQIndexMarkScope*>(scope_->enumValue());
    // The value is clamped before the conversion to unsigned, where a negative number would become
    // a huge count.
    return makeRef<TQIndexMark>(record->soupKey(), std::nullopt, type, scope,
                                std::uint64_t(std::max(0, count_->value())), std::nullopt, std::nullopt);
}

void TQQuickIndexPanel::markButton() {
    const Ref<const TQIndexMark> mark = composeIndexMark();
    if (!mark || !client_) return;
    // The selection is read before the mark is inserted, as the insertion may change the
    // document's text or selection; the string associated with the record is the one the user saw.
    const QString selection = TQQuickIndexSelectionString(client_->selectionStringForQuickIndexPanel());
    client_->insertIndexMarkForQuickIndexPanel(*mark);
    client_->associateStringWithIndexRecordForQuickIndexPanel(selection, mark->recordID());
    adjust();
}

void TQQuickIndexPanel::nextButton() {
    if (!client_ || !hasExpression()) return;
    client_->findRegexForQuickIndexPanel(*findField_->regex(), matchOptions_);
}

void TQQuickIndexPanel::markAndNextButton() {
    // The mark goes in first, since finding the next match moves on from the current selection.
    // Each step checks its own conditions.
    markButton();
    nextButton();
}

void TQQuickIndexPanel::markAllButton() {
    const Ref<const TQIndexMark> mark = composeIndexMark();
    // Unlike markButton, this needs an expression too, as the matches decide where the marks go.
    if (!mark || !client_ || !hasExpression()) return;
    const QString selection = TQQuickIndexSelectionString(client_->selectionStringForQuickIndexPanel());
    client_->insertIndexMarkForAllOccurrencesForQuickIndexPanel(*mark, *findField_->regex(), matchOptions_);
    client_->associateStringWithIndexRecordForQuickIndexPanel(selection, mark->recordID());
}

void TQQuickIndexPanel::addRecordButton() {
    // One popover at a time; addRecordFinished empties the pointer, after which a new one can
    // open.
    if (addRecordPopover_) return;
    QString name = client_ ? TQQuickIndexSelectionString(client_->selectionStringForQuickIndexPanel()) : QString();
    // The fallback name leaves the popover with something to edit and its Add buttons enabled.
    if (name.isEmpty()) name = IndexTr::tr("untitled record");
    addRecordPopover_ = std::make_unique<TQQuickIndexAddRecordPopover>(
        name, [this](std::optional<QString> chosen, bool mark) { addRecordFinished(std::move(chosen), mark); });
    addRecordPopover_->showForView(addRecord_);
}

void TQQuickIndexPanel::addRecordFinished(std::optional<QString> name, bool mark) {
    // Released after the event that finished it.
    if (addRecordPopover_) addRecordPopover_.release()->deleteLater();
    // The popover is released before this test, so a cancelled or failed addition also leaves the
    // button ready for use again.
    if (!name || name->isEmpty() || !client_) return;
    const Ref<const TQIndexRecord> record = client_->createNewIndexRecordWithNameForQuickIndexPanel(*name);
    if (!record) return;
    // Recording the new indexes as shown keeps the next adjust() from taking them for a change. If
    // selection and matching record are also unchanged, the new record stays picked.
    shownIndexes_ = client_->documentIndexesForQuickIndexPanel();
    picker_->setDocumentIndexes(shownIndexes_);
    picker_->setTargetRecord(record);
    picker_->reload();
    adjustActionButtons();
    adjustMarkPopups();
    // Comes last because markButton takes its record from the picker, which has the new one as its
    // target only after the steps above.
    if (mark) markButton();
}

}  // namespace kavrit
