#pragma once

#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/kcutcharts.h>

#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <memory>

// Names `database` the store's file, first removed, and gives it the cut chart tables.
inline void freshCutchartDatabase(KCutcharts &store, const QString &database)
{
    QFile::remove(database);
    store.setDatabasePath(database);
    store.initDB();
}

// Whether the store's database holds `expected` processes; `kdb` is closed after.
inline bool cutchartProcessCount(int expected)
{
    if (!kdb.open())
        return false;
    bool ok = false;
    {
        QSqlQuery query(kdb);
        ok = query.exec("SELECT count(*) FROM TableCutProcess;") && query.next() &&
             query.value(0).toInt() == expected;
    }
    kdb.close();
    return ok;
}

// A core object whose helper factory makes a cut chart store, its database the file
// `database` with the cut chart tables.
inline std::unique_ptr<ZelCNC> cutchartsCore(const QString &database)
{
    ZelHelperFactories factories;
    factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new KCutcharts; };
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    auto core = std::make_unique<ZelCNC>();
    setZelHelperFactories(previous);
    core->cutcharts()->setDatabasePath(database);
    core->cutcharts()->initDB();
    return core;
}
