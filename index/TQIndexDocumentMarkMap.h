#pragma once
// The page locators of a document's index marks: every mark in the text (main text, notes, table
// cells, headers and footers, text boxes and other inline texts) with the text its scope covers
// (a word, a number of paragraphs, the section, the page range or the heading's section that
// begins at the mark), and the pages of the last layout that text lies on, collected per record.
//
// Usage:
//   TQIndexDocumentMarkMap map(mainText, plannedPages);
//   const TQIndexLocatorsMap& locators = map.locatorsMap();
//
// A map reflects the layout it was given; one serves one request. Main thread only.

#include "index/TQIndexLocator.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kavrit {

class TQDocumentPart;
class TQDocumentTextRange;
class TQIndexMark;
class TQPlannedPage;

// The structure headings of a main text in text order: each one's autotitle run, its level and the
// next heading whose level is not greater (the count when none).
struct TQIndexMainHeading {
    std::uint64_t start = 0, end = 0;
    std::int64_t level = 0;
    std::size_t next = 0;
};
struct TQIndexMainHeadings {
    std::vector<TQIndexMainHeading> headings;
    // The first heading of level 0 or less: where the text before every heading ends.
    std::size_t firstTopLevel = 0;
};

class TQIndexDocumentMarkMap {
public:
    TQIndexDocumentMarkMap(Ref<const AttributedString> documentString, std::vector<Ref<TQPlannedPage>> plannedPages);

    // Built on the first request and kept; empty for a document without marks.
    const TQIndexLocatorsMap& locatorsMap();
    // The map without keeping it.
    TQIndexLocatorsMap buildMap() const;
    // The marks found by the last build (those whose page could not be found are counted too).
    std::uint64_t markCount() const { return markCount_; }

    // ---- The steps of the build
    // The text the mark at the location covers, in the text that holds the mark, ending at that
    // text's end at the latest.
    Ref<const TQDocumentTextRange> scopedRangeWithMarkLocation(const TQDocumentTextRange& location, std::int32_t scope,
                                                               std::uint64_t scopeSize) const;
    // The locators of that text: one for a text outside the main column, else one for each page
    // range the text touches; none for an empty text of the main column.
    TQIndexLocatorList effectiveMarksForScopedRange(const TQDocumentTextRange& range, const TQIndexMark& mark) const;
    // One locator from the page of the range's start to the page of its end; nothing when a
    // note's place in the main text cannot be found.
    std::optional<TQIndexLocator> indexLocatorForDocumentRange(const TQDocumentTextRange& range,
                                                               const TQIndexMark& mark) const;
    // The planned page the location lies on; nothing for a note whose place is unknown.
    std::optional<std::uint64_t> pageIndexForLocation(const TQDocumentTextRange& location) const;

private:
    std::optional<std::uint64_t> pageIndexOfPart(const TQDocumentPart& part) const;
    // Just after the next page-style break (or section break too) at or after the offset of the
    // main text, or its length: the breaks found once, then looked up by bisection.
    std::uint64_t mainBreakEnd(std::uint64_t offset, bool sections) const;
    // The end of the text under the heading that holds the offset of the main text (as
    // rangeOfAutotitleSectionAtOffset gives it): the headings found once, then looked up by
    // bisection.
    std::uint64_t mainHeadingSectionEnd(std::uint64_t offset) const;

    const TQIndexMainHeadings& mainHeadings() const;

    Ref<const AttributedString> documentString_;
    std::vector<Ref<TQPlannedPage>> plannedPages_;
    std::optional<TQIndexLocatorsMap> locatorsMap_;
    mutable std::uint64_t markCount_ = 0;
    mutable std::optional<std::vector<std::uint64_t>> pageRangeEnds_;
    mutable std::optional<std::vector<std::uint64_t>> sectionEnds_;
    mutable std::optional<TQIndexMainHeadings> headings_;
};

}  // namespace kavrit
