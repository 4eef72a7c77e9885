#pragma once
// The part editor makers a document model's multipart editor is given: the table and table cell
// editors of editing/tables (the floating and inline element editors are the multipart editor's
// own, made when no maker is given).
//
// Main thread only.

#include "editing/multipart/TQMultipartEditor.h"
#include "editing/tables/TQTableCellEditor.h"
#include "editing/tables/TQTableEditorImp.h"

namespace kavrit {

inline TQPartEditorMakers TQInertPartEditorMakers() {
    return {
        .tableCellEditor = [](TQMultipartEditor& owner) -> std::unique_ptr<TQTableCellPartEditor> {
            return std::make_unique<TQTableCellEditor>(&owner);
        },
        .tableEditor = [](TQMultipartEditor& owner) -> std::unique_ptr<TQTablePartEditor> {
            return std::make_unique<TQTableEditorImp>(&owner);
        },
    };
}

}  // namespace kavrit
