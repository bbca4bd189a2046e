/*
 * Gas codes for types 0 to 2, a warning and 0 above that, and one shared empty calibration.
 */
#include <core/zelcncbase.h>

#include <core/kcalibrationhc.h>

#include <QDebug>

int ZelCNCBase::getLaserGasType(quint8 type) const
{
    if (type <= 2)
        return laserGasCode(type);
    qWarning() << "LASER==CFG::Unknown Gas Type:" << int(type);
    return 0;
}

const KCalibrationHC &ZelCNCBase::calibrationHC() const
{
    static const KCalibrationHC empty;
    return empty;
}
