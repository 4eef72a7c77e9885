// Soups: the registry, undoable storage and its notices, record handles, identifier arrays, the
// kept content of newer files and the archive form.

#include "model/content/tests/ContentTestSupport.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStory.h"

#include "base/TQUndoManager.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/Invariant.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kavrit {

namespace {

// Records the change notices of one name.
class Notices {
public:
    // The callback captures this, so the object must stay at its address while it observes. A
    // notice without a change description is recorded as an empty key and type -1, which keeps
    // both vectors the same length.
    explicit Notices(const QString& name) {
        token_.observe(name, nullptr, [this](const Notification& n) {
            const auto* d = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(n.userInfo.get());
            keys.push_back(d ? d->soupKey() : QString());
            types.push_back(d ? d->type() : -1);
        });
    }
    // Entry i of keys and entry i of types belong to the same notice, in order of arrival.
    std::vector<QString> keys;
    std::vector<std::int32_t> types;

private:
    // Declared last and so destroyed first, while the vectors the callback writes to still exist.
    ObserverToken token_;
};

// Gives an empty string when nothing is raised, so comparing with a non-empty reason also proves
// that f raised. Exceptions of other types pass through and fail the test.
QString raisedReason(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.reason();
    }
    return QString();
}

// A soup owned by a document with an undo manager.
class SoupFixture : public ::testing::Test {
protected:
    SoupFixture() { soup->setUndoManager(&undo); }
    // Detaches the manager before the members go, so a soup still referenced elsewhere is not left
    // pointing at a destroyed undo manager.
    ~SoupFixture() override { soup->setUndoManager(nullptr); }

    // Declared before the soup, so it is built first and destroyed last.
    TQUndoManager undo{nullptr, false};
    Ref<TQSoup> soup = makeRef<TQSoup>();
};

}  // namespace

// ---- Registry

TEST(SoupRegistry, TheFirstSoupOfARunIsOneAndAFifthGrowsTheRegistryToEight) {
    // The registry is shared by the whole process, and the exact numbers below hold only if no
    // soup was made earlier in the run.
    if (TQSoup::lastSoupID() != 0 || TQSoup::registryEntryCount() != 4) GTEST_SKIP() << "not the run's first soup";
    std::vector<Ref<TQSoup>> soups;
    // The vector keeps all four soups alive, so the four entries are full and the fifth soup has
    // to grow the registry from 4 to 8.
    for (int i = 0; i < 4; ++i) soups.push_back(makeRef<TQSoup>());
    EXPECT_EQ(soups[0]->soupID(), 1u);
    EXPECT_EQ(TQSoup::registryEntryCount(), 4u);
    soups.push_back(makeRef<TQSoup>());
    EXPECT_EQ(TQSoup::registryEntryCount(), 8u);
}

TEST(SoupRegistry, IdsAreNeverGivenTwiceThoughEntriesAreReused) {
    auto first = makeRef<TQSoup>();
    const std::uint64_t id = first->soupID();
    EXPECT_EQ(id, TQSoup::lastSoupID());
    EXPECT_EQ(TQSoup::soupWithSoupID(id), first.get());
    // Taken while the first soup still holds its entry, so an unchanged count later means that its
    // entry was reused.
    const std::size_t entries = TQSoup::registryEntryCount();
    first.reset();
    EXPECT_EQ(TQSoup::soupWithSoupID(id), nullptr);
    auto second = makeRef<TQSoup>();
    // The entry is reused but the id is not: the first soup had the last id given out, so the next
    // one is exactly one higher.
    EXPECT_EQ(second->soupID(), id + 1);
    EXPECT_EQ(TQSoup::registryEntryCount(), entries) << "the freed entry is taken again";

    // Filling every entry and one more grows the registry by four.
    std::vector<Ref<TQSoup>> soups;
    while (TQSoup::registeredSoupCount() < TQSoup::registryEntryCount()) soups.push_back(makeRef<TQSoup>());
    // The loop has left no free entry, so the next soup cannot be placed without growth.
    const std::size_t full = TQSoup::registryEntryCount();
    soups.push_back(makeRef<TQSoup>());
    EXPECT_EQ(TQSoup::registryEntryCount(), full + 4);
}

// The start-up registered the kinds under the type names files carry.
TEST(SoupRegistry, TheClassRegistryKnowsTheBuiltInKinds) {
    // Each name is checked in both directions: the lookup must give the very class object of the
    // kind, compared by address, and that object must answer the same name.
    const struct {
        const char* name;
        const TQSoupModelClass* modelClass;
    } kinds[] = {
        {"index", &TQIndex::modelClass()},
        {"index-record", &TQIndexRecord::modelClass()},
        {"story", &TQStory::modelClass()},
        {"story-location", &TQStoryLocation::modelClass()},
        {"story-character", &TQStoryCharacter::modelClass()},
    };
    for (const auto& kind : kinds) {
        EXPECT_EQ(TQSoupModelObject::soupModelClassWithName(QString::fromLatin1(kind.name)), kind.modelClass)
            << kind.name;
        EXPECT_EQ(kind.modelClass->modelClassName(), QString::fromLatin1(kind.name));
    }
    // An unregistered name gives null and does not raise.
    EXPECT_EQ(TQSoupModelObject::soupModelClassWithName(QStringLiteral("plot-twist")), nullptr);
}

TEST(SoupRegistryDeathTest, RegisteringAKindAfterStartUpIsCaughtInDebugBuilds) {
    ASSERT_TRUE(StartUp::isFinished());
    if (!kTQCheckInvariants) GTEST_SKIP() << "checked in debug builds";
    // In this style the child process starts the test program afresh and runs just this test,
    // instead of continuing from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, so the parentheses around the kind's name are
    // escaped. Story is the kind whose late binding is caught first.
    EXPECT_DEATH(TQStory::registerSoupModels(),
                 "hook TQSoupModelObject class registry \\(story\\) bound after start-up finished");
}

TEST(SoupRecord, TheBaseHooksMustBeDefinedBySubclasses) {
    const TQSoupModelClass& base = TQSoupModelObject::baseModelClass();
    EXPECT_EQ(raisedReason([&] { base.modelClassName(); }),
              QStringLiteral("+[TQSoupModelObject modelClassName] must be defined by subclass"));
    EXPECT_EQ(raisedReason([&] { base.xmlBuildersDictionary(); }),
              QStringLiteral("+[TQSoupModelObject xmlBuildersDictionary] must be defined by subclass"));
    EXPECT_EQ(raisedReason([&] { base.changeNotificationName(); }),
              QStringLiteral("+[TQSoupModelObject changeNotificationName] must be defined by subclass"));
    EXPECT_EQ(raisedReason([&] { base.changeTypeForKey(QStringLiteral("x")); }),
              QStringLiteral("+[TQSoupModelObject changeTypeForKey:] must be defined by subclass"));
    // Unlike the four hooks above, this one has a default: a key is undoable unless its kind says
    // otherwise.
    EXPECT_FALSE(base.isNonUndoableStorageKey(QStringLiteral("x")));
}

// ---- Storage and undo

TEST_F(SoupFixture, DeletingThenUndoingRestoresTheSameStorageObject) {
    const auto story = TQStory::storyWithSoup(*soup);
    const Ref<TQSoupStorageObject> storage = soup->storageObjectForKey(story->soupKey());
    ASSERT_TRUE(storage);
    // Ends the group that holds the story's creation, so the deletion gets a group of its own. The
    // first undo then brings back the storage, and the second takes back the creation.
    undo.closeAllOpenGroups();
    soup->deleteStorageForKey(story->soupKey());
    EXPECT_FALSE(soup->storageObjectForKey(story->soupKey()));
    EXPECT_FALSE(soup->modelObjectForKey(story->soupKey()));
    undo.undo();
    // The object held since before the deletion is the one that returns; undo puts it back instead
    // of building an equal copy.
    EXPECT_EQ(soup->storageObjectForKey(story->soupKey()), storage);
    undo.undo();  // the addition itself
    EXPECT_TRUE(soup->allStorage().empty());
}

TEST(Soup, WithoutAnUndoManagerAChangeNotifiesButCannotBeUndone) {
    auto soup = makeRef<TQSoup>();
    const auto record = TQIndexRecord::indexRecordWithSoup(*soup);
    // Starts observing after the record is made, so its creation is not counted and the one
    // expected notice belongs to the setter.
    Notices notices(QStringLiteral("TQIndexRecordChanged"));
    record->setSortString(QStringLiteral("zebra"));
    EXPECT_EQ(record->sortString(), QStringLiteral("zebra"));
    EXPECT_EQ(notices.keys, std::vector<QString>{record->soupKey()});
    EXPECT_EQ(notices.types, std::vector<std::int32_t>{0});
}

TEST(Soup, MissingKeysRaiseAndHandlesOfAFreedSoupReachNothing) {
    auto soup = makeRef<TQSoup>();
    const auto story = TQStory::storyWithSoup(*soup);
    EXPECT_EQ(soup->soupModelObjectsArrayForSoupKeysArray({story->soupKey()}).size(), 1u);
    // This lookup raises on a missing key, while modelObjectForKey answers null for one.
    EXPECT_EQ(raisedReason([&] { soup->soupModelObjectsArrayForSoupKeysArray({QStringLiteral("nope")}); }),
              QStringLiteral("missing object in soup for key nope"));
    // Drops the only owning reference. The story handle does not keep its soup alive, so soup()
    // then answers null.
    soup.reset();
    EXPECT_EQ(story->soup(), nullptr);
    // Reading a value needs the storage and raises without it, but the key is still available and
    // appears in the message.
    EXPECT_EQ(raisedReason([&] { story->expandStoryPointsInline(); }),
              "tried to access missing/deleted storage. Class = TQStory, id = " + story->soupKey());
}

TEST_F(SoupFixture, ApplyingASoupCopiesItsStorageAndUndoes) {
    const auto story = TQStory::storyWithSoup(*soup);
    undo.closeAllOpenGroups();
    auto other = makeRef<TQSoup>();
    const auto otherStory = TQStory::storyWithSoup(*other);
    // Replaces the whole content instead of merging: the other soup's story arrives under its own
    // key, and the story that was here before is gone.
    soup->applySoup(*other);
    ASSERT_TRUE(soup->storageObjectForKey(otherStory->soupKey()));
    EXPECT_FALSE(soup->storageObjectForKey(story->soupKey()));
    // The key is the same but the storage object is not, which is what keeps later edits in one
    // soup out of the other.
    EXPECT_NE(soup->storageObjectForKey(otherStory->soupKey()), other->storageObjectForKey(otherStory->soupKey()));
    EXPECT_TRUE(soup->isDeeplyEqual(*other, false));

    // An edit in one soup stays there.
    const auto applied = refCast<const TQStory>(soup->modelObjectForKey(otherStory->soupKey()));
    applied->setExpandStoryPointsInline(false);
    EXPECT_TRUE(otherStory->expandStoryPointsInline());
    EXPECT_FALSE(soup->isDeeplyEqual(*other, false));

    // One undo takes back the whole replacement, even though the applied story was edited in
    // between.
    undo.undo();
    EXPECT_TRUE(soup->storageObjectForKey(story->soupKey()));
    EXPECT_FALSE(soup->storageObjectForKey(otherStory->soupKey()));
}

// ---- Handles

TEST_F(SoupFixture, HandlesOfOneKeyAreEqualAndSeeEachOthersChanges) {
    const auto record = TQIndexRecord::indexRecordWithSoup(*soup);
    const auto again = soup->modelObjectForKey(record->soupKey());
    ASSERT_TRUE(again);
    // The lookup gives a second handle object for the same key. Equality and hash go by what the
    // handles refer to, not by their addresses.
    EXPECT_NE(again.get(), record.get());
    EXPECT_TRUE(again->isEqual(*record));
    EXPECT_EQ(again->hash(), record->hash());
    EXPECT_TRUE(again->isDeeplyEqual(*record, false));
    // Setters can be called on a const handle because the value is written to the soup's storage.
    // The other handle reads the same storage and sees the change at once.
    refCast<const TQIndexRecord>(again)->setSortString(QStringLiteral("b"));
    EXPECT_EQ(record->sortString(), QStringLiteral("b"));

    // A record of another kind under another key is not equal, even with equal values.
    const auto story = TQStory::storyWithSoup(*soup);
    EXPECT_FALSE(story->isEqual(*record));
}

TEST_F(SoupFixture, DuplicatesHaveNewKeysTheSameValuesAndUndo) {
    const auto record = TQIndexRecord::indexRecordWithSoup(*soup);
    record->setSortString(QStringLiteral("alpha"));
    // Closes the group that set "alpha". Without this, the undo below could take back that value
    // too.
    undo.closeAllOpenGroups();
    const auto copy = refCast<const TQIndexRecord>(record->duplicate());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->soupKey(), record->soupKey());
    EXPECT_FALSE(copy->isEqual(*record));
    EXPECT_TRUE(copy->isDeeplyEqual(*record, false));
    copy->setSortString(QStringLiteral("beta"));
    EXPECT_EQ(record->sortString(), QStringLiteral("alpha"));
    EXPECT_FALSE(copy->isDeeplyEqual(*record, false));
    // One undo takes back both the copy's new value and the copy itself, since no group was closed
    // between them.
    undo.undo();
    // The handle still knows its key after its storage is gone, so it can be used for this lookup.
    EXPECT_FALSE(soup->storageObjectForKey(copy->soupKey()));
    EXPECT_EQ(record->sortString(), QStringLiteral("alpha"));
}

TEST_F(SoupFixture, IdentifierArraysSkipDeletedRecordsAndRemoveEveryOccurrence) {
    const auto story = TQStory::storyWithSoup(*soup);
    const auto a = TQStoryCharacter::storyCharacterWithSoup(*soup);
    const auto b = TQStoryCharacter::storyCharacterWithSoup(*soup);
    story->addCharacter(*a);
    story->addCharacter(*b);
    // The same character may be listed twice: the stored keys are now a, b, a.
    story->addCharacter(*a);
    ASSERT_EQ(story->characters().size(), 3u);

    // Deleting a record does not clean up the arrays that mention it. The story still stores three
    // keys, and characters() leaves out the one without storage.
    soup->deleteStorageForKey(b->soupKey());
    const auto left = story->characters();
    ASSERT_EQ(left.size(), 2u) << "the deleted one is skipped";
    EXPECT_TRUE(left[0]->isEqual(*a));
    EXPECT_EQ(raisedReason([&] { b->name(); }),
              "tried to access missing/deleted storage. Class = TQStoryCharacter, id = " + b->soupKey());

    // Takes out both entries for a. The key of the deleted b stays in the stored array, although
    // characters() is now empty.
    story->removeCharacters({a});
    EXPECT_TRUE(story->characters().empty());
    EXPECT_EQ(story->idArrayWithKey(TQStoryCharactersKey), std::vector<QString>{b->soupKey()});
    // The index counts stored keys, not the records that characters() gives. Position 0 is b's
    // key, which can be removed this way although its record no longer exists.
    story->removeModelObjectAtIndexForIDArrayWithKey(0, TQStoryCharactersKey);
    EXPECT_TRUE(story->idArrayWithKey(TQStoryCharactersKey).empty());
}

TEST_F(SoupFixture, NonUndoableKeysStillNotify) {
    const auto story = TQStory::storyWithSoup(*soup);
    undo.closeAllOpenGroups();
    // Empties the undo history, so canUndo() below can only become true through the setter under
    // test.
    undo.reset();
    Notices notices(QStringLiteral("TQStoryChanged"));
    story->setShowStoryPointDetails(true);
    EXPECT_EQ(notices.keys.size(), 1u);
    EXPECT_FALSE(undo.undoManager()->canUndo());
    EXPECT_TRUE(story->showStoryPointDetails());
}

// ---- Archive form

TEST(SoupArchive, AnEmptySoupWritesNothingAndReadsBackRegistered) {
    const auto soup = makeRef<TQSoup>();
    const QByteArray xml = contenttest::archive(Dictionary{{QStringLiteral("soup"), soup}});
    // Both spellings of an empty element mean the same in XML, so either is accepted.
    EXPECT_TRUE(xml.contains("<soup/>") || xml.contains("<soup></soup>")) << xml.toStdString();
    const auto root = contenttest::unarchive(xml, {QStringLiteral("soup")});
    ASSERT_TRUE(root);
    // The pointer is borrowed from the root dictionary, so root must outlive its use.
    const auto* read = root->valueForKey<TQSoup>(QStringLiteral("soup"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->allStorage().empty());
    // Soup ids belong to the running program and are not restored from the archive: the soup read
    // back gets its own id and is registered under it.
    EXPECT_NE(read->soupID(), soup->soupID());
    EXPECT_EQ(TQSoup::soupWithSoupID(read->soupID()), read);
}

TEST(SoupArchive, WhatThisProgramDoesNotKnowIsKeptAndWrittenBack) {
    // Holds two kinds of unknown content: a mood child, with an attribute, text and a nested
    // element, inside a known story, and a whole element of the unknown type plot-twist.
    const QByteArray xml = "<?xml version='1.0' encoding='UTF-8'?><archive writer-version='20' "
                           "compatibility-version='18'><pooled-objects/><root><soup><objects>"
                           "<element id='s1' type='story'><mood tone='dark'>grim<shade/></mood>"
                           "<show-story-points-details value='yes'/></element>"
                           "<element id='p1' type='plot-twist'><twist>late</twist></element>"
                           "</objects></soup></root></archive>";
    const auto root = contenttest::unarchive(xml, {QStringLiteral("soup")});
    ASSERT_TRUE(root);
    const auto* soup = root->valueForKey<TQSoup>(QStringLiteral("soup"));
    ASSERT_TRUE(soup);
    const auto story = refCast<const TQStory>(soup->modelObjectForKey(QStringLiteral("s1")));
    ASSERT_TRUE(story);
    EXPECT_TRUE(story->showStoryPointDetails()) << "the known value is read";
    EXPECT_FALSE(soup->modelObjectForKey(QStringLiteral("p1"))) << "an unknown kind has no records";
    // The unknown element still has storage under its key. That storage is what allows it to be
    // written out again.
    ASSERT_TRUE(soup->storageObjectForKey(QStringLiteral("p1")));

    // The dictionary takes counted references, so the borrowed pointer is wrapped in one first.
    const QByteArray written = contenttest::archive(Dictionary{{QStringLiteral("soup"), ObjectRef(soup)}});
    // Matches literal text, so the single quotes, the nesting and the short form of the empty
    // element all have to appear as written here.
    for (const char* part : {"type='plot-twist'", "<twist>late</twist>", "<mood tone='dark'>grim<shade/></mood>"})
        EXPECT_TRUE(written.contains(part)) << part << "\n" << written.toStdString();
    const auto again = contenttest::unarchive(written, {QStringLiteral("soup")});
    ASSERT_TRUE(again);
    // Compares the soup from the second read with the one from the first, so a value lost or
    // altered in writing shows up even if no fragment above mentions it.
    EXPECT_TRUE(again->valueForKey<TQSoup>(QStringLiteral("soup"))->isDeeplyEqual(*soup, false));
}

}  // namespace kavrit
