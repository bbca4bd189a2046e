#pragma once

// One entry of the parser's work stack: a value and the number of the numbered variable it
// was read from, -1 for a literal or a computed value.
struct Var_t {
    double value;
    int index;
};
