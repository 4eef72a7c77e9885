/*
 * Pairs the named entries of a document dictionary with the XML builders that read them, and
 * converts the selection range, view options and track-changes mode between their in-memory and
 * dictionary forms. The view-option and mode conversions are driven by small tables used in both
 * directions, so writing and reading agree on bits and texts. Boolean entries are read through
 * documentBoolValue, which reports a missing value as such and leaves the default to the calling
 * method. The builder collections are made on first use and then shared.
 */
#include "model/fileformat/TQDocumentDictionary.h"

#include "model/fileformat/TQXMLMappings.h"

#include "model/content/TQChangeAuthor.h"
#include "model/content/TQTextModel.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/archive/TQPrintInfo.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"

#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

namespace kavrit {

namespace {

Ref<TQXMLObjectBuilding> dictionaryOf(TQXMLBuilderMap builders) {
    return TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(builders));
}
// Names no keys, unlike dictionaryOf: one number builder is given for the entries as a whole. It
// serves the selection and the three view-option groups, whose keys are not listed in the builders
// below.
Ref<TQXMLObjectBuilding> dictionaryOfNumbers() {
    return TQXMLDictionaryBuilder::builderWithSingleBuilder(numberXMLBuilder());
}
Ref<TQXMLObjectBuilding> arrayOf(Ref<TQXMLObjectBuilding> element) {
    return TQXMLNSArrayBuilder::builderWithElementBuilder(std::move(element));
}
Ref<TQXMLObjectBuilding> boolBuilder() { return TQBool::xmlBuilder(); }

// The one list behind both reading and writing of document view options. The texts are stored in
// documents, so changing one makes the saved setting look missing. Bits without a row are lost in
// a round trip: 0x201 is written as "space" yes and all other rows no, and comes back as 0x1.
const std::array<std::pair<std::uint32_t, const char*>, 16>& documentViewOptionKeys() {
    static const std::array<std::pair<std::uint32_t, const char*>, 16> keys{{
        {0x1, "space"},
        {0x2, "tab"},
        {0x4, "paragraph-break"},
        {0x8, "line-break"},
        {0x10, "page-break"},
        {0x20, "soft-hyphen"},
        {0x40, "column-break"},
        {0x80, "section-break"},
        {0x100, "pageStyle-break"},
        {0x800000, "hyperlink-frame"},
        {kTQDocumentViewReferenceFrame, "reference-frame"},
        {0x2000000, "autotitle-frame"},
        {0x4000000, "citation-frames"},
        {0x10000000, "header-and-footer-frames"},
        {0x40000000, "invisible-table-lines"},
        {0x80000000, "page-margins"},
    }};
    return keys;
}

const std::array<std::pair<std::uint16_t, const char*>, 3>& windowViewOptionKeys() {
    static const std::array<std::pair<std::uint16_t, const char*>, 3> keys{{
        {kTQWindowViewToolbar, "toolbar"},
        {kTQWindowViewRuler, "ruler"},
        {kTQWindowViewBottomBar, "bottom-bar"},
    }};
    return keys;
}

// Window settings that also appear among the document view options. setDocumentViewOptions writes
// them and readDeprecatedViewOptionsToWindowViewOptions reads them; "toolbar" is the same text as
// the window option's own key.
const QString kDeprecatedToolbarKey = QStringLiteral("toolbar");
const QString kDeprecatedParagraphRulerKey = QStringLiteral("paragraph-ruler");

std::optional<bool> boolForKey(const Dictionary& dictionary, const QString& key) {
    return documentBoolValue(dictionary.objectForKey(key).get());
}

// The position in this array is the mode number, so reordering the texts would change the meaning
// of saved modes.
const std::array<const char*, 3> kTrackChangesModeTexts{"off", "on", "paused"};

}  // namespace

// Both kinds have to be accepted: the option writers below store a Number made from a bool, while
// other entries are read with TQBool's builder. An empty result differs from a stored no, which
// matters to callers whose default is yes or "leave unchanged".
std::optional<bool> documentBoolValue(const Object* value) {
    if (const auto* number = objectCast<const Number>(value)) return number->boolValue();
    if (const auto* flag = objectCast<const TQBool>(value)) return flag->boolValue();
    return std::nullopt;
}

// Made once, with the same builder handed to each caller. The tag dictionaries need two levels: an
// array builder whose element builder is itself a dictionary of level, index and open state.
Ref<TQXMLObjectBuilding> oulineStateDictionaryBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = dictionaryOf({
        {kOutlineShowCommentsKey, boolBuilder()},
        {kOutlineDisplayTagsSeparatelyKey, boolBuilder()},
        {kOutlineDisclosureStatesKey, arrayOf(boolBuilder())},
        {kOutlineTagDictionariesKey, arrayOf(dictionaryOf({{kOutlineTagLevelKey, numberXMLBuilder()},
                                                           {kOutlineTagIndexKey, numberXMLBuilder()},
                                                           {kOutlineTagTreeOpenKey, boolBuilder()}}))},
    });
    return builder;
}

Ref<TQStyleSet> TQDocumentTextModelStyleSet(const Dictionary& documentDictionary) {
    const Ref<TQTextModel> model = TQTextModelCast(documentDictionary.objectForKey(kDocumentDictTextModelKey).get());
    return model ? model->styleSet() : nullptr;
}

// Points at the text inside the model, not at a copy, so edits change the document. The local
// reference is gone on return; the pointer stays valid only while something else, normally the
// dictionary, holds the model.
AttributedString* TQDocumentTextModelMutableText(const Dictionary& documentDictionary) {
    const Ref<TQTextModel> model = TQTextModelCast(documentDictionary.objectForKey(kDocumentDictTextModelKey).get());
    return model ? &model->text() : nullptr;
}

// Returns a copy of the static map, so a caller may add or replace builders without affecting
// others. A new stored entry needs its builder here. The two document-selection keys have none
// because they are added after reading and never stored.
TQXMLBuilderMap documentDictionaryBuildersDict() {
    static const TQXMLBuilderMap builders = [] {
        TQXMLBuilderMap misc;
        // These eleven settings share the number builder, including those that look like yes-or-no
        // flags, so their values arrive as numbers and not as TQBool.
        for (const char* key :
             {"auto-title-sheet-rtl", "print-markings", "pdf-export-outline", "pdf-include-bookmarks-in-outline",
              "pdf-separate-tag-flows", "pdf-export-annotations", "rtf-export-markings", "rtf-export-languages",
              "doc-export-markings", "doc-export-languages", "opml-export-content"})
            misc.insert(QString::fromUtf8(key), numberXMLBuilder());
        return TQXMLBuilderMap{
            {kDocumentDictDocumentSetupKey, TQKavritDocumentSetup::xmlBuilder()},
            {kDocumentDictDocumentInfoKey, TQKavritDocumentInfo::xmlBuilder()},
            {kDocumentDictPrintInfoKey, TQPrintInfo::xmlBuilder()},
            {kDocumentDictNewSelectionKey, dictionaryOfNumbers()},
            {kDocumentDictBibliographyFormatIdentifierKey, stringXMLBuilder()},
            {kDocumentDictLiveBibliographyOnKey, boolBuilder()},
            {kDocumentDictBibliographyShouldGenerateKey, numberXMLBuilder()},
            {kDocumentDictOutlineSettingsKey, dictionaryOf({{kOutlineStateKey, oulineStateDictionaryBuilder()},
                                                            {kOutlineOpenKey, numberXMLBuilder()},
                                                            {kOutlineViewWidthKey, numberXMLBuilder()},
                                                            {kAuxilaryPaneNameKey, stringXMLBuilder()},
                                                            {kSelectedIndexIDKey, stringXMLBuilder()},
                                                            {kStoryPaneSubpaneKey, stringXMLBuilder()}})},
            {kDocumentDictViewOptionsKey, dictionaryOf({{kViewShowOptionsKey, dictionaryOfNumbers()},
                                                        {kViewNormalViewOptionsKey, dictionaryOfNumbers()},
                                                        {kViewFullscreenViewOptionsKey, dictionaryOfNumbers()},
                                                        {kViewWantsFullScreenKey, boolBuilder()},
                                                        {kViewCompactViewModeKey, boolBuilder()},
                                                        {kViewZoomKey, numberXMLBuilder()},
                                                        {kViewZoomModeKey, TQZoomMode::xmlBuilder()},
                                                        {kViewSpreadModeKey, TQSpreadMode::xmlBuilder()},
                                                        {kViewTrackChangesStripVisibleKey, boolBuilder()},
                                                        {kViewWindowPositionKey, stringXMLBuilder()}})},
            {kDocumentDictMiscSettingsKey, dictionaryOf(misc)},
            {kDocumentDictTrackChangesKey,
             dictionaryOf({{kTrackChangesModeKey, stringXMLBuilder()},
                           {kTrackChangesAuthorsKey, arrayOf(TQChangeAuthor::xmlBuilder())},
                           {kTrackChangesDisplayModeKey, TQTrackChangesDisplayMode::xmlBuilder()}})},
            {kDocumentDictAnnotationsPaneVisibleKey, numberXMLBuilder()},
            {kDocumentDictStringToIndexRecordIDKey,
             TQXMLBuilderForEncodableKeyValueArrayWithValueBuilder(stringXMLBuilder())},
            {kDocumentDictIgnoredWordsKey, arrayOf(stringXMLBuilder())},
            {kDocumentDictTextModelKey, TQTextModel::xmlBuilder()},
        };
    }();
    return builders;
}

// ---- The saved selection

std::optional<TQTextLocationRange> documentSelectionRangeFromData(const Data* data) {
    // Copying raw bytes into the range is defined only for a trivially copyable type. The
    // assertion stops the build if the struct ever gains a member that breaks this.
    static_assert(std::is_trivially_copyable_v<TQTextLocationRange>);
    // The size must match exactly, so shorter and longer data are both refused and the copy below
    // cannot read past the end. The bytes are copied, not cast to a range, because their buffer
    // need not be aligned for one.
    if (!data || data->bytes().size() != qsizetype(sizeof(TQTextLocationRange))) return std::nullopt;
    TQTextLocationRange range;
    std::memcpy(&range, data->bytes().constData(), sizeof range);
    return range;
}

Ref<const Data> dataWithDocumentSelectionRange(TQTextLocationRange range) {
    // This QByteArray constructor makes a deep copy, so taking the address of the parameter is
    // fine. The bytes follow the running program's own layout and byte order, which suits a value
    // that stays in memory.
    return Data::with(QByteArray(reinterpret_cast<const char*>(&range), qsizetype(sizeof range)));
}

// ---- View options

std::uint16_t getWindowViewOptions(const Dictionary& dictionary) {
    std::uint16_t options = 0;
    // A key that is absent or holds another kind of object adds no bit. A dictionary with just
    // "ruler" set to yes gives 0x2.
    for (const auto& [bit, key] : windowViewOptionKeys())
        if (boolForKey(dictionary, QString::fromUtf8(key)).value_or(false)) options |= bit;
    return options;
}

Ref<Dictionary> dictionaryWithWindowViewOptions(std::uint16_t options) {
    auto dictionary = Dictionary::make();
    // Writes a no as well as a yes, so all three keys are present afterwards. Options 5 give
    // "toolbar" yes, "ruler" no and "bottom-bar" yes, and read back as 5.
    for (const auto& [bit, key] : windowViewOptionKeys())
        dictionary->setObjectForKey(Number::withBool((options & bit) != 0), QString::fromUtf8(key));
    return dictionary;
}

std::uint32_t getDocumentViewOptions(const Dictionary& dictionary) {
    std::uint32_t options = 0;
    // The default is worked out per row: true for the reference frame's bit and false for the
    // rest. An empty dictionary therefore gives 0x1000000, while a stored no for "reference-frame"
    // still turns it off.
    for (const auto& [bit, key] : documentViewOptionKeys())
        if (boolForKey(dictionary, QString::fromUtf8(key)).value_or(bit == kTQDocumentViewReferenceFrame))
            options |= bit;
    return options;
}

void setDocumentViewOptions(Dictionary& dictionary, std::uint32_t options) {
    // Changes the caller's dictionary in place and leaves unrelated entries alone. The explicit no
    // values are needed: leaving out "reference-frame" when its bit is clear would make it read
    // back as set.
    for (const auto& [bit, key] : documentViewOptionKeys())
        dictionary.setObjectForKey(Number::withBool((options & bit) != 0), QString::fromUtf8(key));
    // Written whatever the options are. Applying the deprecated entries of such a dictionary to
    // window options 4 gives 7, since both the ruler and the toolbar bits are switched on.
    dictionary.setObjectForKey(Number::withBool(true), kDeprecatedToolbarKey);
    dictionary.setObjectForKey(Number::withBool(true), kDeprecatedParagraphRulerKey);
}

Ref<Dictionary> dictionaryWithDocumentViewOptions(std::uint32_t options) {
    auto dictionary = Dictionary::make();
    setDocumentViewOptions(*dictionary, options);
    return dictionary;
}

std::uint16_t readDeprecatedViewOptionsToWindowViewOptions(const Dictionary& dictionary, std::uint16_t options) {
    // Updates the by-value options parameter through the capture, so the two calls below build on
    // each other. The casts are there because the bit operators promote to int. With options 3,
    // "paragraph-ruler" no and "toolbar" missing, the ruler bit is cleared and the result is 1.
    const auto apply = [&](const QString& key, std::uint16_t bit) {
        if (const std::optional<bool> on = boolForKey(dictionary, key))
            options = *on ? std::uint16_t(options | bit) : std::uint16_t(options & ~bit);
    };
    apply(kDeprecatedParagraphRulerKey, kTQWindowViewRuler);
    apply(kDeprecatedToolbarKey, kTQWindowViewToolbar);
    return options;
}

// ---- Track-changes mode

QString stringWithTrackChangesMode(std::int32_t mode) {
    // The table size is cast to a signed type so that the comparison is signed, and negative modes
    // are refused before the index is converted to an unsigned one.
    if (mode < 0 || mode >= std::int32_t(kTrackChangesModeTexts.size())) return QString();
    return QString::fromUtf8(kTrackChangesModeTexts[std::size_t(mode)]);
}

std::int32_t trackChangesModeValue(const QString& string) {
    // The match is exact and case-sensitive: "paused" gives 2, but "Paused" falls through to the
    // log. The returned 0 is also the value of "off", so a caller cannot tell the two apart. The
    // empty text written for an out-of-range mode ends up here too.
    for (std::size_t i = 0; i < kTrackChangesModeTexts.size(); ++i)
        if (string == QLatin1String(kTrackChangesModeTexts[i])) return std::int32_t(i);
    TQLog_imp(1, "trackChangesModeValue couldn't find mode for string: %1", string);
    return 0;
}

}  // namespace kavrit
