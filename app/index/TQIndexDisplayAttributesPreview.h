#pragma once
// A sample index generated with the display attributes being edited: the sample of the preview's
// identifier (index/TQIndexPreviewDataBuilder.h) run through TQIndexGenerator in the preview's
// base direction and shown as laid-out text on white. Each setter regenerates only when its value
// changes (the attributes compared by content, the direction by identity); without an identifier
// or attributes nothing is generated. Main thread only.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QScrollArea>
#include <QString>

namespace kavrit {

class TQParagraphDirection;
class TQStaticTextView;

class TQIndexDisplayAttributesPreview final : public QScrollArea {
    Q_OBJECT
public:
    explicit TQIndexDisplayAttributesPreview(QWidget* parent = nullptr);
    ~TQIndexDisplayAttributesPreview() override;

    void setIndexDisplayAttributes(const Ref<const Dictionary>& attributes);
    const Ref<const Dictionary>& indexDisplayAttributes() const { return attributes_; }
    void setPreviewID(const QString& previewID);
    const QString& previewID() const { return previewID_; }
    void setDirection(const TQParagraphDirection* direction);
    const TQParagraphDirection* direction() const { return direction_; }

    void reloadPreview();
    // The text last generated; null before the first.
    const Ref<const AttributedString>& generatedText() const { return generated_; }
    // How many times a sample was generated.
    int generations() const { return generations_; }
    TQStaticTextView& textView() const { return *text_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ref<const Dictionary> attributes_;
    QString previewID_;
    const TQParagraphDirection* direction_ = nullptr;
    Ref<const AttributedString> generated_;
    TQStaticTextView* text_;
    int generations_ = 0;
};

}  // namespace kavrit
