/*
 * Pins down the fixed instances of two enumerations, the author colours and the display modes for
 * tracked changes. Instances are looked up by number or by XML word, and their derived properties
 * are then compared with literal values. An unknown number gives null in both enumerations,
 * whereas an unknown XML word for a colour falls back to the blue instance.
 */
#include "model/content/TQAuthorColor.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// Expected components are on a scale of 0 to 255 and are divided down to the 0 to 1 range of the
// colour. They may be fractions, and the tolerance absorbs only the rounding of that arithmetic.
void expectColor(const TQRGBAColor& color, double red, double green, double blue, const char* what) {
    EXPECT_NEAR(color.Red, red / 255, 1e-12) << what;
    EXPECT_NEAR(color.Green, green / 255, 1e-12) << what;
    EXPECT_NEAR(color.Blue, blue / 255, 1e-12) << what;
    EXPECT_EQ(color.Alpha, 1.0) << what;
}

TEST(AuthorColor, SixFamiliesAndNothingElse) {
    LogCapture log;
    EXPECT_EQ(TQAuthorColor::authorColorWithValue(6), nullptr);
    EXPECT_EQ(TQAuthorColor::authorColorWithValue(-1), nullptr);
    EXPECT_EQ(TQAuthorColor::allInstances().size(), 6u);

    const TQAuthorColor* blue = TQAuthorColor::authorColorWithValue(0);
    ASSERT_EQ(blue, TQAuthorColor::defaultInstance());
    expectColor(blue->cannonicColor(), 72, 123, 225, "canonic");
    // Three quarters of the canonic colour: 72, 123 and 225 become 54, 92.25 and 168.75.
    expectColor(blue->bubbleButtonColorHilight(), 54, 92.25, 168.75, "highlighted button");
    expectColor(blue->bubbleGradientStart(), 193, 204, 226, "gradient start");
    expectColor(blue->frameColor(), 126, 159, 226, "frame");
    EXPECT_EQ(blue->colorName(), QStringLiteral("Sky"));

    // Every family but blue draws its frame in its canonic colour, and its line and button too.
    for (const TQAuthorColor* color : TQAuthorColor::allInstances()) {
        const TQRGBAColor canonic = color->cannonicColor(), frame = color->frameColor();
        // The comparison has to come out false for blue, whose frame red is 126 against a canonic
        // 72, and true for the other families.
        EXPECT_EQ(canonic.Blue == frame.Blue && canonic.Red == frame.Red, color != blue) << color->value();
        EXPECT_EQ(color->lineColor().Green, canonic.Green);
        EXPECT_EQ(color->bubbleButtonColor().Red, canonic.Red);
    }
    expectColor(TQAuthorColor::authorColorWithValue(5)->bubbleGradientEnd(), 218, 136, 101, "orange gradient end");
}

TEST(AuthorColor, UnknownXMLValuesReadAsBlue) {
    // A real colour word such as "red" falls back as well when it names no family.
    for (const char* word : {"blue", "Blue", "red", ""})
        EXPECT_EQ(TQAuthorColor::instanceWithXMLValue(QString::fromUtf8(word)), TQAuthorColor::authorColorWithValue(0))
            << word;
    EXPECT_EQ(TQAuthorColor::instanceWithXMLValue(QStringLiteral("gray"))->value(), 4);
    EXPECT_EQ(TQAuthorColor::authorColorWithValue(3)->tqxmlValue(), QStringLiteral("purple"));
}

TEST(TrackChangesDisplayMode, WhatEachModeHides) {
    LogCapture log;
    EXPECT_EQ(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(4), nullptr);
    struct Case {
        int value;
        const char* xml;
        const char* text;
        bool hidesInsertions, hidesDeletions;
    };
    // Modes 2 and 3 hide the same changes, so only their XML word and text tell them apart here.
    const Case cases[] = {
        {0, "original", "Original", true, false},
        {1, "show-changes", "Show Changes", false, false},
        {2, "final", "Final", false, true},
        {3, "final-with-markup", "Final with Markup", false, true},
    };
    for (const Case& c : cases) {
        const auto* mode = TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(c.value);
        // The mode is dereferenced below, so a missing one ends the test and names its number.
        ASSERT_TRUE(mode) << c.value;
        EXPECT_EQ(mode->tqxmlValue(), QString::fromUtf8(c.xml));
        EXPECT_EQ(mode->stringDescription(), QString::fromUtf8(c.text));
        EXPECT_EQ(mode->shouldHideInsertions(), c.hidesInsertions) << c.xml;
        EXPECT_EQ(mode->shouldHideDeletions(), c.hidesDeletions) << c.xml;
    }
}

}  // namespace

}  // namespace kavrit
