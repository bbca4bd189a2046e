#pragma once

#include <plc/engine/plcopcodes.h>

#include <QByteArray>
#include <QString>

// Builds bytecode from instructions written out by hand, so that a test reads as the listing it
// runs. It encodes by its own rules, not through the opcode table under test.
class PlcAssembler
{
public:
    // An instruction without operand.
    PlcAssembler &op(PlcOpcode code)
    {
        m_bytes.append(char(code));
        return *this;
    }
    // OP_PUSH8, or any opcode with one operand byte (registers, short offsets).
    PlcAssembler &op8(PlcOpcode code, int operand)
    {
        m_bytes.append(char(code));
        m_bytes.append(char(quint8(operand)));
        return *this;
    }
    // OP_PUSH16: little-endian.
    PlcAssembler &push16(int value)
    {
        m_bytes.append(char(OP_PUSH16));
        m_bytes.append(char(quint8(value)));
        m_bytes.append(char(quint8(value >> 8)));
        return *this;
    }
    // OP_PUSH32: little-endian.
    PlcAssembler &push32(qint32 value)
    {
        const quint32 v = quint32(value);
        m_bytes.append(char(OP_PUSH32));
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.append(char(quint8(v >> shift)));
        return *this;
    }
    // A far jump, wait or call: a 16-bit offset, big-endian.
    PlcAssembler &far(PlcOpcode code, int offset)
    {
        const quint16 v = quint16(qint16(offset));
        m_bytes.append(char(code));
        m_bytes.append(char(quint8(v >> 8)));
        m_bytes.append(char(quint8(v)));
        return *this;
    }

    int size() const { return m_bytes.size(); }
    QByteArray bytes() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Bytecode from hexadecimal text: "01 FE".
inline QByteArray plcHex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
