/*
 * Checks how an autotitle format becomes display text, a predicted length and an editable string
 * that can be read back. The rendering tests build numbering state with infoAt, pass it with a
 * format and a setup to TQAutotitleFormatAttributedString, and compare text, title range and
 * attributes. Numbers, pages and variables that cannot be resolved come out as "#". The length
 * tests cover the size of an autotitle's run in the string model, and the last test edits a title
 * through the adapter to see the run follow that size.
 */
#include "maps/TQAutotitleFormatRendering.h"
#include "maps/tests/MapsTestSupport.h"

#include "model/strings/TQString.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQAutotitleFormat.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQDocumentInfo.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace mapstest;
using E = TQAutotitleFormatElement;

namespace {

// Builds the numbering state of one autotitle without a map. The autotitle's own position is shown
// as stored, while the stored position of an enclosing level is one step ahead and is shown less
// its increment. With 3 at level 0 and an increment of 1, a level 1 autotitle given 4 renders as
// 2.4.
Ref<const TQAutotitleRenderingInfo> infoAt(TQAutotitleFlowSpec spec, std::int64_t number, const QString& title) {
    TQAutotitleNumberGrid positions{};
    TQAutotitleNumberGrid increments{};
    for (auto& row : increments) row.fill(1);
    positions[0][0] = 3;  // level 0 heading 2 in force
    // Written after the level 0 value, so a spec of {0, 0} replaces the 3 with its own number.
    positions[spec.level][spec.index] = number;
    return TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(spec, &positions, &increments,
                                                                 makeRef<AttributedString>(title + kEOT), "uid-1");
}

QString render(const TQAutotitleFormat& f, const TQAutotitleRenderingInfo& info, const TQAutotitleSetup* setup,
               const TQAutotitleRenderOptions& options = {}, Range* titleRange = nullptr) {
    return TQAutotitleFormatAttributedString(f, info, setup, nullptr, options, titleRange)->string();
}

}  // namespace

TEST(AutotitleFormatLength, PredictionsAndTheModelLength) {
    const auto title = makeRef<AttributedString>(QStringLiteral("Eleven char") + kEOT);  // 12 with its end
    const auto heading =
        format({freeText("Chapter "), E::currentLevelNumberElement(), freeText(": "), E::titleElement()});
    // The title's end character is not counted: 8 for "Chapter ", 1 for the number, 2 for ": " and
    // 11 for the title give 22. The model length is one more, hence 23.
    EXPECT_EQ(TQAutotitleFormatPredictedLength(*heading, title->length()), 22u);
    EXPECT_EQ(TQAutotitleCalculateStringModelLengthWithTitle(*title, heading.get()), 23u);
    // The bound predictor is the string model's.
    EXPECT_EQ(TQAutotitleCalculateStringModelLength(*title, heading.get(), 200), 23u);

    struct Case {
        const char* name;
        Ref<const TQAutotitleFormat> format;
        std::uint64_t titleLength;
        std::uint64_t modelLength;
    };
    // The model length is the prediction plus 1, but at least 4. A lone tab gives 1 + 1 and is
    // raised to 4, and six one-character elements give 6 + 1 = 7. "abcd" with a title of length 0
    // gives 4 + 0 + 1 = 5: leaving out the title's end must not wrap around at zero.
    const Case cases[] = {
        {"a lone tab occupies the shortest run", format({E::tabElement()}), 5, 4},
        {"no format", nullptr, 5, 4},
        {"an empty title predicts nothing", format({freeText("abcd"), E::titleElement()}), 0, 5},
        {"every one-character kind",
         format({E::tabElement(), E::currentLevelNumberElement(), E::previousLevelNumberWithLevel(0),
                 E::pageNumberElement(), E::lineBreakElement(), E::variableElementWithIndex(2)}),
         1, 7},
        {"an unknown type predicts nothing", format({makeRef<E>(42, QStringLiteral("xyz"), 0, nullptr)}), 1, 4},
    };
    for (const Case& c : cases) {
        const AttributedString t(QString(static_cast<qsizetype>(c.titleLength), QLatin1Char('t')));
        EXPECT_EQ(TQAutotitleCalculateStringModelLengthWithTitle(t, c.format.get()), c.modelLength) << c.name;
    }
}

TEST(AutotitleFormatRendering, NumbersTitlesPagesAndVariables) {
    const Ref<TQAutotitleSetup> setup = numberedSetup();
    const auto info = infoAt({1, 0}, 4, QStringLiteral("Intro"));
    const FakePage page(QStringLiteral("12"));
    const FakeVariables variables;
    const auto f = format({E::previousLevelNumberWithLevel(0), freeText("."), E::currentLevelNumberElement(),
                           freeText(" "), E::titleElement(), freeText(" p"), E::pageNumberElement()});

    EXPECT_EQ(render(*f, *info, setup.get(), {.pageModel = &page}), QStringLiteral("2.4 Intro p12"));
    EXPECT_EQ(render(*f, *info, setup.get()), QStringLiteral("2.4 Intro p#")) << "no page model";
    EXPECT_EQ(render(*f, *info, setup.get(), {.formatForIgnored = true, .pageModel = &page}),
              QStringLiteral("#.# Intro p#"))
        << "ignored: numbers and page are not counted, the title is real";
    // Without a setup no flow can be looked up, so both numbers fall back to "#". The page does
    // too, but because no page model is given. The title comes from info and is unaffected.
    EXPECT_EQ(render(*f, *info, nullptr), QStringLiteral("#.# Intro p#")) << "no setup, no flows";

    struct Case {
        const char* name;
        Ref<const E> element;
        const TQTextVariableProvider* variables;
        QString expected;
    };
    // Levels 12 and -1 and variables 25 and -4 must give "#" rather than index past a table.
    // Without a provider, variable 4 takes the document default at that index. The line break
    // element yields U+2028 although allowLineBreaks is left at its default, which drops
    // separators inside a title.
    const Case cases[] = {
        {"an enclosing level from a file outside 0-9", E::previousLevelNumberWithLevel(12), nullptr, "#"},
        {"a negative enclosing level", E::previousLevelNumberWithLevel(-1), nullptr, "#"},
        {"a variable of the provider", E::variableElementWithIndex(3), &variables, "var3"},
        {"a variable index outside the variables", E::variableElementWithIndex(25), &variables, "#"},
        {"a negative variable index without a provider", E::variableElementWithIndex(-4), nullptr, "#"},
        {"a default variable", E::variableElementWithIndex(4), nullptr,
         TQKavritDocumentInfo::defaultDocumentVariableValues()[4]},
        {"a line break", E::lineBreakElement(), nullptr, QString(QChar(0x2028))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render(*format({c.element}), *info, setup.get(), {.variableProvider = c.variables}), c.expected)
            << c.name;
}

TEST(AutotitleFormatRendering, TerminatorsTitleRangesAndInlineStrings) {
    const Ref<TQAutotitleSetup> setup = numberedSetup();
    const auto info = infoAt({0, 0}, 7, QStringLiteral("Two\u2028lines"));

    // An empty format asked to end with TQEndOfTextCharacter ends with the alternate end character
    // instead. Output that has content keeps the terminator it was asked for, as the cases below
    // show.
    const Ref<AttributedString> empty = TQAutotitleFormatAttributedString(
        *format({}), *info, setup.get(), nullptr, {.terminateWith = TQEndOfTextCharacter}, nullptr);
    EXPECT_EQ(empty->string(), QString(QChar(TQAlternateEndOfTextCharacter)));

    Range range{0, 0};
    // The range is written even when the format has no title element: the {0, 0} passed in is
    // replaced by the no-title location, which tells this case from an empty title at the start.
    EXPECT_EQ(render(*format({E::currentLevelNumberElement()}), *info, setup.get(), {}, &range), QStringLiteral("7"));
    EXPECT_EQ(range.location, kTQAutotitleNoTitleRange.location);
    EXPECT_EQ(range.length, 0u);

    const auto titled = format({E::currentLevelNumberElement(), freeText(" "), E::titleElement()});
    // U+2028 in the title is dropped by default, so "Two" and "lines" join to 8 characters. The
    // title range is measured in the rendered string after that removal: it starts at 2, behind "7
    // ", and leaves out the terminator.
    EXPECT_EQ(render(*titled, *info, setup.get(), {.terminateWith = TQSecondAlternateEndOfTextCharacter}, &range),
              QStringLiteral("7 Twolines") + QChar(TQSecondAlternateEndOfTextCharacter));
    EXPECT_EQ(range.location, 2u);
    EXPECT_EQ(range.length, 8u);
    EXPECT_EQ(render(*titled, *info, setup.get(), {.allowLineBreaks = true}), QStringLiteral("7 Two\u2028lines"));

    // With surrounding attributes the number is one inline-string glyph and the paragraph
    // attributes cover the whole string.
    const auto paragraph = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Heading"));
    const auto surrounding =
        makeRef<Dictionary>(Dictionary{{kCharacterColorKey, String::with("red")}, {xml_paragraph_style, paragraph}});
    const Ref<AttributedString> s =
        TQAutotitleFormatAttributedString(*titled, *info, setup.get(), surrounding.get(),
                                          {.allowInlineStrings = true, .terminateWith = TQEndOfTextCharacter}, nullptr);
    EXPECT_EQ(s->string(), QString(QChar(0xF700)) + QStringLiteral(" Twolines") + kEOT);
    // The digits move from the text into an attribute of the glyph, so the number takes one
    // character, the same size the length prediction gives it.
    EXPECT_EQ(s->attributeAtIndex(kInlineStringGlyphKey, 0)->description(), String::with("7")->description());
    EXPECT_EQ(s->attributeAtIndex(kCharacterColorKey, 0)->description(), String::with("red")->description());
    // The last character is the terminator, so the paragraph style has to reach it too, as the
    // same object.
    EXPECT_EQ(s->attributeAtIndex(xml_paragraph_style, s->length() - 1).get(), paragraph.get());

    // A live locator page number is a locator run targeting the autotitle.
    const FakePage page(QStringLiteral("31"));
    const Ref<AttributedString> live =
        TQAutotitleFormatAttributedString(*format({E::pageNumberElement()}), *info, setup.get(), surrounding.get(),
                                          {.useLiveLocators = true, .pageModel = &page}, nullptr);
    // The page text "31" has two characters and the run has two placeholders; the digits do not
    // appear in the string.
    EXPECT_EQ(live->string(), QString(2, QChar(TQLiveLocatorCharacter)));
}

TEST(AutotitleFormatEditorString, RoundTripKeepsTheElements) {
    const auto surroundingStyle = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"));
    const auto otherStyle = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Strong"));
    const auto paragraphStyle = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Heading"));
    const Dictionary surroundingOnly{{kCharacterStyleKey, surroundingStyle}};
    const Dictionary strong{{kCharacterStyleKey, otherStyle}};
    // The two neighbouring number elements are equal, so reading back must not merge them into
    // one. The title carries just the surrounding character style, which is expected to vanish on
    // the way back, whereas the different style on "Chapter " has to survive.
    const auto original = format({makeRef<E>(TQAutotitleFormatElementType::FreeText, "Chapter ", 0, &strong),
                                  E::currentLevelNumberElement(), E::currentLevelNumberElement(),
                                  makeRef<E>(TQAutotitleFormatElementType::Title, QString(), 0, &surroundingOnly),
                                  E::previousLevelNumberWithLevel(3)});

    const Ref<AttributedString> editor =
        TQAutotitleFormatEditorString(*original, surroundingStyle, paragraphStyle, String::with("rtl"));
    EXPECT_EQ(editor->string(), QStringLiteral("Chapter ") + QString(4, QChar(TQCustomInlineCharacter)) + kEOT);
    EXPECT_EQ(editor->attributeAtIndex(xml_direction, 0)->description(), String::with("rtl")->description());

    // Takes the same character and paragraph styles that the editor string was made with, because
    // attributes equal to them count as inherited and are left off the elements.
    const Ref<const TQAutotitleFormat> back =
        TQAutotitleFormatWithEditorString(*editor, surroundingStyle.get(), paragraphStyle.get());
    const auto expected = format({makeRef<E>(TQAutotitleFormatElementType::FreeText, "Chapter ", 0, &strong),
                                  E::currentLevelNumberElement(), E::currentLevelNumberElement(), E::titleElement(),
                                  E::previousLevelNumberWithLevel(3)});
    EXPECT_TRUE(back->isDeeplyEqual(*expected, false)) << back->description().toStdString();
    EXPECT_FALSE(back->hasParagraphAttributes()) << "the surrounding paragraph style is dropped";

    const Ref<const TQAutotitleFormat> empty = TQAutotitleFormatWithEditorString(
        *TQAutotitleFormatEditorString(*format({}), surroundingStyle, paragraphStyle, String::with("ltr")),
        surroundingStyle.get(), paragraphStyle.get());
    EXPECT_TRUE(empty->formatElements().empty());
}

// The string model's adapter rebuilds an edited autotitle's run to the length its flow predicts.
TEST(AutotitleLengthPredictor, AnEditedTitleTakesItsPredictedLength) {
    const Ref<TQAutotitleSetup> setup = numberedSetup();  // level 0: number, " ", title
    const auto a = TQAutotitle::autotitleWithFlowSpec({0, 0}, AttributedString(QStringLiteral("Fig") + kEOT), QString(),
                                                      0, QString(), 200);
    auto text = makeRef<AttributedString>(QStringLiteral("p"));
    text->appendAttributedString(*a->modelString(*AttributedString::emptyAttributes()));
    text->appendAttributedString(AttributedString(kEOT));
    const auto s = makeRef<TQString>(text, nullptr, false, false);
    {
        // The location addresses offset 3 inside the title of the autotitle at 1, the end of
        // "Fig", so the insertion makes "Figure". The setup supplies the flow whose format
        // predicts the new length. The block releases the adapter before the string is read again.
        const auto adapter = makeRef<TQTextLocationAdapter>(s, TQTextLocationMakeAutotitle(1, 3), setup.get());
        adapter->textWrapper().insertCharactersAtOffset(QStringLiteral("ure"), 3);
    }
    const auto changed = autotitleAtTextLocation(s->attributedString(), TQTextLocationMakeAutotitle(1, 0));
    ASSERT_TRUE(changed);
    // 1 (number) + 1 (" ") + 6 (title) + 1, at least 4.
    EXPECT_EQ(changed->modelStringLength(), 9u);
    // The text around the run must survive the rebuild: "p", 9 characters of autotitle and the
    // final end make 11.
    EXPECT_EQ(s->attributedString().length(), 1u + 9u + 1u);
}

}  // namespace kavrit
