#pragma once

#include <QList>

// LatheRing: one conical ring of the lathe stock, the straight segment from radius r0 at z0
// to radius r1 at z1 in the (Z, radius) half-plane, with its line a z + b r + c = 0 and the
// last crossing found with another ring. A ring with z0 = z1 has no usable line (b = 0) and
// serves only as a face for drawing. Machine units. A plain value of the GUI thread.
//
// The cutting functions take this ring as the piece P of the stock and `K` as the cutter,
// except CutList, on the cutter, which cuts a list of pieces. The Take functions return new
// rings that the caller owns.
class LatheRing
{
public:
    LatheRing() = default;
    // The ends are swapped (Z and radius together) when z0 > z1.
    LatheRing(double z0_, double z1_, double r0_, double r1_);

    // The line from the ends.
    void init();
    // The radius of the line at z.
    double GetR(double z) const;
    // z0 < z < z1.
    bool contains(double z) const;
    // Raises *z to at least z0, then z1, and *r to at least r0, then r1.
    void correct(double *r, double *z) const;
    // Grows this ring to the cylinder that bounds it and `other`: the Z range of both, both
    // radii the largest radius at any of their ends.
    void Expand(LatheRing *other);
    // z1 = min(z1, z); the line is left as it was.
    void Cut(double z);
    // Whether the two segments cross; the crossing goes into both rings.
    bool intersection(LatheRing *other);
    // How the cutter K lies against this piece: 8 no common Z range; 0 K covers the piece,
    // 1 its start, 2 its end, 3 K lies inside it; 4 added when the segments cross.
    int CheckCommon(LatheRing *K);
    // Lowers both end radii to K's line where that is lower.
    void CutFullLine(LatheRing *K);
    // Cuts every piece of the list with this ring; pieces inserted go right after the piece
    // they come from and are cut as well. Stops once the list holds more than 1111 pieces.
    void CutList(QList<LatheRing *> *pieces);

    LatheRing *TakeChangedStart(LatheRing *K) const;
    LatheRing *TakeChangedEnd(LatheRing *K) const;
    LatheRing *TakeP0_KP0(LatheRing *K) const;
    LatheRing *TakeKP0_Cross(LatheRing *K) const;
    LatheRing *TakeP0_Cross(LatheRing *K) const;
    LatheRing *TakeCross_P1(LatheRing *K) const;
    LatheRing *TakeCross_KP1(LatheRing *K) const;
    LatheRing *TakeCrossChangedStart(LatheRing *K) const;
    LatheRing *TakeCrossChangedEnd(LatheRing *K) const;
    LatheRing *TakeCross_RP1(LatheRing *K) const { return TakeCrossChangedEnd(K); }
    LatheRing *TakeRP0_Cross(LatheRing *K) const { return TakeCrossChangedStart(K); }

    // Further moves of an end: to K's start or end on this ring's line, or to the crossing;
    // and a new copy of K.
    void MoveEndToKP0(LatheRing *K);
    void MoveStartToKP1(LatheRing *K);
    void MoveStartToCross();
    void MoveEndToCross();
    LatheRing *CutByKnife(LatheRing *K) const;

    double z0 = 0, z1 = 0;
    double r0 = 0, r1 = 0;
    double a = 0, b = 0, c = 0;
    double crossZ = 0, crossR = 0;

    // The cut-off limits of the list and the face pass.
    static constexpr int MaxPieces = 1111;

private:
    // The piece starts (ends) at z on its own line.
    void startAt(double z);
    void endAt(double z);
};
