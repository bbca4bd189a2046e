/*
 * Checks which fields ZelCommandLine fills from an argument list. Each row of the log option table
 * goes through a helper that builds an argc/argv pair and parses it, and a second test feeds one
 * mixed list of flags and values.
 */
#include <app/zelcommandline.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstZelCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void logOptions_data();
    void logOptions();
    void valuesAndFlags();
};

static ZelCommandLine parsed(const QStringList &args)
{
    // Owns the bytes that argv points to, so it has to outlive the call to parse.
    QList<QByteArray> storage;
    storage << "zelcnc";
    for (const QString &a : args)
        storage << a.toLocal8Bit();
    QVector<char *> argv;
    // The pointers are taken once the list is complete, by reference, so that they lead to the
    // stored arrays and not to copies.
    for (QByteArray &s : storage)
        argv << s.data();
    ZelCommandLine line;
    line.parse(argv.size(), argv.data());
    return line;
}

void TstZelCommandLine::logOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("time");
    QTest::addColumn<QString>("file");
    QTest::newRow("none") << QStringList() << 0 << false << "";
    QTest::newRow("-1") << QStringList{"-1"} << 1 << false << "";
    QTest::newRow("-2") << QStringList{"-2"} << 2 << false << "";
    // The filter adds up as bits: 1 from "-1" and 2 from "-2" give 3, the value "-d" sets alone.
    QTest::newRow("-1 -2 is -d") << QStringList{"-1", "-2"} << 3 << false << "";
    QTest::newRow("-d -t") << QStringList{"-d", "-t"} << 3 << true << "";
    QTest::newRow("grouped -dt") << QStringList{"-dt"} << 3 << true << "";
    // "-D" takes the next argument as its value, and "-2" after it is still read as an option.
    QTest::newRow("-D file") << QStringList{"-D", "/tmp/log.txt", "-2"} << 2 << false
                             << "/tmp/log.txt";
    QTest::newRow("-Dfile") << QStringList{"-Dlog.txt"} << 0 << false << "log.txt";
    QTest::newRow("-D without a file") << QStringList{"-1", "-D"} << 1 << false << "";
}

void TstZelCommandLine::logOptions()
{
    QFETCH(QStringList, args);
    QFETCH(int, filter);
    QFETCH(bool, time);
    QFETCH(QString, file);
    const ZelCommandLine line = parsed(args);
    QCOMPARE(int(line.filterMode), filter);
    QCOMPARE(line.timeStamps, time);
    QCOMPARE(line.debugFile, file);
}

void TstZelCommandLine::valuesAndFlags()
{
    const ZelCommandLine line =
        parsed({"-v", "-C", "-p", "laser 1", "-P8000", "-L", "192.168.0.5", "-u", "stray"});
    QVERIFY(line.printVersion);
    QVERIFY(line.factoryDefaults);
    QCOMPARE(line.profileName, QString("laser 1"));
    // "-p" and "-P" differ by case alone, and the value may follow as its own argument or be
    // attached.
    QCOMPARE(line.serverPort, QString("8000"));
    QCOMPARE(line.lanAddress, QString("192.168.0.5"));
    QCOMPARE(line.linkMode, QString("u"));
    QVERIFY(!line.fileMode);
}

ZEL_TEST(TstZelCommandLine)
#include "tst_zelcommandline.moc"
