#pragma once
// The bookmark editor inside the outline pane's open row: the row's outline item view on top, the
// bookmark's target identifier, comment, tags and marker below, and the row's collapse strip. It
// writes back through the pane (the pane's owner replaces the bookmark in the document) when a
// field's values changed; an identifier another target bears is refused and warned of in the row.
// bindBookmarkEditCellHooks binds it as the pane's bookmark editor. Main thread only.

#include "app/story/TQOutlineItemView.h"
#include "app/story/TQOutlineOpenItemEditor.h"
#include "app/window/TQBookmarkEditController.h"

#include <QPointer>

namespace kavrit {

class TQBookmarkEditCellController final : public TQBookmarkEditController, public TQOutlineOpenItemEditor {
    Q_OBJECT
public:
    explicit TQBookmarkEditCellController(const TQOutlineOpenItemContext& context);
    ~TQBookmarkEditCellController() override;

    // The cell's height: a content of 266 points with the collapse strip.
    static double cellRowHeight();

    TQNewTableViewCellView* cellView() override;
    TQOutlineItemView* outlineItemView() override { return itemView_; }
    double rowHeight() const override { return cellRowHeight(); }
    // The fields are laid out, and the tags written, in the pane's direction.
    void setIsRTL(bool rtl) override;
    void write() override;
    Ref<const TQBookmark> bookmark() const override { return TQBookmarkEditController::bookmark(); }
    Ref<const TQAutotitle> autotitle() const override { return nullptr; }
    const TQMarkerType* marker() const override { return TQBookmarkEditController::marker(); }
    std::uint64_t uniqueID() const override { return uniqueID_; }

    void writeBookmark() override;

private:
    TQOutlineOpenItemEditorOwner& owner_;
    std::uint64_t uniqueID_;
    QPointer<TQNewTableViewCellView> cell_;
    QPointer<TQOutlineItemView> itemView_;
    QPointer<QWidget> fields_;
    int writeBookmarkNesting_ = 0;
};

// Binds TQOutlineBookmarkEditorMakerHook. Before startUp(), on the main thread.
void bindBookmarkEditCellHooks();

}  // namespace kavrit
