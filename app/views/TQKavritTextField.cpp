/*
 * Wraps a rich-text field in a frame with optional buttons at either end, and stands between the
 * field and an outer owner. The constructor makes the wrapper the field's owner, so the field's
 * questions and reports arrive here and go on to the outer owner if one is set. Switching a button
 * on or off, embedding and resizing the frame lead to one placement routine, which creates the
 * buttons it needs and moves the dividers and the scroll area. The partial attributes variant also
 * keeps its clear button's enabled state in step with the text.
 */
#include "app/views/TQKavritTextField.h"

#include "app/controls/TQFlatPopupButton.h"
#include "app/controls/TQInterfaceColors.h"
#include "app/services/TQInterfaceImage.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

namespace kavrit {
namespace {

// Gives a null icon when the image has no representation, so the button simply shows none.
QIcon iconNamed(const QString& name) {
    const TQInterfaceImage image = TQInterfaceImage::named(name);
    const QImage* pixels = image.bestRepresentation(1);
    return pixels ? QIcon(QPixmap::fromImage(*pixels)) : QIcon();
}

// Rounds outward to the smallest whole-pixel rectangle that contains r, so fractional widths never
// cut a part short.
QRect rounded(const QRectF& r) { return r.toAlignedRect(); }

}  // namespace

// Works inward from a one-unit border, with one more unit for each divider. For a 200 by 24 frame
// with both buttons at the default widths, the popup spans x 1 to 17, the auxiliary button 175 to
// 199, and the scroll area keeps 18 to 174.
TQFieldAuxiliaryLayout TQLayOutFieldAuxiliaries(const QRectF& frameBounds, const TQFieldAuxiliaryOptions& options) {
    TQFieldAuxiliaryLayout layout;
    QRectF inner = frameBounds.adjusted(1, 1, -1, -1);
    if (options.popupButton) {
        layout.popupButton = QRectF(inner.x(), inner.y(), options.popupWidth, inner.height());
        inner.setLeft(inner.left() + options.popupWidth + 1);
        layout.leftDivider = layout.popupButton.right();
    }
    if (options.auxiliaryButton) {
        layout.auxiliaryButton = QRectF(inner.right() - options.auxiliaryButtonWidth, inner.y(),
                                        options.auxiliaryButtonWidth, inner.height());
        inner.setRight(inner.right() - options.auxiliaryButtonWidth - 1);
        // Unlike the left divider, this one is a distance from the frame's right edge: 200 - 175 =
        // 25 in the example above.
        layout.rightDivider = frameBounds.right() - layout.auxiliaryButton.x();
    }
    layout.scrollView = inner;
    return layout;
}

TQKavritTextField::TQKavritTextField(TQRichTextField& field) : field_(field) { field_.setOwner(this); }

TQKavritTextField::~TQKavritTextField() {
    // The connected lambda captures this, so it must be cut before the wrapper goes; a surviving
    // frame could otherwise call into a dead object on resize.
    QObject::disconnect(frameResized_);
    field_.setOwner(nullptr);
}

void TQKavritTextField::embed() {
    if (frameView_) return;
    QWidget* fieldWidget = field_.widget();
    QWidget* superview = fieldWidget->parentWidget();
    // Read before setWidget below reparents the field, while the geometry is still in the old
    // parent's coordinates.
    const QRect frame = fieldWidget->geometry();
    frameView_ = new TQKavritFieldFrameView(superview);
    frameView_->setGeometry(frame);
    frameView_->setSizePolicy(fieldWidget->sizePolicy());
    scrollView_ = new QScrollArea(frameView_);
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setWidgetResizable(true);
    scrollView_->setGeometry(frameView_->rect());
    scrollView_->setWidget(fieldWidget);
    frameResized_ = QObject::connect(frameView_, &TQKavritFieldFrameView::resized, frameView_,
                                     [this] { positionAuxilaryElements(); });
    if (!fieldWidget->isHidden()) frameView_->show();
    // Applies button options that were set before embedding, when placement had no frame to work
    // on.
    positionAuxilaryElements();
}

void TQKavritTextField::setHasPopupButton(bool on) {
    if (on == options_.popupButton) return;
    options_.popupButton = on;
    if (!on) {
        delete popupButton_;
        popupButton_ = nullptr;
        // The menu goes with the button, so items added by callers are lost and must be added
        // again after switching it back on.
        insertMenu_.reset();
    }
    positionAuxilaryElements();
}

void TQKavritTextField::setHasAuxiliaryButton(bool on) {
    if (on == options_.auxiliaryButton) return;
    options_.auxiliaryButton = on;
    if (!on) {
        delete auxiliaryButton_;
        auxiliaryButton_ = nullptr;
    }
    positionAuxilaryElements();
}

QMenu* TQKavritTextField::insertMenu() {
    if (!insertMenu_) {
        insertMenu_ = std::make_unique<QMenu>();
        // Because of this item, callers' own entries start at index 1.
        insertMenu_->addAction(QString());  // the pull-down's title item
    }
    return insertMenu_.get();
}

TQFlatPopupButton* TQKavritTextField::popupButton() {
    if (!popupButton_) {
        popupButton_ = new TQFlatPopupButton;
        popupButton_->resize(20, 20);
        popupButton_->setShowsMouseOver(false);
        const QImage* image =
            TQInterfaceImage::named(QStringLiteral("insert_format_element_to_field")).bestRepresentation(1);
        if (image) popupButton_->setImage(*image);
        popupButton_->setPopupMenu(insertMenu());
    }
    return popupButton_;
}

QPushButton* TQKavritTextField::auxiliaryButton() {
    if (!auxiliaryButton_) {
        auxiliaryButton_ = new QPushButton;
        auxiliaryButton_->resize(20, 20);
    }
    return auxiliaryButton_;
}

void TQKavritTextField::positionAuxilaryElements() {
    // Before embed there is nothing to place; the options are kept and take effect when embed
    // calls this.
    if (!frameView_) return;
    const TQFieldAuxiliaryLayout layout = TQLayOutFieldAuxiliaries(QRectF(frameView_->rect()), options_);
    if (options_.popupButton) {
        TQFlatPopupButton* button = popupButton();
        button->setGeometry(rounded(layout.popupButton));
        // Handing the menu over again picks up items added since the last placement, so call this
        // after filling the menu.
        button->setPopupMenu(insertMenu());
        if (button->parentWidget() != frameView_) {
            // Done once per button. Qt does not show a child added to an already visible parent by
            // itself, hence the explicit show.
            button->setParent(frameView_);
            button->show();
        }
    }
    if (options_.auxiliaryButton) {
        QPushButton* button = auxiliaryButton();
        button->setGeometry(rounded(layout.auxiliaryButton));
        if (button->parentWidget() != frameView_) {
            button->setParent(frameView_);
            button->show();
        }
    }
    frameView_->setLeftDividerPosition(layout.leftDivider);
    frameView_->setRightDividerPosition(layout.rightDivider);
    scrollView_->setGeometry(rounded(layout.scrollView));
    frameView_->update();
}

void TQKavritTextField::setEnabled(bool enabled) {
    if (enabled == field_.isFieldEnabled()) return;
    field_.setFieldEnabled(enabled);
    if (frameView_) frameView_->update();
    if (popupButton_) popupButton_->setEnabled(enabled);
    if (auxiliaryButton_) auxiliaryButton_->setEnabled(enabled);
}

const TQStyleEnvironment* TQKavritTextField::styleEnvironmentForField(TQRichTextField& field) {
    // With no outer owner the forwarding methods answer null, false or a default colour, and
    // reports are dropped.
    return owner_ ? owner_->styleEnvironmentForField(field) : nullptr;
}

TQTrackChangesInfoProvider* TQKavritTextField::trackChangesInfoProviderForField(TQRichTextField& field) {
    return owner_ ? owner_->trackChangesInfoProviderForField(field) : nullptr;
}

TQContextColor TQKavritTextField::hyperlinkColor() { return owner_ ? owner_->hyperlinkColor() : TQContextColor{}; }

bool TQKavritTextField::fieldDoCommandBySelector(TQRichTextField& field, TQCommandId command) {
    return owner_ && owner_->fieldDoCommandBySelector(field, command);
}

bool TQKavritTextField::fieldPerformKeyEquivalent(TQRichTextField& field, const QKeyEvent& event) {
    return owner_ && owner_->fieldPerformKeyEquivalent(field, event);
}

void TQKavritTextField::fieldTextDidChange(TQRichTextField& field) {
    if (owner_) owner_->fieldTextDidChange(field);
}

void TQKavritTextField::fieldDidLoseFocus(TQRichTextField& field) {
    if (owner_) owner_->fieldDidLoseFocus(field);
}

void TQKavritTextField::fieldAdjustUI(TQRichTextField& field) {
    if (owner_) owner_->fieldAdjustUI(field);
}

TQKavritPartialAttributesTextField::TQKavritPartialAttributesTextField(TQRichTextField& field)
    : TQKavritTextField(field) {
    field.setFlags(defaultFlags());
}

TQRichTextFieldFlags TQKavritPartialAttributesTextField::defaultFlags() {
    return {.allowEditingCharacterAttributes = true,
            .partialCharacterAttributes = true,
            .allowEditingParagraphAttributes = false,
            .allowNormalInlines = false,
            .allowCustomInlines = false,
            .allowMultipleParagraphs = false,
            .tabMovesToNextField = true,
            .enableMarkings = false,
            .singleLine = true};
}

void TQKavritPartialAttributesTextField::awake() {
    embed();
    // After embed the frame exists, so this call already creates and places the button that is set
    // up below.
    setHasAuxiliaryButton(true);
    QPushButton* button = auxiliaryButton();
    button->setFlat(true);
    button->setIcon(iconNamed(QStringLiteral("text_field_remove_formatting")));
    QObject::connect(button, &QPushButton::clicked, button, [this] { clearFormattingButtonAction(); });
    adjustAuxiliaryButton();
}

void TQKavritPartialAttributesTextField::setText(const Ref<const AttributedString>& text) {
    TQKavritTextField::setText(text);
    adjustAuxiliaryButton();
}

void TQKavritPartialAttributesTextField::fieldTextDidChange(TQRichTextField& field) {
    // The button is brought up to date first, so the outer owner is told when the wrapper already
    // matches the text.
    adjustAuxiliaryButton();
    TQKavritTextField::fieldTextDidChange(field);
}

bool TQKavritPartialAttributesTextField::carriesFormatting(const AttributedString& text) {
    if (text.length() == 0) return false;
    AttributedString stripped(text);
    // Works on a copy, so the spelling marks in the field's own text stay.
    stripped.removeAttributeRange(kCharacterSpellingKey, Range{0, stripped.length()});
    Range first;
    const AttributedString::Attributes attributes = stripped.attributesAtIndex(0, &first);
    // A first run that ends early means that a differing run follows. With two plain characters
    // and two bold ones, the first run is empty but ends at 2, short of 4, so the text counts as
    // formatted.
    return (attributes && !attributes->isEmpty()) || first.location + first.length < stripped.length();
}

void TQKavritPartialAttributesTextField::adjustAuxiliaryButton() {
    if (!hasAuxiliaryButton()) return;
    const Ref<const AttributedString> text = field().getText();
    auxiliaryButton()->setEnabled(text && carriesFormatting(*text));
}

void TQKavritPartialAttributesTextField::clearFormattingButtonAction() {
    const Ref<const AttributedString> text = field().getText();
    // Only the characters are carried over into a new string without attributes; a null text
    // becomes an empty one.
    field().applyText(makeRef<AttributedString>(text ? text->string() : QString()));
    adjustAuxiliaryButton();
}

}  // namespace kavrit
