#pragma once

#include <Quantity_Color.hxx>

// What several files of the tube screens share. The library compiles in unity batches, so a
// constant or helper two files need has its one home here; a file's own colours and sizes keep
// names of their own.

// The 3D views' colours and material, as the modelling library numbers them.
constexpr int BackgroundColour = 152;
constexpr int GreenColour = 230;
constexpr int RedColour = 407;
constexpr int LightColour = 508;
constexpr int SteelMaterial = 8;
// The margin a fit-all leaves around the model, a share of the view.
constexpr double FitMargin = 0.01;

// The colour of the modelling library's number.
inline Quantity_Color namedColour(int colour)
{
    return Quantity_Color(static_cast<Quantity_NameOfColor>(colour));
}

// Board variables of the cut chart: the text of the current, and the least kerf of a cut
// outside the part.
constexpr int CurrentText = 7675;
constexpr double LeastOutsideKerf = 0.0004;

constexpr double MillimetresPerInch = 25.4;
