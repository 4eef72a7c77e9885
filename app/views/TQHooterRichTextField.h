#pragma once
// The rich-text field seen through the narrow interface the panels' fields use: the adapter is
// the field's owner and passes the owner's questions and reports on to a TQRichTextFieldOwner.
// Texts cross it without the field's end-of-text character. Main thread only.

#include "app/views/TQHooterViewOwner.h"
#include "app/views/TQRichTextField.h"

namespace kavrit {

class TQHooterRichTextField final : public TQRichTextField, public TQHooterViewOwner {
public:
    // The field is not owned; the adapter becomes its owner until it goes.
    explicit TQHooterRichTextField(TQHooterView& field);
    ~TQHooterRichTextField() override;
    TQHooterRichTextField(const TQHooterRichTextField&) = delete;
    TQHooterRichTextField& operator=(const TQHooterRichTextField&) = delete;

    TQHooterView& hooterView() const { return field_; }

    // ---- TQRichTextField
    QWidget* widget() override;
    void setOwner(TQRichTextFieldOwner* owner) override { owner_ = owner; }
    void setFieldEnabled(bool enabled) override;
    bool isFieldEnabled() const override;
    void setText(const Ref<const AttributedString>& text) override;
    void applyText(const Ref<const AttributedString>& text) override;
    Ref<const AttributedString> getText() const override;
    void selectAll() override;
    void selectTextRange(Range range, bool scroll) override;
    void setEnclosingFormat(const Ref<const AttributedString>& format, std::uint64_t offset) override;
    double textHeightForWidth(double width) const override;
    void setFlags(const TQRichTextFieldFlags& flags) override;
    TQRichTextFieldFlags flags() const override;

    // ---- TQHooterViewOwner
    void hooterViewAdjustUI(TQHooterView&) override;
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override;
    TQTrackChangesInfoProvider* trackChangesInfoProviderForHooterView(TQHooterView&) override;
    TQRGBColor getHyperlinkColor() override;
    void hooterViewTextDidChange(TQHooterView&) override;
    void hooterViewDidLoseFocus(TQHooterView&) override;
    bool hooterViewDoCommandBySelector(TQHooterView&, TQCommandId command) override;
    bool hooterViewPerformKeyEquivalent(TQHooterView&, const TQKeyEvent& event) override;

private:
    TQHooterView& field_;
    TQRichTextFieldOwner* owner_ = nullptr;
};

}  // namespace kavrit
