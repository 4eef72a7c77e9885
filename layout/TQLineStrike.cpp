/*
 * Measures a line's words, turns the measures into a height by the spacing rule, places the words
 * on the baseline in visual order, and answers selection, hit testing and drawing from that
 * placement. The constructor gives a provisional height; calcAndSetLineHeight or setLineHeight
 * replaces it with the final height and baseline. Placement is lazy: changes of height or divider
 * clear the laid-out state, and code that needs word positions calls ensureLaidOut first. Values
 * that many lines repeat sit in a shared Settings object, rarer ones in Extras, made on first
 * need. Coordinates grow upwards, with the baseline counted from the line's bottom.
 */
#include "layout/TQLineStrike.h"

#include "layout/TQDivider.h"
#include "layout/TQInlineTextSegmentGlypher.h"
#include "layout/TQLineNumberRendering.h"
#include "layout/TQListSymbol.h"
#include "layout/TQNoteState.h"

#include "strikes/TQCGStrike.h"
#include "strikes/TQGhostInlineIndicator.h"
#include "strikes/TQSpellingMarkArray.h"
#include "strikes/TQStrikeContainer.h"

#include "shaping/TQBidiAlgorithm.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/vocabulary/TQMarkerType.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/ScopeGuard.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace kavrit {

namespace {

// The descent share of a fixed line spacing: the baseline stands 0.2905 x N above the bottom.
constexpr double kTQFixedSpacingDescentDivisor = 3.4421;

std::uint8_t initialFlags(const TQLineStrikeSpec& spec, bool automatic) {
    std::uint8_t flags = 0;
    if (automatic) flags |= kTQLineStateAutomaticSpacing;
    // The box needs story points that are neither collapsed nor in a table line. The bit also
    // affects height and selection, not just drawing: calcLineHeight gives a boxed first line the
    // full multiplied ascent.
    if ((spec.lineFlags & kTQLineHasStoryPoints) && !(spec.lineFlags & kTQLineHasCollapsedStoryPoint) &&
        !(spec.lineFlags & kTQLineTableLine))
        flags |= kTQLineStateStoryPointBox;
    if (spec.spaceBeforeAtTop) flags |= kTQLineStateSpaceBeforeAtTop;
    if (spec.lineIsRTL) flags |= kTQLineStateRTL;
    return flags;
}

// A fixed spacing of 0 or less (from a file) is automatic spacing of 1.0.
bool spacingIsAutomatic(const TQLineStrikeSpec& spec) {
    // The negated comparison also takes a NaN spacing as automatic, which a test for 0 or less
    // would let through.
    return spec.lineSpacingMethod == 0 || !(spec.lineSpacingNumber > 0);
}

}  // namespace

// Made by extras() on first need. The const getters answer empty, null or 0 while it does not
// exist, so reading a plain line allocates nothing.
struct TQLineStrike::Extras {
    TQLineNotes lineNotes;
    std::vector<Ref<Object>> wrappableInlines;
    Ref<TQSpellingMarkArray> spellingMarks;
    Ref<TQListSymbol> listSymbol;
    Ref<const TQDivider> divider;
    double maxInlineImageAscent = 0;
    double maxInlineImageDescent = 0;
};

// The words move into the base class here, so the body must not read spec.words again. The other
// fields of spec are still whole when the initialisers and settings below read them.
TQLineStrike::TQLineStrike(TQLineStrikeSpec spec)
    : TQContainerStrike(std::move(spec.words), spec.logicalRange), slop_(spec.slop),
      effectiveSpaceBefore_(spec.spaceBefore), secondaryOffset_(spec.secondaryOffset), lineFlags_(spec.lineFlags),
      flags_(initialFlags(spec, spacingIsAutomatic(spec))) {
    Settings settings;
    settings.wrappingZones = std::move(spec.wrappingZones);
    settings.startMargin = spec.startMargin;
    settings.endMargin = spec.endMargin;
    settings.nextStartMargin = spec.nextStartMargin;
    // Goes together with spacingIsAutomatic: a fixed spacing of -5 is flagged automatic and stored
    // as 1.0, so later products use a factor of 1. Fixed spacings that stay fixed are therefore
    // above 0, which coverPart needs for its division.
    settings.lineSpacingNumber =
        spec.lineSpacingMethod != 0 && !(spec.lineSpacingNumber > 0) ? 1.0 : spec.lineSpacingNumber;
    settings.spaceBefore = spec.spaceBefore;
    settings.spaceAfter = spec.spaceAfter;
    settings.keepOptions = spec.keepOptions;
    settings.hyphenationLimitIndex = spec.hyphenationLimitIndex;
    settings.alignment = spec.alignment;
    settings_ = shareSettings(settings);
    // Has to follow shareSettings, because measuring reads the spaces before and after through
    // settings_.
    calculateMeasures();
    if (!spec.lineNotes.empty()) {
        lineFlags_ |= kTQLineHasNotes;
        extras().lineNotes = std::move(spec.lineNotes);
    }
    if (!spec.wrappableInlines.empty()) {
        lineFlags_ |= kTQLineHasWrappableInlines;
        extras().wrappableInlines = std::move(spec.wrappableInlines);
    }
}

// Defined where Extras is a complete type, which the owning pointer needs in order to delete it.
TQLineStrike::~TQLineStrike() = default;

bool TQLineStrike::Settings::sameAs(const Settings& o) const {
    // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself, so a line gets back
    // exactly the values it asked for. Wrapping zones match by identity, not by content.
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    return bits(spaceBefore) == bits(o.spaceBefore) && bits(spaceAfter) == bits(o.spaceAfter) &&
           wrappingZones.get() == o.wrappingZones.get() && bits(startMargin) == bits(o.startMargin) &&
           bits(endMargin) == bits(o.endMargin) && bits(nextStartMargin) == bits(o.nextStartMargin) &&
           bits(lineSpacingNumber) == bits(o.lineSpacingNumber) && keepOptions == o.keepOptions &&
           hyphenationLimitIndex == o.hyphenationLimitIndex && alignment == o.alignment;
}

Ref<const TQLineStrike::Settings> TQLineStrike::shareSettings(const Settings& settings) {
    // A paragraph's first, middle and last lines differ, and lines beside wrapped elements too.
    thread_local std::array<Ref<const Settings>, 8> recent;
    // next is the slot to overwrite, last the slot of the latest answer. Each thread has its own
    // ring, and its entries keep their settings and wrapping zones alive until they are
    // overwritten or the thread ends.
    thread_local std::size_t next = 0, last = 0;
    // The last one shared first (a paragraph's middle lines), then from the newest.
    if (recent[last] && recent[last]->sameAs(settings)) return recent[last];
    for (std::size_t k = 1; k <= recent.size(); ++k) {
        // Walks back from the newest entry: with next at 3 the slots are 2, 1, 0, 7, 6, 5, 4, 3.
        // Adding the size before subtracting k keeps the unsigned index from wrapping below zero.
        const std::size_t at = (next + recent.size() - k) % recent.size();
        if (recent[at] && recent[at]->sameAs(settings)) {
            last = at;
            return recent[at];
        }
    }
    // Copied field by field, so a new field of Settings must be added here, in sameAs and in the
    // constructor. If sameAs missed it, lines that differ in that field alone would share one
    // object.
    Ref<Settings> made = makeRef<Settings>();
    made->wrappingZones = settings.wrappingZones;
    made->startMargin = settings.startMargin;
    made->endMargin = settings.endMargin;
    made->nextStartMargin = settings.nextStartMargin;
    made->lineSpacingNumber = settings.lineSpacingNumber;
    made->spaceBefore = settings.spaceBefore;
    made->spaceAfter = settings.spaceAfter;
    made->keepOptions = settings.keepOptions;
    made->hyphenationLimitIndex = settings.hyphenationLimitIndex;
    made->alignment = settings.alignment;
    last = next;
    recent[next] = made;
    // Slot 7 is followed by slot 0, so the oldest entry is dropped. Lines that use it hold their
    // own reference.
    next = (next + 1) % recent.size();
    return made;
}

TQLineStrike::Extras& TQLineStrike::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

const TQLineNotes& TQLineStrike::getLineNotes() const {
    // The result is returned by reference, so a line without Extras needs an empty list that
    // outlives the call.
    static const TQLineNotes none;
    return extras_ ? extras_->lineNotes : none;
}

const std::vector<Ref<Object>>& TQLineStrike::layoutLineWrappableInlines() const {
    static const std::vector<Ref<Object>> none;
    return extras_ ? extras_->wrappableInlines : none;
}

const TQSpellingMarkArray* TQLineStrike::spellingMarks() const {
    return extras_ ? extras_->spellingMarks.get() : nullptr;
}

const TQListSymbol* TQLineStrike::listSymbol() const { return extras_ ? extras_->listSymbol.get() : nullptr; }

const TQDivider* TQLineStrike::divider() const { return extras_ ? extras_->divider.get() : nullptr; }

double TQLineStrike::maxInlineImageAscent() const { return extras_ ? extras_->maxInlineImageAscent : 0; }

double TQLineStrike::maxInlineImageDescent() const { return extras_ ? extras_->maxInlineImageDescent : 0; }

Ref<TQLineStrike> TQLineStrike::buildSkipLineAtOffset(std::uint64_t offset, std::uint64_t secondaryOffset,
                                                      ObjectRef wrappingZones, double skipZoneHeight,
                                                      double columnWidth, const TQLineStrike* lastLine,
                                                      bool wouldHaveBeenTable) {
    // A line without words or characters that fills a skipped zone: the fixed spacing supplies the
    // height that no word can, and the slop makes it as wide as the column. Its zero length makes
    // endLineOffset count up the secondary offset.
    return makeRef<TQLineStrike>(TQLineStrikeSpec{
        .wrappingZones = std::move(wrappingZones),
        .slop = columnWidth,
        .logicalRange = {offset, 0},
        .secondaryOffset = secondaryOffset,
        .lineFlags = wouldHaveBeenTable ? std::uint32_t(kTQLineTableRefused) : 0u,
        .lineSpacingMethod = 1,
        .lineSpacingNumber = skipZoneHeight,
        .nextStartMargin = lastLine ? lastLine->nextStartMargin() : 0,
    });
}

// ---- measuring

void TQLineStrike::calculateMeasures() {
    // Starts from zero, as the values below are maxima over the words. The run ends by setting the
    // provisional height again, so a height stored earlier does not survive a call from
    // removeSlop.
    lineAscent_ = lineAscentWithoutLeading_ = lineDescent_ = 0;
    maxAboveBaseline_ = maxBelowBaseline_ = 0;
    double inlineAscent = 0, inlineDescent = 0;
    // Clears just the two bits that the loop finds anew; the spacing, direction and story-point
    // bits come from the spec and must stay.
    flags_ &= std::uint8_t(~(kTQLineStateInlineAdjustsHeight | kTQLineStateSelfHitTestingFirst));
    double content = 0;
    const auto& words = strikes();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TQStrike& word = *words[i];
        const double advance = word.advance().width;
        const auto* run = dynamic_cast<const TQCGStrike*>(&word);
        // A strike that is not a glyph run adds its width but has no font metrics to raise the
        // line with.
        if (!run) {
            content += advance;
            continue;
        }
        const std::uint32_t glypherFlags = run->glypherFlags();
        // Tested before the zero-width skip below, so a marker in the paragraph's last run is
        // still found by hitTestStrike.
        if (glypherFlags & kTQGlypherSelfHitTestingMarker) flags_ |= kTQLineStateSelfHitTestingFirst;
        // The zero-width end of a paragraph does not measure the line.
        if (advance == 0 && words.size() >= 2 && i + 1 == words.size() && lastOfParagraph()) continue;
        double drawnDescent = 0;
        const TQFontMetrics m = run->fontMetricsWithDrawnDescent(&drawnDescent);
        const double shift = run->baselineShift();
        if (glypherFlags & kTQGlypherGraphicObjectRendering)
            if (const auto* adjusting = dynamic_cast<const TQLineAdjustingGlypher*>(&run->glypher());
                adjusting && adjusting->adjustLineToFit()) {
                // The extents of inlines that ask for room are kept apart from the text's, so that
                // calcLineHeight can raise a fixed spacing for them alone.
                flags_ |= kTQLineStateInlineAdjustsHeight;
                inlineAscent = std::max(inlineAscent, m.ascent);
                inlineDescent = std::max(inlineDescent, m.descent);
            }
        lineAscentWithoutLeading_ = std::max(lineAscentWithoutLeading_, m.ascent);
        lineAscent_ = std::max(lineAscent_, m.ascent + m.leading);
        lineDescent_ = std::max(lineDescent_, m.descent);
        // These two extents take in the baseline shift and the drawn descent; they widen the
        // refresh rectangle and leave the line height alone. With ascent 10, leading 1, descent 3
        // and shift 4, the line ascent is 11 but the reach above the baseline is 15.
        maxAboveBaseline_ = std::max(maxAboveBaseline_, m.ascent + m.leading + shift);
        maxBelowBaseline_ = std::max(maxBelowBaseline_, drawnDescent - shift);
        content += advance;
    }
    // A plain line gets no Extras for two zeros. Where Extras exists the zeros are written, or
    // extents of an earlier measuring would remain.
    if (extras_ || inlineAscent != 0 || inlineDescent != 0) {
        extras().maxInlineImageAscent = inlineAscent;
        extras().maxInlineImageDescent = inlineDescent;
    }
    // Provisional height: the spacing number is not applied yet, nor is the space before collapsed
    // against the previous line.
    setAdvance({content + slop_, lineDescent_ + lineAscent_ + settings_->spaceBefore + settings_->spaceAfter});
    baseline_ = lineDescent_ + settings_->spaceAfter;
}

void TQLineStrike::removeSlop() {
    // Leaves the start margin as the only room beside the words. With a margin of 20, a
    // start-aligned left-to-right line has 20 on its left and 0 on its right; a right-to-left line
    // has the reverse.
    slop_ = settings_->startMargin;
    calculateMeasures();
}

// ---- heights

namespace {

struct LineHeight {
    double height = 0;
    double baseline = 0;
    double collapsedSpaceBefore = 0;
};

// The part of a fixed spacing raised by whole multiples of N until it covers the inline's extent.
double coverPart(double part, double extent, double n) {
    if (extent <= part) return part;
    // Rounding to float before the ceiling drops tiny residues, so a quotient of 1.0000000001
    // counts as 1 and not 2. Example: part 10, extent 25 and n 14 give 15 / 14 = 1.07, so 2
    // multiples and a result of 38.
    const float multiples = std::ceil(float((extent - part) / n));
    return part + double(multiples) * n;
}

}  // namespace

double TQLineStrike::calcLineHeight(bool first, double previousSpaceAfter, bool oldStyle) const {
    const double n = settings_->lineSpacingNumber;
    const double a = lineAscent_, w = lineAscentWithoutLeading_, d = lineDescent_;
    const double b = settings_->spaceBefore, s = settings_->spaceAfter, p = previousSpaceAfter;
    const bool above = !first;
    const bool automatic = lineSpacingMethod() == 0;
    const bool atTop = (flags_ & kTQLineStateSpaceBeforeAtTop) != 0;
    // Splits a fixed spacing at the baseline: for n = 20, q is about 5.81 below and g about 14.19
    // above.
    const double q = n / kTQFixedSpacingDescentDivisor;
    const double g = n - q;
    double c = b;
    // The larger of the two neighbouring spaces wins instead of their sum. The previous line
    // already holds p in its height, so b = 12 after p = 8 adds 4, and b = 12 after p = 15 adds
    // nothing. A first line keeps b whole.
    if (p > 0 && above && b > 0) c = p > b ? 0 : b - p;
    if (oldStyle) {
        if (automatic) return b + (above ? a * n : a) + d * n + s;
        // A first line under fixed spacing takes its measured ascent above the baseline in place
        // of the spacing's share, so its height follows the font.
        return above ? b + n + s : b + a + q + s;
    }
    if (automatic) {
        // A story-point box is measured like a later line even at the top.
        if (above || (flags_ & kTQLineStateStoryPointBox)) return c + a * n + d * n + s;
        // The first line drops both leading and multiplier from its ascent, and counts its space
        // before only with the at-top flag. With w = 10, d = 3 and n = 1.5 this gives 14.5 plus
        // the space after.
        return w + d * n + s + (atTop ? c : 0);
    }
    const double space = above || atTop ? c : 0;
    const double ia = maxInlineImageAscent(), id = maxInlineImageDescent();
    // An inline that reaches either share raises the parts above and below separately. As g and q
    // add up to n, the sum stays a multiple of it: n = 20 with an inline ascent of 40 and no
    // descent gives 54.19 + 5.81 = 60.
    if ((flags_ & kTQLineStateInlineAdjustsHeight) && (ia >= g || id >= q))
        return coverPart(g, ia, n) + coverPart(q, id, n) + s + space;
    return n + s + space;
}

double TQLineStrike::calcAndSetLineHeight(bool first, const TQDivider* divider, double previousSpaceAfter,
                                          bool oldStyle) {
    const double n = settings_->lineSpacingNumber;
    const double d = lineDescent_, s = settings_->spaceAfter, b = settings_->spaceBefore, p = previousSpaceAfter;
    const bool automatic = lineSpacingMethod() == 0;
    const double q = n / kTQFixedSpacingDescentDivisor;
    double baseline = 0;
    // The baseline is the part of the height below it, so these cases must stay in step with
    // calcLineHeight; otherwise the words would shift inside a line of the right height. For n =
    // 20 and an inline descent of 10 the part grows from 5.81 to 25.81.
    if (automatic)
        baseline = d * n + s;
    else if (!oldStyle && (flags_ & kTQLineStateInlineAdjustsHeight) &&
             (maxInlineImageAscent() >= n - q || maxInlineImageDescent() >= q))
        baseline = coverPart(q, maxInlineImageDescent(), n) + s;
    else
        baseline = q + s;
    double collapsed = b;
    if (p > 0 && !first && b > 0) collapsed = p > b ? 0 : b - p;
    const double height = calcLineHeight(first, previousSpaceAfter, oldStyle) + (divider ? divider->height() : 0);
    if (height == lineHeight() && baseline == baseline_ && (oldStyle || collapsed == effectiveSpaceBefore_))
        return height;
    storeHeight(height, baseline);
    // Old style does not collapse spaces, so it leaves the kept value alone, and the comparison
    // above ignores it in that mode.
    if (!oldStyle) effectiveSpaceBefore_ = collapsed;
    replaceDivider(divider);
    return height;
}

void TQLineStrike::setLineHeight(double height) {
    // The caller decides the height and just the baseline is derived: a fixed spacing of 20 with a
    // space after of 6 puts it about 11.81 above the bottom.
    const double baseline = (lineSpacingMethod() == 0 ? lineDescent_ * settings_->lineSpacingNumber
                                                      : settings_->lineSpacingNumber / kTQFixedSpacingDescentDivisor) +
                            settings_->spaceAfter;
    storeHeight(height, baseline);
}

bool TQLineStrike::storeHeight(double height, double baseline) {
    // Equal values return before clearLaidOut, so the words keep their places. A moved baseline
    // needs a new layout, because each word was translated to the old one.
    if (height == lineHeight() && baseline == baseline_) return false;
    setAdvance({advance().width, height});
    baseline_ = baseline;
    clearLaidOut();
    return true;
}

void TQLineStrike::replaceDivider(const TQDivider* divider) {
    // Null removes a divider kept earlier, but does not create Extras on a line that has none.
    if (divider || extras_) extras().divider = Ref<const TQDivider>(divider);
    clearLaidOut();
}

// ---- offsets, notes, numbers, marks

TQLineOffset TQLineStrike::endLineOffset() const {
    // Lines without characters share one logical offset, so the secondary offset orders them: an
    // empty line at {100, 0} ends at {100, 1}, while 30 characters from 100 end at {130, 0}.
    if (logicalLength() == 0) return {logicalOffset(), secondaryOffset_ + 1};
    return {logicalOffset() + logicalLength(), 0};
}

const TQLineStrike* TQLineStrike::lineAtIndex(std::uint64_t index) const {
    // The line answers as a list of one line, itself, so 0 is the sole valid index.
    if (index != 0)
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("TQLineStrike:lineAtIndex: index (%1) out of bounds").arg(index));
    return this;
}

bool TQLineStrike::hasMayNotSeparateNotes() const {
    // One note whose stream forbids separation is enough. Glyphers without a note and notes
    // without a stream are passed over.
    for (const Ref<const TQNoteSymbolGlypher>& glypher : getLineNotes())
        if (const TQNote* note = glypher->note())
            if (const TQNoteStream* stream = note->stream(); stream && !stream->maySeparate()) return true;
    return false;
}

bool TQLineStrike::setLineNumber(std::uint64_t number) {
    if (number == lineNumber_) return false;
    lineNumber_ = number;
    return true;
}

void TQLineStrike::getNextStartMargin(double* margin, std::uint8_t* hyphenationLimitIndex) const {
    // Either pointer may be null when the caller wants just the other value.
    if (margin) *margin = settings_->nextStartMargin;
    if (hyphenationLimitIndex) *hyphenationLimitIndex = settings_->hyphenationLimitIndex;
}

void TQLineStrike::setWrappableInlinesLineOffset(std::uint64_t offset) const {
    // Changes the inline elements, not the line, which is why a const method can do it. Elements
    // that do not follow line offsets are skipped.
    for (const Ref<Object>& element : layoutLineWrappableInlines())
        if (auto* follower = dynamic_cast<TQLineOffsetFollowing*>(element.get())) follower->setLineOffset(offset);
}

void TQLineStrike::setSpellingMarks(Ref<TQSpellingMarkArray> marks) {
    // Compared by identity before the new array is stored. The bit stays set until the next
    // drawStrikeInContext call clears it.
    if (marks.get() != spellingMarks()) flags_ |= kTQLineStateSpellingMarksChanged;
    if (!marks && !extras_) return;
    Ref<TQSpellingMarkArray>& kept = extras().spellingMarks;
    kept = std::move(marks);
    // On a line already laid out, layout() returns at once and would not reach the new marks, so
    // they are placed here.
    if (kept && (flags_ & kTQLineStateLaidOut)) kept->layout(*this);
}

void TQLineStrike::removeSpellingMarks() {
    if (extras_) extras_->spellingMarks = {};
    flags_ |= kTQLineStateSpellingMarksChanged;
}

void TQLineStrike::clearSpellingMarksRendering() const {
    TQContainerStrike::clearSpellingMarksRendering();
    const_cast<TQLineStrike*>(this)->removeSpellingMarks();
}

void TQLineStrike::setListSymbol(Ref<TQListSymbol> symbol) {
    // Null clears a kept symbol without creating Extras for a line that has none. The flag below
    // is then set from what is stored, so the two cannot disagree.
    if (symbol || extras_) extras().listSymbol = std::move(symbol);
    if (listSymbol())
        lineFlags_ |= kTQLineHasListSymbol;
    else
        lineFlags_ &= ~std::uint32_t(kTQLineHasListSymbol);
}

// ---- placing the words

void TQLineStrike::getLeftSlop(double* left, double* right) const {
    // The slop is the whole width not covered by words, margins included, and start and end swap
    // sides in a right-to-left line. With slop 100, start margin 20 and end margin 10, start
    // alignment gives left 20 and right 80, or 80 and 20 right to left; end alignment gives 90 and
    // 10, or 10 and 90.
    const double l = slop_;
    const bool rtl = lineIsRTL();
    double x = 0;
    switch (settings_->alignment) {
    case 0:
    case 3: x = rtl ? l - settings_->startMargin : settings_->startMargin; break;
    case 2: x = rtl ? settings_->endMargin : l - settings_->endMargin; break;
    case 1:
        // Centres within the room between the margins, then adds the margin on the left side. Slop
        // 100 with margins 20 and 10 gives 35 + 20 = 55 on the left, or 35 + 10 = 45 right to
        // left.
        x = (l - settings_->startMargin - settings_->endMargin) / 2 +
            (rtl ? settings_->endMargin : settings_->startMargin);
        break;
    default: x = 0; break;
    }
    if (left) *left = x;
    if (right) *right = l - x;
}

std::vector<const TQStrike*> TQLineStrike::visualOrder() const {
    const auto& words = strikes();
    // Strikes that are not glyph runs keep level 0. The strikes stay in logical order; just the
    // returned list of borrowed pointers is reordered.
    std::vector<std::int16_t> levels(words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        if (const auto* run = dynamic_cast<const TQCGStrike*>(words[i].get())) levels[i] = run->dirLevel();
    std::vector<std::uint64_t> order(words.size());
    ReorderElements(levels.data(), order.data(), order.size());
    std::vector<const TQStrike*> visual;
    visual.reserve(words.size());
    for (std::uint64_t i : order) visual.push_back(words[i].get());
    return visual;
}

void TQLineStrike::layout() {
    if (flags_ & kTQLineStateLaidOut) return;
    // Set before the work, so that a call of ensureLaidOut made while the words or marks are being
    // placed returns at once instead of starting over.
    flags_ |= kTQLineStateLaidOut;
    double left = 0;
    getLeftSlop(&left, nullptr);
    const auto& words = strikes();
    if (words.size() == 1) {
        words[0]->translateTo(left, baseline_);
    } else if (!words.empty()) {
        double pen = left;
        // The pen moves by the width that translateTo answers, so the words join without gaps from
        // left to right, whatever their logical order.
        for (const TQStrike* word : visualOrder())
            pen += const_cast<TQStrike*>(word)->translateTo(pen, baseline_).width;
    }
    // The marks come last because they are laid out against the line, whose words must have their
    // places by then.
    if (extras_ && extras_->spellingMarks) extras_->spellingMarks->layout(*this);
}

void TQLineStrike::ensureLaidOut() const {
    // Const queries place the words on first use, which writes to the line and its words. Threads
    // must therefore not share a line that is not laid out yet.
    if (!(flags_ & kTQLineStateLaidOut)) const_cast<TQLineStrike*>(this)->layout();
}

// ---- refresh, selection, hit testing

Rect TQLineStrike::calcRefreshRectWithOrigin(Point origin) const {
    // Adds 10 on each side for ink beyond the advance width. The bottom drops when the drawn
    // descent reaches below the line: origin y 100, baseline 4 and reach 6 start the rectangle at
    // 98.
    Rect r{{origin.x - 10, origin.y}, {bounds().size.width + 20, bounds().size.height}};
    if (maxBelowBaseline_ > baseline_) {
        r.origin.y -= maxBelowBaseline_ - baseline_;
        r.size.height += maxBelowBaseline_ - baseline_;
    }
    const double bottom = origin.y;
    // The top is measured from the line's own bottom, not from the lowered one. With y 100, height
    // 15, baseline 4 and a reach above of 12 it is 100 + 16 = 116, so a rectangle starting at 98
    // is 18 high.
    const double top = bottom + std::max(bounds().size.height, baseline_ + maxAboveBaseline_);
    r.size.height = top - r.origin.y;
    return r;
}

Rect TQLineStrike::refreshingBounds() const { return calcRefreshRectWithOrigin(origin()); }

std::vector<Rect> TQLineStrike::getSelectionRegion(Range range, TQSelectionRegionOptions options) const {
    ensureLaidOut();
    const TQDivider* divider = this->divider();
    const double dividerHeight = divider ? divider->height() : 0;
    const Range own = logicalRange();
    const bool beginsBefore = range.location < own.location;
    const bool endsAfter = range.end() > own.end();
    const bool inside = range.location <= own.location && range.end() >= own.end();
    // A line in the middle of a selection, or a fully covered story-point box, is selected as a
    // full-width band. The divider's height is taken off the top, where the divider is drawn.
    if ((beginsBefore && endsAfter) || ((flags_ & kTQLineStateStoryPointBox) && inside && range.length > 0))
        return {Rect{origin(), {bounds().size.width, bounds().size.height - dividerHeight}}};
    std::vector<Rect> region = TQContainerStrike::getSelectionRegion(range, options);
    // The extensions below dereference the leftmost and rightmost rectangles, so there must be at
    // least one.
    if (region.empty()) return region;
    if (options.unifyHeight)
        for (Rect& r : region) {
            r.origin.y = origin().y;
            r.size.height = bounds().size.height - dividerHeight;
            // An empty range is a caret; it is held between the line's left and right edges so
            // that it stays visible in hanging whitespace.
            if (range.length == 0) {
                r.origin.x = std::clamp(r.origin.x, origin().x, origin().x + bounds().size.width);
            }
        }
    double leftSlop = 0, rightSlop = 0;
    getLeftSlop(&leftSlop, &rightSlop);
    const bool rtl = lineIsRTL();
    auto extendLeft = [&] {
        Rect& r = *std::min_element(region.begin(), region.end(),
                                    [](const Rect& a, const Rect& b) { return a.origin.x < b.origin.x; });
        const double edge = origin().x;
        // The width grows before the origin moves, which keeps the right edge in place: x 30 and
        // width 50 with the edge at 0 become x 0 and width 80.
        r.size.width += r.origin.x - edge;
        r.origin.x = edge;
    };
    auto extendRight = [&] {
        Rect& r = *std::max_element(region.begin(), region.end(), [](const Rect& a, const Rect& b) {
            return a.origin.x + a.size.width < b.origin.x + b.size.width;
        });
        r.size.width = origin().x + bounds().size.width - r.origin.x;
    };
    // The start side is the right slop of a right-to-left line.
    const bool startExtends =
        beginsBefore && (settings_->alignment == 1 || settings_->alignment == 2 || settings_->alignment == 3);
    // True when the selection takes in the line's last character, even if it stops right there and
    // endsAfter is false.
    const bool coversLast = range.location < own.end() && range.end() >= own.end();
    const bool endExtends =
        (endsAfter && (settings_->alignment == 0 || settings_->alignment == 1 || settings_->alignment == 3)) ||
        (lastOfParagraph() && settings_->alignment != 2 && coversLast && range.length > 0);
    if (startExtends) rtl ? extendRight() : extendLeft();
    if (endExtends) rtl ? extendLeft() : extendRight();
    return region;
}

TQCharacterEdge TQLineStrike::hitTestStrike(Point point, bool adjustForClick) const {
    ensureLaidOut();
    const Point local = pointToLocalPoint(point);
    const std::uint64_t location = logicalOffset();
    const auto& words = strikes();
    auto offsetBy = [&](TQCharacterEdge e) {
        // Words answer with offsets counted from the line's start. The miss value must pass
        // unchanged, as adding the location would turn it into an ordinary offset.
        if (e.fOffset != kTQStrikeMiss) e.fOffset += location;
        return e;
    };
    // These glyphers are asked before any test against the words' widths, so they can also claim
    // points outside them. The flag spares other lines the search.
    if (flags_ & kTQLineStateSelfHitTestingFirst)
        for (const Ref<TQStrike>& word : words)
            if (const auto* run = dynamic_cast<const TQCGStrike*>(word.get());
                run && (run->glypherFlags() & kTQGlypherSelfHitTestingMarker) &&
                run->glypher().hitTestPoint(local, run->origin(), run->fontSize(), run->isRightToLeft()))
                return offsetBy(run->hitTestStrike(local, adjustForClick));

    double leftSlop = 0, rightSlop = 0;
    getLeftSlop(&leftSlop, &rightSlop);
    const double contentRight = leftSlop + contentWidth();
    const bool rtl = lineIsRTL();
    const std::uint64_t end = location + logicalLength();
    TQCharacterEdge answer;
    if (!words.empty() && local.x >= leftSlop && local.x < contentRight) {
        const TQStrike* hit = nullptr;
        const TQStrike* leftmost = nullptr;
        const TQStrike* rightmost = nullptr;
        for (const Ref<TQStrike>& word : words) {
            const double x = word->origin().x, w = word->advance().width;
            if (!hit && local.x >= x && local.x < x + w) hit = word.get();
            if (!leftmost || x < leftmost->origin().x) leftmost = word.get();
            if (!rightmost || x + w > rightmost->origin().x + rightmost->advance().width) rightmost = word.get();
        }
        // A point inside the content may still hit no word. It then goes to the leftmost word if
        // it lies before that one, else to the rightmost; both are set because words is not empty
        // here.
        if (!hit) hit = local.x < leftmost->origin().x ? leftmost : rightmost;
        answer = offsetBy(hit->hitTestStrike(local, adjustForClick));
    } else {
        // Beside the words, or on a line without any, the half of the content decides between the
        // line's start and end. Right to left, the end lies on the left.
        const double middle = leftSlop + contentWidth() / 2;
        const bool onEndSide = rtl ? local.x < middle : local.x >= middle;
        if (adjustForClick) {
            answer = onEndSide ? TQCharacterEdge{end, false} : TQCharacterEdge{location, true};
            if (onEndSide && lastOfParagraph() && settings_->alignment != 2 && end > location) {
                const double endSlop = rtl ? leftSlop : rightSlop;
                const double beyond = rtl ? leftSlop - local.x : local.x - contentRight;
                if (beyond < endSlop / 2) answer = {end - 1, true};
            }
        } else {
            answer = onEndSide ? TQCharacterEdge{end, true} : TQCharacterEdge{location, false};
        }
    }
    if (adjustForClick && lastOfParagraph() && answer.fOffset == end && end != 0 && answer.fOffset != kTQStrikeMiss)
        answer = {end - 1, true};
    return answer;
}

// ---- drawing

void TQLineStrike::drawStrikeInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                                       TQRenderingDelegate* delegate) const {
    // Clears the changed bit on every way out, the early return below included.
    ScopeExit marksDrawn([&] { flags_ &= std::uint8_t(~kTQLineStateSpellingMarksChanged); });
    // Tests the refresh rectangle rather than the bounds, since ink can reach outside the line's
    // own box.
    if (!context || !RectIntersectsRect(refreshingBounds(), rect)) return;
    ensureLaidOut();
    const double width = bounds().size.width, height = bounds().size.height;
    {
        // The translation to the line's origin holds for this block only. The base class draws the
        // words after it, with the context as the caller passed it.
        const TQGraphicsStateScope state(*context);
        context->translateCTM(origin().x, origin().y);
        if (flags_ & kTQLineStateStoryPointBox) {
            context->setFillColor({98 / 255.0, 129 / 255.0, 165 / 255.0, 1});
            context->fillRect(MakeRect(6, 2, width - 12, height - 4));
            const TQCGStrike* first = strikes().empty() ? nullptr : dynamic_cast<const TQCGStrike*>(strikes()[0].get());
            const auto* storyPoint =
                first ? dynamic_cast<const TQStoryPointStrikeContainer*>(&first->glypher()) : nullptr;
            if (!storyPoint)
                TQLog_imp(
                    1, QStringLiteral("%1 first strike is not story point strike container as expected"),
                    QStringLiteral("-[TQLineStrike drawStrikeInContext:inRect:renderOptions:renderingDelegate:]"));
            // A marker with a value other than 0 gives side bars 2 wide in its colour. No marker,
            // value 0 or an unexpected first strike gives grey bars 1 wide.
            if (storyPoint && storyPoint->marker() && storyPoint->marker()->value() != 0) {
                const TQRGBColor c = TQMarkerType::rgbColorWithMarkerTypeValue(storyPoint->marker()->value());
                context->setFillColor({c.Red, c.Green, c.Blue, 1});
                context->fillRect(MakeRect(0, 0, 2, height));
                context->fillRect(MakeRect(width - 2, 0, 2, height));
            } else {
                context->setFillColor({74 / 255.0, 74 / 255.0, 74 / 255.0, 1});
                context->fillRect(MakeRect(0, 0, 1, height));
                context->fillRect(MakeRect(width - 1, 0, 1, height));
            }
        }
        if (renderOptions & kTQRenderContent) {
            const bool onScreen = (renderOptions & kTQRenderOnScreen) != 0;
            // The divider takes the topmost strip of the line, the height that
            // calcAndSetLineHeight added for it.
            if (const TQDivider* divider = this->divider())
                divider->drawInContext(context, {0, height - divider->height()}, onScreen,
                                       TQRenderingDelegate::orNone(delegate).documentViewOptions());
            if (const TQSpellingMarkArray* marks = spellingMarks(); onScreen && marks)
                marks->drawMarksInContext(context, {0, baseline_ - lineDescent_ / 2},
                                          lineAscent_ * 2 / 3 + lineDescent_ / 2);
            if (const TQListSymbol* symbol = listSymbol())
                symbol->drawInContext(context, renderOptions, bounds(), baseline_);
        }
    }
    TQContainerStrike::drawStrikeInContext(context, rect, renderOptions, delegate);
}

void TQLineStrike::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const {
    // Lines with none of these items are passed over without being laid out. For the others the
    // words need their places first, as the base class works from them.
    if (lineFlags_ & (kTQLineHasXRefItems | kTQLineHasHyperlinks | kTQLineHasIndexMarks | kTQLineHasAutotitles)) {
        ensureLaidOut();
        TQContainerStrike::setupPDFAnchorsAndLinksWithContext(context, translation);
    }
}

// ---- after layout

void TQLineStrike::performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                            TQStoryPointMapRecording* storyPointMap, std::uint64_t logicalOffset,
                                            std::int64_t offsetTranslation) const {
    if (!(lineFlags_ & kTQLinePostRenderingPassFlags)) return;
    // A negative translation works through unsigned wrap-around: 100 with -20 gives 80.
    std::uint64_t offset = logicalOffset + std::uint64_t(offsetTranslation);
    for (const Ref<TQStrike>& word : strikes()) {
        // Each word reports the offset of its own first character. The running offset moves on for
        // words without a glypher too, or those after them would report too low.
        const std::uint64_t here = offset;
        offset += word->logicalLength();
        if (const TQGlypher* glypher = TQStrikeGlypher(word.get()))
            glypher->reportToPostRenderingMaps(xrefMap, citationMap, storyPointMap, here);
    }
}

void TQLineStrike::renderLineNumbersWithAttributes(const TQLineNumberingAttributes& attributes,
                                                   TQLineNumberRenderings& renderings, Point translation) const {
    if (lineNumber_ == kTQNoLineNumber) return;
    renderings.push_back(
        makeRef<TQLineNumberRendering>(lineNumber_, attributes, translation.y + origin().y + baseline_));
}

void TQLineStrike::renderGhostInlineIndicators(Point translation, const TQDocumentPart* baseDocumentPart,
                                               std::uint64_t offset, std::int64_t offsetCorrection,
                                               TQGhostInlineIndicators& indicators) const {
    if (!(lineFlags_ & (kTQLineHasIndexMarks | kTQLineHasCollapsedStoryPoint))) return;
    Range range{offset + logicalOffset(), logicalLength()};
    // With a correction of 1, a range {25, 10} moves to {24, 10}, while {0, 10} cannot move back
    // and shrinks to {0, 9}. The minimum keeps both from wrapping below zero, and corrections of 0
    // or less change nothing.
    if (offsetCorrection > 0) {
        const auto correction = std::uint64_t(offsetCorrection);
        if (range.location == 0)
            range.length -= std::min(range.length, correction);
        else
            range.location -= std::min(range.location, correction);
    }
    // Centres the 5 by 5 indicator a third of the ascent above the baseline: with the baseline at
    // 100 and an ascent of 12, it spans 101.5 to 106.5.
    const double y = translation.y + origin().y + baseline_ + lineAscentWithoutLeading_ / 3;
    const Rect frame = MakeRect(translation.x - 2.5, y - 2.5, 5, 5);
    Ref<const TQDocumentTextRange> location = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        Ref<const TQDocumentPart>(baseDocumentPart), TQTextLocationRangeMakeFromNSRange(range));
    indicators.push_back(makeRef<TQGhostInlineIndicator>(frame, std::move(location)));
}

}  // namespace kavrit
