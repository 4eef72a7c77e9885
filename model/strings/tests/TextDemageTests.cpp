/*
 * Tests an accumulator that folds a sequence of text edits into one damage: a start, an end, a
 * length delta and a cosmetic flag. Each edit is given in positions of the text as it stands at
 * that moment, while the merged range is in positions of the text before the first edit, so later
 * edits have to be mapped back. Hand-worked cases fix the rules, and random sequences are compared
 * with a slower, direct mapping.
 */
#include "model/strings/TQTextDemage.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kavrit {

namespace {

std::string text(TQTextModelDemage d) {
    return "(" + std::to_string(d.start) + ", " + std::to_string(d.end) + ", " + std::to_string(d.delta) +
           (d.cosmetic ? ", cosmetic)" : ")");
}

TEST(TextDemage, MergesEditsBackIntoTheTextBeforeTheFirst) {
    using Step = std::function<void(TQTextDemage&)>;
    // `length` counts the old characters the edit touches and `n` is the change in text length, so
    // `length` 0 is a pure insertion.
    const auto insert = [](std::uint64_t at, std::uint64_t length, std::int64_t n) {
        return Step([=](TQTextDemage& d) { d.insertInRangeDelta(MakeRange(at, length), n); });
    };
    const auto remove = [](std::uint64_t at, std::uint64_t length, std::int64_t n) {
        return Step([=](TQTextDemage& d) { d.removeInRangeDelta(MakeRange(at, length), n); });
    };
    const auto change = [](std::uint64_t at, std::uint64_t length) {
        return Step([=](TQTextDemage& d) { d.changeInRange(MakeRange(at, length)); });
    };
    const auto cosmetic = [](std::uint64_t at, std::uint64_t length) {
        return Step([=](TQTextDemage& d) { d.cosmeticChangeInRange(MakeRange(at, length)); });
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        TQTextModelDemage merged;
    };
    // After 4 characters are removed from 2 on, a change of 3 to 5 lies at 7 to 9 in the old text,
    // so the union is 2 to 9. In these cases the cosmetic flag survives only while the same
    // cosmetic range repeats and no edit joins it.
    const Case cases[] = {
        {"nothing", {}, {0, 0, 0, false}},
        {"an insertion then a change inside it", {insert(10, 0, 5), change(12, 1)}, {10, 10, 5, false}},
        {"then a change after it", {insert(10, 0, 5), change(12, 1), change(20, 5)}, {10, 20, 5, false}},
        {"the same cosmetic range twice", {cosmetic(4, 2), cosmetic(4, 2)}, {4, 6, 0, true}},
        {"two cosmetic ranges", {cosmetic(4, 2), cosmetic(10, 1)}, {4, 11, 0, false}},
        {"a cosmetic range, then an insertion", {cosmetic(4, 2), insert(20, 0, 3)}, {4, 20, 3, false}},
        {"an insertion, then a cosmetic range", {insert(0, 0, 3), cosmetic(5, 1)}, {0, 3, 3, false}},
        {"an insertion at 0 removed again", {insert(0, 0, 3), remove(0, 3, -3)}, {0, 0, 0, false}},
        {"a full reflow request", {change(0, 0)}, {0, 0, 0, false}},
        {"a removal before a change", {remove(2, 4, -4), change(3, 2)}, {2, 9, -4, false}},
    };
    for (const Case& c : cases) {
        TQTextDemage demage;
        for (const Step& step : c.steps) step(demage);
        const TQTextModelDemage merged = demage.getDemage();
        EXPECT_TRUE(TQTextModelDemagesEqual(merged, c.merged)) << c.name << ": " << text(merged);
        // A reflow request merges to the same zeros as no edit at all; `isClear` is what tells the
        // two apart.
        EXPECT_EQ(demage.isClear(), c.steps.empty()) << c.name;
    }
}

TEST(TextDemage, AddingAMergedDamageDispatchesByDeltaAndCosmeticFlag) {
    struct Case {
        TQTextModelDemage added;
        TQTextModelDemage merged;
        std::size_t elements;
    };
    const Case cases[] = {
        {{3, 5, 4, false}, {3, 5, 4, false}, 1},
        {{3, 5, -2, false}, {3, 5, -2, false}, 1},
        {{3, 5, 0, true}, {3, 5, 0, true}, 0},
        {{3, 5, 0, false}, {3, 5, 0, false}, 1},
    };
    for (const Case& c : cases) {
        TQTextDemage demage;
        demage.addDemage(c.added);
        EXPECT_TRUE(TQTextModelDemagesEqual(demage.getDemage(), c.merged)) << text(c.added);
        // A purely cosmetic damage is kept outside the edits, so it shows in the merged result but
        // not in the count.
        EXPECT_EQ(demage.editCount(), c.elements) << text(c.added);
    }
    TQTextDemage demage;
    demage.cosmeticChangeInRange(MakeRange(1, 1));
    demage.clear();
    EXPECT_TRUE(demage.isClear());
    EXPECT_TRUE(TQTextModelDemagesEqual(demage.getDemage(), {0, 0, 0, false}));
}

// Many edits, as a long typed run or a replace-all makes: the running union equals each edit mapped
// back through every earlier one in turn.
TEST(TextDemage, TheRunningUnionEqualsEachEditMappedBackThroughTheEarlierOnes) {
    struct Edit {
        std::uint64_t start, end;
        std::int64_t delta;
    };
    const auto mappedBack = [](const std::vector<Edit>& edits) {
        std::uint64_t start = edits[0].start, end = edits[0].end;
        std::int64_t total = edits[0].delta;
        for (std::size_t k = 1; k < edits.size(); ++k) {
            std::uint64_t s = edits[k].start, e = edits[k].end;
            for (std::size_t i = k; i-- > 0;) {
                const Edit& earlier = edits[i];
                // A negative delta wraps when cast to unsigned, and the addition wraps back: end 6
                // with delta -4 gives 2.
                const std::uint64_t producedEnd = earlier.end + std::uint64_t(earlier.delta);
                // Positions inside what the earlier edit produced have no old counterpart, so a
                // start moves to that edit's start and an end to its end. Positions beyond it only
                // shift. With 5 characters inserted at 10, a start of 12 becomes 10 and one of 20
                // becomes 15.
                if (s > earlier.start) s = s < producedEnd ? earlier.start : s - std::uint64_t(earlier.delta);
                if (e > earlier.start) e = e < producedEnd ? earlier.end : e - std::uint64_t(earlier.delta);
            }
            start = std::min(start, s);
            end = std::max(end, e);
            total += edits[k].delta;
        }
        return TQTextModelDemage{start, end, total, false};
    };
    // A fixed seed makes the same trials come up on each run, so the trial number in a failure is
    // enough to find it again.
    std::mt19937 random(3);
    for (int trial = 0; trial < 200; ++trial) {
        std::uint64_t length = 200;
        std::vector<Edit> edits;
        TQTextDemage demage;
        const int count = 1 + int(random() % 12);
        for (int k = 0; k < count; ++k) {
            const std::uint64_t at = random() % (length + 1);
            const std::uint64_t span = random() % (length - at + 1) % 30;
            const int kind = int(random() % 3);
            // A removal takes out the whole span. With span 0 its delta is 0 and the edit goes
            // through `changeInRange` below.
            const std::int64_t delta = kind == 0 ? std::int64_t(1 + random() % 5) : kind == 1 ? -std::int64_t(span) : 0;
            edits.push_back({at, at + span, delta});
            if (delta > 0)
                demage.insertInRangeDelta(MakeRange(at, span), delta);
            else if (delta < 0)
                demage.removeInRangeDelta(MakeRange(at, span), delta);
            else
                demage.changeInRange(MakeRange(at, span));
            // The next edit must be drawn within the text as this one leaves it.
            length = std::uint64_t(std::int64_t(length) + delta);
        }
        const TQTextModelDemage expected = mappedBack(edits);
        EXPECT_TRUE(TQTextModelDemagesEqual(demage.getDemage(), expected))
            << "trial " << trial << ": " << text(demage.getDemage()) << " against " << text(expected);
    }
}

}  // namespace

}  // namespace kavrit
