#pragma once
// The markings palette "marker": the markers list ("None", or "<any or no marker>" and "no marker"
// for a client offering the any-marker choice, then the eight markers with their colours), Apply,
// Previous and Next over the front TQMarkingsPaletteClient, and the application's Markers menu
// with the same choices keyed Ctrl+Alt+0-8, [ and ]. The menu is rebuilt when it is next shown
// after the front client changed; its enabling follows the front client at once, so that its keys
// act before the menu was ever opened. Check marks: on for the one marker of the selection, mixed
// for each of two or more. Main thread only.
#include "app/palettes/TQSingleSurfacePalette.h"
#include "app/palettes/TQTableView.h"
#include "app/services/TQMarkingsPaletteClient.h"
#include "app/services/TQNotifyingMenu.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QMenu;

namespace kavrit {

class TQMarkingsPalette final : public TQSingleSurfacePalette,
                                public TQTableViewDataSource,
                                public TQNotifyingMenuClient,
                                public TQMarkingsPaletteClients {
public:
    TQMarkingsPalette();
    ~TQMarkingsPalette() override;
    TQMarkingsPalette(const TQMarkingsPalette&) = delete;
    TQMarkingsPalette& operator=(const TQMarkingsPalette&) = delete;
    static TQMarkingsPalette& sharedPalette();

    // ---- front client (not owned; dropped when it goes away)
    void registerFrontClient(TQMarkingsPaletteClient* client) override;
    void resignFrontClient(TQMarkingsPaletteClient* client) override;
    void adjustForClient(TQMarkingsPaletteClient* client) override;
    TQMarkingsPaletteClient* frontClient() const override { return front_; }

    // The marker of a list row; null for rows 0 and 1 and rows past the end.
    const TQMarkerType* markerForRow(std::int64_t row) const;

    // ---- the Markers menu (not owned), built at once and then when shown after a change
    void setMarkerMenu(QMenu* menu);
    void buildMarkerMenuInMenu(QMenu& menu);
    void adjustMarkersMenu(QMenu& menu, bool enableItems);
    void notifyingMenuClientUpdate() override;

    // ---- actions
    void applySelectedRow();
    void findMarkedText(bool backward);

    // ---- the palette
    QString paletteIdentification() const override { return QStringLiteral("marker"); }
    QString paletteTitle() const override;
    TQInterfaceImage smallIcon() const override;
    TQInterfaceImage normalIcon() const override;
    QWidget* paletteSurface() override;
    bool worksWhenModal() const { return true; }

    TQTableView* markingsList() { return (void)paletteSurface(), list_; }
    QAbstractButton* previousButton() { return (void)paletteSurface(), previous_; }
    QAbstractButton* nextButton() { return (void)paletteSurface(), next_; }
    QAbstractButton* applyButton() { return (void)paletteSurface(), apply_; }
    // Replaced by tests.

    // ---- the list's data source
    std::uint64_t numberOfRowsForTQTableView(TQTableView& view) override;
    TQContextColor colorForRow(std::int64_t, TQTableView&) override { return {}; }
    QString stringForRow(std::int64_t row, TQTableView& view) override;
    TQInterfaceImage imageForRow(std::int64_t row, TQTableView& view) override;
    int cellStateForRow(std::int64_t row, TQTableView& view) override;
    void tableViewDoubleClickInRowIndex(TQTableView& view, std::int64_t row) override;
    void tableViewWriteToDragPasteboard(TQTableView&, QMimeData&, std::int64_t) override {}
    bool tableViewCanDragItems(TQTableView&) override { return false; }
    void tableViewSelectedRowIndex(TQTableView&, std::int64_t) override { adjust(); }
    bool tableViewCanSelectRow(TQTableView&, std::int64_t row) override { return row != 1; }
    bool tableViewRowEnabled(TQTableView&, std::int64_t) override { return true; }

    void adjust() override;

private:
    bool supportsAny() const { return front_ && front_->supportsAnyTextMarker(); }
    const std::vector<const TQMarkerType*>& selectedMarkings();
    void dropCache() { cache_.reset(); }
    // 1 on, -1 mixed, 0 off for a marker in the selection's markings.
    int stateForMarker(const TQMarkerType* marker);
    int stateForNoMarker();

    TQMarkingsPaletteClient* front_ = nullptr;
    // The watch of the front client's going away, and its context.
    QMetaObject::Connection frontWatch_;
    QObject frontContext_;
    std::optional<std::vector<const TQMarkerType*>> cache_;
    bool rebuildMenu_ = true;
    bool adjustMenu_ = false;
    QPointer<QMenu> menu_;
    QPointer<QWidget> surface_;
    TQTableView* list_ = nullptr;
    QAbstractButton* previous_ = nullptr;
    QAbstractButton* next_ = nullptr;
    QAbstractButton* apply_ = nullptr;
    ObserverToken defaultsObserver_;
};

// The marker an item of the Markers menu applies; null for the first item and the find items.
const TQMarkerType* TQMarkerOfMenuItem(const QAction& item);

}  // namespace kavrit
