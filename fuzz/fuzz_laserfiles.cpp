// Fuzz target: the laser cut chart file. The input is the bytes of "Cutcharts/Laser/Fiber.json"
// in a temporary profile, loaded into the mode table of a core object for laser work; every
// load counts, no G-variable of the mode block holds a value that is not finite, the saved
// file holds 16 modes, and a saved file loads and saves to the same text again.
#include "fuzzsupport.h"

#include <core/kglobal.h>
#include <machine/zelcnc.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <memory>

static QString cutchartFile()
{
    return kglobal.profileFolder(kglobal.currentProfile) +
           QStringLiteral("/Cutcharts/Laser/Fiber.json");
}

static bool writeCutchart(const QByteArray &bytes)
{
    QFile file(cutchartFile());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

static QByteArray readCutchart()
{
    QFile file(cutchartFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

static void loadCounted(ZelCNC &cnc)
{
    const int before = cnc.laserLoadCounter();
    cnc.jsonCutchartLoad();
    if (cnc.laserLoadCounter() != before + 1)
        zelFuzzFail("a load of a file that opens without its count");
}

ZEL_FUZZ_TARGET(laserfiles)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 65536;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static std::unique_ptr<ZelCNC> cnc;
    if (!cnc) {
        kglobal.profilesRoot = zelFuzzFolder();
        kglobal.currentProfile = QStringLiteral("laser");
        QDir().mkpath(kglobal.profileFolder(kglobal.currentProfile) +
                      QStringLiteral("/Cutcharts/Laser"));
        cnc.reset(new ZelCNC);
        cnc->laser_cutting = true;
    }
    if (!writeCutchart(zelFuzzBytes(data, size)))
        zelFuzzFail("the input file cannot be written", cutchartFile());
    loadCounted(*cnc);
    for (int n = 12000; n < 12160; ++n)
        if (!std::isfinite(cnc->getFVariable(n)))
            zelFuzzFail("a mode variable that is not finite", QString::number(n));

    cnc->jsonCutchartSave();
    const QByteArray saved = readCutchart();
    const QJsonObject json = QJsonDocument::fromJson(saved).object();
    if (json.value(QStringLiteral("cutchart_modes")).toArray().size() != 16)
        zelFuzzFail("a saved cut chart without 16 modes", QString::fromUtf8(saved));
    loadCounted(*cnc);
    cnc->jsonCutchartSave();
    if (readCutchart() != saved)
        zelFuzzFail("a saved cut chart that saves otherwise once loaded", QString::fromUtf8(saved));
    return 0;
}
