#pragma once

// The program frame the CAM screen writes around the cutting sequence, for the tests: the
// modes, the unit, the header lines, every entry's codes from a fresh layer, the footer lines
// and the end, in Latin-1. Every program it gives is parsed by the job's parser: one the
// parser refuses fails the test that wrote it.
#include "../nc/programrig.h"

#include <cam/camcore.h>
#include <cam/ksequencepart.h>
#include <core/zelcncbase.h>

#include <QByteArray>
#include <QPointF>
#include <QStringList>
#include <QtTest>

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
    const QString text = lines.join(QString());
    {
        // The program sets its own unit (G20 or G21).
        ProgramRig rig;
        const int result = rig.run(text.split(QStringLiteral("\r\n")));
        if (result != 0)
            QTest::qFail(qPrintable(QStringLiteral("the parser refuses the program written "
                                                   "(result %1 at line %2):\n%3")
                                        .arg(result)
                                        .arg(rig.parser.lineIndex + 1)
                                        .arg(text)),
                         __FILE__, __LINE__);
    }
    return text.toLatin1();
}
