/*
 * Checks note styles from their enumerations and symbol attributes up to their archived XML. The
 * style tests get a fresh note style from footnotes(), built on the fixture's character and
 * paragraph styles, and then change, copy, encode or reload it. A change counts as a rendering
 * change when endModification reports it for the bracket opened by startModification. The archive
 * tests write the style to main.xml inside a one-element array, in places edit that text, and read
 * it back through arrayBuilder() and decoded().
 */
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/styles/TQStyleSet.h"

#include "base/xml/TQXMLNSArrayBuilder.h"
#include "model/styles/tests/ListStyleTestSupport.h"
#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kavrit {

using namespace liststyletest;

namespace {

// Wraps the entries in a shared dictionary. Callers that pass attributes(...).get() rely on the
// temporary Ref living until the end of the full expression, so that pointer must not be stored.
Ref<const Dictionary> attributes(std::initializer_list<Dictionary::Entry> entries) {
    return makeRef<Dictionary>(Dictionary(entries));
}

// Keeps the order of the table it is given, so comparing the result checks the order of the
// instances as well as their numbers.
std::vector<std::int32_t> values(const auto& instances) {
    std::vector<std::int32_t> out;
    for (const auto* instance : instances) out.push_back(instance->value());
    return out;
}

// gtest builds a new fixture object for each test, so a change one test makes to a style does not
// reach the next.
class NoteStyleTest : public ::testing::Test {
protected:
    // Services (and the test font kind) before the styles below are made, so their fonts are of that kind.
    const Services services_;

    // Kept as members because tests compare them by pointer as well as by value after a note style
    // has taken them in.
    Ref<TQCharacterStyle> noteText = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Note text"));
    Ref<TQParagraphStyle> noteParagraph = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Note paragraph"));

    // Makes a new note style on each call, holding the fixture's own two style objects and not
    // copies of them. RelatedStylesComeFromSymbolsAndText depends on that when it compares
    // pointers.
    Ref<TQNoteStyle> footnotes() {
        return TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(QStringLiteral("Footnotes"), noteText,
                                                                          noteParagraph);
    }
    // Gives null when the root is null, is no array, or does not hold exactly one element. Callers
    // therefore assert the result before using it.
    static Ref<TQNoteStyle> decoded(const ObjectRef& back) {
        const auto* array = dynamic_cast<const Array*>(back.get());
        return array && array->count() == 1 ? TQStyleCast<TQNoteStyle>(array->objectAtIndex(0)) : nullptr;
    }
    // The root object of these archives is an array of styles, so the note style builder serves as
    // its element builder.
    static Ref<TQXMLObjectBuilding> arrayBuilder() {
        return TQXMLNSArrayBuilder::builderWithElementBuilder(TQNoteStyle::xmlBuilder());
    }
};

}  // namespace

// ---- Note enumerations and symbol attributes ---------------------------------------------------

TEST(NoteEnums, TablesWordsAndNamedValues) {
    // The table is not in numeric order: 3 stands before 2. Code that used a position in the table
    // as the value would mix up the last two.
    EXPECT_EQ(values(TQNoteIndexingType::allInstances()), (std::vector<std::int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(TQNoteIndexingType::noteIndexingTypeWithValue(3)->tqxmlValue(),
              QStringLiteral("restart-every-page-range"));
    EXPECT_EQ(TQNoteIndexingType::restartAtEverySection()->tqxmlValue(), QStringLiteral("restart-every-section"));
    // The word in the file is independent of the accessor's name: endOfText is written as
    // end-of-document, and further down greekNonStandard as greek-academy.
    EXPECT_EQ(TQNotePosition::endOfText()->tqxmlValue(), QStringLiteral("end-of-document"));
    EXPECT_EQ(TQNoteSeperatorPlacement::center()->value(), 3);
    EXPECT_EQ(TQNoteSymbolType::greekNonStandard()->tqxmlValue(), QStringLiteral("greek-academy"));
    EXPECT_EQ(TQNoteSymbolFormat::dashAfter()->tqxmlValue(), QStringLiteral("add-dash"));
    EXPECT_EQ(TQNoteSymbolSuffix::noteSymbolSuffixWithValue(2)->tqxmlValue(), QStringLiteral("space"));
    // A word that is in no table is not an error. Each type answers with one of its own instances,
    // and most can be compared by pointer here because the instances are shared.
    const std::optional<QString> unknown = QStringLiteral("sideways");
    EXPECT_EQ(TQNoteIndexingType::instanceWithXMLValue(unknown), TQNoteIndexingType::serial());
    EXPECT_EQ(TQNotePosition::instanceWithXMLValue(unknown), TQNotePosition::bottomOfPage());
    // An unknown word gives 0, while a style read with no splitting element at all gets 2, as
    // MissingChildrenTakeTheirFallbacks shows. The two fallbacks must be kept apart.
    EXPECT_EQ(TQNoteSplittingPermission::instanceWithXMLValue(unknown)->value(), 0);
    EXPECT_EQ(TQNoteSymbolType::instanceWithXMLValue(unknown), TQNoteSymbolType::arabic());
    EXPECT_EQ(TQNoteSymbolFormat::instanceWithXMLValue(unknown), TQNoteSymbolFormat::none());
}

TEST_F(NoteStyleTest, SymbolAttributesEqualityAndXML) {
    const auto a = TQNoteSymbolAttributes::make(attributes({{kCharacterStyleKey, noteText}}).get(),
                                                TQNoteSymbolType::romanSmall(), TQNoteSymbolFormat::dotAfter());
    EXPECT_TRUE(a->isEqual(*TQNoteSymbolAttributes::withNoteSymbolAttributes(*a)));
    // Only the symbol format differs here, so this shows that the format takes part in equality.
    EXPECT_FALSE(a->isEqual(*TQNoteSymbolAttributes::make(a->characterAttributes().get(),
                                                          TQNoteSymbolType::romanSmall(), TQNoteSymbolFormat::none())));
    // The twin's character style is a copy with a new ID and the same contents. The last argument
    // of isDeeplyEqual decides whether that ID counts: with false the two differ, with true they
    // match.
    const auto twin = TQNoteSymbolAttributes::make(attributes({{kCharacterStyleKey, noteText->copyStyle(true)}}).get(),
                                                   TQNoteSymbolType::romanSmall(), TQNoteSymbolFormat::dotAfter());
    EXPECT_FALSE(a->isDeeplyEqual(*twin, false));
    EXPECT_TRUE(a->isDeeplyEqual(*twin, true));

    // The attributes hold a variation value, which is written in place. A character style would
    // instead be written as a reference into a pool, as in the archive tests below.
    const auto plain = TQNoteSymbolAttributes::make(
        attributes(
            {{kCharacterStyleVariationKey, ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(1))}})
            .get(),
        TQNoteSymbolType::hebrew(), TQNoteSymbolFormat::squareBrackets());
    testxml::BufferEncoder encoder;
    const QByteArray xml = encoder.encode(*plain, QStringLiteral("s"));
    // Pins the element names, their order and their spelling, since the reader finds each child by
    // its exact name.
    EXPECT_EQ(xml, QByteArray("<s><note-symbol-type value='hebrew'/><note-symbol-fromat value='wrap-square-braces'/>"
                              "<note-symbol-char-attributes><character-style-variation value='b'/>"
                              "</note-symbol-char-attributes></s>"));
    const auto back = testxml::readAs<TQNoteSymbolAttributes>(TQNoteSymbolAttributes::xmlBuilder(), xml);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*plain));

    // Changes one element name in otherwise good XML. The reader passes over the name it does not
    // know and still reads the symbol type.
    QByteArray misspelt = xml;
    misspelt.replace("note-symbol-fromat", "note-symbol-format");
    const auto lost = testxml::readAs<TQNoteSymbolAttributes>(TQNoteSymbolAttributes::xmlBuilder(), misspelt);
    ASSERT_TRUE(lost);
    // A format that is not found stays null and does not turn into none(), so code that uses
    // freshly read attributes has to allow for null.
    EXPECT_EQ(lost->symbolFormat(), nullptr);
    EXPECT_EQ(lost->symbolType(), TQNoteSymbolType::hebrew());
}

// ---- The note style ----------------------------------------------------------------------------

TEST_F(NoteStyleTest, DefaultNoteStyle) {
    const auto s = footnotes();
    EXPECT_TRUE(s->styleID().startsWith(QStringLiteral("TQNS-")));
    // The symbol in the running text starts with no character attributes of its own, whereas the
    // symbol at the note takes the note text's character style, as checked below.
    EXPECT_EQ(s->referenceSymbolAttributes()->characterAttributes(), nullptr);
    EXPECT_EQ(s->referenceSymbolAttributes()->symbolType(), TQNoteSymbolType::arabic());
    EXPECT_EQ(s->referenceSymbolAttributes()->symbolFormat(), TQNoteSymbolFormat::none());
    EXPECT_TRUE(s->noteSymbolAttributes()->isEqual(*TQNoteSymbolAttributes::make(
        attributes({{kCharacterStyleKey, noteText}}).get(), TQNoteSymbolType::arabic(), TQNoteSymbolFormat::none())));
    // Value 1 is also what a file yields when it has no suffix element but a tab flag of yes.
    EXPECT_EQ(s->noteSymbolSuffix()->value(), 1);
    // Compares the whole dictionary, so an extra key would fail the test as surely as a missing
    // one.
    EXPECT_TRUE(s->noteTextAttributes()->isEqual(
        *attributes({{kCharacterStyleKey, noteText}, {xml_paragraph_style, noteParagraph}})));
    EXPECT_EQ(s->notePosition(), TQNotePosition::bottomOfPage());
    // Value 2 is written as 'anywhere'; MissingChildrenTakeTheirFallbacks relies on this default
    // when it replaces that word.
    EXPECT_EQ(s->noteSplittingPermission()->value(), 2);
    EXPECT_EQ(s->indexingType(), TQNoteIndexingType::restartAtEveryPage());
    EXPECT_EQ(s->maySeparate(), TQBool::no());
    EXPECT_EQ(s->spaceAboveSeperator()->number(), 14);
    EXPECT_EQ(s->spaceBelowSeperator()->number(), 10);
    EXPECT_EQ(s->seperatorPlacment(), TQNoteSeperatorPlacement::left());
    EXPECT_EQ(s->seperatorLineType()->value(), 1);
    EXPECT_TRUE(s->seperatorColor()->isEqual(*TQColorValue::blackColor()));
    EXPECT_EQ(s->seperatorLineWidth()->number(), 1);
    EXPECT_EQ(s->seperatorCoverage()->number(), 30);
}

// Setters compare by value and not by pointer. The calls in the first bracket that pass new
// objects pass equal contents, so the bracket reports nothing.
TEST_F(NoteStyleTest, SettersMarkRenderingOnlyForNewValues) {
    const auto s = footnotes();
    s->startModification();
    s->setSeperatorColor(TQColorValue::withWhiteAlpha(0, 1));  // black again, in another form
    s->setSpaceAboveSeperator(TQFloat::floatWithNumber(14));
    s->setMaySeparate(TQBool::no());
    s->setNoteSymbolAttributes(TQNoteSymbolAttributes::withNoteSymbolAttributes(*s->noteSymbolAttributes()));
    s->setNoteTextAttributes(makeRef<Dictionary>(*s->noteTextAttributes()));
    // The name and the ID really do change here, yet neither affects how notes are drawn, so the
    // bracket still ends with false.
    s->setName(QStringLiteral("Endnotes"));
    s->setStyleID(TQNoteStyle::generateUniqueStyleID());
    EXPECT_FALSE(s->endModification());

    // One value that truly differs is enough to make the bracket report a change.
    s->startModification();
    s->setSeperatorColor(TQColorValue::withRGBA(1, 0, 0));
    EXPECT_TRUE(s->endModification());

    // A change outside a bracket is not reported by the next one.
    s->setNotePosition(TQNotePosition::endOfText());
    s->startModification();
    EXPECT_FALSE(s->endModification());
    // The value set outside the bracket is kept; only the report of it is missing.
    EXPECT_EQ(s->notePosition(), TQNotePosition::endOfText());
}

TEST_F(NoteStyleTest, OverridesCallOnlyTheirSetters) {
    const auto s = footnotes();
    // Copied without a new ID, so that the full comparison further down, which also looks at IDs,
    // can succeed.
    const auto before = refCast<TQNoteStyle>(s->copyStyle(false));
    s->startModification();
    // The deprecated tab key is in the dictionary but alters no field. The true result comes from
    // the separate flag, and once that flag is put back the style equals its earlier copy in full.
    s->applyOverridesFromDictionary(Dictionary{{kMaySeparateOverride, ObjectRef(TQBool::yes())},
                                               {kNoteSymbolTabOverride_deprecated, ObjectRef(TQBool::no())}});
    EXPECT_TRUE(s->endModification());
    EXPECT_EQ(s->maySeparate(), TQBool::yes());
    s->setMaySeparate(TQBool::no());
    EXPECT_TRUE(s->isEqualToStyle(*before, TQStyleComparison{}));

    // One entry for each setter to be reached. The spacings come both as TQFloat and as a boxed
    // double, and both forms are accepted.
    const Dictionary all{
        {kNoteSymbolSuffixOverride, ObjectRef(TQNoteSymbolSuffix::noteSymbolSuffixWithValue(2))},
        {kNotePositionOverride, ObjectRef(TQNotePosition::afterText())},
        {kNoteSplittingPermission, ObjectRef(TQNoteSplittingPermission::noteSplittingPermissionWithValue(1))},
        {kIndexingTypeOverride, ObjectRef(TQNoteIndexingType::serial())},
        {kSpaceAboveSeperatorOverride, TQFloat::floatWithNumber(3)},
        {kSpaceBelowSeperatorOverride, boxDouble(4)},
        {kSeperatorPlacmentOverride, ObjectRef(TQNoteSeperatorPlacement::center())},
        {kSeperatorLineTypeOverride, ObjectRef(TQStrokeType::strokeTypeWithValue(2))},
        {kSeperatorColorOverride, TQColorValue::withRGBA(0, 0, 1)},
        {kSeperatorLineWidthOverride, TQFloat::floatWithNumber(0.5)},
        {kSeperatorCoverageOverride, TQFloat::floatWithNumber(100)},
        {kNoteTextAttributesOverride, attributes({{kCharacterStyleKey, noteParagraph}})},
        {kNoteReferenceSymbolAttributesOverride,
         TQNoteSymbolAttributes::make(nullptr, TQNoteSymbolType::asterisk(), TQNoteSymbolFormat::none())},
        {kNoteSymbolAttributesOverride, ObjectRef(TQBool::yes())},  // of the wrong kind: ignored
    };
    s->applyOverridesFromDictionary(all);
    // The values checked from here on differ from the defaults, for example 2 against 1 here and
    // 100 against 30 for the coverage, so an override that was dropped would show.
    EXPECT_EQ(s->noteSymbolSuffix()->value(), 2);
    EXPECT_EQ(s->notePosition(), TQNotePosition::afterText());
    EXPECT_EQ(s->noteSplittingPermission()->value(), 1);
    EXPECT_EQ(s->indexingType(), TQNoteIndexingType::serial());
    EXPECT_EQ(s->spaceAboveSeperator()->number(), 3);
    EXPECT_EQ(s->spaceBelowSeperator()->number(), 4);
    EXPECT_EQ(s->seperatorPlacment(), TQNoteSeperatorPlacement::center());
    EXPECT_EQ(s->seperatorLineType()->value(), 2);
    EXPECT_EQ(s->seperatorCoverage()->number(), 100);
    EXPECT_EQ(s->seperatorLineWidth()->number(), 0.5);
    EXPECT_EQ(s->referenceSymbolAttributes()->symbolType(), TQNoteSymbolType::asterisk());
    // The yes given for the note symbol attributes is no symbol attributes object, so the earlier
    // ones stay.
    EXPECT_TRUE(s->noteSymbolAttributes()->isEqual(*before->noteSymbolAttributes()));
    // The override replaces the whole dictionary and does not merge with it: there were two
    // entries before and there is one now.
    EXPECT_EQ(s->noteTextAttributes()->count(), 1u);
}

TEST_F(NoteStyleTest, DeepEqualityIgnoresIDsInsideTheNoteText) {
    const auto a = footnotes();
    // Same name and same contents, but the note style and both styles inside it have IDs of their
    // own.
    const auto b = TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Footnotes"), refCast<TQCharacterStyle>(noteText->copyStyle(true)),
        refCast<TQParagraphStyle>(noteParagraph->copyStyle(true)));
    EXPECT_FALSE(a->isDeeplyEqual(*b, false));
    EXPECT_TRUE(a->isDeeplyEqual(*b, true));
    // ignoreID leaves out only the ID of the note style itself. The embedded styles are still
    // compared with theirs, so the result is false where the deep comparison above gives true.
    EXPECT_FALSE(a->isEqualToStyle(*b, {.ignoreID = true}));
    // Ignoring IDs does not extend to names: a different name alone makes the styles unequal.
    b->setName(QStringLiteral("Other"));
    EXPECT_FALSE(a->isDeeplyEqual(*b, true));

    // The copy gets a new ID of its own, but its embedded styles still match, so leaving out the
    // outer ID is enough for equality.
    const auto copy = refCast<TQNoteStyle>(a->copyStyle(true));
    EXPECT_TRUE(a->isEqualToStyle(*copy, {.ignoreID = true}));
    EXPECT_FALSE(copy->applyStyle(*copy));
    copy->startModification();
    // The ID is the one thing that differs, and applying the style takes it over. That counts as a
    // change for applyStyle but not for rendering, hence true here and false from endModification.
    EXPECT_TRUE(copy->applyStyle(*a));
    EXPECT_FALSE(copy->endModification());
    EXPECT_EQ(copy->styleID(), a->styleID());
}

TEST_F(NoteStyleTest, RelatedStylesComeFromSymbolsAndText) {
    const auto s = footnotes();
    // Gives the reference symbol a different character style from the note symbol, so that the
    // order in which the two are collected can be seen.
    s->setReferenceSymbolAttributes(TQNoteSymbolAttributes::make(
        attributes({{kCharacterStyleKey, TQCharacterStyle::defaultCharacterStyle()}}).get(), TQNoteSymbolType::arabic(),
        TQNoteSymbolFormat::none()));
    TQStyleSet set(QStringLiteral("Related"));
    s->addRelatedStylesToStyleSet(set);
    // The note style adds itself to the set along with the styles it uses.
    ASSERT_EQ(set.noteStyles().size(), 1u);
    // A lower bound, because the test fixes only the first two places: the reference symbol's
    // style, then the note symbol's.
    ASSERT_GE(set.characterStyles().size(), 2u);
    EXPECT_EQ(set.characterStyles()[0].get(), TQCharacterStyle::defaultCharacterStyle().get());
    EXPECT_EQ(set.characterStyles()[1].get(), noteText.get());
    ASSERT_EQ(set.paragraphStyles().size(), 1u);
    EXPECT_EQ(set.paragraphStyles()[0].get(), noteParagraph.get());
}

// ---- Archive form ------------------------------------------------------------------------------

TEST_F(NoteStyleTest, PooledFormRoundTripsWithTheTabFlag) {
    const auto s = footnotes();
    // Moves the suffix off its default. The tab flag is written as yes next to it, and reading
    // back must still give 2, so the suffix element wins over the flag.
    s->setNoteSymbolSuffix(TQNoteSymbolSuffix::noteSymbolSuffixWithValue(2));
    const QByteArray xml = mainXML(*styleArray({s}));
    // The elements in the order they must appear. An entry without a closing bracket leaves room
    // for an attribute whose value is not checked here.
    const char* order[] = {"<name>",
                           "<unique-id>",
                           "<reference-symbol-attributes>",
                           "<note-symbol-attributes>",
                           "<note-symbol-suffix value='space'/>",
                           "<note-symbol-tab value='yes'/>",
                           "<note-text-attributes>",
                           "<note-position",
                           "<note-splitting-permission",
                           "<indexing-type",
                           "<may-separate",
                           "<space-above-separator",
                           "<space-below-separator",
                           "<separator-placment",
                           "<separator-line-type",
                           "<separator-color",
                           "<separator-weight",
                           "<separator-coverage"};
    // Each search starts where the last tag was found, so a tag that comes too early is missed and
    // indexOf gives -1. The check compares with at - 1 and so fails even at the start: with at 0,
    // -1 is not greater than -1.
    qsizetype at = 0;
    for (const char* tag : order) {
        const qsizetype next = xml.indexOf(tag, at);
        EXPECT_GT(next, at - 1) << tag << "\n" << xml.constData();
        // After a miss the position stays put, so one missing tag does not make the later ones
        // fail too.
        if (next >= 0) at = next;
    }
    // Embedded styles are written as references into their pools, cs-0 and ps-0, and not in place.
    EXPECT_TRUE(xml.contains(
        "<note-text-attributes><character-style>cs-0</character-style><paragraph-style>ps-0</paragraph-style>"))
        << xml.constData();

    const auto back = decoded(roundTrip(*styleArray({s}), arrayBuilder()));
    ASSERT_TRUE(back);
    // The deep comparison leaves IDs out, so the style's own ID is checked separately on the next
    // line.
    EXPECT_TRUE(back->isDeeplyEqual(*s, true));
    EXPECT_EQ(back->styleID(), s->styleID());
    EXPECT_EQ(back->noteSymbolSuffix()->value(), 2);
}

TEST_F(NoteStyleTest, MissingChildrenTakeTheirFallbacks) {
    const auto s = footnotes();
    const QByteArray xml = mainXML(*styleArray({s}));
    // Drops a self-closed element.
    const auto without = [](const QByteArray& text, const QByteArray& element) {
        // The pattern needs a space after the name and cannot run past the first closing bracket.
        // It removes <note-symbol-tab value='yes'/> but leaves an element that has children alone.
        QString out = QString::fromUtf8(text);
        out.remove(QRegularExpression(QStringLiteral("<%1 [^>]*/>").arg(QString::fromLatin1(element))));
        return out.toUtf8();
    };
    // The elements to drop, the word to put in the tab flag, and the suffix and splitting values
    // expected after reading.
    struct Case {
        QByteArrayList removed;
        QByteArray tab;
        std::int32_t suffix, splitting;
    };
    // With the suffix gone the tab flag decides: no gives 0 and yes gives 1. With both gone the
    // result is 0. Splitting is 2 only where its element is dropped; elsewhere the 1 from the file
    // is read.
    const Case cases[] = {
        {{"note-symbol-suffix", "note-splitting-permission"}, "no", 0, 2},
        {{"note-symbol-suffix"}, "yes", 1, 1},
        {{"note-symbol-suffix", "note-symbol-tab"}, "", 0, 1},
    };
    for (const Case& c : cases) {
        QByteArray text = xml;
        // The default and the fallback are both 2, so the file is first changed to hold 1.
        // Otherwise a value that was read could not be told from one that was filled in.
        text.replace("<note-splitting-permission value='anywhere'/>",
                     "<note-splitting-permission value='between-paragraphs'/>");
        text.replace("<note-symbol-tab value='yes'/>", "<note-symbol-tab value='" + c.tab + "'/>");
        for (const QByteArray& element : c.removed) text = without(text, element);
        auto wrapper = FileWrapper::directoryWithFileWrappers();
        wrapper->addRegularFileWithContents(text, QStringLiteral("main.xml"));
        const auto back =
            decoded(TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<ModelUnarchiver>(
                wrapper, arrayBuilder(), nullptr));
        ASSERT_TRUE(back) << text.constData();
        EXPECT_EQ(back->noteSymbolSuffix()->value(), c.suffix) << text.constData();
        EXPECT_EQ(back->noteSplittingPermission()->value(), c.splitting) << text.constData();
    }

    // A bare element gives every field a value.
    QByteArray bare = xml;
    // The trailing space keeps the search from stopping at a longer tag name that begins the same
    // way.
    const qsizetype from = bare.indexOf("<note-style ");
    // sizeof counts the closing null of the literal, 14 for 13 characters, so one is taken off to
    // land just behind the end tag.
    const qsizetype to = bare.indexOf("</note-style>") + int(sizeof("</note-style>")) - 1;
    // The new element keeps the reference ns-0, so the array that points to it still finds its
    // style.
    bare.replace(from, to - from, "<note-style ref='ns-0'><name>Bare</name></note-style>");
    auto wrapper = FileWrapper::directoryWithFileWrappers();
    wrapper->addRegularFileWithContents(bare, QStringLiteral("main.xml"));
    const auto back =
        decoded(TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<ModelUnarchiver>(
            wrapper, arrayBuilder(), nullptr));
    ASSERT_TRUE(back) << bare.constData();
    EXPECT_EQ(back->name(), QStringLiteral("Bare"));
    EXPECT_EQ(back->notePosition(), TQNotePosition::bottomOfPage());
    // Zero and not the 14 of a newly made style: the fallbacks for reading are separate from the
    // defaults for new styles.
    EXPECT_EQ(back->spaceAboveSeperator()->number(), 0);
    EXPECT_TRUE(back->seperatorColor()->isEqual(*TQColorValue::blackColor()));
    EXPECT_EQ(back->referenceSymbolAttributes()->symbolType(), TQNoteSymbolType::arabic());
    // Missing text attributes read as an empty dictionary, not as null.
    EXPECT_TRUE(back->noteTextAttributes()->isEmpty());
    EXPECT_EQ(back->noteSplittingPermission()->value(), 2);
}

TEST_F(NoteStyleTest, ReloadingResolvesEmbeddedStylesInTheEnvironment) {
    const auto s = footnotes();
    // Copied with its ID kept, so it stands for the same style as the other document holds it.
    const auto textThere = refCast<TQCharacterStyle>(noteText->copyStyle(false));
    auto set = makeRef<TQStyleSet>(QStringLiteral("Other document"));
    set->addCharacterStyle(textThere);
    const auto environment = makeRef<TQDocumentStyleEnvironment>(set);

    s->startModification();
    s->reloadInternalsWithEnvironment(*environment);
    // Exchanging embedded styles for their counterparts in the environment is not reported as a
    // rendering change.
    EXPECT_FALSE(s->endModification());
    // Compared by pointer: the note style must now hold the environment's object and not merely an
    // equal one. The note symbol's attributes are resolved in the same way.
    EXPECT_EQ(s->noteTextAttributes()->rawObjectForKey(kCharacterStyleKey), textThere.get());
    EXPECT_EQ(s->noteSymbolAttributes()->characterAttributes()->rawObjectForKey(kCharacterStyleKey), textThere.get());
    // The paragraph stand-in is not in the set: it stays a private style of the environment.
    const auto* paragraph = s->noteTextAttributes()->rawObjectForKey(xml_paragraph_style);
    ASSERT_NE(paragraph, nullptr);
    // A different object, yet equal to the fixture's paragraph style even with IDs compared.
    EXPECT_NE(paragraph, noteParagraph.get());
    EXPECT_TRUE(paragraph->isDeeplyEqual(*noteParagraph, false));
    EXPECT_EQ(s->notePosition(), TQNotePosition::bottomOfPage());
}

}  // namespace kavrit
