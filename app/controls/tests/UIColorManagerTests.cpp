/*
 * Checks how the shared colour manager turns a type and a stored identifier into a pattern or a
 * plain colour. Choices and custom colours live in the standard user defaults under one key each
 * per type. Both the manager and the defaults outlast a test, so the fixture clears those keys
 * before each one. The tests cover the fallback to grey for unusable values and the signal sent on
 * a change.
 */
#include "app/controls/TQInterfaceColors.h"
#include "app/controls/TQKavritUIColorManager.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace kavrit::uicolortest {
namespace {

// The fixture clears the keys of these types only. A test that stores something for another type
// would leave it behind for later tests.
const QString kTypes[] = {kTQKavritDocumentBackgroundColorType, kTQKavritFullscreenBackgroundColorType,
                          kTQKavritTemplateBrowserBackgroundColorType, kTQKavritHyperlinkColorType};

class UIColorManager : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& type : kTypes) {
            defaults().removeObjectForKey(TQKavritUIColorManager::defaultColorKey(type));
            defaults().removeObjectForKey(TQKavritUIColorManager::customColorKey(type));
        }
    }
    static UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }
    TQKavritUIColorManager& manager = TQKavritUIColorManager::sharedManager();
};

TEST_F(UIColorManager, AFreshInstallationAnswersTheDefaults) {
    for (const QString& type : kTypes)
        EXPECT_EQ(manager.defaultColorIdentifierForType(type), QStringLiteral("default"));
    const TQInterfaceColor background = manager.defaultColorForType(kTQKavritDocumentBackgroundColorType);
    ASSERT_TRUE(background.isPattern());
    // Compares the first representation inside the two images, which shows that the default
    // background is drawn from the named picture.
    EXPECT_EQ(background.pattern.representations()[0],
              TQInterfaceImage::named(QStringLiteral("Pat_textured")).representations()[0]);
    const TQInterfaceColor link = manager.defaultColorForType(kTQKavritHyperlinkColorType);
    EXPECT_FALSE(link.isPattern());
    EXPECT_EQ(link.color, (TQContextColor{0, 0, 1, 1}));
}

TEST_F(UIColorManager, ChoicesOfEachType) {
    const QStringList backgrounds = manager.colorIdentifiersForType(kTQKavritDocumentBackgroundColorType);
    // Document and fullscreen backgrounds offer the same 23 choices in the same order, hyperlinks
    // only "default", and an unknown type none at all.
    ASSERT_EQ(backgrounds.size(), 23);
    EXPECT_EQ(backgrounds.at(14), QStringLiteral("On the wall"));
    EXPECT_EQ(manager.colorIdentifiersForType(kTQKavritFullscreenBackgroundColorType), backgrounds);
    EXPECT_EQ(manager.colorNameWithIdentifier(QStringLiteral("light-grey"), kTQKavritFullscreenBackgroundColorType),
              QStringLiteral("Light Grey (old default)"));
    EXPECT_EQ(manager.colorIdentifiersForType(kTQKavritHyperlinkColorType), QStringList{QStringLiteral("default")});
    EXPECT_TRUE(manager.colorDictionariesForType(QStringLiteral("TQSomeOtherType")).empty());
    // Every picture the choices name ships.
    for (const QString& identifier : backgrounds) {
        SCOPED_TRACE(identifier.toStdString());
        EXPECT_TRUE(manager.colorWithIdentifier(identifier, kTQKavritDocumentBackgroundColorType).isPattern());
    }
}

TEST_F(UIColorManager, WhatNamesNoColourIsGrey) {
    struct Case {
        const char* name;
        QString identifier;
        QString storedCustom;  // empty: nothing stored
    };
    // The order matters: SetUp runs once for the whole loop, so a stored custom colour stays until
    // a later case overwrites it. "custom, nothing stored" has to come before the cases that store
    // one.
    const Case cases[] = {
        {"an identifier of another version", QStringLiteral("sunset"), {}},
        {"custom, nothing stored", QStringLiteral("custom"), {}},
        {"custom, too short", QStringLiteral("custom"), QStringLiteral("#FF0000")},
        {"custom, not hexadecimal", QStringLiteral("custom"), QStringLiteral("#GG0000FF")},
        {"custom, a colour name", QStringLiteral("custom"), QStringLiteral("red")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!k.storedCustom.isEmpty())
            defaults().setStringForKey(k.storedCustom,
                                       TQKavritUIColorManager::customColorKey(kTQKavritDocumentBackgroundColorType));
        manager.setDefaultColor(k.identifier, kTQKavritDocumentBackgroundColorType);
        const TQInterfaceColor colour = manager.defaultColorForType(kTQKavritDocumentBackgroundColorType);
        EXPECT_FALSE(colour.isPattern());
        // The identifier is accepted when set, and the fallback shows only when the colour is
        // read. Eight hexadecimal digits after the # are needed, so even the familiar #FF0000 ends
        // as grey.
        EXPECT_EQ(colour.color, TQPlatformGrayColor());
    }
    EXPECT_EQ(manager.colorNameWithIdentifier(QStringLiteral("sunset"), kTQKavritDocumentBackgroundColorType), "");
    // "custom" has a name even for hyperlinks, whose list of choices does not contain it.
    EXPECT_EQ(manager.colorNameWithIdentifier(QStringLiteral("custom"), kTQKavritHyperlinkColorType), "Custom");
}

TEST_F(UIColorManager, SettingTheCustomColourPostsWithoutChoosingIt) {
    std::vector<QString> posted;
    // The manager lives on after this test while the lambda writes to a local vector. The
    // connection ends with context, which is declared after posted and so is destroyed before it.
    QObject context;
    QObject::connect(&manager, &TQKavritUIColorManager::colorChanged, &context,
                     [&](const QString& type) { posted.push_back(type); });
    manager.setCustomColor({1, 0.5, 0, 1}, kTQKavritHyperlinkColorType);
    EXPECT_EQ(posted, std::vector<QString>{kTQKavritHyperlinkColorType});
    // Components are stored as red, green, blue, alpha bytes: 0.5 * 255 = 127.5, rounded to 128,
    // is 80. Read back, 128 / 255 is about 0.502, hence the tolerance of one step for green below.
    EXPECT_EQ(defaults().stringForKey(TQKavritUIColorManager::customColorKey(kTQKavritHyperlinkColorType)),
              QStringLiteral("#FF8000FF"));
    // The custom colour is stored and announced, but the chosen identifier is still the default,
    // so the link stays blue until "custom" is chosen.
    EXPECT_EQ(manager.defaultColorForType(kTQKavritHyperlinkColorType).color, (TQContextColor{0, 0, 1, 1}));

    manager.setDefaultColor(QStringLiteral("custom"), kTQKavritHyperlinkColorType);
    // Choosing an identifier posts as well, making one signal for each of the two calls.
    EXPECT_EQ(posted.size(), 2u);
    const TQContextColor custom = manager.defaultColorForType(kTQKavritHyperlinkColorType).color;
    EXPECT_EQ(custom.red, 1);
    EXPECT_NEAR(custom.green, 0.5, 1.0 / 255);
    EXPECT_EQ(custom.blue, 0);
}

}  // namespace
}  // namespace kavrit::uicolortest
