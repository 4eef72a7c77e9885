#pragma once
// The provider of one table cell's text inside a master provider (the laid-out cell is the one
// container for every offset), and the provider of an inline element's text wherever the element
// sits: in a cell, a cell provider whose cell is looked up afresh on every call (so it follows
// edits of the table), elsewhere the master itself.
//
// The master provider is not owned: whoever makes a provider keeps the master alive as long.
// Failures: a cell that cannot be found is logged ("%s: can't find table cell container") and
// answers null. Main thread only.

#include "render/TQRenderTreeQueries.h"

#include "model/content/TQTable.h"
#include "model/strings/TQString.h"

#include "model/vocabulary/TQTextLocation.h"

#include <cstdint>

namespace kavrit {

class TQRenderedTableCell;

class TQTableCellContainerProviderDelegate {
public:
    virtual ~TQTableCellContainerProviderDelegate() = default;
    // The cell (absolute: its table offset counts in the master string) now; null for none.
    virtual Ref<const TQCellSpec> cellSpec() const = 0;
};

class TQTableCellContainerProvider final : public Object, public TQStrikeContainerProvider {
public:
    // Without a cell spec the delegate is asked each time; the delegate is not retained.
    TQTableCellContainerProvider(const TQStrikeContainerProvider* master, Ref<const TQCellSpec> cellSpec,
                                 const TQTableCellContainerProviderDelegate* delegate);

    // The laid-out cell of the absolute cell spec: the master's band at its table offset, that
    // band's cell at the origin of its grid rectangle.
    static const TQRenderedTableCell*
    renderedTableCellWithMasterContainerProvider(const TQStrikeContainerProvider& master, const TQCellSpec& cellSpec);

    const TQStrikeContainerProvider* masterContainerProvider() const { return master_; }
    void setMasterContainerProvider(const TQStrikeContainerProvider* master) { master_ = master; }
    Ref<const TQCellSpec> currentCellSpec() const;
    const TQRenderedTableCell* strikeContainer() const;

    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override;
    const TQStrikeContainer*
    strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const override {
        return strikeContainerProviderGetContainerForOffset(offset);
    }
    bool isRelevantContainer(const TQStrikeContainer& container) const override;
    std::vector<const TQStrikeContainer*> allContainers() const override;

private:
    const TQStrikeContainerProvider* master_;
    Ref<const TQCellSpec> cellSpec_;
    const TQTableCellContainerProviderDelegate* delegate_;
};

class TQInlineElementContainerProvider final : public Object,
                                               public TQStrikeContainerProvider,
                                               public TQTableCellContainerProviderDelegate {
public:
    // The master string is retained, the master provider is not.
    TQInlineElementContainerProvider(const TQStrikeContainerProvider* master, Ref<const TQString> masterString,
                                     TQTextLocation textLocation);

    TQTextLocation textLocation() const { return textLocation_; }
    // Builds the provider forwarded to again.
    void setTextLocation(TQTextLocation location);
    // Only the master; the forwarded-to provider follows at the next setTextLocation.
    void setMasterContainerProvider(const TQStrikeContainerProvider* master) { master_ = master; }
    const TQStrikeContainerProvider* containerProvider() const;

    // The cell of the location in the master string's table, now.
    Ref<const TQCellSpec> cellSpec() const override;

    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override;
    const TQStrikeContainer* strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const override;
    bool isRelevantContainer(const TQStrikeContainer& container) const override;
    std::vector<const TQStrikeContainer*> allContainers() const override;
    std::vector<Ref<const TQRenderedTable>> renderedTablesInRange(Range range) const override;

private:
    void setupContainerProvider();

    const TQStrikeContainerProvider* master_;
    Ref<const TQString> masterString_;
    TQTextLocation textLocation_;
    // Made for a location in a cell; otherwise the master is forwarded to.
    Ref<TQTableCellContainerProvider> cellProvider_;
    const TQStrikeContainerProvider* masterUsed_ = nullptr;
};

}  // namespace kavrit
