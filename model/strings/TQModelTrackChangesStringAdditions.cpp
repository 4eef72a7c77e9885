/*
 * Folds a tracked stretch of an attributed string into one placeholder character and unfolds it
 * again. Packing cuts the stretch out, strips the tracking key from it and stores it in a copy of
 * the record, which the placeholder then carries; unpacking puts that text back and tags it with
 * the same record. The two whole-string expansions run through expandAll, which copies the string
 * only at the first placeholder it has to open. expandAll and expandAt call each other for nested
 * packed texts, and the depth passed between them decides whether inner placeholders are opened.
 */
#include "model/strings/TQModelTrackChangesStringAdditions.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQModelString.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

namespace kavrit {

namespace {

// Packed texts nested deeper than this are left packed by the deep expansion.
constexpr int kMaximumPackingDepth = 64;

char16_t unitAt(const AttributedString& s, std::uint64_t i) { return s.unitAtIndex(i); }

// The pointer is borrowed from the string's own attributes, so a caller that goes on to edit the
// string takes a Ref to the record first.
const TQCharacterInsertionDeletion* recordAt(const AttributedString& s, std::uint64_t i, const QString& key) {
    return objectCast<const TQCharacterInsertionDeletion>(s.attributeAtIndex(key, i).get());
}

void logNoRecord(const char* function, std::uint64_t offset, const QString& key) {
    TQLog_imp(1, QStringLiteral("%1 no %2 record at offset %3"), QString::fromLatin1(function), key, offset);
}

// The hidden record of a run: under the insertion key, else under the deletion key.
const QString* hiddenRecordKeyOf(const Dictionary& attributes) {
    // A record that is present but not hidden does not end the search: with a visible insertion
    // and a hidden deletion on one run, the deletion key is answered.
    for (const QString* key : {&kCharacterInsertionKey, &kCharacterDeletionKey}) {
        const auto* record = attributes.valueForKey<TQCharacterInsertionDeletion>(*key);
        if (record && record->isHidden()) return key;
    }
    return nullptr;
}

Ref<const AttributedString> expandAll(const Ref<const AttributedString>& s, int depth);

bool isPlaceholderAt(const AttributedString& s, std::uint64_t offset) {
    return offset < s.length() && unitAt(s, offset) == TQPackedInsertionDeletionCharacter;
}

// Puts the packed text of the placeholder at offset back under the same record; with a depth the
// placeholders inside it are opened first.
std::uint64_t expandAt(AttributedString& s, std::uint64_t offset, const QString& key, int depth) {
    const TQCharacterInsertionDeletion* record = recordAt(s, offset, key);
    if (!record || !record->isHidden() || !isPlaceholderAt(s, offset)) {
        logNoRecord("crudlyExpandInsertionDeletionAtOffset:key:", offset, key);
        return 0;
    }
    // Replacing the placeholder removes the run that carries this record, yet the record is still
    // needed afterwards, as the attribute value and for its next ranging attributes.
    const Ref<const TQCharacterInsertionDeletion> keep(record);
    Ref<const AttributedString> contents = keep->contents() ? keep->contents() : AttributedString::make();
    // Depth 0 leaves inner placeholders packed. A deep expansion starts at 1 and hands 2 to the
    // first nested level; past 64 the contents go in as they are, which bounds the recursion.
    if (depth > 0 && depth <= kMaximumPackingDepth) contents = expandAll(contents, depth + 1);
    s.replaceCharactersInRangeWithAttributedString(Range{offset, 1}, *contents);
    const std::uint64_t n = contents->length();
    // Packing stripped the key from the stored text, so the record has to be laid over it again.
    // An empty text has no characters to carry it.
    if (n > 0) s.addAttributeValueRange(key, keep, Range{offset, n});
    if (const Ref<const Dictionary>& next = keep->nextRangingAttributes(); next && offset + n < s.length())
        s.addAttributesRange(*next, Range{offset + n, 1});
    return n;
}

}  // namespace

Range rangeOfInsertionDeletionRecordAtOffset(const AttributedString& s, std::uint64_t offset, const QString& key) {
    Range run;
    if (!s.attributeAtIndexLongestEffectiveRangeInRange(key, offset, &run, Range{offset, s.length() - offset}))
        return Range{offset, 0};
    return unitAt(s, offset) == TQPackedInsertionDeletionCharacter ? Range{offset, 1} : run;
}

std::uint64_t packInsertionDeletionAtRangeKeyPossibleBreakCharacters(AttributedString& s, Range range,
                                                                     const QString& key, std::uint32_t mask) {
    TQRaiseIfRangeOutsideString(s, range, "packInsertionDeletionAtRange:key:possibleBreakCharacters:");
    // The record at the first character stands for the whole range. An empty range counts as
    // having none, so the string is not read at its location.
    const TQCharacterInsertionDeletion* record = range.length > 0 ? recordAt(s, range.location, key) : nullptr;
    if (!record) {
        logNoRecord("packInsertionDeletionAtRange:key:possibleBreakCharacters:", range.location, key);
        return range.length;
    }
    const Ref<const TQCharacterInsertionDeletion> keep(record);
    const char16_t last = unitAt(s, range.end() - 1);
    Ref<Dictionary> next;
    if (range.end() < s.length() && TQUDBCharacterIsParagraphBreak(last)) {
        // Taken before the replacement and the repair below, because the repair can overwrite
        // these attributes on the following text. Without a closing paragraph break, or at the end
        // of the string, next stays null.
        const AttributedString::Attributes after = s.attributesAtIndex(range.end());
        next = dictionaryByExtractingParagraphRangingAttributes(*after);
        if ((mask & kTQPageRangeBreakMask) && TQUDB_IsPageStyleBreak(last))
            next->addEntriesFromDictionary(*dictionaryByExtractingPageRangingAttributes(*after));
        if ((mask & kTQSectionBreakMask) && TQUDB_IsSectionBreak(last))
            next->addEntriesFromDictionary(*dictionaryByExtractingSectionRangingAttributes(*after));
    }
    const Ref<AttributedString> packed = s.attributedSubstringFromRange(range);
    packed->removeAttributeRange(key, Range{0, packed->length()});
    // The placeholder keeps the other attributes of the first packed character. Index 0 exists
    // because an empty range has already returned.
    auto attributes = makeRef<Dictionary>(*packed->attributesAtIndex(0));
    attributes->setObjectForKey(keep->copyBySettingContentsNextRangingAttributes(packed.get(), next.get()), key);
    s.replaceCharactersInRangeWithAttributedString(
        range, AttributedString(QString(QChar(TQPackedInsertionDeletionCharacter)), attributes));
    // The seam lies just behind the placeholder: packing {10, 5} leaves the placeholder at 10 and
    // moves the old character 15 to 11, where the repair starts.
    if (mask != 0) fixRangingAttributesAtPossibleBreakCharacters(s, range.location + 1, mask);
    return 1;
}

std::uint64_t crudlyExpandInsertionDeletionAtOffsetKey(AttributedString& s, std::uint64_t offset, const QString& key) {
    return expandAt(s, offset, key, 0);
}

namespace {

Ref<const AttributedString> expandAll(const Ref<const AttributedString>& s, int depth) {
    if (!s || s->length() == 0) return s;
    Ref<AttributedString> copy;
    const AttributedString* current = s.get();
    std::uint64_t offset = 0;
    // The length is read afresh on each turn because expansion changes it. An empty packed text
    // advances offset by 0 but its placeholder is gone, so the loop still comes to an end.
    while (offset < current->length()) {
        Range run;
        const AttributedString::Attributes attributes = current->attributesAtIndex(offset, &run);
        const QString* key = hiddenRecordKeyOf(*attributes);
        if (!key || !isPlaceholderAt(*current, offset)) {
            offset = run.end();
            continue;
        }
        // Up to here nothing has been changed, so offset means the same place in the copy as in
        // the original.
        if (!copy) {
            copy = makeRef<AttributedString>(*s);
            current = copy.get();
        }
        // The text that came out keeps the hidden record: go on after it.
        offset += expandAt(*copy, offset, *key, depth);
    }
    return copy ? Ref<const AttributedString>(copy) : s;
}

}  // namespace

Ref<const AttributedString> stringByCrudlyExpandingAllInsertionsDeletion(const Ref<const AttributedString>& s) {
    return expandAll(s, 0);
}

Ref<const AttributedString> stringByExpandingAllInsertionsDeletionsDeeply(const Ref<const AttributedString>& s) {
    return expandAll(s, 1);
}

}  // namespace kavrit
