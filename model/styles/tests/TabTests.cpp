/*
 * Checks single tabs: equality and hashing, copies with one field changed, the XML form and the
 * default alignment character. writeTab turns a tab into bytes and readTab turns bytes into a tab,
 * so a test can compare the text or send a tab both ways. Two things belong to the class and
 * outlast a test: the switch that ignores identifications, which a guard object resets, and the
 * cached default character, which is also stored in the user defaults.
 */
#include "model/styles/TQTab.h"

#include "model/vocabulary/tests/EnumTestsSupport.h"
#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// Types and leaders are given as numbers; in the tests below 6 is written as decimal and 2 as
// regular.
Ref<const TQTab> tab(std::int32_t type, double position, std::uint64_t identification = 0, char16_t character = u'.',
                     std::int32_t leader = 0) {
    return makeRef<TQTab>(TQTabType::tabTypeWithValue(type), position, character,
                          TQTabLeaderType::tabLeaderTypeWithValue(leader), identification);
}

Ref<const TQTab> readTab(const QByteArray& xml) { return testxml::readAs<TQTab>(TQTab::xmlBuilder(), xml); }

QByteArray writeTab(const TQTab& t) {
    testxml::BufferEncoder encoder;
    t.encodeWithTQXMLCoder(encoder);
    return encoder.bytes();
}

// Restores the class-wide switch however a test ends.
struct IgnoreIdentifications {
    explicit IgnoreIdentifications(bool on) { TQTab::setIgnoreTabIdentificationWhenComparing(on); }
    // Sets the switch to false, not to its earlier value, so an inner guard would also end an
    // outer one.
    ~IgnoreIdentifications() { TQTab::setIgnoreTabIdentificationWhenComparing(false); }
};

}  // namespace

TEST(Tab, Equality) {
    const auto decimal = tab(6, 72, 1, u'.');
    EXPECT_FALSE(decimal->isEqual(*tab(6, 72, 1, u',')));
    // The alignment character counts only for decimal tabs: two regular tabs with a full stop and
    // a comma are equal.
    EXPECT_TRUE(tab(2, 72, 1, u'.')->isEqual(*tab(2, 72, 1, u',')));
    // Positions are compared without tolerance; 0.001 is enough to differ.
    EXPECT_FALSE(decimal->isEqual(*tab(6, 72.001, 1)));
    EXPECT_FALSE(decimal->isEqual(*tab(5, 72, 1)));
    EXPECT_FALSE(decimal->isEqual(*tab(6, 72, 1, u'.', 1)));

    const auto other = tab(6, 72, 2);
    EXPECT_FALSE(decimal->isEqual(*other));
    {
        IgnoreIdentifications ignore(true);
        EXPECT_TRUE(decimal->isEqual(*other));
        // Equal objects need equal hashes, so the hash must leave out the identification under the
        // same switch as isEqual.
        EXPECT_EQ(decimal->hash(), other->hash());
    }
    EXPECT_FALSE(decimal->isEqual(*other));

    // isEqualToTab compares the fields alone, while isEqual also wants the same class, so an
    // object of a derived class passes the first and fails the second.
    struct Derived : TQTab {
        using TQTab::TQTab;
    };
    const Derived derived(TQTabType::decimalTab(), 72, u'.', TQTabLeaderType::tabLeaderTypeWithValue(0), 1);
    EXPECT_TRUE(decimal->isEqualToTab(derived));
    EXPECT_FALSE(decimal->isEqual(derived));
}

TEST(Tab, CopiesAndAccessors) {
    const auto original = tab(6, 40, 3, u',', 2);
    // The with functions return a new tab and keep the other fields; the original still has
    // position 40 further down.
    const auto moved = TQTab::withTabPosition(*original, 50);
    EXPECT_EQ(moved->position(), 50);
    EXPECT_EQ(moved->identification(), 3u);
    EXPECT_EQ(moved->alignmentCharacter(), u',');
    EXPECT_EQ(TQTab::withTabIdentification(*original, 9)->identification(), 9u);
    EXPECT_EQ(TQTab::withTabAlignmentCharacter(*original, u'x')->alignmentCharacter(), u'x');
    EXPECT_EQ(TQTab::withTabLeaderType(*original, TQTabLeaderType::tabLeaderTypeWithValue(4))->leaderType()->value(),
              4);
    EXPECT_EQ(original->position(), 40);

    std::int32_t type = -1, leader = -1;
    double position = 0;
    char16_t character = 0;
    original->typeValuePositionAlignmentCharacterLeaderTypeValue(&type, &position, &character, &leader);
    EXPECT_EQ(type, 6);
    EXPECT_EQ(position, 40);
    EXPECT_EQ(character, u',');
    EXPECT_EQ(leader, 2);

    EXPECT_EQ(tab(2, 1)->comparePosition(*tab(2, 2)), std::weak_ordering::less);
    EXPECT_EQ(tab(2, 2)->comparePosition(*tab(2, 1)), std::weak_ordering::greater);
    // Only the position takes part: types 2 and 5 at the same place are equivalent, though not
    // equal.
    EXPECT_EQ(tab(2, 2)->comparePosition(*tab(5, 2)), std::weak_ordering::equivalent);
}

TEST(Tab, XMLForm) {
    EXPECT_EQ(writeTab(*tab(6, 36.5, 4, u',', 1)),
              QByteArray("<tab-stop type='decimal' pos='36.5' align-char=',' leader='dot' identi='4'/>"));
    // The comma is dropped because the tab isn't decimal, and leader 0 is not written either.
    EXPECT_EQ(writeTab(*tab(2, 30, 1, u',')), QByteArray("<tab-stop type='regular' pos='30' identi='1'/>"));

    // 36.5, 10 and 0.25 are exact in single precision, so reading gives back the same positions.
    for (const auto& t : {tab(6, 36.5, 4, u',', 1), tab(0, 10, 7), tab(4, 0.25, 0, u'.', 6)}) {
        const auto read = readTab(writeTab(*t));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->isEqual(*t)) << writeTab(*t).constData();
    }

    // With no attributes the type is margin, the leader 0 and the identification 0.
    const auto bare = readTab("<tab-stop/>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->type(), TQTabType::marginTab());
    EXPECT_EQ(bare->leaderType()->value(), 0);
    EXPECT_EQ(bare->identification(), 0u);
    // A negative identification reads as 0.
    EXPECT_EQ(readTab("<tab-stop type='regular' pos='0.1' identi='-3'/>")->identification(), 0u);
    // The position passes through single precision, so 0.1 comes back as the nearest float widened
    // to double, not as the double 0.1.
    EXPECT_EQ(readTab("<tab-stop type='regular' pos='0.1'/>")->position(), static_cast<double>(0.1f));
}

// The packed fields keep every value their kinds and the file forms have: each type with each
// leader, the largest identification either form holds, a character past Latin.
TEST(Tab, FieldsKeepTheirWholeRange) {
    for (std::int32_t type = 0; type <= 6; ++type)
        for (std::int32_t leader = 0; leader <= 6; ++leader) {
            const auto t = tab(type, -12.75, 0xFFFFFFFFu, u'\u066B', leader);
            EXPECT_EQ(t->type()->value(), type);
            EXPECT_EQ(t->leaderType()->value(), leader);
            EXPECT_EQ(t->position(), -12.75);
            EXPECT_EQ(t->identification(), 0xFFFFFFFFu);
            EXPECT_EQ(t->alignmentCharacter(), u'\u066B');
            // The two tabs differ in identification, character and leader, yet hash alike, so this
            // hash may depend on type and position but on none of those three.
            EXPECT_EQ(TQTab::withTabPosition(*t, 1e9)->hashIgnoringIdentification(),
                      tab(type, 1e9, 1)->hashIgnoringIdentification());
        }
    // 1000000.125 is 8000001 / 8, and 8000001 is below 2^24, so it survives single precision,
    // provided the text carries all its digits.
    const auto largest = tab(6, 1e6 + 0.125, 2147483647, u'\u066B', 6);
    const auto read = readTab(writeTab(*largest));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(*largest)) << writeTab(*largest).constData();
    EXPECT_EQ(read->alignmentCharacter(), u'\u066B');
}

TEST(Tab, AlignmentCharacterOnReading) {
    // Must come first: setDefaultAlignmentCharacter also writes to the user defaults.
    enumtests::privateDefaults();
    TQTab::setDefaultAlignmentCharacter(u',');
    // A missing or empty attribute falls back to the default, here a comma. Of a longer text the
    // first character is taken, and a regular tab gets the full stop whatever the attribute or the
    // default says.
    EXPECT_EQ(readTab("<tab-stop type='decimal' pos='10'/>")->alignmentCharacter(), u',');
    EXPECT_EQ(readTab("<tab-stop type='decimal' pos='10' align-char=''/>")->alignmentCharacter(), u',');
    EXPECT_EQ(readTab("<tab-stop type='decimal' pos='10' align-char='-x'/>")->alignmentCharacter(), u'-');
    EXPECT_EQ(readTab("<tab-stop type='regular' pos='10' align-char=','/>")->alignmentCharacter(), u'.');
    // The cached default outlasts this test, so it is set back to the full stop.
    TQTab::setDefaultAlignmentCharacter(u'.');
}

TEST(Tab, DefaultAlignmentCharacterComesFromTheUserDefaults) {
    UserDefaults& defaults = enumtests::privateDefaults();
    TQTab::setDefaultAlignmentCharacter(u';');
    EXPECT_EQ(defaults.stringForKey(TQTab::kDefaultAlignToCharacterKey), QStringLiteral(";"));
    EXPECT_EQ(TQTab::defaultAlignmentCharacter(), u';');

    // An empty cache reads the stored text once and keeps it.
    TQTab::setDefaultAlignmentCharacter(0);
    defaults.setStringForKey(QStringLiteral(":x"), TQTab::kDefaultAlignToCharacterKey);
    EXPECT_EQ(TQTab::defaultAlignmentCharacter(), u':');
    defaults.setStringForKey(QStringLiteral("!"), TQTab::kDefaultAlignToCharacterKey);
    // The stored text is now an exclamation mark, but the cached colon still answers.
    EXPECT_EQ(TQTab::defaultAlignmentCharacter(), u':');

    // Nothing stored gives the registered full stop; an empty text stores the full stop.
    TQTab::setDefaultAlignmentCharacter(0);
    defaults.removeObjectForKey(TQTab::kDefaultAlignToCharacterKey);
    EXPECT_EQ(TQTab::defaultAlignmentCharacter(), u'.');
    // Emptied again, or the full stop cached by the check above would answer without the empty
    // text being read.
    TQTab::setDefaultAlignmentCharacter(0);
    defaults.setStringForKey(QString(), TQTab::kDefaultAlignToCharacterKey);
    EXPECT_EQ(TQTab::defaultAlignmentCharacter(), u'.');
    EXPECT_EQ(defaults.stringForKey(TQTab::kDefaultAlignToCharacterKey), QStringLiteral("."));
}

}  // namespace kavrit
