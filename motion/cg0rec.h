#pragma once

#include <motion/cprivodrec.h>
#include <motion/s_cg0_t.h>

// A rapid block (type 28): the board runs the leading axis, the one of the longest move, with
// an acceleration-limited ramp and moves the other axes in proportion. Built by the compiler
// thread from one rapid node; owned by the block list once appended. nstep is -1.
class CG0Rec : public CPrivodRec
{
public:
    explicit CG0Rec(const cmdNodeComplex_t *node);

    // Targets, the leading axis's peak velocity and acceleration, mask and length. Parameter
    // faults raise the critical compiler stop (6 without axes, 256 x axis + 7..10) with the
    // bytes still complete. Returns 0.
    int Compile() override;
    unsigned char *GetBuffer() override { return reinterpret_cast<unsigned char *>(&m_bytes); }
    void CalcNStep() override { nstep = -1; }

    // Per axis, units per second squared; 0 for axes without an entry.
    double rapidAccel[CFC::Axes] = {0, 0, 0, 0, 0, 0, 0, 0};
    // From the last Compile, for the log and the tests: the leading axis and the speed ratio K
    // that lets the slowest axis keep its own rapid speed.
    int leadingAxis = 0;
    double speedRatio = 1.0;

private:
    S_cg0_t m_bytes{};
};
