#pragma once
// Return and Enter without a modifier on a side-pane list that has the focus: handed to the pane
// (which starts a new element or edits the selected one, on returnPressed) instead of the table.
// Installed on the table and parented to it. Main thread only.
#include <QObject>

namespace kavrit {

class TQListReturnKeyFilter final : public QObject {
    Q_OBJECT
public:
    explicit TQListReturnKeyFilter(QObject* parent) : QObject(parent) {}

signals:
    void returnPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kavrit
