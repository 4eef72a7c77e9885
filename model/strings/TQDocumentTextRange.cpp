/*
 * Pairs a document part with a text location range, derives new positions from it, and finds the
 * text, attributes or inline object it points to. The location methods build a new range, or
 * answer the range itself when there is nothing to step out of; length changes and the setters
 * alter it in place. Lookups take two steps: the part selects a string, then the location descends
 * into an inline or table cell, while a floating text box is found through its element in the main
 * text. The note search fills the hint that containsLocation needs.
 */
#include "model/strings/TQDocumentTextRange.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQLayoutServices.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQNote.h"
#include "model/content/TQTable.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/Exception.h"

#include "base/Log.h"

namespace kavrit {

namespace {

using T = TQInlineLocationType;

int typeValue(TQTextLocation l) { return static_cast<int>(l.inlineLocationType); }

}  // namespace

void TQElementLengthChangedForClients(std::span<TQElementLengthChangeNotificationClient* const> clients,
                                      const TQDocumentTextRange& changed, std::int64_t delta) {
    for (auto* client : clients) client->elementLengthChangedAtTextLocationRangeDelta(changed, delta);
}

TQDocumentTextRange::TQDocumentTextRange(Ref<const TQDocumentPart> part, TQTextLocationRange range, bool leadingEdge)
    : part_(std::move(part)), range_(range), leadingEdge_(leadingEdge) {}

Ref<TQDocumentTextRange> TQDocumentTextRange::documentTextRangeWithDocumentPartRange(Ref<const TQDocumentPart> part,
                                                                                     TQTextLocationRange range,
                                                                                     bool leadingEdge) {
    return makeRef<TQDocumentTextRange>(std::move(part), range, leadingEdge);
}

Ref<TQDocumentTextRange> TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(Ref<const TQDocumentPart> part,
                                                                                         Range fineRange) {
    return makeRef<TQDocumentTextRange>(
        std::move(part), TQTextLocationRangeMake(fineRange.length, TQTextLocationMakePlain(fineRange.location)));
}

Ref<TQDocumentTextRange> TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(Ref<const TQDocumentPart> part,
                                                                                        TQTextLocation location) {
    return makeRef<TQDocumentTextRange>(std::move(part), TQTextLocationRangeMake(0, location));
}

Ref<TQDocumentTextRange>
TQDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(Ref<const TQDocumentPart> part,
                                                                       TQTextLocationEdge edge) {
    return makeRef<TQDocumentTextRange>(std::move(part), TQTextLocationRangeMake(0, edge.location), edge.leadingEdge);
}

Ref<TQDocumentTextRange>
TQDocumentTextRange::documentTextRangeWithDocumentPartCharacterEdge(Ref<const TQDocumentPart> part,
                                                                    TQCharacterEdge edge) {
    return makeRef<TQDocumentTextRange>(
        std::move(part), TQTextLocationRangeMake(0, TQTextLocationMakePlain(edge.fOffset)), edge.fLeadingEdge);
}

Ref<TQDocumentTextRange> TQDocumentTextRange::documentTextRangeWithDocumentPart(Ref<const TQDocumentPart> part) {
    return documentTextRangeWithDocumentPartLocation(std::move(part), TQTextLocationMakePlain(0));
}

Ref<TQDocumentTextRange> TQDocumentTextRange::zeroRange() { return plainLocation(0); }

Ref<TQDocumentTextRange> TQDocumentTextRange::plainRange(Range range) {
    return documentTextRangeWithDocumentPartFineRange(TQDocumentPart::mainColumnPart(), range);
}

Ref<TQDocumentTextRange> TQDocumentTextRange::plainLocation(std::uint64_t offset) {
    return plainRange(Range{offset, 0});
}

TQCharacterEdge TQDocumentTextRange::characterEdge() const {
    return TQCharacterEdge{TQTextLocationGetFineOffset(range_.location), leadingEdge_};
}

std::uint64_t TQDocumentTextRange::fineOffset(bool real) const {
    const std::uint64_t raw = TQTextLocationGetFineOffset(range_.location);
    // With real the edge takes part in the offset; without it the stored offset is answered as it
    // stands.
    return real ? TQCharacterEdgeGetRealOffset(TQCharacterEdge{raw, leadingEdge_}) : raw;
}

Range TQDocumentTextRange::fineRange() const { return Range{fineOffset(), range_.length}; }

std::uint64_t TQDocumentTextRange::tableOffset() const { return TQTextLocationGetTableOffset(range_.location); }

std::uint64_t TQDocumentTextRange::cellIndex() const {
    if (range_.location.inTableCell) return range_.location.locationInTableCell.cellIndex;
    // A location in the table inline form keeps the cell index where other inlines keep a
    // character offset.
    if (inlineType() == T::Table) return range_.location.offsetInsideInline;
    // Ends the method by raising, so callers need a location in a cell or in a table inline.
    TQRaise(kInternalInconsistencyException,
            QStringLiteral("TQDocumentTextRange:cellIndex - location not a table location %1").arg(description()));
}

std::uint64_t TQDocumentTextRange::inlineOffset() const { return TQTextLocationGetInlineOffset(range_.location); }

// The part is asked before the location: a note symbol holds no text, and a floating element has
// text in its text box alone.
bool TQDocumentTextRange::isTextLocation() const {
    if (part_->type() == kDP_NoteSymbol) return false;
    const int type = typeValue(range_.location);
    if (part_->type() == kDP_FloatingElement) return type == static_cast<int>(T::TextBox);
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 14: return true;
    // Beyond the cases above, values over 15 count as text; 4, 5, 7 to 13 and 15 do not.
    default: return type > 15;
    }
}

// The leading edge is left out, so two ranges that differ in their edge alone are equal.
bool TQDocumentTextRange::isEqualToDocumentTextRange(const TQDocumentTextRange* other) const {
    return other != nullptr && TQTextLocationRangesEqual(range_, other->range_) &&
           part_->isEqualToDocumentPart(*other->part_);
}

bool TQDocumentTextRange::isEqual(const Object& other) const {
    if (this == &other) return true;
    const auto* range = dynamic_cast<const TQDocumentTextRange*>(&other);
    return range != nullptr && isEqualToDocumentTextRange(range);
}

std::size_t TQDocumentTextRange::hash() const {
    // Uses a subset of what equality compares: ranges in two cells of one table may share a hash,
    // but equal ranges must. The edge must stay out, and a range must not be changed in place
    // while it is a key in a hash table.
    return part_->hash() ^ (std::hash<std::uint64_t>()(range_.location.rootOffset) * 31u) ^
           std::hash<std::uint64_t>()(range_.length);
}

bool TQDocumentTextRange::intersectsWithDocumentTextRange(const TQDocumentTextRange& other) const {
    // Settles equal ranges first, so two equal positions of length 0 intersect whatever the range
    // test says of empty ranges.
    if (isEqualToDocumentTextRange(&other)) return true;
    if (!part_->isEqual(*other.part_)) return false;
    return TQTextLocationRangesIntersect(range_, other.range_);
}

bool TQDocumentTextRange::fitsWithDocumentTextRange(const TQDocumentTextRange& other) const {
    return part_->isEqualToDocumentPart(*other.part_) && TQTextLocationsFit(range_.location, other.range_.location);
}

// Three cases: a location in the same part is compared directly, a note by the place of its
// character in the main text, a header, footer or floating element by where its page range starts.
// In the last two this range must lie in the main column.
bool TQDocumentTextRange::containsLocation(const TQDocumentTextRange& other) const {
    TQTextLocationRange taken;
    const TQDocumentPart& otherPart = *other.part_;
    if (part_->isEqualToDocumentPart(otherPart)) {
        taken = other.range_;
    } else if (otherPart.type() == kDP_Note && part_->isMainColumn()) {
        // The hint is taken as it is, with no search; findNoteTextLocationWithDocumentPart sets it
        // and has to run first.
        const TQTextLocation hint = otherPart.noteTextLocationHint();
        if (TQTextLocationNotFound(hint)) {
            TQLog_imp(1, QStringLiteral("TQDocumentTextRange:containsLocation no location hint for note location"));
            return false;
        }
        taken = TQTextLocationRangeMake(1, hint);
    } else if (otherPart.isHooterType() || otherPart.type() == kDP_FloatingElement) {
        // A page range start is an offset in the main text, which a location inside an inline or
        // cell cannot cover.
        if (!part_->isMainColumn() || !TQTextLocationIsPlainLocation(range_.location)) return false;
        const Range mine = fineRange();
        const std::uint64_t start = otherPart.pageRangeStart();
        // Half open: a range {10, 5} takes in a start of 14 but not of 15, and an empty range
        // takes in none.
        return start >= mine.location && start < mine.location + mine.length;
    } else {
        return false;
    }
    // Length 0 can come from the same-part case alone, as a note has length 1; the location is set
    // to the fine offset that other answers for itself.
    if (taken.length == 0) taken.location = TQTextLocationMakeByChangingFineOffset(other.fineOffset(), taken.location);
    return TQTextLocationRangeContainsRange(range_, taken);
}

QString TQDocumentTextRange::description() const {
    return QStringLiteral("%1, %2, %3")
        .arg(part_->description(), TQTextLocationDescription(range_.location))
        .arg(range_.length);
}

Ref<TQDocumentTextRange> TQDocumentTextRange::copy() const {
    // Keeps the edge, which withLocation would reset.
    return makeRef<TQDocumentTextRange>(part_, range_, leadingEdge_);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::withLocation(TQTextLocation location, std::uint64_t length) const {
    // Sets the leading edge whatever this range had; a method that has to carry an edge over, such
    // as locationBySettingCharacterEdge, builds the range itself.
    return makeRef<TQDocumentTextRange>(part_, TQTextLocationRangeMake(length, location), true);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::withFineOffset(std::uint64_t offset, std::uint64_t length) const {
    // Changes the innermost offset and leaves the inline or cell around it, so the result stays in
    // the same text.
    return withLocation(TQTextLocationMakeByChangingFineOffset(offset, range_.location), length);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::startLocation() const { return withFineOffset(fineOffset()); }

Ref<const TQDocumentTextRange> TQDocumentTextRange::endLocation() const {
    // From offset 5 with length 3 this is 8.
    return withFineOffset(fineOffset() + range_.length);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::documentTextRangeBySettingRange(TQTextLocationRange range) const {
    return withLocation(range.location, range.length);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::documentTextRangeBySettingFineRange(Range range) const {
    return withFineOffset(range.location, range.length);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationBySettingCharacterEdge(TQCharacterEdge edge) const {
    return makeRef<TQDocumentTextRange>(
        part_, TQTextLocationRangeMake(0, TQTextLocationMakeByChangingFineOffset(edge.fOffset, range_.location)),
        edge.fLeadingEdge);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationBySettingFineOffset(std::uint64_t offset) const {
    return withFineOffset(offset);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationByIgnoringEdge() const {
    // Keeps the stored offset and drops the edge that fineOffset could have counted in.
    return withFineOffset(fineOffset(false));
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationBySettingTextLocationEdge(TQTextLocationEdge edge) const {
    return makeRef<TQDocumentTextRange>(part_, TQTextLocationRangeMake(0, edge.location), edge.leadingEdge);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationBySettingRangeLength(std::uint64_t length) const {
    return withLocation(range_.location, length);
}

Ref<const TQDocumentTextRange>
TQDocumentTextRange::locationBySettingDocumentPart(Ref<const TQDocumentPart> part) const {
    return makeRef<TQDocumentTextRange>(std::move(part), range_, true);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationByMakingPlain() const {
    // Offset 0 of the part, not the offset where the inline or cell stood.
    return withLocation(TQTextLocationMakePlain(0));
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationByMakingInline(TQInlineLocationType type) const {
    return withLocation(TQTextLocationMakeByMakingInline(type, 0, range_.location));
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationByMakingAnnotationWithID(std::uint64_t annotationID) const {
    return withLocation(TQTextLocationMakeByMakingAnnotation(annotationID, 0, range_.location));
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationBySettingInlineOffset(std::uint64_t offset) const {
    return withLocation(TQTextLocationMakeByChangingInlineOffset(offset, range_.location), range_.length);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationByMakingTableCellWithIndex(std::uint64_t cellIndex) const {
    // The current fine offset becomes the table's offset, so this is called at the table's
    // character and not from inside a cell.
    return withLocation(TQTextLocationMakeTableCell(fineOffset(), cellIndex, 0));
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationBySteppingOutOfInline() const {
    if (!TQTextLocationIsInlineLocation(range_.location)) return self();
    return withLocation(TQTextLocationStepOutOfInline(range_.location));
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationBySteppingOutOfTableCell() const {
    if (!range_.location.inTableCell) return self();
    return withLocation(TQTextLocationTableLocation(range_.location));
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationBySteppingOutOfTable() const {
    // A cell is left first: a location in a cell may itself stand in an inline, whose type says
    // nothing of the table around it.
    if (range_.location.inTableCell) return locationBySteppingOutOfTableCell();
    if (inlineType() == T::Table) return locationBySteppingOutOfInline();
    return self();
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationByConvertingTableCellToTableInline() const {
    // Read before stepping out, as cellIndex() raises outside the table. Cell 4 of a table at
    // offset 20 becomes offset 20, then a table inline there, then inline offset 4, which
    // cellIndex() reads as 4 again.
    const std::uint64_t cell = cellIndex();
    return locationBySteppingOutOfTable()->locationByMakingInline(T::Table)->locationBySettingFineOffset(cell);
}

Ref<const TQDocumentTextRange> TQDocumentTextRange::locationBySettingTableOffset(std::uint64_t offset) const {
    // Moves the table and keeps the place in it: cell index, offset in the cell and length stay.
    if (range_.location.inTableCell)
        return withLocation(
            TQTextLocationMakeTableCell(offset, range_.location.locationInTableCell.cellIndex, fineOffset()),
            range_.length);
    if (inlineType() == T::Table)
        return withLocation(TQTextLocationMakeTableInline(offset, range_.location.offsetInsideInline), range_.length);
    return self();
}

// The new cell is entered at offset 0, as an offset in the old cell means nothing in the new one.
// A location in neither table form ends in the exception of cellIndex().
Ref<const TQDocumentTextRange> TQDocumentTextRange::locationBySettingTableCellIndex(std::uint64_t cellIndex) const {
    if (range_.location.inTableCell)
        return withLocation(TQTextLocationMakeTableCell(range_.location.rootOffset, cellIndex, 0));
    if (inlineType() == T::Table)
        return withLocation(TQTextLocationMakeTableInline(range_.location.rootOffset, cellIndex));
    return withLocation(TQTextLocationMakeTableCell(range_.location.rootOffset, this->cellIndex(), 0));
}

void TQDocumentTextRange::elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed,
                                                                       std::int64_t delta) {
    applyChangeInLocationRange(changed.range_, *changed.part_, delta);
}

void TQDocumentTextRange::applyChangeInLocationRange(TQTextLocationRange changed, const TQDocumentPart& part,
                                                     std::int64_t delta) {
    if (part.isEqualToDocumentPart(*part_)) {
        range_ = TQTextLocationRangeAdjustForChangeInRange(delta, range_, changed);
        return;
    }
    // Headers, footers and floating elements hang on a main text offset, so an edit there moves
    // the start and not the range: 5 characters inserted before a start of 100 make it 105. Notes
    // are left alone here, and a note hint that went stale is caught by
    // findNoteTextLocationLocationHint.
    if (part.isMainColumn() && (part_->isHooterType() || part_->type() == kDP_FloatingElement)) {
        const std::uint64_t start = part_->pageRangeStart();
        const TQTextLocationRange moved = TQTextLocationRangeAdjustForChangeInRange(
            delta, TQTextLocationRangeMake(0, TQTextLocationMakePlain(start)), changed);
        const std::uint64_t newStart = TQTextLocationGetFineOffset(moved.location);
        // Parts are shared and const, so a moved start needs a new part; an unmoved one keeps the
        // old object.
        if (newStart != start) part_ = part_->documentPartByChangingPageRangeStart(newStart);
    }
}

void TQDocumentTextRange::setLengthChangeReferencePointRange(const TQDocumentTextRange& range) {
    part_ = range.part_;
    range_ = range.range_;
}

void TQDocumentTextRange::setDocumentPart(Ref<const TQDocumentPart> part) { part_ = std::move(part); }

namespace {

// The text of the range's part, before descending to the location.
Ref<const AttributedString> partString(const Ref<const AttributedString>& mainText, const TQDocumentPart& part) {
    switch (part.type()) {
    case kDP_MainColumn: return mainText;
    case kDP_Header:
    case kDP_Footer: {
        // Header and footer texts come from the layout; with no services installed there is no
        // text to answer.
        const TQLayoutServices* services = TQLayoutServices::installed();
        if (services == nullptr) return {};
        return services->hooterString(mainText, part.pageRangeStart(), part.hooterTypeIndex());
    }
    case kDP_Note: return part.note() ? Ref<const AttributedString>(part.note()->text()) : nullptr;
    // Floating text boxes are handled by the callers before they get here; note symbols have no
    // text.
    default: return {};
    }
}

bool isFloatingTextBox(const TQDocumentTextRange& range) {
    return range.documentPart()->type() == kDP_FloatingElement && range.inlineType() == T::TextBox;
}

}  // namespace

Ref<const TQFloatingElement> floatingElementAtDocumentTextRange(const AttributedString& mainText,
                                                                const TQDocumentTextRange& range) {
    const std::uint64_t start = range.documentPart()->pageRangeStart();
    // An index at or past the length has no attributes to ask for.
    if (start >= mainText.length()) return {};
    const Ref<const Dictionary> attributes = mainText.attributesAtIndex(start);
    // The elements of a page range hang as one container on the character at its start; the ID
    // picks one of them.
    const auto container = objectCast<const TQFloatingElementsContainer>(
        attributes ? attributes->objectForKey(kFloatingElementsKey).get() : nullptr);
    if (container == nullptr) return {};
    return container->floatingElementWithIdentification(range.documentPart()->uniqueID());
}

ObjectRef inlineAtDocumentTextRange(const Ref<const AttributedString>& mainText, const TQDocumentTextRange& range) {
    if (isFloatingTextBox(range)) {
        const Ref<const TQFloatingElement> element = floatingElementAtDocumentTextRange(*mainText, range);
        return element ? ObjectRef(element->graphicObject()) : nullptr;
    }
    const Ref<const AttributedString> s = partString(mainText, *range.documentPart());
    if (!s || !TQTextLocationIsInlineLocation(range.location())) return {};
    return inlineAtTextLocation(*s, range.location());
}

Ref<const AttributedString> attributedStringAtDocumentTextRange(const Ref<const AttributedString>& mainText,
                                                                const TQDocumentTextRange& range) {
    if (isFloatingTextBox(range)) {
        // A graphic object that is no text box gives null from the cast, and so no text.
        const auto box = objectCast<const TQTextBox>(inlineAtDocumentTextRange(mainText, range).get());
        return box ? Ref<const AttributedString>(box->text()) : nullptr;
    }
    const Ref<const AttributedString> s = partString(mainText, *range.documentPart());
    if (!s) return {};
    return attributedStringAtTextLocation(s, range.location());
}

Ref<AttributedString> attributedSubstringFromDocumentTextRange(const Ref<const AttributedString>& mainText,
                                                               const TQDocumentTextRange& range) {
    const Ref<const AttributedString> s = attributedStringAtDocumentTextRange(mainText, range);
    const Range fine = range.fineRange();
    // A range may end exactly at the text's end; one character more gives null.
    if (!s || fine.location + fine.length > s->length()) return {};
    return s->attributedSubstringFromRange(fine);
}

Ref<const Dictionary> attributesAtDocumentTextRange(const Ref<const AttributedString>& mainText,
                                                    const TQDocumentTextRange& range) {
    const Ref<const AttributedString> s = attributedStringAtDocumentTextRange(mainText, range);
    const std::uint64_t offset = range.fineOffset();
    // Stricter than the substring check: a position at the end of the text has no character and so
    // no attributes.
    if (!s || offset >= s->length()) return {};
    return s->attributesAtIndex(offset);
}

Ref<const TQDocumentTextRange> rangeOfInlineAtLocation(const Ref<const AttributedString>& mainText,
                                                       const TQDocumentTextRange& range) {
    // The extent is measured in the text that holds the inline, hence the step outward before the
    // text is fetched.
    const Ref<const TQDocumentTextRange> outside = range.locationBySteppingOutOfInline();
    const Ref<const AttributedString> s = attributedStringAtDocumentTextRange(mainText, *outside);
    const std::uint64_t offset = outside->fineOffset();
    // The answer when there is no text or the offset is past its end: an empty range at the
    // offset.
    Range found{offset, 0};
    if (range.inlineType() == T::Annotation) {
        found = s ? rangeOfAnnotationWithIDAtOffset(*s, range.annotationID(), offset) : Range{kNotFound, 0};
    } else if (s && offset < s->length()) {
        found = range.inlineType() == T::Table ? getTableRangeAtOffset(*s, offset)
                                               : rangeOfVariableLengthInlineAtOffset(*s, offset);
    }
    return outside->locationBySettingFineRange(found);
}

namespace {

// The first note character of s from offset on that holds note; kNotFound when none.
std::uint64_t findNoteCharacter(const AttributedString& s, const TQNote& note) {
    for (std::uint64_t offset = s.indexOfUnit(TQNoteCharacter); offset != kNotFound;
         offset = s.indexOfUnit(TQNoteCharacter, offset + 1)) {
        // Compares the object itself, so another note with the same text does not match.
        if (s.attributesAtIndex(offset)->objectForKey(kInlineNoteKey).get() == &note) return offset;
    }
    return kNotFound;
}

}  // namespace

TQTextLocation findNoteTextLocationLocationHint(const AttributedString& s, const TQNote& note, TQTextLocation hint) {
    // An edit may have moved the note since, so the hint is checked for validity before the string
    // is read at it, and must lead to this very note; a good one saves the whole search.
    if (!TQTextLocationNotFound(hint) && validTextLocation(s, hint) && noteAtTextLocation(s, hint).get() == &note)
        return hint;
    if (const std::uint64_t offset = findNoteCharacter(s, note); offset != kNotFound)
        return TQTextLocationMakePlain(offset);
    // Notes in table cells come after those in the running text; a cell's own text is searched,
    // not tables deeper inside.
    for (std::uint64_t tableOffset = s.indexOfUnit(TQTableCharacter); tableOffset != kNotFound;
         tableOffset = s.indexOfUnit(TQTableCharacter, tableOffset + 1)) {
        const auto* table =
            objectCast<const TQTable>(s.attributesAtIndex(tableOffset)->objectForKey(kInlineTableKey).get());
        if (table == nullptr) continue;
        for (std::size_t cell = 0; cell < table->cells().size(); ++cell) {
            const std::uint64_t offset = findNoteCharacter(*table->cells()[cell]->contents(), note);
            // A note at 7 in cell 2 of a table at 40 gives (40, 2, 7).
            if (offset != kNotFound) return TQTextLocationMakeTableCell(tableOffset, cell, offset);
        }
    }
    TQLog_imp(1, QStringLiteral("findNoteTextLocation:locationHint: note not found"));
    return TQTextLocationMakePlain(kNotFound);
}

TQTextLocation findNoteTextLocationWithDocumentPart(const AttributedString& s, const TQDocumentPart& part) {
    if (!part.note()) {
        TQLog_imp(1, QStringLiteral("findNoteTextLocation:locationHint: note not found"));
        return TQTextLocationMakePlain(kNotFound);
    }
    const TQTextLocation found = findNoteTextLocationLocationHint(s, *part.note(), part.noteTextLocationHint());
    // Stored even when not found, so a stale place is cleared; containsLocation then answers false
    // for the note until a hint is set again.
    part.setNoteTextLocationHint(found);
    return found;
}

}  // namespace kavrit
