#pragma once
// The palette manager: the one shared owner of every floating palette group. It builds the
// groups from the palette configuration stored per screen layout in the user defaults and stores
// the configuration again at quit and around the full-screen mode; it toggles, resets, reveals,
// hides and disables the palettes and changes every heap's tab display. It is every group's
// delegate (registration, snapping, the full-screen group), the palette manager the controls see
// (TQPaletteManagerAccess) and the heaps' manager (TQTPaletteHeapServices). Its palettes come by
// identification from its delegate, the application. Main thread only.
#include "app/controls/TQPaletteManagerAccess.h"
#include "app/palettes/TQTPaletteConfiguration.h"
#include "app/palettes/TQTPaletteHeap.h"
#include "app/palettes/TQTPaletteHeapGroup.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace kavrit {

// Answered by the application.
class TQTPaletteManagerDelegate {
public:
    virtual ~TQTPaletteManagerDelegate() = default;
    // The default heaps, each a list of identifications; the available palettes, in this order.
    virtual std::vector<QStringList> defaultPaletteGroups() const = 0;
    virtual TQTPalette* paletteWithID(const QString& identification) const = 0;
    // Kept between the full-screen group and the palette area's right (width) and top (height).
    virtual Size topRightFullScreenPadding() const { return {0, 0}; }
};

// The screens the manager places groups on: the layout key and the first screen.
struct TQTPaletteScreenLayout {
    QString key;
    TQTPaletteScreen firstScreen;
};

class TQTPaletteManager final : public TQTPaletteHeapGroupDelegate,
                                public TQPaletteManagerAccess,
                                public TQTPaletteHeapServices {
    Q_OBJECT
public:
    TQTPaletteManager();
    ~TQTPaletteManager() override;
    // Made on first use, never released.
    static TQTPaletteManager& sharedManager();

    void setDelegate(TQTPaletteManagerDelegate* delegate) { delegate_ = delegate; }
    TQTPaletteManagerDelegate* delegate() const { return delegate_; }
    // Qt's screens unless set (tests give their own).
    void setScreenLayoutProvider(std::function<TQTPaletteScreenLayout()> provider);
    TQTPaletteScreenLayout screenLayout() const;

    bool isConfigured() const { return isConfigured_; }
    const std::vector<QPointer<TQTPaletteHeapGroup>>& paletteHeapGroups() const { return heapGroups_; }
    bool palettesHidden() const { return palettesHidden_; }
    const std::optional<QStringList>& toggledGroupIDs() const { return toggledGroupIDs_; }
    TQTPaletteTabDisplayMode tabDisplayMode() const { return tabDisplayMode_; }
    TQTPaletteTabDisplaySize tabDisplaySize() const { return tabDisplaySize_; }
    bool inFullScreenMode() const { return inFullScreenMode_; }

    // ---- commands
    void loadDefaultConfiguration();
    void saveCurrentConfiguration();
    void resetPalettePositions();
    void togglePalettes();
    void setPalettesHidden(bool hidden) override;
    void setPalettesEnabled(bool enabled) override;
    void revealPalette(TQTPalette* palette);
    // Reveals the palette of that identification.
    void showPalette(const QString& identification);
    void setTabDisplayMode(TQTPaletteTabDisplayMode mode, bool animate) override;
    void setTabDisplaySize(TQTPaletteTabDisplaySize size, bool animate) override;

    // ---- queries
    std::vector<TQTPalette*> allAvailablePalettes() const override;
    TQTPaletteHeap* heapForPalette(const TQTPalette* palette) const override;
    std::vector<TQTPaletteHeapGroup*> visibleGroups() const;
    void refreshViews();
    // Points in the y-up screen space.
    TQTPaletteHeapGroup* hitTestMouseLocation(Point point, const TQTPaletteHeapGroup* excluding) const;
    TQTPaletteHeapDropSpot heapDropSpotForMouseLocation(Point point, const TQTPaletteHeapGroup* group) const;

    // ---- configurations
    TQTPaletteConfiguration loadPaletteConfigurationForKey(const QString& key) const;
    void storePaletteConfiguration(const TQTPaletteConfiguration& configuration, const QString& key);
    void setPaletteConfiguration(const TQTPaletteConfiguration& configuration);
    TQTPaletteConfiguration paletteConfiguration() const;
    TQTPaletteConfiguration defaultConfiguration() const;
    QString fullScreenKey() const;
    void disposeHeapGroups();
    void addHeapGroup(TQTPaletteHeapGroup* group);

    // ---- full screen
    void enterFullscreenForOwnerView(QWidget* ownerView, bool toolbarVisible) override;
    void exitFullScreenMode() override;
    void fullScreenOwnerWillDealloc(QWidget* ownerView);
    void adjustToFullScreenToolbar(bool visible);
    void positionFullScreenPalette() override;
    void didSwitchScreen();
    TQTPaletteHeapGroup* fullScreenHeapGroup() const;
    bool palettesVisibleInFullScreen() const;
    double fullScreenHeapGroupWidth() const override;

    // ---- TQPaletteManagerAccess
    Rect visibleFrameMinusPalettes(const Rect& visibleFrame) const override;
    Rect visibleFrameMinusPalettes(const Rect& visibleFrame, const Rect& forRect) const;
    void centerOnVisibleFrameMinusPalettes(QWidget* window) override;
    std::vector<QWidget*> paletteWindows() const override;
    bool isPaletteWindow(const QWidget* window) const override;
    QWidget* fullScreenPaletteGroup() const override;

    // ---- TQTPaletteHeapGroupDelegate
    void registerHeapGroup(TQTPaletteHeapGroup* group) override;
    void unregisterHeapGroup(TQTPaletteHeapGroup* group) override;
    TQTPaletteHeapGroup* paletteHeapGroupToSnapFrameTo(const Rect& frame, const TQTPaletteHeapGroup* group) override;
    bool paletteHeapGroupBelongsToFullScreen(const TQTPaletteHeapGroup* group) const override;

signals:
    // Around a change of the tabs' display mode or size.
    void tabDisplayWillChange();
    void tabDisplayDidChange();
    // A group of the manager's shows or hides (its own signals, relayed).
    void heapGroupWillShow(TQTPaletteHeapGroup* group);
    void heapGroupDidShow(TQTPaletteHeapGroup* group);
    void heapGroupWillHide(TQTPaletteHeapGroup* group);
    void heapGroupDidHide(TQTPaletteHeapGroup* group);

private:
    QStringList availableIDs() const;
    void pruneGroups() const;

    TQTPaletteManagerDelegate* delegate_ = nullptr;
    std::function<TQTPaletteScreenLayout()> screens_;
    TQTPaletteTabDisplayMode tabDisplayMode_ = kTQTPaletteTabIconAndText;
    TQTPaletteTabDisplaySize tabDisplaySize_ = kTQTPaletteTabSmall;
    mutable std::vector<QPointer<TQTPaletteHeapGroup>> heapGroups_;
    std::optional<QStringList> toggledGroupIDs_;
    std::vector<QPointer<TQTPaletteHeapGroup>> hiddenPalettes_;
    bool palettesHidden_ = false;
    bool inFullScreenMode_ = false;
    bool fullScreenToolbarVisible_ = false;
    bool isConfigured_ = false;
    QPointer<QWidget> fullscreenOwner_;
};

}  // namespace kavrit
