#pragma once

// The program the CAM screen writes around the cutting sequence, for the tests: the project's
// parts judged against the sheet. Every program it gives is parsed by the job's parser: one the
// parser refuses fails the test that wrote it.
#include "../nc/programrig.h"

#include <cam/kcamproject.h>
#include <cam/ksequencepart.h>

#include <QByteArray>
#include <QPointF>
#include <QStringList>
#include <QtTest>

inline QByteArray plasmaProgram(const QList<KSequencePart *> &sequence, QPointF origin,
                                const QStringList &header = {}, const QStringList &footer = {})
{
    const QByteArray program =
        writePlasmaProgram(sequence, origin, header, footer, KCamProject::Parts);
    const QString text = QString::fromLatin1(program);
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
    return program;
}
