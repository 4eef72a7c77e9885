// The document dictionary: built from the model's state when the document is saved, read back
// into it when a document opens.

#include "controller/TQDocumentIndexRecords.h"
#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/TQLegacySelection.h"
#include "model/fileformat/TQXMLMappings.h"

#include "model/content/TQChangeAuthor.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/strings/TQSASelectionSentinel.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/archive/TQPrintInfo.h"

#include "spelling/TQSpellChecker.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Explicit zooms outside this are taken as the nearest end; 1 and 2 name the fitting modes.
constexpr double kLeastZoom = 10;
constexpr double kMostZoom = 1600;
// Bound for a loaded outline width: a saved 5000 comes in as 4000 and a saved -20 as 0. Saving
// writes the width as it stands.
constexpr std::int64_t kMostOutlineWidth = 4000;
// The last encoded version of texts whose margins were the document setup's.
constexpr std::uint64_t kLastOldPageModelVersion = 3;

// Two encodings of a yes or no exist side by side in the dictionary: a Number from this helper and
// a TQBool from the next. Which helper a key uses decides what is stored under it, so swapping
// them changes the saved form. Loading reads both kinds through boolEntry.
ObjectRef boolNumber(bool value) { return Number::withBool(value); }
ObjectRef tqBool(bool value) { return ObjectRef(value ? TQBool::yes() : TQBool::no()); }

// Gives no value for a null dictionary, and leaves the default to the caller. Callers differ: the
// generate-bibliography flag falls back to true, the view flags to false, and a misc setting keeps
// what it already had.
std::optional<bool> boolEntry(const Dictionary* d, const QString& key) {
    return d ? documentBoolValue(d->rawObjectForKey(key)) : std::nullopt;
}

// The pointer is borrowed from the dictionary, so it must not outlive it. Null stands for "no
// usable entry", and callers test for it before reading a value.
const Number* numberEntry(const Dictionary* d, const QString& key) { return d ? d->valueForKey<Number>(key) : nullptr; }

// The misc-settings keys and the flags they hold, in the order they are written.
struct MiscKey {
    const char* key;
    // A pointer to member, so that one loop can reach a different flag of export_ for each row of
    // the table.
    bool TQKavritDocumentModel::ExportSettings::*flag;
};
// Saving and loading both walk this table, which keeps the key written and the key read the same.
// An export flag without a row here is neither stored nor restored; renaming a key makes the flag
// of an already saved document go unread.
constexpr MiscKey kMiscKeys[] = {
    {"auto-title-sheet-rtl", &TQKavritDocumentModel::ExportSettings::autotitleSheetRTL},
    {"print-markings", &TQKavritDocumentModel::ExportSettings::printPrintMarkers},
    {"pdf-export-outline", &TQKavritDocumentModel::ExportSettings::pdfExportOutline},
    {"pdf-include-bookmarks-in-outline", &TQKavritDocumentModel::ExportSettings::pdfIncludeBookmakrsInOutline},
    {"pdf-separate-tag-flows", &TQKavritDocumentModel::ExportSettings::pdfSeparateTagFlows},
    {"pdf-export-annotations", &TQKavritDocumentModel::ExportSettings::pdfExportAnnotations},
    {"rtf-export-markings", &TQKavritDocumentModel::ExportSettings::rtfExportMarkings},
    {"rtf-export-languages", &TQKavritDocumentModel::ExportSettings::rtfExportLanguages},
    {"doc-export-markings", &TQKavritDocumentModel::ExportSettings::docExportMarkings},
    {"doc-export-languages", &TQKavritDocumentModel::ExportSettings::docExportLanguages},
    {"opml-export-content", &TQKavritDocumentModel::ExportSettings::opmlExportContent},
};

}  // namespace

// ---- Saving

Ref<Dictionary> TQKavritDocumentModel::documentDictionary(const Dictionary* supplement, bool clearTemplateInfo) {
    // Collects the state from three sources: the model's own members, the owner (print info,
    // outline state, window frame, spell checker) and the supplement. The owner may be null, so
    // every question to it has a fallback.
    auto d = Dictionary::make();
    // This is the live text. archivedFileWrapper later puts its marked copy under the same key.
    d->setObjectForKey(textModel_, kDocumentDictTextModelKey);
    d->setObjectForKey(documentSetup_, kDocumentDictDocumentSetupKey);
    Ref<TQKavritDocumentInfo> info = documentInfo_;
    // The template details are cleared in a copy, so the open document keeps them and only what is
    // saved goes without.
    if (clearTemplateInfo) {
        info = documentInfo_->copy();
        info->clearTemplateInfo();
    }
    d->setObjectForKey(info, kDocumentDictDocumentInfoKey);
    // No owner, or an owner without print info, leads to the default print info, so the key is
    // written in either case.
    const Ref<const TQPrintInfo> printInfo = owner_ ? owner_->printInfoForDocumentModel(*this) : nullptr;
    d->setObjectForKey(printInfo ? printInfo : TQPrintInfo::defaultPrintInfo(), kDocumentDictPrintInfoKey);
    // An empty format name leaves the key out rather than storing an empty string.
    if (!bibFormatName_.isEmpty())
        d->setObjectForKey(String::with(bibFormatName_), kDocumentDictBibliographyFormatIdentifierKey);
    d->setObjectForKey(tqBool(liveBibliographyOn_), kDocumentDictLiveBibliographyOnKey);
    d->setObjectForKey(boolNumber(bibShouldGenerateBibliography_), kDocumentDictBibliographyShouldGenerateKey);

    auto outline = Dictionary::make();
    // An owner that has no outline state yields an empty dictionary here, so the state key is
    // present even then.
    const Ref<const Dictionary> state = owner_ ? owner_->outlineViewStateDictionaryForDocumentModel(*this) : nullptr;
    outline->setObjectForKey(state ? state : Dictionary::make(), kOutlineStateKey);
    outline->setObjectForKey(boolNumber(viewSettings_.outlineViewOpen), kOutlineOpenKey);
    outline->setObjectForKey(Number::withInt(viewSettings_.outlineViewWidth), kOutlineViewWidthKey);
    outline->setObjectForKey(String::with(viewSettings_.auxPaneName), kAuxilaryPaneNameKey);
    outline->setObjectForKey(String::with(viewSettings_.selectedDocumentIndexID), kSelectedIndexIDKey);
    outline->setObjectForKey(String::with(viewSettings_.selectedStorySubpane), kStoryPaneSubpaneKey);
    d->setObjectForKey(outline, kDocumentDictOutlineSettingsKey);

    auto view = Dictionary::make();
    // The window options are narrowed to 16 bits before they are turned into a dictionary; an
    // option bit above those would not be saved.
    view->setObjectForKey(dictionaryWithWindowViewOptions(std::uint16_t(viewSettings_.normalWindowViewOptions)),
                          kViewNormalViewOptionsKey);
    view->setObjectForKey(dictionaryWithWindowViewOptions(std::uint16_t(viewSettings_.fullscreenWindowViewOptions)),
                          kViewFullscreenViewOptionsKey);
    view->setObjectForKey(tqBool(viewSettings_.wantsFullScreen), kViewWantsFullScreenKey);
    view->setObjectForKey(dictionaryWithDocumentViewOptions(viewSettings_.documentViewOptions), kViewShowOptionsKey);
    view->setObjectForKey(tqBool(viewSettings_.compactViewMode), kViewCompactViewModeKey);
    // Fit page and fit width are modes of their own.
    const std::int32_t zoomMode = viewSettings_.nominalZoomPercent == 2.0   ? 2
                                  : viewSettings_.nominalZoomPercent == 1.0 ? 1
                                                                            : 0;
    // nominalZoomPercent carries either a percentage or a mode. A value of 2.0 is written as mode
    // 2 with a zoom of 100, while 125 is written as mode 0 with a zoom of 125. The trip through
    // float matches the one made on loading, so a percentage that has been saved once comes back
    // unchanged from then on.
    view->setObjectForKey(Number::withDouble(zoomMode ? 100.0 : double(float(viewSettings_.nominalZoomPercent))),
                          kViewZoomKey);
    // The loader looks at this mode first and skips the zoom entry when it is 1 or 2, so the 100
    // written above does not replace a fitting mode.
    view->setObjectForKey(ObjectRef(TQZoomMode::zoomModeWithValue(zoomMode)), kViewZoomModeKey);
    view->setObjectForKey(ObjectRef(viewSettings_.spreadMode), kViewSpreadModeKey);
    view->setObjectForKey(tqBool(trackChanges_->trackChangesMode() != 0), kViewTrackChangesStripVisibleKey);
    // Without an owner the frame is an empty string. The loader passes over an empty frame, so
    // writing one does no more than leave the position unspecified.
    const QString frame = owner_ ? owner_->windowFrameStringForDocumentModel(*this) : QString();
    view->setObjectForKey(String::with(frame), kViewWindowPositionKey);
    d->setObjectForKey(view, kDocumentDictViewOptionsKey);

    auto misc = Dictionary::make();
    for (const MiscKey& k : kMiscKeys) misc->setObjectForKey(boolNumber(export_.*k.flag), QString::fromUtf8(k.key));
    d->setObjectForKey(misc, kDocumentDictMiscSettingsKey);

    // Mode 0 writes no track-changes entry at all, which means that the authors and the display
    // mode are saved only along with a nonzero mode. The loader reads a missing entry as mode 0
    // with no authors.
    if (const std::int32_t trackChangesMode = trackChanges_->trackChangesMode(); trackChangesMode != 0) {
        const std::vector<Ref<const TQChangeAuthor>>& changeAuthors = trackChanges_->changeAuthors();
        auto track = Dictionary::make();
        // The mode is stored as text and turned back by trackChangesModeValue, so the two
        // conversions have to agree on the names.
        track->setObjectForKey(String::with(stringWithTrackChangesMode(trackChangesMode)), kTrackChangesModeKey);
        if (!changeAuthors.empty())
            track->setObjectForKey(Array::make({changeAuthors.begin(), changeAuthors.end()}), kTrackChangesAuthorsKey);
        track->setObjectForKey(ObjectRef(trackChanges_->displayMode()), kTrackChangesDisplayModeKey);
        d->setObjectForKey(track, kDocumentDictTrackChangesKey);
    }
    d->setObjectForKey(boolNumber(viewSettings_.annotationsPaneVisible), kDocumentDictAnnotationsPaneVisibleKey);
    // The ignored words belong to the owner's spell checker, not to this model. With no owner, no
    // checker or no words, the key stays out.
    if (TQSpellChecker* checker = owner_ ? owner_->spellCheckerForDocumentModel(*this) : nullptr) {
        const QStringList words = checker->ignoredWordsList();
        if (!words.isEmpty()) {
            std::vector<ObjectRef> items;
            for (const QString& w : words) items.push_back(String::with(w));
            d->setObjectForKey(Array::make(std::move(items)), kDocumentDictIgnoredWordsKey);
        }
    }
    // Saved in the key/value-array form its reader expects.
    if (const auto* association =
            objectCast<const Dictionary>(indexRecords_->stringToIndexRecordAssociationDictionary().get()))
        if (const Ref<const Array> saved = TQEncodableKeyValueArray(*association))
            d->setObjectForKey(saved, kDocumentDictStringToIndexRecordIDKey);
    // Merged after the model's own entries are in place. The text is a case apart:
    // archivedFileWrapper sets that key once more after this method returns, so a text in the
    // supplement does not end up in the archive.
    if (supplement) d->addEntriesFromDictionary(*supplement);
    return d;
}

// Finds a range that can take the selection sentinels. Selections in the main column and in notes
// qualify; one in a header, for example, is saved as the zero range, as is one whose location
// fails the check.
Ref<const TQDocumentTextRange>
TQKavritDocumentModel::validateSelectionRangeForSaving(const TQDocumentTextRange& range) {
    const TQDocumentPart* part = range.documentPart().get();
    if (!part || (part->type() != kDP_MainColumn && part->type() != kDP_Note)) return TQDocumentTextRange::zeroRange();
    // Stepping out comes first and the check is made on the result, because the stepped range is
    // the one returned and the one whose offsets the sentinels go to.
    const Ref<const TQDocumentTextRange> stepped = range.locationBySteppingOutOfInline();
    if (!editor_->documentAccessor().validateLocation(*stepped)) return TQDocumentTextRange::zeroRange();
    return stepped;
}

Ref<FileWrapper> TQKavritDocumentModel::archivedFileWrapper(const Dictionary* supplement, Error* error) {
    // The owner hears of the save before the selection and the text are read, so changes it makes
    // in response are part of what is archived.
    if (owner_) owner_->documentModelWillArchiveFileWrapper(*this);
    const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
    const Ref<const TQDocumentTextRange> selection =
        current ? validateSelectionRangeForSaving(*current) : TQDocumentTextRange::zeroRange();
    // The sentinels go into a copy of the text, archived in place of the live one: the live text,
    // its undo stack and its damage never see them, whatever the archiving does.
    const Ref<AttributedString> marked = attributedStringByInsertingSelectionSentinels(
        textModel_->text(), selection->range(), selection->documentPart().get());
    // Takes the marked text, and the rest from the live model: notes, styles, bibliography setup,
    // indexes and story. A further part that the text model came to hold would have to be handed
    // over here to be in the archive.
    const auto saved =
        makeRef<TQTextModel>(*marked, textModel_->noteStreamContainer(), textModel_->autotitleSetup(),
                             textModel_->styleSet(), textModel_->bibliographySetup(), textModel_->soup(),
                             textModel_->documentIndexes(), textModel_->story(), TQTextModel::kCurrentVersion);
    // Passing true takes the template details out of the saved information. The text entry must be
    // set after this call, since the call itself fills that key with the live text, without
    // sentinels.
    const Ref<Dictionary> dictionary = documentDictionary(supplement, true);
    dictionary->setObjectForKey(saved, kDocumentDictTextModelKey);
    return TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary, error);
}

// ---- Loading

bool TQKavritDocumentModel::loadDocumentDictionary(const Dictionary& d,
                                                   Ref<TQDocumentStyleEnvironment> styleEnvironment) {
    // The one entry a document cannot do without. Its absence returns false before the model has
    // been touched; past this point the load goes through, and other missing entries fall back to
    // a default or leave the present value.
    const auto* loaded = d.valueForKey<TQTextModel>(kDocumentDictTextModelKey);
    if (!loaded) return false;
    const Ref<TQEditableTextModel> model = TQEditableTextModel::withTextModel(*loaded);
    // The environment is set before the model is adopted, so adoption already sees the text with
    // its final styles. The steps after adoption rely on the new text too: the saved selection is
    // checked against it through editor_.
    if (styleEnvironment) model->setStyleEnvironment(std::move(styleEnvironment));
    adoptTextModel(model);

    // The object in the dictionary becomes the model's own without being copied, hence the
    // const_cast. Later changes to the setup therefore show in the dictionary's object as well.
    // The document information below is taken over in the same way.
    if (const auto* setup = d.valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey))
        documentSetup_ = Ref<TQKavritDocumentSetup>(const_cast<TQKavritDocumentSetup*>(setup));
    if (const auto* info = d.valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey))
        documentInfo_ = Ref<TQKavritDocumentInfo>(const_cast<TQKavritDocumentInfo*>(info));

    // The selection: the main column at 0 unless a saved one lies inside its part's text.
    Ref<const TQDocumentPart> part = TQDocumentPart::mainColumnPart();
    // The length is the first argument and the location the second: this is a caret at offset 0.
    TQTextLocationRange range = TQTextLocationRangeMake(0, TQTextLocationMakePlain(0));
    const auto* savedPart = d.valueForKey<TQDocumentPart>(kDocumentDictSelectionDocumentPartKey);
    const std::optional<TQTextLocationRange> savedRange =
        documentSelectionRangeFromData(d.valueForKey<Data>(kDocumentDictSelectionRangeKey));
    // The part and the range count only as a pair. If either is missing, the older form further
    // down is tried instead.
    if (savedPart && savedRange) {
        const Ref<const TQDocumentPart> candidate(savedPart);
        const Ref<const AttributedString> text = editor_->stringForDocumentPart(*candidate);
        const Range fine = TQTextLocationRangeGetRange(*savedRange);
        // A plain selection must end before the last position of its part. In a text of 100
        // characters, location 90 with length 9 passes, since 99 < 100, while length 10 reaches
        // 100 and is turned down.
        if (text && !savedRange->location.inTableCell &&
            savedRange->location.inlineLocationType == TQInlineLocationType::Plain &&
            fine.location + fine.length < std::uint64_t(text->length())) {
            part = candidate;
            range = *savedRange;
        } else if (text &&
                   (savedRange->location.inTableCell ||
                    savedRange->location.inlineLocationType != TQInlineLocationType::Plain) &&
                   TQTextLocationRootOffset(savedRange->location) < std::uint64_t(text->length())) {
            // A selection in a table cell or an inline is held to a different test: its root
            // offset, the place in the part's own text, must lie before the end of that text.
            part = candidate;
            range = *savedRange;
        } else {
            // A selection that does not fit is no reason to fail the load. It is logged, and the
            // caret at the start of the main column stands.
            TQLog_imp(1, QStringLiteral("loadDocumentDictionary: the saved selection lies outside its text"));
        }
    } else if (const auto* legacy = d.valueForKey<Dictionary>(kDocumentDictNewSelectionKey)) {
        // An older document's selection: anchor and end in the main text.
        const Number* anchor = numberEntry(legacy, kLegacySelectionAnchorKey);
        const Number* end = numberEntry(legacy, kLegacySelectionEndingKey);
        // A missing number counts as 0, so a dictionary with just an end of 8 selects from 0 to 8.
        const std::uint64_t a = anchor ? anchor->unsignedValue() : 0;
        const std::uint64_t e = end ? end->unsignedValue() : 0;
        // The anchor may lie after the end when the selection was made backwards. Anchor 12 and
        // end 5 give location 5 and length 7, and taking the smaller from the larger keeps the
        // unsigned subtraction from wrapping.
        const Range fine{std::min(a, e), std::max(a, e) - std::min(a, e)};
        if (fine.location + fine.length < textModel_->text().length())
            range = TQTextLocationRangeMake(fine.length, TQTextLocationMakePlain(fine.location));
        else
            TQLog_imp(1, QStringLiteral("loadDocumentDictionary: the saved selection lies outside its text"));
    }
    // The selection is kept here and not applied; this method does not select anything itself.
    initialSelection_ = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(part, range);

    // The defaults differ on purpose of the format: a document without these keys generates its
    // bibliography, but does not have the live one on.
    bibShouldGenerateBibliography_ = boolEntry(&d, kDocumentDictBibliographyShouldGenerateKey).value_or(true);
    bibFormatName_ = d.stringForKey(kDocumentDictBibliographyFormatIdentifierKey);
    liveBibliographyOn_ = boolEntry(&d, kDocumentDictLiveBibliographyOnKey).value_or(false);

    // Cleared before the outline entry is looked up, so a dictionary without one does not leave
    // the previous document's state, pane and subpane behind.
    initialOutlineState_ = nullptr;
    viewSettings_.auxPaneName.clear();
    viewSettings_.selectedStorySubpane.clear();
    if (const auto* outline = d.valueForKey<Dictionary>(kDocumentDictOutlineSettingsKey)) {
        initialOutlineState_ = Ref<const Dictionary>(outline->valueForKey<Dictionary>(kOutlineStateKey));
        viewSettings_.outlineViewOpen = boolEntry(outline, kOutlineOpenKey).value_or(false);
        // A missing width leaves the present one. The number is cut to 32 bits before it is
        // clamped to the range from 0 to kMostOutlineWidth.
        if (const Number* width = numberEntry(outline, kOutlineViewWidthKey))
            viewSettings_.outlineViewWidth =
                std::clamp<std::int64_t>(std::int32_t(width->intValue()), 0, kMostOutlineWidth);
        viewSettings_.auxPaneName = outline->stringForKey(kAuxilaryPaneNameKey);
        viewSettings_.selectedDocumentIndexID = outline->stringForKey(kSelectedIndexIDKey);
        viewSettings_.selectedStorySubpane = outline->stringForKey(kStoryPaneSubpaneKey);
    }

    // Has to come before the view entries are read, as those are laid over what it leaves; run
    // afterwards, it could undo them.
    resetViewSettings();
    if (const auto* view = d.valueForKey<Dictionary>(kDocumentDictViewOptionsKey)) {
        if (const auto* show = view->valueForKey<Dictionary>(kViewShowOptionsKey)) {
            viewSettings_.documentViewOptions = getDocumentViewOptions(*show);
            // Older documents keep window options among the show options. They are read first, on
            // top of the present normal options, so that the dedicated dictionary below, when
            // there is one, has the last word.
            viewSettings_.normalWindowViewOptions = readDeprecatedViewOptionsToWindowViewOptions(
                *show, std::uint16_t(viewSettings_.normalWindowViewOptions));
        }
        if (const auto* normal = view->valueForKey<Dictionary>(kViewNormalViewOptionsKey))
            viewSettings_.normalWindowViewOptions = getWindowViewOptions(*normal);
        if (const auto* full = view->valueForKey<Dictionary>(kViewFullscreenViewOptionsKey))
            viewSettings_.fullscreenWindowViewOptions = getWindowViewOptions(*full);
        viewSettings_.wantsFullScreen = boolEntry(view, kViewWantsFullScreenKey).value_or(false);
        viewSettings_.compactViewMode = boolEntry(view, kViewCompactViewModeKey).value_or(false);
        const auto* mode = view->valueForKey<TQZoomMode>(kViewZoomModeKey);
        // The mode number itself becomes nominalZoomPercent, which is how saving recognises it
        // again. Other modes, or none, lead to the percentage. A percentage stored as 2 is raised
        // to 10 by the clamp, so it cannot be mistaken for a fitting mode.
        if (mode && (mode->value() == 1 || mode->value() == 2)) {
            viewSettings_.nominalZoomPercent = mode->value();
        } else if (const Number* zoom = numberEntry(view, kViewZoomKey)) {
            const double z = float(zoom->doubleValue());
            // Zooms of 5 and 5000 become 10 and 1600. The finite test has to come first: the
            // comparisons inside clamp are false for NaN, which would let it through.
            viewSettings_.nominalZoomPercent = std::isfinite(z) ? std::clamp(z, kLeastZoom, kMostZoom) : 100.0;
        }
        if (const auto* spread = view->valueForKey<TQSpreadMode>(kViewSpreadModeKey)) viewSettings_.spreadMode = spread;
        const QString frame = view->stringForKey(kViewWindowPositionKey);
        if (!frame.isEmpty()) initialWindowFrame_ = frame;
    }

    // No binding direction counts as left to right. The result serves twice: as the default for
    // the title sheet flag and, at the end, for the page map.
    const bool rtl = documentSetup_->bindingDirection() && documentSetup_->bindingDirection()->isRTL();
    // Members not named in this initializer go back to their declared defaults, while the four PDF
    // flags named keep their present values. The misc entries are then laid over this, so a stored
    // title sheet flag beats the one derived from the binding direction.
    export_ = ExportSettings{.autotitleSheetRTL = rtl,
                             .pdfExportOutline = export_.pdfExportOutline,
                             .pdfIncludeBookmakrsInOutline = export_.pdfIncludeBookmakrsInOutline,
                             .pdfSeparateTagFlows = export_.pdfSeparateTagFlows,
                             .pdfExportAnnotations = export_.pdfExportAnnotations};
    if (const auto* misc = d.valueForKey<Dictionary>(kDocumentDictMiscSettingsKey))
        for (const MiscKey& k : kMiscKeys)
            if (const std::optional<bool> v = boolEntry(misc, QString::fromUtf8(k.key))) export_.*k.flag = *v;

    // These locals hold the state of a document without track changes: mode 0, no authors, no
    // display mode. They are handed over in one call whether or not the entry exists, so such a
    // document does not inherit the state of the one before.
    std::int32_t trackChangesMode = 0;
    std::vector<Ref<const TQChangeAuthor>> changeAuthors;
    const TQTrackChangesDisplayMode* trackChangesDisplayMode = nullptr;
    if (const auto* track = d.valueForKey<Dictionary>(kDocumentDictTrackChangesKey)) {
        trackChangesMode = trackChangesModeValue(track->stringForKey(kTrackChangesModeKey));
        // Array items that are not authors are skipped, and the rest keep their order.
        if (const auto* authors = track->valueForKey<Array>(kTrackChangesAuthorsKey))
            for (std::size_t i = 0; i < authors->count(); ++i)
                if (const auto* author = dynamic_cast<const TQChangeAuthor*>(authors->objectAtIndex(i).get()))
                    changeAuthors.emplace_back(author);
        trackChangesDisplayMode = track->valueForKey<TQTrackChangesDisplayMode>(kTrackChangesDisplayModeKey);
    }
    trackChanges_->takeLoadedState(trackChangesMode, std::move(changeAuthors), trackChangesDisplayMode);

    viewSettings_.annotationsPaneVisible = boolEntry(&d, kDocumentDictAnnotationsPaneVisibleKey).value_or(false);
    // Undoes the key/value-array form used in saving. The temporary that owns the dictionary lives
    // until the end of this statement.
    indexRecords_->setStringToIndexRecordAssociationDictionary(
        TQDictionaryWithEncodableKeyValueArray(d.valueForKey<Array>(kDocumentDictStringToIndexRecordIDKey)).get());
    // Without stored words the checker is not called, so its list stays as it is. Items that are
    // not strings are passed over.
    if (const auto* words = d.valueForKey<Array>(kDocumentDictIgnoredWordsKey); words && !words->isEmpty()) {
        QStringList list;
        for (std::size_t i = 0; i < words->count(); ++i)
            if (const auto* w = dynamic_cast<const String*>(words->objectAtIndex(i).get())) list << w->string();
        if (TQSpellChecker* checker = owner_ ? owner_->spellCheckerForDocumentModel(*this) : nullptr)
            checker->setIgnoredWordsList(list);
    }

    // Texts written before page styles held margins take the setup's, once, in the orientation
    // of the print settings.
    if (loaded->encodedVersion() <= kLastOldPageModelVersion) {
        // Landscape is passed as 1; portrait and missing print info both as 0. The conversion
        // reads documentSetup_, so it must follow the step that took over the loaded setup.
        const auto* print = d.valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey);
        textModel_->convertTo29PageModel(*documentSetup_,
                                         print && print->orientation() == TQPrintInfo::Orientation::Landscape ? 1 : 0);
    }

    // Reset after the text has been adopted and converted, so that the steps of loading do not
    // remain as something to undo.
    undoManager_->reset();
    pageMap_->setPaperSize(documentSetup_->paperSize(), rtl);
    // The owner is told last, when the initial selection, outline state, window frame and settings
    // have their loaded values.
    if (owner_) owner_->didLoadDocumentDictionaryForDocumentModel(*this);
    return true;
}

}  // namespace kavrit
