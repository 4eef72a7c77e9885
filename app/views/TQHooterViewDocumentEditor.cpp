// The rich-text field as the document editor of its text boxes: their texts replaced with undo,
// the clients told, the box laid out again.

#include "app/views/TQHooterView.h"

#include "model/content/TQTable.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQTextLocationResolving.h"

#include "platform/foundation/Exception.h"

#include <QPointer>

#include <algorithm>

namespace kavrit {

namespace {

// Replaces text inside the field's text boxes: a range is resolved to its box, the characters are
// swapped, the inverse goes to the undo manager, and the clients hear the length change before
// text flow is triggered. Clients are held as bare pointers, so one must resign before it is
// destroyed. A range that is not in a text box raises an exception, while one whose box is not
// found is ignored.
[[noreturn]] void raiseUnsupportedLocation() {
    throw Exception(QStringLiteral("NSInternalInconsistencyException"), QStringLiteral("unsupported location"));
}

}  // namespace

void TQHooterView::replaceTextInRangeWithAttributedString(const TQDocumentTextRange& range,
                                                          const AttributedString& text) {
    if (range.inlineType() != TQInlineLocationType::TextBox) raiseUnsupportedLocation();
    const Ref<const TQTextBox> box = textBoxAtTextLocation(text_->attributedString(), range.location());
    if (!box) return;
    const Range fine = range.fineRange();
    const Ref<AttributedString> boxText = box->mutableTextString();
    const Ref<const AttributedString> old = boxText->attributedSubstringFromRange(fine);
    // The inverse covers the new text: replacing 3 characters at 10 with 5 gives {10, 5} here and
    // a delta of 2 below.
    const Ref<const TQDocumentTextRange> inverse =
        range.documentTextRangeBySettingFineRange({fine.location, std::uint64_t(text.length())});
    const QPointer<TQHooterView> self(this);
    // Undo runs this same method, which registers its own inverse in turn, and that serves redo.
    // The guarded pointer makes it do nothing once the field is gone.
    undoManager_->willChange()->registerUndoWithTarget(this, [self, inverse, old] {
        if (self) self->replaceTextInRangeWithAttributedString(*inverse, *old);
    });
    boxText->replaceCharactersInRangeWithAttributedString(fine, text);
    const std::int64_t delta = std::int64_t(text.length()) - std::int64_t(fine.length);
    // A copy: a client may resign while it is told.
    for (TQDocumentEditorClient* client : std::vector<TQDocumentEditorClient*>(documentEditorClients_))
        client->documentEditorChangedInRangeDelta(*this, range, delta);
    // The box's cell lays out again with the field.
    if (range.inTableCell()) {
        const Ref<const TQTable> table =
            tableAtTextLocation(text_->attributedString(), range.locationBySteppingOutOfInline()->location());
        if (table) {
            table->clearCache(false);
            if (range.cellIndex() < table->cells().size()) table->cells()[range.cellIndex()]->clearCache();
        }
    }
    triggerTextFlow();
}

ObjectRef TQHooterView::inlineAtLocation(const TQDocumentTextRange& location) const {
    return inlineAtTextLocation(text_->attributedString(), location.location());
}

void TQHooterView::registerDocumentEditorClient(TQDocumentEditorClient* client) {
    documentEditorClients_.push_back(client);
}

void TQHooterView::resignDocumentEditorClient(TQDocumentEditorClient* client) {
    // Drops every entry of the client, so one registered twice is gone after a single call.
    std::erase(documentEditorClients_, client);
}

}  // namespace kavrit
