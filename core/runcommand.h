#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Outside programs run for updates and installations. Each runner writes three lines to the
// developer log: "Output:\n" with what the program wrote to standard output, "Error:\n" with
// its standard error, and "Exit code:" with its exit code.

// Runs `command` through "bash" "-c" and waits until it ends, however long that takes: only
// for commands that end by themselves. Standard input is closed at once.
void runCommand(const QString &command);

// Starts `command` through "bash" "-c" as a detached process and returns at once; its lines
// carry no output and exit code 0.
void runCommandD(const QString &command);

// Runs `program` with `arguments` (no shell in between) in `environment`, writes `stdinText`
// to its standard input and closes it, and waits at most `timeoutMs`; a program still running
// then is killed, which is logged with the time limit. The exit code, or -1 when the program
// did not start or was killed.
int runCommand(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment, const QByteArray &stdinText,
               int timeoutMs);
