#pragma once
// The font catalogue the platform font manager lists from fontconfig, and its copy on disk. Listing
// every installed face costs a program's start more than the rest of it, so the catalogue is kept
// in the user's cache folder ($XDG_CACHE_HOME/kavrit/) and read back while nothing it was listed
// from has changed: its key holds the modification times of fontconfig's configuration files,
// font folders (every folder under them) and cache folders, the user's configuration places, the
// environment variables that choose the configuration and the collation locale. A file that is
// not a catalogue, of another version, cut short or changed is ignored. A file read is checked
// whole (every number in range, the tables in order) but its faces are decoded when asked, so that
// reading it costs in proportion to what is asked.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

// Trait bits of traitsOfFontWithName and symbolicTraitsOfFontWithName.
inline constexpr std::uint32_t kTQPlatformItalicTrait = 1;
inline constexpr std::uint32_t kTQPlatformBoldTrait = 2;
inline constexpr std::uint32_t kTQPlatformExpandedTrait = 0x20;
inline constexpr std::uint32_t kTQPlatformCondensedTrait = 0x40;
inline constexpr std::uint32_t kTQPlatformMonoSpaceTrait = 0x400;

// Fontconfig's regular weight (the weight of a face without one).
inline constexpr int kTQPlatformRegularWeight = 80;
inline constexpr int kTQPlatformBoldWeight = 200;

// One installed face, as listed under a family name.
struct TQPlatformFontFace {
    QString family;  // the family name it was found under
    QString face;    // its style name within that family
    QString postscriptName;
    QString file;
    int index = 0;
    int weight = kTQPlatformRegularWeight;  // fontconfig weight
    int slant = 0;                          // fontconfig slant (0 roman)
    int width = 100;                        // fontconfig width (100 normal)
    bool monospace = false;

    bool isBold() const;
    bool isItalic() const;
    // Italic and bold only.
    std::uint32_t traits() const;
    // Italic, bold, expanded, condensed and monospace.
    std::uint32_t symbolicTraits() const;
    bool operator==(const TQPlatformFontFace&) const = default;
};

// The file and face of an installed font.
struct TQInstalledFontFile {
    QString file;
    int index = 0;
    bool operator==(const TQInstalledFontFile&) const = default;
};

// A family holding a member of a PostScript name, and that member's face name.
struct TQFamilyFaceName {
    QString family;
    QString face;
    bool operator==(const TQFamilyFaceName&) const = default;
};

// The bytes of a kept catalogue, checked whole when read and decoded where asked (defined in the
// source file; immutable).
class TQKeptFontCatalogue;

// The catalogue: what a listing entered (families, byPostscriptName, otherInstalledFiles), over a
// kept copy read from disk when there is one. An entry entered takes the place of the kept copy's
// entry of the same name; the accessors answer from both.
struct TQFontCatalogue {
    // The families' members: normal widths first, then by weight, slant and name, one per face name.
    QHash<QString, std::vector<TQPlatformFontFace>> families;
    // The face of a PostScript name under its first family name.
    QHash<QString, TQPlatformFontFace> byPostscriptName;
    // The installed fonts (scalable or not) whose file fontconfig finds first by their exact
    // PostScript name is not the one of their face, or that have no face.
    QHash<QString, TQInstalledFontFile> otherInstalledFiles;
    // The PostScript names fontconfig matches for the names of kTQFontCatalogueMatchedNames
    // (empty for none).
    QHash<QString, QString> matchedFamilies;
    std::shared_ptr<const TQKeptFontCatalogue> kept;

    // Every family name, sorted.
    std::vector<QString> familyNames() const;
    // Decoded copies (held in a variable before they are walked).
    std::optional<std::vector<TQPlatformFontFace>> members(const QString& family) const;
    std::optional<TQPlatformFontFace> face(const QString& postscriptName) const;
    // Every PostScript name with a face, sorted.
    std::vector<QString> postscriptNames() const;
    // The families with a member of the PostScript name (the first of each), by family name.
    std::vector<TQFamilyFaceName> familiesWithMember(const QString& postscriptName) const;
    std::optional<TQInstalledFontFile> otherInstalledFile(const QString& postscriptName) const;
    QHash<QString, TQInstalledFontFile> allOtherInstalledFiles() const;
    // The file fontconfig finds first for the exact PostScript name of an installed font.
    std::optional<TQInstalledFontFile> installedFile(const QString& postscriptName) const;
    // The same families, faces and other installed files (the matches aside).
    bool hasSameFonts(const TQFontCatalogue& other) const;
    bool isEqual(const TQFontCatalogue& other) const;
};

// The family names whose fontconfig matches the catalogue keeps (the system font and the default
// fonts' names).
const QStringList& kTQFontCatalogueMatchedNames();

// What a catalogue was listed from: paths with their modification times (nanoseconds, -1 for a
// missing path) and the texts of the environment that choose the configuration.
struct TQFontCatalogueKey {
    std::vector<std::pair<QString, std::int64_t>> paths;
    QStringList environment;
    bool operator==(const TQFontCatalogueKey&) const = default;

    // The paths' times now, with the current environment.
    static TQFontCatalogueKey ofPaths(const std::vector<QString>& paths);
    // Whether every path still has its time and the environment is the same.
    bool isCurrent() const;
};

// The folders under a folder (itself first), depth first, at most depth levels deep.
std::vector<QString> TQFoldersUnder(const QString& folder, int depth = 16);

QByteArray TQEncodeFontCatalogue(const TQFontCatalogue& catalogue, const TQFontCatalogueKey& key);
// Null for bytes that are no catalogue of this version or are damaged; the catalogue answers from
// the bytes.
std::optional<TQFontCatalogue> TQDecodeFontCatalogue(const QByteArray& bytes, TQFontCatalogueKey* key);
// The bytes of a catalogue file holding a payload: the magic, the version, the payload's length, the
// payload and its checksum.
QByteArray TQSealFontCatalogue(const QByteArray& payload);
// The payload of sealed bytes (a view of them); null for bytes that are no catalogue of this
// version, cut short, lengthened or changed.
std::optional<QByteArrayView> TQFontCataloguePayload(const QByteArray& bytes);

// "$XDG_CACHE_HOME/kavrit/font-catalogue" (the cache folder defaulting to ~/.cache); empty when
// there is no cache folder.
QString TQFontCatalogueFilePath();
// The catalogue of the file (and its key) while its key is current; null otherwise.
std::optional<TQFontCatalogue> TQReadFontCatalogue(const QString& path, TQFontCatalogueKey* key = nullptr);
// Written atomically (a new file renamed over the old one); false when it could not be.
bool TQWriteFontCatalogue(const QString& path, const TQFontCatalogue& catalogue, const TQFontCatalogueKey& key);

}  // namespace kavrit
