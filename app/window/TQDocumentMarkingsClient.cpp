/*
 * Links a document to the markings palette in both directions. The palette's questions and orders
 * arrive at the client object, which hands them to the document's review commands; after a marker
 * is applied, the palette is told to adjust itself. The free functions register, resign and adjust
 * that same client, and do nothing while the document is not whole or no palette hook is set. The
 * contextual menu items are built here too, with their check marks taken from the client's view of
 * the selection.
 */
#include "app/window/TQDocumentMarkingsClient.h"

#include "app/autotitleui/TQMarkingsPalette.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/WindowTr.h"

#include "model/vocabulary/TQMarkerType.h"

#include <algorithm>

namespace kavrit {

// Resigning here keeps the palette from holding a pointer to a destroyed client, even if no resign
// call came before.
TQDocumentMarkingsClient::~TQDocumentMarkingsClient() {
    if (TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared()) palette->resignFrontClient(this);
}

// Returns each marker once, in order of first appearance, and drops objects that are not markers:
// A, null, B, A becomes A, B.
std::vector<const TQMarkerType*> TQDocumentMarkingsClient::selectedMarkings() {
    std::vector<const TQMarkerType*> markings;
    for (const ObjectRef& object : document_.commands().review().selectedMarkings()) {
        const auto* marker = objectCast<const TQMarkerType>(object.get());
        if (marker && std::find(markings.begin(), markings.end(), marker) == markings.end()) markings.push_back(marker);
    }
    return markings;
}

void TQDocumentMarkingsClient::applyMarker(const TQMarkerType* marker) {
    document_.commands().review().applyMarker(marker);
    TQAdjustMarkingsForDocument(document_);
}

void TQDocumentMarkingsClient::findMarkedTextOfType(const TQMarkerType* marker, bool backward) {
    document_.commands().review().findMarkedTextOfType(marker, backward);
}

bool TQDocumentMarkingsClient::editingEnabled() { return document_.editingEnabled(); }

// Created on first request and then reused. Register, resign and adjust must all pass the same
// address, or the palette could not match them to one client.
TQDocumentMarkingsClient& TQDocumentReviewCommands::markingsClient() {
    if (!markingsClient_) markingsClient_ = std::make_unique<TQDocumentMarkingsClient>(document_);
    return *markingsClient_;
}

void TQSetMarkersMenu(QMenu* menu) { TQMarkingsPalette::sharedPalette().setMarkerMenu(menu); }

void TQRegisterMarkingsFrontClient(TQKavritDocument& document) {
    // A document still being read has no commands, hence no client.
    if (!document.isWhole()) return;
    if (TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared())
        palette->registerFrontClient(&document.commands().review().markingsClient());
}

void TQResignMarkingsFrontClient(TQKavritDocument& document) {
    if (!document.isWhole()) return;
    if (TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared())
        palette->resignFrontClient(&document.commands().review().markingsClient());
}

void TQAdjustMarkingsForDocument(TQKavritDocument& document) {
    if (!document.isWhole()) return;
    if (TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared())
        palette->adjustForClient(&document.commands().review().markingsClient());
}

std::vector<Ref<TQContextualActionItem>> TQMarkerContextualItems(TQKavritDocument& document,
                                                                 TQContextualActionTarget* target) {
    using Item = TQContextualActionItem;
    const std::vector<const TQMarkerType*> selected =
        document.isWhole() ? document.commands().review().markingsClient().selectedMarkings()
                           : std::vector<const TQMarkerType*>{};
    std::vector<Ref<Item>> items;
    items.push_back(Item::contextualActionItem(WindowTr::tr("None"), target, TQCommandId::ApplyMarker));
    items.push_back(Item::seperatorItem());
    for (std::int32_t value = 1; value <= 8; ++value) {
        // The result is used without a null check, so each value from 1 to 8 must have a marker.
        const TQMarkerType* marker = TQMarkerType::markerTypeWithValue(value);
        // The marker travels as the item's represented object, which the ApplyMarker command reads
        // back from its sender. "None" above carries no object, so the command receives null.
        Ref<Item> item = Item::contextualActionItem(marker->defaultMarkerName(), {}, target, TQCommandId::ApplyMarker,
                                                    ObjectRef(marker));
        if (std::find(selected.begin(), selected.end(), marker) != selected.end()) item->setState(1);
        items.push_back(std::move(item));
    }
    items.push_back(Item::seperatorItem());
    items.push_back(Item::contextualActionItem(WindowTr::tr("Find previous marked text"), target,
                                               TQCommandId::FindPreviousMarkedText));
    items.push_back(
        Item::contextualActionItem(WindowTr::tr("Find next marked text"), target, TQCommandId::FindNextMarkedText));
    return items;
}

}  // namespace kavrit
