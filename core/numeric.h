#pragma once

class QString;

// Rounding, signs and the conversions to the controller's 12-bit outputs.

// A full turn in radians (2 pi).
constexpr double TwoPi = 6.283185307179586;

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3). Values beyond the int range
// give the nearest end of the range, NaN gives 0.
int iround(double value);
int iround(float value);
// `value` rounded to a step of 1 / `scale`, halves away from zero: scale 10 gives tenths,
// 10000 four decimals (308.625 at 10 gives 308.6, 2.5 at 1 gives 3, -2.5 gives -3). The
// product is formed first, then rounded and divided back.
double round_to(double value, double scale);

// -1 for a negative value, otherwise 1 (0 gives 1).
int sign(double value);
int sign(float value);
int sign(int value);

// Radians in an angle unit of the settings: 0 degrees, 2 grads, any other unit radians.
double radiansToAngleUnit(int unit, double radians);

double sqr(double value);
double sqr2(double a, double b);

// 12-bit outputs (0..4095) for laser modes. Every result is clamped to that range: the
// controller takes nothing else.
int percentTo12bit(short percent);  // 100 % -> 4095
int powerTo12bit(short power);      // 3000 W -> 4095
// Pressure (bar) times 1000 times the gas ratio of the core object: gas 1 air, gas 2
// nitrogen, any other oxygen.
int pressureTo12bit(double pressure, int gas);

// Acceleration correction of a move: 1 when b < 0.001 or a / b lies outside 0..1, else the
// larger of a / b and the core object's arc override ratio.
double accelCorrectionRatio(double a, double b);

// A number of the machine profile: read as an integer first, in C notation ("0x" hexadecimal,
// a leading "0" octal, else decimal), then as a double ("08" and "2.5"). False, with `value`
// untouched, when neither reading gives a finite number.
bool readProfileNumber(const QString &text, double &value);
// One finite decimal number in the C locale ("12.5", " -3e2 "; white space around it is
// allowed): false, with `value` untouched, for anything else, "nan", "inf" and "12;G0" among
// them.
bool readFiniteNumber(const QString &text, double &value);
// A decimal integer: false, with `value` untouched, when `text` is not one.
bool readDecimalInt(const QString &text, int &value);
// An integer in C notation: "0x" hexadecimal, a leading "0" octal, else decimal ("0x30" 48,
// "010" 8, "12" 12; white space around it is allowed). False, with `value` untouched, for
// anything else.
bool readCStyleInt(const QString &text, int &value);
