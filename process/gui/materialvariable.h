#pragma once

// The board's string variable of the material the cut chart and the laser mode table are
// chosen for.
constexpr int MaterialVariable = 7681;
