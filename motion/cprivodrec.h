#pragma once

#include <core/ksnapshotref.h>
#include <motion/cfc.h>

#include <QtGlobal>
#include <atomic>

class KPrgState;
struct cmdNodeComplex_t;
struct linear_t;

// The base of the controller blocks: one block of the board's program buffer (a line, arc or
// rapid, a technology or wait command, a packet of laser power data), built by the compiler
// thread from one command node and owned by the block list once appended. Each kind keeps its
// bytes in the packed layout of its type (S_clinex_t, S_cavintx_t, ... sized for the longest
// block of the kind, all within S_cadrheader_t::MaxLength) and hands them out through
// GetBuffer; the block list numbers them, the streaming layer sends them unchanged, the
// interpolator model and the controller simulator execute them.
//
// Positions are in machine units; the encoders turn them into steps with the steps per unit and
// the step period of the link configuration (WorkMode).
class CPrivodRec
{
public:
    // The limits of the two step modes: MaxBDelta bounds the whole steps of any per-step
    // velocity, MaxADelta those of a rapid's per-step acceleration.
    static constexpr unsigned NormalMaxADelta = 16;
    static constexpr unsigned NormalMaxBDelta = 250;
    static constexpr unsigned HighSpeedMaxADelta = 250;
    static constexpr unsigned HighSpeedMaxBDelta = 4090;
    // Set by the core object's configuration push before a job (GUI thread), read by the
    // compiler thread; normal step mode until then.
    static std::atomic<unsigned> MaxADelta;
    static std::atomic<unsigned> MaxBDelta;
    static void setStepMode(bool highSpeed);

    // An empty block (the power-data block): no node, nstep 0, no program state.
    CPrivodRec();
    // Takes numNC, srcLine, nodeNumber, nodeCode, entryMask, moveTime and the program state
    // (holding it) from the node's header, machineCoords from its flag bit 11.
    explicit CPrivodRec(const cmdNodeComplex_t *node);
    CPrivodRec(const CPrivodRec &) = default;
    CPrivodRec &operator=(const CPrivodRec &) = default;

    // The virtual operations in the order of the board side's table. The base versions of
    // Compile, TryCompile and Debug only log; GetBuffer and clone log and give nothing;
    // CalcNStep sets nstep to 0.
    virtual int Compile();
    virtual int TryCompile(CFC &actual, bool useActual);
    virtual void Debug() const;
    virtual ~CPrivodRec();
    virtual unsigned char *GetBuffer();
    virtual CPrivodRec *clone() const;
    virtual void CalcNStep();

    // Stores the three points (a null pointer leaves its point as it is), clears axisSteps and
    // calls CalcNStep.
    void initPrivodRec(const CFC *start, const CFC *centre, const CFC *end);
    // The linear encoder: one linear_t per set axis bit of entryMask, in bit order, from
    // startPoint, endPoint and nstep, at most maxAxes of them. Returns the unused room,
    // 11 x (maxAxes - records written). Velocities beyond MaxBDelta raise the critical
    // compiler stop 2 (start) or 3 (end) and are written all the same.
    int FillLinear(int maxAxes, linear_t *out);
    // Called by the block list on append: blockNumber and bytes 3..6 := n.
    void SetCadrNumber(unsigned n);
    // Merge the next block into this one's end (or the previous one into its start), re-count
    // the steps from the summed moveTime and delete the other block.
    void AddToTail(CPrivodRec *next);
    void AddToHead(CPrivodRec *previous);
    // Logs the start, centre and end points.
    void PointDebug() const;

    // Steps of a move of `seconds`: the integer part of seconds / step period, plus 1.
    static int stepCount(double seconds);

    qint32 numNC = 0;
    qint32 srcLine = 0;
    qint32 nodeNumber = 0;
    qint32 blockNumber = 0; // set by the block list
    quint8 DriveCmd = 0;    // block type
    KSnapshotRef<KPrgState> prgState;
    quint16 nodeCode = 0;
    quint16 entryMask = 0;
    // Interpolation steps; -1 for blocks that take none (rapids, technology, wait), 0 for
    // power data.
    qint32 nstep = 0;
    CFC startPoint;
    CFC centerPoint;
    CFC endPoint;
    double axisSteps[CFC::Axes] = {0, 0, 0, 0, 0, 0, 0, 0}; // displacement per axis, steps
    double moveTime = 0.0;                                  // seconds
    bool machineCoords = false;                             // a G53 block
    // endPoint holds absolute positions; false for relative rapids and blocks without motion.
    bool endAbsolute = false;

private:
    void merge(CPrivodRec *other, bool tail);
};
