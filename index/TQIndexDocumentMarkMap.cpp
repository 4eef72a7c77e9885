/*
 * Finds the index marks of a document and works out which planned pages each one refers to,
 * grouped by the mark's record. A mark's location is first widened to its scope (word, paragraphs,
 * section, page range or heading section), then main text is cut at page range ends, and each
 * piece becomes a locator through the pages of its first and last characters. The break and
 * heading tables for the main text are built on first use and kept, as is the finished map, so the
 * text and the page plan must not change during the object's life.
 */
#include "index/TQIndexDocumentMarkMap.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPlannedPage.h"
#include "layout/TQWrappableInlines.h"

#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQDocumentWalk.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQStringBoundaries.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQIndexMark.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

TQIndexDocumentMarkMap::TQIndexDocumentMarkMap(Ref<const AttributedString> documentString,
                                               std::vector<Ref<TQPlannedPage>> plannedPages)
    : documentString_(std::move(documentString)), plannedPages_(std::move(plannedPages)) {}

// The map is built on the first call and the same object is returned afterwards. Building it also
// sets markCount_, so the count is filled in by that first call.
const TQIndexLocatorsMap& TQIndexDocumentMarkMap::locatorsMap() {
    if (!locatorsMap_) locatorsMap_ = buildMap();
    return *locatorsMap_;
}

TQIndexLocatorsMap TQIndexDocumentMarkMap::buildMap() const {
    TQIndexLocatorsMap map;
    markCount_ = 0;
    if (!documentString_) return map;
    const auto whole = TQDocumentTextRange::plainRange({0, documentString_->length()});
    processInlinesInRange(documentString_, *whole, [&](const TQWalkedInline& found) {
        if (found.type != TQInlineLocationType::IndexMark) return;
        const auto* mark = objectCast<const TQIndexMark>(found.object.get());
        if (!mark) return;
        // Counted before the scope is resolved, so a mark that ends up on no page is still
        // included.
        ++markCount_;
        const Ref<const TQDocumentTextRange>& location = found.location;
        const Ref<const TQDocumentTextRange> scoped =
            scopedRangeWithMarkLocation(*location, mark->scope()->value(), mark->scopeSize());
        TQIndexLocatorList locators = effectiveMarksForScopedRange(*scoped, *mark);
        // Leaving before map[...] keeps records without a locator out of the map, as the subscript
        // would create an empty entry.
        if (locators.empty()) return;
        // Marks that share a record add to one list, in the order the walk meets them.
        TQIndexLocatorList& list = map[mark->recordID()];
        list.insert(list.end(), locators.begin(), locators.end());
    });
    return map;
}

// Returns the offset just after the next break past the given offset, or the text's length when
// none follows. With 0xF502 at 9 and 0xF501 at 20, the section ends are {10, 21} and the page
// range ends {21}: offset 9 gives 10 for sections and 21 for page ranges, while offset 10 gives 21
// for both.
std::uint64_t TQIndexDocumentMarkMap::mainBreakEnd(std::uint64_t offset, bool sections) const {
    // One pass over the text fills both lists, which come out sorted as the binary search below
    // requires. Without them each mark would scan the text again.
    if (!pageRangeEnds_) {
        pageRangeEnds_.emplace();
        sectionEnds_.emplace();
        const QString& text = documentString_->string();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c == 0xF501) pageRangeEnds_->push_back(std::uint64_t(i) + 1);
            if (c == 0xF501 || c == 0xF502) sectionEnds_->push_back(std::uint64_t(i) + 1);
        }
    }
    const std::vector<std::uint64_t>& ends = sections ? *sectionEnds_ : *pageRangeEnds_;
    const auto after = std::upper_bound(ends.begin(), ends.end(), offset);
    return after == ends.end() ? documentString_->length() : *after;
}

const TQIndexMainHeadings& TQIndexDocumentMarkMap::mainHeadings() const {
    if (headings_) return *headings_;
    headings_.emplace();
    std::vector<TQIndexMainHeading>& headings = headings_->headings;
    const AttributedString& s = *documentString_;
    const QString& text = s.string();
    const auto length = std::uint64_t(text.size());
    // Autotitle runs in text order; those without an object or outside the structure stream are
    // passed over.
    for (std::uint64_t i = 0; i < length; ++i) {
        if (text[qsizetype(i)].unicode() != TQAutotitleCharacter) continue;
        const Range run = getAutotitleRangeAtOffset(s, i);
        const auto* autotitle = objectCast<const TQAutotitle>(s.attributeAtIndex(kInlineAutotitleKey, i).get());
        if (autotitle && TQAutotitleFlowSpecIsStructure(autotitle->streamSpec()))
            headings.push_back({i, run.end(), autotitle->streamSpec().level, 0});
        // Jumps to the last character of the run, and the loop's increment then leaves it. The
        // maximum keeps the loop moving forward even if the run came back empty.
        i = std::max(run.end(), i + 1) - 1;
    }
    // Each heading's next of a level not greater, by a stack of the headings still open.
    const std::size_t none = headings.size();
    // Levels on the stack strictly increase, so a new heading closes those on top that are as deep
    // or deeper. For levels 1, 2, 2, 1 the second heading's next is 2, and the last heading closes
    // both the third and the first, giving each a next of 3.
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < headings.size(); ++k) {
        while (!open.empty() && headings[k].level <= headings[open.back()].level) {
            headings[open.back()].next = k;
            open.pop_back();
        }
        open.push_back(k);
    }
    // Headings still open run to the end of the text; the index one past the last heading marks
    // that.
    for (const std::size_t k : open) headings[k].next = none;
    headings_->firstTopLevel = none;
    for (std::size_t k = 0; k < headings.size(); ++k)
        if (headings[k].level <= 0) {
            headings_->firstTopLevel = k;
            break;
        }
    return *headings_;
}

// A heading that starts exactly at the offset does not count as opening the section, but an offset
// inside a heading's text belongs to that heading. If no level 0 heading exists, text before the
// first heading has the whole document as its section.
std::uint64_t TQIndexDocumentMarkMap::mainHeadingSectionEnd(std::uint64_t offset) const {
    const TQIndexMainHeadings& all = mainHeadings();
    const std::vector<TQIndexMainHeading>& headings = all.headings;
    // The nearest heading that starts before the offset opens the section; without one the
    // section runs from the text's start to the first heading of level 0.
    const auto after = std::partition_point(headings.begin(), headings.end(),
                                            [&](const TQIndexMainHeading& h) { return h.start < offset; });
    std::uint64_t start = 0;
    std::size_t next = all.firstTopLevel;
    if (after != headings.begin()) {
        const TQIndexMainHeading& opening = *std::prev(after);
        start = opening.end;
        next = opening.next;
    }
    const std::uint64_t end = next < headings.size() ? headings[next].start : documentString_->length();
    return std::max(start, end);
}

// Returns the range from the mark to the end of its scope, in the same part as the mark. A
// location without text, an offset past the text or an unknown scope gives an empty range at the
// mark.
Ref<const TQDocumentTextRange> TQIndexDocumentMarkMap::scopedRangeWithMarkLocation(const TQDocumentTextRange& location,
                                                                                   std::int32_t scope,
                                                                                   std::uint64_t scopeSize) const {
    const std::uint64_t s = location.fineOffset();
    const Ref<const AttributedString> text = attributedStringAtDocumentTextRange(documentString_, location);
    const std::uint64_t length = text ? text->length() : 0;
    // The cached break and heading offsets hold for the document string alone, so this compares
    // identity. Text of notes, cells or other parts is searched directly instead.
    const bool main = text.get() == documentString_.get();
    std::uint64_t e = s;
    if (text && s <= length) {
        switch (scope) {
        case 0:  // word
            e = std::max(s, getWordRangeAtOffsetExcludeEOT(*text, s, true).end());
            break;
        // Each round steps just past one paragraph break. With breaks at 7 and 12, a mark at 3 and
        // a size of 2 go to 8 and then 13; when the breaks run out, the scope stops at the end of
        // the text.
        case 1: {  // paragraphs
            std::uint64_t position = s;
            for (std::uint64_t n = 0; n < scopeSize; ++n) {
                const std::uint64_t brk = getNextParagraphBreakOffset(*text, position);
                if (brk == kNotFound) {
                    position = length;
                    break;
                }
                position = brk + 1;
            }
            e = position;
            break;
        }
        case 2:  // section
            e = (main ? mainBreakEnd(s, true) : findSectionEnd(*text, s)) + 1;
            break;
        case 3:  // page range
            e = (main ? mainBreakEnd(s, false) : findPageRangeEnd(*text, s)) + 1;
            break;
        case 4:  // the section under the heading
            e = std::max(s, main ? mainHeadingSectionEnd(s) : rangeOfAutotitleSectionAtOffset(*text, s).end());
            break;
        default: break;
        }
        // The last section or page range has no break after it: the range ends with the text.
        e = std::min(e, length);
    }
    return location.documentTextRangeBySettingFineRange({s, e - s});
}

// Turns a scoped range into locators. A range outside plain main text gives at most one, since
// only main text offsets can be compared with the page range ends.
TQIndexLocatorList TQIndexDocumentMarkMap::effectiveMarksForScopedRange(const TQDocumentTextRange& range,
                                                                        const TQIndexMark& mark) const {
    TQIndexLocatorList locators;
    const TQDocumentPart& part = *range.documentPart();
    const bool plainMain = part.isMainColumn() && TQTextLocationIsPlainLocation(range.location());
    if (!plainMain) {
        if (auto locator = indexLocatorForDocumentRange(range, mark)) locators.push_back(*locator);
        return locators;
    }
    // The main text is cut at the ends of page ranges: numbering may start again there.
    const Range fine = range.fineRange();
    std::uint64_t pos = fine.location;
    const std::uint64_t end = std::min<std::uint64_t>(fine.end(), documentString_->length());
    while (pos < end) {
        // At least one character is consumed per round, so the loop ends.
        const std::uint64_t pe = std::max(pos + 1, mainBreakEnd(pos, false));
        // One less than the piece's size, so that the piece's end location is its last character
        // and not the first one of the next page range. For offsets 5 to 25 with a page range
        // ending at 15, the pieces are {5, 9} and {15, 9}, ending at 14 and 24. A single leftover
        // character has length 0 and is dropped once a locator exists.
        const std::uint64_t pieceLength = std::min(end, pe) - pos - 1;
        if (pieceLength > 0 || locators.empty())
            if (auto locator =
                    indexLocatorForDocumentRange(*range.documentTextRangeBySettingFineRange({pos, pieceLength}), mark))
                locators.push_back(*locator);
        pos = pe;
    }
    return locators;
}

// Gives no locator when there are no pages or the start is on none of them. An end that can't be
// placed falls back to the first page.
std::optional<TQIndexLocator> TQIndexDocumentMarkMap::indexLocatorForDocumentRange(const TQDocumentTextRange& range,
                                                                                   const TQIndexMark& mark) const {
    if (plannedPages_.empty()) return std::nullopt;
    const std::optional<std::uint64_t> first = pageIndexForLocation(*range.startLocation());
    if (!first) return std::nullopt;
    std::uint64_t last = *first;
    if (range.length() != 0)
        if (const std::optional<std::uint64_t> end = pageIndexForLocation(*range.endLocation())) last = *end;
    // Keeps the unsigned subtraction for pageCount from wrapping if the end resolves to an earlier
    // page.
    last = std::max(last, *first);
    const Ref<TQNewPageModel>& page = plannedPages_[std::size_t(*first)]->pageModel();
    TQIndexLocator locator;
    if (page) {
        locator.pageRangeStart = page->pageRangeStart();
        locator.pageNumber = page->pageNumber();
        locator.pageNumberType = page->numberType();
    }
    // Counts the pages after the first: 0 for a single page, 2 for a range from index 3 to 5.
    locator.pageCount = last - *first;
    locator.markType = mark.type()->value();
    locator.prefix = mark.prefix();
    locator.suffix = mark.suffix();
    locator.markIdentifier = mark.uniqueIdentification();
    return locator;
}

std::optional<std::uint64_t> TQIndexDocumentMarkMap::pageIndexOfPart(const TQDocumentPart& part) const {
    // The first page of the part's page range that shows it: a header or footer of its page type,
    // the page a floating element is planned on; else the range's first page.
    std::optional<std::uint64_t> first;
    for (std::size_t i = 0; i < plannedPages_.size(); ++i) {
        const Ref<TQNewPageModel>& page = plannedPages_[i]->pageModel();
        // Pages without a model can't be matched, and a part only shows on pages of its own page
        // range.
        if (!page || page->pageRangeStart() != part.pageRangeStart()) continue;
        if (!first) first = i;
        if (part.isHooterType()
                ? page->pageType() == part.pageType()
                : std::any_of(page->plannedFloatingElements().begin(), page->plannedFloatingElements().end(),
                              [&](const Ref<TQPlannedFloatingElement>& element) {
                                  return element->elementModel().identification() == part.uniqueID();
                              }))
            return i;
    }
    return first;
}

// Maps a location in any part to an index into plannedPages_. Notes are moved to their reference
// in the main text, headers, footers and floating elements are answered from their part, and the
// rest goes by main text offset.
std::optional<std::uint64_t> TQIndexDocumentMarkMap::pageIndexForLocation(const TQDocumentTextRange& location) const {
    const TQDocumentPart& part = *location.documentPart();
    Ref<const TQDocumentTextRange> at = location.copy();
    switch (part.type()) {
    case kDP_Note:
    case kDP_NoteSymbol: {
        // The page of the note's reference in the main text.
        TQTextLocation hint = part.noteTextLocationHint();
        if (TQTextLocationNotFound(hint) && documentString_)
            hint = findNoteTextLocationWithDocumentPart(*documentString_, part);
        if (TQTextLocationNotFound(hint)) {
            TQLog_imp(1, QStringLiteral("index: a mark in a note whose place in the text is not found"));
            return std::nullopt;
        }
        // An empty main text range at the reference replaces the note's location, so the lines
        // after the switch treat it like any other main text position.
        at = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(TQDocumentPart::mainColumnPart(),
                                                                         TQTextLocationRangeMake(0, hint));
        break;
    }
    // A header or footer may name its page itself. Index 0 is not taken at its word and goes
    // through the search by part, as does an index beyond the plan.
    case kDP_Header:
    case kDP_Footer:
    case kDP_FloatingElement:
        // The text of a hooter or a text box is not main text: the page its part stands on.
        if (part.isHooterType() && part.pageIndex() < plannedPages_.size() && part.pageIndex() != 0)
            return part.pageIndex();
        if (const auto page = pageIndexOfPart(part)) return page;
        // With no matching page model, the page is looked up by the offset where the part's page
        // range starts.
        return planned_page_index_for_offset_with_array(part.pageRangeStart(), plannedPages_);
    default: break;
    }
    // The pages are found by root offset, so a location nested in an inline or a table cell is
    // first moved out to the text around it.
    at = at->locationBySteppingOutOfInline()->locationBySteppingOutOfTableCell();
    return planned_page_index_for_offset_with_array(at->rootOffset(), plannedPages_);
}

}  // namespace kavrit
