#include "model/strings/TQTextDemage.h"

#include <gtest/gtest.h>

#include <functional>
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
        EXPECT_EQ(demage.elements().size(), c.elements) << text(c.added);
    }
    TQTextDemage demage;
    demage.cosmeticChangeInRange(MakeRange(1, 1));
    demage.clear();
    EXPECT_TRUE(demage.isClear());
    EXPECT_TRUE(TQTextModelDemagesEqual(demage.getDemage(), {0, 0, 0, false}));
}

}  // namespace

}  // namespace kavrit
