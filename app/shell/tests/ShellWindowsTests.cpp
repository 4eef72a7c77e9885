/*
 * Drives the privacy window and the modal about panel through their own widgets, with the settings
 * in a temporary defaults file. The fixture binds an analytics context to a hook, so the static
 * analytics calls in the tests read and write those same defaults. A replacement browser opener
 * appends the requested addresses to a list, which lets a test compare exactly what would have
 * been opened.
 */
#include "app/shell/TQAboutPanel.h"
#include "app/shell/TQPrivacyWindow.h"

#include "app/services/TQAnalytics.h"
#include "app/services/TQKavritBorderlessWindow.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

class ShellWindows : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // The order of these members matters: defaults needs the folder's path, context points to
    // defaults and bound points to context. Destruction runs in reverse, so no pointer outlives
    // its target.
    QTemporaryDir root;
    UserDefaults defaults{root.filePath("defaults.ini")};
    TQAnalyticsContext context{.defaults = &defaults};
    ScopedHook<TQAnalyticsContext*> bound{TQAnalyticsContext::hook(), &context};
    QList<QUrl> opened;
};

TEST_F(ShellWindows, ThePrivacyCheckBoxSwitchesAnalyticsAtOnce) {
    TQAnalyticsEvent::setAnalyticsEnabled(true);
    TQPrivacyWindow privacy(&defaults);
    privacy.showWindow();
    QCheckBox* box = privacy.sendInfoCheckboxControl();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(privacy.window()));
    EXPECT_TRUE(box->isChecked());
    // Without a position the click would go to the centre of the widget, which can miss the
    // clickable part when the box is wider than its label. Four pixels from the left edge hits the
    // box itself.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(TQAnalyticsEvent::analyticsEnabled());
    EXPECT_FALSE(TQAnalyticsEvent::postEventWithCategoryActionLabelValueDimensionsMetrics("general", "launch", "", 0));
    box->click();
    EXPECT_TRUE(TQAnalyticsEvent::analyticsEnabled());
    // Showing again reads the setting anew.
    TQAnalyticsEvent::setAnalyticsEnabled(false);
    privacy.showWindow();
    EXPECT_FALSE(box->isChecked());
}

TEST_F(ShellWindows, LinksOpenInTheBrowserAndThePageStays) {
    defaults.setStringForKey("https://maker.test", kTQMakerWebAddress);
    TQPrivacyWindow privacy(&defaults);
    privacy.setBrowserOpener([this](const QUrl& url) { opened.append(url); });
    privacy.showWindow();
    QTextBrowser* page = privacy.webview();
    const QString html = page->toHtml();
    EXPECT_TRUE(html.contains("https://maker.test/privacy"));
    const QString text = page->toPlainText();

    // Emitting the signal stands in for a mouse click and needs no layout positions. A bare
    // fragment points into the page, so the opener must not be called.
    emit page->anchorClicked(QUrl("#analytics"));
    EXPECT_TRUE(opened.isEmpty());
    emit page->anchorClicked(QUrl("https://maker.test/privacy"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://maker.test/privacy")});
    EXPECT_EQ(page->toPlainText(), text);

    // Without the maker's address the page has no online link.
    TQPrivacyWindow unset(&defaults);
    // Removing the address between construction and showing means that the page has to reflect the
    // defaults as they are when showWindow runs.
    defaults.removeObjectForKey(kTQMakerWebAddress);
    unset.showWindow();
    EXPECT_FALSE(unset.webview()->toHtml().contains("maker.test"));
}

TEST_F(ShellWindows, TheAboutPanelRunsModallyUntilClicked) {
    TQAboutPanel panel(&defaults);
    panel.setBrowserOpener([this](const QUrl& url) { opened.append(url); });
    bool checked = false;
    // show() blocks until the panel ends, so the checks are queued first and run inside its event
    // loop. The checked flag then proves that they ran to the end.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(panel.window());
        EXPECT_TRUE(panel.window()->isVisible());
        EXPECT_EQ(panel.versionLabel()->text(), "v4.1.1b1");
        EXPECT_EQ(panel.window()->windowTitle(), u"About Kavrit") << "for the window system";
        EXPECT_TRUE(panel.creditsTextView()->toPlainText().contains("Kavrit"));
        checked = true;
        panel.gotoWuntar();  // no maker's address: nothing opened, the panel ends
    });
    panel.show();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(panel.window());
    EXPECT_TRUE(opened.isEmpty());

    defaults.setStringForKey("https://maker.test", kTQMakerWebAddress);
    // The same panel is run a second time, now with an address stored, so gotoWuntar both opens it
    // and ends the panel.
    QTimer::singleShot(0, [&] { panel.gotoWuntar(); });
    panel.show();
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://maker.test")});
}

}  // namespace
}  // namespace kavrit
