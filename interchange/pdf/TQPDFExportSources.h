#pragma once
// What the PDF exporter reads, for a document laid out without a window: the planned pages of a
// text flow as its page container (each rendered page made on first use and kept while the
// container lives; a note's frames are looked up page by page), and the text model as its document model (the comments, tracked changes and revision
// marks of the main text and its notes; headers, footers and text boxes have none here).
//
// Failures: a location no page shows answers kNotFound. Threads: on the thread of the export; the
// pages and the text model must outlive the sources and stay unchanged.

#include "interchange/pdf/TQKavritPDFExporter.h"

#include "layout/TQPlannedPage.h"

#include "model/content/TQTextModel.h"
#include "model/vocabulary/TQDocumentInfo.h"

#include <vector>

#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace kavrit {

class TQPlannedPagesContainer final : public TQRenderedPageContainer {
public:
    explicit TQPlannedPagesContainer(TQPlannedPages pages);

    std::uint64_t pageCount() const override { return pages_.size(); }
    Ref<TQRenderedPage> getRenderedPageWithIndex(std::uint64_t index) override;
    // No part has a provider here: the pages are shown in no view.
    TQStrikeContainerProvider* containerProviderForDocumentPart(const TQDocumentPart&) override { return nullptr; }
    void refresh() override {}
    std::uint64_t pageIndexAtDocumentLocation(const TQDocumentTextRange& location) override;

private:
    TQPlannedPages pages_;
    std::vector<Ref<TQRenderedPage>> rendered_;
};

class TQTextModelPDFDocument final : public TQPDFExportDocumentModel {
public:
    explicit TQTextModelPDFDocument(const TQTextModel& textModel) : textModel_(&textModel) {}

    TQAnnotationLocationArray
    collectAnnotationLocationsForDocumentTextRange(const TQDocumentTextRange& range) const override;
    Ref<const TQNote> noteAtMainTextLocation(TQTextLocation location) const override;
    TQRevisionMarkRanges revisionMarksRangesForDocumentTextRange(const TQDocumentTextRange& range) const override;

private:
    // The text of a main-column or note range and the plain range in it; null for other parts.
    Ref<const AttributedString> textOf(const TQDocumentTextRange& range, Range* plain) const;

    // A range widened to whole tables and inline runs (quantizeRange); a range inside a table met
    // before widens to that table without measuring it again. Called under marksLock_.
    Range widenedRange(const AttributedString& text, Range plain) const;

    const TQTextModel* textModel_;
    // The marks by text and widened range: every page inside one long table asks for the same
    // widened range, walked once. The text does not change while it is exported; pages may be
    // drawn on several threads.
    struct MarksKey {
        const AttributedString* text;
        std::uint64_t location;
        std::uint64_t length;
        auto operator<=>(const MarksKey&) const = default;
    };
    mutable std::mutex marksLock_;
    mutable std::map<MarksKey, TQRevisionMarkRanges> marks_;
    // The tables met, by text and start.
    mutable std::map<std::pair<const AttributedString*, std::uint64_t>, Range> tables_;
};

// The page of pages [0, count) that shows the location: for a plain main-text location the last
// page starting at or before it, then its neighbours, first; then every page in order. startOf
// answers a page's text offset (empty: no page), shows whether the page shows the location.
std::uint64_t TQPageIndexShowingLocation(std::uint64_t count, const TQDocumentTextRange& location,
                                         const std::function<std::optional<std::uint64_t>(std::uint64_t)>& startOf,
                                         const std::function<bool(std::uint64_t)>& shows);

// The title and author of the document's information (its first and third variables), each left
// out while it is still the placeholder a new document has.
TQPDFDocumentInformation TQPDFDocumentInformationOf(const TQKavritDocumentInfo* info);

}  // namespace kavrit
