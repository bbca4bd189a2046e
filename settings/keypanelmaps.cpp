/*
 * Turns three constant tables of key bindings into lists of keypanel_row_t, the row type of the
 * key panel page. A table entry holds only what differs between the built-in rows, and rowsOf
 * derives the rest: Pressed is set on every row, and Released follows from whether the entry names
 * a release action. The public methods pick a table and hand it to rowsOf, which keeps the table's
 * order. The tables are read-only and no list is kept, so each call builds a new one that the
 * caller may change without affecting the next call.
 */
#include <settings/keypanelmaps.h>

#include <iterator>

namespace
{

// A map row: the key code, the press action and its parameter, the release action (none:
// the row acts on a press only) and the Shift flag.
struct MapRow {
    // The codes in these tables run from 0 to 1003. 0 is a real key here, since a row not in use
    // is marked by -1.
    int code;
    // Never null in these tables. A name that ends in a colon, such as "select-axis:", has a
    // parameter in the next field; a name without one has nullptr there. Keep the two in step when
    // adding a row.
    const char *pressAction;
    // No text here holds a semicolon. The exchange file separates its nine fields with semicolons
    // and has no quoting, so a parameter such as "a;b" would make ten fields, and the row would be
    // skipped when read back.
    const char *pressParam;
    // This pointer alone decides whether the row acts on a release, so it must be nullptr, not "",
    // for a row that acts on the press only: rowsOf tests the pointer and not the text.
    const char *releaseAction;
    // Tells apart two rows with the same code, as for key 51 in DefaultKeys2: "7" with false, "G"
    // with true.
    bool shift;
};

// A jog row pairs its start with a stop. One that names a single axis releases with that axis's
// own stop, as key 63 does with "jog-3-plus" and "jog-3-stop"; one that names two, as key 64 does
// with "jog-0-minus-1-plus", releases with the plain "jog-stop". A new jog row needs its release
// action too, since without it the row does nothing on the release. Keys 73, 75 and 77 share
// "jog-ctrl-set", and each carries its own "jog-ctrl-clear".
const MapRow DefaultKeys1[] = {
    {24, "key-press-delete", nullptr, nullptr, false},
    {40, "key-press-key1", nullptr, nullptr, false},
    {41, "key-press-key2", nullptr, nullptr, false},
    {42, "key-press-key3", nullptr, nullptr, false},
    {30, "key-press-key4", nullptr, nullptr, false},
    {31, "key-press-key5", nullptr, nullptr, false},
    {32, "key-press-key6", nullptr, nullptr, false},
    {20, "key-press-key7", nullptr, nullptr, false},
    {21, "key-press-key8", nullptr, nullptr, false},
    {22, "key-press-key9", nullptr, nullptr, false},
    {51, "key-press-key0", nullptr, nullptr, false},
    {43, "player-nc-reset", nullptr, nullptr, false},
    {44, "player-skip-forward", nullptr, nullptr, false},
    {50, "key-press-backspace", nullptr, nullptr, false},
    {52, "key-press-dot", nullptr, nullptr, false},
    {54, "key-press-enter", nullptr, nullptr, false},
    {56, "key-press-escape", nullptr, nullptr, false},
    {63, "jog-3-plus", nullptr, "jog-3-stop", false},
    {64, "jog-0-minus-1-plus", nullptr, "jog-stop", false},
    {65, "jog-1-plus", nullptr, "jog-1-stop", false},
    {66, "jog-0-plus-1-plus", nullptr, "jog-stop", false},
    {67, "jog-2-plus", nullptr, "jog-2-stop", false},
    {74, "jog-0-minus", nullptr, "jog-0-stop", false},
    {76, "jog-0-plus", nullptr, "jog-0-stop", false},
    {83, "jog-3-minus", nullptr, "jog-3-stop", false},
    {84, "jog-0-minus-1-minus", nullptr, "jog-stop", false},
    {85, "jog-1-minus", nullptr, "jog-1-stop", false},
    {86, "jog-0-plus-1-minus", nullptr, "jog-stop", false},
    {87, "jog-2-minus", nullptr, "jog-2-stop", false},
    {73, "jog-ctrl-set", nullptr, "jog-ctrl-clear", false},
    {75, "jog-ctrl-set", nullptr, "jog-ctrl-clear", false},
    {77, "jog-ctrl-set", nullptr, "jog-ctrl-clear", false},
    {23, "file-open", nullptr, nullptr, false},
    {25, "plc-run:", "M03/#5524", nullptr, false},
    {35, "plc-run:", "M04/#5524", nullptr, false},
    {45, "plc-run:", "M05/0", nullptr, false},
    {26, "plc-run:", "M07/0", nullptr, false},
    {36, "plc-run:", "M08/0", nullptr, false},
    {46, "plc-run:", "M09/0", nullptr, false},
    {68, "select-axis:", "x", nullptr, false},
    {78, "select-axis:", "y", nullptr, false},
    {88, "select-axis:", "z", nullptr, false},
    {98, "select-axis:", "a", nullptr, false},
    {27, "parking-position-save", nullptr, nullptr, false},
    {28, "parking-position-move-to", nullptr, nullptr, false},
    {47, "direct-run-confirm:", "Run Homing for All Axes (Macro M138)$M138", nullptr, false},
    {48, "direct-run-confirm:", "Move to position (0,0,Tool_Lift). Macro M302$M302", nullptr,
     false},
    {37, "work-coordinate-set", nullptr, nullptr, false},
    {38, "work-coordinate-reset", nullptr, nullptr, false},
    {1003, "player-play", nullptr, nullptr, false},
    {1000, "player-stop", nullptr, nullptr, false},
    {33, "mdi-open", nullptr, nullptr, false},
    {99, "mdi-open", nullptr, nullptr, false},
};

// Where a key has a Shift binding, its row comes right after the plain one, as with key 1:
// "file-open", then "file-open-dxf". Characters such as the dot, the blank and the signs are given
// to "xkey-press:" by name ("dot", "space", "minus", "plus"), digits and letters as themselves.
// Key 172 is the one row besides the jog rows with a release action: it pairs "key-press-shift"
// with "key-release-shift".
const MapRow DefaultKeys2[] = {
    {51, "xkey-press:", "7", nullptr, false},
    {51, "xkey-press:", "G", nullptr, true},
    {50, "xkey-press:", "8", nullptr, false},
    {50, "xkey-press:", "X", nullptr, true},
    {48, "xkey-press:", "9", nullptr, false},
    {48, "xkey-press:", "Y", nullptr, true},
    {35, "xkey-press:", "4", nullptr, false},
    {35, "xkey-press:", "J", nullptr, true},
    {34, "xkey-press:", "5", nullptr, false},
    {34, "xkey-press:", "A", nullptr, true},
    {32, "xkey-press:", "6", nullptr, false},
    {32, "xkey-press:", "B", nullptr, true},
    {179, "xkey-press:", "1", nullptr, false},
    {179, "xkey-press:", "M", nullptr, true},
    {178, "xkey-press:", "2", nullptr, false},
    {178, "xkey-press:", "Z", nullptr, true},
    {176, "xkey-press:", "3", nullptr, false},
    {176, "xkey-press:", "F", nullptr, true},
    {163, "xkey-press:", "dot", nullptr, false},
    {163, "xkey-press:", "T", nullptr, true},
    {162, "xkey-press:", "0", nullptr, false},
    {162, "xkey-press:", "I", nullptr, true},
    {160, "xkey-press:", "space", nullptr, false},
    {160, "xkey-press:", "P", nullptr, true},
    {99, "xkey-press:", "minus", nullptr, false},
    {96, "xkey-press:", "plus", nullptr, false},
    {98, "key-press-up", nullptr, nullptr, false},
    {83, "key-press-left", nullptr, nullptr, false},
    {82, "key-press-down", nullptr, nullptr, false},
    {80, "key-press-right", nullptr, nullptr, false},
    {60, "xkey-press:", "enter", nullptr, false},
    {44, "xkey-press:", "escape", nullptr, false},
    {188, "xkey-press:", "insert", nullptr, false},
    {172, "key-press-shift", nullptr, "key-release-shift", false},
    {108, "key-press-delete", nullptr, nullptr, false},
    {165, "xkey-press:", "enter", nullptr, false},
    {171, "xkey-press:", "escape", nullptr, false},
    {101, "player-play", nullptr, nullptr, false},
    {84, "player-stop", nullptr, nullptr, false},
    {21, "mdi-open", nullptr, nullptr, false},
    {149, "jog-3-plus", nullptr, "jog-3-stop", false},
    {148, "jog-0-minus-1-plus", nullptr, "jog-stop", false},
    {154, "jog-1-plus", nullptr, "jog-1-stop", false},
    {153, "jog-0-plus-1-plus", nullptr, "jog-stop", false},
    {152, "jog-2-plus", nullptr, "jog-2-stop", false},
    {132, "jog-0-minus", nullptr, "jog-0-stop", false},
    {137, "jog-0-plus", nullptr, "jog-0-stop", false},
    {117, "jog-3-minus", nullptr, "jog-3-stop", false},
    {116, "jog-0-minus-1-minus", nullptr, "jog-stop", false},
    {122, "jog-1-minus", nullptr, "jog-1-stop", false},
    {121, "jog-0-plus-1-minus", nullptr, "jog-stop", false},
    {120, "jog-2-minus", nullptr, "jog-2-stop", false},
    {151, "speed-override-inc", nullptr, nullptr, false},
    {119, "speed-override-dec", nullptr, nullptr, false},
    {135, "speed-override:", "100", nullptr, false},
    {0, "show-widget-work", nullptr, nullptr, false},
    {1, "file-open", nullptr, nullptr, false},
    {1, "file-open-dxf", nullptr, nullptr, true},
    {0, "show-widget-work", nullptr, nullptr, false},
    {4, "show-widget-lib", nullptr, nullptr, false},
    {5, "show-widget-rotation-tab", nullptr, nullptr, false},
    {11, "show-widget-edit", nullptr, nullptr, false},
    {69, "show-widget-config", nullptr, nullptr, false},
    {3, "show-widget-user:", "quick-power", nullptr, false},
    {68, "show-widget-user:", "user-tab", nullptr, false},
    {20, "player-skip-backward", nullptr, nullptr, false},
    {24, "player-skip-forward", nullptr, nullptr, false},
    {25, "player-skip-forward10", nullptr, nullptr, false},
    {26, "player-skip-backward10", nullptr, nullptr, false},
    {33, "file-refresh", nullptr, nullptr, false},
    {36, "view-zoom-out", nullptr, nullptr, false},
    {37, "view-fit", nullptr, nullptr, false},
    {43, "view-zoom-in", nullptr, nullptr, false},
    {196, "player-nc-reset", nullptr, nullptr, false},
    {202, "player-nc-tie", nullptr, nullptr, false},
    {201, "player-back-to-path", nullptr, nullptr, false},
    // The parameter keeps its two blanks before "Z"; the store simplifies them.
    {200, "direct-run:", "N20 G90 G10 L2 P#5220 X[#5021-#5401] Y[#5022-#5402]  Z[#5023-#5403]",
     nullptr, false},
};

// "Load Nar Keys". A second row for key 24 ("plc-run:" with the
// parameter "plc-run:M114/0", which would start a procedure named "plc-run:M114") is left out:
// the first row for key 24 binds it to "M114/0".
const MapRow NarKeys[] = {
    {3, "direct-run:", "M105", nullptr, false},
    {31, "key-press-escape", nullptr, nullptr, false},
    {32, "player-nc-reset", nullptr, nullptr, false},
    {33, "direct-run:", "G90 G10 L70 P#5220 X0 Y0", nullptr, false},
    {34, "show-widget-user:", "cadcam", nullptr, false},
    {35, "key-press-enter", nullptr, nullptr, false},
    {21, "direct-run-confirm:",
     "Uruchom procedure bazowania wszystkich osi (M138) Czy jestes pewny?$M138", nullptr, false},
    {22, "player-back-to-path", nullptr, nullptr, false},
    {23, "player-play-back", nullptr, nullptr, false},
    {24, "plc-run:", "M114/0", nullptr, false},
    {25, "player-play", nullptr, nullptr, false},
    {41, "toggle-virtual-keyboard", nullptr, nullptr, false},
    {42, "plc-run:", "M106/0", nullptr, false},
    {43, "plc-run:", "M104/0", nullptr, false},
    {44, "plc-run:", "M113/0", nullptr, false},
    {45, "plc-run:", "M107/0", nullptr, false},
    {15, "plc-run:", "M110/0", nullptr, false},
    {13, "plc-run:", "M103/0", nullptr, false},
    {5, "plc-run:", "M162/15", nullptr, false},
    {2, "jog-2-minus", nullptr, "jog-2-stop", false},
    {4, "jog-2-plus", nullptr, "jog-2-stop", false},
};

// Taking the array by reference lets the compiler deduce its length N, so a row added to a table
// needs no count changed here. A plain pointer parameter would lose the length, and the loop over
// the map would not compile.
template <std::size_t N> QList<keypanel_row_t> rowsOf(const MapRow (&map)[N])
{
    QList<keypanel_row_t> rows;
    rows.reserve(int(N));
    for (const MapRow &entry : map) {
        keypanel_row_t row;
        row.code = entry.code;
        row.pressed = true;
        // Key 76 of the first map, with "jog-0-stop", gets true; key 24, with nullptr, gets false.
        row.released = entry.releaseAction != nullptr;
        // The bytes are read as Latin-1, one character each, so the table texts should stay plain
        // ASCII: a letter stored as two UTF-8 bytes would turn into two wrong characters.
        row.pressAction = QLatin1String(entry.pressAction);
        row.pressParam = QLatin1String(entry.pressParam);
        // QLatin1String takes a null pointer as an empty text, so the nullptr entries for
        // parameters and release actions need no test and come out as empty strings. The release
        // parameter is not set at all and keeps its empty default.
        row.releaseAction = QLatin1String(entry.releaseAction);
        row.shift = entry.shift;
        rows << row;
    }
    return rows;
}

} // namespace

// The first row comes out as code 24 with "key-press-delete", Pressed on and Released off. No row
// of this map uses Shift.
QList<keypanel_row_t> KeyPanelMaps::defaultKeys1()
{
    return rowsOf(DefaultKeys1);
}

// Rows of one key stay separate and are not merged: the first two both have code 51, one with "7"
// and Shift off, the other with "G" and Shift on.
QList<keypanel_row_t> KeyPanelMaps::defaultKeys2()
{
    return rowsOf(DefaultKeys2);
}

// Only the last two rows, keys 2 and 4, have Released on, both with "jog-2-stop".
QList<keypanel_row_t> KeyPanelMaps::narKeys()
{
    return rowsOf(NarKeys);
}
