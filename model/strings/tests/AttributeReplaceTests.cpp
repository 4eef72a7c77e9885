/*
 * Exercises replacing style attributes across a text: attribute combinations are gathered as
 * items, some items are given replacement attributes, and the text is rewritten from them. The
 * first tests build items by hand and check their titles, descriptions, sort order and duplicate
 * handling. The later ones run the whole path on real strings: collect the combinations, set
 * replacements, apply them, then look at tables, hyperlinks and citations nested in the text.
 * Objects are often compared by pointer, since the point is whether a nested object was copied or
 * kept.
 */
#include "model/strings/TQAttributeReplaceItem.h"
#include "model/strings/TQSAAttributeReplace.h"
#include "model/strings/TQString.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"

#include "base/tests/LogCapture.h"

#include "base/TQUndoManager.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

// Wrapped as a plain object reference so that a variation can stand beside styles and numbers in
// one attribute dictionary.
ObjectRef variation(int value) { return ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(value)); }

Ref<TQCharacterStyle> characterStyle(const char* name) {
    auto s = makeRef<TQCharacterStyle>();
    s->setStyleName(QString::fromUtf8(name));
    return s;
}

// Two calls give groups that differ in the identification of their single tab and in nothing else,
// which is what the duplicate test needs.
Ref<const TQTabGroup> tabs(std::uint64_t identification) {
    return makeRef<TQTabGroup>(
        TQTabGroup::Tabs{makeRef<TQTab>(TQTabType::regularTab(), 36.0, u'.', nullptr, identification)});
}

class AttributeReplace : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }

    const charstyletest::TestFonts fonts_;
    Ref<TQStyleSet> set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    Ref<TQCharacterStyle> body = characterStyle("Body");
    // Kept out of the style set on purpose: the sort test relies on this style being unknown to
    // the set, while body is added to it in SetUp.
    Ref<TQCharacterStyle> other = characterStyle("Apart");
    void SetUp() override { set->addCharacterStyle(body); }

    // Each item gets its own dictionary but shares the fixture's set, so items made here differ by
    // their entries alone.
    Ref<TQCharacterAttributeReplaceItem> item(std::initializer_list<Dictionary::Entry> entries) {
        return makeRef<TQCharacterAttributeReplaceItem>(makeRef<Dictionary>(entries), set);
    }
};

TEST_F(AttributeReplace, TitlesAndDescriptions) {
    // Four entries, of which the style and the variation form the name and the other two are
    // counted: hence "+2" in the title, and two lines in the description.
    const auto twoOverrides = item({{kCharacterStyleKey, body},
                                    {kCharacterStyleVariationKey, variation(1)},
                                    {kCharacterMainSizeKey, Number::withDouble(12.0)},
                                    {kCharacterTrackingKey, Number::withInt(-5)}});
    // The variation's name is asked for rather than written out, so the test does not depend on
    // its wording.
    const QString b = TQCharacterStyleVariation::characterStyleVariationWithValue(1)->variationName();
    EXPECT_EQ(twoOverrides->title(), QStringLiteral("Body (%1)+2").arg(b));
    // The description leaves out the style and variation already in the title. A main size prints
    // with three decimals, and the integer tracking prints bare.
    EXPECT_EQ(twoOverrides->stringDescription(), QStringLiteral("Main font size: 12.000\nTracking: -5"));
    EXPECT_EQ(item({{kCharacterStyleKey, body}, {kCharacterStyleVariationKey, variation(1)}})->title(),
              QStringLiteral("Body (%1)").arg(b));
    // The flag decides the unit: a relative 3 reads as a percentage, while an absolute 1.5 below
    // reads in points.
    EXPECT_EQ(item({{kCharacterStrokeWeightKey, TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(3, false)}})
                  ->stringDescription(),
              QStringLiteral("Stroke weight: 3.00%"));
    EXPECT_EQ(item({{kCharacterStrokeWeightKey, TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(1.5, true)}})
                  ->stringDescription(),
              QStringLiteral("Stroke weight: 1.50 pt"));

    // With no attributes there is nothing to describe, and the result is an empty string rather
    // than a placeholder.
    const auto paragraph = makeRef<TQParagraphAttributeReplaceItem>(makeRef<Dictionary>(), set);
    EXPECT_EQ(paragraph->stringDescription(), QString());

    // The capture has to exist before the base class is used, because the last check counts the
    // messages logged from here on. The base class gives neutral answers, an empty title and an
    // equal comparison, and two messages are logged in all.
    LogCapture log;
    const TQAttributeReplaceItem base(makeRef<Dictionary>(), set);
    EXPECT_EQ(base.title(), QString());
    EXPECT_EQ(base.compare(base), 0);
    EXPECT_EQ(log.messages().size(), 2);
}

// An item without a variation but with an override sorts ahead of one with a variation and no
// override, so the variation weighs more than the number of overrides. A style outside the set
// goes last even though it has neither.
TEST_F(AttributeReplace, SetStylesSortFirstThenVariationThenOverrides) {
    TQAttributeReplaceItemArray array;
    const auto privateStyle = item({{kCharacterStyleKey, other}});
    const auto overridden = item({{kCharacterStyleKey, body}, {kCharacterMainSizeKey, Number::withDouble(9.0)}});
    const auto varied = item({{kCharacterStyleKey, body}, {kCharacterStyleVariationKey, variation(2)}});
    const auto plain = item({{kCharacterStyleKey, body}});
    // Added in exactly the reverse of the expected order, so a sort that did nothing would fail
    // the checks.
    for (const Ref<TQCharacterAttributeReplaceItem>& i : {privateStyle, varied, overridden, plain})
        array.addAttributeReplaceItem(i);
    array.sort();
    ASSERT_EQ(array.count(), 4u);
    EXPECT_EQ(array.objectAtIndex(0), plain);
    EXPECT_EQ(array.objectAtIndex(1), overridden);
    EXPECT_EQ(array.objectAtIndex(2), varied);
    EXPECT_EQ(array.objectAtIndex(3), privateStyle);
    // Four items make 3 the last valid index; 4 raises instead of returning null.
    EXPECT_THROW(array.objectAtIndex(4), Exception);
}

TEST_F(AttributeReplace, TheListKeepsOneItemPerCombinationTabsComparedWithoutIdentifications) {
    TQAttributeReplaceItemArray array;
    // Tab identifications 1 and 2 are the sole difference between a and b, so the second counts as
    // a combination already present and is not added.
    const auto a =
        makeRef<TQParagraphAttributeReplaceItem>(makeRef<Dictionary>(Dictionary{{xml_tab_stops, tabs(1)}}), set);
    const auto b =
        makeRef<TQParagraphAttributeReplaceItem>(makeRef<Dictionary>(Dictionary{{xml_tab_stops, tabs(2)}}), set);
    array.addAttributeReplaceItem(a);
    array.addAttributeReplaceItem(b);
    EXPECT_EQ(array.count(), 1u);
    // Ignoring identifications is a global setting for tabs. It must be off again once the list
    // has done its comparing, or unrelated tab comparisons would start to treat these two groups
    // as equal.
    EXPECT_FALSE(TQTab::ignoreTabIdentificationWhenComparing());
    EXPECT_FALSE(tabs(1)->isEqual(*tabs(2))) << "tab equality itself is unchanged";

    // The lookup takes a third identification and still matches a, but gives null because a has no
    // replacement yet.
    EXPECT_FALSE(array.findReplacmentForSourceAttributes(Dictionary{{xml_tab_stops, tabs(3)}}));
    EXPECT_FALSE(array.hasReplacedItems());
    // Set through a after it was added: the list sees the change, so it holds this very item and
    // not a copy.
    a->setReplacementAttributes(Dictionary{{xml_alignment, String::with(QStringLiteral("x"))}});
    EXPECT_TRUE(array.hasReplacedItems());
    EXPECT_EQ(array.findReplacmentForSourceAttributes(Dictionary{{xml_tab_stops, tabs(3)}})->count(), 1u);
    // Clearing is not the same as never having set anything. The lookup now gives an empty
    // dictionary instead of null, yet the item no longer counts as replaced and is dropped by
    // removeNonReplacedItems below.
    a->clearReplacementAttributes();
    const auto cleared = array.findReplacmentForSourceAttributes(Dictionary{{xml_tab_stops, tabs(3)}});
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared->isEmpty());
    array.removeNonReplacedItems();
    EXPECT_EQ(array.count(), 0u);
}

// The text is laid out as "ab" at 0 and 1, the table at 2, the hyperlink at 3 and 4, and the
// citation at 5. The offsets in the checks below rest on this layout.
TEST_F(AttributeReplace, ReplacingAStyleInTableCellsLeavesTheRowGroupUndoHolds) {
    const auto inBody = attrs({{kCharacterStyleKey, body}});
    const auto cell = makeRef<FakeCell>(text(QStringLiteral("cell"), inBody));
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{cell});
    auto s = text(QStringLiteral("ab"), inBody);
    append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*s, QString(QChar(TQHyperlinkCharacter)) + QChar(TQHyperlinkCharacter),
           attrs({{kHyperlinkKey, TQHyperlink::hyperlinkWithDisplayText(*text(QStringLiteral("x"), inBody),
                                                                        QStringLiteral("https://example.org/"))}}));
    // An empty temporary text: the rendered text is one character.
    const auto citation = makeCitation(text(QString(), inBody));
    // The run must be as long as the rendered text. That is one placeholder here, since the
    // temporary text is empty and its end mark is the one character.
    append(*s, QString(int(citation->renderedString()->length()), QChar(TQCitationCharacter)),
           attrs({{kInlineExternalCitationKey, citation}}));
    append(*s, kEOT);

    // Declared before the model, which is given its address, so that it is destroyed after the
    // model.
    TQUndoManager undo(nullptr, false);
    const auto model = TQString::withTextString(*s, &undo, false, false);
    const Ref<TQAttributeReplaceItemArray> items = model->collectCharacterAttributesCombinationsStyleSet(nullptr, set);
    Ref<TQAttributeReplaceItem> bodyItem;
    // Items are found by the style they stand for, by pointer, because the order in which
    // combinations are collected is not part of this test.
    for (const auto& i : items->items())
        if (i->sourceAttributes()->rawObjectForKey(kCharacterStyleKey) == body.get()) bodyItem = i;
    ASSERT_TRUE(bodyItem);
    bodyItem->setReplacementAttributes(Dictionary{{kCharacterStyleKey, other}});
    // Leaves just the items with a replacement, so combinations that nobody changed play no part
    // in the pass.
    items->removeNonReplacedItems();

    model->replaceCharacterStylesParagraphStylesProgressIndicatorChangeAuthor(items.get(), nullptr, nullptr, nullptr);

    const AttributedString& after = model->attributedString();
    EXPECT_EQ(after.attributeAtIndex(kCharacterStyleKey, 0).get(), other.get());
    const auto newTable = refCast<const TQTable>(after.attributeAtIndex(kInlineTableKey, 2));
    ASSERT_TRUE(newTable);
    // A different table object proves that the row group was copied. The copy's cell has the new
    // style, and the cell of the old table must still have the old one, since undo puts that table
    // back.
    EXPECT_NE(newTable.get(), table.get());
    EXPECT_EQ(newTable->cells()[0]->contents()->attributeAtIndex(kCharacterStyleKey, 0).get(), other.get());
    EXPECT_EQ(cell->contents()->attributeAtIndex(kCharacterStyleKey, 0).get(), body.get()) << "the old row group";
    const auto link = refCast<const TQHyperlink>(after.attributeAtIndex(kHyperlinkKey, 3));
    EXPECT_EQ(link->displayText()->attributeAtIndex(kCharacterStyleKey, 0).get(), other.get())
        << "a one-character hyperlink is replaced";
    const auto cited = refCast<const TQExternalCitation>(after.attributeAtIndex(kInlineExternalCitationKey, 5));
    // Guards the next check: if the rendered text were longer than one character, the citation
    // would no longer be the case under test.
    ASSERT_EQ(citation->renderedString()->length(), 1u);
    EXPECT_EQ(cited.get(), citation.get()) << "a one-character citation is not";

    // A single undo has to restore the text, the link and the original table object together, not
    // one step for each nested change.
    undo.undo();
    EXPECT_TRUE(model->attributedString().isEqualToAttributedString(*s)) << "one undo step";
    EXPECT_EQ(model->attributedString().attributeAtIndex(kInlineTableKey, 2).get(), table.get());
}

// Offsets 0 to 5 are "Title" and its return; the second paragraph starts at 6. Both paragraphs
// start with the character style body, so a changed character style can come from the paragraph
// style alone.
TEST_F(AttributeReplace, AParagraphStyleWithAnAssociatedCharacterStyleRestylesItsParagraph) {
    const auto plain = TQParagraphStyle::make(QStringLiteral("Plain"), QString(), QString(), nullptr);
    const auto heading = TQParagraphStyle::make(QStringLiteral("Heading"), QString(), QString(), nullptr);
    heading->setAttributeForKey(makeRef<TQOptional>(ObjectRef(other)), xml_x_associated_character_style);
    auto s = text(QStringLiteral("Title\r"), attrs({{xml_paragraph_style, plain}, {kCharacterStyleKey, body}}));
    append(*s, QStringLiteral("Rest") + kEOT, attrs({{xml_paragraph_style, heading}, {kCharacterStyleKey, body}}));

    TQAttributeReplaceItemArray items;
    // Two distinct paragraph styles give two items. The one for heading is left without a
    // replacement, so the second paragraph must come through untouched.
    addParagraphAttributeItemsToArrayStyleSetProgressIndicatorDigInFloatingTextBoxes(*s, items, set, nullptr, true);
    ASSERT_EQ(items.count(), 2u);
    for (const auto& i : items.items())
        if (i->sourceAttributes()->rawObjectForKey(xml_paragraph_style) == plain.get())
            i->setReplacementAttributes(Dictionary{{xml_paragraph_style, heading}});
    replaceParagraphStylesFirstPassDigInFloatingTextBoxesProgressIndicatorChangeAuthorTimeStamp(*s, items, true, true,
                                                                                                nullptr, nullptr, 0);
    EXPECT_EQ(s->attributeAtIndex(xml_paragraph_style, 0).get(), heading.get());
    // No item mentions a character style. The new one is the style associated with heading,
    // applied because the paragraph's style was replaced.
    EXPECT_EQ(s->attributeAtIndex(kCharacterStyleKey, 0).get(), other.get());
    // This paragraph had the heading style from the start, but that alone does not restyle it: the
    // associated style is applied on replacement.
    EXPECT_EQ(s->attributeAtIndex(kCharacterStyleKey, 7).get(), body.get()) << "a paragraph not replaced";
}

// When character items are given, theirs is the pass that copies tables. Here they are null, so
// the paragraph pass must do the copying itself, or it would write into cells that the old table
// still shares.
TEST_F(AttributeReplace, WithOnlyParagraphItemsTheParagraphPassIsTheFirst) {
    const auto plain = TQParagraphStyle::make(QStringLiteral("Plain"), QString(), QString(), nullptr);
    const auto heading = TQParagraphStyle::make(QStringLiteral("Heading"), QString(), QString(), nullptr);
    const auto inPlain = attrs({{xml_paragraph_style, plain}});
    const auto table = makeRef<FakeTable>(
        std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(text(QStringLiteral("cell"), inPlain))});
    auto s = text(QStringLiteral("a"), inPlain);
    append(*s, QString(QChar(TQTableCharacter)), attrs({{xml_paragraph_style, plain}, {kInlineTableKey, table}}));
    append(*s, kEOT, inPlain);
    const auto model = TQString::withTextString(*s, nullptr, false, false);
    const auto items = model->collectParagraphAttributesCombinationsStyleSet(nullptr, set);
    for (const auto& i : items->items()) i->setReplacementAttributes(Dictionary{{xml_paragraph_style, heading}});
    model->replaceCharacterStylesParagraphStylesProgressIndicatorChangeAuthor(nullptr, items.get(), nullptr, nullptr);
    // The table follows the single "a", so its placeholder is at offset 1.
    const auto copy = refCast<const TQTable>(model->attributedString().attributeAtIndex(kInlineTableKey, 1));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), table.get()) << "the first pass copies the row group";
    EXPECT_EQ(copy->cells()[0]->contents()->attributeAtIndex(xml_paragraph_style, 0).get(), heading.get());
    // The original table is read through its own cell and still has the plain style, which shows
    // that the edit went to the copy.
    EXPECT_EQ(table->cells()[0]->contents()->attributeAtIndex(xml_paragraph_style, 0).get(), plain.get());
}

}  // namespace

}  // namespace kavrit
