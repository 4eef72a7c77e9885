// The style replace and document setup sheets of the document.

#include "app/window/TQDocumentCommands.h"

#include "app/window/WindowTr.h"

#include "app/window/TQDocumentSheets.h"
#include "app/window/TQKavritDocument.h"

#include "app/controls/TQProgressPanel.h"

#include "document/TQEditableTextModel.h"

#include "model/strings/TQAttributeReplaceItem.h"
#include "model/styles/TQStyleSet.h"

#include <QCoreApplication>

namespace kavrit {

namespace {

// One operation of the shared progress panel, for the scope.
class SheetOperation {
public:
    // The panel is shared, so a start must be paired with a finish. Tying the pair to this
    // object's lifetime also ends the operation on an early return or an exception. The text is
    // translated here, so callers pass the source string marked with QT_TRANSLATE_NOOP.
    explicit SheetOperation(const char* text) : panel_(TQProgressPanel::sharedPanel()) {
        panel_.operationDidStart(WindowTr::tr(text));
    }
    ~SheetOperation() { panel_.operationDidFinish(); }
    // A copy would report the same operation as finished a second time.
    SheetOperation(const SheetOperation&) = delete;
    SheetOperation& operator=(const SheetOperation&) = delete;
    TQProgressPanel* panel() { return &panel_; }

private:
    TQProgressPanel& panel_;
};

}  // namespace

TQAttributeReplaceSheet* TQDocumentCommands::showStyleReplaceSheet() {
    TQKavritDocumentModel& model = document_.documentModel();
    // The sheet is built on first use and then reused, so the finished signal is connected once.
    // Connecting on every show would run the end handler several times for one closing.
    if (!replaceSheet_) {
        replaceSheet_ = new TQAttributeReplaceSheet(sheetWindow());
        replaceSheet_->setWindowModality(sheetWindow() ? Qt::WindowModal : Qt::ApplicationModal);
        QObject::connect(replaceSheet_.data(), &QDialog::finished, replaceSheet_.data(),
                         [this](int code) { styleReplaceSheetEnded(code); });
    }
    const Ref<const TQStyleSet> styleSet = model.textModel().styleSet();
    Ref<TQAttributeReplaceItemArray> characters;
    Ref<TQAttributeReplaceItemArray> paragraphs;
    {
        // The inner block ends the progress operation before the sheet opens.
        SheetOperation operation(QT_TRANSLATE_NOOP("kavrit::WindowTr", "Style collection"));
        characters = model.textWrapper().collectCharacterAttributesCombinationsStyleSet(operation.panel(), styleSet);
        paragraphs = model.textWrapper().collectParagraphAttributesCombinationsStyleSet(operation.panel(), styleSet);
        if (characters) characters->sort();
        if (paragraphs) paragraphs->sort();
    }
    // The sheet must be filled before open(), which returns at once. The user's answer arrives
    // later through styleReplaceSheetEnded().
    replaceSheet_->setCombinations(characters, paragraphs, styleSet);
    replaceSheet_->open();
    return replaceSheet_.data();
}

// Runs after OK and after Cancel. QDialog::accept() ends with code 1 and reject() with 0, so the
// test for a positive code selects OK.
void TQDocumentCommands::styleReplaceSheetEnded(int returnCode) {
    const Ref<TQAttributeReplaceItemArray> characters = replaceSheet_->characterCombinations();
    const Ref<TQAttributeReplaceItemArray> paragraphs = replaceSheet_->paragraphCombinations();
    if (returnCode > 0) {
        // Combinations left without a replacement are dropped, so the model receives just the ones
        // to change. If both arrays end up empty or null, the document is not touched.
        if (characters) characters->removeNonReplacedItems();
        if (paragraphs) paragraphs->removeNonReplacedItems();
        const bool any = (characters && characters->count() > 0) || (paragraphs && paragraphs->count() > 0);
        if (any) {
            if (TQTextDocumentView* view = document_.documentView()) view->setFocus(Qt::OtherFocusReason);
            SheetOperation operation(QT_TRANSLATE_NOOP("kavrit::WindowTr", "Replace styles"));
            document_.documentModel().replaceCharacterStylesParagraphStyles(characters.get(), paragraphs.get(),
                                                                            operation.panel());
        }
    }
    // Empties the sheet on both paths, so it keeps no hold on the combinations or the style set
    // while hidden. The local references keep the arrays alive until this method returns.
    replaceSheet_->setCombinations(nullptr, nullptr, nullptr);
}

TQDocumentSetupSheet* TQDocumentCommands::showDocumentSetup() {
    TQKavritDocumentModel& model = document_.documentModel();
    if (!setupSheet_) {
        setupSheet_ = new TQDocumentSetupSheet(document_.preferences().defaults(), sheetWindow());
        setupSheet_->setWindowModality(sheetWindow() ? Qt::WindowModal : Qt::ApplicationModal);
        QObject::connect(setupSheet_.data(), &QDialog::finished, setupSheet_.data(),
                         [this] { documentSetupSheetEnded(); });
    }
    // Reloading from the model on each show discards whatever a cancelled run left in the
    // controls.
    setupSheet_->setDocumentSetup(*model.documentSetup(), *model.documentInfo());
    setupSheet_->open();
    return setupSheet_.data();
}

void TQDocumentCommands::documentSetupSheetEnded() {
    // The decision rests on the sheet's own saved flag, not on the dialog's result code.
    if (!setupSheet_->setupSaved()) return;
    // Checked when the sheet ends, not when it opens. With editing disabled the changes are
    // dropped with a beep.
    if (!document_.editingEnabled()) {
        panels_->beep();
        return;
    }
    TQKavritDocumentModel& model = document_.documentModel();
    model.setDocumentSetup(setupSheet_->documentSetup());
    model.setDocumentInfo(setupSheet_->documentInfo());
}

void TQDocumentCommands::registerSheetCommands() {
    addCommand(TQCommandId::ShowStyleReplaceSheet, [this] { showStyleReplaceSheet(); });
    addCommand(TQCommandId::ShowDocumentSetup, [this] { showDocumentSetup(); });
}

}  // namespace kavrit
