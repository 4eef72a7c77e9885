#!/usr/bin/env python3
"""Draws the pictures of the list view, the table cells, the text fields, the image wells and the
ruler's tab cursor into app/services/resources/images, with the drawing helpers of
generate_interface_images.py. Run it after changing a picture and check in what it writes."""
import sys

sys.dont_write_bytecode = True
import generate_interface_images as g  # noqa: E402

TRANSPARENT = (0, 0, 0, 0)


def shape(test, colour):
    return lambda u, v, s: colour + (255,) if test(u, v) else TRANSPARENT


def list_marks():
    check = g.near_segments([((1, 4.5), (3.2, 7)), ((3.2, 7), (7.5, 1))], 0.8)
    minus = g.bars([(1, 7, 3.5, 5)])
    for name, test in (("table_view_checkmark", check), ("table_view_minus", minus)):
        g.both_scales(name, 8, 8, shape(test, (40, 40, 40)))
        g.both_scales(name + "_inv", 8, 8, shape(test, (255, 255, 255)))


def cell_and_fields():
    chevron = g.near_segments([((1, 4), (4.5, 1)), ((4.5, 1), (8, 4))], 0.7)
    g.both_scales("table_view_item_collapse_button", 9, 5, shape(chevron, (90, 90, 90)))
    plus = g.bars([(5, 7, 1, 11), (1, 11, 5, 7)])
    g.both_scales("insert_format_element_to_field", 12, 12, shape(plus, (80, 80, 80)))
    letter = g.bars([(2, 10, 2, 4), (5, 7, 2, 12)])
    slash = g.near_segments([((1, 13), (13, 1))], 0.8)
    g.both_scales("text_field_remove_formatting", 14, 14,
                  lambda u, v, s: (190, 40, 40, 255) if slash(u, v) else (70, 70, 70, 255) if letter(u, v)
                  else TRANSPARENT)


def image_well():
    eye = lambda u, v: ((u - 7) / 6.5) ** 2 + ((v - 7) / 4) ** 2 <= 1 and not g.disc(7, 7, 1.5)(u, v)
    slash = g.near_segments([((2, 12), (12, 2))], 0.8)
    g.both_scales("image_view_show", 14, 14, shape(eye, (70, 70, 70)))
    g.both_scales("image_view_hide", 14, 14, shape(lambda u, v: eye(u, v) or slash(u, v), (70, 70, 70)))
    cross = g.near_segments([((4, 4), (10, 10)), ((4, 10), (10, 4))], 0.9)
    g.both_scales("image_view_delete", 14, 14,
                  lambda u, v, s: (255, 255, 255, 255) if cross(u, v) else (150, 40, 40, 255) if g.disc(7, 7, 6.5)(u, v)
                  else TRANSPARENT)
    frame = lambda u, v: (1 <= u < 15 and 1 <= v < 13) and not (2.5 <= u < 13.5 and 2.5 <= v < 11.5)
    hill = g.triangle([(3, 11), (7.5, 5), (12, 11)])
    g.both_scales("image_view_prompt", 16, 14, shape(lambda u, v: frame(u, v) or hill(u, v), (120, 120, 120)))


def tab_cursor():
    left = g.triangle([(0.5, 8), (4.5, 4.5), (4.5, 11.5)])
    right = g.triangle([(15.5, 8), (11.5, 4.5), (11.5, 11.5)])
    stem = g.bars([(4, 12, 7, 9), (7, 9, 1, 15)])
    g.both_scales("tab_cursor_move", 16, 16,
                  shape(lambda u, v: left(u, v) or right(u, v) or stem(u, v), (20, 20, 20)))


def main():
    list_marks()
    cell_and_fields()
    image_well()
    tab_cursor()


if __name__ == "__main__":
    main()
