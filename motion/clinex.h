#pragma once

#include <motion/cprivodrec.h>
#include <motion/s_clinex_t.h>

// A line block (type 18) or a raster laser line (type 20, node code 1999): every axis of the
// entry mask moves linearly from startPoint to endPoint in nstep steps, one linear_t per axis.
// Built by the compiler thread from one line node; owned by the block list once appended.
// A raster line also asks the image-to-laser object (`ImageToLaser`) for its power pairs.
class CLineX : public CPrivodRec
{
public:
    explicit CLineX(const cmdNodeComplex_t *node);

    // Fills the block bytes; a raster line then has its power pairs made. Returns 0.
    int Compile() override;
    // Compiles from `actual` (positions and speeds) when useActual is set and the planned start
    // lies within 0.01 of it (sum over the 8 axes), so the line ends on its target on the board;
    // startPoint itself is kept.
    int TryCompile(CFC &actual, bool useActual) override;
    unsigned char *GetBuffer() override { return reinterpret_cast<unsigned char *>(&m_bytes); }
    CPrivodRec *clone() const override { return new CLineX(*this); }
    // nstep from moveTime; a negative count or one above 62000 is only logged.
    void CalcNStep() override;

    // Shortening of a compiled block. CorrectEnd keeps the first nstep - n steps, CorrectStart
    // the last n (starting with the velocities reached after nstep - n steps), CorrectNumStep
    // writes n into the block's step count only. A count that leaves no step is logged and
    // changes nothing.
    void CorrectStart(int n);
    void CorrectEnd(int n);
    void CorrectNumStep(int n);
    void DebugCLineX() const;

    bool rasterMode = false;
    int rasterIndex = -1; // the image row of a raster line, -1 otherwise

private:
    void writeSteps(int n);

    S_clinex_t m_bytes{};
};
