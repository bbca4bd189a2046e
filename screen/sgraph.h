#pragma once

#include <QColor>
#include <QList>

// SGraph: one curve of an SPlotWidget. The value lists belong to the plot's owner and must
// outlive the graph; the plot owns the graph.
struct SGraph {
    // Y values of the curve.
    QList<double> *values = nullptr;
    // X value of each point; null: point j has X value j.
    QList<double> *xValues = nullptr;
    QColor colour;
};
