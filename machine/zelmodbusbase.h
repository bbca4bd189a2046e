#pragma once

// ZelModbusBase: the host Modbus client as the core object uses it. The peripherals implement
// it; the core object makes it through ZelHelperFactories and owns it. GUI thread. Each request
// is queued (at most 64 registers) and sets G-variable 5752 to 1 while it is busy.
class ZelModbusBase
{
public:
    virtual ~ZelModbusBase() = default;

    // Opens the configured serial port, making the port object when missing.
    virtual void openModbus() = 0;
    virtual void writeRegisters(int slave, int address, int count, const unsigned short *values) = 0;
    virtual void writeBits(int slave, int address, int count, int value) = 0;
    virtual void readInputBits(int slave, int address, int count, int destination) = 0;
    virtual void readRegisters(int slave, int address, int count, int destination) = 0;
};
