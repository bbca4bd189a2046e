// The wired pendant, which the board serves itself, and the hand-wheel step. GUI thread.
#include <machine/zelcnc.h>

#include <QDebug>

static const unsigned short PendantJogOverride = 8348;
static const int GVarJogOverride = 7074;
static const int GVarWheelStep = 8261;
static const int GVarWheelMultiplier = 8356;

void ZelCNC::sendHardPendantOverspeed()
{
    // 1024 is 100 %.
    sendExtVariable(PendantJogOverride, getIVariable(GVarJogOverride) * 1024 / 100);
}

void ZelCNC::updateHardPendantStep(double step)
{
    setGVariable(GVarWheelStep, step);
    setGVariable(GVarWheelMultiplier, 1000.0 * step);
}
