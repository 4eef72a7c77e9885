#pragma once
// The selection of one edited string: a caret or a range between an anchor and an end offset
// (the end may lie before the anchor), with the side of the character a caret stands on
// (leading edge) and the flag of word selections (smart). It blinks the caret while it is a
// working, focused caret not being dragged, draws itself behind the text of each strike
// container, turns clicks and drags into character, word or paragraph selections, and gives and
// takes the snapshots undo records. Offsets are UTF-16 offsets of the owner's string model.
//
// Every change of anchor or end goes through one primitive (setAnchoreEndLeadingEdgeSmart): it
// redraws the old and the new range, clears the end's leading-edge hint, tells the owner and
// sets up the blink timer. Rendering nests (disableRendering): while disabled nothing reaches
// the owner and the caret does not blink. An unbalanced enableRendering logs "TQSelection:
// illegal nesting level", stays at 0 and is an invariant violation in debug builds.
//
// Main thread only; the blink timer runs on the main run loop (TQCaretBlinkTimer.h).

#include "editing/TQCaretBlinkTimer.h"

#include "strikes/TQStrikeContainer.h"

#include "model/strings/TQString.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>

namespace kavrit {

class TQGraphicsContext;
class TQSelection;

class TQSelectionOwner {
public:
    virtual ~TQSelectionOwner() = default;
    // After every change through the setting primitive.
    virtual void selectionOwnerSelectionRangeChanged() = 0;
    virtual void selectionOwnerRefreshRenderingInRange(Range range) = 0;
    // The string the offsets refer to; null while there is none.
    virtual const TQPlainStringModel* stringModelForSelection(const TQSelection& selection) = 0;
};

// An offset with all bits set: a click that hit no character.
inline constexpr std::uint64_t kTQNoClickOffset = ~std::uint64_t(0);
// The Shift modifier of clicks.
inline constexpr std::uint64_t kTQShiftKeyMask = 0x20000;

// The selected-text background of a focused selection (the platform's selection colour), and of
// an unfocused one.
inline constexpr TQRGBColor kTQSelectedTextBackgroundColor{0.71, 0.835, 1.0};
inline constexpr TQRGBColor kTQUnfocusedSelectionColor{0.831, 0.831, 0.831};

class TQSelection {
public:
    // A caret at 0 on the leading edge; the owner is not retained.
    explicit TQSelection(TQSelectionOwner* owner = nullptr);
    ~TQSelection();
    TQSelection(const TQSelection&) = delete;
    TQSelection& operator=(const TQSelection&) = delete;
    void setOwner(TQSelectionOwner* owner) { owner_ = owner; }

    // ---- Values
    std::uint64_t anchore() const { return anchore_; }
    std::uint64_t end() const { return end_; }
    bool leadingEdge() const { return leadingEdge_; }
    bool isSmart() const { return smartFlag_; }
    std::uint64_t lowerOffset() const { return std::min(anchore_, end_); }
    std::uint64_t higherOffset() const { return std::max(anchore_, end_); }
    std::uint64_t length() const { return higherOffset() - lowerOffset(); }
    bool isCaret() const { return anchore_ == end_; }
    bool isRange() const { return !isCaret(); }
    Range asNSRange() const { return {lowerOffset(), length()}; }
    TQCharacterEdge caretCharacterEdge() const { return {anchore_, leadingEdge_}; }
    TQAnchoredSelectionSpec anchoredSelectionSpec() const { return {anchore_, end_, leadingEdge_}; }
    int clickState() const { return clickState_; }
    bool caretDrawn() const { return caretDrawn_; }
    bool isFocused() const { return isFocused_; }
    bool isWorking() const { return isWorking_; }
    bool isTracking() const { return isTracking_; }
    bool isBlinking() const { return caretTimer_ != nullptr; }
    std::int64_t disableingNestingLevel() const { return disableingNestingLevel_; }

    // ---- Stored forms
    // "SDAnchore", "SDEnd" (unsigned numbers), "SDLeadingEdge", "SDSmart" (bools).
    Ref<Dictionary> snapshotDictionary() const;
    // Through the setting primitive; a dictionary without the keys gives a caret at 0.
    void setSnapshotDictionary(const Dictionary& snapshot);
    // Older documents: "anchor", "ending", "leading-edge"; the smart flag is not kept.
    Ref<Dictionary> dictionaryRepresentation() const;
    void setFromDictionaryRepresentation(const Dictionary& dictionary);

    // ---- Changes (each through the setting primitive unless told otherwise)
    void setAnchoreEndLeadingEdgeSmart(std::uint64_t anchore, std::uint64_t end, bool leadingEdge, bool smart);
    void setAnchoredSelectionSpec(TQAnchoredSelectionSpec spec);
    // Copies anchor, end and leading edge into the fields: no primitive, no owner notice, smart
    // flag and hint untouched, blinker stopped and not restarted.
    void setFromSelection(const TQSelection& other);
    // The edge quantized by the string model (not trailing a paragraph end).
    void setCaretLeadingEdge(std::uint64_t offset, bool leadingEdge);
    void adaptToSinglePosition(std::uint64_t offset, bool leadingEdge) { setCaretLeadingEdge(offset, leadingEdge); }
    // The quantized offset becomes the end; anchor and leading edge stay.
    void adaptToSingleExtension(std::uint64_t offset);
    // The same, with the end's leading-edge hint.
    void adaptToSingleExtension(std::uint64_t offset, bool leadingEdge);
    void adaptToRangePosition(Range range, bool smart);
    void adaptToRangeExtension(Range range, bool smart);
    void shortenBy(std::uint64_t n);
    void adaptToTextInsertionWithLength(std::uint64_t n);
    void adaptToBackDelete();
    void adaptToForwardDelete();
    // Everything but the end-of-text character.
    void selectAll();
    // Anchor and end clamped below the string's last offset.
    void adpatToNewStringLength();
    // Turns the end's hint on; the end moves to the offset when the anchor lies there.
    void setEndCharacterOffset(std::uint64_t offset);
    // A caret at 0, fields written directly.
    void reset();

    // ---- Queries
    TQCharacterEdge selectionEndCharacterEdge() const;
    bool endLeadingEdgeHintON() const { return endLeadingEdgeHintON_; }
    bool containesCharacterEdge(TQCharacterEdge edge) const;
    bool isCaretAt(std::uint64_t offset) const { return isCaret() && anchore_ == offset; }
    bool isRelevantToContainerRange(Range range) const;
    // The range a deletion of the selection removes when smart: with one space beside a word.
    Range rangeForSmartDelete() const;

    // ---- Focus, work and rendering
    void setIsFocused(bool focused);
    void setIsWorking(bool working);
    void invalidate();
    void disableRendering();
    void enableRendering();
    void willRenderText();
    void didRenderText();
    void setupBlinker();
    void killBlinker();
    // One tick of the blink timer: the caret's phase flips.
    void blinkCaret();

    // ---- Drawing, with the container's own coordinates
    void drawBackgroundForContainer(const TQStrikeContainer& container, TQGraphicsContext* context,
                                    std::uint32_t renderOptions) const;
    void drawForegroundForContainer(const TQStrikeContainer&, TQGraphicsContext*, std::uint32_t) const {}
    // A working range selection adds its rectangles in the container, moved by the translation,
    // as arrow-cursor zones.
    void addViewFeatureZones(TQViewFeatureZoneList& zones, const TQStrikeContainer& container, Point translation) const;

    // ---- Mouse tracking (the editor turns points into character edges first)
    void mouseClick(std::uint64_t offset, bool leadingEdge, std::int64_t clickCount, std::uint64_t modifierFlags);
    void mouseDragged(std::uint64_t offset, bool leadingEdge);
    void mouseReleased();
    void startTracking();
    void stopTracking();

private:
    const TQPlainStringModel* stringModel() const;
    std::uint64_t stringLength() const;
    // The character a click or drag at the edge means.
    static std::uint64_t clickedCharacter(std::uint64_t offset, bool leadingEdge);
    bool shouldBlink() const;

    TQSelectionOwner* owner_;  // not retained
    std::uint64_t anchore_ = 0;
    std::uint64_t end_ = 0;
    bool leadingEdge_ = true;
    bool smartFlag_ = false;
    Range anchoreRange_{};
    bool endLeadingEdgeHint_ = false;
    bool endLeadingEdgeHintON_ = false;
    int clickState_ = 0;
    bool caretDrawn_ = true;
    std::unique_ptr<TQCaretBlinkTimer> caretTimer_;
    bool isFocused_ = false;
    bool isWorking_ = false;
    bool isTracking_ = false;
    std::int64_t disableingNestingLevel_ = 0;
};

}  // namespace kavrit
