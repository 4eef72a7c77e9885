// The direction and alignment buttons of the document toolbar.

#include "app/palettes/TQParagraphToolbarController.h"

#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQResolvedParagraphDirection.h"

#include "app/services/TQInterfaceIcon.h"
#include "app/services/TQInterfaceImage.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QIcon>
#include <QPixmap>

namespace kavrit {

namespace {

// The result is the stored value (0 start, 1 center, 2 end, 3 justify), not a button index, so it
// has to pass through alignmentButtonForValue together with the direction before it can light a
// button. A missing attribute, or one of another type, counts as 0, the start alignment.
std::int32_t resolvedAlignment(const Dictionary& attributes) {
    const ObjectRef value = resolveParagraphAttribute(attributes, xml_alignment);
    const auto* alignment = dynamic_cast<const TQParagraphAlignment*>(value.get());
    return alignment ? alignment->value() : 0;
}

// The buttons are held in QPointers, which turn null once a button is destroyed, so callers may
// pass them on unchecked.
void setButtonImage(QToolButton* button, const QString& name) {
    if (button) TQSetButtonImages(*button, name);
}

QToolButton* makeButton(const QString& objectName, const QString& text, const QString& toolTip) {
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

TQParagraphToolbarController::TQParagraphToolbarController() {
    direction_ =
        makeButton(QStringLiteral("direction"), PalettesTr::tr("Direction"), PalettesTr::tr("Paragraph direction"));
    QObject::connect(direction_, &QToolButton::clicked, direction_, [this] { direction(); });
    setButtonImage(direction_, QStringLiteral("button_direction_ltr_n"));
    // The order is that of TQAlignmentButton: the index i in the loop below is both the place in
    // align_ and the number sent to the editor. The texts are only marked for translation here and
    // translated when each button is made.
    const std::array<std::pair<const char*, const char*>, 4> alignments = {
        {{"alignLeft", QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Left")},
         {"alignCenter", QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Center")},
         {"alignRight", QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Right")},
         {"alignJustify", QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Justify")}}};
    for (std::size_t i = 0; i < align_.size(); ++i) {
        QToolButton* button = makeButton(QString::fromLatin1(alignments[i].first), PalettesTr::tr(alignments[i].second),
                                         PalettesTr::tr(alignments[i].second));
        button->setCheckable(true);
        // The state follows the paragraph, not the click.
        QObject::connect(button, &QToolButton::clicked, button, [this, i] {
            // A checkable button has already flipped its own checked state when clicked arrives.
            // Pressing the lit left button would thus leave it unlit, although the paragraph is
            // still aligned left; adjust sets the checks again from the attributes.
            sendAlignmentToEditor(std::int32_t(i));
            adjust();
        });
        align_[i] = button;
    }
    setButtonImage(align_[3], QStringLiteral("button_align_block_ltr_n"));
}

// Deletes just the buttons that no parent has taken; a button in a toolbar belongs to its parent,
// and one already destroyed reads as null here.
TQParagraphToolbarController::~TQParagraphToolbarController() {
    for (QToolButton* button :
         {direction_.data(), align_[0].data(), align_[1].data(), align_[2].data(), align_[3].data()})
        if (button && !button->parentWidget()) delete button;
}

QString TQParagraphToolbarController::imageNameOfButton(const QToolButton* button) {
    return button ? TQButtonImageName(*button) : QString();
}

void TQParagraphToolbarController::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    adjust();
}

void TQParagraphToolbarController::adjust() {
    TQParagraphAttributesUIClient* editor = owner_ ? owner_->getParagraphAttributesEditor() : nullptr;
    const AttributedString::Attributes attributes = editor ? editor->paragraphAttributes() : nullptr;
    // The buttons work only when the controller is switched on and an editor supplies attributes;
    // a missing owner or a missing editor also ends up as null attributes.
    const bool enabled = attributes && enabled_;
    for (QToolButton* button :
         {direction_.data(), align_[0].data(), align_[1].data(), align_[2].data(), align_[3].data()})
        if (button) button->setEnabled(enabled);
    // Without attributes the images and checks stay as last shown, on disabled buttons. When the
    // controller is merely switched off, they still follow the paragraph.
    if (!attributes) return;
    const std::int32_t direction = resolvedParagraphDirection(attributes.get());
    const bool rtl = direction == 1;
    setButtonImage(direction_,
                   rtl ? QStringLiteral("button_direction_rtl_n") : QStringLiteral("button_direction_ltr_n"));
    setButtonImage(align_[3],
                   rtl ? QStringLiteral("button_align_block_rtl_n") : QStringLiteral("button_align_block_ltr_n"));
    // In a right-to-left paragraph a stored 2 (end) becomes 0 and lights the left button, while 1
    // and 3 pass unchanged.
    const std::optional<TQAlignmentButton> lit = alignmentButtonForValue(resolvedAlignment(*attributes), direction);
    if (!lit) return;
    // Each button is set explicitly, so the previously lit one goes out. setChecked does not emit
    // clicked, so this sends nothing back to the editor.
    for (std::size_t i = 0; i < align_.size(); ++i)
        if (align_[i]) align_[i]->setChecked(std::int32_t(i) == std::int32_t(*lit));
}

// Sends the opposite of the resolved direction. A paragraph without any direction resolves to 0
// and so becomes right to left; one that is right to left through its style receives a
// left-to-right attribute of its own.
void TQParagraphToolbarController::direction() {
    TQParagraphAttributesUIClient* editor = owner_ ? owner_->getParagraphAttributesEditor() : nullptr;
    const AttributedString::Attributes attributes = editor ? editor->paragraphAttributes() : nullptr;
    if (!attributes) return;
    editor->setCurrentParagraphAttribute(
        xml_direction, ObjectRef(toggledParagraphDirection(resolvedParagraphDirection(attributes.get()))));
}

// The parameter is a button index, which is mirrored into an alignment value. The right button (2)
// sends 2, the end, in a left-to-right paragraph, but 0, the start, in a right-to-left one.
// Nothing is sent without attributes.
void TQParagraphToolbarController::sendAlignmentToEditor(std::int32_t alignment) {
    TQParagraphAttributesUIClient* editor = owner_ ? owner_->getParagraphAttributesEditor() : nullptr;
    const AttributedString::Attributes attributes = editor ? editor->paragraphAttributes() : nullptr;
    if (!attributes) return;
    editor->setCurrentParagraphAttribute(xml_alignment,
                                         ObjectRef(alignmentForButton(static_cast<TQAlignmentButton>(alignment),
                                                                      resolvedParagraphDirection(attributes.get()))));
}

}  // namespace kavrit
