#pragma once
// A side pane's list as the markings palette's front client while it has the focus (the rules of
// TQFocusedMarkingsClient). The markers come from and go to the pane's answers. Main thread only.
#include "app/services/TQFocusedMarkingsClient.h"

#include <functional>
#include <vector>

class QWidget;

namespace kavrit {

class TQListMarkingsClient final : public TQFocusedMarkingsClient {
public:
    struct Answers {
        // The distinct markers of the selected rows.
        std::function<std::vector<const TQMarkerType*>()> selectedMarkings;
        // Gives every selected row the marker (null: none).
        std::function<void(const TQMarkerType*)> applyMarker;
    };

    explicit TQListMarkingsClient(Answers answers) : answers_(std::move(answers)) {}

    void listDidTakeFocus() { didTakeFocus(); }
    void listDidLoseFocus(const QWidget& list) { didLoseFocus(list); }

    bool supportsAnyTextMarker() override { return false; }
    bool canScanForMarkedText() override { return false; }
    std::vector<const TQMarkerType*> selectedMarkings() override;
    void applyMarker(const TQMarkerType* marker) override;
    void findMarkedTextOfType(const TQMarkerType*, bool) override {}
    bool editingEnabled() override { return true; }

private:
    Answers answers_;
};

}  // namespace kavrit
