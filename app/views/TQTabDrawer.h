#pragma once
// The markers of the margin ruler and the tab well. TQTabDrawer draws each marker (tab stops of
// every kind, margins, first-line indent, list symbol position) from its named image, the
// highlighted form ("_h") when selected and the normal one ("_n") otherwise, centred on x with its
// bottom 1 point above the marker line. The images are shipped pictures when present; otherwise
// they are drawn here once, under the same names. TQTabWell is the strip of the six tab kinds: a
// click makes a kind the delegate's default, a drag carries it onto a ruler, a double click asks
// for the populate dialog. Views are y-up. Main thread only.
#include "app/services/TQInterfaceImage.h"
#include "app/services/TQView.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <cstdint>

namespace kavrit {

class TQMarginRulerView;
class TQTabType;

// The pasteboard type of a tab kind dragged from the well, and its strings.
inline const QString kTQTabPasteboardType = QStringLiteral("TQTabPasteboardType");
inline const QString kTQComboTabDrag = QStringLiteral("TQComboTabDrag");
inline const QString kTQStrongTabDrag = QStringLiteral("TQStrongTabDrag");
inline const QString kTQRegularTabDrag = QStringLiteral("TQRegularTabDrag");
inline const QString kTQOppositeTabDrag = QStringLiteral("TQOppositeTabDrag");
inline const QString kTQCenterTabDrag = QStringLiteral("TQCenterTabDrag");
inline const QString kTQDecimalTabDrag = QStringLiteral("TQDecimalTabDrag");

// The marker images by name: the shipped picture, else the one drawn here (the empty image for a
// name without a drawing).
TQInterfaceImage TQRulerMarkerImage(const QString& name);

namespace TQTabDrawer {
// x less half the image width, rounded in single precision (halves away from zero); y + 1.
Point tabOriginToImageOrigin(Point point, Size imageSize);
struct Marker {
    double x = 0;
    double rulerLine = 0;
    bool selected = false;
    double alpha = 1;
};
void drawRegularTab(TQGraphicsContext& context, const Marker& marker, bool rtl);
// The regular tab's mirror: the images of the other direction.
void drawOppositeTab(TQGraphicsContext& context, const Marker& marker, bool rtl);
void drawStrongTab(TQGraphicsContext& context, const Marker& marker);
void drawCenterTab(TQGraphicsContext& context, const Marker& marker);
void drawDecimalTab(TQGraphicsContext& context, const Marker& marker);
void drawStartTab(TQGraphicsContext& context, const Marker& marker);
void drawIndentTab(TQGraphicsContext& context, const Marker& marker);
void drawMargin(TQGraphicsContext& context, const Marker& marker);
void drawListSymbolPosition(TQGraphicsContext& context, const Marker& marker);
void drawIndent(TQGraphicsContext& context, const Marker& marker);
// The marker of a tab kind as the ruler shows it (combo margin, combo indent, regular ...).
void drawTabOfKind(TQGraphicsContext& context, std::int32_t kind, const Marker& marker, bool rtl);
}  // namespace TQTabDrawer

// What the well asks of the ruler it serves.
class TQTabWellDelegate {
public:
    virtual ~TQTabWellDelegate() = default;
    virtual void populateRulerWithTabOfType(std::int32_t kind) = 0;
    virtual const TQTabType* defaultTabType() const = 0;
    virtual void setDefaultTabType(const TQTabType* type) = 0;
};

class TQTabWell final : public TQView {
    Q_OBJECT
public:
    static constexpr double kDefaultWidth = 68, kDefaultHeight = 21;
    explicit TQTabWell(QWidget* parent = nullptr);
    ~TQTabWell() override;

    // The ruler the well serves; the well redraws when the ruler's default tab kind changes. Null,
    // or a ruler destroyed since, serves none.
    void setDelegate(TQMarginRulerView* ruler);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setIsRTL(bool rtl);
    bool isRTL() const { return isRTL_; }

    // The bounds moved 7 right and 4 up, 15 narrower, 15 high.
    Rect activeBounds() const;
    // The marker point of a slot 1 to 6; (0, 0) for any other.
    Point getTabPosition(int slot) const;
    // The kind a slot stands for; 2 for any other slot.
    static std::int32_t tabTypeForTabWellTabType(int slot);
    static QString dragStringForSlot(int slot);
    // The slot whose marker x is nearest (the first of equals); 0 outside the active area.
    int hitTestTabWell(Point point) const;
    // The drag image of a slot; empty for any other.
    TQInterfaceImage getTabImage(int slot) const;
    // The tool tip text of a slot.
    QString toolTipForSlot(int slot) const;

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    void mouseDown(const TQMouseEvent& event) override;

protected:
    bool event(QEvent* event) override;

private:
    bool windowCountsAsMain() const;

    QPointer<TQMarginRulerView> ruler_;
    bool enabled_ = true;
    bool isRTL_ = false;
    QMetaObject::Connection rulerConnection_;
};

}  // namespace kavrit
