/*
 * Shows a scaled picture of a page with its background, margins, header and footer, and turns
 * mouse, key, drop and colour panel input into changes sent to an owner. The view forwards Qt
 * events to the picture, which offers them to its elements; an element answers through the
 * picture's owner interfaces, and the picture passes the change on as margins or as a page
 * attribute. The elements are not updated on that way out: new values reach them when pageChanged
 * runs adjustElements, which reads them afresh. positionElements does the same for geometry and
 * has to run before adjustElements when both are due. Hover areas and cursor rects follow from the
 * elements' positions, so both steps renew them.
 */
#include "app/pagesetup/TQPageWidgetImp.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/pagesetup/TQPageWidgetGeometry.h"

#include "app/services/TQKeyEvent.h"

#include "strikes/TQViewFeatureZone.h"

#include "model/content/TQImageData.h"
#include "model/styles/TQPageBackgroundImage.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"

#include "base/archive/TQColorValue.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QApplication>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>

#include <algorithm>

namespace kavrit {

namespace {

constexpr std::int32_t kDroppedImagePositioning = 4;  // centred

// The view the colour panel's picks go to.
QPointer<TQPageWidgetView>& colorPanelTarget() {
    // One target for the whole process, matching the one shared panel. The QPointer turns null
    // when the view is destroyed, so the panel's callback has to test it before use.
    static QPointer<TQPageWidgetView> target;
    return target;
}

// A missing colour counts as white, so a page without a background colour is drawn white and the
// colour well shows white too.
QColor colorOf(const TQColorValue* value) {
    if (!value) return Qt::white;
    const TQRGBAColor c = value->rgba();
    return QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue), float(c.Alpha));
}

// A missing flag counts as off, just as a missing number below counts as 0; adjustElements relies
// on both for attributes that are not set.
bool isOn(const TQBool* value) { return value && value->boolValue(); }

double pointsOf(const Ref<const TQFloat>& value) { return value ? value->number() : 0; }

}  // namespace

// Made on first use and shared by the pictures. Closing it only hides it, so the next call returns
// the same panel with its connections intact.
QColorDialog& TQPageWidgetColorPanel() {
    static QPointer<QColorDialog> panel;
    if (!panel) {
        panel = new QColorDialog;
        // A tool window: the style editors' sessions leave it usable.
        panel->setWindowFlag(Qt::Tool);
        panel->setObjectName(QStringLiteral("pageColorPanel"));
        panel->setWindowTitle(PageSetupTr::tr("Page Colour"));
        panel->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        // The panel has no OK button, so this signal is the pick itself: it fires for each change
        // of the current colour, and dragging through the colours sends a series of changes. The
        // target is looked up at that moment, so the panel follows whichever view was linked or
        // focused last.
        QObject::connect(panel, &QColorDialog::currentColorChanged, panel, [](const QColor& color) {
            if (TQPageWidgetView* view = colorPanelTarget()) view->picture().changeColor(color);
        });
        // The static pointer does not own the panel, and a widget has to be destroyed while the
        // application object still exists.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, panel, [] { delete panel.data(); });
    }
    return *panel;
}

// ---- TQPageWidgetView

TQPageWidgetView::TQPageWidgetView(TQPageWidgetImp& picture) : picture_(picture) {
    setObjectName(QStringLiteral("pageWidget"));
    setMinimumSize(160, 160);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and neither the hover
    // states nor the cursor shapes would follow the mouse.
    setMouseTracking(true);
    setAcceptDrops(true);
}

void TQPageWidgetView::drawRect(TQGraphicsContext& context, const Rect&) { picture_.drawInContext(context); }

void TQPageWidgetView::mouseDown(const TQMouseEvent& event) { picture_.mouseDown(event); }

// Rounds outwards to whole pixels so that partly covered ones are repainted: a span from 10.4 to
// 20.2 becomes 10 to 21.
void TQPageWidgetView::setNeedsDisplayInRect(const Rect& rect) { update(convertRectToWidget(rect).toAlignedRect()); }

void TQPageWidgetView::addCursorRect(const Rect& rect, const TQCursor& cursor) {
    picture_.zones_.addCursorRect(rect, cursor);
}

void TQPageWidgetView::keyPressEvent(QKeyEvent* event) {
    // A key that no element takes goes on to the base class, which keeps Qt's usual passing of
    // unhandled keys to the parent.
    if (!picture_.keyDown(TQKeyEventFromQt(*event))) TQView::keyPressEvent(event);
}

void TQPageWidgetView::mouseMoveEvent(QMouseEvent* event) {
    const Point point = convertPointFromWidget(event->position());
    picture_.mouseMovedTo(point, true);
    const TQCursor* shape = picture_.cursorAtPoint(point);
    setCursor(shape ? TQQtCursorForCursor(*shape) : QCursor(Qt::ArrowCursor));
    TQView::mouseMoveEvent(event);
}

void TQPageWidgetView::leaveEvent(QEvent* event) {
    // With inside false the point is not looked at; the set of areas under the mouse becomes
    // empty, so the areas entered so far get their exit.
    picture_.mouseMovedTo({}, false);
    TQView::leaveEvent(event);
}

void TQPageWidgetView::resizeEvent(QResizeEvent* event) {
    TQView::resizeEvent(event);
    // A new view size changes the placement but no page value, so adjustElements is not needed
    // here.
    picture_.positionElements();
}

void TQPageWidgetView::focusInEvent(QFocusEvent* event) {
    // With several pictures on screen, an open panel now colours the one that took the focus. The
    // colour shown in the panel is left as it was; linkToColorPanel is what sets it.
    colorPanelTarget() = this;
    TQView::focusInEvent(event);
}

void TQPageWidgetView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && picture_.dragEntered(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TQPageWidgetView::dragMoveEvent(QDragMoveEvent* event) {
    if (picture_.dragUpdated(convertPointFromWidget(event->position())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TQPageWidgetView::dragLeaveEvent(QDragLeaveEvent* event) {
    picture_.dragExited();
    event->accept();
}

void TQPageWidgetView::dropEvent(QDropEvent* event) {
    // drop() tests dragInside_ instead of taking a point, so the flag has to be brought up to the
    // drop position first.
    picture_.dragUpdated(convertPointFromWidget(event->position()));
    if (event->mimeData() && picture_.drop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- TQPageWidgetImp

TQPageWidgetImp::TQPageWidgetImp(TQPageWidgetOwner& owner)
    : TQPageWidget(owner), view_(new TQPageWidgetView(*this)), background_(*this), colorWell_(*this),
      contentFrame_(*this), header_(true, *this, *this), footer_(false, *this, *this),
      leftMarginMeasure_(true, true, TQRGBColorMake(0, 0, 0), *this),
      rightMarginMeasure_(true, false, TQRGBColorMake(0, 0, 0), *this),
      topBottomMarginMeasure_(false, true, TQRGBColorMakeInteger(101, 97, 148), *this),
      effectiveHeightMeasure_(false, true, TQRGBColorMakeInteger(98, 149, 115), *this) {
    topBottomMarginMeasure_.setType(TQPageWidgetMeasureType::StartMiddleEnd);
    effectiveHeightMeasure_.setType(TQPageWidgetMeasureType::StartMiddleEnd);
    // The order matters: drawInContext paints in it, with the background first and the rest on
    // top, keys are offered in it, and the index found by the hit test in mouseDown refers to it.
    // An element left out would get no drawing, input or tracking.
    allElements_ = {&background_,
                    &colorWell_,
                    &contentFrame_,
                    &header_,
                    &footer_,
                    &leftMarginMeasure_,
                    &rightMarginMeasure_,
                    &topBottomMarginMeasure_,
                    &effectiveHeightMeasure_};
    positionElements();
    adjustElements();
    // The measures' labels show lengths in the user's unit.
    unitsObserver_.observe(tqmeasureUnitsChanged, nullptr, [this](const Notification&) { setNeedsDisplay(); });
}

TQPageWidgetImp::~TQPageWidgetImp() {
    // The colour panel picks for no other picture.
    if (colorPanelTarget() == view_) TQPageWidgetColorPanel().hide();
    // The view reaches the picture: it goes first, out of whichever parent took it.
    delete view_.data();
}

QWidget* TQPageWidgetImp::view() { return view_; }

TQView& TQPageWidgetImp::pictureView() { return *view_; }

Size TQPageWidgetImp::displayedPageSize() const { return TQDisplayedPageSize(paperSize(), landscape()); }

// Clears the selection without telling the owner, unlike deselectAllButMe, so an owner can call it
// on its other pictures in answer to that message without starting a loop.
void TQPageWidgetImp::resetSelection() {
    for (TQPageWidgetElement* element : allElements_) element->resetSelection();
    setNeedsDisplay();
}

void TQPageWidgetImp::pageChanged(TQPageWidgetChange change) {
    switch (change) {
    // The values are set again as well, because some depend on the placement: which margin is on
    // the left follows the inner side, and the height cap of the header and footer follows the
    // page size.
    case TQPageWidgetChange::placement:
        positionElements();
        adjustElements();
        break;
    case TQPageWidgetChange::values: adjustElements(); break;
    case TQPageWidgetChange::pageType: break;
    }
}

void TQPageWidgetImp::positionElements() {
    const Size page = displayedPageSize();
    const QSize bounds = view_->size();
    // The colour well's size goes in and its origin comes out, so the well keeps its size while
    // the page is scaled to the view around it.
    placement_ = TQPlacePageWidget(MakeSize(bounds.width(), bounds.height()), page, innerSideOnLeft(),
                                   reduceInnerSide(), colorWell_.frame().size);
    const Rect& p = placement_.page;
    background_.setPageRectInView(p, page);
    contentFrame_.setPageRectInView(p, page, innerSideOnLeft());
    header_.setPageRectInView(p, page, innerSideOnLeft());
    footer_.setPageRectInView(p, page, innerSideOnLeft());
    colorWell_.setFrame({placement_.colorWellOrigin, colorWell_.frame().size});
    // Both horizontal measures share one strip, and the page width tells them what length it
    // stands for. The side each one measures from was fixed in the constructor.
    leftMarginMeasure_.setFrame(placement_.horizontalMeasures, page.width);
    rightMarginMeasure_.setFrame(placement_.horizontalMeasures, page.width);
    topBottomMarginMeasure_.setFrame(placement_.topBottomMeasure, page.height);
    effectiveHeightMeasure_.setFrame(placement_.effectiveHeightMeasure, page.height);
    // The tracking areas are rebuilt at once from the new frames, while the cursor rects are only
    // marked stale and collected again at the next cursorAtPoint.
    setupTrackingAreas();
    zones_.invalidateCursorRects();
    setNeedsDisplay();
}

// Copies the current page values into the elements. Without attributes for this page type the
// picture shows a white page with no image and with header and footer off; the margins come from
// pageMargins and apply either way.
void TQPageWidgetImp::adjustElements() {
    const TQSpreadPartAttributes* part = spreadPartAttributes().get();
    const TQPageMargins& m = pageMargins();
    const QColor color = colorOf(part ? part->backgroundColor().get() : nullptr);
    background_.setBackground(color, part ? part->backgroundImage() : TQPageBackgroundImage::nullImage());
    contentFrame_.setMargins(m);
    const auto emptyText = [] { return makeRef<const AttributedString>(); };
    header_.setHooterOn(part && isOn(part->hasHeader()), part ? part->headerText() : emptyText(),
                        part ? pointsOf(part->headerHeight()) : 0, part && isOn(part->autoHeaderHeight()), m);
    footer_.setHooterOn(part && isOn(part->hasFooter()), part ? part->footerText() : emptyText(),
                        part ? pointsOf(part->footerHeight()) : 0, part && isOn(part->autoFooterHeight()), m);
    colorWell_.setColor(color);
    const bool innerLeft = innerSideOnLeft();
    // Margins are stored as inner and outer but measured as left and right. With inner 72 and
    // outer 36, the left measure shows 72 when the inner side is on the left and 36 when it is on
    // the right. setFirstMeasureValue undoes this mapping, so the two have to change together.
    leftMarginMeasure_.setFirstMeasure(innerLeft ? m.innerOrLeft : m.outerOrRight, 0, 0);
    rightMarginMeasure_.setFirstMeasure(innerLeft ? m.outerOrRight : m.innerOrLeft, 0, 0);
    // Vertical measures run from the bottom up: the first value is the bottom margin or the
    // footer, the second the top margin or the header.
    topBottomMarginMeasure_.setFirstMeasure(m.bottom, m.top, 0);
    effectiveHeightMeasure_.setStartMargin(m.bottom, m.top);
    const bool header = part && isOn(part->hasHeader()), footer = part && isOn(part->hasFooter());
    using enum TQPageWidgetMeasureType;
    // Start is the footer's end and End the header's. With only a header on, the type is MiddleEnd
    // and the footer's stretch is left out.
    effectiveHeightMeasure_.setType(header && footer ? StartMiddleEnd
                                    : header         ? MiddleEnd
                                    : footer         ? StartMiddle
                                                     : Middle);
    // A header or footer that is off is passed as 0 even if a height is stored for it, so the
    // middle stretch is not shortened by something that does not show.
    effectiveHeightMeasure_.setFirstMeasure(footer ? pointsOf(part->footerHeight()) : 0,
                                            header ? pointsOf(part->headerHeight()) : 0,
                                            TQHooterHeightCap(displayedPageSize(), m));
    setupTrackingAreas();
    zones_.invalidateCursorRects();
    setNeedsDisplay();
}

void TQPageWidgetImp::setupTrackingAreas() {
    for (TQPageWidgetElement* element : allElements_) element->setupTrackingAreas();
}

void TQPageWidgetImp::drawInContext(TQGraphicsContext& context) {
    const TQGraphicsStateScope scope(context);
    context.setTextMatrix({});
    for (TQPageWidgetElement* element : allElements_) element->drawInContext(context);
}

void TQPageWidgetImp::mouseDown(const TQMouseEvent& event) {
    // Without a page nothing can be measured from it.
    if (pageIsEmpty()) return;
    const Point point = view_->convertPointFromWindow(event.locationInWindow);
    std::vector<double> areas;
    areas.reserve(allElements_.size());
    // One entry for each element in list order, so the picked index can be used on allElements_
    // directly. A negative result means that nothing was hit.
    for (const TQPageWidgetElement* element : allElements_) areas.push_back(element->hitTest(point));
    const int hit = TQPickHitElement(areas);
    if (hit >= 0) {
        allElements_[std::size_t(hit)]->trackMouse(event);
        // Tracking may have moved a border or a margin, so the cursor rects are collected afresh.
        zones_.invalidateCursorRects();
        return;
    }
    // A press on empty ground clears the selection here and, through the owner, elsewhere.
    for (TQPageWidgetElement* element : allElements_) element->resetSelection();
    owner().deselectAllButMe(*this);
    setNeedsDisplay();
}

bool TQPageWidgetImp::keyDown(const TQKeyEvent& event) {
    if (pageIsEmpty()) return false;
    for (TQPageWidgetElement* element : allElements_)
        if (element->keyDown(event)) return true;
    return false;
}

// Compares the areas under the mouse with those of the previous call and reports the difference,
// exits before entries. An area is identified by its object and its rect, so the same object with
// a changed rect counts as a new area. The messages go to the whole element list, and an element
// has to recognise its own areas.
void TQPageWidgetImp::mouseMovedTo(Point point, bool inside) {
    std::vector<TQHoverArea> now;
    if (inside)
        for (const auto& [element, areas] : hoverAreas_)
            for (const TQHoverArea& area : areas)
                if (area.rect.containsPoint(point)) now.push_back(area);
    const auto holds = [](const std::vector<TQHoverArea>& list, const TQHoverArea& area) {
        return std::any_of(list.begin(), list.end(),
                           [&](const TQHoverArea& a) { return a.object == area.object && a.rect == area.rect; });
    };
    for (const TQHoverArea& area : inside_)
        if (!holds(now, area))
            for (TQPageWidgetElement* element : allElements_) element->mouseExited(area);
    for (const TQHoverArea& area : now)
        if (!holds(inside_, area))
            for (TQPageWidgetElement* element : allElements_) element->mouseEntered(area);
    // Replaced only after both passes, since both compare against the previous set.
    inside_ = std::move(now);
}

const TQCursor* TQPageWidgetImp::cursorAtPoint(Point point) {
    // The rects are collected lazily, on the first question after an invalidation, and reused
    // until the next one.
    if (!zones_.cursorRectsValid()) {
        zones_.startCursorRects();
        const Rect visible = view_->convertRectFromWidget(QRectF(view_->visibleRegion().boundingRect()));
        // A view with nothing visible collects no rects, and the answer is then null, which
        // mouseMoveEvent shows as an arrow.
        if (visible.size.width > 0) {
            std::vector<Ref<const TQViewFeatureZone>> zones;
            for (const TQPageWidgetElement* element : allElements_) element->addViewFeatureZones(zones);
            for (const Ref<const TQViewFeatureZone>& zone : zones)
                if (zone->featureType() == TQViewFeatureZone::kCursor)
                    static_cast<const TQCursorRect&>(*zone).addToView(view_, visible);
        }
    }
    return zones_.cursorAtPoint(point);
}

bool TQPageWidgetImp::dragEntered(const QMimeData& mimeData) {
    // Clears what an earlier drag left behind, as dragExited resets only the indicator. Whether
    // the data is usable is decided here once for the whole drag; later moves test only the
    // position.
    dragContainsGoodStuff_ = false;
    dragInside_ = false;
    background_.setDropIndicator(false);
    if (pageIsEmpty()) return false;
    dragContainsGoodStuff_ = mimeData.hasImage() || TQImageData::pasteboardContainsImageFilename(mimeData);
    return dragContainsGoodStuff_;
}

bool TQPageWidgetImp::dragUpdated(Point point) {
    if (!dragContainsGoodStuff_) return false;
    // Usable data is accepted only over the page itself, not over the measures or the space around
    // it, and the indicator shows exactly that state.
    dragInside_ = background_.pageRectInView().containsPoint(point);
    background_.setDropIndicator(dragInside_);
    return dragInside_;
}

void TQPageWidgetImp::dragExited() { background_.setDropIndicator(false); }

bool TQPageWidgetImp::drop(const QMimeData& mimeData) {
    background_.setDropIndicator(false);
    if (!dragContainsGoodStuff_ || !dragInside_ || pageIsEmpty()) return false;
    const Ref<const TQImageData> data = TQImageData::withMimeData(mimeData);
    // The check on entry looked only at the kind of data; here the picture itself has to be
    // present and showable, or the drop is refused and the old background stays.
    if (!data || data->isMissing() || !data->isShowablePicture()) return false;
    const TQBackgroundImagePositioning* positioning =
        TQBackgroundImagePositioning::backgroundImagePositioningWithValue(kDroppedImagePositioning);
    double alpha = 1.0;
    // A dropped picture replaces the image but keeps the look already set: if the old one had an
    // alpha of 0.5, the new one gets 0.5 too. Only a page without an image gets the default
    // positioning and full opacity.
    if (background_.hasImage()) {
        positioning = background_.backgroundImage()->positioning();
        alpha = background_.backgroundImage()->alpha();
    }
    const QString name = data->originalFileName().isEmpty() ? PageSetupTr::tr("untitled") : data->originalFileName();
    const auto image = makeRef<TQPageBackgroundImage>(name, ObjectRef(data), positioning, alpha);
    for (TQPageWidgetElement* element : allElements_) element->resetSelection();
    setBackgroundImage(image);
    return true;
}

// Sends the colour on without touching the well or the background; they change when the new value
// comes back through adjustElements.
void TQPageWidgetImp::changeColor(const QColor& color) {
    sendPageAttribute(kOddBackgroundColor,
                      ObjectRef(TQColorValue::withRGBA(color.redF(), color.greenF(), color.blueF(), color.alphaF())));
}

void TQPageWidgetImp::sendPageAttribute(const QString& oddKey, const ObjectRef& value) {
    // Callers name the attribute by its odd-page key, and the conversion turns it into the key for
    // this picture's page type. A key sent to the owner without it would not follow the page type.
    owner().setPageAttribute(stringByConvertingSpreadPartAttributeToPageType(oddKey, pageType()), value);
}

// ---- TQPageWidgetElementOwner

void TQPageWidgetImp::deselectAllButMe(TQPageWidgetElement& element) {
    for (TQPageWidgetElement* other : allElements_)
        if (other != &element) other->resetSelection();
    owner().deselectAllButMe(*this);
}

void TQPageWidgetImp::setMargins(const TQPageMargins& margins) { owner().setMargins(margins); }

void TQPageWidgetImp::setBackgroundImage(Ref<const TQPageBackgroundImage> image) {
    sendPageAttribute(kOddBackgroundImage, ObjectRef(std::move(image)));
}

// Turns a measure's new values into page changes, telling the measures apart by address. The left
// and right measures use only the first value; the two vertical ones use both.
void TQPageWidgetImp::setFirstMeasureValue(double first, double second, TQPageWidgetMeasure& measure) {
    TQPageMargins m = pageMargins();
    const bool innerLeft = innerSideOnLeft();
    if (&measure == &leftMarginMeasure_) {
        (innerLeft ? m.innerOrLeft : m.outerOrRight) = first;
        owner().setMargins(m);
    } else if (&measure == &rightMarginMeasure_) {
        (innerLeft ? m.outerOrRight : m.innerOrLeft) = first;
        owner().setMargins(m);
    } else if (&measure == &topBottomMarginMeasure_) {
        m.bottom = first;
        m.top = second;
        owner().setMargins(m);
    } else if (&measure == &effectiveHeightMeasure_) {
        const TQSpreadPartAttributes* part = spreadPartAttributes().get();
        // Only a height that really changed is sent, because sending it also turns its automatic
        // height off. With footer 30 and header 40, a change to 30 and 50 sends just the header's
        // 50, and the footer keeps its automatic setting.
        if (!part || pointsOf(part->footerHeight()) != first) {
            sendPageAttribute(kOddFooterHeightOverride, ObjectRef(TQFloat::floatWithNumber(first)));
            sendPageAttribute(kOddFooterAutoHeightOverride, ObjectRef(TQBool::no()));
        }
        // Read again because the footer's changes above may have led the owner to replace the
        // attributes, and the earlier pointer would then be stale.
        part = spreadPartAttributes().get();
        if (!part || pointsOf(part->headerHeight()) != second) {
            sendPageAttribute(kOddHeaderHeightOverride, ObjectRef(TQFloat::floatWithNumber(second)));
            sendPageAttribute(kOddHeaderAutoHeightOverride, ObjectRef(TQBool::no()));
        }
    }
}

void TQPageWidgetImp::refreshRenderingForMeasure(TQPageWidgetMeasure&) { setNeedsDisplay(); }

void TQPageWidgetImp::linkToColorPanel(const QColor& color) {
    QColorDialog& panel = TQPageWidgetColorPanel();
    colorPanelTarget() = view_;
    {
        // Setting the colour would otherwise fire currentColorChanged and send the colour back to
        // the page as if the user had picked it.
        const QSignalBlocker block(panel);
        panel.setCurrentColor(color);
    }
    panel.show();
    panel.raise();
}

// Replaces the element's earlier areas. An area that vanishes while the mouse is in it is dropped
// from inside_ without a mouseExited, and a new one under a resting mouse gets its mouseEntered at
// the next move.
void TQPageWidgetImp::setHoverAreas(const TQPageWidgetElement& element, std::vector<TQHoverArea> areas) {
    hoverAreas_[&element] = std::move(areas);
    // Areas that are gone count as left.
    std::erase_if(inside_, [&](const TQHoverArea& area) {
        for (const auto& [e, list] : hoverAreas_)
            for (const TQHoverArea& a : list)
                if (a.object == area.object && a.rect == area.rect) return false;
        return true;
    });
}

void TQPageWidgetImp::setNeedsDisplay() { view_->update(); }

void TQPageWidgetImp::setNeedsDisplayInRect(const Rect& rect) { view_->setNeedsDisplayInRect(rect); }

// ---- TQPageWidgetHooterOwner

void TQPageWidgetImp::turnOffHooter(TQPageWidgetHooter& element) {
    // Only the visibility is changed; the text and the height are not part of this message.
    sendPageAttribute(element.isHeader() ? kOddHeaderVisibleOverride : kOddFooterVisibleOverride,
                      ObjectRef(TQBool::no()));
}

void TQPageWidgetImp::setHooterHeight(double height, bool autoHeight, TQPageWidgetHooter& element) {
    const bool header = element.isHeader();
    sendPageAttribute(header ? kOddHeaderHeightOverride : kOddFooterHeightOverride,
                      ObjectRef(TQFloat::floatWithNumber(height)));
    sendPageAttribute(header ? kOddHeaderAutoHeightOverride : kOddFooterAutoHeightOverride,
                      ObjectRef(TQBool::boolWithValue(autoHeight)));
}

void TQPageWidgetImp::setHooterText(const Ref<const AttributedString>& text, double height, bool autoHeight,
                                    TQPageWidgetHooter& element) {
    const bool header = element.isHeader();
    sendPageAttribute(header ? kOddHeaderTextOverride : kOddFooterTextOverride, ObjectRef(text));
    // Visibility follows after text and height, so the area is not turned on before its contents
    // have been sent.
    setHooterHeight(height, autoHeight, element);
    // A text given to a header or footer that is off turns it on.
    sendPageAttribute(header ? kOddHeaderVisibleOverride : kOddFooterVisibleOverride, ObjectRef(TQBool::yes()));
}

QString TQPageWidgetImp::hooterPageTypeString() const {
    switch (pageType()) {
    case 0: return PageSetupTr::tr("First Page");
    case 2: return PageSetupTr::tr("Even Pages");
    default:
        // The remaining page type is the odd one, whose picture stands for the whole document part
        // when the owner says it covers all pages.
        return owner().pageWidgetIsForAllPages(*this) ? PageSetupTr::tr("All Pages") : PageSetupTr::tr("Odd Pages");
    }
}

// ---- the elements' tracking loop

Point TQTrackPageWidgetMouse(TQView& view, const std::function<void(Point)>& dragged) {
    return TQTrackPageWidgetMouseEvents(view, [&](Point p, const TQMouseEvent&) { dragged(p); });
}

// Runs its own event loop and returns only when the left button is released. The release point is
// returned but not passed to the callback, so a caller that needs the final position has to use
// the result.
Point TQTrackPageWidgetMouseEvents(TQView& view, const std::function<void(Point, const TQMouseEvent&)>& dragged) {
    TQMouseLoop& loop = view.mouseLoop();
    loop.startPeriodicEvents(kTQTrackingPeriodicDelay, kTQTrackingPeriodicPeriod);
    Point last;
    for (;;) {
        const TQMouseEvent event = loop.nextMouseEvent();
        // Periodic events are skipped before the point is read, so they neither move the last
        // position nor count as a drag.
        if (event.type == TQMouseEventType::periodic) continue;
        last = view.convertPointFromWindow(event.locationInWindow);
        if (event.type == TQMouseEventType::leftMouseUp) break;
        if (event.type == TQMouseEventType::leftMouseDragged) dragged(last, event);
    }
    loop.stopPeriodicEvents();
    return last;
}

}  // namespace kavrit
