#pragma once

#include <app/cmd_line_option_t.h>

#include <QList>
#include <QString>
#include <QStringList>

// The options of the command line, in command-line order; parseOptions fills it. It lives from
// static construction to the end of the process; the start-up code reads it on the GUI thread.
extern QList<cmd_line_option_t> CmdLineOptions;

// Empties CmdLineOptions and fills it from `arguments`. Each argument is simplified; one that
// does not begin with "-" is ignored. After the "-" the next argument is appended to it when it
// does not begin with "-" ("-p" "name" reads as "-pname"). The letters are then walked from the
// left: a letter of `valueLetters` takes the rest of the word as its value and ends the word, a
// letter of `flagLetters` is recorded with an empty value, any other character (one above code
// 255 counts as 0) is skipped without a word.
void parseOptions(QStringList arguments, const QString &valueLetters, const QString &flagLetters);
