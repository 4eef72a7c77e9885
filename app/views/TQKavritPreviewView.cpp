/*
 * Shows a short editable sample text in one character style and one paragraph style. The stored
 * text ends with an extra end character that length() counts and getText() leaves out; editing
 * must never remove it. A change of text or style follows one path: text_ or a style member
 * changes, synchTextWithCurrentAttributes spreads the styles over the whole text, and flowText
 * lays it out again and asks for a repaint. Edits adapt the selection separately, since
 * replaceRange does not do so. Text still being composed by an input method sits in text_ itself,
 * with its range in marked_.
 */
#include "app/views/TQKavritPreviewView.h"

#include "app/views/ViewsTr.h"

#include "editing/TQAttributedStringPasteboard.h"

#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

// The sample text a preview shows.
QString placeholder() { return ViewsTr::tr("The quick brown fox jumps over the lazy dog."); }

// Goes through widget coordinates, so the result is in those of the window widget, with y down.
// previewFromWindow is the exact way back.
Point previewToWindow(const TQView& view, Point point) {
    const QPointF p = view.mapTo(view.window(), view.convertPointToWidget(point));
    return {p.x(), p.y()};
}

Point previewFromWindow(const TQView& view, Point point) {
    return view.convertPointFromWidget(view.mapFrom(view.window(), QPointF(point.x, point.y)));
}

// Takes two opposite corners in either order, since a conversion that flips y swaps top and
// bottom: (10, 40) and (30, 15) give origin (10, 15) and size 20 by 25.
Rect previewSpanning(Point a, Point b) {
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// An object that is not an enum counts as 0.
std::int32_t enumValue(const Object* value) {
    const auto* e = objectCast<const TQEnum>(value);
    return e ? e->value() : 0;
}

}  // namespace

TQKavritPreviewView::TQKavritPreviewView(QWidget* parent)
    : TQView(parent), characterStyle_(TQCharacterStyle::defaultCharacterStyle()),
      paragraphStyle_(TQParagraphStyle::make(QStringLiteral("previewStyle"), QString(), QString(), nullptr)),
      paragraphDirection_(TQParagraphDirection::paragraphDirectionWithValue(0)),
      text_(makeRef<AttributedString>(placeholder() + QChar(kTQPreviewEndOfText))), selection_(this) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    // The text is styled and laid out before the selection starts working, so a layout exists by
    // then.
    synchTextWithCurrentAttributes();
    flowText();
    selection_.setIsWorking(true);
}

TQKavritPreviewView::~TQKavritPreviewView() {
    // The selection holds a pointer to this view from the constructor on; it is stopped and cut
    // loose while the view's members are still alive.
    selection_.setIsWorking(false);
    selection_.setOwner(nullptr);
}

// ---- owner operations

QString TQKavritPreviewView::getText() const { return text_->string().left(text_->string().size() - 1); }

void TQKavritPreviewView::setText(const QString& text) {
    // The old end character lies inside the replaced range and a new one is appended, so there is
    // exactly one afterwards: "abc" is stored as four characters.
    text_->replaceCharactersInRangeWithString({0, length()}, text + QChar(kTQPreviewEndOfText));
    // The marked range held offsets into the old text and means nothing in the new one.
    marked_.reset();
    selection_.adpatToNewStringLength();
    synchTextWithCurrentAttributes();
    flowText();
}

void TQKavritPreviewView::setCharacterStyleVariation(Ref<const TQCharacterStyle> style, std::int32_t variation) {
    characterStyle_ = std::move(style);
    characterStyleVariation_ = variation;
    synchTextWithCurrentAttributes();
    flowText();
}

void TQKavritPreviewView::setParagraphStyle(Ref<TQParagraphStyle> style) {
    paragraphStyle_ = std::move(style);
    synchTextWithCurrentAttributes();
    flowText();
}

std::int32_t TQKavritPreviewView::direction() const { return enumValue(paragraphDirection_); }

void TQKavritPreviewView::setDirection(std::int32_t direction) {
    const Object* shared = TQParagraphDirection::paragraphDirectionWithValue(direction);
    // Compared by pointer, which works because equal values are expected to yield the same shared
    // object. An unknown value that yields null leaves the direction alone.
    if (!shared || shared == paragraphDirection_) return;
    paragraphDirection_ = shared;
    synchTextWithCurrentAttributes();
    flowText();
}

std::int32_t TQKavritPreviewView::alignment() const {
    return paragraphStyle_ ? enumValue(paragraphStyle_->attributes().rawObjectForKey(xml_alignment)) : 0;
}

void TQKavritPreviewView::setAlignment(std::int32_t alignment) {
    const TQParagraphAlignment* shared = TQParagraphAlignment::alignmentWithValue(alignment);
    if (!shared || !paragraphStyle_ || paragraphStyle_->attributes().rawObjectForKey(xml_alignment) == shared) return;
    // Changes the style object in place, so anyone else holding the style given to
    // setParagraphStyle sees the new alignment too.
    paragraphStyle_->setAttributeForKey(ObjectRef(shared), xml_alignment);
    synchTextWithCurrentAttributes();
    flowText();
}

void TQKavritPreviewView::recalcText() { flowText(); }

Rect TQKavritPreviewView::getTextBounds() const {
    return MakeRect(horizontalMargin(), verticalMargin(), width() - 2 * horizontalMargin(),
                    height() - 2 * verticalMargin());
}

// Puts one dictionary over the whole text, the end character included, so an emptied preview still
// has the styles to lay out with.
void TQKavritPreviewView::synchTextWithCurrentAttributes() {
    auto attributes = Dictionary::make();
    if (characterStyle_) attributes->setObjectForKey(characterStyle_, kCharacterStyleKey);
    attributes->setObjectForKey(
        ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(characterStyleVariation_)),
        kCharacterStyleVariationKey);
    if (paragraphDirection_) attributes->setObjectForKey(ObjectRef(paragraphDirection_), xml_direction);
    if (paragraphStyle_) attributes->setObjectForKey(paragraphStyle_, xml_paragraph_style);
    text_->setAttributesRange(attributes, {0, length()});
}

// Lays out a copy of the text, so later edits do not reach into the finished result. With y up, a
// text area whose top is at 90 and a text 30 high put the box's origin at 60; a text 120 high puts
// it at -30, so the first line stays at the top and the excess runs out at the bottom.
void TQKavritPreviewView::flowText() {
    const Rect area = getTextBounds();
    // In a view narrower than its margins the area's width drops to 0 or below; the layout still
    // gets at least 1.
    const TQSingleFrameLayoutResult result =
        TQSingleFrameLayoutEngine::layoutText(makeRef<AttributedString>(*text_), std::max(1.0, area.width()), {});
    textHeight_ = result.frameHeight;
    strikeBox_ = makeRef<TQViewContainedStrikeBox>(MakeRect(0, 0, area.width(), textHeight_), this, result.strike,
                                                   TQWrappableInlines(result.wrappableInlines), 0);
    // The paragraph hangs from the top of the text area.
    strikeBox_->setBoxOrigin(MakePoint(area.minX(), area.maxY() - textHeight_));
    update();
}

void TQKavritPreviewView::resizeEvent(QResizeEvent* event) {
    TQView::resizeEvent(event);
    // The width decides the line breaks and the height decides where the text hangs, so both need
    // a new layout.
    flowText();
}

// ---- drawing

void TQKavritPreviewView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    const double w = width(), h = height();
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(MakeRect(2, 2, w - 4, h - 4));
    context.setLineWidth(1);
    context.setStrokeColor({0.4, 0.4, 0.4, 1});
    // Centred at 1.5, the line covers the second point from each edge, inside the outer lines
    // drawn next.
    context.strokeRect(MakeRect(1.5, 1.5, w - 3, h - 3));
    auto line = [&](double grey, Point a, Point b) {
        context.setStrokeColor({grey, grey, grey, 1});
        context.beginPath();
        context.moveTo(a);
        context.lineTo(b);
        context.drawPath(TQPathDrawingMode::stroke);
    };
    line(0.87, {0.5, 1}, {0.5, h - 1});
    line(0.87, {w - 0.5, 1}, {w - 0.5, h - 1});
    // With y up this is the bottom edge, and the darker line after it is the top one.
    line(0.94, {1, 0.5}, {w - 1, 0.5});
    line(0.67, {1, h - 0.5}, {w - 1, h - 0.5});
    if (!strikeBox_) return;
    const TQGraphicsStateScope state(context);
    context.setTextMatrix(AffineTransform{});
    // Keeps text that is too tall for the area off the margins and the border.
    context.clipToRect(getTextBounds());
    strikeBox_->renderInRect(dirtyRect, &context, 69, nullptr);
    // The selection over the text, in the box's coordinates.
    const Point origin = strikeBox_->getOrigin();
    context.translateCTM(origin.x, origin.y);
    selection_.drawBackgroundForContainer(*strikeBox_, &context, 66);
}

// ---- the string model

char16_t TQKavritPreviewView::getCharacterAtIndex(std::uint64_t index) const {
    return index < length() ? text_->string().at(qsizetype(index)).unicode() : 0;
}

// Holds positions in front of the end character: with five characters stored, an offset of 5 or
// more becomes 4, while 4 and below pass unchanged.
TQCharacterEdge TQKavritPreviewView::quantizeCharacterEdgeDontTrailParagraphEnd(TQCharacterEdge edge, bool) const {
    if (edge.fOffset >= length()) return {length() - 1, true};
    return edge;
}

QString TQKavritPreviewView::substringWithRange(Range range) const {
    return text_->string().mid(qsizetype(range.location), qsizetype(range.length));
}

// ---- the paragraph as a ruler sees it

std::optional<Rect> TQKavritPreviewView::paragraphContainerRectInView(const QWidget& view) {
    const Rect area = getTextBounds();
    const QRectF inWidget = convertRectToWidget(area);
    // Goes through screen coordinates, because the asking view need not be an ancestor of this one
    // or share its window.
    const QPointF topLeft = view.mapFromGlobal(mapToGlobal(inWidget.topLeft()));
    if (const auto* other = qobject_cast<const TQView*>(&view)) {
        const Point a = other->convertPointFromWidget(topLeft);
        const Point b = other->convertPointFromWidget(topLeft + QPointF(inWidget.width(), inWidget.height()));
        return previewSpanning(a, b);
    }
    // A view that is not a TQView gets plain widget coordinates, with y down.
    return MakeRect(topLeft.x(), topLeft.y(), area.width(), area.height());
}

AttributedString::Attributes TQKavritPreviewView::paragraphAttributes() {
    auto attributes = Dictionary::make();
    if (paragraphStyle_) attributes->setObjectForKey(paragraphStyle_, xml_paragraph_style);
    if (paragraphDirection_) attributes->setObjectForKey(ObjectRef(paragraphDirection_), xml_direction);
    return attributes;
}

// Goes through the setters, so a value already set causes no new layout. Keys other than direction
// and alignment are ignored.
void TQKavritPreviewView::setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) {
    if (key == xml_direction)
        setDirection(enumValue(value.get()));
    else if (key == xml_alignment)
        setAlignment(enumValue(value.get()));
}

// ---- editing

void TQKavritPreviewView::replaceRange(Range range, const QString& string) {
    // The range must not take in the end character. The selection keeps its old offsets here, so
    // each caller has to adapt it afterwards.
    text_->replaceCharactersInRangeWithString(range, string);
    synchTextWithCurrentAttributes();
    flowText();
}

void TQKavritPreviewView::insertTextAtSelection(const QString& string) {
    // The selected range is read before the text changes; only then is the selection moved by the
    // inserted length, counted in UTF-16 units.
    replaceRange(selection_.asNSRange(), string);
    selection_.adaptToTextInsertionWithLength(std::uint64_t(string.size()));
}

void TQKavritPreviewView::insertTab() {
    if (shouldTabToNextField_)
        focusNextChild();
    else
        insertTextAtSelection(QStringLiteral("\t"));
}

void TQKavritPreviewView::deleteRange(Range range) {
    replaceRange(range, QString());
    selection_.adaptToBackDelete();
}

void TQKavritPreviewView::deleteBackward() {
    // A selected range is deleted as a whole; otherwise the one character before the caret goes,
    // so a caret at 4 removes the character at 3. At 0 there is nothing to remove.
    if (selection_.isRange()) return deleteRange(selection_.asNSRange());
    const std::uint64_t caret = selection_.anchore();
    if (caret == 0) return;
    replaceRange({caret - 1, 1}, QString());
    selection_.adaptToBackDelete();
}

void TQKavritPreviewView::deleteForward() {
    if (selection_.isRange()) return deleteRange(selection_.asNSRange());
    const std::uint64_t caret = selection_.anchore();
    // Guards the end character: with five characters stored, a caret at 4 stands right in front of
    // it, and 4 + 1 >= 5 stops the deletion.
    if (caret + 1 >= length()) return;
    replaceRange({caret, 1}, QString());
    selection_.adaptToForwardDelete();
}

void TQKavritPreviewView::selectAll() {
    selection_.selectAll();
    verifyMarkedText();
}

void TQKavritPreviewView::copy() {
    if (!selection_.isRange()) return;
    TQWriteAttributedStringToPasteboard(TQPasteboard::generalPasteboard(),
                                        *text_->attributedSubstringFromRange(selection_.asNSRange()));
}

void TQKavritPreviewView::cut() {
    if (!selection_.isRange()) return;
    // Must come first, as clear removes the very characters that copy reads.
    copy();
    clear();
}

void TQKavritPreviewView::clear() {
    if (selection_.isRange()) deleteRange(selection_.asNSRange());
}

void TQKavritPreviewView::paste() {
    // Only the plain text: the sample keeps the preview's own styles.
    const std::optional<QString> pasted = TQPlainStringFromPasteboard(TQPasteboard::generalPasteboard());
    // An empty string is turned away too, since inserting it would delete the selected text.
    if (pasted && !pasted->isEmpty()) insertTextAtSelection(*pasted);
}

// ---- keys and input methods

bool TQKavritPreviewView::event(QEvent* event) {
    // Tab is the field's own key (Qt would move the focus before the key reaches the field).
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // Only the plain Tab key is caught; Qt reports Shift+Tab as Key_Backtab, which takes the
        // usual path and moves the focus back.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return TQView::event(event);
}

void TQKavritPreviewView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8) {
        // An ignored key event travels on to the parent widget, which can then act on it.
        event->ignore();
        return;
    }
    const bool command = event->modifiers() & Qt::ControlModifier;
    if (command) {
        switch (key) {
        case Qt::Key_A: selectAll(); return;
        case Qt::Key_C: copy(); return;
        case Qt::Key_X: cut(); return;
        case Qt::Key_V: paste(); return;
        default: event->ignore(); return;
        }
    }
    switch (key) {
    case Qt::Key_Tab: insertTab(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: insertNewline(); return;
    case Qt::Key_Backspace: deleteBackward(); return;
    case Qt::Key_Delete: deleteForward(); return;
    default: break;
    }
    // Only the first character is tested, which keeps control characters out of the text.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        insertTextAtSelection(event->text());
        return;
    }
    event->ignore();
}

void TQKavritPreviewView::inputMethodEvent(QInputMethodEvent* event) {
    // The marked text goes first; a commit replaces it, or the selection without one.
    const Range target = marked_ ? *marked_ : selection_.asNSRange();
    if (!event->commitString().isEmpty() || event->preeditString().isEmpty()) {
        // An event with neither a commit nor marked text to remove must not touch the text, or it
        // would delete the selection. With marked text and an empty commit, the composition is
        // cancelled and its characters go. A marked range {3, 2} with the commit "abc" is replaced
        // from 3 on, and the caret lands at 6.
        if (marked_ || !event->commitString().isEmpty()) {
            replaceRange(target, event->commitString());
            selection_.setAnchoreEndLeadingEdgeSmart(target.location + std::uint64_t(event->commitString().size()),
                                                     target.location + std::uint64_t(event->commitString().size()),
                                                     true, false);
        }
        marked_.reset();
    }
    if (!event->preeditString().isEmpty()) {
        // After a commit in the same event marked_ is already empty and the caret stands behind
        // the committed text, so the new composition starts there. Otherwise it replaces the
        // previous one.
        const Range at = marked_ ? *marked_ : selection_.asNSRange();
        replaceRange(at, event->preeditString());
        marked_ = Range{at.location, std::uint64_t(event->preeditString().size())};
        const std::uint64_t caret = at.location + std::uint64_t(event->preeditString().size());
        selection_.setAnchoreEndLeadingEdgeSmart(caret, caret, true, false);
    }
    event->accept();
}

QVariant TQKavritPreviewView::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) return true;
    if (query == Qt::ImCursorPosition) return qlonglong(selection_.end());
    if (query == Qt::ImSurroundingText) return getText();
    return TQView::inputMethodQuery(query);
}

// The marking lasts only while the selection holds all of it: a marked range {3, 2} survives the
// selection {0, 8}, but a caret at {4, 0} ends it, and the input method is told to start over.
void TQKavritPreviewView::verifyMarkedText() {
    if (!marked_) return;
    const Range s = selection_.asNSRange();
    if (marked_->location >= s.location && marked_->location + marked_->length <= s.location + s.length) return;
    if (QInputMethod* method = QGuiApplication::inputMethod()) method->reset();
    // The marked characters stay as typed; only the marking goes.
    marked_.reset();
}

void TQKavritPreviewView::focusInEvent(QFocusEvent* event) {
    TQView::focusInEvent(event);
    selection_.setIsFocused(true);
}

void TQKavritPreviewView::focusOutEvent(QFocusEvent* event) {
    TQView::focusOutEvent(event);
    selection_.setIsFocused(false);
}

// ---- the mouse

TQCharacterEdge TQKavritPreviewView::hitTest(Point viewPoint) const {
    // With nothing laid out there is nothing to hit, so the position falls back to the start of
    // the text.
    if (!strikeBox_ || !strikeBox_->strikes()) return {0, true};
    const Point origin = strikeBox_->getOrigin();
    const TQCharacterEdge edge =
        strikeBox_->strikes()->hitTestStrike({viewPoint.x - origin.x, viewPoint.y - origin.y}, true);
    return quantizeCharacterEdgeDontTrailParagraphEnd(edge, false);
}

void TQKavritPreviewView::mouseDown(const TQMouseEvent& event) {
    setFocus(Qt::MouseFocusReason);
    TQCharacterEdge edge = hitTest(convertPointFromWindow(event.locationInWindow));
    selection_.mouseClick(edge.fOffset, edge.fLeadingEdge, event.clickCount, event.modifierFlags);
    verifyMarkedText();
    TQMouseEventSource& source = mouseEventSource();
    // Follows the drag in a loop of its own until the left button is released, so this call covers
    // the whole gesture. Other mouse events that arrive meanwhile are dropped, and the marking is
    // checked after each change of the selection.
    for (;;) {
        const TQMouseEvent e = source.nextMouseEvent();
        if (e.type == TQMouseEventType::leftMouseUp) break;
        if (e.type != TQMouseEventType::leftMouseDragged) continue;
        edge = hitTest(convertPointFromWindow(e.locationInWindow));
        selection_.mouseDragged(edge.fOffset, edge.fLeadingEdge);
        verifyMarkedText();
    }
    selection_.mouseReleased();
    verifyMarkedText();
}

// ---- TQRenderingView

Point TQKavritPreviewView::convertPointToView(Point point, const TQRenderingView* view) const {
    const Point inWindow = previewToWindow(*this, point);
    // The window's coordinates are the meeting point of both views. A null view, or one that is
    // not a TQView, gets the point in window coordinates; convertPointFromView reads its points by
    // the same rule.
    if (const auto* other = dynamic_cast<const TQView*>(view)) return previewFromWindow(*other, inWindow);
    return inWindow;
}

Point TQKavritPreviewView::convertPointFromView(Point point, const TQRenderingView* view) const {
    const auto* other = dynamic_cast<const TQView*>(view);
    return previewFromWindow(*this, other ? previewToWindow(*other, point) : point);
}

Rect TQKavritPreviewView::convertRectToView(const Rect& rect, const TQRenderingView* view) const {
    // Converts two opposite corners and spans them again, as the flip of y may exchange their
    // order.
    return previewSpanning(convertPointToView(rect.origin, view), convertPointToView({rect.maxX(), rect.maxY()}, view));
}

Rect TQKavritPreviewView::convertRectFromView(const Rect& rect, const TQRenderingView* view) const {
    return previewSpanning(convertPointFromView(rect.origin, view),
                           convertPointFromView({rect.maxX(), rect.maxY()}, view));
}

}  // namespace kavrit
