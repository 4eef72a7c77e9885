// Comments, change authors and packed tracked text on many threads at once: comments made together
// get distinct identifiers, an author renamed while other threads read it and compare the records
// that hold it, and one text with packed changes expanded by every thread for writing.

#include "startup/tests/threaded/ThreadedTestSupport.h"

#include "model/strings/TQModelTrackChangesStringAdditions.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAttributesChange.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

#include <set>

namespace kavrit {

using namespace threadtest;

namespace {

// With the eight threads of kThreads this makes 2400 comments or loop passes per test.
constexpr int kPerThread = 300;

// A thread appends to its own inner vector, and the outer one has its full size before the threads
// start, so the test needs no lock. The results are examined after the join.
TEST(TrackedChangeContent, CommentsMadeOnManyThreadsHaveDistinctIdentifiers) {
    std::vector<std::vector<Ref<const TQAnnotation>>> made(kThreads);
    runConcurrently(kThreads, [&](int index) {
        for (int i = 0; i < kPerThread; ++i) made[index].push_back(makeRef<TQAnnotation>(nullptr, i, nullptr));
    });
    std::set<std::uint64_t> ids;
    for (const auto& comments : made)
        for (const auto& comment : comments) {
            ids.insert(comment->annotationID());
            EXPECT_EQ(comment->annotationIDString(), QString::number(comment->annotationID()));
        }
    // A set drops duplicates, so one identifier given out twice would leave 2399 here.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(ids.count(0), 0u);
}

TEST(TrackedChangeContent, AnAuthorChangedInPlaceWhileOthersReadIt) {
    const auto author = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
    const Dictionary original{{kCharacterMainSizeKey, Number::withInt(12)}};
    const auto record = TQCharacterAttributesChange::withOriginalFullAttributes(author, 1, original);
    runConcurrently(kThreads, [&](int index) {
        for (int i = 0; i < kPerThread; ++i) {
            // Thread 0 is the single writer; the other seven read the same author object
            // meanwhile.
            if (index == 0) {
                // Both names are non-empty, so a reader finding an empty one has seen a half-made
                // change.
                author->setName(i % 2 ? QStringLiteral("Ann") : QStringLiteral("Anna"));
                author->setColor(TQAuthorColor::authorColorWithValue(i % 6));
            } else {
                // The copy gets the same author object and time stamp as the record, so the two
                // must match whatever the author is called at that moment.
                EXPECT_TRUE(record->isEqual(*record->copyBySettingAuthorTimeStamp(author, 1)));
                EXPECT_FALSE(author->name().isEmpty());
                // The two hashes are read one after the other and a rename may fall between them,
                // so a hash that followed the name could differ here.
                EXPECT_EQ(author->hash(), record->author()->hash());
            }
        }
    });
}

TEST(TrackedChangeContent, OneTextWithPackedChangesExpandedOnManyThreads) {
    // Done on this thread before the workers exist.
    TQUDB_Initialize();
    const auto author = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
    const auto deletion = makeRef<TQCharacterInsertionDeletion>(TQCharacterDeletion, false, author, 2);
    auto s = AttributedString::make(QStringLiteral("ab"));
    s->appendAttributedString(
        AttributedString(QStringLiteral("cd"), makeRef<Dictionary>(Dictionary{{kCharacterDeletionKey, deletion}})));
    s->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter))));
    // The range (2, 2) is the "cd" that carries the deletion, behind "ab".
    packInsertionDeletionAtRangeKeyPossibleBreakCharacters(*s, MakeRange(2, 2), kCharacterDeletionKey, 1);
    const Ref<const AttributedString> shared = s;
    std::vector<QString> expanded(kThreads);
    runConcurrently(kThreads, [&](int index) {
        for (int i = 0; i < kPerThread; ++i)
            expanded[index] = stringByExpandingAllInsertionsDeletionsDeeply(shared)->string();
    });
    for (const QString& text : expanded) EXPECT_EQ(text, QStringLiteral("abcd") + QChar(TQEndOfTextCharacter));
}

}  // namespace

}  // namespace kavrit
