#include "app/findui/TQPlainFindStrip.h"

#include "app/testing/TestWindows.h"

#include "findsets/TQFindActionManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "find/TQRegexXML.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

struct RecordingOwner : TQPlainFindStripOwner {
    std::vector<std::pair<QString, bool>> searches;
    std::vector<QString> replacements;
    bool found = true;
    std::uint64_t replaced = 0;
    int done = 0;
    bool plainFindStripFind(const TQFindAction& action, bool backwards) override {
        searches.emplace_back(action.findExpression()->plainTextRepresentation(true), backwards);
        return found;
    }
    std::uint64_t plainFindStripReplaceAll(const TQFindAction& action) override {
        replacements.push_back(action.findExpression()->plainTextRepresentation(true) + " -> " +
                               action.replaceExpression()->plainTextRepresentation(true));
        return replaced;
    }
    void plainFindStripDone() override { ++done; }
};

class PlainFindStrip : public testing::Test {
protected:
    void SetUp() override {
        strip = std::make_unique<TQPlainFindStrip>(owner);
        strip->resize(500, strip->height());
        strip->setBeep([this] { ++beeps; });
        ASSERT_TRUE(windowtest::showAndFocus(&strip->findEditor()));
    }
    RecordingOwner owner;
    std::unique_ptr<TQPlainFindStrip> strip;
    int beeps = 0;
};

TEST_F(PlainFindStrip, ReturnAndTheButtonsSearchWithTheFieldsExpression) {
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("Zqxw"));
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    strip->previousButton().click();
    strip->nextButton().click();
    using S = std::pair<QString, bool>;
    EXPECT_EQ(owner.searches, (std::vector<S>{S{QStringLiteral("Zqxw"), false}, S{QStringLiteral("Zqxw"), true},
                                              S{QStringLiteral("Zqxw"), false}}));
    EXPECT_EQ(beeps, 0);
}

TEST_F(PlainFindStrip, NothingFoundOrNothingToFindBeeps) {
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    EXPECT_TRUE(owner.searches.empty());
    EXPECT_EQ(beeps, 1);
    owner.found = false;
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("a"));
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    EXPECT_EQ(beeps, 2);
}

TEST_F(PlainFindStrip, EscapeAndDoneHandTheFocusBack) {
    QTest::keyClick(&strip->findEditor(), Qt::Key_Escape);
    strip->doneButton().click();
    EXPECT_EQ(owner.done, 2);
}

TEST_F(PlainFindStrip, TabAlternatesTheFieldsAndReturnInTheReplaceFieldFinds) {
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("colour"));
    QTest::keyClick(&strip->findEditor(), Qt::Key_Tab);
    ASSERT_TRUE(strip->replaceEditor().hasFocus());
    QTest::keyClicks(&strip->replaceEditor(), QStringLiteral("color"));
    QTest::keyClick(&strip->replaceEditor(), Qt::Key_Tab);
    ASSERT_TRUE(strip->findEditor().hasFocus());
    EXPECT_EQ(owner.done, 0);
    QTest::keyClick(&strip->findEditor(), Qt::Key_Tab);
    QTest::keyClick(&strip->replaceEditor(), Qt::Key_Return);
    using S = std::pair<QString, bool>;
    EXPECT_EQ(owner.searches, (std::vector<S>{S{QStringLiteral("colour"), false}}));
    EXPECT_TRUE(owner.replacements.empty());
    EXPECT_EQ(strip->replaceEditor().regex()->plainTextRepresentation(true), QStringLiteral("color"));
}

TEST_F(PlainFindStrip, ReplaceAllShowsTheCount) {
    struct Case {
        std::uint64_t replaced;
        const char* status;
        int beeps;
    };
    const Case cases[] = {{2, "2 Replaced", 0}, {0, "Nothing Replaced", 1}, {1, "1 Replaced", 0}};
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("colour"));
    QTest::keyClick(&strip->findEditor(), Qt::Key_Tab);
    QTest::keyClicks(&strip->replaceEditor(), QStringLiteral("color"));
    for (const Case& c : cases) {
        beeps = 0;
        owner.replaced = c.replaced;
        strip->replaceAllButton().click();
        EXPECT_EQ(strip->statusText(), QString::fromUtf8(c.status));
        EXPECT_EQ(beeps, c.beeps) << c.status;
    }
    EXPECT_EQ(owner.replacements, (std::vector<QString>(3, QStringLiteral("colour -> color"))));
    owner.found = false;
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    EXPECT_EQ(strip->statusText(), QStringLiteral("Nothing Found"));
}

TEST_F(PlainFindStrip, ReplaceAllWithNothingToFindDoesNothing) {
    strip->replaceAllButton().click();
    EXPECT_TRUE(owner.replacements.empty());
    EXPECT_TRUE(strip->statusText().isEmpty());
}

TEST_F(PlainFindStrip, SearchesBecomeRecentOnes) {
    QTemporaryDir root;
    TQApplicationSupportResourceManager support(root.path());
    TQFindActionManager manager(support);
    strip->setFindActionManager(&manager);
    QTest::keyClicks(&strip->findEditor(), QStringLiteral("grey"));
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    QTest::keyClick(&strip->findEditor(), Qt::Key_Return);
    strip->replaceAllButton().click();
    const std::vector<QString> recent = manager.recentFindActions();
    ASSERT_EQ(recent.size(), 1u) << "the same search again is not a new recent one";
    EXPECT_EQ(manager.recentFindActionNameWithID(recent.front()), QStringLiteral("grey"));
    strip->setFindActionManager(nullptr);
}

}  // namespace
}  // namespace kavrit
