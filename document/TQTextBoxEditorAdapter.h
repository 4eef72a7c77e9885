#pragma once
// The string model of one text box while it is edited: an editable TQString over a copy of the
// text box's text, whose every change is written back into the document through the document
// editor (which replaces the text inside the text box with undo). A change of the text box from
// elsewhere (an undo) drops the editable string; the next request builds it from the current text.

#include "model/strings/TQDocumentEditor.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"

#include "model/content/TQTextBox.h"

#include <cstdint>

namespace kavrit {

class TQTextBoxEditorAdapter final : public Object,
                                     public TQStringModelProvider,
                                     public TQStringClient,
                                     public TQDocumentEditorClient {
public:
    // Registers with the editor, which must outlive the adapter (not retained).
    TQTextBoxEditorAdapter(Ref<const TQDocumentTextRange> textBoxLocation, TQDocumentEditor* documentEditor);
    ~TQTextBoxEditorAdapter() override;
    TQTextBoxEditorAdapter(const TQTextBoxEditorAdapter&) = delete;
    TQTextBoxEditorAdapter& operator=(const TQTextBoxEditorAdapter&) = delete;

    const Ref<const TQDocumentTextRange>& textBoxLocation() const { return textBoxLocation_; }
    void setTextBoxLocation(Ref<const TQDocumentTextRange> location) { textBoxLocation_ = std::move(location); }
    // The text box at the location; null when the editor has none there.
    Ref<const TQTextBox> textBox() const;

    // The editable string (the argument is not used), made on first use; null when the location
    // holds no text box.
    TQString* provideStringModelForObject(const Object* object) override;
    TQString* textWrapper() { return provideStringModelForObject(nullptr); }

    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;
    void tqStringClientflushChangesWithoutUndo(TQString&) override {}
    void documentEditorChangedInRangeDelta(TQDocumentEditor& editor, const TQDocumentTextRange& range,
                                           std::int64_t delta) override;

private:
    void dropEditableString();

    TQDocumentEditor* documentEditor_;  // not retained
    Ref<const TQDocumentTextRange> textBoxLocation_;
    Ref<TQString> editableString_;
    std::uint32_t blockChanges_ = 0;
};

}  // namespace kavrit
