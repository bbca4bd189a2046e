#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>

class QTime;

// The developer log. One Qt message handler, NormDebugOutput5, writes every debug, info and
// warning line (and Qt's own) as the bare message text to standard error or to the -D file.
// It writes only while a core object exists (IsDebug), and a critical or fatal message then
// ends the program at once. Each line is written with one call and flushed, so lines of
// different threads never mix and nothing is lost when the program ends abnormally.

// Bit 0 (1): debug and info lines; bit 1 (2): warnings. Options -1, -2, -d.
extern unsigned char FilterMode;
// Option -t: prefix each line with the time of day.
extern bool TimeDebugMode;
// Where lines go: standard error, or the file of option -D.
extern FILE *deb_file;
// The handler's master switch: set by the core object's constructor, cleared by its
// destructor once the threads that work for the core object have ended.
extern std::atomic<bool> IsDebug;

void NormDebugOutput5(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Writes one line (with the time prefix under TimeDebugMode) to deb_file.
void WriteDebug(const char *text);

// Logs `length` bytes of a buffer as one warning: title, length, hex pairs, printable text.
// Lengths above 25500 are cut to 25500 after a warning.
void Debug_buffer(const unsigned char *buffer, int length, const char *title);

// Writes the bytes to a new file "bin_debug_hh_mm_ss_zzz" in the working directory.
void WriteBinDebug(const char *buffer, int length);

// Opens the -D file for appending. When it cannot be opened the log stays on standard error,
// a line there says why, and the result is false.
bool openDebugFile(const char *fileName);
// Closes a file opened by openDebugFile; the log returns to standard error.
void closeDebugFile();

// "hh:mm:ss:zzz" of the time into a buffer of 13 characters.
void formatDebugTime(const QTime &time, char buffer[13]);
