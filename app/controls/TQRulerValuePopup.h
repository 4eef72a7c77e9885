#pragma once
// What the margin ruler shows while a marker is dragged: a small popup centred on a point that
// shows the measure in the interface unit (three decimals and the unit) and, when input is
// enabled, takes a typed value (digits and one decimal separator of the current locale) that
// Return commits and Escape cancels; a guide line at the dragged position, drawn by an overlay
// inside the document window (there is no transparent window without a compositor); and the
// cursor of a moved tab stop. Main thread only.
#include "app/services/TQView.h"

#include <QCursor>
#include <QPointer>

#include <optional>

namespace kavrit {

class TQPopoverWindow;

class TQRulerValuePopupView final : public TQView {
    Q_OBJECT
public:
    explicit TQRulerValuePopupView(QWidget* parent = nullptr);

    double value() const { return value_; }
    // Nothing for the same value while nothing is typed; else the typed text is dropped and the
    // size and drawing follow when updateDisplay.
    void setValue(double points, bool updateDisplay);
    bool inputEnabled() const { return inputEnabled_; }
    void setInputEnabled(bool on) { inputEnabled_ = on; }

    // The value in the interface unit, three decimals kept, with or without the unit.
    QString valueString(bool withUnit) const;
    // The typed text, else the value with its unit.
    QString presentationString() const;
    const std::optional<QString>& typedText() const { return typed_; }
    Size calculateFrameSize() const;
    void adjustFrameSize();

    void insertText(const QString& text);
    void deleteBackward();
    void insertNewline();
    void cancelOperation();

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

signals:
    // On Return and on Escape.
    void committed();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    double value_ = 0;
    bool valueSet_ = false;
    std::optional<QString> typed_;
    bool inputEnabled_ = false;
};

class TQRulerValuePopup final : public QObject {
    Q_OBJECT
public:
    // Positions are in the parent's widget coordinates; the parent is not owned.
    explicit TQRulerValuePopup(QWidget* parentView);
    ~TQRulerValuePopup();
    TQRulerValuePopup(const TQRulerValuePopup&) = delete;
    TQRulerValuePopup& operator=(const TQRulerValuePopup&) = delete;

    void setValue(double points);
    double value() const;
    void setPopupPosition(QPointF position);
    void show();
    void close();
    void setInputEnabled(bool on);
    TQRulerValuePopupView& popoverView();
    TQPopoverWindow& popoverWindow();
    // The window's bottom-left corner in y-up screen space, centred on the position.
    Point calculatePopupOrigin();

signals:
    // The value committed (Return; value() holds it) and Escape.
    void committed();
    void escaped();

private:
    QPointer<QWidget> parentView_;
    QPointF position_;
    TQRulerValuePopupView* view_ = nullptr;
    QPointer<TQPopoverWindow> window_;
};

// A one-point blue line at the dragged position over the view it covers; transparent for the
// mouse.
class TQTrackingGuideView final : public QWidget {
    Q_OBJECT
public:
    explicit TQTrackingGuideView(QWidget* parent = nullptr);
    // x in the view; redrawn only on a change.
    void setGuidePosition(double x);
    void setGuideHidden(bool hidden);
    double guidePosition() const { return position_; }
    bool guideHidden() const { return hidden_; }
    // The x of the drawn line: the position rounded in single precision.
    double lineX() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double position_ = 0;
    bool hidden_ = false;
};

// The shared cursor of a moved tab stop, made once from "tab_cursor_move" with its hot spot at
// (7, 8).
const QCursor& TQMoveTabCursor();

}  // namespace kavrit
