#pragma once
// The one control of the thin bars along the bottom of a document window, its side panes and the
// find sets window: a flat segment that is plain background (type 0), a push button with an icon
// and optional text (1), a text (2) or a popup with an icon, a caption and arrows (3) whose menu
// runs by QMenu::exec. The owner sets it up and is its delegate. The zoom button is the popup of
// the document's bottom bar over a private zoom manager; the zoom popup the same menu on a push
// button, for the default zoom of the preferences. Geometry is y-up in the button's bounds. Main
// thread only.
#include "app/controls/TQZoomManager.h"

#include "platform/foundation/Geometry.h"
#include <QAbstractButton>
#include <QImage>
#include <QPushButton>

#include <memory>
#include <optional>

class QMenu;
class QMouseEvent;

namespace kavrit {

class TQDocumentBottomBarButton;

class TQDocumentBottomBarButtonDelegate {
public:
    virtual ~TQDocumentBottomBarButtonDelegate() = default;
    // True: the owner handles the press (a pane resize, for one) and the button does nothing.
    virtual bool wantsToOverrideMouseDownForButton(QMouseEvent* event, TQDocumentBottomBarButton* button) = 0;
    // A click of a push button, a choice in a popup.
    virtual void bottomBarButtonAction(TQDocumentBottomBarButton* button) = 0;
    // Asked by the zoom button in the fit modes; no answer by default.
    virtual std::optional<double> getActualZoomValueForZoomManager(TQZoomManager*) { return std::nullopt; }
};

enum class TQBottomBarButtonType : int { background = 0, pushButton = 1, text = 2, popup = 3 };

// A pane's bottom-bar push button, 28 x 22 without its left edge, its clicks told to the delegate;
// the tool tip is also its accessible name.
TQDocumentBottomBarButton* TQMakeBottomBarPushButton(QWidget* bar, const QString& objectName, const QString& toolTip,
                                                     TQDocumentBottomBarButtonDelegate* delegate);
// The bar's background stretching between its buttons, 22 high, without edges.
TQDocumentBottomBarButton* TQMakeBottomBarFiller(QWidget* bar);
// A pane's "Resize Side Pane" button, without edges; a press on it hands the drag to the
// enclosing document split (`TQTrackSidePaneResize`, for the delegate to call at mouse-down).
TQDocumentBottomBarButton* TQMakeBottomBarResizeButton(QWidget* bar, TQDocumentBottomBarButtonDelegate* delegate);
// The enclosing split tracks a drag of its divider from the press on the button; false outside one.
bool TQTrackSidePaneResize(TQDocumentBottomBarButton& button);

class TQDocumentBottomBarButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TQDocumentBottomBarButton(QWidget* parent = nullptr);
    ~TQDocumentBottomBarButton() override;

    // Another type than the popup drops the menu; the selection is reset either way.
    void setType(TQBottomBarButtonType type);
    TQBottomBarButtonType type() const { return type_; }
    void setDelegate(TQDocumentBottomBarButtonDelegate* delegate) { delegate_ = delegate; }
    TQDocumentBottomBarButtonDelegate* delegate() const { return delegate_; }
    void setImage(const QImage& image, const QImage& altImage);
    void setStringValue(const QString& string);
    const QString& stringValue() const { return stringValue_; }
    void setDrawsLeftEdge(bool flag);
    void setDrawsRightEdge(bool flag);
    void setHilight(bool flag);
    bool isHilighted() const { return hilight_ || isDown(); }
    void setDrawsPopupArrow(bool flag);
    void setFontSize(double size) { fontSize_ = size; }

    // ---- the popup (type 3 only)
    // Made on first use; null for other types.
    QMenu* menu();
    void removeAllItems();
    // Null selects nothing.
    void selectItem(QAction* item);
    QAction* selectedItem() const;
    int selectedItemIndex() const { return selected_; }
    // After a choice; the base sends the action to the delegate.
    virtual void handlePopupItemSelection();

    Rect hitZone() const;
    Rect textAreaBounds() const;
    Rect bounds() const { return MakeRect(0, 0, width(), height()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRectF qtRect(const Rect& rect) const { return {rect.minX(), height() - rect.maxY(), rect.width(), rect.height()}; }
    bool isInMainWindow() const;
    void runPopup();
    void drawText(QPainter& painter, const QString& text, const Rect& rect, bool mainWindow) const;

    TQBottomBarButtonType type_ = TQBottomBarButtonType::background;
    TQDocumentBottomBarButtonDelegate* delegate_ = nullptr;
    QImage image_, altImage_;
    QString stringValue_;
    bool drawsLeftEdge_ = true, drawsRightEdge_ = true;
    bool hilight_ = false;
    bool drawsPopupArrow_ = true;
    double fontSize_ = 12;
    int selected_ = -1;
    std::unique_ptr<QMenu> menu_;
};

// The zoom and spread mode popup of the document's bottom bar.
class TQDocumentZoomButton final : public TQDocumentBottomBarButton, public TQZoomManagerClient {
    Q_OBJECT
public:
    explicit TQDocumentZoomButton(QWidget* parent = nullptr);
    ~TQDocumentZoomButton() override;

    double getZoomPercent() const { return nominal_; }
    void setZoomPercent(double percent);
    const TQSpreadMode* getSpreadMode() const { return spreadMode_; }
    void setSpreadMode(const TQSpreadMode* mode);
    void justSetSpreadMode(const TQSpreadMode* mode) { spreadMode_ = mode; }
    // Whether the last choice in the menu was a zoom value rather than a spread mode.
    bool isZoomAction() const { return isZoomAction_; }
    void adjustSelectionOfItem();
    // The title of the item shown.
    QString caption() const;
    TQZoomManager& zoomManager() { return manager_; }

    double getNominalZoomValueForZoomManager(TQZoomManager*) override { return nominal_; }
    double getActualZoomValueForZoomManager(TQZoomManager* manager) override;
    const TQSpreadMode* getSpreadModeForZoomManager(TQZoomManager*) override { return spreadMode_; }
    void setNominalZoomValueForZoomManager(double value, TQZoomManager* manager) override;
    void setSpreadModeForZoomManager(const TQSpreadMode* mode, TQZoomManager* manager) override;

    void handlePopupItemSelection() override { adjustSelectionOfItem(); }

private:
    TQZoomManager manager_;
    double nominal_ = 100;
    const TQSpreadMode* spreadMode_;
    bool isZoomAction_ = false;
};

// The zoom menu on a push button showing the chosen item; a choice tells chosen.
class TQZoomPopup final : public QPushButton, public TQZoomManagerClient {
    Q_OBJECT
public:
    explicit TQZoomPopup(QWidget* parent = nullptr);
    ~TQZoomPopup() override;

    double getZoomPercent() const { return nominal_; }
    void setZoomPercent(double percent);
    const TQSpreadMode* getSpreadMode() const { return spreadMode_; }
    void setSpreadMode(const TQSpreadMode* mode);
    void justSetSpreadMode(const TQSpreadMode* mode) { spreadMode_ = mode; }
    bool isZoomAction() const { return isZoomAction_; }
    void adjustSelectionOfItem();
    QMenu* zoomMenu() const { return menu_.get(); }

    double getNominalZoomValueForZoomManager(TQZoomManager*) override { return nominal_; }
    double getActualZoomValueForZoomManager(TQZoomManager*) override;
    const TQSpreadMode* getSpreadModeForZoomManager(TQZoomManager*) override { return spreadMode_; }
    void setNominalZoomValueForZoomManager(double value, TQZoomManager* manager) override;
    void setSpreadModeForZoomManager(const TQSpreadMode* mode, TQZoomManager* manager) override;

signals:
    // A zoom (isZoomAction) or a spread mode chosen in the menu.
    void chosen();

private:
    std::unique_ptr<QMenu> menu_;
    TQZoomManager manager_;
    double nominal_ = 100;
    const TQSpreadMode* spreadMode_;
    bool isZoomAction_ = false;
};

}  // namespace kavrit
