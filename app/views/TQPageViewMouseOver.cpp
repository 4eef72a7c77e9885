// The pointer over a page view: the annotations pane follows it, a ghost-inline indicator under
// it is highlighted and, after a rest, pops up the picker of the inlines it stands for. And the
// bubbles' header options every page view shares.

#include "app/views/TQAnnotationBubbleOptions.h"
#include "app/views/TQPageView.h"
#include "app/views/TQViewZones.h"

#include "maps/TQAnnotationsPane.h"

#include "strikes/TQGhostInlineIndicator.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/UserDefaults.h"

#include <QTimer>

namespace kavrit {

namespace {

// Far outside any page: updating with it turns every highlight off.
constexpr Point kFarAway{50000, 50000};

// On unless stored off.
bool bubbleOption(const QString& key) {
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    return !defaults.objectForKey(key) || defaults.boolForKey(key);
}

// Setting the value already in effect writes nothing and emits nothing: passing true for a key
// never stored leaves it unstored. Otherwise the value is stored before changed() goes out, so a
// slot that reads the option at once gets the new one.
void setBubbleOption(const QString& key, bool show) {
    if (show == bubbleOption(key)) return;
    UserDefaults::standardUserDefaults().setBoolForKey(show, key);
    emit TQAnnotationBubbleOptions::shared().changed();
}

}  // namespace

bool TQPageView::showAnnotationBubbleUserName() { return bubbleOption(kTQShowAnnotationBubbleUserName); }
bool TQPageView::showAnnotationBubbleDate() { return bubbleOption(kTQShowAnnotationBubbleDates); }
void TQPageView::setShowAnnotationBubbleUserName(bool show) { setBubbleOption(kTQShowAnnotationBubbleUserName, show); }
void TQPageView::setShowAnnotationBubbleDate(bool show) { setBubbleOption(kTQShowAnnotationBubbleDates, show); }

Rect TQPageView::convertGhostInlineIndicatorFrame(const Rect& frame) const {
    return TQTransformedRect(pageRenderingTransform(), frame);
}

// The pane is tried before the page area. The rect returned is in view coordinates, and
// mouseOverUpdateWithPoint keeps the target until the pointer leaves that rect. Bare page and
// outside both give nullopt.
std::optional<TQPageViewMouseOverInfo> TQPageView::mouseOverInfoWithPoint(Point point) {
    const TQPageViewMeasurements m = measurements();
    if (annotationsPane() && m.annotationsPaneRect.containsPoint(point))
        return TQPageViewMouseOverInfo{.overAnnotationsPane = true, .targetRect = m.annotationsPaneRect};
    // In compact mode the area is stretched left to x 0 while its right edge stays: minX 40 and
    // width 600 become 0 and 640, the old maxX.
    Rect area = m.pageAreaRect;
    // The marks strip at the left counts as the page's.
    if (compactViewMode_) area = MakeRect(0, area.minY(), area.maxX(), area.height());
    if (!area.containsPoint(point)) return std::nullopt;
    for (const Ref<TQGhostInlineIndicator>& indicator : pageRendering().indexMarkIndicators()) {
        const Rect frame = convertGhostInlineIndicatorFrame(indicator->frame());
        if (frame.containsPoint(point)) return TQPageViewMouseOverInfo{.indicator = indicator, .targetRect = frame};
    }
    return std::nullopt;
}

// The old target is dropped before a new one is looked up, so a single move from one indicator to
// the next turns the first off and the second on. Inside the current target's rect no lookup is
// made.
void TQPageView::mouseOverUpdateWithPoint(Point point) {
    if (mouseOverInfo_ && !mouseOverInfo_->targetRect.containsPoint(point)) clearMouseOverTracking();
    if (!mouseOverInfo_) mouseOverInfo_ = mouseOverInfoWithPoint(point);
    if (mouseOverInfo_) updateMouseOverTargetWithPoint(point);
}

// Needs mouseOverInfo_ to be set. clearMouseOverTracking also comes through here, with a point
// outside every target.
void TQPageView::updateMouseOverTargetWithPoint(Point point) {
    if (mouseOverInfo_->overAnnotationsPane) {
        const TQPageViewMeasurements m = measurements();
        // The point is turned into the pane's unscaled coordinates; the scale test guards the
        // division. With the pane at x 600 and scale 0.5, x 650 becomes 100.
        if (TQAnnotationsPane* pane = annotationsPane(); pane && m.annotationsPaneScale > 0)
            pane->updateMouseOverForPoint({(point.x - m.annotationsPaneRect.minX()) / m.annotationsPaneScale,
                                           (point.y - m.annotationsPaneRect.minY()) / m.annotationsPaneScale});
        return;
    }
    const Ref<TQGhostInlineIndicator> indicator = mouseOverInfo_->indicator;
    if (!indicator) return;
    const Rect rect = mouseOverInfo_->targetRect;
    const bool inside = rect.containsPoint(point);
    // Only a change of state goes on, so moving about within one indicator neither redraws it nor
    // restarts its delay.
    if (inside == indicator->hilight()) return;
    indicator->setHilight(inside);
    // Negative insets grow the rect by 2 on each side: 20 by 10 becomes 24 by 14.
    setNeedsDisplayInRect(RectInset(rect, -2, -2));
    // In an inactive window the indicator is highlighted but no popup is scheduled.
    if (!inside)
        cancelScheduledGhostInlineIndicatorPopup();
    else if (window() && window()->isActiveWindow())
        scheduleGhostInlineIndicatorPopup(indicator);
}

// The far point must be sent before the reset, since the update reads mouseOverInfo_. It also
// cancels a popup still waiting.
void TQPageView::clearMouseOverTracking() {
    if (!mouseOverInfo_) return;
    updateMouseOverTargetWithPoint(kFarAway);
    mouseOverInfo_.reset();
}

void TQPageView::scheduleGhostInlineIndicatorPopup(const Ref<TQGhostInlineIndicator>& indicator) {
    // The indicator already waiting keeps its running delay; another one replaces it and starts
    // afresh.
    if (indicator == scheduledIndicator_) return;
    cancelScheduledGhostInlineIndicatorPopup();
    scheduledIndicator_ = indicator;
    if (!ghostPopupTimer_) {
        ghostPopupTimer_ = new QTimer(this);
        ghostPopupTimer_->setSingleShot(true);
        QObject::connect(ghostPopupTimer_, &QTimer::timeout, this, [this] {
            // A copy is passed on, not the member: popupGhostInlineIndicator takes a reference and
            // first cancels the schedule, which nulls scheduledIndicator_.
            if (const Ref<TQGhostInlineIndicator> scheduled = scheduledIndicator_) popupGhostInlineIndicator(scheduled);
        });
    }
    ghostPopupTimer_->start(kGhostInlinePopupDelayMs);
}

void TQPageView::cancelScheduledGhostInlineIndicatorPopup() {
    if (ghostPopupTimer_) ghostPopupTimer_->stop();
    scheduledIndicator_ = nullptr;
}

void TQPageView::popupGhostInlineIndicator(const Ref<TQGhostInlineIndicator>& indicator) {
    cancelScheduledGhostInlineIndicatorPopup();
    if (!indicator || !owner_) return;
    clearGhostInlinePicker();
    ghostInlinePicker_ = TQMakeGhostInlinePicker(*this);
    ghostInlinePicker_->setPickerItems(owner_->ghostInlinePickerItemsForDocumentRange(*indicator->documentTextRange()));
    ghostInlinePicker_->setCompletion([this](const TQGhostInlinePickerItem* item) {
        clearGhostInlinePicker();
        // A null item, or one without a range, just closes the picker. So does an inline type
        // other than the two below.
        if (!item || !item->documentTextRange || !owner_) return;
        const TQDocumentTextRange& range = *item->documentTextRange;
        if (range.inlineType() == TQInlineLocationType::IndexMark)
            owner_->editIndexMarkAtLocation(range);
        else if (range.inlineType() == TQInlineLocationType::StoryPoint)
            owner_->editStoryPointAtLocation(range);
    });
    const Rect frame = convertGhostInlineIndicatorFrame(indicator->frame());
    ghostInlinePicker_->showFromPoint({frame.midX(), frame.midY()});
}

void TQPageView::clearGhostInlinePicker() {
    if (!ghostInlinePicker_) return;
    // The picker may be reporting from its own call: it goes on the next turn (or with the view).
    ghostInlinePicker_->setCompletion({});
    retiredGhostInlinePicker_ = std::move(ghostInlinePicker_);
    // With the view as context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this] { retiredGhostInlinePicker_.reset(); });
}

}  // namespace kavrit
