// The document view: mouse dispatch by document part and inline type, text clicks with the
// selection extended while the button is down, autoscrolling.

#include "app/views/TQTextDocumentView.h"

#include "app/views/TQTableClickHandlers.h"

#include "controller/TQKavritDocumentModel.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "model/strings/TQSABounderies.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "render/TQRenderTreeQueries.h"

#include "strikes/TQStrikeContainer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace kavrit {

namespace {

using Type = TQInlineLocationType;

// Sends a left press to the handler for what lies under it, and turns points into document
// locations. mousePressEvent counts the clicks, mouseDown repeats handleMouseDown while it returns
// true, and that method picks a handler by document part and then by inline type. Most text
// presses end in handleTextClick, which puts the selection in the right text, reports the click to
// the editor, follows the drag and reports the release. A true result from a handler means that
// the whole press should be handled again, because a selection failed. Handlers in
// clickHandlersHook can take over graphics, floating elements and tables.
bool isMarkerInline(Type type) {
    return type == Type::CrossReference || type == Type::Bookmark || type == Type::IndexMark ||
           type == Type::StoryPoint || type == Type::NoteReference;
}

// Together with the marker types these are the eight types that the contextual menu selects as a
// whole.
bool isTextInline(Type type) { return type == Type::Autotitle || type == Type::Citation || type == Type::Hyperlink; }

bool isGraphicObject(Type type) {
    return type == Type::InlineElement || type == Type::WrappableInline || type == Type::TextBox;
}

}  // namespace

// The click count is worked out here and not taken from Qt, so triple and further clicks keep
// counting up.
void TQTextDocumentView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return TQView::mousePressEvent(event);
    TQMouseEvent down =
        mouseLoop().mouseEventFromQt(*this, event->position(), TQMouseEventType::leftMouseDown, event->modifiers());
    const QPointF moved = event->position() - lastPressPoint_;
    // The press must come within the double click interval and within 4 units on both axes of the
    // previous press, limits included. With an interval of 400 ms, a press 0.3 s later and 3 units
    // away gives count 2; one 5 units away starts again at 1.
    const bool again = down.timestamp - lastPressTime_ <= QApplication::doubleClickInterval() / 1000.0 &&
                       std::abs(moved.x()) <= 4 && std::abs(moved.y()) <= 4;
    clickCount_ = again ? clickCount_ + 1 : 1;
    lastPressTime_ = down.timestamp;
    lastPressPoint_ = event->position();
    down.clickCount = clickCount_;
    mouseDown(down);
}

void TQTextDocumentView::mouseDown(const TQMouseEvent& event) {
    // A selection that keeps failing while the button is down would start the handling again
    // without end: after the last restart the press is dropped.
    for (lastMouseDownAttempts_ = 1; lastMouseDownAttempts_ <= kMaxMouseDownRestarts + 1; ++lastMouseDownAttempts_)
        if (!handleMouseDown(event)) return;
    // The loop leaves the counter one past the last attempt; this sets it back to the number of
    // attempts really made.
    lastMouseDownAttempts_ = kMaxMouseDownRestarts + 1;
}

bool TQTextDocumentView::selectDocumentTextRange(const TQDocumentTextRange& range) {
    // False covers both a missing owner and a refused selection; callers treat the two alike.
    return owner_ && owner_->multipartEditor().selectDocumentTextRange(&range, kTQScrollWhenHidden);
}

// Returns true to have the press handled again from the start, false when it is finished. The
// order of the tests matters: page controls and the handles of the graphic being edited come
// before the document location, as they may lie over unrelated text.
bool TQTextDocumentView::handleMouseDown(const TQMouseEvent& event) {
    setFocus(Qt::MouseFocusReason);
    if (!owner_) return false;
    const Point point = convertPointFromWindow(event.locationInWindow);
    if (TQPageView* page = pageViewAtLocalPoint(point, true); page && page->checkAndHandleDirectClickClick(event))
        return false;
    const TQDocumentViewClickHandlers& handlers = clickHandlersHook().get();
    TQMultipartEditor& editor = owner_->multipartEditor();
    if (editor.currentGraphicObjectEditor() && handlers.graphicObjectHandleClick &&
        handlers.graphicObjectHandleClick(*this, event))
        return false;
    const Ref<const TQDocumentTextRange> location = documentLocationAtPoint(point, nullptr);
    if (!location) return false;
    const TQDocumentPart* part = location->documentPart().get();
    // The hook handlers report through this variable whether the press must start again; it stays
    // false unless one of them sets it.
    bool reenter = false;
    if (part && part->type() == kDP_FloatingElement && handlers.floatingElementClick) {
        handlers.floatingElementClick(*this, event, *location, reenter);
        return reenter;
    }
    // On a note symbol a double click selects it, and other click counts do nothing.
    if (part && part->type() == kDP_NoteSymbol) {
        if (event.clickCount == 2) selectDocumentTextRange(*location);
        return false;
    }
    const Type type = location->inlineType();
    if (isTextInline(type)) return handleInlineClick(*location, event);
    if (isGraphicObject(type) && handlers.graphicObjectClick) {
        handlers.graphicObjectClick(*this, event, *location, reenter);
        return reenter;
    }
    if (type == Type::Table) {
        // A press on a border line drags it; anywhere else in the table it is a text click.
        const bool tookPress = handlers.tableEdgeClick ? handlers.tableEdgeClick(*this, event, *location, reenter)
                                                       : TQTableEdgeClick(*this, event, *location);
        // A table press that was not taken goes on to handleTextClick below, as Table is not a
        // marker type.
        if (tookPress) return reenter;
    }
    if (isMarkerInline(type)) return handleMarkerInlineClick(*location, event);
    return handleTextClick(*location, false, event);
}

// Cross references, bookmarks, index marks, story points and note references: a click selects
// the mark and lets the document act on it; a drag selects text around it.
bool TQTextDocumentView::handleMarkerInlineClick(const TQDocumentTextRange& location, const TQMouseEvent& event) {
    // Only a release within the hold delay counts as a click on the mark. A hold or a move is
    // treated as text selection, starting from the position just outside the inline.
    const TQMouseWaitResult wait = waitForMouseWithEventTimeout(event, kTQMouseHoldDelay);
    if (wait != kTQMouseWaitWentUp) return handleTextClick(*location.locationBySteppingOutOfInline(), false, event);
    if (event.clickCount == 1) {
        // A single click on a note reference ends here, with no selection and no call to the
        // document.
        if (location.inlineType() == Type::NoteReference) return false;
        const Ref<const TQDocumentTextRange> whole =
            owner_->multipartEditor().documentAccessor().rangeOfTextInlineAtLocation(location);
        if (whole && selectDocumentTextRange(*whole))
            owner_->handleInlineClick(*whole, event.clickCount, event.modifierFlags);
        return false;
    }
    // For a double or further click the document gets the clicked location itself, and the
    // selection is left as it is.
    owner_->handleInlineClick(location, event.clickCount, event.modifierFlags);
    return false;
}

// Autotitles, citations and hyperlinks: a first click selects the inline whole and lets the
// document react (follow the link); a second single click enters its text; a drag starting on it
// selects the text around it.
bool TQTextDocumentView::handleInlineClick(const TQDocumentTextRange& location, const TQMouseEvent& event) {
    TQMultipartEditor& editor = owner_->multipartEditor();
    // An autotitle without a document part counts as outside the main column too. Its text cannot
    // be entered by a second click, and multiple clicks on it are not reported to the document.
    const bool autotitleOutsideMain = location.inlineType() == Type::Autotitle &&
                                      !(location.documentPart() && location.documentPart()->isMainColumn());
    const Ref<const TQDocumentTextRange> current = editor.currentDocumentTextRange();
    const Ref<const TQDocumentTextRange> whole = editor.documentAccessor().rangeOfTextInlineAtLocation(location);
    // The selection is already in this inline's own text, so the press is ordinary text editing
    // there. The exception is an Option double click, which selects the inline as a whole again.
    if (current && current->fitsWithDocumentTextRange(location)) {
        if (event.clickCount == 2 && (event.modifierFlags & kTQEventOptionMask) && whole) {
            if (!selectDocumentTextRange(*whole)) return true;
            owner_->handleInlineClick(*whole, event.clickCount, event.modifierFlags);
            return false;
        }
        return handleTextClick(location, false, event);
    }
    // Option held on an inline that is not being edited skips the wait and goes straight to text
    // selection.
    if (event.modifierFlags & kTQEventOptionMask) return handleTextClick(location, false, event);
    const TQMouseWaitResult wait = waitForMouseWithEventTimeout(event, kTQMouseHoldDelay);
    if (wait != kTQMouseWaitWentUp) return handleTextClick(*location.locationBySteppingOutOfInline(), false, event);
    if (event.clickCount != 1) {
        if (!autotitleOutsideMain && whole) owner_->handleInlineClick(*whole, event.clickCount, event.modifierFlags);
        return false;
    }
    // The inline was already selected whole by an earlier click, so this single click moves the
    // selection into its text.
    if (current && whole && current->isEqualToDocumentTextRange(whole.get())) {
        if (autotitleOutsideMain || location.fineOffset() == kNotFound) return false;
        // Inside the inline's text: its whole text, the end-of-text character left out.
        const Ref<const AttributedString> text = editor.documentAccessor().attributedStringAtLocation(location);
        // An empty or missing string gives length 0, and the last character is then not read.
        std::uint64_t length = text ? std::uint64_t(text->length()) : 0;
        const char16_t last = length > 0 ? text->string().back().unicode() : 0;
        const bool endsWithEndOfText = last == TQEndOfTextCharacter || last == TQAlternateEndOfTextCharacter ||
                                       last == TQSecondAlternateEndOfTextCharacter;
        // A text of 6 characters whose last is an end mark gives the range {0, 5}, so typing over
        // the selection leaves the mark in place.
        length = endsWithEndOfText ? length - 1 : length;
        selectDocumentTextRange(*location.locationBySettingFineRange({0, length}));
        return false;
    }
    if (whole && selectDocumentTextRange(*whole))
        owner_->handleInlineClick(*whole, event.clickCount, event.modifierFlags);
    return false;
}

// mouseWentUp tells whether the release has already been consumed. If so, no drag may be tracked,
// as the release that would end it will not come again.
bool TQTextDocumentView::handleTextClick(const TQDocumentTextRange& location, bool mouseWentUp,
                                         const TQMouseEvent& event) {
    TQMultipartEditor& editor = owner_->multipartEditor();
    Ref<const TQDocumentTextRange> current = editor.currentDocumentTextRange();
    // A click in a different text first moves the selection there, at the clicked edge adjusted to
    // the paragraph. In the same text the selection is kept, so that the editor can extend it or
    // test whether the click is inside.
    if (!current || !current->fitsWithDocumentTextRange(location)) {
        Ref<const TQDocumentTextRange> at(&location);
        if (const Ref<const AttributedString> text = editor.documentAccessor().attributedStringAtLocation(location))
            at = location.locationBySettingCharacterEdge(
                quantizeCharacterEdgeDontTrailParagraphEnd(*text, location.characterEdge(), true));
        // Starting again makes sense only while the button is still down; after a release the
        // click is dropped.
        if (!selectDocumentTextRange(*at)) return !mouseWentUp;
        // The selection has just changed, and the hit tests below are limited to this range, so
        // the old one would look in the wrong text.
        current = editor.currentDocumentTextRange();
    }
    TQTextEditor* text = editor.currentEventResponderEditor();
    if (!text || !current) return false;
    // Limiting the hit test to the current range keeps a drag inside the text it began in, even
    // when the pointer passes over another part.
    const auto edgeUnder = [&](const TQMouseEvent& e) -> std::optional<TQCharacterEdge> {
        const Ref<const TQDocumentTextRange> at =
            documentLocationAtPoint(convertPointFromWindow(e.locationInWindow), current.get());
        if (!at) return std::nullopt;
        return at->characterEdge();
    };
    const std::optional<TQCharacterEdge> edge = edgeUnder(event);
    if (!edge) return false;
    // A press inside the selection would drag the selected text out; until dragging text out
    // comes, a release there places the caret and a move extends the selection as elsewhere.
    if (event.clickCount == 1 && !mouseWentUp && text->characterEdgeInsideSelection(*edge)) {
        bool wentUp = false;
        waitMouseMovedMouseWentUp(event, &wentUp);
        mouseWentUp = wentUp;
    }
    const Ref<const TQDocumentTextRange> at =
        documentLocationAtPoint(convertPointFromWindow(event.locationInWindow), current.get());
    const TQDocumentViewClickHandlers& handlers = clickHandlersHook().get();
    // Plain text in a table cell is left to the cell handler, which gets mouseWentUp and takes
    // over the rest of the press, so the editor calls below are skipped.
    if (at && at->inTableCell() && at->inlineType() == Type::Plain) {
        if (handlers.tableCellClick)
            handlers.tableCellClick(*this, event, *at, mouseWentUp);
        else
            TQTableCellClick(*this, event, *at, mouseWentUp);
        return false;
    }
    // The editor must see the click first, then the drags, then one release; the release below is
    // sent whether or not there was a drag.
    text->userClickedEdge(*edge, event.clickCount, false, event.modifierFlags);
    if (!mouseWentUp)
        trackDragWithAutoscroll(*this, event, [&](const TQMouseEvent& e) {
            // Where the pointer hits no edge the event is ignored, and the selection end stays at
            // the last good position.
            if (const std::optional<TQCharacterEdge> to = edgeUnder(e)) text->userDraggedToEdge(*to);
        });
    text->userReleasedMouseButton();
    return false;
}

// Finds the container holding the table's character, takes the table rendering from its strike,
// and asks that rendering what lies at the point. An empty result comes back if a step finds
// nothing.
TQTableHitTestResult TQTextDocumentView::hitTestTableAtPoint(Point point, const TQDocumentTextRange& location,
                                                             bool constrain) {
    const TQDocumentPart* part = location.documentPart().get();
    TQStrikeContainerProvider* provider = part ? containerProviderForDocumentPart(*part) : nullptr;
    const std::uint64_t table = location.tableOffset();
    const TQStrikeContainer* container =
        provider ? provider->strikeContainerProviderGetContainerForOffset(table) : nullptr;
    // The cast gives null when the character at this offset is drawn by something other than a
    // table.
    const auto* rendering =
        container ? dynamic_cast<const TQRenderedTableGlypher*>(TQStrikeGlypher(container->strikeAtOffset(table)))
                  : nullptr;
    if (!rendering) return {};
    // Relative to the band's glyph rectangle.
    const std::vector<Rect> band =
        container->getSelectionRectsForRange({table, 1}, {.leadingEdge = true, .unifyHeight = false});
    if (band.empty()) return {};
    // The container is given a null view, so the point has to be in window coordinates first.
    const QPointF inWindow = mapTo(window(), convertPointToWidget(point));
    const Point p = container->transPointFromView({inWindow.x(), inWindow.y()}, nullptr);
    // The rendering measures from its own corner. A point at (130, 250) with the band's rectangle
    // starting at (100, 200) is tested as (30, 50).
    return rendering->hitTestTable({p.x - band.front().minX(), p.y - band.front().minY()}, constrain);
}

Ref<const TQDocumentTextRange> TQTextDocumentView::documentLocationAtPoint(Point point,
                                                                           const TQDocumentTextRange* limit) {
    // Without a limit the page decides which part of the document was hit. With one, the search
    // covers just the containers of that range's text, and the point need not be over a page
    // unless the containers come from it.
    TQPageView* page = pageViewAtLocalPoint(point, true);
    if (!limit) {
        if (!page) return nullptr;
        const QPointF inPage = page->mapFrom(this, convertPointToWidget(point));
        return page->documentLocationAtPoint(page->convertPointFromWidget(inPage));
    }
    std::vector<const TQStrikeContainer*> containers;
    const TQDocumentPart* part = limit->documentPart().get();
    if (part && part->isMainColumn() && limit->isTextLocation()) {
        if (page)
            for (const TQStrikeContainer* c : page->mainFlowContainers()) containers.push_back(c);
    } else if (const TQStrikeContainerProvider* provider = containerProviderForDocumentTextRange(*limit)) {
        containers = provider->allContainers();
        // A provider that names no containers (the main text's): the page's.
        if (containers.empty() && page)
            for (const TQStrikeContainer* c : page->mainFlowContainers()) containers.push_back(c);
    }
    if (containers.empty()) return nullptr;
    const QPointF inWindow = mapTo(window(), convertPointToWidget(point));
    const TQCharacterEdge edge =
        TQHitTestPointInContainersWithParentView(containers, nullptr, {inWindow.x(), inWindow.y()});
    // Both special offsets mean that no text was hit. They must not reach the location, where they
    // would pass for real positions.
    if (edge.fOffset == kNotFound || edge.fOffset == kTQStrikeMiss) return nullptr;
    // The location is built from the limit, so it stays in the same text and differs only in its
    // edge.
    return limit->locationBySettingCharacterEdge(edge);
}

}  // namespace kavrit
