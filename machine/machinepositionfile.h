#pragma once

#include <QByteArray>
#include <QtGlobal>

// MachinePositionFile: the content of the machine position file "cnc-position.dat", a JSON
// document of the board's ten step counters ("machine_position": x, y, z, a, b, c, u, v, the
// plus axis "h" and the focus axis "f", integers in steps) and the plus and focus axes'
// offsets ("machine_offset": "h" and "f", doubles in user units). The core object reads and
// writes the file (zelcnc_position.cpp); this class only turns the values into the document
// and back. Pure functions, any thread.
class MachinePositionFile
{
public:
    static constexpr int Counters = 10;
    // The keys of the counters, in the order of `Values::counters`.
    static const char *const CounterKeys[Counters];

    struct Values {
        qint32 counters[Counters] = {};
        double plusOffset = 0.0;
        double focusOffset = 0.0;
    };

    // The whole document, indented, keys in alphabetical order: every value is written, also
    // when it is 0.
    static QByteArray encode(const Values &values);
    // Applies to `values` what the document holds and is valid: a counter that is a number
    // within the 32-bit range (truncated toward zero), an offset that is a finite number. A
    // document that is not JSON, a member that is not an object and a value of another type
    // change nothing of theirs; keys the document has beyond these are ignored.
    static void decode(const QByteArray &document, Values &values);
};
