/*
 * Keeps code and time pairs in a plain list that init replaces, add extends and contains scans
 * from the front.
 */
#include <motion/ccontrollercmdlist.h>

#include <QDebug>

void CControllerCmdList::init(const QList<int> &codes)
{
    m_entries.clear();
    for (int code : codes)
        m_entries.append(TTimeCmd{code, 0.0});
}

void CControllerCmdList::init(const QList<TTimeCmd> &entries)
{
    m_entries = entries;
}

bool CControllerCmdList::contains(int code, double *time) const
{
    for (const TTimeCmd &entry : m_entries) {
        if (entry.code != code)
            continue;
        // Without a match *time keeps the caller's value, so check the result first.
        if (time)
            *time = entry.time;
        return true;
    }
    return false;
}

void CControllerCmdList::add(int code, double time)
{
    // Duplicates are accepted, but contains still finds the earlier entry.
    m_entries.append(TTimeCmd{code, time});
}

void CControllerCmdList::debug() const
{
    for (const TTimeCmd &entry : m_entries)
        qDebug() << "List" << entry.code << entry.time;
}
