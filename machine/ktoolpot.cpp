#include <machine/ktoolpot.h>

#include <machine/ktool.h>
#include <machine/ktoolmanager.h>
#include <machine/tool_pot_t.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <cmath>

// Two lengths this close are one length typed again.
static const double SameLength = 1e-6;

KToolPot::KToolPot(KToolManager *manager, const tool_pot_t &pot, int index)
    : x(pot.x), y(pot.y), z(pot.z), tool(pot.tool), maxTime(pot.maxTime), broken(pot.broken),
      tipIndex(pot.tipIndex), tip(pot.tip), toolId(pot.toolId), material(pot.material),
      diameter(pot.diameter), workTime(pot.workTime), potIndex(index), m_manager(manager)
{
}

KTool *KToolPot::getTool4Pot(int &tool) const
{
    ZelCNC *core = m_manager->core();
    for (int n = 0; n < ZelCNC::ToolTableSize; ++n) {
        KTool *entry = core->toolEntry(n);
        if (entry && entry->potIndex == potIndex) {
            tool = n;
            return entry;
        }
    }
    return nullptr;
}

// A number typed into a text: true with the number in `value`. "inf" and "nan" read as numbers
// but are no radius or diameter a tool can have.
static bool typedNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

void KToolPot::setToolId(const QString &text)
{
    toolId = text;
    m_manager->saveToolPots();
}

void KToolPot::setDiameterInfo(const QString &text)
{
    diameter = text.simplified();
    m_manager->saveToolPots();
    giveTool(diameter, [](KTool &entry, double value) { entry.infoDiameter = value; });
}

void KToolPot::setRadiusCorrection(const QString &text)
{
    radiusCorrection = text.simplified();
    m_manager->saveToolPots();
    giveTool(radiusCorrection, [](KTool &entry, double value) { entry.radius = value; });
}

void KToolPot::giveTool(const QString &text, void (*set)(KTool &, double))
{
    int number = 0;
    double value = 0;
    KTool *entry = getTool4Pot(number);
    if (entry && typedNumber(text, value)) {
        set(*entry, value);
        m_manager->saveTools();
    }
}

QString KToolPot::getRadiusCorrection()
{
    int number = 0;
    const KTool *entry = getTool4Pot(number);
    radiusCorrection = entry ? QString::number(entry->radius.load(), 'g', 6) : QString();
    return radiusCorrection;
}

void KToolPot::setRadiusRounding(const QString &text)
{
    giveTool(text.simplified(), [](KTool &entry, double value) { entry.setRadiusRounding(value); });
}

QString KToolPot::getRadiusRounding() const
{
    int number = 0;
    const KTool *entry = getTool4Pot(number);
    return entry ? QString::number(entry->radiusRounding.load(), 'g', 6) : QString();
}

double KToolPot::toolLength() const
{
    int number = 0;
    const KTool *entry = getTool4Pot(number);
    return entry ? entry->length.load() : 0.0;
}

QString KToolPot::toolLengthS() const
{
    int number = 0;
    const KTool *entry = getTool4Pot(number);
    return entry ? QString::asprintf("%1.4f", entry->length.load()) : QString();
}

void KToolPot::setToolLength(double len)
{
    // The history holds the lengths the tool had, one entry per change: the same length typed
    // again adds none, but still reaches the tool, whose length may have been set elsewhere
    // since (the tool table) and must be what the operator typed now.
    if (lengths.isEmpty() || std::fabs(lengths.last() - len) > SameLength)
        lengths.append(len);
    m_manager->saveToolPots();
    int number = 0;
    KTool *entry = getTool4Pot(number);
    qDebug() << "Pot" << potIndex << "KToolPot::setToolLength(double len)"
             << "TOOL=" << number << "POT=" << potIndex;
    if (entry) {
        qDebug() << ">>>>>::setToolLength(double len)" << entry->length.load() << len;
        entry->setLength_(len);
    }
    m_manager->saveTools();
}

void KToolPot::addWorkTime(double s)
{
    workTime += s;
}

void KToolPot::clearWorkTime()
{
    workTime = 0;
    qDebug() << potIndex << "KToolPot::clearWorkTime(double x)" << workTime;
    m_manager->core()->setVariable(KToolManager::PotVariables + 10 * potIndex, 0);
}
