#pragma once

#include <core/qcmdrec.h>
#include <nc/zeljob.h>

#include <QString>
#include <QStringList>

// The end points of the rapids and lines of a G-code file as a silent job of its own parses it,
// "x y" with `decimals` decimals each; {"<fault>"} when the parse failed.
inline QStringList parsedMoveEnds(const QString &file, int decimals)
{
    ZelJob job(nullptr, true);
    job.loadFile(file, false);
    if (!job.waitForParsed() || job.parseError() != 0)
        return {QStringLiteral("<fault>")};
    QStringList ends;
    QCmdRec rec;
    int number = -1;
    for (int n = 0; job.getCmd(&rec, n, number); ++n) {
        if (rec.code == QCmdRec::CodeRapid || rec.code == QCmdRec::CodeLine)
            ends << QStringLiteral("%1 %2")
                        .arg(rec.end.x, 0, 'f', decimals)
                        .arg(rec.end.y, 0, 'f', decimals);
    }
    job.jExit();
    return ends;
}
