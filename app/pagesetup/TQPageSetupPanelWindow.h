#pragma once
// The window of a floating page set-up panel: a top-level Qt tool window without a parent, so that
// it never stands above an application-modal dialog (which blocks it as it blocks every other
// window) and is never a child of the window that happened to be active. Centred when first shown,
// then moved to the frame kept under its name in the user defaults' "PanelFrames" dictionary,
// which every later move or resize updates. Main thread only.

#include "base/archive/TQColorValue.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace kavrit {

class UserDefaults;

inline const QString kTQPanelFramesKey = QStringLiteral("PanelFrames");

class TQPageSetupPanelWindow final : public QWidget {
    Q_OBJECT
public:
    TQPageSetupPanelWindow(QString frameName, const QString& title, UserDefaults& defaults);
    const QString& frameName() const { return frameName_; }
    // Placed on the first call; then shown, raised and activated.
    void showInFront();
    // The frame kept under the name; nothing when none was kept or it does not read.
    static std::optional<QRect> savedFrame(const UserDefaults& defaults, const QString& frameName);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void saveFrame();

    QString frameName_;
    UserDefaults& defaults_;
    bool placed_ = false;
};

class TQMeasureUnitFormatter;

// The points a length field's text reads as through the formatter; none (after a beep) for text it
// refuses.
std::optional<double> TQPanelFieldPoints(const TQMeasureUnitFormatter& formatter, const QLineEdit& field);

// The colour wells' colours and the model's: the fallback for none.
QColor TQPanelColorOf(const TQColorValue* color, const QColor& fallback);
Ref<const TQColorValue> TQPanelColorValueOf(const QColor& color);

}  // namespace kavrit
