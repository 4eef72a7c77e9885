/*
 * Builds the runs of placeholder characters that carry inline elements, and hands out their
 * runtime identifications. A kind's modelString first derives the attributes from the surrounding
 * text, may then set the marker, and last calls TQInlineRun, which puts the element under its key
 * and makes the text. Kinds showing text of their own first append an end mark, then build a run
 * exactly as long as the marked text. Surrounding dictionaries are copied before any change, so
 * the caller's text keeps its attributes.
 */
#include "model/content/TQInlineElement.h"

#include "model/content/TQElementFilter.h"
#include "model/content/TQInlineRunAttributes.h"

#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

Ref<AttributedString> TQInlineElement::modelString(const Dictionary&) const {
    TQRaise(kInternalInconsistencyException, QStringLiteral("modelString: must be defined by subclass"));
}

bool TQInlineElement::evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                                         const TQMarkerType* marker) const {
    return TQEvaluateFilter(filterText, tagFilter, markerFilter, QString(), QString(), QString(), nullptr, marker);
}

// A given identification is returned without moving the counter. Otherwise the loop retries until
// this thread alone has advanced the value it read, so two threads cannot take the same one.
// Relaxed ordering is enough because no other data is published through the counter.
std::uint64_t TQRuntimeIdentificationCounter::identificationFor(std::uint64_t given) {
    if (given != 0) return given;
    std::uint64_t taken = next_.load(std::memory_order_relaxed);
    std::uint64_t following = 0;
    do {
        // Wraps to 1 and skips 0, which callers pass to ask for a new value. The largest value
        // itself is still handed out before the wrap.
        following = taken == std::numeric_limits<std::uint64_t>::max() ? 1 : taken + 1;
    } while (!next_.compare_exchange_weak(taken, following, std::memory_order_relaxed));
    return taken;
}

Ref<Dictionary> TQInlineRunAttributesFromSurroundings(const Dictionary& surroundingAttributes,
                                                      TQInlineSurroundings surroundings) {
    auto attributes = makeRef<Dictionary>(surroundingAttributes);
    // Removing the records and annotations and setting the surrounding ones back leaves them as
    // they were: a tracked kind loses only the inline keys.
    if (surroundings == TQInlineSurroundings::Untracked)
        removeInlineAttributes(*attributes, true);
    else
        TQRemoveAttributeKeyGroup(*attributes, allInlineAttributes());
    return attributes;
}

void TQKeepTrackedChangesOfReadRun(AttributedString& run, const Dictionary& surroundingAttributes) {
    // An empty run has no character to carry a record.
    if (run.length() == 0) return;
    for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey})
        if (ObjectRef record = surroundingAttributes.objectForKey(key))
            run.addAttributeValueRange(key, std::move(record), Range{0, run.length()});
}

void TQSetInlineRunMarker(Dictionary& attributes, const TQMarkerType* marker) {
    if (marker && marker->value() != 0)
        attributes.setObjectForKey(ObjectRef(marker), kMarkerKey);
    else
        attributes.removeObjectForKey(kMarkerKey);
}

Ref<AttributedString> TQInlineRun(char16_t character, std::uint64_t length, Dictionary& attributes, const QString& key,
                                  const TQInlineElement& element) {
    // This changes the caller's dictionary. The run below gets its own copy, so later changes to
    // that dictionary do not reach it.
    attributes.setObjectForKey(ObjectRef(&element), key);
    return AttributedString::make(QString(static_cast<qsizetype>(length), QChar(character)),
                                  makeRef<Dictionary>(attributes));
}

Ref<const AttributedString> TQShownTextWithEndMark(const AttributedString& shown) {
    auto rendered = makeRef<AttributedString>(shown);
    // Read before the insertion, since it is both the place of the mark and the test for empty
    // text. "abc" becomes four characters, an empty text one.
    const std::uint64_t end = rendered->length();
    rendered->replaceCharactersInRangeWithString(
        MakeRange(end, 0),
        QString(QChar(end > 0 ? TQSecondAlternateEndOfTextCharacter : TQAlternateEndOfTextCharacter)));
    return rendered;
}

Ref<AttributedString> TQInlineRunShowingText(char16_t character, const AttributedString& rendered,
                                             const Dictionary& surroundingAttributes, const QString& key,
                                             const TQInlineElement& element) {
    const std::uint64_t length = rendered.length();
    Ref<Dictionary> attributes = makeRef<Dictionary>(surroundingAttributes);
    // The length includes the end mark, so 1 means the mark alone and the surrounding character
    // attributes stay. For longer texts these are removed before merging; otherwise one the shown
    // text lacks would remain from the neighbours.
    if (length > 1) {
        removeCharacterAttributes(*attributes);
        attributes->addEntriesFromDictionary(
            *dictionaryByExtractingCharacterAttributes(*rendered.attributesAtIndex(0)));
    }
    attributes = TQInlineRunAttributesFromSurroundings(*attributes, TQInlineSurroundings::Tracked);
    return TQInlineRun(character, length, *attributes, key, element);
}

std::uint64_t TQReadModelStringLength(const Dictionary* attributes, std::uint64_t fallback, std::uint64_t minimum,
                                      const QString& reader) {
    const QString key = QStringLiteral("model-string-length");
    // A missing attribute is ordinary and falls back silently; only one that is present but
    // unusable is logged.
    if (!attributes || !attributes->containsKey(key)) return fallback;
    const QString text = attributes->stringForKey(key).trimmed();
    bool ok = false;
    const qulonglong length = text.toULongLong(&ok);
    // With a minimum of 1, " 12 " gives 12, while "0", "abc" and "70000" (above 65536) give the
    // fallback. The fallback itself is not checked against these limits.
    if (ok && length >= minimum && length <= kTQMaximumModelStringLength) return length;
    TQLog_imp(1, QStringLiteral("%1 unusable model-string-length: %2, using %3"), reader, text, fallback);
    return fallback;
}

}  // namespace kavrit
