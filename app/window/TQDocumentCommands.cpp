// The document's command table: the sender, the enabling by the current editor, the stand-in
// panels.

#include "app/window/TQDocumentCommands.h"

#include "app/index/TQInsertIndexDialog.h"

#include "app/pagesetup/TQHyperlinkEditPanel.h"
#include "app/styleui/TQStyleEditorFrame.h"

#include "app/window/WindowTr.h"

#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQDocumentSheets.h"
#include "app/window/TQInsertSheets.h"
#include "app/window/TQKavritDocument.h"

#include "app/controls/TQPlainTextWidgets.h"
#include "app/styleui/TQMatchStylesSheet.h"

#include "base/TQValueTypes.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQHyperlink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kavrit {

// ---- The sheets and the stand-in panel

QDialog* TQDocumentCommandPanels::beginMatchStylesSheet(QWidget* window,
                                                        std::function<void(int returnCode, int method)> ended) {
    auto* sheet = new TQMatchStylesSheet(window);
    // The sheet deletes itself once closed, so the returned pointer holds only until then and a
    // caller should not keep it longer.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(sheet, &QDialog::finished, sheet,
                     [sheet, ended = std::move(ended)](int code) { ended(code, sheet->result()); });
    // Returns without waiting; ended is called from the finished signal with the dialog's code and
    // the sheet's result().
    sheet->open();
    return sheet;
}

TQPalettesBlockedScope::TQPalettesBlockedScope() {
    // The hook may be unset, and then nothing is blocked. The destructor tests its counterpart in
    // the same way.
    if (const auto& block = TQStyleUIServices::shared().blockManagersAndPalettes) block();
}

TQPalettesBlockedScope::~TQPalettesBlockedScope() {
    if (const auto& unblock = TQStyleUIServices::shared().unblockManagersAndPalettes) unblock();
}

Ref<const TQHyperlink> TQDocumentCommandPanels::runHyperlinkPanel(const TQHyperlink& hyperlink,
                                                                  const TQPanelTextContext& context, QWidget* window) {
    // Needs its name: an unnamed temporary would unblock the palettes at the end of this line,
    // before the panel runs.
    const TQPalettesBlockedScope blocked;
    return TQHyperlinkEditPanel::runPanel(hyperlink, context, window);
}

bool TQDocumentCommandPanels::confirmDeleteComments(const QString& message, const QString& informative,
                                                    const QString& button, QWidget* window) {
    QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::NoButton, window);
    box.setInformativeText(informative);
    TQShowPlainText(box);
    QPushButton* remove = box.addButton(button, QMessageBox::AcceptRole);
    box.addButton(WindowTr::tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(remove);
    box.exec();
    // Only the delete button counts as consent; Cancel and closing the box both give false.
    return box.clickedButton() == remove;
}

Ref<const TQIndex> TQDocumentCommandPanels::runInsertIndexDialog(const std::vector<Ref<const TQIndex>>& indexes,
                                                                 QWidget* window) {
    TQInsertIndexDialog dialog(window);
    dialog.setDocumentIndexes(indexes);
    return dialog.run();
}

void TQDocumentCommandPanels::beep() { TQSystemBeep(); }

// ---- The table

TQDocumentCommands::TQDocumentCommands(TQKavritDocument& document)
    : document_(document), panels_(std::make_unique<TQDocumentCommandPanels>()) {
    registerStyleCommands();
    registerInsertCommands();
    registerCommentCommands();
    registerEditCommands();
    registerSheetCommands();
    // Made after the panels and the other registrations because it is handed this object.
    review_ = std::make_unique<TQDocumentReviewCommands>(document, *this);
    // The selected floating element's place among the elements of its page; one that cannot
    // move so beeps.
    for (const TQCommandId command :
         {TQCommandId::BringForward, TQCommandId::BringToFront, TQCommandId::SendBackward, TQCommandId::SendToBack}) {
        // The stacking option is looked up once, at registration, and dereferenced unchecked, so a
        // command added to this list must have one. panels_ is read when the command runs, so
        // panels set later are the ones that beep.
        addCommand(command, [this, option = *TQMultipartEditor::stackingOptionForCommand(command)] {
            if (!document_.documentModel().editor().rearrangeSelectedFloatingElement(option)) panels_->beep();
        });
    }
}

// Runs before the members are destroyed, so the sheets go while panels_ and review_ still exist. A
// sheet that is not there is null, and its delete does nothing.
TQDocumentCommands::~TQDocumentCommands() {
    delete dateSheet_.data();
    delete replaceSheet_.data();
    delete setupSheet_.data();
}

// Null brings back the standard panels, so panels_ can be used without a test.
void TQDocumentCommands::setPanels(std::unique_ptr<TQDocumentCommandPanels> panels) {
    panels_ = panels ? std::move(panels) : std::make_unique<TQDocumentCommandPanels>();
}

// True means the table knows the command, not that it did anything: a disabled editor command also
// gives true. The previous sender is put back for nested commands: if one run with sender S
// performs another through performCommand(), the inner sees an empty sender and the outer has S
// again afterwards.
bool TQDocumentCommands::performCommandWithSender(TQCommandId command, const TQCommandSender& sender) {
    if (!respondsToCommand(command)) return false;
    const TQCommandSender previous = std::exchange(sender_, sender);
    TQCommandTable::performCommand(command);
    sender_ = previous;
    return true;
}

void TQDocumentCommands::performCommand(TQCommandId command) { performCommandWithSender(command, {}); }

bool TQDocumentCommands::hasCurrentEditor() const {
    return document_.documentModel().editor().currentEditor() != nullptr;
}

// One predicate serves both the menu's validation and the performing, so the two cannot disagree.
// The extra test is asked only when there is a current editor and may rely on one; without a test,
// the editor alone decides.
void TQDocumentCommands::addEditorCommand(TQCommandId command, Perform perform, std::function<bool()> test) {
    // Judged again when performed: a shortcut is not validated by a menu first.
    auto enabled = [this, test] { return hasCurrentEditor() && (!test || test()); };
    addCommand(
        command,
        [enabled, perform = std::move(perform)] {
            if (enabled()) perform();
        },
        [enabled] { return TQCommandValidation{.enabled = enabled()}; });
}

// Null while the document has no view.
QWidget* TQDocumentCommands::sheetWindow() const {
    TQTextDocumentView* view = document_.documentView();
    return view ? view->window() : nullptr;
}

}  // namespace kavrit
