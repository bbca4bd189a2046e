// The tube model object: its tube part and sewing objects, the STEP mode switch and the
// parse of the tube CAD screen's property tree into the tube part, the end records and the
// cutout records; and the imported model's section record.

#include <cam/kcontour.h>
#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/model/cad3d_properties_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/stepmodel.h>
#include <tube/solid/tubedisplaysink.h>
#include <tube/solid/tubemodel3d.h>

#include "propertytree.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// A tree as the tube CAD screen builds it: the root's profile items, both ends, two cutouts
// and the branches.
cad3d_properties_t fixtureTree()
{
    // Nearly every item carries a value of its own, so an id stored in the wrong field shows up as
    // a mismatch. The order of the children matters as well: cutoutsRebuiltEachParse() reaches the
    // "Cutouts" node by its position, index 2.
    return treeNode(
        QStringLiteral("Main"),
        {treeItem(1, 1.0), treeItem(2, 3.5), treeItem(3, 0.125), treeItem(4, 48.0),
         treeItem(5, 2.0), treeItem(6, 3.0), treeItem(7, 0.25),
         treeItem(39, 0.0, QStringLiteral("frame rail"))},
        {treeNode(QStringLiteral("Left End"),
                  {treeItem(28, 2.0), treeItem(29, 1.5), treeItem(30, 45.0), treeItem(31, 15.0),
                   treeItem(32, 1.0), treeItem(33, 30.0), treeItem(38, 1.7)}),
         treeNode(QStringLiteral("Right End"),
                  {treeItem(28, 1.0), treeItem(29, 2.5), treeItem(30, 60.0), treeItem(31, -10.0),
                   treeItem(32, 0.0), treeItem(33, 22.5), treeItem(38, 2.0)}),
         treeNode(QStringLiteral("Cutouts"), {},
                  {treeNode(QStringLiteral("Cutout #1"),
                            {treeItem(9, 1.0), treeItem(10, 1.0), treeItem(11, 40.0),
                             treeItem(12, 80.0), treeItem(13, 0.75), treeItem(14, 1.25),
                             treeItem(15, 0.5), treeItem(16, 0.125), treeItem(17, 12.0),
                             treeItem(18, 90.0), treeItem(19, 1.0), treeItem(20, 0.3),
                             treeItem(21, 6.0), treeItem(22, 0.2), treeItem(23, 1.0),
                             treeItem(24, 3.0), treeItem(25, 4.0), treeItem(26, 0.1),
                             treeItem(27, 30.0), treeItem(34, 2.9), treeItem(35, 1.75),
                             treeItem(36, 1.0), treeItem(37, 1.0)}),
                   treeNode(QStringLiteral("Cutout #2"), {treeItem(13, 0.5)})}),
         treeNode(QStringLiteral("Branches"), {treeItem(1, 6.0)})});
}

// Drops the shape and the style and only counts the calls. construction() needs no more than its
// address, to see which sink a model holds.
class RecordingSink : public TubeDisplaySink
{
public:
    void displayShape(const TopoDS_Shape &, const TubeDisplayStyle &) override { ++shown; }
    int shown = 0;
};

} // namespace

// The parser writes to global records as well as to the model's own tube part, so the tests share
// state through StepCfg, LeftEndData, RightEndData and CutoutsData. A new test that touches
// another global has to reset it too.
class TstTubeModel3D : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function, and for a data-driven one
    // around each row, so no row sees the records of the row before.
    void init();
    void cleanup();

    void construction();
    void setSTEPOnlyWhenItChanges();
    void parseFixtureTree();
    void rootProfileRounds_data();
    void rootProfileRounds();
    void anglesResetWithoutItems();
    void unknownIdsAreLogged();
    void skippedNodes();
    void cutoutOpenings_data();
    void cutoutOpenings();
    void cutoutsRebuiltEachParse();
    void treesOfAnyShape();
    void sectionContourReplaced();
};

void TstTubeModel3D::init()
{
    // Assigning fresh records puts back the defaults that several tests compare against, such as
    // an end record's connection angle of 90 and its type 0.
    StepCfg = step_cfg_t{};
    LeftEndData = cutout_configuration_t{};
    RightEndData = cutout_configuration_t{};
    CutoutsData.clear();
}

void TstTubeModel3D::cleanup()
{
    // Resetting afterwards too keeps this class's values out of test classes that run later in the
    // same process and read the same globals.
    init();
}

void TstTubeModel3D::construction()
{
    // A model made without a sink must still own a usable tube part; the default diameter of 4.0
    // shows that the part was really constructed.
    TubeModel3D model;
    KPart3d *part = model.getTubePart();
    QVERIFY(part);
    QCOMPARE(part->diameter, 4.0);
    QCOMPARE(model.displaySink(), nullptr);
    QVERIFY(!model.isStep);
    QVERIFY(!model.showCutouts);
    QVERIFY(!model.nestingMode);
    QVERIFY(model.tempFaces.isEmpty());
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(model.surfaceSewing[i].Tolerance(), 1e-6);
        QVERIFY(model.surfaceSewing[i].FaceMode());
        QVERIFY(model.surfaceSewing[i].NonManifoldMode() == Standard_False);
        QVERIFY(model.surfaceShells[i].IsNull());
    }
    // The model holds a plain pointer to the sink. Declared first, the sink is destroyed after the
    // model and outlives it.
    RecordingSink sink;
    TubeModel3D drawn(&sink);
    QCOMPARE(drawn.displaySink(), &sink);
    drawn.setDisplaySink(nullptr);
    QCOMPARE(drawn.displaySink(), nullptr);
}

// setSTEP() acts only on a change of the model's own flag. Turning it on sets IsStep and zeroes
// seven sizes in StepCfg; turning it off clears IsStep and leaves the sizes as they are.
void TstTubeModel3D::setSTEPOnlyWhenItChanges()
{
    TubeModel3D model;
    // Fills StepCfg with non-zero sizes, so that a later 0 can only come from setSTEP(). It
    // captures nothing because StepCfg is global.
    auto measure = []() {
        StepCfg.SizeA = 4.0;
        StepCfg.SizeB = 3.0;
        StepCfg.CornerRadius = 0.5;
        StepCfg.Radius1 = 1.0;
        StepCfg.Radius2 = 1.25;
        StepCfg.Thickness = 0.25;
        StepCfg.Diameter = 2.0;
        StepCfg.WebThickness = 0.3;
    };
    measure();
    model.setSTEP(true);
    QCOMPARE(StepCfg.IsStep, 1);
    QVERIFY(model.isStep);
    // Comparing doubles with QCOMPARE is relative, so against 0.0 only an exact zero passes; a
    // small remainder would fail here.
    for (double size : {StepCfg.SizeA, StepCfg.SizeB, StepCfg.CornerRadius, StepCfg.Radius1,
                        StepCfg.Radius2, StepCfg.Thickness, StepCfg.Diameter})
        QCOMPARE(size, 0.0);
    // The web thickness is not among the sizes that are zeroed, so the value set by measure() has
    // to survive the switch.
    QCOMPARE(StepCfg.WebThickness, 0.3);
    // The part reads the imported model's 0, not its own width.
    QCOMPARE(model.getTubePart()->effectiveWidth(), 0.0);

    // Already on: the measured sizes stay.
    measure();
    // A repeated call must return early. Zeroing again would wipe sizes measured from the imported
    // model since the mode was turned on.
    model.setSTEP(true);
    QCOMPARE(StepCfg.SizeA, 4.0);
    QCOMPARE(StepCfg.Diameter, 2.0);

    model.setSTEP(false);
    QCOMPARE(StepCfg.IsStep, 0);
    QVERIFY(!model.isStep);
    QCOMPARE(StepCfg.SizeA, 4.0);

    // Already off: IsStep set elsewhere is left alone.
    StepCfg.IsStep = 1;
    // This tells the two flags apart: the model's isStep is false while the global IsStep is 1.
    // Were the change judged by the global, this call would write 0 to it.
    model.setSTEP(false);
    QCOMPARE(StepCfg.IsStep, 1);
}

void TstTubeModel3D::parseFixtureTree()
{
    TubeModel3D model;
    KPart3d &part = *model.getTubePart();
    // No item of the tree sets this field, so the value given here must come through the parse
    // unchanged.
    part.halfWebThickness = 0.2;
    cad3d_properties_t tree = fixtureTree();
    // The capture has to exist before the parse, because the checks at the end look for log lines
    // written during it.
    LogCapture capture;
    model.parseTube(&tree);

    QCOMPARE(part.tubeType, 1);
    QCOMPARE(part.diameter, 3.5);
    QCOMPARE(part.thickness, 0.125);
    QCOMPARE(part.length, 48.0);
    QCOMPARE(part.width, 2.0);
    QCOMPARE(part.height, 3.0);
    QCOMPARE(part.cornerRadius, 0.25);
    QCOMPARE(part.name, QStringLiteral("frame rail"));
    QCOMPARE(part.halfWebThickness, 0.2);

    QCOMPARE(part.leftCutType, 2);
    QCOMPARE(part.leftConnectionDiameter, 1.5);
    QCOMPARE(part.leftConnectionAngle, 45.0);
    QCOMPARE(part.leftRotationAngle, 15.0);
    QCOMPARE(part.leftWeldPreparation, 1);
    QCOMPARE(part.leftBevelAngle, 30.0);
    // The contour base is truncated, not rounded: item 38 holds 1.7 and gives 1, where rounding
    // would give 2.
    QCOMPARE(part.leftContourBase, 1);
    QCOMPARE(part.rightCutType, 1);
    QCOMPARE(part.rightConnectionDiameter, 2.5);
    QCOMPARE(part.rightConnectionAngle, 60.0);
    QCOMPARE(part.rightRotationAngle, -10.0);
    QCOMPARE(part.rightWeldPreparation, 0);
    QCOMPARE(part.rightBevelAngle, 22.5);
    QCOMPARE(part.rightContourBase, 2);

    // The end items that reach the end records; the rest of them keeps its defaults.
    QCOMPARE(LeftEndData.weldPreparation, 1);
    QCOMPARE(LeftEndData.bevelAngle, 30.0);
    QCOMPARE(LeftEndData.contourBase, 1);
    // Items 28 and 30 of an end go to the tube part only. The left end's 45 degrees and cut type 2
    // are in the part above, while its end record still has 90 and 0.
    QCOMPARE(LeftEndData.connectionAngle, 90.0);
    QCOMPARE(LeftEndData.type, 0);
    QCOMPARE(RightEndData.weldPreparation, 0);
    QCOMPARE(RightEndData.bevelAngle, 22.5);
    QCOMPARE(RightEndData.contourBase, 2);

    QCOMPARE(CutoutsData.size(), 2);
    const cutout_configuration_t &first = CutoutsData.at(0);
    QCOMPARE(first.type, 1);
    QCOMPARE(first.weldPreparation, 1);
    QCOMPARE(first.bevelAngle, 40.0);
    QCOMPARE(first.connectionAngle, 80.0);
    QCOMPARE(first.diameter, 0.75);
    QCOMPARE(first.width, 1.25);
    QCOMPARE(first.height, 0.5);
    QCOMPARE(first.cornerRadius, 0.125);
    QCOMPARE(first.rotationAngle, 12.0);
    QCOMPARE(first.positionAngle, 90.0);
    QCOMPARE(first.depth, 1);
    QCOMPARE(first.depthValue, 0.3);
    QCOMPARE(first.positionX, 6.0);
    QCOMPARE(first.distanceFromCenter, 0.2);
    QCOMPARE(first.array, 1);
    QCOMPARE(first.arrayNumber, 3);
    QCOMPARE(first.offsetX, 4.0);
    QCOMPARE(first.offsetY, 0.1);
    QCOMPARE(first.arrayAngle, 30.0);
    // Item 34 holds 2.9 and is truncated to 2. It sets only the number; the list of custom parts
    // is not filled by the parse.
    QCOMPARE(first.custom, 2);
    QVERIFY(first.customParts.isEmpty());
    QCOMPARE(first.lengthX, 1.75);
    QCOMPARE(first.contourBase, 1);
    QCOMPARE(first.motionStrategy, 1);
    // An array of 3 that goes through both walls (depth 1) gives 3 x 2 = 6 openings.
    QCOMPARE(first.cutouts.size(), 6);

    // A cutout with one item: the rest are the record's defaults, one opening.
    const cutout_configuration_t &second = CutoutsData.at(1);
    QCOMPARE(second.diameter, 0.5);
    QCOMPARE(second.width, 1.0);
    QCOMPARE(second.cornerRadius, 0.1);
    QCOMPARE(second.bevelAngle, 37.5);
    QCOMPARE(second.connectionAngle, 90.0);
    QCOMPARE(second.cutouts.size(), 1);
    QCOMPARE(second.cutouts.at(0).firstDistance, 1e20);
    QCOMPARE(second.cutouts.at(0).secondPartialDistance, 1e20);
    QCOMPARE(second.cutouts.at(0).firstKontour, nullptr);
    QCOMPARE(second.cutouts.at(0).secondKontour, nullptr);

    // Every item of the fixture is known; the "Branches" node is not read.
    QVERIFY(!capture.contains(QStringLiteral("Unknown")));
    QVERIFY(!capture.contains(QStringLiteral("NEED==HANDLE")));
    // The "Branches" node holds item 1 with the value 6.0. Had it been read like a root item, the
    // tube type would now be 6.
    QCOMPARE(part.tubeType, 1);
}

// The two conversions differ. The profile is rounded with halves away from zero: 2.5 gives 3 and
// -2.5 gives -3, where rounding halves upwards would give -2. The contour base is cut towards
// zero: 1.7 gives 1, -1.7 gives -1 and 2.99 gives 2.
void TstTubeModel3D::rootProfileRounds_data()
{
    QTest::addColumn<double>("profile");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("contourBase");
    QTest::addColumn<int>("base");
    QTest::newRow("2.5 and 1.7") << 2.5 << 3 << 1.7 << 1;
    QTest::newRow("-2.5 and -1.7") << -2.5 << -3 << -1.7 << -1;
    QTest::newRow("0.49 and 2.99") << 0.49 << 0 << 2.99 << 2;
}

void TstTubeModel3D::rootProfileRounds()
{
    QFETCH(double, profile);
    QFETCH(int, kind);
    QFETCH(double, contourBase);
    QFETCH(int, base);
    TubeModel3D model;
    cad3d_properties_t tree = treeNode(QStringLiteral("Main"), {treeItem(1, profile)},
                                       {treeNode(QStringLiteral("Right End"),
                                                 {treeItem(38, contourBase)})});
    model.parseTube(&tree);
    QCOMPARE(model.getTubePart()->tubeType, kind);
    QCOMPARE(model.getTubePart()->rightContourBase, base);
    // The contour base is stored twice, in the tube part and in the end record, and both copies
    // must be converted alike.
    QCOMPARE(RightEndData.contourBase, base);
}

// The part's connection angles go back to 90 and its rotation angles to 0 when the items are
// absent. Other fields are written only by their items, so a value from an earlier parse stays
// until a later tree replaces it.
void TstTubeModel3D::anglesResetWithoutItems()
{
    TubeModel3D model;
    KPart3d &part = *model.getTubePart();
    // Every value preset here differs from its default, so both a reset and a field left alone can
    // be seen afterwards.
    part.leftConnectionAngle = 45.0;
    part.rightConnectionAngle = 30.0;
    part.leftRotationAngle = 10.0;
    part.rightRotationAngle = -5.0;
    part.length = 33.0;
    part.leftBevelAngle = 12.0;
    LeftEndData.bevelAngle = 12.0;
    LeftEndData.positionX = 0.5;
    cad3d_properties_t tree = treeNode(QStringLiteral("Main"), {},
                                       {treeNode(QStringLiteral("Left End")),
                                        treeNode(QStringLiteral("Right End"))});
    model.parseTube(&tree);
    QCOMPARE(part.leftConnectionAngle, 90.0);
    QCOMPARE(part.rightConnectionAngle, 90.0);
    QCOMPARE(part.leftRotationAngle, 0.0);
    QCOMPARE(part.rightRotationAngle, 0.0);
    // Fields without items keep what they had.
    QCOMPARE(part.length, 33.0);
    QCOMPARE(part.leftBevelAngle, 12.0);
    QCOMPARE(LeftEndData.bevelAngle, 12.0);
    QCOMPARE(LeftEndData.positionX, 0.5);
}

// Whether an id is known depends on the node it stands in: 2 is the diameter at the root but
// unknown under an end, and 28 is the cut type under an end but unknown at the root. Each kind of
// node logs with its own prefix.
void TstTubeModel3D::unknownIdsAreLogged()
{
    TubeModel3D model;
    KPart3d &part = *model.getTubePart();
    cad3d_properties_t tree = treeNode(
        QStringLiteral("Main"), {treeItem(8, 1.0), treeItem(2, 5.0), treeItem(28, 1.0)},
        {treeNode(QStringLiteral("Left End"), {treeItem(2, 7.0), treeItem(33, 20.0)}),
         treeNode(QStringLiteral("Right End"), {treeItem(39, 0.0, QStringLiteral("x"))}),
         treeNode(QStringLiteral("Cutouts"), {},
                  {treeNode(QStringLiteral("Cutout #1"),
                            {treeItem(1, 4.5), treeItem(13, 0.25)})})});
    LogCapture capture;
    model.parseTube(&tree);
    QVERIFY(capture.contains(QStringLiteral("parseTube::NEED==HANDLE== 8")));
    QVERIFY(capture.contains(QStringLiteral("parseTube::NEED==HANDLE== 28")));
    QVERIFY(capture.contains(QStringLiteral("END1====Unknown==param: 2")));
    QVERIFY(capture.contains(QStringLiteral("END2====Unknown==param: 39")));
    // For a cutout the log line carries the item's value after its id.
    QVERIFY(capture.contains(QStringLiteral("CUTOUT====Unknown==param: 1 4.5")));
    // The known items around them are stored; the unknown ones change nothing.
    QCOMPARE(part.diameter, 5.0);
    // Still the default: the root's item 28 must not leak into an end. Likewise the right end's
    // item 39 must not become the tube's name below.
    QCOMPARE(part.leftCutType, 0);
    QCOMPARE(part.leftBevelAngle, 20.0);
    QVERIFY(part.name.isEmpty());
    QCOMPARE(CutoutsData.size(), 1);
    QCOMPARE(CutoutsData.at(0).diameter, 0.25);
    QCOMPARE(CutoutsData.at(0).type, 0);
}

// Node names are compared with their case, so "left end" is not "Left End". A node that does not
// match is passed over with its whole subtree, and its items are not logged as unknown either.
void TstTubeModel3D::skippedNodes()
{
    TubeModel3D model;
    KPart3d &part = *model.getTubePart();
    // One record is put in beforehand; with an empty list the check at the end would pass even if
    // the parse never cleared it.
    CutoutsData.append(cutout_configuration_t{});
    cad3d_properties_t tree = treeNode(
        QStringLiteral("Main"), {},
        {treeNode(QStringLiteral("left end"), {treeItem(29, 9.0), treeItem(38, 1.0)}),
         treeNode(QStringLiteral("RIGHT END"), {treeItem(29, 9.0)}),
         treeNode(QStringLiteral("cutouts"), {}, {treeNode(QStringLiteral("Cutout #1"))}),
         treeNode(QStringLiteral("Branches"), {treeItem(9, 1.0)},
                  {treeNode(QStringLiteral("Branch #1"), {treeItem(13, 2.0)})})});
    LogCapture capture;
    model.parseTube(&tree);
    QCOMPARE(part.leftConnectionDiameter, 0.0);
    QCOMPARE(part.rightConnectionDiameter, 0.0);
    QCOMPARE(LeftEndData.contourBase, 0);
    // No "Cutouts" node: the list is emptied all the same.
    QVERIFY(CutoutsData.isEmpty());
    QVERIFY(capture.lines().filter(QStringLiteral("Unknown")).isEmpty());
}

// Openings = copies x walls. Copies are the array number when the array switch truncates to 1,
// otherwise 1; walls are 2 when the depth rounds to 1, otherwise 1. The array number 5 in the
// first rows is therefore ignored while the switch is 0.
void TstTubeModel3D::cutoutOpenings_data()
{
    QTest::addColumn<double>("array");
    QTest::addColumn<double>("arrayNumber");
    QTest::addColumn<double>("depth");
    QTest::addColumn<int>("openings");
    QTest::newRow("single, top wall") << 0.0 << 5.0 << 0.0 << 1;
    QTest::newRow("single, through") << 0.0 << 5.0 << 1.0 << 2;
    QTest::newRow("single, to a depth") << 0.0 << 0.0 << 2.0 << 1;
    QTest::newRow("array 3, through") << 1.0 << 3.0 << 1.0 << 6;
    QTest::newRow("array 3, top wall") << 1.0 << 3.0 << 0.0 << 3;
    QTest::newRow("array 0") << 1.0 << 0.0 << 1.0 << 0;
    // A negative array number gives no openings at all; it must not reach the list as a negative
    // size.
    QTest::newRow("array of -2") << 1.0 << -2.0 << 1.0 << 0;
    QTest::newRow("array 2.9 truncates to 2") << 1.0 << 2.9 << 0.0 << 2;
    // The switch 0.9 truncates to 0, which means no array, so the array number 4 is ignored and
    // one opening remains. The depth is rounded instead: 0.6 in the next row becomes 1, a through
    // cut.
    QTest::newRow("array 0.9 truncates to none") << 0.9 << 4.0 << 0.0 << 1;
    QTest::newRow("depth 0.6 rounds to through") << 0.0 << 0.0 << 0.6 << 2;
}

void TstTubeModel3D::cutoutOpenings()
{
    QFETCH(double, array);
    QFETCH(double, arrayNumber);
    QFETCH(double, depth);
    QFETCH(int, openings);
    TubeModel3D model;
    // The depth item comes after the array items here but before them in fixtureTree(). Both
    // orders must give the same count, so the openings cannot be settled until the depth and the
    // array are both known.
    cad3d_properties_t tree = treeNode(
        QStringLiteral("Main"), {},
        {treeNode(QStringLiteral("Cutouts"), {},
                  {treeNode(QStringLiteral("Cutout #1"),
                            {treeItem(23, array), treeItem(24, arrayNumber),
                             treeItem(19, depth)})})});
    model.parseTube(&tree);
    QCOMPARE(CutoutsData.size(), 1);
    QCOMPARE(CutoutsData.at(0).cutouts.size(), openings);
    for (const cutout2cfg_t &entry : CutoutsData.at(0).cutouts) {
        QCOMPARE(entry.firstDistance, 1e20);
        QCOMPARE(entry.secondDistance, 1e20);
        QCOMPARE(entry.firstKontour, nullptr);
    }
}

void TstTubeModel3D::cutoutsRebuiltEachParse()
{
    TubeModel3D model;
    cad3d_properties_t tree = fixtureTree();
    model.parseTube(&tree);
    // Parsing the same tree again must give 2 records, not 4: the list is replaced, not extended.
    model.parseTube(&tree);
    QCOMPARE(CutoutsData.size(), 2);
    // Index 2 is the "Cutouts" node of fixtureTree(). The node itself stays, now without children,
    // which is a different case from a tree that has no such node.
    tree.children[2].children.clear();
    model.parseTube(&tree);
    QVERIFY(CutoutsData.isEmpty());
}

void TstTubeModel3D::treesOfAnyShape()
{
    TubeModel3D model;
    KPart3d &part = *model.getTubePart();
    part.length = 30.0;
    // A null tree is accepted and changes nothing in the part; a default-constructed one, below,
    // has no items to store either.
    model.parseTube(nullptr);
    QCOMPARE(part.length, 30.0);

    cad3d_properties_t bare;
    model.parseTube(&bare);
    QCOMPARE(part.length, 30.0);
    QVERIFY(CutoutsData.isEmpty());

    // Values beyond every range: no crash, counts saturate, a huge array is brought down.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Converting a double outside int's range, or a NaN, is undefined in C++, so the parser has to
    // handle these before the cast: 1e300 becomes INT_MAX, -1e300 INT_MIN and NaN 0. Fields of
    // type double take a NaN as it is.
    cad3d_properties_t wild = treeNode(
        QStringLiteral("Main"), {treeItem(1, 1e300), treeItem(-7, nan), treeItem(4, nan)},
        {treeNode(QStringLiteral("Left End"), {treeItem(38, -1e300), treeItem(32, nan)}),
         treeNode(QStringLiteral("Cutouts"), {},
                  {treeNode(QStringLiteral("Cutout #1"),
                            {treeItem(23, nan), treeItem(24, 1e12)}),
                   treeNode(QStringLiteral("Cutout #2"),
                            {treeItem(23, 1.0), treeItem(24, 1e12), treeItem(19, 1.0)}),
                   treeNode(QString(), {}, {treeNode(QStringLiteral("Cutouts"))})})});
    LogCapture capture;
    model.parseTube(&wild);
    QCOMPARE(part.tubeType, INT_MAX);
    QVERIFY(std::isnan(part.length));
    QCOMPARE(LeftEndData.contourBase, INT_MIN);
    QCOMPARE(LeftEndData.weldPreparation, 0);
    // The third child has an empty name and still counts: each child of "Cutouts" makes a record,
    // whatever it is called. The "Cutouts" node nested inside it adds none.
    QCOMPARE(CutoutsData.size(), 3);
    QCOMPARE(CutoutsData.at(0).array, 0);
    // The NaN switch became 0, no array, so the array number of 1e12 does not multiply the
    // openings.
    QCOMPARE(CutoutsData.at(0).cutouts.size(), 1);
    QCOMPARE(CutoutsData.at(1).arrayNumber, 10000);
    // 1e12 first saturates to 2147483647, the number in the log line, and is then brought down to
    // 10000. With the through depth that makes 10000 x 2 openings.
    QCOMPARE(CutoutsData.at(1).cutouts.size(), 20000);
    QVERIFY(capture.contains(QStringLiteral("parseTube::ARRAY_NUMBER_TOO_LARGE:: 2147483647")));
    QCOMPARE(CutoutsData.at(2).cutouts.size(), 1);
}

void TstTubeModel3D::sectionContourReplaced()
{
    // init() does not reset these two globals, so the checks hold only as long as no earlier test
    // in the process leaves an imported shape or section behind.
    QVERIFY(STEPShape.IsNull());
    QVERIFY(StepSection.Projection.IsNull());
    QVERIFY(StepSection.ProjectedWires.isEmpty());
    QVERIFY(!StepSection.SectionContour);
    // Replacing the outline frees the old one (the address sanitizer build sees a leak).
    step_section_t section;
    section.SectionContour = std::make_unique<KContour>(true);
    section.SectionContour->appendVertex({0.0, 0.0, 0.0});
    // Assigning to the unique_ptr deletes the outline it held, vertices included. The two contours
    // differ in their closed flag, so an open one afterwards shows that the new contour is in
    // place.
    section.SectionContour = std::make_unique<KContour>(false);
    QVERIFY(!section.SectionContour->closed);
}

// The class uses Q_OBJECT inside a .cpp, so the generated .moc has to be included after its
// definition; without it the meta-object that QtTest reads the slots from would be undefined.
ZEL_TEST(TstTubeModel3D)
#include "tst_tubemodel3d.moc"
