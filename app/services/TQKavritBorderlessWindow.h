#pragma once
// The window without a title bar in which the program shows its own-styled panels (about panel,
// welcome window, open-template window): a frameless top-level widget whose real content is a
// frame view (background colour or image, rounded corners) holding the caller's content view,
// inset by contentInset on every side. Dragging the frame view moves the window, held on the
// screen under the mouse. Close hides the window; it is not destroyed. Without a compositor the
// rounded corners are cut with a mask.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

namespace kavrit {

class TQKavritBorderlessWindowFrameView final : public QWidget {
    Q_OBJECT
public:
    explicit TQKavritBorderlessWindowFrameView(QWidget* parent);

    void setBackgroundColor(const QColor& color);
    void setBackgroundImage(const QImage& image);
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateMask();

    QColor background_ = Qt::white;
    QImage image_;
    double cornerRadius_ = 0;
    bool dragging_ = false;
    QPointF pressLocation_;  // in the frame view, y down
};

class TQKavritBorderlessWindow : public QWidget {
    Q_OBJECT
public:
    // The content rectangle in Qt's global coordinates; the window is not shown.
    explicit TQKavritBorderlessWindow(const QRect& contentRect, QWidget* parent = nullptr);

    // Installs the view inside the frame view, inset by the content inset and growing with the
    // window; the previous content view is taken out and belongs to the caller again. The same
    // view again changes nothing.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return actualContentView_; }
    TQKavritBorderlessWindowFrameView* frameView() const { return frameView_; }

    double contentInset() const { return contentInset_; }
    // Applies to the next setContentView.
    void setContentInset(double inset) { contentInset_ = inset; }

    // The close command (Ctrl+W, the window system's close): hides the window, then tells
    // closed. Hiding the window otherwise tells nothing.
    void performClose();

signals:
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layoutContent();

    TQKavritBorderlessWindowFrameView* frameView_ = nullptr;
    QPointer<QWidget> actualContentView_;
    double contentInset_ = 0;
    double appliedInset_ = 0;
};

}  // namespace kavrit
