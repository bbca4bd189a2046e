/*
 * Gives the modal state its cleared starting values, its copying and its feed conversion.
 */
#include <core/kcmdstate.h>
#include <core/zelcncbase.h>

KCmdState::KCmdState()
    : prgState(nullptr), absolute(0), arcCenterAbsolute(0), units(0), reserved1(0), plane(0),
      motion(0), axisWords(0), radiusComp(0), machineCoords(0), feedPerRev(0), cssMode(0),
      pathMode(0), incremental(0), polar(0), rapidFeedSet(0), rotation(0), reserved4a(0),
      inMacro(0), reserved4b(0), knifeMode(0), knifeJob(0), latheCompPrev(0), latheComp(0),
      m41State(0), m23State(0), mirror(0), tool(0), toolByte(0), processCode(0), flyCode(0),
      feed(0.0), rapidFeed(0.0), spindleSpeed(0.0), processSpeed(0.0), pathTolerance(0.0),
      spindleLimit(0.0), feedSet(false)
{
}

void KCmdState::init(const KCmdState *s)
{
    if (s && s != this)
        *this = *s;
}

double KCmdState::setFeedSpeed(double f)
{
    // Tested before the conversion, so the threshold is in program units. A feed of 10 from an
    // inch program on a millimetre machine is stored as 254; without a core object the machine
    // counts as millimetre.
    feedSet = f >= 0.001;
    const bool inchMachine = zelcnc && zelcnc->inchDisplay() != 0;
    if (units == 1 && !inchMachine)
        f *= 25.4;
    else if (units != 1 && inchMachine)
        f /= 25.4;
    feed = f;
    return feed;
}
