#pragma once

#include <machine/zelmeasurementbase.h>

class ZelCNCBase;

// ZelMeasurement: the core object's measuring entries as the measurement code does them. The
// application installs `make` as the measurement factory; the core object owns the result.
// GUI thread.
class ZelMeasurement : public ZelMeasurementBase
{
public:
    explicit ZelMeasurement(ZelCNCBase *core);
    static ZelMeasurementBase *make(ZelCNCBase *core) { return new ZelMeasurement(core); }

    // A "*.txt" file: its cut job "*--CUT.nc" (every ".txt" of the name removed) from
    // G-variables 5811 (A angle), 5812 (Z offset), 5813 (Y offset), 5814 (safe Z) and 5815
    // (spindle speed, truncated). Empty for another name, and with a level-1 message when the
    // points could not be read or the job not written.
    QString loadAlignCut(const QString &path) override;

private:
    ZelCNCBase *m_core;
};
