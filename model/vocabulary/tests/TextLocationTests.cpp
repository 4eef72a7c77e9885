/*
 * Covers the functions that build, take apart, move, order and describe text locations, and the
 * adjustment of stored ranges after an edit. A location is a root offset that may lead into a
 * table cell and then into an inline, and the innermost of these offsets, the fine offset, is the
 * one that stepping and range lengths work on. Most tests run a table of cases and compare results
 * with sameFields, which looks at every field, while TQTextLocationsEqual skips those without
 * meaning for the type. The adjustment tests use a fixture that gives them a log file of their
 * own.
 */
#include "model/vocabulary/TQTextLocation.h"

#include "base/Log.h"
#include "platform/foundation/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include "model/vocabulary/tests/TextLocationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace kavrit {

namespace {

using T = TQInlineLocationType;

using textlocationtest::inCell;
using textlocationtest::inlineAt;

// The cast makes it possible to build locations with type numbers outside the known ones, such as
// 16 and -1, to see how the functions treat them.
TQTextLocation withType(TQTextLocation l, std::int32_t type) {
    l.inlineLocationType = static_cast<T>(type);
    return l;
}

// Field-by-field identity, stricter than TQTextLocationsEqual.
::testing::AssertionResult sameFields(const TQTextLocation& a, const TQTextLocation& b) {
    // Fields that mean nothing for the type are compared as well, so a function that leaves a
    // stale value behind in one of them is caught here.
    const bool same = a.rootOffset == b.rootOffset && a.inTableCell == b.inTableCell &&
                      a.locationInTableCell.cellIndex == b.locationInTableCell.cellIndex &&
                      a.locationInTableCell.offsetInsideCell == b.locationInTableCell.offsetInsideCell &&
                      a.inlineLocationType == b.inlineLocationType && a.annotationID == b.annotationID &&
                      a.offsetInsideInline == b.offsetInsideInline;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(TQTextLocationDescription(a)) << " vs "
                                         << qPrintable(TQTextLocationDescription(b)) << " (annotation "
                                         << a.annotationID << "/" << b.annotationID << ")";
}

::testing::AssertionResult sameRange(const TQTextLocationRange& a, const TQTextLocationRange& b) {
    // The lengths come first, so that a mismatch is reported as two numbers instead of two
    // descriptions that may look the same.
    if (a.length != b.length) return ::testing::AssertionFailure() << "length " << a.length << " vs " << b.length;
    return sameFields(a.location, b.location);
}

TEST(TextLocation, MakersFillOnlyTheirFields) {
    TQTextLocation cell;
    // Filled by hand on a default location, so that a field the maker should leave alone is
    // compared with its default.
    cell.rootOffset = 4;
    cell.inTableCell = true;
    cell.locationInTableCell = {2, 7};
    EXPECT_TRUE(sameFields(TQTextLocationMakeTableCell(4, 2, 7), cell));
    // A table inline keeps its cell index in the offset inside the inline. With 4 and 2 it is a
    // Table inline at root offset 4 with inner offset 2, and inTableCell stays false.
    EXPECT_TRUE(sameFields(TQTextLocationMakeTableInline(4, 2), inlineAt(4, T::Table, 2)));
    EXPECT_TRUE(sameFields(TQTextLocationMakeAutotitle(4, 9), inlineAt(4, T::Autotitle, 9)));
    EXPECT_TRUE(sameFields(TQTextLocationMakeWrappableInline(4), inlineAt(4, T::WrappableInline, 0)));
    EXPECT_TRUE(sameFields(TQTextLocationMakeInlineElement(4), inlineAt(4, T::InlineElement, 0)));

    const TQTextLocationRange empty = TQTextLocationRangeMakeEmpty();
    // The empty range sits at kNotFound and not at 0, because 0 is a real place in the text, as
    // the last check of this group shows.
    EXPECT_TRUE(sameFields(empty.location, TQTextLocationMakePlain(kNotFound)));
    EXPECT_TRUE(TQTextLocationNotFound(empty.location));
    EXPECT_EQ(empty.length, 0u);
    EXPECT_FALSE(TQTextLocationNotFound(TQTextLocationMakePlain(0)));

    EXPECT_TRUE(sameRange(TQTextLocationRangeMakeFromNSRange(MakeRange(3, 4)),
                          TQTextLocationRangeMake(4, TQTextLocationMakePlain(3))));
    // The start of the given range goes into the innermost offset. Here the 5 replaces the 1
    // inside the hyperlink, the length becomes 2, and the table at 8, cell 1 and offset 3 stay as
    // they were.
    const TQTextLocationRange fine =
        TQTextLocationRangeMakeBySettingFineRange(MakeRange(5, 2), inCell(inlineAt(0, T::Hyperlink, 1), 8, 1, 3));
    EXPECT_TRUE(sameRange(fine, TQTextLocationRangeMake(2, inCell(inlineAt(0, T::Hyperlink, 5), 8, 1, 3))));

    TQCharacterEdge characterEdge;
    characterEdge.fOffset = 6;
    characterEdge.fLeadingEdge = true;
    const TQTextLocationEdge edge = TQTextLocationEdgeMakeFromCharacterEdge(characterEdge);
    EXPECT_TRUE(sameFields(edge.location, TQTextLocationMakePlain(6)));
    EXPECT_TRUE(edge.leadingEdge);
    // Going back to a character edge keeps only the fine offset. The 11 is the offset inside the
    // cell, and the table and cell index are lost.
    const TQCharacterEdge back =
        TQTextLocationEdgeGetCharacterEdge(TQTextLocationEdgeMake(TQTextLocationMakeTableCell(2, 0, 11), false));
    EXPECT_EQ(back.fOffset, 11u);
    EXPECT_FALSE(back.fLeadingEdge);
}

TEST(TextLocation, FineAndEnclosingOffsets) {
    struct Case {
        TQTextLocation l;
        std::uint64_t fine;
    };
    // The fine offset belongs to the innermost part. A text box inside a cell gives 2, its own
    // inner offset, and not the 5 at which it stands in the cell. The two unknown types give
    // kNotFound, although their inner offset is set to 1.
    const Case cases[] = {
        {TQTextLocationMakePlain(12), 12},
        {TQTextLocationMakeTableCell(3, 1, 5), 5},
        {inlineAt(12, T::Hyperlink, 4), 4},
        {inCell(inlineAt(0, T::TextBox, 2), 3, 1, 5), 2},
        {inlineAt(12, T::Date, 1), 1},
        {withType(inlineAt(12, T::Plain, 1), 16), kNotFound},
        {withType(inlineAt(12, T::Plain, 1), -1), kNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(TQTextLocationDescription(c.l)));
        EXPECT_EQ(TQTextLocationGetFineOffset(c.l), c.fine);
        // The plain range starts at the fine offset and takes over the length unchanged, even when
        // the offset is kNotFound.
        EXPECT_EQ(TQTextLocationRangeGetRange(TQTextLocationRangeMake(3, c.l)), MakeRange(c.fine, 3));
    }
    const TQTextLocation cellInline = inCell(inlineAt(0, T::Citation, 2), 3, 1, 5);
    // The inline offset is where the inline's character stands in the text around it. That is
    // offset 5 within the cell here, and the root offset 9 for the inline outside a table in the
    // next check.
    EXPECT_EQ(TQTextLocationInlineOffset(cellInline), 5u);
    EXPECT_EQ(TQTextLocationGetInlineOffset(inlineAt(9, T::Citation, 2)), 9u);
    EXPECT_EQ(TQTextLocationGetCellIndex(TQTextLocationMakeTableCell(3, 4, 0)), 4u);
    // For a table inline the cell index is read from the offset inside the inline, for a location
    // in a cell from the cell part. Both forms are accepted.
    EXPECT_EQ(TQTextLocationGetCellIndex(TQTextLocationMakeTableInline(3, 6)), 6u);
    EXPECT_EQ(TQTextLocationGetTableOffset(TQTextLocationMakeTableInline(3, 6)), 3u);
    EXPECT_EQ(TQTextLocationGetAutotitleOffset(TQTextLocationMakeAutotitle(8, 1)), 8u);
    // Only the root offset is looked at, so the 100 inside the cell plays no part. The range
    // covers 3 and 4, which puts 5 just outside.
    EXPECT_TRUE(TQTextLocationInRootRange(MakeRange(3, 2), TQTextLocationMakeTableCell(4, 0, 100)));
    EXPECT_FALSE(TQTextLocationInRootRange(MakeRange(3, 2), TQTextLocationMakePlain(5)));
}

TEST(TextLocation, MisuseRaisesWithTheFunctionsText) {
    using F = std::function<void()>;
    // One location of each basic kind. Every case below passes a kind that the function does not
    // accept.
    const TQTextLocation plain = TQTextLocationMakePlain(3);
    const TQTextLocation link = inlineAt(3, T::Hyperlink, 1);
    const TQTextLocation cell = TQTextLocationMakeTableCell(3, 0, 1);
    struct Case {
        F call;
        const char* text;
    };
    // The texts are compared whole, so changing a message in the code means changing it here too.
    // Several of them carry a name other than that of the function called.
    // TQTextLocationStepOutOfInline, for instance, raises with the text of
    // TQTextLocationInlineLoation.
    const Case cases[] = {
        {[&] { TQTextLocationMakeByChangingInlineOffset(1, plain); },
         "TQTextLocationMakeByChangingInlineOffset: location is not an inline"},
        {[&] { TQTextLocationMakeByEnclosingInInline(T::Autotitle, cell); }, "non plain locations not supported"},
        {[&] { TQTextLocationMakeByEnclosingInInline(T::Autotitle, link); }, "non plain locations not supported"},
        {[&] { TQTextLocationMakeByChangingTableOffset(1, link); },
         "TQTextLocationMakeByChangingTableOffset: not a table location"},
        {[&] { TQTextLocationMakeByMakingInline(T::Citation, 0, link); },
         "TQTextLocationMakeByMakingInline: tried to make inline from inline"},
        {[&] { TQTextLocationMakeByMakingAnnotation(1, 0, link); },
         "TQTextLocationMakeByMakingAnnotation: tried to make inline from inline"},
        {[&] { TQTextLocationMakeByPackingInTableCell(1, 0, cell); },
         "TQTextLocationMakeByPackingInTableCell: tried to make table from table"},
        {[&] { TQTextLocationGetTableCellLocation(link); }, "TQTextLocationGetTableCellLocation: not a table location"},
        {[&] { TQTextLocationInlineOffset(cell); }, "TQTextLocationInlineOffset: not an inline location"},
        {[&] { TQTextLocationGetLocationInTable(plain); }, "TQTextLocationGetLocationInsideCell: not a table location"},
        {[&] { TQTextLocationInlineLoation(cell); }, "TQTextLocationInlineLoation: not inline location"},
        {[&] { TQTextLocationStepOutOfInline(plain); }, "TQTextLocationInlineLoation: not inline location"},
        {[&] { TQTextLocationTableLocation(TQTextLocationMakeTableInline(3, 0)); },
         "TQTextLocationTableLocation: not a table location"},
        {[&] { TQTextLocationGetAutotitleOffset(link); }, "TQTextLocationGetAutotitleOffset: bad location type"},
        {[&] { TQTextLocationGetTableOffset(link); }, "TQTextLocationGetTableOffset: not a table location"},
        {[&] { TQTextLocationGetCellIndex(link); },
         "tqindex_t TQTextLocationGetCellIndex(TQTextLocation): not a table location"},
        {[&] { TQTextLocationGetInlineOffset(plain); }, "TQTextLocationGetTextInlineOffset: not an inline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            c.call();
            // Reached only when the call returned normally. It records the failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), kInternalInconsistencyException);
            EXPECT_EQ(e.reason(), QString::fromLatin1(c.text));
        }
    }
}

TEST(TextLocation, ChangedCopies) {
    const TQTextLocation cell = TQTextLocationMakeTableCell(10, 2, 4);
    const TQTextLocation linkInCell = inCell(inlineAt(0, T::Hyperlink, 3), 10, 2, 4);

    // In a plain cell location the fine offset is the one inside the cell, so 4 becomes 7. In the
    // next check the hyperlink is the innermost part, so its 3 changes and the 4 stays.
    EXPECT_TRUE(sameFields(TQTextLocationMakeByChangingFineOffset(7, cell), TQTextLocationMakeTableCell(10, 2, 7)));
    EXPECT_TRUE(sameFields(TQTextLocationMakeByChangingFineOffset(7, linkInCell),
                           inCell(inlineAt(0, T::Hyperlink, 7), 10, 2, 4)));
    EXPECT_TRUE(
        sameFields(TQTextLocationMakeByChangingFineOffset(7, TQTextLocationMakePlain(1)), TQTextLocationMakePlain(7)));
    // The enclosing offset is the root offset, even for an inline in a cell. The table moves from
    // 10 to 7 and all that lies inside it is kept.
    EXPECT_TRUE(sameFields(TQTextLocationMakeByOffsettingEnclosingOffset(-3, linkInCell),
                           inCell(inlineAt(0, T::Hyperlink, 3), 7, 2, 4)));
    // Changing the inline offset moves the inline's character within its own text. In a cell that
    // is the offset inside the cell, from 4 to 6, and outside a table it is the root offset, from
    // 1 to 6.
    EXPECT_TRUE(sameFields(TQTextLocationMakeByChangingInlineOffset(6, linkInCell),
                           inCell(inlineAt(0, T::Hyperlink, 3), 10, 2, 6)));
    EXPECT_TRUE(sameFields(TQTextLocationMakeByChangingInlineOffset(6, inlineAt(1, T::Citation, 3)),
                           inlineAt(6, T::Citation, 3)));
    EXPECT_TRUE(sameFields(TQTextLocationMakeByChangingTableOffset(12, TQTextLocationMakeTableInline(10, 1)),
                           TQTextLocationMakeTableInline(12, 1)));
    // The new inline takes the place the location already had. The cell part stays at cell 2,
    // offset 4, and the inner offset 5 is added to it.
    EXPECT_TRUE(sameFields(TQTextLocationMakeByMakingInline(T::Citation, 5, cell),
                           inCell(inlineAt(0, T::Citation, 5), 10, 2, 4)));
    // The identifier comes first and the inner offset second. Both are plain numbers, so swapping
    // them would still compile.
    EXPECT_TRUE(sameFields(TQTextLocationMakeByMakingAnnotation(77, 5, TQTextLocationMakePlain(3)),
                           inlineAt(3, T::Annotation, 5, 77)));

    // Building a location from the inside out and taking it apart again.
    const TQTextLocation inText = TQTextLocationMakePlain(3);
    // Enclosing turns the offset 3 into the inner offset and leaves the root offset at 0, because
    // the function is not told where the text box stands. The caller has to fill that in, as is
    // done below.
    TQTextLocation built = TQTextLocationMakeByEnclosingInInline(T::TextBox, inText);
    EXPECT_TRUE(sameFields(built, inlineAt(0, T::TextBox, 3)));
    built.rootOffset = 4;
    // Packing moves the root offset 4 into the cell as the offset there and puts the table's
    // offset 10 in its place, so the text box ends up in cell 2 at offset 4.
    built = TQTextLocationMakeByPackingInTableCell(10, 2, built);
    EXPECT_TRUE(sameFields(built, inCell(inlineAt(0, T::TextBox, 3), 10, 2, 4)));
    // Unpacking is the reverse. The offset inside the cell becomes the root offset again and the
    // cell part is cleared. A location outside a table comes back unchanged.
    const TQTextLocation unpacked = TQTextLocationMakeByUnpackingTableCell(built);
    EXPECT_TRUE(sameFields(unpacked, inlineAt(4, T::TextBox, 3)));
    EXPECT_TRUE(sameFields(TQTextLocationMakeByUnpackingTableCell(unpacked), unpacked));

    // Stepping out drops the inline type and the inner offset and leaves the place of the inline's
    // character, here still inside the cell.
    EXPECT_TRUE(sameFields(TQTextLocationStepOutOfInline(built), TQTextLocationMakeTableCell(10, 2, 4)));
    // The annotation identifier 9 must be cleared too, or sameFields would tell the result from a
    // plain location.
    EXPECT_TRUE(sameFields(TQTextLocationInlineLoation(inlineAt(5, T::Annotation, 2, 9)), TQTextLocationMakePlain(5)));
    // The location of the table keeps nothing but the root offset, so both the cell and the inline
    // inside it are gone.
    EXPECT_TRUE(sameFields(TQTextLocationTableLocation(built), TQTextLocationMakePlain(10)));
}

TEST(TextLocation, SteppingMovesOnlyTheFineOffsetAndStopsAtZero) {
    struct Case {
        TQTextLocation l;
        std::int64_t delta;
        TQTextLocation expected;
    };
    // A step back past the beginning stops at 0 and does not leave the hyperlink or cell. Offsets
    // are unsigned, so 3 minus 5 would otherwise wrap to a huge number. INT64_MIN has a case of
    // its own because it has no positive counterpart in the same type, so the step cannot be
    // handled by simply negating it.
    const Case cases[] = {
        {TQTextLocationMakePlain(3), -5, TQTextLocationMakePlain(0)},
        {TQTextLocationMakePlain(3), -3, TQTextLocationMakePlain(0)},
        {TQTextLocationMakePlain(3), 4, TQTextLocationMakePlain(7)},
        {inlineAt(20, T::Hyperlink, 3), -5, inlineAt(20, T::Hyperlink, 0)},
        {TQTextLocationMakeTableCell(10, 1, 2), 3, TQTextLocationMakeTableCell(10, 1, 5)},
        {inCell(inlineAt(0, T::Autotitle, 1), 10, 1, 2), -1, inCell(inlineAt(0, T::Autotitle, 0), 10, 1, 2)},
        {TQTextLocationMakePlain(3), INT64_MIN, TQTextLocationMakePlain(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(TQTextLocationDescription(c.l)));
        EXPECT_TRUE(sameFields(TQTextLocationStepCharacters(c.delta, c.l), c.expected));
    }
    const TQTextLocation link = inlineAt(20, T::Hyperlink, 3);
    EXPECT_TRUE(sameFields(TQTextLocationStepOneCharacter(link), inlineAt(20, T::Hyperlink, 4)));
    // The location after a range is its start moved by the length within the same text, here from
    // 3 to 8 inside the hyperlink.
    EXPECT_TRUE(sameFields(TQTextLocationRangeGetLocationAfter(TQTextLocationRangeMake(5, link)),
                           inlineAt(20, T::Hyperlink, 8)));
    EXPECT_TRUE(sameFields(TQTextLocationRangeMax(TQTextLocationRangeMake(5, TQTextLocationMakeTableCell(1, 0, 2))),
                           TQTextLocationMakeTableCell(1, 0, 7)));
}

TEST(TextLocation, EdgeRealLocation) {
    const TQTextLocation link5 = inlineAt(20, T::Hyperlink, 5);
    const TQTextLocation link0 = inlineAt(20, T::Hyperlink, 0);
    EXPECT_TRUE(sameFields(TQTextLocationEdgeGetRealLocation(TQTextLocationEdgeMake(link5, true)), link5));
    // A trailing edge at 5 belongs to the character before it, so the real location is 4. At 0
    // there is no such character in the hyperlink, and the location stays as it is.
    EXPECT_TRUE(sameFields(TQTextLocationEdgeGetRealLocation(TQTextLocationEdgeMake(link5, false)),
                           inlineAt(20, T::Hyperlink, 4)));
    EXPECT_TRUE(sameFields(TQTextLocationEdgeGetRealLocation(TQTextLocationEdgeMake(link0, false)), link0));
}

TEST(TextLocation, BackwardsFormIsUndoneExactly) {
    struct Case {
        TQTextLocation l;
        TQTextLocation backwards;
    };
    // In the backwards form the offsets of enclosing characters and the cell index are one higher,
    // while the fine offset is kept. The hyperlink in a cell shows all of it: root 5 becomes 6,
    // cell 0 becomes 1 and offset 3 in the cell becomes 4, but the inner 2 stays. Plain locations
    // and annotations do not change.
    const Case cases[] = {
        {TQTextLocationMakePlain(5), TQTextLocationMakePlain(5)},
        {inlineAt(5, T::Annotation, 2, 3), inlineAt(5, T::Annotation, 2, 3)},
        {inlineAt(5, T::Autotitle, 2), inlineAt(6, T::Autotitle, 2)},
        {TQTextLocationMakeTableCell(5, 0, 3), TQTextLocationMakeTableCell(6, 1, 3)},
        {inCell(inlineAt(0, T::Hyperlink, 2), 5, 0, 3), inCell(inlineAt(0, T::Hyperlink, 2), 6, 1, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(TQTextLocationDescription(c.l)));
        // Both directions are checked against the same pair, so a change to one function that is
        // not matched in the other fails here.
        EXPECT_TRUE(sameFields(TQTextLocationAdaptToBackwards(c.l), c.backwards));
        EXPECT_TRUE(sameFields(TQTextLocationAdaptFromBackwards(c.backwards), c.l));
    }
    // For a range the start is converted and the length 4 is left alone.
    EXPECT_TRUE(sameRange(
        TQTextLocationRangeAdaptFromBackwards(TQTextLocationRangeMake(4, TQTextLocationMakeTableCell(6, 1, 3))),
        TQTextLocationRangeMake(4, TQTextLocationMakeTableCell(5, 0, 3))));
}

TEST(TextLocation, EqualityLooksOnlyAtMeaningfulFields) {
    TQTextLocation plainWithJunk = TQTextLocationMakePlain(5);
    // For a plain location the inner offset, the annotation identifier and the cell part carry no
    // meaning, so values left in them must not make two locations unequal.
    plainWithJunk.offsetInsideInline = 9;
    plainWithJunk.annotationID = 9;
    plainWithJunk.locationInTableCell = {9, 9};
    EXPECT_TRUE(TQTextLocationsEqual(plainWithJunk, TQTextLocationMakePlain(5)));

    TQTextLocation linkWithJunk = inlineAt(5, T::Hyperlink, 2);
    // The identifier counts for annotations and not for a hyperlink, so this stray 9 is ignored.
    linkWithJunk.annotationID = 9;
    EXPECT_TRUE(TQTextLocationsEqual(linkWithJunk, inlineAt(5, T::Hyperlink, 2)));
    EXPECT_FALSE(TQTextLocationsEqual(inlineAt(5, T::Hyperlink, 2), inlineAt(5, T::Hyperlink, 3)));
    EXPECT_FALSE(TQTextLocationsEqual(TQTextLocationMakeTableCell(5, 0, 2), TQTextLocationMakeTableCell(5, 1, 2)));
    EXPECT_FALSE(TQTextLocationsEqual(inlineAt(5, T::Hyperlink, 2), inlineAt(5, T::Citation, 2)));

    EXPECT_TRUE(TQTextLocationRangesEqual(TQTextLocationRangeMake(3, plainWithJunk),
                                          TQTextLocationRangeMake(3, TQTextLocationMakePlain(5))));
    EXPECT_FALSE(TQTextLocationRangesEqual(TQTextLocationRangeMake(3, plainWithJunk),
                                           TQTextLocationRangeMake(4, TQTextLocationMakePlain(5))));
    EXPECT_TRUE(TQTableTextLocationsEqual({1, 2}, {1, 2}));
    EXPECT_FALSE(TQTableCellLocationsEqual({1, 2}, {1, 3}));
}

TEST(TextLocation, AnnotationsWithDifferentIdentifiers) {
    const TQTextLocation a = inlineAt(8, T::Annotation, 1, 100);
    const TQTextLocation b = inlineAt(8, T::Annotation, 1, 200);
    EXPECT_FALSE(TQTextLocationsEqual(a, b));
    // Two annotations on the same character are separate texts, so their locations do not fit
    // together, and equal offsets must not make them look like one place.
    EXPECT_FALSE(TQTextLocationsFit(a, b));
    EXPECT_EQ(TQTextLocationsCompare(a, b), -1);
    EXPECT_EQ(TQTextLocationsCompare(b, a), 1);
    // The identifier wins over the inner offset.
    EXPECT_EQ(TQTextLocationsCompare(inlineAt(8, T::Annotation, 5, 100), b), -1);
}

// At root offset 10 the plain location comes first, followed by annotations by identifier,
// hyperlinks by inner offset and the table inline. The cells come after these, ordered by index
// and then by offset in the cell. An inline in a cell sorts directly after the plain location at
// the same offset in that cell.
TEST(TextLocation, OrderAtOneRootOffset) {
    // Sorted as the compare function orders them.
    const std::vector<TQTextLocation> sorted = {
        TQTextLocationMakePlain(9),
        TQTextLocationMakePlain(10),
        inlineAt(10, T::Annotation, 7, 1),
        inlineAt(10, T::Annotation, 0, 2),
        inlineAt(10, T::Hyperlink, 0),
        inlineAt(10, T::Hyperlink, 4),
        TQTextLocationMakeTableInline(10, 3),
        TQTextLocationMakeTableCell(10, 0, 5),
        TQTextLocationMakeTableCell(10, 1, 0),
        inCell(inlineAt(0, T::Hyperlink, 9), 10, 1, 0),
        TQTextLocationMakeTableCell(10, 1, 1),
        TQTextLocationMakePlain(11),
    };
    for (size_t i = 0; i < sorted.size(); ++i) {
        for (size_t j = 0; j < sorted.size(); ++j) {
            // Every entry is compared with every other in both directions and with itself, 144
            // pairs for 12 entries. This also shows that swapping the arguments flips the sign and
            // that the order holds across kinds, which sorting depends on.
            const int expected = i < j ? -1 : (i > j ? 1 : 0);
            EXPECT_EQ(TQTextLocationsCompare(sorted[i], sorted[j]), expected) << i << " vs " << j;
        }
    }
}

TEST(TextLocation, FitAndSameCell) {
    const TQTextLocation cellA = TQTextLocationMakeTableCell(10, 1, 0);
    const TQTextLocation cellA2 = TQTextLocationMakeTableCell(10, 1, 8);
    const TQTextLocation cellB = TQTextLocationMakeTableCell(10, 2, 0);
    // Two locations fit when they lie in the same string, however far apart they are. Plain 1 and
    // 40 do, and so do two offsets in one cell or one citation. Another cell, or a citation on
    // another character, is another string.
    EXPECT_TRUE(TQTextLocationsFit(TQTextLocationMakePlain(1), TQTextLocationMakePlain(40)));
    EXPECT_TRUE(TQTextLocationsFit(cellA, cellA2));
    EXPECT_FALSE(TQTextLocationsFit(cellA, cellB));
    EXPECT_FALSE(TQTextLocationsFit(cellA, TQTextLocationMakePlain(10)));
    EXPECT_TRUE(TQTextLocationsFit(inlineAt(4, T::Citation, 0), inlineAt(4, T::Citation, 9)));
    EXPECT_FALSE(TQTextLocationsFit(inlineAt(4, T::Citation, 0), inlineAt(5, T::Citation, 0)));
    // The inline part is ignored, so a text box in cell 1 of the table at 10 shares the cell with
    // plain text there.
    EXPECT_TRUE(TQTextLocationsInSameCell(cellA, inCell(inlineAt(0, T::TextBox, 1), 10, 1, 3)));
    EXPECT_FALSE(TQTextLocationsInSameCell(cellA, cellB));
    // Two identical locations outside a table are not in the same cell, because there is no cell
    // to share.
    EXPECT_FALSE(TQTextLocationsInSameCell(TQTextLocationMakePlain(10), TQTextLocationMakePlain(10)));
}

TEST(TextLocation, WithinRange) {
    const TQTextLocation link20 = inlineAt(20, T::Hyperlink, 2);
    struct Case {
        TQTextLocation l;
        TQTextLocationRange r;
        bool within;
    };
    // The end of a range is exclusive: the link at 20 is within a plain range of length 30 from 0
    // but not within one of length 20. Against a plain range the link counts as its character, and
    // against a range in its own text its inner offset 2 is used, so a length of 3 holds it and 2
    // does not. In the last case a whole cell lies within the plain range that covers the table's
    // character at 10.
    const Case cases[] = {
        {link20, TQTextLocationRangeMake(30, TQTextLocationMakePlain(0)), true},
        {link20, TQTextLocationRangeMake(20, TQTextLocationMakePlain(0)), false},
        {link20, TQTextLocationRangeMake(5, inlineAt(21, T::Hyperlink, 0)), false},
        {link20, TQTextLocationRangeMake(3, inlineAt(20, T::Hyperlink, 0)), true},
        {link20, TQTextLocationRangeMake(2, inlineAt(20, T::Hyperlink, 0)), false},
        {link20, TQTextLocationRangeMake(3, inlineAt(20, T::Citation, 0)), false},
        {inlineAt(20, T::Annotation, 1, 5), TQTextLocationRangeMake(3, inlineAt(20, T::Annotation, 0, 6)), false},
        {inlineAt(20, T::Annotation, 1, 5), TQTextLocationRangeMake(3, inlineAt(20, T::Annotation, 0, 5)), true},
        // Ranges over inlines without a text hold nothing.
        {inlineAt(20, T::Date, 0), TQTextLocationRangeMake(3, inlineAt(20, T::Date, 0)), false},
        {TQTextLocationMakeTableInline(20, 0), TQTextLocationRangeMake(3, TQTextLocationMakeTableInline(20, 0)), false},
        // Cells: only the same cell of the same table, by the offset in the cell.
        {TQTextLocationMakeTableCell(10, 1, 4), TQTextLocationRangeMake(2, TQTextLocationMakeTableCell(10, 1, 3)),
         true},
        {TQTextLocationMakeTableCell(10, 2, 4), TQTextLocationRangeMake(2, TQTextLocationMakeTableCell(10, 1, 3)),
         false},
        {TQTextLocationMakePlain(4), TQTextLocationRangeMake(2, TQTextLocationMakeTableCell(10, 1, 3)), false},
        {TQTextLocationMakeTableCell(10, 1, 4), TQTextLocationRangeMake(1, TQTextLocationMakePlain(10)), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(TQTextLocationWithinRange(cases[i].l, cases[i].r), cases[i].within) << "case " << i;
    }
}

TEST(TextLocation, ContainsAndIntersects) {
    // Takes the location before the length, whereas TQTextLocationRangeMake takes the length
    // first. Both orders appear in the checks below.
    auto plain = [](std::uint64_t location, std::uint64_t length) {
        return TQTextLocationRangeMakeFromNSRange(MakeRange(location, length));
    };
    EXPECT_TRUE(TQTextLocationRangeContainsRange(plain(5, 5), plain(5, 5)));
    // An empty range counts as contained at 9, the last character of the range 5 to 9, but not at
    // 10, although it would take up no room there.
    EXPECT_TRUE(TQTextLocationRangeContainsRange(plain(5, 5), plain(9, 0)));
    EXPECT_FALSE(TQTextLocationRangeContainsRange(plain(5, 5), plain(10, 0)));
    EXPECT_FALSE(TQTextLocationRangeContainsRange(plain(5, 5), plain(6, 5)));
    // A range in a hyperlink's text at 7 lies within the plain range over its character.
    EXPECT_TRUE(
        TQTextLocationRangeContainsRange(plain(5, 5), TQTextLocationRangeMake(40, inlineAt(7, T::Hyperlink, 0))));
    const TQTextLocationRange inLink = TQTextLocationRangeMake(4, inlineAt(7, T::Hyperlink, 2));
    EXPECT_TRUE(TQTextLocationRangeContainsRange(inLink, TQTextLocationRangeMake(4, inlineAt(7, T::Hyperlink, 2))));
    // Both ranges are in the same link text with length 4. One covers 2 to 5 and the other 3 to 6,
    // so the second runs over by one character.
    EXPECT_FALSE(TQTextLocationRangeContainsRange(inLink, TQTextLocationRangeMake(4, inlineAt(7, T::Hyperlink, 3))));

    struct Case {
        TQTextLocationRange a, b;
        bool intersect;
    };
    // Ranges that only touch do not intersect, as with 5 to 9 and a start at 10. An empty range
    // intersects when it lies strictly inside, as at 7, but not at the start 5 or at the end 11.
    // Ranges in different cells never meet here, even with the same offsets.
    const Case cases[] = {
        {plain(5, 5), plain(10, 3), false},
        {plain(5, 6), plain(10, 3), true},
        {plain(5, 6), plain(0, 5), false},
        {plain(5, 6), plain(0, 6), true},
        {plain(5, 6), plain(7, 0), true},
        {plain(5, 6), plain(5, 0), false},
        {plain(5, 6), plain(11, 0), false},
        {TQTextLocationRangeMake(3, TQTextLocationMakeTableCell(8, 0, 1)),
         TQTextLocationRangeMake(3, TQTextLocationMakeTableCell(8, 0, 3)), true},
        {TQTextLocationRangeMake(3, TQTextLocationMakeTableCell(8, 0, 1)),
         TQTextLocationRangeMake(3, TQTextLocationMakeTableCell(8, 1, 1)), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(TQTextLocationRangesIntersect(cases[i].a, cases[i].b), cases[i].intersect) << "case " << i;
        // The same pair with the arguments exchanged must give the same answer.
        EXPECT_EQ(TQTextLocationRangesIntersect(cases[i].b, cases[i].a), cases[i].intersect) << "case " << i;
    }
}

TEST(TextLocation, Description) {
    struct Case {
        TQTextLocation l;
        const char* text;
    };
    // Without a table the text starts with the space that would separate the table part from the
    // rest. The number in parentheses is where the inline stands, inside the cell if there is one,
    // and the last number is the fine offset. The annotation identifier 99 is not printed, which
    // is why sameFields adds it to its message. An unknown type, such as 16, has no name and no
    // leading space.
    const Case cases[] = {
        {TQTextLocationMakePlain(5), " 5"},
        {TQTextLocationMakePlain(kNotFound), " 9223372036854775807"},
        {TQTextLocationMakeTableCell(10, 2, 4), "Table (10, 2) 4"},
        {inlineAt(3, T::Annotation, 1, 99), " Annotation(3) 1"},
        {inCell(inlineAt(0, T::Hyperlink, 1), 10, 2, 3), "Table (10, 2) Hyperlink(3) 1"},
        {TQTextLocationMakeTableInline(3, 2), " Table(3) 2"},
        {inlineAt(3, T::CrossReference, 0), " XRef(3) 0"},
        {inlineAt(3, T::Date, 0), " Date(3) 0"},
        {withType(inlineAt(3, T::Plain, 4), 16), "(3) 4"},
    };
    for (const Case& c : cases) EXPECT_EQ(TQTextLocationDescription(c.l), QString::fromLatin1(c.text));
}

// Adjusting stored ranges for edits.
class AdjustTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The data directory is redirected before the log is named and cleared, so that the log
        // file used by these tests lies in the temporary directory and not among the user's data.
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        TQLogSetProgramIdentifier(QStringLiteral("text-location-test"));
        TQLogClear();
    }
    // A file that cannot be opened reads as empty, so a log that was never written and one with no
    // lines look the same to the tests.
    QByteArray log() {
        QFile f(TQLogFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static TQTextLocationRange plain(std::uint64_t location, std::uint64_t length) {
        return TQTextLocationRangeMakeFromNSRange(MakeRange(location, length));
    }
    // Takes the location first and the length second, the reverse of the function it calls.
    static TQTextLocationRange at(TQTextLocation l, std::uint64_t length) { return TQTextLocationRangeMake(length, l); }
    // A member of the fixture, so each test gets a new directory, which is removed when the
    // fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(AdjustTest, FollowsEdits) {
    // The change range is the text as it was before the edit. An insertion therefore has length 0,
    // and the number of characters added is given separately as delta.
    const TQTextLocationRange insert3At4 = plain(4, 0);
    // A change in cell 0 of the table at 2. It is used to show that ranges in the main text or in
    // another cell stay put, while an inline later in the same cell moves.
    const TQTextLocationRange inCellOfTableAt2 = at(TQTextLocationMakeTableCell(2, 0, 1), 0);
    // A change inside the text of the link at 4. For ranges outside that text it counts as a
    // change of the one character the link occupies.
    const TQTextLocationRange inLinkAt4 = at(inlineAt(4, T::Hyperlink, 1), 0);
    struct Case {
        const char* name;
        // The net change in length, negative when text is removed. Deleting 8 to 11 from under the
        // range 10 to 14 is given as -4 and leaves the range at 8 with its last 3 characters.
        std::int64_t delta;
        TQTextLocationRange range, change, expected;
    };
    // An insertion at the start of a range pushes it along, one inside makes it longer and one at
    // its end leaves it alone. For 3 characters and the range at 10 with length 5, this gives
    // start 13, length 8 and no change. A table or inline that holds the range moves as a single
    // character. An edit in the link at 4 moves a range that starts after it and lengthens one
    // that covers it, so the range at 2 grows from 5 to 8.
    const Case cases[] = {
        {"no change", 0, plain(10, 5), plain(0, 20), plain(10, 5)},
        // The same string.
        {"insertion before", 3, plain(10, 5), insert3At4, plain(13, 5)},
        {"insertion at the start", 3, plain(10, 5), plain(10, 0), plain(13, 5)},
        {"insertion inside", 3, plain(10, 5), plain(12, 0), plain(10, 8)},
        {"insertion at the end", 3, plain(10, 5), plain(15, 0), plain(10, 5)},
        {"deletion over the start", -4, plain(10, 5), plain(8, 4), plain(8, 3)},
        {"deletion of all", -5, plain(10, 5), plain(10, 5), plain(10, 0)},
        {"same cell", 2, at(TQTextLocationMakeTableCell(2, 1, 6), 3), at(TQTextLocationMakeTableCell(2, 1, 1), 0),
         at(TQTextLocationMakeTableCell(2, 1, 8), 3)},
        {"same link text", 2, at(inlineAt(4, T::Hyperlink, 6), 3), inLinkAt4, at(inlineAt(4, T::Hyperlink, 8), 3)},
        // Other strings.
        {"change in a cell", 3, plain(10, 5), inCellOfTableAt2, plain(10, 5)},
        {"table moved", 3, at(TQTextLocationMakeTableCell(10, 1, 2), 4), insert3At4,
         at(TQTextLocationMakeTableCell(13, 1, 2), 4)},
        {"table after", 3, at(TQTextLocationMakeTableCell(2, 1, 2), 4), insert3At4,
         at(TQTextLocationMakeTableCell(2, 1, 2), 4)},
        {"other cell", 3, at(TQTextLocationMakeTableCell(2, 1, 2), 4), inCellOfTableAt2,
         at(TQTextLocationMakeTableCell(2, 1, 2), 4)},
        {"inline moved", -2, at(inlineAt(10, T::Citation, 1), 2), plain(4, 2), at(inlineAt(8, T::Citation, 1), 2)},
        {"inline before", 3, at(inlineAt(3, T::Citation, 1), 2), insert3At4, at(inlineAt(3, T::Citation, 1), 2)},
        {"inline in the cell moved", 3, at(inCell(inlineAt(0, T::TextBox, 1), 2, 0, 5), 2), inCellOfTableAt2,
         at(inCell(inlineAt(0, T::TextBox, 1), 2, 0, 8), 2)},
        {"inline in another cell", 3, at(inCell(inlineAt(0, T::TextBox, 1), 2, 1, 5), 2), inCellOfTableAt2,
         at(inCell(inlineAt(0, T::TextBox, 1), 2, 1, 5), 2)},
        {"annotation text", 3, plain(10, 5), at(inlineAt(4, T::Annotation, 0, 1), 0), plain(10, 5)},
        // A change in an inline's text counts at the inline's character.
        {"link text, range after", 3, plain(10, 5), inLinkAt4, plain(13, 5)},
        {"link text, range over", 3, plain(2, 5), inLinkAt4, plain(2, 8)},
        {"link text, table after", 3, at(TQTextLocationMakeTableCell(10, 0, 0), 1), inLinkAt4,
         at(TQTextLocationMakeTableCell(13, 0, 0), 1)},
        {"link text, inline at the same character", 3, at(inlineAt(4, T::Annotation, 0, 7), 1), inLinkAt4,
         at(inlineAt(4, T::Annotation, 0, 7), 1)},
        {"link text in a cell, range in the cell", 3, at(TQTextLocationMakeTableCell(2, 0, 6), 1),
         at(inCell(inlineAt(0, T::Hyperlink, 0), 2, 0, 3), 0), at(TQTextLocationMakeTableCell(2, 0, 9), 1)},
        {"link text in a cell, range outside", 3, plain(10, 5), at(inCell(inlineAt(0, T::Hyperlink, 0), 2, 0, 3), 0),
         plain(10, 5)},
        // An insertion right at a table or inline character pushes it along.
        {"insertion at the table", 3, at(TQTextLocationMakeTableCell(10, 1, 2), 4), plain(10, 0),
         at(TQTextLocationMakeTableCell(13, 1, 2), 4)},
        {"replacement of the table character", -1, at(TQTextLocationMakeTableCell(10, 1, 2), 4), plain(10, 1),
         at(TQTextLocationMakeTableCell(10, 1, 2), 4)},
        {"insertion at the inline", 3, at(inlineAt(10, T::Citation, 1), 2), plain(10, 0),
         at(inlineAt(13, T::Citation, 1), 2)},
        {"insertion at the inline in the cell", 3, at(inCell(inlineAt(0, T::TextBox, 1), 2, 0, 5), 2),
         at(TQTextLocationMakeTableCell(2, 0, 5), 0), at(inCell(inlineAt(0, T::TextBox, 1), 2, 0, 8), 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameRange(TQTextLocationRangeAdjustForChangeInRange(c.delta, c.range, c.change), c.expected));
    }
    // None of these cases may write to the log. The kinds of change that do are covered by the
    // next test.
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(AdjustTest, ChangeInsideAnInlineWithoutTextIsLoggedAndIgnored) {
    const TQTextLocationRange range = plain(10, 5);
    // These three inline types have no text of their own to edit. A change said to lie inside one
    // cannot be placed, so the range must come back exactly as it was, although it lies after the
    // inline and could have been moved by 2.
    for (T type : {T::InlineElement, T::Table, T::Date}) {
        const TQTextLocationRange result =
            TQTextLocationRangeAdjustForChangeInRange(2, range, at(inlineAt(4, type, 0), 0));
        EXPECT_TRUE(sameRange(result, range));
    }
    const QByteArray text = log();
    // One line for each of the three types, which shows that every call reported the problem once.
    EXPECT_EQ(text.count('\n'), 3);
    EXPECT_TRUE(text.contains("(E) TQTextLocationRangeAdjustForChangeInRange: ")) << text.constData();
}

}  // namespace

}  // namespace kavrit
