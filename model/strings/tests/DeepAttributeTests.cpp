/*
 * Exercises edits that run over a range of an attributed string and go on into the texts nested in
 * it: citations, links, titles, text boxes and table cells. The string is changed in place, but a
 * nested object that needs a change is replaced by a changed copy, so the tests fetch objects
 * again by index after an edit. Edits given an author also leave a record of the earlier
 * attributes on the run. The later tests cover the collecting functions, which walk the same
 * nested structure without changing it, and the edits on a bare dictionary.
 */
#include "model/strings/TQEditMutableDictionaryAdditions.h"
#include "model/strings/TQSADeepAttributeApplication.h"
#include "model/strings/TQSADeepAttributeCollection.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"

#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "model/vocabulary/TQOpenTypeFeatures.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

// Plain strings serve as values even for colours and alignment, since the tests look at whether a
// key is present or whether two values are equal, not at the kind of value.
ObjectRef box(const char* s) { return String::with(QString::fromUtf8(s)); }

ObjectRef variation(int value) { return ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(value)); }

bool holds(const AttributedString& s, std::uint64_t i, const QString& key) {
    return s.attributesAtIndex(i)->containsKey(key);
}

// Each test gets its own style object, so a test may change it, as the dictionary font test does,
// without affecting the others. Members are built in the order declared, so fonts_ exists before
// the style and is destroyed after it.
class DeepAttributes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }

    const charstyletest::TestFonts fonts_;
    // Variation 1 ("b") is the underlined one.
    Ref<TQCharacterStyle> style = [] {
        auto s = makeRef<TQCharacterStyle>();
        s->setLineTypeInVariation(TQLineType::lineTypeWithValue(1), 1);
        return s;
    }();
    Ref<const TQChangeAuthor> ann = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
};

TEST_F(DeepAttributes, SmartCharacterStyleKeepsTheLookOfARun) {
    // The run has line type 1 set directly and variation 3. The style draws line type 1 in
    // variation 1, so the smart path moves the run to variation 1 and the look survives. The other
    // path keeps variation 3. Both drop the direct line type, which would otherwise override the
    // style.
    for (const bool smart : {true, false}) {
        const auto s = text(QStringLiteral("ab") + kEOT,
                            attrs({{kCharacterLineTypeKey, ObjectRef(TQLineType::lineTypeWithValue(1))},
                                   {kCharacterStyleVariationKey, variation(3)}}));
        deepApplyCharacterStyle(*s, style, MakeRange(0, 2), smart, {});
        const auto run = s->attributesAtIndex(0);
        EXPECT_EQ(run->rawObjectForKey(kCharacterStyleKey), style.get());
        EXPECT_FALSE(run->containsKey(kCharacterLineTypeKey)) << smart;
        const auto* v = run->valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->value(), smart ? 1 : 3);
        EXPECT_FALSE(holds(*s, 2, kCharacterStyleKey)) << "outside the range";
    }
}

TEST_F(DeepAttributes, InlineTextsAreEnteredWhenLongerThanOneCharacter) {
    const auto color = box("red");
    const auto shortCitation = makeCitation(text(QString()));
    const auto longCitation = makeCitation(text(QStringLiteral("a")));
    const auto shortLink = makeHyperlink(QStringLiteral("x"));
    const auto longLink = makeHyperlink(QStringLiteral("xy"));
    const auto box_ = makeRef<FakeTextBox>(text(QStringLiteral("in box") + kEOT));
    // Resulting positions: 0 is the letter, 1 the empty citation, 2 the longer citation, 3 the
    // one-letter link, 4 and 5 the two-letter link, 6 the text box and 7 the closing kEOT, which
    // the edit leaves out.
    auto s = text(QStringLiteral("a"));
    append(*s, QString(QChar(TQCitationCharacter)), attrs({{kInlineExternalCitationKey, shortCitation}}));
    append(*s, QString(QChar(TQCitationCharacter)), attrs({{kInlineExternalCitationKey, longCitation}}));
    append(*s, QString(QChar(TQHyperlinkCharacter)), attrs({{kHyperlinkKey, shortLink}}));
    append(*s, QString(2, QChar(TQHyperlinkCharacter)), attrs({{kHyperlinkKey, longLink}}));
    append(*s, QString(QChar(TQGraphicObjectCharacter)), attrs({{kInlineElementObjectKey, box_}}));
    append(*s, kEOT);

    deepApplyAttribute(*s, kCharacterColorKey, color, MakeRange(0, s->length() - 1), false, {});

    const auto objectAt = [&](std::uint64_t i, const QString& key) { return s->attributeAtIndex(key, i); };
    // Pointer equality shows that a text too short to be entered keeps its very object, not merely
    // an equal one.
    EXPECT_EQ(objectAt(1, kInlineExternalCitationKey).get(), shortCitation.get());
    EXPECT_EQ(objectAt(3, kHyperlinkKey).get(), shortLink.get());
    const auto citation = refCast<const TQExternalCitation>(objectAt(2, kInlineExternalCitationKey));
    ASSERT_NE(citation.get(), longCitation.get());
    EXPECT_TRUE(holds(*citation->renderedString(), 0, kCharacterColorKey));
    const auto link = refCast<const TQHyperlink>(objectAt(4, kHyperlinkKey));
    ASSERT_NE(link.get(), longLink.get());
    // The second letter is tested, so the edit must have covered the whole display text and not
    // just its start.
    EXPECT_TRUE(holds(*link->displayText(), 1, kCharacterColorKey));
    EXPECT_EQ(objectAt(5, kHyperlinkKey).get(), link.get()) << "one object over the whole run";
    const auto changedBox = refCast<const TQTextBox>(objectAt(6, kInlineElementObjectKey));
    ASSERT_NE(changedBox.get(), box_.get());
    EXPECT_TRUE(holds(*changedBox->text(), 0, kCharacterColorKey));
    EXPECT_TRUE(holds(*s, 0, kCharacterColorKey));
}

TEST_F(DeepAttributes, OnlyMarkersReachTitlesWhoseFormatFixesTheirAttributes) {
    // The format gives the title element a colour of its own. A colour edit inside the title would
    // compete with it and must stay out, while a marker has to reach the title whatever the format
    // says.
    const auto setup = makeRef<TQAutotitleSetup>(nullptr);
    const auto fixed = attrs({{kCharacterColorKey, box("blue")}});
    setup->autotitleFlowForSpec(TQAutotitleFlowSpec{0, 0})
        ->setRegularFormat(TQAutotitleFormat::autotitleFormatWithElements(
            {makeRef<TQAutotitleFormatElement>(TQAutotitleFormatElementType::Title, QString(), 0, fixed.get())},
            nullptr));
    const auto autotitle = makeAutotitle(text(QStringLiteral("Title") + kEOT));
    const auto s = text(QString(5, QChar(TQAutotitleCharacter)), attrs({{kInlineAutotitleKey, autotitle}}));
    append(*s, kEOT);
    // Looks the title up afresh on each call, because an edit may put a different autotitle object
    // on the run.
    const auto titleAt = [&] {
        return refCast<const TQAutotitle>(s->attributeAtIndex(kInlineAutotitleKey, 0))->attributedTitle();
    };

    deepApplyAttribute(*s, kCharacterColorKey, box("red"), MakeRange(0, 5), false, {.autotitleFlow = setup.get()});
    EXPECT_FALSE(holds(*titleAt(), 0, kCharacterColorKey));
    deepApplyAttribute(*s, kMarkerKey, box("marker"), MakeRange(0, 5), false, {.autotitleFlow = setup.get()});
    EXPECT_TRUE(holds(*titleAt(), 0, kMarkerKey));
    // Without a setup titles stay as they are.
    deepRemoveAttributes(*s, {kMarkerKey}, MakeRange(0, 5), false, {});
    // The marker is gone from the placeholder run but still inside the title, so the two levels
    // can differ after a removal that was given no setup.
    EXPECT_TRUE(holds(*titleAt(), 0, kMarkerKey));
    EXPECT_FALSE(holds(*s, 0, kMarkerKey));
}

TEST_F(DeepAttributes, ParagraphAttributesEnterOnlyTheCellsOfTheOuterTable) {
    // Builds a table whose only cell holds "x" followed by a second table, then a two-character
    // link. Alignment has to reach the outer cell, and neither the inner cell nor the link.
    const auto innerCell = makeRef<FakeCell>(text(QStringLiteral("inner") + kEOT));
    const auto inner = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{innerCell});
    const auto cellText = text(QStringLiteral("x"));
    append(*cellText, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, inner}}));
    append(*cellText, kEOT);
    const auto outerCell = makeRef<FakeCell>(cellText);
    const auto outer = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{outerCell});
    const auto link = makeHyperlink(QStringLiteral("xy"));
    const auto s = text(QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, outer}}));
    append(*s, QString(2, QChar(TQHyperlinkCharacter)), attrs({{kHyperlinkKey, link}}));
    append(*s, kEOT);

    // The true before the options marks a paragraph edit, and digInTables lets it into cells. The
    // range of 3 covers the table character and both link characters.
    deepApplyAttribute(*s, xml_alignment, box("centre"), MakeRange(0, 3), true, {.digInTables = true});

    const auto table = refCast<const TQTable>(s->attributeAtIndex(kInlineTableKey, 0));
    ASSERT_NE(table.get(), outer.get()) << "the table part is copied before its cells change";
    EXPECT_FALSE(holds(*outerCell->contents(), 0, xml_alignment)) << "the original cell is untouched";
    const auto contents = table->cells()[0]->contents();
    EXPECT_TRUE(holds(*contents, 0, xml_alignment));
    // The nested table sits at index 1 of the cell text, after the "x".
    const auto nested = refCast<const TQTable>(contents->attributeAtIndex(kInlineTableKey, 1));
    EXPECT_FALSE(holds(*nested->cells()[0]->contents(), 0, xml_alignment)) << "no table inside a cell";
    EXPECT_EQ(s->attributeAtIndex(kHyperlinkKey, 1).get(), link.get()) << "paragraph edits enter no inline";
}

TEST_F(DeepAttributes, TrackedRemovalSkipsDeletedTextAndRecordsOncePerRun) {
    // Characters 0 and 1 are ordinary text with two attributes to remove; 2 and 3 carry a deletion
    // mark. The range covers all four, so only the mark can account for the different outcome.
    const auto deletion = makeRef<TQCharacterInsertionDeletion>(TQCharacterDeletion, false, ann, 1.0);
    const auto s =
        text(QStringLiteral("ab"), attrs({{kCharacterColorKey, box("red")}, {kCharacterTrackingKey, box("3")}}));
    append(*s, QStringLiteral("cd"), attrs({{kCharacterColorKey, box("red")}, {kCharacterDeletionKey, deletion}}));
    append(*s, kEOT);

    deepRemoveAttributes(*s, {kCharacterColorKey, kCharacterTrackingKey}, MakeRange(0, 4), false,
                         {.changeAuthor = ann, .timeStamp = 5.0});

    const auto* record = s->attributesAtIndex(0)->valueForKey<TQCharacterAttributesChange>(kCharacterAttributesChange);
    ASSERT_TRUE(record);
    // Both keys must be in the one record. If removing the second key made a new record from the
    // run as it then stood, the colour removed just before would be missing from it.
    EXPECT_TRUE(record->originalAttributes()->containsKey(kCharacterColorKey));
    EXPECT_TRUE(record->originalAttributes()->containsKey(kCharacterTrackingKey));
    EXPECT_FALSE(holds(*s, 0, kCharacterColorKey));
    EXPECT_TRUE(holds(*s, 2, kCharacterColorKey)) << "deleted text keeps its attributes";
    EXPECT_FALSE(holds(*s, 2, kCharacterAttributesChange));
}

TEST_F(DeepAttributes, RemovingAFontThroughTheNullFontIsTrackedLikeAnyRemoval) {
    const auto font = charstyletest::font(QStringLiteral("Serif"), QStringLiteral("Regular"));
    const auto s = text(QStringLiteral("ab") + kEOT, attrs({{kCharacterMainFontKey, font}}));
    // Copied by value before the edit, so the earlier attributes stay available for the record
    // while the string changes.
    const Dictionary old(*s->attributesAtIndex(0));
    // The null font stands for no font: the key is taken out instead of being stored with a null
    // font, and the record keeps the font that was there.
    applyNewCharacterFontFontKeyRangeOldAttributes(*s, TQCharacterFont::nullFont(), kCharacterMainFontKey,
                                                   MakeRange(0, 2), old, ann, 2.0);
    EXPECT_FALSE(holds(*s, 0, kCharacterMainFontKey));
    const auto* record = s->attributesAtIndex(0)->valueForKey<TQCharacterAttributesChange>(kCharacterAttributesChange);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->originalAttributes()->containsKey(kCharacterMainFontKey));
}

TEST_F(DeepAttributes, AnEmptyRangeChangesNothing) {
    const auto link = makeHyperlink(QStringLiteral("xy"));
    const auto s = text(QString(2, QChar(TQHyperlinkCharacter)), attrs({{kHyperlinkKey, link}}));
    append(*s, kEOT);
    // A full copy to compare with, so that a stray key or change record on any character would
    // show. The empty range starts at 1, inside the link run, where an edit working on whole runs
    // could wrongly touch both characters. The second call passes an author, which must not lead
    // to a record either.
    const auto before = makeRef<AttributedString>(*s);
    deepApplyAttribute(*s, kCharacterColorKey, box("red"), MakeRange(1, 0), false, {});
    deepApplyAttribute(*s, xml_alignment, box("centre"), MakeRange(1, 0), true, {.changeAuthor = ann});
    EXPECT_TRUE(s->isEqualToAttributedString(*before));
}

TEST_F(DeepAttributes, FeatureBitsAreSetUnderTheMask) {
    const auto s = text(QStringLiteral("ab") + kEOT);
    // Mask 0x7 selects the low three bits and value 0x5 turns on the first and third, leaving the
    // second off. The comparison masks the result the same way, so it makes no claim about higher
    // bits.
    deepApplyOpentypeFeatureBits(*s, 0x5, 0x7, MakeRange(0, 2), {});
    const auto* features = s->attributesAtIndex(0)->valueForKey<TQOpenTypeFeatures>(kCharacterOpenTypeFeatureKey);
    ASSERT_TRUE(features);
    EXPECT_EQ(features->value() & 0x7u, 0x5u);
}

// Through the font kind the start-up registered.
TEST(DeepFonts, BoldFacesComeFromTheRegisteredFontKind) {
    // This test stands outside the fixture, so it has to start the character database itself and
    // runs without fonts_.
    initializeCharacterDatabase();
    const auto book =
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"));
    const auto s = text(QStringLiteral("ab") + kEOT, attrs({{kCharacterMainFontKey, book}}));
    deepConvertFontFaceToBold(*s, true, MakeRange(0, 2), false, {});
    const auto* bold = s->attributesAtIndex(0)->valueForKey<TQCharacterFont>(kCharacterMainFontKey);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->family(), TQFontName(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(bold->fontTraits() & kTQCharacterFontBoldTrait);
    // The character after the range keeps the same font object, so the conversion split the run at
    // 2.
    EXPECT_EQ(s->attributesAtIndex(2)->rawObjectForKey(kCharacterMainFontKey), book.get());
}

// ---- Collection

TEST_F(DeepAttributes, CharacterStylesWithAndWithoutPartialAttributes) {
    // Three runs: "ab" with no attributes, "c" with a colour only, and the closing kEOT with a
    // style. The first two have no style, which is the case the last argument decides.
    const auto s = text(QStringLiteral("ab"));
    append(*s, QStringLiteral("c"), attrs({{kCharacterColorKey, box("red")}}));
    append(*s, kEOT, attrs({{kCharacterStyleKey, style}}));
    {
        // The inner block limits the capture to this one call. With the last argument false, each
        // of the two runs without a style is left out and logged, hence two messages and no
        // styles.
        const LogCapture log;
        TQCollectedObjects overridden, variations;
        const TQCollectedObjects styles =
            deepCollectCharacterStylesInRange(*s, MakeRange(0, 3), overridden, variations, false, false);
        EXPECT_TRUE(styles.empty());
        EXPECT_EQ(log.messages().filter(QStringLiteral("no character style in attributes range")).size(), 2);
    }
    TQCollectedObjects overridden, variations;
    // With the last argument true, a run without a style counts as null. Two such runs still give
    // one null style and one null variation, since equal entries are collected once.
    TQCollectedObjects styles =
        deepCollectCharacterStylesInRange(*s, MakeRange(0, 3), overridden, variations, false, true);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_TRUE(isNull(styles[0].get()));
    ASSERT_EQ(variations.size(), 1u);
    EXPECT_TRUE(isNull(variations[0].get()));
    EXPECT_EQ(overridden.size(), 1u);

    // The lists are filled through references, so they are emptied to make the next counts belong
    // to the next call alone.
    overridden.clear();
    variations.clear();
    styles = deepCollectCharacterStylesInRange(*s, MakeRange(3, 1), overridden, variations, false, false);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0].get(), style.get());
    ASSERT_EQ(variations.size(), 1u);
    // Comparing pointers works only while characterStyleVariationWithValue returns one shared
    // object for equal values.
    EXPECT_EQ(variations[0].get(), variation(0).get()) << "the base variation for a run without one";
    EXPECT_TRUE(overridden.empty());
}

TEST_F(DeepAttributes, CollectionDigsIntoCellsAndLongInlineTextsOnly) {
    // A different marker in each nested text tells where a collected one came from. Only "m1",
    // from the table cell, may turn up: the one-letter link is too short, and the text box is not
    // entered although applying an attribute does enter it.
    const auto marker = box("m1");
    const auto cell = makeRef<FakeCell>(text(QStringLiteral("x") + kEOT, attrs({{kMarkerKey, marker}})));
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{cell});
    const auto shortLink = TQHyperlink::hyperlinkWithDisplayText(
        *text(QStringLiteral("x"), attrs({{kMarkerKey, box("m2")}})), QStringLiteral("https://example.org/"));
    const auto boxed = makeRef<FakeTextBox>(text(QStringLiteral("b") + kEOT, attrs({{kMarkerKey, box("m3")}})));
    auto s = text(QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*s, QString(QChar(TQHyperlinkCharacter)), attrs({{kHyperlinkKey, shortLink}}));
    append(*s, QString(QChar(TQGraphicObjectCharacter)), attrs({{kInlineElementObjectKey, boxed}}));
    append(*s, kEOT);
    const Range all = MakeRange(0, 3);
    // No marker lies on the outer string itself, so without digging the result is empty.
    EXPECT_TRUE(deepCollectGenericAttribute(*s, kMarkerKey, all, false).empty());
    const TQCollectedObjects markers = deepCollectGenericAttribute(*s, kMarkerKey, all, true);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_TRUE(markers[0]->isEqual(*marker));
}

// ---- Dictionary edits

TEST_F(DeepAttributes, DictionaryFontEdits) {
    const auto serif = charstyletest::font(QStringLiteral("Serif"), QStringLiteral("Regular"));
    // Variation 0 is the one that counts for a dictionary naming a style but no variation, so its
    // font is what resolving finds below.
    style->setMainFontInVariation(serif, 0);

    Dictionary plain;
    applyMainFontFamilyApplyByResolving(plain, QStringLiteral("Sans"), false);
    const auto* converted = plain.valueForKey<TQCharacterFont>(kCharacterMainFontKey);
    // The null font moved to a family is a generic font of that family.
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->family(), TQFontName(QStringLiteral("Sans")));

    Dictionary styled;
    styled.setObjectForKey(style, kCharacterStyleKey);
    // Resolving starts from the style's Serif Regular, so the new font takes the family Sans and
    // keeps the face Regular. The result is stored in the dictionary itself, over the style.
    applyMainFontFamilyApplyByResolving(styled, QStringLiteral("Sans"), true);
    converted = styled.valueForKey<TQCharacterFont>(kCharacterMainFontKey);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->family(), TQFontName(QStringLiteral("Sans")));
    EXPECT_EQ(converted->face(), TQFontName(QStringLiteral("Regular")));

    // A conversion giving back the very font changes nothing, even for a font from the style.
    Dictionary untouched;
    untouched.setObjectForKey(style, kCharacterStyleKey);
    // Storing the unchanged font would turn a value inherited from the style into a direct
    // override, and later changes to the style would no longer show.
    applyFontConversionWithKeysApplyByResolving(untouched, {kCharacterMainFontKey}, true,
                                                [](const Ref<const TQCharacterFont>& f) { return f; });
    EXPECT_FALSE(untouched.containsKey(kCharacterMainFontKey));
    // Null back for a null font leaves the key out.
    applyFontConversionWithKeysApplyByResolving(
        untouched, {kCharacterMainFontKey}, false,
        [](const Ref<const TQCharacterFont>&) { return TQCharacterFont::nullFont(); });
    EXPECT_FALSE(untouched.containsKey(kCharacterMainFontKey));
}

TEST_F(DeepAttributes, DictionaryFeatureBitsAlreadySetStoreNothing) {
    Dictionary attributes;
    // An empty mask selects no bits, so not even a default feature object may be stored.
    applyOpentypeFeatureBitsMask(attributes, 0, 0);
    EXPECT_FALSE(attributes.containsKey(kCharacterOpenTypeFeatureKey));
    applyOpentypeFeatureBitsMask(attributes, 0x2, 0x2);
    ASSERT_TRUE(attributes.containsKey(kCharacterOpenTypeFeatureKey));
    // Holding a reference keeps the first object alive, so a newly made one could not land on the
    // same address and pass the pointer comparison by chance. Equal pointers therefore mean the
    // second call stored nothing.
    const ObjectRef stored = attributes.objectForKey(kCharacterOpenTypeFeatureKey);
    applyOpentypeFeatureBitsMask(attributes, 0x2, 0x2);
    EXPECT_EQ(attributes.objectForKey(kCharacterOpenTypeFeatureKey).get(), stored.get());
}

}  // namespace

}  // namespace kavrit
