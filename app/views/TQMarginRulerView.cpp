/*
 * Draws a paragraph ruler and keeps the state it shows: the container's edges, the zoom, the
 * margins, the indent, the list symbol and the tabs. The adjust method pulls that state from the
 * controller's paragraph editor and passes it through setters that repaint only on a change.
 * Positions are stored in points at 100 % from a container edge, and scaleValue and
 * unscaleLocation turn them into view coordinates and back, taking zoom and text direction into
 * account. Drawing goes from frame and background through scale and tabs to the margin markers.
 * The edges and the zoom must be set before the margins, which are fitted to the container width.
 */
#include "app/views/TQMarginRulerView.h"

#include "app/controls/TQControlDrawing.h"

#include "layout/TQEffectiveParagraphAttributes.h"

#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/graphics/TQGraphicsStateScope.h"
#include "shaping/TQFont.h"
#include "shaping/TQFontManager.h"

#include <QEvent>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kavrit {
namespace {

constexpr double kCm = TQMeasureUnit::kPointsPerCentimeter;
constexpr double kInch = TQMeasureUnit::kPointsPerInch;

// One run of ticks: height, first offset and step in points at 100 %, the tick left out every
// skip-th (0: none) and every number-th numbered (0: none).
struct TickRun {
    double height, offset, step;
    int skipEvery = 0;
    int numberEvery = 0;
};

// The further the zoom goes in, the finer the ticks, while far out the numbers thin out to every
// second or fourth centimetre so that they don't collide.
std::vector<TickRun> centimetreRuns(double s) {
    if (s < 0.25) return {{9, 0, kCm, 0, 4}};
    if (s < 0.5) return {{9, 0, kCm, 0, 2}, {4, kCm / 2, kCm}};
    if (s <= 1.5) return {{9, 0, kCm, 0, 1}, {4, kCm / 2, kCm}};
    // The millimetre run leaves out each fifth tick: 1 to 4 mm are drawn, 5 mm is left to the
    // half-centimetre run, and 10 mm to the numbered one.
    return {{9, 0, kCm, 0, 1}, {5, kCm / 2, kCm}, {3, kCm / 10, kCm / 10, 5}};
}

// Each finer run starts half its own step in, so it fills only the gaps of the coarser ones:
// quarters fall at 1/4 and 3/4, eighths at 1/8, 3/8, 5/8 and 7/8. No position is ticked twice.
std::vector<TickRun> inchRuns(double s) {
    const double i = kInch;
    if (s <= 0.2) return {{9, 0, i, 0, 1}, {4, i / 2, i}};
    if (s <= 0.25) return {{9, 0, i, 0, 1}, {4, i / 2, i}, {3, i / 4, i / 2}};
    if (s < 1.5) return {{9, 0, i, 0, 1}, {4, i / 2, i}, {3, i / 4, i / 2}, {2, i / 8, i / 4}};
    if (s <= 2) return {{9, 0, i, 0, 1}, {5, i / 2, i}, {4, i / 4, i / 2}, {3, i / 8, i / 4}, {2, i / 16, i / 8}};
    return {{9, 0, i, 0, 1},   {6, i / 2, i},      {5, i / 4, i / 2},
            {4, i / 8, i / 4}, {3, i / 16, i / 8}, {2, i / 32, i / 16}};
}

std::vector<TickRun> pointRuns(double s) {
    const double i = kInch;
    if (s <= 0.2) return {{9, 0, i, 0, 4}, {4, i / 2, i}};
    if (s <= 0.25) return {{9, 0, i, 0, 2}, {4, i / 2, i}, {3, i / 4, i / 2}};
    if (s < 1.5) return {{9, 0, i, 0, 1}, {4, i / 2, i}, {3, i / 4, i / 2}, {2, i / 8, i / 4}};
    // The last run ticks each 3 points but drops each third tick, so 3 and 6 are drawn and 9 is
    // left out. With 72 points to the inch, 9 is an eighth of an inch, where the coarser runs
    // already have a tick.
    return {{9, 0, i, 0, 1}, {6, i / 2, i}, {5, i / 4, i / 2}, {4, i / 8, i / 4}, {3, 3, 3, 3}};
}

const TQContextColor kGreyFrame{0.5, 0.5, 0.5, 1};

}  // namespace

TQMarginRulerView::TQMarginRulerView(QWidget* parent) : TQView(parent), tabs_(TQMutableTabGroup::emptyGroup()) {
    setAcceptDrops(true);
    setMouseTracking(true);
    numberFont_ = TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("Monaco"));
    // The fallback may also yield nothing, which is why drawRect tests the font before using it.
    if (!numberFont_) numberFont_ = TQFontManager::fontManager().getDefaultFont();
    setDefaultTabType(TQTabType::regularTab());
    // The unit is read afresh whenever the scale is drawn, so a repaint is enough to switch it.
    observer_.observe(tqmeasureUnitsChanged, nullptr, [this](const Notification&) { update(); });
}

TQMarginRulerView::~TQMarginRulerView() {
    stopTrackingGuide();
    killValuePopup();
}

// ---- owner side

void TQMarginRulerView::adjust() {
    // The setters repaint what they change; what has no setter is compared here, so that the
    // status refresh after every key repaints nothing while the paragraph looks the same.
    const auto drawnState = [this] { return std::tuple(isActive_, mode_, listMarginLimit_); };
    // Taken before anything is assigned. Each way out of the method has to call finish, or a
    // change in one of these three fields would not be repainted.
    const auto before = drawnState();
    const auto finish = [&] {
        if (drawnState() != before) update();
    };
    TQParagraphAttributesUIClient* editor = controller_ ? controller_->getParagraphAttributesEditor() : nullptr;
    auto showNothing = [this] {
        mode_ = 0;
        listMarginLimit_ = 0;
        setStartMarginEndMarginIndentSymbolPosition(0, 0, 0, 0);
        setIsRTL(false);
        setSelectedTab(0);
    };
    if (!editor) {
        isActive_ = false;
        // With no editor the ruler shows a bare scale across the whole view at 100 %.
        setScaleFactor(1);
        setLeftRight(0, width());
        showNothing();
        finish();
        return;
    }
    isActive_ = true;
    setScaleFactor(controller_->getViewZoomPercent() / 100);
    const std::optional<Rect> container = editor->paragraphContainerRectInView(*this);
    // Without a container rectangle the margins, tabs and mode keep their previous values; only
    // the active state and the zoom have been updated.
    if (!container) {
        finish();
        return;
    }
    // Must come before the margins are set, because they are limited to the container width
    // computed from these edges and the zoom.
    setLeftRight(container->minX(), container->maxX());
    const AttributedString::Attributes attributes = editor->paragraphAttributes();
    if (!attributes) {
        showNothing();
        finish();
        return;
    }
    const TQEffectiveParagraphAttributes resolved(*attributes, editor->autotitleSetup());
    const bool canEditList = controller_->getListAttributesEditor() != nullptr;
    // List mode needs both a list level and a controller that can edit lists. A list paragraph
    // without such an editor falls through to the tests below.
    if (resolved.currListLevelAttributes() && canEditList) {
        mode_ = 1;
        listMarginLimit_ = resolved.listMarginLimit();
        // The handles show the real positions, which can differ from the paragraph's own margin
        // and indent, so the latter are kept separately here and in the continuation mode.
        paragraphStartMargin_ = resolved.sstartMargin();
        paragraphIndent_ = resolved.iindent();
        setStartMarginEndMarginIndentSymbolPosition(resolved.realStartMargin(), resolved.eendMargin(),
                                                    resolved.realIndent(), resolved.symbolPosition());
    } else if (resolved.continuationLevelPlusOne() != 0) {
        // A continuation paragraph also shows real positions but has no symbol handle, since
        // drawMarkers draws that one in mode 1 only.
        mode_ = 2;
        listMarginLimit_ = 0;
        paragraphStartMargin_ = resolved.sstartMargin();
        paragraphIndent_ = resolved.iindent();
        setStartMarginEndMarginIndentSymbolPosition(resolved.realStartMargin(), resolved.eendMargin(),
                                                    resolved.realIndent(), 0);
    } else {
        mode_ = 0;
        listMarginLimit_ = 0;
        setStartMarginEndMarginIndentSymbolPosition(resolved.sstartMargin(), resolved.eendMargin(), resolved.iindent(),
                                                    0);
    }
    setIsRTL(resolved.direction() == 1);
    setTabs(resolved.tabs().get());
    setSelectedTab(editor->getSelectedTab());
    finish();
}

void TQMarginRulerView::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    update();
}

void TQMarginRulerView::setFrameColor(const TQContextColor& color) {
    frameColor_ = color;
    update();
}

void TQMarginRulerView::setFrameVertically(bool vertically) {
    frameVertically_ = vertically;
    update();
}

TQContextColor TQMarginRulerView::frameColor() const { return frameColor_.value_or(kGreyFrame); }

void TQMarginRulerView::setLeftRight(double left, double right) {
    if (left_ == left && right_ == right) return;
    left_ = left;
    right_ = right;
    update();
}

void TQMarginRulerView::setScaleFactor(double scale) {
    // A zoom that is no positive number shows the scale at 100 %.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    // The factor stays positive and finite after the check above, which containerWidth and
    // unscaleLocation rely on when they divide by it.
    if (scaleFactor_ == scale) return;
    scaleFactor_ = scale;
    update();
}

void TQMarginRulerView::setIsRTL(bool rtl) {
    if (isRTL_ == rtl) return;
    isRTL_ = rtl;
    update();
}

void TQMarginRulerView::setTabs(const TQTabGroup* tabs) {
    // A null group is treated as one without tabs, so passing null clears the ruler.
    const TQTabGroup empty;
    const TQTabGroup& group = tabs ? *tabs : empty;
    if (tabs_->isEqualToTabGroup(group)) return;
    tabs_->setTabGroup(group);
    update();
}

void TQMarginRulerView::setSelectedTab(std::uint64_t tab) {
    if (selectedTab_ == tab) return;
    selectedTab_ = tab;
    update();
}

// In points at 100 %: edges at 50 and 450 with a zoom of 2 give 200.
double TQMarginRulerView::containerWidth() const { return (right_ - left_) / scaleFactor_; }

void TQMarginRulerView::setStartMarginEndMarginIndentSymbolPosition(double start, double end, double indent,
                                                                    double symbol) {
    const double w = containerWidth();
    // Margins that don't fit are scaled in proportion to fill the width. With a width of 300, a
    // start of 300 and an end of 100 become 225 and 75; an indent of 250 would still reach past
    // the end margin, so it is pulled back to 225. The symbol position is not limited.
    if (start + end > w || end + indent > w) {
        const double sum = start + end;
        // A sum of zero would divide by zero, so both margins become 0 and the indent is limited
        // to the width alone.
        start = sum > 0 ? w * start / sum : 0;
        end = sum > 0 ? w - start : 0;
        if (end + indent > w) indent = sum > 0 ? start : std::min(indent, w);
    }
    // Compared after fitting, so different requests that end in the same positions cause no
    // repaint.
    if (start == startMargin_ && end == endMargin_ && indent == indent_ && symbol == listSymbolPosition_) return;
    startMargin_ = start;
    endMargin_ = end;
    indent_ = indent;
    listSymbolPosition_ = symbol;
    update();
}

// ---- conversions

double TQMarginRulerView::scaleValue(double value, bool reversed) const {
    // Values count from the leading edge, reversed ones from the trailing edge. With edges 50 and
    // 450 and a zoom of 2, a value of 30 lands at 110, or at 390 when reversed; in right-to-left
    // text the two swap.
    return reversed == isRTL_ ? left_ + value * scaleFactor_ : right_ - value * scaleFactor_;
}

double TQMarginRulerView::unscaleLocation(double x, bool reversed) const {
    // The exact inverse of scaleValue for the same reversed flag: 390 reversed gives (450 - 390) /
    // 2 = 30. Passing a different flag measures from the wrong edge.
    return reversed == isRTL_ ? (x - left_) / scaleFactor_ : (right_ - x) / scaleFactor_;
}

// Gives view coordinates, where valueForPart gives points at 100 %. The tab identification matters
// only for the tab part, and an unknown one yields 0.
double TQMarginRulerView::locationForPart(TQRulerPart part, std::uint64_t tabID) const {
    switch (part) {
    case kTQRulerStartMargin: return scaleValue(startMargin_, false);
    // The end margin is the one part measured from the trailing edge.
    case kTQRulerEndMargin: return scaleValue(endMargin_, true);
    case kTQRulerIndent: return scaleValue(indent_, false);
    case kTQRulerListSymbol: return scaleValue(listSymbolPosition_, false);
    case kTQRulerTab: {
        const Ref<const TQTab> tab = tabs_->tabWithIdentification(tabID);
        return tab ? scaleValue(tab->position(), false) : 0;
    }
    default: return 0;
    }
}

double TQMarginRulerView::valueForPart(TQRulerPart part, std::uint64_t tabID) const {
    switch (part) {
    case kTQRulerStartMargin: return startMargin_;
    case kTQRulerEndMargin: return endMargin_;
    case kTQRulerIndent: return indent_;
    case kTQRulerListSymbol: return listSymbolPosition_;
    case kTQRulerTab: {
        const Ref<const TQTab> tab = tabs_->tabWithIdentification(tabID);
        return tab ? tab->position() : 0;
    }
    default: return 0;
    }
}

// ---- TQTrackingRuler

void TQMarginRulerView::trackingRulerStartTracking(TQTrackingView& view, double x) {
    // Only the address is kept, so the view has to stay alive until trackingRulerFinishTracking
    // clears it.
    externalTrackingView_ = &view;
    // Stored in the tracking view's own coordinates; drawRect converts it on each repaint.
    externalTrackingPosition_ = x;
    update();
}

void TQMarginRulerView::trackingRulerUpdatePosition(double x) {
    externalTrackingPosition_ = x;
    update();
}

void TQMarginRulerView::trackingRulerFinishTracking() {
    externalTrackingView_ = nullptr;
    update();
}

// ---- TQTabWellDelegate

void TQMarginRulerView::setDefaultTabType(const TQTabType* type) {
    // Null selects the regular tab, so the stored type is never null through this setter. The
    // signal goes out even when the type stays the same.
    defaultTabType_ = type ? type : TQTabType::regularTab();
    emit defaultTabTypeChanged();
}

// ---- drawing

bool TQMarginRulerView::windowCountsAsMain() const {
    const QWidget* w = window();
    // A window that isn't visible counts as main too, so a ruler drawn before its window appears
    // is not dimmed.
    return !w || w->isActiveWindow() || !w->isVisible();
}

bool TQMarginRulerView::event(QEvent* event) {
    // The drawing is dimmed in an inactive window, so a change of activation needs a repaint. The
    // event still goes on to the base class.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
    return TQView::event(event);
}

void TQMarginRulerView::drawRect(TQGraphicsContext& context, const Rect&) {
    const bool main = windowCountsAsMain();
    const double alpha = main && enabled_ ? 1.0 : 0.5;
    const Rect bounds = MakeRect(0, 0, width(), height());
    {
        // Confines the font, colours and clip to this block. The markers are drawn after it ends,
        // so the clip set here does not cut them.
        const TQGraphicsStateScope state(context);
        context.setLineWidth(1);
        context.setTextMatrix(AffineTransform{});
        if (numberFont_) context.setFont(numberFont_->graphicsFont());
        context.setFontSize(8);
        if (frameVertically_) {
            context.setStrokeColor(frameColor());
            // The half-unit inset makes the one-unit stroke cover whole units along the edge.
            context.strokeRect(MakeRect(0.5, 0.5, bounds.width() - 1, bounds.height() - 1));
            // The clip keeps the background fill below, which covers the full bounds, from
            // painting over the frame.
            context.clipToRect(MakeRect(1, 1, bounds.width() - 2, bounds.height() - 2));
        } else {
            context.setFillColor(frameColor());
            context.fillRect(MakeRect(0, 0, bounds.width(), 1));
            context.clipToRect(MakeRect(0, 1, bounds.width(), bounds.height() - 1));
        }
        context.setFillColor({236 / 255.0, 236 / 255.0, 236 / 255.0, alpha});
        context.fillRect(bounds);
        // Sets the colours for drawScale, which sets none itself; the dimming is already in their
        // alpha.
        context.setFillColor({0, 0, 0, alpha});
        context.setStrokeColor({136 / 255.0, 136 / 255.0, 136 / 255.0, alpha});
        drawScale(context, alpha);
        if (isActive_) drawTabs(context, main);
        // A tab dragged off the ruler is drawn at the stored drag position instead of on the ruler
        // line; drawTabs leaves it out for that reason.
        if (isTracking_ && trackingWhich_ == kTQRulerTab && tabIsHanging_) {
            const Ref<const TQTab> tab = tabs_->tabWithIdentification(trackingWhichTab_);
            if (tab)
                TQTabDrawer::drawTabOfKind(
                    context, tab->type()->value(),
                    {.x = position_.x, .rulerLine = position_.y, .selected = true, .alpha = alpha}, isRTL_);
        }
        if (externalTrackingView_) {
            double x = externalTrackingPosition_;
            // The position goes through global coordinates, since the other view may have a
            // different origin. If it is no TQView, x is used as it stands.
            if (auto* view = dynamic_cast<TQView*>(externalTrackingView_))
                x = convertPointFromWidget(mapFromGlobal(view->mapToGlobal(view->convertPointToWidget({x, 0})))).x;
            context.setFillColor({0, 0, 1, 0.5});
            context.fillRect(MakeRect(x - 1, 0, 2, bounds.height()));
        }
    }
    if (isActive_) drawMarkers(context, alpha);
}

void TQMarginRulerView::drawScale(TQGraphicsContext& context, double alpha) {
    const TQMeasureUnit* unit = TQMeasureUnit::defaultMeasureUnit();
    const std::int32_t unitValue = unit ? unit->value() : TQMeasureUnit::kPoints;
    const double s = scaleFactor_;
    std::vector<TickRun> runs;
    std::uint32_t numberStep = 1;
    switch (unitValue) {
    case TQMeasureUnit::kCentimeters: runs = centimetreRuns(s); break;
    case TQMeasureUnit::kInches: runs = inchRuns(s); break;
    default:
        runs = pointRuns(s);
        // The points scale has its numbered ticks at whole inches, so its labels count in steps of
        // 72 instead of 1.
        numberStep = 72;
        break;
    }
    // Offsets and steps are in points at 100 % and are multiplied by the zoom; tick heights stay
    // fixed. A run without numbers passes an increment of 0, but its period stays 1 and not 0. The
    // skip period counts the ticks drawn between two omitted ones, so leaving out each fifth
    // passes 4.
    for (const TickRun& run : runs) {
        TQDrawRulerTicks(context, {.zeroLeftToRight = left_,
                                   .zeroRightToLeft = right_,
                                   .tickLength = run.height,
                                   .offset = run.offset * s,
                                   .step = run.step * s,
                                   .fontSize = 8,
                                   .baseline = kRulerLine,
                                   .numberY = kNumberRow,
                                   .skipPeriod = run.skipEvery > 0 ? run.skipEvery - 1 : 0,
                                   .numberIncrement = run.numberEvery > 0 ? numberStep : 0,
                                   .numberPeriod = run.numberEvery > 0 ? run.numberEvery : 1,
                                   .rightToLeft = isRTL_,
                                   .glypher = numberFont_.get(),
                                   .leftLimit = -10,
                                   .rightLimit = width() + 10.0});
    }
    (void)alpha;
    context.beginPath();
    context.moveTo({-10, kRulerLine + 0.5});
    context.lineTo({width() + 10.0, kRulerLine + 0.5});
    context.drawPath(TQPathDrawingMode::stroke);
}

void TQMarginRulerView::drawTabs(TQGraphicsContext& context, bool mainWindow) {
    const double w = containerWidth();
    bool haveComboStart = false;
    double comboStart = 0;
    for (const Ref<const TQTab>& tab : tabs_->array()) {
        // In list mode, tabs before the limit are not shown. As the test comes first, they take no
        // part in the pairing below either.
        if (mode_ == 1 && tab->position() < listMarginLimit_) continue;
        const double x = scaleValue(tab->position(), false);
        // Tabs at or past the end margin are dimmed: with a width of 200 and an end margin of 30,
        // a tab at 169 is full strength and one at 170 is not.
        const double alpha = tab->position() < w - endMargin_ && mainWindow ? 1.0 : 0.5;
        const bool selected = tab->identification() == selectedTab_ || (isTracking_ && trackingWhich_ == kTQRulerTab &&
                                                                        tab->identification() == trackingWhichTab_);
        const std::int32_t kind = tab->type()->value();
        // Tabs of kinds 0 and 1 are joined in pairs in array order: first with second, third with
        // fourth. Other kinds in between don't break a pair, and an odd one at the end gets no
        // line.
        if (kind == 0 || kind == 1) {
            if (!haveComboStart) {
                comboStart = x;
                haveComboStart = true;
            } else {
                {
                    const TQGraphicsStateScope state(context);
                    context.setStrokeColor({0.267, 0.267, 0.267, 1});
                    context.beginPath();
                    context.moveTo({comboStart, kComboConnection + 0.5});
                    context.lineTo({x, kComboConnection + 0.5});
                    context.drawPath(TQPathDrawingMode::stroke);
                }
                haveComboStart = false;
            }
        }
        // Tested after the pairing, so a hanging tab still counts as one end of a connecting line.
        if (selected && isTracking_ && tabIsHanging_) continue;
        TQTabDrawer::drawTabOfKind(context, kind,
                                   {.x = x, .rulerLine = kRulerLine, .selected = selected, .alpha = alpha}, isRTL_);
    }
}

void TQMarginRulerView::drawMarkers(TQGraphicsContext& context, double alpha) {
    // The allowance of 10 on each side keeps a marker whose centre lies just outside the view
    // partly visible.
    auto visible = [this](double x) { return x > -10 && x < width() + 10.0; };
    auto dragged = [this](TQRulerPart part) { return isTracking_ && trackingWhich_ == part; };
    // Going through locationForPart places the markers correctly for both text directions and the
    // current zoom.
    const double start = locationForPart(kTQRulerStartMargin, 0), end = locationForPart(kTQRulerEndMargin, 0);
    const double indent = locationForPart(kTQRulerIndent, 0), symbol = locationForPart(kTQRulerListSymbol, 0);
    // Margins and indent sit on opposite sides of the ruler line, so the start margin and the
    // indent stay distinguishable when they share a position.
    const double marginLine = kRulerLine - 6, indentLine = kRulerLine + 6;
    if (visible(start))
        TQTabDrawer::drawMargin(
            context, {.x = start, .rulerLine = marginLine, .selected = dragged(kTQRulerStartMargin), .alpha = alpha});
    if (visible(end))
        TQTabDrawer::drawMargin(
            context, {.x = end, .rulerLine = marginLine, .selected = dragged(kTQRulerEndMargin), .alpha = alpha});
    if (visible(indent))
        TQTabDrawer::drawIndent(
            context, {.x = indent, .rulerLine = indentLine, .selected = dragged(kTQRulerIndent), .alpha = alpha});
    if (mode_ == 1 && visible(symbol))
        TQTabDrawer::drawListSymbolPosition(
            context, {.x = symbol, .rulerLine = marginLine, .selected = dragged(kTQRulerListSymbol), .alpha = alpha});
}

}  // namespace kavrit
