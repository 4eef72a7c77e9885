#pragma once
// What the fields and the title editing of the panes use of the embeddable rich-text field: its
// widget, text (set without an undo step, or applied as one), selection, enclosing format, the
// height its text needs, its editing flags, and its owner's questions and reports. The rich-text
// field answers it; tests answer it with small fakes. Main thread only.
#include "editing/TQCommandIds.h"

#include "platform/foundation/AttributedString.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QString>

#include <cstdint>

class QKeyEvent;
class QWidget;

namespace kavrit {

class TQRichTextField;
class TQStyleEnvironment;
class TQTrackChangesInfoProvider;

// What the field may hold and how Tab and Return behave.
struct TQRichTextFieldFlags {
    bool allowEditingCharacterAttributes = true;
    bool partialCharacterAttributes = false;
    bool allowEditingParagraphAttributes = true;
    bool allowNormalInlines = true;
    bool allowCustomInlines = true;
    bool allowMultipleParagraphs = true;
    bool tabMovesToNextField = false;
    bool enableMarkings = true;
    bool singleLine = false;
    friend bool operator==(const TQRichTextFieldFlags&, const TQRichTextFieldFlags&) = default;
};

// The owner of a field (not retained by it); every question has a neutral answer.
class TQRichTextFieldOwner {
public:
    virtual ~TQRichTextFieldOwner() = default;
    virtual const TQStyleEnvironment* styleEnvironmentForField(TQRichTextField&) { return nullptr; }
    virtual TQTrackChangesInfoProvider* trackChangesInfoProviderForField(TQRichTextField&) { return nullptr; }
    virtual TQContextColor hyperlinkColor() { return {}; }
    // Whether the owner handled the command (a selector name) or the key; else the field does.
    virtual bool fieldDoCommandBySelector(TQRichTextField&, TQCommandId) { return false; }
    virtual bool fieldPerformKeyEquivalent(TQRichTextField&, const QKeyEvent&) { return false; }
    virtual void fieldTextDidChange(TQRichTextField&) {}
    virtual void fieldDidLoseFocus(TQRichTextField&) {}
    virtual void fieldAdjustUI(TQRichTextField&) {}
};

class TQRichTextField {
public:
    virtual ~TQRichTextField() = default;

    virtual QWidget* widget() = 0;
    // Null detaches the owner.
    virtual void setOwner(TQRichTextFieldOwner* owner) = 0;
    virtual void setFieldEnabled(bool enabled) = 0;
    virtual bool isFieldEnabled() const = 0;
    // Replaces the text without an undo step (the undo history starts again).
    virtual void setText(const Ref<const AttributedString>& text) = 0;
    // Replaces the text as one undoable edit.
    virtual void applyText(const Ref<const AttributedString>& text) = 0;
    // The text without the attributes its flags do not allow.
    virtual Ref<const AttributedString> getText() const = 0;
    virtual void selectAll() = 0;
    // Selects the range of the text (a caret when empty), scrolled into view when asked.
    virtual void selectTextRange(Range range, bool scroll) = 0;
    // A fixed text around the editable part, which starts at the offset.
    virtual void setEnclosingFormat(const Ref<const AttributedString>& format, std::uint64_t offset) = 0;
    virtual double textHeightForWidth(double width) const = 0;
    virtual void setFlags(const TQRichTextFieldFlags& flags) = 0;
    virtual TQRichTextFieldFlags flags() const = 0;
};

}  // namespace kavrit
