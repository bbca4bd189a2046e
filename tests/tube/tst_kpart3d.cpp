// The tube part: its defaults, its deep copy, the choice of the end contours that are cut,
// their bevels and extent, the matching of contours to cutout and end configurations, the
// beam-face clipping and the sorts; and the imported model's record that replaces its sizes.

#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Builds one straight segment; every contour in these tests is made of such segments. Fields not
// set here keep the defaults of KSegment3d.
KSegment3d partLine(ZelXPoint start, ZelXPoint end)
{
    KSegment3d s;
    s.start = start;
    s.end = end;
    s.type = 1;
    return s;
}

// An open contour on `surface` of one line from (x0, y, z) to (x1, y, z).
Kontour3d partAlongX(int surface, double x0, double x1, double y = 0.0, double z = 0.0)
{
    // The surface number steers later matching: the assignEndCfg tests expect 0 to fill the second
    // slot of an entry, 1 the first slot and 2 neither.
    Kontour3d contour(surface);
    contour.segments.append(partLine(ZelXPoint(x0, y, z), ZelXPoint(x1, y, z)));
    return contour;
}

// A closed contour on `surface`: a small square around (x, y, z) in the plane X = x.
Kontour3d partRing(int surface, double x, double y, double z)
{
    // The four corners lie 0.1 either side of (y, z), so the mean of the segments' start points is
    // exactly (x, y, z). Tests can therefore give the ring's centre directly as the position to be
    // matched. The centroid itself is not computed here.
    const ZelXPoint p0(x, y - 0.1, z - 0.1), p1(x, y + 0.1, z - 0.1), p2(x, y + 0.1, z + 0.1),
        p3(x, y - 0.1, z + 0.1);
    Kontour3d contour(surface);
    contour.segments = {partLine(p0, p1), partLine(p1, p2), partLine(p2, p3), partLine(p3, p0)};
    contour.closed = true;
    return contour;
}

// Three vertices, the second with a bulge of 0.5, so a copy can be checked for its vertex count as
// well as its bulge. The caller receives sole ownership and hands it to a contour.
std::unique_ptr<KContour> partFlatTriangle()
{
    auto flat = std::make_unique<KContour>(true);
    flat->appendVertex({0.0, 0.0, 0.0});
    flat->appendVertex({3.0, 0.0, 0.5});
    flat->appendVertex({0.0, 4.0, 0.0});
    return flat;
}

// A default contour is recognised by three things together: no segments, surface -1 and no flat
// contour. Surface 0 would not do as the empty value, since it is a real surface in these tests.
bool partEmptyContour(const Kontour3d &contour)
{
    return contour.segments.isEmpty() && contour.surface == -1 && !contour.flatContour;
}

} // namespace

// Tests of KPart3d, run by Qt Test through the private slots; a slot ending in _data supplies the
// rows for the slot of the same name. The part reads global records as well as its own fields, so
// each test starts from the defaults that init() restores and then sets only the globals it is
// about.
class TstKPart3d : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newPart();
    void stepRecordAtStart();
    void effectiveSizes();
    void deepCopy();
    void copyOfNull();
    void clearParts();
    void endChoice_data();
    void endChoice();
    void bevelFollowsWeldPreparation();
    void xtrema_data();
    void xtrema();
    void xtremaOfUnknownKind_data();
    void xtremaOfUnknownKind();
    void assignCfgVisitsEveryOpening_data();
    void assignCfgVisitsEveryOpening();
    void assignCfgOfUnknownKind();
    void assignEndCfgRound();
    void assignEndCfgRectTurnsAboveHundredth();
    void assignEndCfgWithoutOpenings();
    void checkSide_data();
    void checkSide();
    void checkTop_data();
    void checkTop();
    void sorts();
    void pointerListSorts();
    void rolls();

private:
    // These two helpers stand outside the private slots so that Qt Test does not run them as tests
    // of their own.
    static void addFaceClipColumns();
    void checkFaceClip(bool top);
};

// Qt Test calls this before every test function and again before every data row. Without it a
// StepCfg.IsStep or contourBase left by one test would change the sizes or the end contours seen
// by the next.
void TstKPart3d::init()
{
    cad3d_settings = cad3d_settings_t{};
    StepCfg = step_cfg_t{};
    LeftEndData = cutout_configuration_t{};
    RightEndData = cutout_configuration_t{};
}

// Runs after each test or row, also when a check has failed and returned early, so the changed
// globals do not reach code that runs later in the same process.
void TstKPart3d::cleanup()
{
    init();
}

void TstKPart3d::newPart()
{
    KPart3d part;
    QCOMPARE(part.tubeType, 0);
    QCOMPARE(part.diameter, 4.0);
    QCOMPARE(part.thickness, 0.02);
    QCOMPARE(part.length, 20.0);
    QCOMPARE(part.width, 4.0);
    QCOMPARE(part.height, 4.0);
    QCOMPARE(part.cornerRadius, 0.04);
    QCOMPARE(part.leftConnectionAngle, 90.0);
    QCOMPARE(part.rightConnectionAngle, 90.0);
    QCOMPARE(part.leftRotationAngle, 0.0);
    QCOMPARE(part.rightRotationAngle, 0.0);
    QCOMPARE(part.leftBevelAngle, 0.0);
    QCOMPARE(part.halfWebThickness, 0.0);
    QVERIFY(part.name.isEmpty());
    QVERIFY(part.rawContours.isEmpty());
    QVERIFY(part.cutoutContours.isEmpty());
    for (const Kontour3d *contour : {&part.leftEndInner, &part.leftEndOuter,
                                     &part.rightEndInner, &part.rightEndOuter})
        QVERIFY(partEmptyContour(*contour));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(partEmptyContour(part.leftFaceEnds[i]));
        QVERIFY(partEmptyContour(part.rightFaceEnds[i]));
        QCOMPARE(part.faceParts[i], nullptr);
        QCOMPARE(part.faceOutlines[i], nullptr);
        QVERIFY(part.faceCutouts[i].isEmpty());
    }
    // The byte comparison only shows that the part's record equals a default one; the two direct
    // reads after it pin down that this default really holds zeros.
    const part3d_print_data_t zero;
    QCOMPARE(std::memcmp(&part.printData, &zero, sizeof zero), 0);
    QCOMPARE(part.printData.xOffset, 0.0);
    QCOMPARE(part.printData.leadSize, 0.0);
}

void TstKPart3d::stepRecordAtStart()
{
    const step_cfg_t fresh;
    QCOMPARE(fresh.IsStep, 0);
    QCOMPARE(fresh.Shape, -1);
    QCOMPARE(fresh.SizeA, 0.0);
    QCOMPARE(fresh.ToggleX, 0);
    QVERIFY(fresh.StepName.isEmpty());
    // Relies on init() having reset the global StepCfg: with IsStep 0 the part's own width of 3.0
    // is the effective one.
    KPart3d part;
    part.width = 3.0;
    QCOMPARE(part.effectiveWidth(), 3.0);
}

void TstKPart3d::effectiveSizes()
{
    // Every size gets one value in the part and a different one in StepCfg, so each result shows
    // which source was read. SizeA is left at 0 on purpose for the width check further down.
    KPart3d part;
    part.width = 3.0;
    part.height = 2.0;
    part.cornerRadius = 0.2;
    part.thickness = 0.1;
    part.diameter = 5.0;
    part.halfWebThickness = 0.15;
    StepCfg.SizeB = 7.0;
    StepCfg.CornerRadius = 0.5;
    StepCfg.Thickness = 0.25;
    StepCfg.Diameter = 6.0;
    StepCfg.WebThickness = 0.4;
    QCOMPARE(part.effectiveHeight(), 2.0);
    QCOMPARE(part.effectiveHalfWebThickness(), 0.15);

    // An imported model not yet measured: its 0 holds, not the part's width.
    StepCfg.IsStep = 1;
    QCOMPARE(part.effectiveWidth(), 0.0);
    QCOMPARE(part.effectiveHeight(), 7.0);
    QCOMPARE(part.effectiveCornerRadius(), 0.5);
    QCOMPARE(part.effectiveThickness(), 0.25);
    QCOMPARE(part.effectiveDiameter(), 6.0);
    // The record holds the full web thickness while the part holds half of it, so 0.4 in the
    // record has to come back as 0.2.
    QCOMPARE(part.effectiveHalfWebThickness(), 0.2);
}

// Each copy lives in a scope of its own and is destroyed before the source is read again. If copy
// and source shared a flat contour or a face object, the copy's destruction would take it from the
// source and the later reads would fail.
void TstKPart3d::deepCopy()
{
    KPart3d source;
    source.name = QStringLiteral("frame");
    source.tubeType = 1;
    source.length = 12.5;
    source.rightBevelAngle = 30.0;
    source.filletRadius = 0.3;
    source.printData.xOffset = 1.5;
    source.leftEndOuter = partAlongX(0, 0.0, 0.5);
    source.leftEndOuter.flatContour = partFlatTriangle();
    Kontour3d raw = partAlongX(0, 2.0, 3.0);
    raw.flatContour = partFlatTriangle();
    source.rawContours.append(raw);
    source.cutoutContours.append(raw);
    source.leftFaceEnds[1] = partAlongX(3, 0.0, 0.2);

    {
        // An unprocessed part: every face pointer null.
        auto copy = std::make_unique<KPart3d>(&source);
        QCOMPARE(copy->name, QStringLiteral("frame"));
        QCOMPARE(copy->tubeType, 1);
        QCOMPARE(copy->length, 12.5);
        QCOMPARE(copy->rightBevelAngle, 30.0);
        QCOMPARE(copy->filletRadius, 0.3);
        QCOMPARE(copy->printData.xOffset, 1.5);
        QCOMPARE(copy->leftEndOuter.segments.size(), 1);
        QCOMPARE(copy->leftFaceEnds[1].surface, 3);
        // Null face pointers in the source become new empty objects in the copy, not nulls. Code
        // that holds a copy therefore cannot tell an unprocessed part by testing these pointers
        // for null.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(copy->faceOutlines[i]);
            QVERIFY(copy->faceOutlines[i]->segments.isEmpty());
            QVERIFY(copy->faceParts[i]);
            QVERIFY(copy->faceParts[i]->layer.isEmpty());
            QVERIFY(copy->faceCutouts[i].isEmpty());
        }
        QVERIFY(copy->leftEndOuter.flatContour);
        QVERIFY(copy->leftEndOuter.flatContour.get() != source.leftEndOuter.flatContour.get());
        QVERIFY(copy->rawContours.at(0).flatContour.get()
                != source.rawContours.at(0).flatContour.get());
        QVERIFY(copy->cutoutContours.at(0).flatContour.get()
                != source.cutoutContours.at(0).flatContour.get());
    }
    // The first copy is gone by now; these reads show that the source still owns intact flat
    // contours.
    QCOMPARE(source.leftEndOuter.flatContour->vertices.size(), 3);
    QCOMPARE(source.rawContours.at(0).flatContour->vertices.size(), 3);
    QCOMPARE(source.cutoutContours.at(0).flatContour->vertices.at(1).bulge, 0.5);

    // A processed part: its face objects are copied, not shared, and survive the copy.
    source.faceParts[2] = new KImportPart(7, QStringLiteral("holes"));
    // Only part 2, outline 0 and cutout list 2 are filled, so the second copy meets set and null
    // pointers side by side.
    source.faceOutlines[0] = new Kontour3d(2);
    source.faceOutlines[0]->segments.append(partLine(ZelXPoint(0, 0, 0), ZelXPoint(1, 0, 0)));
    source.faceOutlines[0]->flatContour = partFlatTriangle();
    source.faceCutouts[2].append(new Kontour3d(0));
    source.faceCutouts[2].first()->flatContour = partFlatTriangle();
    {
        KPart3d copy(&source);
        QVERIFY(copy.faceParts[2] != source.faceParts[2]);
        QCOMPARE(copy.faceParts[2]->layer, QStringLiteral("holes"));
        QCOMPARE(copy.faceParts[2]->path_id, 7);
        QVERIFY(copy.faceOutlines[0] != source.faceOutlines[0]);
        QCOMPARE(copy.faceOutlines[0]->segments.size(), 1);
        QCOMPARE(copy.faceOutlines[0]->surface, 2);
        QCOMPARE(copy.faceCutouts[2].size(), 1);
        // Different addresses prove separate objects, both for the contour and for the flat
        // contour it holds; copying the contour but sharing its flat contour would pass the first
        // check and fail the second.
        QVERIFY(copy.faceCutouts[2].first() != source.faceCutouts[2].first());
        QVERIFY(copy.faceCutouts[2].first()->flatContour.get()
                != source.faceCutouts[2].first()->flatContour.get());
    }
    QCOMPARE(source.faceParts[2]->layer, QStringLiteral("holes"));
    QCOMPARE(source.faceOutlines[0]->flatContour->vertices.size(), 3);
    QCOMPARE(source.faceCutouts[2].first()->flatContour->vertices.size(), 3);
}

// A null source gives a part with the defaults. Its face pointers stay null, unlike those of a
// copy made from a real part, which are filled with empty objects.
void TstKPart3d::copyOfNull()
{
    KPart3d copy(nullptr);
    QCOMPARE(copy.diameter, 4.0);
    QCOMPARE(copy.faceParts[0], nullptr);
}

void TstKPart3d::clearParts()
{
    // Slot 1 of the parts and list 1 of the cutouts stay empty, and list 2 gets two entries, so
    // clearing has to cope with a null slot and with more than one contour in a list.
    KPart3d part;
    part.faceParts[0] = new KImportPart(0, QString());
    part.faceParts[2] = new KImportPart(0, QString());
    part.faceOutlines[1] = new Kontour3d(3);
    part.faceCutouts[0].append(new Kontour3d(2));
    part.faceCutouts[2].append(new Kontour3d(0));
    part.faceCutouts[2].append(new Kontour3d(0));
    part.clearParts();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(part.faceParts[i], nullptr);
        QVERIFY(part.faceCutouts[i].isEmpty());
    }
    // Clearing drops the face parts and cutouts but keeps the outlines: the contour on surface 3
    // must still be there.
    QVERIFY(part.faceOutlines[1]);
    QCOMPARE(part.faceOutlines[1]->surface, 3);
}

// The rule behind the rows: with a B axis the outer contour is taken whatever the base is; without
// one, base 1 selects the inner contour and bases 0 and 2 the outer. Left and right are decided
// separately, as in the row with left base 1 and right base 0, which gives inner on the left and
// outer on the right.
void TstKPart3d::endChoice_data()
{
    QTest::addColumn<int>("axisB");
    QTest::addColumn<int>("leftBase");
    QTest::addColumn<int>("rightBase");
    QTest::addColumn<bool>("leftOuter");
    QTest::addColumn<bool>("rightOuter");
    QTest::newRow("B axis, internal bases") << 1 << 1 << 1 << true << true;
    QTest::newRow("B axis, union bases") << 1 << 2 << 2 << true << true;
    QTest::newRow("no B axis, left internal") << 0 << 1 << 0 << false << true;
    QTest::newRow("no B axis, right internal") << 0 << 2 << 1 << true << false;
    QTest::newRow("no B axis, external") << 0 << 0 << 0 << true << true;
}

void TstKPart3d::endChoice()
{
    QFETCH(int, axisB);
    QFETCH(int, leftBase);
    QFETCH(int, rightBase);
    QFETCH(bool, leftOuter);
    QFETCH(bool, rightOuter);
    cad3d_settings.AxisB = axisB;
    LeftEndData.contourBase = leftBase;
    RightEndData.contourBase = rightBase;
    KPart3d part;
    // The part's own contour bases are not what decides.
    part.leftContourBase = 1 - leftBase;
    // The part's own bases are set to contradict the global ones: a global 1 becomes 0 here and a
    // global 0 becomes 1. Reading the part's field would flip the choice in the rows without a B
    // axis.
    part.rightContourBase = 1 - rightBase;
    // Addresses are compared, so the functions must return the part's own members and not copies;
    // setBevel() and others change the contour through them. The functions ending in 2 give the
    // contour that was not chosen.
    QCOMPARE(part.leftEnd(), leftOuter ? &part.leftEndOuter : &part.leftEndInner);
    QCOMPARE(part.leftEnd2(), leftOuter ? &part.leftEndInner : &part.leftEndOuter);
    QCOMPARE(part.rightEnd(), rightOuter ? &part.rightEndOuter : &part.rightEndInner);
    QCOMPARE(part.rightEnd2(), rightOuter ? &part.rightEndInner : &part.rightEndOuter);
}

void TstKPart3d::bevelFollowsWeldPreparation()
{
    KPart3d part;
    part.leftWeldPreparation = 1;
    part.leftBevelAngle = 30.0;
    part.rightWeldPreparation = 0;
    part.rightBevelAngle = 37.5;
    // The right end starts with a bevel of 20 degrees, so the test can tell clearing from leaving
    // alone. With weld preparation 0 the stored angle of 37.5 is ignored and the contour ends up
    // with no bevel and angle 0.
    part.rightEndOuter.setBevel(20.0);
    part.setBevel();
    QVERIFY(part.leftEndOuter.bevel);
    QCOMPARE(part.leftEndOuter.bevelAngle, 30.0);
    QVERIFY(!part.rightEndOuter.bevel);
    QCOMPARE(part.rightEndOuter.bevelAngle, 0.0);
    // The contour that is not cut keeps what it had.
    QVERIFY(!part.leftEndInner.bevel);

    // Base 1 now makes the inner contour the one that is cut on the left, which works only while
    // no B axis is set, as init() leaves it. The second call must then bevel the inner contour.
    LeftEndData.contourBase = 1;
    part.setBevel();
    QCOMPARE(part.leftEndInner.bevelAngle, 30.0);
}

void TstKPart3d::xtrema_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    // Left pieces start at 0.1, 0.2, 0.3 (faces 2, 3, 4); right pieces end at 9.7, 9.8, 9.9.
    // A round or rectangular tube reads the cut end contours: 0.5 and 9.5.
    QTest::newRow("round") << 0 << 0.5 << 9.5;
    QTest::newRow("rectangular") << 1 << 0.5 << 9.5;
    QTest::newRow("angle: faces 2 and 4") << 4 << 0.1 << 9.9;
    QTest::newRow("channel") << 3 << 0.1 << 9.9;
    QTest::newRow("H beam") << 6 << 0.1 << 9.9;
    QTest::newRow("kind 7") << 7 << 0.1 << 9.9;
}

void TstKPart3d::xtrema()
{
    QFETCH(int, kind);
    QFETCH(double, minX);
    QFETCH(double, maxX);
    KPart3d part;
    part.tubeType = kind;
    part.leftEndOuter = partAlongX(0, 0.5, 1.0);
    // The inner contours reach further out, to -4.0 and 14.0, and would widen the range if they
    // were read. With the default bases the outer ones are cut, which gives 0.5 and 9.5.
    part.leftEndInner = partAlongX(1, -4.0, 1.0);
    part.rightEndOuter = partAlongX(0, 9.0, 9.5);
    part.rightEndInner = partAlongX(1, 9.0, 14.0);
    // For the kinds with faces the least start is 0.1 on face 3 and the greatest end is 9.9 on
    // face 4, so the extremes do not both come from the first face visited.
    part.leftFaceEnds[0] = partAlongX(2, 0.2, 1.0);
    part.leftFaceEnds[1] = partAlongX(3, 0.1, 1.0);
    part.leftFaceEnds[2] = partAlongX(4, 0.3, 1.0);
    part.rightFaceEnds[0] = partAlongX(2, 9.0, 9.8);
    part.rightFaceEnds[1] = partAlongX(3, 9.0, 9.7);
    part.rightFaceEnds[2] = partAlongX(4, 9.0, 9.9);
    // Face 3 gets the extremes -5.0 and 15.0, which must be skipped, and face 2 takes over the
    // start at 0.1. The expected range therefore stays 0.1 to 9.9 as for the other kinds.
    if (kind == 4) {
        // An angle has no face 3: its pieces there do not count.
        part.leftFaceEnds[1] = partAlongX(3, -5.0, 1.0);
        part.rightFaceEnds[1] = partAlongX(3, 9.0, 15.0);
        part.leftFaceEnds[0] = partAlongX(2, 0.1, 1.0);
    }
    part.updateXtrema();
    QCOMPARE(part.minX, minX);
    QCOMPARE(part.maxX, maxX);
}

void TstKPart3d::xtremaOfUnknownKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("oval") << 2;
    QTest::newRow("T") << 5;
}

void TstKPart3d::xtremaOfUnknownKind()
{
    QFETCH(int, kind);
    KPart3d part;
    part.tubeType = kind;
    // Values other than the expected ones, to show that the old range is overwritten and not kept.
    part.minX = 3.0;
    part.maxX = 4.0;
    part.leftEndOuter = partAlongX(0, 0.5, 1.0);
    part.rightEndOuter = partAlongX(0, 9.0, 9.5);
    LogCapture capture;
    part.updateXtrema();
    // The result is an inverted range, minimum above maximum, which means that nothing was
    // measured. Code that uses minX and maxX as a length has to allow for it.
    QCOMPARE(part.minX, 1e20);
    QCOMPARE(part.maxX, -1e20);
    QVERIFY(capture.contains(
        QStringLiteral("ERROR::KPart3d::updateXtrema()::Unknown_Tube_Type:: %1").arg(kind)));
}

void TstKPart3d::assignCfgVisitsEveryOpening_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("depth");
    QTest::newRow("round, through") << 0 << 1;
    QTest::newRow("round, top wall") << 0 << 0;
    QTest::newRow("rectangular, through") << 1 << 1;
    QTest::newRow("rectangular, top wall") << 1 << 0;
}

void TstKPart3d::assignCfgVisitsEveryOpening()
{
    // An array of 3 along X (step 2) with an array angle of 90 degrees. One contour sits at
    // each expected opening; offering all of them fills every entry with its own contour:
    // repetition i at x = 1 + 2i, on the wall at angle 90i degrees and, through both walls,
    // the one opposite.
    QFETCH(int, kind);
    QFETCH(int, depth);
    KPart3d part;
    part.tubeType = kind;
    part.diameter = 4.0;
    part.width = 3.0;
    part.height = 5.0; // (3 + 5) / 4 = 2: the same radius as the round tube's
    cutout_configuration_t cfg;
    cfg.array = 1;
    cfg.arrayNumber = 3;
    cfg.depth = depth;
    cfg.positionX = 1.0;
    cfg.offsetX = 2.0;
    cfg.arrayAngle = 90.0;
    // Three repetitions, doubled when the cut goes through both walls: 6 entries, otherwise 3. The
    // entries must exist before assignCfg is called, which fills them but is not asked to create
    // them.
    const int openings = depth == 1 ? 6 : 3;
    cfg.cutouts.resize(openings);

    QVector<Kontour3d> contours;
    for (int i = 0; i < 3; ++i) {
        // For i = 1 this gives x = 3 and a = 90 degrees, so the first ring sits at (y, z) = (-2,
        // 0) and the one on the opposite wall at (2, 0).
        const double x = 1.0 + 2.0 * i;
        const double a = M_PI / 2 * i;
        // The top (z = r) turned by a about X: (y, z) = (-sin a, cos a) * r.
        contours.append(partRing(0, x, -2.0 * std::sin(a), 2.0 * std::cos(a)));
        // The opposite ring follows its partner directly, so with both walls repetition i owns
        // entries 2i and 2i + 1. The final loop compares index by index and so fixes this order of
        // the entries.
        if (depth == 1)
            contours.append(partRing(0, x, 2.0 * std::sin(a), -2.0 * std::cos(a)));
    }
    // Done only after the list is complete: the entries will store pointers into this vector, and
    // a later append could move its elements.
    for (Kontour3d &contour : contours)
        contour.updateCentroid();
    // The contours are offered last first, so entry 0 sees its own contour only at the end and
    // must give up any farther one it took before.
    for (int i = contours.size() - 1; i >= 0; --i)
        part.assignCfg(&cfg, &contours[i]);
    // All rings are on surface 0, so only the second slot is filled and the first stays null. The
    // distance is allowed 1e-9 because the ring positions come from sine and cosine.
    for (int k = 0; k < openings; ++k) {
        QCOMPARE(cfg.cutouts.at(k).secondKontour, &contours[k]);
        QVERIFY(cfg.cutouts.at(k).secondDistance < 1e-9);
        QCOMPARE(cfg.cutouts.at(k).firstKontour, nullptr);
    }
}

void TstKPart3d::assignCfgOfUnknownKind()
{
    KPart3d part;
    // Kind 3 has faces in updateXtrema() but is not handled by the matching of cutouts: the call
    // logs the kind and leaves the entry empty.
    part.tubeType = 3;
    cutout_configuration_t cfg;
    cfg.cutouts.resize(1);
    Kontour3d contour = partRing(0, 0.0, 0.0, 2.0);
    contour.updateCentroid();
    LogCapture capture;
    part.assignCfg(&cfg, &contour);
    QVERIFY(capture.contains(QStringLiteral("checkBevel::UNKNOWN_TYPE:: 3")));
    QCOMPARE(cfg.cutouts.at(0).secondKontour, nullptr);
}

void TstKPart3d::assignEndCfgRound()
{
    KPart3d part;
    cutout_configuration_t cfg;
    cfg.positionX = 10.0;
    cfg.cutouts.resize(1);
    // The expected end is at X 10, so the four rings lie 2.0, 0.5, 0.25 and 0 away. The nearer
    // outer ring must replace the farther one, and the inner ring goes to its own slot without
    // competing with them. The face ring would beat them all at distance 0, so its absence shows
    // that surface 2 is passed over.
    Kontour3d farOuter = partRing(0, 8.0, 0.0, 2.0);
    Kontour3d nearOuter = partRing(0, 9.5, 0.0, -2.0);
    Kontour3d inner = partRing(1, 10.25, 0.0, 1.9);
    Kontour3d face = partRing(2, 10.0, 0.0, 0.0);
    part.assignEndCfg(&cfg, &farOuter);
    part.assignEndCfg(&cfg, &nearOuter);
    part.assignEndCfg(&cfg, &inner);
    part.assignEndCfg(&cfg, &face);
    const cutout2cfg_t &entry = cfg.cutouts.at(0);
    QCOMPARE(entry.secondKontour, &nearOuter);
    QCOMPARE(entry.secondDistance, 0.5);
    QCOMPARE(entry.firstKontour, &inner);
    QCOMPARE(entry.firstDistance, 0.25);
    // The round tube measures along X only: the partial distances stay empty.
    QCOMPARE(entry.firstPartialDistance, 1e20);
}

void TstKPart3d::assignEndCfgRectTurnsAboveHundredth()
{
    // A rectangular tube 4 x 4: the expected centre (x, 0, 2) before it turns. A contour at
    // (0, 0, 2) lies on it; a turn of 1 degree (0.01745 rad) moves the centre to
    // (0, -2 sin a, 2 cos a), 0.0349 away in Y and 0.0003 in Z; 0.5 degree (0.0087 rad) is
    // within the 0.01 that does not turn.
    KPart3d part;
    // The part keeps its default height of 4, which puts the top at z = 2, where the ring is.
    part.tubeType = 1;
    Kontour3d onTop = partRing(0, 0.0, 0.0, 2.0);
    for (double angle : {0.5, 1.0}) {
        cutout_configuration_t cfg;
        cfg.positionAngle = angle;
        cfg.cutouts.resize(1);
        part.assignEndCfg(&cfg, &onTop);
        const cutout2cfg_t &entry = cfg.cutouts.at(0);
        QCOMPARE(entry.secondKontour, &onTop);
        const double a = angle * M_PI / 180.0;
        // The limit 0.75 only tells the two test angles apart: 0.5 degree expects no turn and so
        // no distance, 1 degree expects the full turn.
        const double dz = angle < 0.75 ? 0.0 : 2.0 - 2.0 * std::cos(a);
        // The distance is the sum of the offsets along the axes, not the straight line: at 1
        // degree 0.0349 in Y plus 0.0003 in Z gives about 0.0352. The partial distance checked
        // below is the Z offset alone.
        const double expected = angle < 0.75 ? 0.0 : 2.0 * std::sin(a) + dz;
        QVERIFY2(std::fabs(entry.secondDistance - expected) < 1e-12,
                 qPrintable(QString::number(entry.secondDistance)));
        QVERIFY(std::fabs(entry.secondPartialDistance - dz) < 1e-12);
    }
    // Strictly nearer takes the slot; an equal one does not.
    cutout_configuration_t cfg;
    cfg.cutouts.resize(1);
    // Both rings are at distance 0 from the expected centre, so the first one offered has to keep
    // the slot.
    Kontour3d same = partRing(0, 0.0, 0.0, 2.0);
    part.assignEndCfg(&cfg, &onTop);
    part.assignEndCfg(&cfg, &same);
    QCOMPARE(cfg.cutouts.at(0).secondKontour, &onTop);
}

void TstKPart3d::assignEndCfgWithoutOpenings()
{
    KPart3d part;
    cutout_configuration_t cfg;
    Kontour3d contour = partRing(0, 0.0, 0.0, 2.0);
    LogCapture capture;
    part.assignEndCfg(&cfg, &contour);
    QVERIFY(capture.contains(
        QStringLiteral("ERROR:::cutout_configuration_t::assignEndCfg():::cutouts.isEmpty()")));
    // The missing entry is logged and not created. With an entry present the next call gets past
    // this check and stops at the unsupported kind 4 instead.
    QVERIFY(cfg.cutouts.isEmpty());
    cfg.cutouts.resize(1);
    part.tubeType = 4;
    part.assignEndCfg(&cfg, &contour);
    QVERIFY(capture.contains(QStringLiteral("checkBevel::UNKNOWN_TYPE:: 4")));
    QCOMPARE(cfg.cutouts.at(0).secondKontour, nullptr);
}

// The interval [a, b], whether it is dropped and the interval after the clip.
void TstKPart3d::addFaceClipColumns()
{
    // Each row must give its values in this order. In the rows that are dropped the new ends equal
    // the old ones: a dropped interval is returned unchanged.
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<double>("newA");
    QTest::addColumn<double>("newB");
}

void TstKPart3d::checkSide_data()
{
    addFaceClipColumns();
    // h = 2.
    QTest::newRow("point inside") << 0.5 << 0.5 << false << 0.5 << 0.5;
    // The edge is at 2, and 1.9995 lies close enough to count as on it. A point there is dropped,
    // while an interval with its other end inside is kept and its near end is moved to exactly 2.
    QTest::newRow("point on the top edge") << 1.9995 << 1.9995 << true << 1.9995 << 1.9995;
    QTest::newRow("point on the bottom edge") << -1.9995 << -1.9995 << true << -1.9995 << -1.9995;
    QTest::newRow("up to the edge") << 1.5 << 1.9995 << false << 1.5 << 2.0;
    QTest::newRow("from the edge down") << 1.9995 << 1.5 << false << 2.0 << 1.5;
    // The direction decides: from 1.9995 outward to 2.5 nothing is left inside and the interval is
    // dropped, while from 1.9995 inward to 1.5 it is kept and starts at 2.
    QTest::newRow("along the top edge") << 1.9995 << 2.5 << true << 1.9995 << 2.5;
    QTest::newRow("below, to the edge") << -1.5 << -1.9995 << false << -1.5 << -2.0;
    QTest::newRow("from the bottom edge up") << -1.9995 << -1.5 << false << -2.0 << -1.5;
    QTest::newRow("beyond the bottom") << -2.5 << -2.1 << true << -2.5 << -2.1;
    QTest::newRow("across, both clamped") << -2.5 << 2.5 << false << -2.0 << 2.0;
    QTest::newRow("across, near the edges") << 1.9995 << -1.9995 << false << 2.0 << -2.0;
    QTest::newRow("across, inside") << -1.0 << 1.0 << false << -1.0 << 1.0;
}

void TstKPart3d::checkSide()
{
    checkFaceClip(false);
}

void TstKPart3d::checkTop_data()
{
    addFaceClipColumns();
    // w = 2: b is clamped only beyond the edge itself.
    QTest::newRow("point inside") << 0.5 << 0.5 << false << 0.5 << 0.5;
    QTest::newRow("point on the edge") << 1.9995 << 1.9995 << true << 1.9995 << 1.9995;
    QTest::newRow("up to near the edge") << 1.5 << 1.9995 << false << 1.5 << 1.9995;
    QTest::newRow("up beyond the edge") << 1.5 << 2.5 << false << 1.5 << 2.0;
    QTest::newRow("from the edge down") << 1.9995 << 1.5 << false << 2.0 << 1.5;
    QTest::newRow("along the edge") << 1.9995 << 2.5 << true << 1.9995 << 2.5;
    QTest::newRow("down to near the edge") << -1.5 << -1.9995 << false << -1.5 << -1.9995;
    QTest::newRow("down beyond the edge") << -1.5 << -2.5 << false << -1.5 << -2.0;
    QTest::newRow("beyond the -Y edge") << -2.5 << -2.1 << true << -2.5 << -2.1;
    QTest::newRow("across, clamped") << 2.5 << -2.5 << false << 2.0 << -2.0;
    // Here checkTop differs from checkSide: an interval crossing the whole face keeps 1.9995 and
    // -1.9995, where checkSide moves them to 2 and -2. The start is moved to the edge only when
    // both ends are on the same side, as in the row from the edge down.
    QTest::newRow("across, near the edges") << 1.9995 << -1.9995 << false << 1.9995 << -1.9995;
}

void TstKPart3d::checkTop()
{
    checkFaceClip(true);
}

// One row of checkSide_data (h = 2) or checkTop_data (w = 2), the other size far away.
void TstKPart3d::checkFaceClip(bool top)
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, drop);
    QFETCH(double, newA);
    QFETCH(double, newB);
    KPart3d part;
    // A size of 4 puts the tested edge at 2; the other size puts its edge at 50. Had the function
    // read the wrong size, none of the values would be clamped or dropped.
    part.height = top ? 100.0 : 4.0;
    part.width = top ? 4.0 : 100.0;
    // The call changes a and b in place, so it has to come before the two comparisons that read
    // them.
    QCOMPARE(top ? part.checkTop(a, b) : part.checkSide(a, b), drop);
    QCOMPARE(a, newA);
    QCOMPARE(b, newB);
}

void TstKPart3d::sorts()
{
    KPart3d part;
    // Each contour is 1 long, so ordering by the least X and by the greatest X agree, and the
    // greatest X is enough to recognise a contour.
    auto fill = [&part](std::initializer_list<double> maxima) {
        part.rawContours.clear();
        for (double m : maxima)
            part.rawContours.append(partAlongX(0, m - 1.0, m));
    };
    auto maxima = [&part]() {
        QVector<double> seen;
        for (const Kontour3d &c : qAsConst(part.rawContours))
            seen.append(c.segments.first().end.x);
        return seen;
    };
    fill({5.0, 3.0, 9.0, 1.0});
    // One pass only, not a full sort: 5 and 3 swap, 5 stays before 9, then 9 and 1 swap, giving 3,
    // 5, 1, 9. Only the last place is certain to be right, holding the contour that reaches
    // furthest.
    part.bubble1Max();
    QCOMPARE(maxima(), QVector<double>({3.0, 5.0, 1.0, 9.0}));

    fill({5.0, 3.0, 9.0, 1.0});
    part.bubbleMin();
    QCOMPARE(maxima(), QVector<double>({1.0, 3.0, 5.0, 9.0}));

    // Equal keys keep their order: two contours starting at X 2, told apart by their end.
    part.rawContours = {partAlongX(0, 4.0, 4.5), partAlongX(0, 2.0, 2.25), partAlongX(0, 2.0, 2.75),
                        partAlongX(0, 0.0, 1.0)};
    part.bubbleMin();
    QCOMPARE(maxima(), QVector<double>({1.0, 2.25, 2.75, 4.5}));

    // By the centroid's X: a long contour from 0 to 10 centres on 0 (the mean of its start
    // points), a ring at 3 on 3, one at 1 on 1.
    part.rawContours = {partRing(0, 3.0, 0.0, 0.0), partAlongX(0, 0.0, 10.0),
                        partRing(0, 1.0, 0.0, 0.0)};
    part.bubbleMinC();
    // The single segment identifies the long contour: keyed on 0 it comes first, though its middle
    // at 5 would have put it last. The centroids are never updated by the test, so the sort has to
    // compute them.
    QCOMPARE(part.rawContours.at(0).segments.size(), 1);
    QCOMPARE(part.rawContours.at(1).centroid.x, 1.0);
    QCOMPARE(part.rawContours.at(2).centroid.x, 3.0);
}

void TstKPart3d::pointerListSorts()
{
    KPart3d part;
    Kontour3d c5 = partAlongX(0, 4.0, 5.0), c3 = partAlongX(0, 2.0, 3.0);
    Kontour3d c9 = partAlongX(0, 8.0, 9.0), c1 = partAlongX(0, 0.0, 1.0);
    // The list versions reorder the pointers and leave the contours where they are; the part's own
    // rawContours play no role.
    QList<Kontour3d *> list{&c5, &c3, &c9, &c1};
    part.bubble1Max(list);
    QCOMPARE(list, (QList<Kontour3d *>{&c3, &c5, &c1, &c9}));
    part.bubbleMin(list);
    QCOMPARE(list, (QList<Kontour3d *>{&c1, &c3, &c5, &c9}));
    // An empty list has no first pair to compare and must pass through both sorts unchanged.
    QList<Kontour3d *> none;
    part.bubbleMin(none);
    part.bubble1Max(none);
    QVERIFY(none.isEmpty());
}

void TstKPart3d::rolls()
{
    KPart3d part;
    // A quarter of the circumference of radius 2 (arc length pi) turns by -90 degrees.
    const ZelXPoint p = part.rollXYR1(3.0, M_PI, 2.0);
    QCOMPARE(p.x, 3.0);
    // The angle is the arc length over the radius, turned negative: pi / 2 gives -90 degrees, so
    // the point moves from the top to z = -2. The cosine of a rounded pi / 2 is not exactly 0,
    // hence the small tolerance on y.
    QVERIFY(std::fabs(p.y - 2.0 * std::cos(-M_PI / 2.0)) < 1e-15);
    QCOMPARE(p.z, -2.0);
    QCOMPARE(p.a, 0.0);
    // The same arc length measured on radius 2, placed on radius 1.5.
    const Vec3 q = part.rollXY2(3.0, M_PI, 2.0, 1.5);
    QCOMPARE(q.x, 3.0);
    // The radii have separate uses: the third argument turns the arc length into an angle, again
    // -90 degrees, and the fourth places the point, here at z = -1.5.
    QCOMPARE(q.z, -1.5);
    double angle = 1.25;
    // For a contour of a single open line along X the rotation handed in comes back unchanged.
    Kontour3d contour = partAlongX(0, 0.0, 1.0);
    part.sewRotation(contour, angle);
    QCOMPARE(angle, 1.25);
}

// Registers the class with the test program. The moc include after it is needed because a class
// with Q_OBJECT is defined in a source file and not in a header.
ZEL_TEST(TstKPart3d)
#include "tst_kpart3d.moc"
