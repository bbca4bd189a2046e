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
};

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
    cnc.setVariable(7060, 1200);
    QCOMPARE(cnc.markingSpeed(), 20.0);
}

ZEL_TEST(TstZelCNCMarker)
#include "tst_zelcnc_marker.moc"
