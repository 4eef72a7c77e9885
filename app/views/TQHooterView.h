#pragma once
// The rich-text field: a self-contained view that owns its own model text, its own undo manager
// and a text area editor over that text, lays the text out into one frame with the single-frame
// layout engine and draws it. It is the text field of header and footer editing and of the
// panels that edit citations, bookmarks, autotitles and the like; its owner (TQHooterViewOwner)
// is told when its status or text changes.
//
// An optional enclosing format stands as fixed text around the editable text: its characters
// before the offset are the prefix, the rest the suffix. The laid-out box (TQHooterViewStrikeBox)
// presents the offsets of the editable text only, so that the caret never enters the fixed text.
//
// Triggers nest: a layout, a status adjustment and a text-changed notice asked for meanwhile run
// once, in that order, when the outermost enable brings the level back to 0. An extra enable is
// logged and clamped at 0. Main thread only.

#include "app/views/TQDocumentViewGraphics.h"
#include "app/views/TQHooterViewOwner.h"
#include "app/views/TQPanelTextTracking.h"
#include "app/views/TQRangeContainerProviders.h"
#include "app/views/TQTextAreaEditor.h"
#include "app/views/TQTextInput.h"
#include "app/views/TQViewZones.h"

#include "app/services/TQCommands.h"
#include "app/services/TQKeyEvent.h"
#include "app/services/TQMarkingsPaletteClient.h"

#include "editing/tables/TQTableEdgeTracker.h"

#include "app/services/TQView.h"

#include "strikes/TQHooterColumn.h"

#include "shaping/TQGlyphGenerationServices.h"
#include "shaping/TQGlypher.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "model/content/TQHyperlink.h"
#include "model/strings/TQDocumentEditor.h"

#include "base/TQUndoManager.h"

#include "platform/foundation/Hook.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

class TQAutotitleFlow;
class TQHooterView;

// The laid-out text of a field: offset 0 is the first editable character, whatever prefix stands
// before it; hits inside the prefix or the suffix land on the editable text's edges.
class TQHooterViewStrikeBox final : public TQViewContainedStrikeBox {
public:
    TQHooterViewStrikeBox(const Rect& box, TQRenderingView* view, Ref<TQStrike> strikes,
                          TQWrappableInlines wrappableInlines, std::uint64_t prefixLength, std::uint64_t suffixLength)
        : TQViewContainedStrikeBox(box, view, std::move(strikes), std::move(wrappableInlines), 0),
          prefixLength_(prefixLength), suffixLength_(suffixLength) {}

    std::uint64_t prefixLength() const { return prefixLength_; }
    std::uint64_t suffixLength() const { return suffixLength_; }

    std::uint64_t logicalOffset() const override { return 0; }
    std::uint64_t logicalLength() const override;
    Range logicalRange() const override { return {logicalOffset(), logicalLength()}; }
    std::uint64_t logicalEnd() const override { return logicalOffset() + logicalLength(); }
    std::int64_t containerOffsetCorrection() const override { return std::int64_t(prefixLength_); }
    std::vector<Rect> getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const override;
    const TQStrike* strikeAtOffset(std::uint64_t offset) const override;
    const TQStrike* lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                       std::int64_t& lengthCorrection) const override;
    TQCharacterEdge hitTestContainer(Point point, bool adjustForClick) const override;
    TQCharacterEdge hitTestContainerPoint(Point point) const override;
    TQTextLocationEdge deepHitTestContainer(Point point, TQTableHitTestResult* tableResult,
                                            const TQStrikeContainer** mostDeepContainer) const override;

    QString className() const override { return QStringLiteral("TQHooterViewStrikeBox"); }

private:
    // The edge of the laid-out text kept off the fixed text, in the editable text's offsets.
    TQCharacterEdge clampEdge(TQCharacterEdge edge) const;
    std::uint64_t strikesEnd() const;
    // Where the suffix starts in the laid-out text (the end of the editable text).
    std::uint64_t editableEnd() const;

    std::uint64_t prefixLength_;
    std::uint64_t suffixLength_;
};

// The nine editing flags of setAllowEditingCharacterAttributes...singleLine.
struct TQHooterViewFlags {
    bool allowEditingCharacterAttributes = true;
    bool partialCharacterAttributes = false;
    bool allowEditingParagraphAttributes = true;
    bool allowNormalInlines = true;
    // Stored only together with allowNormalInlines.
    bool allowAutotitles = false;
    bool allowCustomInlines = false;
    bool allowMultipleParagraphs = true;
    bool tabMovesToNextField = false;
    // One line without wrapping; the field widens to its text, which is centred vertically.
    bool singleLine = false;
};

// A palette a field is the front client of while it has the focus: told when the field takes the
// focus and when it gives it up, is disabled or goes, and when its status changes.
class TQHooterViewPaletteClient {
public:
    virtual ~TQHooterViewPaletteClient() = default;
    virtual void registerWithManagers() = 0;
    virtual void resignWithManagers() = 0;
    virtual void adjustForField() = 0;
};
// The clients of the palettes above app/views (the autotitle palette and menu, bound by
// app/autotitleui), made for a field when it first takes the focus.
using TQHooterViewPaletteClientMaker = std::function<std::unique_ptr<TQHooterViewPaletteClient>(TQHooterView&)>;
Hook<TQHooterViewPaletteClientMaker>& TQHooterViewPaletteClientHook();

// A custom inline that edits itself in a panel of its own (the kinds that carry one adopt it).
class TQCustomInlineEditing {
public:
    virtual ~TQCustomInlineEditing() = default;
    virtual bool shouldEditOnDoubleClick() const = 0;
    // Runs the panel; the edited inline, or null when it was cancelled.
    virtual ObjectRef runEditPanel() = 0;
};

// The hyperlink panel the rich-text fields run (an application-modal dialog over `parent`): the
// edited hyperlink, null when cancelled. Bound by the programs with windows (app/pagesetup).
using TQHyperlinkPanelRunner = std::function<Ref<const TQHyperlink>(
    const TQHyperlink& hyperlink, const TQPanelTextContext& context, QWidget* parent)>;
Hook<TQHyperlinkPanelRunner>& TQHyperlinkPanelHook();

class TQHooterView : public TQView,
                     public TQRenderingView,
                     public TQRenderingDelegate,
                     public TQTextAreaEditorOwner,
                     public TQTextEditorOwner,
                     public TQUndoManagerOwner,
                     public TQStringClient,
                     public TQStrikeContainerProvider,
                     public TQPageInfoProvider,
                     public TQTrackChangesInfoProvider,
                     public TQDocumentEditor,
                     public TQCommandResponder,
                     public TQCenteringView {
    Q_OBJECT
public:
    explicit TQHooterView(QWidget* parent = nullptr);
    ~TQHooterView() override;
    TQHooterView(const TQHooterView&) = delete;
    TQHooterView& operator=(const TQHooterView&) = delete;

    // ---- Owner and state
    // Not retained.
    void setOwner(TQHooterViewOwner* owner) { owner_ = owner; }
    TQHooterViewOwner* owner() const { return owner_; }
    // Disabling stops the current editor; the field draws at half opacity.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setUsesFixedFrame(bool fixed) { usesFixedFrame_ = fixed; }
    bool usesFixedFrame() const { return usesFixedFrame_; }
    void setClearsBackground(bool clears) { clearsBackground_ = clears; }
    void setHorizontalMarginVerticalMargin(double horizontal, double vertical);
    double horizontalMargin() const { return horizontalMargin_; }
    double verticalMargin() const { return verticalMargin_; }
    TQTextAreaEditor& editor() const { return *editor_; }
    TQCurrentEditor* currentEditor() const { return editor_->currentEditor(); }
    TQAttributesEditor* listEditor() const { return editor_->listEditor(); }
    TQAttributesEditor* paragraphEditor() const { return editor_->paragraphEditor(); }
    TQUndoManager& undoManager() const { return *undoManager_; }
    TQString& text() const { return *text_; }

    // ---- Flags
    void setFlags(const TQHooterViewFlags& flags);
    const TQHooterViewFlags& flags() const { return flags_; }
    bool allowEditingCharacterAttributes() const { return flags_.allowEditingCharacterAttributes; }
    bool partialCharacterAttributes() const { return flags_.partialCharacterAttributes; }
    bool allowEditingParagraphAttributes() const { return flags_.allowEditingParagraphAttributes; }
    bool allowNormalInlines() const { return flags_.allowNormalInlines; }
    bool allowCustomInlines() const { return flags_.allowCustomInlines; }
    bool allowMultipleParagraphs() const { return flags_.allowMultipleParagraphs; }
    bool tabMovesToNextField() const { return flags_.tabMovesToNextField; }
    bool singleLine() const { return flags_.singleLine; }
    bool enableMarkings() const { return enableMarkings_; }
    void setEnableMarkings(bool on) { enableMarkings_ = on; }
    // The defaults (subclasses choose others); singleLine is left alone.
    virtual void setDefaultFlags();
    // The main flow editor's attribute editors and string options, and the text, by the flags.
    virtual void adjustToFlags();
    // The fixed styles laid over the text where the flags keep them; never a text-changed notice.
    void adjustTextToFlags();
    // The text without the attributes the flags keep fixed.
    Ref<AttributedString> textByStrippingAttributesAccordingToFlags() const;

    // ---- Text
    // Replaces the text without undo; the undo manager starts again.
    void setText(const AttributedString& text);
    // Replaces the text undoably; the editor is not adapted.
    void applyText(const AttributedString& text);
    void clearText();
    Ref<AttributedString> getText() const { return textByStrippingAttributesAccordingToFlags(); }
    void refreshRendering() { triggerTextFlow(); }
    // Undo and redo of the field's own undo manager, as one step of triggers.
    void undo();
    void redo();

    // ---- Styles and fonts
    // Always lays the text out again, even for the style already set.
    void setCharacterStyle(Ref<const TQCharacterStyle> style);
    const Ref<const TQCharacterStyle>& characterStyle() const { return characterStyle_; }
    void setParagraphStyle(Ref<const TQParagraphStyle> style);
    const Ref<const TQParagraphStyle>& paragraphStyle() const { return paragraphStyle_; }
    virtual void setParagraphDirection(const TQParagraphDirection* direction);
    const TQParagraphDirection* paragraphDirection() const { return paragraphDirection_; }
    // Take effect at the next layout.
    void setForcedFont(Ref<const TQCharacterFont> font) { forcedFont_ = std::move(font); }
    void setForcedFontSize(double size) { forcedFontSize_ = size; }

    // ---- Enclosing format (set both, then the text or refreshRendering)
    void setEnclosingFormat(const AttributedString* format);
    void setEnclosingFormatOffset(std::uint64_t offset) { enclosingFormatOffset_ = offset; }

    // ---- Triggers
    void disableTriggers();
    void enableTriggers();
    std::int64_t triggerNestingLevel() const { return triggerNestingLevel_; }
    void triggerTextFlow();
    void triggerStatusAdjust();
    void triggerChangeNotification();

    // ---- Layout and size
    void flowText();
    // The text laid out into one frame of the width (0: single-line) as a field's box.
    static Ref<TQHooterViewStrikeBox> renderAttributedString(const Ref<const AttributedString>& text, bool singleLine,
                                                             std::uint64_t prefixLength, std::uint64_t suffixLength,
                                                             TQAutotitleSetup* autotitleSetup, double frameWidth,
                                                             TQHooterView* ownerAndProvider);
    // The text with the enclosing format, the forced font and size, as laid out.
    Ref<AttributedString> resolveStringForLayout() const;
    void positionStrikeBox();
    // A single line that the field is too narrow for slides to show the rectangle (the caret the
    // editor asks for); in a scroll view the view scrolls instead.
    void scrollToCenterRect(const Rect& rect, bool force) override;
    // A single line reads from the right: the field's direction says so, or its text's first
    // strong character does.
    bool lineIsRightToLeft() const;
    // Where a line of the width, in a box of the width, starts in a field of the width: the
    // margin for several lines.
    double lineX(double lineWidth, double boxWidth, double fieldWidth);
    // Lays the text out afresh at the width (no margin subtracted); the field's box is untouched.
    double textHeightForWidth(double width);
    double textHeight() const;
    // The laid-out box; null before the first layout.
    TQHooterViewStrikeBox* strikeBox() const { return strikeBox_.get(); }
    void adjustFrame();
    // With a fixed frame, a layout follows.
    void setFrame(const Rect& frame);
    // The enclosing scroll view's content size; (0, 0) outside one.
    Size enclosingContentSize() const;
    // The enclosing scroll view's viewport changed size: the field takes its content size and
    // lays its text out again (positionStrikeBox).
    void enclosingScrollFrameChanged();
    TQAutotitleSetup* autotitleSetup();

    // ---- Drawing
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    // The bounds with a fixed frame, else empty.
    Rect focusRingMaskBounds() const;
    // While the field has the focus, a ring inside its mask in the palette's highlight colour
    // (positionStrikeBox).
    void drawFocusRingMask(TQGraphicsContext& context);

    // ---- Notices sent to the field itself, forwarded to the owner; subclasses act as their own
    // owner by overriding them.
    virtual void hooterViewTextDidChange(TQHooterView& field);
    virtual void hooterViewDidGetFocus(TQHooterView& field);
    virtual void hooterViewDidLoseFocus(TQHooterView& field);

    // ---- TQTextAreaEditorOwner
    void editorChangedForTextAreaEditor(TQTextAreaEditor&) override {
        triggerStatusAdjust();
        update();
    }
    TQStyleEnvironment* styleEnvironmentForTextAreaEditor(TQTextAreaEditor&) override;
    const TQStrikeContainerProvider* mainFlowContainerProviderForTextAreaEditor(TQTextAreaEditor&) override {
        return this;
    }
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange& range,
                                                                           TQTextAreaEditor& editor) override;
    TQUndoManager* undoManagerForTextAreaEditor(TQTextAreaEditor&) override { return undoManager_.get(); }
    TQTrackChangesInfoProvider* trackChangesInfoProviderForTextAreaEditor(TQTextAreaEditor&) override { return this; }
    TQTextEditorOwner* textEditorOwnerForTextAreaEditor(TQTextAreaEditor&) override { return this; }
    void willPerformEditForTextAreaEditor(TQTextAreaEditor&) override {}
    void adjustStatusForTextAreaEditor(TQTextAreaEditor&) override { triggerStatusAdjust(); }
    TQAutotitleSetup* autotitleSetupForTextAreaEditor(TQTextAreaEditor&) override { return autotitleSetup(); }
    void editGraphicElementAtLocationForTextAreaEditor(const TQDocumentTextRange& location,
                                                       TQTextAreaEditor&) override {
        editInlineElementInLocation(location);
    }
    TQDocumentEditor* documentEditorForTextAreaEditor(TQTextAreaEditor&) override { return this; }

    // ---- TQTextEditorOwner
    TQStyleEnvironment* styleEnvironmentForTextEditor(TQTextEditor&) override;
    const TQStrikeContainerProvider* strikeContainerProviderForTextEditor(TQTextEditor& editor) override;
    const TQAutotitleSetup* autotitleSetupForTextEditor(TQTextEditor&) override { return autotitleSetup(); }
    TQTrackChangesInfoProvider* trackChangesInfoProviderForTextEditor(TQTextEditor&) override { return this; }
    TQUndoManager* undoManagerForTextEditor(TQTextEditor&) override { return undoManager_.get(); }
    void adjustStatusForTextEditor(TQTextEditor&) override { triggerStatusAdjust(); }
    void willPerformEditForTextEditor(TQTextEditor&) override {}
    // Every inserted piece of text (typed, pasted, dropped) takes the fixed styles the flags keep.
    void filterMutableAttributedStringForInsertionInTextEditor(AttributedString& text, TQTextEditor&) override;
    void selectionChangedForTextEditor(TQTextEditor&) override { validateMarkedText(); }
    void selectionDidChangeForTextEditor(TQTextEditor&) override { triggerStatusAdjust(); }
    std::int32_t selectedPageTypeForTextEditor(TQTextEditor&) override { return 1; }
    // Tab and Shift+Tab (TQHooterViewKeys.cpp).
    bool textEditorDoCommandBySelector(TQTextEditor& editor, TQTextCommand command) override;

    // ---- TQTrackChangesInfoProvider: the owner's (the colours with getChangesAuthorColorForID)
    Ref<const TQChangeAuthor> changeAuthor() const override;
    Ref<const TQChangeAuthor> annotationsAuthor() const override;
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override;
    std::vector<Ref<const TQChangeAuthor>> trackChangesAuthorTable() const override;

    // ---- TQUndoManagerOwner
    void snapshotEditingState(UndoManager* undoManager) override { editor_->takeSnapshot(undoManager); }

    // ---- TQStringClient
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override;

    // ---- TQDocumentEditor: the texts of the field's text boxes (TQHooterViewDocumentEditor.cpp).
    // A range of any other inline type raises "unsupported location".
    void replaceTextInRangeWithAttributedString(const TQDocumentTextRange& range,
                                                const AttributedString& text) override;
    ObjectRef inlineAtLocation(const TQDocumentTextRange& location) const override;
    void registerDocumentEditorClient(TQDocumentEditorClient* client) override;
    void resignDocumentEditorClient(TQDocumentEditorClient* client) override;

    // ---- TQStrikeContainerProvider: the one box
    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t) const override;
    const TQStrikeContainer* strikeContainerProviderGetContainerForWrappableInline(std::uint64_t) const override;
    bool isRelevantContainer(const TQStrikeContainer& container) const override;
    std::vector<const TQStrikeContainer*> allContainers() const override;

    // ---- TQPageInfoProvider: a field shows no page; both numbers are the placeholder "#"
    // (TQHooterViewAnswers.cpp).
    QString getPageNumberString() const override;
    QString getTotalPageNumberString() const override;

    // ---- TQRenderingView
    Point convertPointFromView(Point point, const TQRenderingView* view) const override;
    Point convertPointToView(Point point, const TQRenderingView* view) const override;
    Rect convertRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect convertRectToView(const Rect& rect, const TQRenderingView* view) const override;
    void setNeedsDisplayInRect(const Rect& rect) override;
    void addCursorRect(const Rect& rect, const TQCursor& cursor) override { zones_.addCursorRect(rect, cursor); }

    // ---- the graphic's popover (TQHooterViewOverlay.cpp), through the owner
    // An inline image or text box at the range gets one; anything else nothing.
    void editInlineElementInLocation(const TQDocumentTextRange& location);
    // The popover's edited object replaces the one at its location; a change between wrapping
    // and not reopens it on the element of the other kind.
    void applyGraphicObjectPopover(Ref<TQGraphicObject> edited);
    void graphicObjectPopoverClosed() { graphicObjectPopoverLocation_ = nullptr; }
    // The element's object set at the plain location with one layout.
    void replaceInlineGraphicObjectAtLocation(const TQDocumentTextRange& location, Ref<const TQGraphicObject> object);
    // The inline graphic's rectangle in the field; zero when it is not laid out.
    Rect graphicObjectRectAtLocation(const TQDocumentTextRange& location);
    bool hasGraphicObjectPopover() const { return graphicObjectPopoverLocation_ != nullptr; }
    // Part of every status adjustment: the owner moves the popover to the graphic's rectangle.
    void adjustGraphicObjectPopover();

    // ---- the action overlay of the selected graphic (TQHooterViewOverlay.cpp): its editor's
    // buttons centred 20 points above the element, in the field's parent; part of every status
    // adjustment, none while blocked (during a tracker) or without a selected graphic.
    void adjustGraphicObjectOverlay();
    void blockGraphicObjectOverlay();
    void unblockGraphicObjectOverlay();
    // Null while none is shown.
    const TQGraphicObjectOverlay* graphicObjectOverlay() const { return graphicObjectOverlay_; }

    // ---- tooltips and pointer shapes (TQHooterViewZones.cpp), from the box's feature zones
    // Collected once a layout.
    void setupTooltips();
    // The box's pointer zones, then the I-beam, within the visible part of the field.
    void resetCursorRects();
    // In the field's coordinates; empty where none shows.
    QString toolTipAtPoint(Point point);
    // Null outside every rectangle (and before any is set).
    const TQCursor* cursorAtPoint(Point point);

    // ---- TQRenderingDelegate: the text area editor draws selection and caret
    void drawBackgroundForObject(const Object* object, TQGraphicsContext* context, std::uint32_t options) override;
    void drawForegroundForObject(const Object* object, TQGraphicsContext* context, std::uint32_t options) override;
    void addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object* object, Point translation) override;
    // The owner's answer, else its track-changes provider's.
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const override;
    std::optional<TQRGBColor> getHyperlinkColor() const override;

    // ---- Focus (TQHooterViewKeys.cpp): the field takes focus while enabled, or from Tab when
    // tabMovesToNextField is set.
    bool acceptsFirstResponder() const { return enabled_ || flags_.tabMovesToNextField; }
    bool isFieldFirstResponder() const { return isFirstResponder_; }
    // Focus, then all of the text selected.
    void selectText();
    void selectAll();

    // ---- Keys and commands (TQHooterViewKeys.cpp)
    void keyDown(const TQKeyEvent& event);
    // The Qt event of the key being handled; null outside one.
    const QKeyEvent* currentKeyEvent() const { return currentKeyEvent_; }
    // False when the field is not focused or nothing takes the key.
    bool performKeyEquivalent(const TQKeyEvent& event);
    // The field's own commands, then the current editor's, then the owner's (Return, Tab and
    // Shift+Tab reach the owner first); a command nobody implements beeps and answers false.
    bool doCommandBySelector(TQCommandId command);
    // The text editor's Tab, Shift+Tab and Return, offered to the field first; true: handled.
    bool textEditorDoCommandBySelector(TQCommandId command);
    virtual bool hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command);
    virtual bool hooterViewPerformKeyEquivalent(TQHooterView& field, const TQKeyEvent& event);
    void insertNewline();
    // Direction and granularity as TQMovementCommand's; granularity 5 steps to the neighbouring
    // cell and selects its text.
    void moveSelectionEndInDirection(std::int32_t direction, std::int32_t granularity, bool extend);
    // Whether a menu command is enabled now.
    bool validateCommand(TQCommandId command, bool* known = nullptr) const;
    // Characters typed at the selection with no text language (a menu item's special character).
    void insertSpecialCharacter(const QString& characters);
    void insertTable();
    void insertDate();
    // A hyperlink over the selected text (its URL when the text is one), through the owner's panel.
    void insertHyperlink();
    Ref<const TQHyperlink> editHyperlinkForTextEditor(const TQHyperlink& hyperlink, TQTextEditor& editor) override;
    // A style menu item's style: smart character-style application unless Alt is held without
    // Ctrl.
    void applyParagraphStyle(const TQParagraphStyle* style, std::uint32_t modifierFlags);
    void applyCharacterStyle(const TQCharacterStyle* style, std::uint32_t modifierFlags);
    void insertImage();
    void insertImageAtPath(const QString& path);

    // ---- Text input
    void insertText(const QString& text, Range replacementRange = {kNotFound, 0});
    void setMarkedText(const QString& text, Range selectedRange, Range replacementRange = {kNotFound, 0});
    void unmarkText();
    bool hasMarkedText() const;
    Range markedRange() const;
    Range selectedRange() const;
    // Drops the input method's marked text when the selection left it.
    void validateMarkedText();
    void resetMarkedText();
    Rect firstRectForCharacterRange(Range range) const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // ---- Answers to the palettes and the inline limits (TQHooterViewAnswers.cpp)
    // The largest inline object: the box's width by its height with a fixed frame, else by the
    // enclosing scroll view's visible height.
    Size limitingSizeForInlineObject() const;
    Size limitingSizeForInlineObjectForTextEditor(TQTextEditor&) override { return limitingSizeForInlineObject(); }
    Size limitingSizeForInlineObjectForTextAreaEditor(TQTextAreaEditor&) override {
        return limitingSizeForInlineObject();
    }
    void insertImageForTextAreaEditor(TQTextAreaEditor&) override { insertImage(); }
    // The autotitle palette's client: only flows of spec index 0 go into a field, and the flows
    // are neither edited nor set up here.
    bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) const;
    bool setupIsModified() const { return false; }
    bool canEditAutotitleFlows() const { return false; }
    bool canApplySetups() const { return false; }
    void editAutotitleFlows() const { TQSystemBeep(); }
    void applySetupWithName(const QString&) const { TQSystemBeep(); }
    // An autotitle of the flow (one of the field's setup) with the flow's mention format, at the
    // selection; nothing where none may go.
    void insertAutomaticNumberForFlow(const TQAutotitleFlow& flow);
    // The flow of the autotitle whose run is selected; none otherwise.
    std::vector<TQAutotitleFlowSpec> selectedAutotitleFlows() const;

    // ---- the palettes (TQHooterViewPalettes.cpp): while the field has the focus it is the front
    // client of the markings palette ("None" and the eight markers, applied through the character
    // editor, no search), or with markings off leaves that palette without a client; the clients of
    // TQHooterViewPaletteClientHook follow the same focus. The palettes go back to the clients the
    // field displaced when it loses the focus, is disabled or goes.
    TQMarkingsPaletteClient& markingsClient();

    // ---- TQCommandResponder: the commands the field or its current editor carries out
    bool respondsToCommand(TQCommandId command) const override;
    void performCommand(TQCommandId command) override { doCommandBySelector(command); }
    TQCommandValidation validateCommand(TQCommandId command) override;

    // ---- Mouse, drags and drops (TQHooterViewMouse.cpp); points in the field's coordinates
    // A disabled field takes no click.
    void mouseDown(const TQMouseEvent& event) override;
    // The location under the point: the box's deep hit, or with a limit the edge within the
    // limit's containers (null without one).
    Ref<const TQDocumentTextRange> documentLocationAtPoint(Point point, const TQDocumentTextRange* limit);
    // Drags of the selection out of the field; the default runs a QDrag.
    void setDragStarter(TQDragStarter starter);
    // Pastes the pasteboard at the edge; with move the selection is deleted first and the edge
    // follows the text it pointed at. True when pasted.
    bool dropPasteboardAtEdge(TQPasteboard& pasteboard, TQTextLocationEdge edge, bool move);
    // Where a drag over the point would drop; none on the dragged selection or a graphic object.
    std::optional<TQTextLocationEdge> dropEdgeAtPoint(Point point, bool fromSelf);
    // The drop indicator in the field's coordinates; empty when none is shown.
    Rect dropSpotRect() const;
    // A custom inline's double click (subclasses open its panel); true when handled.
    // A double click released within 0.5 s on a custom inline that edits itself runs its panel
    // (true, with mouseWentUp set); anything else is left to the caller. Subclasses may override.
    virtual bool handleCustomInlineClick(const TQMouseEvent& event, TQTextLocation location, bool* mouseWentUp);
    // The custom inline at the plain location replaced (only with allowCustomInlines).
    void replaceCustomInlineInLocation(TQTextLocation location, const ObjectRef& customInline);

    // Registers the fields with Qt's accessibility (once; the constructor calls it).
    static void installAccessibility();

    // Counts layouts, for the owner's tests and benchmarks.
    std::uint64_t layoutCount() const { return layoutCount_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab is the field's key (its commands decide).
    bool focusNextPrevChild(bool) override { return false; }
    bool event(QEvent* event) override;
    // Resizes of the enclosing scroll view's viewport (positionStrikeBox).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void resizeToContent(Size size);
    // Watches the viewport of the scroll view the field is the widget of, and only that one.
    void observeEnclosingScrollFrame();
    TQTrackChangesInfoProvider* ownerTrackChangesInfo() const;
    void becomeFirstResponder();
    void resignFirstResponder();
    void registerWithManagers();
    void resignWithManagers();
    void adjustManagers();
    void updateFocusPolicy();
    bool performFieldCommand(TQCommandId command);
    // The field's command whose key the key being handled is, carried out; false for none.
    bool performCommandOfKey();
    bool performCurrentEditorCommand(TQCommandId command);
    void interpretKeyEvent(const TQKeyEvent& event);
    void handleInlineClick(const TQMouseEvent& event, TQTextLocation location, bool wrappable);
    void handleTextAreaClickOnEdge(TQTextLocationEdge edge, const TQMouseEvent& event, bool mouseWentUp);
    bool tryToHandleTableClick(TQTextLocationEdge edge, const TQTableHitTestResult& hit, const TQMouseEvent& event);
    void setDropSpot(std::optional<TQTextLocationEdge> edge);
    struct Interaction;
    struct InteractionDeleter {
        void operator()(Interaction* interaction) const;
    };
    Interaction& interaction();

    TQHooterViewOwner* owner_ = nullptr;
    Ref<TQUndoManager> undoManager_;
    Ref<TQHooterViewStrikeBox> strikeBox_;
    Ref<TQCharacterStyle> defaultCharacterStyle_;
    Ref<const TQCharacterStyle> characterStyle_;
    Ref<const TQParagraphStyle> paragraphStyle_;
    const TQParagraphDirection* paragraphDirection_;
    Ref<TQString> text_;
    std::unique_ptr<TQTextAreaEditor> editor_;
    bool enabled_ = false;
    std::int64_t triggerNestingLevel_ = 0;
    bool textFlow_ = false;
    bool statusAdjust_ = false;
    bool changeNotification_ = false;
    bool usesFixedFrame_ = false;
    // How far a single line is moved from its place at its leading end (positionStrikeBox).
    double lineShift_ = 0;
    bool clearsBackground_ = true;
    TQHooterViewFlags flags_;
    bool enableMarkings_ = true;
    double horizontalMargin_ = 3.0;
    double verticalMargin_ = 2.0;
    Ref<const AttributedString> enclosingFormat_;
    std::uint64_t enclosingFormatOffset_ = 0;
    Ref<const TQCharacterFont> forcedFont_;
    double forcedFontSize_ = 0;
    std::uint64_t layoutCount_ = 0;
    bool isFirstResponder_ = false;
    std::optional<TQCommandId> overridingCommand_;
    std::int64_t inhibitMarkedTextValidation_ = 0;
    // The key being handled, for Return to reach the window's default button.
    const QKeyEvent* currentKeyEvent_ = nullptr;
    std::unique_ptr<Interaction, InteractionDeleter> interaction_;
    // The document editor's clients (not retained) and the providers made for inline texts.
    std::vector<TQDocumentEditorClient*> documentEditorClients_;
    TQProviderPool madeProviders_;
    TQViewZones zones_;
    // The overlay of the selected graphic: its widget (a child of the parent) and actions.
    void setGraphicObjectOverlayActions(const std::vector<Ref<TQContextualActionItem>>& actions, QPointF centre);
    QPointer<TQGraphicObjectOverlay> graphicObjectOverlay_;
    // The viewport whose resizes the field follows; null outside a scroll view.
    QPointer<QWidget> observedViewport_;
    std::vector<Ref<TQContextualActionItem>> graphicObjectOverlayActions_;
    int graphicObjectOverlayBlockLevel_ = 0;
    // The location of the graphic whose popover the owner shows; null for none.
    Ref<const TQDocumentTextRange> graphicObjectPopoverLocation_;
    // The palettes' clients, made when the field first takes the focus; the markings one first.
    std::vector<std::unique_ptr<TQHooterViewPaletteClient>> paletteClients_;
};

}  // namespace kavrit
