/*
 * Supplies the exporter with pages, with the page that shows a location, and with annotations and
 * revision marks from a text model. Planned pages become rendered ones on first request and are
 * then kept, so the location search is built to touch few of them. Queries on the text first turn
 * a document range into a string and a clamped plain range, and answer empty when there is none.
 * Revision marks and table extents are remembered in two caches behind one lock.
 */
#include "interchange/pdf/TQPDFExportSources.h"

#include "strikes/TQStrikeBox.h"

#include "model/content/TQNote.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <algorithm>

namespace kavrit {

// rendered_ takes its size from pages_, not from the moved-from parameter, so pages_ has to be
// declared before it in the class.
TQPlannedPagesContainer::TQPlannedPagesContainer(TQPlannedPages pages)
    : pages_(std::move(pages)), rendered_(pages_.size()) {}

// An index past the end and an empty plan both give null, which the exporter turns into a blank
// page.
Ref<TQRenderedPage> TQPlannedPagesContainer::getRenderedPageWithIndex(std::uint64_t index) {
    if (index >= pages_.size() || !pages_[index]) return nullptr;
    if (!rendered_[index]) rendered_[index] = pages_[index]->makeRenderedPage();
    return rendered_[index];
}

std::uint64_t TQPlannedPagesContainer::pageIndexAtDocumentLocation(const TQDocumentTextRange& location) {
    return TQPageIndexShowingLocation(
        pages_.size(), location,
        [&](std::uint64_t index) -> std::optional<std::uint64_t> {
            const Ref<TQRenderedPage> page = getRenderedPageWithIndex(index);
            return page ? std::optional(page->logicalOffset()) : std::nullopt;
        },
        [&](std::uint64_t index) {
            const Ref<TQRenderedPage> page = getRenderedPageWithIndex(index);
            return page && page->pointForDocumentLocation(nullptr, location);
        });
}

// The binary search needs page starts that do not decrease; a page without a start is treated as
// lying after the offset. With starts 0, 100, 250 and offset 120, low ends at 2 and the guess is
// page 1, then 2 and 0 are tried. A thousand pages need at most ten probes of startOf, which
// matters where each probe renders a page.
std::uint64_t TQPageIndexShowingLocation(std::uint64_t count, const TQDocumentTextRange& location,
                                         const std::function<std::optional<std::uint64_t>(std::uint64_t)>& startOf,
                                         const std::function<bool(std::uint64_t)>& shows) {
    const Ref<const TQDocumentPart>& part = location.documentPart();
    if (part && part->isMainColumn() && TQTextLocationIsPlainLocation(location.location())) {
        // The last page starting at or before the offset, then its neighbours.
        const std::uint64_t offset = TQTextLocationGetFineOffset(location.location());
        std::uint64_t low = 0, high = count;
        while (low < high) {
            const std::uint64_t mid = (low + high) / 2;
            const std::optional<std::uint64_t> start = startOf(mid);
            if (start && *start <= offset)
                low = mid + 1;
            else
                high = mid;
        }
        const std::uint64_t guess = low > 0 ? low - 1 : 0;
        for (const std::uint64_t index : {guess, guess + 1, guess > 0 ? guess - 1 : guess})
            if (index < count && shows(index)) return index;
    }
    // Reached for notes and other non-plain locations, and when neither the guess nor its
    // neighbours show the location. With no pages it falls through to kNotFound.
    for (std::uint64_t index = 0; index < count; ++index)
        if (shows(index)) return index;
    return kNotFound;
}

// A variable still at its default counts as unset and leaves the field empty, so default text does
// not end up as the PDF's title or author.
TQPDFDocumentInformation TQPDFDocumentInformationOf(const TQKavritDocumentInfo* info) {
    if (!info) return {};
    const std::vector<QString> defaults = TQKavritDocumentInfo::defaultDocumentVariableValues();
    const auto variable = [&](std::size_t index) {
        const QString value = info->variableWithIndex(index).trimmed();
        return index < defaults.size() && value == defaults[index] ? QString() : value;
    };
    return {.title = variable(0), .author = variable(2)};
}

Ref<const AttributedString> TQTextModelPDFDocument::textOf(const TQDocumentTextRange& range, Range* plain) const {
    const Ref<const TQDocumentPart>& part = range.documentPart();
    if (!part || !TQTextLocationIsPlainLocation(range.location())) return nullptr;
    Ref<const AttributedString> text;
    if (part->isMainColumn())
        text = Ref<const AttributedString>(&textModel_->text());
    else if (part->type() == kDP_Note && part->note() && part->note()->text())
        text = part->note()->text();
    if (!text) return nullptr;
    // Clamping keeps the range inside the text: with 100 characters, a range of 20 at 90 becomes
    // 10 at 90, and one at 120 becomes empty at 100. plain is written only when a text is
    // returned.
    const std::uint64_t start = std::min(TQTextLocationGetFineOffset(range.location()), text->length());
    *plain = Range{start, std::min(range.range().length, text->length() - start)};
    return text;
}

TQAnnotationLocationArray
TQTextModelPDFDocument::collectAnnotationLocationsForDocumentTextRange(const TQDocumentTextRange& range) const {
    Range plain{};
    const Ref<const AttributedString> text = textOf(range, &plain);
    if (!text) return {};
    return collectAnnotationLocationsInRange(text, plain, range.documentPart(), textModel_->autotitleSetup().get());
}

Ref<const TQNote> TQTextModelPDFDocument::noteAtMainTextLocation(TQTextLocation location) const {
    return noteAtTextLocation(textModel_->text(), location);
}

TQRevisionMarkRanges
TQTextModelPDFDocument::revisionMarksRangesForDocumentTextRange(const TQDocumentTextRange& range) const {
    Range plain{};
    const Ref<const AttributedString> text = textOf(range, &plain);
    if (!text) return {};
    // The marks depend on the range only as widened to whole tables and inline runs.
    MarksKey key{};
    bool widened = false;
    {
        // The lock covers widenedRange too, since that reads and fills tables_. It is released
        // before the marks are collected, so a slow collection does not hold up other threads.
        // Keys hold the text's address, so a text must stay alive and unchanged while its entries
        // are in use.
        const std::lock_guard lock(marksLock_);
        const Range whole = widenedRange(*text, plain);
        widened = whole.location != plain.location || whole.length != plain.length;
        key = {text.get(), whole.location, whole.length};
        if (const auto found = marks_.find(key); found != marks_.end()) return found->second;
    }
    TQRevisionMarkRanges marks = collectRevisionMarkRangesInRange(text, plain, textModel_->autotitleSetup().get());
    // A range no wider than asked and without marks is cheap to look at again; kept, it would
    // hold an entry for every page of the export.
    if (marks.empty() && !widened) return marks;
    const std::lock_guard lock(marksLock_);
    // Two threads may have collected the same range meanwhile; emplace keeps the entry that came
    // first, and both get that one.
    return marks_.emplace(key, std::move(marks)).first->second;
}

// Call with marksLock_ held. Entries are ordered by text, then start, so the step back from
// upper_bound lands on the last known table starting at or before the range. With a table of 300
// at 200, a range of 20 at 250 gets the whole table at once, without quantizeRange.
Range TQTextModelPDFDocument::widenedRange(const AttributedString& text, Range plain) const {
    if (plain.length > 0) {
        auto after = tables_.upper_bound({&text, plain.location});
        if (after != tables_.begin() && (--after)->first.first == &text) {
            const Range table = after->second;
            if (plain.location >= table.location && plain.end() <= table.end()) return table;
        }
    }
    // Only the first and last characters are probed, and a table found there is remembered for
    // later calls; this call still takes its answer from quantizeRange. For an empty range at 0
    // both probes are offset 0, and the second emplace changes nothing.
    for (const std::uint64_t offset : {plain.location, plain.end() > 0 ? plain.end() - 1 : 0}) {
        if (offset >= text.length() || text.string().at(qsizetype(offset)) != QChar(TQTableCharacter)) continue;
        const Range table = getTableRangeAtOffset(text, offset);
        if (table.length > 1) tables_.emplace(std::pair{&text, table.location}, table);
    }
    return quantizeRange(text, plain);
}

}  // namespace kavrit
