#pragma once

// The program's start: reads the command line, sets up the debug log and runs the program.
int zelMain(int argc, char **argv);
