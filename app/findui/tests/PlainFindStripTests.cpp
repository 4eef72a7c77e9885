#include "app/findui/TQPlainFindStrip.h"

#include "app/testing/TestWindows.h"

#include "find/TQRegexXML.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

struct RecordingOwner : TQPlainFindStripOwner {
    std::vector<std::pair<QString, bool>> searches;
    bool found = true;
    int done = 0;
    bool plainFindStripFind(const Ref<const TQRegexGroup>& regex, bool backwards) override {
        searches.emplace_back(regex->plainTextRepresentation(true), backwards);
        return found;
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

TEST_F(PlainFindStrip, EscapeTabAndDoneHandTheFocusBack) {
    QTest::keyClick(&strip->findEditor(), Qt::Key_Escape);
    QTest::keyClick(&strip->findEditor(), Qt::Key_Tab);
    strip->doneButton().click();
    EXPECT_EQ(owner.done, 3);
}

}  // namespace
}  // namespace kavrit
