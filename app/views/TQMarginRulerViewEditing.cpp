// The margin ruler's editing: hit tests, the drag loop with snapping and limits, writing values
// back through the paragraph and list editors, adding, retyping and removing tab stops, drops
// from the tab well, the value popup, the drag guide and the cursor.
#include "app/views/TQMarginRulerView.h"
#include "app/views/ViewsTr.h"

#include "app/controls/TQToolbarItems.h"

#include "base/TQValueTypes.h"
#include "layout/TQEffectiveParagraphAttributes.h"

#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/Log.h"
#include "model/vocabulary/TQFloat.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

// The vertical bands below are offsets from this line, with y growing upwards. As kL is 15, the
// band kL - 20 to kL + 10 used for adding and dragging tabs runs from -5 to 25.
constexpr double kL = TQMarginRulerView::kRulerLine;

bool rulerInY(double y, double from, double to) { return y >= from && y <= to; }
double rulerPointRound(double v) { return std::round(v); }

}  // namespace

// ---- hit testing

TQRulerHit TQMarginRulerView::hitTestTabs(Point point) const {
    TQRulerHit hit;
    hit.delta.y = kL - point.y;
    if (!rulerInY(point.y, kL, kL + 20)) return hit;
    for (const Ref<const TQTab>& tab : tabs_->array()) {
        // Tabs before the list's limit cannot be picked in mode 1.
        if (mode_ == 1 && tab->position() < listMarginLimit_) continue;
        const double x = scaleValue(tab->position(), false);
        if (x - 2 < point.x && point.x <= x + 2) {
            hit.part = kTQRulerTab;
            hit.tabID = tab->identification();
            hit.delta.x = rulerPointRound(x - point.x);
        }
    }
    return hit;
}

// Settles which marker wins where several overlap. End margin is tried before start margin, then
// the indent in the band above them, then the list symbol, which exists in mode 1 alone and has
// the narrower tolerance of 2.
TQRulerHit TQMarginRulerView::hitTestRulerElement(Point point) const {
    TQRulerHit marker;
    marker.delta.y = kL - point.y;
    auto near = [&](TQRulerPart part, double tolerance) {
        const double x = locationForPart(part, 0);
        if (std::abs(point.x - x) > tolerance) return false;
        marker.part = part;
        marker.delta.x = rulerPointRound(x - point.x);
        return true;
    };
    if (rulerInY(point.y, kL - 6, kL + 4)) {
        if (!near(kTQRulerEndMargin, 4)) near(kTQRulerStartMargin, 4);
    }
    if (marker.part == kTQRulerNothing && rulerInY(point.y, kL + 5, kL + 15)) near(kTQRulerIndent, 4);
    if (marker.part == kTQRulerNothing && mode_ == 1 && rulerInY(point.y, kL - 3, kL + 4)) near(kTQRulerListSymbol, 2);
    // Tabs share part of the height with the margin markers, so both are looked up before
    // choosing. End margin and list symbol beat a tab.
    const TQRulerHit tab = hitTestTabs(point);
    switch (marker.part) {
    case kTQRulerEndMargin:
    case kTQRulerListSymbol: return marker;
    // A start margin of 0 gives way to a tab at the same spot, so that tab can still be grabbed;
    // above 0 the margin wins. The indent follows the same rule.
    case kTQRulerStartMargin: return startMargin_ > 0 || tab.part != kTQRulerTab ? marker : tab;
    case kTQRulerIndent: return indent_ > 0 || tab.part != kTQRulerTab ? marker : tab;
    default: return tab;
    }
}

// ---- ranges and values

bool TQMarginRulerView::getUnscaledRangeForPart(TQRulerPart part, std::uint64_t tabID, double* minimum,
                                                double* maximum) const {
    // The limits are in unscaled values, and hi can end up below lo when there is little room.
    // Callers therefore clamp to max(lo, hi), since std::clamp needs ordered bounds.
    const double w = containerWidth();
    double lo = 0, hi = w;
    bool known = true;
    switch (part) {
    case kTQRulerStartMargin:
    case kTQRulerIndent:
    case kTQRulerListSymbol:
        // In mode 1 the list's limit is the floor and the end margin the ceiling. Otherwise these
        // parts must stay before the front tab: with that tab at 72 they reach 71.99, and with no
        // tabs they reach the end margin.
        if (mode_ == 1) {
            lo = listMarginLimit_;
            hi = w - endMargin_;
        } else {
            lo = 0;
            hi = tabs_->count() > 0 ? tabs_->array().front()->position() - 0.01 : w - endMargin_;
        }
        break;
    case kTQRulerEndMargin:
        lo = 0;
        // The end margin is measured from the opposite side, so its room is what the larger of
        // start margin and indent leaves. With a width of 468, start 36 and indent 54 it may grow
        // to 414.
        hi = w - std::max(startMargin_, indent_);
        break;
    case kTQRulerTab: {
        // The tab group supplies the limits set by the other tabs; -1 means no limit on the end
        // side, and the container width less 0.01 takes its place.
        double startLimit = 0, endLimit = -1;
        tabs_->getTabMovementRangeStartLimitEndLimit(tabID, &startLimit, &endLimit);
        if (endLimit == -1) endLimit = w - 0.01;
        // A tab stays just past both start margin and indent: 36 and 54 give a minimum of 54.01.
        // Outside mode 0 the ruler's margins are not the paragraph's own, so the values kept for
        // the paragraph are used, in mode 1 together with the list's limit.
        if (mode_ == 0)
            lo = std::max({startLimit, startMargin_ + 0.01, indent_ + 0.01});
        else
            lo = std::max({startLimit, paragraphStartMargin_ + 0.01, paragraphIndent_ + 0.01,
                           mode_ == 1 ? listMarginLimit_ : 0.0});
        hi = std::min(w, endLimit);
        break;
    }
    default:
        TQLog_imp(1, QStringLiteral("getUnscaledRangeForPart: unknown part type: %1"), int(part));
        known = false;
        break;
    }
    if (minimum) *minimum = lo;
    if (maximum) *maximum = hi;
    return known;
}

// The step in points for the user's measure unit. Inches and points share 9, an eighth of an inch;
// with no default unit the step is 1.
double TQMarginRulerView::snapUnit() const {
    const TQMeasureUnit* unit = TQMeasureUnit::defaultMeasureUnit();
    switch (unit ? unit->value() : -1) {
    case TQMeasureUnit::kPoints:
    case TQMeasureUnit::kInches: return 9;
    case TQMeasureUnit::kCentimeters: return TQMeasureUnit::kCentimeterStep;
    default: return 1;
    }
}

// Rounds to the nearest multiple of the step, halves going away from zero. With a step of 9, 40
// gives 36 and 41 gives 45. The result may lie outside a part's range, so callers clamp after
// snapping.
double TQMarginRulerView::snapValue(double value) const {
    const double unit = snapUnit();
    return double(std::round(float(value / unit))) * unit;
}

// The common way to move a part, used by drags, the value popup and the placing of tab pairs. It
// clamps the value, updates the ruler's own state first and then writes the attribute that the
// mode calls for. Without an editor the ruler alone changes.
void TQMarginRulerView::setUnscaledValue(double value, TQRulerPart part, std::uint64_t tabID) {
    double lo = 0, hi = 0;
    getUnscaledRangeForPart(part, tabID, &lo, &hi);
    const double v = std::clamp(value, lo, std::max(lo, hi));
    TQParagraphAttributesUIClient* editor = controller_ ? controller_->getParagraphAttributesEditor() : nullptr;
    TQListAttributesUIClient* list = controller_ ? controller_->getListAttributesEditor() : nullptr;
    auto writeMargins = [&](double start, double end, double indent) {
        if (editor)
            editor->setCurrentParagraphAttribute(xml_margins,
                                                 TQParagraphMargins::marginsWithStartEndIndent(start, end, indent));
    };
    // Each list change starts from the empty override and adds a single position, so the other
    // list settings are not part of what is written.
    auto writeOverride = [&](const Ref<const TQListLevelAttributesOverride>& o) {
        if (list) list->setCurrentListLevelOverride(o);
    };
    const auto empty = TQListLevelAttributesOverride::emptyOverride();
    switch (part) {
    case kTQRulerStartMargin:
        if (mode_ == 1) {
            // List positions are stored relative to the list's limit while the ruler shows them
            // from the container's start. With a limit of 18, a margin dragged to 54 is written as
            // 36.
            const double m = std::max(v, listMarginLimit_);
            setStartMarginEndMarginIndentSymbolPosition(m, endMargin_, indent_, listSymbolPosition_);
            writeOverride(empty->listLevelAttributesOverrideByAddingMarginPosition(m - listMarginLimit_));
        } else {
            setStartMarginEndMarginIndentSymbolPosition(v, endMargin_, indent_, listSymbolPosition_);
            // Mode 2 edits the continuation margin, an attribute of its own holding one number.
            // Mode 0 writes the fields rather than v, because the setter above may have fitted the
            // margins to the width.
            if (mode_ == 2) {
                if (editor) editor->setCurrentParagraphAttribute(xml_continuation_margin, TQFloat::floatWithNumber(v));
            } else {
                writeMargins(startMargin_, endMargin_, indent_);
            }
        }
        break;
    case kTQRulerEndMargin:
        setStartMarginEndMarginIndentSymbolPosition(startMargin_, v, indent_, listSymbolPosition_);
        // The margins attribute is written as a whole. In modes 1 and 2 the shown start and indent
        // belong to the list or the continuation, so the paragraph's own two values accompany the
        // new end margin; writing the shown ones would overwrite the paragraph's.
        if (mode_ == 0)
            writeMargins(startMargin_, endMargin_, indent_);
        else
            writeMargins(paragraphStartMargin_, endMargin_, paragraphIndent_);
        break;
    case kTQRulerIndent:
        if (mode_ == 1) {
            const double m = std::max(v, listMarginLimit_);
            setStartMarginEndMarginIndentSymbolPosition(startMargin_, endMargin_, m, listSymbolPosition_);
            writeOverride(empty->listLevelAttributesOverrideByAddingIndentPosition(m - listMarginLimit_));
        } else {
            setStartMarginEndMarginIndentSymbolPosition(startMargin_, endMargin_, v, listSymbolPosition_);
            if (mode_ == 2) {
                if (editor) editor->setCurrentParagraphAttribute(xml_continuation_indent, TQFloat::floatWithNumber(v));
            } else {
                writeMargins(startMargin_, endMargin_, indent_);
            }
        }
        break;
    case kTQRulerTab:
        // The tab moves inside the ruler's group and then the whole group is written, as the
        // editor takes tab stops as one attribute.
        tabs_->setTabPosition(tabID, v);
        writeTabs();
        update();
        break;
    case kTQRulerListSymbol: {
        const double m = std::max(v, listMarginLimit_);
        setStartMarginEndMarginIndentSymbolPosition(startMargin_, endMargin_, indent_, m);
        writeOverride(empty->listLevelAttributesOverrideByAddingSymbolPosition(m - listMarginLimit_));
        break;
    }
    default: TQLog_imp(1, QStringLiteral("setUnscaledValue:forPart:tabID:tabID unknown part %1"), int(part)); break;
    }
}

// ---- tab stops

void TQMarginRulerView::writeTabs() {
    if (TQParagraphAttributesUIClient* editor = controller_ ? controller_->getParagraphAttributesEditor() : nullptr)
        editor->setCurrentParagraphAttribute(xml_tab_stops, tabs_->immutableTabGroup());
}

// Keeps the editor's selection and the ruler's in step; 0 selects no tab.
void TQMarginRulerView::editorSelectTab(std::uint64_t tab) {
    if (TQParagraphAttributesUIClient* editor = controller_ ? controller_->getParagraphAttributesEditor() : nullptr)
        editor->setSelectedTab(tab);
    setSelectedTab(tab);
}

// Tells whether a tab may be added at the value and, on success alone, fills in the range it may
// take. Either pointer may be null.
bool TQMarginRulerView::isGoodValueForNewTab(double value, double* minimum, double* maximum) const {
    const double w = containerWidth();
    if (mode_ == 1 && value < listMarginLimit_) return false;
    if (mode_ < 0 || mode_ > 2) return false;
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(value < w)) return false;
    const double indent = mode_ == 0 ? indent_ : paragraphIndent_;
    const double start = mode_ == 0 ? startMargin_ : paragraphStartMargin_;
    // A value equal to the margin passes here, yet the minimum handed back is 0.01 past it. With a
    // start margin of 36 and no indent, 36 is accepted with a minimum of 36.01, so a caller has to
    // clamp before adding.
    if (value < indent || value < start) return false;
    double startLimit = 0, endLimit = -1;
    if (!tabs_->canPlaceNewTabAtPositionStartLimitEndLimit(value, &startLimit, &endLimit)) return false;
    if (minimum) *minimum = std::max({startLimit, start + 0.01, indent + 0.01});
    if (maximum) *maximum = endLimit == -1 ? w : endLimit;
    return true;
}

// The same test for a ruler x, with the limits converted back to x. Values grow leftwards in a
// right-to-left ruler, so the two limits change places there to keep left below right.
bool TQMarginRulerView::isGoodPositionForNewTab(double x, double* leftLimit, double* rightLimit) const {
    double lo = 0, hi = 0;
    if (!isGoodValueForNewTab(unscaleLocation(x, false), &lo, &hi)) return false;
    double a = scaleValue(lo, false), b = scaleValue(hi, false);
    if (isRTL_) std::swap(a, b);
    if (leftLimit) *leftLimit = a;
    if (rightLimit) *rightLimit = b;
    return true;
}

// Adds one stop and writes the group at once. It neither checks the position nor selects the tab;
// both are left to the caller. An unknown kind becomes a regular tab, and type 6 alone takes the
// default alignment character instead of a full stop.
std::uint64_t TQMarginRulerView::addTabAtValue(double value, std::int32_t kind) {
    const TQTabType* type = TQTabType::tabTypeWithValue(kind);
    if (!type) type = TQTabType::regularTab();
    const char16_t alignment = type->value() == 6 ? TQTab::defaultAlignmentCharacter() : u'.';
    const std::uint64_t id =
        tabs_->addTab(TQTab(type, value, alignment, TQTabLeaderType::tabLeaderTypeWithValue(0), 0));
    writeTabs();
    update();
    return id;
}

// Adds a stop of the default kind, or of kind 2 when none is set, and selects it. Kinds 0 and 1
// are two halves of a pair, so either of them adds both and answers the id of the 0 half.
std::uint64_t TQMarginRulerView::addDefaultTabAtValue(double value) {
    const std::int32_t kind = defaultTabType_ ? defaultTabType_->value() : 2;
    std::uint64_t first = 0;
    if (kind == 0 || kind == 1) {
        first = addTabAtValue(value, 0);
        const std::uint64_t indentTab = addTabAtValue(value, 1);
        // Both halves start at the same value and are then spread by 3 each way, so 100 becomes 97
        // and 103 where the ranges allow it. setUnscaledValue clamps each half once more to its
        // own range.
        double lo = 0, hi = 0;
        getUnscaledRangeForPart(kTQRulerTab, first, &lo, &hi);
        setUnscaledValue(std::max(value - 3, lo), kTQRulerTab, first);
        setUnscaledValue(std::min(value + 3, hi), kTQRulerTab, indentTab);
    } else {
        first = addTabAtValue(value, kind);
    }
    editorSelectTab(first);
    return first;
}

// Retypes by removing the tab and adding a new one, so the old id is dead afterwards and callers
// must go on with the answer. 0 means nothing changed.
std::uint64_t TQMarginRulerView::setTabType(std::int32_t kind, std::uint64_t tabID) {
    const Ref<const TQTab> tab = tabs_->tabWithIdentification(tabID);
    const TQTabType* type = TQTabType::tabTypeWithValue(kind);
    if (!tab || !type) return 0;
    // Types are compared by pointer. Changing one half of a pair to the other half's kind also
    // counts as no change, as both stand for the same pair.
    if (tab->type() == type || (!tab->isSingularTab() && !type->isSingularTab())) return 0;
    // The partner is looked up while the tab is still in the group, as the group finds it through
    // the tab's id.
    if (!tab->isSingularTab())
        if (const Ref<const TQTab> partner = tabs_->getMatchingTabWithID(tabID))
            tabs_->removeTabWithID(partner->identification());
    tabs_->removeTabWithID(tabID);
    std::uint64_t answer = 0;
    // The removed tab's position, alignment character and leader carry over. Turning a single tab
    // at 100 into a pair gives stops at 98 and 102; turning a pair into a single tab keeps the
    // position of the half that was named.
    if (type->isSingularTab()) {
        answer = tabs_->addTab(TQTab(type, tab->position(), tab->alignmentCharacter(), tab->leaderType(), 0));
    } else {
        answer = tabs_->addTab(
            TQTab(TQTabType::marginTab(), tab->position() - 2, tab->alignmentCharacter(), tab->leaderType(), 0));
        tabs_->addTab(
            TQTab(TQTabType::indentTab(), tab->position() + 2, tab->alignmentCharacter(), tab->leaderType(), 0));
    }
    writeTabs();
    update();
    return answer;
}

// Removing either half of a pair removes both, so no half is left alone. An unknown id does
// nothing. The selection is not touched, which is why the mouse code clears it afterwards.
void TQMarginRulerView::removeTab(std::uint64_t tabID) {
    const Ref<const TQTab> tab = tabs_->tabWithIdentification(tabID);
    if (!tab) return;
    if (!tab->isSingularTab())
        if (const Ref<const TQTab> partner = tabs_->getMatchingTabWithID(tabID))
            tabs_->removeTabWithID(partner->identification());
    tabs_->removeTabWithID(tabID);
    writeTabs();
    update();
}

// Unlike removeTab this does not edit the ruler's own group: it writes the empty group to the
// editor, and the ruler shows it when adjust reads the attributes again. Without an editor nothing
// happens.
void TQMarginRulerView::removeAllTabs() {
    TQParagraphAttributesUIClient* editor = controller_ ? controller_->getParagraphAttributesEditor() : nullptr;
    if (!editor) return;
    editor->setSelectedTab(0);
    editor->setCurrentParagraphAttribute(xml_tab_stops, TQTabGroup::emptyGroup());
}

void TQMarginRulerView::populateRulerWithTabOfType(std::int32_t kind) {
    if (!populateDialog_) return;
    // An empty answer from the dialog leaves the ruler as it is.
    const std::optional<TQPopulateRulerChoice> choice = populateDialog_(kind, isRTL_);
    if (choice) populateRulerWithChoice(kind, *choice);
}

void TQMarginRulerView::populateRulerWithChoice(std::int32_t kind, const TQPopulateRulerChoice& choice) {
    TQParagraphAttributesUIClient* editor = controller_ ? controller_->getParagraphAttributesEditor() : nullptr;
    if (!editor) return;
    editor->setSelectedTab(0);
    const AttributedString::Attributes attributes = editor->paragraphAttributes();
    // A negative distance would walk away from the limit and keep the loop below from ending.
    if (!attributes || choice.distance < 0) return;
    const TQEffectiveParagraphAttributes resolved(*attributes, editor->autotitleSetup());
    // The margins come from the paragraph's resolved attributes, not from the ruler's fields,
    // which may show list or continuation values.
    const double m = std::max(resolved.sstartMargin(), resolved.iindent());
    const double limit = 1.5 * containerWidth();
    const bool combo = kind == 0 || kind == 1;
    if (choice.removeExisting) {
        tabs_->removeAllTabsOfType(kind);
        // Both halves of a pair go together, whichever of the two kinds was asked for.
        if (combo) tabs_->removeAllTabsOfType(kind == 0 ? 1 : 0);
    }
    const TQTabType* type = TQTabType::tabTypeWithValue(combo ? 0 : kind);
    const TQTabLeaderType* leader = TQTabLeaderType::tabLeaderTypeWithValue(choice.leader);
    const char16_t alignment = type && type->value() == 6 ? TQTab::defaultAlignmentCharacter() : u'.';
    // Stops are laid up to one and a half container widths. For a width of 468 the limit is 702,
    // so a first position and distance of 36 with no margins give 19 stops, the last at 684. They
    // go straight into the group, which is written once at the end instead of per stop.
    for (double p = choice.firstPosition; p < limit && type; p += choice.distance) {
        // Stops at or before the margin are skipped, and a pair is added only if both halves lie
        // past it.
        if (p > m && (!combo || p + choice.indentTabIndent > m)) {
            tabs_->addTab(TQTab(type, p, alignment, leader, 0));
            if (combo) tabs_->addTab(TQTab(TQTabType::indentTab(), p + choice.indentTabIndent, u'.', leader, 0));
        }
        // A distance of 0 asks for a single stop; without this exit the loop would repeat the same
        // position forever.
        if (choice.distance == 0) break;
    }
    // Runs after the loop so that it covers old and new stops together, and before the write so
    // that the editor gets the result.
    tabs_->enforceComboTabsExclusiveness();
    writeTabs();
    update();
}

// Kind 1 has no entry, since 0 stands for the whole pair. The kind travels in the action's data,
// because an entry's index is not its kind: the second entry is kind 3.
std::unique_ptr<QMenu> TQMarginRulerView::tabTypeSelectionMenu() {
    auto menu = std::make_unique<QMenu>();
    for (const std::int32_t kind : {0, 3, 2, 5, 4, 6}) {
        const TQTabType* type = TQTabType::tabTypeWithValue(kind);
        const TQTabType* pictured = type;
        // In a right-to-left ruler kinds 2 and 4 swap pictures, while text and data keep the real
        // kind.
        if (isRTL_ && (kind == 2 || kind == 4)) pictured = TQTabType::tabTypeWithValue(kind == 2 ? 4 : 2);
        QAction* action = menu->addAction(type->stringDescription());
        if (const QImage* image = TQRulerMarkerImage(pictured->imageDescription()).bestRepresentation(2))
            action->setIcon(QIcon(QPixmap::fromImage(*image)));
        action->setData(kind);
    }
    return menu;
}

// Answers null for a disabled ruler, so callers must check before showing the menu.
std::unique_ptr<QMenu> TQMarginRulerView::contextMenu() {
    if (!enabled_) return nullptr;
    auto menu = std::make_unique<QMenu>();
    // Qualified in full: lupdate loses the class of this definition after the header's enum with a
    // fixed type (TQRulerPart) and would file the texts under no context.
    QObject::connect(menu->addAction(kavrit::ViewsTr::tr("Remove All Tab Stops")), &QAction::triggered, this,
                     [this] { removeAllTabs(); });
    QObject::connect(menu->addAction(kavrit::ViewsTr::tr("Add Tab Stops...")), &QAction::triggered, this,
                     [this] { populateRulerWithTabOfType(2); });
    return menu;
}

void TQMarginRulerView::contextMenuEvent(QContextMenuEvent* event) {
    if (const std::unique_ptr<QMenu> menu = contextMenu()) menu->exec(event->globalPos());
}

// Shows the kind menu at a ruler point and answers the chosen kind, not the index, or -1 when
// nothing was chosen. Kind 1 preselects the entry of kind 0.
int TQMarginRulerView::popupKindMenu(std::int32_t selectedKind, Point at) {
    const std::unique_ptr<QMenu> menu = tabTypeSelectionMenu();
    int selected = -1;
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->data().toInt() == (selectedKind == 1 ? 0 : selectedKind)) selected = i;
    const QPoint global = mapToGlobal(convertPointToWidget(at).toPoint());
    const int index = menus_.popupMenu ? menus_.popupMenu(*menu, global, selected)
                                       : TQPopupMenuHelper::popupMenu(*menu, global, selected);
    return index >= 0 && index < actions.size() ? actions[index]->data().toInt() : -1;
}

// ---- the mouse

void TQMarginRulerView::mouseDown(const TQMouseEvent& event) {
    if (!isActive_ || !enabled_) {
        TQSystemBeep();
        return;
    }
    killValuePopup();
    const Point point = convertPointFromWindow(event.locationInWindow);
    const TQRulerHit hit = hitTestRulerElement(point);
    switch (hit.part) {
    case kTQRulerStartMargin:
    case kTQRulerEndMargin:
    case kTQRulerIndent:
    case kTQRulerListSymbol: {
        // Margins, indent and list symbol have no kind to choose, so no held press is handled for
        // them; pressing one also clears the tab selection.
        editorSelectTab(0);
        const TQMouseWaitResult wait = waitForMouseWithEventTimeout(event, -1);
        if (wait == kTQMouseWaitWentUp)
            showValuePopupForPart(hit.part, 0);
        else if (wait == kTQMouseWaitMoved)
            trackPart(hit.part, 0, point, hit.delta, event);
        return;
    }
    case kTQRulerTab: {
        editorSelectTab(hit.tabID);
        const TQMouseWaitResult wait = waitForMouseWithEventTimeout(event, 0.5);
        if (wait == kTQMouseWaitMoved) {
            trackPart(kTQRulerTab, hit.tabID, point, hit.delta, event);
        } else if (wait == kTQMouseWaitWentUp) {
            showValuePopupForPart(kTQRulerTab, hit.tabID);
        } else if (const Ref<const TQTab> tab = tabs_->tabWithIdentification(hit.tabID)) {
            const int kind = popupKindMenu(tab->type()->value(), point);
            if (kind >= 0) {
                // setTabType replaces the tab under a new id, so the selection has to move to it.
                // An answer of 0 means the old tab is still there and still selected.
                const std::uint64_t replaced = setTabType(kind, hit.tabID);
                if (replaced) editorSelectTab(replaced);
            }
        }
        return;
    }
    default: break;
    }
    // A press on no marker clears the selection even when it is too far from the line to add a
    // tab.
    editorSelectTab(0);
    if (!rulerInY(point.y, kL - 20, kL + 10)) return;
    double value = unscaleLocation(point.x, false);
    double lo = 0, hi = 0;
    if (!isGoodValueForNewTab(value, &lo, &hi)) return;
    // The pointer's own value is tested before snapping, and snapping can then push it out of
    // range. With a start margin of 40 and no indent, a click at 40.3 snaps to 36 and is brought
    // back to 40.01. Shift turns snapping off.
    if (!(event.modifierFlags & kTQEventShiftMask)) value = snapValue(value);
    value = std::clamp(value, lo, std::max(lo, hi));
    // The tab is added before the wait, so the same press can go on to drag it, retype it or, when
    // the menu is dismissed, take it away again.
    const std::uint64_t tabID = addDefaultTabAtValue(value);
    const TQMouseWaitResult wait = waitForMouseWithEventTimeout(event, 0.5);
    if (wait == kTQMouseWaitMoved) {
        trackPart(kTQRulerTab, tabID, point, {0, kL - point.y}, event);
    } else if (wait == kTQMouseWaitWentUp) {
        showValuePopupForPart(kTQRulerTab, tabID);
    } else {
        const std::int32_t ownKind = defaultTabType_ ? defaultTabType_->value() : 2;
        const int kind = popupKindMenu(ownKind, point);
        if (kind < 0) {
            removeTab(tabID);
            editorSelectTab(0);
        } else if (kind != (ownKind == 1 ? 0 : ownKind)) {
            const std::uint64_t replaced = setTabType(kind, tabID);
            if (replaced) editorSelectTab(replaced);
            setDefaultTabType(TQTabType::tabTypeWithValue(kind));
        }
    }
}

// Runs its own event loop until the button is released. The range is read once at the start, and
// each new place is the pointer plus delta, which keeps the marker from jumping to the pointer
// when it was grabbed off centre.
void TQMarginRulerView::trackPart(TQRulerPart part, std::uint64_t tabID, Point point, Point delta,
                                  const TQMouseEvent& down) {
    double lo = 0, hi = 0;
    getUnscaledRangeForPart(part, tabID, &lo, &hi);
    bool shift = down.modifierFlags & kTQEventShiftMask;
    isTracking_ = true;
    trackingWhich_ = part;
    trackingWhichTab_ = tabID;
    tabIsHanging_ = false;
    TQMouseEventSource& source = mouseEventSource();
    // The timer events let the loop notice Shift going down or up while the pointer rests, so
    // snapping switches at once.
    source.startPeriodicEvents(0.1, 0.01);
    startTrackingGuide(point.x + delta.x);
    showValuePopupForPart(part, tabID);
    // During the drag the popup only displays the value; typing into it would compete with the
    // pointer.
    if (valuePopup_) valuePopup_->setInputEnabled(false);
    update();
    bool started = false, option = false;
    TQParagraphAttributesUIClient* editor = controller_ ? controller_->getParagraphAttributesEditor() : nullptr;
    Point pointer = point;
    for (;;) {
        const TQMouseEvent e = source.nextMouseEvent();
        if (e.type == TQMouseEventType::leftMouseUp) {
            // Option counts as it stands at the release, not at the press.
            option = e.modifierFlags & kTQEventOptionMask;
            break;
        }
        if (e.type == TQMouseEventType::periodic) {
            const bool nowShift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
            if (nowShift == shift) continue;
            shift = nowShift;
        } else {
            pointer = convertPointFromWindow(e.locationInWindow);
            shift = e.modifierFlags & kTQEventShiftMask;
        }
        const double x = pointer.x + delta.x, y = pointer.y + delta.y;
        // A tab pulled out of the band hangs: it is drawn at position_ while the group keeps its
        // last value, and it can still be brought back. A tab pressed at y = 25 has a delta of
        // -10, so it hangs once the pointer goes above 35 or below 5.
        if (part == kTQRulerTab && !rulerInY(y, kL - 20, kL + 10)) {
            if (!tabIsHanging_) {
                tabIsHanging_ = true;
                if (trackingGuide_) trackingGuide_->setGuideHidden(true);
            }
            position_ = {x, y};
            update();
            continue;
        }
        // The run of continuous changes opens at the first real change, so a press that never
        // moves the value inside the band opens none.
        if (!started) {
            started = true;
            if (editor) editor->startContinuesChanges();
        }
        tabIsHanging_ = false;
        // The end margin is measured from the other side, hence the reversed conversion here and
        // for the guide.
        double value = unscaleLocation(x, part == kTQRulerEndMargin);
        if (!shift) value = snapValue(value);
        // Clamped before use so that the guide, the popup and the written value all agree.
        value = std::clamp(value, lo, std::max(lo, hi));
        moveTrackingGuideTo(scaleValue(value, part == kTQRulerEndMargin));
        setUnscaledValue(value, part, tabID);
        if (valuePopup_) {
            valuePopup_->setValue(value);
            valuePopup_->setPopupPosition(convertPointToWidget(popupCenterForPart(part, tabID)));
        }
        update();
    }
    stopTrackingGuide();
    killValuePopup();
    // Kept aside because the drag state is reset before the removal below, which redraws and must
    // no longer see a drag under way.
    const bool hanging = tabIsHanging_;
    isTracking_ = false;
    tabIsHanging_ = false;
    trackingWhich_ = kTQRulerNothing;
    trackingWhichTab_ = 0;
    if (part == kTQRulerTab && hanging) {
        // Releasing a hanging tab removes it, or every tab stop when Option is held.
        if (option) {
            removeAllTabs();
        } else {
            removeTab(tabID);
            editorSelectTab(0);
        }
    }
    update();
    source.stopPeriodicEvents();
    // Closed last, so that a removal after a move falls within the same run of changes, and only
    // if a run was opened.
    if (started && editor) editor->finishContinuesChanges();
}

// ---- value popup and guide

Point TQMarginRulerView::popupCenterForPart(TQRulerPart part, std::uint64_t tabID) const {
    // Heights differ by part: 4 for tabs, lower for the margins and the list symbol, higher for
    // the indent.
    double y = 4;
    switch (part) {
    case kTQRulerStartMargin:
    case kTQRulerEndMargin:
    case kTQRulerListSymbol: y = -2; break;
    case kTQRulerIndent: y = 8; break;
    default: break;
    }
    return {locationForPart(part, tabID), y};
}

// Replaces any open popup, so there is one at a time. The part and tab are remembered for the
// commit, which arrives later.
void TQMarginRulerView::showValuePopupForPart(TQRulerPart part, std::uint64_t tabID) {
    killValuePopup();
    valuePopup_ = std::make_unique<TQRulerValuePopup>(this);
    valuePopupPart_ = part;
    valuePopupTabID_ = tabID;
    valuePopup_->setInputEnabled(true);
    TQRulerValuePopup& popup = *valuePopup_;
    // The popup is the sender of this signal, so it must not be destroyed while still emitting;
    // the queued call closes it after control returns to the event loop. Value, part and tab are
    // copied first and then written through setUnscaledValue, which clamps what was typed.
    connect(&popup, &TQRulerValuePopup::committed, this, [this, &popup] {
        const double value = popup.value();
        const TQRulerPart p = valuePopupPart_;
        const std::uint64_t id = valuePopupTabID_;
        QMetaObject::invokeMethod(
            this, [this] { killValuePopup(); }, Qt::QueuedConnection);
        setUnscaledValue(value, p, id);
    });
    connect(&popup, &TQRulerValuePopup::escaped, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { killValuePopup(); }, Qt::QueuedConnection);
    });
    valuePopup_->setValue(valueForPart(part, tabID));
    valuePopup_->setPopupPosition(convertPointToWidget(popupCenterForPart(part, tabID)));
    valuePopup_->show();
}

void TQMarginRulerView::killValuePopup() {
    if (!valuePopup_) return;
    valuePopup_->close();
    valuePopup_.reset();
}

// The guide is optional: without a controller or a target the drag goes on and the other guide
// methods do nothing. It is a child of the target, so the QPointer turns null if the target is
// destroyed first.
void TQMarginRulerView::startTrackingGuide(double x) {
    if (trackingGuide_ || !controller_) return;
    QRectF rect;
    QWidget* target = controller_->getRulerOverlayTargetAndRect(&rect);
    if (!target) return;
    trackingGuide_ = new TQTrackingGuideView(target);
    trackingGuide_->setGeometry(rect.toRect());
    trackingGuide_->show();
    trackingGuide_->raise();
    moveTrackingGuideTo(x);
}

void TQMarginRulerView::moveTrackingGuideTo(double x) {
    if (!trackingGuide_) return;
    // Ruler and guide are different widgets, so the position goes through global coordinates.
    const QPoint global = mapToGlobal(convertPointToWidget({x, 0}).toPoint());
    trackingGuide_->setGuidePosition(trackingGuide_->mapFromGlobal(global).x());
    // Showing it here brings the guide back when a hanging tab returns to the ruler.
    trackingGuide_->setGuideHidden(false);
}

void TQMarginRulerView::stopTrackingGuide() {
    // Deleting the guide also clears the QPointer, which lets the next drag create a new one.
    if (trackingGuide_) delete trackingGuide_.data();
}

// ---- the cursor

Rect TQMarginRulerView::tabDropZone() const {
    // The area between the margins, past the larger of start margin and indent. Left to right,
    // with start at x = 36, indent at 54 and end at 432, it begins at 54 and is 378 wide. Right to
    // left the end margin is on the left, so the smaller x of start and indent closes it. In
    // height it runs from -2 to 25.
    const double start = locationForPart(kTQRulerStartMargin, 0), indent = locationForPart(kTQRulerIndent, 0);
    const double end = locationForPart(kTQRulerEndMargin, 0);
    const double from = isRTL_ ? end : std::max(start, indent);
    const double to = isRTL_ ? std::min(start, indent) : end;
    return MakeRect(from, kL - 17, to - from, 27);
}

// An existing marker takes precedence over adding: the tab picture appears only where no marker is
// hit and a new stop would be accepted. Every other case falls back to the inherited cursor.
void TQMarginRulerView::updateCursor(Point point) {
    const Rect zone = tabDropZone();
    const bool inside =
        point.x >= zone.minX() && point.x <= zone.maxX() && point.y >= zone.minY() && point.y <= zone.maxY();
    if (!inside || !isActive_) {
        unsetCursor();
        return;
    }
    if (hitTestRulerElement(point).part != kTQRulerNothing) {
        setCursor(TQMoveTabCursor());
        return;
    }
    if (isGoodValueForNewTab(unscaleLocation(point.x, false), nullptr, nullptr) && defaultTabType_) {
        const TQInterfaceImage image = TQRulerMarkerImage(defaultTabType_->cursorImage());
        if (const QImage* pixels = image.bestRepresentation(devicePixelRatioF())) {
            QPixmap pixmap = QPixmap::fromImage(*pixels);
            pixmap.setDevicePixelRatio(image.scaleOf(*pixels));
            const Point hot = TQTabType::cursorImageHotSpot(image.size().width);
            setCursor(QCursor(pixmap, int(hot.x), int(hot.y)));
            return;
        }
    }
    unsetCursor();
}

void TQMarginRulerView::mouseMoveEvent(QMouseEvent* event) {
    updateCursor(convertPointFromWidget(event->position()));
    TQView::mouseMoveEvent(event);
}

// ---- drops from the tab well

bool TQMarginRulerView::dropGeometry(const QDropEvent& event, double* x, double* y, bool* leftHalf,
                                     QString* dragString) const {
    // x and y must be given, while leftHalf and dragString may be null. Nothing is filled in for
    // data of another format.
    if (!event.mimeData()->hasFormat(kTQTabPasteboardType)) return false;
    if (dragString) *dragString = QString::fromUtf8(event.mimeData()->data(kTQTabPasteboardType));
    // Qt gives the pointer, not the image: the image hangs under the pointer as the well made it,
    // its marker point on the pointer.
    const Point p = convertPointFromWidget(event.position());
    *x = p.x;
    *y = p.y;
    // As a result a pair dropped on the widget takes the left-half branch of dropTabs, which
    // selects its 0 half.
    if (leftHalf) *leftHalf = true;
    return true;
}

// The band and position are tested again here, so the method can be called without a preceding
// drag move. A pair is tested by its centre.
bool TQMarginRulerView::dropTabs(const QString& dragString, double x, double y, bool pointerInLeftHalf) {
    if (!enabled_ || !isActive_ || !rulerInY(y, kL - 20, kL + 10)) return false;
    const double x0 = std::trunc(x);
    if (!isGoodPositionForNewTab(x0, nullptr, nullptr)) return false;
    const double value = unscaleLocation(x0, false);
    // Stays -1 for an unknown string, which is then refused with nothing added. The pair is not in
    // this chain because it adds two stops.
    std::int32_t kind = -1;
    if (dragString == kTQStrongTabDrag)
        kind = 3;
    else if (dragString == kTQRegularTabDrag)
        kind = 2;
    else if (dragString == kTQOppositeTabDrag)
        kind = 4;
    else if (dragString == kTQCenterTabDrag)
        kind = 5;
    else if (dragString == kTQDecimalTabDrag)
        kind = 6;
    std::uint64_t first = 0;
    if (dragString == kTQComboTabDrag) {
        // The offset is 3 ruler units on each side before conversion, so the halves land as far
        // apart as on screen whatever the zoom. The half under the pointer is added first and ends
        // up selected.
        const double before = unscaleLocation(x0 - 3, false), after = unscaleLocation(x0 + 3, false);
        if (pointerInLeftHalf) {
            first = addTabAtValue(before, 0);
            addTabAtValue(after, 1);
        } else {
            first = addTabAtValue(after, 1);
            addTabAtValue(before, 0);
        }
    } else if (kind >= 0) {
        first = addTabAtValue(value, kind);
    } else {
        return false;
    }
    editorSelectTab(first);
    update();
    return true;
}

void TQMarginRulerView::dragEnterEvent(QDragEnterEvent* event) {
    // Entry is judged by the data format alone; whether a place is good is decided on each move.
    if (event->mimeData()->hasFormat(kTQTabPasteboardType)) event->accept();
}

void TQMarginRulerView::dragMoveEvent(QDragMoveEvent* event) {
    double x = 0, y = 0;
    // Mirrors the tests in dropTabs so that the pointer shows a refusal before the release. The
    // drag must also permit copying.
    if (enabled_ && isActive_ && (event->possibleActions() & Qt::CopyAction) &&
        dropGeometry(*event, &x, &y, nullptr, nullptr) && rulerInY(y, kL - 20, kL + 10) &&
        isGoodPositionForNewTab(x, nullptr, nullptr)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TQMarginRulerView::dropEvent(QDropEvent* event) {
    double x = 0, y = 0;
    bool leftHalf = true;
    QString dragString;
    if (dropGeometry(*event, &x, &y, &leftHalf, &dragString) && dropTabs(dragString, x, y, leftHalf)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        // Ignoring the event tells the drag's source that nothing was taken.
        event->ignore();
    }
}

}  // namespace kavrit
