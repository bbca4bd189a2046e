#include <core/numeric.h>
#include <machine/zelcnc.h>

#include <cmath>

double ZelCNC::toolRadius(double n) const
{
    const int entry = iround(n);
    return (entry >= 1 && entry <= 100) ? m_toolRadii[entry] : 0.0;
}

void ZelCNC::setToolRadius0(double r)
{
    m_toolRadii[1] = r;
    setItem(QStringLiteral("tool-diameter-1"), 2 * r);
    if (getIVariable(5400) == 1)
        setGVariable(5410, 2 * r);
    m_toolRadiusChanged = true;
}

int ZelCNC::trcAlgorithm() const
{
    const int type = machineType();
    return (type == 2 || type == 3) ? m_trcAlgorithm : 1;
}

bool ZelCNC::readTrcCfgValue(const QString &name, double value)
{
    if (name == QLatin1String("tool-radius-corner-round-angle")) {
        m_trcCornerRoundLimit = 2 * M_PI - value * M_PI / 180;
        return true;
    }
    if (name == QLatin1String("cnc-tool-radius-min-round-length")) {
        m_trcMinRoundLength = value > 0 ? value : 0.0;
        return true;
    }
    if (name == QLatin1String("cnc-trc-algorithm")) {
        m_trcAlgorithm = iround(value);
        return true;
    }
    return false;
}
