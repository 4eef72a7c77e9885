/*
 * Resolves document text ranges to strings, inline objects and tables, and edits inlines through
 * the string models the delegate hands out. Reads start at partString, null without a delegate,
 * and go on into a cell or an inline's text; a text box of a floating-element part is reached
 * through its anchor in the main text instead. Edits find their range in the string for reading
 * and apply it to the string model, so both have to show the same text. The accessor keeps no text
 * between calls, so ranges it answered go stale with the next edit.
 */
#include "editing/TQKavritDocumentAccessor.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQInlineElement.h"
#include "model/content/TQTable.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

namespace {

// A text box location in another kind of part fails the last test and is resolved through that
// part's own string. A missing part answers false, so a true answer also means documentPart() can
// be dereferenced.
bool isFloatingTextBox(const TQDocumentTextRange& location) {
    return location.inlineType() == TQInlineLocationType::TextBox && location.documentPart() &&
           location.documentPart()->type() == kDP_FloatingElement;
}

// Null past the end as well as for a character without a table, so callers need no bounds check of
// their own. The pointer is not owned: the string must stay held while it is used.
const TQTable* tableOfCharacter(const AttributedString& s, std::uint64_t offset) {
    if (offset >= s.length()) return nullptr;
    return objectCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, offset).get());
}

}  // namespace

Ref<const AttributedString> TQKavritDocumentAccessor::partString(const TQDocumentPart& part) const {
    return delegate_ ? delegate_->attributedStringForDocumentPart(part) : nullptr;
}

// Dereferences the part at once, so callers ask isFloatingTextBox first. The part's page range
// start is an offset in the main text; the character there carries the container, and the part's
// unique ID picks the element from it.
ObjectRef TQKavritDocumentAccessor::floatingTextBox(const TQDocumentTextRange& location) const {
    const TQDocumentPart& part = *location.documentPart();
    const Ref<const AttributedString> main = partString(*TQDocumentPart::mainColumnPart());
    if (!main || part.pageRangeStart() >= main->length()) return nullptr;
    // A plain pointer into the attributes of main, which therefore has to stay held until the
    // element is fetched.
    const auto* container = objectCast<const TQFloatingElementsContainer>(
        main->attributeAtIndex(kFloatingElementsKey, part.pageRangeStart()).get());
    const Ref<const TQFloatingElement> element =
        container ? container->floatingElementWithIdentification(part.uniqueID()) : nullptr;
    return element ? ObjectRef(element->graphicObject()) : nullptr;
}

Ref<const AttributedString>
TQKavritDocumentAccessor::attributedStringAtLocation(const TQDocumentTextRange& location) const {
    if (!location.documentPart()) return nullptr;
    if (isFloatingTextBox(location)) {
        const ObjectRef box = floatingTextBox(location);
        const auto* textBox = objectCast<const TQTextBox>(box.get());
        return textBox ? textBox->text() : nullptr;
    }
    const Ref<const AttributedString> s = partString(*location.documentPart());
    return s ? attributedStringAtTextLocation(s, location.location()) : nullptr;
}

Ref<const TQDocumentTextRange>
TQKavritDocumentAccessor::rangeOfTextInlineAtLocation(const TQDocumentTextRange& location) const {
    const Ref<const AttributedString> s = location.documentPart() ? partString(*location.documentPart()) : nullptr;
    if (!s) return location.documentTextRangeBySettingRange(TQTextLocationRangeMake(0, location.location()));
    // The qualification is needed: the unqualified name would find this one-argument member, which
    // hides the free function.
    return location.documentTextRangeBySettingRange(kavrit::rangeOfTextInlineAtLocation(s, location.location()));
}

Ref<const TQDocumentTextRange>
TQKavritDocumentAccessor::rangeOfTableAtLocation(const TQDocumentTextRange& location) const {
    // Stepping out comes first, so that the range set below counts characters of the string
    // holding the table and not of a cell's contents.
    const Ref<const TQDocumentTextRange> outside = location.locationBySteppingOutOfTable();
    const Ref<const AttributedString> s = location.documentPart() ? partString(*location.documentPart()) : nullptr;
    if (!s) return outside->locationBySettingFineRange({outside->fineOffset(false), 0});
    return outside->locationBySettingFineRange(getTableRangeAtOffset(*s, location.tableOffset()));
}

Ref<const TQDocumentTextRange>
TQKavritDocumentAccessor::rangeOfAnnotationWithIDAtLocation(std::uint64_t annotationID,
                                                            const TQDocumentTextRange& location) const {
    const Ref<const AttributedString> s = attributedStringAtLocation(location);
    const std::uint64_t offset = location.fineOffset(false);
    if (!s) return location.locationBySettingFineRange({offset, 0});
    return location.locationBySettingFineRange(rangeOfAnnotationWithIDAtOffset(*s, annotationID, offset));
}

// Adds up the cells of the bands before the location's own and moves the table offset to the first
// band. With a table starting at 20, three cells in each band and a location at table offset 22,
// cell 1, the loop visits 20 and 21, cells is 6, and the answer is cell 7 at table offset 20. The
// length is kept.
Ref<const TQDocumentTextRange>
TQKavritDocumentAccessor::relativeToAbsoluteTableInlineLocation(const TQDocumentTextRange& location) const {
    const Ref<const TQDocumentTextRange> table = rangeOfTableAtLocation(location);
    const Ref<const AttributedString> s = attributedStringAtLocation(*table);
    const std::uint64_t first = table->fineRange().location;
    const std::uint64_t tableOffset = location.tableOffset();
    std::uint64_t cells = 0;
    for (std::uint64_t i = first; s && i < tableOffset; ++i)
        if (const TQTable* band = tableOfCharacter(*s, i)) cells += band->cells().size();
    // Reached with 0 for a location already on the first band, and when there is no string. The
    // caller's own object is then shared, not copied, so it must be one managed by Ref.
    if (cells == 0) return Ref<const TQDocumentTextRange>(&location);
    return location.locationBySettingFineRange({location.fineOffset(false) + cells, location.length()})
        ->locationBySettingTableOffset(first);
}

ObjectRef TQKavritDocumentAccessor::inlineAtLocationMarker(const TQDocumentTextRange& location,
                                                           const TQMarkerType** marker) const {
    // Cleared before the first return, so the marker is null on the paths that never look for a
    // run, the floating text box among them.
    if (marker) *marker = nullptr;
    if (!location.documentPart()) return nullptr;
    if (isFloatingTextBox(location)) return floatingTextBox(location);
    const Ref<const AttributedString> s = partString(*location.documentPart());
    return s ? inlineAtTextLocationMarker(*s, location.location(), marker) : nullptr;
}

std::int64_t TQKavritDocumentAccessor::replaceInlineAtLocationWithInline(const TQDocumentTextRange& location,
                                                                         const Object& replacement) {
    if (!delegate_ || !location.documentPart()) return 0;
    const Ref<TQString> part = delegate_->textWrapperForDocumentPart(*location.documentPart());
    if (!part) return 0;
    const Ref<TQString> s = editableTQStringEnclosingTextLocation(*part, location.location(), nullptr);
    // Taken before any change to s. The offsets count in the enclosing string, which is what s is:
    // a cell's contents for a location in a cell.
    const Range r = rangeOfTextInlineAtLocation(location)->fineRange();
    // Comments are attributes over existing text, so they leave here with 0, before an author is
    // asked for.
    if (location.inlineType() == TQInlineLocationType::Annotation) {
        s->applyAnnotationToRange(Ref<const TQAnnotation>(objectCast<const TQAnnotation>(&replacement)), r);
        return 0;
    }
    const auto* element = objectCast<const TQInlineElement>(&replacement);
    if (!element) return 0;
    // The new run is built from the attributes at the start of the old one, so this has to happen
    // before the removal; r.location must lie inside s.
    const Ref<AttributedString> run = element->modelString(*s->attributesAtIndex(r.location));
    const std::uint64_t before = s->length();
    const Ref<const TQChangeAuthor> author = delegate_->changeAuthorForDocumentAccessor();
    if (!author) {
        s->rawInsertAttributedCharactersRange(*run, r);
    } else {
        // Lives to the end of the branch, so the removal and the insertion both fall inside one
        // scope.
        const TQModificationScope modification(*s);
        // The insertion goes behind the range the removal answers, because tracked text stays in
        // the string. If r is {10, 1} and comes back unchanged, the new run starts at 11, after
        // the run marked deleted.
        const Range deleted = s->removeCharactersInRange(r, {.changeAuthor = author, .isReplace = true});
        s->insertAttributedCharactersOffset(
            *run, deleted.location + deleted.length,
            {.respectRangingAttributes = true, .changeAuthor = author, .isReplace = true});
    }
    // Both lengths are made signed before subtracting, so a shrinking string gives a negative
    // number: 40 characters before and 38 after answer -2.
    return std::int64_t(s->length()) - std::int64_t(before);
}

std::int64_t TQKavritDocumentAccessor::deleteInlineAtLocation(const TQDocumentTextRange& location) {
    if (!delegate_ || !location.documentPart()) return 0;
    const Ref<TQString> part = delegate_->textWrapperForDocumentPart(*location.documentPart());
    if (!part) return 0;
    const Ref<TQString> s = editableTQStringEnclosingTextLocation(*part, location.location(), nullptr);
    const Range r = rangeOfTextInlineAtLocation(location)->fineRange();
    if (location.inlineType() == TQInlineLocationType::Annotation) {
        // Guards attributesAtIndex below, which needs an existing character.
        if (r.location >= s->length()) return 0;
        const Ref<const TQAnnotation> annotation =
            annotationWithID(*s->attributesAtIndex(r.location), location.annotationID());
        if (annotation) s->removeAnnotationFromRange(annotation, r);
        return 0;
    }
    const std::uint64_t before = s->length();
    // A null author is passed on as it is, so tracked and untracked deletion share this call.
    s->removeCharactersInRange(r, {.changeAuthor = delegate_->changeAuthorForDocumentAccessor()});
    return std::int64_t(s->length()) - std::int64_t(before);
}

bool TQKavritDocumentAccessor::validateLocation(const TQDocumentTextRange& location) const {
    // Only the platform's Exception is turned into false; anything else thrown passes through.
    try {
        return validateLocationUnguarded(location);
    } catch (const Exception&) {
        return false;
    }
}

// Narrows s step by step, from the part's string to the cell's contents to the inline's own text,
// and checks each offset before it is used as an index. The fine range is tested last, against the
// innermost string.
bool TQKavritDocumentAccessor::validateLocationUnguarded(const TQDocumentTextRange& location) const {
    const Ref<const TQDocumentPart>& part = location.documentPart();
    if (!part) return false;
    // Judged by the anchor alone: the element with the part's ID must still hang on the main
    // text's character at the page range start.
    if (part->type() == kDP_FloatingElement) {
        const Ref<const AttributedString> main = partString(*TQDocumentPart::mainColumnPart());
        if (!main || main->length() <= part->pageRangeStart()) return false;
        const auto* container = objectCast<const TQFloatingElementsContainer>(
            main->attributeAtIndex(kFloatingElementsKey, part->pageRangeStart()).get());
        return container && container->floatingElementWithIdentification(part->uniqueID());
    }
    Ref<const AttributedString> s = partString(*part);
    if (!s || location.rootOffset() >= s->length()) return false;
    const TQTextLocation l = location.location();
    if (l.inTableCell || l.inlineLocationType == TQInlineLocationType::Table) {
        const TQTable* table = tableOfCharacter(*s, TQTextLocationGetTableOffset(l));
        if (!table) return false;
        const std::uint64_t cells = table->cells().size();
        const std::uint64_t cellIndex = TQTextLocationGetCellIndex(l);
        if (cellIndex >= cells) return false;
        // A location on the table itself ranges over cells, so its end may equal the count: with 6
        // cells, index 4 and length 2 fit, length 3 does not.
        if (l.inlineLocationType == TQInlineLocationType::Table) return cellIndex + location.length() <= cells;
        // Replacing s may release the string that table points into, so table must not be read
        // after this line.
        s = table->cells()[cellIndex]->contents();
        if (!s) return false;
    }
    if (l.inlineLocationType != TQInlineLocationType::Plain) {
        const std::uint64_t inlineOffset = TQTextLocationGetInlineOffset(l);
        if (inlineOffset >= s->length()) return false;
        // s may now be a cell's string, where the table part of the location no longer applies.
        // The inline's location is therefore rebuilt from its offset in s, with fine offset 0.
        const TQTextLocation plain = TQTextLocationMakePlain(inlineOffset);
        const TQTextLocation inner = l.inlineLocationType == TQInlineLocationType::Annotation
                                         ? TQTextLocationMakeByMakingAnnotation(l.annotationID, 0, plain)
                                         : TQTextLocationMakeByMakingInline(l.inlineLocationType, 0, plain);
        if (!inlineAtTextLocation(*s, inner)) return false;
        s = attributedStringAtTextLocation(s, inner);
        if (!s) return false;
    }
    const Range fine = location.fineRange();
    return fine.location + fine.length < s->length();
}

}  // namespace kavrit
