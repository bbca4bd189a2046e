#pragma once

#include <QString>

// KSettingsText: how the settings pages turn texts of the profile and of their line edits
// into numbers and back, so every page reads and writes one format. Numbers are read in the
// C locale (decimal point "."); a read that fails leaves the target as it was and says so,
// and the page decides what a failed read means.
class KSettingsText
{
public:
    // Check-box options stored as text: "yes" is the only text that means on (case matters).
    static QString yesNo(bool on);
    static bool isYes(const QString &text);

    // White space removed at both ends, each inner run reduced to one blank.
    static QString simplified(const QString &text);

    // A real number for a line edit: general format, 6 significant digits ("12.5", "1e+07").
    static QString general(double value);
    // A real number with exactly 6 decimals ("12.500000").
    static QString fixed(double value);

    // An optional sign and decimal digits, blanks around them allowed.
    static bool readInt(const QString &text, int &value);
    // A finite decimal number ("12.5", "-3e2"); "nan", "inf" and "12,5" are refused.
    static bool readReal(const QString &text, double &value);
    // An integer in C notation: "0x" hexadecimal, a leading "0" octal, else decimal.
    static bool readCStyleInt(const QString &text, int &value);

    // The number a bounded box (a spin box of minimum to maximum) stands for: the loaded
    // number when that lay outside the box's range and the box was not changed since, else
    // what the box shows. A hard-limit input of -1 ("none") is shown as the box's 0, and an
    // unchanged save must not turn it into input 0.
    static int boxedNumber(int loaded, int shown, int minimum, int maximum, bool edited);
};
