/*
 * Gives the regex editor its surroundings: a frame with optional insert and auxiliary buttons, the
 * insert menu, and the saving of a selection as a custom expression. embed() wraps the field in
 * the frame and a scroll area, and positionAuxilaryElements() lays them out again when a button
 * comes or goes or the frame is resized. setupMenu() rebuilds the whole menu when the mode, the
 * store or the custom expressions change. Inserting items end in insertRegex(), while saving asks
 * its questions through the replaceable TQRegexFieldPanels.
 */
#include "app/findui/TQKavritRegexField.h"

#include "app/findui/FindUITr.h"
#include "app/findui/TQRegexElementEditors.h"

#include "app/views/TQKavritFieldFrameView.h"

#include "app/controls/TQFlatPopupButton.h"
#include "app/controls/TQModalPanels.h"

#include "app/services/TQInterfaceImage.h"

#include "findsets/TQRegexCustomExpressions.h"

#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

namespace kavrit {

namespace {

// One item of the insert menu. The title is the untranslated source text and prototype a plain
// function pointer, so the static tables hold neither translated text nor elements; both are made
// when setupMenu() runs.
struct InsertEntry {
    const char* title;
    Ref<const TQRegex> (*prototype)();
    const char* image;
};

QIcon iconNamed(const QString& name) {
    QIcon icon;
    for (const QImage& representation : TQInterfaceImage::named(name).representations())
        icon.addPixmap(QPixmap::fromImage(representation));
    return icon;
}

const std::vector<InsertEntry>& findEntries() {
    // Built once, on first use, in the order of the menu. Elements that need a value start with a
    // sample: the range a to z (0x61 to 0x7A), the set "abc", index 1 for the backreference.
    static const std::vector<InsertEntry> entries{
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Or"), [] { return Ref<const TQRegex>(TQRegexOr::make()); },
         "regex_insert_or"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Any Character"),
         [] { return Ref<const TQRegex>(TQRegexAnyCharacter::anyCharacter()); }, "regex_insert_any_character"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Digit"), [] { return Ref<const TQRegex>(TQRegexDigit::make()); },
         "regex_insert_digit"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Whitespace"),
         [] { return Ref<const TQRegex>(TQRegexWhitespace::make()); }, "regex_insert_whitespace"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Letter"), [] { return Ref<const TQRegex>(TQRegexLetter::make()); },
         "regex_insert_letter"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Alphanumeric"),
         [] { return Ref<const TQRegex>(TQRegexAlphanumeric::make()); }, "regex_insert_alphanumeric"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Character Range"),
         [] { return Ref<const TQRegex>(TQRegexCharacterRange::characterRangeWithStartEnd(0x61, 0x7A)); },
         "regex_insert_character_range"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Character Set"),
         [] { return Ref<const TQRegex>(TQRegexCharacterSet::characterSetWithString(u"abc")); },
         "regex_insert_character_set"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Word Boundary"),
         [] { return Ref<const TQRegex>(TQRegexWordBoundary::make()); }, "regex_insert_word_boundary"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Negated Word Boundary"),
         [] { return Ref<const TQRegex>(TQRegexNegatedWordBoundary::make()); }, "regex_insert_word_boundary_negated"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Paragraph Boundary"),
         [] { return Ref<const TQRegex>(TQRegexParagraphBoundary::make()); }, "regex_insert_paragraph_boundery"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Negated Paragraph Boundary"),
         [] { return Ref<const TQRegex>(TQRegexNegatedParagraphBoundary::make()); },
         "regex_insert_paragraph_boundery_negated"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Text Start"),
         [] { return Ref<const TQRegex>(TQRegexTextStart::make()); }, "regex_insert_start_end_left"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Text End"), [] { return Ref<const TQRegex>(TQRegexTextEnd::make()); },
         "regex_insert_start_end_right"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Auto-title"),
         [] { return Ref<const TQRegex>(TQRegexAutotitle::make()); }, "regex_insert_auto_title"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Citation"), [] { return Ref<const TQRegex>(TQRegexCitation::make()); },
         "regex_insert_citation"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Bookmark"), [] { return Ref<const TQRegex>(TQRegexBookmark::make()); },
         "regex_insert_bookmark"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Reference"),
         [] { return Ref<const TQRegex>(TQRegexReference::make()); }, "regex_insert_reference"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Hyperlink"),
         [] { return Ref<const TQRegex>(TQRegexHyperlink::make()); }, "regex_insert_hyperlink"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Backreference"),
         [] { return Ref<const TQRegex>(TQRegexBackreference::backreferenceWithIndex(1)); },
         "regex_insert_backreference"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Anything"), [] { return Ref<const TQRegex>(TQRegexAnything::make()); },
         "regex_insert_anything"},
    };
    return entries;
}

const std::vector<InsertEntry>& replaceEntries() {
    static const std::vector<InsertEntry> entries{
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Backreference"),
         [] { return Ref<const TQRegex>(TQRegexBackreference::backreferenceWithIndex(1)); },
         "regex_insert_backreference"},
        {QT_TRANSLATE_NOOP("kavrit::FindUITr", "Found Expression"),
         [] { return Ref<const TQRegex>(TQRegexFoundExpression::make()); }, "regex_insert_found"},
    };
    return entries;
}

}  // namespace

// ---- Panels

std::optional<QString> TQRegexFieldPanels::askName(const QString& proposed,
                                                   const std::function<bool(const QString&)>& approve,
                                                   QWidget* window) {
    TQModalStringGetterPanel panel(window);
    panel.setIdentifier(QStringLiteral("expression"));
    panel.setApprover(approve);
    return panel.runPanel(
        {.initialString = proposed, .title = FindUITr::tr("Save Custom Find Expression"), .parentWindow = window});
}

bool TQRegexFieldPanels::confirmReplace(const QString& name, QWidget* window) {
    QMessageBox alert(QMessageBox::Warning,
                      FindUITr::tr("The Find Expression \"%1\" already exists. Do you wish to replace it?").arg(name),
                      FindUITr::tr("The Find Expression \"%1\" already exists. Do you wish to replace it?").arg(name),
                      QMessageBox::NoButton, window);
    alert.setInformativeText(FindUITr::tr(
        "A Find Expression with that name already exists. Replacing it will overwrite its current contents."));
    QPushButton* replace = alert.addButton(FindUITr::tr("Replace"), QMessageBox::AcceptRole);
    alert.addButton(FindUITr::tr("Cancel"), QMessageBox::RejectRole);
    alert.exec();
    // Cancel, Escape and closing the box all count as no, since anything but the Replace button
    // compares unequal.
    return alert.clickedButton() == replace;
}

void TQRegexFieldPanels::showNameRefused(const QString& reason, QWidget* window) {
    QMessageBox::warning(window, FindUITr::tr("Save Custom Find Expression"), reason);
}

void TQRegexFieldPanels::showSaveFailed(const QString& reason, QWidget* window) {
    QMessageBox alert(QMessageBox::Warning, FindUITr::tr("Can't save expression"),
                      FindUITr::tr("Can't save expression"), QMessageBox::Ok, window);
    alert.setInformativeText(FindUITr::tr("Could not save the expression.") + QLatin1Char(' ') + reason);
    alert.exec();
}

// ---- The field

TQKavritRegexField::TQKavritRegexField(QWidget* parent)
    : TQRegexEditor(parent), panels_(std::make_unique<TQRegexFieldPanels>()) {
    setElementEditorFactory(&TQRegexElementEditor::editRegex);
    // No sender is named, because setCustomExpressions() may switch stores later. A replace field
    // has no Custom submenu and so ignores the change.
    customExpressionsChanged_.observe(kTQRegexCustomExpressionsChangedNotification, nullptr,
                                      [this](const Notification&) {
                                          if (hasPopupButton_ && !isReplace_) setupMenu();
                                      });
}

TQKavritRegexField::~TQKavritRegexField() = default;

void TQKavritRegexField::setCustomExpressions(TQRegexCustomExpressionsManager* store) {
    store_ = store;
    if (hasPopupButton_) setupMenu();
}

void TQKavritRegexField::setPanels(std::unique_ptr<TQRegexFieldPanels> panels) {
    // Null brings back the standard panels, so panels_ is not left null; approveName() and
    // addSelectionToCustomMenu() use it unchecked.
    panels_ = panels ? std::move(panels) : std::make_unique<TQRegexFieldPanels>();
}

TQRegexCustomExpressionsManager& TQKavritRegexField::store() const {
    return store_ ? *store_ : TQRegexCustomExpressionsManager::sharedManager();
}

// Call it once the field has its parent and size, as the frame takes both over. A second call does
// nothing.
void TQKavritRegexField::embed() {
    if (frame_) return;
    // Read before setWidget() below, which moves the field into the scroll area and so changes its
    // parent.
    QWidget* container = parentWidget();
    frame_ = new TQKavritFieldFrameView(container);
    frame_->setObjectName(QStringLiteral("regexFieldFrame"));
    frame_->setPseudoAutoresizingEnabled(false);
    frame_->resize(size());
    scroll_ = new QScrollArea(frame_);
    scroll_->setObjectName(QStringLiteral("regexFieldScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(false);
    scroll_->setWidget(this);
    scroll_->setFocusProxy(this);
    frame_->setFocusProxy(this);
    connect(frame_, &TQKavritFieldFrameView::resized, this, [this] { positionAuxilaryElements(); });
    // The resize above came before the connection, so the first layout has to be asked for here.
    positionAuxilaryElements();
}

// Carves the frame's inside from both ends and gives the rest to the scroll area. Take a frame 200
// wide, an insert popup of 20 and an auxiliary button of 18: r runs from 1 to 198, the popup
// covers 1 to 20, column 21 is left for the divider and r starts at 22. The button covers 181 to
// 198, its divider position is 200 - 181 = 19, counted from the right edge, and r ends at 179.
void TQKavritRegexField::positionAuxilaryElements() {
    if (!frame_) return;
    QRect r = frame_->rect().adjusted(1, 1, -1, -1);
    if (hasPopupButton_) {
        TQFlatPopupButton* button = popupButton();
        button->setParent(frame_);
        button->setGeometry(r.x(), r.y(), int(insertPopupWidth_), r.height());
        // setParent() hides a widget that gets a new parent, so it has to be shown again.
        button->show();
        r.setLeft(r.left() + int(insertPopupWidth_) + 1);
        frame_->setLeftDividerPosition(button->geometry().right() + 1);
    } else {
        frame_->setLeftDividerPosition(0);
    }
    if (hasAuxiliaryButton_) {
        QPushButton* button = auxiliaryButton();
        button->setParent(frame_);
        button->setGeometry(r.right() + 1 - int(auxiliaryButtonWidth_), r.y(), int(auxiliaryButtonWidth_), r.height());
        button->show();
        r.setRight(r.right() - int(auxiliaryButtonWidth_) - 1);
        frame_->setRightDividerPosition(frame_->width() - button->x());
    } else {
        frame_->setRightDividerPosition(0);
    }
    scroll_->setGeometry(r);
    adjustFrame();
    invalidateRendering();
    frame_->update();
}

// Made on first use, without a parent; positionAuxilaryElements() moves it into the frame. NoFocus
// keeps a click on it from taking the keyboard focus out of the field.
TQFlatPopupButton* TQKavritRegexField::popupButton() {
    if (!popup_) {
        popup_ = new TQFlatPopupButton;
        popup_->setObjectName(QStringLiteral("insertPopup"));
        popup_->setShowsMouseOver(false);
        popup_->setToolTip(FindUITr::tr("Insert"));
        popup_->setFocusPolicy(Qt::NoFocus);
        if (const QImage* image = TQInterfaceImage::named(QStringLiteral("insert_format_element_to_field"))
                                      .bestRepresentation(devicePixelRatioF()))
            popup_->setImage(*image);
    }
    return popup_;
}

// Made on first use like the popup. Callers must not keep the pointer past
// setHasAuxiliaryButton(false), which deletes the button.
QPushButton* TQKavritRegexField::auxiliaryButton() {
    if (!auxiliary_) {
        auxiliary_ = new QPushButton;
        auxiliary_->setObjectName(QStringLiteral("auxiliaryButton"));
        auxiliary_->setFlat(true);
        auxiliary_->setFocusPolicy(Qt::NoFocus);
    }
    return auxiliary_;
}

void TQKavritRegexField::setHasInsertPopup(bool on) {
    if (on != hasPopupButton_) {
        hasPopupButton_ = on;
        // The pointer is cleared at once, since popupButton() would otherwise hand out the deleted
        // button; its next call makes a new one.
        if (!on && popup_) {
            delete popup_;
            popup_ = nullptr;
        }
        positionAuxilaryElements();
    }
    // Runs even when the flag is unchanged, so a repeated call with true rebuilds the menu; with
    // false it returns at once.
    setupMenu();
}

void TQKavritRegexField::setHasAuxiliaryButton(bool on) {
    if (on == hasAuxiliaryButton_) return;
    hasAuxiliaryButton_ = on;
    if (!on && auxiliary_) {
        delete auxiliary_;
        auxiliary_ = nullptr;
    }
    positionAuxilaryElements();
}

void TQKavritRegexField::setIsReplace(bool isReplace) {
    if (isReplace == isReplace_) return;
    isReplace_ = isReplace;
    setupMenu();
}

// Builds a complete new menu and then swaps it in for the old one. Does nothing without the insert
// popup, so setIsReplace() can be called before setHasInsertPopup().
void TQKavritRegexField::setupMenu() {
    if (!hasPopupButton_) return;
    ++menuBuilds_;
    auto* menu = new QMenu(this);
    menu->addAction(QString());
    // The old actions go away with the old menu. In a replace field these stay null, which
    // validateMenu() checks for.
    group_ = ungroup_ = addSelection_ = nullptr;
    if (!isReplace_) {
        group_ = menu->addAction(FindUITr::tr("Group"), this, [this] { groupSelection(); });
        ungroup_ = menu->addAction(FindUITr::tr("Ungroup"), this, [this] { ungroupSelection(); });
        menu->addSeparator();
    }
    for (const InsertEntry& entry : isReplace_ ? replaceEntries() : findEntries()) {
        // One element is made per item and menu build; the lambda holds a reference to it, so
        // repeated choices of the item pass on this same const object.
        const Ref<const TQRegex> prototype = entry.prototype();
        QAction* action =
            menu->addAction(FindUITr::tr(entry.title), this, [this, prototype] { insertRegex(prototype); });
        action->setIcon(iconNamed(QLatin1String(entry.image)));
    }
    if (!isReplace_) {
        menu->addSeparator();
        QMenu* custom = menu->addMenu(FindUITr::tr("Custom"));
        // A std::function, because a lambda cannot call itself by name. Capturing fill by
        // reference works since it runs only within setupMenu(). A folder "Dates" holding "Year"
        // becomes a submenu Dates with the item Year, and folders may nest.
        const std::function<void(QMenu&, const std::vector<TQCustomExpressionItem>&)> fill =
            [this, &fill](QMenu& into, const std::vector<TQCustomExpressionItem>& items) {
                for (const TQCustomExpressionItem& item : items) {
                    if (item.isFolder) {
                        fill(*into.addMenu(item.name), item.contents);
                        continue;
                    }
                    // This handler outlives fill, so it copies the name and path. The expression
                    // is loaded when chosen, not when the menu is built; if that fails, there is a
                    // beep and nothing is inserted.
                    into.addAction(item.name, this, [this, name = item.name, path = item.fullPath] {
                        Error error;
                        if (const Ref<const TQRegexGroup> saved =
                                store().loadExpressionWithNamePath(name, path, &error))
                            insertRegex(saved);
                        else
                            beep();
                    });
                }
            };
        fill(*custom, store().items());
        addSelection_ =
            menu->addAction(FindUITr::tr("Add Selection to Menu"), this, [this] { addSelectionToCustomMenu(); });
    }
    delete menu_;
    menu_ = menu;
    // New actions start out enabled, so the commands that need a selection have to be matched to
    // the current one before the menu is used.
    validateMenu();
    popupButton()->setPopupMenu(menu_);
}

void TQKavritRegexField::validateMenu() {
    for (QAction* action : {group_, ungroup_, addSelection_})
        if (action) action->setEnabled(hasSelection());
}

void TQKavritRegexField::selectionDidChange() { validateMenu(); }

void TQKavritRegexField::insertRegex(const Ref<const TQRegex>& element) {
    // The field may be without focus when an item is chosen. Taking it first means the insertion
    // happens in the active field, where the user can type on.
    if (!hasFocus()) {
        window()->activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
    insertElementAtSelection(element);
}

// Two hurdles: a name the store's rules refuse is turned down with the reason, and an existing one
// needs the user's consent to be replaced. A new, acceptable name passes without a question.
bool TQKavritRegexField::approveName(const QString& name) {
    if (const QString reason = TQRegexCustomExpressionsManager::nameRefusalReason(name); !reason.isEmpty()) {
        panels_->showNameRefused(reason, window());
        return false;
    }
    return !store().expressionWithNameExists(name) || panels_->confirmReplace(name, window());
}

void TQKavritRegexField::addSelectionToCustomMenu() {
    Ref<const TQRegexGroup> selected = extractSelectedRegex(nullptr);
    if (!selected) return beep();
    // When the selection is exactly one group, the extracted outer group is a mere wrapper. The
    // inner one is taken, so its name is proposed and it is not nested once more; two selected
    // elements keep the wrapper.
    if (selected->elements().size() == 1)
        if (const auto* inner = objectCast<const TQRegexGroup>(selected->elements().front().get()))
            selected = Ref<const TQRegexGroup>(inner);
    const QString proposed = selected->name().isEmpty() ? FindUITr::tr("untitled Find Expression") : selected->name();
    const std::optional<QString> name = panels_->askName(
        proposed, [this](const QString& n) { return approveName(n); }, window());
    if (!name) return;
    Error error;
    // Saves a group made with the new name and keeps the displayAsName() value. The menu is not
    // touched here; it is rebuilt when the notification observed in the constructor arrives.
    if (!store().saveExpression(*selected->regexGroupBySettingName(*name, selected->displayAsName()), &error))
        panels_->showSaveFailed(error.text(), window());
}

}  // namespace kavrit
