#pragma once

#include <QString>

// The printf-style number formats of the screen widgets (value labels, value displays, button
// number pads): a format is checked before it is given to printf, so that no profile text can
// make printf read an argument it was not given or of another type.
//
// Accepted: exactly one conversion among d, i, o, u, x, X (given the value rounded halves away
// from zero as an int) and e, E, f, F, g, G (given the value as a double), with flags, a width
// and a precision of at most two digits each and no length modifier; "%%" anywhere is a
// literal. A text with no conversion is plain text and shows as it stands ("%%" as "%").
// Anything else is rejected.
enum class NumberFormatKind { Plain, Integer, Double, Rejected };

NumberFormatKind checkNumberFormat(const QString &format);

// `value` printed through `format`. A rejected format gives the value in the general form
// with 6 significant digits and writes one debug line naming the format.
QString formatNumber(const QString &format, double value);
// The same for a format already checked as `kind`.
QString formatNumber(const QString &format, NumberFormatKind kind, double value);
