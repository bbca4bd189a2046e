#pragma once

#include <QString>
#include <QVector>

// AiscW_t: one wide-flange (W) shape of the AISC shapes table. Lengths in inches, the area in
// square inches. A plain value.
struct AiscW_t {
    // "EDI_Std_Nomenclature", e.g. "W44X335".
    QString name;
    // Kept at 0.
    qint64 reserved = 0;
    double A = 0.0;
    double d = 0.0;
    double bf = 0.0;
    double tw = 0.0;
    double tf = 0.0;
    double kdes = 0.0;
    double kdet = 0.0;
    double k1 = 0.0;
    double corner_radius = 0.1;
};

// The W shapes of the tube CAD screen's shapes table, in table order; empty until the screen
// loads it. GUI thread.
extern QVector<AiscW_t> g_aisc_w_shapes;
