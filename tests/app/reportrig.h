#pragma once

#include <app/zelreport.h>
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <support/testfiles.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <ctime>
#include <memory>

// Local time is UTC in these tests, so that the written seconds can be checked by hand.
inline void useUtc()
{
    qputenv("TZ", "UTC");
    tzset();
}

// The statistics report on a core object made through the report factory, with HOME and the
// report folder in a temporary folder and the report's clock set by the test.
struct ReportRig {
    explicit ReportRig(const QDateTime &start = at(2024, 3, 5, 8, 0))
        : home(dir.path(), QDir::currentPath()), savedFolder(kglobal.reportFolder)
    {
        now() = start;
        ZelReport::setClock([] { return now().toMSecsSinceEpoch(); });
        kglobal.reportFolder = dir.path() + QStringLiteral("/zelCNC/report");
        ZelHelperFactories factories = zelHelperFactories();
        factories.report = newZelReport;
        previous = setZelHelperFactories(factories);
    }
    ~ReportRig()
    {
        cnc.reset();
        setZelHelperFactories(previous);
        ZelReport::setClock(nullptr);
        ZelReport::setWriteHook(nullptr);
        kglobal.reportFolder = savedFolder;
    }

    // The core object and its report, made at the clock's present time.
    ZelReport *make()
    {
        cnc.reset();
        cnc = std::make_unique<ZelCNC>();
        return static_cast<ZelReport *>(cnc->report());
    }
    void advance(qint64 ms) { now() = now().addMSecs(ms); }

    static QDateTime at(int year, int month, int day, int hour, int minute)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    }
    static QDateTime &now()
    {
        static QDateTime clock;
        return clock;
    }
    QString sessionsFile(const QString &day) const
    {
        return kglobal.reportFolder + "/sessions/" + day + ".csv";
    }
    QString dncFile(const QString &day) const
    {
        return kglobal.reportFolder + "/dnc/" + day + ".csv";
    }

    QTemporaryDir dir;
    ScopedHomeAndWorkingDir home;
    QString savedFolder;
    ZelHelperFactories previous;
    std::unique_ptr<ZelCNC> cnc;
};
