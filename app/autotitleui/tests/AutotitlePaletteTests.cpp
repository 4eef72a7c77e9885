/*
 * Runs the autotitle palette against recording clients and checks its rows, its buttons and the
 * calls that come back. A test sets a client's fields, makes it the front client or reports a
 * change with adjustForClient or smallAdjustForClient, then looks at the list or clicks a button.
 * The palette learns of a changed field through those calls, so most changes are followed by one.
 * Row numbers matter throughout: they count the named structure flows first, then one separator,
 * then the tag flows.
 */
#include "app/autotitleui/TQAutotitlePalette.h"

#include "app/autotitleui/TQAutotitleSetupList.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/content/TQAutotitleFlow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {
namespace {

// A setup of ten named structure flows and a tag flow on levels 0 and 2.
Ref<TQAutotitleSetup> setupWithTags() {
    // With all ten structure flows named, rows 0 to 9 are "Flow 1" to "Flow 10", row 10 is the
    // separator, row 11 is "Figure" and row 12 is "Table". Tests that take a name away shift the
    // rows below it up by one.
    auto setup = makeRef<TQAutotitleSetup>(nullptr);
    setup->insertStreamAtSpec(makeRef<TQAutotitleFlow>(QStringLiteral("Figure"), nullptr, -1), {0, 1});
    setup->insertStreamAtSpec(makeRef<TQAutotitleFlow>(QStringLiteral("Table"), nullptr, -1), {2, 1});
    return setup;
}

// Answers from public fields and records what the palette asks it to do. The empty methods belong
// to requests that no test here checks.
class RecordingAutotitleClient final : public TQAutotitlePaletteClient {
public:
    explicit RecordingAutotitleClient(Ref<TQAutotitleSetup> s = setupWithTags()) : setup(std::move(s)) {}
    const TQAutotitleSetup* autotitleSetup() override { return setup.get(); }
    bool setupIsModified() override { return false; }
    bool canEditAutotitleFlows() override { return true; }
    // Structure flows, at index 0, can be inserted whatever tags says; the flag governs the tag
    // flows alone.
    bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) override { return spec.index == 0 || tags; }
    bool canApplySetups() override { return true; }
    void editAutotitleFlows() override {}
    void applySetupWithName(const QString&) override {}
    void insertAutomaticNumberForFlow(const Ref<TQAutotitleFlow>& flow) override { inserted.push_back(flow); }
    void applyAutotitleLevelManipulation(TQAutotitleLevelChange change) override { changes.push_back(change); }
    std::uint32_t autoindentStatus() override { return status; }
    std::vector<TQAutotitleFlowSpec> selectedAutotitleFlows() override { return selected; }
    void applyContinuationOverridesOnSetup() override {}
    void applyIndentLevel(std::int64_t level) override { levels.push_back(level); }

    Ref<TQAutotitleSetup> setup;
    bool tags = true;
    std::uint32_t status = 0;
    std::vector<TQAutotitleFlowSpec> selected;
    std::vector<Ref<TQAutotitleFlow>> inserted;
    std::vector<TQAutotitleLevelChange> changes;
    std::vector<std::int64_t> levels;
};

struct PaletteFixture {
    // The members stand in the order they depend on each other, since each of the next three takes
    // the one before it. Destruction runs backwards, so the temporary folder is removed after the
    // objects that use it.
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
    TQAutotitleSetupList setups{support};
    TQAutotitlePalette palette{setups};
    QWidget window;
    PaletteFixture() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(palette.paletteSurface());
    }
    TQTableView& list() { return *palette.flowsList(); }
    // Asks the palette for its rows through the methods the table view uses, so the result does
    // not depend on anything being drawn.
    std::vector<QString> titles() {
        std::vector<QString> rows;
        for (std::uint64_t row = 0; row < palette.numberOfRowsForTQTableView(list()); ++row)
            rows.push_back(palette.stringForRow(std::int64_t(row), list()));
        return rows;
    }
    // A failed assertion here leaves only this helper; the calling test is marked as failed but
    // runs on.
    void select(std::int64_t row) { ASSERT_TRUE(list().setSelectedRow(row, true)); }
};

TEST(AutotitlePalette, StructureRowsWithNamesThenTheSeparatorThenTagFlows) {
    PaletteFixture f;
    EXPECT_EQ(f.palette.numberOfRowsForTQTableView(f.list()), 0u) << "no client";
    EXPECT_FALSE(f.palette.insertButton()->isEnabled());
    EXPECT_FALSE(f.palette.editFlowsButton()->isEnabled());

    RecordingAutotitleClient client;
    // Level 3 holds "Flow 4", so it drops out: row 3 becomes "Flow 5", the separator moves to row
    // 9, and "Figure" and "Table" move to rows 10 and 11.
    client.setup->autotitleFlowForSpec({3, 0})->setName(QString());
    f.palette.registerFrontClient(&client);
    const std::vector<QString> expected = {"Flow 1", "Flow 2", "Flow 3",  "Flow 5", "Flow 6", "Flow 7",
                                           "Flow 8", "Flow 9", "Flow 10", "",       "Figure", "Table"};
    EXPECT_EQ(f.titles(), expected);
    EXPECT_EQ(f.palette.flowForRow(9), nullptr) << "the separator";
    EXPECT_FALSE(f.palette.tableViewCanSelectRow(f.list(), 9));
    EXPECT_TRUE(f.palette.imageForRow(9, f.list()).isEmpty());
    EXPECT_EQ(f.palette.specForRow(3).level, 4) << "the row after the unnamed flow is level 4's";
    // A tag row keeps the level and index it was inserted at, {2, 1} for "Table", however far its
    // row number is from its level.
    EXPECT_EQ(f.palette.specForRow(11).level, 2);
    EXPECT_EQ(f.palette.specForRow(11).index, 1);
    // Tag flows have a colour of their own, while structure rows keep the default one.
    EXPECT_EQ(f.palette.colorForRow(10, f.list()), (TQContextColor{0.1, 0.2, 0.8, 1}));
    EXPECT_EQ(f.palette.colorForRow(0, f.list()), TQContextColor{});
    EXPECT_TRUE(f.palette.editFlowsButton()->isEnabled());

    // A client that may insert no tag flows shows them disabled: a selected tag row is dropped and
    // none can be chosen.
    f.select(10);
    EXPECT_TRUE(f.palette.insertButton()->isEnabled());
    client.tags = false;
    // The client's answer has changed, and the palette has to ask again before its rows show it.
    f.palette.adjustForClient(&client);
    EXPECT_FALSE(f.palette.tableViewRowEnabled(f.list(), 10));
    EXPECT_TRUE(f.palette.tableViewRowEnabled(f.list(), 0));
    EXPECT_EQ(f.list().selectedRow(), -1);
    EXPECT_FALSE(f.list().setSelectedRow(10, true));
    EXPECT_FALSE(f.palette.insertButton()->isEnabled());
    // Called directly, past the disabled button, to show that the method itself does nothing when
    // no row is selected.
    f.palette.insertSelectedFlow();
    EXPECT_TRUE(client.inserted.empty());
}

TEST(AutotitlePalette, RowsInUseAreOnForOneFlowAndMixedForSeveral) {
    PaletteFixture f;
    RecordingAutotitleClient client;
    // Level 1 at index 0 is row 1, "Flow 2".
    client.selected = {{1, 0}};
    f.palette.registerFrontClient(&client);
    EXPECT_EQ(f.palette.cellStateForRow(1, f.list()), 1);
    EXPECT_EQ(f.palette.cellStateForRow(0, f.list()), 0);

    // Two of these name rows: {1, 0} is row 1 and {0, 1} is row 11. With more than one flow in use
    // both turn from 1 to -1, and "Table" on row 12 stays at 0.
    client.selected = {{1, 0}, {0, 1}, {7, 3}};  // the last names no row
    f.palette.smallAdjustForClient(&client);
    EXPECT_EQ(f.palette.cellStateForRow(1, f.list()), -1);
    EXPECT_EQ(f.palette.cellStateForRow(11, f.list()), -1);
    EXPECT_EQ(f.palette.cellStateForRow(12, f.list()), 0);

    // Only the front client is heard.
    RecordingAutotitleClient other;
    // The front client's selection is emptied, but the report comes from the other client. Row 1
    // must therefore keep its old state; a 0 would mean that the palette had listened to the wrong
    // one.
    client.selected = {};
    f.palette.smallAdjustForClient(&other);
    EXPECT_EQ(f.palette.cellStateForRow(1, f.list()), -1);
}

TEST(AutotitlePalette, EachClientsRowComesBackUntilSixOthersCame) {
    PaletteFixture f;
    std::vector<std::unique_ptr<RecordingAutotitleClient>> clients;
    // Seven clients are one for A and six others, just enough to push A's row out.
    for (int i = 0; i < 7; ++i) clients.push_back(std::make_unique<RecordingAutotitleClient>());
    RecordingAutotitleClient& a = *clients[0];
    f.palette.registerFrontClient(&a);
    f.select(4);

    f.palette.registerFrontClient(clients[1].get());
    f.select(2);
    // Going back and forth shows that each client has a row of its own: 4 for A and 2 for the
    // second client.
    f.palette.registerFrontClient(&a);
    EXPECT_EQ(f.list().selectedRow(), 4);
    f.palette.registerFrontClient(clients[1].get());
    EXPECT_EQ(f.list().selectedRow(), 2);

    // Four others after A still leave A's row; six push it out.
    for (int i = 2; i <= 4; ++i) f.palette.registerFrontClient(clients[i].get());
    f.palette.registerFrontClient(&a);
    EXPECT_EQ(f.list().selectedRow(), 4);
    for (int i = 1; i <= 6; ++i) f.palette.registerFrontClient(clients[i].get());
    // Row 0 is chosen for the client now in front. A client without a remembered row takes over
    // the row it finds, so A ends on 0 if its row was forgotten and on 4 if it was not.
    f.list().setSelectedRow(0, false);
    f.palette.registerFrontClient(&a);
    EXPECT_EQ(f.list().selectedRow(), 0) << "A's row forgotten";
}

// Remembered rows must not be tied to an address alone, because a new object can be given the
// memory of a freed one.
TEST(AutotitlePalette, ANewClientAtAGoneClientsAddressInheritsNoRow) {
    PaletteFixture f;
    RecordingAutotitleClient other;
    auto gone = std::make_unique<RecordingAutotitleClient>();
    f.palette.registerFrontClient(gone.get());
    f.select(4);
    f.palette.registerFrontClient(&other);
    f.select(1);
    // The client is destroyed without a word to the palette from the test, so its row has to be
    // forgotten without the test's help.
    gone.reset();
    // Likely at the same address as the client just freed.
    auto fresh = std::make_unique<RecordingAutotitleClient>();
    f.palette.registerFrontClient(fresh.get());
    // The fresh client finds row 1, left by the client before it, and keeps it. Row 4 would mean
    // that it was taken for the one that is gone.
    EXPECT_EQ(f.list().selectedRow(), 1);

    f.palette.registerFrontClient(&other);
    // This client is no longer in front, so its end must leave the front client and the selected
    // row alone.
    fresh.reset();
    EXPECT_EQ(f.palette.frontClient(), &other);
    EXPECT_EQ(f.list().selectedRow(), 1);
}

// Status 0 makes the left button decrease the level and the right one increase it; with bit 1 set
// they change places. Pictures and tooltips have to change with them, or a button would show the
// opposite of what it does.
TEST(AutotitlePalette, LevelButtonsFollowTheWritingDirection) {
    struct Case {
        std::uint32_t status;
        TQAutotitleLevelChange left, right;
        const char* leftImage;
        const char* keepImage;
    };
    const TQAutotitleLevelChange in = TQAutotitleLevelChange::increase;
    const TQAutotitleLevelChange out = TQAutotitleLevelChange::decrease;
    for (const Case& c : {
             Case{0, out, in, "auto_indent_outdent_ltr", "auto_indent_stay_same_level_ltr"},
             Case{1, in, out, "auto_indent_indent_rtl", "auto_indent_stay_same_level_rtl"},
             Case{1 | 2 | 4, in, out, "auto_indent_indent_rtl", "auto_indent_stay_same_level_plus_rtl"},
         }) {
        // Adds the status to each failure message, since the three cases share the same
        // assertions.
        SCOPED_TRACE(c.status);
        PaletteFixture f;
        RecordingAutotitleClient client;
        // Set before the client is registered, so the indent pane is already showing when the
        // buttons are clicked.
        client.setup->setAutoIndent(true);
        client.status = c.status;
        f.palette.registerFrontClient(&client);
        // The test asks for isHidden and not isVisible because the fixture's window is never
        // shown, and a child of such a window does not count as visible.
        ASSERT_FALSE(f.palette.autoIndentPane()->isHidden());
        f.palette.autoIndentLeftButton()->click();
        f.palette.autoIndentRightButton()->click();
        EXPECT_EQ(client.changes, (std::vector<TQAutotitleLevelChange>{c.left, c.right}));
        // An icon cannot be compared by its name, so the button carries the image name as a
        // property.
        EXPECT_EQ(f.palette.autoIndentLeftButton()->property("kavritImageName").toString(), c.leftImage);
        EXPECT_EQ(f.palette.autoIndentKeepSameLevelButton()->property("kavritImageName").toString(), c.keepImage);
        // The tooltip follows the action and not the side: in the first case the left button reads
        // "Outdent Level", in the other two "Indent Level".
        EXPECT_EQ(f.palette.autoIndentLeftButton()->toolTip(), c.left == in ? "Indent Level" : "Outdent Level");
        for (const QToolButton* button : {f.palette.autoIndentLeftButton(), f.palette.autoIndentRightButton(),
                                          f.palette.autoIndentResetButton(), f.palette.autoIndentKeepSameLevelButton()})
            EXPECT_FALSE(button->icon().isNull()) << "a picture for " << button->objectName().toStdString();
    }
}

TEST(AutotitlePalette, KeepSameLevelOffersSavingOnlyForAnOwnContinuationIndent) {
    PaletteFixture f;
    RecordingAutotitleClient client;
    client.setup->setAutoIndent(true);
    // With status 2 the click acts at once and no menu is made. Once 4 is added below, the same
    // click opens a menu and leaves the decision to its items.
    client.status = 2;
    f.palette.registerFrontClient(&client);
    f.palette.autoIndentKeepSameLevelButton()->click();
    EXPECT_EQ(client.changes, (std::vector<TQAutotitleLevelChange>{TQAutotitleLevelChange::toggleContinuation}));
    EXPECT_EQ(f.palette.keepSameLevelMenu(), nullptr);

    // A selection change with a new status reaches the buttons.
    client.status = 2 | 4;
    // The lighter adjustment is enough here: the status has changed but the setup has not.
    f.palette.smallAdjustForClient(&client);
    // The click must return while the menu is open, because the lines after it inspect the menu
    // and choose from it.
    f.palette.autoIndentKeepSameLevelButton()->click();
    ASSERT_NE(f.palette.keepSameLevelMenu(), nullptr);
    const QList<QAction*> items = f.palette.keepSameLevelMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Save Changes to Auto-Title Setup"));
    EXPECT_EQ(client.changes.size(), 1u) << "nothing until an item is chosen";
    // Only the second item is tried; it sends one more level change, which takes the count from 1
    // to 2.
    items[1]->trigger();
    EXPECT_EQ(client.changes.size(), 2u);
    f.palette.keepSameLevelMenu()->close();
}

TEST(AutotitlePalette, InsertWithAutoIndentSetsTheLevelOfStructureFlowsOnly) {
    PaletteFixture f;
    RecordingAutotitleClient client;
    f.palette.registerFrontClient(&client);
    f.select(2);
    // Auto indent is still off, so the double click inserts the structure flow of row 2, "Flow 3".
    f.palette.tableViewDoubleClickInRowIndex(f.list(), 2);
    ASSERT_EQ(client.inserted.size(), 1u);
    EXPECT_EQ(client.inserted[0]->name(), QStringLiteral("Flow 3"));

    client.setup->setAutoIndent(true);
    f.palette.adjustForClient(&client);
    f.select(2);
    f.palette.insertButton()->click();
    // With auto indent on, the same row sends its level, 2, and inserts nothing. The later count
    // of two insertions, "Flow 3" and "Table", confirms that this click added none.
    EXPECT_EQ(client.levels, (std::vector<std::int64_t>{2}));
    // Row 12 is "Table", a tag flow. It is inserted even with auto indent on.
    f.select(12);
    f.palette.insertButton()->click();
    ASSERT_EQ(client.inserted.size(), 2u);
    EXPECT_EQ(client.inserted[1]->name(), QStringLiteral("Table"));
}

TEST(AutotitlePalette, SetupsPopupNamesTheDocumentsSetupAndIsDisabledForClientsThatCannotApply) {
    PaletteFixture f;
    // A result that tests false means the setup was stored. "Book" is now a name the list knows,
    // and "Mine" is not.
    ASSERT_FALSE(f.setups.saveSetup(*setupWithTags(), QStringLiteral("Book")));
    RecordingAutotitleClient client;
    client.setup->setName(QStringLiteral("Mine"));
    f.palette.registerFrontClient(&client);
    QComboBox& popup = *f.palette.setupPopup();
    EXPECT_TRUE(popup.isEnabled());
    // A name missing from the stored setups is marked as the document's own; the stored name
    // "Book" below appears bare.
    EXPECT_EQ(popup.currentText(), QStringLiteral("Mine (From document)"));
    client.setup->setName(QStringLiteral("Book"));
    f.palette.adjustForClient(&client);
    EXPECT_EQ(popup.currentText(), QStringLiteral("Book"));

    // A client that accepts every flow but may neither edit flows nor apply setups. This ties the
    // two disabled controls to those two answers and not to a client that refuses everything.
    struct Field final : TQAutotitlePaletteClient {
        Ref<TQAutotitleSetup> setup = setupWithTags();
        const TQAutotitleSetup* autotitleSetup() override { return setup.get(); }
        bool setupIsModified() override { return false; }
        bool canEditAutotitleFlows() override { return false; }
        bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec) override { return true; }
        bool canApplySetups() override { return false; }
        void editAutotitleFlows() override {}
        void applySetupWithName(const QString&) override {}
        void insertAutomaticNumberForFlow(const Ref<TQAutotitleFlow>&) override {}
        void applyAutotitleLevelManipulation(TQAutotitleLevelChange) override {}
        std::uint32_t autoindentStatus() override { return 0; }
        std::vector<TQAutotitleFlowSpec> selectedAutotitleFlows() override { return {}; }
        void applyContinuationOverridesOnSetup() override {}
        void applyIndentLevel(std::int64_t) override {}
    } field;
    f.palette.registerFrontClient(&field);
    EXPECT_FALSE(popup.isEnabled());
    EXPECT_FALSE(f.palette.editFlowsButton()->isEnabled());
}

TEST(AutotitlePalette, TheAutoIndentMenuFollowsTheFrontClientsSetup) {
    PaletteFixture f;
    std::vector<bool> told;
    // Connected before the first client is registered, so the signal for that client is recorded
    // too.
    QObject::connect(&f.palette, &TQAutotitlePalette::autoindentMenuWanted, &f.palette,
                     [&](bool on) { told.push_back(on); });
    RecordingAutotitleClient plain;
    RecordingAutotitleClient indenting;
    indenting.setup->setAutoIndent(true);
    f.palette.registerFrontClient(&indenting);
    f.palette.registerFrontClient(&plain);
    // One entry for each change of front client: true for the setup with auto indent, then false
    // for the plain one.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // The menu's items act through the palette.
    f.palette.registerFrontClient(&indenting);
    // The indenting client is in front again, so the commands go to it and arrive as the same
    // level changes that the buttons send.
    f.palette.performAutoindentCommand(TQCommandId::AutoIndentReset);
    f.palette.performAutoindentCommand(TQCommandId::IncreaseLevel);
    EXPECT_EQ(indenting.changes,
              (std::vector<TQAutotitleLevelChange>{TQAutotitleLevelChange::reset, TQAutotitleLevelChange::increase}));
}

}  // namespace
}  // namespace kavrit
