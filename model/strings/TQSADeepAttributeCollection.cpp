/*
 * Gathers the distinct attribute values, character styles or paragraph styles in use over a range
 * of model text, both in its own runs and in the texts its inline elements carry. The deep
 * functions pass their result lists to deepCollectBottleneck, which runs one flat collector over
 * the range and then walks the inline elements in text order. At each element collectAt calls back
 * into the bottleneck for the nested text. One set of list pointers goes through the whole
 * recursion, so values from the receiver's own runs come before newly found nested ones. The text
 * is only read.
 */
#include "model/strings/TQSADeepAttributeCollection.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSegmentNavigation.h"

#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include <algorithm>
#include <functional>

namespace kavrit {

namespace {

// Tables are left out here because deepCollectBottleneck adds them to the mask only when
// digInTables is set.
constexpr std::uint32_t kCollectionDiggingPlaces =
    TQDiggingPlaceAutotitle | TQDiggingPlaceCitation | TQDiggingPlaceHyperlink | TQDiggingPlaceCrossReference;

char16_t unitAt(const AttributedString& s, std::uint64_t i) { return s.unitAtIndex(i); }

// Keeps the list free of duplicates and in order of first appearance. Of two equal objects the
// first one stays, and a null reference is dropped, whereas the Null object is kept as an entry of
// its own.
void addOnce(TQCollectedObjects& objects, const ObjectRef& object) {
    if (!object) return;
    for (const ObjectRef& held : objects)
        if (held.get() == object.get() || held->isEqual(*object)) return;
    objects.push_back(object);
}

// Calls fn once for each stretch of equal attributes, clipped to the range. An empty range inside
// the string makes no call.
void forEachRun(const AttributedString& s, Range range,
                const std::function<void(Range, const AttributedString::Attributes&)>& fn) {
    TQRaiseIfRangeOutsideString(s, range, "deep attribute collection");
    for (std::uint64_t offset = range.location; offset < range.end();) {
        Range run;
        const AttributedString::Attributes attributes =
            s.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, range);
        fn(run, attributes);
        // The next run starts where this one ended: in a range {2, 5}, a run {2, 3} moves the
        // offset to 5. The offset + 1 keeps the loop moving should a run come back empty.
        offset = std::max(run.end(), offset + 1);
    }
}

// Covers the whole nested text and always passes digInTables as false, which bounds the depth: a
// table met inside nested text is not entered.
void collectIn(const AttributedString& text, TQDeepCollectOperation operation, const QString& key,
               const TQDeepCollectResults& results, bool dig, bool partialAttributes) {
    deepCollectBottleneck(text, operation, key, results, Range{0, text.length()}, dig, false, partialAttributes);
}

// Visits the digging place at f; answers where the search goes on.
std::uint64_t collectAt(const AttributedString& s, std::uint64_t f, TQDeepCollectOperation operation,
                        const QString& key, const TQDeepCollectResults& results, bool partialAttributes) {
    // Paragraph styles are taken from table cells alone; for the other elements the walk just
    // steps over their extent.
    const bool characterLevel = operation != kTQDeepCollectParagraphStyles;
    switch (unitAt(s, f)) {
    case TQReferenceCharacter: {
        const Range extent = getReferenceRangeAtOffset(s, f);
        const auto reference = refCast<const TQReference>(s.attributeAtIndex(kInlineReferenceKey, f));
        if (characterLevel && reference && reference->format())
            for (const Ref<const AttributedString>& component : reference->format()->styledComponants())
                if (component) collectIn(*component, operation, key, results, false, partialAttributes);
        // Resumes after the whole reference so that it is not visited twice. With f = 10 and an
        // extent {10, 4} the answer is 14; an extent ending at or before 10 gives 11, so the
        // caller's loop still advances.
        return std::max(extent.end(), f + 1);
    }
    case TQAutotitleCharacter: {
        const Range extent = getAutotitleRangeAtOffset(s, f);
        const auto autotitle = refCast<const TQAutotitle>(s.attributeAtIndex(kInlineAutotitleKey, f));
        if (characterLevel && autotitle && autotitle->attributedTitle())
            collectIn(*autotitle->attributedTitle(), operation, key, results, false, partialAttributes);
        return std::max(extent.end(), f + 1);
    }
    case TQCitationCharacter: {
        const Range extent = getCitationRangeAtOffset(s, f);
        const auto citation = refCast<const TQExternalCitation>(s.attributeAtIndex(kInlineExternalCitationKey, f));
        // A rendered text of at most one unit adds nothing to the results; the hyperlink case
        // treats its display text the same way.
        if (characterLevel && citation)
            if (const Ref<const AttributedString> rendered = citation->renderedString();
                rendered && rendered->length() > 1)
                collectIn(*rendered, operation, key, results, false, partialAttributes);
        return std::max(extent.end(), f + 1);
    }
    case TQHyperlinkCharacter: {
        const Range extent = getHyperlinkRangeAtOffset(s, f);
        const auto hyperlink = refCast<const TQHyperlink>(s.attributeAtIndex(kHyperlinkKey, f));
        if (characterLevel && hyperlink && hyperlink->displayText() && hyperlink->displayText()->length() > 1)
            collectIn(*hyperlink->displayText(), operation, key, results, false, partialAttributes);
        return std::max(extent.end(), f + 1);
    }
    case TQTableCharacter: {
        // Cells are the one place entered with dig on, so references or hyperlinks inside a cell
        // are searched too. There is no characterLevel test, as cells contribute paragraph styles
        // as well.
        if (const auto table = refCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, f)))
            for (const Ref<const TQTableCell>& cell : table->cells())
                if (cell && cell->contents())
                    collectIn(*cell->contents(), operation, key, results, true, partialAttributes);
        return f + 1;
    }
    default: return f + 1;
    }
}

}  // namespace

// Runs without the key leave no trace, so the result does not show whether the whole range carries
// the attribute.
void collectGenericAttributeInRange(const AttributedString& s, const QString& key, Range range,
                                    TQCollectedObjects& values) {
    forEachRun(s, range, [&](Range, const AttributedString::Attributes& attributes) {
        addOnce(values, attributes->objectForKey(key));
    });
}

void collectCharacterStylesInRange(const AttributedString& s, Range range, TQCollectedObjects& characterStyles,
                                   TQCollectedObjects& overridenStyles, TQCollectedObjects& variations,
                                   bool partialAttributes) {
    forEachRun(s, range, [&](Range run, const AttributedString::Attributes& attributes) {
        ObjectRef style = attributes->objectForKey(kCharacterStyleKey);
        // With partialAttributes a missing style is recorded as Null, so the caller can see that
        // some run has none.
        if (!style && partialAttributes) style = Null::null();
        ObjectRef variation = attributes->objectForKey(kCharacterStyleVariationKey);
        // Outside partial mode a run without a variation counts as having the variation of value
        // 0.
        if (!variation)
            variation = partialAttributes ? ObjectRef(Null::null())
                                          : ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0));
        // Reached only without partialAttributes. The run is logged and skipped whole, its
        // variation and overrides included, and the walk goes on with the next run.
        if (!style) {
            TQLog_imp(1, QStringLiteral("%1 no character style in attributes range: %2, %3"),
                      QStringLiteral("-[NSAttributedString(TQSADeepAttributeCollection) "
                                     "collectCharacterStylesInRange:characterStyles:overridenStyles:variations:"
                                     "partialAttributes:]"),
                      StringFromRange(run), attributes->description());
            return;
        }
        addOnce(characterStyles, style);
        addOnce(variations, variation);
        // One overriding run is enough to list the style here, even if other runs use it plain. In
        // partial mode the entry can be Null.
        if (hasCharacterStyleOverrides(*attributes)) addOnce(overridenStyles, style);
    });
}

void collectParagraphStylesInRange(const AttributedString& s, Range range, TQCollectedObjects& paragraphStyles,
                                   TQCollectedObjects& overridenStyles) {
    forEachRun(s, range, [&](Range, const AttributedString::Attributes& attributes) {
        const ObjectRef style = attributes->objectForKey(xml_paragraph_style);
        // A run without a paragraph style is passed over silently, even if it has overrides.
        if (!style) return;
        addOnce(paragraphStyles, style);
        if (hasParagraphStyleOverrides(*attributes)) addOnce(overridenStyles, style);
    });
}

// The operation decides what the lists mean: a takes the values or styles, b the overridden
// styles, c the variations. If a list the operation needs is null, nothing is collected at any
// level.
void deepCollectBottleneck(const AttributedString& s, TQDeepCollectOperation operation, const QString& key,
                           const TQDeepCollectResults& results, Range range, bool dig, bool digInTables,
                           bool partialAttributes) {
    switch (operation) {
    case kTQDeepCollectGenericAttribute:
        if (results.a) collectGenericAttributeInRange(s, key, range, *results.a);
        break;
    case kTQDeepCollectCharacterStyles:
        if (results.a && results.b && results.c)
            collectCharacterStylesInRange(s, range, *results.a, *results.b, *results.c, partialAttributes);
        break;
    case kTQDeepCollectParagraphStyles:
        if (results.a && results.b) collectParagraphStylesInRange(s, range, *results.a, *results.b);
        break;
    }
    // The flat step has already run by now, so an empty range still gets its bounds check there.
    if (!dig || range.length == 0) return;
    const std::uint32_t mask = kCollectionDiggingPlaces | (digInTables ? TQDiggingPlaceTable : 0u);
    for (std::uint64_t position = range.location; position < range.end();) {
        const std::uint64_t found = searchForNextDigginingPlace(s, mask, position, false);
        // The search is not told where the range ends, so a hit beyond it must stop the walk. An
        // element that starts inside is read in full: for a range ending at 15, a reference with
        // extent {12, 6} is collected whole, and position 18 then ends the loop.
        if (found == kNotFound || found >= range.end()) return;
        position = collectAt(s, found, operation, key, results, partialAttributes);
    }
}

TQCollectedObjects deepCollectGenericAttribute(const AttributedString& s, const QString& key, Range range,
                                               bool digInTables) {
    TQCollectedObjects values;
    deepCollectBottleneck(s, kTQDeepCollectGenericAttribute, key, {&values}, range, true, digInTables, false);
    return values;
}

// The styles are returned, while overridenStyles and variations are added to the caller's lists.
// Those are not cleared first, so several ranges can be gathered into the same lists without
// duplicates.
TQCollectedObjects deepCollectCharacterStylesInRange(const AttributedString& s, Range range,
                                                     TQCollectedObjects& overridenStyles,
                                                     TQCollectedObjects& variations, bool digInTables,
                                                     bool partialAttributes) {
    TQCollectedObjects styles;
    deepCollectBottleneck(s, kTQDeepCollectCharacterStyles, QString(), {&styles, &overridenStyles, &variations}, range,
                          true, digInTables, partialAttributes);
    return styles;
}

TQCollectedObjects deepCollectParagraphStylesInRange(const AttributedString& s, Range range,
                                                     TQCollectedObjects& overridenStyles, bool digInTables) {
    TQCollectedObjects styles;
    // With digInTables false, digging adds nothing for this operation, and the result is that of
    // the flat collector.
    deepCollectBottleneck(s, kTQDeepCollectParagraphStyles, QString(), {&styles, &overridenStyles}, range, true,
                          digInTables, false);
    return styles;
}

}  // namespace kavrit
