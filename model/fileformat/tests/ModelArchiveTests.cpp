/*
 * Checks the XML archive of the model from both sides: what the archiver writes for pooled
 * objects, package folders and versions, and what the unarchiver accepts, refuses or drops. Most
 * tests encode a small root object or a short text, then search the XML or read it back with
 * builders given for the elements of interest. The override collection tests show that equal
 * content shares one pooled reference within a kind. The attribute name tests compare the mapping
 * tables with literal names and check that the names have builders.
 */
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/fileformat/TQIdentificationEncodingHelper.h"
#include "model/fileformat/TQKavritXMLOverrideCollection.h"
#include "model/fileformat/TQXMLMappings.h"

#include "model/content/TQMetadataComment.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQTagSet.h"

#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQStyleModelServices.h"

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/tests/LogCapture.h"
#include "base/xml/TQXMLNSStringBuilder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace fileformattest;

// A root of pooled doubles, one under each tag given.
class PooledRoot final : public Object, public TQXMLCoding {
public:
    // The value rises with each tag, so no two of the pooled doubles are equal. The reference
    // elements are named "r", which keeps them apart from the pooled elements that carry the
    // kind's tag.
    explicit PooledRoot(std::vector<QString> tags) : tags_(std::move(tags)) {}
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        int n = 0;
        for (const QString& tag : tags_)
            coder.encodePooledObjectReferenceForTypeWithTag(makeRef<PooledDouble>(n++), tag, QStringLiteral("r"));
    }

private:
    std::vector<QString> tags_;
};

// Feeds the archiver one object of each kind it lists, then checks the header and the order of the
// sections. A new kind changes the count of 26, and a new format version changes the two version
// strings.
TEST(ModelArchive, PooledKindsByLevelVersionsAndCreator) {
    std::vector<QString> tags;
    for (const TQKavritXMLPooledKind& kind : TQKavritXMLArchiver::pooledKinds())
        tags.push_back(QString::fromLatin1(kind.tag));
    ASSERT_EQ(tags.size(), 26u);
    const QByteArray xml = write(PooledRoot(tags)).xml;
    EXPECT_TRUE(xml.contains("writer-version='20'")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("compatibility-version='18'"));
    EXPECT_TRUE(xml.contains("creator='com.wuntar.kavrit'"));

    // Sections in ascending level, each reference its kind's prefix and index.
    unsigned lastLevel = 0;
    qsizetype lastAt = 0;
    std::vector<std::pair<unsigned, qsizetype>> placed;
    for (const TQKavritXMLPooledKind& kind : TQKavritXMLArchiver::pooledKinds()) {
        // Each kind has a single object here, so its index is 0 although the objects' values
        // differ: indexes count within a kind, not across the archive. The search text begins with
        // the kind's own tag, so it finds the pooled element and not the reference to it.
        const qsizetype at = xml.indexOf(QByteArray("<") + kind.tag + " ref='" + kind.prefix + "-0'");
        ASSERT_GE(at, 0) << kind.tag;
        placed.emplace_back(kind.level, at);
    }
    // Sorted by position in the XML, not by level; sorting by level would make the check below
    // pass whatever the archiver wrote.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [level, at] : placed) {
        // Equal levels may follow each other in either order; only a step down fails. Levels 1, 1,
        // 2 would pass and 1, 2, 1 would not.
        EXPECT_GE(level, lastLevel) << "at " << at;
        lastLevel = level;
        lastAt = at;
    }
    (void)lastAt;
}

// The archiver's table and the classes each state a tag and a prefix, and the two must agree. The
// lookup goes by the class's tag, so a wrong tag shows up as a missing kind and a wrong prefix as
// a mismatch. The list has 14 classes against the 26 kinds counted above, so a kind left out here
// is not compared with its class.
TEST(ModelArchive, TagsAndPrefixesAreTheClasses) {
    const std::pair<QString, QString> classes[] = {
        {TQTextLanguage::pooledObjectTag(), TQTextLanguage::pooledObjectPrefix()},
        {TQMetadataComment::pooledObjectTag(), TQMetadataComment::pooledObjectPrefix()},
        {TQTagSet::pooledObjectTag(), TQTagSet::pooledObjectPrefix()},
        {TQCharacterStyle::pooledObjectTag(), TQCharacterStyle::pooledObjectPrefix()},
        {TQSectionStyle::pooledObjectTag(), TQSectionStyle::pooledObjectPrefix()},
        {TQParagraphStyle::pooledObjectTag(), TQParagraphStyle::pooledObjectPrefix()},
        {TQListStyle::pooledObjectTag(), TQListStyle::pooledObjectPrefix()},
        {TQReferenceFormat::pooledObjectTag(), TQReferenceFormat::pooledObjectPrefix()},
        {TQNoteStyle::pooledObjectTag(), TQNoteStyle::pooledObjectPrefix()},
        {TQPageStyle::pooledObjectTag(), TQPageStyle::pooledObjectPrefix()},
        {TQIndexStyle::pooledObjectTag(), TQIndexStyle::pooledObjectPrefix()},
        {TQKavritXMLCharacterOverrideCollection::pooledObjectTag(),
         TQKavritXMLCharacterOverrideCollection::pooledObjectPrefix()},
        {TQKavritXMLPageOverrideCollection::pooledObjectTag(), TQKavritXMLPageOverrideCollection::pooledObjectPrefix()},
        {TQKavritXMLTableCellAttributeCollection::pooledObjectTag(),
         TQKavritXMLTableCellAttributeCollection::pooledObjectPrefix()},
    };
    for (const auto& [tag, prefix] : classes) {
        const TQKavritXMLPooledKind* kind = TQKavritXMLArchiver::pooledKindWithTag(tag);
        ASSERT_TRUE(kind) << tag.toStdString();
        EXPECT_EQ(QString::fromLatin1(kind->prefix), prefix) << tag.toStdString();
    }
}

TEST(ModelArchive, FoldersOfThePackage) {
    class BinaryRoot final : public Object, public TQXMLCoding {
    public:
        // The same data goes into two folders under two tags, and then once more under a fixed
        // name.
        void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
            const auto data = Data::with(QByteArray("bytes"));
            coder.encodeBinaryObjectReferenceForTypeWithTagExtension(data, kTQKavritImagesFolder,
                                                                     QStringLiteral("image"), QStringLiteral("png"));
            coder.encodeBinaryObjectReferenceForTypeWithTagExtension(data, kTQKavritBibliographicReferencesFolder,
                                                                     QStringLiteral("record"), QStringLiteral("xml"));
            coder.encodeNamedBinaryNameFolder(data, QStringLiteral("description"), kTQKavritTemplateInfoFolder);
        }
    };
    const Ref<FileWrapper> package =
        TQXMLArchiver::archivedFileWrapperWithRootObject<TQKavritXMLArchiver>(BinaryRoot());
    const auto images = package->fileWrapperNamed(QStringLiteral("Images"));
    const auto references = package->fileWrapperNamed(QStringLiteral("Bibliographic References"));
    const auto info = package->fileWrapperNamed(QStringLiteral("Template info"));
    // A folder that was not written gives null, so this must stop the test before the folders are
    // used.
    ASSERT_TRUE(images && references && info);
    // Numbering starts at 0 in each folder, even though both hold the same data. The prefix
    // belongs to the folder and the extension comes from the call: IMG-0.png and Reference-0.xml.
    EXPECT_TRUE(images->fileWrapperNamed(QStringLiteral("IMG-0.png")));
    EXPECT_TRUE(references->fileWrapperNamed(QStringLiteral("Reference-0.xml")));
    // A named binary keeps exactly the name given, with no index and no extension.
    EXPECT_TRUE(info->fileWrapperNamed(QStringLiteral("description")));
}

// The compatibility version decides whether an archive can be read, and the writer version only
// gives the delta. With this format at 20, a writer of 25 that asks for 18 reads with delta 25 -
// 20 = 5, while one that asks for 21 is refused.
TEST(ModelArchive, VersionsAndUnknownSectionsOnReading) {
    struct Case {
        const char* name;
        const char* versions;
        const char* pooled;
        bool reads;
        // Compared only when the case reads; the 0 of the refused case is a filler.
        std::int64_t delta;
    };
    const Case cases[] = {
        {"a newer writer that this one can read", "writer-version='25' compatibility-version='18'", "", true, 5},
        {"a newer format", "writer-version='25' compatibility-version='21'", "", false, 0},
        {"an unknown pooled section is dropped", "writer-version='20' compatibility-version='18'",
         "<gadget ref='g-0'><x/></gadget>", true, 0},
    };
    for (const Case& c : cases) {
        Error error;
        // Starts at -1 so that a delta the unarchiver never set cannot pass for an expected 0.
        std::int64_t delta = -1;
        const ObjectRef root = TQXMLUnarchiver::
            unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                TQKavritXMLUnarchiver>(
                FileWrapper::regularFileWithContents(archiveXML(c.pooled, "<name>n</name>", c.versions)),
                TQXMLDictionaryBuilder::builderWithElementBuilders(
                    {{QStringLiteral("name"), TQXMLNSStringBuilder::builder()}}),
                nullptr, &delta, false, &error);
        // In the unknown section case, the root must still come back although no builder handles
        // the gadget element.
        EXPECT_EQ(bool(root), c.reads) << c.name;
        if (c.reads) {
            EXPECT_EQ(delta, c.delta) << c.name;
        } else {
            EXPECT_EQ(error.code(), TQXMLUnarchiver::kIncompatibleFormatVersion) << c.name;
            EXPECT_EQ(error.text(), QStringLiteral("Incompatible format version")) << c.name;
        }
    }
}

TEST(ModelArchive, LanguagesComeBeforeCharacterStyles) {
    const Styles s;
    AttributedString text;
    append(text, QStringLiteral("a"), s.run({{kTextLanguageKey, TQTextLanguage::noneLanguage()}}));
    const QByteArray xml = writeText(text, 0);
    const qsizetype language = xml.indexOf("<text-language ");
    const qsizetype style = xml.indexOf("<character-style ");
    // A missing element gives -1, and a missing language would then satisfy the comparison below,
    // so both positions are checked first.
    ASSERT_GE(language, 0);
    ASSERT_GE(style, 0);
    EXPECT_LT(language, style);
}

// An identification is read from the attribute or, failing that, from the element's text. Where
// both are present the attribute wins: the last element gives sc-3, not x.
TEST(ModelArchive, IdentificationsOfOlderArchivesAreTheElementText) {
    const QByteArray xml =
        archiveXML("", "<new identification='sc-1'/><old>sc-2</old><both identification='sc-3'>x</both>");
    const Ref<TQXMLObjectBuilding> builder = TQIdentificationEncodingHelper::xmlBuilder();
    const auto root = read(
        xml, {{QStringLiteral("new"), builder}, {QStringLiteral("old"), builder}, {QStringLiteral("both"), builder}});
    ASSERT_TRUE(root);
    for (const auto& [key, expected] : {std::pair{"new", "sc-1"}, {"old", "sc-2"}, {"both", "sc-3"}}) {
        const auto* helper = root->valueForKey<TQIdentificationEncodingHelper>(QString::fromLatin1(key));
        ASSERT_TRUE(helper) << key;
        EXPECT_EQ(helper->identification(), QString::fromLatin1(expected)) << key;
    }
    // Writing uses the attribute form alone, so an archive that held the text form changes shape
    // when it is saved again.
    EXPECT_EQ(rootContent(write(Dictionary{{QStringLiteral("id"),
                                            makeRef<TQIdentificationEncodingHelper>(QStringLiteral("sc-9"))}})
                              .xml),
              QByteArray("<id identification='sc-9'/>"));
}

// ---- Override collections

TEST(OverrideCollections, PooledByContentPerKind) {
    const Styles s;
    // The third paragraph makes its own Number of 18 instead of using this one, so sharing has to
    // come from equal content and not from the same object.
    const ObjectRef size = Number::withDouble(18);
    AttributedString text;
    append(text, QStringLiteral("one\r"), s.paragraphRun({{kCharacterMainSizeKey, size}}));
    append(text, QStringLiteral("plain\r"), s.paragraphRun({{kTextLanguageKey, TQTextLanguage::noneLanguage()}}));
    append(text, QStringLiteral("two"), s.paragraphRun({{kCharacterMainSizeKey, Number::withDouble(18)}}));
    const QByteArray xml = writeText(text, 2);
    EXPECT_EQ(xml.count("over='co-0'"), 2) << "equal overrides in two paragraphs share one reference";
    // Together with the two uses of co-0, this shows that the second paragraph did not create a
    // collection of its own.
    EXPECT_FALSE(xml.contains("co-1"));
    EXPECT_EQ(xml.count("over="), 2) << "a run with only a style and a language has no overrides";

    const Dictionary entries{{xml_space_above, TQFloat::floatWithNumber(4)}};
    const auto paragraph = TQKavritXMLParagraphOverrideCollection::collectionWithAttributes(entries);
    // Both collections are built from the same entries, so only their kind can make them differ.
    // The empty pair below shows the same without any content.
    const auto cell = TQKavritXMLTableCellAttributeCollection::collectionWithAttributes(entries);
    EXPECT_FALSE(paragraph->isEqual(*cell)) << "collections of different kinds are never equal";
    EXPECT_FALSE(TQKavritXMLParagraphOverrideCollection::collectionWithAttributes(Dictionary())
                     ->isEqual(*TQKavritXMLCharacterOverrideCollection::collectionWithAttributes(Dictionary())));
    EXPECT_TRUE(paragraph->isEqual(*TQKavritXMLParagraphOverrideCollection::collectionWithAttributes(entries)));
    // The entry for space above is not kept by the character kind, so the collection is empty
    // although the dictionary was not.
    EXPECT_TRUE(TQKavritXMLCharacterOverrideCollection::collectionWithAttributes(entries)->isEmpty());
    // The cell kind reports that it is not empty even without entries, so isEmpty cannot be used
    // to count the attributes of a cell.
    EXPECT_FALSE(TQKavritXMLTableCellAttributeCollection::collectionWithAttributes(Dictionary())->isEmpty());
}

TEST(OverrideCollections, CellsShareOneReferenceAndReadBackAsDictionaries) {
    class CellsRoot final : public Object, public TQXMLCoding {
    public:
        void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
            for (int i = 0; i < 2; ++i) {
                // Each pass builds a new dictionary and a new collection with equal content. Both
                // must end up as ca-0; pooling by identity would give ca-0 and ca-1.
                const Dictionary cell{{QStringLiteral("padding"), Number::withDouble(2)},
                                      {QStringLiteral("background-color"), TQBackgroundColor::clearColor()}};
                coder.encodeObjectWithTag(TQKavritXMLTableCellAttributeCollection::collectionWithAttributes(cell).get(),
                                          QStringLiteral("attributes"));
            }
            const Dictionary paragraph{{xml_margins, TQParagraphMargins::margins()}};
            coder.encodeObjectWithTag(TQKavritXMLParagraphOverrideCollection::collectionWithAttributes(paragraph).get(),
                                      QStringLiteral("p"));
        }
    };
    const QByteArray xml = write(CellsRoot()).xml;
    // The collections are written as references in the element text. The paragraph collection is
    // po-0 and not po-1, because each kind counts its own objects.
    EXPECT_EQ(rootContent(xml), QByteArray("<attributes>ca-0</attributes><attributes>ca-0</attributes><p>po-0</p>"));
    // Only "p" gets a builder here, so the two attributes elements are not looked at in the
    // result. The reference builder turns the text po-0 back into the pooled object.
    const auto root = read(xml, {{QStringLiteral("p"), TQXMLPooledObjectReferenceBuilder::builder()}});
    ASSERT_TRUE(root);
    const auto* paragraph = root->valueForKey<Dictionary>(QStringLiteral("p"));
    ASSERT_TRUE(paragraph) << "a pooled collection reads back as a dictionary";
    // Comparing the whole key list also shows that reading adds no keys of its own, and that the
    // key is the XML name.
    EXPECT_EQ(paragraph->allKeys(), std::vector<QString>{xml_margins});
    EXPECT_TRUE(paragraph->rawObjectForKey(xml_margins)->isEqual(*TQParagraphMargins::margins()));
}

// ---- Attribute names

TEST(AttributeNames, VerbatimNames) {
    struct Case {
        // Held by reference, so the mapping functions must return tables that outlive the list of
        // cases.
        const TQXMLTagMappings& mapping;
        QString key;
        const char* xmlName;
    };
    // The literals are the names as they stand in the files, irregular spellings and word order
    // included. Changing one here or in a table means a different attribute in the XML.
    const Case cases[] = {
        {character_internalToXMLMapping(), kCharacterColorKey, "char-color"},
        {character_internalToXMLMapping(), kTextLanguageKey, "lang"},
        {character_internalToXMLMapping(), kCharacterLanguageKey_deprecated, "language"},
        {character_internalToXMLMapping(), kCharacterStyleVariationKey, "character-style-variation"},
        {character_internalToXMLMapping(), kCharacterSupersubKey, "position"},
        {note_internalToXMLMapping(), kSeperatorPlacmentOverride, "separator-placment"},
        {note_internalToXMLMapping(), kMaySeparateOverride, "may-separate"},
        {note_internalToXMLMapping(), kSeperatorLineWidthOverride, "separator-weight"},
        {section_internalToXMLMapping(), kColumnGutterLineTopDistanceOverride, "gutter-line-top"},
        {section_internalToXMLMapping(), kColumnBackColorOverride, "background-color"},
        {page_internalToXMLMapping(), kDifferentOddAndEvenPagesOverride, "different-odd-and_even"},
        {page_internalToXMLMapping(), kFirstPageHeaderAutoHeightOverride, "first-auto-page-header-height"},
        {page_internalToXMLMapping(), kFirstPageFooterAutoHeightOverride, "first-page-auto-footer-height"},
        {page_internalToXMLMapping(), kEvenBackgroundImage, "even-background-image"},
        {page_internalToXMLMapping(), kOddHeaderTextOverride, "odd-header-text"},
        {page_internalToXMLMapping(), kPageStyleTypeOverride_deprecated, "page-style-type"},
        {list_internalToXMLMapping(), kListAttributeOverride_9, "level-9-override"},
        {list_startAt_internalToXMLMapping(), kListStartAt_3, "level-3-start"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.mapping.value(c.key), QString::fromLatin1(c.xmlName)) << c.xmlName;

    // Fixed sizes catch an entry added to or lost from these two tables, which the sampled names
    // above could miss.
    EXPECT_EQ(page_internalToXMLMapping().size(), 38);
    EXPECT_EQ(list_startAt_internalToXMLMapping().size(), 9);
    // Every forward table maps distinct keys to distinct names, and every name has a builder.
    const std::pair<const TQXMLTagMappings*, const TQXMLBuilderMap*> families[] = {
        {&character_internalToXMLMapping(), &character_attributeXMLBuilders()},
        {&note_internalToXMLMapping(), &note_attributeXMLBuilders()},
        {&section_internalToXMLMapping(), &section_attributeXMLBuilders()},
        {&page_internalToXMLMapping(), &page_attributeXMLBuilders()},
        {&list_internalToXMLMapping(), &list_attributeXMLBuilders()},
    };
    for (const auto& [mapping, builders] : families) {
        // Reversing makes the names into keys, so two keys that share a name would collapse into
        // one: a table of 38 would come back with 37.
        EXPECT_EQ(TQReversedMapping(*mapping).size(), mapping->size());
        // Iterating a mapping gives its values, the XML names, and those are what the builders are
        // looked up by.
        for (const QString& name : *mapping) EXPECT_TRUE(builders->value(name)) << name.toStdString();
    }
    // Paragraph attributes have no forward table here: their internal key is itself the name under
    // which the builder is found.
    for (const QString& key : allParagraphAttributeKeys())
        EXPECT_TRUE(par_char_attributeXMLBuilders().value(key)) << key.toStdString();

    const auto translated = TQTranslatedDictionaryWithMapping(
        makeRef<Dictionary>(Dictionary{{kCharacterColorKey, Number::withInt(1)}, {kListLevel, Number::withInt(2)}})
            .get(),
        character_internalToXMLMapping());
    // A mapped key is replaced by its XML name, while a key that the mapping does not know is kept
    // as it is. The comparison also fixes the order of the keys.
    EXPECT_EQ(translated->allKeys(), (std::vector<QString>{QStringLiteral("char-color"), kListLevel}));
}

TEST(AttributeNames, StringConversionsAndKeyValueArrays) {
    // The first character takes the highest byte: a, b, c, d are 61, 62, 63, 64 in hexadecimal.
    EXPECT_EQ(tqxml_FourCharCodeValue(QStringLiteral("abcd")), 0x61626364u);
    {
        LogCapture log;
        // Text that is not four characters long gives four question marks, 3F each, and exactly
        // one log message. It does not fail and does not pad the text.
        EXPECT_EQ(tqxml_FourCharCodeValue(QStringLiteral("abc")), 0x3F3F3F3Fu);
        EXPECT_EQ(log.messages(), QStringList{QStringLiteral("illegal four char code: abc")});
    }
    // Only the spellings of yes count as true. The text "true" and an empty text are both false.
    for (const auto& [text, yes] : {std::pair{"YES", true}, {"Yes", true}, {"yes", true}, {"true", false}, {"", false}})
        EXPECT_EQ(tqxml_boolValue(QString::fromLatin1(text)), yes) << text;

    const Dictionary dictionary{{QStringLiteral("a"), String::with(QStringLiteral("x"))},
                                {QStringLiteral("b"), String::with(QStringLiteral("y"))}};
    // A dictionary and its array form convert into each other without loss. An empty dictionary or
    // an empty array gives null rather than an empty result, so callers must test before they use
    // it.
    const auto array = TQEncodableKeyValueArray(dictionary);
    ASSERT_TRUE(array);
    EXPECT_TRUE(TQDictionaryWithEncodableKeyValueArray(array.get())->isEqual(dictionary));
    EXPECT_FALSE(TQEncodableKeyValueArray(Dictionary()));
    EXPECT_FALSE(TQDictionaryWithEncodableKeyValueArray(Array::make().get()));

    const QByteArray xml = archiveXML("", "<pairs><element><key>k</key><value>v</value></element></pairs>");
    // The builder given for the values decides their type, here plain strings; the result is still
    // an array, which the next conversion turns into a dictionary.
    const auto root =
        read(xml, {{QStringLiteral("pairs"),
                    TQXMLBuilderForEncodableKeyValueArrayWithValueBuilder(TQXMLNSStringBuilder::builder())}});
    ASSERT_TRUE(root);
    // From here on this name means the dictionary and hides the reading helper of the same name,
    // so further archives must be read before this line.
    const auto read = TQDictionaryWithEncodableKeyValueArray(root->valueForKey<Array>(QStringLiteral("pairs")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->stringForKey(QStringLiteral("k")), QStringLiteral("v"));
}

}  // namespace

}  // namespace kavrit
