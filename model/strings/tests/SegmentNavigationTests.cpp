/*
 * Walks small attributed strings segment by segment in both directions and compares the texts met
 * with literal lists. nextSegmentWithTextLocation takes a location by reference, rewrites it to
 * name the segment it found, and fills a range inside the string it returns; the caller must then
 * step the location by the range's length before calling again. walkSegments does that stepping
 * and walkTexts keeps just the texts, so a case states the forward order and the backward one is
 * its reversal. The remaining tests call the walk or its annotation helpers directly, to pin down
 * limits, flag order, end markers and locations that don't resolve.
 */
#include "model/strings/TQSegmentNavigation.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace kavrit {

using namespace modelstring_test;

namespace {

using T = TQInlineLocationType;

// The end of text is part of the string, so it counts in lengths: "yz" made this way is 3
// characters long and a walk shows it as "yz$".
Ref<AttributedString> modelText(const char* s) { return AttributedString::make(QString::fromUtf8(s) + kEOT); }

QString chars(char16_t c, int n = 1) { return QString(n, QChar(c)); }

// The end of text shows as '$' in expectations.
QString shown(QString s) { return s.replace(QChar(TQEndOfTextCharacter), QLatin1Char('$')); }

// Level 1 shows the title, level 2 does not; tag flows are missing.
Ref<const TQAutotitleSetup> titleSetup() {
    auto setup = makeRef<TQAutotitleSetup>(nullptr);
    // The format holds just the level number, so a title placed with flow spec {2, 0} has no title
    // text to enter. The autotitle case below relies on this to see such a title passed over.
    setup->structureFlows()[2]->setRegularFormat(TQAutotitleFormat::autotitleFormatWithElements(
        {TQAutotitleFormatElement::currentLevelNumberElement()}, nullptr));
    return setup;
}

// Every text entered.
constexpr TQSegmentWalkOptions kDigEverywhere{.digInCitations = true,
                                              .digInHyperlinks = true,
                                              .digInAutotitles = true,
                                              .digInAnnotations = true,
                                              .digInTextBoxes = true};

// Holds the location as the call left it, before the step to the next segment, so tests can check
// how a segment is named in either direction.
struct Segment {
    QString text;
    TQTextLocation location;
};

// Every segment from start to the end of the walk, each step by the segment's length.
std::vector<Segment> walkSegments(const Ref<const AttributedString>& s, TQTextLocation start, bool backwards,
                                  TQSegmentWalkOptions dig, const TQAutotitleSetup* setup) {
    std::vector<Segment> out;
    TQTextLocation location = start;
    dig.backwards = backwards;
    // The bound turns a walk that stops advancing into a test failure instead of a hang. The test
    // texts give far fewer than 64 segments.
    for (int guard = 0; guard < 64; ++guard) {
        Range range;
        // location goes in as the place to continue from and comes out naming the segment found.
        // After "ab" the step gives plain offset 2, and the next call turns that into cell 0 of
        // the table at 2.
        const Ref<const AttributedString> string = nextSegmentWithTextLocation(s, location, range, dig, setup);
        if (!string) return out;
        // An empty segment would make the step below 0 and the next call would start from the same
        // place.
        EXPECT_GT(range.length, 0u);
        out.push_back(
            {shown(string->string().mid(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length))),
             location});
        // Signed, so that the backward step can be negative: a segment of 3 characters steps by
        // -3, from its end to its start.
        const auto length = static_cast<std::int64_t>(range.length);
        location = TQTextLocationStepCharacters(backwards ? -length : length, location);
    }
    ADD_FAILURE() << "the walk does not end";
    return out;
}

// A backward walk starts at the length, which is after the end-of-text character, so that "$"
// belongs to the first segment it returns.
QStringList walkTexts(const Ref<const AttributedString>& s, bool backwards, TQSegmentWalkOptions dig = {},
                      const TQAutotitleSetup* setup = nullptr) {
    QStringList out;
    const TQTextLocation start = TQTextLocationMakePlain(backwards ? s->length() : 0);
    for (const Segment& segment : walkSegments(s, start, backwards, dig, setup)) out << segment.text;
    return out;
}

// Works on its own copy, so the caller's forward list stays usable after the call.
QStringList reversed(QStringList list) {
    std::reverse(list.begin(), list.end());
    return list;
}

Ref<Set> annotationSet(std::initializer_list<Ref<const TQAnnotation>> annotations) {
    auto set = Set::make();
    for (const auto& a : annotations) set->addObject(a);
    return set;
}

Ref<const TQAnnotation> annotation(std::uint64_t id, const char* content) {
    return makeAnnotation(id, modelText(content));
}

// "ab", a row group of two cells "x" and "yz", "c" and the end of text.
Ref<AttributedString> textWithTable(Ref<AttributedString> firstCell = modelText("x")) {
    // Root offsets: "ab" at 0 and 1, the table character at 2, "c" at 3, the end of text at 4, so
    // the length is 5. Expected locations in the tests below are built on these numbers.
    auto s = text(QStringLiteral("ab"));
    auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(std::move(firstCell)),
                                                                        makeRef<FakeCell>(modelText("yz"))});
    // One character stands for the whole table in the root text; the cells are reached through the
    // object in its attribute.
    append(*s, chars(TQTableCharacter), attrs({{kInlineTableKey, table}}));
    append(*s, QStringLiteral("c") + kEOT);
    return s;
}

TEST(SegmentNavigation, TableCellsInReadingOrderBothWays) {
    const Ref<const AttributedString> s = textWithTable();
    // The table character itself never shows up as text: the walk replaces it by the texts of its
    // cells, each with its own end of text, and resumes at root offset 3.
    const QStringList forwards{QStringLiteral("ab"), QStringLiteral("x$"), QStringLiteral("yz$"), QStringLiteral("c$")};
    EXPECT_EQ(walkTexts(s, false), forwards);
    EXPECT_EQ(walkTexts(s, true), reversed(forwards));

    // Forwards a cell segment names its first character; backwards its end, in the backward form
    // (table offset after the table character, cell index one more).
    const auto ahead = walkSegments(s, TQTextLocationMakePlain(0), false, {}, nullptr);
    // An assertion rather than an expectation, because the next line indexes into the vector.
    ASSERT_EQ(ahead.size(), 4u);
    // "yz$" is cell 1 of the table at offset 2, entered at its character 0.
    EXPECT_TRUE(TQTextLocationsEqual(ahead[2].location, TQTextLocationMakeTableCell(2, 1, 0)));
    const auto back = walkSegments(s, TQTextLocationMakePlain(s->length()), true, {}, nullptr);
    ASSERT_EQ(back.size(), 4u);
    // The same "yz$" seen backwards: 2 + 1 = 3 for the table offset, 1 + 1 = 2 for the cell, and 3
    // for the end of its three characters.
    EXPECT_TRUE(TQTextLocationsEqual(back[1].location, TQTextLocationMakeTableCell(3, 2, 3)));
    // "x$" is named (3, 1, 2) backwards. Adapting takes one off the table offset and one off the
    // cell index but leaves the inner offset at 2, the end of the cell's text.
    EXPECT_TRUE(
        TQTextLocationsEqual(TQTextLocationAdaptFromBackwards(back[2].location), TQTextLocationMakeTableCell(2, 0, 2)));
}

TEST(SegmentNavigation, EndsAtTheEndsOfTheText) {
    const Ref<const AttributedString> s = textWithTable();
    for (const bool backwards : {false, true}) {
        // The start is already the far end for the direction: 5 going forwards, 0 going backwards.
        // A null result is how the walk reports that nothing is left, even with all five kinds of
        // text entered.
        TQTextLocation location = TQTextLocationMakePlain(backwards ? 0 : s->length());
        Range range;
        TQSegmentWalkOptions options = kDigEverywhere;
        options.backwards = backwards;
        EXPECT_FALSE(nextSegmentWithTextLocation(s, location, range, options, nullptr)) << backwards;
    }
}

TEST(SegmentNavigation, AWalkWithAnEndEndsItsRootSegmentsThere) {
    const Ref<const AttributedString> s = textWithTable();
    // The segments up to the first empty one (or the walk's end).
    const auto until = [&](std::uint64_t rootEnd) {
        QStringList out;
        TQTextLocation location = TQTextLocationMakePlain(0);
        for (int guard = 0; guard < 16; ++guard) {
            Range range;
            const Ref<const AttributedString> string =
                nextSegmentWithTextLocation(s, location, range, {.rootEnd = rootEnd}, nullptr);
            // An empty range also has to stop the loop, since stepping by a length of 0 would ask
            // for the same location again.
            if (!string || range.length == 0) return out;
            out << shown(string->string().mid(qsizetype(range.location), qsizetype(range.length)));
            location = TQTextLocationStepCharacters(std::int64_t(range.length), location);
        }
        return out;
    };
    // A limit inside a run cuts the run: "ab" from 0 with an end at 1 yields just "a".
    EXPECT_EQ(until(1), QStringList{QStringLiteral("a")});
    // The limit counts root characters. 3 lies right after the table character at 2, so both cells
    // are still walked in full, and "c" at 3 is left out.
    EXPECT_EQ(until(3), (QStringList{QStringLiteral("ab"), QStringLiteral("x$"), QStringLiteral("yz$")}));
    // kNotFound works as no limit, giving the same list as an ordinary forward walk.
    EXPECT_EQ(until(kNotFound),
              (QStringList{QStringLiteral("ab"), QStringLiteral("x$"), QStringLiteral("yz$"), QStringLiteral("c$")}));
}

// Annotations at "b": 3, 7 and 5, whose content is only the end of text.
Ref<AttributedString> textWithAnnotations() {
    // Offsets: "a" at 0, "bc" at 1 and 2 under one annotation set, "d" at 3, the end of text at 4.
    // The annotated run is therefore {1, 2} and the length is 5.
    auto s = text(QStringLiteral("a"));
    // The set is given as 7, 3, 5, so a result in the order 3, 5, 7 comes from the identifiers and
    // not from the order of adding.
    append(*s, QStringLiteral("bc"),
           attrs({{kAnnotationsKey,
                   annotationSet({annotation(7, "seven"), annotation(3, "three"), makeAnnotation(5, text(kEOT))})}}));
    append(*s, QStringLiteral("d") + kEOT);
    return s;
}

// make builds the text when its case runs, so cases share no string that one of them could change
// through addAttributeValueRange. dig says which inline texts that case enters.
struct WalkCase {
    const char* name;
    std::function<Ref<AttributedString>()> make;
    TQSegmentWalkOptions dig;
    QStringList forwards;  // backwards: the same in the opposite order
};

TEST(SegmentNavigation, InlineTextsInReadingOrderBothWays) {
    // The reference must outlive the loop below, because the walks receive the setup as a raw
    // pointer.
    const Ref<const TQAutotitleSetup> setup = titleSetup();
    const TQSegmentWalkOptions annotations{.digInAnnotations = true};
    const TQSegmentWalkOptions everything = kDigEverywhere;
    const std::vector<WalkCase> cases = {
        {"annotations by identifier, an empty one skipped",
         textWithAnnotations,
         annotations,
         {"a", "three$", "seven$", "bcd$"}},
        {"annotations not entered", textWithAnnotations, {}, {"abcd$"}},
        {"annotation at the very start",
         [] {
             // With the annotated run starting at 0 there is no root text before it, so "four$"
             // must be the first segment. An annotation is read before the character it starts at.
             auto s = text(QStringLiteral("ab") + kEOT);
             s->addAttributeValueRange(kAnnotationsKey, annotationSet({annotation(4, "four")}), Range{0, 1});
             return s;
         },
         annotations,
         {"four$", "ab$"}},
        {"annotation at the start of a cell",
         [] {
             // The annotation sits on the cell's own string, not on the root, so the walk has to
             // look for annotations inside a cell too. "two$" then comes right before "x$".
             auto cell = modelText("x");
             cell->addAttributeValueRange(kAnnotationsKey, annotationSet({annotation(2, "two")}), Range{0, 1});
             return textWithTable(cell);
         },
         annotations,
         {"ab", "two$", "x$", "yz$", "c$"}},
        {"annotation at a table",
         [] {
             auto s = textWithTable();
             // The range covers the table character at 2 and "c" at 3. The annotation is read
             // once, before the first cell; "c$" doesn't bring it again, because the annotation
             // starts at 2 and not at 3.
             s->addAttributeValueRange(kAnnotationsKey, annotationSet({annotation(2, "two")}), Range{2, 2});
             return s;
         },
         annotations,
         {"ab", "two$", "x$", "yz$", "c$"}},
        {"autotitles: a title shown, one without title element and one without flow passed over",
         [] {
             auto s = text(QStringLiteral("a"));
             // Two placeholder characters carry one autotitle. The walk must treat the run as a
             // single object: "T1$" appears once and the next root segment is "b" at offset 3.
             append(*s, chars(TQAutotitleCharacter, 2),
                    attrs({{kInlineAutotitleKey, makeAutotitle(modelText("T1"), TQAutotitleFlowSpec{1, 0})}}));
             append(*s, QStringLiteral("b"));
             // Flow {2, 0} has the format without a title element, and {3, 5} below has no flow in
             // the setup. Neither yields a segment, not even an empty one, so after "b" comes the
             // bare end of text.
             append(*s, chars(TQAutotitleCharacter, 1),
                    attrs({{kInlineAutotitleKey, makeAutotitle(modelText("T"), TQAutotitleFlowSpec{2, 0})}}));
             append(*s, chars(TQAutotitleCharacter, 1),
                    attrs({{kInlineAutotitleKey, makeAutotitle(modelText("U"), TQAutotitleFlowSpec{3, 5})}}));
             append(*s, kEOT);
             return s;
         },
         everything,
         {"a", "T1$", "b", "$"}},
        {"citations and hyperlinks; empty shown texts skipped",
         [] {
             auto s = text(QStringLiteral("a"));
             // A citation's run can be longer or shorter than its shown text: here two root
             // characters stand for "(A)". The segment expected for it has one more character
             // after the shown text, as does the hyperlink's.
             append(*s, chars(TQCitationCharacter, 2),
                    attrs({{kInlineExternalCitationKey, makeCitation(text(QStringLiteral("(A)")))}}));
             // With nothing to show, the citation is skipped altogether and its extra final
             // character doesn't appear either. The empty hyperlink below behaves the same way.
             append(*s, chars(TQCitationCharacter),
                    attrs({{kInlineExternalCitationKey, makeCitation(text(QString()))}}));
             append(*s, QStringLiteral("b"));
             append(*s, chars(TQHyperlinkCharacter, 3), attrs({{kHyperlinkKey, makeHyperlink(QStringLiteral("go"))}}));
             append(*s, chars(TQHyperlinkCharacter), attrs({{kHyperlinkKey, makeHyperlink(QString())}}));
             append(*s, kEOT);
             return s;
         },
         everything,
         {"a", QStringLiteral("(A)\xF41B"), "b", QStringLiteral("go\xF41B"), "$"}},
        {"text boxes entered, images and notes as they stand",
         [] {
             auto s = text(QStringLiteral("a"));
             append(*s, chars(TQGraphicObjectCharacter),
                    attrs({{kInlineElementObjectKey, makeRef<FakeTextBox>(modelText("box"))}}));
             // A text box that holds just the end of text counts as empty and gives no segment,
             // like the empty annotation in the first case.
             append(*s, chars(TQGraphicObjectCharacter),
                    attrs({{kInlineElementObjectKey, makeRef<FakeTextBox>(text(kEOT))}}));
             append(*s, chars(TQGraphicObjectCharacter), attrs({{kInlineElementObjectKey, makeRef<FakeImage>()}}));
             // A note character is ordinary text to this walk: it stays in one segment with the
             // "b" after it, and "note" is never entered. The image before it also stays a
             // placeholder but forms a segment of its own.
             append(*s, chars(TQNoteCharacter) + QStringLiteral("b"),
                    attrs({{kInlineNoteKey, makeRef<FakeNote>(modelText("note"))}}));
             append(*s, kEOT);
             return s;
         },
         everything,
         {"a", "box$", chars(TQGraphicObjectCharacter), chars(TQNoteCharacter) + "b$"}},
        {"a placeholder without its object is one character",
         [] {
             // These placeholders carry no attribute with an object, so there is nothing to enter.
             // Each still ends the run before it and is returned as one root character, so no text
             // is lost from the walk.
             auto s = text(QStringLiteral("a") + chars(TQTableCharacter) + chars(TQAutotitleCharacter) + "b" + kEOT);
             return s;
         },
         everything,
         {"a", chars(TQTableCharacter), chars(TQAutotitleCharacter), "b$"}},
    };
    for (const WalkCase& c : cases) {
        const Ref<const AttributedString> s = c.make();
        // Both directions run on the same string, so a mismatch between them comes from the walk
        // and not from the text.
        EXPECT_EQ(walkTexts(s, false, c.dig, setup.get()), c.forwards) << c.name;
        EXPECT_EQ(walkTexts(s, true, c.dig, setup.get()), reversed(c.forwards)) << c.name;
    }
}

TEST(SegmentNavigation, NamedFormTakesTheFlagsInTheOrderOfItsParameters) {
    const Ref<const TQAutotitleSetup> setup = titleSetup();
    // One inline text of each of the five kinds goes into a single string, so switching on one
    // flag can be told apart from switching on another.
    auto s = text(QStringLiteral("a"));
    append(*s, chars(TQCitationCharacter, 2),
           attrs({{kInlineExternalCitationKey, makeCitation(text(QStringLiteral("(A)")))}}));
    append(*s, chars(TQHyperlinkCharacter, 3), attrs({{kHyperlinkKey, makeHyperlink(QStringLiteral("go"))}}));
    append(*s, chars(TQAutotitleCharacter, 2),
           attrs({{kInlineAutotitleKey, makeAutotitle(modelText("T1"), TQAutotitleFlowSpec{1, 0})}}));
    append(*s, QStringLiteral("b"), attrs({{kAnnotationsKey, annotationSet({annotation(3, "three")})}}));
    append(*s, chars(TQGraphicObjectCharacter),
           attrs({{kInlineElementObjectKey, makeRef<FakeTextBox>(modelText("box"))}}));
    append(*s, kEOT);
    const Ref<const AttributedString> string = s;
    // In parameter order: citations, hyperlinks, autotitles, annotations, text boxes.
    const QString entered[] = {QStringLiteral("(A)\xF41B"), QStringLiteral("go\xF41B"), QStringLiteral("T1$"),
                               QStringLiteral("three$"), QStringLiteral("box$")};
    for (std::size_t flag = 0; flag < std::size(entered); ++flag) {
        // Cleared for each round, so exactly one flag is true. Being plain bools in a row, swapped
        // arguments would still compile; this loop is what notices them.
        bool dig[5] = {};
        dig[flag] = true;
        QStringList texts;
        TQTextLocation location = TQTextLocationMakePlain(0);
        Range range;
        for (int guard = 0; guard < 64; ++guard) {
            // The false before the five flags selects the forward direction, which matches the
            // start at 0 and the positive steps.
            const auto segment = nextSegmentWithTextLocation(string, location, range, false, dig[0], dig[1], dig[2],
                                                             dig[3], dig[4], setup.get());
            if (!segment) break;
            texts << shown(
                segment->string().mid(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length)));
            location = TQTextLocationStepCharacters(static_cast<std::int64_t>(range.length), location);
        }
        // Whole segments are compared. For flag 0 the list must contain the citation text and none
        // of the other four; if citations and hyperlinks were swapped, both of those checks would
        // fail.
        for (std::size_t other = 0; other < std::size(entered); ++other)
            EXPECT_EQ(texts.contains(entered[other]), other == flag)
                << "flag " << flag << ": " << texts.join(u'|').toStdString();
    }
}

TEST(SegmentNavigation, AutotitlesPassedOverWithoutSetup) {
    auto s = text(QStringLiteral("a"));
    append(*s, chars(TQAutotitleCharacter),
           attrs({{kInlineAutotitleKey, makeAutotitle(modelText("T1"), TQAutotitleFlowSpec{1, 0})}}));
    append(*s, QStringLiteral("b") + kEOT);
    const TQSegmentWalkOptions autotitles{.digInAutotitles = true};
    // walkTexts passes a null setup here. The title can't be formatted, so its placeholder is
    // dropped, but it still separates "a" from "b$".
    EXPECT_EQ(walkTexts(s, false, autotitles), (QStringList{"a", "b$"}));
    // With the flag off the placeholder is plain text, so the three parts join into one segment.
    EXPECT_EQ(walkTexts(s, false), (QStringList{"a" + chars(TQAutotitleCharacter) + "b$"}));
}

TEST(SegmentNavigation, AnnotationOrderAtOneOffset) {
    const Ref<const AttributedString> s = textWithAnnotations();
    std::vector<std::uint64_t> ahead, back;
    // Each step asks for the next identifier after prev, and the body moves prev on to the one
    // just found: 0 gives 3, 3 gives 5, 5 gives 7, and 7 gives null. Without that assignment the
    // loop would return 3 forever.
    for (std::uint64_t prev = 0;
         auto a = nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(*s, 1, prev, false, nullptr);)
        ahead.push_back(prev = a->annotationID());
    // Backwards the end marker stands above every identifier in the set, so 7 comes first.
    for (std::uint64_t prev = kTQSegmentEndMarker;
         auto a = nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(*s, 1, prev, true, nullptr);)
        back.push_back(prev = a->annotationID());
    // Identifier 5 is listed although its content is empty. Skipping empty annotations is up to
    // the segment walk, not to this helper.
    EXPECT_EQ(ahead, (std::vector<std::uint64_t>{3, 5, 7}));
    EXPECT_EQ(back, (std::vector<std::uint64_t>{7, 5, 3}));

    // Only annotations that start at the offset count; the ranges are the runs beside the offset.
    Range range;
    // Offset 2 is inside the run {1, 2}, not at its start. The reported range is the rest of the
    // run from the offset on, one character.
    EXPECT_FALSE(nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(*s, 2, 0, false, &range));
    EXPECT_EQ(range, (Range{2, 1}));
    // Looking back from 3, the run before the offset is {1, 2}; its annotations start at 1, so
    // none is returned.
    EXPECT_FALSE(
        nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(*s, 3, kTQSegmentEndMarker, true, &range));
    EXPECT_EQ(range, (Range{1, 2}));
    // Nothing lies before offset 0, and 99 below is past the 5 characters. Both give the empty
    // range at 0.
    EXPECT_FALSE(
        nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(*s, 0, kTQSegmentEndMarker, true, &range));
    EXPECT_EQ(range, (Range{0, 0}));
    EXPECT_FALSE(nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(*s, 99, 0, false, &range));
    EXPECT_EQ(range, (Range{0, 0}));
}

TEST(SegmentNavigation, AnnotationScanLimits) {
    const Ref<const AttributedString> s = textWithAnnotations();
    std::uint64_t id = 0;
    // The result is the offset where the annotation starts, and id receives the lowest identifier
    // there. kNotFound as the limit means the scan runs to the end of the text.
    EXPECT_EQ(scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(*s, 0, kNotFound, false, &id), 1u);
    EXPECT_EQ(id, 3u);
    // The limit is inclusive: 1 still finds the annotation at 1, while 0 on the next line stops
    // short of it.
    EXPECT_EQ(scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(*s, 0, 1, false, &id), 1u);
    EXPECT_EQ(scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(*s, 0, 0, false, &id), kNotFound);
    // Starting at 2, inside the annotated run, finds nothing, since the annotation began before
    // the scan did.
    EXPECT_EQ(scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(*s, 2, kNotFound, false, &id), kNotFound);
    // A backward scan meets the highest identifier first, so the same offset now comes with 7.
    // With the limit at 2 below, offset 1 is out of reach.
    EXPECT_EQ(scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(*s, 5, kNotFound, true, &id), 1u);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(*s, 5, 2, true, &id), kNotFound);

    // Backwards the scan never reports offset 0.
    auto atStart = text(QStringLiteral("ab") + kEOT);
    atStart->addAttributeValueRange(kAnnotationsKey, annotationSet({annotation(4, "four")}), Range{0, 1});
    EXPECT_EQ(scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(*atStart, 3, kNotFound, true, &id), kNotFound);
}

TEST(SegmentNavigation, BadLocationsEndTheWalk) {
    const Ref<const AttributedString> s = textWithAnnotations();
    const Ref<const AttributedString> tabled = textWithTable();
    // Sets the fields by hand, so that a case can combine a type, an anchor and an inner offset
    // that match nothing in the text.
    auto inlineAt = [](std::uint64_t offset, T type, std::uint64_t inner, std::uint64_t id = 0) {
        TQTextLocation l = TQTextLocationMakePlain(offset);
        l.inlineLocationType = type;
        l.offsetInsideInline = inner;
        l.annotationID = id;
        return l;
    };
    struct Case {
        const char* name;
        Ref<const AttributedString> string;
        TQTextLocation location;
    };
    // Each location misses by one thing. s has 5 characters and identifiers 3, 5 and 7, so offset
    // 9 and identifier 8 don't exist; the table in tabled has two cells, so index 5 doesn't exist,
    // and its first cell "x$" has 2 characters, so offset 7 is outside.
    const std::vector<Case> cases = {
        {"offset past the text", s, TQTextLocationMakePlain(9)},
        {"no table there", s, TQTextLocationMakeTableCell(1, 0, 0)},
        {"table offset past the text", s, TQTextLocationMakeTableCell(40, 0, 0)},
        {"cell index past the cells", tabled, TQTextLocationMakeTableCell(2, 5, 0)},
        {"offset past the cell's text", tabled, TQTextLocationMakeTableCell(2, 0, 7)},
        {"annotation not in the set", s, inlineAt(1, T::Annotation, 0, 8)},
        {"annotation anchor past the text", s, inlineAt(30, T::Annotation, 0, 3)},
        {"offset past the annotation's text", s, inlineAt(1, T::Annotation, 30, 3)},
        {"no autotitle there", s, inlineAt(1, T::Autotitle, 0)},
        {"no text box there", s, inlineAt(1, T::TextBox, 0)},
        {"citation past the text", s, inlineAt(30, T::Citation, 0)},
    };
    for (const Case& c : cases) {
        for (const bool backwards : {false, true}) {
            // A new capture for each call, so the count below belongs to this location and
            // direction alone.
            LogCapture log;
            // The bad place is converted to the backward form first, so both directions are asked
            // about the same spot.
            TQTextLocation location = backwards ? TQTextLocationAdaptToBackwards(c.location) : c.location;
            Range range;
            TQSegmentWalkOptions options = kDigEverywhere;
            options.backwards = backwards;
            EXPECT_FALSE(nextSegmentWithTextLocation(c.string, location, range, options, nullptr))
                << c.name << " backwards " << backwards;
            // A location that doesn't resolve is logged exactly once, which sets it apart from the
            // ordinary end of a walk. front() on the next line needs the message to be there.
            ASSERT_EQ(log.messages().size(), 1) << c.name << " backwards " << backwards;
            EXPECT_TRUE(log.messages().front().startsWith(QStringLiteral("nextSegmentWithTextLocation "))) << c.name;
        }
    }
}

TEST(SegmentNavigation, EndMarkersStandForTheEnds) {
    const Ref<const AttributedString> s = textWithTable();
    // In the backward form the table at 2 is named by 3. The markers stand for the index after the
    // last cell, 2, and the end of that cell's text, 3, which the call writes back into location.
    TQTextLocation location = TQTextLocationMakeTableCell(3, kTQSegmentEndMarker, kTQSegmentEndMarker);
    Range range;
    const auto string = nextSegmentWithTextLocation(s, location, range, {.backwards = true}, nullptr);
    ASSERT_TRUE(string);
    EXPECT_EQ(shown(string->string()), QStringLiteral("yz$"));
    EXPECT_EQ(range, (Range{0, 3}));
    EXPECT_TRUE(TQTextLocationsEqual(location, TQTextLocationMakeTableCell(3, 2, 3)));

    // For a plain location the marker stands for the text's length, 5. The segment found is "c$",
    // from offset 3 with 2 characters.
    location = TQTextLocationMakePlain(kTQSegmentEndMarker);
    ASSERT_TRUE(nextSegmentWithTextLocation(s, location, range, {.backwards = true}, nullptr));
    EXPECT_EQ(range, (Range{3, 2}));
    EXPECT_TRUE(TQTextLocationsEqual(location, TQTextLocationMakePlain(5)));
}

}  // namespace

}  // namespace kavrit
