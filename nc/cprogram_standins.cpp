#include <nc/cprogram.h>

// The cycles and the splines each come with their own code. Until then these make no records:
// the block interpretation calls them where they belong, and a block that one of them ends
// still ends.

void CProgram::setupDrillCycle(CGcodeCmd *, int) {}

void CProgram::setupTapping(CGcodeCmd *, int) {}

void CProgram::setupG76(CGcodeCmd *) {}

void CProgram::setupLatheG92(CGcodeCmd *) {}

void CProgram::appendPeckDrill83(CGcodeCmd *) {}

void CProgram::appendTapping(CGcodeCmd *) {}

void CProgram::parseNurbs()
{
    splinePoints.clear();
}
