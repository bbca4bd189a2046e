#include "../motion/pathrig.h"

#include <core/kinematicsmodel.h>
#include <measure/engine/kheadkinematics.h>
#include <support/zeltestregistry.h>

#include <QStringList>
#include <QtTest>
#include <cmath>
#include <random>

// Five-axis programs (a head of A about X and B about Y, axes configuration 7) run through the
// parser, the interpreter and the compiler with the head kinematics installed, their blocks
// replayed step by step on the interpolator model: every axis, linear and rotary, stays within
// its maximum speed, and nothing turns into no number.
class TstHeadKinematicsPath : public QObject
{
    Q_OBJECT

private slots:
    void fiveAxisMovesKeepTheAxisSpeeds_data();
    void fiveAxisMovesKeepTheAxisSpeeds();
};

namespace
{

// Maximum speeds: x, y, z in units per minute, a and b in degrees per second.
constexpr double LinearMax = 3000;
constexpr double RotaryMax = 30;
constexpr int Moves = 24;

// Lines to random points, A and B within +-30 degrees, some of them turning the head alone, at
// a feed above the linear axes' maximum speed.
QStringList fiveAxisProgram(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> linear(0, 20), angle(-30, 30);
    std::uniform_int_distribution<int> kind(0, 3);
    QStringList program{"G21 G90 G17 F6000"};
    double x = 0, y = 0, z = 0;
    for (int i = 0; i < Moves; ++i) {
        if (kind(random) != 0) {
            x = linear(random);
            y = linear(random);
            z = linear(random) / 4;
        }
        program << QStringLiteral("G1 X%1 Y%2 Z%3 A%4 B%5")
                       .arg(x, 0, 'f', 3)
                       .arg(y, 0, 'f', 3)
                       .arg(z, 0, 'f', 3)
                       .arg(angle(random), 0, 'f', 3)
                       .arg(angle(random), 0, 'f', 3);
    }
    program << "M2";
    return program;
}

} // namespace

void TstHeadKinematicsPath::fiveAxisMovesKeepTheAxisSpeeds_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed : {11u, 2024u, 90125u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TstHeadKinematicsPath::fiveAxisMovesKeepTheAxisSpeeds()
{
    QFETCH(unsigned, seed);
    KHeadKinematics model;
    setKinematicsModel(&model);
    struct Uninstall {
        ~Uninstall() { setKinematicsModel(nullptr); }
    } uninstall;

    PathRig rig;
    rig.core.axesConfig = 7;
    rig.core.axisTypes[3] = 3; // A1, about X
    rig.core.axisTypes[4] = 4; // B1, about Y
    double limit[5];
    for (int axis = 0; axis < 3; ++axis) {
        rig.setAxis(axis, 500, LinearMax);
        limit[axis] = LinearMax / 60;
    }
    for (int axis = 3; axis < 5; ++axis) {
        rig.core.setAcceleration(axis, 20);
        rig.core.maxSpeeds[axis] = RotaryMax;
        limit[axis] = RotaryMax * M_PI / 180;
    }
    QVERIFY(rig.run(fiveAxisProgram(seed)));

    const QVector<BlockReplay::Sample> &samples = rig.replay.samples();
    QVERIFY(samples.size() > 1000);
    // Mean speeds over 5 ms windows of feed steps.
    const double dt = PathRig::StepPeriod;
    const int window = int(std::lround(0.005 / dt));
    double peak[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i + window < samples.size(); ++i) {
        bool jump = false;
        for (int j = i + 1; j <= i + window && !jump; ++j)
            jump = samples[j].jump;
        for (int axis = 0; axis < 5; ++axis) {
            QVERIFY(std::isfinite(samples[i].axis[axis]));
            if (jump)
                continue;
            const double v = std::fabs(samples[i + window].axis[axis] - samples[i].axis[axis]) /
                             (window * dt);
            peak[axis] = std::max(peak[axis], v);
        }
    }
    for (int axis = 0; axis < 5; ++axis)
        QVERIFY2(peak[axis] <= 1.05 * limit[axis] && peak[axis] > 0,
                 qPrintable(QStringLiteral("axis %1 at %2, maximum %3")
                                .arg(axis)
                                .arg(peak[axis])
                                .arg(limit[axis])));
    // The head ends where the program's last line put it.
    const QStringList last = fiveAxisProgram(seed).at(Moves).split(' ');
    const double endA = last.at(4).mid(1).toDouble() * M_PI / 180;
    QVERIFY2(std::fabs(samples.last().axis[3] - endA) < 0.01,
             qPrintable(QString::number(samples.last().axis[3])));
}

ZEL_TEST(TstHeadKinematicsPath)
#include "tst_kheadkinematics_path.moc"
