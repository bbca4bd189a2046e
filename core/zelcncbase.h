#pragma once

#include <QtGlobal>

// ZelCNCBase: what the engines (parser, job, interpreter, compiler, geometry, importers) may
// reach of the core object. The core object ZelCNC (machine/) implements it; tests hand in a
// recording fake. Exactly one core object exists while a profile is loaded and the global
// pointer `zelcnc` addresses it; it is null while none exists, and every reader falls back to
// the neutral values below.
//
// The G-variable calls may run on any thread that parses or plans; the setting readers are
// plain reads of values the GUI thread sets while the profile loads.
class ZelCNCBase
{
public:
    virtual ~ZelCNCBase();

    // G-variable register file: 16,000 doubles, numbers 0 to 15999.
    virtual double getFVariable(int n) = 0;
    virtual int getIVariable(int n) = 0;
    // Stores the value and applies the side effects of the number.
    virtual void setGVariable(int n, double value) = 0;
    // Stores the value without side effects.
    virtual void setVariable(int index, double value) = 0;

    // Settings read by the shared helpers. The defaults stand until the settings
    // application fills the core object's records.
    virtual double airRatio() const { return 1.0; }      // "ratio-air" of the laser control item
    virtual double nitrogenRatio() const { return 1.0; } // "ratio-n2"
    virtual double oxygenRatio() const { return 1.0; }   // "ratio-o2"
    virtual double arcOverrideRatio() const { return 1.0; } // "arc-override" of "motion-acc-override"
    // Non-zero when the machine works and shows values in inches.
    virtual int inchDisplay() const { return 0; }
    // Axis mapping type of axis 0..8 (types 3 to 8 and 10 are rotary).
    virtual int axisType(int axis) const
    {
        Q_UNUSED(axis);
        return 0;
    }

    // Settings read by the program record and the NC parser; the defaults are those of a
    // profile without the items.
    // Arc closing tolerance: attribute "g23-circle-distance" of "cnc-controller-g-codes-options".
    virtual double circleClosingTolerance() const { return 0.00001; }
    // Item "cnc-g-codes-interpreter-default-angular-unit": 0 degrees, 2 gradians, other radians.
    virtual int defaultAngularUnit() const { return 0; }

    static bool isRotaryAxisType(int type) { return (type >= 3 && type <= 8) || type == 10; }
};

// The core object, or null while no profile is loaded.
extern ZelCNCBase *zelcnc;

// True when axis `axis` of the current core object is rotary; false without a core object.
bool isRotaryAxis(int axis);
