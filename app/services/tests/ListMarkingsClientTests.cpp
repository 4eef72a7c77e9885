// A list as the markings palette's front client: which focus changes hand the palette back to the
// client it displaced, over a palette stand-in holding one front client.

#include "app/services/TQListMarkingsClient.h"

#include "platform/foundation/Hook.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {
namespace {

// Registering replaces whoever was in front without telling it, so giving the palette back is left
// to the client that did the displacing. That handover is what the tests below observe through
// frontClient().
class OnePalette final : public TQMarkingsPaletteClients {
public:
    void registerFrontClient(TQMarkingsPaletteClient* client) override { front_.reset(client); }
    void resignFrontClient(TQMarkingsPaletteClient* client) override {
        // A resignation counts only from the client in front. One from a client already displaced
        // must not clear its successor.
        if (client != front_.get() || !client) return;
        front_.reset(nullptr);
    }
    void adjustForClient(TQMarkingsPaletteClient* client) override {
        // Counted only for the client in front, so a count of 1 also proves that the list held the
        // palette when it applied the marker.
        if (client == front_.get()) ++adjusted;
    }
    TQMarkingsPaletteClient* frontClient() const override { return front_.get(); }
    int adjusted = 0;

private:
    TQWeakFrontClient<TQMarkingsPaletteClient> front_;
};

// Its answers are fixed because the tests only compare its address with the front client.
class Document final : public TQMarkingsPaletteClient {
public:
    bool supportsAnyTextMarker() override { return false; }
    bool canScanForMarkedText() override { return true; }
    std::vector<const TQMarkerType*> selectedMarkings() override { return {}; }
    void applyMarker(const TQMarkerType*) override {}
    void findMarkedTextOfType(const TQMarkerType*, bool) override {}
    bool editingEnabled() override { return true; }
};

// A window with the list and a text field, the document its palette's client.
struct Fixture {
    OnePalette palette;
    // Members are destroyed in reverse order, so the list goes before the document, the hook and
    // the palette. A list that dies in front gives the palette back, and needs all three still
    // there.
    ScopedHook<TQMarkingsPaletteClients*> bound{TQMarkingsPaletteClients::hook(), &palette};
    Document document;
    std::vector<const TQMarkerType*> applied;
    // The lambda captures this, so a fixture has to stay where it was built and must not be copied
    // or moved.
    std::unique_ptr<TQListMarkingsClient> list = std::make_unique<TQListMarkingsClient>(TQListMarkingsClient::Answers{
        .selectedMarkings = [] { return std::vector<const TQMarkerType*>{}; },
        .applyMarker = [this](const TQMarkerType* marker) { applied.push_back(marker); }});
    QWidget window;
    QLineEdit* listWidget = new QLineEdit(&window);
    QLineEdit* field = new QLineEdit(&window);

    Fixture() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(listWidget);
        layout->addWidget(field);
        window.show();
        window.activateWindow();
        // Registered before any list takes the focus, so that there is a client to displace and
        // return to.
        palette.registerFrontClient(&document);
    }
};

TEST(ListMarkingsClient, TheFocusedListTakesThePaletteAndAFocusMoveInItsWindowGivesItBack) {
    Fixture f;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    f.list->listDidTakeFocus();
    EXPECT_EQ(f.palette.frontClient(), f.list.get());
    // Taking the focus while already in front must not record the list as its own displaced
    // client, or the loss below would hand the palette back to the list.
    f.list->listDidTakeFocus();
    f.list->applyMarker(nullptr);
    EXPECT_EQ(f.applied.size(), 1u);
    EXPECT_EQ(f.palette.adjusted, 1) << "the palette follows the applied marker";

    f.list->listDidLoseFocus(*f.listWidget);
    EXPECT_EQ(f.palette.frontClient(), &f.document) << "not lost by taking the focus twice";
    // A second loss finds the document in front already and has to leave it there.
    f.list->listDidLoseFocus(*f.listWidget);
    EXPECT_EQ(f.palette.frontClient(), &f.document);
}

TEST(ListMarkingsClient, APopupOrAnotherWindowLeavesTheListTheClient) {
    Fixture f;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    f.list->listDidTakeFocus();

    QMenu menu;
    menu.addAction(QStringLiteral("Marker"));
    menu.popup(f.window.mapToGlobal(QPoint(10, 10)));
    // The loss is reported only once the popup is up, since the open popup is what makes the list
    // keep the palette.
    ASSERT_TRUE(QApplication::activePopupWidget());
    f.list->listDidLoseFocus(*f.listWidget);
    EXPECT_EQ(f.palette.frontClient(), f.list.get()) << "the Markers menu acts on the list";
    menu.close();

    QWidget other;
    other.show();
    other.activateWindow();
    // The other window has to be active before the loss is reported. Otherwise it would look like
    // a focus move inside the list's own window, which gives the palette back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    f.list->listDidLoseFocus(*f.listWidget);
    EXPECT_EQ(f.palette.frontClient(), f.list.get()) << "the palette's own window took the focus";
}

TEST(ListMarkingsClient, AListGoneAwayGivesThePaletteBackAndADisplacedClientGoneIsForgotten) {
    Fixture f;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    f.list->listDidTakeFocus();
    f.list.reset();
    EXPECT_EQ(f.palette.frontClient(), &f.document);

    auto list = std::make_unique<TQListMarkingsClient>(TQListMarkingsClient::Answers{});
    {
        // The inner scope destroys the displaced client while the list is still in front. The
        // later loss then has nobody to return to and leaves null, not the fixture's document,
        // which was displaced earlier by another client.
        Document gone;
        f.palette.registerFrontClient(&gone);
        list->listDidTakeFocus();
    }
    list->listDidLoseFocus(*f.listWidget);
    EXPECT_EQ(f.palette.frontClient(), nullptr) << "no client registered that no longer exists";
}

}  // namespace
}  // namespace kavrit
