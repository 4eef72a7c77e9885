/*
 * Drives the network services through application startup and checks the notice window, the help
 * menu and the update prompt. The notice tests store the loopback server's address in the
 * defaults, set the replies, launch, and then report the campaign step, after which the list and
 * its page are fetched and a window appears. The prompt tests skip the network and hand over
 * update information directly. Links that would go to the browser are collected in a list, and
 * windows that depend on a fetch are awaited by running the event loop.
 */
#include "app/shell/TQNetworkServices.h"
#include "app/shell/tests/LoopbackServer.h"

#include "platform/foundation/UserDefaults.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace kavrit {
namespace {

class NetworkServices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }
    // Builds a new services object on the fixture's defaults, so the server address has to be
    // stored before the call if notices are expected. Values recorded by an earlier launch in the
    // same test stay in those defaults.
    void launch() {
        services = std::make_unique<TQNetworkServices>(TQNetworkServicesOptions{
            .defaults = &defaults, .closeAllDocuments = {}, .quit = {}, .openInBrowser = [this](const QUrl& url) {
                opened << url;
            }});
        services->applicationDidFinishLaunching();
    }

    // The defaults and the server are declared before the services, which keep a pointer to the
    // defaults, so both are still alive when the services are destroyed.
    QTemporaryDir root;
    UserDefaults defaults{root.filePath("defaults.ini")};
    nettest::LoopbackServer server;
    std::unique_ptr<TQNetworkServices> services;
    QList<QUrl> opened;
};

TEST_F(NetworkServices, AFreshInstallFetchesNothingAndTheHelpMenuOffersTheServices) {
    launch();
    services->startupReachedCampaignStep();
    QMenu help;
    services->addHelpMenuItems(help);
    QStringList titles;
    // The empty first title is an action without text, as a menu separator is.
    for (const QAction* action : help.actions()) titles << action->text();
    EXPECT_EQ(titles,
              QStringList({"", "Check for Updates...", "Feedback and Support...", "Migrate Older Installation..."}));
    // Gives an unwanted request time to reach the server; without running the event loop the list
    // would be empty whatever the services did.
    QTest::qWait(20);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(services->noticeWindow(), nullptr);
}

TEST_F(NetworkServices, TheLaunchNoticeShowsAndIsRecordedWhenItsWindowCloses) {
    defaults.setStringForKey(server.address(), kTQUpdateServerAddress);
    server.reply("/campaign_data_production/campaign_data.xml",
                 {.body = QStringLiteral("<kavrit-campaigns><campaign name=\"N\" category=\"tips\" "
                                         "window-size=\"100x500\"><url value=\"%1/n.html\"/></campaign>"
                                         "</kavrit-campaigns>")
                              .arg(server.address())
                              .toUtf8()});
    server.reply("/n.html", {.body = "<p><a href=\"file:///etc/passwd\">local</a> "
                                     "<a href=\"https://example.test/more\">more</a></p>"});
    launch();
    services->startupReachedCampaignStep();
    ASSERT_TRUE(QTest::qWaitFor([&] { return services->noticeWindow() != nullptr; }));
    QDialog* window = services->noticeWindow();
    // The notice asks for 100x500; the width is raised to 200 and the height kept.
    EXPECT_EQ(window->size(), QSize(200, 500));
    auto* box = window->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr) << "a notice with a category can be switched off";
    box->setChecked(true);
    auto* page = window->findChild<QTextBrowser*>();
    // Raises the signal a mouse click on the link would raise, so no link has to be located on the
    // page.
    emit page->anchorClicked(QUrl("file:///etc/passwd"));
    EXPECT_TRUE(opened.isEmpty()) << "only web links open";
    // The test does not close the window itself, so this passes only if the window goes away after
    // the click, even though the link was refused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return services->noticeWindow() == nullptr; }));
    TQCampaignConditionStorage& storage = services->campaignManager()->storage();
    EXPECT_EQ(storage.storageValueForKey("N:show-count"), 1);
    // The notice's own launch-count holds the number of the launch at which it was shown, here the
    // first.
    EXPECT_EQ(storage.storageValueForKey("N:launch-count"), 1);
    // The ticked box is stored under the category, not under the notice's name, so it would cover
    // other notices in "tips" too.
    EXPECT_EQ(storage.storageValueForKey("tips:dont-show-again"), 1);
    // The list holds just this campaign, so switching off its category leaves nothing to choose.
    EXPECT_EQ(services->campaignManager()->evaluateCampaigns(), nullptr);
}

// A notice page names a device for its pictures and style sheet: none is read (a picture of /dev/zero was read until
// memory ran out). A page past the size limit is not shown.
TEST_F(NetworkServices, ANoticePageReadsNoFileAndIsBoundedInSize) {
    defaults.setStringForKey(server.address(), kTQUpdateServerAddress);
    // The page name serves as both the campaign's name and the last part of its address, so the
    // two launches below use campaigns with separate records.
    const auto campaigns = [&](const char* page) {
        return QStringLiteral("<kavrit-campaigns><campaign name=\"%2\"><url value=\"%1/%2\"/></campaign>"
                              "</kavrit-campaigns>")
            .arg(server.address(), QLatin1String(page))
            .toUtf8();
    };
    server.reply("/campaign_data_production/campaign_data.xml", {.body = campaigns("n.html")});
    // The device is named in three ways: as a style sheet, as a picture by bare path and as a
    // picture by file URL. Reading any of them would not end, so the window appearing at all is
    // part of the check.
    server.reply("/n.html", {.body = "<html><head><link rel=\"stylesheet\" href=\"/dev/zero\"></head><body>"
                                     "<p>NOTICE<img src=\"/dev/zero\"><img src=\"file:///dev/zero\"></p>"
                                     "</body></html>"});
    launch();
    services->startupReachedCampaignStep();
    ASSERT_TRUE(QTest::qWaitFor([&] { return services->noticeWindow() != nullptr; }));
    auto* page = services->noticeWindow()->findChild<QTextBrowser*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->toPlainText().contains(u"NOTICE"));
    services->noticeWindow()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return services->noticeWindow() == nullptr; }));

    // Drops the first services object before the list is replaced, so the second launch starts
    // with a new manager that fetches the new list.
    services.reset();
    server.reply("/campaign_data_production/campaign_data.xml", {.body = campaigns("big.html")});
    // 3 << 20 is 3,145,728 bytes of text, before the tags.
    server.reply("/big.html", {.body = "<p>" + QByteArray(3 << 20, 'x') + "</p>"});
    launch();
    services->startupReachedCampaignStep();
    // Waits until the page has been asked for. Otherwise the missing window would prove nothing,
    // as it might only mean that the fetch had not begun. The request log spans both launches, but
    // the first one asked for another page.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::count_if(server.requests().begin(), server.requests().end(),
                             [](const auto& r) { return r.path == "/big.html"; }) == 1;
    }));
    // The server logs a request before it writes the reply, so the large body still needs time to
    // arrive and be judged.
    QTest::qWait(300);
    EXPECT_EQ(services->noticeWindow(), nullptr) << "over the size limit";
}

// A notice page whose pictures name a pipe (whose opening waits for a writer) and a picture too
// large: neither is read, only the picture the page carries is drawn. A notice asking for a window
// larger than the screen gets the screen.
TEST_F(NetworkServices, ANoticeDrawsOnlyThePicturesItCarriesInAWindowWithinTheScreen) {
    const QString pipe = root.filePath("pipe.png");
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does, so one attempt to load it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Returns the picture as a data URL, which puts its bytes in the page itself and needs no
    // further fetch.
    const auto png = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
    };
    const QString carried = png(3, 2);
    // A single colour compresses to little data, but decoded at 4 bytes a pixel it would take 5000
    // * 5000 * 4 = 100,000,000 bytes. The limit must therefore look at the dimensions, not at the
    // length of the URL.
    const QString huge = png(5000, 5000);
    defaults.setStringForKey(server.address(), kTQUpdateServerAddress);
    server.reply("/campaign_data_production/campaign_data.xml",
                 {.body = QStringLiteral("<kavrit-campaigns><campaign name=\"N\" window-size=\"32767x32767\">"
                                         "<url value=\"%1/n.html\"/></campaign></kavrit-campaigns>")
                              .arg(server.address())
                              .toUtf8()});
    // The pipe is named twice, by bare path and by file URL, since the two could be resolved
    // differently.
    server.reply("/n.html", {.body = QStringLiteral("<p>NOTICE<img src=\"%1\"><img src=\"file://%1\">"
                                                    "<img src=\"%2\"><img src=\"%3\"></p>")
                                         .arg(pipe, carried, huge)
                                         .toUtf8()});
    launch();
    services->startupReachedCampaignStep();
    ASSERT_TRUE(QTest::qWaitFor([&] { return services->noticeWindow() != nullptr; }));
    QDialog* window = services->noticeWindow();
    auto* page = window->findChild<QTextBrowser*>();
    ASSERT_NE(page, nullptr);
    page->grab();  // lays the page out and draws its pictures
    EXPECT_TRUE(page->toPlainText().contains(u"NOTICE"));
    // Asks the document for the picture by its URL. A refused picture comes back as a 1x1 image,
    // not as a missing one, so its size tells it from the 3x2 picture that was accepted.
    const auto picture = [&](const QString& url) {
        return page->document()->resource(QTextDocument::ImageResource, QUrl(url)).value<QImage>().size();
    };
    EXPECT_EQ(picture(carried), QSize(3, 2));
    EXPECT_EQ(picture(huge), QSize(1, 1)) << "past the pixel limit: an empty picture";
    EXPECT_EQ(picture(pipe), QSize(1, 1));
    EXPECT_EQ(picture(QStringLiteral("file://") + pipe), QSize(1, 1));
    // The available size leaves out areas the desktop reserves, such as panels, so the limit can
    // be smaller than the full screen.
    const QSize screen = window->screen()->availableSize();
    EXPECT_LE(window->width(), screen.width());
    EXPECT_LE(window->height(), screen.height());
    window->close();
}

// The update information's version and system name are shown as their characters: a version
// holding a picture of a device is no picture.
TEST_F(NetworkServices, TheUpdatePromptShowsTheVersionItWasSentAsPlainText) {
    launch();
    TQKavritUpdateInfo info;
    // The prompt drops the last part of the version, so ".1" is absent from the title expected
    // below while the markup stays as typed.
    info.fullVersion = "9.<img src=/dev/zero>.5.1";
    // A required system of 99 brings up the compatibility text, which carries the second string
    // with markup.
    info.systemVersion = 99;
    info.storedSystemVersionString = "<b>System</b> 99";
    services->showUpdatePrompt(info);
    ASSERT_NE(services->updatePrompt(), nullptr);
    QStringList texts;
    for (const QLabel* label : services->updatePrompt()->findChildren<QLabel*>())
        if (!label->text().isEmpty()) {
            // A label left on its default format guesses from the text and would render these
            // tags, so each label that has text must be set to plain text explicitly.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            texts << label->text();
        }
    EXPECT_TRUE(texts.contains(u"Kavrit 9.<img src=/dev/zero>.5 is available!")) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.join(u'|').contains(u"compatible with <b>System</b> 99 or later"))
        << texts.join(u'|').toStdString();
    services->updatePrompt()->close();
}

TEST_F(NetworkServices, AnIncompatibleReleaseCannotBeInstalled) {
    launch();
    TQKavritUpdateInfo info;
    info.fullVersion = "4.2.0.42000";
    info.infoURL = QUrl("https://example.test/notes");
    // Requires a system newer than the one running, which turns the install button into a disabled
    // "Can't Update".
    info.systemVersion = 99;
    info.storedSystemVersionString = "System 99";
    services->showUpdatePrompt(info);
    ASSERT_NE(services->updatePrompt(), nullptr);
    QPushButton* install = nullptr;
    // The button is found by its title, so a changed title fails at the null check below instead
    // of being dereferenced.
    for (QPushButton* button : services->updatePrompt()->findChildren<QPushButton*>())
        if (button->text() == u"Can't Update") install = button;
    ASSERT_NE(install, nullptr);
    EXPECT_FALSE(install->isEnabled());
    services->updatePrompt()->close();
}

}  // namespace
}  // namespace kavrit
