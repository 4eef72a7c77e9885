/*
 * Hands out a text box's text as an editable string and carries edits of that string back into the
 * document. A request finds the text box through the editor and copies its text, and the copy is
 * kept and watched. Each damage report from it becomes one replacement in the editor, while a
 * change notice from the editor discards the copy unless the adapter's own write-back caused it.
 */
#include "document/TQTextBoxEditorAdapter.h"

#include "platform/foundation/ScopeGuard.h"

#include <algorithm>

namespace kavrit {

TQTextBoxEditorAdapter::TQTextBoxEditorAdapter(Ref<const TQDocumentTextRange> textBoxLocation,
                                               TQDocumentEditor* documentEditor)
    : documentEditor_(documentEditor), textBoxLocation_(std::move(textBoxLocation)) {
    if (documentEditor_) documentEditor_->registerDocumentEditorClient(this);
}

TQTextBoxEditorAdapter::~TQTextBoxEditorAdapter() {
    if (documentEditor_) documentEditor_->resignDocumentEditorClient(this);
    dropEditableString();
}

Ref<const TQTextBox> TQTextBoxEditorAdapter::textBox() const {
    if (!documentEditor_ || !textBoxLocation_) return nullptr;
    return refCast<const TQTextBox>(
        documentEditor_->inlineAtLocation(*textBoxLocation_->locationByMakingInline(TQInlineLocationType::TextBox)));
}

TQString* TQTextBoxEditorAdapter::provideStringModelForObject(const Object*) {
    if (!editableString_) {
        const Ref<const TQTextBox> box = textBox();
        if (!box || !box->text()) return nullptr;
        editableString_ = TQString::withTextString(*box->text(), nullptr, false, false);
        editableString_->registerClient(this);
    }
    return editableString_.get();
}

void TQTextBoxEditorAdapter::tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) {
    if (!documentEditor_ || !textBoxLocation_) return;
    const std::uint64_t start = demage.start;
    const std::uint64_t end = std::max(demage.end, start);
    // Length of the damaged range after the edit. Damage from 2 to 5 with delta -1 replaces three
    // old characters with the two now at offset 2.
    const std::int64_t newLength = static_cast<std::int64_t>(end - start) + demage.delta;
    if (newLength < 0 || start + static_cast<std::uint64_t>(newLength) > string.length()) return;
    // The text box's text before the edit, and what the same range holds now.
    const Ref<const TQDocumentTextRange> target =
        textBoxLocation_->locationByMakingInline(TQInlineLocationType::TextBox)
            ->documentTextRangeBySettingFineRange(Range{start, end - start});
    const Ref<AttributedString> text =
        string.attributedSubstringFromRange(Range{start, static_cast<std::uint64_t>(newLength)});
    // Keeps the string alive while the editor's notice comes back here.
    const Ref<TQString> keep(&string);
    // The editor reports the replacement back to this adapter. The raised count keeps that report
    // from dropping the string being edited, and the scope exit lowers it even on an exception.
    ++blockChanges_;
    const ScopeExit unblock([this] { --blockChanges_; });
    documentEditor_->replaceTextInRangeWithAttributedString(*target, *text);
}

void TQTextBoxEditorAdapter::documentEditorChangedInRangeDelta(TQDocumentEditor&, const TQDocumentTextRange&,
                                                               std::int64_t) {
    if (blockChanges_ > 0) return;
    dropEditableString();
}

void TQTextBoxEditorAdapter::dropEditableString() {
    if (!editableString_) return;
    // Unregistered first, because others may still hold the string after this reference goes.
    editableString_->unregisterClient(this);
    editableString_ = nullptr;
}

}  // namespace kavrit
