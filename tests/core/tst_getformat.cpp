/*
 * Checks how getFormat turns an item's format attribute into a printf pattern for metric or inch
 * display, and which unit applies when the caller names none.
 */
#include <core/getformat.h>
#include <core/kxmlitem.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The number format of an item: the standard precision names by the display unit.
class TstGetFormat : public QObject
{
    Q_OBJECT

private slots:
    void standardNames_data();
    void standardNames();
    void coreObjectInchMode();
};

void TstGetFormat::standardNames_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("inch");
    // Inch patterns carry more decimals than metric ones, but not by a fixed step: p1 goes from
    // one to three, p2 from two to three, so both end as %1.3f.
    QTest::newRow("p0") << "%%standard_p0" << "%d" << "%1.1f";
    QTest::newRow("p1") << "%%standard_p1" << "%1.1f" << "%1.3f";
    QTest::newRow("p2") << "%%standard_p2" << "%1.2f" << "%1.3f";
    QTest::newRow("p3") << "%%standard_p3" << "%1.3f" << "%1.4f";
    QTest::newRow("p4") << "%%standard_p4" << "%1.4f" << "%1.5f";
    // Text that is not one of the names p0 to p4 comes back unchanged in both units.
    QTest::newRow("standard alone") << "%%standard" << "%%standard" << "%%standard";
    QTest::newRow("p5 is no name") << "%%standard_p5" << "%%standard_p5" << "%%standard_p5";
    QTest::newRow("own") << "%5.1f" << "%5.1f" << "%5.1f";
    QTest::newRow("none") << "" << "" << "";
}

void TstGetFormat::standardNames()
{
    QFETCH(QString, format);
    QFETCH(QString, metric);
    QFETCH(QString, inch);
    KXmlItem item;
    if (!format.isEmpty())
        item.setAttribute("format", format);
    QCOMPARE(getFormat(&item, false), metric);
    QCOMPARE(getFormat(&item, true), inch);
}

void TstGetFormat::coreObjectInchMode()
{
    KXmlItem item;
    item.setAttribute("format", "%%standard_p2");
    {
        // Without a core object the unit falls back to metric. The block ends this scope before
        // the fake core is put in place.
        ScopedCoreObject none(nullptr);
        QCOMPARE(getFormat(&item), QString("%1.2f"));
    }
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    QCOMPARE(getFormat(&item), QString("%1.2f"));
    // The same item now gives another pattern, so the unit must be read at each call and not
    // remembered.
    core.inch = 1;
    QCOMPARE(getFormat(&item), QString("%1.3f"));
}

ZEL_TEST(TstGetFormat)
#include "tst_getformat.moc"
