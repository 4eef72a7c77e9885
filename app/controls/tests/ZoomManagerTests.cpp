/*
 * Checks a zoom manager that keeps a menu in step with the client at the front and sends the
 * user's choices back to it. FakeClient supplies the zoom values and records what is sent without
 * applying it, so each test sets the nominal value itself. The fixture connects a menu but no
 * client; tests register one when they need it. Beeps are counted to tell a refused step from one
 * that was sent.
 */
#include "app/controls/TQZoomManager.h"
#include "app/testing/TestBeeps.h"

#include "app/controls/TQModalPanels.h"

#include "model/vocabulary/TQSmallEnums.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <optional>

namespace kavrit::zoommanagertest {
namespace {

class FakeClient final : public TQZoomManagerClient {
public:
    double getNominalZoomValueForZoomManager(TQZoomManager*) override { return nominal; }
    // The actual zoom equals the nominal one unless a test sets it. They differ for the fit modes,
    // whose nominal value is a marker and not a percentage.
    double getActualZoomValueForZoomManager(TQZoomManager*) override { return actual.value_or(nominal); }
    const TQSpreadMode* getSpreadModeForZoomManager(TQZoomManager*) override { return mode; }
    void setNominalZoomValueForZoomManager(double value, TQZoomManager*) override { sentZoom = value; }
    void setSpreadModeForZoomManager(const TQSpreadMode* m, TQZoomManager*) override { sentMode = m; }

    double nominal = 100;
    std::optional<double> actual;
    const TQSpreadMode* mode = TQSpreadMode::spreadModeWithValue(0);
    std::optional<double> sentZoom;
    const TQSpreadMode* sentMode = nullptr;
};

class ZoomManager : public ::testing::Test {
protected:
    void SetUp() override {
        // Zoom In and Zoom Out are optional, and the tests below look them up by title. The last
        // test shows a menu without them.
        manager.setHasZoomInAndOutItems(true);
        manager.setMenu(&menu);
    }
    // Finds an item by its exact title, or answers null when no item has it.
    QAction* item(const QString& title) const {
        for (QAction* action : menu.actions())
            if (action->text() == title) return action;
        return nullptr;
    }
    QStringList checkedTitles() const {
        QStringList titles;
        for (QAction* action : menu.actions())
            if (action->isChecked()) titles << action->text();
        return titles;
    }

    QMenu menu;
    TQZoomManager manager;
    FakeClient client;
    windowtest::TestBeeps beeps;
};

TEST_F(ZoomManager, StepsFromTheActualZoomToTheNextPreset) {
    manager.registerFrontClient(&client);
    struct Case {
        double nominal;
        std::optional<double> actual;
        bool in;
        std::optional<double> sent;
    };
    // A step goes to the nearest preset strictly beyond the actual zoom, so 113 goes in to 128
    // while 112 goes out to 100. Fit Page at an actual 83 steps to 100 or 75. At the ends, 1600
    // and 25, nothing is sent and there is one beep.
    const Case cases[] = {
        {100, {}, true, 112},
        {113, {}, true, 128},
        {112, {}, false, 100},
        {kTQZoomFitPage, 83, true, 100},
        {kTQZoomFitPage, 83, false, 75},
        {1600, {}, true, std::nullopt},
        {25, {}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        client.nominal = c.nominal;
        client.actual = c.actual;
        client.sentZoom.reset();
        // The counter keeps running through the loop, so each case looks at the difference.
        const int beepsBefore = beeps;
        c.in ? manager.zoomInAction() : manager.zoomOutAction();
        EXPECT_EQ(client.sentZoom, c.sent) << c.nominal << (c.in ? " in" : " out");
        EXPECT_EQ(beeps - beepsBefore, c.sent ? 0 : 1) << c.nominal;
    }
}

TEST_F(ZoomManager, TheOtherValueItemShowsAValueThatIsNoPreset) {
    manager.registerFrontClient(&client);
    client.nominal = 137;
    manager.adjustForClient(&client);
    // 137 matches no preset, so the other item takes it as its title and is checked. The second
    // checked title belongs to the spread mode, a separate group in the same menu.
    EXPECT_EQ(checkedTitles(), (QStringList{QStringLiteral("137%"), client.mode->stringDescription()}));
    EXPECT_EQ(manager.itemForNominalZoomValue(137), manager.otherItem());
    client.nominal = 100;
    manager.adjustForClient(&client);
    EXPECT_EQ(checkedTitles(), (QStringList{QStringLiteral("100%"), client.mode->stringDescription()}));
    // Going back to a preset unchecks the other item but leaves its last value in the title, so
    // 137% can still be picked.
    EXPECT_EQ(manager.otherItem()->text(), QStringLiteral("137%"));
    EXPECT_FALSE(manager.otherItem()->isChecked());
    client.nominal = kTQZoomFitWidth;
    manager.adjustForClient(&client);
    EXPECT_TRUE(item(QStringLiteral("Fit Width"))->isChecked());

    FakeClient other;
    other.nominal = 50;
    manager.adjustForClient(&other);
    EXPECT_TRUE(item(QStringLiteral("Fit Width"))->isChecked()) << "only the front client adjusts";
}

TEST_F(ZoomManager, WithoutAClientEveryItemIsDisabledAndTheDefaultsOn) {
    EXPECT_EQ(manager.frontClient(), nullptr);
    for (QAction* action : menu.actions()) EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // With no client the menu still shows 100% and the spread mode of value 0 as checked, though
    // nothing can be chosen.
    EXPECT_EQ(checkedTitles(),
              (QStringList{QStringLiteral("100%"), TQSpreadMode::spreadModeWithValue(0)->stringDescription()}));
    // Without a client the step is dropped silently, unlike a step past the last preset, which
    // beeps.
    manager.zoomInAction();
    EXPECT_EQ(beeps, 0);
    manager.registerFrontClient(&client);
    EXPECT_TRUE(item(QStringLiteral("Zoom In"))->isEnabled());
    manager.resignFrontClient(&client);
    EXPECT_FALSE(item(QStringLiteral("Zoom In"))->isEnabled());
}

TEST_F(ZoomManager, MenuItemsSendTheirValueAndACancelledPanelNothing) {
    manager.registerFrontClient(&client);
    item(QStringLiteral("400%"))->trigger();
    EXPECT_EQ(client.sentZoom, 400);
    const TQSpreadMode* spread = TQSpreadMode::spreadModeWithValue(3);
    item(spread->stringDescription())->trigger();
    EXPECT_EQ(client.sentMode, spread);

    std::optional<TQNumberPanelRequest> asked;
    double answer = -1;
    // Stands in for the modal panel: it keeps the request and returns answer, captured by
    // reference so the test can change it between the two runs. The -1 of the first run counts as
    // cancelled.
    manager.setNumberPanelRunner([&](const TQNumberPanelRequest& request) {
        asked = request;
        return answer;
    });
    client.sentZoom.reset();
    client.nominal = kTQZoomFitWidth;
    client.actual = 91;
    item(QStringLiteral("Other..."))->trigger();
    ASSERT_TRUE(asked.has_value());
    // The panel opens with the actual 91 because Fit Width has no percentage of its own to show.
    // Its lower limit of 10 lies below 25, where stepping out already stops.
    EXPECT_EQ(asked->initialNumber, 91);
    EXPECT_EQ(asked->minValue, 10);
    EXPECT_EQ(asked->maxValue, 1600);
    EXPECT_FALSE(client.sentZoom.has_value()) << "cancelled";
    answer = 240;
    item(QStringLiteral("Other..."))->trigger();
    EXPECT_EQ(client.sentZoom, 240);
}

TEST_F(ZoomManager, APrivateManagerHasNoZoomInAndOutItems) {
    TQZoomManager privateManager;
    QMenu own;
    privateManager.setMenu(&own);
    EXPECT_EQ(own.actions().first()->text(), QStringLiteral("Fit Width"));
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("Zoom In"));
}

}  // namespace
}  // namespace kavrit::zoommanagertest
