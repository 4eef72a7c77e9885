#pragma once
// The font matching panel of RTF import as a Qt dialog (TQRTFFontMatchingDialog): a table of the
// RTF font table's fonts with the columns "name" (the RTF name) and "replace" (the chosen family
// and face), family and face choices for the selected row, the check box that stores the choice
// as the default mapping of that name, OK and Cancel. A row is bold while its stored mapping is
// its font, red while its name was not found. bindRTFFontPanelHooks() binds it as the panel of
// TQRTFFontManager; the programs with windows call it before startUp(), the others leave the
// panel unbound (automatic choices).
//
// The dialog edits the rows it is given and answers true for OK. It needs a QApplication and runs
// on the main thread, modally.

#include "interchange/rtf/TQRTFFontManager.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace kavrit {

class TQRTFFontMatchingDialog final : public QDialog {
public:
    explicit TQRTFFontMatchingDialog(std::vector<TQRTFFontMatchingRow>& rows, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QComboBox* familyPopup() const { return familyPopup_; }
    QComboBox* facePopup() const { return facePopup_; }
    QCheckBox* makeDefaultCheckbox() const { return makeDefaultCheckbox_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

private:
    void reloadTable();
    void adjustToTableSelection();
    TQRTFFontMatchingRow* selectedRow() const;
    void familyChosen();
    void faceChosen();
    void defaultToggled();

    std::vector<TQRTFFontMatchingRow>& rows_;
    QTableWidget* table_;
    QComboBox* familyPopup_;
    QComboBox* facePopup_;
    QCheckBox* makeDefaultCheckbox_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    bool adjusting_ = false;
};

// The panel of TQRTFFontManager: a TQRTFFontMatchingDialog run modally; without a QApplication
// the rows are confirmed as they are.
class TQRTFFontMatchingDialogPanel final : public TQRTFFontMatchingPanel {
public:
    bool runModal(std::vector<TQRTFFontMatchingRow>& rows) override;
};

void bindRTFFontPanelHooks();

}  // namespace kavrit
