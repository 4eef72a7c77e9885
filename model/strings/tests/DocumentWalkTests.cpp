/*
 * Checks the walk that visits the texts of a document in order: headers and footers of a page
 * range, main text, table cells, notes, inline elements and annotations. The walk keeps no
 * iterator; each step is computed from the string and the end of the previous segment, by scanning
 * for the next kind of segment, digging into it and later stepping back out. The fixture builds
 * one string that makes the walk pass through several kinds, and the step functions are also
 * tested singly on it. The last tests cover annotations, processing limited to a range, and
 * finding inlines inside text boxes.
 */
#include "model/strings/TQDocumentWalk.h"

#include "model/strings/TQLayoutServices.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/styles/TQPageStyle.h"

#include "model/content/TQFloatingElement.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

using T = TQInlineLocationType;
using Part = TQDocumentPart;
using DTR = TQDocumentTextRange;

// Wraps either truth value as an object for an attribute dictionary; yes(false) is the object for
// no.
ObjectRef yes(bool v) { return ObjectRef(v ? TQBool::yes() : TQBool::no()); }

// Provides the footer of index 5 at page range start 0 and null for the rest, so a walk can enter
// one footer at most.
class OneFooter final : public TQLayoutServices {
public:
    Ref<const TQEffectiveSectionAttributes> makeEffectiveSectionAttributes(const Dictionary&) const override {
        return {};
    }
    Ref<const TQEffectivePageAttributes> makeEffectivePageAttributes(const Dictionary&) const override { return {}; }
    Ref<const AttributedString> hooterString(const Ref<const AttributedString>&, std::uint64_t start,
                                             int index) const override {
        return start == 0 && index == 5 ? Ref<const AttributedString>(footer) : nullptr;
    }
    Ref<AttributedString> footer = text(QStringLiteral("foot") + kEOT);
};

// What a segment is, for comparing walks: part type, hooter index or -1, in-cell cell or -1,
// inline type, fine range.
struct Seg {
    int part;
    int hooter;
    int cell;
    T inlineType;
    Range fine;
    bool operator==(const Seg&) const = default;
};

// Lets a failed comparison of walks print its segments readably. The inline type is a scoped enum
// and has no stream output of its own, hence the cast.
std::ostream& operator<<(std::ostream& os, const Seg& s) {
    return os << "{part " << s.part << " hooter " << s.hooter << " cell " << s.cell << " inline "
              << static_cast<int>(s.inlineType) << " " << s.fine.location << "+" << s.fine.length << "}";
}

// The hooter index is asked for only on header and footer parts, and the cell index only inside a
// cell, because cellIndex() throws elsewhere. The -1 marks a field that does not apply.
Seg describe(const DTR& r) {
    const auto& part = *r.documentPart();
    return Seg{part.type(), part.isHooterType() ? part.hooterTypeIndex() : -1,
               r.inTableCell() ? static_cast<int>(r.cellIndex()) : -1, r.inlineType(), r.fineRange()};
}

// Drives the walk as a caller would: it starts at the zero range and asks again from the end of
// each segment until null comes back.
std::vector<Seg> walk(const Ref<const AttributedString>& top, bool skipAnnotations) {
    std::vector<Seg> out;
    Ref<const DTR> at = DTR::zeroRange();
    while (auto segment = nextSegmentWithLocation(top, *at, skipAnnotations)) {
        out.push_back(describe(*segment));
        at = segment->endLocation();
        // A walk that failed to advance would loop forever. Stopping after 51 segments turns that
        // into a failed comparison.
        if (out.size() > 50) break;
    }
    return out;
}

// "ab", a table of cells "x" and "y", "c", a note "n", "d", an image, the end of text; the page
// range shows only its even footer.
class DocumentWalk : public ::testing::Test {
protected:
    void SetUp() override {
        initializeCharacterDatabase();
        // Odd and even pages differ, the first page does not, and of the four switches for
        // visibility only the even footer's is on. That leaves index 5, the one for which the
        // services have text.
        const auto page = attrs({{kPageStyleKey, makeRef<TQPageStyle>(QStringLiteral("Pages"), nullptr, nullptr)},
                                 {kDifferentFirstPageOverride, yes(false)},
                                 {kOddHeaderVisibleOverride, yes(false)},
                                 {kOddFooterVisibleOverride, yes(false)},
                                 {kDifferentOddAndEvenPagesOverride, yes(true)},
                                 {kEvenHeaderVisibleOverride, yes(false)},
                                 {kEvenFooterVisibleOverride, yes(true)}});
        // Copies the page attributes before adding a key, so one placeholder's table, note or
        // image does not end up on its neighbours while the page style stays on all of them.
        const auto with = [&](const QString& key, const ObjectRef& value) {
            auto d = makeRef<Dictionary>(*page);
            d->setObjectForKey(value, key);
            return Ref<const Dictionary>(d);
        };
        table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{
            makeRef<FakeCell>(text(QStringLiteral("x") + kEOT)), makeRef<FakeCell>(text(QStringLiteral("y") + kEOT))});
        // The offsets are "ab" 0 and 1, table 2, "c" 3, note 4, "d" 5, image 6 and end of text 7.
        auto s = text(QStringLiteral("ab"), page);
        append(*s, QString(QChar(TQTableCharacter)), with(kInlineTableKey, table));
        append(*s, QStringLiteral("c"), page);
        append(*s, QString(QChar(TQNoteCharacter)), with(kInlineNoteKey, noteObject));
        append(*s, QStringLiteral("d"), page);
        append(*s, QString(QChar(TQGraphicObjectCharacter)), with(kInlineElementObjectKey, makeRef<FakeImage>()));
        append(*s, kEOT, page);
        top = s;
    }

    // Must stay above the hook, which takes its address. Members are built in this order and
    // destroyed in reverse, so the footers outlive the hook.
    OneFooter footers;
    ScopedHook<const TQLayoutServices*> scope{TQLayoutServices::servicesHook(), &footers};
    Ref<const TQNote> noteObject = makeRef<FakeNote>(text(QStringLiteral("n") + kEOT));
    Ref<const TQTable> table;
    Ref<const AttributedString> top;
};

// The placeholders at 2, 4 and 6 never show up as plain text; what they stand for is visited in
// their place. Lengths include the end of text, so the footer "foot" has 5 and each cell 2. Cells
// come in index order, between the main text before and after the table.
TEST_F(DocumentWalk, VisitsEveryText) {
    const std::vector<Seg> expected{
        {kDP_Footer, 5, -1, T::Plain, {0, 5}},      {kDP_MainColumn, -1, -1, T::Plain, {0, 2}},
        {kDP_MainColumn, -1, 0, T::Plain, {0, 2}},  {kDP_MainColumn, -1, 1, T::Plain, {0, 2}},
        {kDP_MainColumn, -1, -1, T::Plain, {3, 1}}, {kDP_Note, -1, -1, T::Plain, {0, 2}},
        {kDP_MainColumn, -1, -1, T::Plain, {5, 1}}, {kDP_MainColumn, -1, -1, T::InlineElement, {0, 1}},
        {kDP_MainColumn, -1, -1, T::Plain, {7, 1}},
    };
    EXPECT_EQ(walk(top, false), expected);
}

TEST_F(DocumentWalk, HooterSegmentDigsIntoEvenFooter) {
    // The scan reports through two channels: the return value is the offset, and type is set to
    // what was found there.
    TQSegmentType type = TQSegmentType::None;
    EXPECT_EQ(scanForNextSegmentTypeFromOffset(*top, 0, 0, type, false), 0u);
    EXPECT_EQ(type, TQSegmentType::HeadersAndFooters);
    const auto dug = digIntoSegmentTypeAtLocation(top, type, *DTR::zeroRange());
    ASSERT_TRUE(dug);
    EXPECT_EQ(dug->documentPart()->type(), kDP_Footer);
    EXPECT_EQ(dug->documentPart()->hooterTypeIndex(), 5);

    // Once the headers and footers are done, the table is next.
    EXPECT_EQ(scanForNextSegmentTypeFromOffset(*top, 0, 1, type, false), 2u);
    EXPECT_EQ(type, TQSegmentType::Table);
    // Starts at a value the step would not produce here, so the 1 checked below must have been
    // written by the call.
    int skip = -1;
    const auto back = stepLocationToNext(top, *dug, skip);
    // This is the same number that made the scan above pass over the headers and footers. Back at
    // offset 0 without it, the walk would enter the footer again and never reach the main text.
    EXPECT_EQ(skip, 1);
    EXPECT_TRUE(back->documentPart()->isMainColumn());
}

// A table location counts cells in its fine offset. From cell 1, the last one, the step leaves the
// table for the plain text at 3; from cell 0 it goes into the text of cell 1.
TEST_F(DocumentWalk, SteppingOnFromTables) {
    int skip = -1;
    const auto last =
        DTR::documentTextRangeWithDocumentPartLocation(Part::mainColumnPart(), TQTextLocationMakeTableInline(2, 1));
    const auto after = stepLocationToNext(top, *last, skip);
    EXPECT_TRUE(TQTextLocationIsPlainLocation(after->location()));
    EXPECT_EQ(after->rootOffset(), 3u);

    const auto first =
        DTR::documentTextRangeWithDocumentPartLocation(Part::mainColumnPart(), TQTextLocationMakeTableInline(2, 0));
    const auto next = stepLocationToNext(top, *first, skip);
    EXPECT_TRUE(next->inTableCell());
    EXPECT_EQ(next->cellIndex(), 1u);
}

// Digging where nothing is found ends with null. A missing note or missing floating elements are
// also logged, but the unknown segment type 15 is not, hence three nulls and two messages.
TEST_F(DocumentWalk, MissingElementsLogAndEnd) {
    LogCapture log;
    EXPECT_FALSE(digIntoSegmentTypeAtLocation(top, TQSegmentType::Note, *DTR::plainLocation(0)));
    EXPECT_FALSE(digIntoSegmentTypeAtLocation(top, TQSegmentType::FloatingElements, *DTR::plainLocation(0)));
    EXPECT_FALSE(digIntoSegmentTypeAtLocation(top, static_cast<TQSegmentType>(15), *DTR::plainLocation(0)));
    ASSERT_EQ(log.messages().size(), 2);
    EXPECT_TRUE(log.messages().value(0).contains(QStringLiteral("no note in location")));
    EXPECT_TRUE(log.messages().value(1).contains(QStringLiteral("no floating elements in location: 0")));
    EXPECT_EQ(TQSegmentTypeFromCharacter(TQCustomInlineCharacter), TQSegmentType::None);
}

// The text is "a", then "bc" with three annotations, then the end of text. The identifiers are
// added out of order, as 7, 3, 5, and with the end of text their lengths are 6, 2 and 1, so a
// length tells which annotation a segment belongs to. The one with identifier 5 has no text but
// the end mark.
Ref<const AttributedString> annotated() {
    auto annotations = makeRef<Set>();
    annotations->addObject(makeAnnotation(7, text(QStringLiteral("seven") + kEOT)));
    annotations->addObject(makeAnnotation(3, text(QStringLiteral("3") + kEOT)));
    annotations->addObject(makeAnnotation(5, text(kEOT)));
    auto s = text(QStringLiteral("a"));
    append(*s, QStringLiteral("bc"), attrs({{kAnnotationsKey, annotations}}));
    append(*s, kEOT);
    return s;
}

TEST(DocumentWalkAnnotations, InIdentifierOrderThenOn) {
    const auto s = annotated();
    const auto ann = [](std::uint64_t length) { return Seg{kDP_MainColumn, -1, -1, T::Annotation, {0, length}}; };
    // The lengths 2, 1, 6 correspond to identifiers 3, 5, 7. The annotations come before the text
    // they are attached to, which then follows as one segment from 1 to the end.
    const std::vector<Seg> expected{
        {kDP_MainColumn, -1, -1, T::Plain, {0, 1}}, ann(2), ann(1), ann(6), {kDP_MainColumn, -1, -1, T::Plain, {1, 3}}};
    EXPECT_EQ(walk(s, false), expected);
    // When annotations are skipped their attribute no longer splits the text, and all four
    // characters form a single segment.
    EXPECT_EQ(walk(s, true), (std::vector<Seg>{{kDP_MainColumn, -1, -1, T::Plain, {0, 4}}}));
}

// Without a limit the segment would be all four characters, as in the walk above; the range 0 to 2
// trims it to two. An empty range calls the function not even once.
TEST(DocumentWalkAnnotations, ProcessingCutsAtTheRangeEnd) {
    const auto s = annotated();
    std::vector<Seg> seen;
    processSegmentsInRange(s, *DTR::plainRange({0, 2}), true, [&](const DTR& r) { seen.push_back(describe(r)); });
    EXPECT_EQ(seen, (std::vector<Seg>{{kDP_MainColumn, -1, -1, T::Plain, {0, 2}}}));
    seen.clear();
    processSegmentsInRange(s, *DTR::plainRange({1, 0}), true, [&](const DTR& r) { seen.push_back(describe(r)); });
    EXPECT_TRUE(seen.empty());
}

// A floating text box holding an index mark, then in the main text a mark and an inline text box
// holding a heading (two characters long), a citation, a cross reference, a story point and an
// index mark.
TEST(DocumentWalkInlines, ReachTheTextOfTextBoxes) {
    initializeCharacterDatabase();
    const ObjectRef heading = makeAutotitle(text(QStringLiteral("Hd") + kEOT));
    const ObjectRef citation = makeCitation(text(QStringLiteral("Ref")));
    // Objects are recognised by identity here, so plain numbers can serve as attribute values for
    // these kinds of inline.
    const ObjectRef reference = Number::withInt(1), point = Number::withInt(2), boxMark = Number::withInt(3),
                    floatingMark = Number::withInt(4), mainMark = Number::withInt(5);
    const QString one = QString(QChar(TQIndexMarkCharacter));

    // Offsets in the box: "x" 0, heading 1 and 2, citation 3, cross reference 4, story point 5,
    // index mark 6. The heading has two placeholders but must be reported once, at 1, with the
    // walk going on at 3.
    auto boxText = text(QStringLiteral("x"));
    append(*boxText, QString(2, QChar(TQAutotitleCharacter)), attrs({{kInlineAutotitleKey, heading}}));
    append(*boxText, QString(QChar(TQCitationCharacter)), attrs({{kInlineExternalCitationKey, citation}}));
    append(*boxText, QString(QChar(TQReferenceCharacter)), attrs({{kInlineReferenceKey, reference}}));
    append(*boxText, QString(QChar(TQStoryPointCharacter)), attrs({{kInlineStoryPointKey, point}}));
    append(*boxText, one, attrs({{kInlineIndexMarkKey, boxMark}}));
    append(*boxText, kEOT);
    auto floatingText = text(one, attrs({{kInlineIndexMarkKey, floatingMark}}));
    append(*floatingText, kEOT);
    const auto floating =
        makeRef<TQFloatingElement>(makeRef<FakeTextBox>(floatingText), QStringLiteral("FE-1"), 0, Point{});
    const auto page =
        attrs({{kPageStyleKey, makeRef<TQPageStyle>(QStringLiteral("Pages"), nullptr, nullptr)},
               {kFloatingElementsKey, TQFloatingElementsContainer::floatingElementsContainerWithElement(floating)}});
    // Offsets in the main text: "a" 0, index mark 1, inline text box 2, "b" 3. The floating
    // element hangs on the page attributes of "a", so it belongs to offset 0.
    auto main = text(QStringLiteral("a"), page);
    append(*main, one, attrs({{kInlineIndexMarkKey, mainMark}}));
    append(*main, QString(QChar(TQGraphicObjectCharacter)),
           attrs({{kInlineElementObjectKey, makeRef<FakeTextBox>(boxText)}}));
    append(*main, QStringLiteral("b") + kEOT);
    const Ref<const AttributedString> top = main;

    struct Met {
        T type;
        // Compares by address. The references declared above keep the objects alive while these
        // records exist.
        const Object* object;
        int part;
        bool inTextBox;
        // The placeholder's offset in the text that holds it, and where that text stands in the main text.
        std::uint64_t fineOffset, rootOffset;
        bool operator==(const Met&) const = default;
    };
    std::vector<Met> met;
    // Stepping out of the inline turns a location in the text box into the place of the box
    // itself. For the heading that gives fine offset 1 and root offset 2. A mark directly in the
    // main text has nothing to step out of, so both values are 1.
    processInlinesInRange(top, *DTR::plainRange({0, top->length()}), [&](const TQWalkedInline& found) {
        met.push_back({found.type, found.object.get(), found.segment->documentPart()->type(), found.inTextBox,
                       found.location->fineOffset(), found.location->locationBySteppingOutOfInline()->rootOffset()});
        EXPECT_EQ(found.location->length(), 0u);
    });
    const int M = kDP_MainColumn, F = kDP_FloatingElement;
    // The floating element's mark comes first, ahead of the main text of its page range. The text
    // box is entered where its placeholder stands, after the mark at 1.
    const std::vector<Met> expected{
        {T::IndexMark, floatingMark.get(), F, true, 0, 0},   {T::IndexMark, mainMark.get(), M, false, 1, 1},
        {T::Autotitle, heading.get(), M, true, 1, 2},        {T::Citation, citation.get(), M, true, 3, 2},
        {T::CrossReference, reference.get(), M, true, 4, 2}, {T::StoryPoint, point.get(), M, true, 5, 2},
        {T::IndexMark, boxMark.get(), M, true, 6, 2},
    };
    // Has to stop the test on a mismatch, since the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(met.size(), expected.size());
    for (std::size_t i = 0; i < met.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "inline " << i);
        EXPECT_TRUE(met[i] == expected[i]) << int(met[i].type) << " part " << met[i].part << " at " << met[i].fineOffset
                                           << " in " << met[i].rootOffset;
    }

    // A range over the main text's mark alone: the boxes before and after it are left out.
    met.clear();
    // Only the number of inlines matters in this run, so part and offsets are filled with 0. The
    // floating box belongs to offset 0 and the inline box to 2, both outside the range from 1 to
    // 2.
    processInlinesInRange(top, *DTR::plainRange({1, 1}), [&](const TQWalkedInline& found) {
        met.push_back({found.type, found.object.get(), 0, found.inTextBox, 0, 0});
    });
    EXPECT_EQ(met.size(), 1u);
}

}  // namespace

}  // namespace kavrit
