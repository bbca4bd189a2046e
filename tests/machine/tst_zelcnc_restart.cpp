// The board's restart and its requests for a push, the forced-homing dialog, the home position
// and the popups; the five-axis head's RTCP records.
#include <support/packetrig.h>
#include "pushrig.h"

#include <machine/zelglobals.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

void handMessage(ZelCNC &cnc, const QByteArray &message)
{
    hand(cnc, frame('M', message));
}

// Waits until the event loop has run past `ms`: single shots due before it have fired.
void runEventsFor(int ms)
{
    bool passed = false;
    QTimer::singleShot(ms, [&passed] { passed = true; });
    QTRY_VERIFY(passed);
}

// A status packet with no axes: the board's state, a tick of its own so that it is not a
// repeat of the packet before.
QByteArray boardState(int state, int tick)
{
    return frame('6', QByteArray(2, 0) + le32(0) + le32(0) + char(state) + char(tick) + char(0));
}

KXmlItem *addForcedHomingItem(ZelCNC &cnc, const QString &value)
{
    KXmlItem *item = cnc.addItem(QStringLiteral("forced-homing-dialog"), 0.0);
    item->setAttribute(QStringLiteral("value"), value);
    item->setAttribute(QStringLiteral("emergency"), QStringLiteral("yes"));
    item->setAttribute(QStringLiteral("hotkey-run"), QStringLiteral("F5"));
    return item;
}

} // namespace

class TstZelCNCRestart : public QObject
{
    Q_OBJECT

private slots:
    void restart();
    void secondRestartKeepsThePendingPush();
    void waitingBoardRestartsOnce();
    void restartResetsTheToolWhenAsked();
    void boardAsksForItsConfiguration();
    void forcedHomingOnce();
    void forcedHomingDisabledOrMissing_data();
    void forcedHomingDisabledOrMissing();
    void forcedHomingWithAModalPopup();
    void machineHome();
    void hidePopupMessage();
    void rtcpFactors();
    void rtcpFactorOfASmallStep();
    void rtcpStepsBelowTheRange();
    void rtcpShoulder();
    void rtcpSwitch();
};

void TstZelCNCRestart::restart()
{
    MessageCollector messages;
    PushCore cnc;
    cnc.setNotConfigured(false);
    cnc.toolNumberSent = true;
    cnc.recoveryCount = 3;
    cnc.workOffsetsReceived = true;
    cnc.adcSampleCounters.fill(7);
    cnc.setVariable(7390, 1);
    for (int n = 7391; n <= 7399; ++n)
        cnc.setVariable(n, 0);
    cnc.setVariable(5400, 4);
    cnc.handlerRestart();
    QCOMPARE(messages.texts(), QStringList{"CNC control board was restarted!"});
    QCOMPARE(messages.messages().first().level, 1);
    QCOMPARE(cnc.getFVariable(7390), 0.0);
    for (int n = 7391; n <= 7399; ++n)
        QCOMPARE(cnc.getFVariable(n), 1.0);
    QCOMPARE(cnc.getFVariable(5400), 4.0);
    QVERIFY(cnc.notConfigured());
    QVERIFY(!cnc.toolNumberSent);
    QCOMPARE(cnc.recoveryCount, 0);
    QVERIFY(!cnc.workOffsetsReceived);
    for (int count : cnc.adcSampleCounters)
        QCOMPARE(count, 0);
    for (const iomapping_entry &entry : cnc.iomapping)
        QCOMPARE(quint32(entry.io_value), 0xA55AA55Au);
    QVERIFY(cnc.configureTimer()->isActive());
    QCOMPARE(cnc.configureTimer()->interval(), 1000);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCRestart::secondRestartKeepsThePendingPush()
{
    MessageCollector messages;
    PushCore cnc;
    cnc.handlerRestart();
    // The pending push, made recognisable by its interval.
    cnc.configureTimer()->start(60000);
    cnc.setVariable(7391, 0);
    cnc.toolNumberSent = true;
    cnc.handlerRestart();
    QCOMPARE(messages.texts().size(), 2);
    QCOMPARE(cnc.getFVariable(7391), 1.0);
    QVERIFY(!cnc.toolNumberSent);
    QCOMPARE(cnc.configureTimer()->interval(), 60000);
}

// A restarted board waits without axes in every packet until it is set up. The restart is
// handled as it enters that state: one message and one push, which the packets after it do
// not start over.
void TstZelCNCRestart::waitingBoardRestartsOnce()
{
    PushProfile profile(6, wholeBlockImage());
    MessageCollector messages;
    PushCore cnc;
    setUpPush(cnc, 17.005, 0);
    cnc.setNotConfigured(false);
    hand(cnc, boardState(3, 1));
    QCOMPARE(messages.texts(), QStringList{"CNC control board was restarted!"});
    QVERIFY(cnc.configureTimer()->isActive());

    // The push the restart asked for runs; the board still waits.
    cnc.configureTimer()->stop();
    cnc.configure();
    cnc.doConfigureStage();
    cnc.doConfigureStage();
    const int stage = cnc.configureStage();
    QVERIFY(stage > 0);
    for (int tick = 2; tick < 6; ++tick)
        hand(cnc, boardState(3, tick));
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(!cnc.configureTimer()->isActive());
    QCOMPARE(cnc.configureStage(), stage);
    cnc.doConfigureStage();
    QCOMPARE(cnc.configureStage(), stage + 1);

    // Ready, then waiting again: a new restart.
    hand(cnc, boardState(2, 6));
    QCOMPARE(messages.texts().size(), 1);
    hand(cnc, boardState(3, 7));
    QCOMPARE(messages.texts().size(), 2);
    QVERIFY(cnc.configureTimer()->isActive());
}

void TstZelCNCRestart::restartResetsTheToolWhenAsked()
{
    MessageCollector messages;
    PushCore cnc;
    cnc.xml_cfg.reset_tool_nr_when_power_on = 1;
    cnc.setVariable(5400, 4);
    cnc.handlerRestart();
    QCOMPARE(cnc.getFVariable(5400), 0.0);
}

void TstZelCNCRestart::boardAsksForItsConfiguration()
{
    PushCore cnc;
    cnc.setVariable(7390, 1);
    cnc.configureTimer()->start(60000);
    handMessage(cnc, QByteArray("!"));
    QCOMPARE(cnc.getFVariable(7390), 1.0);
    QCOMPARE(cnc.configureTimer()->interval(), 60000);
    cnc.configureTimer()->stop();
    handMessage(cnc, QByteArray("!"));
    QCOMPARE(cnc.getFVariable(7390), 0.0);
    QVERIFY(cnc.configureTimer()->isActive());
    QCOMPARE(cnc.configureTimer()->interval(), 1000);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCRestart::forcedHomingOnce()
{
    DialogsRecorder dialogs;
    PushCore cnc;
    addForcedHomingItem(cnc, QStringLiteral("yes"));
    QVERIFY(cnc.forcedHomingPending());
    cnc.checkForcedHoming(false);
    QVERIFY(!cnc.forcedHomingPending());
    QVERIFY(cnc.xml_cfg.forced_homing_emergency);
    QCOMPARE(cnc.xml_cfg.forced_homing_hotkey, QStringLiteral("F5"));
    QTRY_COMPARE(dialogs.calls, QStringList{"forcedHoming forced-homing-dialog"});
    cnc.checkForcedHoming(false);
    runEventsFor(150);
    QCOMPARE(dialogs.count("forcedHoming"), 1);
    // An alarm forces it again.
    cnc.checkForcedHoming(true);
    QTRY_COMPARE(dialogs.count("forcedHoming"), 2);
}

void TstZelCNCRestart::forcedHomingDisabledOrMissing_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("no item") << QString();
    QTest::newRow("not yes") << QStringLiteral("no");
    QTest::newRow("case matters") << QStringLiteral("Yes");
}

void TstZelCNCRestart::forcedHomingDisabledOrMissing()
{
    QFETCH(QString, value);
    DialogsRecorder dialogs;
    PushCore cnc;
    if (!value.isNull())
        addForcedHomingItem(cnc, value);
    cnc.checkForcedHoming(false);
    QVERIFY(!cnc.forcedHomingPending());
    runEventsFor(150);
    QVERIFY(dialogs.calls.isEmpty());
    QVERIFY(!cnc.xml_cfg.forced_homing_emergency);
}

void TstZelCNCRestart::forcedHomingWithAModalPopup()
{
    DialogsRecorder dialogs;
    PushCore cnc;
    addForcedHomingItem(cnc, QStringLiteral("yes"));
    // Never dereferenced: only the stack's emptiness counts.
    int popup = 0;
    cnc.modalPopups << reinterpret_cast<KWidget *>(&popup);
    cnc.checkForcedHoming(true);
    QVERIFY(!cnc.forcedHomingPending());
    runEventsFor(150);
    QVERIFY(dialogs.calls.isEmpty());
    // A popup opened between the check and the dialog keeps the dialog away too.
    cnc.modalPopups.clear();
    cnc.checkForcedHoming(true);
    cnc.modalPopups << reinterpret_cast<KWidget *>(&popup);
    runEventsFor(150);
    QVERIFY(dialogs.calls.isEmpty());
    cnc.modalPopups.clear();
}

void TstZelCNCRestart::machineHome()
{
    PushCore cnc;
    for (int i = 0; i < 9; ++i)
        cnc.setVariable(5451 + i, 10 + i);
    const ZelXPoint home = cnc.machineHome();
    QCOMPARE(home.x, 10.0);
    QCOMPARE(home.y, 11.0);
    QCOMPARE(home.z, 12.0);
    QCOMPARE(home.a, 13.0);
    QCOMPARE(home.b, 14.0);
    QCOMPARE(home.c, 15.0);
    QCOMPARE(home.u, 0.0);
    QCOMPARE(home.v, 0.0);
    QCOMPARE(home.w, 0.0);
}

void TstZelCNCRestart::hidePopupMessage()
{
    DialogsRecorder dialogs;
    PushCore cnc;
    int widget = 0;
    PopupMBox[3] = reinterpret_cast<QWidget *>(&widget);
    cnc.hidePopupMessage(64);
    cnc.hidePopupMessage(-1);
    cnc.hidePopupMessage(4);
    QVERIFY(dialogs.calls.isEmpty());
    cnc.hidePopupMessage(3);
    QCOMPARE(dialogs.calls, QStringList{"hidePopup 3"});
    QCOMPARE(PopupMBox[3], nullptr);
}

// The bound board variables of the shoulder geometry, by mailbox code.
static QMap<int, int> boundCodes(const ZelCNC &cnc)
{
    QMap<int, int> out;
    for (const cnc_var_t &v : cnc.cncVariables) {
        if (v.slave == 2 && (v.number & 0xFFFF0000) == 0xD40000)
            out[v.number & 0xFFFF] = v.value;
    }
    return out;
}

void TstZelCNCRestart::rtcpFactors()
{
    PushCore cnc;
    cnc.axisPulsesPerUnit[0] = 1000;
    cnc.axisPulsesPerUnit[3] = 1000;
    cnc.axisPulsesPerUnit[4] = 1000;
    cnc.axisPulsesPerUnit[5] = 1000;
    cnc.rtcp_shoulder_length = 120.5;
    cnc.rtcp_sign_mask = 5;
    cnc.rtcp_debug = 1;
    cnc.configureShoulder5x();
    const QMap<int, int> codes = boundCodes(cnc);
    // a = 2^25 / 1000 / pi = 10680.7: k = 14, b = 8, a x 256 = 2734261.
    QCOMPARE(codes.value(0), 120500);
    QCOMPARE(codes.value(4), 2734261);
    QCOMPARE(codes.value(8), 8);
    // New bound variables wait for the next push; the mask and the switch go at once.
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{{11, 5, 0}, {36, 1, 0}}));
    // Once known, a changed value goes at once.
    cnc.clear();
    cnc.rtcp_shoulder_length = 100;
    cnc.configureShoulder5x();
    QCOMPARE(cnc.mailbox(),
             (QList<QVector<quint16>>{
                 {0, quint16(100000 & 0xFFFF), quint16(100000 >> 16)}, {11, 5, 0}, {36, 1, 0}}));
}

void TstZelCNCRestart::rtcpFactorOfASmallStep()
{
    PushCore cnc;
    cnc.axisPulsesPerUnit[3] = 1000;
    cnc.axisPulsesPerUnit[4] = 33554432; // 2^25
    cnc.axisPulsesPerUnit[5] = 1000;
    cnc.configureShoulder5x();
    const QMap<int, int> codes = boundCodes(cnc);
    // a = 1 / pi: b = 22, a x 2^22 = 1335088.
    QCOMPARE(codes.value(5), 1335088);
    QCOMPARE(codes.value(9), 22);
}

// Below 8 / pi steps per unit no shift keeps the factor: that axis sends nothing.
void TstZelCNCRestart::rtcpStepsBelowTheRange()
{
    PushCore cnc;
    cnc.axisPulsesPerUnit[3] = 2;
    cnc.axisPulsesPerUnit[4] = 0;
    cnc.axisPulsesPerUnit[5] = 3;
    cnc.configureShoulder5x();
    const QMap<int, int> codes = boundCodes(cnc);
    QVERIFY(!codes.contains(4) && !codes.contains(8));
    QVERIFY(!codes.contains(5) && !codes.contains(9));
    // 3 steps per unit: a = 2^25 / 3 / pi = 3560235.8, below 2^22: k = 22, shift 0.
    QVERIFY(codes.contains(10));
    QCOMPARE(codes.value(10), 0);
    QCOMPARE(codes.value(6), 3560236);
}

void TstZelCNCRestart::rtcpShoulder()
{
    PushCore cnc;
    cnc.axisPulsesPerUnit[0] = 100;
    cnc.setNotConfigured(false);
    cnc.setVariable(7215, 50);
    cnc.assignRTCPShoulder(50.0005);
    QVERIFY(!cnc.getItem(QStringLiteral("cnc-rtcp-shoulder-length")));
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(cnc.cncVariables.isEmpty());
    cnc.assignRTCPShoulder(60);
    QCOMPARE(cnc.rtcp_shoulder_length.load(), 60.0);
    QVERIFY(cnc.getItem(QStringLiteral("cnc-rtcp-shoulder-length")));
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-rtcp-shoulder-length"))->Value, 60.0);
    QCOMPARE(boundCodes(cnc).value(0), 6000);
    QCOMPARE(cnc.rtcpShoulderLength(), 60.0);
    // Not configured: only the length and its item change.
    PushCore idle;
    idle.assignRTCPShoulder(70);
    QCOMPARE(idle.rtcp_shoulder_length.load(), 70.0);
    QVERIFY(idle.records().isEmpty());
    QVERIFY(idle.cncVariables.isEmpty());
}

void TstZelCNCRestart::rtcpSwitch()
{
    PushCore cnc;
    cnc.rtcp_kinematics = 3;
    cnc.rtcpOn();
    QVERIFY(cnc.records().isEmpty());
    cnc.rtcp_enabled = 1;
    cnc.rtcpOn();
    cnc.rtcpOff();
    cnc.rtcp_enabled = 0;
    cnc.rtcpOff();
    const QList<VariableWrite> w = cnc.writes();
    QCOMPARE(w.size(), 3);
    for (const VariableWrite &write : w) {
        QCOMPARE(write.slave, 2);
        QCOMPARE(write.first, 128);
        QCOMPARE(write.mask, 3u);
    }
    QCOMPARE(w[0].values, QVector<quint16>({3, 0}));
    QCOMPARE(w[1].values, QVector<quint16>({0, 0}));
    QCOMPARE(w[2].values, QVector<quint16>({0, 0}));
}

ZEL_TEST(TstZelCNCRestart)
#include "tst_zelcnc_restart.moc"
