/*
 * Checks the functions that sort the attributes of styled text by level, such as character,
 * paragraph, list, section and page. Removal works in place or, in the dictionaryByRemoving forms,
 * on a copy; extraction builds a new dictionary. Many checks compare key sets, in part built from
 * the same key-group functions that fill the test dictionary. Further tests rename keys, look up
 * annotations by identifier, build all-null character attributes and the attributes for new text,
 * and collect styles from nested values. Building the null attributes needs the style services
 * bound first.
 */
#include "model/strings/TQAttributeExtraction.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace kavrit {

using namespace modelstring_test;

namespace {

// Drops the dictionary's key order, so comparisons through it check which keys are there; tests
// that care about order compare allKeys directly.
std::set<QString> keySet(const Dictionary& d) {
    const auto keys = d.allKeys();
    return {keys.begin(), keys.end()};
}

std::set<QString> keysOf(std::initializer_list<TQAttributeKeyGroup> groups) {
    std::set<QString> all;
    for (const auto& group : groups) all.insert(group.begin(), group.end());
    return all;
}

// One entry (the key's name as value) under every key of every level.
Ref<Dictionary> everyLevel() {
    auto d = Dictionary::make();
    // Collected in a set first, so a key that belongs to several groups is stored once.
    const std::set<QString> keys = keysOf({allCharacterAttributeKeys(),
                                           allParagraphAttributeKeys(),
                                           allContinuationAttributeKeys(),
                                           allListAttributeKeys(true),
                                           allSectionAttributeKeys(),
                                           allPageAttributeKeys(),
                                           allNoteOverrideKeys(),
                                           allTrackChangesAttributes(),
                                           allInlineAttributes(),
                                           {kAnnotationsKey}});
    for (const QString& key : keys) d->setObjectForKey(box(key), key);
    return d;
}

// Works on its own copy of the first set. Erasing an absent key does nothing, so a key in removed
// is put to the test when everyLevel supplies it.
std::set<QString> minus(std::set<QString> all, const std::set<QString>& removed) {
    for (const QString& key : removed) all.erase(key);
    return all;
}

TEST(AttributeExtraction, EachRemovalTakesItsLevelsKeysOnly) {
    // The list keys without the kListStartAt ones, which list removal leaves in the dictionary.
    // Another list key that removal takes has to be added here by hand.
    const TQAttributeKeyGroup listWithoutStartAt = {kListStyleKey,
                                                    kListLevel,
                                                    kListAttributesChange,
                                                    kListAttributeOverride_1,
                                                    kListAttributeOverride_2,
                                                    kListAttributeOverride_3,
                                                    kListAttributeOverride_4,
                                                    kListAttributeOverride_5,
                                                    kListAttributeOverride_6,
                                                    kListAttributeOverride_7,
                                                    kListAttributeOverride_8,
                                                    kListAttributeOverride_9};
    TQAttributeKeyGroup listExceptLevel = listWithoutStartAt;
    std::erase(listExceptLevel, kListLevel);
    // Inline removal also takes the insertion and deletion records, so they are appended to the
    // group. The lambda runs on the spot, which lets the finished list be const.
    const TQAttributeKeyGroup inlineKeys = [] {
        TQAttributeKeyGroup keys = allInlineAttributes();
        keys.push_back(kCharacterInsertionKey);
        keys.push_back(kCharacterDeletionKey);
        return keys;
    }();
    // Removing a level takes its change record along, so the record is appended here and, in the
    // same way, for section and page below.
    const TQAttributeKeyGroup paragraph = [] {
        TQAttributeKeyGroup keys = allParagraphAttributeKeys();
        keys.push_back(kParagraphAttributesChange);
        return keys;
    }();
    const TQAttributeKeyGroup section = [] {
        TQAttributeKeyGroup keys = allSectionAttributeKeys();
        keys.push_back(kSectionAttributesChange);
        return keys;
    }();
    const TQAttributeKeyGroup page = [] {
        TQAttributeKeyGroup keys = allPageAttributeKeys();
        keys.push_back(kPageAttributesChange);
        return keys;
    }();

    struct Case {
        const char* name;
        // Lambdas wrap the functions that take a flag, so a row can be called with the dictionary
        // alone.
        std::function<void(Dictionary&)> remove;
        std::set<QString> removed;
    };
    // The flag of removeInlineAttributes adds the annotation key to what goes. The last row
    // expects page, section, paragraph, list and inline keys to go in one call, with the list's
    // share again leaving out the start-at keys.
    const Case cases[] = {
        {"character", removeCharacterAttributes, keysOf({allCharacterAttributeKeys(), {kCharacterAttributesChange}})},
        {"character overrides", removeCharacterOverrides, keysOf({allCharacterOverrideKeys()})},
        {"paragraph", removeParagraphAttributes, keysOf({paragraph})},
        {"paragraph overrides", removeParagraphOverrides, keysOf({allParagraphOverrideKeys()})},
        {"non-text paragraph overrides", removeNonTextParagraphOverrides, keysOf({allNonTextParagraphOverrides()})},
        {"continuation", removeContinuationAttributes, keysOf({allContinuationAttributeKeys()})},
        {"list", removeListAttributes, keysOf({listWithoutStartAt})},
        {"list except level", removeAllListAttributesExceptLevel, keysOf({listExceptLevel})},
        {"section", removeSectionAttributes, keysOf({section})},
        {"section overrides", removeSectionOverrides, keysOf({allSectionOverrideKeys()})},
        {"page", removePageAttributes, keysOf({page})},
        {"note overrides", removeNoteOverrides, keysOf({allNoteOverrideKeys()})},
        {"track changes", removeTrackChangesAttributes, keysOf({allTrackChangesAttributes()})},
        {"inline", [](Dictionary& d) { removeInlineAttributes(d, false); }, keysOf({inlineKeys})},
        {"inline with annotations", [](Dictionary& d) { removeInlineAttributes(d, true); },
         keysOf({inlineKeys, {kAnnotationsKey}})},
        {"non-character", [](Dictionary& d) { removeNonCharacterAttributes(d, false); },
         keysOf({page, section, paragraph, listWithoutStartAt, inlineKeys})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removal changes the dictionary in place, so each row needs a full one of its own.
        // Comparing with the rest of the keys shows both that the expected ones are gone and that
        // no other was touched.
        auto d = everyLevel();
        const std::set<QString> before = keySet(*d);
        c.remove(*d);
        EXPECT_EQ(keySet(*d), minus(before, c.removed));
    }
}

TEST(AttributeExtraction, StartAtKeysSurviveListRemovalFromADictionary) {
    Dictionary d{{kListStartAt_3, boxInt(4)}, {kListLevel, boxInt(3)}};
    // Of the two list keys only kListLevel goes; the start value 4 for level 3 stays.
    removeListAttributes(d);
    EXPECT_EQ(keySet(d), std::set<QString>{kListStartAt_3});
}

TEST(AttributeExtraction, RangingExtractionKeepsTheChangeRecordPlainExtractionDrops) {
    // Section, page and character entries are mixed with two change records. The ranging form
    // returns the style and the record of its level, the plain form the style alone, and neither
    // lets entries of another level through.
    const Dictionary d{{kSectionStyleKey, box("ss")},
                       {kSectionAttributesChange, box("change")},
                       {kPageStyleKey, box("pgs")},
                       {kPageAttributesChange, box("page change")},
                       {kCharacterStyleKey, box("cs")}};
    EXPECT_EQ(keySet(*dictionaryByExtractingSectionRangingAttributes(d)),
              (std::set<QString>{kSectionStyleKey, kSectionAttributesChange}));
    EXPECT_EQ(keySet(*dictionaryByExtractingSectionAttributes(d)), std::set<QString>{kSectionStyleKey});
    EXPECT_EQ(keySet(*dictionaryByExtractingPageRangingAttributes(d)),
              (std::set<QString>{kPageStyleKey, kPageAttributesChange}));
    EXPECT_EQ(keySet(*dictionaryByExtractingPageAttributes(d)), std::set<QString>{kPageStyleKey});
    // Values are shared, not copied.
    EXPECT_EQ(dictionaryByExtractingSectionAttributes(d)->rawObjectForKey(kSectionStyleKey),
              d.rawObjectForKey(kSectionStyleKey));
}

TEST(AttributeExtraction, ParagraphRangingAttributesComeInGroupOrder) {
    Dictionary d;
    // The keys go in out of order. The result has to give paragraph keys first, then list keys,
    // the two change records and the continuation level, and to leave out the character style.
    for (const QString& key : {xml_continuation_level, kListAttributesChange, kParagraphAttributesChange, kListLevel,
                               kListStartAt_2, kCharacterStyleKey, xml_paragraph_style, xml_direction})
        d.setObjectForKey(box(key), key);
    const std::vector<QString> expected = {xml_direction,         xml_paragraph_style,        kListLevel,
                                           kListStartAt_2,        kParagraphAttributesChange, kListAttributesChange,
                                           xml_continuation_level};
    EXPECT_EQ(dictionaryByExtractingParagraphRangingAttributes(d)->allKeys(), expected);
}

TEST(AttributeExtraction, ExtractionOfAbsentKeysIsEmpty) {
    const Dictionary d{{xml_paragraph_style, box("ps")}};
    // Extraction that finds nothing still returns a dictionary, an empty one, and not null.
    EXPECT_TRUE(dictionaryByExtractingCharacterAttributes(d)->isEmpty());
    EXPECT_TRUE(dictionaryByExtractingListAttributes(d, true)->isEmpty());
    EXPECT_EQ(dictionaryByExtractingParagraphAttributes(d)->count(), 1u);
}

TEST(AttributeExtraction, ListExtractionWithAndWithoutLevel) {
    const Dictionary d{{kListStyleKey, box("ls")}, {kListLevel, boxInt(2)}, {kListAttributesChange, box("c")}};
    // The flag decides about kListLevel; the change record is left out either way.
    EXPECT_EQ(keySet(*dictionaryByExtractingListAttributes(d, true)), (std::set<QString>{kListStyleKey, kListLevel}));
    EXPECT_EQ(keySet(*dictionaryByExtractingListAttributes(d, false)), std::set<QString>{kListStyleKey});
}

TEST(AttributeExtraction, RemovingInlineAttributesCopiesAndKeepsTheMarkerUnlessAsked) {
    const Dictionary d{{kMarkerKey, box("m")},
                       {kAnnotationsKey, Set::make()},
                       {kCharacterInsertionKey, box("i")},
                       {kCharacterDeletionKey, box("d")},
                       {kHyperlinkKey, box("h")},
                       {kCharacterStyleKey, box("cs")}};
    // The flag decides about the marker here: false keeps it, true removes it, and the annotations
    // go in both cases. In removeInlineAttributes above, the flag is about the annotations
    // instead.
    EXPECT_EQ(keySet(*dictionaryByRemovingInlineAttributes(d, false)),
              (std::set<QString>{kMarkerKey, kCharacterStyleKey}));
    EXPECT_EQ(keySet(*dictionaryByRemovingInlineAttributes(d, true)), std::set<QString>{kCharacterStyleKey});
    EXPECT_EQ(d.count(), 6u);
    // The marker goes with the character style here, while annotations, insertion, deletion and
    // hyperlink stay.
    EXPECT_EQ(keySet(*dictionaryByRemovingCharacterAttributes(d)),
              (std::set<QString>{kAnnotationsKey, kCharacterInsertionKey, kCharacterDeletionKey, kHyperlinkKey}));
}

TEST(AttributeExtraction, MappingKeys) {
    const Dictionary d{{kCharacterStyleKey, box("cs")}, {kMarkerKey, box("m")}};
    // A key without an entry in the map keeps its name, so an empty map gives an equal dictionary.
    EXPECT_TRUE(dictionaryByMappingKeys(d, Dictionary())->isEqual(d));
    const Dictionary map{{kCharacterStyleKey, box("character-style")}, {QStringLiteral("unused"), box("x")}};
    // The style key is renamed in its old position and keeps the same value object. The marker
    // passes through, and the map's unused key adds no entry.
    const auto mapped = dictionaryByMappingKeys(d, map);
    EXPECT_EQ(mapped->allKeys(), (std::vector<QString>{QStringLiteral("character-style"), kMarkerKey}));
    EXPECT_EQ(mapped->rawObjectForKey(QStringLiteral("character-style")), d.rawObjectForKey(kCharacterStyleKey));
}

TEST(AttributeExtraction, AnnotationsByIdentifier) {
    EXPECT_FALSE(annotationWithID(Dictionary{{kMarkerKey, box("m")}}, 7));
    auto first = makeAnnotation(7, AttributedString::make(QStringLiteral("a\x03")));
    auto second = makeAnnotation(12, AttributedString::make(QStringLiteral("b\x03")));
    auto annotations = Set::make();
    annotations->addObject(first);
    annotations->addObject(second);
    const Dictionary d{{kAnnotationsKey, annotations}};
    EXPECT_EQ(annotationWithID(d, 12).get(), second.get());
    EXPECT_EQ(annotationWithID(*annotations, 7).get(), first.get());
    EXPECT_FALSE(annotationWithID(d, 8));
    EXPECT_EQ(annotationWithIDString(*annotations, QStringLiteral("12")).get(), second.get());
    // A leading zero is enough to miss: "12" finds the second annotation, "012" finds nothing,
    // although both read as the same number.
    EXPECT_FALSE(annotationWithIDString(*annotations, QStringLiteral("012")));
}

TEST(AttributeExtraction, NullCharacterAttributes) {
    // Has to be in place before the null dictionary is built, which throws without the style
    // services, as NullFontNeedsTheStyleServices shows.
    StyleServicesScope services;
    const auto all = nullCharacterAttributesDictionary(false);
    EXPECT_EQ(all->count(), 29u);
    EXPECT_EQ(keySet(*all), keysOf({allCharacterAttributeKeys()}));
    EXPECT_TRUE(isNull(all->objectForKey(kCharacterStyleKey)));
    // Unlike the style entry, the font entries hold a real font object whose isNullFont is true.
    // The check for non-null attributes below therefore has to ask the font and can't just look
    // for null values.
    for (const QString& fontKey : {kCharacterMainFontKey, kCharacterSecondaryFontKey}) {
        ASSERT_NE(all->valueForKey<FakeFont>(fontKey), nullptr);
        EXPECT_TRUE(all->valueForKey<FakeFont>(fontKey)->isNullFont());
    }
    EXPECT_FALSE(hasNonNullCharacterAttributes(*all));

    const auto forFind = nullCharacterAttributesDictionary(true);
    // The 29 keys less ligatures, kashida and OpenType features leave 26.
    EXPECT_EQ(forFind->count(), 26u);
    for (const QString& key : {kCharacterLigaturesKey, kCharacterKashidaKey, kCharacterOpenTypeFeatureKey})
        EXPECT_FALSE(forFind->containsKey(key)) << qPrintable(key);
}

TEST(AttributeExtraction, NonNullOverrides) {
    StyleServicesScope services;
    auto d = nullCharacterAttributesDictionary(false);
    const auto font = makeRef<FakeFont>(false);
    d->setObjectForKey(font, kCharacterSecondaryFontKey);
    d->setObjectForKey(makeRef<FakeCharacterStyle>(QStringLiteral("cs")), kCharacterStyleKey);
    d->setObjectForKey(boxDouble(12), kCharacterMainSizeKey);
    EXPECT_TRUE(hasNonNullCharacterAttributes(*d));
    // Of the three real values set above, the character style is left out of the overrides; font
    // and size remain. The main font is still the null font and is dropped with the other null
    // entries.
    const auto overrides = dictionaryByExtractingNonNullCharacterOverrides(*d);
    EXPECT_EQ(keySet(*overrides), (std::set<QString>{kCharacterSecondaryFontKey, kCharacterMainSizeKey}));
    EXPECT_EQ(overrides->rawObjectForKey(kCharacterSecondaryFontKey), font.get());
}

TEST(AttributeExtraction, NullFontNeedsTheStyleServices) {
    // The start-up binds the style model's services: none for this case.
    const ScopedHook<const TQAttributeStyleServices*> none(TQAttributeStyleServices::servicesHook(), nullptr);
    ASSERT_EQ(TQAttributeStyleServices::installed(), nullptr);
    // Caught by hand because the exception's name is checked too. If the call returns, control
    // reaches ADD_FAILURE and the test fails.
    try {
        nullCharacterAttributesDictionary(false);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kInternalInconsistencyException);
    }
}

TEST(AttributeExtraction, AttributesOfNewText) {
    const auto* ltr = TQParagraphDirection::leftToRight();
    const auto* rtl = TQParagraphDirection::rightToLeft();
    struct Case {
        const char* name;
        const TQParagraphDirection* direction;
        bool pageAndSection, paragraph;
        std::set<QString> keys;
        int asked;
    };
    // The first row sets pageAndSection without paragraph and still gets just the character style,
    // so the page and section attributes depend on both flags. The asked value goes from 1 for the
    // character style to 2 with the paragraph style and 4 with section and page. No row expects
    // kTextLanguageKey, since the loop passes null for the language.
    const Case cases[] = {
        {"character only", ltr, true, false, {kCharacterStyleKey}, 1},
        {"paragraph", rtl, false, true, {kCharacterStyleKey, xml_paragraph_style, xml_direction}, 2},
        {"everything",
         rtl,
         true,
         true,
         {kCharacterStyleKey, xml_paragraph_style, xml_direction, kColumnOrderKey, kSectionStyleKey, kPageStyleKey},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStyleSet set;
        const auto d = kavritStringAttributesWithStyleSet(
            set, c.direction, nullptr, {.pageAndSection = c.pageAndSection, .paragraph = c.paragraph});
        EXPECT_EQ(keySet(*d), c.keys);
        EXPECT_EQ(set.asked, c.asked);
        EXPECT_EQ(d->rawObjectForKey(kCharacterStyleKey), set.character.get());
    }

    FakeStyleSet set;
    const auto language = TQTextLanguage::noneLanguage();
    const auto rtlText =
        kavritStringAttributesWithStyleSet(set, rtl, language.get(), {.pageAndSection = true, .paragraph = true});
    EXPECT_EQ(rtlText->rawObjectForKey(kTextLanguageKey), language.get());
    // The column order follows the text direction: right to left here, left to right in the second
    // call below.
    EXPECT_EQ(rtlText->rawObjectForKey(kColumnOrderKey), TQColumnOrder::rightToLeft());
    EXPECT_EQ(rtlText->rawObjectForKey(xml_direction), rtl);
    EXPECT_EQ(rtlText->rawObjectForKey(kSectionStyleKey), set.section.get());
    EXPECT_EQ(rtlText->rawObjectForKey(kPageStyleKey), set.page.get());
    const auto ltrText =
        kavritStringAttributesWithStyleSet(set, ltr, nullptr, {.pageAndSection = true, .paragraph = true});
    EXPECT_EQ(ltrText->rawObjectForKey(kColumnOrderKey), TQColumnOrder::leftToRight());
}

TEST(AttributeExtraction, RelatedStylesOfDictionariesAndArraysReachNestedValues) {
    const auto cs = style("cs");
    const auto nested = style("nested");
    const auto inArray = style("in array");
    const Dictionary d{{kCharacterStyleKey, cs},
                       {kMarkerKey, box("not a style")},
                       {QStringLiteral("note-text"), makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, nested}})},
                       {QStringLiteral("levels"), Array::make({inArray, box("x")})}};
    StyleRecorder recorder;
    // The walk goes down into the nested dictionary and the array, passes over the boxed strings
    // and adds the styles in the order of the entries. The recorder holds pointers, so the very
    // objects are compared.
    TQAddRelatedStylesOfObjectToStyleSet(&d, *recorder.asStyleSet());
    EXPECT_EQ(recorder.added, (std::vector<const Object*>{cs.get(), nested.get(), inArray.get()}));
}

}  // namespace

}  // namespace kavrit
