#pragma once

#include <QtGlobal>

#include <array>

// The Modbus register numbers of the inverter families the spindle page can load with one
// button, one per register slot: 0 the operate and 1 the frequency register the board writes,
// 2 to 7 the drive status, fault content, frequency reference, output frequency, output current
// and output power registers it reads. The Lenze inverters use the Yaskawa V1000 numbers.
using InverterRegisters = std::array<quint16, 8>;

inline constexpr InverterRegisters yaskawa1000_address{
    {0x0001, 0x0002, 0x0020, 0x0021, 0x0023, 0x0024, 0x0026, 0x0027}};
inline constexpr InverterRegisters lenze_address = yaskawa1000_address;
inline constexpr InverterRegisters delta_address{
    {0x2000, 0x2001, 0x2100, 0x2101, 0x2102, 0x2103, 0x2104, 0x210A}};
inline constexpr InverterRegisters fuling_address{
    {0x1000, 0x2000, 0x1001, 0x5001, 0x3000, 0x3001, 0x3002, 0x3005}};
inline constexpr InverterRegisters mitsubishi_address{
    {0x0008, 0x000D, 0x0009, 0x00D5, 0x00CC, 0x00C8, 0x00C9, 0x00CA}};
