#pragma once

// One process variable of a "G59 V F" line: its 1-based sequence number in the program, the
// V word and the F word.
struct g59_var_t {
    int index = 0;
    unsigned int number = 0;
    double value = 0;
};
