#pragma once

#include <core/material_thickness_t.h>

// The number of rows of material_thickness_array, blank rows included.
constexpr int MaterialThicknessRows = 115;

// The material thicknesses of the cut charts in ascending thickness: row 0 stands for no
// thickness, rows 1 to 100 run from 0.4 mm to 305.0 mm, rows 101 to 114 are blank. Consumers
// walk every row, and the gauge lookup relies on the ascending order. Constant data.
extern const material_thickness_t material_thickness_array[MaterialThicknessRows];
