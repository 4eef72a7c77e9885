#include "layout/TQLineCache.h"

#include "layout/tests/PlannedPagesTestSupport.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace plannedtest;

namespace {

// Three pages of two columns of five lines of 10 characters: line i (a paragraph of its own)
// at offset 10 i, 30 lines in all.
TQPlannedPages plan() {
    TQPlannedPages pages;
    for (int p = 0; p < 3; ++p) {
        auto page = makeRef<TQPlannedPage>(pageModel(*pageAttributes()));
        auto f = flachta(2, 600, false, 0, std::uint64_t(p) * 100);
        fillColumns(*f, {5, 5}, 12, -1, std::uint64_t(p) * 100);
        page->addFlachta(f);
        pages.push_back(page);
    }
    return pages;
}

const TQLineStrike* oldLine(const TQPlannedPages& pages, std::uint64_t i) {
    return pages[i / 10]->flachtas()[0]->columns()[(i % 10) / 5]->mainFrameLines()[i % 5].get();
}

}  // namespace

TEST(LineCache, OneCharacterTypedIntoParagraphTenShiftsTheLinesAfterIt) {
    const TQPlannedPages pages = plan();
    // Paragraph 10 (offsets 100 to 110) widened damage, one character longer.
    TQLineCacheImp cache(pages, {100, 110, 1, false}, nullptr);
    EXPECT_EQ(cache.demageStart(), 100u);
    EXPECT_EQ(cache.demageEnd(), 111u);
    EXPECT_EQ(cache.reversedDelta(), -1);
    for (std::uint64_t i = 0; i < 10; ++i) EXPECT_EQ(cache.getLineAtOffset({10 * i, 0}).get(), oldLine(pages, i)) << i;
    EXPECT_FALSE(cache.getLineAtOffset({100, 0}));
    // The line at new offset n after the paragraph is the old one at n - 1.
    for (std::uint64_t i = 11; i < 30; ++i)
        EXPECT_EQ(cache.getLineAtOffset({10 * i + 1, 0}).get(), oldLine(pages, i)) << i;
}

TEST(LineCache, DamageBoundsAndCosmeticDamage) {
    const TQPlannedPages pages = plan();
    struct Case {
        TQTextModelDemage demage;
        std::uint64_t offset;  // new text
        const TQLineStrike* expected;
    };
    const Case cases[] = {
        // A line exactly at the damage end is reused, one at its start is not.
        {{100, 120, 0, false}, 120, oldLine(pages, 12)},
        {{100, 120, 0, false}, 100, nullptr},
        {{100, 120, 0, false}, 110, nullptr},
        // Removed characters: the line after the damage is found 5 characters later in the old text.
        {{100, 120, -5, false}, 115, oldLine(pages, 12)},
        // A line before the damage that reaches into it changed too.
        {{105, 110, 0, false}, 100, nullptr},
        // Cosmetic: nothing damaged, nothing moved.
        {{100, 120, 0, true}, 100, oldLine(pages, 10)},
        {{0, 300, 0, true}, 290, oldLine(pages, 29)},
        // (0, 0, 0), the damage of reflowAllText, reuses every line.
        {{0, 0, 0, false}, 0, oldLine(pages, 0)},
        {{0, 0, 0, false}, 150, oldLine(pages, 15)},
        // Not at a line start of the old plan.
        {{0, 0, 0, false}, 155, nullptr},
    };
    for (const Case& c : cases) {
        TQLineCacheImp cache(pages, c.demage, nullptr);
        EXPECT_EQ(cache.getLineAtOffset({c.offset, 0}).get(), c.expected)
            << c.demage.start << "-" << c.demage.end << " " << c.demage.delta << " at " << c.offset;
    }
}

TEST(LineCache, AskingTwiceAnswersTheSameLineWithoutMovingAndJumpsWalkBack) {
    const TQPlannedPages pages = plan();
    TQLineCacheImp cache(pages, {}, nullptr);
    EXPECT_EQ(cache.getLineAtOffset({170, 0}).get(), oldLine(pages, 17));
    const TQLineOffset cursor = cache.cursorOffset();
    EXPECT_EQ(cache.getLineAtOffset({170, 0}).get(), oldLine(pages, 17));
    EXPECT_EQ(cache.cursorOffset(), cursor);
    EXPECT_EQ(cache.cursorPageIndex(), 1u);
    // Backward across pages and columns, then forward again.
    EXPECT_EQ(cache.getLineAtOffset({30, 0}).get(), oldLine(pages, 3));
    EXPECT_EQ(cache.cursorPageIndex(), 0u);
    EXPECT_EQ(cache.getLineAtOffset({280, 0}).get(), oldLine(pages, 28));
    EXPECT_EQ(cache.getLineAtOffset({60, 0}).get(), oldLine(pages, 6));
}

TEST(LineCache, ALineBeyondTheLastPageAnswersNothingAndLogs) {
    LogCapture log;
    const TQPlannedPages pages = plan();
    TQLineCacheImp cache(pages, {}, nullptr);
    EXPECT_FALSE(cache.getLineAtOffset({400, 0}));
    EXPECT_TRUE(log.messages().contains(
        QStringLiteral("TQLineCacheImp: getLineAtOffset - couldn't load right column for offset 400,0 in page 2")))
        << log.messages().join(QLatin1Char('\n')).toStdString();
    const TQPlannedPages none;
    TQLineCacheImp empty(none, {}, nullptr);
    EXPECT_FALSE(empty.getLineAtOffset({0, 0}));
}

TEST(LineCache, RefreshRangesWinOverTheDamage) {
    const TQPlannedPages pages = plan();
    auto refresh = makeRef<TQRefreshRangeArray>(300);
    refresh->addRefreshRange({140, 20});
    TQLineCacheImp cache(pages, {0, 300, 5, false}, refresh);
    EXPECT_EQ(cache.demageEnd(), 0u);
    for (std::uint64_t i = 0; i < 30; ++i) {
        const bool refreshed = i == 14 || i == 15;
        EXPECT_EQ(cache.getLineAtOffset({10 * i, 0}).get(), refreshed ? nullptr : oldLine(pages, i)) << i;
    }
}

TEST(LineCache, AJumpIntoALongPlanFindsThePageAcrossPagesWithoutLines) {
    // One line of 10 characters a page; two pages hold no lines and take no offsets.
    TQPlannedPages pages;
    std::vector<const TQLineStrike*> lines;
    for (std::uint64_t i = 0; i < 40; ++i) {
        if (i == 17 || i == 30) pages.push_back(makeRef<TQPlannedPage>(pageModel(*pageAttributes())));
        pages.push_back(pageWithText(10 * i, 10));
        lines.push_back(pages.back()->flachtas()[0]->columns()[0]->mainFrameLines()[0].get());
    }
    for (std::uint64_t i = 0; i < lines.size(); ++i) {
        TQLineCacheImp cache(pages, {}, nullptr);
        EXPECT_EQ(cache.getLineAtOffset({10 * i, 0}).get(), lines[i]) << i;
    }
}

}  // namespace kavrit
