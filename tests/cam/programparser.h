#pragma once

// The job's parser over the plasma programs the tests have the engine write: a program it
// refuses fails the test that wrote it.
#include "../nc/programrig.h"

#include <QByteArray>
#include <QString>
#include <QtTest>

// Gives `program` back after the parser has run it (it sets its own unit, G20 or G21).
inline QByteArray parsedProgram(const QByteArray &program)
{
    const QString text = QString::fromLatin1(program);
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
