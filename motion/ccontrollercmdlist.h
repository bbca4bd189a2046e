#pragma once

#include <core/ttimecmd.h>

#include <QList>

// A table of technology codes with their lead times, in the order given: the compiler's copy of
// the core object's cutting-on and cutting-off codes for one program. Searched from the front,
// so the first entry of a code wins. Used by the compiler thread alone.
class CControllerCmdList
{
public:
    // Each code with time 0.
    void init(const QList<int> &codes);
    void init(const QList<TTimeCmd> &entries);
    // True when `code` is listed; its time goes to *time (when time is not null).
    bool contains(int code, double *time) const;
    void add(int code, double time);
    // Logs "List", code and time for each entry.
    void debug() const;

    int size() const { return m_entries.size(); }
    const TTimeCmd &at(int i) const { return m_entries.at(i); }

private:
    QList<TTimeCmd> m_entries;
};
