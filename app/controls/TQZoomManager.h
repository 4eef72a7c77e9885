#pragma once
// The zoom menu and its actions: zoom in and out, fit width, fit page, the preset percentages, an
// item for any other percentage with the panel that asks for one, and the spread modes, acting on
// one front client that owns the real zoom and spread mode. Items are checkable actions; a number
// item carries its value as the action's data (1 fit width, 2 fit page). One shared manager drives
// the main menu's Zoom submenu for the front document, its Zoom In, Zoom Out and 100% items
// standing for their commands with their keys (Ctrl++ and Ctrl+=, Ctrl+-, Ctrl+0); each zoom
// control makes a private one over its own menu. Clients are not retained: a client resigns before it goes away. Main thread only.
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;

namespace kavrit {

class TQSpreadMode;
class TQZoomManager;
struct TQNumberPanelRequest;

inline constexpr double kTQZoomFitWidth = 1;
inline constexpr double kTQZoomFitPage = 2;

class TQZoomManagerClient {
public:
    virtual ~TQZoomManagerClient() = default;
    virtual double getNominalZoomValueForZoomManager(TQZoomManager* manager) = 0;
    virtual double getActualZoomValueForZoomManager(TQZoomManager* manager) = 0;
    virtual const TQSpreadMode* getSpreadModeForZoomManager(TQZoomManager* manager) = 0;
    virtual void setNominalZoomValueForZoomManager(double value, TQZoomManager* manager) = 0;
    virtual void setSpreadModeForZoomManager(const TQSpreadMode* mode, TQZoomManager* manager) = 0;
};

class TQZoomManager final : public QObject {
    Q_OBJECT
public:
    TQZoomManager();
    ~TQZoomManager() override;

    static const std::vector<double>& presetZoomValues();
    // Made on first use, with zoom in and out items; the shell gives it the Zoom menu.
    static TQZoomManager& sharedManager();

    // Not owned; rebuilt and adjusted.
    void setMenu(QMenu* menu);
    QMenu* menu() const { return menu_; }
    void setHasZoomInAndOutItems(bool flag);
    bool hasZoomInAndOutItems() const { return hasZoomInAndOut_; }

    void registerFrontClient(TQZoomManagerClient* client);
    void resignFrontClient(TQZoomManagerClient* client);
    void adjustForClient(TQZoomManagerClient* client);
    TQZoomManagerClient* frontClient() const { return front_; }

    // The first number item of that value; null for none.
    QAction* itemForNominalZoomValue(double value) const;
    QAction* otherItem() const { return otherItem_; }
    // -1 when there is none.
    static double getNextHigherZoomPercent(double value);
    static double getNextLowerZoomPercent(double value);

    void zoomInAction();
    void zoomOutAction();
    void otherItemAction();

    // What the "Other..." item runs: the number entered, -1 when cancelled. The modal number
    // panel unless replaced.
    using NumberPanelRunner = std::function<double(const TQNumberPanelRequest&)>;
    void setNumberPanelRunner(NumberPanelRunner runner) { runNumberPanel_ = std::move(runner); }
    // The system beep unless replaced.

private:
    void buildMenu();
    void adjust();
    QAction* addItem(const QString& title);

    QPointer<QMenu> menu_;
    bool hasZoomInAndOut_ = false;
    TQZoomManagerClient* front_ = nullptr;
    QAction* otherItem_ = nullptr;
    NumberPanelRunner runNumberPanel_;
};

}  // namespace kavrit
