#pragma once
// The row cell of the own variable-height table view: it hosts one content view and draws the
// row's background, hover, selection and bottom separator, as a plain row (type 0) or as a boxed
// white card with a collapse strip along its bottom (type 1). While rows animate it can show a
// picture of its content instead of the live content. Geometry is y-up in the cell's bounds;
// widget frames are converted at the edge. Main thread only.
#include "app/services/TQView.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace kavrit {

class TQBlockBasedButton;
class TQNewTableViewCellView;

// The widget of the own table view (`TQNewTableView` of `app/lists`) as its cells see it: the
// widget the rows and their fields lie in, whose focus the cells' selection look follows.
class TQNewTableViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit TQNewTableViewWidget(QWidget* parent = nullptr) : QWidget(parent) {}
};

// The nearest enclosing own table view of a widget (itself included), or null.
TQNewTableViewWidget* enclosingNewTableView(const QWidget* widget);
// The nearest cell holding the widget (itself included), or null.
TQNewTableViewCellView* enclosingTableViewCellView(const QWidget* widget);

class TQNewTableViewCellView final : public TQView {
    Q_OBJECT
public:
    static constexpr double kCollapseStripHeight = 12;

    explicit TQNewTableViewCellView(QWidget* parent = nullptr);
    ~TQNewTableViewCellView() override;

    // The content height, plus the collapse strip for type 1.
    static double cellHeightForContentHeight(double contentHeight, int type);

    int type() const { return type_; }
    // 0 or 1; other values keep the current look.
    void setType(int type);
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    double indent() const { return indent_; }
    void setIndent(double indent);
    QWidget* contentView() const { return content_; }
    // The old content view is taken out and handed back to its owner without a parent.
    void setContentView(QWidget* view);
    double separatorWidth() const { return separatorWidth_; }
    void setSeparatorWidth(double width);
    // None draws light grey.
    void setSeparatorColor(std::optional<TQContextColor> color);
    void setBackgroundColor(std::optional<TQContextColor> color);
    bool isRTL() const { return rtl_; }
    void setIsRTL(bool rtl);
    void setMouseOverEnabled(bool on);
    bool mouseOver() const { return mouseOver_; }
    void setMouseOver(bool on);
    void setUseSystemSelectionColor(bool on) { useSystemSelectionColor_ = on; }
    double minContentWidth() const { return minContentWidth_; }
    void setMinContentWidth(double width) { minContentWidth_ = width; }
    TQBlockBasedButton* collapseButton() const { return collapseButton_; }

    // False while the window could be main but is not; else whether the focus lies inside the
    // enclosing own table view.
    bool isFocused() const;

    Rect frameForContentView() const;
    Rect frameForCollapseButton() const;
    void adjustContent();
    // How many times the content was laid out (the content frame set).
    int layoutCount() const { return layoutCount_; }

    QImage imageForDragging();
    void setSizeTransitionMode(bool on);
    bool sizeTransitionMode() const { return !cachedContent_.isNull(); }

    // The selection colour of a plain row: the table's, the platform's when asked, and grey when
    // the cell is not focused.
    TQContextColor selectionColor() const;
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

signals:
    // The collapse strip's button of a card (type 1) was clicked.
    void collapseClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The cell handles no clicks: presses go on to the table, which selects, drags and opens rows.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    void setWidgetFrame(QWidget* widget, const Rect& frame);
    void addRoundRectPath(TQGraphicsContext& context) const;

    int type_ = 0;
    bool selected_ = false;
    double indent_ = 0;
    QPointer<QWidget> content_;
    double separatorWidth_ = 0;
    std::optional<TQContextColor> separatorColor_;
    std::optional<TQContextColor> backgroundColor_;
    bool rtl_ = false;
    bool mouseOverEnabled_ = false;
    bool mouseOver_ = false;
    bool useSystemSelectionColor_ = false;
    double minContentWidth_ = 0;
    TQBlockBasedButton* collapseButton_ = nullptr;
    QImage cachedContent_;
    int layoutCount_ = 0;
};

}  // namespace kavrit
