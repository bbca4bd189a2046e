/*
 * Interprets PLC bytecode with a data stack of 64-bit values, a return stack of code offsets and
 * 32-bit registers. Execute() fetches an opcode, moves operands between the stack and the fields
 * a, b and c with the pop and push steps, and reaches ports and global variables through the host.
 * All state lives in the object, so a program continues from slice to slice. A stack step that
 * fails clears the running flag, and Execute() turns that into a result code.
 */
#include "vmachine.h"

#include "plcopcodes.h"
#include "vmachinehost.h"

#include <QDebug>

#include <cstdint>
#include <limits>

namespace {

// Two's-complement arithmetic on the 64-bit stack values, without undefined behaviour.
qint64 wrap(quint64 v)
{
    // The arithmetic is done on unsigned values, where overflow wraps; just the result becomes
    // signed again.
    return qint64(v);
}

qint64 divide(qint64 x, qint64 y)
{
    // Dividing by zero yields 0 and the program goes on.
    if (y == 0)
        return 0;
    // The one quotient that does not fit: -2^63 / -1 would be 2^63, which wraps back to -2^63.
    if (x == std::numeric_limits<qint64>::min() && y == -1)
        return x;
    return x / y;
}

// Rounds toward minus infinity: for x = -5 and y = 1, ~x is 4, shifted it is 2, and ~2 is -3,
// while divide(-5, 2) gives -2.
qint64 shiftRight(qint64 x, qint64 y)
{
    // The low six bits count, so 64 shifts by 0 and -1 shifts by 63.
    const int count = int(quint64(y) & 63);
    // Arithmetic shift written so that it does not depend on the compiler's choice.
    return x >= 0 ? x >> count : ~(~x >> count);
}

} // namespace

VMachine::VMachine(VMachineHost *host)
    : m_host(host)
{
}

// Keeps the pointer itself, so the bytes must stay in place until another program is set. With
// null code Execute() returns 0; with code of length 0 it returns CodeOutside.
void VMachine::SetNewProgram(const unsigned char *code, int length)
{
    m_code = code;
    m_length = code ? qMax(length, 0) : 0;
    m_pc = 0;
    m_sp = 0;
    m_rsp = 0;
    m_running = true;
}

void VMachine::vm_reset()
{
    m_pc = 0;
    m_sp = 0;
    m_rsp = 0;
    m_running = true;
}

int VMachine::Push()
{
    if (m_sp >= StackSize) {
        m_running = false;
        return 0;
    }
    m_stack[m_sp++] = m_a;
    return 1;
}

int VMachine::Pop()
{
    if (m_sp < 1) {
        m_running = false;
        return 0;
    }
    m_a = m_stack[--m_sp];
    return 1;
}

int VMachine::Pop2()
{
    // Both values are checked for before either is taken, so a failure leaves the stack and the
    // operands as they were. After pushes of 3 and 10, a is 10 and b is 3.
    if (m_sp < 2) {
        m_running = false;
        return 0;
    }
    m_a = m_stack[--m_sp];
    m_b = m_stack[--m_sp];
    return 1;
}

int VMachine::Pop3()
{
    if (m_sp < 3) {
        m_running = false;
        return 0;
    }
    m_a = m_stack[--m_sp];
    m_b = m_stack[--m_sp];
    m_c = m_stack[--m_sp];
    return 1;
}

int VMachine::RPush()
{
    if (m_rsp >= StackSize) {
        m_running = false;
        return 0;
    }
    // During a call the counter already stands behind the call's operand, so this is the address
    // to return to.
    m_rstack[m_rsp++] = m_pc;
    return 1;
}

int VMachine::RPop()
{
    if (m_rsp < 1) {
        m_running = false;
        return 0;
    }
    m_pc = m_rstack[--m_rsp];
    return 1;
}

int VMachine::PortGet(int n)
{
    if (!m_host || n < 0)
        return 0;
    quint32 word;
    if (n < 128)
        word = m_host->inputWord(n / 32);
    else if (n >= 1024 && n < 1088)
        word = m_host->outputWord((n - 1024) / 32);
    else
        return 0;
    // The same remainder serves the outputs because 1024 is a multiple of 32: port 1060 is bit 4
    // of output word 1.
    return int((word >> (n % 32)) & 1u);
}

void VMachine::PortSet(int n)
{
    if (m_host)
        m_host->switchOutput(n, true);
}

void VMachine::PortClr(int n)
{
    if (m_host)
        m_host->switchOutput(n, false);
}

// Nothing moves here, but Execute() has already popped the three operands, so the stack depth is
// right for what follows.
void VMachine::G0MoveA(int, int, int)
{
}

void VMachine::G0MoveI(int, int, int)
{
}

int VMachine::outside()
{
    m_running = false;
    qDebug() << "VMachine: program counter outside the code";
    return CodeOutside;
}

// Starts at the stored counter, where the last slice ended. The running flag is not tested here,
// so callers must look at isRunning(); it also tells an exit value of 0 from a wait, as both
// return 0.
int VMachine::Execute()
{
    if (!m_code)
        return 0;

    // Every read checks the offset against the length: a jump may aim anywhere in 16 bits.
#define FETCH_OPERANDS(count)                                                                    \
    if (m_pc < 0 || m_length - m_pc < (count))                                                    \
        return outside();
// The failed step has already cleared the running flag; these two macros just end the slice with
// the matching code.
#define PUSH_A()                                                                                  \
    if (!Push())                                                                                  \
        return StackFull;
#define POP_OR_FAIL(step)                                                                         \
    if (!step())                                                                                  \
        return StackEmpty;

    for (int budget = SliceSteps; budget > 0; --budget) {
        // Jumps do not test their target; a bad one is caught here, before the next fetch.
        if (m_pc < 0 || m_pc >= m_length)
            return outside();
        const unsigned char op = m_code[m_pc++];
        switch (op) {
        case OP_EXIT:
            POP_OR_FAIL(Pop);
            m_running = false;
            return qint32(quint32(quint64(m_a)));
        case OP_JUMP:
        case OP_IF_NOT:
        case OP_WAIT:
        case OP_CALL:
        case OP_JUMP_FAR:
        case OP_IF_NOT_FAR:
        case OP_WAIT_FAR:
        case OP_CALL_FAR: {
            // The far forms differ only in their big-endian 16-bit offset.
            const bool isFar = op >= OP_JUMP_FAR && op != OP_CALL;
            const int width = isFar ? 2 : 1;
            FETCH_OPERANDS(width);
            // Both forms are sign-extended: the far bytes FF FD give -3, the short byte FE gives
            // -2.
            const int offset = isFar ? int(qint16(quint16(m_code[m_pc] << 8 | m_code[m_pc + 1])))
                                     : int(qint8(m_code[m_pc]));
            // The operand is skipped before the offset is added. A short jump at 10 with offset -2
            // moves the counter to 12 and lands on 10 again.
            m_pc += width;
            // Maps a far opcode to its short form: 39 - (38 - 1) is 2, OP_IF_NOT. OP_CALL_FAR
            // needs its own test, since 42 - 37 would give 5, OP_PUSH1.
            const int kind = op == OP_CALL_FAR ? OP_CALL
                             : isFar          ? op - (OP_JUMP_FAR - OP_JUMP)
                                              : op;
            if (kind == OP_JUMP) {
                m_pc += offset;
            } else if (kind == OP_IF_NOT) {
                POP_OR_FAIL(Pop);
                if (m_a == 0)
                    m_pc += offset;
            } else if (kind == OP_WAIT) {
                POP_OR_FAIL(Pop);
                // A nonzero value jumps and ends the slice, so the next one starts at the target;
                // a backward offset can thus evaluate the condition anew in each slice. Zero goes
                // straight on.
                if (m_a != 0) {
                    m_pc += offset;
                    return 0;
                }
            } else {
                // Must come before the offset is added, or the call would return to its own
                // target.
                if (!RPush())
                    return CallTooDeep;
                m_pc += offset;
            }
            break;
        }
        case OP_PUSH0:
            m_a = 0;
            PUSH_A();
            break;
        case OP_PUSH1:
            m_a = 1;
            PUSH_A();
            break;
        case OP_PUSH8:
            FETCH_OPERANDS(1);
            // Zero-extended: the byte FF pushes 255, not -1.
            m_a = m_code[m_pc];
            m_pc += 1;
            PUSH_A();
            break;
        case OP_PUSH16:
            FETCH_OPERANDS(2);
            // The low byte comes first: 34 12 pushes 0x1234, which is 4660. The value is never
            // negative.
            m_a = quint16(m_code[m_pc] | m_code[m_pc + 1] << 8);
            m_pc += 2;
            PUSH_A();
            break;
        case OP_PUSH32:
            FETCH_OPERANDS(4);
            // Each byte becomes unsigned 32-bit before its shift, so a high top byte cannot
            // overflow an int. The result is sign-extended: FF FF FF FF pushes -1.
            m_a = qint32(quint32(m_code[m_pc]) | quint32(m_code[m_pc + 1]) << 8
                         | quint32(m_code[m_pc + 2]) << 16 | quint32(m_code[m_pc + 3]) << 24);
            m_pc += 4;
            PUSH_A();
            break;
        case OP_POP:
            POP_OR_FAIL(Pop);
            break;
        case OP_GET_REG:
        case OP_SET_REG:
        case OP_UINC_REG:
        case OP_UDEC_REG: {
            FETCH_OPERANDS(1);
            const int n = m_code[m_pc];
            m_pc += 1;
            if (op == OP_SET_REG)
                POP_OR_FAIL(Pop);
            // By now the operand byte is skipped and, for OP_SET_REG, the value is popped, so the
            // next slice carries on with the following instruction.
            if (n >= RegisterCount) {
                qDebug() << "VMachine: register number out of range:" << n;
                return BadRegister;
            }
            if (op == OP_GET_REG) {
                m_a = m_regs[n];
                PUSH_A();
            } else if (op == OP_SET_REG) {
                // Keeps the low 32 bits: 2^32 + 5 is stored as 5.
                m_regs[n] = qint32(quint32(quint64(m_a)));
            } else if (op == OP_UINC_REG) {
                // Counts in unsigned arithmetic, so 2147483647 wraps to -2147483648.
                m_regs[n] = qint32(quint32(m_regs[n]) + 1u);
            } else {
                m_regs[n] = qint32(quint32(m_regs[n]) - 1u);
            }
            break;
        }
        case OP_ADD:
        case OP_SUB:
        case OP_MUL:
        case OP_DIV:
        case OP_SHR:
        case OP_SHL:
        case OP_AND:
        case OP_OR:
        case OP_XOR:
        case OP_EQ:
        case OP_NE:
        case OP_LT:
        case OP_GT:
        case OP_LE:
        case OP_GE: {
            POP_OR_FAIL(Pop2);
            // x is the top of the stack and y the value below it. Arithmetic and shifts take x as
            // the left operand, comparisons take y: after pushes of 3 and 10, OP_SUB gives 10 - 3
            // = 7, while OP_LT tests 3 < 10 and gives 1.
            const qint64 x = m_a;
            const qint64 y = m_b;
            switch (op) {
            case OP_ADD: m_a = wrap(quint64(x) + quint64(y)); break;
            case OP_SUB: m_a = wrap(quint64(x) - quint64(y)); break;
            case OP_MUL: m_a = wrap(quint64(x) * quint64(y)); break;
            case OP_DIV: m_a = divide(x, y); break;
            case OP_SHR: m_a = shiftRight(x, y); break;
            case OP_SHL: m_a = wrap(quint64(x) << (quint64(y) & 63)); break;
            case OP_AND: m_a = x & y; break;
            case OP_OR: m_a = x | y; break;
            case OP_XOR: m_a = x ^ y; break;
            case OP_EQ: m_a = y == x; break;
            case OP_NE: m_a = y != x; break;
            case OP_LT: m_a = y < x; break;
            case OP_GT: m_a = y > x; break;
            case OP_LE: m_a = y <= x; break;
            default: m_a = y >= x; break;
            }
            PUSH_A();
            break;
        }
        case OP_PORTGET:
            POP_OR_FAIL(Pop);
            m_a = PortGet(qint32(quint32(quint64(m_a))));
            PUSH_A();
            break;
        case OP_PORTSET:
            POP_OR_FAIL(Pop);
            PortSet(qint32(quint32(quint64(m_a))));
            break;
        case OP_PORTCLR:
            POP_OR_FAIL(Pop);
            PortClr(qint32(quint32(quint64(m_a))));
            break;
        case OP_VARGET:
            POP_OR_FAIL(Pop);
            m_a = m_host ? m_host->GVarGet(quint32(quint64(m_a))) : 0;
            PUSH_A();
            break;
        case OP_VARSET:
            // The value to store is on top, with the variable's number below it.
            POP_OR_FAIL(Pop2);
            if (m_host)
                m_host->GVarSet(quint32(quint64(m_b)), qint32(quint32(quint64(m_a))));
            break;
        case OP_G0MOVEA:
        case OP_G0MOVEI: {
            POP_OR_FAIL(Pop3);
            // Source order is z, y, x: c, b, a.
            const int flags = qint32(quint32(quint64(m_c)));
            const int axes = qint32(quint32(quint64(m_b)));
            const int position = qint32(quint32(quint64(m_a)));
            if (op == OP_G0MOVEA)
                G0MoveA(flags, axes, position);
            else
                G0MoveI(flags, axes, position);
            break;
        }
        case OP_RET:
            if (!RPop())
                return ReturnEmpty;
            break;
        default:
            // OP_NOP, OP_JUMPTARGET and 44 to 255.
            qDebug() << "VMachine: no instruction" << op << "at" << m_pc - 1;
            // The counter is already past the byte and the running flag stays set, so another
            // slice would try the next byte.
            return NoInstruction;
        }
    }
#undef FETCH_OPERANDS
#undef PUSH_A
#undef POP_OR_FAIL
    // Nothing is unwound: counter, stacks and registers wait for the next slice, so a loop without
    // OP_WAIT still gives control back to the caller.
    return SliceUsed;
}
