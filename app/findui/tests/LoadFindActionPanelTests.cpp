#include "app/findui/TQFindStripPopups.h"
#include "app/findui/TQLoadFindActionPanel.h"

#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindSetManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

Ref<const TQFindAction> storedAction(const QString& find, const QString& comment = {}) {
    return makeRef<TQFindAction>(
        TQFindActionFields{.findExpression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(find)}),
                           .matchLocation = kTQMatchLocationEverywhere,
                           .comment = comment});
}

class LoadPanel : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(actions.addFindAction(*storedAction("teh", "Typing mistakes"), "FA-1", "Fix one"));
        ASSERT_TRUE(actions.addFindAction(*storedAction("  "), "FA-2", "Double spaces"));
        ASSERT_TRUE(actions.addFindAction(*storedAction("--"), "FA-3", "Dashes"));
        ASSERT_TRUE(sets.addFindSet(TQFindSet({"FA-3", "FA-1"}), "FS-a", "Cleanup"));
    }
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
    TQFindActionManager actions{support};
    TQFindSetManager sets{support, actions, root.path() + "/factory"};
};

TEST_F(LoadPanel, ListsAllActionsOrASetsAndFiltersByNameCommentOrText) {
    TQLoadFindActionPanel panel(actions, sets);
    EXPECT_EQ(panel.findActionsList(), (std::vector<QString>{"FA-3", "FA-2", "FA-1"})) << "the store's order";
    panel.setFilter("TYPING");
    EXPECT_EQ(panel.findActionsList(), (std::vector<QString>{"FA-1"})) << "the comment, case ignored";
    panel.setFilter("--");
    EXPECT_EQ(panel.findActionsList(), (std::vector<QString>{"FA-3"}));
    panel.setFilter({});
    panel.setFindSetID("FS-a");
    EXPECT_EQ(panel.findActionsList(), (std::vector<QString>{"FA-3", "FA-1"})) << "the set's order";
    panel.setFindSetID({});
    EXPECT_EQ(panel.findActionsList().size(), 3u);
}

TEST_F(LoadPanel, LoadNeedsOneCurrentActionThatTheListHolds) {
    TQLoadFindActionPanel panel(actions, sets);
    EXPECT_FALSE(panel.loadButton().isEnabled());
    panel.setFindActionID("FA-2");
    EXPECT_TRUE(panel.loadButton().isEnabled());
    EXPECT_EQ(panel.list().selectedItems().size(), 1);
    panel.setFilter("dash");
    EXPECT_TRUE(panel.findActionID().isEmpty()) << "filtered out";
    EXPECT_FALSE(panel.loadButton().isEnabled());
    panel.setFilter({});
    panel.list().selectAll();
    EXPECT_TRUE(panel.findActionID().isEmpty()) << "two rows";
    panel.list().clearSelection();
    panel.list().item(2)->setSelected(true);
    EXPECT_EQ(panel.findActionID(), QStringLiteral("FA-1"));
}

TEST_F(LoadPanel, ADoubleClickLoads) {
    TQLoadFindActionPanel panel(actions, sets);
    QTimer::singleShot(0, &panel, [&panel] {
        QListWidget& list = panel.list();
        const QRect row = list.visualItemRect(list.item(1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
    });
    ASSERT_TRUE(panel.run());
    EXPECT_EQ(panel.findActionID(), QStringLiteral("FA-2"));
}

TEST(FindSetProgressDisplay, TheBarFillsTheProgressOfTheInnerWidthWhileInProcess) {
    TQFindSetProgressDisplay display;
    display.resize(402, 34);
    display.setInProcess(true);
    display.setProgress(25);
    EXPECT_EQ(display.barRect(), QRectF(1, 1, 100, 32));
    const QImage grab = display.grab().toImage();
    const auto blue = [&grab](int x) {
        const QColor c = grab.pixelColor(x, 17);
        return c.blue() > c.red() + 8;
    };
    EXPECT_TRUE(blue(50));
    EXPECT_FALSE(blue(300));
}

TEST(FindSetProgressDisplay, RepaintsOnlyOnChange) {
    TQFindSetProgressDisplay display;
    display.setCaption("Running");
    display.setCaption("Running");
    EXPECT_EQ(display.repaints(), 1u);
    display.setProgress(10);
    EXPECT_EQ(display.repaints(), 1u) << "not in process";
    display.setInProcess(true);
    display.setProgress(20);
    EXPECT_EQ(display.repaints(), 3u);
}

TEST(FindSetPopup, NoneASeparatorAndTheSets) {
    QTemporaryDir root;
    TQApplicationSupportResourceManager support(root.path());
    TQFindActionManager actions(support);
    TQFindSetManager sets(support, actions, root.path() + "/factory");
    TQFindSetPopup empty(sets);
    EXPECT_EQ(empty.count(), 2);
    EXPECT_TRUE(empty.findSetID().isNull());
    ASSERT_TRUE(sets.addFindSet(TQFindSet({}), "FS-a", "Cleanup"));
    TQFindSetPopup popup(sets);
    popup.setFindSetID("FS-a");
    EXPECT_EQ(popup.currentText(), QStringLiteral("Cleanup"));
    EXPECT_EQ(popup.findSetID(), QStringLiteral("FS-a"));
    popup.setFindSetID({});
    EXPECT_EQ(popup.currentText(), QStringLiteral("None"));
}

}  // namespace
}  // namespace kavrit
