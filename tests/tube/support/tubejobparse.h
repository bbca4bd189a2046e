#pragma once

// A tube job read back by the program parser as the machine would load it, for the tests: a
// tube cutter whose A turns the tube and B tilts the torch, metric modes.

#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <support/fakecorebase.h>

#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>

struct TubeJobParse {
    // What MakeProgram answered and the parser's error count.
    int result = -1;
    int errors = -1;
    // The feed and rapid moves, and the largest turn of the tube (radians) from one to the next.
    int moves = 0;
    double largestTurn = 0.0;
};

inline TubeJobParse tubeParseJob(FakeCoreBase &core, const QStringList &lines)
{
    core.setMetricModes();
    core.axisTypes[3] = 3;
    core.axisTypes[4] = 3;
    TubeJobParse parse;
    QVector<QCmdRec *> records;
    {
        CProgram parser(nullptr);
        parser.cprog = &records;
        NCList list;
        list.load(&lines);
        parser.loadSubList(&list);
        parse.result = parser.MakeProgram(&list, true);
        parse.errors = parser.errorCount;
    }
    double previous = 0.0;
    for (const QCmdRec *r : qAsConst(records)) {
        if (r->code != QCmdRec::CodeLine && r->code != QCmdRec::CodeRapid)
            continue;
        ++parse.moves;
        parse.largestTurn = std::max(parse.largestTurn, std::fabs(r->end.a - previous));
        previous = r->end.a;
    }
    qDeleteAll(records);
    return parse;
}
