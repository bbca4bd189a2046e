/*
 * Asks the core object on each call, so nothing is cached.
 */
#include <core/laser_pierce_cfg.h>

#include <core/zelcncbase.h>

int laser_pierce_cfg::gasType() const
{
    return zelcnc ? zelcnc->getLaserGasType(quint8(gas_type)) : 0;
}
