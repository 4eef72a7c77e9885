/*
 * Checks two maps filled by adding entries one at a time. The citation map turns bare offsets into
 * document positions with the help of the enter and exit calls around them, and returns its
 * records sorted by position. The story point map keeps the order of adding and answers lookups by
 * element with an index or kNotFound. Both can be compared with another map, where null counts as
 * different.
 */
#include "maps/TQCitationAndStoryPointMaps.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

Ref<const TQExternalCitation> citation(const char* text) {
    return TQExternalCitation::citationWithTempCitation(AttributedString(QString::fromUtf8(text)));
}

Ref<const TQStoryPoint> storyPoint(double time, std::vector<QString> characters) {
    return makeRef<TQStoryPoint>(QStringLiteral("p"), std::move(characters), std::nullopt, time, 0, nullptr, nullptr,
                                 0);
}

}  // namespace

TEST(CitationMap, RecordsKeepDocumentOrder) {
    TQCitationMap map;
    const auto inNote = citation("[2]"), main = citation("[1]"), noteLater = citation("[3]");
    // The note's citation is met first; its reference sits at 100 like the main-text one.
    map.enterNoteAtTextLocation(TQTextLocationMakePlain(100));
    // Between enter and exit, offsets count within the note; 9 and 4 are added in reverse and must
    // come back sorted. At the shared position 100 the main-text record goes before those of the
    // note.
    map.addCitation(noteLater.get(), 9);
    map.addCitation(inNote.get(), 4);
    map.exitNote();
    map.addCitation(main.get(), 100);
    ASSERT_EQ(map.recordCount(), 3u);
    EXPECT_EQ(map.citations(), (std::vector<Ref<const TQExternalCitation>>{main, inNote, noteLater}));
    EXPECT_TRUE(map.records()[1].inNote);
    EXPECT_EQ(TQTextLocationRootOffset(map.records()[1].noteTextLocation), 4u);

    TQCitationMap cells;
    cells.enterTableAtOffset(40);
    cells.enterCellAtIndex(3);
    // The 7 counts within the cell, so the record has to combine it with the table offset 40 and
    // the cell index 3 in force when it is added.
    cells.addCitation(main.get(), 7);
    const TQTextLocation l = cells.records()[0].textLocation;
    EXPECT_TRUE(TQTextLocationInTableCell(l));
    EXPECT_EQ(TQTextLocationGetTableOffset(l), 40u);
    EXPECT_EQ(TQTextLocationGetCellIndex(l), 3u);
    EXPECT_EQ(TQTextLocationGetFineOffset(l), 7u);
}

TEST(CitationMap, EqualMainTextRecordsAreLoggedAndKeptInWalkOrder) {
    LogCapture log;
    TQCitationMap map;
    const auto a = citation("a"), b = citation("b"), c = citation("c");
    map.addCitation(a.get(), 5);
    map.addCitation(c.get(), 9);
    // Two main-text records at 5 cannot be told apart by position. The comparison logs this and a
    // stays before b, the order in which they were added, while c at 9 goes last though it was
    // added second.
    map.addCitation(b.get(), 5);
    EXPECT_EQ(map.citations(), (std::vector<Ref<const TQExternalCitation>>{a, b, c}));
    EXPECT_TRUE(log.messages().contains(QStringLiteral("TQCitationMapRecordsCompare equal citation map records")));
}

TEST(CitationMap, SameCitationsByObjectOrTemporaryText) {
    const auto first = citation("[Smith]"), unverified = citation("[Jones]");
    TQCitationMap map, sameTexts, otherTexts;
    map.addCitation(first.get(), 1);
    sameTexts.addCitation(citation("[Smith]").get(), 1);
    otherTexts.addCitation(unverified.get(), 1);
    EXPECT_TRUE(map.hasSameCitationsAsOtherMap(&map));
    EXPECT_TRUE(map.hasSameCitationsAsOtherMap(&sameTexts));
    EXPECT_FALSE(map.hasSameCitationsAsOtherMap(&otherTexts));
    EXPECT_FALSE(map.hasSameCitationsAsOtherMap(nullptr));
    EXPECT_TRUE(TQCitationMap().hasSameCitationsAsOtherMap(&sameTexts) == false);
    EXPECT_TRUE(map.hasUnverifiedCitations());
}

TEST(StoryPointMap, FirstAndEarliestPoints) {
    TQStoryPointMap map;
    const auto late = storyPoint(5, {"anna"}), tieFirst = storyPoint(2, {"anna", "ben"}),
               tieSecond = storyPoint(2, {"anna"});
    map.addStoryPoint(late.get(), nullptr, 1);
    map.addStoryPoint(tieFirst.get(), nullptr, 2);
    map.addStoryPoint(tieSecond.get(), nullptr, 3);
    // First means the lowest index, so for anna it is 0, the point at time 5. Earliest means the
    // lowest time: indexes 1 and 2 tie at 2, and the lower index wins.
    EXPECT_EQ(map.firstStoryPointIndexForStoryPointWithElement("anna", TQStoryPointMap::kStoryCharacter), 0u);
    EXPECT_EQ(map.earliestStoryPointIndexForStoryPointWithElement("anna", TQStoryPointMap::kStoryCharacter), 1u);
    EXPECT_EQ(map.firstStoryPointIndexForStoryPointWithElement("ben", TQStoryPointMap::kStoryCharacter), 1u);
    for (int i = 0; i < 2; ++i) {  // the second answer comes from the cache
        EXPECT_EQ(map.firstStoryPointIndexForStoryPointWithElement("carl", TQStoryPointMap::kStoryCharacter),
                  std::uint64_t(kNotFound));
        EXPECT_EQ(map.earliestStoryPointIndexForStoryPointWithElement("carl", TQStoryPointMap::kStoryCharacter),
                  std::uint64_t(kNotFound));
    }
    EXPECT_EQ(map.firstStoryPointIndexForStoryPointWithElement("anna", TQStoryPointMap::kStoryLocation),
              std::uint64_t(kNotFound));

    TQStoryPointMap same;
    // Matching the first two of three points is not enough; the maps agree once the third is added
    // as well.
    same.addStoryPoint(late.get(), nullptr, 1);
    same.addStoryPoint(tieFirst.get(), nullptr, 2);
    EXPECT_FALSE(map.hasSameStoryPointsAsMap(&same));
    same.addStoryPoint(tieSecond.get(), nullptr, 3);
    EXPECT_TRUE(map.hasSameStoryPointsAsMap(&same));
    EXPECT_FALSE(map.hasSameStoryPointsAsMap(nullptr));
}

}  // namespace kavrit
