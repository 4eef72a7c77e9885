#include "platform/fonts/TQPlatformFontManager.h"

#include "platform/fonts/TQFontconfigConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace kavrit {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* s) const { FcCharSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ObjectSetPtr = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

QString stringAt(FcPattern* pattern, const char* object, int n) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

int intOf(FcPattern* pattern, const char* object, int fallback) {
    int value = 0;
    if (FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch) return value;
    double d = 0;
    if (FcPatternGetDouble(pattern, object, 0, &d) == FcResultMatch) return static_cast<int>(d);
    return fallback;
}

bool boolOf(FcPattern* pattern, const char* object) {
    FcBool value = FcFalse;
    return FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch && value;
}

bool hasCharacter(FcPattern* pattern, char32_t character) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
           FcCharSetHasChar(charset, character);
}

void addString(FcPattern* pattern, const char* object, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8*>(utf8.constData()));
}

// The face as listed under the family name at index familyIndex (its style at the same index,
// else its first style).
TQPlatformFontFace faceFromPattern(FcPattern* pattern, int familyIndex) {
    TQPlatformFontFace f;
    f.family = stringAt(pattern, FC_FAMILY, familyIndex);
    f.face = stringAt(pattern, FC_STYLE, familyIndex);
    if (f.face.isEmpty()) f.face = stringAt(pattern, FC_STYLE, 0);
    f.postscriptName = stringAt(pattern, FC_POSTSCRIPT_NAME, 0);
    f.file = stringAt(pattern, FC_FILE, 0);
    f.index = intOf(pattern, FC_INDEX, 0);
    f.weight = intOf(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    f.slant = intOf(pattern, FC_SLANT, FC_SLANT_ROMAN);
    f.width = intOf(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    f.monospace = intOf(pattern, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
    return f;
}

bool sameFaceName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The member with the given bold and italic nearest in width, then in weight.
const TQPlatformFontFace* nearest(const std::vector<TQPlatformFontFace>& faces, bool bold, bool italic, int nearWeight,
                                  int nearWidth) {
    const TQPlatformFontFace* best = nullptr;
    int bestScore = 0;
    for (const auto& f : faces) {
        if (f.isBold() != bold || f.isItalic() != italic) continue;
        const int score = std::abs(f.width - nearWidth) * 4 + std::abs(f.weight - nearWeight);
        if (!best || score < bestScore) {
            best = &f;
            bestScore = score;
        }
    }
    return best;
}

// A preferred font that takes the place of fontconfig's choice for a script.
struct PreferredFont {
    int script;
    const char* choicePrefix;
    const char* preferred;
};
constexpr PreferredFont kPreferredFonts[] = {
    {7, "NotoSans", "SertoJerusalem"},  {8, "NotoSans", "FreeSerif"},       {9, "NotoSans", "Kefa-Regular"},
    {10, "NotoSans", "ArialUnicodeMS"}, {11, "Thonburi", "ArialUnicodeMS"},
};
constexpr int kCopticScript = 13;

}  // namespace

// The character set of each PostScript name's face: the set of the pattern the catalogue's face was
// listed from (its file and index), held without the rest of the pattern.
struct TQPlatformFontManager::CharacterSets {
    QHash<QString, FcCharSet*> byPostscriptName;

    CharacterSets() = default;
    CharacterSets(const CharacterSets&) = delete;
    CharacterSets& operator=(const CharacterSets&) = delete;
    ~CharacterSets() {
        for (FcCharSet* set : std::as_const(byPostscriptName)) FcCharSetDestroy(set);
    }
    bool has(const QString& postscriptName, char32_t character) const {
        const auto it = byPostscriptName.constFind(postscriptName);
        return it != byPostscriptName.constEnd() && FcCharSetHasChar(it.value(), character);
    }
};

struct TQPlatformFontManager::Catalogue : TQFontCatalogue {
    // Whether fontconfig listed its fonts (a catalogue it did not list is not kept).
    bool listed = false;
    TQFontCatalogueKey key;
};

TQPlatformFontManager& TQPlatformFontManager::sharedManager() {
    // The configuration outlives the manager: it is made first.
    TQFontconfigConfiguration::shared();
    static TQPlatformFontManager manager;
    return manager;
}

TQPlatformFontManager::TQPlatformFontManager() = default;
TQPlatformFontManager::~TQPlatformFontManager() = default;

namespace {

QString matchFamily(const QString& family, std::uint32_t traits, const TQFontCatalogue& catalogue);
QString matchFamilyIn(FcConfig* config, const QString& family, std::uint32_t traits, const TQFontCatalogue& catalogue);

// What a catalogue is listed from: fontconfig's configuration files, its font folders with every
// folder under them, its cache folders and the user's configuration places.
std::vector<QString> sourcesOf(FcConfig* config) {
    std::vector<QString> paths;
    const auto add = [&](FcStrList* list, bool withFolders) {
        while (FcChar8* path = FcStrListNext(list)) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(path));
            if (withFolders)
                for (QString& folder : TQFoldersUnder(name)) paths.push_back(std::move(folder));
            else
                paths.push_back(name);
        }
        FcStrListDone(list);
    };
    add(FcConfigGetConfigFiles(config), false);
    add(FcConfigGetFontDirs(config), true);
    add(FcConfigGetCacheDirs(config), false);
    const QString home = QDir::homePath();
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const QString userConfig = configHome.isEmpty() ? home + QStringLiteral("/.config") : QFile::decodeName(configHome);
    for (const QString& place :
         {userConfig + QStringLiteral("/fontconfig"), userConfig + QStringLiteral("/fontconfig/fonts.conf"),
          home + QStringLiteral("/.fonts.conf"), home + QStringLiteral("/.fonts")})
        paths.push_back(place);
    return paths;
}

// Whether the face's file is an sfnt (TrueType or OpenType): only those have the character maps
// and tables the program reads, so they stand for a PostScript name before a Type 1 file of it.
bool isSfnt(FcPattern* pattern) {
    const QString format = stringAt(pattern, FC_FONTFORMAT, 0);
    return format == QLatin1String("TrueType") || format == QLatin1String("CFF");
}

// Every installed font's file by its exact PostScript name: fontconfig's first sfnt file, else
// its first file.
QHash<QString, TQInstalledFontFile> installedFilesOf(FcConfig* config, const QSet<QString>& applicationFiles) {
    QHash<QString, TQInstalledFontFile> files;
    QSet<QString> sfnt;
    PatternPtr pattern(FcPatternCreate());
    ObjectSetPtr objects(
        FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_FONTFORMAT, static_cast<char*>(nullptr)));
    FontSetPtr set(FcFontList(config, pattern.get(), objects.get()));
    for (int i = 0; set && i < set->nfont; ++i) {
        const QString name = stringAt(set->fonts[i], FC_POSTSCRIPT_NAME, 0);
        QString file = stringAt(set->fonts[i], FC_FILE, 0);
        if (name.isEmpty() || file.isEmpty() || applicationFiles.contains(file) || sfnt.contains(name)) continue;
        const bool isSfntFile = isSfnt(set->fonts[i]);
        if (!isSfntFile && files.contains(name)) continue;
        if (isSfntFile) sfnt.insert(name);
        // The high bits of the index name a variation instance.
        files.insert(name, {std::move(file), intOf(set->fonts[i], FC_INDEX, 0) & 0xFFFF});
    }
    return files;
}

// The scalable faces of a font set fontconfig lists, with what a catalogue needs of each.
FcFontSet* listScalable(FcConfig* config, FcFontSet* among) {
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX,
                                          FC_FONTFORMAT, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING, FC_VARIABLE,
                                          FC_CHARSET, static_cast<char*>(nullptr)));
    if (!among) return FcFontList(config, pattern.get(), objects.get());
    FcFontSet* sets[] = {among};
    return FcFontSetList(config, sets, 1, pattern.get(), objects.get());
}

// The scalable faces of a set, copied whole (without the configuration listing needs).
FcFontSet* scalableCopy(const FcFontSet& among) {
    FcFontSet* set = FcFontSetCreate();
    for (int i = 0; set && i < among.nfont; ++i)
        if (boolOf(among.fonts[i], FC_SCALABLE)) FcFontSetAdd(set, FcPatternDuplicate(among.fonts[i]));
    return set;
}

// A family's members in their order: normal widths first, then by weight, slant and name; one per
// face name, the first listed.
void orderMembers(std::vector<TQPlatformFontFace>& faces) {
    std::stable_sort(faces.begin(), faces.end(), [](const TQPlatformFontFace& a, const TQPlatformFontFace& b) {
        const int wa = std::abs(a.width - FC_WIDTH_NORMAL), wb = std::abs(b.width - FC_WIDTH_NORMAL);
        if (wa != wb) return wa < wb;
        if (a.weight != b.weight) return a.weight < b.weight;
        if (a.slant != b.slant) return a.slant < b.slant;
        return a.face < b.face;
    });
    // The same face may be installed in several files.
    std::vector<TQPlatformFontFace> unique;
    for (auto& f : faces) {
        const bool seen =
            std::any_of(unique.begin(), unique.end(), [&](const auto& u) { return sameFaceName(u.face, f.face); });
        if (!seen) unique.push_back(std::move(f));
    }
    faces = std::move(unique);
}

// The faces of a listed set entered into the catalogue's families (unordered) and PostScript
// names, in a stable order of files, so the same name always finds the same file (the keys read
// once); the program's own fonts first, then sfnt files before others.
void enterFaces(TQPlatformFontManager::Catalogue& catalogue, const FcFontSet& set,
                const QSet<QString>& applicationFiles) {
    struct Listed {
        bool installed;
        bool other;  // not an sfnt file
        QString file;
        int index;
        FcPattern* pattern;
    };
    std::vector<Listed> listed;
    listed.reserve(std::size_t(set.nfont));
    for (int i = 0; i < set.nfont; ++i) {
        QString file = stringAt(set.fonts[i], FC_FILE, 0);
        const bool installed = !applicationFiles.contains(file);
        listed.push_back(
            {installed, !isSfnt(set.fonts[i]), std::move(file), intOf(set.fonts[i], FC_INDEX, 0), set.fonts[i]});
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return std::tie(a.installed, a.other, a.file, a.index) < std::tie(b.installed, b.other, b.file, b.index);
    });
    for (const Listed& entry : listed) {
        FcPattern* pattern = entry.pattern;
        // A variable font is listed by its named instances.
        if (boolOf(pattern, FC_VARIABLE)) continue;
        const QString postscriptName = stringAt(pattern, FC_POSTSCRIPT_NAME, 0);
        if (postscriptName.isEmpty()) continue;
        // Localized family names are left out when the font has an English one.
        bool hasEnglish = false;
        for (int i = 0;; ++i) {
            FcChar8* lang = nullptr;
            if (FcPatternGetString(pattern, FC_FAMILYLANG, i, &lang) != FcResultMatch) break;
            hasEnglish = hasEnglish || QByteArray(reinterpret_cast<const char*>(lang)) == "en";
        }
        bool first = true;
        for (int i = 0;; ++i) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(pattern, FC_FAMILY, i, &name) != FcResultMatch) break;
            const QString lang = stringAt(pattern, FC_FAMILYLANG, i);
            if (hasEnglish && !lang.isEmpty() && lang != QLatin1String("en")) continue;
            TQPlatformFontFace face = faceFromPattern(pattern, i);
            if (face.family.isEmpty() || face.face.isEmpty()) continue;
            if (first && !catalogue.byPostscriptName.contains(postscriptName))
                catalogue.byPostscriptName.insert(postscriptName, face);
            first = false;
            catalogue.families[face.family].push_back(std::move(face));
        }
    }
}

// The character sets of a catalogue's faces from a set fontconfig lists (with each face's
// PostScript name, file, index and character set): each name's from the pattern of its face's file
// and index, the one its face was listed from.
std::shared_ptr<const TQPlatformFontManager::CharacterSets> characterSetsOf(const FcFontSet& set,
                                                                            const TQFontCatalogue& catalogue) {
    auto sets = std::make_shared<TQPlatformFontManager::CharacterSets>();
    for (int i = 0; i < set.nfont; ++i) {
        FcPattern* pattern = set.fonts[i];
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) != FcResultMatch || !charset) continue;
        const QString postscriptName = stringAt(pattern, FC_POSTSCRIPT_NAME, 0);
        if (postscriptName.isEmpty() || sets->byPostscriptName.contains(postscriptName)) continue;
        const std::optional<TQPlatformFontFace> face = catalogue.face(postscriptName);
        if (!face || face->index != intOf(pattern, FC_INDEX, 0) || face->file != stringAt(pattern, FC_FILE, 0))
            continue;
        sets->byPostscriptName.insert(postscriptName, FcCharSetCopy(charset));
    }
    return sets;
}

// The character sets of a catalogue's faces as the configuration lists them (inside withConfig).
std::shared_ptr<const TQPlatformFontManager::CharacterSets> listCharacterSetsOf(FcConfig* config,
                                                                                const TQFontCatalogue& catalogue) {
    if (!config) return std::make_shared<TQPlatformFontManager::CharacterSets>();
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    ObjectSetPtr objects(
        FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_CHARSET, static_cast<char*>(nullptr)));
    FontSetPtr set(FcFontList(config, pattern.get(), objects.get()));
    if (!set) return std::make_shared<TQPlatformFontManager::CharacterSets>();
    return characterSetsOf(*set, catalogue);
}

// The catalogue of a configuration (inside withConfig or withInstalledFontsOnly), with its faces'
// character sets from the same listing when characters is given (left as it is when fontconfig
// lists nothing).
std::shared_ptr<TQPlatformFontManager::Catalogue>
listCatalogueOf(FcConfig* config, std::shared_ptr<const TQPlatformFontManager::CharacterSets>* characters = nullptr) {
    auto catalogue = std::make_shared<TQPlatformFontManager::Catalogue>();
    if (!config) return catalogue;
    const QSet<QString> applicationFiles = TQFontconfigConfiguration::applicationFontFiles(config);
    const QHash<QString, TQInstalledFontFile> installed = installedFilesOf(config, applicationFiles);
    FontSetPtr set(listScalable(config, nullptr));
    if (!set) return catalogue;
    enterFaces(*catalogue, *set, applicationFiles);
    for (auto it = catalogue->families.begin(); it != catalogue->families.end(); ++it) orderMembers(it.value());
    catalogue->listed = true;
    if (characters) *characters = characterSetsOf(*set, *catalogue);
    // Most installed fonts are found in the file their listed face names.
    for (auto it = installed.begin(); it != installed.end(); ++it) {
        const std::optional<TQPlatformFontFace> f = catalogue->face(it.key());
        if (!f || f->file != it.value().file || (f->index & 0xFFFF) != it.value().index)
            catalogue->otherInstalledFiles.insert(it.key(), it.value());
    }
    for (const QString& name : kTQFontCatalogueMatchedNames())
        catalogue->matchedFamilies.insert(name, matchFamilyIn(config, name, 0, *catalogue));
    catalogue->key = TQFontCatalogueKey::ofPaths(sourcesOf(config));
    return catalogue;
}

// The installed fonts and the program's own, as the program's configuration lists them.
std::shared_ptr<TQPlatformFontManager::Catalogue>
listCatalogue(std::shared_ptr<const TQPlatformFontManager::CharacterSets>* characters = nullptr) {
    return TQFontconfigConfiguration::shared().withConfig(
        [&](FcConfig* config) { return listCatalogueOf(config, characters); });
}

// The installed fonts' catalogue read from disk with the program's own fonts entered as a listing
// enters them: before installed faces of the same family and face, and in place of installed
// faces of the same PostScript name (whose files are then other installed files). Only the own
// fonts are listed; the character sets are listed when first asked (characterSets).
void addApplicationFonts(TQPlatformFontManager::Catalogue& catalogue) {
    QSet<QString> applicationFiles;
    // Own fonts that are installed faces' own files (a tool given an installed font's file) match
    // as those faces do.
    bool allInstalled = true;
    FontSetPtr set(TQFontconfigConfiguration::shared().withApplicationFonts([&](FcFontSet* own) -> FcFontSet* {
        applicationFiles = TQFontconfigConfiguration::fontFiles(own);
        for (int i = 0; own && i < own->nfont && allInstalled; ++i) {
            const std::optional<TQPlatformFontFace> installed =
                catalogue.face(stringAt(own->fonts[i], FC_POSTSCRIPT_NAME, 0));
            allInstalled = installed && installed->file == stringAt(own->fonts[i], FC_FILE, 0) &&
                           installed->index == intOf(own->fonts[i], FC_INDEX, 0);
        }
        return own ? scalableCopy(*own) : nullptr;
    }));
    if (!set) return;
    TQPlatformFontManager::Catalogue own;
    enterFaces(own, *set, applicationFiles);
    for (auto it = own.byPostscriptName.begin(); it != own.byPostscriptName.end(); ++it) {
        if (const std::optional<TQPlatformFontFace> installed = catalogue.face(it.key()))
            if (!catalogue.otherInstalledFile(it.key()))
                catalogue.otherInstalledFiles.insert(it.key(), {installed->file, installed->index & 0xFFFF});
        catalogue.byPostscriptName.insert(it.key(), it.value());
    }
    for (auto it = own.families.begin(); it != own.families.end(); ++it) {
        std::vector<TQPlatformFontFace> members = std::move(it.value());
        if (const auto installed = catalogue.members(it.key()))
            members.insert(members.end(), installed->begin(), installed->end());
        orderMembers(members);
        catalogue.families.insert(it.key(), std::move(members));
    }
    // Else the installed fonts' matches may not hold with the own fonts: matched when asked.
    if (!allInstalled) catalogue.matchedFamilies.clear();
}

}  // namespace

const TQPlatformFontManager::Catalogue& TQPlatformFontManager::catalogue() {
    if (catalogue_) return *catalogue_;
    // The copy on disk holds installed fonts only; the program's own are entered over it.
    const bool ownFonts = TQFontconfigConfiguration::shared().hasApplicationFonts();
    const QString path = TQFontCatalogueFilePath();
    const auto readBack = [&] {
        TQFontCatalogueKey key;
        std::optional<TQFontCatalogue> read = readFromDisk(path, &key);
        if (!read) return false;
        auto catalogue = std::make_shared<Catalogue>();
        static_cast<TQFontCatalogue&>(*catalogue) = std::move(*read);
        catalogue->key = std::move(key);
        catalogue_ = std::move(catalogue);
        return true;
    };
    // With fonts of its own the program lists the installed fonts alone to keep them, then reads
    // them back as its next start will, its own entered over them.
    if (readBack() || (ownFonts && keepInstalledFonts(path) && readBack())) return *catalogue_;
    // The character sets come from the same listing, for the character questions.
    std::shared_ptr<const CharacterSets> characters;
    std::shared_ptr<Catalogue> listed = listCatalogue(&characters);
    characters_ = std::move(characters);
    // Not kept when fonts changed while they were listed (the key would not tell). The copy kept
    // answers as the listing does and holds a fraction of its memory: the listing is let go for it.
    if (!ownFonts && listed->listed && TQFontconfigConfiguration::shared().isUpToDate() &&
        TQWriteFontCatalogue(path, *listed, listed->key) && readBack())
        return *catalogue_;
    catalogue_ = std::move(listed);
    return *catalogue_;
}

bool TQPlatformFontManager::keepInstalledFonts(const QString& path) {
    if (path.isEmpty()) return false;
    return TQFontconfigConfiguration::shared().withInstalledFontsOnly([&](FcConfig* config) {
        const std::shared_ptr<Catalogue> installed = listCatalogueOf(config);
        // Not kept when fonts changed while they were listed (the key would not tell).
        return installed->listed && FcConfigUptoDate(config) && TQWriteFontCatalogue(path, *installed, installed->key);
    });
}

std::optional<TQFontCatalogue> TQPlatformFontManager::readFromDisk(const QString& path, TQFontCatalogueKey* key) {
    std::optional<TQFontCatalogue> read = TQReadFontCatalogue(path, key);
    if (read && TQFontconfigConfiguration::shared().hasApplicationFonts()) {
        Catalogue catalogue;
        static_cast<TQFontCatalogue&>(catalogue) = std::move(*read);
        addApplicationFonts(catalogue);
        read = std::move(static_cast<TQFontCatalogue&>(catalogue));
    }
    return read;
}

const TQPlatformFontManager::CharacterSets& TQPlatformFontManager::characterSets() {
    const Catalogue& answering = catalogue();
    if (characters_) return *characters_;
    if (ahead_.valid()) {
        // Waited for under the lock: the listing takes no lock of the manager's. One that failed
        // is listed again here, to fail as it does.
        std::shared_ptr<const CharacterSets> listed;
        try {
            listed = ahead_.get();
        } catch (...) {}
        ahead_ = {};
        if (listed) {
            characters_ = std::move(listed);
            return *characters_;
        }
    }
    characters_ = TQFontconfigConfiguration::shared().withConfig(
        [&](FcConfig* config) { return listCharacterSetsOf(config, answering); });
    return *characters_;
}

void TQPlatformFontManager::listPatternsAhead() {
    std::promise<std::shared_ptr<const CharacterSets>> listing;
    std::shared_ptr<const Catalogue> answering;
    {
        std::lock_guard lock(mutex_);
        // The catalogue the sets are listed for is read first: it needs no fontconfig then, whose
        // lock the listing holds. It is immutable, so it is read outside the manager's lock.
        catalogue();
        if (characters_ || ahead_.valid()) return;
        answering = catalogue_;
        ahead_ = listing.get_future().share();
    }
    try {
        listing.set_value(TQFontconfigConfiguration::shared().withConfig(
            [&](FcConfig* config) { return listCharacterSetsOf(config, *answering); }));
    } catch (...) {
        listing.set_exception(std::current_exception());
    }
}

bool TQPlatformFontManager::reloadIfFontsChanged() {
    std::lock_guard lock(mutex_);
    const bool reloaded = TQFontconfigConfiguration::shared().reloadIfFontsChanged();
    if (!reloaded && catalogue_ && catalogue_->key.isCurrent()) return false;
    catalogue_.reset();
    characters_.reset();
    ahead_ = {};
    convertedTraits_.clear();
    systemFontName_.clear();
    matchedFamilies_.clear();
    return true;
}

TQFontCatalogue TQPlatformFontManager::listFromFontconfig(TQFontCatalogueKey* key) {
    const std::shared_ptr<Catalogue> listed = listCatalogue();
    if (key) *key = listed->key;
    return *listed;
}

std::vector<QString> TQPlatformFontManager::namesOfFacesWithCharacter(const TQFontCatalogue& catalogue,
                                                                      char32_t character) {
    const std::shared_ptr<const CharacterSets> sets = TQFontconfigConfiguration::shared().withConfig(
        [&](FcConfig* config) { return listCharacterSetsOf(config, catalogue); });
    std::vector<QString> names;
    for (auto it = sets->byPostscriptName.constBegin(); it != sets->byPostscriptName.constEnd(); ++it)
        if (FcCharSetHasChar(it.value(), character)) names.push_back(it.key());
    std::sort(names.begin(), names.end());
    return names;
}

bool TQPlatformFontManager::installedFontFile(const QString& postscriptName, TQInstalledFontFile* file) {
    std::lock_guard lock(mutex_);
    const std::optional<TQInstalledFontFile> installed = catalogue().installedFile(postscriptName);
    if (!installed) return false;
    *file = *installed;
    return true;
}

std::vector<QString> TQPlatformFontManager::availableFontFamilies() {
    std::lock_guard lock(mutex_);
    return catalogue().familyNames();
}

std::vector<TQFamilyFaceName> TQPlatformFontManager::familiesWithMember(const QString& postscriptName) {
    std::lock_guard lock(mutex_);
    return catalogue().familiesWithMember(postscriptName);
}

std::vector<TQPlatformFontMember> TQPlatformFontManager::availableMembersOfFontFamily(const QString& family) {
    std::lock_guard lock(mutex_);
    std::vector<TQPlatformFontMember> members;
    if (const auto faces = catalogue().members(family))
        for (const auto& f : *faces) members.push_back({f.postscriptName, f.face});
    return members;
}

std::optional<TQPlatformFontFace> TQPlatformFontManager::platformFontWithName(const QString& postscriptName) {
    std::lock_guard lock(mutex_);
    return catalogue().face(postscriptName);
}

std::uint32_t TQPlatformFontManager::traitsOfFontWithName(const QString& postscriptName) {
    std::lock_guard lock(mutex_);
    const auto f = catalogue().face(postscriptName);
    return f ? f->traits() : 0;
}

std::uint32_t TQPlatformFontManager::symbolicTraitsOfFontWithName(const QString& postscriptName) {
    std::lock_guard lock(mutex_);
    const auto f = catalogue().face(postscriptName);
    return f ? f->symbolicTraits() : 0;
}

QString TQPlatformFontManager::convertFontWithNameToFamily(const QString& postscriptName, const QString& family) {
    std::lock_guard lock(mutex_);
    const Catalogue& c = catalogue();
    const auto source = c.face(postscriptName);
    if (!source) return {};
    const auto members = c.members(family);
    if (!members) return postscriptName;
    if (const auto* f = nearest(*members, source->isBold(), source->isItalic(), source->weight, source->width))
        return f->postscriptName;
    return postscriptName;
}

QString TQPlatformFontManager::convertTrait(const QString& postscriptName, std::uint32_t trait, bool set) {
    std::lock_guard lock(mutex_);
    const Catalogue& c = catalogue();
    const std::pair<QString, std::uint64_t> key{postscriptName, std::uint64_t(set) << 32 | trait};
    if (const auto known = convertedTraits_.constFind(key); known != convertedTraits_.constEnd()) return *known;
    QString converted = convertTraitIn(c, postscriptName, trait, set);
    convertedTraits_.insert(key, converted);
    return converted;
}

QString TQPlatformFontManager::convertTraitIn(const Catalogue& c, const QString& postscriptName, std::uint32_t trait,
                                              bool set) {
    const auto source = c.face(postscriptName);
    if (!source) return {};
    const std::uint32_t traits = set ? (source->traits() | trait) : (source->traits() & ~trait);
    const bool bold = traits & kTQPlatformBoldTrait;
    const bool italic = traits & kTQPlatformItalicTrait;
    int weight = source->weight;
    if ((trait & kTQPlatformBoldTrait) && source->isBold() != bold)
        weight = bold ? std::max(source->weight + 100, int(FC_WEIGHT_BOLD)) : FC_WEIGHT_REGULAR;
    const auto members = c.members(source->family);
    if (!members) return postscriptName;
    if (const auto* f = nearest(*members, bold, italic, weight, source->width)) return f->postscriptName;
    return postscriptName;
}

QString TQPlatformFontManager::convertFontWithNameToHaveTrait(const QString& postscriptName, std::uint32_t trait) {
    return convertTrait(postscriptName, trait, true);
}

QString TQPlatformFontManager::convertFontWithNameToNotHaveTrait(const QString& postscriptName, std::uint32_t trait) {
    return convertTrait(postscriptName, trait, false);
}

namespace {

// The PostScript name of fontconfig's match for a family name and traits (bold asks for a bold
// weight, italic for an italic slant, none for neither) that the catalogue lists; null when none.
QString matchFamily(const QString& family, std::uint32_t traits, const TQFontCatalogue& catalogue) {
    if (traits == 0)
        if (const auto it = catalogue.matchedFamilies.find(family); it != catalogue.matchedFamilies.end())
            return it.value();
    return TQFontconfigConfiguration::shared().withConfig(
        [&](FcConfig* config) { return matchFamilyIn(config, family, traits, catalogue); });
}

// The same, asking the configuration (inside withConfig or withInstalledFontsOnly).
QString matchFamilyIn(FcConfig* config, const QString& family, std::uint32_t traits, const TQFontCatalogue& catalogue) {
    if (!config) return {};
    PatternPtr pattern(FcPatternCreate());
    addString(pattern.get(), FC_FAMILY, family);
    if (traits & kTQPlatformBoldTrait) FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    if (traits & kTQPlatformItalicTrait) FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &result));
    if (!match || result != FcResultMatch) return {};
    const QString name = stringAt(match.get(), FC_POSTSCRIPT_NAME, 0);
    return catalogue.face(name) ? name : QString();
}

}  // namespace

QString TQPlatformFontManager::nameOfSystemFont() {
    std::lock_guard lock(mutex_);
    if (systemFontName_.isEmpty()) systemFontName_ = matchFamily(QStringLiteral("sans-serif"), 0, catalogue());
    return systemFontName_;
}

std::optional<TQPlatformFontFace> TQPlatformFontManager::fontMatchingFamily(const QString& family,
                                                                            std::uint32_t traits) {
    std::lock_guard lock(mutex_);
    const Catalogue& c = catalogue();
    const std::pair<QString, std::uint32_t> asked{family, traits};
    auto it = matchedFamilies_.find(asked);
    if (it == matchedFamilies_.end()) it = matchedFamilies_.insert(asked, matchFamily(family, traits, c));
    return c.face(it.value());
}

bool TQPlatformFontManager::fontWithNameHasCharacter(const QString& postscriptName, char32_t character) {
    std::lock_guard lock(mutex_);
    return characterSets().has(postscriptName, character);
}

// Under the lock: the font itself when it has the character, else the first listed font of
// fontconfig's order for a font like it that has the character; a name that is not installed is
// sorted from the default font's pattern.
QString TQPlatformFontManager::systemChoice(const QString& postscriptName, char32_t character) {
    if (characterSets().has(postscriptName, character)) return postscriptName;
    const Catalogue& c = *catalogue_;
    const std::optional<TQPlatformFontFace> face = c.face(postscriptName);
    return TQFontconfigConfiguration::shared().withConfig([&](FcConfig* config) -> QString {
        if (!config) return {};
        PatternPtr pattern(FcPatternCreate());
        if (face) {
            addString(pattern.get(), FC_FAMILY, face->family);
            FcPatternAddInteger(pattern.get(), FC_WEIGHT, face->weight);
            FcPatternAddInteger(pattern.get(), FC_SLANT, face->slant);
            FcPatternAddInteger(pattern.get(), FC_WIDTH, face->width);
        }
        CharSetPtr charset(FcCharSetCreate());
        FcCharSetAddChar(charset.get(), character);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, charset.get());
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        FontSetPtr sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
        if (!sorted) return {};
        for (int i = 0; i < sorted->nfont; ++i) {
            FcPattern* candidate = sorted->fonts[i];
            if (!hasCharacter(candidate, character)) continue;
            const QString name = stringAt(candidate, FC_POSTSCRIPT_NAME, 0);
            if (c.face(name)) return name;
        }
        return {};
    });
}

QString TQPlatformFontManager::substituteFontToFontWithName(const QString& postscriptName, char32_t character,
                                                            int script) {
    substituteRequests_.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(mutex_);
    const QString choice = systemChoice(postscriptName, character);
    if (choice.isNull()) return choice;
    for (const PreferredFont& p : kPreferredFonts)
        if (p.script == script && choice.startsWith(QLatin1String(p.choicePrefix)))
            return systemChoice(QLatin1String(p.preferred), character);
    if (script == kCopticScript && choice.startsWith(QLatin1String("NotoSans"))) {
        const QString athena = systemChoice(QStringLiteral("NewAthenaUnicode"), character);
        if (athena == QLatin1String("NewAthenaUnicode")) return athena;
        return systemChoice(QStringLiteral("Antinoou"), character);
    }
    return choice;
}

}  // namespace kavrit
