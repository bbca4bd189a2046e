// Procedures of the board's PLC started by name: device commands 114 and 116, the text
// parameters, the four toggles, the operator confirmation and the external units.
#include "plcrig.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedscreens.h"
#include "unitsrig.h"

#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <functional>

namespace {

// Answers for the operator: a question is noted with its callback and nothing is shown, so a test
// decides when, and whether, accept() runs it.
class ConfirmDialogs : public QuietDialogs
{
public:
    bool messageBoxOpen() const override { return boxOpen; }
    void askConfirmation(const QString &text, int, int, int,
                         std::function<void()> accepted) override
    {
        asked << text;
        pending = accepted;
    }
    void accept()
    {
        // Calling an empty std::function throws, so accept() does nothing when no question was
        // asked. The callback is kept afterwards, so a test can accept the same question twice.
        if (pending)
            pending();
    }
    QStringList asked;
    std::function<void()> pending;
    bool boxOpen = false;
};

using ConfirmScreens = ScopedScreens<ConfirmDialogs, QuietViews>;

// The 22 bytes of a start: parameter, procedure code, name.
QByteArray start(qint32 parameter, quint16 code, const QByteArray &name)
{
    // The low byte goes first. The shift is done on the unsigned value, so a negative parameter
    // keeps its two's complement bytes: -2 becomes FE FF FF FF. With 4 bytes of parameter, 2 of
    // code and 16 of name the size is 22.
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char(quint32(parameter) >> (8 * i)));
    out.append(char(code & 0xFF));
    out.append(char(code >> 8));
    return out + nameField(name);
}

QByteArray counter(quint32 n)
{
    // The counter stands in front of a queued start, low byte first like the parameter.
    return bytesOf({int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF), int(n >> 24)});
}

} // namespace

// The tests call directPLC through ZelCNC:: to run the core's own version, whether or not PlcCore
// overrides it, and then compare the bytes of the commands that were queued.
class TstZelCNCDirectPlc : public QObject
{
    Q_OBJECT

private slots:
    void immediateStartAndFunctionTimer();
    void queuedStartsCount();
    void endOfProgramHasItsCode();
    void laserModeGoesFirst();
    void longNameKeepsSixteenBytes();
    void nothingWhileNotConfigured();
    void textParameters_data();
    void textParameters();
    void spindleOutputOnALathe();
    void coolantToggles();
    void counterClockwiseStopsAClockwiseSpindle();
    void togglesChangeStatesWhileNotConfigured();
    void confirmedStart();
    void confirmationWithoutTwoParts_data();
    void confirmationWithoutTwoParts();
    void confirmationWhileABoxIsOpen();
    void unitsByMask();
    void unitsByText();
    void wrongUnitTexts_data();
    void wrongUnitTexts();
};

void TstZelCNCDirectPlc::immediateStartAndFunctionTimer()
{
    PlcCore cnc;
    QTimer *timer = cnc.registry().plcPushTimer();
    // Stopped first, so that the check for an active timer below proves that directPLC started it.
    timer->stop();
    cnc.ZelCNC::directPLC("M03", 1200, true);
    const QList<DeviceCommand> commands = cnc.deviceCommands();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].device, 2);
    QCOMPARE(commands[0].subAddress, 0);
    QCOMPARE(commands[0].command, 114);
    // 1200 is 0x04B0, hence B0 04 at the front. Then comes the procedure code, 0 for M03, and the
    // name filled up with zeros to 16 bytes.
    QCOMPARE(commands[0].payload, bytesOf({0xB0, 0x04, 0, 0, 0, 0, 'M', '0', '3', 0, 0, 0, 0, 0,
                                           0, 0, 0, 0, 0, 0, 0, 0}));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 50);
    // Neither laser cutting nor profile type 4 is set, so no laser mode is sent ahead of the
    // start.
    QVERIFY(cnc.laserModes.isEmpty());
}

void TstZelCNCDirectPlc::queuedStartsCount()
{
    PlcCore cnc;
    // The counter is read from the core, so the expected bytes don't depend on the number it
    // begins with.
    const quint32 n = cnc.plcQueuedCounter;
    cnc.ZelCNC::directPLC("M07", -2, false);
    cnc.ZelCNC::directPLC("M08", 5, false);
    // Each queued start takes the counter's present value and then raises it by one. The 4 extra
    // bytes make the payload 26 long.
    QCOMPARE(cnc.payloads(116), (QList<QByteArray>{counter(n) + start(-2, 0, "M07"),
                                                   counter(n + 1) + start(5, 0, "M08")}));
    QCOMPARE(cnc.payloads(116).first().size(), 26);
    // The counter wraps at 2^32.
    cnc.clear();
    // Set to the largest 32-bit number, so that the first start carries it and the second carries
    // 0.
    cnc.plcQueuedCounter = 0xFFFFFFFFu;
    cnc.ZelCNC::directPLC("A", 1, false);
    cnc.ZelCNC::directPLC("B", 1, false);
    QCOMPARE(cnc.payloads(116), (QList<QByteArray>{counter(0xFFFFFFFFu) + start(1, 0, "A"),
                                                   counter(0) + start(1, 0, "B")}));
}

void TstZelCNCDirectPlc::endOfProgramHasItsCode()
{
    PlcCore cnc;
    // Switched on to show that M02 is an exception: even with laser cutting it sends no laser
    // mode, and it doesn't start the push timer either.
    cnc.laser_cutting = true;
    QTimer *timer = cnc.registry().plcPushTimer();
    timer->stop();
    cnc.ZelCNC::directPLC("M02", 7, true);
    // M02 is the one name here that gets a procedure code of its own: 2002 = 0x07D2, sent as D2
    // 07.
    QCOMPARE(cnc.payloads(114), QList<QByteArray>{start(7, 2002, "M02")});
    QCOMPARE(cnc.payloads(114).first().mid(4, 2), bytesOf({0xD2, 0x07}));
    QVERIFY(!timer->isActive());
    QVERIFY(cnc.laserModes.isEmpty());
    // Queued, with the counter.
    cnc.clear();
    const quint32 n = cnc.plcQueuedCounter;
    cnc.ZelCNC::directPLC("M02", 7, false);
    QCOMPARE(cnc.payloads(116), QList<QByteArray>{counter(n) + start(7, 2002, "M02")});
    // The name is compared as it is written.
    cnc.clear();
    // The lower-case name is no match, so it goes out as an ordinary start with code 0.
    cnc.ZelCNC::directPLC("m02", 7, true);
    QCOMPARE(cnc.payloads(114), QList<QByteArray>{start(7, 0, "m02")});
}

void TstZelCNCDirectPlc::laserModeGoesFirst()
{
    {
        // Either condition alone is enough, laser cutting here and profile type 4 in the next
        // block. Separate cores keep one from covering for the other, and the two blocks also
        // cover the immediate and the queued start.
        PlcCore cnc;
        cnc.laser_cutting = true;
        cnc.ZelCNC::directPLC("M03", 1, true);
        QCOMPARE(cnc.laserModes, QStringList{"sendLaserMode 0 after 0"});
        QCOMPARE(cnc.payloads(114).size(), 1);
    }
    {
        PlcCore cnc;
        cnc.xml_cfg.profile_type = 4;
        cnc.ZelCNC::directPLC("M03", 1, false);
        QCOMPARE(cnc.laserModes, QStringList{"sendLaserMode 0 after 0"});
        QCOMPARE(cnc.payloads(116).size(), 1);
    }
}

void TstZelCNCDirectPlc::longNameKeepsSixteenBytes()
{
    PlcCore cnc;
    cnc.ZelCNC::directPLC("ABCDEFGHIJKLMNOPQRST", 1, true);
    const QByteArray payload = cnc.payloads(114).value(0);
    // The twenty letters are cut to 16 and the size stays 22, so a name that fills its field has
    // no zero after it.
    QCOMPARE(payload.size(), 22);
    QCOMPARE(payload.mid(6), QByteArray("ABCDEFGHIJKLMNOP"));
}

void TstZelCNCDirectPlc::nothingWhileNotConfigured()
{
    PlcCore cnc;
    cnc.setNotConfigured(true);
    // Laser cutting is on so that the check also catches a laser mode sent before the configured
    // state is looked at.
    cnc.laser_cutting = true;
    QTimer *timer = cnc.registry().plcPushTimer();
    timer->stop();
    cnc.ZelCNC::directPLC("M03", 1, true);
    cnc.ZelCNC::directPLC("M03", 1, false);
    cnc.ZelCNC::directPLC("M02", 1, true);
    cnc.ZelCNC::directPLC("M03", QString("5"), true);
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(cnc.laserModes.isEmpty());
    QVERIFY(!timer->isActive());
    // The raw form checks nothing.
    cnc.directPLC2("P", 9, 4, true);
    QCOMPARE(cnc.payloads(114), QList<QByteArray>{start(4, 9, "P")});
}

void TstZelCNCDirectPlc::textParameters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<bool>("error");
    // The prefix chooses the base as in C, so the leading zero of 010 makes it octal 8. A # reads
    // a variable; 100 is not set here and gives 0 without an error.
    QTest::newRow("hexadecimal") << "0x10" << 16 << false;
    QTest::newRow("octal") << "010" << 8 << false;
    QTest::newRow("decimal") << "-25" << -25 << false;
    QTest::newRow("other variable") << "#100" << 0 << false;
    QTest::newRow("no number") << "abc" << 0 << true;
    QTest::newRow("no variable number") << "#x" << 0 << true;
}

void TstZelCNCDirectPlc::textParameters()
{
    QFETCH(QString, text);
    QFETCH(int, parameter);
    QFETCH(bool, error);
    PlcCore cnc;
    LogCapture log;
    cnc.ZelCNC::directPLC("P1", text, true);
    // A text that can't be converted doesn't hold the start back: it is logged, and the procedure
    // still starts with parameter 0.
    QCOMPARE(cnc.payloads(114), QList<QByteArray>{start(parameter, 0, "P1")});
    // Exactly one conversion error must be in the log, and the log must quote the text that
    // failed.
    const bool logged = log.lines().filter("directPLC:: toInt conversion Error:").size() == 1 &&
                        log.lines().filter(text).size() >= 1;
    QCOMPARE(logged, error);
}

void TstZelCNCDirectPlc::spindleOutputOnALathe()
{
    // The analogue spindle: 4096 rpm full scale, ratio 1, no offset; the gear ratio 2.
    PlcCore cnc;
    cnc.spindle_max_speed = 4096;
    cnc.spindle_speed_factor = 2.0;
    cnc.spindle_default_speed[0] = 1000;
    // 7073 is the spindle override in percent, so the 1000 rpm set above count as 500. A value of
    // 2 in 5715 means that the gear is engaged.
    cnc.setVariable(7073, 50);
    cnc.setVariable(5715, 2);
    // On a lathe with the gear engaged: 1000 x 50 % x 2 x 4095 / 4096 = 999.76, sent 1000.
    cnc.xml_cfg.profile_type = 1;
    cnc.ZelCNC::directPLC("M03", QString("#5524"), true);
    // On a mill the gear is not passed: 500 x 4095 / 4096 = 499.88, sent 500.
    cnc.xml_cfg.profile_type = 0;
    cnc.ZelCNC::directPLC("M03", QString("##5524"), true);
    // The lathe without the gear engaged.
    cnc.xml_cfg.profile_type = 1;
    cnc.setVariable(5715, 0);
    cnc.ZelCNC::directPLC("M03", QString("#5524"), true);
    // The third start shows that the lathe alone doesn't bring in the ratio: with 5715 at 0 the
    // result is 500 x 4095 / 4096 again, as on the mill.
    QCOMPARE(cnc.payloads(114), (QList<QByteArray>{start(1000, 0, "M03"), start(500, 0, "M03"),
                                                   start(500, 0, "M03")}));
}

void TstZelCNCDirectPlc::coolantToggles()
{
    PlcCore cnc;
    // Mist on starts M07 and flood on starts M08, but switching either of them off starts M09. So
    // the third press ends both at the board, while floodOn stays true.
    cnc.toggleButtonMist();
    cnc.toggleButtonFlood();
    cnc.toggleButtonMist();
    QVERIFY(cnc.floodOn);
    QVERIFY(!cnc.mistOn);
    // The board turned all coolant off, the flood's state is still on.
    cnc.toggleButtonFlood();
    QVERIFY(!cnc.floodOn);
    QCOMPARE(cnc.payloads(114), (QList<QByteArray>{start(0, 0, "M07"), start(0, 0, "M08"),
                                                   start(0, 0, "M09"), start(0, 0, "M09")}));
    // The buttons use the immediate start, so nothing goes through the queue.
    QVERIFY(cnc.payloads(116).isEmpty());
}

void TstZelCNCDirectPlc::counterClockwiseStopsAClockwiseSpindle()
{
    // The spindle's drive value: 1024 rpm at 100 % of a 4096 rpm scale is 1023.75, sent 1024.
    PlcCore cnc;
    cnc.spindle_max_speed = 4096;
    cnc.spindle_default_speed[0] = 1024;
    cnc.setVariable(7073, 100);
    // The states are 0 for stopped, 1 for clockwise and 2 for counter-clockwise.
    cnc.toggleButtonSpindle();
    QCOMPARE(cnc.spindleToggleState, 1);
    // With the spindle running clockwise the first press just stops it with M05, and a second
    // press is needed for M04. The direction is thus not reversed in one step. M05 carries the
    // drive value as well.
    cnc.toggleButtonCCWSpindle();
    QCOMPARE(cnc.spindleToggleState, 0);
    cnc.toggleButtonCCWSpindle();
    QCOMPARE(cnc.spindleToggleState, 2);
    QCOMPARE(cnc.payloads(114), (QList<QByteArray>{start(1024, 0, "M03"), start(1024, 0, "M05"),
                                                   start(1024, 0, "M04")}));
}

void TstZelCNCDirectPlc::togglesChangeStatesWhileNotConfigured()
{
    PlcCore cnc;
    cnc.setNotConfigured(true);
    // The toggles flip their state before the start is attempted and don't take it back when
    // directPLC sends nothing. The states record what the operator pressed, not what the board has
    // done.
    cnc.toggleButtonMist();
    cnc.toggleButtonFlood();
    cnc.toggleButtonCCWSpindle();
    QVERIFY(cnc.mistOn);
    QVERIFY(cnc.floodOn);
    QCOMPARE(cnc.spindleToggleState, 2);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCDirectPlc::confirmedStart()
{
    // Declared before the core, so it is destroyed after it and the dialogs stay in place for the
    // core's whole life.
    ConfirmScreens screens;
    PlcCore cnc;
    // Each entry is a name and a parameter, split at the slash. Of the two entries the
    // confirmation runs the first; M08 is not started.
    QStringList list{"M07/3", "M08/4"};
    cnc.confirmDirectPLC(QString("Run?"), list);
    QCOMPARE(screens.dialogs.asked, QStringList{"Run?"});
    // Asking alone must send nothing; the start waits for the operator's answer.
    QVERIFY(cnc.records().isEmpty());
    screens.dialogs.accept();
    QCOMPARE(cnc.payloads(114), QList<QByteArray>{start(3, 0, "M07")});
    // The list stays: the slot runs the entry again.
    cnc.directPLCConfirmed();
    QCOMPARE(cnc.payloads(114).size(), 2);
    // The item's confirmation text.
    KXmlItem item;
    cnc.confirmDirectPLC(&item, list);
    QCOMPARE(screens.dialogs.asked, (QStringList{"Run?", QString()}));
    // Not configured by the time the operator accepts.
    cnc.clear();
    // The configured state is checked when the answer comes, not when the question is put, so a
    // board lost in between gets no start.
    cnc.setNotConfigured(true);
    screens.dialogs.accept();
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCDirectPlc::confirmationWithoutTwoParts_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::newRow("name alone") << QStringList{"M07"};
    QTest::newRow("parameter alone") << QStringList{"/3"};
    QTest::newRow("three parts") << QStringList{"M07/3/4"};
    // The parameter has to be decimal here, unlike in directPLC with a text, where 0x10 is read as
    // 16.
    QTest::newRow("no decimal") << QStringList{"M07/0x10"};
    QTest::newRow("empty list") << QStringList{};
}

void TstZelCNCDirectPlc::confirmationWithoutTwoParts()
{
    QFETCH(QStringList, list);
    ConfirmScreens screens;
    PlcCore cnc;
    cnc.confirmDirectPLC(QString("Run?"), list);
    screens.dialogs.accept();
    // The question is still asked with a malformed entry. The entry is examined after the operator
    // accepts, and is then dropped without a start.
    QCOMPARE(screens.dialogs.asked.size(), 1);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCDirectPlc::confirmationWhileABoxIsOpen()
{
    ConfirmScreens screens;
    PlcCore cnc;
    QStringList first{"M07/3"};
    cnc.confirmDirectPLC(QString("First?"), first);
    // An open box turns the second request away completely: its question is not asked, and its
    // list must not replace the one waiting, or accepting "First?" would start M08 with 9.
    screens.dialogs.boxOpen = true;
    QStringList second{"M08/9"};
    cnc.confirmDirectPLC(QString("Second?"), second);
    QCOMPARE(screens.dialogs.asked, QStringList{"First?"});
    // The pending entry is still the first request's.
    screens.dialogs.accept();
    QCOMPARE(cnc.payloads(114), QList<QByteArray>{start(3, 0, "M07")});
}

void TstZelCNCDirectPlc::unitsByMask()
{
    PlcCore cnc;
    addStoppedUnits(cnc, 3);
    for (int i = 0; i < 3; ++i) {
        // Reading the commands also empties the unit's queue, so this drops what the setup left
        // there. The checks below rely on it too: each one sees just what arrived since the last
        // reading.
        queuedUnitCommands(*cnc.multidev(i));
        // Variables from 7101 on enable the units, one for each: 7101 for unit 0, 7102 for unit 1
        // and so on.
        cnc.setVariable(7101 + i, 1);
    }
    // Bit i of the mask selects unit i, so 5 = binary 101 reaches units 0 and 2 and leaves out
    // unit 1.
    cnc.multidevPLC(5, QString("PROC/3"));
    // In a unit's queue the command number 114 is the first byte, followed by the same 22 bytes as
    // for the main board.
    const QByteArray proc3 = QByteArray(1, char(114)) + start(3, 0, "PROC");
    QCOMPARE(queuedUnitCommands(*cnc.multidev(0)), QList<QByteArray>{proc3});
    QCOMPARE(queuedUnitCommands(*cnc.multidev(1)), QList<QByteArray>());
    QCOMPARE(queuedUnitCommands(*cnc.multidev(2)), QList<QByteArray>{proc3});
    // A disabled unit takes nothing; the parameter in C notation with white space.
    cnc.setVariable(7101, 0);
    // The mask 7 names all three units, but unit 0 has just been disabled. 0x20 arrives as 32 in
    // spite of the spaces around it.
    cnc.multidevPLC(7, QString("PROC/ 0x20 "));
    const QByteArray proc32 = QByteArray(1, char(114)) + start(32, 0, "PROC");
    QCOMPARE(queuedUnitCommands(*cnc.multidev(0)), QList<QByteArray>());
    QCOMPARE(queuedUnitCommands(*cnc.multidev(1)), QList<QByteArray>{proc32});
    QCOMPARE(queuedUnitCommands(*cnc.multidev(2)), QList<QByteArray>{proc32});
    // The main board takes nothing.
    QVERIFY(cnc.deviceCommands().isEmpty());
}

void TstZelCNCDirectPlc::unitsByText()
{
    PlcCore cnc;
    addStoppedUnits(cnc, 3);
    for (int i = 0; i < 3; ++i) {
        queuedUnitCommands(*cnc.multidev(i));
        cnc.setVariable(7101 + i, 1);
    }
    // 7101 serves twice here: it is the parameter and it also enables unit 0. As 7 is not zero the
    // unit stays enabled, so it is the mask that keeps the command from it.
    cnc.setVariable(7101, 7);
    // The mask is the first part of the text in this form. 2 = binary 10 selects unit 1 alone, and
    // #7101 is replaced by the variable's value.
    cnc.multidevPLC(QString("2/PROC/#7101"));
    QCOMPARE(queuedUnitCommands(*cnc.multidev(0)), QList<QByteArray>());
    QCOMPARE(queuedUnitCommands(*cnc.multidev(1)),
             QList<QByteArray>{QByteArray(1, char(114)) + start(7, 0, "PROC")});
    QCOMPARE(queuedUnitCommands(*cnc.multidev(2)), QList<QByteArray>());
}

void TstZelCNCDirectPlc::wrongUnitTexts_data()
{
    QTest::addColumn<bool>("withMask");
    QTest::addColumn<QString>("text");
    // With a separate mask the text must have exactly two parts, and without one exactly three, so
    // "2/PROC/1" is wrong in the first form though it fits the second.
    QTest::newRow("mask: one part") << true << "PROC";
    QTest::newRow("mask: three parts") << true << "2/PROC/1";
    QTest::newRow("mask: no number") << true << "PROC/x";
    QTest::newRow("text: one part") << false << "PROC";
    QTest::newRow("text: mask no number") << false << "x/PROC/1";
    QTest::newRow("text: parameter no number") << false << "1/PROC/#y";
}

void TstZelCNCDirectPlc::wrongUnitTexts()
{
    QFETCH(bool, withMask);
    QFETCH(QString, text);
    PlcCore cnc;
    addStoppedUnits(cnc, 2);
    for (int i = 0; i < 2; ++i) {
        queuedUnitCommands(*cnc.multidev(i));
        cnc.setVariable(7101 + i, 1);
    }
    // Collecting starts after the units are set up, so the single message counted below belongs to
    // the call under test.
    MessageCollector messages;
    if (withMask)
        cnc.multidevPLC(3, text);
    else
        cnc.multidevPLC(text);
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().text,
             QString("Error: multidev-plc-run: wrong parameters:") + text);
    QCOMPARE(messages.messages().first().level, 1);
    // Both units are enabled and within the mask 3, so their empty queues show that the whole text
    // is checked before anything is sent. Here a bad number stops the start, whereas directPLC
    // goes on with 0.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(queuedUnitCommands(*cnc.multidev(i)), QList<QByteArray>());
}

ZEL_TEST(TstZelCNCDirectPlc)
#include "tst_zelcnc_directplc.moc"
