// The group of review commands: its stand-in dialogs, the enabling of its commands.

#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQDocumentMarkingsClient.h"
#include "app/window/TQDocumentPaletteClients.h"

#include "app/window/WindowTr.h"

#include "app/window/TQDocumentAutotitleCommands.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQKavritDocument.h"

#include "app/pagesetup/TQSortingDialog.h"

#include "app/controls/TQModalPanels.h"

#include "base/TQValueTypes.h"
#include "find/TQRegex.h"

#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "spelling/TQSpellChecker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrit {

namespace {}  // namespace

// ---- The stand-in dialogs

double TQDocumentReviewPanels::runGotoPagePanel(double initialNumber, QWidget* window) {
    TQModalNumberGetterPanel panel(window);
    return panel.runPanel(
        {.initialNumber = initialNumber, .title = WindowTr::tr("Go to Page"), .caption = WindowTr::tr("Page:")});
}

std::optional<TQSortingOptions> TQDocumentReviewPanels::runSortDialog(const TQSortingOptions& options, bool forTable,
                                                                      QWidget* window) {
    // Declared before the call so that the scope lasts until the modal dialog has returned.
    const TQPalettesBlockedScope blocked;
    return TQSortingDialog::runDialog(options, forTable, window);
}

int TQDocumentReviewPanels::runTrackChangesExitSheet(QWidget* window) {
    QMessageBox box(QMessageBox::Warning, WindowTr::tr("Track Changes"),
                    WindowTr::tr("All changes must be accepted or rejected to turn off Track Changes"),
                    QMessageBox::NoButton, window);
    box.setInformativeText(
        WindowTr::tr("Click Accept All Changes to keep the current version of the document. Click Reject All Changes "
                     "to reject all tracked changes"));
    QPushButton* accept = box.addButton(WindowTr::tr("Accept All Changes"), QMessageBox::AcceptRole);
    QPushButton* reject = box.addButton(WindowTr::tr("Reject All Changes"), QMessageBox::DestructiveRole);
    box.addButton(WindowTr::tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(accept);
    // Window modality needs a parent to block; without a window the whole application is blocked
    // instead.
    box.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
    // Accept gives 1000 and Reject 1001. Cancel gives 1002, as does Escape, which Qt maps to the
    // button with the reject role.
    if (box.clickedButton() == accept) return 1000;
    return box.clickedButton() == reject ? 1001 : 1002;
}

void TQDocumentReviewPanels::updateSpellingPanel(const QString& word, const QStringList& guesses,
                                                 const TQSpellingPanelActions& actions, QWidget* window) {
    // One small panel for the run: the word, the checker's guesses and the three buttons.
    struct Panel {
        QPointer<QDialog> dialog;
        TQSpellingPanelActions actions;
    };
    // Static, so all documents share one panel. The button handlers read panel.actions when
    // clicked, not when connected, and so act for whichever document updated the panel last.
    static Panel panel;
    // The QPointer turns null when the dialog is deleted, so a closed panel is built anew on the
    // next update. The window serves as parent only at that moment; an open panel keeps the parent
    // it has.
    if (!panel.dialog) {
        auto* dialog = new QDialog(window, Qt::Tool);
        panel.dialog = dialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(WindowTr::tr("Spelling"));
        auto* layout = new QVBoxLayout(dialog);
        auto* field = new QLineEdit(dialog);
        field->setObjectName(QStringLiteral("word"));
        auto* list = new QListWidget(dialog);
        list->setObjectName(QStringLiteral("guesses"));
        // Picking a guess copies it into the field, so Change has a single source, whether the
        // word was picked or typed.
        QObject::connect(list, &QListWidget::currentTextChanged, field, &QLineEdit::setText);
        auto* buttons = new QDialogButtonBox(dialog);
        QPushButton* findNext = buttons->addButton(WindowTr::tr("Find Next"), QDialogButtonBox::ActionRole);
        QPushButton* change = buttons->addButton(WindowTr::tr("Change"), QDialogButtonBox::ActionRole);
        QPushButton* ignore = buttons->addButton(WindowTr::tr("Ignore"), QDialogButtonBox::ActionRole);
        QObject::connect(findNext, &QPushButton::clicked, dialog, [] {
            // The check matters because calling an empty std::function throws.
            if (panel.actions.findNext) panel.actions.findNext();
        });
        QObject::connect(change, &QPushButton::clicked, dialog, [field] {
            if (panel.actions.change) panel.actions.change(field->text());
        });
        QObject::connect(ignore, &QPushButton::clicked, dialog, [dialog] {
            // The word is read from the property and not from the field, which may already hold a
            // guess or typed text. An empty word, as when nothing was found, ignores nothing.
            const QString shown = dialog->property("shownWord").toString();
            if (panel.actions.ignore && !shown.isEmpty()) panel.actions.ignore(shown);
        });
        layout->addWidget(field);
        layout->addWidget(list);
        layout->addWidget(buttons);
    }
    panel.actions = actions;
    panel.dialog->setProperty("shownWord", word);
    auto* list = panel.dialog->findChild<QListWidget*>(QStringLiteral("guesses"));
    // Clearing the list can send an empty current text to the field through the connection above,
    // so the field has to be filled after the list.
    list->clear();
    list->addItems(guesses);
    // With the word "teh" and the guesses "the" and "ten", the field shows "the": Change passes
    // "the", while Ignore still passes "teh".
    panel.dialog->findChild<QLineEdit*>(QStringLiteral("word"))->setText(guesses.isEmpty() ? word : guesses.front());
    // Shown without a modal loop: the call returns at once and the buttons work later through the
    // stored actions.
    panel.dialog->show();
    panel.dialog->raise();
}

// The mode is a default of the editor class, not a setting of one document.
std::int32_t TQDocumentReviewPanels::spellAsYouTypeMode() { return TQTextEditor::defaultSpellAsYouTypeMode(); }

void TQDocumentReviewPanels::setSpellAsYouTypeMode(std::int32_t mode) {
    TQTextEditor::setDefaultSpellAsYouTypeMode(mode);
}

void TQDocumentReviewPanels::alert(const QString& title, const QString& message, QWidget* window) {
    // The title is given twice, as window title and as main text, since macOS shows no title on
    // message boxes.
    QMessageBox box(QMessageBox::Information, title, title, QMessageBox::Ok, window);
    box.setInformativeText(message);
    box.exec();
}

bool TQDocumentReviewPanels::confirmCreateDuplicateRecord(const QString& existingName, QWidget* window) {
    QMessageBox box(QMessageBox::Warning, WindowTr::tr("Record Already Exists"), WindowTr::tr("Record Already Exists"),
                    QMessageBox::NoButton, window);
    box.setInformativeText(WindowTr::tr("An index record by the name \"%1\" already exists, are you sure you want to "
                                        "create a new record with the same name?")
                               .arg(existingName));
    QPushButton* dontCreate = box.addButton(WindowTr::tr("Don't Create"), QMessageBox::RejectRole);
    QPushButton* create = box.addButton(WindowTr::tr("Create"), QMessageBox::AcceptRole);
    // Enter takes the default button and Escape the one with the reject role; both are Don't
    // Create, so a duplicate needs a deliberate click.
    box.setDefaultButton(dontCreate);
    box.exec();
    return box.clickedButton() == create;
}

std::optional<std::pair<QString, QString>> TQDocumentReviewPanels::runTextToCitationsDialog(QWidget* window) {
    TQTextToCitationsDialog dialog(window);
    return dialog.runTextToCitationDialog();
}

void TQDocumentReviewPanels::beep() { TQSystemBeep(); }

// ---- The group

TQDocumentReviewCommands::TQDocumentReviewCommands(TQKavritDocument& document, TQDocumentCommands& table)
    : document_(document), panels_(std::make_unique<TQDocumentReviewPanels>()), lastGoToPage_(kNotFound),
      lastMisspelled_(TQTextLocationRangeMakeEmpty()), lastFailedSelection_(TQTextLocationRangeMakeEmpty()),
      table_(table) {
    // Registration runs in the body because add() needs table_, which the initialiser list has set
    // by then.
    registerNavigationCommands();
    registerTrackChangesCommands();
    registerSpellingCommands();
    registerAutotitleCommands();
    registerBibliographyCommands();
    registerMarkerCommands();
    takeStringToIndexMarkAssociationFromModel();
}

// Defined here, where the client headers are included, because the unique_ptr members need
// complete types to be destroyed.
TQDocumentReviewCommands::~TQDocumentReviewCommands() = default;

void TQDocumentReviewCommands::setPanels(std::unique_ptr<TQDocumentReviewPanels> panels) {
    // panels_ is never left null, since panels() dereferences it unchecked. A reference taken from
    // panels() earlier dangles after this call.
    panels_ = panels ? std::move(panels) : std::make_unique<TQDocumentReviewPanels>();
}

TQKavritDocumentModel& TQDocumentReviewCommands::model() const { return document_.documentModel(); }

bool TQDocumentReviewCommands::hasCurrentEditor() const { return model().editor().currentEditor() != nullptr; }

QWidget* TQDocumentReviewCommands::window() const {
    TQTextDocumentView* view = document_.documentView();
    // Null while the document has no view; the dialogs then run without a parent.
    return view ? view->window() : nullptr;
}

void TQDocumentReviewCommands::add(TQCommandId command, std::function<void()> perform, std::function<bool()> test,
                                   std::function<TQCommandValidation()> look) {
    // Both closures below share this test, so the menu state and the performing can't disagree. A
    // command with no test of its own is enabled whenever there is a current editor. The closure
    // holds this, so the table must not run these commands once the group is destroyed.
    auto enabled = [this, test] { return hasCurrentEditor() && (!test || test()); };
    table_.addCommand(
        command,
        [enabled, perform = std::move(perform)] {
            // Tested again at the moment of performing, because the selection or editor may have
            // changed since the menu was validated.
            if (enabled()) perform();
        },
        [enabled, look = std::move(look)] {
            // The look runs even when the command is disabled, so it must cope with having no
            // current editor. Whatever it puts into enabled is overwritten by the shared test;
            // only its other fields count.
            TQCommandValidation validation = look ? look() : TQCommandValidation{};
            validation.enabled = enabled();
            return validation;
        });
}

}  // namespace kavrit
