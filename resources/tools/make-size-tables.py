#!/usr/bin/env python3
"""Writes the tube CAD screen's size tables into firmware/, in the column layouts its readers
take (tube/model/tubesizetables.cpp). Run from resources/:
python3 tools/make-size-tables.py [profiles.csv]

firmware/tube_sizes.csv: square and rectangular steel tubes of the standard nominal sizes, each
in the wall gauges it is rolled in (16, 14 and 11 gauge, 3/16 and 1/4 in.), one row per size
and wall, the rows of one size together. Seven columns: the shape, width and height (in), the
wall's name as the cut charts name thicknesses, the wall (in), the weight (lb/ft of steel at
0.2836 lb/in^3, square corners) and the nominal size.

firmware/aisc_v15.csv: the American wide-flange W shapes in 166 columns, the W rows of the
profile table that Debian's package freecad-common ships (/usr/share/freecad/Mod/Arch/Presets/
profiles.csv, category "American Wide Flange": flange width, depth, web and flange thickness in
mm), converted to inches and rounded to 0.001 in. The type, the name (as "W8X31"), the weight
per foot (the name's second number), d, bf, tw and tf stand at their columns; every column this
table does not give, k1 among them, holds an en dash. Deepest shapes first, heaviest first
within a depth, as the beam picker lists the table from its end."""
import os
import re
import sys

HERE = "firmware"
DASH = "\u2013"
AISC_COLUMNS = 166
# The names of the first columns; the picker reads Type, EDI_Std_Nomenclature, d, bf, tw, tf
# and k1.
AISC_HEAD = ["Type", "EDI_Std_Nomenclature", "AISC_Manual_Label", "T_F", "W", "A", "d", "ddet",
             "Ht", "h", "OD", "bf", "bfdet", "B", "b", "ID", "tw", "twdet", "twdet/2", "tf",
             "tfdet", "t", "tnom", "tdes", "kdes", "kdet", "k1"]
COLUMN = {name: i for i, name in enumerate(AISC_HEAD)}

# Wall names and thicknesses in inches.
WALLS = {"16 GA": 0.065, "14 GA": 0.083, "11 GA": 0.120, "3/16 in.": 0.1875, "1/4 in.": 0.25}
# Width and height in inches, with the walls each size is made in.
TUBES = [
    (1, 1, ["16 GA", "14 GA", "11 GA"]),
    (1.25, 1.25, ["16 GA", "14 GA", "11 GA"]),
    (1.5, 1.5, ["16 GA", "14 GA", "11 GA", "3/16 in."]),
    (2, 2, ["16 GA", "14 GA", "11 GA", "3/16 in.", "1/4 in."]),
    (2.5, 2.5, ["14 GA", "11 GA", "3/16 in.", "1/4 in."]),
    (3, 3, ["14 GA", "11 GA", "3/16 in.", "1/4 in."]),
    (4, 4, ["11 GA", "3/16 in.", "1/4 in."]),
    (2, 1, ["16 GA", "14 GA", "11 GA"]),
    (3, 1, ["16 GA", "14 GA", "11 GA"]),
    (3, 1.5, ["14 GA", "11 GA", "3/16 in."]),
    (3, 2, ["14 GA", "11 GA", "3/16 in.", "1/4 in."]),
    (4, 2, ["14 GA", "11 GA", "3/16 in.", "1/4 in."]),
    (4, 3, ["11 GA", "3/16 in.", "1/4 in."]),
    (5, 3, ["11 GA", "3/16 in.", "1/4 in."]),
    (6, 2, ["11 GA", "3/16 in.", "1/4 in."]),
    (6, 3, ["11 GA", "3/16 in.", "1/4 in."]),
    (6, 4, ["11 GA", "3/16 in.", "1/4 in."]),
    (8, 4, ["3/16 in.", "1/4 in."]),
]
STEEL_LB_PER_IN3 = 0.2836


def inches(value):
    """1.25 -> 1-1/4\"."""
    whole = int(value)
    rest = round((value - whole) * 4)
    if rest == 0:
        return f'{whole}"'
    frac = {1: "1/4", 2: "1/2", 3: "3/4"}[rest]
    return f'{whole}-{frac}"' if whole else f'{frac}"'


def number(value):
    return f"{value:.4f}".rstrip("0").rstrip(".")


def write_rows(name, rows):
    # The readers split a line at every comma and quote nothing.
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="") as f:
        for row in rows:
            assert not any("," in piece for piece in row), row
            f.write(",".join(row) + "\n")


def write_tubes():
    rows = [["Shape", "Width_in", "Height_in", "Gauge_or_wall", "Wall_in", "Weight_lb_per_ft",
             "Nominal"]]
    for width, height, walls in TUBES:
        shape = "Square" if width == height else "Rectangle"
        nominal = f"{inches(width)} x {inches(height)}"
        for name in walls:
            wall = WALLS[name]
            area = 2 * wall * (width + height - 2 * wall)
            weight = area * 12 * STEEL_LB_PER_IN3
            rows.append([shape, number(width), number(height), name, number(wall),
                         f"{weight:.2f}", nominal])
    write_rows("tube_sizes.csv", rows)
    return len(rows) - 1


def write_w_shapes(source):
    shapes = []
    with open(source, encoding="utf-8") as f:
        for line in f:
            pieces = line.strip().split(",")
            if len(pieces) != 7 or pieces[0] != "American Wide Flange":
                continue
            match = re.fullmatch(r"W(\d+)x([\d.]+)", pieces[1])
            if not match or pieces[2] != "H":
                sys.exit(f"unexpected row: {line.strip()}")
            bf, d, tw, tf = (float(p) / 25.4 for p in pieces[3:7])
            shapes.append((int(match.group(1)), float(match.group(2)), d, bf, tw, tf))
    shapes.sort(key=lambda s: (-s[0], -s[1]))
    head = AISC_HEAD + [f"col{i}" for i in range(len(AISC_HEAD), AISC_COLUMNS)]
    rows = [head]
    for depth, weight, d, bf, tw, tf in shapes:
        row = [DASH] * AISC_COLUMNS
        name = f"W{depth}X{number(weight)}"
        row[COLUMN["Type"]] = "W"
        row[COLUMN["EDI_Std_Nomenclature"]] = name
        row[COLUMN["AISC_Manual_Label"]] = name
        row[COLUMN["W"]] = number(weight)
        row[COLUMN["d"]] = f"{d:.3f}"
        row[COLUMN["bf"]] = f"{bf:.3f}"
        row[COLUMN["tw"]] = f"{tw:.3f}"
        row[COLUMN["tf"]] = f"{tf:.3f}"
        rows.append(row)
    write_rows("aisc_v15.csv", rows)
    return len(rows) - 1


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else \
        "/usr/share/freecad/Mod/Arch/Presets/profiles.csv"
    os.makedirs(HERE, exist_ok=True)
    print(f"tube_sizes.csv: {write_tubes()} rows")
    print(f"aisc_v15.csv: {write_w_shapes(source)} rows")


if __name__ == "__main__":
    main()
