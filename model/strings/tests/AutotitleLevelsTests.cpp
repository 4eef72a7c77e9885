/*
 * Checks how a paragraph changes its place in the outline: as a numbered heading with an
 * autotitle, as a continuation paragraph under a heading, or as body text. The fixture builds a
 * style set and an autotitle setup with matching styles for each level, and small builders make
 * paragraphs of the three kinds. Tests pass a paragraph and a manipulation type to the function
 * under test through apply, then inspect the returned paragraph, the proposed selection and the
 * offset of the autotitle. A null result means that the paragraph stays as it is. The last tests
 * cover the return key and reading levels back from a range.
 */
#include "model/strings/TQAutotitleLevels.h"

#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQAutotitleSetup.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

// The placeholder characters as strings, so that they can be joined to expected text.
const QString kAT{QChar(TQAutotitleCharacter)};
const QString kImage{QChar(TQGraphicObjectCharacter)};

// Every level's structure flow shows its number and title in the paragraph style "Heading <n>",
// which names "Body <n>" to follow it and the character style "Heading text"; "Body" is the
// default paragraph style. An autotitle's run is as long as its title.
class AutotitleLevels : public ::testing::Test {
protected:
    // The character database comes first, before any text or style is made. The styles and the
    // setup must agree level by level, because the tests compare results with the styles stored
    // here by pointer.
    void SetUp() override {
        initializeCharacterDatabase();
        body = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
        styles.addParagraphStyle(body);
        // Body text takes this style when a heading loses its level, so
        // HeadingsBecomeBodyTextWithTheirTitle compares against it.
        styles.setDefaultParagraphStyle(body.get());
        headingText = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Heading text"));
        for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level) {
            const auto heading = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Heading %1").arg(level));
            // The following style is stored by name, not by reference, which is why it can be
            // named here before it is created a few lines down.
            heading->setAttributeForKey(
                TQOptional::optionalWithObjectOrNil(makeRef<String>(QStringLiteral("Body %1").arg(level))),
                xml_x_next_style_name);
            // Unlike the following style, the character style is stored as the object itself, and
            // results are compared with that same object.
            heading->setAttributeForKey(TQOptional::optionalWithObjectOrNil(headingText),
                                        xml_x_associated_character_style);
            const auto next = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body %1").arg(level));
            styles.addParagraphStyle(heading);
            styles.addParagraphStyle(next);
            // Pushed in level order, so headings[n] and bodies[n] are the styles of level n.
            headings.push_back(heading);
            bodies.push_back(next);
            const auto paragraph = attrs({{xml_paragraph_style, heading}});
            // The flow at index 0 of each level is the structure flow. Its format gives the
            // number, the title and the heading's paragraph style.
            setup.autotitleFlowForSpec({level, 0})
                ->setRegularFormat(TQAutotitleFormat::autotitleFormatWithElements(
                    {TQAutotitleFormatElement::currentLevelNumberElement(), TQAutotitleFormatElement::titleElement()},
                    paragraph.get()));
        }
    }

    // A heading paragraph: the autotitle of the level titled title, then rest and a return.
    Ref<AttributedString> heading(std::int64_t level, const QString& title, const QString& rest = QString()) const {
        // The title gets an end mark, but the run in the paragraph does not count it. With the
        // title "T" and the rest "some words", the autotitle takes offset 0, the rest 1 to 10 and
        // the return 11.
        auto p = makeRef<AttributedString>();
        p->appendAttributedString(*makeAutotitle(text(title + kEOT), {level, 0})->modelString(*base()));
        append(*p, rest + QStringLiteral("\r"), base());
        return p;
    }
    Ref<AttributedString> plain(const QString& s) const { return text(s + QStringLiteral("\r"), base()); }
    // The attribute is one more than the outline level, so that 0 can mean no continuation: a
    // value of 3 marks a continuation of level 2.
    Ref<AttributedString> continuation(const QString& s, std::int64_t continuationLevel) const {
        auto a = makeRef<Dictionary>(*base());
        // A copy, because base() hands the same dictionary to each caller and the level must not
        // leak into other paragraphs.
        a->setObjectForKey(Number::withInt(continuationLevel), xml_continuation_level);
        return text(s + QStringLiteral("\r"), a);
    }
    // The colour stands for a character override. Tests look for it to tell whether overrides were
    // kept, as in body text, or dropped, as in a heading.
    static Ref<const Dictionary> base() {
        static const auto attributes = attrs({{kCharacterColorKey, makeRef<String>(QStringLiteral("red"))}});
        return attributes;
    }

    // The results go to the fixture's selection and offset, so these hold the outcome of the
    // latest call; a test must read them before it calls apply again.
    Ref<AttributedString> apply(const AttributedString& paragraph, int type, std::int64_t level = -1,
                                const TQAutotitleSetup* withSetup = nullptr) {
        selection = nullptr;
        // Starts at 0 rather than kNotFound, so a test that finds kNotFound knows the function
        // wrote it.
        offset = 0;
        return attributedStringByApplyingAutotitleLevelManipulationType(
            paragraph, type, level, withSetup ? withSetup : &setup, &styles, &selection, &offset);
    }

    static Ref<const TQAutotitle> autotitleAt(const AttributedString& s, std::uint64_t offset) {
        return Ref<const TQAutotitle>(s.attributesAtIndex(offset)->valueForKey<TQAutotitle>(kInlineAutotitleKey));
    }

    TQAutotitleSetup setup{nullptr};
    TQStyleSet styles{QStringLiteral("Set")};
    Ref<TQParagraphStyle> body;
    Ref<TQCharacterStyle> headingText;
    std::vector<Ref<TQParagraphStyle>> headings, bodies;
    Ref<const TQDocumentTextRange> selection;
    std::uint64_t offset = 0;
    // Makes a run as long as its title without the end mark: "Intro" and its mark are 6
    // characters, which gives 5 placeholders. The offsets used throughout these tests depend on
    // it.
    const ScopedHook<TQAutotitleModelLengthPredictor> predictor{
        TQAutotitleModelLengthPredictorHook(),
        [](const AttributedString& title, const TQAutotitleFormat*) { return title.length() - 1; }};
};

// Two kinds of refusal are covered: moves that would leave the range 0 to 9, and types that do not
// fit the paragraph, such as turning a heading into a heading. In the first group, a continuation
// value of 10 is already level 9, the deepest.
TEST_F(AutotitleLevels, TypesThatLeaveTheParagraph) {
    const struct Case {
        const char* what;
        Ref<AttributedString> paragraph;
        int type;
        std::int64_t level;
    } cases[] = {
        {"deeper than 9", heading(9, QStringLiteral("T")), kTQAutotitleLevelDeeper, -1},
        {"continuation deeper than 9", continuation(QStringLiteral("c"), 10), kTQAutotitleLevelDeeper, -1},
        {"plain shallower", plain(QStringLiteral("p")), kTQAutotitleLevelShallower, -1},
        {"heading to heading", heading(1, QStringLiteral("T")), kTQAutotitleLevelBodyToHeading, -1},
        {"continuation heading to body", continuation(QStringLiteral("c"), 2), kTQAutotitleLevelHeadingToBody, -1},
        {"plain heading to body", plain(QStringLiteral("p")), kTQAutotitleLevelHeadingToBody, -1},
        {"a level past 9", plain(QStringLiteral("p")), kTQAutotitleLevelSet, 12},
        {"no level", plain(QStringLiteral("p")), kTQAutotitleLevelNewHeading, -1},
        {"type 0", heading(1, QStringLiteral("T")), kTQAutotitleLevelNone, 1},
    };
    for (const Case& c : cases) {
        // A refused change must also leave the outputs in a defined state: no offset and no
        // selection.
        EXPECT_FALSE(apply(*c.paragraph, c.type, c.level)) << c.what;
        EXPECT_EQ(offset, kNotFound) << c.what;
        EXPECT_FALSE(selection) << c.what;
    }
    // Without a setup no level has a flow to take.
    TQAutotitleSetup* noSetup = nullptr;
    // Called directly because apply would put the fixture's setup in place of a null one. The two
    // null outputs also show that a caller may leave them out.
    EXPECT_FALSE(attributedStringByApplyingAutotitleLevelManipulationType(
        *plain(QStringLiteral("p")), kTQAutotitleLevelDeeper, -1, noSetup, &styles, nullptr, nullptr));
}

// Headings stay headings and continuations stay continuations when they move deeper, shallower or
// to a set level. A plain paragraph moved deeper enters the outline as a heading of level 0.
TEST_F(AutotitleLevels, LevelsMoveByType) {
    // In the cases, level is the level asked for, with -1 for none. The expected continuation
    // value is one above its level: setting level 6 on a continuation gives 7, while turning a
    // continuation with value 3 into a heading gives level 2.
    const struct Case {
        const char* what;
        Ref<AttributedString> paragraph;
        int type;
        std::int64_t level;
        std::int64_t headingLevel;       // -1: none
        std::int64_t continuationLevel;  // the attribute; 0: none
    } cases[] = {
        {"heading deeper", heading(3, QStringLiteral("T")), kTQAutotitleLevelDeeper, -1, 4, 0},
        {"heading shallower", heading(3, QStringLiteral("T")), kTQAutotitleLevelShallower, -1, 2, 0},
        {"continuation deeper", continuation(QStringLiteral("c"), 3), kTQAutotitleLevelDeeper, -1, -1, 4},
        {"continuation shallower", continuation(QStringLiteral("c"), 3), kTQAutotitleLevelShallower, -1, -1, 2},
        {"plain deeper", plain(QStringLiteral("p")), kTQAutotitleLevelDeeper, -1, 0, 0},
        {"continuation to heading", continuation(QStringLiteral("c"), 3), kTQAutotitleLevelBodyToHeading, -1, 2, 0},
        {"plain to heading", plain(QStringLiteral("p")), kTQAutotitleLevelBodyToHeading, 5, 5, 0},
        {"set on a continuation", continuation(QStringLiteral("c"), 3), kTQAutotitleLevelSet, 6, -1, 7},
        {"new continuation", plain(QStringLiteral("p")), kTQAutotitleLevelNewContinuation, 4, -1, 5},
    };
    for (const Case& c : cases) {
        const auto result = apply(*c.paragraph, c.type, c.level);
        ASSERT_TRUE(result) << c.what;
        const auto autotitle = firstStructureAutotitleInRange(*result, Range{0, result->length()}, nullptr);
        EXPECT_EQ(autotitle ? autotitle->streamSpec().level : -1, c.headingLevel) << c.what;
        // Reads the last character, the return, because it lies outside the autotitle's run and
        // shows what the paragraph itself carries.
        EXPECT_EQ(result->attributesAtIndex(result->length() - 1)->intForKey(xml_continuation_level),
                  c.continuationLevel)
            << c.what;
        // None of these paragraphs has text before its heading, so the autotitle starts at 0.
        // Without a heading there is no autotitle to locate.
        EXPECT_EQ(offset, c.headingLevel >= 0 ? 0u : kNotFound) << c.what;
    }
}

// Level 0 has nothing shallower, so moving up from it is the same as asking for body text, and
// both results must be equal.
TEST_F(AutotitleLevels, HeadingsBecomeBodyTextWithTheirTitle) {
    const auto shallower =
        apply(*heading(0, QStringLiteral("Intro"), QStringLiteral(" more")), kTQAutotitleLevelShallower);
    // Made second, so the selection checked further down belongs to this call.
    const auto bodyText =
        apply(*heading(0, QStringLiteral("Intro"), QStringLiteral(" more")), kTQAutotitleLevelBodyText);
    ASSERT_TRUE(bodyText);
    ASSERT_TRUE(shallower);
    EXPECT_TRUE(shallower->isEqualToAttributedString(*bodyText));
    // The title returns as ordinary characters in front of the text that followed it.
    EXPECT_EQ(bodyText->string(), QStringLiteral("Intro more\r"));
    EXPECT_EQ(bodyText->attributesAtIndex(0)->rawObjectForKey(xml_paragraph_style), body.get());
    EXPECT_TRUE(bodyText->attributesAtIndex(0)->containsKey(kCharacterColorKey));
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->rootOffset(), 0u);

    // Heading to body: a continuation of the heading's level in the style following its own.
    const auto continued = apply(*heading(2, QStringLiteral("Intro")), kTQAutotitleLevelHeadingToBody);
    ASSERT_TRUE(continued);
    EXPECT_EQ(continued->string(), QStringLiteral("Intro\r"));
    // The style is "Body 2", the one that the heading of level 2 names to follow it, and not the
    // default body style that plain body text gets.
    EXPECT_EQ(continued->attributesAtIndex(0)->rawObjectForKey(xml_paragraph_style), bodies[2].get());
    EXPECT_EQ(continued->attributesAtIndex(0)->intForKey(xml_continuation_level), 3);
}

// "words" and two spaces take offsets 0 to 6, the image 7 and "tail" starts at 8. The title ends
// at the image, and the spaces before the image are not part of it.
TEST_F(AutotitleLevels, AParagraphBecomesAHeadingTitledByItsFirstWords) {
    auto paragraph = text(QStringLiteral("words  "), base());
    append(*paragraph, kImage, attrs({{kInlineElementObjectKey, makeRef<FakeImage>()}}));
    append(*paragraph, QStringLiteral("tail\r"), base());

    const auto result = apply(*paragraph, kTQAutotitleLevelBodyToHeading);
    ASSERT_TRUE(result);
    const auto autotitle = autotitleAt(*result, 0);
    ASSERT_TRUE(autotitle);
    EXPECT_EQ(autotitle->streamSpec().level, 0);
    EXPECT_EQ(autotitle->attributedTitle()->string(), QStringLiteral("words") + kEOT);
    // The run has 5 placeholders for the 5 letters it replaced, so the text after it keeps its
    // offsets and the image is still at 7.
    const Range run = getAutotitleRangeAtOffset(*result, 0);
    EXPECT_EQ(run, (Range{0, 5}));
    EXPECT_EQ(result->string().mid(5), QStringLiteral("  ") + kImage + QStringLiteral("tail\r"));
    EXPECT_TRUE(result->attributesAtIndex(7)->containsKey(kInlineElementObjectKey));
    // The heading's paragraph style and its associated character style, overrides dropped.
    const auto after = result->attributesAtIndex(8);
    EXPECT_EQ(after->rawObjectForKey(xml_paragraph_style), headings[0].get());
    EXPECT_EQ(after->rawObjectForKey(kCharacterStyleKey), headingText.get());
    EXPECT_FALSE(after->containsKey(kCharacterColorKey));
    // The title is selected inside the autotitle.
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->inlineType(), TQInlineLocationType::Autotitle);
    // Five characters, so the end mark of the title is not selected.
    EXPECT_EQ(selection->length(), 5u);

    // An empty paragraph gets a compiled title.
    const auto empty = apply(*plain(QString()), kTQAutotitleLevelNewHeading, 1);
    ASSERT_TRUE(empty);
    ASSERT_TRUE(autotitleAt(*empty, 0));
    EXPECT_EQ(autotitleAt(*empty, 0)->streamSpec().level, 1);
    EXPECT_TRUE(empty->string().endsWith(QStringLiteral("\r")));
}

// Moving a heading to another level must not turn it into a new autotitle: the unique
// identification, the cross reference target and the title stay, and just the level changes from 1
// to 4.
TEST_F(AutotitleLevels, AnotherLevelKeepsTheAutotitlesIdentity) {
    const auto old = makeAutotitle(text(QStringLiteral("Intro") + kEOT), {1, 0})
                         ->autotitleByReplacingXRefTargetID(QStringLiteral("intro"));
    // Text in front of the autotitle shows that it is found where it stands. It starts at 3, that
    // offset is reported, and "pre" is left alone.
    auto paragraph = text(QStringLiteral("pre"), base());
    paragraph->appendAttributedString(*old->modelString(*base()));
    append(*paragraph, QStringLiteral("\r"), base());

    const auto result = apply(*paragraph, kTQAutotitleLevelSet, 4);
    ASSERT_TRUE(result);
    EXPECT_EQ(offset, 3u);
    EXPECT_EQ(result->string().left(3), QStringLiteral("pre"));
    const auto moved = autotitleAt(*result, 3);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->streamSpec().level, 4);
    EXPECT_EQ(moved->xRefTargetID(), QStringLiteral("intro"));
    EXPECT_EQ(moved->uniqueIdentification(), old->uniqueIdentification());
    EXPECT_EQ(moved->attributedTitle()->string(), QStringLiteral("Intro") + kEOT);
}

// The answer depends on what would be left of the heading once the selected range is gone. The
// text has "T" at 0, "some words" at 1 to 10, the return at 11 and an end mark at 12.
TEST_F(AutotitleLevels, ReturnInAHeading) {
    // Required for the cases below. With it off, even a return at the very end of the heading
    // changes no level, as the last check shows.
    setup.setAutoIndent(true);
    auto s = heading(2, QStringLiteral("T"), QStringLiteral("some words"));
    append(*s, kEOT);
    const struct Case {
        const char* what;
        Range range;
        int type;
        std::int64_t level;
    } cases[] = {
        {"at its end", Range{11, 0}, kTQAutotitleLevelNewHeading, 2},
        {"before its last word", Range{6, 0}, kTQAutotitleLevelNewContinuation, 2},
        {"over its last word", Range{6, 5}, kTQAutotitleLevelNewHeading, 2},
        {"at its start", Range{0, 0}, kTQAutotitleLevelNone, -1},
        {"in the next paragraph", Range{12, 0}, kTQAutotitleLevelNone, -1},
    };
    for (const Case& c : cases) {
        // A value that no case expects, so a level of -1 proves that the function wrote it instead
        // of leaving the variable alone.
        std::int64_t level = 99;
        EXPECT_EQ(autotitleLevelManipulationTypeForParagraphBreakInsertionInRange(*s, c.range, &setup, &level), c.type)
            << c.what;
        EXPECT_EQ(level, c.level) << c.what;
    }
    setup.setAutoIndent(false);
    EXPECT_EQ(autotitleLevelManipulationTypeForParagraphBreakInsertionInRange(*s, Range{11, 0}, &setup, nullptr),
              kTQAutotitleLevelNone);
}

// Three paragraphs: a heading of level 1 at 0 and 1, a continuation of level 2 at 2 and 3, and at
// 4 and 5 an autotitle of level 4 whose flow index is 2.
TEST_F(AutotitleLevels, OutlineLevelsOfParagraphs) {
    auto s = heading(1, QStringLiteral("T"));
    s->appendAttributedString(*continuation(QStringLiteral("c"), 3));
    s->appendAttributedString(*makeAutotitle(text(QStringLiteral("X") + kEOT), {4, 2})->modelString(*base()));
    append(*s, QStringLiteral("\r") + kEOT, base());
    const auto specs = [&](Range range) {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        // Turned into pairs so that whole lists can be compared at once.
        for (const auto spec : collectAutotitleLevelsInRange(*s, range)) out.emplace_back(spec.level, spec.index);
        return out;
    };
    using Specs = std::vector<std::pair<std::int64_t, std::int64_t>>;
    // The third paragraph adds nothing, because its autotitle is not in the structure flow at
    // index 0. The continuation is listed with index 0, like a heading.
    EXPECT_EQ(specs(Range{0, s->length()}), (Specs{{1, 0}, {2, 0}}));
    // An empty range still stands for the paragraph that it lies in.
    EXPECT_EQ(specs(Range{2, 0}), (Specs{{2, 0}}));
    EXPECT_EQ(specs(Range{4, 1}), Specs{});

    std::int64_t level = 0;
    EXPECT_TRUE(isAutotitleLevelContinuationParagraphAtRange(*s, Range{2, 2}, &level));
    EXPECT_EQ(level, 2);
    // On failure the level is set to -1, so the 2 from the call before does not linger.
    EXPECT_FALSE(isAutotitleLevelContinuationParagraphAtRange(*s, Range{0, 2}, &level));
    EXPECT_EQ(level, -1);

    Range run;
    // The range holds an autotitle, but one of flow index 2, which does not count as structure.
    // The output range must then say kNotFound.
    EXPECT_FALSE(firstStructureAutotitleInRange(*s, Range{4, 2}, &run));
    EXPECT_EQ(run.location, kNotFound);
}

}  // namespace

}  // namespace kavrit
