/*
 * Keeps a caret or range as two offsets plus a side flag, and turns edits, clicks and drags into
 * new values for them. Mouse and text methods work out offsets, often with help from the owner's
 * string model, and hand them to one setter that refreshes the old area, stores the values,
 * notifies the owner and refreshes the new area. The draw method only reads these fields, for the
 * container it is given. Focus, working state, tracking and the rendering nesting level together
 * decide whether the caret blinks, so a method that changes one of them also starts or stops the
 * timer.
 */
#include "editing/TQSelection.h"

#include "strikes/TQViewFeatureZone.h"

#include "base/Log.h"

#include "platform/foundation/Invariant.h"
#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <QtGlobal>

#include <cmath>

namespace kavrit {

namespace {

const QString kSnapshotAnchore = QStringLiteral("SDAnchore");
const QString kSnapshotEnd = QStringLiteral("SDEnd");
const QString kSnapshotLeadingEdge = QStringLiteral("SDLeadingEdge");
const QString kSnapshotSmart = QStringLiteral("SDSmart");

// A key without a Number reads as 0, which is a usable offset even for an empty string.
std::uint64_t unsignedFor(const Dictionary& d, const QString& key) {
    const auto* n = d.valueForKey<Number>(key);
    return n ? n->unsignedValue() : 0;
}

bool boolFor(const Dictionary& d, const QString& key, bool fallback) {
    const auto* n = d.valueForKey<Number>(key);
    return n ? n->boolValue() : fallback;
}

// The inverse of an invertible transform; the identity for one that is not.
AffineTransform inverted(const AffineTransform& t) {
    // A zero determinant means the transform flattens the plane, and dividing by it would spread
    // infinities into the caret rectangle. For a plain scale by 2 it is 4, and the first
    // coefficient of the inverse becomes 2 / 4 = 0.5.
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0 || !std::isfinite(det)) return {};
    return {
        t.d / det, -t.b / det, -t.c / det, t.a / det, (t.c * t.ty - t.d * t.tx) / det, (t.b * t.tx - t.a * t.ty) / det};
}

}  // namespace

TQSelection::TQSelection(TQSelectionOwner* owner) : owner_(owner) {}

TQSelection::~TQSelection() = default;

const TQPlainStringModel* TQSelection::stringModel() const {
    return owner_ ? owner_->stringModelForSelection(*this) : nullptr;
}

// Counts as 0 without an owner or model, so selectAll and adpatToNewStringLength then settle on
// offset 0.
std::uint64_t TQSelection::stringLength() const {
    const TQPlainStringModel* s = stringModel();
    return s ? s->length() : 0;
}

// ---- stored forms

Ref<Dictionary> TQSelection::snapshotDictionary() const {
    auto d = Dictionary::make();
    d->setObjectForKey(Number::withUInt(anchore_), kSnapshotAnchore);
    d->setObjectForKey(Number::withUInt(end_), kSnapshotEnd);
    d->setObjectForKey(Number::withBool(leadingEdge_), kSnapshotLeadingEdge);
    d->setObjectForKey(Number::withBool(smartFlag_), kSnapshotSmart);
    return d;
}

void TQSelection::setSnapshotDictionary(const Dictionary& snapshot) {
    // The fallbacks equal the state of a newly constructed selection. Stored offsets are not
    // checked against the current string; adpatToNewStringLength is the method that clamps them.
    setAnchoreEndLeadingEdgeSmart(unsignedFor(snapshot, kSnapshotAnchore), unsignedFor(snapshot, kSnapshotEnd),
                                  boolFor(snapshot, kSnapshotLeadingEdge, true),
                                  boolFor(snapshot, kSnapshotSmart, false));
}

Ref<Dictionary> TQSelection::dictionaryRepresentation() const {
    auto d = Dictionary::make();
    d->setObjectForKey(Number::withUInt(anchore_), QStringLiteral("anchor"));
    d->setObjectForKey(Number::withUInt(end_), QStringLiteral("ending"));
    d->setObjectForKey(Number::withBool(leadingEdge_), QStringLiteral("leading-edge"));
    return d;
}

// Writes the fields directly: no refresh, no owner notice, no blinker change, and the smart flag
// and end hint keep their former values.
void TQSelection::setFromDictionaryRepresentation(const Dictionary& d) {
    anchore_ = unsignedFor(d, QStringLiteral("anchor"));
    end_ = unsignedFor(d, QStringLiteral("ending"));
    leadingEdge_ = boolFor(d, QStringLiteral("leading-edge"), true);
}

// ---- the setting primitive and what goes through it

void TQSelection::setAnchoreEndLeadingEdgeSmart(std::uint64_t anchore, std::uint64_t end, bool leadingEdge,
                                                bool smart) {
    // Has to come before the fields change, because invalidate reads the current offsets. This
    // call refreshes the area being left, the second one the area being entered.
    invalidate();
    anchore_ = anchore;
    end_ = end;
    leadingEdge_ = leadingEdge;
    smartFlag_ = smart;
    endLeadingEdgeHintON_ = false;
    // All fields are stored by now, so an owner that reads the selection in this callback sees the
    // new values. The notice goes out even while rendering is disabled; only refresh requests are
    // held back.
    if (owner_) owner_->selectionOwnerSelectionRangeChanged();
    invalidate();
    setupBlinker();
}

void TQSelection::setAnchoredSelectionSpec(TQAnchoredSelectionSpec spec) {
    setAnchoreEndLeadingEdgeSmart(spec.anchor, spec.end, spec.leadingEdge, false);
}

void TQSelection::setFromSelection(const TQSelection& other) {
    invalidate();
    killBlinker();
    anchore_ = other.anchore_;
    end_ = other.end_;
    leadingEdge_ = other.leadingEdge_;
}

void TQSelection::setCaretLeadingEdge(std::uint64_t offset, bool leadingEdge) {
    TQCharacterEdge edge{offset, leadingEdge};
    // Without a string model the raw offset and edge are stored as given.
    if (const TQPlainStringModel* s = stringModel()) edge = s->quantizeCharacterEdgeDontTrailParagraphEnd(edge, true);
    setAnchoreEndLeadingEdgeSmart(edge.fOffset, edge.fOffset, edge.fLeadingEdge, false);
}

void TQSelection::adaptToSingleExtension(std::uint64_t offset) {
    TQCharacterEdge edge{offset, true};
    if (const TQPlainStringModel* s = stringModel()) edge = s->quantizeCharacterEdgeDontTrailParagraphEnd(edge, false);
    setAnchoreEndLeadingEdgeSmart(anchore_, edge.fOffset, leadingEdge_, false);
}

void TQSelection::adaptToSingleExtension(std::uint64_t offset, bool leadingEdge) {
    adaptToSingleExtension(offset);
    // Set after the call, since the setting primitive has just cleared the hint.
    endLeadingEdgeHint_ = leadingEdge;
    endLeadingEdgeHintON_ = true;
}

void TQSelection::adaptToRangePosition(Range range, bool smart) {
    // Kept as the fixed part of a word or paragraph drag; adaptToRangeExtension always includes
    // it.
    anchoreRange_ = range;
    // Only logs; the range is still selected. The last offset of the string belongs to its end
    // character, so with a length of 10 a range may reach up to 9.
    if (MaxRange(range) >= stringLength()) qWarning("adaptToRangePosition:Illegal word boundery");
    setAnchoreEndLeadingEdgeSmart(range.location, MaxRange(range), range.length == 0, smart);
}

void TQSelection::adaptToRangeExtension(Range range, bool smart) {
    if (MaxRange(range) >= stringLength()) qWarning("Illegal word boundery");
    // The result is the span covering both the first clicked range and the current one. With {4,
    // 3} clicked, dragging to {10, 5} selects 4 to 15, and dragging back to {0, 3} selects 0 to 7,
    // so the clicked word never drops out.
    const std::uint64_t anchore = std::min(anchoreRange_.location, range.location);
    const std::uint64_t end = std::max(MaxRange(anchoreRange_), MaxRange(range));
    // A drag that stays within the same word ends here, without another refresh and owner notice.
    if (anchore == anchore_ && end == end_) return;
    setAnchoreEndLeadingEdgeSmart(anchore, end, false, smart);
}

void TQSelection::shortenBy(std::uint64_t n) {
    if (!isRange()) return;
    const std::uint64_t lower = lowerOffset();
    // Takes characters off the upper end and leaves the anchor at the lower one. A range 3 to 8
    // shortened by 2 becomes 3 to 6; the min keeps a larger n from wrapping the unsigned length,
    // so n = 9 gives a caret at 3.
    setAnchoreEndLeadingEdgeSmart(lower, lower + length() - std::min(n, length()), false, false);
}

// Counts from the lower offset because inserted text replaces a selected range: with 2 to 6
// selected, inserting 3 characters puts the caret at 5.
void TQSelection::adaptToTextInsertionWithLength(std::uint64_t n) { setCaretLeadingEdge(lowerOffset() + n, true); }

// A caret at 5 moves to 4 and one at 0 stays; a range 2 to 6 collapses to 2, as only the selected
// text goes.
void TQSelection::adaptToBackDelete() {
    if (isCaret())
        setCaretLeadingEdge(anchore_ > 0 ? anchore_ - 1 : 0, true);
    else
        setCaretLeadingEdge(lowerOffset(), true);
}

void TQSelection::adaptToForwardDelete() {
    if (isCaret())
        setCaretLeadingEdge(anchore_, true);
    else
        adaptToBackDelete();
}

void TQSelection::selectAll() {
    const std::uint64_t length = stringLength();
    // A length of 6 gives 0 to 5. An empty string gives a caret at 0 instead of wrapping below
    // zero.
    setAnchoreEndLeadingEdgeSmart(0, length > 0 ? length - 1 : 0, true, false);
}

void TQSelection::adpatToNewStringLength() {
    const std::uint64_t length = stringLength();
    const std::uint64_t last = length > 0 ? length - 1 : 0;
    // Offsets that still fit cause no notice or refresh. Otherwise each is clamped on its own:
    // with a new length of 4, a range 2 to 9 becomes 2 to 3, and 7 to 9 becomes a caret at 3.
    if (anchore_ <= last && end_ <= last) return;
    setAnchoreEndLeadingEdgeSmart(std::min(anchore_, last), std::min(end_, last), true, smartFlag_);
}

void TQSelection::setEndCharacterOffset(std::uint64_t offset) {
    if (!isRange()) return;
    // Swapping turns the direction around but covers the same characters, so nothing needs a
    // refresh. With any other offset just the hint changes.
    if (anchore_ == offset) std::swap(anchore_, end_);
    endLeadingEdgeHint_ = true;
    endLeadingEdgeHintON_ = true;
}

void TQSelection::reset() {
    killBlinker();
    // Needs the old offsets, so it precedes the zeroing.
    invalidate();
    anchore_ = end_ = 0;
    leadingEdge_ = true;
}

// ---- queries

TQCharacterEdge TQSelection::selectionEndCharacterEdge() const {
    if (isCaret()) return {anchore_, leadingEdge_};
    if (endLeadingEdgeHintON_) return {end_, endLeadingEdgeHint_};
    // Without a hint the direction decides: an end after the anchor is taken on its trailing side,
    // an end before it on its leading side.
    return {end_, anchore_ > end_};
}

bool TQSelection::containesCharacterEdge(TQCharacterEdge edge) const {
    if (isCaret()) return false;
    const std::uint64_t c = TQCharacterEdgeGetRealOffset(edge);
    // Half-open, so a range 3 to 6 contains 3, 4 and 5 but not 6.
    return lowerOffset() <= c && c < higherOffset();
}

bool TQSelection::isRelevantToContainerRange(Range range) const {
    if (isRange()) return lowerOffset() < MaxRange(range) && range.location < higherOffset();
    // A caret belongs to the character it stands on, not to the bare offset. At offset 5 between
    // containers {0, 5} and {5, 5}, a leading edge picks the second and a trailing edge, meaning
    // character 4, picks the first.
    return range.contains(clickedCharacter(lowerOffset(), leadingEdge_));
}

std::uint64_t TQSelection::clickedCharacter(std::uint64_t offset, bool leadingEdge) {
    return !leadingEdge && offset > 0 ? offset - 1 : offset;
}

// Does not look at the smart flag; callers decide with isSmart whether to use this range.
Range TQSelection::rangeForSmartDelete() const {
    const std::uint64_t L = lowerOffset(), H = higherOffset();
    const TQPlainStringModel* s = stringModel();
    if (!s || H <= L) return {L, H - L};
    const std::uint64_t length = s->length();
    const auto isSpace = [&](std::uint64_t i) { return i < length && s->getCharacterAtIndex(i) == u' '; };
    // A selection that already starts or ends with a space is deleted exactly as it is.
    if (isSpace(L) || isSpace(H - 1)) return {L, H - L};
    // The space before is preferred. In "one two three", deleting "two" at {4, 3} yields {3, 4}
    // and leaves "one three" with a single space.
    if (L > 0 && isSpace(L - 1)) return {L - 1, H - L + 1};
    // Reached for a word with no space before it, such as the first one: {0, 3} grows to {0, 4}.
    // The bound keeps the string's last character out of the range.
    if (length > 0 && H < length - 1 && isSpace(H)) return {L, H + 1 - L};
    return {L, H - L};
}

// ---- focus, work and rendering

void TQSelection::setIsFocused(bool focused) {
    isFocused_ = focused;
    setupBlinker();
    invalidate();
}

void TQSelection::setIsWorking(bool working) {
    if (working == isWorking_) return;
    isWorking_ = working;
    if (working)
        setupBlinker();
    else
        killBlinker();
    invalidate();
    // Ending work drops the selection, after the refresh above has used its old offsets. The owner
    // gets no range notice for this.
    if (!working) {
        anchore_ = end_ = 0;
        leadingEdge_ = true;
    }
}

void TQSelection::invalidate() {
    if (disableingNestingLevel_ > 0 || !owner_) return;
    if (isRange()) {
        owner_->selectionOwnerRefreshRenderingInRange(asNSRange());
        return;
    }
    const std::uint64_t L = lowerOffset();
    // A caret has no characters of its own, so its neighbours on both sides are refreshed. In a
    // string of length 10, offset 5 gives {4, 2}, offset 0 gives {0, 1} and offset 10 gives {9,
    // 1}.
    const std::uint64_t start = L > 0 ? L - 1 : L;
    std::uint64_t length = L > 0 ? 1 : 0;
    if (L < stringLength()) ++length;
    owner_->selectionOwnerRefreshRenderingInRange({start, length});
}

void TQSelection::disableRendering() {
    if (disableingNestingLevel_ == 0) {
        killBlinker();
        // Must precede the increment, as invalidate does nothing once the level is above 0.
        invalidate();
    }
    ++disableingNestingLevel_;
}

void TQSelection::enableRendering() {
    if (disableingNestingLevel_ <= 0) {
        // Unbalanced: the level stays at 0 so that later brackets still draw.
        TQLog_imp(1, QStringLiteral("TQSelection: illegal nesting level"));
        if constexpr (kTQCheckInvariants) TQInvariantViolated("TQSelection: illegal nesting level");
        disableingNestingLevel_ = 0;
        return;
    }
    // The level drops first, because both invalidate and shouldBlink test it. Inner brackets of a
    // nested pair change only the count.
    if (--disableingNestingLevel_ == 0) {
        invalidate();
        setupBlinker();
    }
}

void TQSelection::willRenderText() {
    invalidate();
    killBlinker();
}

void TQSelection::didRenderText() {
    setupBlinker();
    invalidate();
}

bool TQSelection::shouldBlink() const {
    return isCaret() && isWorking_ && isFocused_ && !isTracking_ && disableingNestingLevel_ == 0;
}

void TQSelection::setupBlinker() {
    if (shouldBlink()) {
        // A running timer is left alone, so calling this repeatedly does not disturb the blink
        // phase.
        if (caretTimer_) return;
        caretDrawn_ = true;
        // The callback holds a bare this, which works because the selection owns the timer and can
        // be neither copied nor moved.
        caretTimer_ = TQMakeCaretBlinkTimer([this] { blinkCaret(); });
    } else if (caretTimer_) {
        killBlinker();
    }
}

void TQSelection::killBlinker() {
    caretTimer_.reset();
    // Leaves the caret in its visible phase, so a focused caret shows steadily while it is not
    // blinking.
    caretDrawn_ = true;
}

void TQSelection::blinkCaret() {
    caretDrawn_ = !caretDrawn_;
    invalidate();
}

// ---- drawing

void TQSelection::drawBackgroundForContainer(const TQStrikeContainer& container, TQGraphicsContext* context,
                                             std::uint32_t renderOptions) const {
    if (!context) return;
    // Focus and blink phase hide only a caret; an unfocused range is still drawn, in its own
    // colour.
    if (isCaret() && !(isFocused_ && caretDrawn_)) return;
    if (!isRelevantToContainerRange(container.logicalRange())) return;
    const std::vector<Rect> rects =
        container.getSelectionRectsForRange(asNSRange(), {.leadingEdge = leadingEdge_, .unifyHeight = true});
    if (rects.empty()) return;
    const TQGraphicsStateScope state(*context);
    if (isRange()) {
        const TQRGBColor shown = isFocused_ ? kTQSelectedTextBackgroundColor : kTQUnfocusedSelectionColor;
        context->setShouldAntialias(false);
        TQRGBColorSetFillColor(context, TQRGBColorExtractOriginalRGBWithAlpha(shown, 0.75), 0.75);
        // One path filled once, so the translucent colour is not laid on twice where rectangles
        // overlap.
        context->beginPath();
        for (const Rect& r : rects) context->addRect(r);
        context->drawPath(TQPathDrawingMode::fill);
    } else {
        // The caret's left side on a device pixel: its origin rounded in device space, its size by
        // the linear part of the transform, both mapped back.
        const AffineTransform t = container.fetchTransformAndView(nullptr);
        const AffineTransform back = inverted(t);
        const Rect& r = rects.back();
        Point device = t.apply(r.origin);
        // At a scale of 2, x = 10.3 maps to 20.6, rounds to 21 and comes back as 10.5. Only x is
        // rounded; the height and vertical position stay as computed.
        device.x = std::round(device.x);
        const Point origin = back.apply(device);
        const Point corner = back.apply(
            {device.x + t.a * r.size.width + t.c * r.size.height, device.y + t.b * r.size.width + t.d * r.size.height});
        const Rect caret = MakeRect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y);
        if (renderOptions & kTQRenderObjectWithoutFill) {
            context->setBlendMode(TQBlendMode::normal);
            context->setFillColor({0, 0, 0, 1});
        } else {
            // Exclusion with white inverts what lies beneath, so the caret shows black on white
            // and white on black.
            context->setBlendMode(TQBlendMode::exclusion);
            context->setFillColor({1, 1, 1, 1});
        }
        context->fillRect(caret);
    }
}

void TQSelection::addViewFeatureZones(TQViewFeatureZoneList& zones, const TQStrikeContainer& container,
                                      Point translation) const {
    if (!isRange() || !isWorking_ || !isRelevantToContainerRange(container.logicalRange())) return;
    for (Rect r : container.getSelectionRectsForRange(asNSRange(), {.leadingEdge = true, .unifyHeight = true})) {
        r.origin.x += translation.x;
        r.origin.y += translation.y;
        zones.push_back(TQCursorRect::cursorRectWithCursorType(kTQCursorArrow, r));
    }
}

// ---- mouse

void TQSelection::mouseClick(std::uint64_t offset, bool leadingEdge, std::int64_t clickCount,
                             std::uint64_t modifierFlags) {
    if (offset == kTQNoClickOffset) return;
    // Counts other than 2 and 3 act as a single click, so a fourth quick click places a caret
    // again.
    clickState_ = clickCount == 3 ? 3 : clickCount == 2 ? 2 : 1;
    if (clickState_ >= 2) {
        const TQPlainStringModel* s = stringModel();
        const std::uint64_t c = clickedCharacter(offset, leadingEdge);
        const Range range = !s                 ? Range{}
                            : clickState_ == 2 ? s->getWordRangeAtOffset(c)
                                               : s->getParagraphRangeAtOffset(c);
        if (range.length == 0) {
            // With no word or paragraph to select, the click is handled as a single one. That also
            // sets the click state to 1, so a following drag extends by characters; the recursion
            // goes one level deep.
            mouseClick(offset, leadingEdge, 1, modifierFlags);
            return;
        }
        // Comes before the selection changes, so that the setup in the primitive sees tracking and
        // does not start the blink timer.
        startTracking();
        adaptToRangePosition(range, clickState_ == 2);
        return;
    }
    startTracking();
    // Shift keeps the anchor and moves the end, but only for single clicks; double and triple
    // clicks ignore it.
    if (modifierFlags & kTQShiftKeyMask)
        adaptToSingleExtension(offset);
    else
        adaptToSinglePosition(offset, leadingEdge);
}

void TQSelection::mouseDragged(std::uint64_t offset, bool leadingEdge) {
    if (offset == kTQNoClickOffset) return;
    if (clickState_ == 2 || clickState_ == 3) {
        const TQPlainStringModel* s = stringModel();
        if (!s) return;
        const std::uint64_t c = clickedCharacter(offset, leadingEdge);
        adaptToRangeExtension(clickState_ == 2 ? s->getWordRangeAtOffset(c) : s->getParagraphRangeAtOffset(c), true);
        return;
    }
    // Moves only the end, so dragging back past the anchor gives a range whose end lies before it.
    adaptToSingleExtension(offset);
}

void TQSelection::mouseReleased() {
    stopTracking();
    // Later drags without a new click extend by characters.
    clickState_ = 0;
}

void TQSelection::startTracking() {
    if (isTracking_) {
        qWarning("Start tracking called while isTracking");
        return;
    }
    killBlinker();
    isTracking_ = true;
}

void TQSelection::stopTracking() {
    if (!isTracking_) {
        qWarning("Stop tracking called while not isTracking");
        return;
    }
    // Cleared before setupBlinker, which would otherwise still refuse to start the timer.
    isTracking_ = false;
    setupBlinker();
}

}  // namespace kavrit
