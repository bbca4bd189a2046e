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

# The sheet alignment row and the saw-cutting strip of the factory table: the mirror switches
# (a triangle and its mirror image across the axis they flip about, framed when checked) and
# the X or Y saw (a toothed blade beside its cutting direction).
def mirror(kind, checked):
    body = ""
    if kind in ("x", "xy"):
        body += stroke("M20 5 L20 35", 1.6) + fill("M17 11 L7 20 L17 29 Z") + \
            stroke("M23 11 L33 20 L23 29 Z", 1.8)
    if kind in ("y", "xy"):
        body += stroke("M5 20 L35 20", 1.6)
        if kind == "y":
            body += fill("M11 17 L20 7 L29 17 Z") + stroke("M11 23 L20 33 L29 23 Z", 1.8)
    if checked:
        body += stroke("M2.5 2.5 L37.5 2.5 L37.5 37.5 L2.5 37.5 Z", 2)
    return body


for kind in ("x", "y", "xy"):
    svg(f"mirror/mirror-{kind}", mirror(kind, False))
    svg(f"mirror/mirror-{kind}-checked", mirror(kind, True))


def blade(cx, cy, r):
    teeth = "".join(
        f"M{cx + r * math.cos(math.radians(a)):.2f} {cy + r * math.sin(math.radians(a)):.2f} "
        f"L{cx + (r + 3) * math.cos(math.radians(a + 15)):.2f} "
        f"{cy + (r + 3) * math.sin(math.radians(a + 15)):.2f} "
        f"L{cx + r * math.cos(math.radians(a + 30)):.2f} "
        f"{cy + r * math.sin(math.radians(a + 30)):.2f} "
        for a in range(0, 360, 30))
    return stroke(teeth, 1.6) + circle(cx, cy, r, 1.6) + circle(cx, cy, 2.5, 1.6)


svg("saw/saw-x", blade(14, 15, 8) + stroke("M6 32 L34 32", 2.5) + fill("M34 32 L28 28 L28 36 Z"))
svg("saw/saw-y", blade(15, 14, 8) + stroke("M32 36 L32 8", 2.5) + fill("M32 6 L28 12 L36 12 Z"))
svg("saw/saw-close", stroke("M11 11 L29 29 M29 11 L11 29", 4))
# The alignment row's keys: take P1 and P2 (a cross hair with the point's number) and turn the
# job by the angle found.
for number in (1, 2):
    svg(f"rotation/button-P{number}", circle(14, 14, 7, 2) +
        stroke("M14 3 L14 25 M3 14 L25 14", 1.6) + text(30, 36, f"P{number}", 13))
svg("rotation/rotate", arc_arrow(20, 20, 12, 200, -60, 6) + rect(17, 17, 6, 6, 1))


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
