// The board's 'M' messages: work offsets, positions, probing, tool lengths, the height map,
// Z compensation, PID readings, the build date, the traffic log, key panel keys, RTCP traces,
// process changes, device variables and the variable-to-steps reply; truncated messages read
// nothing past their end.
#include "messagerig.h"

#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <vector>

namespace
{

// Scales of the axes x, y, z, a, b (pulses per unit; per radian for a and b).
void setScales(ZelCNC &cnc)
{
    // The scales differ from axis to axis, so a value divided by the wrong axis's scale gives a
    // visibly wrong result in the tests below.
    cnc.axisPulsesPerUnit[0] = 100;
    cnc.axisPulsesPerUnit[1] = 200;
    cnc.axisPulsesPerUnit[2] = 400;
    cnc.axisPulsesPerUnit[3] = 1000;
    cnc.axisPulsesPerUnit[4] = 2000;
}

// What a message can change in the core object, compared as a whole.
struct State {
    // Compared exactly, without a tolerance: both runs must do the same arithmetic. A NaN in here
    // would make two states differ.
    std::vector<double> variables;
    QStringList text;

    bool operator==(const State &o) const { return variables == o.variables && text == o.text; }
};

// Flattens the core's state into numbers and strings so that one comparison covers it. A sent
// traffic line such as "08:05:09> 0f" is cut to " 0f", as two runs may fall in different seconds.
// A received line starts with '<' and has no '>', so indexOf gives -1 and the line is kept from
// position 0. A new kind of message whose effect lands elsewhere has to be added here, or the
// truncation test can't see it.
State stateOf(const MessageCore &core, const QStringList &messages)
{
    MessageCore &cnc = const_cast<MessageCore &>(core);
    State s;
    for (int n = 0; n < 16000; ++n)
        s.variables.push_back(cnc.getFVariable(n));
    // The sent line's time of day is left out.
    for (const QString &line : cnc.trafficLog)
        s.text << line.mid(line.indexOf(QLatin1Char('>')) + 1);
    s.text << cnc.steps << cnc.keyPanelLog << messages << cnc.firmwareBuildText;
    for (qint64 r : cnc.pidReadings)
        s.text << QString::number(r);
    for (quint32 w : cnc.keyPanelWords)
        s.text << QString::number(w);
    // Sizes stand in for the contents of these containers. A missing calibration table counts as
    // -1, which keeps it apart from an empty one with 0.
    s.text << QString::number(cnc.heightMap()->points.size())
           << QString::number(cnc.rtcpTraces.size()) << QString::number(cnc.records().size())
           << QString::number(cnc.pendingWorkOffsetSystems)
           << QString::number(cnc.calibrationHCObject() ? cnc.calibrationHCObject()->size() : -1);
    for (const auto &m : cnc.mailbox())
        for (quint16 w : m)
            s.text << QString::number(w);
    return s;
}

} // namespace

// Each test, and each data row, works on a MessageCore of its own. Messages are built byte by
// byte: the subtype letter first, then its fields, little-endian unless be16Bytes or be32Bytes is
// used. The core's calls to other parts are read back as text from steps.
class TstZelCNCMessages : public QObject
{
    Q_OBJECT

private slots:
    void workOffsetOfASystem();
    void workOffsetsChanged();
    void positionsAndProbe();
    void pidReadings();
    void firmwareBuildDate_data();
    void firmwareBuildDate();
    void zCompensation_data();
    void zCompensation();
    void trafficLog();
    void toolLengthMeasure();
    void heightMapPoint();
    void keyPanelKeys();
    void rtcpTrace();
    void processChange();
    void deviceVariable();
    void variableToStepsReply();
    void variableToStepsReplyRefusesLongRequests();
    void plcMoveRequest();
    void smallMessages();
    void unknownSubtype();
    void truncatedMessages_data();
    void truncatedMessages();
};

void TstZelCNCMessages::workOffsetOfASystem()
{
    MessageCore cnc;
    setScales(cnc);
    // System 17, then a mask with one bit per axis, then one value for each set bit only. Mask
    // 0x05 is x and z: 1000 / 100 = 10 goes to 5221 and -800 / 400 = -2 to 5223. The second value
    // belongs to z, not y, so 5222 stays 0.
    cnc.message(bytes({'7'}) + le16Bytes(17) + le16Bytes(0x05) + le32Bytes(1000) +
                le32Bytes(-800));
    QCOMPARE(cnc.getFVariable(5221), 10.0);
    QCOMPARE(cnc.getFVariable(5222), 0.0);
    QCOMPARE(cnc.getFVariable(5223), -2.0);
    // G59.3 is system 25: 5201 + 20 * 9.
    cnc.message(bytes({'7'}) + le16Bytes(25) + le16Bytes(0x02) + le32Bytes(600));
    // Bit 1 is y: 600 / 200 = 3, one above the system's first variable 5381.
    QCOMPARE(cnc.getFVariable(5382), 3.0);
    // Systems outside 17 to 25 must write nothing. The same formula would put them at 5201, 5401
    // and 4861, and 5401 is a tool length variable in the tests below. The value 100 would show up
    // as 1.
    for (int g : {16, 26, -1}) {
        cnc.message(bytes({'7'}) + le16Bytes(g) + le16Bytes(0x01) + le32Bytes(100));
        QCOMPARE(cnc.getFVariable(5201 + 20 * (g - 16)), 0.0);
    }
}

void TstZelCNCMessages::workOffsetsChanged()
{
    MessageCore cnc;
    // Spies on the timer itself, so the test sees the refresh being due, not what it does.
    QSignalSpy refreshes(cnc.workOffsetViewTimer(), &QTimer::timeout);
    // The last byte is the mask of changed systems, kept until the delayed refresh.
    cnc.message(bytes({'2', 0, 0, 0x03}));
    QCOMPARE(cnc.pendingWorkOffsetSystems, 0x03);
    QVERIFY(cnc.skipNextPosition);
    QVERIFY(cnc.workOffsetViewTimer()->isActive());
    QCOMPARE(cnc.workOffsetViewTimer()->interval(), 300);
    QVERIFY(cnc.variablesSaveTimer()->isActive());
    // wait() runs the event loop, which the timer needs to fire. After the one timeout the timer
    // must be idle again, so it does not repeat.
    QVERIFY(refreshes.wait(5000));
    QCOMPARE(refreshes.size(), 1);
    QVERIFY(!cnc.workOffsetViewTimer()->isActive());
}

void TstZelCNCMessages::positionsAndProbe()
{
    MessageCore cnc;
    setScales(cnc);
    // Here the message names the first variable, 200, and each axis adds its index. Mask 0x06 is y
    // and z: 400 / 200 = 2 in 201, -1200 / 400 = -3 in 202, and 200 is left alone.
    cnc.message(bytes({'A'}) + le16Bytes(200) + bytes({0x06}) + le32Bytes(400) +
                le32Bytes(-1200));
    QCOMPARE(cnc.getFVariable(200), 0.0);
    QCOMPARE(cnc.getFVariable(201), 2.0);
    QCOMPARE(cnc.getFVariable(202), -3.0);
    // The byte after the letter goes to 5070. Bit 2 is z, so 800 / 400 = 2 lands in 5061 + 2.
    cnc.message(bytes({'p', 1, 0x04}) + le32Bytes(800));
    QCOMPARE(cnc.getFVariable(5070), 1.0);
    QCOMPARE(cnc.getFVariable(5063), 2.0);
    // Eight signed values stored without scaling, in 9080 to 9087.
    cnc.message(bytes({'8'}) + le32Bytes(1) + le32Bytes(-2) + le32Bytes(3) + le32Bytes(4) +
                le32Bytes(5) + le32Bytes(6) + le32Bytes(7) + le32Bytes(8));
    QCOMPARE(cnc.getFVariable(9080), 1.0);
    QCOMPARE(cnc.getFVariable(9081), -2.0);
    QCOMPARE(cnc.getFVariable(9087), 8.0);
    // 70000 does not fit in 16 bits, so a reading of half the field would be noticed.
    cnc.message(bytes({'t'}) + le32Bytes(70000) + le32Bytes(12));
    QCOMPARE(cnc.getFVariable(7206), 70000.0);
    QCOMPARE(cnc.getFVariable(7207), 12.0);
    // The value comes in thousandths: -2500 gives -2.5.
    cnc.message(bytes({'$', 0, 0}) + le32Bytes(-2500));
    QCOMPARE(cnc.getFVariable(9679), -2.5);
}

void TstZelCNCMessages::pidReadings()
{
    MessageCore cnc;
    // Sends a numerator and divisor for channel 0 and returns the stored quotient. All calls share
    // one core, so their order matters: a reading may depend on the one before.
    const auto reading = [&](qint32 numerator, int divisor) {
        cnc.message(bytes({'K'}) + le32Bytes(0x01) + le32Bytes(numerator) + le16Bytes(divisor));
        return cnc.pidReadings[0];
    };
    // A zero divisor must not divide; it keeps the last reading. That is 0 at the start, but 100
    // two lines below, after 1000 / 10. A zero numerator is a real reading and does give 0.
    QCOMPARE(reading(1000, 0), qint64(0));
    QCOMPARE(reading(1000, 10), qint64(100));
    QCOMPARE(reading(1000, 0), qint64(100));
    QCOMPARE(reading(0, 10), qint64(0));
    // Division truncates toward zero: -3.5 becomes -3, not -4.
    QCOMPARE(reading(-7, 2), qint64(-3));
    // The lowest numerator over -1 has no 32-bit quotient.
    QCOMPARE(reading(std::numeric_limits<qint32>::min(), -1), qint64(2147483648LL));
    // Channel 2 after channel 0: each set bit takes six bytes.
    cnc.message(bytes({'K'}) + le32Bytes(0x05) + le32Bytes(50) + le16Bytes(5) + le32Bytes(90) +
                le16Bytes(3));
    // 50 / 5 = 10 for channel 0 and 90 / 3 = 30 for channel 2. If the skipped channel 1 took up
    // bytes, channel 2 would read the wrong ones.
    QCOMPARE(cnc.pidReadings[0], qint64(10));
    QCOMPARE(cnc.pidReadings[1], qint64(0));
    QCOMPARE(cnc.pidReadings[2], qint64(30));
}

void TstZelCNCMessages::firmwareBuildDate_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("date");
    QTest::addColumn<double>("time");
    // The date is packed as year * 10000 + month * 100 + day, the time as hour * 10000 + minute *
    // 100 + second, so 08:05:09 becomes 80509.
    QTest::newRow("21 February 2023") << QByteArray("Feb 21 2023/08:05:09") << 20230221.0
                                      << 80509.0;
    QTest::newRow("December") << QByteArray("Dec 1 2024/23:59:00") << 20241201.0 << 235900.0;
    // The two blanks before the day leave the date at 0. Date and time are read independently, so
    // the time still comes through.
    QTest::newRow("a day with a leading space") << QByteArray("Feb  7 2023/08:05:09") << 0.0
                                                << 80509.0;
    QTest::newRow("unknown month counts as 1") << QByteArray("Foo 7 2023/1:2:3") << 20230107.0
                                               << 10203.0;
    // Exactly one slash must split the text; with none or two, both numbers stay 0.
    QTest::newRow("no slash") << QByteArray("Feb 21 2023 08:05:09") << 0.0 << 0.0;
    QTest::newRow("two slashes") << QByteArray("Feb 21 2023/08:05:09/") << 0.0 << 0.0;
    // Two time fields are not enough, but the date before the slash still counts.
    QTest::newRow("time of two fields") << QByteArray("Feb 21 2023/08:05") << 20230221.0 << 0.0;
}

void TstZelCNCMessages::firmwareBuildDate()
{
    QFETCH(QByteArray, text);
    QFETCH(double, date);
    QFETCH(double, time);
    MessageCore cnc;
    // The zero byte ends the text; x and y behind it must not get into firmwareBuildText.
    cnc.message(bytes({'i'}) + text + bytes({0, 'x', 'y'}));
    QCOMPARE(cnc.firmwareBuildText, QString::fromLatin1(text));
    QCOMPARE(cnc.getFVariable(9881), date);
    QCOMPARE(cnc.getFVariable(9882), time);
}

void TstZelCNCMessages::zCompensation_data()
{
    QTest::addColumn<int>("profileType");
    QTest::addColumn<double>("stopFlag");
    QTest::addColumn<QList<qint32>>("values");
    QTest::addColumn<double>("compensation");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("steps");
    // The display step is expected in every row, over the limit or not.
    const QString display = QStringLiteral("updateDisplay cnc-gvariable-8140 %1");
    // The Z scale is 400 pulses per unit.
    QTest::newRow("half the Z scale") << 1 << 1.0 << QList<qint32>{100, 50, 50} << 0.5
                                      << QStringList() << QStringList{display.arg(0.5)};
    // Above 2 x 400 units.
    const QList<qint32> large{400 * 400, 400 * 400, 400 * 1};
    // The number has six decimals in this text, which is why the rows pass it as a string and not
    // as a double.
    const QString error = QStringLiteral("Error: Unexpected Z axis compensation appeared "
                                         "(%1)");
    // (160000 + 160000 + 400) / 400 = 801, just above the limit of 800. The message is shown and,
    // with the stop flag at 1, the program is stopped.
    QTest::newRow("lathe, stop on") << 1 << 1.0 << large << 801.0 << QStringList{error.arg("801.000000")}
                                    << QStringList{display.arg(801), "stopProgram 44"};
    // The flag decides only about the stop; the message is shown either way.
    QTest::newRow("lathe, stop off") << 1 << 0.0 << large << 801.0 << QStringList{error.arg("801.000000")}
                                     << QStringList{display.arg(801)};
    QTest::newRow("mill without flatbed correction")
        << 0 << 1.0 << large << 801.0 << QStringList{error.arg("801.000000")}
        << QStringList{display.arg(801), "stopProgram 44"};
    // Profile type 2 has no limit: the same 801 gives neither message nor stop, even with the flag
    // on.
    QTest::newRow("cutting table") << 2 << 1.0 << large << 801.0 << QStringList()
                                   << QStringList{display.arg(801)};
    // The limit applies to the size of the value, so -801 is reported like 801.
    QTest::newRow("negative") << 1 << 1.0 << QList<qint32>{-400 * 801, 0, 0} << -801.0
                              << QStringList{error.arg("-801.000000")}
                              << QStringList{display.arg(-801), "stopProgram 44"};
    // The three values add up beyond 32 bits.
    QTest::newRow("sum beyond 32 bits")
        << 2 << 0.0 << QList<qint32>{2000000000, 2000000000, 400} << 10000001.0
        << QStringList() << QStringList{display.arg(10000001.0)};
}

void TstZelCNCMessages::zCompensation()
{
    QFETCH(int, profileType);
    QFETCH(double, stopFlag);
    QFETCH(QList<qint32>, values);
    QFETCH(double, compensation);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, steps);
    MessageCore cnc;
    setScales(cnc);
    // The profile type and the flag in 6065 have to be in place first, as the message is judged
    // while it is handled. The collector too must exist by then to catch the text.
    cnc.xml_cfg.profile_type = profileType;
    cnc.setVariable(6065, stopFlag);
    MessageCollector messages;
    // This message is big-endian: three 32-bit values, one byte between, then three 16-bit ones.
    // The three large ones are summed and divided by the z scale, as each row expects.
    cnc.message(bytes({'Z'}) + be32Bytes(values[0]) + be32Bytes(values[1]) +
                be32Bytes(values[2]) + bytes({0}) + be16Bytes(200) + be16Bytes(-400) +
                be16Bytes(0xffff));
    QCOMPARE(cnc.getFVariable(8140), compensation);
    QCOMPARE(messages.texts(), texts);
    QCOMPARE(cnc.steps, steps);
    // The 16-bit values are signed and use the z scale as well: 200 / 400 = 0.5, -400 / 400 = -1,
    // and 0xffff is -1, not 65535.
    QCOMPARE(cnc.getFVariable(8151), 0.5);
    QCOMPARE(cnc.getFVariable(8152), -1.0);
    QCOMPARE(cnc.getFVariable(8153), -1.0 / 400);
}

void TstZelCNCMessages::trafficLog()
{
    MessageCore cnc;
    // The second byte is the count of data bytes. The running number i tells the lines apart, so
    // it shows which one is dropped later.
    for (int i = 0; i < 64; ++i)
        cnc.message(bytes({'3', 2, i, 0xab}));
    QCOMPARE(cnc.trafficLog.size(), 64);
    QCOMPARE(cnc.trafficLog.first(), QStringLiteral("< 00 ab"));
    cnc.message(bytes({'4', 1, 0x0f}));
    QCOMPARE(cnc.trafficLog.size(), 64);
    QCOMPARE(cnc.trafficLog.first(), QStringLiteral("< 01 ab"));
    const QString sent = cnc.trafficLog.last();
    // Only the form of the time is checked, since it comes from the running clock.
    QVERIFY2(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d> 0f$").match(sent).hasMatch(),
             qPrintable(sent));
    // A count of 0 is valid and leaves the bare sign without a trailing blank.
    cnc.message(bytes({'3', 0}));
    QCOMPARE(cnc.trafficLog.last(), QStringLiteral("<"));
}

void TstZelCNCMessages::toolLengthMeasure()
{
    MessageCore cnc;
    setScales(cnc);
    // 5403 gets a value beforehand so that the failed measurement can be seen to leave it alone.
    cnc.setVariable(5400, 1);
    cnc.setVariable(5403, 12.5);
    MessageCollector messages;
    // The byte after the letter is 0 when the sensor was not touched. The values that follow are
    // then ignored; otherwise 400 / 400 = 1 would replace 12.5.
    cnc.message(bytes({'l', 0, 0x04}) + le32Bytes(1) + le32Bytes(400));
    QCOMPARE(messages.texts(), QStringList{"Tool length measure ERROR! Sensor wasn't touched."});
    QCOMPARE(cnc.getFVariable(5403), 12.5);
    messages.clear();
    // Each set bit takes two 32-bit values, and only the second is the length: 250 / 100 = 2.5 for
    // x and -800 / 400 = -2 for z. The 7 in front of each shows up in neither result.
    cnc.message(bytes({'l', 1, 0x05}) + le32Bytes(7) + le32Bytes(250) + le32Bytes(7) +
                le32Bytes(-800));
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(cnc.getFVariable(5401), 2.5);
    QCOMPARE(cnc.getFVariable(5403), -2.0);
}

void TstZelCNCMessages::heightMapPoint()
{
    MessageCore cnc;
    setScales(cnc);
    // The work offset and the tool length are both subtracted from the scaled position. For x that
    // is 1000 / 100 - 1 - 0.5 = 8.5, for y 1000 / 200 - 2 - 0.25 = 2.75, for z 4000 / 400 - 3 -
    // 1.5 = 5.5.
    cnc.workOffsets = ZelXPoint(1, 2, 3);
    cnc.setVariable(5401, 0.5);
    cnc.setVariable(5402, 0.25);
    cnc.setVariable(5403, 1.5);
    // With 43 in 4008 the tool length in 5403 counts for z; the second half of the test sets 49.
    cnc.setVariable(4008, 43);
    MessageCollector messages;
    cnc.message(bytes({'M', 0x07}) + le32Bytes(1000) + le32Bytes(1000) + le32Bytes(4000));
    QCOMPARE(cnc.heightMapStatus, 0x07);
    QCOMPARE(cnc.measuredPoint.x, 8.5);
    QCOMPARE(cnc.measuredPoint.y, 2.75);
    QCOMPARE(cnc.measuredPoint.z, 5.5);
    QCOMPARE(cnc.getFVariable(5731), 8.5);
    QCOMPARE(cnc.getFVariable(5733), 5.5);
    // The number in front is the point's index in the map, so it is 0 for the first point and 1
    // for the second.
    QCOMPARE(messages.texts(), QStringList{"(0) HEIGHT-MAP: (5.500000)"});
    QCOMPARE(cnc.heightMap()->points.size(), 1);
    QCOMPARE(cnc.heightMap()->points[0]->z, 5.5);
    QVERIFY(cnc.heightMap()->refreshView);
    // G49: no tool length for Z.
    cnc.setVariable(4008, 49);
    // Mask 0x04 sends z alone: 4000 / 400 - 3 = 7, with the 1.5 of tool length left out.
    cnc.message(bytes({'M', 0x04}) + le32Bytes(4000));
    QCOMPARE(cnc.measuredPoint.z, 7.0);
    QCOMPARE(messages.texts().last(), QStringLiteral("(1) HEIGHT-MAP: (7.000000)"));
    QCOMPARE(cnc.heightMap()->points.size(), 2);
}

void TstZelCNCMessages::keyPanelKeys()
{
    MessageCore cnc;
    cnc.zelpanel_cfg.rx_text = QStringLiteral("0123456789abcdefghijKLMN");
    // Six 32-bit words hold one bit per key, 192 in all. 0x5 in the first word is keys 0 and 2;
    // the top bit of the last word is key 5 * 32 + 31 = 191.
    QByteArray keys = bytes({'k'}) + le32Bytes(0x5) + le32Bytes(0) + le32Bytes(0) +
                      le32Bytes(0) + le32Bytes(0) + le32Bytes(int(0x80000000u));
    cnc.message(keys);
    // The first number of an event is 1 for pressed and 0 for released, the last is the key.
    QCOMPARE(cnc.steps, (QStringList{"serialKeyEvent 1 0 0", "serialKeyEvent 1 0 2",
                                     "serialKeyEvent 1 0 191"}));
    QCOMPARE(cnc.keyPanelLog, (QStringList{"QX7:Key Pressed  0", "QX7:Key Pressed  2",
                                           "QX7:Key Pressed  191"}));
    QCOMPARE(cnc.zelpanel_cfg.rx_text, QString());
    cnc.steps.clear();
    // The same words again: events come from bits that differ from the stored words, so a held key
    // is not reported twice.
    cnc.message(keys);
    QVERIFY(cnc.steps.isEmpty());
    // Replaces the first word, behind the letter. From 0x5 to 0x4 only bit 0 changes, so key 0 is
    // released and key 2 stays held without an event.
    keys.replace(1, 4, le32Bytes(0x4));
    cnc.message(keys);
    QCOMPARE(cnc.steps, QStringList{"serialKeyEvent 0 0 0"});
    QCOMPARE(cnc.keyPanelLog.last(), QStringLiteral("QX7:Key Released  0"));
    QCOMPARE(cnc.keyPanelWords[0], quint32(0x4));
}

void TstZelCNCMessages::rtcpTrace()
{
    MessageCore cnc;
    setScales(cnc);
    // A quarter turn on axis a is 1000 * pi / 2, rounded to 1571 pulses. Back in degrees that is
    // about 90.01, hence the tolerance of 0.1 below.
    const QByteArray trace = bytes({'r'}) + le32Bytes(100) + le32Bytes(400) + le32Bytes(-400) +
                             le32Bytes(int(std::lround(1000 * M_PI / 2))) + le32Bytes(0);
    LogCapture log;
    cnc.message(trace);
    QCOMPARE(cnc.rtcpTraces.size(), 1);
    QCOMPARE(cnc.getFVariable(7211), 1.0);
    QCOMPARE(cnc.getFVariable(7212), 2.0);
    QCOMPARE(cnc.getFVariable(7213), -1.0);
    QVERIFY(std::fabs(cnc.lastRtcpTrace.a - 90.0) < 0.1);
    QCOMPARE(cnc.lastRtcpTrace.b, 0.0);
    QCOMPARE(log.count("RTCP-DEBUG: "), 1);
    // A trace equal to the last one is neither stored nor logged again.
    cnc.message(trace);
    QCOMPARE(cnc.rtcpTraces.size(), 1);
    QCOMPARE(log.count("RTCP-DEBUG: "), 1);
}

void TstZelCNCMessages::processChange()
{
    MessageCore cnc;
    cnc.xml_cfg.profile_type = 2;
    cnc.message(bytes({'>', 5}));
    QCOMPARE(cnc.currentCutMode, 5);
    // A record of its own is published, not the selection record.
    QCOMPARE(cnc.steps, QStringList{"cutprocess2vars 0 0"});
    cnc.steps.clear();
    cnc.xml_cfg.profile_type = 4;
    // The height set here comes back in the step text, which shows that mode 3 was the one
    // published.
    cnc.getOrCreateLaserMode(3)->cut.height = 1.5;
    // Without the die-board layout the message must leave 7012 as it is; with the layout on, the
    // same message sets it to 0.
    cnc.setVariable(7012, 4);
    cnc.message(bytes({'>', 3}));
    QCOMPARE(cnc.currentCutMode, 3);
    QCOMPARE(cnc.steps, QStringList{"cutprocessLaser2vars 1.5"});
    QCOMPARE(cnc.getFVariable(7012), 4.0);
    // In the die-board layout the reference comes from the calibration table.
    cnc.createCalibrationHC()->setPoints({{1.0, 0.0, 100}, {2.0, 0.0, 200}});
    cnc.laser_die_board = 1;
    cnc.arcVoltageScale = 3.0;
    cnc.message(bytes({'>', 3}));
    QCOMPARE(cnc.getFVariable(7012), 0.0);
    // The cut height 1.5 lies halfway between the points at 1.0 and 2.0, so the reference is
    // halfway between 100 and 200. The scale set to 3 above is put back to 1.
    QCOMPARE(cnc.arcVoltageReference, 150.0);
    QCOMPARE(cnc.arcVoltageScale, 1.0);
    // A mode that does not exist yet is made.
    cnc.message(bytes({'>', 9}));
    QCOMPARE(cnc.steps.last(), QStringLiteral("cutprocessLaser2vars 0"));
}

void TstZelCNCMessages::deviceVariable()
{
    MessageCore cnc;
    FakePoller narrow(7, 300);
    cnc.displayPollers << &narrow;
    // Device 7 and register 300 pick the poller. One that reads a single register takes the low
    // word of 0x1fffe, and 0xfffe as a signed 16-bit number is -2. The value is also stored in
    // 5637.
    cnc.message(bytes({'d', 7}) + le16Bytes(300) + be32Bytes(0x1fffe));
    QCOMPARE(narrow.value(), -2);
    QCOMPARE(cnc.getFVariable(5637), -2.0);
    // The list holds plain pointers, so the first poller has to go before the second takes over
    // the same device and register.
    cnc.displayPollers.clear();
    struct WidePoller : FakePoller {
        using FakePoller::FakePoller;
        // Two registers keep all 32 bits, so the same message now gives 131070.
        int readWidth() const override { return 2; }
    } wider(7, 300);
    cnc.displayPollers << &wider;
    cnc.message(bytes({'d', 7}) + le16Bytes(300) + be32Bytes(0x1fffe));
    QCOMPARE(wider.value(), 0x1fffe);
    QCOMPARE(cnc.getFVariable(5637), double(0x1fffe));
    // The pollers are destroyed before cnc, being declared after it; emptying the list leaves no
    // dangling pointers in it.
    cnc.displayPollers.clear();
}

void TstZelCNCMessages::variableToStepsReply()
{
    MessageCore cnc;
    setScales(cnc);
    cnc.setVariable(100, 1.5);
    cnc.setVariable(300, 90);
    // Entries: axis 0 with G-variable 100, axis 3 with G-variable 300 (high byte first).
    cnc.message(bytes({'9', 2, 0, 0, 100, 3, 1, 44}));
    const QList<VariableWrite> writes = cnc.writes();
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].slave, 2);
    QCOMPARE(writes[0].first, 212);
    // One bit per value: the leading 300 and two words for each of the two entries make five.
    QCOMPARE(writes[0].mask, quint32(0x1f));
    // 150 steps; 90 degrees of axis a = 1570.796 steps, 1571.
    QCOMPARE(writes[0].values, (QVector<quint16>{300, 150, 0, 1571, 0}));
    cnc.clear();
    cnc.setVariable(100, -1.5);
    cnc.message(bytes({'9', 1, 0, 0, 100}));
    // -1.5 * 100 = -150 steps, which is 0xffffff6a in 32 bits. The low word goes first, then the
    // high word with the sign.
    QCOMPARE(cnc.writes()[0].values, (QVector<quint16>{300, 0xff6a, 0xffff}));
}

void TstZelCNCMessages::variableToStepsReplyRefusesLongRequests()
{
    MessageCore cnc;
    setScales(cnc);
    // Sixteen entries would need 1 + 2 * 16 = 33 values, more than a 32-bit mask can mark. The
    // request is refused whole, not cut short.
    QByteArray request = bytes({'9', 16});
    for (int i = 0; i < 16; ++i)
        request += bytes({0, 0, 100});
    LogCapture log;
    cnc.message(request);
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(log.contains("entries refused"));
    // Fifteen entries fill the mask's 31 bits.
    request[1] = 15;
    // Removes the three bytes of the last entry so that the data matches the new count of 15.
    request.chop(3);
    cnc.message(request);
    QCOMPARE(cnc.writes().size(), 1);
    QCOMPARE(cnc.writes()[0].mask, quint32(0x7fffffff));
    QCOMPARE(cnc.writes()[0].values.size(), 31);
    cnc.clear();
    int numbers[16] = {};
    unsigned char axes[16] = {};
    // The limit must hold in sendG289reply() itself, for callers that don't come through a
    // message.
    cnc.sendG289reply(axes, numbers, 16);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCMessages::plcMoveRequest()
{
    MessageCore cnc;
    // A 32-bit number, a byte, a mask and one value per set bit. The reply step names the byte and
    // the mask first, then the 77, then the values unscaled.
    const QByteArray request =
        bytes({'v'}) + le32Bytes(77) + bytes({3, 0x05}) + le32Bytes(-5) + le32Bytes(9);
    cnc.message(request);
    QCOMPARE(cnc.steps, QStringList{"sendPlcMoveReply 3 5 77 -5 9"});
    cnc.steps.clear();
    cnc.plcRunningAllowed = false;
    // The same request gets no reply at all once running is not allowed.
    cnc.message(request);
    QVERIFY(cnc.steps.isEmpty());
}

void TstZelCNCMessages::smallMessages()
{
    MessageCore cnc;
    // Number 10 in the message is entry 1 here. Its scale of 10 turns 100 into 10, -50 into -5 and
    // the position 25 into 2.5.
    cnc.axes_plus[1].plus_pulses_per_unit = 10;
    cnc.message(bytes({'+', 10, 4, 5, 1}) + le32Bytes(100) + le32Bytes(-50) + le32Bytes(25) +
                bytes({20}));
    QCOMPARE(cnc.getFVariable(9840), 4.0);
    QCOMPARE(cnc.getFVariable(9841), 5.0);
    QCOMPARE(cnc.getFVariable(9842), 10.0);
    QCOMPARE(cnc.getFVariable(9843), -5.0);
    QCOMPARE(cnc.getFVariable(9844), 1.0);
    QCOMPARE(cnc.getFVariable(9846), 1.0);
    QCOMPARE(cnc.axes_plus[1].plus_position, 2.5);
    // Byte 17 other than 20 leaves the position.
    cnc.message(bytes({'+', 10, 4, 5, 0}) + le32Bytes(100) + le32Bytes(-50) + le32Bytes(99) +
                bytes({19}));
    QCOMPARE(cnc.axes_plus[1].plus_position, 2.5);
    QCOMPARE(cnc.getFVariable(9844), 0.0);
    cnc.message(bytes({'+', 11, 4, 5, 1}) + le32Bytes(100) + le32Bytes(-50) + le32Bytes(99) +
                bytes({20}));
    // Number 11 is out of range. Its block would start at 9850, ten above the one for number 10,
    // and must stay untouched.
    QCOMPARE(cnc.getFVariable(9850), 0.0);

    cnc.message(bytes({'-'}) + le32Bytes(123456));
    QCOMPARE(cnc.boardLinkCounter, quint32(123456));
    cnc.setVariable(20, 3.5);
    // Target first, then source: variable 20 is copied to variable 10.
    cnc.message(bytes({'1'}) + le16Bytes(10) + le16Bytes(20));
    QCOMPARE(cnc.getFVariable(10), 3.5);
    // The steps of the next six messages are checked together, which also fixes their order.
    // 0x8001 must come out as 32769, so it is unsigned, while the last field of 'S' is signed.
    cnc.message(bytes({'B', 5, 0, 0}) + le16Bytes(0x8001));
    cnc.message(bytes({'S'}) + le32Bytes(-1) + le32Bytes(2) + le16Bytes(-3));
    cnc.message(bytes({'<', 1, 2, 3}));
    cnc.message(bytes({'s', 1, 2}));
    cnc.message(bytes({'!'}));
    cnc.message(bytes({'R', 0xc8, 0x79}));
    QCOMPARE(cnc.steps,
             (QStringList{"addDeviceException 5 32769", "addScanData -1 2 -3",
                          "addTHCScopeData 3", "addScopeData 2", "boardNeedsConfiguration",
                          "romCrc 31176"}));
    // This scale is used for both heights: 150 / 100 = 1.5 and -250 / 100 = -2.5. The 4000 is
    // stored as it is.
    cnc.axes_plus[0].plus_pulses_per_unit = 100;
    KCalibrationHC *table = cnc.createCalibrationHC();
    // Starts from an empty table, so the one point found below is the one from the message.
    table->clear();
    cnc.message(bytes({'C', 3}) + le32Bytes(150) + le32Bytes(-250) + le32Bytes(4000));
    QCOMPARE(cnc.calibrationStatus, 3);
    const QVector<calibration_hc_data_t> points = table->points();
    QCOMPARE(points.size(), 1);
    QCOMPARE(points[0].z1, 1.5);
    QCOMPARE(points[0].z2, -2.5);
    QCOMPARE(points[0].hc, 4000);
    QVERIFY(table->changed());
}

void TstZelCNCMessages::unknownSubtype()
{
    MessageCore cnc;
    LogCapture log;
    cnc.message(bytes({'Q', 1, 2, 3}));
    // An unknown letter is logged by name and has no other effect checked here: no step and no
    // record sent.
    QVERIFY(log.contains("ZelCNC::messageData: unknown message: 'Q'"));
    QVERIFY(cnc.steps.isEmpty());
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCMessages::truncatedMessages_data()
{
    QTest::addColumn<QByteArray>("full");
    QTest::addColumn<int>("length");
    struct Row {
        const char *name;
        QByteArray bytes;
    };
    // Where a row is named after a count or mask, the message announces its own size, so a cut one
    // promises more data than it has. A new subtype needs a row here to be covered.
    const QList<Row> rows{
        {"'3' count", bytes({'3', 4, 1, 2, 3, 4})},
        {"'4' count", bytes({'4', 3, 7, 8, 9})},
        {"'7' mask", bytes({'7'}) + le16Bytes(18) + le16Bytes(0x0b) + le32Bytes(100) +
                         le32Bytes(200) + le32Bytes(300)},
        {"'9' count", bytes({'9', 3, 0, 0, 100, 1, 0, 101, 2, 0, 102})},
        {"'A' mask", bytes({'A'}) + le16Bytes(300) + bytes({0x07}) + le32Bytes(100) +
                         le32Bytes(200) + le32Bytes(300)},
        {"'K' mask", bytes({'K'}) + le32Bytes(0x03) + le32Bytes(100) + le16Bytes(3) +
                         le32Bytes(200) + le16Bytes(7)},
        {"'M' mask", bytes({'M', 0x07}) + le32Bytes(100) + le32Bytes(200) + le32Bytes(300)},
        {"'l' mask", bytes({'l', 1, 0x05}) + le32Bytes(1) + le32Bytes(100) + le32Bytes(2) +
                         le32Bytes(300)},
        {"'p' mask", bytes({'p', 1, 0x03}) + le32Bytes(100) + le32Bytes(200)},
        {"'v' mask", bytes({'v'}) + le32Bytes(5) + bytes({1, 0x03}) + le32Bytes(100) +
                         le32Bytes(200)},
        {"'i' text", QByteArray("iFeb 21 2023/08:05:09")},
        {"'Z'", bytes({'Z'}) + be32Bytes(1) + be32Bytes(2) + be32Bytes(3) + bytes({0}) +
                    be16Bytes(4) + be16Bytes(5) + be16Bytes(6)},
        {"'d'", bytes({'d', 7}) + le16Bytes(300) + be32Bytes(99)},
        {"'r'", bytes({'r'}) + le32Bytes(1) + le32Bytes(2) + le32Bytes(3) + le32Bytes(4) +
                    le32Bytes(5)},
        {"'k'", bytes({'k'}) + le32Bytes(1) + le32Bytes(2) + le32Bytes(3) + le32Bytes(4) +
                    le32Bytes(5) + le32Bytes(6)},
        {"'+'", bytes({'+', 9, 1, 2, 1}) + le32Bytes(1) + le32Bytes(2) + le32Bytes(3) +
                    bytes({20})},
        {"'G'", g10Message(100, 1, 80)},
        {"'C'", bytes({'C', 1}) + le32Bytes(1) + le32Bytes(2) + le32Bytes(3)},
        {"'8'", QByteArray(33, '\x11').replace(0, 1, "8")},
        {"'t'", bytes({'t'}) + le32Bytes(1) + le32Bytes(2)},
        {"'$'", bytes({'$', 0, 0}) + le32Bytes(1000)},
        {"'1'", bytes({'1'}) + le16Bytes(10) + le16Bytes(20)},
        {"'2'", bytes({'2', 0, 0, 3})},
        {"'>'", bytes({'>', 2})},
        {"'B'", bytes({'B', 1, 0, 0}) + le16Bytes(3)},
        {"'S'", bytes({'S'}) + le32Bytes(1) + le32Bytes(2) + le16Bytes(3)},
        {"'R'", bytes({'R', 1, 2})},
    };
    for (const Row &row : rows) {
        // Cuts each message at every length from the letter alone up to one byte short. The
        // complete message is left to the other tests.
        for (int length = 1; length < row.bytes.size(); ++length)
            QTest::addRow("%s, %d of %d bytes", row.name, length, int(row.bytes.size()))
                << row.bytes << length;
    }
}

// The bytes past a truncated message's end are set two ways: what the message changes must be
// the same both times.
void TstZelCNCMessages::truncatedMessages()
{
    QFETCH(QByteArray, full);
    QFETCH(int, length);
    State states[2];
    for (int run = 0; run < 2; ++run) {
        // A new core for each run, prepared identically, so that only the bytes past the end can
        // make the states differ.
        MessageCore cnc;
        setScales(cnc);
        cnc.axes_plus[0].plus_pulses_per_unit = 10;
        cnc.createCalibrationHC()->clear();
        cnc.setVariable(20, 2.5);
        cnc.setVariable(300, 4);
        cnc.setVariable(301, 5);
        cnc.setVariable(5400, 1);
        // Matches the device and register of the 'd' row, so that message finds a poller to write
        // to.
        FakePoller poller(7, 300);
        cnc.displayPollers << &poller;
        cnc.appendG10L80Data(8);
        // Past the end: the rest of the message the first time, other bytes the second.
        QByteArray buffer = full;
        // The XOR with a nonzero value changes each byte from length on. The buffer keeps its full
        // size, so a read past the given length stays inside it and gives a different value in
        // each run.
        if (run == 1) {
            for (int i = length; i < buffer.size(); ++i)
                buffer[i] = char(buffer[i] ^ 0x5a);
        }
        MessageCollector messages;
        // Called directly, because the length handed over must be shorter than the buffer.
        cnc.messageData(reinterpret_cast<const unsigned char *>(buffer.constData()), length);
        states[run] = stateOf(cnc, messages.texts());
        cnc.displayPollers.clear();
    }
    // The test does not say whether a cut message is dropped or partly applied, only that the
    // result can't depend on bytes past its end.
    QVERIFY(states[0] == states[1]);
}

ZEL_TEST(TstZelCNCMessages)
#include "tst_zelcnc_messages.moc"
