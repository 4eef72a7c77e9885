/*
 * Draws the symbols as small filled rectangles in whatever fill colour the context has. All but
 * the space and the soft hyphen are fixed templates, which fillTemplate moves to the pen position
 * and fills in one call. Templates keep their size in points at any text size; the size argument
 * only raises the space and tab symbols and scales the soft hyphen. A null context draws nothing.
 */
#include "shaping/TQHiddenCharacterSymbols.h"

#include <array>
#include <initializer_list>

namespace kavrit {

namespace {

using Template = std::initializer_list<Rect>;

// Each entry is {{x, y}, {width, height}} from the template's lower left corner. The right-to-left
// arrow mirrors this one across its width of 6: x becomes 6 - x - width, so {3, 1} of width 2
// moves to x = 1.
const Template kTabLTR = {{{3, 0}, {1, 1}}, {{3, 1}, {2, 1}}, {{0, 2}, {6, 1}}, {{3, 3}, {2, 1}}, {{3, 4}, {1, 1}}};
const Template kTabRTL = {{{2, 0}, {1, 1}}, {{1, 1}, {2, 1}}, {{0, 2}, {6, 1}}, {{1, 3}, {2, 1}}, {{2, 4}, {1, 1}}};
const Template kReturn = {{{0, 4}, {1, 2}}, {{1, 3}, {1, 4}}, {{2, 0}, {1, 7}}, {{3, 6}, {1, 1}}, {{4, 0}, {1, 7}}};
const Template kLineBreak = {{{2, 0}, {1, 7}}, {{0, 2}, {5, 1}}, {{1, 1}, {3, 1}}};
const Template kPageBreak = {{{0, 0}, {1, 8}}, {{6, 0}, {1, 8}}, {{1, 7}, {5, 1}}, {{2, 0}, {3, 1}}, {{3, -1}, {1, 7}}};
const Template kPageStyleBreak = {{{0, 0}, {8, 1}}, {{0, 2}, {8, 1}}, {{0, 10}, {6, 1}},
                                  {{0, 3}, {1, 7}}, {{7, 3}, {1, 6}}, {{5, 8}, {2, 2}}};
const Template kSectionBreak = {{{0, 2}, {8, 1}},  {{0, 4}, {6, 1}},  {{0, 5}, {1, 6}},
                                {{1, 10}, {3, 1}}, {{5, 5}, {1, 4}},  {{3, 8}, {2, 2}},
                                {{5, 10}, {2, 2}}, {{2, 12}, {4, 1}}, {{7, 6}, {1, 5}}};
const Template kColumnBreak = {{{0, 2}, {3, 1}}, {{0, 4}, {3, 1}}, {{0, 6}, {3, 1}}, {{0, 8}, {3, 1}}, {{4, 0}, {3, 1}},
                               {{4, 2}, {3, 1}}, {{4, 4}, {3, 1}}, {{4, 6}, {3, 1}}, {{4, 8}, {3, 1}}};

void fillTemplate(TQGraphicsContext* context, const Template& rects, double x, double y) {
    if (!context) return;
    // Nine is the count of the longest templates, the section and column breaks; a longer one
    // needs a larger array, since the loop does not check.
    std::array<Rect, 9> moved;
    std::size_t n = 0;
    for (const Rect& r : rects) moved[n++] = Rect{{r.origin.x + x, r.origin.y + y}, r.size};
    context->fillRects(moved.data(), n);
}

}  // namespace

void drawHiddenSpace(TQGraphicsContext* context, bool rtl, double x, double y, double advance, double size) {
    if (!context) return;
    double left;
    if (advance > 0)
        left = x + advance / 2 - 0.5;
    else
        left = rtl ? x : x + 1;
    context->fillRect(Rect{{left, y + size / 3 - 1}, {1, 1}});
}

void drawHiddenTab(TQGraphicsContext* context, bool rtl, double x, double y, double advance, double size) {
    if (rtl)
        fillTemplate(context, kTabRTL, x + advance - 6, y + size / 4 - 2);
    else
        fillTemplate(context, kTabLTR, x, y + size / 4 - 2);
}

void drawHiddenReturn(TQGraphicsContext* context, bool rtl, double x, double y) {
    // With no advance to place it in, the 5-wide sign stands wholly to one side of the pen, 1
    // point away: x - 6 to x - 1, or x + 1 to x + 6.
    fillTemplate(context, kReturn, rtl ? x - 6 : x + 1, y - 1);
}

void drawHiddenLineBreak(TQGraphicsContext* context, bool rtl, double x, double y, double advance) {
    fillTemplate(context, kLineBreak, rtl ? x + advance - 5 : x, y - 1);
}

void drawHiddenPageBreak(TQGraphicsContext* context, bool rtl, double x, double y, double advance) {
    fillTemplate(context, kPageBreak, rtl ? x + advance - 8 : x + 1, y - 1);
}

void drawHiddenPageStyleBreak(TQGraphicsContext* context, bool rtl, double x, double y, double advance) {
    fillTemplate(context, kPageStyleBreak, rtl ? x + advance - 8 : x + 1, y - 3);
}

void drawHiddenSectionBreak(TQGraphicsContext* context, bool rtl, double x, double y, double advance) {
    // The template's lowest row is 2 and its top is 13, so y - 3 spans y - 1 to y + 10.
    fillTemplate(context, kSectionBreak, rtl ? x + advance - 9 : x + 1, y - 3);
}

void drawHiddenColumnBreak(TQGraphicsContext* context, bool rtl, double x, double y, double advance) {
    fillTemplate(context, kColumnBreak, rtl ? x + advance - 8 : x + 1, y);
}

void drawHiddenSoftHyphen(TQGraphicsContext* context, bool, double x, double y, double, double size) {
    // A bar just left of the pen; at size 12 it runs from y - 1.5 to y + 7.5.
    if (context) context->fillRect(Rect{{x - 1, y - size / 8}, {1, size * 0.75}});
}

}  // namespace kavrit
