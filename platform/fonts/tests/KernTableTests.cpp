/*
 * Builds small 'kern' tables in memory, parses each into a TQKern and checks the kerning found for
 * glyph pairs. Both the older and the newer layout are covered, along with absent and damaged
 * data. KernHolder ties a parsed table to a scope, so it is disposed even when an ASSERT_ leaves
 * the test early.
 */
#include "platform/fonts/TQKernTable.h"

#include "platform/fonts/tests/TestFontBuilder.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace fonttest;

struct KernHolder {
    explicit KernHolder(const Bytes& b) : kern(TQKern_New(b.data(), b.size())) {}
    ~KernHolder() { TQKern_Dispose(kern); }
    TQKern* kern;
};

TEST(KernTable, OlderLayoutWithCoverage8000AndDescendingPairs) {
    const Bytes table = kernOldTable({kernOldSubtable(0x8000, {{9, 8, -30}, {5, 7, -20}, {3, 4, -10}, {1, 2, 5}})});
    KernHolder k(table);
    ASSERT_TRUE(TQKern_Valid(k.kern));
    EXPECT_FALSE(k.kern->newLayout);
    ASSERT_EQ(k.kern->subtables.size(), 1u);
    // The raw 0x8000 has bit 0 clear but is expected to be stored as 1, the horizontal value;
    // otherwise the lookups below would find nothing.
    EXPECT_EQ(k.kern->subtables[0].coverage, 1);
    EXPECT_EQ(TQKern_Kern(k.kern, 9, 8), -30);
    EXPECT_EQ(TQKern_Kern(k.kern, 5, 7), -20);
    EXPECT_EQ(TQKern_Kern(k.kern, 3, 4), -10);
    EXPECT_EQ(TQKern_Kern(k.kern, 1, 2), 5);
    // Pairs are ordered: (1, 2) is in the table, (2, 1) is not.
    EXPECT_EQ(TQKern_Kern(k.kern, 2, 1), 0);
}

TEST(KernTable, QualifyingSubtablesAddUp) {
    const Bytes table = kernOldTable({kernOldSubtable(1, {{1, 2, -10}}), kernOldSubtable(1, {{1, 2, -15}}),
                                      // Vertical (bit 0 clear) and format 2 subtables do not count.
                                      kernOldSubtable(0, {{1, 2, -100}}), kernOldSubtable(0x0201, {{1, 2, -100}})});
    KernHolder k(table);
    EXPECT_EQ(TQKern_Kern(k.kern, 1, 2), -25);
    // The sum wraps to 16 bits.
    const Bytes big = kernOldTable({kernOldSubtable(1, {{1, 2, 30000}}), kernOldSubtable(1, {{1, 2, 30000}})});
    KernHolder w(big);
    // 30000 + 30000 = 60000, and 60000 - 65536 = -5536.
    EXPECT_EQ(TQKern_Kern(w.kern, 1, 2), std::int16_t(-5536));
}

TEST(KernTable, NewerLayout) {
    KernHolder format0(kernNewTable(0, {{4, 3, -40}, {1, 2, -7}}));
    EXPECT_TRUE(format0.kern->newLayout);
    EXPECT_EQ(TQKern_Kern(format0.kern, 1, 2), -7);
    EXPECT_EQ(TQKern_Kern(format0.kern, 4, 3), -40);
    KernHolder format2(kernNewTable(2, {{1, 2, -7}}));
    EXPECT_TRUE(TQKern_Valid(format2.kern));
    // A format 2 subtable leaves the table valid but adds no kerning.
    EXPECT_EQ(TQKern_Kern(format2.kern, 1, 2), 0);
}

TEST(KernTable, MissingAndCutTables) {
    TQKern* none = TQKern_New(nullptr, 0);
    EXPECT_FALSE(TQKern_Valid(none));
    EXPECT_EQ(TQKern_Kern(none, 1, 2), 0);
    TQKern_Dispose(none);
    TQKern_Dispose(nullptr);
    EXPECT_EQ(TQKern_Kern(nullptr, 1, 2), 0);
    // Pairs cut off by the end of the table are not read; the ones before them are.
    Bytes table = kernOldTable({kernOldSubtable(1, {{1, 2, -10}, {3, 4, -20}})});
    // A pair takes six bytes, so this cuts the last one in half.
    table.resize(table.size() - 3);
    KernHolder k(table);
    EXPECT_EQ(TQKern_Kern(k.kern, 1, 2), -10);
    EXPECT_EQ(TQKern_Kern(k.kern, 3, 4), 0);
    // A newer-layout subtable longer than its table is dropped.
    Bytes longer = kernNewTable(0, {{1, 2, -7}});
    // Low byte of the 32-bit subtable length that follows the 8-byte header; the length now claims
    // at least 255 bytes.
    longer[8 + 3] = 0xFF;
    KernHolder l(longer);
    EXPECT_EQ(TQKern_Kern(l.kern, 1, 2), 0);
}

}  // namespace
}  // namespace kavrit
