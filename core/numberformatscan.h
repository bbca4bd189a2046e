#pragma once

#include <QByteArray>
#include <QVector>

// The conversions of a printf-style number format, read one by one: a format made only of
// such conversions can be handed to printf with one argument of the named type per conversion
// and make it read nothing else.
//
// A conversion has flags among "-+ #0", a width and a precision of at most two digits each, no
// length modifier, and one of d, i, o, u, x, X (an integer argument) or e, E, f, F, g, G (a
// double argument); "%%" anywhere is a literal percent sign.
enum class NumberConversion { Integer, Double };

// Appends the kind of each conversion of `format` (UTF-8) to `conversions`, in order. False
// when a conversion breaks the rules above; `conversions` then holds those before it.
bool scanNumberFormat(const QByteArray &format, QVector<NumberConversion> &conversions);
