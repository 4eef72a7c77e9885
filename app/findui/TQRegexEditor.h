#pragma once
// The expression editor: one find or replace expression (a tree of TQRegex elements under a root
// group) shown as text with one picture per non-literal element (find's string representation,
// TQRegexDisplay.h, followed by an end-of-text character), edited like text, plus the character
// attributes that the expression searches for or applies.
//
// Every offset the editor handles (selection, caret, hit tests, drops, marked text) is an offset
// into that representation; edits turn offsets into element positions and make a new tree (the
// expression is never changed in place). The editor keeps its own undo stack (grouped by the idle
// beat: a typing run at the moving caret is one step), writes and reads its fragments on
// pasteboards and drags in three types (TQRegexFragments.h), and reports to an optional delegate.
// The representation and its laid-out strike are caches rebuilt once per change.
//
// Usage: a container puts the editor in a QScrollArea (widgetResizable off), sets its delegate and
// flags, gives it the expression with setRegex() and calls clearUndoStack(); later it reads
// regex() and characterAttributes() or waits for the delegate's calls.
//
// Main thread only.

#include "app/services/TQCommands.h"
#include "app/services/TQView.h"

#include "editing/TQMarkedText.h"
#include "editing/TQSelection.h"

#include "strikes/TQHooterColumn.h"
#include "strikes/TQStrike.h"

#include "find/TQRegex.h"

#include "base/TQUndoManager.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace kavrit {

class TQCharacterAttributesUIClient;
class TQFocusedMarkingsClient;
class TQMarkingsPaletteClient;
class TQPasteboard;
class TQRegexEditor;
class TQStyleSet;

// What the editor tells its container; every call optional (the defaults answer "not handled").
class TQRegexEditorDelegate {
public:
    virtual ~TQRegexEditorDelegate() = default;
    // After every notified change of the expression.
    virtual void regexEditorRegexChanged(TQRegexEditor&, const Ref<const TQRegexGroup>&) {}
    // After a notified change of the character attributes.
    virtual void regexEditorAttributesChanged(TQRegexEditor&, bool /*hasFormatting*/) {}
    // A pasted or dropped group: the group to insert, null to refuse; nullopt: not answered (the
    // group goes in as it is).
    virtual std::optional<Ref<const TQRegexGroup>>
    regexEditorFilterPastedRegex(TQRegexEditor&, const Ref<const TQRegexGroup>&, std::int64_t /*groupOffset*/) {
        return std::nullopt;
    }
    virtual void regexEditorSelectionHasChanged(TQRegexEditor&, Range) {}
    // Return and Tab; false: not handled.
    virtual bool regexEditorInsertNewline(TQRegexEditor&) { return false; }
    virtual bool regexEditorInsertTab(TQRegexEditor&) { return false; }
    // After a notified change of the style set.
    virtual void regexEditorStyleSetChanged(TQRegexEditor&, const Ref<TQStyleSet>&) {}
};

// The panel that edits one element: the element changed by the user, or null when cancelled.
using TQRegexElementEditorFactory =
    std::function<Ref<const TQRegex>(const TQRegex& element, const QString& panelTitle, QWidget* parent)>;

class TQRegexEditor : public TQView,
                      public TQRenderingView,
                      private TQSelectionOwner,
                      private TQMarkedTextOwner,
                      private TQUndoManagerOwner,
                      public TQPlainStringModel {
    Q_OBJECT
public:
    explicit TQRegexEditor(QWidget* parent = nullptr);
    ~TQRegexEditor() override;

    void setDelegate(TQRegexEditorDelegate* delegate) { delegate_ = delegate; }
    TQRegexEditorDelegate* delegate() const { return delegate_; }
    void setSingleLine(bool on) { singleLine_ = on; }
    bool singleLine() const { return singleLine_; }
    void setSupportsAttributes(bool on) { supportsAttributes_ = on; }
    bool supportsAttributes() const { return supportsAttributes_; }
    void setElementEditorFactory(TQRegexElementEditorFactory factory) { elementEditors_ = std::move(factory); }
    // What a refused action sounds; the application's beep unless replaced.
    // The pasteboard of Copy, Cut and Paste; the general pasteboard unless replaced.
    void setPasteboard(TQPasteboard* pasteboard) { pasteboard_ = pasteboard; }
    TQPasteboard& pasteboard() const;

    // ---- The expression
    const Ref<const TQRegexGroup>& regex() const { return regex_; }
    // From outside: nothing when equal; otherwise a caret at 0 and an undoable, unnotified change.
    void setRegex(const Ref<const TQRegexGroup>& regex);
    void clearUndoStack();
    TQUndoManager& regexUndoManager() const { return *undoManager_; }
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    // ---- Representation and layout
    const Ref<const AttributedString>& attributedStringRepresentation();
    // TQRegexPicture::type of the picture at the offset; -1 for no picture.
    std::int32_t regexInlineTypeAtOffset(std::uint64_t offset);
    void invalidateRendering();
    const Ref<TQViewContainedStrikeBox>& strike();
    double horizontalMargin() const { return horizontalMargin_; }
    double verticalMargin() const { return verticalMargin_; }
    bool isRightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool rightToLeft);
    // Inside a scroll area: the viewport's size.
    void adjustFrame();

    // ---- Selection
    const TQSelection& selection() const { return selection_; }
    bool hasSelection() const { return selection_.isRange(); }
    void setSelectionRange(Range range, bool showSelection = false);
    void setCaret(TQCharacterEdge edge, bool showSelection = false);
    void extendSelectionTo(TQCharacterEdge edge, bool showSelection = false);
    TQCharacterEdge quantizeEdge(TQCharacterEdge edge) const;
    // The element just after the offset, or (offsetIsAtEnd) just before it.
    Range elementRangeAtOffset(std::uint64_t offset, bool offsetIsAtEnd) const;

    // ---- Editing (on the selection; every change goes through changeRegex)
    void changeRegex(const Ref<const TQRegexGroup>& regex, bool notify);
    void deleteRange(Range range);
    void typeTextAtSelection(const QString& text);
    void deleteSelection(bool forward);
    void insertElementsAtSelection(const TQRegex::Elements& elements, bool select);
    void insertElementAtSelection(const Ref<const TQRegex>& element);
    void groupSelection();
    void ungroupSelection();
    void editElementAtSelection();
    // The selected elements as a group and the capturing groups before them; null for a caret.
    Ref<const TQRegexGroup> extractSelectedRegex(std::int64_t* groupOffset) const;
    void selectAll();

    // ---- Pasteboards
    void copySelectionToPasteboard(TQPasteboard& pasteboard);
    void pasteFromPasteboard(const TQPasteboard& pasteboard, bool select);
    void copy();
    void cut();
    void paste();

    // The Edit menu's commands while the editor has the focus (the window puts them first in its
    // chain): Undo and Redo by its own stack, Cut, Copy, Clear and Delete over a range, Paste with
    // something to paste, Select All.
    TQCommandResponder& editCommands() { return editCommands_; }

    // ---- Caret movement (extend: the Shift variant)
    void moveSelectionRight(bool extend);
    void moveSelectionLeft(bool extend);
    void moveSelectionToDocumentBegining(bool extend);
    void moveSelectionToDocumentEnd(bool extend);
    void moveSelectionRightOneWord(bool extend);
    void moveSelectionLeftOneWord(bool extend);

    // ---- Character attributes (keys of the model's character attributes; the null value means
    // "not searched")
    const Ref<Dictionary>& characterAttributes() const { return characterAttributes_; }
    bool hasFormatting() const;
    // With the style rule: a character style or variation clears every other attribute.
    void setCharacterAttribute(const ObjectRef& value, const QString& key);
    void setCharacterAttributes(const Dictionary& attributes, bool notify);
    void clearAllAttributes(bool undoable);
    void clearFormatting();
    // One entry a line; "no formatting" without formatting.
    QString attributesSummary() const;
    // The character palette's view of the attributes; registered as its front client while the
    // editor has the focus (with attributes supported), resigned when it is disabled or goes.
    TQCharacterAttributesUIClient& characterAttributesClient() const;
    // The markings palette's filter client: "<any or no marker>" (the marker not searched), "no
    // marker" and the eight markers, the one chosen searched; the palette is its own while the
    // editor has the focus (with attributes supported), given back to the client it displaced when
    // the focus moves on in the window, the editor is disabled or goes.
    TQMarkingsPaletteClient& markingsClient() const;
    void adjustAllManagers();
    void resignAllManagers();
    // The style set whose character styles the attributes may name.
    const Ref<TQStyleSet>& styleSet() const { return styleSet_; }
    // Nothing for the same set; with notify the delegate is told.
    void setTheStyleSet(const Ref<TQStyleSet>& styleSet, bool notify);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The picture of a whole expression, its outermost group's pictures too, on one line: the
    // line's width by its height plus 4, premultiplied ARGB on a clear background.
    static QImage makeRegexImage(const TQRegexGroup& regex);

    // ---- Drawing and drops
    static std::vector<Rect> consolidateRects(const std::vector<Rect>& rects);
    // The dashes of a dotted line over the rectangle: 2 points wide every 3 points, the last cut.
    static std::vector<Rect> dottedLineDashes(const Rect& rect);
    static void fillDottedRect(const Rect& rect, TQGraphicsContext& context);
    // The lines under named-group names (solid) and set and range members (dotted), at y - 5 and
    // y + 11 of the rectangles the strike gives for them.
    static void drawBackgroundMarks(const AttributedString& string,
                                    const std::function<std::vector<Rect>(Range)>& rectsOfRange,
                                    TQGraphicsContext& context);
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    bool dropSpotIndicatorOn() const { return dropSpotOn_; }
    TQCharacterEdge dropSpotIndicatorCharacterEdge() const { return dropSpotEdge_; }
    // The drop target's steps with the drop's data, at a view point (y up).
    Qt::DropAction dragUpdated(const QMimeData* data, Point point, Qt::DropActions allowed, bool fromThisEditor);
    bool performDrop(const QMimeData* data, bool move, bool fromThisEditor);
    void clearDropSpotIndicator();
    // The selection's fragment as drag data.
    QMimeData* selectionMimeData() const;

    // ---- TQPlainStringModel (the representation)
    QString getString() const override;
    std::uint64_t length() const override;
    char16_t getCharacterAtIndex(std::uint64_t index) const override;
    Range getWordRangeAtOffset(std::uint64_t offset) const override;
    Range getParagraphRangeAtOffset(std::uint64_t offset) const override;
    Range extendRangeToParagraphBounderies(Range range) const override;
    TQCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(TQCharacterEdge edge, bool) const override;
    Range getQuantizedRangeForOffsetForward(std::uint64_t offset, bool forward) const override;
    Range quantizeCharacterOffsetToRange(std::uint64_t offset) const override;
    QString substringWithRange(Range range) const override;

    // ---- TQRenderingView
    Point convertPointFromView(Point point, const TQRenderingView* view) const override;
    Point convertPointToView(Point point, const TQRenderingView* view) const override;
    Rect convertRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect convertRectToView(const Rect& rect, const TQRenderingView* view) const override;
    void setNeedsDisplayInRect(const Rect& rect) override;
    void addCursorRect(const Rect&, const TQCursor&) override {}

    // Mouse tracking: 0 none, 1 by characters, 2 by words, 3 an element anchored by a double click.
    int trackingState() const { return trackingState_; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void beep() const { TQSystemBeep(); }
    // After every change of the selection.
    virtual void selectionDidChange() {}
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    // ---- TQSelectionOwner
    void selectionOwnerSelectionRangeChanged() override;
    void selectionOwnerRefreshRenderingInRange(Range range) override;
    const TQPlainStringModel* stringModelForSelection(const TQSelection&) override { return this; }
    // ---- TQMarkedTextOwner
    void markedTextOwnerRefreshRenderingInRange(Range range) override;
    // ---- TQUndoManagerOwner
    void snapshotEditingState(UndoManager* undoManager) override;
    void ensureState(const Ref<Dictionary>& state, UndoManager* undoManager, bool doIt);

    void willType();
    void didType();
    void positionStrike();
    void scrollToShowSelection(bool extend);
    void setSelectionAnchoreAndEndFromSelection();
    void setAttributeWithoutStyleRule(const ObjectRef& value, const QString& key);
    void attributesChanged(bool notify);
    TQCharacterEdge hitTest(QPointF widgetPoint) const;
    // The edge a movement starts from (rememberAsEnd: the two user edges swapped when needed).
    TQCharacterEdge movementStart(bool horizontal, bool rightOrDown, bool extend);
    TQCharacterEdge quantizeMovement(TQCharacterEdge newEdge, TQCharacterEdge oldEnd, bool extend) const;
    void moveHorizontally(bool right, bool extend, bool byWord);
    void startDrag();
    Rect dropSpotRectForEdge(TQCharacterEdge edge);
    void setDropSpotIndicator(TQCharacterEdge edge);
    void verifyMarkedText();
    void commitMarkedText();

    class CharacterClient;
    class MarkingsClient;
    TQRegexEditorDelegate* delegate_ = nullptr;  // not retained
    std::unique_ptr<CharacterClient> characterClient_;
    std::unique_ptr<TQFocusedMarkingsClient> markingsClient_;
    TQCommandTable editCommands_;
    Ref<TQStyleSet> styleSet_;
    bool enabled_ = true;
    Ref<const TQRegexGroup> regex_;
    Ref<Dictionary> characterAttributes_;
    Ref<const AttributedString> representation_;
    Ref<TQViewContainedStrikeBox> strike_;
    double strikeWidth_ = 0;
    double strikeHeight_ = 0;
    Ref<TQUndoManager> undoManager_;
    TQSelection selection_;
    TQMarkedText markedText_;
    TQRegexElementEditorFactory elementEditors_;
    TQPasteboard* pasteboard_ = nullptr;
    double horizontalMargin_ = 3;
    double verticalMargin_ = 2;
    double fontSize_ = 12;
    bool rightToLeft_ = false;
    bool singleLine_ = false;
    bool supportsAttributes_ = true;
    int trackingState_ = 0;
    Range anchoreWordRange_{};
    TQCharacterEdge originalSelectionAnchore_{0, true};
    TQCharacterEdge originalSelectionEnd_{0, true};
    bool dragContainsGoodStuff_ = false;
    bool dropSpotOn_ = false;
    TQCharacterEdge dropSpotEdge_{};
    Rect dropSpotRect_{};
    bool insideTypingSequance_ = false;
    bool firstTypingInSequance_ = false;
    std::uint64_t typingSequanceCaretOffset_ = 0;
    std::int64_t blockSelectionChangeNotifications_ = 0;
    // A press inside the selection waiting to tell a click from a drag.
    // The text of the input method's composition (the marked range's characters).
    QString preedit_;
};

}  // namespace kavrit
