/*
 * Turns a line or raster node into block bytes and shortens blocks already compiled. The
 * constructor derives the step count from the move time, and Compile writes the count, mask and
 * axis records. CorrectStart and CorrectEnd then edit those same bytes, so they need a compiled
 * block, and they keep nstep equal to the count in the bytes through writeSteps.
 */
#include <motion/cimagetolaserbase.h>
#include <motion/clinex.h>
#include <motion/cmdnodecomplex_t.h>
#include <motion/cprivodcore.h>
#include <motion/criticalcompilerstop.h>

#include <QDebug>
#include <cmath>

// A planned start this close to the model's position (sum over the axes, machine units) is
// the same point drawn a little off; compiling from the model's position removes the drift.
static const double ActualStartTolerance = 0.01;
static const int LineStepWarning = 62000;

CLineX::CLineX(const cmdNodeComplex_t *node) : CPrivodRec(node)
{
    rasterMode = node->header.nodeCode == NodeRasterLine;
    // A raster node carries its image row in the flags field.
    rasterIndex = rasterMode ? int(node->header.nodeFlags) : -1;
    DriveCmd = rasterMode ? CadrRasterLine : CadrLine;
    m_bytes.header.type = DriveCmd;
    machineCoords = false;
    endAbsolute = true;
    nstep = stepCount(moveTime);
}

void CLineX::CalcNStep()
{
    nstep = stepCount(moveTime);
    if (nstep < 0)
        qWarning() << "??nstep line" << moveTime << nstep << "num" << nodeNumber;
    else if (nstep > LineStepWarning)
        qWarning().noquote() << ">62000 steps: line privodrec num=" << nodeNumber
                             << "nstep=" << nstep << "  *Mask= 0x" + QString::number(entryMask, 16);
}

int CLineX::Compile()
{
    // Raised to 1 before the cast to 16 bits below, where -1 would become 65535.
    if (nstep <= 0) {
        qWarning() << "Warning: Cadr=" << nodeNumber << " CLineX nstep -> 1";
        nstep = 1;
    }
    m_bytes.header.type = DriveCmd;
    if (nstep > MaxBlockSteps) {
        // The 16-bit count would wrap to another move: the block goes out as a single step
        // without motion and the job stops.
        qWarning() << "CLineX: line num=" << nodeNumber << "of" << nstep
                   << "steps does not fit the block; critical stop" << int(StopTooManySteps);
        setCriticalCompilerStop(StopTooManySteps);
        nstep = 1;
        m_bytes.nstep = 1;
        m_bytes.mask = 0;
        m_bytes.header.length = quint8(S_clinex_t::length(0));
        return 0;
    }
    m_bytes.nstep = quint16(nstep);
    m_bytes.mask = quint8(entryMask);
    m_bytes.header.length = quint8(S_clinex_t::length(S_clinex_t::MaxAxes) -
                                   FillLinear(S_clinex_t::MaxAxes, m_bytes.axis));
    // Runs once nstep is final, because the durations of the power pairs must add up to it. The
    // early return above makes no pairs.
    if (rasterMode) {
        if (ImageToLaser)
            ImageToLaser->CreatePWMData(startPoint.point[0].position, endPoint.point[0].position,
                                        nstep, rasterIndex);
        else
            qWarning() << "CLineX: raster line num=" << nodeNumber << "without an image";
    }
    return 0;
}

int CLineX::TryCompile(CFC &actual, bool useActual)
{
    // Compile reads startPoint, so the actual point, speeds included, is swapped in for that call
    // and the plan restored afterwards.
    const CFC planned = startPoint;
    if (useActual) {
        // Gaps of 0.004 in X and 0.005 in Y sum to 0.009 and select the actual point; 0.006 and
        // 0.005 sum to 0.011 and keep the planned one.
        double gap = 0.0;
        for (int i = 0; i < CFC::Axes; ++i)
            gap += std::fabs(startPoint.point[i].position - actual.point[i].position);
        if (gap < ActualStartTolerance)
            startPoint = actual;
    }
    const int result = Compile();
    startPoint = planned;
    return result;
}

void CLineX::writeSteps(int n)
{
    nstep = n;
    m_bytes.nstep = quint16(n);
}

void CLineX::CorrectEnd(int n)
{
    // Taking 0 steps is accepted and changes nothing; taking all of them is refused. The start
    // velocities stay valid when the tail is cut, so the count alone changes: 100 steps less 30
    // leaves 70.
    if (n < 0 || n >= nstep) {
        qWarning() << "CLineX::CorrectEnd: cannot take" << n << "of" << nstep << "steps, num"
                   << nodeNumber;
        return;
    }
    writeSteps(nstep - n);
}

void CLineX::CorrectStart(int n)
{
    if (n <= 0 || n > nstep) {
        qWarning() << "CLineX::CorrectStart: cannot keep" << n << "of" << nstep << "steps, num"
                   << nodeNumber;
        return;
    }
    // Cutting the head changes the start velocities. To keep the last 30 of 100 steps, the model
    // runs 70 steps and writes the state it reached back into the axis records. The count is
    // written last because the run length is taken from the old nstep.
    CPrivodCore model;
    model.LineXInit(&m_bytes);
    model.LineXNStep(nstep - n);
    model.UpdateLineX(&m_bytes);
    writeSteps(n);
}

void CLineX::CorrectNumStep(int n)
{
    if (n <= 0 || n > MaxBlockSteps) {
        qWarning() << "CLineX::CorrectNumStep: no block of" << n << "steps, num" << nodeNumber;
        return;
    }
    // nstep keeps its old value, so a later CorrectStart or CorrectEnd still counts from that.
    m_bytes.nstep = quint16(n);
}

void CLineX::DebugCLineX() const
{
    qDebug() << "CLineX: "
             << " nstep=" << nstep;
    // Axis records are packed in axis order without gaps: mask 0x05 puts X in record 0 and Z in
    // record 1.
    int record = 0;
    for (int i = 0; i < CFC::Axes && record < S_clinex_t::MaxAxes; ++i) {
        if (!(m_bytes.mask & (1 << i)))
            continue;
        const linear_t &r = m_bytes.axis[record++];
        qDebug().nospace() << " bdelta[" << i << "]= " << r.velocity() << " adelta[" << i
                           << "]= " << r.increment();
    }
}
