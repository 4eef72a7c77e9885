// Creation, the triggers and the text flow, the settings and the answers to the text model, the
// maps and the undo manager.

#include "controller/TQKavritDocumentModel.h"

#include "controller/ControllerTr.h"
#include "controller/TQDocumentFind.h"
#include "controller/TQDocumentFloaters.h"
#include "controller/TQDocumentIndexRecords.h"
#include "controller/TQDocumentOutline.h"
#include "controller/TQDocumentTrackChanges.h"

#include "editing/multipart/TQMultipartEditor.h"
#include "editing/multipart/TQXRefNavigationMap.h"

#include "editing/TQAttributesEditor.h"

#include "document/TQEditableTextModel.h"

#include "maps/TQDocumentFlow.h"
#include "maps/TQXRefMapConcrete.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPlannedPage.h"

#include "model/content/TQAuthorColor.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQSoupModelObject.h"
#include "model/content/TQStory.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQOperationProgressNotifier.h"
#include "model/strings/TQTextDemage.h"
#include "model/strings/TQTrackChangesPasses.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/TQTriggersDisabled.h"

#include "platform/foundation/Invariant.h"

#include <QCoreApplication>

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace kavrit {

namespace {

// The possible break characters a whole-text revision pass treats: every kind.
constexpr std::uint32_t kEveryBreakCharacter = 7;

// The damage of the edits with the start of each page given (indexes into the last plan; kNotFound
// for none) and the rest of the text a partial flow did not reach (location kNotFound: none), so that the flow lays those pages out again from a page before them and takes the
// rest of the plan where it continues as before. A damage at the text's start must cover a
// character, or the flow would lay out every page.
TQTextModelDemage withPagesLaidOutAgain(const TQTextModelDemage* demage, const TQPlannedPages& pages,
                                        std::initializer_list<std::uint64_t> pageIndexes, Range rest) {
    TQTextDemage merged;
    if (rest.location != kNotFound) merged.changeInRange(rest);
    for (const std::uint64_t index : pageIndexes) {
        if (index >= pages.size()) continue;
        const TQPlannedPage& page = *pages[std::size_t(index)];
        const std::uint64_t start = page.logicalOffset();
        merged.changeInRange({start, start == 0 && page.logicalLength() > 0 ? 1u : 0u});
    }
    if (merged.isClear()) return demage ? *demage : TQTextModelDemage{};
    if (demage) merged.addDemage(*demage);
    return merged.getDemage();
}

// The index in the plan of the page of the page range that starts at rangeStart with the index
// in that range; kNotFound when the plan has no such page.
std::uint64_t pageOfPageRange(const TQPlannedPages& pages, std::uint64_t rangeStart, std::uint64_t indexInRange) {
    if (pages.empty()) return kNotFound;
    const std::uint64_t first = planned_page_index_for_offset_with_array(rangeStart, pages);
    for (std::uint64_t i = first; i < pages.size() && i <= first + indexInRange + 1; ++i) {
        const TQNewPageModel* model = pages[std::size_t(i)]->pageModel().get();
        if (model && model->pageRangeStart() == rangeStart && model->indexInPageRange() == indexInRange) return i;
    }
    return kNotFound;
}

}  // namespace

TQKavritDocumentModel::TQKavritDocumentModel(const AttributedString& text, const TQPartEditorMakers& makers)
    : TQKavritDocumentModel(makers) {
    startWithText(text);
}

TQKavritDocumentModel::TQKavritDocumentModel(const TQPartEditorMakers& makers)
    : undoManager_(makeRef<TQUndoManager>(this, true)), documentSetup_(TQKavritDocumentSetup::defaultDocumentSetup()),
      documentInfo_(makeRef<TQKavritDocumentInfo>()), pageMap_(makeRef<TQPageMap>()) {
    const bool rtl = documentSetup_->bindingDirection() && documentSetup_->bindingDirection()->isRTL();
    pageMap_->setPaperSize(documentSetup_->paperSize(), rtl);
    resetViewSettings();
    export_.autotitleSheetRTL = rtl;
    trackChanges_ = std::make_unique<TQDocumentTrackChanges>(*this);
    editor_ = makeRef<TQMultipartEditor>(this, makers);
    find_ = std::make_unique<TQDocumentFind>(*this);
    floaters_ = std::make_unique<TQDocumentFloaters>(*this);
    indexRecords_ = std::make_unique<TQDocumentIndexRecords>(*this);
    outline_ = std::make_unique<TQDocumentOutline>(*this);

    const auto started = [this](const Notification& n) { undoRedoStarted(n.object); };
    const auto ended = [this](const Notification& n) { undoRedoEnded(n.object); };
    observers_.observe(kUndoManagerWillRedoChangeNotification, nullptr, started);
    observers_.observe(kUndoManagerWillUndoChangeNotification, nullptr, started);
    observers_.observe(kUndoManagerDidRedoChangeNotification, nullptr, ended);
    observers_.observe(kUndoManagerDidUndoChangeNotification, nullptr, ended);
    const auto rendering = [this](const Notification&) { stylesChangedRendering(); };
    observers_.observe(kTQStylesHasBeenModifiedNotification, nullptr,
                       [this](const Notification& n) { styleModified(n); });
    observers_.observe(TQTextLanguageDidChangeRendering, nullptr, rendering);
    observers_.observe(TQStory::modelClass().changeNotificationName(), nullptr,
                       [this](const Notification& n) { storyObjectChanged(n); });
    undoManager_->reset();
}

TQKavritDocumentModel::~TQKavritDocumentModel() {
    NotificationCenter::defaultCenter().removeObserver(&observers_);
    // Editing states on the undo stack keep adaptors that name the multipart editor.
    undoManager_->reset();
    if (TQCurrentEditor* current = editor_->currentEditor()) current->stopWorking();
    editor_->setOwner(nullptr);
    editor_ = nullptr;
    if (textModel_) textModel_->setControllerUndoManager(nullptr, nullptr);
}

void TQKavritDocumentModel::startWithText(const AttributedString& text) {
    adoptTextModel(makeRef<TQEditableTextModel>(text, nullptr, nullptr, nullptr, nullptr, nullptr, TQIndexList{},
                                                nullptr, ~std::uint64_t(0)));
    undoManager_->reset();
}

TQString& TQKavritDocumentModel::textWrapper() const { return textModel_->textWrapper(); }

TQKavritDocumentAccessor& TQKavritDocumentModel::documentAccessor() const { return editor_->documentAccessor(); }

const Ref<TQXRefMapConcrete>& TQKavritDocumentModel::xrefMap() const { return flow_->xrefMap(); }

Ref<const TQDocumentTextRange> TQKavritDocumentModel::currentDocumentTextRange() const {
    return editor_->currentDocumentTextRange();
}

bool TQKavritDocumentModel::hasAnnotations() const { return textModel_->hasAnnotations(); }

bool TQKavritDocumentModel::hasText() const { return textModel_ != nullptr; }

const AttributedString* TQKavritDocumentModel::documentAttributedString() const { return &textModel_->text(); }

void TQKavritDocumentModel::adoptTextModel(Ref<TQEditableTextModel> model) {
    const bool first = !textModel_;
    if (textModel_) {
        // The part editors leave the old text before it goes.
        editor_->selectDocumentTextRange(nullptr, kTQScrollNone);
        textModel_->setControllerUndoManager(nullptr, nullptr);
    }
    textModel_ = std::move(model);
    textModel_->setControllerUndoManager(this, undoManager_.get());
    flow_ = std::make_unique<TQDocumentFlow>(*textModel_, *pageMap_);
    flow_->setXRefMapOwner(this);
    flow_->flowOwner().setVariableProvider(this);
    flowed_ = false;
    partialFlowEnd_ = kNotFound;
    restyledRest_.reset();
    hooterPageOfLastFlow_ = kNotFound;
    lastExpandStoryPointsInline_ = textModel_->story() && textModel_->story()->expandStoryPointsInline();
    replacedPages_.clear();
    citationMap_ = nullptr;
    storyPointsMap_ = nullptr;
    editor_->mainFlowEditor().setStringModelProvider(&textModel_->textWrapper(), {.allowNormalInlines = true,
                                                                                  .allowCustomInlines = false,
                                                                                  .allowParagraphs = true,
                                                                                  .pageAndSectionAttributes = true,
                                                                                  .allowEditingAutotitleTitles = true});
    editor_->mainFlowEditor().adaptToNewString();
    // The first text: the part editors start at its beginning, as they leave an old text for it.
    if (first) editor_->selectDocumentTextRange(nullptr, kTQScrollNone);
}

void TQKavritDocumentModel::resetViewSettings() {
    TQDocumentViewSettings& v = viewSettings_;
    v.normalWindowViewOptions = 7;
    v.fullscreenWindowViewOptions = 0;
    v.wantsFullScreen = false;
    v.compactViewMode = false;
    v.documentViewOptions = 0xFF000000;
    v.nominalZoomPercent = 100.0;
    v.spreadMode = TQSpreadMode::spreadModeWithValue(0);
    initialWindowFrame_.clear();
}

void TQKavritDocumentModel::registerModelUndo(std::function<void(TQKavritDocumentModel&)> action) {
    const std::weak_ptr<TQKavritDocumentModel*> life = life_;
    undoManager_->willChange()->registerUndoWithTarget(this, [life, action = std::move(action)] {
        if (const auto self = life.lock()) action(**self);
    });
}

const TQPlannedPages& TQKavritDocumentModel::plannedPages() const {
    static const TQPlannedPages none;
    return flow_ ? flow_->plannedPages() : none;
}

void TQKavritDocumentModel::setPagePlanListener(TQPagePlanListener* listener) {
    pagePlanListener_ = listener;
    if (listener && flowed_)
        listener->pagePlansChanged(plannedPages(), {.firstChangedIndex = 0, .pageCount = lastFlowPageCount_});
}

void TQKavritDocumentModel::report(TQDocumentModelChange change) {
    if (owner_) owner_->changeMadeForDocumentModel(change, *this);
}

// ---- Triggers

void TQKavritDocumentModel::disableTriggers() {
    ++triggerNestingLevel_;
    editor_->disableTriggers();
    if (owner_) owner_->triggerNestingChangedForDocumentModel(*this);
}

void TQKavritDocumentModel::enableTriggers() {
    if (triggerNestingLevel_ <= 0) {
        // Left at 0, so that later edits still flow.
        TQLog_imp(1, QStringLiteral("TQKavritDocumentModel: Illigal disabling level"));
        if constexpr (kTQCheckInvariants) TQInvariantViolated("TQKavritDocumentModel: Illigal disabling level");
        triggerNestingLevel_ = 0;
        return;
    }
    if (--triggerNestingLevel_ == 0 && textFlowTrigger_) triggerTextFlow();
    editor_->enableTriggers();
    if (owner_) owner_->triggerNestingChangedForDocumentModel(*this);
}

void TQKavritDocumentModel::triggerTextFlow() {
    if (hooterNestingGuard_ > 0 && textFlowTrigger_) return;  // asked again from inside a flow
    textFlowTrigger_ = true;
    if (triggerNestingLevel_ != 0) return;
    flowTextAndUpdateXrefs();
    if (citationsChanged_ && liveBibliographyOn_) {
        citationsChanged_ = false;
        if (owner_) owner_->triggerLiveBibliographyRescanForDocumentModel(*this);
    }
    textFlowTrigger_ = false;
}

void TQKavritDocumentModel::flowFirstPages(std::uint64_t pageCount) {
    if (flowed_) return triggerTextFlow();
    firstPagesOnly_ = pageCount;
    triggerTextFlow();
    firstPagesOnly_ = 0;
}

void TQKavritDocumentModel::completeFlow() {
    if (partialFlowEnd_ != kNotFound) triggerTextFlow();
}

void TQKavritDocumentModel::reflowIfNeeded() {
    if (textModel_ && (textModel_->hasDemage() || partialFlowEnd_ != kNotFound)) triggerTextFlow();
}

// ---- The flow

void TQKavritDocumentModel::flowTextAndUpdateXrefs() {
    if (!textModel_) return;  // nothing to lay out before the text comes
    // Flows asked for while this one runs (an edited header told of its new height) are this one.
    ++hooterNestingGuard_;
    TQHooterAdaptor* hooter = editor_->hooterAdaptor();
    const bool hooterReflow = hooter && hooter->textChangeCount() != lastHooterChangeCount_ && hooterNestingGuard_ == 1;
    lastHooterChangeCount_ = hooter ? hooter->textChangeCount() : 0;
    flowText(false);
    if (hooterReflow && hooter == editor_->hooterAdaptor()) {
        const TQDocumentPart& part = *hooter->documentPart();
        const Ref<TQPlannedPage> plan =
            part.pageIndex() < plannedPages().size() ? plannedPages()[std::size_t(part.pageIndex())] : nullptr;
        TQNewPageModel* page = plan ? plan->pageModel().get() : nullptr;
        if (page) {
            TQAutotitleMap& autotitles = flow_->documentAutotitleMap();
            const TQHooterGenerationContext context{this, &flow_->flowOwner(), lastFlowPageCount_, &autotitles,
                                                    &autotitles};
            const Ref<TQHooterColumn> column =
                part.type() == kDP_Header ? page->generateHeader(context) : page->generateFooter(context);
            // Whole points; the nested flow does not come back here.
            if (column && hooter->setAutoHooterHeight(std::ceil(float(column->unadjustedHeight())))) flowText(true);
        }
    }
    --hooterNestingGuard_;
}

void TQKavritDocumentModel::flowText(bool nested) {
    TQOperationProgressNotifier* progress = owner_ ? owner_->textFlowProgressNotifierForDocumentModel(*this) : nullptr;
    const std::uint64_t oldPageCount = lastFlowPageCount_;
    if (TQCurrentEditor* current = editor_->currentEditor()) current->renderingWillBegin();
    // The flow is one operation of the notifier, its layout runs the phases.
    if (progress) progress->operationDidStart(ControllerTr::tr("Document rendering"));
    TQDocumentFlow::Options options{
        .progress = progress,
        .keepShaping = keptShapingBytes_ > 0,
        .keptShapingBytes = keptShapingBytes_,
        .editableHooter = editor_->getOverridingHooter(),
        .willFlow =
            [this] {
                if (owner_) owner_->documentModelWillFlowText(*this);
            },
        .didFlow =
            [this] {
                if (owner_) owner_->documentModelDidFlowText(*this);
            },
    };
    if (nested) options.mostFlows = 1;
    // The caret's paragraph keeps its lines' inputs; before the editor has a selection (an open
    // completes its flow before it selects the saved one), the selection the open will make.
    const Ref<const TQDocumentTextRange> selection = currentDocumentTextRange();
    if (const TQDocumentTextRange* caret = selection ? selection.get() : initialSelection_.get())
        options.keepLineInputsAt = caret->rootOffset();
    // The first flow of an open, and that of a style set's switch, lays out the first pages. Its
    // cycle settles the references among them: a line it keeps is taken whole by the flow that
    // completes it, which lays out again only the references of targets it finds new.
    const bool firstPagesOnly = firstPagesOnly_ > 0 && !nested;
    if (firstPagesOnly) options.mostPages = firstPagesOnly_;
    const bool partial = partialFlowEnd_ != kNotFound;
    // A style-set switch that lays out only some paragraphs again takes the rest of the last plan,
    // and so does the flow that completes its first pages over the plan they replaced. Where pages
    // are laid out again for other causes, or other damage came, the damage stands for it.
    const bool otherPagesAgain = options.editableHooter.text || textModel_->getFloatingElementOverride() ||
                                 hooterPageOfLastFlow_ != kNotFound || overridePagesOfLastFlow_[0] != kNotFound ||
                                 overridePagesOfLastFlow_[1] != kNotFound;
    const bool restyles = flowed_ && !otherPagesAgain;
    std::optional<std::vector<Range>> restyled;
    const bool overReplaced = restyles && partial && restyledRest_ && !textModel_->hasDemage() && !firstPagesOnly;
    if (overReplaced)
        restyled = std::move(restyledRest_);
    else if (restyles && !partial)
        restyled = textModel_->takeRestyledParagraphs();
    restyledRest_.reset();
    const bool damaged = textModel_->hasDemage();
    TQTextModelDemage demage = textModel_->getDemageAndClear();
    // The page laid out from the edited header or footer's copy, and the one the last flow laid out
    // from a copy, are laid out again (a cosmetic damage lays out every page), and so is the text a
    // partial flow did not reach.
    const std::uint64_t hooterPage = options.editableHooter.text ? options.editableHooter.pageIndex : kNotFound;
    const Range rest = partial ? Range{partialFlowEnd_, partialFlowTextLength_ - partialFlowEnd_} : Range{kNotFound, 0};
    // The pages a dragged floating element is shown on (named by its index in the document) and
    // taken from are copies made for the flow, as are those of the flow before.
    std::uint64_t overrideIndex = 0;
    std::uint64_t overrideRangeStart = 0;
    const Ref<const TQFloatingElement> floater =
        textModel_->getOverridingFloatingElementOverridenIndexInPageRangeOverridenPageRangeStart(&overrideIndex,
                                                                                                 &overrideRangeStart);
    const std::array<std::uint64_t, 2> overridePages =
        floater ? std::array{floater->indexInPageRange(),
                             pageOfPageRange(plannedPages(), overrideRangeStart, overrideIndex)}
                : std::array{kNotFound, kNotFound};
    if (flowed_ && !(damaged && demage.cosmetic))
        demage = withPagesLaidOutAgain(damaged ? &demage : nullptr, plannedPages(),
                                       {hooterPage, hooterPageOfLastFlow_, overridePages[0], overridePages[1],
                                        overridePagesOfLastFlow_[0], overridePagesOfLastFlow_[1]},
                                       rest);
    hooterPageOfLastFlow_ = hooterPage;
    overridePagesOfLastFlow_ = overridePages;
    // The plan is the flow's, which holds the last one while it reuses it (the views hold what they
    // draw). Only the plan a flow of the first pages replaces stays, until the flow that completes
    // it.
    TQPlannedPages replacing;
    if (firstPagesOnly && !partial) replacing = flow_->plannedPages();
    if (!overReplaced) replacedPages_.clear();
    if (restyled)
        flow_->flowAfterRestyle(*restyled, options, overReplaced ? &replacedPages_ : nullptr);
    else if (flowed_ && !(partial && damaged && demage.cosmetic))
        flow_->flowAfterDemage(demage, options);
    else
        flow_->flowUntilSettled(options);
    flowed_ = true;
    partialFlowEnd_ = kNotFound;
    if (firstPagesOnly && flow_->plannedPages().size() >= firstPagesOnly_) {
        const TQPlannedPage& last = *flow_->plannedPages().back();
        const std::uint64_t end = last.logicalOffset() + last.logicalLength();
        if (end < textModel_->text().length()) {
            partialFlowEnd_ = end;
            partialFlowTextLength_ = textModel_->text().length();
        }
    }
    floaters_->textFlowed();
    // The whole plan a partial flow replaces is let go with the completion, not while the first
    // pages wait for it.
    if (partialFlowEnd_ == kNotFound) {
        replacedPages_.clear();
    } else if (!partial) {
        replacedPages_ = std::move(replacing);
        if (restyled) restyledRest_ = std::move(restyled);
    }
    lastFlowPageCount_ = plannedPages().size();
    if (pagePlanListener_)
        pagePlanListener_->pagePlansChanged(
            plannedPages(), {.firstChangedIndex = flow_->firstPageChanged(), .pageCount = lastFlowPageCount_});
    // A partial flow's citations are not the document's, nor compared with them.
    const Ref<TQCitationMap>& citations = flow_->citationMap();
    if (citations && citationMap_ && !partial && partialFlowEnd_ == kNotFound &&
        !citations->hasSameCitationsAsOtherMap(citationMap_.get()))
        citationsChanged_ = true;
    citationMap_ = citations;
    const Ref<TQStoryPointMap>& storyPoints = flow_->storyPointMap();
    // The first flow of an opened text changes no map but shows its story points all the same.
    const auto count = [](const Ref<TQStoryPointMap>& map) { return map ? map->records().size() : 0; };
    const bool storyPointsChanged = storyPoints && storyPointsMap_
                                        ? !storyPoints->hasSameStoryPointsAsMap(storyPointsMap_.get())
                                        : count(storyPoints) != count(storyPointsMap_);
    storyPointsMap_ = storyPoints;
    if (TQCurrentEditor* current = editor_->currentEditor()) current->renderingFinished();
    if (progress) progress->operationDidFinish();
    if (lastFlowPageCount_ != oldPageCount) report(TQDocumentModelChangePageCount);
    if (storyPointsChanged) report(TQDocumentModelChangeStoryPoints);
}

// ---- Undo and redo bracket themselves

void TQKavritDocumentModel::undoRedoStarted(const void* sender) {
    if (sender != undoManager_->undoManager()) return;
    disableTriggers();
    if (owner_) owner_->resetMarkedTextForDocumentModel(*this);
}

void TQKavritDocumentModel::undoRedoEnded(const void* sender) {
    if (sender == undoManager_->undoManager()) enableTriggers();
}

void TQKavritDocumentModel::snapshotEditingState(UndoManager* undoManager) {
    editor_->takeSnapshot(undoManager);
    if (owner_) owner_->snapshotEditingStateForDocumentModel(undoManager, *this);
}

// ---- Styles, text languages and the story

void TQKavritDocumentModel::stylesChangedRendering() {
    if (!textModel_) return;
    // One flow for both.
    const TQTriggersDisabled triggers(*this);
    textModel_->stylesChangedRendering();
    editor_->stylesChangedRendering();
}

void TQKavritDocumentModel::styleModified(const Notification& notification) {
    const TQStyleModification modification = TQStyleModificationOfNotification(notification.userInfo.get());
    const Ref<TQStyleSet> set = textModel_ ? textModel_->styleSet() : nullptr;
    if (modification.style && set && set->containsStyle(*modification.style)) {
        // Undoing it modifies the style back, which registers the redo.
        UndoManager* undo = undoManager_->undoManager();
        if (!undo->isUndoing() && !undo->isRedoing()) undo = undoManager_->willChange();
        undo->registerUndoWithTarget(this, [style = modification.style, before = modification.before] {
            TQModifyStyle(nullptr, *style, [&] { return style->applyStyle(*before); });
        });
        undo->setActionName(ControllerTr::tr("Change Style"));
    }
    stylesChangedRendering();
}

void TQKavritDocumentModel::storyObjectChanged(const Notification& notification) {
    const auto* change = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(notification.userInfo.get());
    if (!textModel_) return;
    const Ref<const TQStory>& story = textModel_->story();
    if (!change || !story || change->soupKey() != story->soupKey()) return;
    const bool expand = story->expandStoryPointsInline();
    if (expand == lastExpandStoryPointsInline_) return;
    lastExpandStoryPointsInline_ = expand;
    textModel_->flowAllText(true);
}

// ---- Text model controller

void TQKavritDocumentModel::noteStreamContainerChanged() { report(TQDocumentModelChangeNoteStreams); }

void TQKavritDocumentModel::numberingSchemeChanged() { report(TQDocumentModelChangeNumberingScheme); }

void TQKavritDocumentModel::styleSetChanged() {
    if (TQCurrentEditor* current = editor_->currentEditor()) current->triggerStatusAdjust();
    report(TQDocumentModelChangeStyleSet);
}

void TQKavritDocumentModel::documentIndexesChanged() { report(TQDocumentModelChangeDocumentIndexes); }

// ---- Cross-reference map owner

const TQAutotitleSetup* TQKavritDocumentModel::autotitleSetup() const { return textModel_->autotitleSetup().get(); }

const TQAutotitleMap* TQKavritDocumentModel::autotitleMap() const { return &flow_->documentAutotitleMap(); }

QString TQKavritDocumentModel::pageNumberStringForOffset(std::uint64_t offset) const {
    return flow_->pageNumberStringForOffset(offset);
}

// ---- Text variables

QDateTime TQKavritDocumentModel::creationDate() const {
    auto* self = const_cast<TQKavritDocumentModel*>(this);
    return owner_ ? owner_->documentCreationDateForDocumentModel(*self) : QDateTime();
}

QDateTime TQKavritDocumentModel::openingDate() const {
    auto* self = const_cast<TQKavritDocumentModel*>(this);
    return owner_ ? owner_->documentOpeningDateForDocumentModel(*self) : QDateTime();
}

QString TQKavritDocumentModel::getVariableStringWithIndex(std::uint64_t index) const {
    return documentInfo_->variableWithIndex(std::size_t(index));
}

std::uint64_t TQKavritDocumentModel::changeCount() const { return documentInfo_->changeCount(); }

// ---- Settings

void TQKavritDocumentModel::setViewSettings(const TQDocumentViewSettings& settings) {
    const TQDocumentViewSettings old = std::exchange(viewSettings_, settings);
    const TQDocumentViewSettings& now = viewSettings_;
    if (now.nominalZoomPercent != old.nominalZoomPercent) report(TQDocumentModelChangeZoom);
    if (now.annotationsPaneVisible != old.annotationsPaneVisible) report(TQDocumentModelChangeAnnotationsPane);
    if (now.compactViewMode != old.compactViewMode) report(TQDocumentModelChangeCompactView);
    if (now.documentViewOptions != old.documentViewOptions) report(TQDocumentModelChangeDocumentViewOptions);
    if (now.normalWindowViewOptions != old.normalWindowViewOptions ||
        now.fullscreenWindowViewOptions != old.fullscreenWindowViewOptions)
        report(TQDocumentModelChangeWindowViewOptions);
    if (now.spreadMode != old.spreadMode) report(TQDocumentModelChangeSpreadMode);
}

void TQKavritDocumentModel::setNominalZoomValue(double zoom) {
    if (zoom == viewSettings_.nominalZoomPercent) return;
    viewSettings_.nominalZoomPercent = zoom;
    report(TQDocumentModelChangeZoom);
}

void TQKavritDocumentModel::setAnnotationsPaneVisible(bool visible) {
    if (visible == viewSettings_.annotationsPaneVisible) return;
    viewSettings_.annotationsPaneVisible = visible;
    report(TQDocumentModelChangeAnnotationsPane);
}

void TQKavritDocumentModel::setCompactViewMode(bool compact) {
    viewSettings_.compactViewMode = compact;
    report(TQDocumentModelChangeCompactView);
}

void TQKavritDocumentModel::setDocumentViewOptions(std::uint32_t options) {
    if (options == viewSettings_.documentViewOptions) return;
    viewSettings_.documentViewOptions = options;
    report(TQDocumentModelChangeDocumentViewOptions);
}

void TQKavritDocumentModel::setWindowViewOptions(std::uint32_t options, TQWindowKind kind) {
    std::uint32_t& set = viewSettings_.windowViewOptions(kind);
    if (options == set) return;
    set = options;
    report(TQDocumentModelChangeWindowViewOptions);
}

void TQKavritDocumentModel::setSpreadMode(const TQSpreadMode* mode) {
    viewSettings_.spreadMode = mode;
    report(TQDocumentModelChangeSpreadMode);
}

void TQKavritDocumentModel::setDocumentInfo(Ref<TQKavritDocumentInfo> info) {
    const Ref<TQKavritDocumentInfo> old = documentInfo_;
    const std::weak_ptr<TQKavritDocumentModel*> life = life_;
    undoManager_->willChange()->registerUndoWithTarget(this, [life, old] {
        if (const auto self = life.lock()) (*self)->setDocumentInfo(old);
    });
    documentInfo_ = std::move(info);
    textModel_->reflowAllText();
    report(TQDocumentModelChangeDocumentInfo);
}

void TQKavritDocumentModel::setDocumentSetup(Ref<TQKavritDocumentSetup> setup) {
    const Ref<TQKavritDocumentSetup> old = documentSetup_;
    const std::weak_ptr<TQKavritDocumentModel*> life = life_;
    undoManager_->willChange()->registerUndoWithTarget(this, [life, old] {
        if (const auto self = life.lock()) (*self)->setDocumentSetup(old);
    });
    documentSetup_ = std::move(setup);
    pageMap_->setPaperSize(documentSetup_->paperSize(),
                           documentSetup_->bindingDirection() && documentSetup_->bindingDirection()->isRTL());
    textModel_->flowAllText(false);
    report(TQDocumentModelChangeDocumentSetup);
}

}  // namespace kavrit
