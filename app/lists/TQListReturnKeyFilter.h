#pragma once
// Return and Enter without a modifier on a side-pane list that has the focus: handed to the pane
// (which starts a new element or edits the selected one) instead of the table. Installed on the
// table and parented to it. Main thread only.
#include <QObject>

#include <functional>

namespace kavrit {

class TQListReturnKeyFilter final : public QObject {
    Q_OBJECT
public:
    TQListReturnKeyFilter(QObject* parent, std::function<void()> returnPressed)
        : QObject(parent), returnPressed_(std::move(returnPressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> returnPressed_;
};

}  // namespace kavrit
