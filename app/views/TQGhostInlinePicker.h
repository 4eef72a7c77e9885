#pragma once
// The picker a page view pops up over the indicator of inlines that take no room in the text
// (index marks, and story points while they are not shown inline): one row an inline, with its
// title and picture; the chosen row's inline is then edited. The page setup interface makes the
// real popover (TQGhostInlinePickerMakerHook); until it is bound a plain menu of the rows stands in.

#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hook.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace kavrit {

class TQView;

// One row of the picker: where the inline is, what it is called and the name of its picture.
struct TQGhostInlinePickerItem {
    Ref<const TQDocumentTextRange> documentTextRange;
    QString title;
    // The application image, shown when the row has no picture of its own.
    QString imageName;
    QImage image;
};

class TQGhostInlinePicker {
public:
    // Given the chosen row, or null when the picker closed without a pick. A pick may be followed
    // by a second report of none. The completion may replace itself during its call (call a copy).
    using Completion = std::function<void(const TQGhostInlinePickerItem*)>;

    virtual ~TQGhostInlinePicker() = default;
    virtual void setPickerItems(std::vector<TQGhostInlinePickerItem> items) = 0;
    virtual void setCompletion(Completion completion) = 0;
    // point in the parent view's coordinates; a picker shows once.
    virtual void showFromPoint(Point point) = 0;
};

using TQGhostInlinePickerMaker = std::function<std::unique_ptr<TQGhostInlinePicker>(TQView& parent)>;
Hook<TQGhostInlinePickerMaker>& TQGhostInlinePickerMakerHook();

// The bound maker's picker, else the stand-in menu.
std::unique_ptr<TQGhostInlinePicker> TQMakeGhostInlinePicker(TQView& parent);

}  // namespace kavrit
