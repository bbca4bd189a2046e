// The imported tube model: STEP files the test writes from our own solids (turned, moved, in
// millimetres or inches) read into STEPShape, aligned with the tube axis, and their profile
// recognised from the faces and the section outline.

#include "shapemeasure.h"

#include <cam/kcontour.h>
#include <core/tubesettings.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/aiscangle_t.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/kontour3d.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/face_item_t.h>
#include <tube/solid/principalaxis.h>
#include <tube/solid/steploader.h>
#include <tube/solid/stepmodel.h>
#include <tube/solid/tubemodel3d.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Builder.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cmath>
#include <stdexcept>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace stepimport {

const gp_Ax1 xAxis(gp::Origin(), gp::DX());

// The kernel makes a fault its exception by a jump out of its signal handler, past the frames
// that hold references to the entities they were transferring (a plane, its placement and the
// placement's directions) and to the failure it raised: those stay allocated, by the kernel's
// design. The leak check passes over what is allocated while one of these lives (on this
// thread), and only then.
struct KernelJumpAllocations {
#ifdef __SANITIZE_ADDRESS__
    __lsan::ScopedDisabler leakCheckOff;
#endif
};

TopoDS_Shape turnedAboutX(const TopoDS_Shape &shape, double angle)
{
    return TubeModel3D::rotateShape(shape, xAxis, angle);
}

// The solid of `section` drawn along +X by `length`.
TopoDS_Shape prismOf(const TopoDS_Wire &section, double length)
{
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(section, Standard_False).Face();
    return BRepPrimAPI_MakePrism(face, gp_Vec(length, 0.0, 0.0)).Shape();
}

// Writes `shape` as a STEP file, its numbers in `unit` ("MM" or "INCH").
bool writeStepFixture(const TopoDS_Shape &shape, const QString &path, const char *unit)
{
    initStepTranslator();
    Interface_Static::SetCVal("xstep.cascade.unit", unit);
    Interface_Static::SetCVal("write.step.unit", unit);
    STEPControl_Writer writer;
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone)
        return false;
    return writer.Write(QFile::encodeName(path).constData()) == IFSelect_RetDone;
}

// Our channel model (tests/tube/data/channel-inch.step) with the line `from` replaced by `to`;
// empty when the model does not hold `from`.
QByteArray channelModelWith(const QByteArray &from, const QByteArray &to)
{
    QFile file(QStringLiteral(ZEL_TEST_DATA "/channel-inch.step"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray data = file.readAll();
    if (from.isEmpty())
        return data;
    const int at = data.indexOf(from);
    if (at < 0)
        return QByteArray();
    return data.replace(at, from.size(), to);
}

bool stepPointInside(const TopoDS_Shape &solid, double x, double y, double z)
{
    return tubeshapes::inside(solid, x, y, z);
}

AiscW_t stepHRow(double d, double bf, double tw, double tf, double k1)
{
    AiscW_t row;
    row.name = QStringLiteral("test W");
    row.d = d;
    row.bf = bf;
    row.tw = tw;
    row.tf = tf;
    row.k1 = k1;
    return row;
}

AiscAngle_t stepAngleRow(double a, double b, double t, double r)
{
    AiscAngle_t row;
    row.name = QStringLiteral("test L");
    row.leg_long = a;
    row.leg_short = b;
    row.thickness = t;
    row.thickness_decimal = r;
    return row;
}

AiscChannel_t stepChannelRow(double d, double bf, double tw, double tf, double r)
{
    AiscChannel_t row;
    row.name = QStringLiteral("test C");
    row.d = d;
    row.bf = bf;
    row.tw = tw;
    row.tf = tf;
    row.x = r;
    return row;
}

face_item_t faceItem(double position, double area)
{
    face_item_t item;
    item.position = position;
    item.area = area;
    return item;
}

} // namespace stepimport

using namespace stepimport;
using namespace tubeshapes;


class TstStepImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void millimetreTubeReadsInInches();
    void inchLimit_data();
    void inchLimit();
    void failedReadKeepsModel_data();
    void failedReadKeepsModel();
    void referencesResolve_data();
    void referencesResolve();
    void wrongReferenceTypeRefused_data();
    void wrongReferenceTypeRefused();
    void kernelFaultDoesNotEndTheProgram();
    void readInTheMachineUnit_data();
    void readInTheMachineUnit();
    void loadSTEPThrows();

    void dominantDirection();
    void alignedOntoPlusX();
    void startsAtXZero();
    void quarterTurnWhenTaller_data();
    void quarterTurnWhenTaller();
    void togglesComeBack();
    void equalWeightsTakeFirstGroup();
    void principalAxisAndHelpers();

    void sortFacesOrder();
    void roundTube();
    void rodIsNothing();
    void standingRectangle();
    void angleTurns_data();
    void angleTurns();
    void taperedChannel_data();
    void taperedChannel();
    void uniformChannel_data();
    void uniformChannel();
    void hBeam();
    void hBeamLyingIsChannel();
    void unchainableWire();
    void chosenKindSkipsRecognition();

private:
    // Writes `shape` (numbers in `unit`) into the temporary folder as `name`, imports it and
    // rebuilds the tube from it; false when the fixture could not be written.
    bool importSolid(const TopoDS_Shape &shape, const char *unit = "INCH",
                     const QString &name = QStringLiteral("model.step"));
    QString fixturePath(const QString &name) const { return dir.filePath(name); }

    TubeModel3D *model = nullptr;
    QTemporaryDir dir;
};

void TstStepImport::init()
{
    QVERIFY(dir.isValid());
    TubeShape = TopoDS_Shape();
    STEPShape = TopoDS_Shape();
    StepSection.Projection = TopoDS_Shape();
    StepSection.ProjectedWires.clear();
    StepSection.SectionContour.reset();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
    CutoutsData.clear();
    model = new TubeModel3D;
}

void TstStepImport::cleanup()
{
    delete model;
    model = nullptr;
    TubeShape = TopoDS_Shape();
    STEPShape = TopoDS_Shape();
    StepSection.Projection = TopoDS_Shape();
    StepSection.ProjectedWires.clear();
    StepSection.SectionContour.reset();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
    g_aisc_w_shapes.clear();
    g_aisc_angles.clear();
    g_aisc_channels.clear();
}

bool TstStepImport::importSolid(const TopoDS_Shape &shape, const char *unit, const QString &name)
{
    if (!writeStepFixture(shape, fixturePath(name), unit))
        return false;
    model->openSTEPProject(fixturePath(name));
    model->createTubeShape();
    return true;
}

void TstStepImport::millimetreTubeReadsInInches()
{
    KPart3d &part = *model->getTubePart();
    part.tubeType = 0;
    part.diameter = 100.0;
    part.thickness = 5.0;
    part.length = 1000.0;
    TopoDS_Shape tube;
    model->addRoundTube(tube);
    QVERIFY(writeStepFixture(tube, fixturePath(QStringLiteral("a.b.step")), "MM"));
    model->openSTEPProject(fixturePath(QStringLiteral("a.b.step")));
    QCOMPARE(StepCfg.IsStep, 1);
    QCOMPARE(StepCfg.Shape, 100);
    QVERIFY(model->isStep);
    QCOMPARE(StepCfg.BaseName, QStringLiteral("a"));
    QCOMPARE(StepCfg.LengthUnit, QStringLiteral("millimetre"));
    // Inches, centred on the origin.
    const Extent e = extent(STEPShape);
    ZEL_COMPARE_NEAR_TOL(e.xmax - e.xmin, 39.3701, 1e-4);
    ZEL_COMPARE_NEAR_TOL(e.ymax - e.ymin, 100.0 / 25.4, 1e-4);
    ZEL_COMPARE_NEAR_TOL(e.xmin + e.xmax, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.ymin + e.ymax, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.zmin + e.zmax, 0.0, 1e-6);
}

void TstStepImport::inchLimit_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("scaled");
    QTest::newRow("600 in keeps its size") << 600.0 << false;
    QTest::newRow("600.001 in is millimetres") << 600.001 << true;
}

void TstStepImport::inchLimit()
{
    QFETCH(double, length);
    QFETCH(bool, scaled);
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(5.0, 1.0, 2.0), length, 4.0, 3.0).Shape();
    QVERIFY(writeStepFixture(box, fixturePath(QStringLiteral("box.step")), "INCH"));
    LogCapture capture;
    model->openSTEPProject(fixturePath(QStringLiteral("box.step")));
    const Extent e = extent(STEPShape);
    ZEL_COMPARE_NEAR_TOL(e.xmax - e.xmin, scaled ? length / 25.4 : length, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.ymax - e.ymin, scaled ? 4.0 / 25.4 : 4.0, 1e-6);
    QCOMPARE(capture.contains(QStringLiteral("Automatically convert to inches from mm (/25.4)")),
             scaled);
    QCOMPARE(StepCfg.LengthUnit == QStringLiteral("millimetre"), scaled);
    // The box centred on the origin.
    ZEL_COMPARE_NEAR_TOL(e.xmin + e.xmax, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.ymin + e.ymax, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.zmin + e.zmax, 0.0, 1e-6);
}

void TstStepImport::failedReadKeepsModel_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("directory");
    QTest::newRow("not STEP") << QStringLiteral("no step at all\n") << false;
    QTest::newRow("a folder") << QString() << true;
    // Reads and transfers, but nothing in it is a shape.
    QTest::newRow("no shape") << QStringLiteral(
        "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('x'),'2;1');\nFILE_NAME('x','',(''),(''),'','','');\n"
        "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
        "#1=CARTESIAN_POINT('',(0.,0.,0.));\nENDSEC;\nEND-ISO-10303-21;\n")
                              << false;
    // A face bound naming an entity the file does not define: refused before the kernel
    // reads it.
    QTest::newRow("reference to nothing") << QStringLiteral(
        "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('x'),'2;1');\nFILE_NAME('x','',(''),(''),'','','');\n"
        "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
        "#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=VERTEX_POINT('',#1);\n#3=FACE_BOUND('',#7,.T.);\n"
        "ENDSEC;\nEND-ISO-10303-21;\n")
                                          << false;
}

void TstStepImport::referencesResolve_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("resolves");
    QTest::addColumn<quint64>("missing");
    QTest::newRow("all defined") << QByteArray("#1=A('',#2,(#3,#2));\n#2 = B();\n#3\t=\nC(#1);")
                                 << true << quint64(0);
    QTest::newRow("defined later") << QByteArray("#10=A(#20);#20=B();") << true << quint64(0);
    QTest::newRow("one missing") << QByteArray("#1=A(#2,#3);#2=B();") << false << quint64(3);
    QTest::newRow("within a string") << QByteArray("#1=A('see #5 and ''#6''',#1);") << true
                                     << quint64(0);
    QTest::newRow("within a comment") << QByteArray("/* #9 */#1=A(/*#8*/#1);") << true
                                      << quint64(0);
    QTest::newRow("after a doubled quote") << QByteArray("#1=A('it''s',#4);") << false
                                           << quint64(4);
    QTest::newRow("unclosed string") << QByteArray("#1=A('#7") << true << quint64(0);
    QTest::newRow("unclosed comment") << QByteArray("#1=A(#1);/* #7") << true << quint64(0);
    QTest::newRow("no number") << QByteArray("#=A(#);# 1") << true << quint64(0);
    QTest::newRow("number too long")
        << QByteArray("#1=A(#99999999999999999999999);") << false << quint64(0);
    QTest::newRow("empty") << QByteArray() << true << quint64(0);
}

void TstStepImport::referencesResolve()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, resolves);
    QFETCH(quint64, missing);
    quint64 found = 12345;
    QCOMPARE(stepReferencesResolve(data, &found), resolves);
    QCOMPARE(found, missing);
    // Not one of these is a model.
    QVERIFY(readStepData(data).IsNull());
}

void TstStepImport::wrongReferenceTypeRefused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("problem");
    // The kernel's transfer read through the empty location and ended the program.
    QTest::newRow("placement located at a direction")
        << QByteArray("#33 = AXIS2_PLACEMENT_3D('',#34,#35,#36);")
        << QByteArray("#33 = AXIS2_PLACEMENT_3D('',#35,#35,#36);")
        << QStringLiteral("#33 AXIS2_PLACEMENT_3D: parameter 2 names #35, DIRECTION, where it "
                          "takes a cartesian point");
    QTest::newRow("line through a direction")
        << QByteArray("#27 = LINE('',#28,#29);") << QByteArray("#27 = LINE('',#30,#29);")
        << QStringLiteral(
               "#27 LINE: parameter 2 names #30, DIRECTION, where it takes a cartesian point");
    QTest::newRow("face bound on a plane")
        << QByteArray("#18 = FACE_BOUND('',#19,.T.);")
        << QByteArray("#18 = FACE_BOUND('',#32,.T.);")
        << QStringLiteral("#18 FACE_BOUND: parameter 2 names #32, PLANE, where it takes a loop");
    QTest::newRow("shell of a point and faces")
        << QByteArray("#16 = CLOSED_SHELL('',(#17,") << QByteArray("#16 = CLOSED_SHELL('',(#23,")
        << QStringLiteral(
               "#16 CLOSED_SHELL: parameter 2 names #23, CARTESIAN_POINT, where it takes faces");
    QTest::newRow("edge along a vertex")
        << QByteArray("#21 = EDGE_CURVE('',#22,#24,#26,.T.);")
        << QByteArray("#21 = EDGE_CURVE('',#22,#24,#22,.T.);")
        << QStringLiteral(
               "#21 EDGE_CURVE: parameter 4 names #22, VERTEX_POINT, where it takes a curve");
    QTest::newRow("edge loop of a vertex")
        << QByteArray("#19 = EDGE_LOOP('',(#20,#55,#83,#111));")
        << QByteArray("#19 = EDGE_LOOP('',(#20,#55,#83,#22));")
        << QStringLiteral("#19 EDGE_LOOP: parameter 2 names #22, VERTEX_POINT, where it takes "
                          "oriented edges");
    QTest::newRow("face without its surface")
        << QByteArray("#17 = ADVANCED_FACE('',(#18),#32,.T.);")
        << QByteArray("#17 = ADVANCED_FACE('',(#18),$,.T.);")
        << QStringLiteral(
               "#17 ADVANCED_FACE: parameter 3 holds no reference where it takes a surface");
    QTest::newRow("placement short of parameters")
        << QByteArray("#33 = AXIS2_PLACEMENT_3D('',#34,#35,#36);")
        << QByteArray("#33 = AXIS2_PLACEMENT_3D('',#34);")
        << QStringLiteral("#33 AXIS2_PLACEMENT_3D: 2 parameters where it takes 4");
    QTest::newRow("curve on a surface of a direction")
        << QByteArray("#26 = SURFACE_CURVE('',#27,(#31,#43),.PCURVE_S1.);")
        << QByteArray("#26 = SURFACE_CURVE('',#27,(#31,#30),.PCURVE_S1.);")
        << QStringLiteral("#26 SURFACE_CURVE: parameter 3 names #30, DIRECTION, where it takes "
                          "curves on a surface or surfaces");
}

void TstStepImport::wrongReferenceTypeRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, problem);
    // The good model reads, and passes the check.
    const QByteArray good = channelModelWith(QByteArray(), QByteArray());
    QVERIFY(!good.isEmpty());
    QString found = QStringLiteral("not cleared");
    QVERIFY(stepReferencesResolve(good, nullptr, &found));
    QCOMPARE(found, QString());
    const QString goodPath = fixturePath(QStringLiteral("channel.step"));
    {
        QFile file(goodPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(good), qint64(good.size()));
    }
    model->openSTEPProject(goodPath);
    QVERIFY(model->isStep);
    const TopoDS_Shape kept = STEPShape;
    ZEL_COMPARE_NEAR_TOL(extent(kept).xmax - extent(kept).xmin, 30.0, 1e-6);

    const QByteArray bad = channelModelWith(from, to);
    QVERIFY(!bad.isEmpty());
    quint64 missing = 7;
    QVERIFY(!stepReferencesResolve(bad, &missing, &found));
    QCOMPARE(found, problem);
    QCOMPARE(missing, quint64(0));
    QVERIFY(readStepData(bad).IsNull());

    // Through the tube screen's import: refused with the file's message, the imported model
    // kept apart; the next build is no tube (the screen's tests follow that).
    const QString badPath = fixturePath(QStringLiteral("channel-wrong.step"));
    {
        QFile file(badPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bad), qint64(bad.size()));
    }
    MessageCollector messages;
    LogCapture capture;
    model->openSTEPProject(badPath);
    QVERIFY(!model->isStep);
    QCOMPARE(StepCfg.IsStep, 0);
    QVERIFY(STEPShape.IsSame(kept));
    QVERIFY(capture.contains(QStringLiteral("STEP read error:: ") + problem));
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("The STEP file \"%1\" could not be read; there is no "
                                        "tube.")
                             .arg(badPath)});
}

void TstStepImport::kernelFaultDoesNotEndTheProgram()
{
    // The faulty file handed to the kernel without the check: its transfer reads through the
    // placement's empty location, which ended this program. With the kernel's signal handling
    // the fault is a failure of the kernel (taken by its own handling of the entity, or thrown
    // as its Standard_Failure), and the handler in place before comes back.
    const QString path = fixturePath(QStringLiteral("unchecked.step"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(channelModelWith("#33 = AXIS2_PLACEMENT_3D('',#34,#35,#36);",
                                    "#33 = AXIS2_PLACEMENT_3D('',#35,#35,#36);"));
    }
    struct sigaction before {};
    QCOMPARE(sigaction(SIGSEGV, nullptr, &before), 0);
    initStepTranslator();
    STEPControl_Reader reader;
    {
        const KernelJumpAllocations kernelJump;
        QCOMPARE(reader.ReadFile(QFile::encodeName(path).constData()), IFSelect_RetDone);
        try {
            transferStepRoots(reader);
        } catch (const Standard_Failure &error) {
            QVERIFY2(QByteArray(error.DynamicType()->Name()).startsWith("OSD_"),
                     error.DynamicType()->Name());
        }
    }
    struct sigaction after {};
    QCOMPARE(sigaction(SIGSEGV, nullptr, &after), 0);
    QVERIFY(after.sa_handler == before.sa_handler);
    QCOMPARE(after.sa_flags & SA_SIGINFO, before.sa_flags & SA_SIGINFO);

    // A good model transfers as before.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 2.0, 1.0).Shape();
    QVERIFY(writeStepFixture(box, fixturePath(QStringLiteral("box.step")), "INCH"));
    STEPControl_Reader second;
    QCOMPARE(second.ReadFile(QFile::encodeName(fixturePath(QStringLiteral("box.step"))).constData()),
             IFSelect_RetDone);
    transferStepRoots(second);
    ZEL_COMPARE_NEAR_TOL(volume(second.OneShape()), 20.0, 1e-6);
}

void TstStepImport::failedReadKeepsModel()
{
    QFETCH(QString, content);
    QFETCH(bool, directory);
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 2.0, 1.0).Shape();
    QVERIFY(writeStepFixture(box, fixturePath(QStringLiteral("good.step")), "INCH"));
    model->openSTEPProject(fixturePath(QStringLiteral("good.step")));
    QVERIFY(model->isStep);
    const TopoDS_Shape good = STEPShape;
    StepCfg.Shape = 1;

    const QString bad = fixturePath(QString::fromLatin1(QTest::currentDataTag()) + ".step");
    if (directory) {
        QVERIFY(QDir().mkpath(bad));
    } else {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toLatin1());
    }
    MessageCollector messages;
    LogCapture capture;
    model->openSTEPProject(bad);
    QVERIFY(STEPShape.IsSame(good));
    QVERIFY(!model->isStep);
    QCOMPARE(StepCfg.IsStep, 0);
    QCOMPARE(StepCfg.Shape, 1);
    QCOMPARE(StepCfg.BaseName, QStringLiteral("good"));
    QVERIFY(capture.contains(QStringLiteral("ERROR::Failed to read STEP file")));
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY(messages.texts().first().contains(bad));
}

// A tube drawn in millimetres (400 long, 50 across, wall 2) or in inches (15.75 long, 2
// across, wall 0.08) reads in the machine's unit: its true size on a metric machine and on an
// inch machine alike, the unit its file declares converted.
void TstStepImport::readInTheMachineUnit_data()
{
    QTest::addColumn<QString>("fileUnit");
    QTest::addColumn<int>("inchMachine");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("diameter");
    QTest::newRow("mm file, metric machine") << "MM" << 0 << 400.0 << 50.0;
    QTest::newRow("mm file, inch machine") << "MM" << 1 << 400.0 / 25.4 << 50.0 / 25.4;
    QTest::newRow("inch file, metric machine") << "INCH" << 0 << 15.75 * 25.4 << 2.0 * 25.4;
    QTest::newRow("inch file, inch machine") << "INCH" << 1 << 15.75 << 2.0;
}

void TstStepImport::readInTheMachineUnit()
{
    QFETCH(QString, fileUnit);
    QFETCH(int, inchMachine);
    QFETCH(double, length);
    QFETCH(double, diameter);
    const bool mmFile = fileUnit == QStringLiteral("MM");
    KPart3d &part = *model->getTubePart();
    part.tubeType = 0;
    part.diameter = mmFile ? 50.0 : 2.0;
    part.thickness = mmFile ? 2.0 : 0.08;
    part.length = mmFile ? 400.0 : 15.75;
    TopoDS_Shape tube;
    model->addRoundTube(tube);
    const QString path = fixturePath(QStringLiteral("tube.step"));
    QVERIFY(writeStepFixture(tube, path, fileUnit.toLatin1().constData()));

    FakeCoreBase core;
    core.inch = inchMachine;
    ScopedCoreObject scoped(&core);
    LogCapture capture;
    model->openSTEPProject(path);
    QCOMPARE(StepCfg.IsStep, 1);
    QVERIFY(!capture.contains(QStringLiteral("Automatically convert to inches from mm")));
    const Extent e = extent(STEPShape);
    ZEL_COMPARE_NEAR_TOL(e.xmax - e.xmin, length, 1e-4);
    ZEL_COMPARE_NEAR_TOL(e.ymax - e.ymin, diameter, 1e-4);
    ZEL_COMPARE_NEAR_TOL(e.zmax - e.zmin, diameter, 1e-4);

    // The tube built from it is a round tube of that size, starting at X 0.
    part.tubeType = 3;
    model->createTubeShape();
    QCOMPARE(StepCfg.Shape, 0);
    ZEL_COMPARE_NEAR_TOL(StepCfg.ArcRadius, diameter / 2.0, 1e-4 * diameter);
    const Extent t = extent(TubeShape);
    ZEL_COMPARE_NEAR_TOL(t.xmin, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(t.xmax, length, 1e-4);
}

void TstStepImport::loadSTEPThrows()
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 2.0, 1.0).Shape();
    QVERIFY(writeStepFixture(box, fixturePath(QStringLiteral("l.step")), "INCH"));
    const TopoDS_Shape read = TubeModel3D::loadSTEP(fixturePath(QStringLiteral("l.step")));
    ZEL_COMPARE_NEAR_TOL(volume(read), 20.0, 1e-6);
    QVERIFY(STEPShape.IsNull());
    QCOMPARE(StepCfg.Shape, -1);
    try {
        TubeModel3D::loadSTEP(fixturePath(QStringLiteral("missing.step")));
        QFAIL("no error thrown");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("Failed to read STEP file"));
    }
}

void TstStepImport::dominantDirection()
{
    // A tube along -X: its cylinders and seams all point along -X.
    const TopoDS_Shape minusX =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), -gp::DX()), 1.0, 20.0).Shape();
    QVERIFY(findPrincipalDir(minusX).IsEqual(-gp::DX(), 1e-12));
    // A solid without cylinders or straight edges: +X.
    QVERIFY(findPrincipalDir(TopoDS_Shape()).IsEqual(gp::DX(), 1e-12));
    const TopoDS_Shape turned = findPrincipalAxis1(minusX);
    QVERIFY(findPrincipalDir(turned).IsEqual(gp::DX(), 1e-9));
    const Extent e = extent(turned);
    ZEL_COMPARE_NEAR_TOL(e.xmin, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.xmax, 20.0, 1e-6);
}

void TstStepImport::alignedOntoPlusX()
{
    const TopoDS_Shape tube =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DX()), 1.0, 20.0).Shape();
    // Within 1e-6 rad of +X: the same shape back.
    const TopoDS_Shape nearly = TubeModel3D::rotateShape(tube, gp_Ax1(gp::Origin(), gp::DZ()), 5e-7);
    LogCapture capture;
    QVERIFY(findPrincipalAxis1(nearly).IsSame(nearly));
    QVERIFY(capture.contains(QStringLiteral("fromDir.IsEqual(toDir, 1.e-6)")));
    // 2e-6 rad off: turned onto +X.
    const TopoDS_Shape off = TubeModel3D::rotateShape(tube, gp_Ax1(gp::Origin(), gp::DZ()), 2e-6);
    const TopoDS_Shape aligned = findPrincipalAxis1(off);
    QVERIFY(!aligned.IsSame(off));
    QVERIFY(findPrincipalDir(aligned).IsEqual(gp::DX(), 1e-9));
}

void TstStepImport::startsAtXZero()
{
    // Along -Y, moved: the import centres it, the alignment lays it along +X from X 0.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(3.0, 4.0, 5.0), 2.0, 30.0, 1.0).Shape();
    QVERIFY(importSolid(box));
    StepCfg.Shape = 1;
    model->createTubeShape();
    const Extent e = extent(TubeShape);
    ZEL_COMPARE_NEAR_TOL(e.xmin, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.xmax, 30.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(volume(TubeShape), 60.0, 1e-6);
    // Wider than tall afterwards.
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeA, 2.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeB, 1.0, 1e-6);
    // The imported solid itself stays as imported.
    ZEL_COMPARE_NEAR_TOL(extent(STEPShape).ymax, 15.0, 1e-6);
}

void TstStepImport::quarterTurnWhenTaller_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("turned");
    QTest::newRow("taller by 0.002") << 2.0 + 0.002 << false;
    QTest::newRow("taller by 0.0021") << 2.0 + 0.0021 << true;
    QTest::newRow("square") << 2.0 << false;
}

void TstStepImport::quarterTurnWhenTaller()
{
    QFETCH(double, height);
    QFETCH(bool, turned);
    // Already along +X from X 0 and from Y 0, Z 0, so the box's sides compare as written.
    STEPShape = BRepPrimAPI_MakeBox(40.0, 2.0, height).Shape();
    StepCfg.Shape = 1;
    model->setSTEP(true);
    model->createTubeShape();
    const Extent e = extent(TubeShape);
    ZEL_COMPARE_NEAR_TOL(e.ymax - e.ymin, turned ? height : 2.0, 1e-9);
    ZEL_COMPARE_NEAR_TOL(e.zmax - e.zmin, turned ? 2.0 : height, 1e-9);
}

void TstStepImport::togglesComeBack()
{
    // An L along X: every quarter turn shows in its box.
    STEPShape = prismOf(TubeModel3D::makeLWire(4.0, 2.0, 0.5), 30.0);
    StepCfg.Shape = 4;
    model->setSTEP(true);
    model->createTubeShape();
    const Extent start = extent(TubeShape);
    const double startVolume = volume(TubeShape);
    const bool startInside = stepPointInside(TubeShape, 15.0, -1.9, -0.9);
    for (int *toggle : {&StepCfg.ToggleX, &StepCfg.ToggleY, &StepCfg.ToggleZ}) {
        for (int press = 1; press <= 4; ++press) {
            *toggle = press % 4;
            model->createTubeShape();
            if (press == 1 && toggle == &StepCfg.ToggleX)
                QVERIFY(std::abs(extent(TubeShape).zmax - start.zmax) > 0.1);
        }
        const Extent e = extent(TubeShape);
        ZEL_COMPARE_NEAR_TOL(e.xmin, start.xmin, 1e-6);
        ZEL_COMPARE_NEAR_TOL(e.xmax, start.xmax, 1e-6);
        ZEL_COMPARE_NEAR_TOL(e.ymin, start.ymin, 1e-6);
        ZEL_COMPARE_NEAR_TOL(e.zmax, start.zmax, 1e-6);
        ZEL_COMPARE_NEAR_TOL(volume(TubeShape), startVolume, 1e-6);
        QCOMPARE(stepPointInside(TubeShape, 15.0, -1.9, -0.9), startInside);
    }
}

void TstStepImport::equalWeightsTakeFirstGroup()
{
    // Two straight edges of equal length: +Y met first, -Z last. Taken from the last, -Z
    // opens the first group and wins the tie.
    BRep_Builder builder;
    TopoDS_Compound both;
    builder.MakeCompound(both);
    builder.Add(both, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 5, 0)).Edge());
    builder.Add(both, BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(1, 0, -5)).Edge());
    QVERIFY(findPrincipalDir(both).IsEqual(-gp::DZ(), 1e-12));
    // A heavier group wins whatever the order; opposite directions are groups of their own.
    builder.Add(both, BRepBuilderAPI_MakeEdge(gp_Pnt(2, 0, 0), gp_Pnt(2, 3, 0)).Edge());
    QVERIFY(findPrincipalDir(both).IsEqual(gp::DY(), 1e-12));
    builder.Add(both, BRepBuilderAPI_MakeEdge(gp_Pnt(3, 0, 0), gp_Pnt(3, -9, 0)).Edge());
    QVERIFY(findPrincipalDir(both).IsEqual(-gp::DY(), 1e-12));
}

void TstStepImport::principalAxisAndHelpers()
{
    const TopoDS_Shape bar = BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 0), 2.0, 20.0, 1.0).Shape();
    const gp_Ax1 axis = FindPrincipalAxis(bar);
    QVERIFY(axis.Direction().IsParallel(gp::DY(), 1e-9));
    ZEL_COMPARE_NEAR_TOL(axis.Location().Y(), 0.0, 1e-9);
    ZEL_COMPARE_NEAR_TOL(axis.Location().X(), 1.0, 1e-9);
    // Laid along X by the axis of least inertia.
    const TopoDS_Shape laid = AlignPipeToXAxis(bar);
    const Extent e = extent(laid);
    ZEL_COMPARE_NEAR_TOL(e.xmax - e.xmin, 20.0, 1e-6);
    // One along -X already: turned half a turn about +Y.
    const TopoDS_Shape minusX = BRepPrimAPI_MakeBox(gp_Pnt(-20, 0, 0), 20.0, 1.0, 2.0).Shape();
    {
        LogCapture capture;
        const Extent turned = extent(AlignPipeToXAxis(minusX));
        ZEL_COMPARE_NEAR_TOL(turned.xmax - turned.xmin, 20.0, 1e-6);
        QVERIFY(capture.contains(QStringLiteral("Already aligned (parallel)")));
    }

    const TopoDS_Shape cylinder =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), 1.0, 7.0).Shape();
    double length = 0.0;
    double planeDistance = 0.0;
    for (TopExp_Explorer faces(cylinder, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face &face = TopoDS::Face(faces.Current());
        length += getCylinderFaceLength(face);
        const double d = TubeModel3D::distanceFaceToPoint(face, gp_Pnt(0, 0, 10));
        if (d >= 0.0)
            planeDistance += d;
        else
            QCOMPARE(BRepAdaptor_Surface(face).GetType(), GeomAbs_Cylinder);
    }
    ZEL_COMPARE_NEAR_TOL(length, 7.0, 1e-9);
    ZEL_COMPARE_NEAR_TOL(planeDistance, 10.0 + 3.0, 1e-9);

    QVERIFY(!HasNonZeroLength(TopoDS_Edge(), 0.0));
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 1e-3)).Edge();
    QVERIFY(HasNonZeroLength(edge, 1e-4));
    QVERIFY(!HasNonZeroLength(edge, 1e-3));
    QVERIFY(isShapeEmpty(TopoDS_Shape()));
    BRep_Builder builder;
    TopoDS_Compound empty;
    builder.MakeCompound(empty);
    QVERIFY(isShapeEmpty(empty));
    QVERIFY(!isShapeEmpty(cylinder));
    model->facesOfShape(cylinder);
    // Unused, but it must measure the bar and return it.
    LogCapture orientation;
    QVERIFY(model->changeOrientation(bar).IsSame(bar));
    QVERIFY(orientation.contains(QStringLiteral("beamLen:: 20")));
    QVERIFY(orientation.contains(QStringLiteral("centroids.size():: 7")));
}

void TstStepImport::sortFacesOrder()
{
    QVector<face_item_t> faces = {faceItem(1.0, 5.0), faceItem(-2.0, 3.0), faceItem(4.0, 5.0),
                                  faceItem(0.5, 1.0)};
    double min = 0.0;
    double max = 0.0;
    sortFaces(faces, min, max);
    QCOMPARE(faces.at(0).area, 1.0);
    QCOMPARE(faces.at(1).area, 3.0);
    // Equal areas: the exchange order leaves 4 before 1.
    QCOMPARE(faces.at(2).position, 4.0);
    QCOMPARE(faces.at(3).position, 1.0);
    QCOMPARE(min, -2.0);
    QCOMPARE(max, 4.0);
    QVector<face_item_t> none;
    sortFaces(none, min, max);
    QCOMPARE(min, -2.0);
}

void TstStepImport::roundTube()
{
    KPart3d &part = *model->getTubePart();
    part.tubeType = 0;
    part.diameter = 4.0;
    part.thickness = 0.25;
    part.length = 30.0;
    TopoDS_Shape tube;
    model->addRoundTube(tube);
    // The faces alone: off the axis, moved back onto it.
    TopoDS_Shape moved = TubeModel3D::translateShape(tube, gp_Vec(0.0, 0.5, -0.3));
    part.tubeType = 3;
    StepCfg.Shape = 100;
    QVERIFY(model->detectShape(moved));
    QCOMPARE(part.tubeType, 0);
    QCOMPARE(StepCfg.Shape, 0);
    QCOMPARE(StepCfg.SizeA, 4.0);
    QCOMPARE(StepCfg.SizeB, 4.0);
    QCOMPARE(StepCfg.ArcRadius, 2.0);
    const Extent e = extent(moved);
    ZEL_COMPARE_NEAR_TOL(e.ymin + e.ymax, 0.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.zmin + e.zmax, 0.0, 1e-6);

    // Through a file, turned onto -Z.
    part.tubeType = 3;
    QVERIFY(importSolid(TubeModel3D::rotateShape(tube, gp_Ax1(gp::Origin(), gp::DY()), M_PI / 2)));
    QCOMPARE(StepCfg.Shape, 0);
    QCOMPARE(part.tubeType, 0);
    QCOMPARE(StepCfg.ArcRadius, 2.0);
    ZEL_COMPARE_NEAR_TOL(volume(TubeShape), volume(tube), 1e-6);
    ZEL_COMPARE_NEAR_TOL(extent(TubeShape).xmin, 0.0, 1e-6);
    QVERIFY(StepSection.SectionContour);
    // The outline's curves are sampled: the extents are the polygon's, within the circle.
    QVERIFY(StepCfg.SizeA <= 4.0 + 1e-9 && StepCfg.SizeA > 3.5);
}

void TstStepImport::rodIsNothing()
{
    const TopoDS_Shape rod =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DX()), 1.0, 20.0).Shape();
    KPart3d &part = *model->getTubePart();
    part.tubeType = 1;
    LogCapture capture;
    QVERIFY(importSolid(rod));
    QCOMPARE(StepCfg.Shape, 100);
    QVERIFY(capture.contains(QStringLiteral("ERROR:: Unlnown StepCfg.Shape 100")));
    // The part keeps its old kind: no contours are read for it until a kind is set.
    part.rawContours.append(Kontour3d(0));
    model->getWires();
    QVERIFY(part.rawContours.isEmpty());
    QVERIFY(capture.contains(QStringLiteral("getWires::STEP_PROFILE_NOT_RECOGNISED")));
}

void TstStepImport::standingRectangle()
{
    KPart3d &part = *model->getTubePart();
    part.tubeType = 1;
    part.width = 100.0;
    part.height = 50.0;
    part.thickness = 2.0;
    part.cornerRadius = 4.0;
    part.length = 200.0;
    TopoDS_Shape tube;
    model->addRectangularTube(tube);
    part.tubeType = 0;
    // A quarter-turn toggle makes it stand after the alignment.
    StepCfg.ToggleX = 1;
    QVERIFY(importSolid(TubeModel3D::translateShape(tube, gp_Vec(10, 20, 30))));
    QCOMPARE(StepCfg.Shape, 1);
    QCOMPARE(part.tubeType, 1);
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeA, 100.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeB, 50.0, 1e-6);
    const Extent e = extent(TubeShape);
    ZEL_COMPARE_NEAR_TOL(e.ymax - e.ymin, 100.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(e.zmax - e.zmin, 50.0, 1e-6);
}

void TstStepImport::angleTurns_data()
{
    QTest::addColumn<double>("turn");
    QTest::addColumn<QString>("legs");
    // The angle's own legs lie at -Y and +Z; each row turns them elsewhere first.
    QTest::newRow("legs +Y +Z") << -M_PI / 2 << QStringLiteral("+Y+Z");
    QTest::newRow("legs +Y -Z") << M_PI << QStringLiteral("+Y-Z");
    QTest::newRow("legs -Y -Z") << M_PI / 2 << QStringLiteral("-Y-Z");
    QTest::newRow("legs -Y +Z") << 0.0 << QStringLiteral("-Y+Z");
}

void TstStepImport::angleTurns()
{
    QFETCH(double, turn);
    g_aisc_angles = {stepAngleRow(4.0, 4.0, 0.5, 0.5)};
    cad3d_settings.a_shape_size_idx = 0;
    KPart3d &part = *model->getTubePart();
    part.tubeType = 4;
    part.length = 30.0;
    TopoDS_Shape angle;
    model->addABeam(angle);
    QVERIFY(!angle.IsNull());
    QVERIFY(stepPointInside(angle, 15.0, -1.9, 0.0));
    STEPShape = turnedAboutX(angle, turn);
    StepCfg.Shape = 100;
    model->setSTEP(true);
    part.tubeType = 0;
    LogCapture capture;
    model->createTubeShape();
    QCOMPARE(StepCfg.Shape, 4);
    QCOMPARE(part.tubeType, 4);
    // Legs back at -Y and +Z, the heel at (-2, 2).
    QVERIFY(stepPointInside(TubeShape, 15.0, -1.9, 0.0));
    QVERIFY(stepPointInside(TubeShape, 15.0, 0.0, 1.9));
    QVERIFY(!stepPointInside(TubeShape, 15.0, 1.0, -1.0));
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeA, 4.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeB, 4.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(StepCfg.Thickness, 0.5, 1e-6);
    QCOMPARE(StepCfg.FlangeThickness, StepCfg.Thickness);
    QCOMPARE(StepCfg.WebThickness, 0.0);
    QVERIFY(capture.contains(QStringLiteral("DETECTED::ANGLE-BEAM::")));
}

void TstStepImport::taperedChannel_data()
{
    QTest::addColumn<double>("turn");
    QTest::newRow("web at +Z") << 0.0;
    QTest::newRow("web at -Z") << M_PI;
    QTest::newRow("web at -Y") << M_PI / 2;
    QTest::newRow("web at +Y") << -M_PI / 2;
}

void TstStepImport::taperedChannel()
{
    QFETCH(double, turn);
    // A channel 6 across its web, flanges 2 deep, inner flange faces tapered.
    g_aisc_channels = {stepChannelRow(6.0, 2.0, 0.3, 0.4, 0.3)};
    cad3d_settings.c_shape_size_idx = 0;
    KPart3d &part = *model->getTubePart();
    part.tubeType = 3;
    part.width = 6.0;
    part.height = 2.0;
    part.length = 30.0;
    TopoDS_Shape channel;
    model->addCBeam(channel);
    QVERIFY(!channel.IsNull());
    // Its web on top.
    QVERIFY(stepPointInside(channel, 15.0, 0.0, 0.9));
    QVERIFY(!stepPointInside(channel, 15.0, 0.0, -0.9));
    // Square enough in its box that the alignment does not turn it: lay it on a 6 wide plate.
    STEPShape = turnedAboutX(channel, turn);
    StepCfg.Shape = 100;
    model->setSTEP(true);
    model->createTubeShape();
    QCOMPARE(StepCfg.Shape, 3);
    QCOMPARE(part.tubeType, 3);
    QVERIFY(stepPointInside(TubeShape, 15.0, 0.0, 0.9));
    QVERIFY(!stepPointInside(TubeShape, 15.0, 0.0, -0.9));
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeA, 6.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeB, 2.0, 1e-6);
    // Half the height less the web's inner face at 1 - 0.3.
    ZEL_COMPARE_NEAR_TOL(StepCfg.Thickness, 0.3, 1e-6);
}

void TstStepImport::uniformChannel_data()
{
    QTest::addColumn<double>("turn");
    QTest::addColumn<bool>("recognised");
    QTest::newRow("web at +Z") << M_PI << true;
    QTest::newRow("web at -Z") << 0.0 << false;
}

void TstStepImport::uniformChannel()
{
    QFETCH(double, turn);
    QFETCH(bool, recognised);
    // makeCWire opens towards +Z: its web at -Z.
    const TopoDS_Shape channel = prismOf(TubeModel3D::makeCWire(6.0, 2.0, 0.3), 30.0);
    STEPShape = turnedAboutX(channel, turn);
    StepCfg.Shape = 100;
    model->setSTEP(true);
    LogCapture capture;
    model->createTubeShape();
    QCOMPARE(StepCfg.Shape, recognised ? 3 : 100);
    if (recognised)
        ZEL_COMPARE_NEAR_TOL(StepCfg.Thickness, 0.3, 1e-6);
    else
        QVERIFY(capture.contains(QStringLiteral("ERROR:: Unlnown StepCfg.Shape 100")));
}

void TstStepImport::hBeam()
{
    // Flanges at y = +-5, 0.5 thick; web 0.4; fillets 0.6.
    g_aisc_w_shapes = {stepHRow(10.0, 8.0, 0.4, 0.5, 0.6)};
    cad3d_settings.h_shape_size_idx = 0;
    KPart3d &part = *model->getTubePart();
    part.tubeType = 6;
    part.length = 40.0;
    TopoDS_Shape beam;
    model->addHBeam(beam);
    QVERIFY(!beam.IsNull());
    part.tubeType = 0;
    QVERIFY(importSolid(TubeModel3D::translateShape(beam, gp_Vec(1, 2, 3))));
    QCOMPARE(StepCfg.Shape, 6);
    QCOMPARE(part.tubeType, 6);
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeA, 10.0, 1e-6);
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeB, 8.0, 1e-6);
    // Twice the origin's distance to the web's faces at z = +-0.2.
    ZEL_COMPARE_NEAR_TOL(StepCfg.WebThickness, 0.4, 1e-6);
    // The flange: the outer face at 5 less the web fillet's centre (at 5 - 0.5 - 0.6 = 3.9,
    // within the sections' three-point arcs) less that fillet's radius, not the radius of the
    // flange tips' smaller rounding (0.1), which would give about 1.0.
    ZEL_COMPARE_NEAR_TOL(StepCfg.ArcCentreY, 3.9, 1e-2);
    ZEL_COMPARE_NEAR_TOL(StepCfg.ArcRadius, 0.6, 1e-2);
    QVERIFY(StepSection.SectionContour);
    ZEL_COMPARE_NEAR_TOL(StepSection.SectionContour->xmax, 5.0, 1e-9);
    ZEL_COMPARE_NEAR_TOL(StepCfg.Thickness, 0.5, 1e-2);
    QCOMPARE(StepCfg.FlangeThickness, StepCfg.Thickness);
    ZEL_COMPARE_NEAR_TOL(StepCfg.CornerRadius, 0.6, 1e-2);
}

void TstStepImport::hBeamLyingIsChannel()
{
    // Flanges 10 wide at z = +-4 after the turn: wider than tall, so the alignment keeps it.
    g_aisc_w_shapes = {stepHRow(8.0, 10.0, 0.4, 0.5, 0.6)};
    cad3d_settings.h_shape_size_idx = 0;
    KPart3d &part = *model->getTubePart();
    part.tubeType = 6;
    part.length = 40.0;
    TopoDS_Shape beam;
    model->addHBeam(beam);
    STEPShape = turnedAboutX(beam, M_PI / 2);
    StepCfg.Shape = 100;
    model->setSTEP(true);
    model->createTubeShape();
    QCOMPARE(StepCfg.Shape, 3);
    QCOMPARE(part.tubeType, 3);
}

void TstStepImport::unchainableWire()
{
    auto edge = [](double y0, double z0, double y1, double z1) {
        return BRepBuilderAPI_MakeEdge(gp_Pnt(0, y0, z0), gp_Pnt(0, y1, z1)).Edge();
    };
    // Each next edge joined at whichever end meets: the second reversed, the first turned.
    const std::unique_ptr<KContour> joined = TubeModel3D::chainSectionEdges(
        {edge(0, 0, 2, 0), edge(2, 1, 2, 0), edge(0, 1, 2, 1), edge(0, 0, 0, 1)});
    QVERIFY(joined);
    // (0,0) (2,0) (2,1) (0,1) and the start again, which the last edge ends on.
    QCOMPARE(joined->vertices.size(), 5);
    QCOMPARE(joined->vertices.at(3).x, 0.0);
    QCOMPARE(joined->vertices.at(3).y, 1.0);
    QCOMPARE(joined->vertices.at(2).x, 2.0);
    QCOMPARE(joined->vertices.at(2).y, 1.0);
    // The second edge meets neither end of the first, though a later one would.
    LogCapture capture;
    QVERIFY(!TubeModel3D::chainSectionEdges(
        {edge(0, 0, 2, 0), edge(2, 1, 0, 1), edge(2, 0, 2, 1), edge(0, 1, 0, 0)}));
    QVERIFY(capture.contains(QStringLiteral("ERROR::WRONG==PROJECTION_EDGES==")));
    // Without an outline nothing is probed or measured: the kind stays, no thickness.
    StepSection.SectionContour.reset();
    StepCfg.Shape = 3;
    model->parseProjection();
    model->applySectionThickness();
    QCOMPARE(StepCfg.Shape, 3);
    QCOMPARE(StepCfg.Thickness, 0.0);
    // A projected section measured: its outline and extents.
    const TopoDS_Shape bar = BRepPrimAPI_MakeBox(gp_Pnt(0, -1, 0), 10.0, 2.0, 1.0).Shape();
    model->makeProjection(bar);
    QVERIFY(StepSection.SectionContour);
    QCOMPARE(StepCfg.SizeA, 2.0);
    QCOMPARE(StepCfg.SizeB, 1.0);
    QVERIFY(!StepSection.Projection.IsNull());
    QVERIFY(!StepSection.ProjectedWires.isEmpty());
}

void TstStepImport::chosenKindSkipsRecognition()
{
    // A kind chosen on the screen: no face test, the section measured again, the part takes it.
    const TopoDS_Shape bar = BRepPrimAPI_MakeBox(30.0, 4.0, 2.0).Shape();
    STEPShape = bar;
    StepCfg.Shape = 1;
    model->setSTEP(true);
    model->getTubePart()->tubeType = 0;
    LogCapture capture;
    model->createTubeShape();
    QVERIFY(!capture.contains(QStringLiteral("SHAPE==DETECT")));
    QCOMPARE(model->getTubePart()->tubeType, 1);
    QCOMPARE(StepCfg.Shape, 1);
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeA, 4.0, 1e-9);
    ZEL_COMPARE_NEAR_TOL(StepCfg.SizeB, 2.0, 1e-9);
}

ZEL_TEST(TstStepImport)
#include "tst_stepimport.moc"
