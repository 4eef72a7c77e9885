/*
 * Reads XML archives back into test documents and checks the objects, the errors and the limits of
 * the reader. Packages come either from TestArchiver, for round trips, or from hand-written XML
 * and folders, for input the archiver would not produce. They pass through an unarchiver with a
 * root builder, and a test then looks at the returned root together with the Error. A failed read
 * gives a null root, and the error's domain tells whether the archive structure, the XML parser or
 * the file layer refused. Builders are reused between reads and threads, so several tests check
 * that no state stays behind in them.
 */
#include "base/archive/tests/ArchiveTestSupport.h"
#include "base/zip/tests/ZipTestSupport.h"

#include "base/xml/TQXMLParserImp.h"
#include "base/zip/TQNSDataZip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kavrit {

using namespace archivetest;

namespace {

// The pooled objects stand before the root, the order the reader requires. The pieces are inserted
// without escaping, so they must be valid XML themselves unless a test wants a failure. Empty
// attributes leave "<archive >", which is still well formed.
QByteArray archiveXML(const char* archiveAttributes, const char* pooled, const char* root) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<archive ") + archiveAttributes +
           "><pooled-objects>" + pooled + "</pooled-objects><root>" + root + "</root></archive>";
}

QByteArray simpleArchive(const char* title) {
    // constData() points into a temporary that lives until the end of this full expression, long
    // enough for archiveXML to copy the text.
    return archiveXML("writer-version='20' compatibility-version='18'", "",
                      (QByteArray("<title>") + title + "</title>").constData());
}

// A root that is not a TestDocument gives a placeholder title, so a failed read shows up as a
// readable mismatch and not as a null dereference.
QString titleOf(const ObjectRef& root) {
    const auto* doc = objectCast<const TestDocument>(root.get());
    return doc ? doc->title : QStringLiteral("(no document)");
}

// Collects both calls in one string, so comparing it with "start end" checks their order and their
// number at once: a missing, repeated or swapped call gives different text.
class RecordingEnvironment : public TQXMLUnarchiverEnvironment {
public:
    void unarchiveWrapperStart() override { events += QStringLiteral("start "); }
    void unarchiveWrapperEnd() override { events += QStringLiteral("end"); }
    QString events;
};

}  // namespace

TEST(ArchiveReader, ReadsBackEqualObjectsSharingPooledOnes) {
    auto archiver = std::make_unique<TestArchiver>();
    // The identifier has to travel through the archive, since the start event checked below
    // contains it.
    archiver->styleSetID = QStringLiteral("TQSS-abc");
    const Ref<TestDocument> original = sampleDocument();
    archiver->encodeRootObject(*original);
    const Ref<FileWrapper> package = archiver->makeFileWrapper(false);

    auto unarchiver = TQXMLUnarchiver::makeWithFileWrapper<TestUnarchiver>(package);
    unarchiver->setRootBuilder(TestDocument::xmlBuilder());
    const ObjectRef root = unarchiver->unarchiveRootObject();
    ASSERT_TRUE(root) << unarchiver->error().description().toStdString();
    EXPECT_FALSE(unarchiver->error().isSet());
    EXPECT_TRUE(root->isEqual(*original));
    // The delta is the archive's writer version minus the reader's own, here 20 - 20.
    EXPECT_EQ(unarchiver->formatVersionDelta(), 0);
    EXPECT_EQ(unarchiver->archiveFormatVersion(), 20u);
    EXPECT_EQ(unarchiver->archiveEvents,
              (std::vector<QString>{QStringLiteral("start TQSS-abc"), QStringLiteral("end")}));

    // One pooled object for every reference to it.
    const auto& doc = static_cast<const TestDocument&>(*root);
    // These compare addresses. isEqual above would also accept separate but equal copies, so it
    // cannot show that the pool was shared.
    EXPECT_EQ(doc.paragraphStyles[0].get(), doc.paragraphStyles[2].get());
    EXPECT_EQ(doc.paragraphStyles[0]->characterStyle->parent.get(), doc.paragraphStyles[1]->characterStyle.get());

    // The single file reads too (it holds no binaries).
    auto withoutImages = sampleDocument();
    withoutImages->images.clear();
    Error error;
    const ObjectRef fromSingle =
        readPackage(TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<TestArchiver>(*withoutImages), &error);
    ASSERT_TRUE(fromSingle) << error.description().toStdString();
    EXPECT_TRUE(fromSingle->isEqual(*withoutImages));
}

// The delta is writer-version less 20, and a missing attribute counts as 0, hence -20 for an
// archive without attributes. Whether the archive reads depends on compatibility-version alone: 18
// and 20 are accepted even from a newer writer, while 21 and -1 are refused.
TEST(ArchiveReader, VersionCheck) {
    struct Case {
        const char* attributes;
        bool reads;
        // 64 bits wide because the last case expects 99999999999 - 20 = 99999999979, which a
        // 32-bit value cannot hold.
        std::int64_t delta;
    };
    const Case cases[] = {
        {"writer-version='21' compatibility-version='18'", true, 1},
        {"writer-version='20' compatibility-version='20'", true, 0},
        {"writer-version='12' compatibility-version='10'", true, -8},
        {"", true, -20},
        {"writer-version='21' compatibility-version='21'", false, 1},
        {"writer-version='30' compatibility-version='-1'", false, 10},
        {"writer-version='99999999999' compatibility-version='99999999999'", false, 99999999979},
    };
    for (const Case& c : cases) {
        Error error;
        // A value no case expects, so a read that leaves the delta unwritten is noticed. The delta
        // is due for refused archives too.
        std::int64_t delta = 12345;
        RecordingEnvironment environment;
        const ObjectRef root = TQXMLUnarchiver::
            unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                TestUnarchiver>(packageWithMainXML(archiveXML(c.attributes, "", "<title>t</title>")),
                                TestDocument::xmlBuilder(), &environment, &delta, false, &error);
        EXPECT_EQ(delta, c.delta) << c.attributes;
        // The end call must come even when the version is refused, or an environment would stay
        // installed after a failed read.
        EXPECT_EQ(environment.events, QStringLiteral("start end")) << c.attributes;
        if (c.reads) {
            EXPECT_EQ(titleOf(root), QStringLiteral("t")) << c.attributes;
            EXPECT_FALSE(error.isSet()) << c.attributes;
        } else {
            EXPECT_FALSE(root) << c.attributes;
            EXPECT_EQ(error.domain(), TQXMLUnarchiverErrorDomain) << c.attributes;
            EXPECT_EQ(error.code(), 1) << c.attributes;
            EXPECT_EQ(error.text(), QStringLiteral("Incompatible format version")) << c.attributes;
            EXPECT_EQ(error.userInfo()->stringForKey(kLocalizedFailureReasonErrorKey),
                      QStringLiteral("Incompatible format version"));
        }
    }
}

// In the archive domain these cases expect 0 for a wrong structure, 2 for a pooled object without
// ref and 3 for a reference that finds nothing. Faults in the XML itself keep the parser's domain
// and code.
TEST(ArchiveReader, BadArchivesFailWithTheirOwnError) {
    struct Case {
        const char* what;
        QByteArray xml;
        QString domain;
        std::int64_t code;
    };
    const QString archive = TQXMLUnarchiverErrorDomain;
    // Pooled objects are built in document order, so PS-0 naming a CS-0 that comes after it fails
    // with code 3, although the object does exist further down. In the "zz" case the skipped
    // element leaves nothing in the pool under ZZ-0, and the failure comes when PS-0 asks for it.
    const std::vector<Case> cases = {
        {"root before pooled-objects",
         "<archive writer-version='20'><root><title>t</title></root><pooled-objects/></archive>", archive, 0},
        {"archive inside the archive", "<archive writer-version='20'><archive/></archive>", archive, 0},
        {"pooled-objects outside the archive", "<pooled-objects/>", archive, 0},
        {"pooled object without ref", archiveXML("", "<tl code='en'/>", ""), archive, 2},
        {"reference to a later pooled object",
         archiveXML("", "<ps ref='PS-0' name='P'><character-style>CS-0</character-style></ps><cs ref='CS-0' name='C'/>",
                    "<paragraph-styles><element>PS-0</element></paragraph-styles>"),
         archive, 3},
        {"reference from the root to nothing",
         archiveXML("", "", "<paragraph-styles><element>PS-7</element></paragraph-styles>"), archive, 3},
        {"pooled kind without a builder, skipped",
         archiveXML("",
                    "<zz ref='ZZ-0'><cs ref='CS-0' name='inner'/></zz><ps ref='PS-0' "
                    "name='P'><character-style>ZZ-0</character-style></ps>",
                    "<paragraph-styles><element>PS-0</element></paragraph-styles>"),
         archive, 3},
        {"no root element", "<archive writer-version='20'><pooled-objects/></archive>", archive, 0},
        {"empty file", "", archive, 0},
        {"unclosed element", "<archive><pooled-objects/><root><title>t</title></root>", TQXMLParserErrorDomain, 5},
    };
    for (const Case& c : cases) {
        Error error;
        const ObjectRef root = readPackage(packageWithMainXML(c.xml), &error);
        EXPECT_FALSE(root) << c.what;
        EXPECT_EQ(error.domain(), c.domain) << c.what;
        EXPECT_EQ(error.code(), c.code) << c.what << ": " << error.description().toStdString();
        // stringFromErrorCode covers the archive domain only; the parser's code 5 has a text of
        // its own.
        if (c.domain == archive) {
            EXPECT_EQ(error.text(), TQXMLUnarchiver::stringFromErrorCode(c.code)) << c.what;
        }
    }
    // The loop compares the error text with the same function that may have produced it, so two
    // texts are pinned here literally.
    EXPECT_EQ(TQXMLUnarchiver::stringFromErrorCode(3), QStringLiteral("Pooled object not found"));
    EXPECT_EQ(TQXMLUnarchiver::stringFromErrorCode(2), QStringLiteral("Missing id for pooled object"));
}

TEST(ArchiveReader, IgnoresElementsOutsideItsSections) {
    // Unknown elements appear before, between and after the two sections and also inside the root.
    // They must be skipped without an error and without disturbing the title next to them.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!-- note --><archive writer-version='20' "
        "compatibility-version='18'>"
        "<extra><inside/></extra><pooled-objects><tl ref='TL-0' code='en'/></pooled-objects><between/>"
        "<root><title>kept</title><unknown>x</unknown></root><after/></archive>";
    Error error;
    EXPECT_EQ(titleOf(readPackage(packageWithMainXML(xml), &error)), QStringLiteral("kept"));
    EXPECT_FALSE(error.isSet());
}

TEST(ArchiveReader, BuilderThatRaisesFailsTheRead) {
    // Stands for a pooled class whose decoding throws. The exception must not leave the read; it
    // has to come back as a null root with code 0 in the archive domain.
    class Refusing final : public Object {
    public:
        static Ref<const Refusing> withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>&) {
            TQRaise(kInvalidArgumentException, QStringLiteral("refused"));
        }
    };
    class RefusingUnarchiver : public TestUnarchiver {
        void registerBuildersAndFolders() override {
            // The inherited registrations come first, so this reader differs from TestUnarchiver
            // only by the extra "bad" tag.
            TestUnarchiver::registerBuildersAndFolders();
            registerPooledBuilderForTag(TQXMLObjectBuilder::forClass<Refusing>(), QStringLiteral("bad"));
        }
    };
    Error error;
    const ObjectRef root = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            RefusingUnarchiver>(packageWithMainXML(archiveXML("", "<bad ref='B-0'/>", "")), TestDocument::xmlBuilder(),
                                nullptr, nullptr, false, &error);
    EXPECT_FALSE(root);
    EXPECT_EQ(error.code(), 0);
    EXPECT_EQ(error.domain(), TQXMLUnarchiverErrorDomain);
}

// Each thread compares its result with its own original. The two documents differ in title and
// styles, so decoding state shared through the builders would show as a mismatch.
TEST(ArchiveReader, TwoThreadsReadDifferentArchivesThroughTheSameBuilders) {
    const Ref<TestDocument> first = sampleDocument();
    const auto second = makeRef<TestDocument>();
    second->title = QStringLiteral("Second");
    const auto fr = TestLanguage::with(QStringLiteral("fr"));
    second->paragraphStyles = {makeRef<TestParagraphStyle>(QStringLiteral("Quote"),
                                                           makeRef<TestCharacterStyle>(QStringLiteral("Italic"), fr))};
    second->sectionStyles = {
        makeRef<TestSectionStyle>(QStringLiteral("Two"), makeRef<TestCharacterStyle>(QStringLiteral("Small"), fr)),
        makeRef<TestSectionStyle>(QStringLiteral("Three"), makeRef<TestCharacterStyle>(QStringLiteral("Tiny"), fr))};
    const Ref<TestDocument> originals[] = {first, second};
    std::vector<Ref<const FileWrapper>> packages;
    for (const auto& original : originals) {
        // A new archiver for each document keeps the pooled objects and reference numbers of one
        // out of the other.
        TestArchiver archiver;
        archiver.encodeRootObject(*original);
        packages.push_back(archiver.makeFileWrapper(false));
    }
    // One root builder for both readers, as the kinds' builders are shared.
    const Ref<TQXMLObjectBuilding> rootBuilder = TestDocument::xmlBuilder();
    constexpr int kIterations = 300;
    std::atomic<int> wrong[2] = {0, 0};
    // Captures the local variables by reference, so both threads must be joined before the
    // function ends. The packages and originals are complete before the threads start and are only
    // read from then on.
    auto readRepeatedly = [&](int which) {
        for (int i = 0; i < kIterations; ++i) {
            const ObjectRef root =
                TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<TestUnarchiver>(
                    packages[static_cast<std::size_t>(which)], rootBuilder, nullptr);
            // Mismatches are counted and checked after the joins. Each thread touches only its own
            // counter.
            if (!root || !root->isEqual(*originals[which])) ++wrong[which];
        }
    };
    std::thread a(readRepeatedly, 0), b(readRepeatedly, 1);
    a.join();
    b.join();
    EXPECT_EQ(wrong[0].load(), 0);
    EXPECT_EQ(wrong[1].load(), 0);
}

TEST(ArchiveReader, OpensPackagesHoldingOnlyGzippedXML) {
    QTemporaryDir tmp;
    struct Variant {
        const char* what;
        QStringList gzipArguments;
    };
    // gzip -n writes the plain 10-byte header; gzip alone adds the file name and time.
    for (const Variant& v : {Variant{"gzip -n", {"-n", "-k", "main.xml"}}, Variant{"gzip", {"-k", "main.xml"}}}) {
        const QString dir = tmp.filePath(QString::fromLatin1(v.what).replace(u' ', u'_'));
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_TRUE(ziptest::writeBytes(dir + QStringLiteral("/main.xml"), simpleArchive("zipped")));
        if (!ziptest::runTool(QStringLiteral("gzip"), v.gzipArguments, dir)) GTEST_SKIP() << "gzip is not installed";
        const QByteArray gz = ziptest::readBytes(dir + QStringLiteral("/main.xml.gz"));
        // Byte 3 of a gzip header holds the flags. It is 0 after "gzip -n" and has the file name
        // bit set after plain gzip, so this confirms that the two variants really differ.
        EXPECT_EQ(gz.size() > 10 && gz[3] == 0, v.gzipArguments.first() == QStringLiteral("-n")) << v.what;
        // gzip -k keeps its input. Left in place, main.xml would be read in preference and the
        // gzipped file would go untested.
        ASSERT_TRUE(QFile::remove(dir + QStringLiteral("/main.xml")));

        Error error;
        const Ref<FileWrapper> package = FileWrapper::readFromPath(dir, &error);
        ASSERT_TRUE(package);
        EXPECT_EQ(titleOf(readPackage(package, &error)), QStringLiteral("zipped")) << v.what;
        EXPECT_FALSE(error.isSet()) << v.what;
    }

    // With both files "main.xml" wins; damaged gzip data is no XML.
    auto both = packageWithMainXML(simpleArchive("plain"));
    both->addRegularFileWithContents(*gzip_compress(simpleArchive("zipped")), QStringLiteral("main.xml.gz"));
    EXPECT_EQ(titleOf(readPackage(both)), QStringLiteral("plain"));

    QByteArray damaged = *gzip_compress(simpleArchive("zipped"));
    // The last 8 bytes of a gzip file are the CRC-32 and the length, 4 bytes each, so the fifth
    // from the end is the CRC's last byte. The compressed text stays intact and only the checksum
    // disagrees, yet the read must fail.
    damaged[damaged.size() - 5] = char(damaged[damaged.size() - 5] ^ 1);
    auto onlyDamaged = FileWrapper::directoryWithFileWrappers();
    onlyDamaged->addRegularFileWithContents(damaged, QStringLiteral("main.xml.gz"));
    Error error;
    EXPECT_FALSE(readPackage(onlyDamaged, &error));
    EXPECT_EQ(error.code(), 0);
}

TEST(ArchiveReader, BinaryFilesComeFromRegisteredFoldersInsideThePackageOnly) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("doc"));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Images/IMG-5.png")));  // a folder, not a file
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Other")));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Template info")));
    ASSERT_TRUE(ziptest::writeBytes(dir + QStringLiteral("/main.xml"), simpleArchive("t")));
    ASSERT_TRUE(ziptest::writeBytes(dir + QStringLiteral("/Images/IMG-0.png"), "png bytes"));
    ASSERT_TRUE(ziptest::writeBytes(dir + QStringLiteral("/Images/noextension"), "raw"));
    ASSERT_TRUE(ziptest::writeBytes(dir + QStringLiteral("/Other/IMG-1.png"), "unregistered"));
    ASSERT_TRUE(ziptest::writeBytes(tmp.filePath(QStringLiteral("secret.png")), "outside"));
    // The link has a fitting name in a folder that is searched, but its target lies outside the
    // package.
    ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("secret.png")), dir + QStringLiteral("/Images/IMG-2.png")));
    ASSERT_TRUE(
        QFile::link(tmp.filePath(QStringLiteral("secret.png")), dir + QStringLiteral("/Template info/linked.png")));

    Error error;
    auto unarchiver = TQXMLUnarchiver::makeWithFileWrapper<TestUnarchiver>(FileWrapper::readFromPath(dir, &error));
    // A reference is the file name without its extension. The folder and the extension are found
    // by the lookup and returned beside the bytes.
    const Ref<const Dictionary> image = unarchiver->getBinaryObjectForReference(QStringLiteral("IMG-0"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->valueForKey<Data>(TQXMLBinaryObjectDictObjectKey)->bytes(), "png bytes");
    EXPECT_EQ(image->stringForKey(TQXMLBinaryObjectDictExtensionKey), QStringLiteral("png"));
    EXPECT_EQ(image->stringForKey(TQXMLBinaryObjectDictFolderKey), QStringLiteral("Images"));
    EXPECT_EQ(unarchiver->getBinaryObjectForReference(QStringLiteral("noextension"))
                  ->stringForKey(TQXMLBinaryObjectDictExtensionKey),
              QString());
    // Each name fails for its own reason: IMG-1 lies in a folder that is not registered, IMG-2 and
    // linked are links leading outside, IMG-5 is a directory, and main is at the top level of the
    // package. The rest are paths, and a reference is matched as a bare name, so even
    // "Images/IMG-0" finds nothing although IMG-0 does.
    for (const char* absent : {"IMG-1", "IMG-2", "IMG-5", "linked", "main", "../main", "/etc/passwd", "Images/IMG-0"})
        EXPECT_FALSE(unarchiver->getBinaryObjectForReference(QString::fromLatin1(absent))) << absent;
}

TEST(ArchiveReader, GzippedXMLExpandsNoFurtherThanTheReadLimit) {
    constexpr std::int64_t kMiB = std::int64_t(1) << 20;
    auto package = FileWrapper::directoryWithFileWrappers();
    package->addRegularFileWithContents(ziptest::gzipOfZeros(64 * kMiB), QStringLiteral("main.xml.gz"));
    // Built by hand because the limits must be set before the package is handed over, and
    // makeWithFileWrapper takes the package at once.
    TestUnarchiver unarchiver;
    // The 64 MiB of zeros exceed both limits once expanded. Compressed they are only some 64 KiB,
    // as deflate packs such a run about a thousand to one, so it is the expanded size that has to
    // be limited.
    unarchiver.setReadLimits({kMiB, 4 * kMiB});
    unarchiver.initWithFileWrapper(package);
    unarchiver.setRootBuilder(TestDocument::xmlBuilder());
    EXPECT_FALSE(unarchiver.unarchiveRootObject());
    // The refusal keeps the file layer's domain and names the file, and is not turned into a
    // general archive error.
    EXPECT_EQ(unarchiver.error().domain(), FileWrapper::kErrorDomain);
    EXPECT_EQ(unarchiver.error().code(), FileWrapper::kFileReadTooLargeError);
    EXPECT_EQ(unarchiver.error().userInfo()->stringForKey(QStringLiteral("NSFilePath")), QStringLiteral("main.xml.gz"));

    // Within the limit the same reader reads it.
    auto small = FileWrapper::directoryWithFileWrappers();
    // Shows that the limits refuse by size and do not shut out gzipped XML as such.
    small->addRegularFileWithContents(*gzip_compress(simpleArchive("small")), QStringLiteral("main.xml.gz"));
    TestUnarchiver again;
    again.setReadLimits({kMiB, 4 * kMiB});
    again.initWithFileWrapper(small);
    again.setRootBuilder(TestDocument::xmlBuilder());
    EXPECT_EQ(titleOf(again.unarchiveRootObject()), QStringLiteral("small"));
}

TEST(ArchiveReader, AMissingPictureIsNamedInTheError) {
    auto package = packageWithMainXML(archiveXML("writer-version='20' compatibility-version='18'", "",
                                                 "<images><element>IMG-0</element><element>IMG-3</element></images>"));
    // Holds IMG-0 but not IMG-3, so the error has to name the one reference that failed and the
    // folder searched for it.
    auto images = FileWrapper::directoryWithFileWrappers();
    images->setPreferredFilename(QStringLiteral("Images"));
    images->addRegularFileWithContents("png", QStringLiteral("IMG-0.png"));
    package->addFileWrapper(images);
    Error error;
    EXPECT_FALSE(readPackage(package, &error));
    EXPECT_EQ(error.domain(), FileWrapper::kErrorDomain);
    EXPECT_EQ(error.code(), FileWrapper::kFileReadNoSuchFileError);
    EXPECT_EQ(error.userInfo()->stringForKey(QStringLiteral("NSFilePath")), QStringLiteral("IMG-3"));
    EXPECT_TRUE(error.text().contains(QStringLiteral("\"IMG-3\"")) &&
                error.text().contains(QStringLiteral("\"Images\"")))
        << error.text().toStdString();

    // A missing file that its reader does without is not blamed for a later, unrelated refusal.
    class Holder final : public Object {
    public:
        // Ignores its dictionary, so the image that could not be found does not stop this object
        // from being built.
        static Ref<const Holder> withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>&) {
            return makeRef<Holder>();
        }
    };
    // IMG-9 is looked up first and is missing, but Holder does without it. The empty element in
    // the list then fails as a pooled reference. The error must be that later one, code 22 from
    // the parser, and not the file error remembered from IMG-9.
    const Ref<TQXMLObjectBuilding> root = TQXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("info"), TQXMLObjectBuilder::forClass<Holder>(
                                     {{QStringLiteral("image"), TQXMLBinaryObjectReferenceBuilder::builder()}})},
        {QStringLiteral("list"),
         TQXMLNSArrayBuilder::builderWithElementBuilder(TQXMLPooledObjectReferenceBuilder::builder())},
    });
    const ObjectRef read = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            TestUnarchiver>(packageWithMainXML(archiveXML("writer-version='20'", "",
                                                          "<info><image>IMG-9</image></info><list><element/></list>")),
                            root, nullptr, nullptr, false, &error);
    EXPECT_FALSE(read);
    EXPECT_EQ(error.domain(), TQXMLParserErrorDomain);
    EXPECT_EQ(error.code(), 22);
}

TEST(ArchiveReader, ReadsAndFreesALongChainOfPooledObjects) {
    // Each character style's parent is the one before; freeing the last one recursed once a link.
    constexpr int kLinks = 100000;
    // The first style has no parent and ends the chain. Every later one names its predecessor,
    // which is already in the pool when it is needed.
    QByteArray pooled = "<cs ref='CS-0'/>";
    for (int i = 1; i < kLinks; ++i)
        pooled +=
            "<cs ref='CS-" + QByteArray::number(i) + "'><parent>CS-" + QByteArray::number(i - 1) + "</parent></cs>";
    // The paragraph style refers to CS-99999, the far end, so the whole chain hangs from the root
    // through this single reference.
    pooled +=
        "<ps ref='PS-0' name='P'><character-style>CS-" + QByteArray::number(kLinks - 1) + "</character-style></ps>";
    Error error;
    ObjectRef root =
        readPackage(packageWithMainXML(archiveXML("writer-version='20'", pooled.constData(),
                                                  "<paragraph-styles><element>PS-0</element></paragraph-styles>")),
                    &error);
    ASSERT_TRUE(root) << error.description().toStdString();
    const auto& doc = static_cast<const TestDocument&>(*root);
    ASSERT_EQ(doc.paragraphStyles.size(), 1u);
    int links = 0;
    // Walks from CS-99999 back to CS-0 in a loop, which counts all 100000 styles without deep
    // recursion in the test itself.
    for (const TestCharacterStyle* s = doc.paragraphStyles[0]->characterStyle.get(); s; s = s->parent.get()) ++links;
    EXPECT_EQ(links, kLinks);
    // Released here explicitly so that freeing the chain is part of the test. doc refers into the
    // root and must not be used after this.
    root.reset();
}

TEST(ArchiveReader, AFailedReadLeavesNothingForTheNextOne) {
    // A title cut off by the end of the file; the next read through the same builders sees only
    // its own text.
    const Ref<TQXMLObjectBuilding> builder = TestDocument::xmlBuilder();
    // Replaces the text and its closing tag with 1 MiB of 'A', so the title is never closed.
    const QByteArray cut = simpleArchive("x").replace("x</title>", QByteArray(1 << 20, 'A'));
    // The first "AAAA" marks the start of the run, and adding its length gives its end. Everything
    // after it is cut away, and the file stops in the middle of the title's text.
    const QByteArray cutOff = cut.left(cut.indexOf("AAAA") + (1 << 20));
    Error error;
    EXPECT_FALSE(
        (TQXMLUnarchiver::
             unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                 TestUnarchiver>(packageWithMainXML(cutOff), builder, nullptr, nullptr, false, &error)));
    // The same parser code as for an unclosed element.
    EXPECT_EQ(error.code(), 5);
    // The title must be exactly "B". Text kept in the shared builder from the failed read would
    // appear in front of it.
    EXPECT_EQ(titleOf(TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<TestUnarchiver>(
                  packageWithMainXML(simpleArchive("B")), builder, nullptr)),
              QStringLiteral("B"));
}

}  // namespace kavrit
