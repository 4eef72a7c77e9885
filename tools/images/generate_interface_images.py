#!/usr/bin/env python3
"""Draws the interface pictures of app/services/resources/images: each NAME.png at one pixel a
point and NAME@2x.png at two. Run it after changing a picture and check in what it writes; the
output is the same on every run (no randomness but a seeded generator, no time stamps)."""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "app", "services", "resources", "images")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), 0-255, rows from the top."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def both_scales(name, width, height, coverage):
    """coverage(u, v, scale) -> (r, g, b, a) at point coordinates (u, v) of the pixel centre."""
    for scale, suffix in ((1, ""), (2, "@2x")):
        write_png(os.path.join(OUT, name + suffix + ".png"), width * scale, height * scale,
                  lambda x, y: coverage((x + 0.5) / scale, (y + 0.5) / scale, scale))


def triangle(points):
    def inside(u, v):
        (x1, y1), (x2, y2), (x3, y3) = points
        d1 = (u - x2) * (y1 - y2) - (x1 - x2) * (v - y2)
        d2 = (u - x3) * (y2 - y3) - (x2 - x3) * (v - y3)
        d3 = (u - x1) * (y3 - y1) - (x3 - x1) * (v - y1)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
    return inside


def arrows():
    up = triangle([(3.5, 0.5), (0.5, 4), (6.5, 4)])
    down = triangle([(0.5, 6), (6.5, 6), (3.5, 9.5)])
    both_scales("flat_popup_arrows", 7, 10,
                lambda u, v, s: (0, 0, 0, 255) if up(u, v) or down(u, v) else (0, 0, 0, 0))
    tri = triangle([(0.5, 0.5), (6.5, 0.5), (3.5, 4.5)])
    both_scales("toolbar_popup_triangle", 7, 5,
                lambda u, v, s: (40, 40, 40, 255) if tri(u, v) else (0, 0, 0, 0))


def disc(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda u, v: (r - width) ** 2 <= (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def bars(rows):
    """Horizontal bars (x0, x1, y0, y1) in points."""
    return lambda u, v: any(x0 <= u < x1 and y0 <= v < y1 for x0, x1, y0, y1 in rows)


def ink(shape, colour=(60, 60, 60)):
    return lambda u, v, s: colour + (255,) if shape(u, v) else (0, 0, 0, 0)


def window_chrome():
    """The document window's bars and side-pane header, the style well and the statistics palette."""
    up = triangle([(3.5, 0.5), (0.5, 4), (6.5, 4)])
    down = triangle([(0.5, 6), (6.5, 6), (3.5, 9.5)])
    both_scales("bottom_bar_popup_arrows", 7, 10, ink(lambda u, v: up(u, v) or down(u, v), (70, 70, 70)))
    lens = ring(6.5, 6.5, 5, 1.5)
    handle = lambda u, v: 9 <= u <= 14 and 9 <= v <= 14 and abs((u - v)) < 1.3
    both_scales("doc_bottom_zoom_n", 16, 16, ink(lambda u, v: lens(u, v) or handle(u, v)))
    both_scales("doc_bottom_zoom_h", 16, 16, ink(lambda u, v: lens(u, v) or handle(u, v), (20, 80, 200)))
    # The side pane's resize grip: two bars between outward arrows.
    grip = any_of(triangle([(0.5, 8), (4, 4.5), (4, 11.5)]), triangle([(15.5, 8), (12, 4.5), (12, 11.5)]),
                  bars([(6, 7.2, 3.5, 12.5), (8.8, 10, 3.5, 12.5)]))
    both_scales("doc_bottom_resize_n", 16, 16, ink(grip))
    both_scales("doc_bottom_resize_h", 16, 16, ink(grip, (20, 80, 200)))
    both_scales("aux_header_outline", 16, 16, ink(bars([(1, 15, 2, 4), (4, 15, 7, 9), (4, 15, 12, 14)])))
    both_scales("aux_header_story", 16, 16, ink(lambda u, v: disc(8, 5, 3.5)(u, v) or bars([(2, 14, 10, 15)])(u, v)))
    both_scales("aux_header_index", 16, 16, ink(bars([(2, 4, 2, 14), (6, 14, 2, 4), (6, 14, 7, 9), (6, 14, 12, 14)])))
    for side in (24, 32):
        unit = side / 8
        columns = [(unit * (1 + 2 * i), unit * (2 + 2 * i), unit * (6 - 1.5 * i), unit * 7) for i in range(3)]
        both_scales("palette_icon_statistics_%d" % side, side, side, ink(bars(columns)))
    # The style well: a rounded bezel 36 points high in three parts.
    height = 36
    def bezel(left):
        def shade(u, v, s):
            x = u if left else 5 - u
            inside = x >= 1 and 1 <= v <= height - 1
            edge = x < 2 or v < 2 or v > height - 2
            if not inside:
                return (0, 0, 0, 0)
            return (150, 150, 150, 255) if edge else (250, 250, 250, 255)
        return shade
    both_scales("style_well_frame_left", 5, height, bezel(True))
    both_scales("style_well_frame_right", 5, height, bezel(False))
    both_scales("style_well_frame_center", 1, height,
                lambda u, v, s: (150, 150, 150, 255) if v < 2 or v > height - 2 else (250, 250, 250, 255))


def near_segments(segments, half_width):
    """Inside when the point lies within half_width of one of the segments ((x1, y1), (x2, y2))."""
    def inside(u, v):
        for (x1, y1), (x2, y2) in segments:
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((u - x1) * dx + (v - y1) * dy) / (dx * dx + dy * dy)))
            if math.hypot(u - (x1 + t * dx), v - (y1 + t * dy)) <= half_width:
                return True
        return False
    return inside


def style_name_combo():
    down = triangle([(0.5, 0.5), (6.5, 0.5), (3.5, 4.5)])
    both_scales("style_name_combo_popup_arrow", 7, 5,
                lambda u, v, s: (60, 60, 60, 255) if down(u, v) else (0, 0, 0, 0))
    cross = near_segments([((1, 1), (8, 8)), ((1, 8), (8, 1))], 0.8)
    both_scales("style_name_combo_button_cancel", 9, 9,
                lambda u, v, s: (110, 110, 110, 255) if cross(u, v) else (0, 0, 0, 0))
    check = near_segments([((1, 5), (3.5, 7.8)), ((3.5, 7.8), (8.5, 1))], 0.85)
    both_scales("style_name_combo_button_ok", 10, 9,
                lambda u, v, s: (40, 110, 40, 255) if check(u, v) else (0, 0, 0, 0))


# The background patterns: a base colour, a second colour and a texture.
PATTERNS = [
    ("Pat_textured", (150, 152, 158), (128, 130, 137), "noise"),
    ("Pat_Kavrit_Tradition", (196, 196, 196), (184, 184, 184), "noise"),
    ("Pat_almost_white", (246, 246, 244), (236, 236, 234), "noise"),
    ("Pat_black_and_snow", (24, 24, 26), (232, 232, 236), "specks"),
    ("Pat_blue_fibers", (70, 96, 140), (96, 124, 170), "fibres"),
    ("Pat_texturedb", (132, 146, 168), (116, 130, 152), "noise"),
    ("Pat_cant_concentrate", (220, 200, 80), (60, 120, 200), "checks"),
    ("Pat_fibers", (64, 64, 66), (84, 84, 86), "fibres"),
    ("Pat_deep_blue", (16, 38, 92), (26, 52, 116), "noise"),
    ("Pat_cloth", (132, 132, 132), (112, 112, 112), "weave"),
    ("Pat_crumpled", (150, 150, 150), (170, 170, 170), "crumple"),
    ("Pat_light_fibers", (178, 178, 178), (196, 196, 196), "fibres"),
    ("Pat_marbleleaves", (210, 206, 196), (96, 132, 80), "marble"),
    ("Pat_notebook", (250, 250, 244), (150, 180, 220), "lines"),
    ("Pat_flies", (226, 222, 210), (40, 40, 40), "specks"),
    ("Pat_parchment", (232, 218, 182), (214, 196, 152), "crumple"),
    ("Pat_Kavrit_purple", (196, 182, 214), (182, 166, 202), "noise"),
    ("Pat_purplish_text", (120, 96, 140), (140, 116, 160), "weave"),
    ("Pat_set_in_stone", (120, 118, 112), (150, 146, 138), "marble"),
    ("Pat_Black", (8, 8, 8), (20, 20, 20), "noise"),
    ("Pat_quite_white", (252, 252, 252), (244, 244, 244), "noise"),
    ("Pat_white_text", (240, 240, 238), (226, 226, 222), "weave"),
    ("Pat_yellow_text", (232, 216, 140), (216, 198, 116), "weave"),
]
TILE = 32


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (255,)


def pattern(name, base, second, texture):
    rng = random.Random(name)
    field = [[rng.random() for _ in range(TILE * 2)] for _ in range(TILE * 2)]

    def sample(u, v):
        # Smooth, periodic noise over the tile.
        x, y = u * 2 % (TILE * 2), v * 2 % (TILE * 2)
        x0, y0 = int(x), int(y)
        fx, fy = x - x0, y - y0
        x1, y1 = (x0 + 1) % (TILE * 2), (y0 + 1) % (TILE * 2)
        top = field[y0][x0] * (1 - fx) + field[y0][x1] * fx
        bottom = field[y1][x0] * (1 - fx) + field[y1][x1] * fx
        return top * (1 - fy) + bottom * fy

    def shade(u, v, s):
        n = sample(u, v)
        if texture == "noise":
            return mix(base, second, n)
        if texture == "specks":
            return mix(base, second, 1.0 if n > 0.93 else 0.0)
        if texture == "fibres":
            return mix(base, second, 0.5 + 0.5 * math.sin(v * 1.7 + n * 4))
        if texture == "checks":
            return mix(base, second, float((int(u // 8) + int(v // 8)) % 2))
        if texture == "weave":
            return mix(base, second, 0.5 * (int(u // 2) % 2) + 0.5 * (int(v // 2) % 2) * n)
        if texture == "crumple":
            return mix(base, second, abs(n - 0.5) * 2)
        if texture == "marble":
            return mix(base, second, 0.5 + 0.5 * math.sin((u + v) * math.pi / 16 + n * 6))
        if texture == "lines":
            return mix(base, second, 1.0 if int(v) % 16 == 15 else 0.0)
        raise ValueError(texture)

    both_scales(name, TILE, TILE, shade)


def nine_part(base, corner, fill, edge):
    """A background in nine parts: corners corner x corner, edges one point long, a centre point."""
    def part(w, h, is_edge_u, is_edge_v):
        return lambda u, v, s: edge if (is_edge_u(u) or is_edge_v(v)) else fill
    never = lambda t: False
    sides = {
        "tl": (corner, corner, lambda u: u < 1, lambda v: v < 1),
        "tc": (1, corner, never, lambda v: v < 1),
        "tr": (corner, corner, lambda u: u > corner - 1, lambda v: v < 1),
        "ml": (corner, 1, lambda u: u < 1, never),
        "mc": (1, 1, never, never),
        "mr": (corner, 1, lambda u: u > corner - 1, never),
        "bl": (corner, corner, lambda u: u < 1, lambda v: v > corner - 1),
        "bc": (1, corner, never, lambda v: v > corner - 1),
        "br": (corner, corner, lambda u: u > corner - 1, lambda v: v > corner - 1),
    }
    for suffix, (w, h, eu, ev) in sides.items():
        both_scales("%s_%s" % (base, suffix), w, h, part(w, h, eu, ev))


def palettes():
    """The floating palettes: group and heap backgrounds, tabs, title tabs, close box, menu button."""
    nine_part("tqtpalette_base", 4, (225, 225, 225, 255), (150, 150, 150, 255))
    nine_part("tqtpalette_front_background", 3, (240, 240, 240, 255), (190, 190, 190, 255))
    for selected, fill in (("_selected", (250, 250, 250, 255)), ("_unselected", (205, 205, 205, 255))):
        for dragged in ("", "_dragged"):
            nine_part("tqtpalette_tab_background" + selected + dragged, 3, fill, (140, 140, 140, 255))
    for state, colour in (("n", (110, 110, 110)), ("mo", (60, 60, 60)), ("h", (20, 20, 20))):
        both_scales("tqtpalette_close_box_" + state, 7, 7, ink(disc(3.5, 3.5, 3), colour))
        both_scales("tqtpalette_menu_button_" + state, 12, 10,
                    ink(triangle([(1.5, 2.5), (10.5, 2.5), (6, 8.5)]), colour))
    both_scales("tqtpalette_heap_title_left_bulge", 7, 16,
                lambda u, v, s: (215, 215, 215, 255) if v >= 1 else (150, 150, 150, 255))
    both_scales("tqtpalette_heap_title_right_shadow", 4, 16, lambda u, v, s: (0, 0, 0, int(60 - 15 * u)))
    for layer, fill in (("front", (240, 240, 240, 255)), ("back", (200, 200, 200, 255))):
        for state in ("n", "h"):
            shade = fill if state == "n" else (170, 170, 170, 255)
            edge = (150, 150, 150, 255)
            both_scales("tqtpalette_heap_title_tab_%s_l_%s" % (layer, state), 4, 16,
                        lambda u, v, s, shade=shade, edge=edge: edge if u < 1 or v < 1 else shade)
            both_scales("tqtpalette_heap_title_tab_%s_c_%s" % (layer, state), 1, 16,
                        lambda u, v, s, shade=shade, edge=edge: edge if v < 1 else shade)
            for rightmost in ("", "_rightmost"):
                both_scales("tqtpalette_heap_title_tab_%s_r_%s%s" % (layer, state, rightmost), 4, 16,
                            lambda u, v, s, shade=shade, edge=edge: edge if u > 3 or v < 1 else shade)
    both_scales("tqtpalette_tab_lock_icon", 8, 10,
                ink(lambda u, v: bars([(1, 7, 4, 10)])(u, v) or ring(4, 4, 3, 1)(u, v) and v < 4.5))


def outline(x0, y0, x1, y1, width=1.5):
    """The edge of a rectangle, width points wide, inside it."""
    return lambda u, v: (x0 <= u <= x1 and y0 <= v <= y1 and
                         not (x0 + width < u < x1 - width and y0 + width < v < y1 - width))


def any_of(*shapes):
    return lambda u, v: any(shape(u, v) for shape in shapes)


def page_setup_pictures():
    """The page palette's spread-part tabs (a lone page with its head shaded for the first page, the
    right or left page of a spread shaded for odd or even pages, a stack for all pages) and the
    margins panel's orientation buttons, 24 points square; normal grey, highlighted blue."""
    for state, colour in (("n", (100, 100, 100)), ("h", (20, 90, 210))):
        single = outline(7, 3, 17, 21)
        left, right = outline(2, 5, 12, 19), outline(12, 5, 22, 19)
        tabs = {
            "first_page": any_of(single, bars([(7, 17, 3, 9)])),
            "odd_page": any_of(left, right, bars([(12, 22, 5, 19)])),
            "even_page": any_of(left, right, bars([(2, 12, 5, 19)])),
            "all_pages": any_of(outline(9, 2, 20, 17), outline(4, 7, 15, 22), bars([(4, 15, 7, 22)])),
        }
        for name, shape in tabs.items():
            both_scales("page_palette_%s_%s" % (name, state), 24, 24, ink(shape, colour))
        lines = lambda x0, x1, ys: bars([(x0, x1, y, y + 1) for y in ys])
        both_scales("page_style_editor_orientation_portrait_" + state, 24, 24,
                    ink(any_of(outline(6, 2, 18, 22), lines(8.5, 15.5, (6, 9, 12, 15))), colour))
        both_scales("page_style_editor_orientation_landscape_" + state, 24, 24,
                    ink(any_of(outline(2, 6, 22, 18), lines(5, 19, (9, 12, 15))), colour))


def document_toolbar():
    """The document toolbar's buttons and popups, 32 points square."""
    grey, blue = (70, 70, 70), (20, 90, 210)
    lines = lambda x0, x1, ys: bars([(x0, x1, y, y + 1.5) for y in ys])
    seg = lambda *points: near_segments(list(zip(points, points[1:])), 1.1)
    icons = {
        "full_screen": any_of(seg((5, 11), (5, 5), (11, 5)), seg((21, 5), (27, 5), (27, 11)),
                              seg((5, 21), (5, 27), (11, 27)), seg((21, 27), (27, 27), (27, 21))),
        "print": any_of(outline(9, 4, 23, 12), outline(4, 12, 28, 22), outline(9, 19, 23, 28)),
        "save": any_of(outline(5, 5, 27, 27), bars([(10, 22, 5, 12)]), outline(9, 17, 23, 27, 1)),
        "export": any_of(outline(5, 11, 21, 27), seg((14, 18), (26, 6)), seg((18, 6), (26, 6), (26, 14))),
        "search": any_of(ring(13, 13, 8, 2), seg((19, 19), (27, 27))),
        "sort": bars([(5, 27, 7, 9.5), (5, 21, 13, 15.5), (5, 15, 19, 21.5), (5, 10, 25, 27.5)]),
        "undo": any_of(seg((6, 14), (20, 14), (25, 18), (25, 24)), seg((11, 9), (6, 14), (11, 19))),
        "redo": any_of(seg((26, 14), (12, 14), (7, 18), (7, 24)), seg((21, 9), (26, 14), (21, 19))),
        "cut": any_of(ring(10, 23, 4, 1.5), ring(22, 23, 4, 1.5), seg((12, 20), (22, 5)), seg((20, 20), (10, 5))),
        "paste": any_of(outline(6, 6, 26, 28), bars([(11, 21, 3, 8)])),
        "copy": any_of(outline(5, 5, 19, 21), outline(13, 11, 27, 27)),
        "toggle_palettes": any_of(outline(4, 6, 14, 16), outline(18, 6, 28, 16), outline(4, 19, 28, 27)),
        "spell_check": any_of(lines(5, 20, (6, 11)), seg((8, 20), (14, 26), (26, 12))),
        "insert_image": any_of(outline(4, 6, 28, 26), triangle([(7, 23), (15, 12), (22, 23)]), disc(22, 12, 2.5)),
        "insert_text_box": any_of(outline(4, 5, 28, 27), lines(8, 24, (10, 15, 20))),
        "insert_hyperlink": any_of(ring(11, 16, 6, 1.8), ring(21, 16, 6, 1.8)),
        "insert_table": any_of(outline(4, 5, 28, 27), bars([(4, 28, 12, 13.5), (4, 28, 19, 20.5),
                                                           (12, 13.5, 5, 27), (19.5, 21, 5, 27)])),
        "insert_autotitle": any_of(seg((7, 6), (7, 26)), seg((19, 6), (19, 26)), seg((7, 16), (19, 16)),
                                   lines(23, 28, (24,))),
        "insert_note": any_of(lines(4, 22, (14, 19, 24)), seg((25, 5), (25, 12)), seg((23, 7), (25, 5))),
        "insert_bookmark": lambda u, v: 9 <= u <= 23 and 4 <= v <= 28 and not triangle([(9, 29), (16, 21), (23, 29)])(u, v),
        "insert_date": any_of(outline(4, 6, 28, 28), bars([(4, 28, 6, 11), (9, 12, 15, 18), (15, 18, 15, 18),
                                                          (21, 24, 15, 18), (9, 12, 21, 24), (15, 18, 21, 24)])),
        "insert_reference": any_of(lines(4, 14, (9, 15, 21)), seg((17, 16), (27, 16)), seg((22, 11), (27, 16), (22, 21))),
        "insert_break": any_of(bars([(5, 27, 5, 11), (5, 27, 21, 27)]),
                               bars([(x, x + 3, 15, 17) for x in (5, 11, 17, 23)])),
        "add_annotation": any_of(outline(4, 5, 28, 21), triangle([(9, 20), (16, 20), (9, 28)])),
        "show": any_of(lambda u, v: 0.7 <= ((u - 16) / 12) ** 2 + ((v - 16) / 7) ** 2 <= 1, disc(16, 16, 3.5)),
    }
    for name, shape in icons.items():
        both_scales("doc_toolbar_" + name, 32, 32, ink(shape, grey))
    pen = any_of(near_segments([((9, 23), (24, 8))], 2.2), lines(4, 28, (27,)))
    both_scales("doc_toolbar_track_changes_n", 32, 32, ink(pen, grey))
    both_scales("doc_toolbar_track_changes_h", 32, 32, ink(pen, blue))


def regex_insert():
    """The pictures of the find field's insert menu, 16 points square: a frame with the element's
    mark."""
    grey = (60, 60, 60)
    seg = lambda *points: near_segments(list(zip(points, points[1:])), 0.8)
    frame = outline(1, 1, 15, 15, 1)
    marks = {
        "or": seg((8, 3), (8, 13)),
        "any_character": disc(8, 8, 2.2),
        "digit": any_of(outline(5, 3, 11, 13, 1.3)),
        "whitespace": any_of(seg((4, 10), (4, 12), (12, 12), (12, 10))),
        "letter": any_of(seg((4, 13), (8, 3), (12, 13)), seg((6, 9), (10, 9))),
        "alphanumeric": any_of(seg((3, 13), (5.5, 4), (8, 13)), outline(9.5, 4, 13, 13, 1.1)),
        "character_range": any_of(seg((3, 8), (13, 8)), seg((10, 5), (13, 8), (10, 11))),
        "character_set": any_of(seg((6, 3), (4, 3), (4, 13), (6, 13)), seg((10, 3), (12, 3), (12, 13), (10, 13))),
        "word_boundary": any_of(seg((8, 3), (8, 13)), bars([(3, 6, 9, 12), (10, 13, 9, 12)])),
        "word_boundary_negated": any_of(seg((8, 3), (8, 13)), seg((3, 13), (13, 3))),
        "paragraph_boundery": any_of(disc(7, 6.5, 3), seg((9, 3.5), (9, 13)), seg((11.5, 3.5), (11.5, 13))),
        "paragraph_boundery_negated": any_of(disc(7, 6.5, 3), seg((9, 3.5), (9, 13)), seg((3, 13), (13, 3))),
        "start_end_left": any_of(seg((4, 3), (4, 13)), seg((12, 5), (7, 8), (12, 11))),
        "start_end_right": any_of(seg((12, 3), (12, 13)), seg((4, 5), (9, 8), (4, 11))),
        "auto_title": any_of(seg((4, 4), (4, 12)), seg((8, 4), (8, 12)), seg((4, 8), (8, 8)), seg((10, 12), (13, 12))),
        "citation": any_of(seg((5, 4), (4, 8), (5, 12)), seg((11, 4), (12, 8), (11, 12))),
        "bookmark": lambda u, v: 5 <= u <= 11 and 3 <= v <= 13 and not triangle([(5, 14), (8, 10), (11, 14)])(u, v),
        "reference": any_of(seg((3, 8), (12, 8)), seg((9, 5), (12, 8), (9, 11))),
        "hyperlink": any_of(ring(6, 8, 3, 1), ring(10, 8, 3, 1)),
        "backreference": any_of(seg((13, 8), (4, 8)), seg((7, 5), (4, 8), (7, 11))),
        "anything": any_of(disc(4.5, 8, 1.3), disc(8, 8, 1.3), disc(11.5, 8, 1.3)),
        "found": any_of(ring(7, 7, 3.5, 1.2), seg((9.5, 9.5), (13, 13))),
    }
    for name, mark in marks.items():
        both_scales("regex_insert_" + name, 16, 16, ink(any_of(frame, mark), grey))


def index_records():
    """The index record lists' pictures, 16 points square but the reference marks (12)."""
    grey = (60, 60, 60)
    seg = lambda *points: near_segments(list(zip(points, points[1:])), 0.8)
    card = any_of(outline(2, 2, 14, 14, 1.2), bars([(4.5, 11.5, 5, 6.2), (4.5, 11.5, 7.6, 8.8), (4.5, 9, 10.2, 11.4)]))
    both_scales("index_default_record_icon", 16, 16, ink(card, grey))
    both_scales("index_record_reference_direct", 12, 12,
                ink(any_of(seg((1.5, 6), (9.5, 6)), seg((6.5, 3), (9.5, 6), (6.5, 9))), grey))
    both_scales("index_record_reference_generic", 12, 12,
                ink(any_of(seg((2, 3.5), (10, 3.5)), seg((2, 6), (10, 6)), seg((2, 8.5), (7, 8.5))), grey))
    both_scales("index_reference_delete", 12, 12, ink(any_of(seg((3, 3), (9, 9)), seg((9, 3), (3, 9))), grey))
    both_scales("index_reference_edit", 12, 12, ink(any_of(seg((2.5, 9.5), (9, 3)), seg((2, 10), (4, 10))), grey))
    both_scales("index_record_add_reference", 12, 12, ink(any_of(seg((6, 2), (6, 10)), seg((2, 6), (10, 6))), grey))


def story_pictures():
    """The story pane's pictures: the default story point, character and location icons, the seven
    sortings, the details line's icons, the bottom bar's two toggles and the creation prompt's
    buttons."""
    point = any_of(disc(8, 5, 3.5), triangle([(4.5, 7), (11.5, 7), (8, 14.5)]))
    person = any_of(disc(8, 4.5, 3), lambda u, v: (u - 8) ** 2 / 36 + (v - 15) ** 2 / 25 <= 1 and v <= 15)
    place = any_of(triangle([(1.5, 8), (14.5, 8), (8, 2)]), bars([(3.5, 12.5, 8, 14.5)]))
    clock = any_of(ring(8, 8, 6.5, 1.5), bars([(7.5, 8.7, 3.5, 8.5), (7.5, 11.5, 7.5, 8.7)]))
    both_scales("story_default_story_point_icon", 16, 16, ink(point, (70, 100, 170)))
    both_scales("story_default_character_icon", 16, 16, ink(person, (70, 100, 170)))
    both_scales("story_default_location_icon", 16, 16, ink(place, (70, 100, 170)))
    small = lambda shape: lambda u, v: shape(u * 16 / 12, v * 16 / 12)
    both_scales("label_icon_character", 12, 12, ink(small(person), (110, 110, 120)))
    both_scales("label_icon_location", 12, 12, ink(small(place), (110, 110, 120)))
    both_scales("label_icon_time", 12, 12, ink(small(clock), (110, 110, 120)))
    sortings = {
        "alphabetically": any_of(bars([(2, 8, 2, 4), (2, 11, 7, 9), (2, 14, 12, 14)])),
        "first_appearance": any_of(bars([(2, 14, 2, 4)]), outline(2, 7, 14, 9, 0.8), outline(2, 12, 14, 14, 0.8)),
        "chronologically": clock,
        "importance": any_of(bars([(2, 5, 10, 14), (6.5, 9.5, 6, 14), (11, 14, 2, 14)])),
        "marker": any_of(disc(4.5, 8, 2.5), disc(11.5, 8, 2.5)),
        "character": person,
        "location": place,
    }
    for name, shape in sortings.items():
        both_scales("story_sorting_type_" + name, 16, 16, ink(shape))
    details = any_of(bars([(2, 14, 3, 5), (2, 10, 8, 9.5), (2, 10, 11.5, 13)]))
    summary = bars([(2, 14, 7, 9)])
    expanded = any_of(outline(1, 5, 15, 11, 1), bars([(4, 12, 7.5, 8.5)]))
    collapsed = bars([(5, 11, 6, 10)])
    for name, shape in (("details_showing", details), ("details_hidden", summary),
                        ("mode_expanded_inline", expanded), ("mode_collapsed_inline", collapsed)):
        both_scales("doc_bottom_story_points_%s_n" % name, 16, 16, ink(shape))
        both_scales("doc_bottom_story_points_%s_h" % name, 16, 16, ink(shape, (20, 80, 200)))
    tick = near_segments([((2.5, 6.5), (5, 9.5)), ((5, 9.5), (9.5, 3))], 1.1)
    cross = near_segments([((3, 3), (9, 9)), ((9, 3), (3, 9))], 1.1)
    both_scales("annotation_bubble_accept", 12, 12, ink(tick, (255, 255, 255)))
    both_scales("annotation_bubble_reject", 12, 12, ink(cross, (255, 255, 255)))


def autotitle_flows():
    """The setup sheet's flow rows, 12 points square: a structure flow is a numbered heading (a
    number block before a title bar), a tag flow a tag with its hole; _n on white, _h on the
    selection colour."""
    structure = any_of(bars([(1, 5, 2, 10)]), bars([(6.5, 11, 3, 5), (6.5, 11, 7, 9)]))
    tag_body = triangle([(1, 6), (4.5, 2), (4.5, 10)])
    tag = lambda u, v: ((tag_body(u, v) or 4.5 <= u <= 11 and 2 <= v <= 10)
                        and not disc(4.3, 6, 1.2)(u, v))
    for name, shape, normal in (("structure", structure, (60, 60, 60)), ("tag", tag, (26, 51, 204))):
        both_scales("autotitle_flow_%s_n" % name, 12, 12, ink(shape, normal))
        both_scales("autotitle_flow_%s_h" % name, 12, 12, ink(shape, (255, 255, 255)))


def auto_indent_levels():
    """The autotitle palette's level buttons, 16 points square: text lines at the far side and, at
    the near side, an arrow into the text (indent), out of it (outdent), a cross (clear) or an arrow
    down (continue, with a plus for a paragraph's own continuation indent); the _rtl ones are the
    _ltr ones mirrored."""
    lines = bars([(8, 15, 2, 3.5), (8, 15, 7.25, 8.75), (8, 15, 12.5, 14)])
    indent = any_of(near_segments([((1, 8), (5, 8))], 0.8), triangle([(4, 4.5), (7.5, 8), (4, 11.5)]))
    outdent = any_of(near_segments([((3.5, 8), (7, 8))], 0.8), triangle([(4, 4.5), (0.5, 8), (4, 11.5)]))
    clear = near_segments([((1.5, 5), (6, 10.5)), ((6, 5), (1.5, 10.5))], 0.8)
    down = any_of(near_segments([((3.5, 2), (3.5, 9))], 0.8), triangle([(0.5, 8.5), (6.5, 8.5), (3.5, 12.5)]))
    plus = near_segments([((11.5, 10.5), (11.5, 15)), ((9.25, 12.75), (13.75, 12.75))], 0.8)
    two_lines = bars([(8, 15, 2, 3.5), (8, 15, 7.25, 8.75)])
    pictures = {
        "auto_indent_indent": any_of(lines, indent),
        "auto_indent_outdent": any_of(lines, outdent),
        "auto_indent_reset": any_of(lines, clear),
        "auto_indent_stay_same_level": any_of(lines, down),
        "auto_indent_stay_same_level_plus": any_of(two_lines, down, plus),
    }
    for name, shape in pictures.items():
        both_scales(name + "_ltr", 16, 16, ink(shape))
        both_scales(name + "_rtl", 16, 16, ink(lambda u, v, shape=shape: shape(16 - u, v)))


def list_levels():
    """The list palette's level buttons, 16 points square: a bulleted list at the far side and, at
    the near side, an arrow into it (up a level), out of it (down a level) or to a bar at the edge
    (back to the first level); the _rtl ones are the _ltr ones mirrored."""
    bullets = bars([(8, 10, y, y + 2) for y in (2, 7, 12)])
    lines = bars([(11.5, 15.5, y + 0.5, y + 1.5) for y in (2, 7, 12)])
    up = any_of(bars([(0.5, 3.5, 7.25, 8.75)]), triangle([(3, 4.5), (6.5, 8), (3, 11.5)]))
    down = any_of(bars([(3.5, 6.5, 7.25, 8.75)]), triangle([(4, 4.5), (0.5, 8), (4, 11.5)]))
    reset = any_of(bars([(0.5, 2, 3.5, 12.5), (5, 6.5, 7.25, 8.75)]), triangle([(5.5, 4.5), (2.5, 8), (5.5, 11.5)]))
    for name, mark in (("up", up), ("down", down), ("reset", reset)):
        shape = any_of(bullets, lines, mark)
        both_scales("list_%s_ltr_N" % name, 16, 16, ink(shape))
        both_scales("list_%s_rtl_N" % name, 16, 16, ink(lambda u, v, shape=shape: shape(16 - u, v)))


def paragraph_direction():
    """The paragraph direction buttons, 16 points square: a paragraph mark with an arrow beneath
    pointing the way the text runs; _n grey, _h blue; the _rtl ones are the _ltr ones mirrored."""
    bowl = lambda u, v: (u - 6) ** 2 + (v - 4) ** 2 <= 3 ** 2 and u <= 7.5
    stems = bars([(7, 8.5, 1, 10), (10.5, 12, 1, 10), (6, 13, 1, 2.5)])
    arrow = any_of(bars([(1, 12, 12.25, 13.75)]), triangle([(11.5, 10), (15, 13), (11.5, 16)]))
    mark = any_of(bowl, stems, arrow)
    for state, colour in (("n", (60, 60, 60)), ("h", (20, 80, 200))):
        both_scales("button_direction_ltr_" + state, 16, 16, ink(mark, colour))
        both_scales("button_direction_rtl_" + state, 16, 16, ink(lambda u, v: mark(16 - u, v), colour))


def palette_icons():
    """The floating palettes' icons at 24 and 32 points, drawn on an eighth of the side as the
    statistics palette's columns are; and the style palettes' two surface tabs, 12 points."""
    for side in (24, 32):
        e = side / 8
        seg = lambda *points, w=0.42: near_segments([((x1 * e, y1 * e), (x2 * e, y2 * e))
                                                     for (x1, y1), (x2, y2) in zip(points, points[1:])], w * e)
        box = lambda x0, y0, x1, y1, w=0.42: outline(x0 * e, y0 * e, x1 * e, y1 * e, w * e)
        block = lambda *rows: bars([(x0 * e, x1 * e, y0 * e, y1 * e) for x0, x1, y0, y1 in rows])
        round_dot = lambda cx, cy, r: disc(cx * e, cy * e, r * e)
        page_corner = triangle([(5 * e, 1 * e), (6.5 * e, 2.5 * e), (5 * e, 2.5 * e)])
        icons = {
            # A capital letter.
            "character": any_of(seg((1.5, 7), (4, 1), (6.5, 7)), seg((2.6, 4.8), (5.4, 4.8))),
            # The paragraph mark.
            "paragraph": any_of(lambda u, v: (u / e - 3.2) ** 2 + (v / e - 2.6) ** 2 <= 1.7 ** 2 and u / e <= 3.8,
                                block((3.6, 4.3, 1, 7), (5.2, 5.9, 1, 7), (3.6, 6.6, 1, 1.6))),
            # Bullets before lines.
            "list": any_of(round_dot(1.6, 1.9, 0.55), round_dot(1.6, 4, 0.55), round_dot(1.6, 6.1, 0.55),
                           block((3, 7, 1.6, 2.2), (3, 7, 3.7, 4.3), (3, 7, 5.8, 6.4))),
            # A page set in two columns.
            "section": any_of(box(1, 1, 7, 7), block((2, 3.7, 2.2, 2.7), (2, 3.7, 3.7, 4.2), (2, 3.7, 5.2, 5.7),
                                                     (4.3, 6, 2.2, 2.7), (4.3, 6, 3.7, 4.2), (4.3, 6, 5.2, 5.7))),
            # A page with its corner turned.
            "page": any_of(lambda u, v: box(1.5, 1, 6.5, 7)(u, v) and not (u > 5 * e and v < 2.5 * e and
                                                                              u - 5 * e > v - 1 * e),
                           seg((5, 1.1), (6.4, 2.5), w=0.15), page_corner),
            # A grid of cells with a heading row.
            "table": any_of(box(1, 1.5, 7, 6.5), block((1, 7, 1.5, 2.8), (1, 7, 3.9, 4.2), (3.9, 4.2, 1.5, 6.5))),
            # A numbered heading over text.
            "autotitles": any_of(block((1, 2.6, 1, 3), (3.4, 7, 1.5, 2.5)), block((1, 7, 4.5, 5), (1, 5.5, 6, 6.5))),
            # An open book.
            "bibliography": any_of(seg((1, 2), (4, 2.8), (7, 2)), seg((1, 6.2), (4, 7), (7, 6.2)),
                                   seg((1, 2), (1, 6.2)), seg((7, 2), (7, 6.2)), seg((4, 2.8), (4, 7))),
            # A marker pen over the stroke it leaves.
            "markers": any_of(seg((3.2, 4.6), (6.2, 1.6), w=0.75), triangle([(1.4 * e, 5.6 * e), (2.1 * e, 3.6 * e), (3.4 * e, 4.9 * e)]),
                              block((1, 7, 6.2, 7.2))),
            # Text pointing to a target.
            "reference": any_of(block((1, 3.5, 2, 2.5), (1, 3.5, 3.75, 4.25), (1, 3.5, 5.5, 6)),
                                seg((4.3, 4), (6.8, 4)), seg((5.6, 2.8), (6.8, 4), (5.6, 5.2))),
        }
        for name, shape in icons.items():
            both_scales("palette_icon_%s_%d" % (name, side), side, side, ink(shape))
    pencil = any_of(near_segments([((3.5, 8.5), (9.5, 2.5))], 1.5), triangle([(1, 11), (1.7, 8.2), (3.8, 10.3)]))
    both_scales("palette_tab_icon_pencil", 12, 12, ink(pencil))
    bullets = any_of(disc(2, 2.5, 1), disc(2, 6, 1), disc(2, 9.5, 1))
    both_scales("palette_tab_icon_list", 12, 12,
                ink(any_of(bullets, bars([(4.5, 11, 2, 3), (4.5, 11, 5.5, 6.5), (4.5, 11, 9, 10)]))))


def reference_targets():
    """The cross-reference dialog's target rows, 16 points square: a virtual target is a dashed
    target ring, a bookmark the ribbon, an autotitle a numbered heading, an image a framed
    landscape."""
    target = lambda u, v: ring(8, 8, 6.5, 1.3)(u, v) and int(math.degrees(math.atan2(v - 8, u - 8)) + 360) % 45 < 30
    pictures = {
        "virtual": any_of(target, disc(8, 8, 2)),
        "bookmark": lambda u, v: 4 <= u <= 12 and 1.5 <= v <= 14.5 and not triangle([(4, 15.5), (8, 10.5), (12, 15.5)])(u, v),
        "autotitle": any_of(bars([(1.5, 5.5, 2.5, 8.5)]), bars([(7, 14.5, 3, 4.5), (7, 14.5, 6.5, 8)]),
                            bars([(1.5, 14.5, 11, 12.2), (1.5, 10, 13.8, 15)])),
        "image": any_of(outline(1, 2.5, 15, 13.5, 1.2), triangle([(3, 12), (7, 6), (11, 12)]), disc(11, 6.5, 1.6)),
    }
    for name, shape in pictures.items():
        both_scales("reference_browser_" + name, 16, 16, ink(shape))


def pane_buttons():
    """The side panes' add button, a plus, 16 points square, _n grey, _h blue; the comment mark of a
    story element's details, a speech bubble, 12 points."""
    plus = bars([(7.25, 8.75, 3, 13), (3, 13, 7.25, 8.75)])
    for state, colour in (("n", (60, 60, 60)), ("h", (20, 80, 200))):
        both_scales("doc_bottom_plus_" + state, 16, 16, ink(plus, colour))
    bubble = any_of(lambda u, v: ((u - 6) / 5) ** 2 + ((v - 5) / 3.8) ** 2 <= 1, triangle([(3, 7), (6, 8), (2, 11)]))
    both_scales("label_icon_comment", 12, 12, ink(bubble, (110, 110, 120)))


def main():
    os.makedirs(OUT, exist_ok=True)
    autotitle_flows()
    auto_indent_levels()
    list_levels()
    paragraph_direction()
    palette_icons()
    reference_targets()
    pane_buttons()
    index_records()
    story_pictures()
    regex_insert()
    arrows()
    window_chrome()
    style_name_combo()
    palettes()
    page_setup_pictures()
    document_toolbar()
    for entry in PATTERNS:
        pattern(*entry)


if __name__ == "__main__":
    main()
