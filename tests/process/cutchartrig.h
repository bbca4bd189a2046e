#pragma once

#include "cutchartfixture.h"

#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/kcutcharts.h>
#include <support/corethreads.h>

#include <memory>

// A core object of its own, holding the cut chart store through the helper factory, so that
// the lookups and the delete find the store's settings as the program's do.
class CutchartsStoreCore : public ZelCNC
{
public:
    ~CutchartsStoreCore() override { stopCoreThreads(*this); }

    // A core object of class `Core` (this class or one made from it), with the other helpers
    // of `factories`.
    template <typename Core = CutchartsStoreCore>
    static std::unique_ptr<Core> make(ZelHelperFactories factories = ZelHelperFactories())
    {
        factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new KCutcharts; };
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        auto core = std::make_unique<Core>();
        setZelHelperFactories(previous);
        return core;
    }
    KCutcharts *store() { return static_cast<KCutcharts *>(cutcharts()); }

    // Names `file` the store's database and gives it the cut chart tables; then runs `sql` on
    // it. Empty when all went well, else what failed.
    QString useNewDatabase(const QString &file, const QString &sql = QString())
    {
        store()->uiConfig().db_filename = file;
        store()->setDatabasePath(file);
        store()->initDB();
        if (kdb.isOpen())
            return QStringLiteral("initDB left the connection open");
        return sql.isEmpty() ? QString() : CutchartFixture::runSql(file, sql);
    }
};
