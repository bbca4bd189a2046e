#include <core/kcmdstate.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>

#include <QDebug>

namespace
{

// G-variable 4001 to the motion mode of KCmdState: 0..3 are G0..G3, 1..4 there.
int motionMode(int g)
{
    return (g >= 0 && g <= 3) ? g + 1 : 0;
}

// G-variable 4006 to the units of KCmdState as the parser scales the program: G21 and G71
// millimetres, G20 and G70 inches, anything else (the ESSI unit) tenths of a millimetre.
int unitsCode(int g)
{
    if (g == 21 || g == 71)
        return 0;
    if (g == 20 || g == 70)
        return 1;
    return 2;
}

} // namespace

bool ZelCNC::initGstate()
{
    gstate_motion = motionMode(iround(getFVariable(4001)));
    gstate_units = unitsCode(iround(getFVariable(4006)));
    const bool absolute = iround(getFVariable(4003)) != 91;
    gstate_absolute = absolute;
    gstate_work_offset = iround(getFVariable(5220));
    const double feed = getFVariable(7060);
    gstate_feed = feed < 1e-6 ? feedSpeed(0) : convertSpeed(0, feed);
    setProgramFeedState(false);
    gstate_m23 = iround(getFVariable(7154));
    gstate_arc_mode = default_arc_mode;
    gstate_g96_max = g96MaxSpeed();
    return absolute;
}

void ZelCNC::fillGstate(KCmdState *state)
{
    if (!state)
        return;
    // The interpreter's snapshot, taken whole under the seam's lock; what follows reads
    // G-variables and settings only.
    ZelCNCBase::fillGstate(state);

    const double programFeed = programFeedState() ? getFVariable(7440) : 0.0;
    if (programFeed < 0.001) {
        state->feed = 0.0;
        state->feedSet = false;
    } else {
        state->feed = programFeed;
        state->feedSet = true;
    }

    const double feed = getFVariable(7060);
    gstate_feed = feed < 1e-6 ? feedSpeed(0) : convertSpeed(0, feed);
    gstate_m23 = iround(getFVariable(7154));
    gstate_arc_mode = default_arc_mode;
    gstate_g96_max = g96MaxSpeed();
    state->m23State = quint8(gstate_m23 & 1);
    state->arcCenterAbsolute = quint8(gstate_arc_mode & 1);
    state->spindleLimit = gstate_g96_max;

    const int g = iround(getFVariable(4001));
    if (g >= 0 && g <= 3)
        state->motion = quint8(motionMode(g));
    else
        qDebug() << "UNKNOWN MODAL1 STATE:" << g;

    // The parser has scaled the program for this unit already (CProgram::setLinearUnit): the
    // flag must say the same, or a G71 program would run its feeds as inches per minute.
    state->units = quint8(unitsCode(iround(getFVariable(4006))));
    state->absolute = iround(getFVariable(4003)) != 91 ? 1 : 0;
}

void ZelCNC::setDefaultViewpoint(double a, double b, double c)
{
    default_viewpoint[0] = float(a);
    default_viewpoint[1] = float(b);
    default_viewpoint[2] = float(c);
    setDefaultViewpoint();
}

void ZelCNC::setDefaultViewpoint()
{
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->SetViewISO(default_viewpoint[0], default_viewpoint[1], default_viewpoint[2]);
}
