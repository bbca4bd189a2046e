#include <nc/cprogram.h>

#include <QDebug>

// The reference, probing, stored-position, offset and threading moves, the M codes with their
// macros, the tool macro, process selection, the cycles and the splines each come with their
// own code. Until then these make no records: the block interpretation calls them where they
// belong, and a block that one of them ends still ends.

void CProgram::appendG28_8(CGcodeCmd *) {}

bool CProgram::appendSpecialMove(double g, CGcodeCmd *, const ZelXPoint &, const ZelXPoint &,
                                 const ZelXPoint &, unsigned short)
{
    qDebug() << "CProgram: no record for G" << g;
    return true;
}

void CProgram::gcodeM(CGcodeCmd *, double) {}

void CProgram::selectProcess(CGcodeCmd *) {}

void CProgram::selectLaserMode(CGcodeCmd *) {}

void CProgram::appendG59Process(CGcodeCmd *) {}

bool CProgram::runToolMacro(CGcodeCmd *)
{
    return true;
}

void CProgram::runPendingMacro() {}

void CProgram::setupDrillCycle(CGcodeCmd *, int) {}

void CProgram::setupTapping(CGcodeCmd *, int) {}

void CProgram::setupG76(CGcodeCmd *) {}

void CProgram::setupLatheG92(CGcodeCmd *) {}

void CProgram::appendPeckDrill83(CGcodeCmd *) {}

void CProgram::appendTapping(CGcodeCmd *) {}
