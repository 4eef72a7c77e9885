/*
 * Tests the markings palette as a list, a set of buttons and a menu that all reflect one front
 * client. The client supplies the selected markers and says whether it offers an "any marker"
 * choice, which changes the rows and the menu items. List and menu do not refresh together: the
 * list follows registration and adjustForClient, while the menu's items are rebuilt when it is
 * about to show. Markers are compared by pointer throughout, with null standing for the "any" or
 * "None" choice of the first row.
 */
#include "app/autotitleui/TQMarkingsPalette.h"

#include "model/vocabulary/TQMarkerType.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {
namespace {

const TQMarkerType* marker(int value) { return TQMarkerType::markerTypeWithValue(value); }

class RecordingClient final : public TQMarkingsPaletteClient {
public:
    // The filter answer is fixed for the client's lifetime, so a test that needs the other row
    // layout registers a second client.
    explicit RecordingClient(bool filter) : filter_(filter) {}
    bool supportsAnyTextMarker() override { return filter_; }
    bool canScanForMarkedText() override { return true; }
    std::vector<const TQMarkerType*> selectedMarkings() override { return markings; }
    void applyMarker(const TQMarkerType* m) override { applied.push_back(m); }
    void findMarkedTextOfType(const TQMarkerType* m, bool backward) override { found.push_back({m, backward}); }
    bool editingEnabled() override { return true; }

    std::vector<const TQMarkerType*> markings;
    std::vector<const TQMarkerType*> applied;
    std::vector<std::pair<const TQMarkerType*, bool>> found;

private:
    bool filter_;
};

// The palette's surface in a window, as in a palette heap: check marks show only there.
struct Fixture {
    TQMarkingsPalette palette;
    QWidget window;
    QMenu menu;
    Fixture() {
        auto* layout = new QVBoxLayout(&window);
        // Adding the surface to a layout installed on the window makes it the window's child, and
        // cellStateForRow depends on that.
        layout->addWidget(palette.paletteSurface());
        palette.setMarkerMenu(&menu);
    }
    TQTableView& list() { return *palette.markingsList(); }
    // Separators and items that carry an object name are left out; what remains is taken to be the
    // marker items.
    std::vector<QAction*> markerItems() {
        std::vector<QAction*> items;
        for (QAction* item : menu.actions())
            if (!item->isSeparator() && item->objectName().isEmpty()) items.push_back(item);
        return items;
    }
    // Looks items up by shortcut because the text under one key differs between clients. Returns
    // null when no item has the key, so callers assert before using a result they are not sure of.
    QAction* itemWithKey(const QString& key) {
        for (QAction* item : menu.actions())
            if (item->shortcut() == QKeySequence(key)) return item;
        return nullptr;
    }
};

TEST(MarkingsPalette, NoFrontClientDisablesEveryControlAndMenuItem) {
    Fixture f;
    EXPECT_FALSE(f.list().enabled());
    EXPECT_FALSE(f.palette.previousButton()->isEnabled());
    EXPECT_FALSE(f.palette.nextButton()->isEnabled());
    EXPECT_FALSE(f.palette.applyButton()->isEnabled());
    for (QAction* item : f.menu.actions()) EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();

    RecordingClient client(false);
    f.palette.registerFrontClient(&client);
    EXPECT_TRUE(f.list().enabled());
    EXPECT_TRUE(f.palette.nextButton()->isEnabled());
    EXPECT_FALSE(f.palette.applyButton()->isEnabled()) << "no row selected";
    ASSERT_TRUE(f.itemWithKey(QStringLiteral("Ctrl+Alt+1")));
    EXPECT_TRUE(f.itemWithKey(QStringLiteral("Ctrl+Alt+1"))->isEnabled()) << "keys work before the menu shows";

    f.palette.setPaletteEnabled(false);
    EXPECT_FALSE(f.list().enabled());
    EXPECT_FALSE(f.palette.nextButton()->isEnabled());
}

// A plain client has None in row 0, an unselectable row 1 and markers 1 to 8 in rows 2 to 9. A
// filter client gets "no marker" in row 2 as well, which moves the markers to rows 3 to 10.
TEST(MarkingsPalette, RowsFollowWhetherTheClientOffersTheAnyMarkerChoice) {
    struct Case {
        bool filter;
        std::uint64_t rows;
        QString first;
        int firstMarkerRow;  // the row of "no marker" or of marker 1
        int firstMarkerValue;
    };
    for (const Case& c :
         {Case{false, 10, QStringLiteral("None"), 2, 1}, Case{true, 11, QStringLiteral("<any or no marker>"), 2, 0}}) {
        SCOPED_TRACE(c.filter ? "filter" : "plain");
        Fixture f;
        RecordingClient client(c.filter);
        f.palette.registerFrontClient(&client);
        ASSERT_EQ(f.palette.numberOfRowsForTQTableView(f.list()), c.rows);
        EXPECT_EQ(f.palette.stringForRow(0, f.list()), c.first);
        EXPECT_EQ(f.palette.markerForRow(0), nullptr);
        EXPECT_FALSE(f.palette.tableViewCanSelectRow(f.list(), 1));
        EXPECT_TRUE(f.palette.imageForRow(1, f.list()).isEmpty());
        EXPECT_EQ(f.palette.markerForRow(c.firstMarkerRow), marker(c.firstMarkerValue));
        if (c.filter) EXPECT_EQ(f.palette.stringForRow(2, f.list()), QStringLiteral("no marker"));
        // The eight markers with their names and swatches, the last in the last row.
        for (int value = 1; value <= 8; ++value) {
            // Counts back from the end so that one formula serves both layouts: with 10 rows,
            // marker 1 is in row 10 - 9 + 1 = 2 and marker 8 in row 9; with 11 rows they are in 3
            // and 10.
            const int row = int(c.rows) - 9 + value;
            EXPECT_EQ(f.palette.markerForRow(row), marker(value)) << row;
            EXPECT_EQ(f.palette.stringForRow(row, f.list()), marker(value)->defaultMarkerName());
            EXPECT_FALSE(f.palette.imageForRow(row, f.list()).isEmpty());
        }
        // The row just past the last one yields null, the same answer as rows without a marker.
        EXPECT_EQ(f.palette.markerForRow(std::int64_t(c.rows)), nullptr);

        // The first row applies no marker; a marker row its marker.
        f.palette.tableViewDoubleClickInRowIndex(f.list(), 0);
        f.palette.tableViewDoubleClickInRowIndex(f.list(), c.firstMarkerRow);
        EXPECT_EQ(client.applied, (std::vector<const TQMarkerType*>{nullptr, marker(c.firstMarkerValue)}));
    }
}

TEST(MarkingsPalette, CheckMarksShowOneMarkerOnAndSeveralMixed) {
    Fixture f;
    RecordingClient client(false);
    client.markings = {marker(3)};
    f.palette.registerFrontClient(&client);
    // In the plain layout marker n is in row n + 1, so marker 3 is row 4, marker 4 row 5 and
    // marker 5 row 6. The states are 1 for on, 0 for off and -1 for mixed.
    EXPECT_EQ(f.palette.cellStateForRow(4, f.list()), 1);
    EXPECT_EQ(f.palette.cellStateForRow(5, f.list()), 0);

    client.markings = {marker(3), marker(5)};
    // The changed vector goes unnoticed until both calls are made; list and menu are read only
    // after them.
    f.palette.adjustForClient(&client);
    f.palette.notifyingMenuClientUpdate();
    EXPECT_EQ(f.palette.cellStateForRow(4, f.list()), -1);
    EXPECT_EQ(f.palette.cellStateForRow(6, f.list()), -1);
    EXPECT_EQ(f.palette.cellStateForRow(5, f.list()), 0);
    EXPECT_EQ(f.palette.cellStateForRow(0, f.list()), 0);
    for (QAction* item : f.markerItems()) {
        const TQMarkerType* m = TQMarkerOfMenuItem(*item);
        const bool marked = m == marker(3) || m == marker(5);
        // A QAction is only checked or unchecked, so the mixed state is carried by a dynamic
        // property beside the check.
        EXPECT_EQ(item->isChecked(), marked) << item->text().toStdString();
        EXPECT_EQ(item->property("kavritMixed").toBool(), marked) << item->text().toStdString();
    }

    // Without a window the list shows no marks.
    QWidget* surface = f.palette.paletteSurface();
    surface->setParent(nullptr);
    EXPECT_EQ(f.palette.cellStateForRow(4, f.list()), 0);
    surface->setParent(&f.window);
}

TEST(MarkingsPalette, AFilterClientsAnyMarkerChoiceChecksTheFirstRow) {
    Fixture f;
    RecordingClient client(true);
    // A null entry selects the "any" choice in row 0; it must not be confused with "no marker" in
    // row 2, which has a marker object of its own.
    client.markings = {nullptr};
    f.palette.registerFrontClient(&client);
    EXPECT_EQ(f.palette.cellStateForRow(0, f.list()), 1);
    EXPECT_EQ(f.palette.cellStateForRow(2, f.list()), 0);
}

TEST(MarkingsPalette, MenuIsRebuiltForANewClientWhenNextShown) {
    Fixture f;
    RecordingClient plain(false);
    RecordingClient filter(true);
    f.palette.registerFrontClient(&plain);
    f.palette.notifyingMenuClientUpdate();
    ASSERT_TRUE(f.itemWithKey(QStringLiteral("Ctrl+Alt+0")));
    EXPECT_EQ(f.itemWithKey(QStringLiteral("Ctrl+Alt+0"))->text(), QStringLiteral("None"));

    f.palette.registerFrontClient(&filter);
    EXPECT_EQ(f.itemWithKey(QStringLiteral("Ctrl+Alt+0"))->text(), QStringLiteral("None")) << "not before it shows";
    // Stands in for the menu being about to show. Items are looked up again afterwards, since a
    // rebuild may replace the actions.
    TQNotifyingMenu::sendNotification();
    QAction* zero = f.itemWithKey(QStringLiteral("Ctrl+Alt+0"));
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->text(), QStringLiteral("no marker"));
    EXPECT_EQ(f.menu.actions().front()->text(), QStringLiteral("<any or no marker>"));
    // The "any" item has no key: under a filter client Ctrl+Alt+0 belongs to "no marker".
    EXPECT_TRUE(f.menu.actions().front()->shortcut().isEmpty());

    // Items act on the front client; the find items search any marker.
    f.itemWithKey(QStringLiteral("Ctrl+Alt+4"))->trigger();
    f.itemWithKey(QStringLiteral("Ctrl+Alt+["))->trigger();
    EXPECT_EQ(filter.applied, (std::vector<const TQMarkerType*>{marker(4)}));
    ASSERT_EQ(filter.found.size(), 1u);
    EXPECT_EQ(filter.found[0], (std::pair<const TQMarkerType*, bool>{nullptr, true}));
}

TEST(MarkingsPalette, AClientGoneAwayIsDroppedAsIfItResigned) {
    Fixture f;
    auto client = std::make_unique<RecordingClient>(false);
    f.palette.registerFrontClient(client.get());
    // Destroyed while registered, with no resign call, so the palette has to notice the loss and
    // disable its list.
    client.reset();
    EXPECT_EQ(f.palette.frontClient(), nullptr);
    EXPECT_FALSE(f.list().enabled());
}

}  // namespace
}  // namespace kavrit
