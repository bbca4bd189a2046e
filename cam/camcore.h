#pragma once

class ZelCNCBase;

// The core object as the CAM reads it: `zelcnc`, or, while no profile is loaded, one object
// that answers every call with the seam's defaults (those of a profile without the items; no
// G-variables, so the kerf side reads external). Every CAM reader of the core object goes
// through it, on any thread.
ZelCNCBase &camCore();
