#pragma once
// The row of one tag definition in the preferences' tag list, or of a heading ("Default Tags",
// "Custom Tags"): the picture well, the value field and, for user definitions, the delete button;
// a heading shows only its text. Built-in definitions are shown read-only. Ending an edit of the
// value stores the text in lower case and saves, unless the text is empty, and shows the stored
// value again; an image file dropped on the well becomes the picture and is saved with the
// field's value. Rows are 26 points high. Main thread only.

#include "app/lists/TQTagInfo.h"

#include "app/services/TQView.h"

#include <QPointer>

class QLabel;
class QLineEdit;

namespace kavrit {

class TQRolloverImageButton;
class TQSimpleImageView;

class TQTagInfoCellView final : public TQView {
    Q_OBJECT
public:
    static constexpr double kCellHeight = 26;

    struct Layout {
        QRectF heading, image, valueField, deleteButton;
    };

    // A definition's row.
    explicit TQTagInfoCellView(TQTagInfoRef info, QWidget* parent = nullptr);
    // A heading's row.
    explicit TQTagInfoCellView(const QString& heading, QWidget* parent = nullptr);

    bool isHeading() const { return !info_; }
    const TQTagInfoRef& tagInfo() const { return info_; }
    QLineEdit* tagValueField() const { return valueField_; }
    TQSimpleImageView* tagImageView() const { return imageView_; }
    TQRolloverImageButton* deleteTagButton() const { return deleteButton_; }

    Layout viewLayout() const;
    // The field and well show the definition again.
    void adjust();
    // User definitions: the value field takes the focus with its text selected.
    void startEditing();

    bool isFlipped() const override { return true; }
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setup();
    void valueEditingEnded();
    void imageDropped();

    TQTagInfoRef info_;
    QString heading_;
    QLabel* headingLabel_ = nullptr;
    QLineEdit* valueField_ = nullptr;
    TQSimpleImageView* imageView_ = nullptr;
    TQRolloverImageButton* deleteButton_ = nullptr;
};

}  // namespace kavrit
