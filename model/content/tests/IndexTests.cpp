// The index model: enumerations, marks and manual locators, indexes and their record trees, group
// and reference formats, and the index style with the index model's values.

#include "model/content/tests/ContentTestSupport.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexGroupFormat.h"
#include "model/content/TQIndexModelUtilities.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQIndexRecordReferenceFormat.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/styles/tests/PlainTextCoder.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

Ref<const AttributedString> text(const QString& s) { return AttributedString::make(s); }

// The sort strings joined by spaces, so that one comparison checks both the content and the order
// of a list.
QString recordNames(const TQIndexRecordList& records) {
    QStringList names;
    for (const auto& r : records) names << r->sortString();
    return names.join(QLatin1Char(' '));
}

// An index with the tree  a (a1 (a1x), a2), b; each record's sort string is its name.
class IndexTree : public ::testing::Test {
protected:
    // Member initialisers run before this body, so the soup exists when the index and the records
    // are made in it. The records are made and named first and linked afterwards; a1 gets its
    // child through addRecord(), the other lists are set whole.
    IndexTree() {
        index = TQIndex::indexWithSoupNameIndexDisplayAttributes(*soup, text(QStringLiteral("Main")).get(), nullptr);
        // Goes over the members' addresses, since assigning to copies would leave the members
        // null.
        for (auto* r : {&a, &a1, &a1x, &a2, &b}) *r = TQIndexRecord::indexRecordWithSoup(*soup);
        const char* names[] = {"a", "a1", "a1x", "a2", "b"};
        int i = 0;
        for (const auto& r : {a, a1, a1x, a2, b}) r->setSortString(QString::fromLatin1(names[i++]));
        index->setRecords({a, b});
        a->setRecords({a1, a2});
        a1->addRecord(*a1x);
    }

    Ref<TQSoup> soup = makeRef<TQSoup>();
    Ref<const TQIndex> index;
    Ref<const TQIndexRecord> a, a1, a1x, a2, b;
};

// The keys of the records whose lists were stored.
class StoredLists {
public:
    // Listens from its construction on, so a test makes it after the fixture has built the tree
    // and sees just the changes that follow. Keys are added in the order the notifications arrive,
    // and a list stored twice appears twice. The observers capture this, so the object must stay
    // where it was made.
    StoredLists() {
        for (const char* name : {"TQIndexChanged", "TQIndexRecordChanged"})
            token_.observe(QString::fromLatin1(name), nullptr, [this](const Notification& n) {
                // Notifications without a change description are passed over.
                if (const auto* d = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(n.userInfo.get()))
                    keys.push_back(d->soupKey());
            });
    }
    std::vector<QString> keys;

private:
    // Declared after keys and so destroyed before it, since the observers append to keys.
    ObserverToken token_;
};

}  // namespace

// ---- Enumerations

TEST(IndexEnumerations, TablesValuesAndTexts) {
    EXPECT_EQ(TQIndexSortingType::getInstances().size(), 3u);
    EXPECT_EQ(TQIndexNumbersAndSymbolsGroupHandlingType::getInstances().size(), 5u);
    EXPECT_EQ(TQIndexLayoutType::getInstances().size(), 2u);
    EXPECT_EQ(TQIndexRecordReferenceType::getInstances().size(), 2u);
    EXPECT_EQ(TQIndexLocatorRangeAbbreviationType::getInstances().size(), 4u);
    EXPECT_EQ(TQIndexMarkType::getInstances().size(), 12u);
    EXPECT_EQ(TQIndexMarkScope::getInstances().size(), 5u);

    // The 12 mark types run from 0 to 11, so 12 gives null. An unknown XML word falls back to
    // regular instead. Callers therefore have to check the lookup by number, but get a usable type
    // from the one by word.
    EXPECT_EQ(TQIndexMarkType::indexMarkTypeWithValue(11)->tqxmlValue(), QStringLiteral("custom-5"));
    EXPECT_EQ(TQIndexMarkType::indexMarkTypeWithValue(12), nullptr);
    // The text shown and the word in the archive can differ: ff. with a full stop and ff without.
    EXPECT_EQ(TQIndexMarkType::indexMarkTypeWithValue(6)->stringDescription(), QStringLiteral("ff."));
    EXPECT_EQ(TQIndexMarkType::indexMarkTypeWithValue(6)->tqxmlValue(), QStringLiteral("ff"));
    EXPECT_EQ(TQIndexMarkType::instanceWithXMLValue(QStringLiteral("bogus"))->tqxmlValue(), QStringLiteral("regular"));
    EXPECT_EQ(TQIndexNumbersAndSymbolsGroupHandlingType::indexNumbersAndSymbolsGroupHandlingTypeWithValue(3)
                  ->stringDescription(),
              QStringLiteral("Group Numbers & Symbols Separately"));
    EXPECT_EQ(TQIndexMarkScope::indexMarkScopeWithValue(4)->tqxmlValue(), QStringLiteral("autotitle-section"));
}

// ---- Marks and manual locators

TEST(IndexMark, ScopeSizesAffixesAndTheirArchiveForm) {
    const auto* paragraph = TQIndexMarkScope::indexMarkScopeWithValue(1);
    const auto* word = TQIndexMarkScope::indexMarkScopeWithValue(0);
    const auto* main = TQIndexMarkType::indexMarkTypeWithValue(1);
    // The constructor adjusts what it is given. Without a unique ID it makes one of 36 characters.
    // The scope size 0 becomes 1 for a paragraph, and the 5 given for a word below becomes 0. An
    // empty prefix or suffix is treated as none.
    const auto byParagraph =
        makeRef<TQIndexMark>(QStringLiteral("r1"), std::nullopt, main, paragraph, 0, QStringLiteral("see "), QString());
    const auto byWord =
        makeRef<TQIndexMark>(QStringLiteral("r1"), QStringLiteral("u-1"), main, word, 5, QString(), std::nullopt);
    EXPECT_EQ(byParagraph->scopeSize(), 1u);
    EXPECT_EQ(byParagraph->uniqueIdentification().size(), 36);
    EXPECT_EQ(byWord->scopeSize(), 0u);
    EXPECT_FALSE(byWord->prefix());
    EXPECT_FALSE(byWord->suffix());
    EXPECT_FALSE(byParagraph->suffix());

    const QByteArray xml = contenttest::archive(
        Dictionary{{QStringLiteral("index-mark.p"), byParagraph}, {QStringLiteral("index-mark.w"), byWord}});
    // Absent parts are not written: the element of the word mark, checked next, has no scope-size,
    // prefix or suffix.
    EXPECT_TRUE(xml.contains("scope='paragraph' scope-size='1' prefix='see '")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<index-mark.w record-id='r1' unique-id='u-1' type='main' scope='word'/>"))
        << xml.toStdString();
    const std::vector<QString> keys{QStringLiteral("index-mark.p"), QStringLiteral("index-mark.w")};

    const auto read = contenttest::unarchive(xml, keys);
    ASSERT_TRUE(read);
    // An ordinary reading keeps the unique IDs, without which the marks would not compare equal.
    EXPECT_TRUE(read->valueForKey<TQIndexMark>(keys[0])->isEqual(*byParagraph));
    EXPECT_TRUE(read->valueForKey<TQIndexMark>(keys[1])->isDeeplyEqual(*byWord, false));

    // Pasted marks are new marks; marks differing only so are not equal.
    const auto pasted = contenttest::unarchive(xml, keys, nullptr, true);
    ASSERT_TRUE(pasted);
    const auto* copy = pasted->valueForKey<TQIndexMark>(keys[1]);
    EXPECT_NE(copy->uniqueIdentification(), byWord->uniqueIdentification());
    EXPECT_FALSE(copy->isEqual(*byWord));
    // Making a mark unique returns a new mark and leaves the receiver as it was. The new one still
    // belongs to the same record.
    EXPECT_FALSE(byWord->indexMarkByMakingUnique()->isEqual(*byWord));
    EXPECT_EQ(byWord->indexMarkByMakingUnique()->recordID(), QStringLiteral("r1"));
}

TEST(IndexMark, UnknownWordsAndTheRun) {
    // An archive written by hand with words that the tables do not have and a scope-size that is
    // not a number. None of this may make the reading fail; the type falls back to regular and the
    // scope to word.
    const QByteArray xml = "<?xml version='1.0' encoding='UTF-8'?><archive writer-version='20' "
                           "compatibility-version='18'><pooled-objects/><root>"
                           "<index-mark record-id='r' unique-id='u' type='huge' scope='galaxy' scope-size='x'/>"
                           "<manual-locator type='figure'/><manual-locator.b>xii</manual-locator.b>"
                           "</root></archive>";
    const auto read = contenttest::unarchive(
        xml, {QStringLiteral("index-mark"), QStringLiteral("manual-locator"), QStringLiteral("manual-locator.b")});
    ASSERT_TRUE(read);
    const auto* mark = read->valueForKey<TQIndexMark>(QStringLiteral("index-mark"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->type()->tqxmlValue(), QStringLiteral("regular"));
    EXPECT_EQ(mark->scope()->tqxmlValue(), QStringLiteral("word"));
    const auto* locator = read->valueForKey<TQIndexManualLocator>(QStringLiteral("manual-locator"));
    ASSERT_TRUE(locator);
    // An element without text gives an empty content. A locator without a type attribute, like the
    // second one, gets the type with value 0, while figure has value 3.
    EXPECT_EQ(locator->content(), QString(""));
    EXPECT_EQ(locator->type()->value(), 3);
    const auto* b = read->valueForKey<TQIndexManualLocator>(QStringLiteral("manual-locator.b"));
    EXPECT_EQ(b->content(), QStringLiteral("xii"));
    EXPECT_EQ(b->type()->value(), 0);

    // The attributes of the text around the place where the mark goes in. modelString() takes over
    // the marker but drops the character insertion, and adds the mark under a key of its own.
    const Dictionary around{{kCharacterInsertionKey, makeRef<String>(QStringLiteral("ins"))},
                            {kMarkerKey, ObjectRef(TQMarkerType::markerTypeWithValue(2))}};
    const auto run = mark->modelString(around);
    // One character stands for the mark in the text, and its attribute is the mark object itself,
    // not a copy.
    ASSERT_EQ(run->string(), QString(QChar(TQIndexMarkCharacter)));
    EXPECT_FALSE(run->attributeAtIndex(kCharacterInsertionKey, 0));
    EXPECT_EQ(run->attributeAtIndex(kMarkerKey, 0).get(), TQMarkerType::markerTypeWithValue(2));
    EXPECT_EQ(run->attributeAtIndex(kInlineIndexMarkKey, 0).get(), mark);
}

// ---- Records and their trees

TEST_F(IndexTree, RemovingStoresOneListPerChangedLevel) {
    // Just a1 holds a1x in its list, so a1 is the one object stored. The lists of a and of the
    // index do not change and send no notification.
    StoredLists stored;
    EXPECT_TRUE(index->removeRecords({a1x}));
    EXPECT_EQ(stored.keys, std::vector<QString>{a1->soupKey()});
    EXPECT_TRUE(a1->records().empty());
    EXPECT_FALSE(a1->storageValueForKey(TQIndexRecordRecordsKey)) << "an empty list removes the key";

    // A top-level record whose own child goes too: its list is pruned first.
    stored.keys.clear();
    // a leaves the list of the index and a2 leaves the list of a. The deeper list is stored first,
    // so the keys come as a, then the index. Although a is out of the tree, it keeps its pruned
    // list with a1.
    EXPECT_TRUE(index->removeRecords({a, a2}));
    EXPECT_EQ(stored.keys, (std::vector<QString>{a->soupKey(), index->soupKey()}));
    EXPECT_EQ(recordNames(a->records()), QStringLiteral("a1"));
    EXPECT_EQ(recordNames(index->records()), QStringLiteral("b"));
    EXPECT_FALSE(b->removeRecords({b})) << "the receiver itself is in the collection";
}

TEST_F(IndexTree, SettingListsAndLookingRecordsUp) {
    StoredLists stored;
    a->setRecords({a1, a2});
    EXPECT_TRUE(stored.keys.empty()) << "the same list is not stored again";
    // An empty list takes the key out of the storage, and records() answers an absent key with an
    // empty list. The children are put back below because the lookups need the full tree.
    a->setRecords({});
    EXPECT_FALSE(a->storageValueForKey(TQIndexRecordRecordsKey));
    EXPECT_TRUE(a->records().empty());
    a->setRecords({a1, a2});

    std::vector<QString> ids;
    // The order is depth first, each parent before its children. The index does not add a key of
    // its own, whereas a record starts with its own, as the call on a1 shows.
    index->collectReferredRecordIDs(ids);
    EXPECT_EQ(ids, (std::vector<QString>{a->soupKey(), a1->soupKey(), a1x->soupKey(), a2->soupKey(), b->soupKey()}));
    ids.clear();
    a1->collectReferredRecordIDs(ids);
    EXPECT_EQ(ids, (std::vector<QString>{a1->soupKey(), a1x->soupKey()}));
    // The search goes down through the levels, and a record also finds itself. An unknown ID gives
    // null.
    EXPECT_TRUE(index->recordWithID(a1x->soupKey())->isEqual(*a1x));
    EXPECT_TRUE(a1x->recordWithID(a1x->soupKey())->isEqual(*a1x));
    EXPECT_FALSE(index->recordWithID(QStringLiteral("nope")));
    EXPECT_EQ(a->description(), QStringLiteral(" subrecords: ( subrecords: (), )")) << "names are empty texts";
}

TEST_F(IndexTree, WalksTreesAndTheirStops) {
    std::vector<std::pair<std::int64_t, QString>> seen;
    // Notes the indent and the name of what is visited. The walk hands over containers, and the
    // index is a container but not a record, so the cast gives null for it.
    const auto record = [&](std::int64_t indent, const TQIndexRecordContainer& c, bool*) {
        const auto* r = dynamic_cast<const TQIndexRecord*>(&c);
        seen.emplace_back(indent, r ? r->sortString() : QStringLiteral("index"));
    };
    // Starting at -1 leaves the index out and puts its own records at 0. Starting at 0, as below,
    // reports the index first and its records at 1.
    index->walkStructureWithIndent(-1, record);
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::int64_t, QString>>{{0, "a"}, {1, "a1"}, {2, "a1x"}, {1, "a2"}, {0, "b"}}));
    seen.clear();
    // Setting stop at a1 ends the whole walk and not just the way down: neither the child a1x nor
    // the sibling a2 nor b is visited.
    index->walkStructureWithIndent(0, [&](std::int64_t indent, const TQIndexRecordContainer& c, bool* stop) {
        record(indent, c, stop);
        // The index is ruled out by its address first, because the static_cast is valid for
        // records alone.
        if (&c != index.get() && static_cast<const TQIndexRecord&>(c).sortString() == QLatin1String("a1")) *stop = true;
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, QString>>{{0, "index"}, {1, "a"}, {2, "a1"}}));

    // The root node holds the index, and the nodes below mirror the records: a and b, then a1 and
    // a2 under a, then a1x under a1.
    const TQHierarchicalTreeNodeRef tree = index->treeRepresentation();
    EXPECT_EQ(tree->content().get(), index.get());
    ASSERT_EQ(tree->subnodes().size(), 2u);
    ASSERT_EQ(tree->subnodes()[0]->subnodes().size(), 2u);
    EXPECT_EQ(tree->subnodes()[0]->subnodes()[0]->subnodes().size(), 1u);
    EXPECT_TRUE(tree->subnodes()[1]->content()->isEqual(*b));
}

TEST_F(IndexTree, ACycleFromAFileIsWalkedOnce) {
    // A walk that did not remember where it had been would follow this ring without end. The 5
    // visits are the five records, each once. Collecting, describing and removing have to end as
    // well. The lookup uses an ID that is not there, because a search that finds its record could
    // return before it meets the ring.
    a1x->addRecord(*a);  // a > a1 > a1x > a
    int visits = 0;
    index->walkStructureWithIndent(-1, [&](std::int64_t, const TQIndexRecordContainer&, bool*) { ++visits; });
    EXPECT_EQ(visits, 5);
    std::vector<QString> ids;
    index->collectReferredRecordIDs(ids);
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_FALSE(index->recordWithID(QStringLiteral("nope")));
    EXPECT_FALSE(a->description().isEmpty());
    EXPECT_TRUE(index->removeRecords({a2}));
    EXPECT_EQ(recordNames(a->records()), QStringLiteral("a1"));
}

TEST_F(IndexTree, RecordValuesAliasesAndReferences) {
    // The name of a new record is not empty: it holds the single character U+0003. plainName()
    // leaves that character out, as the end of this test shows.
    const auto fresh = TQIndexRecord::indexRecordWithSoup(*soup);
    ASSERT_TRUE(fresh->name());
    EXPECT_EQ(fresh->name()->string(), QString(QChar(0x0003)));
    EXPECT_EQ(fresh->sortString(), QString(""));
    EXPECT_TRUE(fresh->manualLocators().empty());
    EXPECT_FALSE(fresh->excludeFromIndex());

    // Written straight into the storage, past setAliasTarget(), to get an empty key there.
    fresh->setStorageValueForKey(String::with(QString("")), TQIndexRecordIndexAliasTarget);
    EXPECT_FALSE(fresh->aliasTarget()) << "an empty key is no target";
    fresh->setAliasTarget(b.get());
    EXPECT_TRUE(fresh->aliasTarget()->isEqual(*b));
    // Deleting the target leaves its ID in the alias. aliasTarget() then gives null while
    // aliasTargetID() still returns the key, so an ID that is not empty does not prove that the
    // record exists.
    soup->deleteStorageForKey(b->soupKey());
    EXPECT_FALSE(fresh->aliasTarget()) << "a deleted target";
    EXPECT_EQ(fresh->aliasTargetID(), b->soupKey());

    const auto direct = TQIndexRecordCrossReference::directReferenceWithRecordID(a->soupKey());
    const auto other = TQIndexRecordCrossReference::directReferenceWithRecordID(a2->soupKey());
    const auto generic = TQIndexRecordCrossReference::genericReferenceWithText(text(QStringLiteral("see also")));
    const auto noID = TQIndexRecordCrossReference::directReferenceWithRecordID(QString(""));
    fresh->setReferences({direct, other, generic, noID});
    // Drops the direct reference to a and the alias to b. The reference to a2 stays because a2 is
    // not in the list, the generic one because it names no record, and the one with an empty ID
    // although the list contains an empty string.
    fresh->clearNonStructureReferencesToRecordIDs({a->soupKey(), b->soupKey(), QString("")});
    const auto kept = fresh->references();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(kept[0]->isEqual(*other));
    EXPECT_TRUE(kept[1]->isEqual(*generic));
    EXPECT_TRUE(kept[2]->isEqual(*noID));
    EXPECT_FALSE(fresh->aliasTarget());
    EXPECT_TRUE(fresh->aliasTargetID().isEmpty());

    const auto locator = makeRef<TQIndexManualLocator>(TQIndexMarkType::indexMarkTypeWithValue(5), QStringLiteral("9"));
    fresh->setManualLocators({locator});
    EXPECT_EQ(fresh->manualLocators().size(), 1u);
    fresh->setManualLocators({});
    EXPECT_FALSE(fresh->storageValueForKey(TQIndexRecordManualLocators));

    fresh->setName(text(QStringLiteral("Zebra\x03")));
    EXPECT_EQ(fresh->plainName(), QStringLiteral("Zebra"));
    // The filter matches inside a word: ebr is found in Zebra.
    EXPECT_TRUE(fresh->evaluateTextFilter(QStringLiteral("ebr"), nullptr, nullptr));
}

TEST_F(IndexTree, DisplayAttributesComeFromTheIndexThenItsStyle) {
    LogCapture log;
    // The fixture made the index without display attributes, so there is no style to fall back on.
    // The lookup gives null and logs the reason; it does not raise.
    EXPECT_FALSE(index->indexDisplayAttributeForKey(QStringLiteral("index-locator-prefix")));
    EXPECT_TRUE(log.messages().last().contains(QStringLiteral("missing style in index display attributes")));

    Dictionary styleAttributes{{QStringLiteral("index-locator-prefix"), String::with(QStringLiteral(" "))}};
    const auto style =
        makeRef<TQIndexStyle>(QStringLiteral("Index"), TQIndexStyle::generateUniqueStyleID(), styleAttributes);
    // The separator is set on the index itself and the prefix just in its style, so the two
    // lookups below go different ways: one ends in this dictionary, the other in the style that it
    // holds.
    const Dictionary attributes{{kTQIndexStyleDisplayAttributeKey, style},
                                {QStringLiteral("index-locator-separator"), String::with(QStringLiteral("; "))}};
    index->setDisplayAttributes(&attributes);
    EXPECT_EQ(
        objectCast<const String>(index->indexDisplayAttributeForKey(QStringLiteral("index-locator-separator")).get())
            ->string(),
        QStringLiteral("; "));
    EXPECT_EQ(objectCast<const String>(index->indexDisplayAttributeForKey(QStringLiteral("index-locator-prefix")).get())
                  ->string(),
              QStringLiteral(" "));
    // Neither the index nor its style has this key. The result is null again, and this time the
    // message names the key.
    EXPECT_FALSE(index->indexDisplayAttributeForKey(QStringLiteral("index-layout-type")));
    EXPECT_TRUE(log.messages().last().contains(QStringLiteral("missing index-layout-type attribute in index style")));
}

TEST_F(IndexTree, IndexesAndRecordsRoundTripThroughTheArchive) {
    // The coder is used for writing and for reading, so the scope has to last until the archive
    // has been read back.
    styletest::PlainTextCoderScope coder;
    // Gives a more than a name and children, so that the deep comparison below has something to
    // lose: values left unset would come back equal even if they were never written.
    a->setComment(TQMetadataComment::metadataCommentWithContent(QStringLiteral("note")));
    a->setMarker(TQMarkerType::markerTypeWithValue(4));
    a->setExcludeFromIndex(true);
    a->setReferences({TQIndexRecordCrossReference::directReferenceWithRecordID(b->soupKey()),
                      TQIndexRecordCrossReference::genericReferenceWithText(text(QStringLiteral("elsewhere")))});
    a->setManualLocators(
        {makeRef<TQIndexManualLocator>(TQIndexMarkType::indexMarkTypeWithValue(6), QStringLiteral("4"))});
    a->setStorageValueForKey(
        makeRef<Dictionary>(Dictionary{{QStringLiteral("origin"), String::with(QStringLiteral("import"))}}),
        TQIndexRecordAuxiliaryInfo);
    b->setName(text(QStringLiteral("Bee")));
    const Dictionary attributes{{QStringLiteral("index-locator-separator"), String::with(QStringLiteral("; "))}};
    index->setDisplayAttributes(&attributes);

    const QByteArray xml = contenttest::archive(Dictionary{{QStringLiteral("soup"), soup}});
    // Looks for pieces of the XML itself, because a round trip alone would also pass if writer and
    // reader agreed on a different form.
    for (const char* part : {"type='index'", "<name>Main</name>", "<name>Bee</name>", "<sort-string>a1x</sort-string>",
                             "<exclude-from-index value='yes'/>", "<generic-text>elsewhere</generic-text>",
                             "<element type='ff'>4</element>", "<origin>import</origin>"})
        EXPECT_TRUE(xml.contains(part)) << part << "\n" << xml.toStdString();
    // The coder notes the flags it is called with. Writing passes 20 and reading, checked below,
    // 28, so the two directions cannot share one value.
    EXPECT_EQ(coder.coder.encodeFlags.load(), 20u);
    const auto root = contenttest::unarchive(xml, {QStringLiteral("soup")});
    ASSERT_TRUE(root);
    EXPECT_EQ(coder.coder.decodeFlags.load(), 28u);
    const auto* read = root->valueForKey<TQSoup>(QStringLiteral("soup"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqual(*soup, false)) << xml.toStdString();
    // Soup keys survive the archive, so the index is found under the key it had before.
    const auto readIndex = refCast<const TQIndex>(read->modelObjectForKey(index->soupKey()));
    ASSERT_TRUE(readIndex);
    EXPECT_EQ(recordNames(readIndex->records()), QStringLiteral("a b"));
    EXPECT_EQ(readIndex->records()[0]->references().size(), 2u);
}

// ---- Formats

TEST(IndexFormats, TheDefaultGroupFormatAndElementNames) {
    // The style is a plain String here, which is why the character-style element in the archive
    // holds just S.
    const auto format = TQIndexGroupFormat::defaultFormatWithCharacterStyle(String::with(QStringLiteral("S")));
    ASSERT_EQ(format->elements().size(), 2u);
    EXPECT_EQ(format->elements()[0]->type(), TQIndexGroupFormatElement::GroupLetter);
    EXPECT_EQ(format->elements()[1]->menuTitle(), QStringLiteral("eot"));
    const QByteArray xml = contenttest::archive(Dictionary{{QStringLiteral("group-format"), format}});
    EXPECT_TRUE(
        xml.contains("<element><type>group-letter</type><character-attributes><character-style>S</character-style>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<element><type>eot</type><character-attributes>")) << xml.toStdString();
    // Neither element carries a text of its own, so no text element is written.
    EXPECT_FALSE(xml.contains("<text>"));

    LogCapture log;
    using Reference = TQIndexRecordReferenceFormatElement;
    EXPECT_EQ(Reference::indexRecordReferenceFormatElementTypeToString(3), QStringLiteral("super-name"));
    EXPECT_EQ(Reference::stringToIndexGroupFormatElementType(QStringLiteral("super-name")), 3);
    // An unknown word gives 0 and, below, an unknown number gives an empty string. Both log a
    // message and do not raise.
    EXPECT_EQ(Reference::stringToIndexGroupFormatElementType(QStringLiteral("hyper-name")), 0);
    EXPECT_TRUE(log.messages().last().contains(QStringLiteral("unknown string: hyper-name")));
    EXPECT_EQ(TQIndexGroupFormatElement::indexGroupFormatElementTypeToString(7), QString(""));
    EXPECT_TRUE(log.messages().last().contains(QStringLiteral("unknown type: 7")));
}

TEST(IndexFormats, ReferenceFormatsRoundTripAndCompareDeeply) {
    using Element = TQIndexRecordReferenceFormatElement;
    // The first element is free text with nothing in it. Its empty text is left out of the XML,
    // but the element itself is written, so three elements come back and the positions of the
    // others hold.
    const auto format = TQIndexRecordReferenceFormat::formatWithElements(
        {Element::formatElementWithType(Element::FreeText, nullptr, QString("")),
         Element::formatElementWithType(Element::SuperName, nullptr, std::nullopt),
         Element::formatElementWithType(Element::FreeText, nullptr, QStringLiteral(", "))});
    const QByteArray xml = contenttest::archive(Dictionary{{QStringLiteral("record-reference-format"), format}});
    EXPECT_TRUE(xml.contains("<element><type>free-text</type></element>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<type>super-name</type>")) << xml.toStdString();
    const auto root = contenttest::unarchive(xml, {QStringLiteral("record-reference-format")});
    ASSERT_TRUE(root);
    const auto* read = root->valueForKey<TQIndexRecordReferenceFormat>(QStringLiteral("record-reference-format"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->elements().size(), 3u);
    EXPECT_EQ(read->elements()[1]->type(), Element::SuperName);
    EXPECT_EQ(read->elements()[2]->text(), QStringLiteral(", "));

    // Elements differing only in their styles' identifiers.
    const auto s1 = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"));
    const auto s2 = refCast<TQCharacterStyle>(s1->copyStyle(true));
    const Dictionary one{{kCharacterStyleKey, s1}};
    const Dictionary two{{kCharacterStyleKey, s2}};
    const auto f1 =
        TQIndexRecordReferenceFormat::formatWithElements({Element::formatElementWithType(1, &one, std::nullopt)});
    const auto f2 =
        TQIndexRecordReferenceFormat::formatWithElements({Element::formatElementWithType(1, &two, std::nullopt)});
    // With true the comparison passes over the identifiers of the styles, down through the format,
    // its element and the attribute dictionary. With false they count, and the two formats differ.
    EXPECT_TRUE(f1->isDeeplyEqual(*f2, true));
    EXPECT_FALSE(f1->isDeeplyEqual(*f2, false));
}

// ---- The index style with the index model's values

TEST(IndexStyleValues, ADefaultIndexStyleHoldsTheModelsValuesAndASetHoldingItSavesAndReadsBack) {
    auto set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    const auto character = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body text"));
    set->addStyle(character);
    set->addStyle(TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body")));
    set->addStyle(TQSectionStyle::defaultSectionStyle());
    // The style takes its values from the set, so the character style has to be there already: the
    // group heading format below refers to that very object. The index style joins the set
    // afterwards.
    const auto style = makeRef<TQIndexStyle>(QStringLiteral("Index"), *set);
    set->addStyle(style);
    const Dictionary& a = *style->attributes();
    // Enumeration instances are shared, so comparing pointers is enough.
    EXPECT_EQ(a.rawObjectForKey(QStringLiteral("index-sorting-type")),
              TQIndexSortingType::indexSortingTypeWithValue(1));
    EXPECT_EQ(a.rawObjectForKey(QStringLiteral("index-locator-range-abbreviation-type")),
              TQIndexLocatorRangeAbbreviationType::indexLocatorAbbreviationTypeWithValue(3));
    const auto* group = a.valueForKey<TQIndexGroupFormat>(QStringLiteral("index-group-heading-format"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->elements()[0]->characterAttributes()->rawObjectForKey(kCharacterStyleKey), character.get());
    const auto* toSub = a.valueForKey<TQIndexRecordReferenceFormat>(QStringLiteral("index-xref-to-sub-format"));
    ASSERT_TRUE(toSub);
    ASSERT_EQ(toSub->elements().size(), 4u);
    EXPECT_EQ(toSub->elements()[1]->text(), QStringLiteral(":"));
    EXPECT_FALSE(toSub->elements()[0]->text());

    // The headings are wrapped and the attribute dictionaries under their XML names.
    const Ref<Dictionary> encodable = TQDictionaryByConvertingIndexAttributesToEncodableTypes(a);
    EXPECT_TRUE(encodable->valueForKey<TQIndexModelTextEncodingWrapper>(QStringLiteral("index-xref-see-prefix")));
    EXPECT_TRUE(encodable->valueForKey<Dictionary>(QStringLiteral("index-character-attributes"))
                    ->containsKey(QStringLiteral("character-style")));

    // The section coding the document format will install (it has none yet).
    TQStyleModelServices::AttributeCoding sections;
    // A key needs all three entries: the way from key to XML name for writing, the way back for
    // reading, and the builder that makes the object.
    sections.internalToXML.insert(kSectionStyleKey, QStringLiteral("section-style"));
    sections.xmlToInternal.insert(QStringLiteral("section-style"), kSectionStyleKey);
    sections.builders.insert(QStringLiteral("section-style"), TQSectionStyle::xmlBuilder());
    // Has to be bound before the round trip, because the set also holds a section style.
    const ScopedHook sectionCoding(TQStyleModelServices::sectionAttributeCodingHook(), sections);

    const Dictionary root{{QStringLiteral("style-set"), set}};
    const ObjectRef read = TQStyleModelServices::archiveRoundTrip(
        root,
        TQXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("style-set"), TQStyleSet::xmlBuilder()}}),
        nullptr);
    const auto* readRoot = objectCast<const Dictionary>(read.get());
    ASSERT_TRUE(readRoot);
    const auto* readSet = readRoot->valueForKey<TQStyleSet>(QStringLiteral("style-set"));
    ASSERT_TRUE(readSet);
    ASSERT_EQ(readSet->indexStyles().size(), 1u);
    const auto readStyle = TQStyleCast<TQIndexStyle>(readSet->indexStyles()[0].get());
    ASSERT_TRUE(readStyle);
    // Goes key by key first, so that a failure names the attribute. The comparison of the whole
    // styles after it would just tell that they differ.
    for (const QString& key : allIndexDisplayAttributeKeys())
        EXPECT_TRUE(TQObjectIsDeeplyEqual(a.rawObjectForKey(key), readStyle->attributes()->rawObjectForKey(key), false))
            << key.toStdString();
    EXPECT_TRUE(readStyle->isDeeplyEqual(*style, false));
}

}  // namespace kavrit
