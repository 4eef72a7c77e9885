#pragma once
// The content of one story row or card inside a table cell: type 0 a one-line row (the tag icon,
// the title with its marker bar, a bottom view under it, the block centred), type 1 a card (the
// thumbnail or a fallback picture at 0.4, the title, "Importance:" with the importance badge, the
// comment). It places a content view, a bottom view and, for editable rows, an in-place title
// field made on first request, and answers whether a point hits the title (or only its text). An
// empty title keeps the height of "X". The layout is computed y-up from the bottom-left corner, as
// the rows are specified, and flipped for the widgets. Rows are 32 points high, cards 140. Main
// thread only.

#include "app/services/TQInterfaceImage.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace kavrit {

class TQHooterView;
class TQMarkerType;

class TQStoryElementView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kIndentForCollapsedView = 24;
    static constexpr double kMinWidth = 60;
    static double rowHeightForType(int type) { return type == 1 ? 140 : 32; }

    // Rectangles in y-up view coordinates; absent ones are empty.
    struct Layout {
        QRectF content, thumbnail, title, importanceLine, commentLine, commentText, bottomView, tagIcon;
    };

    explicit TQStoryElementView(QWidget* parent = nullptr);
    ~TQStoryElementView() override;

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    std::uint64_t rowIndex() const { return rowIndex_; }
    void setRowIndex(std::uint64_t row) { rowIndex_ = row; }
    void setTitle(QString title) { title_ = std::move(title); }
    const QString& title() const { return title_; }
    void setTagIcon(QImage icon) { tagIcon_ = std::move(icon); }
    const QImage& tagIcon() const { return tagIcon_; }
    void setMarker(const TQMarkerType* marker) { marker_ = marker; }
    void setThumbnail(QImage thumbnail) { thumbnail_ = std::move(thumbnail); }
    // The name of the interface picture shown without a thumbnail.
    void setThumbnailFallbackImageName(QString name) { fallbackName_ = std::move(name); }
    void setImportance(std::uint64_t importance) { importance_ = importance; }
    void setComment(QString comment) { comment_ = std::move(comment); }
    void setIsSectionHeader(bool on) { sectionHeader_ = on; }
    void setEditable(bool on) { editable_ = on; }
    void setEnabled(bool on) { enabled_ = on; }
    void setIconVerticalOffset(double offset) { iconVerticalOffset_ = offset; }

    QWidget* contentView() const { return contentView_; }
    QWidget* bottomView() const { return bottomView_; }
    // The old view is taken out; the view is not owned beyond being a child.
    void setContentView(QWidget* view);
    void setBottomView(QWidget* view);
    // Made on first request of an editable view; none otherwise.
    TQHooterView* editField();

    double titleFontSize() const { return type_ == 1 ? 14 : 12; }
    // The measured title height ("X" for no title).
    double titleHeight() const;
    Layout viewLayout() const;
    // Whether the point (widget coordinates, y down) lies in the title, or only in its text.
    bool hitTestTitle(QPointF point, bool textOnly) const;
    bool drawSelected() const;
    // The thumbnail frame's opacity: 0.4 whenever a fallback name is set.
    double thumbnailFrameOpacity() const { return fallbackName_.isEmpty() ? 1.0 : 0.4; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF flipped(const QRectF& r) const {
        return QRectF(r.x(), height() - r.y() - r.height(), r.width(), r.height());
    }
    void positionSubviews();
    QFont titleFont() const;

    int type_ = 0;
    std::uint64_t rowIndex_ = 0;
    QString title_, fallbackName_, comment_;
    QImage tagIcon_, thumbnail_;
    const TQMarkerType* marker_ = nullptr;
    std::uint64_t importance_ = 0;
    bool sectionHeader_ = false, editable_ = false, enabled_ = true;
    double iconVerticalOffset_ = 0;
    QPointer<QWidget> contentView_, bottomView_;
    QPointer<TQHooterView> editField_;
};

}  // namespace kavrit
