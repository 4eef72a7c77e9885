#pragma once
// A side pane's list as the markings palette's front client: registered when the list takes the
// focus, the client it displaced (the document) registered again when the focus moves elsewhere in
// the list's window or the list goes away. The focus leaving for a popup (the Markers menu, a
// context menu) or for another window (the palette) keeps the list registered, so that the menu and
// the palette act on its selection. The markers come from and go to the pane's answers. Main thread
// only.
#include "app/services/TQMarkingsPaletteClient.h"

#include <functional>
#include <vector>

class QWidget;

namespace kavrit {

class TQListMarkingsClient final : public TQMarkingsPaletteClient {
public:
    struct Answers {
        // The distinct markers of the selected rows.
        std::function<std::vector<const TQMarkerType*>()> selectedMarkings;
        // Gives every selected row the marker (null: none).
        std::function<void(const TQMarkerType*)> applyMarker;
    };

    explicit TQListMarkingsClient(Answers answers) : answers_(std::move(answers)) {}
    ~TQListMarkingsClient() override;

    void listDidTakeFocus();
    void listDidLoseFocus(const QWidget& list);
    // The list's selection changed.
    void selectionDidChange();
    bool isFrontClient() const;

    bool supportsAnyTextMarker() override { return false; }
    bool canScanForMarkedText() override { return false; }
    std::vector<const TQMarkerType*> selectedMarkings() override;
    void applyMarker(const TQMarkerType* marker) override;
    void findMarkedTextOfType(const TQMarkerType*, bool) override {}
    bool editingEnabled() override { return true; }

private:
    void resignToPrevious();
    void setPrevious(TQMarkingsPaletteClient* client);

    Answers answers_;
    TQMarkingsPaletteClient* previous_ = nullptr;
};

}  // namespace kavrit
