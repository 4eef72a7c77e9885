/*
 * Checks tab groups through small builders: one makes a tab, one makes a group from tabs in the
 * order given, and one reduces a group to its positions so that the order can be compared at once.
 * The first tests query groups as built; the later ones edit a mutable group by identification and
 * then check its order and numbering. Malformed groups are judged by the result and by the
 * messages a LogCapture collects. The switch that ignores identifications belongs to the class,
 * not to a group, so the test that sets it must put it back.
 */
#include "model/styles/TQTabGroup.h"

#include "base/tests/LogCapture.h"
#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include "platform/foundation/ScopeGuard.h"

#include <gtest/gtest.h>

#include <limits>

namespace kavrit {

namespace {

// These are the numbers tabTypeWithValue takes. Margin and indent being 0 and 1 lets a test turn
// one into the other with 1 - type.
constexpr std::int32_t kMargin = 0, kIndent = 1, kRegular = 2, kStrong = 3, kOpposite = 4, kCenter = 5, kDecimal = 6;

// Alignment character and leader are fixed, so tabs differ here in type, position and
// identification alone. The default identification 0 suits tabs passed to addTab, which numbers
// them itself; a mutable group built from such a tab logs it as illegal.
Ref<const TQTab> tab(std::int32_t type, double position, std::uint64_t identification = 0) {
    return makeRef<TQTab>(TQTabType::tabTypeWithValue(type), position, u'.', TQTabLeaderType::tabLeaderTypeWithValue(0),
                          identification);
}

Ref<TQTabGroup> group(std::initializer_list<Ref<const TQTab>> tabs) {
    return makeRef<TQTabGroup>(TQTabGroup::Tabs(tabs));
}

std::vector<double> positions(const TQTabGroup& g) {
    std::vector<double> out;
    for (const auto& t : g.array()) out.push_back(t->position());
    return out;
}

// Combo-margin 36, combo-indent 72, regular 100 (identifications 1, 2, 3).
Ref<TQTabGroup> pairAndRegular() { return group({tab(kMargin, 36, 1), tab(kIndent, 72, 2), tab(kRegular, 100, 3)}); }

}  // namespace

TEST(TabGroup, KeepsOrderAndComparesTabByTab) {
    // 90 stands before 30, and both kinds of group keep it so when built. Sorting shows only in
    // the tests that edit.
    const auto unsorted = group({tab(kRegular, 90, 1), tab(kRegular, 30, 2)});
    EXPECT_EQ(positions(*unsorted), (std::vector<double>{90, 30}));
    EXPECT_EQ(positions(TQMutableTabGroup(unsorted->array())), (std::vector<double>{90, 30}));

    EXPECT_TRUE(unsorted->isEqual(*group({tab(kRegular, 90, 1), tab(kRegular, 30, 2)})));
    // Tabs are compared place by place, so the same two tabs in the other order make a different
    // group.
    EXPECT_FALSE(unsorted->isEqual(*group({tab(kRegular, 30, 2), tab(kRegular, 90, 1)})));
    EXPECT_FALSE(unsorted->isEqual(*group({tab(kRegular, 90, 1)})));
    // The tabs are the same, but isEqual also wants the same class, and a mutable group is of
    // another one.
    EXPECT_FALSE(unsorted->isEqual(TQMutableTabGroup(unsorted->array())));
    // Two calls give two objects, unequal as references though equal in content.
    EXPECT_NE(TQTabGroup::emptyGroup(), TQTabGroup::emptyGroup());
    EXPECT_TRUE(TQTabGroup::emptyGroup()->isEqual(*TQTabGroup::emptyGroup()));
}

// A reader numbers every paragraph's tabs anew: groups that differ only in identifications must
// hash apart, or every paragraph's attributes meet in one bucket of a content-keyed table.
TEST(TabGroup, HashesFollowIdentificationsUnlessTheyAreIgnored) {
    const auto first = group({tab(kRegular, 30, 1), tab(kRegular, 60, 2)});
    const auto renumbered = group({tab(kRegular, 30, 3), tab(kRegular, 60, 4)});
    // Kept for comparison after the switch has gone on and off again: a hash remembered under one
    // setting must not be returned under the other.
    const std::size_t kept = first->hash();
    EXPECT_NE(kept, renumbered->hash());
    EXPECT_EQ(kept, group({tab(kRegular, 30, 1), tab(kRegular, 60, 2)})->hash());
    {
        TQTab::setIgnoreTabIdentificationWhenComparing(true);
        // Runs when the block ends, so the hash taken after it counts identifications again.
        const ScopeExit restore([] { TQTab::setIgnoreTabIdentificationWhenComparing(false); });
        EXPECT_TRUE(first->isEqual(*renumbered));
        EXPECT_EQ(first->hash(), renumbered->hash());
    }
    EXPECT_EQ(first->hash(), kept);

    // A mutable group's hash follows its edits.
    TQMutableTabGroup editing(first->array());
    EXPECT_EQ(editing.hash(), kept);
    // Tab 2 goes from 60 to 90. The hash was already asked for once above, so a remembered value
    // would fail the next check.
    editing.setTabPosition(2, 90);
    EXPECT_EQ(editing.hash(), group({tab(kRegular, 30, 1), tab(kRegular, 90, 2)})->hash());
}

TEST(TabGroup, LookupsByIdentificationAndNeighbours) {
    // The places run 0 to 4 by position while the identifications run 5, 1, 6, 2, 3, so a lookup
    // that confused the two would show.
    const auto g = group(
        {tab(kRegular, 10, 5), tab(kMargin, 36, 1), tab(kStrong, 50, 6), tab(kIndent, 72, 2), tab(kCenter, 100, 3)});
    EXPECT_EQ(g->tabIndexWithIdentification(6), 2u);
    EXPECT_EQ(g->tabIndexWithIdentification(99), kNotFound);
    EXPECT_EQ(g->tabWithIdentification(99), nullptr);

    Ref<const TQTab> after;
    // The tab before is the return value and the tab after comes through the pointer. At either
    // end of the group the missing neighbour is null.
    EXPECT_EQ(g->getTabBeforeAfter(g->array()[0].get(), &after), nullptr);
    EXPECT_EQ(after, g->array()[1]);
    EXPECT_EQ(g->getTabBeforeAfter(g->array()[4].get(), &after), g->array()[3]);
    EXPECT_EQ(after, nullptr);
    // A tab that isn't in the group has no neighbours: both results are null.
    const auto absent = tab(kRegular, 999, 42);
    EXPECT_EQ(g->getTabBeforeAfter(absent.get(), &after), nullptr);
    EXPECT_EQ(after, nullptr);

    EXPECT_EQ(g->getMarginOrIndentTabBeforeTabAfter(g->array()[2].get(), &after), g->array()[1]);
    EXPECT_EQ(after, g->array()[3]);
    // Nothing precedes the tab at 10, so the result is null, while the later side still finds the
    // margin at 36.
    EXPECT_EQ(g->getMarginOrIndentTabBeforeTabAfter(g->array()[0].get(), &after), nullptr);
    EXPECT_EQ(after, g->array()[1]);
}

TEST(TabGroup, PairMatching) {
    LogCapture log;
    // Pairs in either order; singular tabs between pairs are fine.
    const auto g = group(
        {tab(kIndent, 10, 1), tab(kMargin, 20, 2), tab(kRegular, 30, 3), tab(kMargin, 40, 4), tab(kIndent, 50, 5)});
    // Tab 1, an indent, and tab 2, a margin, find each other from either side. Tab 5 at 50 finds
    // the margin at 40, past the regular tab that separates the two pairs.
    EXPECT_EQ(g->getMatchingTabWithID(1), g->array()[1]);
    EXPECT_EQ(g->getMatchingTabWithID(2), g->array()[0]);
    EXPECT_EQ(g->getMatchingTabWithID(5), g->array()[3]);
    EXPECT_TRUE(log.messages().isEmpty());

    // A regular tab has no partner, so asking for one gives null and logs a message.
    EXPECT_EQ(g->getMatchingTabWithID(3), nullptr);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("Bad tab group")});

    // The first group has a regular tab between margin and indent, the second has two margins
    // before the indent. Neither lets tab 3, the indent, find a partner.
    for (const auto& broken : {group({tab(kMargin, 10, 1), tab(kRegular, 20, 2), tab(kIndent, 30, 3)}),
                               group({tab(kMargin, 10, 1), tab(kMargin, 20, 2), tab(kIndent, 30, 3)})}) {
        // A new capture for each group, so each list holds the one message of its own lookup.
        LogCapture brokenLog;
        EXPECT_EQ(broken->getMatchingTabWithID(3), nullptr);
        EXPECT_EQ(brokenLog.messages(), QStringList{QStringLiteral("Bad tab group")});
    }
}

TEST(TabGroup, MovementRange) {
    // One row for each tab asked about. Limits stand 0.01 away from the neighbours that bound the
    // movement; a start of 0.01 means no tab bounds it before, and an end of -1 means none bounds
    // it after.
    struct Case {
        const char* name;
        Ref<TQTabGroup> group;
        std::uint64_t identification;
        bool ok;
        double start, end;
    };
    // A pair moves as one: tabs 1 and 2 at 36 and 72 share the range up to 99.99, just short of
    // the regular tab at 100. A singular tab passes over other singular ones, so the tab at 40
    // ignores the one at 30 and is bounded by the pairs at 20 and 50, giving 20.01 to 49.99. A
    // pair stops at any type: neighbours at 5 and 30 give 5.01 to 29.99.
    const Case cases[] = {
        {"only tab", group({tab(kRegular, 50, 1)}), 1, true, 0.01, -1},
        {"combo pair between nothing and the regular tab", pairAndRegular(), 1, true, 0.01, 99.99},
        {"second tab of the pair", pairAndRegular(), 2, true, 0.01, 99.99},
        {"regular after the pair", pairAndRegular(), 3, true, 72.01, -1},
        {"singular between pairs ignores singular neighbours",
         group({tab(kMargin, 10, 1), tab(kIndent, 20, 2), tab(kRegular, 30, 3), tab(kRegular, 40, 4),
                tab(kMargin, 50, 5), tab(kIndent, 60, 6)}),
         4, true, 20.01, 49.99},
        {"pair between outer neighbours of any type",
         group({tab(kDecimal, 5, 1), tab(kIndent, 10, 2), tab(kMargin, 20, 3), tab(kOpposite, 30, 4)}), 3, true, 5.01,
         29.99},
        {"unpaired combo", group({tab(kMargin, 10, 1), tab(kRegular, 20, 2)}), 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        // No row expects 123, so a limit left unwritten fails the check, also in the row where the
        // call returns false and both limits become 0.
        double start = 123, end = 123;
        EXPECT_EQ(c.group->getTabMovementRangeStartLimitEndLimit(c.identification, &start, &end), c.ok) << c.name;
        EXPECT_DOUBLE_EQ(start, c.start) << c.name;
        EXPECT_DOUBLE_EQ(end, c.end) << c.name;
    }

    LogCapture log;
    double start = 123, end = 123;
    // No tab has identification 9. The call still writes both limits, as 0, and logs the reason.
    EXPECT_FALSE(pairAndRegular()->getTabMovementRangeStartLimitEndLimit(9, &start, &end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("No such tab")});
}

TEST(TabGroup, PlacingNewTabs) {
    // The limits are expected even where placing is refused. A null logged means that the row must
    // log nothing.
    struct Case {
        const char* name;
        Ref<TQTabGroup> group;
        double position;
        bool ok;
        double start, end;
        const char* logged;
    };
    // The limits describe the gap around the position: 50 lies between 36 and 72, giving 36.01 to
    // 71.99, and is refused because that gap is inside a pair. A position equal to a tab's counts
    // as after that tab, so 36 falls inside the pair and 72 beyond it. In the three malformed
    // groups both limits are the position of one tab: 10, 20 and 10.
    const Case cases[] = {
        {"inside the pair", pairAndRegular(), 50, false, 36.01, 71.99, nullptr},
        {"before the pair", pairAndRegular(), 10, true, 0.01, 35.99, nullptr},
        {"after the pair", pairAndRegular(), 80, true, 72.01, -1, nullptr},
        {"at the opening tab belongs inside", pairAndRegular(), 36, false, 36.01, 71.99, nullptr},
        {"at the closing tab belongs after", pairAndRegular(), 72, true, 72.01, -1, nullptr},
        {"empty group", group({}), 5, true, 0.01, -1, nullptr},
        {"singular inside a pair", group({tab(kMargin, 10), tab(kRegular, 20), tab(kIndent, 30)}), 50, false, 10, 10,
         "Bad tab group"},
        {"two margins in a row", group({tab(kMargin, 10), tab(kMargin, 20)}), 50, false, 20, 20, "Shouldn't happen"},
        {"pair left open", group({tab(kIndent, 10)}), 50, false, 10, 10, "Bad tab group"},
    };
    for (const Case& c : cases) {
        // Opened inside the loop, so messages from an earlier row don't count towards this one.
        LogCapture log;
        double start = 123, end = 123;
        EXPECT_EQ(c.group->canPlaceNewTabAtPositionStartLimitEndLimit(c.position, &start, &end), c.ok) << c.name;
        EXPECT_DOUBLE_EQ(start, c.start) << c.name;
        EXPECT_DOUBLE_EQ(end, c.end) << c.name;
        EXPECT_EQ(log.messages(), c.logged ? QStringList{QString::fromUtf8(c.logged)} : QStringList()) << c.name;
    }
}

TEST(TabGroup, Description) {
    EXPECT_EQ(TQTabGroup::emptyGroup()->stringDescription(), QStringLiteral("No tabs"));
    // The pair becomes one entry, in array order, even with the indent first. The strong type
    // reads as Indent, and 72.26 is rounded to 72.3.
    const auto g = group({tab(kIndent, 10), tab(kMargin, 20), tab(kRegular, 30), tab(kStrong, 40), tab(kOpposite, 50),
                          tab(kCenter, 60), tab(kDecimal, 72.26)});
    EXPECT_EQ(g->stringDescription(), QStringLiteral("Combo 10.0+20.0, Regular 30.0, Indent 40.0, Opposite 50.0, "
                                                     "Centre 60.0, Decimal 72.3"));
}

TEST(TabGroup, XMLForm) {
    // The positions 90, 30, 45.5 are unsorted, which shows that tabs are written in array order.
    const auto g =
        group({tab(kRegular, 90, 2), tab(kMargin, 30, 1),
               makeRef<TQTab>(TQTabType::decimalTab(), 45.5, u',', TQTabLeaderType::tabLeaderTypeWithValue(5), 3)});
    testxml::BufferEncoder encoder;
    const QByteArray xml = encoder.encode(*g, QStringLiteral("tab-stops"));
    // Only the decimal tab writes its alignment character, and leader 0 is left out.
    EXPECT_EQ(xml, QByteArray("<tab-stops><tab-array>"
                              "<tab-stop type='regular' pos='90' identi='2'/>"
                              "<tab-stop type='combo-margin' pos='30' identi='1'/>"
                              "<tab-stop type='decimal' pos='45.5' align-char=',' leader='underscore' identi='3'/>"
                              "</tab-array></tab-stops>"));
    // Positions are read in single precision. 90, 30 and 45.5 are exact there, so the group comes
    // back equal.
    const auto read = testxml::readAs<TQTabGroup>(TQTabGroup::xmlBuilder(), xml);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(*g));

    // No array, an empty array and an unknown element all read as a group without tabs, not as a
    // failure.
    for (const char* empty :
         {"<tab-stops/>", "<tab-stops><tab-array/></tab-stops>", "<tab-stops><other/></tab-stops>"}) {
        const auto e = testxml::readAs<TQTabGroup>(TQTabGroup::xmlBuilder(), empty);
        ASSERT_TRUE(e) << empty;
        EXPECT_EQ(e->count(), 0u) << empty;
    }
}

// ---- TQMutableTabGroup ------------------------------------------------------------------------

TEST(MutableTabGroup, IdentificationsGrowAndAreNeverReused) {
    TQMutableTabGroup g({tab(kRegular, 90, 7), tab(kRegular, 30, 3)});
    // The seed is the highest identification, 7, not that of the last tab.
    EXPECT_EQ(g.identificationSeed(), 7u);
    // The 99 that the tab brings along is ignored: it gets seed plus one, 8, and the group is
    // sorted by position.
    EXPECT_EQ(g.addTab(*tab(kCenter, 60, 99)), 8u);
    EXPECT_EQ(positions(g), (std::vector<double>{30, 60, 90}));
    EXPECT_EQ(g.tabWithIdentification(8)->type(), TQTabType::centerTab());
    // Removing tab 8 doesn't lower the seed, so the next tab gets 9 and the number 8 never comes
    // to mean another tab.
    g.removeTabWithID(8);
    EXPECT_EQ(g.count(), 2u);
    EXPECT_EQ(g.addTab(*tab(kCenter, 60)), 9u);

    g.removeAllTabs();
    // The new group's highest identification is 4, below the seed of 9, so the seed stays and the
    // next tab gets 10.
    g.setTabGroup(*group({tab(kRegular, 10, 4)}));
    EXPECT_EQ(g.identificationSeed(), 9u);
    EXPECT_EQ(g.addTab(*tab(kRegular, 20)), 10u);

    LogCapture log;
    // The 0 is reported when the group is built, yet the other tab still counts, which makes the
    // seed 2.
    TQMutableTabGroup unnumbered({tab(kRegular, 10, 0), tab(kRegular, 20, 2)});
    EXPECT_EQ(unnumbered.identificationSeed(), 2u);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("calculateIdentificationSeed:Ilegal identification")});
}

TEST(MutableTabGroup, AnAddedTabFollowsTheTabsOfItsPositionInASortedGroup) {
    const auto identifications = [](const TQTabGroup& g) {
        std::vector<std::uint64_t> ids;
        for (const Ref<const TQTab>& t : g.array()) ids.push_back(t->identification());
        return ids;
    };
    // The added tab gets identification 3. Sorting moves 30 before 90, and the new tab at 30
    // follows the old one there: 2, 3, 1.
    TQMutableTabGroup g({tab(kRegular, 90, 1), tab(kRegular, 30, 2)});
    g.addTab(*tab(kCenter, 30));
    EXPECT_EQ(identifications(g), (std::vector<std::uint64_t>{2, 3, 1}));
    // The group taken over is unsorted and raises the seed to 5. Adding at 10 gives 5, 6, 4 and
    // adding at 70 puts tab 7 at the end.
    g.setTabGroup(*group({tab(kRegular, 50, 4), tab(kRegular, 10, 5)}));
    g.addTab(*tab(kCenter, 10));
    g.addTab(*tab(kCenter, 70));
    EXPECT_EQ(identifications(g), (std::vector<std::uint64_t>{5, 6, 4, 7}));
}

// As a stable sort of both in turn: equal positions in the order added, unordered ones last.
TEST(MutableTabGroup, TabsAddedToASortedListAreMergedInAsAStableSortPlacesThem) {
    // A NaN is neither less nor greater than any number, so plain comparison gives a sort no
    // consistent place for it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TQTabGroup::Tabs sorted = {tab(kRegular, 10, 1), tab(kRegular, 20, 2)};
    const TQTabGroup::Tabs added = {tab(kRegular, nan, 3), tab(kRegular, 20, 4),  tab(kRegular, 5, 5),
                                    tab(kRegular, 10, 6),  tab(kRegular, nan, 7), tab(kRegular, 5, 8)};
    std::vector<std::uint64_t> seen;
    for (const Ref<const TQTab>& t : TQMutableTabGroup::sortedAfterAdding(sorted, added))
        seen.push_back(t->identification());
    // The added tabs at 5 lead as 5, 8. At 10 and 20 the tabs already sorted, 1 and 2, stand
    // before the added 6 and 4, and the NaN tabs 3 and 7 end the list.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{5, 8, 1, 6, 2, 4, 3, 7}));
    seen.clear();
    for (const Ref<const TQTab>& t : TQMutableTabGroup::sortedAfterAdding({}, added))
        seen.push_back(t->identification());
    // With nothing sorted beforehand, the added tabs alone follow the same rules.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{5, 8, 6, 4, 3, 7}));
    // Added rising, falling, falling with a tie (kept in the order added) and with an unordered one.
    const struct {
        std::vector<double> positions;
        std::vector<std::uint64_t> identifications;
    } orders[] = {
        {{10, 20, 30}, {1, 2, 3}},
        {{30, 20, 10}, {3, 2, 1}},
        {{30, 20, 20, 10}, {4, 2, 3, 1}},
        {{30, nan, 10}, {3, 1, 2}},
    };
    for (const auto& order : orders) {
        TQTabGroup::Tabs tabs;
        // Identifications count from 1 in the order added, so each expected list names original
        // places: for 30, 20, 20, 10 it is 4, 2, 3, 1.
        for (const double position : order.positions) tabs.push_back(tab(kRegular, position, tabs.size() + 1));
        seen.clear();
        for (const Ref<const TQTab>& t : TQMutableTabGroup::sortedAfterAdding({}, tabs))
            seen.push_back(t->identification());
        EXPECT_EQ(seen, order.identifications);
    }
}

TEST(MutableTabGroup, EditsByIdentificationSort) {
    TQMutableTabGroup g({tab(kRegular, 90, 1), tab(kDecimal, 30, 2), tab(kRegular, 60, 3)});
    // Tab 3 goes from 60 to 100, and the edit sorts the whole group, including 90 and 30, which
    // were out of order from the start.
    g.setTabPosition(3, 100);
    EXPECT_EQ(positions(g), (std::vector<double>{30, 90, 100}));
    EXPECT_EQ(g.array()[2]->identification(), 3u);

    g.setTabAlignmentCharacter(2, u',');
    g.setTabLeaderType(1, TQTabLeaderType::tabLeaderTypeWithValue(1));
    EXPECT_EQ(g.tabWithIdentification(2)->alignmentCharacter(), u',');
    EXPECT_EQ(g.tabWithIdentification(1)->leaderType()->value(), 1);

    // Independent of later edits: the last check of this test still finds its positions unchanged.
    const auto before = g.immutableTabGroup();
    // No tab has identification 42, so both calls leave the group as it was.
    g.setTabPosition(42, 5);
    g.removeTabWithID(42);
    EXPECT_TRUE(g.immutableTabGroup()->isEqual(*before));
    EXPECT_FALSE(g.isEqual(*before));

    g.addTab(*tab(kCenter, 10));
    g.addTab(*tab(kCenter, 20));
    g.removeAllTabsOfType(kCenter);
    EXPECT_EQ(positions(g), (std::vector<double>{30, 90, 100}));
    EXPECT_EQ(positions(*before), (std::vector<double>{30, 90, 100}));
}

TEST(MutableTabGroup, ComboExclusiveness) {
    // The regular tab at 20 separates margin and indent, so they don't match until it is removed.
    // The one at 40 lies outside the pair and stays.
    TQMutableTabGroup g({tab(kMargin, 10, 1), tab(kRegular, 20, 2), tab(kIndent, 30, 3), tab(kRegular, 40, 4)});
    EXPECT_EQ(g.getMatchingTabWithID(1), nullptr);
    g.enforceComboTabsExclusiveness();
    EXPECT_EQ(positions(g), (std::vector<double>{10, 30, 40}));
    EXPECT_EQ(g.getMatchingTabWithID(1), g.array()[1]);

    struct Case {
        std::int32_t doubled;
        const char* logged;
    };
    for (const Case c :
         {Case{kMargin, "enforceComboTabsExclusiveness bad stuff here, got two margins tabs in a row"},
          Case{kIndent, "enforceComboTabsExclusiveness bad stuff here, got two indents tabs in a row"}}) {
        LogCapture log;
        // 1 - doubled is the opposite type, so the group reads margin, margin, indent or indent,
        // indent, margin, with regular tabs at 15 and 25.
        TQMutableTabGroup broken({tab(c.doubled, 10, 1), tab(kRegular, 15, 2), tab(c.doubled, 20, 3),
                                  tab(kRegular, 25, 4), tab(1 - c.doubled, 30, 5)});
        broken.enforceComboTabsExclusiveness();
        // The tab at 15, between the two equal ones, goes. The tab at 25 and all three combo tabs
        // stay.
        EXPECT_EQ(positions(broken), (std::vector<double>{10, 20, 25, 30}));
        EXPECT_EQ(log.messages(), QStringList{QString::fromUtf8(c.logged)});
    }
}

}  // namespace kavrit
