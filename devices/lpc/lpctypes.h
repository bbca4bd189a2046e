#pragma once

#include <QtGlobal>

// The NXP LPC microcontrollers the flasher knows, keyed by the part identification number the
// boot loader answers to "J", with their memory sizes, flash sector layouts and families. The
// tables are constant and read from the worker thread of any flasher.

// Chip families: they choose the RAM addresses, the checksum rule, the transfer encoding and the
// bank-aware commands of a download.
enum LpcFamily : quint32 {
    LpcFamilyNone = 0, // row 0, an unknown chip
    LpcFamily43xx = 1,
    LpcFamily2xxx = 2,
    LpcFamily18xx = 3,
    LpcFamily17xx = 4,
    LpcFamily13xx = 5,
    LpcFamily11xx = 6, // LPC11xx and LPC12xx
    LpcFamily8xx = 7,
};

// One known chip.
struct LpcChipType
{
    quint32 partId;             // first number of the answer to "J"
    quint32 partId2;            // second identification word, compared when checkPartId2 is 1
    quint32 checkPartId2;       // 1: the answer to "J" carries a second word that must match
    const char *productName;    // chip name without "LPC", as the flasher log shows it
    quint32 flashKiB;           // flash size, KiB (0 for flashless parts); descriptive only
    quint32 ramKiB;             // RAM size, KiB
    quint32 sectorCount;        // flash sectors used (0 for flashless parts)
    quint32 copyLimit;          // largest byte count of one RAM-to-flash copy
    const quint32 *sectorSizes; // sector sizes in bytes, sector 0 first
    quint32 family;             // LpcFamily
};

// Sector sizes in bytes, sector 0 first. A row uses the first sectorCount of its table.
extern const quint32 SectorTable_8xx[16];
extern const quint32 SectorTable_43xx[15];
extern const quint32 SectorTable_18xx[15];
extern const quint32 SectorTable_17xx[30];
extern const quint32 SectorTable_213x[28];
extern const quint32 SectorTable_212x[17];
extern const quint32 SectorTable_211x[15];
extern const quint32 SectorTable_2109[8];
extern const quint32 SectorTable_2103[8];
extern const quint32 SectorTable_210x[15];

// Row 0 is all zero and stands for an unknown chip; the known chips follow in the order the
// identification scans them (from the last row down).
constexpr int LpcTypeRows = 136;
extern const LpcChipType LPCtypes[LpcTypeRows];

// The row of a part identification number: the last row down to row 1 whose partId matches;
// 0 when none does. A row found here may require the second word (checkPartId2).
int lpcFindPart(quint32 partId);
// The same with the second identification word: when the row of partId requires it, the last
// row matching both words; 0 when none does. partId2 is not looked at for other rows.
int lpcFindPart(quint32 partId, quint32 partId2);
// The row deviceIndex, or row 0 when the index lies outside the table.
const LpcChipType &lpcChipType(int deviceIndex);

// RAM start and RAM write buffer of a family (addresses); 0xFFFFFFFF for a code outside 1-7.
quint32 lpcFamilyRamStart(quint32 family);
quint32 lpcFamilyRamBase(quint32 family);

// The sectors one download programs: a row's flash layout, or the one-sector layout of a RAM
// image, which holds its sector size itself so that the constant tables stay as they are.
struct LpcSectorLayout
{
    quint32 sectorCount = 0;
    quint32 copyLimit = 0;                // bytes
    const quint32 *sectorSizes = nullptr; // null in the RAM layout
    quint32 ramSectorSize = 0;            // bytes, the single sector of the RAM layout

    // Size of a sector in bytes; 0 for a sector at or past sectorCount.
    quint32 sectorSize(quint32 sector) const;
};

// Number of sectors of one of the tables above; 0 for any other pointer.
int lpcSectorTableLength(const quint32 *sectorSizes);

// The row's sectors, at most as many as its table holds.
LpcSectorLayout lpcFlashLayout(int deviceIndex);
// One sector from the RAM write buffer to the end of the chip's RAM, copied in one piece;
// empty (no sectors) for a chip of no known family.
LpcSectorLayout lpcRamLayout(int deviceIndex);
