/*
 * Turns a package's file wrapper into the document dictionary the program works with. The XML
 * unarchiver builds the dictionary, then the saved selection is lifted out of the text and the
 * setup and print settings are brought to one paper size. When the options ask for defaults, print
 * settings, language and view options are set after that. The steps change the same dictionary in
 * place and their order matters: the language default looks for a text of one character, so the
 * selection's sentinels must be gone by then.
 */
#include "model/fileformat/TQDocumentDictionary.h"

#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQSASelectionSentinel.h"

#include "model/styles/TQDocumentSetup.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQPrintInfo.h"
#include "base/archive/TQXMLUnarchiver.h"

#include <utility>

namespace kavrit {

namespace {

// The saved selection out of the text, into the dictionary.
void takeSelection(Dictionary& dictionary, AttributedString& modelText) {
    const auto text = makeRef<AttributedString>(modelText);
    TQTextLocationRange range;
    Ref<const TQDocumentPart> part;
    const bool found = scanAndRemoveSentinelsToTextLocationRange(text, &range, &part, true);
    // The scan works on a copy, and its text is written back even when no selection was found, so
    // whatever the scan removed stays out of the model.
    modelText.setAttributedString(*text);
    if (!found) return;
    dictionary.setObjectForKey(part, kDocumentDictSelectionDocumentPartKey);
    dictionary.setObjectForKey(dataWithDocumentSelectionRange(range), kDocumentDictSelectionRangeKey);
}

// One paper size for the setup and the print settings.
void matchPaperSizes(Dictionary& dictionary) {
    const auto* setup = dictionary.valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey);
    const auto* printInfo = dictionary.valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey);
    if (!setup || !printInfo) return;
    // A synthesized size gives way to the print settings; a size of the setup's own wins over
    // them. With an A4 setup and Letter print settings, the print settings become A4. If either
    // object is missing, nothing changes.
    if (setup->paperSizeWasSynthesized()) {
        const Ref<TQKavritDocumentSetup> changed = setup->copy();
        changed->setPaperSize(printInfo->paperSize());
        dictionary.setObjectForKey(changed, kDocumentDictDocumentSetupKey);
    } else {
        dictionary.setObjectForKey(printInfo->printInfoBySettingPaperSize(setup->paperSize()),
                                   kDocumentDictPrintInfoKey);
    }
}

void applyDefaultLanguage(AttributedString& text, const TQTextLanguage* language) {
    // The default is meant for an empty document, one that holds just the end-of-text character. A
    // text with content is left alone.
    if (!language || language->isNone() || text.length() != 1 || text.string().at(0) != QChar(TQEndOfTextCharacter))
        return;
    // The style's language, not an override.
    Dictionary attributes(*text.attributesAtIndex(0));
    attributes.removeObjectForKey(kTextLanguageKey);
    // If the language still resolves without the direct attribute, the style supplies it and the
    // default must not cover it.
    if (!resolveTextLanguage(attributes)->isNone()) return;
    text.addAttributeValueRange(kTextLanguageKey, Ref<const TQTextLanguage>(language), {0, 1});
}

void applyDefaultView(Dictionary& dictionary, std::int64_t defaultNominalZoomPercent,
                      const TQSpreadMode* defaultSpreadMode) {
    std::int32_t zoomMode = 0;
    std::int64_t zoom = defaultNominalZoomPercent;
    // The values 1 and 2 are zoom modes, not percentages. A setting of 2 gives mode 2 with zoom
    // 100, while 150 gives mode 0 with zoom 150.
    if (defaultNominalZoomPercent == 2 || defaultNominalZoomPercent == 1) {
        zoomMode = std::int32_t(defaultNominalZoomPercent);
        zoom = 100;
    }
    const auto* old = dictionary.valueForKey<Dictionary>(kDocumentDictViewOptionsKey);
    // Working on a copy of the old view options keeps the entries not set here. Zoom and zoom mode
    // are overwritten; the spread mode is replaced when a default was passed.
    const Ref<Dictionary> view = old ? makeRef<Dictionary>(*old) : Dictionary::make();
    view->setObjectForKey(ObjectRef(TQZoomMode::zoomModeWithValue(zoomMode)), kViewZoomModeKey);
    view->setObjectForKey(Number::withInt(zoom), kViewZoomKey);
    if (defaultSpreadMode) view->setObjectForKey(ObjectRef(defaultSpreadMode), kViewSpreadModeKey);
    dictionary.setObjectForKey(view, kDocumentDictViewOptionsKey);
}

}  // namespace

Ref<Dictionary> documentDictionaryFromPackageFileWrapper(Ref<const FileWrapper> wrapper,
                                                         const TQPackageReadOptions& options, Error* error) {
    if (error) *error = Error();
    // The outputs are reset before reading, so a failed read does not leave the caller with values
    // from an earlier document.
    if (options.formatVersionDelta) *options.formatVersionDelta = 0;
    if (options.styleEnvironment) *options.styleEnvironment = nullptr;
    const Ref<Dictionary> dictionary = TQKavritDocumentXMLUnarchiver::unarchivedRootObjectWithFileWrapper(
        std::move(wrapper), options.matchingMethod, options.formatVersionDelta, options.styleEnvironment,
        options.styleSetResolver, error);
    if (!dictionary) return {};
    AttributedString* text = TQDocumentTextModelMutableText(*dictionary);
    if (text) takeSelection(*dictionary, *text);
    matchPaperSizes(*dictionary);
    if (options.applyDefaults) {
        const auto* setup = dictionary->valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey);
        const Ref<const TQPrintInfo> shared = TQPrintInfo::defaultPrintInfo();
        // The package's own print settings are replaced here. Its paper size can still survive,
        // because matchPaperSizes has already moved it into a setup whose size was synthesized.
        dictionary->setObjectForKey(setup ? shared->printInfoBySettingPaperSize(setup->paperSize()) : shared,
                                    kDocumentDictPrintInfoKey);
        if (text) applyDefaultLanguage(*text, options.defaultLanguage);
        applyDefaultView(*dictionary, options.defaultNominalZoomPercent, options.defaultSpreadMode);
    }
    return dictionary;
}

// Zip files with entries begin with these four bytes. A folder wrapper is ruled out before its
// contents are asked for.
bool isZippedPackageFileWrapper(const FileWrapper& wrapper) {
    return wrapper.isRegularFile() && wrapper.regularFileContents().startsWith(QByteArray("PK\x03\x04", 4));
}

bool isZippedPackageReadFailure(const Error& error) {
    const Dictionary* info = error.userInfo().get();
    // An error without user info counts as some other failure.
    return info && documentBoolValue(info->rawObjectForKey(kTQXMLUnarchiverZipFailureKey)).value_or(false);
}

}  // namespace kavrit
