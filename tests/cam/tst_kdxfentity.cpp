#include <cam/dxf/dxfreaderascii.h>
#include <cam/dxf/dxfreaderbinary.h>
#include <cam/dxf/kdxf3dface.h>
#include <cam/dxf/kdxfarc.h>
#include <cam/dxf/kdxfblock.h>
#include <cam/dxf/kdxfellipse.h>
#include <cam/dxf/kdxfhatch.h>
#include <cam/dxf/kdxfimage.h>
#include <cam/dxf/kdxfinsert.h>
#include <cam/dxf/kdxfleader.h>
#include <cam/dxf/kdxflwpolyline.h>
#include <cam/dxf/kdxfmtext.h>
#include <cam/dxf/kdxfpolyline.h>
#include <cam/dxf/kdxfsolid.h>
#include <cam/dxf/kdxfspline.h>
#include <cam/dxf/kdxfviewport.h>
#include <cam/dxf/kdxfxline.h>
#include <support/zeltestregistry.h>

#include "dxfrecords.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace dxftest;

namespace
{

constexpr double Pi = 3.14159265358979323846;

// The point of the ellipse of centre (cx, cy), half axes 10 (along +Y) and 5 at parameter t.
QPointF uprightEllipsePoint(double cx, double cy, double t)
{
    return QPointF(cx - 5 * std::sin(t), cy + 10 * std::cos(t));
}

bool near(double a, double b, double tolerance = 1e-12)
{
    return std::fabs(a - b) <= tolerance;
}

// The names of the fields of a record that do not hold their expected value.
class Mismatches
{
public:
    template <typename T> void check(const char *field, const T &actual, const T &expected)
    {
        if (!(actual == expected))
            list << QLatin1String(field);
    }
    void check(const char *field, const KDxfCoord &actual, const KDxfCoord &expected)
    {
        if (actual.x != expected.x || actual.y != expected.y || actual.z != expected.z)
            list << QLatin1String(field);
    }
    QStringList list;
};

using OwnDefaults = std::function<QStringList(const KDxfEntity *)>;

template <typename T> OwnDefaults own(std::function<void(const T &, Mismatches &)> checks)
{
    return [checks](const KDxfEntity *entity) {
        Mismatches m;
        const T *record = dynamic_cast<const T *>(entity);
        if (!record)
            return QStringList{QStringLiteral("class")};
        checks(*record, m);
        return m.list;
    };
}

} // namespace

Q_DECLARE_METATYPE(OwnDefaults)

class TstKDxfEntity : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void unitsAndPieces_data();
    void unitsAndPieces();
    void commonCodes();
    void arbitraryAxis_data();
    void arbitraryAxis();
    void extrudedCircleArcAndCorners();
    void extrudedLWPolylineKeepsArcSides();
    void extrudedEllipseKeepsItsHalf();
    void correctAxis_data();
    void correctAxis();
    void ellipseToPolyline_data();
    void ellipseToPolyline();
    void ellipseThroughAxisEnds();
    void hatchLoops();
    void splineLists();
    void countsReserveWithinBound_data();
    void countsReserveWithinBound();
};

void TstKDxfEntity::defaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<OwnDefaults>("ownDefaults");
    const KDxfCoord origin;
    const KDxfCoord up(0, 0, 1);
    auto pointDefaults = [origin, up](const KDxfPoint &r, Mismatches &m) {
        m.check("basePoint", r.basePoint, origin);
        m.check("thickness", r.thickness, 0.0);
        m.check("extrusion", r.extrusion, up);
    };
    QTest::newRow("point") << "POINT" << 20 << own<KDxfPoint>(pointDefaults);
    QTest::newRow("line") << "LINE" << 17 << own<KDxfLine>([=](const KDxfLine &r, Mismatches &m) {
        pointDefaults(r, m);
        m.check("secondPoint", r.secondPoint, origin);
    });
    QTest::newRow("xline") << "XLINE" << 30
                           << own<KDxfXline>([=](const KDxfXline &r, Mismatches &m) {
                                  pointDefaults(r, m);
                                  m.check("secondPoint", r.secondPoint, origin);
                              });
    auto corners = [=](const KDxfTrace &r, Mismatches &m) {
        pointDefaults(r, m);
        m.check("secondPoint", r.secondPoint, origin);
        m.check("thirdPoint", r.thirdPoint, origin);
        m.check("fourthPoint", r.fourthPoint, origin);
    };
    QTest::newRow("trace") << "TRACE" << 26 << own<KDxfTrace>(corners);
    QTest::newRow("solid") << "SOLID" << 23 << own<KDxfTrace>(corners);
    QTest::newRow("3dface") << "3DFACE" << 0
                            << own<KDxf3Dface>([=](const KDxf3Dface &r, Mismatches &m) {
                                   corners(r, m);
                                   m.check("invisibleEdges", r.invisibleEdges, 0);
                               });
    QTest::newRow("text") << "TEXT" << 25 << own<KDxfText>([](const KDxfText &r, Mismatches &m) {
        m.check("text", r.text, QString());
        m.check("style", r.style, QStringLiteral("STANDARD"));
        m.check("height", r.height, 0.0);
        m.check("widthScale", r.widthScale, 1.0);
        m.check("angle", r.angle, 0.0);
        m.check("obliqueAngle", r.obliqueAngle, 0.0);
        m.check("textGeneration", r.textGeneration, 0);
        m.check("alignH", r.alignH, 0);
        m.check("alignV", r.alignV, 0);
    });
    QTest::newRow("mtext") << "MTEXT" << 19
                           << own<KDxfMText>([](const KDxfMText &r, Mismatches &m) {
                                  m.check("style", r.style, QStringLiteral("STANDARD"));
                                  m.check("widthScale", r.widthScale, 1.0);
                                  m.check("textGeneration", r.textGeneration, 1);
                                  m.check("alignH", r.alignH, 0);
                                  m.check("alignV", r.alignV, 1);
                                  m.check("lineSpacing", r.lineSpacing, 1.0);
                                  m.check("hasXAxis", r.hasXAxis, false);
                              });
    QTest::newRow("ellipse") << "ELLIPSE" << 12
                             << own<KDxfEllipse>([=](const KDxfEllipse &r, Mismatches &m) {
                                    pointDefaults(r, m);
                                    m.check("secondPoint", r.secondPoint, origin);
                                    m.check("ratio", r.ratio, 0.0);
                                    m.check("startParam", r.startParam, 0.0);
                                    m.check("endParam", r.endParam, 0.0);
                                    m.check("counterClockwise", r.counterClockwise, 1);
                                });
    QTest::newRow("image") << "IMAGE" << 14
                           << own<KDxfImage>([=](const KDxfImage &r, Mismatches &m) {
                                  m.check("vVector", r.vVector, origin);
                                  m.check("sizeU", r.sizeU, 0.0);
                                  m.check("sizeV", r.sizeV, 0.0);
                                  m.check("clip", r.clip, 0);
                                  m.check("brightness", r.brightness, 50);
                                  m.check("contrast", r.contrast, 50);
                                  m.check("fade", r.fade, 0);
                              });
    QTest::newRow("circle") << "CIRCLE" << 3
                            << own<KDxfCircle>([=](const KDxfCircle &r, Mismatches &m) {
                                   pointDefaults(r, m);
                                   m.check("radius", r.radius, 0.0);
                               });
    QTest::newRow("arc") << "ARC" << 1 << own<KDxfArc>([=](const KDxfArc &r, Mismatches &m) {
        pointDefaults(r, m);
        m.check("radius", r.radius, 0.0);
        m.check("startAngle", r.startAngle, 0.0);
        m.check("endAngle", r.endAngle, 0.0);
        m.check("counterClockwise", r.counterClockwise, 1);
    });
    QTest::newRow("block") << "BLOCK" << 2
                           << own<KDxfBlock>([=](const KDxfBlock &r, Mismatches &m) {
                                  pointDefaults(r, m);
                                  m.check("name", r.name, QStringLiteral("*U0"));
                                  m.check("flags", r.flags, 0);
                              });
    QTest::newRow("insert") << "INSERT" << 15
                            << own<KDxfInsert>([](const KDxfInsert &r, Mismatches &m) {
                                   m.check("blockName", r.blockName, QString());
                                   m.check("xScale", r.xScale, 1.0);
                                   m.check("yScale", r.yScale, 1.0);
                                   m.check("zScale", r.zScale, 1.0);
                                   m.check("angle", r.angle, 0.0);
                                   m.check("columnCount", r.columnCount, 1);
                                   m.check("rowCount", r.rowCount, 1);
                                   m.check("columnSpacing", r.columnSpacing, 0.0);
                                   m.check("rowSpacing", r.rowSpacing, 0.0);
                               });
    QTest::newRow("polyline") << "POLYLINE" << 21
                              << own<KDxfPolyline>([](const KDxfPolyline &r, Mismatches &m) {
                                     m.check("flags", r.flags, 0);
                                     m.check("defaultStartWidth", r.defaultStartWidth, 0.0);
                                     m.check("defaultEndWidth", r.defaultEndWidth, 0.0);
                                     m.check("vertexCount", r.vertexCount, 0);
                                     m.check("faceCount", r.faceCount, 0);
                                     m.check("curveType", r.curveType, 0);
                                     m.check("vertices", r.vertices.empty(), true);
                                 });
    QTest::newRow("vertex") << "VERTEX" << 28
                            << own<KDxfVertex>([](const KDxfVertex &r, Mismatches &m) {
                                   m.check("bulge", r.bulge, 0.0);
                                   m.check("startWidth", r.startWidth, 0.0);
                                   m.check("flags", r.flags, 0);
                                   m.check("index4", r.index4, 0);
                                   m.check("identifier", r.identifier, 0);
                               });
    QTest::newRow("hatch") << "HATCH" << 13
                           << own<KDxfHatch>([](const KDxfHatch &r, Mismatches &m) {
                                  m.check("patternName", r.patternName, QString());
                                  m.check("solid", r.solid, 1);
                                  m.check("associative", r.associative, 0);
                                  m.check("patternType", r.patternType, 1);
                                  m.check("loopCount", r.loopCount, 0);
                                  m.check("patternScale", r.patternScale, 0.0);
                                  m.check("loops", r.loops.empty(), true);
                              });
    QTest::newRow("viewport") << "VIEWPORT" << 29
                              << own<KDxfViewport>([](const KDxfViewport &r, Mismatches &m) {
                                     m.check("paperWidth", r.paperWidth, 205.0);
                                     m.check("paperHeight", r.paperHeight, 156.0);
                                     m.check("status", r.status, 0);
                                     m.check("viewportId", r.viewportId, 0);
                                     m.check("centerX", r.centerX, 128.5);
                                     m.check("centerY", r.centerY, 97.5);
                                 });
    QTest::newRow("lwpolyline") << "LWPOLYLINE" << 18
                                << own<KDxfLWPolyline>([=](const KDxfLWPolyline &r, Mismatches &m) {
                                       m.check("vertexCount", r.vertexCount, 0);
                                       m.check("flags", r.flags, 0);
                                       m.check("elevation", r.elevation, 0.0);
                                       m.check("extrusion", r.extrusion, up);
                                       m.check("vertices", r.vertices.empty(), true);
                                   });
    QTest::newRow("spline") << "SPLINE" << 24
                            << own<KDxfSpline>([=](const KDxfSpline &r, Mismatches &m) {
                                   m.check("normal", r.normal, origin);
                                   m.check("degree", r.degree, 0);
                                   m.check("knotTolerance", r.knotTolerance, 1e-7);
                                   m.check("controlTolerance", r.controlTolerance, 1e-7);
                                   m.check("fitTolerance", r.fitTolerance, 1e-7);
                                   m.check("knots", r.knots.empty(), true);
                                   m.check("spanCount", r.spanCount, 0);
                                   m.check("parameterScale", r.parameterScale, 0.0);
                               });
    QTest::newRow("leader") << "LEADER" << 16
                            << own<KDxfLeader>([=](const KDxfLeader &r, Mismatches &m) {
                                   m.check("arrowFlag", r.arrowFlag, 1);
                                   m.check("pathType", r.pathType, 0);
                                   m.check("creationFlag", r.creationFlag, 3);
                                   m.check("hookDirection", r.hookDirection, 0);
                                   m.check("normal", r.normal, up);
                                   m.check("vertices", r.vertices.empty(), true);
                               });
}

// Every record starts on layer "0" with the by-layer line type, colour and line weight, no
// extrusion and nothing read, and with the defaults of its own class.
void TstKDxfEntity::defaults()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(OwnDefaults, ownDefaults);
    const Record record = recordFor(name);
    const KDxfEntity &e = *record.entity;
    QCOMPARE(int(e.entityType), type);
    QCOMPARE(e.layer, QStringLiteral("0"));
    QCOMPARE(e.lineType, QStringLiteral("BYLAYER"));
    QCOMPARE(e.color, 256);
    QCOMPARE(e.lineWeight, 29);
    QCOMPARE(e.lineTypeScale, 1.0);
    QCOMPARE(e.color24, -1);
    QCOMPARE(e.space, 0);
    QCOMPARE(e.hasExtrusion, false);
    QVERIFY(e.extendedData.empty());
    QVERIFY(e.applicationData.empty());
    QCOMPARE(ownDefaults(&e), QStringList());
}

void TstKDxfEntity::unitsAndPieces_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mtext");
    // The text form simplifies every value, so the blanks at the ends of the pieces are lost;
    // the binary form keeps them.
    QTest::newRow("text") << "entity-units.dxf"
                          << "Cutthesheet";
    QTest::newRow("binary") << "entity-units.dxfb"
                            << "Cut the sheet";
}

// Angles from degrees, bulge snapping, vertex groups before the first vertex, MTEXT pieces and
// angle, the same in both forms.
void TstKDxfEntity::unitsAndPieces()
{
    QFETCH(QString, file);
    QFETCH(QString, mtext);
    const std::vector<Record> records = fixtureEntities(file);
    QCOMPARE(records.size(), size_t(4));

    const KDxfArc *arc = records[0].as<KDxfArc>();
    QVERIFY(arc);
    QCOMPARE(arc->startAngle, Pi / 2);
    QCOMPARE(arc->endAngle, Pi);
    QCOMPARE(arc->radius, 3.0);
    QCOMPARE(arc->basePoint.x, 1.5);
    QCOMPARE(arc->basePoint.y, -2.0);

    const KDxfLWPolyline *poly = records[1].as<KDxfLWPolyline>();
    QVERIFY(poly);
    QCOMPARE(poly->vertexCount, 4);
    QCOMPARE(poly->flags, 1);
    QCOMPARE(poly->vertices.size(), size_t(4));
    // The 20 and 42 before the first 10 go nowhere.
    QCOMPARE(poly->vertices[0].x, 5.0);
    QCOMPARE(poly->vertices[0].y, 0.0);
    const double bulges[] = {0, -0.002, 0.001, 0};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(poly->vertices[size_t(i)].bulge, bulges[i]);
    QCOMPARE(poly->vertices[3].startWidth, 0.5);
    QCOMPARE(poly->vertices[3].endWidth, 0.75);
    QCOMPARE(poly->vertices[3].y, 10.0);

    KDxfMText *pieces = records[2].as<KDxfMText>();
    QVERIFY(pieces);
    QCOMPARE(pieces->text, mtext);
    QCOMPARE(pieces->height, 5.0);
    pieces->updateAngle();
    QCOMPARE(pieces->hasXAxis, false);
    QCOMPARE(pieces->angle, 30.0);

    KDxfMText *turned = records[3].as<KDxfMText>();
    QVERIFY(turned);
    QCOMPARE(turned->text, QStringLiteral("Up"));
    QCOMPARE(turned->angle, 30.0);
    turned->updateAngle();
    QCOMPARE(turned->hasXAxis, true);
    QCOMPARE(turned->angle, 90.0);
}

// The codes every entity shares: layer, line type, colours, line weight class, space,
// application data groups and extended data.
void TstKDxfEntity::commonCodes()
{
    const std::vector<Record> records = fixtureEntities(QStringLiteral("entity-units.dxf"));
    const KDxfEntity &arc = *records.at(0).entity;
    QCOMPARE(arc.layer, QStringLiteral("CUT"));
    QCOMPARE(arc.lineType, QStringLiteral("DASHED"));
    QCOMPARE(arc.color, 1);
    QCOMPARE(arc.lineWeight, 7);
    QCOMPARE(arc.lineTypeScale, 2.5);
    QCOMPARE(arc.color24, 16711680);
    QCOMPARE(arc.colorName, QStringLiteral("RED"));
    QCOMPARE(arc.space, 1);

    QCOMPARE(arc.applicationData.size(), size_t(2));
    QCOMPARE(arc.applicationData[0].size(), size_t(1));
    QCOMPARE(arc.applicationData[0][0].kind(), KDxfVariant::String);
    QCOMPARE(arc.applicationData[0][0].code(), 102);
    QCOMPARE(arc.applicationData[0][0].stringValue(), QStringLiteral("ACAD_REACTORS"));
    QVERIFY(arc.applicationData[1].empty());

    // The strings (the application's name 1001 among them), the point, 1040 and 1070.
    QCOMPARE(arc.extendedData.size(), size_t(5));
    QCOMPARE(arc.extendedData[0]->code(), 1001);
    QCOMPARE(arc.extendedData[0]->stringValue(), QStringLiteral("ZELCNC"));
    QCOMPARE(arc.extendedData[1]->stringValue(), QStringLiteral("lead in"));
    QCOMPARE(arc.extendedData[2]->kind(), KDxfVariant::Coord);
    QCOMPARE(arc.extendedData[2]->code(), 1010);
    QCOMPARE(arc.extendedData[2]->coordValue().x, 4.0);
    QCOMPARE(arc.extendedData[2]->coordValue().y, 5.0);
    QCOMPARE(arc.extendedData[2]->coordValue().z, 6.0);
    QCOMPARE(arc.extendedData[3]->doubleValue(), 0.25);
    QCOMPARE(arc.extendedData[4]->intValue(), 7);
}

void TstKDxfEntity::arbitraryAxis_data()
{
    QTest::addColumn<double>("nx");
    QTest::addColumn<double>("ny");
    QTest::addColumn<double>("nz");
    QTest::addColumn<QVector<double>>("expected"); // (1, 2, 3) in world coordinates
    QTest::newRow("world Z") << 0.0 << 0.0 << 1.0 << QVector<double>{1, 2, 3};
    QTest::newRow("mirrored Z") << 0.0 << 0.0 << -1.0 << QVector<double>{-1, 2, -3};
    // Not normalised: the axes are, the Z part goes by N as given.
    QTest::newRow("Z of length 2") << 0.0 << 0.0 << 2.0 << QVector<double>{1, 2, 6};
    // Beyond the 1/64 limit the X axis is world Z cross N.
    QTest::newRow("world Y") << 0.0 << 1.0 << 0.0 << QVector<double>{-1, 3, 2};
    QTest::newRow("world X") << 1.0 << 0.0 << 0.0 << QVector<double>{3, 1, 2};
    // Within the limit the X axis is world Y cross N: (1, 0, -0.01) normalised.
    const double l = std::sqrt(1 + 0.01 * 0.01);
    const double ax[3] = {1 / l, 0, -0.01 / l};
    const double n[3] = {0.01, 0, 1};
    const double ay[3] = {n[1] * ax[2] - n[2] * ax[1], n[2] * ax[0] - n[0] * ax[2],
                          n[0] * ax[1] - n[1] * ax[0]};
    const double ayl = std::sqrt(ay[0] * ay[0] + ay[1] * ay[1] + ay[2] * ay[2]);
    QVector<double> tilted(3);
    for (int i = 0; i < 3; ++i)
        tilted[i] = ax[i] + 2 * ay[i] / ayl + 3 * n[i];
    QTest::newRow("within the limit") << 0.01 << 0.0 << 1.0 << tilted;
}

void TstKDxfEntity::arbitraryAxis()
{
    QFETCH(double, nx);
    QFETCH(double, ny);
    QFETCH(double, nz);
    QFETCH(QVector<double>, expected);
    KDxfPoint point;
    const KDxfCoord n(nx, ny, nz);
    point.calculateAxis(n);
    KDxfCoord p(1, 2, 3);
    point.extrudePoint(n, &p);
    QVERIFY2(near(p.x, expected[0]) && near(p.y, expected[1]) && near(p.z, expected[2]),
             qPrintable(QStringLiteral("(%1, %2, %3)").arg(p.x).arg(p.y).arg(p.z)));
}

// Under extrusion (0, 0, -1): a circle's centre is mirrored, an arc's angles too, a trace's
// corners; a 3DFACE is in world coordinates already, and a circle without an extrusion group
// stays where it is.
void TstKDxfEntity::extrudedCircleArcAndCorners()
{
    std::vector<Record> records = fixtureEntities(QStringLiteral("entity-extrusion.dxf"));
    QCOMPARE(records.size(), size_t(7));
    for (Record &record : records)
        record.entity->applyExtrusion();

    const KDxfCircle *circle = records[0].as<KDxfCircle>();
    QVERIFY(circle->hasExtrusion);
    QCOMPARE(circle->basePoint.x, -3.0);
    QCOMPARE(circle->basePoint.y, 4.0);
    QCOMPARE(circle->basePoint.z, -2.0);
    QCOMPARE(circle->radius, 1.5);

    const KDxfArc *arc = records[1].as<KDxfArc>();
    QCOMPARE(arc->basePoint.x, -3.0);
    QCOMPARE(arc->basePoint.y, 4.0);
    QCOMPARE(arc->startAngle, Pi / 2);
    QCOMPARE(arc->endAngle, Pi);

    const KDxfTrace *trace = records[4].as<KDxfTrace>();
    QCOMPARE(trace->basePoint.x, -1.0);
    QCOMPARE(trace->basePoint.z, -0.5);
    QCOMPARE(trace->secondPoint.x, -3.0);
    QCOMPARE(trace->thirdPoint.y, 4.0);
    QCOMPARE(trace->fourthPoint.x, -3.0);
    QCOMPARE(trace->fourthPoint.z, -0.5);

    const KDxf3Dface *face = records[5].as<KDxf3Dface>();
    QVERIFY(face->hasExtrusion);
    QCOMPARE(face->basePoint.x, 1.0);
    QCOMPARE(face->fourthPoint.x, 3.0);

    const KDxfCircle *plain = records[6].as<KDxfCircle>();
    QVERIFY(!plain->hasExtrusion);
    QCOMPARE(plain->basePoint.x, 3.0);
    QCOMPARE(plain->basePoint.z, 2.0);
}

// The rectangle (0,0) (10,0) (10,10) (0,10) with a half circle bulging out of its right side:
// mirrored, its vertices go to the left and the half circle must still bulge away from the
// rectangle, through (-15, 5).
void TstKDxfEntity::extrudedLWPolylineKeepsArcSides()
{
    std::vector<Record> records = fixtureEntities(QStringLiteral("entity-extrusion.dxf"));
    KDxfLWPolyline *poly = records.at(2).as<KDxfLWPolyline>();
    QVERIFY(poly);
    QVERIFY(poly->hasExtrusion);
    poly->applyExtrusion();
    QCOMPARE(poly->vertices.size(), size_t(4));
    const double xs[] = {0, -10, -10, 0};
    const double ys[] = {0, 0, 10, 10};
    const double bulges[] = {0, -1, 0, 0};
    for (size_t i = 0; i < 4; ++i) {
        QCOMPARE(poly->vertices[i].x, xs[i]);
        QCOMPARE(poly->vertices[i].y, ys[i]);
        QCOMPARE(poly->vertices[i].bulge, bulges[i]);
    }
    // The middle of a bulge arc lies bulge times half the chord to the right of the chord's
    // middle.
    const KDxfVertex2D &a = poly->vertices[1];
    const KDxfVertex2D &b = poly->vertices[2];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    const double sagitta = a.bulge * chord / 2;
    const QPointF middle((a.x + b.x) / 2 + sagitta * dy / chord,
                         (a.y + b.y) / 2 - sagitta * dx / chord);
    QCOMPARE(middle, QPointF(-15, 5));
}

// An ellipse's centre and axis are world coordinates; under a mirroring extrusion the upper
// half (parameters 0 to pi about the ellipse's own normal) is the half below the X axis.
void TstKDxfEntity::extrudedEllipseKeepsItsHalf()
{
    std::vector<Record> records = fixtureEntities(QStringLiteral("entity-extrusion.dxf"));
    KDxfEllipse *ellipse = records.at(3).as<KDxfEllipse>();
    QVERIFY(ellipse);
    QVERIFY(ellipse->hasExtrusion);
    QCOMPARE(ellipse->ratio, 0.5);
    ellipse->applyExtrusion();
    QCOMPARE(ellipse->basePoint.x, 0.0);
    QCOMPARE(ellipse->basePoint.y, 0.0);
    QCOMPARE(ellipse->secondPoint.x, 10.0);
    QCOMPARE(ellipse->secondPoint.y, 0.0);
    QCOMPARE(ellipse->startParam, Pi);
    QCOMPARE(ellipse->endParam, 2 * Pi);

    KDxfPolyline out;
    ellipse->ellipseToPolyline(&out, 4);
    QVERIFY(out.vertices.size() >= 3);
    const KDxfCoord &first = out.vertices[0]->basePoint;
    const KDxfCoord &middle = out.vertices[1]->basePoint;
    const KDxfCoord &end = out.vertices[2]->basePoint;
    QVERIFY(near(first.x, -10) && near(first.y, 0));
    QVERIFY2(near(middle.x, 0) && near(middle.y, -5),
             qPrintable(QStringLiteral("(%1, %2)").arg(middle.x).arg(middle.y)));
    QVERIFY(near(end.x, 10) && near(end.y, 0, 1e-12));
}

void TstKDxfEntity::correctAxis_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("axisX");
    QTest::addColumn<double>("axisY");
    QTest::addColumn<double>("startParam");
    QTest::addColumn<double>("endParam");
    QTest::addColumn<bool>("full");
    QTest::addColumn<double>("newRatio");
    QTest::addColumn<double>("newAxisX");
    QTest::addColumn<double>("newAxisY");
    QTest::addColumn<double>("newStart");
    QTest::addColumn<double>("newEnd");
    QTest::newRow("equal parameters")
        << 0.5 << 10.0 << 0.0 << 1.0 << 1.0 << true << 0.5 << 10.0 << 0.0 << 0.0 << 2 * Pi;
    QTest::newRow("full, ratio 2")
        << 2.0 << 1.0 << 0.0 << 0.0 << 2 * Pi << false << 0.5 << 0.0 << 2.0 << 0.0 << 2 * Pi;
    QTest::newRow("equal parameters, ratio 4")
        << 4.0 << 0.0 << 1.0 << 3.0 << 3.0 << true << 0.25 << -4.0 << 0.0 << 0.0 << 2 * Pi;
    // An arc turns with its axis: a parameter below pi/2 first goes a full turn up, then both
    // come down by pi/2.
    QTest::newRow("arc, ratio 2") << 2.0 << 1.0 << 0.0 << 0.5 << 2.0 << false << 0.5 << 0.0 << 2.0
                                  << 0.5 + 1.5 * Pi << 2.0 - Pi / 2;
    QTest::newRow("ratio below 1 kept")
        << 0.5 << 3.0 << 4.0 << 0.5 << 2.0 << false << 0.5 << 3.0 << 4.0 << 0.5 << 2.0;
}

void TstKDxfEntity::correctAxis()
{
    QFETCH(double, ratio);
    QFETCH(double, axisX);
    QFETCH(double, axisY);
    QFETCH(double, startParam);
    QFETCH(double, endParam);
    QFETCH(bool, full);
    QFETCH(double, newRatio);
    QFETCH(double, newAxisX);
    QFETCH(double, newAxisY);
    QFETCH(double, newStart);
    QFETCH(double, newEnd);
    KDxfEllipse ellipse;
    ellipse.ratio = ratio;
    ellipse.secondPoint = KDxfCoord(axisX, axisY, 0);
    ellipse.startParam = startParam;
    ellipse.endParam = endParam;
    QCOMPARE(ellipse.correctAxis(), full);
    QCOMPARE(ellipse.ratio, newRatio);
    QCOMPARE(ellipse.secondPoint.x, newAxisX);
    QCOMPARE(ellipse.secondPoint.y, newAxisY);
    QVERIFY(near(ellipse.startParam, newStart));
    QVERIFY(near(ellipse.endParam, newEnd));
}

void TstKDxfEntity::ellipseToPolyline_data()
{
    QTest::addColumn<double>("startParam");
    QTest::addColumn<double>("endParam");
    QTest::addColumn<int>("parts");
    // The parameters of the vertices; only the first and the last where the list is long.
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<double>>("params");
    QTest::addColumn<bool>("closed");
    const double step = 2 * Pi / 64;
    QTest::newRow("full") << 0.0 << 2 * Pi << 64 << 64 << QVector<double>{0, 63 * step} << true;
    QTest::newRow("0 to 1") << 0.0 << 1.0 << 64 << 12 << QVector<double>{0, 1.0} << false;
    QTest::newRow("end reached exactly")
        << 0.0 << Pi << 4 << 4 << QVector<double>{0, Pi / 2, Pi, Pi} << false;
    QTest::newRow("almost full") << 0.0 << 2 * Pi - 0.001 << 64 << 64
                                 << QVector<double>{0, 63 * step} << false;
    // 5 to 1 runs on through 2 pi: the end moves up a full turn, 2 pi - 4 is 23.3 steps.
    QTest::newRow("end below start")
        << 5.0 << 1.0 << 64 << 25 << QVector<double>{5.0, 1.0 + 2 * Pi} << false;
    QTest::newRow("no parts") << 0.0 << 1.0 << 0 << 0 << QVector<double>{} << false;
}

// The ellipse about (2, 3) with its major axis (0, 10) and ratio 0.5.
void TstKDxfEntity::ellipseToPolyline()
{
    QFETCH(double, startParam);
    QFETCH(double, endParam);
    QFETCH(int, parts);
    QFETCH(int, count);
    QFETCH(QVector<double>, params);
    QFETCH(bool, closed);
    KDxfEllipse ellipse;
    ellipse.basePoint = KDxfCoord(2, 3, 0);
    ellipse.secondPoint = KDxfCoord(0, 10, 0);
    ellipse.ratio = 0.5;
    ellipse.startParam = startParam;
    ellipse.endParam = endParam;
    ellipse.layer = QStringLiteral("CUT");
    ellipse.color = 3;
    ellipse.lineWeight = 7;
    ellipse.extrusion = KDxfCoord(0, 0, -1);
    KDxfPolyline out;
    ellipse.ellipseToPolyline(&out, parts);
    QCOMPARE(int(out.vertices.size()), count);
    QCOMPARE(out.flags, closed ? 1 : 0);
    if (count == 0)
        return;
    QCOMPARE(out.layer, QStringLiteral("CUT"));
    QCOMPARE(out.color, 3);
    QCOMPARE(out.lineWeight, 7);
    QCOMPARE(out.extrusion.z, -1.0);
    if (startParam > endParam)
        QCOMPARE(ellipse.endParam, params.last());
    std::vector<size_t> indexes;
    if (params.size() == count) {
        for (int i = 0; i < count; ++i)
            indexes.push_back(size_t(i));
    } else {
        indexes = {0, size_t(count - 1)};
    }
    for (size_t k = 0; k < indexes.size(); ++k) {
        const KDxfVertex &vertex = *out.vertices[indexes[k]];
        const QPointF expected = uprightEllipsePoint(2, 3, params[int(k)]);
        QVERIFY2(near(vertex.basePoint.x, expected.x()) && near(vertex.basePoint.y, expected.y()),
                 qPrintable(QStringLiteral("vertex %1 at (%2, %3), not (%4, %5)")
                                .arg(indexes[k])
                                .arg(vertex.basePoint.x)
                                .arg(vertex.basePoint.y)
                                .arg(expected.x())
                                .arg(expected.y())));
        QCOMPARE(vertex.bulge, 0.0);
        QCOMPARE(vertex.extrusion.z, 1.0);
    }
}

// Half axes 10 along X and 5: the full ellipse passes through the ends of both axes.
void TstKDxfEntity::ellipseThroughAxisEnds()
{
    KDxfEllipse ellipse;
    ellipse.secondPoint = KDxfCoord(10, 0, 0);
    ellipse.ratio = 0.5;
    ellipse.startParam = 0;
    ellipse.endParam = 2 * Pi;
    KDxfPolyline out;
    ellipse.ellipseToPolyline(&out, 64);
    QCOMPARE(out.vertices.size(), size_t(64));
    const KDxfCoord &right = out.vertices[0]->basePoint;
    const KDxfCoord &top = out.vertices[16]->basePoint;
    const KDxfCoord &left = out.vertices[32]->basePoint;
    QVERIFY(near(right.x, 10) && near(right.y, 0));
    QVERIFY(near(top.x, 0) && near(top.y, 5));
    QVERIFY(near(left.x, -10) && near(left.y, 0));
}

// A polyline loop, then an edge loop of a line, a spline, an arc and an ellipse, then seed
// points after 98.
void TstKDxfEntity::hatchLoops()
{
    const std::vector<Record> records = fixtureEntities(QStringLiteral("hatch-loops.dxf"));
    QCOMPARE(records.size(), size_t(1));
    const KDxfHatch *hatch = records[0].as<KDxfHatch>();
    QVERIFY(hatch);
    QCOMPARE(hatch->layer, QStringLiteral("CUT"));
    QCOMPARE(hatch->patternName, QStringLiteral("SOLID"));
    QCOMPARE(hatch->solid, 1);
    QCOMPARE(hatch->associative, 1);
    QCOMPARE(hatch->loopCount, 2);
    QCOMPARE(hatch->hatchStyle, 1);
    QCOMPARE(hatch->patternType, 1);
    QCOMPARE(hatch->patternAngle, 45.0);
    QCOMPARE(hatch->patternScale, 2.0);
    QVERIFY(hatch->hasExtrusion);
    QCOMPARE(hatch->basePoint.z, 2.0);
    QCOMPARE(hatch->loops.size(), size_t(2));

    const KDxfHatchLoop &outline = *hatch->loops[0];
    QCOMPARE(outline.type, 2);
    QCOMPARE(outline.edges.size(), size_t(1));
    const auto *poly = dynamic_cast<const KDxfLWPolyline *>(outline.edges[0].get());
    QVERIFY(poly);
    QCOMPARE(poly->flags, 1);
    // The first 93 of the edge loop still goes to the polyline: 2, not the 3 it had.
    QCOMPARE(poly->vertexCount, 2);
    QCOMPARE(poly->vertices.size(), size_t(3));
    QCOMPARE(poly->vertices[0].bulge, 0.5);
    QCOMPARE(poly->vertices[1].x, 10.0);
    QCOMPARE(poly->vertices[1].bulge, 0.0);
    // The spline's points do not reach the polyline's last vertex.
    QCOMPARE(poly->vertices[2].x, 10.0);
    QCOMPARE(poly->vertices[2].y, 10.0);

    const KDxfHatchLoop &edges = *hatch->loops[1];
    QCOMPARE(edges.type, 1);
    QCOMPARE(edges.edgeCount, 0);
    QCOMPARE(edges.edges.size(), size_t(4));
    const auto *line = dynamic_cast<const KDxfLine *>(edges.edges[0].get());
    QVERIFY(line && line->entityType == KDxfEntity::Line);
    QCOMPARE(line->basePoint.x, 0.0);
    QCOMPARE(line->secondPoint.x, 5.0);
    const auto *spline = dynamic_cast<const KDxfSpline *>(edges.edges[1].get());
    QVERIFY(spline);
    QVERIFY(spline->controlPoints.empty());
    QVERIFY(spline->knots.empty());
    const auto *arc = dynamic_cast<const KDxfArc *>(edges.edges[2].get());
    QVERIFY(arc);
    QCOMPARE(arc->basePoint.x, 5.0);
    QCOMPARE(arc->basePoint.y, 5.0);
    QCOMPARE(arc->radius, 5.0);
    QCOMPARE(arc->startAngle, 1.5 * Pi);
    QCOMPARE(arc->endAngle, 2 * Pi);
    QCOMPARE(arc->counterClockwise, 0);
    const auto *ellipse = dynamic_cast<const KDxfEllipse *>(edges.edges[3].get());
    QVERIFY(ellipse);
    // The seed points after 98 leave the last edge as it was.
    QCOMPARE(ellipse->basePoint.x, 1.0);
    QCOMPARE(ellipse->basePoint.y, 2.0);
    QCOMPARE(ellipse->secondPoint.x, 3.0);
    QCOMPARE(ellipse->ratio, 0.5);
    QCOMPARE(ellipse->startParam, 0.0);
    QCOMPARE(ellipse->endParam, Pi);
    QCOMPARE(ellipse->counterClockwise, 1);
    QCOMPARE(hatch->basePoint.x, 0.0);
    QCOMPARE(hatch->basePoint.y, 0.0);
}

void TstKDxfEntity::splineLists()
{
    const std::vector<Record> records = fixtureEntities(QStringLiteral("spline.dxf"));
    const KDxfSpline *spline = records.at(0).as<KDxfSpline>();
    QVERIFY(spline);
    QVERIFY(!spline->hasExtrusion);
    QCOMPARE(spline->normal.z, 1.0);
    QCOMPARE(spline->flags, 8);
    QCOMPARE(spline->degree, 3);
    QCOMPARE(spline->knotCount, 8);
    QCOMPARE(spline->controlCount, 4);
    QCOMPARE(spline->fitCount, 3);
    QCOMPARE(spline->knotTolerance, 1e-9);
    QCOMPARE(spline->controlTolerance, 1e-8);
    QCOMPARE(spline->fitTolerance, 1e-6);
    QCOMPARE(spline->startTangent.x, 1.0);
    QCOMPARE(spline->endTangent.y, 1.0);
    QCOMPARE(spline->knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    QCOMPARE(spline->weights, (std::vector<double>{1, 0.5, 0.5, 1}));
    const double control[4][3] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
    QCOMPARE(spline->controlPoints.size(), size_t(4));
    for (size_t i = 0; i < 4; ++i) {
        QCOMPARE(spline->controlPoints[i].x, control[i][0]);
        QCOMPARE(spline->controlPoints[i].y, control[i][1]);
        QCOMPARE(spline->controlPoints[i].z, control[i][2]);
    }
    // The 20 and 21 before the first points go nowhere.
    QCOMPARE(spline->fitPoints.size(), size_t(2));
    QCOMPARE(spline->fitPoints[0].y, 0.0);
    QCOMPARE(spline->fitPoints[1].x, 4.0);
    QCOMPARE(spline->fitPoints[1].z, 0.5);
}

void TstKDxfEntity::countsReserveWithinBound_data()
{
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<int>("list");
    // The list whose room is checked: 0 LWPOLYLINE vertices, 1 HATCH loops, 2 the edges of its
    // last loop, 3 the vertices of its polyline, 4 SPLINE knots, 5 control points, 6 fit
    // points, 7 POLYLINE vertices.
    const QByteArray huge = "2000000000\n";
    QTest::newRow("lwpolyline 90") << "  0\nLWPOLYLINE\n 90\n" + huge + " 10\n1\n" << 0;
    QTest::newRow("hatch 91") << "  0\nHATCH\n 91\n" + huge << 1;
    QTest::newRow("hatch 93 edges") << "  0\nHATCH\n 92\n1\n 93\n" + huge << 2;
    QTest::newRow("hatch 93 vertices") << "  0\nHATCH\n 92\n2\n 93\n" + huge << 3;
    QTest::newRow("spline 72") << "  0\nSPLINE\n 72\n" + huge + " 40\n0\n" << 4;
    QTest::newRow("spline 73") << "  0\nSPLINE\n 73\n" + huge << 5;
    QTest::newRow("spline 74") << "  0\nSPLINE\n 74\n" + huge << 6;
    QTest::newRow("polyline 71") << "  0\nPOLYLINE\n 71\n" + huge << 7;
    QTest::newRow("lwpolyline 90 of 5000")
        << QByteArray("  0\nLWPOLYLINE\n 90\n5000\n 10\n1\n") << 0;
    QTest::newRow("negative") << QByteArray("  0\nLWPOLYLINE\n 90\n-5\n 10\n1\n") << 0;
}

// A count from the file makes room for at most 1,024 entries, whatever it says; it is kept
// as read and the entries come as the data does.
void TstKDxfEntity::countsReserveWithinBound()
{
    QFETCH(QByteArray, groups);
    QFETCH(int, list);
    const std::vector<Record> records = readEntities(groups, false);
    QCOMPARE(records.size(), size_t(1));
    const KDxfEntity *entity = records[0].entity.get();
    size_t room = 0;
    if (const auto *poly = dynamic_cast<const KDxfLWPolyline *>(entity)) {
        room = poly->vertices.capacity();
        QCOMPARE(poly->vertices.size(), size_t(1));
        QVERIFY(poly->vertexCount == 2000000000 || poly->vertexCount == 5000 ||
                poly->vertexCount == -5);
    } else if (const auto *hatch = dynamic_cast<const KDxfHatch *>(entity)) {
        if (list == 1) {
            room = hatch->loops.capacity();
            QCOMPARE(hatch->loopCount, 2000000000);
        } else if (list == 2) {
            room = hatch->loops.at(0)->edges.capacity();
            QCOMPARE(hatch->loops.at(0)->edgeCount, 2000000000);
        } else {
            const auto *poly =
                dynamic_cast<const KDxfLWPolyline *>(hatch->loops.at(0)->edges.at(0).get());
            QVERIFY(poly);
            room = poly->vertices.capacity();
            QCOMPARE(poly->vertexCount, 2000000000);
        }
    } else if (const auto *spline = dynamic_cast<const KDxfSpline *>(entity)) {
        room = list == 4   ? spline->knots.capacity()
               : list == 5 ? spline->controlPoints.capacity()
                           : spline->fitPoints.capacity();
        if (list == 4) {
            QCOMPARE(spline->knotCount, 2000000000);
            QCOMPARE(spline->knots.size(), size_t(1));
        }
    } else if (const auto *poly = dynamic_cast<const KDxfPolyline *>(entity)) {
        room = poly->vertices.capacity();
        QCOMPARE(poly->vertexCount, 2000000000);
    } else {
        QFAIL("no record of a known class");
    }
    QVERIFY2(room <= size_t(KDxfEntity::MaxReserved), qPrintable(QString::number(room)));
}

ZEL_TEST(TstKDxfEntity)
#include "tst_kdxfentity.moc"
