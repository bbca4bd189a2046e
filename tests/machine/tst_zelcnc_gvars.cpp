// G-variable writes: the plain stores by number, the routing of numbers with an effect, the
// command numbers above 49999, values that are not finite, and writes made on another thread.
#include <support/devicerig.h>
#include "quietdialogs.h"

#include <machine/zelguineighbours.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <limits>
#include <thread>

namespace
{

// The panels shown and hidden, as "show 12" and "hide 12".
class PanelRecorder : public QuietDialogs
{
public:
    void showPanel(int id) override { panels << QStringLiteral("show %1").arg(id); }
    void hidePanel(int id) override { panels << QStringLiteral("hide %1").arg(id); }

    // Kept in call order, so one comparison of the list checks both which panels were asked for
    // and in what sequence.
    QStringList panels;
};

// The mailbox records that are not the wired pendant's jog speeds (codes 8345 to 8348), which
// a change of G-variables 7030..7069 sends.
QList<QVector<quint16>> withoutPendantSpeeds(const QList<QVector<quint16>> &records)
{
    // The order of the kept records is unchanged, which lets callers compare the result as a
    // sequence. An empty record reads as code 0 through value(0) and is therefore kept, not
    // mistaken for a pendant record.
    QList<QVector<quint16>> out;
    for (const QVector<quint16> &r : records) {
        if (r.value(0) < 8345 || r.value(0) > 8348)
            out << r;
    }
    return out;
}

} // namespace

// Qt Test runs each "_data" slot before the slot of the same name and then calls that slot once
// per row. Every test builds its own RecordingCore, so variables, modal flags and recorded calls
// never carry over from one row or slot to the next.
class TstZelCNCGVars : public QObject
{
    Q_OBJECT

private slots:
    void plainStores_data();
    void plainStores();
    void extendedBoardVariable();
    void unknownCommandNumber();
    void modalStateCommand();
    void commandNumbers_data();
    void commandNumbers();
    void plcProcedure();
    void panels();
    void nonFiniteValuesAreDropped_data();
    void nonFiniteValuesAreDropped();
    void otherThreadStoresPlainNumbersAtOnce();
    void otherThreadEffectsRunOnTheGuiThreadInOrder();
};

void TstZelCNCGVars::plainStores_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("unknownLine");
    // 25 mailbox records: the wired pendant's jog speeds of eight axes and its override.
    QTest::addColumn<int>("pendantRecords");
    // The change of 1e-7 is under the limit, so the held 1.0 stays; the next row changes by 1e-5
    // and is written. The "direct" row makes the same 1e-7 change and stores it, because that
    // number is not compared first.
    QTest::newRow("compared, within 1e-6") << 10 << 1.0 << 1.0000001 << 1.0 << false << 0;
    QTest::newRow("compared, changed") << 10 << 1.0 << 1.00001 << 1.00001 << false << 0;
    QTest::newRow("direct") << 5410 << 1.0 << 1.0000001 << 1.0000001 << false << 0;
    QTest::newRow("rounded") << 7003 << 0.0 << 3.6 << 4.0 << false << 0;
    // Here x is 4e-7 from the held value, so nothing is written and 2.0000005 stays, not even
    // rounded to 2. Number 7206 below has no such check: its x is just as close, yet 4.0 is
    // stored.
    QTest::newRow("rounded, within 1e-6")
        << 7003 << 2.0000005 << 2.0000001 << 2.0000005 << false << 0;
    QTest::newRow("rounded always") << 7206 << 3.9999995 << 3.9999999 << 4.0 << false << 0;
    // An unknown number is still stored, but with a log line. In the next row the compare comes
    // first, so a value within 1e-6 causes neither a write nor a line.
    QTest::newRow("unknown number") << 12345 << 0.0 << 2.0 << 2.0 << true << 0;
    QTest::newRow("unknown number, within 1e-6") << 12345 << 2.0 << 2.0000001 << 2.0 << false << 0;
    QTest::newRow("number 0") << 0 << 0.0 << 3.0 << 3.0 << true << 0;
    // The motion effects store as the compared store does; a change of the jog speeds also
    // sends them to the wired pendant, and the feed the PLC's events record.
    QTest::newRow("motion effect, within 1e-6")
        << 7030 << 1000.0 << 1000.0000001 << 1000.0 << false << 0;
    // 26 is the pendant's 25 mailbox records plus one for the feed. That last one is counted by
    // records() but is no mailbox record, so the mailbox check in plainStores() still holds.
    QTest::newRow("motion effect") << 7030 << 1000.0 << 1200.0 << 1200.0 << false << 26;
    // (The lift height without its PLC item; the arc voltage reference 7011 goes to the
    // height-control board and the controller.)
    QTest::newRow("process effect") << 7020 << 0.0 << 12.0 << 12.0 << false << 0;
    QTest::newRow("device effect") << 9100 << 0.0 << 1.0 << 1.0 << false << 0;
    // Named by an effect range and by the plain list: the plain store.
    QTest::newRow("divided reference") << 7013 << 5.0 << 5.0000001 << 5.0 << false << 0;
}

void TstZelCNCGVars::plainStores()
{
    QFETCH(int, number);
    QFETCH(double, held);
    QFETCH(double, x);
    QFETCH(double, expected);
    QFETCH(bool, unknownLine);
    QFETCH(int, pendantRecords);
    RecordingCore cnc;
    // The held value goes in through setVariable(), which sends nothing even for 7030, and before
    // the log capture starts. What is counted and logged below therefore comes from the
    // setGVariable() call alone.
    cnc.setVariable(number, held);
    LogCapture log;
    cnc.setGVariable(number, x);
    // QCOMPARE on doubles allows a relative difference of about 1e-12, fine enough to tell
    // 1.0000001 from 1.0.
    QCOMPARE(cnc.getFVariable(number), expected);
    QCOMPARE(log.contains("setGVariable: Unknown address:"), unknownLine);
    QCOMPARE(cnc.records().size(), pendantRecords);
    QVERIFY(withoutPendantSpeeds(cnc.mailbox()).isEmpty());
}

void TstZelCNCGVars::extendedBoardVariable()
{
    RecordingCore cnc;
    LogCapture log;
    // The number is 2^24 plus the board variable, here 300 (hex 12c in the log). The value is
    // rounded to 70000 = 1 * 65536 + 4464 and sent as low word, then high word.
    cnc.setGVariable(16777216 + 300, 70000.4);
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{{300, 4464, 1}}));
    QVERIFY(log.contains("//CNC_VAR_EXTDATA mapping 12c 70000"));
    QVERIFY(!log.contains("wrong variable number"));
    QCOMPARE(cnc.getFVariable(16777216 + 300), 0.0);
    cnc.clear();
    // 16809983 is 2^24 + 32767, the last board variable. -1 goes out as a 32-bit two's complement
    // number, so both words are 0xFFFF.
    cnc.setGVariable(16809983, -1);
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{{32767, 0xFFFF, 0xFFFF}}));
    // One past the range is no board variable.
    cnc.clear();
    cnc.setGVariable(16809984, 1);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCGVars::unknownCommandNumber()
{
    RecordingCore cnc;
    LogCapture log;
    cnc.setGVariable(50000, 1);
    // The whole log is compared, so the order and the number of lines count too. The value does
    // reach setVariable(), which refuses the number.
    QCOMPARE(log.lines(), (QStringList{"if (addr>=50000) // 50000 1",
                                       "setGVariable: Unknown address: 50000   value= 1",
                                       "ZelCNC::setVariable(): wrong variable number: 50000"}));
    QCOMPARE(cnc.getFVariable(50000), 0.0);
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(cnc.calls().isEmpty());
}

void TstZelCNCGVars::modalStateCommand()
{
    RecordingCore cnc;
    for (int code : {12, 13, 14, 131})
        cnc.setGVariable(100010, code);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(cnc.modalFlag(i), 1);
    // 11 clears flags 0, 1 and 3 in one go but leaves flag 2 set.
    cnc.setGVariable(100010, 11);
    QCOMPARE(cnc.modalFlag(0), 0);
    QCOMPARE(cnc.modalFlag(1), 0);
    QCOMPARE(cnc.modalFlag(2), 1);
    QCOMPARE(cnc.modalFlag(3), 0);
    cnc.setGVariable(100010, 12);
    // 15 leaves flag 2 at 1, and 60 is one above the codes that are run: neither makes a call, as
    // the empty call list below shows.
    cnc.setGVariable(100010, 15);
    cnc.setGVariable(100010, 60);
    QCOMPARE(cnc.modalFlag(0), 1);
    QCOMPARE(cnc.modalFlag(1), 0);
    QCOMPARE(cnc.modalFlag(2), 1);
    QCOMPARE(cnc.modalFlag(3), 0);
    QVERIFY(cnc.calls().isEmpty());
    // The code is rounded before use, so 54.4 runs G54. 54 and 59 are passed on to directRun and
    // not kept as flags.
    cnc.setGVariable(100010, 54.4);
    cnc.setGVariable(100010, 59);
    QCOMPARE(cnc.calls(), (QStringList{"directRun G54", "directRun G59"}));
}

void TstZelCNCGVars::commandNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("x");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("60000 below 1") << 60000 << 0.5 << QStringList{};
    QTest::newRow("60000") << 60000 << 1.0 << QStringList{"slotServoON"};
    QTest::newRow("60001") << 60001 << 2.0 << QStringList{"slotServoOFF"};
    QTest::newRow("60002") << 60002 << 1.0 << QStringList{"slotServoPidOFF"};
    // 0.99 is not rounded up here: the command needs a full 1. The pointer reset 100003 below
    // already acts at 0.6, so the command numbers do not share one threshold.
    QTest::newRow("60002 below 1") << 60002 << 0.99 << QStringList{};
    QTest::newRow("reload and reset") << 100001 << 1.0 << QStringList{"refreshJobNReset"};
    QTest::newRow("reload, 0.5") << 100001 << 0.5 << QStringList{};
    QTest::newRow("pointer reset") << 100003 << 0.6 << QStringList{"playerNcReset"};
    // The axis is the number minus 100019, giving 1 for 100020 and 8 for 100027. The distance is
    // passed on with its fraction and sign.
    QTest::newRow("pendant move of axis 1")
        << 100020 << 2.5 << QStringList{"cmdPendantMove 1 2.5 1 0"};
    QTest::newRow("pendant move of axis 8")
        << 100027 << -1.0 << QStringList{"cmdPendantMove 8 -1 1 0"};
    // The value arrives in hundredths: 150 becomes 1.5 and, in the next row, 250 becomes 2.5. The
    // first argument follows the last digit of the number, 0 and 7.
    QTest::newRow("offset of system 0") << 100050 << 150.0 << QStringList{"sendG10L70P0 0 1.5"};
    QTest::newRow("offset of the current system")
        << 100067 << 250.0 << QStringList{"sendG10L70Px 7 2.5"};
    // These last two numbers do nothing, and they do it silently: commandNumbers() also checks
    // that no unknown-address line is logged.
    QTest::newRow("100099") << 100099 << 1.0 << QStringList{};
    QTest::newRow("64500") << 64500 << 1.0 << QStringList{};
}

void TstZelCNCGVars::commandNumbers()
{
    QFETCH(int, number);
    QFETCH(double, x);
    QFETCH(QStringList, calls);
    RecordingCore cnc;
    LogCapture log;
    cnc.setGVariable(number, x);
    QCOMPARE(cnc.calls(), calls);
    // Command numbers are never stored.
    QCOMPARE(cnc.getFVariable(number), 0.0);
    QVERIFY(!log.contains("Unknown address"));
    QVERIFY(!log.contains("wrong variable number"));
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCGVars::plcProcedure()
{
    RecordingCore cnc;
    LogCapture log;
    // 100040 starts the procedure, named with at least two digits (7 gives M07, 112 gives M112).
    // The parameter must be written before it: 100041 sets a value, 5.4 rounded to 5, and 100042
    // names a variable, which then takes precedence over the value.
    cnc.setGVariable(100040, 7);
    cnc.setGVariable(100041, 5.4);
    cnc.setGVariable(100040, 7);
    cnc.setGVariable(100042, 300);
    cnc.setGVariable(100040, 12);
    QVERIFY(log.contains("directPLC(name,p; \"M12\" \"#300\""));
    // A new parameter value clears the parameter variable.
    cnc.setGVariable(100041, 2);
    cnc.setGVariable(100040, 112);
    QCOMPARE(cnc.calls(), (QStringList{"directPLC M07 0", "directPLC M07 5", "directPLC M12 #300",
                                       "directPLC M112 2"}));
    // The value outlives the run that used it, so a later 100040 would pass 2 again.
    QCOMPARE(cnc.plcParameterValue(), 2);
    QCOMPARE(cnc.plcParameterVariable(), 0);
}

void TstZelCNCGVars::panels()
{
    RecordingCore cnc;
    // No screens: nothing happens.
    cnc.setGVariable(64200, 12);
    PanelRecorder dialogs;
    ZelGuiNeighbours neighbours;
    neighbours.dialogs = &dialogs;
    const ZelGuiNeighbours previous = setZelGuiNeighbours(neighbours);
    cnc.setGVariable(64200, 12.4);
    cnc.setGVariable(64201, 12);
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the global neighbours pointing at the destroyed local recorder.
    setZelGuiNeighbours(previous);
    QCOMPARE(dialogs.panels, (QStringList{"show 12", "hide 12"}));
    QCOMPARE(cnc.getFVariable(64200), 0.0);
}

void TstZelCNCGVars::nonFiniteValuesAreDropped_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("x");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("compared, NaN") << 10 << nan;
    QTest::newRow("direct, infinity") << 5410 << inf;
    QTest::newRow("rounded, -infinity") << 7003 << -inf;
    QTest::newRow("unknown, NaN") << 12345 << nan;
    QTest::newRow("motion effect, NaN") << 7030 << nan;
    QTest::newRow("board variable, infinity") << 16777216 + 5 << inf;
    QTest::newRow("pendant move, NaN") << 100020 << nan;
    QTest::newRow("servo on, infinity") << 60000 << inf;
}

void TstZelCNCGVars::nonFiniteValuesAreDropped()
{
    QFETCH(int, number);
    QFETCH(double, x);
    RecordingCore cnc;
    const double held = cnc.getFVariable(number);
    LogCapture log;
    cnc.setGVariable(number, x);
    // Exactly one line means the check comes before any routing: 12345 logs no unknown address,
    // and the board variable logs no mapping.
    QCOMPARE(
        log.lines(),
        QStringList{QStringLiteral("setGVariable: value not finite, dropped: %1").arg(number)});
    QCOMPARE(cnc.getFVariable(number), held);
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(cnc.calls().isEmpty());
    // The plain store keeps none either.
    if (number < 16000) {
        // Limited to numbers that the variable store holds; the row's board and command numbers
        // lie above it.
        cnc.setVariable(number, x);
        QCOMPARE(cnc.getFVariable(number), held);
        QVERIFY(log.contains(
            QStringLiteral("ZelCNC::setVariable(): value not finite, dropped: %1").arg(number)));
    }
}

void TstZelCNCGVars::otherThreadStoresPlainNumbersAtOnce()
{
    RecordingCore cnc;
    // The worker only copies what it reads. The comparisons wait until after join(), since
    // QCOMPARE belongs on the test's thread and join() makes the copies visible there. -1 is a
    // value that none of the writes produces.
    double seen10 = -1, seen5410 = -1, seen7003 = -1;
    std::thread worker([&] {
        cnc.setGVariable(10, 5);
        seen10 = cnc.getFVariable(10);
        cnc.setGVariable(5410, 6);
        seen5410 = cnc.getFVariable(5410);
        cnc.setGVariable(7003, 6.6);
        seen7003 = cnc.getFVariable(7003);
    });
    worker.join();
    QCOMPARE(seen10, 5.0);
    QCOMPARE(seen5410, 6.0);
    QCOMPARE(seen7003, 7.0);
}

void TstZelCNCGVars::otherThreadEffectsRunOnTheGuiThreadInOrder()
{
    RecordingCore cnc;
    cnc.setVariable(7030, 1000);
    double seenByWorker = -1;
    // The GUI thread runs no event loop until the worker is joined: nothing handed over can
    // run before that.
    std::thread worker([&] {
        cnc.setGVariable(100020, 1);
        cnc.setGVariable(7030, 1500);
        cnc.setGVariable(16777216 + 20, 1);
        cnc.setGVariable(100021, 2);
        cnc.setGVariable(7030, 2000);
        cnc.setGVariable(16777216 + 21, 2);
        // The compare runs with the write, on the GUI thread, after the one before it.
        cnc.setGVariable(7030, 2000.0000001);
        // Last of the writes that are handed over. Number 10 after it is a plain one and is stored
        // at once, overtaking all of them.
        cnc.setGVariable(60000, 1);
        cnc.setGVariable(10, 3);
        seenByWorker = cnc.getFVariable(7030);
    });
    worker.join();
    // The worker still reads the old 1000 after its own writes of 7030: a number with an effect is
    // not stored until the GUI thread handles it.
    QCOMPARE(seenByWorker, 1000.0);
    QCOMPARE(cnc.getFVariable(7030), 1000.0);
    QCOMPARE(cnc.getFVariable(10), 3.0);
    QVERIFY(cnc.calls().isEmpty());
    QVERIFY(cnc.records().isEmpty());

    // Waiting runs the event loop. slotServoON is the third call and was handed over last, so once
    // it is there the earlier writes are done too and plain comparisons suffice.
    QTRY_COMPARE(cnc.calls().size(), 3);
    QCOMPARE(cnc.calls(),
             (QStringList{"cmdPendantMove 1 1 1 0", "cmdPendantMove 2 2 1 0", "slotServoON"}));
    QCOMPARE(withoutPendantSpeeds(cnc.mailbox()),
             (QList<QVector<quint16>>{{20, 1, 0}, {21, 2, 0}}));
    // The two changes of 7030 sent the wired pendant's jog speeds.
    QCOMPARE(cnc.mailbox().size(), 2 + 2 * 25);
    // 2000.0000001 was compared with 2000 and dropped. Compared on the worker, against the 1000
    // still held there, it would have counted as a third change and sent 25 more records.
    QCOMPARE(cnc.getFVariable(7030), 2000.0);
    QVERIFY(cnc.callsOnGuiThread());
}

ZEL_TEST(TstZelCNCGVars)
#include "tst_zelcnc_gvars.moc"
