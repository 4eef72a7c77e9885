/*
 * Pins down the attribute key groups, the lookups between odd, even and first-page keys, the
 * mappings of inline types to characters and keys, and the character sets used for searching.
 * Expected values are mostly spelled out as literals, so a changed string, code or position shows
 * up as a failure. Several tests compare stretches of one group with another by index, which makes
 * the order of keys part of what is checked. Expected exceptions are turned into strings for
 * comparison, and the tests concerned with logging run in a fixture that gives each of them its
 * own temporary directory and a cleared log.
 */
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQModelCharacterSetAdditions.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "platform/foundation/Exception.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kavrit {

namespace {

// Runs f and hands back the reason of the Exception it throws, so that a test can compare it as
// text. Exceptions of unrelated types are not caught here and reach the test framework.
QString raisedReason(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        // A wrong name is recorded as a failure without stopping the helper, so the reason is
        // still returned and compared.
        EXPECT_EQ(e.name(), kInternalInconsistencyException);
        return e.reason();
    }
    // This marker differs from the expected reasons, so a call that fails to throw shows up
    // plainly in the comparison output.
    return QStringLiteral("<nothing raised>");
}

// Copies count keys starting at index from. Nothing is checked against the size, so from + count
// must not exceed it: slice(page, 29, 10) ends exactly at the 39th and last key.
std::vector<QString> slice(const TQAttributeKeyGroup& keys, std::size_t from, std::size_t count) {
    return {keys.begin() + static_cast<std::ptrdiff_t>(from), keys.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

::testing::AssertionResult noDuplicates(const TQAttributeKeyGroup& keys) {
    // The check stops at the first bad key and carries its text in the result, which EXPECT_TRUE
    // prints. An empty key fails too, and that includes a null QString.
    QSet<QString> seen;
    for (const QString& key : keys) {
        if (key.isEmpty()) return ::testing::AssertionFailure() << "empty key";
        if (seen.contains(key)) return ::testing::AssertionFailure() << "duplicate " << qPrintable(key);
        seen.insert(key);
    }
    return ::testing::AssertionSuccess();
}

TEST(AttributeKeyGroups, SizesAndNoDuplicates) {
    struct Case {
        const char* name;
        const TQAttributeKeyGroup& keys;
        std::size_t count;
    };
    // Groups that contain other groups change size with them. The character group is 4 own keys,
    // 24 overrides and 1 more, so 29; a new character override would alter the three character
    // rows together. Likewise the page group is 9 keys plus three tens, 39, and the list group
    // without level is 1 + 9 + 9, so 19.
    const Case cases[] = {
        {"character", allCharacterAttributeKeys(), 29},
        {"character overrides", allCharacterOverrideKeys(), 24},
        {"character style", allCharacterStyleAttributeKeys(), 24},
        {"inline", allInlineAttributes(), 15},
        {"paragraph", allParagraphAttributeKeys(), 25},
        {"paragraph overrides", allParagraphOverrideKeys(), 23},
        {"non-text paragraph overrides", allNonTextParagraphOverrides(), 15},
        {"continuation", allContinuationAttributeKeys(), 3},
        {"list level overrides", allListLevelOverrideKeys(), 9},
        {"list start at", allListStartAtKeys(), 9},
        {"list with level", allListAttributeKeys(true), 20},
        {"list without level", allListAttributeKeys(false), 19},
        {"section", allSectionAttributeKeys(), 16},
        {"section overrides", allSectionOverrideKeys(), 11},
        {"cosmetic section", allCosmeticSectionAttributeKeys(), 6},
        {"page", allPageAttributeKeys(), 39},
        {"page overrides", allPageOverrideKeys(), 34},
        {"odd", allOddAttributesOverrides(), 10},
        {"even", allEvenAttributesOverrides(), 10},
        {"first page", allFirstPageAttributesOverrides(), 10},
        {"hooter text", allHooterTextOverrideKeys(), 6},
        {"hooter visibility", allHooterVisibilityOverrideKeys(), 6},
        {"non-cosmetic page", allNonCosmeticPageAttributeKeys(), 2},
        {"note overrides", allNoteOverrideKeys(), 15},
        {"track changes", allTrackChangesAttributes(), 7},
        {"index display", allIndexDisplayAttributeKeys(), 40},
        {"index locator optional", indexLocatorTypeOptionalAttributes(), 1},
    };
    for (const Case& c : cases) {
        // The loop checks different groups with the same statements, so the trace is what names
        // the group in a failure message.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.keys.size(), c.count);
        EXPECT_TRUE(noDuplicates(c.keys));
    }
    // The comparison is between ordered sequences, so these three keys must also stand in this
    // order.
    EXPECT_EQ(allCharacterOverridesUnsupportedByRegex(),
              (TQAttributeKeyGroup{kCharacterLigaturesKey, kCharacterKashidaKey, kCharacterOpenTypeFeatureKey}));
}

// The level groups name disjoint keys: a key in two of them would be taken apart twice.
TEST(AttributeKeyGroups, LevelsDoNotShareKeys) {
    const TQAttributeKeyGroup all = [] {
        TQAttributeKeyGroup keys;
        // Only outer groups are joined where a group has parts: allCharacterOverrideKeys, for
        // instance, lies wholly inside allCharacterAttributeKeys and would be reported as
        // duplicates. The list group is taken with its level key because that form contains the
        // other.
        for (const TQAttributeKeyGroup* g :
             {&allCharacterAttributeKeys(), &allInlineAttributes(), &allParagraphAttributeKeys(),
              &allContinuationAttributeKeys(), &allListAttributeKeys(true), &allSectionAttributeKeys(),
              &allPageAttributeKeys(), &allNoteOverrideKeys(), &allTrackChangesAttributes(),
              &allIndexDisplayAttributeKeys()})
            keys.insert(keys.end(), g->begin(), g->end());
        // These two keys are added singly, so that they too are checked against the keys of the
        // joined groups.
        keys.push_back(kAnnotationsKey);
        keys.push_back(kNoteStyleKey);
        return keys;
    }();
    EXPECT_TRUE(noDuplicates(all));
    // The deprecated constants can still be named in code, but they must not turn up in the joined
    // groups.
    for (const QString& deprecated : {kPageStyleTypeOverride_deprecated, kFirstHeaderVisibleOverride_deprecated,
                                      kFirstFooterVisibleOverride_deprecated, kNoteSymbolTabOverride_deprecated})
        EXPECT_EQ(std::count(all.begin(), all.end(), deprecated), 0) << qPrintable(deprecated);
}

TEST(AttributeKeyGroups, CompositeGroupsAreBuiltFromTheirParts) {
    // Indexes 0 to 3 are the group's own keys, 4 to 27 the overrides, and 28 the character
    // language.
    const TQAttributeKeyGroup& character = allCharacterAttributeKeys();
    EXPECT_EQ(slice(character, 0, 4),
              (TQAttributeKeyGroup{QStringLiteral("characterStyle"), QStringLiteral("characterStyleVariation"),
                                   QStringLiteral("language"), QStringLiteral("marker")}));
    EXPECT_EQ(slice(character, 4, 24), allCharacterOverrideKeys());
    EXPECT_EQ(character.back(), QStringLiteral("characterLanguage"));
    // The style group holds the same keys in the same order as the overrides, so a change to one
    // has to be matched in the other.
    EXPECT_EQ(allCharacterStyleAttributeKeys(), allCharacterOverrideKeys());

    const TQAttributeKeyGroup& paragraph = allParagraphAttributeKeys();
    EXPECT_EQ(slice(paragraph, 0, 2),
              (TQAttributeKeyGroup{QStringLiteral("direction"), QStringLiteral("paragraph-style")}));
    EXPECT_EQ(slice(paragraph, 2, 23), allParagraphOverrideKeys());
    EXPECT_EQ(allParagraphOverrideKeys().front(), QStringLiteral("alignment"));
    EXPECT_EQ(allParagraphOverrideKeys().back(), QStringLiteral("hyphenation-limit"));
    // These keys need not stand side by side in the paragraph group, so each is searched for
    // instead of comparing a slice.
    for (const QString& key : allNonTextParagraphOverrides())
        EXPECT_NE(std::find(paragraph.begin(), paragraph.end(), key), paragraph.end()) << qPrintable(key);

    // Only "listLevel" in second place tells the two list groups apart.
    TQAttributeKeyGroup withLevel = allListAttributeKeys(true);
    EXPECT_EQ(withLevel[1], QStringLiteral("listLevel"));
    withLevel.erase(withLevel.begin() + 1);
    EXPECT_EQ(withLevel, allListAttributeKeys(false));
    // Without the level key, index 0 is a single key, 1 to 9 are the level overrides and 10 to 18
    // the start values, one of each for nine levels.
    EXPECT_EQ(slice(allListAttributeKeys(false), 1, 9), allListLevelOverrideKeys());
    EXPECT_EQ(slice(allListAttributeKeys(false), 10, 9), allListStartAtKeys());
    EXPECT_EQ(allListLevelOverrideKeys().back(), QStringLiteral("ListAttributeOverride_9"));
    EXPECT_EQ(allListStartAtKeys().front(), QStringLiteral("ListStartAt_1"));

    const TQAttributeKeyGroup& section = allSectionAttributeKeys();
    // Four keys come before the eleven overrides at 4 to 14, and the line number start closes the
    // group at 15.
    EXPECT_EQ(slice(section, 4, 11), allSectionOverrideKeys());
    EXPECT_EQ(section.back(), QStringLiteral("lineNumberingStartAt"));
    for (const QString& key : allCosmeticSectionAttributeKeys())
        EXPECT_NE(std::find(section.begin(), section.end(), key), section.end()) << qPrintable(key);
}

TEST(AttributeKeyGroups, PageGroupsOrderSpreadPartsDifferently) {
    const TQAttributeKeyGroup& page = allPageAttributeKeys();
    EXPECT_EQ(page.front(), QStringLiteral("pageStyleKey"));
    // From index 9 on, the page group is three blocks of ten: odd at 9 to 18, even at 19 to 28 and
    // first page at 29 to 38.
    EXPECT_EQ(slice(page, 9, 10), allOddAttributesOverrides());
    EXPECT_EQ(slice(page, 19, 10), allEvenAttributesOverrides());
    EXPECT_EQ(slice(page, 29, 10), allFirstPageAttributesOverrides());
    // The four keys before those blocks, at 5 to 8, are the ones that open the override group.
    EXPECT_EQ(slice(page, 5, 4), slice(allPageOverrideKeys(), 0, 4));

    EXPECT_EQ(allOddAttributesOverrides(),
              (TQAttributeKeyGroup{"oddBackgroundColor", "oddBackgroundImage", "oddHeaderVisibleOverride",
                                   "oddHeaderHeightOverride", "oddAutoHeaderHeightOverride", "oddHeaderTextOverride",
                                   "oddFooterVisibleOverride", "oddFooterHeightOverride", "oddAutoFooterHeightOverride",
                                   "oddFooterTextOverride"}));
    // In the override group the first page's header text key comes before its two height keys,
    // while the odd list above puts it after them. Index positions therefore cannot be carried
    // over from one list to the other.
    EXPECT_EQ(slice(allPageOverrideKeys(), 24, 10),
              (TQAttributeKeyGroup{"firstPageBackgroundColor", "firstPageBackgroundImage",
                                   "firstPageHeaderVisibleOverride", "firstPageHeaderTextOverride",
                                   "firstPageHeaderHeightOverride", "firstPageAutoHeaderHeightOverride",
                                   "firstPageFooterVisibleOverride", "firstPageFooterTextOverride",
                                   "firstPageFooterHeightOverride", "firstPageAutoFooterHeightOverride"}));
    // Header and footer alternate within each page kind, and the kinds run odd, even, first page.
    EXPECT_EQ(
        allHooterTextOverrideKeys(),
        (TQAttributeKeyGroup{"oddHeaderTextOverride", "oddFooterTextOverride", "evenHeaderTextOverride",
                             "evenFooterTextOverride", "firstPageHeaderTextOverride", "firstPageFooterTextOverride"}));
}

TEST(SpreadPartKeys, GroupsHoldOnePropertyForOddEvenAndFirstPages) {
    const auto& groups = spreadPartKeyGroups();
    // A fatal check is needed here: the loop uses the same index into lists of ten keys, and a
    // longer table would read past their end.
    ASSERT_EQ(groups.size(), 10u);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Column 0 is the odd key, 1 the even key and 2 the first-page key. This is not the
        // numbering of page types used by the conversion tests, where 0 is the first page, 1 odd
        // and 2 even.
        EXPECT_EQ(groups[i][0], allOddAttributesOverrides()[i]);
        EXPECT_EQ(groups[i][1], allEvenAttributesOverrides()[i]);
        EXPECT_EQ(groups[i][2], allFirstPageAttributesOverrides()[i]);
    }
    // Comparing addresses shows that the lookup returns the entry of the shared table and not a
    // copy. Automatic footer height is the ninth property, hence index 8.
    EXPECT_EQ(&spreadPartKeyGroupForKey(QStringLiteral("evenAutoFooterHeightOverride")), &groups[8]);
    // The reason quotes the key's string value, pageStyleKey, and not the name of the constant.
    EXPECT_EQ(raisedReason([] { spreadPartKeyGroupForKey(kPageStyleKey); }),
              QStringLiteral("spreadPartKeyGroupForKey couldn't group for key: pageStyleKey"));
}

TEST(SpreadPartKeys, ConvertsAKeyToAnotherPageKind) {
    struct Case {
        const char* key;
        int pageType;
        const char* expected;
    };
    // The source key may belong to any of the three page kinds, and the page type alone picks the
    // result. Converting an odd key to type 1 gives the same key back.
    const Case cases[] = {
        {"oddHeaderTextOverride", 0, "firstPageHeaderTextOverride"},
        {"oddHeaderTextOverride", 1, "oddHeaderTextOverride"},
        {"oddHeaderTextOverride", 2, "evenHeaderTextOverride"},
        {"firstPageAutoFooterHeightOverride", 1, "oddAutoFooterHeightOverride"},
        {"evenBackgroundImage", 0, "firstPageBackgroundImage"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringByConvertingSpreadPartAttributeToPageType(QString::fromLatin1(c.key), c.pageType),
                  QString::fromLatin1(c.expected))
            << c.key << " " << c.pageType;

    // Two separate failures are checked: a key outside the groups with a valid page type, then a
    // valid key with page type 3, just past the highest known one. Each has its own reason text.
    EXPECT_EQ(raisedReason([] { stringByConvertingSpreadPartAttributeToPageType(kMarkerKey, 1); }),
              QStringLiteral("stringByConvertingSpreadPartAttributeToPageType no key group for key marker"));
    EXPECT_EQ(raisedReason([] { stringByConvertingSpreadPartAttributeToPageType(kOddBackgroundColor, 3); }),
              QStringLiteral("stringByConvertingSpreadPartAttributeToPageType unknown page type 3"));
}

TEST(SpreadPartKeys, HeaderAndFooterKeysByPageKind) {
    using Lookup = const QString& (*)(int, bool);
    // The four lookups share one signature, so a function pointer in each row lets a single loop
    // exercise them all.
    struct Case {
        Lookup lookup;
        int pageType;
        bool header;
        const char* expected;
    };
    const Case cases[] = {
        {hooterHeightOverrideKeyForPageTypeHeader, 1, false, "oddFooterHeightOverride"},
        {hooterHeightOverrideKeyForPageTypeHeader, 0, true, "firstPageHeaderHeightOverride"},
        {hooterTextOverrideKeyForPageTypeHeader, 2, true, "evenHeaderTextOverride"},
        {hooterTextOverrideKeyForPageTypeHeader, 0, false, "firstPageFooterTextOverride"},
        {hooterVisibilityOverrideKeyForPageTypeHeader, 2, false, "evenFooterVisibleOverride"},
        {hooterAutoHeightOverrideKeyForPageTypeHeader, 1, true, "oddAutoHeaderHeightOverride"},
        {hooterAutoHeightOverrideKeyForPageTypeHeader, 0, false, "firstPageAutoFooterHeightOverride"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lookup(c.pageType, c.header), QString::fromLatin1(c.expected));

    // The reasons spell the function names without the final "Header", and the comparison is
    // exact, so these strings cannot be derived from the C++ names.
    const std::pair<Lookup, const char*> raising[] = {
        {hooterTextOverrideKeyForPageTypeHeader, "hooterTextOverrideKeyForPageType unknown page type -1"},
        {hooterVisibilityOverrideKeyForPageTypeHeader, "hooterVisibilityOverrideKeyForPageType unknown page type -1"},
        {hooterHeightOverrideKeyForPageTypeHeader, "hooterHeightOverrideKeyForPageType unknown page type -1"},
        {hooterAutoHeightOverrideKeyForPageTypeHeader, "hooterAutoHeightOverrideKeyForPageType unknown page type -1"},
    };
    // The returned reference is dropped because only the exception matters; -1 lies below the
    // valid page types 0 to 2.
    for (const auto& r : raising)
        EXPECT_EQ(raisedReason([lookup = r.first] { lookup(-1, true); }), QString::fromLatin1(r.second));
}

// Gives each test a fresh log to inspect. The framework makes a new fixture object per test, so
// the temporary directory is new each time and is removed with the object.
class InlineTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // usable directory.
        ASSERT_TRUE(dir.isValid());
        // The variable is set before the log calls, so that a log path derived from it falls
        // inside the temporary directory.
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        TQLogSetProgramIdentifier(QStringLiteral("attribute-keys-test"));
        // The tests compare the whole content of the log, so entries left from earlier must be
        // gone before the body starts.
        TQLogClear();
    }
    // Reads the file anew on each call. A file that cannot be opened gives an empty array, so a
    // log that was never created counts as nothing logged.
    QByteArray log() {
        QFile f(TQLogFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(InlineTypeTest, VariableLengthInlinesMapBetweenTypeCharacterAndKey) {
    using VL = TQVariableLengthInlineType;
    struct Case {
        VL type;
        char16_t character;
        const QString& key;
    };
    // Each row is checked in three directions: type to character, type to key, and character back
    // to type. The last works only while the characters are distinct.
    const Case cases[] = {
        {VL::Autotitle, 0xF6FD, kInlineAutotitleKey},
        {VL::Citation, 0xF6FE, kInlineExternalCitationKey},
        {VL::Hyperlink, 0xF702, kHyperlinkKey},
        {VL::LiveLocator, 0xF705, xml_live_locator},
        {VL::CrossReference, 0xF6FA, kInlineReferenceKey},
        {VL::Bookmark, 0xF6FB, kInlineBookmarkKey},
        {VL::IndexMark, 0xF703, kInlineIndexMarkKey},
        {VL::StoryPoint, 0xF704, kInlineStoryPointKey},
        {VL::Note, 0xF600, kInlineNoteKey},
        {VL::Date, 0xF6FC, kInlineDateKey},
        {VL::GraphicObject, 0xFFFC, kInlineElementObjectKey},
        {VL::CustomInline, 0xF701, kCustomInlineKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.type));
        EXPECT_EQ(TQVariableLengthInlineTypeCharacter(c.type), c.character);
        EXPECT_EQ(TQVariableLengthInlineTypeKey(c.type), c.key);
        EXPECT_EQ(TQVariableLengthInlineTypeWithCharacter(c.character), c.type);
    }
    EXPECT_EQ(xml_live_locator, QStringLiteral("live-locator"));
    // Checked here to show that the valid types above log nothing, before the unusual values are
    // tried.
    EXPECT_TRUE(log().isEmpty());

    // Tables are not variable-length inlines, nor is plain text.
    for (char16_t c : {TQTableCharacter, u'a', TQEndOfTextCharacter, TQPageNumberCharacter})
        EXPECT_EQ(TQVariableLengthInlineTypeWithCharacter(c), VL::None);
    // Unknown types: the autotitle character and no key, without a log line.
    EXPECT_EQ(TQVariableLengthInlineTypeCharacter(static_cast<VL>(13)), TQAutotitleCharacter);
    // isNull is stricter than isEmpty: a non-null string of length zero would fail. The very large
    // value shows that the lookup must cope with numbers far outside the known types.
    EXPECT_TRUE(TQVariableLengthInlineTypeKey(static_cast<VL>(0xFFFFFFFF)).isNull());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(InlineTypeTest, NoneIsLogged) {
    // None differs from an unknown type: it yields character 0 instead of the autotitle character,
    // and it is logged.
    EXPECT_EQ(TQVariableLengthInlineTypeCharacter(TQVariableLengthInlineType::None), 0);
    EXPECT_TRUE(TQVariableLengthInlineTypeKey(TQVariableLengthInlineType::None).isNull());
    const QByteArray text = log();
    // Counting line ends catches extra output that the two contains checks below would miss: two
    // calls must give exactly two lines.
    EXPECT_EQ(text.count('\n'), 2);
    EXPECT_TRUE(text.contains("(E) TQVariableLengthInlineTypeCharacter, type must not be none\n")) << text.constData();
    EXPECT_TRUE(text.contains("(E) TQVariableLengthInlineTypeKey, type must not be none\n")) << text.constData();
}

TEST(InlineLocationTypes, MapToTheKeyOfTheirObject) {
    using T = TQInlineLocationType;
    // InlineElement, WrappableInline and TextBox share kInlineElementObjectKey, so a key alone
    // cannot be turned back into its location type. Table has a key here although its character is
    // not a variable-length inline.
    const std::pair<T, QString> cases[] = {
        {T::Annotation, QStringLiteral("annotations")},
        {T::Autotitle, kInlineAutotitleKey},
        {T::Citation, kInlineExternalCitationKey},
        {T::InlineElement, kInlineElementObjectKey},
        {T::WrappableInline, kInlineElementObjectKey},
        {T::Hyperlink, kHyperlinkKey},
        {T::Table, kInlineTableKey},
        {T::CrossReference, kInlineReferenceKey},
        {T::Bookmark, kInlineBookmarkKey},
        {T::IndexMark, kInlineIndexMarkKey},
        {T::StoryPoint, kInlineStoryPointKey},
        {T::CustomInline, kCustomInlineKey},
        {T::NoteReference, kInlineNoteKey},
        {T::TextBox, kInlineElementObjectKey},
        {T::Date, kInlineDateKey},
    };
    for (const auto& [type, key] : cases)
        EXPECT_EQ(TQInlineLocationTypeAttributeKey(type), key) << static_cast<int>(type);
    // Values that match none of the types above must give a null string, including the negative
    // one.
    for (int unknown : {0, 16, -1})
        EXPECT_TRUE(TQInlineLocationTypeAttributeKey(static_cast<T>(unknown)).isNull()) << unknown;
}

TEST(DiggingPlaces, FlagsCharactersAndSets) {
    const std::pair<TQDiggingPlaceType, char16_t> places[] = {
        {TQDiggingPlaceTable, 0xF400},      {TQDiggingPlaceNote, 0xF600},
        {TQDiggingPlaceAutotitle, 0xF6FD},  {TQDiggingPlaceCitation, 0xF6FE},
        {TQDiggingPlaceHyperlink, 0xF702},  {TQDiggingPlaceLiveLocator, 0xF705},
        {TQDiggingPlaceDate, 0xF6FC},       {TQDiggingPlaceCrossReference, 0xF6FA},
        {TQDiggingPlaceStoryPoint, 0xF704}, {TQDiggingPlaceGraphicObject, 0xFFFC},
    };
    // Collects the flags seen in the loop, so that their bits can be checked together afterwards.
    std::uint32_t all = 0;
    for (const auto& [flag, character] : places) {
        EXPECT_EQ(TQDiggingPlaceTypeWithCharacter(character), flag);
        EXPECT_EQ(diggingPlacesCharacterSetWithDiggingPlaceType(flag), TQCharacterSet({character}));
        all |= flag;
    }
    // 1023 is binary ten ones, so the ten flags together fill bits 0 to 9 with no gap. With ten
    // single-bit flags, two sharing a bit would leave another bit unset and change the total.
    EXPECT_EQ(all, 1023u);
    // A bookmark is a variable-length inline, yet it is no digging place, so its character maps to
    // no flag.
    EXPECT_EQ(TQDiggingPlaceTypeWithCharacter(TQBookmarkCharacter), TQDiggingPlaceNone);

    EXPECT_TRUE(diggingPlacesCharacterSetWithDiggingPlaceType(0).isEmpty());
    // The full mask must give one character per flag, ten in all; the count rules out extras and
    // the loop below rules out omissions.
    const TQCharacterSet& every = diggingPlacesCharacterSetWithDiggingPlaceType(1023);
    EXPECT_EQ(every.count(), 10u);
    for (const auto& place : places) EXPECT_TRUE(every.contains(place.second));
    // Flags are combined with a bitwise or. The expected set lists its characters in the other
    // order, which makes no difference to equality.
    EXPECT_EQ(diggingPlacesCharacterSetWithDiggingPlaceType(TQDiggingPlaceTable | TQDiggingPlaceNote),
              TQCharacterSet({TQNoteCharacter, TQTableCharacter}));
    // Each mask's set is built once.
    EXPECT_EQ(&diggingPlacesCharacterSetWithDiggingPlaceType(5), &diggingPlacesCharacterSetWithDiggingPlaceType(5));
    // Bits above the ten flags name no place.
    EXPECT_EQ(&diggingPlacesCharacterSetWithDiggingPlaceType(1024 | 4),
              &diggingPlacesCharacterSetWithDiggingPlaceType(4));
}

TEST(CharacterSets, SearchSets) {
    EXPECT_EQ(sectionBreaksCharacterSet(), TQCharacterSet({0xF501, 0xF502}));
    EXPECT_FALSE(sectionBreaksCharacterSet().contains(TQColumnBreakCharacter));
    EXPECT_EQ(indexMarkCharacterSet(), TQCharacterSet({0xF703}));

    // The citation character is in the set even with no options. Notes add 0xF600 and tables add
    // 0xF400, so both together give three members.
    EXPECT_EQ(citationScanCharacterSet({}), TQCharacterSet({0xF6FE}));
    EXPECT_EQ(citationScanCharacterSet({.digInNotes = true}), TQCharacterSet({0xF6FE, 0xF600}));
    EXPECT_EQ(citationScanCharacterSet({.digInTables = true}), TQCharacterSet({0xF6FE, 0xF400}));
    EXPECT_EQ(citationScanCharacterSet({.digInNotes = true, .digInTables = true}).count(), 3u);
    // The form with two plain arguments takes notes first and tables second; swapping them would
    // give 0xF400 here instead of 0xF600.
    EXPECT_EQ(citationScanCharacterSetWithDigInNotesDigInTables(true, false), TQCharacterSet({0xF6FE, 0xF600}));

    // Input order and repeats do not survive: b, a, b is held as a, b.
    TQCharacterSet set = {u'b', u'a', u'b'};
    EXPECT_EQ(set.characters(), (std::vector<char16_t>{u'a', u'b'}));
    EXPECT_TRUE(set.contains(QChar(u'a')));
    EXPECT_FALSE(set.contains(u'c'));
    // Members at both ends and a gap between them; nothing in an empty set.
    const TQCharacterSet ends = {0x0009, 0xF600, 0xFFFC};
    for (const char16_t c : {char16_t(0x0009), char16_t(0xF600), char16_t(0xFFFC)}) EXPECT_TRUE(ends.contains(c));
    // The probes cover one code below the first member, one inside the gap, one directly after a
    // member and one above the last.
    for (const char16_t c : {char16_t(0x0008), char16_t(0x0041), char16_t(0xF601), char16_t(0xFFFD)})
        EXPECT_FALSE(ends.contains(c));
    EXPECT_FALSE(TQCharacterSet().contains(u'a'));
}

TEST(PlaceholderCharacters, DocumentVariablesCountDownFromPageNumber) {
    // Variable n has the character 0xF800 - n, so 1 gives 0xF7FF and 20 gives 0xF7EC. The constant
    // named as the first of these characters is thus the lowest code, which belongs to variable
    // 20.
    EXPECT_EQ(TQDocumentVariableCharacter(1), 0xF7FF);
    EXPECT_EQ(TQDocumentVariableCharacter(20), 0xF7EC);
    EXPECT_EQ(TQDocumentVariableCharacter(20), TQFirstDocumentVariableCharacter);
    // Numbering starts at 1 and ends at 20; the neighbours 0 and 21 give character 0 instead of a
    // code outside the range.
    EXPECT_EQ(TQDocumentVariableCharacter(0), 0);
    EXPECT_EQ(TQDocumentVariableCharacter(21), 0);
}

}  // namespace

}  // namespace kavrit
