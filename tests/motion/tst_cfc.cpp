// The full coordinate: masks, maxima, index checks and arithmetic.
#include <motion/cfc.h>
#include <motion/plpointsingle_t.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// Checks the eight position and speed pairs of a coordinate, mostly starting from numbered(),
// which gives axis i the position i + 1 and the speed 10(i + 1). As these values differ on every
// axis, an operation that touches the wrong axis, or mixes up position and speed, is noticed. The
// tests share no state; each builds its own coordinates. Many of them also pin down which half of
// a pair an operation leaves alone.
static CFC numbered()
{
    CFC c;
    for (int i = 0; i < CFC::Axes; ++i)
        c.point[i] = {double(i + 1), 10.0 * (i + 1)};
    return c;
}

class TstCFC : public QObject
{
    Q_OBJECT

private slots:
    void maskKeepsXAndZ();
    void checkMax2IgnoresSmallDeviations();
    void checkMaxTakesMagnitudes();
    void indicesAbove7_data();
    void indicesAbove7();
    void entries();
    void speeds();
    void arithmetic();
    void debugLines();
};

void TstCFC::maskKeepsXAndZ()
{
    CFC c = numbered();
    // 0x05 selects bits 0 and 2; the other axes lose their speed as well as their position.
    c.Mask(0x05);
    QCOMPARE(c.point[0].position, 1.0);
    QCOMPARE(c.point[0].speed, 10.0);
    QCOMPARE(c.point[2].position, 3.0);
    QCOMPARE(c.point[2].speed, 30.0);
    for (int i : {1, 3, 4, 5, 6, 7}) {
        QCOMPARE(c.point[i].position, 0.0);
        QCOMPARE(c.point[i].speed, 0.0);
    }
}

void TstCFC::checkMax2IgnoresSmallDeviations()
{
    CFC maximum;
    CFC deviation;
    // Deviations up to and including 0.005 do not count, whatever their sign; 0.006 does.
    deviation.point[1].position = 0.004;
    deviation.point[4].position = -0.005;
    QVERIFY(!maximum.CheckMax2(&deviation));
    QCOMPARE(maximum.point[1].position, 0.0);
    QCOMPARE(maximum.point[4].position, 0.0);
    deviation.point[4].position = -0.006;
    QVERIFY(maximum.CheckMax2(&deviation));
    QCOMPARE(maximum.point[4].position, 0.006);
    // The maximum already holds 0.006, so the same deviation raises nothing and the result is
    // false.
    QVERIFY(!maximum.CheckMax2(&deviation));
}

void TstCFC::checkMaxTakesMagnitudes()
{
    CFC maximum;
    maximum.point[0].position = 0.5;
    CFC other;
    other.point[0].position = -0.25;
    other.point[3].position = -0.001;
    // Axis 0 stays, as 0.25 is below 0.5, but axis 3 rises from 0 to 0.001. CheckMax has no lower
    // limit, unlike CheckMax2, so this small value counts.
    QVERIFY(maximum.CheckMax(&other));
    QCOMPARE(maximum.point[0].position, 0.5);
    QCOMPARE(maximum.point[3].position, 0.001);
    QVERIFY(!maximum.CheckMax(&other));
}

void TstCFC::indicesAbove7_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("line");

    // The position in both arrays is the operation number that the switch in indicesAbove7() uses,
    // so all three must keep the same order.
    const char *const names[] = {"Set",       "Set0",      "Set1", "Reset",
                                 "SetSpeed0", "SetSpeed1", "Add",  "CorrectSpeed"};
    const char *const lines[] = {
        "index for set Point %1 too big",       "index for set Point %1 too big",
        "index for set Point %1 too big",       "index for reset Point %1 too big",
        "index for set Point speed %1 too big", "index for set Point speed %1 too big",
        "index for set Point %1 too big",       "index for set Point speed %1 too big"};
    for (int op = 0; op < 8; ++op) {
        // 8 is the first index past the end; -1 checks that a negative one is refused too and
        // logged with its sign.
        for (int index : {8, -1}) {
            QTest::addRow("%s(%d)", names[op], index)
                << op << index << QString::fromLatin1(lines[op]).arg(index);
        }
    }
}

void TstCFC::indicesAbove7()
{
    QFETCH(int, operation);
    QFETCH(int, index);
    QFETCH(QString, line);

    struct {
        CFC c;
        // These two doubles stand behind the coordinate, so a write running past its end would
        // change them.
        double after[2] = {7.0, 7.0};
    } guarded;
    guarded.c = numbered();
    const CFC before = guarded.c;
    const PLpoint_t p{5.0, 6.0};
    const PLpointSingle_t entry{5.0, 6.0, 7.0, 0.0};
    LogCapture log;
    switch (operation) {
    case 0:
        guarded.c.Set(index, &p);
        break;
    case 1:
        guarded.c.Set0(index, &entry);
        break;
    case 2:
        guarded.c.Set1(index, &entry);
        break;
    case 3:
        guarded.c.Reset(index);
        break;
    case 4:
        guarded.c.SetSpeed0(index, &entry);
        break;
    case 5:
        guarded.c.SetSpeed1(index, &entry);
        break;
    case 6:
        guarded.c.Add(index, 1.0);
        break;
    default:
        guarded.c.CorrectSpeed(index, -1.0);
        break;
    }
    // On failure the captured lines are printed, which shows what was logged instead.
    QVERIFY2(log.contains(line), qPrintable(log.lines().join('\n')));
    for (int i = 0; i < CFC::Axes; ++i) {
        QCOMPARE(guarded.c.point[i].position, before.point[i].position);
        QCOMPARE(guarded.c.point[i].speed, before.point[i].speed);
    }
    QCOMPARE(guarded.after[0], 7.0);
    QCOMPARE(guarded.after[1], 7.0);
}

void TstCFC::entries()
{
    // One entry carries a position and two speeds: Set0 and SetSpeed0 take the 100, Set1 and
    // SetSpeed1 the 50.
    const PLpointSingle_t entry{2.5, 100.0, 50.0, 9.0};
    CFC c = numbered();
    c.Set0(3, &entry);
    QCOMPARE(c.point[3].position, 2.5);
    QCOMPARE(c.point[3].speed, 100.0);
    c.Set1(4, &entry);
    QCOMPARE(c.point[4].position, 2.5);
    QCOMPARE(c.point[4].speed, 50.0);
    c.SetSpeed0(0, &entry);
    QCOMPARE(c.point[0].position, 1.0);
    QCOMPARE(c.point[0].speed, 100.0);
    c.SetSpeed1(0, &entry);
    QCOMPARE(c.point[0].speed, 50.0);
    // Reset clears the position only; the 50 set just before stays.
    c.Reset(0);
    QCOMPARE(c.point[0].position, 0.0);
    QCOMPARE(c.point[0].speed, 50.0);
    const PLpoint_t p{-1.0, -2.0};
    c.Set(7, &p);
    QCOMPARE(c.point[7].position, -1.0);
    QCOMPARE(c.point[7].speed, -2.0);
}

void TstCFC::speeds()
{
    CFC c = numbered();
    QVERIFY(c.SpeedMask(0xff));
    // A speed this small counts as none, so a mask holding axis 2 fails, while 0xfb, which leaves
    // out bit 2, still passes.
    c.point[2].speed = 1e-10;
    QVERIFY(!c.SpeedMask(0x04));
    QVERIFY(c.SpeedMask(0xfb));
    // Only the sign of the second argument matters: the magnitude stays 20, and 0.0 makes it
    // positive.
    c.CorrectSpeed(1, -0.5);
    QCOMPARE(c.point[1].speed, -20.0);
    c.CorrectSpeed(1, 0.0);
    QCOMPARE(c.point[1].speed, 20.0);
    CFC other;
    other.point[5].speed = 3.0;
    // All speeds are replaced, also by zeros, while the positions stay.
    c.CopySpeed(&other);
    QCOMPARE(c.point[5].speed, 3.0);
    QCOMPARE(c.point[0].speed, 0.0);
    QCOMPARE(c.point[5].position, 6.0);
}

void TstCFC::arithmetic()
{
    CFC a = numbered();
    CFC b = numbered();
    // Only axis 2 differs from a, so the difference is 0 elsewhere.
    b.point[2] = {10.0, 5.0};
    const CFC d = a - b;
    QCOMPARE(d.point[2].position, -7.0);
    // Subtraction works on speeds too, 30 - 5 = 25, whereas Add, *= and /= below change positions
    // alone.
    QCOMPARE(d.point[2].speed, 25.0);
    QCOMPARE(d.point[0].position, 0.0);
    a.Add(&b);
    QCOMPARE(a.point[2].position, 13.0);
    QCOMPARE(a.point[2].speed, 30.0);
    a.Add(2, -3.0);
    QCOMPARE(a.point[2].position, 10.0);
    a *= 2.0;
    QCOMPARE(a.point[2].position, 20.0);
    QCOMPARE(a.point[2].speed, 30.0);
    a /= 4.0;
    QCOMPARE(a.point[2].position, 5.0);
    // The positions are now 1, 2, 5, 4, 5, 6, 7 and 8, so 4.9 is within their reach and 100 is
    // beyond all of them.
    QVERIFY(a.CheckAxisValue(4.9));
    QVERIFY(!a.CheckAxisValue(100.0));
    CFC copy;
    copy.Set(&a);
    QCOMPARE(copy.point[7].position, a.point[7].position);
    QCOMPARE(copy.point[7].speed, a.point[7].speed);
}

void TstCFC::debugLines()
{
    CFC c;
    c.point[0] = {1.5, -2.0};
    LogCapture log;
    c.Debug("start");
    // The title comes first, then one line of positions and one of speeds, eight values each with
    // six decimals.
    QCOMPARE(log.lines().value(0), QStringLiteral("start"));
    QCOMPARE(log.lines().value(1), QStringLiteral("Coord: 1.500000 0.000000 0.000000 0.000000 "
                                                  "0.000000 0.000000 0.000000 0.000000"));
    QCOMPARE(log.lines().value(2), QStringLiteral("Speed: -2.000000 0.000000 0.000000 0.000000 "
                                                  "0.000000 0.000000 0.000000 0.000000"));
}

ZEL_TEST(TstCFC)
#include "tst_cfc.moc"
