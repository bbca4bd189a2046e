// The command node header, the motion node and its entry walk.
#include <motion/cmdnodecomplex_t.h>
#include <support/packedfield.h>
#include <support/zeltestregistry.h>

#include <QtTest>

static PLpointSingle_t point(double target)
{
    return PLpointSingle_t{target, 1.0, 2.0, 0.0};
}

class TstCmdNodeComplex : public QObject
{
    Q_OBJECT

private slots:
    void lineThatMovesOnlyZ();
    void arcCentresFollowTheAxes();
    void entriesInsertedInBitOrder();
    void bitsOutOfRange();
};

void TstCmdNodeComplex::lineThatMovesOnlyZ()
{
    cmdNodeComplex_t node{};
    node.header.nodeCode = NodeLine;
    QVERIFY(node.setEntry(2, point(-3.5)));
    QCOMPARE(node.header.entryMask, quint16(0x0004));
    QCOMPARE(node.entryCount(), 1);
    QCOMPARE(node.entryIndex(2), 0);
    QCOMPARE(copyOf(node.point[0].target), -3.5);
    QCOMPARE(copyOf(node.entry(2)->target), -3.5);
    QVERIFY(!node.entry(0));
    QVERIFY(!node.entry(1));
    QCOMPARE(node.meaningfulBytes(), 68);
    // A second axis after Z takes the entry after it: index 1, not its bit number.
    QVERIFY(node.setEntry(4, point(0.25)));
    QCOMPARE(node.entryIndex(4), 1);
    QCOMPARE(copyOf(node.point[1].target), 0.25);
}

void TstCmdNodeComplex::arcCentresFollowTheAxes()
{
    cmdNodeComplex_t node{};
    node.header.nodeCode = NodeArc;
    // An X-Y arc still carries all three centre entries, after the axis entries.
    node.header.entryMask = 0x0703;
    for (int i = 0; i < 5; ++i)
        node.point[i] = point(10.0 * (i + 1));
    QCOMPARE(node.entryCount(), 5);
    QCOMPARE(node.entryIndex(0), 0);
    QCOMPARE(node.entryIndex(1), 1);
    QCOMPARE(node.entryIndex(8), 2);
    QCOMPARE(node.entryIndex(9), 3);
    QCOMPARE(node.entryIndex(10), 4);
    QCOMPARE(copyOf(node.entry(8)->target), 30.0);
    QCOMPARE(copyOf(node.entry(10)->target), 50.0);
    QVERIFY(!node.entry(2));
}

void TstCmdNodeComplex::entriesInsertedInBitOrder()
{
    cmdNodeComplex_t node{};
    // Written out of order: centres first, then Y, then X; read back in bit order.
    QVERIFY(node.setEntry(9, point(9)));
    QVERIFY(node.setEntry(8, point(8)));
    QVERIFY(node.setEntry(10, point(10)));
    QVERIFY(node.setEntry(1, point(1)));
    QVERIFY(node.setEntry(0, point(0)));
    QCOMPARE(node.header.entryMask, quint16(0x0703));
    const double expected[] = {0, 1, 8, 9, 10};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(copyOf(node.point[i].target), expected[i]);
    // Setting a bit again replaces its entry in place.
    QVERIFY(node.setEntry(8, point(80)));
    QCOMPARE(node.entryCount(), 5);
    QCOMPARE(copyOf(node.point[2].target), 80.0);
    QCOMPARE(copyOf(node.point[3].target), 9.0);
}

void TstCmdNodeComplex::bitsOutOfRange()
{
    cmdNodeComplex_t node{};
    QVERIFY(!node.setEntry(11, point(1)));
    QVERIFY(!node.setEntry(-1, point(1)));
    QCOMPARE(node.header.entryMask, quint16(0));
    // Bits 11..15 carry no entry.
    node.header.entryMask = 0xf804;
    QCOMPARE(node.entryCount(), 1);
    QCOMPARE(node.entryIndex(11), -1);
    QCOMPARE(node.entryIndex(2), 0);
}

ZEL_TEST(TstCmdNodeComplex)
#include "tst_cmdnodecomplex_t.moc"
