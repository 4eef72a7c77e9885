#pragma once
// The margin ruler: the strip above a paragraph's text that shows, in the user's measure unit and
// at the owner's zoom, the current paragraph's start and end margins, first-line indent, list
// symbol position and tab stops, and lets the user drag them, add tab stops by a click or a drop
// from the tab well, retype them by a held press and remove them by dragging them off. It holds no
// paragraph: its owner (TQParagraphUIOwner) hands it the paragraph and list editors, `adjust`
// reads their attributes, and every change goes back through them. The table edge trackers show
// their tracking line on it (TQTrackingRuler); the tab well sets its default tab kind.
//
// Geometry: y up from the bottom edge. Values are points at 100 % zoom, measured from the start
// side of the container (the end margin from the end side); x is in ruler coordinates.
// Main thread only.
#include "app/controls/TQKavritDocumentSplit.h"
#include "app/controls/TQRulerValuePopup.h"
#include "app/services/TQParagraphAttributesUIClient.h"
#include "app/views/TQTabDrawer.h"

#include "editing/tables/TQTableEdgeTracker.h"

#include "model/styles/TQTabGroup.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QMenu;

namespace kavrit {

class TQFont;

enum TQRulerPart : std::int32_t {
    kTQRulerStartMargin = 0,
    kTQRulerEndMargin = 1,
    kTQRulerIndent = 2,
    kTQRulerTab = 3,
    kTQRulerListSymbol = 4,
    kTQRulerNothing = 5,
};

struct TQRulerHit {
    TQRulerPart part = kTQRulerNothing;
    Point delta;
    std::uint64_t tabID = 0;
};

// The menus the ruler pops up; tests replace them. The kind menu answers the chosen index or -1.
struct TQMarginRulerMenus {
    std::function<int(QMenu& menu, QPoint globalPosition, int selectedIndex)> popupMenu;
};

// What the populate dialog answers.
struct TQPopulateRulerChoice {
    double firstPosition = 0;
    double distance = 0;
    double indentTabIndent = 0;  // combo only
    std::int32_t leader = 0;
    bool removeExisting = false;
};

class TQMarginRulerView final : public TQView, public TQSplitRuler, public TQTrackingRuler, public TQTabWellDelegate {
    Q_OBJECT
public:
    static constexpr double kRulerLine = 15, kNumberRow = 6, kComboConnection = 23;
    explicit TQMarginRulerView(QWidget* parent = nullptr);
    ~TQMarginRulerView() override;

    // Not owned.
    void setController(TQParagraphUIOwner* controller) { controller_ = controller; }
    TQParagraphUIOwner* controller() const { return controller_; }
    // Re-reads everything from the controller.
    void adjust();
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // ---- TQSplitRuler
    void setFrameColor(const TQContextColor& color) override;
    void setFrameVertically(bool vertically) override;
    TQContextColor frameColor() const;

    // ---- state as shown
    bool isActive() const { return isActive_; }
    int mode() const { return mode_; }
    bool isRTL() const { return isRTL_; }
    double left() const { return left_; }
    double right() const { return right_; }
    double scaleFactor() const { return scaleFactor_; }
    double startMargin() const { return startMargin_; }
    double endMargin() const { return endMargin_; }
    double indent() const { return indent_; }
    double listSymbolPosition() const { return listSymbolPosition_; }
    double listMarginLimit() const { return listMarginLimit_; }
    const TQMutableTabGroup& tabs() const { return *tabs_; }
    std::uint64_t selectedTab() const { return selectedTab_; }
    // With the fitting rule: margins that do not fit the width W share it in their proportion (both
    // 0 when their sum is 0), and an indent that still does not fit becomes the start margin (the
    // width when the margins are both 0).
    void setStartMarginEndMarginIndentSymbolPosition(double start, double end, double indent, double symbol);
    double containerWidth() const;
    const TQFont* numberFont() const { return numberFont_.get(); }

    // ---- conversions
    double scaleValue(double value, bool reversed) const;
    double unscaleLocation(double x, bool reversed) const;
    double locationForPart(TQRulerPart part, std::uint64_t tabID) const;
    double valueForPart(TQRulerPart part, std::uint64_t tabID) const;

    // ---- TQTrackingRuler
    void trackingRulerStartTracking(TQTrackingView& view, double x) override;
    void trackingRulerUpdatePosition(double x) override;
    void trackingRulerFinishTracking() override;
    // ---- TQTabWellDelegate
    void populateRulerWithTabOfType(std::int32_t kind) override;
    const TQTabType* defaultTabType() const override { return defaultTabType_; }
    void setDefaultTabType(const TQTabType* type) override;

    // ---- editing
    TQRulerHit hitTestRulerElement(Point point) const;
    TQRulerHit hitTestTabs(Point point) const;
    // The range a part may take (false, 0 to W, for an unknown part).
    bool getUnscaledRangeForPart(TQRulerPart part, std::uint64_t tabID, double* minimum, double* maximum) const;
    void setUnscaledValue(double value, TQRulerPart part, std::uint64_t tabID);
    double snapUnit() const;
    double snapValue(double value) const;
    bool isGoodValueForNewTab(double value, double* minimum, double* maximum) const;
    bool isGoodPositionForNewTab(double x, double* leftLimit, double* rightLimit) const;
    std::uint64_t addTabAtValue(double value, std::int32_t kind);
    std::uint64_t addDefaultTabAtValue(double value);
    std::uint64_t setTabType(std::int32_t kind, std::uint64_t tabID);
    void removeTab(std::uint64_t tabID);
    void removeAllTabs();
    // Adds the stops of a kind dragged from the well (its drag string) with the image centred at
    // x; the pointer held the image in its left half. False when refused.
    bool dropTabs(const QString& dragString, double x, double y, bool pointerInLeftHalf);
    std::unique_ptr<QMenu> tabTypeSelectionMenu();
    std::unique_ptr<QMenu> contextMenu();

    // ---- value popup
    void showValuePopupForPart(TQRulerPart part, std::uint64_t tabID);
    void killValuePopup();
    TQRulerValuePopup* valuePopup() const { return valuePopup_.get(); }
    Point popupCenterForPart(TQRulerPart part, std::uint64_t tabID) const;
    TQTrackingGuideView* trackingGuide() const { return trackingGuide_; }
    Rect tabDropZone() const;

    void setMenus(TQMarginRulerMenus menus) { menus_ = std::move(menus); }
    // The populate dialog; without one nothing is populated.
    void setPopulateDialog(std::function<std::optional<TQPopulateRulerChoice>(std::int32_t kind, bool rtl)> dialog) {
        populateDialog_ = std::move(dialog);
    }
    void populateRulerWithChoice(std::int32_t kind, const TQPopulateRulerChoice& choice);

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    void mouseDown(const TQMouseEvent& event) override;

signals:
    // Whenever the default tab kind is set.
    void defaultTabTypeChanged();

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Drag;
    void setLeftRight(double left, double right);
    void setScaleFactor(double scale);
    void setIsRTL(bool rtl);
    void setTabs(const TQTabGroup* tabs);
    void setSelectedTab(std::uint64_t tab);
    void editorSelectTab(std::uint64_t tab);
    void writeTabs();
    void drawScale(TQGraphicsContext& context, double alpha);
    void drawTabs(TQGraphicsContext& context, bool mainWindow);
    void drawMarkers(TQGraphicsContext& context, double alpha);
    bool windowCountsAsMain() const;
    void trackPart(TQRulerPart part, std::uint64_t tabID, Point point, Point delta, const TQMouseEvent& down);
    int popupKindMenu(std::int32_t selectedKind, Point at);
    void startTrackingGuide(double x);
    void moveTrackingGuideTo(double x);
    void stopTrackingGuide();
    void updateCursor(Point point);
    bool dropGeometry(const QDropEvent& event, double* x, double* y, bool* leftHalf, QString* dragString) const;

    TQParagraphUIOwner* controller_ = nullptr;
    const TQTabType* defaultTabType_ = nullptr;
    double left_ = 0, right_ = 0;
    double startMargin_ = 0, endMargin_ = 0, indent_ = 0, listSymbolPosition_ = 0;
    double paragraphStartMargin_ = 0, paragraphIndent_ = 0;
    bool frameVertically_ = true;
    int mode_ = 0;
    bool isRTL_ = false;
    double listMarginLimit_ = 0;
    Ref<TQMutableTabGroup> tabs_;
    std::uint64_t selectedTab_ = 0;
    double scaleFactor_ = 1;
    // The drag under way: the part, its tab, whether the tab hangs off the ruler and where.
    bool isTracking_ = false;
    TQRulerPart trackingWhich_ = kTQRulerNothing;
    std::uint64_t trackingWhichTab_ = 0;
    Point position_;
    bool tabIsHanging_ = false;
    bool isActive_ = false;
    bool enabled_ = true;
    Ref<TQFont> numberFont_;
    TQTrackingView* externalTrackingView_ = nullptr;
    double externalTrackingPosition_ = 0;
    std::optional<TQContextColor> frameColor_;
    std::unique_ptr<TQRulerValuePopup> valuePopup_;
    TQRulerPart valuePopupPart_ = kTQRulerNothing;
    std::uint64_t valuePopupTabID_ = 0;
    QPointer<TQTrackingGuideView> trackingGuide_;
    QPointer<QWidget> trackingGuideTarget_;
    TQMarginRulerMenus menus_;
    std::function<std::optional<TQPopulateRulerChoice>(std::int32_t, bool)> populateDialog_;
    ObserverToken observer_;
};

}  // namespace kavrit
