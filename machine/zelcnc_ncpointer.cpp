#include <machine/zelcnc.h>

void ZelCNC::setGotoPath(int mask, int move)
{
    m_gotoPathAxes = mask & 0x1ff;
    m_gotoPathMove = move;
}

void ZelCNC::setBackToPathAxes(int mask)
{
    m_backToPathAxes = mask & 0x1ff;
}
