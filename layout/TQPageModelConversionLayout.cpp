/*
 * Runs the old layout over one conversion run. It wraps the run's providers in local adapters,
 * asks the hook for an autotitle map and lends them all to a layout manager, then copies the
 * manager's counters out if asked. A run without text or box provider does nothing.
 */
#include "layout/TQPageModelConversionLayout.h"

#include "strikes/TQContainerStrike.h"

#include "shaping/TQGlyphGenerationServices.h"

namespace kavrit {

void TQPageModelConversionFrameProvider::setFrameStrike(const Ref<TQVerticalStrikeCluster>& frameStrike,
                                                        const TQNoteFrames&, const TQNoteFrames&, const TQNoteFrames&,
                                                        std::uint64_t) {
    provider_.setFrameStrike(frameStrike ? std::optional<Range>(frameStrike->logicalRange()) : std::nullopt);
}

Hook<TQConversionAutotitleMapMaker>& TQConversionAutotitleMapMakerHook() {
    static Hook<TQConversionAutotitleMapMaker> hook("TQConversionAutotitleMapMaker");
    return hook;
}

void TQRunPageModelConversionLayout(const TQOldLayoutRun& run, TQOldLayoutCounters* counters) {
    if (!run.text || !run.boxProvider) return;
    TQPageModelConversionFrameProvider frames(*run.boxProvider);
    // Lives outside the if because the manager is given only a pointer to it: it must outlast the
    // layout call, and an empty optional becomes a null variableProvider.
    std::optional<TQPRE19ConversionVariables> variables;
    if (run.variableProvider) variables.emplace(*run.variableProvider);
    Ref<Object> map;
    // With no maker bound, map stays null and the cast below hands the manager a null resolver.
    if (const TQConversionAutotitleMapMaker& make = TQConversionAutotitleMapMakerHook().get())
        map = make(run.autotitleSetup);
    TQ_Old_LayoutManager manager({.text = run.text,
                                  .notes = run.noteStreams,
                                  .variableProvider = variables ? &*variables : nullptr,
                                  .frameProvider = &frames,
                                  .layoutOwner = nullptr,
                                  .autotitleMap = dynamic_cast<TQAutotitleResolver*>(map.get()),
                                  .doAutotitlesInTables = false});
    manager.layout(run.progress);
    if (counters) *counters = manager.counters();
}

}  // namespace kavrit
