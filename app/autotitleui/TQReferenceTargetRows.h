#pragma once
// The rows of the cross-reference dialog's target lists: each list item shows a target row view
// (the type picture, the title with its marker's bar, the tag picture) in place of its plain text;
// the item keeps the title as its text. Main thread only.
#include <QImage>
#include <QString>

#include <cstdint>

class QListWidget;
class QListWidgetItem;

namespace kavrit {

class TQMarkerType;
class TQReferenceTargetView;
class TQTagSet;

struct TQReferenceTargetRow {
    QString title;
    std::int32_t itemType = 0;  // the cross-reference item type the picture follows
    QImage tagIcon;
    const TQMarkerType* marker = nullptr;
};

// The picture of a cross-reference item type: a virtual target, a bookmark, an autotitle or an
// image (inline, wrappable or floating); empty for a reference or an unknown type.
QString TQReferenceTargetIconName(std::int32_t xRefItemType);
// The picture of the first of the tags that has one; null for none.
QImage TQReferenceTargetTagIcon(const TQTagSet* tags);

// Adds the row to the list, its view over the item.
QListWidgetItem* TQAddReferenceTargetRow(QListWidget& list, const TQReferenceTargetRow& row);
// The row view of the list's item; null when it has none.
TQReferenceTargetView* TQReferenceTargetRowView(const QListWidget& list, QListWidgetItem* item);

}  // namespace kavrit
