// The hand-wheel state on its own: readings through parseData (the on-screen pendant and the
// command server) and updateMPG (board counters) become axis moves, spindle speed changes or
// operator messages of the core object. The distances are worked out by hand: one count moves
// 0.001, 0.01, 0.1 or 1 with the multiplier 0 to 3 (0.001 beyond), or the wheel's fixed step.
#include <support/devicerig.h>
#include <support/messagecollector.h>

#include <machine/zelpendant.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

// The core object with the wheel's two effects recorded as ("move <axis>", distance) and
// ("spindle", change); `refusing` turns the moves down as a running job does.
class WheelStateCore : public RecordingCore
{
public:
    void cmdPendantMove(unsigned char axis, double move, bool, bool) override
    {
        if (refusing) {
            kmessage(QStringLiteral("Jog motion blocked while g-code running."), 1);
            return;
        }
        names << QStringLiteral("move %1").arg(axis);
        values << move;
    }
    double spindleSpeedChange(double steps) override
    {
        names << QStringLiteral("spindle");
        values << steps;
        return 0;
    }

    QStringList names;
    QVector<double> values;
    bool refusing = false;
};

} // namespace

class TstZelPendant : public QObject
{
    Q_OBJECT

private slots:
    void readings_data();
    void readings();
    void refusedMoveTakesTheCount();
    void referenceWithoutMove();
    void axisAndMultiplier();
};

void TstZelPendant::readings_data()
{
    QTest::addColumn<bool>("throughParseData");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("mul");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("scale");
    // updateMPG only: the wheel has taken this scaled count on `axis` already.
    QTest::addColumn<int>("reference");
    QTest::addColumn<QVector<quint32>>("readings");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("lastCount");

    using Readings = QVector<quint32>;
    using Values = QVector<double>;
    const QStringList none;

    // The first reading sets the reference and the axis, the second records the axis.
    QTest::newRow("parseData 100 101 102") << true << 1 << 0 << -1.0 << 1.0 << 0
                                           << Readings{100, 101, 102} << QStringList{"move 1"}
                                           << Values{0.001} << none << 102;
    QTest::newRow("parseData across the 32-bit wrap")
        << true << 2 << 1 << -1.0 << 1.0 << 0 << Readings{0xFFFFFFFE, 0xFFFFFFFF, 0}
        << QStringList{"move 2"} << Values{0.01} << none << 0;
    QTest::newRow("parseData without an axis") << true << 0 << 0 << -1.0 << 1.0 << 0
                                               << Readings{5, 9} << none << Values{} << none << 9;
    QTest::newRow("parseData on the extra axis 33")
        << true << 33 << 2 << -1.0 << 1.0 << 0 << Readings{40, 41, 46}
        << QStringList{"move 33"} << Values{0.5} << none << 46;

    QTest::newRow("counter wraps forward") << false << 1 << 0 << -1.0 << 1.0 << 65530
                                           << Readings{4} << QStringList{"move 1"}
                                           << Values{0.01} << none << 4;
    QTest::newRow("counter wraps back") << false << 1 << 0 << -1.0 << 1.0 << 10
                                        << Readings{65530} << QStringList{"move 1"}
                                        << Values{-0.016} << none << 65530;
    QTest::newRow("mul 2") << false << 1 << 2 << -1.0 << 1.0 << 1000 << Readings{1003}
                           << QStringList{"move 1"} << Values{0.3} << none << 1003;
    QTest::newRow("mul 3") << false << 1 << 3 << -1.0 << 1.0 << 1000 << Readings{1003}
                           << QStringList{"move 1"} << Values{3.0} << none << 1003;
    QTest::newRow("mul 7") << false << 1 << 7 << -1.0 << 1.0 << 1000 << Readings{1003}
                           << QStringList{"move 1"} << Values{0.003} << none << 1003;
    QTest::newRow("fixed step 0.05 mm on Z") << false << 3 << 3 << 0.05 << 1.0 << 20000
                                             << Readings{19996} << QStringList{"move 3"}
                                             << Values{-0.2} << none << 19996;
    // An encoder of four counts per detent: 4012 x 0.25 = 1003.
    QTest::newRow("scale 0.25") << false << 4 << 1 << -1.0 << 0.25 << 1000 << Readings{4012}
                                << QStringList{"move 4"} << Values{0.03} << none << 1003;
    QTest::newRow("axis W takes the count") << false << 9 << 0 << -1.0 << 1.0 << 1000
                                            << Readings{1003} << none << Values{} << none
                                            << 1003;
    QTest::newRow("spindle takes the count") << false << 101 << 0 << -1.0 << 1.0 << 1000
                                             << Readings{1003} << none << Values{} << none
                                             << 1003;
    QTest::newRow("100 counts move") << false << 1 << 3 << -1.0 << 1.0 << 500 << Readings{400}
                                     << QStringList{"move 1"} << Values{-100.0} << none << 400;
    // A jump no hand turns: the message, no move, and the next reading counts from 210.
    QTest::newRow("jump of 200") << false << 2 << 0 << -1.0 << 1.0 << 10 << Readings{210, 211}
                                 << QStringList{"move 2"} << Values{0.001}
                                 << QStringList{"1 (2)MPG error, value adjusted. 10 <<< 210"}
                                 << 211;
    // 0xFFFFFFFF x 1.5 = 6442450942.5: 6442450942 - 2^32 = 2147483646, 46 counts on.
    QTest::newRow("0xFFFFFFFF at scale 1.5 near the reference")
        << false << 1 << 3 << -1.0 << 1.5 << 2147483600 << Readings{0xFFFFFFFF}
        << QStringList{"move 1"} << Values{46.0} << none << 2147483646;
    QTest::newRow("0xFFFFFFFF at scale 1.5 far away")
        << false << 1 << 3 << -1.0 << 1.5 << 0 << Readings{0xFFFFFFFF} << none << Values{}
        << QStringList{"1 (1)MPG error, value adjusted. 0 <<< 2147483646"} << 2147483646;

    QTest::newRow("spindle speed, step 10") << false << 102 << 0 << 10.0 << 1.0 << 500
                                            << Readings{501} << QStringList{"spindle"}
                                            << Values{2.5} << none << 501;
    // 0.25, 0.5, 0.75 wait in the counter; the fourth count makes 1.
    QTest::newRow("spindle speed, step 1") << false << 102 << 0 << 1.0 << 1.0 << 500
                                           << Readings{501, 502, 503, 504}
                                           << QStringList{"spindle"} << Values{1.0} << none
                                           << 504;
    // The factory step -1 turns the speed down as the wheel turns up.
    QTest::newRow("spindle speed, negative step")
        << false << 102 << 0 << -1.0 << 1.0 << 500 << Readings{504} << QStringList{"spindle"}
        << Values{-1.0} << none << 504;
}

void TstZelPendant::readings()
{
    QFETCH(bool, throughParseData);
    QFETCH(int, axis);
    QFETCH(int, mul);
    QFETCH(double, step);
    QFETCH(double, scale);
    QFETCH(int, reference);
    QFETCH(QVector<quint32>, readings);
    QFETCH(QStringList, names);
    QFETCH(QVector<double>, values);
    QFETCH(QStringList, messages);
    QFETCH(int, lastCount);

    WheelStateCore cnc;
    MessageCollector collected;
    ZelPendant wheel;
    wheel.step = step;
    wheel.scale = scale;
    if (throughParseData) {
        for (quint32 r : readings)
            wheel.parseData(quint8(axis), quint8(mul), r);
    } else {
        wheel.started = true;
        wheel.axis = wheel.prev_axis = quint8(axis);
        wheel.mul = quint8(mul);
        wheel.last_count = reference;
        for (quint32 r : readings)
            wheel.updateMPG(r);
    }
    QCOMPARE(cnc.names, names);
    QCOMPARE(cnc.values.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
        QVERIFY2(std::fabs(cnc.values.at(i) - values.at(i)) < 1e-12,
                 qPrintable(QString::number(cnc.values.at(i), 'g', 17)));
    QStringList got;
    for (const MessageCollector::Message &m : collected.messages())
        got << QStringLiteral("%1 %2").arg(m.level).arg(m.text);
    QCOMPARE(got, messages);
    QCOMPARE(wheel.last_count, lastCount);
}

void TstZelPendant::refusedMoveTakesTheCount()
{
    WheelStateCore cnc;
    MessageCollector collected;
    ZelPendant wheel;
    wheel.parseData(1, 2, 100);
    wheel.parseData(1, 2, 101);
    cnc.refusing = true;
    wheel.parseData(1, 2, 105);
    QCOMPARE(wheel.last_count, 105);
    QCOMPARE(collected.texts(), QStringList{"Jog motion blocked while g-code running."});
    // Once the job ends the next count moves one count, not the refused ones again.
    cnc.refusing = false;
    wheel.parseData(1, 2, 106);
    QCOMPARE(cnc.names, QStringList{"move 1"});
    QCOMPARE(cnc.values.size(), 1);
    QVERIFY(std::fabs(cnc.values.at(0) - 0.1) < 1e-12);
}

void TstZelPendant::referenceWithoutMove()
{
    WheelStateCore cnc;
    ZelPendant wheel;
    wheel.setAxisType(2);
    wheel.scale = 0.25;
    // The first reading only becomes the reference, scaled.
    wheel.updateMPG(4000);
    QVERIFY(wheel.started);
    QCOMPARE(wheel.last_count, 1000);
    // The axis was not recorded yet: the second reading records it.
    wheel.updateMPG(4040);
    QCOMPARE(wheel.last_count, 1010);
    QCOMPARE(int(wheel.prev_axis), 2);
    QVERIFY(cnc.names.isEmpty());
    // A new reference from a counter that went elsewhere, without a move.
    wheel.updateMPG2(8000);
    QCOMPARE(wheel.last_count, 2000);
    wheel.updateMPG(8008);
    QCOMPARE(cnc.names, QStringList{"move 2"});
    QVERIFY(std::fabs(cnc.values.value(0) - 0.002) < 1e-12);
    // A fresh wheel re-synchronised is started.
    ZelPendant fresh;
    fresh.updateMPG2(7);
    QVERIFY(fresh.started);
    QCOMPARE(fresh.last_count, 7);
}

void TstZelPendant::axisAndMultiplier()
{
    ZelPendant wheel;
    QCOMPARE(int(wheel.axis_type), 100);
    wheel.setMul(3);
    QCOMPARE(wheel.loopMul(), 0);
    QCOMPARE(wheel.loopMul(), 1);
    wheel.setMul(7);
    QCOMPARE(wheel.loopMul(), 0);

    wheel.setAxis(3);
    wheel.setAxisType(50);
    QCOMPARE(int(wheel.axis_type), 50);
    QCOMPARE(int(wheel.axis), 3);
    wheel.setAxisType(33);
    QCOMPARE(int(wheel.axis_type), 33);
    QCOMPARE(int(wheel.axis), 33);
    wheel.setAxisType(12);
    QCOMPARE(int(wheel.axis), 33);
    wheel.setAxisType(102);
    QCOMPARE(int(wheel.axis), 102);
    wheel.setAxisType(9);
    QCOMPARE(int(wheel.axis), 9);
    wheel.setAxis(101);
    QCOMPARE(int(wheel.axis), 101);
    QCOMPARE(int(wheel.axis_type), 9);
}

ZEL_TEST(TstZelPendant)
#include "tst_zelpendant.moc"
