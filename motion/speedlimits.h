#pragma once

#include <core/zelxpoint.h>

#include <atomic>

class QCmdRec;

// The speed limits that the splitting of moves and the look-ahead put on one record: free
// functions without state of their own, called on the interpreter thread. Speeds in units per
// second (radians per second on rotary axes), accelerations per second squared, times in
// seconds. A setting of 0 (no acceleration configured yet) never divides: it takes no part in a
// limit.

// Softening of speed changes, profile item "motion-acc-override" (99: none). The GUI thread
// writes it while the interpreter reads it.
extern std::atomic<double> AccelerationOverrideRatio;

// Lowers v so that no axis of the travel d covered in time t exceeds its maximum speed; v
// unchanged when no axis travels more than 0.001 or t is not positive.
void checkMaxSpeedP(ZelXPoint d, double t, double &v);
// Time to change the speed from vA to vB along the record (len: the caller's length, used when
// longer than the tool-tip length); vA and vB are lowered to what the axes' maximum speeds
// allow. For an arc the change takes at least as long as `acc`, the arc's acceleration, allows.
double getAccelTime(QCmdRec *rec, double len, double &vA, double &vB, double &acc);
// Factor (at least 1) by which the speed change of a line from vA to vB overruns the axes'
// accelerations; 1 for anything but a line.
double checkDownAcceleration(QCmdRec *rec, double vA, double vB);
// Softening factor of a speed change dv at speed v: |v| / D with
// D = (|v| - min(|v|, |dv|)) k + |v|, k = ((AccelerationOverrideRatio - 99) / 100)^2.
double getAccelerationOverride(double v, double dv);
