#pragma once

#include <QtGlobal>

class VMachineHost;

// Runs the bytecode of one PLC program in slices of at most 5000 instructions. The code belongs
// to the caller (the soft PLC's program record); the machine only keeps the start, the length and
// offsets into it, and never reads outside those bytes. Registers survive new programs and resets.
class VMachine
{
public:
    static constexpr int StackSize = 16;
    static constexpr int RegisterCount = 88;
    static constexpr int SliceSteps = 5000;

    // Results of Execute() besides 0 (waiting or no program) and an exit value.
    enum Result {
        CodeOutside = -93,     // an opcode or operand fetched outside the code: stops
        ReturnEmpty = -94,     // OP_RET with an empty return stack: stops
        CallTooDeep = -95,     // a call with 16 return addresses stacked: stops
        StackEmpty = -96,      // too few values on the data stack: stops
        StackFull = -97,       // a push onto 16 values: stops
        NoInstruction = -98,   // a byte that is no instruction: stays running
        BadRegister = -99,     // a register operand above 87: stays running
        SliceUsed = -100,      // 5000 instructions ran: stays running
    };

    explicit VMachine(VMachineHost *host = nullptr);

    void setHost(VMachineHost *host) { m_host = host; }
    VMachineHost *host() const { return m_host; }

    // Points the machine at code of the given length: counter at 0, stacks empty, running.
    void SetNewProgram(const unsigned char *code, int length);
    // Counter back to the program start, stacks empty, running; registers kept.
    void vm_reset();
    // One slice; see Result.
    int Execute();

    // The stack steps: each returns 1, or 0 after clearing the running flag.
    int Push();  // push a
    int Pop();   // pop into a
    int Pop2();  // pop into a, then b
    int Pop3();  // pop into a, b, then c
    int RPush(); // program counter onto the return stack
    int RPop();  // return stack into the program counter

    // Port n: bit n mod 32 of the host's input words (0 to 127) or output words (1024 to 1087).
    int PortGet(int n);
    void PortSet(int n);
    void PortClr(int n);
    // Positioning requests: the board carries them out, the soft PLC does not.
    void G0MoveA(int flags, int axes, int position);
    void G0MoveI(int flags, int axes, int position);

    bool isRunning() const { return m_running; }
    // Clears the running flag, as the runtime stops a program: its callers execute no further
    // slice until the next SetNewProgram or vm_reset.
    void stop() { m_running = false; }
    bool hasProgram() const { return m_code != nullptr; }
    // Offset of the next opcode from the program start; -1 without a program.
    int programCounter() const { return m_code ? m_pc : -1; }
    int programLength() const { return m_length; }
    int stackDepth() const { return m_sp; }
    // Entry i of the data stack, 0 the bottom.
    qint64 stackAt(int i) const { return m_stack[i]; }
    int returnDepth() const { return m_rsp; }
    int returnAt(int i) const { return m_rstack[i]; }
    qint32 reg(int n) const { return m_regs[n]; }
    void setReg(int n, qint32 v) { m_regs[n] = v; }
    qint64 operandA() const { return m_a; }
    qint64 operandB() const { return m_b; }
    qint64 operandC() const { return m_c; }
    // Operand a as Push() pushes it (the runtime and tests put values on the stack this way).
    void setOperandA(qint64 v) { m_a = v; }

private:
    int outside();

    VMachineHost *m_host;
    const unsigned char *m_code = nullptr; // program start
    int m_length = 0;
    int m_pc = 0;                          // offset of the next opcode
    int m_sp = 0;
    qint64 m_stack[StackSize] = {};
    int m_rsp = 0;
    int m_rstack[StackSize] = {};
    qint32 m_regs[RegisterCount] = {};
    qint64 m_a = 0;
    qint64 m_b = 0;
    qint64 m_c = 0;
    bool m_running = true;
};
