// G130 with a process number in a program parsed by the NC parser: the process's cut speed
// from the cut chart database or the custom records, read on the parser's own connection with
// nothing set or applied; the same on a worker thread while the GUI thread appends custom
// records.
#include "loadingrig.h"
#include "parserrun.h"

#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QFileInfo>
#include <QThread>
#include <QtTest>
#include <memory>

class TstZelCNCG130 : public QObject
{
    Q_OBJECT

private slots:
    void g130TakesTheProcessSpeed_data();
    void g130TakesTheProcessSpeed();
    void g130WithoutADatabase_data();
    void g130WithoutADatabase();
    void g130OnAWorkerThread();
};

void TstZelCNCG130::g130TakesTheProcessSpeed_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("feed");
    QTest::addColumn<QString>("logged");
    QTest::newRow("database process 5") << "G130 P5" << 2500.0 << "G130 >>> Speed= 2500";
    QTest::newRow("custom process 900") << "G130 P900" << 3100.0 << "G130 >>> Speed= 3100";
    QTest::newRow("absent process 77") << "G130 P77" << 600.0 << "G130 >>> Speed= 0";
}

void TstZelCNCG130::g130TakesTheProcessSpeed()
{
    QFETCH(QString, line);
    QFETCH(double, feed);
    QFETCH(QString, logged);
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    LoadingCore &cnc = *rig.core;
    rig.item("motion-feed-speed-xy", 1);
    rig.item("cnc-plasma-cutting-cfg");
    cnc.setItemAttribute("cnc-plasma-cutting-cfg", "control", "3");
    const CCutprocessData current = cnc.store()->currentRecord();
    const int framesBefore = cnc.processFrames().size();

    LogCapture log;
    const Parsed parsed = parse({"G1 X5 F600", line, "G1 X10"});
    QCOMPARE(parsed.feeds, (QList<double>{600, feed}));
    QCOMPARE(log.count(logged), 1);
    // Nothing set, applied or published; the store's own connection stays as it was.
    QCOMPARE(cnc.processCurrents(), QList<int>());
    QCOMPARE(rig.value("motion-feed-speed-xy"), 1.0);
    QCOMPARE(cnc.processFrames().size(), framesBefore);
    QCOMPARE(cnc.published, QList<int>());
    QCOMPARE(cnc.store()->currentRecord().cutSpeed, current.cutSpeed);
    QVERIFY(!kdb.isOpen());
    QCOMPARE(QSqlDatabase::connectionNames().filter("db_cutcharts_read"), QStringList());
}

void TstZelCNCG130::g130WithoutADatabase_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("no file named") << "";
    QTest::newRow("missing file") << "missing.sqlite";
}

void TstZelCNCG130::g130WithoutADatabase()
{
    QFETCH(QString, file);
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    const QString path = file.isEmpty() ? file : rig.path(file);
    rig.core->store()->setDatabasePath(path);
    MessageCollector messages;
    LogCapture log;
    // Neither a database process nor a custom one: the speed is 0 and the feed stays.
    const Parsed parsed = parse({"G1 X5 F600", "G130 P900", "G1 X10"});
    QCOMPARE(parsed.feeds, (QList<double>{600, 600}));
    QCOMPARE(log.count("G130 >>> Speed= 0"), 1);
    QCOMPARE(messages.texts(), QStringList());
    // The read-only connection makes no file.
    if (!path.isEmpty())
        QVERIFY(!QFileInfo::exists(path));
}

void TstZelCNCG130::g130OnAWorkerThread()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    LoadingCore &cnc = *rig.core;
    QStringList lines;
    const int passes = 100;
    for (int i = 0; i < passes; ++i)
        lines << "G130 P5" << QStringLiteral("G1 X%1").arg(2 * i + 1) << "G130 P900"
              << QStringLiteral("G1 X%1").arg(2 * i + 2);

    Parsed parsed;
    std::unique_ptr<QThread> worker(QThread::create([&]() { parsed = parse(lines); }));
    worker->start();
    // The GUI thread grows the list meanwhile: records of new modes, each with an id of its own.
    int appended = 0;
    while (!worker->isFinished() && appended < 2000) {
        auto record = LoadingRig::customRecord();
        record->materialThickness = QString::number(10 + appended);
        cnc.appendUniqueCustomMode(record.release());
        ++appended;
    }
    QVERIFY(worker->wait(60000));

    QList<double> expected;
    for (int i = 0; i < passes; ++i)
        expected << 2500 << 3100;
    QCOMPARE(parsed.feeds, expected);
    QCOMPARE(cnc.processCurrents(), QList<int>());
    QCOMPARE(QSqlDatabase::connectionNames().filter("db_cutcharts_read"), QStringList());
    QCOMPARE(cnc.getJsonPlasmaCutchartById(900)->cutSpeed, QString("3100"));
}

ZEL_TEST(TstZelCNCG130)
#include "tst_zelcnc_g130.moc"
