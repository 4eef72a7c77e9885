/*
 * Offers a list of inlines to choose from and reports the choice through a completion, using the
 * hook's picker when one is bound and gives a result, and a plain menu otherwise. The caller sets
 * the items and the completion before showing, because the menu is built from the items held at
 * that moment. The completion sits in shared storage that the menu's connections hold too, so a
 * report still queued when the picker dies finds it empty and does nothing.
 */
#include "app/views/TQGhostInlinePicker.h"

#include "app/services/TQInterfaceImage.h"
#include "app/services/TQView.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace kavrit {

namespace {

// A menu of the rows, shown at the point; closing it without a choice reports none on the next
// turn, after a choice's own report.
class MenuPicker final : public TQGhostInlinePicker {
public:
    explicit MenuPicker(TQView& parent) : parent_(&parent), completion_(std::make_shared<Completion>()) {}
    // Emptying the shared completion silences reports still to come. The menu goes through
    // deleteLater because the picker may be destroyed from within a completion that one of the
    // menu's own signals is running.
    ~MenuPicker() override {
        *completion_ = {};
        if (menu_) menu_->deleteLater();
    }

    void setPickerItems(std::vector<TQGhostInlinePickerItem> items) override { items_ = std::move(items); }
    void setCompletion(Completion completion) override { *completion_ = std::move(completion); }

    void showFromPoint(Point point) override {
        // A picker that already has its menu, or whose parent view is gone, ignores the call.
        if (menu_ || !parent_) return;
        menu_ = new QMenu(parent_);
        menu_->setObjectName(QStringLiteral("ghostInlinePicker"));
        const std::shared_ptr<Completion> completion = completion_;
        for (const TQGhostInlinePickerItem& item : items_) {
            QAction* action = menu_->addAction(rowIcon(item), item.title);
            // The row is captured by value, so the pointer given to the completion stays valid for
            // the call even if the picker and its items are gone.
            QObject::connect(action, &QAction::triggered, menu_, [completion, item] { report(*completion, &item); });
        }
        // Qt hides a menu before it triggers the chosen action, so reporting none at once would
        // come ahead of the pick. The zero timer puts it behind.
        QObject::connect(menu_, &QMenu::aboutToHide, menu_,
                         [completion] { QTimer::singleShot(0, [completion] { report(*completion, nullptr); }); });
        menu_->popup(parent_->mapToGlobal(parent_->convertPointToWidget(point).toPoint()));
    }

private:
    static QIcon rowIcon(const TQGhostInlinePickerItem& item) {
        // The row's own image wins, then the named application image, then an icon of that name
        // from the theme.
        if (!item.image.isNull()) return QIcon(QPixmap::fromImage(item.image));
        const TQInterfaceImage named = TQInterfaceImage::named(item.imageName);
        if (const QImage* best = named.bestRepresentation(2)) return QIcon(QPixmap::fromImage(*best));
        return QIcon::fromTheme(item.imageName);
    }

    // A copy is called: the completion may replace itself.
    static void report(const Completion& completion, const TQGhostInlinePickerItem* item) {
        if (const Completion call = completion) call(item);
    }

    QPointer<TQView> parent_;
    QPointer<QMenu> menu_;
    std::vector<TQGhostInlinePickerItem> items_;
    // Shared with the menu's connections, which may outlive the picker by a turn; emptied with it.
    std::shared_ptr<Completion> completion_;
};

}  // namespace

Hook<TQGhostInlinePickerMaker>& TQGhostInlinePickerMakerHook() {
    static Hook<TQGhostInlinePickerMaker> hook("TQGhostInlinePickerMakerHook");
    return hook;
}

std::unique_ptr<TQGhostInlinePicker> TQMakeGhostInlinePicker(TQView& parent) {
    // A bound maker may return null, and the menu is then used as if none were bound.
    if (const TQGhostInlinePickerMaker& maker = TQGhostInlinePickerMakerHook().get())
        if (std::unique_ptr<TQGhostInlinePicker> picker = maker(parent)) return picker;
    return std::make_unique<MenuPicker>(parent);
}

}  // namespace kavrit
