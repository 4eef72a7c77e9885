/*
 * Lets tests drive code that talks to a TQRichTextField without a real editor behind it. Calls
 * from the code under test are stored in public members for the test to read, while type() plays
 * the user and is the one path that notifies the owner.
 */
#pragma once
// A rich-text field that keeps its text and an undo history of applied texts, and reports what
// was asked of it.
#include "app/views/TQRichTextField.h"

#include <QLineEdit>

#include <vector>

namespace kavrit::fieldtest {

class FakeRichTextField final : public TQRichTextField {
public:
    // The text starts empty but not null, so selectAll can ask for its length at once.
    FakeRichTextField() : text_(makeRef<AttributedString>(QString())) {}

    QWidget* widget() override { return &widget_; }
    void setOwner(TQRichTextFieldOwner* owner) override { owner_ = owner; }
    TQRichTextFieldOwner* owner() const { return owner_; }
    void setFieldEnabled(bool enabled) override { enabled_ = enabled; }
    bool isFieldEnabled() const override { return enabled_; }
    // Setting starts afresh: earlier undo steps are dropped and the replaced text is not kept.
    void setText(const Ref<const AttributedString>& text) override {
        text_ = text;
        undoSteps.clear();
    }
    // The old text is saved before it is overwritten. Setting A, then applying B and C, leaves A
    // and B in undoSteps.
    void applyText(const Ref<const AttributedString>& text) override {
        undoSteps.push_back(text_);
        text_ = text;
    }
    Ref<const AttributedString> getText() const override { return text_; }
    void selectAll() override { selection = Range{0, text_->length()}; }
    void selectTextRange(Range range, bool scroll) override {
        selection = range;
        scrolled = scroll;
    }
    void setEnclosingFormat(const Ref<const AttributedString>& format, std::uint64_t offset) override {
        enclosingFormat = format;
        enclosingOffset = offset;
    }
    // The width is ignored; a test sets textHeight to choose the answer.
    double textHeightForWidth(double) const override { return textHeight; }
    void setFlags(const TQRichTextFieldFlags& flags) override { flags_ = flags; }
    TQRichTextFieldFlags flags() const override { return flags_; }

    // A user's edit: the text changes and the owner hears of it.
    void type(const Ref<const AttributedString>& text) {
        // The text changes first, so an owner calling getText from the callback sees the new one.
        text_ = text;
        if (owner_) owner_->fieldTextDidChange(*this);
    }

    QLineEdit widget_;
    std::vector<Ref<const AttributedString>> undoSteps;
    Range selection{kNotFound, 0};
    bool scrolled = false;
    Ref<const AttributedString> enclosingFormat;
    std::uint64_t enclosingOffset = 0;
    double textHeight = 20;

private:
    TQRichTextFieldOwner* owner_ = nullptr;
    bool enabled_ = true;
    Ref<const AttributedString> text_;
    TQRichTextFieldFlags flags_;
};

}  // namespace kavrit::fieldtest
