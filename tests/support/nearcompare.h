#pragma once

#include <QString>
#include <QtTest>
#include <algorithm>
#include <cmath>

// Compares doubles to 1e-9 relative to the expected value (absolute below 1), so that results
// that should be 0 compare as well; the message shows both values with every digit.
#define ZEL_COMPARE_NEAR(actual, expected)                                                         \
    do {                                                                                           \
        const double zelActual = (actual);                                                         \
        const double zelExpected = (expected);                                                     \
        QVERIFY2(std::fabs(zelActual - zelExpected) <=                                             \
                     1e-9 * std::max(1.0, std::fabs(zelExpected)),                                 \
                 qPrintable(QStringLiteral(#actual " = %1, expected %2")                           \
                                .arg(zelActual, 0, 'g', 17)                                        \
                                .arg(zelExpected, 0, 'g', 17)));                                   \
    } while (false)

// The same with the tolerance given: tolerance × the expected value (absolute below 1).
#define ZEL_COMPARE_NEAR_TOL(actual, expected, tolerance)                                          \
    do {                                                                                           \
        const double zelActual = (actual);                                                         \
        const double zelExpected = (expected);                                                     \
        const double zelTolerance = (tolerance);                                                   \
        QVERIFY2(std::fabs(zelActual - zelExpected) <=                                             \
                     zelTolerance * std::max(1.0, std::fabs(zelExpected)),                         \
                 qPrintable(QStringLiteral(#actual " = %1, expected %2 within %3")                 \
                                .arg(zelActual, 0, 'g', 17)                                        \
                                .arg(zelExpected, 0, 'g', 17)                                      \
                                .arg(zelTolerance)));                                              \
    } while (false)
