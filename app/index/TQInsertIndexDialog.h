#pragma once
// The modal question which of the document's indexes to insert: a popup of the indexes by name,
// in the document's order, with Insert and Cancel. Main thread only.

#include "platform/foundation/Object.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QPushButton;

namespace kavrit {

class TQIndex;

class TQInsertIndexDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TQInsertIndexDialog(QWidget* parent = nullptr);
    ~TQInsertIndexDialog() override;

    void setDocumentIndexes(std::vector<Ref<const TQIndex>> indexes);
    const std::vector<Ref<const TQIndex>>& documentIndexes() const { return indexes_; }
    // The chosen index; null when cancelled.
    Ref<const TQIndex> run();
    // The index of the popup's selected item; null without one.
    Ref<const TQIndex> selectedIndex() const;

    QComboBox* indexesPopup() const { return popup_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void buildIndexesPopup();

    std::vector<Ref<const TQIndex>> indexes_;
    QComboBox* popup_;
    QPushButton* insert_;
    QPushButton* cancel_;
};

}  // namespace kavrit
