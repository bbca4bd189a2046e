// Fuzz target: the height-control calibration file. The input is the file's bytes, loaded
// into a table; every point read has a finite height and no second height, and the table saved
// and read back saves to the same text again.
#include "fuzzsupport.h"

#include <core/kcalibrationhc.h>

#include <QFile>

#include <cmath>

static constexpr size_t MaxInputBytes = 65536;

static bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

static QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString name = zelFuzzFolder() + QStringLiteral("/cnc-hc-calibration.dat");
    if (!writeFile(name, zelFuzzBytes(data, size)))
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
    const QByteArray first = readFile(saved);
    if (back.size() != table.size())
        zelFuzzFail("a saved table that reads back with another size", QString::fromLocal8Bit(first));
    if (!back.saveCalibration(saved) || readFile(saved) != first)
        zelFuzzFail("a saved table that saves otherwise once read back",
                    QString::fromLocal8Bit(first));
    return 0;
}
