/*
 * Cuts a turned profile out of conical pieces in the plane of Z and radius. CutList runs on the
 * cutter: for each piece CheckCommon classes the overlap and records a crossing, the Take
 * functions build new pieces from both rings, and the Move functions shorten the old one. GetR and
 * the crossing test read the stored line, so these cutting steps call init after moving an end.
 */
#include <views/lathering.h>

#include <algorithm>

LatheRing::LatheRing(double z0_, double z1_, double r0_, double r1_)
    : z0(z0_), z1(z1_), r0(r0_), r1(r1_)
{
    if (z0 > z1) {
        // Reads the parameters, since the members are being overwritten: (5, 2, 10, 8) becomes z 2
        // to 5 with radii 8 and 10.
        z0 = z1_;
        z1 = z0_;
        r0 = r1_;
        r1 = r0_;
    }
    init();
}

void LatheRing::init()
{
    // From (0, 10) to (10, 20) this gives a = -10, b = 10 and c = -100, so GetR(5) = (50 + 100) /
    // 10 = 15.
    a = r0 - r1;
    b = z1 - z0;
    c = -(a * z0 + b * r0);
}

double LatheRing::GetR(double z) const
{
    return (-a * z - c) / b;
}

bool LatheRing::contains(double z) const
{
    return z0 < z && z < z1;
}

void LatheRing::correct(double *r, double *z) const
{
    *z = std::max(*z, z0);
    *z = std::max(*z, z1);
    *r = std::max(*r, r0);
    *r = std::max(*r, r1);
}

void LatheRing::Expand(LatheRing *other)
{
    double r = std::max(r0, r1);
    double z = z1;
    other->correct(&r, &z);
    z0 = std::min(z0, other->z0);
    z1 = z;
    r0 = r1 = r;
    init();
}

void LatheRing::Cut(double z)
{
    z1 = std::min(z1, z);
}

bool LatheRing::intersection(LatheRing *other)
{
    // h and e are the other line's values at this ring's ends; opposite signs put the ends on both
    // sides of it. A product of 0 is no crossing, so segments that merely touch at an end are not
    // split there.
    const double h = other->a * z0 + other->b * r0 + other->c;
    const double e = other->a * z1 + other->b * r1 + other->c;
    if (h * e >= 0)
        return false;
    const double hk = a * other->z0 + b * other->r0 + c;
    const double ek = a * other->z1 + b * other->r1 + c;
    if (hk * ek >= 0)
        return false;
    // The value changes linearly from h to e and is 0 at t: h = -100 and e = 100 give 0.5. The
    // signs differ here, so the divisor cannot be 0.
    const double t = h / (h - e);
    crossZ = other->crossZ = z0 + t * (z1 - z0);
    crossR = other->crossR = r0 + t * (r1 - r0);
    return true;
}

int LatheRing::CheckCommon(LatheRing *K)
{
    if (K->z1 <= z0 || K->z0 >= z1)
        return 8;
    int code = 0;
    if (z1 > K->z1)
        code = K->z0 > z0 ? 3 : 1;
    else
        code = (z0 < K->z0 && K->z0 < z1) ? 2 : 0;
    if (intersection(K))
        code += 4;
    return code;
}

void LatheRing::CutFullLine(LatheRing *K)
{
    r0 = std::min(r0, K->GetR(z0));
    r1 = std::min(r1, K->GetR(z1));
    init();
}

void LatheRing::startAt(double z)
{
    const double r = GetR(z);
    z0 = z;
    r0 = r;
    init();
}

void LatheRing::endAt(double z)
{
    const double r = GetR(z);
    z1 = z;
    r1 = r;
    init();
}

LatheRing *LatheRing::TakeChangedStart(LatheRing *K) const
{
    return new LatheRing(z0, K->z1, K->GetR(z0), K->r1);
}

LatheRing *LatheRing::TakeChangedEnd(LatheRing *K) const
{
    return new LatheRing(K->z0, z1, K->r0, K->GetR(z1));
}

LatheRing *LatheRing::TakeP0_KP0(LatheRing *K) const
{
    return new LatheRing(z0, K->z0, r0, GetR(K->z0));
}

LatheRing *LatheRing::TakeKP0_Cross(LatheRing *K) const
{
    return new LatheRing(K->z0, crossZ, K->r0, crossR);
}

// The functions that use crossZ and crossR need a successful intersection first; a failed one
// leaves the old crossing in place.
LatheRing *LatheRing::TakeP0_Cross(LatheRing *) const
{
    return new LatheRing(z0, crossZ, r0, crossR);
}

LatheRing *LatheRing::TakeCross_P1(LatheRing *) const
{
    return new LatheRing(crossZ, z1, crossR, r1);
}

LatheRing *LatheRing::TakeCross_KP1(LatheRing *K) const
{
    return new LatheRing(crossZ, K->z1, crossR, K->r1);
}

LatheRing *LatheRing::TakeCrossChangedStart(LatheRing *K) const
{
    return new LatheRing(z0, crossZ, K->GetR(z0), crossR);
}

LatheRing *LatheRing::TakeCrossChangedEnd(LatheRing *K) const
{
    return new LatheRing(crossZ, z1, crossR, K->GetR(z1));
}

void LatheRing::MoveEndToKP0(LatheRing *K)
{
    endAt(K->z0);
}

void LatheRing::MoveStartToKP1(LatheRing *K)
{
    startAt(K->z1);
}

void LatheRing::MoveStartToCross()
{
    z0 = crossZ;
    r0 = crossR;
    init();
}

void LatheRing::MoveEndToCross()
{
    z1 = crossZ;
    r1 = crossR;
    init();
}

LatheRing *LatheRing::CutByKnife(LatheRing *K) const
{
    return new LatheRing(*K);
}

void LatheRing::CutList(QList<LatheRing *> *pieces)
{
    LatheRing *K = this;
    for (int i = 0; i < pieces->size(); ++i) {
        LatheRing *P = pieces->at(i);
        // Each insert goes right after P, so a second one lands before the first.
        auto insert = [pieces, i](LatheRing *ring) { pieces->insert(i + 1, ring); };
        switch (P->CheckCommon(K)) {
        case 0:
            P->CutFullLine(K);
            break;
        case 1:
            if (K->r1 < P->GetR(K->z1)) {
                // The new piece is taken before P moves, because the Take functions read P's old
                // ends.
                insert(P->TakeChangedStart(K));
                P->MoveStartToKP1(K);
            }
            break;
        case 2:
            if (K->r0 < P->GetR(K->z0)) {
                insert(P->TakeChangedEnd(K));
                P->MoveEndToKP0(K);
            }
            break;
        case 3:
            // A piece from 0 to 10 at radius 10 and a cutter from 3 to 5 at radius 6 leave P as 5
            // to 10, followed by 3 to 5 at 6 and 0 to 3 at 10, so the list is not in Z order.
            if (K->r0 < P->GetR(K->z0)) {
                insert(P->TakeP0_KP0(K));
                insert(P->CutByKnife(K));
                P->MoveStartToKP1(K);
            }
            break;
        case 4:
            // Two lines meet once, so a cutter that starts below P's line stays below it up to the
            // crossing, and P keeps the part after that.
            if (K->r0 < P->GetR(K->z0)) {
                insert(P->TakeCrossChangedStart(K));
                P->MoveStartToCross();
            } else {
                insert(P->TakeCrossChangedEnd(K));
                P->MoveEndToCross();
            }
            break;
        case 5:
            if (K->r1 < P->GetR(K->z1)) {
                insert(P->TakeP0_Cross(K));
                insert(P->TakeCross_KP1(K));
                P->MoveStartToKP1(K);
            }
            break;
        case 6:
            if (K->r0 < P->GetR(K->z0)) {
                insert(P->TakeKP0_Cross(K));
                insert(P->TakeCross_P1(K));
                P->MoveEndToKP0(K);
            }
            break;
        case 7:
            // Here the cutter is above P before the crossing and below it afterwards, so P's line
            // holds up to the crossing and K's from there to K's end. The other branch is the
            // mirror case.
            if (P->r0 <= K->GetR(P->z0)) {
                insert(P->TakeP0_Cross(K));
                insert(P->TakeCross_KP1(K));
                P->MoveStartToKP1(K);
            } else {
                insert(P->TakeP0_KP0(K));
                insert(P->TakeKP0_Cross(K));
                P->MoveStartToCross();
            }
            break;
        default:
            break;
        }
        if (pieces->size() > MaxPieces)
            break;
    }
}
