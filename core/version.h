#pragma once

#include <QString>

// The program's version: 2.1.1199.
constexpr int ZEL_VERSION_MAJOR = 2;
constexpr int ZEL_VERSION_MINOR = 1;
constexpr int ZEL_VERSION_BUILD = 1199;
// The command server announces the build number in this longer form.
constexpr int ZEL_VERSION_SERVER_BUILD = 11990;

QString getVersion();      // "Ver:2.1.1199"
QString getVersionN();     // "2.1.1199"
QString getVersionBuild(); // "Ver:2.1.1199.  Build Mmm dd yyyy"
void printfVersion();      // "2.1.1199\n" on standard output
QString getZelCNCVersion(); // "zelCNC version: 2.01.11990\r\n"
// The build date, as the compiler gives it ("Mmm dd yyyy").
QString buildDate();
