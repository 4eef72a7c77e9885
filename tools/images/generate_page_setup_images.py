#!/usr/bin/env python3
"""Draws the page picture's pictures into app/pagesetup/resources/images with the drawing helpers
of generate_interface_images.py: the image well of a page without a background image (normal, under
the pointer, pressed, drop target), the colour well and the close and inspector buttons of a
background image; the header and footer areas' close button; the track-changes strip's pause and pane buttons and the sort dialog's order
buttons. Run it after changing a picture and check in what it writes."""
import os
import sys

sys.dont_write_bytecode = True
import generate_interface_images as g  # noqa: E402

g.OUT = os.path.join(os.path.dirname(__file__), "..", "..", "app", "pagesetup", "resources", "images")
TRANSPARENT = (0, 0, 0, 0)
WELL_W, WELL_H = 120, 90
# The lowest 29 points carry the well's text in white.
TEXT_BAND = 29


def rounded(x0, y0, x1, y1, r):
    def inside(u, v):
        cx = min(max(u, x0 + r), x1 - r)
        cy = min(max(v, y0 + r), y1 - r)
        return x0 <= u <= x1 and y0 <= v <= y1 and (u - cx) ** 2 + (v - cy) ** 2 <= r * r
    return inside


def image_well():
    outer = rounded(1, 1, WELL_W - 1, WELL_H - 1, 8)
    inner = rounded(2.5, 2.5, WELL_W - 2.5, WELL_H - 2.5, 6.5)
    frame_x0, frame_y0, frame_x1, frame_y1 = 40, 14, 80, 44
    frame = g.outline(frame_x0, frame_y0, frame_x1, frame_y1, 2)
    hill = g.triangle([(44, 40), (56, 24), (68, 40)])
    hill2 = g.triangle([(58, 40), (66, 30), (76, 40)])
    sun = g.disc(71, 21, 3.5)
    picture = g.any_of(frame, hill, hill2, sun)
    band = lambda u, v: v >= WELL_H - TEXT_BAND and inner(u, v)
    looks = {
        "": ((150, 150, 150), None),
        "_mo": ((110, 110, 110), (110, 110, 110)),
        "_h": ((70, 70, 70), (70, 70, 70)),
        "_di": ((40, 90, 200), (40, 90, 200)),
    }
    for suffix, (ink, fill) in looks.items():
        def pixel(u, v, s, ink=ink, fill=fill):
            if outer(u, v) and not inner(u, v):
                # A dashed edge: 4 points on, 3 off along the sides.
                if int((u + v) / 3.5) % 2 == 0:
                    return ink + (255,)
                return TRANSPARENT
            if fill and band(u, v):
                return fill + (230,)
            if picture(u, v):
                return ink + (255,)
            return TRANSPARENT
        g.both_scales("page_widget_image_well" + suffix, WELL_W, WELL_H, pixel)


def color_well():
    edge = rounded(0.5, 0.5, 17.5, 17.5, 3)
    face = rounded(2, 2, 16, 16, 2)
    quarters = [(220, 60, 60), (240, 200, 50), (60, 160, 90), (60, 110, 210)]
    for suffix, frame in (("_n", (90, 90, 90)), ("_h", (30, 30, 30))):
        def pixel(u, v, s, frame=frame):
            if face(u, v):
                colour = quarters[(1 if u >= 9 else 0) + (2 if v >= 9 else 0)]
                if suffix == "_h":
                    colour = tuple(c * 3 // 4 for c in colour)
                return colour + (255,)
            if edge(u, v):
                return frame + (255,)
            return TRANSPARENT
        g.both_scales("page_widget_color_well" + suffix, 18, 18, pixel)


def element_buttons():
    circle = g.disc(9, 9, 8.5)
    cross = g.near_segments([((5.5, 5.5), (12.5, 12.5)), ((12.5, 5.5), (5.5, 12.5))], 1.1)
    info = g.any_of(g.disc(9, 5, 1.4), g.bars([(8, 10, 7.5, 14)]))
    for name, glyph in (("element_close_button", cross), ("element_inspector_button", info)):
        for suffix, ground in (("_n", (90, 90, 90)), ("_mo", (55, 55, 55)), ("_h", (20, 20, 20))):
            def pixel(u, v, s, glyph=glyph, ground=ground):
                if glyph(u, v):
                    return (255, 255, 255, 255)
                if circle(u, v):
                    return ground + (235,)
                return TRANSPARENT
            g.both_scales(name + suffix, 18, 18, pixel)


def hooter_close_button():
    """The 11-point close button of the page picture's header and footer areas: a white cross on a
    disc, normal, under the pointer and pressed."""
    circle = g.disc(5.5, 5.5, 5.3)
    cross = g.near_segments([((3.3, 3.3), (7.7, 7.7)), ((7.7, 3.3), (3.3, 7.7))], 0.8)
    for suffix, ground in (("_n", (101, 97, 148)), ("_mo", (75, 70, 125)), ("_h", (45, 40, 90))):
        def pixel(u, v, s, ground=ground):
            if cross(u, v) and circle(u, v):
                return (255, 255, 255, 255)
            if circle(u, v):
                return ground + (255,)
            return TRANSPARENT
        g.both_scales("annotation_bubble_reject" + suffix, 11, 11, pixel)


def track_changes_buttons():
    """The track-changes strip's pause button (tracking: two bars; paused: the bars in orange) and
    its annotations pane button (open: an empty pane beside the page; close: the pane filled), each
    normal (N) and pressed (H)."""
    bars = g.bars([(6, 9, 3, 13), (11, 14, 3, 13)])
    page = g.outline(1.5, 1.5, 18.5, 14.5, 1.2)
    divider = g.bars([(12, 13, 2, 14)])
    pane = g.bars([(13, 18, 2.5, 13.5)])
    shapes = {
        "TC_pause_button": ((g.any_of(bars), None),),
        "TC_paused_button": ((None, bars),),
        "TC_showhidpane_Open": ((g.any_of(page, divider), None),),
        "TC_showhidpane_Close": ((g.any_of(page, divider), pane),),
    }
    for name, ((plain, accent),) in shapes.items():
        for suffix, ink, orange in (("N", (80, 80, 80), (230, 130, 30)), ("H", (30, 30, 30), (180, 90, 10))):
            def pixel(u, v, s, plain=plain, accent=accent, ink=ink, orange=orange):
                if accent and accent(u, v):
                    return (orange if name == "TC_paused_button" else ink) + (255,)
                if plain and plain(u, v):
                    return ink + (255,)
                return TRANSPARENT
            g.both_scales(name + suffix, 20, 16, pixel)


def sort_order_buttons():
    """The sort dialog's order buttons: bars growing (ascending) or shrinking (descending) with an
    arrow, grey when not chosen (N), blue when chosen (H)."""
    rising = g.bars([(2, 5, 11, 14), (6, 9, 8, 14), (10, 13, 5, 14), (14, 17, 2, 14)])
    falling = g.bars([(2, 5, 2, 14), (6, 9, 5, 14), (10, 13, 8, 14), (14, 17, 11, 14)])
    for name, shape in (("sort_order_ascending", rising), ("sort_order_descending", falling)):
        for suffix, ink in (("N", (110, 110, 110)), ("H", (40, 100, 210))):
            g.both_scales(name + suffix, 19, 16, g.ink(shape, ink))


def main():
    os.makedirs(g.OUT, exist_ok=True)
    image_well()
    color_well()
    element_buttons()
    hooter_close_button()
    track_changes_buttons()
    sort_order_buttons()


if __name__ == "__main__":
    main()
