// What the start-up the test main ran has bound, and how tests shadow it.

#include "startup/KavritStartUp.h"

#include "shaping/TQConcreteCharacterFont.h"
#include "spelling/TQSpellChecker.h"

#include "model/strings/TQSpellCheckerService.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQLineNumberingAttributes.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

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

// The shared default styles are the built-in ones, made after the font kind was bound, and what
// is built from them carries them.
TEST(StartUp, BindsTheSharedDefaultStyles) {
    const Ref<TQCharacterStyle> character = TQCharacterStyle::defaultCharacterStyle();
    const Ref<TQParagraphStyle> paragraph = TQParagraphStyle::defaultParagraphStyle();
    const Ref<TQCharacterStyle> lineNumbers = TQCharacterStyle::defaultLineNumberingCharactareStyle();
    EXPECT_EQ(TQStyleModelServices::defaultCharacterStyle().get(), character.get());
    EXPECT_EQ(TQStyleModelServices::defaultParagraphStyle().get(), paragraph.get());
    EXPECT_EQ(TQStyleModelServices::defaultLineNumberingCharacterStyle().get(), lineNumbers.get());
    EXPECT_TRUE(dynamic_cast<const TQCharacterFontConcrete*>(character->mainFontInVariation(0).get()));
    EXPECT_TRUE(dynamic_cast<const TQCharacterFontConcrete*>(lineNumbers->mainFontInVariation(0).get()));

    // Line numbers are drawn with the default line-numbering style.
    const auto numbering = TQLineNumberingAttributes::defaultLineNumberingAttributes();
    EXPECT_EQ(numbering->resolvedCharacterAttributes()->rawObjectForKey(kCharacterStyleKey), lineNumbers.get());

    // Header and footer texts carry the default character and paragraph styles, also those of the
    // shared default page style.
    const auto carriesTheDefaults = [&](const char* what, const Ref<const AttributedString>& text) {
        ASSERT_TRUE(text) << what;
        EXPECT_EQ(text->attributeAtIndex(kCharacterStyleKey, 0).get(), character.get()) << what;
        EXPECT_EQ(text->attributeAtIndex(xml_paragraph_style, 0).get(), paragraph.get()) << what;
    };
    const auto part = makeRef<TQSpreadPartAttributes>();
    carriesTheDefaults("header", part->headerText());
    carriesTheDefaults("footer", part->footerText());
    const Ref<TQPageStyle> page = TQPageStyle::defaultPageStyle();
    EXPECT_EQ(page.get(), TQPageStyle::defaultPageStyle().get());
    for (const auto& spreadPart : {page->oddAttributes(), page->evenAttributes(), page->firstAttributes()}) {
        carriesTheDefaults("page header", spreadPart->headerText());
        carriesTheDefaults("page footer", spreadPart->footerText());
    }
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
