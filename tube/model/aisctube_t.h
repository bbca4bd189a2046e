#pragma once

#include <QString>
#include <QVector>

// AiscTube_t: one square or rectangular tube size of the tube CAD screen's tube table. Lengths
// in inches, the weight in pounds per foot. A plain value.
struct AiscTube_t {
    // The nominal size as the table writes it, e.g. "2\" x 1\"".
    QString nominal;
    double weight = 0.0;
    double width = 0.0;
    double height = 0.0;
    // The gauge or wall text as the table writes it, e.g. "16 GA" or "3/16 in.".
    QString gauge;
    double wall = 0.0;
};

// The tube table, in table order; empty until the tube CAD screen loads it. GUI thread.
extern QVector<AiscTube_t> g_aisc_tubes;
