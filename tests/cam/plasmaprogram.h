#pragma once

// The program frame the CAM screen writes around the cutting sequence, for the tests: the
// modes, the unit, the header lines, every entry's codes from a fresh layer, the footer lines
// and the end, in Latin-1.
#include <cam/camcore.h>
#include <cam/ksequencepart.h>
#include <core/zelcncbase.h>

#include <QByteArray>
#include <QPointF>
#include <QStringList>

inline QByteArray plasmaProgram(const QList<KSequencePart *> &sequence, QPointF origin,
                                const QStringList &header = {}, const QStringList &footer = {})
{
    QStringList lines;
    lines << QStringLiteral("G90 G91.1 G40 G17\r\n");
    lines << (camCore().inchDisplay() != 0 ? QStringLiteral("G20\r\n") : QStringLiteral("G21\r\n"));
    for (const QString &line : header)
        lines << line + QStringLiteral("\r\n");
    KSequencePart::CurrentLayer = -1;
    for (KSequencePart *entry : sequence)
        entry->printPlasmaCodes(&lines, origin);
    for (const QString &line : footer)
        lines << line + QStringLiteral("\r\n");
    lines << QStringLiteral("M30(End Program)\r\n");
    return lines.join(QString()).toLatin1();
}
