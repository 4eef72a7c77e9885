/*
 * Chooses the number each line of a column shows, then finds where the numbers stand and draws
 * them with their rules. startSection and didCrossPage only change settings or raise flags;
 * processColumn acts on them, so they must be called before the first column they concern. Channel
 * numbers and the phase counter carry over from one processColumn call to the next, which makes
 * the order of columns matter. Placing and drawing keep no state of their own and need the same
 * attributes, box and place, or numbers and rules end up on different sides.
 */
#include "strikes/TQLineNumbers.h"

#include "strikes/TQStrokeDrawing.h"

#include "model/styles/TQLineNumberingAttributes.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <algorithm>

namespace kavrit {

namespace {

// Attributes may be absent: these helpers turn a null into a plain value, so the code below needs
// no null checks of its own.
template <class Enum>
std::int32_t valueOf(const Enum* e, std::int32_t fallback = 0) {
    return e ? e->value() : fallback;
}

bool boolOf(const TQBool* b) { return b && b->boolValue(); }

double floatOf(const Ref<const TQFloat>& f) { return f ? f->number() : 0; }

std::int64_t intOf(const Ref<const Number>& n, std::int64_t fallback) { return n ? n->intValue() : fallback; }

}  // namespace

// ---- numbering

void TQLineNumberingState::startSection(const TQLineNumberingAttributes* attributes, std::int64_t startAt) {
    // Only noted here: the restart waits for processColumn, which clears the flag only under the
    // matching restart mode.
    didCrossSection_ = true;
    startAt_ = startAt;
    if (!attributes) {
        numberParagraphs_ = ignoreEmptyLines_ = alwaysDisplayFirst_ = alwaysDisplayLast_ = onlyCountNumbered_ = false;
        resetCountOnPage_ = resetCountOnSection_ = false;
        displayEvery_ = 1;
        // A zero increment keeps the number of channel 0 still while the lines of such a section
        // pass through processColumn.
        increment_ = 0;
        currChannel_ = 0;
        return;
    }
    numberParagraphs_ = valueOf(attributes->numberWhat()) == 1;
    ignoreEmptyLines_ = boolOf(attributes->ignoreEmptyLines());
    alwaysDisplayFirst_ = boolOf(attributes->alwaysDisplayFirst());
    alwaysDisplayLast_ = boolOf(attributes->alwaysDisplayLast());
    onlyCountNumbered_ = boolOf(attributes->onlyCountNumbered());
    // A missing mode reads as 2, which sets neither reset flag, so the numbers run on across pages
    // and sections.
    const std::int32_t mode = valueOf(attributes->restartMode(), 2);
    resetCountOnPage_ = mode == 0;
    resetCountOnSection_ = mode == 1;
    displayEvery_ = intOf(attributes->displayEvery(), 1);
    increment_ = intOf(attributes->increment(), 1);
    const std::int32_t channel = valueOf(attributes->numberingChannel());
    // currChannel_ indexes channels_ without a further check, so it must be brought into range
    // here.
    currChannel_ = channel >= 0 && channel < std::int32_t(kChannelCount) ? channel : 0;
}

void TQLineNumberingState::resetCurrentChannel() {
    Channel& c = channels_[std::size_t(currChannel_)];
    c.fNumber = std::uint64_t(startAt_);
    c.fDidInitialize = true;
    // One phase counter serves all channels, so a restart also begins a new display-every
    // interval, while a mere change of channel carries the phase on.
    phaseCounter_ = 0;
}

bool TQLineNumberingState::counts(const TQNumberedLine& line) const {
    const TQNumberedLineInfo info = line.numberedLineInfo();
    if (numberParagraphs_ && !info.firstOfParagraph) return false;
    // Length 0 is empty anywhere. Length 1 is empty only at the end of a paragraph, where the one
    // character is taken for the paragraph break; inside a paragraph such a line still counts.
    if (ignoreEmptyLines_ && info.logicalLength < 2 && (info.lastOfParagraph || info.logicalLength == 0)) return false;
    return true;
}

bool TQLineNumberingState::processColumn(std::span<TQNumberedLine* const> lines) {
    if (didCrossPages_ && resetCountOnPage_) {
        resetCurrentChannel();
        didCrossPages_ = false;
    }
    if (didCrossSection_ && resetCountOnSection_) {
        resetCurrentChannel();
        didCrossSection_ = false;
    }
    Channel& channel = channels_[std::size_t(currChannel_)];
    // A channel used for the first time takes the section's start number, even when the restart
    // mode lets numbers run on.
    if (!channel.fDidInitialize) resetCurrentChannel();

    // The whole column is judged before any number is given, because the last counted line has to
    // be known when the loop below reaches it. Null entries count as false and are skipped.
    std::vector<bool> counted(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) counted[i] = lines[i] && counts(*lines[i]);
    // One past the end stands for "none", an index the numbering loop never reaches.
    std::size_t lastCounted = lines.size();
    if (alwaysDisplayLast_)
        for (std::size_t i = lines.size(); i-- > 0;)
            if (counted[i]) {
                lastCounted = i;
                break;
            }

    // A divisor below 1 would divide by zero or never show a number.
    const std::int64_t every = std::max<std::int64_t>(displayEvery_, 1);
    bool changed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        if (!counted[i]) {
            // Set explicitly, so that a number from an earlier pass disappears. The |= makes the
            // call even when changed is already true.
            changed |= lines[i]->setLineNumber(kTQNoLineNumber);
            continue;
        }
        bool show = false;
        // With every = 5 and the phase at 0, four lines bring the phase to 4 and the fifth gives 5
        // % 5 == 0. The phase becomes -1 here and 0 after the increment below, so the tenth line
        // is next.
        if ((phaseCounter_ + 1) % every == 0) {
            show = true;
            phaseCounter_ = -1;
        } else if (i == lastCounted || (i == 0 && alwaysDisplayFirst_)) {
            // A forced number leaves the phase alone: with every = 5 the first line shows 1 and
            // the fifth still shows 5. Only index 0 is forced as the first line; if it does not
            // count, no later line takes its place.
            show = true;
        }
        changed |= lines[i]->setLineNumber(show ? channel.fNumber : kTQNoLineNumber);
        // Starting at 1 with every = 5 and increment 1, the fifth and tenth lines show 5 and 10,
        // or 1 and 2 when only numbered lines count. Unsigned addition wraps, so a negative
        // increment counts down.
        if (show || !onlyCountNumbered_) channel.fNumber += std::uint64_t(increment_);
        ++phaseCounter_;
    }
    return changed;
}

// ---- placing and drawing

TQLineNumberRenderings TQPlaceLineNumbers(TQLineNumberRenderings renderings,
                                          const TQLineNumberingAttributes& attributes, const Rect& box,
                                          TQLineNumberColumnPlace place) {
    if (renderings.empty()) return renderings;
    double wmax = 0;
    for (const Ref<TQLineNumberRenderingBase>& r : renderings) wmax = std::max(wmax, r->size().width);

    const std::int32_t position = valueOf(attributes.numberingPosition());
    if (position == 2) {
        TQLineNumberRenderings doubled;
        doubled.reserve(renderings.size() * 2);
        for (const Ref<TQLineNumberRenderingBase>& r : renderings) {
            doubled.push_back(r);
            // The copy must directly follow its original: the side flips after each rendering
            // below, which puts the original before the text and the copy after it.
            doubled.push_back(r->copyRendering());
        }
        renderings = std::move(doubled);
    }

    bool before = false;  // the side of the rendering at hand: true before the text, false after
    bool alternates = false;
    switch (position) {
    case 0: before = true; break;
    case 1: before = false; break;
    case 2:
        before = true;
        alternates = true;
        break;
    case 3: before = place.isEvenColumn; break;
    case 4: before = !place.isLastColumn; break;
    default: before = false; break;
    }

    const double d = floatOf(attributes.numberingDistanceFromLine());
    const double left = box.origin.x - d;
    const double rightStart = box.origin.x + box.size.width + d;
    const double rightEnd = rightStart + wmax;
    const std::int32_t alignment = valueOf(attributes.numberingAlignment());
    for (const Ref<TQLineNumberRenderingBase>& r : renderings) {
        const double w = r->size().width;
        // Before means left in left-to-right columns and right in right-to-left ones, so equal
        // flags mean the right side.
        const bool right = before == place.rightToLeft;
        switch (alignment) {
        case 2: r->setHorizontalPosition(right ? rightStart : left - w); break;
        // Centres the number in the band of the widest one. With the box from 100 to 400, distance
        // 10, wmax 20 and w 10, x is 415 in the right band 410 to 430, or 75 in the left band 70
        // to 90.
        case 1: r->setHorizontalPosition(right ? rightStart + (wmax - w) / 2 : left - (wmax + w) / 2); break;
        case 0: r->setHorizontalPosition(right ? rightEnd - w : left - w); break;
        default: break;
        }
        if (alternates) before = !before;
    }
    return renderings;
}

void TQDrawLineNumbers(TQGraphicsContext* context, const TQLineNumberRenderings& renderings,
                       const TQLineNumberingAttributes& attributes, const Rect& box, TQLineNumberColumnPlace place) {
    if (!context) return;
    for (const Ref<TQLineNumberRenderingBase>& r : renderings) r->drawInContext(context);
    const TQStrokeType* type = attributes.seperatorLineType();
    // Without a stroke type the numbers stand alone, with no rule.
    if (!type) return;

    const std::int32_t position = valueOf(attributes.numberingPosition());
    // Follows the position cases of TQPlaceLineNumbers; a change to one must be made in the other.
    // Position 2 sets both flags and draws two rules.
    const bool before = position == 0 || position == 2 || (position == 3 && place.isEvenColumn) ||
                        (position == 4 && !place.isLastColumn);
    const bool after = position == 1 || position == 2 || (position == 3 && !place.isEvenColumn) ||
                       (position == 4 && place.isLastColumn);
    // The rules have a distance of their own, independent of that of the numbers.
    const double distance = floatOf(attributes.seperatorDistanceFromLine());
    const double leftX = box.origin.x - distance;
    const double rightX = box.origin.x + box.size.width + distance;
    const Ref<const TQColorValue>& colour = attributes.seperatorColor();
    const TQRGBAColor rgba = colour ? colour->rgba() : TQRGBAColor{0, 0, 0, 1};
    const TQRGBColor rgb{rgba.Red, rgba.Green, rgba.Blue};
    const double weight = floatOf(attributes.seperatorWeight());
    auto rule = [&](double x) {
        TQDrawStroke(context, type->value(), rgb, {}, weight, {x, box.origin.y}, {x, box.origin.y + box.size.height});
    };
    // Mirrored for right-to-left columns, as the numbers are.
    if (before) rule(place.rightToLeft ? rightX : leftX);
    if (after) rule(place.rightToLeft ? leftX : rightX);
}

}  // namespace kavrit
