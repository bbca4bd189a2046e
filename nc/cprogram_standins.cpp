#include <core/zelcncbase.h>
#include <nc/cprogram.h>

#include <QDebug>

// The reference, probing, stored-position, offset and threading moves, the M codes with their
// macros, the tool macro, process selection, the cycles and the splines each come with their
// own code. Until then these make no records: the block interpretation calls them where they
// belong, and a block that one of them ends still ends.

void CProgram::appendG28_8(CGcodeCmd *block)
{
    Q_UNUSED(block);
}

bool CProgram::appendSpecialMove(double g, CGcodeCmd *block, const ZelXPoint &programmed,
                                 const ZelXPoint &target, const ZelXPoint &written,
                                 unsigned short mask)
{
    Q_UNUSED(block);
    Q_UNUSED(programmed);
    Q_UNUSED(target);
    Q_UNUSED(written);
    Q_UNUSED(mask);
    qDebug() << "CProgram: no record for G" << g;
    return true;
}

void CProgram::gcodeM(CGcodeCmd *block, double m)
{
    Q_UNUSED(block);
    Q_UNUSED(m);
}

void CProgram::selectProcess(CGcodeCmd *block)
{
    Q_UNUSED(block);
}

void CProgram::selectLaserMode(CGcodeCmd *block)
{
    Q_UNUSED(block);
}

void CProgram::appendG59Process(CGcodeCmd *block)
{
    Q_UNUSED(block);
}

bool CProgram::runToolMacro(CGcodeCmd *block)
{
    Q_UNUSED(block);
    return true;
}

void CProgram::runPendingMacro() {}

void CProgram::setupDrillCycle(CGcodeCmd *block, int code)
{
    Q_UNUSED(block);
    Q_UNUSED(code);
}

void CProgram::setupTapping(CGcodeCmd *block, int code)
{
    Q_UNUSED(block);
    Q_UNUSED(code);
}

void CProgram::setupG76(CGcodeCmd *block)
{
    Q_UNUSED(block);
}

void CProgram::setupLatheG92(CGcodeCmd *block)
{
    Q_UNUSED(block);
}

void CProgram::appendPeckDrill83(CGcodeCmd *block)
{
    Q_UNUSED(block);
}

void CProgram::appendTapping(CGcodeCmd *block)
{
    Q_UNUSED(block);
}

void CProgram::parseNurbs()
{
    splinePoints.clear();
}
