// Inline elements made and read on many threads at once: runtime identifications drawn together
// stay distinct and never 0, and one archive of inlines read by every thread with the shared
// builders (built on first use while the threads race) comes back deeply equal each time, its
// dates formatted through ICU meanwhile; a citation shared by every thread fills its record-id
// cache once while all of them ask.

#include "startup/tests/threaded/ThreadedTestSupport.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/tests/ContentTestSupport.h"
#include "model/styles/tests/PlainTextCoder.h"

#include "model/vocabulary/TQDeepComparison.h"

#include <set>

namespace kavrit {

using namespace threadtest;

namespace {

constexpr int kElementsPerThread = 400;

// Keeps just the numbers. The elements themselves are not held here, so a number must not come
// back even after the element that drew it has been let go.
TEST(InlineContent, IdentificationsDrawnOnManyThreadsAreDistinct) {
    // The outer vectors are sized up front. Each thread then grows its own inner vector, and no
    // lock is needed.
    std::vector<std::vector<std::uint64_t>> bookmarks(kThreads), hyperlinks(kThreads);
    const auto display = AttributedString::make(QStringLiteral("x"));
    runConcurrently(kThreads, [&](int index) {
        for (int i = 0; i < kElementsPerThread; ++i) {
            bookmarks[index].push_back(TQBookmark::bookmarkWithTargetID(QStringLiteral("b"))->runtimeIdentification());
            hyperlinks[index].push_back(
                TQHyperlink::hyperlinkWithDisplayText(*display, QStringLiteral("u"))->identification());
        }
    });
    // The two kinds are checked apart, so a bookmark and a hyperlink may carry the same number
    // without failing the test.
    for (const auto* kind : {&bookmarks, &hyperlinks}) {
        std::set<std::uint64_t> all;
        // The set merges equal numbers, so a single repeat, within one thread or between two,
        // leaves it smaller than kThreads * 400.
        for (const auto& drawn : *kind) all.insert(drawn.begin(), drawn.end());
        EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kElementsPerThread));
        EXPECT_EQ(all.count(0), 0u);
    }
}

// The archive is written once on the main thread, then each thread builds a whole object tree of
// its own from the same bytes. The main thread compares those trees with the written objects after
// the threads have ended.
TEST(InlineContent, OneArchiveReadOnManyThreadsAtOnce) {
    // Declared first so that it stays in force for the writing, the reading on the threads and the
    // comparison.
    const styletest::PlainTextCoderScope coder;
    const auto format = TQReferenceFormat::referenceFormatWithElements({TQReferenceFormatElement::pageNumberElement()},
                                                                       QStringLiteral("Page"));
    TQTagArray tags{TQTag::tagWithValue(QStringLiteral("draft"))};
    const Dictionary root{
        {QStringLiteral("bookmark"),
         makeRef<TQBookmark>(QStringLiteral("intro"),
                             TQMetadataComment::metadataCommentWithContent(QStringLiteral("c")),
                             TQTagSet::tagSetWithTags(std::move(tags)), 0)},
        {QStringLiteral("reference"), makeRef<TQReference>(QStringLiteral("intro"), format, QStringLiteral("xr-1"), 4)},
        {QStringLiteral("hyperlink"),
         TQHyperlink::hyperlinkWithDisplayText(*AttributedString::make(QStringLiteral("s")),
                                               QStringLiteral("https://a.example/"))},
        {QStringLiteral("date"), makeRef<TQInlineDate>(1, QStringLiteral("EEEE d MMMM y"))},
        {QStringLiteral("live-locator"), makeRef<TQLiveLocator>(QStringLiteral("4"), QStringLiteral("intro"))},
    };
    std::vector<QString> keys;
    // The reader is given the keys of the written dictionary, so an entry added to root is read
    // and compared without further changes.
    for (const auto& [key, value] : root) keys.push_back(key);
    const QByteArray xml = contenttest::archive(root);
    // Noon UTC is still 5 March in any zone from UTC-12 to just short of UTC+12.
    const QDateTime day(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);

    std::vector<Ref<const Dictionary>> read(kThreads);
    std::vector<QString> shown(kThreads);
    runConcurrently(kThreads, [&](int index) {
        read[index] = contenttest::unarchive(xml, keys);
        // A failed read leaves this thread's text null. The ASSERT_TRUE below then reports the
        // thread before its dictionary is used.
        if (read[index])
            if (const auto* date = read[index]->valueForKey<TQInlineDate>(QStringLiteral("date")))
                shown[index] = TQInlineDate::stringForDate(day, date->formatString(), QStringLiteral("en_US"));
    });
    for (int index = 0; index < kThreads; ++index) {
        ASSERT_TRUE(read[index]) << "thread " << index;
        for (const auto& [key, written] : root)
            EXPECT_TRUE(TQObjectIsDeeplyEqual(read[index]->objectForKey(key), written, false))
                << "thread " << index << ", " << key.toStdString();
        EXPECT_EQ(shown[index], QStringLiteral("Tuesday 5 March 2024")) << "thread " << index;
    }
}

// The citation is built on the main thread, but its record ids, verified state and rendered text
// are first asked for by the threads, so the first requests can meet.
TEST(InlineContent, ACitationAskedOnManyThreadsAtOnce) {
    QString record = QStringLiteral("<xml><records>");
    for (int i = 1; i <= 50; ++i) record += QStringLiteral("<record><rec-number>%1</rec-number></record>").arg(i);
    record += QStringLiteral("</records></xml>");
    QStringList groups;
    // The groups run from {#1} to {#50}, matching the rec-number values in the record XML above.
    for (int i = 1; i <= 50; ++i) groups << QStringLiteral("{#%1}").arg(i);
    const auto cited = TQExternalCitation::citationWithTempCitation(*AttributedString::make(groups.join(u';')), record);
    std::vector<QString> ids(kThreads);
    std::vector<char> verified(kThreads);  // one byte per thread: vector<bool> packs bits
    std::vector<std::uint64_t> shown(kThreads);
    runConcurrently(kThreads, [&](int index) {
        ids[index] = cited->recordIDs();
        verified[index] = cited->isVerified();
        shown[index] = cited->renderedString()->length();
    });
    for (int index = 0; index < kThreads; ++index) {
        // Fifty ids joined by semicolons hold 49 separators.
        EXPECT_EQ(ids[index].count(u';'), 49) << "thread " << index;
        EXPECT_TRUE(verified[index]) << "thread " << index;
        // The joined groups take 9 * 4 + 41 * 5 = 241 units plus 49 semicolons, 290 in all, so the
        // rendered string must be 291 long.
        EXPECT_EQ(shown[index], static_cast<std::uint64_t>(groups.join(u';').size()) + 1) << "thread " << index;
    }
}

}  // namespace

}  // namespace kavrit
