/*
 * Lets the user edit one header or footer in a modal dialog and holds the text, height and
 * auto-height flag until the caller reads them back. The caller sets the page and the text, calls
 * run(), and on true reads the three values. The editor view stores the height; typing, dragging,
 * arrow keys and the measure change it and then call positionElements, which places the field, the
 * line and the measure from it. Insert menus send a command and an object to the dialog, which
 * passes them to the field. The field asks the view, as its owner, for sheets and panels, which
 * open over the dialog.
 */
#include "app/pagesetup/TQHooterTextEditorDialog.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/pagesetup/TQHyperlinkEditPanel.h"
#include "app/pagesetup/TQPageWidgetGeometry.h"

#include "app/palettes/TQTPaletteHeapGroup.h"

#include "app/services/TQKeyEvent.h"
#include "app/views/TQDocumentParagraphUI.h"
#include "app/views/TQHooterView.h"
#include "app/views/TQTabDrawer.h"

#include "editing/TQTextEditor.h"
#include "strikes/TQStrokeDrawing.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/strings/TQSpellingMarks.h"
#include "model/vocabulary/TQMeasureUnit.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kavrit {

namespace {

// Origin of the page strip in view coordinates. The 40 points on its left leave room for the
// measure, which stands at x 11 to 23.
constexpr double kStripX = 40, kStripY = 9;
constexpr double kWaveLength = 15, kWaveAmplitude = 5;

// A square wave with rounded corners from one point to another of the same height: up by half the
// amplitude at the start, along for half a wave length, down below the line, along, up again...;
// no corner goes past the end point's x.
void addWavyPath(TQGraphicsContext& context, Point from, Point to) {
    // With the constants above, a level run is 7.5 long and lies 2.5 above or below the line. The
    // radius 3.75 is half a run, so the roundings at its two ends meet in the middle.
    const double half = kWaveAmplitude / 2, step = kWaveLength / 2, radius = kWaveLength / 4;
    std::vector<Point> corners;
    double x = from.x;
    bool up = true;
    // Each turn adds one level run as two corners. From x 40 to 60 the runs are 40 to 47.5 up,
    // 47.5 to 55 down and 55 to 60 up, the last one cut short by the end point. The first turn
    // adds its pair even when the width is zero, so corners.back() below has an element.
    while (true) {
        corners.push_back({x, from.y + (up ? half : -half)});
        x = std::min(x + step, to.x);
        corners.push_back({x, from.y + (up ? half : -half)});
        if (x >= to.x) break;
        up = !up;
    }
    // An arc needs the corner after it for its direction, so the last corner stays sharp and is
    // reached by a plain line before the path returns to the base line.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) context.addArcToPoint(corners[i], corners[i + 1], radius);
    context.lineTo(corners.back());
    context.lineTo(to);
}

// The strip with its cut side wavy: the bottom side for a header, the top side for a footer.
void clipToJaggedLine(TQGraphicsContext& context, const Rect& strip, bool jaggedTop) {
    context.beginPath();
    // The wave swings half its amplitude to either side, so moving the base line in by that much
    // puts the outer crests on the strip's edge and not beyond it.
    const double inset = kWaveAmplitude / 2;
    if (jaggedTop) {
        const double y = strip.maxY() - inset;
        context.moveTo({strip.minX(), y});
        addWavyPath(context, {strip.minX(), y}, {strip.maxX(), y});
        context.lineTo({strip.maxX(), strip.minY()});
        context.lineTo({strip.minX(), strip.minY()});
    } else {
        const double y = strip.minY() + inset;
        context.moveTo({strip.minX(), y});
        addWavyPath(context, {strip.minX(), y}, {strip.maxX(), y});
        context.lineTo({strip.maxX(), strip.maxY()});
        context.lineTo({strip.minX(), strip.maxY()});
    }
    context.closePath();
    // The clip stays in force until the caller restores the graphics state, so call this inside a
    // state scope, as drawRect does.
    context.clipToPath();
}

// A line of width 1. The callers here pass type 4 for the dashed lines and 1 for the solid ones.
void line(TQGraphicsContext& context, std::int32_t type, const TQRGBColor& color, Point a, Point b) {
    TQDrawStroke(&context, type, color, {.onScreen = true}, 1, a, b);
}

}  // namespace

void TQFillHooterInsertElementMenu(QMenu& menu, const TQHooterInsertAction& action) {
    menu.clear();
    // The title item has to come first: the dialog hides the menu's first action without looking
    // at what it is.
    menu.addAction(QString());
    const auto add = [&](const QString& title, TQCommandId command, ObjectRef object) {
        QAction* item = menu.addAction(title);
        TQSetActionCommand(*item, command);
        // The action and the object are captured by value, so the item keeps its object referenced
        // for as long as the connection lives. The connection goes with the menu, and whatever the
        // action itself points to must last as long.
        QObject::connect(item, &QAction::triggered, &menu, [action, command, object] { action(command, object); });
    };
    // The two characters lie in Unicode's private use area. They travel as the item's object, and
    // the dialog inserts them as ordinary text.
    add(PageSetupTr::tr("Page number"), TQCommandId::InsertSpacialCharacter,
        ObjectRef(String::with(QString(QChar(0xF800)))));
    add(PageSetupTr::tr("Total number of pages"), TQCommandId::InsertSpacialCharacter,
        ObjectRef(String::with(QString(QChar(0xF6FF)))));
    add(PageSetupTr::tr("Table..."), TQCommandId::InsertTable, nullptr);
    add(PageSetupTr::tr("Date..."), TQCommandId::InsertDate, nullptr);
}

void TQFillHooterInsertMentionMenu(QMenu& menu, const TQAutotitleSetup* setup, const TQHooterInsertAction& action) {
    menu.clear();
    menu.addAction(QString());
    // Without a setup the menu still holds its title item, so code that takes the first action
    // finds one.
    if (!setup) return;
    for (const Ref<TQAutotitleFlow>& flow : setup->structureFlows()) {
        // The name is read once, as the menu is filled; a later renaming shows only after another
        // fill.
        QAction* item = menu.addAction(flow->name());
        TQSetActionCommand(*item, TQCommandId::InsertAutomaticNumber);
        const ObjectRef object(flow);
        QObject::connect(item, &QAction::triggered, &menu,
                         [action, object] { action(TQCommandId::InsertAutomaticNumber, object); });
    }
}

Hook<TQHooterInsertSheets>& TQHooterInsertSheetsHook() {
    // Made on the first call, so it can be used during static initialization whatever the order of
    // the source files.
    static Hook<TQHooterInsertSheets> hook("TQHooterInsertSheetsHook");
    return hook;
}

// ---- TQHooterTextEditorView

TQHooterTextEditorView::TQHooterTextEditorView(TQHooterTextEditorDialog& dialog, QWidget* parent)
    : TQView(parent), dialog_(dialog), field_(new TQHooterView(this)),
      measure_(false, true, TQRGBColorMakeInteger(98, 149, 115), *this) {
    setObjectName(QStringLiteral("hooterTextEditorView"));
    // Focus by click lets the arrow keys reach keyPressEvent once the line or the measure has been
    // pressed.
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves with no button down would not arrive and the cursor would not change
    // over the line.
    setMouseTracking(true);
    measure_.setType(TQPageWidgetMeasureType::Start);
    field_->setObjectName(QStringLiteral("hooterField"));
    field_->setOwner(this);
    field_->setFlags({.allowEditingCharacterAttributes = true,
                      .partialCharacterAttributes = false,
                      .allowEditingParagraphAttributes = true,
                      .allowNormalInlines = true,
                      .allowAutotitles = true,
                      .allowCustomInlines = false,
                      .allowMultipleParagraphs = true,
                      .tabMovesToNextField = false,
                      .singleLine = false});
    field_->setHorizontalMarginVerticalMargin(0, 0);
    field_->setUsesFixedFrame(true);
    field_->setClearsBackground(false);
    field_->setEnabled(true);
    border_.setColor({101 / 255.0, 97 / 255.0, 148 / 255.0, 1});
    // The ruler shows the paragraph at the field's selection; its drag guide runs over the page.
    paragraphUI_ = std::make_unique<TQDocumentParagraphUI>(*field_, [this](QRectF* rect) -> QWidget* {
        if (rect) *rect = convertRectToWidget(innerFrame());
        return this;
    });
    // Made after the paragraph UI, since it is handed a bare pointer to it as controller.
    ruler_ = new TQMarginRulerView(this);
    ruler_->setObjectName(QStringLiteral("hooterRuler"));
    ruler_->setController(paragraphUI_.get());
    ruler_->setEnabled(true);
    ruler_->setFrameColor({81 / 255.0, 81 / 255.0, 81 / 255.0, 1});
    // A click on the ruler leaves the keyboard with the field (not with this view, which takes
    // clicks for its line and measure): the ruler shows the field's paragraph while it has it.
    ruler_->setFocusPolicy(Qt::ClickFocus);
    ruler_->setFocusProxy(field_);
    // The hook is read once here, so a populate dialog bound later does not reach this ruler.
    if (const auto& populate = TQHooterInsertSheetsHook().get().populateRuler) ruler_->setPopulateDialog(populate);
    // Must come after the ruler is made, because resizeToFitPage uses it without a null check.
    // Until setIsHeader is called the layout is that of a 595 by 842 page without margins.
    resizeToFitPage();
}

TQHooterView& TQHooterTextEditorView::hooterView() const { return *field_; }

TQHooterTextEditorView::~TQHooterTextEditorView() {
    // The ruler is a child widget, deleted by the base class after this class's members, the
    // paragraph UI among them, are gone. Clearing the controller keeps it from holding a dangling
    // pointer in between.
    if (ruler_) ruler_->setController(nullptr);
    if (field_) {
        // The field outlives this part of the view in the same way. The owner is cleared before
        // the field is disabled, so disabling it cannot call back into a view being destroyed.
        field_->setOwner(nullptr);
        field_->setEnabled(false);
    }
}

void TQHooterTextEditorView::setIsHeader(bool isHeader, Size pageSize, const TQPageMargins& margins,
                                         bool innerSideOnLeft) {
    isHeader_ = isHeader;
    pageSize_ = pageSize;
    margins_ = margins;
    innerSideOnLeft_ = innerSideOnLeft;
    measure_.setAlignToStart(!isHeader);
    resizeToFitPage();
}

void TQHooterTextEditorView::setHooterText(const AttributedString& text, double height, bool autoHeight) {
    field_->setText(text);
    // Stored after the text is set, so a height that a change report may have set meanwhile is
    // replaced by the given one. Even with auto height on, the given height stands until the text
    // or the user changes it.
    hooterHeight_ = TQRoundInSinglePrecision(height);
    autoHeight_ = autoHeight;
    resizeToFitPage();
}

Ref<AttributedString> TQHooterTextEditorView::hooterText() const {
    return attributedStringByRemovingSpellingMarks(*field_->getText());
}

double TQHooterTextEditorView::fittingHeight() const { return field_->textHeight(); }

double TQHooterTextEditorView::maxHooterHeight() const {
    // A page 842 high with margins of 72 at top and bottom gives 698 / 3 = 232.67, rounded to 233.
    return TQRoundInSinglePrecision((pageSize_.height - margins_.top - margins_.bottom) / 3);
}

Rect TQHooterTextEditorView::pageRect() const {
    // The strip is sized for the largest box, not the current one: margin 72 + 233 + 20 = 325, so
    // y runs from 9 to 334. A height change therefore never resizes the view, and positionElements
    // is enough after one.
    return MakeRect(kStripX, kStripY, pageSize_.width, margin() + maxHooterHeight() + 20);
}

Rect TQHooterTextEditorView::hooterRect() const {
    const Rect strip = pageRect();
    const double h = effectiveHooterHeight();
    // The edge at the page margin stays put and the other one moves with the height. With the
    // strip's top at 334, a top margin of 72 and a height of 50, a header's box runs from 212 to
    // 262; a footer's starts at 9 + 72 = 81 and grows upwards.
    const double y = isHeader_ ? strip.maxY() - (margins_.top + h) : kStripY + margins_.bottom;
    return MakeRect(kStripX + leftMargin(), y, pageSize_.width - margins_.innerOrLeft - margins_.outerOrRight, h);
}

Rect TQHooterTextEditorView::outerFrame() const {
    return MakeRect(29, 0, pageSize_.width + 29, pageRect().maxY() + 36);
}

Rect TQHooterTextEditorView::rulerFrame() const {
    const Rect outer = outerFrame();
    return MakeRect(outer.minX(), outer.maxY() - kRulerHeight, outer.width(), kRulerHeight);
}

Rect TQHooterTextEditorView::innerFrame() const {
    Rect r = outerFrame();
    // With y up and the origin kept, this cuts from the top: 24 for the ruler and 5 of space below
    // it. If the strip ends at 334, the outer frame ends at 370, the ruler starts at 346 and this
    // frame ends at 341.
    r.size.height -= 29;
    return r;
}

void TQHooterTextEditorView::resizeToFitPage() {
    const Rect outer = outerFrame();
    // The size has to be set before anything is placed, because positionElements subtracts from
    // the widget's height to turn y over.
    setFixedSize(int(std::ceil(outer.maxX())), int(std::ceil(outer.maxY())));
    ruler_->setGeometry(convertRectToWidget(rulerFrame()).toRect());
    positionElements();
}

void TQHooterTextEditorView::positionElements() {
    const Rect box = hooterRect();
    // The field is a child widget: its frame in widget coordinates (y down).
    field_->setFrame(MakeRect(box.minX(), height() - box.maxY(), box.width(), box.height()));
    // The line runs half a point outside the box, below a header and above a footer. dragBorderTo
    // takes the same half point off again, so the two must change together.
    border_.setStart(isHeader_ ? MakePoint(box.minX(), box.minY() - 0.5) : MakePoint(box.minX(), box.maxY() + 0.5),
                     box.width(), 0, 0);
    const Rect strip = pageRect();
    measure_.setFrame(MakeRect(11, kStripY, 12, strip.height()), strip.height());
    if (isHeader_)
        measure_.setStartMargin(0, margins_.top);
    else
        measure_.setStartMargin(margins_.bottom, 0);
    // The measure gets the capped height, so it agrees with the box even when the stored height is
    // larger.
    measure_.setFirstMeasure(effectiveHooterHeight(), 0, 0);
    if (ruler_) ruler_->adjust();
    update();
}

void TQHooterTextEditorView::activate() { field_->setFocus(Qt::OtherFocusReason); }

void TQHooterTextEditorView::deactivate() { field_->setEnabled(false); }

// For a fitting height of 24, 26.9 gives 24 with auto height on, while 27 stays 27 with it off.
// Without snapping, 24 itself also turns the flag off.
TQHooterDraggedHeight TQHooterTextEditorDraggedHeight(double height, double fitting, bool maySnap) {
    // Strictly less than 3 points, unlike the page picture and the overlay.
    if (maySnap && std::abs(height - fitting) < 3) return {std::max(0.0, fitting), true};
    return {std::max(0.0, height), false};
}

void TQHooterTextEditorView::dragBorderTo(Point q, bool maySnap) {
    const Rect box = hooterRect();
    // Measured from the edge that does not move, so the result does not depend on the current
    // height. For a header's box with its top at 262, a line at 211.5 gives 262 - 212 = 50.
    const TQHooterDraggedHeight h = TQHooterTextEditorDraggedHeight(
        isHeader_ ? box.maxY() - (q.y + 0.5) : (q.y - 0.5) - box.minY(), fittingHeight(), maySnap);
    // Both values are compared, since a snap can change the flag while the height stays the same.
    if (h.height == hooterHeight_ && h.autoHeight == autoHeight_) return;
    hooterHeight_ = h.height;
    autoHeight_ = h.autoHeight;
    positionElements();
}

void TQHooterTextEditorView::drawRect(TQGraphicsContext& context, const Rect&) {
    const TQGraphicsStateScope scope(context);
    context.setTextMatrix({});
    const Rect inner = innerFrame();
    context.setStrokeColor({81 / 255.0, 81 / 255.0, 81 / 255.0, 1});
    context.setLineWidth(1);
    // Set in by half the line width, so the whole stroke falls inside the frame.
    context.strokeRect(RectInset(inner, 0.5, 0.5));
    const Rect strip = pageRect(), box = hooterRect();
    {
        const TQGraphicsStateScope clip(context);
        context.clipToRect(inner);
        // The page's shadow, offset (5, -5) and blurred.
        context.fillRectWithBoxBlur(MakeRect(strip.minX() + 5, strip.minY() - 5, strip.width(), strip.height()),
                                    {0, 0, 0, 0.5}, 4);
        context.beginTransparencyLayer();
        // Set after the shadow, which therefore keeps straight edges, and inside the layer, so
        // that the paper and its lines are cut along the wave together.
        clipToJaggedLine(context, strip, !isHeader_);
        context.setFillColor({1, 1, 1, 1});
        context.fillRect(strip);
        const TQRGBColor dashed = TQRGBColorMakeInteger(255, 190, 188), solid = TQRGBColorMakeInteger(197, 197, 197);
        // The box's edge at the page margin, half a point outside it; the draggable line is on the
        // opposite edge.
        const double marginY = isHeader_ ? box.maxY() + 0.5 : box.minY() - 0.5;
        const double leftX = box.minX() - 0.5, rightX = box.maxX() + 0.5;
        line(context, 4, dashed, {strip.minX(), marginY}, {strip.maxX(), marginY});
        line(context, 4, dashed, {leftX, strip.minY()}, {leftX, strip.maxY()});
        line(context, 4, dashed, {rightX, strip.minY()}, {rightX, strip.maxY()});
        // The solid outline leaves the side towards the body text open: its verticals run on to
        // the cut side, over the dashed margin lines drawn before.
        const double cutY = isHeader_ ? strip.minY() : strip.maxY();
        line(context, 1, solid, {leftX, marginY}, {rightX, marginY});
        line(context, 1, solid, {leftX, marginY}, {leftX, cutY});
        line(context, 1, solid, {rightX, marginY}, {rightX, cutY});
        border_.drawInContext(context);
        context.endTransparencyLayer();
    }
    // The measure ends at x 23 and the inner frame starts at 29, so it has to be drawn after the
    // clip to that frame is undone.
    measure_.drawInContext(context);
}

void TQHooterTextEditorView::mouseDown(const TQMouseEvent& event) {
    const Point p = convertPointFromWindow(event.locationInWindow);
    if (border_.hitTest(p)) {
        setFocus(Qt::MouseFocusReason);
        border_.setSelected(true);
        // Either the line or the measure is selected, not both; deselectAllButMe handles the
        // opposite case.
        measure_.resetSelection();
        update();
        if (event.clickCount == 2) {
            hooterHeight_ = fittingHeight();
            autoHeight_ = true;
            positionElements();
            return;
        }
        // The distance from the press to the line is kept for the whole drag, so the line does not
        // jump to the pointer. With the line at 211.5 and a press at 213, a move to 203 puts it at
        // 201.5.
        const Point reference = border_.referencePoint();
        const Point offset = MakePoint(reference.x - p.x, reference.y - p.y);
        TQMouseLoop& loop = mouseLoop();
        // The function stays in this loop until the button is released. Other events taken from it
        // are dropped, and the release position is not applied, so the last drag event decides the
        // height.
        for (;;) {
            const TQMouseEvent next = loop.nextMouseEvent();
            if (next.type == TQMouseEventType::leftMouseUp) break;
            if (next.type != TQMouseEventType::leftMouseDragged) continue;
            const Point q = convertPointFromWindow(next.locationInWindow);
            // Shift is read from each event, so pressing or releasing it during the drag takes
            // effect at the next move.
            dragBorderTo(MakePoint(q.x + offset.x, q.y + offset.y), !(next.modifierFlags & kTQEventShiftMask));
        }
        update();
        return;
    }
    if (measure_.hitTest(p) > 0) {
        setFocus(Qt::MouseFocusReason);
        measure_.trackMouse(event);
    }
}

void TQHooterTextEditorView::keyPressEvent(QKeyEvent* event) {
    const TQKeyEvent key = TQKeyEventFromQt(*event);
    // The measure gets the key first; the line sees only what it leaves, and only while selected.
    if (measure_.keyDown(key)) return;
    if (!border_.selected()) return TQView::keyPressEvent(event);
    const char16_t c = key.characters.isEmpty() ? 0 : key.characters.at(0).unicode();
    std::int64_t count = 0;
    // An arrow moves the line the way it points. A header's line is at the bottom of its box, so
    // down makes it taller; a footer's is at the top, so up does.
    if (c == kTQUpArrowFunctionKey) count = isHeader_ ? -1 : 1;
    if (c == kTQDownArrowFunctionKey) count = isHeader_ ? 1 : -1;
    // Steps start from the height shown: with 500 stored and a cap of 233, the first step is taken
    // from 233.
    const double current = effectiveHooterHeight();
    const double height =
        count == 0 ? current : std::max(0.0, TQMeasureUnit::incrementPointValue(current, count, true));
    // Reached by a key that is not an up or down arrow, and by a step that changes nothing, such
    // as shrinking a height of 0.
    if (height == current) return TQSystemBeep();
    hooterHeight_ = height;
    positionElements();
}

void TQHooterTextEditorView::mouseMoveEvent(QMouseEvent* event) {
    const Point p = convertPointFromWidget(event->position());
    setCursor(border_.hitTest(p) ? QCursor(Qt::SizeVerCursor) : QCursor(Qt::ArrowCursor));
    TQView::mouseMoveEvent(event);
}

void TQHooterTextEditorView::focusOutEvent(QFocusEvent* event) {
    measure_.resetSelection();
    border_.setSelected(false);
    update();
    TQView::focusOutEvent(event);
}

TQStyleEnvironment* TQHooterTextEditorView::styleEnvironmentForHooterView(TQHooterView&) {
    // The field reads the environment only.
    return const_cast<TQStyleEnvironment*>(dialog_.owner().styleEnvironment());
}

TQAutotitleSetup* TQHooterTextEditorView::autotitleSetupForHooterView(TQHooterView&) {
    // The field reads the setup only.
    return const_cast<TQAutotitleSetup*>(dialog_.owner().autotitleSetupForHooterTextEditorDialog());
}

void TQHooterTextEditorView::hooterViewAdjustUI(TQHooterView&) {
    // The field reports while it is set up, before the ruler is made.
    if (ruler_) ruler_->adjust();
}

void TQHooterTextEditorView::hooterViewTextDidChange(TQHooterView&) {
    const double t = field_->textHeight();
    // Text that outgrows the box enlarges it, but the box shrinks with the text only under auto
    // height. At a fixed 50, text of 40 changes nothing; text of 62 sets 62 and turns auto height
    // on, after which going back to 40 sets 40.
    if (t == hooterHeight_ || !(t > hooterHeight_ || autoHeight_)) return;
    hooterHeight_ = t;
    autoHeight_ = true;
    positionElements();
}

std::optional<TQHooterViewOwner::TableChoice>
TQHooterTextEditorView::runInsertTableSheetForHooterView(TQHooterView&, bool rightToLeft) {
    // Read at each request, so a sheet bound after the dialog was made is used. An unbound one
    // answers like a sheet that returned no choice.
    const TQHooterInsertSheets& sheets = TQHooterInsertSheetsHook().get();
    return sheets.table ? sheets.table(&dialog_, rightToLeft) : std::nullopt;
}

std::optional<TQHooterViewOwner::DateChoice> TQHooterTextEditorView::runInsertDateSheetForHooterView(TQHooterView&) {
    const TQHooterInsertSheets& sheets = TQHooterInsertSheetsHook().get();
    return sheets.date ? sheets.date(&dialog_) : std::nullopt;
}

Ref<const TQHyperlink> TQHooterTextEditorView::runHyperlinkPanelForHooterView(TQHooterView&,
                                                                              const TQHyperlink& hyperlink,
                                                                              const TQPanelTextContext& context) {
    return TQHyperlinkEditPanel::runPanel(hyperlink, context, &dialog_);
}

void TQHooterTextEditorView::deselectAllButMe(TQPageWidgetElement& element) {
    if (&element == &measure_) border_.setSelected(false);
}

void TQHooterTextEditorView::setFirstMeasureValue(double first, double, TQPageWidgetMeasure&) {
    // A typed height does not snap and is stored uncapped: with a cap of 233, typing 300 stores
    // 300 while the box and the measure show 233.
    hooterHeight_ = std::max(0.0, first);
    autoHeight_ = false;
    positionElements();
}

// ---- TQHooterTextEditorDialog

TQHooterTextEditorDialog::TQHooterTextEditorDialog(TQHooterTextEditorDialogOwner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner) {
    setObjectName(QStringLiteral("hooterTextEditorDialog"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* inserts = new QHBoxLayout;
    const auto popup = [this](const QString& name, const QString& title) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(title);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setMenu(new QMenu(button));
        return button;
    };
    insertElement_ = popup(QStringLiteral("insertElementPopup"), PageSetupTr::tr("Insert Element"));
    insertMention_ = popup(QStringLiteral("insertMentionPopup"), PageSetupTr::tr("Insert Mention"));
    const TQHooterInsertAction action = [this](TQCommandId command, const ObjectRef& object) {
        insert(command, object);
    };
    TQFillHooterInsertElementMenu(*insertElement_->menu(), action);
    // The owner is asked for its setup during construction, so it must be able to answer before
    // the constructor returns.
    TQFillHooterInsertMentionMenu(*insertMention_->menu(), owner_.autotitleSetupForHooterTextEditorDialog(), action);
    // The field's hyperlink command, with the dialog's panel (the overlay's links are the document's).
    QAction* hyperlink = insertElement_->menu()->addAction(PageSetupTr::tr("&Hyperlink..."));
    TQSetActionCommand(*hyperlink, TQCommandId::InsertHyperlink);
    QObject::connect(hyperlink, &QAction::triggered, this, [this] { insert(TQCommandId::InsertHyperlink, nullptr); });
    // Checked each time the menu opens, because the answer can change with the field's state. The
    // editor view does not exist yet here; it is looked up only when the signal comes.
    QObject::connect(insertElement_->menu(), &QMenu::aboutToShow, this, [this, hyperlink] {
        hyperlink->setEnabled(editor_->hooterView().validateCommand(TQCommandId::InsertHyperlink, nullptr));
    });
    // Tables and dates need the document window's sheets.
    const TQHooterInsertSheets& sheets = TQHooterInsertSheetsHook().get();
    for (QAction* item : insertElement_->menu()->actions()) {
        // An action without a command gives an empty optional, which equals neither command, so
        // its state is left alone.
        const std::optional<TQCommandId> command = TQCommandRegistry::commandOfAction(item);
        if (command == TQCommandId::InsertTable) item->setEnabled(bool(sheets.table));
        if (command == TQCommandId::InsertDate) item->setEnabled(bool(sheets.date));
    }
    // The title items stand for the buttons' own titles.
    insertElement_->menu()->actions().first()->setVisible(false);
    insertMention_->menu()->actions().first()->setVisible(false);
    inserts->addWidget(insertElement_);
    inserts->addWidget(insertMention_);
    inserts->addStretch();
    // The editor view comes before the tab well, whose delegate is the view's ruler.
    editor_ = new TQHooterTextEditorView(*this, this);
    tabWell_ = new TQTabWell(this);
    tabWell_->setObjectName(QStringLiteral("hooterTabWell"));
    tabWell_->setFixedSize(int(TQTabWell::kDefaultWidth), int(TQTabWell::kDefaultHeight));
    tabWell_->setDelegate(&editor_->ruler());
    inserts->addWidget(tabWell_);
    layout->addLayout(inserts);
    layout->addWidget(editor_, 0, Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(PageSetupTr::tr("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    // With auto-default off on both buttons, QDialog does not turn a Return it receives into a
    // click on Save or Cancel.
    cancel_->setAutoDefault(false);
    save_ = new QPushButton(PageSetupTr::tr("&Save"), this);
    save_->setObjectName(QStringLiteral("saveButton"));
    save_->setAutoDefault(false);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    layout->addLayout(buttons);
    // Keeps the dialog at its layout's size, so it follows the editor view when setIsHeader gives
    // that a new fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TQHooterTextEditorDialog::~TQHooterTextEditorDialog() {
    // The well goes after the editor view and its ruler.
    tabWell_->setDelegate(nullptr);
}

void TQHooterTextEditorDialog::setIsHeader(bool isHeader, Size pageSize, const TQPageMargins& margins,
                                           bool innerSideOnLeft) {
    editor_->setIsHeader(isHeader, pageSize, margins, innerSideOnLeft);
    // The three values go in with a single arg call, so a percent sign and digit inside a style
    // name is not taken for a placeholder.
    setWindowTitle(QStringLiteral("%1: %2: %3")
                       .arg(owner_.styleName(), owner_.pageTypeString(),
                            isHeader ? PageSetupTr::tr("Header") : PageSetupTr::tr("Footer")));
}

void TQHooterTextEditorDialog::setHooterText(const AttributedString& text, double height, bool autoHeight) {
    editor_->setHooterText(text, height, autoHeight);
}

bool TQHooterTextEditorDialog::run() {
    adjustSize();
    show();
    raise();
    // The palettes act on the field over the dialog; the field gives them back as it is disabled.
    const TQTPalettesLiveOver palettes(*this);
    activateWindow();
    editor_->activate();
    const bool saved = exec() == QDialog::Accepted;
    // Done while the palettes object is still in scope; it is destroyed only when the function
    // returns. The text and height stay readable afterwards.
    editor_->deactivate();
    hide();
    return saved;
}

void TQHooterTextEditorDialog::insert(TQCommandId command, const ObjectRef& object) {
    TQHooterView& field = editor_->hooterView();
    // The click on the menu, or an earlier one on the line, may have taken the focus from the
    // field.
    field.setFocus(Qt::OtherFocusReason);
    if (command == TQCommandId::InsertSpacialCharacter) {
        // An object that is not a string inserts nothing, without a beep.
        if (const auto* character = objectCast<const String>(object.get())) field.insertText(character->string());
        return;
    }
    if (command == TQCommandId::InsertAutomaticNumber) {
        const auto* flow = objectCast<const TQAutotitleFlow>(object.get());
        if (!flow) return TQSystemBeep();
        return field.insertAutomaticNumberForFlow(*flow);
    }
    // Tables, dates and hyperlinks go to the field as plain commands; it gets the choice or the
    // link through the editor view's run functions.
    field.doCommandBySelector(command);
}

}  // namespace kavrit
