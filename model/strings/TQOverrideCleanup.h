#pragma once
// Two passes over a whole model string, changed in place: the removal of overrides that repeat
// what a run's styles already give, and the consolidation of raw font attributes into character
// styles. Both walk the string run by run (longest effective ranges), descend into the texts of
// the tables and notes the runs hold (nested texts report no progress), and report one phase to
// the notifier, updated every 201 runs with the offset reached as a percentage of the length.

#include "model/strings/TQOperationProgressNotifier.h"

#include "platform/foundation/AttributedString.h"

namespace kavrit {

class TQStyleContext;

// Runs between progress updates.
inline constexpr int kTQProgressRunInterval = 201;

// With removeOverrides, every run loses the overrides its character, paragraph, list, section and
// page styles already give (a missing style gives none). Tables' cell texts and notes' texts are
// cleaned with the same options (their headers and footers aside); with clearRenderingCaches the
// tables and notes then drop their rendering caches. With digIntoHooters, each page range's header
// and footer text overrides are cleaned as copies that replace them over the page range. With
// neither removeOverrides nor clearRenderingCaches nothing happens and no phase is reported.
struct TQOverrideCleanupOptions {
    bool removeOverrides = false;
    bool clearRenderingCaches = false;
    bool digIntoHooters = false;
};
void cleanupString(AttributedString& s, const TQOverrideCleanupOptions& options, TQOperationProgressNotifier* notifier);
void cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(
    AttributedString& s, bool removeOverrides, bool clearRenderingCaches, bool digIntoHooters,
    TQOperationProgressNotifier* notifier);

// Every run gets, under "characterStyle", a character style of its main font's family in the
// family's default face (a run without one: "Helvetica Neue"), its main font size (else 12) and
// opaque black, as the context matches it; a style the context does not answer gets a new ID and
// is used itself (every run gets its own when context is null; with a context each style is made
// and matched once a pass and shared by every run of its font, so the pass is linear in the runs). The raw font attributes stay as
// overrides for the cleanup to remove. A family without a known default face keeps its name with
// the face "Regular" (the style then holds a substitute font).
void consolidateToStylesWithContextProgressNotifier(AttributedString& s, TQStyleContext* context,
                                                    TQOperationProgressNotifier* notifier);

}  // namespace kavrit
