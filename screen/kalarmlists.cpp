/*
 * Fans each raised or cleared alarm out to the registered lists while standing in as the core
 * object's alarm view. install() remembers the view it displaces and uninstall() restores it.
 * Lists are held as QPointer, so one deleted in the meantime reads as null and is skipped.
 */
#include <screen/kalarmlists.h>
#include <screen/kalarmwidget.h>

#include <machine/zelguineighbours.h>

KAlarmLists &KAlarmLists::instance()
{
    static KAlarmLists lists;
    return lists;
}

void KAlarmLists::install()
{
    ZelGuiNeighbours neighbours = zelGuiNeighbours();
    // A second install would otherwise record this object as the view it replaced.
    if (neighbours.alarms == this)
        return;
    m_replaced = neighbours.alarms;
    m_installed = true;
    neighbours.alarms = this;
    setZelGuiNeighbours(neighbours);
}

void KAlarmLists::uninstall()
{
    if (!m_installed)
        return;
    ZelGuiNeighbours neighbours = zelGuiNeighbours();
    // A different view installed since then stays in place.
    if (neighbours.alarms == this)
        neighbours.alarms = m_replaced;
    setZelGuiNeighbours(neighbours);
    m_replaced = nullptr;
    m_installed = false;
}

void KAlarmLists::registerList(KAlarmWidget *list)
{
    if (list && !m_lists.contains(list))
        m_lists << list;
}

void KAlarmLists::unregisterList(KAlarmWidget *list)
{
    m_lists.removeAll(list);
}

int KAlarmLists::count() const
{
    int n = 0;
    for (const QPointer<KAlarmWidget> &list : m_lists)
        n += list ? 1 : 0;
    return n;
}

void KAlarmLists::appendAlarm(int code)
{
    // Iterating a copy keeps the loop valid if a list registers or unregisters during the call.
    const auto lists = m_lists;
    for (const QPointer<KAlarmWidget> &list : lists)
        if (list)
            list->appendAlarm(code);
}

void KAlarmLists::removeAlarm(int code)
{
    const auto lists = m_lists;
    for (const QPointer<KAlarmWidget> &list : lists)
        if (list)
            list->removeAlarm(code);
}
