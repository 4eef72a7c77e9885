// What the document model answers the multipart editor and the text-box adapters: its own objects,
// the few things it computes, and the rest passed on to its document.

#include "controller/TQKavritDocumentModel.h"

#include "controller/TQDocumentTrackChanges.h"

#include "render/TQRenderedPageContainer.h"

#include "layout/TQNewPageModel.h"

#include "strikes/TQStrikeContainer.h"

#include "model/content/TQAuthorColor.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQNote.h"
#include "model/content/TQTextBox.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/strings/TQEditGlobalDelegate.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/strings/TQTrackChangesLocations.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/vocabulary/TQCharacterEnums.h"

#include "spelling/TQSpellChecker.h"

#include "base/archive/TQColorValue.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

// Serves editor callbacks, render callbacks and text-box edits from one set of model members.
// Editor callbacks read the text model, page map or document setup directly, or go to owner_,
// which may be null: a command then does nothing and a question gets a null, false or empty
// answer, except that the spell checker and hyperlink colour fall back to shared ones. Render
// callbacks keep drawing_ as a moving position, announced as part, container, table, cell and the
// cell's own container, and annotationLevelsForObject reads it, so it is only right when they come
// in that order. Text-box edits find their box through inlineAtLocation, register their own
// inverse, change the text, tell the registered clients and then trigger the text flow.
std::uint64_t TQKavritDocumentModel::pageCountForMultipartEditor(TQMultipartEditor&) { return pageMap_->pageCount(); }

void TQKavritDocumentModel::willPerformEditForMultipartEditor(TQMultipartEditor&) {
    trackChanges_->ensureCorrectTrackChangesMode();
}

TQTrackChangesInfoProvider* TQKavritDocumentModel::trackChangesInfoProviderForMultipartEditor(TQMultipartEditor&) {
    return trackChanges_.get();
}

TQAutotitleSetup* TQKavritDocumentModel::autotitleSetupForMultipartEditor(TQMultipartEditor&) {
    return textModel_->autotitleSetup().get();
}

void TQKavritDocumentModel::showWarningAlertForMultipartEditor(const QString& message, const QString& informativeText,
                                                               const QString& button, TQMultipartEditor&) {
    if (owner_) owner_->showWarningAlertForDocumentModel(message, informativeText, button, *this);
}

// The last flow's cross-reference map, as the string model reads it.
const TQXRefMap* TQKavritDocumentModel::xrefMapForMultipartEditor(TQMultipartEditor&) {
    return xrefMap() ? &xrefMap()->modelMap() : nullptr;
}

// Builds a new navigation object on each call and keeps it in xrefNavigation_. The returned
// pointer is borrowed, and the next successful call destroys the object behind it, so a caller
// must ask again instead of storing it.
const TQXRefNavigationMap* TQKavritDocumentModel::xrefNavigationMapForMultipartEditor(TQMultipartEditor&) {
    if (!xrefMap()) return nullptr;
    xrefNavigation_ = std::make_unique<TQXRefMapNavigation>(*xrefMap());
    return xrefNavigation_.get();
}

// The page is the one holding the start of the editor's main-text range, so a selection that runs
// over several pages is judged by its first. An offset with no page gives type 0.
std::int32_t TQKavritDocumentModel::selectedPageTypeForMultipartEditor(TQMultipartEditor& editor) {
    const Ref<TQNewPageModel> page = pageMap_->pageModelForOffset(editor.currentMainDocumentRange().location);
    return page ? page->pageType() : 0;
}

Size TQKavritDocumentModel::paperSizeForMultipartEditor(TQMultipartEditor&) { return documentSetup_->paperSize(); }

TQStyleEnvironment* TQKavritDocumentModel::styleEnvironmentForMultipartEditor(TQMultipartEditor&) {
    return textModel_->styleEnvironment().get();
}

TQNoteStreamContainer* TQKavritDocumentModel::noteStreamContainerForMultipartEditor(TQMultipartEditor&) {
    return textModel_->noteStreamContainer().get();
}

void TQKavritDocumentModel::editorChangedForMultipartEditor(TQMultipartEditor& editor) {
    const Ref<const TQDocumentTextRange> range = editor.currentDocumentTextRange();
    // Entering an annotation makes the annotations pane visible before the editor change is
    // reported, so whoever reacts to the report finds the pane already switched on. Leaving an
    // annotation does not hide the pane here.
    if (range && range->inlineType() == TQInlineLocationType::Annotation) setAnnotationsPaneVisible(true);
    report(TQDocumentModelChangeCurrentEditor);
}

TQRenderedPageContainer* TQKavritDocumentModel::renderedPageContainerForMultipartEditor(TQMultipartEditor&) {
    return owner_ ? owner_->renderedPageContainerForDocumentModel(*this) : nullptr;
}

bool TQKavritDocumentModel::shouldFocusEditorAfterSwitchForMultipartEditor(TQMultipartEditor&) {
    return owner_ && owner_->shouldFocusEditorAfterSwitchForDocumentModel(*this);
}

// Finds the main-text range of the page that a floating element sits on. The element stores no
// page number, only the start of its page range and its index in it, so both must match: an
// element with index 2 in the range starting at 5000 gets the planned page whose model has start
// 5000 and index 2. An unknown element or an unplanned page gives {0, 0}, which callers must read
// as no page.
Range TQKavritDocumentModel::getPageTextRangeForFloatingElementDocumentPartForMultipartEditor(
    const TQDocumentPart& part, TQMultipartEditor&) {
    const Ref<const TQFloatingElement> element =
        textModel_->floatingElementWithIDPageRangeStart(part.uniqueID(), part.pageRangeStart());
    if (!element) return {0, 0};
    for (const Ref<TQPlannedPage>& page : plannedPages()) {
        // A planned page may have no page model yet; such a page is passed over.
        const TQNewPageModel* model = page->pageModel().get();
        if (model && model->pageRangeStart() == part.pageRangeStart() &&
            model->indexInPageRange() == element->indexInPageRange())
            return {page->logicalOffset(), page->logicalLength()};
    }
    return {0, 0};
}

Ref<TQRenderedPage> TQKavritDocumentModel::pageRenderingForFloatingElementIDPageRangeStartForMultipartEditor(
    const QString& elementID, std::uint64_t pageRangeStart, TQMultipartEditor&) {
    const Ref<const TQFloatingElement> element =
        textModel_->floatingElementWithIDPageRangeStart(elementID, pageRangeStart);
    if (!element || !owner_) return nullptr;
    // Matches pages in the same way as the range lookup above, but counts positions, because the
    // owner is asked for a rendering by page index. This relies on plannedPages() being in the
    // same order as the owner's page indexes.
    for (std::size_t i = 0; i < plannedPages().size(); ++i) {
        const TQNewPageModel* model = plannedPages()[i]->pageModel().get();
        if (model && model->pageRangeStart() == pageRangeStart &&
            model->indexInPageRange() == element->indexInPageRange())
            return owner_->pageRenderingForPageIndexForDocumentModel(i, *this);
    }
    return nullptr;
}

Ref<TQRenderedPage> TQKavritDocumentModel::pageRenderingForPageIndexForMultipartEditor(std::uint64_t pageIndex,
                                                                                       TQMultipartEditor&) {
    return owner_ ? owner_->pageRenderingForPageIndexForDocumentModel(pageIndex, *this) : nullptr;
}

void TQKavritDocumentModel::insertImageForMultipartEditor(TQMultipartEditor&) {
    if (owner_) owner_->insertImageForDocumentModel(*this);
}

// Tells whether a header or footer part still has a place on the page it names. The part carries a
// page index, a page range start and a page type, and after a new layout that index may belong to
// another range or type, so each is compared with the current page map before the spread's own
// setting is read. Parts that are neither header nor footer always pass.
bool TQKavritDocumentModel::verifyHooterExistsForDocumentPartForMultipartEditor(const TQDocumentPart& part,
                                                                                TQMultipartEditor&) {
    if (!part.isHooterType()) return true;
    if (pageMap_->pageRangeStartForPageIndex(part.pageIndex()) != part.pageRangeStart()) return false;
    const Ref<TQNewPageModel> page = pageMap_->pageModelForPageIndex(part.pageIndex());
    if (!page || page->pageType() != part.pageType()) return false;
    const Ref<const TQSpreadPartAttributes> spread = page->spreadPartAttributes();
    // Past the check at the top the part is a header or a footer, so anything but kDP_Header is
    // taken as the footer. The setting is a pointer and may be unset; unset counts as absent, the
    // same as an explicit false.
    const TQBool* has = spread ? (part.type() == kDP_Header ? spread->hasHeader() : spread->hasFooter()) : nullptr;
    return has && has->boolValue();
}

// Scrolls to the first page of the given type within the page style around the cursor, not within
// the whole document. The cursor offset is widened to the bounds of its page style, and the page
// range found at the start of that stretch supplies the candidates.
void TQKavritDocumentModel::showFirstPageOfTypeForMultipartEditor(std::int32_t pageType, TQMultipartEditor& editor) {
    const std::uint64_t at = editor.currentMainDocumentRange().location;
    const Range style = textModel_->textWrapper().extendRangeToPageStyleRangeBounderies({at, 1});
    const TQPageRange* range = pageMap_->pageRangeForOffset(style.location);
    if (!range || !owner_) return;
    const TQPageModels& pages = range->pageModels();
    // Only the first three pages of the range are examined. If none of them has the type, nothing
    // scrolls.
    for (std::size_t i = 0; i < pages.size() && i < 3; ++i)
        if (pages[i] && pages[i]->pageType() == pageType) {
            owner_->scrollToPageIndexForDocumentModel(pages[i]->pageIndex(), *this);
            return;
        }
}

bool TQKavritDocumentModel::editingEnabledForMultipartEditor(TQMultipartEditor&) {
    return owner_ && owner_->editingEnabledForDocumentModel(*this);
}

ObjectRef TQKavritDocumentModel::editReferenceForMultipartEditor(const TQReference& reference, TQMultipartEditor&) {
    return owner_ ? owner_->editReferenceForDocumentModel(reference, *this) : nullptr;
}

ObjectRef TQKavritDocumentModel::editCitationForMultipartEditor(const TQExternalCitation& citation,
                                                                TQMultipartEditor&) {
    return owner_ ? owner_->editCitationForDocumentModel(citation, *this) : nullptr;
}

ObjectRef TQKavritDocumentModel::editHyperlinkForMultipartEditor(const TQHyperlink& hyperlink, TQMultipartEditor&) {
    return owner_ ? owner_->editHyperlinkForDocumentModel(hyperlink, *this) : nullptr;
}

void TQKavritDocumentModel::noteInsertedCitationForMultipartEditor(const TQExternalCitation& citation,
                                                                   TQMultipartEditor&) {
    if (owner_) owner_->noteInsertedCitationForDocumentModel(citation, *this);
}

void TQKavritDocumentModel::showLockedStyleSetAlertForMultipartEditor(TQMultipartEditor&) {
    if (owner_) owner_->showLockedStyleSetAlertForDocumentModel(*this);
}

bool TQKavritDocumentModel::editStyleInStyleSetForMultipartEditor(TQStyle& style, TQStyleSet& styleSet,
                                                                  TQMultipartEditor&) {
    return owner_ && owner_->editStyleInStyleSetForDocumentModel(style, styleSet, *this);
}

TQAnnotationBubbleContainer* TQKavritDocumentModel::bubbleContainerForMultipartEditor(TQMultipartEditor&) {
    return owner_ ? owner_->bubbleContainerForDocumentModel(*this) : nullptr;
}

// The owner refreshes first, then the current editor adjusts its status, and the status change is
// reported last, so that listeners see the result of both. The last two steps also run without an
// owner.
void TQKavritDocumentModel::refreshAnnotationsForMultipartEditor(TQMultipartEditor& editor) {
    if (owner_) owner_->refreshAnnotationsForDocumentModel(*this);
    if (TQCurrentEditor* current = editor.currentEditor()) current->triggerStatusAdjust();
    report(TQDocumentModelChangeEditorStatus);
}

TQSpellChecker* TQKavritDocumentModel::spellCheckerForMultipartEditor(TQMultipartEditor&) {
    TQSpellChecker* own = owner_ ? owner_->spellCheckerForDocumentModel(*this) : nullptr;
    // The owner's checker takes precedence; the shared one serves both when there is no owner and
    // when the owner has none of its own.
    return own ? own : TQSpellChecker::sharedChecker();
}

const TQXReferenceResolver* TQKavritDocumentModel::referenceResolverForMultipartEditor(TQMultipartEditor&) {
    return xrefMap().get();
}

void TQKavritDocumentModel::selectionChangedForMultipartEditor(TQMultipartEditor&) {
    if (owner_) owner_->selectionChangedForDocumentModel(*this);
}

// Reads the selection from the editor that responds to events, which need not be the one
// currentEditor() gives. With no editor, no selection or an empty string the owner is not asked.
void TQKavritDocumentModel::lookupSelectedWordInDictionaryForMultipartEditor(TQMultipartEditor& editor) {
    TQTextEditor* current = editor.currentEventResponderEditor();
    const Ref<AttributedString> selected = current ? current->getSelectionAsAttributedString() : nullptr;
    const QString word = selected ? selected->string() : QString();
    if (!word.isEmpty() && owner_) owner_->lookupWordInDictionaryForDocumentModel(word, *this);
}

const TQStrikeContainerProvider*
TQKavritDocumentModel::containerProviderForDocumentTextRange(const TQDocumentTextRange& range) {
    return owner_ ? owner_->containerProviderForDocumentTextRange(range) : nullptr;
}

void TQKavritDocumentModel::editGraphicElementAtLocationForMultipartEditor(const TQDocumentTextRange& location,
                                                                           TQMultipartEditor&) {
    if (owner_) owner_->editGraphicElementAtLocationForDocumentModel(location, *this);
}

// Works out the largest room for an object placed at the cursor: the width comes from the text
// container there, the height from the page's content area. A missing container or page leaves
// that side at 0, so a caller must be ready for a zero width or height.
Size TQKavritDocumentModel::limitingSizeForInlineObjectForMultipartEditor(TQMultipartEditor& editor) {
    const Ref<const TQDocumentTextRange> current = editor.currentDocumentTextRange();
    if (!current || !owner_) return {};
    // If the cursor is already inside an inline object, measuring starts from the location around
    // that object, so the limit is that of the surrounding text.
    const Ref<const TQDocumentTextRange> at = current->locationBySteppingOutOfInline();
    const TQStrikeContainerProvider* provider = owner_->containerProviderForDocumentTextRange(*at);
    const TQStrikeContainer* container = provider ? provider->strikeContainerProviderGetContainerForOffset(0) : nullptr;
    const double width = container ? container->getBounds().width : 0;
    TQRenderedPageContainer* pages = owner_->renderedPageContainerForDocumentModel(*this);
    const Ref<TQRenderedPage> page = pages ? pages->renderedPageAtDocumentLocation(*at) : nullptr;
    double height = page ? page->contentBounds().size.height : 0;
    const TQDocumentPart* part = at->documentPart().get();
    // Headers, footers and notes may take only a part of the page height. With a content height of
    // 600, an object is limited to 200 in a header or footer and to 300 in a note, while the main
    // text allows the full 600.
    if (part && part->isHooterType()) height /= 3;
    if (part && part->type() == kDP_Note) height /= 2;
    return {width, height};
}

void TQKavritDocumentModel::editSelectedBookmarkForMultipartEditor(TQMultipartEditor&) {
    if (owner_) owner_->editSelectedBookmarkForDocumentModel(*this);
}

void TQKavritDocumentModel::editSelectedAutotitleForMultipartEditor(TQMultipartEditor&) {
    if (owner_) owner_->editSelectedAutotitleForDocumentModel(*this);
}

void TQKavritDocumentModel::editSelectedStoryPointForMultipartEditor(TQMultipartEditor&) {
    if (owner_) owner_->editSelectedStoryPointForDocumentModel(*this);
}

bool TQKavritDocumentModel::expandStoryPointsInlineForMultipartEditor(TQMultipartEditor&) {
    return textModel_->story() && textModel_->story()->expandStoryPointsInline();
}

// ---- Drawing

void TQKavritDocumentModel::drawBackgroundForObject(const Object* object, TQGraphicsContext* context,
                                                    std::uint32_t options) {
    // The editor takes the object by reference, so a null object has to be stopped here. The next
    // two methods keep the same guard.
    if (object) editor_->drawBackgroundForObject(*object, context, options);
}

void TQKavritDocumentModel::drawForegroundForObject(const Object* object, TQGraphicsContext* context,
                                                    std::uint32_t options) {
    if (object) editor_->drawForegroundForObject(*object, context, options);
}

void TQKavritDocumentModel::addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object* object,
                                                         Point translation) {
    if (object) editor_->addViewFeatureZonesForObject(zones, *object, translation);
}

bool TQKavritDocumentModel::getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const {
    return trackChanges_->getChangesAuthorColorForID(color, authorID);
}

std::optional<TQRGBColor> TQKavritDocumentModel::getHyperlinkColor() const {
    // The owner's callback takes a non-const model, so the cast is needed to call it from this
    // const method. When there is an owner its answer stands as given; the global delegate is
    // asked only without one.
    auto* self = const_cast<TQKavritDocumentModel*>(this);
    if (owner_) return owner_->hyperlinkColorForDocumentModel(*self);
    return TQEditGlobalDelegateManager::hyperlinkColor();
}

// Ignores the object passed in and answers for the position held in drawing_, so it is only
// meaningful between the render callbacks below. Text is taken from the main column or from a
// note; for other parts, or with no part set, the list is empty.
std::vector<Range> TQKavritDocumentModel::annotationLevelsForObject(const Object*) const {
    const TQDocumentPart* part = drawing_.part.get();
    Ref<const AttributedString> text;
    if (part && part->type() == kDP_MainColumn)
        text = Ref<const AttributedString>(&textModel_->text());
    else if (part && part->type() == kDP_Note && part->note())
        text = part->note()->text();
    if (!text) return {};
    const std::uint64_t start = drawing_.containerRange.location;
    // Inside a table the location names the table's place in the text, the cell's index and the
    // offset within the cell; elsewhere it is just the container's start. With a container at 500,
    // a table offset of 100 and a cell range of {4, 20}, the cell is looked up in the table at
    // 600, and levels are collected over 20 characters from offset 4 of the cell's own text.
    const TQTextLocation location =
        drawing_.inTable ? TQTextLocationMakeTableCell(start + drawing_.tableOffset, drawing_.tableCellIndex,
                                                       drawing_.tableCellRange.location)
                         : TQTextLocationMakePlain(start);
    const std::uint64_t length = drawing_.inTable ? drawing_.tableCellRange.length : drawing_.containerRange.length;
    const Ref<const AttributedString> at = attributedStringAtTextLocation(text, location);
    if (!at) return {};
    return collectAnnotationLevelInRange(*at, {TQTextLocationGetFineOffset(location), length});
}

// White when the background is switched off, and a default-constructed colour when it is on but no
// colour is set. The alpha of a set colour is dropped.
TQRGBColor TQKavritDocumentModel::screenBackgroundColor() const {
    if (!documentSetup_->backgroundColorOn()) return {1, 1, 1};
    const Ref<const TQColorValue> color = documentSetup_->backgroundColor();
    if (!color) return {};
    const TQRGBAColor c = color->rgba();
    return {c.Red, c.Green, c.Blue};
}

// Must come first for each part: it clears the whole drawing state, so no container range or table
// position from the former part leaks into this one.
void TQKavritDocumentModel::willRenderDocumentPart(const TQDocumentPart* part) {
    drawing_ = {};
    drawing_.part = Ref<const TQDocumentPart>(part);
}

// Has two meanings, depending on whether a table is being drawn. Inside one, the container is a
// cell's, so only the cell range is recorded and the outer container's range and correction stay
// as they are for use after the table. The correction passed for a cell is ignored.
void TQKavritDocumentModel::willRenderContainerWithRange(Range range, std::int64_t containerOffsetCorrection) {
    if (drawing_.inTable) {
        drawing_.tableCellRange = range;
        return;
    }
    drawing_.containerRange = range;
    drawing_.containerOffsetCorrection = containerOffsetCorrection;
}

// The stored offset is relative to the outer container, so that container must have been announced
// before. Subtracting the correction, an offset of 120 with a correction of 20 becomes 100. The
// sum is done in signed numbers because the correction can be negative: 10 with -5 becomes 15.
void TQKavritDocumentModel::willRenderTableAtOffset(std::uint64_t offset) {
    drawing_.tableOffset = std::uint64_t(std::int64_t(offset) - drawing_.containerOffsetCorrection);
    drawing_.inTable = true;
    drawing_.tableCellIndex = 0;
    drawing_.tableCellRange = {0, 0};
}

// Ends table mode but keeps the container's range and correction, so text drawn after the table in
// the same container is still located properly.
void TQKavritDocumentModel::didRenderTable() {
    drawing_.inTable = false;
    drawing_.tableOffset = 0;
    drawing_.tableCellIndex = 0;
    drawing_.tableCellRange = {0, 0};
}

// Clears the range of the cell before it. Until the new cell's container is announced its length
// is 0, so a query in between does not reuse the neighbour's range.
void TQKavritDocumentModel::willRenderTableCellOfIndex(std::uint64_t index) {
    drawing_.tableCellIndex = index;
    drawing_.tableCellRange = {0, 0};
}

// ---- Document editor (the text-box adapters)

void TQKavritDocumentModel::replaceTextInRangeWithAttributedString(const TQDocumentTextRange& range,
                                                                   const AttributedString& text) {
    // Only text inside a text box can be replaced through this path; any other location is refused
    // with an exception before anything changes.
    if (range.inlineType() != TQInlineLocationType::TextBox)
        throw Exception(QStringLiteral("NSInternalInconsistencyException"), QStringLiteral("unsupported location"));
    // With no box at the location the call ends quietly: no undo step is registered and no client
    // is told.
    const Ref<const TQTextBox> box = refCast<const TQTextBox>(inlineAtLocation(range));
    if (!box) return;
    const Range fine = range.fineRange();
    const Ref<AttributedString> boxText = box->mutableTextString();
    // The old text must be copied out before the replacement below, since it is what undo puts
    // back. The inverse range starts at the same place but has the new text's length: replacing 3
    // characters at 5 with 7 gives an inverse range of {5, 7}.
    const Ref<const AttributedString> old = boxText->attributedSubstringFromRange(fine);
    const Ref<const TQDocumentTextRange> inverse =
        range.documentTextRangeBySettingFineRange({fine.location, std::uint64_t(text.length())});
    // The undo step holds only a weak handle to the model, so it neither keeps the model alive nor
    // reaches it once it is gone. Undoing calls this same method, which registers the opposite
    // step in turn, and that makes redo work.
    const std::weak_ptr<TQKavritDocumentModel*> life = life_;
    undoManager_->willChange()->registerUndoWithTarget(this, [life, inverse, old] {
        if (const auto self = life.lock()) (*self)->replaceTextInRangeWithAttributedString(*inverse, *old);
    });
    boxText->replaceCharactersInRangeWithAttributedString(fine, text);
    // The delta is signed because a replacement may shorten the text: 7 characters in place of 3
    // give 4, and the reverse gives -4. Clients are told after the text has changed but receive
    // the range as it was before. The loop walks a copy of the list, so a client may register or
    // resign during its call without upsetting the iteration.
    const std::int64_t delta = std::int64_t(text.length()) - std::int64_t(fine.length);
    for (TQDocumentEditorClient* client : std::vector<TQDocumentEditorClient*>(documentEditorClients_))
        client->documentEditorChangedInRangeDelta(*this, range, delta);
    // The text box's paragraph lays out again; a floating box is laid out with its page.
    if (range.documentPart() && range.documentPart()->isMainColumn()) {
        const std::uint64_t root = range.rootOffset();
        textModel_->refreshRenderingInRange({root, root + 1, 0, false});
    }
    triggerTextFlow();
}

// Gives the object at a location, or null when the location has no document part, the floating
// element is unknown or the part has no text.
ObjectRef TQKavritDocumentModel::inlineAtLocation(const TQDocumentTextRange& location) const {
    const TQDocumentPart* part = location.documentPart().get();
    if (!part) return nullptr;
    // A floating box is no inline of a text: its element, found by the part, holds it.
    if (part->type() == kDP_FloatingElement && location.inlineType() == TQInlineLocationType::TextBox) {
        const Ref<const TQFloatingElement> element =
            floaters_->floatingElementWithIdentification(part->uniqueID(), part->pageRangeStart());
        return element ? ObjectRef(element->graphicObject()) : nullptr;
    }
    // Everything else is looked up in the text of its part, including locations in a floating
    // element that are not of the text-box kind.
    const Ref<const AttributedString> text = editor_->stringForDocumentPart(*part);
    return text ? inlineAtTextLocation(*text, location.location()) : nullptr;
}

// Clients are kept as bare pointers and not owned, so each must resign before it is destroyed.
// Duplicates are not filtered: a client registered twice is told twice about each edit.
void TQKavritDocumentModel::registerDocumentEditorClient(TQDocumentEditorClient* client) {
    documentEditorClients_.push_back(client);
}

void TQKavritDocumentModel::resignDocumentEditorClient(TQDocumentEditorClient* client) {
    // Removes every entry for the client, so one call is enough even after a double registration,
    // and resigning an unknown client does nothing.
    std::erase(documentEditorClients_, client);
}

}  // namespace kavrit
