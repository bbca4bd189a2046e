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

# The bar skins: a flat dark face.
for skin, (w, h) in (("cad3d/skin-commandbar", (1326, 40)), ("cad3d/skin-cutchart", (300, 696)),
                     ("cad3d/skin-nesting", (300, 696))):
    write(skin, w, h, f'  <rect x="0" y="0" width="{w}" height="{h}" fill="#2b2b2b"/>\n')
# The profile picker's face and, a shade lighter, its panels' face, each with a thin edge.
for skin, (w, h), fill in (("cad3d/skin-profile-settings", (750, 500), "#2b2b2b"),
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
