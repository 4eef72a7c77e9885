/*
 * Collects citations and story points into lists sorted by text location while a walk passes
 * through the document. The enter and exit calls keep a current location; the add methods stamp it
 * on a record through place and hand the record to insertRecord, which starts its search at the
 * previous insertion. So a cell, box or floating element must be entered before its contents are
 * added, and text box entries and exits must pair up. Story point lookups cache their answers, and
 * adding a record does not refresh them, so they belong after the walk.
 */
#include "maps/TQCitationAndStoryPointMaps.h"

#include "model/strings/TQDocumentPart.h"
#include "model/vocabulary/TQMarkerType.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

namespace {

// Orders by main location first. At one location a record outside a note comes before those in a
// note, and two note records are ordered by their place in the note.
template <class Record>
int compareRecords(const Record& a, const Record& b, const QString& equalMessage) {
    if (const int order = TQTextLocationsCompare(a.textLocation, b.textLocation); order != 0) return order < 0 ? -1 : 1;
    if (a.inNote != b.inNote) return a.inNote ? 1 : -1;
    if (a.inNote) {
        const int order = TQTextLocationsCompare(a.noteTextLocation, b.noteTextLocation);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    // Reached by two records outside notes at one location. Note records that tie return 0 above
    // without a log entry.
    TQLogMessage(1, equalMessage);
    return 0;
}

}  // namespace

int TQCitationMapRecordsCompare(const TQCitationMapRecord& a, const TQCitationMapRecord& b) {
    return compareRecords(a, b, QStringLiteral("TQCitationMapRecordsCompare equal citation map records"));
}

int TQStoryPointMapRecordsCompare(const TQStoryPointMapRecord& a, const TQStoryPointMapRecord& b) {
    return compareRecords(a, b, QStringLiteral("unexpected equal story point map records"));
}

namespace {

// These overloads let insertRecord pick the comparison by record type. They stand ahead of the
// template so that its unqualified calls find them.
int compare(const TQCitationMapRecord& a, const TQCitationMapRecord& b) { return TQCitationMapRecordsCompare(a, b); }
int compare(const TQStoryPointMapRecord& a, const TQStoryPointMapRecord& b) {
    return TQStoryPointMapRecordsCompare(a, b);
}

}  // namespace

// Moves from cell to cell without an exit call: the table offset is kept, the cell index replaced
// and the offset in the cell set back to 0. Outside a table it logs and takes the root offset as
// the table's offset.
template <class Record>
void TQWalkRecordMap<Record>::enterCellAtIndex(std::uint64_t index, const char* who) {
    if (!TQTextLocationInTableCell(textLocation_)) {
        TQLogMessage(1, QString::fromLatin1(who));
        textLocation_ = TQTextLocationMakeTableCell(TQTextLocationRootOffset(textLocation_), index, 0);
        return;
    }
    textLocation_ = TQTextLocationMakeTableCell(TQTextLocationGetTableOffset(textLocation_), index, 0);
}

// Only the outermost box changes the location. A nested one is logged and counted, so its records
// are placed in the outer box, and enter, enter, exit, exit takes the depth through 1, 2, 1, 0.
template <class Record>
void TQWalkRecordMap<Record>::enterTextBoxAtOffset(std::uint64_t offset, const char* who) {
    if (textBoxDepth_++ > 0) {
        TQLogMessage(1, QString::fromLatin1(who));
        return;
    }
    outsideTextBox_ = textLocation_;
    // In a floating element the location already stands at the page range start, so the offset
    // passed in is ignored.
    const TQTextLocation box =
        inFloatingElement_ ? textLocation_ : TQTextLocationMakeByChangingFineOffset(offset, textLocation_);
    textLocation_ = TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox, 0, box);
}

template <class Record>
void TQWalkRecordMap<Record>::enterFloatingElementAtPageRangeStart(std::uint64_t pageRangeStart) {
    inFloatingElement_ = true;
    textLocation_ = TQTextLocationMakePlain(pageRangeStart);
}

// The location from before the element is not brought back; a plain location at 0 takes over.
template <class Record>
void TQWalkRecordMap<Record>::exitFloatingElement() {
    inFloatingElement_ = false;
    textLocation_ = TQTextLocationMakePlain(0);
}

void TQCitationMap::enterFloatingElement(const TQDocumentPart& part) {
    enterFloatingElementAtPageRangeStart(part.pageRangeStart());
}

void TQStoryPointMap::enterFloatingElement(const TQDocumentPart& part) {
    enterFloatingElementAtPageRangeStart(part.pageRangeStart());
}

template <class Record>
void TQWalkRecordMap<Record>::exitTextBox(const char* who) {
    // An exit without an entry leaves the location alone and keeps the depth from going below 0.
    if (textBoxDepth_ == 0) {
        TQLogMessage(1, QString::fromLatin1(who));
        return;
    }
    // The saved location returns with the exit that matches the outermost entry.
    if (--textBoxDepth_ == 0) textLocation_ = outsideTextBox_;
}

// A record in a note sorts by the note's location in the text. With noteTextLocation_ at 120, a
// citation at offset 5 of the note gets 120 as textLocation and 5 as noteTextLocation, and so
// lands among the records around 120.
template <class Record>
void TQWalkRecordMap<Record>::place(Record& record, std::uint64_t offset) const {
    const TQTextLocation here = TQTextLocationMakeByChangingFineOffset(offset, textLocation_);
    if (inNote_) {
        record.textLocation = noteTextLocation_;
        record.noteTextLocation = here;
        record.inNote = true;
    } else {
        record.textLocation = here;
        record.noteTextLocation = TQTextLocation{};
        record.inNote = false;
    }
}

// Keeps records_ sorted by scanning from the last insertion, which is cheap while the walk moves
// in small steps. With records at 10, 20 and 40 and the last insertion at index 0, a new 30 passes
// 10 and 20, stops at 40 and goes in at index 2.
template <class Record>
void TQWalkRecordMap<Record>::insertRecord(Record record) {
    // Doubling a capacity of 0 reserves nothing; the insert below then grows the vector itself.
    if (records_.size() == records_.capacity()) records_.reserve(records_.capacity() * 2);
    std::size_t at = records_.size();
    if (!records_.empty()) {
        // The last insertion was at the end, so a walk in document order needs one comparison to
        // append.
        if (insertionLocation_ + 1 >= records_.size()) {
            at = records_.size();
            while (at > 0 && compare(record, records_[at - 1]) < 0) --at;
        } else if (compare(record, records_[insertionLocation_]) >= 0) {
            // Equal records keep walk order: after those already there.
            at = insertionLocation_ + 1;
            while (at < records_.size() && compare(record, records_[at]) >= 0) ++at;
        } else {
            at = insertionLocation_;
            while (at > 0 && compare(record, records_[at - 1]) < 0) --at;
        }
    }
    records_.insert(records_.begin() + std::ptrdiff_t(at), std::move(record));
    insertionLocation_ = at;
}

// The member bodies live in this source file, so each record type needs an instantiation here as
// well as a compare overload.
template class TQWalkRecordMap<TQCitationMapRecord>;
template class TQWalkRecordMap<TQStoryPointMapRecord>;

// ---- citations

void TQCitationMap::addCitation(const TQExternalCitation* citation, std::uint64_t offset) {
    if (!citation) return;
    TQCitationMapRecord record{.citation = Ref<const TQExternalCitation>(citation)};
    place(record, offset);
    insertRecord(std::move(record));
}

std::vector<Ref<const TQExternalCitation>> TQCitationMap::citations() const {
    std::vector<Ref<const TQExternalCitation>> out;
    out.reserve(records_.size());
    for (const TQCitationMapRecord& record : records_) out.push_back(record.citation);
    return out;
}

// A record without a citation does not count as unverified, and an empty map gives false.
bool TQCitationMap::hasUnverifiedCitations() const {
    return std::any_of(records_.begin(), records_.end(),
                       [](const TQCitationMapRecord& r) { return r.citation && !r.citation->isVerified(); });
}

// Compares the citations pairwise in list order and ignores their locations, so text that merely
// shifts them leaves the maps the same.
bool TQCitationMap::hasSameCitationsAsOtherMap(const TQCitationMap* other) const {
    if (!other || other->records_.size() != records_.size()) return false;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const TQExternalCitation* a = records_[i].citation.get();
        const TQExternalCitation* b = other->records_[i].citation.get();
        if (a == b) continue;
        const AttributedString* ta = a ? a->tempCitation().get() : nullptr;
        const AttributedString* tb = b ? b->tempCitation().get() : nullptr;
        // Two different objects match by equal temporary citation text; if either has none, they
        // differ.
        if (!ta || !tb || !ta->isEqualToAttributedString(*tb)) return false;
    }
    return true;
}

// ---- story points

void TQStoryPointMap::addStoryPoint(const TQStoryPoint* storyPoint, const TQMarkerType* marker, std::uint64_t offset) {
    if (!storyPoint) return;
    TQStoryPointMapRecord record{.storyPoint = Ref<const TQStoryPoint>(storyPoint),
                                 .marker = marker ? marker->value() : 0};
    place(record, offset);
    insertRecord(std::move(record));
}

// Locations are left out here too, but markers count: one story point under two marker values
// makes the maps differ.
bool TQStoryPointMap::hasSameStoryPointsAsMap(const TQStoryPointMap* other) const {
    if (!other || other->records_.size() != records_.size()) return false;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const TQStoryPointMapRecord& a = records_[i];
        const TQStoryPointMapRecord& b = other->records_[i];
        if (a.marker != b.marker) return false;
        if (a.storyPoint == b.storyPoint) continue;
        if (!a.storyPoint || !b.storyPoint || !a.storyPoint->isDeeplyEqual(*b.storyPoint, false)) return false;
    }
    return true;
}

// Any type other than kStoryCharacter is looked up among the locations.
bool TQStoryPointMap::lists(const TQStoryPointMapRecord& record, const QString& element, std::int32_t type) const {
    if (!record.storyPoint) return false;
    const TQStoryPoint::Identifications& ids =
        type == kStoryCharacter ? record.storyPoint->storyCharacters() : record.storyPoint->storyLocations();
    return ids && std::find(ids->begin(), ids->end(), element) != ids->end();
}

std::uint64_t TQStoryPointMap::firstStoryPointIndexForStoryPointWithElement(const QString& element,
                                                                            std::int32_t type) const {
    // Lookups are const yet write to the cache, so the lock covers both the search and the insert.
    const std::lock_guard lock(cacheMutex_);
    QHash<QString, std::uint64_t>& cache = type == kStoryCharacter ? firstCharacter_ : firstLocation_;
    if (const auto found = cache.constFind(element); found != cache.constEnd()) return *found;
    std::uint64_t index = std::uint64_t(kNotFound);
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (lists(records_[i], element, type)) {
            index = i;
            break;
        }
    // A miss is cached as kNotFound too, which spares the next scan for the same element.
    cache.insert(element, index);
    return index;
}

// Finds the lowest story time, not the first place in the text. The strict comparison lets the
// earlier record win a tie: times 5, 3, 3 give index 1. The kNotFound test has to come first, as
// it keeps records_ from being indexed with that value.
std::uint64_t TQStoryPointMap::earliestStoryPointIndexForStoryPointWithElement(const QString& element,
                                                                               std::int32_t type) const {
    const std::lock_guard lock(cacheMutex_);
    QHash<QString, std::uint64_t>& cache = type == kStoryCharacter ? earliestCharacter_ : earliestLocation_;
    if (const auto found = cache.constFind(element); found != cache.constEnd()) return *found;
    std::uint64_t index = std::uint64_t(kNotFound);
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (lists(records_[i], element, type) &&
            (index == std::uint64_t(kNotFound) || records_[i].storyPoint->time() < records_[index].storyPoint->time()))
            index = i;
    cache.insert(element, index);
    return index;
}

}  // namespace kavrit
