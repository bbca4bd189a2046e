#pragma once

#include <QString>
#include <QVector>

// AiscChannel_t: one channel (C or MC) of the tube CAD screen's channel table. Lengths in
// inches, the weight in pounds per foot. A plain value.
struct AiscChannel_t {
    // e.g. "C3x3.5".
    QString name;
    double d = 0.0;
    double bf = 0.0;
    double tw = 0.0;
    double tf = 0.0;
    double W = 0.0;
    // The section's radius.
    double x = 0.0;
    // 1 for the MC shapes.
    int is_mc = 0;
};

// The program's built-in table, in table order (aisc*table.cpp).
QVector<AiscChannel_t> aiscChannelTable();

// The table the tube CAD screen's pickers and solids read; the built-in table at start. GUI
// thread.
extern QVector<AiscChannel_t> g_aisc_channels;
