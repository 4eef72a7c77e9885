// The direction and alignment buttons of the document toolbar.

#include "app/palettes/TQParagraphToolbarController.h"

#include "app/services/TQInterfaceImage.h"
#include "app/views/TQParagraphUIOwner.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>

namespace kavrit {

namespace {

const char* const kImageNameProperty = "tqImageName";

QString toolbarText(const char* text) { return QCoreApplication::translate("TQParagraphToolbarController", text); }

// The resolved direction of the attributes: the override, else the paragraph style's. To be
// replaced by the shared function of TQResolvedParagraphDirection.h.
bool resolvedDirectionIsRTL(const Dictionary& attributes) {
    const ObjectRef value = resolveParagraphAttribute(attributes, xml_direction);
    const auto* direction = dynamic_cast<const TQParagraphDirection*>(value.get());
    return direction && direction->isRTL();
}

std::int32_t resolvedAlignment(const Dictionary& attributes) {
    const ObjectRef value = resolveParagraphAttribute(attributes, xml_alignment);
    const auto* alignment = dynamic_cast<const TQParagraphAlignment*>(value.get());
    return alignment ? alignment->value() : 0;
}

void setButtonImage(QToolButton* button, const QString& name) {
    if (!button || button->property(kImageNameProperty).toString() == name) return;
    button->setProperty(kImageNameProperty, name);
    const TQInterfaceImage image = TQInterfaceImage::named(name);
    if (const QImage* pixels = image.bestRepresentation(button->devicePixelRatioF()))
        button->setIcon(QIcon(QPixmap::fromImage(*pixels)));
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
    direction_ = makeButton(QStringLiteral("direction"), toolbarText("Direction"), toolbarText("Paragraph direction"));
    QObject::connect(direction_, &QToolButton::clicked, direction_, [this] { direction(); });
    setButtonImage(direction_, QStringLiteral("button_direction_ltr_n"));
    const std::array<std::pair<const char*, const char*>, 4> alignments = {
        {{"alignLeft", "Left"}, {"alignCenter", "Center"}, {"alignRight", "Right"}, {"alignJustify", "Justify"}}};
    for (std::size_t i = 0; i < align_.size(); ++i) {
        QToolButton* button = makeButton(QString::fromLatin1(alignments[i].first), toolbarText(alignments[i].second),
                                         toolbarText(alignments[i].second));
        button->setCheckable(true);
        // The state follows the paragraph, not the click.
        QObject::connect(button, &QToolButton::clicked, button, [this, i] {
            sendAlignmentToEditor(std::int32_t(i));
            adjust();
        });
        align_[i] = button;
    }
    setButtonImage(align_[3], QStringLiteral("button_align_block_ltr_n"));
}

TQParagraphToolbarController::~TQParagraphToolbarController() {
    for (QToolButton* button :
         {direction_.data(), align_[0].data(), align_[1].data(), align_[2].data(), align_[3].data()})
        if (button && !button->parentWidget()) delete button;
}

QString TQParagraphToolbarController::imageNameOfButton(const QToolButton* button) {
    return button ? button->property(kImageNameProperty).toString() : QString();
}

void TQParagraphToolbarController::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    adjust();
}

void TQParagraphToolbarController::adjust() {
    TQParagraphAttributesUIClient* editor = owner_ ? owner_->getParagraphAttributesEditor() : nullptr;
    const AttributedString::Attributes attributes = editor ? editor->paragraphAttributes() : nullptr;
    const bool enabled = attributes && enabled_;
    for (QToolButton* button :
         {direction_.data(), align_[0].data(), align_[1].data(), align_[2].data(), align_[3].data()})
        if (button) button->setEnabled(enabled);
    if (!attributes) return;
    const bool rtl = resolvedDirectionIsRTL(*attributes);
    setButtonImage(direction_,
                   rtl ? QStringLiteral("button_direction_rtl_n") : QStringLiteral("button_direction_ltr_n"));
    setButtonImage(align_[3],
                   rtl ? QStringLiteral("button_align_block_rtl_n") : QStringLiteral("button_align_block_ltr_n"));
    const std::int32_t alignment = resolvedAlignment(*attributes);
    if (alignment < 0 || alignment > 3) return;
    // Start and end trade places in a right-to-left paragraph.
    const std::int32_t lit = rtl && (alignment == 0 || alignment == 2) ? 2 - alignment : alignment;
    for (std::size_t i = 0; i < align_.size(); ++i)
        if (align_[i]) align_[i]->setChecked(std::int32_t(i) == lit);
}

void TQParagraphToolbarController::direction() {
    TQParagraphAttributesUIClient* editor = owner_ ? owner_->getParagraphAttributesEditor() : nullptr;
    const AttributedString::Attributes attributes = editor ? editor->paragraphAttributes() : nullptr;
    if (!attributes) return;
    editor->setCurrentParagraphAttribute(xml_direction, ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(
                                                            !resolvedDirectionIsRTL(*attributes))));
}

void TQParagraphToolbarController::sendAlignmentToEditor(std::int32_t alignment) {
    TQParagraphAttributesUIClient* editor = owner_ ? owner_->getParagraphAttributesEditor() : nullptr;
    const AttributedString::Attributes attributes = editor ? editor->paragraphAttributes() : nullptr;
    if (!attributes) return;
    if (resolvedDirectionIsRTL(*attributes) && (alignment == 0 || alignment == 2)) alignment = 2 - alignment;
    editor->setCurrentParagraphAttribute(xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(alignment)));
}

}  // namespace kavrit
