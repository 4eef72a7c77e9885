// The character font value: generic faces, equality, descriptions, registration of the concrete
// kind and the XML form.

#include "model/styles/TQCharacterFont.h"

#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using charstyletest::TestFont;

// Values of the base class: no concrete kind.
class CharacterFont : public ::testing::Test {
protected:
    // Keeps the hook for the concrete font class empty while a test runs, so font() yields plain
    // TQCharacterFont values. With a kind such as TestFont registered, isSubstituted() would
    // answer instead of raising, and BaseClassRaisesForPlatformOperations would fail.
    const ScopedHook<TQCharacterFont::ConcreteClassRef> noKind_{TQCharacterFont::concreteSubclassHook()};
};

// Runs its tests with TestFont registered, so the factory that gives base values under
// CharacterFont gives TestFont values here.
class RegisteredFonts : public ::testing::Test {
protected:
    const charstyletest::TestFonts fonts_;
};

// Either name may be std::nullopt, the null marker, which is a different value from an empty
// string. Which class comes back depends on the hook the fixture has set.
Ref<const TQCharacterFont> font(const TQFontName& family, const TQFontName& face) {
    return TQCharacterFont::characterFontWithFamilyFace(family, face);
}

}  // namespace

TEST_F(CharacterFont, GenericFaceNames) {
    struct Row {
        const char* face;
        const char* generic;
    };
    // Case does not matter, weight and slant combine, and a name with neither, the empty one
    // included, falls back to "Regular". So "bold oblique" gives "Bold Italic", "Slanted" gives
    // "Italic" and "Condensed" gives "Regular".
    for (const Row& row : {Row{"SEMIBOLD", "Bold"}, Row{"semibold", "Bold"}, Row{"Condensed", "Regular"},
                           Row{"Book", "Regular"}, Row{"bold oblique", "Bold Italic"}, Row{"Slanted", "Italic"},
                           Row{"h (WITH kozuka)", "Bold"}, Row{"", "Regular"}}) {
        EXPECT_EQ(TQCharacterFont::faceNameToGenericFaceName(QLatin1String(row.face)), QLatin1String(row.generic))
            << row.face;
    }
    // Comparing whole vectors checks the order as well as the names.
    EXPECT_EQ(TQCharacterFont::namesOfGenericFaces(),
              (std::vector<QString>{QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                                    QStringLiteral("Bold Italic")}));
}

TEST_F(CharacterFont, EqualityAndGenericMatching) {
    auto heavy = font(QStringLiteral("Futura"), QStringLiteral("Heavy"));
    EXPECT_TRUE(heavy->isEqual(*font(QStringLiteral("Futura"), QStringLiteral("Heavy"))));
    // Equality compares face names with their case, unlike the generic lookup, where "SEMIBOLD"
    // and "semibold" give one answer.
    EXPECT_FALSE(heavy->isEqual(*font(QStringLiteral("Futura"), QStringLiteral("heavy"))));
    EXPECT_FALSE(heavy->isEqual(String(QStringLiteral("Futura Heavy"))));
    EXPECT_FALSE(heavy->isEqualToCharacterFont(nullptr));
    EXPECT_TRUE(heavy->isDeeplyEqual(*font(QStringLiteral("Futura"), QStringLiteral("Heavy")), false));
    // The null marker equals only itself, never an empty name.
    EXPECT_FALSE(font(std::nullopt, QStringLiteral("Bold"))->isEqual(*font(QString(""), QStringLiteral("Bold"))));

    // The argument acts as the pattern: a null name leaves that part open, and a face without a
    // family is compared with the receiver's generic face. "Heavy" counts as "Bold", so this check
    // holds and the one with "Italic" fails.
    EXPECT_TRUE(heavy->isEqualToGenericFont(*font(std::nullopt, QStringLiteral("Bold"))));
    EXPECT_FALSE(heavy->isEqualToGenericFont(*font(std::nullopt, QStringLiteral("Italic"))));
    EXPECT_TRUE(heavy->isEqualToGenericFont(*TQCharacterFont::nullFont()));
    EXPECT_TRUE(heavy->isEqualToGenericFont(*font(QStringLiteral("Futura"), std::nullopt)));
    EXPECT_FALSE(heavy->isEqualToGenericFont(*font(QStringLiteral("Optima"), std::nullopt)));
    // With both names given, the pattern is no longer generic and the face is taken literally, so
    // "Heavy" does not match "Bold" here although it matched the "Bold" without a family above.
    EXPECT_FALSE(heavy->isEqualToGenericFont(*font(QStringLiteral("Futura"), QStringLiteral("Bold"))));
    // A null face on the receiver does not stand in for "Regular", though an empty face name is
    // mapped to "Regular".
    EXPECT_FALSE(font(QStringLiteral("Futura"), std::nullopt)
                     ->isEqualToGenericFont(*font(std::nullopt, QStringLiteral("Regular"))));
}

TEST_F(CharacterFont, Descriptions) {
    EXPECT_EQ(TQCharacterFont::nullFont()->stringDescription(), QString(""));
    EXPECT_TRUE(TQCharacterFont::nullFont()->isNullFont());
    // The space goes in when both names are there, so a lone family or face is described without a
    // stray blank.
    EXPECT_EQ(font(QStringLiteral("Futura"), std::nullopt)->stringDescription(), QStringLiteral("Futura"));
    EXPECT_TRUE(font(QStringLiteral("Futura"), std::nullopt)->isGenericFont());
    EXPECT_EQ(font(std::nullopt, QStringLiteral("Bold"))->stringDescription(), QStringLiteral("Bold"));
    EXPECT_EQ(font(QStringLiteral("Futura"), QStringLiteral("Bold"))->stringDescription(),
              QStringLiteral("Futura Bold"));
    EXPECT_FALSE(font(QStringLiteral("Futura"), QStringLiteral("Bold"))->isGenericFont());
    EXPECT_TRUE(
        font(QStringLiteral("Futura"), QStringLiteral("Bold"))->description().endsWith(QStringLiteral(" Futura Bold")));
}

TEST_F(CharacterFont, BaseClassRaisesForPlatformOperations) {
    auto f = font(QStringLiteral("Futura"), QStringLiteral("Bold"));
    // Caught by hand because the name and the reason are checked too; EXPECT_THROW below looks at
    // the type alone.
    try {
        (void)f->isSubstituted();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kInternalInconsistencyException);
        EXPECT_EQ(e.reason(), QStringLiteral("TQCharacterFont isSubstituted not implamented "));
    }
    EXPECT_THROW((void)f->convertToggleBold(), Exception);
    EXPECT_THROW((void)f->effectiveFont(), Exception);
    EXPECT_THROW((void)TQCharacterFont::systemFont(), Exception);
}

TEST_F(RegisteredFonts, ValuesAreOfTheRegisteredKind) {
    auto f = font(QStringLiteral("Futura"), QStringLiteral("Bold"));
    auto concrete = dynamic_cast<const TestFont*>(f.get());
    ASSERT_TRUE(concrete);
    EXPECT_FALSE(concrete->isSubstituted());
    // The third argument is the request for a substitute, which TestFont reports through
    // substituteAsked().
    auto asked = TQCharacterFont::make(QStringLiteral("Futura"), QStringLiteral("Bold"), true);
    EXPECT_TRUE(dynamic_cast<const TestFont&>(*asked).substituteAsked());
    EXPECT_EQ(TQCharacterFont::systemFont()->stringDescription(), QStringLiteral("Helvetica Neue Regular"));
    EXPECT_EQ(TQCharacterFont::convertCharacterFontToFamily(f, QStringLiteral("Optima"))->stringDescription(),
              QStringLiteral("Optima Bold"));
    // A value of another class is never equal, even with the same names.
    const ScopedHook noKind(TQCharacterFont::concreteSubclassHook());
    // f was made while TestFont was registered and stays one. The hook is empty now, so the left
    // side is a plain TQCharacterFont with the same two names.
    EXPECT_FALSE(font(QStringLiteral("Futura"), QStringLiteral("Bold"))->isEqual(*f));
}

TEST_F(RegisteredFonts, XMLFormKeepsNullMarkers) {
    struct Row {
        TQFontName family, face;
    };
    // The four rows cover the combinations of a present and a null name, down to the null font.
    for (const Row& row :
         {Row{QStringLiteral("Futura"), QStringLiteral("Bold")}, Row{QStringLiteral("Futura"), std::nullopt},
          Row{std::nullopt, QStringLiteral("Italic")}, Row{std::nullopt, std::nullopt}}) {
        auto original = font(row.family, row.face);
        auto wrapper = TQXMLArchiver::archivedFileWrapperWithRootObject(*original);
        ObjectRef read = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
            wrapper, TQCharacterFont::xmlBuilder(), nullptr);
        // The cast gives null both for a failed read and for a value of another class, so the
        // assertion has to come before the members are used.
        auto decoded = dynamic_cast<const TestFont*>(read.get());
        ASSERT_TRUE(decoded) << original->description().toStdString();
        EXPECT_TRUE(decoded->isEqual(*original)) << decoded->description().toStdString();
        // Checked name by name against the row, so a null that came back as an empty string would
        // show here.
        EXPECT_EQ(decoded->family(), row.family);
        EXPECT_EQ(decoded->face(), row.face);
        // Decoding asks for a substitute.
        EXPECT_TRUE(decoded->substituteAsked());
    }
}

}  // namespace kavrit
