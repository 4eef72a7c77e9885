// The paragraph editor of the document or of a field as the ruler's and the toolbar's client.

#include "app/views/TQDocumentParagraphUI.h"

#include "app/services/TQView.h"
#include "app/views/TQHooterView.h"
#include "app/views/TQTextDocumentView.h"

#include "controller/TQKavritDocumentModel.h"

#include "editing/TQAttributesTargets.h"
#include "editing/TQListEditorImp.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "strikes/TQStrike.h"
#include "strikes/TQStrikeContainer.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kavrit {

TQDocumentParagraphUI::TQDocumentParagraphUI(TQHooterView& field, GuideTarget guideTarget)
    : field_(&field), guideTarget_(std::move(guideTarget)) {}

// The document model comes first and the field is asked only without one. The editor is looked up
// at each call and not kept, so a change of the current editor is followed at once.
TQAttributesEditor* TQDocumentParagraphUI::currentParagraphEditor() const {
    if (model_) return model_->editor().paragraphEditor();
    return field_ ? field_->paragraphEditor() : nullptr;
}

TQAttributesEditor* TQDocumentParagraphUI::currentListEditor() const {
    if (model_) return model_->editor().currentListEditor();
    return field_ ? field_->listEditor() : nullptr;
}

// A blocker counts as no editor. The methods below get their target here, so while one is current
// the setters do nothing and the getters return null, 0 or nullopt.
TQParagraphAttributesTarget* TQDocumentParagraphUI::editor() const {
    TQAttributesEditor* editor = currentParagraphEditor();
    return editor && !editor->isBlocker() ? editor->paragraphTarget() : nullptr;
}

// The cast gives null for a list editor of another type, which is then treated like a missing one.
TQListEditorImp* TQDocumentParagraphUI::listEditor() const {
    auto* editor = objectCast<TQListEditorImp>(currentListEditor());
    return editor && !editor->isBlocker() ? editor : nullptr;
}

// Hands out this object and not the editor itself, so the caller's later calls come through the
// methods below and look the editor up again. Null means there is no paragraph to edit now.
TQParagraphAttributesUIClient* TQDocumentParagraphUI::getParagraphAttributesEditor() {
    return editor() ? this : nullptr;
}

TQListAttributesUIClient* TQDocumentParagraphUI::getListAttributesEditor() { return listEditor() ? this : nullptr; }

// With a view the guides go over its parent widget, whole; without one the guideTarget_ callback
// decides, if it is set. rect is optional and is left alone when the view has no parent.
QWidget* TQDocumentParagraphUI::getRulerOverlayTargetAndRect(QRectF* rect) {
    if (!view_) return guideTarget_ ? guideTarget_(rect) : nullptr;
    QWidget* viewport = view_->parentWidget();
    if (!viewport) return nullptr;
    if (rect) *rect = QRectF(viewport->rect());
    return viewport;
}

// An effective scale of 1.5 gives 150; without a view the answer is 100.
double TQDocumentParagraphUI::getViewZoomPercent() {
    return view_ ? view_->pagePositioningMap().effectiveScale() * 100 : 100;
}

// Takes the container's bounds through three systems: its own, the view that shows it, and the
// window, from which the target converts them. The result is nullopt if there is no editor or
// container, if no view shows the container, or if the target is not a TQView.
std::optional<Rect> TQDocumentParagraphUI::paragraphContainerRectInView(const QWidget& target) {
    TQParagraphAttributesTarget* paragraphs = editor();
    const TQStrikeContainer* container = paragraphs ? paragraphs->getParagraphContainer() : nullptr;
    const auto* targetView = qobject_cast<const TQView*>(&target);
    if (!container || !targetView) return std::nullopt;
    TQRenderingView* shown = container->getView();
    if (!shown) return std::nullopt;
    const Size bounds = container->getBounds();
    const Rect local = container->transRectToView(MakeRect(0, 0, bounds.width, bounds.height), shown);
    // Window coordinates (y down), then the target's.
    const Rect inWindow = shown->convertRectToView(local, nullptr);
    const Point a = targetView->convertPointFromWindow(inWindow.origin);
    const Point b = targetView->convertPointFromWindow({inWindow.maxX(), inWindow.maxY()});
    // The conversion may turn an axis over and swap the corners, so the origin is taken from the
    // smaller coordinates and the size from the distances. Corners (10, 300) and (110, 50) give
    // origin (10, 50) and size 100 x 250.
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

AttributedString::Attributes TQDocumentParagraphUI::paragraphAttributes() {
    TQParagraphAttributesTarget* paragraphs = editor();
    return paragraphs ? paragraphs->paragraphAttributes() : nullptr;
}

std::uint64_t TQDocumentParagraphUI::getSelectedTab() {
    TQParagraphAttributesTarget* paragraphs = editor();
    return paragraphs ? paragraphs->getSelectedTab() : 0;
}

void TQDocumentParagraphUI::setSelectedTab(std::uint64_t identification) {
    if (TQParagraphAttributesTarget* paragraphs = editor()) paragraphs->setSelectedTab(identification);
}

void TQDocumentParagraphUI::setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) {
    if (TQParagraphAttributesTarget* paragraphs = editor()) paragraphs->setCurrentParagraphAttribute(key, value);
}

// A drag writes margins through the paragraph editor and list positions through the list editor:
// both sequences run for it.
void TQDocumentParagraphUI::startContinuesChanges() {
    if (TQParagraphAttributesTarget* paragraphs = editor()) paragraphs->startContinuesChanges();
    if (TQListEditorImp* list = listEditor()) list->startContinuesChanges();
}

// Ends the two sequences in the order they were started. The editors are looked up again here, so
// the ones current at the end of the drag are told.
void TQDocumentParagraphUI::finishContinuesChanges() {
    if (TQParagraphAttributesTarget* paragraphs = editor()) paragraphs->finishContinuesChanges();
    if (TQListEditorImp* list = listEditor()) list->finishContinuesChanges();
}

// Does not go through editor(), so the setup is available even while the current editor is a
// blocker.
const TQAutotitleSetup* TQDocumentParagraphUI::autotitleSetup() {
    if (model_) return model_->autotitleSetup();
    return field_ ? field_->autotitleSetup() : nullptr;
}

// The width is in the container's own units, without the conversion that
// paragraphContainerRectInView applies; 0 means there is no container.
double TQDocumentParagraphUI::paragraphContainerWidth() {
    TQParagraphAttributesTarget* paragraphs = editor();
    const TQStrikeContainer* container = paragraphs ? paragraphs->getParagraphContainer() : nullptr;
    return container ? container->getBounds().width : 0;
}

double TQDocumentParagraphUI::getAverageTextHeight() {
    TQParagraphAttributesTarget* paragraphs = editor();
    return paragraphs ? paragraphs->getAverageTextHeight() : 0;
}

void TQDocumentParagraphUI::setCurrentListLevelOverride(const Ref<const TQListLevelAttributesOverride>& override) {
    if (TQListEditorImp* list = listEditor()) list->setCurrentListLevelOverride(override);
}

}  // namespace kavrit
