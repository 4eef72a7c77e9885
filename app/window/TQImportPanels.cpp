/*
 * Runs a modal open dialog with an encoding popup beside the file list and carries the user's
 * choice from one run to the next through the defaults. run() is a fixed sequence: stored encoding
 * into the popup, willRun(), the dialog, and on acceptance the filename, the encoding, the
 * defaults and didChoose(). The derived panels supply the title, key and starting value; the RTF
 * panel also uses the virtual steps to add a popup tied to the font manager. The options view is
 * built on request, after construction, so that addOptions() reaches the derived class.
 */
#include "app/window/TQImportPanels.h"
#include "app/window/TQDocumentImports.h"
#include "app/window/TQFileDialogAccessory.h"
#include "app/window/WindowTr.h"

#include "app/controls/TQEncodingPopup.h"

#include "interchange/rtf/TQRTFFontManager.h"

#include "model/vocabulary/TQEncoding.h"

#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QWidget>

#include <array>

namespace kavrit {

namespace {

// The font-matching items in order, with the handling each stands for.
constexpr std::array<std::int64_t, 3> kHandlingOfItem = {0, 2, 1};

}  // namespace

TQImportPanel::TQImportPanel(Kind kind, TQImportPanelOptions options) : options_(options), kind_(std::move(kind)) {}

TQImportPanel::~TQImportPanel() = default;

UserDefaults& TQImportPanel::defaults() const {
    return options_.defaults ? *options_.defaults : UserDefaults::standardUserDefaults();
}

QWidget* TQImportPanel::optionsView() {
    if (!view_) {
        view_ = std::make_unique<QWidget>();
        auto* form = new QFormLayout(view_.get());
        encodingPopup_ = new TQEncodingPopup(view_.get());
        encodingPopup_->setEntries(
            {.showUnicode = false, .showUTF8 = kind_.showUTF8, .showAutoDetect = kind_.showAutoDetect});
        form->addRow(WindowTr::tr("Encoding:"), encodingPopup_);
        addOptions(*view_);
    }
    return view_.get();
}

TQEncodingPopup* TQImportPanel::encodingPopup() {
    // The popup pointer is null until the options view exists, so the view is built first.
    optionsView();
    return encodingPopup_;
}

bool TQImportPanel::run() {
    const std::int32_t stored = std::int32_t(defaults().integerForKey(kind_.defaultsKey));
    QFileDialog dialog;
    dialog.setWindowTitle(kind_.title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // optionsView() also creates encodingPopup_, which the next line and willRun() rely on.
    TQSetFileDialogAccessory(dialog, optionsView());
    encodingPopup_->setEncoding(TQEncoding::encodingWithValue(stored));
    willRun();
    const int result = dialog.exec();
    // The view belongs to the panel and is used again by the next run, so it is taken out before
    // the local dialog is destroyed.
    TQSetFileDialogAccessory(dialog, nullptr);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    filename_ = dialog.selectedFiles().first();
    const TQEncoding* chosen = encodingPopup_->encoding();
    // If the popup has no encoding to give, the value read at the start is kept and written back.
    encoding_ = chosen ? chosen->value() : stored;
    defaults().setIntegerForKey(encoding_, kind_.defaultsKey);
    didChoose();
    return true;
}

TQPlainTextImportPanel::TQPlainTextImportPanel(TQImportPanelOptions options)
    : TQImportPanel(
          {.title = WindowTr::tr("Import Plain Text"), .defaultsKey = kTQDefaultImportEncodingKey, .showUTF8 = true},
          options) {
    registerDefaults(defaults());
}

void TQPlainTextImportPanel::registerDefaults(UserDefaults& defaults) {
    // A registered value only answers while nothing is stored under the key, so registering again
    // does not undo an earlier choice.
    defaults.registerDefaults(Dictionary{{kTQDefaultImportEncodingKey, Number::withInt(1)}});
}

TQRTFImportPanel::TQRTFImportPanel(TQImportPanelOptions options)
    : TQImportPanel(
          {.title = WindowTr::tr("Import RTF"), .defaultsKey = kTQDefaultRTFImportEncodingKey, .showAutoDetect = true},
          options) {
    registerDefaults(defaults());
}

void TQRTFImportPanel::registerDefaults(UserDefaults& defaults) {
    defaults.registerDefaults(Dictionary{{kTQDefaultRTFImportEncodingKey, Number::withInt(kTQNoImportEncoding)}});
}

TQRTFFontManager& TQRTFImportPanel::fontManager() const {
    return options_.fontManager ? *options_.fontManager : TQRTFFontManager::sharedManager();
}

QComboBox* TQRTFImportPanel::fontMatchingPopup() {
    optionsView();
    return fontMatchingPopup_;
}

void TQRTFImportPanel::addOptions(QWidget& view) {
    fontMatchingPopup_ = new QComboBox(&view);
    fontMatchingPopup_->addItems({WindowTr::tr("Never show font matching panel"),
                                  WindowTr::tr("Show font matching panel for unmatched fonts"),
                                  WindowTr::tr("Always show font matching panel")});
    // The cast relies on optionsView() having given the view its form layout before it calls
    // addOptions().
    static_cast<QFormLayout*>(view.layout())->addRow(WindowTr::tr("Fonts:"), fontMatchingPopup_);
}

void TQRTFImportPanel::willRun() {
    // Searches the table backwards, from handling to item: handling 2 selects item 1, and handling
    // 1 selects item 2. A value not in the table leaves the popup as it was.
    const std::int64_t handling = fontManager().getImportHandling();
    for (std::size_t item = 0; item < kHandlingOfItem.size(); ++item)
        if (kHandlingOfItem[item] == handling) fontMatchingPopup_->setCurrentIndex(int(item));
}

void TQRTFImportPanel::didChoose() {
    // The reverse way: item 1 stores handling 2. With no current item the index is -1 and the font
    // manager keeps its handling.
    const int item = fontMatchingPopup_->currentIndex();
    if (item >= 0 && item < int(kHandlingOfItem.size())) fontManager().setImportHandling(kHandlingOfItem[item]);
}

}  // namespace kavrit
