#pragma once

#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>

#include <QList>
#include <QStringList>
#include <QVector>

// Parses `lines` with a parser of the calling thread; the feeds of its straight moves, in
// order, and the parser's program feed at the end.
struct Parsed {
    QList<double> feeds;
    double programFeed = 0;
};

inline Parsed parse(const QStringList &lines)
{
    QVector<QCmdRec *> records;
    Parsed parsed;
    {
        CProgram parser(nullptr);
        parser.cprog = &records;
        NCList list;
        list.load(&lines);
        parser.loadSubList(&list);
        parser.MakeProgram(&list, true);
        parsed.programFeed = parser.programFeed;
    }
    for (QCmdRec *r : records)
        if (r->code == QCmdRec::CodeLine)
            parsed.feeds << r->state.feed;
    qDeleteAll(records);
    return parsed;
}
