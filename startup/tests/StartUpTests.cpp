// What the start-up the test main ran has bound, and how tests shadow it.

#include "startup/KavritStartUp.h"

#include "shaping/TQConcreteCharacterFont.h"
#include "spelling/TQSpellChecker.h"

#include "model/strings/TQSpellCheckerService.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQStyleSet.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

namespace kavrit {

TEST(StartUp, BindsTheHooksOfEveryLinkedLibrary) {
    EXPECT_TRUE(StartUp::isFinished());
    EXPECT_TRUE(Object::deepEqualityFallbackHook());
    EXPECT_TRUE(TQStyleSet::defaultIndexStyleFactoryHook());
    EXPECT_TRUE(dynamic_cast<const TQCharacterFontConcrete*>(
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("DejaVu Sans"), QStringLiteral("Book")).get()));
    EXPECT_TRUE(dynamic_cast<TQSpellChecker*>(TQSpellCheckerService::sharedSpellChecker()));
}

TEST(StartUp, RunningAgainBindsNothing) {
    const TQCharacterFontClass* fonts = TQCharacterFont::concreteSubclass();
    TQSpellCheckerService* checker = TQSpellCheckerService::sharedSpellChecker();
    startUp();
    EXPECT_EQ(TQCharacterFont::concreteSubclass(), fonts);
    EXPECT_EQ(TQSpellCheckerService::sharedSpellChecker(), checker);
}

TEST(StartUp, AScopedOverrideShadowsTheBindingAndRestoresIt) {
    TQSpellCheckerService* const bound = TQSpellCheckerService::sharedSpellChecker();
    ASSERT_TRUE(bound);
    {
        const ScopedHook absent(TQSpellCheckerService::sharedSpellCheckerHook());
        EXPECT_FALSE(TQSpellCheckerService::sharedSpellChecker());
        TQSpellChecker standIn(QStringList{});
        const ScopedHook other(TQSpellCheckerService::sharedSpellCheckerHook(), &standIn);
        EXPECT_EQ(TQSpellCheckerService::sharedSpellChecker(), &standIn);
    }
    EXPECT_EQ(TQSpellCheckerService::sharedSpellChecker(), bound);
}

#ifndef NDEBUG
TEST(StartUpDeathTest, TheSettersBindOnlyDuringStartUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(TQSpellCheckerService::setSharedSpellChecker(nullptr),
                 "hook TQSpellCheckerService::sharedSpellChecker bound after start-up finished");
    EXPECT_DEATH(TQCharacterFont::setConcreteSubclass(nullptr),
                 "hook TQCharacterFont::concreteSubclass bound after start-up finished");
}
#endif

}  // namespace kavrit
