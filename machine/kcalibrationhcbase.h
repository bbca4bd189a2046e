#pragma once

// KCalibrationHCBase: the torch-height calibration object as the core object makes it. The
// cutting process code implements it (its constructor loads the stored calibration); the core
// object makes it once through ZelHelperFactories, after its first short re-send of the motion
// set-up, and owns it. GUI thread.
class KCalibrationHCBase
{
public:
    virtual ~KCalibrationHCBase() = default;
};
