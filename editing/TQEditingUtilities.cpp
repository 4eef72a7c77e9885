/*
 * Shifts rectangles just far enough to touch a bounding area, and measures text boxes by laying
 * out their text. The text box functions share one margin that counts on both sides: it comes off
 * the width before layout and is added to the results afterwards.
 */
#include "editing/TQEditingUtilities.h"

#include "layout/TQLineStrike.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "strikes/TQContainerStrike.h"

#include "model/content/TQTextBox.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

Rect TQMoveRectInsideRect(Rect r, Rect b, double d) {
    // An axis moves only when r lies wholly beyond the inset edge. With b from 0 to 100 and d 10,
    // an r 30 wide starting at 120 moves to 90, so 10 of it lies inside b.
    const Rect c{{b.minX() + d, b.minY() + d}, {b.width() - 2 * d, b.height() - 2 * d}};
    if (r.minX() > c.maxX())
        r.origin.x -= r.minX() - c.maxX();
    else if (c.minX() > r.maxX())
        r.origin.x += c.minX() - r.maxX();
    if (r.minY() > c.maxY())
        r.origin.y -= r.minY() - c.maxY();
    else if (c.minY() > r.maxY())
        r.origin.y += c.minY() - r.maxY();
    return r;
}

double TQTextBoxInnerMargin(const TQTextBox& box) {
    const bool framed = box.frameStrokeType() && box.frameStrokeType()->value() != 0;
    return box.padding() + (framed ? box.frameLineWidth() / 2 : 0);
}

Size TQTextBoxFittingSizeForWidth(const TQTextBox& box, double width, Size limit) {
    const double m = TQTextBoxInnerMargin(box);
    const Ref<const AttributedString> text = box.text();
    if (!text) return {width, 2 * m};
    if (width == 0) {
        // The alignment is set on a copy, so the box's own text keeps its paragraphs as they are.
        auto startAligned = makeRef<AttributedString>(*text);
        startAligned->addAttributeValueRange(xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(0)),
                                             {0, startAligned->length()});
        const TQSingleFrameLayoutResult natural =
            TQSingleFrameLayoutEngine::layoutText(startAligned, kTQSingleFrameUnlimitedWidth, {});
        double widest = 0;
        if (natural.strike)
            for (const Ref<TQStrike>& strike : natural.strike->strikes())
                if (auto* line = dynamic_cast<TQLineStrike*>(strike.get())) {
                    line->removeSlop();
                    widest = std::max(widest, line->advance().width);
                }
        // The cast to float drops a tiny double excess before rounding up: 100.00000001 gives 100,
        // not 101.
        width = std::min(double(std::ceil(float(widest))) + 2 * m, limit.width);
    }
    // The margins can use up the width: 10 with a margin of 6 would leave -2, so the layout gets
    // 1.
    const double laidOut = TQSingleFrameLayoutEngine::layoutText(text, std::max(width - 2 * m, 1.0), {}).frameHeight;
    double height = double(std::ceil(float(laidOut))) + 2 * m;
    if (limit.height > 0) height = std::min(height, limit.height);
    return {width, height};
}

}  // namespace kavrit
