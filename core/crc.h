#pragma once

#include <cstdint>

// CRC functions shared by the PLC ROM image, the controller link and the profile archive.

// The program's own 16-bit CRC of the PLC ROM image (not CRC-16/XMODEM: "123456789" gives
// 0x79C8). Controllers compare their report with this exact value.
unsigned short Fast_CRC16(const unsigned char *data, unsigned length);

// CRC-16/XMODEM (polynomial 0x1021, initial value 0, no reflection, no final exclusive-or;
// "123456789" gives 0x31C3): the checksum of the controller link's frames, also used by the
// core object for checksums of its own. No bytes log "crc0" and give 0.
unsigned short crc16(const unsigned char *data, int length);
// One byte of the same CRC, for readers that check a frame as its bytes arrive; start with 0.
unsigned short crc16_byte(unsigned short crc, unsigned char b);

// Reflected CRC-32 table, polynomial 0xEDB88320. generateCRC32tab fills it once at start-up;
// getCRC32 and getCRC32s fill it themselves on first use.
extern uint32_t crc_tab[256];
void generateCRC32tab();

// Standard CRC-32 (as zlib's crc32); 0 for no bytes.
uint32_t getCRC32(const unsigned char *data, unsigned length);
uint32_t getCRC32s(const char *data, unsigned length);

// Continues the CRC-32 `crc` over further bytes, bit by bit; start with 0. Same polynomial as
// getCRC32, so crc32c(0, data, n) == getCRC32(data, n).
uint32_t crc32c(uint32_t crc, const unsigned char *data, int length);
