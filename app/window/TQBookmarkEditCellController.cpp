/*
 * Shows a bookmark's fields under its outline item view in one cell and reports edits to the owner
 * of the open row. The constructor takes bookmark, marker and uniqueness check from the context;
 * cellView builds the widgets on first use and fills them. From then on the base class's field
 * handlers call the virtual writeBookmark, which lands here and tells the owner only if something
 * changed.
 */
#include "app/window/TQBookmarkEditCellController.h"

#include "app/controls/TQNewTableViewCellView.h"
#include "app/lists/TQTagSetEditor.h"
#include "app/story/TQOutlineBrowserController.h"
#include "app/story/TQOutlineItemView.h"

#include "controller/TQKavritDocumentModel.h"
#include "maps/TQXRefMapConcrete.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace kavrit {

TQBookmarkEditCellController::TQBookmarkEditCellController(const TQOutlineOpenItemContext& context)
    : owner_(context.owner), uniqueID_(context.item.uniqueID) {
    setBookmark(Ref<const TQBookmark>(context.item.bookmark()));
    setMarker(context.item.markerType());
    // The lambda holds its own reference to the map, so the check does not depend on the context,
    // which is only passed in. Without a map no verifier is set and identifiers are taken
    // unchecked.
    if (const Ref<TQXRefMapConcrete>& map = context.model.xrefMap())
        setXrefVerifier([map = Ref<const TQXRefMapConcrete>(map)](const QString& id, const QString& old) {
            return map->verifyNewTargetIDUniqueness(id, old);
        });
}

TQBookmarkEditCellController::~TQBookmarkEditCellController() {
    // The table may still hold the cell until its rows reload.
    if (cell_) cell_->deleteLater();
}

double TQBookmarkEditCellController::cellRowHeight() {
    return TQNewTableViewCellView::cellHeightForContentHeight(266, 1);
}

TQNewTableViewCellView* TQBookmarkEditCellController::cellView() {
    if (cell_) return cell_;
    cell_ = new TQNewTableViewCellView;
    cell_->setObjectName(QStringLiteral("BookmarkEditCell"));
    cell_->setType(1);
    cell_->setMinContentWidth(TQOutlineItemView::kMinWidth);
    connect(cell_, &TQNewTableViewCellView::collapseClicked, this, [this] { owner_.openItemEditorCollapse(*this); });
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 6, 0);
    itemView_ = new TQOutlineItemView(content);
    column->addWidget(itemView_);
    auto* editor = new QWidget(content);
    fields_ = editor;
    editor->setObjectName(QStringLiteral("BookmarkEditCellFields"));
    // buildFields casts the widget's layout to a grid without asking, so the grid must be there
    // first.
    new QGridLayout(editor);
    buildFields(editor);
    column->addWidget(editor);
    column->addStretch(1);
    cell_->setContentView(content);
    readBookmark();
    return cell_;
}

void TQBookmarkEditCellController::setIsRTL(bool rtl) {
    if (fields_) fields_->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    if (tagsField()) tagsField()->setParagraphDirection(TQParagraphDirection::paragraphDirectionWithIsRTL(rtl));
}

void TQBookmarkEditCellController::write() { writeBookmark(); }

void TQBookmarkEditCellController::writeBookmark() {
    // The owner's answer to openItemModified may come back here through write(), and the count
    // stops that second round. Without a cell there are no fields to read.
    if (writeBookmarkNesting_ > 0 || !cell_) return;
    ++writeBookmarkNesting_;
    const Ref<const TQBookmark> before = bookmark();
    const TQMarkerType* markerBefore = marker();
    TQBookmarkEditController::writeBookmark();
    // The base builds a new bookmark at each write, so the two are compared by content and not by
    // pointer.
    const bool changed = !TQObjectsOrNilsDeeplyEqual(before, bookmark(), false) || markerBefore != marker();
    // The owner's replacement may reload the pane, which keeps this editor.
    if (changed) owner_.openItemModified(*this);
    --writeBookmarkNesting_;
}

void bindBookmarkEditCellHooks() {
    TQOutlineBookmarkEditorMakerHook().bind([](const TQOutlineOpenItemContext& context) {
        return std::unique_ptr<TQOutlineOpenItemEditor>(std::make_unique<TQBookmarkEditCellController>(context));
    });
}

}  // namespace kavrit
