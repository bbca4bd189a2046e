#pragma once

#include <core/laser_cutting_mode_t.h>

#include <QByteArray>
#include <QtGlobal>

#include <array>

class ZelCNCBase;

// LaserModeFrames: the three frames that carry a laser cutting mode to the controller (the cut
// set and pierce stages 1 and 2; pierce stage 3, the beam delays and the power ramp; the gas
// pressures and the manual values). Each frame begins with the byte 1 and its number 1 to 3;
// the core object sends the frames whole as device command 100, and the interpreter's G130
// nodes carry the bytes after those two. Multi-byte fields are little-endian.
//
// The builder keeps no state: it reads the core object's laser settings and G-variables
// through the seam (null: the neutral values) on whatever thread calls it, and it never
// writes to the mode, which it takes by value. A value too large for its field is sent as the
// field's nearest bound, with a debug line.
class LaserModeFrames
{
public:
    enum : int {
        HeaderBytes = 2,
        Frame1Length = 60,     // controller firmware up to 16
        Frame1WideLength = 62, // firmware above 16: the initial reference takes 32 bits
        Frame2Length = 64,
        Frame3Length = 17,
    };
    using Frames = std::array<QByteArray, 3>;

    // The frames of `mode`, numbered `number` (its low byte is sent). `cutReference` is the
    // height sensor's reference for the cut height; the initial reference is the calibrated
    // one for the configured initial height.
    static Frames build(ZelCNCBase *core, laser_cutting_mode_t mode, int number, int cutReference);
    // The core object's calibrated sensor reference for `height` (machine units); 0 without
    // a core object or with an empty table.
    static int calibratedReference(ZelCNCBase *core, double height);
    // round(value) within low..high: a value outside is logged with `field` and gives the
    // nearest bound; NaN is logged and gives 0 (or the bound nearest to 0).
    static qint64 bounded(double value, qint64 low, qint64 high, const char *field);
};
