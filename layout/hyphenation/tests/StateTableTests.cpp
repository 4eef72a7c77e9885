/*
 * Checks the state tables behind hyphenation: how sorted strings become a trie of branches and
 * leaves, how the trie is written as bytes and loaded again, and how lookups walk it. A small
 * compiler client gives each string's leaf its index, so a test can tell which string a lookup
 * reached. Hand-made node arrays reach cases that the compiler client isn't used for, such as
 * broken links and very deep paths. The last test feeds hyphenated words through the exception
 * compiler, which builds the same kind of table.
 */
#include "layout/hyphenation/TQExceptionTableCompiler.h"
#include "layout/hyphenation/TQUnicharStateTable.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace kavrit {

namespace {

// Strings given in order; each leaf holds the string's index.
class Strings final : public TQStateTableCompilerClient {
public:
    // The caller passes the strings already sorted; nothing here sorts them.
    explicit Strings(std::vector<std::u16string> s) : strings(std::move(s)) {}
    std::size_t patternCount() const override { return strings.size(); }
    // The view points into strings, so it is valid only while this client lives.
    std::u16string_view patternAtIndex(std::size_t i) const override { return strings[i]; }
    void outputPatternForCompiler(std::size_t i, TQUnicharStateTable& table) const override {
        table.appendNode({1, kTQStateNodeLeaf, static_cast<std::uint32_t>(i)});
    }
    std::vector<std::u16string> strings;
};

TQUnicharStateTable compiled(std::vector<std::u16string> strings) {
    TQUnicharStateTable table;
    // The client is a temporary that is gone after this statement, so the returned table can't
    // depend on it.
    EXPECT_TRUE(table.compile(Strings(std::move(strings))));
    return table;
}

TEST(UnicharStateTable, CompilesASortedListIntoATrie) {
    // The leaves carry 0 for "ab", 1 for "abc" and 2 for "b".
    const TQUnicharStateTable table = compiled({u"ab", u"abc", u"b"});
    const auto nodes = table.stateTable();
    ASSERT_GE(nodes.size(), 3u);
    // The root: two edges, a and b.
    EXPECT_EQ(nodes[0].type, kTQStateNodeBranch);
    EXPECT_EQ(nodes[0].keyOrCount, 2);
    EXPECT_EQ(nodes[1].keyOrCount, u'a');
    EXPECT_EQ(nodes[2].keyOrCount, u'b');
    // After "a", then "b": a branch whose alternative is the leaf of "ab" and whose one edge is c.
    const TQStateNode& afterA = nodes[nodes[1].nextOrData];
    ASSERT_EQ(afterA.type, kTQStateNodeBranch);
    // A branch is followed by its edges, so + 1 steps from its head to the first edge. The path is
    // edge a, the branch it leads to, that branch's edge b, and the node behind b.
    const TQStateNode& afterAB = nodes[nodes[nodes[1].nextOrData + 1].nextOrData];
    ASSERT_EQ(afterAB.type, kTQStateNodeBranch);
    EXPECT_EQ(afterAB.keyOrCount, 1);
    // The alternative is where a lookup ends up when no edge fits the next unit or the string is
    // over.
    const std::uint32_t abLeaf = afterAB.nextOrData;
    EXPECT_EQ(nodes[abLeaf].type, kTQStateNodeLeaf);
    EXPECT_EQ(nodes[abLeaf].nextOrData, 0u);
    EXPECT_EQ(nodes[nodes[1].nextOrData + 1].keyOrCount, u'b');

    // This lookup wants the whole string: "a" is just a prefix of stored strings and gives 0,
    // which can mean "none" because node 0 is the root.
    EXPECT_EQ(table.stateForStringLength(u"ab", 2), abLeaf);
    EXPECT_EQ(table.stateForStringLength(u"a", 1), 0u);
    // This one takes the longest stored prefix: "abx" fails at x and falls back to "ab", while
    // "abcd" gets as far as "abc".
    EXPECT_EQ(table.nodeForString(u"abx"), abLeaf);
    EXPECT_EQ(nodes[table.nodeForString(u"abcd")].nextOrData, 1u);
    EXPECT_EQ(nodes[table.nodeForString(u"b")].nextOrData, 2u);
    EXPECT_EQ(table.nodeForString(u"x"), kTQNoStateNode);
    EXPECT_TRUE(TQStateTableValidate(nodes, 8, nullptr));
    // Compares just the start, since the targets of the edges depend on how the nodes are laid
    // out.
    EXPECT_TRUE(table.stringDescription().startsWith(QStringLiteral("\n0: 0x0002 SWITCH 0\n1: 0x0061 SWITCH ")));
    EXPECT_EQ(TQUnicharStateTable().stringDescription(), QStringLiteral("table empty or not complied"));
}

// The byte form is a 16-bit mark, a 16-bit version and then the nodes. The mark tells a loader
// whether the units have to be swapped.
TEST(UnicharStateTable, ByteFormLoadsInEitherByteOrder) {
    const TQUnicharStateTable table = compiled({u"ab", u"abc", u"b", u"xyz"});
    const QByteArray native = table.dataRepresentation();
    std::uint16_t head[2];
    std::memcpy(head, native.constData(), 4);
    EXPECT_EQ(head[0], 0xFEFF);
    EXPECT_EQ(head[1], 1);

    QByteArray flipped = native;
    // Asking for writable data detaches the copy, so native keeps its byte order for the
    // comparison.
    auto* h = reinterpret_cast<std::uint16_t*>(flipped.data());
    h[0] = qbswap(h[0]);
    h[1] = qbswap(h[1]);
    // Handles the nodes alone, which start after the 4 header bytes; the header was swapped by
    // hand above.
    UnicharStateTableFlipEndianess(reinterpret_cast<TQStateNode*>(flipped.data() + 4), table.stateTableSize());
    for (const QByteArray& data : {native, flipped}) {
        TQUnicharStateTable back;
        QString reason;
        ASSERT_TRUE(back.loadDataRepresentation(data, 8, &reason)) << reason.toStdString();
        ASSERT_EQ(back.stateTableSize(), table.stateTableSize());
        // Both forms must end up as the same nodes in memory, so swapped input is converted on
        // loading.
        EXPECT_EQ(std::memcmp(back.stateTable().data(), table.stateTable().data(), native.size() - 4), 0);
    }
}

TEST(UnicharStateTable, RefusesBrokenTablesFromFiles) {
    using N = TQStateNode;
    struct Case {
        const char* name;
        std::vector<N> nodes;
    };
    // A node is written as key or count, type, next or data. In the first table edge 'a' leads to
    // node 9 of a table of two; in the jump cycle nodes 2 and 3 lead to each other, so following
    // them would not end.
    const Case cases[] = {
        {"edge out of the table", {{1, 0, 0}, {'a', 0, 9}}},
        {"edges past the table", {{3, 0, 0}, {'a', 0, 0}}},
        {"unsorted edges", {{2, 0, 0}, {'b', 0, 3}, {'a', 0, 3}, {0, 2, 0}}},
        {"edge of unit 0", {{1, 0, 0}, {0, 0, 2}, {0, 2, 0}}},
        {"leaf past the table", {{1, 0, 0}, {'a', 0, 2}, {9, 2, 0}}},
        {"jump cycle", {{1, 0, 0}, {'a', 0, 2}, {0, 1, 3}, {0, 1, 2}}},
        {"alternative no leaf", {{1, 0, 2}, {'a', 0, 2}, {1, 0, 0}, {'b', 0, 0}}},
        {"unknown type", {{0, 7, 0}}},
    };
    for (const Case& c : cases) {
        QString reason;
        EXPECT_FALSE(TQStateTableValidate(c.nodes, 8, &reason)) << c.name;
        EXPECT_FALSE(reason.isEmpty()) << c.name;
    }
    TQUnicharStateTable table;
    // This array and the next carry the same node and differ in the header: here the version is 2,
    // there the mark is wrong.
    const std::uint16_t badVersion[6] = {0xFEFF, 2, 0, 2, 0, 0};
    EXPECT_FALSE(table.loadDataRepresentation(QByteArray(reinterpret_cast<const char*>(badVersion), 12), 8, nullptr));
    const std::uint16_t noMark[6] = {0x1234, 1, 0, 2, 0, 0};
    EXPECT_FALSE(table.loadDataRepresentation(QByteArray(reinterpret_cast<const char*>(noMark), 12), 8, nullptr));
    // Five bytes hold the header and a part of a node.
    EXPECT_FALSE(table.loadDataRepresentation(QByteArray("\xFF\xFE\x01\x00\x01", 5), 8, nullptr));
    // None of the refused loads leaves nodes behind.
    EXPECT_EQ(table.stateTableSize(), 0u);
}

TEST(UnicharStateTable, ALookupNeverPassesItsStack) {
    // 300 branches in a row, each with an alternative: the 257th push would overflow.
    std::vector<TQStateNode> nodes;
    // Pair i has its branch at 2i and its edge at 2i + 1, so 300 pairs fill 0 to 599 and the last
    // edge leads to 600.
    const std::uint32_t leaf = 600;
    for (std::uint32_t i = 0; i < 300; ++i) {
        nodes.push_back({1, kTQStateNodeBranch, leaf});
        nodes.push_back({'a', kTQStateNodeBranch, 2 * (i + 1)});
    }
    nodes.push_back({0, kTQStateNodeLeaf, 0});
    // The table is valid in itself, so the limit has to be kept by the lookup.
    ASSERT_TRUE(TQStateTableValidate(nodes, 8, nullptr));
    const std::u16string many(300, u'a');
    EXPECT_EQ(TQStateTableNodeForString(nodes, many.data(), many.size()).leaf, kTQNoStateNode);
    // 200 units fit on the stack and end at branch 400, whose alternative is the leaf.
    const std::u16string few(200, u'a');
    EXPECT_EQ(TQStateTableNodeForString(nodes, few.data(), few.size()).leaf, leaf);
}

TEST(ExceptionTableCompiler, ParsesSortsAndPacksHyphenatedWords) {
    std::vector<std::uint8_t> positions;
    EXPECT_EQ(copyExceptionString(QStringLiteral("hy-phen-ation"), &positions), u"hyphenation");
    // Positions count letters without the hyphens: 2 after "hy" and 6 after "hyphen".
    EXPECT_EQ(positions, (std::vector<std::uint8_t>{2, 6}));
    // A string sorts before a longer one that it begins.
    EXPECT_EQ(compareExceptions(u"ab", u"abc"), -1);
    EXPECT_EQ(compareExceptions(u"b", u"abc"), 1);
    EXPECT_EQ(compareExceptions(u"ab", u"ab"), 0);

    TQExceptionTableCompiler compiler;
    // 255 is the longest word kept, and its positions still fit the one-byte entries.
    compiler.setStrings({QString(256, u'a'), QString(255, u'b'), QStringLiteral("x"), QStringLiteral("ta-ble"),
                         QStringLiteral("a-b-c-d-e-f")});
    ASSERT_EQ(compiler.exceptions().size(), 3u);  // 256 units and 1 unit are left out
    const auto table = compiler.compile();
    ASSERT_TRUE(table);
    const std::uint32_t leaf = table->stateForStringLength(u"abcdef", 6);
    ASSERT_NE(leaf, 0u);
    EXPECT_EQ(TQStateTableLeafValues(table->stateTable(), leaf, 8), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(TQStateTableValidate(table->stateTable(), kTQExceptionPositionsPerRecord, nullptr));

    // Of two equal exceptions both are compiled; of three or more only the last of a run stays.
    compiler.setStrings({QStringLiteral("ab-c"), QStringLiteral("ab-c")});
    // Two strings in all, so the duplicate stays in the list and the compile has to cope with it.
    EXPECT_EQ(compiler.exceptions().size(), 2u);
    ASSERT_TRUE(compiler.compile());
    EXPECT_NE(compiler.compile()->stateForStringLength(u"abc", 3), 0u);
    compiler.setStrings({QStringLiteral("a-bc"), QStringLiteral("ab-c"), QStringLiteral("xy")});
    // Three strings in all, two with the letters "abc": the later "ab-c" is kept, with its break
    // at 2, and "xy" is the second entry.
    EXPECT_EQ(compiler.exceptions().size(), 2u);
    EXPECT_EQ(compiler.exceptions()[0].breakpoints(), (std::vector<std::uint8_t>{2}));
    compiler.setStrings({});
    // No strings give no table rather than an empty one.
    EXPECT_FALSE(compiler.compile());
}

}  // namespace

}  // namespace kavrit
