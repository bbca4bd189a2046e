#pragma once

#include <QString>

// cmd_line_option_t: one option of the command line: its letter and its value text (empty for
// a flag letter).
struct cmd_line_option_t {
    char letter = 0;
    QString value;
};
