// The rich-text field's overlay of the selected graphic's action buttons.

#include "app/views/TQHooterView.h"

#include <cmath>

namespace kavrit {

namespace {

constexpr double kOverlayRise = 20;

}  // namespace

void TQHooterView::adjustGraphicObjectOverlay() {
    TQInlineElementEditor* editor =
        graphicObjectOverlayBlockLevel_ == 0 && editor_ ? editor_->currentGraphicObjectEditor() : nullptr;
    Rect frame;
    const TQRenderingView* view = editor ? editor->getElementFrameAndView(&frame) : nullptr;
    if (!view) return setGraphicObjectOverlayActions({}, {});
    const QRectF element = convertRectToWidget(convertRectFromView(frame, view));
    setGraphicObjectOverlayActions(editor->overlayContextActions(),
                                   {element.center().x(), element.top() - kOverlayRise});
}

void TQHooterView::blockGraphicObjectOverlay() {
    ++graphicObjectOverlayBlockLevel_;
    adjustGraphicObjectOverlay();
}

void TQHooterView::unblockGraphicObjectOverlay() {
    --graphicObjectOverlayBlockLevel_;
    adjustGraphicObjectOverlay();
}

void TQHooterView::setGraphicObjectOverlayActions(const std::vector<Ref<TQContextualActionItem>>& actions,
                                                  QPointF centre) {
    if (actions.empty()) {
        delete graphicObjectOverlay_.data();
        graphicObjectOverlayActions_.clear();
        return;
    }
    if (!TQSameOverlayActions(actions, graphicObjectOverlayActions_)) {
        delete graphicObjectOverlay_.data();
        graphicObjectOverlayActions_ = actions;
    }
    QWidget* parent = parentWidget() ? parentWidget() : this;
    if (!graphicObjectOverlay_) {
        graphicObjectOverlay_ = new TQGraphicObjectOverlay(actions, false, parent);
        graphicObjectOverlay_->show();
    }
    const QPointF origin =
        centre - QPointF(graphicObjectOverlay_->width() / 2.0, graphicObjectOverlay_->height() / 2.0);
    const QPointF at = parent == this ? origin : mapTo(parent, origin);
    graphicObjectOverlay_->move(int(std::lround(at.x())), int(std::lround(at.y())));
    graphicObjectOverlay_->raise();
}

}  // namespace kavrit
