/*
 * Checks small conversion helpers: find options and locations packed as bits and unpacked into
 * dictionaries of booleans, the filtering of override attributes, the text form of a rectangle,
 * and the kern and position of text fitted to a rectangle. The helpers are free functions without
 * shared state, so each test feeds values in and compares the results directly.
 */
#include "app/services/TQDictionaryAdditions.h"
#include "app/services/TQStringAdditions.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

TEST(FindOptionDictionaries, RoundTrips) {
    // 5 is 4 + 1, so two of the five keys are true. Keys for clear bits are still written, as NO.
    const Ref<Dictionary> options = dictionaryWithRegexMatchOptions(5);
    EXPECT_EQ(options->count(), 5u);
    EXPECT_TRUE(options->boolForKey("ignore-case"));
    EXPECT_TRUE(options->boolForKey("literal"));
    for (const char* off : {"ignore-diacritics", "whole-words", "from-top"})
        EXPECT_FALSE(options->boolForKey(off)) << off;
    EXPECT_EQ(regexMatchOptions(*options), 5u);

    const Ref<Dictionary> location = dictionaryWithRegexMatchLocation(255);
    EXPECT_EQ(location->count(), 9u);
    EXPECT_FALSE(location->boolForKey("selection"));
    EXPECT_TRUE(location->boolForKey("text-boxes"));
    EXPECT_EQ(regexMatchLocation(*location), 255u);
    // 16384 is a single bit far above the low eight that 255 sets, so it shows that the gap
    // between them survives the round trip.
    EXPECT_EQ(regexMatchLocation(*dictionaryWithRegexMatchLocation(16384)), 16384u);
    // Missing keys read as NO.
    EXPECT_EQ(regexMatchOptions(Dictionary{{"whole-words", Number::withBool(true)}}), 8u);
}

TEST(OverrideDictionaries, NotesAndCharacterOverrides) {
    Dictionary attributes{{"unrelated", Number::withInt(1)}};
    EXPECT_FALSE(hasNoteOverrides(attributes));
    const QString noteKey = allNoteOverrideKeys().front();
    const QString characterKey = allCharacterOverrideKeys().front();
    attributes.setObjectForKey(Number::withInt(2), noteKey);
    attributes.setObjectForKey(Number::withInt(3), characterKey);
    EXPECT_TRUE(hasNoteOverrides(attributes));
    // Neither the unrelated key nor the note override may come through, only the character
    // override.
    const Ref<Dictionary> extracted = dictionaryByExtractingCharacterOverrides(attributes);
    EXPECT_EQ(extracted->allKeys(), std::vector<QString>{characterKey});
}

TEST(StringDescriptions, Geometry) {
    EXPECT_EQ(describeRect(MakeRect(1, 2, 3, 4)), "origin: x: 1.000, y:2.000, size:width: 3.000, height:4.000");
}

TEST(KernedDrawing, PlacementSpansTheRectangle) {
    const QRectF rect(10, 20, 100, 30);
    // Too wide: squeezed to the width, the last gap's kern left out of the centring.
    const TQKernedPlacement squeezed = TQKernedPlacementForText(rect, 120, 10, 5, false);
    EXPECT_DOUBLE_EQ(squeezed.kern, -5);
    EXPECT_DOUBLE_EQ(squeezed.rect.x(), 10);
    EXPECT_DOUBLE_EQ(squeezed.rect.y(), 30);
    // Narrow without widening: only centred; one character never divides by zero.
    for (qsizetype length : {4, 1}) {
        // Widening is asked for only with the single character, which has no gap to widen. Both
        // lengths centre alike: x = 10 + (100 - 40) / 2 = 40, in a rectangle one unit wider than
        // the text.
        const TQKernedPlacement centred = TQKernedPlacementForText(rect, 40, 10, length, length == 1);
        EXPECT_EQ(centred.kern, 0);
        EXPECT_DOUBLE_EQ(centred.rect.x(), 40);
        EXPECT_DOUBLE_EQ(centred.rect.width(), 41);
    }
}

}  // namespace
}  // namespace kavrit
