/*
 * Holds the two tables that describe the instruction set, one for listing names and one for
 * lengths and operand kinds, and the two range-checked queries on opcodes. Both tables are indexed
 * by the opcode's number, so their rows must stay in the order of the PlcOpcode values.
 */
#include "plcopcodes.h"

// The array size is fixed, so a forgotten name would still compile: each later name would move
// down one code and the last pointer would be null.
const char *const op_name[PLC_OPCODE_COUNT + 1] = {
    "OP_EXIT",       "OP_JUMP",      "OP_IF_NOT",   "OP_WAIT",      "OP_PUSH0",
    "OP_PUSH1",      "OP_PUSH8",     "OP_PUSH16",   "OP_PUSH32",    "OP_POP",
    "OP_GET_REG",    "OP_SET_REG",   "OP_ADD",      "OP_SUB",       "OP_MUL",
    "OP_DIV",        "OP_SHR",       "OP_SHL",      "OP_AND",       "OP_OR",
    "OP_XOR",        "OP_EQ",        "OP_NE",       "OP_LT",        "OP_GT",
    "OP_LE",         "OP_GE",        "OP_PORTGET",  "OP_PORTSET",   "OP_PORTCLR",
    "OP_UINC_REG",   "OP_UDEC_REG",  "OP_NOP",      "OP_JUMPTARGET", "OP_VARGET",
    "OP_VARSET",     "OP_G0MOVEA",   "OP_G0MOVEI",  "OP_JUMP_FAR",  "OP_IF_NOT_FAR",
    "OP_WAIT_FAR",   "OP_CALL",      "OP_CALL_FAR", "OP_RET",       "OP_???",
};

// The length is what the machine's counter moves by when no jump is taken: OP_PUSH32 is 1 opcode
// byte plus 4 value bytes, so 5. OP_JUMPTARGET has length 0, so a label adds nothing to the
// positions of the code around it.
const PlcInstructionInfo plc_instructions[PLC_OPCODE_COUNT] = {
    {1, PlcOperand::None},       // OP_EXIT
    {2, PlcOperand::Offset8},    // OP_JUMP
    {2, PlcOperand::Offset8},    // OP_IF_NOT
    {2, PlcOperand::Offset8},    // OP_WAIT
    {1, PlcOperand::None},       // OP_PUSH0
    {1, PlcOperand::None},       // OP_PUSH1
    {2, PlcOperand::Value8},     // OP_PUSH8
    {3, PlcOperand::Value16},    // OP_PUSH16
    {5, PlcOperand::Value32},    // OP_PUSH32
    {1, PlcOperand::None},       // OP_POP
    {2, PlcOperand::Register},   // OP_GET_REG
    {2, PlcOperand::Register},   // OP_SET_REG
    {1, PlcOperand::None},       // OP_ADD
    {1, PlcOperand::None},       // OP_SUB
    {1, PlcOperand::None},       // OP_MUL
    {1, PlcOperand::None},       // OP_DIV
    {1, PlcOperand::None},       // OP_SHR
    {1, PlcOperand::None},       // OP_SHL
    {1, PlcOperand::None},       // OP_AND
    {1, PlcOperand::None},       // OP_OR
    {1, PlcOperand::None},       // OP_XOR
    {1, PlcOperand::None},       // OP_EQ
    {1, PlcOperand::None},       // OP_NE
    {1, PlcOperand::None},       // OP_LT
    {1, PlcOperand::None},       // OP_GT
    {1, PlcOperand::None},       // OP_LE
    {1, PlcOperand::None},       // OP_GE
    {1, PlcOperand::None},       // OP_PORTGET
    {1, PlcOperand::None},       // OP_PORTSET
    {1, PlcOperand::None},       // OP_PORTCLR
    {2, PlcOperand::Register},   // OP_UINC_REG
    {2, PlcOperand::Register},   // OP_UDEC_REG
    {1, PlcOperand::None},       // OP_NOP
    {0, PlcOperand::NotEncoded}, // OP_JUMPTARGET
    {1, PlcOperand::None},       // OP_VARGET
    {1, PlcOperand::None},       // OP_VARSET
    {1, PlcOperand::None},       // OP_G0MOVEA
    {1, PlcOperand::None},       // OP_G0MOVEI
    {3, PlcOperand::Offset16},   // OP_JUMP_FAR
    {3, PlcOperand::Offset16},   // OP_IF_NOT_FAR
    {3, PlcOperand::Offset16},   // OP_WAIT_FAR
    {2, PlcOperand::Offset8},    // OP_CALL
    {3, PlcOperand::Offset16},   // OP_CALL_FAR
    {1, PlcOperand::None},       // OP_RET
};

const char *plcOpName(int code)
{
    return code >= 0 && code < PLC_OPCODE_COUNT ? op_name[code] : op_name[PLC_OPCODE_COUNT];
}

// True for 0 to 31 and 34 to 43, the same codes that VMachine::Execute() has cases for; a new
// opcode needs a row in both tables and a case there.
bool plcIsInstruction(int code)
{
    return code >= 0 && code < PLC_OPCODE_COUNT && code != OP_NOP && code != OP_JUMPTARGET;
}
