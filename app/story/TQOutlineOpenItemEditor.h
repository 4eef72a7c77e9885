#pragma once
// The editor of the outline pane's open item: a bookmark's or an autotitle's fields in a tall row,
// under the row's outline item view. The pane asks the maker of the row's kind for one when the
// open row's cell is wanted, lets it go when the open item changes, and has it write back before
// any structure change. The rows that own the editors bind the makers: the bookmark one by the
// window's, the autotitle one by the autotitle interface's; until a maker is bound its rows do
// not open. Main thread only.

#include "platform/foundation/Hook.h"
#include "platform/foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kavrit {

class TQAutotitle;
class TQBookmark;
class TQKavritDocumentModel;
class TQMarkerType;
class TQNewTableViewCellView;
class TQOutlineItemView;
struct TQOutlineItem;

class TQOutlineOpenItemEditor;

class TQOutlineOpenItemEditorOwner {
public:
    virtual ~TQOutlineOpenItemEditorOwner() = default;
    // The editor wrote changed values (its bookmark or autotitle, and its marker).
    virtual void openItemModified(TQOutlineOpenItemEditor& editor) = 0;
    // The editor's own collapse control was pressed.
    virtual void openItemEditorCollapse(TQOutlineOpenItemEditor& editor) = 0;
};

class TQOutlineOpenItemEditor {
public:
    virtual ~TQOutlineOpenItemEditor() = default;
    // The row's cell, made on first use and kept by the editor; the outline item view on top.
    virtual TQNewTableViewCellView* cellView() = 0;
    virtual TQOutlineItemView* outlineItemView() = 0;
    virtual double rowHeight() const = 0;
    // The pane's direction, given each time the pane shows the row, after its cell is made.
    virtual void setIsRTL(bool rtl) { (void)rtl; }
    // Writes the fields; tells the owner when the values changed.
    virtual void write() = 0;
    // The edited values: a bookmark editor's bookmark or an autotitle editor's autotitle (the
    // other null), and the marker.
    virtual Ref<const TQBookmark> bookmark() const = 0;
    virtual Ref<const TQAutotitle> autotitle() const = 0;
    virtual const TQMarkerType* marker() const = 0;
    // The item the editor was made for.
    virtual std::uint64_t uniqueID() const = 0;
};

// What a maker is given: the open row's item (the bookmark or autotitle in its object, its
// marker) and the document it lies in.
struct TQOutlineOpenItemContext {
    TQOutlineOpenItemEditorOwner& owner;
    TQKavritDocumentModel& model;
    const TQOutlineItem& item;
};

using TQOutlineOpenItemEditorMaker =
    std::function<std::unique_ptr<TQOutlineOpenItemEditor>(const TQOutlineOpenItemContext& context)>;

Hook<TQOutlineOpenItemEditorMaker>& TQOutlineBookmarkEditorMakerHook();
Hook<TQOutlineOpenItemEditorMaker>& TQOutlineAutotitleEditorMakerHook();

}  // namespace kavrit
