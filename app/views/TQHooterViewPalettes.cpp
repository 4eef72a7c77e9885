// The rich-text field as the front client of the palettes while it has the focus.

#include "app/views/TQHooterView.h"

#include "app/services/TQFocusedMarkingsClient.h"

#include "editing/TQAttributesTargets.h"
#include "editing/TQTextEditor.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/vocabulary/TQMarkerType.h"

#include <algorithm>

namespace kavrit {

namespace {

// The markers of the field's selection, applied through its character editor; no search.
class MarkingsClient final : public TQFocusedMarkingsClient, public TQHooterViewPaletteClient {
public:
    explicit MarkingsClient(TQHooterView& field) : field_(field) {}

    // Passes on the field's enableMarkings as it stands at this moment; resignWithManagers is the
    // counterpart that gives the place back.
    void registerWithManagers() override { didTakeFocus(field_.enableMarkings()); }
    void resignWithManagers() override { giveBack(); }
    void adjustForField() override { selectionDidChange(); }

    bool supportsAnyTextMarker() override { return false; }
    bool canScanForMarkedText() override { return false; }
    // Gathers the distinct markers of the selection in the order they are first met, compared by
    // pointer: markers A, B, A give A, B. Objects that are not markers are skipped, and without a
    // character editor to ask the list is empty.
    std::vector<const TQMarkerType*> selectedMarkings() override {
        std::vector<const TQMarkerType*> markings;
        if (TQCharacterAttributesTarget* target = TQCharacterTargetOf(field_.editor().characterEditor()))
            for (const ObjectRef& object : target->getCurrentMarkerTypes()) {
                const auto* marker = objectCast<const TQMarkerType>(object.get());
                if (marker && std::find(markings.begin(), markings.end(), marker) == markings.end())
                    markings.push_back(marker);
            }
        return markings;
    }
    // A null marker goes to the editor as an empty reference. Without a character target, or in a
    // disabled field, it beeps and leaves the text as it is.
    void applyMarker(const TQMarkerType* marker) override {
        TQCharacterAttributesTarget* target = TQCharacterTargetOf(field_.editor().characterEditor());
        if (!target || !field_.isEnabled()) return TQSystemBeep();
        target->setCurrentMarkerType(marker ? ObjectRef(marker) : ObjectRef());
        // The selection itself stays put, but its markers are now different, so the change is
        // announced as a selection change.
        selectionDidChange();
    }
    void findMarkedTextOfType(const TQMarkerType*, bool) override { TQSystemBeep(); }
    bool editingEnabled() override { return true; }

private:
    TQHooterView& field_;
};

}  // namespace

// The hook is built on the first call, so code that installs a maker during static initialisation
// finds it ready.
Hook<TQHooterViewPaletteClientMaker>& TQHooterViewPaletteClientHook() {
    static Hook<TQHooterViewPaletteClientMaker> hook("TQHooterViewPaletteClientHook");
    return hook;
}

// Builds the clients on first use. The field's own markings client must stay at the front, because
// the cast below relies on it; a client from the hook goes behind it, and a maker that returns
// null adds nothing.
TQMarkingsPaletteClient& TQHooterView::markingsClient() {
    if (paletteClients_.empty()) {
        paletteClients_.push_back(std::make_unique<MarkingsClient>(*this));
        if (const TQHooterViewPaletteClientMaker& make = TQHooterViewPaletteClientHook().get())
            if (std::unique_ptr<TQHooterViewPaletteClient> client = make(*this))
                paletteClients_.push_back(std::move(client));
    }
    return static_cast<MarkingsClient&>(*paletteClients_.front());
}

void TQHooterView::registerWithManagers() {
    (void)markingsClient();
    // The order here, markings first, is the one that resignWithManagers runs backwards.
    for (const auto& client : paletteClients_) client->registerWithManagers();
}

void TQHooterView::resignWithManagers() {
    // The last registered gives back first, so each palette gets the client it had.
    for (auto it = paletteClients_.rbegin(); it != paletteClients_.rend(); ++it) (*it)->resignWithManagers();
}

void TQHooterView::adjustManagers() {
    // Without the focus the palettes may belong to another client, so changes in this field are
    // not reported to them.
    if (!isFirstResponder_) return;
    for (const auto& client : paletteClients_) client->adjustForField();
}

void TQHooterView::insertAutomaticNumberForFlow(const TQAutotitleFlow& flow) {
    const TQAutotitleSetup* setup = autotitleSetup();
    TQTextEditor* text = editor_->currentEventResponderEditor();
    // All three are needed: a setup to take the flow's specification from, an editor with a
    // selection to insert at, and the editor's consent.
    if (!setup || !text || !editor_->canInsertAutotitle()) return TQSystemBeep();
    // The title is compiled with the attributes at the selection, so that it can match the text
    // around it; an empty dictionary stands in when there are none.
    const AttributedString::Attributes around = text->selectionAttributes();
    const Ref<AttributedString> title = TQAutotitle::compileAttributedTitleWithOptionalInitialString(
        QString(), flow.mentionFormat().get(), around ? *around : Dictionary());
    text->insertAutotitleAtSelection(*TQAutotitle::autotitleWithFlowSpec(setup->specForAutotitleFlow(&flow), *title),
                                     nullptr, 0);
}

// Gives one flow at most, that of the selected autotitle, and an empty list when there is no
// editor or no autotitle is selected.
std::vector<TQAutotitleFlowSpec> TQHooterView::selectedAutotitleFlows() const {
    const TQTextEditor* text = editor_->currentEventResponderEditor();
    const Ref<const TQAutotitle> autotitle = text ? text->selectedAutotitle() : nullptr;
    if (!autotitle) return {};
    return {autotitle->streamSpec()};
}

}  // namespace kavrit
