#pragma once

#include <QString>

// ZelMeasurementBase: the measuring functions of the core object whose bodies live with the
// measurement code. The measurement code implements it; the core object makes it through
// ZelHelperFactories and owns it; without one the core object's measuring entries do nothing.
// GUI thread.
class ZelMeasurementBase
{
public:
    virtual ~ZelMeasurementBase() = default;

    // The aligner's cut job of the text file `path` and its path, generated from the aligner
    // settings of the moment; empty (with an operator message when a run failed) when the file
    // is no aligner file or nothing was written.
    virtual QString loadAlignCut(const QString &path) = 0;
};
