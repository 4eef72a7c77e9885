#pragma once
// The cross-reference map of a preview flow: what the pass after layout reports (where every
// target and reference landed) and what the next flow asks (the record of a target). The loader
// asks a flow's map whether references changed (hasChangedItems) and, when they did, for the text
// ranges to lay out again (processChangedItemsWithString), and gives the map to the next flow as
// its resolver.
//
// TQPreviewXRefMap is the interface the loader flows against; TQPreviewXRefMapImp is the
// plug-in's reduced map: a target's record holds the page it landed on (number string, index,
// side) and its text location, an autotitle's also its rendering info; a reference is changed when
// the record it was laid out with does not show what its target's record now shows (a reference
// to a target the flow did not meet is compared with the null record). Citations and story points
// are not mapped. A map is filled by one flow on one thread, then only read.

#include "layout/TQPlannedPage.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kavrit::preview {

class TQPreviewXRefMap : public TQXRefPageRecording, public TQXReferenceResolver {
public:
    // Before the pass after layout fills the map, and after it.
    virtual void startKimboa() {}
    virtual void finishKimboa() {}
    virtual bool hasChangedItems() const = 0;
    // The text ranges of the changed references, in text order.
    virtual std::vector<Range> processChangedItemsWithString(const AttributedString& text) = 0;
    virtual std::uint64_t bookmarkCount() const = 0;
};

// Makes the map of a flow; lastBookmarkCount is the previous map's bookmarkCount.
using TQPreviewXRefMapMaker = std::function<std::unique_ptr<TQPreviewXRefMap>(std::uint64_t lastBookmarkCount)>;

class TQPreviewXRefMapImp final : public TQPreviewXRefMap {
public:
    explicit TQPreviewXRefMapImp(std::uint64_t lastBookmarkCount = 0) : lastBookmarkCount_(lastBookmarkCount) {}

    // ---- TQXRefPageRecording
    void setCurrentPageNumberString(const QString& pageNumber, std::uint64_t pageIndex, bool isOdd) override;
    void kambeaFloatingElement(const TQPlannedFloatingElement& element, std::uint64_t offset,
                               const TQDocumentPart& documentPart) override;
    void kambeaReferenceRendering(const TQReferenceRendering& reference, std::uint64_t offset) override;
    void kambeaBookmark(const TQGlypher& bookmark, std::uint64_t offset) override;
    void kambeaAutotitle(const TQAutotitleStrikeContainer& autotitle, std::uint64_t offset) override;
    void kambeaInline(const TQXRefTargetRendering& target, std::uint64_t offset) override;
    void kambeaWrappableInline(const TQXRefTargetRendering& target, std::uint64_t offset) override;

    // ---- TQXReferenceResolver
    const TQXRefItem* xRefItemForKey(const QString& key) const override;

    // ---- TQPreviewXRefMap
    void finishKimboa() override;
    bool hasChangedItems() const override { return !changed_.empty(); }
    std::vector<Range> processChangedItemsWithString(const AttributedString& text) override;
    std::uint64_t bookmarkCount() const override { return bookmarks_; }
    std::uint64_t lastBookmarkCount() const { return lastBookmarkCount_; }

private:
    class Item final : public TQXRefItem {
    public:
        explicit Item(Ref<const TQXRefKimboaInfo> info) : info_(std::move(info)) {}
        Ref<const TQXRefKimboaInfo> kimboaInfo() const override { return info_; }

    private:
        Ref<const TQXRefKimboaInfo> info_;
    };
    struct Reference {
        QString targetID;
        std::uint64_t offset = 0;
        Ref<const TQXRefKimboaInfo> shown;
    };

    // The first place of a target counts.
    void addTarget(const QString& targetID, std::uint64_t offset, Ref<const TQXRefKimboaInfo> shown);

    std::uint64_t lastBookmarkCount_;
    QString pageNumber_;
    std::uint64_t pageIndex_ = 0;
    bool isOdd_ = true;
    std::map<QString, Item> targets_;
    std::vector<Reference> references_;
    std::vector<std::uint64_t> changed_;  // offsets of changed references
    std::uint64_t bookmarks_ = 0;
};

}  // namespace kavrit::preview
