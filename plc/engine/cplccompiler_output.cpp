// CPLCCompiler's disassembly listing and its two output files.
#include "cplccompiler.h"

#include <QFile>

// Decodes the finished bytes in m_code rather than the instruction list, so the listing shows what
// was really laid out. The operand byte orders here must match those layoutPass() writes.
void CPLCCompiler::disassemble()
{
    CompilatorMessages << QStringLiteral("Program disassembler");
    const unsigned char *code = m_code;
    for (int at = 0; at < m_codeLength;) {
        const int op = code[at];
        QString line = QString::asprintf("%02X: %02X %s", unsigned(at), unsigned(op), plcOpName(op));
        // A byte that is no known opcode counts as one byte without operand, so the listing can
        // step over it.
        const int length = plcIsInstruction(op) ? plc_instructions[op].length : 1;
        // An operand cut off by the end of the code is not read; the opcode is listed alone and
        // the listing stops.
        if (at + length > m_codeLength) {
            CompilatorMessages << line;
            break;
        }
        const unsigned char *operand = code + at + 1;
        switch (plcIsInstruction(op) ? plc_instructions[op].operand : PlcOperand::None) {
        case PlcOperand::Offset8: {
            const int offset = qint8(operand[0]);
            // The 2 is the length of a short jump, as offsets start after the instruction. At 0x10
            // an operand of F8 is -8, and 16 - 8 + 2 gives 0A.
            line += QString::asprintf(" %d -> %02X", offset, unsigned(at + offset + 2));
            break;
        }
        case PlcOperand::Offset16: {
            // The high byte comes first, and the cast to qint16 restores the sign.
            const int offset = qint16(quint16(operand[0] << 8 | operand[1]));
            line += QString::asprintf(" %d -> %04X", offset, unsigned(at + 3 + offset));
            break;
        }
        case PlcOperand::Value8:
        case PlcOperand::Register:
            line += QString::asprintf(" %d", int(operand[0]));
            break;
        case PlcOperand::Value16:
            line += QString::asprintf(" %d", int(operand[0] | operand[1] << 8));
            break;
        case PlcOperand::Value32: {
            const quint32 v = quint32(operand[0]) | quint32(operand[1]) << 8 |
                              quint32(operand[2]) << 16 | quint32(operand[3]) << 24;
            line += QString::asprintf(" %d", int(qint32(v)));
            break;
        }
        default:
            break;
        }
        CompilatorMessages << line;
        at += length;
    }
    CompilatorMessages << QStringLiteral("Program size %1 bytes").arg(m_codeLength);
}

void CPLCCompiler::writeInclude() const
{
    QFile file(QString::fromLocal8Bit(m_outFile) + QStringLiteral(".h"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QByteArray text("const unsigned char test_plc[] = \n{\n");
    int i = 0;
    // Full rows of 16 first, then the remainder: 40 bytes make two rows and a last one of 8.
    for (; i + 16 <= m_codeLength; i += 16) {
        for (int k = 0; k < 16; ++k)
            text += QString::asprintf(" 0x%02X,", unsigned(m_code[i + k])).toLatin1();
        text += '\n';
    }
    for (; i < m_codeLength; ++i)
        text += QString::asprintf(" 0x%02X,", unsigned(m_code[i])).toLatin1();
    text += "\n};\n";
    file.write(text);
}

void CPLCCompiler::writeByteCode() const
{
    QFile file(QString::fromLocal8Bit(m_outFile) + QStringLiteral(".bytecode"));
    // Opened without the Text flag, since newline translation on some platforms would alter code
    // bytes of value 0x0A.
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(reinterpret_cast<const char *>(m_code), m_codeLength);
}
