/*
 * Pins the core's version strings exactly, except the build string, whose date is matched by
 * pattern.
 */
#include <core/version.h>
#include <support/zeltestregistry.h>

#include <QRegularExpression>
#include <QtTest>

class TstVersion : public QObject
{
    Q_OBJECT

private slots:
    void texts();
};

void TstVersion::texts()
{
    QCOMPARE(getVersion(), QString("Ver:2.1.1199"));
    QCOMPARE(getVersionN(), QString("2.1.1199"));
    QCOMPARE(getZelCNCVersion(), QString("zelCNC version: 2.01.11990\r\n"));
    // The day may start with a space, as __DATE__ pads days below 10.
    const QRegularExpression build("^Ver:2\\.1\\.1199\\.  Build [A-Z][a-z]{2} [ 0-9]\\d \\d{4}$");
    QVERIFY2(build.match(getVersionBuild()).hasMatch(), qPrintable(getVersionBuild()));
}

ZEL_TEST(TstVersion)
#include "tst_version.moc"
