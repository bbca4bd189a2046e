#pragma once

#include <QString>

// Number texts used when the program writes G-code and shows values, and small text and
// argument utilities.

// Removes trailing "0" characters and then one trailing "." from a text that contains ".".
void truncateValue(QString &text);

// A coordinate for G-code: "0" near zero, the integer when it is within 1e-5 of one,
// otherwise four decimals without trailing zeros.
QString printCoordinate(double value);
// The address letter followed by printCoordinate of the value ("X12.5").
QString printCoordinateS(const QString &letter, double value);
// A length in the core object's display unit written for a program in inches (unit 1, four
// decimals) or millimetres (any other unit, three decimals).
QString printCoordinateL(double value, int unit);
// The same for a machine that works in inches (`inchMachine`) or millimetres.
QString printCoordinateL(double value, int unit, bool inchMachine);

// "hh:mm:ss" of a number of seconds; the hours are not limited to two digits.
QString fillTime(unsigned seconds);

// Copies at most size - 1 characters and terminates the destination. Nothing is written when
// the source or destination is null or the size is below 1.
void copyString(const char *source, char *destination, int size);

// atof/atoi of the text into `out`; true when every character is one of "+-.0123456789"
// ("+-0123456789" for atoi_). An empty text is valid; a null text gives 0 and false.
bool atof_(const char *text, double &out);
bool atoi_(const char *text, int &out);

// Splits `text` in place into tokens separated by any character of `delimiters` (runs count
// as one, leading ones are skipped). argv[0] receives the text itself, argv[1..n] the tokens;
// at most `capacity` entries of argv are written (capacity counts argv[0]) and at most 127
// tokens are taken. Returns n. Reentrant.
signed char parse_args(char *text, char **argv, int capacity, const char *delimiters);
// The same with blanks and tabs as delimiters.
signed char parse_args(char *text, char **argv, int capacity);
