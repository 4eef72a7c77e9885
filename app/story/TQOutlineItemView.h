#pragma once
// The content of one outline row: a section header, a heading with its disclosure triangle, a
// tag-flow autotitle or a bookmark with their icons, each with its title (underlined in its marker's
// colour), an optional remark under it and the tag picture at the far edge. It lays itself out
// from the outline font size, mirrors itself right to left, and measures a row's height before the
// row exists. Main thread only.

#include <QImage>
#include <QWidget>

namespace kavrit {

class TQOutlineItemView final : public QWidget {
    Q_OBJECT
public:
    // The row types of TQOutlineItem.
    enum Type : int { sectionHeader = 0, structure = 1, tag = 2, bookmark = 3 };

    explicit TQOutlineItemView(QWidget* parent = nullptr);

    // ---- Geometry, in points (halves away from zero)
    static double nearest(double x);
    static double topInset(int type, double fontSize);
    static double bottomInset(int type, double fontSize);
    // The icon column, also the width of one outline level.
    static double iconColumnWidth(double fontSize);
    static double tagColumnWidth(bool hasTagIcon) { return hasTagIcon ? 32 : 16; }
    static QFont titleFont(double fontSize, bool isSectionHeader);
    static QFont commentFont(double fontSize);
    static constexpr double kMinWidth = 60;
    // A row's height before any view exists; widths below 60 count as 60.
    static double heightForViewWithTitle(const QString& title, const QString& comment, bool hasTagIcon, int type,
                                         double width, double fontSize, bool singleLineTitle);

    void setType(int type);
    int type() const { return type_; }
    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    void setComment(const QString& comment);
    void setTagIcon(const QImage& icon);
    // Marker 0 draws no underline.
    void setMarker(std::int32_t marker);
    void setFontSize(double size);
    void setSingleLineTitle(bool on);
    void setHasSubnodes(bool on);
    void setIsExpanded(bool on);
    bool isExpanded() const { return expanded_; }
    void setIsRTL(bool rtl);
    void setSelectedLook(bool on);

    QRectF disclosureButtonRect() const;
    QRectF titleRect() const;
    // Whether the point lies on the title (with textOnly, on its text's width).
    bool hitTestTitle(QPointF point, bool textOnly) const;

signals:
    // The disclosure triangle of a header or of a row with subnodes was pressed (with Alt: the
    // whole subtree). Without a receiver the press goes on to the row.
    void disclosureClicked(bool recursive);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double iconCenterY() const;
    double commentHeight(double width) const;

    int type_ = structure;
    QString title_, comment_;
    QImage tagIcon_;
    std::int32_t marker_ = 0;
    double fontSize_ = 13;
    bool singleLine_ = false, hasSubnodes_ = false, expanded_ = false, rtl_ = false, selectedLook_ = false;
};

}  // namespace kavrit
