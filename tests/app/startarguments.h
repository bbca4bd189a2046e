#pragma once

#include <app/cmdlineoptions.h>
#include <app/zelmain.h>

#include <QByteArray>
#include <QList>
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
