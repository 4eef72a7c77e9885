/*
 * Covers the records of tracked changes and comments: their authors, insertions and deletions,
 * attribute changes and annotations. The first tests compare and copy records in memory. The
 * fixture archives a dictionary of records with pooled archivers, so that equal records are
 * written once and referred to, then reads it back with a builder chosen per key. It installs a
 * small text coder and a character attribute coding through hooks, which the archive tests need
 * for comment texts and original attributes. Two tests replace written elements by hand-made ones
 * to see what missing or unknown values turn into.
 */
#include "model/content/TQAnnotation.h"
#include "model/content/TQAttributesChange.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQCharacterInsertionDeletion.h"

#include "model/styles/TQListLevel.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/archive/tests/PooledArchivers.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

#include <limits>

namespace kavrit {

namespace {

using archivetest::Pooled;

using RecordArchiver = archivetest::PooledArchiver<Pooled<TQChangeAuthor, 1>, Pooled<TQCharacterInsertionDeletion, 2>,
                                                   Pooled<TQCharacterAttributesChange, 2>,
                                                   Pooled<TQParagraphAttributesChange, 2>, Pooled<TQAnnotation, 2>>;
using RecordUnarchiver =
    archivetest::PooledUnarchiver<Pooled<TQChangeAuthor, 1>, Pooled<TQCharacterInsertionDeletion, 2>,
                                  Pooled<TQCharacterAttributesChange, 2>, Pooled<TQParagraphAttributesChange, 2>,
                                  Pooled<TQAnnotation, 2>>;

const QString kEOT = QString(QChar(TQEndOfTextCharacter));

// A model-text coder that writes the characters without the end-of-text character and reads them
// back with it when the flags ask for it (8).
class EndOfTextCoder final : public TQModelTextCoder {
public:
    // Builds the attributed string from an element's text. The flag is fixed when the builder is
    // made, because the flags are known only when the decoder is asked for.
    class Builder final : public TQXMLNSStringBuilder {
    public:
        explicit Builder(bool endWithEOT) : endWithEOT_(endWithEOT) {}
        ObjectRef makeObjectWithString(QString string, TQKavritObjectBuildingParserContext*) const override {
            return AttributedString::make(endWithEOT_ ? string + kEOT : string);
        }

    private:
        bool endWithEOT_;
    };
    void encodeString(const AttributedString& text, TQXMLEncoder& coder, std::uint32_t flags) const override {
        encodeFlags = flags;
        QString s = text.string();
        // The character is cut only where it is present, so a text without it loses nothing.
        if (s.endsWith(kEOT)) s.chop(1);
        coder.pushString(s);
    }
    Ref<TQXMLObjectBuilding> decoderWithFlags(std::uint32_t flags) const override {
        decodeFlags = flags;
        // Bit 8 decides: 14 is 8 + 4 + 2 and adds the end-of-text character, 6 would not.
        return makeRef<Builder>((flags & 8) != 0);
    }
    // Mutable because the coder's methods are const. They hold the flags of the latest call, for a
    // test to check.
    mutable std::uint32_t encodeFlags = 0, decodeFlags = 0;
};

// The character coding: the main size as "size", read as a number.
TQStyleModelServices::AttributeCoding characterCoding() {
    TQStyleModelServices::AttributeCoding coding;
    // Writing goes from the internal key to the XML name and reading goes the other way, with the
    // builder found under the XML name. The three entries have to agree or the size would not
    // survive a round trip.
    coding.internalToXML.insert(kCharacterMainSizeKey, QStringLiteral("size"));
    coding.xmlToInternal.insert(QStringLiteral("size"), kCharacterMainSizeKey);
    coding.builders.insert(QStringLiteral("size"), numberXMLBuilder());
    return coding;
}

// Without a colour, the author reports the colour of value 0. The last argument makes the markup
// visible.
Ref<const TQChangeAuthor> author(const char* name, std::uint64_t id = 1, const TQAuthorColor* color = nullptr) {
    return makeRef<TQChangeAuthor>(QString::fromUtf8(name), color, id, true);
}

Ref<const TQCharacterInsertionDeletion> insertion(const Ref<const TQChangeAuthor>& who, double time = 10) {
    return makeRef<TQCharacterInsertionDeletion>(TQCharacterInsertion, false, who, time);
}

// The shared setting for archive tests: it writes a dictionary, keeps the bytes and reads them
// back with the coders in place.
class TrackedChangeArchive : public ::testing::Test {
protected:
    Ref<const Dictionary> roundTrip(const Dictionary& root) {
        xml = TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<RecordArchiver>(root)->regularFileContents();
        return read(xml, root);
    }
    // Of the shape, only the keys and the kinds of the values count. They select the builder for
    // each key, and what the values hold is ignored.
    Ref<const Dictionary> read(const QByteArray& data, const Dictionary& shape) {
        TQXMLBuilderMap builders;
        for (const auto& [key, value] : shape) {
            if (value->isKindOf<TQChangeAuthor>()) builders.insert(key, TQChangeAuthor::xmlBuilder());
            if (value->isKindOf<TQCharacterInsertionDeletion>())
                builders.insert(key, TQCharacterInsertionDeletion::xmlBuilder());
            // One builder serves both character and paragraph changes; it picks the kind from what
            // it reads.
            if (value->isKindOf<TQAttributesChange>()) builders.insert(key, TQAttributesChange::xmlBuilder());
            if (value->isKindOf<TQAnnotation>()) builders.insert(key, TQAnnotation::xmlBuilder());
        }
        Error error;
        const ObjectRef root = TQXMLUnarchiver::
            unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                RecordUnarchiver>(FileWrapper::regularFileWithContents(data),
                                  TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(builders)), nullptr,
                                  nullptr, false, &error);
        // A non-fatal check, since the function returns a value and a fatal one works only in void
        // functions. The document is printed to make a failure readable.
        EXPECT_FALSE(error.isSet()) << error.description().toStdString() << "\n" << data.toStdString();
        return refCast<const Dictionary>(root);
    }

    // Declared ahead of the hook that keeps its address. Members are destroyed in reverse order,
    // so the hook is restored before the coder goes away.
    EndOfTextCoder coder_;
    const ScopedHook<const TQModelTextCoder*> coderHook_{TQStyleModelServices::modelTextCoderHook(), &coder_};
    const ScopedHook<TQStyleModelServices::AttributeCoding> characterHook_{
        TQStyleModelServices::characterAttributeCodingHook(), characterCoding()};
    QByteArray xml;
};

TEST(ChangeAuthor, EqualityIsOfAllFieldsAndFollowsChangesInPlace) {
    const auto ann = author("Ann", 1, TQAuthorColor::authorColorWithValue(2));
    const auto twin = author("Ann", 1, TQAuthorColor::authorColorWithValue(2));
    EXPECT_TRUE(ann->isEqual(*twin));
    EXPECT_EQ(ann->hash(), twin->hash());
    // The setters work through a reference to a const author, so an author may change while
    // records hold it. Hashing just the identifier keeps it findable in hashed collections after a
    // rename.
    twin->setName(QStringLiteral("Anna"));
    EXPECT_FALSE(ann->isEqual(*twin));
    EXPECT_EQ(ann->hash(), twin->hash());  // the identifier alone is hashed
    twin->setName(QStringLiteral("Ann"));
    twin->setMarkupVisible(false);
    EXPECT_FALSE(ann->isEqual(*twin));
    // An author made without a colour reads as having the one of value 0.
    EXPECT_EQ(author("Bob", 1, nullptr)->color(), TQAuthorColor::authorColorWithValue(0));
}

TEST(TrackedChangeRecords, InsertionRecordsCompareTheAuthorByIdentityAttributeChangesByContent) {
    // Two authors equal in all fields but separate objects, which tells comparison by identity
    // from comparison by content.
    const auto ann = author("Ann"), twin = author("Ann");
    EXPECT_FALSE(insertion(ann)->isEqual(*insertion(twin)));
    EXPECT_TRUE(insertion(ann)->isEqual(*insertion(ann)));

    const auto original = Dictionary{{kCharacterMainSizeKey, Number::withInt(12)}};
    const auto a = TQCharacterAttributesChange::withOriginalFullAttributes(ann, 5, original);
    const auto b = TQCharacterAttributesChange::withOriginalFullAttributes(twin, 5, original);
    // The authors differ only as objects, so these changes are equal and must have equal hashes
    // too.
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    // Same fields, another kind: not equal.
    EXPECT_FALSE(a->isEqual(*TQParagraphAttributesChange::withOriginalFullAttributes(ann, 5, original)));
}

TEST(TrackedChangeRecords, ChangedCopiesKeepWhatTheyMust) {
    const auto ann = author("Ann"), bob = author("Bob", 2);
    const auto packed = AttributedString::make(QStringLiteral("gone"));
    const Dictionary next{{xml_paragraph_style, String::with(QStringLiteral("p"))}};
    // Packing contents into a record makes it hidden. The receiver is not changed; a new record
    // comes back.
    const auto hidden = insertion(ann)->copyBySettingContentsNextRangingAttributes(packed.get(), &next);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(hidden->contents()->string(), QStringLiteral("gone"));
    const auto open = hidden->copyByRemovingContents();
    EXPECT_FALSE(open->isHidden());
    EXPECT_FALSE(open->contents());
    EXPECT_FALSE(open->nextRangingAttributes());
    // Taking the contents out also drops the next ranging attributes, and type, author and time
    // stay, so the result equals a record that was never hidden.
    EXPECT_TRUE(open->isEqual(*insertion(ann)));

    const Dictionary full{{kCharacterMainSizeKey, Number::withInt(12)},
                          {xml_paragraph_style, String::with(QStringLiteral("p"))}};
    const auto first = TQCharacterAttributesChange::withOriginalFullAttributes(ann, 1, full);
    // Of the two attributes given, only the main size belongs to characters, so one remains.
    EXPECT_EQ(first->originalAttributes()->count(), 1u);  // only the character attributes
    // Author and time are replaced, while the kind of change and the original attributes carry
    // over.
    const auto second = first->copyBySettingAuthorTimeStamp(bob, 2);
    EXPECT_TRUE(second->isKindOf<TQCharacterAttributesChange>());
    EXPECT_EQ(second->author(), bob);
    EXPECT_TRUE(second->originalAttributes()->isEqual(*first->originalAttributes()));

    const auto paragraph = TQParagraphAttributesChange::withOriginalFullAttributes(
        ann, 1,
        Dictionary{{xml_paragraph_style, String::with(QStringLiteral("p"))},
                   {kListLevel, ObjectRef(TQListLevel::listLevelWithValue(3))},
                   {kCharacterMainSizeKey, Number::withInt(9)}});
    // The main size is filtered out here, and the remaining keys are compared in order: paragraph
    // style, then list level.
    EXPECT_EQ(paragraph->originalAttributes()->allKeys(), (std::vector<QString>{xml_paragraph_style, kListLevel}));
}

TEST(TrackedChangeRecords, TypeTexts) {
    EXPECT_EQ(characterInsertionDeletionTypeToString(TQCharacterDeletion), QStringLiteral("deletion"));
    // An unknown type throws when turned into text, but an unknown text is read as no type. The
    // comparison is exact, so a capital letter is enough to miss.
    EXPECT_THROW(characterInsertionDeletionTypeToString(3), Exception);
    EXPECT_EQ(characterInsertionDeletionTypeFromString(QStringLiteral("insertion")), TQCharacterInsertion);
    EXPECT_EQ(characterInsertionDeletionTypeFromString(QStringLiteral("Insertion")), TQCharacterInsertionDeletionNone);
}

TEST(TrackedChangeRecords, PageChangesOfFormat15AreConvertedThoseOf16Not) {
    const auto style = makeRef<TQPageStyle>(QStringLiteral("Pages"), nullptr, nullptr);
    // Holds a page style and the old override key, which the conversion replaces by the
    // odd-and-even override.
    const auto archived = makeRef<Dictionary>(
        Dictionary{{kPageStyleKey, style}, {kPageStyleTypeOverride_deprecated, Number::withInt(1)}});
    // The original attributes are null because the archived dictionary is handed to the conversion
    // directly.
    const auto record = makeRef<TQPageAttributesChange>(author("Ann"), 0, nullptr);
    const auto converted = record->convertArchivedAttributesFromArchiveFormatVersion(archived, 15);
    EXPECT_FALSE(converted->containsKey(kPageStyleTypeOverride_deprecated));
    EXPECT_TRUE(converted->containsKey(kDifferentOddAndEvenPagesOverride));
    // From format 16 on, the very dictionary that was passed in comes back.
    EXPECT_EQ(record->convertArchivedAttributesFromArchiveFormatVersion(archived, 16), archived);
    // The other kinds keep what they read.
    EXPECT_EQ(makeRef<TQSectionAttributesChange>(author("Ann"), 0, nullptr)
                  ->convertArchivedAttributesFromArchiveFormatVersion(archived, 15),
              archived);
}

TEST_F(TrackedChangeArchive, RecordsComeBackAndEqualOnesArePooledOnce) {
    // Values that are easy to lose: an ampersand that XML must escape, an identifier above the
    // signed 64-bit range, and markup that is not visible.
    const auto ann = makeRef<TQChangeAuthor>(QStringLiteral("Ann & Co"), TQAuthorColor::authorColorWithValue(5),
                                             std::numeric_limits<std::uint64_t>::max() - 7, false);
    const Dictionary one{{xml_paragraph_style, String::with(QStringLiteral("a"))}},
        other{{xml_paragraph_style, String::with(QStringLiteral("b"))}};
    const auto base = makeRef<TQCharacterInsertionDeletion>(TQCharacterDeletion, true, ann, 12.5);
    const auto first = base->copyBySettingContentsNextRangingAttributes(nullptr, &one);
    const auto second = base->copyBySettingContentsNextRangingAttributes(nullptr, &other);
    // The records differ only in their next ranging attributes, which equality ignores. This is
    // what lets the pool merge them below.
    ASSERT_TRUE(first->isEqual(*second));
    const auto change = TQCharacterAttributesChange::withOriginalFullAttributes(
        ann, 3.25, Dictionary{{kCharacterMainSizeKey, Number::withInt(12)}});
    const auto paragraph = TQParagraphAttributesChange::withOriginalFullAttributes(
        ann, 4, Dictionary{{kListLevel, ObjectRef(TQListLevel::listLevelWithValue(2))}});

    const Dictionary root{{QStringLiteral("first"), first},
                          {QStringLiteral("second"), second},
                          {QStringLiteral("change"), change},
                          {QStringLiteral("paragraph"), paragraph},
                          {QStringLiteral("author"), ann}};
    const auto read = roundTrip(root);
    ASSERT_TRUE(read);
    // The space after the name makes the search match opening tags that have attributes. Two equal
    // records give one element, and the author shared by all records gives one as well.
    EXPECT_EQ(xml.count("<insertion-deletion "), 1) << xml.toStdString();
    EXPECT_EQ(xml.count("<change-author "), 1);

    // From here on, this name hides the helper function author().
    const auto author = refCast<const TQChangeAuthor>(read->objectForKey(QStringLiteral("author")));
    ASSERT_TRUE(author);
    EXPECT_TRUE(author->isEqual(*ann));
    EXPECT_EQ(author->authorID(), ann->authorID());

    const auto record = refCast<const TQCharacterInsertionDeletion>(read->objectForKey(QStringLiteral("first")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type(), TQCharacterDeletion);
    EXPECT_TRUE(record->isReplace());
    EXPECT_TRUE(record->isHidden());
    EXPECT_EQ(record->timeStamp(), 12.5);
    EXPECT_EQ(record->author(), author);  // the one pooled author
    // These attributes are not in the archive, yet the record still comes back hidden.
    EXPECT_FALSE(record->nextRangingAttributes());
    // Both keys referred to one pooled element, so they lead to one object after reading.
    EXPECT_EQ(read->objectForKey(QStringLiteral("second")), ObjectRef(record));

    const auto readChange = refCast<const TQAttributesChange>(read->objectForKey(QStringLiteral("change")));
    ASSERT_TRUE(readChange);
    EXPECT_TRUE(readChange->isKindOf<TQCharacterAttributesChange>());
    EXPECT_TRUE(readChange->isEqual(*change));
    const auto readParagraph = refCast<const TQAttributesChange>(read->objectForKey(QStringLiteral("paragraph")));
    ASSERT_TRUE(readParagraph);
    EXPECT_TRUE(readParagraph->isEqual(*paragraph));
    // The list level is an object, and it is written as an element of its own.
    EXPECT_TRUE(xml.contains("<list-level ")) << xml.toStdString();
}

TEST_F(TrackedChangeArchive, MissingAndOddValuesOfHandWrittenRecords) {
    const auto ann = author("Ann");
    // Serves twice: it is archived to get a valid document with both pools, and later tells read()
    // which builders to use.
    const Dictionary shape{{QStringLiteral("author"), ann}, {QStringLiteral("record"), insertion(ann)}};
    const auto written = TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<RecordArchiver>(shape);
    QByteArray data = written->regularFileContents();
    // Replace the pooled elements by hand-written ones.
    const auto replaceElement = [&](const char* tag, const QByteArray& replacement) {
        // Finds the first element of that name. The space keeps longer names that begin the same
        // way from matching.
        const qsizetype from = data.indexOf(QByteArray("<") + tag + " ");
        const QByteArray endTag = QByteArray("</") + tag + ">";
        qsizetype to = data.indexOf(endTag, from);
        // An element without an end tag closes with "/>", so the cut goes two characters past its
        // start; otherwise it goes past the end tag.
        to = to < 0 ? data.indexOf("/>", from) + 2 : to + endTag.size();
        // Checked before the replacement, so an element that is not found leaves the data as it
        // is.
        ASSERT_GE(from, 0) << data.toStdString();
        data.replace(from, to - from, replacement);
    };
    // No colour is given, and the identifier is again above the signed range. The ref must stay
    // 'cnga-0', because the record below names its author by it.
    replaceElement("change-author", "<change-author ref='cnga-0' markup-visible='YES' author-id='18446744073709551610'>"
                                    "<name>Zoë</name></change-author>");
    // The type has a capital letter, so it reads as none. Time, replace and hidden are left out
    // and come back as 0 and false.
    replaceElement("insertion-deletion", "<insertion-deletion ref='cid-0' type='Insertion' author='cnga-0'/>");
    // The variable is already in scope in its own initializer and hides the method, hence the
    // this->.
    const auto read = this->read(data, shape);
    ASSERT_TRUE(read);
    const auto zoe = refCast<const TQChangeAuthor>(read->objectForKey(QStringLiteral("author")));
    ASSERT_TRUE(zoe);
    EXPECT_TRUE(zoe->markupVisible());
    EXPECT_EQ(zoe->authorID(), 18446744073709551610ull);
    EXPECT_EQ(zoe->color(), TQAuthorColor::authorColorWithValue(0));
    EXPECT_EQ(zoe->name(), QStringLiteral("Zoë"));
    const auto record = refCast<const TQCharacterInsertionDeletion>(read->objectForKey(QStringLiteral("record")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type(), TQCharacterInsertionDeletionNone);
    EXPECT_FALSE(record->isReplace());
    EXPECT_FALSE(record->isHidden());
    EXPECT_EQ(record->timeStamp(), 0.0);
    // The author reference resolves to the pooled object itself, not to a copy of it.
    EXPECT_EQ(record->author(), zoe);
}

TEST(Annotation, IdentifiersAreConsecutiveAndKeptByEdits) {
    const auto first = makeRef<TQAnnotation>(nullptr, 0, nullptr);
    const auto second = makeRef<TQAnnotation>(nullptr, 0, nullptr);
    // Other tests take numbers from the same counter, so only the step between the two is checked,
    // not their values.
    EXPECT_EQ(second->annotationID(), first->annotationID() + 1);
    // Null content becomes a text that holds just the end-of-text character.
    EXPECT_EQ(first->content()->string(), kEOT);
    // Annotations are ordered by identifier, so the one made earlier comes first.
    EXPECT_EQ(first->compareToAnnotation(*second), -1);
    EXPECT_EQ(second->compareToAnnotation(*first), 1);

    const auto given =
        makeRef<TQAnnotation>(author("Ann"), 7, AttributedString::make(QStringLiteral("x") + kEOT).get(), 42);
    EXPECT_EQ(given->annotationID(), 42u);
    EXPECT_EQ(given->annotationIDString(), QStringLiteral("42"));
    // An edit gives a new annotation with the same identifier and author.
    const auto edited = given->annotationBySettingContent(*AttributedString::make(QStringLiteral("y") + kEOT));
    EXPECT_EQ(edited->compareToAnnotation(*given), 0);
    EXPECT_EQ(edited->author(), given->author());
    EXPECT_EQ(edited->content()->string(), QStringLiteral("y") + kEOT);
    // The same identifier does not make two annotations equal: they compare as 0 in order, but
    // with different content a set does not find one by the other.
    EXPECT_FALSE(edited->isEqual(*given));
    EXPECT_FALSE(Set{given}.containsObject(*edited));
}

// In a process of its own: the first comment of a run is numbered 1, the next 2.
TEST(Annotation, TheFirstOfARunIsOne) {
    // This style starts the test program anew for the child, so the counter begins afresh. A plain
    // fork would inherit the numbers that earlier tests have used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto first = makeRef<TQAnnotation>(nullptr, 0, nullptr);
            const auto second = makeRef<TQAnnotation>(nullptr, 0, nullptr);
            std::exit(first->annotationID() == 1 && second->annotationID() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TrackedChangeArchive, CommentsComeBackWithAuthorTimeAndTextButNewIdentifiers) {
    const auto ann = author("Ann");
    const auto comment =
        makeRef<TQAnnotation>(ann, 123.5, AttributedString::make(QStringLiteral("Check this") + kEOT).get());
    // The same comment stands under two keys, to see that it is written once and read as one
    // object.
    const auto read = roundTrip(Dictionary{{QStringLiteral("comment"), comment}, {QStringLiteral("again"), comment}});
    ASSERT_TRUE(read);
    // Writing asks with 6 and reading with 14, which is 6 + 8: the extra bit makes the coder put
    // back the end-of-text character that writing left out.
    EXPECT_EQ(coder_.encodeFlags, 6u);
    EXPECT_EQ(coder_.decodeFlags, 14u);
    EXPECT_EQ(xml.count("<annotation "), 1) << xml.toStdString();
    const auto back = refCast<const TQAnnotation>(read->objectForKey(QStringLiteral("comment")));
    ASSERT_TRUE(back);
    EXPECT_EQ(read->objectForKey(QStringLiteral("again")), ObjectRef(back));
    // Deep equality ignores the identifier, as the last check shows that it differs. A comment
    // that is read takes the next free number instead of the written one's.
    EXPECT_TRUE(back->isDeeplyEqual(*comment, false));
    EXPECT_TRUE(back->author()->isEqual(*ann));
    EXPECT_EQ(back->timeStamp(), 123.5);
    EXPECT_EQ(back->content()->string(), comment->content()->string());
    EXPECT_NE(back->annotationID(), comment->annotationID());
}

TEST_F(TrackedChangeArchive, ACommentWithoutAuthorAndTime) {
    // Author and time are given here so that a complete element is written. The replacement below
    // then discards both.
    const Dictionary shape{
        {QStringLiteral("comment"),
         makeRef<TQAnnotation>(author("Ann"), 9, AttributedString::make(QStringLiteral("x")).get())}};
    QByteArray data =
        TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<RecordArchiver>(shape)->regularFileContents();
    // The cut ends before the end tag, which stays in place and closes the hand-written element.
    const qsizetype from = data.indexOf("<annotation "), to = data.indexOf("</annotation>");
    ASSERT_GE(from, 0);
    ASSERT_GT(to, from);
    data.replace(from, to - from, "<annotation ref='an-0'>Note");
    const auto read = this->read(data, shape);
    ASSERT_TRUE(read);
    const auto back = refCast<const TQAnnotation>(read->objectForKey(QStringLiteral("comment")));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->author());
    EXPECT_EQ(back->timeStamp(), 0.0);
    // The written text is just "Note"; the end-of-text character comes from the coder on reading.
    EXPECT_EQ(back->content()->string(), QStringLiteral("Note") + kEOT);
}

}  // namespace

}  // namespace kavrit
