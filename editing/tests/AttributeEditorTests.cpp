// The attribute editors of a text editor: character, paragraph, list, page and section changes at
// a caret and over a range, continuous changes, ignored styles, blockers, and attributes copied
// and pasted through the document format's archive.

#include "editing/tests/EditingTestSupport.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQListEditorImp.h"
#include "editing/TQPageEditorImp.h"
#include "editing/TQParagraphEditorImp.h"
#include "editing/TQPasteboard.h"
#include "editing/TQSectionEditorImp.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQTextMetricsServices.h"

#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQListStyle.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

namespace kavrit::editing_test {
namespace {

// The tests compare these by pointer, which relies on lineTypeWithValue giving the same object for
// the same value; alignments are compared the same way.
ObjectRef lineType(std::int32_t value) { return ObjectRef(TQLineType::lineTypeWithValue(value)); }
ObjectRef alignment(std::int32_t value) { return ObjectRef(TQParagraphAlignment::alignmentWithValue(value)); }

// The accessors look the editor up by its key on each call, so after a test replaces an editor
// they give the new one. They dereference the result at once, so the key must hold an editor of
// the kind asked for.
class AttributeEditors : public EditorFixture {
protected:
    TQCharacterEditorImp& characterEditor() {
        return *editor.attributesEditorOfKind<TQCharacterEditorImp>(kTQCharacterAttributesEditorKey);
    }
    TQParagraphEditorImp& paragraphEditor() {
        return *editor.attributesEditorOfKind<TQParagraphEditorImp>(kTQParagraphAttributesEditorKey);
    }
    TQListEditorImp& listEditor() {
        return *editor.attributesEditorOfKind<TQListEditorImp>(kTQListAttributesEditorKey);
    }
    // Shows only what is stored on the text itself: nullptr means the key is absent there, even
    // where the paragraph's or character's style supplies a value. The pointer is borrowed and
    // serves for identity checks.
    const Object* attributeAt(std::uint64_t offset, const QString& key) const {
        return string->attributesAtIndex(offset)->rawObjectForKey(key);
    }
    // Sets the range directly, without the mouse path that click() stands for; a length of 0 is a
    // caret.
    void select(std::uint64_t location, std::uint64_t length) { editor.setSelectedRange({location, length}); }
};

TEST_F(AttributeEditors, UnderlineAtACaretChangesTheTypingAttributesAndAnEmptyParagraphsMark) {
    // "One" is at 0 to 2 and its break at 3, so the break at 4 is an empty paragraph of its own. A
    // caret there has no letters to either side within its paragraph, and the mark takes the
    // change; a caret at 1 leaves the text alone.
    setText(QStringLiteral("One\r\rThree"));
    struct Case {
        std::uint64_t caret;
        bool markChanges;
    } const cases[] = {{1, false}, {4, true}};
    for (const Case& c : cases) {
        click(c.caret);
        // Taken before the key is pressed, so that the check below covers every attribute at the
        // caret and not just the underline.
        const Ref<const Dictionary> before = string->attributesAtIndex(c.caret);
        EXPECT_TRUE(editor.performKeyEquivalent({u'u', true}));
        EXPECT_EQ(editor.nullStyle().rawObjectForKey(kCharacterLineTypeKey), lineType(1).get());
        // Compares two booleans: whether the text took the underline, and whether this case says
        // it should.
        EXPECT_EQ(attributeAt(c.caret, kCharacterLineTypeKey) == lineType(1).get(), c.markChanges) << c.caret;
        if (!c.markChanges) EXPECT_TRUE(string->attributesAtIndex(c.caret)->isEqual(*before));
        EXPECT_EQ(plain(), QStringLiteral("One\r\rThree"));
    }
    EXPECT_FALSE(editor.performKeyEquivalent({u'u', false})) << "without Command";
    // A Command key that the editor has no action for is reported as not handled, so a caller can
    // offer it elsewhere.
    EXPECT_FALSE(editor.performKeyEquivalent({u'x', true}));
}

TEST_F(AttributeEditors, BoldAtACaretChangesOnlyTheTypingAttributes) {
    click(1);
    const Ref<const Dictionary> text = string->attributesAtIndex(1);
    // A copy, since the key press changes the typing attributes themselves and the check needs the
    // state before it.
    const auto typing = makeRef<Dictionary>(editor.nullStyle());
    EXPECT_TRUE(editor.performKeyEquivalent({u'b', true}));
    EXPECT_FALSE(editor.nullStyle().isEqual(*typing));
    EXPECT_TRUE(string->attributesAtIndex(1)->isEqual(*text));
}

TEST_F(AttributeEditors, CommandUTogglesTheSingleUnderline) {
    struct Case {
        std::int32_t before, after;
    } const cases[] = {{2, 1}, {1, 0}, {0, 1}};
    for (const Case& c : cases) {
        select(0, 3);
        characterEditor().setCurrentCharacterAttribute(kCharacterLineTypeKey, lineType(c.before));
        EXPECT_TRUE(editor.performKeyEquivalent({u'u', true}));
        const auto* type = string->attributesAtIndex(1)->valueForKey<TQLineType>(kCharacterLineTypeKey);
        // A missing line type counts as 0, so turning the underline off may either remove the key
        // or store a 0.
        EXPECT_EQ(type ? type->value() : 0, c.after) << c.before;
    }
}

TEST_F(AttributeEditors, CharacterStyleInAnEmptyParagraphDropsOverridesAndTakesTheStyleLanguage) {
    // With no text, the end-of-text character at 0 is the sole paragraph mark, and it can hold
    // attributes.
    setText(QString());
    auto hebrew =
        makeRef<TQTextLanguage>(QStringLiteral("Hebrew"), QStringLiteral("he"), 0, QStringLiteral("he"), std::nullopt);
    auto quote = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Quote"));
    // The style carries the language as a property of its own; the test then expects this very
    // object among the typing attributes.
    quote->setTextLanguageInVariation(hebrew, 0);
    styleSet->addCharacterStyle(quote);
    click(0);
    // Gives the caret an override first, so that there is something for the style to drop.
    characterEditor().setCurrentCharacterAttribute(kCharacterLineTypeKey, lineType(1));
    characterEditor().setCurrentCharacterStyle(quote.get(), false);
    EXPECT_EQ(editor.nullStyle().rawObjectForKey(kCharacterLineTypeKey), nullptr);
    EXPECT_EQ(editor.nullStyle().rawObjectForKey(kTextLanguageKey), hebrew.get());
    EXPECT_EQ(attributeAt(0, kCharacterStyleKey), quote.get()) << "the paragraph mark keeps the style";
}

TEST_F(AttributeEditors, TheNullCharacterStyleIsTheIgnoredStyle) {
    auto other = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Other"));
    styleSet->addCharacterStyle(other);
    // From here on, text in this style counts as having no character style of its own, and the
    // given name is what stands for that state.
    characterEditor().setIgnoredStyle(characters, QStringLiteral("<use surrounding>"));
    select(0, 3);
    // The whole selection is in the ignored style, so there are no attributes to show; once
    // another style is applied, the same call has an answer.
    EXPECT_EQ(characterEditor().getCurrentCharacterAttributes(), nullptr);
    characterEditor().setCurrentCharacterStyle(other.get(), false);
    EXPECT_NE(characterEditor().getCurrentCharacterAttributes(), nullptr);
    // Choosing no style does not remove the key: it stores the ignored style, which the next check
    // finds on the text.
    characterEditor().setCurrentCharacterStyle(nullptr, false);
    EXPECT_EQ(attributeAt(1, kCharacterStyleKey), characters.get());
    EXPECT_TRUE(characterEditor().canHaveNullCharacterStyle());
    EXPECT_EQ(characterEditor().nullCharacterStyleName(), QStringLiteral("<use surrounding>"));
}

TEST_F(AttributeEditors, SelectedStylesShowTheIgnoredStyleAsTheNullStyle) {
    click(1);
    // The line type is an override on top of the style, so the style is listed both as selected
    // and as overridden.
    characterEditor().setCurrentCharacterAttribute(kCharacterLineTypeKey, lineType(1));
    TQSelectedStyles shown = characterEditor().getSelectedCharacterStyles();
    EXPECT_EQ(shown.styles, std::vector<ObjectRef>{characters});
    EXPECT_EQ(shown.overridden, std::vector<ObjectRef>{characters});
    characterEditor().setIgnoredStyle(characters, QStringLiteral("<use surrounding>"));
    // The override set above is still there, yet the list of overridden styles is empty: a null
    // style has nothing to override. The style itself is shown as one null entry, not as an empty
    // list.
    shown = characterEditor().getSelectedCharacterStyles();
    EXPECT_EQ(shown.styles, std::vector<ObjectRef>{nullptr});
    EXPECT_TRUE(shown.overridden.empty());
    struct Case {
        bool partial;
        // In partial mode the variation comes back as the unset marker, so "no variation stated"
        // can be told from variation 0.
        ObjectRef variation;
    } const cases[] = {{false, ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0))},
                       {true, TQUnsetAttribute::unset()}};
    for (const Case& c : cases) {
        characterEditor().setPartialAttributes(c.partial);
        EXPECT_EQ(characterEditor().getSelectedCharacterStyles().variations, std::vector<ObjectRef>{c.variation});
    }
    select(0, 3);
    // The ignored character style has no effect on the paragraph styles, which still list the real
    // one.
    EXPECT_EQ(paragraphEditor().getSelectedParagraphStyles().styles, std::vector<ObjectRef>{body});
}

TEST_F(AttributeEditors, AMarkerAtACaretIsATypingAttribute) {
    click(1);
    // The editor passes the marker through as an opaque object, so a plain string will do here. It
    // is expected back by identity.
    const ObjectRef marker = makeRef<String>(QStringLiteral("yellow"));
    characterEditor().setCurrentMarkerType(marker);
    EXPECT_EQ(characterEditor().getCurrentMarkerTypes(), std::vector<ObjectRef>{marker});
    EXPECT_EQ(attributeAt(1, kMarkerKey), nullptr);
    // Null clears the marker, after which the list is empty rather than holding one null entry.
    characterEditor().setCurrentMarkerType(nullptr);
    EXPECT_TRUE(characterEditor().getCurrentMarkerTypes().empty());
}

TEST_F(AttributeEditors, UnsetRemovesAnAttributeOnlyInPartialAttributeMode) {
    select(0, 3);
    // Puts an override on the text first, since removing a key that was never there would prove
    // nothing.
    characterEditor().setCurrentCharacterAttribute(kCharacterLineTypeKey, lineType(1));
    characterEditor().setPartialAttributes(true);
    // In this mode the unset marker is an instruction and not a value: the key goes away, and the
    // marker itself is not stored.
    characterEditor().setCurrentCharacterAttribute(kCharacterLineTypeKey, TQUnsetAttribute::unset());
    EXPECT_EQ(attributeAt(1, kCharacterLineTypeKey), nullptr);
    EXPECT_TRUE(characterEditor().supportsNilCharacterAttributes());
}

TEST_F(AttributeEditors, AlignmentAtACaretChangesTheWholeParagraph) {
    // The first paragraph covers 0 to 3, its break included, and "Two" starts at 4.
    setText(QStringLiteral("One\rTwo"));
    click(1);
    paragraphEditor().setCurrentParagraphAttribute(xml_alignment, alignment(1));
    // A paragraph attribute is kept on each character of the paragraph. Checking 0, 2 and 3 covers
    // the text before the caret, the text after it and the break.
    for (std::uint64_t at : {0u, 2u, 3u}) EXPECT_EQ(attributeAt(at, xml_alignment), alignment(1).get()) << at;
    EXPECT_EQ(attributeAt(4, xml_alignment), nullptr);
}

TEST_F(AttributeEditors, AParagraphStyleAtACaretRereadsTheTypingAttributes) {
    auto strong = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Strong"));
    styleSet->addCharacterStyle(strong);
    // The style names the character style that goes with it, wrapped in a TQOptional; applying the
    // paragraph style has to bring that one along.
    heading->setAttributeForKey(TQOptional::optionalWithObjectOrNil(strong), xml_x_associated_character_style);
    click(1);
    paragraphEditor().setCurrentParagraphStyle(heading.get(), false);
    EXPECT_EQ(attributeAt(1, kCharacterStyleKey), strong.get());
    // The typing attributes were read at the click, before the paragraph changed. Unless they are
    // read again, the next typed letter would still have the old character style.
    EXPECT_EQ(editor.nullStyle().rawObjectForKey(kCharacterStyleKey), strong.get());
}

TEST_F(AttributeEditors, TextInTheIgnoredParagraphStyleTakesOnlyADirection) {
    // The default paragraph style becomes the ignored one, so the paragraph under the caret has no
    // attributes to show or override.
    paragraphEditor().setIgnoredStyle(body, QStringLiteral("<use surrounding>"));
    click(1);
    EXPECT_EQ(paragraphEditor().paragraphAttributes(), nullptr);
    // Dropped without a failure: the text stays as it was. The direction set below takes the same
    // call and is stored.
    paragraphEditor().setCurrentParagraphAttribute(xml_alignment, alignment(1));
    EXPECT_EQ(attributeAt(1, xml_alignment), nullptr);
    const ObjectRef rtl(TQParagraphDirection::paragraphDirectionWithValue(1));
    paragraphEditor().setCurrentParagraphAttribute(xml_direction, rtl);
    EXPECT_EQ(attributeAt(1, xml_direction), rtl.get());
}

TEST_F(AttributeEditors, ContinuousChangesAreOneUndoStepAndEndWithTheirScope) {
    click(1);
    // A beat closes the undo step in progress, so whatever the fixture and the click did is not
    // merged with the drag.
    beat();
    {
        // The object must have a name: its lifetime is the extent of the drag, and an unnamed
        // temporary would end it before the first change. While it lives, the beats inside the
        // loop do not split the undo step.
        const auto drag = paragraphEditor().continuousChanges();
        for (std::int32_t value : {1, 2, 3}) {
            paragraphEditor().setCurrentParagraphAttribute(xml_alignment, alignment(value));
            beat();
        }
    }  // a drag whose finish never comes
    // Made after the scope has closed, so it must open a step of its own instead of joining the
    // three alignment changes.
    paragraphEditor().setCurrentParagraphAttribute(xml_direction,
                                                   ObjectRef(TQParagraphDirection::paragraphDirectionWithValue(1)));
    beat();
    undo.undo();
    EXPECT_EQ(attributeAt(1, xml_direction), nullptr);
    EXPECT_EQ(attributeAt(1, xml_alignment), alignment(3).get()) << "the later edit was a step of its own";
    // The second undo goes from alignment 3 straight to none; stopping at 2 would mean that the
    // drag had been recorded as several steps.
    undo.undo();
    EXPECT_EQ(attributeAt(1, xml_alignment), nullptr) << "the drag undoes in one step";
}

TEST_F(AttributeEditors, BlockersAnswerTheirKindsDefaults) {
    // A blocker takes an editor's place where that kind of change is not offered. It still answers
    // queries, with a fixed value for each: 12 for the text height, -1 for a list start, null for
    // attributes.
    EXPECT_EQ(TQParagraphEditorImp::blockerEditor()->getAverageTextHeight(), 12.0);
    EXPECT_EQ(TQListEditorImp::blockerEditor()->getStartAtIndex(), -1);
    EXPECT_EQ(TQCharacterEditorImp::blockerEditor()->getCurrentCharacterAttributes(), nullptr);
    EXPECT_TRUE(TQCharacterEditorImp::blockerEditor()->isBlocker());
    EXPECT_FALSE(characterEditor().isBlocker());
}

TEST_F(AttributeEditors, OnlyCharacterParagraphAndListAttributesCanBeCopied) {
    struct Case {
        QString key;
        bool canCopy;
    } const cases[] = {{kTQCharacterAttributesEditorKey, true},
                       {kTQParagraphAttributesEditorKey, true},
                       {kTQListAttributesEditorKey, false},  // not in a list
                       {kTQSectionAttributesEditorKey, false},
                       {kTQPageAttributesEditorKey, false}};
    // The caret is in plain text here, and the list entry depends on that: the same question is
    // asked again below, once the paragraph is in a list.
    click(1);
    for (const Case& c : cases)
        EXPECT_EQ(editor.attributesEditorForKey(c.key)->canCopyRelevantAttributes(c.key), c.canCopy)
            << c.key.toStdString();
    listEditor().incrementListLevel();
    EXPECT_TRUE(listEditor().canCopyRelevantAttributes(kTQListAttributesEditorKey));
}

TEST_F(AttributeEditors, CopiedAttributesPasteEqualOnAnotherSelection) {
    const auto numbered = TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("Numbered"), nullptr);
    styleSet->addListStyle(numbered);
    using Extract = Ref<Dictionary> (*)(const Dictionary&);
    struct Case {
        const char* name;
        QString key, type, text;
        // Runs after the text and the source selection are set, so it may assume both. It must
        // leave the selection on the source, because the copy is taken from there.
        std::function<void()> prepare;
        Range from, to;
        std::uint64_t pasted;  // an offset the paste changed
        Extract extract;
        QString styleKey;
        // Compared by pointer. A style rebuilt from the archive could be equal in content and
        // still be a stranger to the style set, and later changes to the real style would not
        // reach it.
        const Object* style;  // the document's own, not a copy read from the archive
    } const cases[] = {
        {"character",
         kTQCharacterAttributesEditorKey,
         kTQKavritCharacterAttributesPasteboardType,
         QStringLiteral("The quick brown fox"),
         [&] { characterEditor().setCurrentCharacterAttribute(kCharacterLineTypeKey, lineType(2)); },
         {4, 5},
         {10, 5},
         10,
         [](const Dictionary& d) { return dictionaryByExtractingCharacterAttributes(d); },
         kCharacterStyleKey,
         characters.get()},
        {"paragraph",
         kTQParagraphAttributesEditorKey,
         kTQKavritParagraphAttributesPasteboardType,
         QStringLiteral("A\rB"),
         [&] { paragraphEditor().setCurrentParagraphAttribute(xml_alignment, alignment(1)); },
         {0, 0},
         {2, 0},
         2,
         [](const Dictionary& d) { return dictionaryByExtractingParagraphAttributes(d); },
         xml_paragraph_style,
         body.get()},
        {"list",
         kTQListAttributesEditorKey,
         kTQKavritListAttributesPasteboardType,
         QStringLiteral("A\rB\rC\rD"),
         [&] {
             // The paragraphs start at 0, 2, 4 and 6. The first is made a numbered list that
             // starts at 5, then the last gets a list level of its own, so the paste has to
             // replace existing list attributes.
             listEditor().incrementListLevel();
             listEditor().setCurrentListStyle(numbered);
             listEditor().setCurrentListStartAtIndex(5);
             select(6, 1);
             listEditor().incrementListLevel();
             // Back to the first paragraph, or the copy would take the attributes of the last one.
             select(0, 0);
         },
         {0, 0},
         {6, 0},
         6,
         [](const Dictionary& d) { return dictionaryByExtractingListAttributes(d, false); },
         kListStyleKey,
         numbered.get()},
    };
    for (const Case& c : cases) {
        setText(c.text);
        select(c.from.location, c.from.length);
        c.prepare();
        TQMemoryPasteboard pasteboard;
        TQAttributesEditor& attributesEditor = *editor.attributesEditorForKey(c.key);
        attributesEditor.copyRelevantAttributesToPasteboard(pasteboard, c.key);
        // The pasteboard must offer the type of this family, which is what the paste looks for.
        EXPECT_EQ(pasteboard.availableTypeFromArray({c.type}), c.type) << c.name;
        select(c.to.location, c.to.length);
        EXPECT_TRUE(attributesEditor.tryToPasteRelevantAttributesFromPasteboard(pasteboard, c.key)) << c.name;
        // Read after the paste, and from the text rather than from the archive, so the check
        // compares what the two places now hold. Only the family's own attributes are extracted;
        // others may differ.
        const Ref<Dictionary> copied = c.extract(*string->attributesAtIndex(c.from.location));
        const Ref<Dictionary> pasted = c.extract(*string->attributesAtIndex(c.pasted));
        EXPECT_TRUE(pasted->isEqual(*copied)) << c.name;
        EXPECT_EQ(pasted->rawObjectForKey(c.styleKey), c.style) << c.name;
    }
}

TEST_F(AttributeEditors, CharacterAttributesPastedAtACaretBecomeTheTypingAttributes) {
    select(4, 5);
    characterEditor().setCurrentCharacterAttribute(kCharacterLineTypeKey, lineType(2));
    TQMemoryPasteboard pasteboard;
    characterEditor().copyRelevantAttributesToPasteboard(pasteboard, kTQCharacterAttributesEditorKey);
    // Puts the caret in text that has no underline, so the typing attributes do not pick one up
    // from the click.
    click(12);
    ASSERT_TRUE(
        characterEditor().tryToPasteRelevantAttributesFromPasteboard(pasteboard, kTQCharacterAttributesEditorKey));
    // Both sides are raw pointers: the line type read from the archive has to be the shared object
    // for its value, not a new one.
    EXPECT_EQ(editor.nullStyle().rawObjectForKey(kCharacterLineTypeKey), attributeAt(4, kCharacterLineTypeKey));
    EXPECT_EQ(attributeAt(12, kCharacterLineTypeKey), nullptr) << "the text is not changed";
}

TEST_F(AttributeEditors, APasteboardWithoutTheFamilysAttributesChangesNothing) {
    static int beeps = 0;
    const ScopedHook<TQSystemBeepFunction> beep(TQSystemBeepHook(), [] { ++beeps; });
    select(4, 5);
    characterEditor().setCurrentCharacterAttribute(kCharacterLineTypeKey, lineType(2));
    TQMemoryPasteboard copied;
    characterEditor().copyRelevantAttributesToPasteboard(copied, kTQCharacterAttributesEditorKey);
    const QByteArray archive = copied.dataForType(kTQKavritCharacterAttributesPasteboardType);
    // Half of an empty archive would be empty too, and the truncated case would then only repeat
    // the empty one.
    ASSERT_FALSE(archive.isEmpty());
    TQMemoryPasteboard empty, garbage, truncated, paragraph;
    garbage.setDataForType("not an archive", kTQKavritCharacterAttributesPasteboardType);
    truncated.setDataForType(archive.left(archive.size() / 2), kTQKavritCharacterAttributesPasteboardType);
    // A valid archive, but of another family: the character editor has to refuse it by its type.
    paragraphEditor().copyRelevantAttributesToPasteboard(paragraph, kTQParagraphAttributesEditorKey);
    select(10, 5);
    const Ref<const Dictionary> before = string->attributesAtIndex(10);
    for (const TQPasteboard* pasteboard : {&empty, &garbage, &truncated, &paragraph}) {
        EXPECT_FALSE(
            characterEditor().tryToPasteRelevantAttributesFromPasteboard(*pasteboard, kTQCharacterAttributesEditorKey));
        // Checked after each pasteboard, so a paste that reports failure after changing part of
        // the text is caught.
        EXPECT_TRUE(string->attributesAtIndex(10)->isEqual(*before));
    }
    click(12);
    // At a caret the target is the typing attributes and not the text, so the refusal is checked
    // there as well.
    const Ref<const Dictionary> typing = makeRef<Dictionary>(editor.nullStyle());
    EXPECT_FALSE(
        characterEditor().tryToPasteRelevantAttributesFromPasteboard(garbage, kTQCharacterAttributesEditorKey));
    EXPECT_TRUE(editor.nullStyle().isEqual(*typing)) << "the typing attributes are kept";

    // Section and page attributes are not copied; list attributes only in a list, else a beep.
    TQMemoryPasteboard none;
    for (const QString& key : {kTQSectionAttributesEditorKey, kTQPageAttributesEditorKey, kTQListAttributesEditorKey})
        editor.attributesEditorForKey(key)->copyRelevantAttributesToPasteboard(none, key);
    EXPECT_TRUE(none.isEmpty());
    // The count runs from the start of the test. The single beep belongs to the list copy, so
    // neither the refused pastes nor the section and page copies made a sound.
    EXPECT_EQ(beeps, 1);
}

TEST_F(AttributeEditors, AnEmptyParagraphsAverageTextHeightIsThatOfTheTypingAttributes) {
    // Declared before the hook that writes to it, so it is destroyed after the hook is taken out.
    std::vector<Ref<const Dictionary>> measured;
    const ScopedHook<TQTextRunMetricsProvider> metrics(TQTextRunMetricsProviderHook(),
                                                       [&](const Dictionary& attributes, double scale) {
                                                           // The dictionary is passed by reference for the
                                                           // length of the call, so a copy is kept for the
                                                           // checks at the end.
                                                           measured.push_back(makeRef<Dictionary>(attributes));
                                                           EXPECT_EQ(scale, 1.0);
                                                           return TQTextRunMetrics{10, 3, 1};
                                                       });
    setText(QStringLiteral("A\r"));
    // The text is "A", its break at 1 and an empty paragraph at 2, which has no characters to
    // measure.
    click(2);
    characterEditor().setCurrentCharacterAttribute(kCharacterLineTypeKey, lineType(1));
    // Placing the caret and changing its attributes may measure text too; clearing here leaves
    // just the measurement made by the height query.
    measured.clear();
    // The height is the sum of the three metrics the hook returns: 10 + 3 + 1 = 14.
    EXPECT_EQ(paragraphEditor().getAverageTextHeight(), 14.0);
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_NE(measured[0]->rawObjectForKey(kCharacterLineTypeKey), nullptr) << "the typing attributes measured";
}

TEST_F(AttributeEditors, AListStyleNextToAListJoinsAndRestylesIt) {
    setText(QStringLiteral("A\rB\rC\rD"));
    // Covers "A" and "B", which become the list; "C" at 4 and "D" at 6 stay outside.
    select(0, 3);
    listEditor().incrementListLevel();
    ASSERT_NE(string->listLevelAt(0), nullptr);
    auto numbered = TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("Numbered"), nullptr);
    styleSet->addListStyle(numbered);
    click(4);
    EXPECT_EQ(listEditor().getStartAtIndex(), -1) << "outside a list";
    listEditor().setCurrentListStyle(numbered);
    // The caret was in "C" alone, yet the style reaches 0 and 2 as well: "C" joined the list
    // before it, and a list has one style throughout. "D" was not touched by the selection and
    // stays out.
    for (std::uint64_t at : {0u, 2u, 4u}) EXPECT_EQ(attributeAt(at, kListStyleKey), numbered.get()) << at;
    EXPECT_EQ(attributeAt(6, kListStyleKey), nullptr);
}

TEST_F(AttributeEditors, ANewListStyleCopiesTheListsStyleOrTheBaseOutsideAList) {
    setText(QStringLiteral("A\rB\rC"));
    auto numbered = TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("Numbered"), nullptr);
    // Left out of the style set on purpose of the second case: it is only the base handed to
    // createNewListStyle, used when the caret is in no list.
    auto bullets = TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("Bullets"), nullptr);
    styleSet->addListStyle(numbered);
    // The owner has to accept a new style before it is added; otherwise no style would be made.
    owner.setAcceptNewStyles(true);
    select(0, 3);
    listEditor().incrementListLevel();
    listEditor().setCurrentListStyle(numbered);
    struct Case {
        std::uint64_t caret;
        QString name;
    } const cases[] = {{0, QStringLiteral("Numbered copy")}, {4, QStringLiteral("Bullets copy")}};
    for (const Case& c : cases) {
        click(c.caret);
        const Ref<TQStyle> made = listEditor().createNewListStyle(bullets.get());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name(), c.name);
        EXPECT_EQ(attributeAt(c.caret, kListStyleKey), made.get());
    }
    // Checked after both cases by comparing the two paragraphs with each other, so it holds for
    // whichever style the list ends up with.
    EXPECT_EQ(attributeAt(2, kListStyleKey), attributeAt(0, kListStyleKey)) << "the whole list takes the new style";
}

TEST_F(AttributeEditors, WithStylesBlockedLevelChangesUseThePlaceholderListStyle) {
    const Ref<const TQListStyle> placeholder = TQListStyle::annotationListStyle();
    // Both settings come before the level change, which creates the list and has to pick a style
    // at that moment.
    listEditor().setBlockStyles(true);
    listEditor().setPlaceholderListStyle(placeholder);
    click(1);
    listEditor().incrementListLevel();
    EXPECT_EQ(attributeAt(1, kListStyleKey), placeholder.get());
}

TEST_F(AttributeEditors, SavingAParagraphStyleWritesTheOverridesAndPostsTheNotice) {
    std::vector<const void*> senders;
    // The observer gives no sender to filter by, so the test itself checks who posted the notice
    // and that it came once.
    ObserverToken observer;
    observer.observe(kTQStylesHasBeenModifiedNotification, nullptr,
                     [&](const Notification& n) { senders.push_back(n.object); });
    click(1);
    EXPECT_EQ(paragraphEditor().getSaveParagraphStyleChangesStyleName(), QString()) << "nothing to save";
    paragraphEditor().setCurrentParagraphAttribute(xml_alignment, alignment(1));
    EXPECT_EQ(paragraphEditor().getSaveParagraphStyleChangesStyleName(), QStringLiteral("Body"));
    paragraphEditor().saveParagraphStyleChanges();
    // The override has become part of the style, so text in the style gets the alignment without
    // holding the key.
    EXPECT_EQ(body->attributeForKey(xml_alignment).get(), alignment(1).get());
    // The notice carries the sender as an untyped pointer, and a class with several bases can have
    // a different address for each. Converting to this base first gives the address that was
    // posted.
    const TQAttributesEditorImp* sender = &paragraphEditor();
    EXPECT_EQ(senders, std::vector<const void*>{sender});
}

TEST_F(AttributeEditors, SavingTheTypingOverridesMovesThemIntoTheCharacterStyle) {
    click(1);
    characterEditor().setCurrentCharacterAttribute(kCharacterLineTypeKey, lineType(1));
    characterEditor().saveCharacterStyleChanges();
    EXPECT_EQ(editor.nullStyle().rawObjectForKey(kCharacterLineTypeKey), nullptr);
    // A dictionary with nothing but the style: a line type found through it can only have come
    // from the style.
    const auto applied = makeRef<const TQAppliedCharacterAttributes>(Dictionary{{kCharacterStyleKey, characters}});
    ASSERT_NE(applied->lineType(), nullptr);
    EXPECT_EQ(applied->lineType()->value(), 1);
}

TEST_F(AttributeEditors, ALockedStyleSetShowsTheAlertAndChangesNothing) {
    styleSet->setLockingState(TQStyleSetLockingState::lockingStateWithValue(1));
    click(1);
    // Overriding text is allowed under the lock; this gives the save below something to write.
    paragraphEditor().setCurrentParagraphAttribute(xml_alignment, alignment(1));
    paragraphEditor().saveParagraphStyleChanges();
    EXPECT_NE(body->attributeForKey(xml_alignment).get(), alignment(1).get());
    EXPECT_EQ(paragraphEditor().createNewParagraphStyle(), nullptr);
    // One alert for the save and one for the new style, none for the override. The owner is not
    // asked to edit a style either, so the lock is checked before that.
    EXPECT_EQ(owner.count(QStringLiteral("lockedStyleSetAlert")), 2);
    EXPECT_EQ(owner.count(QStringLiteral("editStyle")), 0);
}

TEST_F(AttributeEditors, ANewStyleIsAddedAndAppliedOnlyWhenAccepted) {
    // The refusal has to come first: it leaves the paragraph in the body style, whereas the
    // accepted run leaves it in the new one.
    for (bool accept : {false, true}) {
        owner.setAcceptNewStyles(accept);
        click(1);
        paragraphEditor().setCurrentParagraphAttribute(xml_alignment, alignment(2));
        // Counted anew in each round, so a refused style that was added and left behind would
        // show.
        const std::size_t styles = styleSet->paragraphStyles().size();
        const Ref<TQStyle> made = paragraphEditor().createNewParagraphStyle();
        EXPECT_EQ(bool(made), accept);
        EXPECT_EQ(styleSet->paragraphStyles().size(), styles + (accept ? 1 : 0));
        EXPECT_EQ(paragraphStyleAt(1), accept ? made.get() : body.get());
        if (made) EXPECT_EQ(made->name(), QStringLiteral("Body copy"));
    }
}

// A palette and style manager of one family that keeps its front client and logs the rest.
struct RecordingManager final : TQAttributesUIManager, TQStyleUIManager {
    // The log is held by reference and shared by the managers of a test, so their entries stand in
    // the order of the calls.
    RecordingManager(QStringList& log, QString name) : log(log), name(std::move(name)) {}
    void registerFrontClient(TQAttributesEditor* client) override { front = client; }
    void resignFrontClient(TQAttributesEditor& client) override {
        // Resigns only the client that is in front, so a late resignation cannot push out an
        // editor that registered in the meantime.
        if (front == &client) front = nullptr;
    }
    void adjustForClient(TQAttributesEditor&) override { log << name + QStringLiteral(" adjust"); }
    void privateStylesChanged(TQAttributesEditor&) override { log << name + QStringLiteral(" private"); }
    void selectedStylesChanged(TQAttributesEditor&) override { log << name + QStringLiteral(" selected"); }
    QStringList& log;
    QString name;
    TQAttributesEditor* front = nullptr;
};

struct RecordingLanguageManager final : TQTextLanguageUIManager {
    void setCurrentInputLanguage(const TQTextLanguage& language) override { languages << language.identifier(); }
    QStringList languages;
};

class Managers : public AttributeEditors {
protected:
    // Declared first because the managers below refer to it. The hook comes last and is therefore
    // undone first, before the managers it points to are destroyed; the editor in the base class
    // goes later still.
    QStringList log;
    RecordingManager character{log, QStringLiteral("character")}, paragraph{log, QStringLiteral("paragraph")};
    RecordingLanguageManager language;
    ScopedHook<TQAttributesUIManagers> installed{TQAttributesUIManagersHook(),
                                                 TQAttributesUIManagers{.character = {&character, &character},
                                                                        .paragraph = {&paragraph, nullptr},
                                                                        .textLanguage = &language}};
};

TEST_F(Managers, AFocusedEditorIsItsManagersFrontClientUntilItResigns) {
    editor.setIsFocused(true);
    EXPECT_EQ(character.front, editor.attributesEditorForKey(kTQCharacterAttributesEditorKey));
    EXPECT_EQ(paragraph.front, editor.attributesEditorForKey(kTQParagraphAttributesEditorKey));
    editor.resignClients();
    EXPECT_EQ(character.front, nullptr);
    EXPECT_EQ(paragraph.front, nullptr);

    // An editor replaced while it is the front client resigns as it goes.
    editor.setIsFocused(false);
    // Losing and regaining focus registers the editors again after resignClients() took them out.
    editor.setIsFocused(true);
    ASSERT_EQ(paragraph.front, editor.attributesEditorForKey(kTQParagraphAttributesEditorKey));
    // The replacement is a blocker that does not register itself, so null here shows that the old
    // editor resigned and nothing took its place.
    editor.setAttributeEditor(TQParagraphEditorImp::blockerEditor(), kTQParagraphAttributesEditorKey);
    EXPECT_EQ(paragraph.front, nullptr);
}

TEST_F(Managers, OnlyTheCharacterBlockerRegistersItself) {
    editor.setAttributeEditor(TQCharacterEditorImp::blockerEditor(), kTQCharacterAttributesEditorKey);
    editor.setAttributeEditor(TQParagraphEditorImp::blockerEditor(), kTQParagraphAttributesEditorKey);
    // Plants a client that does not belong there. Without it a null front at the end could just
    // mean that nothing happened; now focusing has to clear it.
    paragraph.front = &characterEditor();
    editor.setIsFocused(true);
    EXPECT_EQ(character.front, editor.attributesEditorForKey(kTQCharacterAttributesEditorKey));
    EXPECT_EQ(paragraph.front, nullptr);
}

TEST_F(Managers, AStatusAdjustmentTellsTheManagersAndTheInputLanguage) {
    click(1);
    // The click may have told the managers already; only the calls made by the adjustment should
    // count.
    log.clear();
    editor.triggerStatusAdjust();
    EXPECT_TRUE(log.contains(QStringLiteral("character selected")));
    EXPECT_TRUE(log.contains(QStringLiteral("character adjust")));
    EXPECT_TRUE(log.contains(QStringLiteral("paragraph adjust")));
    EXPECT_FALSE(language.languages.isEmpty());
}

// A text editor that edits a header: it names the header's height key and records the page
// editor's calls.
class HeaderTextEditor final : public TQTextEditor {
public:
    using TQTextEditor::TQTextEditor;
    // The page editor uses this key to tell a change of the edited header's height, which goes to
    // the override below, from other page attributes, which go to the text.
    QString hooterHeightKeyForEditor(TQAttributesEditor&) override { return kOddHeaderHeightOverride; }
    double hooterHeightOverrideValueForEditor(TQAttributesEditor&) override { return height; }
    void setHooterHeightOverrideValueAutoHeightForEditor(double h, bool autoHeight, TQAttributesEditor&) override {
        calls << QStringLiteral("height %1%2").arg(h).arg(autoHeight ? " auto" : "");
        // Kept so that the next query for the override answers with the new height, as a real
        // owner's would.
        height = h;
    }
    void checkAndAbortDangelingHooterEditor(TQAttributesEditor&) override { calls << QStringLiteral("check header"); }
    TQPageEditorImp& pageEditor() { return *attributesEditorOfKind<TQPageEditorImp>(kTQPageAttributesEditorKey); }

    double height = 20;
    QStringList calls;
};

// Effective page attributes that keep the dictionary they were made of.
struct RecordingLayoutServices final : TQLayoutServices {
    struct Attributes final : TQEffectivePageAttributes {
        // Copies the dictionary, so the checks see the attributes as they were when the page
        // attributes were made.
        explicit Attributes(const Dictionary& d) : dictionary(makeRef<Dictionary>(d)) {}
        ObjectRef spreadPartAttributesForPageType(int) const override { return nullptr; }
        Ref<Dictionary> dictionary;
    };
    Ref<const TQEffectiveSectionAttributes> makeEffectiveSectionAttributes(const Dictionary&) const override {
        return makeRef<TQEffectiveSectionAttributes>();
    }
    Ref<const TQEffectivePageAttributes> makeEffectivePageAttributes(const Dictionary& d) const override {
        return makeRef<Attributes>(d);
    }
    static const Dictionary& dictionaryOf(const Ref<const TQEffectivePageAttributes>& attributes) {
        // The cast is unchecked and holds just for attributes made by this class, so the hook must
        // be in place before the page editor makes them.
        return *static_cast<const Attributes&>(*attributes).dictionary;
    }
};

class PageEditor : public AttributeEditors {
protected:
    PageEditor() {
        // The header editor works on the same string as the fixture's own editor, so attributeAt()
        // sees what it changes. This runs in the constructor, before SetUp, and so relies only on
        // what the base classes construct.
        header.setStringModelProvider(string.get(), {.allowParagraphs = true, .pageAndSectionAttributes = true});
        header.startWorking();
        header.setSelectedRange({1, 0});
    }
    HeaderTextEditor header{&owner};
    RecordingLayoutServices services;
    ScopedHook<const TQLayoutServices*> installed{TQLayoutServices::servicesHook(), &services};
};

TEST_F(PageEditor, TheEditedHeadersHeightGoesToItsOverrideNotTheText) {
    header.pageEditor().setCurrentPageAttribute(kOddHeaderHeightOverride, TQFloat::floatWithNumber(30));
    // The whole list is compared: one call with a height of 30, no "auto" and no check for a
    // vanished header.
    EXPECT_EQ(header.calls, QStringList{QStringLiteral("height 30")});
    EXPECT_EQ(attributeAt(1, kOddHeaderHeightOverride), nullptr);
    // What is shown has to include the override: 30 is not in the text, so it can only have come
    // from the header editor.
    const Ref<const TQEffectivePageAttributes> shown = header.pageEditor().getCurrentPageAttributes();
    EXPECT_EQ(
        RecordingLayoutServices::dictionaryOf(shown).valueForKey<TQFloat>(kOddHeaderHeightOverride)->tqfloatValue(),
        30.0);
}

TEST_F(PageEditor, APageChangeMakesTheOwnerCheckForAVanishedHeader) {
    header.pageEditor().setCurrentPageAttribute(kDifferentFirstPageOverride, Number::withBool(false));
    // Turning off a different first page can take away the very header being edited, so the owner
    // is asked to look. The attribute itself goes to the text as usual.
    EXPECT_EQ(header.calls, QStringList{QStringLiteral("check header")});
    EXPECT_NE(attributeAt(1, kDifferentFirstPageOverride), nullptr);
}

TEST_F(AttributeEditors, APageStyleSavedFromTheSelectionTakesItsHeaderWithTheInsertionsAccepted) {
    auto page = makeRef<TQPageStyle>(QStringLiteral("Page"), ObjectRef(body), ObjectRef(characters));
    styleSet->addPageStyle(page);
    auto header = makeRef<AttributedString>(QStringLiteral("Head") + QChar(TQEndOfTextCharacter),
                                            Ref<const Dictionary>(makeRef<Dictionary>()));
    const auto author = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
    // Marks "He" as a tracked insertion, leaving "ad" as ordinary text, so the header holds both
    // kinds.
    header->addAttributeValueRange(kCharacterInsertionKey,
                                   makeRef<TQCharacterInsertionDeletion>(TQCharacterInsertion, false, author, 0.0),
                                   {0, 2});
    // Written straight into the string, without the page editor, and over its whole length, so the
    // caret finds the style and the header override together.
    string->skankyGetMutableAttributedString().addAttributesRange(
        Dictionary{{kPageStyleKey, page}, {kOddHeaderTextOverride, header}}, {0, string->length()});
    click(1);
    auto& pageEditor = *editor.attributesEditorOfKind<TQPageEditorImp>(kTQPageAttributesEditorKey);
    EXPECT_EQ(pageEditor.getSavePageStyleChangesStyleName(), QStringLiteral("Page"));
    pageEditor.savePageStyleChanges();
    const auto* saved = refCast<const AttributedString>(page->attributeForKey(kOddHeaderTextOverride)).get();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->string().startsWith(QStringLiteral("Head")));
    // Accepting an insertion keeps the letters and drops the mark: "Head" is complete in the
    // style, but no longer records who typed part of it.
    EXPECT_EQ(saved->attributesAtIndex(0)->rawObjectForKey(kCharacterInsertionKey), nullptr);
    EXPECT_EQ(attributeAt(1, kOddHeaderTextOverride), nullptr) << "the style is applied again, without overrides";
}

TEST_F(PageEditor, APageBlockerShowsTheDefaultPageStyle) {
    // A blocker has no text to read from, so it falls back on the default page style; the hooked
    // services let the test see the dictionary it passed on.
    const Ref<const TQEffectivePageAttributes> shown = TQPageEditorImp::blockerEditor()->getCurrentPageAttributes();
    const auto* style = RecordingLayoutServices::dictionaryOf(shown).valueForKey<TQPageStyle>(kPageStyleKey);
    ASSERT_NE(style, nullptr);
    // Compared by content, as the blocker need not hand out the same object.
    EXPECT_TRUE(style->isEqual(*TQPageStyle::defaultPageStyle()));
}

}  // namespace
}  // namespace kavrit::editing_test
