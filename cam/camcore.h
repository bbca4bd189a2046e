#pragma once

class ZelCNCBase;

// The core object as the CAM reads it: `zelcnc`, or, while no profile is loaded, one object
// that answers every call with the seam's defaults (those of a profile without the items; no
// G-variables, so the kerf side reads external). Every CAM reader of the core object goes
// through it, on any thread.
ZelCNCBase &camCore();

// The largest coordinate, in drawing units, that the CAM hands to the offset engine and turns
// into nesting integers: scaled by 10,000 for the offset and by 1,000,000 for nesting it stays
// well within a double's exact integers and a 64-bit integer.
constexpr double CamCoordinateLimit = 1e9;
