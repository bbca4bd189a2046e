#pragma once

#include "plcopcodes.h"

// One intermediate instruction of the compiler: an opcode with its operand, its place in the
// laid-out code and, for a jump or call, the instruction it leads to (for a label, the jump
// that refers to it). Instructions form a singly linked list that the list head owns.
class IntInstr
{
public:
    explicit IntInstr(PlcOpcode opcode, int value = 0, IntInstr *target = nullptr)
        : value(value), opcode(opcode), target(target)
    {
    }

    // Frees this instruction and every one after it.
    static void clear(IntInstr *head);

    int number = 0;          // sequence number of the last layout pass, from 1
    int value;               // constant or register number
    int position = 0;        // byte position in the code
    PlcOpcode opcode;
    IntInstr *target;
    IntInstr *next = nullptr;
};
