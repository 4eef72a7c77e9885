#include "app/findui/tests/RegexEditorTestSupport.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "app/services/TQAttributesUIRegistry.h"
#include "app/services/TQCharacterAttributesUIClient.h"

#include "model/styles/TQStyleSet.h"

#include "base/archive/TQColorValue.h"

#include <cmath>

namespace kavrit::findtest {
namespace {

using RegexEditorAttributes = RegexEditorTest;

Ref<TQTextLanguage> english() {
    return makeRef<TQTextLanguage>(QStringLiteral("English"), QStringLiteral("TQTL-test-english"), 0x454E4720,
                                   QStringLiteral("en_US"), std::nullopt);
}

TEST_F(RegexEditorAttributes, AFreshEditorHasNoFormatting) {
    EXPECT_FALSE(editor->hasFormatting());
    EXPECT_EQ(editor->toolTip(), QStringLiteral("no formatting"));
}

TEST_F(RegexEditorAttributes, AStyleClearsLanguageMarkerAndFontInOneUndoStep) {
    const Ref<TQTextLanguage> language = english();
    editor->setCharacterAttribute(language, kTextLanguageKey);
    editor->setCharacterAttribute(ObjectRef(TQMarkerType::markerTypeWithValue(1)), kMarkerKey);
    editor->setCharacterAttribute(
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("Times"), QStringLiteral("Bold")),
        kCharacterMainFontKey);
    beat();
    const Ref<TQCharacterStyle> style = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QStringLiteral("Times"), QStringLiteral("Regular"), 12, TQColorValue::blackColor());
    editor->setCharacterAttribute(style, kCharacterStyleKey);
    const Dictionary& a = *editor->characterAttributes();
    EXPECT_TRUE(isNull(a.rawObjectForKey(kTextLanguageKey)));
    EXPECT_TRUE(isNull(a.rawObjectForKey(kMarkerKey)));
    EXPECT_TRUE(a.valueForKey<TQCharacterFont>(kCharacterMainFontKey)->isNullFont());
    beat();
    editor->undo();
    EXPECT_EQ(a.rawObjectForKey(kTextLanguageKey), language.get());
    EXPECT_EQ(a.rawObjectForKey(kMarkerKey), TQMarkerType::markerTypeWithValue(1));
    EXPECT_FALSE(a.valueForKey<TQCharacterFont>(kCharacterMainFontKey)->isNullFont());
    EXPECT_TRUE(isNull(a.rawObjectForKey(kCharacterStyleKey)));
}

TEST_F(RegexEditorAttributes, LanguageAndMarkerGiveTwoLinesLanguageFirst) {
    const Ref<TQTextLanguage> language = english();
    editor->setCharacterAttribute(ObjectRef(TQMarkerType::markerTypeWithValue(1)), kMarkerKey);
    editor->setCharacterAttribute(language, kTextLanguageKey);
    EXPECT_EQ(editor->toolTip(), QStringLiteral("Language: \"%1\"\nMarker: \"%2\"")
                                     .arg(language->name(), TQMarkerType::markerTypeWithValue(1)->defaultMarkerName()));
}

TEST_F(RegexEditorAttributes, StrokeWeightsShowRelativeAbsoluteAndHairline) {
    struct Case {
        double value;
        bool absolute;
        QString summary;
    };
    for (const Case& c : {Case{50, false, "Stroke Weight: 50.00%"}, Case{0.05, true, "Stroke Weight: Hairline"},
                          Case{0.5, true, "Stroke Weight: 0.50 pt"}}) {
        SCOPED_TRACE(c.summary.toStdString());
        editor->setCharacterAttribute(TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(c.value, c.absolute),
                                      kCharacterStrokeWeightKey);
        EXPECT_EQ(editor->attributesSummary(), c.summary);
    }
}

TEST_F(RegexEditorAttributes, ClearingFormattingIsOneStepTheDelegateNotTold) {
    struct Counting : RecordingDelegate {
        int attributeNotices = 0;
        void regexEditorAttributesChanged(TQRegexEditor&, bool) override { ++attributeNotices; }
    } counting;
    editor->setDelegate(&counting);
    editor->clearFormatting();
    EXPECT_FALSE(editor->regexUndoManager().undoManager()->canUndo());
    editor->setCharacterAttribute(Number::withDouble(12), kCharacterMainSizeKey);
    EXPECT_EQ(counting.attributeNotices, 1);
    beat();
    editor->clearFormatting();
    EXPECT_EQ(counting.attributeNotices, 1);
    EXPECT_EQ(editor->toolTip(), QStringLiteral("no formatting"));
    beat();
    editor->undo();
    EXPECT_EQ(editor->toolTip(), QStringLiteral("Main Font Size: 12.000"));
    editor->setDelegate(&delegate);
}

TEST(RegexEditorDrawing, ConsolidateRectsMergesTouchingNeighboursOfOneLine) {
    struct Case {
        std::vector<Rect> in;
        std::vector<Rect> out;
    };
    const Rect a = MakeRect(0, 0, 10, 12);
    for (const Case& c : {Case{{a, MakeRect(10.5, 0, 5, 12)}, {MakeRect(0, 0, 15.5, 12)}},
                          Case{{a, MakeRect(12, 0, 5, 12)}, {a, MakeRect(12, 0, 5, 12)}},
                          Case{{a, MakeRect(10, 20, 5, 12)}, {a, MakeRect(10, 20, 5, 12)}},
                          Case{{MakeRect(10, 0, 5, 12), a}, {MakeRect(0, 0, 15, 12)}}}) {
        const std::vector<Rect> out = TQRegexEditor::consolidateRects(c.in);
        ASSERT_EQ(out.size(), c.out.size());
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], c.out[i]) << i;
    }
}

TEST(RegexEditorDrawing, ADottedLineDashesEveryThreePointsTheLastCut) {
    const std::vector<Rect> dashes = TQRegexEditor::dottedLineDashes(MakeRect(0, 0, 7, 1));
    ASSERT_EQ(dashes.size(), 3u);
    EXPECT_EQ(dashes[0], MakeRect(0, 0, 2, 1));
    EXPECT_EQ(dashes[1], MakeRect(3, 0, 2, 1));
    EXPECT_EQ(dashes[2], MakeRect(6, 0, 1, 1));
}

}  // namespace
}  // namespace kavrit::findtest

namespace kavrit::findtest {
namespace {

using RegexEditorClients = RegexEditorTest;

TEST_F(RegexEditorClients, FocusedTheEditorIsTheCharacterPalettesFrontClient) {
    EXPECT_EQ(TQAttributesUIRegistry::shared().frontClient(TQFrontClientFamily::Character),
              &editor->characterAttributesClient());
    editor->characterAttributesClient().setCurrentCharacterAttribute(kCharacterMainSizeKey, Number::withDouble(14));
    EXPECT_EQ(editor->toolTip(), QStringLiteral("Main Font Size: 14.000"));
    delete scroll.release();
    EXPECT_EQ(TQAttributesUIRegistry::shared().frontClient(TQFrontClientFamily::Character), nullptr);
}

TEST_F(RegexEditorClients, TheSameStyleSetSetAgainTellsTheDelegateNothing) {
    struct Counting : RecordingDelegate {
        int styleSets = 0;
        void regexEditorStyleSetChanged(TQRegexEditor&, const Ref<TQStyleSet>&) override { ++styleSets; }
    } counting;
    editor->setDelegate(&counting);
    const Ref<TQStyleSet> set = makeRef<TQStyleSet>(QStringLiteral("Find"));
    editor->setTheStyleSet(set, true);
    editor->setTheStyleSet(set, true);
    EXPECT_EQ(counting.styleSets, 1);
    editor->setDelegate(&delegate);
}

TEST_F(RegexEditorClients, TheExpressionImageIsItsLineByTheLinesHeightPlusFour) {
    load({literal(QStringLiteral("ab")), TQRegexDigit::make()});
    editor->setSingleLine(true);
    editor->invalidateRendering();
    const Size line = editor->strike()->getBounds();
    const QImage image = TQRegexEditor::makeRegexImage(*editor->regex());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.height(), int(std::ceil(line.height)) + 4);
    // The outermost group's own pictures are drawn too.
    EXPECT_GT(image.width(), int(line.width));
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; ++y)
        for (int x = 0; x < image.width() && !ink; ++x) ink = qAlpha(image.pixel(x, y)) > 0;
    EXPECT_TRUE(ink);
}

TEST_F(RegexEditorClients, ANamedGroupsNameIsFramedByLinesFiveBelowAndElevenAbove) {
    load({TQRegexGroup::groupWithElements({TQRegexDigit::make()},
                                          {.name = QStringLiteral("Year"), .displayAsName = true})});
    const Ref<TQViewContainedStrikeBox>& box = editor->strike();
    const std::vector<Rect> rects = box->getSelectionRectsForRange({1, 4}, {true, false});
    ASSERT_FALSE(rects.empty());
    const QImage shot = editor->grab().toImage();
    const Rect& name = rects.front();
    const int x = int(std::round(name.midX() + box->getOrigin().x));
    for (const double y : {std::round(name.minY() - 5), std::round(name.minY() + 11)}) {
        const int row = editor->height() - int(box->getOrigin().y + y) - 1;
        const int grey = qGray(shot.pixel(x, row));
        EXPECT_GT(grey, 60) << y;
        EXPECT_LT(grey, 200) << y;
        EXPECT_GT(qGray(shot.pixel(x, row + 2)), 200) << "above or below the line " << y;
    }
}

}  // namespace
}  // namespace kavrit::findtest
