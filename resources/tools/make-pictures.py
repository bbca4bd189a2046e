#!/usr/bin/env python3
"""Writes the pictures of the main window, its tab bar, the panels' default player buttons and
the buttons of the PLC and key panel settings pages into art/, and lists them in zelcnc.qrc between the picture markers. Run from resources/:
python3 tools/make-pictures.py

The button pictures are 40 x 40 drawings in the line colour placeholder "#abcdef", which the
screens rewrite into the colour scheme; each is also listed under the fallback theme "xp", so
that a profile with a theme of its own finds it. The window icon art/icons/zelcnc.ico holds a
32 x 32 and a 64 x 64 picture (32-bit BMP entries), drawn here pixel by pixel."""
import math
import os
import re
import struct

ART = "art/buttons-no-theme"
LINE = "#abcdef"
written = []


def svg(name, body):
    path = os.path.join(ART, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" '
                'viewBox="0 0 40 40">\n' + body + "</svg>\n")
    written.append(name)


def stroke(d, width=2.5):
    return (f'  <path d="{d}" fill="none" stroke="{LINE}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n')


def fill(d):
    return f'  <path d="{d}" fill="{LINE}"/>\n'


def rect(x, y, w, h, rx=0):
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{LINE}"/>\n'


def circle(cx, cy, r, width=2.5):
    return (f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{LINE}" '
            f'stroke-width="{width}"/>\n')


def text(x, y, s, size):
    return (f'  <text x="{x}" y="{y}" font-family="sans-serif" font-size="{size}" '
            f'font-weight="bold" text-anchor="middle" fill="{LINE}">{s}</text>\n')


def arc_arrow(cx, cy, r, start, end, head=5):
    """A circular arrow from angle `start` to `end` (degrees, counter-clockwise when end >
    start, y pointing down), with its head at the end."""
    a0, a1 = math.radians(start), math.radians(end)
    x0, y0 = cx + r * math.cos(a0), cy - r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy - r * math.sin(a1)
    large = 1 if abs(end - start) > 180 else 0
    sweep = 0 if end > start else 1
    body = stroke(f"M{x0:.2f} {y0:.2f} A{r} {r} 0 {large} {sweep} {x1:.2f} {y1:.2f}")
    # The head points along the tangent at the end.
    direction = 1 if end > start else -1
    tx, ty = -math.sin(a1) * direction, -math.cos(a1) * direction
    nx, ny = -ty, tx
    p1 = (x1 + tx * head, y1 + ty * head)
    p2 = (x1 - tx * head * 0.3 + nx * head * 0.8, y1 - ty * head * 0.3 + ny * head * 0.8)
    p3 = (x1 - tx * head * 0.3 - nx * head * 0.8, y1 - ty * head * 0.3 - ny * head * 0.8)
    return body + fill(f"M{p1[0]:.2f} {p1[1]:.2f} L{p2[0]:.2f} {p2[1]:.2f} "
                       f"L{p3[0]:.2f} {p3[1]:.2f} Z")


# The tab bar's pages.
svg("tabs/operate",  # the cutting head over the sheet, its cut below it
    fill("M14 6 L26 6 L23 19 L17 19 Z") + rect(18.5, 19, 3, 4) +
    stroke("M20 25 L17 29 M20 25 L23 29 M20 25 L20 30", 1.8) +
    rect(5, 32, 30, 3) + stroke("M7 36.5 L33 36.5", 1.2))
svg("tabs/doc-edit",  # a page with its corner turned and a pencil across it
    stroke("M9 6 L23 6 L29 12 L29 34 L9 34 Z") + stroke("M23 6 L23 12 L29 12", 2) +
    stroke("M13 17 L23 17 M13 22 L20 22 M13 27 L18 27", 2) +
    fill("M34 16 L37 19 L24 32 L20 33 L21 29 Z"))
svg("tabs/library",  # three books on a shelf
    rect(7, 10, 6, 24, 1) + rect(15, 7, 6, 27, 1) + fill("M23 11 L29 9.5 L34.5 32 L28.5 33.5 Z") +
    rect(5, 34, 31, 2.5))
svg("tabs/microchip",  # a chip with its pins
    rect(11, 11, 18, 18, 2) +
    "".join(rect(13 + 5 * i, 5, 2, 5) + rect(13 + 5 * i, 30, 2, 5) +
            rect(5, 13 + 5 * i, 5, 2) + rect(30, 13 + 5 * i, 5, 2) for i in range(3)))
svg("tabs/vars",  # a variable and its value
    stroke("M12 7 Q7 7 7 12 L7 17 Q7 20 4 20 Q7 20 7 23 L7 28 Q7 33 12 33", 2.2) +
    stroke("M28 7 Q33 7 33 12 L33 17 Q33 20 36 20 Q33 20 33 23 L33 28 Q33 33 28 33", 2.2) +
    text(20, 26, "#=", 15))
svg("tabs/spindle",  # the spindle's housing and a drill below it
    rect(12, 4, 16, 12, 2) + rect(17, 16, 6, 3) +
    stroke("M20 19 L20 36", 3.5) + stroke("M17.5 22 L22.5 25 M17.5 27 L22.5 30 M17.5 32 L22 34.5", 1.5))
svg("tabs/cutchart",  # a table with a flame in its corner
    stroke("M5 8 L28 8 L28 34 L5 34 Z M5 15 L28 15 M5 22 L28 22 M5 28 L28 28 M14 8 L14 34", 2) +
    fill("M33 22 C29 17 34 12 32 6 C37 10 38 16 36 20 C38 19 38 17 38 17 C40 22 37 27 33 27 "
         "C30 27 29 24 33 22 Z"))
svg("tabs/rotate",  # a turn of three quarters
    arc_arrow(20, 20, 12, 120, -150, 6) + fill("M20 17 L23 20 L20 23 L17 20 Z"))
svg("tabs/tools",  # a spanner
    fill("M27 5 C22 5 19 9 20 14 L6 28 C4.5 29.5 4.5 32 6 33.5 C7.5 35 10 35 11.5 33.5 L25.5 19.5 "
         "C30.5 21 35 17.5 35 12.5 L31 16.5 L26.5 15.5 L25 11 L29 6.5 C28.3 5.3 27.7 5 27 5 Z"))

# The pages of the settings side: statistics, the log and the remote support.
svg("config/stat", stroke("M6 6 L6 34 L35 34", 2.2) + rect(10, 22, 5, 10) + rect(18, 14, 5, 18) +
    rect(26, 9, 5, 23))
svg("config/log", "".join(rect(6, 8 + 7 * i, 4, 4) + rect(13, 8.5 + 7 * i, 21 - 5 * (i % 2), 3)
                          for i in range(4)))
svg("config/support", circle(20, 20, 13, 3) + circle(20, 20, 6, 3) +
    stroke("M11 11 L15.8 15.8 M29 11 L24.2 15.8 M11 29 L15.8 24.2 M29 29 L24.2 24.2", 3))

# The tab bar's extra buttons.
svg("save-cfg", stroke("M9 9 L27 9 L31 13 L31 31 L9 31 Z") + rect(14, 9, 11, 7) +
    stroke("M14 25 L18 29 L26 20", 2.5))
svg("probing/play-centring", circle(20, 20, 13, 2) +
    stroke("M20 3 L20 10 M20 30 L20 37 M3 20 L10 20 M30 20 L37 20", 2) +
    fill("M17 14 L26 20 L17 26 Z"))
svg("menu", rect(8, 10, 24, 3.5, 1.5) + rect(8, 18.25, 24, 3.5, 1.5) + rect(8, 26.5, 24, 3.5, 1.5))

# The default pictures of the panels' player buttons.
svg("player-stop", rect(11, 11, 18, 18, 2))
svg("player-step", fill("M11 10 L25 20 L11 30 Z") + rect(26, 10, 4, 20))
svg("player-step_back", fill("M29 10 L15 20 L29 30 Z") + rect(10, 10, 4, 20))
svg("player-nc-reset", arc_arrow(20, 21, 11, 60, 330, 6) + rect(18.5, 16, 3, 10))

# The cut chart list page: select every row of a filter list (three rows, each ticked), and
# load the chosen process (an arrow down into the machine's tray).
# White, as the list's arrow buttons beside them.
def white(body):
    return body.replace(LINE, "#ffffff")


svg("button-all", white("".join(rect(17, 9 + 9 * i, 16, 4, 1.5) +
                                stroke(f"M6 {11 + 9 * i} L8.5 {13.5 + 9 * i} L13 {8.5 + 9 * i}",
                                       2.2)
                                for i in range(3))))
svg("cutcharts/button-load", white(stroke("M20 6 L20 23", 3) + fill("M12 18 L20 27 L28 18 Z") +
                                   stroke("M7 25 L7 33 L33 33 L33 25", 3)))


# The PLC builder pages, the template page and the key panel: save, build, add, remove, save
# all, build all, send the image, undo, add a row and remove a row.
def floppy(x, y, w, h):
    """A floppy disk outlined at (x, y), w by h, its shutter and its label."""
    return (stroke(f"M{x} {y} L{x + w - 5} {y} L{x + w} {y + 5} L{x + w} {y + h} L{x} {y + h} Z") +
            rect(x + 5, y, w - 11, h * 0.28) +
            stroke(f"M{x + 4} {y + h} L{x + 4} {y + h * 0.58} L{x + w - 4} {y + h * 0.58} "
                   f"L{x + w - 4} {y + h}", 2))


def hammer(dx, dy, scale=1.0):
    """A hammer, its head up right, its handle down left."""
    def p(x, y):
        return f"{dx + x * scale:.2f} {dy + y * scale:.2f}"
    return (fill(f"M{p(18, 11)} L{p(26, 3)} L{p(35, 12)} L{p(27, 20)} Z") +
            stroke(f"M{p(24, 15)} L{p(7, 32)}", 4.5 * scale))


svg("plc/save", floppy(8, 7, 24, 26))
svg("plc/save-all", stroke("M14 4 L31 4 L36 9 L36 26", 2.2) + floppy(5, 11, 24, 25))
svg("plc/build", hammer(0, 2))
svg("plc/build-all", hammer(8, -1, 0.8) + rect(5, 28, 30, 2.5) + rect(5, 33, 30, 2.5) +
    rect(5, 23, 12, 2.5))
svg("plc/send",  # the image going down into the board's chip
    stroke("M20 3 L20 14", 3) + fill("M13.5 11 L20 18.5 L26.5 11 Z") + rect(10, 21, 20, 12, 2) +
    "".join(rect(12.5 + 6 * i, 34, 2.5, 4) for i in range(3)))
svg("plc/_plus", stroke("M10 5 L24 5 L30 11 L30 35 L10 35 Z") + stroke("M24 5 L24 11 L30 11", 2) +
    stroke("M20 16 L20 29 M13.5 22.5 L26.5 22.5", 3))
svg("recycle/_delete", stroke("M8 11 L32 11") + stroke("M16 11 L16 6.5 L24 6.5 L24 11", 2.2) +
    stroke("M11 11 L13 34 L27 34 L29 11") + stroke("M17 16 L17 29 M23 16 L23 29", 2))
svg("edit/undo", arc_arrow(21, 22, 11, -40, 170, 6))
svg("_plus", stroke("M20 8 L20 32 M8 20 L32 20", 4))
svg("check/cancel", stroke("M10 10 L30 30 M30 10 L10 30", 4))



def arrow(x0, y0, x1, y1, head=7, width=3):
    """A straight arrow from (x0, y0) to (x1, y1), its head at the end."""
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    bx, by = x1 - ux * head, y1 - uy * head
    return (stroke(f"M{x0:.2f} {y0:.2f} L{bx:.2f} {by:.2f}", width) +
            fill(f"M{x1:.2f} {y1:.2f} L{bx - uy * head * 0.6:.2f} {by + ux * head * 0.6:.2f} "
                 f"L{bx + uy * head * 0.6:.2f} {by - ux * head * 0.6:.2f} Z"))


def cross(width=4):
    return stroke("M11 11 L29 29 M29 11 L11 29", width)


def tick(width=4):
    return stroke("M9 21 L17 29 L31 12", width)


def caption(s, size=11, y=24):
    return text(20, y, s, size)


def page(x=10, y=5, w=20, h=30):
    return stroke(f"M{x} {y} L{x + w - 6} {y} L{x + w} {y + 6} L{x + w} {y + h} L{x} {y + h} Z", 2)


def folder(x=5, y=10, w=30, h=21):
    return stroke(f"M{x} {y} L{x + 10} {y} L{x + 13} {y + 3} L{x + w} {y + 3} L{x + w} {y + h} "
                  f"L{x} {y + h} Z", 2.2)


# The move pad's eight directions, and the plain left and right arrows.
for name, (dx, dy) in {"arrow-left": (-1, 0), "arrow-right": (1, 0),
                       "arrow-up-left": (-1, -1), "arrow-up-right": (1, -1),
                       "arrow-down-left": (-1, 1), "arrow-down-right": (1, 1)}.items():
    k = 12 if dx and dy else 14
    svg(name, arrow(20 - dx * k, 20 - dy * k, 20 + dx * k, 20 + dy * k))
# Z up and down: the letter beside its arrow.
for name in ("arrow-z", "jog/z"):
    svg(name + "+", text(13, 27, "Z", 17) + arrow(29, 33, 29, 7, 7, 3))
    svg(name + "-", text(13, 27, "Z", 17) + arrow(29, 7, 29, 33, 7, 3))
# Move the job along X or along Y by the distance typed beside.
svg("x__", text(20, 20, "X", 16) + arrow(7, 30, 33, 30, 6, 2.5))
svg("y__", text(15, 27, "Y", 16) + arrow(31, 34, 31, 6, 6, 2.5))

# The switches that stand on a page without a skin (the saw page's axis switch, the mirror
# switches) bring their own face, so that their lines read on a dark page as on a light one.
FACE = ('  <rect x="1" y="1" width="38" height="38" rx="5" fill="#abcde0" stroke="#abcdef" '
        'stroke-width="1.5"/>\n')


# The flip and rotate panel's mirror switches: a flag and its mirror image across the axis,
# the switched-on state framed.
def mirror_picture(kind, on):
    if kind == "x":  # mirrored across the vertical axis: X changes sign
        body = (stroke("M20 5 L20 35", 1.5) + fill("M17 10 L7 20 L17 30 Z") +
                stroke("M23 10 L33 20 L23 30 Z", 2))
    elif kind == "y":  # across the horizontal axis: Y changes sign
        body = (stroke("M5 20 L35 20", 1.5) + fill("M10 17 L20 7 L30 17 Z") +
                stroke("M10 23 L20 33 L30 23 Z", 2))
    else:  # X and Y swapped: across the diagonal
        body = (stroke("M6 34 L34 6", 1.5) + fill("M8 10 L8 28 L18 28 Z") +
                stroke("M12 8 L30 8 L30 18 Z", 2))
    if on:
        body = stroke("M3 3 L37 3 L37 37 L3 37 Z", 2.5) + body
    return FACE + body


for kind in ("x", "y", "xy"):
    svg(f"mirror/mirror-{kind}", mirror_picture(kind, False))
    svg(f"mirror/mirror-{kind}-checked", mirror_picture(kind, True))


# The table pictures beside the flip and rotate panel's job preview: the table's frame, its
# slats and the sheet on them, the origin marked; three sizes of table.
def table_picture(name, w, h, slats):
    body = stroke(f"M4 4 L{w - 4} 4 L{w - 4} {h - 4} L4 {h - 4} Z", 3)
    step = (w - 8) / (slats + 1)
    body += "".join(stroke(f"M{4 + step * (i + 1):.1f} 8 L{4 + step * (i + 1):.1f} {h - 8}", 1.5)
                    for i in range(slats))
    body += (f'  <rect x="14" y="14" width="{w * 0.55:.0f}" height="{h * 0.45:.0f}" '
             f'fill="{LINE}" fill-opacity="0.3" stroke="{LINE}" stroke-width="2"/>\n')
    body += circle(10, h - 10, 4, 2)
    path = os.path.join(ART, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="0 0 {w} {h}">\n' + body + "</svg>\n")
    written.append(name)


table_picture("misc/plasma-table-01", 240, 280, 9)
table_picture("misc/plasma-table-02", 240, 240, 8)
table_picture("misc/plasma-table-03", 240, 160, 6)

# The saw page: the blade's axis switch, its close key and the saw automat's generate key.
def blade(cx, cy, r):
    teeth = "".join(f"L{cx + (r + (2.5 if i % 2 else 0)) * math.cos(i * math.pi / 8):.2f} "
                    f"{cy + (r + (2.5 if i % 2 else 0)) * math.sin(i * math.pi / 8):.2f} "
                    for i in range(16))
    return stroke("M" + teeth[1:] + "Z", 1.8) + circle(cx, cy, 2.5, 1.8)


svg("saw/saw-x", FACE + blade(11, 20, 6) + text(27, 27, "X", 17))
svg("saw/saw-y", FACE + blade(11, 20, 6) + text(27, 27, "Y", 17))
svg("saw/saw-close", cross())
svg("TS/saw-auto", blade(20, 16, 9) + text(20, 37, "AUTO", 8))

# The rotation views and the resume search.
svg("rotation/button-P1", circle(12, 26, 3.5, 2.5) + text(26, 20, "P1", 13))
svg("rotation/button-P2", circle(12, 26, 3.5, 2.5) + text(26, 20, "P2", 13))
svg("rotation/rotate", arc_arrow(20, 20, 12, 200, -60, 6) + stroke("M8 32 L32 32", 2) +
    stroke("M8 32 L30 19", 2))
svg("rotation/close", cross())
svg("_cancel_", cross())
svg("home/all", stroke("M6 20 L20 7 L34 20 M10 17 L10 33 L30 33 L30 17", 2.5) +
    text(20, 31, "ALL", 8))
svg("home/set-all", stroke("M6 20 L20 7 L34 20 M10 17 L10 33 L30 33 L30 17", 2.5) +
    circle(20, 25, 3, 2) + stroke("M20 19 L20 31 M14 25 L26 25", 1.2))


def magnifier(label, size):
    return circle(16, 16, 10, 2.5) + stroke("M23.5 23.5 L34 34", 4) + text(16, 19.5, label, size)


svg("search-xy", magnifier("XY", 8))
svg("search-xyz", magnifier("XYZ", 6.5))

# The camera page and the camera report: the camera, with the mark it takes, the target of its
# calibration, and the tick that closes the report.
def camera(extra):
    return (stroke("M5 13 L13 13 L16 8 L24 8 L27 13 L35 13 L35 32 L5 32 Z", 2.2) +
            circle(20, 22, 6.5, 2) + extra)


svg("camera/camera-dot", camera(fill("M17 22 A3 3 0 1 0 23 22 A3 3 0 1 0 17 22 Z")))
svg("camera/camera-calibrate", camera(stroke("M20 13 L20 31 M11 22 L29 22", 1.2)))
svg("camera/camera-ok", camera(stroke("M15.5 22 L19 25.5 L25 18.5", 2.2)))

# The keys of the screens' editor, file browser, cut chart, keyboard and PLC pages.
svg("_edit", fill("M28 6 L34 12 L15 31 L8 33 L10 25 Z"))
svg("_insert", stroke("M6 12 L34 12 M6 28 L34 28", 2) + stroke("M20 15 L20 25 M15 20 L25 20", 3))
svg("_minus", stroke("M8 20 L32 20", 4))
svg("_save_as", floppy(6, 7, 22, 24) + fill("M36 20 L38 22 L29 31 L26 32 L27 29 Z"))
svg("alphabet/delete", stroke("M14 10 L34 10 L34 30 L14 30 L5 20 Z", 2.2) +
    stroke("M19 15 L29 25 M29 15 L19 25", 2.5))
svg("alphabet/insert", caption("INS", 12))
svg("alphabet/enter", stroke("M31 9 L31 23 L11 23", 3) + fill("M6 23 L13 17 L13 29 Z"))
svg("enter", stroke("M31 9 L31 23 L11 23", 3) + fill("M6 23 L13 17 L13 29 Z"))
svg("button-cutting-accept", tick())
svg("button-cutting-ignore", stroke("M20 5 L20 35", 1.5) + fill("M11 10 L20 22 L29 10 Z") +
    stroke("M8 30 L32 30", 3))
svg("button-refresh", arc_arrow(20, 20, 12, 90, -210, 6))
svg("copy-file", page(6, 4, 18, 24) + page(16, 12, 18, 24))
svg("cutcharts/cutcharts-load", stroke("M8 8 L32 8 M8 14 L32 14 M8 20 L22 20", 2) +
    arrow(28, 17, 28, 35, 6, 2.5))
svg("cutcharts/cutcharts-save", floppy(8, 7, 24, 26))
svg("dxf-import", page() + text(20, 25, "DXF", 8))
svg("edit-cut", circle(12, 29, 5, 2) + circle(28, 29, 5, 2) +
    stroke("M15 25 L29 6 M25 25 L11 6", 2.2))
svg("edit/123", caption("123", 13))
svg("edit/ABC-big", text(16, 29, "A", 22) + stroke("M30 8 L30 18 M25 13 L35 13", 2.5))
svg("edit/ABC-small", text(16, 29, "A", 14) + stroke("M25 13 L35 13", 2.5))
svg("folder-new", folder() + stroke("M20 17 L20 27 M15 22 L25 22", 2.5))
svg("folder-set", folder() + stroke("M14 22 L18 26 L26 17", 2.5))
svg("open-image", stroke("M5 8 L35 8 L35 32 L5 32 Z", 2) +
    fill("M8 29 L17 17 L23 24 L27 20 L32 29 Z") +
    circle(28, 14, 2.5, 1.5))
svg("plasma/torch", fill("M14 4 L26 4 L24 20 L16 20 Z") + rect(18, 20, 4, 5) +
    stroke("M20 27 L16 33 M20 27 L24 33 M20 27 L20 35", 1.8))
svg("player/player-stop", rect(11, 11, 18, 18, 2))
svg("tabs/wizard", stroke("M8 32 L26 14", 3.5) +
    fill("M29 4 L31 9 L36 11 L31 13 L29 18 L27 13 L22 11 L27 9 Z"))
svg("xml-validate", text(16, 18, "XML", 9) + stroke("M16 27 L20 31 L28 22", 3))
svg("zoom-in", circle(17, 17, 10, 2.5) + stroke("M24.5 24.5 L34 34", 4) +
    stroke("M17 12 L17 22 M12 17 L22 17", 2.5))
svg("zoom-out", circle(17, 17, 10, 2.5) + stroke("M24.5 24.5 L34 34", 4) +
    stroke("M12 17 L22 17", 2.5))
svg("ucad/clear", page() + stroke("M15 16 L25 26 M25 16 L15 26", 2.5))
svg("ucad/gimport-up", arrow(20, 33, 20, 7))
svg("ucad/gimport-down", arrow(20, 7, 20, 33))
svg("ucad/gimport-enter", folder() + arrow(12, 22, 28, 22, 6, 2.5))
svg("ucad/gimport-new-folder", folder() + stroke("M20 17 L20 27 M15 22 L25 22", 2.5))
svg("ucad/cad3d/load-cutchart", stroke("M8 8 L32 8 M8 14 L32 14 M8 20 L22 20", 2) +
    arrow(28, 17, 28, 35, 6, 2.5))

# A switch of the settings pages, off and on: the slide at the left on an open track, at the
# right on a filled one, on a face of its own (the tube CAD settings page is dark).
svg("on-off/off1", FACE + stroke("M8 14 L32 14 A6 6 0 0 1 32 26 L8 26 A6 6 0 0 1 8 14 Z", 2) +
    circle(11, 20, 4.5, 2.5))
svg("on-off/on1", FACE + fill("M8 14 L32 14 A6 6 0 0 1 32 26 L8 26 A6 6 0 0 1 8 14 Z") +
    '  <circle cx="29" cy="20" r="4.5" fill="#ffffff"/>\n')

# The probing wizard's pictures of a hole: square, round, and the round boss.
svg("probing/probing-square-hole-01", stroke("M8 8 L32 8 L32 32 L8 32 Z", 2.5) +
    circle(20, 20, 2.5, 2) +
    stroke("M20 20 L28 20 M20 20 L12 20 M20 20 L20 12 M20 20 L20 28", 1.2))
svg("probing/probing-circle-hole-01", circle(20, 20, 13, 2.5) + circle(20, 20, 2.5, 2) +
    stroke("M20 20 L30 20 M20 20 L10 20 M20 20 L20 10 M20 20 L20 30", 1.2))
svg("probing/probing-circle--01", fill("M7 20 A13 13 0 1 0 33 20 A13 13 0 1 0 7 20 Z") +
    stroke("M2 20 L6 20 M34 20 L38 20 M20 2 L20 6 M20 34 L20 38", 2))

# The window icon: a dark tile with the cutting head and its path.
def icon_pixel(x, y):
    """The colour (r, g, b, a) at a point of the unit square, y down."""
    # The tile, its corners rounded.
    r = 0.16
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    # The head: a trapezoid from y 0.16 to 0.5.
    if 0.16 <= y <= 0.5:
        half = 0.17 - (y - 0.16) * 0.25
        if abs(x - 0.5) <= half:
            return (235, 240, 245, 255)
    # The spark under the head.
    if 0.5 < y <= 0.64 and abs(x - 0.5) <= (0.64 - y) * 0.5 + 0.015:
        return (255, 160, 40, 255)
    # The cut path: a wave across the sheet.
    wave = 0.74 + 0.06 * math.sin((x - 0.2) * 2 * math.pi * 1.5)
    if 0.12 <= x <= 0.88 and abs(y - wave) <= 0.035:
        return (255, 160, 40, 255)
    return (20, 52, 92, 255)


def icon_image(size):
    rows = []
    n = 4  # samples per side
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = icon_pixel((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            a = acc[3] / (n * n)
            rgb = [int(round(acc[i] / acc[3])) if acc[3] else 0 for i in range(3)]
            row.append((rgb[0], rgb[1], rgb[2], int(round(a))))
        rows.append(row)
    return rows


def bmp_entry(size):
    pixels = icon_image(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    data = bytearray(header)
    for row in reversed(pixels):
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    data += bytes(mask_row * size)
    return bytes(data)


def write_icon(path, sizes):
    entries = [bmp_entry(s) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(sizes)))
    offset = 6 + 16 * len(sizes)
    for s, e in zip(sizes, entries):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(e), offset)
        offset += len(e)
    for e in entries:
        out += e
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out)


write_icon("art/icons/zelcnc.ico", [32, 64])

lines = ['        <file alias="icons/zelcnc.ico">art/icons/zelcnc.ico</file>\n']
for name in written:
    path = f"{ART}/{name}.svg"
    lines.append(f"        <file>{path}</file>\n")
    lines.append(f'        <file alias="{ART}/xp/{name}.svg">{path}</file>\n')
with open("zelcnc.qrc", encoding="utf-8") as f:
    qrc = f.read()
block = "        <!-- pictures: begin (tools/make-pictures.py) -->\n" + "".join(lines) + \
        "        <!-- pictures: end -->\n"
pattern = re.compile(r"        <!-- pictures: begin.*?<!-- pictures: end -->\n", re.S)
if pattern.search(qrc):
    qrc = pattern.sub(lambda m: block, qrc)
else:
    qrc = qrc.replace("        <!-- key caps: begin", block + "        <!-- key caps: begin", 1)
with open("zelcnc.qrc", "w", encoding="utf-8") as f:
    f.write(qrc)
