#pragma once

#include <QString>
#include <QStringList>

// MacroText: the small text rules the macro wizard pages share when they compose a macro from
// their fields. Any thread.
class MacroText
{
public:
    // The lines of a "Macro header" or "Macro footer" field: the pieces between the ";", empty
    // pieces dropped, the others kept as typed (not trimmed).
    static QStringList splitLines(const QString &field);
    // Whether the whole text reads as one finite number in the C locale (a decimal point, never
    // a comma; white space around it allowed); the number goes to `value` when given.
    static bool readsAsNumber(const QString &text, double *value = nullptr);
    // A number as the pages show a value they fell back to: up to 6 significant digits, the
    // shortest form ("3000", "0.5", "1e+07").
    static QString shortNumber(double value);
};
