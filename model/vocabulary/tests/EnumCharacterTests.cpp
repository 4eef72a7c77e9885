/*
 * Checks the style variation names, which can be changed and are kept in the user defaults, and
 * the fixed tables of scripts, languages and small text attributes. The variation names are state
 * shared by the whole process: they are loaded from the defaults once, and a rename changes them
 * in memory, stores the full list and posts a notification. Clearing the stored list between tests
 * therefore does not reset names already loaded. For that reason the renaming tests put the old
 * name back, and the test of stored names needs its own process.
 */
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/tests/EnumTestsSupport.h"

#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace kavrit {

using namespace enumtests;

namespace {

class EnumCharacter : public ::testing::Test {
protected:
    // With the key gone, the first use of the names in this process finds no stored list and takes
    // the factory names.
    void SetUp() override { privateDefaults().removeObjectForKey(characterStyleVariationNames); }
};

}  // namespace

TEST_F(EnumCharacter, VariationNamesStartAsTheFactoryNames) {
    QStringList names;
    for (const TQCharacterStyleVariation* v : TQCharacterStyleVariation::allInstances()) names << v->variationName();
    EXPECT_EQ(names, QStringList({"Base", "B", "C", "D", "E", "F", "G", "H"}));
    EXPECT_EQ(TQCharacterStyleVariation::characterStyleVariationWithValue(7)->stringDescription(), QStringLiteral("H"));
}

TEST_F(EnumCharacter, RenamingAVariationStoresAllNamesAndPosts) {
    const TQCharacterStyleVariation* c = TQCharacterStyleVariation::instanceWithXMLValue(QStringLiteral("c"));
    // The value is also the index in the stored array, which is why the new name is looked for at
    // index 2 below.
    ASSERT_EQ(c->value(), 2);
    // Compared by address alone, so no type is needed. This and the counter are declared before
    // the token and so outlive it.
    const void* posted = nullptr;
    int notifications = 0;
    ObserverToken token;
    token.observe(characterStyleVarianNameChanged, nullptr, [&](const Notification& n) {
        posted = n.object;
        ++notifications;
    });

    c->setVariationName(QStringLiteral("Emphasis"));
    EXPECT_EQ(c->variationName(), QStringLiteral("Emphasis"));
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(posted, c);
    const Ref<const Array> stored = UserDefaults::standardUserDefaults().arrayForKey(characterStyleVariationNames);
    ASSERT_TRUE(stored);
    // One rename stores the complete list of eight, with the untouched names at their own indexes.
    ASSERT_EQ(stored->count(), 8u);
    EXPECT_EQ(stored->objectAtIndex(0)->description(), QStringLiteral("Base"));
    EXPECT_EQ(stored->objectAtIndex(2)->description(), QStringLiteral("Emphasis"));
    EXPECT_EQ(stored->objectAtIndex(7)->description(), QStringLiteral("H"));

    // Keep this last, since it replaces the name that the stored array has just been checked for.
    c->setVariationName(QStringLiteral("C"));  // the names are kept for the run
}

TEST_F(EnumCharacter, NamesReadWhileAnotherThreadRenames) {
    // Summaries read the names on any thread; the interface renames on its own.
    const TQCharacterStyleVariation* d = TQCharacterStyleVariation::characterStyleVariationWithValue(3);
    const QString original = d->variationName();
    const QString renamed = QStringLiteral("Renamed");
    // The readers only count what goes wrong, in an atomic, and the main thread checks the total
    // once they have ended.
    std::atomic<bool> done{false};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            // A read may see the old name or the new one, but nothing in between; any other text
            // is counted.
            while (!done.load()) {
                const QString name = d->variationName();
                if (name != original && name != renamed) ++unexpected;
                // This also reads the names through stringDescription, for the variation being
                // renamed and for its neighbours.
                for (const TQCharacterStyleVariation* v : TQCharacterStyleVariation::allInstances())
                    if (v->stringDescription().isEmpty()) ++unexpected;
            }
        });
    // Even steps write the new name and odd steps the original. The last step is 199, so the
    // original is left in place; an odd number of steps would fail the final check and leave the
    // new name behind.
    for (int i = 0; i < 200; ++i) d->setVariationName(i % 2 ? original : renamed);
    // The flag must be set before joining, or the readers would loop for ever.
    done = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_EQ(d->variationName(), original);
}

TEST_F(EnumCharacter, ShortOrForeignStoredNamesAreCompleted) {
    // The names are read once per run, so this runs in a fresh process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test binary again for the child, which gets here before any
    // name is loaded. The stored list has a string at 0, a number at 1 and nothing from 2 on:
    // "Plain" is kept, "B" replaces the number and "H" fills the missing end. The child reports
    // through its exit code, because a failed expectation inside it would not reach the parent.
    EXPECT_EXIT(
        {
            privateDefaults().setObjectForKey(
                makeRef<Array>(std::vector<ObjectRef>{String::with(QStringLiteral("Plain")), Number::withInt(3)}),
                characterStyleVariationNames);
            auto name = [](std::int32_t v) {
                return TQCharacterStyleVariation::characterStyleVariationWithValue(v)->variationName();
            };
            std::exit(name(0) == QStringLiteral("Plain") && name(1) == QStringLiteral("B") &&
                              name(7) == QStringLiteral("H")
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EnumCharacterTables, ScriptsAndLanguages) {
    EXPECT_EQ(TQScript::scriptWithValue(6)->caption(), QStringLiteral("CJK"));
    EXPECT_EQ(TQScript::scriptWithValue(13)->stringDescription(), QStringLiteral("Coptic"));
    // The 14 scripts include 13, so 14 lies just past the upper end and -1 just below the lower.
    // captionForValue takes a bare number and answers with a text even when no entry matches.
    for (std::int32_t outside : {-1, 14, 1000})
        EXPECT_EQ(TQScript::captionForValue(outside), QStringLiteral("Unknown"));

    // Packs four characters with the first in the highest byte: "ENG " gives 0x454E4720. The
    // trailing space is part of the tag. The cast to uint8_t keeps a negative char from spreading
    // its sign bit over the other bytes.
    auto tag = [](const char* t) {
        return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
               (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
    };
    // Languages are reached only through their words.
    const TQLanguage* english = TQLanguage::instanceWithXMLValue(QStringLiteral("English"));
    EXPECT_EQ(english->value(), 12);
    EXPECT_EQ(english->openTypeLanguage(), tag("ENG "));
    EXPECT_EQ(TQLanguage::instanceWithXMLValue(QStringLiteral("Chinese-Traditional"))->openTypeLanguage(), tag("ZHT "));
    EXPECT_EQ(TQLanguage::instanceWithXMLValue(QStringLiteral("Hebrew"))->openTypeLanguage(), tag("IWR "));
    EXPECT_EQ(TQLanguage::instanceWithXMLValue(QStringLiteral("None"))->openTypeLanguage(), tag("!!!!"));
    EXPECT_EQ(TQLanguage::openTypeLanguageForValue(59), tag("!!!!"));
    // An unknown word gives the default instance and not null, so callers can use the result
    // directly.
    EXPECT_EQ(TQLanguage::instanceWithXMLValue(QStringLiteral("Klingon")), TQLanguage::defaultInstance());
    EXPECT_TRUE(english->stringDescription().isEmpty());
}

// Display text and XML word are separate: the same class shows "Normal" for none but writes
// "subscript" in lower case.
TEST(EnumCharacterTables, TextsAndNamedInstances) {
    EXPECT_EQ(TQBool::yes()->stringDescription(), QStringLiteral("On"));
    EXPECT_TRUE(TQBool::yes()->boolValue());
    EXPECT_FALSE(TQBool::no()->boolValue());
    EXPECT_EQ(TQSupersubType::none()->stringDescription(), QStringLiteral("Normal"));
    EXPECT_EQ(TQSupersubType::subscript()->tqxmlValue(), QStringLiteral("subscript"));
    EXPECT_EQ(TQLineType::lineTypeWithValue(5)->stringDescription(), QStringLiteral("Underline and Overline"));
    EXPECT_EQ(TQCaseType::caseTypeWithValue(2)->tqxmlValue(), QStringLiteral("small-caps"));
    EXPECT_EQ(TQCharacterDirection::characterDirectionWithValue(2)->stringDescription(),
              QStringLiteral("Right to Left"));
}

}  // namespace kavrit
