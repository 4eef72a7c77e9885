// The expression editor's keys, mouse, input method, focus, drawing and drag and drop.
#include "app/findui/TQRegexEditor.h"

#include "app/findui/TQRegexFragments.h"

#include "app/services/TQAttributesUIRegistry.h"
#include "app/services/TQDragRun.h"
#include "app/services/TQFocusedMarkingsClient.h"
#include "app/services/TQMouseLoop.h"

#include "editing/TQPasteboard.h"

#include "find/TQRegexDisplay.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QApplication>
#include <QDrag>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

constexpr std::uint32_t kSelectionRenderOptions = 0x42;
constexpr std::uint32_t kStrikeRenderOptions = 0x45;

}  // namespace

// ---- Hit testing and movement

TQCharacterEdge TQRegexEditor::hitTest(QPointF widgetPoint) const {
    // strike() is not a const method, hence the cast. The offset is clamped to length() - 1, the
    // last place a caret may stand, so a point past the text lands before the string's last
    // character; the string must therefore hold at least one character.
    const Ref<TQViewContainedStrikeBox>& box = const_cast<TQRegexEditor*>(this)->strike();
    const TQCharacterEdge edge = box->hitTestContainer(convertPointFromWidget(widgetPoint), true);
    return {std::min<std::uint64_t>(edge.fOffset, length() - 1), edge.fLeadingEdge};
}

// Finds the edge a key movement starts from, and arranges the selection so that this edge is the
// moving end. A caret is its own start. The swap below changes the anchor, so callers must call
// this before they use the anchor for the new range.
TQCharacterEdge TQRegexEditor::movementStart(bool horizontal, bool rightOrDown, bool extend) {
    if (originalSelectionAnchore_.fOffset == originalSelectionEnd_.fOffset) return originalSelectionAnchore_;
    const bool endAfterAnchor = originalSelectionEnd_.fOffset > originalSelectionAnchore_.fOffset;
    TQCharacterEdge start;
    bool lower;
    if (extend) {
        // Extending keeps the end that moved last: with anchor 2 and end 6 the start is 6, with
        // anchor 6 and end 2 it is 2. The swap condition further down can then never hold, so the
        // anchor stays put.
        lower = !endAfterAnchor;
    } else {
        // Without extending, the direction picks the side: the lower offset for left in
        // left-to-right text, for right in right-to-left text, and for up. With anchor 2 and end
        // 6, left starts at 2 and the swap makes 6 the anchor.
        lower = (horizontal && ((rightOrDown && rightToLeft_) || (!rightToLeft_ && !rightOrDown))) ||
                (!horizontal && !rightOrDown);
    }
    start = lower ? TQCharacterEdge{selection_.lowerOffset(), true} : TQCharacterEdge{selection_.higherOffset(), false};
    // The movement's start becomes the moving end.
    if ((lower && endAfterAnchor) || (!lower && !endAfterAnchor))
        std::swap(originalSelectionAnchore_, originalSelectionEnd_);
    return start;
}

// Turns a raw target offset into an edge that does not split an element. oldEnd is the edge
// movementStart returned; a target equal to it counts as forward.
TQCharacterEdge TQRegexEditor::quantizeMovement(TQCharacterEdge newEdge, TQCharacterEdge oldEnd, bool extend) const {
    const Range before = TQCharacterEdgesMakeRange(originalSelectionAnchore_, oldEnd);
    const bool forward = oldEnd.fOffset <= newEdge.fOffset;
    const TQCharacterEdge q = quantizeEdge(newEdge);
    // A changed offset means the target fell inside an element, so the movement goes on to the
    // element's far side. With an element at 3 to 7, a step forward from 3 to 4 ends at 7; taking
    // the nearest boundary could lead back to 3 and hold the caret there.
    if (q.fOffset != newEdge.fOffset) {
        const Range element = elementRangeAtOffset(q.fOffset, q.fOffset > newEdge.fOffset);
        newEdge = forward ? TQCharacterEdge{element.location + element.length, false}
                          : TQCharacterEdge{element.location, true};
    }
    // Elements are selected whole, so a moved end can still give the same quantized selection as
    // before. In that case the stretch between the old and the new end is quantized on its own and
    // its far side taken, so that the key press has a chance to change what is selected.
    if (extend) {
        const Range a = regex_->quantizeStringRepresentationRange(before);
        const Range b =
            regex_->quantizeStringRepresentationRange(TQCharacterEdgesMakeRange(originalSelectionAnchore_, newEdge));
        if (a.location == b.location && a.length == b.length) {
            const Range moved = regex_->quantizeStringRepresentationRange(TQCharacterEdgesMakeRange(oldEnd, newEdge));
            newEdge =
                forward ? TQCharacterEdge{moved.location + moved.length, false} : TQCharacterEdge{moved.location, true};
        }
    }
    return newEdge;
}

// The arrow keys come here, by character or by word. movementStart gives the starting edge,
// quantizeMovement keeps the result off the inside of elements, and the selection is then extended
// or replaced by a caret.
void TQRegexEditor::moveHorizontally(bool right, bool extend, bool byWord) {
    const TQCharacterEdge start = movementStart(true, right, extend);
    // An arrow without Shift first collapses a range to the side it points at and moves no
    // further. Word movement skips this and goes on from that side.
    if (!byWord && !extend && originalSelectionAnchore_.fOffset != originalSelectionEnd_.fOffset) {
        setCaret(start, true);
        return;
    }
    // The expression is one line: right is forward in a left-to-right expression.
    const bool forward = right != rightToLeft_;
    const std::uint64_t last = length() - 1;
    std::uint64_t offset = start.fOffset;
    if (byWord) {
        if (forward) {
            // The end of the word around the offset is the target, but at least one character on,
            // so the movement advances where the word range ends at or before the offset. From 4
            // in a word at 4 to 7 the caret goes to 7; it stops at the last offset.
            const Range word = getWordRangeAtOffset(offset);
            offset = std::min(last, std::max(offset + 1, word.location + word.length));
        } else if (offset > 0) {
            // Looking up the character before the offset finds the word just passed: from 7, the
            // word at 4 to 7 contains 6, and the caret goes to 4. Offset 0 has nothing before it
            // and stays.
            const Range word = getWordRangeAtOffset(offset - 1);
            offset = std::min(offset - 1, word.location);
        }
    } else {
        offset = forward ? std::min(last, offset + 1) : (offset > 0 ? offset - 1 : 0);
    }
    // A backward step, or any step that ends at offset 0, uses the leading edge; other forward
    // steps use the trailing one.
    const TQCharacterEdge moved = quantizeMovement({offset, !forward || offset == 0}, start, extend);
    if (extend)
        extendSelectionTo(moved, true);
    else
        setCaret(moved, true);
}

void TQRegexEditor::moveSelectionRight(bool extend) { moveHorizontally(true, extend, false); }
void TQRegexEditor::moveSelectionLeft(bool extend) { moveHorizontally(false, extend, false); }
void TQRegexEditor::moveSelectionRightOneWord(bool extend) { moveHorizontally(true, extend, true); }
void TQRegexEditor::moveSelectionLeftOneWord(bool extend) { moveHorizontally(false, extend, true); }

void TQRegexEditor::moveSelectionToDocumentBegining(bool extend) {
    if (extend)
        extendSelectionTo({0, true}, true);
    else
        setCaret({0, true}, true);
}

void TQRegexEditor::moveSelectionToDocumentEnd(bool extend) {
    // The end is the leading edge of the last character, the same limit hitTest keeps to: in a
    // string of length 6 the caret goes to 5, not 6.
    const TQCharacterEdge end{length() - 1, true};
    if (extend)
        extendSelectionTo(end, true);
    else
        setCaret(end, true);
}

// ---- Keys

void TQRegexEditor::keyPressEvent(QKeyEvent* event) {
    // An ignored key event goes on to the parent widget, so a disabled editor does not swallow
    // keys.
    if (!enabled_) return event->ignore();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const int key = event->key();
    // F1 to F8 set the style variations with the values 0 to 7, so F3 gives 2. With Ctrl the key
    // is left to the code below.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8 && !ctrl) {
        setCharacterAttribute(ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(key - Qt::Key_F1)),
                              kCharacterStyleVariationKey);
        return;
    }
    // The platform's standard shortcuts are matched before the switch, since they can use keys
    // that the switch or the typing branch would otherwise handle.
    if (event->matches(QKeySequence::Undo)) return undo();
    if (event->matches(QKeySequence::Redo)) return redo();
    if (event->matches(QKeySequence::Copy)) return copy();
    if (event->matches(QKeySequence::Cut)) return cut();
    if (event->matches(QKeySequence::Paste)) return paste();
    if (event->matches(QKeySequence::SelectAll)) return selectAll();
    switch (key) {
    case Qt::Key_Right: return ctrl ? moveSelectionRightOneWord(shift) : moveSelectionRight(shift);
    case Qt::Key_Left: return ctrl ? moveSelectionLeftOneWord(shift) : moveSelectionLeft(shift);
    case Qt::Key_Home:
    case Qt::Key_Up:
        // Home and End follow the visible line while Up and Down follow the text. In a
        // right-to-left expression the text ends at the left, so Home goes to the document's end,
        // but Up still goes to its beginning.
        return rightToLeft_ && key == Qt::Key_Home ? moveSelectionToDocumentEnd(shift)
                                                   : moveSelectionToDocumentBegining(shift);
    case Qt::Key_End:
    case Qt::Key_Down:
        return rightToLeft_ && key == Qt::Key_End ? moveSelectionToDocumentBegining(shift)
                                                  : moveSelectionToDocumentEnd(shift);
    case Qt::Key_Backspace: return deleteSelection(false);
    case Qt::Key_Delete: return deleteSelection(true);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The delegate may use Return for itself; otherwise the event is ignored, so that the
        // window around the editor can act on it.
        if (delegate_ && delegate_->regexEditorInsertNewline(*this)) return;
        event->ignore();
        return;
    case Qt::Key_Tab:
        if (mods & Qt::AltModifier)
            return insertElementAtSelection(TQRegexSpecialCharacter::specialCharacterWithUnilong(9));
        // Without Alt the delegate is asked first, and a Tab it does not take moves the focus on.
        // Back-tab goes straight to the previous widget without asking.
        if (delegate_ && delegate_->regexEditorInsertTab(*this)) return;
        focusNextChild();
        return;
    case Qt::Key_Backtab: focusPreviousChild(); return;
    case Qt::Key_Escape: event->ignore(); return;
    default: break;
    }
    const QString text = event->text();
    // Only the first character is tested for being printable. Ctrl combinations that matched
    // nothing above are not typed, but text made with Alt is, since some layouts need that
    // modifier for ordinary characters.
    if (!text.isEmpty() && !ctrl && text.at(0).isPrint()) return typeTextAtSelection(text);
    event->ignore();
}

namespace {

// The keys the editor answers itself while it has the focus, before the window's shortcuts: its
// own validation decides (a copy with a caret beeps), not the document's. A letter with Alt is
// the menu bar's (its titles' mnemonics), as in any line edit.
bool isEditorKey(const QKeyEvent& key) {
    for (const QKeySequence::StandardKey standard :
         {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
          QKeySequence::SelectAll, QKeySequence::Delete})
        if (key.matches(standard)) return true;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return true;
    default: break;
    }
    // Plain printable keys are claimed as well, so a window shortcut on a single letter cannot
    // take it away from typing. Shift is not in the mask, so capitals are claimed too.
    return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !key.text().isEmpty() &&
           key.text().at(0).isPrint();
}

}  // namespace

bool TQRegexEditor::event(QEvent* event) {
    // Qt sends ShortcutOverride before it tries the shortcuts. Accepting it makes the key arrive
    // as an ordinary KeyPress, where keyPressEvent carries it out; nothing is done here yet.
    if (event->type() == QEvent::ShortcutOverride && enabled_ && isEditorKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // Tab belongs to the editor, not to the focus chain.
    if (event->type() == QEvent::KeyPress) {
        // QWidget::event would use Tab and Back-tab to move the focus before keyPressEvent saw
        // them, so they are handed over directly. The event counts as handled whatever
        // keyPressEvent decides.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return TQView::event(event);
}

// ---- Input method

void TQRegexEditor::verifyMarkedText() {
    // Ends the composition once the selection leaves the marked text. Both ends count as inside:
    // with 3 characters marked from 4, a caret at 7 keeps the composition and one at 8 commits it.
    const Range marked = markedText_.range();
    if (!markedText_.hasRange()) return;
    const Range selected = selection_.asNSRange();
    if (selected.location < marked.location || selected.location + selected.length > marked.location + marked.length)
        commitMarkedText();
}

// The composition's characters stay as typed: they were inserted as literal text already.
void TQRegexEditor::commitMarkedText() {
    // The editor's own marks go first and the input method is reset last, so an input event raised
    // by the reset no longer meets the old marked range and cannot delete the text being kept.
    preedit_.clear();
    markedText_.reset();
    if (QInputMethod* method = QGuiApplication::inputMethod()) method->reset();
}

void TQRegexEditor::inputMethodEvent(QInputMethodEvent* event) {
    // The preedit is edited in place as literal text, marked; the commit replaces it.
    Range marked = markedText_.range();
    if (markedText_.hasRange()) {
        // Each event carries the whole new preedit, so the old one is deleted and the caret put
        // where it began. Notifications are held back during these two steps because the state
        // between them is not a real selection change; the counter lets such blocks nest.
        ++blockSelectionChangeNotifications_;
        deleteRange(marked);
        setCaret({marked.location, true});
        --blockSelectionChangeNotifications_;
    } else if (hasSelection()) {
        // With no composition running, the input replaces the selected text, as typing does.
        deleteSelection(false);
    }
    markedText_.reset();
    preedit_.clear();
    // The commit must be typed before the preedit, because the new preedit follows it. If the
    // commit moves the caret from 5 to 7, the marked range starts at 7.
    if (!event->commitString().isEmpty()) typeTextAtSelection(event->commitString());
    if (!event->preeditString().isEmpty()) {
        // The start is read before the preedit goes in, since typing moves the selection. The
        // marked length is counted in QString units and so relies on literal text taking one
        // position in the expression's string for each unit.
        const std::uint64_t at = selection_.lowerOffset();
        typeTextAtSelection(event->preeditString());
        preedit_ = event->preeditString();
        markedText_.setRangeIsReplace({at, std::uint64_t(preedit_.size())}, false);
    }
    event->accept();
    update();
}

QVariant TQRegexEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorPosition: return qint64(selection_.end());
    case Qt::ImAnchorPosition: return qint64(selection_.anchore());
    // The string's last character is left out, as the caret can never stand after it. The cursor
    // and anchor positions above count from the same start, so they fit this text.
    case Qt::ImSurroundingText: return getString().left(qsizetype(length() - 1));
    case Qt::ImCurrentSelection: return substringWithRange(selection_.asNSRange());
    case Qt::ImCursorRectangle: {
        const Ref<TQViewContainedStrikeBox>& box = const_cast<TQRegexEditor*>(this)->strike();
        // An empty range at the moving end gives the caret's rectangle, in the strike box's own
        // coordinates. The box's origin is added before the conversion to widget coordinates,
        // where the input method places its candidate window.
        const std::vector<Rect> rects = box->getSelectionRectsForRange({selection_.end(), 0}, {true, true});
        if (rects.empty()) return QRectF();
        Rect rect = rects.front();
        rect.origin = {rect.origin.x + box->getOrigin().x, rect.origin.y + box->getOrigin().y};
        return convertRectToWidget(rect);
    }
    default: return TQView::inputMethodQuery(query);
    }
}

// ---- Focus

void TQRegexEditor::focusInEvent(QFocusEvent* event) {
    TQView::focusInEvent(event);
    if (!enabled_) return;
    if (supportsAttributes_) {
        // The shared attribute controls work on the registered front client, so taking the focus
        // points them at this editor. An editor without attribute support leaves the current
        // client alone.
        TQAttributesUIRegistry::shared().registerFrontClient(TQFrontClientFamily::Character, characterClient_.get());
        markingsClient_->didTakeFocus();
    }
    markedText_.setIsWorking(true);
    selection_.setIsWorking(true);
    selection_.setIsFocused(true);
    update();
}

void TQRegexEditor::focusOutEvent(QFocusEvent* event) {
    TQView::focusOutEvent(event);
    // The composition ends with the focus, and its characters stay in the expression. This comes
    // before the selection is told it has lost the focus.
    if (markedText_.hasRange()) commitMarkedText();
    if (supportsAttributes_) markingsClient_->didLoseFocus(*this);
    selection_.setIsFocused(false);
    update();
}

// ---- Mouse

void TQRegexEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !enabled_) return TQView::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // The state says what a mouse move does: 0 nothing, 1 extend by characters, 2 extend by words,
    // 3 an element was double-clicked and waits for the release to open its editor. States 1 and 2
    // go with a started selection tracking, which the release stops.
    trackingState_ = 0;
    const TQCharacterEdge edge = hitTest(event->position());
    if (selection_.containesCharacterEdge(edge) && selection_.isRange()) {
        // A press in the selection drags it once it moves more than 2 points or is held still
        // for half a second (the mouse loop's first periodic event); released before, a click
        // that puts the caret there.
        const TQMouseEvent down =
            mouseLoop().mouseEventFromQt(*this, event->position(), TQMouseEventType::leftMouseDown, event->modifiers());
        bool wentUp = false;
        // The wait takes the place of the move and release handlers here. The state stays 0, so a
        // move event that still arrives afterwards does not extend the selection.
        waitMouseMovedMouseWentUp(down, &wentUp);
        if (wentUp)
            setCaret(edge, false);
        else
            startDrag();
        return;
    }
    trackingState_ = 1;
    selection_.startTracking();
    if (event->modifiers() & Qt::ShiftModifier)
        extendSelectionTo(edge, false);
    else
        setCaret(edge, false);
}

void TQRegexEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Qt delivers an ordinary press and release before the double click, so the caret has already
    // been placed when this runs.
    const TQCharacterEdge edge = quantizeEdge(hitTest(event->position()));
    const std::uint64_t offset = TQCharacterEdgeGetRealOffset(edge);
    const std::int32_t type = regexInlineTypeAtOffset(offset);
    Range anchored{};
    // The opening mark of a group, range or set selects the whole element from its start. The
    // closing mark asks for the element that ends just after it: for an element at 3 with length 7
    // the mark is at 9, and the lookup uses 10.
    if (type == kTQRegexPictureGroupStart || type == kTQRegexPictureNamedGroupStart ||
        type == kTQRegexPictureRangeStart || type == kTQRegexPictureSetStart) {
        anchored = elementRangeAtOffset(offset, false);
    } else if (type == kTQRegexPictureGroupEnd || type == kTQRegexPictureNamedGroupEnd ||
               type == kTQRegexPictureRangeEnd || type == kTQRegexPictureSetEnd) {
        // The true argument asks for the element ending at the given offset rather than the one
        // starting there, hence the + 1 to step past the closing mark.
        anchored = elementRangeAtOffset(offset + 1, true);
    } else if (type >= 0) {
        // Any other inline picture is a single character and is selected alone. A negative type
        // leaves the range empty, and the click then selects a word.
        anchored = {offset, 1};
    }
    if (anchored.length) {
        anchoreWordRange_ = anchored;
        setSelectionRange(anchored, false);
        // Tracking is not started yet: a release in this state opens the element's editor, while a
        // move turns the gesture into a word selection.
        trackingState_ = 3;
        return;
    }
    // The word is taken around the anchor the first press left, not around the second click. It is
    // kept so that a later drag cannot shrink the selection below it.
    anchoreWordRange_ = getWordRangeAtOffset(originalSelectionAnchore_.fOffset);
    selection_.startTracking();
    setSelectionRange(anchoreWordRange_, false);
    trackingState_ = 2;
}

void TQRegexEditor::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (trackingState_ == 3) {
        // The first move after double-clicking an element gives up editing it and starts the
        // tracking that state 2 needs, so that the release can stop it.
        trackingState_ = 2;
        selection_.startTracking();
    }
    const TQCharacterEdge edge = hitTest(event->position());
    if (trackingState_ == 2) {
        // The selection runs from the anchor word to the word under the pointer, in either
        // direction. With the anchor word at 4 to 7 and the pointer's word at 10 to 12 it covers 4
        // to 12, and is then widened to whole elements.
        const Range word = getWordRangeAtOffset(edge.fOffset);
        const std::uint64_t start = std::min(word.location, anchoreWordRange_.location);
        const std::uint64_t end =
            std::max(word.location + word.length, anchoreWordRange_.location + anchoreWordRange_.length);
        const Range range = regex_->quantizeStringRepresentationRange({start, end - start});
        setSelectionRange(range, false);
        // The argument is true when the pointer's word is nearer the end of the range than its
        // start, or equally near. In the range 4 to 12 with the word at 10 to 12, the distances
        // are 6 and 0, so it is true.
        scrollToShowSelection(
            !(word.location - range.location < range.location + range.length - word.location - word.length));
    } else if (trackingState_ == 1) {
        extendSelectionTo(edge, true);
    }
}

void TQRegexEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (trackingState_ == 1 || trackingState_ == 2) selection_.stopTracking();
    // The state is read and then cleared before the editor is opened, so that call starts with no
    // mouse gesture in progress.
    const bool edit = trackingState_ == 3;
    trackingState_ = 0;
    if (edit) editElementAtSelection();
}

// ---- Drawing

std::vector<Rect> TQRegexEditor::consolidateRects(const std::vector<Rect>& rects) {
    // Joins neighbouring rectangles of one line. A pending width of 0 means nothing is pending, so
    // empty rectangles drop out of longer lists; a list of one is returned as it is. Each
    // rectangle is compared only with the pending one, so the order of the input matters.
    if (rects.size() < 2) return rects;
    std::vector<Rect> result;
    Rect pending{};
    for (const Rect& r : rects) {
        if (pending.width() == 0) {
            // Sides less than 1 apart count as touching, on either side, so runs listed right to
            // left join too. Spans 0 to 10 and 10.5 to 20 with the same top become 0 to 20.
            pending = r;
        } else if (r.minY() == pending.minY() &&
                   (std::abs(pending.maxX() - r.minX()) < 1 || std::abs(r.maxX() - pending.minX()) < 1)) {
            const double x = std::min(pending.minX(), r.minX());
            const double y = std::min(pending.minY(), r.minY());
            pending = MakeRect(x, y, std::max(pending.maxX(), r.maxX()) - x, std::max(pending.maxY(), r.maxY()) - y);
        } else {
            result.push_back(pending);
            pending = r;
        }
    }
    if (pending.width() != 0) result.push_back(pending);
    return result;
}

std::vector<Rect> TQRegexEditor::dottedLineDashes(const Rect& rect) {
    std::vector<Rect> dashes;
    // Dashes are 2 wide with gaps of 1, and the last is cut at the right edge: a width of 7 gives
    // dashes at 0, 3 and 6, the last 1 wide.
    for (double x = rect.minX(); x < rect.maxX(); x += 3)
        dashes.push_back(MakeRect(x, rect.minY(), std::min(2.0, rect.maxX() - x), rect.height()));
    return dashes;
}

void TQRegexEditor::fillDottedRect(const Rect& rect, TQGraphicsContext& context) {
    for (const Rect& dash : dottedLineDashes(rect)) context.fillRect(dash);
}

void TQRegexEditor::drawBackgroundMarks(const AttributedString& string,
                                        const std::function<std::vector<Rect>(Range)>& rectsOfRange,
                                        TQGraphicsContext& context) {
    std::uint64_t at = 0;
    while (at < string.length()) {
        Range run{};
        const ObjectRef mark = string.attributeAtIndexLongestEffectiveRangeInRange(kTQBackgroundDrawingKey, at, &run,
                                                                                   {at, string.length() - at});
        // Jumps to the end of the run, and by at least one character, so the loop ends even if a
        // run comes back empty.
        at = std::max(at + 1, run.location + run.length);
        const auto* number = objectCast<const Number>(mark.get());
        // Only the values 1, solid, and 2, dotted, are drawn. Text without the attribute, or with
        // another value, is passed over.
        if (!number || (number->intValue() != 1 && number->intValue() != 2)) continue;
        const bool dotted = number->intValue() == 2;
        std::vector<Rect> rects = rectsOfRange(run);
        // The dash pattern starts anew in every rectangle, so touching ones are joined first to
        // keep the dots even across them. Solid lines look the same either way.
        if (dotted) rects = consolidateRects(rects);
        context.setFillColor({0, 0, 0, 0.5});
        for (const Rect& r : rects) {
            const double x = std::round(r.minX());
            const double w = std::round(r.width());
            // One line goes above the text and one below, both 1 high and rounded to whole units.
            // A rectangle whose top is 20 gets lines at 15 and 31.
            for (const double y : {std::round(r.minY() - 5), std::round(r.minY() + 11)}) {
                const Rect line = MakeRect(x, y, w, 1);
                if (dotted)
                    fillDottedRect(line, context);
                else
                    context.fillRect(line);
            }
        }
    }
}

void TQRegexEditor::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(MakeRect(0, 0, width(), height()));
    const Ref<TQViewContainedStrikeBox>& box = strike();
    const TQGraphicsStateScope state(context);
    context.setTextMatrix(AffineTransform{});
    {
        // Marked text, selection, marks and drop spot all use the box's own coordinates, so the
        // origin is translated once for all of them. They are painted before the text so that they
        // lie behind it.
        const TQGraphicsStateScope inBox(context);
        context.translateCTM(box->getOrigin().x, box->getOrigin().y);
        markedText_.drawBackgroundForContainer(*box, &context);
        selection_.drawBackgroundForContainer(*box, &context, kSelectionRenderOptions);
        drawBackgroundMarks(
            *attributedStringRepresentation(),
            [&box](Range range) {
                return box->getSelectionRectsForRange(range, {true, false});
            },
            context);
        if (dropSpotOn_) {
            // The drop spot is a thin bar, drawn without antialiasing to keep it sharp. The
            // setting must stay inside this scope so that it does not reach the text.
            context.setShouldAntialias(false);
            context.setFillColor({0, 0, 0, 1});
            context.fillRect(dropSpotRect_);
        }
    }
    // The strike is drawn last, over the backgrounds, and outside the inner scope, so the
    // translation above does not apply to it.
    box->renderInRect(dirtyRect, &context, kStrikeRenderOptions, nullptr);
}

// ---- Drag and drop

QMimeData* TQRegexEditor::selectionMimeData() const {
    std::int64_t groupOffset = 0;
    // Returns null when the selection gives no fragment; otherwise the caller owns the new object.
    // The fragment goes out as XML with its group offset, which performDrop reads back, and as
    // plain text for targets that know only that.
    const Ref<const TQRegexGroup> fragment = extractSelectedRegex(&groupOffset);
    if (!fragment) return nullptr;
    auto* data = new QMimeData;
    data->setData(TQMimeTypeForPasteboardType(kTQRegexXMLPasteboardType), TQRegexFragmentData(*fragment));
    data->setData(TQMimeTypeForPasteboardType(kTQRegexGroupOffsetPasteboardType),
                  TQRegexGroupOffsetString(groupOffset).toUtf8());
    data->setText(fragment->plainTextRepresentation(true));
    return data;
}

void TQRegexEditor::startDrag() {
    QMimeData* data = selectionMimeData();
    if (!data) return;
    // The drag runs its own event loop, in which the editor can be destroyed, so the pointer is
    // tested before the editor is touched again. The QDrag takes ownership of the data.
    const QPointer<TQRegexEditor> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    TQRunDrag(*drag, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    if (self) self->clearDropSpotIndicator();
}

Rect TQRegexEditor::dropSpotRectForEdge(TQCharacterEdge edge) {
    // An empty range at the edge gives a caret-like rectangle in the box's coordinates, which is
    // how drawRect paints it. With no rectangle the result is empty and nothing shows.
    const std::vector<Rect> rects = strike()->getSelectionRectsForRange({edge.fOffset, 0}, {edge.fLeadingEdge, true});
    return rects.empty() ? Rect{} : rects.front();
}

void TQRegexEditor::setDropSpotIndicator(TQCharacterEdge edge) {
    // Drag events come far more often than the edge changes; an unchanged edge needs neither a new
    // rectangle nor a repaint.
    if (dropSpotOn_ && TQCharacterEdgesEqual(edge, dropSpotEdge_)) return;
    dropSpotOn_ = true;
    dropSpotEdge_ = edge;
    dropSpotRect_ = dropSpotRectForEdge(edge);
    update();
}

void TQRegexEditor::clearDropSpotIndicator() {
    if (!dropSpotOn_) return;
    dropSpotOn_ = false;
    update();
}

namespace {

bool offersDragType(const QMimeData* data) {
    // Looks only at the formats on offer. The content is not parsed until performDrop, so a drag
    // accepted here can still be refused there.
    if (!data) return false;
    return data->hasFormat(TQMimeTypeForPasteboardType(kTQRegexXMLPasteboardType)) ||
           data->hasFormat(TQMimeTypeForPasteboardType(kTQRegexGroupOffsetPasteboardType)) || data->hasText();
}

}  // namespace

// Answers one drag position with the action a drop there would have, and leaves the drop spot and
// the content flag for performDrop, which depends on both.
Qt::DropAction TQRegexEditor::dragUpdated(const QMimeData* data, Point point, Qt::DropActions allowed,
                                          bool fromThisEditor) {
    dragContainsGoodStuff_ = offersDragType(data);
    if (!dragContainsGoodStuff_) {
        clearDropSpotIndicator();
        return Qt::IgnoreAction;
    }
    // The edge is quantized so that a drop cannot split an element, then clamped to the last caret
    // place as in hitTest.
    const TQCharacterEdge edge = quantizeEdge(strike()->hitTestContainer(point, true));
    const TQCharacterEdge clamped{std::min<std::uint64_t>(edge.fOffset, length() - 1), edge.fLeadingEdge};
    // Dropping the selection onto itself would change nothing useful, so it is refused and the
    // indicator goes away.
    if (fromThisEditor && TQCharacterEdgeInRange(clamped, selection_.asNSRange())) {
        clearDropSpotIndicator();
        return Qt::IgnoreAction;
    }
    setDropSpotIndicator(clamped);
    // Within the same editor a move is preferred. From any other source only a copy is offered,
    // even if that source allows a move.
    if (fromThisEditor && (allowed & Qt::MoveAction)) return Qt::MoveAction;
    if (allowed & Qt::CopyAction) return Qt::CopyAction;
    return Qt::IgnoreAction;
}

bool TQRegexEditor::performDrop(const QMimeData* data, bool move, bool fromThisEditor) {
    // The flags are read before they are cleared, so the indicator disappears whatever the
    // outcome. Without an accepted dragUpdated there is no valid drop place, and the drop fails.
    const bool ready = dragContainsGoodStuff_ && dropSpotOn_;
    TQCharacterEdge at = dropSpotEdge_;
    dragContainsGoodStuff_ = false;
    clearDropSpotIndicator();
    if (!ready) return false;
    // The fragment is read and filtered before the move deletes anything: a refused drop changes
    // nothing.
    TQMimeDataPasteboard dropped(data);
    const QString type = dropped.availableTypeFromArray({kTQRegexXMLPasteboardType, kTQStringPasteboardType});
    TQRegex::Elements elements;
    if (type == kTQRegexXMLPasteboardType) {
        Error error;
        Ref<const TQRegexGroup> group = TQRegexFragmentWithData(dropped.dataForType(type), &error);
        if (group && delegate_) {
            const std::int64_t offset =
                TQRegexGroupOffsetFromString(dropped.stringForType(kTQRegexGroupOffsetPasteboardType));
            // An empty optional leaves the group as it was read. An optional holding null replaces
            // the group with null, which then ends in the beep below, just like data that could
            // not be read.
            if (std::optional<Ref<const TQRegexGroup>> filtered =
                    delegate_->regexEditorFilterPastedRegex(*this, group, offset))
                group = *filtered;
        }
        if (!group) {
            beep();
            return false;
        }
        elements = group->elements();
    } else if (type == kTQStringPasteboardType) {
        const QString text = dropped.plainString();
        if (text.isEmpty()) return false;
        elements = {TQRegexLiteral::literalWithString(text)};
    } else {
        return false;
    }
    if (move && fromThisEditor && hasSelection()) {
        const Range selected = selection_.asNSRange();
        // Deleting the selection shifts what follows it. With 3 characters selected from 2 and a
        // drop at 8, the elements go in at 5; a drop before the selection keeps its offset.
        if (at.fOffset >= selected.location + selected.length) at.fOffset -= selected.length;
        deleteSelection(false);
    }
    setCaret(at, false);
    insertElementsAtSelection(elements, true);
    return true;
}

void TQRegexEditor::dragEnterEvent(QDragEnterEvent* event) {
    // State left from an earlier drag is dropped first. The move handler then answers for the
    // entry point too, so the first position already has an action and an indicator.
    dragContainsGoodStuff_ = false;
    clearDropSpotIndicator();
    if (!offersDragType(event->mimeData())) return event->ignore();
    dragMoveEvent(event);
}

void TQRegexEditor::dragMoveEvent(QDragMoveEvent* event) {
    const bool fromThis = event->source() == this;
    const Qt::DropAction action =
        dragUpdated(event->mimeData(), convertPointFromWidget(event->position()), event->possibleActions(), fromThis);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The action is set explicitly because it can differ from the one Qt proposes; accepting the
    // proposed action would lose that choice.
    event->setDropAction(action);
    event->accept();
}

void TQRegexEditor::dragLeaveEvent(QDragLeaveEvent*) {
    dragContainsGoodStuff_ = false;
    clearDropSpotIndicator();
}

void TQRegexEditor::dropEvent(QDropEvent* event) {
    const bool fromThis = event->source() == this;
    // Only a drag that began in this editor may delete the selection; what comes from elsewhere is
    // just inserted.
    const bool move = fromThis && event->dropAction() == Qt::MoveAction;
    if (performDrop(event->mimeData(), move, fromThis)) {
        // The move deleted the selection itself: the source deletes nothing.
        event->setDropAction(fromThis ? Qt::CopyAction : event->dropAction());
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace kavrit
