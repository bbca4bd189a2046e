/*
 * Resolves a part identification number to a row of a constant chip table, and a row to the
 * sectors a download programs. The row index links the steps: lpcFindPart yields it, lpcChipType
 * turns it into a row, and lpcFlashLayout and lpcRamLayout build a layout by value from that row.
 * The row's family code picks the RAM addresses the RAM layout is computed from. A lookup that
 * fails raises no error but gives a neutral result (row 0, a layout without sectors, size 0 or
 * address 0xFFFFFFFF), so callers have to test for these.
 */
#include <devices/lpc/lpctypes.h>

#include <algorithm>
#include <iterator>

// Sector layouts as the chips' user manuals give them.
const quint32 SectorTable_8xx[16] = {
    1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024,
    1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024,
};

// Eight sectors of 8 KiB and seven of 64 KiB, 512 KiB in all. The 4333 row uses the first 11, 64 +
// 3 * 64 = 256 KiB, and the 4337 row all 15, so both reach half of their flashKiB.
const quint32 SectorTable_43xx[15] = {
    8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192,
    65536, 65536, 65536, 65536, 65536, 65536, 65536,
};

// Same sizes as SectorTable_43xx, yet an array of its own with its own entry in
// lpcSectorTableLength, which tells tables apart by address. The flashless 18xx rows point here
// too, with a sectorCount of 0.
const quint32 SectorTable_18xx[15] = {
    8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192,
    65536, 65536, 65536, 65536, 65536, 65536, 65536,
};

// Sixteen sectors of 4 KiB, then fourteen of 32 KiB, 512 KiB in all. The sectorCount of a row sets
// how far it reaches: 18 sectors give 64 + 2 * 32 = 128 KiB, 22 give 256 and 30 give 512. The 1110
// to 1115 and the 13xx rows stay within the 4 KiB sectors.
const quint32 SectorTable_17xx[30] = {
    4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096,
    4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096,
    32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768,
    32768, 32768, 32768, 32768, 32768, 32768,
};

// Small sectors at both ends with 32 KiB ones between: 8 * 4 + 14 * 32 + 6 * 4 = 504 KiB. The
// first 9, 11 and 15 sectors end at 64, 128 and 256 KiB. 27 sectors stop at 500 KiB and 28 at 504,
// short of the 512 in flashKiB, so that field is no measure of what can be programmed.
const quint32 SectorTable_213x[28] = {
    4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096,
    32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768,
    32768, 32768, 32768, 32768, 32768, 32768, 4096, 4096,
    4096, 4096, 4096, 4096,
};

// 8 * 8 + 2 * 64 + 7 * 8 = 248 KiB, 8 KiB less than the flashKiB of the rows that use it. The size
// changes twice, so the offset of a sector is the sum of the sizes before it, not a product:
// sector 10 starts at 192 KiB.
const quint32 SectorTable_212x[17] = {
    8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192,
    65536, 65536, 8192, 8192, 8192, 8192, 8192, 8192,
    8192,
};

// 15 * 8 = 120 KiB, 8 KiB less than the 128 in the rows with flash. The flashless 2210 row points
// here with a sectorCount of 0.
const quint32 SectorTable_211x[15] = {
    8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192,
    8192, 8192, 8192, 8192, 8192, 8192, 8192,
};

// 8 * 8 = 64 KiB, the whole flashKiB of the 2109 row.
const quint32 SectorTable_2109[8] = {
    8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192,
};

// 8 * 4 = 32 KiB, the whole flashKiB of the 2103 row.
const quint32 SectorTable_2103[8] = {
    4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096,
};

// Equal in content to SectorTable_211x but a separate array, so a change to one does not reach the
// other.
const quint32 SectorTable_210x[15] = {
    8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192,
    8192, 8192, 8192, 8192, 8192, 8192, 8192,
};

// partId, partId2, checkPartId2, productName, flashKiB, ramKiB, sectorCount, copyLimit,
// sectorSizes, family
const LpcChipType LPCtypes[LpcTypeRows] = {
    {0, 0, 0, nullptr, 0, 0, 0, 0, nullptr, LpcFamilyNone},
    {0x8100, 0, 0, "810M021FN8", 4, 1, 4, 256, SectorTable_8xx, 7},
    {0x8110, 0, 0, "811M001FDH16", 8, 2, 8, 1024, SectorTable_8xx, 7},
    {0x8120, 0, 0, "812M101FDH16", 16, 4, 16, 1024, SectorTable_8xx, 7},
    {0x8121, 0, 0, "812M101FD20", 16, 4, 16, 1024, SectorTable_8xx, 7},
    {0x8122, 0, 0, "812M101FDH20", 16, 4, 16, 1024, SectorTable_8xx, 7},
    {0x2500102B, 0, 0, "1102", 32, 8, 8, 4096, SectorTable_17xx, 6},
    {0xA07102B, 0, 0, "1110.../002", 4, 1, 1, 1024, SectorTable_17xx, 6},
    {0x1A07102B, 0, 0, "1110.../002", 4, 1, 1, 1024, SectorTable_17xx, 6},
    {0xA16D02B, 0, 0, "1111.../002", 8, 2, 2, 1024, SectorTable_17xx, 6},
    {0x1A16D02B, 0, 0, "1111.../002", 8, 2, 2, 1024, SectorTable_17xx, 6},
    {0x41E502B, 0, 0, "1111.../101", 8, 2, 2, 1024, SectorTable_17xx, 6},
    {0x2516D02B, 0, 0, "1111.../102", 8, 2, 2, 1024, SectorTable_17xx, 6},
    {0x416502B, 0, 0, "1111.../201", 8, 4, 2, 1024, SectorTable_17xx, 6},
    {0x2516902B, 0, 0, "1111.../202", 8, 4, 2, 1024, SectorTable_17xx, 6},
    {0x42D502B, 0, 0, "1112.../101", 16, 2, 4, 1024, SectorTable_17xx, 6},
    {0x2524D02B, 0, 0, "1112.../102", 16, 2, 4, 1024, SectorTable_17xx, 6},
    {0xA24902B, 0, 0, "1112.../102", 16, 4, 4, 1024, SectorTable_17xx, 6},
    {0x1A24902B, 0, 0, "1112.../102", 16, 4, 4, 1024, SectorTable_17xx, 6},
    {0x425502B, 0, 0, "1112.../201", 16, 4, 4, 1024, SectorTable_17xx, 6},
    {0x2524902B, 0, 0, "1112.../202", 16, 4, 4, 1024, SectorTable_17xx, 6},
    {0x434502B, 0, 0, "1113.../201", 24, 4, 6, 1024, SectorTable_17xx, 6},
    {0x2532902B, 0, 0, "1113.../202", 24, 4, 6, 1024, SectorTable_17xx, 6},
    {0x434102B, 0, 0, "1113.../301", 24, 8, 6, 4096, SectorTable_17xx, 6},
    {0x2532102B, 0, 0, "1113.../302", 24, 8, 6, 4096, SectorTable_17xx, 6},
    {0xA40902B, 0, 0, "1114.../102", 32, 4, 8, 1024, SectorTable_17xx, 6},
    {0x1A40902B, 0, 0, "1114.../102", 32, 4, 8, 1024, SectorTable_17xx, 6},
    {0x444502B, 0, 0, "1114.../201", 32, 4, 8, 1024, SectorTable_17xx, 6},
    {0x2540902B, 0, 0, "1114.../202", 32, 4, 8, 1024, SectorTable_17xx, 6},
    {0x444102B, 0, 0, "1114.../301", 32, 8, 8, 4096, SectorTable_17xx, 6},
    {0x2540102B, 0, 0, "1114.../302", 32, 8, 8, 4096, SectorTable_17xx, 6},
    {0x40042, 0, 0, "1114.../203", 32, 8, 8, 4096, SectorTable_17xx, 6},
    {0x40040, 0, 0, "1114.../303", 32, 8, 8, 4096, SectorTable_17xx, 6},
    {0x40060, 0, 0, "1114.../323", 32, 8, 8, 4096, SectorTable_17xx, 6},
    {0x40070, 0, 0, "1114.../333", 32, 8, 8, 4096, SectorTable_17xx, 6},
    {0x50080, 0, 0, "1115.../303", 64, 8, 16, 4096, SectorTable_17xx, 6},
    {0x1421102B, 0, 0, "11C12.../301", 16, 8, 4, 4096, SectorTable_17xx, 6},
    {0x1440102B, 0, 0, "11C14.../301", 32, 8, 8, 4096, SectorTable_17xx, 6},
    {0x1431102B, 0, 0, "11C22.../301", 16, 8, 4, 4096, SectorTable_17xx, 6},
    {0x1430102B, 0, 0, "11C24.../301", 32, 8, 8, 4096, SectorTable_17xx, 6},
    {0x364002B, 0, 0, "1224.../101", 32, 8, 4, 2048, SectorTable_17xx, 6},
    {0x364202B, 0, 0, "1224.../121", 48, 12, 32, 4096, SectorTable_17xx, 6},
    {0x365002B, 0, 0, "1225.../301", 64, 16, 32, 4096, SectorTable_17xx, 6},
    {0x365202B, 0, 0, "1225.../321", 80, 20, 32, 4096, SectorTable_17xx, 6},
    {0x366002B, 0, 0, "1226", 96, 24, 32, 4096, SectorTable_17xx, 6},
    {0x367002B, 0, 0, "1227", 128, 32, 32, 4096, SectorTable_17xx, 6},
    {0x2C42502B, 0, 0, "1311", 8, 4, 2, 1024, SectorTable_17xx, 5},
    {0x1816902B, 0, 0, "1311/01", 8, 4, 2, 1024, SectorTable_17xx, 5},
    {0x2C40102B, 0, 0, "1313", 32, 8, 8, 4096, SectorTable_17xx, 5},
    {0x1830102B, 0, 0, "1313/01", 32, 8, 8, 4096, SectorTable_17xx, 5},
    {0x3D01402B, 0, 0, "1342", 16, 4, 4, 1024, SectorTable_17xx, 5},
    {0x3D00002B, 0, 0, "1343", 32, 8, 8, 4096, SectorTable_17xx, 5},
    {0x25001118, 0, 0, "1751", 32, 8, 8, 4096, SectorTable_17xx, 4},
    {0x25001121, 0, 0, "1752", 64, 16, 16, 4096, SectorTable_17xx, 4},
    {0x25011722, 0, 0, "1754", 128, 32, 18, 4096, SectorTable_17xx, 4},
    {0x25011723, 0, 0, "1756", 256, 32, 22, 4096, SectorTable_17xx, 4},
    {0x25013F37, 0, 0, "1758", 512, 64, 30, 4096, SectorTable_17xx, 4},
    {0x25113737, 0, 0, "1759", 512, 64, 30, 4096, SectorTable_17xx, 4},
    {0x26011922, 0, 0, "1764", 128, 32, 18, 4096, SectorTable_17xx, 4},
    {0x26013733, 0, 0, "1765", 256, 64, 22, 4096, SectorTable_17xx, 4},
    {0x26013F33, 0, 0, "1766", 256, 64, 22, 4096, SectorTable_17xx, 4},
    {0x26012837, 0, 0, "1767", 512, 64, 30, 4096, SectorTable_17xx, 4},
    {0x26013F37, 0, 0, "1768", 512, 64, 30, 4096, SectorTable_17xx, 4},
    {0x26113F37, 0, 0, "1769", 512, 64, 30, 4096, SectorTable_17xx, 4},
    {0x27011132, 0, 0, "1774", 128, 40, 18, 4096, SectorTable_17xx, 4},
    {0x27191F43, 0, 0, "1776", 256, 80, 22, 4096, SectorTable_17xx, 4},
    {0x27193747, 0, 0, "1777", 512, 96, 30, 4096, SectorTable_17xx, 4},
    {0x27193F47, 0, 0, "1778", 512, 96, 30, 4096, SectorTable_17xx, 4},
    {0x281D1743, 0, 0, "1785", 256, 80, 22, 4096, SectorTable_17xx, 4},
    {0x281D1F43, 0, 0, "1786", 256, 80, 22, 4096, SectorTable_17xx, 4},
    {0x281D3747, 0, 0, "1787", 512, 96, 30, 4096, SectorTable_17xx, 4},
    {0x281D3F47, 0, 0, "1788", 512, 96, 30, 4096, SectorTable_17xx, 4},
    {0xF00B1B3F, 0, 1, "1810", 0, 32, 0, 8192, SectorTable_18xx, 3},
    {0xF00A9B3C, 0, 1, "1820", 0, 32, 0, 8192, SectorTable_18xx, 3},
    {0xF0009A30, 0, 1, "1830", 0, 32, 0, 8192, SectorTable_18xx, 3},
    {0xF001DA30, 0x44, 1, "1833", 512, 32, 11, 8192, SectorTable_18xx, 3},
    {0xF001DA30, 0, 1, "1837", 1024, 32, 15, 8192, SectorTable_18xx, 3},
    {0xF0009830, 0, 1, "1850", 0, 32, 0, 8192, SectorTable_18xx, 3},
    {0xF001D830, 0x44, 1, "1853", 512, 32, 11, 8192, SectorTable_18xx, 3},
    {0xF001D830, 0, 1, "1857", 1024, 32, 15, 8192, SectorTable_18xx, 3},
    {0x4FF11, 0, 0, "2103", 32, 8, 8, 4096, SectorTable_2103, 2},
    {0xFFF0FF12, 0, 0, "2104", 128, 16, 15, 8192, SectorTable_210x, 2},
    {0xFFF0FF22, 0, 0, "2105", 128, 32, 15, 8192, SectorTable_210x, 2},
    {0xFFF0FF32, 0, 0, "2106", 128, 64, 15, 8192, SectorTable_210x, 2},
    {0x201FF01, 0, 0, "2109", 64, 8, 8, 4096, SectorTable_2109, 2},
    {0x101FF12, 0, 0, "2114", 128, 16, 15, 8192, SectorTable_211x, 2},
    {0x201FF12, 0, 0, "2119", 128, 16, 15, 8192, SectorTable_211x, 2},
    {0x101FF13, 0, 0, "2124", 256, 16, 17, 8192, SectorTable_212x, 2},
    {0x201FF13, 0, 0, "2129", 256, 16, 17, 8192, SectorTable_212x, 2},
    {0x2FF01, 0, 0, "2131", 32, 8, 8, 4096, SectorTable_213x, 2},
    {0x2FF11, 0, 0, "2132", 64, 16, 9, 4096, SectorTable_213x, 2},
    {0x2FF12, 0, 0, "2134", 128, 16, 11, 4096, SectorTable_213x, 2},
    {0x2FF23, 0, 0, "2136", 256, 32, 15, 4096, SectorTable_213x, 2},
    {0x2FF25, 0, 0, "2138", 512, 32, 27, 4096, SectorTable_213x, 2},
    {0x402FF01, 0, 0, "2141", 32, 8, 8, 4096, SectorTable_213x, 2},
    {0x402FF11, 0, 0, "2142", 64, 16, 9, 4096, SectorTable_213x, 2},
    {0x402FF12, 0, 0, "2144", 128, 16, 11, 4096, SectorTable_213x, 2},
    {0x402FF23, 0, 0, "2146", 256, 40, 15, 4096, SectorTable_213x, 2},
    {0x402FF25, 0, 0, "2148", 512, 40, 27, 4096, SectorTable_213x, 2},
    {0x301FF13, 0, 0, "2194", 256, 16, 17, 8192, SectorTable_212x, 2},
    {0x301FF12, 0, 0, "2210", 0, 16, 0, 8192, SectorTable_211x, 2},
    {0x401FF12, 0, 0, "2212", 128, 16, 15, 8192, SectorTable_211x, 2},
    {0x601FF13, 0, 0, "2214", 256, 16, 17, 8192, SectorTable_212x, 2},
    {0x401FF13, 0, 0, "2292", 256, 16, 17, 8192, SectorTable_212x, 2},
    {0x501FF13, 0, 0, "2294", 256, 16, 17, 8192, SectorTable_212x, 2},
    {0x1600F701, 0, 0, "2361", 128, 34, 11, 4096, SectorTable_213x, 2},
    {0x1600FF22, 0, 0, "2362", 128, 34, 11, 4096, SectorTable_213x, 2},
    {0x603FB02, 0, 0, "2364", 128, 34, 11, 4096, SectorTable_213x, 2},
    {0x1600F902, 0, 0, "2364", 128, 34, 11, 4096, SectorTable_213x, 2},
    {0x1600E823, 0, 0, "2365", 256, 58, 15, 4096, SectorTable_213x, 2},
    {0x603FB23, 0, 0, "2366", 256, 58, 15, 4096, SectorTable_213x, 2},
    {0x1600F923, 0, 0, "2366", 256, 58, 15, 4096, SectorTable_213x, 2},
    {0x1600E825, 0, 0, "2367", 512, 58, 15, 4096, SectorTable_213x, 2},
    {0x603FB25, 0, 0, "2368", 512, 58, 28, 4096, SectorTable_213x, 2},
    {0x1600F925, 0, 0, "2368", 512, 58, 28, 4096, SectorTable_213x, 2},
    {0x1700E825, 0, 0, "2377", 512, 58, 28, 4096, SectorTable_213x, 2},
    {0x703FF25, 0, 0, "2378", 512, 58, 28, 4096, SectorTable_213x, 2},
    {0x1600FD25, 0, 0, "2378", 512, 58, 28, 4096, SectorTable_213x, 2},
    {0x1700FD25, 0, 0, "2378", 512, 58, 28, 4096, SectorTable_213x, 2},
    {0x1700FF35, 0, 0, "2387", 512, 98, 28, 4096, SectorTable_213x, 2},
    {0x1800F935, 0, 0, "2387", 512, 98, 28, 4096, SectorTable_213x, 2},
    {0x1800FF35, 0, 0, "2388", 512, 98, 28, 4096, SectorTable_213x, 2},
    {0x1500FF35, 0, 0, "2458", 512, 98, 28, 4096, SectorTable_213x, 2},
    {0x1600FF30, 0, 0, "2460", 0, 98, 0, 4096, SectorTable_213x, 2},
    {0x1600FF35, 0, 0, "2468", 512, 98, 28, 4096, SectorTable_213x, 2},
    {0x1701FF30, 0, 0, "2470", 0, 98, 0, 4096, SectorTable_213x, 2},
    {0x1701FF35, 0, 0, "2478", 512, 98, 28, 4096, SectorTable_213x, 2},
    {0xA00A8B3F, 0, 1, "4310", 0, 168, 0, 4096, SectorTable_43xx, 1},
    {0xA0008B3C, 0, 1, "4320", 0, 200, 0, 4096, SectorTable_43xx, 1},
    {0xA0000A30, 0, 1, "4330", 0, 264, 0, 4096, SectorTable_43xx, 1},
    {0xA001CA30, 0x44, 1, "4333", 512, 512, 11, 4096, SectorTable_43xx, 1},
    {0xA001CA30, 0, 1, "4337", 1024, 512, 15, 4096, SectorTable_43xx, 1},
    {0xA0000830, 0, 1, "4350", 0, 264, 0, 4096, SectorTable_43xx, 1},
    {0xA001C830, 0x44, 1, "4353", 512, 512, 11, 4096, SectorTable_43xx, 1},
    {0xA001C830, 0, 1, "4357", 1024, 512, 15, 4096, SectorTable_43xx, 1},
    {0xA001C830, 0xEF60000, 1, "4357", 1024, 512, 15, 4096, SectorTable_43xx, 1},
};

// Some numbers stand in several rows, and the scan direction decides which one is returned:
// 0xA001C830 is in the last three rows, and the very last, a 4357, is found. Moving rows or
// turning the loop round changes that answer.
int lpcFindPart(quint32 partId)
{
    // Stops at row 1, because row 0 is the result for an unknown chip and must not count as a
    // match.
    for (int row = LpcTypeRows - 1; row >= 1; --row) {
        if (LPCtypes[row].partId == partId)
            return row;
    }
    return 0;
}

// 0xA001C830 with 0x44 first finds the last 4357 row, which demands the second word; the second
// scan then passes both 4357 rows and returns the 4353 row. With a second word no row lists, the
// result is 0 and not the row that matched on the first word alone.
int lpcFindPart(quint32 partId, quint32 partId2)
{
    const int first = lpcFindPart(partId);
    // Only the flag of the row found first is looked at, so rows sharing a partId must agree on
    // checkPartId2.
    if (first == 0 || !LPCtypes[first].checkPartId2)
        return first;
    // Starts again from the last row, since the row found first may differ in its second word
    // while an earlier one fits.
    for (int row = LpcTypeRows - 1; row >= 1; --row) {
        if (LPCtypes[row].partId == partId && LPCtypes[row].partId2 == partId2)
            return row;
    }
    return 0;
}

// The reference points into the constant table, so it stays valid and callers need no null test.
// The pointers inside row 0 are null, though: productName and sectorSizes must be tested before
// use when the chip may be unknown.
const LpcChipType &lpcChipType(int deviceIndex)
{
    // Valid indexes run from 0 to 135; -1 and 136 both end in row 0.
    if (deviceIndex < 0 || deviceIndex >= LpcTypeRows)
        return LPCtypes[0];
    return LPCtypes[deviceIndex];
}

// The code comes from a table row, and row 0 carries LpcFamilyNone, which takes the default
// branch. A new family needs a case here and in lpcFamilyRamBase, or its chips get no RAM layout.
quint32 lpcFamilyRamStart(quint32 family)
{
    switch (family) {
    case LpcFamily2xxx:
        return 0x40000000u;
    case LpcFamily43xx:
    case LpcFamily18xx:
    case LpcFamily17xx:
    case LpcFamily13xx:
    case LpcFamily11xx:
    case LpcFamily8xx:
        return 0x10000000u;
    default:
        return 0xFFFFFFFFu;
    }
}

// The distance from the RAM start differs by family: 0x200 is 512 bytes, 0x300 is 768 and 0x270 is
// 624. lpcRamLayout loses that much of the chip's RAM.
quint32 lpcFamilyRamBase(quint32 family)
{
    // The boot loader keeps the RAM below these for itself.
    switch (family) {
    case LpcFamily43xx:
    case LpcFamily18xx:
    case LpcFamily17xx:
        return 0x10000200u;
    case LpcFamily2xxx:
        return 0x40000200u;
    case LpcFamily13xx:
    case LpcFamily11xx:
        return 0x10000300u;
    case LpcFamily8xx:
        return 0x10000270u;
    default:
        return 0xFFFFFFFFu;
    }
}

// Serves both kinds of layout, so a caller can walk the sectors without knowing which one it
// holds.
quint32 LpcSectorLayout::sectorSize(quint32 sector) const
{
    // Must come before the table access, because the array carries no length of its own. A
    // default-constructed layout has no sectors and so answers 0 for any number.
    if (sector >= sectorCount)
        return 0;
    // A null table marks the RAM layout, where only sector 0 gets this far.
    return sectorSizes ? sectorSizes[sector] : ramSectorSize;
}

// A row keeps only a pointer to its first sector size, which no longer tells the array's length;
// it is recovered by comparing addresses. A table added above needs an entry here too, otherwise
// its length is 0 and lpcFlashLayout gives its chips no sectors.
int lpcSectorTableLength(const quint32 *sectorSizes)
{
    struct Known
    {
        const quint32 *sizes;
        int length;
    };
    // std::size works here because the names still denote whole arrays, so a length follows when a
    // table grows.
    static const Known tables[] = {
        {SectorTable_8xx, int(std::size(SectorTable_8xx))},
        {SectorTable_43xx, int(std::size(SectorTable_43xx))},
        {SectorTable_18xx, int(std::size(SectorTable_18xx))},
        {SectorTable_17xx, int(std::size(SectorTable_17xx))},
        {SectorTable_213x, int(std::size(SectorTable_213x))},
        {SectorTable_212x, int(std::size(SectorTable_212x))},
        {SectorTable_211x, int(std::size(SectorTable_211x))},
        {SectorTable_2109, int(std::size(SectorTable_2109))},
        {SectorTable_2103, int(std::size(SectorTable_2103))},
        {SectorTable_210x, int(std::size(SectorTable_210x))},
    };
    for (const Known &table : tables) {
        if (table.sizes == sectorSizes)
            return table.length;
    }
    // A null pointer, as in row 0, ends here as well, since no entry is null.
    return 0;
}

// For the 1227 row the count becomes min(32, 30) = 30. An unknown chip has count 0 and table
// length 0, and a flashless part has count 0, so both yield a layout with nothing to program.
LpcSectorLayout lpcFlashLayout(int deviceIndex)
{
    const LpcChipType &chip = lpcChipType(deviceIndex);
    LpcSectorLayout layout;
    // The LPC12xx rows count more sectors than their table holds: the sectors past the table
    // are not walked, so a download never reads beyond it (an image that large exceeds those
    // chips' flash and ends as too large).
    layout.sectorCount =
        std::min(chip.sectorCount, quint32(lpcSectorTableLength(chip.sectorSizes)));
    // Independent of the sector size: with a limit of 4096, a sector of 32768 bytes takes at least
    // eight copies.
    layout.copyLimit = chip.copyLimit;
    layout.sectorSizes = chip.sectorSizes;
    return layout;
}

// For a chip with 4 KiB of RAM in family 11xx, start is 0x10000000, end 0x10001000 and base
// 0x10000300, which leaves one sector of 0xD00 = 3328 bytes. The 810 row, with 1 KiB and a base
// 0x270 above the start, leaves 1024 - 624 = 400.
LpcSectorLayout lpcRamLayout(int deviceIndex)
{
    const LpcChipType &chip = lpcChipType(deviceIndex);
    LpcSectorLayout layout;
    const quint32 start = lpcFamilyRamStart(chip.family);
    const quint32 base = lpcFamilyRamBase(chip.family);
    // The error value must not enter the arithmetic below as if it were an address.
    if (start == 0xFFFFFFFFu || base == 0xFFFFFFFFu)
        return layout;
    // Widened to 64 bits before multiplying, so that neither the product nor the sum can wrap.
    const quint64 end = quint64(start) + quint64(chip.ramKiB) * 1024u;
    // Without this test a RAM ending at or below the buffer would give an empty sector, or a huge
    // one once the difference wraps.
    if (end <= base)
        return layout;
    layout.sectorCount = 1;
    // sectorSizes stays null, which makes sectorSize answer with this value.
    layout.ramSectorSize = quint32(end - base);
    // Takes the place of the row's copyLimit, which applies to flash copies and may be smaller
    // than this sector.
    layout.copyLimit = layout.ramSectorSize;
    return layout;
}
