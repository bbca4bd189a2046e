// The messages of the board's status records and the short messages of code 1100: what each
// code writes, posts, asks and answers.
#include "statusrig.h"

#include <motion/markerdevice.h>
#include <support/bytes.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// Eight parameter bytes from words 0 to 3.
static QByteArray words(quint16 a, quint16 b = 0, quint16 c = 0, quint16 d = 0)
{
    // The array must exist at its full eight bytes before the loop, which writes by index and does
    // not append.
    QByteArray p(8, 0);
    const quint16 w[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        // Each word goes in low byte first: 40000 is 0x9C40 and becomes 0x40, 0x9C.
        p[2 * i] = char(w[i] & 0xff);
        p[2 * i + 1] = char(w[i] >> 8);
    }
    return p;
}

// Eight parameter bytes from longs 0 and 1.
static QByteArray longs(qint32 a, qint32 b)
{
    // The low word comes first, which with the byte order of words() gives a little-endian long:
    // -250 is 0xFFFFFF06 and becomes 06 FF FF FF. The cast to quint32 before the shift keeps a
    // negative value's bits as they are.
    return words(quint16(quint32(a) & 0xffff), quint16(quint32(a) >> 16),
                 quint16(quint32(b) & 0xffff), quint16(quint32(b) >> 16));
}

// Each case builds a StatusCore of its own, hands it records through message() and then compares
// what the core left behind: the calls listed in made, the operator messages, the log, the
// G-variables and the mailbox.
class TstZelCNCBoardMessages : public QObject
{
    Q_OBJECT

private slots:
    void calls_data();
    void calls();
    void trigger_data();
    void trigger();
    void textStopsAtTheEighthByte();
    void gVariableFromSwappedBytes();
    void valueRequest_data();
    void valueRequest();
    void plcVariable_data();
    void plcVariable();
    void arcVoltageOfAChannel();
    void arcVoltageReference();
    void handWheel();
    void measuredHeights();
    void plcError();
    void unknownCodesAreLogged();
    void shortMessages_data();
    void shortMessages();
    void broadcastSlot();
};

void TstZelCNCBoardMessages::calls_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("1005 PLC pause")
        << 1005 << words(3) << QStringList{"dispatchPlcPause 1005"} << QStringList{};
    QTest::newRow("1006 PLC pause")
        << 1006 << words(3) << QStringList{"dispatchPlcPause 1006"} << QStringList{};
    QTest::newRow("1090 camera shot") << 1090 << words(1, 2, 3, 65535)
                                      << QStringList{"cameraTakeShot 1 2 3 65535"} << QStringList{};
    QTest::newRow("1093") << 1093 << words(0) << QStringList{"startCameraEvent"} << QStringList{};
    QTest::newRow("1094") << 1094 << words(0) << QStringList{"finishCameraEvent"} << QStringList{};
    // These codes share one handler call, which has to pass on the code it got, so the expected
    // text is built from the row's own number.
    for (int code : {65506, 65515, 65516, 65521, 65525, 65526}) {
        QTest::addRow("%d cutting failure", code)
            << code << words(0) << QStringList{QStringLiteral("plasmaFailReceived %1").arg(code)}
            << QStringList{};
    }
    QTest::newRow("65501 short circuit")
        << 65501 << words(0) << QStringList{"saveCurrentPoint 2 0"}
        << QStringList{"Step motor short circuit. Execution terminated."};
    QTest::newRow("151 soft limits")
        << 151 << words(0) << QStringList{} << QStringList{"Soft Limits Stop"};
    // The explicit length of 8 is needed: without it the array would end at the first zero and
    // hold only "M7".
    QTest::newRow("501 PLC procedure missing")
        << 501 << QByteArray("M7\0\0\0\0\0\0", 8) << QStringList{"stopProgram 12"}
        << QStringList{"\"M7\" PLC procedure wasn't found. Execution terminated."};
    // These codes must be known to the core and yet do nothing visible. The parameters 1 to 4 are
    // non-zero, so that a handler acting on them has something to show.
    for (int code : {101,  147,  1001, 1002, 1003, 1007, 1008, 1010, 1011, 1012,
                     1014, 1032, 1033, 1050, 1053, 1060, 1067, 1230, 1231, 65531}) {
        QTest::addRow("%d acknowledged", code)
            << code << words(1, 2, 3, 4) << QStringList{} << QStringList{};
    }
}

void TstZelCNCBoardMessages::calls()
{
    QFETCH(int, code);
    QFETCH(QByteArray, params);
    QFETCH(QStringList, made);
    QFETCH(QStringList, messages);
    MessageCollector collector;
    LogCapture log;
    StatusCore cnc;
    cnc.message(quint16(code), params);
    QCOMPARE(cnc.made, made);
    QCOMPARE(collector.texts(), messages);
    // For the rows with two empty lists this is the only check that tells an accepted code from
    // one the core does not know.
    QVERIFY(!log.contains("Unknown!"));
}

void TstZelCNCBoardMessages::trigger_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("stops");
    QTest::newRow("0x10") << QByteArray("0x10") << true;
    QTest::newRow("0x20") << QByteArray("0x20") << true;
    QTest::newRow("0x30") << QByteArray("0x30") << false;
    // This text begins with "0x10" but must not stop the program, so the comparison has to cover
    // the whole text and not just a prefix.
    QTest::newRow("0x10 and more") << QByteArray("0x100") << false;
}

void TstZelCNCBoardMessages::trigger()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, stops);
    MessageCollector collector;
    StatusCore cnc;
    // The text is filled up with zeros to the eight parameter bytes: four for "0x10", three for
    // "0x100". It may not be longer than eight characters.
    cnc.message(110, text + QByteArray(8 - text.size(), '\0'));
    if (stops) {
        // The lists are compared in order: the program is stopped first and the point is saved
        // after it.
        QCOMPARE(cnc.made, (QStringList{"stopProgram 51", "saveCurrentPoint 2 0"}));
        QCOMPARE(collector.texts(), QStringList{"Error: Trigger activated. Program stopped!"});
    } else {
        // Another trigger text still saves the current point; only the stop and the message are
        // left out.
        QCOMPARE(cnc.made, QStringList{"saveCurrentPoint 2 0"});
        QVERIFY(collector.texts().isEmpty());
    }
}

// Eight text bytes without a zero: the text ends with them, whatever follows the record.
void TstZelCNCBoardMessages::textStopsAtTheEighthByte()
{
    MessageCollector collector;
    StatusCore cnc;
    // The record and the bytes behind it lie in one block, so a text read past its eighth byte
    // would pick up the 'Z' characters and fail the comparison.
    struct {
        zelcnc_hw_t record;
        char after[8];
    } block;
    std::memset(&block, 'Z', sizeof block);
    // The code and the parameters are set after the memset, which has filled the whole record with
    // 'Z' as well.
    block.record.msg_code = 501;
    std::memcpy(block.record.msg_param, "ABCDEFGH", 8);
    cnc.dispatchMessage(&block.record);
    QCOMPARE(collector.texts(),
             QStringList{"\"ABCDEFGH\" PLC procedure wasn't found. Execution terminated."});
}

void TstZelCNCBoardMessages::gVariableFromSwappedBytes()
{
    StatusCore cnc;
    // Bytes 0 and 1 are the variable number, 0x1388 = 5000. The value takes its bytes in the order
    // 6, 7, 5, 4 from the top: 0x03040201 = 50594305. Its low word is little-endian and its high
    // word is big-endian.
    cnc.message(141, bytes({0x88, 0x13, 0, 0, 0x01, 0x02, 0x03, 0x04}));
    QCOMPARE(cnc.getFVariable(5000), 50594305.0);
    // The top byte is byte 6: a negative value.
    cnc.message(141, bytes({0x88, 0x13, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Four bytes of 0xFF must be read as a signed long; taken unsigned they would give 4294967295.
    QCOMPARE(cnc.getFVariable(5000), -1.0);
}

void TstZelCNCBoardMessages::valueRequest_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QVector<quint16>>("reply");
    // A number that reads nothing is still answered, with the value 0. The reply is always three
    // words: 288, then the value's low word and high word.
    QTest::newRow("65280 reads nothing") << 65280 << 0.0 << QVector<quint16>{288, 0, 0};
    // 70000 is 1 * 65536 + 4464, so the low word is 4464 and the high word is 1.
    QTest::newRow("5000 = 70000") << 5000 << 70000.0 << QVector<quint16>{288, 4464, 1};
    QTest::newRow("5000 = -2") << 5000 << -2.0 << QVector<quint16>{288, 0xFFFE, 0xFFFF};
}

void TstZelCNCBoardMessages::valueRequest()
{
    QFETCH(int, number);
    QFETCH(double, stored);
    QFETCH(QVector<quint16>, reply);
    StatusCore cnc;
    cnc.setVariable(5000, stored);
    // The mailbox is compared as a whole below, so whatever was recorded while 5000 was being
    // stored has to go first.
    cnc.clear();
    cnc.message(154, words(quint16(number)));
    QCOMPARE(cnc.mailbox(), QList<QVector<quint16>>{reply});
}

void TstZelCNCBoardMessages::plcVariable_data()
{
    QTest::addColumn<qint32>("number");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<int>("variable");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QStringList>("messages");
    // A printed number stores nothing: the check on 5000 expects 0. The value appears signed in
    // decimal and as its unsigned 32-bit pattern in hexadecimal.
    QTest::newRow("20005 prints") << 20005 << -1 << 5000 << 0.0
                                  << QStringList{"PLC: print variable /20005/  -1 (0xffffffff)"};
    QTest::newRow("20099 prints") << 20099 << 255 << 5000 << 0.0
                                  << QStringList{"PLC: print variable /20099/  255 (0xff)"};
    QTest::newRow("5000 is set") << 5000 << -7 << 5000 << -7.0 << QStringList{};
    // 15999 is the last number that is stored; the next row, 16000, is the first one dropped,
    // without a message.
    QTest::newRow("15999 is set") << 15999 << 3 << 15999 << 3.0 << QStringList{};
    QTest::newRow("16000 is dropped") << 16000 << 3 << 5000 << 0.0 << QStringList{};
    // Read as unsigned, -5000 is 4294962296 and so beyond the range. Expecting 0 in variable 5000
    // also catches a handler that merely loses the sign.
    QTest::newRow("a negative number is far above") << -5000 << 3 << 5000 << 0.0 << QStringList{};
}

void TstZelCNCBoardMessages::plcVariable()
{
    QFETCH(qint32, number);
    QFETCH(qint32, value);
    QFETCH(int, variable);
    QFETCH(double, expected);
    QFETCH(QStringList, messages);
    MessageCollector collector;
    StatusCore cnc;
    cnc.message(153, longs(number, value));
    QCOMPARE(cnc.getFVariable(variable), expected);
    QCOMPARE(collector.texts(), messages);
}

void TstZelCNCBoardMessages::arcVoltageOfAChannel()
{
    StatusCore cnc;
    cnc.thc_arc_voltage_kv = 0.5;
    cnc.setVariable(7012, 6.4); // rounded: 6
    cnc.clear();
    // Channel 2 in the top byte, raw 256.
    cnc.message(153, longs(7229, 0x02000100));
    // (256 - 6) * 0.5 = 125. With the offset 6.4 left unrounded the result would be 124.8.
    QCOMPARE(cnc.getFVariable(7016), 125.0);
    QCOMPARE(cnc.measuredArcVoltages[2], 125.0);
    // 7229 gets the raw value without the channel byte: 0x02000100 becomes 0x100 = 256.
    QCOMPARE(cnc.getFVariable(7229), 256.0);
    QVERIFY(!cnc.arcVoltageUpdating);
    QVERIFY(cnc.records().isEmpty());
    // Channel 5 changes nothing but 7229.
    cnc.message(153, longs(7229, 0x05000200));
    QCOMPARE(cnc.getFVariable(7016), 125.0);
    QCOMPARE(cnc.getFVariable(7229), 512.0);
}

void TstZelCNCBoardMessages::arcVoltageReference()
{
    StatusCore cnc;
    cnc.thc_arc_voltage_kv = 0.5;
    cnc.setVariable(7012, 10);
    cnc.message(153, longs(7229, 1000));
    // With a top byte of 0 the value is the reference: (1000 - 10) * 0.5 = 495. The offset in 7012
    // is used for this result and is 0 afterwards.
    QCOMPARE(cnc.arcVoltageReference, 495.0);
    QCOMPARE(cnc.getFVariable(7010), 495.0);
    QCOMPARE(cnc.getFVariable(7012), 0.0);
    QCOMPARE(cnc.getFVariable(7229), 1000.0);
    // 8040 carries the raw reference itself.
    cnc.message(153, longs(8040, 1200));
    // The raw value is only scaled here, 1200 * 0.5 = 600; 7012 was already 0 from the step
    // before.
    QCOMPARE(cnc.arcVoltageReference, 600.0);
    QCOMPARE(cnc.getFVariable(7010), 600.0);
    QCOMPARE(cnc.getFVariable(8040), 1200.0);
    // The same reference again: only 8040 is written.
    cnc.setVariable(7010, -1);
    cnc.message(153, longs(8040, 1200));
    // The -1 put into 7010 is a marker: it would be overwritten by 600 if an unchanged reference
    // were published again.
    QCOMPARE(cnc.getFVariable(7010), -1.0);
}

void TstZelCNCBoardMessages::handWheel()
{
    LogCapture log;
    StatusCore cnc;
    const struct {
        int index;
        quint8 selector;
    } wheels[] = {{3, 1}, {3, 100}, {3, 50}, {2, 1}, {3, 255}};
    for (const auto &w : wheels) {
        ZelPendant wheel;
        wheel.wheel_index = w.index;
        wheel.axis_type = w.selector;
        cnc.mpg_wheels << wheel;
    }
    // Wheel 16 is out of range. Wheel n is stored in variable 8980 + n, so 8996 must stay 0, and
    // no pendant line may be logged.
    cnc.message(140, words(16, 77));
    QCOMPARE(cnc.getFVariable(8996), 0.0);
    QVERIFY(!log.contains("MPG"));
    cnc.message(140, words(3, 77));
    QCOMPARE(cnc.getFVariable(8983), 77.0);
    QCOMPARE(cnc.handWheelCounts[3], 77u);
    QStringList pendantLines;
    for (const QString &line : log.lines()) {
        if (line.contains("MPG"))
            pendantLines << line.simplified();
    }
    // The ids are positions in mpg_wheels. The wheel at position 1, selector 100, takes the count
    // too but has no line in the log.
    QCOMPARE(pendantLines, (QStringList{"PendantHard - update MPG/ 3 / 77 id= 0",
                                        "PendantHard - update MPG/ 3 / 77 id= 4"}));
    // The wheels of number 3 on an axis, the spindle or no axis take the count, the soft one
    // too and the own wheel with it; selector 50 and wheel 2 do not.
    QList<unsigned> counts;
    for (const ZelPendant &wheel : cnc.mpg_wheels)
        counts << wheel.last_count;
    QCOMPARE(counts, (QList<unsigned>{77, 77, 0, 0, 77}));
    QCOMPARE(cnc.soft_pendant_wheel.last_count, 77);
}

void TstZelCNCBoardMessages::measuredHeights()
{
    StatusCore cnc;
    // With 100 pulses per unit on axis 2, 1000 pulses are 10 units and -250 are -2.5.
    cnc.axisPulsesPerUnit[2] = 100;
    cnc.message(144, longs(1000, -250));
    QCOMPARE(cnc.getFVariable(5492), 10.0);
    QCOMPARE(cnc.getFVariable(5493), -2.5);
    // The second long of code 144 goes into two variables, 5493 and 7573, and code 180 below must
    // keep both of them in step as well.
    QCOMPARE(cnc.getFVariable(7573), -2.5);
    cnc.message(180, longs(300, 400));
    QCOMPARE(cnc.getFVariable(8140), 3.0);
    QCOMPARE(cnc.getFVariable(5493), 4.0);
    QCOMPARE(cnc.getFVariable(7573), 4.0);
    cnc.message(182, longs(500, 600));
    QCOMPARE(cnc.getFVariable(8142), 5.0);
    QCOMPARE(cnc.getFVariable(7583), 6.0);
    // Only the first height of codes 180 and 182 refreshes the display; code 144 refreshes
    // nothing.
    QCOMPARE(cnc.made, (QStringList{"updateDisplay cnc-gvariable-8140 3",
                                    "updateDisplay cnc-gvariable-8142 5"}));
    // A quarter turn: 2^28 of 2^30.
    cnc.message(145, longs(1 << 28, 0));
    QCOMPARE(cnc.getFVariable(7001), 90.0);
}

void TstZelCNCBoardMessages::plcError()
{
    MessageCollector collector;
    LogCapture log;
    StatusCore cnc;
    // Byte 0 is a signed error number, 0x85 = 133 - 256 = -123. Bytes 2 and 3 are the address, low
    // byte first: 0x1290. Byte 1 does not show in the text.
    cnc.message(65535, bytes({0x85, 0x33, 0x90, 0x12, 0, 0, 0, 0}));
    QCOMPARE(collector.texts(), QStringList{"-123: PLC/VM Error at 0x1290"});
    QVERIFY(log.contains("-123: PLC/VM Error at 0x1290"));
}

void TstZelCNCBoardMessages::unknownCodesAreLogged()
{
    LogCapture log;
    StatusCore cnc;
    cnc.message(40000, words(0));
    cnc.message(1100, words(999, 5));
    // The code is logged as a signed 16-bit number: 40000 - 65536 = -25536.
    QVERIFY(log.contains("ZelCNC::dispatchMessage( -25536 )  Unknown!"));
    QVERIFY(log.contains("Message8: 999 5"));
    QVERIFY(cnc.made.isEmpty());
}

void TstZelCNCBoardMessages::shortMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("made");
    // 40000 is above 32767, so a handler that took the parameter as signed would report -25536
    // here.
    QTest::newRow("120 spindle speed") << 120 << QStringList{"spindleSpeedReceived 40000"};
    QTest::newRow("146 PLC user message") << 146 << QStringList{"showPLCUserMessage 40000"};
    QTest::newRow("169 laser marker") << 169 << QStringList{"sendRimMessage 0 40000"};
    QTest::newRow("170 laser marker") << 170 << QStringList{"sendRimMessage 1 40000"};
    QTest::newRow("160 lathe gear") << 160 << QStringList{};
}

void TstZelCNCBoardMessages::shortMessages()
{
    QFETCH(int, code);
    QFETCH(QStringList, made);
    StatusCore cnc;
    // Under code 1100 word 0 selects the short message and word 1 is its parameter.
    cnc.message(1100, words(quint16(code), 40000));
    QCOMPARE(cnc.made, made);
    // Short message 160 makes no call and shows only in 5715; the other rows must leave that
    // variable at 0.
    QCOMPARE(cnc.getFVariable(5715), code == 160 ? 40000.0 : 0.0);
}

void TstZelCNCBoardMessages::broadcastSlot()
{
    StatusCore cnc;
    KXmlItem *item = cnc.addItem(QStringLiteral("cnc-multidev-device-1"), QString());
    item->setAttribute("ip-address", "127.0.0.1");
    item->setAttribute("romfs", "head.rom");
    item->setAttribute("enabled", "no");
    cnc.addItem("cnc-multidev-count", 1.0);
    // The device item and the count have to be in place before this call, which sets up the slots
    // from them. The device marked as not enabled still gets its slot.
    cnc.initMultidev();
    QCOMPARE(cnc.multidevCount(), 1);
    cnc.setVariable(7101, 1);
    cnc.message(1100, words(1203, 7));
    QCOMPARE(cnc.multidev(0)->runningBroadcast, 7);
    QCOMPARE(cnc.multidev_config.broadcast_code, 3);
}

ZEL_TEST(TstZelCNCBoardMessages)
#include "tst_zelcnc_boardmessages.moc"
