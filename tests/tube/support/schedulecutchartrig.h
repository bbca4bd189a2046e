#pragma once

// The tube CAD screen's rig with the cut chart fixture "schedule-cutchart.json" loaded as the
// profile's custom cut charts, and the machine's selection "Tube Test" / "Mild Steel" / 45 A.
// The fixture's records (thickness, current, cut speed, cut height):
//   11 GA     45 A   120    0.06
//   10 GA     45 A    94.5  0.0625
//   5/16 in. 130 A    55    0.1
//   3/8 in.  130 A    40.4  0.1254

#include "cad3dscreenrig.h"

#include <QFile>

struct ScheduleCutchartRig : Cad3dScreenRig {
    ~ScheduleCutchartRig() { core->cutchartView = nullptr; }

    // False when the fixture could not be put in place. The screen's cut chart view (the
    // screen shown first) stands for the work screen's, which the thickness lookup asks for.
    bool loadCutchart()
    {
        if (screen)
            core->cutchartView = screen->cutchart_view;
        const QString target = core->customCutchartsPath();
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        if (!QFile::copy(QStringLiteral(ZEL_TEST_DATA "/schedule-cutchart.json"), target))
            return false;
        core->jsonPlasmaCutchartLoad();
        core->setSVariable(7684, QStringLiteral("Tube Test"));
        core->setSVariable(7681, QStringLiteral("Mild Steel"));
        core->setSVariable(7675, QStringLiteral("45"));
        return true;
    }
};
