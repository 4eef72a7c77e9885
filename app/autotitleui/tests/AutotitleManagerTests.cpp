/*
 * Builds the autotitle menu for a fake client and compares the finished items, written out as
 * strings, with the expected list. Most tests call buildMenuForClient directly on a menu of their
 * own. The last one goes through the shared manager, which keeps a menu and a front client between
 * calls, so it has to hand both back before they go out of scope. Choosing an item is played by
 * trigger(), and the fake client notes what reached it.
 */
#include "app/autotitleui/TQAutotitleManager.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Answers from plain fields that a test sets before building the menu. Index 0 in a spec is a
// level's structure flow and a higher index a tag flow, so the two can be allowed separately.
struct FakeClient final : TQAutotitleManagerClient {
    const TQAutotitleSetup* autotitleSetup() const override { return setup.get(); }
    bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) const override {
        return spec.index == 0 ? structureAllowed : tagAllowed;
    }
    bool canEditAutotitleFlows() const override { return editFlows; }
    bool editingEnabled() const override { return editing; }
    void insertAutomaticNumber(const Ref<TQAutotitleFlow>& flow) override { inserted.push_back(flow->name()); }
    void editAutotitleFlows() override { ++edits; }

    Ref<TQAutotitleSetup> setup = makeRef<TQAutotitleSetup>(nullptr);
    bool structureAllowed = true, tagAllowed = true, editFlows = true, editing = true;
    std::vector<QString> inserted;
    int edits = 0;
};

// Titles with "-" for separators and "(off)" after disabled items.
std::vector<QString> shown(const QMenu& menu) {
    std::vector<QString> out;
    // Puts text and enabled state into one string, so a single comparison checks order, titles,
    // separators and state together.
    for (const QAction* a : menu.actions())
        out.push_back(a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
    return out;
}

QAction* item(const QMenu& menu, const QString& title) {
    for (QAction* a : menu.actions())
        if (a->text() == title) return a;
    return nullptr;
}

TEST(AutotitleMenu, FlowsOnlyOnStructureLevelsGiveNamedFlowsThenTheEditItem) {
    FakeClient client;
    // Level 2 holds "Flow 3", so nine of the ten structure flows remain, then one separator and
    // the edit item.
    client.setup->autotitleFlowForSpec({2, 0})->setName(QString());  // an unnamed structure flow has no item
    QMenu menu;
    TQAutotitleManager::buildMenuForClient(menu, &client);
    EXPECT_EQ(shown(menu), (std::vector<QString>{"Flow 1", "Flow 2", "Flow 4", "Flow 5", "Flow 6", "Flow 7", "Flow 8",
                                                 "Flow 9", "Flow 10", "-", "Edit title flows..."}));
    item(menu, "Flow 4")->trigger();
    item(menu, "Edit title flows...")->trigger();
    EXPECT_EQ(client.inserted, std::vector<QString>{"Flow 4"});
    EXPECT_EQ(client.edits, 1);
}

// "Table" sits on level 3, whose structure flow has lost its name. It must still be listed after
// "Figure" from level 0: tag flows are gathered by level whether or not that level has an item of
// its own.
TEST(AutotitleMenu, TagFlowsFollowASeparatorEvenUnderAnUnnamedStructureFlow) {
    FakeClient client;
    ASSERT_TRUE(
        client.setup->insertStreamAtSpec(makeRef<TQAutotitleFlow>(QStringLiteral("Figure"), nullptr, 0), {0, 1}));
    ASSERT_TRUE(
        client.setup->insertStreamAtSpec(makeRef<TQAutotitleFlow>(QStringLiteral("Table"), nullptr, 3), {3, 1}));
    client.setup->autotitleFlowForSpec({3, 0})->setName(QString());
    // Only specs with an index above 0 are refused now, so the structure flows stay enabled while
    // both tag flows show "(off)".
    client.tagAllowed = false;
    QMenu menu;
    TQAutotitleManager::buildMenuForClient(menu, &client);
    const std::vector<QString> items = shown(menu);
    EXPECT_EQ(items,
              (std::vector<QString>{"Flow 1", "Flow 2", "Flow 3", "Flow 5", "Flow 6", "Flow 7", "Flow 8", "Flow 9",
                                    "Flow 10", "-", "Figure (off)", "Table (off)", "-", "Edit title flows..."}));
}

TEST(AutotitleMenu, DisabledEditingDisablesEveryFlowItemButNotTheEditItem) {
    FakeClient client;
    client.editing = false;
    ASSERT_TRUE(
        client.setup->insertStreamAtSpec(makeRef<TQAutotitleFlow>(QStringLiteral("Figure"), nullptr, 0), {0, 1}));
    QMenu menu;
    TQAutotitleManager::buildMenuForClient(menu, &client);
    // The expected state is worked out from the title: true for the edit item and false for every
    // other item that is not a separator.
    for (const QAction* a : menu.actions())
        if (!a->isSeparator()) EXPECT_EQ(a->isEnabled(), a->text() == "Edit title flows...") << a->text().toStdString();
    client.editFlows = false;
    // The same menu is built again. item() finds the first match, so this also fails if the
    // enabled edit item of the first build were still there.
    TQAutotitleManager::buildMenuForClient(menu, &client);
    EXPECT_FALSE(item(menu, "Edit title flows...")->isEnabled());
}

TEST(AutotitleMenu, WithoutAClientOneDisabledEditItem) {
    QMenu menu;
    TQAutotitleManager::buildMenuForClient(menu, nullptr);
    // With no flows above it, the edit item comes without a separator.
    EXPECT_EQ(shown(menu), std::vector<QString>{"Edit title flows... (off)"});
}

TEST(AutotitleMenu, TheManagerRebuildsItsMenuForTheFrontClientOnly) {
    // The manager is shared by the whole process, so what this test registers would outlast it
    // without the calls at its end.
    TQAutotitleManager& manager = TQAutotitleManager::sharedManager();
    QMenu menu;
    manager.setNumberMenu(&menu);
    FakeClient front, other;
    manager.registerFrontClient(&front);
    EXPECT_EQ(shown(menu).front(), "Flow 1");
    // Renaming the flow does not touch the menu by itself. It keeps "Flow 1" until the front
    // client is adjusted, which is how the next lines tell an ignored call from a heard one.
    front.setup->autotitleFlowForSpec({0, 0})->setName(QStringLiteral("Chapter"));
    manager.adjustForClient(&other);
    EXPECT_EQ(shown(menu).front(), "Flow 1") << "not the front client";
    manager.adjustForClient(&front);
    EXPECT_EQ(shown(menu).front(), "Chapter");
    front.editing = false;
    // No adjustForClient comes after the change to editing, so only the menu's own signal can
    // bring the new state in.
    emit menu.aboutToShow();
    EXPECT_EQ(shown(menu).front(), "Chapter (off)") << "judged again as it shows";
    // Resigning a client that is not in front must change nothing.
    manager.resignFrontClient(&other);
    EXPECT_EQ(manager.frontClient(), &front);
    manager.resignFrontClient(&front);
    EXPECT_EQ(shown(menu), std::vector<QString>{"Edit title flows... (off)"});
    // The menu is a local, so the manager has to let go of it before the test returns.
    manager.setNumberMenu(nullptr);
}

}  // namespace
}  // namespace kavrit
