#pragma once

#include "fuzzsupport.h"

#include <machine/cutchartqueries.h>
#include <machine/zelguineighbours.h>
#include <process/kcutcharts.h>
#include <tests/machine/quietdialogs.h>

#include <QFile>
#include <QSqlQuery>
#include <QVariant>

// The store and the recorded progress box of the cut chart import targets, made once.
struct CutchartImportFuzz {
    KCutcharts *store;
    ProgressDialogs *dialogs;
};

inline CutchartImportFuzz &cutchartImportFuzz()
{
    static CutchartImportFuzz fuzz = [] {
        auto *recorder = new ProgressDialogs;
        ZelGuiNeighbours neighbours;
        neighbours.dialogs = recorder;
        setZelGuiNeighbours(neighbours);
        return CutchartImportFuzz{new KCutcharts, recorder};
    }();
    return fuzz;
}

// A fresh database for the store and `input` written as the file `name` of the fuzz folder,
// a progress box set and no calls recorded; the file's path.
inline QString prepareCutchartImport(const QByteArray &input, const char *name)
{
    CutchartImportFuzz &fuzz = cutchartImportFuzz();
    const QString database = zelFuzzFolder() + QStringLiteral("/cutchart.sqlite");
    const QString path = zelFuzzFolder() + QLatin1Char('/') + QLatin1String(name);
    fuzz.store->setDatabasePath(database);
    QFile::remove(database);
    fuzz.store->initDB();
    if (kdb.isOpen())
        zelFuzzFail("initDB left the connection open");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
        zelFuzzFail("the input file cannot be written", path);
    fuzz.store->progressBox = true;
    fuzz.dialogs->calls.clear();
    return path;
}

// After an import: the connection closed, the box closed once, last.
inline void checkCutchartImportEnd()
{
    CutchartImportFuzz &fuzz = cutchartImportFuzz();
    if (kdb.isOpen())
        zelFuzzFail("the import left the connection open");
    const QStringList &calls = fuzz.dialogs->calls;
    if (fuzz.store->progressBox || calls.isEmpty() || calls.last() != QLatin1String("close") ||
        calls.count(QStringLiteral("close")) != 1 || calls.count(QStringLiteral("open")) != 0)
        zelFuzzFail("the progress box was not closed once", calls.join(' '));
}

// The first value of `select` on the store's database, -1 when it cannot be read.
inline int cutchartCount(const QString &select)
{
    int count = -1;
    if (!kdb.open())
        return count;
    {
        QSqlQuery query(kdb);
        if (query.exec(select) && query.next())
            count = query.value(0).toInt();
    }
    kdb.close();
    return count;
}
