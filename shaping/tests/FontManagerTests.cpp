// The font manager and the platform font manager over the installed fonts. Needs the DejaVu
// families (fonts-dejavu-core, fonts-dejavu-extra), Noto Sans with its Hebrew and Thaana families
// (fonts-noto-core) and FreeSerif (fonts-freefont-ttf); scripts/setup.sh installs them.

#include "shaping/TQFontManager.h"

#include "base/tests/LogCapture.h"
#include "base/unicode/TQUDB.h"

#include "platform/fonts/TQPlatformFontManager.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QCollator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kavrit {

namespace {

// The fixture holds no state of its own. TQFontManager::fontManager() is one shared object, so
// families recorded as substituted and fonts cached by one test are still there for the next test
// in the same process. A test that needs a clean list has to call buildSystemFontList() itself.
class FontManager : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp keeps the test body from running, so the tests may use these four faces
    // without checking them again, as the Noto Sans lookups below do. A test that needs a further
    // font makes its own skip.
    void SetUp() override {
        for (const char* name : {"DejaVuSans", "DejaVuSansMono", "DejaVuSansCondensed-Bold", "NotoSans-Regular"})
            if (!manager().getFontWithPostscriptName(QString::fromLatin1(name)))
                GTEST_SKIP() << name << " is not installed";
    }
    static TQFontManager& manager() { return TQFontManager::fontManager(); }
};

// A null dictionary gives a null string, which differs from each expected face name, so a missing
// default member shows up as a failed comparison and not as a crash.
QString faceOf(const Ref<const Dictionary>& d) { return d ? d->stringForKey(kTQFontFaceNameKey) : QString(); }

// Builds family members in the given order, which matters because several expectations depend on
// which member comes first. The face name and the PostScript name are the same string, so
// fixtureTraits recognises a member by either.
std::vector<Ref<const Dictionary>> facesNamed(std::initializer_list<const char*> names) {
    std::vector<Ref<const Dictionary>> faces;
    for (const char* name : names) {
        auto d = Dictionary::make();
        d->setObjectForKey(String::with(QString::fromLatin1(name)), kTQFontFaceNameKey);
        d->setObjectForKey(String::with(QString::fromLatin1(name)), kTQFontPostscriptNameKey);
        faces.push_back(d);
    }
    return faces;
}

// Traits and weights of the fixture faces, by name.
TQFontMemberTraits fixtureTraits(const QString& name) {
    // Each entry pairs trait bits with a weight. Bold is far from the plain 80, while Book at 75
    // is just below it, which lets the rows tell the nearest weight from the exact one.
    if (name == QLatin1String("Bold")) return {kTQPlatformBoldTrait, 200};
    if (name == QLatin1String("Italic")) return {kTQPlatformItalicTrait, 80};
    if (name == QLatin1String("Condensed")) return {kTQPlatformCondensedTrait, 80};
    if (name == QLatin1String("Mono Light")) return {kTQPlatformMonoSpaceTrait, 50};
    if (name == QLatin1String("Mono Book")) return {kTQPlatformMonoSpaceTrait, 80};
    if (name == QLatin1String("Light")) return {0, 50};
    if (name == QLatin1String("ExtraLight")) return {0, 40};
    if (name == QLatin1String("Book")) return {0, 75};
    // "Regular" ends here, as does a name not listed above: no traits, weight 80.
    return {0, 80};
}

}  // namespace

// Uses no fixture and no installed font: the members are built by facesNamed and their traits come
// from the callback, so the choice of a default face is tested alone.
TEST(FontManagerDefaultMember, Rules) {
    struct Row {
        std::initializer_list<const char*> members;
        const char* expected;
    };
    // Regular (no traits, 80) wins over Book (75) and Light (50). Without a Regular, Book wins
    // over Italic, although Italic has the weight 80, because Italic carries a trait. With no
    // plain face, Condensed is taken before Bold and Italic. Of two monospaced faces the first
    // listed is taken, even at weight 50 against 80, and of Bold and Italic it is Bold.
    const Row rows[] = {
        {{"Bold"}, "Bold"},
        {{"Light", "Bold"}, "Light"},
        {{"Light", "Book", "Regular", "Bold"}, "Regular"},
        {{"ExtraLight", "Book", "Italic", "Bold"}, "Book"},
        {{"Bold", "Condensed", "Italic"}, "Condensed"},
        {{"Mono Light", "Bold", "Mono Book"}, "Mono Light"},
        {{"Bold", "Italic"}, "Bold"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(faceOf(TQDetermineDefaultFamilyMember(facesNamed(row.members), fixtureTraits)),
                  QLatin1String(row.expected))
            << row.expected;
    }
    // A family without members has no default: the result is null.
    EXPECT_FALSE(TQDetermineDefaultFamilyMember({}, fixtureTraits));
}

TEST_F(FontManager, FamilyListIsSortedWithDefaultFaces) {
    const auto list = manager().systemFontList();
    ASSERT_FALSE(list.empty());
    // The order is checked by Qt's locale-aware collation without regard to case, not by code
    // point, so a list sorted by plain string comparison could fail here.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString name = list[i]->stringForKey(kTQFontFamilyNameKey);
        EXPECT_FALSE(name.startsWith(QLatin1Char('.')));
        if (i > 0) {
            // Comparing neighbours is enough to prove the whole order. Equal is allowed, since two
            // names may differ only in case.
            EXPECT_LE(collator.compare(list[i - 1]->stringForKey(kTQFontFamilyNameKey), name), 0) << name.toStdString();
        }
    }
    struct Row {
        const char* family;
        const char* defaultFace;
    };
    // The plain face of the DejaVu families is called "Book", so the generic name "Regular" has to
    // be translated for them, while for Noto Sans it stays as it is. The same expected name serves
    // for the default face and for the translation.
    for (const Row& row : {Row{"DejaVu Sans", "Book"}, Row{"DejaVu Sans Mono", "Book"},
                           Row{"DejaVu Sans Condensed", "Book"}, Row{"Noto Sans", "Regular"}}) {
        auto family = manager().getFamilyDictionary(QString::fromLatin1(row.family));
        ASSERT_TRUE(family) << row.family;
        // The flag is stored as the string "NO" or "YES", unlike the default-face flag below,
        // which is read as a boolean.
        EXPECT_EQ(family->stringForKey(kTQFontIsSubstitutedKey), QStringLiteral("NO"));
        const Dictionary* def = family->valueForKey<Dictionary>(kTQFontDefaultFaceDictionaryKey);
        ASSERT_TRUE(def) << row.family;
        EXPECT_EQ(def->stringForKey(kTQFontFaceNameKey), QLatin1String(row.defaultFace));
        EXPECT_TRUE(def->boolForKey(kTQFontIsDefaultKey));
        EXPECT_EQ(manager().convertGenericFaceNameToFaceNameInFamily(QStringLiteral("Regular"),
                                                                     QString::fromLatin1(row.family)),
                  QString::fromLatin1(row.defaultFace));
    }
    EXPECT_EQ(manager().getFamilyIndex(QStringLiteral("No Such Family Kavrit")), kNotFound);
    // This comparison works because kNotFound is larger than a real index, so a family that is
    // found lies below it.
    EXPECT_LT(manager().getFamilyIndex(QStringLiteral("DejaVu Sans")), kNotFound);
}

TEST_F(FontManager, PostscriptNamesAndFamilyFaces) {
    struct Row {
        const char* postscriptName;
        const char* family;
        const char* face;
    };
    // Each row goes round: PostScript name to family and face, then back from that pair to the
    // same PostScript name.
    for (const Row& row :
         {Row{"DejaVuSans-Bold", "DejaVu Sans", "Bold"}, Row{"DejaVuSansMono", "DejaVu Sans Mono", "Book"},
          Row{"DejaVuSans-ExtraLight", "DejaVu Sans", "ExtraLight"}}) {
        QString family, face;
        ASSERT_TRUE(
            manager().getFontFamilyFaceWithPostscriptName(&family, &face, QString::fromLatin1(row.postscriptName)));
        EXPECT_EQ(family, QLatin1String(row.family));
        EXPECT_EQ(face, QLatin1String(row.face));
        EXPECT_EQ(manager().getPostscriptNameWithFamilyFace(family, face), QLatin1String(row.postscriptName));
    }
    // A failed lookup must leave the caller's string alone, hence a value that would show an
    // overwrite. Null is accepted for an output the caller does not want.
    QString family = QStringLiteral("kept");
    EXPECT_FALSE(manager().getFontFamilyFaceWithPostscriptName(&family, nullptr, QStringLiteral("NoSuchFontKavrit")));
    EXPECT_EQ(family, QStringLiteral("kept"));
    // DejaVu Sans has no Heavy face, and the lookup must answer with a null string and not with
    // the nearest weight.
    EXPECT_TRUE(
        manager().getPostscriptNameWithFamilyFace(QStringLiteral("DejaVu Sans"), QStringLiteral("Heavy")).isNull());

    // One glypher per name; no font for "LastResort" or an unknown name.
    auto font = manager().getFontWithPostscriptName(QStringLiteral("DejaVuSans"));
    // The two references must be equal, so asking again for a name does not make a second font.
    EXPECT_EQ(manager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")), font);
    EXPECT_FALSE(manager().getFontWithPostscriptName(QStringLiteral("LastResort")));
    EXPECT_FALSE(manager().getFontWithPostscriptName(QStringLiteral("NoSuchFontKavrit")));
    // The default font comes through fontconfig's match for "Helvetica".
    EXPECT_TRUE(manager().getDefaultFont());
}

TEST_F(FontManager, FontsByFamilyAndFace) {
    // Starts as true so that the check below passes only if the call itself writes false for an
    // installed face.
    bool substituted = true;
    auto bold = manager().getFontWithFamilyFace(QStringLiteral("DejaVu Sans"), QStringLiteral("Bold"), &substituted);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->postscriptName(), QStringLiteral("DejaVuSans-Bold"));
    EXPECT_FALSE(substituted);
    // Names are compared exactly.
    EXPECT_FALSE(manager().getFontWithFamilyFace(QStringLiteral("DejaVu Sans"), QStringLiteral("bold")));
    EXPECT_FALSE(manager().getFontWithFamilyFace(QStringLiteral("No Such Family Kavrit"), QStringLiteral("Bold")));

    // "Any family" and "any face" give the placeholder dictionaries and no font.
    Ref<const Dictionary> family, face;
    // No font is returned, yet both dictionaries are filled in. For any family the name is a Null
    // object and the member list has four generic entries.
    EXPECT_FALSE(manager().getFontWithFamilyFace(std::nullopt, QStringLiteral("Bold"), &family, &face));
    ASSERT_TRUE(family && face);
    EXPECT_TRUE(family->valueForKey<Null>(kTQFontFamilyNameKey));
    EXPECT_EQ(family->valueForKey<Array>(kTQFontFamilyMembersKey)->count(), 4u);
    EXPECT_EQ(face->stringForKey(kTQFontPostscriptNameKey), QStringLiteral("dummy-font"));
    // The same two references are overwritten: the family is now the real DejaVu Sans and just the
    // face is a placeholder, with a Null object for its name.
    EXPECT_FALSE(manager().getFontWithFamilyFace(QStringLiteral("DejaVu Sans"), std::nullopt, &family, &face));
    EXPECT_EQ(family->stringForKey(kTQFontFamilyNameKey), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(face->valueForKey<Null>(kTQFontFaceNameKey));

    // The system font's family is fontconfig's match for it.
    EXPECT_TRUE(manager().getFontWithFamilyFace(kTQSystemFontFamilyName, QStringLiteral("Regular")));
    EXPECT_TRUE(manager().getFontWithFamilyFace(kTQSystemFontFamilyName, QStringLiteral("Bold")));
}

TEST_F(FontManager, GenericFaceOfAFamilyNotListedIsLogged) {
    // Has to exist before the call whose message it collects. Comparing the full list of messages
    // also proves that nothing else was logged.
    LogCapture log;
    EXPECT_EQ(manager().convertGenericFaceNameToFaceNameInFamily(QStringLiteral("Bold"), QStringLiteral("Nope Kavrit")),
              std::nullopt);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral(
                                  "-[TQFontManager convertGenericFaceName:toFaceNameInFamily:] Family: \"Nope Kavrit\" "
                                  "not found")});
    // The generic name says Italic but DejaVu Sans calls its slanted faces Oblique, so the
    // translation cannot be a plain comparison of names.
    EXPECT_EQ(manager().convertGenericFaceNameToFaceNameInFamily(QStringLiteral("Bold Italic"),
                                                                 QStringLiteral("DejaVu Sans")),
              QStringLiteral("Bold Oblique"));
}

TEST_F(FontManager, WindowsRtfAndDocxNames) {
    struct Row {
        const char* name;
        bool matched;
        const char* family;
        const char* face;
    };
    // The family part must be the longest that fits: "DejaVu Sans Condensed Bold" is the Bold of
    // DejaVu Sans Condensed, not a face "Condensed Bold" of DejaVu Sans. A tail that names no
    // face, as in "DejaVu Sans Unheard", is dropped and the name still counts as matched. With no
    // known family at the start the match fails.
    for (const Row& row :
         {Row{"DejaVu Sans Condensed Bold", true, "DejaVu Sans Condensed", "Bold"},
          Row{"DejaVu Sans Mono", true, "DejaVu Sans Mono", "Book"},
          Row{"DejaVu Sans Bold Oblique", true, "DejaVu Sans", "Bold Oblique"},
          // A family named alone is its regular face, not its lightest.
          Row{"DejaVu Sans", true, "DejaVu Sans", "Book"}, Row{"DejaVu Sans Unheard", true, "DejaVu Sans", "Book"},
          Row{"Nope Kavrit Bold", false, "", ""}}) {
        // Declared inside the loop so that each row starts with null strings. A row that expects
        // empty names would otherwise see the answer of the row before.
        QString family, face;
        EXPECT_EQ(manager().matchMSStyleFontName(QString::fromLatin1(row.name), &family, &face), row.matched)
            << row.name;
        EXPECT_EQ(family, QLatin1String(row.family)) << row.name;
        EXPECT_EQ(face, QLatin1String(row.face)) << row.name;
    }

    // The resolved field tells whether the font name itself was found. When it is false, family
    // and face may still be filled in, from a fallback chosen by type.
    struct RtfRow {
        const char* name;
        int type;
        bool tryPostscript;
        bool resolved;
        const char* family;
        const char* face;
    };
    // An unknown name takes its fallback from the type: 5 gives Apple Chancery, 1 Times New Roman,
    // 2 Helvetica Neue, while 9 gives nothing. "DejaVuSans-Bold" resolves when PostScript names
    // are tried; with tryPostscript false the same name is unknown and type 3 gives Courier New.
    // The last row shows that a family and face written with spaces is found without the
    // PostScript lookup.
    for (const RtfRow& row : {RtfRow{"Nope Kavrit", 5, true, false, "Apple Chancery", "Chancery"},
                              RtfRow{"Nope Kavrit", 1, true, false, "Times New Roman", "Regular"},
                              RtfRow{"Nope Kavrit", 2, true, false, "Helvetica Neue", "Regular"},
                              RtfRow{"Nope Kavrit", 9, true, false, "", ""},
                              RtfRow{"DejaVuSans-Bold", 0, true, true, "DejaVu Sans", "Bold"},
                              RtfRow{"DejaVuSans-Bold", 3, false, false, "Courier New", "Regular"},
                              RtfRow{"DejaVu Serif Italic", 0, false, true, "DejaVu Serif", "Italic"}}) {
        QString family, face;
        EXPECT_EQ(manager().getFontFamilyFaceWithRTFFontName(&family, &face, QString::fromLatin1(row.name), row.type,
                                                             row.tryPostscript),
                  row.resolved)
            << row.name << " " << row.type;
        EXPECT_EQ(family, QLatin1String(row.family)) << row.name << " " << row.type;
        EXPECT_EQ(face, QLatin1String(row.face)) << row.name << " " << row.type;
    }

    // A DOCX name may be a family with a face or a PostScript name. Both give a character font
    // described as family, space, face, and a name that is neither gives null.
    auto docx = manager().getCharacterFontWithDOCXFontName(QStringLiteral("DejaVu Serif Bold"));
    ASSERT_TRUE(docx);
    EXPECT_EQ(docx->stringDescription(), QStringLiteral("DejaVu Serif Bold"));
    EXPECT_EQ(manager().getCharacterFontWithDOCXFontName(QStringLiteral("DejaVuSans-Oblique"))->stringDescription(),
              QStringLiteral("DejaVu Sans Oblique"));
    EXPECT_FALSE(manager().getCharacterFontWithDOCXFontName(QStringLiteral("Nope Kavrit")));
}

TEST_F(FontManager, SubstituteForAMissingFamilyIsRecordedOnce) {
    int posted = 0;
    ObserverToken token;
    // Registered before the first substitute is made, or the notification would be missed. The
    // callback writes to posted by reference; posted is declared first, so it outlives the token.
    token.observe(TQFontManagerAddedSubstitutedFontFamily, &manager(), [&](const Notification&) { ++posted; });
    // Sorts before every installed family.
    const QString missing = QStringLiteral("AAAA Kavrit Missing");
    // A DOCX name that finds nothing before its family is recorded finds the family afterwards.
    const QString docxName = missing + QStringLiteral(" Bold");
    // If this failure were remembered, the same question after the family is recorded would still
    // give null.
    EXPECT_FALSE(manager().getCharacterFontWithDOCXFontName(docxName));
    auto font = manager().makeSubstituteForFamilyFace(missing, QStringLiteral("Bold"));
    const auto docx = manager().getCharacterFontWithDOCXFontName(docxName);
    ASSERT_TRUE(docx);
    EXPECT_EQ(docx->stringDescription(), docxName);
    ASSERT_TRUE(font);
    // One notification for the new family. The count is checked again after two more faces are
    // added and must still be 1, so it is posted per family and not per face.
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(TQPlatformFontManager::sharedManager().traitsOfFontWithName(font->postscriptName()) &
                kTQPlatformBoldTrait);
    // For a family that matches nothing in particular, the substitute is the very font that the
    // system family gives for the same face.
    EXPECT_EQ(font, manager().getFontWithFamilyFace(kTQSystemFontFamilyName, QStringLiteral("Bold")));

    const auto list = manager().systemFontList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front()->stringForKey(kTQFontFamilyNameKey), missing);
    EXPECT_EQ(list.front()->stringForKey(kTQFontIsSubstitutedKey), QStringLiteral("YES"));
    EXPECT_EQ(manager().getFamilyIndex(missing), 0);
    // Copied out of the manager, so later changes to its list do not affect the checks. This short
    // form of the list must agree with the dictionaries on size, first name and the substituted
    // flag.
    const std::vector<TQFontListFamily> named = *manager().systemFontListFamilies();
    ASSERT_EQ(named.size(), list.size());
    EXPECT_EQ(named.front().name, missing);
    EXPECT_TRUE(named.front().substituted);
    // Starts as false, the reverse of the check on an installed face, so the call has to write
    // true.
    bool substituted = false;
    EXPECT_EQ(manager().getFontWithFamilyFace(missing, QStringLiteral("Bold"), &substituted), font);
    EXPECT_TRUE(substituted);
    // A substitute's face does not take the installed font's name.
    QString family;
    // The substitute is an installed font under its own PostScript name. Looking that name up must
    // lead to the installed family, not to the missing one that borrowed the font.
    ASSERT_TRUE(manager().getFontFamilyFaceWithPostscriptName(&family, nullptr, font->postscriptName()));
    EXPECT_NE(family, missing);

    // Recording the same face again changes nothing; another face joins in sorted order.
    manager().addSubstitutedFontToSystemFontList(missing, QStringLiteral("Bold"), manager().getDefaultFont());
    EXPECT_EQ(manager().systemFontList().size(), list.size());
    EXPECT_EQ(manager().getFontWithFamilyFace(missing, QStringLiteral("Bold")), font);
    // Added after Bold in the order Black, Italic. The expected order Black, Bold, Italic differs
    // from the order of adding, so appending at the end would fail.
    manager().makeSubstituteForFamilyFace(missing, QStringLiteral("Black"));
    manager().makeSubstituteForFamilyFace(missing, QStringLiteral("Italic"));
    EXPECT_EQ(posted, 1);
    // A borrowed pointer: this test holds no reference to the family dictionary, so members is
    // valid just as long as the manager keeps that dictionary.
    const Array* members = manager().getFamilyDictionary(missing)->valueForKey<Array>(kTQFontFamilyMembersKey);
    ASSERT_EQ(members->count(), 3u);
    QStringList faces;
    for (const ObjectRef& m : *members)
        faces << objectCast<const Dictionary>(m.get())->stringForKey(kTQFontFaceNameKey);
    // The parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(faces, (QStringList{"Black", "Bold", "Italic"}));
}

// A family and face that are not installed (or a face an installed family lacks) resolve to the
// face fontconfig matches for the family with the face's weight and slant: its aliases, not the
// system font's family. The substitute recorded for them is that same face.
TEST_F(FontManager, AMissingFaceResolvesToFontconfigsMatchWithItsTraits) {
    struct Row {
        const char* family;
        const char* face;
        std::uint32_t traits;
    };
    // The traits are the bold and italic bits the resolved face must show. "Semi Bold" is a face
    // that the DejaVu Serif family lacks, and it has to come out as a bold one.
    const Row rows[] = {
        {"Times New Roman", "Bold", kTQPlatformBoldTrait},
        {"Times New Roman", "Italic", kTQPlatformItalicTrait},
        {"Times New Roman", "Bold Italic", kTQPlatformBoldTrait | kTQPlatformItalicTrait},
        {"Times New Roman", "Regular", 0},
        {"Courier New", "Bold", kTQPlatformBoldTrait},
        {"DejaVu Serif", "Semi Bold", kTQPlatformBoldTrait},
    };
    TQPlatformFontManager& platform = TQPlatformFontManager::sharedManager();
    // Serves as the counterexample: a resolution that simply fell back to the system font would be
    // caught by the family comparison below. That works only where the system font is of another
    // family than the ones matched for these rows.
    const std::optional<TQPlatformFontFace> system = platform.platformFontWithName(platform.nameOfSystemFont());
    ASSERT_TRUE(system);
    for (const Row& row : rows) {
        const QString family = QString::fromLatin1(row.family), face = QString::fromLatin1(row.face);
        SCOPED_TRACE((family + QLatin1Char(' ') + face).toStdString());
        // The plain match for the family name tells which installed family stands in for it; the
        // styled match must stay within that family.
        const std::optional<TQPlatformFontFace> regular = platform.fontMatchingFamily(family);
        ASSERT_TRUE(regular);
        const Ref<TQFont> matched = manager().getMatchedFontForFamilyFace(family, face);
        ASSERT_TRUE(matched);
        // Looks the font up again by PostScript name, so that family and traits come from the
        // platform's record and not from what was asked for.
        const std::optional<TQPlatformFontFace> drawn = platform.platformFontWithName(matched->postscriptName());
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->family, regular->family);
        EXPECT_NE(drawn->family, system->family);
        // Masked to weight and slant, so that other traits, such as the monospaced one for the
        // Courier New row, do not disturb the comparison.
        EXPECT_EQ(drawn->traits() & (kTQPlatformBoldTrait | kTQPlatformItalicTrait), row.traits);
        EXPECT_GT(matched->metrics().ascent + matched->metrics().descent, 0.5);
        // Making a substitute also records it in the shared font list, which the Times New Roman
        // rows do and the others do not.
        if (family == QLatin1String("Times New Roman"))
            EXPECT_EQ(manager().makeSubstituteForFamilyFace(family, face), matched);
    }
}

TEST_F(FontManager, SubstituteFontForACharacterIsCached) {
    auto noto = manager().getFontWithPostscriptName(QStringLiteral("NotoSans-Regular"));
    // The test makes sense only if Noto Sans itself lacks the letter. A glyph number of 0xFFFF
    // means the font has no glyph for the character.
    ASSERT_EQ(noto->getGlyphID(0x05D0), 0xFFFF);
    TQPlatformFontManager& platform = TQPlatformFontManager::sharedManager();
    auto hebrew = manager().substituteFontToFontWithCharacter(*noto, 0x05D0);
    ASSERT_TRUE(hebrew);
    EXPECT_NE(hebrew->getGlyphID(0x05D0), 0xFFFF);
    // The second time, and for another Hebrew letter, from the cache without asking the platform.
    const std::uint64_t asked = platform.substituteRequestCount();
    EXPECT_EQ(manager().substituteFontToFontWithCharacter(*noto, 0x05D0), hebrew);
    EXPECT_EQ(manager().substituteFontToFontWithCharacter(*noto, 0x05D1), hebrew);
    EXPECT_EQ(platform.substituteRequestCount(), asked);
    // Nothing has an unassigned code point.
    EXPECT_FALSE(manager().substituteFontToFontWithCharacter(*noto, 0x0378));
    // Nor a noncharacter: a character no font has is asked of the platform once, however often it
    // occurs (the answer is none, or the script's substitute, which lacks it too), and a Hebrew
    // letter still finds its font.
    for (const char32_t nothing : {char32_t(0x0378), char32_t(0xFFFF)}) {
        const Ref<TQFont> first = manager().substituteFontToFontWithCharacter(*noto, nothing);
        // The 0xFFFF on the right is the missing glyph number, while in the second round the
        // character asked about has the same value. A returned font is accepted here as long as it
        // lacks the character too.
        EXPECT_TRUE(!first || first->getGlyphID(nothing) == 0xFFFF) << std::uint32_t(nothing);
        // The count is taken after the first answer, and the three repeats must neither raise it
        // nor change the answer, even when that answer is null.
        const std::uint64_t once = platform.substituteRequestCount();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(manager().substituteFontToFontWithCharacter(*noto, nothing), first);
        EXPECT_EQ(platform.substituteRequestCount(), once) << std::uint32_t(nothing);
    }
    // Failed lookups must not displace the font cached for Hebrew: a third letter still gets it.
    EXPECT_EQ(manager().substituteFontToFontWithCharacter(*noto, 0x05D2), hebrew);
}

// A font with neither Hebrew letters nor a space (nor punctuation or digits): the characters of
// script 0 among Hebrew words take the Hebrew letters' substitute when it has them, whichever is
// asked first (fontconfig alone proposes another font for the space). Each order is asked in a
// process of its own, whose manager has cached nothing.
TEST_F(FontManager, CommonCharactersTakeTheSubstituteOfTheLettersAroundThem) {
    // This font is not among those SetUp looks for, so the test skips by itself.
    const QString lacking = QStringLiteral("NotoSansTamilSupplement-Regular");
    if (!manager().getFontWithPostscriptName(lacking)) GTEST_SKIP() << "Noto Sans Tamil Supplement is not installed";
    // In this style the child starts the test program anew instead of continuing from a fork,
    // which would inherit the fonts the parent has already cached.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kHebrew = 1;
    const std::u32string common = U" ,1";
    // Runs in the child process and does not return: it ends in _Exit. The flag decides whether
    // the Hebrew letter is asked before or after the three common characters, and both orders must
    // satisfy the same conditions.
    const auto ask = [&](bool commonFirst) {
        const Ref<TQFont> font = manager().getFontWithPostscriptName(lacking);
        std::vector<Ref<TQFont>> answers;
        Ref<TQFont> letter;
        if (!commonFirst) letter = manager().substituteFontToFontWithCharacter(*font, 0x05D0);
        for (const char32_t c : common)
            answers.push_back(manager().substituteFontToFontWithCharacter(*font, c, kHebrew));
        if (commonFirst) letter = manager().substituteFontToFontWithCharacter(*font, 0x05D0);
        // The space is held to the strictest rule: its answer must be the letter's font. The comma
        // and the digit are judged in the loop.
        bool right = letter && letter->getGlyphID(0x05D0) != 0xFFFF && answers.front() == letter;
        for (std::size_t i = 0; i < common.size(); ++i) {
            // The child's error output is shown by the death test when it fails. It goes to stderr
            // because _Exit need not flush buffered streams.
            std::fprintf(stderr, "U+%04X %s\n", unsigned(common[i]),
                         answers[i] ? answers[i]->postscriptName().toUtf8().constData() : "none");
            const bool inLetter = letter && letter->getGlyphID(common[i]) != 0xFFFF;
            // An answer must exist, have the character, and be the letter's font exactly when that
            // font has the character. If the letter's font has a comma but another font was
            // returned, the two sides differ, right becomes false and the child exits with 1.
            right = right && answers[i] && answers[i]->getGlyphID(common[i]) != 0xFFFF &&
                    (answers[i] == letter) == inLetter;
        }
        std::fprintf(stderr, "letter %s\n", letter ? letter->postscriptName().toUtf8().constData() : "none");
        // The parent cannot see the child's variables, so the verdict travels as the exit status.
        // _Exit leaves without running static destructors.
        std::_Exit(right ? 0 : 1);
    };
    EXPECT_EXIT(ask(true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ask(false), ::testing::ExitedWithCode(0), "");
    // Without a context, or for a letter of another script, the character's own substitute.
    const Ref<TQFont> font = manager().getFontWithPostscriptName(lacking);
    const Ref<TQFont> space = manager().substituteFontToFontWithCharacter(*font, U' ');
    ASSERT_TRUE(space);
    EXPECT_NE(space->getGlyphID(U' '), 0xFFFF);
    // A Latin letter has a script of its own, so the Hebrew context must make no difference to its
    // substitute.
    EXPECT_EQ(manager().substituteFontToFontWithCharacter(*font, U'a', kHebrew),
              manager().substituteFontToFontWithCharacter(*font, U'a'));
}

// Each script's substitute is chosen by a letter of that script.
TEST(SubstituteRepresentativeLetter, IsALetterOfItsScript) {
    // Script 0 has no letter to stand for it, and kScriptSlots is one past the last valid script;
    // both give 0 instead of a letter.
    EXPECT_EQ(TQSubstituteRepresentativeLetter(0), 0u);
    EXPECT_EQ(TQSubstituteRepresentativeLetter(TQSubstituteFontCache::kScriptSlots), 0u);
    // Covers each slot from 1 up, so a slot whose representative is missing or belongs to another
    // script fails with its number printed. Such a letter would pick a font for the wrong script.
    for (int script = 1; script < TQSubstituteFontCache::kScriptSlots; ++script) {
        const char32_t letter = TQSubstituteRepresentativeLetter(script);
        EXPECT_EQ(int(TQUDBGetCharacterScript(letter)), script) << script;
        EXPECT_TRUE(TQUDBIsLetter(letter)) << script;
    }
}

TEST_F(FontManager, ThaanaPrefersFreeSerif) {
    if (!manager().getFontWithPostscriptName(QStringLiteral("FreeSerif")))
        GTEST_SKIP() << "FreeSerif (fonts-freefont-ttf) is not installed";
    // The preference is checked at two levels: first the platform manager is asked by font name,
    // then the font manager by font object, and both must arrive at FreeSerif.
    auto sans = manager().getFontWithPostscriptName(QStringLiteral("DejaVuSans"));
    EXPECT_EQ(
        TQPlatformFontManager::sharedManager().substituteFontToFontWithName(QStringLiteral("DejaVuSans"), 0x0780, 8),
        QStringLiteral("FreeSerif"));
    auto thaana = manager().substituteFontToFontWithCharacter(*sans, 0x0780);
    ASSERT_TRUE(thaana);
    EXPECT_EQ(thaana->postscriptName(), QStringLiteral("FreeSerif"));
}

// A conversion asked again answers as the first time, a trait set and one taken off the same face
// each their own, in whichever order they are asked.
TEST_F(FontManager, PlatformTraitConversionsAskedAgainAnswerTheSame) {
    TQPlatformFontManager& platform = TQPlatformFontManager::sharedManager();
    // The first two rows share face and trait and differ only in whether the trait is set or taken
    // off, so an answer remembered without that direction would be wrong for one of them. Setting
    // a trait the face already has, or removing one it lacks, gives the face itself.
    const struct {
        const char* face;
        std::uint32_t trait;
        bool set;
        const char* converted;
    } rows[] = {
        {"DejaVuSans-Bold", kTQPlatformBoldTrait, false, "DejaVuSans"},
        {"DejaVuSans-Bold", kTQPlatformBoldTrait, true, "DejaVuSans-Bold"},
        {"DejaVuSans-Bold", kTQPlatformItalicTrait, true, "DejaVuSans-BoldOblique"},
        {"DejaVuSerif", kTQPlatformItalicTrait, true, "DejaVuSerif-Italic"},
        {"DejaVuSerif", kTQPlatformItalicTrait, false, "DejaVuSerif"},
        {"NoSuchFaceKavrit", kTQPlatformBoldTrait, true, ""},
    };
    // The second pass repeats each question after the others have been asked, so a remembered
    // answer that got mixed up with another shows there.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& row : rows) {
            const QString face = QString::fromLatin1(row.face);
            const QString converted = row.set ? platform.convertFontWithNameToHaveTrait(face, row.trait)
                                              : platform.convertFontWithNameToNotHaveTrait(face, row.trait);
            // Qt treats a null string and an empty one as equal, so the unknown face may answer
            // with either.
            EXPECT_EQ(converted, QString::fromLatin1(row.converted)) << row.face << " " << row.set << " pass " << pass;
        }
}

TEST_F(FontManager, PlatformConversionsAndTraits) {
    TQPlatformFontManager& platform = TQPlatformFontManager::sharedManager();
    EXPECT_EQ(platform.convertFontWithNameToHaveTrait(QStringLiteral("DejaVuSans"), kTQPlatformBoldTrait),
              QStringLiteral("DejaVuSans-Bold"));
    EXPECT_EQ(
        platform.convertFontWithNameToNotHaveTrait(QStringLiteral("DejaVuSans-BoldOblique"), kTQPlatformItalicTrait),
        QStringLiteral("DejaVuSans-Bold"));
    // Adding a trait must keep the width: the result is the bold of the condensed family, not
    // DejaVuSans-Bold.
    EXPECT_EQ(platform.convertFontWithNameToHaveTrait(QStringLiteral("DejaVuSansCondensed"), kTQPlatformBoldTrait),
              QStringLiteral("DejaVuSansCondensed-Bold"));
    // The face is carried over by its traits and not by its name: Bold Oblique in the one family
    // is Bold Italic in the other.
    EXPECT_EQ(
        platform.convertFontWithNameToFamily(QStringLiteral("DejaVuSans-BoldOblique"), QStringLiteral("DejaVu Serif")),
        QStringLiteral("DejaVuSerif-BoldItalic"));
    // No member with the traits: the name unchanged; no font: nothing.
    EXPECT_EQ(
        platform.convertFontWithNameToFamily(QStringLiteral("DejaVuSans-Oblique"), QStringLiteral("DejaVu Sans Light")),
        QStringLiteral("DejaVuSans-Oblique"));
    EXPECT_TRUE(platform.convertFontWithNameToFamily(QStringLiteral("NoSuchFontKavrit"), QStringLiteral("DejaVu Sans"))
                    .isNull());
    // The whole value is compared, so a bold oblique face may have no further trait bit set.
    EXPECT_EQ(platform.traitsOfFontWithName(QStringLiteral("DejaVuSans-BoldOblique")), 3u);
    EXPECT_EQ(platform.symbolicTraitsOfFontWithName(QStringLiteral("DejaVuSansMono")), kTQPlatformMonoSpaceTrait);
    EXPECT_EQ(platform.symbolicTraitsOfFontWithName(QStringLiteral("DejaVuSansCondensed")), kTQPlatformCondensedTrait);
    EXPECT_FALSE(platform.nameOfSystemFont().isEmpty());
}

// Families are made when first asked for and the whole list when first needed: the answers before
// the list is made (PostScript and Windows-style names, the families by name) are the ones the list
// gives, and a family handed out is the list's own.
TEST_F(FontManager, AnswersBeforeTheListIsMadeAreTheListsAnswers) {
    manager().buildSystemFontList();  // without the substitutes earlier tests recorded
    // Kept in a vector of its own, since the manager's list is rebuilt twice below and this one is
    // the reference for its size.
    const std::vector<Ref<const Dictionary>> listed = manager().systemFontList();
    std::vector<QString> names;
    // Takes a sample spread over the list: with 100 families the step is 5. With 15 the division
    // gives 0, and the maximum raises the step to 1, without which the loop would not advance. The
    // limit of 40 is tested between families, so the last one is still added whole and the count
    // may pass 40.
    for (std::size_t i = 0; i < listed.size() && names.size() < 40; i += std::max<std::size_t>(1, listed.size() / 20))
        for (const auto& m : *listed[i]->valueForKey<Array>(kTQFontFamilyMembersKey))
            names.push_back(refCast<const Dictionary>(m)->stringForKey(kTQFontPostscriptNameKey));
    // These two go in last because the checks at the end find them by position, at names.size() -
    // 2 and names.size() - 1.
    names.push_back(QStringLiteral("DejaVuSans-Bold"));
    names.push_back(QStringLiteral("NoSuchFontKavrit"));
    const QString windowsNames[] = {QStringLiteral("DejaVu Serif Italic"), QStringLiteral("DejaVu Sans Condensed Bold"),
                                    QStringLiteral("DejaVu Sans"), QStringLiteral("NoSuchFontKavrit Bold")};
    // Gives one pair per name, first the PostScript names and then the Windows-style ones, in
    // order. The strings are new for each name, so a failed lookup leaves an empty pair, and the
    // return values need not be kept.
    const auto answers = [&] {
        std::vector<std::pair<QString, QString>> found;
        for (const QString& name : names) {
            QString family, face;
            manager().getFontFamilyFaceWithPostscriptName(&family, &face, name);
            found.emplace_back(family, face);
        }
        for (const QString& name : windowsNames) {
            QString family, face;
            manager().matchMSStyleFontName(name, &family, &face);
            found.emplace_back(family, face);
        }
        return found;
    };
    // Drops the list made above. From here to the next systemFontList() call the questions are
    // asked without it; calling that earlier would make the comparison one of the list with
    // itself.
    manager().buildSystemFontList();
    // The families by name, before the list is made, are the list's.
    const std::vector<TQFontListFamily> named = *manager().systemFontListFamilies();
    const auto lazily = answers();
    const Ref<const Dictionary> sans = manager().getFamilyDictionary(QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(sans);
    const std::vector<Ref<const Dictionary>> list = manager().systemFontList();
    // The dictionary was handed out before the list was made and must turn up in it.
    EXPECT_NE(std::find(list.begin(), list.end(), sans), list.end());
    EXPECT_EQ(list.size(), listed.size());
    ASSERT_EQ(named.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(named[i].name, list[i]->stringForKey(kTQFontFamilyNameKey)) << i;
        EXPECT_FALSE(named[i].substituted) << i;
    }
    // Now the other order: rebuild, make the whole list first, then ask. The pairs must be the
    // same as those found without it.
    manager().buildSystemFontList();
    manager().systemFontList();
    EXPECT_EQ(answers(), lazily);
    // Fixed answers, so that two equally wrong runs do not pass. With N names, N - 2 is
    // DejaVuSans-Bold, N - 1 the unknown PostScript name, N the first Windows-style name, "DejaVu
    // Serif Italic", and the last pair belongs to the unknown family.
    EXPECT_EQ(lazily[names.size() - 2], std::pair(QStringLiteral("DejaVu Sans"), QStringLiteral("Bold")));
    EXPECT_TRUE(lazily[names.size() - 1].first.isEmpty());
    EXPECT_EQ(lazily[names.size()], std::pair(QStringLiteral("DejaVu Serif"), QStringLiteral("Italic")));
    EXPECT_TRUE(lazily.back().first.isEmpty());
}

}  // namespace kavrit
