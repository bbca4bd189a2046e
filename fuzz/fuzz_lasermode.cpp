// Fuzz target: a laser cutting mode's JSON object. The input is the object's text, read into a
// mode of the core object; the mode written back and read into a fresh mode writes the same
// object again, and no G-variable of the mode block holds a value that is not finite.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <memory>

ZEL_FUZZ_TARGET(lasermode)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    const QJsonDocument document = QJsonDocument::fromJson(zelFuzzBytes(data, size));
    if (!document.isObject())
        return 0;
    laser_cutting_mode_t *mode = cnc->getOrCreateLaserMode(1);
    *mode = laser_cutting_mode_t();
    mode->ModeId = 1;
    cnc->jsonModeLoad(document.object(), mode);

    QJsonObject written;
    cnc->jsonModeSave(written, mode);
    if (written.size() != 64)
        zelFuzzFail("a mode object without its 64 keys",
                    QString::fromUtf8(QJsonDocument(written).toJson()));
    laser_cutting_mode_t *fresh = cnc->getOrCreateLaserMode(2);
    *fresh = laser_cutting_mode_t();
    cnc->jsonModeLoad(written, fresh);
    QJsonObject again;
    cnc->jsonModeSave(again, fresh);
    if (again != written)
        zelFuzzFail("a written mode that reads back otherwise",
                    QString::fromUtf8(QJsonDocument(written).toJson()));
    for (int n = 12000; n < 12160; ++n)
        if (!std::isfinite(cnc->getFVariable(n)))
            zelFuzzFail("a mode variable that is not finite", QString::number(n));
    return 0;
}
