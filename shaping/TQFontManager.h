#pragma once
// The program's one font manager. It keeps the system's font families as a list of family
// dictionaries (sorted without case, names beginning with "." left out), hands out the font
// glyphers by PostScript name (one per name for the program's life), translates between family
// and face names, PostScript names and the font names of RTF and DOCX files, gives missing
// families a stand-in face of the system font's family, and finds a substitute font for a
// character a font lacks, cached per font and script. The system's catalogue is reached only
// through TQPlatformFontManager.
//
// The lists and caches are guarded by one lock: any thread may ask. Dictionaries handed out are
// immutable; recording a substitute replaces the family's dictionary.
//
// Family dictionary: "familyName", "familyMembers" (an array of face dictionaries),
// "defaultFaceDictionary" (system families), "isSubstituted" ("NO", or "YES" for a family added
// for a substitute). Face dictionary: "postscriptName", "faceName", "isSubstituted", and
// "isDefault" (true) on the default member only.

#include "shaping/TQFont.h"

#include "model/styles/TQCharacterFont.h"

#include "platform/foundation/Value.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kavrit {

inline const QString kTQFontFamilyNameKey = QStringLiteral("familyName");
inline const QString kTQFontFamilyMembersKey = QStringLiteral("familyMembers");
inline const QString kTQFontDefaultFaceDictionaryKey = QStringLiteral("defaultFaceDictionary");
inline const QString kTQFontIsSubstitutedKey = QStringLiteral("isSubstituted");
inline const QString kTQFontPostscriptNameKey = QStringLiteral("postscriptName");
inline const QString kTQFontFaceNameKey = QStringLiteral("faceName");
inline const QString kTQFontIsDefaultKey = QStringLiteral("isDefault");

// Posted, with the manager as object, when a substitute added a new family to the list.
inline const QString TQFontManagerAddedSubstitutedFontFamily =
    QStringLiteral("TQFontManagerAddedSubstitutedFontFamily");

// The family of the system font, whose faces stand in for missing ones.
inline const QString kTQSystemFontFamilyName = QStringLiteral("Helvetica Neue");

// Substitute fonts by the PostScript name of the font they stand in for and a TQScript value
// (0 to 13). Not guarded: the font manager holds it under its lock.
class TQSubstituteFontCache {
public:
    static constexpr int kScriptSlots = 14;
    // Null when nothing is cached (or none was found) or the script is outside the slots.
    Ref<TQFont> lookupSubstituteForFont(const QString& postscriptName, int script) const;
    // Whether the slot was filled, with a font or with none.
    bool hasSubstituteForFont(const QString& postscriptName, int script) const;
    // Replaces what the slot held (null records that there is none); a script outside the slots
    // is not cached.
    void cacheFontAsSubstituteForFontAndScript(const Ref<TQFont>& font, const QString& postscriptName, int script);

private:
    struct Slot {
        bool filled = false;
        Ref<TQFont> font;
    };
    QHash<QString, std::array<Slot, kScriptSlots>> fontCaches_;
};

// Whether a character is of Unicode's Common or Inherited script (spaces, punctuation, digits,
// combining marks): one that takes the script of the letters around it.
bool TQIsCommonOrInheritedCharacter(char32_t character);

// The letter a script's substitute is chosen by (0 for none: script 0 has no letters of its own),
// so that the substitute never depends on which of the script's characters was asked first.
char32_t TQSubstituteRepresentativeLetter(int script);

// What the default-member rule needs of a member's font.
struct TQFontMemberTraits {
    std::uint32_t symbolicTraits = 0;  // TQPlatformFontManager's bits
    int weight = 80;
};

// A family of the list by its name; substituted for a family added for a substitute.
struct TQFontListFamily {
    QString name;
    bool substituted = false;
};

// The default member of a family's face dictionaries: the only member; else the last whose face
// name is "regular" (case ignored); else the member without traits nearest to the regular weight;
// else the first neither bold nor italic; else the first. Null for no members.
Ref<const Dictionary> TQDetermineDefaultFamilyMember(const std::vector<Ref<const Dictionary>>& members,
                                                     const std::function<TQFontMemberTraits(const QString&)>& traitsOf);

class TQFontManager {
public:
    // The shared manager. The system font list is made when first needed, a family's dictionary
    // when first asked for.
    static TQFontManager& fontManager();

    // A snapshot of the family list.
    std::vector<Ref<const Dictionary>> systemFontList();
    // The families of the list by name, in its order, one vector until the list changes; before
    // the list is made (there are no substitutes then), without making it or the families'
    // dictionaries.
    std::shared_ptr<const std::vector<TQFontListFamily>> systemFontListFamilies();
    // Lists the families again, when next needed (and empties the name caches); recorded
    // substitutes are dropped.
    void buildSystemFontList();

    // Null for "LastResort" and for names the platform cannot open.
    Ref<TQFont> getFontWithPostscriptName(const QString& postscriptName);
    // "Helvetica", else (logged) "LucidaGrande"; either by fontconfig's match when no installed
    // face has the name.
    Ref<TQFont> getDefaultFont();

    // A null family is "any family", a null face "any face": the placeholder dictionaries and no
    // font. Family and face names are compared exactly; the system font's family, when no listed
    // family has its name, is the family fontconfig matches for it.
    Ref<TQFont> getFontWithFamilyFace(const TQFontName& family, const TQFontName& face,
                                      Ref<const Dictionary>* familyDictionary, Ref<const Dictionary>* faceDictionary);
    // isSubstituted: whether the face is one recorded as a substitute.
    Ref<TQFont> getFontWithFamilyFace(const TQFontName& family, const TQFontName& face, bool* isSubstituted);
    Ref<TQFont> getFontWithFamilyFace(const TQFontName& family, const TQFontName& face);

    // The placeholder dictionaries of the any family and the any face (their names the null
    // marker), made once.
    Ref<const Dictionary> anyFamilyDictionary();
    Ref<const Dictionary> anyFaceDictionary();

    // Null when the family has no such face.
    QString getPostscriptNameWithFamilyFace(const QString& family, const QString& face);
    // False when no listed face has the name; faces of installed families are found before
    // recorded substitutes.
    bool getFontFamilyFaceWithPostscriptName(QString* family, QString* face, const QString& postscriptName);
    Ref<const Dictionary> getFamilyDictionary(const QString& family);
    // kNotFound when the family is not listed.
    std::int64_t getFamilyIndex(const QString& family);
    // The member whose face name stands for the generic face (nearest to its traits and weight),
    // else the first member's face; a family not listed is logged and gives nothing.
    TQFontName convertGenericFaceNameToFaceNameInFamily(const QString& genericFace, const QString& family);
    // The default member's face, else the first member's; nothing for a family not listed.
    TQFontName defaultFaceNameOfFamily(const QString& family);

    // The font fontconfig matches for a family and the traits of a face's generic face (bold,
    // italic), not recorded; null when none.
    Ref<TQFont> getMatchedFontForFamilyFace(const QString& family, const QString& face);
    // The font that stands in for a missing face (the matched font, else the system font family's
    // face of its generic face, else the default font), recorded in the list; null when no font is
    // installed.
    Ref<TQFont> makeSubstituteForFamilyFace(const QString& family, const QString& face);
    void addSubstitutedFontToSystemFontList(const QString& family, const QString& face, const Ref<TQFont>& font);

    // Windows-style names ("Courier New Bold Italic"): the longest family prefix, then the longest
    // face prefix of the rest ("Regular" when empty), else the first member. Either out-parameter
    // may be null.
    bool matchMSStyleFontName(const QString& name, QString* family, QString* face);
    // YES when the name was resolved to an installed font (as a PostScript name when asked, then
    // as a Windows-style name); NO when only a fallback by the font type, or nothing, was proposed.
    bool getFontFamilyFaceWithRTFFontName(QString* family, QString* face, const QString& rtfFontName, int rtfFontType,
                                          bool tryPostscriptName);
    Ref<const TQCharacterFont> getCharacterFontWithDOCXFontName(const QString& name);

    // A font with a glyph for a character the font lacks: the substitute of the character's
    // script (the font fontconfig proposes for the script's representative letter) when it has
    // the character, else the font proposed for the character itself; null when no font has it.
    // A common or inherited character (space, punctuation, digits, marks) among letters of
    // contextScript first takes that script's substitute when it has the character, so it keeps
    // the font of the words around it. The answer depends only on the arguments, never on what
    // was asked before.
    Ref<TQFont> substituteFontToFontWithCharacter(const TQFont& font, char32_t character, int contextScript = 0);
    // The substitute of a script for the font: the font proposed for the script's representative
    // letter (the font itself when it has it); null when none has it or for script 0.
    Ref<TQFont> substituteFontForScript(const TQFont& font, int script);
    // Whether substituteFontForScript answers the font and script from what it keeps, without
    // asking fontconfig (a script outside the kept slots never is).
    bool hasSubstituteForScript(const TQFont& font, int script);

    // The default member of face dictionaries, the traits from the platform.
    Ref<const Dictionary> determineDefaultFamilyMember(const std::vector<Ref<const Dictionary>>& members);

    TQFontManager(const TQFontManager&) = delete;
    TQFontManager& operator=(const TQFontManager&) = delete;

private:
    TQFontManager();

    void buildSystemFontListLocked();
    const std::vector<QString>& sortedFamiliesLocked();
    Ref<const Dictionary> installedFamilyDictionaryLocked(const QString& family);
    void listLocked();
    const std::shared_ptr<const std::vector<TQFontListFamily>>& listFamiliesLocked();
    Ref<TQFont> fontWithPostscriptNameLocked(const QString& postscriptName);
    Ref<TQFont> defaultFontLocked();
    Ref<TQFont> matchedFontLocked(const QString& family, const QString& face);
    Ref<const Dictionary> familyDictionaryLocked(const QString& family);
    Ref<const Dictionary> resolvedFamilyDictionaryLocked(const QString& family);
    Ref<TQFont> fontWithFamilyFaceLocked(const TQFontName& family, const TQFontName& face,
                                         Ref<const Dictionary>* familyDictionary,
                                         Ref<const Dictionary>* faceDictionary);
    TQFontName convertGenericFaceLocked(const QString& genericFace, const Dictionary& familyDictionary);
    bool familyFaceWithPostscriptNameLocked(QString* family, QString* face, const QString& postscriptName);
    bool matchMSStyleLocked(const QString& name, QString* family, QString* face);
    // Answers whether a new family was added.
    bool addSubstituteLocked(const QString& family, const QString& face, const Ref<TQFont>& font);
    void anyDictionariesLocked();
    // The substitute of a script for the font (null for none), chosen once by the script's
    // representative letter.
    Ref<TQFont> scriptSubstituteLocked(const QString& postscriptName, int script);

    std::recursive_mutex mutex_;
    QHash<QString, Ref<TQFont>> fonts_;
    std::vector<Ref<const Dictionary>> systemFontList_;  // made whole when first needed (listed_)
    bool listed_ = false;
    std::optional<std::vector<QString>> sortedFamilies_;
    std::shared_ptr<const std::vector<TQFontListFamily>> listFamilies_;  // null until asked for
    QHash<QString, std::pair<QString, QString>> postscriptNameToFamilyFaceNameCache_;
    // Names no listed face has, and the character fonts of DOCX font names (null: none); both
    // emptied whenever the list changes.
    QSet<QString> unlistedPostscriptNames_;
    QHash<QString, Ref<const TQCharacterFont>> docxFontCache_;
    QHash<QString, Ref<const Dictionary>> familyToFamilyDictCache_;
    QString systemFamilyStandIn_;  // null until resolved, empty for none
    Ref<const Dictionary> anyFamilyDictionary_;
    Ref<const Dictionary> anyFaceDictionary_;
    TQSubstituteFontCache substituteFontCache_;
    // The answers for characters their script's substitute lacks (null: no font has the
    // character), by font and character: each would ask fontconfig to sort every installed font
    // again. Emptied when the list is built again, and when it holds
    // kTQMostCharacterSubstituteAnswers.
    QHash<std::pair<QString, char32_t>, Ref<TQFont>> characterSubstituteAnswers_;
};

inline constexpr qsizetype kTQMostCharacterSubstituteAnswers = 4096;

}  // namespace kavrit
