// The autotitle inline (its run, prefix and postfix, titles, changed copies) and the archive form of
// autotitles, formats, flows and setups.

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/tests/ContentTestSupport.h"
#include "model/styles/tests/PlainTextCoder.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kavrit {

namespace {

using namespace contenttest;
using Element = TQAutotitleFormatElement;

// Titles end with this character, so a title of one letter has length 2, and loops over a title's
// attributes have to count it.
const QString kEOT = QString(QChar(TQEndOfTextCharacter));

// Stands in for any attribute value, even for a character style, where only carrying it along
// matters. Two boxes of the same text are equal but not the same object, so tests compare them
// with isEqual unless they kept the reference.
ObjectRef box(const char* text) { return String::with(QString::fromUtf8(text)); }

// Lets a test write attributes in place. The result is a temporary in most calls and lives until
// the end of the full expression.
Ref<const Dictionary> attrs(std::initializer_list<Dictionary::Entry> entries) {
    return makeRef<Dictionary>(Dictionary(entries));
}

// A title of flow 0 on level 1, without target name or given identifiers. Tests pass a short
// length to keep the expected strings readable.
Ref<const TQAutotitle> autotitle(std::uint64_t length = TQAutotitle::defaultModelStringLength,
                                 const QString& title = QStringLiteral("Intro")) {
    return TQAutotitle::autotitleWithFlowSpec({1, 0}, *AttributedString::make(title + kEOT), QString(), 0, QString(),
                                              length);
}

TEST(Autotitle, TheRunIsItsLengthOfPlaceholdersCarryingOneObject) {
    const auto a = autotitle();
    // The surroundings carry one attribute the run should take over and one that belongs to
    // another inline.
    const auto run = a->modelString(*attrs({{kCharacterStyleVariationKey, box("v")}, {kInlineBookmarkKey, box("b")}}));
    EXPECT_EQ(run->string(), QString(200, QChar(TQAutotitleCharacter)));
    Range range;
    // The run carries the autotitle itself, compared by address, and the effective range shows
    // that one attribute run covers all 200 placeholders.
    EXPECT_EQ(run->attributeAtIndex(kInlineAutotitleKey, 0, &range).get(), a.get());
    EXPECT_EQ(range.length, 200u);
    EXPECT_FALSE(run->attributeAtIndex(kInlineBookmarkKey, 0)) << "never another inline's object";
    EXPECT_TRUE(run->attributeAtIndex(kCharacterStyleVariationKey, 0));
}

TEST(Autotitle, PrefixesByTypeAndPrecedingCharacter) {
    struct Case {
        std::int32_t type;
        // The character before the insertion point; 0 does not count as a break, so type 1 still
        // adds its paragraph end.
        char16_t preceding;
        QString prefix;
    };
    // A prefix is added only when the preceding character does not do its work already. For type 3
    // a form feed or a page style break is enough, but a paragraph end is not. It does not hold
    // the other way round: type 5 after a form feed still adds the page style break. Types 0 and 6
    // add nothing.
    const Case cases[] = {
        {0, u'a', QString()},
        {1, u'\r', QString()},
        {1, u'a', QStringLiteral("\r")},
        {1, 0, QStringLiteral("\r")},
        {2, u'a', QString(QChar(TQColumnBreakCharacter))},
        {2, TQColumnBreakCharacter, QString()},
        {3, TQPageStyleBreakCharacter, QString()},
        {3, u'\f', QString()},
        {3, u'\r', QStringLiteral("\f")},
        {4, u'a', QString(QChar(TQSectionBreakCharacter))},
        {5, u'\f', QString(QChar(TQPageStyleBreakCharacter))},
        {5, TQPageStyleBreakCharacter, QString()},
        {6, u'a', QString()},
    };
    const auto a = autotitle(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Cast to int so that the trace shows the character's number; most of these characters
        // cannot be printed.
        SCOPED_TRACE(static_cast<int>(c.preceding));
        Range range;
        // The argument true asks for the closing paragraph end, and the range receives the place
        // of the run in the result.
        const auto s = a->modelStringWithPrefix(*attrs({}), nullptr, c.type, c.preceding, true, &range);
        EXPECT_EQ(s->string(), c.prefix + QString(4, QChar(TQAutotitleCharacter)) + QStringLiteral("\r"));
        // The range leaves out prefix and postfix. It starts at 0 or 1, depending on whether a
        // prefix was added, and covers the four placeholders.
        EXPECT_EQ(range.location, static_cast<std::uint64_t>(c.prefix.size()));
        EXPECT_EQ(range.length, 4u);
    }
}

TEST(Autotitle, TrackedChangesAndCommentsAroundCoverPrefixRunAndPostfix) {
    // A tracked insertion, a comment and a marker: attributes that belong to the stretch of text
    // and not to the title, so they must have no gap at the added breaks.
    const auto surroundings = attrs({{kCharacterInsertionKey, box("inserted")},
                                     {kAnnotationsKey, box("comment")},
                                     {kMarkerKey, ObjectRef(TQMarkerType::markerTypeWithValue(2))}});
    // Type 1 after an ordinary character adds a paragraph end in front, so all three parts are
    // present.
    const auto s = autotitle(3)->modelStringWithPrefix(*surroundings, TQMarkerType::markerTypeWithValue(2), 1, u'x',
                                                       true, nullptr);
    // One prefix character, three placeholders and the closing paragraph end.
    ASSERT_EQ(s->length(), 5u);
    for (std::uint64_t i = 0; i < s->length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(s->attributeAtIndex(kCharacterInsertionKey, i)->isEqual(*box("inserted")));
        EXPECT_TRUE(s->attributeAtIndex(kAnnotationsKey, i));
        EXPECT_TRUE(s->attributeAtIndex(kMarkerKey, i));
    }
}

TEST(Autotitle, TheRunIsStyledLikeATitleWithACharacterStyle) {
    const auto style = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Heading"));
    // The style covers the whole title, its end character included.
    const auto title = AttributedString::make(QStringLiteral("T") + kEOT, attrs({{kCharacterStyleKey, style}}));
    const auto a = TQAutotitle::autotitleWithFlowSpec({0, 0}, *title, QString(), 0, QString(), 2);
    // The title's own style wins over the surrounding one, while the comment of the surroundings
    // is still taken over.
    const auto run = a->modelString(*attrs({{kCharacterStyleKey, box("body")}, {kAnnotationsKey, box("c")}}));
    EXPECT_EQ(run->attributeAtIndex(kCharacterStyleKey, 0).get(), style.get());
    EXPECT_TRUE(run->attributeAtIndex(kAnnotationsKey, 0));
}

TEST(Autotitle, CompiledTitles) {
    // Kept in a variable so that the check below can ask for the very same object.
    const auto language = box("de");
    const auto surroundings = attrs({{kCharacterStyleKey, box("body")}, {kTextLanguageKey, language}});
    // Without an initial string the title is "untitled", and without a format its attributes come
    // from the surroundings.
    const auto untitled =
        TQAutotitle::compileAttributedTitleWithOptionalInitialString(std::nullopt, nullptr, *surroundings);
    EXPECT_EQ(untitled->string(), QStringLiteral("untitled") + kEOT);
    EXPECT_TRUE(untitled->attributeAtIndex(kCharacterStyleKey, 0)->isEqual(*box("body")));
    EXPECT_EQ(untitled->attributeAtIndex(kTextLanguageKey, 0).get(), language.get());
    // A string that already ends with the end character does not get a second one.
    EXPECT_EQ(
        TQAutotitle::compileAttributedTitleWithOptionalInitialString(QStringLiteral("A") + kEOT, nullptr, *surroundings)
            ->string(),
        QStringLiteral("A") + kEOT);

    // The title element's style wins over the surroundings; the paragraph style's associated
    // character style comes next.
    const auto heading = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Heading"));
    const auto styledTitle = Element::titleElement()->autotitleFormatElementByChangingCharacterAttributes(
        attrs({{kCharacterStyleKey, heading}}).get());
    const auto format = TQAutotitleFormat::autotitleFormatWithElements({styledTitle}, nullptr);
    // Three places can give the style, asked in this order: the title element, the character style
    // associated with the format's paragraph style, and the surroundings. Here the first one
    // answers.
    EXPECT_EQ(TQAutotitle::titleAttributesWithFormat(format.get(), *surroundings)->rawObjectForKey(kCharacterStyleKey),
              heading.get());
    const auto paragraph = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Chapter"));
    // The associated style is stored inside an optional, so the code reading it has to unwrap it
    // to get at the style.
    paragraph->setAttributeForKey(TQOptional::optionalWithObjectOrNil(heading), xml_x_associated_character_style);
    // This title element has no style of its own, so the one associated with the paragraph style
    // is found next, still ahead of the surrounding "body".
    const auto byParagraph = TQAutotitleFormat::autotitleFormatWithElements(
        {Element::titleElement()}, attrs({{xml_paragraph_style, ObjectRef(paragraph)}}).get());
    EXPECT_EQ(
        TQAutotitle::titleAttributesWithFormat(byParagraph.get(), *surroundings)->rawObjectForKey(kCharacterStyleKey),
        heading.get());
}

TEST(Autotitle, MovingToAnotherFlowKeepsOnlyTheVariationsOfTheTitle) {
    // Three characters with the end character, all in the old style.
    auto title = AttributedString::make(QStringLiteral("ab") + kEOT, attrs({{kCharacterStyleKey, box("old")}}));
    // The range is location and length: {1, 1} covers only the "b", while {0, 3} below covers the
    // whole title.
    title->addAttributeValueRange(kCharacterStyleVariationKey, box("bold"), {1, 1});
    title->addAttributeValueRange(kTextLanguageKey, box("fr"), {0, 3});
    const auto a = TQAutotitle::autotitleWithFlowSpec({0, 0}, *title, QStringLiteral("t"), 7, QStringLiteral("u-1"), 9);
    // The new surroundings bring a style and a variation of their own, which shows what is
    // replaced and what is not spread over the title.
    const auto moved = a->autotitleByReplacingSpec(
        {2, 1}, *attrs({{kCharacterStyleKey, box("new")}, {kCharacterStyleVariationKey, box("italic")}}), nullptr, 12);
    EXPECT_EQ(moved->streamSpec().level, 2);
    EXPECT_EQ(moved->streamSpec().index, 1);
    EXPECT_EQ(moved->modelStringLength(), 12u);
    // The moved copy is still the same title to anything that refers to it: both identifiers and
    // the target name go along, and only spec, length and attributes change.
    EXPECT_EQ(moved->identification(), 7u);
    EXPECT_EQ(moved->uniqueIdentification(), QStringLiteral("u-1"));
    EXPECT_EQ(moved->xRefTargetID(), QStringLiteral("t"));
    const auto& t = *moved->attributedTitle();
    for (std::uint64_t i = 0; i < 3; ++i) {
        // The new style replaces the old one on all three characters. The language goes, as the
        // new surroundings have none.
        EXPECT_TRUE(t.attributeAtIndex(kCharacterStyleKey, i)->isEqual(*box("new")));
        EXPECT_FALSE(t.attributeAtIndex(kTextLanguageKey, i));
        // Only the "b" has a variation, as before; the surrounding italic must not reach the
        // characters that had none.
        EXPECT_EQ(bool(t.attributeAtIndex(kCharacterStyleVariationKey, i)), i == 1);
    }
}

TEST(Autotitle, ChangedCopiesAndDeepEquality) {
    const auto a = TQAutotitle::autotitleWithFlowSpec({1, 0}, *AttributedString::make(QStringLiteral("T") + kEOT));
    // Both identifiers are made up when the caller gives none.
    EXPECT_EQ(a->uniqueIdentification().size(), 36);
    EXPECT_NE(a->identification(), 0u);
    // Differs from the first only in what deep equality is meant to overlook: an empty target name
    // instead of none, the identifiers and the length of the run.
    const auto b = TQAutotitle::autotitleWithFlowSpec({1, 0}, *AttributedString::make(QStringLiteral("T") + kEOT),
                                                      QStringLiteral(""), 0, QString(), 4);
    EXPECT_TRUE(a->isDeeplyEqual(*b, false)) << "none and an empty target name, other ids and lengths";
    EXPECT_NE(a->identification(), b->identification());
    // A target name with text in it does count for equality, yet the changed copy keeps both
    // identifiers.
    const auto named = a->autotitleByReplacingXRefTargetID(QStringLiteral("fig"));
    EXPECT_FALSE(named->isDeeplyEqual(*a, false));
    EXPECT_EQ(named->identification(), a->identification());
    EXPECT_EQ(named->uniqueIdentification(), a->uniqueIdentification());
    EXPECT_EQ(a->autotitleBySettingStringModelLength(5)->modelStringLength(), 5u);
    // Made through the constructor, because a comment cannot be passed to the factory method as it
    // is used here. Spec and title are those of the first one, so the comment is the only reason
    // for the difference.
    const auto commented = makeRef<TQAutotitle>(TQAutotitleFlowSpec{1, 0}, a->attributedTitle().get(), QString(),
                                                TQMetadataComment::metadataCommentWithContent(QStringLiteral("c")),
                                                nullptr, 0, QString(), 200);
    EXPECT_FALSE(commented->isDeeplyEqual(*a, false));
    EXPECT_FALSE(TQAutotitle::autotitleWithFlowSpec({1, 1}, *AttributedString::make(QStringLiteral("T") + kEOT))
                     ->isDeeplyEqual(*a, false));
    // A title without a character style takes the surrounding one; a styled title stays.
    const auto styled = a->autotitleByConvertingToStylesAutotitleIfNeeded(*attrs({{kCharacterStyleKey, box("body")}}));
    EXPECT_TRUE(styled->attributedTitle()->attributeAtIndex(kCharacterStyleKey, 0)->isEqual(*box("body")));
    // A title that has a style answers itself, even when the surroundings offer nothing.
    EXPECT_EQ(styled->autotitleByConvertingToStylesAutotitleIfNeeded(*attrs({})).get(), styled.get());
    // The title is "T", so the filter can find the "c" only in the comment.
    EXPECT_TRUE(commented->evaluateTextFilter(QStringLiteral("c"), nullptr, nullptr, nullptr));
}

// ---- Archive form

class AutotitleArchive : public ::testing::Test {
protected:
    // Chooses the builder by the part of the key before the first dot, so "flow" and "flow.2" both
    // read a flow, and one root can hold several objects of a kind. A key of no other kind is read
    // as a format.
    static Ref<TQXMLObjectBuilding> builderOf(const QString& key) {
        const QString kind = key.section(QLatin1Char('.'), 0, 0);
        if (kind == QLatin1String("autotitle")) return TQAutotitle::xmlBuilder();
        if (kind == QLatin1String("setup")) return TQAutotitleSetup::xmlBuilder();
        if (kind == QLatin1String("flow")) return TQAutotitleFlow::xmlBuilder();
        return TQAutotitleFormat::xmlBuilder();
    }
    // Archives the root, lets the test change the text and reads it again. The archived text stays
    // in the member xml with the changes made, for messages and for tests that count in it.
    Ref<const Dictionary> roundTrip(const Dictionary& root, const std::function<void(QByteArray&)>& edit = {},
                                    bool wantsUniqueObjects = false) {
        xml = archive(root);
        // An empty std::function throws when called, so the default argument has to be tested for.
        if (edit) edit(xml);
        TQXMLBuilderMap builders;
        // The reader needs a builder for each key of the root, so the map is made from the same
        // dictionary that was archived.
        for (const auto& [key, value] : root) builders.insert(key, builderOf(key));
        Error error;
        const ObjectRef read = TQXMLUnarchiver::
            unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                ContentUnarchiver>(FileWrapper::regularFileWithContents(xml),
                                   TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(builders)), nullptr,
                                   nullptr, wantsUniqueObjects, &error);
        // The root gives up on an entry that reads as nothing.
        if (!skipErrors) {
            EXPECT_FALSE(error.isSet()) << error.description().toStdString();
        }
        return refCast<const Dictionary>(read);
    }
    // The round trip for a root with a single entry. The answer is null when the root could not be
    // read, so tests assert it before they use it.
    template <class T>
    Ref<const T> only(const char* key, const ObjectRef& value, const std::function<void(QByteArray&)>& edit = {},
                      bool wantsUniqueObjects = false) {
        const auto read = roundTrip(Dictionary{{QString::fromUtf8(key), value}}, edit, wantsUniqueObjects);
        return read ? refCast<const T>(read->objectForKey(QString::fromUtf8(key))) : nullptr;
    }

    // A member, not a local, so that it is in place both while archiving and while reading, for
    // the whole test.
    styletest::PlainTextCoderScope coder_;
    QByteArray xml;
    // Set by a test that expects its entry to be refused; the error of the root is then no
    // failure.
    bool skipErrors = false;
};

TEST_F(AutotitleArchive, TheSetupComesBackDeeplyEqual) {
    const auto setup = makeRef<TQAutotitleSetup>(nullptr);
    setup->setName(QStringLiteral("Book"));
    setup->setAutoIndent(true);
    // The same object is used again after reading, to see whether the value comes back as the
    // shared one.
    const auto variation = ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(3));
    auto tag = makeRef<TQAutotitleFlow>(QStringLiteral("Figure"), nullptr, 1);
    // Five kinds of element, one with character attributes and two with a specifier, so that each
    // part of the element's archive form is used.
    tag->setTocFormat(TQAutotitleFormat::autotitleFormatWithElements(
        {Element::freeTextElementWithText(QStringLiteral("Fig. "))
             ->autotitleFormatElementByChangingCharacterAttributes(
                 attrs({{kCharacterStyleVariationKey, variation}}).get()),
         Element::previousLevelNumberWithLevel(0), Element::pageNumberElement(), Element::variableElementWithIndex(4),
         Element::titleElement()},
        nullptr));
    tag->setNumberingNotation(TQNumericNotationType::numericNotationTypeWithValue(2));
    // A negative start, a step other than one and flags turned off: values away from those of a
    // new flow show a field that is lost on the way.
    tag->setFirstIndex(-3);
    tag->setIndexIncrementation(5);
    tag->setListSeparatelyInTOC(false);
    tag->setResetNumberingForParentLevel(false);
    tag->setInsertionPrefixType(TQAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(3));
    tag->setContinuationParagraphIndent(12.5);
    // Flat index 2 puts the flow at the end of level 1, where it is looked up below as
    // levels()[1][1].
    ASSERT_EQ(setup->insertStreamAtFlatIndex(tag, 2), 2);

    const auto read = only<TQAutotitleSetup>("setup", setup);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqual(*setup, false)) << xml.toStdString();
    const auto& back = *read->levels()[1][1];
    // Compared by address: reading a variation gives the shared object of its value, not a copy.
    EXPECT_TRUE(back.tocFormat()->formatElements()[0]->characterAttributes()->rawObjectForKey(
                    kCharacterStyleVariationKey) == variation.get());
    // The fourth element is the variable, whose index 4 is kept in the specifier.
    EXPECT_EQ(back.tocFormat()->formatElements()[3]->specifier(), 4);
    // Each level is written, even when it holds nothing but its structure flow.
    EXPECT_EQ(xml.count("<level>"), 10);
}

TEST_F(AutotitleArchive, MissingChildrenOfFlowsAndSetups) {
    const auto flow = makeRef<TQAutotitleFlow>(QStringLiteral("Chapter"), nullptr, 0);
    // Set although a new flow has it already, so that the false read below can come only from the
    // missing child.
    flow->setShouldAskForTitle(true);
    const auto read = only<TQAutotitleFlow>("flow", flow, [](QByteArray& xml) {
        for (const char* child :
             {"xml-list-separately-in-toc", "include-in-toc", "number-type", "number-start-at", "number-increment",
              "prompt-for-title", "autotitle-insertion-prefix", "continuation-paragraph-indent"}) {
            // Cuts from the opening of the child up to and including its "/>", two characters
            // long. This works because these children are single elements without content.
            const qsizetype at = xml.indexOf(QByteArray("<") + child);
            xml.remove(at, xml.indexOf("/>", at) + 2 - at);
        }
    });
    ASSERT_TRUE(read);
    // A missing child does not mean the value of a new flow. All three flags are true there, but
    // here inclusion in the table of contents and the question for a title read as false.
    EXPECT_TRUE(read->listSeparatelyInTOC());
    EXPECT_FALSE(read->shouldIncludeInTOC());
    EXPECT_FALSE(read->shouldAskForTitle());
    EXPECT_EQ(read->numberingNotation(), TQNumericNotationType::numericNotationTypeWithValue(0));
    EXPECT_EQ(read->firstIndex(), 1);
    EXPECT_EQ(read->indexIncrementation(), 1);
    EXPECT_EQ(read->insertionPrefixType()->value(), 1);
    // The default for a missing indent is that of level 0, since a flow being read does not know
    // its level.
    EXPECT_EQ(read->continuationParagraphIndent(), 36);

    // From here on the entry is refused on purpose, and the root reports that as an error.
    skipErrors = true;
    LogCapture log;
    const auto noName = only<TQAutotitleSetup>("setup", makeRef<TQAutotitleSetup>(nullptr),
                                               [](QByteArray& xml) { xml.replace("<name>untitled</name>", ""); });
    // A name is required: without it the setup reads as nothing and the reason is logged.
    EXPECT_FALSE(noName);
    EXPECT_TRUE(log.messages().join(u'\n').contains(QStringLiteral("setup without a name not read")));
}

// Numbers far past an int are read as its bounds: counting from them cannot overflow.
TEST_F(AutotitleArchive, StartAndIncrementPastAnIntAreReadAsItsBounds) {
    const auto flow = makeRef<TQAutotitleFlow>(QStringLiteral("Chapter"), nullptr, 0);
    // Both values fit a double but no integer type, so converting them without a bound would be
    // undefined in C++.
    for (const char* value : {"1e308", "-1e308"}) {
        SCOPED_TRACE(value);
        const auto read = only<TQAutotitleFlow>("flow", flow, [&](QByteArray& xml) {
            // Finds the number only because a new flow starts at 1 and counts by 1. If nothing
            // were replaced, the 1 read back would fail the checks below.
            xml.replace("<number-start-at value='1'/>", QByteArray("<number-start-at value='") + value + "'/>");
            xml.replace("<number-increment value='1'/>", QByteArray("<number-increment value='") + value + "'/>");
        });
        ASSERT_TRUE(read);
        // The sign decides the bound: -1e308 becomes the smallest 32-bit integer, 1e308 the
        // largest.
        const std::int64_t bound =
            value[0] == '-' ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
        EXPECT_EQ(read->firstIndex(), bound);
        EXPECT_EQ(read->indexIncrementation(), bound);
    }
}

TEST_F(AutotitleArchive, ASetupReadWithoutItsLevelsIsRepaired) {
    LogCapture log;
    const auto read = only<TQAutotitleSetup>("setup", makeRef<TQAutotitleSetup>(nullptr), [](QByteArray& xml) {
        // The last level goes, the third is emptied.
        const qsizetype last = xml.lastIndexOf("<level>");
        // The 8 is the length of "</level>", so the closing tag goes as well.
        xml.remove(last, xml.indexOf("</level>", last) + 8 - last);
        // Each inner search gives a hit, and the next one starts a character behind it, so three
        // of them reach the third level.
        const qsizetype third = xml.indexOf("<level>", xml.indexOf("<level>", xml.indexOf("<level>") + 1) + 1);
        // The 7 is the length of "<level>": only what stands between the tags is removed, and the
        // level itself stays, now empty.
        xml.remove(third + 7, xml.indexOf("</level>", third) - third - 7);
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->levels().size(), 10u);
    // An empty level and a missing one are repaired alike, with a default flow named after its
    // level: "Flow 3" at index 2 and "Flow 10" at index 9.
    EXPECT_EQ(read->levels()[2][0]->name(), QStringLiteral("Flow 3"));
    EXPECT_EQ(read->levels()[9][0]->name(), QStringLiteral("Flow 10"));
    // Both repairs together give one message.
    EXPECT_EQ(log.messages().size(), 1);
}

TEST_F(AutotitleArchive, AutotitlesComeBackWithTheirFields) {
    // Fills target name, comment and tags and takes a length other than 200, so that none of them
    // can come back right by default.
    const auto a = makeRef<TQAutotitle>(
        TQAutotitleFlowSpec{3, 2}, AttributedString::make(QStringLiteral("Results") + kEOT).get(),
        QStringLiteral("results"), TQMetadataComment::metadataCommentWithContent(QStringLiteral("check")),
        TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("draft"))}), 0, QString(), 17);
    const auto read = only<TQAutotitle>("autotitle", a);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqual(*a, false)) << xml.toStdString();
    // Length and identifiers need checks of their own, because deep equality overlooks them.
    EXPECT_EQ(read->modelStringLength(), 17u);
    EXPECT_EQ(read->uniqueIdentification(), a->uniqueIdentification());
    // The number is given anew to each object that is read; only the unique identifier lasts
    // through the archive.
    EXPECT_NE(read->identification(), a->identification());

    // Read as pasted text: a new unique identifier.
    const auto pasted = only<TQAutotitle>("autotitle", a, {}, true);
    // Pasting may put a second copy beside the original, so the two must not share the unique
    // identifier.
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted->uniqueIdentification(), a->uniqueIdentification());
    EXPECT_EQ(pasted->uniqueIdentification().size(), 36);
}

TEST_F(AutotitleArchive, ModelStringLengthIsTwoHundredWhenMissingOrUnusable) {
    struct Case {
        const char* what;
        const char* replacement;
        std::uint64_t length;
        // A missing length is normal and read in silence; one that cannot be used is logged, and
        // both give 200.
        bool logged;
    };
    // The length is the number of placeholders in the run, so 0 would leave the title with no
    // character in the text. The smallest usable length is 1, and 65537 is already too long.
    const Case cases[] = {
        {"missing", "", 200, false},
        {"one", "model-string-length='1'", 1, false},
        {"zero", "model-string-length='0'", 200, true},
        {"beyond the bound", "model-string-length='65537'", 200, true},
        {"negative", "model-string-length='-2'", 200, true},
    };
    // A length of 9 is neither the default nor one of the expected values, so a replacement that
    // found nothing would show.
    const auto a = autotitle(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Replaces the whole attribute, name and value, so that the first case can leave it out
        // altogether.
        const auto read = only<TQAutotitle>(
            "autotitle", a, [&](QByteArray& xml) { xml.replace("model-string-length='9'", c.replacement); });
        ASSERT_TRUE(read);
        EXPECT_EQ(read->modelStringLength(), c.length);
        EXPECT_EQ(log.messages().join(u'\n').contains(QStringLiteral("model-string-length")), c.logged);
    }
}

TEST_F(AutotitleArchive, ElementsReadWithoutTypeAreFreeText) {
    const auto format = TQAutotitleFormat::autotitleFormatWithElements(
        {Element::freeTextElementWithText(QStringLiteral("No. ")), Element::titleElement()}, nullptr);
    const auto read = only<TQAutotitleFormat>("format", format, [](QByteArray& xml) {
        // Without its type the title is read as free text, and a free text without its text gets
        // an empty one; neither makes the format unreadable.
        xml.replace("<type>title</type>", "");
        xml.replace("<text>No. </text>", "");
    });
    ASSERT_TRUE(read);
    // Both elements are still there, in their order, so the incomplete ones were not skipped.
    ASSERT_EQ(read->formatElements().size(), 2u);
    EXPECT_TRUE(read->formatElements()[1]->hasType(TQAutotitleFormatElementType::FreeText));
    EXPECT_EQ(read->formatElements()[0]->text(), QStringLiteral(""));
}

}  // namespace

}  // namespace kavrit
