// The cross-reference dialog's target rows.

#include "app/autotitleui/TQReferenceTargetRows.h"

#include "app/lists/TQReferenceTargetView.h"
#include "app/lists/TQTagManager.h"
#include "app/services/TQInterfaceImage.h"

#include "layout/TQPostRenderingMaps.h"
#include "model/content/TQTagSet.h"

#include <QListWidget>
#include <QStyledItemDelegate>

namespace kavrit {

namespace {

// Paints the item's background and selection only: the row view over it draws the rest.
class RowBackgroundDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the width comes from the item. The height is fixed to the row view's, because a list
    // does not size an item from the widget set on it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), int(TQReferenceTargetView::kRowHeight)};
    }

protected:
    // The base call goes first because it fills the option from the model. Clearing the text
    // before it would bring the title back, painted underneath the row view's own.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.clear();
        option->features &= ~QStyleOptionViewItem::HasDisplay;
    }
};

}  // namespace

// The empty name is a valid result: TQAddReferenceTargetRow then sets no type picture.
QString TQReferenceTargetIconName(std::int32_t xRefItemType) {
    switch (xRefItemType) {
    case kTQXRefItemVirtualTarget: return QStringLiteral("reference_browser_virtual");
    case kTQXRefItemBookmark: return QStringLiteral("reference_browser_bookmark");
    case kTQXRefItemAutotitle: return QStringLiteral("reference_browser_autotitle");
    case kTQXRefItemInlineImage:
    case kTQXRefItemWrappableInlineImage:
    case kTQXRefItemFloatingElement: return QStringLiteral("reference_browser_image");
    default: return {};
    }
}

// Tags without a picture are skipped, so with three tags of which the second and third have one,
// the second's is returned.
QImage TQReferenceTargetTagIcon(const TQTagSet* tags) {
    if (!tags) return {};
    for (const Ref<const TQTag>& tag : tags->tags()) {
        QImage image = TQTagManager::sharedManager().tagImageForTagValue(tag->value());
        if (!image.isNull()) return image;
    }
    return {};
}

QListWidgetItem* TQAddReferenceTargetRow(QListWidget& list, const TQReferenceTargetRow& row) {
    // The first row installs the delegate and later rows find it by its type, so a list gets one,
    // owned through its parent.
    if (!qobject_cast<RowBackgroundDelegate*>(list.itemDelegate()))
        list.setItemDelegate(new RowBackgroundDelegate(&list));
    // Constructing the item with the list appends it at once, which setItemWidget below relies on.
    auto* item = new QListWidgetItem(row.title, &list);
    auto* view = new TQReferenceTargetView;
    const QString iconName = TQReferenceTargetIconName(row.itemType);
    if (!iconName.isEmpty())
        if (const QImage* pixels = TQInterfaceImage::named(iconName).bestRepresentation(list.devicePixelRatioF()))
            view->setTypeIcon(*pixels);
    view->setTitle(row.title);
    view->setTagIcon(row.tagIcon);
    view->setMarker(row.marker);
    // Clicks pass through the view to the list, which can then select the item.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The list takes ownership of the view here.
    list.setItemWidget(item, view);
    return item;
}

TQReferenceTargetView* TQReferenceTargetRowView(const QListWidget& list, QListWidgetItem* item) {
    return qobject_cast<TQReferenceTargetView*>(list.itemWidget(item));
}

}  // namespace kavrit

#include "TQReferenceTargetRows.moc"
