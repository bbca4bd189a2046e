#pragma once

#include <machine/flatbed_correction_cfg_t.h>

// KFlatbedCorrectionBase: the flat-bed correction sender as the core object uses it. The
// measurement code implements it; the core object makes it through ZelHelperFactories and owns
// it. GUI thread.
class KFlatbedCorrectionBase
{
public:
    virtual ~KFlatbedCorrectionBase() = default;

    virtual flatbed_correction_cfg_t &config() = 0;
    // Rebuilds the 64 x 64 correction grid from the soft limits and sends it to the board.
    virtual void init() = 0;
};
