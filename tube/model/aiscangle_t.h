#pragma once

#include <QString>
#include <QVector>

// AiscAngle_t: one angle of the tube CAD screen's angle table. Lengths in inches, the weight
// in pounds per foot. A plain value.
struct AiscAngle_t {
    // The two legs with inch marks, e.g. 3.5"x2.5".
    QString name;
    // Laid along Y and along Z.
    double leg_long = 0.0;
    double leg_short = 0.0;
    double thickness = 0.0;
    double weight = 0.0;
    // The thickness to three decimals, the section's fillet radius.
    double thickness_decimal = 0.0;
    // 1 for equal legs.
    int equal_legs = 0;
};

// The program's built-in table, in table order (aisc*table.cpp).
QVector<AiscAngle_t> aiscAngleTable();

// The table the tube CAD screen's pickers and solids read; the built-in table at start. GUI
// thread.
extern QVector<AiscAngle_t> g_aisc_angles;
