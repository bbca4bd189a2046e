#pragma once

#include <motion/plpoint_t.h>

struct PLpointSingle_t;

// A full coordinate of the 8 axes X, Y, Z, A, B, C, U, V, each a position and a speed in machine
// units, as the compiler plans: the start, centre and end points of a block and the compiler's
// tracked position. Speeds ride along with positions. A plain value; all zero when constructed.
//
// Operations that take an axis index reject indices outside 0..7 with a debug line and change
// nothing.
class CFC
{
public:
    static constexpr int Axes = 8;

    PLpoint_t point[Axes];

    // Position and speed of axis i from `p`; all axes from `other`.
    void Set(int i, const PLpoint_t *p);
    void Set(const CFC *other);
    // Position of axis i := 0; the speed stays.
    void Reset(int i);
    // Position := the entry's target; speed := its start speed (Set0) or end speed (Set1).
    void Set0(int i, const PLpointSingle_t *p);
    void Set1(int i, const PLpointSingle_t *p);
    // Speed only, from the entry's start or end speed.
    void SetSpeed0(int i, const PLpointSingle_t *p);
    void SetSpeed1(int i, const PLpointSingle_t *p);
    // Positions += the other's positions (speeds kept); position i += x.
    void Add(const CFC *other);
    void Add(int i, double x);
    // Speeds := the other's speeds.
    void CopySpeed(const CFC *other);
    // Position and speed of every axis whose bit is clear become 0.
    void Mask(int mask);
    // True when every axis of the mask has |speed| > 1e-9.
    bool SpeedMask(unsigned mask) const;
    // True when any axis has |position| > limit.
    bool CheckAxisValue(double limit) const;
    // Speed i := |speed i|, negative when x < 0.
    void CorrectSpeed(int i, double x);
    // Per axis: position := max(position, |other position|); true when any grew. CheckMax2
    // looks only at |other position| > 0.005, so deviations of a rounding step do not count.
    bool CheckMax(const CFC *other);
    bool CheckMax2(const CFC *other);
    // Scale the 8 positions; speeds are kept.
    CFC &operator*=(double k);
    CFC &operator/=(double k);
    // Logs `name`, then "Coord:" with the positions and "Speed:" with the speeds.
    void Debug(const char *name) const;
};

// Axis-wise difference of positions and of speeds.
CFC operator-(const CFC &a, const CFC &b);
