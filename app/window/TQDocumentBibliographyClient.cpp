/*
 * Carries calls between a bibliography palette and one document: most of them pass straight to the
 * document's review commands or its model, while the citation panel and the setup sheet are run
 * from here. Scan jobs bracket their work with a start and a stop call, which count in blocking_.
 * While that count is above zero editingEnabled() is false, so editing a citation or the setup
 * beeps instead of opening a panel. A job's result goes to the model in one piece, after which the
 * list of used citations is refreshed.
 */
#include "app/window/TQDocumentBibliographyClient.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/WindowTr.h"

#include "app/index/TQBibliographyPalette.h"
#include "app/index/TQBibliographySetupEditor.h"
#include "app/index/TQCitationEditPanel.h"

#include "app/controls/TQModalPanels.h"

#include "app/views/TQTextDocumentView.h"

#include "bibliography/TQCitationPreText.h"

#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "maps/TQCitationAndStoryPointMaps.h"

#include "model/content/TQBibliographySetup.h"
#include "model/content/TQExternalCitation.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/styles/TQDocumentSetup.h"

namespace kavrit {

TQDocumentBibliographyClient::TQDocumentBibliographyClient(TQKavritDocument& document, TQBibliographyPalette& palette)
    : document_(document), palette_(palette) {
    // Registered in the body, when both references are bound; the destructor takes the
    // registration back.
    palette_.addClient(*this);
}

TQDocumentBibliographyClient::~TQDocumentBibliographyClient() {
    // The document's jobs end before it goes; none keeps it as its client.
    palette_.removeClient(*this);
    // The sheet's finished handler captures this, so the sheet must not outlive the client. The
    // QPointer is null when the parent window has already destroyed the sheet, and deleting null
    // does nothing.
    delete setupEditor_.data();
}

bool TQDocumentBibliographyClient::canInsertCitations() { return document_.commands().review().canInsertCitations(); }

void TQDocumentBibliographyClient::insertExternalCitation(const TQExternalCitation& citation, bool allowMergeWithGroup,
                                                          const QString& prefix, const QString& suffix) {
    document_.commands().review().insertExternalCitation(&citation, allowMergeWithGroup, prefix, suffix);
}

// The panel gets no citation to start from, only the surroundings of the selection. Its result is
// inserted as a citation of its own, without prefix or suffix and without merging into a group.
void TQDocumentBibliographyClient::enterCitationManually() {
    if (!canInsertCitations()) return palette_.beep();
    TQKavritDocumentModel& model = document_.documentModel();
    TQCitationEditPanel panel(palette_, bibliographyWindow());
    TQCitationEditPanel::Setup setup;
    setup.surroundingAttributes = characterAttributesAtSelection();
    setup.styleEnvironment = model.styleEnvironmentForMultipartEditor(model.editor());
    setup.trackChanges = &model.trackChanges();
    setup.blockedChangeAuthor = TQBlockedChangeAuthorForPanel(setup.trackChanges, nullptr);
    const Ref<const TQExternalCitation> citation = panel.run(setup);
    // Asked a second time because the selection or the editing state can differ once the panel has
    // ended. A null citation means there is nothing to insert.
    if (citation && canInsertCitations()) insertExternalCitation(*citation, false, QString(), QString());
}

void TQDocumentBibliographyClient::editCitationAtLocation(const TQDocumentTextRange& location,
                                                          const TQExternalCitation& citation) {
    if (!editingEnabled()) return palette_.beep();
    TQKavritDocumentModel& model = document_.documentModel();
    TQCitationEditPanel panel(palette_, bibliographyWindow());
    TQCitationEditPanel::Setup setup;
    setup.citation = Ref<const TQExternalCitation>(&citation);
    setup.styleEnvironment = model.styleEnvironmentForMultipartEditor(model.editor());
    setup.trackChanges = &model.trackChanges();
    const TQTextLocation at = location.location();
    const AttributedString& main = model.textWrapper().attributedString();
    // The part is tested for null before it is used, and the offset must lie inside the text
    // before attributes are read there: with 120 characters, 0 to 119 pass and 120 does not. For a
    // citation elsewhere, such as in a note, the panel still runs, but without surrounding
    // attributes, blocked author or pre-text.
    if (location.documentPart() && location.documentPart()->isMainColumn() && TQTextLocationIsPlainLocation(at) &&
        at.rootOffset < main.length()) {
        setup.surroundingAttributes = main.attributesAtIndex(at.rootOffset);
        setup.blockedChangeAuthor = TQAuthorOfInsertionHolding(setup.surroundingAttributes.get());
        const TQCitationPreTextContext context{.variableProvider = &model, .autotitleSetup = model.autotitleSetup()};
        setup.preText = TQExtractCitationPreText(main, at.rootOffset, context);
    }
    const Ref<const TQExternalCitation> edited = panel.run(setup);
    // The edit goes back to the location the caller gave; a null result leaves the text as it was.
    if (edited) model.replaceCitationAtLocation(location, *edited);
}

void TQDocumentBibliographyClient::convertTextToCitations() { document_.commands().review().convertTextToCitations(); }

QStringList TQDocumentBibliographyClient::usedCitations() { return document_.commands().review().usedCitations(); }

void TQDocumentBibliographyClient::refreshUsedCitationsList() {
    document_.commands().review().refreshUsedCitationsList();
}

// Goes through the command table like any other Paste, so it does nothing when the table does not
// respond to that command.
void TQDocumentBibliographyClient::pasteFormattedCitation() { document_.commands().performCommand(TQCommandId::Paste); }

QString TQDocumentBibliographyClient::selectionAsString() {
    return document_.commands().review().getSelectionAsString();
}

void TQDocumentBibliographyClient::findNextCitation(const QString& citation) {
    document_.commands().review().findNextCitation(citation);
}

// Null both when no citation can be inserted and when no editor takes the events. Otherwise the
// editor's nullStyle() is put in a new Dictionary, which the citation panel gets as its
// surrounding attributes.
Ref<const Dictionary> TQDocumentBibliographyClient::characterAttributesAtSelection() {
    if (!canInsertCitations()) return nullptr;
    TQTextEditor* editor = document_.documentModel().editor().currentEventResponderEditor();
    return editor ? Ref<const Dictionary>(makeRef<Dictionary>(editor->nullStyle())) : nullptr;
}

void TQDocumentBibliographyClient::unscanDocument() { document_.commands().review().unscanDocument(); }

void TQDocumentBibliographyClient::setLiveBibliographyOn(bool on) {
    document_.documentModel().setLiveBibliographyOn(on);
}

bool TQDocumentBibliographyClient::liveBibliographyOn() { return document_.documentModel().liveBibliographyOn(); }

// The model can be without a citation map; that counts as no citations here and in the queries
// that follow.
bool TQDocumentBibliographyClient::hasCitations() {
    const Ref<TQCitationMap>& map = document_.documentModel().citationMap();
    return map && map->recordCount() > 0;
}

bool TQDocumentBibliographyClient::hasUnverifiedCitations() {
    const Ref<TQCitationMap>& map = document_.documentModel().citationMap();
    return map && map->hasUnverifiedCitations();
}

// Citations without an XML record are left out, so positions here do not match those of the map:
// three citations, the second without a record, give two strings.
QStringList TQDocumentBibliographyClient::citationXMLRecords() {
    QStringList records;
    const Ref<TQCitationMap>& map = document_.documentModel().citationMap();
    if (!map) return records;
    for (const Ref<const TQExternalCitation>& citation : map->citations())
        if (citation && !citation->xmlRecord().isEmpty()) records << citation->xmlRecord();
    return records;
}

// Both conditions matter: the document can refuse editing for its own reasons, and a waiting scan
// job refuses it through blocking_.
bool TQDocumentBibliographyClient::editingEnabled() { return document_.editingEnabled() && !isBlocked(); }

QWidget* TQDocumentBibliographyClient::bibliographyWindow() {
    TQTextDocumentView* view = document_.documentView();
    return view ? view->window() : nullptr;
}

// A sheet that has ended can be kept for its next use, so existing is not enough; it must also be
// visible.
TQBibliographySetupEditor* TQDocumentBibliographyClient::bibliographySetupEditor() const {
    return setupEditor_ && setupEditor_->isVisible() ? setupEditor_.data() : nullptr;
}

void TQDocumentBibliographyClient::editBibliographySetup() {
    if (!editingEnabled()) return palette_.beep();
    TQKavritDocumentModel& model = document_.documentModel();
    const Ref<const TQStyleSet> styleSet = model.textModel().styleSet();
    Ref<const TQBibliographySetup> setup(model.bibliographySetup());
    // A document without a setup starts from one made from its style set. It is only shown in the
    // sheet; the model gets a setup when the sheet ends with OK.
    if (!setup) setup = TQBibliographySetup::setupWithStyleSet(styleSet.get());
    if (!setup) return palette_.beep();
    // Made once and used again, so finished is connected once. Connecting at each opening would
    // store the result several times.
    if (!setupEditor_) {
        QWidget* window = bibliographyWindow();
        setupEditor_ = new TQBibliographySetupEditor(window);
        setupEditor_->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
        QObject::connect(setupEditor_.data(), &QDialog::finished, setupEditor_.data(),
                         [this](int result) { bibliographySetupEditorEnded(result); });
    }
    const Ref<TQKavritDocumentSetup>& documentSetup = model.documentSetup();
    // Filled at each opening, so edits left from a cancelled run do not come back.
    setupEditor_->setBibliographySetup(*setup, styleSet, documentSetup ? documentSetup->bindingDirection() : nullptr);
    // Returns at once; the answer arrives later in bibliographySetupEditorEnded().
    setupEditor_->open();
}

void TQDocumentBibliographyClient::bibliographySetupEditorEnded(int result) {
    if (result != QDialog::Accepted) return;
    // A scan job may have begun while the sheet was open, so the permission from the opening no
    // longer counts.
    if (!editingEnabled()) return palette_.beep();
    TQKavritDocumentModel& model = document_.documentModel();
    const Ref<const TQBibliographySetup> edited = setupEditor_->bibliographySetup();
    const TQBibliographySetup* old = model.bibliographySetup();
    // OK without a change stops here and makes no undo step. Without an old setup the comparison
    // is skipped, so accepting the untouched default still stores it.
    if (!edited || (old && old->isDeeplyEqual(*edited, false))) return;
    // Stored as one change that undo takes back; a live bibliography is scanned again.
    model.setBibliographySetup(edited);
}

void TQDocumentBibliographyClient::startBlockForBibliographyScanJob(TQBibliographyScanJob&) {
    TQKavritDocumentModel& model = document_.documentModel();
    // Jobs can overlap. With two, blocking_ goes 0, 1, 2 and the sheet is shown by the first
    // alone, while editing is blocked once for each job, to match the one unblock in each stop
    // call.
    if (blocking_++ == 0) {
        model.editor().flushDocumentPartOverride(false);
        if (QWidget* window = bibliographyWindow()) {
            // The sheet is kept between scans, so its cancelled signal is connected once. Without
            // a window no sheet appears, but editing is blocked all the same.
            if (!sheet_) {
                sheet_ = std::make_unique<TQDocumentBlockingSheet>(window);
                // Cancel ends the document's jobs: a late answer changes nothing.
                QObject::connect(sheet_.get(), &TQDocumentBlockingSheet::cancelled, sheet_.get(),
                                 [this] { palette_.connection().removeClient(*this); });
            }
            sheet_->beginBlocking(WindowTr::tr("Scanning document..."));
        }
    }
    document_.blockEditing();
    document_.commands().review().startBlockForBibliographyScan();
}

void TQDocumentBibliographyClient::stopBlockingForBibliographyScanJob(TQBibliographyScanJob&) {
    // A stop without a matching start is ignored; otherwise the count would go below zero and the
    // next start would not show the sheet.
    if (blocking_ <= 0) return;
    document_.commands().review().stopBlockingForBibliographyScan();
    document_.unblockEditing();
    // The decrement must stand first in the condition. Behind the test of sheet_ it would be
    // skipped for a document without a sheet, and isBlocked() would stay true.
    if (--blocking_ == 0 && sheet_) {
        sheet_->hideSheet();
        if (QWidget* window = bibliographyWindow()) {
            window->raise();
            window->activateWindow();
        }
    }
}

std::vector<Ref<const TQExternalCitation>>
TQDocumentBibliographyClient::bibliographyScanJobCitations(TQBibliographyScanJob&) {
    const Ref<TQCitationMap>& map = document_.documentModel().citationMap();
    return map ? map->citations() : std::vector<Ref<const TQExternalCitation>>{};
}

// Gives one string for each record of the map, in the map's order. A record whose text cannot be
// read gets a fixed placeholder instead of being skipped, which would shift those after it.
QStringList TQDocumentBibliographyClient::bibliographyScanJobCitationPreTexts(TQBibliographyScanJob&) {
    TQKavritDocumentModel& model = document_.documentModel();
    const Ref<TQCitationMap>& map = model.citationMap();
    QStringList preTexts;
    if (!map) return preTexts;
    const AttributedString& main = model.textWrapper().attributedString();
    const TQCitationPreTextContext context{.variableProvider = &model, .autotitleSetup = model.autotitleSetup()};
    for (const TQCitationMapRecord& record : map->records()) {
        const TQTextLocation at = record.textLocation;
        // Offsets count in the main text only, so a note's record must not be looked up there. In
        // a text of 500 characters, a plain record at 10 gives its pre-text, while one in a note
        // or at 900 gives the placeholder.
        if (record.inNote || !TQTextLocationIsPlainLocation(at) || at.rootOffset >= main.length())
            preTexts << QStringLiteral("unable to extract pre-text");
        else
            preTexts << TQExtractCitationPreText(main, at.rootOffset, context);
    }
    return preTexts;
}

QString TQDocumentBibliographyClient::bibliographyScanJobFormatName(TQBibliographyScanJob&) {
    return document_.documentModel().bibFormatName();
}

bool TQDocumentBibliographyClient::bibliographyScanJobShouldGenerateBibliography(TQBibliographyScanJob&) {
    return document_.documentModel().bibShouldGenerateBibliography();
}

void TQDocumentBibliographyClient::bibliographyScanJobSetFormatName(TQBibliographyScanJob&, const QString& name) {
    document_.documentModel().setBibFormatName(name);
}

void TQDocumentBibliographyClient::bibliographyScanJobSetShouldGenerateBibliography(TQBibliographyScanJob&,
                                                                                    bool generate) {
    document_.documentModel().setBibShouldGenerateBibliography(generate);
}

void TQDocumentBibliographyClient::bibliographyScanJobSetLiveBibliographyOn(TQBibliographyScanJob&, bool on) {
    setLiveBibliographyOn(on);
}

void TQDocumentBibliographyClient::bibliographyScanJobApply(TQBibliographyScanJob&,
                                                            const TQBibliographyScanApplication& result) {
    // Copied field by field from the job's type to the model's, so a field added to the job's
    // result reaches the model only when it is also copied here.
    TQBibliographyScanJobResult applied;
    applied.tempCitations = result.tempCitations;
    applied.finalCitations = result.finalCitations;
    applied.xmlRecords = result.xmlRecords;
    applied.bracketCharacter = result.bracketCharacter;
    applied.superscript = result.superscript;
    applied.partialEncloseEnabled = result.partialEncloseEnabled;
    applied.forceRenderAsFinal = result.forceRenderAsFinal;
    applied.applyBibliography = result.applyBibliography;
    applied.bibliographyRTFData = result.bibliographyRTFData;
    document_.documentModel().applyBibScan(applied);
    // Comes after the model has applied the scan, so that the list is refreshed from the new
    // citations.
    refreshUsedCitationsList();
}

}  // namespace kavrit
