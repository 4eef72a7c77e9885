#pragma once
// The preferences' tag list: the heading "Default Tags" with the built-in definitions, the heading
// "Custom Tags" with the user's, in a `TQNewTableView` of 26-point rows, and the add button below,
// which makes and saves a new definition, shows it and starts editing its value. The list follows
// every saved or deleted definition. Main thread only.

#include "app/lists/TQNewTableView.h"
#include "app/lists/TQTagManager.h"

#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <variant>

class QToolButton;
class QScrollArea;

namespace kavrit {

class TQTagInfoCellView;

class TQTagListController final : public QObject, public TQNewTableViewDataSource {
    Q_OBJECT
public:
    explicit TQTagListController(TQTagManager& manager, QObject* parent = nullptr);
    ~TQTagListController() override;

    // The list with its add button, made on first use; owned by its parent once placed.
    QWidget* view();
    TQNewTableView* table() const { return table_; }
    QToolButton* addButton() const { return addButton_; }
    // A heading row holds its text, a definition row its definition.
    using Row = std::variant<QString, TQTagInfoRef>;
    const std::vector<Row>& rows() const { return rows_; }
    // The row view of the definition, when it has one now.
    TQTagInfoCellView* rowViewForIdentification(const QString& identification) const;

    void reloadTags();
    void addTag();

    std::size_t rowCount(TQNewTableView&) override { return rows_.size(); }
    double rowHeight(std::size_t row, TQNewTableView&) override;
    TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView&) override;
    // A heading's text, or the tag's value and picture.
    QString displayTextForRow(std::size_t row, TQNewTableView&) override;
    QVariant decorationForRow(std::size_t row, TQNewTableView&) override;
    std::size_t indentLevelForRow(std::size_t, TQNewTableView&) override { return 0; }
    TQIndexSet filterNewSelection(TQIndexSet selection, TQNewTableView&) override;

private:
    TQTagManager& manager_;
    std::vector<Row> rows_;
    QPointer<QWidget> view_;
    TQNewTableView* table_ = nullptr;
    QScrollArea* area_ = nullptr;
    QToolButton* addButton_ = nullptr;
    QTimer reloadTimer_;
};

}  // namespace kavrit
