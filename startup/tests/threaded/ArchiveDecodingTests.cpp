// Several threads decode the same archives at once: the base layer's sample package (plain and
// gzipped), style sets of the tests' own style kind (a package and a zipped stored set), and the
// stored documents of the model's character, paragraph, list and note styles and of a style set
// read into a document's style environment. Every thread's result must equal the one read on the
// main thread.

#include "startup/tests/threaded/ThreadedTestSupport.h"

#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQTabGroup.h"
#include "model/styles/tests/ListStyleTestSupport.h"
#include "model/styles/tests/StyleTestSupport.h"

#include "base/archive/tests/ArchiveTestSupport.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/zip/TQFileWrapperAdditions.h"
#include "base/zip/TQNSDataZip.h"

namespace kavrit {

using namespace threadtest;

namespace {

// Rounds of decoding per thread. At least two are needed for each thread to read both forms of the
// base package, since the form alternates with the round.
constexpr int kRounds = 3;

// Installs the document format's stand-ins (fonts, attribute codings, archive round trip) once
// on the main thread, before any thread starts, for the life of each test.
class ConcurrentDecoding : public ::testing::Test {
protected:
    liststyletest::Services services_;
};

// What the model archive writer makes of a decoded root: equal bytes mean equal content.
QByteArray rewritten(const ObjectRef& root) { return root ? liststyletest::mainXML(*root) : QByteArray(); }

// Wraps the bytes in a file wrapper named "main.xml" and decodes them with the given root builder
// and no environment. The wrapper is made anew on each call, so threads reading the same bytes
// share only the byte array.
ObjectRef readModelArchive(const QByteArray& xml, const Ref<TQXMLObjectBuilding>& rootBuilder) {
    return TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<liststyletest::ModelUnarchiver>(
        FileWrapper::regularFileWithContents(xml, QStringLiteral("main.xml")), rootBuilder, nullptr);
}

}  // namespace

TEST_F(ConcurrentDecoding, BasePackagesPlainAndGzipped) {
    const Ref<archivetest::TestDocument> document = archivetest::sampleDocument();
    const Ref<FileWrapper> package =
        TQXMLArchiver::archivedFileWrapperWithRootObject<archivetest::TestArchiver>(*document);
    // The same package with only "main.xml.gz".
    auto gzipped = FileWrapper::directoryWithFileWrappers();
    // Children other than the main file are added to the second package as they are, so both
    // packages hold the same child objects and the threads read those through either one.
    for (const auto& [name, child] : package->fileWrappers()) {
        if (name == QStringLiteral("main.xml"))
            gzipped->addRegularFileWithContents(*gzip_compress(child->regularFileContents()),
                                                QStringLiteral("main.xml.gz"));
        else
            gzipped->addFileWrapper(child);
    }
    const ObjectRef expected = archivetest::readPackage(package);
    // The main thread's reading is checked against the document that was written. Otherwise the
    // threads could all agree with a wrong result.
    ASSERT_TRUE(expected && expected->isEqual(*document));

    runConcurrently(kThreads, [&](int index) {
        for (int round = 0; round < kRounds; ++round) {
            Error error;
            // Index plus round picks the form: thread 0 reads plain, gzipped, plain, while thread
            // 1 reads gzipped, plain, gzipped. Both forms are therefore being decoded at the same
            // time in every round.
            const ObjectRef read = archivetest::readPackage((index + round) % 2 ? gzipped : package, &error);
            // A failed ASSERT returns from the lambda only, so it ends this thread's work while
            // the other threads carry on.
            ASSERT_TRUE(read) << error.description().toStdString();
            EXPECT_TRUE(read->isEqual(*expected)) << "thread " << index;
        }
    });
}

TEST_F(ConcurrentDecoding, StyleSetsOfEveryKind) {
    using namespace styletest;
    // Three styles for each kind, named s0, s1 and s2. The lists are moved into the set below and
    // are not used again.
    TQStyleArraysByKind lists;
    for (TQStyleKind kind : kTQAllStyleKinds)
        for (int i = 0; i < 3; ++i)
            lists[static_cast<std::size_t>(kind)].push_back(TestStyle::make(kind, QStringLiteral("s%1").arg(i), i));
    auto set = makeRef<TQStyleSet>(QStringLiteral("Threads"), TQStyleSet::generateUniqueStyleSetID(), nullptr,
                                   std::move(lists), TQStyleIDsByKind{});
    // A set style refers to a style outside the set; the text uses one of each.
    set->addParagraphStyle(TestStyle::make(TQStyleKind::Paragraph, QStringLiteral("Refers"), 7,
                                           TestStyle::make(TQStyleKind::Character, QStringLiteral("Hidden"), 9)));
    // The package holds a document with the set and its paragraph styles, including the one that
    // refers outside the set. The zipped form below holds the set alone, so the two go through
    // different readers.
    const Ref<FileWrapper> package = archive(*makeRef<TestDocument>(set, set->paragraphStyles()));
    const Ref<FileWrapper> zipped = fileWrapperByZipping(*archive(*set));

    const Ref<TestDocument> expected = unarchiveDocument(package);
    ASSERT_TRUE(expected && expected->styleSet && expected->styleSet->isDeeplyEqual(*set, false));
    // This reader gives the set a new ID on each call, so the copy serves as a reference for the
    // styles but not for the ID.
    const Ref<TQStyleSet> expectedCopy = TQStyleSet::makeUniqueFromDefaultFileWrapper<TestStyleUnarchiver>(zipped);
    ASSERT_TRUE(expectedCopy);

    runConcurrently(kThreads, [&](int index) {
        for (int round = 0; round < kRounds; ++round) {
            const Ref<TestDocument> read = unarchiveDocument(package);
            ASSERT_TRUE(read && read->styleSet);
            EXPECT_TRUE(read->styleSet->isDeeplyEqual(*expected->styleSet, false)) << "thread " << index;
            // The loop indexes the expected list by the positions of the one read, so the sizes
            // must agree first. The same holds for the lists of each kind further down.
            ASSERT_EQ(read->used.size(), expected->used.size());
            for (std::size_t i = 0; i < read->used.size(); ++i)
                EXPECT_TRUE(read->used[i]->isDeeplyEqual(*expected->used[i], false));

            // Fresh IDs each time, the same styles otherwise.
            const Ref<TQStyleSet> copy = TQStyleSet::makeUniqueFromDefaultFileWrapper<TestStyleUnarchiver>(zipped);
            ASSERT_TRUE(copy);
            // Compares with the main thread's copy only; the IDs made by different threads are not
            // compared with each other.
            EXPECT_NE(copy->stylesetID(), expectedCopy->stylesetID());
            for (TQStyleKind kind : kTQAllStyleKinds) {
                const TQStyleArray& got = copy->stylesOfKind(kind);
                const TQStyleArray& want = expectedCopy->stylesOfKind(kind);
                ASSERT_EQ(got.size(), want.size());
                for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i]->isDeeplyEqual(*want[i], true));
            }
        }
        // Asked on the thread that did the decoding, after its last round: reading must leave no
        // context override behind for any kind, or later style lookups on that thread would go
        // through it.
        for (TQStyleKind kind : kTQAllStyleKinds) EXPECT_EQ(TQStyle::styleContextOverrideForKind(kind), nullptr);
    });
}

TEST_F(ConcurrentDecoding, StoredCharacterStyles) {
    const auto wrapper = FileWrapper::regularFileWithContents(
        sourceFile("fuzz/corpus/character_style_archive/styles.xml"), QStringLiteral("main.xml"));
    // One reading for the expected values, one shared by the threads with its caches still empty.
    const std::vector<Ref<TQCharacterStyle>> expected = charstyletest::unarchiveStyles(wrapper);
    // A second reading is needed because computing the summaries below calls the getters on the
    // expected styles, which would leave nothing for the threads to fill at the same time.
    const std::vector<Ref<TQCharacterStyle>> shared = charstyletest::unarchiveStyles(wrapper);
    ASSERT_GE(expected.size(), 2u);
    ASSERT_EQ(shared.size(), expected.size());
    // One flat list, style after style. With n variations per style, variation v of style i sits
    // at i * n + v, so variation 1 of style 2 is at 2n + 1. The threads look summaries up by the
    // same formula.
    std::vector<QString> summaries;
    for (const auto& style : expected) {
        ASSERT_TRUE(style);
        for (int v = 0; v < TQCharacterStyle::kVariationCount; ++v) summaries.push_back(style->summeryForVariation(v));
    }

    runConcurrently(kThreads, [&](int index) {
        for (int round = 0; round < kRounds; ++round) {
            const std::vector<Ref<TQCharacterStyle>> read = charstyletest::unarchiveStyles(wrapper);
            ASSERT_EQ(read.size(), expected.size());
            for (std::size_t i = 0; i < read.size(); ++i) {
                ASSERT_TRUE(read[i]);
                EXPECT_TRUE(read[i]->isDeeplyEqual(*expected[i], false)) << "thread " << index << " style " << i;
            }
        }
        // The typed getters fill the shared styles' caches from several threads at once.
        for (std::size_t i = 0; i < shared.size(); ++i)
            for (int v = 0; v < TQCharacterStyle::kVariationCount; ++v) {
                // Each thread starts at a variation shifted by its index and wraps round: with
                // four variations, thread 1 goes 1, 2, 3, 0. Every variation is still visited
                // once, but the threads meet the caches in different orders.
                const int variation = (v + index) % TQCharacterStyle::kVariationCount;
                EXPECT_EQ(shared[i]->summeryForVariation(variation),
                          summaries[i * TQCharacterStyle::kVariationCount + static_cast<std::size_t>(variation)]);
                // Unlike the summaries, scores and attributes are not computed ahead, so the
                // expected styles too are asked from several threads at once here.
                EXPECT_EQ(shared[i]->variationMatchingScore(variation), expected[i]->variationMatchingScore(variation));
                for (int a = 0; a < TQCharacterStyle::kAttributeCount; ++a)
                    EXPECT_TRUE(TQObjectsOrNilsEqual(shared[i]->attributeAtIndexInVariation(a, variation),
                                                     expected[i]->attributeAtIndexInVariation(a, variation)))
                        << "style " << i << " attribute " << a << " variation " << variation;
            }
    });
}

TEST_F(ConcurrentDecoding, StoredParagraphListAndNoteStyles) {
    // The builder is held as a function, not as an object, so that each reading makes a root
    // builder of its own. The lambdas below capture nothing, which lets them convert to this plain
    // pointer.
    struct Stored {
        const char* path;
        Ref<TQXMLObjectBuilding> (*rootBuilder)();
    };
    const Stored stored[] = {
        {"fuzz/corpus/paragraph_style_xml/styles.xml",
         []() -> Ref<TQXMLObjectBuilding> {
             // The root is a dictionary, and each entry pairs an element's name with the builder
             // that decodes it. Styles come as an array, tab stops and margins as single objects.
             return TQXMLDictionaryBuilder::builderWithElementBuilders({
                 {QStringLiteral("styles"),
                  TQXMLNSArrayBuilder::builderWithElementBuilder(TQParagraphStyle::xmlBuilder())},
                 {QStringLiteral("tab-stops"), TQTabGroup::xmlBuilder()},
                 {QStringLiteral("margins"), TQParagraphMargins::xmlBuilder()},
             });
         }},
        {"fuzz/corpus/list_note_styles_xml/styles.xml",
         []() -> Ref<TQXMLObjectBuilding> {
             return TQXMLDictionaryBuilder::builderWithElementBuilders({
                 {QStringLiteral("list"), TQXMLNSArrayBuilder::builderWithElementBuilder(TQListStyle::xmlBuilder())},
                 {QStringLiteral("note"), TQXMLNSArrayBuilder::builderWithElementBuilder(TQNoteStyle::xmlBuilder())},
                 {QStringLiteral("override"), TQListLevelAttributesOverride::xmlBuilder()},
             });
         }},
    };
    // Both lists run parallel to the stored table: position i is the same document in all three.
    std::vector<QByteArray> xml;
    std::vector<QByteArray> expected;
    for (const Stored& s : stored) {
        xml.push_back(sourceFile(s.path));
        const ObjectRef root = readModelArchive(xml.back(), s.rootBuilder());
        // The cast gives null for a missing root as well as for one of another type, so either
        // stops the test before a useless reference is recorded.
        ASSERT_TRUE(objectCast<const Dictionary>(root.get())) << s.path;
        expected.push_back(rewritten(root));
    }

    runConcurrently(kThreads, [&](int index) {
        for (int round = 0; round < kRounds; ++round)
            for (std::size_t i = 0; i < xml.size(); ++i) {
                // Threads start on different documents: with two of them, thread 0 reads 0 then 1,
                // and thread 1 reads 1 then 0.
                const std::size_t which = (i + static_cast<std::size_t>(index)) % xml.size();
                const ObjectRef root = readModelArchive(xml[which], stored[which].rootBuilder());
                // Comparing rewritten bytes covers the whole dictionary without a comparison for
                // each type in it. A failed read gives an empty array, which shows up here as a
                // mismatch.
                EXPECT_EQ(rewritten(root), expected[which]) << stored[which].path << ", thread " << index;
            }
    });
}

TEST_F(ConcurrentDecoding, StoredStyleSetIntoDocumentEnvironments) {
    // The first byte is the matching method, the rest the archive.
    const QByteArray data = sourceFile("fuzz/corpus/style_set_archive/set");
    // Guarantees a byte for the method and at least one for the archive that starts at offset 1.
    ASSERT_GT(data.size(), 1);
    // The remainder by 10 picks the method, so a byte of 23 gives method 3.
    const auto method = static_cast<TQStyleMatchingMethod>(data[0] % 10);
    const auto wrapper = FileWrapper::regularFileWithContents(data.mid(1), QStringLiteral("main.xml"));
    // Each reading gets an environment of its own over a set that holds a copy of the same style.
    const Ref<TQStyle> body = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"));
    struct Reading {
        Ref<TQStyleSet> set;
        std::size_t privateStyles = 0;
    };
    // One complete reading, run first on the main thread and then by each thread in every round.
    // The set, environment and style copy are local to the call; only the body style, the wrapper
    // and the method are shared.
    auto read = [&] {
        TQStyleArraysByKind lists;
        lists[0] = {body->copyStyle(false)};
        auto set = makeRef<TQStyleSet>(QStringLiteral("Set"), QStringLiteral("TQSS-threads"), nullptr, lists,
                                       TQStyleIDsByKind{});
        auto environment = makeRef<TQDocumentStyleEnvironment>(set);
        // The unarchiver is given no environment, so the styles reach this one only through the
        // installed context. The read must therefore stand between installing and uninstalling,
        // all on the same thread.
        environment->installAsContext(method);
        const ObjectRef root = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<
            charstyletest::CharacterStyleUnarchiver>(wrapper, TQStyleSet::xmlBuilder(), nullptr);
        environment->uninstallAsContext();
        // The private styles are counted before the environment goes out of scope; only their
        // number is kept for comparison.
        return Reading{TQStyleCast<TQStyleSet>(root),
                       environment->registeredPrivateStylesOfKind(TQStyleKind::Character).size()};
    };
    const Reading expected = read();
    ASSERT_TRUE(expected.set);
    // An empty set would equal another empty one, so the comparisons below mean something only if
    // styles were read.
    ASSERT_FALSE(expected.set->characterStyles().empty());

    runConcurrently(kThreads, [&](int index) {
        for (int round = 0; round < kRounds; ++round) {
            const Reading got = read();
            ASSERT_TRUE(got.set) << "thread " << index;
            EXPECT_TRUE(got.set->isDeeplyEqual(*expected.set, false)) << "thread " << index;
            EXPECT_EQ(got.privateStyles, expected.privateStyles);
        }
        // Each reading installed a context on this thread, so a null override for every kind shows
        // that uninstalling took it away again.
        for (TQStyleKind kind : kTQAllStyleKinds) EXPECT_EQ(TQStyle::styleContextOverrideForKind(kind), nullptr);
    });
}

}  // namespace kavrit
