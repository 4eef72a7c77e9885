/*
 * Generates a sample index with the display attributes being edited and shows it as text in a
 * scroll area. The setters store their input and end in reloadPreview(), which builds the sample
 * data, runs the generator and hands the string to the text view. Until both an identifier and
 * non-empty attributes are present nothing is generated, so the setters may come in any order.
 */
#include "app/index/TQIndexDisplayAttributesPreview.h"

#include "index/TQIndexGenerator.h"
#include "index/TQIndexPreviewDataBuilder.h"

#include "app/controls/TQStaticTextView.h"

#include "model/vocabulary/TQParagraphEnums.h"

#include <QPalette>

namespace kavrit {

TQIndexDisplayAttributesPreview::TQIndexDisplayAttributesPreview(QWidget* parent)
    : QScrollArea(parent), text_(new TQStaticTextView) {
    // The scroll area leaves the text's size alone, and setWidget() makes it the text's owner.
    setWidgetResizable(false);
    setWidget(text_);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    viewport()->setAutoFillBackground(true);
    text_->setAutoFillBackground(true);
    text_->setPalette(white);
    setMinimumSize(220, 160);
}

TQIndexDisplayAttributesPreview::~TQIndexDisplayAttributesPreview() = default;

void TQIndexDisplayAttributesPreview::setIndexDisplayAttributes(const Ref<const Dictionary>& attributes) {
    const bool same =
        attributes_.get() == attributes.get() || (attributes_ && attributes && attributes_->isEqual(*attributes));
    if (same) return;
    // The copy keeps later edits of the caller's dictionary out of attributes_. A shared
    // dictionary would equal itself after an edit and the reload would be skipped.
    attributes_ = attributes ? makeRef<Dictionary>(*attributes) : Ref<Dictionary>();
    reloadPreview();
}

void TQIndexDisplayAttributesPreview::setPreviewID(const QString& previewID) {
    if (previewID == previewID_) return;
    previewID_ = previewID;
    reloadPreview();
}

void TQIndexDisplayAttributesPreview::setDirection(const TQParagraphDirection* direction) {
    if (direction == direction_) return;
    direction_ = direction;
    reloadPreview();
}

void TQIndexDisplayAttributesPreview::reloadPreview() {
    // On an early return the text shown, generated_ and the count stay as they were, also after
    // the attributes became null.
    if (previewID_.isEmpty() || !attributes_ || attributes_->isEmpty()) return;
    const std::optional<TQIndexPreviewData> data =
        TQIndexPreviewDataWithData(TQIndexPreviewSampleData(previewID_), attributes_);
    if (!data) return;
    TQIndexGenerator generator(data->index, data->locatorsMap,
                               direction_ ? direction_ : TQParagraphDirection::leftToRight());
    generated_ = generator.generateIndex();
    ++generations_;
    text_->adjustFrame();
    text_->setKavritAttributedString(generated_);
}

void TQIndexDisplayAttributesPreview::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The text is laid out in the view's width.
    if (text_->width() != viewport()->width()) {
        text_->adjustFrame();
        text_->flowText();
    }
}

}  // namespace kavrit
