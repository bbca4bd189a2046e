#pragma once

// The PLC bytecode: one opcode byte, then 0, 1, 2 or 4 operand bytes. Immediates are
// little-endian, far jump offsets big-endian, short offsets one signed byte; a jump offset
// counts from the instruction that follows the jump. The board's PLC and the soft PLC run the
// same bytes; the compiler, its listings and the virtual machine all read this one table.

enum PlcOpcode : unsigned char {
    OP_EXIT = 0,
    OP_JUMP = 1,
    OP_IF_NOT = 2,
    OP_WAIT = 3,
    OP_PUSH0 = 4,
    OP_PUSH1 = 5,
    OP_PUSH8 = 6,
    OP_PUSH16 = 7,
    OP_PUSH32 = 8,
    OP_POP = 9,
    OP_GET_REG = 10,
    OP_SET_REG = 11,
    OP_ADD = 12,
    OP_SUB = 13,
    OP_MUL = 14,
    OP_DIV = 15,
    OP_SHR = 16,
    OP_SHL = 17,
    OP_AND = 18,
    OP_OR = 19,
    OP_XOR = 20,
    OP_EQ = 21,
    OP_NE = 22,
    OP_LT = 23,
    OP_GT = 24,
    OP_LE = 25,
    OP_GE = 26,
    OP_PORTGET = 27,
    OP_PORTSET = 28,
    OP_PORTCLR = 29,
    OP_UINC_REG = 30,
    OP_UDEC_REG = 31,
    OP_NOP = 32,        // compiler placeholder, never in a finished program
    OP_JUMPTARGET = 33, // compiler label, never encoded
    OP_VARGET = 34,
    OP_VARSET = 35,
    OP_G0MOVEA = 36,
    OP_G0MOVEI = 37,
    OP_JUMP_FAR = 38,
    OP_IF_NOT_FAR = 39,
    OP_WAIT_FAR = 40,
    OP_CALL = 41,
    OP_CALL_FAR = 42,
    OP_RET = 43,
};

// Number of opcodes; codes from here to 255 are not instructions.
constexpr int PLC_OPCODE_COUNT = 44;

// What follows the opcode byte.
enum class PlcOperand : unsigned char {
    None,      // no operand
    Offset8,   // signed 8-bit jump offset
    Offset16,  // signed 16-bit jump offset, big-endian
    Value8,    // unsigned 8-bit value
    Value16,   // unsigned 16-bit value, little-endian
    Value32,   // signed 32-bit value, little-endian
    Register,  // register number, one byte
    NotEncoded // compiler-internal: takes no bytes because it never appears in code
};

struct PlcInstructionInfo
{
    unsigned char length; // opcode byte included; 0 for what is never encoded
    PlcOperand operand;
};

// Listing names: 45 entries, the last "OP_???" for a code outside the instruction set.
extern const char *const op_name[PLC_OPCODE_COUNT + 1];

// Length and operand kind of every opcode, indexed by code.
extern const PlcInstructionInfo plc_instructions[PLC_OPCODE_COUNT];

// The listing name of any byte: "OP_???" outside the instruction set.
const char *plcOpName(int code);

// True for the codes that a finished program may contain.
bool plcIsInstruction(int code);
