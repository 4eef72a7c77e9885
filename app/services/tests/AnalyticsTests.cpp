/*
 * Checks the analytics events from payload text to delivery, using a local HTTP server in place of
 * a real collector. The fixture binds a context holding temporary settings, a clock the tests move
 * by hand and a network manager, and the code under test reads its world through that context.
 * Server and client share one thread, so requests advance only while a test runs the event loop in
 * qWait or qWaitFor.
 */
#include "app/services/TQAnalytics.h"

#include "platform/foundation/UserDefaults.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

constexpr double kDay = 86'400;

// A collector on loopback: keeps each request's head and body, answers 200 unless told to hang.
class Collector : public QObject {
    Q_OBJECT
public:
    Collector() {
        // No port is given, so the system picks a free one; url() reads it back from the server.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/collect").arg(server.serverPort()); }

    QTcpServer server;
    bool answer = true;
    QList<QByteArray> heads;
    QList<QByteArray> bodies;

private:
    // Collects one request, which may arrive over several readyRead signals. The bytes wait in
    // pending until the blank line and then the full body are there; a head without a content
    // length counts as having no body.
    void read(QTcpSocket* socket) {
        QByteArray& buffer = pending[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        // Splitting at the newline leaves a carriage return on each line, which trimmed() drops
        // before the number is parsed. The header name with its colon is 15 characters long.
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length) return;
        heads.append(head);
        bodies.append(buffer.mid(end + 4, length));
        // Has to follow the last use of buffer, which refers to the entry removed here.
        pending.remove(socket);
        if (answer) socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    QHash<QTcpSocket*, QByteArray> pending;
};

class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        defaults.setStringForKey("cid-1", kTQAnalyticsClientID);
        defaults.setStringForKey("UA-T", kTQAnalyticsTrackingID);
    }
    // Stores the first launch as a date relative to the present value of now, so moving now
    // afterwards also changes the age.
    void launches(std::int64_t count, double daysAgo) {
        defaults.setIntegerForKey(count, kTQAnalyticsLaunchCount);
        defaults.setDoubleForKey(now - daysAgo * kDay, kTQAnalyticsFirstLaunchDate);
    }
    std::shared_ptr<TQAnalyticsEvent> post(const QString& label, const Dictionary* dimensions = nullptr) {
        return TQAnalyticsEvent::postEventWithCategoryActionLabelValueDimensionsMetrics("general", "load-save", label,
                                                                                        3, dimensions);
    }

    // The order of these members matters: defaults needs the directory's path, context takes the
    // addresses of defaults and network, and bound comes last so that it is destroyed first, while
    // the context it points to still exists.
    QTemporaryDir root;
    UserDefaults defaults{root.filePath("defaults.ini")};
    double now = 800'000'000;
    QNetworkAccessManager network;
    // The lambda reads the fixture's now at each call, so a test passes time by adding to it.
    TQAnalyticsContext context{.defaults = &defaults, .now = [this] { return now; }, .network = &network};
    ScopedHook<TQAnalyticsContext*> bound{TQAnalyticsContext::hook(), &context};
};

TEST_F(Analytics, ThePayload) {
    // Fixes the launch history that the computed dimensions depend on; the expected cd5=0 is the
    // week of operation for a first launch made just now.
    launches(1, 0);
    struct Case {
        const char* label;
        std::int64_t value;
        Dictionary dimensions;
        const char* payload;
    };
    // The second case shows that an empty label drops el altogether. In the third, a given week of
    // 9 replaces the computed 0, the space is percent-encoded, and a dimension with an unknown
    // name goes to cd20.
    const Case cases[] = {
        {"first",
         0,
         {},
         "v=1&tid=UA-T&cid=cid-1&t=event&ec=c&ea=a&el=first&ev=0&cd1=full-retail&cd13=4.1.1&cd2=1&cd5=0"},
        {"", 7, {}, "v=1&tid=UA-T&cid=cid-1&t=event&ec=c&ea=a&ev=7&cd1=full-retail&cd13=4.1.1&cd2=1&cd5=0"},
        {"a b",
         1,
         {{"week-of-operation", String::with("9")},
          {"document-type", String::with("kavrit")},
          {"mystery", String::with("x")}},
         "v=1&tid=UA-T&cid=cid-1&t=event&ec=c&ea=a&el=a%20b&ev=1&cd1=full-retail&cd13=4.1.1&cd2=1&cd5=9&cd4=kavrit&"
         "cd20=x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const TQAnalyticsEvent event("c", "a", c.label, c.value, makeRef<const Dictionary>(c.dimensions), nullptr);
        EXPECT_EQ(event.composePayload(), c.payload);
    }
    const TQAnalyticsEvent metric("c", "a", "", 0, nullptr,
                                  makeRef<const Dictionary>(Dictionary{{"m", Number::withInt(4)}}));
    // Metrics come at the end of the payload, and the name "m" falls to slot 20, as the unknown
    // dimension did above.
    EXPECT_TRUE(metric.composePayload().endsWith("&cm20=4"));
}

TEST_F(Analytics, SessionFrequencyAndWeekOfOperation) {
    struct Case {
        std::int64_t launches;
        double days;
        const char* frequency;
        std::uint64_t week;
    };
    // Weeks are whole ones, rounded down: 90 days is 12.86 weeks and gives 12, while 6.9 days
    // gives 0. The frequency depends on age as well as count, since 25 launches give "1" over 90
    // days but "3" over 30.
    for (const Case& c : {Case{1, 0, "1", 0}, Case{25, 90, "1", 12}, Case{25, 30, "3", 4}, Case{10, 6.9, "2", 0}}) {
        SCOPED_TRACE(c.days);
        launches(c.launches, c.days);
        EXPECT_EQ(TQAnalyticsEvent::sessionFrequency(), c.frequency);
        EXPECT_EQ(TQAnalyticsEvent::weekOfOperation(), c.week);
    }
}

TEST_F(Analytics, TheFirstLaunch) {
    TQAnalyticsTrace& trace = TQAnalyticsTrace::sharedTrace();
    trace.logEvent(TQAnalyticsTraceKind::ApplicationLaunch);
    EXPECT_EQ(trace.launchCount(), 1);
    EXPECT_EQ(trace.firstLaunchDate(), now);
    EXPECT_EQ(TQAnalyticsEvent::weekOfOperation(), 0u);
    EXPECT_EQ(TQAnalyticsEvent::sessionFrequency(), "1");
    now += 3 * kDay;
    trace.logEvent(TQAnalyticsTraceKind::ApplicationLaunch);
    EXPECT_EQ(trace.launchCount(), 2);
    // Equals the starting value of now: the second launch raises the count but leaves the first
    // date alone.
    EXPECT_EQ(trace.firstLaunchDate(), now - 3 * kDay);

    // The trace is shared by the whole process, so the counter may not start at zero; only its
    // increase is checked.
    const std::uint64_t before = trace.counter(TQAnalyticsTraceKind::AutotitleAddEdit);
    trace.logEvent(TQAnalyticsTraceKind::AutotitleAddEdit);
    EXPECT_EQ(trace.counter(TQAnalyticsTraceKind::AutotitleAddEdit), before + 1);
    EXPECT_EQ(trace.quitDimensions()->stringForKey("an_autotitle_use").left(4), "YES-");
}

TEST_F(Analytics, OffByDefaultAndNoServerUnlessConfigured) {
    Collector collector;
    EXPECT_FALSE(TQAnalyticsEvent::analyticsEnabled());
    // While analytics is off, posting returns a null event, unlike the cases below, which return
    // an event marked NotSent.
    EXPECT_FALSE(post("x"));
    TQAnalyticsEvent::setAnalyticsEnabled(true);
    // No collection URL, or plain HTTP to a host that is not loopback: nothing is sent.
    for (const QString& url : {QString(), QStringLiteral("http://example.com/collect")}) {
        defaults.setStringForKey(url, kTQAnalyticsCollectionURL);
        const auto event = post("x");
        ASSERT_TRUE(event);
        EXPECT_EQ(event->status(), TQAnalyticsEvent::NotSent);
    }
    // Runs the event loop so that a stray connection would have time to show up.
    QTest::qWait(50);
    EXPECT_FALSE(collector.server.hasPendingConnections());
    EXPECT_TRUE(collector.bodies.isEmpty());
}

TEST_F(Analytics, PostsToALoopbackCollector) {
    Collector collector;
    TQAnalyticsEvent::setAnalyticsEnabled(true);
    // Plain HTTP is accepted here because the host is loopback.
    defaults.setStringForKey(collector.url(), kTQAnalyticsCollectionURL);
    launches(1, 0);
    const auto event = post("quit");
    ASSERT_TRUE(event);
    // Category and action are the same in each post() call, so it is the label "quit" that makes
    // this true; "other" at the end of the test gives false.
    EXPECT_TRUE(event->sentForModal());
    // Holds right after posting, as the reply can't be handled before the event loop runs.
    EXPECT_TRUE(event->isSending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return event->status() == TQAnalyticsEvent::Sent; }));
    ASSERT_EQ(collector.bodies.size(), 1);
    EXPECT_EQ(QString::fromLatin1(collector.bodies[0]), event->composePayload());
    EXPECT_TRUE(collector.heads[0].startsWith("POST /collect "));
    EXPECT_TRUE(collector.heads[0].contains("Kavrit/4.1.1"));
    EXPECT_FALSE(event->isSending());
    EXPECT_FALSE(post("other")->sentForModal());
}

TEST_F(Analytics, TimesOutOnlyAfterTenSeconds) {
    Collector collector;
    // The request is received but never answered, which keeps the event in the sending state.
    collector.answer = false;
    TQAnalyticsEvent::setAnalyticsEnabled(true);
    defaults.setStringForKey(collector.url(), kTQAnalyticsCollectionURL);
    const auto event = post("quit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return collector.bodies.size() == 1; }));
    EXPECT_TRUE(event->isSending());
    // Only the fixture's clock moves, so the test doesn't really wait. Exactly ten seconds is
    // still within the limit; one more millisecond passes it.
    now += 10;
    EXPECT_FALSE(event->didTimeout());
    now += 0.001;
    EXPECT_TRUE(event->didTimeout());
}

}  // namespace
}  // namespace kavrit

#include "AnalyticsTests.moc"
