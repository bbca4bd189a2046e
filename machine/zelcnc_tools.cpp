#include <core/numeric.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <cmath>

KTool *ZelCNC::toolEntry(int n)
{
    return const_cast<KTool *>(static_cast<const ZelCNC *>(this)->toolEntry(n));
}

// Tool numbers come from G-variables and items that may hold anything, a negative number
// among them: nothing outside 0 to 100 reaches the table.
const KTool *ZelCNC::toolEntry(int n) const
{
    if (n < 0 || n >= ToolTableSize) {
        qDebug() << "ZelCNC::toolEntry(): wrong tool number:" << n;
        return nullptr;
    }
    return &m_toolTable[size_t(n)];
}

// One field of a tool table entry; 0 for a number outside the table.
static double toolField(const ZelCNC &core, int tool, double KTool::*field)
{
    const KTool *entry = core.toolEntry(tool);
    return entry ? entry->*field : 0.0;
}

double ZelCNC::toolLengthX0(int tool) const
{
    return toolField(*this, tool, &KTool::xOffset);
}

double ZelCNC::toolLengthY0(int tool) const
{
    return toolField(*this, tool, &KTool::yOffset);
}

double ZelCNC::toolLengthZ0(int tool) const
{
    return toolField(*this, tool, &KTool::length);
}

double ZelCNC::toolOffsetC(int tool) const
{
    return toolField(*this, tool, &KTool::cOffset);
}

double ZelCNC::toolRadius(double n) const
{
    const int number = iround(n);
    // Entry 0 has no radius of its own.
    if (number < 1 || number >= ToolTableSize)
        return 0.0;
    return toolEntry(number)->radius;
}

double ZelCNC::toolRadius0() const
{
    return toolEntry(1)->radius;
}

void ZelCNC::setToolRadius0(double r)
{
    toolEntry(1)->radius = r;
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
