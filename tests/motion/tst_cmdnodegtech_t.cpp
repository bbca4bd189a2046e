// The technology nodes: the 54-byte M-function node and the 103-byte G technology node with the
// G10, G33 and end-of-program layouts.
#include <motion/cmdnodegtech_t.h>
#include <motion/cmdnodetech_t.h>
#include <support/logcapture.h>
#include <support/packedfield.h>
#include <support/zeltestregistry.h>

#include <QtTest>

static QByteArray bytes(const quint8 *data, int n)
{
    return QByteArray(reinterpret_cast<const char *>(data), n);
}

class TstCmdNodeGTech : public QObject
{
    Q_OBJECT

private slots:
    void techText();
    void dataLenAbove64();
    void g10ValuesInBitOrder();
    void g10OutsideItsData();
    void g33ForXAndZ();
    void g33KeepsOnlyXYZ();
    void endOfProgram();
};

void TstCmdNodeGTech::techText()
{
    cmdNodeTech_t node{};
    node.setText("M71");
    QCOMPARE(node.text(), QByteArray("M71"));
    QCOMPARE(bytes(reinterpret_cast<const quint8 *>(node.techText), 4), QByteArray("M71\0", 4));
    // Cut to 15 bytes so that the NUL stays inside the field.
    node.setText("0123456789abcdefXYZ");
    QCOMPARE(node.text(), QByteArray("0123456789abcde"));
    QCOMPARE(node.techText[15], '\0');
}

void TstCmdNodeGTech::dataLenAbove64()
{
    LogCapture log;
    cmdNodeGTech_t node{};
    node.dataLen = 64;
    QCOMPARE(node.checkedDataLen(), 64);
    QVERIFY(!log.contains("garbage"));
    node.dataLen = 70;
    QCOMPARE(node.checkedDataLen(), 64);
    QCOMPARE(node.dataLen, quint8(64));
    QCOMPARE(log.count("garbage in the field size is limited to a 64"), 1);
}

void TstCmdNodeGTech::g10ValuesInBitOrder()
{
    cmdNodeGTech_t node{};
    node.header.nodeCode = NodeGTech;
    node.techCode = 10;
    // X, Y and the L number 70: three int32 values in bit order.
    node.header.nodeFlags = 0x0103;
    QVERIFY(node.setG10Value(cmdNodeGTech_t::G10LNumberBit, 70));
    QVERIFY(node.setG10Value(1, -2000));
    QVERIFY(node.setG10Value(0, 1000));
    QCOMPARE(node.dataLen, quint8(12));
    // 1000 = 0x3e8, -2000 = 0xfffff830, 70 = 0x46.
    QCOMPARE(bytes(node.data, 12),
             QByteArray("\xe8\x03\x00\x00\x30\xf8\xff\xff\x46\x00\x00\x00", 12));
    qint32 v = 0;
    QVERIFY(node.g10Value(1, &v));
    QCOMPARE(v, -2000);
    QVERIFY(node.g10Value(8, &v));
    QCOMPARE(v, 70);
    QVERIFY(!node.g10Value(2, &v));
    QVERIFY(!node.setG10Value(2, 5));
    // The incremental flag is not a value.
    node.header.nodeFlags |= G10Incremental;
    QVERIFY(node.g10Value(8, &v));
    QCOMPARE(v, 70);
    QVERIFY(!node.g10Value(16, &v));
}

void TstCmdNodeGTech::g10OutsideItsData()
{
    cmdNodeGTech_t node{};
    node.header.nodeFlags = 0x0003;
    node.dataLen = 4;
    qint32 v = 0;
    QVERIFY(node.g10Value(0, &v));
    QVERIFY(!node.g10Value(1, &v));
    // All sixteen bits fill the data exactly.
    node.header.nodeFlags = 0xffff;
    QVERIFY(node.setG10Value(15, -7));
    QCOMPARE(node.dataLen, quint8(64));
    QVERIFY(node.g10Value(15, &v));
    QCOMPARE(v, -7);
}

void TstCmdNodeGTech::g33ForXAndZ()
{
    cmdNodeGTech_t node{};
    node.header.nodeCode = NodeGTech;
    node.techCode = 33;
    // X: end 1000 steps, 1.25 steps per count; Z: end -200 steps, -0.5 steps per count.
    const cmdNodeGTech_t::G33Axis axes[3] = {
        {1000, qint64(0x140000000)}, {0, 0}, {-200, -qint64(0x80000000)}};
    node.setG33(2, 4096, 0x5, axes);
    QCOMPARE(node.header.nodeFlags, quint32(0x5));
    QCOMPARE(node.dataLen, quint8(24));
    QCOMPARE(bytes(node.data, 24), QByteArray("\x02\x00\x10\x00"
                                              "\xe8\x03\x00\x00"
                                              "\x00\x01\x40\x00\x00\x00"
                                              "\x38\xff\xff\xff"
                                              "\xff\xff\x80\x00\x00\x00",
                                              24));
    QCOMPARE(node.g33Channel(), quint8(2));
    QCOMPARE(node.g33CountsPerRev(), quint32(4096));
    cmdNodeGTech_t::G33Axis axis{};
    QVERIFY(node.g33Axis(0, &axis));
    QCOMPARE(axis.end, 1000);
    QCOMPARE(copyOf(axis.advance), qint64(0x140000000));
    QVERIFY(!node.g33Axis(1, &axis));
    QVERIFY(node.g33Axis(2, &axis));
    QCOMPARE(axis.end, -200);
    QCOMPARE(copyOf(axis.advance), -qint64(0x80000000));
}

void TstCmdNodeGTech::g33KeepsOnlyXYZ()
{
    cmdNodeGTech_t node{};
    const cmdNodeGTech_t::G33Axis axes[3] = {{1, 1}, {2, 2}, {3, 3}};
    node.setG33(0, 0x123456, 0xff, axes);
    QCOMPARE(node.header.nodeFlags, quint32(7));
    QCOMPARE(node.dataLen, quint8(34));
    QCOMPARE(node.g33CountsPerRev(), quint32(0x123456));
    // A group that dataLen does not reach is not read.
    node.dataLen = 33;
    cmdNodeGTech_t::G33Axis axis{};
    QVERIFY(node.g33Axis(1, &axis));
    QVERIFY(!node.g33Axis(2, &axis));
}

void TstCmdNodeGTech::endOfProgram()
{
    cmdNodeGTech_t node{};
    node.header.nodeFlags = 0x55;
    node.dataLen = 9;
    node.setEndOfProgram(41, 900);
    QCOMPARE(node.header.nodeCode, quint16(201));
    QCOMPARE(node.techCode, quint16(888));
    QCOMPARE(node.dataLen, quint8(0));
    QCOMPARE(node.header.nodeFlags, quint32(0));
    QCOMPARE(node.header.srcLine, -999);
    QCOMPARE(node.header.numNC, 41);
    QCOMPARE(node.header.nodeNumber, 900);
}

ZEL_TEST(TstCmdNodeGTech)
#include "tst_cmdnodegtech_t.moc"
