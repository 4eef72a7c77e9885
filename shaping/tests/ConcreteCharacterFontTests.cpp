// The concrete character font, with the DejaVu families the build installs (fonts-dejavu-core,
// fonts-dejavu-extra).

#include "shaping/TQConcreteCharacterFont.h"
#include "shaping/TQFontManager.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// The two families name their slanted faces differently, Italic in DejaVu Serif and Oblique in
// DejaVu Sans. The conversions below rely on this to show that faces are matched by trait and not
// by name.
const QString kSerif = QStringLiteral("DejaVu Serif");
const QString kSans = QStringLiteral("DejaVu Sans");
// No test makes a document font of this family. That would record a substitute in the shared font
// manager, and the tests that expect this family to have no platform font would then find one.
const QString kMissing = QStringLiteral("No Such Family Kavrit");
// Recorded as a substitute by the test that makes it.
const QString kMissingDocumentFamily = QStringLiteral("No Such Document Family Kavrit");

// The start-up has bound the concrete kind.
class ConcreteFont : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so the tests can name DejaVu faces
    // without checking for them again.
    void SetUp() override {
        if (!TQFontManager::fontManager().getFamilyDictionary(kSerif) ||
            !TQFontManager::fontManager().getFamilyDictionary(kSans))
            GTEST_SKIP() << "the DejaVu fonts are not installed";
    }
};

// Makes a font without the flag that the direct calls of make pass as true, so a missing family
// gets no substitute here. std::nullopt as family or face leaves that part open and gives a
// generic font.
Ref<const TQCharacterFont> font(const TQFontName& family, const TQFontName& face) {
    return TQCharacterFont::characterFontWithFamilyFace(family, face);
}

// A null font gets a text of its own because some lookups answer null, and a failed expectation
// should print that and not crash.
QString described(const Ref<const TQCharacterFont>& f) { return f ? f->stringDescription() : QStringLiteral("(null)"); }

}  // namespace

TEST_F(ConcreteFont, HoldsTheInstalledFaceOrASubstitute) {
    auto book = font(kSerif, QStringLiteral("Book"));
    // An assertion and not an expectation, since the lines below go through this font.
    ASSERT_TRUE(dynamic_cast<const TQCharacterFontConcrete*>(book.get()));
    auto glypher = refCast<const TQFont>(book->effectiveFont());
    ASSERT_TRUE(glypher);
    EXPECT_EQ(glypher->postscriptName(), QStringLiteral("DejaVuSerif"));
    // The font holds the very object that the manager answers for the PostScript name, not a
    // second copy of the face.
    EXPECT_EQ(glypher, TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")));
    EXPECT_FALSE(book->isSubstituted());

    auto missing = font(kMissing, QStringLiteral("Regular"));
    // A missing family leaves the font without a platform font and also not marked as substituted.
    // Callers have to expect a null effective font here.
    EXPECT_FALSE(missing->effectiveFont());
    EXPECT_FALSE(missing->isSubstituted());
    // A document font of a missing family draws with the manager's substitute, which later fonts
    // of that family and face find as a recorded substitute.
    EXPECT_FALSE(font(kMissingDocumentFamily, QStringLiteral("Regular"))->effectiveFont());
    // This has to come after the plain lookup above. Making the document font records the
    // substitute, and from then on a plain font of this family and face holds it too, as the
    // lookup after it shows.
    auto substituted = TQCharacterFont::make(kMissingDocumentFamily, QStringLiteral("Regular"), true);
    EXPECT_TRUE(substituted->isSubstituted());
    ASSERT_TRUE(substituted->effectiveFont());
    EXPECT_EQ(substituted->effectiveFont(),
              TQFontManager::fontManager().getFontWithFamilyFace(kMissingDocumentFamily, QStringLiteral("Regular")));
    auto again = font(kMissingDocumentFamily, QStringLiteral("Regular"));
    EXPECT_TRUE(again->isSubstituted());
    EXPECT_EQ(again->effectiveFont(), substituted->effectiveFont());
    // Generic fonts hold no platform font.
    EXPECT_FALSE(TQCharacterFont::make(kSerif, std::nullopt, true)->effectiveFont());
    EXPECT_FALSE(TQCharacterFont::make(kSerif, std::nullopt, true)->isSubstituted());
}

TEST_F(ConcreteFont, Traits) {
    // Trait 1 is italic and 2 is bold, so Bold Italic is 3. A generic font takes its traits from
    // the words of its face name, but a face of a missing family has none, even when it is called
    // Bold. Heavy as a generic face counts as 0.
    struct Row {
        TQFontName family, face;
        std::uint32_t traits;
    };
    for (const Row& row : {Row{kSerif, QStringLiteral("Book"), 0}, Row{kSerif, QStringLiteral("Bold"), 2},
                           Row{kSerif, QStringLiteral("Italic"), 1}, Row{kSerif, QStringLiteral("Bold Italic"), 3},
                           Row{kMissing, QStringLiteral("Bold"), 0},
                           Row{std::nullopt, QStringLiteral("Bold Italic"), 3}, Row{kSans, QStringLiteral("Bold"), 2},
                           Row{std::nullopt, QStringLiteral("Heavy"), 0}, Row{kSans, std::nullopt, 0}}) {
        EXPECT_EQ(font(row.family, row.face)->fontTraits(), row.traits)
            << described(font(row.family, row.face)).toStdString();
    }
}

TEST_F(ConcreteFont, MakeBoldAndItalic) {
    // When set is true the trait chosen by bold is added, when it is false the trait is removed.
    struct Row {
        TQFontName family, face;
        bool bold;  // else italic
        bool set;
        const char* expected;
    };
    // With a family, the result is a face that is really installed, hence Book for the plain face
    // and Oblique in DejaVu Sans. Without one, the change is made on the name alone: Italic made
    // bold is Bold Italic. A family without a face is treated as its plain face, so even removing
    // bold from it answers a font with the face Book.
    const Row rows[] = {
        {kSerif, QStringLiteral("Book"), true, true, "DejaVu Serif Bold"},
        {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Bold"), true, false, "DejaVu Sans Condensed Book"},
        {kSerif, QStringLiteral("Bold"), true, false, "DejaVu Serif Book"},
        {kSerif, QStringLiteral("Bold"), false, true, "DejaVu Serif Bold Italic"},
        {kSerif, QStringLiteral("Italic"), true, true, "DejaVu Serif Bold Italic"},
        {kSans, QStringLiteral("Oblique"), false, false, "DejaVu Sans Book"},
        {kSerif, std::nullopt, true, true, "DejaVu Serif Bold"},
        {std::nullopt, QStringLiteral("Italic"), true, true, "Bold Italic"},
        {std::nullopt, QStringLiteral("Bold Italic"), false, false, "Bold"},
        {std::nullopt, QStringLiteral("Bold"), false, true, "Bold Italic"},
        {std::nullopt, QStringLiteral("Bold Italic"), true, false, "Italic"},
        {std::nullopt, std::nullopt, false, true, "Italic"},
        {kSans, std::nullopt, false, true, "DejaVu Sans Oblique"},
        {kSans, std::nullopt, true, false, "DejaVu Sans Book"},
    };
    for (const Row& row : rows) {
        auto f = font(row.family, row.face);
        auto converted = row.bold ? f->convertMakeBold(row.set) : f->convertMakeItalic(row.set);
        EXPECT_EQ(described(converted), QLatin1String(row.expected)) << described(f).toStdString();
    }
    // A font that already has the trait, or lacks it, is answered itself, as is a generic face
    // without an entry.
    auto bold = font(kSerif, QStringLiteral("Bold"));
    // The result is the same object, so a caller can compare the two to see whether anything
    // changed.
    EXPECT_EQ(bold->convertMakeBold(true), bold);
    auto book = font(kSerif, QStringLiteral("Book"));
    EXPECT_EQ(book->convertMakeItalic(false), book);
    auto italic = font(std::nullopt, QStringLiteral("Italic"));
    EXPECT_EQ(italic->convertMakeBold(false), italic);
    EXPECT_EQ(italic->convertMakeItalic(true), italic);
    // A missing font has no traits to change.
    auto missing = font(kMissing, QStringLiteral("Book"));
    EXPECT_EQ(missing->convertMakeBold(true), missing);
    // Toggling differs from making: for a missing font it throws, where convertMakeBold hands the
    // font back.
    EXPECT_THROW((void)missing->convertToggleItalic(), Exception);
}

TEST_F(ConcreteFont, ConvertToFamily) {
    struct Row {
        TQFontName family, face;
        TQFontName to;
        const char* expected;
    };
    // The new face is found by traits: Bold Italic becomes Bold Oblique in DejaVu Sans. Heavy is
    // matched to Bold there, though as a generic face it has no bold trait. A font without a face
    // stays without one, and with std::nullopt as the target the family is dropped and the face
    // Bold is kept.
    const Row rows[] = {
        {kSerif, QStringLiteral("Bold Italic"), kSans, "DejaVu Sans Bold Oblique"},
        {kSerif, QStringLiteral("Book"), kSans, "DejaVu Sans Book"},
        {kSerif, std::nullopt, kSans, "DejaVu Sans"},
        {std::nullopt, QStringLiteral("Heavy"), kSans, "DejaVu Sans Bold"},
        {kSerif, QStringLiteral("Bold"), std::nullopt, "Bold"},
        {kSerif, QStringLiteral("Heavy Oblique"), QString(""), "Regular"},
    };
    for (const Row& row : rows) {
        auto f = font(row.family, row.face);
        EXPECT_EQ(described(TQCharacterFont::convertCharacterFontToFamily(f, row.to)), QLatin1String(row.expected))
            << described(f).toStdString();
    }
    auto same = font(kSerif, QStringLiteral("Bold"));
    EXPECT_EQ(TQCharacterFont::convertCharacterFontToFamily(same, kSerif), same);
    auto generic = font(std::nullopt, QStringLiteral("Bold"));
    EXPECT_EQ(TQCharacterFont::convertCharacterFontToFamily(generic, QString("")), generic);
}

TEST_F(ConcreteFont, ConvertToAnUnknownFamilyLogsAndKeepsTheFont) {
    // The capture has to exist before the conversion, or the message would be missed.
    LogCapture log;
    auto f = font(kSerif, QStringLiteral("Bold"));
    EXPECT_EQ(TQCharacterFont::convertCharacterFontToFamily(f, kMissing), f);
    // The whole list is compared, so the conversion must log exactly this one message, and making
    // the font must log none.
    EXPECT_EQ(log.messages(),
              QStringList{QStringLiteral("+[TQCharacterFontConcrete convertCharacterFont:toFamily:] failed to "
                                         "convert font: DejaVu Serif Bold to family: No Such Family Kavrit")});
}

TEST_F(ConcreteFont, ConvertToFaceDefaultFaceAndApplying) {
    auto book = font(kSerif, QStringLiteral("Book"));
    EXPECT_EQ(described(TQCharacterFont::convertCharacterFontToFace(book, QStringLiteral("Italic"))),
              QStringLiteral("DejaVu Serif Italic"));
    // DejaVu Serif has no Semibold face, and the conversion settles on Bold instead of failing.
    EXPECT_EQ(described(TQCharacterFont::convertCharacterFontToFace(book, QStringLiteral("Semibold"))),
              QStringLiteral("DejaVu Serif Bold"));
    EXPECT_EQ(TQCharacterFont::convertCharacterFontToFace(book, QStringLiteral("Book")), book);

    EXPECT_EQ(described(TQCharacterFont::characterFontWithDefaultFaceOfFamily(kSans)),
              QStringLiteral("DejaVu Sans Book"));
    // An unknown family answers null, not a font that lacks a platform font, so the result has to
    // be checked before use.
    EXPECT_EQ(TQCharacterFont::characterFontWithDefaultFaceOfFamily(kMissing), nullptr);

    auto complete = font(kSans, QStringLiteral("Bold"));
    // A font with both family and face replaces the receiver, and the null font changes nothing. A
    // partial font changes just the part it names: the face Bold gives DejaVu Serif Bold, the
    // family DejaVu Sans gives DejaVu Sans Book.
    EXPECT_EQ(book->convertByApplyingCharacterFont(complete), complete);
    EXPECT_EQ(book->convertByApplyingCharacterFont(TQCharacterFont::nullFont()), book);
    EXPECT_EQ(described(book->convertByApplyingCharacterFont(font(std::nullopt, QStringLiteral("Bold")))),
              QStringLiteral("DejaVu Serif Bold"));
    EXPECT_EQ(described(book->convertByApplyingCharacterFont(font(kSans, std::nullopt))),
              QStringLiteral("DejaVu Sans Book"));
}

TEST_F(ConcreteFont, SystemFonts) {
    EXPECT_EQ(described(TQCharacterFont::systemFont()), QStringLiteral("Helvetica Neue Regular"));
    // Having an effective font does not mean being substituted: the system font draws with a match
    // but keeps this flag false, unlike the document font of a missing family.
    EXPECT_FALSE(TQCharacterFont::systemFont()->isSubstituted());
    // No installed face has the system font's name: it draws with fontconfig's match for it.
    EXPECT_TRUE(TQCharacterFont::systemFont()->effectiveFont());
}

}  // namespace kavrit
