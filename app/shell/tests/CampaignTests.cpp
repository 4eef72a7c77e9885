/*
 * Exercises campaign parsing, condition arithmetic, notice records and launch counting against a
 * defaults file in a temporary directory. Tests store counters through the fixture's storage, then
 * read them back as condition sides or let the evaluator pick a campaign from parsed XML. The
 * storage and the managers work on the same defaults object, so what a manager or a notice records
 * can be read through the fixture. The manager test also fetches a campaign list from a loopback
 * server, which needs the event loop to run.
 */
#include "app/shell/TQCampaign.h"
#include "app/shell/TQKavritUpdateInfo.h"
#include "app/shell/tests/LoopbackServer.h"

#include "platform/foundation/UserDefaults.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace kavrit {
namespace {

class Campaigns : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }
    std::int64_t side(const QString& text) const { return TQCampaignConditionSide(text).evaluate(storage); }

    // The order of these three matters: each initialiser uses the member before it, and reverse
    // destruction keeps the directory until the defaults are gone.
    QTemporaryDir root;
    UserDefaults defaults{root.filePath("defaults.ini")};
    TQCampaignConditionStorage storage{defaults};
};

TEST_F(Campaigns, SidesEvaluateLeftToRight) {
    // The value comes first and the key second.
    storage.setStorageValue(7, "-x");
    storage.setStorageValue(3, "a/b:c");
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // There is no precedence: 2 + 3 * 4 runs as (2 + 3) * 4 = 20, and in "2 + 3 4" the pending
    // plus gives 5 + 4 = 9. Spaces split tokens, so "a/b:c" is one key, worth 3 here. In "5  + 1"
    // the empty token puts 0 in place of the 5. Division truncates toward zero and gives 0 for a
    // zero divisor. Overflow stops at the maximum: the row ending in "/ -1" first reaches the
    // lowest 64-bit value, whose negation does not fit.
    const Case cases[] = {
        {"2 + 3 * 4", 20},
        {"2 + 3 4", 9},  // the "+" stays pending
        {"-1", -1},
        {"10 - 4", 6},
        {"-x", 7},
        {"a/b:c * 2", 6},
        {"5  + 1", 1},  // the empty token is a key worth 0
        {"12abc", 12},
        {"never-stored + 1", 1},
        {"", 0},
        {"7 / 0", 0},
        {"-7 / 2", -3},
        {"-9223372036854775807 - 1 / -1", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775807 + 1", std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(side(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST_F(Campaigns, TheFileGivesNoticesWithTheirConditionsAndSizes) {
    // The outer url must not leak into a campaign. The operator has to be spelled "greater-then"
    // to match what is expected below, since an unknown operator becomes Equal.
    const auto parsed = TQParseCampaigns(R"(<kavrit-campaigns>
        <url value="https://ignored.test/"/>
        <campaign name="A" category="tips" window-size="100x900">
          <url value="https://notices.test/a"/>
          <condition left="launch-count" operator="greater-then" right="2"/>
        </campaign>
        <campaign name="B" window-size="300">
          <condition left="1" operator="sideways" right="1"/>
          <other/>
        </campaign>
      </kavrit-campaigns>)");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    const TQCampaign& a = (*parsed)[0];
    EXPECT_EQ(a.url, QUrl("https://notices.test/a"));
    // The width of 100 is raised to 200 while 900 is kept; B's "300" has no second number and
    // gives an empty size.
    EXPECT_EQ(a.windowSize, QSize(200, 900));
    EXPECT_EQ(a.conditions[0].op, TQCampaignOperator::Greater);
    EXPECT_TRUE((*parsed)[1].windowSize.isEmpty());
    EXPECT_EQ((*parsed)[1].conditions[0].op, TQCampaignOperator::Equal) << "an unknown operator is equal";
    EXPECT_FALSE(TQParseCampaigns("<kavrit-campaigns><campaign>"));

    // The unset launch-count reads as 0, and 0 > 2 fails, so B wins with 1 = 1. The result points
    // into the parsed list, which must therefore outlive it.
    EXPECT_EQ(TQEvaluateCampaigns(*parsed, storage), &(*parsed)[1]) << "A needs three launches";
    storage.setStorageValue(3, "launch-count");
    // With 3 > 2 both campaigns qualify, and the earlier one in the list is chosen.
    EXPECT_EQ(TQEvaluateCampaigns(*parsed, storage), &(*parsed)[0]);
    a.dontShowAgain(storage);
    EXPECT_EQ(TQEvaluateCampaigns(*parsed, storage), &(*parsed)[1]) << "its category is switched off";
}

// The notice list comes from outside: nesting or a size past the limits is refused, not read.
TEST_F(Campaigns, DeepOrHugeNoticeListsAreRefused) {
    const auto list = [](const QByteArray& inside) {
        return "<kavrit-campaigns><campaign name=\"A\"><url value=\"https://notices.test/a\"/>" + inside +
               "</campaign></kavrit-campaigns>";
    };
    struct Case {
        const char* name;
        QByteArray data;
    };
    // The last two rows are well formed, so depth or size alone must cause the refusal. The third
    // holds 1,048,576 bytes of text before its markup is counted.
    const Case cases[] = {
        {"nested 1,000,000 deep", "<kavrit-campaigns>" + QByteArray("<a>").repeated(1'000'000)},
        {"nested past the limit, closed", list(QByteArray("<a>").repeated(40) + QByteArray("</a>").repeated(40))},
        {"over a mebibyte", list("<x>" + QByteArray(1 << 20, 'x') + "</x>")},
    };
    for (const Case& c : cases) EXPECT_FALSE(TQParseCampaigns(c.data)) << c.name;
    // With the two enclosing elements this is 22 levels, against 42 in the refused row.
    const auto within = TQParseCampaigns(list(QByteArray("<a>").repeated(20) + QByteArray("</a>").repeated(20)));
    ASSERT_TRUE(within) << "nesting within the limit";
    EXPECT_EQ(within->size(), 1u);
}

TEST_F(Campaigns, LaunchesSinceANoticeWasShown) {
    const TQCampaign notice{.name = "X", .category = {}, .url = {}, .conditions = {}, .windowSize = {}};
    const auto sinceShown = [&] { return side("launch-count - X:launch-count"); };
    storage.setStorageValue(4, "launch-count");
    EXPECT_EQ(sinceShown(), 4) << "never shown: every launch";
    // Copies the current launch-count to the notice's own key, so the difference becomes 4 - 4 =
    // 0; two more launches make it 6 - 4 = 2.
    notice.didRun(storage);
    EXPECT_EQ(sinceShown(), 0);
    storage.incrementStorageValueForKey("launch-count");
    storage.incrementStorageValueForKey("launch-count");
    EXPECT_EQ(sinceShown(), 2);
    EXPECT_EQ(storage.storageValueForKey("X:show-count"), 1);
    notice.dontShowAgain(storage);
    EXPECT_EQ(storage.storageValueForKey(":dont-show-again"), 0) << "no category, nothing switched off";
}

TEST_F(Campaigns, PagesComeOnlyFromTheServerAndOnlyWebLinksOpen) {
    const QString server = "https://updates.example.test/";
    EXPECT_TRUE(TQNoticePageIsAllowed(QUrl("https://updates.example.test/n/1.html"), server));
    EXPECT_FALSE(TQNoticePageIsAllowed(QUrl("https://elsewhere.test/n.html"), server));
    EXPECT_FALSE(TQNoticePageIsAllowed(QUrl("http://updates.example.test/n.html"), server));
    // An empty server address allows no page, even one over https.
    EXPECT_FALSE(TQNoticePageIsAllowed(QUrl("https://updates.example.test/n.html"), QString()));
    EXPECT_TRUE(TQNoticeLinkMayOpen(QUrl("http://a.test/")));
    EXPECT_FALSE(TQNoticeLinkMayOpen(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(TQNoticeLinkMayOpen(QUrl("javascript:alert(1)")));
}

TEST_F(Campaigns, TheManagerCountsLaunchesAndFetchesTheConfiguredFile) {
    nettest::LoopbackServer server;
    QNetworkAccessManager network;
    server.reply("/campaign_data_production/campaign_data.xml",
                 {.body = "<kavrit-campaigns><campaign name=\"N\"/></kavrit-campaigns>"});
    int ready = 0;
    // Constructing a manager is what counts a launch, so each call adds one. The clock stands 5
    // seconds into day 9000, and the day count drops those seconds.
    const auto make = [&] {
        auto manager =
            std::make_unique<TQCampaignManager>(TQCampaignManagerOptions{.defaults = &defaults,
                                                                         .network = &network,
                                                                         .now = [] { return 86'400.0 * 9000 + 5; },
                                                                         .platform = {{"kavrit-build", 41101}}});
        QObject::connect(manager.get(), &TQCampaignManager::campaignsReady, manager.get(), [&] { ++ready; });
        return manager;
    };
    auto first = make();
    first->fetchNewCampaigns();
    EXPECT_FALSE(first->isFetching()) << "no address, no fetch";
    auto second = make();
    EXPECT_EQ(storage.storageValueForKey("launch-count"), 2);
    EXPECT_EQ(storage.storageValueForKey("day-count"), 9000);
    EXPECT_EQ(storage.storageValueForKey("kavrit-build"), 41101);
    // The address is set after the second manager was built, so it has to be looked up when the
    // fetch starts.
    defaults.setStringForKey(server.address(), kTQUpdateServerAddress);
    second->fetchNewCampaigns();
    // Server and client share this thread, so the reply can arrive only while this wait runs the
    // event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready == 1; }));
    ASSERT_NE(second->evaluateCampaigns(), nullptr);
    EXPECT_EQ(second->evaluateCampaigns()->name, u"N");
}

}  // namespace
}  // namespace kavrit
