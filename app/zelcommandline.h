#pragma once

#include <QString>

// The program's command line. Options are single letters after "-" and may be grouped
// ("-dt"); -D, -G, -L, -P, -i and -p take a value, either joined ("-Dlog.txt") or as the next
// argument. Unknown letters are ignored.
class ZelCommandLine
{
public:
    unsigned char filterMode = 0; // -1 debug and info, -2 warnings, -d both
    bool timeStamps = false;      // -t
    QString debugFile;            // -D <file>
    bool printVersion = false;    // -v
    bool factoryDefaults = false; // -C
    QString displayMode;          // -G Z|T|1
    QString lanAddress;           // -L <address>
    QString serverPort;           // -P <port>
    QString linkMode;             // -S, -T, -U/-e, -s, -u
    bool fileMode = false;        // -f
    QString iconFile;             // -i <file>
    QString profileName;          // -p <profile>

    void parse(int argc, char **argv);
};
