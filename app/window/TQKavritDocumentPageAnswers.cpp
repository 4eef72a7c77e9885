// The document's answers to its page views (annotation locations, the header or footer being
// edited, the ghost-inline picker, the comment being edited), the focus of its view and what it
// forwards to its model.

#include "app/pagesetup/TQHooterEditingOverlayImp.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentInplaceEditors.h"
#include "app/window/TQKavritDocument.h"

#include "app/index/TQIndexRecordView.h"
#include "app/story/TQStoryPointEditController.h"

#include "app/index/TQBibliographyPalette.h"
#include "app/window/TQDocumentBibliographyClient.h"

#include "app/views/TQPageView.h"
#include "app/views/TQTextDocumentView.h"

#include "controller/TQDocumentIndexRecords.h"
#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTextModel.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "strikes/TQRenderedColumn.h"

#include <QWidget>

namespace kavrit {

namespace {

constexpr std::int32_t kFeatureTrackChangesAcceptReject = 22;
constexpr std::int32_t kScrollWhenHidden = 1;

// Adapts the model's track changes to the interface the page views ask. It holds a plain
// reference, so the model must outlive it.
class ModelRevisionMarks final : public TQRevisionMarksInfoProvider {
public:
    explicit ModelRevisionMarks(TQKavritDocumentModel& model) : model_(model) {}
    TQRevisionMarkRanges revisionMarksRangesForDocumentTextRange(const TQDocumentTextRange& range) const override {
        return model_.trackChanges().revisionMarksRangesForDocumentTextRange(range);
    }

private:
    TQKavritDocumentModel& model_;
};

// A record's name without the end of its text.
QString plainName(const AttributedString* name) {
    // A missing name gives an empty string. At most one end-of-text character is taken off, and
    // only at the very end, so the picker doesn't show it.
    if (!name) return {};
    QString text = name->string();
    if (text.endsWith(QChar(TQEndOfTextCharacter))) text.chop(1);
    return text;
}

}  // namespace

// ---- Annotation locations

Ref<const TQAnnotationLocation> TQKavritDocument::currentAnnotationLocation() {
    const Ref<const TQDocumentTextRange> current = model_->currentDocumentTextRange();
    // Without a view or a current range there is nothing to match, and both are dereferenced
    // below.
    if (!view_ || !current) return nullptr;
    const std::uint64_t pageIndex = view_->pageIndexAtDocumentLocation(*current);
    // The index is checked before use because the view may answer with one that has no page view.
    if (pageIndex >= view_->pageViews().size()) return nullptr;
    // Only the page holding the current range is searched. A location counts when its range equals
    // the current one exactly; one that merely overlaps it doesn't, and locations without a range
    // are passed over.
    for (const Ref<const TQAnnotationLocation>& location :
         view_->pageViews()[std::size_t(pageIndex)]->annotationLocations())
        if (location->documentTextRange() && location->documentTextRange()->isEqualToDocumentTextRange(current.get()))
            return location;
    return nullptr;
}

std::vector<Ref<const TQAnnotationLocation>>
TQKavritDocument::collectAnnotationLocationsForDocumentTextRange(const TQDocumentTextRange& range) {
    return model_->trackChanges().collectAnnotationLocationsForDocumentTextRange(range);
}

void TQKavritDocument::selectAnnotationLocation(const TQAnnotationLocation& location) {
    model_->selectDocumentTextRange(location.documentTextRange().get(), kScrollWhenHidden, true);
}

void TQKavritDocument::acceptAnnotationLocation(const TQAnnotationLocation& location) {
    model_->trackChanges().acceptAnnotationLocation(location);
    // Only revisions are counted in the usage trace; other kinds of annotation are accepted
    // without a count. Rejecting uses the same feature number, so the trace doesn't tell the two
    // apart.
    if (location.locationType() == TQAnnotationLocationRevision)
        TQKavritDocumentManagers::shared().logFeature(kFeatureTrackChangesAcceptReject);
}

void TQKavritDocument::rejectAnnotationLocation(const TQAnnotationLocation& location) {
    model_->trackChanges().rejectAnnotationLocation(location);
    if (location.locationType() == TQAnnotationLocationRevision)
        TQKavritDocumentManagers::shared().logFeature(kFeatureTrackChangesAcceptReject);
}

// ---- The header or footer being edited

void TQKavritDocument::acceptHooter() { model_->acceptHooter(); }

void TQKavritDocument::rejectHooter() { model_->rejectHooter(); }

void TQKavritDocument::setHooterOverrideHeightAutoHeight(double height, bool autoHeight) {
    // The adaptor is null when the editor has no header or footer to offer, and the height is then
    // dropped.
    if (TQHooterAdaptor* hooter = model_->editor().hooterAdaptor())
        hooter->setHooterHeightAutoHeight(height, autoHeight);
}

std::unique_ptr<TQHooterEditingOverlay> TQKavritDocument::makeHooterEditingOverlay(TQPageView& view) {
    return TQMakeHooterEditingOverlay(view);
}

void TQKavritDocument::continueHooterHeightDrag() { model_->continueHooterHeightDrag(); }

const TQAutotitleSetup* TQKavritDocument::hooterAutotitleSetup() { return model_->autotitleSetup(); }

void TQKavritDocument::performHooterCommand(TQCommandId command, const ObjectRef& representedObject) {
    // The represented object travels as the sender, which lets the command read what was chosen. A
    // command that isn't performed answers with a beep.
    if (!commands().performCommandWithSender(command, {.representedObject = representedObject})) TQSystemBeep();
}

TQOverridingAnnotation TQKavritDocument::getOverridingAnnotation() {
    // Copies the editor's answer field by field into the type the page views use, which keeps them
    // independent of the multipart editor.
    const TQMultipartEditor::EditableAnnotation edited = model_->editor().getOverridingAnnotation();
    return {.text = edited.text, .annotationID = edited.annotationID};
}

// ---- The ghost-inline picker

std::vector<TQGhostInlinePickerItem>
TQKavritDocument::ghostInlinePickerItemsForDocumentRange(const TQDocumentTextRange& range) {
    // Items keep the order in which the model gives the locations. An inline that is neither an
    // index mark nor a story point adds no item, so the list can be shorter than the list of
    // locations.
    std::vector<TQGhostInlinePickerItem> items;
    const TQKavritDocumentAccessor& accessor = model_->documentAccessor();
    const Ref<TQSoup>& soup = model_->textModel().soup();
    for (const Ref<const TQDocumentTextRange>& location :
         model_->indexRecords().ghostInlineLocationsForDocumentTextRange(range)) {
        const ObjectRef object = accessor.inlineAtLocation(*location);
        if (const auto* mark = dynamic_cast<const TQIndexMark*>(object.get())) {
            // A mark carries only its record's key, so the name and icon come from the record in
            // the soup. When the soup or the record is missing, the mark still gets an item, with
            // an empty name and a null image beside the default icon name, and can still be
            // picked.
            const Ref<const TQSoupModelObject> found = soup ? soup->modelObjectForKey(mark->recordID()) : nullptr;
            const auto* record = dynamic_cast<const TQIndexRecord*>(found.get());
            items.push_back({location, record ? plainName(record->name().get()) : QString(),
                             TQIndexRecordDefaultIconName, record ? TQIndexRecordIcon(*record) : QImage()});
        } else if (const auto* point = dynamic_cast<const TQStoryPoint*>(object.get())) {
            // A story point holds its own name, so no soup lookup is needed.
            items.push_back({location, point->name(), TQStoryPointDefaultIconName, TQStoryPointIcon(*point)});
        }
    }
    return items;
}

void TQKavritDocument::editIndexMarkAtLocation(const TQDocumentTextRange& range) {
    inplaceEditors().editIndexMarkAtLocation(range);
}

void TQKavritDocument::editStoryPointAtLocation(const TQDocumentTextRange& range) {
    inplaceEditors().editStoryPointAtLocation(range);
}

ObjectRef TQKavritDocument::editHyperlinkForDocumentModel(const TQHyperlink& hyperlink, TQKavritDocumentModel&) {
    return commands().editHyperlink(hyperlink);
}

// ---- Focus

void TQKavritDocument::textViewBecameFirstResponder(TQTextDocumentView& view) {
    // The document becomes the front client before the bibliography palette gets its own client,
    // and both happen even when there is no current editor.
    TQKavritDocumentManagers::shared().registerFrontClient(*this);
    if (TQDocumentBibliographyClient* client = bibliographyClient()) client->palette().registerFrontClient(*client);
    TQCurrentEditor* editor = model_->editor().currentEditor();
    if (!editor) return;
    // The editor starts working even in an inactive window, but it is marked focused only when the
    // view's window is the active one.
    editor->startWorking();
    if (view.window() && view.window()->isActiveWindow()) editor->setIsFocused(true);
}

void TQKavritDocument::textViewResignedFirstResponder(TQTextDocumentView&) {
    // Only the focus mark is taken back; the editor isn't told to stop working.
    if (TQCurrentEditor* editor = model_->editor().currentEditor()) editor->setIsFocused(false);
}

// ---- Forwarding

const TQRevisionMarksInfoProvider* TQKavritDocument::revisionMarksInfoProvider() {
    // Made on the first request and kept by the document, so the returned pointer is borrowed and
    // later calls give the same one. It stays tied to the model held at that first call.
    if (!revisionMarks_) revisionMarks_ = std::make_shared<ModelRevisionMarks>(*model_);
    return revisionMarks_.get();
}

bool TQKavritDocument::documentBindingRTL() {
    const Ref<TQKavritDocumentSetup>& setup = model_->documentSetup();
    const TQParagraphDirection* direction = setup ? setup->bindingDirection() : nullptr;
    // A missing setup or binding direction counts as left to right.
    return direction && direction->isRTL();
}

}  // namespace kavrit
