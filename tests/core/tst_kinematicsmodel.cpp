#include <core/kinematicsmodel.h>
#include <core/qcmdrec.h>
#include <support/fakecorebase.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The kinematics hook: the default model and a model installed in its place, reached through
// the line lengths and the feeds of records.
class TstKinematicsModel : public QObject
{
    Q_OBJECT

private slots:
    void defaultModel();
    void installedModelIsUsed_data();
    void installedModelIsUsed();
};

namespace
{

// A model that answers with marks, so the dispatch shows which one was asked.
class MarkingModel : public KinematicsModel
{
public:
    double getLineLengthXYZBC(QCmdRec *) const override { return 7.0; }
    double getFeedSpeed_XYZ(ZelCNCBase &, QCmdRec *, double &ratio) const override
    {
        ratio = 0.25;
        return 1.0;
    }
    double getFeedSpeed_XYZBC(ZelCNCBase &, QCmdRec *, double &) const override { return 2.0; }
    double getFeedSpeed_3DPlasma(ZelCNCBase &, QCmdRec *, double &) const override { return 3.0; }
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

ZEL_TEST(TstKinematicsModel)
#include "tst_kinematicsmodel.moc"
