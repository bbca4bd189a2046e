// The cutting sequence and its program text: entries of parts with holes and islands, re-
// attaching and matching saved entries, the layer lines, the torch codes, the lead-in, the cut
// with its slow-down, the arcs, the overcut and lead-out, and entries that have lost their
// path or part.
#include "../nc/programrig.h"
#include "partbuilders.h"
#include "programparser.h"

#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/ksequencepart.h>
#include <cam/plasmajob.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// The per-layer arrays, the sequence and the project's part list, left as found.
class CamState
{
public:
    CamState()
    {
        std::copy(std::begin(KImportPart::LayerEnabled), std::end(KImportPart::LayerEnabled),
                  m_enabled);
        std::copy(std::begin(KImportPart::LayerFeed), std::end(KImportPart::LayerFeed), m_feed);
        std::copy(std::begin(KImportPart::LayerSlowFeed), std::end(KImportPart::LayerSlowFeed),
                  m_slowFeed);
        std::copy(std::begin(KImportPart::LayerSlowDistance),
                  std::end(KImportPart::LayerSlowDistance), m_slowDistance);
        std::copy(std::begin(KImportPart::LayerProcess), std::end(KImportPart::LayerProcess),
                  m_process);
        m_parts = KCamProject::Parts;
        KCamProject::Parts = nullptr;
        KSequencePart::CurrentLayer = -1;
    }
    ~CamState()
    {
        clearSequence();
        std::copy(std::begin(m_enabled), std::end(m_enabled), KImportPart::LayerEnabled);
        std::copy(std::begin(m_feed), std::end(m_feed), KImportPart::LayerFeed);
        std::copy(std::begin(m_slowFeed), std::end(m_slowFeed), KImportPart::LayerSlowFeed);
        std::copy(std::begin(m_slowDistance), std::end(m_slowDistance),
                  KImportPart::LayerSlowDistance);
        std::copy(std::begin(m_process), std::end(m_process), KImportPart::LayerProcess);
        delete KCamProject::Parts;
        KCamProject::Parts = m_parts;
    }
    CamState(const CamState &) = delete;
    CamState &operator=(const CamState &) = delete;

    // Layer n with the cutting data.
    static void layer(int n, double feed, double slowFeed, double slowDistance, int process)
    {
        KImportPart::LayerEnabled[n] = true;
        KImportPart::LayerFeed[n] = feed;
        KImportPart::LayerSlowFeed[n] = slowFeed;
        KImportPart::LayerSlowDistance[n] = slowDistance;
        KImportPart::LayerProcess[n] = process;
    }

    FakeCoreBase core;
    ScopedCoreObject scope{&core};

private:
    bool m_enabled[8];
    double m_feed[8];
    double m_slowFeed[8];
    double m_slowDistance[8];
    int m_process[8];
    QVector<KImportPart *> *m_parts;
};

KContour *contourOf(const QVector<cavc_vertex> &vertices, bool closed = true)
{
    auto *c = new KContour(closed);
    c->vertices = vertices;
    return c;
}

// The square of the plain program: (0,0) (0,100) (100,100) (100,0) and (0,0) again.
KContour *squareWithRepeat()
{
    return contourOf({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}, {0, 0, 0}});
}

// A part on `layer` holding the path (a cut path) and, when given, the lead.
KImportPart *partWith(KContour *path, KLead *lead = nullptr, int layer = 0)
{
    auto *part = new KImportPart(1, QStringLiteral("0"));
    part->layer_id = layer;
    part->OutContours.append(path);
    if (lead)
        part->leads.append(lead);
    return part;
}

// A lead of radius 2 at C with the path's direction, its points from the lead geometry.
KLead *leadAt(double x, double y, double angle, int type = 0, int style = 1, int overcut = 0)
{
    auto *lead = new KLead;
    lead->type = type;
    lead->style = style;
    lead->overcut = overcut;
    lead->overcut_size = 100;
    lead->radius0 = 2;
    lead->x2 = x;
    lead->y2 = y;
    lead->angle = angle;
    lead->updateLead();
    return lead;
}

KSequencePart *entryOf(KImportPart *part)
{
    auto *entry = new KSequencePart;
    entry->part = part;
    entry->path_type = 1;
    entry->path_id = 0;
    entry->path = part->OutContours.value(0);
    entry->lead = part->leads.value(0);
    return entry;
}

QByteArray expectedProgram(const char *name)
{
    QFile file(QStringLiteral(ZEL_TEST_DATA "/plasma/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("missing ") + name;
    return file.readAll();
}

QString codes(KSequencePart *entry, QPointF origin = {})
{
    QStringList lines;
    entry->printPlasmaCodes(&lines, origin);
    return lines.join(QString());
}

bool loggedLine(const QString &text)
{
    const QStringList &lines = DebugCollector::lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString &l) { return l.contains(text); });
}

} // namespace

class TstKSequencePart : public QObject
{
    Q_OBJECT

private slots:
    void newEntry();
    void feedWord_data();
    void feedWord();
    void squareProgram_data();
    void squareProgram();
    void leadProgram();
    void slowDown_data();
    void slowDown();
    void slowDownZeroLength();
    void writtenTwice();
    void drillAndSecondTool();
    void layerLines();
    void arcSteps_data();
    void arcSteps();
    void halfCircles_data();
    void halfCircles();
    void leadTypes_data();
    void leadTypes();
    void leadStyles();
    void leadArcsOfNoRadius();
    void overcutOnArc();
    void entriesOfParts();
    void entriesOfLayers();
    void updateEntry();
    void fitSavedEntry();
    void lostEntries();
    void remakeMovedLeads();
    void programParses();
};

void TstKSequencePart::newEntry()
{
    KSequencePart e;
    QCOMPARE(e.path_type, 0);
    QCOMPARE(e.path_id, -1);
    QVERIFY(!e.part && !e.path && !e.lead);
    QVERIFY(e.print);
    QCOMPARE(e.layer, 0);
    QVERIFY(e.external);
    QVERIFY(!e.ignore);
    QVERIFY(!e.isPointInside(0, 0));
    std::unique_ptr<KContour> square(squareWithRepeat());
    e.path = square.get();
    QVERIFY(e.isPointInside(50, 50));
    QVERIFY(!e.isPointInside(150, 50));
}

void TstKSequencePart::feedWord_data()
{
    QTest::addColumn<double>("feed");
    QTest::addColumn<QString>("word");
    QTest::newRow("zero") << 0.0 << " F[#7605]";
    QTest::newRow("at the threshold") << 0.001 << " F[#7605]";
    QTest::newRow("above it") << 0.002 << " F0.002";
    QTest::newRow("whole") << 1500.0 << " F1500";
    QTest::newRow("four decimals") << 12.345678 << " F12.3457";
}

void TstKSequencePart::feedWord()
{
    QFETCH(double, feed);
    QFETCH(QString, word);
    QCOMPARE(printFeed(feed), word);
}

void TstKSequencePart::squareProgram_data()
{
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QString>("file");
    QTest::newRow("origin 0") << QPointF(0, 0) << "square.nc";
    QTest::newRow("origin (10, 5)") << QPointF(10, 5) << "square_origin.nc";
}

void TstKSequencePart::squareProgram()
{
    QFETCH(QPointF, origin);
    QFETCH(QString, file);
    CamState state;
    std::unique_ptr<KImportPart> part(partWith(squareWithRepeat()));
    SequenceList.append(entryOf(part.get()));
    QCOMPARE(
        parsedProgram(PlasmaJob::programText(SequenceList, origin, {}, {}, KCamProject::Parts)),
        expectedProgram(qPrintable(file)));
    QVERIFY(SequenceList.first()->print);
}

void TstKSequencePart::leadProgram()
{
    CamState state;
    KContour *path = contourOf({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}});
    std::unique_ptr<KImportPart> part(partWith(path, leadAt(50, 0, Pi)));
    SequenceList.append(entryOf(part.get()));
    QCOMPARE(parsedProgram(PlasmaJob::programText(SequenceList, {}, QStringLiteral("(Header)"),
                                                  QStringLiteral("(Footer)"), KCamProject::Parts)),
             expectedProgram("square_lead.nc"));
    QCOMPARE(path->vertices.size(), 4);
}

void TstKSequencePart::slowDown_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("vertices");
    QTest::newRow("4") << 4.0 << "square_slowdown.nc" << 5;
    QTest::newRow("longer than the path") << 500.0 << "square_slowdown_long.nc" << 4;
}

void TstKSequencePart::slowDown()
{
    QFETCH(double, distance);
    QFETCH(QString, file);
    QFETCH(int, vertices);
    CamState state;
    CamState::layer(1, 1500, 700, distance, 0);
    KContour *path = contourOf({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    std::unique_ptr<KImportPart> part(partWith(path, leadAt(50, 0, 0), 1));
    SequenceList.append(entryOf(part.get()));
    QCOMPARE(parsedProgram(PlasmaJob::programText(SequenceList, {}, {}, {}, KCamProject::Parts)),
             expectedProgram(qPrintable(file)));
    QCOMPARE(path->vertices.size(), vertices);
    if (vertices == 5) {
        QCOMPARE(path->vertices[1].x, 46.0);
        QCOMPARE(path->vertices[1].y, 0.0);
    }
}

void TstKSequencePart::slowDownZeroLength()
{
    // A path of one point, with and without a lead onto it: the walk ends, the cut writes no
    // step, the torch goes on and off.
    CamState state;
    CamState::layer(1, 1500, 700, 4, 0);
    KContour *path = contourOf({{5, 5, 0}, {5, 5, 0}, {5, 5, 0}});
    std::unique_ptr<KImportPart> part(partWith(path, nullptr, 1));
    std::unique_ptr<KSequencePart> entry(entryOf(part.get()));
    QCOMPARE(codes(entry.get()), QStringLiteral("(Layer 1)\nG90G0 X5 Y5\r\nM71\r\nM74\r\n"));

    KContour *open = contourOf({{5, 5, 0}, {5, 5, 0}}, false);
    std::unique_ptr<KImportPart> other(partWith(open, leadAt(5, 5, 0), 1));
    std::unique_ptr<KSequencePart> led(entryOf(other.get()));
    const QString text = codes(led.get());
    QVERIFY2(text.startsWith(QStringLiteral("G90 G0 X3 Y9\r\nM71\r\n")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(" F700\r\nM74\r\n")), qPrintable(text));
    QVERIFY(open->vertices.size() <= 2); // no slow-down vertex
}

void TstKSequencePart::writtenTwice()
{
    // The second program finds the slow-down vertex already there: the same text.
    CamState state;
    CamState::layer(1, 1500, 700, 4, 0);
    KContour *path = contourOf({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    std::unique_ptr<KImportPart> part(partWith(path, leadAt(50, 0, 0), 1));
    SequenceList.append(entryOf(part.get()));
    const QByteArray first =
        parsedProgram(PlasmaJob::programText(SequenceList, {}, {}, {}, KCamProject::Parts));
    QCOMPARE(first, expectedProgram("square_slowdown.nc"));
    QCOMPARE(parsedProgram(PlasmaJob::programText(SequenceList, {}, {}, {}, KCamProject::Parts)),
             first);
    QCOMPARE(parsedProgram(PlasmaJob::programText(SequenceList, {}, {}, {}, KCamProject::Parts)),
             first);
    QCOMPARE(path->vertices.size(), 5);
}

void TstKSequencePart::drillAndSecondTool()
{
    CamState state;
    CamState::layer(2, 0, 0, 0, 3);
    CamState::layer(3, 900, 0, 0, 1);
    // A hole of radius 5 at (50, 50) with a lead: only the pierce at its centre.
    KContour *hole = contourOf({{55, 50, 1}, {45, 50, 1}});
    std::unique_ptr<KImportPart> drill(partWith(hole, leadAt(55, 50, Pi / 2), 2));
    // The square with a lead on a layer of process 1: no lead, the second tool.
    std::unique_ptr<KImportPart> square(partWith(squareWithRepeat(), leadAt(0, 50, Pi / 2), 3));
    QList<KSequencePart *> one{entryOf(drill.get())};
    QCOMPARE(parsedProgram(PlasmaJob::programText(one, {}, {}, {}, KCamProject::Parts)),
             expectedProgram("drill.nc"));
    QList<KSequencePart *> two{entryOf(square.get())};
    QCOMPARE(parsedProgram(PlasmaJob::programText(two, {}, {}, {}, KCamProject::Parts)),
             expectedProgram("process1.nc"));
    qDeleteAll(one);
    qDeleteAll(two);
}

void TstKSequencePart::layerLines()
{
    CamState state;
    CamState::layer(2, 0, 0, 0, 0);
    state.core.machine = 4;
    std::unique_ptr<KImportPart> a(partWith(squareWithRepeat(), nullptr, 2));
    std::unique_ptr<KImportPart> b(partWith(squareWithRepeat(), nullptr, 2));
    SequenceList << entryOf(a.get()) << entryOf(b.get());
    QCOMPARE(parsedProgram(PlasmaJob::programText(SequenceList, {}, {}, {}, KCamProject::Parts)),
             expectedProgram("laser_layers.nc"));

    // Elsewhere the comment line; a disabled layer writes its line and nothing else, the next
    // entry on it no line at all, and the part's disabled flag holds on layer 0 too.
    state.core.machine = 2;
    KImportPart::LayerEnabled[2] = false;
    KSequencePart::CurrentLayer = -1;
    QCOMPARE(codes(SequenceList[0]), QStringLiteral("(Layer 2)\n"));
    QVERIFY(!SequenceList[0]->print);
    QCOMPARE(codes(SequenceList[1]), QString());
    a->layer_id = 0;
    a->enabled = false;
    QCOMPARE(codes(SequenceList[0]), QStringLiteral("(Layer 0)\n"));
    QVERIFY(!SequenceList[0]->print);
}

void TstKSequencePart::arcSteps_data()
{
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("bulge");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<int>("inch");
    QTest::addColumn<QString>("step");
    const double quarter = std::tan(Pi / 8);
    // About (0, 0), radius 10: I and J from the start to the centre.
    QTest::newRow("quarter, counter-clockwise")
        << 10.0 << 0.0 << quarter << 0.0 << 10.0 << 0 << "G3 X0 Y10 I-10 J0";
    QTest::newRow("quarter reversed") << 0.0 << 10.0 << -quarter << 10.0 << 0.0 << 0
                                      << "G2 X10 Y0 I0 J-10";
    // Chord 0.1, bulge 0.2: |u b| = 0.02 is below 0.025, not below 0.0001 in inches; there the
    // centre lies (1 - b^2) / (2 b) * 0.05 = 0.12 above the chord's middle.
    QTest::newRow("flat, millimetres") << 0.0 << 0.0 << 0.2 << 0.1 << 0.0 << 0 << "G1 X0.1 Y0";
    QTest::newRow("flat, inches") << 0.0 << 0.0 << 0.2 << 0.1 << 0.0 << 1
                                  << "G3 X0.1 Y0 I0.05 J0.12";
    // Chord 0.1, bulge 0.6: |u b| = 0.06, centre 0.05 * 0.64 / 1.2 = 0.0267 above the middle.
    QTest::newRow("bent enough") << 0.0 << 0.0 << 0.6 << 0.1 << 0.0 << 0
                                 << "G3 X0.1 Y0 I0.05 J0.0267";
    // Chord 1000, bulge 0.001: radius 500 (1 + b^2) / (2 b) = 250000, above 150000 (and 6000).
    QTest::newRow("huge radius") << 0.0 << 0.0 << 0.001 << 1000.0 << 0.0 << 0 << "G1 X1000 Y0";
    QTest::newRow("huge radius, inches")
        << 0.0 << 0.0 << 0.001 << 1000.0 << 0.0 << 1 << "G1 X1000 Y0";
    // Radius 500 * 1.000009 / 0.006 = 83334 stays an arc.
    QTest::newRow("large radius") << 0.0 << 0.0 << 0.003 << 1000.0 << 0.0 << 0 << "G3 X1000 Y0";
    QTest::newRow("tiny bulge") << 0.0 << 0.0 << 0.0004 << 10.0 << 0.0 << 0 << "G1 X10 Y0";
    QTest::newRow("tiny step") << 0.0 << 0.0 << 0.5 << 0.005 << 0.0 << 0 << "G1 X0.005 Y0";
}

void TstKSequencePart::arcSteps()
{
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(double, bulge);
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(int, inch);
    QFETCH(QString, step);
    CamState state;
    state.core.inch = inch;
    std::unique_ptr<KContour> path(contourOf({{x0, y0, bulge}, {x1, y1, 0}}, false));
    QStringList lines;
    printContourForPlasma(path.get(), nullptr, &lines, {}, part_process_t{});
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[2].startsWith(step + QStringLiteral(" ")) ||
                 lines[2] == step + QStringLiteral(" F[#7605]\r\n"),
             qPrintable(lines[2]));
    QVERIFY(lines[2].endsWith(QStringLiteral(" F[#7605]\r\n")));
}

void TstKSequencePart::halfCircles_data()
{
    QTest::addColumn<double>("bulge");
    QTest::addColumn<QString>("word");
    QTest::newRow("counter-clockwise") << 1.0 << "G3";
    QTest::newRow("clockwise") << -1.0 << "G2";
}

void TstKSequencePart::halfCircles()
{
    // The two half circles of a circle of radius 10 about (0, 0), as the offset engine gives
    // it: each sweeps half a turn, and the bulge says which way.
    QFETCH(double, bulge);
    QFETCH(QString, word);
    std::unique_ptr<KContour> circle(contourOf({{10, 0, bulge}, {-10, 0, bulge}}));
    QStringList lines;
    printContourForPlasma(circle.get(), nullptr, &lines, {}, part_process_t{});
    const QStringList expected{QStringLiteral("G90G0 X10 Y0\r\n"), QStringLiteral("M71\r\n"),
                               word + QStringLiteral(" X-10 Y0 I-10 J0 F[#7605]\r\n"),
                               word + QStringLiteral(" X10 Y0 I10 J0 F[#7605]\r\n"),
                               QStringLiteral("M74\r\n")};
    QCOMPARE(lines, expected);
}

void TstKSequencePart::leadTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("overcut");
    QTest::addColumn<QStringList>("end");
    const QString last = QStringLiteral("G1 X50 Y0 F[#7605]\r\n");
    // The square of the lead program; C = (50, 0) on the piece (100,0)-(0,0), direction pi.
    QTest::newRow("type 1") << 1 << 0 << QStringList{last, QStringLiteral("M74\r\n")};
    // The overcut 4 (100 % of the lead's diameter, less than the 50 to the piece's end) runs on
    // to E = (46, 0) past the middle (48, 0).
    const QStringList overcut{last,
                              QStringLiteral("(Overcut)G90 G1 X48 Y0"),
                              QStringLiteral("\r\n"),
                              QStringLiteral("(PLASMA OFF)M65 P11\r\n"),
                              QStringLiteral("(Overcut*)G90 G1 X46 Y0"),
                              QStringLiteral("\r\n"),
                              QStringLiteral("M74\r\n")};
    QTest::newRow("type 1, overcut") << 1 << 1 << overcut;
    QTest::newRow("type 0, overcut") << 0 << 1 << overcut;
    QTest::newRow("type 2") << 2 << 0 << QStringList{QStringLiteral("G1 X0 Y0 F[#7605]\r\n"),
                                                    QStringLiteral("M74\r\n")};
}

void TstKSequencePart::leadTypes()
{
    QFETCH(int, type);
    QFETCH(int, overcut);
    QFETCH(QStringList, end);
    std::unique_ptr<KContour> path(
        contourOf({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}}));
    std::unique_ptr<KLead> lead(leadAt(50, 0, Pi, type, 1, 0));
    lead->seg_start = {100, 0, 0};
    lead->seg_end = {0, 0, 0};
    lead->overcut = overcut;
    lead->updateLead();
    QStringList lines;
    printContourForPlasma(path.get(), lead.get(), &lines, {}, part_process_t{});
    QVERIFY2(lines.size() >= end.size(), qPrintable(lines.join(QString())));
    QCOMPARE(lines.mid(lines.size() - end.size()), end);
    // A used lead pierces at P0 (52, -4); type 2 starts at the first vertex.
    QCOMPARE(lines.first(), type == 2 ? QStringLiteral("G90G0 X0 Y0\r\n")
                                      : QStringLiteral("G90 G0 X52 Y-4\r\n"));
}

void TstKSequencePart::leadStyles()
{
    // Style 2 on the lead of the lead program: P0 = C + 2r l = (50, -4), straight to C; out to
    // P3 = C + r (f + l) / sqrt 2... as the lead gives it, straight.
    KLead line = *std::unique_ptr<KLead>(leadAt(50, 0, Pi, 0, 2));
    QStringList in;
    printLeadIn(&in, &line, {}, 1500, false);
    QCOMPARE(in, (QStringList{QStringLiteral("G90 G0 X50 Y-4\r\n"), QStringLiteral("M71\r\n"),
                              QStringLiteral("(in) G1 X50 Y0 F1500\r\n")}));
    QStringList out;
    printLeadOut(&out, &line, {}, 0, true);
    QCOMPARE(out.size(), 2);
    QVERIFY(out[0].startsWith(QStringLiteral("G90 G1 X")));
    QCOMPARE(out[1], QStringLiteral("M73\r\n"));
    // An unknown style writes the pierce and the torch only.
    KLead odd = line;
    odd.style = 7;
    QStringList none;
    DebugCollector log;
    printLeadIn(&none, &odd, QPointF(50, 0), 0, false);
    QCOMPARE(none, (QStringList{QStringLiteral("G90 G0 X0 Y-4\r\n"), QStringLiteral("M71\r\n")}));
    QVERIFY(loggedLine(QStringLiteral("PRINT==LEAD==IN::Unknown Style::")));
}

void TstKSequencePart::leadArcsOfNoRadius()
{
    // A hole of radius 0.125 cut clockwise, its lead an arc from the centre (as a hole under
    // 1 mm gets) of lead size 0: the lead's points all fall on C = (0.125, 0), the start of the
    // cut. The pierce stays, without a lead-in or a lead-out of no length.
    KLead lead;
    lead.type = 0;
    lead.style = 3;
    lead.overcut = 0;
    lead.radius0 = 0;
    lead.radiusc = 0.125;
    lead.corner_lo = {-0.125, -0.125, 0};
    lead.corner_hi = {0.125, 0.125, 0};
    lead.seg_start = {0.125, 0, -1};
    lead.seg_end = {-0.125, 0, 0};
    lead.x2 = 0.125;
    lead.y2 = 0;
    lead.angle = -Pi / 2;
    lead.updateLead();
    QVERIFY(lead.arcFromCentre());
    std::unique_ptr<KContour> hole(contourOf({{0.125, 0, -1}, {-0.125, 0, -1}}));
    QStringList lines;
    printContourForPlasma(hole.get(), &lead, &lines, {}, part_process_t{});
    const QStringList expected{QStringLiteral("G90 G0 X0.125 Y0\r\n"), QStringLiteral("M71\r\n"),
                               QStringLiteral("G2 X-0.125 Y0 I-0.125 J0 F[#7605]\r\n"),
                               QStringLiteral("G2 X0.125 Y0 I0.125 J0 F[#7605]\r\n"),
                               QStringLiteral("M74\r\n")};
    QCOMPARE(lines, expected);
    ProgramRig rig;
    QCOMPARE(rig.run(lines.join(QString()).split(QStringLiteral("\r\n"))), 0);

    // A centre on the pierce point away from the path: a line to the path.
    KLead off = lead;
    off.x0 = off.xc = 0;
    off.y0 = off.yc = 0;
    QStringList in;
    printLeadIn(&in, &off, {}, 1500, false);
    QCOMPARE(in, (QStringList{QStringLiteral("G90 G0 X0 Y0\r\n"), QStringLiteral("M71\r\n"),
                              QStringLiteral("(in1) G1 X0.125 Y0 F1500\r\n")}));
}

void TstKSequencePart::overcutOnArc()
{
    // C at 45 degrees on the quarter arc (10, 0)-(0, 10) about (0, 0), R 10, travel 135 degrees;
    // r 2 and 100 %: the overcut is min(7.654 to the arc's end, 4), so E lies at 45 degrees +
    // 4 / 10 rad = (3.7593, 9.2665), the middle at 45 degrees + 0.2 rad = (5.5253, 8.3349).
    // I and J run from the start of each half to the centre.
    KLead lead;
    lead.type = 1;
    lead.style = 1;
    lead.overcut = 1;
    lead.overcut_size = 100;
    lead.radius0 = 2;
    lead.seg_start = {10, 0, std::tan(Pi / 8)};
    lead.seg_end = {0, 10, 0};
    lead.x2 = lead.y2 = 10 * std::cos(Pi / 4);
    lead.angle = 3 * Pi / 4;
    lead.updateLead();
    QStringList out;
    printLeadOut(&out, &lead, {}, 0, false);
    const QStringList expected{
        QStringLiteral("(Overcut)G90 G3 X5.5253 Y8.3349 I-7.0711 J-7.0711 F[#7605]\r\n"),
        QStringLiteral("(PLASMA OFF)M65 P11\r\n"),
        QStringLiteral("(Overcut)G90 G3 X3.7593 Y9.2665 I-5.5253 J-8.3349 F[#7605]\r\n"),
        QStringLiteral("M74\r\n")};
    QCOMPARE(out, expected);
}

void TstKSequencePart::entriesOfParts()
{
    CamState state;
    // A plate (depth 0, external) with two islands and a hole (depth 1) with a path and lead.
    auto *plate = partWith(contourOf({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}}));
    auto *islandA = contourOf({{10, 10, 0}, {20, 10, 0}, {20, 20, 0}});
    auto *islandB = contourOf({{30, 10, 0}, {40, 10, 0}, {40, 20, 0}});
    plate->OutIslands << islandA << islandB;
    plate->leads << new KLead << new KLead << new KLead;
    auto *hole = partWith(contourOf({{60, 60, 0}, {70, 60, 0}, {70, 70, 0}}), new KLead);
    hole->external_count = 1;
    plate->children = new QVector<KImportPart *>{hole};
    std::unique_ptr<KImportPart> owner(plate);
    QVERIFY(plate->external_());
    QVERIFY(!hole->external_());

    QVector<KImportPart *> parts{plate};
    makeSequence(&parts);
    QCOMPARE(SequenceList.size(), 4);
    struct Expected {
        int type, index;
        KImportPart *part;
        KContour *path;
        KLead *lead;
        bool external;
    };
    const Expected expected[] = {
        {1, 0, hole, hole->OutContours[0], hole->leads[0], true},
        {3, 0, plate, islandA, plate->leads[1], false},
        {3, 1, plate, islandB, plate->leads[2], false},
        {2, 0, plate, plate->OutContours[0], plate->leads[0], true},
    };
    for (int i = 0; i < 4; ++i) {
        const KSequencePart *e = SequenceList[i];
        QCOMPARE(e->path_type, expected[i].type);
        QCOMPARE(e->path_id, expected[i].index);
        QCOMPARE(e->part, expected[i].part);
        QCOMPARE(e->path, expected[i].path);
        QCOMPARE(e->lead, expected[i].lead);
        QCOMPARE(e->external, expected[i].external);
    }
    // An island without its lead gets none; making the sequence again starts afresh.
    delete plate->leads.takeLast();
    makeSequence(&parts);
    QCOMPARE(SequenceList.size(), 4);
    QCOMPARE(SequenceList[2]->lead, nullptr);
    clearSequence();
    QVERIFY(SequenceList.isEmpty());
}

void TstKSequencePart::entriesOfLayers()
{
    CamState state;
    CamState::layer(4, 0, 0, 0, 0);
    CamState::layer(5, 0, 0, 0, 1);
    std::unique_ptr<KImportPart> cut(partWith(squareWithRepeat(), new KLead, 4));
    std::unique_ptr<KImportPart> marked(partWith(squareWithRepeat(), new KLead, 5));
    QList<KSequencePart *> list;
    cut->addToSequenceList(&list);
    marked->addToSequenceList(&list);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0]->lead, cut->leads[0]);
    QCOMPARE(list[0]->layer, 4);
    QCOMPARE(list[1]->lead, nullptr); // process 1: no lead
    qDeleteAll(list);
    list.clear();
    // A disabled layer and a disabled part give nothing; layer 0 is always enabled.
    KImportPart::LayerEnabled[4] = false;
    KImportPart::LayerEnabled[0] = false;
    marked->enabled = false;
    std::unique_ptr<KImportPart> plain(partWith(squareWithRepeat()));
    cut->addToSequenceList(&list);
    marked->addToSequenceList(&list);
    plain->addToSequenceList(&list);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0]->part, plain.get());
    qDeleteAll(list);
}

void TstKSequencePart::updateEntry()
{
    std::unique_ptr<KImportPart> part(partWith(squareWithRepeat(), new KLead));
    part->OutIslands << contourOf({{10, 10, 0}, {20, 10, 0}, {20, 20, 0}});
    part->leads << new KLead;
    KSequencePart e;
    e.path_type = 1;
    e.path_id = 5;
    e.path = part->OutContours[0];
    {
        DebugCollector log;
        QCOMPARE(part->updateSequencePart(&e), -1);
        QVERIFY(loggedLine(QStringLiteral("ERROR::updateSequencePart()::OUTPATH GONE")));
    }
    QCOMPARE(e.path, nullptr);
    e.path_id = -1;
    QCOMPARE(part->updateSequencePart(&e), -2);
    e.path_id = 0;
    e.path_type = 2;
    QCOMPARE(part->updateSequencePart(&e), 0);
    QCOMPARE(e.path, part->OutContours[0]);
    QCOMPARE(e.lead, part->leads[0]);
    e.path_type = 3;
    QCOMPARE(part->updateSequencePart(&e), 0);
    QCOMPARE(e.path, part->OutIslands[0]);
    QCOMPARE(e.lead, part->leads[1]);
    e.path_id = 1;
    {
        DebugCollector log;
        QCOMPARE(part->updateSequencePart(&e), -1);
        QVERIFY(loggedLine(QStringLiteral("ERROR::updateSequencePart()::ISLAND GONE")));
    }
    e.path_id = 0;
    e.path_type = 7;
    QCOMPARE(part->updateSequencePart(&e), 0);
    QCOMPARE(e.path, nullptr);
    QCOMPARE(e.lead, nullptr);
}

void TstKSequencePart::fitSavedEntry()
{
    // A plate of two cut paths, the second starting at (10.25, 3.5) with its lead at (12, 3.5),
    // and a hole whose path starts at (60, 60).
    auto *plate = partWith(contourOf({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}}));
    plate->OutContours << contourOf({{10.25, 3.5, 0}, {20, 3.5, 0}, {20, 10, 0}});
    plate->leads << leadAt(1, 1, 0) << leadAt(12, 3.5, 0);
    auto *hole = partWith(contourOf({{60, 60, 0}, {70, 60, 0}, {70, 70, 0}}), leadAt(65, 60, 0));
    plate->children = new QVector<KImportPart *>{hole};
    std::unique_ptr<KImportPart> owner(plate);

    KSequencePart e;
    QVERIFY(plate->checkSequenceFit(12, 3.5, 10.25, 3.5, &e));
    QCOMPARE(e.path, plate->OutContours[1]);
    QCOMPARE(e.part, plate);
    QCOMPARE(e.lead, plate->leads[1]);

    KSequencePart moved;
    {
        DebugCollector log;
        QVERIFY(plate->checkSequenceFit(12.002, 3.5, 10.25, 3.5, &moved));
        QVERIFY(loggedLine(QStringLiteral("WARNING:::PATH is OK, Lead is NOT! (")));
    }
    QCOMPARE(moved.path, plate->OutContours[1]);
    QCOMPARE(moved.lead, nullptr);

    KSequencePart inHole;
    QVERIFY(plate->checkSequenceFit(65, 60, 60, 60, &inHole));
    QCOMPARE(inHole.part, hole);
    QCOMPARE(inHole.lead, hole->leads[0]);

    KSequencePart nowhere;
    QVERIFY(!plate->checkSequenceFit(0, 0, 10.251, 3.5, &nowhere));
    QCOMPARE(nowhere.path, nullptr);

    // With islands: an island with lead i + 1, a cut path with the first lead; without a first
    // lead the cut path does not match.
    std::unique_ptr<KImportPart> islands(
        partWith(contourOf({{0, 0, 0}, {0, 50, 0}, {50, 50, 0}}), leadAt(0, 25, 0)));
    islands->OutIslands << contourOf({{5, 5, 0}, {9, 5, 0}, {9, 9, 0}});
    islands->leads << leadAt(7, 5, 0);
    KSequencePart island;
    {
        DebugCollector log;
        QVERIFY(islands->checkSequenceFit(7, 5.5, 5, 5, &island));
        QVERIFY(loggedLine(QStringLiteral("WARNING:::ISALND_PATH is OK, Lead is NOT! (")));
    }
    QCOMPARE(island.path, islands->OutIslands[0]);
    KSequencePart outer;
    QVERIFY(islands->checkSequenceFit(0, 25, 0, 0, &outer));
    QCOMPARE(outer.lead, islands->leads[0]);
    qDeleteAll(islands->leads);
    islands->leads.clear();
    KSequencePart leadless;
    QVERIFY(!islands->checkSequenceFit(0, 25, 0, 0, &leadless));
}

void TstKSequencePart::lostEntries()
{
    CamState state;
    auto *part = partWith(squareWithRepeat(), leadAt(0, 50, Pi / 2));
    KSequencePart *noPath = entryOf(part);
    noPath->path = nullptr;
    KSequencePart *empty = entryOf(part);
    auto *emptyPath = new KContour(true);
    part->OutContours << emptyPath;
    empty->path = emptyPath;
    KSequencePart *staleLead = entryOf(part);
    KLead gone;
    staleLead->lead = &gone;
    KContour stray(true);
    stray.vertices = part->OutContours[0]->vertices;
    KSequencePart *strayPath = entryOf(part);
    strayPath->path = &stray;
    KSequencePart *deleted = entryOf(part);
    SequenceList << noPath << empty << staleLead << strayPath << deleted;
    // The pierce, the torch, two lead lines, five steps (the repeated vertex not written), the
    // lead-out and the torch off.
    QCOMPARE(codes(deleted).count(QStringLiteral("\r\n")), 11);
    delete part;
    QCOMPARE(deleted->part, nullptr);
    QCOMPARE(deleted->path, nullptr);
    QCOMPARE(deleted->lead, nullptr);
    QCOMPARE(parsedProgram(PlasmaJob::programText(SequenceList, {}, {}, {}, KCamProject::Parts)),
             QByteArray("G90 G91.1 G40 G17\r\nG21\r\nM30(End Program)\r\n"));
    QVERIFY(!SequenceList[0]->isPointInside(50, 50));
}

void TstKSequencePart::remakeMovedLeads()
{
    // A plate with its external lead; another plate is moved over the lead: the sequence's
    // external lead of depth 0 is placed anew outside both, the hole's internal lead stays.
    CamState state;
    state.core.camImportLeadSize = 8;
    state.core.camImportLeadRatio = 1;
    state.core.camImportLeadStyle = 1;
    std::unique_ptr<KImportPart> plate(squareOf(0, 0, 100, true));
    plate->appendPart(squareOf(40, 40, 20, true));
    plate->updatePaths(1, true);
    KCamProject::append(plate.get());
    plate->updatePartLead(4, true, true, nullptr);
    std::unique_ptr<KImportPart> other(squareOf(300, 300, 30, true));
    other->updatePaths(0, true);
    KCamProject::append(other.get());
    QVector<KImportPart *> parts{plate.get(), other.get()};
    makeSequence(&parts);
    KLead *lead = plate->leads.first();
    KImportPart *hole = plate->children->first();
    QVERIFY(lead->external);
    QVERIFY(!hole->leads.isEmpty() && !hole->leads.first()->external);
    const KLead holeLead = *hole->leads.first();
    const double x = std::min(lead->x0, lead->x3) - 1;
    const double y = std::min(lead->y0, lead->y3) - 1;
    other->translatePart(x - 300, y - 300);
    KContour *cover = other->OutContours.first();
    QVERIFY(cover->isInside(lead->x2 + 0.01, lead->y2 - 0.01) ||
            cover->isInside(lead->x0, lead->y0));
    remakeExtLeads();
    for (const cavc_point &p : {cavc_point{lead->x0, lead->y0}, cavc_point{lead->x1, lead->y1},
                                cavc_point{lead->x3, lead->y3}})
        QVERIFY2(!cover->isInside(p.x, p.y), qPrintable(QString::number(p.x)));
    QVERIFY(plate->OutContours.first()->distance2point(lead->x2, lead->y2) < 1e-9);
    QCOMPARE(hole->leads.first()->x2, holeLead.x2);
    QCOMPARE(hole->leads.first()->y2, holeLead.y2);
}

void TstKSequencePart::programParses()
{
    // The program of the lead case and a circle of two half circles, run by the parser: every
    // move where the text puts it, the lead arcs and the half circles as arcs.
    const QByteArray lead = expectedProgram("square_lead.nc");
    QStringList lines;
    printContourForPlasma(
        std::unique_ptr<KContour>(contourOf({{10, 0, 1}, {-10, 0, 1}})).get(), nullptr, &lines,
        {}, part_process_t{});
    const QString text = QString::fromLatin1(lead).replace(
        QStringLiteral("M30(End Program)\r\n"), lines.join(QString()) + QStringLiteral("M30\r\n"));
    ProgramRig rig;
    QCOMPARE(rig.run(text.split(QRegularExpression(QStringLiteral("\r?\n")))), 0);
    QVector<const QCmdRec *> moves;
    for (const QCmdRec *r : qAsConst(rig.records)) {
        if (r->code == QCmdRec::CodeRapid || r->code == QCmdRec::CodeLine ||
            r->code == QCmdRec::CodeArc)
            moves << r;
    }
    // Pierce rapid, (in1), (in2), five cut steps, the lead-out; the circle's rapid and halves.
    const struct {
        int code;
        double x, y;
    } expected[] = {{QCmdRec::CodeRapid, 52, -4}, {QCmdRec::CodeLine, 52, -2},
                    {QCmdRec::CodeArc, 50, 0},    {QCmdRec::CodeLine, 0, 0},
                    {QCmdRec::CodeLine, 0, 100},  {QCmdRec::CodeLine, 100, 100},
                    {QCmdRec::CodeLine, 100, 0},  {QCmdRec::CodeLine, 50, 0},
                    {QCmdRec::CodeArc, 48, -2},   {QCmdRec::CodeRapid, 10, 0},
                    {QCmdRec::CodeArc, -10, 0},   {QCmdRec::CodeArc, 10, 0}};
    QCOMPARE(moves.size(), int(std::size(expected)));
    for (int i = 0; i < moves.size(); ++i) {
        QCOMPARE(moves[i]->code, expected[i].code);
        QVERIFY2(std::fabs(moves[i]->end.x - expected[i].x) < 1e-9 &&
                     std::fabs(moves[i]->end.y - expected[i].y) < 1e-9,
                 qPrintable(QStringLiteral("move %1 ends at (%2, %3)")
                                .arg(i)
                                .arg(moves[i]->end.x)
                                .arg(moves[i]->end.y)));
    }
    // The lead arc about Xc (50, -2), the upper half circle about (0, 0) through (0, 10).
    QVERIFY(std::fabs(moves[2]->center.x - 50) < 1e-9 && std::fabs(moves[2]->center.y + 2) < 1e-9);
    QVERIFY(std::fabs(moves[10]->center.x) < 1e-9 && std::fabs(moves[10]->center.y) < 1e-9);
    QCOMPARE(moves[10]->arcDir, moves[2]->arcDir);
}

ZEL_TEST(TstKSequencePart)

#include "tst_ksequencepart.moc"
