// The plug-in as its hosts see it: loaded with dlopen through its description, through
// kavrit-mdimport's JSON and HTML output, and behind a Recoll index with the shipped filter
// configuration.

#include "plugins/importer/KavritImporterPlugIn.h"
#include "plugins/importer/tests/ImporterTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

// POSIX leaves the declaration of environ to the program. run() only copies entries out of it, so
// variables set for a child never change this process or a later run.
extern char** environ;

namespace kavrit::importertest {

namespace {

// The status is the exit code, or -1 when the program did not start or was ended by a signal. A
// crash therefore can't pass for one of the codes 0, 1 and 2 that the tests expect.
struct ProcessResult {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program with the arguments, its output and errors into files of the folder, in this
// program's environment with the given variables ("NAME=value") replaced.
ProcessResult run(const TemporaryFolder& folder, const QString& program, const QStringList& arguments,
                  const QStringList& variables = {}) {
    // These arrays own the bytes that argv only points to. The list is finished before the first
    // pointer is taken, because growing it afterwards could move the strings and leave argv
    // dangling. The program's own path goes in first, as argument zero.
    std::vector<QByteArray> argStrings{QFile::encodeName(program)};
    for (const QString& a : arguments) argStrings.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : argStrings) argv.push_back(a.data());
    // The spawn call finds the end of both argv and envp by their null pointer, as it takes no
    // count.
    argv.push_back(nullptr);

    std::vector<QByteArray> envStrings;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        // The name is compared together with its equals sign. For "PATH=/a:/b" the section is
        // "PATH" and the prefix "PATH=", so an inherited "PATH_EXTRA=1" is kept while
        // "PATH=/usr/bin" is dropped.
        const bool replaced = std::any_of(variables.begin(), variables.end(), [&](const QString& v) {
            return entry.startsWith(QFile::encodeName(v.section(QLatin1Char('='), 0, 0)) + '=');
        });
        if (!replaced) envStrings.push_back(entry);
    }
    // The inherited entries of the same names are already left out, so the child sees one value
    // for each name given here and no older one ahead of it.
    for (const QString& v : variables) envStrings.push_back(QFile::encodeName(v));
    std::vector<char*> envp;
    for (QByteArray& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    // The names are fixed, so each run in a folder overwrites the output of the one before. That
    // is fine because the contents are read into the result before run() returns. Files also take
    // output of any length without a reader, so waiting first and reading afterwards can't block
    // the child as a full pipe would.
    const QByteArray outPath = folder.nativePath("run.out");
    const QByteArray errPath = folder.nativePath("run.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child that reads its standard input meets the end of the file at once instead of waiting
    // on the terminal of whoever runs the tests.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ProcessResult result;
    // A program name without a slash, such as "prlimit", is looked up on the search path, while
    // one with a slash is used as it stands. Failure comes back as the return value, not through
    // errno.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // Released before the early return below, so a failed spawn frees the actions too.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    // A signal that arrives during the wait ends waitpid with EINTR while the child still runs.
    // Without the retry its files would be read half written.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile out(QFile::decodeName(outPath));
    QFile err(QFile::decodeName(errPath));
    if (out.open(QIODevice::ReadOnly)) result.out = out.readAll();
    if (err.open(QIODevice::ReadOnly)) result.err = err.readAll();
    return result;
}

// The environment is inherited unchanged. A test that needs other variables or a wrapper program
// calls run() itself.
ProcessResult mdimport(const TemporaryFolder& folder, const QStringList& arguments) {
    return run(folder, QStringLiteral(KAVRIT_MDIMPORT), arguments);
}

// toRfc4122 gives the 16 bytes in the order in which the text writes them, most significant first,
// so a UUID that begins "00112233-" becomes 00 11 22 33 in memory on any machine. The copy of 16
// bytes relies on that fixed length.
KavritUUIDBytes bytesOf(const char* uuid) {
    KavritUUIDBytes bytes{};
    const QByteArray raw = QUuid(QString::fromLatin1(uuid)).toRfc4122();
    std::memcpy(bytes.bytes, raw.constData(), 16);
    return bytes;
}

// One small document that covers several rules of text extraction: entities to decode, runs to
// join without a gap, a tab element, and a line end after each paragraph. kNovelJSONValues and the
// HTML test spell out its result, so a change here has to be carried over to both, and to the
// words queried in the Recoll test.
QByteArray novelBody() {
    return documentInfoXML({"Lighthouse keeper", "Subject", "Ann Author"}, "sea, light", "First draft") +
           "\n<text>\n<p><c>The quick zebra ambles &amp; </c><c>&lt;sings&gt;</c></p>\n<p><c>Second</c><tab/><c>line"
           "</c></p>\n</text>";
}

// The rest of the object that jsonHead() opens, with its closing brace and line end. Tests compare
// whole strings, so the order of the keys counts. "sea, light" stays one array element and is not
// split at the comma, and the second string given to documentInfoXML, "Subject", appears nowhere.
const QString kNovelJSONValues = QStringLiteral(
    "\"kMDItemTextContent\":\"The quick zebra ambles & <sings>\\nSecond\\tline\\n\",\"kMDItemKeywords\":[\"sea, "
    "light\"],\"kMDItemAuthors\":[\"Ann Author\"],\"kMDItemComment\":\"First draft\",\"kMDItemTitle\":\"Lighthouse "
    "keeper\"}\n");

// What legacyNovel() gives. Its text differs from the zipped novel's, with "kelp" found only here
// and "sings" only there, which lets the index test tell the two documents apart.
const QString kLegacyNovelJSONValues = QStringLiteral(
    "\"kMDItemTextContent\":\"The old zebra ambles\\nFootnote kelp\",\"kMDItemKeywords\":[\"sea, light\"],"
    "\"kMDItemAuthors\":[\"Ann Author\"],\"kMDItemComment\":\"First draft\",\"kMDItemTitle\":\"Lighthouse "
    "keeper\"}\n");

// A file that gave nothing still prints the same five keys, each null, so a reader of the output
// finds one shape for every file.
const QString kNothingJSONValues = QStringLiteral(
    "\"kMDItemTextContent\":null,\"kMDItemKeywords\":null,\"kMDItemAuthors\":null,\"kMDItemComment\":null,"
    "\"kMDItemTitle\":null}\n");

// Opens the object and ends with a comma, so one of the value strings above must follow. An empty
// type becomes a bare null, any other is quoted. The path goes in without JSON escaping, which
// holds for paths without quotes, backslashes or control characters. Passing all three values to
// one arg() call keeps a percent sign in the path from being taken for a placeholder.
QString jsonHead(const QString& path, const QString& type, bool found) {
    return QStringLiteral("{\"path\":\"%1\",\"type\":%2,\"found\":%3,")
        .arg(path, type.isEmpty() ? QStringLiteral("null") : QLatin1Char('"') + type + QLatin1Char('"'),
             found ? QStringLiteral("true") : QStringLiteral("false"));
}

// Whether the plug-in's own file exports the symbol (dlsym also finds what the libraries the
// plug-in depends on export, as a build over shared libraries has them).
bool exportsItself(void* library, const char* symbol) {
    void* const address = dlsym(library, symbol);
    Dl_info info{};
    // A symbol that is not found at all counts as not exported, which is the answer wanted for
    // internal names.
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return false;
    // Both sides are resolved to canonical paths, because the loader may report the file under
    // another spelling, for example through a symbolic link.
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath() ==
           QFileInfo(QFile::decodeName(KAVRIT_IMPORTER_PLUGIN)).canonicalFilePath();
}

}  // namespace

// Walks through the calls in the order a host makes them: load, description, factory, interface,
// two reads, release, unload. Each step uses what the one before returned, hence the many ASSERTs:
// going on after a failure would call through a null pointer.
TEST(ImporterPlugInLibrary, LoadsThroughItsDescription) {
    TemporaryFolder folder;
    ASSERT_TRUE(writeZip(folder.path("novel.kavrit"), {{"main.xml", mainXML(novelBody())}}));

    // RTLD_NOW resolves function references at load time, so a missing one fails here with a
    // message from dlerror() rather than later in the middle of a call. RTLD_LOCAL keeps the
    // plug-in's symbols from serving libraries loaded after it.
    void* library = dlopen(KAVRIT_IMPORTER_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto getInfo = reinterpret_cast<KavritPlugInGetInfoFunction>(dlsym(library, "KavritPlugInGetInfo"));
    ASSERT_NE(getInfo, nullptr);
    const KavritPlugInInfo* info = getInfo();
    EXPECT_STREQ(info->factoryID, KAVRIT_IMPORTER_FACTORY_ID);
    EXPECT_STREQ(info->pluginType, KAVRIT_IMPORTER_TYPE_ID);
    std::vector<std::string> types;
    // The list carries no length and ends with a null pointer.
    for (const char* const* t = info->contentTypes; *t; ++t) types.emplace_back(*t);
    EXPECT_EQ(types,
              (std::vector<std::string>{"com.wuntar.kavrit.zpackage.document", "com.wuntar.kavrit.zpackage.template",
                                        "com.wuntar.kavrit.package.document", "com.wuntar.kavrit.package.template",
                                        "com.wuntar.kavrit.binary.document", "com.wuntar.kavrit.binary.template"}));
    // Only the description, the factory and GetMetadataForFile are exported; the plug-in's own
    // build of the tokenizer stays inside it.
    EXPECT_TRUE(exportsItself(library, "GetMetadataForFile"));
    const auto failureReason =
        reinterpret_cast<KavritImporterFailureReasonFunction>(dlsym(library, "KavritImporterFailureReason"));
    ASSERT_NE(failureReason, nullptr);
    EXPECT_FALSE(exportsItself(library, "MetadataImporterQueryInterface"));
    // These are the mangled names of kavrit::TQXMLSyntaxParser::parse() and
    // kavrit::TQTypedStreamUnarchiver::decodeObject(). They depend on namespace, class, method and
    // parameters, so they have to follow any change to those.
    EXPECT_FALSE(exportsItself(library, "_ZN6kavrit17TQXMLSyntaxParser5parseEv"));
    EXPECT_FALSE(exportsItself(library, "_ZN6kavrit23TQTypedStreamUnarchiver12decodeObjectEv"));

    // The factory's name is taken from the description, as a host would do it, and is not fixed in
    // the test.
    const auto factory = reinterpret_cast<KavritPlugInFactoryFunction>(dlsym(library, info->factoryFunction));
    ASSERT_NE(factory, nullptr);
    const KavritUUIDBytes type = bytesOf(KAVRIT_IMPORTER_TYPE_ID);
    void* unknown = factory(nullptr, &type);
    ASSERT_NE(unknown, nullptr);
    // The object starts with a pointer to its function table, as in COM, so the object pointer is
    // read as a pointer to a table pointer. The object itself is then passed as the first argument
    // of each call.
    auto* table = *static_cast<KavritMetadataImporterInterface**>(unknown);
    EXPECT_EQ(table->reserved, nullptr);
    void* importer = nullptr;
    // A successful query hands out a second reference. Releasing the first one therefore leaves a
    // count of 1, and the importer and its table stay valid until the last Release below returns
    // 0.
    ASSERT_EQ(table->QueryInterface(unknown, bytesOf(KAVRIT_IMPORTER_INTERFACE_ID), &importer), KAVRIT_RESULT_OK);
    EXPECT_EQ(table->Release(unknown), 1u);

    struct Seen {
        QStringList keys;
    } seen;
    // The table takes plain C function pointers, so the lambdas capture nothing and reach the key
    // list through the context pointer given first. One callback takes a single string, the other
    // an array of strings, and both record only the key.
    KavritMetadataAttributes sink{
        &seen,
        [](void* c, const char* key, const char*, std::size_t) {
            static_cast<Seen*>(c)->keys.append(QString::fromUtf8(key));
        },
        [](void* c, const char* key, const char* const*, const std::size_t*, std::size_t) {
            static_cast<Seen*>(c)->keys.append(QString::fromUtf8(key));
        },
    };
    const QByteArray path = folder.nativePath("novel.kavrit");
    // The failing read comes first on purpose of the checks after it: the good read must clear the
    // reason back to an empty string, and the exact key list below also shows that the failed read
    // delivered no attribute.
    EXPECT_FALSE(table->GetMetadataForFile(importer, &sink, "com.wuntar.kavrit.zpackage.document", "/nowhere.kavrit"));
    EXPECT_STREQ(failureReason(), "not a zip file, or one that cannot be opened");
    EXPECT_TRUE(table->GetMetadataForFile(importer, &sink, "com.wuntar.kavrit.zpackage.document", path.constData()));
    EXPECT_STREQ(failureReason(), "");
    EXPECT_EQ(seen.keys, QStringList({KAVRIT_ATTRIBUTE_TEXT_CONTENT, KAVRIT_ATTRIBUTE_KEYWORDS,
                                      KAVRIT_ATTRIBUTE_AUTHORS, KAVRIT_ATTRIBUTE_COMMENT, KAVRIT_ATTRIBUTE_TITLE}));
    // The last reference goes before dlclose, since Release runs code inside the library. After
    // the unload the table, the description and the function pointers are all invalid.
    EXPECT_EQ(table->Release(importer), 0u);
    dlclose(library);
}

// Covers the route from a file's name to its type and the three exit codes. 0 means every file
// gave its metadata, 1 that at least one gave nothing, and 2 that the call itself could not be
// carried out, in which case nothing is printed.
TEST(KavritMDImport, PrintsOneObjectPerFile) {
    TemporaryFolder folder;
    ASSERT_TRUE(writeZip(folder.path("novel.kavrit"), {{"main.xml", mainXML(novelBody())}}));
    ASSERT_TRUE(writeZip(folder.path("novel.bin"), {{"main.xml", mainXML(novelBody())}}));
    ASSERT_TRUE(folder.makeFolder("Form.kavtem"));
    ASSERT_TRUE(writeFile(folder.path("Form.kavtem/main.xml"), mainXML(novelBody())));
    // The ending alone decides the type here: the file is reported as a legacy document, yet with
    // found false, because its content is not one.
    ASSERT_TRUE(writeFile(folder.path("old.kavr"), "legacy bytes"));
    ASSERT_TRUE(writeFile(folder.path("notes.txt"), "plain text"));
    ASSERT_TRUE(writeFile(folder.path("novel.kavr"), legacyNovel()));
    ASSERT_TRUE(writeFile(folder.path("Form.ktem"), legacyNovel()));
    const QString legacy = folder.path("novel.kavr");
    const QString legacyForm = folder.path("Form.ktem");
    const QString novel = folder.path("novel.kavrit");
    const QString form = folder.path("Form.kavtem");
    const QString bin = folder.path("novel.bin");
    const QString old = folder.path("old.kavr");
    const QString notes = folder.path("notes.txt");

    // The output holds one object per file in the order of the arguments, and a file that fails
    // does not stop the next: old.kavr gives nulls and novel.kavrit after it is still read. A path
    // is printed as it was given, so the folder named with a trailing slash keeps the slash while
    // its type is still recognised.
    struct Case {
        QStringList arguments;
        int status;
        QString out;
    } cases[] = {
        {{novel}, 0, jsonHead(novel, "com.wuntar.kavrit.zpackage.document", true) + kNovelJSONValues},
        {{form + "/"}, 0, jsonHead(form + "/", "com.wuntar.kavrit.package.template", true) + kNovelJSONValues},
        // A folder identifier given for a zipped file: the zip route still reads it.
        {{"--type", "com.wuntar.kavrit.package.document", bin},
         0,
         jsonHead(bin, "com.wuntar.kavrit.package.document", true) + kNovelJSONValues},
        {{old, novel},
         1,
         jsonHead(old, "com.wuntar.kavrit.binary.document", false) + kNothingJSONValues +
             jsonHead(novel, "com.wuntar.kavrit.zpackage.document", true) + kNovelJSONValues},
        {{notes}, 1, jsonHead(notes, "", false) + kNothingJSONValues},
        {{legacy, legacyForm},
         0,
         jsonHead(legacy, "com.wuntar.kavrit.binary.document", true) + kLegacyNovelJSONValues +
             jsonHead(legacyForm, "com.wuntar.kavrit.binary.template", true) + kLegacyNovelJSONValues},
        {{}, 2, ""},
        {{"--html", novel, novel}, 2, ""},
        {{"--plugin", folder.path("missing.so"), novel}, 2, ""},
    };
    for (const Case& c : cases) {
        const ProcessResult r = mdimport(folder, c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments.join(' ').toStdString() << "\n" << r.err.constData();
        EXPECT_EQ(QString::fromUtf8(r.out), c.out) << c.arguments.join(' ').toStdString();
    }
}

TEST(KavritMDImport, SaysWhyAFileGaveNothing) {
    TemporaryFolder folder;
    // An empty folder, one whose main file is a link, and one whose main file is cut short, each
    // to fail for its own reason.
    ASSERT_TRUE(folder.makeFolder("empty.kavrit") && folder.makeFolder("linked.kavrit") &&
                folder.makeFolder("cut.kavrit"));
    ASSERT_TRUE(writeFile(folder.path("private.xml"), mainXML(novelBody())));
    // The link leads to a well-formed document, so only the refusal to follow it can make this
    // case fail.
    ASSERT_TRUE(QFile::link(folder.path("private.xml"), folder.path("linked.kavrit/main.xml")));
    // Gzip data ends with eight bytes, a checksum and then the length, four each. Cutting four
    // removes just the length: the compressed text is all there, but the file is not whole.
    ASSERT_TRUE(writeFile(folder.path("cut.kavrit/main.xml.gz"), gzipped(mainXML(novelBody())).chopped(4)));
    ASSERT_TRUE(writeZip(folder.path("broken.kavrit"), {{"main.xml", "<archive><p></c></archive>"}}));
    ASSERT_TRUE(writeFile(folder.path("notes.txt"), "plain text"));
    // A pipe waited for a writer without end, a device was read until memory ran out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path("pipe.kavrit")).constData(), 0600), 0);
    // The name is a link to a device. Here the kind of file behind the link decides, unlike the
    // main file inside a folder, where being a link is already the reason.
    ASSERT_TRUE(QFile::link("/dev/zero", folder.path("zero.kavrit")));
    const QString folderFailure = QStringLiteral("no readable main file in the package folder: ");
    // A folder's reason names both candidates in the order they are tried, main.xml.gz and then
    // main.xml. For broken.kavrit the position counts from zero: "<archive>" takes 9 bytes and
    // "<p>" 3, so the wrong closing tag starts at byte 12.
    struct Case {
        QString file;
        QString reason;
    } cases[] = {
        {"empty.kavrit", folderFailure + "main.xml.gz is missing; main.xml is missing"},
        {"linked.kavrit", folderFailure + "main.xml.gz is missing; main.xml is a symbolic link, not followed"},
        {"cut.kavrit",
         folderFailure + "main.xml.gz is truncated or damaged (not whole gzip data); main.xml is missing"},
        {"broken.kavrit", "main.xml does not parse: error 19 (Mismatch open close element) at byte 12"},
        {"missing.kavrit", "not a zip file, or one that cannot be opened"},
        {"pipe.kavrit", "not a regular file (a pipe, socket or device), not read"},
        {"zero.kavrit", "not a regular file (a pipe, socket or device), not read"},
        {"missing.kavr",
         "NSInvalidArgumentException: cannot read the legacy document: " + folder.path("missing.kavr") + " is missing"},
        {"notes.txt", "not a document type it knows (give --type)"},
    };
    for (const Case& c : cases) {
        // The reason must be the same whether JSON or HTML was asked for.
        for (const QStringList& mode : {QStringList{}, QStringList{"--html"}}) {
            const ProcessResult r = mdimport(folder, mode + QStringList{folder.path(c.file)});
            EXPECT_EQ(r.status, 1) << c.file.toStdString();
            const QString line = "kavrit-mdimport: " + folder.path(c.file) + ": " + c.reason;
            // The complete line must match, so a reason with extra text at its end fails, while
            // other lines on the error output are allowed.
            EXPECT_TRUE(QString::fromUtf8(r.err).split('\n').contains(line)) << c.file.toStdString() << "\n"
                                                                             << r.err.constData();
        }
    }
}

// Whether this program (and so kavrit-mdimport, built alike) carries AddressSanitizer, which
// reserves more address space than any limit below and takes its own allocation limits instead.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // The test for the feature sits in its own nested #if because a compiler without __has_feature
    // could not parse the call, even behind a condition that is false.
    true;
#else
    false;
#endif
#else
    false;
#endif

// kavrit-mdimport over the arguments with allocations of more than 64 MiB failing: under
// AddressSanitizer through its options, otherwise with the address space limited by prlimit.
ProcessResult mdimportWithLittleMemory(const TemporaryFolder& folder, const QStringList& arguments) {
    // allocator_may_return_null makes an oversized allocation fail like an ordinary one instead of
    // ending the process with a sanitizer report. The string replaces any ASAN_OPTIONS inherited
    // from the caller as a whole.
    if (kAddressSanitizer)
        return run(folder, QStringLiteral(KAVRIT_MDIMPORT), arguments,
                   {"ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=64"});
    // 268435456 bytes are 256 MiB, and they cover everything the process maps, its libraries
    // included. The "--" ends prlimit's own options, so those of kavrit-mdimport are not taken for
    // them.
    return run(folder, QStringLiteral("prlimit"),
               QStringList{"--as=268435456", "--", QStringLiteral(KAVRIT_MDIMPORT)} + arguments);
}

TEST(KavritMDImport, EndsWithAMessageWhenMemoryRunsOut) {
    // Only the build without the sanitizer needs prlimit, so a sanitized one runs this test
    // without it.
    if (!kAddressSanitizer && QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
        GTEST_SKIP() << "prlimit (util-linux) is not installed";
    TemporaryFolder folder;
    // A 100 MB comment: the plug-in runs out of memory reading it.
    ASSERT_TRUE(folder.makeFolder("comment.kavrit"));
    // The 100,000,000 bytes are more than the 64 MiB (67,108,864 bytes) a single allocation may
    // take under the sanitizer. The file lies uncompressed in a package folder, so its full size
    // is met on reading.
    ASSERT_TRUE(writeFile(folder.path("comment.kavrit/main.xml"),
                          mainXML(documentInfoXML({"T", "S", "A"}, "k", QByteArray(100'000'000, 'c')))));
    // Eight million control characters: the plug-in gives them, but each is six characters of
    // JSON, more than this program may take.
    ASSERT_TRUE(writeZip(folder.path("controls.kavrit"),
                         {{"main.xml", mainXML("<p><c>" + QByteArray(8 << 20, '\x01') + "</c></p>")}}));
    struct Case {
        const char* file;
        QString type;
        QString reason;
    } cases[] = {
        {"comment.kavrit", "com.wuntar.kavrit.package.document", "out of memory while reading the document"},
        {"controls.kavrit", "com.wuntar.kavrit.zpackage.document", "out of memory while writing its attributes"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = mdimportWithLittleMemory(folder, {folder.path(c.file)});
        EXPECT_EQ(r.status, 1) << c.file << "\n" << r.err.constData();
        const QString line = "kavrit-mdimport: " + folder.path(c.file) + ": " + c.reason;
        EXPECT_TRUE(QString::fromUtf8(r.err).split('\n').contains(line)) << c.file << "\n" << r.err.constData();
        // The file's line still comes, as one that gave nothing.
        EXPECT_EQ(QString::fromUtf8(r.out), jsonHead(folder.path(c.file), c.type, false) + kNothingJSONValues)
            << c.file;
    }
}

// The page is compared as a whole. The text stands in a pre element, where its tab and line ends
// keep their meaning, and the ampersand and angle brackets that were decoded from the document are
// escaped again for HTML.
TEST(KavritMDImport, WritesAnHTMLPageForIndexers) {
    TemporaryFolder folder;
    ASSERT_TRUE(writeZip(folder.path("novel.kavrit"), {{"main.xml", mainXML(novelBody())}}));
    const ProcessResult r = mdimport(folder, {"--html", folder.path("novel.kavrit")});
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n"
                                                       "<meta http-equiv=\"Content-Type\" "
                                                       "content=\"text/html;charset=UTF-8\">\n"
                                                       "<title>Lighthouse keeper</title>\n"
                                                       "<meta name=\"author\" content=\"Ann Author\">\n"
                                                       "<meta name=\"keywords\" content=\"sea, light\">\n"
                                                       "<meta name=\"description\" content=\"First draft\">\n"
                                                       "</head>\n<body>\n<pre>The quick zebra ambles &amp; "
                                                       "&lt;sings&gt;\nSecond\tline\n</pre>\n</body>\n</html>\n"));

    // When nothing could be read, no page is written at all, not even an empty one, and only the
    // exit code and the error output tell of it.
    const ProcessResult nothing = mdimport(folder, {"--html", "--type", "com.wuntar.kavrit.binary.document", "x.kavr"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_TRUE(nothing.out.isEmpty());
}

TEST(RecollIndex, FindsZippedAndLegacyDocumentsByTheirWordsAndTitle) {
    const QString indexer = QStandardPaths::findExecutable(QStringLiteral("recollindex"));
    const QString query = QStandardPaths::findExecutable(QStringLiteral("recollq"));
    if (indexer.isEmpty() || query.isEmpty()) GTEST_SKIP() << "Recoll (recollcmd) is not installed";

    TemporaryFolder folder;
    ASSERT_TRUE(folder.makeFolder("docs") && folder.makeFolder("conf"));
    const QString document = folder.path("docs/novel.kavrit");
    ASSERT_TRUE(writeZip(document, {{"main.xml", mainXML(novelBody())}}));
    const QString legacy = folder.path("docs/old.kavr");
    ASSERT_TRUE(writeFile(legacy, legacyNovel()));
    // Words beside a note, a line break and direction-break spaces, in English, Hebrew and Arabic.
    const QString words = folder.path("docs/words.kavrit");
    ASSERT_TRUE(writeZip(
        words, {{"main.xml", mainXML("<text><p><c>Penguins waddle<note stream='nsm-0'><p><c>seabird fact</c></p></note>"
                                     " homeward. alpha<line-break/>bravo delta<dir-break-space/>echo "
                                     "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D<dir-break-space/>"
                                     "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7</c></p></text>")}}));
    // A plain text file beside the documents, which contains none of the words queried below.
    ASSERT_TRUE(writeFile(folder.path("docs/other.txt"), "nothing of interest here"));

    // A private configuration: the shipped type map and filter, and the one folder to index.
    const QString conf = folder.path("conf");
    // These are the files as shipped, so a mistake in them shows up here. Every Recoll call below
    // gets this folder with -c, which keeps the user's own configuration and index out of the
    // test.
    for (const char* name : {"mimemap", "mimeconf"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRIT_IMPORTER_SOURCE_DIR "/recoll/") + QLatin1String(name),
                                conf + QLatin1Char('/') + QLatin1String(name)));
    ASSERT_TRUE(writeFile(conf + "/recoll.conf",
                          "topdirs = " + QFile::encodeName(folder.path("docs")) + "\nnoaspell = 1\nloglevel = 2\n"));

    // The filter is found on the search path, as an installed kavrit-mdimport would be.
    const QStringList searchPath{QStringLiteral("PATH=") + QFileInfo(QStringLiteral(KAVRIT_MDIMPORT)).absolutePath() +
                                 QLatin1Char(':') + qEnvironmentVariable("PATH")};
    // The folder of the kavrit-mdimport under test stands first in PATH, so it is found ahead of
    // one installed on the machine.
    const ProcessResult indexed = run(folder, indexer, {"-c", conf}, searchPath);
    ASSERT_EQ(indexed.status, 0) << indexed.err.constData();

    // With -b recollq prints bare URLs, one to a line, so each expected URL is compared with whole
    // lines.
    const QByteArray url = "file://" + QFile::encodeName(document);
    const QByteArray legacyURL = "file://" + QFile::encodeName(legacy);
    const QByteArray wordsURL = "file://" + QFile::encodeName(words);
    // Each row says which of the three documents must and must not match. "title:zebra" finds
    // nothing although both novels contain the word, since it is not in a title. "waddleseabird"
    // and "alphabravo" must find nothing either: a note or a line break has to separate words, not
    // join its neighbours. Rows for the words document alone set the last flag, which is otherwise
    // false.
    struct Case {
        const char* query;
        bool found;
        bool legacyFound;
        bool wordsFound = false;
    } cases[] = {
        {"zebra", true, true},
        {"title:lighthouse", true, true},
        {"author:ann", true, true},
        {"sings", true, false},
        {"kelp", false, true},
        {"title:zebra", false, false},
        {"unicorn", false, false},
        {"waddle", false, false, true},
        {"seabird", false, false, true},
        {"homeward", false, false, true},
        {"alpha", false, false, true},
        {"bravo", false, false, true},
        {"delta", false, false, true},
        {"echo", false, false, true},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", false, false, true},
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", false, false, true},
        {"waddleseabird", false, false, false},
        {"alphabravo", false, false, false},
    };
    for (const Case& c : cases) {
        // A query without hits is still a successful run, so the status is expected to be 0 in
        // every row and only the URLs differ.
        const ProcessResult r = run(folder, query, {"-c", conf, "-b", c.query}, searchPath);
        EXPECT_EQ(r.status, 0) << c.query << r.err.constData();
        const QList<QByteArray> lines = r.out.split('\n');
        EXPECT_EQ(lines.contains(url), c.found) << c.query << "\n" << r.out.constData();
        EXPECT_EQ(lines.contains(legacyURL), c.legacyFound) << c.query << "\n" << r.out.constData();
        EXPECT_EQ(lines.contains(wordsURL), c.wordsFound) << c.query << "\n" << r.out.constData();
    }
}

TEST(SharedMimeInfo, DefinitionsBuildADatabase) {
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (update.isEmpty()) GTEST_SKIP() << "shared-mime-info is not installed";
    TemporaryFolder folder;
    // update-mime-database reads the definitions from the packages folder and writes the database
    // files into the folder above it.
    ASSERT_TRUE(folder.makeFolder("mime/packages"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRIT_IMPORTER_SOURCE_DIR "/mime/kavrit.xml"),
                            folder.path("mime/packages/kavrit.xml")));
    // The search path is pointed at the temporary folder because the tool prints a note when the
    // database it builds lies outside that path, and the error output has to stay empty for the
    // check below.
    const ProcessResult r = run(folder, update, {folder.path("mime")}, {"XDG_DATA_DIRS=" + folder.path()});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    // update-mime-database reports a malformed file on its error output and leaves it out.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();

    QFile globs(folder.path("mime/globs2"));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = globs.readAll().split('\n');
    // A line of globs2 is weight, type and pattern, with 50 the default weight.
    for (const char* line :
         {"50:application/x-kavrit-document:*.kavrit", "50:application/x-kavrit-template:*.kavtem",
          "50:application/x-kavrit-legacy-document:*.kavr", "50:application/x-kavrit-legacy-template:*.ktem"})
        EXPECT_TRUE(lines.contains(line)) << line;
    // Each line gives a type and then its parent. A program that does not know the document type
    // can thus still treat the file as a zip archive.
    QFile subclasses(folder.path("mime/subclasses"));
    ASSERT_TRUE(subclasses.open(QIODevice::ReadOnly));
    EXPECT_TRUE(subclasses.readAll().split('\n').contains("application/x-kavrit-document application/zip"));
}

}  // namespace kavrit::importertest
