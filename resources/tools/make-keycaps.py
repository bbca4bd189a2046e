#!/usr/bin/env python3
"""Writes the key caps of the on-screen keyboard, the OK and Cancel images of the message
boxes and the frames of their turning clock into art/buttons-no-theme/, and lists them in
zelcnc.qrc between the key-cap markers. Run from resources/: python3 tools/make-keycaps.py

Faces and lines use the colour placeholders "#abcde0" and "#abcdef", which the screens rewrite
into the colour scheme; the pressed pictures ("-active") swap them."""
import math
import os
import re

ART = "art/buttons-no-theme"
INK = "#1e2a38"
written = []


def write(name, body):
    path = os.path.join(ART, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(body)
    written.append(path)


def cap(width, face, line, glyph):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="60" '
        f'viewBox="0 0 {width} 60" preserveAspectRatio="none">\n'
        f'  <rect x="1" y="1" width="{width - 2}" height="58" rx="6" fill="{line}"/>\n'
        f'  <rect x="4" y="4" width="{width - 8}" height="52" rx="4" fill="{face}"/>\n'
        f"{glyph}</svg>\n"
    )


def text_glyph(width, text, size=28):
    text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return (
        f'  <text x="{width / 2}" y="40" font-family="sans-serif" font-size="{size}" '
        f'font-weight="bold" text-anchor="middle" fill="{INK}">{text}</text>\n'
    )


def path_glyph(d, stroke=INK, width=5):
    return (
        f'  <path d="{d}" fill="none" stroke="{stroke}" stroke-width="{width}" '
        f'stroke-linecap="round" stroke-linejoin="round"/>\n'
    )


def key(name, glyph, width=60):
    write(name, cap(width, "#abcde0", "#abcdef", glyph))
    write(name + "-active", cap(width, "#abcdef", "#abcde0", glyph))


for c in "1234567890QWERTYUIOPASDFGHJKLZXCVBNM":
    key("alphabet/alphabet-" + c, text_glyph(60, c))
for name, c in [("minus", "-"), ("plus", "+"), ("slash", "/"), ("backslash", "\\"),
                ("dot", "."), ("comma", ","), ("semicolon", ";"), ("right-bracket", "]"),
                ("left-bracket", "["), ("number-sign", "#"), ("asterisk", "*")]:
    key("alphabet/extra/alphabet-" + name, text_glyph(60, c, 32))
# The space bar and the clear key are drawn at their own widths (10 and 1.5 keys).
key("alphabet/extra/alphabet-space", path_glyph("M 60 38 L 60 44 L 540 44 L 540 38"), 600)
key("alphabet/extra/alphabet-backspace",
    path_glyph("M 46 30 L 16 30 M 26 20 L 16 30 L 26 40"))
key("alphabet/extra/alphabet-clear", text_glyph(90, "CLR", 22), 90)
key("alphabet/extra/alphabet-left", path_glyph("M 36 18 L 24 30 L 36 42"))
key("alphabet/extra/alphabet-right", path_glyph("M 24 18 L 36 30 L 24 42"))
key("alphabet/extra/alphabet-close", path_glyph("M 20 20 L 40 40 M 40 20 L 20 40", "#b02020"))
key("alphabet/extra/alphabet-ok", path_glyph("M 17 31 L 27 41 L 44 20", "#208030"))

# The touch keyboard's space bar: a flat skin ten keys wide of the default skin "rect", its
# three states as the skin's own files name them.
for state, (face, line) in (("normal", ("#abcde0", "#abcdef")), ("hovered", ("#abcde0", "#abcdef")),
                            ("pressed", ("#abcdef", "#abcde0"))):
    path = f"art/buttons-skin/rect/10x1-{state}.svg"
    with open(path, "w", encoding="utf-8") as f:
        f.write(cap(600, face, line, path_glyph("M 60 38 L 60 44 L 540 44 L 540 38")))
    written.append(path)

# The message boxes' buttons.
write("_ok", cap(60, "#abcde0", "#abcdef", path_glyph("M 17 31 L 27 41 L 44 20", "#208030", 6)))
write("_cancel",
      cap(60, "#abcde0", "#abcdef", path_glyph("M 20 20 L 40 40 M 40 20 L 20 40", "#b02020", 6)))

# The turning clock: twelve frames, the hand one hour further in each.
for i in range(12):
    a = math.radians(30 * i)
    x = 25 + 17 * math.sin(a)
    y = 25 - 17 * math.cos(a)
    write(f"clock/glukala{i:02d}",
          '<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50" viewBox="0 0 50 50">\n'
          '  <circle cx="25" cy="25" r="22" fill="#abcde0" stroke="#abcdef" stroke-width="3"/>\n'
          f'  <line x1="25" y1="25" x2="{x:.2f}" y2="{y:.2f}" stroke="{INK}" stroke-width="4" '
          'stroke-linecap="round"/>\n'
          '  <circle cx="25" cy="25" r="3" fill="#1e2a38"/>\n'
          "</svg>\n")

# The tool table panel's keys: the key's word on a cap, the line colour the screens rewrite.
for name, word, size in [("close2", "X", 30), ("save-tools", "SAVE", 16), ("M/button-m06", "M6", 26),
                         ("button-tool-setter", "SETTER", 13), ("button-tool-measure", "MEAS", 16),
                         ("button-surface-measure", "SURF", 16),
                         ("probing/tool-setter-offset", "OFFS", 16),
                         ("probing/tool-setter", "TS", 24), ("probing/tool-assign-x", "X=", 24),
                         ("probing/tool-assign-z", "Z=", 24), ("probing/door-open", "OPEN", 16),
                         ("probing/door-close", "SHUT", 16), ("probing/probe-lathe-xplus", "X+", 24),
                         ("probing/probe-lathe-xminus", "X-", 24), ("probing/probe-lathe-zplus", "Z+", 24),
                         ("probing/probe-lathe-zminus", "Z-", 24),
                         ("probing/probe-lathe-xzplus", "XZ+", 20),
                         ("probing/probe-lathe-xzminus", "XZ-", 20)]:
    key(name, text_glyph(60, word, size))

begin = "        <!-- key caps: begin (tools/make-keycaps.py) -->\n"
end = "        <!-- key caps: end -->\n"
with open("zelcnc.qrc", encoding="utf-8") as f:
    qrc = f.read()
entries = "".join(f"        <file>{p}</file>\n" for p in sorted(written))
if begin in qrc:
    qrc = re.sub(re.escape(begin) + ".*?" + re.escape(end), lambda m: begin + entries + end, qrc,
                 flags=re.S)
else:
    qrc = qrc.replace("    </qresource>", begin + entries + end + "    </qresource>", 1)
with open("zelcnc.qrc", "w", encoding="utf-8") as f:
    f.write(qrc)
print(len(written), "pictures")
