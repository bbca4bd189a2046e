#include <core/zelcncbase.h>

#include <core/kcalibrationhc.h>

#include <QDebug>

int ZelCNCBase::getLaserGasType(quint8 type) const
{
    if (type == 1 || type == 2)
        return laserGasCode(type);
    if (type != 0)
        qWarning() << "LASER==CFG::Unknown Gas Type:" << int(type);
    return laserGasCode(0);
}

const KCalibrationHC &ZelCNCBase::calibrationHC() const
{
    static const KCalibrationHC empty;
    return empty;
}
