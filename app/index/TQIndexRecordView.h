#pragma once
// One index record as a row of the index lists: a 16-point icon at the left, the name on one line
// cut at its end (in italics for an alias), the record's marker as a 2-point bar under the whole
// measured name. A disabled row (the picker's source record) draws its name light grey, selected
// or not. Editable rows make a one-line field over the name on request. The layout is y-up from the
// bottom-left corner and flipped for the widgets. Rows are 32 points high. Main thread only.
//
// The record icon: the picture of the first of the record's tags, in the set's order, that the tag
// manager has one for; otherwise the interface picture "index_default_record_icon".

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <cstdint>

namespace kavrit {

class TQHooterView;
class TQIndexRecord;
class TQMarkerType;

inline const QString TQIndexRecordDefaultRecordIconName = QStringLiteral("index_default_record_icon");
QImage TQIndexRecordIcon(const TQIndexRecord& record);

class TQIndexRecordView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRowHeightForCollapsedView = 32;
    static constexpr double kIndentForCollapsedView = 24;
    static constexpr double kMinWidth = 60;

    explicit TQIndexRecordView(QWidget* parent = nullptr);
    ~TQIndexRecordView() override;

    std::uint64_t rowIndex() const { return rowIndex_; }
    void setRowIndex(std::uint64_t row) { rowIndex_ = row; }
    const QString& title() const { return title_; }
    void setTitle(QString title);
    void setIsAlias(bool alias);
    void setTagIcon(QImage icon);
    const QImage& tagIcon() const { return tagIcon_; }
    void setMarker(const TQMarkerType* marker);
    void setEditable(bool editable) { editable_ = editable; }
    bool isRowEnabled() const { return enabled_; }
    void setRowEnabled(bool enabled);
    // 0 centres the icon; otherwise its centre lies that far below the top edge.
    void setIconVerticalOffset(double offset) { iconVerticalOffset_ = offset; }
    QWidget* contentView() const { return contentView_; }
    void setContentView(QWidget* view);
    // Made on first request of an editable view; none otherwise.
    TQHooterView* editField();

    // y-up rectangles in the view's bounds.
    QRectF iconRect() const;
    QRectF titleRect() const;
    QRectF contentRect() const;
    QRectF editFieldRect() const;
    // The whole title area, in widget coordinates (y down).
    bool hitTestTitle(QPointF point) const;
    // Selected, focused and of cell type 0.
    bool drawSelected() const;
    QFont nameFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF flipped(const QRectF& r) const { return {r.x(), height() - r.y() - r.height(), r.width(), r.height()}; }
    void positionSubviews();

    std::uint64_t rowIndex_ = 0;
    QString title_;
    bool isAlias_ = false;
    QImage tagIcon_;
    const TQMarkerType* marker_ = nullptr;
    bool editable_ = false;
    bool enabled_ = true;
    double iconVerticalOffset_ = 0;
    QPointer<QWidget> contentView_;
    QPointer<TQHooterView> editField_;
};

}  // namespace kavrit
