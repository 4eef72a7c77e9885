#pragma once
// The providers of texts laid out inside the lines of another text (the master): an autotitle's
// title, a citation's and a hyperlink's rendered text. Each line's piece is an inline text segment
// that is also a strike container over the piece's part of the embedded text; a provider finds
// the pieces by walking the master's strikes from the element's start, one strike at a time,
// until a strike is no piece of that element (another kind, or another element of the kind next
// to it). A citation or hyperlink inside a table cell is walked in the rendered cell.
//
// The master provider is not owned: the one who makes a provider keeps the master alive for as
// long (the multipart editor, the view). Nothing is cached between calls. Main thread only.

#include "editing/TQSingleStrikeContainerProvider.h"

#include "render/TQRenderTreeQueries.h"

#include "model/vocabulary/TQTextLocation.h"

#include <cstdint>
#include <memory>

namespace kavrit {

class TQGlypher;
class TQRenderedTableCell;

// The laid-out cell that shows the location's cell: the master's band at the location's table
// offset, its cell of the location's cell index; null (and nothing logged) when there is none.
const TQRenderedTableCell* TQRenderedTableCellForTextLocation(const TQStrikeContainerProvider& master,
                                                              TQTextLocation location);

class TQAutotitleContainerProviderDelegate {
public:
    virtual ~TQAutotitleContainerProviderDelegate() = default;
    // The autotitle's range in the master string, now.
    virtual Range getAutotitleRange() const = 0;
};

// The title of an autotitle: one container for each line the autotitle is broken over.
class TQAutotitleContainerProvider final : public Object, public TQStrikeContainerProvider {
public:
    // Without a delegate the range given is used; the delegate is not retained.
    TQAutotitleContainerProvider(const TQStrikeContainerProvider* master, Range autotitleRange,
                                 std::uint64_t autotitleIdentification,
                                 const TQAutotitleContainerProviderDelegate* delegate);

    const TQStrikeContainerProvider* masterContainerProvider() const { return master_; }
    void setMasterContainerProvider(const TQStrikeContainerProvider* master) { master_ = master; }
    std::uint64_t autotitleIdentification() const { return autotitleIdentification_; }
    Range autotitleRange() const;

    // Offsets of the title.
    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override;
    const TQStrikeContainer* strikeContainerProviderGetContainerForWrappableInline(std::uint64_t) const override {
        return nullptr;
    }
    bool isRelevantContainer(const TQStrikeContainer& container) const override;
    std::vector<const TQStrikeContainer*> allContainers() const override;
    // The master's container of the enclosing paragraph (the paragraph attribute editor's).
    std::unique_ptr<TQSingleStrikeContainerProvider> strikeContainerProviderForParagraphEditor() const;

private:
    const TQStrikeContainerProvider* master_;
    Range autotitleRange_;
    std::uint64_t autotitleIdentification_;
    const TQAutotitleContainerProviderDelegate* delegate_;
};

// What citations and hyperlinks share: the walk from the element's location, in a cell or in the
// master's containers.
class TQInlineSegmentContainerProvider : public Object, public TQStrikeContainerProvider {
public:
    TQInlineSegmentContainerProvider(TQTextLocation location, const TQStrikeContainerProvider* master,
                                     std::uint64_t identification)
        : location_(location), master_(master), identification_(identification) {}

    TQTextLocation textLocation() const { return location_; }
    void setTextLocation(TQTextLocation location) { location_ = location; }
    const TQStrikeContainerProvider* masterContainerProvider() const { return master_; }
    void setMasterContainerProvider(const TQStrikeContainerProvider* master) { master_ = master; }
    std::uint64_t identification() const { return identification_; }

    // The walk: startContainerIteration, then nextContainer until it answers null.
    void startContainerIteration();
    const TQStrikeContainer* nextContainer();

    // Offsets of the element's own text.
    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override;
    const TQStrikeContainer* strikeContainerProviderGetContainerForWrappableInline(std::uint64_t) const override {
        return nullptr;
    }
    bool isRelevantContainer(const TQStrikeContainer& container) const override;
    std::vector<const TQStrikeContainer*> allContainers() const override;
    // The container of the element's start: its cell, else the master's container there.
    std::unique_ptr<TQSingleStrikeContainerProvider> strikeContainerProviderForParagraphEditor() const;

protected:
    // The glypher as a piece of this element; null when it is none.
    virtual const TQStrikeContainer* ownPiece(const TQGlypher* glypher) const = 0;

private:
    // Where a walk stands: the cell walked in (inside cells) and the next offset.
    struct Walk {
        const TQRenderedTableCell* tableCell = nullptr;
        std::uint64_t fineOffset = 0;
    };
    Walk startWalk() const;
    const TQStrikeContainer* step(Walk& walk) const;

    TQTextLocation location_;
    const TQStrikeContainerProvider* master_;
    std::uint64_t identification_;
    Walk iterator_;
};

class TQCitationContainerProvider final : public TQInlineSegmentContainerProvider {
public:
    TQCitationContainerProvider(TQTextLocation citationLocation, const TQStrikeContainerProvider* master,
                                std::uint64_t citationIdentification)
        : TQInlineSegmentContainerProvider(citationLocation, master, citationIdentification) {}
    void setCitationTextLocation(TQTextLocation location) { setTextLocation(location); }

protected:
    const TQStrikeContainer* ownPiece(const TQGlypher* glypher) const override;
};

class TQHyperlinkContainerProvider final : public TQInlineSegmentContainerProvider {
public:
    TQHyperlinkContainerProvider(TQTextLocation hyperlinkLocation, const TQStrikeContainerProvider* master,
                                 std::uint64_t hyperlinkIdentification)
        : TQInlineSegmentContainerProvider(hyperlinkLocation, master, hyperlinkIdentification) {}
    TQTextLocation hyperlinkTextLocation() const { return textLocation(); }
    void setHyperlinkTextLocation(TQTextLocation location) { setTextLocation(location); }

protected:
    const TQStrikeContainer* ownPiece(const TQGlypher* glypher) const override;
};

}  // namespace kavrit
