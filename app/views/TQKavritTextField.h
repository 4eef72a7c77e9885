#pragma once
// The single rich-text field of the panels: a rich-text field embedded once in a frame view that
// holds a scroll area with the field, an optional insert button (a flat popup button with a menu
// the owner fills) at its left and an optional auxiliary button at its right. The partial
// attributes field is one line with character formatting only; its auxiliary button clears all
// formatting as one undoable edit and is enabled only while some run carries an attribute other
// than the spelling mark. The field widget itself is the rich-text field's (TQRichTextField.h).
// Main thread only.
#include "app/views/TQKavritFieldFrameView.h"
#include "app/views/TQRichTextField.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QMenu;
class QPushButton;
class QScrollArea;

namespace kavrit {

class TQFlatPopupButton;

struct TQFieldAuxiliaryOptions {
    bool popupButton = false;
    double popupWidth = 16;
    bool auxiliaryButton = false;
    double auxiliaryButtonWidth = 24;
};

// Where the parts of a frame go (frame coordinates); an absent button gets an empty rectangle and
// its divider 0.
struct TQFieldAuxiliaryLayout {
    QRectF popupButton;
    QRectF auxiliaryButton;
    QRectF scrollView;
    double leftDivider = 0;
    double rightDivider = 0;
};
TQFieldAuxiliaryLayout TQLayOutFieldAuxiliaries(const QRectF& frameBounds, const TQFieldAuxiliaryOptions& options);

class TQKavritTextField : public TQRichTextFieldOwner {
public:
    // The field is not owned; its widget is reparented into the frame by embed.
    explicit TQKavritTextField(TQRichTextField& field);
    ~TQKavritTextField() override;

    TQRichTextField& field() const { return field_; }
    // The owner's questions and reports pass on to it (not retained).
    void setOwner(TQRichTextFieldOwner* owner) { owner_ = owner; }
    // Once: the frame takes the field widget's place, geometry and size policy in its parent.
    void embed();
    TQKavritFieldFrameView* frameView() const { return frameView_; }
    QScrollArea* scrollView() const { return scrollView_; }

    void setHasPopupButton(bool on);
    void setHasAuxiliaryButton(bool on);
    bool hasPopupButton() const { return options_.popupButton; }
    bool hasAuxiliaryButton() const { return options_.auxiliaryButton; }
    // Made on first use.
    TQFlatPopupButton* popupButton();
    QPushButton* auxiliaryButton();
    // The menu callers fill; the button is given a copy whenever the buttons are placed.
    QMenu* insertMenu();
    void positionAuxilaryElements();
    void setEnabled(bool enabled);

    virtual void setText(const Ref<const AttributedString>& text) { field_.setText(text); }

    // ---- TQRichTextFieldOwner
    const TQStyleEnvironment* styleEnvironmentForField(TQRichTextField& field) override;
    TQTrackChangesInfoProvider* trackChangesInfoProviderForField(TQRichTextField& field) override;
    TQContextColor hyperlinkColor() override;
    bool fieldDoCommandBySelector(TQRichTextField& field, TQCommandId command) override;
    bool fieldPerformKeyEquivalent(TQRichTextField& field, const QKeyEvent& event) override;
    void fieldTextDidChange(TQRichTextField& field) override;
    void fieldDidLoseFocus(TQRichTextField& field) override;
    void fieldAdjustUI(TQRichTextField& field) override;

private:
    TQRichTextField& field_;
    TQRichTextFieldOwner* owner_ = nullptr;
    TQKavritFieldFrameView* frameView_ = nullptr;
    // The frame outlives this when its parent keeps it.
    QMetaObject::Connection frameResized_;
    QScrollArea* scrollView_ = nullptr;
    TQFieldAuxiliaryOptions options_;
    TQFlatPopupButton* popupButton_ = nullptr;
    QPushButton* auxiliaryButton_ = nullptr;
    std::unique_ptr<QMenu> insertMenu_;
};

class TQKavritPartialAttributesTextField final : public TQKavritTextField {
public:
    // Sets the field's flags: partial character attributes only, one line, Tab to the next field.
    explicit TQKavritPartialAttributesTextField(TQRichTextField& field);

    static TQRichTextFieldFlags defaultFlags();
    // Embeds and shows the clear-formatting button.
    void awake();
    void setText(const Ref<const AttributedString>& text) override;
    void fieldTextDidChange(TQRichTextField& field) override;
    // Whether some run of the text carries an attribute other than the spelling mark.
    static bool carriesFormatting(const AttributedString& text);
    void adjustAuxiliaryButton();
    void clearFormattingButtonAction();
};

}  // namespace kavrit
