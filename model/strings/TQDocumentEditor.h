#pragma once
// What the text-box editing adapters ask of the document that holds the text box: the document
// model answers it, and so does the in-page header and footer view. Clients hear every
// replacement the editor makes, their own included.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Object.h"

#include <cstdint>

namespace kavrit {

class TQDocumentEditor;
class TQDocumentTextRange;

class TQDocumentEditorClient {
public:
    virtual ~TQDocumentEditorClient() = default;
    // The text at range (before the change) was replaced; delta is the new length minus the old.
    virtual void documentEditorChangedInRangeDelta(TQDocumentEditor& editor, const TQDocumentTextRange& range,
                                                   std::int64_t delta) = 0;
};

class TQDocumentEditor {
public:
    virtual ~TQDocumentEditor() = default;
    // Replaces, with undo, the text of the inline at range (a text-box inline location) over its
    // fine range, then tells every registered client.
    virtual void replaceTextInRangeWithAttributedString(const TQDocumentTextRange& range,
                                                        const AttributedString& text) = 0;
    // The inline object at the location; null when there is none.
    virtual ObjectRef inlineAtLocation(const TQDocumentTextRange& location) const = 0;
    // Clients are not retained; one registers before it is told and resigns before it goes.
    virtual void registerDocumentEditorClient(TQDocumentEditorClient* client) = 0;
    virtual void resignDocumentEditorClient(TQDocumentEditorClient* client) = 0;
};

}  // namespace kavrit
