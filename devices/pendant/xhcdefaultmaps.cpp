/*
 * Keeps the default key bindings as constant tables and hands each out as a pointer with its
 * length. The accessors go through xhcMapOf, which takes the length from the array type, so adding
 * a row needs no count changed. The tables live as long as the program; callers do not free them.
 * Within a table the keys ascend and none occurs twice, and the same key number can mean different
 * actions in different tables.
 */
#include <devices/pendant/xhcdefaultmaps.h>

namespace
{

// Only "direct-run:" rows carry a parameter. Axis 2 has minus on the lower key (50), while axes 0
// and 1 have plus there.
const XhcDefaultBinding Whb02Map[] = {
    {1, "player-stop", ""},
    {2, "player-play", ""},
    {5, "player-back-to-path", ""},
    {9, "direct-run:", "G90G10L70 P#5220 X0"},
    {10, "direct-run:", "G90G10L70 P#5220 Y0"},
    {11, "direct-run:", "G90G10L70 P#5220 Z0"},
    {12, "player-nc-reset", ""},
    {22, "key-press-enter", ""},
    {23, "key-press-escape", ""},
    {30, "jog-override-inc", ""},
    {31, "jog-override-dec", ""},
    {34, "speed-override-inc", ""},
    {35, "speed-override-dec", ""},
    {37, "jog-0-plus", ""},
    {38, "jog-0-minus", ""},
    {47, "jog-1-plus", ""},
    {48, "jog-1-minus", ""},
    {50, "jog-2-minus", ""},
    {51, "jog-2-plus", ""},
};

// An action may sit on two keys: 15 and 17 both give jog-2-plus, 23 and 25 both jog-2-minus, so a
// search by action can find more than one row.
const XhcDefaultBinding Phb02bMap[] = {
    {1, "player-nc-reset", ""},
    {2, "player-stop", ""},
    {4, "player-play", ""},
    {5, "player-back-to-path", ""},
    {7, "direct-run:", "G90G10L70 P#5220 X0 Y0"},
    {10, "direct-run:", "M138"},
    {15, "jog-2-plus", ""},
    {16, "jog-1-plus", ""},
    {17, "jog-2-plus", ""},
    {19, "jog-0-minus", ""},
    {20, "jog-shift-toggle", ""},
    {21, "jog-0-plus", ""},
    {23, "jog-2-minus", ""},
    {24, "jog-1-minus", ""},
    {25, "jog-2-minus", ""},
    {27, "speed-override-dec", ""},
    {29, "speed-override-inc", ""},
};

// The line of key 12 has two blocks whose order matters: Z moves first, in machine coordinates
// (G53), and only then do X and Y go to zero. Keys 19 and 40 share one action, as do 20 and 36.
const XhcDefaultBinding Phb03sMap[] = {
    {1, "player-stop", ""},
    {2, "player-play", ""},
    {3, "player-back-to-path", ""},
    {5, "direct-run:", "M400"},
    {6, "direct-run:", "G90G10L70 P#5220 X0"},
    {7, "direct-run:", "G90G10L70 P#5220 Y0"},
    {8, "direct-run:", "G90G10L70 P#5220 Z0"},
    {11, "toggle-button-spindle", ""},
    {12, "direct-run:", "G90 G53 G0 Z [#5433 - 1];G90G0X0Y0"},
    {16, "direct-run:", "M138"},
    {19, "speed-override-dec", ""},
    {20, "speed-override-inc", ""},
    {22, "key-press-enter", ""},
    {23, "key-press-escape", ""},
    {24, "speed-spindle-inc", ""},
    {25, "speed-spindle-dec", ""},
    {33, "jog-0-plus", ""},
    {34, "jog-2-minus", ""},
    {35, "jog-0-minus", ""},
    {36, "speed-override-inc", ""},
    {37, "jog-1-plus", ""},
    {38, "jog-1-minus", ""},
    {39, "jog-2-plus", ""},
    {40, "speed-override-dec", ""},
};

// Has no jog rows. Key 8 takes its Z target from the variable #7020, as does key 12 of Phb04bMap.
const XhcDefaultBinding Whb04lMap[] = {
    {2, "player-play", ""},
    {3, "player-back-to-path", ""},
    {4, "direct-run:", "M400"},
    {6, "pendant-work-coordinate-set-half", ""},
    {7, "pendant-work-coordinate-reset", ""},
    {8, "direct-run:", "G90G0Z[#7020]"},
    {9, "direct-run:", "M302"},
    {12, "toggle-button-spindle", ""},
    {13, "pendant-set-mul", ""},
    {22, "player-stop", ""},
    {23, "player-nc-reset", ""},
};

const XhcDefaultBinding Phb04bMap[] = {
    {1, "player-nc-reset", ""},
    {2, "player-stop", ""},
    {3, "player-play", ""},
    {4, "speed-override-inc", ""},
    {5, "speed-override-dec", ""},
    {6, "speed-spindle-inc", ""},
    {7, "speed-spindle-dec", ""},
    {8, "file-open", ""},
    {9, "pendant-work-coordinate-reset", ""},
    {10, "direct-run:", "M302"},
    {11, "toggle-button-spindle", ""},
    {12, "direct-run:", "G90G0Z[#7020]"},
};

// The table is taken by reference to keep its length: Phb04bMap gives N = 12. As a plain pointer
// the length would be lost.
template <std::size_t N> XhcDefaultMap xhcMapOf(const XhcDefaultBinding (&table)[N])
{
    return {table, N};
}

} // namespace

namespace XhcDefaultMaps
{

XhcDefaultMap whb02()
{
    return xhcMapOf(Whb02Map);
}

XhcDefaultMap phb02b()
{
    return xhcMapOf(Phb02bMap);
}

XhcDefaultMap phb03s()
{
    return xhcMapOf(Phb03sMap);
}

XhcDefaultMap whb04l()
{
    return xhcMapOf(Whb04lMap);
}

XhcDefaultMap phb04b()
{
    return xhcMapOf(Phb04bMap);
}

XhcDefaultMap whb04s()
{
    // C++ has no array of zero length for xhcMapOf to take, so the empty map is a null pointer;
    // callers must go by the size before reading a binding.
    return {nullptr, 0};
}

} // namespace XhcDefaultMaps
