#pragma once

#include <QByteArray>
#include <QtGlobal>

// The settings of one flasher's in-system programming run, the chip it found and the memory
// image it programs. Owned by its KLPC; the caller's thread writes it only while the worker is
// idle, the worker reads it only while it downloads.
struct LpcContext
{
    int deviceIndex = 0;             // row of the chip table found by identification; 0 unknown
    char oscillatorKHz[20] = "16000"; // oscillator frequency sent at synchronisation, kHz
    QByteArray image;                // memory image; bytes no record wrote read 0xFF
    quint32 imageLength = 0;         // bytes of the image to program
    quint32 imageBase = 0;           // address of image offset 0, a multiple of 4 MiB
    quint32 startAddress = 0;        // entry address of the last start-address record
    quint32 flashBase = 0x1A000000;  // added to flash offsets in copy and compare commands
    quint32 flashBank = 0;           // bank of the bank-aware commands (0 is bank A)
};
