#pragma once
// One row of the markers preference list: a colour swatch that opens the colour dialog and an
// editable name. A changed name or a chosen colour is handed to the apply block; editing the name
// to the text it had applies nothing. The swatch highlights while pressed and opens the dialog
// only when released over it. Rows are 24 points high. Main thread only.

#include "app/services/TQView.h"

#include <QColor>

#include <functional>

class QLineEdit;

namespace kavrit {

class TQMarkerEditView final : public TQView {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 24;

    explicit TQMarkerEditView(QWidget* parent = nullptr);

    std::int32_t markerTypeValue() const { return markerTypeValue_; }
    void setMarkerTypeValue(std::int32_t value) { markerTypeValue_ = value; }
    const QString& markerName() const { return markerName_; }
    void setMarkerName(const QString& name) { markerName_ = name; }
    const QColor& markerColor() const { return markerColor_; }
    void setMarkerColor(const QColor& color);
    // The colour chooser; by default the standard colour dialog. Empty: cancelled.
    void setColorChooser(std::function<QColor(const QColor&, QWidget*)> chooser) { chooser_ = std::move(chooser); }
    QLineEdit* nameTextField() const { return nameField_; }
    bool colorClickHilight() const { return hilight_; }

    QRectF swatchRect() const;
    QRectF nameFieldRect() const;
    // Shows the name.
    void adjust();

    bool isFlipped() const override { return true; }
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

signals:
    // A changed name or a chosen colour.
    void applied();

private:
    void setHilight(bool on);
    void nameEditingEnded();

    std::int32_t markerTypeValue_ = 1;
    QString markerName_;
    QColor markerColor_ = Qt::gray;
    std::function<QColor(const QColor&, QWidget*)> chooser_;
    QLineEdit* nameField_ = nullptr;
    bool hilight_ = false;
    bool tracking_ = false;
};

}  // namespace kavrit
