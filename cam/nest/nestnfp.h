#pragma once

#include <cam/nest/npart.h>
#include <cam/nest/place_result_t.h>

#include <QVector>

// The no-fit polygons of nesting, in nesting units. A no-fit polygon of B around A is the locus
// of B's first point at which B touches A: B with its first point strictly inside a loop
// overlaps A, strictly inside a hole of a loop it fits without touching. Only `points` and
// `children` of the polygons given back mean anything. Each function works on its arguments
// alone: the nesting workers call them at once, each with its own copies and record list.

// The no-fit polygons of B around A through the Minkowski sum of A (less its holes) and B
// reflected, on a copy rescaled to 32 bits (the largest coordinate sum spans a tenth of the
// range) and read back rounded; B's holes are ignored. `result` is cleared, then holds one
// polygon per loop of the sum, with its holes as children.
void calculateNFP(const NPart &a, const NPart &b, QVector<NPart> &result);
// The outer no-fit polygons of B around A. With `inside` or a holed A, calculateNFP's result,
// recorded when neither inside nor empty. Otherwise the largest counter-clockwise loop of the
// Minkowski sum of A and B reflected, moved by B's first point, as the one element, recorded;
// no such loop (or a sum the library refuses) gives an empty list, recorded nowhere.
QVector<NPart> getOuterNfp(const NPart &a, const NPart &b, bool inside,
                           QVector<place_result_t> &records);
// The rectangle around the sheet, 10 % larger than its bounds and centred on them,
// counter-clockwise, with its bounds set, the sheet's source and the sheet as its only hole.
NPart getFrame(const NPart &sheet);
// The inner fit polygons of part B in sheet A: where B's first point may lie so that B stays
// inside A and off A's holes. When B fits nowhere inside the frame, the frame's no-fit polygons
// themselves; an empty list when the frame gives none. `fits`, when given, tells whether the
// list holds inner fit polygons (not the frame's, nor nothing).
QVector<NPart> getInnerNfp(const NPart &a, const NPart &b, QVector<place_result_t> &records,
                           bool *fits = nullptr);
