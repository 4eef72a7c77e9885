/*
 * Checks notes, the streams they belong to, the containers that list those streams and the symbols
 * that number the notes. A change travels from note to stream to container to owner, and the
 * fixture's recording owner shows what arrives at the end of that path, also after undo and redo.
 * Settings are read from a stream's overrides first and its note style second, with caches that
 * edits have to drop. Many checks compare addresses on purpose, since enumeration values are
 * shared instances and the classes keep identity apart from equal content. The note class hook and
 * the stream context outlive a single call, so they are set through scopes that put them back.
 */
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQNoteSymbols.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQStringNumerals.h"
#include "base/TQUndoManager.h"
#include "base/tests/LogCapture.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace kavrit {

namespace {

const QString kEOT = QString(QChar(TQEndOfTextCharacter));

// Adds the end-of-text character that the note texts here end with, so an empty string still gives
// a text of length 1.
Ref<AttributedString> noteText(const QString& s) { return AttributedString::make(s + kEOT); }

Ref<TQNoteStyle> noteStyle() {
    return TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Notes"), TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body")),
        TQParagraphStyle::withParagraphStyleName(QStringLiteral("Normal")));
}

// Without entries the stream gets an empty dictionary, not a null one. Numbering starts at 1
// unless a test asks for more.
Ref<TQNoteStream> stream(const QString& name, const QString& identification,
                         std::initializer_list<Dictionary::Entry> attributes = {}, std::int64_t start = 1) {
    const Dictionary d(attributes);
    return makeRef<TQNoteStream>(name, identification, &d, QString(), start);
}

// A stream at a note position (0 footnote, 1 bottom note, 2 endnote).
Ref<TQNoteStream> streamAt(const QString& identification, std::int32_t position) {
    // The identification doubles as the name, which lets the lookup by name further down use the
    // same strings.
    return stream(identification, identification,
                  {{kNotePositionOverride, ObjectRef(TQNotePosition::notePositionWithValue(position))}});
}

// Adds nothing to the base note. Together with its twin below it gives two distinct classes, so a
// test can tell which maker was run.
class TestNote final : public TQNote {
public:
    using TQNote::TQNote;
};

class OtherTestNote final : public TQNote {
public:
    using TQNote::TQNote;
};

// Gives a maker for any note class that can be built from a text and a stream. The lambda captures
// nothing, so it stays valid after this function returns.
template <class T>
TQNote::ConcreteSubclass makerOf() {
    return [](const AttributedString& text, const Ref<TQNoteStream>& stream) -> Ref<TQNote> {
        return makeRef<T>(text, stream);
    };
}

// Records what a container tells its owner.
class RecordingOwner final : public TQNoteStreamContainerOwner {
public:
    void noteStreamContainerChanged(TQNoteStreamContainer&) override { ++containerChanges; }
    void noteStreamContainerStreamChanged(TQNoteStreamContainer&, TQNoteStream& stream) override {
        // Keeps bare addresses without owning the streams, so a test has to hold the streams while
        // it compares them. Repeated notices for one stream are repeated entries.
        changedStreams.push_back(&stream);
    }
    void noteStreamContainerNoteChanged(TQNoteStreamContainer&, const TQNote& note) override {
        changedNotes.push_back(&note);
    }
    int containerChanges = 0;
    std::vector<const TQNoteStream*> changedStreams;
    std::vector<const TQNote*> changedNotes;
};

// A container with an undo manager and a recording owner, unlinked before they go.
class ContainerFixture : public ::testing::Test {
protected:
    // The height limit of 100 and the two "no" flags are the starting values that the undo test
    // expects to get back. Owner and undo manager are passed as plain pointers to members of this
    // fixture.
    Ref<TQNoteStreamContainer> makeContainer(TQNoteStreamList streams) {
        return makeRef<TQNoteStreamContainer>(std::move(streams), TQFloat::floatWithNumber(100), TQBool::no(),
                                              TQBool::no(), &owner, &undo);
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so each kept container lets go of the
        // owner and the undo manager while both still exist.
        for (const Ref<TQNoteStreamContainer>& c : containers) c->setOwnerUndoManager(nullptr, nullptr);
    }
    // Hands the container back so that making and keeping fit in one expression. A container that
    // is not passed through here is not unlinked in TearDown.
    Ref<TQNoteStreamContainer> keep(Ref<TQNoteStreamContainer> c) {
        containers.push_back(c);
        return c;
    }

    RecordingOwner owner;
    TQUndoManager undo{nullptr, false};
    std::vector<Ref<TQNoteStreamContainer>> containers;
};

// ---- Notes

TEST(Note, MakingGivesTheRegisteredClassTheLastRegistrationWinning) {
    const Ref<TQNoteStream> s = stream(QStringLiteral("Footnote"), TQNoteStream::uniqueIdentification());
    {
        // The registration lasts to the end of the block. The second scope opens while this one is
        // still active, so the next making shows that the newer maker takes over.
        const ScopedHook first(TQNote::concreteSubclassHook(), makerOf<TestNote>());
        EXPECT_TRUE(TQNote::noteWithTextStream(*noteText(QStringLiteral("a")), s)->isKindOf<TestNote>());
        const ScopedHook second(TQNote::concreteSubclassHook(), makerOf<OtherTestNote>());
        const Ref<TQNote> note = TQNote::noteWithTextStream(*noteText(QStringLiteral("a")), s);
        EXPECT_TRUE(note->isKindOf<OtherTestNote>());
        // The maker passes the stream on unchanged, so the note refers to this same stream and not
        // to a copy.
        EXPECT_EQ(note->stream(), s.get());
    }
    // Without a registration the base note is made, logged once only.
    const ScopedHook none(TQNote::concreteSubclassHook());
    // Made before the log capture starts, so a message from this first making is not counted. The
    // later note "b" must then add none.
    const Ref<TQNote> base = TQNote::noteWithTextStream(*noteText(QStringLiteral("a")), s);
    // Asks for the exact class, since a kind-of check would also accept one of the test
    // subclasses. The note built on the spot, with no stream, just supplies the class to compare
    // with.
    EXPECT_TRUE(base->isMemberOfClassOf(TQNote(*noteText(QString()), nullptr)));
    const LogCapture log;
    TQNote::noteWithTextStream(*noteText(QStringLiteral("b")), s);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(Note, KeepsItsOwnCopyOfTheText) {
    const auto text = noteText(QStringLiteral("abc"));
    const auto note = makeRef<TQNote>(*text, nullptr);
    // Edits the source after the note was made. If the note shared the text, it would now read
    // "xbc".
    text->replaceCharactersInRangeWithString(MakeRange(0, 1), QStringLiteral("x"));
    EXPECT_EQ(note->text()->string(), QStringLiteral("abc") + kEOT);
    // The mutable accessor hands out the note's own text, not a further copy, so an edit through
    // it changes the note.
    EXPECT_EQ(note->skankyGetMutableAttributedString().get(), note->text().get());
}

TEST(Note, ModelStringIsOneNoteCharacterKeepingOnlyTheMarker) {
    const auto note = makeRef<TQNote>(*noteText(QStringLiteral("n")), nullptr);
    const ObjectRef marker(TQMarkerType::markerTypeWithValue(2));
    // Mixes entries that carry over with entries that must not. Marker and character style stay;
    // annotations, insertion, deletion and hyperlink belong to the surrounding text and are
    // dropped.
    const Dictionary surroundings{{kCharacterStyleKey, TQCharacterStyle::withCharacterStyleName(QStringLiteral("B"))},
                                  {kMarkerKey, marker},
                                  {kAnnotationsKey, Set::make()},
                                  {kCharacterInsertionKey, Number::withInt(1)},
                                  {kCharacterDeletionKey, Number::withInt(2)},
                                  {kHyperlinkKey, Number::withInt(3)}};
    const Ref<AttributedString> run = note->modelString(surroundings);
    ASSERT_EQ(run->string(), QString(QChar(TQNoteCharacter)));
    const Ref<const Dictionary> a = run->attributesAtIndex(0);
    // Compared by address: the one-character run has to lead back to this very note, because an
    // equal copy would cut the text off from later edits of the note.
    EXPECT_EQ(a->rawObjectForKey(kInlineNoteKey), note.get());
    EXPECT_EQ(a->objectForKey(kMarkerKey), marker);
    EXPECT_TRUE(a->containsKey(kCharacterStyleKey));
    for (const QString& key : {kAnnotationsKey, kCharacterInsertionKey, kCharacterDeletionKey, kHyperlinkKey})
        EXPECT_FALSE(a->containsKey(key)) << key.toStdString();
}

TEST(Note, DeeplyEqualByStreamIdentificationAndText) {
    const auto a = stream(QStringLiteral("Footnote"), QStringLiteral("NS-1"));
    // Same identification under another name, which separates the two: a note compares its stream
    // by identification and leaves the name out.
    const auto renamed = stream(QStringLiteral("Other name"), QStringLiteral("NS-1"));
    const auto other = stream(QStringLiteral("Footnote"), QStringLiteral("NS-2"));
    const auto note = makeRef<TQNote>(*noteText(QStringLiteral("n")), a);
    struct Case {
        const char* what;
        Ref<TQNote> other;
        bool equal;
    } cases[] = {
        {"same stream identification, other name", makeRef<TQNote>(*noteText(QStringLiteral("n")), renamed), true},
        {"other stream identification", makeRef<TQNote>(*noteText(QStringLiteral("n")), other), false},
        {"other text", makeRef<TQNote>(*noteText(QStringLiteral("m")), a), false},
        {"no stream", makeRef<TQNote>(*noteText(QStringLiteral("n")), nullptr), false},
    };
    for (const Case& c : cases) EXPECT_EQ(note->isDeeplyEqual(*c.other, false), c.equal) << c.what;
    // The first case is deeply equal and still not equal by isEqual, so content has to be compared
    // with isDeeplyEqual.
    EXPECT_FALSE(note->isEqual(*cases[0].other));
}

// ---- Enumerations

TEST(NoteEnumerations, IndexingValueThreeIsTheThirdEntry) {
    // Value and list position differ: value 3 sits at index 2. Code that used the value as an
    // index would miss the entry.
    const TQNoteIndexingType* pageRange = TQNoteIndexingType::noteIndexingTypeWithValue(3);
    ASSERT_NE(pageRange, nullptr);
    EXPECT_EQ(TQNoteIndexingType::getInstances()[2].instance, pageRange);
    EXPECT_EQ(TQNoteIndexingType::xmlValueWithInstance(pageRange), QStringLiteral("restart-every-page-range"));
    EXPECT_EQ(TQNoteIndexingType::restartAtEveryPageRange(), pageRange);
    EXPECT_EQ(TQNoteIndexingType::restartAtEverySection()->value(), 2);
    // An unknown value gives null instead of a default, so whoever reads a stored value has to
    // handle that.
    EXPECT_EQ(TQNoteIndexingType::noteIndexingTypeWithValue(7), nullptr);
}

// ---- Symbols

TEST(NoteSymbols, EveryNotationAndFormat) {
    // Each row holds the number 3 in its notation. Three tells the schemes apart well: repeated
    // signs give "***", letters give the third one and Roman numerals give "iii".
    const struct {
        const TQNoteSymbolType* type;
        QString three;
    } notations[] = {
        {TQNoteSymbolType::arabic(), QStringLiteral("3")},
        {TQNoteSymbolType::asterisk(), QStringLiteral("***")},
        {TQNoteSymbolType::romanSmall(), QStringLiteral("iii")},
        {TQNoteSymbolType::romanCaps(), QStringLiteral("III")},
        {TQNoteSymbolType::latinSmall(), QStringLiteral("c")},
        {TQNoteSymbolType::latinCaps(), QStringLiteral("C")},
        {TQNoteSymbolType::alternateOne(), QString(QChar(0x2021))},
        {TQNoteSymbolType::hebrew(), QString(QChar(0x05D2))},
        {TQNoteSymbolType::arabicIndic(), QString(QChar(0x0663))},
        {TQNoteSymbolType::persian(), QString(QChar(0x06F3))},
        {TQNoteSymbolType::greek(), greekNumeralsWithInt(3, true)},
        {TQNoteSymbolType::greekNonStandard(), greekNumeralsWithInt(3, false)},
    };
    // Holds the table to the full list of types, so a newly added notation fails here until it
    // gets a row.
    ASSERT_EQ(std::size(notations), TQNoteSymbolType::getInstances().size());
    const struct {
        const TQNoteSymbolFormat* format;
        QString before, after;
    } formats[] = {
        {TQNoteSymbolFormat::none(), QString(), QString()},
        {TQNoteSymbolFormat::roundBrackets(), QStringLiteral("("), QStringLiteral(")")},
        {TQNoteSymbolFormat::squareBrackets(), QStringLiteral("["), QStringLiteral("]")},
        {TQNoteSymbolFormat::dotAfter(), QString(), QStringLiteral(".")},
        {TQNoteSymbolFormat::dashAfter(), QString(), QStringLiteral("-")},
    };
    // Every notation is paired with every format, since the dressing must not depend on how the
    // number is written.
    for (const auto& n : notations) {
        for (const auto& f : formats) {
            const auto symbol = TQNoteSymbolAttributes::make(nullptr, n.type, f.format);
            const std::string what = n.type->tqxmlValue().toStdString() + " " + f.format->tqxmlValue().toStdString();
            // The last argument switches the format on. Small Roman with round brackets gives
            // "(iii)" with true and the bare "iii" with false.
            EXPECT_EQ(generateNoteSymbolStringWithIndex(symbol.get(), 3, nullptr, true)->string(),
                      f.before + n.three + f.after)
                << what;
            EXPECT_EQ(generateNoteSymbolStringWithIndex(symbol.get(), 3, nullptr, false)->string(), n.three) << what;
        }
    }
    // Greek and its academy form differ only in the standard flag.
    EXPECT_NE(greekNumeralsWithInt(3, true), greekNumeralsWithInt(3, false));
    // Without a type or format: decimal digits, undressed.
    EXPECT_EQ(TQNoteSymbolText(nullptr, 12, true), QStringLiteral("12"));
    // An attributes object with neither type nor format has to behave like no object at all.
    // Twelve takes two digits, so the result is plainly decimal and not one sign from a series.
    EXPECT_EQ(TQNoteSymbolText(TQNoteSymbolAttributes::make(nullptr, nullptr, nullptr).get(), 12, true),
              QStringLiteral("12"));
}

TEST(NoteSymbols, DrawnWithCharacterAttributesOnlyTheSymbolsOwnWinning) {
    const auto red = Number::withInt(1);
    const auto blue = Number::withInt(2);
    const auto symbolStyle = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Symbol"));
    // Overlaps the surroundings in style and colour but not in tracking. The result should
    // therefore hold this style, colour 2 instead of 1, and the tracking of 5 from outside.
    const Dictionary own{{kCharacterStyleKey, symbolStyle}, {kCharacterColorKey, blue}};
    const auto symbol = TQNoteSymbolAttributes::make(&own, TQNoteSymbolType::arabic(), TQNoteSymbolFormat::none());
    const Dictionary surroundings{
        {kCharacterStyleKey, TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"))},
        {kCharacterColorKey, red},
        {kCharacterTrackingKey, Number::withInt(5)},
        {xml_paragraph_style, TQParagraphStyle::withParagraphStyleName(QStringLiteral("Normal"))},
        {kListLevel, ObjectRef(TQListLevel::lowestLevel())},
        {kAnnotationsKey, Set::make()},
        {kInlineNoteKey, Number::withInt(9)},
    };
    const Ref<AttributedString> s = generateNoteSymbolStringWithIndex(symbol.get(), 1, &surroundings, true);
    const Ref<const Dictionary> a = s->attributesAtIndex(0);
    EXPECT_EQ(a->rawObjectForKey(kCharacterStyleKey), symbolStyle.get());
    EXPECT_EQ(a->objectForKey(kCharacterColorKey), ObjectRef(blue));
    EXPECT_TRUE(a->containsKey(kCharacterTrackingKey));
    // These describe a paragraph, a list position, annotations or another note. On the symbol they
    // would give it a meaning that belongs to the text around it, so they are left out.
    for (const QString& key : {xml_paragraph_style, kListLevel, kAnnotationsKey, kInlineNoteKey})
        EXPECT_FALSE(a->containsKey(key)) << key.toStdString();
}

TEST(NoteSymbols, ChangedCopiesKeepTheOtherFields) {
    const Dictionary own{{kCharacterColorKey, Number::withInt(1)}};
    const auto symbol = TQNoteSymbolAttributes::make(&own, TQNoteSymbolType::hebrew(), TQNoteSymbolFormat::none());
    // Answers a changed copy, so the same starting symbol can be used again for the next change.
    const auto dotted = symbol->noteSymbolAttributesWithSymbolFormat(TQNoteSymbolFormat::dotAfter());
    EXPECT_EQ(dotted->symbolType(), TQNoteSymbolType::hebrew());
    EXPECT_TRUE(dotted->characterAttributes()->isEqual(own));
    // Null here means "no attributes" and clears the field. It does not mean "leave as it is".
    const auto plain = symbol->noteSymbolAttributesWithCharacterAttributes(nullptr);
    EXPECT_EQ(plain->symbolType(), TQNoteSymbolType::hebrew());
    EXPECT_EQ(plain->characterAttributes(), nullptr);
}

// ---- Streams

TEST(NoteStream, AnswersItsOverrideElseItsStyle) {
    // Overrides two settings, the position and the space above, and leaves the others to the note
    // style. Both sources are thus read from one stream.
    const auto s = stream(QStringLiteral("Endnote"), TQNoteStream::uniqueIdentification(),
                          {{kNoteStyleKey, noteStyle()},
                           {kNotePositionOverride, ObjectRef(TQNotePosition::endOfText())},
                           {kSpaceAboveSeperatorOverride, TQFloat::floatWithNumber(4)}});
    // The override endOfText has the value 2. The style alone would give 0, as the next test
    // shows.
    EXPECT_EQ(s->notePosition(), 2);
    EXPECT_EQ(s->spaceAboveSeperator(), 4);
    EXPECT_EQ(s->spaceBelowSeperator(), 10);  // the style's
    EXPECT_EQ(s->dividerHeight(), 14);
    EXPECT_EQ(s->indexingType(), 1);
    EXPECT_EQ(s->noteSymbolSuffix(), 1);
    EXPECT_EQ(s->seperatorPlacment(), 1);
    EXPECT_EQ(s->seperatorCoverage(), 30);
    EXPECT_FALSE(s->maySeparate());
    // Without a style every setting is its value 0.
    const auto bare = stream(QStringLiteral("Bare"), TQNoteStream::uniqueIdentification());
    EXPECT_EQ(bare->indexingType(), 0);
    EXPECT_EQ(bare->dividerHeight(), 0);
    EXPECT_EQ(bare->referenceSymbolAttributes(), nullptr);
    // The index counts from 0 and is added to the starting index: 1 + 0 gives "1". The missing
    // symbol attributes fall back to decimal digits.
    EXPECT_EQ(bare->generateReferenceSymbolStringWithIndex(0, nullptr)->string(), QStringLiteral("1"));
}

TEST(NoteStream, ANewStyleDropsEveryOverride) {
    const auto s = stream(QStringLiteral("Footnote"), TQNoteStream::uniqueIdentification(),
                          {{kNoteStyleKey, noteStyle()},
                           {kNotePositionOverride, ObjectRef(TQNotePosition::endOfText())},
                           {kNoteSymbolSuffixOverride, ObjectRef(TQNoteSymbolSuffix::noteSymbolSuffixWithValue(2))}});
    // Reads the position before the style changes, so an answer remembered from here would show up
    // as a wrong 2 further down.
    EXPECT_EQ(s->notePosition(), 2);
    const auto style = noteStyle();
    // Setting this key replaces the whole dictionary: three entries become one. Overrides set on
    // top of the old style would otherwise hide the new one's values.
    s->setAttributeForKey(style, kNoteStyleKey);
    EXPECT_EQ(s->attributes()->count(), 1u);
    EXPECT_EQ(s->noteStyle().get(), style.get());
    EXPECT_EQ(s->notePosition(), 0);
    // Another key keeps the rest.
    s->setAttributeForKey(ObjectRef(TQBool::yes()), kMaySeparateOverride);
    // The count of 2 is the style and this new override, which shows that just the style key
    // clears the others.
    EXPECT_TRUE(s->maySeparate());
    EXPECT_EQ(s->attributes()->count(), 2u);
}

TEST(NoteStream, StartingIndexDropsTheCachesAndNumbersFromIt) {
    const auto s =
        stream(QStringLiteral("Footnote"), TQNoteStream::uniqueIdentification(), {{kNoteStyleKey, noteStyle()}});
    // Reads the position once before any change. The last check of this test then proves that the
    // remembered 0 is given up.
    EXPECT_EQ(s->notePosition(), 0);
    s->setCachedDividerForFrameWidth(Number::withInt(1), 300);
    const std::uint64_t count = s->changeCount();
    s->setStartingIndex(5);
    // Asks for growth and not for a step of exactly one, so an edit may raise the count more than
    // once.
    EXPECT_GT(s->changeCount(), count);
    EXPECT_EQ(s->cachedDivider(), nullptr);
    EXPECT_EQ(s->cachedDividerFrameWidth(), 0);
    EXPECT_EQ(s->generateReferenceSymbolStringWithIndex(0, nullptr)->string(), QStringLiteral("5"));
    // Starting index 5 plus index 2 gives 7. The note symbol is numbered in the same way as the
    // reference symbol above.
    EXPECT_EQ(s->generateNoteSymbolStringWithIndex(2, true)->string(), QStringLiteral("7"));
    // A cached setting is looked up again after a change.
    const Dictionary bottomNotes{{kNotePositionOverride, ObjectRef(TQNotePosition::afterText())}};
    // Replaces the dictionary as a whole, so the style goes as well and the position comes from
    // this override alone.
    s->setAttributes(&bottomNotes);
    EXPECT_EQ(s->notePosition(), 1);
}

TEST(NoteStream, CopiesKeepTheIdentityButNotTheContainer) {
    const auto s = stream(QStringLiteral("Footnote"), QStringLiteral("NS-7"), {{kNoteStyleKey, noteStyle()}}, 3);
    const auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{s}, TQFloat::floatWithNumber(100),
                                                          TQBool::no(), TQBool::no(), nullptr, nullptr);
    const auto copy = makeRef<TQNoteStream>(*s);
    // Two kinds of equality: the copy matches in content, but isEqual still tells the two objects
    // apart.
    EXPECT_TRUE(copy->isEqualToNoteStream(*s));
    EXPECT_FALSE(copy->isEqual(*s));
    // The container lists the original and not the copy. A link carried over would let the copy
    // report changes to a container that does not hold it.
    EXPECT_EQ(copy->container(), nullptr);
    EXPECT_EQ(s->streamIndex(), 0);
    // The name counts in this comparison, unlike in the deep comparison of notes, which goes by
    // the identification.
    copy->setName(QStringLiteral("Renamed"));
    EXPECT_FALSE(copy->isEqualToNoteStream(*s));
    EXPECT_TRUE(TQNoteStream::uniqueIdentification().startsWith(QStringLiteral("NS-")));
    // The prefix takes 3 of the 39 characters, which leaves 36 for the unique part.
    EXPECT_EQ(TQNoteStream::uniqueIdentification().size(), 39);
}

TEST(NoteStream, InitialNoteTextTakesTheStyleSetsDefaultsWhereMissing) {
    const auto style = noteStyle();
    // The override supplies colour, hyphenation and space above. Paragraph style, character style
    // and direction are missing, so they have to come from the arguments.
    const auto s = stream(QStringLiteral("Footnote"), TQNoteStream::uniqueIdentification(),
                          {{kNoteStyleKey, style},
                           {kNoteTextAttributesOverride,
                            makeRef<Dictionary>(Dictionary{{kCharacterColorKey, Number::withInt(1)},
                                                           {xml_hyphenate, ObjectRef(TQBool::yes())},
                                                           {xml_space_above, TQFloat::floatWithNumber(3)}})}});
    const auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
    // Named like the styles inside noteStyle() but separate objects. The address checks below can
    // therefore tell the style set's defaults from the note style's own.
    const Ref<TQStyle> body = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"));
    const Ref<TQStyle> normal = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Normal"));
    styleSet->addCharacterStyle(body);
    styleSet->setDefaultCharacterStyle(body.get());
    styleSet->addParagraphStyle(normal);
    styleSet->setDefaultParagraphStyle(normal.get());
    const Ref<AttributedString> text =
        s->initialNoteStringWithDirectionStyleSetLanguage(TQParagraphDirection::rightToLeft(), *styleSet, nullptr);
    // A new note is not an empty string: the single end-of-text character is there to carry the
    // attributes.
    ASSERT_EQ(text->string(), kEOT);
    const Ref<const Dictionary> a = text->attributesAtIndex(0);
    EXPECT_TRUE(a->containsKey(kCharacterColorKey));
    EXPECT_TRUE(a->containsKey(xml_space_above));
    // Given in the override and yet left out, while the space above from the same dictionary
    // stays.
    EXPECT_FALSE(a->containsKey(xml_hyphenate));
    EXPECT_EQ(a->rawObjectForKey(xml_paragraph_style), normal.get());
    EXPECT_EQ(a->rawObjectForKey(kCharacterStyleKey), body.get());
    EXPECT_EQ(a->rawObjectForKey(xml_direction), TQParagraphDirection::rightToLeft());
}

TEST(NoteStream, ContextIsPerThreadAndClearedWhenDecodingThrows) {
    // Neither context is asked for a match. They serve as two distinct addresses to look for.
    struct Context final : TQNoteStreamContext {
        Ref<TQNoteStream> matchAndRegisterNoteStreamForceMatch(const TQNoteStream&, bool) override { return nullptr; }
    } outer, inner;
    EXPECT_EQ(TQNoteStream::noteStreamContext(), nullptr);
    {
        const TQNoteStream::ContextScope scope(&outer);
        try {
            // Leaves by the exception, so the scope's destructor has to do the resetting. It puts
            // back the outer context, not null, which is what nested decoding needs.
            const TQNoteStream::ContextScope nested(&inner);
            EXPECT_EQ(TQNoteStream::noteStreamContext(), &inner);
            throw std::runtime_error("decoding failed");
        } catch (const std::runtime_error&) {}
        EXPECT_EQ(TQNoteStream::noteStreamContext(), &outer);
        // Starts out as the outer context, so the null below can only have been written by the
        // thread. The join comes before the check, so there is no race on the variable.
        TQNoteStreamContext* seen = &outer;
        std::thread([&] { seen = TQNoteStream::noteStreamContext(); }).join();
        EXPECT_EQ(seen, nullptr);
    }
    EXPECT_EQ(TQNoteStream::noteStreamContext(), nullptr);
}

TEST_F(ContainerFixture, UndoingTheStreamEditRestoresAllFourAndTellsTheContainer) {
    const auto style = noteStyle();
    const auto s = stream(QStringLiteral("Footnote"), TQNoteStream::uniqueIdentification(), {{kNoteStyleKey, style}});
    const auto container = keep(makeContainer({s}));
    // Held for the comparison after the undo, which goes by content and so allows the stream to
    // come back with another dictionary object.
    const Ref<const Dictionary> before = s->attributes();
    const Dictionary after{{kNoteStyleKey, style}, {kNotePositionOverride, ObjectRef(TQNotePosition::endOfText())}};
    // Changes name, shortcut, attributes and starting index in one step. The container hears of it
    // once, not four times.
    s->setNoteStreamNameShortcutAttributesStartingIndex(QStringLiteral("Endnote"), QStringLiteral("E"), &after, 4);
    EXPECT_EQ(s->name(), QStringLiteral("Endnote"));
    EXPECT_EQ(s->notePosition(), 2);
    ASSERT_EQ(owner.changedStreams.size(), 1u);

    // One undo takes back all four. The position falling from 2 to 0 also shows that the
    // remembered setting is dropped on the way back, and the owner gets a second notice for the
    // same stream.
    undo.undo();
    EXPECT_EQ(s->name(), QStringLiteral("Footnote"));
    EXPECT_EQ(s->shortcut(), QString());
    EXPECT_TRUE(s->attributes()->isEqual(*before));
    EXPECT_EQ(s->startingIndex(), 1);
    EXPECT_EQ(s->notePosition(), 0);
    EXPECT_EQ(owner.changedStreams, (std::vector<const TQNoteStream*>{s.get(), s.get()}));

    // Redo has to work from what the undo recorded, so the starting index goes back to 4 and not
    // to the original 1.
    undo.redo();
    EXPECT_EQ(s->name(), QStringLiteral("Endnote"));
    EXPECT_EQ(s->startingIndex(), 4);
}

TEST_F(ContainerFixture, NoteChangesReachTheOwner) {
    const auto s = stream(QStringLiteral("Footnote"), TQNoteStream::uniqueIdentification());
    const auto note = makeRef<TQNote>(*noteText(QStringLiteral("n")), s);
    s->noteChanged(*note);  // no container yet: goes nowhere
    const auto container = keep(makeContainer({s}));
    s->noteChanged(*note);
    // Exactly one entry: the call made before the container existed was neither delivered nor
    // saved up for later.
    EXPECT_EQ(owner.changedNotes, (std::vector<const TQNote*>{note.get()}));
}

TEST_F(ContainerFixture, UndoingTheStreamListRestoresRelinksAndTellsTheOwner) {
    const auto a = streamAt(QStringLiteral("NS-a"), 0);
    const auto b = streamAt(QStringLiteral("NS-b"), 2);
    const auto container = keep(makeContainer({a}));
    // Puts the new stream in front, so the index of each stream has to follow the new order: b
    // gets 0 and a moves behind it.
    container->setStreamsWithUndo({b, a});
    EXPECT_EQ(container->streams(), (TQNoteStreamList{b, a}));
    EXPECT_EQ(b->container(), container.get());
    EXPECT_EQ(b->streamIndex(), 0);
    EXPECT_EQ(owner.containerChanges, 1);

    // This edit and the next can be undone like the stream list but do not raise the owner's
    // count.
    container->setHeightLimitWithUndo(TQFloat::floatWithNumber(40));
    container->setMarkNotesOnScreenWithUndo(TQBool::yes());
    EXPECT_EQ(owner.containerChanges, 1);  // no notice for the others

    // A single undo takes back all three edits together. The count rises by just one, to 2, since
    // the list is the one edit that tells the owner.
    undo.undo();
    EXPECT_EQ(container->streams(), (TQNoteStreamList{a}));
    EXPECT_EQ(container->heightLimit()->number(), 100);
    EXPECT_EQ(container->markNotesOnScreen(), TQBool::no());
    EXPECT_EQ(a->container(), container.get());
    EXPECT_EQ(owner.containerChanges, 2);
    // Redo brings the three back together as well and tells the owner once more, which makes 3.
    undo.redo();
    EXPECT_EQ(container->streams(), (TQNoteStreamList{b, a}));
    EXPECT_EQ(container->markNotesOnScreen(), TQBool::yes());
    EXPECT_EQ(owner.containerChanges, 3);
}

TEST(NoteStreamContainer, MatchingPrefersTheIdentificationAnywhere) {
    const auto foot = streamAt(QStringLiteral("NS-foot"), 0);
    const auto end = streamAt(QStringLiteral("NS-end"), 2);
    const auto otherFoot = streamAt(QStringLiteral("NS-foot-2"), 0);
    // The order matters: otherFoot comes last and shares position 0 with foot. A search by
    // position alone would stop at foot and fail the first case.
    const auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{foot, end, otherFoot}, nullptr, nullptr,
                                                          nullptr, nullptr, nullptr);
    const struct {
        const char* what;
        Ref<TQNoteStream> candidate;
        bool force;
        Ref<TQNoteStream> answer;
    } cases[] = {
        {"identification over an earlier position", streamAt(QStringLiteral("NS-foot-2"), 0), false, otherFoot},
        {"identification of another position", streamAt(QStringLiteral("NS-end"), 0), false, end},
        {"first of the position", streamAt(QStringLiteral("NS-new"), 2), false, end},
        {"neither", streamAt(QStringLiteral("NS-new"), 1), false, nullptr},
        {"neither, forced", streamAt(QStringLiteral("NS-new"), 1), true, foot},
    };
    // Tries the identification first, then the position, then, if forced, the first stream. The
    // candidate "NS-new" at position 1 matches neither, so it gives null unforced and foot when
    // forced.
    for (const auto& c : cases)
        EXPECT_EQ(container->matchAndRegisterNoteStreamForceMatch(*c.candidate, c.force), c.answer) << c.what;
    // Still three after five candidates: one that finds no match is not added to the list.
    EXPECT_EQ(container->streams().size(), 3u);
    const auto empty = makeRef<TQNoteStreamContainer>(TQNoteStreamList{}, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Forcing needs at least one stream to fall back on. An empty container answers null even
    // then, so the result has to be checked.
    EXPECT_EQ(empty->matchAndRegisterNoteStreamForceMatch(*foot, true), nullptr);
}

TEST(NoteStreamContainer, FirstStreamsByPositionAndName) {
    const auto foot = streamAt(QStringLiteral("NS-foot"), 0);
    const auto foot2 = streamAt(QStringLiteral("NS-foot-2"), 0);
    // Two footnote streams and no others, so the first one in the list must win and the other two
    // positions must give null.
    const auto container =
        makeRef<TQNoteStreamContainer>(TQNoteStreamList{foot, foot2}, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(container->firstFootnoteStream(), foot);
    EXPECT_EQ(container->firstEndnoteStream(), nullptr);
    EXPECT_EQ(container->firstBottomnoteStream(), nullptr);
    EXPECT_EQ(container->streamNamed(QStringLiteral("NS-foot-2")), foot2);
    // A null name finds nothing rather than the first stream.
    EXPECT_EQ(container->streamNamed(QString()), nullptr);
    EXPECT_EQ(container->streamNamed(QStringLiteral("none")), nullptr);
}

TEST(NoteStreamContainer, LinksNeverDangle) {
    const auto kept = streamAt(QStringLiteral("NS-kept"), 0);
    auto dropped = streamAt(QStringLiteral("NS-dropped"), 0);
    auto container =
        makeRef<TQNoteStreamContainer>(TQNoteStreamList{kept, dropped}, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Takes a stream off the list while the test still holds it, so the stream lives on without
    // being listed.
    container->setStreams({kept});
    // A dropped stream keeps its link; the container clears it when it goes.
    EXPECT_EQ(dropped->container(), container.get());
    // The index is looked up in the container's present list, so a stream can have a container and
    // still no index.
    EXPECT_EQ(dropped->streamIndex(), static_cast<std::int64_t>(kNotFound));
    // A stream freed before the container takes itself off.
    auto gone = streamAt(QStringLiteral("NS-gone"), 0);
    container->setStreams({kept, gone});
    container->setStreams({kept});
    // Releases the last reference while the container is still alive. If the container kept the
    // address, clearing its links later would touch a freed object.
    gone.reset();
    // A stream moved to another container leaves the first.
    const auto other =
        makeRef<TQNoteStreamContainer>(TQNoteStreamList{kept}, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(kept->container(), other.get());
    // Frees the first container. It clears the link of the dropped stream but must pass over the
    // kept one, which already points to the other container.
    container.reset();
    EXPECT_EQ(dropped->container(), nullptr);
    EXPECT_EQ(kept->container(), other.get());
    // The remaining container was made without an undo manager, so the stream has none to offer.
    EXPECT_EQ(kept->undoManager(), nullptr);
}

TEST(NoteStreamContainer, DeepEquality) {
    // Each call builds its own stream and note style, so equality cannot come from shared objects.
    // The identification is the same throughout.
    const auto make = [](const QString& name, const TQBool* mark) {
        return makeRef<TQNoteStreamContainer>(
            TQNoteStreamList{stream(name, QStringLiteral("NS-1"), {{kNoteStyleKey, noteStyle()}})},
            TQFloat::floatWithNumber(100), mark, TQBool::no(), nullptr, nullptr);
    };
    const auto a = make(QStringLiteral("Footnote"), TQBool::no());
    EXPECT_TRUE(a->isDeeplyEqual(*make(QStringLiteral("Footnote"), TQBool::no()), true));
    EXPECT_FALSE(a->isDeeplyEqual(*make(QStringLiteral("Footnote"), TQBool::yes()), true));
    // Here just the stream's name differs. Containers compare more of their streams than notes do,
    // for which the identification is enough.
    EXPECT_FALSE(a->isDeeplyEqual(*make(QStringLiteral("Endnote"), TQBool::no()), true));
}

}  // namespace

}  // namespace kavrit
