#pragma once

// Tables the developers print to standard output and paste into firmware sources or plot.

// A quarter-wave sine table in 8.24 fixed point as a C array "sinus_table32": sin(j pi / 1024)
// for j = 0 to 511, eight values a line, and the closing entry 0x01000000 (a right angle).
void printSinTable();
// The step response of a first-order follower to a set point that ramps 1, 2, ... 1000 over
// 1000 steps and then holds for 1000 more; the follower closes 1/100 of the error each step.
// One line a step: set point, follower, error.
void printPidEmulation();
