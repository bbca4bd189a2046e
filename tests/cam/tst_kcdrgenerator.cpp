// The CorelDRAW reader: the drawing callbacks libcdr makes, written by hand one a line
// (tests/cam/data/cdr/*.txt and the rows below) and played onto KCdrGenerator, the import
// layers read back; and KCdr::openCDR on files that are no drawing.
#include <cam/cdr/kcdr.h>
#include <cam/cdr/kcdrgenerator.h>
#include <cam/importlayers.h>
#include <cam/kcontour.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <nc/kimport2d.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include "cdrcalls.h"

#include <QtTest>

#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>

using librevenge::KCdrGenerator;

namespace cdrtest
{

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZEL_TEST_DATA "/cdr/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return file.readAll();
}

// A document of one page and one layer around the path elements.
QByteArray onePath(const QByteArray &elements)
{
    return "startDocument\nstartPage\nstartLayer\ndrawPath " + elements +
           "\nendLayer\nendPage\nendDocument\n";
}

bool near(double a, double b, double tolerance = 1e-9)
{
    return std::fabs(a - b) <= tolerance;
}

bool at(const X3Point &p, double x, double y, double tolerance = 1e-9)
{
    return near(p.x, x, tolerance) && near(p.y, y, tolerance);
}

QString describe(const KImport2D *s)
{
    return QString::asprintf("kind %d (%.9g, %.9g)-(%.9g, %.9g) about (%.9g, %.9g) r %g %g",
                             s->action, s->start.x, s->start.y, s->end.x, s->end.y, s->center.x,
                             s->center.y, s->rx, s->ry);
}

// Every part of every layer, in order.
QVector<KImportPart *> allParts()
{
    QVector<KImportPart *> parts;
    for (KImportLayer *layer : ImportLayers)
        parts += layer->parts;
    return parts;
}

bool logged(const QString &part)
{
    for (const QString &line : DebugCollector::lines())
        if (line.contains(part))
            return true;
    return false;
}

// Each segment starts where the one before it ended.
bool chained(const QVector<KImport2D *> &s)
{
    for (int i = 1; i < s.size(); ++i)
        if (!at(s[i]->start, s[i - 1]->end.x, s[i - 1]->end.y, 0))
            return false;
    return true;
}

// Standard error while it lives goes to a temporary file, read back by text().
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_file.open();
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StandardErrorCapture() { restore(); }
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

class TstKCdrGenerator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstPathOneLine_data();
    void firstPathOneLine();
    void closeAddsEdge_data();
    void closeAddsEdge();
    void units_data();
    void units();
    void circleOfCubicsGivesArcs();
    void curvesFlattened_data();
    void curvesFlattened();
    void hugeCurveBounded();
    void subPathsAndDroppedLines();
    void ellipticalArcs();
    void horizontalAndVertical();
    void layers();
    void wholeCallbackOrder();
    void badElementsSkipped_data();
    void badElementsSkipped();
    void longPath();
    void openCdrRefuses_data();
    void openCdrRefuses();

private:
    void play(const QByteArray &text)
    {
        m_generator.reset(new KCdrGenerator);
        cdrtest::play(text, *m_generator);
    }

    FakeCoreBase m_core;
    std::unique_ptr<ScopedCoreObject> m_scope;
    std::unique_ptr<KCdrGenerator> m_generator;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstKCdrGenerator::init()
{
    m_scope.reset(new ScopedCoreObject(&m_core));
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    clearImportLayers();
}

void TstKCdrGenerator::cleanup()
{
    clearImportLayers();
    m_generator.reset();
    m_dir.reset();
    m_scope.reset();
}

void TstKCdrGenerator::firstPathOneLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("endY");
    QTest::newRow("fixture: along X") << fixture("first.txt") << 0.0;
    QTest::newRow("a Y of 1 inch reads -25.4") << onePath("M x=0 y=0 ; L x=1 y=1") << -25.4;
}

// M (0, 0), L (1, y) in inches without Z: one open part, path number 1, in layer "1".
void TstKCdrGenerator::firstPathOneLine()
{
    QFETCH(QByteArray, text);
    QFETCH(double, endY);
    play(text);
    QCOMPARE(cdrLayers(), QStringList{QStringLiteral("1")});
    const QVector<KImportPart *> parts = allParts();
    QCOMPARE(parts.size(), 1);
    KImportPart *part = parts[0];
    QCOMPARE(part->path_id, 1);
    QCOMPARE(part->closed, false);
    QCOMPARE(part->import_2d->size(), 1);
    const KImport2D *s = part->import_2d->first();
    QCOMPARE(s->action, int(KImport2D::Line));
    QVERIFY2(at(s->start, 0, 0) && at(s->end, 25.4, endY), qPrintable(describe(s)));
}

void TstKCdrGenerator::closeAddsEdge_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("Z without a last L") << fixture("closed.txt") << 3;
    // Already back at the start: no line of no length.
    QTest::newRow("Z after an L to the start")
        << onePath("M x=0 y=0 ; L x=1 y=0 ; L x=1 y=1 ; L x=0 y=0 ; Z") << 3;
}

// The right triangle (0, 0), (1, 0), (1, 1) inches: three lines, the last back to (0, 0), the
// part closed, its area -0.5 in^2 = -322.58 mm^2 (clockwise with Y up).
void TstKCdrGenerator::closeAddsEdge()
{
    QFETCH(QByteArray, text);
    QFETCH(int, lines);
    play(text);
    const QVector<KImportPart *> parts = allParts();
    QCOMPARE(parts.size(), 1);
    KImportPart *part = parts[0];
    QVERIFY(part->closed);
    const QVector<KImport2D *> &s = *part->import_2d;
    QCOMPARE(s.size(), lines);
    QVERIFY(chained(s));
    QVERIFY2(at(s.last()->start, 25.4, -25.4) && at(s.last()->end, 0, 0),
             qPrintable(describe(s.last())));
    part->updateExtContours();
    QVERIFY(!part->ExtContours.isEmpty());
    KContour *contour = part->ExtContours.last();
    contour->remake_pline();
    QVERIFY2(near(contour->getContourArea(), -322.58, 1e-9),
             qPrintable(QString::number(contour->getContourArea(), 'g', 12)));
}

void TstKCdrGenerator::units_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("mm");
    QTest::newRow("inch") << 1.0 << int(librevenge::RVNG_INCH) << 25.4;
    QTest::newRow("generic, as inch") << 2.0 << int(librevenge::RVNG_GENERIC) << 50.8;
    QTest::newRow("72 points") << 72.0 << int(librevenge::RVNG_POINT) << 25.4;
    QTest::newRow("1440 twips") << 1440.0 << int(librevenge::RVNG_TWIP) << 25.4;
    QTest::newRow("percent stays") << 50.0 << int(librevenge::RVNG_PERCENT) << 50.0;
}

void TstKCdrGenerator::units()
{
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(double, mm);
    librevenge::RVNGPropertyList list;
    list.insert("v", value, librevenge::RVNGUnit(unit));
    QVERIFY(near(KCdrGenerator::getMmValue(*list["v"]), mm, 1e-12));
    QCOMPARE(KCdrGenerator::getPt(2, 6, 0.25), 3.0);
}

// Four cubic quarters with handles 0.5523 r: four clockwise arcs (Y negated) about the centre
// (50.8, -50.8) mm, no radius set, the part closed without an added line.
void TstKCdrGenerator::circleOfCubicsGivesArcs()
{
    play(fixture("circle.txt"));
    const QVector<KImportPart *> parts = allParts();
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &s = *parts[0]->import_2d;
    QCOMPARE(s.size(), 4);
    const double ends[5][2] = {
        {76.2, -50.8}, {50.8, -76.2}, {25.4, -50.8}, {50.8, -25.4}, {76.2, -50.8}};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(s[i]->action == KImport2D::ArcClockwise && at(s[i]->center, 50.8, -50.8, 1e-9) &&
                     at(s[i]->start, ends[i][0], ends[i][1]) &&
                     at(s[i]->end, ends[i + 1][0], ends[i + 1][1]) && s[i]->rx == 0 &&
                     s[i]->ry == 0,
                 qPrintable(describe(s[i])));
    }
    QVERIFY(parts[0]->closed);
}

void TstKCdrGenerator::curvesFlattened_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<int>("lines"); // -1: only more than 2
    QTest::addColumn<QPointF>("end");
    // Back at its start (h = 0): flattened, not an arc.
    QTest::newRow("ends where it starts")
        << QByteArray("M x=0 y=0 ; C x1=1 y1=0 x2=1 y2=1 x=0 y=0") << -1 << QPointF(0, 0);
    // A control polygon of 0.6 twips (0.0106 mm): n = 1, a line of no length at P0, then P0 to P3.
    QTest::newRow("below 0.02 mm")
        << QByteArray("M x=0 y=0 ; C x1=0.2tw y1=0 x2=0.4tw y2=0 x=0.6tw y=0") << 2
        << QPointF(0.6 * 25.4 / 1440, 0);
    // 1.99 mm: n = floor(99.5 + 1) = 100; the hundredth single-precision sum of 1/100 stays
    // below 1, so 101 lines come before the last one.
    QTest::newRow("n = 100") << QByteArray(
                                    "M x=0% y=0% ; C x1=0.5% y1=0% x2=1.5% y2=0% x=1.99% y=0%")
                             << 102 << QPointF(1.99, 0);
}

void TstKCdrGenerator::curvesFlattened()
{
    QFETCH(QByteArray, elements);
    QFETCH(int, lines);
    QFETCH(QPointF, end);
    play(onePath(elements));
    const QVector<KImportPart *> parts = allParts();
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &s = *parts[0]->import_2d;
    if (lines < 0)
        QVERIFY(s.size() > 2);
    else
        QCOMPARE(s.size(), lines);
    for (const KImport2D *segment : s)
        QCOMPARE(segment->action, int(KImport2D::Line));
    QVERIFY(chained(s));
    QVERIFY(at(s.first()->start, 0, 0) && at(s.first()->end, 0, 0));
    QVERIFY(at(s.last()->end, end.x(), end.y()));
}

// A cubic 10 m across: at most 100,000 lines, still from P0 to P3.
void TstKCdrGenerator::hugeCurveBounded()
{
    play(onePath("M x=0% y=0% ; C x1=3000% y1=5000% x2=7000% y2=-5000% x=10000% y=0%"));
    const QVector<KImportPart *> parts = allParts();
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &s = *parts[0]->import_2d;
    QVERIFY2(s.size() <= 100000 && s.size() > 90000, qPrintable(QString::number(s.size())));
    QVERIFY(chained(s));
    QVERIFY(at(s.first()->start, 0, 0) && at(s.last()->end, 10000, 0));
}

// Two M without Z: two parts of the one path number. An L after Z is dropped with its line.
void TstKCdrGenerator::subPathsAndDroppedLines()
{
    DebugCollector log;
    play(onePath("M x=0% y=0% ; L x=5% y=0% ; M x=0% y=10% ; L x=5% y=10% ; Z ; L x=9% y=9%"));
    const QVector<KImportPart *> parts = allParts();
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0]->path_id, 1);
    QCOMPARE(parts[1]->path_id, 1);
    QCOMPARE(parts[0]->import_2d->size(), 1);
    QVERIFY(!parts[0]->closed);
    // Z closes the second with its line back to (0, -10).
    QCOMPARE(parts[1]->import_2d->size(), 2);
    QVERIFY(at(parts[1]->import_2d->last()->end, 0, -10));
    QVERIFY(logged(QStringLiteral("CDR-ERROR:: contour is nullptr on  ==L==")));
}

// rx 10, ry 11: a circular arc of radius 10.5 from (0, 0) to (20, 0); rx 10, ry 12: dropped,
// the line after it starting at the arc's start.
void TstKCdrGenerator::ellipticalArcs()
{
    DebugCollector log;
    play(fixture("arcs.txt"));
    const QVector<KImportPart *> parts = allParts();
    QCOMPARE(parts.size(), 2);
    const QVector<KImport2D *> &a = *parts[0]->import_2d;
    QCOMPARE(a.size(), 2);
    const KImport2D *arc = a[0];
    QVERIFY2(arc->action == KImport2D::ArcClockwise && at(arc->start, 0, 0) &&
                 at(arc->end, 20, 0) && near(arc->rx, 10) && near(arc->ry, 11) &&
                 near(std::hypot(arc->center.x, arc->center.y), 10.5) &&
                 near(std::hypot(arc->center.x - 20, arc->center.y), 10.5),
             qPrintable(describe(arc)));
    QVERIFY(at(a[1]->start, 20, 0) && at(a[1]->end, 30, 0));
    const QVector<KImport2D *> &b = *parts[1]->import_2d;
    QCOMPARE(b.size(), 1);
    QVERIFY2(b[0]->action == KImport2D::Line && at(b[0]->start, 0, -50) && at(b[0]->end, 30, -50),
             qPrintable(describe(b[0])));
    QVERIFY(logged(QStringLiteral("ERROR: SQUESED ARCS are no supported yet!")));
}

// M (0, 0), H 1, V 1 in inches: lines to (25.4, 0) and (25.4, -25.4).
void TstKCdrGenerator::horizontalAndVertical()
{
    play(fixture("hv.txt"));
    const QVector<KImportPart *> parts = allParts();
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &s = *parts[0]->import_2d;
    QCOMPARE(s.size(), 2);
    QVERIFY2(at(s[0]->start, 0, 0) && at(s[0]->end, 25.4, 0), qPrintable(describe(s[0])));
    QVERIFY2(at(s[1]->start, 25.4, 0) && at(s[1]->end, 25.4, -25.4), qPrintable(describe(s[1])));
}

// The path before any layer makes layer 1; the first page's layer is 2 and also takes the path
// after it ended; the second page's layer is 3, the layer inside it none of its own.
void TstKCdrGenerator::layers()
{
    DebugCollector log;
    play(fixture("layers.txt"));
    QCOMPARE(cdrLayers(), (QStringList{"1", "2", "3"}));
    const double ys[3][2] = {{0, 0}, {-10, -20}, {-30, -40}};
    const int counts[3] = {1, 2, 2};
    for (int l = 0; l < 3; ++l) {
        const QVector<KImportPart *> &parts = ImportLayers[l]->parts;
        QCOMPARE(parts.size(), counts[l]);
        for (int i = 0; i < parts.size(); ++i) {
            QCOMPARE(parts[i]->import_2d->size(), 1);
            QVERIFY(at(parts[i]->import_2d->first()->start, 0, ys[l][i]));
        }
    }
    QCOMPARE(ImportLayers[2]->parts[1]->path_id, 5);
    QVERIFY(logged(QStringLiteral("CDR::No-Layer???")));
}

// The calls in librevenge's order, with groups, styles and shapes between: the triangle in
// layer 1 and no error line.
void TstKCdrGenerator::wholeCallbackOrder()
{
    clearImportLayers();
    addImportLayer(); // a drawing read before
    DebugCollector log;
    play("startDocument\nsetDocumentMetaData\nstartPage\nsetStyle\nstartLayer\nopenGroup\n"
         "drawRectangle\ndrawEllipse\ndrawPolygon\ndrawPolyline\nstartTextObject\ninsertText x\n"
         "endTextObject\n"
         "drawPath M x=0in y=0in ; L x=1in y=0in ; L x=1in y=1in ; Z\ncloseGroup\nendLayer\n"
         "endPage\nendDocument\n");
    QCOMPARE(cdrLayers(), QStringList{QStringLiteral("1")});
    QCOMPARE(allParts().size(), 1);
    QCOMPARE(allParts().first()->import_2d->size(), 3);
    for (const QString &line : DebugCollector::lines())
        QVERIFY2(!line.contains(QLatin1String("ERROR")) && !line.contains(QLatin1String("???")),
                 qPrintable(line));
    QVERIFY(logged(QStringLiteral("drawRectangle")));
}

void TstKCdrGenerator::badElementsSkipped_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<int>("lines");      // of the one part
    QTest::addColumn<QString>("logged"); // empty: nothing in particular
    const QByteArray m = "M x=0% y=0% ; ";
    const QByteArray after = " ; L x=5% y=0%";
    QTest::newRow("NaN") << m + "L x=nan% y=1%" + after << 1 << "not finite";
    QTest::newRow("beyond the coordinate limit")
        << m + "L x=2e9% y=1%" + after << 1 << "not finite or beyond";
    QTest::newRow("infinite radius")
        << m + "A rx=inf% ry=inf% x=3% y=0%" + after << 1 << "not finite or beyond";
    QTest::newRow("C without its second handle")
        << m + "C x1=1% y1=1% x=3% y=0%" + after << 1 << QString();
    QTest::newRow("two-letter action") << m + "LL x=3% y=0%" + after << 1 << QString();
    QTest::newRow("no action") << m + "- x=3% y=0%" + after << 1 << QString();
    QTest::newRow("L without a point") << m + "L x=3%" + after << 1 << QString();
    QTest::newRow("Q, S and T skipped")
        << m + "Q x1=1% y1=1% x=3% y=0% ; S x1=1% y1=1% x2=2% y2=2% x=3% y=0% ; T x=3% y=0%" + after
        << 1 << "not imported";
    QTest::newRow("zero radii") << m + "A rx=0% ry=0% x=3% y=0%" + after << 1 << "SQUESED";
    QTest::newRow("string for a number") << m + "L x=abc y=1%" + after << 2 << QString();
}

// Elements that cannot be drawn are skipped and the path goes on from the pen where it was:
// the last L still runs from (0, 0) to (5, 0) unless the odd element moved the pen.
void TstKCdrGenerator::badElementsSkipped()
{
    QFETCH(QByteArray, elements);
    QFETCH(int, lines);
    QFETCH(QString, logged);
    DebugCollector log;
    play(onePath(elements));
    const QVector<KImportPart *> parts = allParts();
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &s = *parts[0]->import_2d;
    QCOMPARE(s.size(), lines);
    for (const KImport2D *segment : s)
        QVERIFY2(std::isfinite(segment->start.x) && std::isfinite(segment->start.y) &&
                     std::isfinite(segment->end.x) && std::isfinite(segment->end.y),
                 qPrintable(describe(segment)));
    QVERIFY(at(s.last()->end, 5, 0));
    if (lines == 1)
        QVERIFY(at(s.last()->start, 0, 0));
    if (!logged.isEmpty())
        QVERIFY2(cdrtest::logged(logged), qPrintable(logged));
    // A path list without "svg:d" adds a path number and nothing else.
    play("startDocument\nstartPage\nstartLayer\ndrawPath nopath\n");
    QVERIFY(allParts().isEmpty());
    QCOMPARE(m_generator->pathCount, 1);
}

// A path of 50,000 elements, nine in ten of an action that is not imported (and without a
// point): every tenth, an L, lands in order. (librevenge's property lists take about 1 kB and
// several allocations an element: a million would hold over 1 GB.)
void TstKCdrGenerator::longPath()
{
    librevenge::RVNGPropertyListVector path;
    librevenge::RVNGPropertyList move;
    move.insert("librevenge:path-action", "M");
    move.insert("svg:x", 0.0, librevenge::RVNG_PERCENT);
    move.insert("svg:y", 0.0, librevenge::RVNG_PERCENT);
    path.append(move);
    for (int i = 1; i <= 50000; ++i) {
        librevenge::RVNGPropertyList e;
        e.insert("librevenge:path-action", i % 10 == 0 ? "L" : "X");
        if (i % 10 == 0) {
            e.insert("svg:x", double(i), librevenge::RVNG_PERCENT);
            e.insert("svg:y", 0.0, librevenge::RVNG_PERCENT);
        }
        path.append(e);
    }
    librevenge::RVNGPropertyList list;
    list.insert("svg:d", path);
    KCdrGenerator generator;
    generator.startDocument(librevenge::RVNGPropertyList());
    generator.drawPath(list);
    const QVector<KImportPart *> parts = allParts();
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &s = *parts[0]->import_2d;
    QCOMPARE(s.size(), 5000);
    QVERIFY(chained(s));
    QVERIFY(at(s[0]->end, 10, 0) && at(s.last()->end, 50000, 0));
}

void TstKCdrGenerator::openCdrRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes"); // written to the file; "DIR": a folder in its place
    QTest::addColumn<bool>("unsupported"); // must give -1 with the standard-error line
    QTest::newRow("text file") << QByteArray("not a drawing\n") << true;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("RIFF header cut after 12 bytes") << QByteArray("RIFF\x10\x00\x00\x00"
                                                                  "CDR9",
                                                                  12)
                                                    << false;
    QTest::newRow("folder in place of the file") << QByteArray("DIR") << false;
}

// Files that are no drawing: -1 or 1 as libcdr answers, a text in lastError(), and the import
// layers empty, also of the drawing read before.
void TstKCdrGenerator::openCdrRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, unsupported);
    const QString path = m_dir->filePath(QStringLiteral("d.cdr"));
    if (bytes == "DIR") {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    play(fixture("first.txt"));
    QVERIFY(!ImportLayers.isEmpty());
    KCdr reader;
    int result = 0;
    QByteArray errors;
    {
        StandardErrorCapture capture;
        result = reader.openCDR(path);
        errors = capture.text();
    }
    if (unsupported) {
        QCOMPARE(result, -1);
        QVERIFY2(errors.contains(
                     "ERROR: Unsupported file format (unsupported version) or file is encrypted!"),
                 errors.constData());
    } else {
        QVERIFY2(result == -1 || result == 1, qPrintable(QString::number(result)));
    }
    QVERIFY(ImportLayers.isEmpty());
    QVERIFY(!reader.lastError().isEmpty());
    QVERIFY(reader.lastError().contains(path));
    QCOMPARE(ImportProgress.load(), -1);
}

} // namespace cdrtest

using cdrtest::TstKCdrGenerator;
ZEL_TEST(TstKCdrGenerator)
#include "tst_kcdrgenerator.moc"
