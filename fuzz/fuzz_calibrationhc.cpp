// Fuzz target: the height-control calibration file. The input is the file's bytes, loaded
// into a table; every point read has a finite height and no second height, and the table saved
// and read back saves to the same text again.
#include "fuzzsupport.h"

#include <core/kcalibrationhc.h>
#include <support/testfiles.h>

#include <cmath>

ZEL_FUZZ_TARGET(calibrationhc)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 65536;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString name = zelFuzzFolder() + QStringLiteral("/cnc-hc-calibration.dat");
    if (!writeTestFile(name, zelFuzzBytes(data, size)))
        zelFuzzFail("the input file cannot be written", name);
    KCalibrationHC table;
    table.loadCalibration(name);
    for (const calibration_hc_data_t &p : table.points()) {
        if (!std::isfinite(p.z1) || p.z2 != 0.0)
            zelFuzzFail("a point read without a finite height or with a second height",
                        QString::number(p.z1));
    }
    // The look-ups take any height and value.
    table.getHCRef(1.0);
    table.getHCLength(1000);

    const QString saved = zelFuzzFolder() + QStringLiteral("/saved.dat");
    if (!table.saveCalibration(saved))
        zelFuzzFail("the table cannot be saved", saved);
    KCalibrationHC back;
    back.loadCalibration(saved);
    const QByteArray first = readTestFile(saved);
    if (back.size() != table.size())
        zelFuzzFail("a saved table that reads back with another size", QString::fromLocal8Bit(first));
    if (!back.saveCalibration(saved) || readTestFile(saved) != first)
        zelFuzzFail("a saved table that saves otherwise once read back",
                    QString::fromLocal8Bit(first));
    return 0;
}
