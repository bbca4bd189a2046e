#!/usr/bin/env python3
"""Writes the pictures of the tube CAD screen (its top-bar, left-bar and right-bar buttons and
its bar skins) into art/buttons-no-theme/ucad/, and lists them in zelcnc.qrc between the tube
picture markers. Run from resources/:
python3 tools/make-tube-pictures.py

A button is a rounded cell with a caption or a small drawing: the plain state on grey
(#464646, edge #8a8a8a), the active state on teal (#1f4f5f, edge #00e0ff), as the CAD page's
file buttons. The top bar's cells are 64 x 40, the side bars' 40 x 40."""
import os
import re

ART = "art/buttons-no-theme/ucad"
PLAIN = ("#464646", "#8a8a8a", "#d8d8d8")
ACTIVE = ("#1f4f5f", "#00e0ff", "#ffffff")
written = []


def write(name, width, height, body):
    path = os.path.join(ART, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n' + body + "</svg>\n")
    written.append(name)


def cell(width, height, colours):
    fill, edge, _ = colours
    return (f'  <rect x="1" y="1" width="{width - 2}" height="{height - 2}" rx="5" ry="5" '
            f'fill="{fill}" stroke="{edge}" stroke-width="1"/>\n')


def caption(width, height, text, colours, size=12):
    return (f'  <text x="{width / 2}" y="{height / 2 + size / 3:.1f}" text-anchor="middle" '
            f'font-family="sans-serif" font-size="{size}" font-weight="bold" '
            f'fill="{colours[2]}">{text}</text>\n')


def drawing(d, colours, width=2.5):
    return (f'  <path d="{d}" fill="none" stroke="{colours[2]}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n')


def text_button(name, text, width=64, height=40, active=True, size=12):
    write(name, width, height, cell(width, height, PLAIN) + caption(width, height, text, PLAIN, size))
    if active:
        write(name + "-active", width, height,
              cell(width, height, ACTIVE) + caption(width, height, text, ACTIVE, size))


def drawn_button(name, d, active=True):
    write(name, 40, 40, cell(40, 40, PLAIN) + drawing(d, PLAIN))
    if active:
        write(name + "-active", 40, 40, cell(40, 40, ACTIVE) + drawing(d, ACTIVE))


# The top bar.
text_button("cad-step", "STEP", active=False)
text_button("cad-schedule", "SIZES")
text_button("cad-settings", "SETUP")
text_button("cad3d/properties", "TREE")
text_button("cad3d/cutchart", "CHART")
text_button("cad3d/cad3d-nesting", "NEST")
for view in ("iso", "xy", "xz", "yz"):
    text_button("cad3d/3dview-" + view, view.upper(), 40, 40, active=False, size=11)

# The left bar: a hole in the wall with a plus, with a minus, and the hole seen through an eye.
drawn_button("cad3d/cutout", "M8 12 L32 12 M8 28 L32 28 M20 16 A4 4 0 1 0 20.01 16 M30 6 L30 12 M27 9 L33 9")
drawn_button("cad3d/cutout-remove", "M8 12 L32 12 M8 28 L32 28 M20 16 A4 4 0 1 0 20.01 16 M27 9 L33 9")
drawn_button("cad3d/cutout-show", "M6 20 Q20 8 34 20 Q20 32 6 20 Z M20 16 A4 4 0 1 0 20.01 16")

# The right bar: the quarter turns about each axis, the shapes.
for axis in "xyz":
    for angle in ("0", "90", "180", "270"):
        text_button(f"cad3d/rotate/r{axis}{angle}", f"{axis.upper()}{angle}", 40, 40,
                    active=False, size=11)
drawn_button("cad3d/tube-round", "M20 8 A12 12 0 1 0 20.01 8 M20 13 A7 7 0 1 0 20.01 13")
drawn_button("cad3d/tube-rect", "M9 9 L31 9 L31 31 L9 31 Z M14 14 L26 14 L26 26 L14 26 Z")
drawn_button("cad3d/tube-angle", "M10 8 L10 31 L32 31")
drawn_button("cad3d/tube-c", "M30 9 L11 9 L11 31 L30 31")
drawn_button("cad3d/tube-i", "M9 9 L31 9 M20 9 L20 31 M9 31 L31 31")
text_button("cad3d/tube-auto", "AUTO", 40, 40, active=False, size=10)
# The profile picker's keys beside those: the oval tube and the T beam.
drawn_button("cad3d/tube-oval", "M7 20 A13 8 0 1 0 33 20 A13 8 0 1 0 7 20 Z "
             "M12 20 A8 4 0 1 0 28 20 A8 4 0 1 0 12 20 Z")
drawn_button("cad3d/tube-t", "M9 9 L31 9 M20 9 L20 31")

# The property editor's choice rows: each choice a drawing, plain and chosen ("-active").
drawn_button("cad3d/cutout-no", "M11 11 L29 29 M29 11 L11 29")
drawn_button("cad3d/cutout-yes", "M9 21 L17 29 L31 12")
# Where a cutout's contour lies: outside the wall, inside, or both joined.
drawn_button("cad3d/cutout-ext", "M12 12 L28 12 L28 28 L12 28 Z M6 6 L34 6 L34 34 L6 34 Z")
drawn_button("cad3d/cutout-int", "M12 12 L28 12 L28 28 L12 28 Z M16 16 L24 16 L24 24 L16 24 Z")
drawn_button("cad3d/cutout-union", "M8 8 L24 8 L24 24 L8 24 Z M16 16 L32 16 L32 32 L16 32 Z")
# The cutout's shape.
drawn_button("cad3d/cutout-round", "M20 9 A11 11 0 1 0 20.01 9")
drawn_button("cad3d/cutout-rect", "M8 12 L32 12 L32 28 L8 28 Z")
drawn_button("cad3d/cutout-round-rect", "M13 12 L27 12 A5 5 0 0 1 32 17 L32 23 A5 5 0 0 1 27 28 "
             "L13 28 A5 5 0 0 1 8 23 L8 17 A5 5 0 0 1 13 12 Z")
drawn_button("cad3d/cutout-line", "M7 20 L33 20")
drawn_button("cad3d/cutout-custom", "M8 28 L14 10 L22 22 L28 12 L33 28 Z")
# How deep it cuts: the top wall, through both walls, or a depth of its own.
drawn_button("cad3d/cutout-top", "M6 12 L34 12 M6 28 L34 28 M20 4 L20 12")
drawn_button("cad3d/cutout-throu", "M6 12 L34 12 M6 28 L34 28 M20 4 L20 36")
drawn_button("cad3d/cutout-cust", "M6 12 L34 12 M6 28 L34 28 M20 4 L20 20 M16 20 L24 20")
# The tube's end: cut square, a saddle to meet a round tube, a V.
drawn_button("cad3d/end-flat", "M8 10 L26 10 L26 30 L8 30 M26 10 L26 30")
drawn_button("cad3d/end-saddle", "M8 10 L30 10 Q22 20 30 30 L8 30")
drawn_button("cad3d/end-v", "M8 10 L32 10 L22 20 L32 30 L8 30")
# The tube turns while it is cut, or stands still; the custom cutout's edit key.
drawn_button("cad3d/cutout-rotating", "M20 8 A12 12 0 1 1 8 20 M8 20 L5 15 M8 20 L13 17")
drawn_button("cad3d/cutout-non-rotating", "M20 8 A12 12 0 1 1 8 20 M8 8 L32 32")
text_button("cad3d/cutout-custom-edit", "EDIT", 96, 32)

# The tube CAD settings page: the tube turned about X or about Y, the chuck on the left or the
# right, and the switched-off and switched-on keys.
drawn_button("cad3d/pipe-rotation-x", "M6 20 L34 20 M12 12 A6 8 0 1 0 12 28 M12 28 L15 25 M12 28 L15 31")
drawn_button("cad3d/pipe-rotation-y", "M20 6 L20 34 M12 12 A8 6 0 1 1 28 12 M28 12 L25 9 M28 12 L31 9")
drawn_button("cad3d/chuck-left", "M6 10 L14 10 L14 30 L6 30 Z M14 17 L34 17 M14 23 L34 23")
drawn_button("cad3d/chuck-right", "M26 10 L34 10 L34 30 L26 30 Z M6 17 L26 17 M6 23 L26 23")
text_button("cad3d/disabled", "OFF", 40, 40, active=False, size=11)
text_button("cad3d/enabled", "ON", 40, 40, active=False, size=11)

# The bar skins: a flat dark face.
for skin, (w, h) in (("cad3d/skin-commandbar", (1326, 40)), ("cad3d/skin-cutchart", (300, 696)),
                     ("cad3d/skin-nesting", (300, 696))):
    write(skin, w, h, f'  <rect x="0" y="0" width="{w}" height="{h}" fill="#2b2b2b"/>\n')
# The profile picker's face and, a shade lighter, its panels' face, each with a thin edge.
for skin, (w, h), fill in (("cad3d/skin-profile-settings", (750, 500), "#2b2b2b"),
                           ("cad3d/skin-project-settings", (300, 728), "#2b2b2b"),
                           ("cad3d/skin-profile", (700, 400), "#363636")):
    write(skin, w, h, f'  <rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="4" ry="4" '
                      f'fill="{fill}" stroke="#5a5a5a" stroke-width="1"/>\n')

lines = [f"        <file>{ART}/{name}.svg</file>\n" for name in written]
with open("zelcnc.qrc", encoding="utf-8") as f:
    qrc = f.read()
block = "        <!-- tube pictures: begin (tools/make-tube-pictures.py) -->\n" + "".join(lines) + \
        "        <!-- tube pictures: end -->\n"
pattern = re.compile(r"        <!-- tube pictures: begin.*?<!-- tube pictures: end -->\n", re.S)
if pattern.search(qrc):
    qrc = pattern.sub(lambda m: block, qrc)
else:
    qrc = qrc.replace("        <!-- pictures: begin", block + "        <!-- pictures: begin", 1)
with open("zelcnc.qrc", "w", encoding="utf-8") as f:
    f.write(qrc)
