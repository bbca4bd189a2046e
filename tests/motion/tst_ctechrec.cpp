// Technology, G technology, wait and power-data blocks: their bytes, the data length limit,
// the G10 L70 position update and the pairs a power block takes.
#include "compilerig.h"

#include <motion/cgtechrec.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/cmdnodetech_t.h>
#include <motion/cpwmdata.h>
#include <motion/ctechrec.h>
#include <motion/cwaitrec.h>
#include <motion/s_pwmdata_t.h>
#include <motion/s_tech_param_t.h>
#include <motion/s_tech_t.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// Builds compiler blocks from hand-filled nodes and compares the bytes that GetBuffer returns with
// literal layouts. In the node-based tests the constructor already does most of the work, so
// fields and bytes are often checked without a call to Compile. Each test makes its own nodes and
// blocks, and those that need the shared WorkMode scales or the log create a BlockRig or
// LogCapture before the block under test. Qt Test runs the slots and feeds technology from the
// rows of technology_data.
class TstCTechRec : public QObject
{
    Q_OBJECT

private slots:
    void technology_data();
    void technology();
    void setType();
    void gTechnology();
    void gTechnologyDataLimit();
    void positionUpdate();
    void g10OtherL();
    void wait();
    void powerData();
    void powerDataEmpty();
};

void TstCTechRec::technology_data()
{
    QTest::addColumn<quint16>("code");
    QTest::addColumn<int>("type");
    QTest::newRow("M function") << quint16(NodeTech) << 116;
    QTest::newRow("on the fly") << quint16(NodeFlyTech) << 102;
}

void TstCTechRec::technology()
{
    // The names and types fetched here must match the columns added in technology_data, or Qt Test
    // aborts the run.
    QFETCH(quint16, code);
    QFETCH(int, type);
    cmdNodeTech_t node{};
    node.header.nodeNumber = 9;
    node.header.nodeCode = code;
    node.header.nodeFlags = 0x01020304;
    node.techCode = 2071;
    node.setText("M71");
    CTechRec tech(reinterpret_cast<cmdNodeComplex_t *>(&node), type);
    QCOMPARE(tech.DriveCmd, quint8(CadrTech));
    QCOMPARE(tech.nstep, -1);
    QCOMPARE(tech.Compile(), 0);
    // Length 29, the type, parameter 04 03 02 01, code 2071 = 0x0817, the text padded with NUL.
    QByteArray expected("\x00\x1d", 2);
    expected += char(type);
    // These four bytes stay zero although the node number is 9, so the number does not travel in
    // the block.
    expected += QByteArray(4, '\0');
    expected += QByteArray("\x04\x03\x02\x01\x17\x08", 6);
    expected += QByteArray("M71", 3) + QByteArray(13, '\0');
    QCOMPARE(rawBytes(tech.GetBuffer(), 29), expected);
}

void TstCTechRec::setType()
{
    cmdNodeTech_t node{};
    node.header.nodeCode = NodeTech;
    node.techCode = 2007;
    CTechRec tech(reinterpret_cast<cmdNodeComplex_t *>(&node), 116);
    // The type is changed in the finished block: byte 2 follows at once, with no new Compile, and
    // DriveCmd stays the same.
    tech.setType(102);
    QCOMPARE(int(tech.GetBuffer()[2]), 102);
    QCOMPARE(tech.DriveCmd, quint8(CadrTech));
    tech.setType(116);
    QCOMPARE(int(tech.GetBuffer()[2]), 116);
}

void TstCTechRec::gTechnology()
{
    BlockRig rig;
    cmdNodeGTech_t node{};
    node.header.nodeCode = NodeGTech;
    node.header.nodeFlags = 0x11;
    node.techCode = 54;
    node.dataLen = 3;
    node.data[0] = 0xaa;
    node.data[1] = 0xbb;
    node.data[2] = 0xcc;
    CGTechRec tech(reinterpret_cast<cmdNodeComplex_t *>(&node));
    QCOMPARE(tech.DriveCmd, quint8(CadrGTech));
    QCOMPARE(tech.nstep, -1);
    QCOMPARE(tech.dataLength, 3);
    QVERIFY(!tech.positionUpdate);
    // Length 14 + 3, type 103, mask 0x11, code 54, data length and data.
    const QByteArray expected("\x00\x11\x67\x00\x00\x00\x00"
                              "\x11\x00\x00\x00\x36\x00\x03\xaa\xbb\xcc",
                              17);
    // The value 0x11 occurs twice for different reasons: byte 1 is the length 17, byte 7 the low
    // byte of the mask. Changing the data length moves only the first.
    QCOMPARE(rawBytes(tech.GetBuffer(), 17), expected);
    // GetBuffer2 points into the same buffer, at the first data byte behind the 14-byte head, not
    // at a separate copy.
    QCOMPARE(tech.GetBuffer2(), tech.GetBuffer() + 14);
}

void TstCTechRec::gTechnologyDataLimit()
{
    // The capture has to exist before the block, because the constructor itself logs the limit
    // message.
    LogCapture log;
    cmdNodeGTech_t node{};
    node.header.nodeCode = NodeGTech;
    node.techCode = 43;
    node.dataLen = 70;
    for (int i = 0; i < cmdNodeGTech_t::DataSize; ++i)
        node.data[i] = quint8(i);
    CGTechRec tech(reinterpret_cast<cmdNodeComplex_t *>(&node));
    QVERIFY(log.contains("garbage in the field size is limited to a 64"));
    QCOMPARE(tech.dataLength, 64);
    // The constructor writes the limited length back into the caller's node, so the node does not
    // come out unchanged.
    QCOMPARE(int(node.dataLen), 64);
    // 14 head bytes + 64 data bytes = 78.
    QCOMPARE(int(tech.GetBuffer()[1]), 78);
    QCOMPARE(int(tech.GetBuffer()[13]), 64);
    QCOMPARE(int(tech.GetBuffer()[14 + 63]), 63);
}

void TstCTechRec::positionUpdate()
{
    BlockRig rig;
    WorkMode.stepsPerUnit[0] = 1000.0;
    WorkMode.stepsPerUnit[2] = 400.0;
    cmdNodeGTech_t node{};
    node.header.nodeCode = NodeGTech;
    node.header.nodeFlags = 0x105; // X, Z and the L number
    node.techCode = 10;
    // The first argument is the bit number in nodeFlags: 0x105 has bits 0, 2 and 8 set.
    QVERIFY(node.setG10Value(0, 12500));
    QVERIFY(node.setG10Value(2, -800));
    QVERIFY(node.setG10Value(8, 70));
    CGTechRec tech(reinterpret_cast<cmdNodeComplex_t *>(&node));
    QVERIFY(tech.positionUpdate);
    // Bit 8, the L number, is dropped from the mask, which leaves only the axis bits 0 and 2.
    QCOMPARE(int(tech.positionUpdateMask), 0x05);
    // Steps become units through the axis scale: 12500 / 1000 = 12.5, and for Z -800 / 400 = -2.
    QCOMPARE(tech.newPosition[0], 12.5);
    QCOMPARE(tech.newPosition[2], -2.0);
    QCOMPARE(tech.newPosition[1], 0.0);
    // Three values of 4 bytes each are packed without gaps for the unused numbers, which gives 12
    // data bytes.
    QCOMPARE(int(tech.GetBuffer()[1]), 14 + 12);
}

void TstCTechRec::g10OtherL()
{
    BlockRig rig;
    cmdNodeGTech_t node{};
    node.header.nodeCode = NodeGTech;
    node.header.nodeFlags = 0x301; // X, L and P: a work offset, not a position
    node.techCode = 10;
    QVERIFY(node.setG10Value(0, 100));
    QVERIFY(node.setG10Value(8, 2));
    QVERIFY(node.setG10Value(9, 1));
    CGTechRec tech(reinterpret_cast<cmdNodeComplex_t *>(&node));
    QVERIFY(!tech.positionUpdate);
    // The L word missing from the data reads as no L 70 either.
    node.dataLen = 4;
    // Four data bytes hold the X value alone, while bit 8 of the flags still announces an L.
    CGTechRec cut(reinterpret_cast<cmdNodeComplex_t *>(&node));
    QVERIFY(!cut.positionUpdate);
}

void TstCTechRec::wait()
{
    LogCapture log;
    cmdNodeComplex_t node = motionNode(NodeWait63, 0, 0.0, 0x2a);
    CWaitRec wait(&node);
    QCOMPARE(wait.waitParameter, quint32(0x2a));
    QCOMPARE(wait.nstep, -1);
    QCOMPARE(wait.DriveCmd, quint8(CadrWait));
    QCOMPARE(wait.Compile(), 0);
    QVERIFY(log.contains("Compile wait cmd"));
    QCOMPARE(int(wait.GetBuffer()[1]), 7);
    QCOMPARE(int(wait.GetBuffer()[2]), 3);
}

void TstCTechRec::powerData()
{
    QList<CDataLine> pairs;
    // The power counts up with the index and wraps to 0 at pair 256, well past the pairs checked
    // below.
    for (int i = 0; i < 300; ++i)
        pairs.append(CDataLine{quint8(i), 255});
    cmdNodeComplex_t node = motionNode(NodeRasterLine, 0x01, 1.0);
    CPrivodRec line(&node);
    CPWMData power(&line);
    QCOMPARE(power.numNC, 3);
    QCOMPARE(power.DriveCmd, quint8(CadrPowerData));
    // One block takes 116 pairs, and the result is the sum of their second values: 116 * 255 =
    // 29580.
    QCOMPARE(power.SetData(&pairs), 116 * 255);
    // Taken pairs leave the caller's list: 300 - 116 = 184 remain, starting with number 116, so a
    // further call can go on from there.
    QCOMPARE(pairs.size(), 184);
    QCOMPARE(pairs.first().power, quint8(116));
    const unsigned char *bytes = power.GetBuffer();
    // 8 head bytes + 2 * 116 = 240, which still fits the one length byte read here.
    QCOMPARE(int(bytes[1]), 240);
    QCOMPARE(int(bytes[2]), 21);
    QCOMPARE(int(bytes[7]), 116);
    // The last pair taken, index 115, starts at byte 8 + 230 = 238: power first, then its second
    // value.
    QCOMPARE(int(bytes[8 + 2 * 115]), 115);
    QCOMPARE(int(bytes[8 + 2 * 115 + 1]), 255);
    LogCapture log;
    power.Debug();
    QVERIFY(log.contains("pwmdata: count 116"));
}

void TstCTechRec::powerDataEmpty()
{
    QList<CDataLine> none;
    CPWMData power(nullptr);
    QCOMPARE(power.SetData(&none), 0);
    // Without pairs the block is just its 8-byte head with a count of 0; a null list also returns
    // 0.
    QCOMPARE(int(power.GetBuffer()[1]), 8);
    QCOMPARE(int(power.GetBuffer()[7]), 0);
    QCOMPARE(power.SetData(nullptr), 0);
}

ZEL_TEST(TstCTechRec)
#include "tst_ctechrec.moc"
