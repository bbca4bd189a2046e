#pragma once

#include "cutchartrig.h"

#include <core/kglobal.h>
#include <support/testfiles.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

// A profile "P1" in a temporary folder with a core object whose cut chart database is the file
// `databaseName` (named relative to the profile, made by initDB); the working folder and HOME
// point elsewhere. `makeCore` makes the core object (a CutchartsStoreCore when null).
class CutchartProfileRig
{
public:
    using CoreMaker = std::unique_ptr<CutchartsStoreCore> (*)();

    explicit CutchartProfileRig(const QString &databaseName, CoreMaker makeCore = nullptr)
        : m_savedGlobal(kglobal), m_folders(folder("home"), folder("elsewhere"))
    {
        kglobal.profilesRoot = path("profiles");
        kglobal.currentProfile = QStringLiteral("P1");
        QDir().mkpath(path("profiles/P1/Cutcharts"));
        core = makeCore ? makeCore() : CutchartsStoreCore::make();
        databaseFile = core->absoluteCutchartsPath(databaseName);
        core->store()->initDB();
    }
    ~CutchartProfileRig()
    {
        core.reset();
        kglobal = m_savedGlobal;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The folder `name` in the temporary folder, made when missing.
    QString folder(const QString &name) const
    {
        QDir().mkpath(path(name));
        return path(name);
    }

    // Adds a TorchImages row (the table made when missing) on the fixture connection: the six
    // key values as given and the bytes. Empty when it went well, else the error.
    QString insertRow(const QVariantList &key, const QByteArray &bytes)
    {
        QString error = QStringLiteral("cannot open");
        CutchartFixture::withDatabase(databaseFile, [&](QSqlDatabase &db) {
            QSqlQuery query(db);
            query.exec("CREATE TABLE IF NOT EXISTS TorchImages (id integer primary key, "
                       "TorchType integer, MaterialType integer, SpecificMaterial integer, "
                       "ProcessCurrentMin integer, ProcessCurrentMax integer, "
                       "PlasmaShieldGases integer, Image BLOB);");
            query.prepare("INSERT INTO TorchImages (TorchType, MaterialType, SpecificMaterial, "
                          "ProcessCurrentMin, ProcessCurrentMax, PlasmaShieldGases, Image) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?);");
            for (const QVariant &value : key)
                query.addBindValue(value);
            query.addBindValue(bytes);
            error = query.exec() ? QString() : query.lastError().text();
        });
        return error;
    }

    QStringList rows(const QString &select) const
    {
        return CutchartFixture::rows(databaseFile, select);
    }

    std::unique_ptr<CutchartsStoreCore> core;
    QString databaseFile;
    QString fixtureError;

private:
    QTemporaryDir m_dir;
    kglobal_t m_savedGlobal;
    ScopedHomeAndWorkingDir m_folders;
};
