#pragma once
// The old layout of the page-model conversion: TQRunPageModelConversionLayout is what
// bindLayoutHooks binds as the document format's TQOldLayoutRunnerHook. It lays the text out with
// TQ_Old_LayoutManager into the frames of the conversion's box provider (seen as a
// TQFrameProvider: one frame per page model, page-number fields showing "##", each page's start
// recorded), with the conversion's variables and dates, the document's note streams and an
// autotitle map over the document's setup when the maps bound a maker for one (without it
// autotitles show no numbers). Autotitles in tables are off; there is no layout owner.
//
// Runs on the loading thread; the run's objects live for the run only.

#include "layout/TQOldLayout.h"

#include "model/fileformat/TQPageModelConversion.h"

#include "platform/foundation/Hook.h"

#include <functional>

namespace kavrit {

class TQAutotitleSetup;

// The conversion's box provider as the old layout's frame provider.
class TQPageModelConversionFrameProvider final : public TQFrameProvider {
public:
    explicit TQPageModelConversionFrameProvider(TQPageModelConversionBoxProvider& provider) : provider_(provider) {}

    void frameProviderStart() override { provider_.frameProviderStart(); }
    void frameProviderEnd() override { provider_.frameProviderEnd(); }
    Rect getNextFrame() override { return provider_.getNextFrame(); }
    // Records the frame's logical range; the note frames and the offset are not used.
    void setFrameStrike(const Ref<TQVerticalStrikeCluster>& frameStrike, const TQNoteFrames& footnoteStrikes,
                        const TQNoteFrames& bottomnoteStrikes, const TQNoteFrames& endnoteStrikes,
                        std::uint64_t nextPageLogicalOffset) override;
    bool canBreakOverPages() const override { return provider_.canBreakOverPages(); }
    void loadPageModelForOffset(std::uint64_t offset) override { provider_.loadPageModelForOffset(offset); }
    QString getPageNumberString() const override { return provider_.getPageNumberString(); }
    QString getTotalPageNumberString() const override { return provider_.getTotalPageNumberString(); }

private:
    TQPageModelConversionBoxProvider& provider_;
};

// The conversion's variables and dates as glyph generation asks them.
class TQPRE19ConversionVariables final : public TQTextVariableProvider {
public:
    explicit TQPRE19ConversionVariables(const TQPRE19ConversionTextVariableProvider& provider) : provider_(provider) {}
    QDateTime creationDate() const override { return provider_.creationDate(); }
    QDateTime openingDate() const override { return provider_.openingDate(); }
    QString getVariableStringWithIndex(std::uint64_t index) const override {
        return provider_.getVariableStringWithIndex(index);
    }
    std::uint64_t changeCount() const override { return provider_.changeCount(); }

private:
    const TQPRE19ConversionTextVariableProvider& provider_;
};

// An autotitle map with the setup as its scheme, its pointers reset; the object must adopt
// TQAutotitleResolver. Bound by the maps at start-up.
using TQConversionAutotitleMapMaker = std::function<Ref<Object>(const TQAutotitleSetup* setup)>;
Hook<TQConversionAutotitleMapMaker>& TQConversionAutotitleMapMakerHook();

// One run of the old layout over the run's text; counters, when given, receive what it did.
void TQRunPageModelConversionLayout(const TQOldLayoutRun& run, TQOldLayoutCounters* counters = nullptr);

}  // namespace kavrit
