// The story record, story characters and locations, and story points.

#include "model/content/tests/ContentTestSupport.h"
#include "model/content/tests/GraphicsTestSupport.h"

#include "model/content/TQStory.h"
#include "model/content/TQStoryPoint.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"

#include "platform/foundation/NotificationCenter.h"

#include <QImage>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// Gives each test a fresh soup with its own undo manager. The manager is declared first so that it
// outlives the soup member, and it is detached before either is destroyed.
class StoryFixture : public ::testing::Test {
protected:
    StoryFixture() { soup->setUndoManager(&undo); }
    ~StoryFixture() override { soup->setUndoManager(nullptr); }

    TQUndoManager undo{nullptr, false};
    Ref<TQSoup> soup = makeRef<TQSoup>();
};

// Builds a point in which only the name and the characters vary. The character list is present
// even when empty, while the location list is absent, and the comment and tags are passed as null.
Ref<const TQStoryPoint> point(const QString& name, std::vector<QString> characters = {}) {
    return makeRef<TQStoryPoint>(name, std::move(characters), std::nullopt, 12.5, 3, nullptr, nullptr, 0);
}

}  // namespace

// Nothing is set before these reads, so each value is what a getter answers for a fresh record.
TEST_F(StoryFixture, ANewStoryAndANewElementHoldTheDefaults) {
    const auto story = TQStory::storyWithSoup(*soup);
    EXPECT_TRUE(story->characters().empty());
    EXPECT_TRUE(story->locations().empty());
    EXPECT_EQ(story->charactersSortingType()->tqxmlValue(), QStringLiteral("alphabetically"));
    EXPECT_EQ(story->locationsSortingType()->value(), 0);
    EXPECT_EQ(story->pointsSortingType()->tqxmlValue(), QStringLiteral("first-apperance"));
    EXPECT_FALSE(story->showStoryPointDetails());
    EXPECT_TRUE(story->expandStoryPointsInline());

    const auto location = TQStoryLocation::storyLocationWithSoup(*soup);
    EXPECT_EQ(location->name(), QString(""));
    EXPECT_EQ(location->importance(), 5u);
    EXPECT_FALSE(location->image());
    EXPECT_FALSE(location->showImage());
    // An unset comment and unset tags read as empty objects, not as null, so they can be used
    // without a check. An unset image does read as null.
    EXPECT_TRUE(location->comment()->isEmpty());
    EXPECT_TRUE(location->tags()->isEmpty());
    EXPECT_EQ(location->marker()->value(), 0);
    EXPECT_EQ(location->geometryChangeCount(), 0u);
    EXPECT_EQ(location->soupModelClass().modelClassName(), QStringLiteral("story-location"));
}

TEST_F(StoryFixture, AFirstImageMakesFourChangesTwoOfThemUndoable) {
    const auto character = TQStoryCharacter::storyCharacterWithSoup(*soup);
    // Separates the creation of the character from the image change, so the undo below takes back
    // just the image.
    undo.closeAllOpenGroups();
    int notices = 0;
    std::vector<std::uint64_t> counts;
    std::vector<bool> hasImage, shows;
    ObserverToken token;
    // Reads the character inside the callback, so each entry shows the state at the moment of that
    // notice. The three vectors together give the order in which the values were written.
    token.observe(QStringLiteral("TQStoryCharacterChanged"), nullptr, [&](const Notification&) {
        ++notices;
        counts.push_back(character->geometryChangeCount());
        hasImage.push_back(character->image() != nullptr);
        shows.push_back(character->showImage());
    });
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    const Ref<const TQImageData> image = TQImageData::withImage(graphicstest::pixelsOf(pixel));
    character->setImage(image);
    EXPECT_EQ(notices, 4);
    // Count, picture, count, show-image: in that order.
    EXPECT_EQ(counts, (std::vector<std::uint64_t>{1, 1, 2, 2}));
    // The image is missing at the first notice and present from the second, so the count goes up
    // once before the image is stored and once after.
    EXPECT_EQ(hasImage, (std::vector<bool>{false, true, true, true}));
    // Show-image turns true only at the fourth notice, when the image is already in place.
    EXPECT_EQ(shows, (std::vector<bool>{false, false, false, true}));

    // One undo takes back the image and show-image together, as both changes lie in one group.
    undo.undo();
    EXPECT_FALSE(character->image());
    EXPECT_FALSE(character->showImage());
    EXPECT_EQ(character->geometryChangeCount(), 2u) << "the counts are not undone";

    // Removing a picture counts once and leaves show-image as it was.
    character->setImage(image);
    // The count stood at 2 after the undo. Setting the image again is a first image once more and
    // adds 2, and removing it adds 1, which gives 5.
    character->setImage(nullptr);
    EXPECT_EQ(character->geometryChangeCount(), 5u);
    // Show-image can thus be true without an image, so code that draws the image has to check
    // image() as well.
    EXPECT_TRUE(character->showImage());
}

TEST_F(StoryFixture, SettersStoreOnlyChangesAndDisplaySettingsAreNotUndoable) {
    const auto story = TQStory::storyWithSoup(*soup);
    undo.closeAllOpenGroups();
    // Leaves no earlier step in the history, so canUndo() below speaks only for the setters that
    // follow.
    undo.reset();
    int notices = 0;
    ObserverToken token;
    token.observe(QStringLiteral("TQStoryChanged"), nullptr, [&](const Notification&) { ++notices; });
    const TQStorySortingType* byMarker = TQStorySortingType::storySortingTypeWithValue(4);
    // Only this call changes a value. The next one repeats it, and the two after it pass what the
    // getters already answer, so four calls make one notice.
    story->setPointsSortingType(byMarker);
    story->setPointsSortingType(byMarker);
    story->setCharactersSortingType(TQStorySortingType::storySortingTypeWithValue(0));  // the default
    story->setExpandStoryPointsInline(true);                                            // as it is
    EXPECT_EQ(notices, 1);
    // Compared by address: the sorting type is a shared instance, and the getter gives back the
    // one that was passed in.
    EXPECT_EQ(story->pointsSortingType(), byMarker);
    EXPECT_FALSE(undo.undoManager()->canUndo());

    const auto element = TQStoryCharacter::storyCharacterWithSoup(*soup);
    notices = 0;
    element->setName(QStringLiteral("Ada"));
    element->setName(QStringLiteral("Ada"));
    // Importance 5, marker 0 and an empty tag set are the defaults of a new element, so these
    // calls ask for no change.
    element->setImportance(5);
    element->setMarker(TQMarkerType::markerTypeWithValue(0));
    element->setTags(TQTagSet::tagSet());
    // Changes the story's own list and so notifies for the story. The element's setters do not,
    // because the observer listens to story changes alone.
    story->addCharacter(*element);
    EXPECT_EQ(notices, 1) << "only the list changed the story";
    EXPECT_EQ(element->name(), QStringLiteral("Ada"));
    // The filter finds part of a name and ignores case: "ad" matches "Ada".
    EXPECT_TRUE(element->evaluateTextFilter(QStringLiteral("ad"), nullptr, nullptr));
    EXPECT_FALSE(element->evaluateTextFilter(QStringLiteral("bob"), nullptr, nullptr));
}

TEST_F(StoryFixture, StoryRecordsRoundTripThroughTheArchive) {
    const auto story = TQStory::storyWithSoup(*soup);
    const auto character = TQStoryCharacter::storyCharacterWithSoup(*soup);
    character->setName(QStringLiteral("Ada"));
    // Importance, marker and sorting type are given values other than their defaults, so a value
    // lost in the archive cannot pass unnoticed as a default.
    character->setImportance(2);
    character->setComment(TQMetadataComment::metadataCommentWithContent(QStringLiteral("the lead")));
    character->setTags(TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("hero"))}));
    character->setMarker(TQMarkerType::markerTypeWithValue(3));
    story->addCharacter(*character);
    story->setLocationsSortingType(TQStorySortingType::storySortingTypeWithValue(6));

    const QByteArray xml = contenttest::archive(Dictionary{{QStringLiteral("soup"), soup}});
    EXPECT_TRUE(xml.contains("type='story'") && xml.contains("type='story-character'")) << xml.toStdString();
    // Sorting type 6 is written as a word, not as its number.
    EXPECT_TRUE(xml.contains("<locations-sorting-type value='story-location'/>")) << xml.toStdString();
    const auto root = contenttest::unarchive(xml, {QStringLiteral("soup")});
    ASSERT_TRUE(root);
    const auto* read = root->valueForKey<TQSoup>(QStringLiteral("soup"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqual(*soup, false)) << xml.toStdString();
    // Record keys survive the archive, so the key from the original soup finds the story in the
    // soup read back.
    const auto readStory = refCast<const TQStory>(read->modelObjectForKey(story->soupKey()));
    ASSERT_TRUE(readStory);
    // The story's stored keys are resolved within the soup read back, which shows that the list
    // and the character it refers to were both restored.
    ASSERT_EQ(readStory->characters().size(), 1u);
    EXPECT_EQ(readStory->characters()[0]->name(), QStringLiteral("Ada"));
    EXPECT_EQ(readStory->characters()[0]->marker()->value(), 3);
}

// ---- Story points

TEST(StoryPoint, RunsAreOneLongerThanTheNameAndKeepTheirSurroundings) {
    const auto insertion = makeRef<String>(QStringLiteral("insertion record"));
    const Dictionary around{{kCharacterInsertionKey, insertion},
                            {kInlineBookmarkKey, makeRef<String>(QStringLiteral("b"))}};
    const auto nine = point(QStringLiteral("Nine char"));
    const auto run = nine->modelString(around);
    // "Nine char" has nine characters, so the run has ten. The text is made of placeholder
    // characters only, and the name itself is not in it.
    ASSERT_EQ(run->length(), 10u);
    EXPECT_EQ(run->string(), QString(10, QChar(TQStoryPointCharacter)));
    // Index 9 is the last character: the surrounding attributes cover the run to its end, and the
    // value is the same object, not a copy.
    EXPECT_EQ(run->attributeAtIndex(kCharacterInsertionKey, 9).get(), insertion.get());
    // The run carries the point itself as an attribute, which is how the point can be reached from
    // the text.
    EXPECT_EQ(run->attributeAtIndex(kInlineStoryPointKey, 0).get(), nine.get());
    EXPECT_FALSE(run->attributeAtIndex(kInlineBookmarkKey, 0)) << "never another inline's object";
    // An empty name still gives one character. Without it the point would have no place in the
    // text to hang its attributes on.
    EXPECT_EQ(point(QString())->modelString(Dictionary())->length(), 1u);

    // The marker of the wrapped point ends up in the run's attributes, although the surroundings
    // passed in have none.
    const auto marked = nine->wrapWithMarker(TQMarkerType::markerTypeWithValue(2))->modelString(around);
    EXPECT_EQ(marked->attributeAtIndex(kMarkerKey, 0).get(), TQMarkerType::markerTypeWithValue(2));
    // Marker 0 takes the marker of the surroundings away. The attribute is then absent, not
    // present with the value 0.
    const auto unmarked =
        nine->modelStringMarker(Dictionary{{kMarkerKey, ObjectRef(TQMarkerType::markerTypeWithValue(2))}},
                                TQMarkerType::markerTypeWithValue(0));
    EXPECT_FALSE(unmarked->attributeAtIndex(kMarkerKey, 0));
}

TEST(StoryPoint, ContentEqualityIsDeepRunsGoByIdentity) {
    const auto a = point(QStringLiteral("Duel"), {QStringLiteral("c1"), QStringLiteral("c2")});
    const auto b = point(QStringLiteral("Duel"), {QStringLiteral("c1"), QStringLiteral("c2")});
    EXPECT_NE(a->runtimeIdentification(), b->runtimeIdentification());
    EXPECT_TRUE(a->isDeeplyEqual(*b, false));
    // Points that are deeply equal must share a deep hash, or hashed lookups by content would miss
    // them.
    EXPECT_EQ(a->deepHash(), b->deepHash());
    // Plain equality goes by identity. Attributed text joins neighbouring characters whose
    // attributes are equal, so equality by content would merge two points into one.
    EXPECT_FALSE(a->isEqual(*b)) << "equal points stay two runs";
    // The order of the characters counts: the same two in reverse make a different point.
    EXPECT_FALSE(a->isDeeplyEqual(*point(QStringLiteral("Duel"), {QStringLiteral("c2"), QStringLiteral("c1")}), false));

    // Two equal points side by side are two runs.
    auto text = a->modelString(Dictionary());
    text->appendAttributedString(*b->modelString(Dictionary()));
    Range run;
    text->attributesAtIndex(0, &run);
    // "Duel" gives 4 + 1 = 5 characters per point. Had the two runs merged, the length would be
    // 10.
    EXPECT_EQ(run.length, 5u);
}

TEST(StoryPoint, ArchiveFormAndMissingLists) {
    // Fills in each list, the comment and the tags, unlike the helper above, so the round trip
    // covers them all.
    const auto p =
        makeRef<TQStoryPoint>(QStringLiteral("Duel"), std::vector<QString>{QStringLiteral("c1"), QStringLiteral("c2")},
                              std::vector<QString>{QStringLiteral("l1")}, 1234.5, 7,
                              TQMetadataComment::metadataCommentWithContent(QStringLiteral("at dawn")),
                              TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("act 1"))}), 0);
    const QByteArray xml = contenttest::archive(Dictionary{{QStringLiteral("story-point"), p}});
    EXPECT_TRUE(xml.contains("<character identification='c1'/>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<location identification='l1'/>")) << xml.toStdString();
    const auto root = contenttest::unarchive(xml, {QStringLiteral("story-point")});
    ASSERT_TRUE(root);
    const auto* read = root->valueForKey<TQStoryPoint>(QStringLiteral("story-point"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqual(*p, false)) << xml.toStdString();

    // Names one character by attribute and the other by element text; the reader accepts both
    // forms. The locations, time, importance and comment are left out.
    const QByteArray hand = "<?xml version='1.0' encoding='UTF-8'?><archive writer-version='20' "
                            "compatibility-version='18'><pooled-objects/><root><story-point name='x'>"
                            "<story-characters><character identification='a'/><character>b</character>"
                            "</story-characters></story-point></root></archive>";
    const auto handRoot = contenttest::unarchive(hand, {QStringLiteral("story-point")});
    ASSERT_TRUE(handRoot);
    const auto* two = handRoot->valueForKey<TQStoryPoint>(QStringLiteral("story-point"));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->storyCharacters(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    // A list missing from the archive stays absent and does not become an empty one, so callers
    // have to check before using it.
    EXPECT_FALSE(two->storyLocations());
    EXPECT_EQ(two->time(), 0.0);
    EXPECT_EQ(two->importance(), 0u);
    // A missing comment still reads as an empty object, as it does for a new story element.
    EXPECT_TRUE(two->comment()->isEmpty());
}

}  // namespace kavrit
