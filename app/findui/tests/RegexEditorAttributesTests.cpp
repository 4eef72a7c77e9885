#include "app/findui/tests/RegexEditorTestSupport.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQColorValue.h"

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
