#pragma once
// The system's font catalogue over fontconfig: the installed scalable families and their member
// faces, the traits of a face, conversions of a face to another family or to or from bold or
// italic (to the nearest member), the system font, the installed font fontconfig matches for a
// name, and the font that should draw a character a font lacks, with preferred fonts for a few
// scripts. The catalogue is read on first use from its copy on disk while that is current (checked
// whole, a family or face decoded when asked), the program's own fonts (a file a tool is given)
// listed and entered over it, else listed from fontconfig whole and written to disk, then answered
// from the copy written (with fonts of its own, the program lists the installed fonts alone for the
// copy, then reads it back), and kept; the character sets of its faces, which only the character
// questions need, are listed when first asked (with the catalogue when it is listed), each held
// without the rest of its pattern.
// Every call is guarded, so the manager serves any thread.

#include "platform/fonts/TQFontCatalogue.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kavrit {

// A member of a family: its PostScript name and its face name.
struct TQPlatformFontMember {
    QString postscriptName;
    QString faceName;
};

class TQPlatformFontManager {
public:
    static TQPlatformFontManager& sharedManager();

    // Every family name of the installed scalable fonts, once each, in no particular order.
    std::vector<QString> availableFontFamilies();
    // The family's members: normal widths first, then by weight, slant and name; one per face
    // name; empty for an unknown family (names compared exactly).
    std::vector<TQPlatformFontMember> availableMembersOfFontFamily(const QString& family);
    // The families with a member of the PostScript name and that member's face name, by family name.
    std::vector<TQFamilyFaceName> familiesWithMember(const QString& postscriptName);
    // The listed face of a PostScript name (under its first family name), or nothing.
    std::optional<TQPlatformFontFace> platformFontWithName(const QString& postscriptName);
    // 0 when there is no such font.
    std::uint32_t traitsOfFontWithName(const QString& postscriptName);
    std::uint32_t symbolicTraitsOfFontWithName(const QString& postscriptName);

    // The PostScript name of the converted face: the member of the family with the same traits
    // nearest in weight and width; the name unchanged when the family has none; null without a
    // font of the name.
    QString convertFontWithNameToFamily(const QString& postscriptName, const QString& family);
    // The member of the face's family with the trait added or removed, nearest in weight and width;
    // the name unchanged when there is none; null without a font of the name.
    QString convertFontWithNameToHaveTrait(const QString& postscriptName, std::uint32_t trait);
    QString convertFontWithNameToNotHaveTrait(const QString& postscriptName, std::uint32_t trait);

    // The PostScript name of the system font: fontconfig's match for "sans-serif", made once.
    QString nameOfSystemFont();
    // The listed face fontconfig matches for a family name (following its aliases) with the
    // traits (kTQPlatformBoldTrait asks for a bold weight, kTQPlatformItalicTrait for an italic
    // slant), or nothing when no font is installed.
    std::optional<TQPlatformFontFace> fontMatchingFamily(const QString& family, std::uint32_t traits = 0);

    // The PostScript name of the font that should draw the character, which a font lacks, or null.
    // script is a TQScript value; the preferred fonts of Syriac, Thaana, Ethiopic, Georgian, Thai
    // and Coptic take the place of fontconfig's choice as the program prefers.
    QString substituteFontToFontWithName(const QString& postscriptName, char32_t character, int script);
    // Whether the listed font of the name has the character.
    bool fontWithNameHasCharacter(const QString& postscriptName, char32_t character);
    // How many substitutes were asked for (diagnostics).
    std::uint64_t substituteRequestCount() const { return substituteRequests_.load(std::memory_order_relaxed); }

    // Lists the character sets now, on the caller's thread, for the first character question to
    // take (which waits for a listing under way rather than listing again); the catalogue that
    // answers the other questions stays what it is. For a program that knows it will draw text, on
    // a thread of its own while it reads the document.
    void listPatternsAhead();

    // Lists the catalogue again when fonts were installed or removed; answers whether it did.
    bool reloadIfFontsChanged();
    // The file and face of the installed font of the exact PostScript name; false when no
    // installed font has it (the program's own fonts are not asked).
    bool installedFontFile(const QString& postscriptName, TQInstalledFontFile* file);
    // The catalogue as fontconfig lists it now (never the copy on disk), with what it was listed from.
    static TQFontCatalogue listFromFontconfig(TQFontCatalogueKey* key);
    // The PostScript names of the catalogue's faces that have the character (sorted), by the
    // character sets the character questions take for it, listed from fontconfig now. Of any
    // catalogue, so that a kept copy's answers can be set beside a listing's: the manager's own
    // questions answer for its one catalogue.
    static std::vector<QString> namesOfFacesWithCharacter(const TQFontCatalogue& catalogue, char32_t character);
    // The copy on disk at the path as the manager reads it, the program's own fonts entered over
    // it as a listing enters them (the families matched again when asked, unless every own font
    // is an installed face's own file); nothing when there is no current copy.
    static std::optional<TQFontCatalogue> readFromDisk(const QString& path, TQFontCatalogueKey* key);

    TQPlatformFontManager(const TQPlatformFontManager&) = delete;
    TQPlatformFontManager& operator=(const TQPlatformFontManager&) = delete;

    struct Catalogue;
    struct CharacterSets;

private:
    TQPlatformFontManager();
    ~TQPlatformFontManager();
    const Catalogue& catalogue();
    // Lists the installed fonts alone and writes them to the path; false when they were not kept.
    static bool keepInstalledFonts(const QString& path);
    // The character sets of the catalogue's faces, listed when first asked.
    const CharacterSets& characterSets();
    QString systemChoice(const QString& postscriptName, char32_t character);
    QString convertTrait(const QString& postscriptName, std::uint32_t trait, bool set);
    static QString convertTraitIn(const Catalogue& catalogue, const QString& postscriptName, std::uint32_t trait,
                                  bool set);

    std::mutex mutex_;
    std::shared_ptr<const Catalogue> catalogue_;
    // The character sets of catalogue_'s faces; null until listed.
    std::shared_ptr<const CharacterSets> characters_;
    // The listing of listPatternsAhead, under way or done, until the first character question.
    std::shared_future<std::shared_ptr<const CharacterSets>> ahead_;
    QString systemFontName_;
    // Asked name and traits -> PostScript name ("" none).
    QHash<std::pair<QString, std::uint32_t>, QString> matchedFamilies_;
    // A face, a trait and whether it is set (bit 32) -> the converted face, as the catalogue
    // answering now gives it (a run's font is converted to bold or italic for every run).
    QHash<std::pair<QString, std::uint64_t>, QString> convertedTraits_;
    std::atomic<std::uint64_t> substituteRequests_{0};
};

}  // namespace kavrit
