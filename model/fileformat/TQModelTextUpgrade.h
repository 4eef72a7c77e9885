#pragma once
// The upgrade of model text read from files of older versions: old attribute keys, the old date
// character, the old font keys, the section of texts older than sections, citations kept one per
// reference, autotitles without styled titles, run lengths of autotitles and the old language
// enumeration. Each decoder of a
// text-holding object hands its text over with the kind of text and the version it was stored
// with (TQModelTextCoder::compatibilityProcessText, bound at start-up to
// TQCompatibilityProcessText); the kind and version pick the conversions.
//
// Text kinds: 0 main text from the package (its element's "version"), 1 main text from the old
// single-file archive (the text model's class version), 2 note text from the old archive, 3 header
// and footer texts of old page models (version 0), 4 header and footer texts of spread parts from
// the old archive, 5 the same from the package, 6 table cell text from the old archive.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Hook.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace kavrit {

class TQAutotitleSetup;
class TQTextLanguage;

// What the upgrade needs from above: the family and face of the installed font of a PostScript
// name (bound by the shaping layer over fontconfig), the default text language and the language of
// an OpenType language tag. Unbound, fonts are not found, and the languages come from the
// text-language registry: the language registered for the tag, and as default the language of the
// application locale's language code (else the none language).
struct TQModelTextUpgradeServices {
    std::function<std::optional<std::pair<QString, QString>>(const QString& postScriptName)> fontFamilyAndFace;
    std::function<Ref<TQTextLanguage>()> defaultLanguage;
    std::function<Ref<TQTextLanguage>(std::uint32_t openTypeLanguage)> languageForOpenTypeLanguage;
};
Hook<TQModelTextUpgradeServices>& TQModelTextUpgradeServicesHook();

// The embedded texts a conversion reaches into besides the text itself.
struct TQUpgradeDigOptions {
    bool digInTables = false;
    bool digInCitations = false;
    bool digInAutotitles = false;
    bool digInReferences = false;
    bool digInNotes = false;
    bool digInPages = false;
};

// The text as the kind and version want it: the text itself when nothing applies (kinds above 6,
// newer versions, an empty text), else a converted copy.
Ref<const AttributedString> TQCompatibilityProcessText(Ref<const AttributedString> text, int textKind,
                                                       std::int64_t version, const TQAutotitleSetup* autotitleSetup);

// ---- The conversions, in place
// The old font keys "Font" (a platform font) and "Size" become a character style of the font's
// family and face ("Helvetica Neue" "Regular" when either is unknown), that size and black, shared
// by equal runs.
void TQConvertFromKavrit11Format(AttributedString& text);
// The whole text in one new section ("imported section style", columns left to right).
void TQConvertFromPre20(AttributedString& text);
// Every U+06FC becomes U+F6FC.
void TQConvertOldStyleDateCharacter(AttributedString& text);
// Neighbouring citation characters of the old archives, one citation each, become one citation
// whose temporary text is theirs joined by "; " (the run's character attributes, no record, the
// temporary text shown); a lone one is rebuilt the same way.
void TQConvertOldCitations(AttributedString& text);
// Neighbouring citation runs (with digInNotes and digInTables also those in notes and cells)
// become one citation of the first one's flags and identification whose temporary text is theirs
// joined by "; " (the first run's character attributes, no final text, no record). A citation,
// note or table character without its object is logged and ends the scan. True when anything
// changed.
bool TQGroupConsecutiveCitations(AttributedString& text, bool digInNotes, bool digInTables);
// Autotitles (and with digInTables those in cells) take styled titles by the regular format of
// their flow in the setup (none without a setup); with digInPages also those of header and footer
// texts. True when anything changed.
bool TQConvertAutotitlesToStyled(AttributedString& text, const TQAutotitleSetup* setup, bool digInPages,
                                 bool digInTables);
// Autotitles take the model length their title needs in the regular format of their flow in the
// setup (the maps' predictor; without one their own length stands), and runs are rebuilt where
// their length differs from it. True when any run was rebuilt.
bool TQAdjustAutotitleModelLengths(AttributedString& text, const TQAutotitleSetup* setup);
// The old language enumeration becomes the text language of its OpenType tag, else the default
// language (when there is one).
void TQConvertCharacterLanguageToTextLanguage(AttributedString& text, TQUpgradeDigOptions options,
                                              const TQTextLanguage* defaultLanguage);
// Old paragraph keys ("paragraphStyle", "paragraphSpaceBeforeAtTopOverride", ...) become the
// present ones; other keys stay.
void TQConvertOldInternalKeysToXMLKeys(AttributedString& text, TQUpgradeDigOptions options);

// The default language and the language of a tag as the services give them.
Ref<TQTextLanguage> TQUpgradeDefaultLanguage();
Ref<TQTextLanguage> TQUpgradeLanguageForOpenTypeLanguage(std::uint32_t openTypeLanguage);

}  // namespace kavrit
