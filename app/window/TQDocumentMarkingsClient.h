#pragma once
// The document as the markings palette's front client: the markers at its selection, applied and
// searched through its review commands. Registered while its window is key, through app/services'
// TQMarkingsPaletteClients hook. Main thread only.
#include "app/services/TQMarkingsPaletteClient.h"

#include "editing/TQContextualActionItem.h"

class QMenu;

namespace kavrit {

class TQKavritDocument;

class TQDocumentMarkingsClient final : public TQMarkingsPaletteClient {
public:
    explicit TQDocumentMarkingsClient(TQKavritDocument& document) : document_(document) {}
    ~TQDocumentMarkingsClient() override;

    bool supportsAnyTextMarker() override { return false; }
    bool canScanForMarkedText() override { return true; }
    std::vector<const TQMarkerType*> selectedMarkings() override;
    void applyMarker(const TQMarkerType* marker) override;
    void findMarkedTextOfType(const TQMarkerType* marker, bool backward) override;
    bool editingEnabled() override;

private:
    TQKavritDocument& document_;
};

// The application's Markers menu, kept by the markings palette.
void TQSetMarkersMenu(QMenu* menu);
void TQRegisterMarkingsFrontClient(TQKavritDocument& document);
void TQResignMarkingsFrontClient(TQKavritDocument& document);
void TQAdjustMarkingsForDocument(TQKavritDocument& document);
// The contextual menu's Marker submenu: the Markers menu's items for the document ("None", the
// eight markers, those of the selection checked, then the two finds).
std::vector<Ref<TQContextualActionItem>> TQMarkerContextualItems(TQKavritDocument& document,
                                                                 TQContextualActionTarget* target);

}  // namespace kavrit
