/*
 * Checks menu mnemonics at three levels: reading one from a title, sharing them out over a list of
 * titles, and keeping a live QMenu supplied as it changes. The menu test sends show events
 * straight to the menus, so none has to appear on screen.
 */
#include "app/services/TQMenuMnemonics.h"

#include <QMenu>
#include <QShowEvent>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// A doubled ampersand stands for a literal one and is skipped as a pair, so "Find && &Replace"
// gives R. An ampersand with nothing after it gives a null character.
TEST(MenuMnemonics, TheMnemonicOfATitleIsTheCharacterAfterItsLoneAmpersand) {
    EXPECT_EQ(TQMnemonicOfTitle(QStringLiteral("&File")), QChar(u'F'));
    EXPECT_EQ(TQMnemonicOfTitle(QStringLiteral("No&tes")), QChar(u't'));
    EXPECT_TRUE(TQMnemonicOfTitle(QStringLiteral("Find && Replace")).isNull());
    EXPECT_EQ(TQMnemonicOfTitle(QStringLiteral("Find && &Replace")), QChar(u'R'));
    EXPECT_TRUE(TQMnemonicOfTitle(QStringLiteral("Trailing&")).isNull());
}

TEST(MenuMnemonics, TitlesTakeWordInitialsFirstThenAnyFreeCharacter) {
    const struct {
        const char* what;
        std::vector<QString> titles;
        std::vector<QString> given;
    } cases[] = {
        {"initials in order", {"Open", "Save As...", "Print"}, {"&Open", "&Save As...", "&Print"}},
        {"a taken initial gives the next word's", {"Save", "Save As..."}, {"&Save", "Save &As..."}},
        {"then any letter", {"Cut", "Copy"}, {"&Cut", "C&opy"}},
        {"an own mnemonic stays and is not taken again", {"Paste", "&Print"}, {"P&aste", "&Print"}},
        {"case aside", {"a", "A"}, {"&a", "A"}},
        {"a second holder of a mnemonic gives it up", {"&Save", "&Select"}, {"&Save", "S&elect"}},
        {"an ampersand is no candidate", {"Find && Replace", "Fit"}, {"&Find && Replace", "F&it"}},
        {"quoted names start words", {"Edit \"Body\"..."}, {"&Edit \"Body\"..."}},
    };
    // Mnemonics already in the titles are reserved before any are given: "Paste" gets a because
    // "&Print" further down holds P. "A" after "a" has no free character left and stays without
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TQTitlesWithMnemonics(c.titles), c.given);
    }
}

TEST(MenuMnemonics, AMenuGivesThemEachTimeItShowsAndToItsSubmenus) {
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    QMenu* recent = menu.addMenu(QStringLiteral("Open Recent"));
    recent->addAction(QStringLiteral("one.kavrit"));
    menu.addSeparator();
    TQGiveMenuMnemonics(menu);
    // Giving them twice must not add a second ampersand.
    TQGiveMenuMnemonics(menu);
    QShowEvent shown;
    QCoreApplication::sendEvent(&menu, &shown);
    EXPECT_EQ(menu.actions()[0]->text(), u"&Open");
    EXPECT_EQ(menu.actions()[1]->text(), u"Open &Recent");
    // An item added afterwards (a rebuilt menu) takes one at the next showing.
    menu.addAction(QStringLiteral("Close"));
    QCoreApplication::sendEvent(&menu, &shown);
    EXPECT_EQ(menu.actions().back()->text(), u"&Close");
    // A submenu shares out its own set: "one.kavrit" takes o although "Open" in the parent has it.
    QCoreApplication::sendEvent(recent, &shown);
    EXPECT_EQ(recent->actions()[0]->text(), u"&one.kavrit");
}

}  // namespace
}  // namespace kavrit
