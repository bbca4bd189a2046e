// The laser marker link on the recording core: the marking state, the marker's errors, the
// messages the controller selects and the marking speed a parse starts from.
#include <support/devicerig.h>

#include <nc/rim_laser_message_t.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

using MarkerMailbox = QList<QVector<quint16>>;

class TstZelCNCMarker : public QObject
{
    Q_OBJECT

private slots:
    void startedThenReady();
    void errorStopsTheJob();
    void wrongMessageId_data();
    void wrongMessageId();
    void markingSpeed();
    void testPrints_data();
    void testPrints();
};

// Start and ready each send two messages, and their order is checked too: 517 goes first with 1000
// or 0, then 40 for the start or 41 for the end, both with 14.
void TstZelCNCMarker::startedThenReady()
{
    RecordingCore cnc;
    cnc.clear();
    cnc.laserMarkingStarted();
    QCOMPARE(cnc.mailbox(), (MarkerMailbox{{517, 1000, 0}, {40, 14, 0}}));
    cnc.clear();
    cnc.laserMarkingReady();
    QCOMPARE(cnc.mailbox(), (MarkerMailbox{{517, 0, 0}, {41, 14, 0}}));
}

// The marker's error number does not reach the text: the operator gets one fixed message of level
// 1, and the job stops with reason 44.
void TstZelCNCMarker::errorStopsTheJob()
{
    RecordingCore cnc;
    MessageCollector messages;
    cnc.laserMarkingError(3);
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).text, QStringLiteral("Laser Marker Error"));
    QCOMPARE(messages.messages().at(0).level, 1);
    QCOMPARE(cnc.lastStopReason(), 44);
}

// The test puts two messages in the list, so the offsets -2, -1 and 0 give the ids 0, 1 and 2, and
// 2 is the first one outside. With status 1 the same id is not reported.
void TstZelCNCMarker::wrongMessageId_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("offset"); // the id less the count of messages
    QTest::addColumn<bool>("wrong");
    QTest::newRow("first message") << 0 << -2 << false;
    QTest::newRow("last message") << 0 << -1 << false;
    QTest::newRow("one past the last") << 0 << 0 << true;
    QTest::newRow("status 1, past the last") << 1 << 0 << false;
}

// RimLaserMessages is shared by the whole process, so its contents are kept and put back at the
// end.
void TstZelCNCMarker::wrongMessageId()
{
    QFETCH(int, status);
    QFETCH(int, offset);
    QFETCH(bool, wrong);
    const QList<rim_laser_message_t> saved = RimLaserMessages;
    RimLaserMessages = {rim_laser_message_t{}, rim_laser_message_t{}};
    RecordingCore cnc;
    LogCapture log;
    cnc.sendRimMessage(status, RimLaserMessages.size() + offset);
    QCOMPARE(log.contains("ZelCNC::sendRimMessage(int addr)"), true);
    QCOMPARE(log.contains("Wrong Message ID:"), wrong);
    RimLaserMessages.clear();
    // With an empty list and a negative id the lower bound is tested. The log still holds the
    // first call's lines, so the row that was already wrong now counts 2.
    cnc.sendRimMessage(0, -1);
    QCOMPARE(log.count("Wrong Message ID:"), wrong ? 2 : 1);
    RimLaserMessages = saved;
}

void TstZelCNCMarker::markingSpeed()
{
    RecordingCore cnc;
    // Speeds in units per minute; the axis-0 default feed 600 is 10 units per second.
    cnc.setVariable(7003, 0);
    cnc.setVariable(7031, 600);
    cnc.setVariable(7060, 0);
    QCOMPARE(cnc.markingSpeed(), 10.0);
    // A marking speed other than 0 in 7060 takes the place of the default feed: 1200 per minute is
    // 20 per second.
    cnc.setVariable(7060, 1200);
    QCOMPARE(cnc.markingSpeed(), 20.0);
}

// The second test's line differs from the first by its name and by the quoted text before the
// outline value.
void TstZelCNCMarker::testPrints_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<QString>("line");
    // Speed, power, frequency, font size, the fonts, direction, fill, (text), outline.
    QTest::newRow("test 1") << 1
                            << "ZelCNC::rimLaserTest1Print() 1200 80 30 24 \"sans.ttf\" "
                               "\"serif.ttf\" \"mono.ttf\" 1 1 0";
    QTest::newRow("test 2") << 2
                            << "ZelCNC::rimLaserTest2Print() 1200 80 30 24 \"sans.ttf\" "
                               "\"serif.ttf\" \"mono.ttf\" 1 1 \"ABC 123\" 0";
}

// A test print only writes its settings to the log as one line and sends nothing to the
// controller. Scan and repeat are set as well but do not appear in the line.
void TstZelCNCMarker::testPrints()
{
    QFETCH(int, test);
    QFETCH(QString, line);
    RecordingCore cnc;
    cnc.clear();
    rim_laser_control_t &rim = cnc.rim_laser_control;
    rim.speed = 1200;
    rim.power = 80;
    rim.frequency = 30;
    rim.scan = 0.05;
    rim.repeat = 2;
    rim.font11 = QStringLiteral("sans.ttf");
    rim.font12 = QStringLiteral("serif.ttf");
    rim.font13 = QStringLiteral("mono.ttf");
    rim.font_size = 24;
    rim.direction = 1;
    rim.fill = 1;
    rim.outline = 0;
    rim.test_text = QStringLiteral("ABC 123");
    LogCapture log;
    if (test == 1)
        cnc.rimLaserTest1Print();
    else
        cnc.rimLaserTest2Print();
    QCOMPARE(log.lines().filter(QStringLiteral("rimLaserTest")), QStringList{line});
    QCOMPARE(log.count(QStringLiteral("fonts")), 0);
    QCOMPARE(cnc.mailbox(), MarkerMailbox());
}

ZEL_TEST(TstZelCNCMarker)
#include "tst_zelcnc_marker.moc"
