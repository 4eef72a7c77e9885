// The font catalogue on disk: read back it answers as the one fontconfig lists, damaged or foreign
// bytes are refused (a damaged number never read later), and its key notices a changed folder, a
// new file and another environment.

#include "platform/fonts/TQFontCatalogue.h"
#include "platform/fonts/TQFontconfigConfiguration.h"
#include "platform/fonts/TQPlatformFont.h"
#include "platform/fonts/TQPlatformFontManager.h"

#include <fontconfig/fontconfig.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <thread>

#include <sys/stat.h>

namespace kavrit {
namespace {

const TQFontCatalogue& listed(TQFontCatalogueKey* key = nullptr) {
    static TQFontCatalogueKey listedKey;
    static const TQFontCatalogue catalogue = TQPlatformFontManager::listFromFontconfig(&listedKey);
    if (key) *key = listedKey;
    return catalogue;
}

TEST(FontCatalogue, ReadBackEqualsTheOneListed) {
    TQFontCatalogueKey key;
    const TQFontCatalogue& catalogue = listed(&key);
    ASSERT_GT(catalogue.familyNames().size(), 10u);
    ASSERT_TRUE(catalogue.face(QStringLiteral("DejaVuSans")));
    EXPECT_EQ(catalogue.installedFile(QStringLiteral("DejaVuSans"))->file,
              catalogue.face(QStringLiteral("DejaVuSans"))->file);
    EXPECT_FALSE(catalogue.installedFile(QStringLiteral("dejavusans")));
    EXPECT_FALSE(catalogue.matchedFamilies.value(QStringLiteral("sans-serif")).isEmpty());
    EXPECT_FALSE(key.paths.empty());

    TQFontCatalogueKey readKey;
    const std::optional<TQFontCatalogue> read = TQDecodeFontCatalogue(TQEncodeFontCatalogue(catalogue, key), &readKey);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(catalogue));
    EXPECT_EQ(readKey, key);
    // The families holding each PostScript name (the first member of each), walked from the members.
    std::map<QString, std::vector<TQFamilyFaceName>> holding;
    for (const QString& family : catalogue.familyNames()) {
        const std::vector<TQPlatformFontFace> members = *catalogue.members(family);
        for (const TQPlatformFontFace& f : members)
            if (auto& held = holding[f.postscriptName]; held.empty() || held.back().family != family)
                held.push_back({family, f.face});
    }
    for (const auto& [name, families] : holding)
        ASSERT_EQ(read->familiesWithMember(name), families) << name.toStdString();
    for (const QString& name : {QStringLiteral("DejaVuSans"), QStringLiteral("DejaVuSerif-Bold")})
        EXPECT_EQ(catalogue.familiesWithMember(name), holding[name]) << name.toStdString();
    EXPECT_TRUE(read->familiesWithMember(QStringLiteral("NoSuchFont-Regular")).empty());

    // The manager answers what the listing holds, from disk or not.
    TQPlatformFontManager& manager = TQPlatformFontManager::sharedManager();
    EXPECT_EQ(manager.availableFontFamilies(), catalogue.familyNames());
    const auto members = manager.availableMembersOfFontFamily(QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(members.size(), catalogue.members(QStringLiteral("DejaVu Sans"))->size());
    EXPECT_EQ(members.front().postscriptName, catalogue.members(QStringLiteral("DejaVu Sans"))->front().postscriptName);
    EXPECT_EQ(manager.nameOfSystemFont(), catalogue.matchedFamilies.value(QStringLiteral("sans-serif")));
}

// The character questions of a catalogue read from disk take the sets of the faces it holds, as a
// listed one does: each name's from the file and index of its face.
TEST(FontCatalogue, AKeptCopysFacesHaveTheCharactersOfTheFacesListed) {
    TQFontCatalogueKey key;
    const TQFontCatalogue& catalogue = listed(&key);
    const std::optional<TQFontCatalogue> read = TQDecodeFontCatalogue(TQEncodeFontCatalogue(catalogue, key), nullptr);
    ASSERT_TRUE(read);
    const struct {
        char32_t character;
        const char* holder;   // an installed face that has it, or null
        const char* lacking;  // one that lacks it
    } cases[] = {
        {U'a', "DejaVuSans", nullptr},
        {0x05D0, "DejaVuSans", "NotoNaskhArabic-Regular"},
        {0x0627, "NotoNaskhArabic-Regular", "DejaVuSerif"},
        {0x4E00, nullptr, "DejaVuSans"},
    };
    for (const auto& c : cases) {
        const std::vector<QString> names = TQPlatformFontManager::namesOfFacesWithCharacter(catalogue, c.character);
        EXPECT_FALSE(names.empty() && c.holder) << std::hex << std::uint32_t(c.character);
        EXPECT_EQ(TQPlatformFontManager::namesOfFacesWithCharacter(*read, c.character), names)
            << std::hex << std::uint32_t(c.character);
        for (const QString& name : names) ASSERT_TRUE(catalogue.face(name)) << name.toStdString();
        const auto has = [&](const char* name) {
            return std::binary_search(names.begin(), names.end(), QString::fromLatin1(name));
        };
        if (c.holder && catalogue.face(QString::fromLatin1(c.holder))) EXPECT_TRUE(has(c.holder)) << c.holder;
        if (c.lacking) EXPECT_FALSE(has(c.lacking)) << c.lacking;
    }
}

// The texts read back: an empty one stays empty, each ends in a zero, and a changed copy leaves
// the others as read; names beyond Latin-1 are found among those within it.
TEST(FontCatalogue, ReadTextsStayNullEmptyAndIndependent) {
    TQPlatformFontFace face;
    face.family = QStringLiteral("Ünïcode Family");
    face.face = QStringLiteral("");
    face.postscriptName = QStringLiteral("Unicode-Regular");
    const TQPlatformFontFace hebrew{.family = QStringLiteral("דוד"),
                                    .face = QStringLiteral("רגיל"),
                                    .postscriptName = QStringLiteral("David-\u05D0"),
                                    .file = QStringLiteral("/fonts/דוד.ttf")};
    TQFontCatalogue catalogue;
    for (const TQPlatformFontFace& f : {face, hebrew}) {
        catalogue.families.insert(f.family, {f});
        catalogue.byPostscriptName.insert(f.postscriptName, f);
    }
    catalogue.matchedFamilies.insert(QStringLiteral("sans-serif"), face.postscriptName);
    TQFontCatalogueKey key;
    key.environment = {QStringLiteral("a")};

    TQFontCatalogueKey readKey;
    const std::optional<TQFontCatalogue> read = TQDecodeFontCatalogue(TQEncodeFontCatalogue(catalogue, key), &readKey);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(catalogue));
    EXPECT_EQ(readKey, key);
    const std::optional<TQPlatformFontFace> readFace = read->face(face.postscriptName);
    ASSERT_TRUE(readFace);
    EXPECT_TRUE(readFace->face.isEmpty());
    EXPECT_EQ(read->members(hebrew.family), (std::vector<TQPlatformFontFace>{hebrew}));
    EXPECT_EQ(read->face(hebrew.postscriptName), hebrew);

    const QString name = readFace->postscriptName;
    EXPECT_EQ(name.utf16()[name.size()], 0);
    QString family = read->familyNames().front();
    family.append(QStringLiteral(" Bold"));
    family[0] = QLatin1Char('X');
    EXPECT_EQ(read->familyNames().front(), face.family);
    EXPECT_EQ(readFace->family, face.family);
    EXPECT_EQ(name, face.postscriptName);
}

TEST(FontCatalogue, DamagedOrForeignBytesAreRefused) {
    TQFontCatalogueKey key;
    const QByteArray good = TQEncodeFontCatalogue(listed(&key), key);
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
    QByteArray otherVersion = good;
    otherVersion[int(std::strlen("KavritFontCatalogue\n"))] = char(otherVersion[20] + 1);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"another file", QByteArrayLiteral("<?xml version=\"1.0\"?>\n<fontconfig/>\n")},
        {"the magic alone", QByteArrayLiteral("KavritFontCatalogue\n")},
        {"cut in the middle", good.left(good.size() / 2)},
        {"cut by one byte", good.chopped(1)},
        {"one byte more", good + '\0'},
        {"a changed byte", flipped},
        {"another version", otherVersion},
    };
    for (const auto& c : cases) EXPECT_FALSE(TQDecodeFontCatalogue(c.bytes, nullptr)) << c.what;
}

// A kept catalogue whose numbers are damaged behind a good checksum: each 32-bit word of a small
// catalogue's payload in turn made far too large, the bytes sealed again. Each is refused, or read
// whole: every family found by its name, every face by its PostScript name, every family holding
// a name holds it (a text or record number out of range, a family's face number among them, is
// never decoded later).
TEST(FontCatalogue, DamagedNumbersBehindAGoodChecksumAreRefusedOrReadWhole) {
    TQFontCatalogue catalogue;
    const auto enter = [&](const char* family, const char* face, const char* postscriptName) {
        const TQPlatformFontFace f{.family = QString::fromUtf8(family),
                                   .face = QString::fromUtf8(face),
                                   .postscriptName = QString::fromUtf8(postscriptName),
                                   .file = QStringLiteral("/fonts/%1.ttf").arg(QString::fromUtf8(postscriptName))};
        catalogue.families[f.family].push_back(f);
        catalogue.byPostscriptName.insert(f.postscriptName, f);
    };
    enter("Sans", "Regular", "Sans-Regular");
    enter("Sans", "Bold", "Sans-Bold");
    enter("Sans Hebrew", "Regular", "SansHebrew-Regular");
    enter("Sans Hebrew", "Bold", "Sans-Bold");
    catalogue.otherInstalledFiles.insert(QStringLiteral("Fixed"), {QStringLiteral("/fonts/fixed.pcf"), 0});
    catalogue.matchedFamilies.insert(QStringLiteral("sans-serif"), QStringLiteral("Sans-Regular"));
    TQFontCatalogueKey key;
    key.paths = {{QStringLiteral("/fonts"), 1}};
    key.environment = {QStringLiteral("C")};
    const QByteArray payload = TQFontCataloguePayload(TQEncodeFontCatalogue(catalogue, key))->toByteArray();
    ASSERT_TRUE(TQDecodeFontCatalogue(TQSealFontCatalogue(payload), nullptr));

    const auto readsWhole = [](const TQFontCatalogue& read) {
        for (const QString& family : read.familyNames())
            if (!read.members(family)) return false;
        for (const QString& name : read.postscriptNames()) {
            if (read.face(name).value_or(TQPlatformFontFace()).postscriptName != name) return false;
            for (const TQFamilyFaceName& held : read.familiesWithMember(name)) {
                const auto members = read.members(held.family);
                if (!members || std::none_of(members->begin(), members->end(), [&](const TQPlatformFontFace& f) {
                        return f.postscriptName == name && f.face == held.face;
                    }))
                    return false;
            }
        }
        read.allOtherInstalledFiles();
        return true;
    };
    for (qsizetype at = 0; at + 4 <= payload.size(); at += 4) {
        QByteArray damaged = payload;
        damaged[at + 3] = char(0x7F);
        const std::optional<TQFontCatalogue> read = TQDecodeFontCatalogue(TQSealFontCatalogue(damaged), nullptr);
        if (read) EXPECT_TRUE(readsWhole(*read)) << "word at " << at;
    }
}

// Sets an environment variable for the scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FontCatalogue, TheKeyNoticesChangedFoldersNewFilesAndAnotherEnvironment) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("fonts/truetype")));
    const QString fonts = root.filePath(QStringLiteral("fonts"));
    const QString user = root.filePath(QStringLiteral("fonts.conf"));
    std::vector<QString> paths = TQFoldersUnder(fonts);
    ASSERT_EQ(paths.size(), 2u);
    paths.push_back(user);
    const TQFontCatalogueKey key = TQFontCatalogueKey::ofPaths(paths);
    EXPECT_TRUE(key.isCurrent());
    {
        const ScopedVariable other("FONTCONFIG_FILE", "/nowhere/fonts.conf");
        EXPECT_FALSE(key.isCurrent());
    }
    EXPECT_TRUE(key.isCurrent());

    // A font installed in a folder under the font folder; a configuration file where none was.
    const auto changed = [&](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return !key.isCurrent();
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(changed(root.filePath(QStringLiteral("fonts/truetype/New.ttf"))));
    const TQFontCatalogueKey installed = TQFontCatalogueKey::ofPaths(paths);
    EXPECT_TRUE(installed.isCurrent());
    {
        QFile file(user);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(installed.isCurrent());
}

TEST(FontCatalogue, AFileIsReadWhileItsKeyIsCurrent) {
    QTemporaryDir root;
    const QString watched = root.filePath(QStringLiteral("watched"));
    ASSERT_TRUE(QDir().mkpath(watched));
    TQFontCatalogue catalogue = listed();
    const TQFontCatalogueKey key = TQFontCatalogueKey::ofPaths({watched});
    const QString path = root.filePath(QStringLiteral("cache/kavrit/font-catalogue"));
    ASSERT_TRUE(TQWriteFontCatalogue(path, catalogue, key));
    std::optional<TQFontCatalogue> read = TQReadFontCatalogue(path);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(catalogue));

    // Written again over the old file (as another program of the user's may while this one runs):
    // the catalogue read before still answers from the old file's bytes.
    const TQFontCatalogue before = catalogue;
    catalogue.matchedFamilies.insert(QStringLiteral("serif"), QStringLiteral("DejaVuSerif"));
    ASSERT_TRUE(TQWriteFontCatalogue(path, catalogue, key));
    EXPECT_TRUE(read->isEqual(before));
    read = TQReadFontCatalogue(path);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(catalogue));

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QFile(root.filePath(QStringLiteral("watched/new"))).open(QIODevice::WriteOnly);
    EXPECT_FALSE(TQReadFontCatalogue(path));
    EXPECT_FALSE(TQReadFontCatalogue(root.filePath(QStringLiteral("missing"))));
}

// A pipe or a device in the kept file's place reads as no catalogue, at once: the program then
// lists the fonts itself instead of waiting on the pipe or reading the device without end.
TEST(FontCatalogue, APipeOrADeviceInItsPlaceIsNoCatalogue) {
    QTemporaryDir root;
    const QString pipe = root.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = root.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    EXPECT_FALSE(TQReadFontCatalogue(pipe));
    EXPECT_FALSE(TQReadFontCatalogue(zero));
}

// A tool given a font file reads the kept catalogue and enters the file's faces over it: what it
// reads is what a whole listing with the file holds (a family of its own, and a copy of an
// installed font in place of it, the installed file then another of the name).
TEST(FontCatalogue, TheProgramsOwnFontsEnteredOverTheKeptCopyAreWhatAWholeListingHolds) {
    QTemporaryDir root;
    const QString watched = root.filePath(QStringLiteral("watched"));
    ASSERT_TRUE(QDir().mkpath(watched));
    const QString path = root.filePath(QStringLiteral("font-catalogue"));
    const TQFontCatalogue& installed = listed();
    ASSERT_TRUE(TQWriteFontCatalogue(path, installed, TQFontCatalogueKey::ofPaths({watched})));
    const std::optional<TQPlatformFontFace> dejavu = installed.face(QStringLiteral("DejaVuSans"));
    ASSERT_TRUE(dejavu);
    const QString copy = root.filePath(QStringLiteral("DejaVuSans.ttf"));
    ASSERT_TRUE(QFile::copy(dejavu->file, copy));
    const QByteArray own[] = {QFile::encodeName(copy),
                              QByteArray(KAVRIT_SOURCE_DIR) + "/testdata/opentype/OTLayoutTest.ttf"};
    TQFontconfigConfiguration::shared().withConfig([&](FcConfig* config) {
        for (const QByteArray& file : own)
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.data()));
    });
    const std::optional<TQFontCatalogue> read = TQPlatformFontManager::readFromDisk(path, nullptr);
    const TQFontCatalogue whole = TQPlatformFontManager::listFromFontconfig(nullptr);
    TQFontconfigConfiguration::shared().withConfig([](FcConfig* config) { FcConfigAppFontClear(config); });
    ASSERT_TRUE(read);
    ASSERT_TRUE(whole.members(QStringLiteral("Kavrit Layout Test")));
    EXPECT_EQ(whole.face(QStringLiteral("DejaVuSans"))->file, copy);
    EXPECT_TRUE(read->hasSameFonts(whole));
    for (const char* name : {"DejaVuSans", "DejaVuSans-Bold", "KavritLayoutTest"})
        EXPECT_EQ(read->familiesWithMember(QString::fromLatin1(name)),
                  whole.familiesWithMember(QString::fromLatin1(name)))
            << name;
    EXPECT_EQ(read->installedFile(QStringLiteral("DejaVuSans"))->file, dejavu->file);
}

// A face installed both as a Type 1 file and as an OpenType file (fonts-urw-base35 installs
// both) is found in the OpenType file, whose character map the program reads, whichever sorts first.
TEST(FontCatalogue, AFaceInAnSfntAndAType1FileIsTheSfntFile) {
    const QString type1 = QStringLiteral("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb");
    const QString openType = QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
    if (!QFile::exists(type1) || !QFile::exists(openType)) GTEST_SKIP() << "fonts-urw-base35 is not installed";
    TQFontconfigConfiguration::shared().withConfig([&](FcConfig* config) {
        for (const QString& file : {type1, openType})
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(QFile::encodeName(file).constData()));
    });
    const TQFontCatalogue whole = TQPlatformFontManager::listFromFontconfig(nullptr);
    TQFontconfigConfiguration::shared().withConfig([](FcConfig* config) { FcConfigAppFontClear(config); });
    const std::optional<TQPlatformFontFace> face = whole.face(QStringLiteral("NimbusSans-Regular"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->file, openType);
    const std::optional<std::vector<TQPlatformFontFace>> members = whole.members(face->family);
    ASSERT_TRUE(members);
    for (const TQPlatformFontFace& member : *members) EXPECT_NE(member.file, type1) << member.face.toStdString();
}

// A tool's own font files read without fontconfig's configuration (a suite of its own, so that
// nothing before it loaded the configuration): entered over the kept copy, found by PostScript
// name, and in the configuration once it loads. The kept matches hold while every own font is an
// installed face's file.
TEST(OwnFontFiles, AreReadAndFoundWithoutLoadingTheConfiguration) {
    TQFontconfigConfiguration& configuration = TQFontconfigConfiguration::shared();
    if (configuration.isLoaded()) GTEST_SKIP() << "loaded before the suite: ctest runs it in a process of its own";
    const QString installedFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFile::exists(installedFile)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("font-catalogue"));
    TQFontCatalogue kept;
    const TQPlatformFontFace dejavu{.family = QStringLiteral("DejaVu Sans"),
                                    .face = QStringLiteral("Book"),
                                    .postscriptName = QStringLiteral("DejaVuSans"),
                                    .file = installedFile};
    kept.families.insert(dejavu.family, {dejavu});
    kept.byPostscriptName.insert(dejavu.postscriptName, dejavu);
    kept.matchedFamilies.insert(QStringLiteral("sans-serif"), dejavu.postscriptName);
    const QString watched = root.filePath(QStringLiteral("watched"));
    ASSERT_TRUE(QDir().mkpath(watched));
    ASSERT_TRUE(TQWriteFontCatalogue(path, kept, TQFontCatalogueKey::ofPaths({watched})));

    ASSERT_TRUE(configuration.addApplicationFontFile(installedFile));
    const std::optional<TQFontCatalogue> withInstalledFile = TQPlatformFontManager::readFromDisk(path, nullptr);
    ASSERT_TRUE(withInstalledFile);
    EXPECT_EQ(withInstalledFile->matchedFamilies, kept.matchedFamilies);

    const QString layoutTest = QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/opentype/OTLayoutTest.ttf");
    ASSERT_TRUE(configuration.addApplicationFontFile(layoutTest));
    EXPECT_FALSE(configuration.addApplicationFontFile(QStringLiteral(KAVRIT_SOURCE_DIR "/CMakeLists.txt")));
    const std::optional<TQFontCatalogue> read = TQPlatformFontManager::readFromDisk(path, nullptr);
    ASSERT_TRUE(read);
    const std::optional<std::vector<TQPlatformFontFace>> own = read->members(QStringLiteral("Kavrit Layout Test"));
    ASSERT_TRUE(own && !own->empty());
    EXPECT_EQ(own->front().file, layoutTest);
    EXPECT_TRUE(read->members(dejavu.family));
    EXPECT_TRUE(read->matchedFamilies.isEmpty()) << "an uninstalled own font may match: asked again";
    const Ref<TQPlatformFont> found = TQPlatformFont::fontWithPostscriptName(own->front().postscriptName);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->filePath(), layoutTest);
    EXPECT_FALSE(configuration.isLoaded());

    const QSet<QString> entered = configuration.withConfig(
        [](FcConfig* config) { return TQFontconfigConfiguration::applicationFontFiles(config); });
    configuration.withConfig([](FcConfig* config) { FcConfigAppFontClear(config); });
    EXPECT_EQ(entered, (QSet<QString>{installedFile, layoutTest}));
}

TEST(FontCatalogue, TheCacheFolderIsTheUsersOwn) {
    const ScopedVariable cache("XDG_CACHE_HOME", "/tmp/kavrit-cache-home");
    EXPECT_EQ(TQFontCatalogueFilePath(), QStringLiteral("/tmp/kavrit-cache-home/kavrit/font-catalogue"));
}

}  // namespace
}  // namespace kavrit
