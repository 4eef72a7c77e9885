/*
 * Writes note streams and notes to XML, reads them back and checks the result by object identity
 * as well as by value. NotesRoot writes an optional container and a text under two tags, and
 * readBack registers its builders under the same two, so both sides must agree on tags and string
 * flags. The central rule is that a note points at a stream object: after reading, it has to be
 * the container's own object, or, while a TQNoteStream::ContextScope is active, one belonging to
 * the document pasted into. Some tests start from literal XML instead, to reach values and old
 * elements that the writer would not give them.
 */
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"

#include "model/styles/TQNoteStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kavrit {

using namespace fileformattest;

namespace {

const QString kContainerTag = QStringLiteral("container");
const QString kTextTag = QStringLiteral("text");

QString ch(char16_t c) { return QString(QChar(c)); }
// The texts built here end with this character, so the strings compared after reading include it
// too.
QString eot() { return ch(TQEndOfTextCharacter); }

// A document's note streams and its text (paragraphs and lists).
class NotesRoot final : public Object, public TQXMLCoding {
public:
    // The container may be null, in which case encoding leaves its element out. The text may not
    // be null, because encoding dereferences it.
    NotesRoot(Ref<const TQNoteStreamContainer> container, Ref<const AttributedString> text)
        : container_(std::move(container)), text_(std::move(text)) {}
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        if (container_) coder.encodeObjectWithTag(container_.get(), kContainerTag);
        // The string encoder writes into whichever element is open, so the text element has to be
        // opened before the call and closed after it; otherwise the paragraphs would land beside
        // the container.
        coder.startChildWithTag(kTextTag);
        TQKavritXMLStringEncoder::encodeStringWithEncoderFlags(*text_, coder, kTQXMLStringCodingParagraphsAndLists);
        coder.endChild();
    }

private:
    Ref<const TQNoteStreamContainer> container_;
    Ref<const AttributedString> text_;
};

// Both references stay null when the root cannot be read, so the tests assert them before use. The
// raw note and stream pointers taken from the result are borrowed: keep the ReadBack alive while
// using them.
struct ReadBack {
    Ref<TQNoteStreamContainer> container;
    Ref<const AttributedString> text;
};

// Each builder handles the child with its tag, and the root then holds the built objects under
// those same tags. The decoder takes the encoder's paragraph and list flag plus one that ends the
// text with the end-of-text character.
ReadBack readBack(const QByteArray& xml) {
    const auto root =
        read(xml, {{kContainerTag, TQNoteStreamContainer::xmlBuilder()},
                   {kTextTag, TQKavritXMLStringDecoder::decoderWithFlags(kTQXMLStringCodingParagraphsAndLists |
                                                                         kTQXMLStringCodingTerminateWithEOT)}});
    if (!root) return {};
    // The order follows the members of ReadBack: the container, then the text.
    return {TQNoteStreamContainerCast(root->rawObjectForKey(kContainerTag)),
            refCast<const AttributedString>(root->objectForKey(kTextTag))};
}

// Gives the note attached to the character at this offset, or null when there is none. The pointer
// is borrowed from the text, which has to outlive it.
const TQNote* noteAt(const AttributedString& text, std::uint64_t offset) {
    return objectCast<const TQNote>(text.attributeAtIndex(kInlineNoteKey, offset).get());
}

class NoteArchive : public ::testing::Test {
protected:
    // Builds a stream with the fixture's note style and an identification requested anew for each
    // call. To get a second stream with the same identification, a test copies the object instead
    // of calling this again with the same name.
    Ref<TQNoteStream> stream(const QString& name, std::initializer_list<Dictionary::Entry> overrides = {},
                             std::int64_t start = 1) {
        // The style goes in first and the overrides after it, so an override under the same key
        // would replace the default.
        Dictionary attributes{{kNoteStyleKey, style}};
        for (const auto& [key, value] : overrides) attributes.setObjectForKey(value, key);
        return makeRef<TQNoteStream>(name, TQNoteStream::uniqueIdentification(), &attributes, name.left(1), start);
    }
    // Turns a text into a note on the stream and returns the run that stands for it in the body.
    // That run is a single note character carrying the note as an attribute, so appending one
    // moves later offsets on by one, however long the note's own text is.
    Ref<AttributedString> noteRun(const Ref<TQNoteStream>& stream, const QString& text) {
        const auto note = TQNote::noteWithTextStream(*AttributedString::make(text + eot(), s.paragraphRun()), stream);
        return note->modelString(*s.run());
    }

    // Must stay above the note style: members are initialized in declaration order, and the
    // style's initializer reads the character and paragraph styles from here.
    const Styles s{};
    Ref<TQNoteStyle> style =
        TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(QStringLiteral("Notes"), s.character, s.paragraph);
};

TEST_F(NoteArchive, AContainerAndItsNotesRoundTripWithEachStreamPooledOnce) {
    // This stream is referred to three times, by the container and by two notes, which is what
    // makes the pooling check below meaningful. Its overrides cover a number, a nested dictionary
    // and an enumerated value.
    const auto footnotes =
        stream(QStringLiteral("Footnote"),
               {{kNoteSymbolSuffixOverride, ObjectRef(TQNoteSymbolSuffix::noteSymbolSuffixWithValue(2))},
                {kNoteTextAttributesOverride,
                 makeRef<Dictionary>(Dictionary{{kCharacterColorKey, ObjectRef(TQColorValue::blackColor())}})},
                {kSpaceAboveSeperatorOverride, TQFloat::floatWithNumber(6)}});
    // Starts at 3 rather than the default 1, so that the number has to come from the file when it
    // is read back.
    const auto endnotes =
        stream(QStringLiteral("Endnote"), {{kNotePositionOverride, ObjectRef(TQNotePosition::endOfText())}}, 3);
    const auto container =
        makeRef<TQNoteStreamContainer>(TQNoteStreamList{footnotes, endnotes}, TQFloat::floatWithNumber(60),
                                       TQBool::yes(), TQBool::no(), nullptr, nullptr);
    auto text = AttributedString::make(QStringLiteral("a"), s.paragraphRun());
    text->appendAttributedString(*noteRun(footnotes, QStringLiteral("one")));
    text->appendAttributedString(*noteRun(endnotes, QStringLiteral("two")));
    text->appendAttributedString(*noteRun(footnotes, QStringLiteral("three")));
    text->appendAttributedString(AttributedString(eot(), s.paragraphRun()));

    const QByteArray xml = write(NotesRoot(container, text)).xml;
    // Two streams are used by a container and three notes. Writing a stream at each use would give
    // more than two elements.
    EXPECT_EQ(xml.count("<note-stream ref='nsm-"), 2) << xml.toStdString();
    // Suffix value 2 is written as a named suffix together with the older tab flag.
    EXPECT_TRUE(xml.contains("<note-symbol-suffix value='space'/><note-symbol-tab value='yes'/>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<start-at value='3'/>"));

    const ReadBack back = readBack(xml);
    ASSERT_TRUE(back.container && back.text) << xml.toStdString();
    // Styles read back are other objects: compared without their identifiers.
    EXPECT_TRUE(back.container->isDeeplyEqual(*container, true)) << xml.toStdString();
    const TQNoteStreamList& streams = back.container->streams();
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0]->noteSymbolSuffix(), 2);
    // The tab flag was in the file, but reading folds it into the suffix and keeps no attribute
    // for it.
    EXPECT_FALSE(streams[0]->attributes()->containsKey(kNoteSymbolTabOverride_deprecated));
    EXPECT_EQ(streams[0]->spaceAboveSeperator(), 6);
    EXPECT_EQ(streams[1]->notePosition(), 2);
    EXPECT_EQ(streams[1]->startingIndex(), 3);
    // The link also runs backwards: a stream read as part of a container knows that container.
    EXPECT_EQ(streams[0]->container(), back.container.get());

    // Offsets: "a" is at 0, the three notes at 1, 2 and 3, and the end-of-text character at 4. The
    // note texts are not part of this string.
    ASSERT_EQ(back.text->string(),
              QStringLiteral("a") + ch(TQNoteCharacter) + ch(TQNoteCharacter) + ch(TQNoteCharacter) + eot());
    const TQNote* one = noteAt(*back.text, 1);
    const TQNote* two = noteAt(*back.text, 2);
    const TQNote* three = noteAt(*back.text, 3);
    ASSERT_TRUE(one && two && three);
    // Pointers are compared on purpose. An equal but separate stream would pass a comparison by
    // value, yet leave the note detached from the container's numbering and settings.
    EXPECT_EQ(one->stream(), streams[0].get()) << "the note names the container's own stream";
    EXPECT_EQ(three->stream(), streams[0].get());
    EXPECT_EQ(two->stream(), streams[1].get());
    EXPECT_EQ(one->text()->string(), QStringLiteral("one") + eot());
    EXPECT_TRUE(one->isDeeplyEqual(*noteAt(*text, 1), false));
}

// A starting index far past an int is read as its bound: numbering from it cannot overflow.
TEST_F(NoteArchive, AStartingIndexPastAnIntIsReadAsItsBound) {
    // Both values are finite doubles far outside 32 bits. In C++ converting such a double straight
    // to an integer is undefined, so the bound has to be applied before the conversion: 1e308
    // gives 2147483647 and -1e308 gives -2147483648.
    const QByteArray pooled =
        "<note-stream ref='nsm-0'><name>Up</name><unique-id>NS-1</unique-id><shortcut/><start-at value='1e308'/>"
        "<attributes/></note-stream>"
        "<note-stream ref='nsm-1'><name>Down</name><unique-id>NS-2</unique-id><shortcut/><start-at value='-1e308'/>"
        "<attributes/></note-stream>";
    // The container names its streams by their pool references, so these must match the ref
    // attributes above.
    const ReadBack back = readBack(archiveXML(
        pooled, "<container><streams><stream>nsm-0</stream><stream>nsm-1</stream></streams></container><text/>"));
    ASSERT_TRUE(back.container);
    const TQNoteStreamList& streams = back.container->streams();
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0]->startingIndex(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(streams[1]->startingIndex(), std::numeric_limits<std::int32_t>::min());
}

// Covers three inputs: the flag set without a suffix, the flag cleared without a suffix, and a
// suffix with the flag beside it.
TEST_F(NoteArchive, TheOldTabFlagCountsOnlyWithoutASuffix) {
    const QByteArray pooled =
        "<note-stream ref='nsm-0'><name>Tab</name><unique-id>NS-1</unique-id><shortcut/>"
        "<attributes><note-symbol-tab value='yes'/></attributes></note-stream>"
        "<note-stream ref='nsm-1'><name>None</name><unique-id>NS-2</unique-id><shortcut/>"
        "<attributes><note-symbol-tab value='no'/></attributes></note-stream>"
        "<note-stream ref='nsm-2'><name>Space</name><unique-id>NS-3</unique-id><shortcut/><start-at value='0'/>"
        "<attributes><note-symbol-suffix value='space'/><note-symbol-tab value='yes'/></attributes></note-stream>";
    const ReadBack back = readBack(archiveXML(
        pooled, "<container><streams><stream>nsm-0</stream><stream>nsm-1</stream><stream>nsm-2</stream></streams>"
                "</container><text/>"));
    ASSERT_TRUE(back.container);
    const TQNoteStreamList& streams = back.container->streams();
    ASSERT_EQ(streams.size(), 3u);
    // A lone "yes" gives 1 and a lone "no" gives 0. The third stream has both elements and gives
    // 2, the value for "space"; if the flag won, it would be 1.
    const std::int32_t suffixes[] = {1, 0, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(streams[i]->noteSymbolSuffix(), suffixes[i]) << streams[i]->name().toStdString();
        EXPECT_FALSE(streams[i]->attributes()->containsKey(kNoteSymbolTabOverride_deprecated));
    }
    // Without "start-at" a stream starts at 1, like a new one; a written 0 stays 0.
    EXPECT_EQ(streams[0]->startingIndex(), 1);
    EXPECT_EQ(streams[2]->startingIndex(), 0);
    // A container without its elements has no values.
    EXPECT_EQ(back.container->heightLimit(), nullptr);
    EXPECT_EQ(back.container->markNotesOnScreen(), nullptr);
}

// Inside a paste, notes must end up on streams the document already has, whatever streams they
// were copied with.
TEST_F(NoteArchive, PastedStreamsCollapseOntoTheDocumentsOwn) {
    const auto copiedFootnotes = stream(QStringLiteral("Footnote"));
    const auto copiedEndnotes =
        stream(QStringLiteral("Endnote"), {{kNotePositionOverride, ObjectRef(TQNotePosition::endOfText())}});
    const auto copiedBottom =
        stream(QStringLiteral("Bottom"), {{kNotePositionOverride, ObjectRef(TQNotePosition::afterText())}});
    auto text = AttributedString::make(QStringLiteral("a"), s.paragraphRun());
    text->appendAttributedString(*noteRun(copiedFootnotes, QStringLiteral("f")));
    text->appendAttributedString(*noteRun(copiedEndnotes, QStringLiteral("e")));
    text->appendAttributedString(*noteRun(copiedBottom, QStringLiteral("b")));
    text->appendAttributedString(AttributedString(eot(), s.paragraphRun()));
    // No container is written, so the copied streams reach the file only through the notes that
    // use them.
    const QByteArray xml = write(NotesRoot(nullptr, text)).xml;

    // The document has the copied footnote stream (by identification) and its own endnotes.
    const auto documentFootnotes = makeRef<TQNoteStream>(*copiedFootnotes);
    // Shares its position with the copied endnotes, but neither their name nor their
    // identification.
    const auto documentEndnotes =
        stream(QStringLiteral("Mine"), {{kNotePositionOverride, ObjectRef(TQNotePosition::endOfText())}});
    // The footnote stream is placed second, so a match by identification can be told apart from
    // falling back to the first stream.
    const auto document = makeRef<TQNoteStreamContainer>(TQNoteStreamList{documentEndnotes, documentFootnotes}, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr);
    // Declared outside the block so that the result outlives the scope.
    ReadBack pasted;
    {
        // The document's streams are the context only until this block ends. The read has to
        // happen inside it, and the later plain read outside it.
        const TQNoteStream::ContextScope paste(document.get());
        pasted = readBack(xml);
    }
    ASSERT_TRUE(pasted.text) << xml.toStdString();
    EXPECT_EQ(noteAt(*pasted.text, 1)->stream(), documentFootnotes.get());
    EXPECT_EQ(noteAt(*pasted.text, 2)->stream(), documentEndnotes.get());
    EXPECT_EQ(noteAt(*pasted.text, 3)->stream(), documentEndnotes.get()) << "forced onto the first stream";
    // The third stream matched nothing, and still the paste did not add it to the document.
    EXPECT_EQ(document->streams().size(), 2u);

    // Read outside a paste, the streams are the copied ones.
    const ReadBack plain = readBack(xml);
    ASSERT_TRUE(plain.text);
    // Same identification but a different object: without a context nothing is looked up in the
    // document.
    EXPECT_EQ(noteAt(*plain.text, 1)->stream()->identification(), copiedFootnotes->identification());
    EXPECT_NE(noteAt(*plain.text, 1)->stream(), documentFootnotes.get());
}

TEST_F(NoteArchive, ANoteInsideANoteIsDropped) {
    const auto footnotes = stream(QStringLiteral("Footnote"));
    auto inner = AttributedString::make(QStringLiteral("in"), s.paragraphRun());
    // Puts a note character between "in" and the end-of-text character, so the inner text holds a
    // note of its own.
    inner->appendAttributedString(*noteRun(footnotes, QStringLiteral("nested")));
    inner->appendAttributedString(AttributedString(eot(), s.paragraphRun()));
    const auto outer = TQNote::noteWithTextStream(*inner, footnotes);
    auto text = AttributedString::make(QStringLiteral("a"), s.paragraphRun());
    text->appendAttributedString(*outer->modelString(*s.run()));
    text->appendAttributedString(AttributedString(eot(), s.paragraphRun()));

    const QByteArray xml = write(NotesRoot(nullptr, text)).xml;
    // Writing keeps both notes; dropping the inner one happens on reading. The space after "note"
    // in the pattern keeps note-stream elements out of the count.
    EXPECT_EQ(xml.count("<note "), 2) << xml.toStdString();
    const ReadBack back = readBack(xml);
    ASSERT_TRUE(back.text) << xml.toStdString();
    const TQNote* note = noteAt(*back.text, 1);
    ASSERT_TRUE(note);
    // The nested note's character is gone as well, so no placeholder without a note is left in the
    // text.
    EXPECT_EQ(note->text()->string(), QStringLiteral("in") + eot());
    EXPECT_EQ(note->stream()->identification(), footnotes->identification());
}

// The archiver's table of pooled kinds and TQNoteStream each state the tag and prefix. If they
// differed, references written under one prefix would not agree with the other.
TEST(NoteArchiveKinds, TheStreamsTagAndPrefixAreThePooledKinds) {
    const TQKavritXMLPooledKind* kind = TQKavritXMLArchiver::pooledKindWithTag(TQNoteStream::pooledObjectTag());
    ASSERT_TRUE(kind);
    EXPECT_EQ(QString::fromLatin1(kind->prefix), TQNoteStream::pooledObjectPrefix());
}

}  // namespace

}  // namespace kavrit
