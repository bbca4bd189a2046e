#include "kerfrig.h"

#include <support/fakecorebase.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QScopedPointer>
#include <QtTest>
#include <cmath>

namespace
{

QString xz(double x, double z)
{
    return KerfRun::point(ZelXPoint(x, 0, z));
}

QString latheLineText(double x1, double z1, double x2, double z2)
{
    return QStringLiteral("90 ") + xz(x1, z1) + QLatin1Char('>') + xz(x2, z2);
}

ZelXPoint at(double x, double z)
{
    return ZelXPoint(x, 0, z);
}

} // namespace

// The compensation on a lathe: the x-z plane, the nose radius from the tool corrections, no
// approach or departure, chamfers for fillets and the artefact rule.
class TstCKerfLathe : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_core.reset(new FakeCoreBase);
        m_core->machine = 1;
        // Tool 3's X correction: G41 D3 takes it negative, so the side flips.
        m_core->variables[4603] = 0.8;
        m_scoped.reset(new ScopedCoreObject(m_core.data()));
    }
    void cleanup()
    {
        m_scoped.reset();
        m_core.reset();
    }

    void noApproachOrDeparture_data();
    void noApproachOrDeparture();
    void sharpOutsideCornerIsChamfered();
    void shortLineBetweenArcsIsSwallowed();

private:
    QScopedPointer<FakeCoreBase> m_core;
    QScopedPointer<ScopedCoreObject> m_scoped;
};

void TstCKerfLathe::noApproachOrDeparture_data()
{
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<double>("r");
    QTest::newRow("radius programming: 0.8") << false << 0.8;
    QTest::newRow("diameter programming: 0.4") << true << 0.4;
}

void TstCKerfLathe::noApproachOrDeparture()
{
    QFETCH(bool, diameter);
    QFETCH(double, r);
    m_core->xDiameter = diameter;
    // Algorithm 0 would add approach and departure lines on a mill.
    m_core->trcAlgorithmValue = 0;
    KerfProgram program;
    program.tech(41, 3).line(at(10, 0)).line(at(10, 10)).tech(40).rapid(at(20, 10));
    KerfRun run(program);
    // Right of the path (flipped G41): along +x the tool is at -z, along +z at +x; the corner
    // is the crossing (10 + r, -r). The move before G40 ends where it was programmed.
    QCOMPARE(
        run.run(),
        (QStringList{QStringLiteral("200 t41 @0,0,0"), latheLineText(0, 0, 10 + r, -r),
                     latheLineText(10 + r, -r, 10, 10), QStringLiteral("200 t40 @") + xz(10, 10),
                     QStringLiteral("89 ") + xz(10, 10) + ">" + xz(20, 10)}));
    // The first line moved in z: bit 2.
    QCOMPARE(run.out[1]->axisMask, quint16(5));
}

void TstCKerfLathe::sharpOutsideCornerIsChamfered()
{
    // Along +x, then a left turn of 150 degrees with the tool on the right: the corner angle is
    // 330 degrees and d = 150 / 360 * 0.8 = 0.33, so a fillet is due, made as one line from
    // P + 0.8 (cos -90, sin -90) to P + 0.8 (cos 60, sin 60) in x-z.
    const double a = 150 * M_PI / 180;
    const double nx = 10 + 5 * std::cos(a);
    const double nz = 5 * std::sin(a);
    KerfProgram program;
    program.tech(41, 3).line(at(10, 0)).line(at(nx, nz));
    KerfRun run(program);
    const double cx = 10 + 0.8 * std::cos(M_PI / 3);
    const double cz = 0.8 * std::sin(M_PI / 3);
    QCOMPARE(run.run(),
             (QStringList{QStringLiteral("200 t41 @0,0,0"), latheLineText(0, 0, 10, -0.8),
                          latheLineText(10, -0.8, cx, cz), latheLineText(cx, cz, nx, nz)}));
    QCOMPARE(run.out[2]->srcLine, 1);
}

void TstCKerfLathe::shortLineBetweenArcsIsSwallowed()
{
    // Two arcs of radius 10 in the XZ plane joined by a line of 0.3 along -x, tangent to the
    // first: the corner angle is pi, above 157.5 degrees, and 0.3 is below r / 2 = 0.4.
    MessageCollector messages;
    KerfProgram program(at(10, 0));
    program.tech(41, 3)
        .arc(at(0, 10), at(0, 0), 1, 1)
        .line(at(-0.3, 10))
        .arc(at(-10.3, 0), at(-0.3, 0), 1, 1);
    KerfRun run(program);
    run.run();
    QCOMPARE(run.out.size(), 3);
    const QCmdRec *first = run.out[1];
    const QCmdRec *second = run.out[2];
    QCOMPARE(first->code, qint32(QCmdRec::CodeArc));
    QCOMPARE(second->code, qint32(QCmdRec::CodeArc));
    QCOMPARE(second->srcLine, 3);
    QCOMPARE(KerfRun::point(second->start), KerfRun::point(first->end));
    // The first arc took the line's end (-0.3, 10) and then ends where the offset circles
    // cross: 10.8 from the second centre, sqrt(100.09) + 0.8 from its own, on the near side.
    const ZelXPoint e = first->end;
    QVERIFY(std::fabs(std::hypot(e.x + 0.3, e.z) - 10.8) < 1e-6);
    QVERIFY(std::fabs(std::hypot(e.x, e.z) - (std::sqrt(100.09) + 0.8)) < 1e-6);
    QVERIFY(e.z > 10);
    QVERIFY(messages.messages().isEmpty());
}

ZEL_TEST(TstCKerfLathe)
#include "tst_ckerflathe.moc"
