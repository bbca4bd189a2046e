/*
 * Frees an instruction chain in a loop, reading each link before its owner goes.
 */
#include "intinstr.h"

void IntInstr::clear(IntInstr *head)
{
    while (head) {
        IntInstr *next = head->next;
        delete head;
        head = next;
    }
}
