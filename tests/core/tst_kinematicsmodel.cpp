#include <core/crotation.h>
#include <core/kinematicsmodel.h>
#include <core/qcmdrec.h>
#include <support/fakecorebase.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The kinematics hook: the default model and a model installed in its place, reached through
// the line lengths, the feeds of records and the head rotation.
class TstKinematicsModel : public QObject
{
    Q_OBJECT

private slots:
    void defaultModel();
    void installedModelIsUsed_data();
    void installedModelIsUsed();
    void rotation();
};

namespace
{

// A model that answers with marks, so the dispatch shows which one was asked.
class MarkingModel : public KinematicsModel
{
public:
    double getLineLengthXYZBC(QCmdRec *) const override { return 7.0; }
    void rotationMatrix(const double options[5], double, double, double c,
                        double matrix[3][3]) const override
    {
        seenOption = options[0];
        // About z by c.
        const double m[3][3] = {
            {std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                matrix[r][k] = m[r][k];
    }
    double getFeedSpeed_XYZ(ZelCNCBase &, QCmdRec *, double &ratio) const override
    {
        ratio = 0.25;
        return 1.0;
    }
    double getFeedSpeed_XYZBC(ZelCNCBase &, QCmdRec *, double &) const override { return 2.0; }
    double getFeedSpeed_3DPlasma(ZelCNCBase &, QCmdRec *, double &) const override { return 3.0; }
    mutable double seenOption = -1;
};

class ScopedModel
{
public:
    explicit ScopedModel(const KinematicsModel *model) { setKinematicsModel(model); }
    ~ScopedModel() { setKinematicsModel(nullptr); }
};

} // namespace

void TstKinematicsModel::defaultModel()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    QCmdRec rec(QCmdRec::CodeLine);
    rec.end = ZelXPoint(3, 4, 12);
    rec.end.a = 1;
    rec.axisMask = 0xf;
    // The x-y-z length.
    QCOMPARE(getLineLengthXYZBC(&rec), 13.0);
    QCOMPARE(getLineLengthXYZBC(nullptr), 0.0);
    core.axesConfig = 3;
    QCOMPARE(getLineLengthMix(&rec), 13.0);
    core.axesConfig = 0;
    QCOMPARE(getLineLengthMix(&rec), 0.0);

    // The feed over the axes for every configuration; it fills the axis travel.
    rec.state.setFeedSpeed(600);
    for (int config : {0, 1, 2, 4, 7}) {
        core.axesConfig = config;
        rec.axisTravel[0] = 0;
        double ratio = 0;
        ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&rec, ratio), 10.0);
        QCOMPARE(ratio, 1.0);
        QCOMPARE(rec.axisTravel[0], 3.0f);
    }
}

void TstKinematicsModel::installedModelIsUsed_data()
{
    QTest::addColumn<int>("config");
    QTest::addColumn<double>("feed");
    QTest::addColumn<double>("mix");

    QTest::newRow("XYZ") << 0 << 1.0 << 0.0;
    QTest::newRow("tangential knife, own axes") << 1 << 10.0 << 0.0;
    QTest::newRow("tube") << 2 << 2.0 << 5.0;
    QTest::newRow("4 axes") << 3 << 2.0 << 7.0;
    QTest::newRow("3D plasma") << 4 << 3.0 << 0.0;
    QTest::newRow("jewellery") << 6 << 2.0 << 7.0;
    QTest::newRow("XYZ_B") << 9 << 2.0 << 7.0;
}

void TstKinematicsModel::installedModelIsUsed()
{
    QFETCH(int, config);
    QFETCH(double, feed);
    QFETCH(double, mix);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MarkingModel model;
    ScopedModel installed(&model);
    core.axesConfig = config;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.end = ZelXPoint(3, 4, 0);
    rec.axisMask = 0x3;
    rec.state.setFeedSpeed(600);
    double ratio = 1;
    ZEL_COMPARE_NEAR(core.getFeedSpeedNR(&rec, ratio), feed);
    QCOMPARE(ratio, config == 0 ? 0.25 : 1.0);
    // The tube length is the record's own; the heads' length is the model's.
    ZEL_COMPARE_NEAR(getLineLengthMix(&rec), mix);
}

void TstKinematicsModel::rotation()
{
    CRotation identity;
    double x = 0, y = 0, z = 0;
    identity.Set(0.3, 0.2, 0.1);
    identity.Rotate(1, 2, 3, x, y, z);
    QCOMPARE(x, 1.0);
    QCOMPARE(y, 2.0);
    QCOMPARE(z, 3.0);

    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.variables[6070] = 1;
    MarkingModel model;
    ScopedModel installed(&model);
    CRotation head;
    head.abc();
    head.Set(0, 0, M_PI / 2);
    QCOMPARE(model.seenOption, 1.0);
    head.Rotate(1, 0, 5, x, y, z);
    ZEL_COMPARE_NEAR(x, 0.0);
    ZEL_COMPARE_NEAR(y, 1.0);
    ZEL_COMPARE_NEAR(z, 5.0);
}

ZEL_TEST(TstKinematicsModel)
#include "tst_kinematicsmodel.moc"
