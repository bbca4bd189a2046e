#pragma once

#include "cutchartrig.h"

#include <core/kglobal.h>
#include <machine/kcutchartviewbase.h>

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>

// The core object with its units chosen by the test.
class PlasmaChartsCore : public CutchartsStoreCore
{
public:
    ~PlasmaChartsCore() override { stopCoreThreads(*this); }
    int inchDisplay() const override { return inches; }
    int inches = 0;
};

// A cut chart view that records the core object's calls.
class RecordingCutchartView : public QWidget, public KCutchartViewBase
{
public:
    void updateRecordEdit() override { calls << QStringLiteral("updateRecordEdit"); }
    void saveRecord() override { calls << QStringLiteral("saveRecord"); }
    bool isCustomRecord() override { return false; }
    void deleteCustomRecord() override { calls << QStringLiteral("deleteCustomRecord"); }
    QString selectedModeLine() const override { return QString(); }

    QStringList calls;
};

// A temporary profiles folder with the profile "P1" in force, a core object of class `Core`
// holding the cut chart store (and the other helpers of `factories`), and its database
// "cc.sqlite" in the temporary folder with the store's tables.
template <typename Core> class CutchartsProfileRig
{
public:
    explicit CutchartsProfileRig(const ZelHelperFactories &factories = ZelHelperFactories())
        : m_savedGlobal(kglobal)
    {
        kglobal.profilesRoot = m_dir.filePath(QStringLiteral("profiles"));
        kglobal.currentProfile = QStringLiteral("P1");
        QDir().mkpath(m_dir.filePath(QStringLiteral("profiles/P1")));
        core = CutchartsStoreCore::make<Core>(factories);
        databaseError = core->useNewDatabase(database());
    }
    ~CutchartsProfileRig()
    {
        core.reset();
        kglobal = m_savedGlobal;
    }
    CutchartsProfileRig(const CutchartsProfileRig &) = delete;
    CutchartsProfileRig &operator=(const CutchartsProfileRig &) = delete;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString database() const { return path(QStringLiteral("cc.sqlite")); }
    QString profile(const QString &name) const
    {
        return path(QStringLiteral("profiles/P1/")) + name;
    }
    QString customFile() const { return profile(QStringLiteral("Cutcharts/JSON/PlasmaCustom.json")); }
    // Runs `sql` on the database; empty when it ran.
    QString sql(const QString &text) const { return CutchartFixture::runSql(database(), text); }

    // The ids of the list, in order.
    QList<int> ids() const
    {
        QList<int> out;
        for (const CCutprocessData &record : core->plasmaCutchartRecords())
            out << record.id;
        return out;
    }

    std::unique_ptr<Core> core;
    QString databaseError;

private:
    QTemporaryDir m_dir;
    kglobal_t m_savedGlobal;
};

using PlasmaChartsRig = CutchartsProfileRig<PlasmaChartsCore>;

// The SQL of a process with a CutCharts row: its identity and its cut speed.
inline QString processSql(int id, const QString &process, const QString &material,
                          const QString &current, const QString &thickness,
                          const QString &cutSpeed = QStringLiteral("1000"))
{
    return QStringLiteral("INSERT INTO TableCutProcess (id, Process, MaterialType, ProcessCurrent,"
                          " MaterialThickness) VALUES (%1, '%2', '%3', '%4', '%5');\n"
                          "INSERT INTO CutCharts (id, CutSpeed) VALUES (%1, '%6');\n")
        .arg(id)
        .arg(process, material, current, thickness, cutSpeed);
}
