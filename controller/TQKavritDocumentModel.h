#pragma once
// The hub of one open document: it owns the editable text model, the document's undo manager, the
// setup and information, the page map, the maps and page plans of the last text flow and the
// multipart editor, and reports to its document through TQKavritDocumentModelOwner.
//
// Triggers: work that makes several changes brackets them with disableTriggers and
// enableTriggers; a change only marks a flow as pending, and the flow runs when the outermost
// enable brings the level back to 0, or at once when nothing is bracketed. Undo and redo of the
// model's own undo manager bracket themselves, so each lays out once, at its end. An enable
// without a disable logs "TQKavritDocumentModel: Illigal disabling level", leaves the level at 0
// and is an invariant violation in debug builds.
//
// A flow lays the text out through the document flow (maps/TQDocumentFlow.h: at most five flows
// while cross-reference targets move, lines outside the damage taken from the last plan), with the
// header or footer being edited laid out from the editor's copy; it hands the new page plans to
// the document, and when that header or footer follows its content's height and the height
// changed, one nested flow follows with the new height.
//
// The document dictionary (documentDictionary, archivedFileWrapper, loadDocumentDictionary) holds
// the text model and every setting below; the selection travels as sentinel characters in the
// text while the dictionary is archived, removed again on every way out.
//
// Usage, by the document:
//   auto model = makeRef<TQKavritDocumentModel>(emptyText, makers);
//   model->setOwner(document);
//   model->loadDocumentDictionary(*dictionary, environment);
//   model->textNeedsReflow();        // the first flow
//
// Main thread only. The owner must outlive the model or be cleared first.

#include "controller/TQDocumentViewSettings.h"
#include "controller/TQKavritDocumentModelOwner.h"
#include "controller/TQPagePlanListener.h"

#include "editing/multipart/TQMultipartEditorOwner.h"

#include "maps/TQXRefMapOwner.h"

#include "shaping/TQGlyphGenerationServices.h"
#include "shaping/TQGlypher.h"
#include "shaping/TQShapedParagraphCache.h"

#include "model/strings/TQDocumentEditor.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQTextModelController.h"

#include "model/vocabulary/TQTextLocation.h"

#include "base/TQUndoManager.h"

#include "platform/foundation/NotificationCenter.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

class Error;
class FileWrapper;
class TQAnnotation;
class TQAutotitle;
class TQAutotitleFormat;
class TQAutotitleSetupChange;
class TQAttributeReplaceItemArray;
class TQBibliographySetup;
class TQBookmark;
class TQChangeAuthor;
class TQCitationMap;
class TQDocumentFlow;
class TQDocumentStyleEnvironment;
class TQDocumentTextRange;
class TQEditableTextModel;
class TQKavritDocumentAccessor;
class TQKavritDocumentInfo;
class TQKavritDocumentSetup;
class TQPageMap;
class TQStoryPointMap;
class TQString;
class TQXRefMapConcrete;
class TQXRefMapNavigation;
struct TQPartEditorMakers;
class TQDocumentFind;
class TQDocumentFloaters;
class TQDocumentIndexRecords;
class TQDocumentOutline;
class TQDocumentTrackChanges;
class TQNoteStream;
class TQStreamChangeSession;
class TQExternalCitation;
class TQFloatingElement;
class TQGraphicObject;
class TQHyperlink;
class TQIndex;
class TQIndexMark;
class TQIndexMarkScope;
class TQIndexMarkType;
class TQIndexRecord;
class TQMarkerType;
class TQReference;
class TQSpreadMode;
class TQStoryElement;
class TQStoryPoint;
class TQStyleSet;
class TQTrackChangesDisplayMode;

// What the reference manager's scan job answers (its lists come from another program and may be
// short or absent).
struct TQBibliographyScanJobResult {
    std::optional<QStringList> tempCitations;
    std::optional<QStringList> finalCitations;
    std::optional<QStringList> xmlRecords;
    char bracketCharacter = 0;
    bool superscript = false;
    bool partialEncloseEnabled = false;
    bool forceRenderAsFinal = false;
    // The bibliography section is written (removed when the data is empty); data that cannot be
    // read leaves the section as it is.
    bool applyBibliography = false;
    QByteArray bibliographyRTFData;
};

class TQKavritDocumentModel final : public Object,
                                    public TQTextModelController,
                                    public TQXRefMapOwner,
                                    public TQUndoManagerOwner,
                                    public TQMultipartEditorOwner,
                                    public TQTextVariableProvider,
                                    public TQRenderingDelegate,
                                    public TQDocumentEditor {
public:
    // The text becomes the content of a new text model; the part editors the multipart editor does
    // not make come from the makers. Nothing done here can be undone.
    TQKavritDocumentModel(const AttributedString& text, const TQPartEditorMakers& makers);
    // No text model (and no flow) until the first loadDocumentDictionary or startWithText gives it
    // one, so that a document read from a file makes one; until then only the owner, the page
    // plan listener and the undo manager may be used, and nothing flows.
    explicit TQKavritDocumentModel(const TQPartEditorMakers& makers);
    ~TQKavritDocumentModel() override;
    TQKavritDocumentModel(const TQKavritDocumentModel&) = delete;
    TQKavritDocumentModel& operator=(const TQKavritDocumentModel&) = delete;
    QString className() const override { return QStringLiteral("TQKavritDocumentModel"); }

    TQKavritDocumentModelOwner* owner() const { return owner_; }
    // Not retained.
    void setOwner(TQKavritDocumentModelOwner* owner) { owner_ = owner; }
    // Told of the pages of every flow (the view); not retained. A listener set after a flow is
    // given the whole last plan at once.
    TQPagePlanListener* pagePlanListener() const { return pagePlanListener_; }
    void setPagePlanListener(TQPagePlanListener* listener);

    // A new text model of the text in place of any other, its editors set up as a load sets them up.
    // Nothing done here can be undone.
    void startWithText(const AttributedString& text);
    bool hasText() const;

    // ---- What it owns
    TQEditableTextModel& textModel() const { return *textModel_; }
    TQString& textWrapper() const;
    TQUndoManager& undoManager() const { return *undoManager_; }
    TQMultipartEditor& editor() const { return *editor_; }
    TQKavritDocumentAccessor& documentAccessor() const;
    const Ref<TQKavritDocumentSetup>& documentSetup() const { return documentSetup_; }
    const Ref<TQKavritDocumentInfo>& documentInfo() const { return documentInfo_; }
    TQPageMap& pageMap() const { return *pageMap_; }
    TQDocumentFlow& documentFlow() const { return *flow_; }
    // The bytes of shaping its flows keep for the next (TQShapedParagraphCache.h); 0 for a program
    // that flows the document once.
    void setKeptShapingBytes(std::uint64_t bytes) { keptShapingBytes_ = bytes; }
    std::uint64_t keptShapingBytes() const { return keptShapingBytes_; }
    // ---- Its components
    TQDocumentFind& find() const { return *find_; }
    TQDocumentTrackChanges& trackChanges() const { return *trackChanges_; }
    TQDocumentFloaters& floaters() const { return *floaters_; }
    TQDocumentIndexRecords& indexRecords() const { return *indexRecords_; }
    TQDocumentOutline& outline() const { return *outline_; }
    // What the components do through the model: report a change to the owner; register with the
    // undo manager the inverse of a change about to be made (dropped once the model is gone).
    void report(TQDocumentModelChange change);
    void registerModelUndo(std::function<void(TQKavritDocumentModel&)> action);
    const Ref<TQXRefMapConcrete>& xrefMap() const;
    const Ref<TQCitationMap>& citationMap() const { return citationMap_; }
    const Ref<TQStoryPointMap>& storyPointsMap() const { return storyPointsMap_; }
    // The last flow's plan, the flow's own list (not copied); while a flow runs, what it has laid
    // out so far or nothing (the views keep the pages they draw).
    const TQPlannedPages& plannedPages() const;
    std::uint64_t lastFlowPageCount() const { return lastFlowPageCount_; }
    Ref<const TQDocumentTextRange> currentDocumentTextRange() const;
    bool hasAnnotations() const;

    // ---- Triggers and the text flow
    void disableTriggers();
    void enableTriggers();
    std::int64_t triggerNestingLevel() const { return triggerNestingLevel_; }
    // Marks a flow as pending; runs it when the level is 0.
    void triggerTextFlow();
    bool textFlowPending() const { return textFlowTrigger_; }
    // A flow when the text model holds damage or the last flow was partial (every page is laid
    // out after it).
    void reflowIfNeeded();
    // The first flow of the text (what an open shows first) lays out only the first pages, at most
    // the count, their cross references settled among them; the next flow (completeFlow, or any
    // other) lays out the rest with them. After a first flow, a flow as triggerTextFlow (a style
    // set's switch flows its first pages the same way: setStyleSet).
    void flowFirstPages(std::uint64_t pageCount);
    void completeFlow();
    // The last flow stopped at the first pages; the main-text offset where it stopped (kNotFound:
    // it laid the whole text out).
    bool flowIsPartial() const { return partialFlowEnd_ != kNotFound; }
    std::uint64_t partialFlowEnd() const { return partialFlowEnd_; }
    bool citationsChanged() const { return citationsChanged_; }
    bool liveBibliographyOn() const { return liveBibliographyOn_; }
    // Undoable (TQKavritDocumentModelNotes.cpp).
    void setLiveBibliographyOn(bool on);

    // ---- Settings of the view and the exports
    const TQDocumentViewSettings& viewSettings() const { return viewSettings_; }
    // Takes the value and reports each reported field that changed (zoom, spread mode, window and
    // document view options, compact view, annotations pane).
    void setViewSettings(const TQDocumentViewSettings& settings);
    // Each reports its change; an equal value reports nothing but for the two that report every
    // call.
    void setNominalZoomValue(double zoom);
    void setAnnotationsPaneVisible(bool visible);
    // Reports on every call.
    void setCompactViewMode(bool compact);
    std::uint32_t documentViewOptions() const override { return viewSettings_.documentViewOptions; }
    void setDocumentViewOptions(std::uint32_t options);
    void setWindowViewOptions(std::uint32_t options, TQWindowKind kind);
    // Reports on every call.
    void setSpreadMode(const TQSpreadMode* mode);
    // The export and print settings, each a flag of the document, saved under "misc-settings".
    struct ExportSettings {
        bool autotitleSheetRTL = false;
        bool rtfExportMarkings = false;
        bool rtfExportLanguages = false;
        bool docExportMarkings = false;
        bool docExportLanguages = false;
        bool opmlExportContent = false;
        bool printPrintMarkers = false;
        // On as the PDF exporter's own options (TQPDFExportOptions), which the command-line
        // conversion takes: the window's export writes what the conversion writes.
        bool pdfExportOutline = true;
        bool pdfIncludeBookmakrsInOutline = true;
        bool pdfSeparateTagFlows = false;
        bool pdfExportAnnotations = false;
    };
    const ExportSettings& exportSettings() const { return export_; }
    void setExportSettings(const ExportSettings& settings) { export_ = settings; }
    // Undoable; each reports its change.
    void setDocumentInfo(Ref<TQKavritDocumentInfo> info);
    void setDocumentSetup(Ref<TQKavritDocumentSetup> setup);

    // ---- Navigation, bookmarks and story points (TQKavritDocumentModelNavigation.cpp)
    // The owner first makes the document view first responder when asked.
    bool selectTextLocationRange(TQTextLocationRange range, Ref<const TQDocumentPart> part, std::int32_t scroll,
                                 bool makeFirstResponder);
    // Null selects the zero range.
    bool selectDocumentTextRange(const TQDocumentTextRange* range, std::int32_t scroll, bool makeFirstResponder);
    // From a target (an inline element, a floating element) to its first reference.
    bool navigateToReferenceToTargetInlineInDocumentPart(const TQDocumentPart& part, TQTextLocation location);
    bool navigateToReferenceToTargetFloatingInDocumentPart(const TQDocumentPart& part);
    // kNotFound when the page range has fewer pages.
    std::uint64_t pageIndexForIndexInPageRange(std::uint64_t indexInPageRange, std::uint64_t pageRangeStart) const;
    void navigateToBookmarkWithMapIndex(std::uint64_t index, bool focus);
    void editBookmarkAtMapIndex(std::uint64_t index);
    void replaceBookmarkAtMapIndex(std::uint64_t index, Ref<const TQBookmark> bookmark, const TQMarkerType* marker);
    bool canInsertBookmark();
    // Named from the selection (at most 32 characters, cut at a word), unique among the targets.
    void insertBookmarkAtSelection();
    Ref<const TQDocumentTextRange> locationForStoryPointMapIndex(std::uint64_t index) const;
    void replaceStoryPointAtIndex(std::uint64_t index, Ref<const TQStoryPoint> storyPoint, const TQMarkerType* marker);
    // One undo step; indexes in ascending order.
    void deleteStoryPointsAtIndexes(const std::vector<std::uint64_t>& indexes);
    bool canInsertStoryPoint();
    Ref<const TQDocumentTextRange> insertStoryPointAtSelection();

    // The story forgets the characters (or locations), every story point stops naming them and
    // their records leave the soup; one undo step.
    void removeStoryElements(const std::vector<Ref<const TQStoryElement>>& elements, bool areCharacters);
    void clearReferencesForStoryElements(const std::vector<Ref<const TQStoryElement>>& elements, bool areCharacters);

    // ---- Document-wide edits (TQKavritDocumentModelEdits.cpp); each one step of undo
    void refreshDocumentRendering();
    // The text takes the set (matchingMethod as TQEditableTextModel::setStyleSetMatchingMethod).
    // Above 0, the flow after it lays out only that many first pages, as the first flow of an open
    // does; completeFlow (or any later flow)
    // lays out the rest.
    void setStyleSet(Ref<TQStyleSet> styleSet, int matchingMethod, std::uint64_t firstPages = 0);
    void removeSpellingMarks();
    void checkSpellingInEntireDocument();
    // The replacements of an inline element at its location; null deletes where allowed.
    void replaceCitationAtLocation(const TQDocumentTextRange& location, const TQExternalCitation& citation);
    void replaceHyperlinkAtLocation(const TQDocumentTextRange& location, const TQHyperlink& hyperlink);
    void replaceReferenceAtLocation(const TQDocumentTextRange& location, const TQReference& reference);
    void replaceAnnotationAtLocation(const TQDocumentTextRange& location, const TQAnnotation& annotation);
    // A new name moves the cross references of the old one to it.
    void replaceBookmarkAtLocation(const TQDocumentTextRange& location, Ref<const TQBookmark> bookmark,
                                   const TQMarkerType* marker);
    void replaceIndexMarkAtLocation(const TQDocumentTextRange& location, Ref<const TQIndexMark> indexMark);
    // An equal story point and marker change nothing.
    void replaceStoryPointAtLocation(const TQDocumentTextRange& location, Ref<const TQStoryPoint> storyPoint,
                                     const TQMarkerType* marker);
    void deleteAnnotationAtLocation(const TQDocumentTextRange& location);
    // Kind 1 an autotitle, 2 a graphic element.
    void performExtraAssignment(int kind, const TQDocumentPart& part, TQTextLocation location, const QString& targetID);
    // The two buttons over the header or footer being edited.
    void acceptHooter();
    void rejectHooter();
    // Called around every height of one drag of the header's or footer's line: the open undo
    // group survives the coming beat and takes the next height, so that the drag is one step.
    void continueHooterHeightDrag();
    void replaceCharacterStylesParagraphStyles(const TQAttributeReplaceItemArray* characterItems,
                                               const TQAttributeReplaceItemArray* paragraphItems,
                                               TQOperationProgressNotifier* progress);
    // The inline at the location replaced (null: deleted) between disabled triggers and one
    // modification; the change of length goes to the multipart editor. The change of length.
    std::int64_t replaceInlineAtLocationWith(const TQDocumentTextRange& location, const Object* replacement);
    // Null for an empty selection; with a limit, cut at a word.
    Ref<AttributedString> selectionAsFlattenedAttributedString(std::uint64_t maximumLength);
    QString selectionAsFlattenedString(std::uint64_t maximumLength);

    // ---- Comments and the live bibliography (TQKavritDocumentModelNotes.cpp)
    // The comments of the selection (those in notes only when the selection is in a note), or
    // without a selection every comment of the document, the pane then hidden; one step of undo.
    void deleteAllAnnotations();
    // The next comment's content from the location (in the annotation given, when there is one);
    // null when none.
    Ref<const TQDocumentTextRange> findNextAnnotation(bool backwards, const TQAnnotation* annotation,
                                                      const TQDocumentTextRange& location);
    // From the selection, past the comment it is in; selects the comment found or beeps.
    void gotoNextAnnotation(bool backwards);
    // While the live bibliography is on: the citations are mapped again by a new flow.
    void forceLiveBibliographyRescan();
    // The bibliography format the reference manager formats with; undoable.
    const QString& bibFormatName() const { return bibFormatName_; }
    void setBibFormatName(const QString& name);
    // Whether a scan writes the bibliography section; undoable.
    bool bibShouldGenerateBibliography() const { return bibShouldGenerateBibliography_; }
    void setBibShouldGenerateBibliography(bool generate);
    // The text model's; setting it forces a rescan.
    const TQBibliographySetup* bibliographySetup() const;
    void setBibliographySetup(Ref<const TQBibliographySetup> setup);
    // The results of the reference manager's scan written into the citations and, with
    // applyBibliography, the bibliography section: one modification, the triggers disabled.
    void applyBibScan(const TQBibliographyScanJobResult& result);
    // A note's text restyled from a stream's note text attributes (old) to another's (new): the
    // character style, the paragraph style (paragraph overrides dropped) and the other keys that
    // change how text looks; null when the two are deeply equal.
    Ref<AttributedString> noteTextByApplyingNewAttributes(const Dictionary& newAttributes,
                                                          const Dictionary& oldAttributes,
                                                          const AttributedString& text) const;
    // The notes of the streams restyled into the replacement stream (taking it as their stream), or
    // deleted without tracking when there is none.
    void replaceNoteStreams(const std::vector<const TQNoteStream*>& streams, const Ref<TQNoteStream>& replacement);
    // Every note restyled from its stream before the session to the session's copy of it.
    void synchronizeNoteTextStyles(const TQStreamChangeSession& session);
    // The note streams window's result: the deleted streams' notes replaced (or deleted), the notes
    // restyled, the session applied; between disabled triggers.
    void applyNoteStreamChanges(const TQStreamChangeSession& session, bool needToReplace,
                                const Ref<TQNoteStream>& replacement);

public:
    // ---- What the document read from the saved document
    const QString& initialWindowFrame() const { return initialWindowFrame_; }
    const Ref<const Dictionary>& initialOutlineState() const { return initialOutlineState_; }
    const Ref<const TQDocumentTextRange>& initialSelection() const { return initialSelection_; }

    // ---- The document dictionary
    // Every setting under its key; the supplement's entries come last and win. The document
    // information is a copy cleared of template information when asked.
    Ref<Dictionary> documentDictionary(const Dictionary* supplement, bool clearTemplateInfo);
    // The document package: the selection marked in the text while the dictionary is archived.
    // Null with the error when the content cannot be written; the text and undo stack are left as
    // they were either way.
    [[nodiscard]] Ref<FileWrapper> archivedFileWrapper(const Dictionary* supplement, Error* error);
    // The range the saved selection marks: the main text's start for a header, footer or floating
    // element, the inline's own place for a position inside one.
    Ref<const TQDocumentTextRange> validateSelectionRangeForSaving(const TQDocumentTextRange& range);
    // False, changing nothing, without "text-model". Loading does not flow the text.
    bool loadDocumentDictionary(const Dictionary& dictionary, Ref<TQDocumentStyleEnvironment> styleEnvironment);

    // ---- TQTextModelController
    void noteStreamContainerChanged() override;
    void numberingSchemeChanged() override;
    void textNeedsReflow() override { triggerTextFlow(); }
    void styleSetChanged() override;
    void documentIndexesChanged() override;
    // Styles or a text language changed how text is drawn: the text model, then the multipart
    // editor, drop what they drew.
    void stylesChangedRendering();
    // A style of the document's set changed in place (TQModifyStyle): an undoable edit.
    void styleModified(const Notification& notification);

    // ---- TQXRefMapOwner (of every flow's cross-reference map)
    const TQAutotitleSetup* autotitleSetup() const override;
    const TQTextVariableProvider* variableProvider() const override { return this; }
    const TQAutotitleMap* autotitleMap() const override;
    QString pageNumberStringForOffset(std::uint64_t offset) const override;
    const AttributedString* documentAttributedString() const override;

    // ---- TQUndoManagerOwner
    void snapshotEditingState(UndoManager* undoManager) override;

    // ---- TQTextVariableProvider
    QDateTime creationDate() const override;
    QDateTime openingDate() const override;
    QString getVariableStringWithIndex(std::uint64_t index) const override;
    std::uint64_t changeCount() const override;

    // ---- TQRenderingDelegate: the current part editor draws over what is drawn; the drawing
    // state follows the part, container, table and cell being drawn.
    void drawBackgroundForObject(const Object* object, TQGraphicsContext* context, std::uint32_t options) override;
    void drawForegroundForObject(const Object* object, TQGraphicsContext* context, std::uint32_t options) override;
    void addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object* object, Point translation) override;
    std::uint32_t documentPrintOptions() const override { return export_.printPrintMarkers ? 1 : 0; }
    // The owner's link colour; the program's without an owner.
    std::optional<TQRGBColor> getHyperlinkColor() const override;
    // The track changes' author colour.
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const override;
    // The comments over the container being drawn (of the main text or a note), one a level.
    std::vector<Range> annotationLevelsForObject(const Object* object) const override;
    // The setup's background colour while it is on, else white.
    TQRGBColor screenBackgroundColor() const override;
    void willRenderDocumentPart(const TQDocumentPart* part) override;
    void didRenderDocumentPart(const TQDocumentPart*) override { drawing_ = {}; }
    void willRenderContainerWithRange(Range range, std::int64_t containerOffsetCorrection) override;
    void willRenderTableAtOffset(std::uint64_t offset) override;
    void didRenderTable() override;
    void willRenderTableCellOfIndex(std::uint64_t index) override;
    // What is being drawn: its part, the container's range and offset correction, and inside a
    // table the table's offset (less the correction), the cell's index and range.
    struct DrawingState {
        Ref<const TQDocumentPart> part;
        Range containerRange{0, 0};
        std::int64_t containerOffsetCorrection = 0;
        bool inTable = false;
        std::uint64_t tableOffset = 0;
        std::uint64_t tableCellIndex = 0;
        Range tableCellRange{0, 0};
    };
    const DrawingState& drawingState() const { return drawing_; }

    // ---- TQDocumentEditor
    void replaceTextInRangeWithAttributedString(const TQDocumentTextRange& range,
                                                const AttributedString& text) override;
    ObjectRef inlineAtLocation(const TQDocumentTextRange& location) const override;
    void registerDocumentEditorClient(TQDocumentEditorClient* client) override;
    void resignDocumentEditorClient(TQDocumentEditorClient* client) override;

    // ---- TQMultipartEditorOwner
    TQDocumentEditor* documentEditorForMultipartEditor(TQMultipartEditor&) override { return this; }
    TQUndoManager* undoManagerForMultipartEditor(TQMultipartEditor&) override { return undoManager_.get(); }
    TQAutotitleSetup* autotitleSetupForMultipartEditor(TQMultipartEditor&) override;
    void willPerformEditForMultipartEditor(TQMultipartEditor&) override;
    void showWarningAlertForMultipartEditor(const QString& message, const QString& informativeText,
                                            const QString& button, TQMultipartEditor&) override;
    const TQXRefMap* xrefMapForMultipartEditor(TQMultipartEditor&) override;
    // The map of the last flow, read by the editor's jumps between references and targets.
    const TQXRefNavigationMap* xrefNavigationMapForMultipartEditor(TQMultipartEditor&) override;
    std::int32_t selectedPageTypeForMultipartEditor(TQMultipartEditor& editor) override;
    Size paperSizeForMultipartEditor(TQMultipartEditor& editor) override;
    void adjustToStatusForMultipartEditor(TQMultipartEditor&) override { report(TQDocumentModelChangeEditorStatus); }
    TQStyleEnvironment* styleEnvironmentForMultipartEditor(TQMultipartEditor&) override;
    TQNoteStreamContainer* noteStreamContainerForMultipartEditor(TQMultipartEditor&) override;
    TQTextVariableProvider* textVariableProviderForMultipartEditor(TQMultipartEditor&) override { return this; }
    TQTrackChangesInfoProvider* trackChangesInfoProviderForMultipartEditor(TQMultipartEditor&) override;
    void editorChangedForMultipartEditor(TQMultipartEditor& editor) override;
    TQRenderedPageContainer* renderedPageContainerForMultipartEditor(TQMultipartEditor&) override;
    TQEditableTextModel* textModelForMultipartEditor(TQMultipartEditor&) override { return textModel_.get(); }
    bool shouldFocusEditorAfterSwitchForMultipartEditor(TQMultipartEditor&) override;
    Range getPageTextRangeForFloatingElementDocumentPartForMultipartEditor(const TQDocumentPart& part,
                                                                           TQMultipartEditor&) override;
    Ref<TQRenderedPage> pageRenderingForFloatingElementIDPageRangeStartForMultipartEditor(const QString& elementID,
                                                                                          std::uint64_t pageRangeStart,
                                                                                          TQMultipartEditor&) override;
    Ref<TQRenderedPage> pageRenderingForPageIndexForMultipartEditor(std::uint64_t pageIndex,
                                                                    TQMultipartEditor&) override;
    void insertImageForMultipartEditor(TQMultipartEditor&) override;
    bool verifyHooterExistsForDocumentPartForMultipartEditor(const TQDocumentPart& part, TQMultipartEditor&) override;
    void showFirstPageOfTypeForMultipartEditor(std::int32_t pageType, TQMultipartEditor& editor) override;
    bool editingEnabledForMultipartEditor(TQMultipartEditor&) override;
    ObjectRef editReferenceForMultipartEditor(const TQReference& reference, TQMultipartEditor&) override;
    ObjectRef editCitationForMultipartEditor(const TQExternalCitation& citation, TQMultipartEditor&) override;
    ObjectRef editHyperlinkForMultipartEditor(const TQHyperlink& hyperlink, TQMultipartEditor&) override;
    void noteInsertedCitationForMultipartEditor(const TQExternalCitation& citation, TQMultipartEditor&) override;
    void showLockedStyleSetAlertForMultipartEditor(TQMultipartEditor&) override;
    bool editStyleInStyleSetForMultipartEditor(TQStyle& style, TQStyleSet& styleSet, TQMultipartEditor&) override;
    TQAnnotationBubbleContainer* bubbleContainerForMultipartEditor(TQMultipartEditor&) override;
    void refreshAnnotationsForMultipartEditor(TQMultipartEditor& editor) override;
    // The document's checker (its owner's), else the program's shared one.
    TQSpellChecker* spellCheckerForMultipartEditor(TQMultipartEditor&) override;
    void selectionChangedForMultipartEditor(TQMultipartEditor&) override;
    void selectionDidChangeForMultipartEditor(TQMultipartEditor&) override { report(TQDocumentModelChangeSelection); }
    void lookupSelectedWordInDictionaryForMultipartEditor(TQMultipartEditor& editor) override;
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange& range) override;
    void editGraphicElementAtLocationForMultipartEditor(const TQDocumentTextRange& location,
                                                        TQMultipartEditor&) override;
    std::uint64_t pageCountForMultipartEditor(TQMultipartEditor&) override;
    // Width of the container at the position, height of its page's content: a third of it in a
    // header or footer, half in a note.
    Size limitingSizeForInlineObjectForMultipartEditor(TQMultipartEditor& editor) override;
    void editSelectedBookmarkForMultipartEditor(TQMultipartEditor&) override;
    void editSelectedAutotitleForMultipartEditor(TQMultipartEditor&) override;
    void editSelectedStoryPointForMultipartEditor(TQMultipartEditor&) override;
    bool expandStoryPointsInlineForMultipartEditor(TQMultipartEditor&) override;
    // ---- TQMultipartEditorOwner: copied text
    // The last flow's cross-reference map.
    const TQXReferenceResolver* referenceResolverForMultipartEditor(TQMultipartEditor&) override;

private:
    // The flow with its cross-reference passes; then the nested flow of a grown header or footer.
    void flowTextAndUpdateXrefs();
    // One cycle; nested is the header or footer's second flow (one flow, no re-flow of its own).
    void flowText(bool nested);
    // The text model and a new flow over it; the multipart editor's main flow edits its text.
    void adoptTextModel(Ref<TQEditableTextModel> model);
    void resetViewSettings();
    void undoRedoStarted(const void* sender);
    void undoRedoEnded(const void* sender);
    // A story changed: when it is the text's and its inline display of story points changed, the
    // whole text flows again.
    void storyObjectChanged(const Notification& notification);

    TQKavritDocumentModelOwner* owner_ = nullptr;
    TQPagePlanListener* pagePlanListener_ = nullptr;
    Ref<TQUndoManager> undoManager_;
    Ref<TQEditableTextModel> textModel_;
    Ref<TQKavritDocumentSetup> documentSetup_;
    Ref<TQKavritDocumentInfo> documentInfo_;
    Ref<TQPageMap> pageMap_;
    std::unique_ptr<TQDocumentFlow> flow_;
    std::unique_ptr<TQXRefMapNavigation> xrefNavigation_;
    bool flowed_ = false;
    // The page count of a flow that lays out only the first pages (0: every page: set for the
    // first flow and a style set's switch), and where and at which text length a partial flow
    // stopped.
    std::uint64_t firstPagesOnly_ = 0;
    std::uint64_t keptShapingBytes_ = TQShapedParagraphCache::kDefaultBudgetBytes;
    std::uint64_t partialFlowEnd_ = kNotFound;
    std::uint64_t partialFlowTextLength_ = 0;
    // The plan before a partial flow, kept until the flow that completes it.
    TQPlannedPages replacedPages_;
    // The restyled paragraphs of a partial flow after a style-set switch: the flow that completes it
    // lays them out again over the replaced plan (unless other damage came since).
    std::optional<std::vector<Range>> restyledRest_;
    // The page the last flow laid out from an edited header or footer's copy (kNotFound: none).
    std::uint64_t hooterPageOfLastFlow_ = kNotFound;
    // The pages the last flow laid out from copies that show a dragged floating element (the
    // page it is shown on, the one it is taken from; kNotFound: none).
    std::array<std::uint64_t, 2> overridePagesOfLastFlow_{kNotFound, kNotFound};
    std::uint64_t lastFlowPageCount_ = 0;
    Ref<TQCitationMap> citationMap_;
    Ref<TQStoryPointMap> storyPointsMap_;
    Ref<TQMultipartEditor> editor_;
    std::unique_ptr<TQDocumentFind> find_;

    std::unique_ptr<TQDocumentTrackChanges> trackChanges_;
    std::unique_ptr<TQDocumentFloaters> floaters_;
    std::unique_ptr<TQDocumentIndexRecords> indexRecords_;
    std::unique_ptr<TQDocumentOutline> outline_;

    // ---- Document-wide operations

    TQDocumentViewSettings viewSettings_;
    QString initialWindowFrame_;
    Ref<const Dictionary> initialOutlineState_;
    Ref<const TQDocumentTextRange> initialSelection_;
    ExportSettings export_;
    QString bibFormatName_;
    bool bibShouldGenerateBibliography_ = true;
    bool liveBibliographyOn_ = false;

    std::int64_t triggerNestingLevel_ = 0;
    bool textFlowTrigger_ = false;
    bool citationsChanged_ = false;
    // Flows running: one asked for from inside a flow is that flow; the nested flow of a grown
    // header or footer runs at depth 1 only.
    std::int64_t hooterNestingGuard_ = 0;
    std::uint64_t lastHooterChangeCount_ = 0;
    // The story's inline display of story points when last looked at.
    bool lastExpandStoryPointsInline_ = false;
    std::vector<TQDocumentEditorClient*> documentEditorClients_;
    DrawingState drawing_;
    ObserverToken observers_;
    // What registered undo actions hold: expires with the model.
    std::shared_ptr<TQKavritDocumentModel*> life_ = std::make_shared<TQKavritDocumentModel*>(this);
};

}  // namespace kavrit
