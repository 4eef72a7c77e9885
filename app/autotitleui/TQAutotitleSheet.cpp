/*
 * Edits an autotitle setup in a dialog: the flow list picks a flow, the controls beside it write
 * straight into that flow, and the bottom row loads, saves and deletes stored setups. startSession
 * hands in the setup and detacheScheme gives it back. Most changes end in adjustToSelectedItem,
 * which reads the flow back into the widgets, previews and setup popup; adjusting_ is raised while
 * it fills the widgets, so that handlers set off by the filling do not write back. The popup
 * compares the edited setup with a stored copy read once and kept, so forgetStoredSetup is called
 * wherever the setup or its file is exchanged.
 */
#include "app/autotitleui/TQAutotitleSheet.h"

#include "app/autotitleui/AutotitleUITr.h"
#include "app/autotitleui/TQAutotitleFormatEditor.h"
#include "app/autotitleui/TQAutotitleFormatPreview.h"
#include "app/autotitleui/TQAutotitleSetupEditor.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQModalPanels.h"
#include "app/views/TQMarginRulerView.h"

#include "model/content/TQAutotitleFlow.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Value.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kavrit {

namespace {

// These limits hold for typed values and for the arrow buttons alike. The smallest increment is
// also what an unreadable increment becomes.
constexpr std::int64_t kMinimumStartIndex = -10000;
constexpr std::int64_t kMaximumStartIndex = 10000;
constexpr std::int64_t kMinimumIncrement = 1;
constexpr std::int64_t kMaximumIncrement = 1000;

// The rules of each slot's field and whether its popup offers page numbers and line breaks.
struct SlotSpec {
    // Used for object names, not shown: "toc" names the page, "tocField" its field and "tocRuler"
    // its ruler.
    const char* tab;
    const char* title;
    // Applied twice: by the field while editing, and by toggleOwnFormat when the regular format is
    // copied into the slot.
    TQAutotitleFormatRules rules;
    bool popupPageNumbers;
    bool popupLineBreaks;
    bool ruler;
};

// The ruler's height in the document window.
constexpr int kRulerHeight = 24;

// The entries stand in slot order, because the tabs, buildFormatTab and toggleOwnFormat index them
// by slot; a new slot needs its entry at the same position. The table is built on first use, as
// the rules come from function calls. Titles are only marked for translation here and translated
// when the tabs are made.
const std::array<SlotSpec, TQAutotitleSheet::SlotCount>& slotSpecs() {
    static const std::array<SlotSpec, TQAutotitleSheet::SlotCount> specs{{
        {.tab = "format",
         .title = QT_TRANSLATE_NOOP("kavrit::AutotitleUITr", "Format"),
         .rules = TQAutotitleFlow::regularFormatRules(),
         .popupPageNumbers = false,
         .popupLineBreaks = true,
         .ruler = true},
        {.tab = "mention",
         .title = QT_TRANSLATE_NOOP("kavrit::AutotitleUITr", "Mention"),
         .rules = TQAutotitleFlow::mentionFormatRules(),
         .popupPageNumbers = true,
         .popupLineBreaks = true,
         .ruler = true},
        {.tab = "toc",
         .title = QT_TRANSLATE_NOOP("kavrit::AutotitleUITr", "TOC"),
         .rules = TQAutotitleFlow::tocFormatRules(),
         .popupPageNumbers = true,
         .popupLineBreaks = true,
         .ruler = true},
        {.tab = "outline",
         .title = QT_TRANSLATE_NOOP("kavrit::AutotitleUITr", "Outline"),
         .rules = TQAutotitleFlow::outlineFormatRules(),
         .popupPageNumbers = false,
         .popupLineBreaks = false,
         .ruler = false},
        {.tab = "ref",
         .title = QT_TRANSLATE_NOOP("kavrit::AutotitleUITr", "Cross reference"),
         .rules = TQAutotitleFlow::xRefFormatRules(),
         .popupPageNumbers = false,
         .popupLineBreaks = true,
         .ruler = false},
    }};
    return specs;
}

// The members hold plain widgets, so these casts are right only for the popups that buildInterface
// puts there.
TQNumericNotationTypePopup* notationPopup(QWidget* w) { return static_cast<TQNumericNotationTypePopup*>(w); }
TQAutotitleInsertionPrefixTypePopup* prefixPopup(QWidget* w) {
    return static_cast<TQAutotitleInsertionPrefixTypePopup*>(w);
}

// Reads the text as a decimal number and cuts the fraction: "3.7" gives 3 and "1e3" gives 1000.
// Text that is no number gives none, and the caller picks the substitute.
std::optional<std::int64_t> integerOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    // A number such as 1e300 does not fit the integer type and converting it would be undefined,
    // so it is bounded first. The callers apply their own narrower limits afterwards.
    return std::int64_t(std::clamp(value, -1e12, 1e12));
}

std::optional<QString> runNamePanel(QWidget* parent, const QString& initial,
                                    const std::function<bool(const QString&)>& approve) {
    TQModalStringGetterPanel panel(parent);
    panel.setApprover(approve);
    return panel.runPanel({.initialString = initial, .title = AutotitleUITr::tr("Save Setup"), .parentWindow = parent});
}

}  // namespace

// Answers 1 to delete the titles, 2 to restore the flows and 0 for cancel, which Escape and
// closing the box also give.
int TQRunAutotitleDeletedFlowsSheet(QWidget* parent) {
    QMessageBox box(parent);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(QMessageBox::Warning);
    box.setText(AutotitleUITr::tr("Some deleted title flows are used by Auto-titles of the document."));
    box.setInformativeText(AutotitleUITr::tr("You can delete those Auto-titles or restore the deleted flows."));
    QPushButton* remove = box.addButton(AutotitleUITr::tr("Delete Auto-titles"), QMessageBox::DestructiveRole);
    QPushButton* restore = box.addButton(AutotitleUITr::tr("Restore Flows"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Return restores the flows, so the destructive choice has to be made on purpose.
    box.setDefaultButton(restore);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == remove) return 1;
    if (box.clickedButton() == restore) return 2;
    return 0;
}

TQAutotitleSheet::TQAutotitleSheet(const TQAutotitleSetupList& store, QWidget* parent)
    : QDialog(parent), store_(store) {
    setWindowTitle(AutotitleUITr::tr("Auto-Title Setup"));
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("autotitleSheet"));
    // The three dialogs are reached through function members; saveSetup and approveSetupName call
    // these and open no box themselves.
    namePrompt_ = [this](const QString& initial, const std::function<bool(const QString&)>& approve) {
        return runNamePanel(this, initial, approve);
    };
    replaceQuestion_ = [this](const QString& name) {
        QMessageBox box(this);
        box.setWindowModality(Qt::WindowModal);
        box.setIcon(QMessageBox::Warning);
        box.setText(AutotitleUITr::tr("The setup \"%1\" already exists. Do you want to replace it?").arg(name));
        box.setInformativeText(AutotitleUITr::tr(
            "A setup with that name already exists. Replacing it will overwrite its current contents."));
        QPushButton* replace = box.addButton(AutotitleUITr::tr("Replace"), QMessageBox::AcceptRole);
        box.addButton(AutotitleUITr::tr("Cancel"), QMessageBox::RejectRole);
        box.exec();
        // Only a click on Replace counts as consent; Escape or closing the box leaves the stored
        // setup alone.
        return box.clickedButton() == replace;
    };
    alert_ = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::Ok, this);
        box.setInformativeText(text);
        box.exec();
    };
    buildInterface();
    // There is no setup yet, so this puts the new widgets into their empty, disabled state.
    adjustToSelectedItem(false);
}

TQAutotitleSheet::~TQAutotitleSheet() {
    // The child widgets are destroyed by the base class, after this class's own members are gone.
    // Until then a ruler would point to its field's paragraph UI and a field to this sheet as its
    // owner, so both links are cut here.
    for (FormatSlot& slot : slots_) {
        if (slot.ruler) slot.ruler->setController(nullptr);
        if (slot.field) {
            slot.field->setOwner(nullptr);
            // Comes after the owner is cleared, so that disabling a field cannot call back into
            // the half-destroyed sheet.
            slot.field->setEnabled(false);
        }
    }
}

// ---- Interface

void TQAutotitleSheet::buildInterface() {
    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    top->addLayout(body, 1);

    // The flows.
    auto* left = new QVBoxLayout;
    // Made without a parent, like most widgets here: the scroll area or the layout they are put in
    // gives them one, and the sheet then deletes them.
    list_ = new TQAutotitleSetupEditor;
    list_->setObjectName(QStringLiteral("flows"));
    auto* scroll = new QScrollArea;
    scroll->setWidget(list_);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(200);
    left->addWidget(scroll, 1);
    auto* listButtons = new QHBoxLayout;
    addFlow_ = new QToolButton;
    addFlow_->setText(QStringLiteral("+"));
    addFlow_->setToolTip(AutotitleUITr::tr("Add a title flow"));
    deleteFlow_ = new QToolButton;
    deleteFlow_->setText(QStringLiteral("\u2212"));
    deleteFlow_->setToolTip(AutotitleUITr::tr("Delete the title flow"));
    listButtons->addWidget(addFlow_);
    listButtons->addWidget(deleteFlow_);
    listButtons->addStretch();
    left->addLayout(listButtons);
    body->addLayout(left);
    // The list itself enables and disables this button, which is why adjustToSelectedItem leaves
    // it alone.
    list_->setDeleteButton(deleteFlow_);
    // Passing true moves the focus to the format field of the current tab, so a newly chosen flow
    // can be typed into at once.
    connect(list_, &TQAutotitleSetupEditor::selectionChanged, this, [this] { adjustToSelectedItem(true); });
    connect(addFlow_, &QToolButton::clicked, this, [this] { list_->addItem(); });
    connect(deleteFlow_, &QToolButton::clicked, this, [this] { list_->deleteItem(); });

    // The selected flow.
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    auto* notation = new TQNumericNotationTypePopup;
    notation_ = notation;
    form->addRow(AutotitleUITr::tr("Numbering:"), notation);
    // Builds a field with its two arrow buttons and stores all three through the references, so
    // that the connections further down can use the members.
    auto stepped = [](QLineEdit*& field, QToolButton*& up, QToolButton*& down, const QString& name) {
        auto* row = new QHBoxLayout;
        field = new QLineEdit;
        field->setObjectName(name);
        field->setMaximumWidth(90);
        up = new QToolButton;
        up->setArrowType(Qt::UpArrow);
        // The arrows take no focus, so clicking them leaves the keyboard in the field.
        up->setFocusPolicy(Qt::NoFocus);
        down = new QToolButton;
        down->setArrowType(Qt::DownArrow);
        down->setFocusPolicy(Qt::NoFocus);
        row->addWidget(field);
        row->addWidget(up);
        row->addWidget(down);
        row->addStretch();
        return row;
    };
    // Captions with their fields as buddies, so that their keys reach the fields.
    const auto captioned = [form](const QString& caption, QLayout* row, QWidget* field) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        form->addRow(label, row);
    };
    QLayout* startRow = stepped(startIndex_, startUp_, startDown_, QStringLiteral("startIndex"));
    captioned(AutotitleUITr::tr("Start &at:"), startRow, startIndex_);
    QLayout* incrementRow = stepped(increment_, incrementUp_, incrementDown_, QStringLiteral("increment"));
    captioned(AutotitleUITr::tr("&Increment:"), incrementRow, increment_);
    auto* prefix = new TQAutotitleInsertionPrefixTypePopup;
    insertBefore_ = prefix;
    form->addRow(AutotitleUITr::tr("Insert before:"), prefix);
    continuationIndentCaption_ = new QLabel(AutotitleUITr::tr("Continuation indent:"));
    continuationIndent_ = new QLineEdit;
    form->addRow(continuationIndentCaption_, continuationIndent_);
    continuationMarginCaption_ = new QLabel(AutotitleUITr::tr("Continuation margin:"));
    continuationMargin_ = new QLineEdit;
    form->addRow(continuationMarginCaption_, continuationMargin_);
    right->addLayout(form);
    askForTitle_ = new QCheckBox(AutotitleUITr::tr("Ask for title"));
    includeInTOC_ = new QCheckBox(AutotitleUITr::tr("Include in TOC"));
    listSeparately_ = new QCheckBox(AutotitleUITr::tr("List separately in TOC"));
    resetNumbering_ = new QCheckBox(AutotitleUITr::tr("Restart numbering with the parent level"));
    for (QCheckBox* box : {askForTitle_, includeInTOC_, listSeparately_, resetNumbering_}) right->addWidget(box);

    tabs_ = new QTabWidget;
    // Tabs are added in slot order, so a tab's index is its slot; adjustFormatEditorsToSelectedTab
    // and startSession rely on that.
    for (int slot = 0; slot < SlotCount; ++slot)
        tabs_->addTab(buildFormatTab(Slot(slot)), AutotitleUITr::tr(slotSpecs()[std::size_t(slot)].title));
    right->addWidget(tabs_, 1);
    body->addLayout(right, 1);

    // Direction, auto-indent and the stored setups.
    auto* bottom = new QHBoxLayout;
    direction_ = new QComboBox;
    direction_->addItem(AutotitleUITr::tr("Left to right"));
    direction_->addItem(AutotitleUITr::tr("Right to left"));
    bottom->addWidget(direction_);
    autoIndent_ = new QCheckBox(AutotitleUITr::tr("Auto-indent"));
    bottom->addWidget(autoIndent_);
    bottom->addStretch();
    bottom->addWidget(new QLabel(AutotitleUITr::tr("Setups:")));
    setups_ = new QComboBox;
    setups_->setObjectName(QStringLiteral("setups"));
    setups_->setMinimumWidth(160);
    bottom->addWidget(setups_);
    saveSetup_ = new QPushButton(AutotitleUITr::tr("&Save Setup..."));
    deleteSetup_ = new QPushButton(AutotitleUITr::tr("Delete"));
    bottom->addWidget(saveSetup_);
    bottom->addWidget(deleteSetup_);
    top->addLayout(bottom);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Ok)->setDefault(false);
    top->addWidget(buttons);
    // Return belongs to the fields; no button takes it.
    for (QPushButton* button : {saveSetup_, deleteSetup_}) button->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    // A field that still has the focus may not have reported the end of editing, so the typed
    // values are taken over before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        commitStartIndex();
        commitIncrement();
        commitContinuation();
        accept();
    });
    // Cancel rolls nothing back here: the changes made so far are already in the setup, so a
    // caller that wants the former state needs a copy of its own.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The actions on the selected flow, each followed by a refresh.
    const auto onFlow = [this](auto change) {
        // Wraps a change to the selected flow as a slot. It does nothing during a refresh or
        // without a flow, and refreshes afterwards because one property can govern other controls:
        // including a flow in the TOC, for instance, enables listing it separately.
        return [this, change] {
            if (adjusting_) return;
            if (const Ref<TQAutotitleFlow> flow = selectedFlow()) {
                change(*flow);
                adjustToSelectedItem(false);
            }
        };
    };
    connect(notation, &QComboBox::activated, this, onFlow([notation](TQAutotitleFlow& f) {
                // A popup without a value leaves the flow's notation as it is.
                if (notation->value()) f.setNumberingNotation(notation->value());
            }));
    connect(prefix, &QComboBox::activated, this, onFlow([prefix](TQAutotitleFlow& f) {
                if (prefix->value()) f.setInsertionPrefixType(prefix->value());
            }));
    connect(askForTitle_, &QCheckBox::clicked, this,
            onFlow([this](TQAutotitleFlow& f) { f.setShouldAskForTitle(askForTitle_->isChecked()); }));
    connect(includeInTOC_, &QCheckBox::clicked, this,
            onFlow([this](TQAutotitleFlow& f) { f.setShouldIncludeInTOC(includeInTOC_->isChecked()); }));
    connect(resetNumbering_, &QCheckBox::clicked, this,
            onFlow([this](TQAutotitleFlow& f) { f.setResetNumberingForParentLevel(resetNumbering_->isChecked()); }));
    connect(listSeparately_, &QCheckBox::clicked, this, [this] {
        if (const Ref<TQAutotitleFlow> flow = selectedFlow())
            flow->setListSeparatelyInTOC(listSeparately_->isChecked());
    });
    connect(startIndex_, &QLineEdit::editingFinished, this, [this] { commitStartIndex(); });
    connect(increment_, &QLineEdit::editingFinished, this, [this] { commitIncrement(); });
    connect(continuationIndent_, &QLineEdit::editingFinished, this, [this] { commitContinuation(); });
    connect(continuationMargin_, &QLineEdit::editingFinished, this, [this] { commitContinuation(); });
    // Builds the slot of one arrow button; start chooses between the first index and the increment
    // of the flow.
    const auto step = [this](QLineEdit* field, int by, std::int64_t low, std::int64_t high, bool start) {
        return [this, field, by, low, high, start] {
            const Ref<TQAutotitleFlow> flow = selectedFlow();
            if (!flow) return;
            const std::int64_t now = start ? flow->firstIndex() : flow->indexIncrementation();
            // Counts from the flow's value and stops at the limits: up from 10000 stays at 10000,
            // and an increment of 1 does not go down to 0.
            const std::int64_t next = std::clamp<std::int64_t>(now + by, low, high);
            start ? flow->setFirstIndex(next) : flow->setIndexIncrementation(next);
            field->setText(QString::number(next));
            adjustToSelectedItem(false);
        };
    };
    connect(startUp_, &QToolButton::clicked, this, step(startIndex_, 1, kMinimumStartIndex, kMaximumStartIndex, true));
    connect(startDown_, &QToolButton::clicked, this,
            step(startIndex_, -1, kMinimumStartIndex, kMaximumStartIndex, true));
    connect(incrementUp_, &QToolButton::clicked, this,
            step(increment_, 1, kMinimumIncrement, kMaximumIncrement, false));
    connect(incrementDown_, &QToolButton::clicked, this,
            step(increment_, -1, kMinimumIncrement, kMaximumIncrement, false));
    // Connected after the tabs are in, since adding the first tab already reports a change of the
    // current one.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { adjustFormatEditorsToSelectedTab(true); });
    // The activated signal comes only from a choice by the user, so adjustDirection can set the
    // index without ending up here again.
    connect(direction_, &QComboBox::activated, this, [this](int index) { setDirection(index == 1); });
    connect(autoIndent_, &QCheckBox::clicked, this, [this] {
        if (scheme()) scheme()->setAutoIndent(autoIndent_->isChecked());
    });
    // Activated is needed here too: adjustSetupPopup empties and refills this box on every
    // refresh, and a signal for any index change would load a setup each time.
    connect(setups_, &QComboBox::activated, this, [this](int index) { chooseStoredSetup(index); });
    connect(saveSetup_, &QPushButton::clicked, this, [this] { saveSetup(); });
    connect(deleteSetup_, &QPushButton::clicked, this, [this] { deleteStoredSetup(); });
}

// Builds the page of one slot and records its widgets in slots_, where the refreshing methods and
// the field callbacks find them.
QWidget* TQAutotitleSheet::buildFormatTab(Slot slot) {
    const SlotSpec& spec = slotSpecs()[std::size_t(slot)];
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(spec.tab));
    auto* layout = new QVBoxLayout(page);
    FormatSlot& s = slots_[slot];
    auto* row = new QHBoxLayout;
    // The regular format is always the flow's own, so its page has no check box and the pointer
    // stays null. Loops over all slots test for that; the one in adjustToSelectedItem that enables
    // the boxes starts at Mention instead.
    if (slot != Main) {
        s.enabled = new QCheckBox(AutotitleUITr::tr("Own format"));
        row->addWidget(s.enabled);
        connect(s.enabled, &QCheckBox::clicked, this, [this, slot] { toggleOwnFormat(slot); });
    }
    row->addStretch();
    s.popup = new TQAutotitleFormatElementPopup;
    s.popup->setShowsPageNumberItem(spec.popupPageNumbers, spec.popupLineBreaks);
    row->addWidget(s.popup);
    layout->addLayout(row);
    s.field = new TQAutotitleFormatEditor;
    s.field->setObjectName(QStringLiteral("%1Field").arg(QString::fromLatin1(spec.tab)));
    s.field->setRules(spec.rules);
    // The field reports its changes to the sheet and asks it for the ruler and the style
    // environment through this link, which the destructor cuts.
    s.field->setOwner(this);
    s.field->setMinimumHeight(26);
    s.popup->setField(s.field);
    // Slots without a ruler keep a null pointer, which rulerOfField and the refreshing code allow
    // for.
    if (spec.ruler) {
        s.ruler = new TQMarginRulerView;
        s.ruler->setObjectName(QStringLiteral("%1Ruler").arg(QString::fromLatin1(spec.tab)));
        s.ruler->setFixedHeight(kRulerHeight);
        // The ruler works directly on the paragraph UI inside the field, so it must be released
        // before the field goes.
        s.ruler->setController(&s.field->paragraphUI());
        layout->addWidget(s.ruler);
    }
    layout->addWidget(s.field);
    s.preview = new TQAutotitleFormatPreview;
    s.preview->setIsPlainText(slot == Outline);
    s.preview->setMinimumHeight(44);
    layout->addWidget(s.preview, 1);
    return page;
}

// ---- Sessions

void TQAutotitleSheet::startSession(Ref<TQAutotitleSetup> setup, Ref<TQStyleEnvironment> environment,
                                    bool directionIsRTL) {
    // Set directly and pushed out by adjustDirection below. setDirection would return early when
    // the direction equals the last session's.
    rtl_ = directionIsRTL;
    // The given environment is only kept as a source of copies. The fields work on the copy, and
    // choosing a stored setup starts from a new copy, so what an earlier choice left in its
    // environment does not carry over.
    originalEnvironment_ = environment;
    currentEnvironment_ = environment ? environment->copy() : nullptr;
    // Must come before the selection changes: the refresh set off by setSelectedItem compares with
    // the stored setup, and would otherwise use the one of the last session.
    forgetStoredSetup();
    list_->setScheme(setup);
    autoIndent_->setChecked(setup && setup->autoIndent());
    adjustDirection();
    tabs_->setCurrentIndex(Main);
    // setScheme has cleared the selection, so the first row is selected here.
    list_->setSelectedItem(0);
    // Called explicitly as well, because without a setup the selection need not change and no
    // signal would bring the widgets up to date.
    adjustToSelectedItem(true);
}

const Ref<TQAutotitleSetup>& TQAutotitleSheet::scheme() const { return list_->scheme(); }

Ref<TQAutotitleSetup> TQAutotitleSheet::detacheScheme() {
    Ref<TQAutotitleSetup> setup = list_->detacheScheme();
    // With the setup gone the widgets turn empty and disabled, so no later input can change what
    // the caller now holds.
    adjustToSelectedItem(false);
    return setup;
}

Ref<TQAutotitleFlow> TQAutotitleSheet::selectedFlow(std::int64_t* level, bool* structure) const {
    return list_->selectedStream(level, structure);
}

// Tells whether the slot's format belongs to the flow itself. Where it does not, the tab still
// shows a format, but its popup, field and preview are disabled and typing is not stored.
bool TQAutotitleSheet::hasOwnFormat(const TQAutotitleFlow& flow, Slot slot) const {
    switch (slot) {
    case Main: return true;
    case Mention: return flow.hasSeparateMentionFormat();
    case TOC: return flow.hasSeparateTOCFormat();
    case Outline: return flow.hasSeparateOutlineFormat();
    case XRef: return flow.hasSeparateXRefFormat();
    default: return false;
    }
}

// ---- Refreshing

void TQAutotitleSheet::adjustToSelectedItem(bool focus) {
    // Filling a field below can report a text change, and hooterViewTextDidChange and the commit
    // methods return while this is raised. Without it a half-filled sheet could be written into
    // the flow.
    adjusting_ = true;
    std::int64_t level = 0;
    bool structure = false;
    const Ref<TQAutotitleFlow> flow = selectedFlow(&level, &structure);
    const bool any = bool(flow);
    for (QWidget* w :
         std::initializer_list<QWidget*>{notation_, askForTitle_, includeInTOC_, startIndex_, startUp_, startDown_,
                                         increment_, incrementUp_, incrementDown_, insertBefore_})
        w->setEnabled(any);
    for (int slot = Mention; slot < SlotCount; ++slot) slots_[std::size_t(slot)].enabled->setEnabled(any);
    if (flow) {
        // The first level has no parent to restart with, so the box is off and unchecked there;
        // the flow's stored value is not touched.
        resetNumbering_->setEnabled(level >= 1);
        resetNumbering_->setChecked(level >= 1 && flow->resetNumberingForParentLevel());
        // Only structure flows show the continuation values. The texts are filled for tag flows
        // too, because commitContinuation reads both fields whether or not they are visible.
        for (QWidget* w : std::initializer_list<QWidget*>{continuationIndentCaption_, continuationIndent_,
                                                          continuationMarginCaption_, continuationMargin_})
            w->setVisible(structure);
        continuationIndent_->setText(continuationFormatter().stringForPointValue(flow->continuationParagraphIndent()));
        continuationMargin_->setText(continuationFormatter().stringForPointValue(flow->continuationParagraphMargin()));
        notationPopup(notation_)->setValue(flow->numberingNotation());
        askForTitle_->setChecked(flow->shouldAskForTitle());
        includeInTOC_->setChecked(flow->shouldIncludeInTOC());
        // Listing separately makes sense only for a tag flow that is in the TOC. Otherwise the box
        // shows unchecked while the flow keeps its value, which reappears when the flow is
        // included again.
        const bool separately = !structure && flow->shouldIncludeInTOC();
        listSeparately_->setEnabled(separately);
        listSeparately_->setChecked(separately && flow->listSeparatelyInTOC());
        startIndex_->setText(QString::number(flow->firstIndex()));
        increment_->setText(QString::number(flow->indexIncrementation()));
        prefixPopup(insertBefore_)->setValue(flow->insertionPrefixType());
        // In slot order, since the loop below picks the format by slot index.
        const std::array<const TQAutotitleFormat*, SlotCount> formats{
            flow->regularFormat().get(), flow->mentionFormat().get(), flow->tocFormat().get(),
            flow->outlineFormat().get(), flow->xRefFormat().get()};
        for (int slot = 0; slot < SlotCount; ++slot) {
            FormatSlot& s = slots_[std::size_t(slot)];
            const bool own = hasOwnFormat(*flow, Slot(slot));
            if (s.enabled) s.enabled->setChecked(own);
            s.popup->setEnabled(own);
            s.popup->setLevel(level);
            // The level is given before the format, so that the field knows it when the format
            // comes in.
            s.field->setLevel(level);
            s.field->setFormat(formats[std::size_t(slot)]);
        }
    } else {
        // Without a flow the controls show neutral values: nothing checked, start and increment 1,
        // and empty formats at level 0.
        resetNumbering_->setEnabled(false);
        resetNumbering_->setChecked(false);
        listSeparately_->setEnabled(false);
        listSeparately_->setChecked(false);
        for (QCheckBox* box : {askForTitle_, includeInTOC_}) box->setChecked(false);
        startIndex_->setText(QStringLiteral("1"));
        increment_->setText(QStringLiteral("1"));
        prefixPopup(insertBefore_)->setValue(TQAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(0));
        for (FormatSlot& s : slots_) {
            if (s.enabled) s.enabled->setChecked(false);
            s.popup->setEnabled(false);
            s.field->setLevel(0);
            s.field->setFormat(nullptr);
        }
    }
    adjusting_ = false;
    // These come after adjusting_ is lowered. They read the flow, the setup and the current tab
    // rather than the values filled in above, so they do not depend on the controls' signals.
    adjustFormatPreviews();
    adjustSetupPopup();
    adjustFormatEditorsToSelectedTab(focus);
}

void TQAutotitleSheet::adjustFormatEditorsToSelectedTab(bool focus) {
    const Ref<TQAutotitleFlow> flow = selectedFlow();
    const int current = tabs_->currentIndex();
    for (int slot = 0; slot < SlotCount; ++slot) {
        FormatSlot& s = slots_[std::size_t(slot)];
        // At most one field is enabled: the one on the visible tab, and only if the flow has its
        // own format there. Its ruler follows it, so hidden fields take no input.
        const bool enabled = flow && slot == current && hasOwnFormat(*flow, Slot(slot));
        s.field->setEnabled(enabled);
        if (s.ruler) {
            s.ruler->setEnabled(enabled);
            s.ruler->adjust();
        }
        // A field has to be enabled before it can take the focus, hence the order. Callers pass
        // false while the user works in another control, so the focus stays there.
        if (enabled && focus) s.field->setFocus(Qt::OtherFocusReason);
    }
}

void TQAutotitleSheet::adjustFormatPreviews() {
    const Ref<TQAutotitleFlow> flow = selectedFlow();
    const TQAutotitleSetup* setup = scheme().get();
    // Without a flow the previews get an empty spec and null formats, which clears what the last
    // flow left.
    const TQAutotitleFlowSpec spec =
        flow && setup ? setup->specForAutotitleFlow(flow.get()) : TQAutotitleFlowSpec{0, 0};
    const std::array<const TQAutotitleFormat*, SlotCount> formats =
        flow ? std::array<const TQAutotitleFormat*, SlotCount>{flow->regularFormat().get(), flow->mentionFormat().get(),
                                                               flow->tocFormat().get(), flow->outlineFormat().get(),
                                                               flow->xRefFormat().get()}
             : std::array<const TQAutotitleFormat*, SlotCount>{};
    for (int slot = 0; slot < SlotCount; ++slot) {
        TQAutotitleFormatPreview& preview = *slots_[std::size_t(slot)].preview;
        preview.setFormat(formats[std::size_t(slot)], spec, setup);
        // An inherited format is still drawn but marked as disabled, as the tab's field is.
        preview.setPreviewEnabled(flow && hasOwnFormat(*flow, Slot(slot)));
    }
}

// Gives the name for the setup popup and whether the setup differs from its file. For a setup
// "Report" that is "Report" when the stored one is equal, "Report (Modified)" when it differs and
// "Report (From document)" when none can be read. Modified is true in every case but the first,
// also without a setup.
QString TQAutotitleSheet::selectedSchemeName(bool* modified) const {
    if (modified) *modified = true;
    const TQAutotitleSetup* setup = scheme().get();
    if (!setup) return {};
    const QString name = setup->name();
    if (!originalSetupLoaded_) {
        // Raised before the file is looked for, so a missing or unreadable one is not tried again.
        // This method runs on each text change and would otherwise go to the disk every time.
        originalSetupLoaded_ = true;
        if (store_.setupExists(name)) {
            // Read for a copy of the original environment, so that the comparison does not involve
            // the one the fields are using.
            const Ref<TQStyleEnvironment> environment = originalEnvironment_ ? originalEnvironment_->copy() : nullptr;
            originalSetup_ = store_.setupWithName(name, environment.get());
        }
    }
    if (!originalSetup_) return AutotitleUITr::tr("%1 (From document)").arg(name);
    if (originalSetup_->isDeeplyEqual(*setup, true)) {
        if (modified) *modified = false;
        return name;
    }
    return AutotitleUITr::tr("%1 (Modified)").arg(name);
}

void TQAutotitleSheet::adjustSetupPopup() {
    setups_->clear();
    const std::vector<QString> names = store_.setupNamesArray();
    // The name is also kept as item data. The placeholder, the separator and the entry for an
    // unsaved setup carry none, which is how chooseStoredSetup knows that there is nothing to
    // load.
    for (const QString& name : names) setups_->addItem(name, name);
    if (names.empty()) {
        setups_->addItem(AutotitleUITr::tr("<no setups>"));
        if (auto* items = qobject_cast<QStandardItemModel*>(setups_->model()))
            if (QStandardItem* none = items->item(0)) none->setEnabled(false);
    }
    if (!scheme()) {
        deleteSetup_->setEnabled(false);
        return;
    }
    bool modified = true;
    const QString name = selectedSchemeName(&modified);
    // A setup that matches no file gets an entry of its own below the separator and is made
    // current. Deleting is off then, because the entry stands for the edited setup and not for a
    // file.
    if (modified) {
        setups_->insertSeparator(setups_->count());
        setups_->addItem(name);
        setups_->setCurrentIndex(setups_->count() - 1);
        deleteSetup_->setEnabled(false);
    } else {
        // An unmodified setup was just compared with the file of this name, so its entry is looked
        // up by that name.
        setups_->setCurrentIndex(setups_->findData(name));
        deleteSetup_->setEnabled(true);
    }
}

// Passes rtl_ to the direction box, the flow list and every field and preview; rtl_ has to be set
// before the call.
void TQAutotitleSheet::adjustDirection() {
    const TQParagraphDirection* direction = TQParagraphDirection::paragraphDirectionWithIsRTL(rtl_);
    direction_->setCurrentIndex(rtl_ ? 1 : 0);
    list_->setIsRTL(rtl_);
    for (FormatSlot& s : slots_) {
        s.field->setParagraphDirection(direction);
        s.preview->setIsRTL(rtl_);
    }
}

void TQAutotitleSheet::setDirection(bool rtl) {
    if (rtl == rtl_) return;
    rtl_ = rtl;
    adjustDirection();
}

// ---- Flow properties

void TQAutotitleSheet::commitStartIndex() {
    const Ref<TQAutotitleFlow> flow = selectedFlow();
    if (!flow || adjusting_) return;
    // Text that is no number keeps the flow's value, and a number is brought into range: "abc"
    // changes nothing and "20000" becomes 10000.
    const std::int64_t value = std::clamp<std::int64_t>(integerOf(startIndex_->text()).value_or(flow->firstIndex()),
                                                        kMinimumStartIndex, kMaximumStartIndex);
    flow->setFirstIndex(value);
    // Shows the accepted value in place of what was typed.
    adjustToSelectedItem(false);
}

void TQAutotitleSheet::commitIncrement() {
    const Ref<TQAutotitleFlow> flow = selectedFlow();
    if (!flow || adjusting_) return;
    // Unlike the start index, an unreadable increment falls back to 1 and not to the former value.
    // "0" also becomes 1, and "5000" becomes 1000.
    const std::int64_t value = std::clamp<std::int64_t>(integerOf(increment_->text()).value_or(kMinimumIncrement),
                                                        kMinimumIncrement, kMaximumIncrement);
    flow->setIndexIncrementation(value);
    adjustToSelectedItem(false);
}

// The same formatter writes and reads the continuation fields, so a text shown by a refresh reads
// back in the same unit.
const TQMeasureUnitFormatter& TQAutotitleSheet::continuationFormatter() {
    // The user's unit, shown; a negative value reads, to be raised to 0.
    static const TQMeasureUnitFormatter formatter({.canBeNegative = true});
    return formatter;
}

void TQAutotitleSheet::commitContinuation() {
    const Ref<TQAutotitleFlow> flow = selectedFlow();
    if (!flow || adjusting_) return;
    // In the user's unit (a unit typed after the number is taken); what does not read keeps the
    // flow's value, shown again.
    const auto points = [](const QLineEdit& field) -> std::optional<double> {
        ObjectRef parsed;
        QString error;
        if (!continuationFormatter().getObjectValue(&parsed, field.text(), &error)) return std::nullopt;
        const auto* number = objectCast<const Number>(parsed.get());
        // A value that parses to something other than a number counts as unreadable.
        return number ? std::optional(number->doubleValue()) : std::nullopt;
    };
    // The two fields are taken separately, so one that does not read does not stop the other from
    // being stored. A negative entry such as -5 is stored as 0.
    if (const std::optional<double> indent = points(*continuationIndent_))
        flow->setContinuationParagraphIndent(std::max(0.0, *indent));
    if (const std::optional<double> margin = points(*continuationMargin_))
        flow->setContinuationParagraphMargin(std::max(0.0, *margin));
    adjustToSelectedItem(false);
}

void TQAutotitleSheet::toggleOwnFormat(Slot slot) {
    std::int64_t level = 0;
    const Ref<TQAutotitleFlow> flow = selectedFlow(&level);
    if (!flow || slot == Main) return;
    // The flow decides, not the check box: a slot with its own format loses it and one without
    // gets one. The refresh at the end then sets the box to match.
    const bool own = hasOwnFormat(*flow, slot);
    // A new own format starts as a copy of the regular one, passed through this slot's rules for
    // the flow's level, since the regular format may hold elements that the slot does not allow.
    // Null takes the own format away.
    const Ref<const TQAutotitleFormat> copy =
        own ? nullptr
            : flow->regularFormat()->autotitleFormatValidatingForLevel(level, slotSpecs()[std::size_t(slot)].rules);
    switch (slot) {
    case Mention: flow->setMentionFormat(copy); break;
    case TOC: flow->setTocFormat(copy); break;
    case Outline: flow->setOutlineFormat(copy); break;
    case XRef: flow->setXRefFormat(copy); break;
    default: break;
    }
    // Moves the focus into the field if the slot has just got its own format; otherwise the field
    // is disabled and the focus stays.
    adjustToSelectedItem(true);
}

// ---- Format fields

TQMarginRulerView* TQAutotitleSheet::rulerOfField(const TQHooterView& field) const {
    // Gives null for a field whose slot has no ruler, so callers must expect that.
    for (const FormatSlot& slot : slots_)
        if (slot.field == &field) return slot.ruler;
    return nullptr;
}

void TQAutotitleSheet::hooterViewAdjustUI(TQHooterView& field) {
    if (TQMarginRulerView* ruler = rulerOfField(field)) ruler->adjust();
}

TQTrackingRuler* TQAutotitleSheet::trackingRulerForHooterView(TQHooterView& field) { return rulerOfField(field); }

// Null when the session was started without an environment.
TQStyleEnvironment* TQAutotitleSheet::styleEnvironmentForHooterView(TQHooterView&) { return currentEnvironment_.get(); }

// Stores the edited format in the slot whose field changed. It does not call adjustToSelectedItem,
// because that would set the format of the very field being typed in.
void TQAutotitleSheet::hooterViewTextDidChange(TQHooterView& changed) {
    const Ref<TQAutotitleFlow> flow = selectedFlow();
    if (!flow || adjusting_) return;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (slots_[std::size_t(slot)].field != &changed) continue;
        // A field showing an inherited format must not be stored, since that would turn it into an
        // own format of the slot.
        if (!hasOwnFormat(*flow, Slot(slot))) return;
        const Ref<const TQAutotitleFormat> format = slots_[std::size_t(slot)].field->getFormat();
        switch (Slot(slot)) {
        case Main: flow->setRegularFormat(format); break;
        case Mention: flow->setMentionFormat(format); break;
        case TOC: flow->setTocFormat(format); break;
        case Outline: flow->setOutlineFormat(format); break;
        case XRef: flow->setXRefFormat(format); break;
        default: break;
        }
    }
    // All previews are drawn anew, not just the changed one, and the popup may now have to show
    // the setup as modified or as equal to its file again.
    adjustFormatPreviews();
    adjustSetupPopup();
}

// ---- Stored setups

void TQAutotitleSheet::chooseStoredSetup(int index) {
    const QString name = setups_->itemData(index).toString();
    if (name.isEmpty()) return;
    const Ref<TQStyleEnvironment> environment = originalEnvironment_ ? originalEnvironment_->copy() : nullptr;
    // When the file no longer reads, the edited setup stays, and the refresh at the end puts the
    // popup back on it.
    if (const Ref<TQAutotitleSetup> loaded = store_.setupWithName(name, environment.get())) {
        // The setup was read for this environment, so the two are exchanged together. This
        // precedes the selection, whose signal refreshes the fields, so that they find the
        // matching environment.
        currentEnvironment_ = environment;
        forgetStoredSetup();
        list_->setScheme(loaded);
        list_->setSelectedItem(0);
        // Auto-indent belongs to the setup and not to a flow, so adjustToSelectedItem does not
        // cover it; startSession sets it in the same way.
        autoIndent_->setChecked(loaded->autoIndent());
    }
    adjustToSelectedItem(true);
}

bool TQAutotitleSheet::approveSetupName(const QString& name) {
    // Checked before looking for an existing file, because setupExists answers false for a refused
    // name and the last line would then approve it.
    if (const QString problem = TQAutotitleSetupList::setupNameProblem(name); !problem.isEmpty()) {
        alert_(AutotitleUITr::tr("The name \"%1\" can't be used for a setup.").arg(name),
               AutotitleUITr::tr("A setup name is a file name: it can't be empty, \".\" or \"..\", or hold \"/\" "
                                 "or \"\\\"."));
        return false;
    }
    // The question is asked only when a setup of that name is stored; a new name passes without
    // it.
    return !store_.setupExists(name) || replaceQuestion_(name);
}

void TQAutotitleSheet::saveSetup() {
    const Ref<TQAutotitleSetup> setup = scheme();
    if (!setup) return;
    commitStartIndex();
    commitIncrement();
    const std::optional<QString> name =
        namePrompt_(selectedSchemeName(nullptr), [this](const QString& typed) { return approveSetupName(typed); });
    if (!name) return;
    const QString previous = setup->name();
    // Set before saving, so that the setup is archived under its new name. If saving fails the
    // former name comes back, and the popup goes on comparing with the right file.
    setup->setName(*name);
    if (const std::optional<QString> failure = store_.saveSetup(*setup, *name)) {
        setup->setName(previous);
        alert_(AutotitleUITr::tr("The setup \"%1\" could not be saved.").arg(*name), *failure);
    }
    // The file or the setup's name may have changed, so the kept copy is dropped and the next
    // comparison reads it again. After a successful save the setup should then show as unmodified.
    forgetStoredSetup();
    adjustSetupPopup();
}

void TQAutotitleSheet::deleteStoredSetup() {
    bool modified = true;
    const QString name = selectedSchemeName(&modified);
    // A modified setup or one without a file has no stored counterpart shown in the popup, so
    // there is nothing to delete.
    if (modified) return;
    store_.deleteSetup(name);
    // Only the file is gone; the setup stays in the sheet. With the kept copy dropped, the popup
    // finds no file and shows it as coming from the document.
    forgetStoredSetup();
    adjustSetupPopup();
}

}  // namespace kavrit
