#include <machine/ktoolmanager.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/ktool.h>
#include <machine/tool_pot_t.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QMutexLocker>
#include <QTimerEvent>

static const char AtcItem[] = "cnc-atc-config";

// Percent of its maximum time that `pot` has worked. A maximum of 0 (a "max_time" entry that is
// no number) has no share to give: 0, as a pot not worked yet.
static int progressOf(const KToolPot &pot)
{
    if (pot.maxTime == 0)
        return 0;
    return iround(100.0 * pot.workTime / pot.maxTime);
}

// A text of `pot`, empty without one.
static QString textOf(const KToolPot *pot, QString KToolPot::*field)
{
    return pot ? pot->*field : QString();
}

// One entry of a ";"-separated attribute: a ";" inside it would split it in two at the next
// read and hand every following pot the entry of the pot before, so it is written as ",".
static QString entryText(QString text)
{
    return text.replace(QLatin1Char(';'), QLatin1Char(','));
}

KToolManager::KToolManager(ZelCNC *core, ElapsedClock clock, QObject *parent)
    : QObject(parent), m_core(core), m_clock(std::move(clock))
{
    m_elapsed.start();
    if (!m_clock)
        m_clock = [this] { return m_elapsed.elapsed(); };
    m_lastTick = m_clock();
    m_timer = startTimer(TickMs, Qt::CoarseTimer);
}

KToolManager::~KToolManager()
{
    qDeleteAll(m_pots);
}

KToolPot *KToolManager::pot(int index) const
{
    return index >= 0 && index < m_pots.size() ? m_pots.at(index) : nullptr;
}

void KToolManager::clearTools()
{
    qDeleteAll(m_pots);
    m_pots.clear();
}

void KToolManager::setToolNames(const QStringList &names)
{
    m_tipNames = names;
}

void KToolManager::appendPot(const tool_pot_t &pot)
{
    const int index = m_pots.size();
    if (index >= MaxPots || pot.index >= MaxPots) {
        qDebug() << "KToolManager::appendPot(): pot" << qMax(index, pot.index)
                 << "refused, the tool changer keeps" << MaxPots << "pots";
        return;
    }
    m_pots.append(new KToolPot(this, pot, index));
}

int KToolManager::getPot(int tool) const
{
    for (const KToolPot *p : m_pots) {
        if (!p->broken && p->tool == tool)
            return p->potIndex;
    }
    return -1;
}

void KToolManager::toolChanged(int tool)
{
    m_currentPot = getPot(tool);
    m_core->setVariable(CurrentPotVariable, m_currentPot);
}

void KToolManager::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer)
        tick();
    else
        QObject::timerEvent(event);
}

void KToolManager::tick()
{
    const qint64 now = m_clock();
    const qint64 elapsed = now - m_lastTick;
    // Every tick restarts the interval, so the time of a state that does not count is never
    // counted later.
    m_lastTick = now;
    if (elapsed <= 0)
        return;
    if (m_currentPot < 0) {
        // A pot set up after the tool change holding the tool becomes current here.
        m_currentPot = getPot(m_core->getIVariable(ToolVariable));
        if (m_currentPot < 0)
            return;
        m_core->setVariable(CurrentPotVariable, m_currentPot);
        qDebug() << ">>>>Tool-CHANGED----CURRENT-POT is:" << m_currentPot;
    }
    const int state = m_core->getIVariable(StateVariable);
    if (state != 18 && state != 19)
        return;
    if (KToolPot *p = pot(m_currentPot)) {
        p->workTime += elapsed / 1000.0;
        m_core->setVariable(PotVariables + 10 * p->potIndex, p->workTime);
    }
}

int KToolManager::getCurrentWorkingTime() const
{
    if (!pot(m_currentPot))
        return 0;
    return m_core->getIVariable(PotVariables + 10 * m_currentPot);
}

int KToolManager::getToolProgress(int index) const
{
    const KToolPot *p = pot(index);
    return p ? progressOf(*p) : 0;
}

QString KToolManager::timeText(double seconds)
{
    const int s = iround(seconds);
    return QString::asprintf("%2d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
}

KToolPot *KToolManager::currentToolPot() const
{
    const int tool = m_core->getIVariable(ToolVariable);
    if (tool < 0 || tool > 99)
        return nullptr;
    const KTool *entry = m_core->toolEntry(tool);
    return entry ? pot(entry->potIndex) : nullptr;
}

QString KToolManager::getCurrentToolID() const
{
    return textOf(currentToolPot(), &KToolPot::toolId);
}

QString KToolManager::getCurrentToolName() const
{
    return textOf(currentToolPot(), &KToolPot::tip);
}

QString KToolManager::getCurrentToolMaterial() const
{
    return textOf(currentToolPot(), &KToolPot::material);
}

QString KToolManager::getCurrentToolDiamter() const
{
    return textOf(currentToolPot(), &KToolPot::diameter);
}

QString KToolManager::getCurrentToolWorkTime() const
{
    const KToolPot *p = currentToolPot();
    return p ? timeText(p->workTime) : QString();
}

QString KToolManager::getCurrentToolMaxTime() const
{
    const KToolPot *p = currentToolPot();
    return p ? QString::asprintf("%2d", p->maxTime) : QString();
}

double KToolManager::getCurrentToolProgress() const
{
    const KToolPot *p = currentToolPot();
    return p ? progressOf(*p) : 0;
}

void KToolManager::clearCurrentToolWorkTime()
{
    if (KToolPot *p = currentToolPot())
        p->clearWorkTime();
}

void KToolManager::clearSelectedToolWorkTime()
{
    if (KToolPot *p = selected())
        p->clearWorkTime();
}

QString KToolManager::selectedToolId() const
{
    return textOf(selected(), &KToolPot::toolId);
}

QString KToolManager::selectedToolName() const
{
    return textOf(selected(), &KToolPot::tip);
}

QString KToolManager::selectedToolMaterial() const
{
    return textOf(selected(), &KToolPot::material);
}

QString KToolManager::selectedToolDiameter() const
{
    return textOf(selected(), &KToolPot::diameter);
}

QString KToolManager::selectedToolWorkTime() const
{
    const KToolPot *p = selected();
    return p ? timeText(p->workTime) : QString();
}

QString KToolManager::selectedToolNumber() const
{
    // The label shows the 0-based index: the first pot is "T00".
    return selected() ? QString::asprintf("T%02d", m_selectedPot) : QStringLiteral("---");
}

int KToolManager::selectedToolProgress() const
{
    const KToolPot *p = selected();
    return p ? progressOf(*p) : 0;
}

void KToolManager::setSelectedPot(int number)
{
    // A number below 1 selects nothing (and the smallest int has no number before it).
    m_selectedPot = number >= 1 ? number - 1 : NoSelection;
    m_core->setVariable(SelectedProgressVariable, selectedToolProgress());
    m_core->setGVariable(SelectedNumberVariable, number);
}

void KToolManager::nextTipName(int number, const QString &tip)
{
    if (m_tipNames.isEmpty())
        return;
    int next = m_tipNames.indexOf(tip) + 1;
    if (next <= 0 || next >= m_tipNames.size())
        next = 0;
    if (KToolPot *p = pot(number - 1)) {
        p->tipIndex = next;
        p->tip = m_tipNames.at(next);
    }
    saveToolPots();
    saveTools();
}

void KToolManager::saveToolPots()
{
    QStringList tools, maxTimes, broken, tips, materials, ids, diameters;
    for (const KToolPot *p : qAsConst(m_pots)) {
        const int base = PotVariables + 10 * p->potIndex;
        const double position[3] = {p->x, p->y, p->z};
        for (int axis = 0; axis < 3; ++axis) {
            const int n = base + 1 + axis;
            m_core->addItem(QStringLiteral("cnc-gvariable-%1").arg(n), position[axis]);
            m_core->setGVariable(n, position[axis]);
        }
        tools << QString::number(p->tool);
        maxTimes << QString::number(p->maxTime);
        broken << QLatin1String(p->broken ? "1" : "0");
        tips << entryText(p->tip);
        materials << entryText(p->material);
        ids << entryText(p->toolId);
        diameters << entryText(p->diameter);
    }
    const QChar separator(QLatin1Char(';'));
    // The writer copies the document under its lock; the attributes change through the pointer.
    QMutexLocker lock(m_core->registry().documentLock());
    KXmlItem *item = m_core->getItem(QLatin1String(AtcItem));
    if (!item)
        item = m_core->addItem(QLatin1String(AtcItem), 0.0);
    if (!item)
        return;
    item->setAttribute(QStringLiteral("pots"), m_pots.size());
    item->setAttribute(QStringLiteral("tools"), tools.join(separator));
    item->setAttribute(QStringLiteral("max_time"), maxTimes.join(separator));
    item->setAttribute(QStringLiteral("broken"), broken.join(separator));
    item->setAttribute(QStringLiteral("tool-tip"), tips.join(separator));
    item->setAttribute(QStringLiteral("tool-material"), materials.join(separator));
    item->setAttribute(QStringLiteral("tool-id"), ids.join(separator));
    item->setAttribute(QStringLiteral("tool-diameter"), diameters.join(separator));
}

void KToolManager::unbindItem(const QString &name)
{
    QMutexLocker lock(m_core->registry().documentLock());
    if (KXmlItem *item = m_core->getItem(name)) {
        item->removeAttribute(QStringLiteral("min"));
        item->removeAttribute(QStringLiteral("max"));
        // The bounds of an item that never had any.
        item->Minimum = -1e20;
        item->Maximum = 1e20;
    }
}

void KToolManager::saveTools()
{
    // An item's own bounds would clamp the value written through it (and the tool entry that
    // reads the item back): these values are the tool's as measured or typed. The bounds go
    // before the setters write.
    for (int n : m_core->toolList()) {
        const KTool *entry = m_core->toolEntry(n);
        if (!entry)
            continue;
        const QString lengthItem = QStringLiteral("tool-length-offset-%1-z").arg(n);
        const QString diameterItem = QStringLiteral("tool-diameter-%1").arg(n);
        const QString infoItem = QStringLiteral("tool-info-diameter-%1").arg(n);
        const QString tipItem = QStringLiteral("tool-tip-diameter-%1").arg(n);
        for (const QString &name : {lengthItem, diameterItem, infoItem, tipItem})
            unbindItem(name);
        const double length = entry->length;
        const double radius = entry->radius;
        m_core->setToolLength(n, QLatin1Char('z'), length);
        m_core->addItem(lengthItem, length);
        m_core->setToolRadius(n, radius);
        m_core->addItem(diameterItem, 2 * radius);
        m_core->addItem(infoItem, double(entry->infoDiameter));
        m_core->addItem(tipItem, double(entry->radiusRounding));
    }
}
