#pragma once
// The document's lasting plan of page ranges: runs of pages sharing one page style, keyed by the
// text offset at which each begins (TQOffsetMappedArray). Each range keeps its page models from
// one layout run to the next, so pages keep their identity, caches and floating elements while
// text is edited: damage removes only the ranges that start inside it (a range that starts
// exactly at the damage and reaches past it stays), later ranges shift; a new paper size or
// binding drops every range. During a run the page provider walks the map: startPageIteration,
// a range opened at each page-style break (startNewPageRangeAt), getNextPage for every page
// (numbered and indexed as it goes, with the range's restart), stopPageIteration at the text end.
// A range hands out its stored pages first and makes new ones with the floating elements its
// container places on that index; pages the run did not reach are dropped when it stops.
//
// TQPageProvider is one run's walker: where an edit in progress overrides a header or footer
// (on a document page index) or a floating element, it hands out a private copy of the page and
// the map keeps its own. A floating-element override goes to the page of its range whose index in
// the range is the override's, and leaves the page it was taken from.
//
// Lookups that find nothing answer null, kNotFound or 0 (logged where said); nothing raises.
// Used by one thread at a time.

#include "layout/TQEffectiveSectionAttributesConcrete.h"
#include "layout/TQNewPageModel.h"

#include "model/content/TQFloatingElement.h"

#include "base/TQOffsetMappedArray.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace kavrit {

class TQTextModel;
class TQXReferenceResolver;

using TQPageModels = std::vector<Ref<TQNewPageModel>>;

class TQPageRange final : public Object {
public:
    // initWithPageBounds:rtlBinding:attributes: the attributes at the range's start offset.
    TQPageRange(Rect pageBounds, bool rtlBinding, const Dictionary& attributes);
    // With the attributes already resolved from the same dictionary.
    TQPageRange(Rect pageBounds, bool rtlBinding, const Dictionary& attributes,
                Ref<const TQEffectivePageAttributesConcrete> effectiveAttributes);

    const Rect& pageBounds() const { return pageBounds_; }
    const TQPageMargins& margins() const { return margins_; }
    const Ref<const TQEffectivePageAttributesConcrete>& effectiveAttributes() const { return effectiveAttributes_; }
    bool pageNumberingRestartOn() const { return effectiveAttributes_->pageNumberingRestartOn(); }
    std::int64_t pageNumberingRestartOrigin() const { return effectiveAttributes_->pageNumberingRestartOrigin(); }
    bool landscapeOrientation() const;
    const TQPageModels& pageModels() const { return pageModels_; }
    const Ref<const TQFloatingElementsContainer>& floatingElements() const { return floatingElements_; }
    // Some element sits on a page the range no longer has.
    bool hasOutOfRangeFloaters() const;

    void startPageIteration() { pageIterator_ = 0; }
    Ref<TQNewPageModel> getNextPage(const TQXReferenceResolver* resolver);
    // Hands out again, without a look at each, the pages from the first through last when the range
    // still holds them at their places: its pages are only ever appended or dropped from an index
    // on, so holding its first and last model of an earlier run it holds those between.
    bool passThrough(const TQNewPageModel& first, const TQNewPageModel& last);
    // Drops the pages from the iterator on.
    void stopPageIteration();
    // Keeps every page (a run that took the rest of the previous plan).
    void keepAllPages() { pageIterator_ = pageModels_.size(); }

    QString className() const override { return QStringLiteral("TQPageRange"); }
    QString description() const override;

private:
    Rect pageBounds_;
    TQPageMargins margins_;
    bool rtlBinding_;
    Ref<const TQEffectivePageAttributesConcrete> effectiveAttributes_;
    TQPageModels pageModels_;
    Ref<const TQFloatingElementsContainer> floatingElements_;
    std::uint64_t pageIterator_ = 0;
};

// A planned floating element with its cross-reference kimboa looked up in the resolver (the null
// kimboa for a target the resolver does not know or has no kimboa of; none without a target).
Ref<TQPlannedFloatingElement> TQMakePlannedFloatingElement(Ref<const TQFloatingElement> element,
                                                           const TQXReferenceResolver* resolver);

class TQPageMap final : public Object {
public:
    // Origin 0, 0; width and height rounded in single precision, at least 10.
    static Rect calculatePageBoundsWithPaperSize(Size paperSize);

    TQPageMap();

    const Rect& pageBounds() const { return pageBounds_; }
    bool rtlBinding() const { return rtlBinding_; }
    // The same bounds and binding change nothing; anything else drops every range.
    void setPaperSize(Size paperSize, bool rtlBinding);
    // damageStart, damageEnd in the text before the edit; delta the change in length.
    void applyDemage(std::uint64_t damageStart, std::uint64_t damageEnd, std::int64_t delta);

    // ---- one layout run
    void startPageIteration();
    void startNewPageRangeAt(std::uint64_t offset, const Dictionary& attributes);
    // Null before a range is open.
    Ref<TQNewPageModel> getNextPage(const TQXReferenceResolver* resolver);
    // keepingPages: the run took the pages after the current one from the previous run as they
    // were; the current range keeps them, and the later ranges stay as they are.
    void stopPageIteration(std::uint64_t endOffset, bool keepingPages = false);
    std::int64_t currPageNumber() const { return currPageNumber_; }
    // The column provider raises the next number for the parity of a range's first page.
    void setCurrPageNumber(std::int64_t number) { currPageNumber_ = number; }
    // The current range's pages handed out again from its first through last (the range at the
    // page index of first), numbered and indexed as they were: TQPageRange::passThrough.
    bool passThrough(const TQNewPageModel& first, const TQNewPageModel& last);

    // ---- lookups
    std::uint64_t pageRangeIndexForPageIndex(std::uint64_t pageIndex) const;
    Ref<TQNewPageModel> pageModelForPageIndex(std::uint64_t pageIndex) const;
    std::uint64_t pageRangeStartForPageIndex(std::uint64_t pageIndex) const;
    Range pageIndexRangeForPageIndex(std::uint64_t pageIndex) const;
    TQPageRange* pageRangeForOffset(std::uint64_t offset) const { return pageRanges_->objectAtOffset(offset); }
    Ref<TQNewPageModel> pageModelForOffset(std::uint64_t offset) const;
    std::uint64_t pageCount() const;
    bool hasOutOfRangeFloaters() const;
    const TQOffsetMappedArray<TQPageRange>& pageRanges() const { return *pageRanges_; }

    QString className() const override { return QStringLiteral("TQPageMap"); }
    QString description() const override;

private:
    // The range's index and the page index of its first page; kNotFound when none holds it.
    std::uint64_t rangeIndexForPageIndex(std::uint64_t pageIndex, std::uint64_t* firstPageIndex) const;

    // The index of each range's first page, then the page count; made when first asked after a
    // change of the ranges or their pages, so that a lookup is a binary search.
    const std::vector<std::uint64_t>& firstPageIndexes() const;
    void pagesChanged() { firstPageIndexesValid_ = false; }

    Ref<TQOffsetMappedArray<TQPageRange>> pageRanges_;
    mutable std::mutex firstPageIndexesLock_;
    mutable std::vector<std::uint64_t> firstPageIndexes_;
    mutable bool firstPageIndexesValid_ = false;
    Rect pageBounds_;
    bool rtlBinding_ = false;
    TQPageRange* currPageRange_ = nullptr;
    std::uint64_t currPageRangeStart_ = 0;
    std::int64_t currPageNumber_ = 1;
    std::uint64_t currPageIndex_ = 0;
    // The attributes the last range of this run was opened with, resolved (ranges often share one
    // dictionary, which the text holds through the run); forgotten at each run's start and edit, as
    // the dictionary may be gone and the styles it names changed.
    const Dictionary* resolvedFrom_ = nullptr;
    Ref<const TQEffectivePageAttributesConcrete> resolved_;
    void forgetResolved() {
        resolvedFrom_ = nullptr;
        resolved_.reset();
    }
};

// The header or footer being edited in place on one page (initWithTextModel:...:editableHooter...).
struct TQEditableHooter {
    Ref<const AttributedString> text;  // null: none
    std::uint64_t pageIndex = 0;
    bool isHeader = true;
    double height = 0;
};

class TQPageProvider final {
public:
    // Asks the text model for its floating-element override. The model, map and resolver must
    // outlive the provider.
    TQPageProvider(const TQTextModel& textModel, TQPageMap& pageMap, const TQXReferenceResolver* xrefResolver,
                   TQEditableHooter editableHooter = {});

    void pageProviderStart();
    // keepingPages: as TQPageMap::stopPageIteration.
    void pageProviderEnd(bool keepingPages = false);
    // The map's next page, or a private copy of it when an edit in progress shows on it.
    Ref<TQNewPageModel> getNextPageModel();
    void loadPageModelForOffset(std::uint64_t offset);
    // An edit in progress shows on some page: getNextPageModel may hand out copies.
    bool overridesPages() const { return editableHooter_.text || floatingElementOverride_; }

    TQPageMap& pageMap() const { return *pageMap_; }

private:
    const Dictionary& attributesAt(std::uint64_t offset) const;

    const TQTextModel* textModel_;
    TQPageMap* pageMap_;
    const TQXReferenceResolver* xrefResolver_;
    TQEditableHooter editableHooter_;
    Ref<const TQFloatingElement> floatingElementOverride_;
    std::uint64_t overridenFloatingElementIndexInPageRange_ = 0;
    std::uint64_t overridenFloatingElementPageRangeStart_ = 0;
};

}  // namespace kavrit
