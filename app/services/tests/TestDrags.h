/*
 * Installs a static function as the drag hook for as long as an object lives and keeps what it
 * receives. The records sit in one function-local list, which the static hook function can reach
 * without an object. That list is shared by all instances, and constructing another one empties it
 * for those already alive.
 */
#pragma once
// The drags the windows start, taken while it lives in place of QDrag::exec (TQDragRunHook): each
// as made, its data copied, and none dropped anywhere (Qt::IgnoreAction). A new one starts empty.

#include "app/services/TQDragRun.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QPoint>

#include <memory>
#include <vector>

namespace kavrit {

struct TestDrag {
    std::shared_ptr<const QMimeData> data;
    QPixmap pixmap;
    QPoint hotSpot;
    Qt::DropActions actions;
    Qt::DropAction defaultAction = Qt::IgnoreAction;
};

class TestDrags {
public:
    TestDrags() { taken().clear(); }
    TestDrags(const TestDrags&) = delete;
    TestDrags& operator=(const TestDrags&) = delete;

    const std::vector<TestDrag>& all() const { return taken(); }
    std::size_t size() const { return taken().size(); }
    bool empty() const { return taken().empty(); }
    // Like back(), this needs at least one record; test empty() or size() first.
    const TestDrag& front() const { return taken().front(); }
    const TestDrag& back() const { return taken().back(); }

private:
    static std::vector<TestDrag>& taken() {
        static std::vector<TestDrag> drags;
        return drags;
    }
    static Qt::DropAction take(QDrag& drag, Qt::DropActions actions, Qt::DropAction defaultAction) {
        auto copy = std::make_shared<QMimeData>();
        // A drag without mime data still gets a non-null, empty copy, so readers can use data
        // unchecked. The copy is needed because a QDrag owns its mime data and deletes it.
        if (const QMimeData* data = drag.mimeData())
            for (const QString& format : data->formats()) copy->setData(format, data->data(format));
        taken().push_back({.data = std::move(copy),
                           .pixmap = drag.pixmap(),
                           .hotSpot = drag.hotSpot(),
                           .actions = actions,
                           .defaultAction = defaultAction});
        return Qt::IgnoreAction;
    }
    ScopedHook<TQDragRunFunction> hook_{TQDragRunHook(), &TestDrags::take};
};

}  // namespace kavrit
