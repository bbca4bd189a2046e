#pragma once

#include <app/cmdlineoptions.h>
#include <app/zelmain.h>

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QVector>

// Parses the arguments after the program's name as main does: without "-platform" and its
// value, with main's letters, into CmdLineOptions.
inline void parseStartArguments(const QStringList &args)
{
    QList<QByteArray> storage{"zelcnc"};
    for (const QString &a : args)
        storage << a.toLocal8Bit();
    QVector<char *> argv;
    for (QByteArray &s : storage)
        argv << s.data();
    parseOptions(optionArguments(argv.size(), argv.data()), QString::fromLatin1(ValueLetters),
                 QString::fromLatin1(FlagLetters));
}

#ifdef ZEL_PROGRAM
// Starts the program (ZEL_PROGRAM) with `args` in the fresh home `home`, which is also its
// working folder, on the offscreen platform.
inline void startInHome(QProcess &program, const QString &home, const QStringList &args)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home);
    program.start(QStringLiteral(ZEL_PROGRAM), args);
}
#endif
