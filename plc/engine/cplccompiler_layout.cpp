// CPLCCompiler's layout: placeholders and labels removed, then passes that place the
// instructions and widen a short jump whose offset does not fit until none changes.
#include "cplccompiler.h"

#include "functiondesc.h"
#include "functiontab.h"
#include "intinstr.h"

#include <QHash>

// Works in three steps whose order matters: the list is relinked without the opcode, then jump
// targets and function entries are redirected, and only then are the removed instructions deleted.
void CPLCCompiler::removeInstructions(PlcOpcode opcode)
{
    // Each removed instruction's stand-in: the first kept instruction after it, or none.
    QHash<const IntInstr *, IntInstr *> standIn;
    std::vector<IntInstr *> pending;
    IntInstr *head = nullptr;
    IntInstr *tail = nullptr;
    for (IntInstr *i = m_instructions; i;) {
        IntInstr *next = i->next;
        if (i->opcode == opcode) {
            pending.push_back(i);
        } else {
            for (IntInstr *removed : pending)
                standIn.insert(removed, i);
            pending.clear();
            i->next = nullptr;
            if (tail)
                tail->next = i;
            else
                head = i;
            tail = i;
        }
        i = next;
    }
    for (IntInstr *removed : pending)
        standIn.insert(removed, nullptr);
    m_instructions = head;
    if (standIn.isEmpty())
        return;

    auto moved = [&standIn](IntInstr *target) {
        const auto it = standIn.constFind(target);
        return it == standIn.constEnd() ? target : it.value();
    };
    for (IntInstr *i = m_instructions; i; i = i->next)
        i->target = moved(i->target);
    for (FunctionDesc *f = functionsTab.first(); f; f = f->next)
        f->entry = moved(f->entry);
    for (auto it = standIn.constBegin(); it != standIn.constEnd(); ++it)
        delete it.key();
}

// Only called for opcodes with an 8-bit offset; whatever is not a jump, IF_NOT or WAIT is taken as
// a call.
static PlcOpcode plcFarForm(PlcOpcode opcode)
{
    switch (opcode) {
    case OP_JUMP: return OP_JUMP_FAR;
    case OP_IF_NOT: return OP_IF_NOT_FAR;
    case OP_WAIT: return OP_WAIT_FAR;
    default: return OP_CALL_FAR;
    }
}

bool CPLCCompiler::layoutPass(QByteArray &code)
{
    // Reset on every pass, so the final count comes from the pass that succeeds and leaves out the
    // aborted ones.
    farjump_count = 0;
    removeInstructions(OP_JUMPTARGET);
    int number = 0;
    int position = 0;
    // All positions are fixed before any offset is computed, because a forward jump needs the
    // position of an instruction further on.
    for (IntInstr *i = m_instructions; i; i = i->next) {
        i->number = ++number;
        i->position = position;
        position += plc_instructions[i->opcode].length;
    }
    code = QByteArray(position, '\0');
    if (!m_instructions)
        return true;

    for (const IntInstr *i = m_instructions; i; i = i->next) {
        char *at = code.data() + i->position;
        at[0] = char(i->opcode);
        const quint32 v = quint32(i->value);
        switch (plc_instructions[i->opcode].operand) {
        case PlcOperand::Value8:
        case PlcOperand::Register:
            at[1] = char(quint8(v));
            break;
        case PlcOperand::Value16:
            // Values are stored low byte first: 300 (0x012C) becomes 2C 01.
            at[1] = char(quint8(v));
            at[2] = char(quint8(v >> 8));
            break;
        case PlcOperand::Value32:
            for (int b = 0; b < 4; ++b)
                at[1 + b] = char(quint8(v >> (8 * b)));
            break;
        default:
            break;
        }
    }

    for (IntInstr *i = m_instructions; i; i = i->next) {
        const PlcInstructionInfo &info = plc_instructions[i->opcode];
        // A missing target (a label after the last instruction) is the program start.
        const int target = i->target ? i->target->position : 0;
        char *at = code.data() + i->position;
        if (info.operand == PlcOperand::Offset8) {
            // Offsets count from the byte after the instruction: a two-byte jump at 10 to position
            // 20 gets 20 - 12 = 8.
            const int offset = target - (i->position + info.length);
            // A jump to the very next instruction has no effect, so it becomes a NOP for the
            // caller to remove. Everything after it then moves, which calls for a new pass.
            if (i->opcode == OP_JUMP && offset == 0) {
                i->opcode = OP_NOP;
                return false;
            }
            // The far form is longer and shifts all later code, so the offsets written so far may
            // be stale and the pass is given up.
            if (offset < -128 || offset > 127) {
                ++farjump_count;
                i->opcode = plcFarForm(i->opcode);
                return false;
            }
            at[1] = char(qint8(offset));
        } else if (info.operand == PlcOperand::Offset16) {
            const int offset = target - (i->position + info.length);
            if (offset < -32768 || offset > 32767)
                CompilatorMessages << QStringLiteral("far jump too long %1").arg(offset);
            // Unlike values, far offsets are stored high byte first: -300 (0xFED4) becomes FE D4.
            at[1] = char(quint8(quint32(offset) >> 8));
            at[2] = char(quint8(offset));
            ++farjump_count;
        }
    }
    return true;
}
