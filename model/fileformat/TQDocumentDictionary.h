#pragma once
// The document dictionary: everything a document saves, as named entries (the text model, setup,
// information, print settings, view and pane settings, export settings, track-changes settings),
// the builders that read each entry, the view-option bit sets and the track-changes mode texts.
// The package writer and reader are in TQKavritDocumentXMLArchiver.h.

#include "base/xml/TQXMLObjectBuilding.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQDocumentStyleEnvironment;
class TQSpreadMode;
class TQStyleSet;
class TQStyleSetResolver;
class TQTextLanguage;

// ---- Top-level keys
inline const QString kDocumentDictTextModelKey = QStringLiteral("text-model");
inline const QString kDocumentDictDocumentSetupKey = QStringLiteral("document-setup");
inline const QString kDocumentDictDocumentInfoKey = QStringLiteral("document-info");
inline const QString kDocumentDictPrintInfoKey = QStringLiteral("print-info");
inline const QString kDocumentDictNewSelectionKey = QStringLiteral("new-selection");
inline const QString kDocumentDictBibliographyFormatIdentifierKey = QStringLiteral("bibliography-format-identifier");
inline const QString kDocumentDictLiveBibliographyOnKey = QStringLiteral("live-bibliography-on");
inline const QString kDocumentDictBibliographyShouldGenerateKey =
    QStringLiteral("bibliography-should-generate-bibliography");
inline const QString kDocumentDictOutlineSettingsKey = QStringLiteral("outline-settings");
inline const QString kDocumentDictViewOptionsKey = QStringLiteral("view-options");
inline const QString kDocumentDictMiscSettingsKey = QStringLiteral("misc-settings");
// Spelled as stored.
inline const QString kDocumentDictTrackChangesKey = QStringLiteral("track-chagnes");
inline const QString kDocumentDictAnnotationsPaneVisibleKey = QStringLiteral("annotations-pane-visible");
inline const QString kDocumentDictStringToIndexRecordIDKey = QStringLiteral("string-to-index-record-id-association");
inline const QString kDocumentDictIgnoredWordsKey = QStringLiteral("ignored-words");
// Added by reading, never stored: the saved selection's document part and its text-location
// range (a Data holding the TQTextLocationRange value).
inline const QString kDocumentDictSelectionDocumentPartKey = QStringLiteral("document-selection-document-part");
inline const QString kDocumentDictSelectionRangeKey = QStringLiteral("document-selection-range");

// ---- Group keys
inline const QString kOutlineStateKey = QStringLiteral("outline-state");
inline const QString kOutlineOpenKey = QStringLiteral("outline-open");
inline const QString kOutlineViewWidthKey = QStringLiteral("outline-view-width");
inline const QString kAuxilaryPaneNameKey = QStringLiteral("auxilary-pane-name");
inline const QString kSelectedIndexIDKey = QStringLiteral("selected-index-id");
inline const QString kStoryPaneSubpaneKey = QStringLiteral("story-pane-subpane");
inline const QString kOutlineShowCommentsKey = QStringLiteral("show-comments");
inline const QString kOutlineDisplayTagsSeparatelyKey = QStringLiteral("display-tags-separately");
inline const QString kOutlineDisclosureStatesKey = QStringLiteral("disclosure-states");
inline const QString kOutlineTagDictionariesKey = QStringLiteral("tag-dictionaries");
inline const QString kOutlineTagLevelKey = QStringLiteral("tag-level");
inline const QString kOutlineTagIndexKey = QStringLiteral("tag-index");
inline const QString kOutlineTagTreeOpenKey = QStringLiteral("tag-tree-open");
inline const QString kViewShowOptionsKey = QStringLiteral("show-options");
inline const QString kViewNormalViewOptionsKey = QStringLiteral("normal-view-options");
inline const QString kViewFullscreenViewOptionsKey = QStringLiteral("fullscreen-view-options");
inline const QString kViewWantsFullScreenKey = QStringLiteral("wants-full-screen");
inline const QString kViewCompactViewModeKey = QStringLiteral("compact-view-mode");
inline const QString kViewZoomKey = QStringLiteral("zoom");
inline const QString kViewZoomModeKey = QStringLiteral("zoom-mode");
inline const QString kViewSpreadModeKey = QStringLiteral("spread-mode");
inline const QString kViewTrackChangesStripVisibleKey = QStringLiteral("track-changes-strip-visible");
inline const QString kViewWindowPositionKey = QStringLiteral("window-position");
inline const QString kTrackChangesModeKey = QStringLiteral("track-changes-mode");
inline const QString kTrackChangesAuthorsKey = QStringLiteral("track-changes-authors");
inline const QString kTrackChangesDisplayModeKey = QStringLiteral("track-changes-display-mode");

// The text model under "text-model", its style set and its text (changed in place after reading:
// sentinels out, a template's default language); null when there is no text model or no set.
Ref<TQStyleSet> TQDocumentTextModelStyleSet(const Dictionary& documentDictionary);
AttributedString* TQDocumentTextModelMutableText(const Dictionary& documentDictionary);

// A boolean entry as stored: a number or a TQBool; nothing for null or any other kind.
std::optional<bool> documentBoolValue(const Object* value);

// The builders of the top-level entries by key, and of the outline state.
TQXMLBuilderMap documentDictionaryBuildersDict();
Ref<TQXMLObjectBuilding> oulineStateDictionaryBuilder();

// How a package is read: the out-values the reader fills (each optional, cleared first), the
// shared style sets and the way changed styles are matched, and the defaults of templates and
// imports.
struct TQPackageReadOptions {
    Ref<TQDocumentStyleEnvironment>* styleEnvironment = nullptr;
    // 0, or how many versions newer the writer of the package was.
    std::int64_t* formatVersionDelta = nullptr;
    // The shared style sets a document's set is found among by its identifier; none: every
    // document keeps the style set it carries.
    const TQStyleSetResolver* styleSetResolver = nullptr;
    // How decoded styles are matched with those of the style set (TQDocumentStyleEnvironment's
    // matching method; the window takes the user's preference).
    std::int32_t matchingMethod = 2;
    // Templates and imports: the shared print settings, the default language of an empty text
    // and the default view below.
    bool applyDefaults = false;
    const TQTextLanguage* defaultLanguage = nullptr;
    // 2 fit page, 1 fit width, else that percentage.
    std::int64_t defaultNominalZoomPercent = 100;
    const TQSpreadMode* defaultSpreadMode = nullptr;
};

// The document dictionary of a package, read with TQKavritDocumentXMLUnarchiver, then: the
// selection sentinels are taken out of the text (notes searched) and, when they give a
// selection, its document part and range are added; the paper size goes from the print settings
// to a setup whose paper size was synthesized, else from the setup to the print settings. With
// applyDefaults (templates and imports) the print settings become the shared ones with the
// setup's paper size, a text of only its end-of-text character whose style gives the "None"
// language takes defaultLanguage (when given and not "None"), and the view options take the zoom
// of defaultNominalZoomPercent and the spread mode. Null, with the reader's error, when the
// package cannot be read.
[[nodiscard]] Ref<Dictionary> documentDictionaryFromPackageFileWrapper(Ref<const FileWrapper> wrapper,
                                                                       const TQPackageReadOptions& options,
                                                                       Error* error);
// A regular file holding a zip archive: the form of a package the reader above takes as it is,
// never unzipped whole first (its main XML expanded as it is parsed, its other files unzipped
// within the read limits and the document's decode budget).
bool isZippedPackageFileWrapper(const FileWrapper& wrapper);
// True for the reader's error of a zipped package that does not unzip within those limits, or
// whose main XML's zipped data is damaged.
bool isZippedPackageReadFailure(const Error& error);

// ---- Legacy single-file documents
// Their failures beside those of the typed stream (TQTypedStreamErrorDomain):
// kTQKavritDocumentLegacyStructureError (TQKavritDocumentXMLArchiver.h).

// The document dictionary of a legacy single-file document: a typed stream of a dictionary whose
// "textModel", "printInfo" and "selection" are archives of their own, read under the budget of the
// whole data. Its entries under their present keys: "text-model"; "print-info"; "document-setup"
// with the print settings' paper size; "document-info"; "new-selection" (the selection's
// dictionary form, brought inside the text); "outline-settings" from "outlineViewState",
// "auxViewOpen" and "auxViewWidth"; "view-options" from "DefaultDocumentViewOptions",
// "documentViewMode", "zoomPercent" and "documentWindowFrame"; "misc-settings" from
// "autonumberingSheetRTL"; "ignored-words". Last, the text model converts itself from the old
// format with the document information. Null with the error when the data is no typed stream,
// holds no dictionary or its text model cannot be read; any other entry of the wrong kind or
// unreadable is left out (logged).
[[nodiscard]] Ref<Dictionary> documentDictionaryWithOldData(const QByteArray& data, Error* error);
// The outline state of a legacy document in the present form: "mainMapDisclosureStates" gives
// "disclosure-states", each of "treeDictionaries" one of "tag-dictionaries" (the level and index of
// its "treeSpec", "treeOpenState"), "kDisplayTagsSeparately" gives "display-tags-separately".
Ref<Dictionary> convertOldOutlineStateDictionary(const Dictionary& oldState);

// The value under "document-selection-range", and the data that holds one.
std::optional<TQTextLocationRange> documentSelectionRangeFromData(const Data* data);
Ref<const Data> dataWithDocumentSelectionRange(TQTextLocationRange range);

// ---- View options
// Window view options: 1 toolbar, 2 ruler, 4 bottom bar ("toolbar", "ruler", "bottom-bar").
enum : std::uint16_t {
    kTQWindowViewToolbar = 0x1,
    kTQWindowViewRuler = 0x2,
    kTQWindowViewBottomBar = 0x4,
};
// A missing key counts as no.
std::uint16_t getWindowViewOptions(const Dictionary& dictionary);
Ref<Dictionary> dictionaryWithWindowViewOptions(std::uint16_t options);

// Document view options: the bits of the hidden characters and frames, each under its key.
inline constexpr std::uint32_t kTQDocumentViewReferenceFrame = 0x1000000;
// Each bit of its key; a missing "reference-frame" counts as yes, any other missing key as no.
std::uint32_t getDocumentViewOptions(const Dictionary& dictionary);
// Writes the sixteen keys and "toolbar" and "paragraph-ruler", both yes.
void setDocumentViewOptions(Dictionary& dictionary, std::uint32_t options);
Ref<Dictionary> dictionaryWithDocumentViewOptions(std::uint32_t options);
// The window options with the deprecated "paragraph-ruler" and "toolbar" entries of the
// dictionary applied (yes sets the bit, no clears it, missing leaves it).
std::uint16_t readDeprecatedViewOptionsToWindowViewOptions(const Dictionary& dictionary, std::uint16_t options);

// ---- Track-changes mode: 0 "off", 1 "on", 2 "paused"
// An empty text for any other mode.
QString stringWithTrackChangesMode(std::int32_t mode);
// 0 for any other text (logged).
std::int32_t trackChangesModeValue(const QString& string);

}  // namespace kavrit
