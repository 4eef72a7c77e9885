#pragma once
// One row of a cross-reference target list: the type icon, the title underlined by a bar in its
// marker's colour (none for no marker; a long title is cut at its end, the bar keeps the whole
// title's width), and the tag icon when there is one. Drawn selected (white) when its cell is
// selected, focused and a plain row. Rows are 20 points high. Main thread only.

#include <QImage>
#include <QRectF>
#include <QWidget>

namespace kavrit {

class TQMarkerType;

class TQReferenceTargetView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 20;

    struct Layout {
        QRectF typeIcon, tagIcon, title;
    };

    explicit TQReferenceTargetView(QWidget* parent = nullptr);

    void setTypeIcon(QImage icon);
    void setTagIcon(QImage icon);
    void setTitle(QString title);
    void setMarker(const TQMarkerType* marker);
    const QString& title() const { return title_; }
    const QImage& typeIcon() const { return typeIcon_; }
    const QImage& tagIcon() const { return tagIcon_; }
    const TQMarkerType* marker() const { return marker_; }

    Layout viewLayout() const;
    bool drawSelected() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage typeIcon_, tagIcon_;
    QString title_;
    const TQMarkerType* marker_ = nullptr;
};

}  // namespace kavrit
