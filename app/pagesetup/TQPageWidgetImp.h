#pragma once
// The interactive page picture of the page style editor: one page kind of the edited page style,
// scaled into its view, made of elements drawn in a fixed order (the page, the colour well, the
// text area with its margin lines, the header and footer areas, the four measures) over which it routes the mouse, keys, hover, pointer shapes and drops of pictures. It
// changes no style itself: every edit goes to its owner as a page attribute (the key of its page
// kind) or as new margins, and the owner hands the new state back through TQPageWidget's setters.
// View coordinates are y up, as the elements' are. Bounds too small for a page leave an empty
// page, on which clicks, keys and drops do nothing. Main thread only.

#include "app/pagesetup/TQPageWidgetBackground.h"
#include "app/pagesetup/TQPageWidgetColorWell.h"
#include "app/pagesetup/TQPageWidgetContentFrame.h"
#include "app/pagesetup/TQPageWidgetElement.h"
#include "app/pagesetup/TQPageWidgetGeometry.h"
#include "app/pagesetup/TQPageWidgetHooter.h"
#include "app/pagesetup/TQPageWidgetMeasure.h"

#include "app/controls/TQPageSetupPanels.h"
#include "app/services/TQView.h"
#include "app/views/TQViewZones.h"

#include "strikes/TQStrike.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class QColorDialog;
class QMimeData;

namespace kavrit {

class TQPageWidgetImp;

// The picture's view: not flipped (y up), it takes the focus on a click, and hands its drawing,
// mouse, keys, hover and drops to its picture.
class TQPageWidgetView final : public TQView, public TQRenderingView {
    Q_OBJECT

public:
    explicit TQPageWidgetView(TQPageWidgetImp& picture);

    // ---- TQView
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    void mouseDown(const TQMouseEvent& event) override;

    // ---- TQRenderingView (the picture's own coordinates only)
    Point convertPointFromView(Point point, const TQRenderingView*) const override { return point; }
    Point convertPointToView(Point point, const TQRenderingView*) const override { return point; }
    Rect convertRectFromView(const Rect& rect, const TQRenderingView*) const override { return rect; }
    Rect convertRectToView(const Rect& rect, const TQRenderingView*) const override { return rect; }
    void setNeedsDisplayInRect(const Rect& rect) override;
    void addCursorRect(const Rect& rect, const TQCursor& cursor) override;

    TQPageWidgetImp& picture() const { return picture_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TQPageWidgetImp& picture_;
};

// The colour panel the colour wells show: one non-modal dialog whose picks go to the page picture
// whose view had the focus last.
QColorDialog& TQPageWidgetColorPanel();

class TQPageWidgetImp final : public TQPageWidget, public TQPageWidgetElementOwner, public TQPageWidgetHooterOwner {
public:
    explicit TQPageWidgetImp(TQPageWidgetOwner& owner);
    ~TQPageWidgetImp() override;

    QWidget* view() override;
    TQPageWidgetView& pageView() const { return *view_; }
    void resetSelection() override;

    // Displayed page size: the paper turned when landscape.
    Size displayedPageSize() const;
    const TQPageWidgetPlacement& placement() const { return placement_; }

    TQPageWidgetBackground& pageBackground() { return background_; }
    TQPageWidgetColorWell& colorWell() { return colorWell_; }
    TQPageWidgetContentFrame& contentFrame() { return contentFrame_; }
    TQPageWidgetHooter& headerArea() { return header_; }
    TQPageWidgetHooter& footerArea() { return footer_; }
    TQPageWidgetMeasure& leftMarginMeasure() { return leftMarginMeasure_; }
    TQPageWidgetMeasure& rightMarginMeasure() { return rightMarginMeasure_; }
    TQPageWidgetMeasure& topBottomMarginMeasure() { return topBottomMarginMeasure_; }
    TQPageWidgetMeasure& effectiveHeightMeasure() { return effectiveHeightMeasure_; }
    // In element order.
    const std::vector<TQPageWidgetElement*>& allElements() const { return allElements_; }

    // The colour panel's pick: the page kind's background colour.
    void changeColor(const QColor& color);

    // ---- what the view hands on (view coordinates)
    void positionElements();
    void drawInContext(TQGraphicsContext& context);
    void mouseDown(const TQMouseEvent& event);
    bool keyDown(const TQKeyEvent& event);
    void mouseMovedTo(Point point, bool inside);
    const TQCursor* cursorAtPoint(Point point);
    // Whether a drag carries a picture (a picture file or an image), over the page: its drop is
    // taken. drop answers whether the picture became the page's background image.
    bool dragEntered(const QMimeData& mimeData);
    bool dragUpdated(Point point);
    void dragExited();
    bool drop(const QMimeData& mimeData);

    // ---- TQPageWidgetElementOwner
    TQView& pictureView() override;
    void deselectAllButMe(TQPageWidgetElement& element) override;
    void setMargins(const TQPageMargins& margins) override;
    void setBackgroundImage(Ref<const TQPageBackgroundImage> image) override;
    void setFirstMeasureValue(double first, double second, TQPageWidgetMeasure& measure) override;
    void refreshRenderingForMeasure(TQPageWidgetMeasure& measure) override;
    void linkToColorPanel(const QColor& color) override;
    void setHoverAreas(const TQPageWidgetElement& element, std::vector<TQHoverArea> areas) override;
    void setNeedsDisplay() override;
    void setNeedsDisplayInRect(const Rect& rect) override;

    // ---- TQPageWidgetHooterOwner
    void turnOffHooter(TQPageWidgetHooter& element) override;
    void setHooterHeight(double height, bool autoHeight, TQPageWidgetHooter& element) override;
    void setHooterText(const Ref<const AttributedString>& text, double height, bool autoHeight,
                       TQPageWidgetHooter& element) override;
    const TQAutotitleSetup* hooterAutotitleSetup() const override { return owner().pageWidgetAutotitleSetup(); }
    const TQStyleSet* hooterStyleSet() const override { return owner().pageWidgetStyleSet(); }
    const TQStyleEnvironment* hooterStyleEnvironment() const override { return owner().pageWidgetStyleEnvironment(); }
    QString hooterStyleName() const override { return owner().pageWidgetStyleName(); }
    // "First Page", "All Pages" (or "Odd Pages"), "Even Pages".
    QString hooterPageTypeString() const override;

protected:
    void pageChanged(TQPageWidgetChange change) override;

private:
    friend class TQPageWidgetView;
    void adjustElements();
    void setupTrackingAreas();
    // The page attribute of the picture's page kind.
    void sendPageAttribute(const QString& oddKey, const ObjectRef& value);
    bool pageIsEmpty() const { return placement_.page.isEmpty(); }

    QPointer<TQPageWidgetView> view_;
    TQPageWidgetBackground background_;
    TQPageWidgetColorWell colorWell_;
    TQPageWidgetContentFrame contentFrame_;
    TQPageWidgetHooter header_;
    TQPageWidgetHooter footer_;
    TQPageWidgetMeasure leftMarginMeasure_;
    TQPageWidgetMeasure rightMarginMeasure_;
    TQPageWidgetMeasure topBottomMarginMeasure_;
    TQPageWidgetMeasure effectiveHeightMeasure_;
    std::vector<TQPageWidgetElement*> allElements_;
    TQPageWidgetPlacement placement_;
    std::map<const TQPageWidgetElement*, std::vector<TQHoverArea>> hoverAreas_;
    std::vector<TQHoverArea> inside_;
    TQViewZones zones_;
    bool dragContainsGoodStuff_ = false;
    bool dragInside_ = false;
    ObserverToken unitsObserver_;
};

}  // namespace kavrit
