#include "PageTreeTestSupport.h"

#include "strikes/TQLineNumbers.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace pagetreetest;

// A line as numbering sees it: n a one-line paragraph, f first of several, m middle, l last,
// e a paragraph break alone (length 1, last), z zero length.
class Numbered final : public TQNumberedLine {
public:
    // The kind is fixed for the life of the line; it decides the info reported to the numbering
    // state.
    explicit Numbered(char kind) : kind_(kind) {}
    // Begins as the no-number mark, so a line that is passed over for the first time reports no
    // change.
    std::uint64_t number = kTQNoLineNumber;
    // The values are first line of its paragraph, last line of its paragraph, and length. Kind e
    // differs from n in length alone, and z is neither first nor last.
    TQNumberedLineInfo numberedLineInfo() const override {
        switch (kind_) {
        case 'f': return {true, false, 10};
        case 'm': return {false, false, 10};
        case 'l': return {false, true, 10};
        case 'e': return {true, true, 1};
        case 'z': return {false, false, 0};
        default: return {true, true, 10};
        }
    }
    // Answers whether the stored number differs from the new one, which is what lets a whole
    // column report that something changed.
    bool setLineNumber(std::uint64_t n) override {
        const bool changed = n != number;
        number = n;
        return changed;
    }

private:
    char kind_;
};

// One step of a pass: a page begins, a section begins, or a column of lines is numbered and
// shows the numbers given (-1: none).
struct Step {
    // The kind decides which of the other fields are read: settings and startAt for a section,
    // lines and shown for a column, none for a page.
    enum Kind { page, section, column } kind;
    Numbering settings{};
    std::int64_t startAt = 1;
    std::string lines{};
    // Holds one entry for each character of lines, in the same order.
    std::vector<std::int64_t> shown{};
};

Step page() { return {Step::page}; }
Step section(Numbering n, std::int64_t startAt = 1) { return {Step::section, n, startAt}; }
Step column(std::string lines, std::vector<std::int64_t> shown) { return {Step::column, {}, 1, lines, shown}; }

TEST(LineNumberingState, NumbersColumnsAcrossPagesSectionsAndChannels) {
    const std::string twelve(12, 'n');
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // With every = 5 the fifth and tenth lines show 5 and 10, but with onlyNumbered the count
    // advances just on lines that show, giving 1 and 2. Paragraph counting takes the lines marked
    // first: in fmlfmlfl these are at indexes 0, 3 and 6, so with every = 2 the second one shows
    // 2. Returning to channel 0 goes on at 3, although the section passes a start of 1, because
    // without a restart the start value does not reset a running count.
    const std::vector<Case> cases = {
        {"every 5", {page(), section({.every = 5}), column(twelve, {-1, -1, -1, -1, 5, -1, -1, -1, -1, 10, -1, -1})}},
        {"every 5, always first",
         {page(), section({.every = 5, .first = true}),
          column(twelve, {1, -1, -1, -1, 5, -1, -1, -1, -1, 10, -1, -1})}},
        {"every 5, always last",
         {page(), section({.every = 5, .last = true}),
          column(twelve, {-1, -1, -1, -1, 5, -1, -1, -1, -1, 10, -1, 12})}},
        {"only counted",
         {page(), section({.every = 5, .onlyNumbered = true}),
          column(twelve, {-1, -1, -1, -1, 1, -1, -1, -1, -1, 2, -1, -1})}},
        {"paragraphs: other lines neither show nor advance the phase",
         {page(), section({.every = 2, .what = 1}), column("fmlfmlfl", {-1, -1, -1, 2, -1, -1, -1, -1})}},
        {"empty lines ignored", {page(), section({.ignoreEmpty = true}), column("nenzn", {1, -1, 2, -1, 3})}},
        {"empty lines counted", {page(), section({}), column("nenzn", {1, 2, 3, 4, 5})}},
        {"last counted line is searched backward",
         {page(), section({.every = 5, .last = true, .ignoreEmpty = true}), column("nnnee", {-1, -1, 3, -1, -1})}},
        {"restart with page",
         {page(), section({.restart = 0}), column("nnn", {1, 2, 3}), column("n", {4}), page(), column("nn", {1, 2})}},
        {"restart with section",
         {page(), section({.restart = 1}), column("nn", {1, 2}), page(), column("n", {3}), section({.restart = 1}),
          column("n", {1})}},
        {"continuous across pages and sections",
         {page(), section({}), column("nnn", {1, 2, 3}), page(), section({}), column("nn", {4, 5})}},
        {"two channels count apart",
         {page(), section({}), column("nn", {1, 2}), section({.channel = 1}, 7), column("nn", {7, 8}), section({}),
          column("n", {3})}},
        {"start and increment", {page(), section({.increment = 2}, 10), column("nnn", {10, 12, 14})}},
        {"display every 0 counts as 1", {page(), section({.every = 0}), column("nnn", {1, 2, 3})}},
        {"display every -3 counts as 1", {page(), section({.every = -3}), column("nn", {1, 2})}},
        {"the phase carries over columns",
         {page(), section({.every = 3}), column("nn", {-1, -1}), column("nn", {3, -1})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One state serves all steps of a case, since the counts and the phase must carry from
        // column to column; a new case starts afresh.
        TQLineNumberingState state;
        // startSection is handed a raw pointer, so this list owns the attributes and keeps them
        // alive while later columns are processed.
        std::vector<Ref<const TQLineNumberingAttributes>> kept;
        for (const Step& s : c.steps) {
            if (s.kind == Step::page) state.didCrossPage();
            if (s.kind == Step::section) {
                kept.push_back(numbering(s.settings));
                state.startSection(kept.back().get(), s.startAt);
            }
            if (s.kind != Step::column) continue;
            // Builds one line from each character of the string.
            std::vector<Numbered> lines(s.lines.begin(), s.lines.end());
            std::vector<TQNumberedLine*> pointers;
            // Addresses are taken once the vector is complete; growing it afterwards could move
            // the lines and leave the pointers dangling.
            for (Numbered& l : lines) pointers.push_back(&l);
            state.processColumn(pointers);
            std::vector<std::int64_t> shown;
            // The no-number mark becomes -1 so that the tables can hold signed values.
            for (const Numbered& l : lines) shown.push_back(l.number == kTQNoLineNumber ? -1 : std::int64_t(l.number));
            EXPECT_EQ(shown, s.shown) << s.lines;
        }
    }
}

TEST(LineNumberingState, AnswersWhetherANumberChanged) {
    const Ref<const TQLineNumberingAttributes> a = numbering({.every = 2});
    std::vector<Numbered> lines(3, Numbered('n'));
    std::vector<TQNumberedLine*> pointers{&lines[0], &lines[1], &lines[2]};
    // A fresh state makes both passes count alike: the middle line gets 2 the first time, which is
    // a change, and 2 again the second time, which is not. A state carried over would go on at 4.
    auto pass = [&] {
        TQLineNumberingState state;
        state.didCrossPage();
        state.startSection(a.get(), 1);
        return state.processColumn(pointers);
    };
    EXPECT_TRUE(pass());
    EXPECT_FALSE(pass());
    // A channel outside 0-9 counts as channel 0.
    TQLineNumberingState state;
    state.startSection(numbering({.channel = 12}).get(), 1);
    EXPECT_EQ(state.currentChannel(), 0);
}

// Numbers of widths 6 and 12 beside a main frame at x 100, 200 wide, 12 points away.
TEST(LineNumberPlacement, SidesAndAlignments) {
    const Rect box = MakeRect(100, 0, 200, 300);
    struct Case {
        const char* name;
        Numbering n;
        // The flags are, in order, right-to-left layout, last column and even column.
        TQLineNumberColumnPlace place;
        std::vector<double> x;
    };
    // The frame spans x 100 to 300. Before it, numbers end at 100 - 12 = 88, so widths 6 and 12
    // start at 82 and 76. After it, the band starts at 300 + 12 = 312 and is as wide as the widest
    // number, ending at 324: right-aligned gives 318 and 312, and centring the narrow one gives
    // 312 + 3 = 315.
    const std::vector<Case> cases = {
        {"before, natural: flush right against the distance", {.position = 0}, {}, {82, 76}},
        {"after, natural: right-aligned in the band of the widest", {.position = 1}, {}, {318, 312}},
        {"after, next to text", {.position = 1, .alignment = 2}, {}, {312, 312}},
        {"after, centred", {.position = 1, .alignment = 1}, {}, {315, 312}},
        {"before, centred", {.position = 0, .alignment = 1}, {}, {79, 76}},
        {"before, next to text", {.position = 0, .alignment = 2}, {}, {82, 76}},
        {"before in right-to-left order is the right", {.position = 0}, {true}, {318, 312}},
        {"after in right-to-left order is the left", {.position = 1}, {true}, {82, 76}},
        {"before and after: each then its copy", {.position = 2}, {}, {82, 318, 76, 312}},
        {"alternate, even column before", {.position = 3}, {false, false, true}, {82, 76}},
        {"alternate, odd column after", {.position = 3}, {false, false, false}, {318, 312}},
        {"before, the last column after", {.position = 4}, {false, true, false}, {318, 312}},
        {"before, other columns before", {.position = 4}, {false, false, true}, {82, 76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that no position set by one case reaches the next.
        TQLineNumberRenderings numbers{makeRef<NumberDouble>(1, 6, Point{0, 10}),
                                       makeRef<NumberDouble>(12, 12, Point{0, 30})};
        const TQLineNumberRenderings placed = TQPlaceLineNumbers(numbers, *numbering(c.n), box, c.place);
        std::vector<double> x;
        // The order of the result counts too: with numbers on both sides a number is followed
        // directly by its copy, hence 82, 318, 76, 312.
        for (const Ref<TQLineNumberRenderingBase>& r : placed) x.push_back(r->position().x);
        EXPECT_EQ(x, c.x);
    }
}

TEST(LineNumberPlacement, SeparatorRules) {
    const Rect box = MakeRect(100, 0, 200, 300);
    struct Case {
        const char* name;
        Numbering n;
        TQLineNumberColumnPlace place;
        std::vector<double> x;
    };
    // The rule stands halfway across the 12-point distance, at 100 - 6 = 94 or 300 + 6 = 306, and
    // picks its side the way the numbers do.
    const std::vector<Case> cases = {
        {"before", {.position = 0, .separator = 1}, {}, {94}},
        {"after", {.position = 1, .separator = 1}, {}, {306}},
        {"both", {.position = 2, .separator = 1}, {}, {94, 306}},
        {"before, right to left", {.position = 0, .separator = 1}, {true}, {306}},
        {"alternate on an odd column", {.position = 3, .separator = 1}, {false, false, false}, {306}},
        {"the last column after", {.position = 4, .separator = 1}, {false, true, false}, {306}},
        {"line type none", {.position = 2, .separator = 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQRecordingGraphicsContext context;
        // The list of numbers is empty, so the rule is shown not to depend on there being any.
        TQDrawLineNumbers(&context, {}, *numbering(c.n), box, c.place);
        std::vector<double> x;
        // The start of a rule gives its x and must lie at y 0, and its end at y 300, so it spans
        // the full height of the frame. With line type 0 nothing is recorded and x stays empty, as
        // that case expects.
        for (const TQGraphicsCall& call : context.callsOfKind(TQGraphicsCallKind::moveTo)) {
            x.push_back(call.points[0].x);
            EXPECT_EQ(call.points[0].y, 0);
        }
        for (const TQGraphicsCall& call : context.callsOfKind(TQGraphicsCallKind::lineTo))
            EXPECT_EQ(call.points[0].y, 300);
        EXPECT_EQ(x, c.x);
    }
}

}  // namespace
}  // namespace kavrit
