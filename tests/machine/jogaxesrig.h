#pragma once

#include <machine/zelcnc.h>

#include <array>

// A mill whose axes x..v are linear at 1000 pulses per mm, with a maximum and rapid speed of
// 6000 mm/min, an axis acceleration of 500 and a jog acceleration of 200 mm/s^2, no axis's
// own jog speed and a jog speed of 1000 mm/min, on a controller cycle of 0.000081 s.
inline void setUpLinearJogAxes(ZelCNC &cnc)
{
    cnc.interpolation_period = 0.000081;
    cnc.xml_cfg.profile_type = 0;
    for (int axis = 0; axis < 8; ++axis) {
        cnc.axisPulsesPerUnit[size_t(axis)] = 1000.0;
        cnc.axis_max_speed[axis] = 6000.0;
        cnc.accelerations[size_t(axis)] = 500.0;
        cnc.accelerationFlags[size_t(axis)] = true;
        cnc.accelerations[size_t(9 + axis)] = 200.0;
        cnc.axis_mapping[size_t(axis)] = 0;
        cnc.setVariable(7041 + axis, 6000);
        cnc.setVariable(7051 + axis, 0);
    }
    cnc.setVariable(7003, 0);
    cnc.setVariable(7040, 6000);
    cnc.setVariable(7050, 1000);
}

// The sign of every axis's jog speed, X to V.
inline std::array<int, 8> jogSigns(const ZelCNC &cnc)
{
    std::array<int, 8> signs{};
    for (size_t axis = 0; axis < signs.size(); ++axis)
        signs[axis] = cnc.jogVelocities[axis] > 0 ? 1 : cnc.jogVelocities[axis] < 0 ? -1 : 0;
    return signs;
}

// Every axis jogging in the plus direction.
inline void startEveryJog(ZelCNC &cnc)
{
    cnc.xplusJogStart();
    cnc.yplusJogStart();
    cnc.zplusJogStart();
    cnc.aplusJogStart();
    cnc.bplusJogStart();
    cnc.cplusJogStart();
    cnc.uplusJogStart();
    cnc.vplusJogStart();
}
