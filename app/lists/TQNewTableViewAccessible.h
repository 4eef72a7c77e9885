#pragma once
// What assistive tools see of the own table view: a list whose children are its rows (list items
// named by the model's display text, selectable and focusable, selected as the view's
// selection), in place of the cell widgets. The view installs the factory once; the tree is then
// asked through `QAccessible::queryAccessibleInterface`. Main thread only.

#include <QAccessibleWidget>
#include <QPointer>

#include <map>
#include <unordered_map>

namespace kavrit {

class TQNewTableView;

class TQNewTableViewAccessible final : public QAccessibleWidget {
public:
    explicit TQNewTableViewAccessible(TQNewTableView* table);
    ~TQNewTableViewAccessible() override;

    // The factory of these interfaces, installed once, at the first table made.
    static void installFactory();

    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessible::State state() const override;

private:
    TQNewTableView* table() const;
    // The row interfaces made so far are let go (after a reset of the model).
    void dropRows();

    // Row to the id of its registered interface.
    mutable std::map<int, QAccessible::Id> rows_;
    mutable std::unordered_map<const QAccessibleInterface*, int> indexes_;
    QMetaObject::Connection resetConnection_;
};

}  // namespace kavrit
